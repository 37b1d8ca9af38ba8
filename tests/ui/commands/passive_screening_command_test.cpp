// "Synthesize Filter" through the real button with the program's own stages and windows: the
// variants shown in the result windows are only those that pass the screening, and each of
// them reproduces the closed-form response of its design between the entered terminations.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "approx/transfer_drivers.h"
#include "circuit/circuit.h"
#include "circuit/lines/records.h"
#include "circuit/open_load.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "graph/spec_summary.h"
#include "platform/handler_guard.h"
#include "../spec_edits_support.h"
#include "synth/ladder_synthesis.h"
#include "synth/passive_run.h"
#include "synth/response_check.h"
#include "synth/termination_search.h"
#include "synth/variant_screening.h"
#include "synth/variant_synthesis.h"
#include "support/ladder_at_complex.h"
#include "support/ladder_fixtures.h"
#include "support/ngspice_run.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/commands/passive_command.h"
#include "ui/dialogs/zeros_dialog.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"

namespace {

// The variants the last click showed in lumped windows (highest first: window s shows the found
// variant with the s-th smallest number and carries s in its `icount`), and whether its window
// stage showed any.
std::vector<int> shown;
int shows = 0;

// Without `calls` the button is clicked (the command calls the real synthesis); with them the
// command runs on that synthesis.
void click_and_look(const synthesis_calls* calls = nullptr) {
    for (int v = 1; v < passive_slots; ++v) cir[v].icount = 0;
    const unsigned passes = passive_result_passes;
    if (calls != nullptr) {
        synthesize_passive_filter(*Main, Main->DrawCircuit, *calls);
    } else {
        Main->DrawCircuit->Click();
    }
    shows = static_cast<int>(passive_result_passes - passes);
    shown.clear();
    for (int v = passive_slots - 1; v >= 1; --v) {
        const int s = cir[v].icount;
        if (s < 1 || s >= passive_slots) continue;
        const TCirDraw* w = Main->CirDrawWindows[static_cast<std::size_t>(s)].get();
        if (w != nullptr && w->Visible()) shown.push_back(v);
    }
}

// The plotted range of the frequency view, given back at the end of a test that sets it.
struct kept_graph_range {
    double f0 = minf, f1 = maxf;
    kept_graph_range() = default;
    kept_graph_range(const kept_graph_range&) = delete;
    kept_graph_range& operator=(const kept_graph_range&) = delete;
    ~kept_graph_range() {
        minf = f0;
        maxf = f1;
    }
};

class PassiveScreeningCommandTest : public SpecEditTest {
protected:
    void SetUp() override {
        SpecEditTest::SetUp();
        shown.clear();
        shows = 0;
        lhavecir = 0;
        zeros = polyl();
        for (int& p : iseq) p = 0;
        dist_terminations = 0;
        synthesis_ok = 1;
    }
    void TearDown() override {
        for (circuit_table* t : {&cir, &cir_def, &cir_bas, &cirb, &cir_defb, &cir2b, &cir_def2b})
            for (circuit& c : *t) c.clear();
        lhavecir = 0;
        gs.val = 0;
        SpecEditTest::TearDown();
    }
    // A lumped design of the type and class at 1 rad/s (band classes: width 0.4 rad/s).
    void design(const std::string& type, const std::string& cls, int order, const std::string& source,
                const std::string& load) {
        click(m->FilImp, "Lumped");
        click(m->FilType, type);
        click(m->HiLoPass, cls);
        m->RefreshControls();
        type_text(m->Order, std::to_string(order));
        type_text(m->F1, "1");
        if (m->F2->Visible()) type_text(m->F2, "0.4");
        if (m->Ripple->Visible()) type_text(m->Ripple, "0.5");
        type_text(m->GenResistor, source);
        type_text(m->LoadResistor, load);
        gs.val = 0;
    }
    // A Butterworth band pass 5/3 into 50 ohm with "Asymmetric" and "High / Low Pass" ticked and
    // the quadruplet 0.3, 1.6 typed into the add-zeros dialog.
    void high_low_quadruplet_band_pass(const std::string& source) {
        design("Butterworth", "Band Pass", 5, source, "50");
        m->Asymmetric->SetChecked(true);
        m->RefreshControls();
        type_text(m->OrderHi, "3");
        m->RefreshControls();
        ASSERT_TRUE(m->PasHiLo->Visible());
        m->PasHiLo->SetChecked(true);
        m->RefreshControls();
        Main->ZerosClick(Main->Zeros);
        AddZeros->Zero[1]->SetText("0.3, 1.6");
        AddZeros->OKClick(AddZeros->OK);
    }
    // "Complex Terminate" with a load table of 50 ohm in series with L henry from 0.1 to 1 rad/s
    // (ten rows) and the source either "Real" (the resistor edit, 50 ohm) or its table as the window
    // starts (1 ohm). The cut-off is entered again after the rows are typed, so that the lumped page
    // takes the load's magnitude at the cut-off, |50 + jL|, as the design's load resistance.
    void complex_load(const std::string& henry, bool real_source, bool enter_cutoff = true) {
        check(m->ComplexCir, true);
        m->RefreshControls();
        if (real_source) {
            select(m->ZdefCirRS, "Real");
            m->ZdefCirRSClick(nullptr);
            m->GenResistorz->SetText("50");
        } else {
            select(m->ZdefCirRS, "Polar");
        }
        select(m->ZdefCirRL, "Cartesian");
        select(m->XdefCirRL, "Ind");
        for (int row_index = 1; row_index <= 10; ++row_index) {
            m->ZgridCirRL->SetCells(0, row_index, std::to_string(0.1 * row_index));
            m->ZgridCirRL->SetCells(1, row_index, "50");
            m->ZgridCirRL->SetCells(2, row_index, henry);
        }
        if (enter_cutoff) type_text(m->F1, "1");
    }

    // A band pass of the type, order and terminations (the lower corner `lower_edge` where given)
    // with "Hi/Lo 2" ticked (it must show) for one "Synthesize Filter", the result windows on a
    // decade either side of the centre.
    void click_hilo2_band_pass(const std::string& type, int order, const std::string& source,
                               const std::string& load, const char* lower_edge = nullptr) {
        design(type, "Band Pass", order, source, load);
        if (lower_edge != nullptr) type_text(m->F2, lower_edge);
        m->RefreshControls();
        click_with_hilo2(true);
    }
    // "Synthesize Filter" afresh with "Hi/Lo 2" ticked or cleared for the click (it must show),
    // then cleared again unless `leave_ticked`.
    void click_with_hilo2(bool hilo2, bool leave_ticked = false, const synthesis_calls* calls = nullptr) {
        ASSERT_TRUE(m->PasHiLo2->Visible());
        m->PasHiLo2->SetChecked(hilo2);
        m->RefreshControls();
        sink_.notices.clear();
        gs.val = 0;
        // The result windows open on the plotted range of the frequency view.
        minf = cutfr / 10;
        maxf = cutfr * 10;
        click_and_look(calls);
        if (!leave_ticked) m->PasHiLo2->SetChecked(false);
    }

    // "Synthesize Filter", with "Zig Zag" ticked for the click when asked (it must show), then
    // cleared again.
    void click_zig_zag_if(bool zig_zag) {
        if (zig_zag) {
            ASSERT_TRUE(m->ZigZag->Visible());
            m->ZigZag->SetChecked(true);
            m->RefreshControls();
        }
        sink_.notices.clear();
        click_and_look();
        m->ZigZag->SetChecked(false);
    }
    // The last click showed result windows, once, and no notice.
    ::testing::AssertionResult windows_without_notice() const {
        if (!sink_.notices.empty())
            return ::testing::AssertionFailure() << sink_.notices.front().title << " " << sink_.notices.front().line1
                                                 << " " << sink_.notices.front().line2;
        if (shows != 1 || shown.empty()) return ::testing::AssertionFailure() << shows << " window passes";
        return ::testing::AssertionSuccess();
    }

    // "Complex Terminate" with a load table of `rows` rows log-spaced from lo to hi rad/s, each
    // the resistance r and the inductance or capacitance x, read as the "Cartesian" (in series)
    // or "Parallel" definition; the source "Real", 50 ohm. The cut-off is entered again after.
    void complex_load_table(const char* zdef, const char* xdef, double r, double x, double lo, double hi,
                            int rows) {
        check(m->ComplexCir, true);
        m->RefreshControls();
        select(m->ZdefCirRS, "Real");
        m->ZdefCirRSClick(nullptr);
        m->GenResistorz->SetText("50");
        select(m->ZdefCirRL, zdef);
        select(m->XdefCirRL, xdef);
        for (int row_index = 1; row_index <= rows; ++row_index) {
            const double w = lo * std::pow(hi / lo, (row_index - 1) / double(rows - 1));
            char text[3][40];
            std::snprintf(text[0], sizeof text[0], "%.12g", w);
            std::snprintf(text[1], sizeof text[1], "%.12g", r);
            std::snprintf(text[2], sizeof text[2], "%.12g", x);
            for (int col = 0; col < 3; ++col) m->ZgridCirRL->SetCells(col, row_index, text[col]);
        }
        type_text(m->F1, "1");
    }

    // "Synthesize Filter" with no current results and no notices yet.
    void synthesize_afresh() {
        sink_.notices.clear();
        shows = 0;
        lhavecir = 0;
        click_and_look();
    }
    // Ten load rows of 50 ohm in series with `henry` at step, 2 step, ... 10 step.
    void series_rl_rows(TRadioGroup* zdef, TRadioGroup* xdef, TStringGrid* grid, double step, const char* henry) {
        select(zdef, "Cartesian");
        select(xdef, "Ind");
        for (int row_index = 1; row_index <= 10; ++row_index) {
            grid->SetCells(0, row_index, std::to_string(step * row_index));
            grid->SetCells(1, row_index, "50");
            grid->SetCells(2, row_index, henry);
        }
    }

    void plain_terminations() {
        select(m->ZdefCirRS, "Polar");
        check(m->ComplexCir, false);
        m->RefreshControls();
    }
    RecordingNoticeSink sink_;
};

// The closed-form magnitude of the design at w (rad/s) over its pass level: Butterworth
// 1 / sqrt(1 + x^2n), Chebyshev I (0.5 dB) 1 / sqrt(1 + e^2 T_n(x)^2), band pass through
// x = (w^2 - w0^2) / (w B).
long double closed_form_shape(bool chebyshev, int n, bool band, long double w) {
    long double x = w;
    // The band as the edits left it (centre and width in rad/s).
    if (band) x = std::fabs((w * w - cutfr * cutfr) / (w * bw));
    if (!chebyshev) return 1 / std::sqrt(1 + std::pow(x, 2.0L * n));
    const long double e2 = std::pow(10.0L, 0.05L) - 1;
    const long double t = x <= 1 ? std::cos(n * std::acos(x)) : std::cosh(n * std::acosh(x));
    return 1 / std::sqrt(1 + e2 * t * t);
}

struct window_case {
    const char* type;
    const char* cls;
    int order;
    const char* source;
    const char* load;
};

TEST_F(PassiveScreeningCommandTest, OnlyVariantsThatReproduceTheDesignAreShown) {
    const window_case cases[] = {
        {"Butterworth", "Low Pass", 5, "50", "50"},  {"Chebyshev I", "Low Pass", 5, "50", "50"},
        {"Butterworth", "Low Pass", 4, "50", "100"}, {"Butterworth", "High Pass", 5, "50", "50"},
        {"Butterworth", "Band Pass", 4, "50", "50"}, {"Chebyshev I", "Band Pass", 3, "50", "50"},
    };
    for (const window_case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.cls + " " + std::to_string(c.order) + " " + c.source + "/" + c.load);
        design(c.type, c.cls, c.order, c.source, c.load);
        sink_.notices.clear();
        shows = 0;
        shown.clear();
        click_and_look();
        ASSERT_TRUE(sink_.notices.empty()) << sink_.notices.front().title << " " << sink_.notices.front().line1;
        ASSERT_EQ(shows, 1);
        ASSERT_FALSE(shown.empty());
        const bool cheb = std::string(c.type) == "Chebyshev I";
        const bool band = std::string(c.cls) == "Band Pass";
        const bool high = std::string(c.cls) == "High Pass";
        const long double RS = std::stold(c.source), RL = std::stold(c.load);
        for (int slot : shown) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            const circuit& v = cir[slot];
            EXPECT_EQ(v.val, 1);
            EXPECT_EQ(v.disperr, 0);
            circuit a = cir_bas[slot];
            a.nores = 1;
            for (long double w : {0.3L, 0.5L, 0.8L, 0.95L, 1.0L, 1.1L, 1.5L, 3.0L}) {
                const long double x = high ? 1 / w : w;
                // The ideal divider level of the terminations the variant works between.
                const long double t = abs(a.transfer_at(w));
                const long double got = a.src == 'I' ? t * (a.rg + a.rl) / a.rg : t * (a.rg + a.rl) / a.rl;
                const long double want = closed_form_shape(cheb, c.order, band, x);
                EXPECT_NEAR(static_cast<double>(got), static_cast<double>(want), 1e-9) << static_cast<double>(w);
            }
            // The variant works between the entered terminations or their exchange.
            const bool entered = std::fabs(v.rg - RS) < 1e-6L * RS && std::fabs(v.rl - RL) < 1e-6L * RL;
            const bool exchanged = std::fabs(v.rg - RL) < 1e-6L * RL && std::fabs(v.rl - RS) < 1e-6L * RS;
            EXPECT_TRUE(entered || exchanged) << static_cast<double>(v.rg) << " " << static_cast<double>(v.rl);
        }
        // Every slot left out either holds nothing or failed a test.
        for (int s = 1; s <= 8; ++s) {
            const bool listed = std::find(shown.begin(), shown.end(), s) != shown.end();
            if (!listed && cir[s].val && cir[s].nele >= 1) {
                SCOPED_TRACE("left out " + std::to_string(s));
            }
        }
    }
}

}  // namespace

namespace {

// Runs of the variant synthesis as the double saw them: "Set Src Res" checked or not.
std::vector<bool> double_runs;

// A synthesis whose ladders show a source of 80 ohm whatever the design asks: the search cannot
// reach the entered source.
void fixed_source_synthesis(std::uint8_t) {
    double_runs.push_back(Main->SetSource->Checked());
    synthesis_ok = 1;
    for (int s = 1; s <= 8; ++s) {
        cir[s].clear();
        cir[s].nele = 3;
        cir[s].val = 1;
        cir[s].rg = 80;
        cir[s].rl = 50;
        cir[s].src = s == 3 || s == 4 || s >= 7 ? 'I' : 'V';
    }
}

// "Set Src Res" on a two-sided band pass between unequal terminations starts the search at
// once; a search that cannot reach the source warns, runs the command once more without it and
// leaves the boxes and the automatic updates as they were.
TEST_F(PassiveScreeningCommandTest, AnUnreachableSourceWarnsAndRunsOnceWithoutTheSearch) {
    design("Chebyshev II", "Band Pass", 5, "30", "50");
    m->Asymmetric->SetChecked(true);
    m->RefreshControls();
    ASSERT_TRUE(m->OrderHi->Visible());
    type_text(m->OrderHi, "3");
    // "Set Source Res" of the zig-zag ladders takes the source over when it is on.
    m->ZigRes->SetChecked(false);
    m->RefreshControls();
    ASSERT_TRUE(m->SetSource->Visible());
    ASSERT_TRUE(m->Equal->Visible());
    m->SetSource->SetChecked(true);
    m->Equal->SetChecked(true);
    const synthesis_calls fixed_source{&fixed_source_synthesis, &compute_continuous_transfer};
    double_runs.clear();
    auto_update = 1;
    gs.val = 0;
    sink_.notices.clear();
    click_and_look(&fixed_source);
    ASSERT_GE(sink_.notices.size(), 1u);
    EXPECT_EQ(sink_.notices[0].title, "WARNING");
    EXPECT_EQ(sink_.notices[0].line1, "Unable to Compute Desired Termination Resistance");
    // Two set-up runs and eight iterations of two trials and the closing trial with the box
    // checked, then one run of the nested command without it.
    ASSERT_EQ(double_runs.size(), 2u + 16u + 1u + 1u);
    EXPECT_EQ(std::count(double_runs.begin(), double_runs.end(), false), 1);
    EXPECT_FALSE(double_runs.back());
    EXPECT_TRUE(m->SetSource->Checked());
    EXPECT_TRUE(m->Equal->Checked());
    EXPECT_EQ(auto_update, 1);
    EXPECT_EQ(rgvalue, 30.0);
    // The nested run alone reached the window and notice stages: the double's ladders are no
    // design's, so its one notice says no circuit was found.
    ASSERT_EQ(sink_.notices.size(), 2u);
    EXPECT_EQ(sink_.notices[1].title, "No Circuits Found");
    auto_update = 0;
}

// A diplexer channel is built for an ideal source at the common port: every kind (the low/high
// "Diplexer 1", the "BP/BS" and "Triplexer 1" kinds of "Diplexer 2") makes one plain synthesis
// run (the other channels' runs follow inside it) and never searches a source resistance, "Set
// Src Res" checked or not. (The command used to skip the synthesis for diplexers and report "No
// Circuits Found".)
TEST_F(PassiveScreeningCommandTest, DiplexerMakesOnePlainSynthesisRun) {
    struct diplexer_case {
        const char* cls;
        int dip_type;
        std::size_t runs;
    };
    for (const diplexer_case& k : {diplexer_case{"Diplexer 1", 0, 1}, diplexer_case{"Diplexer 2", 0, 1},
                                   diplexer_case{"Diplexer 2", 1, 1}}) {
        for (const bool set_source : {false, true}) {
            SCOPED_TRACE(std::string(k.cls) + " type " + std::to_string(k.dip_type) + (set_source ? ", Set Src Res" : ""));
            design("Butterworth", k.cls, 5, "50", "50");
            ASSERT_EQ(diplex + diplex2, 1);
            m->DipType->SetItemIndex(k.dip_type);
            m->RefreshControls();
            m->SetSource->SetChecked(set_source);
            const synthesis_calls fixed_source{&fixed_source_synthesis, &compute_continuous_transfer};
            double_runs.clear();
            click_and_look(&fixed_source);
            EXPECT_EQ(double_runs.size(), k.runs);
        }
    }
    m->DipType->SetItemIndex(0);
    m->SetSource->SetChecked(false);
}

// With "Impedance Compensate" of the load checked (a 0.5 H load, a 50 ohm source), the variants
// handed to the result windows carry the compensation network of the typed order, their load end
// marked tuned ("Element Tune" marks the source end too), and their balanced forms show the same
// ladder.
TEST_F(PassiveScreeningCommandTest, CompensatedVariantsReachTheResultWindows) {
    struct row {
        const char* order;
        bool compensate;
        bool tune;
        int added;
    };
    const row rows[] = {{"2", true, false, 2}, {"3", true, false, 3}, {"abc", true, false, 0},
                        {"2", false, false, 0}, {"2", true, true, 2}};
    for (const row& r : rows) {
        SCOPED_TRACE(std::string("order ") + r.order + (r.compensate ? " compensated" : " not compensated") +
                     (r.tune ? " tuned" : ""));
        design("Butterworth", "Low Pass", 5, "50", "50");
        complex_load("0.5", true);
        check(m->ZCirRLcomp, r.compensate);
        m->ZorCirRL->SetText(r.order);
        check(m->ZtuneCir, r.tune);
        sink_.notices.clear();
        shows = 0;
        click_and_look();
        ASSERT_TRUE(sink_.notices.empty()) << sink_.notices.front().title << " " << sink_.notices.front().line1;
        ASSERT_EQ(shows, 1);
        ASSERT_FALSE(shown.empty());
        for (int slot : shown) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            const circuit& v = cir[slot];
            EXPECT_EQ(v.nele, 5 + r.added);
            EXPECT_EQ(v.nele, cir_def[slot].nele);
            EXPECT_EQ(v.ntabzl, 9);
            EXPECT_EQ(v.ltunzl, r.compensate || r.tune ? 1 : 0);
            EXPECT_EQ(v.ltunzs, r.tune ? 1 : 0);
            EXPECT_EQ(cirb[slot].nele, v.nele);
        }
    }
    plain_terminations();
}

// Typing a table's rows runs no handler: "Synthesize Filter" takes the resistances from the
// tables as they stand, so that the ladder is designed for the terminations it is analysed with
// (the source table the window starts with, 1 ohm, and |50 + j20| for the load). It used to
// design between the resistances of before (50 and 50 ohm), which the 1 ohm source table then
// bent 15 dB off the design.
TEST_F(PassiveScreeningCommandTest, TheLadderIsDesignedForTheTablesAsTheyStand) {
    design("Butterworth", "Low Pass", 5, "50", "50");
    complex_load("20", false, false);
    ASSERT_EQ(rgvalue, 50.0);  // nothing has read the tables yet
    sink_.notices.clear();
    shows = 0;
    lhavecir = 0;
    click_and_look();
    ASSERT_TRUE(sink_.notices.empty()) << sink_.notices.front().title << " " << sink_.notices.front().line2;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(rgvalue, 1.0);
    EXPECT_NEAR(rlvalue, std::abs(std::complex<double>(50, 20)), 1e-9 * rlvalue);
    for (int slot : shown) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const circuit& v = cir[slot];
        // The variant works between the tables' resistances or their exchange.
        const long double lo = std::min(v.rg, v.rl), hi = std::max(v.rg, v.rl);
        if (v.rg > 0) {
            EXPECT_NEAR(static_cast<double>(lo), 1.0, 1e-9);
        }
        EXPECT_NEAR(static_cast<double>(hi), rlvalue, 1e-9 * rlvalue);
    }
    plain_terminations();
}

// The nodes across the last tabulated termination of a netlist (the load's, written after the
// source's): where its sense source starts and where its reactance ends.
std::pair<std::string, std::string> load_table_nodes(const std::string& netlist) {
    std::istringstream lines(netlist);
    std::string line, name, from, to;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string element, a, b;
        words >> element >> a >> b;
        if (element.size() > 2 && element.rfind("VR", 0) == 0 && b == element.substr(1) + "a") {
            name = element.substr(1);
            from = a;
            to.clear();
        }
        if (!name.empty() && element == "L" + name) to = b;
    }
    return {from, to};
}

