// Distributed netlists run through ngspice's AC analysis: the forms ngspice reads (ideal lines
// "Tseg", ideal stubs "T1S", lumped parts without frequency-following losses, the Tcoup
// subcircuit) against closed forms and against the program's own line-chain analysis.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "export/distributed_netlist.h"
#include "distributed_fixtures.h"
#include "support/coupled_fixture.h"
#include "support/ngspice_run.h"

namespace {

using namespace calvera::testing;
constexpr double pi_d = 3.14159265358979323846;

using namespace distributed_fixtures;

std::unique_ptr<transline> richards_butterworth3() { return distributed_fixtures::richards_butterworth3(1e9, 4e9, 15); }

distributed_netlist_range range_of(double f_lo, double f_hi)
{
    distributed_netlist_range r;
    r.Minf = 2 * pi_d * f_lo;
    r.Maxf = 2 * pi_d * f_hi;
    r.Maxt = 2e-8;
    r.freq_points = 10;
    return r;
}

// The netlist with its ".AC" card replaced by a linear sweep of `points` points, and the lines
// written after ".END" (the coupled-line subcircuit) moved before it: a SPICE stops at ".END".
std::vector<std::string> with_sweep(const std::vector<std::string>& lines, int points, double f0, double f1)
{
    std::vector<std::string> body, tail;
    bool ended = false;
    for (const std::string& l : lines) {
        if (l == ".END") {
            ended = true;
            continue;
        }
        if (l.rfind(".AC ", 0) == 0)
            body.push_back(".AC LIN " + std::to_string(points) + " " + std::to_string(f0) + " " +
                           std::to_string(f1));
        else
            (ended ? tail : body).push_back(l);
    }
    body.insert(body.end(), tail.begin(), tail.end());
    body.emplace_back(".END");
    return body;
}

// The load node: the first node of the "Rl" line.
int load_node(const std::vector<std::string>& lines)
{
    for (const std::string& l : lines)
        if (l.rfind("Rl ", 0) == 0) return std::stoi(l.substr(3));
    return -1;
}

double db(std::complex<double> v) { return 20 * std::log10(std::abs(v)); }

// ngspice's run of the netlist of `t` over n points from f0 to f1 against the line analysis:
// the largest error relative to |H| (at least `floor`); -1 when the run gave too few points.
struct comparison {
    double worst = -1;
    std::string log;
};

comparison compare_with_analysis(transline& t, int n, double f0, double f1, double floor = 0)
{
    const auto written = write_distributed_netlist(t, range_of(1e8, 3e9));
    EXPECT_EQ(as_written_faults(written, {"AC", "Transient"}), "");
    const auto lines = with_sweep(written, n, f0, f1);
    const simulation run = simulate(lines, load_node(lines), 0);
    comparison c;
    c.log = run.log;
    if (run.points.size() != static_cast<std::size_t>(n)) return c;
    c.worst = 0;
    for (const sample& p : run.points) {
        const complexl h = t.transfer_at(2 * pi_d * p.f);
        const std::complex<double> own(static_cast<double>(h.re), static_cast<double>(h.im));
        c.worst = std::max(c.worst, std::abs(p.v - own) / std::max(std::abs(own), floor));
    }
    return c;
}

// A lumped stub of row `row` at `position`; fixed loss resistors are taken at 1 GHz.
tstub& lumped_stub(transline& t, int row, bool series, bool shorted, double value, int position = 1)
{
    tstub& s = t.stub[row][position];
    s.stubval = s.stublump = 1;
    s.stubori = series ? 1 : 0;
    s.stublshort = shorted ? 1 : 0;
    s.stubsiz = value;
    s.stubSo = 0.01;
    s.stubweq = 2 * pi_d * 1e9;
    return s;
}

TEST(DistributedNgspice, RichardsButterworthMeetsItsClosedForm)
{
    auto t = richards_butterworth3();
    const auto lines = with_sweep(write_distributed_netlist(*t, range_of(1e8, 3e9)), 4, 0.5e9, 2e9);
    const simulation run = simulate(lines, load_node(lines), 0);
    ASSERT_EQ(run.points.size(), 4u) << run.log;
    const double expected[4] = {-6.07354, -9.03090, -18.7204, -29.0090};
    for (int i = 0; i < 4; ++i) {
        const double f = run.points[i].f;
        const double omega = std::tan(pi_d * f / 8e9) / std::tan(pi_d * 1e9 / 8e9);
        const double closed = 20 * std::log10(0.5 / std::sqrt(1 + std::pow(omega, 6)));
        EXPECT_NEAR(db(run.points[i].v), expected[i], 5e-5) << f;
        EXPECT_NEAR(db(run.points[i].v), closed, 1e-6) << f;
    }
}

TEST(DistributedNgspice, NetlistAgreesWithTheLineChainAnalysis)
{
    // The ladder with a line segment between the stubs and a series line at the input.
    // The analysis takes the phase from sqrt(eeff) and the speed of light: the records carry
    // the matching velocity.
    auto t = richards_butterworth3();
    const double c0 = 299792458.0;
    for (int k : {0, 1, 2}) {
        t->seg[k].So = 0.02 + 0.005 * k;
        t->seg[k].Zo = 40 + 10 * k;
        t->seg[k].Vo = c0;
        t->seg[k].sqere = 1;
    }
    for (int k : {1, 2, 3}) {
        t->stub[1][k].stubVo = c0;
        t->stub[1][k].stubsqere = 1;
    }
    const comparison c = compare_with_analysis(*t, 401, 0.1e9, 3e9, 1e-3);
    ASSERT_GE(c.worst, 0) << c.log;
    // Measured worst case 6.3e-8 (ngspice prints 15 digits; the analysis runs one segment
    // phase in double precision).
    EXPECT_LT(c.worst, 2e-7) << c.log;
}

// Lumped stubs with series, parallel and parasitic losses, and with Q resistors written as
// fixed values ("Res"): the chains' internal nodes must connect as the analysis has them. A fixed
// Q resistor equals the analysis' constant Q at the design frequency only, so with Q the run is
// compared there.
class LossyLumpedStubs : public ::testing::TestWithParam<bool> {};

TEST_P(LossyLumpedStubs, AgreeWithTheAnalysis)
{
    const bool with_q = GetParam();
    auto t = bare_line(3, 15);
    t->dispres = 1;
    auto lumped = [&](int j, bool series, bool shorted, double value) -> tstub& {
        return lumped_stub(*t, 1, series, shorted, value, j);
    };
    tstub& c1 = lumped(1, false, false, 3e-12);
    c1.stubRpar = 2e4;
    c1.stubsizXr = 1e-10;
    tstub& l2 = lumped(2, true, true, 1.5e-8);
    l2.stubRser = 0.3;
    l2.stubRpar = 5e4;
    l2.stubsizXr = 2e-14;
    tstub& c3 = lumped(3, false, false, 3e-12);
    c3.stubRser = 0.2;
    c3.stubRpar = 1e5;
    c3.stubsizXr = 1e-10;
    if (with_q) {
        c1.stubsizq = 200;
        l2.stubsizq = 80;
        c3.stubsizq = 150;
    }
    const comparison c = with_q ? compare_with_analysis(*t, 1, 1e9, 1e9) : compare_with_analysis(*t, 41, 0.1e9, 2.1e9);
    ASSERT_GE(c.worst, 0) << c.log;
    EXPECT_LT(c.worst, 1e-9) << c.log;
}

INSTANTIATE_TEST_SUITE_P(Losses, LossyLumpedStubs, ::testing::Bool());

// The same stubs with their Q written as it is shown ("Q", not "Res"): the resistor follows the
// AC frequency as the analysis' constant Q does, at every point of the sweep.
TEST(DistributedNgspice, FrequencyFollowingQMeetsTheAnalysisOverTheSweep)
{
    auto t = bare_line(3, 15);
    tstub& c1 = lumped_stub(*t, 1, false, false, 3e-12, 1);
    c1.stubsizq = 200;
    tstub& l2 = lumped_stub(*t, 1, true, true, 1.5e-8, 2);
    l2.stubsizq = 80;
    l2.stubRser = 0.3;
    tstub& c3 = lumped_stub(*t, 1, false, false, 3e-12, 3);
    c3.stubsizq = 150;
    c3.stubRser = 0.2;
    for (const bool hertz : {false, true}) {
        t->param.lhz = hertz;
        const comparison c = compare_with_analysis(*t, 41, 0.1e9, 2.1e9);
        ASSERT_GE(c.worst, 0) << c.log;
        EXPECT_LT(c.worst, 1e-9) << c.log;
    }
}

// Lumped segments between two ideal shunt stubs: series and parallel LC, inductors and
// capacitors with their series, parallel and parasitic losses, and segment capacitors across
// lines. The chains' internal nodes must connect as the analysis has them.
struct segment_case {
    const char* name;
    void (*set)(tseg&);
};

void PrintTo(const segment_case& c, std::ostream* os) { *os << c.name; }

// Parts of the segment cases: a 15 nH inductor of 0.3 ohm, a 2 pF capacitor of 0.2 ohm, a
// 60 ohm line carrying a 1 pF segment capacitor of 0.5 ohm.
void lossy_inductor(tseg& s)
{
    s.lump = s.lind = 1;
    s.indval = 1.5e-8;
    s.indrs = 0.3;
}

void lossy_capacitor(tseg& s)
{
    s.lump = s.lcap = 1;
    s.capval = 2e-12;
    s.caprs = 0.2;
}

void line_with_capacitor(tseg& s)
{
    s.Zo = 60;
    s.Vo = 299792458.0;
    s.sqere = 1;
    s.segtc = 1e-12;
    s.segtcrs = 0.5;
}

const segment_case segment_cases[] = {
    {"series_lc_with_losses",
     [](tseg& s) {
         lossy_inductor(s);
         lossy_capacitor(s);
         s.indrp = 5e4;
         s.capXr = 1e-10;
     }},
    {"parallel_lc",
     [](tseg& s) {
         lossy_inductor(s);
         s.lcap = s.lumppar = 1;
         s.capval = 2e-12;
     }},
    {"inductor_with_parasitic",
     [](tseg& s) {
         lossy_inductor(s);
         s.indrp = 5e4;
         s.indXr = 2e-14;
     }},
    {"series_capacitor_with_losses",
     [](tseg& s) {
         lossy_capacitor(s);
         s.caprp = 1e5;
         s.capXr = 1e-10;
     }},
    {"line_with_lossy_segment_capacitor", line_with_capacitor},
    {"line_with_segment_capacitor_series_loss_and_parasitic",
     [](tseg& s) {
         line_with_capacitor(s);
         s.segtcXr = 1e-10;
     }},
    {"capacitor_alone_in_shunt_with_series_loss",
     [](tseg& s) {
         lossy_capacitor(s);
         s.lumppar = 1;
         s.caprp = 1e5;
     }},
};

class LumpedSegments : public ::testing::TestWithParam<segment_case> {};

TEST_P(LumpedSegments, AgreeWithTheAnalysis)
{
    auto t = bare_line(2, 15);
    t->dispres = 1;
    for (int j : {1, 2}) {
        ideal_stub(t->stub[1][j], false, false, 30, 4e9, 299792458.0);
        t->stub[1][j].stubsqere = 1;
    }
    tseg& s = t->seg[1];
    s.So = 0.01;
    s.segwo = 2 * pi_d * 1e9;
    GetParam().set(s);
    const comparison c = compare_with_analysis(*t, 41, 0.1e9, 2.1e9);
    ASSERT_GE(c.worst, 0) << c.log;
    EXPECT_LT(c.worst, 1e-7) << c.log;
}

INSTANTIATE_TEST_SUITE_P(Cases, LumpedSegments, ::testing::ValuesIn(segment_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Stub groups of one position between two ideal line segments, lumped and as lines: a stub
// stacked on a shunt stub, a stub beside a series stub, lossy chains.
struct group_case {
    const char* name;
    void (*set)(transline&);
    double tolerance = 1e-7;  // relative to the larger of |H| and `floor`
    double floor = 0;
};

void PrintTo(const group_case& c, std::ostream* os) { *os << c.name; }


const group_case group_cases[] = {
    // Stub 2 in series with the shunt stub 1 (the analysis adds their impedances).
    {"stacked_lumped_pair",
     [](transline& t) {
         lumped_stub(t, 1, false, false, 3e-12).stubRser = 0.2;
         lumped_stub(t, 2, true, true, 1e-8).stubRser = 0.3;
     }},
    {"stacked_line_pair",
     [](transline& t) {
         ideal_stub(t.stub[1][1], false, true, 40, 4e9, 299792458.0);
         ideal_stub(t.stub[2][1], true, false, 70, 5e9, 299792458.0);
     }},
    {"series_pair_side_by_side",
     [](transline& t) {
         lumped_stub(t, 1, true, true, 1e-8).stubRser = 0.3;
         lumped_stub(t, 2, true, false, 2e-12).stubRpar = 1e5;
     }},
    {"series_line_pair_side_by_side",
     [](transline& t) {
         ideal_stub(t.stub[1][1], true, true, 60, 4e9, 299792458.0);
         ideal_stub(t.stub[2][1], true, false, 80, 6e9, 299792458.0);
     }},
    {"series_lossy_capacitor",
     [](transline& t) {
         tstub& c = lumped_stub(t, 1, true, false, 2e-12);
         c.stubRser = 0.4;
         c.stubsizXr = 1e-10;
         c.stubRpar = 1e5;
     }},
    {"shunt_inductor_with_all_losses",
     [](transline& t) {
         tstub& l = lumped_stub(t, 1, false, true, 1e-8);
         l.stubRser = 0.4;
         l.stubsizXr = 1e-14;
         l.stubRpar = 1e5;
     }},
    // Two stubs of one orientation are in parallel (the format put stub 2 in series with every
    // shunt stub 1), of two orientations in series (also beside a series stub 1).
    {"two_shunt_line_stubs",
     [](transline& t) {
         ideal_stub(t.stub[1][1], false, false, 40, 4e9, 299792458.0);
         ideal_stub(t.stub[2][1], false, true, 70, 3e9, 299792458.0);
     }},
    {"two_shunt_lumped_stubs",
     [](transline& t) {
         lumped_stub(t, 1, false, false, 3e-12).stubRser = 0.2;
         tstub& l = lumped_stub(t, 2, false, true, 1e-8);
         l.stubRpar = 5e3;
         l.stubRser = 0.3;
     }},
    // Worst measured 3.1e-7, at 0.1 GHz, where the pair's open stub leaves the response 30 dB
    // down.
    {"series_stub_1_with_a_shunt_stub_2",
     [](transline& t) {
         ideal_stub(t.stub[1][1], true, true, 60, 4e9, 299792458.0);
         ideal_stub(t.stub[2][1], false, false, 80, 6e9, 299792458.0);
     },
     1e-6,
     1e-3},
};

class StubGroups : public ::testing::TestWithParam<group_case> {};

TEST_P(StubGroups, AgreeWithTheAnalysis)
{
    auto t = bare_line(1, 15);
    t->dispres = 1;
    for (int k : {0, 1}) {
        t->seg[k].So = 0.015;
        t->seg[k].Zo = 50;
        t->seg[k].Vo = 299792458.0;
        t->seg[k].sqere = 1;
    }
    GetParam().set(*t);
    for (int r : {1, 2}) t->stub[r][1].stubsqere = 1;
    const comparison c = compare_with_analysis(*t, 41, 0.1e9, 2.1e9, GetParam().floor);
    ASSERT_GE(c.worst, 0) << c.log;
    EXPECT_LT(c.worst, GetParam().tolerance) << c.log;
}

INSTANTIATE_TEST_SUITE_P(Cases, StubGroups, ::testing::ValuesIn(group_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two shunt shorted stubs joined by a line (a stub band pass): at direct current the lossless
// lines are shorts, a loop through ground where ngspice's operating point was singular ("singular
// matrix: check node otseg1#i2", gmin and source stepping failed). The netlist runs without a
// complaint, its second stub's short through a resistor, and meets the analysis.
TEST(DistributedNgspice, ShortedStubsJoinedByALineRunWithoutComplaint)
{
    auto t = bare_line(2, 15);
    for (int k : {0, 1, 2}) {
        t->seg[k].So = 0.05;
        t->seg[k].Zo = 50;
        t->seg[k].Vo = 299792458.0;
        t->seg[k].sqere = 1;
    }
    ideal_stub(t->stub[1][1], false, true, 30, 1e9, 299792458.0);
    ideal_stub(t->stub[1][2], false, true, 30, 1e9, 299792458.0);
    const auto lines = write_distributed_netlist(*t, range_of(1e8, 3e9));
    int resistors = 0;
    for (const std::string& l : lines) resistors += l.rfind("Rsh", 0) == 0;
    EXPECT_EQ(resistors, 1);
    const comparison c = compare_with_analysis(*t, 41, 0.1e9, 1.9e9, 1e-3);
    ASSERT_GE(c.worst, 0) << c.log;
    // Measured 1.5e-8 (1.1e-7 with a resistor of 1e-8 times the line impedance, at 1.9 GHz,
    // where the response falls toward the stubs' half-wave zero).
    EXPECT_LT(c.worst, 1e-7) << c.log;
}

// Physical lines and stubs (microstrip on alumina) are written as the lossless lines the
// analysis computes from their dimensions, with the open edge's capacitance, a via's
// inductance, and delta and radial stubs as the analysis' own sections: ngspice on the netlist
// as written meets the line-chain analysis.
struct physical_case {
    const char* name;
    void (*set)(transline&);
};

void PrintTo(const physical_case& c, std::ostream* os) { *os << c.name; }

// A straight microstrip stub of impedance z and length l (the analysis takes its phase from
// sqrt(eeff) = 2.5).
tstub& microstrip_stub(transline& t, int row, bool shorted, double z, double l, int position = 1)
{
    tstub& s = t.stub[row][position];
    s.stubval = 1;
    s.stubtximp = 2;
    s.stublshort = shorted ? 1 : 0;
    s.stubWid = 6e-4;
    s.stubZo = z;
    s.stubsqere = 2.5;
    s.stubVo = 299792458.0 / 2.5;
    s.stubSo = l;
    return s;
}

const physical_case physical_cases[] = {
    {"open_stub_with_edge_capacitance",
     [](transline& t) { microstrip_stub(t, 1, false, 40, 0.012).stubcap = 5e-14; }},
    {"shorted_stub_through_a_via", [](transline& t) { microstrip_stub(t, 1, true, 60, 0.01).stubviaind = 3e-10; }},
    {"shorted_stub_without_a_via", [](transline& t) { microstrip_stub(t, 1, true, 60, 0.01); }},
    {"radial_stub",
     [](transline& t) {
         tstub& s = microstrip_stub(t, 1, false, 40, 0.006);
         s.stubishape = 2;
         s.stubradang = 70 * pi_d / 180;
         s.stubradin = 3e-4;
     }},
    {"delta_stub",
     [](transline& t) {
         tstub& s = microstrip_stub(t, 1, false, 40, 0.006);
         s.stubishape = 1;
         s.stubradang = 40 * pi_d / 180;
     }},
    // A width step between the two lines: the junction's capacitance across the second one's
    // input.
    {"width_step_junction",
     [](transline& t) {
         microstrip_stub(t, 1, false, 40, 0.012);
         t.seg[1].segWid = 1.2e-3;
         t.seg[1].Zo = 35;
         t.seg[1].capj = 4e-14;
     }},
};

class PhysicalStubs : public ::testing::TestWithParam<physical_case> {};

TEST_P(PhysicalStubs, AgreeWithTheAnalysis)
{
    auto t = bare_line(1, 15);
    set_substrate(t->tsub, 2, 9.8, 6.35e-4, 5e-6, 1, 0);
    t->tsub.update_line_constants();  // the plate and edge capacitances the shaped stubs take
    for (int k : {0, 1}) {
        tseg& g = t->seg[k];
        g.So = 0.015;
        g.segtximp = 2;
        g.segWid = 6e-4;
        g.Zo = 50;
        g.sqere = 2.5;
        g.Vo = 299792458.0 / 2.5;
    }
    GetParam().set(*t);
    const auto lines = write_distributed_netlist(*t, range_of(1e8, 3e9));
    for (const std::string& l : lines)
        EXPECT_TRUE(l.rfind("MT", 0) != 0 && l.rfind("ST", 0) != 0) << "a physical model line ngspice cannot read: " << l;
    const comparison c = compare_with_analysis(*t, 41, 0.1e9, 4.1e9, 1e-3);
    ASSERT_GE(c.worst, 0) << c.log;
    EXPECT_LT(c.worst, 1e-7) << c.log;
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicalStubs, ::testing::ValuesIn(physical_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Balanced lines: both conductors carry lines, series stubs and a lattice section.
struct balanced_case {
    const char* name;
    void (*set)(transline&);
};

void PrintTo(const balanced_case& c, std::ostream* os) { *os << c.name; }

const balanced_case balanced_cases[] = {
    {"series_stubs_on_both_conductors",
     [](transline& t) {
         lumped_stub(t, 1, true, true, 1e-8).stubRser = 0.3;
         lumped_stub(t, 5, true, false, 4e-12).stubRser = 0.2;
     }},
    {"lossless_lumped_lattice",
     [](transline& t) {
         t.lallp[1] = 1;
         for (int r : {1, 5, 2, 6}) lumped_stub(t, r, false, false, 1e-12 * r);
         for (int r : {3, 7, 4, 8}) lumped_stub(t, r, false, true, 1e-9 * r);
     }},
    // Four stubs bridging both conductors: stubs 1 and 5 in series with the conductors, stubs 2
    // and 6 across them; lumped with losses and as lines.
    {"four_stub_lumped_bridge",
     [](transline& t) {
         t.lallp[1] = 1;
         lumped_stub(t, 1, true, false, 2e-12).stubRser = 0.3;
         lumped_stub(t, 5, true, false, 3e-12).stubRser = 0.2;
         tstub& l2 = lumped_stub(t, 2, true, true, 2e-8);
         l2.stubRpar = 5e3;
         lumped_stub(t, 6, true, true, 3e-8).stubRser = 0.4;
     }},
    {"four_stub_line_bridge",
     [](transline& t) {
         t.lallp[1] = 1;
         ideal_stub(t.stub[1][1], true, false, 60, 4e9, 299792458.0);
         ideal_stub(t.stub[5][1], true, false, 70, 5e9, 299792458.0);
         ideal_stub(t.stub[2][1], true, true, 80, 6e9, 299792458.0);
         ideal_stub(t.stub[6][1], true, true, 90, 7e9, 299792458.0);
         for (int r : {1, 2, 5, 6}) t.stub[r][1].stubsqere = 1;
     }},
    {"lossy_lumped_lattice",
     [](transline& t) {
         t.lallp[1] = 1;
         for (int r : {1, 5, 2, 6}) {
             tstub& c = lumped_stub(t, r, false, false, 1e-12 * r);
             c.stubRser = 0.1 * r;
             c.stubRpar = 1e5;
         }
         for (int r : {3, 7, 4, 8}) {
             tstub& l = lumped_stub(t, r, false, true, 1e-9 * r);
             l.stubRser = 0.1 * r;
             l.stubRpar = 1e5;
         }
     }},
};

class BalancedLines : public ::testing::TestWithParam<balanced_case> {};

TEST_P(BalancedLines, AgreeWithTheAnalysis)
{
    auto t = bare_line(1, 15);
    t->dispres = 1;
    t->cbal = 1;
    t->xbrg = 25;
    t->rg = 25;
    for (int k : {0, 1}) {
        t->seg[k].So = 0.015;
        t->seg[k].Zo = 50;
        t->seg[k].Vo = 299792458.0;
        t->seg[k].sqere = 1;
        t->lbal[k] = 1;
    }
    GetParam().set(*t);
    const comparison c = compare_with_analysis(*t, 41, 0.1e9, 2.1e9, 1e-3);
    ASSERT_GE(c.worst, 0) << c.log;
    // Worst measured 5.1e-7, by the lossless lattice near its transmission zero.
    EXPECT_LT(c.worst, 2e-6) << c.log;
}

INSTANTIATE_TEST_SUITE_P(Cases, BalancedLines, ::testing::ValuesIn(balanced_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// One lossless ideal coupled section (even 70, odd 36 ohm, quarter wave at 1 GHz) in each of
// the port arrangements the analysis knows, through the Tcoup subcircuit.
class CoupledSection : public ::testing::TestWithParam<int> {};

TEST_P(CoupledSection, NgspiceAgreesWithTheAnalysis)
{
    auto t = bare_line(0, 15);
    tseg& s = t->seg[0];
    const double c0 = 299792458.0;
    s.So = c0 / (4 * 1e9);
    s.Vo = c0;
    s.sqere = s.sqero = 1;
    s.Zo = 36;
    s.Ze = 70;
    s.iport = GetParam();
    const auto lines = write_distributed_netlist(*t, range_of(1e8, 3e9));
    bool subcircuit = false;
    for (const std::string& l : lines) subcircuit = subcircuit || l == ".SUBCKT Tcoup 1 2 3 4";
    ASSERT_TRUE(subcircuit);
    const comparison c = compare_with_analysis(*t, 21, 0.1e9, 2.1e9, 1e-3);
    ASSERT_GE(c.worst, 0) << c.log;
    EXPECT_LT(c.worst, 1e-8) << c.log;
}

INSTANTIATE_TEST_SUITE_P(Codes, CoupledSection, ::testing::Values(1, 2, 3));

// One physical coupled section (microstrip, even 70 ohm at sqrt(eeff) 2.6, odd 36 ohm at 2.4)
// in the port arrangements the analysis knows, with the loads it puts on the closed ends: the
// open end's capacitor, the grounded end's via, the loading stub.
struct physical_pair_case {
    const char* name;
    int iport;
    bool lostub, via, reversed;
};

void PrintTo(const physical_pair_case& c, std::ostream* os) { *os << c.name; }

const physical_pair_case physical_pair_cases[] = {
    {"code1_grounded", 1, false, false, false},   {"code1_through_a_via", 1, false, true, false},
    {"code1_reversed_via", 1, false, true, true}, {"code1_loading_stub", 1, true, false, false},
    {"code2_vias", 2, false, true, false},        {"code2_grounded", 2, false, false, false},
    {"code3_open_ends", 3, false, false, false},
};

class PhysicalCoupledSection : public ::testing::TestWithParam<physical_pair_case> {};

TEST_P(PhysicalCoupledSection, NgspiceAgreesWithTheAnalysis)
{
    const physical_pair_case& k = GetParam();
    auto t = bare_line(0, 15);
    set_substrate(t->tsub, 2, 9.8, 6.35e-4, 0, 0, 0);
    tseg& s = t->seg[0];
    s.segtximp = 2;
    s.segWid = 6e-4;
    s.segGap = 3e-4;
    s.So = 0.015;
    s.Ze = 70;
    s.Zo = 36;
    s.sqere = 2.6;
    s.sqero = 2.4;
    s.iport = k.iport;
    s.cap = 3e-14;
    s.viaind = k.via ? 4e-10 : 0;
    s.seglrev = k.reversed;
    s.lostub = k.lostub;
    s.lostubZo = 55;
    s.lostubVo = 299792458.0 / 2.5;
    const comparison c = compare_with_analysis(*t, 41, 0.1e9, 4.1e9, 1e-3);
    ASSERT_GE(c.worst, 0) << c.log;
    EXPECT_LT(c.worst, 1e-7) << c.log;
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicalCoupledSection, ::testing::ValuesIn(physical_pair_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The coupled-resonator band passes on physical media (microstrip with and without a strip
// thickness, stripline) and without one: every physical coupled pair and every array member is
// written as its modal subcircuit (even and odd lines of their own velocities behind controlled
// sources) with the open-end capacitors, vias, half strips and loading parts the analysis puts
// on its ends; ngspice on the netlist as written meets the filter's own line analysis over the
// pass band and both skirts.
struct coupled_filter_case {
    const char* name;
    int topology_item;  // 3 edge coupled, 4 hairpin, 7 interdigital, 8 combline
    int kind;           // 0 no medium, 1 stripline, 2 microstrip
    double t;           // strip thickness, m
};

void PrintTo(const coupled_filter_case& c, std::ostream* os) { *os << c.name; }

const coupled_filter_case coupled_filter_cases[] = {
    {"edge_coupled_microstrip", 3, 2, 0},        {"edge_coupled_thick_microstrip", 3, 2, 1.7e-5},
    {"edge_coupled_stripline", 3, 1, 1.7e-5},    {"hairpin_microstrip", 4, 2, 0},
    {"hairpin_stripline", 4, 1, 0},              {"interdigital_microstrip", 7, 2, 1.7e-5},
    {"interdigital_stripline", 7, 1, 0},         {"combline_microstrip", 8, 2, 0},
    {"combline_stripline", 8, 1, 1.7e-5},
    // Lines without a medium: the edge-coupled sections through the Tcoup subcircuit, the
    // arrays' members as modal subcircuits.
    {"edge_coupled_ideal", 3, 0, 0},             {"interdigital_ideal", 7, 0, 0},
    {"combline_ideal", 8, 0, 0},
};

class CoupledFilters : public ::testing::TestWithParam<coupled_filter_case> {};

TEST_P(CoupledFilters, NgspiceAgreesWithTheAnalysis)
{
    const coupled_filter_case& k = GetParam();
    tsub sub;
    sub.tsubtype = k.kind;
    sub.set_permittivity(k.kind == 2 ? 9.8L : 2.2L);
    sub.tsubh = k.kind == 2 ? 0.635e-3L : 1.5e-3L;
    sub.tsubt = k.t;
    sub.tsubrho = 0;  // lossless: the netlist's lines are the analysis' loss-free ones
    sub.tsubtand = 0;
    sub.update_line_constants();
    const auto ladder = coupled_fixture::chebyshev_ladder(5, 0.05, 2e9, 0.1, k.topology_item);
    const auto t = coupled_fixture::realise(*ladder, sub);
    ASSERT_EQ(t->val, 1);
    const auto lines = write_distributed_netlist(*t, range_of(1e8, 3e9));
    int pairs = 0;
    for (const std::string& l : lines) {
        EXPECT_TRUE(l.rfind("MX", 0) != 0 && l.rfind("SX", 0) != 0 && l.rfind("MT", 0) != 0 &&
                    l.rfind("ST", 0) != 0)
            << "a physical model line ngspice cannot read: " << l;
        if (l.rfind("*MXTcoup", 0) == 0 || l.rfind("*SXTcoup", 0) == 0) {
            ++pairs;
            EXPECT_EQ(l.find("*****"), std::string::npos) << l;
            EXPECT_NE(l.find(" Gap="), std::string::npos) << l;
        }
    }
    // Every coupled pair of the filter carries its dimensions.
    int coupled = 0;
    for (int k2 = 0; k2 <= t->Ns; ++k2) coupled += t->seg[k2].So != 0 && t->seg[k2].iport != 0;
    EXPECT_GT(coupled, 0);
    EXPECT_EQ(pairs, k.kind == 0 ? 0 : coupled);
    // 0.3 to 3.9 GHz in steps of 22.5 MHz: nine points in the pass band (1.9 to 2.1 GHz).
    const comparison c = compare_with_analysis(*t, 161, 0.3e9, 3.9e9, 1e-3);
    ASSERT_GE(c.worst, 0) << c.log;
    // Worst measured 8.2e-7: the edge-coupled microstrip at 3.88 GHz, on the flank of its
    // second pass band, where the dummy resistors (1e8 times the line impedance) at the
    // resonators' nodes tell; 4.8e-7 for the interdigital filters (dummies across the open
    // stub ends); 6e-9 for the edge-coupled stripline, 2e-9 for the combline. The interdigital
    // array on microstrip, a multi-conductor line whose modes travel at their own speeds, has a
    // transmission zero beside its pass band: at 2.145 GHz |H| = 3.2e-4, below the floor, and
    // the difference there, 1.6e-8 (4.4e-4 dB), reads 1.6e-5 of the floor; its pass band meets
    // 4.6e-7 as the stripline's does. (It read 8.2e-6 while the open ends' return floated on a
    // node of their own: the two dummy resistors in series across each end capacitor made twice
    // the resistance the one dummy from the end to ground makes now.)
    const bool zero_beside_the_band = k.kind == 2 && k.topology_item == 7;
    EXPECT_LT(c.worst, zero_beside_the_band ? 2.5e-5 : 1e-6) << c.log;
}

INSTANTIATE_TEST_SUITE_P(Cases, CoupledFilters, ::testing::ValuesIn(coupled_filter_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
