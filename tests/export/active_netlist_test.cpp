// The active and switched-capacitor SPICE netlist: the frame, the element, loss and op-amp
// lines and the stage blocks line by line on small hand-built circuits, and the netlists of
// synthesised designs run through ngspice against the circuit's own analysis.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "export/active_netlist.h"

#include <algorithm>
#include <sstream>
#include <clocale>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <limits>
#include <utility>
#include "support/comma_locale.h"
#include "support/ngspice_run.h"

#include "../active/active_design_fixture.h"
#include "active/delivered_check.h"

namespace {

using namespace active_test;

netlist_graph_range audio_range() {
    netlist_graph_range r;
    r.Minf = 2.0 * M_PI * 10.0;
    r.Maxf = 2.0 * M_PI * 1e5;
    r.Mint = 0.0;
    r.Maxt = 1e-2;
    return r;
}

// A hand-built circuit: stages of the given kinds, every part numbered by its slot, values in
// R[k] = 1000 * (k + 1) and C[k] = 1e-9 * (k + 1), none present until a test sets them.
std::unique_ptr<Actcir> circuit_of(std::initializer_list<int> kinds) {
    auto a = std::make_unique<Actcir>();
    a->casc = 1;
    a->param.sigdig = 6;
    a->param.cutfr = 1000.0;
    a->nVout = -1;
    int i = 0;
    for (const int k : kinds) {
        astage& g = a->stages[++i];
        g.type = k;
        g.rcon1 = 1.0L;
        for (int e = 0; e < astage::elements; ++e) {
            g.Rnum[e] = e;
            g.Cnum[e] = e;
            g.R[e] = 1000.0L * (e + 1);
            g.C[e] = 1e-9L * (e + 1);
        }
    }
    a->nbiq = i;
    return a;
}

void present(Actcir& a, int i, std::initializer_list<int> resistors, std::initializer_list<int> capacitors = {}) {
    for (const int k : resistors) a.stages[i].Rpres[k] = 1;
    for (const int k : capacitors) a.stages[i].Cpres[k] = 1;
}

// The stage lines: after the sources, up to the analysis cards.
std::vector<std::string> stage_lines(const Actcir& a) {
    const std::vector<std::string> all = write_active_netlist(a, audio_range());
    std::size_t k = a.lswitch ? 8 : 3;
    std::vector<std::string> out;
    for (; k < all.size() && all[k].rfind(".SAVE", 0) != 0; ++k) out.push_back(all[k]);
    return out;
}

std::vector<std::string> lines_from(const std::vector<std::string>& all, const std::string& first, std::size_t n) {
    for (std::size_t k = 0; k < all.size(); ++k)
        if (all[k] == first)
            return std::vector<std::string>(all.begin() + k, all.begin() + std::min(all.size(), k + n));
    return {};
}

// The ".TRAN" card and the lines after it, n in all.
std::vector<std::string> from_tran_card(const std::vector<std::string>& all, std::size_t n) {
    for (std::size_t k = 0; k < all.size(); ++k)
        if (all[k].rfind(".TRAN ", 0) == 0)
            return std::vector<std::string>(all.begin() + k, all.begin() + std::min(all.size(), k + n));
    return {};
}

// The numbers of a ".TRAN" card: print step, stop, start and, when written, the largest step.
std::vector<double> tran_numbers(const std::string& card) {
    std::istringstream in(card.substr(5));
    std::vector<double> v;
    double x = 0;
    while (in >> x) v.push_back(x);
    return v;
}

bool contains(const std::vector<std::string>& all, const std::string& line) {
    return std::find(all.begin(), all.end(), line) != all.end();
}

using lines_t = std::vector<std::string>;

TEST(ActiveNetlistFrame, OpAmpFilterSourcesAndCards) {
    auto a = circuit_of({stage_final_gain});
    present(*a, 1, {1, 2});
    struct frame_case {
        double cutfr;
        const char* pulse;
    };
    // The source carries its step beside its AC value (a pulse left in a comment gave the
    // transient analysis no input); the plot cards name their vectors only, behind a ".SAVE"
    // line that keeps the output for both analyses.
    for (const frame_case t :
         {frame_case{1000.0, "V1 1 0 AC 1 PULSE 0 1 0 1E-06 0"}, frame_case{9999.0, "V1 1 0 AC 1 PULSE 0 1 0 1E-07 0"},
          frame_case{1e4, "V1 1 0 AC 1 PULSE 0 1 0 1E-07 0"}, frame_case{2e5, "V1 1 0 AC 1 PULSE 0 1 0 5E-09 0"}}) {
        a->param.cutfr = t.cutfr;
        const lines_t all = write_active_netlist(*a, audio_range());
        const lines_t head(all.begin(), all.begin() + 5);
        EXPECT_EQ(head, (lines_t{"MULTIPLE ANALYSES", "*", t.pulse, "R101 1 2 2000", "R102 2 0 3000"}));
        const lines_t tail = lines_from(all, ".SAVE V(2)", 14);
        ASSERT_EQ(tail.size(), 14u);
        EXPECT_EQ(lines_t(tail.begin(), tail.begin() + 5),
                  (lines_t{".SAVE V(2)", ".AC DEC 200 10 100000", ".PLOT AC VDB(2)", ".PLOT AC VP(2)", ".PLOT AC VG(2)"}));
        // The transient's print step, span and largest step: 400 steps a period of the cut-off
        // (the fastest frequency of this stage), below the print step.
        ASSERT_EQ(tail[5].rfind(".TRAN  ", 0), 0u) << tail[5];
        const std::vector<double> tran = tran_numbers(tail[5]);
        ASSERT_EQ(tran.size(), 4u) << tail[5];
        EXPECT_NEAR(tran[0], 5e-5, 1e-12);
        EXPECT_NEAR(tran[1], 0.01, 1e-12);
        EXPECT_EQ(tran[2], 0.0);
        EXPECT_NEAR(tran[3], 2 * M_PI / t.cutfr / 400, 1e-5 * tran[3]);
        EXPECT_EQ(tail[6], ".PLOT TRAN V(2)");
        EXPECT_EQ(lines_t(all.end() - 7, all.end()),
                  (lines_t{".END", "", "", "*OpAmp Simple Model   1=+in   2=-in   3=Vo", ".SUBCKT OPAMP 1 2 3",
                           "E0 3 0 1 2 1.E+8", ".ENDS OPAMP"}));
    }
}

TEST(ActiveNetlistFrame, SwitchedCapacitorFrame) {
    auto a = circuit_of({stage_switched_cap});
    a->lswitch = 1;
    a->param.tn = 1e-4;
    a->stages[1].rcon1 = 1e-12L;
    present(*a, 1, {1, 2}, {4, 5});
    a->stages[1].iRpos[1] = 1;
    a->stages[1].iRpos[2] = -1;
    // The switches' on resistance gives the largest switched capacitor (3000 here) a time
    // constant of 1e-4 of a half period, whatever the cut-off: 5e-5 / (1e4 * 3000).
    struct sc_case {
        double cutfr;
        lines_t head;
        const char* model;
    };
    for (const sc_case& t :
         {sc_case{1000.0,
                  {"MULTIPLE ANALYSES", "*", "V1 3 0 PULSE 0 1 5.02E-05 1E-06 0", "", "*Positive Clock and Negative Clocks",
                   "VCP 1 0 PULSE 1 0 0 1E-07 1E-07 5E-05 0.0001", "VCN 2 0 PULSE 0 1 0 1E-07 1E-07 5E-05 0.0001", ""},
                  ".MODEL SGEN SW (VT=.5 VH=.4 RON=1.6667E-12 ROFF=1.6667E-02)"},
          sc_case{2e4,
                  {"MULTIPLE ANALYSES", "*", "V1 3 0 PULSE 0 1 5.001E-05 5E-08 0", "", "*Positive Clock and Negative Clocks",
                   "VCP 1 0 PULSE 1 0 0 5E-09 5E-09 5E-05 0.0001", "VCN 2 0 PULSE 0 1 0 5E-09 5E-09 5E-05 0.0001", ""},
                  ".MODEL SGEN SW (VT=.5 VH=.4 RON=1.6667E-12 ROFF=1.6667E-02)"}}) {
        a->param.cutfr = t.cutfr;
        const lines_t all = write_active_netlist(*a, audio_range());
        EXPECT_EQ(lines_t(all.begin(), all.begin() + 8), t.head);
        // The stage's nodes start at 4, above the source at 3; the switched resistors take
        // their subcircuits with the clocks at 1 and 2.
        EXPECT_EQ(stage_lines(*a),
                  (lines_t{"XR101 3 9 1 2 POSSWITCHCAP PARAMS: A=2000", "XR102 3 5 1 2 NEGSWITCHCAP PARAMS: A=3000",
                           "C104 9 4 5E-09", "C105 5 6 6E-09", "XA101 0 9 4 OPAMP", "XA102 0 5 6 OPAMP"}));
        for (const lines_t::value_type& l : all) EXPECT_NE(l.rfind(".AC", 0), 0u) << l;
        for (const lines_t::value_type& l : all) EXPECT_NE(l.rfind(".PLOT AC", 0), 0u) << l;
        EXPECT_TRUE(contains(all, ".TRAN  5E-05 0.01 0"));
        EXPECT_EQ(all.back(), t.model);
        EXPECT_TRUE(contains(all, ".ENDS POSSWITCHCAP"));
        EXPECT_TRUE(contains(all, ".ENDS NEGSWITCHCAP"));
    }
}

TEST(ActiveNetlistFrame, OpAmpModels) {
    auto a = circuit_of({stage_final_gain, stage_allpass});
    present(*a, 1, {1, 2});
    present(*a, 2, {1, 2, 3, 4});
    a->stages[2].Aop = 1e6L;
    a->stages[2].Bwp = 10.0L;
    // Ideal op-amps: no PARAMS, the simple model.
    lines_t all = write_active_netlist(*a, audio_range());
    EXPECT_TRUE(contains(all, "XA201 3 4 5 OPAMP"));
    EXPECT_TRUE(contains(all, "E0 3 0 1 2 1.E+8"));

    a->LAmp = 1;
    astage& first = a->stages[1];
    struct model_case {
        bool rop, rip, cip;
        lines_t model;
    };
    const lines_t head = {"*OpAmp Complex Model   1=+in   2=-in   10=Vo   A=G*Bw Product(Hz)   B=Bw(Hz)",
                          ".SUBCKT OPAMP 1 2 10", "+PARAMS: A=1.E+12 B=1.E+06"};
    for (const model_case& t :
         {model_case{false,
                     false,
                     false,
                     {"E1 3 0 1 2 1.0", "Rp 3 4 1.0", "Cp 4 0 {1/(6.283185307179586*B)}", "E2 10 0 4 0 {A/B}",
                      ".ENDS OPAMP"}},
          model_case{true,
                     true,
                     true,
                     {"Rin 1 2 2000000.", "Cin 1 2 3.e-12", "E1 3 0 1 2 1.0", "Rp 3 4 1.0",
                      "Cp 4 0 {1/(6.283185307179586*B)}",
                      "E2 5 0 4 0 {A/B}", "Rout 5 10 75.", ".ENDS OPAMP"}}}) {
        first.lRop = t.rop;
        first.lRip = t.rip;
        first.lCip = t.cip;
        first.Rop = 75.0L;
        first.Rip = 2e6L;
        first.Cip = 3e-12L;
        all = write_active_netlist(*a, audio_range());
        lines_t want = head;
        want.insert(want.end(), t.model.begin(), t.model.end());
        EXPECT_EQ(lines_t(all.end() - static_cast<long>(want.size()), all.end()), want);
        EXPECT_TRUE(contains(all, "XA201 3 4 5 OPAMP PARAMS: A=1000000 B=10"));
    }
    // A flag without its value, or a value without its flag, writes no line.
    first.Rip = 0.0L;
    first.lCip = 0;
    all = write_active_netlist(*a, audio_range());
    for (const std::string& l : all) {
        EXPECT_NE(l.rfind("Rin", 0), 0u);
        EXPECT_NE(l.rfind("Cin", 0), 0u);
    }
}

TEST(ActiveNetlistElements, CapacitorLossAndResistorCapacitanceForms) {
    // One final-gain stage: R1 from 1 to 2, C2 from 2 to ground.
    struct element_case {
        const char* name;
        bool caploss, rescap, crstage, showres, hz;
        long double Qc, Rs, Rp, Crnew;
        lines_t want;
    };
    // clang-format off
    const element_case cases[] = {
        {"plain", false, false, false, false, false, 0, 0, 0, 0, {"R101 1 2 2000", "C102 2 0 3E-09"}},
        {"series loss without the loss flag", false, false, false, false, false, 50, 7, 9, 0,
         {"R101 1 2 2000", "C102 2 0 3E-09"}},
        // The format's "/W" and "/F" forms are one constant-Q resistor to ngspice: Q / (2 pi f C)
        // in the AC analysis, the dominant frequency's Rq in the transient.
        {"Q per radian", true, false, false, false, false, 50, 0, 0, 0,
         {"R101 1 2 2000", "C102 2 0 3E-09", "Rq102 2 0 R={time > 0 ? 12345 : (hertz > 0 ? 2652582384.86/hertz : 12345)}"}},
        {"Q per hertz", true, false, false, false, true, 50, 0, 0, 0,
         {"R101 1 2 2000", "C102 2 0 3E-09", "Rq102 2 0 R={time > 0 ? 12345 : (hertz > 0 ? 2652582384.86/hertz : 12345)}"}},
        {"Q as a fixed resistance", true, false, false, true, false, 50, 0, 0, 0,
         {"R101 1 2 2000", "C102 2 0 3E-09", "Rq102 2 0 12345"}},
        {"series and parallel loss", true, false, false, false, false, 0, 7, 9, 0,
         {"R101 1 2 2000", "C102 2 3 3E-09", "Rs102 3 0 7", "Rp102 2 0 9"}},
        {"all three", true, false, false, true, false, 50, 7, 9, 0,
         {"R101 1 2 2000", "C102 2 3 3E-09", "Rq102 2 3 12345", "Rs102 3 0 7", "Rp102 2 0 9"}},
        // The resistor with its distributed capacitance: an R-C line, ngspice's LTRA.
        {"lossy line", false, true, true, false, false, 0, 0, 0, 1e-12L,
         {"OT101 1 0 2 0 LTRA_T101", ".MODEL LTRA_T101 LTRA R=2000 L=0 G=0 C=1E-12 LEN=1", "C102 2 0 3E-09"}},
        {"capacitance without the stage flag", false, true, false, false, false, 0, 0, 0, 1e-12L,
         {"R101 1 2 2000", "C102 2 0 3E-09"}},
        {"capacitance without the circuit flag", false, false, true, false, false, 0, 0, 0, 1e-12L,
         {"R101 1 2 2000", "C102 2 0 3E-09"}},
    };
    // clang-format on
    for (const element_case& t : cases) {
        auto a = circuit_of({stage_final_gain});
        present(*a, 1, {1}, {2});
        a->lCloss = t.caploss;
        a->lRdist = t.rescap;
        a->lshowres = t.showres;
        a->param.lhz = t.hz;
        astage& g = a->stages[1];
        g.lCrstage = t.crstage;
        g.Qc[2] = t.Qc;
        g.Rq[2] = 12345.0L;
        g.Rs[2] = t.Rs;
        g.Rp[2] = t.Rp;
        g.Crnew[1] = t.Crnew;
        const lines_t got = stage_lines(*a);
        EXPECT_EQ(got, t.want) << t.name;
        // The plotted node stays the stage's output whatever extra node a loss takes.
        EXPECT_EQ(from_tran_card(write_active_netlist(*a, audio_range()), 2).at(1), ".PLOT TRAN V(2)")
            << t.name;
    }
}

TEST(ActiveNetlistFrame, EmptyCircuitPlotsTheSourceOrTheLadderNode) {
    struct empty_case {
        bool sc, fdnr;
        int nall;
        int node;
    };
    for (const empty_case t : {empty_case{false, false, 0, 1}, empty_case{true, false, 0, 3},
                               empty_case{false, true, 0, 1}, empty_case{false, true, 1, 2}}) {
        auto a = circuit_of({});
        a->lswitch = t.sc;
        a->lfdnr = t.fdnr;
        a->nall = t.nall;
        a->param.tn = 1e-4;
        a->stages[1].rcon1 = 1.0L;
        const lines_t all = write_active_netlist(*a, audio_range());
        EXPECT_TRUE(stage_lines(*a).empty());
        EXPECT_EQ(from_tran_card(all, 2).at(1), ".PLOT TRAN V(" + std::to_string(t.node) + ")")
            << t.sc << t.fdnr << t.nall;
    }
}

TEST(ActiveNetlistFrame, UnknownKindsWriteNothingAndTakeNoNode) {
    for (const int kind : {0, 11, 14, 40, -3}) {
        auto a = circuit_of({stage_final_gain, kind, stage_final_gain});
        present(*a, 1, {1, 2});
        present(*a, 2, {1, 2});
        present(*a, 3, {1, 2});
        a->nVout = 2;
        const lines_t all = write_active_netlist(*a, audio_range());
        EXPECT_EQ(stage_lines(*a), (lines_t{"R101 1 2 2000", "R102 2 0 3000", "R301 2 3 2000", "R302 3 0 3000"}))
            << kind;
        // nVout names the skipped stage: the plotted node is the last stage's output.
        EXPECT_EQ(from_tran_card(all, 2).at(1), ".PLOT TRAN V(3)") << kind;
    }
}

TEST(ActiveNetlistFrame, TwentyDigitsAndTheDecimalPointInEveryLocale) {
    auto a = circuit_of({stage_final_gain});
    present(*a, 1, {1, 2});
    a->stages[1].R[1] = 1.0L / 3.0L;
    a->stages[1].R[2] = 2.5L;
    a->param.sigdig = 20;
    EXPECT_EQ(stage_lines(*a), (lines_t{"R101 1 2 0.33333333333333331483", "R102 2 0 2.5"}));
    const calvera_test::comma_locale german(LC_NUMERIC);
    if (!german.active()) GTEST_SKIP() << "no comma-decimal locale";
    EXPECT_EQ(stage_lines(*a), (lines_t{"R101 1 2 0.33333333333333331483", "R102 2 0 2.5"}));
}

// The stage blocks on small circuits whose lines are worked out by hand (b = 1 and c = 1 at
// the first stage of an op-amp filter; designators part number + 100 i; values R[k] = 1000 (k+1),
// C[k] = 1e-9 (k+1), dummies rcon1 * 1e9).
// Parts present in one stage: the resistor slots, then the capacitor slots.
struct stage_parts {
    int stage;
    std::vector<int> resistors, capacitors;
};

struct block_case {
    const char* name;
    std::vector<int> kinds;
    std::vector<stage_parts> parts;
    std::function<void(Actcir&)> tweak;  // further settings, or empty
    lines_t want;
    int plotted;
};

class StageBlock : public ::testing::TestWithParam<block_case> {};

// The hand-built circuit of `kinds` with the given parts present.
std::unique_ptr<Actcir> built(const std::vector<int>& kinds, const std::vector<stage_parts>& parts) {
    auto a = circuit_of({});
    int i = 0;
    for (const int kind : kinds) {
        auto one = circuit_of({kind});
        a->stages[++i] = one->stages[1];
    }
    a->nbiq = i;
    for (const stage_parts& p : parts) {
        for (const int k : p.resistors) a->stages[p.stage].Rpres[k] = 1;
        for (const int k : p.capacitors) a->stages[p.stage].Cpres[k] = 1;
    }
    return a;
}

TEST_P(StageBlock, WritesItsLinesAndNodes) {
    const block_case& t = GetParam();
    auto a = built(t.kinds, t.parts);
    if (t.tweak) t.tweak(*a);
    EXPECT_EQ(stage_lines(*a), t.want);
    const lines_t all = write_active_netlist(*a, audio_range());
    const std::string plot = from_tran_card(all, 2).at(1);
    EXPECT_EQ(plot, ".PLOT TRAN V(" + std::to_string(t.plotted) + ")");
}

// clang-format off
const block_case block_cases[] = {
    {"first_order_without_input_resistor", {stage_first_order}, {{1, {1, 2, 3, 4}, {}}},
     [](Actcir& a) { a.stages[1].R[1] = 0.0L; },
     {"R102 2 0 3000", "R103 3 0 4000", "R104 3 4 5000", "XA101 1 3 4 OPAMP"}, 4},
    {"first_order_follower_last_stage_gets_its_dummy", {stage_first_order}, {{1, {1, 3}, {}}}, {},
     {"R101 1 2 2000", "R103 3 0 4000", "Rdum100 3 0 1000000000", "XA101 2 3 3 OPAMP"}, 3},
    {"first_order_switched_resistor_without_realisation_is_left_out", {stage_first_order}, {{1, {1, 3, 4}, {}}},
     [](Actcir& a) { a.stages[1].iRpos[1] = 2; },
     {"R103 3 0 4000", "R104 3 4 5000", "XA101 2 3 4 OPAMP"}, 4},
    {"inverting_first_order_without_divider_has_a_grounded_input", {stage_first_order_inverting, stage_final_gain},
     {{1, {1, 2}, {}}, {2, {1, 2}, {}}}, {},
     {"R101 1 2 2000", "R102 2 3 3000", "XA101 0 2 3 OPAMP", "R201 3 4 2000", "R202 4 0 3000"}, 4},
    {"inverting_first_order_with_divider", {stage_first_order_inverting, stage_final_gain},
     {{1, {1, 2, 7, 8}, {}}, {2, {1}, {}}}, {},
     {"R101 1 2 2000", "R102 2 3 3000", "R107 4 0 8000", "R108 4 3 9000", "XA101 4 2 3 OPAMP", "R201 3 5 2000"}, 5},
    {"parallel_form_sums_without_an_amplifier", {stage_final_gain, stage_first_order}, {{1, {0, 1, 2}, {}}},
     [](Actcir& a) {
         a.casc = 0;
         a.nbiq = 1;
         a.stages[0].Rpres[0] = 1;
         a.stages[0].Rnum[0] = 0;
         a.stages[0].R[0] = 1000.0L;
     },
     {"R101 1 2 2000", "R102 2 0 3000", "R0 1 3 1000", "R100 2 3 1000"}, 3},
    {"parallel_form_with_a_branch_plotted", {stage_final_gain, stage_first_order}, {{1, {1, 2}, {0}}},
     [](Actcir& a) {
         a.casc = 0;
         a.nbiq = 1;
         a.nVout = 1;
     },
     {"R101 1 2 2000", "R102 2 0 3000", "C100 2 3 1E-09", "Rdum0 0 3 1000000000"}, 2},
    {"unknown_kind_between_stages", {stage_allpass, stage_leapfrog, stage_final_gain},
     {{1, {1, 2, 3, 4}, {}}, {3, {1, 2}, {}}}, {},
     {"R101 1 2 2000", "R102 2 0 3000", "R103 1 3 4000", "R104 3 4 5000", "XA101 2 3 4 OPAMP", "R301 4 5 2000",
      "R302 5 0 3000"}, 5},
    {"sallen_key_follower", {stage_sallen_key}, {{1, {1, 2}, {3, 4}}}, {},
     {"R101 1 2 2000", "R102 2 3 3000", "C103 3 0 4E-09", "C104 2 4 5E-09", "XA101 3 4 4 OPAMP"}, 4},
    {"sallen_key_with_gain_divider_feeds_back_from_its_tap", {stage_sallen_key}, {{1, {1, 2, 6, 7}, {3, 4}}}, {},
     {"R101 1 2 2000", "R102 2 3 3000", "C103 3 0 4E-09", "C104 2 5 5E-09", "R106 4 0 7000", "R107 4 5 8000",
      "XA101 3 4 5 OPAMP"}, 5},
    {"sallen_key_zero_ohm_r2_numbers_one_lower", {stage_sallen_key}, {{1, {1, 2, 8}, {3, 4}}},
     [](Actcir& a) { a.stages[1].R[2] = 0.0L; },
     {"R101 1 2 2000", "C103 2 0 4E-09", "C104 2 4 5E-09", "R108 2 0 9000", "XA101 2 4 4 OPAMP"}, 4},
    {"mfb_with_input_divider_takes_extra_nodes_above_its_output", {stage_mfb}, {{1, {9, 10, 1, 3}, {4, 5}}},
     [](Actcir& a) {
         a.lCloss = 1;
         a.stages[1].Rs[4] = 10.0L;
     },
     {"R109 1 2 10000", "R110 2 0 11000", "R101 2 3 2000", "R103 3 4 4000", "C104 3 6 5E-09", "Rs104 6 5 10",
      "C105 4 5 6E-09", "XA101 0 4 5 OPAMP"}, 5},
    {"akerberg_mossberg_with_ileap_3_without_leapb_takes_the_fourth_amplifier",
     {stage_akerberg_mossberg, stage_final_gain}, {{1, {1, 2, 4, 9}, {}}, {2, {1}, {}}},
     [](Actcir& a) { a.stages[1].ileap = 3; },
     {"R101 1 7 2000", "R102 1 3 3000", "R104 7 2 5000", "R109 4 7 10000", "XA101 0 7 2 OPAMP", "XA102 3 0 4 OPAMP",
      "XA103 0 5 6 OPAMP", "XA104 0 8 9 OPAMP", "R201 4 10 2000"}, 10},
    {"gic_ladder_section_with_r9_has_no_amplifiers", {stage_gic}, {{1, {9, 1, 3}, {}}},
     [](Actcir& a) { a.lfdnr = 1; },
     {"R109 2 0 10000", "R101 1 3 2000", "R103 3 4 4000"}, 1},
    {"fdnr_ladder_sections_with_a_bridge", {stage_gic, stage_gic}, {{1, {1, 3}, {0}}, {2, {1, 3}, {0}}},
     [](Actcir& a) {
         a.lfdnr = 1;
         a.stages[1].ipas = 1;
     },
     {"C100 1 2 1E-09", "Rgnd1 2 0 1000000000", "R101 2 3 2000", "R103 3 4 4000", "XA101 3 5 6 OPAMP", "XA102 7 5 4 OPAMP",
      "C200 2 8 1E-09", "Rgnd2 8 0 1000000000", "R201 8 9 2000", "R203 9 10 4000", "R111 3 9 12000", "XA201 9 11 12 OPAMP",
      "XA202 13 11 10 OPAMP"}, 8},
    {"akerberg_mossberg_five_amplifier_form", {stage_akerberg_mossberg, stage_final_gain}, {{1, {1, 4}, {}}, {2, {1}, {}}},
     [](Actcir& a) {
         a.leapb = 1;
         a.stages[1].ileap = 3;
     },
     {"R101 1 3 2000", "R104 3 4 5000", "XA101 0 3 4 OPAMP", "XA102 7 0 8 OPAMP", "XA103 0 9 13 OPAMP",
      "XA104 0 5 6 OPAMP", "XA105 0 10 12 OPAMP", "R201 13 14 2000"}, 14},
    {"thomas_leap_frog_section_taps_the_next_stage", {stage_thomas1, stage_final_gain}, {{1, {1, 2}, {}}, {2, {1}, {}}},
     [](Actcir& a) { a.leap = 1; },
     {"R101 1 7 2000", "R102 8 3 3000", "XA101 0 7 2 OPAMP", "XA102 0 3 4 OPAMP", "XA103 0 5 6 OPAMP",
      "R201 6 8 2000"}, 8},
    {"switched_capacitor_stage_in_an_op_amp_filter", {stage_switched_cap2}, {{1, {1, 7}, {4}}}, {},
     {"R101 1 7 2000", "C104 7 2 5E-09", "R107 2 3 8000", "XA101 0 7 2 OPAMP", "XA102 0 3 4 OPAMP"}, 4},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Kinds, StageBlock, ::testing::ValuesIn(block_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A bridge of an FDNR ladder that closes with nothing open writes no line; every element name
// of a netlist stays unique, a node-numbered dummy that meets a stage-numbered one included.
TEST(StageBlockFaults, BridgeWithoutOpeningAndRepeatedDummyNames) {
    auto a = circuit_of({stage_final_gain, stage_gic});
    a->lfdnr = 1;
    a->stages[1].ipas = 1;  // the opening stage is no ladder section: nothing was pushed
    present(*a, 1, {1, 2});
    present(*a, 2, {1, 2, 11});
    for (const std::string& l : stage_lines(*a)) EXPECT_NE(l.rfind("R111 ", 0), 0u) << l;

    // Stage 1 writes Rdum102; 98 gain stages take b to 101; stage 100's node-numbered dummy
    // would be Rdum102 again.
    std::vector<int> kinds{stage_first_order};
    for (int k = 2; k <= 99; ++k) kinds.push_back(stage_final_gain);
    kinds.push_back(stage_first_order_inverting);
    auto big = std::make_unique<Actcir>();
    big->casc = 1;
    big->param.sigdig = 6;
    big->param.cutfr = 1000.0;
    big->nVout = -1;
    big->nbiq = static_cast<int>(kinds.size());
    for (int i = 1; i <= big->nbiq; ++i) {
        astage& g = big->stages[i];
        g.type = kinds[static_cast<std::size_t>(i - 1)];
        g.rcon1 = 1.0L;
        for (int e = 0; e < astage::elements; ++e) g.Rnum[e] = g.Cnum[e] = e;
    }
    present(*big, 1, {3}, {1, 2});
    for (int i = 2; i <= 99; ++i) present(*big, i, {1, 2});
    present(*big, 100, {}, {1});
    const lines_t lines = stage_lines(*big);
    EXPECT_TRUE(contains(lines, "Rdum102 2 0 1000000000"));
    EXPECT_TRUE(contains(lines, "Rdum103 101 102 1000000000"));
    std::vector<std::string> names;
    for (const std::string& l : lines) names.push_back(l.substr(0, l.find(' ')));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

// Counts, spans and part numbers as a design file may hold them: the writer stays inside the
// stage table, never overflows a designator and writes every stage it can.
TEST(StageBlockFaults, OutOfRangeCountsAndNumbers) {
    auto a = circuit_of({stage_gic, stage_gic, stage_final_gain});
    a->lfdnr = 1;
    a->nall = std::numeric_limits<int>::min();
    a->stages[1].ipas = std::numeric_limits<int>::max();
    a->stages[2].Rnum[1] = std::numeric_limits<int>::max();
    present(*a, 1, {1, 2, 3});
    present(*a, 2, {1, 2, 3});
    present(*a, 3, {1, 2});
    a->param.sigdig = 99;
    a->stages[3].R[2] = 1.0L / 3.0L;
    // Every stage a ladder section (nbiq - nall does not wrap), no bridge for the span.
    lines_t lines = stage_lines(*a);
    EXPECT_TRUE(contains(lines, "R101 1 3 2000"));
    EXPECT_TRUE(contains(lines, "R2147483847 1 9 2000"));
    EXPECT_TRUE(contains(lines, "R302 15 0 0.33333333333333331483"));  // 20 digits at most
    EXPECT_EQ(lines.size(), 12u);

    auto big = circuit_of({});
    big->casc = 0;
    big->nbiq = 500;  // more stages than the table holds
    for (int i = 0; i <= Actcir::max_stage; ++i) {
        big->stages[i].type = stage_final_gain;
        big->stages[i].rcon1 = 1.0L;
        big->stages[i].Rpres[1] = big->stages[i].Rpres[2] = 1;
        big->stages[i].Rnum[1] = 1;
        big->stages[i].Rnum[2] = 2;
    }
    big->param.sigdig = 0;
    lines = stage_lines(*big);
    EXPECT_EQ(lines.size(), 2u * Actcir::max_stage);
    EXPECT_EQ(lines.back().rfind("R10302 ", 0), 0u) << lines.back();
}

// What a test changes in a netlist for its own control block (the netlist itself runs in
// ngspice as written).
struct ngspice_form {
    std::string gain;       // replaces the simple op-amp model's gain of 1e8
    bool no_cards = false;  // without the netlist's own analysis and plot cards
};

// The netlist as ngspice takes it in one batch run, without ".END" (the runner appends its
// control block): the definitions written behind ".END" move in front of it.
std::string runnable(const std::vector<std::string>& lines, const ngspice_form& form = {}) {
    std::string body, tail;
    bool after_end = false;
    for (const std::string& line : lines) {
        if (line == ".END") {
            after_end = true;
            continue;
        }
        std::string l = line;
        if (!form.gain.empty() && l == "E0 3 0 1 2 1.E+8") l = "E0 3 0 1 2 " + form.gain;
        if (form.no_cards && (l.rfind(".PLOT", 0) == 0 || l.rfind(".TRAN", 0) == 0 || l.rfind(".AC", 0) == 0 ||
                              l.rfind(".SAVE", 0) == 0))
            continue;
        (after_end ? tail : body) += l + "\n";
    }
    return body + tail;
}

// The plotted node of a netlist: the node of its ".PLOT TRAN V(n)" card.
int plotted_node(const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
        if (l.rfind(".PLOT TRAN V(", 0) == 0) return std::atoi(l.c_str() + 13);
    return -1;
}

// Runs the netlist of `a` and compares every 16th point of its AC sweep with the circuit's
// own response, relative to the largest response of the sweep. Empty when they agree.
//
// The simple model's gain (1e8) leaves a finite-gain error of about 1e-6 dB, and ngspice loses
// digits at higher gains (at 1e10, measured: 1e-3 off an exact solution of the same netlist for
// a Sallen-Key elliptic band pass). So the netlist runs twice, with the gains 1e6 and 1e7,
// where ngspice is exact to about 1e-7, and the ideal op-amp's response is extrapolated from
// the two: the finite-gain error falls as 1/A, H = (A2 H2 - A1 H1) / (A2 - A1). Both sweeps run
// in one ngspice process (their transient cards left out), the output node's real and imaginary
// parts written with 15 digits.
std::string compare_with_ngspice(Actcir& a, double tol) {
    a.param.sigdig = 17;
    const std::vector<std::string> lines = write_active_netlist(a, audio_range());
    const int node = plotted_node(lines);
    const auto sweep = [&lines](const char* gain) {
        std::string deck;
        std::istringstream in(runnable(lines, {.gain = gain}));
        for (std::string l; std::getline(in, l);)
            if (!calvera::testing::is_transient_card(l)) deck += l + "\n";
        return deck + ".END\n";
    };
    const std::string v = "vr(" + std::to_string(node) + ") vi(" + std::to_string(node) + ")";
    const calvera::testing::run_batch_result run = calvera::testing::run_batch({sweep("1.E+6"), sweep("1.E+7")}, {v, v});
    const std::vector<std::vector<double>>& low = run.runs[0].rows;
    const std::vector<std::vector<double>>& high = run.runs[1].rows;
    bool columns = true;
    for (const auto* rows : {&low, &high})
        for (const std::vector<double>& row : *rows) columns = columns && row.size() == 3;
    if (low.size() < 700 || high.size() != low.size() || !columns)
        return "ngspice: " + std::to_string(low.size()) + " points\n" + run.log;
    double peak = 0.0;
    std::vector<std::complex<double>> want;
    for (std::size_t k = 0; k < low.size(); k += 16) {
        bool valid = true;
        const complexl h = a.response_at(2.0L * M_PIl * low[k][0], &valid);
        if (!valid) return "response refused";
        want.emplace_back(static_cast<double>(h.re), static_cast<double>(h.im));
        peak = std::max(peak, std::abs(want.back()));
    }
    for (std::size_t k = 0, n = 0; k < low.size(); k += 16, ++n) {
        const std::complex<double> got =
            (1e7 * std::complex<double>(high[k][1], high[k][2]) - 1e6 * std::complex<double>(low[k][1], low[k][2])) / 9e6;
        if (std::abs(got - want[n]) > tol * peak)
            return "at " + std::to_string(low[k][0]) + " Hz ngspice " + std::to_string(got.real()) + "," +
                   std::to_string(got.imag()) + " analysis " + std::to_string(want[n].real()) + "," +
                   std::to_string(want[n].imag());
    }
    return {};
}

// Stages by hand, run in ngspice against the analysis: the Sallen-Key follower, gain divider
// and 0-ohm R2, the first-order sections, the all-pass and the multiple-feedback forms with a
// feed at 13 (the circuit the response model of those forms must describe). The Sallen-Key
// divider stage with its op-amp's inverting input at b+5, a node no other line touches, leaves
// that input floating: ngspice refuses the singular matrix.
TEST(HandBuiltNetlist, RunsInNgspiceAndAgreesWithTheAnalysis) {
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    struct hand_case {
        const char* name;
        std::vector<int> kinds;
        std::vector<stage_parts> parts;
        bool zero_r2;
    };
    // clang-format off
    const hand_case cases[] = {
        {"Sallen-Key follower", {stage_sallen_key}, {{1, {1, 2}, {3, 4}}}, false},
        {"Sallen-Key divider", {stage_sallen_key}, {{1, {1, 2, 6, 7}, {3, 4}}}, false},
        {"Sallen-Key zero-ohm R2", {stage_sallen_key}, {{1, {1, 2, 8}, {3, 4}}}, true},
        {"Sallen-Key zero-ohm R2 with gain", {stage_sallen_key}, {{1, {1, 2, 6, 7, 8}, {3, 4}}}, true},
        {"first order with gain", {stage_first_order}, {{1, {1, 3, 4}, {2}}}, false},
        {"inverting first order", {stage_first_order_inverting}, {{1, {1, 2}, {2}}}, false},
        {"all-pass", {stage_allpass}, {{1, {1, 3, 4}, {2}}}, false},
        // The multiple-feedback forms with a feed from the input to N- at 13.
        {"MFB with a resistor at 13", {stage_mfb}, {{1, {2, 5, 13}, {1, 3, 4}}}, false},
        {"MFB with a capacitor at 13", {stage_mfb}, {{1, {1, 3, 4}, {2, 5, 13}}}, false},
    };
    // clang-format on
    for (const hand_case& t : cases) {
        auto a = built(t.kinds, t.parts);
        a->nVout = 1;
        if (t.zero_r2) a->stages[1].R[2] = 0.0L;
        EXPECT_EQ(compare_with_ngspice(*a, 1e-6), "") << t.name;
    }

    auto a = circuit_of({stage_sallen_key});
    a->nVout = 1;
    present(*a, 1, {1, 2, 6, 7}, {3, 4});
    lines_t lines = write_active_netlist(*a, audio_range());
    auto amp = std::find(lines.begin(), lines.end(), "XA101 3 4 5 OPAMP");
    ASSERT_NE(amp, lines.end());
    *amp = "XA101 3 6 5 OPAMP";
    const calvera::testing::node_simulation floating = calvera::testing::simulate_nodes(runnable(lines), {5});
    EXPECT_TRUE(floating.points.empty());
    EXPECT_NE(floating.log.find("singular"), std::string::npos) << floating.log;
}

// Modelled op-amps (finite gain-bandwidth, output and input resistance, input capacitance):
// ngspice on the netlist (its model writes the value of 2 pi, as ngspice's expressions know no
// PI) agrees with the circuit's nodal analysis.
TEST(ModelledOpAmpNetlist, RunsInNgspiceAndAgreesWithTheNodalAnalysis) {
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    std::string failures;
    int checked = 0;
    for (const int code : {0, 1, 2, 3, 4, 5, 6}) {
        for (const char* name : {"cheby14_lp", "ellip5_bp"}) {
            const active_design* d = nullptr;
            for (const active_design& e : active_designs)
                if (std::string(e.name) == name) d = &e;
            ASSERT_NE(d, nullptr);
            design_fixture fx(*d);
            auto a = std::make_unique<Actcir>();
            int r = synthesize_active_filter(*a, 10000.0L, 1.0L, code);
            if (r == active_inverts_needs_final_stage) {
                // A cascade that inverts: built with "Final Gain Stage", as the notice asks.
                fx.controls.links.Afingain->SetChecked(true);
                r = synthesize_active_filter(*a, 10000.0L, 1.0L, code);
            }
            ASSERT_EQ(r, 1) << code << name;
            a->LAmp = 1;
            for (int i = 0; i <= Actcir::max_stage; ++i) {
                astage& g = a->stages[i];
                g.lAop = g.lBwp = g.lRop = g.lRip = g.lCip = 1;
                g.Aop = 1e7L;  // gain-bandwidth product, Hz
                g.Bwp = 100.0L;
                g.Rop = 75.0L;
                g.Rip = 2e6L;
                g.Cip = 3e-12L;
            }
            a->param.sigdig = 17;
            const lines_t lines = write_active_netlist(*a, audio_range());
            if (checked == 0) {
                netlist_graph_range own = audio_range();
                own.time_range_chosen = false;
                EXPECT_EQ(calvera::testing::as_written_faults(write_active_netlist(*a, own), {"AC", "Transient"}), "");
            }
            const calvera::testing::node_simulation run = calvera::testing::simulate_nodes(
                runnable(lines), {plotted_node(lines)});
            if (run.points.size() < 700) {
                failures += std::to_string(code) + name + "[" + run.log.substr(0, 400) + "] ";
                continue;
            }
            double peak = 0.0;
            std::vector<std::complex<double>> want;
            for (const auto& p : run.points) {
                bool valid = true;
                const complexl h = a->response_at(2.0L * M_PIl * p.f, &valid);
                want.emplace_back(static_cast<double>(h.re), static_cast<double>(h.im));
                peak = std::max(peak, std::abs(want.back()));
                if (!valid) failures += std::to_string(code) + name + "(refused) ";
            }
            for (std::size_t k = 0; k < run.points.size(); k += 16)
                if (std::abs(run.points[k].v[0] - want[k]) > 1e-6 * peak) {
                    failures += std::to_string(code) + name + "(at " + std::to_string(run.points[k].f) + " Hz) ";
                    break;
                }
            ++checked;
        }
    }
    EXPECT_EQ(failures, "");
    EXPECT_EQ(checked, 14);
}

// A switched-capacitor integrator (a positive switched capacitor into the second op-amp of a
// kind-12 stage, feedback capacitor of the same size) run as a transient with the switch model as
// the netlist writes it (ngspice's SW): each clock period moves the charge of the switched capacitor, so the
// output steps by -1 V per period for a 1 V input, exactly the sampled integrator of a unit
// step: the source steps as the positive clock rises, the positive capacitor passes its charge in
// the same period, the negative one (charged while the negative clock is high) one period later.
TEST(SwitchedCapacitorNetlist, IntegratorStepsOnceEveryClockPeriod) {
    const std::string program = calvera::testing::find_ngspice();
    if (program.empty()) GTEST_SKIP() << "ngspice not installed";
    for (const int polarity : {1, -1}) {
        auto a = circuit_of({stage_switched_cap});
        a->lswitch = 1;
        const double period = 6.25e-5;
        a->param.tn = period;
        a->param.cutfr = 2.0 * M_PI * 1000.0;
        astage& g = a->stages[1];
        g.rcon1 = 1e-12L;
        present(*a, 1, {1, 2}, {4, 5});
        g.iRpos[1] = 0;  // the first integrator, around the first op-amp, keeps it biased
        g.iRpos[2] = polarity;
        g.R[2] = 1e-12L;  // switched capacitance
        g.C[5] = 1e-12L;
        const lines_t lines = write_active_netlist(*a, audio_range());
        // Node 3 is the source; the stage's second integrator runs from b+2 = 5 to b+3 = 6.
        ASSERT_TRUE(contains(lines, polarity > 0 ? "XR102 3 5 1 2 POSSWITCHCAP PARAMS: A=1E-12"
                                                 : "XR102 3 5 1 2 NEGSWITCHCAP PARAMS: A=1E-12"));
        ASSERT_TRUE(contains(lines, "C105 5 6 1E-12"));

        calvera::testing::temp_folder folder;
        ASSERT_FALSE(folder.path().empty());
        const std::string cir = folder.file("sc.cir"), dat = folder.file("tran.dat"), out = folder.file("out.txt"),
                          err = folder.file("err.txt");
        {
            std::ofstream f(cir);
            f << runnable(lines, {.gain = {}, .no_cards = true})
              << ".control\nset filetype=ascii\nset wr_singlescale\noption numdgt=15\ntran 1e-7 " << 10.5 * period
              << " 0 1e-7\nwrdata " << dat << " v(6)\n.endc\n.end\n";
        }
        const int status = calvera::testing::run_program({program, "-b", cir}, out, err);
        const std::string log = calvera::testing::read_all(err) + calvera::testing::read_all(out);
        std::vector<std::pair<double, double>> samples;
        {
            std::ifstream in(dat);
            double t = 0, v = 0;
            while (in >> t >> v) samples.emplace_back(t, v);
        }
        ASSERT_GT(samples.size(), 100u) << "exit " << status << "\n" << log;
        // Read in the middle of the first half of each period, where the output holds.
        std::vector<double> held;
        for (int n = 0; n < 10; ++n) {
            const double t = (n + 0.25) * period;
            const auto it = std::lower_bound(samples.begin(), samples.end(), std::make_pair(t, -1e300));
            ASSERT_NE(it, samples.end());
            held.push_back(it->second);
        }
        EXPECT_NEAR(held[0], 0.0, 1e-4) << "polarity " << polarity;
        const std::size_t first = polarity > 0 ? 1 : 2;
        for (std::size_t n = 1; n < held.size(); ++n)
            EXPECT_NEAR(held[n] - held[n - 1], n < first ? 0.0 : -polarity, 1e-4)
                << "polarity " << polarity << " period " << n;
    }
}

struct spice_case {
    int code;
    const char* name;
    bool switched = false;    // a switched-capacitor code built as its analog equivalent
    bool final_gain = false;  // "Final Gain Stage" ticked
};

bool in_spice_set(const std::string& name) {
    for (const char* family : {"butter3_", "cheby14_", "ellip5_"})
        if (name.rfind(family, 0) == 0) return true;
    return false;
}

class IdealOpAmpNetlist : public ::testing::TestWithParam<spice_case> {};

TEST_P(IdealOpAmpNetlist, RunsInNgspiceAndAgreesWithTheAnalysis) {
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    const spice_case sc = GetParam();
    int checked = 0;
    std::string failures;
    for (const active_design& d : active_designs) {
        const std::string name = d.name;
        if (!in_spice_set(name)) continue;
        const active_design* sampled = nullptr;
        for (const active_design& z : sampled_designs)
            if (std::string(z.name) == name + "_z") sampled = &z;
        if (sc.switched && !sampled) continue;
        design_fixture fx(d);
        if (sc.switched) {
            fx.sample(*sampled);
            fx.controls.links.Lanalog->SetChecked(true);
            fx.controls.links.SwitchType->SetItemIndex(sc.code == 11 ? 1 : 0);
        }
        // The page's own "Final Gain Stage": the switched-capacitor page's for its analog
        // equivalent.
        TCheckBox* final_box = sc.switched ? fx.controls.links.Sfingain : fx.controls.links.Afingain;
        final_box->SetChecked(sc.final_gain);
        auto a = std::make_unique<Actcir>();
        int r = synthesize_active_filter(*a, sc.switched ? 1e-12L : 10000.0L, 1.0L, sc.code);
        if (r == active_gain_needs_final_stage || r == active_inverts_needs_final_stage) {
            // Notch stages alone (band stops in multiple feedback or GIC) take no gain, and some
            // cascades invert: the circuit is built with its final gain stage, as the refusal's
            // notice asks.
            final_box->SetChecked(true);
            r = synthesize_active_filter(*a, sc.switched ? 1e-12L : 10000.0L, 1.0L, sc.code);
        }
        // The analog equivalent of a switched-capacitor design is not always built (the
        // synthesis' own limits, tested with it); what is built must run and agree.
        if (r != 1 && sc.switched) continue;
        if (r != 1) {
            failures += name + "(r=" + std::to_string(r) + ") ";
            continue;
        }
        // The first netlist of each code also runs as written (the window's 4 digits, its own
        // analyses over the filter's time scale).
        if (checked == 0) {
            a->param.sigdig = 4;
            netlist_graph_range own = audio_range();
            own.time_range_chosen = false;
            EXPECT_EQ(calvera::testing::as_written_faults(write_active_netlist(*a, own), {"AC", "Transient"}), "")
                << name;
        }
        const std::string why = compare_with_ngspice(*a, 1e-6);
        if (!why.empty()) failures += name + "[" + why + "] ";
        ++checked;
    }
    EXPECT_TRUE(failures.empty()) << sc.name << ": " << failures;
    EXPECT_GT(checked, 0);
}

// Every built topology: the cascade codes, the parallel biquad, and the switched-capacitor
// cascade and ladder as their analog equivalents (the synthesis builds no analog equivalent of
// the switched-capacitor parallel form; the leap-frog and GIC-ladder codes are not built yet).
INSTANTIATE_TEST_SUITE_P(Codes, IdealOpAmpNetlist,
                         ::testing::Values(spice_case{0, "Thomas1"}, spice_case{1, "Thomas2"},
                                           spice_case{2, "SallenKey"}, spice_case{3, "MFB"}, spice_case{4, "Parallel"},
                                           spice_case{5, "GIC"}, spice_case{6, "AkerbergMossberg"},
                                           spice_case{10, "SwitchedCascade", true},
                                           spice_case{12, "SwitchedLadder", true},
                                           spice_case{0, "Thomas1FinalGain", false, true},
                                           spice_case{4, "ParallelFinalGain", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
