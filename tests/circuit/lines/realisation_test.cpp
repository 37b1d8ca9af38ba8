// The distributed realisation of lumped ladders: Richards' stubs against the element reactances,
// series inductors as lines converging on the lumped response, resonator stubs, the position
// clean-up, physical dimensions on microstrip and stripline, capacity refusals, and the
// balanced copy and collapse of marked positions.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/lines/line_controls.h"
#include "circuit/lines/line_state.h"
#include "circuit/lines/realisation.h"
#include "circuit/lines/realisation_band_edge.h"
#include "numeric/notice.h"
#include "substrate_fixture.h"
#include "synth/ladder_fixtures.h"

constexpr long double wc_default = 1.0L;

namespace {

constexpr long double c0 = 299792458.0L;
constexpr long double wc = 1.0L;   // cut-off, rad/s

// A low-pass ladder from prototype values g1..gn between 1 ohm terminations (shunt C first),
// cut-off wc.
std::unique_ptr<circuit> lowpass(const std::vector<long double>& g, long double wc = ::wc_default)
{
    auto c = std::make_unique<circuit>();
    const int n = static_cast<int>(g.size()) - 2;
    c->rg = 1.0L;
    c->rl = n % 2 == 1 ? 1.0L : 1.0L / g[n + 1];
    c->src = 'V';
    c->nores = 1;
    c->val = 1;
    c->param.cutfr = static_cast<double>(wc);
    c->param.itype = 2;
    c->param.lopas = 1;
    c->param.norder = n;
    for (int k = 1; k <= n; ++k) {
        const bool series = k % 2 == 0;
        c->typ[k] = series ? circuit::inductor : circuit::capacitor;
        c->ori[k] = series ? circuit::series : circuit::shunt;
        c->siz[k] = g[k] / wc;
        c->wo[k] = wc;
    }
    c->nele = n;
    return c;
}

struct line_defaults {
    long double load = 1.0L, velocity = c0, percent = 100.0L, spacing = 0.0L;
    bool single = false;
};

std::unique_ptr<transline> realise(const circuit& c, long double quarter_wave,
                                   const line_defaults& d = {}, const tsub* sub = nullptr)
{
    auto t = std::make_unique<transline>();
    if (sub != nullptr) t->tsub = *sub;
    realize_distributed_filter_with(*t, c, d.load, d.velocity, d.percent, 0.0L, 0.0L,
                                    quarter_wave, d.spacing, d.single);
    return t;
}

long double db_s21(transline& t, long double w)
{
    const long double h = abs(t.transfer_at(w));
    return 20.0L * std::log10(2.0L * std::sqrt(static_cast<long double>(t.rg / t.rl)) * h);
}

// ---- Richards' stubs --------------------------------------------------------------------------

TEST(DistributedRealisation, EveryStubPresentsItsElementAtTheWorkingFrequency)
{
    const auto g = synth_test::butterworth_g(5);
    auto c = lowpass(g);
    const long double wq = 4.0L;
    auto t = realise(*c, wq);
    ASSERT_EQ(t->val, 1);
    ASSERT_EQ(t->Ns, 5);
    const long double th = pi * wc / (2.0L * wq);
    for (int p = 1; p <= 5; ++p) {
        const tstub& s = t->stub[1][p];
        ASSERT_TRUE(s.stubval) << p;
        EXPECT_EQ(s.stubSo, pi * c0 / (2.0L * wq)) << p;
        if (p % 2 == 1) {
            EXPECT_EQ(s.stublshort, 0) << p;
            EXPECT_NEAR(static_cast<double>(s.stubZo * c->siz[p] * wc / std::tan(th)), 1.0, 1e-15);
        } else {
            EXPECT_EQ(s.stublshort, 1) << p;
            EXPECT_NEAR(static_cast<double>(s.stubZo * std::tan(th) / (c->siz[p] * wc)), 1.0, 1e-15);
        }
        // The stub's own line model: its input reactance at wc is the element's.
        const complexl z = s.input_impedance_at(t->param, wc, t->tsub);
        const long double want = p % 2 == 1 ? -1.0L / (c->siz[p] * wc) : c->siz[p] * wc;
        EXPECT_NEAR(static_cast<double>(z.im / want), 1.0, 1e-12) << p;
    }
    // Without segment options the segments between the stubs keep the default line.
    for (int p = 0; p <= 5; ++p) {
        EXPECT_EQ(t->seg[p].So, 0.0L);
        EXPECT_EQ(t->seg[p].Zo, 1.0L);
    }
    // The whole chain is the lumped ladder at the cut-off: -3.0103 dB.
    EXPECT_NEAR(static_cast<double>(db_s21(*t, wc)), -3.010299956639812, 1e-9);
}

// Lines without a medium at a phase velocity below c: the stubs are shorter by the velocity
// factor, and the chain analysis reads them at that velocity, so the response is the same.
TEST(DistributedRealisation, AVelocityBelowLightKeepsTheResponse)
{
    const auto g = synth_test::butterworth_g(5);
    auto c = lowpass(g);
    c->param.Tseg = 1;
    const long double factor = std::sqrt(9.8L);
    struct row {
        bool segments;
        long double velocity;
    };
    for (const row r : {row{false, c0}, row{false, c0 / factor}, row{true, c0}, row{true, c0 / factor}}) {
        SCOPED_TRACE(static_cast<double>(r.velocity));
        c->param.Tseg = r.segments ? 1 : 0;
        line_defaults d;
        d.velocity = r.velocity;
        d.percent = 100.0L * r.velocity / c0;
        auto fast = realise(*c, 4.0L * wc);
        auto slow = realise(*c, 4.0L * wc, d);
        ASSERT_EQ(slow->val, 1);
        ASSERT_EQ(slow->Ns, fast->Ns);
        for (const long double w : {0.25L * wc, 0.5L * wc, wc, 1.5L * wc, 2.0L * wc})
            EXPECT_NEAR(static_cast<double>(db_s21(*slow, w)), static_cast<double>(db_s21(*fast, w)), 1e-9)
                << static_cast<double>(w / wc);
        if (!r.segments) { EXPECT_NEAR(static_cast<double>(db_s21(*slow, wc)), -3.010299956639812, 1e-9); }
    }
}

// ---- series inductors as lines --------------------------------------------------------------

TEST(DistributedRealisation, SeriesInductorLinesConvergeOnTheLumpedLadder)
{
    auto c = lowpass(synth_test::butterworth_g(3));
    c->param.Tseg = 1;
    struct row {
        long double ratio, db;
    };
    // The lines' own shunt capacitance is taken out of the neighbouring capacitors: at the
    // cut-off the filter is the ladder whatever the quarter-wave frequency (without that it
    // was -3.181841, -3.037199, -3.010568 and -3.0103026 dB at ratios 4, 10, 100 and 1000).
    const row rows[] = {{1.5L, -3.010299957L}, {2.0L, -3.010299957L}, {4.0L, -3.010299957L},
                        {10.0L, -3.010299957L}, {1000.0L, -3.010299957L}};
    for (const row& r : rows) {
        auto t = realise(*c, r.ratio * wc);
        ASSERT_EQ(t->val, 1);
        // The filler segment before the line gives way to it: C, line, C.
        ASSERT_EQ(t->Ns, 2) << static_cast<double>(r.ratio);
        // The inductor is a line of Zo = L w |csc theta| a quarter wave long, and its stub is gone.
        int lines = 0;
        for (int p = 0; p <= t->Ns; ++p) {
            const tseg& g = t->seg[p];
            if (!g.seglseg) continue;
            ++lines;
            const long double th = pi * wc / (2.0L * r.ratio * wc);
            EXPECT_NEAR(static_cast<double>(g.Zo * std::sin(th) / (c->siz[2] * wc)), 1.0, 1e-15);
        }
        EXPECT_EQ(lines, 1);
        EXPECT_NEAR(static_cast<double>(db_s21(*t, wc)), static_cast<double>(r.db), 1e-6)
            << static_cast<double>(r.ratio);
        // Each capacitor gave the line end beside it tan(theta/2)/(Zo w).
        const tseg& g = t->seg[1];
        const long double th = pi * wc / (2.0L * r.ratio * wc);
        const long double c_end = std::tan(th / 2.0L) / (g.Zo * wc);
        for (int p : {1, 2}) {
            const tstub& s = t->stub[1][p];
            ASSERT_TRUE(s.stubval) << p;
            EXPECT_NEAR(static_cast<double>(s.stubsiz / (c->siz[1] - c_end)), 1.0, 1e-12) << p;
        }
    }
}

// ---- set-up edge cases ----------------------------------------------------------------------

TEST(DistributedRealisation, AnEmptyOrInvalidLadderGivesNoFilterAndKeepsTheSubstrate)
{
    const tsub micro = substrate(2, 9.8L, 0.635e-3L, 0.0L);
    for (int kind = 0; kind < 2; ++kind) {
        auto c = lowpass(synth_test::butterworth_g(3));
        if (kind == 0)
            c->nele = 0;
        else
            c->val = 0;
        c->param.norder = 17;
        auto t = realise(*c, 4.0L, {}, &micro);
        EXPECT_EQ(t->val, 0);
        EXPECT_EQ(t->Ns, -1);
        EXPECT_EQ(t->param.norder, 17);
        EXPECT_TRUE(t->tsub == micro);
    }
}

TEST(DistributedRealisation, DefaultSpacingHoldsOnlyWithoutAPhysicalMedium)
{
    auto c = lowpass(synth_test::butterworth_g(3), 2.0L * pi * 1e9L);
    line_defaults d;
    d.load = 50.0L;
    d.spacing = 0.004L;
    auto none = realise(*c, 4.0L * 2.0L * pi * 1e9L, d);
    for (int p = 0; p < none->Ns; ++p) EXPECT_EQ(none->seg[p].So, 0.004L) << p;
    const tsub micro = substrate(2, 9.8L, 0.635e-3L, 0.0L);
    auto phys = realise(*c, 4.0L * 2.0L * pi * 1e9L, d, &micro);
    for (int p = 0; p < phys->Ns; ++p) EXPECT_EQ(phys->seg[p].Sbas, 0.0L) << p;
}

TEST(DistributedRealisation, SpacedStubsFollowTwiceTheCutOff)
{
    auto c = lowpass(synth_test::butterworth_g(3));
    c->param.Tstub = 1;
    auto t = realise(*c, 37.0L);
    // A quarter wave at 2 wc whatever the quarter-wave frequency says.
    EXPECT_NEAR(static_cast<double>(t->stub[1][1].stubSo / (pi * c0 / (4.0L * wc))), 1.0, 1e-15);
}

TEST(DistributedRealisation, NothingIsRealisedWhileTheDesignIsRebuilt)
{
    auto c = lowpass(synth_test::butterworth_g(3));
    auto t = realise(*c, 4.0L);
    ASSERT_EQ(t->val, 1);
    const std::uint8_t busy = 1;
    line_controls().design_busy = &busy;
    auto before = std::make_unique<transline>(*t);
    realize_distributed_filter_with(*t, *c, 1, c0, 100, 0, 0, 9.0L, 0, false);
    line_controls().design_busy = nullptr;
    EXPECT_EQ(t->val, 0);
    before->val = 0;
    EXPECT_TRUE(*t == *before);
}

TEST(DistributedRealisation, TheTimeStampHasNoSeconds)
{
    auto t = realise(*lowpass(synth_test::butterworth_g(3)), 4.0L);
    const std::string stamp = t->timestamp;
    // "Tue Dec 15 14:07 2026"
    ASSERT_EQ(stamp.size(), 21u) << stamp;
    EXPECT_EQ(stamp[13], ':');
    EXPECT_EQ(stamp[16], ' ');
}

// ---- resonators -----------------------------------------------------------------------------

TEST(DistributedRealisation, AResonatorPairBecomesOneQuarterWaveStub)
{
    // Shunt C, a shunt resonator pair (C at 2, L at 3), shunt C.
    auto c = lowpass(synth_test::butterworth_g(3));
    const long double C2 = 2.0L, L3 = 0.125L, w0 = 1.0L / std::sqrt(C2 * L3);
    c->typ[2] = circuit::capacitor;
    c->ori[2] = circuit::shunt;
    c->siz[2] = C2;
    c->typ[3] = circuit::inductor;
    c->ori[3] = circuit::shunt;
    c->siz[3] = L3;
    c->wo[2] = c->wo[3] = w0;
    c->ires[2] = 1;
    c->ires[3] = -1;
    c->typ[4] = circuit::capacitor;
    c->ori[4] = circuit::shunt;
    c->siz[4] = 1.0L;
    c->nele = 4;
    // A fixture of positions that is no filter of a class (its trap sits in the pass band):
    // no band edge is held.
    c->param.lopas = 0;
    line_defaults d;
    d.single = true;
    auto t = realise(*c, 4.0L, d);
    ASSERT_EQ(t->val, 1) << lines_state().refusal;
    EXPECT_EQ(t->Ns, 3);
    const tstub& r = t->stub[1][2];
    EXPECT_EQ(r.stublshort, 1);
    EXPECT_EQ(r.stubwfixed, 1);
    EXPECT_EQ(r.stubSo, 2.0L * pi * c0 / (4.0L * w0));
    EXPECT_EQ(r.stubZo, w0 * L3 * pi / 4.0L);
    EXPECT_EQ(r.stubtl, L3);
    EXPECT_EQ(r.stubtc, C2);
    // The last capacitor moved up into position 3.
    EXPECT_EQ(t->stub[1][3].stubsiz, 1.0L);
}

// ---- physical media -------------------------------------------------------------------------

struct medium_case {
    const char* name;
    int kind;
};

void PrintTo(const medium_case& m, std::ostream* os) { *os << m.name; }

class PhysicalRealisation : public ::testing::TestWithParam<medium_case> {};

TEST_P(PhysicalRealisation, LinesAndStubsMeetTheirImpedanceAndElectricalLength)
{
    const long double w = 2.0L * pi * 1e9L;
    auto c = lowpass(synth_test::butterworth_g(5), w);
    c->param.Tseg = 1;
    const tsub sub = GetParam().kind == 2 ? substrate(2, 9.8L, 0.635e-3L, 5e-6L)
                                          : substrate(1, 2.2L, 1.5e-3L, 5e-6L);
    line_defaults d;
    d.load = 50.0L;
    d.velocity = c0 / std::sqrt(sub.tsuber);
    d.percent = 100.0L / std::sqrt(sub.tsuber);
    c->rg = c->rl = 50.0L;
    for (int k = 1; k <= 5; ++k) c->siz[k] *= k % 2 == 1 ? 1.0L / 50.0L : 50.0L;
    // A quarter wave at 2 w keeps the inductor lines realisable (Zo = 1.618 x 50 / sin 45
    // degrees = 114 ohm). The "Optimize" box is not installed: stub widths are trimmed for their
    // end effects, which changes no length.
    auto t = realise(*c, 2.0L * w, d, &sub);
    ASSERT_EQ(t->val, 1);
    // Every line keeps the electrical length of a quarter wave at 2 w, times the one factor
    // that brings the band edge (the junction and open-end reactances of the layout included)
    // onto the ladder's.
    const long double theta_q = pi / 4.0L;   // quarter wave at 2 w, seen at w
    EXPECT_NEAR(static_cast<double>(db_s21(*t, w)), -3.010299957, 1e-6);
    int stubs = 0, lines = 0;
    long double factor = 0.0L;
    for (int p = 0; p <= t->Ns; ++p) {
        const tseg& g = t->seg[p];
        if (g.seglseg) {
            ++lines;
            long double se = 0;
            EXPECT_NEAR(static_cast<double>(sub.line_impedance_at(g.segWid, se) / g.Zo), 1.0, 1e-12);
            const long double k = w * g.So * g.sqere / c0 / theta_q;
            if (factor == 0.0L) factor = k;
            EXPECT_NEAR(static_cast<double>(k / factor), 1.0, 1e-12) << p;
            EXPECT_NEAR(static_cast<double>(k), 1.0, 0.02) << p;
        }
        for (int r = 1; r <= 8; ++r) {
            const tstub& s = t->stub[r][p];
            if (!s.stubval) continue;
            ++stubs;
            long double se = 0;
            EXPECT_GT(s.stubWid, 0.0L);
            EXPECT_NEAR(static_cast<double>(sub.line_impedance_at(s.stubWid, se) / s.stubZo), 1.0, 1e-12);
        }
    }
    EXPECT_EQ(stubs, 3);
    EXPECT_EQ(lines, 2);
}

INSTANTIATE_TEST_SUITE_P(Media, PhysicalRealisation,
                         ::testing::Values(medium_case{"Microstrip", 2}, medium_case{"Stripline", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- capacity -------------------------------------------------------------------------------

TEST(DistributedRealisation, AnOrderTwentyLowPassRealisesAndAnOversizedLadderIsRefused)
{
    auto c = lowpass(synth_test::butterworth_g(20));
    auto t = realise(*c, 4.0L);
    EXPECT_EQ(t->val, 1);
    EXPECT_EQ(t->Ns, 20);
    EXPECT_NEAR(static_cast<double>(db_s21(*t, wc)), -3.010299956639812, 1e-6);

    RecordingNoticeSink sink;
    c->nele = 51;
    auto big = realise(*c, 4.0L);
    EXPECT_EQ(big->val, 0);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, "Too Many Positions for a Distributed Filter");
}

// ---- balanced all-pass sections ------------------------------------------------------------

// Six shunt capacitors of a balanced ladder; element 2 starts an all-pass section (2, 3, 4),
// element 5 is a balanced position with its own resonator number.
std::unique_ptr<circuit> balanced_allpass(int mark)
{
    auto c = lowpass(synth_test::butterworth_g(6));
    for (int k = 1; k <= 6; ++k) {
        c->typ[k] = circuit::capacitor;
        c->ori[k] = circuit::shunt;
        c->siz[k] = 0.1L * k;
    }
    c->cbal = 1;
    c->icoup[mark] = 1;
    c->lbal[5] = 1;
    c->bsiz[5] = 0.25L;
    c->ires[5] = 7;
    // Six shunt capacitors are no filter of a class: no band edge is held.
    c->param.lopas = 0;
    return c;
}

TEST(DistributedRealisation, ABalancedAllPassSectionFoldsIntoOneLatticePosition)
{
    auto c = balanced_allpass(2);
    auto t = realise(*c, 4.0L);
    ASSERT_EQ(t->val, 1);
    ASSERT_EQ(t->Ns, 4);
    EXPECT_EQ(t->lallp[2], 1);
    EXPECT_EQ(t->lbal[2], 1);
    EXPECT_EQ(t->stub[2][2].stubsiz, 0.1L * 2);   // row 1 of the section's first position
    EXPECT_EQ(t->stub[1][2].stubsiz, 0.1L * 3);
    EXPECT_EQ(t->stub[6][2].stubsiz, 0.1L * 4);
    for (int r : {1, 2, 5, 6}) EXPECT_TRUE(t->stub[r][2].stubval) << r;
    // Every table of the positions after the section moved with them.
    EXPECT_EQ(t->stub[1][3].stubsiz, 0.1L * 5);
    EXPECT_EQ(t->stub[5][3].stubsiz, 0.25L);
    EXPECT_EQ(t->lbal[3], 1);
    EXPECT_EQ(t->ires[3], 7);
    EXPECT_EQ(t->lallp[3], 0);
    EXPECT_EQ(t->stub[1][4].stubsiz, 0.1L * 6);
    EXPECT_EQ(t->lbal[4], 0);
    EXPECT_EQ(t->ires[4], 0);
}

TEST(DistributedRealisation, AMarkWithoutTwoPositionsAfterItFoldsNothing)
{
    for (int mark : {5, 6}) {
        auto c = balanced_allpass(mark);
        auto t = realise(*c, 4.0L);
        ASSERT_EQ(t->val, 1);
        EXPECT_EQ(t->Ns, 6) << mark;
        EXPECT_EQ(t->lallp[mark], 0) << mark;
    }
}

// A Butterworth 3 followed by the first-order all-pass section of the zero x (coupled series
// inductors 1/(2x) around a shunt capacitor 2/x). Its balanced form folds the section into one
// lattice position (arms L = 1/x, diagonals C = 1/x); appended to the lines of the plain ladder
// it multiplies their transfer by the section at the Richards frequency of the stubs,
// (x - j W) / (x + j W) with W = wc tan(theta(w)) / tan(theta(wc)), and adds its delay,
// 2x / (x^2 + W^2) dW/dw (closed forms).
TEST(DistributedRealisation, AppendedLatticeMultipliesTheLinesByItsSectionAtTheRichardsFrequency)
{
    const long double x = 0.8L, wq = 4.0L;
    auto c = lowpass(synth_test::butterworth_g(3));
    for (int k = 4; k <= 6; ++k) {
        c->typ[k] = k == 5 ? circuit::capacitor : circuit::inductor;
        c->ori[k] = k == 5 ? circuit::shunt : circuit::series;
        c->siz[k] = k == 5 ? 2.0L / x : 1.0L / (2.0L * x);
        c->wo[k] = wc;
    }
    c->icoup[4] = 6;
    c->icoup[6] = -4;
    c->nele = 6;
    const auto balanced = std::make_unique<circuit>(circuit::prepare_display_copy(*c));
    ASSERT_EQ(balanced->cbal, 1);
    EXPECT_EQ(trailing_allpass_sections(*balanced), 1);
    EXPECT_EQ(trailing_allpass_sections(*c), 0);  // only a balanced form has them
    const auto filter = std::make_unique<circuit>(without_tail(*c, 1));
    EXPECT_EQ(filter->nele, 3);
    EXPECT_EQ(filter->icoup[4], 0);
    EXPECT_EQ(filter->typ[4], 0);
    auto plain = realise(*filter, wq);
    ASSERT_EQ(plain->val, 1);
    auto lattices = realise(*balanced, wq);
    ASSERT_EQ(lattices->lattice_count(), 1);
    auto f = std::make_unique<transline>(*plain);
    ASSERT_EQ(transline::append_lattices(*f, *lattices), 1);
    ASSERT_EQ(f->Ns, plain->Ns + 1);
    EXPECT_EQ(f->cbal, 1);
    EXPECT_EQ(f->lallp[f->Ns], 1);
    EXPECT_EQ(f->icoup[f->Ns], 0);  // no mark left for a collapse to expand
    EXPECT_EQ(f->rg + f->xbrg, plain->rg);
    for (int r = 1; r <= 8; ++r) EXPECT_EQ(f->stub[r][f->Ns].stubindex, f->Ns) << r;
    const long double tc = std::tan(pi * wc / (2.0L * wq));
    std::complex<long double> level;
    for (int k = 0; k <= 40; ++k) {
        const long double w = 0.05L + 0.045L * k;
        const long double W = wc * std::tan(pi * w / (2.0L * wq)) / tc;
        const std::complex<long double> section(x, -W), expected = section / std::conj(section);
        const complexl a = f->transfer_at(w), b = plain->transfer_at(w);
        const std::complex<long double> ratio = std::complex<long double>(a.re, a.im) / std::complex<long double>(b.re, b.im) / expected;
        if (k == 0) level = ratio;
        EXPECT_NEAR(static_cast<double>(std::abs(ratio / level - 1.0L)), 0.0, 1e-12) << static_cast<double>(w);
        const long double dW = wc * (pi / (2.0L * wq)) / (tc * std::pow(std::cos(pi * w / (2.0L * wq)), 2));
        const long double delay = 2.0L * x / (x * x + W * W) * dW;
        EXPECT_NEAR(static_cast<double>((f->group_delay_at(w) - plain->group_delay_at(w)) / delay), 1.0, 1e-6)
            << static_cast<double>(w);
    }
    EXPECT_NEAR(static_cast<double>(std::abs(level)), 1.0, 1e-12);
}

// ---- balanced copy and collapse -------------------------------------------------------------

// Shunt L, series C, shunt L between 1 ohm terminations, and its low-pass twin.
std::unique_ptr<circuit> highpass()
{
    auto c = lowpass(synth_test::butterworth_g(3));
    for (int k = 1; k <= 3; ++k) {
        c->typ[k] = k == 2 ? circuit::capacitor : circuit::inductor;
        c->siz[k] = 1.0L / synth_test::butterworth_g(3)[k];
    }
    return c;
}

TEST(BalancedCopy, SeriesStubsAreHalvedAndMirroredAndKeepTheResponse)
{
    for (int kind = 0; kind < 2; ++kind) {
        auto c = kind == 0 ? lowpass(synth_test::butterworth_g(3)) : highpass();
        auto f = realise(*c, 4.0L);
        auto b = std::make_unique<transline>();
        transline::assign_balanced(*f, *b);
        EXPECT_EQ(b->rg, f->rg / 2);
        EXPECT_EQ(b->xbrg, f->rg / 2);
        EXPECT_EQ(b->cbal, 1);
        const tstub& s = b->stub[1][2];
        EXPECT_EQ(s.stubZo, f->stub[1][2].stubZo / 2);
        // L/2 for a short-circuited stub, 2C for an open one.
        EXPECT_EQ(s.stubsiz, f->stub[1][2].stubsiz * (kind == 0 ? 0.5L : 2.0L));
        EXPECT_TRUE(b->stub[5][2] == [&] {
            tstub m = s;
            m.stublup = 0;
            return m;
        }());
        EXPECT_EQ(b->lbal[2], 1);
        // Shunt stubs and the absent stubs of position 0 are left alone.
        EXPECT_EQ(b->stub[5][1].stubval, 0);
        EXPECT_EQ(b->stub[5][0].stubval, 0);
        for (int k = 0; k < 50; ++k) {
            const long double w = 0.05L + 0.07L * k;
            const complexl a = f->transfer_at(w), z = b->transfer_at(w);
            EXPECT_NEAR(static_cast<double>(abs(a - z) / abs(a)), 0.0, 1e-12) << static_cast<double>(w);
        }
    }
}

TEST(BalancedCopy, ASeriesTankCapacitorBecomesTwoCapacitorsInSeries)
{
    auto f = std::make_unique<transline>();
    f->Ns = 2;
    f->seg[1].segtc = 3e-12L;
    f->seg[1].segtcrs = 0.4L;
    f->seg[1].segtcrp = 1e6L;
    auto b = std::make_unique<transline>();
    transline::assign_balanced(*f, *b);
    EXPECT_EQ(b->seg[1].segtc, 6e-12L);
    EXPECT_EQ(b->seg[1].segbtc, 6e-12L);
    EXPECT_EQ(b->seg[1].segtcrs, 0.2L);
    EXPECT_EQ(b->seg[1].segbtcrs, 0.2L);
    EXPECT_EQ(b->seg[1].segbtcrp, 5e5L);
}

// A filter of n positions whose stubs and tables carry their position number.
std::unique_ptr<transline> numbered(int n, long double scale)
{
    auto t = std::make_unique<transline>();
    t->Ns = n;
    for (int p = 0; p <= n + 1; ++p) {
        t->seg[p].So = scale * p;
        t->ires[p] = static_cast<int>(scale) * 100 + p;
        t->womod[p] = static_cast<flag>(p % 2);
        t->layout_table[p] = p;
        if (p == 0) continue;
        t->stub[1][p].stubval = 1;
        t->stub[1][p].stubsiz = scale * p;
    }
    return t;
}

TEST(CollapseMarkedPositions, AMarkTakesItsPositionBackAndDropsTheTwoAfterIt)
{
    auto t = numbered(7, 1.0L);
    auto o = numbered(7, 2.0L);
    o->stub[1][2].stubval = 1;
    o->stub[3][2].stubval = 1;
    o->stub[3][2].stubsiz = 99.0L;
    o->stub[1][5].stubval = 0;
    t->lpas[2] = 1;
    o->lpas[2] = 0;
    transline::collapse_marked_positions(*t, *o);
    EXPECT_EQ(t->Ns, 5);
    EXPECT_EQ(t->stub[1][2].stubsiz, 4.0L);    // from o
    EXPECT_EQ(t->stub[3][2].stubsiz, 99.0L);
    EXPECT_EQ(t->seg[2].So, 4.0L);
    EXPECT_EQ(t->ires[2], 202);
    EXPECT_EQ(t->lpas[2], 0);
    // The former position 5 is now at 3, with all its tables.
    EXPECT_EQ(t->stub[1][3].stubsiz, 5.0L);
    EXPECT_EQ(t->seg[3].So, 5.0L);
    EXPECT_EQ(t->ires[3], 105);
    EXPECT_EQ(t->womod[3], 1);
    EXPECT_EQ(t->layout_table[3], 5);
    EXPECT_EQ(t->stub[1][5].stubsiz, 7.0L);

    auto unmarked = numbered(7, 1.0L);
    auto copy = std::make_unique<transline>(*unmarked);
    transline::collapse_marked_positions(*unmarked, *o);
    EXPECT_TRUE(*unmarked == *copy);
}

TEST(CollapseMarkedPositions, AMarkNearTheEndRemovesOnlyThePositionsThatExist)
{
    struct row {
        int mark, ns_after;
    };
    for (const row r : {row{7, 7}, row{6, 6}, row{5, 5}}) {
        auto t = numbered(7, 1.0L);
        auto o = numbered(7, 2.0L);
        t->icoup[r.mark] = 1;
        transline::collapse_marked_positions(*t, *o);
        EXPECT_EQ(t->Ns, r.ns_after) << r.mark;
        EXPECT_EQ(t->stub[1][r.mark].stubsiz, 2.0L * r.mark) << r.mark;
    }
}

// ---- shaped stubs of a symmetric filter ------------------------------------------------------

std::unique_ptr<circuit> shaped_lowpass(long double w, int shape, long double null)
{
    auto c = lowpass(synth_test::butterworth_g(5), w);
    c->rg = c->rl = 50.0L;
    for (int k = 1; k <= 5; ++k) c->siz[k] *= k % 2 == 1 ? 1.0L / 50.0L : 50.0L;
    c->lsym = 1;
    c->param.Tseg = 1;
    c->param.Tshape = shape;
    c->param.Tnull = static_cast<double>(null);
    return c;
}

TEST(DistributedRealisation, AShapedStubThatCannotBeSolvedIsStraightAndNoticedOncePerRun)
{
    const long double w = 2.0L * pi * 1e9L;
    // No frequency for the reactance zero: no delta stub can be solved.
    auto c = shaped_lowpass(w, 1, 0.0L);
    const tsub sub = substrate(2, 9.8L, 0.635e-3L, 5e-6L);
    line_defaults d;
    d.load = 50.0L;
    d.velocity = c0 / std::sqrt(sub.tsuber);
    lines_state().stub_notice_shown = 0;
    RecordingNoticeSink sink;
    auto t = realise(*c, 2.0L * w, d, &sub);
    ASSERT_EQ(t->val, 1);
    for (int p = 1; p <= t->Ns; ++p) {
        EXPECT_EQ(t->stub[1][p].stubishape, 0) << p;
        EXPECT_GT(t->stub[1][p].stubWid, 0.0L) << p;
    }
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].title, "Error");
    EXPECT_EQ(sink.notices[0].line1, "Unable to Compute Delta Stubs");
    auto again = realise(*c, 2.0L * w, d, &sub);
    EXPECT_EQ(sink.notices.size(), 1u);
}

TEST(DistributedRealisation, ASymmetricFilterMirrorsItsShapedStubs)
{
    const long double w = 2.0L * pi * 1e9L;
    auto c = shaped_lowpass(w, 2, 2.5L * w);
    const tsub sub = substrate(2, 9.8L, 0.635e-3L, 5e-6L);
    line_defaults d;
    d.load = 50.0L;
    d.velocity = c0 / std::sqrt(sub.tsuber);
    d.percent = 100.0L / std::sqrt(sub.tsuber);
    RecordingNoticeSink sink;
    auto t = realise(*c, 2.0L * w, d, &sub);
    ASSERT_EQ(t->val, 1);
    ASSERT_EQ(t->lsym, 1);
    // Capacitor and line, capacitor and line, capacitor.
    ASSERT_EQ(t->Ns, 3);
    tstub mirrored = t->stub[1][1];
    mirrored.stubindex = t->stub[1][3].stubindex;
    mirrored.stublpointup = t->stub[1][3].stublpointup;
    EXPECT_TRUE(t->stub[1][3] == mirrored);
    EXPECT_EQ(t->stub[1][3].stubindex, 3);
    EXPECT_NE(t->stub[1][1].stubishape, 0);
    EXPECT_TRUE(sink.notices.empty());
}

// ---- stub sides ------------------------------------------------------------------------------

TEST(DistributedRealisation, AlternateStubsChangeSidesAcrossLinesOnly)
{
    const long double w = 2.0L * pi * 1e9L;
    const tsub micro = substrate(2, 9.8L, 0.635e-3L, 5e-6L);
    struct row {
        const char* name;
        bool lines, physical;
        int up[3];   // stublpointup of the row-1 stubs at positions 1..3
        long double quarter;  // the quarter-wave frequency over w
    };
    const row rows[] = {
        {"lines on microstrip", true, true, {0, 1, 0}, 2.0L},
        {"lines without a medium", true, false, {0, 0, 0}, 2.0L},
        // Shunt stubs side by side with no line between them stay on one side. (With the quarter
        // wave at 2 GHz they depart 0.51 dB from the ladder in the pass band and are refused.)
        {"stubs only on microstrip", false, true, {0, 0, 0}, 3.0L},
    };
    for (const row& r : rows) {
        auto c = shaped_lowpass(w, 0, 0.0L);
        c->param.Tseg = r.lines ? 1 : 0;
        c->param.Taltstub = 1;
        c->lsym = 0;
        line_defaults d;
        d.load = 50.0L;
        if (r.physical) d.velocity = c0 / std::sqrt(micro.tsuber);
        auto t = realise(*c, r.quarter * w, d, r.physical ? &micro : nullptr);
        ASSERT_EQ(t->val, 1) << r.name << ": " << lines_state().refusal;
        for (int k = 0; k < 3; ++k) {
            const int p = r.lines ? k + 1 : 2 * k + 1;   // the capacitor stubs
            EXPECT_EQ(t->stub[1][p].stublpointup, r.up[k]) << r.name << " " << p;
        }
    }
}

// ---- stub duals and coupled band-stop sections ---------------------------------------------

TEST(DistributedRealisation, SpacedStubsTurnSeriesInductorsIntoShuntStubsBetweenLongerLines)
{
    auto c = lowpass(synth_test::butterworth_g(3));
    c->param.Tseg = 1;
    c->param.Tstub = 1;
    c->param.equal = 1;
    auto plain = lowpass(synth_test::butterworth_g(3));
    plain->param.Tstub = 1;
    auto before = realise(*plain, 4.0L);
    auto t = realise(*c, 4.0L);
    // Its spacers are no part of the ladder: the filter departs 1.44 dB from the ladder in the
    // pass band and is not delivered; the positions it was built with stay for the checks below.
    EXPECT_EQ(t->val, 0);
    EXPECT_EQ(lines_state().refusal, "The pass band departs 1.44 dB from the design at 0.1403 Hz");
    ASSERT_EQ(t->Ns, 3);
    const tstub& s = t->stub[1][2];
    EXPECT_EQ(s.stubori, 0);
    EXPECT_EQ(s.stublshort, 0);
    // R^2 / Zo with R = 1 ohm, and the inductance as the capacitance it now stands for.
    EXPECT_EQ(s.stubZo, 1.0L / before->stub[1][2].stubZo);
    EXPECT_EQ(s.stubsiz, c->siz[2]);
    const long double spaced = 2.0L * s.stubSo;
    EXPECT_EQ(t->seg[1].So, spaced);
    EXPECT_EQ(t->seg[2].So, spaced);
    EXPECT_EQ(t->seg[2].Zo, 1.0L);
    EXPECT_EQ(t->seg[0].So, 0.0L);
    EXPECT_EQ(t->lsym, 1);
}

// Each coupled band-stop section (a through line beside a line shorted at one end and open at
// the other) stands for the open stub of its position and a quarter-wave line of the port
// resistance: the pair is exactly a line of (Ze + Zo) / 2 with an open stub of
// 2 Ze Zo (Ze + Zo) / (Ze - Zo)^2 at one end, so Ze, Zo = R (1 +- sqrt(R / (R + Zs))). Every
// section is the same way round, one line between consecutive stubs: the filter's |S21| is the
// closed-form cascade of stub and line, stub and line, stub and line (ABCD matrices computed
// here) at every frequency.
TEST(DistributedRealisation, CoupledBandStopPositionsBecomeParallelCoupledSections)
{
    auto c = lowpass(synth_test::butterworth_g(3));
    for (int k = 1; k <= 3; ++k) {
        c->typ[k] = circuit::capacitor;
        c->ori[k] = circuit::shunt;
    }
    c->param.Tseg = 1;
    c->param.Tcoup = 1;
    c->param.bstop = 1;
    c->param.lopas = 0;
    auto plain = lowpass(synth_test::butterworth_g(3));
    for (int k = 1; k <= 3; ++k) {
        plain->typ[k] = circuit::capacitor;
        plain->ori[k] = circuit::shunt;
    }
    auto reference = realise(*plain, 4.0L);
    auto t = realise(*c, 4.0L);
    ASSERT_EQ(t->val, 1);
    // The stubs became sections: the first takes the place of the filler before it, so the
    // line starts with a coupled section (segment 0) and the sections follow one another.
    ASSERT_EQ(t->Ns, 2);
    const long double Z = 1.0L;
    std::vector<long double> stubs;
    for (int p = 1; p <= 3; ++p) {
        const tseg& g = t->seg[p - 1];
        const long double Zs = reference->stub[1][p].stubZo, k = std::sqrt(Z / (Z + Zs));
        stubs.push_back(Zs);
        EXPECT_EQ(g.iport, 1) << p;
        EXPECT_NEAR(static_cast<double>(g.Ze / (Z * (1.0L + k))), 1.0, 1e-15) << p;
        EXPECT_NEAR(static_cast<double>(g.Zo / (Z * (1.0L - k))), 1.0, 1e-15) << p;
        EXPECT_NEAR(static_cast<double>(2.0L * g.Ze * g.Zo * (g.Ze + g.Zo) / ((g.Ze - g.Zo) * (g.Ze - g.Zo)) / Zs), 1.0,
                    1e-12)
            << p;
        EXPECT_EQ(g.So, reference->stub[1][p].stubSo) << p;
    }
    for (int p = 1; p <= t->Ns; ++p) EXPECT_EQ(t->stub[1][p].stubval, 0) << p;
    using cx = std::complex<long double>;
    for (long double w : {0.4L, 1.0L, 2.5L, 3.6L, 3.9L, 4.3L, 5.5L, 7.0L}) {
        const long double th = pi / 2.0L * w / 4.0L;
        cx A = 1, B = 0, C = 0, D = 1;
        const auto then = [&](cx a, cx b, cx cc, cx d) {
            const cx A2 = A * a + B * cc, B2 = A * b + B * d, C2 = C * a + D * cc, D2 = C * b + D * d;
            A = A2, B = B2, C = C2, D = D2;
        };
        for (long double Zs : stubs) {
            then(1, 0, cx(0, std::tan(th) / Zs), 1);
            then(std::cos(th), cx(0, Z * std::sin(th)), cx(0, std::sin(th) / Z), std::cos(th));
        }
        const long double closed = 20.0L * std::log10(std::abs(2.0L / (A + B / Z + C * Z + D)));
        EXPECT_NEAR(static_cast<double>(db_s21(*t, w)), static_cast<double>(closed), 1e-9) << w;
    }
    // No physical medium: not realised symmetric.
    EXPECT_EQ(t->lsym, 0);
}

// ---- stub offsets ----------------------------------------------------------------------------

TEST(StubOffsets, AShapedStubHangsOnAShortLinePieceOfTheOffsetLength)
{
    const tsub micro = substrate(2, 9.8L, 0.635e-3L, 5e-6L);
    auto make = [&](double offset) {
        auto t = std::make_unique<transline>();
        t->tsub = micro;
        t->param.TOffsetval = offset;
        t->Ns = 3;
        for (int p = 1; p <= 3; ++p) {
            tstub& s = t->stub[1][p];
            s.stubval = 1;
            s.stubtximp = 2;
            s.stubishape = p == 2 ? 0 : 2;   // position 2 is straight
            s.stubWid = 0.4e-3L;
            s.stubori = 1;
            s.stublradshunt = 1;
        }
        t->stub[2][3].stubval = 1;           // position 3 has its row 2 taken
        return t;
    };
    auto t = make(0.5);
    t->add_stub_offsets();
    const tstub& carrier = t->stub[2][1];
    const tstub& stub = t->stub[1][1];
    EXPECT_TRUE(carrier.stubval);
    EXPECT_EQ(carrier.stubishape, 0);
    EXPECT_EQ(carrier.stubori, 1);
    EXPECT_EQ(carrier.stublseg, 1);
    EXPECT_EQ(carrier.stublshort, 1);
    EXPECT_EQ(carrier.stubloffstub, 1);
    EXPECT_EQ(carrier.stublradshunt, 0);
    EXPECT_EQ(carrier.stubWid, 0.4e-3L);
    EXPECT_EQ(carrier.stubSo, 0.5L * micro.total_height());
    EXPECT_EQ(carrier.stubSbas, carrier.stubSo);
    EXPECT_EQ(carrier.stublback, 1);
    EXPECT_GT(carrier.stubZo, 0.0L);   // its line model was computed
    EXPECT_EQ(stub.stubori, 0);
    EXPECT_EQ(stub.stublradshunt, 0);
    EXPECT_EQ(stub.stubishape, 2);
    EXPECT_EQ(stub.stublback, 0);
    EXPECT_EQ(stub.stublcomp + carrier.stublcomp + stub.stublup + carrier.stublup, 4);
    // A straight stub and a position whose row 2 is taken are left alone.
    EXPECT_FALSE(t->stub[2][2].stubval);
    EXPECT_EQ(t->stub[2][3].stubloffstub, 0);

    auto none = make(0.0);
    auto copy = std::make_unique<transline>(*none);
    none->add_stub_offsets();
    EXPECT_TRUE(*none == *copy);
}

// ---- stepped impedance ---------------------------------------------------------------------

TEST(DistributedRealisation, SteppedImpedanceLinesMeetTheLadderAtTheCutOff)
{
    // Shunt capacitors as low-impedance lines (Zo = |sin theta| / (C w)) and the series
    // inductor as a high-impedance line. Each line's pi or tee remainder is taken out of its
    // neighbours and the lengths are tuned: the realised filter meets the ladder at the cut-off
    // to 1e-6 dB at every quarter-wave frequency (without that the error only fell as
    // (wc / wq)^2 and was 10 dB at wq = 2 wc).
    auto c = lowpass(synth_test::butterworth_g(3));
    c->param.Tseg = 1;
    c->param.Tcap = 1;
    // At wq = 2 wc the series line is 45.4 deg long at the cut-off and the filter departs 0.90 dB
    // from the ladder in the pass band: refused with that reason.
    auto short_wave = realise(*c, 2.0L * wc);
    EXPECT_EQ(short_wave->val, 0);
    // The refusal names the quarter-wave frequency it tried that delivers the filter.
    EXPECT_EQ(lines_state().refusal, "The pass band departs 0.90 dB from the design at 0.1176 Hz: series lines 45.4 "
                                     "deg at the cut-off, too long for inductors: raise 1/4 Len Freq; 1/4 Len Freq 3 "
                                     "Rad/Sec meets the design");
    EXPECT_EQ(realise(*c, 3.0L * wc)->val, 1) << lines_state().refusal;
    for (const long double ratio : {4.0L, 10.0L, 100.0L, 1000.0L}) {
        auto t = realise(*c, ratio * wc);
        ASSERT_EQ(t->val, 1) << lines_state().refusal << " " << static_cast<double>(ratio);
        ASSERT_EQ(t->Ns, 2);
        EXPECT_EQ(t->seg[0].captyp, 2);
        EXPECT_EQ(t->seg[1].captyp, 3);
        for (int p = 0; p <= t->Ns; ++p) EXPECT_FALSE(t->stub[1][p].stubval) << p;
        EXPECT_NEAR(static_cast<double>(db_s21(*t, wc)), -3.010299957, 1e-6) << static_cast<double>(ratio);
    }
}

// ---- band pass from resonator stubs ------------------------------------------------------

TEST(DistributedRealisation, ResonatorStubsMeetTheLumpedBandPassAtItsCentre)
{
    // Three shunt resonators coupled by series capacitors: one short-circuited quarter-wave stub
    // per resonator (an open circuit at w0, like its tank) and series stubs that present the
    // coupling capacitors at w0.
    const long double w0 = 1.0L;
    auto c = std::make_unique<circuit>();
    c->rg = c->rl = 1.0L;
    c->src = 'V';
    c->val = 1;
    c->nores = 1;
    c->param.cutfr = static_cast<double>(w0);
    c->param.bpass = 1;
    c->param.itype = 3;
    int i = 0;
    const long double C = 2.0L, L = 1.0L / (w0 * w0 * C), Cc = 0.3L;
    for (int r = 0; r < 3; ++r) {
        if (r > 0) {
            ++i;
            c->typ[i] = circuit::capacitor;
            c->ori[i] = circuit::series;
            c->siz[i] = Cc;
            c->wo[i] = w0;
        }
        for (int k = 0; k < 2; ++k) {
            ++i;
            c->typ[i] = k == 0 ? circuit::capacitor : circuit::inductor;
            c->ori[i] = circuit::shunt;
            c->siz[i] = k == 0 ? C : L;
            c->wo[i] = w0;
            c->ires[i] = k == 0 ? 1 : -1;
        }
    }
    c->nele = i;
    line_defaults d;
    d.single = true;
    auto t = realise(*c, 2.0L * w0, d);
    ASSERT_EQ(t->val, 1);
    ASSERT_EQ(t->Ns, 5);   // eight elements, three absorbed
    for (int p : {1, 3, 5}) {
        EXPECT_EQ(t->stub[1][p].stublshort, 1) << p;
        EXPECT_EQ(t->stub[1][p].stubZo, w0 * L * pi / 4.0L) << p;
    }
    const long double lumped = 2.0L * abs(c->transfer_at(w0));
    const long double realised = 2.0L * abs(t->transfer_at(w0));
    EXPECT_NEAR(static_cast<double>(realised / lumped), 1.0, 1e-12);
    EXPECT_GT(lumped, 0.1L);
    EXPECT_LT(lumped, 0.999L);   // the coupling leaves a mismatch at the centre
}

// ---- series tanks as loaded lines ----------------------------------------------------------

TEST(DistributedRealisation, SeriesTankLinesConvergeOnTheLumpedLadder)
{
    // Shunt C, a series tank (L parallel C, a transmission zero at 2.5 wc), shunt C: the tank
    // becomes a line standing for its inductor, loaded by the tank capacitor.
    auto c = lowpass(synth_test::butterworth_g(3));
    const long double L = 1.6L, Ct = 1.0L / (L * 2.5L * 2.5L);
    c->typ[2] = circuit::compound;
    c->ori[2] = circuit::series;
    c->tl[2] = L;
    c->tc[2] = Ct;
    c->param.Tseg = 1;
    auto t = realise(*c, 1000.0L * wc);
    ASSERT_EQ(t->val, 1);
    ASSERT_EQ(t->Ns, 2);
    const tseg& g = t->seg[1];
    EXPECT_EQ(g.seglseg, 1);
    EXPECT_EQ(g.segtc, Ct);
    EXPECT_EQ(g.segtl, L);
    // Lines a quarter wave long at 1000 wc: the error grows as (w / wq)^2, 2e-5 at 3.5 wc.
    for (const long double w : {0.3L, 0.9L, 1.0L, 1.7L, 2.2L, 3.5L}) {
        const long double lumped = 2.0L * abs(c->transfer_at(w));
        const long double realised = 2.0L * abs(t->transfer_at(w));
        EXPECT_NEAR(static_cast<double>(realised / lumped), 1.0, 5e-5) << static_cast<double>(w);
    }
}

// A shunt tank becomes an open stub for its capacitor on a short-circuited line piece for its
// inductor, whose impedance X w |cot(pi w / half-wave frequency)| presents the inductor at the
// band edge on the tank's side of the centre in band designs, the diplexers whose channel
// choice gives them a band channel among them (those took the centre before); elsewhere at the
// centre. (Diplexer lines are not tuned to band edges, so the translation shows here as built.)
TEST(DistributedRealisation, ATanksInductorLineMeetsItsBandEdgeInBandDesignsAndBandDiplexers)
{
    struct band_case {
        const char* name;
        void (*set)(::param&);
        bool at_edge;
    };
    const band_case cases[] = {
        {"Diplexer 1, second channel", [](::param& p) { p.diplex = 1; p.diptype = 1; }, true},
        {"Diplexer 2, first channel", [](::param& p) { p.diplex2 = 1; p.diptype = 0; }, true},
        {"Diplexer 1, first channel", [](::param& p) { p.diplex = 1; p.diptype = 0; }, false},
        {"Diplexer 2, second channel", [](::param& p) { p.diplex2 = 1; p.diptype = 1; }, false},
    };
    const long double centre = 1.0L, lower = 0.8L, upper = 1.25L, quarter_wave = 4.0L;
    for (const band_case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = lowpass(synth_test::butterworth_g(3));
        c->param.lopas = 0;
        k.set(c->param);
        c->param.cutfr = static_cast<double>(centre);
        c->param.bw1 = static_cast<double>(lower);
        c->param.bw2 = static_cast<double>(upper);
        c->param.Tseg = 1;
        // Position 1: a shunt tank resonant below the centre.
        const long double L = 1.5L, C = 1.0L / (L * 0.9L * 0.9L);
        c->typ[1] = circuit::compound;
        c->ori[1] = circuit::shunt;
        c->tl[1] = L;
        c->tc[1] = C;
        c->wo[1] = 0.9L;
        auto t = realise(*c, quarter_wave);
        ASSERT_EQ(t->val, 1);
        const tstub& line = t->stub[2][1];
        ASSERT_EQ(line.stubval, 1);
        ASSERT_EQ(line.stublshort, 1);
        ASSERT_EQ(line.stublseg, 1);
        const long double ws = k.at_edge ? lower : centre;
        const long double expected =
            line.stubsiz * ws * std::fabs(1.0L / std::tan(pi * ws / (2.0L * quarter_wave)));
        EXPECT_NEAR(static_cast<double>(line.stubZo / expected), 1.0, 1e-12);
    }
}

}  // namespace

