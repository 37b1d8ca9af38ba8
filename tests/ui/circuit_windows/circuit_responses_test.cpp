// The response windows of a lumped circuit window in the running program: a fifth-order
// Chebyshev ladder synthesised with part Q (50 on the inductors, 200 on the capacitors) opens
// "Freq", "S parm", "Z in", "Z out", "Time" and "F(S)" from its buttons; the "Freq" window's
// curves equal ngspice's AC run of the window's own netlist panel text, the base trace is the
// ladder with ideal parts, and the windows follow the circuit (a new synthesis, "Fit"), close
// with it and are left out of a frozen copy.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "design/main_values.h"
#include "design/specification.h"
#include "synth/ladder_synthesis_support.h"
#include "synth/variant_synthesis.h"
#include "support/ngspice_run.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/commands/design_file_commands.h"
#include "ui/graphs/frequency_window.h"
#include "ui/graphs/time_window.h"
#include "ui/graphs/transfer_windows.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/result_windows.h"
#include "lumped_window_fixture.h"

namespace circuit_responses_test_file {

namespace {

using namespace ladder_test;

constexpr double fo = 1e6;  // the cut-off, rad/s

class CircuitResponses : public LumpedWindowFixture {
protected:
    void SetUp() override {
        LumpedWindowFixture::SetUp();
        saved_q_ = {qind, qcap};
        saved_range_ = {minf, maxf, mint, maxt};
        saved_points_ = {freq_points, time_points};
        saved_log_ = {logdef, lhz};
        // Two decades about the cut-off at the netlist's 200 points a decade.
        minf = fo / 10;
        maxf = fo * 10;
        freq_points = 400;
        logdef = 1;
        lhz = 1;
        mint = 0;
        maxt = 200 / fo;  // long enough for the ladder to settle
        time_points = 400;
    }
    void TearDown() override {
        qind = saved_q_[0];
        qcap = saved_q_[1];
        minf = saved_range_[0];
        maxf = saved_range_[1];
        mint = saved_range_[2];
        maxt = saved_range_[3];
        freq_points = saved_points_[0];
        time_points = saved_points_[1];
        logdef = saved_log_[0];
        lhz = saved_log_[1];
        LumpedWindowFixture::TearDown();
    }
    void chebyshev(double q_ind, double q_cap) {
        qind = q_ind;
        qcap = q_cap;
        ASSERT_NO_FATAL_FAILURE(design_between(design_case{"ch5", 3, 5, 0.5L, 1}, 50.0, 50.0, filter_class::low_pass, fo));
        synthesize_circuits(1);
        ASSERT_EQ(synthesis_ok, 1);
        ASSERT_EQ(cir[1].val, 1);
    }
    TCirDraw* open() {
        TCirDraw* w = open_lumped_window(1, 1);
        Application()->ProcessMessages();
        return w;
    }
    std::array<double, 2> saved_q_{};
    std::array<double, 4> saved_range_{};
    std::array<int, 2> saved_points_{};
    std::array<std::uint8_t, 2> saved_log_{};
};

TEST_F(CircuitResponses, FreqWindowEqualsNgspiceOnTheWindowsNetlist) {
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    ASSERT_NO_FATAL_FAILURE(chebyshev(50, 200));
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    // Every inductor and capacitor of the shown ladder carries the part Q.
    const circuit& c = *w->Working;
    for (int i = 1; i <= c.nele; ++i)
        EXPECT_EQ(c.sizq[i], c.typ[i] == circuit::inductor ? 50.0L : 200.0L) << i;
    ASSERT_TRUE(w->Frequency->Visible() && w->Frequency->Enabled());
    w->Frequency->Click();
    Application()->ProcessMessages();
    ASSERT_TRUE(w->FreqGraph);
    TFreqGraf* g = w->FreqGraph.get();
    EXPECT_TRUE(g->Visible());
    EXPECT_EQ(g->Caption(), "Lumped Filter 1 Frequency Response");
    const data& d = g->current();
    ASSERT_EQ(d.val, 1);
    ASSERT_EQ(d.npts, 400);
    // The base trace: the ladder with ideal parts, 0 dB at the ripple peaks, above the lossy one.
    ASSERT_EQ(d.baseen, 1);
    const data& b = g->base();
    ASSERT_EQ(b.val, 1);
    double base_peak = -1e9;
    for (int j = 0; j <= b.npts; ++j) base_peak = std::max(base_peak, b.y[0][j]);
    EXPECT_NEAR(base_peak, 0.0, 1e-3);  // the grid's nearest point to a ripple peak
    for (int j = 0; j <= 200; ++j) EXPECT_LT(d.y[0][j], b.y[0][j] + 1e-9) << j;

    // The netlist panel's text, run as written.
    w->NetList->Click();
    Application()->ProcessMessages();
    ASSERT_TRUE(w->NetBox->Visible());
    std::string text;
    for (int i = 0; i < w->DataNet->Lines()->Count(); ++i) text += w->DataNet->Lines()->Strings(i) + "\n";
    const calvera::testing::batch_run run = calvera::testing::run_as_written(text);
    ASSERT_EQ(run.status, 0) << run.log << text;
    const calvera::testing::raw_plot* ac = run.plot("AC");
    ASSERT_NE(ac, nullptr);
    int node = 0;
    for (std::size_t at = text.find(".SAVE V("); at != std::string::npos; at = std::string::npos)
        node = std::stoi(text.substr(at + 8));
    const auto* f = ac->vector("frequency");
    const auto* v = ac->vector("v(" + std::to_string(node) + ")");
    ASSERT_TRUE(f && v) << text;
    ASSERT_EQ(f->size(), 401u);
    double worst_db = 0, worst_deg = 0;
    for (std::size_t j = 0; j < f->size(); ++j) {
        // S21 between equal 50 ohm terminations: 2 Vl / Es.
        const std::complex<double> s21 = 2.0 * (*v)[j];
        worst_db = std::max(worst_db, std::abs(20 * std::log10(std::abs(s21)) - d.y[0][j]));
        worst_deg = std::max(worst_deg, std::abs(std::remainder(std::arg(s21) * 180 / M_PI - d.y[1][j], 360.0)));
    }
    EXPECT_LE(worst_db, 0.01);
    EXPECT_LE(worst_deg, 0.1);
}

TEST_F(CircuitResponses, EveryButtonOpensItsWindowAndTheWindowsFollowTheCircuit) {
    ASSERT_NO_FATAL_FAILURE(chebyshev(50, 50));
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    for (TButton* button : {w->Frequency, w->Sparam, w->Impedance, w->Zout, w->Time, w->Sfil}) {
        ASSERT_TRUE(button->Visible()) << button->Caption();
        button->Click();
        Application()->ProcessMessages();
    }
    ASSERT_TRUE(w->FreqGraph && w->SparamGraph && w->ZinGraph && w->ZoutGraph && w->TimeGraph && w->TFWindow);
    EXPECT_EQ(w->SparamGraph->current().ltrace3, 1);
    EXPECT_EQ(w->ZinGraph->current().type, data::input_impedance);
    EXPECT_EQ(w->TimeGraph->current().val, 1);
    EXPECT_EQ(w->TimeGraph->current().baseen, 1);
    auto* fs = dynamic_cast<TGSfunc*>(w->TFWindow.get());
    ASSERT_NE(fs, nullptr);
    EXPECT_TRUE(fs->circuit_function());
    EXPECT_FALSE(fs->Cust->Visible());
    // "Ref in" and "Ref out" stay hidden between two resistive terminations.
    EXPECT_FALSE(w->Reflect->Visible());
    EXPECT_FALSE(w->Roout->Visible());

    // The step's final value is the ladder's own S21 at zero frequency, below the ideal 1.
    const data& t = w->TimeGraph->current();
    const double lossy_final = t.y[0][t.npts];
    EXPECT_LT(lossy_final, 0.99);
    EXPECT_NEAR(w->TimeGraph->base().y[0][t.npts], 1.0, 2e-3);

    // With Q the curve lies below its base in the pass band.
    const data& lossy = w->FreqGraph->current();
    EXPECT_LT(lossy.y[0][100], w->FreqGraph->base().y[0][100] - 0.05);

    // A new synthesis with ideal parts: the open windows run again, now on their base curves.
    ASSERT_NO_FATAL_FAILURE(chebyshev(0, 0));
    w = open();
    w->RefreshViews(1);
    Application()->ProcessMessages();
    ASSERT_TRUE(w->FreqGraph);
    const data& ideal = w->FreqGraph->current();
    EXPECT_EQ(ideal.val, 1);
    for (int j = 0; j <= ideal.npts; j += 20) EXPECT_NEAR(ideal.y[0][j], w->FreqGraph->base().y[0][j], 1e-9) << j;
    EXPECT_NEAR(w->TimeGraph->current().y[0][t.npts], 1.0, 2e-3);

    // A frozen copy carries no response windows; closing the window closes its own.
    w->Freeze->Click();
    Application()->ProcessMessages();
    TCirDraw* frozen = nullptr;
    for (auto& f : Main->FrozenCirDraw)
        if (f && f->Visible()) frozen = f.get();
    ASSERT_NE(frozen, nullptr);
    EXPECT_FALSE(frozen->FreqGraph);
    EXPECT_FALSE(frozen->TimeGraph);
    release_window(frozen);
    w->Close();
    Application()->ProcessMessages();
    EXPECT_FALSE(w->FreqGraph);
    EXPECT_FALSE(w->SparamGraph);
    EXPECT_FALSE(w->TFWindow);
}

// A band the main window's range (a decade either side of 1 Mrad/s) misses: the window's graphs
// span the band of the design it shows, to ten times the prototype's band edge on either side,
// and the main window's range stays as it was. The ideal Butterworth band pass between equal
// terminations has |S21|^2 = 1 / (1 + W^10), W = (w/w0 - w0/w) w0/B, at every plotted point.
TEST_F(CircuitResponses, GraphsOfABandTheMainRangeMissesSpanThatBand) {
    constexpr double w0 = 20e6, width = 8e6;
    qind = qcap = 0;
    ASSERT_NO_FATAL_FAILURE(design_between(design_case{"bu5", 2, 5, 0, 1}, 50.0, 50.0, filter_class::band_pass, w0, width));
    synthesize_circuits(1);
    ASSERT_EQ(synthesis_ok, 1);
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    w->Frequency->Click();
    w->Time->Click();
    Application()->ProcessMessages();
    ASSERT_TRUE(w->FreqGraph && w->TimeGraph);
    const data& d = w->FreqGraph->current();
    ASSERT_EQ(d.val, 1);
    ASSERT_EQ(d.llogx, 1);
    const auto prototype = [&](double x) { return std::abs(x / w0 - w0 / x) * w0 / width; };
    EXPECT_NEAR(prototype(d.xmin), 10.0, 1e-9);
    EXPECT_NEAR(prototype(d.xmax), 10.0, 1e-9);
    EXPECT_LT(d.xmin, w0);
    EXPECT_GT(d.xmax, w0);
    double worst = 0;
    for (int j = 0; j <= d.npts; ++j) {
        const double x = std::exp(d.lxmin + j * (d.lxmax - d.lxmin) / d.npts);
        const double want = -10 * std::log10(1 + std::pow(prototype(x), 10));
        worst = std::max(worst, std::abs(d.y[0][j] - want));
    }
    EXPECT_LT(worst, 1e-6) << "dB from the closed form";
    // The time graph spans the automatic limits' time over half the band width, 10 / (B / 2)
    // in seconds of the hertz display, from 0.
    const data& t = w->TimeGraph->current();
    ASSERT_EQ(t.val, 1);
    EXPECT_EQ(t.xmin, 0.0);
    EXPECT_NEAR(t.xmax, 10 / (width / 2 / (2 * M_PI)), 1e-9 * t.xmax);
    // The main window's ranges are as they were.
    EXPECT_EQ(minf, fo / 10);
    EXPECT_EQ(maxf, fo * 10);
    EXPECT_EQ(maxt, 200 / fo);
}

// The response windows are kept with the design: saved with their places, opened again from the
// reopened window's circuit, and saved again to the same text.
TEST_F(CircuitResponses, ResponseWindowsAreSavedAndReopenedWithTheDesign) {
    ASSERT_NO_FATAL_FAILURE(chebyshev(50, 200));
    TCirDraw* w = open();
    ASSERT_NE(w, nullptr);
    w->Frequency->Click();
    w->Time->Click();
    Application()->ProcessMessages();
    ASSERT_TRUE(w->FreqGraph && w->TimeGraph);
    w->FreqGraph->SetBounds(300, 200, 640, 420);
    Application()->ProcessMessages();
    const data freq = w->FreqGraph->current();
    const std::string saved = calvera::ui::current_design_text(*Main);
    EXPECT_NE(saved.find("\nCircuitResponseL1_0=420,640,"), std::string::npos);
    EXPECT_NE(saved.find("\nCircuitResponseL1_1="), std::string::npos);
    EXPECT_EQ(saved.find("CircuitResponseL1_6"), std::string::npos);

    for (TRef<TCirDraw>& c : Main->CirDrawWindows) release_window(c);
    clear_tables();
    ASSERT_TRUE(Main->read_filter_file(saved));
    Application()->ProcessMessages();
    TCirDraw* again = Main->CirDrawWindows[1].get();
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(again->FreqGraph && again->TimeGraph);
    EXPECT_TRUE(again->FreqGraph->Visible());
    EXPECT_EQ(again->FreqGraph->Width(), 640);
    EXPECT_EQ(again->FreqGraph->Height(), 420);
    const data& d = again->FreqGraph->current();
    ASSERT_EQ(d.val, 1);
    ASSERT_EQ(d.npts, freq.npts);
    // The file holds the parts' loss resistances through a double: the reopened curve is the
    // same to that precision.
    for (int j = 0; j <= d.npts; j += 25) EXPECT_NEAR(d.y[0][j], freq.y[0][j], 1e-12) << j;
    // Saved again, the response windows' lines are the same.
    const auto response_lines = [](const std::string& text) {
        std::string lines;
        for (std::size_t at = text.find("\nCircuitResponse"); at != std::string::npos;
             at = text.find("\nCircuitResponse", at + 1))
            lines += text.substr(at, text.find('\n', at + 1) - at);
        return lines;
    };
    EXPECT_EQ(response_lines(calvera::ui::current_design_text(*Main)), response_lines(saved));
}

}  // namespace

}  // namespace circuit_responses_test_file
