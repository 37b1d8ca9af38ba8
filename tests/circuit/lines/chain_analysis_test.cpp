// The line-chain walk, the transfer and the reflection of a whole distributed filter, against
// ABCD products from numpy (tools/line_chain_reference_values.py), Richards' transformation of
// a lumped Butterworth ladder, a nodal solve of the bridge section and the conservation of
// power in lossless chains.
#include <gtest/gtest.h>

#include <cmath>

#include "chain_fixture.h"
#include "circuit/element_models.h"
#include "line_check.h"
#include "substrate_fixture.h"

namespace {

long double db_s21(complexl h) { return 20.0L * std::log10(2.0L * abs(h)); }

// Butterworth 3 (shunt C 1, series L 2, shunt C 1; 1 ohm; cut-off 1 rad/s) from open shunt
// stubs of Z = tan(theta_c)/(C wc) and a short series stub of Z = L wc / tan(theta_c), all a
// quarter wave long at wq = 4 rad/s.
std::unique_ptr<transline> richards_butterworth()
{
    const long double wq = 4.0L, tc = pi / 8.0L, t = std::tan(tc);
    auto f = empty_chain(3, 1.0);
    set_stub(f->stub[1][1], t / 1.0L, pi / 2, wq, false, false);
    set_stub(f->stub[1][2], 2.0L / t, pi / 2, wq, true, true);
    set_stub(f->stub[1][3], t / 1.0L, pi / 2, wq, false, false);
    return f;
}

TEST(LineChainTransfer, RichardsButterworthMatchesTheLumpedLadder)
{
    struct point {
        long double w, db;
    };
    // tools/line_chain_reference_values.py; 7 rad/s repeats the pass band (periodic response).
    const point reference[] = {
        {0.5L, -5.293703349029687e-02L}, {1.0L, -3.010299956639812e+00L},
        {1.5L, -1.269983205501041e+01L}, {2.0L, -2.298842053845580e+01L},
        {3.0L, -4.593319302288710e+01L}, {3.9L, -1.073095484227810e+02L},
        {7.0L, -3.010299956639815e+00L},
    };
    // Compared as magnitudes, relative 1e-14 (near 0 dB a relative error in decibels would
    // ask more than the double-precision reference holds).
    auto f = richards_butterworth();
    for (const point& p : reference) {
        const long double s21 = std::pow(10.0L, db_s21(f->transfer_at(p.w)) / 20);
        const long double expected = std::pow(10.0L, p.db / 20);
        EXPECT_NEAR(static_cast<double>(s21 / expected), 1.0, 1e-14) << static_cast<double>(p.w);
    }
}

// Source end: line 30 ohm 0.6 rad, shunt open stub 40 ohm 0.9 rad, line 70 ohm 1.1 rad, series
// short stub 25 ohm 0.4 rad, line 45 ohm 0.8 rad; angles at 1e9 rad/s; source 50 + j10 from a
// table, load 100 - j30 from a table.
std::unique_ptr<transline> mixed_chain()
{
    const long double w0 = 1e9L;
    auto f = empty_chain(2);
    set_line(f->seg[0], 30, 0.6L, w0);
    set_stub(f->stub[1][1], 40, 0.9L, w0, false, false);
    set_line(f->seg[1], 70, 1.1L, w0);
    set_stub(f->stub[1][2], 25, 0.4L, w0, true, true);
    set_line(f->seg[2], 45, 0.8L, w0);
    f->ntabzs = f->ntabzl = 0;
    f->zsomega[0] = f->zlomega[0] = w0;
    f->zs[0] = complexl(50, 10);
    f->zl[0] = complexl(100, -30);
    return f;
}

TEST(LineChainTransfer, MixedChainMatchesTheAbcdProduct)
{
    struct point {
        long double w, zr, zi, hr, hi;
    };
    const point reference[] = {
        {3.0e+08L, 2.14216561349397345e+01L, -2.50422097069669078e+01L,
         2.48022331991988199e-01L, -6.13827432699750819e-01L},
        {7.0e+08L, 2.98176770552337445e+01L, -1.03276236780822721e+01L,
         -6.02251312897870372e-01L, -3.83978837528728412e-01L},
        {1.0e+09L, 5.61991870413403660e+00L, -1.14446976112017893e+01L,
         -3.02498414216195832e-01L, 3.26152073598243053e-01L},
        {1.6e+09L, 2.16790731028577405e-01L, 3.03470237179210329e+01L,
         4.22065777536055481e-02L, 6.25552856218197090e-02L},
        {2.3e+09L, 1.04930636456770358e+02L, -1.88391132391122085e+01L,
         6.08775383391098268e-01L, 3.23012478274273651e-01L},
    };
    auto f = mixed_chain();
    for (const point& p : reference) {
        EXPECT_TRUE(near_c(f->input_impedance_at(p.w), complexl(p.zr, p.zi), 1e-12L));
        EXPECT_TRUE(near_c(f->transfer_at(p.w), complexl(p.hr, p.hi), 1e-12L));
    }
}

TEST(LineChainTransfer, LosslessChainConservesPower)
{
    auto f = mixed_chain();
    f->ntabzs = f->ntabzl = -1;  // 50 ohm at both ends
    for (int k = 1; k <= 200; ++k) {
        const long double w = 1.7e7L * k;
        const complexl zin = f->input_impedance_at(w);
        const complexl s11 = (zin - complexl(50)) / (zin + complexl(50));
        const complexl s21 = 2.0L * f->transfer_at(w);
        const long double sum = abs(s11) * abs(s11) + abs(s21) * abs(s21);
        EXPECT_NEAR(static_cast<double>(sum), 1.0, 1e-12) << k;
    }
}

// Microstrip lines and stubs with their step junctions: the physical models are lossless, so
// the chain conserves power too.
TEST(LineChainTransfer, MicrostripChainConservesPower)
{
    auto f = empty_chain(6);
    f->tsub = substrate(2, 9.8L, 0.635e-3L, 17.5e-6L);
    for (int i = 0; i <= 6; ++i) {
        tseg& g = f->seg[i];
        g.segtximp = 2;
        g.segWid = (i % 2 == 0 ? 0.6e-3L : 0.2e-3L);
        g.So = 3e-3L;
        if (i == 0) continue;
        tstub& s = f->stub[1][i];
        s.stubval = 1;
        s.stubori = 0;
        s.stubtximp = 2;
        s.stubWid = 0.3e-3L;
        s.stubSo = 5e-3L;
    }
    f->update_line_models();
    for (int k = 0; k < 50; ++k) {
        const long double w = 2 * pi * (1e9L + 2e8L * k);
        const complexl zin = f->input_impedance_at(w);
        const complexl s11 = (zin - complexl(50)) / (zin + complexl(50));
        const complexl s21 = 2.0L * f->transfer_at(w);
        const long double sum = abs(s11) * abs(s11) + abs(s21) * abs(s21);
        EXPECT_NEAR(static_cast<double>(sum), 1.0, 1e-12) << k;
    }
}

TEST(LineChainImpedance, QuarterWaveLineTransformsTheLoad)
{
    const long double w0 = 2e9L;
    auto f = empty_chain(0);
    set_line(f->seg[0], std::sqrt(50.0L * 200.0L), pi / 2, w0);
    f->rl = 200;
    EXPECT_TRUE(near_c(f->input_impedance_at(w0), complexl(50), 1e-12L));
    // A half-wave line gives the load back; the transfer is -1 times the divider.
    EXPECT_TRUE(near_c(f->input_impedance_at(2 * w0), complexl(200), 1e-12L));
}

// A 50 ohm chain between 50 ohm terminations, with a table of eight points.
TEST(LineChainReflection, MatchedLineReflectsNothingAtEveryPoint)
{
    auto f = empty_chain(1);
    set_line(f->seg[0], 50, 0.7L, 1e9L);
    set_line(f->seg[1], 50, 1.9L, 1e9L);
    f->ntab = 7;
    for (int i = 0; i <= 7; ++i) {
        f->zomega[i] = 1e8L * (i + 1);
        f->zs[i] = complexl(50);
    }
    for (int i = 0; i <= 7; ++i) {
        const std::optional<complexl> rho = f->reflection_at_index(i);
        ASSERT_TRUE(rho.has_value());
        EXPECT_LT(static_cast<double>(abs(*rho)), 1e-15) << i;
    }
    ASSERT_TRUE(f->reflection_rms_error());
    EXPECT_LT(static_cast<double>(f->roerr), 1e-15);
    EXPECT_LT(static_cast<double>(f->ptroerr), 1e-15);
}

TEST(LineChainReflection, PointOutsideTheTableHasNoValue)
{
    auto f = empty_chain(1);
    f->ntab = 3;
    for (int i : {-1, 4, 151, 152, 100000}) {
        EXPECT_FALSE(f->input_impedance_at_index(i).has_value()) << i;
        EXPECT_FALSE(f->reflection_at_index(i).has_value()) << i;
    }
    EXPECT_TRUE(f->input_impedance_at_index(3).has_value());
    f->ntab = 400;  // a count from outside never reaches past the table
    EXPECT_FALSE(f->input_impedance_at_index(152).has_value());
}

// Equal powers everywhere: both RMS values are that reflection (the divisors 1002 and
// 2 ntab + 2 weigh the points to a mean of 1).
TEST(LineChainReflection, RmsErrorOfAConstantMismatch)
{
    auto f = empty_chain(1, 50.0);
    f->rl = 100;
    f->ntab = 4;
    for (int i = 0; i <= 4; ++i) {
        f->zomega[i] = 1e9L + 1e8L * i;
        f->zs[i] = complexl(50);
    }
    ASSERT_TRUE(f->reflection_rms_error());
    EXPECT_NEAR(static_cast<double>(f->roerr), 1.0 / 3.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(f->ptroerr), 1.0 / 3.0, 1e-15);
}

TEST(LineChainReflection, RmsErrorWithoutPositionsOrTable)
{
    auto f = empty_chain(0, 50.0);
    f->rl = 150;
    f->ntab = 0;
    f->zomega[0] = 1e9L;
    f->zs[0] = complexl(50);
    ASSERT_TRUE(f->reflection_rms_error());
    EXPECT_NEAR(static_cast<double>(f->roerr), 0.5, 1e-18);
    EXPECT_NEAR(static_cast<double>(f->ptroerr), 0.5, 1e-18);

    // One point with positions: the sweep stays at that point, with the interpolated source
    // (rg without a source table) where the point value uses the stored source.
    auto g = empty_chain(1, 50.0);
    g->rl = 150;
    g->ntab = 0;
    g->zomega[0] = 1e9L;
    g->zs[0] = complexl(150);
    ASSERT_TRUE(g->reflection_rms_error());
    EXPECT_NEAR(static_cast<double>(g->roerr), 0.5, 1e-18);
    EXPECT_NEAR(static_cast<double>(g->ptroerr), 0.0, 1e-18);

    g->ntab = -1;
    g->roerr = g->ptroerr = 7;
    EXPECT_FALSE(g->reflection_rms_error());
    EXPECT_EQ(g->roerr, 7);
    EXPECT_EQ(g->ptroerr, 7);
}

TEST(LineChainImpedance, EdgeCasesOfTheWalk)
{
    const long double w = 1e9L;
    // No positions: the load through segment 0.
    auto f = empty_chain(0);
    set_line(f->seg[0], 50, pi / 2, w);
    f->rl = 25;
    EXPECT_TRUE(near_c(f->input_impedance_at(w), complexl(100), 1e-12L));

    // A shunt stub group of zero impedance shorts the chain, and the transfer is 0.
    auto g = empty_chain(1);
    set_lumped_stub(g->stub[1][1], 0.0L, true);
    EXPECT_EQ(g->input_impedance_at(w), cl_zero);
    EXPECT_EQ(g->transfer_at(w), cl_zero);

    // Lossless analysis takes `rl` though a load table exists, unless in common-grid mode.
    auto h = empty_chain(0);
    h->ntabzl = 0;
    h->zlomega[0] = w;
    h->zl[0] = complexl(10, 5);
    EXPECT_EQ(h->input_impedance_at(w), complexl(10, 5));
    h->nores = 1;
    EXPECT_EQ(h->input_impedance_at(w), complexl(50));
    h->lzmode = 1;
    h->ntab = 0;
    h->zomega[0] = w;
    EXPECT_EQ(h->input_impedance_at(w), complexl(10, 5));

    // A zero load of a reversed current-source channel is an open circuit for the walk.
    auto k = empty_chain(0);
    k->rl = 0;
    k->src = 'I';
    k->lrev = 1;
    EXPECT_EQ(k->input_impedance_at(w), complexl(1e300L));
    k->lrev = 0;
    EXPECT_EQ(k->input_impedance_at(w), cl_zero);

    // An empty filter is a direct connection.
    auto e = empty_chain(0);
    e->Ns = -1;
    EXPECT_EQ(e->input_impedance_at(w), complexl(50));
    EXPECT_TRUE(near_c(e->transfer_at(w), complexl(0.5L), 1e-18L));
}

TEST(LineChainTransfer, SourceKinds)
{
    const long double w = 1e9L;
    auto f = empty_chain(1);
    set_lumped_stub(f->stub[1][1], 1e-9L, true);  // shunt 1 nH
    f->rl = 100;
    const complexl zp = par_combine(complexl(100), complexl(0.0L, w * 1e-9L));
    EXPECT_TRUE(near_c(f->transfer_at(w), zp / (zp + complexl(50)), 1e-15L));
    // Current source: load current per source current.
    f->src = 'I';
    EXPECT_TRUE(near_c(f->transfer_at(w), par_combine(zp, complexl(50)) / complexl(100), 1e-15L));
    f->rg = 0;
    EXPECT_TRUE(near_c(f->transfer_at(w), zp / complexl(100), 1e-15L));
    // An ideal voltage source, and a multiplexer channel, start from the input voltage.
    f->src = 'V';
    EXPECT_TRUE(near_c(f->transfer_at(w), cl_one, 1e-18L));
    f->rg = 50;
    f->param.diplex = 1;
    EXPECT_TRUE(near_c(f->transfer_at(w), cl_one, 1e-18L));
    // A balanced source adds the second source resistance.
    f->param.diplex = 0;
    f->cbal = 1;
    f->xbrg = 50;
    EXPECT_TRUE(near_c(f->transfer_at(w), zp / (zp + complexl(100)), 1e-15L));
    // Lossless analysis takes the resistances; the common grid takes its tables regardless.
    f->ntabzs = 0;
    f->zsomega[0] = w;
    f->zs[0] = complexl(20, 5);
    EXPECT_TRUE(near_c(f->transfer_at(w), zp / (zp + complexl(20, 5)), 1e-15L));
    f->nores = 1;
    EXPECT_TRUE(near_c(f->transfer_at(w), zp / (zp + complexl(100)), 1e-15L));
    f->ntabzs = -1;
    f->lzmode = 1;
    f->ntab = 0;
    f->zomega[0] = w;
    f->zl[0] = complexl(100);
    EXPECT_TRUE(near_c(f->transfer_at(w), zp / (zp + complexl(20, 5)), 1e-15L));
}

// The bridge: input node to P through Ya and to Q through Yc, P to ground through Yb, Q
// through Yd, the load between P and Q; solved by the node equations with 1 V at the input.
struct bridge_truth {
    complexl zin, ratio;
};

bridge_truth solve_bridge(complexl Ya, complexl Yb, complexl Yc, complexl Yd, complexl Y0)
{
    const complexl a11 = Ya + Yb + Y0, a22 = Yc + Yd + Y0;
    const complexl det = a11 * a22 - Y0 * Y0;
    const complexl P = (Ya * a22 + Y0 * Yc) / det;
    const complexl Q = (a11 * Yc + Y0 * Ya) / det;
    const complexl I = Ya * (cl_one - P) + Yc * (cl_one - Q);
    return {cl_one / I, P - Q};
}

TEST(LineChainBridge, LumpedBridgeMatchesTheNodeEquations)
{
    const long double w = 2e9L;
    auto f = empty_chain(1);
    f->lallp[1] = 1;
    set_lumped_stub(f->stub[1][1], 3e-9L, true);    // Ya
    set_lumped_stub(f->stub[2][1], 2e-12L, false);  // Yb
    set_lumped_stub(f->stub[6][1], 1.5e-12L, false);  // Yc
    set_lumped_stub(f->stub[5][1], 5e-9L, true);    // Yd
    f->rl = 75;
    const auto Y = [&](int row) { return f->stub[row][1].input_admittance_at(f->param, w, f->tsub); };
    const bridge_truth truth = solve_bridge(Y(1), Y(2), Y(6), Y(5), complexl(1.0L / 75));
    complexl ratio = cl_zero;
    const complexl z = f->bridge_section_at(1, w, complexl(75), ratio);
    EXPECT_TRUE(near_c(z, truth.zin, 1e-15L));
    EXPECT_TRUE(near_c(ratio, truth.ratio, 1e-15L));
    // The walk and the transfer take the bridge: the load voltage is the bridge's P - Q.
    EXPECT_TRUE(near_c(f->input_impedance_at(w), truth.zin, 1e-15L));
    EXPECT_TRUE(near_c(f->transfer_at(w), truth.zin / (truth.zin + complexl(50)) * truth.ratio,
                       1e-15L));

    // Rows 3, 4, 7 and 8 join the arms: 3 in parallel with 1, 4 in series with 2, 8 in series
    // with 6, 7 in parallel with 5.
    set_lumped_stub(f->stub[3][1], 4e-12L, false);
    set_lumped_stub(f->stub[4][1], 7e-9L, true);
    set_lumped_stub(f->stub[7][1], 1e-12L, false);
    set_lumped_stub(f->stub[8][1], 2e-9L, true);
    const bridge_truth joined = solve_bridge(Y(1) + Y(3), par_combine(Y(2), Y(4)),
                                             par_combine(Y(6), Y(8)), Y(5) + Y(7),
                                             complexl(1.0L / 75));
    EXPECT_TRUE(near_c(f->bridge_section_at(1, w, complexl(75), ratio), joined.zin, 1e-15L));
    EXPECT_TRUE(near_c(ratio, joined.ratio, 1e-15L));
}

// A bridge at position 3 over the lumped group marked at position 1: positions 1 and 2 and
// segments 1 and 2 are covered by it; the walk goes on below position 1 with the bridge's
// value, and the transfer takes the bridge's ratio once.
TEST(LineChainBridge, BridgeOverAMarkedGroup)
{
    const long double w = 1.2e9L;
    auto f = empty_chain(3);
    f->lallp[3] = 1;
    f->lpas[1] = 1;
    set_lumped_stub(f->stub[1][3], 3e-9L, true);
    set_lumped_stub(f->stub[2][3], 2e-12L, false);
    set_lumped_stub(f->stub[6][3], 1.5e-12L, false);
    set_lumped_stub(f->stub[5][3], 5e-9L, true);
    set_lumped_stub(f->stub[1][1], 1e-9L, true);  // covered: never evaluated
    set_lumped_stub(f->stub[1][2], 1e-12L, false);
    set_line(f->seg[0], 40, 0.7L, 1e9L);
    set_line(f->seg[1], 90, 0.3L, 1e9L);  // covered
    set_line(f->seg[3], 60, 0.5L, 1e9L);
    const complexl load = f->seg[3].input_impedance_at(f->param, complexl(50), w, f->tsub);
    complexl ratio;
    const complexl zb = f->bridge_section_at(3, w, load, ratio);
    const complexl zin = f->seg[0].input_impedance_at(f->param, zb, w, f->tsub);
    EXPECT_TRUE(near_c(f->input_impedance_at(w), zin, 1e-15L));
    const complexl h = zin / (zin + complexl(50)) * f->seg[0].chain_transfer_at(f->param, zb, w, f->tsub)
                       * ratio * f->seg[3].chain_transfer_at(f->param, complexl(50), w, f->tsub);
    EXPECT_TRUE(near_c(f->transfer_at(w), h, 1e-15L));
}

TEST(LineChainBridge, PositionWithoutBridgePassesTheLoad)
{
    auto f = empty_chain(2);
    complexl ratio(3, 4);
    EXPECT_EQ(f->bridge_section_at(1, 1e9L, complexl(20, 1), ratio), complexl(20, 1));
    EXPECT_EQ(ratio, complexl(3, 4));
    EXPECT_EQ(f->bridge_section_at(0, 1e9L, complexl(20, 1), ratio), complexl(20, 1));
    EXPECT_EQ(f->bridge_section_at(transline::positions, 1e9L, complexl(20, 1), ratio),
              complexl(20, 1));
}

// A marked lumped group at the last position asks for the bridge ratio two positions further
// on, which does not exist: it counts as 1, so the mark changes nothing for a shunt group.
TEST(LineChainTransfer, MissingBridgeRatioCountsAsOne)
{
    const long double w = 1.3e9L;
    auto f = empty_chain(1);
    set_line(f->seg[0], 40, 0.5L, 1e9L);
    set_stub(f->stub[1][1], 30, 0.7L, 1e9L, false, false);
    set_line(f->seg[1], 60, 0.9L, 1e9L);
    const complexl plain = f->transfer_at(w);
    f->lpas[1] = 1;
    const complexl marked = f->transfer_at(w);
    EXPECT_GT(static_cast<double>(abs(plain)), 0.1);
    EXPECT_TRUE(near_c(marked, plain, 1e-18L));
}

TEST(LineChainImpedance, StubGroupCombinations)
{
    const long double w = 1e9L;
    auto f = empty_chain(1);
    set_lumped_stub(f->stub[1][1], 1e-9L, true);
    set_lumped_stub(f->stub[2][1], 1e-12L, false);
    const complexl zl(0.0L, w * 1e-9L), zc(0.0L, -1.0L / (w * 1e-12L));
    EXPECT_TRUE(near_c(f->stub_group_impedance_at(1, w), par_combine(zl, zc), 1e-15L));
    f->stub[2][1].stubori = 1;  // orientations differ: in series
    EXPECT_TRUE(near_c(f->stub_group_impedance_at(1, w), zl + zc, 1e-15L));
    set_lumped_stub(f->stub[5][1], 2e-9L, true);
    set_lumped_stub(f->stub[6][1], 3e-12L, false);
    const complexl z5 = par_combine(complexl(0.0L, 2 * w * 1e-9L),
                                    complexl(0.0L, -1.0L / (3 * w * 1e-12L)));
    EXPECT_TRUE(near_c(f->stub_group_impedance_at(1, w), zl + zc + z5, 1e-15L));
    EXPECT_EQ(f->stub_group_impedance_at(2, w), cl_zero);   // beyond Ns
    EXPECT_EQ(f->stub_group_impedance_at(-3, w), cl_zero);
}

TEST(LineChainImpedance, SwitchCopiesReachEveryModel)
{
    auto f = mixed_chain();
    f->nores = 1;
    f->model_switch = 1;
    (void)f->transfer_at(1e9L);
    EXPECT_EQ(f->stub[1][1].stub_nores_copy, 1);
    EXPECT_EQ(f->stub[1][2].stub_model_switch, 1);
    for (int i = 0; i <= 2; ++i) {
        EXPECT_EQ(f->seg[i].segnores, 1) << i;
        EXPECT_EQ(f->seg[i].seg_model_switch, 1) << i;
    }
    f->nores = 0;
    f->model_switch = 0;
    (void)f->input_impedance_at(1e9L);
    for (int i = 0; i <= 2; ++i) EXPECT_EQ(f->seg[i].segnores, 0) << i;
    EXPECT_EQ(f->stub[1][1].stub_nores_copy, 0);
}

// The partner of a diplexer channel: a line, a series short stub and a line.
std::unique_ptr<transline> partner_channel()
{
    auto b = empty_chain(1);
    set_line(b->seg[0], 35, 0.3L, 1e9L);
    set_stub(b->stub[1][1], 45, 1.2L, 1e9L, true, true);
    set_line(b->seg[1], 55, 0.6L, 1e9L);
    b->param.diplex = 1;
    return b;
}

// Diplexer channels: the partner's input impedance joins at the common port, through the
// common-port segment 0.
TEST(LineChainImpedance, PartnerChannelJoinsAtTheCommonPort)
{
    const long double w = 1.1e9L;
    auto a = mixed_chain();
    auto b = partner_channel();
    a->param.diplex = 1;
    set_line(a->dseg[0], 50, 0.4L, 1e9L);
    const complexl own = a->input_impedance_at(w);
    const complexl partner = b->input_impedance_at(w);
    const complexl joined = transline::input_impedance_walk(*a, *b, *b, w, true);
    const complexl expected = a->dseg[0].input_impedance_at(a->param, par_combine(own, partner),
                                                              w, a->tsub);
    EXPECT_TRUE(near_c(joined, expected, 1e-15L));

    // Reversed: the partner joins at the load end instead.
    a->lrev = 1;
    const complexl zl = a->dseg[0].input_impedance_at(a->param, a->load_impedance_at(w), w, a->tsub);
    const complexl rev = transline::input_impedance_walk(*a, *b, *b, w, true);
    // The same chain ended in par(zl, partner) instead.
    a->lrev = 0;
    a->param.diplex = 0;
    const complexl end = par_combine(zl, partner);
    a->ntabzl = 0;
    a->zlomega[0] = w;
    a->zl[0] = end;
    EXPECT_TRUE(near_c(rev, a->input_impedance_at(w), 1e-15L));
}

// A bridged common port (`parcomp` with common-port stubs): the partners join behind
// common-port segment 1, then common-port stub group 1 and segment 0 follow. Group 1 is a
// line section (slot 1) ended in the slot-2 stub.
TEST(LineChainImpedance, BridgedCommonPortOfADiplexer)
{
    const long double w = 0.9e9L;
    auto a = mixed_chain();
    auto b = partner_channel();
    a->param.diplex = 1;
    a->parcomp = 1;
    set_line(a->dseg[0], 50, 0.4L, 1e9L);
    set_line(a->dseg[1], 65, 0.2L, 1e9L);
    set_stub(a->dstub[1][1], 30, 0.6L, 1e9L, false, false);
    set_stub(a->dstub[2][1], 80, 0.5L, 1e9L, true, false);
    const complexl own = a->input_impedance_at(w);
    const complexl partner = b->input_impedance_at(w);
    const auto common = [&](int k, complexl z) {
        return a->dseg[k].input_impedance_at(a->param, z, w, a->tsub);
    };
    // Plain configuration: the two common-port stubs in series.
    const complexl plain = a->dstub[1][1].input_impedance_at(a->param, w, a->tsub)
                           + a->dstub[2][1].input_impedance_at(a->param, w, a->tsub);
    EXPECT_TRUE(near_c(a->stub_group_impedance_at(-1, w), plain, 1e-15L));
    EXPECT_TRUE(near_c(transline::input_impedance_walk(*a, *b, *b, w, true),
                       common(0, par_combine(common(1, par_combine(own, partner)), plain)),
                       1e-15L));
    // Loaded configuration: slot 1 is a line ended in the slot-2 stub.
    a->dstub[1][1].stublseg = 1;
    const complexl loaded = a->dstub[1][1].loaded_input_impedance_at(
        a->param, a->dstub[2][1].input_impedance_at(a->param, w, a->tsub), w, a->tsub);
    EXPECT_TRUE(near_c(a->stub_group_impedance_at(-1, w), loaded, 1e-15L));
    // Without partners attached the channel is its own walk.
    EXPECT_TRUE(near_c(transline::input_impedance_walk(*a, *b, *b, w, false), own, 1e-18L));
}

}  // namespace
