// Text of the lumped SPICE netlist: frame, element lines, node numbering and number formats.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "design/axis_scaling.h"
#include "export/lumped_netlist.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace lumped_netlist_test_file {

namespace {

struct element {
    std::uint8_t typ;
    std::uint8_t ori;
    long double value;
    long double tank_c = 0;
};

constexpr std::uint8_t C = circuit::capacitor;
constexpr std::uint8_t L = circuit::inductor;
constexpr std::uint8_t R = circuit::resistor;
constexpr std::uint8_t T = circuit::compound;
constexpr std::uint8_t K = circuit::merged;
constexpr std::uint8_t S = circuit::series;
constexpr std::uint8_t P = circuit::shunt;

std::unique_ptr<circuit> ladder(std::initializer_list<element> parts, long double rg = 50.0L)
{
    auto c = std::make_unique<circuit>();
    c->rg = rg;
    c->rl = 50.0L;
    c->src = 'V';
    c->param.sigdig = 4;
    c->param.cutfr = 1e3;
    int i = 0;
    for (const element& e : parts) {
        ++i;
        c->typ[i] = e.typ;
        c->ori[i] = e.ori;
        if (e.typ == T) {
            c->tl[i] = e.value;
            c->tc[i] = e.tank_c;
        } else {
            c->siz[i] = e.value;
        }
    }
    c->nele = i;
    c->number_parts();
    return c;
}

const netlist_graph_range range{2.0 * 3.141592653589793 * 1e3, 2.0 * 3.141592653589793 * 1e7, 0.0,
                                1e-5};

std::vector<std::string> netlist(const circuit& c)
{
    std::vector<std::string> lines{"left over"};
    write_netlist_analysis(c, range, lines);
    return lines;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// The lines from the first one equal to `from` up to (not including) the one equal to `to`.
std::vector<std::string> between(const std::vector<std::string>& lines, const std::string& from,
                                 const std::string& to)
{
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& l : lines) {
        if (in && l == to) break;
        if (l == from) in = true;
        if (in) out.push_back(l);
    }
    return out;
}

using lines = std::vector<std::string>;

const char* const plot_cards_node4 =
    "*\n"
    ".AC DEC 200 1000 10000000\n"
    ".SAVE V(4)\n"
    ".PLOT AC VDB(4)\n"
    ".PLOT AC VP(4)\n"
    ".PLOT AC VG(4)\n"
    ".TRAN  5E-08 1E-05 0 5E-10\n"
    ".PLOT TRAN V(4)\n"
    ".END\n";

TEST(LumpedNetlist, VoltageDrivenLadder)
{
    auto c = ladder({{L, S, 7.957747e-6L}, {C, P, 6.366198e-9L}, {L, S, 7.957747e-6L}});
    EXPECT_EQ(joined(netlist(*c)), std::string("MULTIPLE ANALYSES\n"
                                               "*\n"
                                               "V1 1 0 AC 1 PULSE 0 1 0 1E-06 0\n"
                                               "R0 1 2 50\n"
                                               "L1 2 3 7.957747E-06\n"
                                               "C2 3 0 6.366198E-09\n"
                                               "L3 3 4 7.957747E-06\n"
                                               "R4 4 0 50\n") +
                                       plot_cards_node4);
}

// The step rises in a thousandth of the cut-off's period at every frequency: a rise of 0 is
// SPICE's print step, which lagged an audio filter's step by a few per cent.
TEST(LumpedNetlist, TheStepRisesInAThousandthOfTheCutOffsPeriod)
{
    auto c = ladder({{L, S, 1e-6L}});
    for (const auto& [cutfr, source] : {std::pair{1e4, "V1 1 0 AC 1 PULSE 0 1 0 1E-07 0"},
                                        std::pair{9999.0, "V1 1 0 AC 1 PULSE 0 1 0 1E-07 0"},
                                        std::pair{2 * 3.14159265358979 * 1e3, "V1 1 0 AC 1 PULSE 0 1 0 1.592E-07 0"},
                                        std::pair{0.0, "V1 1 0 AC 1 PULSE 0 1 0 0 0"}}) {
        c->param.cutfr = cutfr;
        EXPECT_EQ(netlist(*c)[2], source) << cutfr;
    }
}

TEST(LumpedNetlist, NoSourceResistorStartsAtNodeOne)
{
    auto c = ladder({{L, S, 1e-6L}, {C, P, 1e-9L}}, 0.0L);
    c->cbal = 1;
    c->brg = 50.0L;
    const lines l = netlist(*c);
    EXPECT_EQ(l[3], "L1 1 2 1E-06");
    EXPECT_EQ(l[4], "C2 2 0 1E-09");
    for (const std::string& s : l) EXPECT_EQ(s.find(" 0 3 "), std::string::npos) << s;
}

struct current_case {
    const char* name;
    long double rg;
    std::vector<std::string> head;
};

class CurrentSource : public ::testing::TestWithParam<current_case> {};

TEST_P(CurrentSource, DrivesNodeOneWithTheMatchedCurrent)
{
    const current_case& t = GetParam();
    auto c = ladder({{C, P, 1e-9L}, {L, S, 1e-6L}}, t.rg);
    c->src = 'I';
    const lines l = netlist(*c);
    ASSERT_GE(l.size(), t.head.size() + 2);
    EXPECT_EQ(lines(l.begin() + 2, l.begin() + 2 + static_cast<long>(t.head.size())), t.head);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, CurrentSource,
    ::testing::Values(current_case{"no_source_resistor", 0.0L,
                                   {"I1 0 1 AC 0.02 PULSE 0 0.02 0 1E-06 0", "C1 1 0 1E-09",
                                    "L2 1 2 1E-06", "R3 2 0 50"}},
                      current_case{"parallel_source_resistor", 50.0L,
                                   {"I1 0 1 AC 0.04 PULSE 0 0.04 0 1E-06 0", "R0 1 0 50",
                                    "C1 1 0 1E-09", "L2 1 2 1E-06", "R3 2 0 50"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LumpedNetlist, BalancedLadderRunsItsMirrorsOnTheLowerRail)
{
    auto c = ladder({{L, S, 7.957747e-6L}, {C, P, 6.366198e-9L}, {L, S, 7.957747e-6L}});
    c->cbal = 1;
    c->brg = 50.0L;
    c->lbal[1] = c->lbal[3] = 1;
    c->bsiz[1] = c->bsiz[3] = 1e-6L;
    c->number_parts();
    EXPECT_EQ(joined(netlist(*c)), "MULTIPLE ANALYSES\n"
                                   "*\n"
                                   "V1 1 0 AC 1 PULSE 0 1 0 1E-06 0\n"
                                   "R0 1 2 50\n"
                                   "R1 0 3 50\n"
                                   "L2 2 4 7.957747E-06\n"
                                   "L3 3 5 1E-06\n"
                                   "C4 4 5 6.366198E-09\n"
                                   "L5 4 6 7.957747E-06\n"
                                   "L6 5 7 1E-06\n"
                                   "R7 6 7 50\n"
                                   "*\n"
                                   ".AC DEC 200 1000 10000000\n"
                                   ".SAVE V(6) V(7)\n"
                                   ".PLOT AC VDB(6,7)\n"
                                   ".PLOT AC VP(6,7)\n"
                                   ".PLOT AC group_delay(v(6,7))\n"
                                   ".TRAN  5E-08 1E-05 0 5E-10\n"
                                   ".PLOT TRAN V(6,7)\n"
                                   ".END\n");
}

// Without the lower-rail source resistor the lower rail starts on ground: no element of it may
// end on the node it starts from.
struct rail_case {
    const char* name;
    char source;
    long double rg;
    long double brg;
};

class BalancedWithoutLowerResistor : public ::testing::TestWithParam<rail_case> {};

TEST_P(BalancedWithoutLowerResistor, HasNoSelfLoopAndReturnsToGround)
{
    const rail_case& t = GetParam();
    auto c = ladder({{L, S, 1e-6L}, {C, P, 1e-9L}, {L, S, 2e-6L}, {C, P, 3e-9L}}, t.rg);
    c->src = t.source;
    c->cbal = 1;
    c->brg = t.brg;
    for (int i : {1, 3}) {
        c->lbal[i] = 1;
        c->bsiz[i] = c->siz[i];
    }
    c->number_parts();
    const lines l = netlist(*c);
    bool lower_from_ground = false;
    for (const std::string& s : l) {
        if (s.empty() || s[0] == '*' || s[0] == '.') continue;
        std::istringstream in(s);
        std::string name;
        int a = -1, b = -1;
        in >> name >> a >> b;
        if (name[0] == 'L' || name[0] == 'C' || name[0] == 'R') {
            EXPECT_NE(a, b) << s;
            lower_from_ground = lower_from_ground || (name[0] == 'L' && a == 0);
        }
    }
    EXPECT_TRUE(lower_from_ground);
}

INSTANTIATE_TEST_SUITE_P(Rails, BalancedWithoutLowerResistor,
                         ::testing::Values(rail_case{"voltage_no_source_resistor", 'V', 0.0L, 50.0L},
                                           rail_case{"current_source", 'I', 50.0L, 50.0L},
                                           rail_case{"voltage_no_lower_resistor", 'V', 50.0L, 0.0L}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LumpedNetlist, DiplexerChannelHasNoPlotOrTransientCards)
{
    auto c = ladder({{L, S, 1e-6L}});
    c->param.diplex = 1;
    const lines l = netlist(*c);
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(lines(l.end() - 3, l.end()), (lines{"*", ".AC DEC 200 1000 10000000", ".END"}));
}

TEST(LumpedNetlist, MatchingNetworkIsTitleAndElementsOnly)
{
    auto c = ladder({{L, S, 1e-6L}, {C, P, 1e-9L}});
    c->lzmode = 1;
    c->number_parts();
    const lines l = netlist(*c);
    EXPECT_EQ(l, (lines{"Tessaly Matching Network", "*", "L0 1 2 1E-06", "C1 2 0 1E-09"}));
}

// A tabulated termination is written as lines the simulator runs (a resistor cannot take the
// table's expression): a comment with the whole expression, the real and the imaginary part as
// functions of the frequency with one continuation line per row, and a sense source, a voltage
// the current times the real part and an inductance of the imaginary part over w, in series
// between the termination's nodes. The legs of a balanced source take half the table each.
TEST(LumpedNetlist, SourceAndLoadTablesAreWrittenWholeAsSimulatorLines)
{
    auto c = ladder({{L, S, 1e-6L}});
    c->cbal = 1;
    c->brg = 50.0L;
    c->ntabzs = 120;
    c->ntabzl = 151;
    for (int i = 0; i < circuit::table_size; ++i) {
        c->zsomega[i] = c->zlomega[i] = 1000.0L * (i + 1);
        c->zs[i] = complexl(50.0L + i, -i);
        c->zl[i] = complexl(75.0L, i);
    }
    c->number_parts();
    const lines l = netlist(*c);
    const std::string source = c->termination_table_text(0);
    const std::string load = c->termination_table_text(1);
    EXPECT_GT(source.size(), 2000u);
    const auto at = [&](const std::string& line) {
        const auto i = std::find(l.begin(), l.end(), line);
        EXPECT_NE(i, l.end()) << line << "\n" << joined(l);
        return i - l.begin();
    };
    struct side {
        std::string name, from, to, expression, rows_start, row_120;
        int rows;
    };
    const std::string r_load = "R" + std::to_string(c->desig[2]);
    // The load runs from the last upper node to the lower rail's node 3.
    for (const side& s : {side{"R0", "1", "2", source, "w >= 121000 ? 85 : w <= 1000 ? 25", "84.5 + 0.0005*(w - 120000)", 120},
                          side{"R1", "0", "3", source, "w >= 121000 ? 85 : w <= 1000 ? 25", "84.5 + 0.0005*(w - 120000)", 120},
                          side{r_load, "4", "3", load, "w >= 152000 ? 75 : w <= 1000 ? 75", "75 + 0*(w - 120000)", 151}}) {
        SCOPED_TRACE(s.name);
        const auto comment = at("* " + s.name + " " + s.from + " " + s.to + " " + s.expression);
        const std::string head = ".func " + s.name + "_re(w) {" + s.rows_start;
        EXPECT_EQ(l[comment + 2], head);
        // One continuation line per row but the last, then the fallback that closes the body.
        EXPECT_EQ(l[comment + 2 + s.rows + 1].rfind("+ : ", 0), 0u);
        EXPECT_EQ(l[comment + 2 + s.rows + 1].back(), '}');
        EXPECT_NE(l[comment + 2 + 120].find(s.row_120), std::string::npos) << l[comment + 2 + 120];
        EXPECT_EQ(l[comment + 2 + s.rows + 2].rfind(".func " + s.name + "_im(w) {", 0), 0u);
        const auto v = at("V" + s.name + " " + s.from + " " + s.name + "a 0");
        EXPECT_EQ(v, comment + 2 + 2 * (s.rows + 2));
        EXPECT_EQ(l[v + 1].rfind("B" + s.name + " " + s.name + "a " + s.name + "b V={i(V" + s.name + ")*(time > 0 ? 50 : " +
                                      s.name + "_re(6.283185307179586*hertz))}", 0),
                  0u)
            << l[v + 1];
        EXPECT_EQ(l[v + 2], "L" + s.name + " " + s.name + "b " + s.to + " L={time > 0 || hertz <= 0 ? 0 : " + s.name +
                                "_im(6.283185307179586*hertz)/(6.283185307179586*hertz)}");
    }
}

// The window's digits are for the eye; the netlist is for a simulator and keeps at least 12
// digits (4 digits put an elliptic band pass 0.0009 dB off in ripple and 0.02 dB in the stop
// band), and up to 20 when the window shows them.
struct digits_case {
    int sigdig;
    const char* source;
    const char* ac;
    const char* capacitor;
};

class NetlistDigits : public ::testing::TestWithParam<digits_case> {};

TEST_P(NetlistDigits, AtLeastTwelveForValuesAndTheFrequencyRange)
{
    const digits_case& t = GetParam();
    auto c = ladder({{C, P, 1.2345678901234567e-9L}}, 0.0L);
    c->src = 'I';
    c->rl = 3.0L;
    c->param.sigdig = t.sigdig;
    const lines l = netlist(*c);
    EXPECT_EQ(l[2], t.source);
    EXPECT_EQ(l[3], t.capacitor);
    // The limits are the graph range divided by 2 pi in double.
    EXPECT_EQ(l[6], t.ac);
}

INSTANTIATE_TEST_SUITE_P(
    Digits, NetlistDigits,
    ::testing::Values(digits_case{4, "I1 0 1 AC 0.333333333333 PULSE 0 0.333333333333 0 1E-06 0",
                                  ".AC DEC 200 1000 10000000", "C1 1 0 1.23456789012E-09"},
                      digits_case{12, "I1 0 1 AC 0.333333333333 PULSE 0 0.333333333333 0 1E-06 0",
                                  ".AC DEC 200 1000 10000000", "C1 1 0 1.23456789012E-09"},
                      digits_case{20, "I1 0 1 AC 0.33333333333333331483 PULSE 0 0.33333333333333331483 0 1E-06 0",
                                  ".AC DEC 200 999.99999999999988631 10000000", "C1 1 0 1.2345678901234566209E-09"}),
    [](const auto& info) { return "digits_" + std::to_string(info.param.sigdig); });

// Frozen graph limits stay in the graphs: ngspice reads no form of ".PLOT" limits as SPICE2 does
// (a trailing "(lo,hi)" is its x range, bare numbers are expressions), so the cards name their
// vectors only.
TEST(LumpedNetlist, FrozenFrequencyLimitsStayOutOfThePlotCards)
{
    clear_frozen_graph_limits();
    freqfrez = 1;
    freqmin[0] = -80.0;
    freqmax[0] = 5.0;
    freqmin[1] = -180.0;
    freqmax[1] = 180.0;
    freqmin[2] = 0.0;
    freqmax[2] = 2.5e-6;
    freqdiv = 5;
    auto c = ladder({{L, S, 1e-6L}});
    const lines l = netlist(*c);
    clear_frozen_graph_limits();
    const lines cards = between(l, ".PLOT AC VDB(3)", ".TRAN  5E-08 1E-05 0 5E-10");
    EXPECT_EQ(cards, (lines{".PLOT AC VDB(3)", ".PLOT AC VP(3)", ".PLOT AC VG(3)"}));
    EXPECT_EQ(l[l.size() - 2], ".PLOT TRAN V(3)");
}

// ---- element lines -------------------------------------------------------------------------

TEST(LumpedElements, SeriesCapacitorsWithoutShuntPathGetAParallelDummy)
{
    auto c = ladder({{C, S, 1e-9L}, {C, S, 2e-9L}, {L, P, 1e-6L}});
    c->param.prl = 75.0;
    EXPECT_EQ(between(netlist(*c), "V1 1 0 AC 1 PULSE 0 1 0 1E-06 0", "*"),
              (lines{"V1 1 0 AC 1 PULSE 0 1 0 1E-06 0", "R0 1 2 50"}));
    const lines l = netlist(*c);
    EXPECT_EQ(lines(l.begin() + 4, l.begin() + 13),
              (lines{"*", "* Dummy Resistors Required For Spice", "* Have Been Added to Net List.",
                     "*", "C1 2 3 1E-09", "C2 3 4 2E-09", "Rq2 3 4 75000000000", "L3 4 0 1E-06",
                     "R4 4 0 50"}));
}

struct dummy_case {
    const char* name;
    double prl;
    long double rg;
    bool balanced;
    const char* line;
};

class DummyReference : public ::testing::TestWithParam<dummy_case> {};

TEST_P(DummyReference, ParallelDummyIsAThousandMillionTimesTheReference)
{
    const dummy_case& t = GetParam();
    auto c = ladder({{C, S, 1e-9L}, {C, S, 2e-9L}}, t.rg);
    c->param.prl = t.prl;
    c->cbal = t.balanced;
    c->number_parts();
    const lines l = netlist(*c);
    EXPECT_NE(std::find(l.begin(), l.end(), std::string(t.line)), l.end()) << joined(l);
}

INSTANTIATE_TEST_SUITE_P(
    References, DummyReference,
    ::testing::Values(dummy_case{"design_load", 75.0, 50.0L, false, "Rq2 3 4 75000000000"},
                      dummy_case{"source_resistance", 0.0, 25.0L, false, "Rq2 3 4 25000000000"},
                      dummy_case{"balanced_source_doubled", 0.0, 25.0L, true, "Rq3 3 4 50000000000"},
                      // Neither: the load resistance, never a dummy of 0 ohm.
                      dummy_case{"load_resistance", 0.0, 0.0L, false, "Rq2 2 3 50000000000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LumpedElements, ShuntInductorsAcrossLosslessSeriesInductorsGetASeriesDummy)
{
    auto c = ladder({{L, P, 1e-6L}, {L, S, 2e-6L}, {L, P, 3e-6L}});
    const lines l = netlist(*c);
    EXPECT_EQ(between(l, "L1 2 0 1E-06", "R4 3 0 50"),
              (lines{"L1 2 0 1E-06", "L2 2 3 2E-06", "L3 3 4 3E-06", "Rq3 4 0 5E-08"}));
    EXPECT_EQ(l[5], "* Dummy Resistors Required For Spice");
}

// An inductor loop off ground (the coils across the rails of a balanced ladder and its series
// coils on both rails) is closed by a zero-volt source rather than a series dummy resistor, whose
// conductance would swamp the simulator's matrix; such a loop has no operating point, so the
// netlist asks for none before the AC analysis and starts its transient at rest. A loop through
// ground keeps its dummy resistor to ground. A part's Q is a fixed resistor, which leaves the
// loop as it is: the lossy ladder across the rails takes the zero-volt source too.
struct loop_case {
    const char* name;
    bool balanced;
    long double capacitor_q;
    bool zero_volt;
};

class InductorLoops : public ::testing::TestWithParam<loop_case> {};

TEST_P(InductorLoops, OffGroundLoopsCloseWithZeroVoltSources)
{
    const loop_case& t = GetParam();
    auto u = ladder({{L, P, 1e-6L}, {C, P, 1e-9L}, {L, S, 2e-6L}, {L, P, 1e-6L}, {C, P, 1e-9L}});
    u->sizq[2] = u->sizq[5] = t.capacitor_q;
    auto c = t.balanced ? std::make_unique<circuit>(circuit::prepare_display_copy(*u)) : std::move(u);
    c->number_parts();
    const lines l = netlist(*c);
    const std::string text = joined(l);
    const auto starts = [&l](const std::string& head) {
        return std::count_if(l.begin(), l.end(), [&](const std::string& x) { return x.rfind(head, 0) == 0; });
    };
    EXPECT_EQ(starts("Vq"), t.zero_volt ? 1 : 0) << text;
    // The series dummy: 1e-9 of the 50-ohm reference.
    const auto dummies = std::count_if(l.begin(), l.end(), [](const std::string& x) {
        return x.rfind("Rq", 0) == 0 && x.size() > 6 && x.compare(x.size() - 6, 6, " 5E-08") == 0;
    });
    EXPECT_EQ(dummies, t.zero_volt ? 0 : 1) << text;
    const auto ac = std::find_if(l.begin(), l.end(), [](const std::string& x) { return x.rfind(".AC ", 0) == 0; });
    ASSERT_NE(ac, l.end()) << text;
    EXPECT_EQ(*(ac - 1) == ".OPTIONS NOOPAC", t.zero_volt) << text;
    EXPECT_EQ(starts(".OPTIONS"), t.zero_volt ? 1 : 0) << text;
    const auto tran = std::find_if(l.begin(), l.end(), [](const std::string& x) { return x.rfind(".TRAN", 0) == 0; });
    ASSERT_NE(tran, l.end()) << text;
    EXPECT_EQ(tran->size() > 4 && tran->compare(tran->size() - 4, 4, " UIC") == 0, t.zero_volt) << text;
    // The zero-volt source sits where the dummy resistor would: in series with the coil across
    // the rails, between two nodes neither of which is ground.
    for (const std::string& x : l) {
        if (x.rfind("Vq", 0) != 0) continue;
        std::istringstream words(x);
        std::string name, a, b, v;
        words >> name >> a >> b >> v;
        EXPECT_NE(a, "0") << x;
        EXPECT_NE(b, "0") << x;
        EXPECT_EQ(v, "0") << x;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Loops, InductorLoops,
    ::testing::Values(loop_case{"through_ground", false, 0.0L, false}, loop_case{"across_the_rails", true, 0.0L, true},
                      loop_case{"across_the_rails_with_capacitor_q", true, 100.0L, true},
                      loop_case{"through_ground_with_capacitor_q", false, 100.0L, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LumpedElements, SeriesCapacitorBreaksTheInductorLoop)
{
    auto c = ladder({{L, P, 1e-6L}, {C, S, 2e-9L}, {L, P, 3e-6L}});
    const lines l = netlist(*c);
    EXPECT_EQ(between(l, "L1 2 0 1E-06", "R4 3 0 50"),
              (lines{"L1 2 0 1E-06", "C2 2 3 2E-09", "L3 3 0 3E-06"}));
}

struct q_case {
    const char* name;
    bool hertz;
    bool fixed;
    const char* inductor_q;
    const char* capacitor_q;
};

class QualityLines : public ::testing::TestWithParam<q_case> {};

TEST_P(QualityLines, AreTheLossFrequencysResistorsInEveryAnalysis)
{
    const q_case& t = GetParam();
    auto c = ladder({{L, S, 1e-6L}, {C, P, 1e-9L}, {L, S, 1e-6L}});
    c->sizq[1] = 50.0L;
    c->sizq[2] = 100.0L;
    c->sizr[1] = 3.0L;
    c->sizr[2] = 4e5L;
    c->param.lhz = t.hertz;
    c->dispres = t.fixed;
    const lines l = netlist(*c);
    EXPECT_EQ(between(l, "L1 2 3 1E-06", "L3 4 5 1E-06"),
              (lines{"L1 2 3 1E-06", t.inductor_q, "C2 4 0 1E-09", t.capacitor_q}));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, QualityLines,
    // Whatever unit the window shows and whether the schematic shows Q or the resistance, the
    // resistor is the part's loss resistance, in the AC analysis, the transient and at the
    // operating point alike: the one network every window of the ladder analyses.
    ::testing::Values(q_case{"radians", false, false, "Rq1 3 4 3", "Rq2 4 0 400000"},
                      q_case{"hertz", true, false, "Rq1 3 4 3", "Rq2 4 0 400000"},
                      q_case{"fixed", false, true, "Rq1 3 4 3", "Rq2 4 0 400000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LumpedElements, LossesOfASeriesInductorAndAShuntCapacitor)
{
    auto c = ladder({{L, S, 1e-6L}, {C, P, 1e-9L}});
    c->sizrs[1] = 0.5L;
    c->sizrp[1] = 2e4L;
    c->sizXr[1] = 1e-12L;
    c->sizrs[2] = 0.25L;
    c->sizrp[2] = 1e5L;
    c->sizXr[2] = 1e-9L;
    const lines l = netlist(*c);
    EXPECT_EQ(between(l, "L1 2 3 1E-06", "R3 4 0 50"),
              (lines{"L1 2 3 1E-06", "Rp1 2 3 20000", "Rs1 3 4 0.5", "CXlp1 2 4 1E-12",
                     "C2 4 5 1E-09", "Rs2 5 6 0.25", "Rp2 4 6 100000", "LXcs2 6 0 1E-09"}));
}

TEST(LumpedElements, CoupledInductorPairNamesTheSecondFirst)
{
    auto c = ladder({{C, P, 1e-9L}, {C, P, 1e-9L}, {L, S, 1e-6L}, {C, P, 2e-9L}, {L, S, 4e-6L}});
    c->icoup[3] = 1;
    c->icoup[5] = -1;
    c->indk[5] = 0.25;
    c->number_parts();
    ASSERT_EQ(c->desig[3], 3);
    ASSERT_EQ(c->desig[5], 5);
    const lines l = netlist(*c);
    EXPECT_NE(std::find(l.begin(), l.end(), "K5 L5 L3 0.25"), l.end()) << joined(l);
}

struct coupling_case {
    const char* name;
    bool mutual;
    long double second;
    const char* line;  // nullptr: no coupling line
};

class CouplingPosition : public ::testing::TestWithParam<coupling_case> {};

TEST_P(CouplingPosition, WritesTheCoefficient)
{
    const coupling_case& t = GetParam();
    auto c = ladder({{L, P, 1e-6L}, {K, S, 1e-6L}, {L, P, t.second}});
    c->lmutual = t.mutual;
    const lines l = netlist(*c);
    const lines body = between(l, "L1 2 0 1E-06", "R4 3 0 50");
    ASSERT_EQ(body.size(), t.line ? 3u : 2u) << joined(l);
    if (t.line) {
        EXPECT_EQ(body[1], t.line);
    }
    for (const std::string& s : l) EXPECT_EQ(s.find("INF"), std::string::npos) << s;
}

INSTANTIATE_TEST_SUITE_P(
    Couplings, CouplingPosition,
    ::testing::Values(coupling_case{"coefficient", false, 4e-6L, "K2 L1 L3 0.5"},
                      // Also where the circuit shows the mutual inductance: an "M" line is a
                      // MOSFET to ngspice.
                      coupling_case{"mutual", true, 4e-6L, "K2 L1 L3 0.5"},
                      coupling_case{"negative_product", false, -4e-6L, nullptr},
                      coupling_case{"zero_product", false, 0.0L, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LumpedElements, FirstPositionLeftOutForADuplicatedCompensation)
{
    auto c = ladder({{C, P, 1e-9L}, {L, S, 1e-6L}});
    c->ldupcomp = 1;
    const lines l = netlist(*c);
    EXPECT_EQ(l[4], "L2 2 3 1E-06");
    c->compensate = 1;
    EXPECT_EQ(netlist(*c)[4], "C1 2 0 1E-09");
}

TEST(LumpedElements, TanksInBothArms)
{
    auto c = ladder({{T, S, 1e-6L, 2e-9L}, {T, P, 3e-6L, 4e-9L}, {L, S, 5e-6L}});
    const lines l = netlist(*c);
    EXPECT_EQ(between(l, "L1 2 3 1E-06", "R4 5 0 50"),
              (lines{"L1 2 3 1E-06", "C1 2 3 2E-09", "L2 3 4 3E-06", "C2 4 0 4E-09",
                     "L3 3 5 5E-06"}));
}

struct series_tank_case {
    const char* name;
    long double tl, tc, tr;
    lines body;
};

class SeriesTank : public ::testing::TestWithParam<series_tank_case> {};

TEST_P(SeriesTank, ResistorTakesTheMissingBranchesPlace)
{
    const series_tank_case& t = GetParam();
    auto c = ladder({{T, S, t.tl, t.tc}});
    c->tr[1] = t.tr;
    const lines l = netlist(*c);
    EXPECT_EQ(between(l, t.body.front(), "R2 3 0 50"), t.body);
}

INSTANTIATE_TEST_SUITE_P(
    Tanks, SeriesTank,
    ::testing::Values(series_tank_case{"no_inductor", 0.0L, 2e-9L, 10.0L, {"R1 2 3 10", "C1 2 3 2E-09"}},
                      series_tank_case{"no_capacitor", 1e-6L, 0.0L, 10.0L, {"L1 2 3 1E-06", "R1 2 3 10"}},
                      series_tank_case{"all_three", 1e-6L, 2e-9L, 10.0L,
                                       {"L1 2 3 1E-06", "C1 2 3 2E-09", "R1 2 3 10"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LumpedElements, LossySeriesTankUsesInnerNodesBelowItsEnd)
{
    auto c = ladder({{T, S, 1e-6L, 2e-9L}});
    c->tlq[1] = 40.0L;
    c->tlrs[1] = 0.5L;
    c->tcrs[1] = 0.25L;
    c->tcXr[1] = 1e-10L;
    c->dispres = 1;
    c->tlr[1] = 2.0L;
    const lines l = netlist(*c);
    // End node 2 + 1 + 4 = 7; capacitor nodes 3, 4; inductor nodes 5, 6.
    EXPECT_EQ(between(l, "L1 2 5 1E-06", "R2 7 0 50"),
              (lines{"L1 2 5 1E-06", "Rlq1 5 6 2", "Rls1 6 7 0.5", "C1 2 3 2E-09", "Rcs1 3 4 0.25",
                     "LXp1 4 7 1E-10"}));
}

TEST(LumpedElements, ShuntResistorReturnsToTheReturnRail)
{
    auto c = ladder({{L, P, 1e-6L}, {K, S, 1e-6L}, {R, P, 100.0L}});
    const lines l = netlist(*c);
    EXPECT_NE(std::find(l.begin(), l.end(), "R3 3 0 100"), l.end()) << joined(l);
}

TEST(LumpedElements, BridgingCapacitorAcrossThreePositions)
{
    auto c = ladder({{L, S, 1e-6L}, {C, P, 1e-9L}, {L, S, 2e-6L}});
    c->lpas[1] = 1;
    c->pastyp[1] = C;
    c->passiz[1] = 5e-12L;
    c->number_parts();
    const lines l = netlist(*c);
    // The bridge is numbered before its first element and runs from the group's start node to
    // the node the third element ends on.
    EXPECT_EQ(between(l, "L2 2 3 1E-06", "R5 4 0 50"),
              (lines{"L2 2 3 1E-06", "C3 3 0 1E-09", "L4 3 4 2E-06", "C1 2 4 5E-12"}));
}

TEST(LumpedElements, CrossCouplingFromItsStartNodeToTheEndPosition)
{
    auto c = ladder({{C, P, 1e-9L}, {L, S, 1e-6L}, {C, P, 2e-9L}, {L, S, 3e-6L}, {C, P, 4e-9L}});
    c->ipas[1] = 3;
    c->icr[1] = 1;
    c->xpastyp[1] = C;
    c->xpassiz[1] = 1e-12L;
    c->number_parts();
    const lines l = netlist(*c);
    EXPECT_EQ(between(l, "C2 2 0 1E-09", "R7 4 0 50"),
              (lines{"C2 2 0 1E-09", "L3 2 3 1E-06", "C4 3 0 2E-09", "L5 3 4 3E-06",
                     "Cp1 2 4 1E-12", "C6 4 0 4E-09"}));
}

TEST(LumpedElements, DummyPassOfACrossCoupledCircuitStartsAfterItsSection)
{
    auto c = ladder({{C, P, 1e-9L}, {L, S, 1e-6L}, {C, P, 2e-9L}, {L, S, 3e-6L}, {C, P, 4e-9L}});
    EXPECT_EQ(dummy_pass_start(*c), 1);
    c->lcross = 1;
    EXPECT_EQ(dummy_pass_start(*c), 1);
    c->ipas[1] = 3;
    EXPECT_EQ(dummy_pass_start(*c), 5);
    c->ilastcross = 5;
    EXPECT_EQ(dummy_pass_start(*c), 6);
    c->ipas[1] = 300;
    EXPECT_EQ(dummy_pass_start(*c), 6);
}

TEST(LumpedElements, WrittenTwiceTheSameWithoutAnyOtherState)
{
    auto c = ladder({{C, S, 1e-9L}, {C, S, 2e-9L}, {L, P, 1e-6L}, {T, P, 1e-6L, 1e-9L}});
    c->lcross = 1;
    const lines first = netlist(*c);
    auto other = ladder({{L, S, 1e-6L}});
    (void)netlist(*other);
    EXPECT_EQ(netlist(*c), first);
}

}  // namespace

}  // namespace lumped_netlist_test_file