// The load the tables stand for: 50 ohm in series with L henry from the first row (0.1 rad/s) to
// the last (`top`), beyond them the end rows held.
std::complex<double> held_load(double w, double henry, double top) {
    return {50.0, std::clamp(w, 0.1, top) * henry};
}

// The transducer gain (power into the load's resistance over the power the source makes
// available) of a ladder from `rs` into zl, from its load voltage under a 1 V source.
double transducer_gain_db(std::complex<double> v_load, double rs, std::complex<double> zl) {
    return 10 * std::log10(4 * rs * zl.real() * std::norm(v_load) / std::norm(zl));
}

// The closed form of the design between the resistances it was built for: a Butterworth 5 from
// rs into rl, 4 rs rl / (rs + rl)^2 / (1 + w^10).
double butterworth_gain_db(double rs, double rl, double w) {
    return 10 * std::log10(4 * rs * rl / ((rs + rl) * (rs + rl)) / (1 + std::pow(w, 10)));
}

// The first result window's netlist as the window writes it, its tabulated load of 50 ohm in
// series with L henry (rows 0.1 .. wmax rad/s) included, run by ngspice over 0.05 .. wmax: its
// transducer gain into that load against the Butterworth 5 of the design (from rs into
// |50 + jL|), the pass band and the stop band apart.
struct spice_fit {
    double pass_db = 1e9;  // largest departure where the closed form is within 3.5 dB of its peak
    double stop_db = 1e9;  // largest rise above the closed form where it is further down (0: none)
};
spice_fit first_window_in_ngspice(double henry, double rs, double wmax);

double first_window_departure_in_ngspice(double henry, double rs) {
    return first_window_in_ngspice(henry, rs, 1.0).pass_db;
}

spice_fit first_window_in_ngspice(double henry, double rs, double wmax) {
    spice_fit out;
    TCirDraw* w = Main->CirDrawWindows[1].get();
    EXPECT_TRUE(w != nullptr && w->Visible());
    if (w == nullptr) return out;
    const double range[2] = {minf, maxf};
    minf = 0.05;
    maxf = wmax;
    w->NetList->Click();
    Application()->ProcessMessages();
    minf = range[0];
    maxf = range[1];
    std::string text;
    for (int i = 0; i < w->DataNet->Lines()->Count(); ++i) text += w->DataNet->Lines()->Strings(i) + "\n";
    const auto [load_node, load_return] = load_table_nodes(text);
    EXPECT_FALSE(load_node.empty()) << text;
    EXPECT_EQ(load_return, "0") << text;
    // The deck as written (its transient too), run once: status, log and AC results of that run.
    const calvera::testing::batch_run run = calvera::testing::run_netlist(text, false);
    EXPECT_EQ(run.status, 0) << run.log << text;
    const calvera::testing::raw_plot* ac = run.plot("AC");
    if (ac == nullptr) return out;
    const auto* f = ac->vector("frequency");
    const auto* v = ac->vector("v(" + load_node + ")");
    EXPECT_TRUE(f && v) << text;
    if (!f || !v) return out;
    const double rl = std::abs(std::complex<double>(50, henry));
    const double peak = butterworth_gain_db(rs, rl, 0);
    out.pass_db = out.stop_db = 0;
    int compared = 0;
    for (std::size_t j = 0; j < f->size(); ++j) {
        const double wj = 2 * M_PI * (*f)[j].real();
        if (wj < 0.05 || wj > wmax) continue;
        ++compared;
        const double got = transducer_gain_db((*v)[j], rs, held_load(wj, henry, wmax)), want = butterworth_gain_db(rs, rl, wj);
        if (want >= peak - 3.5)
            out.pass_db = std::max(out.pass_db, std::abs(got - want));
        else
            out.stop_db = std::max(out.stop_db, got - want);
    }
    EXPECT_GT(compared, 100);
    return out;
}

// Between complex terminations a variant is handed over only when its response between the real
// terminations keeps the design's pass band within 1 dB (against the same ladder between the
// resistances it was built for); otherwise "No Circuits Found" says by how much the closest one
// misses and where. Small, medium and large reactances, with and without the compensation
// network, from a 50 ohm source and from the source table the window starts with (1 ohm). The
// refused rows were all shown before the check (3.2 dB and more below the design at the band
// edge). One delivered row is run in ngspice, its load as the R-L branch it tabulates.
TEST_F(PassiveScreeningCommandTest, ComplexTerminationsKeepTheDesignOrAreRefused) {
    struct row {
        const char* henry;
        bool real_source;
        const char* order;  // "" no compensation
        bool delivered;
        bool spice;
        const char* miss;   // how a refusal begins after "the Closest Circuit "
        bool beyond;        // its figure lies beyond a table's span, the end rows held
    };
    const row rows[] = {
        {"0.5", true, "", true, false, "", false},           // 0.015 dB
        // The pass band 0.83 dB, but beyond the table (1 rad/s) its end row 50 + j20 ohm lets
        // the stop band up 1.6 dB at 1.33 rad/s (delivered while the stop band beyond the span
        // went unchecked).
        {"20", true, "", false, false, "Rises 1.6 dB Above the Design's Stop Band at 1.334 R/S", true},
        {"50", true, "", false, false, "Misses the Design by 2.21 dB at 1 R/S", false},
        {"200", true, "", false, false, "Misses the Design by 3.22 dB at 1 R/S", false},
        {"0.5", true, "3", true, false, "", false},
        {"50", true, "3", false, false, "Misses the Design by 1.38 dB at 1 R/S", false},  // three elements are not enough
        {"50", true, "6", true, true, "", false},             // 0.44 dB
        {"200", true, "3", false, false, "Misses the Design by 3.71 dB at 50 mR/S", true},  // below the first row
        {"20", false, "", true, false, "", false},           // from the 1 ohm source table: 0.30 dB
        {"200", false, "", false, false, "Misses the Design by 6.1 dB at 1 R/S", true},  // beyond the source table
    };
    const bool spice = !calvera::testing::find_ngspice().empty();
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.henry) + " H" + (r.real_source ? ", 50 ohm source" : ", source table") +
                     (*r.order ? std::string(", compensated with ") + r.order : std::string(", not compensated")));
        design("Butterworth", "Low Pass", 5, "50", "50");
        complex_load(r.henry, r.real_source);
        EXPECT_NEAR(rlvalue, std::abs(std::complex<double>(50, std::stod(r.henry))), 1e-9 * rlvalue);
        EXPECT_EQ(rgvalue, r.real_source ? 50.0 : 1.0);
        check(m->ZCirRLcomp, *r.order != 0);
        if (*r.order) m->ZorCirRL->SetText(r.order);
        check(m->ZtuneCir, false);
        synthesize_afresh();
        if (r.delivered) {
            ASSERT_TRUE(sink_.notices.empty()) << sink_.notices.front().title << " " << sink_.notices.front().line2;
            ASSERT_FALSE(shown.empty());
            for (int slot : shown) EXPECT_EQ(cir[slot].ltunzl, *r.order ? 1 : 0) << slot;
            if (r.spice && spice) {
                const double departure = first_window_departure_in_ngspice(std::stod(r.henry), rgvalue);
                std::printf("ngspice, %s H compensated with %s: %.4f dB from the design\n", r.henry, r.order, departure);
                EXPECT_LE(departure, 1.0);
            }
        } else {
            ASSERT_EQ(sink_.notices.size(), 1u);
            EXPECT_EQ(sink_.notices[0].title, "No Circuits Found");
            EXPECT_EQ(sink_.notices[0].line1, "that meet your design requirements");
            EXPECT_EQ(sink_.notices[0].line2,
                      std::string(r.beyond ? "Beyond the Tables (End Rows Held)" : "Between the Complex Terminations") +
                          " the Closest Circuit " + r.miss);
            EXPECT_TRUE(shown.empty());
        }
    }
    plain_terminations();
}

// A synthesis that leaves no variant: the program's notice stage tells the user, with the hint of
// the design's settings, and the closing steps follow ("Synthesize Filter" marks its windows as
// current). RS above RL with "1st Ele Shunt" unticked suggests a shunt first element.
TEST_F(PassiveScreeningCommandTest, NoVariantLeftShowsTheNoticeWithItsHint) {
    // Every ladder the synthesis builds is dropped.
    const synthesis_calls dropping{[](std::uint8_t copy) {
                                       synthesize_circuits(copy);
                                       for (int s = 1; s < passive_slots; ++s) cir[s].clear();
                                   },
                                   &compute_continuous_transfer};
    struct row {
        const char* source;
        bool shunt;
        bool hint;
    };
    for (const row& r : {row{"100", false, true}, row{"100", true, false}, row{"50", false, false}}) {
        SCOPED_TRACE(std::string("RS ") + r.source + (r.shunt ? ", shunt ticked" : ", shunt unticked"));
        design("Butterworth", "Low Pass", 5, r.source, "50");
        m->Fshunt->SetChecked(r.shunt);
        sink_.notices.clear();
        shows = 0;
        lhavecir = 0;
        click_and_look(&dropping);
        ASSERT_EQ(sink_.notices.size(), 1u);
        EXPECT_EQ(sink_.notices[0].title, "No Circuits Found");
        EXPECT_EQ(sink_.notices[0].line1, "that meet your design requirements");
        EXPECT_EQ(sink_.notices[0].has_line2, r.hint);
        if (r.hint) {
            EXPECT_EQ(sink_.notices[0].line2, "Try a shunt first element");
        }
        EXPECT_EQ(shows, 0);
        EXPECT_TRUE(shown.empty());
        for (int s = 1; s < passive_slots; ++s) EXPECT_FALSE(m->CirDrawWindows[static_cast<std::size_t>(s)]) << s;
        EXPECT_EQ(lhavecir, 1);
    }
    m->Fshunt->SetChecked(true);
}

// The survivor test of the notice: only a visible result window of the run's kind in slots 1..8
// counts.
TEST_F(PassiveScreeningCommandTest, ASurvivorIsAVisibleResultWindowOfTheRunsKind) {
    ASSERT_NE(passive_windows.any_window_visible, nullptr);
    design("Butterworth", "Low Pass", 5, "50", "50");
    click_and_look();
    ASSERT_TRUE(sink_.notices.empty());
    EXPECT_TRUE(passive_windows.any_window_visible(false));
    EXPECT_FALSE(passive_windows.any_window_visible(true));
    // Hidden windows count as none.
    for (int s = 1; s < passive_slots; ++s)
        if (TCirDraw* w = m->CirDrawWindows[static_cast<std::size_t>(s)].get()) w->Hide();
    EXPECT_FALSE(passive_windows.any_window_visible(false));
}

}  // namespace

namespace {

// The runs of the variant synthesis in one run of the command.
int synthesis_runs = 0;

void counting_synthesis(std::uint8_t copy) {
    synthesize_circuits(copy);
    ++synthesis_runs;
}

// The spread max/min over 50 frequencies of |H| / |G| of the ladder `a` driven from `R`: 0 when
// the ladder has the design's shape from that source.
long double shape_spread(circuit a, long double R) {
    a.nores = 1;
    a.rg = R;
    long double lo = 1e300L, hi = 0;
    for (int j = 0; j < 50; ++j) {
        const long double w = 0.5L * std::pow(4.0L, j / 49.0L);
        const long double r = abs(a.transfer_at(w)) / gs.magnitude(complexl(0, w));
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    return hi / lo - 1;
}

// The source the ladder was built for, found from the ladder alone: the source in [lo, hi] from
// which its response has the design's shape (golden-section search on the spread).
long double built_source(const circuit& a, long double lo, long double hi) {
    const long double g = (std::sqrt(5.0L) - 1) / 2;
    long double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    long double f1 = shape_spread(a, x1), f2 = shape_spread(a, x2);
    for (int k = 0; k < 120 && hi - lo > 1e-13L * hi; ++k) {
        if (f1 < f2) {
            hi = x2, x2 = x1, f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = shape_spread(a, x1);
        } else {
            lo = x1, x1 = x2, f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = shape_spread(a, x2);
        }
    }
    return (lo + hi) / 2;
}

struct two_sided_case {
    const char* type;
    int order, order_hi;
    const char* upper_stop;  // F3a; F3 stays 1.2. Equal orders with equal edges: one-sided.
    bool searched;           // the plain ladder does not show the entered source
};

// "Set Src Res" on asymmetric band passes of the types that offer it, between 30 and 50 ohm,
// through the real synthesis, search, completion and screening. Every variant handed to the
// windows works from the entered source: a lossless ladder (reflected and transmitted power add
// up to the available power) with the shape of the design's |G(jw)| at 50 frequencies. A
// two-sided ladder has no through path, so its level is not the divider's: it is that of the
// reflection built for the design source the search settled on, seen from the source the ladder
// shows (here -0.53 .. +0.11 dB), never above the available power. Equal orders with equal stop
// edges leave the design one-sided: its ladder has the entered source at once, no search runs,
// and |H| = RL / (RS + RL) |G|. (The Hourglass 5/5 at 1.2/1.5 falls below its pass band at an edge
// and the 3/5 at 1.2/1.2 3.52 dB below it: both are refused before any ladder, and the 5/3 and
// 7/3 stand for the two-sided Hourglass.)
TEST_F(PassiveScreeningCommandTest, SetSourceOnAnAsymmetricBandPassReachesTheEnteredSource) {
    const two_sided_case cases[] = {
        {"Elliptic", 5, 3, "1.2", true},       {"Elliptic", 7, 5, "1.2", true},
        {"Elliptic", 3, 5, "1.2", true},       {"Elliptic", 5, 5, "1.5", true},
        {"Hourglass", 5, 3, "1.2", true},      {"Hourglass", 5, 3, "1.5", true},
        {"Hourglass", 7, 3, "1.2", true},      {"Chebyshev II", 5, 3, "1.5", true},
        {"Chebyshev II", 7, 3, "1.5", true},   {"Elliptic", 5, 5, "1.2", false},
        {"Hourglass", 3, 3, "1.2", false},
    };
    const synthesis_calls counting{&counting_synthesis, &compute_continuous_transfer};
    for (const two_sided_case& t : cases) {
        // The first case through the button itself: the command calls the real synthesis (its
        // runs are not counted; the source found from the ladder shows the search ran). The
        // others count the runs of the same synthesis.
        const bool button = &t == &cases[0];
        SCOPED_TRACE(std::string(t.type) + " " + std::to_string(t.order) + "/" + std::to_string(t.order_hi) +
                     " upper stop " + t.upper_stop);
        design(t.type, "Band Pass", t.order, "30", "50");
        // The boxes as a user clicks them: their handlers run.
        m->Asymmetric->SetChecked(true);
        m->RefreshControls();
        type_text(m->OrderHi, std::to_string(t.order_hi));
        type_text(m->F3a, t.upper_stop);
        m->ZigRes->SetChecked(false);
        m->RefreshControls();
        ASSERT_TRUE(m->SetSource->Visible());
        m->SetSource->SetChecked(true);
        synthesis_runs = 0;
        sink_.notices.clear();
        shows = 0;
        shown.clear();
        gs.val = 0;
        click_and_look(button ? nullptr : &counting);
        ASSERT_TRUE(sink_.notices.empty()) << sink_.notices.front().title << " " << sink_.notices.front().line1;
        ASSERT_EQ(shows, 1);
        ASSERT_FALSE(shown.empty());
        // A search makes two set-up runs and at most 17 per pass; no search, one run.
        if (!button) {
            EXPECT_EQ(synthesis_runs > 1, t.searched);
            EXPECT_LE(synthesis_runs, t.searched ? 36 : 1);
        }
        // The screening's power balance of the set as the windows show it.
        {
            passive_run probe;
            screening_values v = passive_screening_setup(probe);
            passive_power_balance(v);
            EXPECT_TRUE(v.powerok);
        }
        const long double RS = 30, RL = 50, k = RL / (RS + RL);
        for (int slot : shown) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            const circuit& v = cir[slot];
            EXPECT_EQ(v.val, 1);
            EXPECT_EQ(v.disperr, 0);
            EXPECT_EQ(v.src, 'V');
            EXPECT_EQ(v.rg, RS);
            EXPECT_EQ(v.rl, RL);
            circuit a = cir_bas[slot];
            a.nores = 1;
            // Between the source the ladder was built with, before the completion rounds it to
            // the entered one: found from the ladder itself. The search reached the entered
            // source within 1 % (its own bound is 0.00009 RL).
            const long double R = t.searched ? built_source(cir_bas[slot], 20, 45) : RS;
            if (t.searched) { EXPECT_NEAR(static_cast<double>(R), 30.0, 0.3); }
            a.rg = R;
            long double lo = 1e300L, hi = 0;
            for (int j = 0; j < 50; ++j) {
                const long double w = 0.5L * std::pow(4.0L, j / 49.0L);
                const complexl H = a.transfer_at(w);
                const long double r = abs(H) / (k * gs.magnitude(complexl(0, w)));
                lo = std::min(lo, r);
                hi = std::max(hi, r);
                const complexl Z = a.input_impedance_at(w);
                const long double rho = abs((Z - complexl(R, 0)) / (Z + complexl(R, 0)));
                EXPECT_NEAR(static_cast<double>(rho * rho + 4 * R / RL * abs(H) * abs(H)), 1.0, 1e-12)
                    << static_cast<double>(w);
            }
            EXPECT_LE(static_cast<double>(hi / lo - 1), 1e-9);
            EXPECT_LE(static_cast<double>(hi * k), std::sqrt(static_cast<double>(RL / (4 * R))) * (1 + 1e-12));
            EXPECT_LE(std::fabs(20 * std::log10(static_cast<double>(lo))), t.searched ? 0.6 : 1e-12);
        }
        m->SetSource->SetChecked(false);
        m->Asymmetric->SetChecked(false);
    }
}

}  // namespace

namespace band_form_check_file {

struct two_sided_check_case {
    const char* type;
    int order, order_hi;
    const char* upper_stop;  // F3a
    const char* source;      // ohm; load 50 ohm
    bool zig_zag = false;    // "Zig Zag" (shown for equal even orders)
};

// A netlist text run as written by ngspice (once, its transient too: the status and the AC
// results of that run): the load voltage's shape (fitted at its largest sample) is |g| within
// 0.01 dB wherever |g| is above -40 dB of its peak. `level`, when given, receives the fit:
// |V(load)| / |g| (the netlist's source has unit amplitude).
void netlist_follows_the_design(const std::string& text, const poly2l& g, double* level_out = nullptr) {
    const calvera::testing::batch_run run =
        calvera::testing::run_netlist(text, false, calvera::testing::raw_values::binary);
    ASSERT_EQ(run.status, 0) << run.log << text;
    const calvera::testing::raw_plot* ac = run.plot("AC");
    ASSERT_NE(ac, nullptr);
    const std::size_t at = text.find(".SAVE V(");
    ASSERT_NE(at, std::string::npos) << text;
    const auto* f = ac->vector("frequency");
    const auto* v = ac->vector("v(" + std::to_string(std::stoi(text.substr(at + 8))) + ")");
    ASSERT_TRUE(f && v) << text;
    ASSERT_GT(f->size(), 100u);
    std::vector<long double> want(f->size());
    std::size_t top = 0;
    for (std::size_t j = 0; j < f->size(); ++j) {
        want[j] = g.magnitude(complexl(0, 2 * M_PI * (*f)[j].real()));
        if (want[j] > want[top]) top = j;
    }
    const double level = std::abs((*v)[top]) / static_cast<double>(want[top]);
    if (level_out != nullptr) *level_out = level;
    double worst_db = 0;
    int compared = 0;
    for (std::size_t j = 0; j < f->size(); ++j) {
        if (want[j] < 0.01L * want[top]) continue;
        ++compared;
        worst_db = std::max(worst_db, std::abs(20 * std::log10(std::abs((*v)[j]) / (level * static_cast<double>(want[j])))));
    }
    EXPECT_GT(compared, 50);
    EXPECT_LE(worst_db, 0.01);
}

// The first result window's netlist text as the window writes it, over a decade either side of
// the centre w0 (rad/s).
std::string window_netlist(int window, long double w0) {
    TCirDraw* w = Main->CirDrawWindows[static_cast<std::size_t>(window)].get();
    if (w == nullptr || !w->Visible()) return {};
    // The netlist sweeps the plotted range.
    const double range[2] = {minf, maxf};
    minf = static_cast<double>(w0 / 10);
    maxf = static_cast<double>(w0 * 10);
    w->NetList->Click();
    Application()->ProcessMessages();
    minf = range[0];
    maxf = range[1];
    std::string text;
    for (int i = 0; i < w->DataNet->Lines()->Count(); ++i) text += w->DataNet->Lines()->Strings(i) + "\n";
    return text;
}

std::string first_window_netlist(long double w0) { return window_netlist(1, w0); }

// The first result window's netlist, run as written by ngspice, follows |G| of the design.
// With `rg` and `rl` (ohm) its level too: at the peak of |G| the load takes the share
// Rl / (Rg + Rl) of the source voltage, as a straight connection of the two ends would, the
// mismatch the design keeps there (|rho| = |Rg - Rl| / (Rg + Rl)); within 0.01 dB.
void first_window_meets_the_design_in_ngspice(double rg = 0, double rl = 0) {
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    const std::string text = first_window_netlist(cutfr);
    ASSERT_FALSE(text.empty());
    double level = 0;
    netlist_follows_the_design(text, gs, &level);
    if (!(rg > 0 && rl > 0)) return;
    // The peak of |G| over a fine grid across a decade either side of the centre.
    long double peak = 0;
    for (int k = 0; k <= 40000; ++k)
        peak = std::max(peak, gs.magnitude(complexl(0, cutfr * std::pow(10.0L, -1 + k / 20000.0L))));
    EXPECT_NEAR(20 * std::log10(level * static_cast<double>(peak) / (rl / (rg + rl))), 0.0, 0.01);
}

// Every ladder the last click showed meets the reference the run held the variants to (the
// design's G(s) about its band), with positive elements; the same ladder with one element
// detuned by 2 % does not.
void shown_ladders_meet_the_design() {
    const ladder_reference direct = two_sided_band_reference();
    EXPECT_EQ(direct.band, ladder_band::direct);
    EXPECT_EQ(direct.design, &gs);
    const long double bound = ladder_check_bound(direct.order);
    for (int slot : shown) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        circuit a = cir_bas[slot];
        EXPECT_EQ(calvera::testing::first_non_positive_element(a), 0);
        if (!(a.rg > 0.0L)) drive_from_ideal_source(a);
        EXPECT_LE(ladder_response_misfit(a, direct), bound);
        // A detuned element: the first plain inductor or capacitor, or a tank's inductance.
        circuit detuned = a;
        for (int i = 1; i <= detuned.nele; ++i) {
            if (detuned.typ[i] == circuit::inductor || detuned.typ[i] == circuit::capacitor) {
                detuned.siz[i] *= 1.02L;
                break;
            }
            if (detuned.typ[i] == circuit::compound) {
                detuned.tl[i] *= 1.02L;
                break;
            }
        }
        EXPECT_GT(ladder_response_misfit(detuned, direct), bound);
    }
}