// ---- the band edge and the refusals ---------------------------------------------------------

namespace {

struct edge_substrate {
    const char* name;
    long double er, h, t;
};
const edge_substrate edge_substrates[] = {
    {"alumina", 9.8L, 0.635e-3L, 5e-6L},
    {"FR4", 4.4L, 1.6e-3L, 35e-6L},
    {"RT/duroid 5880", 2.2L, 0.787e-3L, 35e-6L},
};

// The low pass of prototype g at w between 50 ohm (odd orders).
std::unique_ptr<circuit> physical_lowpass_ladder(const std::vector<long double>& g, long double w)
{
    auto c = lowpass(g, w);
    c->rg = c->rl = 50.0L;
    const int n = static_cast<int>(g.size());
    for (int k = 1; k <= n; ++k) c->siz[k] *= k % 2 == 1 ? 1.0L / 50.0L : 50.0L;
    return c;
}

// A low pass of prototype g at 1 GHz between 50 ohm, realised on the substrate with its
// quarter-wave frequency at `ratio` times the cut-off.
std::unique_ptr<transline> physical_lowpass(const std::vector<long double>& g, const edge_substrate& e,
                                            long double ratio, bool stepped)
{
    const long double w = 2.0L * pi * 1e9L;
    auto c = lowpass(g, w);
    c->param.Tseg = 1;
    c->param.Tcap = stepped ? 1 : 0;
    c->rg = 50.0L;
    c->rl = g.size() % 2 == 1 ? 50.0L : 50.0L / g.back();
    const int n = static_cast<int>(g.size());
    for (int k = 1; k <= n; ++k) c->siz[k] *= k % 2 == 1 ? 1.0L / 50.0L : 50.0L;
    const tsub sub = substrate(2, e.er, e.h, e.t);
    line_defaults d;
    d.load = 50.0L;
    d.velocity = c0 / std::sqrt(sub.tsuber);
    d.percent = 100.0L / std::sqrt(sub.tsuber);
    return realise(*c, ratio * w, d, &sub);
}

}  // namespace

