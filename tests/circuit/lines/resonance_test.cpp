// Resonance frequencies of segments and stub pairs against the closed forms solved by scipy
// (tools/stub_solver_reference_values.py), the degenerate cases, and the searches that must
// never return NaN or change the stubs they read.
#include <gtest/gtest.h>

#include <cmath>

#include "circuit/lines/line_models.h"
#include "circuit/lines/records.h"
#include "substrate_fixture.h"

namespace {

constexpr long double c = 299792458.0L;

tseg line_segment(int iport, long double So, long double Vo = c)
{
    tseg g;
    g.iport = iport;
    g.So = So;
    g.Vo = Vo;
    return g;
}

tstub lumped(bool shorted, long double value)
{
    tstub s;
    s.stubval = 1;
    s.stublump = 1;
    s.stublshort = shorted;
    s.stubsiz = value;
    return s;
}

// A line stub of impedance Z and delay tau (at c, sqrt(eeff) = 1).
tstub line_stub(bool shorted, long double Z, long double tau)
{
    tstub s;
    s.stubval = 1;
    s.stublshort = shorted;
    s.stubZo = Z;
    s.stubSo = tau * c;
    s.stubsqere = 1.0L;
    s.stubVo = c;
    return s;
}

tstub no_length(tstub s)
{
    s.stubSo = 0.0L;
    return s;
}

long double rel(long double a, long double b) { return std::fabs(a - b) / std::fabs(b); }

}  // namespace

TEST(SegmentResonance, FixedCasesAndLines)
{
    struct row {
        const char* what;
        tseg g;
        long double expected;
    };
    tseg equal = line_segment(2, 0.01L);
    equal.segllres = 1;
    equal.Ze = equal.Zo = 50.0L;
    const row rows[] = {
        {"no length, single", line_segment(0, 0.0L), 1.0L},
        {"no length, coupled", line_segment(2, 0.0L), 1.0L},
        {"no length, kind 5", line_segment(5, 0.0L), 1.0L},
        {"kind 5", line_segment(5, 0.01L), 1.0L},
        {"kind 1", line_segment(1, 0.01L), 1.0L},
        {"half wave", line_segment(0, 0.01L), pi * c / 0.01L},
        {"quarter wave, kind 2", line_segment(2, 0.01L), pi / 2.0L * c / 0.01L},
        {"quarter wave, kind 3", line_segment(3, 0.01L), pi / 2.0L * c / 0.01L},
        {"equal mode impedances", equal, 0.0L},
    };
    for (const row& r : rows) EXPECT_EQ(r.g.resonant_frequency(), r.expected) << r.what;
    EXPECT_NEAR(static_cast<double>(line_segment(0, 0.01L).resonant_frequency()), 9.41826e10, 1e5);
}

TEST(SegmentResonance, CoupledPairFromModeImpedances)
{
    for (int kind : {2, 3}) {
        tseg g = line_segment(kind, 0.01L);
        g.segllres = 1;
        g.Ze = 100.0L;
        g.Zo = 50.0L;
        // cos t = sqrt5 - 2 (scipy: t = 1.3324788649850305).
        EXPECT_LT(rel(g.resonant_frequency(), 39946711416.691246L), 1e-12L) << kind;
    }
}

TEST(SegmentResonance, TankLoadedLine)
{
    // tau = 1e-10 s and C Zo = 1e-10 s: x sin x = 1 at x = 1.1141571408719302 (scipy).
    tseg g = line_segment(0, 0.0299792458L);
    g.Zo = 50.0L;
    g.segtc = 2e-12L;
    const long double w = g.resonant_frequency();
    EXPECT_LT(rel(w, 11141571408.719301L), 1e-12L);
    // Two equal tank capacitors in series are one of half the value, for every kind.
    for (int kind : {0, 1, 2, 5}) {
        tseg two = g;
        two.iport = kind;
        two.segtc = two.segbtc = 4e-12L;
        EXPECT_LT(rel(two.resonant_frequency(), w), 1e-15L) << kind;
    }
}