// A two-sided band pass is extracted in band form, so every variant of it is checked before it is
// handed over against the design's own G(s) at its own frequencies (a log grid about the band,
// the band itself and beside each notch): every ladder the command shows meets it, and the same
// ladder with one element detuned by 2 % does not. (Such variants were handed over unchecked.)
TEST_F(PassiveScreeningCommandTest, TwoSidedBandPassLaddersMeetTheDesignsResponse) {
    const two_sided_check_case cases[] = {
        {"Elliptic", 5, 3, "1.2", "50"},  {"Chebyshev II", 5, 3, "1.5", "50"}, {"Hourglass", 5, 3, "1.2", "50"},
        {"Elliptic", 7, 5, "1.2", "50"},  {"Elliptic", 5, 3, "1.2", "30"}, {"Chebyshev II", 4, 4, "1.5", "50", true},
    };
    for (const two_sided_check_case& t : cases) {
        SCOPED_TRACE(std::string(t.type) + " " + std::to_string(t.order) + "/" + std::to_string(t.order_hi) + " from " +
                     t.source + " ohm" + (t.zig_zag ? ", Zig Zag" : ""));
        design(t.type, "Band Pass", t.order, t.source, "50");
        m->Asymmetric->SetChecked(true);
        m->RefreshControls();
        type_text(m->OrderHi, std::to_string(t.order_hi));
        type_text(m->F3a, t.upper_stop);
        m->RefreshControls();
        if (t.zig_zag) {
            ASSERT_TRUE(m->ZigZag->Visible());
            m->ZigZag->SetChecked(true);
        }
        sink_.notices.clear();
        gs.val = 0;
        click_and_look();
        m->ZigZag->SetChecked(false);
        m->Asymmetric->SetChecked(false);
        for (const auto& n : sink_.notices) ADD_FAILURE() << n.title << " " << n.line1 << " " << n.line2;
        ASSERT_EQ(shows, 1);
        ASSERT_FALSE(shown.empty());
        ASSERT_NO_FATAL_FAILURE(shown_ladders_meet_the_design());
        if (t.zig_zag) { ASSERT_NO_FATAL_FAILURE(first_window_meets_the_design_in_ngspice()); }
    }
}


// "Hi/Lo 2" between unequal terminations is the ladder of (1 + rho) / (1 - rho) for the
// reflection coefficient rho, of rho's (band-pass) order. With transmission zeros these designs
// were refused; now the ladder is shown, meets the design's G(s) (the run's check and ngspice on
// the window's netlist as written, its level too: the share of the source voltage the design
// keeps at the peak of |G|), and a detuned element misses it. Chebyshev II 4 between 30 and 50
// ohm ended in "Circuit is not implementable" (a negative shunt capacitor at the 50 ohm end): its
// ladder is built from rho with some of its zeros mirrored, which keeps |rho| and G(s). Of an
// odd order Chebyshev II is built too (it was refused before its extraction ran, for a stop band
// its title now states truly); the odd Elliptic designs are refused with the reason their
// extraction meets (it said "Unable to Compute Desired Filter" / "Save Filter and Email it to
// Pellarin Support"). The notice names clearing the option, which the command tried: the plain
// band pass is built, and its netlist meets the design in ngspice.
TEST_F(PassiveScreeningCommandTest, HiLo2ReflectionFormWithZerosMeetsTheDesign) {
    struct hilo2_case {
        const char* type;
        int order;
        const char* source;
        const char* load;
        bool built;
    };
    const hilo2_case cases[] = {
        {"Elliptic", 4, "50", "30", true},          {"Elliptic", 6, "30", "50", true},
        {"Chebyshev II", 4, "30", "50", true},      {"Chebyshev II", 4, "50", "30", true},
        {"Chebyshev II", 5, "50", "50", true},      {"Elliptic", 5, "50", "50", false},
        {"Elliptic", 7, "50", "50", false},
    };
    const kept_graph_range kept;
    for (const hilo2_case& t : cases) {
        SCOPED_TRACE(std::string(t.type) + " " + std::to_string(t.order) + " " + t.source + "/" + t.load + " ohm");
        ASSERT_NO_FATAL_FAILURE(click_hilo2_band_pass(t.type, t.order, t.source, t.load));
        ASSERT_GT(gprzero.or, 0);
        if (!t.built) {
            EXPECT_EQ(shows, 0);
            ASSERT_EQ(sink_.notices.size(), 1u);
            EXPECT_EQ(sink_.notices[0].line1, "Odd Order Hi/Lo 2 Gives No Ladder of This Design");
            // The change the notice names was tried and builds: the plain band pass of the same
            // design, between the entered terminations, at the level they keep.
            EXPECT_EQ(sink_.notices[0].line2, "An Inductor Comes Out Negative: Clear Hi/Lo 2 (Its Ladder Meets the Design)");
            ASSERT_NO_FATAL_FAILURE(click_with_hilo2(false));
            for (const auto& n : sink_.notices) ADD_FAILURE() << "with Hi/Lo 2 cleared: " << n.line1 << " " << n.line2;
            ASSERT_EQ(shows, 1);
            ASSERT_FALSE(shown.empty());
            for (int slot : shown) {
                EXPECT_NEAR(static_cast<double>(cir[slot].rg), std::stod(t.source), 1e-9 * std::stod(t.source));
                EXPECT_NEAR(static_cast<double>(cir[slot].rl), std::stod(t.load), 1e-9 * std::stod(t.load));
            }
            ASSERT_NO_FATAL_FAILURE(shown_ladders_meet_the_design());
            ASSERT_NO_FATAL_FAILURE(first_window_meets_the_design_in_ngspice(std::stod(t.source), std::stod(t.load)));
            continue;
        }
        for (const auto& n : sink_.notices) ADD_FAILURE() << n.title << " " << n.line1 << " " << n.line2;
        ASSERT_EQ(shows, 1);
        ASSERT_FALSE(shown.empty());
        ASSERT_NO_FATAL_FAILURE(shown_ladders_meet_the_design());
        ASSERT_NO_FATAL_FAILURE(first_window_meets_the_design_in_ngspice(std::stod(t.source), std::stod(t.load)));
    }
}

}  // namespace band_form_check_file

namespace zig_zag_file {

struct zig_zag_case {
    const char* type;
    int order, order_hi;  // order_hi 0: "Asymmetric" off
};

// "Zig Zag" band passes through "Synthesize Filter" between 50 and 50 ohm: the screening's power
// balance holds the low-pass G to the reflection of the prototype input impedance the ladders
// are extracted from, so their ladders reach the windows (they ended in "No Circuits Found":
// the balance read the band-pass reflection these designs keep at the prototype frequency).
// Every ladder shown has the shape of the design's |G(jw)| in its own analysis, and the first
// window's netlist, run as written by ngspice (its sweep card set), follows |G| within 0.01 dB
// wherever |G| is above -40 dB of its peak. A G that does not belong to that reflection fails
// the balance.
TEST_F(PassiveScreeningCommandTest, ZigZagBandPassesReachTheWindows) {
    const zig_zag_case cases[] = {
        {"Elliptic", 5, 0}, {"Elliptic", 7, 0}, {"Hourglass", 5, 0}, {"Elliptic", 4, 4}, {"Hourglass", 4, 4},
    };
    std::vector<std::string> netlists;  // each row's first window
    std::vector<poly2l> designs;  // each row's G(s)
    for (const zig_zag_case& t : cases) {
        SCOPED_TRACE(std::string(t.type) + " " + std::to_string(t.order) + "/" + std::to_string(t.order_hi));
        design(t.type, "Band Pass", t.order, "50", "50");
        if (t.order_hi != 0) {
            m->Asymmetric->SetChecked(true);
            m->RefreshControls();
            type_text(m->OrderHi, std::to_string(t.order_hi));
            m->RefreshControls();
        }
        ASSERT_TRUE(m->ZigZag->Visible());
        m->ZigZag->SetChecked(true);
        m->RefreshControls();
        sink_.notices.clear();
        gs.val = 0;
        click_and_look();
        for (const auto& n : sink_.notices) ADD_FAILURE() << n.title << " " << n.line1 << " " << n.line2;
        ASSERT_EQ(shows, 1);
        ASSERT_FALSE(shown.empty());
        const long double k = 0.5L;
        for (int slot : shown) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            EXPECT_EQ(cir[slot].disperr, 0);
            circuit a = cir_bas[slot];
            a.nores = 1;
            long double lo = 1e300L, hi = 0;
            for (int j = 0; j < 50; ++j) {
                const long double w = 0.25L * std::pow(16.0L, j / 49.0L);
                const long double g = gs.magnitude(complexl(0, w));
                if (g < 1e-3L) continue;
                const long double r = abs(a.transfer_at(w)) / (k * g);
                lo = std::min(lo, r);
                hi = std::max(hi, r);
            }
            EXPECT_LE(static_cast<double>(hi / lo - 1), 1e-9);
        }
        // The balance as the command ran it, and with G 20 % above the ladders' reflection.
        {
            passive_run probe;
            screening_values v = passive_screening_setup(probe);
            passive_power_balance(v);
            EXPECT_TRUE(v.powerok);
            const poly2l kept = gsproto_cir;
            gsproto_cir.num.scale_poly(1.2L);
            screening_values off = passive_screening_setup(probe);
            passive_power_balance(off);
            gsproto_cir = kept;
            EXPECT_FALSE(off.powerok);
        }
        // The band 0.4 .. 1 rad/s the edits entered. A window the run reused keeps the sweep it
        // had, so the sweep card alone is set to a decade either side of 1 rad/s.
        std::string text = band_form_check_file::first_window_netlist(1.0L);
        ASSERT_FALSE(text.empty());
        const std::size_t card = text.find(".AC ");
        ASSERT_NE(card, std::string::npos) << text;
        text.replace(card, text.find('\n', card) - card, ".AC DEC 200 0.0159154943092 1.59154943092");
        netlists.push_back(text);
        designs.push_back(gs);
        m->ZigZag->SetChecked(false);
        m->Asymmetric->SetChecked(false);
    }
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    for (std::size_t i = 0; i < netlists.size(); ++i) {
        SCOPED_TRACE(std::string("netlist of row ") + std::to_string(i));
        band_form_check_file::netlist_follows_the_design(netlists[i], designs[i]);
    }
}

}  // namespace zig_zag_file


namespace high_low_quadruplet_file {

// |T(s)| of a ladder against |T(j w0)|, walked by hand at the complex frequency (infinite when
// the ladder passes nothing at w0).
long double level_against_centre(const circuit& a, const complexl& s, long double w0) {
    const long double level = abs(transfer_at_complex(a, complexl(0, w0)));
    EXPECT_GT(level, 0.0L);
    return level > 0 ? abs(transfer_at_complex(a, s)) / level : std::numeric_limits<long double>::infinity();
}

// A two-sided Butterworth band pass 5/3 with "High / Low Pass" and the quadruplet 0.3, 1.6
// typed into the add-zeros dialog, through "Synthesize Filter". The quadruplet lies above the
// band, so it takes its four zeros from the low-pass side and G keeps the three zeros at the
// origin of the high-pass order (it took two from each side, which no High / Low ladder
// realises: "Unable to Compute Desired Filter"). From an ideal source the ladders are built:
// G holds the entered zeros +-0.3 +-j1.6 (times the centre), every ladder shown vanishes there
// (walked by hand at the complex frequency) and has the shape of |G(jw)| in its own analysis.
// Between two terminations the split with off-axis zeros has no ladder and is refused with a
// notice.
TEST_F(PassiveScreeningCommandTest, HighLowQuadrupletFromTheDialogIsBuiltFromAnIdealSource) {
    for (const char* source : {"0", "50"}) {
        SCOPED_TRACE(std::string("source ") + source);
        high_low_quadruplet_band_pass(source);
        ASSERT_EQ(zerosor(), 1);
        EXPECT_EQ(Main->Zeros->Caption(), "Have Quadruplet Zeros");
        sink_.notices.clear();
        gs.val = 0;
        click_and_look();
        m->PasHiLo->SetChecked(false);
        m->Asymmetric->SetChecked(false);
        // The caption names the kind of zeros entered, whatever the run's outcome.
        EXPECT_EQ(Main->Zeros->Caption(), "Have Quadruplet Zeros");
        if (std::string(source) != "0") {
            ASSERT_EQ(sink_.notices.size(), 1u);
            EXPECT_EQ(sink_.notices.front().line1, "Unable to Compute Desired Filter");
            EXPECT_TRUE(shown.empty());
            continue;
        }
        for (const auto& n : sink_.notices) ADD_FAILURE() << n.title << " " << n.line1 << " " << n.line2;
        ASSERT_EQ(shows, 1);
        ASSERT_FALSE(shown.empty());
        const long double w0 = cutfr;
        // G(s): the entered quadruplet and the high-pass order's three zeros at the origin.
        const rootl r = gs.num.roots();
        int at_origin = 0, at_quad = 0;
        for (int i = 1; i <= r.or; ++i) {
            const complexl z = r.root[i];
            if (abs(z) < 1e-6L * w0) ++at_origin;
            if (std::fabs(std::fabs(z.re) - 0.3L * w0) < 1e-9L * w0 && std::fabs(std::fabs(z.im) - 1.6L * w0) < 1e-9L * w0)
                ++at_quad;
        }
        EXPECT_EQ(r.or, 7);
        EXPECT_EQ(at_origin, 3);
        EXPECT_EQ(at_quad, 4);
        for (int slot : shown) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            circuit a = cir_bas[slot];
            a.nores = 1;
            for (const complexl& q : {complexl(0.3L, 1.6L), complexl(-0.3L, 1.6L)})
                EXPECT_LE(level_against_centre(a, q * w0, w0), 1e-9L) << static_cast<double>(q.re);
            long double lo = 1e300L, hi = 0;
            for (int j = 0; j < 50; ++j) {
                const long double w = 0.25L * std::pow(16.0L, j / 49.0L);
                const long double g = gs.magnitude(complexl(0, w));
                if (g < 1e-3L) continue;
                const long double ratio = abs(a.transfer_at(w)) / g;
                lo = std::min(lo, ratio);
                hi = std::max(hi, ratio);
            }
            EXPECT_LE(static_cast<double>(hi / lo - 1), 1e-9);
        }
    }
}

}  // namespace high_low_quadruplet_file

namespace lumped_reference_file {

struct reference_row {
    const char* name;
    const char* type;
    const char* cls;
    int order;
    double ripple, ratio;
    const char* source;
    const char* load;
    double q;         // the part Q of every inductor and capacitor; 0: lossless
    double lower, upper;  // the band edges (rad/s) of the band classes
    bool resonators;  // its coupled-resonator forms are held to it too
    double level;     // |V_load / V_source| where |G| = 1
    double stop_db;   // the attenuation the design states beyond its stop edges
    double gain;
    std::vector<std::complex<double>> zeros, poles;
};

const reference_row reference_rows[] = {
#include "lumped_response_reference_table.inc"
};

std::complex<double> reference_at(const reference_row& r, std::complex<double> s) {
    std::complex<double> h = r.gain;
    for (const auto& z : r.zeros) h *= s - z;
    for (const auto& p : r.poles) h /= s - p;
    return h;
}

// The prototype frequency of w (rad/s) in the row's class: about the cut-off 1 rad/s or the
// row's band.
double prototype_x(const reference_row& r, double w) {
    const std::string cls = r.cls;
    const double w0 = std::sqrt(r.lower * r.upper), B = r.upper - r.lower;
    if (cls == "Low Pass") return w;
    if (cls == "High Pass") return 1 / w;
    if (cls == "Band Pass") return std::fabs((w * w - w0 * w0) / (w * B));
    return std::fabs(w * B / (w0 * w0 - w * w));
}

// The frequency (rad/s) at which the parts' Q become their loss resistances: the cut-off of a
// low or high pass (1 rad/s), the centre of a band class (its pairs and tanks resonate there).
double loss_frequency(const reference_row& r) {
    const std::string cls = r.cls;
    return cls == "Low Pass" || cls == "High Pass" ? 1.0 : std::sqrt(r.lower * r.upper);
}

struct netlist_miss {
    double pass_db = 0;     // worst |error| where the reference is above -40 dB of its level
    double stop_short = -HUGE_VAL;  // worst shortfall of the attenuation beyond the stop edges
    int compared = 0, stop_points = 0;
};

const char* const wide_sweep = ".AC DEC 200 0.00795774715459 3.18309886184";  // 0.05 .. 20 rad/s

// A window's netlist run as written by ngspice with the sweep card given (its transient, which
// nothing here reads, left out): per frequency (rad/s) the load voltage's magnitude for the 1 V
// source. Empty when it did not run.
std::vector<std::pair<double, double>> ngspice_load_voltage(std::string text, const std::string& sweep = wide_sweep) {
    std::vector<std::pair<double, double>> out;
    const std::size_t card = text.find(".AC ");
    if (card == std::string::npos || text.find(".SAVE V(") == std::string::npos) {
        ADD_FAILURE() << text;
        return out;
    }
    text.replace(card, text.find('\n', card) - card, sweep);
    const std::size_t at = text.find(".SAVE V(");
    const calvera::testing::batch_run run = calvera::testing::run_ac_sweep(text, calvera::testing::raw_values::binary);
    EXPECT_EQ(run.status, 0) << run.log << text;
    const calvera::testing::raw_plot* ac = run.plot("AC");
    const auto* f = ac != nullptr ? ac->vector("frequency") : nullptr;
    const auto* v = ac != nullptr ? ac->vector("v(" + std::to_string(std::stoi(text.substr(at + 8))) + ")") : nullptr;
    if (f == nullptr || v == nullptr) {
        ADD_FAILURE() << run.log << text;
        return out;
    }
    for (std::size_t j = 0; j < f->size(); ++j) out.emplace_back(2 * M_PI * (*f)[j].real(), std::abs((*v)[j]));
    return out;
}

// The sweep of a row: a narrow band linearly from 0.9 to 1.1 times its centre, else the wide one.
std::string row_sweep(const reference_row& r) {
    const double w0 = std::sqrt(r.lower * r.upper);
    if (std::string(r.cls) == "Low Pass" || std::string(r.cls) == "High Pass" || r.upper - r.lower > 0.1 * w0)
        return wide_sweep;
    char card[96];
    std::snprintf(card, sizeof card, ".AC LIN 2001 %.12g %.12g", 0.9 * w0 / (2 * M_PI), 1.1 * w0 / (2 * M_PI));
    return card;
}

// The netlist's response against the reference in absolute level. A lossy ladder whose parts
// take their Q at different loss frequencies (an elliptic low pass: its traps at their own
// resonances, the rest at the cut-off) dissipates unevenly, which no shift of s describes: its
// netlist is held to the circuit's own analysis (`own`) instead.
netlist_miss netlist_against(const std::string& text, const reference_row& r, const circuit* own = nullptr) {
    netlist_miss miss;
    for (const auto& [w, got] : ngspice_load_voltage(text, row_sweep(r))) {
        // Parts of quality Q, each a fixed resistance of its loss frequency w0 (the cut-off, or
        // the centre where every pair and tank resonates): uniform dissipation, the lossless
        // response at s' = jw + w0 / Q.
        const std::complex<double> s = r.q > 0 ? std::complex<double>(loss_frequency(r) / r.q, w) : std::complex<double>(0, w);
        const double want = own != nullptr ? static_cast<double>(abs(own->transfer_at(w)))
                                           : r.level * std::abs(reference_at(r, s));
        if (want > 0.01 * r.level) {
            ++miss.compared;
            miss.pass_db = std::max(miss.pass_db, std::fabs(20 * std::log10(got / want)));
        }
        if (prototype_x(r, w) >= r.ratio * (1 + 1e-9)) {
            ++miss.stop_points;
            miss.stop_short = std::max(miss.stop_short, 20 * std::log10(got / r.level) + r.stop_db);
        }
    }
    return miss;
}

class LumpedReferenceTest : public PassiveScreeningCommandTest {
protected:
    // The row's design in the main window, a band class's edges typed into F1 (the upper) and F2
    // (the lower), as design() types 1 and 0.4.
    void enter(const reference_row& r) {
        design(r.type, r.cls, r.order, r.source, r.load);
        if (!m->F2->Visible()) return;
        type_text(m->F1, std::to_string(r.upper));
        type_text(m->F2, std::to_string(r.lower));
        EXPECT_NEAR(static_cast<double>(cutfr), std::sqrt(r.lower * r.upper), 1e-12);
        EXPECT_NEAR(static_cast<double>(bw), r.upper - r.lower, 1e-12);
    }
    // "Synthesize Filter" with the parasitics page's part Qs typed ("Inf" for none), given back
    // to "Inf" after.
    void click_with_part_qs(const std::string& inductor_q, const std::string& capacitor_q) {
        Main->Lqdef->SetText(inductor_q);
        Main->Cqdef->SetText(capacitor_q);
        sink_.notices.clear();
        click_and_look();
        Main->Lqdef->SetText("Inf");
        Main->Cqdef->SetText("Inf");
    }
};

// Lumped designs through "Synthesize Filter": band passes and band stops from an ideal source and
// between unequal terminations, and ladders whose parts have a finite Q (the window's netlist
// writes each part's loss resistance, fixed at its loss frequency). Every result window's
// netlist, run as written by ngspice, has the response scipy gives for the design entered, in
// absolute level (the divider's, and for lossy parts the uniform dissipation of their common
// loss frequency as well): within 0.01 dB wherever it is above -40 dB, and beyond the stop edges
// at least the attenuation the design states.
TEST_F(LumpedReferenceTest, ShownLaddersHaveTheEnteredDesignsResponseInNgspice) {
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    const kept_graph_range kept;
    for (const reference_row& r : reference_rows) {
        SCOPED_TRACE(r.name);
        ASSERT_NO_FATAL_FAILURE(enter(r));
        ASSERT_EQ(m->F3->Text(), "1.2");
        ASSERT_EQ(m->F3txt->Caption(), "Stop Band Ratio");
        const std::string q = r.q > 0 ? std::to_string(static_cast<int>(r.q)) : "Inf";
        click_with_part_qs(q, q);
        ASSERT_TRUE(windows_without_notice());
        for (int slot : shown) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            const std::string text = band_form_check_file::window_netlist(cir[slot].icount, 1.0L);
            ASSERT_FALSE(text.empty());
            // The losses are in the netlist when the parts have them, and only then, as fixed
            // resistors in both analyses.
            EXPECT_EQ(text.find("\n* Losses: Fixed ") != std::string::npos, r.q > 0);
            EXPECT_EQ(text.find("hertz"), std::string::npos);
            const bool uneven = text.find("\n* Losses: Fixed at Each Part's Loss Frequency") != std::string::npos;
            EXPECT_EQ(uneven, r.q > 0 && std::string(r.type) == "Elliptic");
            const netlist_miss miss = netlist_against(text, r, uneven ? &cir[slot] : nullptr);
            std::printf("[ reference ] %s, slot %d: %.3g dB over %d points, stop margin %.3g dB\n", r.name, slot,
                        miss.pass_db, miss.compared, -miss.stop_short);
            EXPECT_GT(miss.compared, 100);
            EXPECT_LE(miss.pass_db, 0.01);
            EXPECT_GT(miss.stop_points, 50);
            EXPECT_LE(miss.stop_short, 0.01);
        }
    }
}