// The stub and stepped-impedance forms of a Chebyshev low pass on three substrates with the
// quarter-wave frequency from 1.5 to 8 times the cut-off: every delivered filter meets the
// 0.5 dB edge to 1e-6 dB with ideal lines (the analysis keeps the open ends and junctions the
// layout has), keeps its pass band within the edge attenuation and reaches at least half the
// lumped ladder's stop-band attenuation up to 1.5 times the cut-off (the ladder analysed on its
// own); every one not delivered says why. The stepped impedances a quarter wave long at 1.5 fc
// meet the edge but reach 2.7 dB at 1.13 fc where the ladder has 7.95 dB: they are refused (they
// were delivered before the stop band was held, so this table delivered 24). Since a wide
// microstrip section is analysed as its line with Hammerstad's steps of the full widths (no
// overhang ends counted beside its edges' fringe), the stepped form on FR4 at 4 fc falls 0.08 dB
// below its edge in the pass band and is refused, naming the quarter-wave frequency that meets
// the design (21 before). Every delivered filter has its 3-dB point within 2 % of the
// Chebyshev's closed form, fc cosh(acosh(1/eps)/n): lines sized at the cut-off roll off slower
// than their elements, and the stepped forms that lag behind it further are refused with the
// figure (at 2 fc: 3.7 % high) and name the quarter-wave frequency the program found to meet
// the design, which this table delivers; at 3 fc (1.5 % high) they are delivered. That leaves 17
// delivered (20 before the 3-dB point was held, 14 while it was held to 1 %). The stub forms,
// whose 3-dB point is not held, lie within 2 % of it too (1.5 % low at 1.5 fc).
TEST(BandEdge, ChebyshevLowPassesMeetTheirEdgeOnEverySubstrate)
{
    const long double eps = std::sqrt(std::pow(10.0L, 0.05L) - 1.0L);
    const long double f3 = 1e9L * std::cosh(std::acosh(1.0L / eps) / 5.0L);  // 1.05930 GHz
    const std::vector<long double> g = synth_test::chebyshev_g(5, 0.5L);
    const long double w = 2.0L * pi * 1e9L;
    int delivered = 0, refused = 0;
    // The rows delivered, and the quarter-wave ratios the refusals name as meeting the design.
    std::set<std::string> delivered_rows;
    std::vector<std::pair<std::string, std::string>> named;
    const auto row_key = [](const edge_substrate& e, bool stepped, long double ratio) {
        return std::string(e.name) + (stepped ? " stepped " : " stubs ") + std::to_string(static_cast<double>(ratio));
    };
    for (const edge_substrate& e : edge_substrates)
        for (bool stepped : {false, true})
            for (long double ratio : {1.5L, 2.0L, 3.0L, 4.0L, 6.0L, 8.0L}) {
                SCOPED_TRACE(std::string(e.name) + (stepped ? " stepped" : " stubs") + " ratio "
                             + std::to_string(static_cast<double>(ratio)));
                auto t = physical_lowpass(g, e, ratio, stepped);
                if (!t->val) {
                    ++refused;
                    EXPECT_FALSE(lines_state().refusal.empty());
                    if (stepped && ratio == 1.5L) {
                        EXPECT_NE(lines_state().refusal.find("realised stop band reaches"), std::string::npos)
                            << lines_state().refusal;
                    }
                    const std::string& why = lines_state().refusal;
                    if (const std::size_t at = why.find("; 1/4 Len Freq "); at != std::string::npos) {
                        // The page's frequencies are in rad/s here: "; 1/4 Len Freq 1.885e+10 Rad/Sec
                        // meets the design" names three times the cut-off.
                        double named_w = 0.0;
                        char unit[16] = {};
                        ASSERT_EQ(std::sscanf(why.c_str() + at, "; 1/4 Len Freq %lf %15s meets the design", &named_w, unit), 2)
                            << why;
                        EXPECT_STREQ(unit, "Rad/Sec") << why;
                        const long double named_ratio = std::round(2.0L * named_w / w) / 2.0L;
                        EXPECT_NEAR(named_w / static_cast<double>(named_ratio * w), 1.0, 1e-3) << why;
                        named.emplace_back(row_key(e, stepped, ratio), row_key(e, stepped, named_ratio));
                    }
                    // At 3 fc the stepped forms lie 1.5 % above the closed form's 3-dB point:
                    // within the 2 % they are held to.
                    EXPECT_FALSE(stepped && ratio == 3.0L) << why;
                    if (stepped && ratio == 2.0L) {
                        // "The realised 3-dB point lies 3.73 % above the design's, at 1.0987 GHz": the
                        // figure and the frequency agree with the closed form's 3-dB point.
                        double percent = 0.0, ghz = 0.0;
                        ASSERT_EQ(std::sscanf(why.c_str(), "The realised 3-dB point lies %lf %% above the design's, at %lf GHz",
                                              &percent, &ghz),
                                  2)
                            << why;
                        EXPECT_GT(percent, 2.0) << why;
                        EXPECT_NEAR(ghz / static_cast<double>(f3 / 1e9L) - 1.0, percent / 100.0, 2e-4) << why;
                    }
                    continue;
                }
                ++delivered;
                delivered_rows.insert(row_key(e, stepped, ratio));
                EXPECT_TRUE(lines_state().refusal.empty());
                t->nores = 1;
                t->model_switch = 1;
                EXPECT_NEAR(static_cast<double>(db_s21(*t, w)), -0.5, 1e-6);
                // The 3-dB point: where |S21| crosses -3.0103 dB, bracketed on a 0.1 % grid.
                long double lo = w, hi = w;
                while (db_s21(*t, hi) > -10.0L * std::log10(2.0L) && hi < 2.0L * w) lo = hi, hi *= 1.001L;
                for (int it = 0; it < 40; ++it) {
                    const long double mid = 0.5L * (lo + hi);
                    (db_s21(*t, mid) > -10.0L * std::log10(2.0L) ? lo : hi) = mid;
                }
                EXPECT_NEAR(static_cast<double>(lo / (2.0L * pi) / f3), 1.0, 0.02);
                auto ladder = physical_lowpass_ladder(g, w);
                for (int k = 1; k <= 20; ++k) {
                    const long double f = w * k / 20.0L;
                    EXPECT_GE(static_cast<double>(db_s21(*t, f)), -0.55) << static_cast<double>(f);
                }
                for (int k = 0; k <= 8; ++k) {
                    const long double f = w * (1.1L + 0.05L * k);
                    const long double lumped = -20.0L * std::log10(2.0L * abs(ladder->transfer_at(f)));
                    EXPECT_GE(static_cast<double>(-db_s21(*t, f)), 0.5 * static_cast<double>(lumped))
                        << static_cast<double>(f);
                }
                for (int p = 0; p <= t->Ns; ++p) {
                    if (t->seg[p].So > 0.0L) { EXPECT_GT(t->seg[p].segWid, 0.0L) << p; }
                    if (t->stub[1][p].stubval && p > 0) {
                        EXPECT_GT(t->stub[1][p].stubWid, 0.0L) << p;
                        EXPECT_GT(t->stub[1][p].stubSo, 0.0L) << p;
                    }
                }
            }
    RecordProperty("delivered", delivered);
    RecordProperty("refused", refused);
    EXPECT_GE(delivered, 17);
    // Every refusal names a quarter-wave frequency, and one this table delivers.
    RecordProperty("named", static_cast<int>(named.size()));
    EXPECT_EQ(static_cast<int>(named.size()), refused);
    for (const auto& [row, advised] : named) EXPECT_EQ(delivered_rows.count(advised), 1u) << row << " names " << advised;
}