TEST(SegmentResonance, TankWithoutAdmissibleStartStaysFinite)
{
    // A negative tank capacitance leaves the series polynomial without a positive root: the
    // search starts from 1 rad/s, its steps are clamped, and the result is a finite number.
    tseg g = line_segment(0, 0.0299792458L);
    g.Zo = 50.0L;
    g.segtc = -2e-12L;
    const long double w = g.resonant_frequency();
    EXPECT_TRUE(std::isfinite(w));
    EXPECT_GE(w, 0.0L);
}

TEST(StubPairResonance, LumpedPairEitherOrder)
{
    const tseg g;
    const tsub sub;
    const param p;
    const tstub L = lumped(true, 1e-9L), C = lumped(false, 1e-12L);
    EXPECT_LT(rel(L.pair_resonant_frequency(g, C, p, sub), 31622776601.683792L), 1e-15L);
    EXPECT_LT(rel(C.pair_resonant_frequency(g, L, p, sub), 31622776601.683792L), 1e-15L);
    EXPECT_EQ(lumped(true, 0.0L).pair_resonant_frequency(g, C, p, sub), 0.0L);
}

TEST(StubPairResonance, FixedResults)
{
    const tsub sub;
    const param p;
    const tseg plain;
    tseg flagged;
    flagged.seglseg = 1;
    tstub absent;
    tseg no_tank = flagged;   // model 3 without the segment's inductor
    no_tank.segwo = 1e10L;
    struct row {
        const char* what;
        tstub a, b;
        tseg g;
        long double expected;
    };
    const row rows[] = {
        {"first stub absent", absent, lumped(false, 1e-12L), plain, 1.0L},
        {"flagged segment, no second stub", lumped(true, 1e-9L), absent, flagged, 1.0L},
        {"across a segment without segtl", lumped(false, 1e-12L), absent, no_tank, 1.0L},
        // Equal ends never pair as L and C; lines of no length give 0.
        {"two lumped inductors", no_length(lumped(true, 1e-9L)), no_length(lumped(true, 2e-9L)), plain, 0.0L},
    };
    for (const row& r : rows) EXPECT_EQ(r.a.pair_resonant_frequency(r.g, r.b, p, sub), r.expected) << r.what;
}

TEST(StubPairResonance, LumpedBesideLineStub)
{
    // 1 pF beside a 50 ohm short stub of 1e-10 s: w 5e-11 tan(w 1e-10) = 1.
    const tseg g;
    const tsub sub;
    const param p;
    const tstub C = lumped(false, 1e-12L), S = line_stub(true, 50.0L, 1e-10L);
    EXPECT_LT(rel(C.pair_resonant_frequency(g, S, p, sub), 10768739863.118036L), 1e-10L);
    EXPECT_LT(rel(S.pair_resonant_frequency(g, C, p, sub), 10768739863.118036L), 1e-10L);
}

TEST(StubPairResonance, TwoLineStubs)
{
    const tseg g;
    const tsub sub;
    const param p;
    // tan(w 1e-10) tan(w 0.6e-10) = 80/50.
    const tstub S = line_stub(true, 50.0L, 1e-10L), O = line_stub(false, 80.0L, 0.6e-10L);
    EXPECT_LT(rel(S.pair_resonant_frequency(g, O, p, sub), 11128824682.32057L), 1e-10L);
    EXPECT_LT(rel(O.pair_resonant_frequency(g, S, p, sub), 11128824682.32057L), 1e-10L);
    // A negative impedance returns the series start, limited below the longer stub's pole.
    tstub N = O;
    N.stubZo = -80.0L;
    const long double limit = (100.0L / 201.0L) * pi / 1e-10L;
    const long double w = S.pair_resonant_frequency(g, N, p, sub);
    EXPECT_LE(w, limit);
    EXPECT_GT(w, 0.0L);
    tstub far = line_stub(false, 1e6L, 0.6e-10L);   // no series root below the pole
    far.stubZo = -1e6L;
    EXPECT_EQ(S.pair_resonant_frequency(g, far, p, sub), limit);
    // Both of no length: 0.
    EXPECT_EQ(line_stub(true, 50.0L, 0.0L).pair_resonant_frequency(g, line_stub(false, 80.0L, 0.0L), p, sub),
              0.0L);
}