struct ripple_row {
    const char* type;
    int order, order_hi;  // order_hi 0: "Asymmetric" off
    bool zig_zag;
    const char* source;   // into 50 ohm; "0" an ideal source
};

// The ladders whose response is not a band transformation of a classical prototype: "Zig Zag"
// (its transmission zeros spread above the lowest) and the two-sided band passes of unequal
// orders. What the design entries state of them is their pass band: over the edges 0.4 .. 1
// rad/s, equal ripple of 0.5 dB below the divider of the terminations. Every result window's
// netlist, run as written by ngspice, keeps it within 0.01 dB: its highest point at the divider
// (from an ideal source, wherever it is) and its lowest 0.5 dB below.
TEST_F(PassiveScreeningCommandTest, ZigZagAndTwoSidedLaddersKeepTheEnteredRippleInNgspice) {
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    const ripple_row rows[] = {
        {"Elliptic", 5, 0, true, "50"}, {"Elliptic", 7, 0, true, "50"}, {"Elliptic", 4, 4, true, "50"},
        {"Elliptic", 5, 3, false, "30"}, {"Elliptic", 5, 3, false, "0"}, {"Elliptic", 3, 5, false, "30"},
        {"Chebyshev I", 5, 3, false, "30"},
    };
    for (const ripple_row& t : rows) {
        SCOPED_TRACE(std::string(t.type) + " " + std::to_string(t.order) + "/" + std::to_string(t.order_hi) +
                     (t.zig_zag ? " Zig Zag" : "") + " from " + t.source + " ohm");
        design(t.type, "Band Pass", t.order, t.source, "50");
        if (t.order_hi != 0) {
            m->Asymmetric->SetChecked(true);
            m->RefreshControls();
            type_text(m->OrderHi, std::to_string(t.order_hi));
            m->RefreshControls();
        }
        ASSERT_NO_FATAL_FAILURE(click_zig_zag_if(t.zig_zag));
        m->Asymmetric->SetChecked(false);
        ASSERT_TRUE(windows_without_notice());
        const double rs = std::stod(t.source), level = rs == 0 ? 1.0 : 50 / (rs + 50);
        for (int slot : shown) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            double top = -HUGE_VAL, bottom = HUGE_VAL;
            int in_band = 0;
            for (const auto& [w, v] :
                 ngspice_load_voltage(band_form_check_file::window_netlist(cir[slot].icount, 1.0L))) {
                if (w < 0.4 || w > 1.0) continue;
                ++in_band;
                const double db = 20 * std::log10(v / level);
                top = std::max(top, db);
                bottom = std::min(bottom, db);
            }
            std::printf("[ ripple ] slot %d: %.4f .. %.4f dB over %d points\n", slot, bottom, top, in_band);
            EXPECT_GT(in_band, 70);
            // From an ideal source the ladder's level is its own (the source delivers any power):
            // the ripple is held, not the level.
            if (rs != 0) { EXPECT_NEAR(top, 0.0, 0.01); }
            EXPECT_NEAR(bottom - top, -0.5, 0.01);
        }
    }
}


// Odd-order "Zig Zag" band passes through "Synthesize Filter" between 50 and 50 ohm. Their
// minimum-inductor G(s) has its highest zero pair moved to infinity, and beyond the stop edge a
// lobe rises above |G| at the edge. Given by the stop-band ratio (1.2, edges 0.3677 and 1.0877
// rad/s), the attenuation the window's summary states is the least over the whole stop band:
// every window's netlist, run as written by ngspice on a dense sweep, reaches it within 0.01 dB
// on either side (the summary stated |G| at the edge: 33.87, 56.07 and 27.91 dB against 32.95,
// 55.21 and 27.10 dB in ngspice).
TEST_F(PassiveScreeningCommandTest, OddZigZagStatesTheStopBandItsLaddersReach) {
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    struct odd_zig_zag_row {
        const char* type;
        int order;
    };
    const odd_zig_zag_row rows[] = {
        {"Elliptic", 5},
        {"Elliptic", 7},
        {"Hourglass", 5},
    };
    // The band 0.4 .. 1 rad/s: centre sqrt(0.4), width 0.6; the stop edges of ratio 1.2.
    const double stop_width = 1.2 * 0.6;
    const double lower_edge = (std::sqrt(stop_width * stop_width + 1.6) - stop_width) / 2;
    const double upper_edge = lower_edge + stop_width;
    for (const odd_zig_zag_row& t : rows) {
        SCOPED_TRACE(std::string(t.type) + " " + std::to_string(t.order));
        design(t.type, "Band Pass", t.order, "50", "50");
        m->RefreshControls();
        sink_.notices.clear();
        ASSERT_TRUE(m->ZigZag->Visible());
        m->ZigZag->SetChecked(true);
        m->RefreshControls();
        click_and_look();
        m->ZigZag->SetChecked(false);
        ASSERT_TRUE(windows_without_notice());
        for (int slot : shown) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            double stated = -1;
            for (const summary_row& r : build_spec_summary(cir[slot].param, false).rows)
                if (r.text.rfind("Stop Band Attenuation = ", 0) == 0) stated = std::stod(r.text.substr(24));
            ASSERT_GT(stated, 0);
            double lowest[2] = {HUGE_VAL, HUGE_VAL};  // below and above the band
            int points[2] = {0, 0};
            for (const auto& [w, v] : ngspice_load_voltage(band_form_check_file::window_netlist(cir[slot].icount, 1.0L),
                                                           ".AC DEC 20000 0.0159154943092 0.795774715459")) {
                const int side = w <= lower_edge ? 0 : w >= upper_edge ? 1 : -1;
                if (side < 0) continue;
                ++points[side];
                lowest[side] = std::min(lowest[side], -20 * std::log10(v / 0.5));
            }
            std::printf("[ stop band ] slot %d: stated %.2f dB, ngspice %.4f / %.4f dB\n", slot, stated, lowest[0],
                        lowest[1]);
            EXPECT_GT(points[0], 1000);
            EXPECT_GT(points[1], 1000);
            EXPECT_NEAR(std::min(lowest[0], lowest[1]), stated, 0.01);
        }
    }
}

// The reflection coefficient of an odd-order "Hi/Lo 2" or "Zig Zag" band pass between equal
// terminations is the lossless complement of its G(s): |rho(jw)|^2 + |G(jw)|^2 = 1 on the whole
// axis, and |G| nowhere above the 1 it is levelled to. The odd Elliptic and Hourglass designs'
// reflection zeros all lie on the axis; the minimum-inductor step, finding none left of it,
// divided the numerator by s^2 and dropped the remainder, so rho vanished at the origin where G
// has its transmission zero (|rho|^2 + |G|^2 reached 84 at 0.6 rad/s for Elliptic 3). The level
// of G was its largest sample over the pass band, and the ripple tops between samples rose
// above it (Elliptic 5: 1.00000067), where no lossless two-port follows.
TEST_F(PassiveScreeningCommandTest, OddSpreadZeroReflectionIsTheLosslessComplementOfG) {
    struct complement_row {
        const char* type;
        int order;
        bool zig_zag;  // "Zig Zag", else "Hi/Lo 2"
    };
    const complement_row rows[] = {
        {"Elliptic", 3, false}, {"Elliptic", 5, false},  {"Elliptic", 7, false},   {"Hourglass", 5, false},
        {"Chebyshev II", 5, false}, {"Elliptic", 5, true}, {"Hourglass", 5, true},
    };
    for (const complement_row& t : rows) {
        SCOPED_TRACE(std::string(t.type) + " " + std::to_string(t.order) + (t.zig_zag ? " Zig Zag" : " Hi/Lo 2"));
        design(t.type, "Band Pass", t.order, "50", "50");
        m->RefreshControls();
        TCheckBox* box = t.zig_zag ? m->ZigZag : m->PasHiLo2;
        ASSERT_TRUE(box->Visible());
        box->SetChecked(true);
        m->RefreshControls();
        sink_.notices.clear();
        gs.val = 0;
        click_and_look();
        ASSERT_TRUE(gs.val && ro.val);
        double worst = 0, top = 0;
        for (int k = 0; k <= 20000; ++k) {
            const long double w = 0.05L * std::pow(400.0L, k / 20000.0L);  // 0.05 .. 20 rad/s
            const long double g = gs.magnitude(complexl(0, w));
            const long double r = ro.magnitude(complexl(0, w / cutfr));
            worst = std::max(worst, static_cast<double>(std::fabs(1 - g * g - r * r)));
            top = std::max(top, static_cast<double>(g));
        }
        box->SetChecked(false);
        std::printf("[ complement ] %s %d: |1 - |rho|^2 - |G|^2| <= %.3g, largest |G| - 1 = %.3g\n", t.type, t.order,
                    worst, top - 1);
        EXPECT_LE(worst, 1e-9);
        EXPECT_LE(top, 1 + 1e-12);
    }
}

// Odd-order "Hi/Lo 2" band passes with transmission zeros through "Synthesize Filter", given by
// the stop-band ratio 1.2 (band 0.4 .. 1 rad/s). They were all refused before the extraction ran.
// Chebyshev II is now built between equal terminations and from the larger source: every ladder
// shown meets the design's G(s) (the run's reference, positive elements, a detuned element
// misses), the first window's netlist follows |G| in ngspice with the level the terminations
// give, and the stop-band attenuation the window's summary states is the least over the whole
// stop band: within 0.01 dB of an independent evaluation of the G(s) (tools/
// band_pass_stop_band_reference.py, mpmath and scipy: 6.384120, 16.987936 and 27.685427 dB for
// orders 3, 5, 7) and of ngspice on every window's netlist as written (dense sweep, both sides).
// From the smaller source (30 into 50 ohm and the other ratios below) the run ended in "No
// Circuits Found": the inductor form (source end 52.5 ohm for 30/50) was only offered the
// mirrored branch, which odd orders do not take, and the capacitor form (47.6 ohm) a direct step
// that cannot lower it. Each is now brought to the source directly or mirrored and turned end
// for end, between the entered terminations (tools/terminated_band_ladders.py --hilo2 finds
// ladders of positive elements in this form for 30/50 from the design's G(s) alone). The odd
// Elliptic and Hourglass designs end in a negative inductor in the element order of this option
// and are refused with that reason; what their views state of the stop band is what their G(s)
// reaches (the elliptic one stated 0.5 dB less, the height of its prototype above the level it
// is given: 32.45 against 32.948064 dB).
TEST_F(PassiveScreeningCommandTest, OddHiLo2BandPassesStateTheStopBandTheirLaddersReach) {
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    struct odd_hilo2_row {
        const char* type;
        int order;
        const char* source;
        const char* load;
        double stop_db;       // the independent figure of the design's G(s); 0: not held
        const char* refusal;  // the notice's first line when refused
    };
    const char* const no_ladder = "Odd Order Hi/Lo 2 Gives No Ladder of This Design";
    const odd_hilo2_row rows[] = {
        {"Chebyshev II", 3, "50", "50", 6.384120, nullptr},   {"Chebyshev II", 5, "50", "50", 16.987936, nullptr},
        {"Chebyshev II", 7, "50", "50", 27.685427, nullptr},  {"Chebyshev II", 3, "50", "30", 6.384120, nullptr},
        {"Chebyshev II", 5, "50", "30", 16.987936, nullptr},  {"Chebyshev II", 7, "50", "30", 27.685427, nullptr},
        {"Chebyshev II", 3, "30", "50", 6.384120, nullptr},   {"Chebyshev II", 5, "30", "50", 16.987936, nullptr},
        {"Chebyshev II", 7, "30", "50", 27.685427, nullptr},  {"Chebyshev II", 5, "10", "50", 16.987936, nullptr},
        {"Chebyshev II", 3, "45", "50", 6.384120, nullptr},   {"Chebyshev II", 7, "50", "150", 27.685427, nullptr},
        {"Chebyshev II", 5, "50", "10", 16.987936, nullptr},  {"Chebyshev II", 5, "2", "50", 16.987936, nullptr},
        {"Chebyshev II", 3, "50", "500", 6.384120, nullptr},
        {"Elliptic", 3, "50", "50", 0, no_ladder},             {"Elliptic", 5, "50", "30", 32.948064, no_ladder},
        {"Elliptic", 5, "30", "50", 32.948064, no_ladder},     {"Hourglass", 5, "50", "50", 27.102139, no_ladder},
        {"Hourglass", 7, "50", "50", 0, no_ladder},
    };
    const kept_graph_range kept;
    // The band 0.4 .. 1 rad/s: centre sqrt(0.4), width 0.6; the stop edges of ratio 1.2.
    const double stop_width = 1.2 * 0.6;
    const double lower_edge = (std::sqrt(stop_width * stop_width + 1.6) - stop_width) / 2;
    const double upper_edge = lower_edge + stop_width;
    for (const odd_hilo2_row& t : rows) {
        SCOPED_TRACE(std::string(t.type) + " " + std::to_string(t.order) + " " + t.source + "/" + t.load + " ohm");
        ASSERT_NO_FATAL_FAILURE(click_hilo2_band_pass(t.type, t.order, t.source, t.load));
        ASSERT_GT(gprzero.or, 0);
        // What the design's views state of its stop band, a ladder or not.
        if (t.stop_db > 0) { EXPECT_NEAR(stoprip, t.stop_db, 0.01); }
        if (t.refusal != nullptr) {
            EXPECT_EQ(shows, 0);
            EXPECT_TRUE(shown.empty());
            ASSERT_EQ(sink_.notices.size(), 1u);
            EXPECT_EQ(sink_.notices[0].line1, t.refusal);
            continue;
        }
        ASSERT_TRUE(windows_without_notice());
        ASSERT_NO_FATAL_FAILURE(band_form_check_file::shown_ladders_meet_the_design());
        ASSERT_NO_FATAL_FAILURE(
            band_form_check_file::first_window_meets_the_design_in_ngspice(std::stod(t.source), std::stod(t.load)));
        for (int slot : shown) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            // Between the entered terminations, source and load where they were typed.
            EXPECT_NEAR(static_cast<double>(cir[slot].rg), std::stod(t.source), 1e-9 * std::stod(t.source));
            EXPECT_NEAR(static_cast<double>(cir[slot].rl), std::stod(t.load), 1e-9 * std::stod(t.load));
            EXPECT_NEAR(cir[slot].param.stoprip, t.stop_db, 0.01);
            double stated = -1;
            for (const summary_row& r : build_spec_summary(cir[slot].param, false).rows)
                if (r.text.rfind("Stop Band Attenuation = ", 0) == 0) stated = std::stod(r.text.substr(24));
            EXPECT_NEAR(stated, t.stop_db, 0.01);
            const auto response = ngspice_load_voltage(band_form_check_file::window_netlist(cir[slot].icount, 1.0L),
                                                       ".AC DEC 20000 0.0159154943092 0.795774715459");
            double peak = 0;
            for (const auto& [w, v] : response)
                if (w >= 0.4 && w <= 1.0) peak = std::max(peak, v);
            double lowest[2] = {HUGE_VAL, HUGE_VAL};  // below and above the band
            int points[2] = {0, 0};
            for (const auto& [w, v] : response) {
                const int side = w <= lower_edge ? 0 : w >= upper_edge ? 1 : -1;
                if (side < 0) continue;
                ++points[side];
                lowest[side] = std::min(lowest[side], -20 * std::log10(v / peak));
            }
            std::printf("[ stop band ] %s %d %s/%s, slot %d: stated %.2f dB, ngspice %.4f / %.4f dB\n", t.type, t.order,
                        t.source, t.load, slot, stated, lowest[0], lowest[1]);
            EXPECT_GT(points[0], 1000);
            EXPECT_GT(points[1], 1000);
            EXPECT_NEAR(std::min(lowest[0], lowest[1]), t.stop_db, 0.01);
        }
    }
}

void expect_first_netlist_follows_the_shape_of_g();
void expect_ladders_between_meet_the_design(double source, double load);

// The lower corner, as typed, of the band of fractional width w of its geometric centre whose
// upper corner is 1 rad/s.
std::string lower_corner_below_one(double w) {
    const double centre = (-w + std::sqrt(w * w + 4)) / 2;
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", centre * centre);
    return text;
}

// The corners of the band of fractional width w of the geometric centre `centre`.
std::pair<double, double> band_of_width(double centre, double w) {
    const double lower = centre * (std::sqrt(w * w + 4) - w) / 2;
    return {lower, lower + w * centre};
}