// A line the substrate cannot make is refused: the stub form on FR4 with the quarter wave at
// 4 fc asks for a 261 ohm line (narrower than half its copper), and a fixed-width inductor line
// of 84 ohm cannot present a 100 ohm inductor at any length.
TEST(BandEdge, UnrealisableLinesAreRefusedWithTheirReason)
{
    const std::vector<long double> g = synth_test::butterworth_g(3);
    auto t = physical_lowpass(g, edge_substrates[1], 4.0L, false);
    EXPECT_EQ(t->val, 0);
    EXPECT_NE(lines_state().refusal.find("line has no width on this substrate"), std::string::npos)
        << lines_state().refusal;

    const long double w = 2.0L * pi * 1e9L;
    auto c = lowpass(g, w);
    c->param.Tseg = 1;
    c->param.Tfixres = 1;
    c->param.Tresval = 0.25;
    c->rg = c->rl = 50.0L;
    for (int k = 1; k <= 3; ++k) c->siz[k] *= k % 2 == 1 ? 1.0L / 50.0L : 50.0L;
    const tsub alumina = substrate(2, 9.8L, 1.27e-3L, 2.54e-6L);
    line_defaults d;
    d.load = 50.0L;
    d.velocity = c0 / std::sqrt(9.8L);
    d.percent = 100.0L / std::sqrt(9.8L);
    auto fixed = realise(*c, 2.0L * w, d, &alumina);
    EXPECT_EQ(fixed->val, 0);
    EXPECT_NE(lines_state().refusal.find("line cannot present the 100 Ohm of its inductor"), std::string::npos)
        << lines_state().refusal;
    // 0.1 heights (107 ohm) presents it: delivered, at the edge.
    c->param.Tresval = 0.1;
    auto narrow = realise(*c, 2.0L * w, d, &alumina);
    ASSERT_EQ(narrow->val, 1) << lines_state().refusal;
    narrow->nores = 1;
    narrow->model_switch = 1;
    EXPECT_NEAR(static_cast<double>(db_s21(*narrow, w)), -3.010299957, 1e-6);
}

