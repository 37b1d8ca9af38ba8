// Text of the distributed SPICE netlist: element lines of segments and stubs, node numbering,
// source, load, dummy resistors, analysis lines and the frequency sweep behind their ranges.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "design/axis_scaling.h"
#include "design/graph_records.h"
#include "design/specification.h"
#include "export/distributed_netlist.h"
#include "export/netlist_text.h"
#include "distributed_fixtures.h"

namespace {

using namespace distributed_fixtures;

std::unique_ptr<transline> empty_line(int Ns) { return bare_line(Ns); }

distributed_netlist_range ghz_range()
{
    distributed_netlist_range r;
    r.Minf = 2 * distributed_fixtures::pi * 1e6;
    r.Maxf = 2 * distributed_fixtures::pi * 1e9;
    r.Mint = 0;
    r.Maxt = 1e-6;
    r.freq_points = 20;
    return r;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

TEST(DistributedNetlist, StubLadderWholeText)
{
    // Voltage source with rg 50 on an unbalanced line: V1 on node 1, Rg from 1 to 2; the open
    // stubs' far ends and the shorted series stub's end get dummy resistors of 1e8 x TZo (the
    // shorted stub's far end is shorted on its return node 3, so its own node 6 is unused). Every
    // line stub is an LTRA line (L = Z0 tau / len, C = tau / (Z0 len), tau the quarter-wave
    // delay at 4 GHz over its 18.75 mm) below its "T" form as a comment.
    auto t = richards_butterworth3(1e9, 4e9);
    EXPECT_EQ(joined(write_distributed_netlist(*t, ghz_range())),
              "MULTIPLE ANALYSES\n*\n"
              "V1 1 0 AC 1 PULSE 0 1 0 1E-06 0\nRg 1 2 50\n"
              "*T1S1 2 0 4 5 Z0=20.7106781187 F=4000000000 NL=0.25\n"
              "OT1S1 2 0 4 5 LTRA_T1S1\n"
              ".MODEL LTRA_T1S1 LTRA R=0 L=6.90355937288E-08 G=0 C=1.60947570825E-10 LEN=0.01875\n"
              "*T1S2 2 3 3 3 Z0=241.421356237 F=4000000000 NL=0.25\n"
              "OT1S2 2 3 3 3 LTRA_T1S2\n"
              ".MODEL LTRA_T1S2 LTRA R=0 L=8.04737854124E-07 G=0 C=1.38071187458E-11 LEN=0.01875\n"
              "*T1S3 3 0 7 8 Z0=20.7106781187 F=4000000000 NL=0.25\n"
              "OT1S3 3 0 7 8 LTRA_T1S3\n"
              ".MODEL LTRA_T1S3 LTRA R=0 L=6.90355937288E-08 G=0 C=1.60947570825E-10 LEN=0.01875\n"
              "Rl 3 0 50\n"
              "*\n* The Following Dummy Resistors May Be Required For Spice.\n*\n"
              "Rstb0 4 0 5000000000\nRstb1 5 0 5000000000\nRstb2 6 0 5000000000\nRstb3 7 0 5000000000\n"
              "Rstb4 8 0 5000000000\n"
              "*\n* End Dummy Resistors\n*\n"
              "*\n.AC DEC 200 1000000 1000000000\n"
              ".SAVE V(3)\n.PLOT AC VDB(3)\n.PLOT AC VP(3)\n.PLOT AC VG(3)\n"
              ".TRAN  5E-09 1E-06 0\n.PLOT TRAN V(3)\n.END\n");
    // The node numbers stay in the stub records.
    EXPECT_EQ(t->stub[1][2].node_a, 2);
    EXPECT_EQ(t->stub[1][2].node_b, 3);
    EXPECT_EQ(t->stub[1][2].node_c, 6);
}


// The lines of `all` from the first that starts with `from` up to (not including) the first
// that starts with `to`.
std::vector<std::string> between(const std::vector<std::string>& all, const std::string& from,
                                 const std::string& to)
{
    std::vector<std::string> out;
    bool on = false;
    for (const std::string& l : all) {
        if (l.rfind(from, 0) == 0) on = true;
        if (on && !to.empty() && l.rfind(to, 0) == 0) break;
        if (on) out.push_back(l);
    }
    return out;
}

bool has_line(const std::vector<std::string>& all, const std::string& line)
{
    for (const std::string& l : all)
        if (l == line) return true;
    return false;
}

// A line of one segment of 5 mm between the source and the load.
std::unique_ptr<transline> one_segment(int digits = 4)
{
    auto t = empty_line(1);
    t->param.sigdig = digits;
    t->seg[0].So = 0.005;
    t->seg[0].Zo = 50;
    t->seg[0].Vo = 3e8;
    return t;
}

TEST(DistributedNetlist, MilsOnMicrostrip)
{
    auto t = one_segment();
    t->param.Tunits = 3;
    set_substrate(t->tsub, 2, 9.8, 0.000635, 2.54e-6, 1, 0.001);
    t->seg[0].segtximp = 2;
    t->seg[0].segWid = 0.000635;
    const auto out = write_distributed_netlist(*t, ghz_range());
    EXPECT_EQ(between(out, "MULTIPLE", "V1"),
              (std::vector<std::string>{"MULTIPLE ANALYSES", "*", "*Length Units: mils", "*"}));
    // The microstrip line keeps its dimensions in a comment above the lossless line of its
    // impedance and electrical length: 50 ohm over 5 mm at the speed of light, per mil
    // L = 50 / c x 2.54e-5 and C = 2.54e-5 / (50 c).
    EXPECT_EQ(between(out, "*MTSeg0", "Rl"),
              (std::vector<std::string>{
                  "*MTSeg0 2 3 Wid=25 Len=196.850393701 Er=9.8 Height=25 Thick=0.1 Rho=1 Tand=0.001",
                  "OTseg0 2 0 3 0 LTRA_Tseg0",
                  ".MODEL LTRA_Tseg0 LTRA R=0 L=4.23626400902E-12 G=0 C=1.69450560361E-15 LEN=196.850393701"}));
}

TEST(DistributedNetlist, SourceForms)
{
    struct source_case {
        char src;
        double rg, cutfr;
        std::vector<std::string> expected;
    };
    const source_case cases[] = {
        {'V', 50, 1e3, {"V1 1 0 AC 1 PULSE 0 1 0 1E-06 0", "Rg 1 2 50", "*Tseg0 2 0 3 0 Z0=50 F=15000000000 NL=0.25"}},
        {'V', 50, 2e4, {"V1 1 0 AC 1 PULSE 0 1 0 5E-08 0", "Rg 1 2 50", "*Tseg0 2 0 3 0 Z0=50 F=15000000000 NL=0.25"}},
        {'V', 0, 1e3, {"V1 1 0 AC 1 PULSE 0 1 0 1E-06 0", "*Tseg0 1 0 2 0 Z0=50 F=15000000000 NL=0.25"}},
        // The current source drives its current into the first node.
        {'I', 50, 1e3, {"I1 0 1 AC 0.02 PULSE 0 0.02 0 1E-06 0", "Rg 1 0 50", "*Tseg0 1 0 2 0 Z0=50 F=15000000000 NL=0.25"}},
        {'I', 50, 2e4,
         {"I1 0 1 AC 0.02 PULSE 0 0.02 0 5E-08 0", "Rg 1 0 50", "*Tseg0 1 0 2 0 Z0=50 F=15000000000 NL=0.25"}},
    };
    for (const source_case& c : cases) {
        auto t = one_segment();
        t->src = c.src;
        t->rg = c.rg;
        t->param.cutfr = c.cutfr;
        EXPECT_EQ(between(write_distributed_netlist(*t, ghz_range()), c.src == 'V' ? "V1" : "I1", "OTseg0"), c.expected)
            << c.src << " " << c.rg << " " << c.cutfr;
    }
}

TEST(DistributedNetlist, BalancedLineStartsItsBottomChainAtNode1)
{
    auto t = one_segment();
    t->cbal = 1;
    t->xbrg = 25;
    const auto out = write_distributed_netlist(*t, ghz_range());
    EXPECT_EQ(between(out, "V1", "*"), (std::vector<std::string>{"V1 3 0 AC 1 PULSE 0 1 0 1E-06 0", "Rg 3 4 50", "Rbg 0 1 25"}));
    EXPECT_TRUE(has_line(out, "OTseg0 4 1 5 2 LTRA_Tseg0"));
    EXPECT_TRUE(has_line(out, "Rl 5 2 50"));
    // The output is the voltage across the load, between its two nodes.
    EXPECT_EQ(between(out, ".SAVE", ".TRAN"),
              (std::vector<std::string>{".SAVE V(5) V(2)", ".PLOT AC VDB(5,2)", ".PLOT AC VP(5,2)",
                                        ".PLOT AC group_delay(v(5,2))"}));
}

TEST(DistributedNetlist, TabledLoadWritesTheTableText)
{
    auto t = one_segment();
    t->ntabzl = 1;
    t->zlomega[0] = 1e9;
    t->zlomega[1] = 2e9;
    t->zl[0] = complexl(50, 0);
    t->zl[1] = complexl(60, 10);
    const std::string table = t->termination_table_text(1);
    ASSERT_EQ(table.rfind("{TABLE(", 0), 0u) << table;
    // The expression as a comment, then the lines the simulator runs between the same nodes: the
    // rows 1 and 2 GHz (rad/s as the table holds them), the transient at the load resistance.
    const auto out = write_distributed_netlist(*t, ghz_range());
    EXPECT_TRUE(has_line(out, "* Rl 3 0 " + table));
    EXPECT_TRUE(has_line(out, ".func Rl_re(w) {w >= 2000000000 ? 60 : w <= 1000000000 ? 50"));
    EXPECT_TRUE(has_line(out, "VRl 3 Rla 0"));
    EXPECT_TRUE(has_line(out, "BRl Rla Rlb V={i(VRl)*(time > 0 ? " + netlist_text("%.12G", static_cast<double>(t->rl)) +
                                  " : Rl_re(6.283185307179586*hertz))}"));
    EXPECT_TRUE(has_line(out, "LRl Rlb 0 L={time > 0 || hertz <= 0 ? 0 : Rl_im(6.283185307179586*hertz)/(6.283185307179586*hertz)}"));
}

TEST(DistributedNetlist, MultiConductorLayoutWritesNoElements)
{
    auto t = richards_butterworth3(1e9, 4e9);
    t->param.sigdig = 4;
    distributed_netlist_range r = ghz_range();
    r.layout_style = 1;
    const auto out = write_distributed_netlist(*t, r);
    EXPECT_EQ(between(out, "MULTIPLE", ".AC"),
              (std::vector<std::string>{"MULTIPLE ANALYSES", "*", "V1 1 0 AC 1 PULSE 0 1 0 1E-06 0", "Rg 1 2 50",
                                        "Rl 0 0 50", "*"}));
    EXPECT_EQ(out.back(), ".END");
}

TEST(DistributedNetlist, MatchingModeWritesACompleteNetlist)
{
    auto t = richards_butterworth3(1e9, 4e9);
    t->lzmode = 1;
    t->ntab = 0;
    t->zomega[0] = 2e9;
    t->zs[0] = complexl(50, 0);
    t->zl[0] = complexl(60, 5);
    const auto out = write_distributed_netlist(*t, ghz_range());
    // A 1 V source on node 1 behind the source resistance, the network from node 2 (its
    // return on ground), the table's load on the last line's far node, an AC sweep and the end.
    EXPECT_EQ(between(out, "Tessaly", "*T1S1"), (std::vector<std::string>{"Tessaly Matching Network", "*",
                                                                         "V1 1 0 AC 1", "Rg 1 2 50"}));
    EXPECT_TRUE(has_line(out, "OT1S1 2 0 4 5 LTRA_T1S1"));
    EXPECT_TRUE(has_line(out, "OT1S2 2 3 3 3 LTRA_T1S2"));
    EXPECT_TRUE(has_line(out, "VRl 3 Rla 0"));
    EXPECT_TRUE(has_line(out, ".func Rl_re(w) {60}") || has_line(out, ".func Rl_re(w) {w >= 2000000000 ? 60 : 60}"));
    EXPECT_TRUE(has_line(out, ".SAVE V(2) V(3)"));
    EXPECT_EQ(std::count_if(out.begin(), out.end(), [](const std::string& l) { return l.rfind(".AC DEC 200 ", 0) == 0; }), 1);
    EXPECT_EQ(out.back(), ".END");
    for (const std::string& l : out) EXPECT_EQ(l.find(".TRAN"), std::string::npos) << l;
}

TEST(DistributedNetlist, CoupledSubcircuitOnlyWithoutMedium)
{
    auto t = one_segment();
    t->seg[0].iport = 2;
    t->seg[0].Ze = 70;
    t->seg[0].Zo = 36;
    const auto plain = write_distributed_netlist(*t, ghz_range());
    // Inside the deck, before ".END" (SPICE reads nothing after it).
    EXPECT_EQ(between(plain, "*Tcoup Coupled Distributed Modal", ""),
              (std::vector<std::string>{"*Tcoup Coupled Distributed Modal",
                                        ".SUBCKT Tcoup 1 2 3 4", "+Params: Z0o=1 Z0e=1 F=1 NL=.25",
                                        "T1 1 0 3 0 Z0={Z0e} F={F} NL={NL}",
                                        "T2 2 0 4 0 Z0={Z0e} F={F} NL={NL}",
                                        "T3 1 2 3 4 Z0={2.*Z0e*Z0o/(Z0e-Z0o)} F={F} NL={NL}", ".ENDS Tcoup", "", ".END"}));
    EXPECT_EQ(plain.back(), ".END");
    t->tsub.tsubtype = 2;
    const auto on_board = write_distributed_netlist(*t, ghz_range());
    EXPECT_TRUE(has_line(on_board, "XTcoup0 0 2 3 0 Tcoup Params: Z0o=36 Z0e=70 F=15000000000 NL=0.25"));
    EXPECT_EQ(on_board.back(), ".END");
}

TEST(DistributedNetlist, DummiesWithoutLineImpedanceUseTheLoad)
{
    auto t = richards_butterworth3(1e9, 4e9);
    t->param.TZo = 0;
    t->rl = 75;
    const auto out = write_distributed_netlist(*t, ghz_range());
    EXPECT_TRUE(has_line(out, "Rstb0 4 0 7500000000"));
}

TEST(DistributedNetlist, EveryNodeWithADcPathWritesNoDummyBlock)
{
    // Lumped inductors only: every node reaches ground through one.
    auto t = richards_butterworth3(1e9, 4e9);
    for (int k : {1, 2, 3}) {
        t->stub[1][k].stublump = 1;
        t->stub[1][k].stublshort = 1;
        t->stub[1][k].stubsiz = 1e-8;
    }
    const auto out = write_distributed_netlist(*t, ghz_range());
    for (const std::string& l : out) EXPECT_EQ(l.find("Dummy"), std::string::npos) << l;
}

TEST(DistributedNetlist, SameTextUnderACommaLocale)
{
    auto t = richards_butterworth3(1e9, 4e9);
    const auto before = write_distributed_netlist(*t, ghz_range());
    const std::string old = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.utf8")) GTEST_SKIP() << "no comma locale installed";
    const auto after = write_distributed_netlist(*t, ghz_range());
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_EQ(after, before);
}

TEST(DistributedNetlist, DiplexerChannelNumbering)
{
    // A channel with the common-port stubs in parallel: two present lumped stubs of the second
    // table raise the stub numbers by 2.
    auto t = richards_butterworth3(1e9, 4e9);
    t->param.diplex = 1;
    t->parcomp = 1;
    for (int row : {1, 2}) {
        t->dstub[row][row].stubval = 1;
        t->dstub[row][row].stublump = 1;
    }
    auto out = write_distributed_netlist(*t, ghz_range());
    EXPECT_TRUE(has_line(out, "OT1S3 2 0 4 5 LTRA_T1S3"));
    EXPECT_TRUE(has_line(out, "OT1S5 3 0 7 8 LTRA_T1S5"));
    // With the common-port stubs in series (ldupcomp) position 1 is the channel's input port:
    // the stubs start at position 2.
    t->parcomp = 0;
    t->ldupcomp = 1;
    out = write_distributed_netlist(*t, ghz_range());
    EXPECT_FALSE(has_line(out, "OT1S1 2 0 4 5 LTRA_T1S1"));
    EXPECT_EQ(out[2], "V1 1 0 AC 1 PULSE 0 1 0 1E-06 0");
    EXPECT_EQ(between(out, "OT1S", "Rl").size(), 5u);
}

// Frozen graph limits stay in the graphs: no form of plot limits reads the same in SPICE2 and
// ngspice, so the cards name their vectors only.
TEST(DistributedNetlist, FrozenLimitsStayOutOfThePlotCards)
{
    auto t = richards_butterworth3(1e9, 4e9);
    distributed_netlist_range r = ghz_range();
    r.frozen = true;
    freqfrez = 1;
    const double lows[3] = {-60, -180, 0}, highs[3] = {0, 180, 1e-8};
    for (int k = 0; k < 3; ++k) {
        freqmin[k] = lows[k];
        freqmax[k] = highs[k];
    }
    const auto out = write_distributed_netlist(*t, r);
    freqfrez = 0;
    for (int k = 0; k < 3; ++k) freqmin[k] = freqmax[k] = 0;
    EXPECT_EQ(between(out, ".PLOT AC", ".TRAN"),
              (std::vector<std::string>{".PLOT AC VDB(3)", ".PLOT AC VP(3)", ".PLOT AC VG(3)"}));
}

TEST(DistributedNetlist, SourceOffsetByteIsPutBack)
{
    auto t = richards_butterworth3(1e9, 4e9);
    vsg_analysis = 0;
    write_distributed_netlist(*t, ghz_range());
    EXPECT_EQ(vsg_analysis, 0);
    vsg_analysis = 1;
    write_distributed_netlist(*t, ghz_range());
    EXPECT_EQ(vsg_analysis, 1);
    vsg_analysis = 0;
}

// ---- the frequency sweep behind the plot ranges -------------------------------------------

// A matched line of delay tau between 50 ohm ends: H = 0.5 exp(-j w tau).
std::unique_ptr<transline> delay_line(double tau)
{
    auto t = empty_line(0);
    t->seg[0].So = 3e8 * tau;
    t->seg[0].Zo = 50;
    t->seg[0].Vo = 3e8;
    t->seg[0].sqere = 1.0L / (3e8L * 3.3356409519815204958e-9L);
    return t;
}

// The sweep of `t` over w0..w1 rad/s with n points into a fresh record.
std::unique_ptr<data> sweep(transline& t, double w0, double w1, int n, bool hertz = false, bool log = false)
{
    distributed_netlist_range r;
    r.Minf = w0;
    r.Maxf = w1;
    r.freq_points = n;
    r.hertz = hertz;
    r.log = log;
    auto rec = std::make_unique<data>();
    compute_distributed_freq_response(t, t, t, r, *rec);
    return rec;
}

TEST(DistributedSweep, LinearSweepInHertz)
{
    auto t = delay_line(1e-7);
    const auto rec = sweep(*t, 2 * distributed_fixtures::pi * 1e6, 2 * distributed_fixtures::pi * 2e6, 4, true);
    ASSERT_EQ(rec->val, 1);
    EXPECT_EQ(rec->npts, 4);
    EXPECT_DOUBLE_EQ(rec->xmin, 1e6);
    EXPECT_DOUBLE_EQ(rec->xmax, 2e6);
    for (int i = 0; i <= 4; ++i) {
        const double w = 2 * distributed_fixtures::pi * (1e6 + 0.25e6 * i);
        EXPECT_NEAR(rec->y[4][i], -w * 1e-7, 1e-9) << i;
        EXPECT_NEAR(rec->y[2][i], 1e-7, 1e-12) << i;
        EXPECT_NEAR(rec->y[3][i], 0.5, 1e-12) << i;
    }
    EXPECT_STREQ(rec->xtitle, "Frequency (Hz)");
    EXPECT_STREQ(rec->caption, "Distributed Filter Frequency Response");
    EXPECT_EQ(rec->ny, 5);
}

TEST(DistributedSweep, LogSweepKeepsRadians)
{
    auto t = delay_line(1e-9);
    const auto rec = sweep(*t, 1e6, 1e8, 2, true, true);
    EXPECT_DOUBLE_EQ(rec->xmin, 1e6);
    EXPECT_DOUBLE_EQ(rec->xmax, 1e8);
    EXPECT_NEAR(rec->y[4][1], -1e7 * 1e-9, 1e-12);
}

TEST(DistributedSweep, StartAtZeroEvaluatesAboveIt)
{
    auto t = delay_line(1e-9);
    const auto rec = sweep(*t, 0, 1e9, 2);
    EXPECT_NEAR(rec->y[4][0], -1e-4 * 1e9 * 1e-9, 1e-12);
    EXPECT_NEAR(rec->y[2][0], 1e-9, 1e-13);
}

TEST(DistributedSweep, PhaseJumpAcross180IsUnwrapped)
{
    // The middle point sits just below w tau = pi: its second evaluation at 1.0001 w lies past
    // the jump of the computed phase.
    const double tau = 1e-8;
    auto t = delay_line(tau);
    const double w_star = distributed_fixtures::pi * (1 - 5e-5) / tau;
    const auto rec = sweep(*t, 0, 2 * w_star, 2);
    EXPECT_NEAR(rec->y[2][1], tau, 1e-6 * tau);
}

TEST(DistributedSweep, MagnitudeRangeFloors)
{
    auto t = delay_line(1e-9);
    t->rl = 1e-12;
    const auto rec = sweep(*t, 1e6, 1e7, 3);
    EXPECT_LT(rec->y[0][0], -250);
    EXPECT_EQ(rec->ymin[0], -200);
    EXPECT_EQ(rec->ymax[0], -190);
}

TEST(DistributedSweep, PointCountKeptWithinTheCurves)
{
    for (const auto& [asked, used] : {std::pair{0, 1}, std::pair{-5, 1}, std::pair{10000, 5000}, std::pair{37, 37}}) {
        auto t = delay_line(1e-9);
        EXPECT_EQ(sweep(*t, 1e6, 1e7, asked)->npts, used) << asked;
    }
}

TEST(DistributedSweep, RejectedRangeLeavesTheRecordUnfilled)
{
    auto t = delay_line(1e-9);
    distributed_netlist_range r;
    r.Minf = 0;
    r.Maxf = 1e7;
    r.log = true;
    auto rec = std::make_unique<data>();
    rec->val = 0;
    compute_distributed_freq_response(*t, *t, *t, r, *rec);
    EXPECT_EQ(rec->val, 0);
    // The netlist still ends with its analysis lines.
    EXPECT_EQ(write_distributed_netlist(*t, r).back(), ".END");
}

}  // namespace
