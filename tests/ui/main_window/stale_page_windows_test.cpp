// A circuit window of one page's design stays open, with real-time updates off, while the user
// goes on to another page and designs there (a digital band pass): the window still shows its
// own design, and its buttons act on it alone. Its netlist is the one it gave before the change
// and its "Freq" window shows the same curve, for a window of each family (lumped, distributed,
// active, switched capacitor).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/mode_flags.h"
#include "platform/forms_modal.h"
#include "ui/circuit_windows/active_window.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/graphs/frequency_window.h"
#include "ui/graphs/transfer_windows.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/result_windows.h"
#include "ui/permanent_forms.h"
#include "../layout_audit_support.h"
#include "../ui_test_support.h"

namespace stale_page_windows_test_file {

using layout_audit::first_visible;

struct seen {
    std::string caption;
    std::vector<std::string> netlist;
    std::vector<double> curve;
};

class StalePageWindows : public ShownMainWindowTest {
protected:
    static void press(TButton* b) {
        b->Click();
        Application()->ProcessMessages();
    }
    static std::vector<std::string> lines_of(const TMemo* memo) {
        std::vector<std::string> out;
        for (int i = 0; i < memo->Lines()->Count(); ++i) out.push_back(memo->Lines()->Strings(i));
        return out;
    }
    // What the window's NetList and "Freq" show now (the netlist panel closed again after).
    static seen look_at(TCirFrame& w) {
        seen s;
        s.caption = w.Caption();
        if (w.NetBox->Visible()) press(w.CloseNet);
        press(w.NetList);
        EXPECT_TRUE(w.NetBox->Visible()) << s.caption;
        s.netlist = lines_of(w.DataNet);
        press(w.CloseNet);
        if (w.Frequency != nullptr && w.Frequency->Visible()) {
            press(w.Frequency);
            if (w.FreqGraph) {
                const data& d = w.FreqGraph->current();
                for (int j = 0; j <= d.npts; ++j) s.curve.push_back(d.y[0][j]);
                s.caption += " / " + w.FreqGraph->Caption();
            }
        }
        return s;
    }
};

TEST_F(StalePageWindows, ButtonsOfAnEarlierPagesWindowActOnItsOwnDesign) {
    ModalScript notices;
    auto_update = 0;
    struct family_case {
        const char* page;
        const char* topology;  // the switched-capacitor type, or empty
    };
    for (const family_case& c : {family_case{"Lumped", ""}, family_case{"Distrib", ""}, family_case{"Active", ""},
                                 family_case{"SwCap", "Cascade"}}) {
        SCOPED_TRACE(c.page);
        ASSERT_TRUE(layout_audit::click(Main->HiLoPass, "Low Pass"));
        ASSERT_TRUE(layout_audit::click(Main->FilImp, c.page));
        TCirFrame* w = nullptr;
        const std::string page = c.page;
        if (page == "Lumped") {
            press(Main->DrawCircuit);
            w = first_visible(Main->CirDrawWindows);
        } else if (page == "Distrib") {
            press(Main->DrawTrans);
            w = first_visible(Main->CirTlineWindows);
        } else {
            if (page == "SwCap") ASSERT_TRUE(layout_audit::click(Main->SwitchType, c.topology));
            press(page == "SwCap" ? Main->DrawSwitch : Main->DrawActive);
            w = first_visible(Main->CirActWindows);
        }
        ASSERT_NE(w, nullptr);
        const seen before = look_at(*w);
        ASSERT_FALSE(before.netlist.empty());
        ASSERT_FALSE(before.curve.empty()) << before.caption;

        // Another page's design: a digital band pass, its transfer function shown.
        ASSERT_TRUE(layout_audit::click(Main->FilImp, "Digital"));
        ASSERT_TRUE(layout_audit::click(Main->HiLoPass, "Band Pass"));
        press(Main->Zdomain);
        ASSERT_TRUE(GZfunc && GZfunc->Visible());
        ASSERT_TRUE(w->Visible()) << "the earlier window stays open";

        const seen after = look_at(*w);
        EXPECT_EQ(after.caption, before.caption);
        EXPECT_EQ(after.netlist, before.netlist);
        EXPECT_EQ(after.curve, before.curve);
        w->Hide();
        if (w->FreqGraph) w->FreqGraph->Hide();
        GZfunc->Hide();
        Application()->ProcessMessages();
    }
}

}  // namespace stale_page_windows_test_file