// Odd Chebyshev II "Hi/Lo 2" band passes too narrow for the option's form: no order of their
// zeros places them with positive parts, and the run ended in the general "Unable to Compute
// Desired Filter" / "Save Filter and Email it to Pellarin Support" whatever the terminations.
// tools/terminated_band_ladders.py --hilo2 finds, from each design's G(s) alone and over every
// choice of its reflection zeros, no ladder of positive elements with the zeros below the band in
// one kind of branch and those above in the other for the refused rows (orders 3 and 5 at 10.5
// and 16.3 % of the centre, 7 at 22.4 %), and 160 / 2820 for the delivered ones (5 at 22.4 %,
// 7 at 35.9 %). The refusal says so, and names the change it tried that builds the design: the
// option cleared (order 3), or where the plain band pass is refused too (orders 5 and 7 between
// unequal or equal resistors) the band of the same centre widened to the narrowest 5 % step
// that the option builds. Each named change is made as the notice says and delivered, its
// netlist following |G| in ngspice; the change not named fails (the plain design is refused),
// and the step below the named width is refused too. The wider bands are delivered between the
// entered terminations.
TEST_F(PassiveScreeningCommandTest, OddHiLo2TooNarrowForItsFormIsRefusedWithItsReason) {
    struct narrow_row {
        int order;
        const char* lower_edge;  // the band's lower corner, the upper one at 1 rad/s
        const char* source;
        const char* load;
        bool delivered;
        int widened;  // the width the refusal names, in % of the centre; 0: it names clearing
    };
    const narrow_row rows[] = {
        {3, "0.9", "30", "50", false, 0},   {3, "0.85", "50", "50", false, 0}, {5, "0.85", "30", "50", false, 20},
        {5, "0.9", "50", "30", false, 20},  {7, "0.8", "30", "50", false, 25}, {7, "0.8", "50", "50", false, 25},
        {5, "0.8", "30", "50", true, 0},    {7, "0.7", "30", "50", true, 0},   {3, "0.8", "50", "30", true, 0},
    };
    const kept_graph_range kept;
    // The band of corners `lower` .. `upper` rad/s typed into the corner edits.
    const auto type_band_corners = [this](double lower, double upper) {
        char text[40];
        std::snprintf(text, sizeof text, "%.12g", upper);
        type_text(m->F1, text);
        std::snprintf(text, sizeof text, "%.12g", lower);
        type_text(m->F2, text);
        m->RefreshControls();
    };
    for (const narrow_row& t : rows) {
        SCOPED_TRACE(std::to_string(t.order) + " from " + t.lower_edge + ", " + t.source + "/" + t.load + " ohm");
        ASSERT_NO_FATAL_FAILURE(click_hilo2_band_pass("Chebyshev II", t.order, t.source, t.load, t.lower_edge));
        if (t.delivered) {
            ASSERT_TRUE(windows_without_notice());
            for (int slot : shown) {
                EXPECT_NEAR(static_cast<double>(cir[slot].rg), std::stod(t.source), 1e-9 * std::stod(t.source));
                EXPECT_NEAR(static_cast<double>(cir[slot].rl), std::stod(t.load), 1e-9 * std::stod(t.load));
            }
            ASSERT_NO_FATAL_FAILURE(band_form_check_file::shown_ladders_meet_the_design());
            continue;
        }
        EXPECT_EQ(shows, 0);
        EXPECT_TRUE(shown.empty());
        ASSERT_EQ(sink_.notices.size(), 1u);
        EXPECT_EQ(sink_.notices[0].title, "Error!");
        EXPECT_EQ(sink_.notices[0].line1, "Odd Order Hi/Lo 2 Gives No Ladder of This Design");
        const std::string why = "No Order of Its Zeros Places Them With Positive Parts: ";
        const double centre = std::sqrt(std::stod(t.lower_edge));
        if (t.widened == 0) {
            EXPECT_EQ(sink_.notices[0].line2, why + "Clear Hi/Lo 2 (Its Ladder Meets the Design)");
            ASSERT_NO_FATAL_FAILURE(click_with_hilo2(false));
        } else {
            EXPECT_EQ(sink_.notices[0].line2, why + "Widen the Band to " + std::to_string(t.widened) +
                                                  " % of Its Centre (Its Ladder Meets the Design)");
            // Not named: with the option cleared the plain band pass is refused.
            ASSERT_NO_FATAL_FAILURE(click_with_hilo2(false));
            EXPECT_EQ(shows, 0) << "with Hi/Lo 2 cleared";
            EXPECT_FALSE(sink_.notices.empty()) << "with Hi/Lo 2 cleared";
            // One step narrower the option gives no ladder either.
            const auto [below_lo, below_hi] = band_of_width(centre, (t.widened - 5) / 100.0);
            type_band_corners(below_lo, below_hi);
            ASSERT_NO_FATAL_FAILURE(click_with_hilo2(true));
            EXPECT_EQ(shows, 0) << "at " << t.widened - 5 << " %";
            ASSERT_EQ(sink_.notices.size(), 1u);
            EXPECT_EQ(sink_.notices[0].line1, "Odd Order Hi/Lo 2 Gives No Ladder of This Design");
            // The named width, of the same centre.
            const auto [lo, hi] = band_of_width(centre, t.widened / 100.0);
            type_band_corners(lo, hi);
            ASSERT_NEAR(std::sqrt(bw1 * bw2), centre, 1e-9);
            ASSERT_NEAR((bw2 - bw1) / centre, t.widened / 100.0, 1e-9);
            ASSERT_NO_FATAL_FAILURE(click_with_hilo2(true));
        }
        ASSERT_TRUE(windows_without_notice()) << "the named change";
        ASSERT_NO_FATAL_FAILURE(expect_ladders_between_meet_the_design(std::stod(t.source), std::stod(t.load)));
    }
    // A band given by its centre and width: the widening retypes the width, the centre kept.
    // Order 5 between 50 and 30 ohm at 10 % of the centre names 20 %, which builds.
    design("Chebyshev II", "Band Pass", 5, "50", "30");
    click(m->BWcorners, "Corner Freqs");
    click(m->BWcorners, "Center Freq");
    m->RefreshControls();
    ASSERT_EQ(cenfreq, 1);
    type_text(m->F1, "1");
    type_text(m->F2, "0.1");
    m->RefreshControls();
    ASSERT_NEAR(bw2 - bw1, 0.1, 1e-12);
    ASSERT_NO_FATAL_FAILURE(click_with_hilo2(true));
    EXPECT_EQ(shows, 0);
    ASSERT_EQ(sink_.notices.size(), 1u);
    EXPECT_EQ(sink_.notices[0].line2, "No Order of Its Zeros Places Them With Positive Parts: Widen the Band to 20 % "
                                      "of Its Centre (Its Ladder Meets the Design)");
    EXPECT_EQ(m->F1->Text(), "1");
    EXPECT_EQ(m->F2->Text(), "0.1");
    type_text(m->F2, "0.2");
    m->RefreshControls();
    ASSERT_NO_FATAL_FAILURE(click_with_hilo2(true));
    ASSERT_TRUE(windows_without_notice()) << "at 20 % of the centre";
    ASSERT_NO_FATAL_FAILURE(expect_ladders_between_meet_the_design(50, 30));
}

// Even "Hi/Lo 2" band passes with transmission zeros, between terminations and from an ideal
// source (0 ohm) or into an open load (0 ohm typed as the load), the band's fractional width w of
// its geometric centre (upper edge 1 rad/s). From an ideal source every order of the zeros closed
// to the reactance function, and the search kept the last such pass, one whose zero list held a
// zero twice (Elliptic 6 at 50 %: 0.684, 0.684, 1.353, 1.353 for 0.684, 0.739, 1.353, 1.462): the
// finished ladder missed the design and the run ended in "Unable to Compute Desired Filter" for
// orders 6 and 8 at every width. Each pass is now held to the design's transfer, and the ladders
// shown meet it (the run's reference, positive parts, a detuned element misses; the window's
// netlist in ngspice follows |G| in shape, the level of an ideal source being the ladder's own;
// tools/band_netlist_against_gs.py --own-level holds the same netlists to scipy's G within
// 0.0034 dB). The narrow widths, which no order of the zeros builds, said "Unable to Compute
// Desired Filter" / "Save Filter and Email it to Pellarin Support"; they now say what the orders
// met. Between terminations the resonator is left tuned off its zero, and
// tools/terminated_band_ladders.py --hilo2 finds no ladder of the form from G(s) alone at 15 %
// (Chebyshev II 4 and 6, Elliptic 4, Hourglass 4), 160 and 2560 at 20 % (Chebyshev II 4, 6).
// Wide Chebyshev II bands from an ideal source or into an open load give the design's transfer
// with a negative capacitor in every order of their zeros at the automatic positions; they were
// refused. From G(s) alone, tools/terminated_band_ladders.py --r 0 finds ladders of positive
// parts with the resonators elsewhere in their halves (Chebyshev II 4 at 50 % from 0 ohm:
// Cp Ls Sp Ls Lp Cs Sp Cs from the load, 0.667536, 0.318732, 1/L 0.514834 at 1.383, 0.696763,
// 1/L 2.07232, 1/C 0.223718, 1/L 2.02898 at 0.723, 1/C 0.0750816), and the run now tries those
// positions and builds them (orders 4 to 10 from 0 ohm and into an open load). Every refusal names
// "Clear Hi/Lo 2", which the command tried before naming it (the plain design delivered), and
// with the option cleared each refused design is built (from an ideal source
// the plain band pass of orders 8 and 10 was refused too, "A Capacitor Comes Out Negative", until
// its prototype's four or five zeros were searched in every position).
TEST_F(PassiveScreeningCommandTest, EvenHiLo2BuildsFromAnIdealSourceAndSaysWhyNarrowBandsAreRefused) {
    struct even_row {
        const char* type;
        int order;
        double width;  // of the geometric centre
        const char* source;
        const char* load;
        const char* reason;  // the refusal's second line; nullptr: delivered
    };
    const char* const detuned = "No Order of Its Zeros Tunes Every Resonator to Its Zero: Clear Hi/Lo 2 (Its Ladder Meets the Design)";
    const char* const other = "Its Ladders With Every Zero Placed Give Another Response: Clear Hi/Lo 2 (Its Ladder Meets the Design)";
    const char* const negative =
        "Its Ladders With Every Zero Placed Have a Negative Element: Clear Hi/Lo 2 (Its Ladder Meets the Design)";
    // Wide Chebyshev II bands from an ideal source or into an open load: every order of the zeros
    // within their band sides, at the automatic positions, realises the transfer with a negative
    // capacitor (they ended in "Circuit is not implementable" / "A Capacitor Comes Out Negative",
    // then in "No Order of Its Zeros Places Them With Positive Parts"); with the resonators at
    // other positions of their halves they build.
    const even_row rows[] = {
        {"Elliptic", 6, 0.5, "0", "50", nullptr},        {"Elliptic", 6, 0.5, "50", "0", nullptr},
        {"Hourglass", 8, 0.3, "0", "50", nullptr},       {"Chebyshev II", 6, 0.2, "0", "50", nullptr},
        {"Chebyshev II", 8, 0.3, "50", "0", nullptr},    {"Elliptic", 8, 1.0, "0", "50", nullptr},
        {"Chebyshev II", 6, 0.2, "50", "50", nullptr},   {"Chebyshev II", 4, 0.1, "50", "50", detuned},
        {"Chebyshev II", 6, 0.15, "50", "50", detuned},  {"Hourglass", 6, 0.15, "30", "50", detuned},
        {"Elliptic", 8, 0.3, "50", "50", detuned},       {"Chebyshev II", 8, 0.2, "50", "30", detuned},
        {"Chebyshev II", 4, 0.1, "0", "50", other},      {"Elliptic", 6, 0.15, "50", "0", other},
        {"Chebyshev II", 6, 0.1, "0", "50", negative},   {"Hourglass", 8, 0.15, "50", "0", negative},
        {"Chebyshev II", 4, 0.5, "0", "50", nullptr},    {"Chebyshev II", 4, 1.0, "50", "0", nullptr},
        {"Chebyshev II", 6, 0.3, "0", "50", nullptr},    {"Chebyshev II", 6, 0.7, "50", "0", nullptr},
        {"Chebyshev II", 8, 0.5, "0", "50", nullptr},    {"Chebyshev II", 8, 1.0, "50", "0", nullptr},
        {"Chebyshev II", 10, 0.5, "0", "50", nullptr},   {"Chebyshev II", 10, 2.0, "0", "50", nullptr},
        {"Chebyshev II", 6, 0.5, "50", "50", nullptr},   {"Chebyshev II", 4, 0.3, "50", "0", nullptr},
        // The narrowest bands the split builds from 0 ohm, and those just below them: order 8 at
        // 25 % and 20 %, order 10 at 40 % and 30 %. Below, tools/terminated_band_ladders.py --r 0
        // --halves-only finds from G(s) alone ladders with a high-pass and a low-pass half (123 for
        // 8 at 20 %, 235 for 10 at 30 %, none for 10 at 25 %), every one with a resonator at the
        // first position of the low-pass half next to the switch or with the halves the other way
        // round, where the split (each half ending in a plain element, the low-pass half at the
        // load) gives none; every placement of the zeros within the halves has a negative part.
        {"Chebyshev II", 8, 0.25, "0", "50", nullptr},   {"Chebyshev II", 8, 0.2, "0", "50", negative},
        {"Chebyshev II", 10, 0.4, "50", "0", nullptr},   {"Chebyshev II", 10, 0.3, "0", "50", negative},
        {"Chebyshev II", 10, 0.25, "50", "0", negative},
    };
    const kept_graph_range kept;
    for (const even_row& t : rows) {
        SCOPED_TRACE(std::string(t.type) + " " + std::to_string(t.order) + " at " + std::to_string(t.width) + ", " +
                     t.source + "/" + t.load + " ohm");
        const std::string lower = lower_corner_below_one(t.width);
        ASSERT_NO_FATAL_FAILURE(click_hilo2_band_pass(t.type, t.order, t.source, t.load, lower.c_str()));
        ASSERT_GT(gprzero.or, 0);
        if (t.reason != nullptr) {
            EXPECT_EQ(shows, 0);
            EXPECT_TRUE(shown.empty());
            ASSERT_EQ(sink_.notices.size(), 1u);
            EXPECT_EQ(sink_.notices[0].title, "Error!");
            EXPECT_EQ(sink_.notices[0].line1, "Hi/Lo 2 Gives No Ladder of This Design");
            EXPECT_EQ(sink_.notices[0].line2, t.reason);
            // The change the notice names works: with "Hi/Lo 2" cleared the same design builds
            // (its prototype's ladder carried over to the band; from an ideal source or into an
            // open load with its zeros in the order that keeps every part positive).
            sink_.notices.clear();
            gs.val = 0;
            click_and_look();
            ASSERT_TRUE(windows_without_notice()) << "with Hi/Lo 2 cleared";
            ASSERT_NO_FATAL_FAILURE(band_form_check_file::shown_ladders_meet_the_design());
            if (calvera::testing::find_ngspice().empty()) continue;
            expect_first_netlist_follows_the_shape_of_g();
            continue;
        }
        ASSERT_TRUE(windows_without_notice());
        ASSERT_NO_FATAL_FAILURE(band_form_check_file::shown_ladders_meet_the_design());
        if (calvera::testing::find_ngspice().empty()) continue;
        expect_first_netlist_follows_the_shape_of_g();
    }
}

// The page and the design a "Hi/Lo 2" refusal leaves, as text: every entry of the main window
// and the add-zeros dialog's positions, the band, the transfer function and prototype zeros, the
// circuit slots and the notice.
std::string refusal_state(TMain* m, const std::vector<notice>& notices) {
    std::ostringstream out;
    out.precision(std::numeric_limits<long double>::max_digits10);
    for (int i = 0; i < m->ComponentCount(); ++i) {
        const TComponent* c = m->Components(i);
        if (const auto* e = dynamic_cast<const TCustomEdit*>(c)) out << c->Name() << '=' << e->Text() << '\n';
        else if (const auto* b = dynamic_cast<const TCheckBox*>(c)) out << c->Name() << '=' << b->Checked() << '\n';
        else if (const auto* g = dynamic_cast<const TRadioGroup*>(c)) out << c->Name() << '=' << g->ItemIndex() << '\n';
        else if (const auto* l = dynamic_cast<const TComboBox*>(c))
            out << c->Name() << '=' << l->ItemIndex() << l->Text() << '\n';
    }
    if (AddZeros != nullptr)
        for (int k = 1; k <= 10; ++k)
            if (AddZeros->Seq[k] != nullptr) out << "Seq" << k << '=' << AddZeros->Seq[k]->Text() << '\n';
    out << "band " << cutfr << ' ' << bw << ' ' << bw1 << ' ' << bw2 << ' ' << cutfr_unwarped << ' ' << f1_value << ' '
        << f2_value << ' ' << int(lower_band_edge_entered) << int(upper_band_edge_entered) << int(band_width_entered)
        << int(pass_frequency_entered) << '\n';
    out << "design " << norder << ' ' << int(order_edit_last) << ' ' << rgvalue << ' ' << rlvalue << ' ' << stoprip
        << ' ' << atten << ' ' << int(lhavecir) << int(synthesis_ok)
        << int(prototype_failed) << int(dist_terminations) << ' ' << ifailpont << '\n';
    for (const poly2l* f : {&gs, &gsproto, &ks, &ro}) {
        out << "function " << int(f->val);
        for (const polyl* p : {&f->num, &f->den})
            for (int k = 0; k <= p->or; ++k) out << ' ' << p->co[k];
        out << '\n';
    }
    out << "zeros " << gprzero.or;
    for (int k = 1; k <= gprzero.or; ++k) out << ' ' << gprzero.root[k].re << ' ' << gprzero.root[k].im;
    for (int k = 1; k <= 10; ++k) out << ' ' << iseq[k];
    out << '\n';
    for (int slot = 1; slot < passive_slots; ++slot)
        out << "slot " << slot << ' ' << int(cir[slot].val) << ' ' << cir[slot].nele << ' ' << int(cir_def[slot].val)
            << ' ' << int(cir_bas[slot].val) << '\n';
    for (const notice& n : notices) out << "notice " << n.title << " | " << n.line1 << '\n';
    return out.str();
}

// The changes a "Hi/Lo 2" refusal tries run quietly: after the refusal the page holds the entries
// the user typed and the design stands as after the same refusal with no change tried (the
// runs of the changes leave neither their band, their ticked box, their functions and circuits
// nor a window or another notice). One row whose trial clears the option and builds, one whose
// trials widen the band in several steps, between terminations and from an ideal source; the
// notice's reason is the same, only its advice differs.
TEST_F(PassiveScreeningCommandTest, HiLo2RefusalTriesItsChangesQuietlyAndKeepsTheEntries) {
    struct trial_row {
        int order;
        const char* lower_edge;
        const char* source;
        const char* load;
    };
    const trial_row rows[] = {{10, "0.741643773758", "0", "50"}, {5, "0.9", "50", "30"}, {6, "0.860828716599", "50", "50"}};
    const kept_graph_range kept;
    for (const trial_row& t : rows) {
        SCOPED_TRACE(std::to_string(t.order) + " from " + t.lower_edge + ", " + t.source + "/" + t.load + " ohm");
        std::string state[2];
        std::string advice[2];
        for (int tries = 0; tries < 2; ++tries) {
            byte_guard trials(try_refusal_changes, static_cast<std::uint8_t>(tries));
            design("Chebyshev II", "Band Pass", t.order, t.source, t.load);
            type_text(m->F2, t.lower_edge);
            m->RefreshControls();
            ASSERT_NO_FATAL_FAILURE(click_with_hilo2(true, true));
            EXPECT_EQ(shows, 0);
            ASSERT_EQ(sink_.notices.size(), 1u);
            EXPECT_NE(sink_.notices[0].line1.find("Hi/Lo 2 Gives No Ladder of This Design"), std::string::npos);
            advice[tries] = sink_.notices[0].line2;
            // Taken with the box still ticked, as the refusal leaves it.
            state[tries] = refusal_state(m, sink_.notices);
            m->PasHiLo2->SetChecked(false);
        }
        EXPECT_EQ(state[1], state[0]);
        // Without trials the advice is the untried pair; with them it names one change.
        EXPECT_NE(advice[0].find(": Clear Hi/Lo 2 or Widen the Band"), std::string::npos) << advice[0];
        EXPECT_EQ(advice[1].find(" or "), std::string::npos) << advice[1];
        EXPECT_EQ(advice[1].substr(0, advice[1].find(':')), advice[0].substr(0, advice[0].find(':')));
    }
}

// The first window's netlist run by ngspice over a dense sweep (0.1 .. 5 rad/s): the load voltage
// over its peak is |G| over its peak within 0.01 dB wherever |G| is above -40 dB (from an ideal
// source the level is the ladder's own).
void expect_first_netlist_follows_the_shape_of_g() {
    const auto response = ngspice_load_voltage(band_form_check_file::window_netlist(1, 1.0L),
                                               ".AC DEC 20000 0.0159154943092 0.795774715459");
    ASSERT_FALSE(response.empty());
    double peak_v = 0;
    long double peak_g = 0;
    for (const auto& [w, v] : response) {
        peak_v = std::max(peak_v, v);
        peak_g = std::max(peak_g, gs.magnitude(complexl(0, w)));
    }
    int compared = 0;
    double worst_db = 0;
    for (const auto& [w, v] : response) {
        const double g = static_cast<double>(gs.magnitude(complexl(0, w)) / peak_g);
        if (g < 0.01) continue;
        ++compared;
        worst_db = std::max(worst_db, std::fabs(20 * std::log10((v / peak_v) / g)));
    }
    std::printf("[ netlist shape ] %d points, worst %.2e dB off |G| / max |G|\n", compared, worst_db);
    EXPECT_GT(compared, 1000);
    EXPECT_LE(worst_db, 0.01);
}

// The ladders the last click showed meet the design between the terminations `source` and `load`
// (ohm), and the first window's netlist follows the shape of |G| in ngspice.
void expect_ladders_between_meet_the_design(double source, double load) {
    ASSERT_NO_FATAL_FAILURE(band_form_check_file::shown_ladders_meet_the_design());
    for (int slot : shown) {
        EXPECT_NEAR(static_cast<double>(cir[slot].rg), source, 1e-9 * source);
        EXPECT_NEAR(static_cast<double>(cir[slot].rl), load, 1e-9 * load);
    }
    if (calvera::testing::find_ngspice().empty()) return;
    expect_first_netlist_follows_the_shape_of_g();
}

// What the stand-in synthesis below refuses before it hands a design to the real one.
struct stand_in_refusals {
    bool plain = false;          // the design with "Hi/Lo 2" cleared
    bool ideal_end = false;      // "Hi/Lo 2" from an ideal source or into an open load
    bool terminated = false;     // "Hi/Lo 2" between two resistors
    int order = 0;               // "Hi/Lo 2" of this order
};
stand_in_refusals stand_in;

// The refusal of a run as the synthesis makes it: its notice where a notice may show, no ladder.
void stand_in_refused(const char* line1, const char* line2) {
    if (!quiet_synthesis && !auto_update && !notice_shown) show_notice("Error!", line1, line2);
    synthesis_ok = 0;
    for (circuit_table* t : {&cir, &cir_def, &cir_bas})
        for (circuit& c : *t) c.val = 0;
}

// The real synthesis, but for the designs `stand_in` names, which it refuses as the ladder
// extraction refuses the designs it has no ladder for: it stands for designs whose plain band
// pass has no ladder either, and for an even "Hi/Lo 2" from an ideal source that no order of its
// zeros builds, so that the command meets the refusals whose other change is tried.
void stand_in_synthesis(std::uint8_t copy_results) {
    const bool hilo2 = Main->PasHiLo2->Visible() && Main->PasHiLo2->Checked();
    const bool ideal_end = !(rgvalue > 0) || calvera::loads::taken_as_open_load(rgvalue, rlvalue);
    if (!hilo2 && stand_in.plain) return stand_in_refused("Circuit is not implementable", "A Capacitor Comes Out Negative");
    if (hilo2 && ideal_end && stand_in.ideal_end)
        return stand_in_refused("Hi/Lo 2 Gives No Ladder of This Design",
                                "No Order of Its Zeros Places Them With Positive Parts: Clear Hi/Lo 2 or Terminate Both Ends");
    if (hilo2 && ((!ideal_end && stand_in.terminated) || norder == stand_in.order))
        return stand_in_refused("Circuit is not implementable", "An Inductor Comes Out Negative");
    synthesize_circuits(copy_results);
}

const synthesis_calls stand_in_calls{&stand_in_synthesis, &compute_continuous_transfer};