// A refused Chebyshev band stop of spaced stubs is designed again to a smaller ripple where its
// edges or pass band miss by at most 1 dB. The decision is taken on what the refusal is of and
// the figure it carries, never on the reason's words: a reworded reason changes nothing, and
// words that name a pass band do not make a stop-band shortfall one.
TEST(BandEdge, ASmallerRippleIsTriedOnTheMissItselfNotOnTheReasonsWords)
{
    const std::string falls = "The realised pass band falls 0.08 dB below its edges at 1.1837 GHz";
    const std::string edge = "The realised band edge misses the design by ";
    struct row {
        const char* what;
        realisation_verdict verdict;
        bool tried;
    };
    const row rows[] = {
        {"pass band, as worded", {falls, realisation_miss::pass_band, 0.08L}, true},
        {"pass band, reworded", {"Pass band 0.08 dB short of its edges", realisation_miss::pass_band, 0.08L}, true},
        {"pass band, no words", {"", realisation_miss::pass_band, 0.08L}, true},
        {"the words say 0.08 dB, the figure 1.5 dB", {falls, realisation_miss::pass_band, 1.5L}, false},
        {"a band edge low", {edge + "-0.41 dB", realisation_miss::band_edge, -0.41L}, true},
        {"a band edge far off", {edge + "-7.22 dB", realisation_miss::band_edge, -7.22L}, false},
        {"a departure", {"Off by 0.53 dB", realisation_miss::pass_band_shape, 0.53L}, true},
        {"at the bound", {falls, realisation_miss::pass_band, 1.0L}, true},
        {"just past it", {falls, realisation_miss::pass_band, 1.001L}, false},
        {"no figure", {falls, realisation_miss::pass_band, std::nanl("")}, false},
        {"a stop band worded as a pass band", {falls, realisation_miss::stop_band, 0.08L}, false},
        {"a 3-dB point", {falls, realisation_miss::three_db_point, 0.5L}, false},
        {"a line that cannot be made", {"The band stop needs a 258.3 Ohm stub", realisation_miss::made, 0.0L}, false},
        {"delivered", {"", realisation_miss::none, 0.0L}, false},
    };
    for (const row& r : rows) EXPECT_EQ(smaller_ripple_may_meet(r.verdict), r.tried) << r.what;
}

