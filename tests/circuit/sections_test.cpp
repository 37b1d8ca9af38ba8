#include "circuit/analysis_blocks.h"
#include "circuit/circuit.h"
#include "complex_check.h"
#include "analysis_fixture.h"
#include "numeric/constants.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the other tests compiled with it.
namespace sections_test_file {

using namespace analysis_test;

namespace {

const cx j{0.0L, 1.0L};
const long double frequencies[] = {3e5L, 1e6L, 2.7e6L, 1e7L, 4e7L};

circuit three_positions()
{
    circuit c;
    c.nele = 3;
    c.rg = c.rl = 50;
    c.nores = 1;
    return c;
}

void place(circuit& c, int i, std::uint8_t typ, std::uint8_t ori, long double value,
           long double twin = 0)
{
    c.typ[i] = typ;
    c.ori[i] = ori;
    c.siz[i] = value;
    c.bsiz[i] = twin;
}

// Input impedance and ratio of a four-terminal network driven by a unit current between
// its input terminals (the bottom input terminal is the reference) and loaded by zl.
struct two_port_result {
    cx zin, ratio;
};

two_port_result drive(netlist net, int in_top, int out_top, int out_bottom, cx zl)
{
    net.branch(out_top, out_bottom, 1.0L / zl);
    std::vector<cx> i(net.nodes() + 1);
    i[in_top] = 1;
    const std::vector<cx> v = net.solve(i);
    return {v[in_top], (v[out_top] - v[out_bottom]) / v[in_top]};
}

// The section at position 1 against its network (input top node 1), at every test frequency.
template <class Network>
void expect_section_matches(const circuit& c, cx zl, int out_top, int out_bottom,
                            Network network_at)
{
    for (long double w : frequencies) {
        const two_port_result want = drive(network_at(w), 1, out_top, out_bottom, zl);
        complexl ratio;
        complexl beyond = to_cl(zl);
        EXPECT_TRUE(rel_near(c.section_impedance_at(1, w, &beyond, &ratio), want.zin, 256)) << w;
        EXPECT_TRUE(rel_near(ratio, want.ratio, 256)) << w;
    }
}

// Lattice: shunt position 1 (icoup > 0), balanced series position 2, shunt position 3.
TEST(Section, LatticeMatchesItsNetwork)
{
    circuit c = three_positions();
    place(c, 1, 2, 0, 1e-9L);
    place(c, 2, 3, 1, 2e-6L, 3e-6L);
    place(c, 3, 3, 0, 5e-6L);
    c.lbal[2] = 1;
    c.icoup[1] = 1;
    c.icoup[3] = -1;
    // Nodes: 1 input top, 2 output top, 3 output bottom; the input bottom is 0.
    expect_section_matches(c, cx(60, -15), 2, 3, [](long double w) {
        netlist net(3);
        net.branch(1, 2, 1.0L / (j * w * 2e-6L));  // top arm
        net.branch(0, 3, 1.0L / (j * w * 3e-6L));  // bottom arm
        net.branch(0, 2, j * w * 1e-9L);           // Ya: input bottom to output top
        net.branch(1, 3, 1.0L / (j * w * 5e-6L));  // Yc: input top to output bottom
        return net;
    });
}

// With Yt Yb = Ya Yc the lattice is a balanced bridge: nothing reaches the output.
TEST(Section, BalancedLatticeBridgeHasNoOutput)
{
    circuit c = three_positions();
    place(c, 1, 2, 0, 1e-9L);
    place(c, 2, 2, 1, 1e-9L, 1e-9L);
    place(c, 3, 2, 0, 1e-9L);
    c.lbal[2] = 1;
    c.icoup[1] = 1;
    complexl ratio;
    complexl beyond(50, 0);
    c.section_impedance_at(1, 1e6L, &beyond, &ratio);
    EXPECT_TRUE(same(ratio, complexl(0, 0)));
}

// Bridged T: series positions 1 and 3, shunt position 2, the bridge attached to position 1.
circuit bridged_t(std::uint8_t bridge_kind, long double bridge)
{
    circuit c = three_positions();
    place(c, 1, 3, 1, 2e-6L);
    place(c, 2, 2, 0, 1e-9L);
    place(c, 3, 3, 1, 3e-6L);
    c.lpas[1] = 1;
    c.pastyp[1] = bridge_kind;
    c.passiz[1] = bridge;
    return c;
}

TEST(Section, BridgedTMatchesItsNetwork)
{
    const circuit c = bridged_t(2, 4e-10L);
    expect_section_matches(c, cx(45, 20), 3, 0, [](long double w) {
        netlist net(3);  // 1 input, 2 middle, 3 output
        net.branch(1, 2, 1.0L / (j * w * 2e-6L));
        net.branch(2, 3, 1.0L / (j * w * 3e-6L));
        net.branch(2, 0, j * w * 1e-9L);
        net.branch(1, 3, j * w * 4e-10L);
        return net;
    });
}

TEST(Section, BridgedTWithoutBridgeIsThePlainT)
{
    const circuit c = bridged_t(circuit::unset, 0);
    const long double w = 2e6L;
    const cx y1 = 1.0L / (j * w * 2e-6L), y2 = 1.0L / (j * w * 3e-6L), y3 = j * w * 1e-9L;
    const cx Y = 1.0L / cx(50, 5);
    complexl ratio;
    complexl beyond(50, 5);
    c.section_impedance_at(1, w, &beyond, &ratio);
    EXPECT_TRUE(rel_near(ratio, y1 * y2 / ((y1 + y3) * (y2 + Y) + y2 * Y), 64));
}

TEST(Section, ZeroFrequencyPassesTheLoad)
{
    const circuit c = bridged_t(2, 4e-10L);
    complexl ratio;
    complexl beyond(33, 7);
    EXPECT_TRUE(same(c.section_impedance_at(1, 0, &beyond, &ratio), complexl(33, 7)));
    EXPECT_TRUE(same(ratio, complexl(1, 0)));
}

TEST(Section, ShortLoadBecomesATinyResistance)
{
    const circuit c = bridged_t(2, 4e-10L);
    const long double w = 1e6L;
    complexl ratio_short, ratio_tiny;
    complexl zero(0, 0), tiny(1e-10L * 50, 0);
    const complexl a = c.section_impedance_at(1, w, &zero, &ratio_short);
    const complexl b = c.section_impedance_at(1, w, &tiny, &ratio_tiny);
    EXPECT_TRUE(same(a, b));
    EXPECT_TRUE(same(ratio_short, ratio_tiny));
}

// At w = 1 the middle node of L1 = L2 = 1 H and C = 2 F has admittance sum exactly 0; the
// closed form degenerates there and the section takes the mean of its neighbours at
// w (1 +- 1e-5), which differs from the value at w by the curvature times 1e-10.
TEST(Section, NearSingularBridgedTTakesTheMeanOfItsNeighbours)
{
    circuit c = three_positions();
    place(c, 1, 3, 1, 1);
    place(c, 2, 2, 0, 2);
    place(c, 3, 3, 1, 1);
    c.lpas[1] = 1;
    c.pastyp[1] = circuit::unset;
    netlist net(3);
    net.branch(1, 2, 1.0L / j);
    net.branch(2, 3, 1.0L / j);
    net.branch(2, 0, 2.0L * j);
    const two_port_result want = drive(net, 1, 3, 0, cx(1));
    complexl ratio;
    complexl beyond(1, 0);
    const complexl z = c.section_impedance_at(1, 1, &beyond, &ratio);
    EXPECT_LE(std::abs(to_cx(z) - want.zin), 1e-8L * std::abs(want.zin));
}

// Balanced bridged T: both lines, the shunt arm between them.
TEST(Section, BalancedBridgedTMatchesItsNetwork)
{
    circuit c = bridged_t(2, 4e-10L);
    c.lbal[1] = c.lbal[3] = 1;
    c.bsiz[1] = 1.5e-6L;
    c.bsiz[3] = 2.5e-6L;
    c.bpassiz[1] = 3e-10L;
    // 1 input top, 2 middle top, 3 middle bottom, 4 output top, 5 output bottom.
    expect_section_matches(c, cx(80, 0), 4, 5, [](long double w) {
        netlist net(5);
        net.branch(1, 2, 1.0L / (j * w * 2e-6L));
        net.branch(0, 3, 1.0L / (j * w * 1.5e-6L));
        net.branch(2, 3, j * w * 1e-9L);
        net.branch(2, 4, 1.0L / (j * w * 3e-6L));
        net.branch(3, 5, 1.0L / (j * w * 2.5e-6L));
        net.branch(1, 4, j * w * 4e-10L);
        net.branch(0, 5, j * w * 3e-10L);
        return net;
    });
}

TEST(Section, UncoupledSeriesArmsEqualCouplingZero)
{
    circuit c = bridged_t(2, 4e-10L);
    c.lbal[1] = c.lbal[3] = 1;
    c.bsiz[1] = 1.5e-6L;
    c.bsiz[3] = 2.5e-6L;
    c.bpassiz[1] = 3e-10L;
    circuit coupled = c;
    coupled.icoup[1] = 1;
    coupled.indk[1] = coupled.bindk[1] = 0;
    for (long double w : frequencies) {
        complexl r1, r2, z1(70, 3), z2(70, 3);
        EXPECT_TRUE(rel_near(coupled.section_impedance_at(1, w, &z2, &r2),
                             c.section_impedance_at(1, w, &z1, &r1), 64));
        EXPECT_TRUE(rel_near(r2, r1, 64));
    }
}

// ---------------------------------------------------------------------------------------
// Constant-resistance equaliser: series arms R0, bridge Z4 = R1 || (L + 1/(Cs)), shunt arm
// Z3 = R0^2 / Z4 = R0^2 / R1 + (C R0^2 || L / R0^2). Loaded by R0 it shows R0 at every
// frequency and passes R0 / (R0 + Z4).

constexpr long double R0 = 50, R1 = 200, L = 1e-5L, C = 4e-9L;

void constant_resistance(circuit& c, bool balanced)
{
    ampcomp& a = c.ampcomp;
    a.lacomp = a.lacomps = 1;
    const long double arm = balanced ? R0 / 2 : R0;
    const long double scale = balanced ? 0.5L : 1;  // each line carries half of each arm
    for (int k = 0; k < 4; ++k) a.creqseries[k] = arm;
    a.creqbridge[26] = R1 * scale;
    a.creqbridge[0] = L * scale;
    a.creqbridge[2] = C / scale;
    a.creqbridgeb[26] = R1 * scale;
    a.creqbridgeb[0] = L * scale;
    a.creqbridgeb[2] = C / scale;
    a.creqshunt[26] = R0 * R0 / R1;
    a.creqshunt[0] = C * R0 * R0;
    a.creqshunt[2] = L / (R0 * R0);
    c.cbal = balanced ? 1 : 0;
}

cx bridge_arm(long double w)
{
    return par(cx(R1), j * w * L + 1.0L / (j * w * C));
}

class ConstantResistance : public ::testing::TestWithParam<bool> {};

TEST_P(ConstantResistance, ShowsItsResistanceAndPassesR0OverR0PlusZ4)
{
    circuit c = three_positions();
    constant_resistance(c, GetParam());
    for (long double w : frequencies) {
        complexl ratio;
        complexl beyond(R0, 0);
        EXPECT_TRUE(rel_near(c.section_impedance_at(3, w, &beyond, &ratio), cx(R0), 256)) << w;
        EXPECT_TRUE(rel_near(ratio, R0 / (R0 + bridge_arm(w)), 256)) << w;
    }
}

// At the common resonance of the tanks the bridge arm is a short and the shunt arm open:
// input and output are joined, the equaliser still shows R0 and passes everything.
TEST_P(ConstantResistance, TanksAtResonanceJoinInputAndOutput)
{
    circuit c = three_positions();
    constant_resistance(c, GetParam());
    const long double w = 1 / sqrtl(L * C);
    complexl ratio;
    complexl beyond(R0, 0);
    EXPECT_TRUE(rel_near(c.section_impedance_at(3, w, &beyond, &ratio), cx(R0), 256));
    EXPECT_TRUE(rel_near(ratio, R0 / (R0 + bridge_arm(w)), 256));
}

// Near that resonance the bridge's admittance and the shunt arm's impedance grow without
// bound. The unbalanced closed form keeps its accuracy; the balanced mesh solve loses the
// ratio of the shunt arm to the series arms, |Z3| / R0, in its pivots.
TEST_P(ConstantResistance, NearResonanceKeepsItsAccuracy)
{
    circuit c = three_positions();
    constant_resistance(c, GetParam());
    const long double w0 = 1 / sqrtl(L * C);
    for (long double w : {w0 * (1 + 1e-12L), w0 * (1 - 1e-9L), w0 * (1 + 1e-6L)}) {
        const long double condition = GetParam() ? std::abs(R0 * R0 / bridge_arm(w)) / R0 : 1;
        complexl ratio;
        complexl beyond(R0, 0);
        EXPECT_TRUE(
            rel_near(c.section_impedance_at(3, w, &beyond, &ratio), cx(R0), 256 * condition))
            << w;
        EXPECT_TRUE(rel_near(ratio, R0 / (R0 + bridge_arm(w)), 256 * condition)) << w;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, ConstantResistance, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "balanced" : "unbalanced"; });

}  // namespace

}  // namespace sections_test_file
