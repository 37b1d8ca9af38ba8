// The heading of the lumped window for the sharpest elliptic designs given in dB, whose stop band
// edge lies within 1e-3 of the pass band edge: the ratio and the stop band frequency are written
// with the digits that tell them from the pass band edge (the ratio is the degree equation's,
// from the multi-precision table of tools/gen_elliptic_ratio_table.py), and the attenuation is
// the one the design reaches there (it read 1.2 dB for the asked 40 dB at order 17).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/forms_modal.h"
#include "platform/qt_mirror.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/result_windows.h"
#include "../../approx/elliptic_ratio_rows.h"
#include "../canvas_audit_support.h"
#include "../layout_audit_support.h"
#include "../ui_test_support.h"

namespace lumped_heading_test_file {

class LumpedHeading : public ShownMainWindowTest {};

TEST_F(LumpedHeading, SharpEllipticHeadingTellsTheStopEdgeFromThePassEdge) {
    using row = elliptic_ratio_row;
    const auto& table = elliptic_ratio_table;
    ModalScript notices;
    ASSERT_TRUE(layout_audit::click(Main->FilImp, "Lumped"));
    ASSERT_TRUE(layout_audit::click(Main->FilType, "Elliptic"));
    ASSERT_TRUE(layout_audit::click(Main->StopBand, "Atten (dB)"));
    int checked = 0;
    for (const row& r : table) {
        if (!(r.Ap == 1 && r.As == 40 && (r.n == 13 || r.n == 17 || r.n == 19))) continue;
        Main->Order->SetText(std::to_string(r.n));
        Main->Ripple->SetText("1");
        Main->F3->SetText("40");
        Application()->ProcessMessages();
        Main->DrawCircuit->Click();
        Application()->ProcessMessages();
        TCirDraw* w = layout_audit::first_visible(Main->CirDrawWindows);
        ASSERT_NE(w, nullptr) << r.n;
        std::vector<std::string> texts;
        for (const canvas_audit::drawn_text& t : canvas_audit::texts_of(canvas_audit::painted(*w)))
            texts.push_back(t.text);
        // Three digits of the ratio's excess over 1, as the table has them.
        const double excess = static_cast<double>(r.ratio - 1);
        const int digits = 3 + static_cast<int>(std::ceil(-std::log10(excess)));
        char ratio[64], edge[64];
        std::snprintf(ratio, sizeof ratio, "%.*g", digits, static_cast<double>(r.ratio));
        std::snprintf(edge, sizeof edge, "%#.*g", digits, static_cast<double>(r.ratio));  // trailing zeros kept
        for (const std::string& expected :
             {std::to_string(r.n) + "th Order Low Pass Elliptic", std::string("Stop Band Ratio = ") + ratio,
              std::string("Stop Band Frequency = ") + edge + " GHz",
              std::string("Stop Band Attenuation = 40 dB")})
            EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
        ++checked;
        w->Hide();
        Application()->ProcessMessages();
    }
    EXPECT_EQ(checked, 3);
}

}  // namespace lumped_heading_test_file