// A "Hi/Lo 2" refusal that advises terminating both ends (an even band pass from an ideal source
// or into an open load) or trying an even order (an odd Elliptic or Hourglass band pass) names
// only what the command tried and found to build: "Hi/Lo 2" cleared (the odd designs, whose plain
// band pass builds; tested with the reflection form), else, with the option kept, both ends
// terminated with the resistance typed at the other end, or the order one higher; or it says that
// neither builds. Where the plain band pass has no ladder the stand-in synthesis refuses it (and
// the ideal-end refusal, which no design of the page meets now, is made by it too); the change
// named is the real synthesis's. Each named change is then made as the notice says and delivered
// between the terminations it names, its ladders meeting the design and the first window's netlist
// following |G| in ngspice. The trials are quiet: the page and the design stand after the
// refusal as after the same refusal with no change tried.
TEST_F(PassiveScreeningCommandTest, HiLo2RefusalsNameTheTerminationOrOrderTheyTried) {
    struct advice_row {
        const char* type;
        int order;
        double width;  // of the geometric centre, the upper edge at 1 rad/s
        const char* source;
        const char* load;
        stand_in_refusals refused;
        const char* line1;
        const char* line2;
        // The named change as the page takes it; order 0: none builds.
        int order_named;
        const char* source_named;
        const char* load_named;
    };
    const char* const even_title = "Hi/Lo 2 Gives No Ladder of This Design";
    const char* const odd_title = "Odd Order Hi/Lo 2 Gives No Ladder of This Design";
    const char* const placed = "No Order of Its Zeros Places Them With Positive Parts: ";
    const char* const negative = "An Inductor Comes Out Negative: ";
    const advice_row rows[] = {
        {"Chebyshev II", 6, 0.5, "0", "50", {true, true, false, 0}, even_title, "Terminate Both Ends With 50 Ohm", 6, "50", "50"},
        {"Chebyshev II", 4, 0.5, "50", "0", {true, true, false, 0}, even_title, "Terminate Both Ends With 50 Ohm", 4, "50", "50"},
        {"Chebyshev II", 6, 0.5, "0", "50", {true, true, true, 0}, even_title,
         "Neither Hi/Lo 2 Cleared Nor Both Ends Terminated With 50 Ohm Builds It", 0, nullptr, nullptr},
        {"Elliptic", 5, 0.4, "50", "50", {true, false, false, 0}, odd_title, "Raise the Order to 6", 6, "50", "50"},
        {"Hourglass", 7, 0.4, "30", "50", {true, false, false, 0}, odd_title, "Raise the Order to 8", 8, "30", "50"},
        {"Elliptic", 5, 0.4, "50", "50", {true, false, false, 6}, odd_title, "Neither Hi/Lo 2 Cleared Nor Order 6 Builds It",
         0, nullptr, nullptr},
    };
    const kept_graph_range kept;
    for (const advice_row& t : rows) {
        SCOPED_TRACE(std::string(t.type) + " " + std::to_string(t.order) + " at " + std::to_string(t.width) + ", " +
                     t.source + "/" + t.load + " ohm");
        const std::string lower = lower_corner_below_one(t.width);
        std::string state[2];
        std::string advice[2];
        for (int tries = 0; tries < 2; ++tries) {
            byte_guard trials(try_refusal_changes, static_cast<std::uint8_t>(tries));
            stand_in = t.refused;
            design(t.type, "Band Pass", t.order, t.source, t.load);
            type_text(m->F2, lower);
            m->RefreshControls();
            ASSERT_NO_FATAL_FAILURE(click_with_hilo2(true, true, &stand_in_calls));
            stand_in = {};
            EXPECT_EQ(shows, 0);
            ASSERT_EQ(sink_.notices.size(), 1u);
            EXPECT_EQ(sink_.notices[0].line1, t.line1);
            advice[tries] = sink_.notices[0].line2;
            state[tries] = refusal_state(m, sink_.notices);
            m->PasHiLo2->SetChecked(false);
        }
        EXPECT_EQ(state[1], state[0]);
        const std::string why = t.line1 == std::string(even_title) ? placed : negative;
        EXPECT_EQ(advice[0], why + (t.line1 == std::string(even_title) ? "Clear Hi/Lo 2 or Terminate Both Ends"
                                                                       : "Clear Hi/Lo 2 or Try an Even Order"));
        EXPECT_EQ(advice[1], why + t.line2 + (t.order_named != 0 ? " (Its Ladder Meets the Design)" : ""));
        if (t.order_named == 0) continue;
        // The change as named, with the real synthesis: delivered between the named terminations.
        design(t.type, "Band Pass", t.order_named, t.source_named, t.load_named);
        type_text(m->F2, lower);
        m->RefreshControls();
        ASSERT_NO_FATAL_FAILURE(click_with_hilo2(true));
        ASSERT_TRUE(windows_without_notice()) << "the named change";
        ASSERT_NO_FATAL_FAILURE(expect_ladders_between_meet_the_design(std::stod(t.source_named), std::stod(t.load_named)));
    }
}

// A two-sided band pass from an ideal source (or into an open load) whose interleaved ladder (a
// high-pass element after each low-pass one) has a negative part at the positions the add-zeros
// dialog gives its zeros and at every other: Butterworth 6/4 with zeros at 1.5 and 2.6 times the
// centre, which tools/band_ladder_realisability.py finds 590 ladders of positive parts for from an
// ideal source (an open load driven through a resistor takes their duals). It was refused ("Unable
// to Compute Desired Filter"); the run now extracts it by the High / Low split once more, and the
// ladder shown meets the design, its netlist in ngspice the shape of |G| (the program's G is
// scipy's by the transfer tests). Into an open load the split was not reached: the turned ladder's
// zeros, without positions of their own, were each given position -1, so the split placed none;
// once placed, the ladder stood 35.19 dB above the design's level at every test frequency and the
// variant check refused it ("No Circuits Found"), although such a ladder's level is its own. The
// open-load ladder delivered now is, read from its source and taken dual (series and shunt, L and
// C exchanged), one of the 751 ladders tools/terminated_band_ladders.py --r 0 finds from this G(s)
// alone (Cp Ts Cp Ts Cp Ls Lp Cs Lp Cs, every value within the 6 digits it prints).
TEST_F(PassiveScreeningCommandTest, TwoSidedBandPassFromAnIdealSourceTakesTheSplitWhereTheInterleavedLadderFails) {
    for (const auto& [source, load] : {std::pair{"0", "50"}, std::pair{"50", "0"}}) {
        SCOPED_TRACE(std::string(source) + "/" + load + " ohm");
        design("Butterworth", "Band Pass", 6, source, load);
        // 40 % of the geometric centre, up to 1 rad/s.
        const double centre = (-0.4 + std::sqrt(0.16 + 4)) / 2;
        char lower[40];
        std::snprintf(lower, sizeof lower, "%.12g", centre * centre);
        type_text(m->F2, lower);
        m->Asymmetric->SetChecked(true);
        m->RefreshControls();
        type_text(m->OrderHi, "4");
        m->RefreshControls();
        Main->ZerosClick(Main->Zeros);
        AddZeros->Zero[1]->SetText("1.5");
        AddZeros->Zero[2]->SetText("2.6");
        AddZeros->OKClick(AddZeros->OK);
        sink_.notices.clear();
        gs.val = 0;
        click_and_look();
        m->Asymmetric->SetChecked(false);
        ASSERT_EQ(gprzero.or, 2);
        ASSERT_TRUE(windows_without_notice());
        ASSERT_NO_FATAL_FAILURE(band_form_check_file::shown_ladders_meet_the_design());
        // Each zero has its tank, tuned to it.
        for (int slot : shown) {
            int tanks_at_zeros = 0;
            for (int i = 1; i <= cir[slot].nele; ++i) {
                if (cir[slot].typ[i] != circuit::compound) continue;
                const long double w = 1.0L / std::sqrt(cir[slot].tl[i] * cir[slot].tc[i]) / centre;
                for (long double z : {1.5L, 2.6L})
                    if (std::fabs(w - z) <= 1e-6L * z) ++tanks_at_zeros;
            }
            EXPECT_EQ(tanks_at_zeros, 2) << "slot " << slot;
        }
        if (calvera::testing::find_ngspice().empty()) continue;
        expect_first_netlist_follows_the_shape_of_g();
    }
}

// The panel text of a lumped window's netlist.
std::string panel_text(TCirDraw* w) {
    std::string text;
    for (int i = 0; i < w->DataNet->Lines()->Count(); ++i) text += w->DataNet->Lines()->Strings(i) + "\n";
    return text;
}

// The coupled-resonator forms of narrow band passes through "Synthesize Filter": with the netlist
// panel open on the plain ladder, each form chosen in the window ("Coupled Resonators", the end
// options and the coupling) rewrites the panel for that form (it kept the plain ladder's). A
// form handed over is a narrow-band approximation of the design: its netlist, run as written by
// ngspice, is within 0.5 dB of scipy's response in absolute level inside the band (prototype
// frequencies up to 0.9) and within 1 dB at the edges; a form refused holds no circuit and the
// window says why.
TEST_F(LumpedReferenceTest, CoupledResonatorFormsMeetTheEnteredDesignInNgspice) {
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    int rows = 0;
    for (const reference_row& r : reference_rows) {
        if (!r.resonators) continue;
        ++rows;
        SCOPED_TRACE(r.name);
        ASSERT_NO_FATAL_FAILURE(enter(r));
        sink_.notices.clear();
        click_and_look();
        ASSERT_TRUE(windows_without_notice());
        TCirDraw* w = Main->CirDrawWindows[static_cast<std::size_t>(cir[shown.front()].icount)].get();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->Reso->Visible());
        if (!w->NetBox->Visible()) w->NetList->Click();
        Application()->ProcessMessages();
        ASSERT_TRUE(w->NetBox->Visible());
        const std::string plain = panel_text(w);
        int delivered = 0;
        w->Reso->SetChecked(true);
        Application()->ProcessMessages();
        for (int end = 0; end < 3; ++end) {
            w->EndCup->SetChecked(end == 1);
            w->EndSwap->SetChecked(end == 2);
            for (int coupling = 0; coupling < 3; ++coupling) {
                SCOPED_TRACE("end " + std::to_string(end) + ", coupling " + std::to_string(coupling));
                sink_.notices.clear();
                w->ResCup->SetItemIndex(coupling);
                w->ViewBoxClick(w->ResCup);
                Application()->ProcessMessages();
                ASSERT_NE(w->Working, nullptr);
                ASSERT_TRUE(w->NetBox->Visible());
                // The panel as the view change left it is the netlist the panel gives when closed
                // and opened again.
                const std::string followed = panel_text(w);
                w->NetList->Click();
                w->NetList->Click();
                Application()->ProcessMessages();
                ASSERT_TRUE(w->NetBox->Visible());
                EXPECT_EQ(followed, panel_text(w));
                if (w->Working->nele < 1) {
                    EXPECT_FALSE(sink_.notices.empty());
                    continue;
                }
                EXPECT_TRUE(sink_.notices.empty());
                EXPECT_NE(panel_text(w), plain);
                ++delivered;
                double inside = 0, edges = 0;
                for (const auto& [wr, got] : ngspice_load_voltage(panel_text(w), row_sweep(r))) {
                    const double x = prototype_x(r, wr);
                    if (x > 1) continue;
                    const double e = std::fabs(20 * std::log10(got / (r.level * std::abs(reference_at(r, {0, wr})))));
                    (x <= 0.9 ? inside : edges) = std::max(x <= 0.9 ? inside : edges, e);
                }
                std::printf("[ resonators ] %s, end %d, coupling %d: %.3f dB inside, %.3f dB at the edges\n", r.name,
                            end, coupling, inside, edges);
                EXPECT_LE(inside, 0.5);
                EXPECT_LE(edges, 1.0);
            }
        }
        EXPECT_GT(delivered, 0);
        w->EndCup->SetChecked(false);
        w->EndSwap->SetChecked(false);
        w->ResCup->SetItemIndex(0);
        w->Reso->SetChecked(false);
        Application()->ProcessMessages();
        // Back on the plain ladder, the panel lists it again.
        EXPECT_EQ(panel_text(w), plain);
    }
    EXPECT_EQ(rows, 2);
}


// Parts of unequal quality (the inductors' Q and the capacitors' Q typed apart, one of them
// "Inf"): the result windows analyse the ladder with the losses the parasitics page gives, and
// the netlist writes the same. Every window's netlist, run as written by ngspice, is within
// 0.01 dB of the window's own analysis wherever that is above -40 dB, and its pass band lies
// below scipy's lossless response by at least 0.05 dB at the edge (the losses are in both).
TEST_F(LumpedReferenceTest, UnequalPartLossesReachTheNetlistAndTheWindowsAnalysis) {
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    struct loss_row {
        const char* row;  // a lossless row of the reference table
        const char* inductor_q;
        const char* capacitor_q;
    };
    const loss_row rows[] = {
        {"Chebyshev band stop 30 into 50 ohm", "100", "Inf"},
        {"elliptic band pass 30 into 50 ohm", "Inf", "50"},
        {"Chebyshev band pass from an ideal source", "100", "400"},
    };
    for (const loss_row& t : rows) {
        SCOPED_TRACE(std::string(t.row) + ", Q " + t.inductor_q + " / " + t.capacitor_q);
        const auto found = std::find_if(std::begin(reference_rows), std::end(reference_rows),
                                        [&](const reference_row& r) { return std::string(r.name) == t.row; });
        ASSERT_NE(found, std::end(reference_rows));
        const reference_row& r = *found;
        ASSERT_EQ(r.q, 0.0);
        ASSERT_NO_FATAL_FAILURE(enter(r));
        click_with_part_qs(t.inductor_q, t.capacitor_q);
        ASSERT_TRUE(windows_without_notice());
        for (int slot : shown) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            TCirDraw* w = Main->CirDrawWindows[static_cast<std::size_t>(cir[slot].icount)].get();
            ASSERT_NE(w, nullptr);
            const std::string text = band_form_check_file::window_netlist(cir[slot].icount, 1.0L);
            ASSERT_NE(text.find("\n* Losses: Fixed "), std::string::npos);
            ASSERT_EQ(text.find("hertz"), std::string::npos);
            const circuit& shown_circuit = *w->Working;
            ASSERT_EQ(shown_circuit.nores, 0);
            double worst = 0, below_at_edge = HUGE_VAL;
            int compared = 0;
            for (const auto& [wr, got] : ngspice_load_voltage(text, row_sweep(r))) {
                const double own = static_cast<double>(abs(shown_circuit.transfer_at(wr)));
                if (own < 0.01 * r.level) continue;
                ++compared;
                worst = std::max(worst, std::fabs(20 * std::log10(got / own)));
                const double x = prototype_x(r, wr);
                if (x > 0.95 && x <= 1.0)
                    below_at_edge = std::min(below_at_edge,
                                             20 * std::log10(r.level * std::abs(reference_at(r, {0, wr})) / got));
            }
            std::printf("[ losses ] %s, Q %s / %s, slot %d: %.3g dB from the window's analysis, %.3f dB below "
                        "the lossless edge\n",
                        t.row, t.inductor_q, t.capacitor_q, slot, worst, below_at_edge);
            EXPECT_GT(compared, 100);
            EXPECT_LE(worst, 0.01);
            EXPECT_GE(below_at_edge, 0.05);
        }
    }
}


// The least attenuation (dB below the pass-band peak over 0.4 .. 1 rad/s) of a netlist's response
// in its stop band: on each side of the band, from where the attenuation first reaches
// `entered` outwards to the end of the sweep.
double least_stop_attenuation(const std::vector<std::pair<double, double>>& response, double entered) {
    double peak = 0;
    for (const auto& [w, v] : response)
        if (w >= 0.4 && w <= 1.0) peak = std::max(peak, v);
    double least = HUGE_VAL;
    for (const bool upper : {true, false}) {
        bool in_stop = false;
        const auto walk = [&](double w, double v) {
            if (upper ? w <= 1.0 : w >= 0.4) return;
            const double db = -20 * std::log10(v / peak);
            if (db >= entered) in_stop = true;
            if (in_stop) least = std::min(least, db);
        };
        if (upper) {
            for (const auto& [w, v] : response) walk(w, v);
        } else {
            for (auto it = response.rbegin(); it != response.rend(); ++it) walk(it->first, it->second);
        }
    }
    return least;
}

// Elliptic band passes with the stop band entered as 40 dB of attenuation, plain and with "Zig
// Zag": the ladders keep it, their netlists, run as written by ngspice, at least 40 dB down on
// both sides from where the attenuation first reaches it. With "Zig Zag" the moved transmission
// zeros once left a lobe of 39.0 dB (order 5) and 39.3 dB (order 7) beyond the edge, because the
// design was held to the entry at its edge only; it is now held to it over its whole stop band.
// A zig-zag G(s) whose stop band falls short of the entry is still refused by the synthesis, with
// a notice giving the lobe and the entry: asked for 0.5 dB more than the delivered one reaches.
TEST_F(PassiveScreeningCommandTest, AnEnteredStopBandAttenuationIsKeptOrTheRunIsRefused) {
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    struct attenuation_row {
        int order;
        bool zig_zag;
    };
    for (const attenuation_row& t : {attenuation_row{5, false}, attenuation_row{7, false}, attenuation_row{5, true},
                                     attenuation_row{7, true}}) {
        SCOPED_TRACE("Elliptic " + std::to_string(t.order) + (t.zig_zag ? " Zig Zag" : ""));
        design("Elliptic", "Band Pass", t.order, "50", "50");
        select(m->StopBand, "Atten (dB)");
        m->RefreshControls();
        type_text(m->F3, "40");
        ASSERT_EQ(m->F3txt->Caption(), "Stop Band Atten");
        ASSERT_NO_FATAL_FAILURE(click_zig_zag_if(t.zig_zag));
        ASSERT_TRUE(windows_without_notice());
        double least_shown = HUGE_VAL;
        for (int slot : shown) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            const double least = least_stop_attenuation(
                ngspice_load_voltage(band_form_check_file::window_netlist(cir[slot].icount, 1.0L),
                                     ".AC DEC 5000 0.00795774715459 3.18309886184"),
                40);
            std::printf("[ stop band ] Elliptic %d, slot %d: at least %.3f dB\n", t.order, slot, least);
            EXPECT_GE(least, 40 - 0.01);
            least_shown = std::min(least_shown, least);
        }
        if (t.zig_zag) {
            // The same G(s) against an entry 0.5 dB above what it reaches.
            sink_.notices.clear();
            const double entered = stopdb;
            stopdb = 40.5;
            EXPECT_TRUE(spread_stop_band_misses_entry(true, false));
            stopdb = entered;
            ASSERT_EQ(sink_.notices.size(), 1u);
            const auto& n = sink_.notices[0];
            const std::string lead = "The Design Reaches Only ";
            ASSERT_EQ(n.title.rfind(lead, 0), 0u) << n.title;
            EXPECT_NEAR(std::stod(n.title.substr(lead.size())), least_shown, 0.02) << n.title;
            EXPECT_NE(n.title.find(" dB in the Stop Band at "), std::string::npos) << n.title;
            EXPECT_EQ(n.line1, "Below the Entered 40.5 dB: the Spread Transmission Zeros Leave a Lower Lobe");
            EXPECT_EQ(n.line2, "Clear Zig Zag (Hi/Lo 2) or Enter a Stop Band Ratio");
            EXPECT_FALSE(spread_stop_band_misses_entry(false, false));
        }
        select(m->StopBand, "Ratio");
        m->RefreshControls();
        type_text(m->F3, "1.2");
    }
}


// The stated stop band of a summary: its ratio and attenuation (-1 where a row is missing).
struct stated_stop_band {
    double ratio = -1, attenuation = -1;
};
stated_stop_band stated_in(const spec_summary& s) {
    stated_stop_band b;
    for (const summary_row& r : s.rows) {
        if (r.text.rfind("Stop Band Ratio = ", 0) == 0) b.ratio = std::stod(r.text.substr(18));
        if (r.text.rfind("Stop Band Attenuation = ", 0) == 0) b.attenuation = std::stod(r.text.substr(24));
    }
    return b;
}

