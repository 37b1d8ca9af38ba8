#include "circuit/analysis_blocks.h"
#include "circuit/analysis_status.h"
#include "circuit/circuit.h"
#include "complex_check.h"
#include "analysis_fixture.h"
#include "numeric/constants.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <string>

using namespace analysis_test;

namespace {

const cx j{0.0L, 1.0L};

// Angular frequencies spread over four decades around 1 rad/s.
std::vector<long double> sweep(long double centre, int points)
{
    std::vector<long double> w;
    for (int k = 0; k < points; ++k)
        w.push_back(centre * powl(10.0L, -2.0L + 4.0L * k / (points - 1)));
    return w;
}

// The normalised Butterworth ladder of order 3 between 1-ohm terminations.
ladder_spec butterworth3_shunt_first()
{
    ladder_spec s;
    s.elements = {{cap, shunt, 1}, {ind, series, 2}, {cap, shunt, 1}};
    return s;
}

ladder_spec butterworth3_series_first()
{
    ladder_spec s;
    s.elements = {{ind, series, 1}, {cap, shunt, 2}, {ind, series, 1}};
    return s;
}

cx butterworth3(cx s)
{
    return 0.5L / (s * s * s + 2.0L * s * s + 2.0L * s + 1.0L);
}

// ---------------------------------------------------------------------------------------
// Closed forms

TEST(LadderTransfer, ButterworthThirdOrderShuntFirst)
{
    const circuit c = build(butterworth3_shunt_first());
    for (long double w : sweep(1, 41))
        EXPECT_TRUE(rel_near(c.transfer_at(w), butterworth3(j * w), 64)) << w;
}

TEST(LadderTransfer, ButterworthThirdOrderSeriesFirst)
{
    // The source resistance joins the first series run instead of opening a divider.
    const circuit c = build(butterworth3_series_first());
    for (long double w : sweep(1, 41))
        EXPECT_TRUE(rel_near(c.transfer_at(w), butterworth3(j * w), 64)) << w;
}

TEST(LadderInputImpedance, ButterworthThirdOrder)
{
    const circuit c = build(butterworth3_shunt_first());
    for (long double w : sweep(1, 41)) {
        const cx s = j * w;
        const cx want = 1.0L / (s + 1.0L / (2.0L * s + 1.0L / (s + 1.0L)));
        EXPECT_TRUE(rel_near(c.input_impedance_at(w), want, 64)) << w;
    }
}

// The same ladder scaled to 50 ohm and 1 kHz: -9.0309 dB and -135 degrees at 1 kHz.
TEST(LadderTransfer, ButterworthScaledTo50OhmAnd1kHz)
{
    const long double R = 50, wc = two_pi * 1000;
    ladder_spec s;
    s.rg = s.rl = R;
    s.elements = {
        {cap, shunt, 1 / (wc * R)}, {ind, series, 2 * R / wc}, {cap, shunt, 1 / (wc * R)}};
    const complexl h = build(s).transfer_at(wc);
    const long double db = 20 * log10l(abs(h));
    const long double degrees = atan2l(h.im, h.re) * 180 / pi;
    EXPECT_EQ(std::lround(db * 10000), -90309);
    EXPECT_EQ(std::lround(degrees), -135);
    // Against the exact values 20 log10(1 / (2 sqrt 2)) and -3 pi / 4.
    EXPECT_LE(fabsl(db - 20 * log10l(0.25L * sqrtl(2.0L))), 256 * eps * 10);
    EXPECT_LE(fabsl(atan2l(h.im, h.re) + 3 * pi / 4), 256 * eps);
}

// ---------------------------------------------------------------------------------------
// Power conservation, reciprocity and source transformation

struct LosslessCase {
    const char* name;
    ladder_spec spec;
};

void PrintTo(const LosslessCase& k, std::ostream* os)
{
    *os << k.name;
}

ladder_spec lossless(long double rg, long double rl, std::vector<element> e)
{
    ladder_spec s;
    s.rg = rg;
    s.rl = rl;
    s.elements = std::move(e);
    return s;
}

const LosslessCase lossless_cases[] = {
    {"butterworth3", lossless(1, 1, {{cap, shunt, 1}, {ind, series, 2}, {cap, shunt, 1}})},
    {"chebyshev5_equal", lossless(1, 1,
                                  {{cap, shunt, 1.7058L},
                                   {ind, series, 1.2296L},
                                   {cap, shunt, 2.5408L},
                                   {ind, series, 1.2296L},
                                   {cap, shunt, 1.7058L}})},
    {"unequal_terminations",
     lossless(
         50, 75,
         {{ind, series, 3e-6L}, {cap, shunt, 2e-9L}, {ind, series, 5e-6L}, {cap, shunt, 1e-9L}})},
    {"highpass_series_capacitors", lossless(10, 40,
                                            {{cap, series, 1e-6L},
                                             {ind, shunt, 2e-5L},
                                             {cap, series, 5e-7L},
                                             {ind, shunt, 3e-5L},
                                             {cap, series, 2e-6L}})},
};

class LosslessLadder : public ::testing::TestWithParam<LosslessCase> {};

// A doubly terminated lossless ladder passes or reflects all the available power:
// |S11|^2 + |S21|^2 = 1. The walk's rounding is a few units per position amplified by the
// cancellation in the sums it forms; for these ladders that amplification stays below 16
// over the sweep, so the identity holds to 16 * 8 * n eps.
TEST_P(LosslessLadder, PowerIsConserved)
{
    const ladder_spec& s = GetParam().spec;
    const circuit c = build(s);
    const long double centre = 1 / sqrtl(s.elements[0].value * s.elements[1].value);
    const long double tol = 16 * 8 * s.elements.size() * eps;
    for (long double w : sweep(centre, 61)) {
        const cx zin = to_cx(c.input_impedance_at(w));
        const cx s11 = (zin - s.rg) / (zin + s.rg);
        const cx s21 = 2.0L * sqrtl(s.rg / s.rl) * to_cx(c.transfer_at(w));
        EXPECT_LE(fabsl(std::norm(s11) + std::norm(s21) - 1), tol) << w;
    }
}

// The reversed ladder, driven from the other end, has the transfer S12 = S21:
// H(reversed) * RL = H * RG.
TEST_P(LosslessLadder, ReversedLadderHasTheSameTransfer)
{
    const ladder_spec& s = GetParam().spec;
    ladder_spec r = s;
    std::reverse(r.elements.begin(), r.elements.end());
    std::swap(r.rg, r.rl);
    const circuit c = build(s);
    const circuit reversed = build(r);
    const long double centre = 1 / sqrtl(s.elements[0].value * s.elements[1].value);
    for (long double w : sweep(centre, 31))
        EXPECT_TRUE(rel_near(reversed.transfer_at(w) * s.rl, to_cx(c.transfer_at(w)) * s.rg, 256))
            << w;
}

// Against the independent nodal solve of the same network.
TEST_P(LosslessLadder, MatchesTheNodalSolve)
{
    const ladder_spec& s = GetParam().spec;
    const circuit c = build(s);
    const long double centre = 1 / sqrtl(s.elements[0].value * s.elements[1].value);
    for (long double w : sweep(centre, 31)) {
        const port_values want = solve_ladder(s, w);
        EXPECT_TRUE(rel_near(c.input_impedance_at(w), want.zin, 256)) << w;
        EXPECT_TRUE(rel_near(c.transfer_at(w), want.h, 256)) << w;
    }
}

// A current source with its resistance in parallel is the voltage source I * RG with RG in
// series: load current per source current = H * RG / RL.
TEST_P(LosslessLadder, CurrentSourceIsTheSourceTransformation)
{
    const ladder_spec& s = GetParam().spec;
    const circuit v = build(s);
    circuit i = v;
    i.src = 'I';
    const long double centre = 1 / sqrtl(s.elements[0].value * s.elements[1].value);
    for (long double w : sweep(centre, 21))
        EXPECT_TRUE(rel_near(i.transfer_at(w), to_cx(v.transfer_at(w)) * (s.rg / s.rl), 256)) << w;
}

INSTANTIATE_TEST_SUITE_P(Ladders, LosslessLadder, ::testing::ValuesIn(lossless_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A ladder with quality-factor and series losses against the nodal solve of the same lossy
// elements (each Q as its resistance at the 7e6 rad/s cut-off); it passes less power than it is
// offered.
TEST(LossyLadder, MatchesTheNodalSolveAndDissipates)
{
    ladder_spec s = lossless(50, 50,
                             {{cap, shunt, 3e-9L},
                              {ind, series, 8e-6L},
                              {cap, shunt, 5e-9L},
                              {ind, series, 8e-6L},
                              {cap, shunt, 3e-9L}});
    for (element& e : s.elements) {
        e.q = e.typ == cap ? 400 : 60;
        e.rs = 0.05L;
    }
    s.loss_w = 7e6L;
    const circuit c = build(s);
    ASSERT_EQ(c.nores, 0);
    for (long double w : sweep(7e6L, 31)) {
        const port_values want = solve_ladder(s, w);
        EXPECT_TRUE(rel_near(c.input_impedance_at(w), want.zin, 256)) << w;
        EXPECT_TRUE(rel_near(c.transfer_at(w), want.h, 256)) << w;
        const cx zin = to_cx(c.input_impedance_at(w));
        const cx s11 = (zin - s.rg) / (zin + s.rg);
        const cx s21 = 2.0L * to_cx(c.transfer_at(w));
        EXPECT_LT(std::norm(s11) + std::norm(s21), 1.0L) << w;
    }
}

// ---------------------------------------------------------------------------------------
// Special ends

TEST(LadderTransfer, OnlyShuntPositionsUnderAnIdealSourcePassTheVoltage)
{
    ladder_spec s;
    s.rg = 0;
    s.elements = {{cap, shunt, 1e-6L}, {ind, shunt, 1e-3L}};
    EXPECT_TRUE(same(build(s).transfer_at(1e3L), complexl(1, 0)));
}

TEST(LadderTransfer, ShortLoadGivesNothing)
{
    ladder_spec s = butterworth3_shunt_first();
    s.rl = 0;
    EXPECT_TRUE(same(build(s).transfer_at(1), complexl(0, 0)));
}

TEST(LadderInputImpedance, SeriesElementsBeforeAnOpenEndUnderAnIdealSourceAreSkipped)
{
    ladder_spec s;
    s.rg = 0;
    s.rl = 1e30L;
    s.elements = {{ind, series, 1}, {cap, series, 1}};
    EXPECT_TRUE(same(build(s).input_impedance_at(2), complexl(1e30L, 0)));
}

TEST(LadderInputImpedance, FirstShuntBranchReplacesAnOpenLoad)
{
    ladder_spec s;
    s.rg = 0;
    s.rl = 1e30L;
    s.elements = {{ind, series, 1}, {cap, shunt, 0.5L}};
    const long double w = 3;
    EXPECT_TRUE(rel_near(build(s).input_impedance_at(w), j * w + 1.0L / (j * w * 0.5L), 8));
}

// ---------------------------------------------------------------------------------------
// Bridged blocks

struct BridgedCase {
    const char* name;
    ladder_spec spec;
};

void PrintTo(const BridgedCase& k, std::ostream* os)
{
    *os << k.name;
}

ladder_spec bridged(std::vector<element> e, std::vector<bridge> b, bool balanced = false)
{
    ladder_spec s;
    s.rg = 50;
    s.rl = 50;
    s.elements = std::move(e);
    s.bridges = std::move(b);
    s.balanced = balanced;
    return s;
}

const BridgedCase bridged_cases[] = {
    {"one_bridge_over_two_series",
     bridged({{cap, shunt, 1e-9L}, {ind, series, 2e-6L}, {ind, series, 3e-6L}, {cap, shunt, 1e-9L}},
             {{2, 1, cap, 4e-10L}})},
    {"bridged_t", bridged({{ind, series, 1e-6L}, {cap, shunt, 2e-9L}, {ind, series, 1.5e-6L}},
                          {{1, 2, cap, 3e-10L}})},
    {"nested", bridged({{ind, series, 1e-6L},
                        {ind, series, 2e-6L},
                        {cap, shunt, 2e-9L},
                        {ind, series, 1e-6L},
                        {ind, series, 3e-6L},
                        {cap, shunt, 1e-9L}},
                       {{1, 4, cap, 2e-10L}, {2, 2, res, 75}})},
    {"two_apart", bridged({{ind, series, 1e-6L},
                           {cap, shunt, 2e-9L},
                           {ind, series, 1.5e-6L},
                           {cap, shunt, 3e-9L},
                           {ind, series, 2e-6L},
                           {cap, shunt, 1e-9L},
                           {ind, series, 1e-6L}},
                          {{1, 2, cap, 3e-10L}, {5, 2, ind, 4e-5L}})},
    {"crossing", bridged({{ind, series, 1e-6L},
                          {ind, series, 2e-6L},
                          {cap, shunt, 1e-9L},
                          {ind, series, 2e-6L},
                          {ind, series, 1e-6L}},
                         {{1, 2, cap, 2e-10L}, {2, 3, res, 120}})},
    {"whole_ladder",
     bridged({{cap, shunt, 1e-9L}, {ind, series, 1e-6L}, {cap, shunt, 2e-9L}, {ind, series, 1e-6L}},
             {{1, 3, res, 200}})},
    {"balanced", bridged({{ind, series, 1e-6L, 1.2e-6L},
                          {cap, shunt, 2e-9L},
                          {ind, series, 1.5e-6L, 0.8e-6L},
                          {cap, shunt, 1e-9L}},
                         {{1, 2, cap, 3e-10L, 2e-10L}}, true)},
    {"balanced_nested", bridged({{ind, series, 1e-6L, 1e-6L},
                                 {ind, series, 2e-6L, 2.5e-6L},
                                 {cap, shunt, 2e-9L},
                                 {ind, series, 1e-6L, 1e-6L},
                                 {ind, series, 3e-6L, 2e-6L}},
                                {{1, 4, cap, 2e-10L, 3e-10L}, {2, 2, res, 75, 60}}, true)},
};

class BridgedLadder : public ::testing::TestWithParam<BridgedCase> {};

TEST_P(BridgedLadder, MatchesTheNodalSolve)
{
    const ladder_spec& s = GetParam().spec;
    const circuit c = build(s);
    for (long double w : sweep(1e7L, 31)) {
        const port_values want = solve_ladder(s, w);
        analysis_status status;
        EXPECT_TRUE(rel_near(c.input_impedance_at(w, &status), want.zin, 4096)) << w;
        EXPECT_TRUE(rel_near(c.transfer_at(w, &status), want.h, 4096)) << w;
        EXPECT_TRUE(status.ok());
    }
}

INSTANTIATE_TEST_SUITE_P(Bridges, BridgedLadder, ::testing::ValuesIn(bridged_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// One bridge over two series elements: Zload + ((Z1 + Z2) || Zb), ratio Zload over that; a
// short load grounds the output: (Z1 + Z2) || Zb, ratio 0.
TEST(BridgedBlock, OneBridgeOverTwoSeriesElementsClosedForm)
{
    const ladder_spec s =
        bridged({{ind, series, 2e-6L}, {cap, series, 1e-9L}}, {{1, 1, ind, 5e-6L}});
    const circuit c = build(s);
    const long double w = 3e6L;
    const cx z1 = j * w * 2e-6L, z2 = 1.0L / (j * w * 1e-9L), zb = j * w * 5e-6L;
    const cx zload(30, 20);
    complexl ratio;
    const cx want = zload + par(z1 + z2, zb);
    EXPECT_TRUE(rel_near(c.bridged_block_at(1, 2, w, to_cl(zload), &ratio), want, 64));
    EXPECT_TRUE(rel_near(ratio, zload / want, 64));
    EXPECT_TRUE(
        rel_near(c.bridged_block_at(1, 2, w, complexl(0, 0), &ratio), par(z1 + z2, zb), 64));
    EXPECT_TRUE(same(ratio, complexl(0, 0)));
}

// A zero-ohm bridge shorts its span: the block's output is its input. (Its conductance used
// to be the infinite value, which turned the nodal matrix into NaN.)
TEST(BridgedBlock, ZeroOhmBridgeShortsItsSpan)
{
    const ladder_spec s = bridged({{ind, series, 2e-6L}, {cap, shunt, 1e-9L}, {ind, series, 3e-6L}},
                                  {{1, 2, res, 0}});
    const circuit c = build(s);
    const long double w = 1e6L;
    const cx zload(50, 10);
    const cx inner = par(j * w * 2e-6L, j * w * 3e-6L) + 1.0L / (j * w * 1e-9L);
    complexl ratio;
    analysis_status status;
    const complexl z = ladder::bridged_block(c, 1, 3, w, to_cl(zload), &ratio, &status);
    EXPECT_TRUE(status.ok());
    EXPECT_TRUE(rel_near(z, par(zload, inner), 64));
    EXPECT_TRUE(rel_near(ratio, cx(1), 64));
    // The walk sees the same.
    EXPECT_TRUE(rel_near(build(s).input_impedance_at(w), par(cx(50), inner), 64));
}

// A block whose equations have no solution is reported, not passed off as a result.
TEST(BridgedBlock, SingularSystemIsReported)
{
    ladder_spec s = bridged({{ind, series, 1e-6L}, {ind, series, 1e-6L}}, {{1, 1, cap, 1e-9L}});
    circuit c = build(s);
    c.typ[1] = c.typ[2] = 5;  // resonators have no admittance in a block: nothing conducts
    c.xpastyp[1] = circuit::unset;
    analysis_status status;
    complexl ratio;
    const complexl z = ladder::bridged_block(c, 1, 2, 1e6L, complexl(50, 0), &ratio, &status);
    EXPECT_EQ(status.singular_systems, 1);
    EXPECT_FALSE(status.ok());
    EXPECT_TRUE(same(z, complexl(ten_100, 0)));
    EXPECT_TRUE(same(ratio, complexl(0, 0)));
    analysis_status walk;
    c.transfer_at(1e6L, &walk);
    EXPECT_FALSE(walk.ok());
}

// ---------------------------------------------------------------------------------------
// The circuit is only read

TEST(LadderAnalysis, LeavesTheCircuitUntouched)
{
    ladder_spec s = bridged(
        {{cap, shunt, 1e-9L}, {ind, series, 2e-6L}, {ind, series, 3e-6L}, {cap, shunt, 1e-9L}},
        {{2, 1, cap, 4e-10L}});
    circuit c = build(s);
    // Whatever lies beyond the load end must not be read as an element, nor be changed.
    c.ori[5] = 1;
    c.typ[5] = 56;
    c.ires[5] = -1;
    c.lpas[5] = 1;
    c.ipas[5] = 2;
    const circuit before = c;
    c.input_impedance_at(1e6L);
    c.transfer_at(1e6L);
    c.output_impedance_at(1e6L);
    EXPECT_TRUE(c == before);
    ladder_spec clean = s;
    EXPECT_TRUE(rel_near(c.transfer_at(2e6L), solve_ladder(clean, 2e6L).h, 4096));
}

// A cross-coupled section whose length was read from an unrelated record could walk for ever;
// its positions are walked like any others.
TEST(LadderAnalysis, CrossCoupledPositionsAreOrdinaryPositions)
{
    const ladder_spec s = butterworth3_shunt_first();
    const circuit plain = build(s);
    circuit crossed = plain;
    crossed.lcross = 1;
    crossed.ifirstcross = 1;
    crossed.ilastcross = 3;
    for (long double w : sweep(1, 11)) {
        EXPECT_TRUE(same(crossed.input_impedance_at(w), plain.input_impedance_at(w)));
        EXPECT_TRUE(same(crossed.transfer_at(w), plain.transfer_at(w)));
    }
}

// Two shunt resonators linked to each other: each takes the other's own branch once.
TEST(LadderAnalysis, MutuallyLinkedResonatorsEndTheWalk)
{
    circuit c = build(butterworth3_series_first());
    c.typ[2] = 5;
    c.tl[2] = 0.5L;
    c.tc[2] = 2;
    c.ires[2] = 1;
    c.ires[3] = -1;
    c.typ[3] = 5;
    c.ori[3] = 0;
    c.tl[3] = 1;
    c.tc[3] = 1;
    const complexl h = c.transfer_at(0.7L);
    EXPECT_TRUE(std::isfinite(h.re) && std::isfinite(h.im));
}

// ---------------------------------------------------------------------------------------
// Load-end equalisers

TEST(LoadEqualiser, SeriesEqualiserIsASeriesArmBeforeTheLoad)
{
    const ladder_spec s = butterworth3_shunt_first();
    circuit c = build(s);
    c.lres = 1;
    c.ampcomp.lacomps = 1;
    c.ampcomp.serieseq[26] = 0.3L;  // no tanks: the arm is its resistance
    ladder_spec longer = s;
    longer.elements.push_back({res, series, 0.3L});
    for (long double w : sweep(1, 11)) {
        const port_values want = solve_ladder(longer, w);
        EXPECT_TRUE(rel_near(c.input_impedance_at(w), want.zin, 256)) << w;
        EXPECT_TRUE(rel_near(c.transfer_at(w), want.h, 256)) << w;
    }
}

TEST(LoadEqualiser, ShuntEqualiserIsAShuntArmAcrossTheLoad)
{
    const ladder_spec s = butterworth3_series_first();
    circuit c = build(s);
    c.lres = 1;
    c.ampcomp.lacomp = 1;
    c.ampcomp.shunteq[24] = 1;
    c.ampcomp.shunteq[26] = 2;
    ladder_spec longer = s;
    longer.elements.push_back({res, shunt, 2});
    // Tank B without a capacitor is open (1e100 ohm) in parallel with nothing.
    for (long double w : sweep(1, 11)) {
        const port_values want = solve_ladder(longer, w);
        EXPECT_TRUE(rel_near(c.input_impedance_at(w), want.zin, 256)) << w;
        EXPECT_TRUE(rel_near(c.transfer_at(w), want.h, 256)) << w;
    }
}

TEST(LoadEqualiser, ConstantResistanceEqualiserMultipliesItsRatio)
{
    const long double R = 1;
    const ladder_spec s = butterworth3_shunt_first();
    circuit c = build(s);
    c.lres = 1;
    ampcomp& a = c.ampcomp;
    a.lacomp = a.lacomps = 1;
    for (long double& r : a.creqseries) r = R;
    a.creqbridge[26] = 4;  // Z4 = 4 || (L + 1/(Cs)), Z3 = R^2 / Z4
    a.creqbridge[0] = 0.5L;
    a.creqbridge[2] = 2;
    a.creqshunt[26] = R * R / 4;
    a.creqshunt[0] = 2 * R * R;
    a.creqshunt[2] = 0.5L / (R * R);
    const circuit plain = build(s);
    for (long double w : sweep(1.1L, 11)) {  // beside the tanks' resonance at 1 rad/s
        const cx z4 = par(cx(4), j * w * 0.5L + 1.0L / (j * w * 2.0L));
        EXPECT_TRUE(rel_near(c.input_impedance_at(w), to_cx(plain.input_impedance_at(w)), 256));
        EXPECT_TRUE(rel_near(c.transfer_at(w), to_cx(plain.transfer_at(w)) * (R / (R + z4)), 256))
            << w;
    }
}

// ---------------------------------------------------------------------------------------
// Partner channels and the common port

TEST(CommonPort, PartnerLoadsTheCommonPort)
{
    const ladder_spec s = butterworth3_series_first();
    circuit channel = build(s);
    channel.param.diplex = 1;
    // A partner without elements shows its load resistance at the common port.
    circuit partner;
    partner.nele = 0;
    partner.rl = 3;
    partner.rg = 1;
    ladder_spec loaded = s;
    loaded.elements.insert(loaded.elements.begin(), {res, shunt, 3});
    for (long double w : sweep(1, 11)) {
        const port_values want = solve_ladder(loaded, w);
        EXPECT_TRUE(rel_near(channel.transfer_with_partners_at(&partner, nullptr, w), want.h, 256))
            << w;
        EXPECT_TRUE(
            rel_near(channel.input_impedance_with_partners_at(&partner, nullptr, w, true, false),
                     want.zin, 256));
    }
    // Without attaching partners the input impedance walk ignores them.
    EXPECT_TRUE(same(channel.input_impedance_at(0.5L), build(s).input_impedance_at(0.5L)));
}

TEST(CommonPort, TransferAtMakesTheChannelItsOwnPartner)
{
    circuit channel = build(butterworth3_shunt_first());
    channel.param.diplex = 1;
    const long double w = 0.8L;
    EXPECT_TRUE(
        same(channel.transfer_at(w), channel.transfer_with_partners_at(&channel, &channel, w)));
}

TEST(CommonPort, CompensationResonatorJoinsTheCommonPort)
{
    const ladder_spec s = butterworth3_shunt_first();
    circuit channel = build(s);
    channel.param.diplex = 1;
    channel.compensate = 1;
    channel.Wo = 1;
    channel.Lo = 2;
    channel.Co = 0.5L;  // a series resonator at 1 rad/s: only its resistance remains
    channel.Ro = 5;
    channel.nores = 0;
    circuit partner;
    partner.nele = 0;
    partner.rl = 1e30L;  // an open partner
    ladder_spec loaded = s;
    loaded.elements.insert(loaded.elements.begin(), {res, shunt, 5});
    const long double w = 1;
    EXPECT_TRUE(rel_near(channel.transfer_with_partners_at(&partner, nullptr, w),
                         solve_ladder(loaded, w).h, 256));
}

TEST(CommonPort, DuplicatedEndElementIsLeftOutOfTheChannel)
{
    const ladder_spec s = butterworth3_shunt_first();
    circuit c = build(s);
    c.ldupcomp = 1;
    ladder_spec shorter = s;
    shorter.elements.erase(shorter.elements.begin());
    const long double w = 1.3L;
    EXPECT_TRUE(rel_near(c.input_impedance_at(w), solve_ladder(shorter, w).zin, 64));
    EXPECT_TRUE(rel_near(c.transfer_at(w), solve_ladder(shorter, w).h, 64));
    c.compensate = 1;  // with compensation the transfer walks it
    EXPECT_TRUE(rel_near(c.transfer_at(w), solve_ladder(s, w).h, 64));
}

// ---------------------------------------------------------------------------------------
// Impedance seen from the load end

TEST(OutputImpedance, IsTheInputImpedanceOfTheReversedLadder)
{
    ladder_spec s = lossless(
        50, 75,
        {{ind, series, 3e-6L}, {cap, shunt, 2e-9L}, {ind, series, 5e-6L}, {cap, shunt, 1e-9L}});
    const circuit c = build(s);
    ladder_spec r = s;
    std::reverse(r.elements.begin(), r.elements.end());
    std::swap(r.rg, r.rl);
    const circuit before = c;
    for (long double w : sweep(1e7L, 11)) {
        EXPECT_TRUE(rel_near(c.output_impedance_at(w), solve_ladder(r, w).zin, 256)) << w;
    }
    EXPECT_TRUE(c == before);
}

TEST(InputImpedance, AtIndexUsesTheCommonFrequencyList)
{
    circuit c = build(butterworth3_shunt_first());
    c.zomega[4] = 0.75L;
    EXPECT_TRUE(same(c.input_impedance_at_index(4), c.input_impedance_at(0.75L)));
    analysis_status status;
    c.input_impedance_at_index(circuit::table_size, &status);
    EXPECT_EQ(status.refused_circuits, 1);
}

}  // namespace
