// The segment input impedance and voltage transfer: pass-through segments, the lumped shunt
// capacitor, zero and open loads, degenerate denominators, and the junction network.
#include <gtest/gtest.h>

#include <cmath>

#include "circuit/element_models.h"
#include "circuit/lines/records.h"
#include "line_check.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace segment_chain_test_file {

namespace {

constexpr long double c0 = 299792458.0L;
const long double w0 = 2.0L * pi * 1e9L;
const complexl ZL(30, -20);

tseg line(long double Z, long double theta)
{
    tseg g;
    g.Zo = Z;
    g.So = theta * c0 / w0;
    return g;
}

complexl zin(const tseg& g, complexl load, long double w = w0)
{
    return g.input_impedance_at(param(), load, w, tsub());
}

complexl gain(const tseg& g, complexl load, long double w = w0)
{
    return g.chain_transfer_at(param(), load, w, tsub());
}

TEST(SegmentChain, PassThroughSegments)
{
    tseg g = line(50, 0);
    EXPECT_TRUE(near_c(zin(g, ZL), ZL, 0));
    EXPECT_TRUE(near_c(gain(g, ZL), cl_one, 0));
    g = line(50, 1);
    g.seglfat = 1;
    EXPECT_TRUE(near_c(zin(g, ZL), ZL, 0));
    EXPECT_TRUE(near_c(gain(g, ZL), cl_one, 0));
}

TEST(SegmentChain, LumpedShuntCapacitor)
{
    tseg g;
    g.lump = g.lcap = g.lumppar = 1;
    g.capval = 1e-12L;
    const complexl Zc = capacitor_impedance_at(1e-12L, 0, 0, 0, 0, w0, false);
    EXPECT_EQ(abs(zin(g, cl_zero)), 0.0L);
    EXPECT_TRUE(near_c(zin(g, complexl(1e99L)), Zc, 0));
    EXPECT_TRUE(near_c(zin(g, ZL), par_combine(ZL, Zc), 0));
    EXPECT_TRUE(near_c(gain(g, ZL), cl_one, 0));
}

TEST(SegmentChain, ZeroAndOpenLoads)
{
    const tseg g = line(50, 0.7L);
    EXPECT_TRUE(near_c(zin(g, cl_zero), complexl(0, 50 * std::tan(0.7L)), 1e-14L));
    EXPECT_EQ(abs(gain(g, cl_zero)), 0.0L);
    EXPECT_TRUE(near_c(zin(g, complexl(1e99L)), complexl(0, -50 / std::tan(0.7L)), 1e-14L));
    // Open load on the general path: -y12/y22 (a tuning capacitor forces that path).
    tseg t = line(50, 0.7L);
    t.segtc = 1e-13L;
    complexl y11, y22, y12;
    t.two_port_at(y11, y22, y12, w0, param(), tsub());
    EXPECT_TRUE(near_c(gain(t, complexl(1e99L)), -y12 / y22, 1e-18L));
    // y11 = y22 = 0 under an open load (a quarter-wave line): exactly 0.
    EXPECT_EQ(abs(zin(line(50, pi / 2), complexl(1e99L))), 0.0L);
}

TEST(SegmentChain, DegenerateDenominatorIsOpenWithoutJunction)
{
    // A quarter-wave line under a finite load with y11 = 0 uses -(YL + y22)/y12^2.
    tseg q = line(50, pi / 2);
    EXPECT_TRUE(near_c(zin(q, complexl(100)), complexl(25), 1e-15L));
    // Lumped series capacitor and inductor at resonance under a shorted-like finite load:
    // (YL + y22) y11 = y12^2 exactly gives the open value.
    tseg l;
    l.lump = l.lcap = 1;
    l.capval = 1e-12L;
    l.capj = 1e-13L;
    complexl y11, y22, y12;
    l.two_port_at(y11, y22, y12, w0, param(), tsub());
    // y11 = y22 = -y12 = y: (YL + y) y - y^2 = YL y, never 0 for a finite load; an open load
    // gives D = y^2 - y^2 = 0.
    EXPECT_EQ(zin(l, complexl(1e99L)).re, ten_100);
}

TEST(SegmentChain, JunctionNetworkAtTheInput)
{
    tseg g = line(50, 0.7L);
    const complexl bare = zin(g, ZL);
    const complexl bare_gain = gain(g, ZL);
    g.capj = 2e-13L;
    g.indj1 = 1e-10L;
    g.indj2 = 2e-10L;
    g.segtc = 1e-20L;  // leave the lossless shortcut, which takes no junction correction
    tseg plain = g;
    plain.capj = plain.indj1 = plain.indj2 = 0;
    const complexl Z0 = zin(plain, ZL);
    const complexl Zj1(0, w0 * 1e-10L), Zj2(0, w0 * 2e-10L), Zc(0, -1 / (w0 * 2e-13L));
    const complexl Zx = par_combine(Z0 + Zj2, Zc);
    EXPECT_TRUE(near_c(zin(g, ZL), Zx + Zj1, 1e-15L));
    // The transfer: the segment's ratio times the divider of the network.
    const complexl T = gain(plain, ZL);
    const complexl expect = T * (Zx / (Zx + Zj1)) * (Z0 / (Z0 + Zj2));
    EXPECT_TRUE(near_c(gain(g, ZL), expect, 1e-14L));
    // Without capj the series inductances stay (a stripline's step in width is one of them);
    // without any of the three the segment is bare; a lossless analysis (segnores) keeps the
    // network: it is reactive.
    tseg n = g;
    n.capj = 0;
    EXPECT_TRUE(near_c(zin(n, ZL), Z0 + Zj2 + Zj1, 1e-15L));
    n.indj1 = n.indj2 = 0;
    EXPECT_TRUE(near_c(zin(n, ZL), Z0, 0));
    n = g;
    n.segnores = 1;
    tseg plain_lossless = plain;
    plain_lossless.segnores = 1;
    const complexl Z0n = zin(plain_lossless, ZL);
    EXPECT_TRUE(near_c(zin(n, ZL), par_combine(Z0n + Zj2, Zc) + Zj1, 1e-15L));
    EXPECT_TRUE(near_c(bare, zin(line(50, 0.7L), ZL), 0));
    EXPECT_TRUE(near_c(bare_gain, gain(line(50, 0.7L), ZL), 0));
}

// A lossless line with a series junction inductance alone (a stripline's step in width): the
// inductance divides the voltage before the line, on the short way for lossless lines too.
TEST(SegmentChain, ASeriesJunctionInductanceDividesTheVoltageBeforeALosslessLine)
{
    tseg g = line(50, 0.7L);
    g.segnores = 1;
    const complexl Z0 = zin(g, ZL), T = gain(g, ZL);
    g.indj1 = 0.6e-9L;
    const complexl Zj(0, w0 * 0.6e-9L);
    EXPECT_TRUE(near_c(zin(g, ZL), Z0 + Zj, 1e-15L));
    EXPECT_TRUE(near_c(gain(g, ZL), T * Z0 / (Z0 + Zj), 1e-14L));
}

TEST(SegmentChain, JunctionNetworkAtTheLoadEnd)
{
    tseg g = line(50, 0.7L);
    g.capj = 2e-13L;
    g.indj1 = 1e-10L;
    g.indj2 = 2e-10L;
    g.segtc = 1e-20L;
    g.seglrevtrn = 1;
    tseg plain = g;
    plain.capj = plain.indj1 = plain.indj2 = 0;
    // segment -> indj2 -> node with capj -> indj1 -> load, solved as plain circuit theory.
    const complexl Zj1(0, w0 * 1e-10L), Zj2(0, w0 * 2e-10L), Zc(0, -1 / (w0 * 2e-13L));
    const complexl Zn = par_combine(ZL + Zj1, Zc);
    const complexl Zin = Zn + Zj2;
    const complexl expect = gain(plain, Zin) * (Zn / Zin) * (ZL / (ZL + Zj1));
    EXPECT_TRUE(near_c(gain(g, ZL), expect, 1e-14L));
}

// A walk keeps each segment's two-port, the admittance of the load it was asked with and, for a
// segment with a junction network, the impedance of its bare line under that load: the ratio
// under that load is the one asked without the walk's keeping, bit for bit, and under another
// load it is that load's own.
TEST(SegmentChain, AWalksKeptValuesServeOnlyTheLoadTheyWereAskedWith)
{
    tseg g = line(50, 0.7L);
    g.capj = 2e-13L;
    g.indj1 = 1e-10L;
    g.indj2 = 2e-10L;
    g.segtc = 1e-20L;  // leave the lossless shortcut
    const complexl other(80, 35);
    for (const flag at_load_end : {flag{0}, flag{1}}) {
        g.seglrevtrn = at_load_end;
        for (const complexl asked : {ZL, other}) {
            tseg::kept_ports kept;
            const complexl z = g.input_impedance_at(param(), ZL, w0, tsub(), &kept);
            EXPECT_TRUE(near_c(z, zin(g, ZL), 0)) << int(at_load_end);
            const complexl h = g.chain_transfer_at(param(), asked, w0, tsub(), &kept);
            const complexl fresh = gain(g, asked);
            EXPECT_EQ(h.re, fresh.re) << int(at_load_end) << " " << asked.re;
            EXPECT_EQ(h.im, fresh.im) << int(at_load_end) << " " << asked.re;
        }
    }
    // The two loads give different ratios: the test above tells them apart.
    g.seglrevtrn = 0;
    EXPECT_GT(abs(gain(g, ZL) - gain(g, other)), 0.01L);
}

TEST(SegmentChain, EvaluationLeavesTheSegmentUnchanged)
{
    tseg g = line(50, 0.7L);
    g.capj = 2e-13L;
    g.indj1 = 1e-10L;
    g.segtc = 1e-13L;
    const tseg before = g;
    zin(g, ZL);
    gain(g, ZL);
    gain(g, ZL, 0);
    EXPECT_TRUE(before == g);
}

}  // namespace

}  // namespace segment_chain_test_file