// "Zig Zag" band passes through "Synthesize Filter" between 50 and 50 ohm, even and odd, by ratio
// and by attenuation: the transfer-function view ("Sdomain") and every result window state the
// stop band their ladders reach. Each window's netlist, run as written by ngspice on a dense sweep over
// four decades, has its least attenuation beyond the stated edges (ratio R: the band's edges
// 0.4 .. 1 rad/s widened to R times the width, both sides) within 0.01 dB of the stated figure;
// an attenuation entered is at most the one stated (the even elliptic by attenuation is built to
// 0.5 dB more, from the ratio 1.870 where the closed form reaches 40 dB from 1.848). Where a
// closed form exists (the even-order modified
// elliptic and Chebyshev II, tools/even_modified_stop_band_reference.py) the stated figures are
// its own: before, an even elliptic stated the 19.66 / 43.52 dB of a design whose stop band began
// at 1.2116 / 1.2027 while its ladders reached 17.87 / 42.47 dB at the entered 1.2, an even
// Chebyshev II at 45 dB stated the ratio 2.286 of the design before its rebuild, and the odd
// designs given by their attenuation held only the stop edge to it (the lobe beyond fell to
// 44.39 / 43.04 / 42.75 dB for the Chebyshev II 3 / 5 / 7, 39.0 dB for the elliptic 5) and were
// refused by the synthesis while the transfer-function view still stated the entry.
TEST_F(PassiveScreeningCommandTest, ZigZagTitlesStateTheStopBandTheirLaddersReach) {
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    struct zig_zag_row {
        const char* type;
        int order, order_hi;  // order_hi 0: "Asymmetric" off
        bool by_attenuation;
        const char* entry;
        double ratio, attenuation;  // the closed form's; 0 where there is none
    };
    const zig_zag_row rows[] = {
        {"Elliptic", 4, 0, false, "1.2", 1.2, 19.054302},
        {"Elliptic", 4, 4, false, "1.2", 1.2, 19.054302},
        {"Elliptic", 6, 0, false, "1.2", 1.2, 43.303679},
        {"Chebyshev II", 4, 0, false, "1.2", 1.2, 14.369029},
        {"Hourglass", 4, 0, false, "1.2", 0, 0},
        {"Elliptic", 4, 0, true, "40", 0, 0},
        {"Chebyshev II", 4, 0, true, "45", 2.439939690, 45},
        {"Chebyshev II", 3, 0, true, "45", 0, 45},
        {"Chebyshev II", 5, 0, true, "45", 0, 45},
        {"Chebyshev II", 7, 0, true, "45", 0, 45},
        {"Elliptic", 5, 0, true, "40", 0, 40},
        {"Hourglass", 5, 0, true, "40", 0, 40},
    };
    for (const zig_zag_row& t : rows) {
        SCOPED_TRACE(std::string(t.type) + " " + std::to_string(t.order) + "/" + std::to_string(t.order_hi) + " " +
                     (t.by_attenuation ? "attenuation " : "ratio ") + t.entry);
        design(t.type, "Band Pass", t.order, "50", "50");
        if (t.order_hi != 0) {
            m->Asymmetric->SetChecked(true);
            m->RefreshControls();
            type_text(m->OrderHi, std::to_string(t.order_hi));
        }
        select(m->StopBand, t.by_attenuation ? "Atten (dB)" : "Ratio");
        m->RefreshControls();
        type_text(m->F3, t.entry);
        if (t.order_hi != 0) type_text(m->F3a, t.entry);
        ASSERT_EQ(m->F3txt->Caption(), std::string(t.order_hi != 0 ? "Low Stop " : "Stop Band ") +
                                           (t.by_attenuation ? "Atten" : "Ratio"));
        ASSERT_TRUE(m->ZigZag->Visible());
        m->ZigZag->SetChecked(true);
        m->RefreshControls();
        sink_.notices.clear();
        click_and_look();
        ASSERT_TRUE(windows_without_notice());
        // The transfer-function view of the same entries, from its button.
        m->Sdomain->Click();
        Application()->ProcessMessages();
        ASSERT_TRUE(sink_.notices.empty()) << sink_.notices.front().line1;
        ASSERT_EQ(gslcl.val, 1);
        const stated_stop_band view = stated_in(build_spec_summary(gslcl, false));
        m->ZigZag->SetChecked(false);
        m->Asymmetric->SetChecked(false);
        ASSERT_GT(view.ratio, 1);
        ASSERT_GT(view.attenuation, 0);
        if (t.by_attenuation) { EXPECT_GE(view.attenuation, std::stod(t.entry) - 1e-9); }
        if (t.ratio > 0) { EXPECT_NEAR(view.ratio, t.ratio, 5e-4 * t.ratio); }
        if (t.attenuation > 0) { EXPECT_NEAR(view.attenuation, t.attenuation, 0.01); }
        for (int slot : shown) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            const stated_stop_band window = stated_in(build_spec_summary(cir[slot].param, false));
            EXPECT_EQ(window.ratio, view.ratio);
            EXPECT_EQ(window.attenuation, view.attenuation);
            // The stated edges about the band 0.4 .. 1 rad/s, from the ratio the summary rounds.
            const param& p = gslcl.param;
            const double ratio = p.passf / ((p.itype == 5 || p.itype == 6) && !p.ldb ? 1.0 : p.cutdel);
            EXPECT_NEAR(ratio, view.ratio, 5e-4 * ratio);
            const double width = ratio * 0.6;
            const double lower_edge = (std::sqrt(width * width + 1.6) - width) / 2, upper_edge = lower_edge + width;
            double lowest[2] = {HUGE_VAL, HUGE_VAL};
            int points[2] = {0, 0};
            const std::string netlist = band_form_check_file::window_netlist(cir[slot].icount, 1.0L);
            char at_edges[96];
            std::snprintf(at_edges, sizeof at_edges, ".AC LIN 2 %.15g %.15g", lower_edge / (2 * M_PI),
                          upper_edge / (2 * M_PI));
            for (const std::string& sweep : {std::string(".AC DEC 20000 0.00159154943092 7.95774715459"),
                                             std::string(at_edges)}) {
                for (const auto& [w, v] : ngspice_load_voltage(netlist, sweep)) {
                    const int side = w <= lower_edge * (1 + 1e-12) ? 0 : w >= upper_edge * (1 - 1e-12) ? 1 : -1;
                    if (side < 0) continue;
                    ++points[side];
                    lowest[side] = std::min(lowest[side], -20 * std::log10(v / 0.5));
                }
            }
            std::printf("[ stop band ] slot %d: ratio %g, stated %.4f dB, ngspice %.4f / %.4f dB\n", slot, view.ratio,
                        view.attenuation, lowest[0], lowest[1]);
            EXPECT_GT(points[0], 1000);
            EXPECT_GT(points[1], 1000);
            EXPECT_NEAR(std::min(lowest[0], lowest[1]), view.attenuation, 0.01);
        }
        select(m->StopBand, "Ratio");
        m->RefreshControls();
        type_text(m->F3, "1.2");
    }
}

// Odd-order "Hi/Lo 2" band passes with the stop band entered as an attenuation. The design is
// searched to keep the entry over its whole stop band, and every Chebyshev II ladder shown
// keeps it: its netlist, run as written by ngspice, is at least the entry down on both sides
// from where the attenuation first reaches it. The hold after the synthesis covers these
// designs too (it left every two-sided band alone, and "Hi/Lo 2" makes the band two-sided of
// equal orders, so a G(s) below the entry would have been shown as meeting it): the same G(s)
// against an entry 0.5 dB above what the ladders reach is refused, with the lobe ngspice
// measured. The odd Elliptic design is refused for its ladder, as in ratio mode.
TEST_F(PassiveScreeningCommandTest, OddHiLo2GivenByItsAttenuationKeepsItOverTheWholeStopBand) {
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    struct entered_row {
        const char* type;
        int order;
        const char* entered;  // dB
        bool delivered;       // else refused for its ladder
    };
    const entered_row rows[] = {
        {"Chebyshev II", 3, "30", true}, {"Chebyshev II", 5, "30", true}, {"Chebyshev II", 7, "30", true},
        {"Chebyshev II", 5, "40", true}, {"Chebyshev II", 7, "40", true}, {"Elliptic", 5, "40", false},
    };
    const kept_graph_range kept;
    for (const entered_row& t : rows) {
        SCOPED_TRACE(std::string(t.type) + " " + std::to_string(t.order) + " at " + t.entered + " dB");
        design(t.type, "Band Pass", t.order, "50", "50");
        select(m->StopBand, "Atten (dB)");
        m->RefreshControls();
        type_text(m->F3, t.entered);
        ASSERT_EQ(m->F3txt->Caption(), "Stop Band Atten");
        ASSERT_TRUE(m->PasHiLo2->Visible());
        m->PasHiLo2->SetChecked(true);
        m->RefreshControls();
        sink_.notices.clear();
        gs.val = 0;
        minf = cutfr / 10;
        maxf = cutfr * 10;
        click_and_look();
        const double entry = std::stod(t.entered);
        if (!t.delivered) {
            EXPECT_EQ(shows, 0);
            EXPECT_TRUE(shown.empty());
            ASSERT_EQ(sink_.notices.size(), 1u);
            EXPECT_EQ(sink_.notices[0].line1, "Odd Order Hi/Lo 2 Gives No Ladder of This Design");
        } else {
            EXPECT_TRUE(windows_without_notice());
            double least_shown = HUGE_VAL;
            for (int slot : shown) {
                SCOPED_TRACE("slot " + std::to_string(slot));
                const double least = least_stop_attenuation(
                    ngspice_load_voltage(band_form_check_file::window_netlist(cir[slot].icount, 1.0L),
                                         ".AC DEC 5000 0.00795774715459 3.18309886184"),
                    entry);
                std::printf("[ stop band ] %s %d at %s dB, slot %d: at least %.4f dB\n", t.type, t.order, t.entered,
                            slot, least);
                EXPECT_GE(least, entry - 0.01);
                least_shown = std::min(least_shown, least);
            }
            ASSERT_FALSE(shown.empty());
            // The same G(s) against an entry 0.5 dB above what its ladders reach.
            sink_.notices.clear();
            const double entered = stopdb;
            stopdb = least_shown + 0.5;
            EXPECT_TRUE(spread_stop_band_misses_entry(true, true));
            stopdb = entered;
            ASSERT_EQ(sink_.notices.size(), 1u);
            const auto& n = sink_.notices[0];
            const std::string lead = "The Design Reaches Only ";
            ASSERT_EQ(n.title.rfind(lead, 0), 0u) << n.title;
            EXPECT_NEAR(std::stod(n.title.substr(lead.size())), least_shown, 0.02) << n.title;
            EXPECT_EQ(n.line2, "Clear Zig Zag (Hi/Lo 2) or Enter a Stop Band Ratio");
        }
        m->PasHiLo2->SetChecked(false);
        select(m->StopBand, "Ratio");
        m->RefreshControls();
        type_text(m->F3, "1.2");
    }
}

// Even elliptic and Chebyshev II low and band passes with the even-order modification ("Even
// Order Mod", "Mod Pass", "Mod Stop", as the window starts them), without "Zig Zag". The elliptic
// by ratio 1.2 keeps its one correction of the rebuilt ratio, so its equiripple stop band begins a
// little beyond the entered edge (1.2116 for order 4, 1.2027 for order 6), and the title stated
// the attenuation there: 19.66 / 43.52 dB, where the ladders reach 17.85 / 42.40 dB at the stated
// edge. The Chebyshev II given 45 dB stated the ratio 2.286 of its design before the map, where
// the ladders reach 38.7 dB; the mapped design reaches 45 dB from 2.440 (the closed form of
// tools/even_modified_stop_band_reference.py: 2.439939690). The titles now state the least
// attenuation beyond the stated edge and the ratio the entry is reached from: every window's
// netlist, run as written by ngspice on a dense sweep with points on the stated edges themselves,
// reaches the stated attenuation there and beyond.
TEST_F(PassiveScreeningCommandTest, EvenModifiedDesignsStateTheStopBandTheirLaddersReach) {
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    struct even_row {
        const char* type;
        const char* cls;
        int order;
        const char* attenuation;  // nullptr: the ratio 1.2
        double ratio;             // the closed form's; 0 where the design has none
    };
    const even_row rows[] = {
        {"Elliptic", "Low Pass", 4, nullptr, 1.2},          {"Elliptic", "Low Pass", 6, nullptr, 1.2},
        {"Elliptic", "Band Pass", 4, nullptr, 1.2},         {"Elliptic", "Band Pass", 6, nullptr, 1.2},
        {"Chebyshev II", "Low Pass", 4, "45", 2.439939690}, {"Chebyshev II", "Band Pass", 4, "45", 2.439939690},
    };
    for (const even_row& t : rows) {
        SCOPED_TRACE(std::string(t.type) + " " + t.cls + " " + std::to_string(t.order));
        design(t.type, t.cls, t.order, "50", "50");
        if (t.attenuation != nullptr) {
            select(m->StopBand, "Atten (dB)");
            m->RefreshControls();
            type_text(m->F3, t.attenuation);
        }
        m->RefreshControls();
        ASSERT_TRUE(m->EvenOrder->Visible() && m->EvenOrder->Checked());
        sink_.notices.clear();
        click_and_look();
        ASSERT_TRUE(windows_without_notice());
        const bool band = std::string(t.cls) == "Band Pass";
        for (int slot : shown) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            const stated_stop_band stated = stated_in(build_spec_summary(cir[slot].param, false));
            EXPECT_NEAR(stated.ratio, t.ratio, 5e-4 * t.ratio);
            if (t.attenuation != nullptr) { EXPECT_EQ(stated.attenuation, std::stod(t.attenuation)); }
            // The stated edges: the ratio times 1 rad/s, or the band 0.4 .. 1 rad/s widened to the
            // ratio times its width (the exact ratio, which the summary rounds).
            const param& p = cir[slot].param;
            const double ratio = p.passf / (p.itype == 6 && !p.ldb ? 1.0 : p.cutdel);
            const double width = ratio * 0.6;
            const double lower_edge = band ? (std::sqrt(width * width + 1.6) - width) / 2 : 0;
            const double upper_edge = band ? lower_edge + width : ratio;
            const std::string netlist = band_form_check_file::window_netlist(cir[slot].icount, 1.0L);
            char at_edges[96];
            std::snprintf(at_edges, sizeof at_edges, ".AC LIN 2 %.15g %.15g", (band ? lower_edge : 1.0) / (2 * M_PI),
                          upper_edge / (2 * M_PI));
            double lowest = HUGE_VAL;
            int points = 0;
            for (const std::string& sweep : {std::string(".AC DEC 20000 0.00159154943092 7.95774715459"),
                                             std::string(at_edges)}) {
                for (const auto& [w, v] : ngspice_load_voltage(netlist, sweep)) {
                    const bool stop = w >= upper_edge * (1 - 1e-12) || (band && w <= lower_edge * (1 + 1e-12));
                    if (!stop) continue;
                    ++points;
                    lowest = std::min(lowest, -20 * std::log10(v / 0.5));
                }
            }
            std::printf("[ stop band ] slot %d: ratio %g, stated %.2f dB, ngspice %.4f dB\n", slot, stated.ratio,
                        stated.attenuation, lowest);
            EXPECT_GT(points, 1000);
            // Never more than the ladders reach; the elliptic low passes reach a little more at
            // their edge than the prototype the title reads (17.86 against 17.85, 42.43 against
            // 42.40 dB: the edge lies on the steep side, where 1e-4 of the frequency is 0.01 dB).
            EXPECT_LE(stated.attenuation, lowest + 0.01);
            EXPECT_GE(stated.attenuation, lowest - (band ? 0.01 : 0.05));
        }
        select(m->StopBand, "Ratio");
        m->RefreshControls();
        type_text(m->F3, "1.2");
    }
}

}  // namespace lumped_reference_file

namespace {

// A ladder of plain inductors and capacitors walked by hand from its load zl (voltage 1) to its
// input: the voltage and current there (no line of the program's analysis).
struct walked_input {
    std::complex<double> v, i;
};
walked_input walk_to_input(const circuit& c, double w, std::complex<double> zl) {
    using cd = std::complex<double>;
    cd v = 1.0, i = 1.0 / zl;
    for (int p = c.nele; p >= 1; --p) {
        const double x = static_cast<double>(c.siz[p]);
        const cd z = c.typ[p] == circuit::inductor ? cd(0, w * x) : 1.0 / cd(0, w * x);
        if (c.ori[p] == circuit::series)
            v += i * z;
        else
            i += v / z;
    }
    return {v, i};
}

// The transducer gain in dB of such a ladder from `rs` into zl.
double walked_gain_db(const circuit& c, double rs, double w, std::complex<double> zl) {
    const auto [v, i] = walk_to_input(c, w, zl);
    // Load power per available power: a Thevenin source 1 V behind rs, a Norton one 1 A beside it.
    const double load = zl.real() / std::norm(zl);
    return 10 * std::log10(c.src == 'I' ? 4 * load / (std::norm(i + v / rs) * rs) : 4 * rs * load / std::norm(v + i * rs));
}

// The stop band is held between the tables, beyond their span with their end rows held: between
// 50 ohm and 50 ohm + L a Butterworth 5 must keep, at every sample more than 3.5 dB down, at most
// 1 dB above the design's own attenuation. Rows 0.1 .. 10 rad/s: with 5 H it does (delivered;
// ngspice on the window's netlist as written, tabulated load and all, 0.07 dB in the pass band
// and 0.76 dB above in the stop band); with 20 H the pass band stays within 0.83 dB (the pass
// band check lets it through) but the stop band rises 2 dB at 1.33 rad/s (it was delivered
// before the stop band was held). The same 20 H over 0.1 .. 1 rad/s holds the end row
// 50 + j20 ohm beyond 1 rad/s, which lets the stop band up 1.6 dB: refused, the notice saying its
// figure lies beyond the tables (it was delivered while the stop band beyond the span went
// unchecked). Each refused run's ladders are walked by hand into the load the tables stand for
// against the closed form 4 rs rl / (rs + rl)^2 / (1 + w^10).
TEST_F(PassiveScreeningCommandTest, TheStopBandIsHeldBetweenTheTables) {
    struct row {
        double henry, top;  // the load's inductance; the table's last row, rad/s
        bool delivered;
        double rise;        // the refusal's figure, dB
        bool beyond;
    };
    const row rows[] = {{5, 10, true, 0, false}, {20, 10, false, 2.01, false}, {20, 1, false, 1.6, true}};
    const bool spice = !calvera::testing::find_ngspice().empty();
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(r.henry) + " H to " + std::to_string(r.top) + " rad/s");
        design("Butterworth", "Low Pass", 5, "50", "50");
        complex_load_table("Cartesian", "Ind", 50, r.henry, 0.1, r.top, 41);
        const double rl = std::abs(std::complex<double>(50, r.henry));
        EXPECT_NEAR(rlvalue, rl, 1e-6 * rl);
        check(m->ZCirRLcomp, false);
        check(m->ZtuneCir, false);
        synthesize_afresh();
        if (r.delivered) {
            ASSERT_TRUE(sink_.notices.empty()) << sink_.notices.front().line2;
            ASSERT_FALSE(shown.empty());
            if (spice) {
                const spice_fit f = first_window_in_ngspice(r.henry, 50, r.top);
                std::printf("ngspice, %g H: pass band %.4f dB from the closed form, stop band %.4f dB above it\n",
                            r.henry, f.pass_db, f.stop_db);
                EXPECT_LE(f.pass_db, 1.0);
                EXPECT_LE(f.stop_db, 1.0);
            }
        } else {
            ASSERT_EQ(sink_.notices.size(), 1u);
            EXPECT_EQ(sink_.notices[0].title, "No Circuits Found");
            char figure[40];
            std::snprintf(figure, sizeof figure, "%.3g dB", r.rise);
            EXPECT_EQ(sink_.notices[0].line2,
                      std::string(r.beyond ? "Beyond the Tables (End Rows Held)" : "Between the Complex Terminations") +
                          " the Closest Circuit Rises " + figure + " Above the Design's Stop Band at 1.334 R/S");
            EXPECT_TRUE(shown.empty());
            // Every ladder the run built lets the stop band up by the notice's figure.
            int walked = 0;
            for (int s = 1; s <= 8; ++s) {
                const circuit& c = cir[s];
                if (c.val == 0 || c.nele != 5) continue;
                ++walked;
                double rise = -1e9;
                for (double x = 1.06; x <= 10; x *= 1.002) {
                    const double want = butterworth_gain_db(50, rl, x);
                    if (want < butterworth_gain_db(50, rl, 0) - 3.5)
                        rise = std::max(rise, walked_gain_db(c, 50, x, held_load(x, r.henry, r.top)) - want);
                }
                std::printf("walked slot %d: %.3f dB above the closed form\n", s, rise);
                EXPECT_NEAR(rise, r.rise, 0.01) << s;
            }
            EXPECT_GE(walked, 1);
        }
    }
    plain_terminations();
}

// The joined transducer gains in dB of a two-channel diplexer of plain inductors and
// capacitors from `rs`, each channel into 50 ohm + j w L, walked by hand: each channel from its
// load to the common port, the two in parallel there behind the source (no line of the
// program's analysis).
std::array<double, 2> walked_diplexer_db(const circuit& first, const circuit& second, double rs, double w, double henry) {
    using cd = std::complex<double>;
    const cd zl(50.0, w * henry);
    cd v_in[2], z_in[2];
    for (int k = 0; k < 2; ++k) {
        const walked_input in = walk_to_input(k == 0 ? first : second, w, zl);
        v_in[k] = in.v;
        z_in[k] = in.v / in.i;
    }
    const cd zp = 1.0 / (1.0 / z_in[0] + 1.0 / z_in[1]);
    const cd port = zp / (zp + rs);
    std::array<double, 2> out{};
    for (int k = 0; k < 2; ++k)
        out[static_cast<std::size_t>(k)] = 10 * std::log10(4 * rs * zl.real() * std::norm(port / v_in[k]) / std::norm(zl));
    return out;
}

// A low/high "Diplexer 1" between complex tables is held as one circuit: both channels joined at
// the common port and driven from the design's 50 ohm source, each channel's transducer gain
// into 50 ohm + L against the same joined pair between plain loads, in its pass band within
// 1 dB and in its stop band (beyond the table its end row held) at most 1 dB above. 0.5 H over 0.1 .. 10 rad/s is
// delivered; 10 H over 0.1 .. 1 keeps the pass bands (0.58 dB) but lets the low channel's stop
// band up 1.55 dB near 0.95 rad/s, and 20 H misses the pass band by 1.22 dB: both refused (both
// were shown unchecked, the channels' own check holding them between plain loads only).
// Without a table the diplexer is delivered. Outside truth: the pair walked by hand against the
// closed form of the constant-resistance Butterworth pair, 4 rs rl / (rs + rl)^2 / (1 + x^10)
// and x^10 times that (x the frequency over the crossover).
TEST_F(PassiveScreeningCommandTest, DiplexerChannelsAreHeldBetweenComplexTerminations) {
    struct row {
        double henry, top;  // 0: no table
        bool delivered;
        const char* reason;
    };
    const row rows[] = {{0, 0, true, ""},
                        {0.5, 10, true, ""},
                        {10, 1, false, " Above the Design's Stop Band at "},
                        {20, 1, false, "Between the Complex Terminations the Closest Circuit Misses the Design by "}};
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(r.henry) + " H to " + std::to_string(r.top) + " rad/s");
        design("Butterworth", "Diplexer 1", 5, "50", "50");
        m->DipType->SetItemIndex(0);
        m->RefreshControls();
        if (r.henry > 0) complex_load_table("Cartesian", "Ind", 50, r.henry, 0.1, r.top, 41);
        check(m->ZCirRLcomp, false);
        check(m->ZtuneCir, false);
        synthesize_afresh();
        Application()->ProcessMessages();
        const bool channels_shown = Main->CirDrawWindows[1] && Main->CirDrawWindows[1]->Visible() &&
                                    Main->CirDrawWindows[2] && Main->CirDrawWindows[2]->Visible();
        // The pair as the synthesis left it, walked by hand.
        const circuit& low = cir[1];
        const circuit& high = cir[2];
        ASSERT_EQ(low.nele, 5);
        ASSERT_EQ(high.nele, 5);
        const double wc = cutfr, rl = static_cast<double>(low.rl), rs = 50;
        const double level = 10 * std::log10(4 * rs * rl / ((rs + rl) * (rs + rl)));
        double pass = 0, stop = -1e9;
        for (double w = 0.1 * wc; w <= (r.top > 0 ? r.top : 10.0); w *= 1.01) {
            const double x = w / wc;
            const std::array<double, 2> got = walked_diplexer_db(low, high, rs, w, r.henry);
            const double want[2] = {level - 10 * std::log10(1 + std::pow(x, 10)),
                                    level - 10 * std::log10(1 + std::pow(x, -10))};
            for (int k = 0; k < 2; ++k) {
                if (want[k] >= level - 3.5)
                    pass = std::max(pass, std::abs(got[static_cast<std::size_t>(k)] - want[k]));
                else
                    stop = std::max(stop, got[static_cast<std::size_t>(k)] - want[k]);
            }
        }
        std::printf("walked pair, %g H to %g rad/s: pass bands %.3f dB from the closed form, stop bands %.3f dB above it\n",
                    r.henry, r.top, pass, stop);
        if (r.delivered) {
            for (const auto& n : sink_.notices) ADD_FAILURE() << n.title << " | " << n.line1 << " | " << n.line2;
            EXPECT_TRUE(channels_shown);
            EXPECT_LE(pass, 1.0);
            EXPECT_LE(stop, 1.0);
        } else {
            ASSERT_EQ(sink_.notices.size(), 1u);
            EXPECT_EQ(sink_.notices[0].title, "No Circuits Found");
            EXPECT_NE(sink_.notices[0].line2.find(r.reason), std::string::npos) << sink_.notices[0].line2;
            EXPECT_FALSE(Main->CirDrawWindows[1] && Main->CirDrawWindows[1]->Visible());
            EXPECT_GT(std::max(pass, stop), 1.0);
        }
        Main->CloseResultWindows();
    }
    plain_terminations();
}

