// "Correct for Sinx/x" through the real window: ticking or clearing the box changes the very next
// design, on the digital page (G(z) by "Synthesize Filter") and on the switched-capacitor page,
// which hides the box but builds its circuits from the same G(z); and what the windows state
// ("With 1st Order Sin(X)/X Correction") is what was built.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "active/records.h"
#include "design/design_state.h"
#include "design/specification.h"
#include "graph/spec_summary.h"
#include "numeric/notice.h"
#include "ui/dialogs/error_box.h"
#include "ui/main_window/result_windows.h"
#include "../main_window/passing_notice_sink.h"
#include "../ui_test_support.h"

namespace sinx_correction_test_file {

void pick(TRadioGroup* g, const char* item) {
    const int i = g->Items()->IndexOf(item);
    ASSERT_GE(i, 0) << item;
    g->SetItemIndex(i);
    Application()->ProcessMessages();
}
void type(const char* name, const char* text) {
    auto* e = dynamic_cast<TEdit*>(Main->FindComponent(name));
    ASSERT_NE(e, nullptr) << name;
    e->SetText(text);
}

// scipy: cheby1(3, 0.5, [9049.876, 11049.876], 'bandpass', fs=200e3) (the edges about a 10 kHz
// geometric centre 2 kHz apart, prewarped as the page does), in dB at f, and the same times the
// first-order correction 1.16 z / (z + 0.16).
struct level {
    double f, plain_db, corrected_db;
};
const level levels[] = {
    {5e3, -55.132879, -55.120145},  {9e3, -1.098698, -1.057494},     {10e3, -0.000013, 0.050832},
    {11e3, -0.195344, -0.133852},   {20e3, -55.945475, -55.743608},  {60e3, -100.395263, -98.775563},
};
constexpr double rate = 200e3;

bool states_correction(const param& p) {
    for (const std::string& line : transform_name_lines(p))
        if (line == "With 1st Order Sin(X)/X Correction") return true;
    return false;
}

class SinxCorrection : public ShownMainWindowTest {
protected:
    void SetUp() override {
        ShownMainWindowTest::SetUp();
        before_ = current_notice_sink();
        install_notice_box();
        sink_ = std::make_unique<passing_notice_sink>();
        pick(Main->FilImp, "Digital");
        pick(Main->IIRFIR, "IIR");
        pick(Main->HiLoPass, "Band Pass");
        pick(Main->FilType, "Chebyshev I");
        type("Order", "3");
        type("Ripple", "0.5");
        type("F1", "10k");
        type("F2", "2k");
        type("Frequency", "200k");
        type("Srate", "200k");
        pick(Main->Digital, "Bilinear");
        pick(Main->SwDigital, "Bilinear");
        Main->Alias->SetChecked(true);
        Main->SwAlias->SetChecked(true);
        Application()->ProcessMessages();
    }
    void TearDown() override {
        if (Main->SyncDroop->Checked()) Main->SyncDroop->Click();
        sink_.reset();
        set_notice_sink(before_);
        ShownMainWindowTest::TearDown();
    }
    // Clicks the box (its handler runs) on the digital page, where it shows.
    void set_box(bool ticked) {
        pick(Main->FilImp, "Digital");
        if (Main->SyncDroop->Checked() != ticked) Main->SyncDroop->Click();
        Application()->ProcessMessages();
        ASSERT_EQ(Main->SyncDroop->Checked(), ticked);
    }
    // |G(z)| in dB at each level's frequency, from "Synthesize Filter" on the digital page.
    std::vector<double> digital_levels() {
        pick(Main->FilImp, "Digital");
        Main->Zdomain->Click();
        Application()->ProcessMessages();
        std::vector<double> db;
        EXPECT_TRUE(gz.val);
        for (const level& l : levels) {
            const complexl z = exp(complexl(0.0L, 2.0L * ::pi * l.f / rate));
            db.push_back(20.0 * std::log10(static_cast<double>(gz.magnitude(z))));
        }
        return db;
    }
    TCirAct* switched_cap_window() {
        pick(Main->FilImp, "SwCap");
        Main->DrawSwitch->Click();
        Application()->ProcessMessages();
        TCirAct* w = Main->ScCascadeWindow().get();
        return w != nullptr && w->Visible() ? w : nullptr;
    }
    NoticeSink* before_ = nullptr;
    std::unique_ptr<passing_notice_sink> sink_;
};

// Each click of the box changes the next G(z): ticked, G(z) is the design times 1.16 z / (z + 0.16)
// and its window says so; cleared, the design alone and no such line. Before the box wrote its
// state into G(z)'s block, the first design after a click still followed the state before it.
TEST_F(SinxCorrection, TheDigitalDesignFollowsTheBoxAtOnce) {
    for (const bool ticked : {false, true, false, true}) {
        SCOPED_TRACE(ticked ? "ticked" : "cleared");
        set_box(ticked);
        const std::vector<double> db = digital_levels();
        ASSERT_EQ(db.size(), std::size(levels));
        for (std::size_t i = 0; i < db.size(); ++i)
            EXPECT_NEAR(db[i], ticked ? levels[i].corrected_db : levels[i].plain_db, 1e-4) << levels[i].f << " Hz";
        EXPECT_EQ(states_correction(gzlcl.param), ticked);
        EXPECT_EQ(states_correction(gz.param), ticked);
    }
    for (const notice& n : sink_->notices) ADD_FAILURE() << n.line1 << " / " << n.line2;
}

// The switched-capacitor page builds the correction the digital page's box asks for, and stops
// building it once the box is cleared there: the circuit's response is the design (times the
// correction while ticked), and the circuit window states the correction exactly when it is built.
TEST_F(SinxCorrection, TheSwitchedCapacitorCircuitFollowsTheBox) {
    for (const bool ticked : {true, false, true, false}) {
        SCOPED_TRACE(ticked ? "ticked" : "cleared");
        set_box(ticked);
        TCirAct* w = switched_cap_window();
        ASSERT_NE(w, nullptr);
        Actcir a = w->Current();
        const double first = 20.0 * std::log10(static_cast<double>(abs(a.response_at(2.0L * ::pi * levels[2].f))));
        for (const level& l : levels) {
            const double want = ticked ? l.corrected_db - levels[2].corrected_db : l.plain_db - levels[2].plain_db;
            const double got = 20.0 * std::log10(static_cast<double>(abs(a.response_at(2.0L * ::pi * l.f)))) - first;
            EXPECT_NEAR(got, want, 1e-4) << l.f << " Hz";
        }
        EXPECT_EQ(states_correction(a.param), ticked);
        w->Close();
        Application()->ProcessMessages();
    }
    for (const notice& n : sink_->notices) ADD_FAILURE() << n.line1 << " / " << n.line2;
}

// The same for an even-order elliptic band pass ("Even Order Mod", 40 dB), whose stages carry
// zeros, after a change of type: the ticked circuit's response is the cleared one's times
// |1.16 z / (z + 0.16)| (the levels relative to the centre), and only the ticked one says so.
TEST_F(SinxCorrection, AnEllipticCircuitAfterATypeChangeFollowsTheBox) {
    std::vector<double> cleared;
    for (const bool ticked : {false, true, false}) {
        SCOPED_TRACE(ticked ? "ticked" : "cleared");
        set_box(ticked);
        pick(Main->FilType, "Chebyshev I");
        pick(Main->FilType, "Elliptic");
        type("Order", "4");
        pick(Main->StopBand, "Atten (dB)");
        type("F3", "40");
        Main->EvenOrder->SetChecked(true);
        Application()->ProcessMessages();
        TCirAct* w = switched_cap_window();
        ASSERT_NE(w, nullptr);
        Actcir a = w->Current();
        const auto db = [&](double f) {
            return 20.0 * std::log10(static_cast<double>(abs(a.response_at(2.0L * ::pi * f))));
        };
        const auto correction_db = [](double f) {
            const std::complex<double> z = std::polar(1.0, 2.0 * M_PI * f / rate);
            return 20.0 * std::log10(std::abs(1.16 * z / (z + 0.16)));
        };
        std::vector<double> shape;
        for (const level& l : levels) shape.push_back(db(l.f) - db(10e3));
        if (cleared.empty()) {
            cleared = shape;
        } else {
            for (std::size_t i = 0; i < shape.size(); ++i) {
                const double want =
                    cleared[i] + (ticked ? correction_db(levels[i].f) - correction_db(10e3) : 0.0);
                EXPECT_NEAR(shape[i], want, 1e-6) << levels[i].f << " Hz";
            }
        }
        EXPECT_EQ(states_correction(a.param), ticked);
        w->Close();
        Application()->ProcessMessages();
    }
    for (const notice& n : sink_->notices) ADD_FAILURE() << n.line1 << " / " << n.line2;
}

}  // namespace sinx_correction_test_file
