// The sign of "Gain" through "Synthesize Filter" on the active and switched-capacitor pages. A
// negative gain is an inverting filter and is built as one; a cascade whose stages cannot take
// the requested sign without the final gain stage ("Final Gain Stage" unticked) is refused with
// a notice that names the box, and with the box ticked the same design is built with the sign.
// Gains far from 1 (1e6) are built as typed, with the schematic's warning of the impractical
// parts they take. The active circuits' sign and peak are read back from their netlists by
// tools/active_netlist_mna.py, an independent nodal analysis; the switched-capacitor circuits'
// by their own analysis at a hundredth of the cut-off, where scipy's bilinear Butterworth
// (signal.bilinear of signal.butter, normalised at DC) is +1 to 1e-4.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "active/delivered_check.h"
#include "active/records.h"
#include "design/design_state.h"
#include "export/active_netlist.h"
#include "numeric/notice.h"
#include "support/ngspice_run.h"
#include "support/reference_server.h"
#include "ui/dialogs/error_box.h"
#include "ui/main_window/result_windows.h"
#include "../main_window/passing_notice_sink.h"
#include "../ui_test_support.h"

namespace gain_sign_test_file {

void pick(TRadioGroup* g, const char* item)
{
    const int i = g->Items()->IndexOf(item);
    ASSERT_GE(i, 0) << item;
    g->SetItemIndex(i);
}
TEdit* edit(const char* name) { return dynamic_cast<TEdit*>(Main->FindComponent(name)); }

struct row {
    const char* page;      // "Active" or "SwCap"
    const char* topology;  // the active implementation, or the switched-capacitor form
    int order;             // of a 1 kHz Butterworth low pass
    bool final_gain;       // "Final Gain Stage" ticked
    const char* gain;      // typed into "Gain"
    const char* refusal;   // the notice's second line; nullptr: built
};

constexpr const char* inverts = "The Circuit Inverts: Check \"Final Gain Stage\" for the Positive Gain Requested";
constexpr const char* keeps = "The Circuit Does Not Invert: Check \"Final Gain Stage\" for the Negative Gain Requested";

const row rows[] = {
    {"Active", "MFB", 3, false, "1", inverts},
    {"Active", "MFB", 3, true, "1", nullptr},
    {"Active", "MFB", 3, false, "-1", nullptr},
    {"Active", "MFB", 3, true, "-1", nullptr},
    {"Active", "Sallen && Key", 3, false, "-1", keeps},
    {"Active", "Sallen && Key", 3, true, "-1", nullptr},
    {"Active", "Thomas 1", 2, false, "1", inverts},
    {"Active", "Thomas 1", 2, true, "1", nullptr},
    {"Active", "Leap Frog", 3, false, "-1", keeps},
    {"Active", "Leap Frog", 3, true, "-1", nullptr},
    {"Active", "Thomas 1", 2, true, "1e6", nullptr},
    {"Active", "Sallen && Key", 4, true, "-1e6", nullptr},
    {"SwCap", "Cascade", 2, false, "1", inverts},
    {"SwCap", "Cascade", 2, true, "1", nullptr},
    {"SwCap", "Cascade", 3, false, "-1", keeps},
    {"SwCap", "Cascade", 3, true, "-1", nullptr},
    {"SwCap", "Parallel", 3, false, "-1", nullptr},
};

class GainSign : public ShownMainWindowTest {
protected:
    void SetUp() override
    {
        ShownMainWindowTest::SetUp();
        before_ = current_notice_sink();
        install_notice_box();
        sink_ = std::make_unique<passing_notice_sink>();
    }
    void TearDown() override
    {
        sink_.reset();
        set_notice_sink(before_);
        ShownMainWindowTest::TearDown();
    }
    // The row's design typed into its page and "Synthesize Filter" clicked; the window shown.
    TCirAct* synthesize(const row& r)
    {
        const bool sc = std::string(r.page) == "SwCap";
        pick(Main->FilImp, r.page);
        Application()->ProcessMessages();
        pick(Main->HiLoPass, "Low Pass");
        pick(Main->FilType, "Butterworth");
        Application()->ProcessMessages();
        edit("Order")->SetText(std::to_string(r.order));
        edit("F1")->SetText("1k");
        if (sc) {
            edit("Srate")->SetText("100k");
            pick(Main->SwitchType, r.topology);
            pick(Main->SwDigital, "Bilinear");
            Main->Sfingain->SetChecked(r.final_gain);
            edit("Sgain")->SetText(r.gain);
        } else {
            pick(Main->ActType, r.topology);
            Main->Afingain->SetChecked(r.final_gain);
            edit("Again")->SetText(r.gain);
        }
        Application()->ProcessMessages();
        sink_->notices.clear();
        (sc ? Main->DrawSwitch : Main->DrawActive)->Click();
        Application()->ProcessMessages();
        for (auto& w : Main->CirActWindows)
            if (w && w->Visible()) return w.get();
        return nullptr;
    }
    NoticeSink* before_ = nullptr;
    std::unique_ptr<passing_notice_sink> sink_;
};

TEST_F(GainSign, TheRequestedSignIsBuiltOrRefusedWithTheBoxThatGivesIt)
{
    calvera::testing::temp_folder dir;
    for (const row& r : rows) {
        const std::string id = std::string(r.page) + " " + r.topology + " order " + std::to_string(r.order) +
                               (r.final_gain ? " final gain" : "") + " gain " + r.gain;
        SCOPED_TRACE(id);
        TCirAct* w = synthesize(r);
        std::string all;
        for (const notice& n : sink_->notices) all += "[" + n.line1 + " / " + n.line2 + "] ";
        if (r.refusal != nullptr) {
            EXPECT_EQ(w, nullptr);
            ASSERT_EQ(sink_->notices.size(), 1u) << all;
            EXPECT_EQ(sink_->notices[0].line1, "Unable to Synthesize Desired Filter");
            EXPECT_EQ(sink_->notices[0].line2, r.refusal);
            // The box the notice names was tried on a copy; the page is left as the user set it.
            EXPECT_FALSE((std::string(r.page) == "SwCap" ? Main->Sfingain : Main->Afingain)->Checked());
            continue;
        }
        ASSERT_NE(w, nullptr) << all;
        EXPECT_TRUE(sink_->notices.empty()) << all;
        Actcir a = w->Current();
        const double gain = std::atof(r.gain);
        const long double w_low = 2 * M_PI * 10.0L;  // a hundredth of the cut-off
        const complexl h = a.response_at(w_low);
        EXPECT_NEAR(static_cast<double>(h.re), gain, 1e-3 * std::fabs(gain));
        if (std::fabs(gain) > 1e3) {
            // Built as typed; the parts it takes are named under the schematic.
            EXPECT_NE(impractical_parts_warning(a).find("WARNING: Impractical Parts"), std::string::npos);
        }
        if (!a.lswitch) {
            // The netlist as written, by the independent nodal analysis: peak and sign.
            a.number_parts();
            a.param.sigdig = 17;
            const std::string path = dir.file("circuit.cir");
            {
                std::ofstream f(path);
                for (const std::string& line : write_active_netlist(a, netlist_graph_range{})) f << line << "\n";
            }
            // The analysis, loaded once for the shard.
            static calvera::testing::reference_server mna(CALVERA_ACTIVE_MNA);
            const calvera::testing::reference_answer answer = mna.ask({"10", "1e5", path});
            ASSERT_EQ(answer.status, 0);
            std::istringstream line(answer.out);
            std::string name;
            double db = 0, low = 0, high = 0, re = 0, im = 0;
            line >> name >> db >> low >> high >> re >> im;
            EXPECT_NEAR(db, 20 * std::log10(std::fabs(gain)), 0.01);
            EXPECT_NEAR(re, gain, 1e-3 * std::fabs(gain));
        }
        w->Close();
        Application()->ProcessMessages();
    }
}

}  // namespace gain_sign_test_file