struct diplexer_table_row {
    const char* family;
    double ripple;
    int order;
    double r;                                   // the design resistance: |Z| of the table at 1 rad/s
    std::vector<std::array<double, 3>> table;   // rad/s, real, imaginary
    std::vector<double> low;                    // element values from the source
    std::vector<std::array<double, 2>> low_volts;
    std::vector<double> high;
    std::vector<std::array<double, 2>> high_volts;
};

const std::vector<diplexer_table_row>& diplexer_table_reference() {
    static const std::vector<diplexer_table_row> rows = {
#include "diplexer_table_reference.inc"
    };
    return rows;
}

// A low/high "Diplexer 1" into a load table, each channel window's netlist as the window writes it
// (the tabulated load included) run by ngspice: each channel's load voltage from the window's
// ideal source at the common port equals what tools/gen_table_termination_reference.py
// --diplexer computes afresh (scipy's prototype realised as the channel ladder at the table's
// magnitude at the crossover, chain matrices into the table read by its rows), over 0.1 .. 10
// rad/s: inside the table's span (0.2 .. 5 rad/s) and beyond it, where its end rows are held.
// Butterworth and Chebyshev I 0.5 dB, order 5; the table rises in resistance and reactance.
TEST_F(PassiveScreeningCommandTest, DiplexerChannelNetlistsBetweenTablesRunInNgspice) {
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    for (const diplexer_table_row& r : diplexer_table_reference()) {
        SCOPED_TRACE(r.family);
        design(r.family, "Diplexer 1", r.order, "50", "50");
        m->DipType->SetItemIndex(0);
        m->RefreshControls();
        check(m->ComplexCir, true);
        m->RefreshControls();
        select(m->ZdefCirRS, "Real");
        m->ZdefCirRSClick(nullptr);
        m->GenResistorz->SetText("50");
        select(m->ZdefCirRL, "Cartesian");
        select(m->XdefCirRL, "Reac");
        for (std::size_t i = 0; i < r.table.size(); ++i)
            for (int col = 0; col < 3; ++col) {
                char text[40];
                std::snprintf(text, sizeof text, "%.17g", r.table[i][static_cast<std::size_t>(col)]);
                m->ZgridCirRL->SetCells(col, static_cast<int>(i) + 1, text);
            }
        // The crossover: the geometric mean of the two edits, 1 rad/s.
        type_text(m->F1, "1");
        if (m->F2->Visible()) type_text(m->F2, "1");
        check(m->ZCirRLcomp, false);
        check(m->ZtuneCir, false);
        synthesize_afresh();
        Application()->ProcessMessages();
        EXPECT_NEAR(cutfr, 1.0, 1e-12);
        for (const auto& n : sink_.notices) ADD_FAILURE() << n.title << " | " << n.line1 << " | " << n.line2;
        for (int k = 1; k <= 2; ++k) {
            const bool high = k == 2;
            SCOPED_TRACE(high ? "high channel" : "low channel");
            TCirDraw* w = Main->CirDrawWindows[static_cast<std::size_t>(k)].get();
            ASSERT_TRUE(w != nullptr && w->Visible());
            const circuit& c = w->record(view::view_plain, 0);
            const std::vector<double>& values = high ? r.high : r.low;
            ASSERT_EQ(c.nele, r.order);
            EXPECT_NEAR(static_cast<double>(c.rl) / r.r, 1.0, 1e-12);
            for (int i = 1; i <= c.nele; ++i)
                EXPECT_NEAR(static_cast<double>(c.siz[i]) / values[static_cast<std::size_t>(i - 1)], 1.0, 1e-9) << i;

            const double range[2] = {minf, maxf};
            minf = 0.1;
            maxf = 10;
            w->NetList->Click();
            Application()->ProcessMessages();
            minf = range[0];
            maxf = range[1];
            std::string text;
            for (int i = 0; i < w->DataNet->Lines()->Count(); ++i) text += w->DataNet->Lines()->Strings(i) + "\n";
            const auto [a, b] = load_table_nodes(text);
            ASSERT_FALSE(a.empty() || b.empty()) << text;
            EXPECT_NE(text.find("\n.AC DEC 200 0.015915494309"), std::string::npos) << text;
            // As written (its transient too), run once: status, log and AC results of that run.
            const calvera::testing::batch_run run = calvera::testing::run_netlist(text, false);
            EXPECT_EQ(run.status, 0) << run.log << text;
            const calvera::testing::raw_plot* ac = run.plot("AC");
            ASSERT_NE(ac, nullptr) << run.log << text;
            const auto* f = ac->vector("frequency");
            const auto* va = ac->vector("v(" + a + ")");
            const auto* vb = b != "0" ? ac->vector("v(" + b + ")") : nullptr;
            ASSERT_TRUE(f && va && (b == "0" || vb)) << text;
            ASSERT_EQ(f->size(), 401u);
            const std::vector<std::array<double, 2>>& volts = high ? r.high_volts : r.low_volts;
            double inside = 0, beyond = 0;
            for (std::size_t j = 0; j < volts.size(); ++j) {
                const std::size_t at = 5 * j;
                const double wj = 0.1 * std::pow(10.0, at / 200.0);
                EXPECT_NEAR(2 * M_PI * (*f)[at].real() / wj, 1.0, 1e-9);
                const std::complex<double> want(volts[j][0], volts[j][1]);
                const std::complex<double> got = (*va)[at] - (vb ? (*vb)[at] : 0.0);
                const double miss = std::abs(got - want) / std::abs(want);
                (wj >= 0.2 && wj <= 5 ? inside : beyond) = std::max(wj >= 0.2 && wj <= 5 ? inside : beyond, miss);
            }
            std::printf("%s %s channel in ngspice: %.3g inside the table, %.3g beyond it (relative)\n", r.family,
                        high ? "high" : "low", inside, beyond);
            EXPECT_LE(inside, 1e-6);
            EXPECT_LE(beyond, 1e-6);
        }
        Main->CloseResultWindows();
    }
    plain_terminations();
}

// Only the table's rows edited between two clicks of "Synthesize Filter" (no handler runs): the
// second run designs for the resistances the tables now give and builds its ladder from the
// design of those. It ended in "Unable to Compute Desired Filter": the command took the new
// resistances and recomputed G(s) but kept the reflection coefficient and Z(s) of the old ones,
// from which no ladder of the new design comes. After a delivered run (0.5 H) and after a
// refused one (50 H: the pass band 2.21 dB off), a 5 H load is delivered; its ladders, walked by
// hand into 50 ohm + j w 5 (held beyond the rows at 1 rad/s), keep the closed form
// 4 rs rl / (rs + rl)^2 / (1 + w^10) between 50 ohm and |50 + j5| within 0.1 dB over the pass band.
TEST_F(PassiveScreeningCommandTest, AnEditedTableIsDesignedForAtTheNextClick) {
    for (const char* first : {"0.5", "50"}) {
        SCOPED_TRACE(std::string("first ") + first + " H");
        design("Butterworth", "Low Pass", 5, "50", "50");
        complex_load(first, true);
        check(m->ZCirRLcomp, false);
        check(m->ZtuneCir, true);
        synthesize_afresh();
        EXPECT_EQ(sink_.notices.empty(), std::string(first) == "0.5");
        for (int row_index = 1; row_index <= 10; ++row_index) m->ZgridCirRL->SetCells(2, row_index, "5");
        synthesize_afresh();
        for (const auto& n : sink_.notices) ADD_FAILURE() << n.title << " | " << n.line1 << " | " << n.line2;
        ASSERT_FALSE(shown.empty());
        const double rl = std::abs(std::complex<double>(50, 5));
        EXPECT_NEAR(rlvalue, rl, 1e-9 * rl);
        for (int slot : shown) {
            const circuit& c = cir[slot];
            ASSERT_EQ(c.nele, 5) << slot;
            EXPECT_NEAR(static_cast<double>(c.rl), rl, 1e-9 * rl) << slot;
            double worst = 0;
            for (double x = 0.05; x <= 1.0001; x += 0.01)
                worst = std::max(worst, std::abs(walked_gain_db(c, 50, x, held_load(x, 5, 1)) - butterworth_gain_db(50, rl, x)));
            std::printf("slot %d: pass band %.4f dB from the closed form\n", slot, worst);
            EXPECT_LE(worst, 0.1) << slot;
        }
    }
    plain_terminations();
}

// The distributed page offers no complex terminations: its refresh hides "Complex Terminate" and
// clears it, so a box ticked and a table typed are undone before "Synthesize Filter" reads them,
// and the delivered line circuit (Butterworth 5, 1 GHz, ideal lines) works between the page's
// resistances with no table, which is what the variant stage held. (A variant that did reach the
// variant stage with a table is refused there: tests/synth/variant_finishing_test.cpp.)
TEST_F(PassiveScreeningCommandTest, DistributedCircuitsAreDeliveredWithoutTables) {
    for (const bool tables : {false, true}) {
        SCOPED_TRACE(tables ? "box ticked, table typed" : "plain terminations");
        click(m->FilImp, "Distrib");
        click(m->FilType, "Butterworth");
        click(m->HiLoPass, "Low Pass");
        m->RefreshControls();
        m->PhysType->SetItemIndex(0);
        type_text(m->Order, "5");
        type_text(m->F1, "1G");
        m->ComplexTrn->SetChecked(tables);
        if (tables) {
            series_rl_rows(m->ZdefTrnRL, m->XdefTrnRL, m->ZgridTrnRL, 0.2e9, "1e-9");
        }
        sink_.notices.clear();
        lhavetrn = 0;
        gs.val = 0;
        Main->DrawTrans->Click();
        Application()->ProcessMessages();
        for (const auto& n : sink_.notices) ADD_FAILURE() << n.title << " | " << n.line1 << " | " << n.line2;
        EXPECT_FALSE(m->ComplexTrn->Checked());
        EXPECT_FALSE(m->ComplexTrn->Visible());
        ASSERT_TRUE(Main->CirTlineWindows[1] && Main->CirTlineWindows[1]->Visible());
        const transline& t = Main->CirTlineWindows[1]->trn();
        EXPECT_EQ(t.ntabzs, -1);
        EXPECT_EQ(t.ntabzl, -1);
        EXPECT_EQ(t.lzmode, 0);
        Main->CloseResultWindows();
        lhavetrn = 0;
    }
    click(m->FilImp, "Lumped");
    m->RefreshControls();
}

}  // namespace

namespace hidden_band_options_file {

// One shown ladder: kind, orientation and value of each element, in order.
struct element {
    int typ;
    int ori;
    long double value;
};
using ladder = std::vector<element>;

std::vector<ladder> shown_ladders() {
    std::vector<ladder> out;
    for (int slot : shown) {
        const circuit& c = cir_bas[slot];
        ladder l;
        for (int i = 1; i <= c.nele; ++i) l.push_back({c.typ[i], c.ori[i], c.siz[i]});
        out.push_back(l);
    }
    return out;
}

// Clicks "Synthesize Filter" and gives the ladders shown, when the click showed them without a
// notice (named by `what` in the failure).
std::vector<ladder> delivered_ladders(std::vector<notice>& notices, const std::string& what) {
    notices.clear();
    gs.val = 0;
    click_and_look();
    for (const auto& n : notices) ADD_FAILURE() << what << ": " << n.title << " " << n.line1 << " " << n.line2;
    EXPECT_EQ(shows, 1) << what;
    EXPECT_FALSE(shown.empty()) << what;
    return shown_ladders();
}

void expect_same_ladders(const std::vector<ladder>& got, const std::vector<ladder>& fresh) {
    ASSERT_EQ(got.size(), fresh.size());
    for (std::size_t v = 0; v < got.size(); ++v) {
        SCOPED_TRACE("ladder " + std::to_string(v));
        ASSERT_EQ(got[v].size(), fresh[v].size());
        for (std::size_t i = 0; i < got[v].size(); ++i) {
            EXPECT_EQ(got[v][i].typ, fresh[v][i].typ) << i;
            EXPECT_EQ(got[v][i].ori, fresh[v][i].ori) << i;
            // Relative within 1e-9 (an ideal source's resistor is 0 in both).
            const long double a = got[v][i].value, b = fresh[v][i].value;
            EXPECT_LE(std::fabs(static_cast<double>(a - b)), 1e-9 * std::fabs(static_cast<double>(b))) << i;
        }
    }
}

// The doubly terminated Butterworth prototype of order n between r ohm at w rad/s, from the
// closed form g_k = 2 sin((2k - 1) pi / 2n): a low pass has L = g r / w and C = g / (r w), a
// high pass L = r / (g w) and C = 1 / (g r w). The reactive elements alternate between shunt
// and series from either end.
void expect_butterworth_values(const ladder& l, int n, double r, double w, bool high_pass) {
    std::vector<element> lc;
    for (const element& e : l)
        if (e.typ == circuit::inductor || e.typ == circuit::capacitor) lc.push_back(e);
    ASSERT_EQ(static_cast<int>(lc.size()), n);
    for (int k = 1; k <= n; ++k) {
        const element& e = lc[static_cast<std::size_t>(k - 1)];
        const double g = 2 * std::sin((2 * k - 1) * M_PI / (2 * n));
        const bool ind = e.typ == circuit::inductor;
        const double expected = high_pass ? (ind ? r / (g * w) : 1 / (g * r * w)) : (ind ? g * r / w : g / (r * w));
        EXPECT_LE(std::fabs(static_cast<double>(e.value) / expected - 1), 1e-9)
            << "element " << k << ": " << static_cast<double>(e.value) << " against " << expected;
        if (k > 1) {
            EXPECT_NE(e.ori, lc[static_cast<std::size_t>(k - 2)].ori) << "element " << k;
        }
    }
}

}  // namespace hidden_band_options_file

// Options that only band passes show ("Asymmetric" with its high-pass order, "High / Low Pass",
// "Hi/Lo 2", "Zig Zag") are ticked in a band pass that is synthesised; the class is then
// changed to a low or high pass (and the type to Butterworth 5 between 50 ohm): the options stay
// ticked while hidden and must not steer the new design. Each result equals the ladders a fresh
// start builds for the same entries, and its values are the textbook Butterworth prototype.
TEST_F(PassiveScreeningCommandTest, HiddenBandPassOptionsDoNotSteerALowOrHighPass) {
    using namespace hidden_band_options_file;
    struct option_case {
        const char* name;
        std::vector<TCheckBox* TMain::*> boxes;  // ticked in the band pass, in this order
        const char* order_hi;                    // the high-pass order typed, if any
        const char* type;                        // the band pass's type, order and terminations
        int order;
        const char* source;
        const char* load;
    };
    const option_case cases[] = {
        {"Asymmetric 5/3", {&TMain::Asymmetric}, "3", "Butterworth", 5, "50", "50"},
        {"High / Low Pass", {&TMain::PasHiLo}, nullptr, "Butterworth", 5, "50", "50"},
        {"Asymmetric 5/3 and High / Low Pass", {&TMain::Asymmetric, &TMain::PasHiLo}, "3", "Butterworth", 5, "0", "50"},
        {"Hi/Lo 2", {&TMain::PasHiLo2}, nullptr, "Elliptic", 4, "50", "30"},
        {"Zig Zag", {&TMain::ZigZag}, nullptr, "Elliptic", 6, "50", "50"},
    };
    for (const option_case& t : cases) {
        for (const char* cls : {"Low Pass", "High Pass"}) {
            SCOPED_TRACE(std::string(t.name) + ", then " + cls);
            TearDown();
            SetUp();
            design(t.type, "Band Pass", t.order, t.source, t.load);
            for (TCheckBox* TMain::*box : t.boxes) {
                m->RefreshControls();
                if (box == &TMain::PasHiLo && t.order_hi != nullptr) {
                    type_text(m->OrderHi, t.order_hi);
                    m->RefreshControls();
                }
                ASSERT_TRUE((m->*box)->Visible()) << (m->*box)->Caption();
                (m->*box)->SetChecked(true);
            }
            if (t.order_hi != nullptr) {
                m->RefreshControls();
                ASSERT_TRUE(m->OrderHi->Visible());
                type_text(m->OrderHi, t.order_hi);
            }
            m->RefreshControls();
            gs.val = 0;
            click_and_look();
            sink_.notices.clear();

            click(m->HiLoPass, cls);
            click(m->FilType, "Butterworth");
            m->RefreshControls();
            type_text(m->Order, "5");
            type_text(m->F1, "1");
            type_text(m->GenResistor, "50");
            type_text(m->LoadResistor, "50");
            m->RefreshControls();
            for (TCheckBox* TMain::*box : t.boxes) {
                EXPECT_TRUE((m->*box)->Checked());
                EXPECT_FALSE((m->*box)->Visible());
            }
            const std::vector<ladder> after = delivered_ladders(sink_.notices, "after the class change");
            ASSERT_FALSE(after.empty());
            const double w = static_cast<double>(cutfr);

            TearDown();
            SetUp();
            design("Butterworth", cls, 5, "50", "50");
            expect_same_ladders(after, delivered_ladders(sink_.notices, "fresh start"));
            EXPECT_EQ(static_cast<double>(cutfr), w);
            for (const ladder& l : after) expect_butterworth_values(l, 5, 50, w, std::string(cls) == "High Pass");
        }
    }
}

// The band pass of the High / Low quadruplet above (Butterworth 5/3 from an ideal source,
// "Asymmetric" and "High / Low Pass" ticked, the quadruplet 0.3, 1.6) is synthesised; the class
// is then changed and the quadruplet 0.8, 1.2 entered in the add-zeros dialog. The hidden boxes
// once placed the new zeros as for an asymmetric band pass and the low pass was refused
// ("Unable to Compute Desired Filter"). Now the ladders are those of a fresh start, and each
// vanishes at the entered quadruplet (+-0.8 +-j1.2 times the cut-off for a low pass, its image
// under s -> w^2 / s for a high pass), walked by hand at the complex frequency.
TEST_F(PassiveScreeningCommandTest, HiddenHighLowBoxesDoNotPlaceTheZerosOfALowOrHighPass) {
    using namespace hidden_band_options_file;
    using high_low_quadruplet_file::level_against_centre;
    const auto enter_zeros = [](const char* text) {
        Main->ZerosClick(Main->Zeros);
        for (int k = 1; k <= TAddZeros::box_count; ++k) AddZeros->Zero[k]->SetText("");
        AddZeros->Zero[1]->SetText(text);
        AddZeros->OKClick(AddZeros->OK);
        ASSERT_EQ(zerosor(), 1);
    };
    for (const char* cls : {"Low Pass", "High Pass"}) {
        SCOPED_TRACE(cls);
        TearDown();
        SetUp();
        high_low_quadruplet_band_pass("0");
        ASSERT_EQ(zerosor(), 1);
        ASSERT_FALSE(delivered_ladders(sink_.notices, "band pass").empty());
        sink_.notices.clear();

        click(m->HiLoPass, cls);
        m->RefreshControls();
        enter_zeros("0.8, 1.2");
        EXPECT_TRUE(m->Asymmetric->Checked() && !m->Asymmetric->Visible());
        EXPECT_TRUE(m->PasHiLo->Checked() && !m->PasHiLo->Visible());
        const std::vector<ladder> after = delivered_ladders(sink_.notices, "after the class change");
        ASSERT_FALSE(after.empty());
        const long double w0 = cutfr;
        complexl q(0.8L, 1.2L);
        if (std::string(cls) == "High Pass") q = complexl(0.8L, -1.2L) * (1.0L / (0.8L * 0.8L + 1.2L * 1.2L));
        for (int slot : shown) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            circuit a = cir_bas[slot];
            a.nores = 1;
            for (const complexl& z : {q, complexl(-q.re, q.im), complexl(q.re, -q.im)})
                EXPECT_LE(level_against_centre(a, z * w0, w0), 1e-9L) << static_cast<double>(z.re);
        }

        TearDown();
        SetUp();
        design("Butterworth", cls, 5, "0", "50");
        enter_zeros("0.8, 1.2");
        expect_same_ladders(after, delivered_ladders(sink_.notices, "fresh start"));
        EXPECT_EQ(cutfr, w0);
    }
}