// The verdict carries the figure its reason states: a delivered Chebyshev low pass (stubs on
// alumina, quarter wave at twice the cut-off) held to an edge target moved by a known amount
// misses it by that amount, in the figure and in the words alike, and the smaller-ripple
// decision follows the figure.
TEST(BandEdge, ARefusalsVerdictCarriesTheMissItStates)
{
    const std::vector<long double> g = synth_test::chebyshev_g(5, 0.5L);
    const long double w = 2.0L * pi * 1e9L;
    auto t = physical_lowpass(g, edge_substrates[0], 2.0L, false);
    ASSERT_EQ(t->val, 1) << lines_state().refusal;
    const band_edges asked = band_edge_targets(*physical_lowpass_ladder(g, w));
    ASSERT_EQ(asked.count, 1);
    EXPECT_EQ(realisation_verdict_of(*t, asked).kind, realisation_miss::none);
    // The target's loss lowered by `lower` dB: the realised edge has that much more loss.
    for (long double lower : {0.03L, 0.3L, 0.9L, 1.5L, 7.0L}) {
        SCOPED_TRACE(static_cast<double>(lower));
        band_edges e = asked;
        e.gain[0] *= std::pow(10.0L, lower / 20.0L);
        const realisation_verdict v = realisation_verdict_of(*t, e);
        EXPECT_EQ(v.reason, realisation_refusal(*t, e));
        if (lower < 0.05L) {
            EXPECT_EQ(v.kind, realisation_miss::none) << v.reason;
            EXPECT_TRUE(v.reason.empty()) << v.reason;
            continue;
        }
        ASSERT_EQ(v.kind, realisation_miss::band_edge) << v.reason;
        EXPECT_NEAR(static_cast<double>(v.figure), -static_cast<double>(lower), 1e-3) << v.reason;
        double said = 0.0;
        ASSERT_EQ(std::sscanf(v.reason.c_str(), "The realised band edge misses the design by %lf dB", &said), 1)
            << v.reason;
        EXPECT_NEAR(said, static_cast<double>(v.figure), 0.0051) << v.reason;
        EXPECT_EQ(smaller_ripple_may_meet(v), lower <= 1.0L) << v.reason;
    }
}