TEST(StubPairResonance, OpenStubAcrossSegment)
{
    // A 2 pF open stub across a 50 ohm segment of delay 1e-10 s: sin(tau w) = K w (1 - cos(tau w)),
    // K = 2 Zo C (scipy: 9601888739.147827).
    tseg g;
    g.seglseg = 1;
    g.So = 0.0299792458L;
    g.Zo = 50.0L;
    g.Lo = 50.0L / c;
    g.Co = 1.0L / (50.0L * c);
    g.segtl = 5.4e-9L;
    g.segwo = 1e10L;
    const tsub sub;
    const param p;
    const tstub C = lumped(false, 2e-12L);
    tstub absent;
    EXPECT_LT(rel(C.pair_resonant_frequency(g, absent, p, sub), 9601888739.147827L), 1e-10L);
    // Two 4 pF stubs in series are one of 2 pF.
    const tstub four = lumped(false, 4e-12L);
    EXPECT_LT(rel(four.pair_resonant_frequency(g, four, p, sub),
                  C.pair_resonant_frequency(g, absent, p, sub)),
              1e-12L);
}

TEST(StubPairResonance, PhysicalSearchKeepsStubsAndNeverReturnsNaN)
{
    // An open microstrip stub with a short-circuited lumped inductor: the search on the physical
    // input reactance. Whatever it finds, the stubs' switches are as they were and the result is
    // finite; a flat residual (R equal to R+) ends with the start value.
    const tsub sub = substrate(2, 9.8L, 0.635e-3L, 5e-6L);
    param p;
    p.cutfr = 2.0 * pi * 2e9;
    tstub open = line_stub(false, 50.0L, 2e-11L);
    open.stubtximp = 2;
    open.stubWid = 0.6e-3L;
    open.stubsiz = 1e-12L;
    open.compute_line_model(sub, p);
    for (flag before : {flag{0}, flag{1}}) {
        tstub a = open;
        tstub b = line_stub(true, 50.0L, 3e-11L);
        b.stubsiz = 3e-9L;
        a.stub_model_switch = before;
        b.stub_model_switch = before;
        const tseg g;
        const long double w = a.pair_resonant_frequency(g, b, p, sub);
        EXPECT_TRUE(std::isfinite(w));
        EXPECT_GT(w, 0.0L);
        EXPECT_EQ(a.stub_model_switch, before);
        EXPECT_EQ(b.stub_model_switch, before);
        // The result is a series resonance of the short stub closed by the open stub with its
        // end capacitance: X_open(w) = -Zb tan(w tau_b), from the closed forms of both lines.
        const long double Xc = -1.0L / (w * open.stubcap);
        const long double tq = std::tan(w * open.stubSo / open.stubVo);
        const long double Xq = open.stubZo * (Xc + open.stubZo * tq) / (open.stubZo - Xc * tq);
        const long double Xb = 50.0L * std::tan(w * 3e-11L);
        EXPECT_LT(std::fabs(Xq + Xb) / 50.0L, 1e-12L);
        EXPECT_NE(w, 1.0L / std::sqrt(3e-21L));   // not the start value
    }
    // A search whose residual is not a number (an inner line stub without velocity) ends with
    // the start value 1/sqrt(C L), never with NaN.
    tstub outer = open;
    tstub inner = line_stub(true, 50.0L, 1e-10L);
    inner.stubVo = 0.0L;
    inner.stubsiz = 1e-9L;
    const tseg g;
    EXPECT_EQ(outer.pair_resonant_frequency(g, inner, p, sub), 1.0L / std::sqrt(1e-21L));
    EXPECT_EQ(inner.pair_resonant_frequency(g, outer, p, sub), 1.0L / std::sqrt(1e-21L));
    EXPECT_EQ(outer.stub_model_switch, 0);   // also a failed search leaves the switches
    EXPECT_EQ(inner.stub_model_switch, 0);
}