// The open-end capacitance the realisation shortened a stub for, its via and the junction
// reactances are part of the lossless analysis: ignoring conductor resistance changes nothing
// of a loss-free stub.
TEST(BandEdge, TheLosslessAnalysisKeepsTheStubEnds)
{
    tstub s;
    s.stubval = 1;
    s.stubtximp = 2;
    s.stubZo = 40.0L;
    s.stubSo = 10e-3L;
    s.stubsqere = 2.5L;
    s.stubVo = c0 / 2.5L;
    s.stubcap = 0.1e-12L;
    const tsub sub = substrate(2, 9.8L, 0.635e-3L, 5e-6L);
    const long double w = 2.0L * pi * 1e9L;
    tstub kept = s;
    kept.stub_nores_copy = 0;
    tstub lossless = s;
    lossless.stub_nores_copy = 1;
    const complexl a = kept.input_impedance_at(param(), w, sub);
    const complexl b = lossless.input_impedance_at(param(), w, sub);
    EXPECT_EQ(a.im, b.im);
    // The open end: the line into 1/(j w C), not the bare line.
    const long double th = w * s.stubSo * s.stubsqere / c0;
    const long double Xc = -1.0L / (w * s.stubcap);
    const long double expected = s.stubZo * (Xc + s.stubZo * std::tan(th)) / (s.stubZo - Xc * std::tan(th));
    EXPECT_NEAR(static_cast<double>(b.im / expected), 1.0, 1e-9);
}
