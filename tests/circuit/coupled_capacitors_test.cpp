// Coupled capacitor pairs in the ladder analysis. Two series capacitors marked as a coupled pair
// (`icoup`) are coupled through their elastances, the image of a coupled inductor pair under
// the high-pass transformation s -> 1/s: the impedance matrix s [L1 M; M L2] becomes
// (1/s) [S1 Sm; Sm S2] with Sm = k sqrt(S1 S2). The outside truths: the high-pass image of a
// low-pass network with coupled inductors answers at w what the low-pass network answers at
// 1/w (complex conjugate); a pair without coupling is two plain capacitors; a lossless network
// keeps |S11|^2 + |S21|^2 = 1; the first-order all-pass section gives (s - x)/(s + x).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "complex_check.h"
#include "ladder_fixture.h"
#include "numeric/poly2.h"

namespace {

using namespace circuit_test;
using analysis_test::cx;
using analysis_test::rel_near;
using analysis_test::to_cx;
constexpr long double eps = std::numeric_limits<long double>::epsilon();

void couple(circuit& c, int first, int second, double k)
{
    c.icoup[first] = second;
    c.icoup[second] = -first;
    c.indk[first] = c.indk[second] = k;
}

// The high-pass image (s -> 1/s at 1 rad/s) of a normalised ladder: inductors become
// capacitors of the inverse value and capacitors inductors, a tank keeps its form with its
// inductance and capacitance inverted and exchanged, and a bridging element changes kind the
// same way. Couplings stay as they are.
circuit high_pass_image(const circuit& lp)
{
    circuit hp = lp;
    const auto invert = [](std::uint8_t& kind, long double& v) {
        if (kind == circuit::inductor)
            kind = circuit::capacitor;
        else if (kind == circuit::capacitor)
            kind = circuit::inductor;
        if (kind == circuit::capacitor || kind == circuit::inductor) v = 1.0L / v;
    };
    for (int i = 1; i <= lp.nele; ++i) {
        if (lp.typ[i] == circuit::compound) {
            hp.tl[i] = 1.0L / lp.tc[i];
            hp.tc[i] = 1.0L / lp.tl[i];
        } else {
            invert(hp.typ[i], hp.siz[i]);
            if (lp.lbal[i] != 0) hp.bsiz[i] = 1.0L / lp.bsiz[i];
        }
        if (lp.lpas[i] != 0) {
            invert(hp.pastyp[i], hp.passiz[i]);
            if (lp.lbal[i] != 0) hp.bpassiz[i] = 1.0L / lp.bpassiz[i];
        }
    }
    return hp;
}

struct image_case {
    std::string name;
    circuit lp;
};

// Coupled inductor networks walked by the plain ladder walk, the bridged-T section (a
// bridging element across the pair) and the balanced bridged T (the twin line coupled too).
std::vector<image_case> image_cases()
{
    std::vector<image_case> cases;
    {
        // Shunt C, coupled pair 0.7 / 1.9 (k = 1) around a shunt tank, shunt C.
        circuit c = normalised({{C, P, 0.8L}, {L, S, 0.7L}, {T, P, 0.45L, 1.3L}, {L, S, 1.9L}, {C, P, 1.1L}});
        couple(c, 2, 4, 1.0);
        cases.push_back({"tank_between_k1", c});
    }
    {
        // Coupled pair (k = 0.6) around a shunt capacitor, then a series inductor.
        circuit c = normalised({{L, S, 0.9L}, {C, P, 1.7L}, {L, S, 0.4L}, {L, S, 0.6L}, {C, P, 0.9L}});
        couple(c, 1, 3, 0.6);
        cases.push_back({"capacitor_between_k06", c});
    }
    {
        // The first-order all-pass section of the zero 0.8 behind a Butterworth 3 ladder.
        circuit c = normalised({{C, P, 1.0L}, {L, S, 2.0L}, {C, P, 1.0L}, {L, S, 0.625L}, {C, P, 2.5L}, {L, S, 0.625L}});
        couple(c, 4, 6, 1.0);
        cases.push_back({"first_order_section", c});
    }
    {
        // A coupled pair with a bridging capacitor across it (a bridged T of its own).
        circuit c = normalised({{C, P, 0.5L}, {L, S, 0.5L}, {T, P, 0.25L, 2.0L}, {L, S, 0.5L}, {C, P, 0.5L}});
        couple(c, 2, 4, 1.0);
        c.lpas[2] = 1;
        c.pastyp[2] = circuit::capacitor;
        c.passiz[2] = 0.25L;
        cases.push_back({"bridged_pair", c});
    }
    {
        // Balanced: both lines carry the pair, each coupled (k = 0.8), with a bridging
        // capacitor.
        circuit c = normalised({{L, S, 0.6L}, {C, P, 1.2L}, {L, S, 0.9L}});
        couple(c, 1, 3, 0.8);
        c.bindk[1] = c.bindk[3] = 0.8;
        c.lbal[1] = c.lbal[3] = 1;
        c.lbal2[1] = c.lbal2[3] = 1;
        c.bsiz[1] = 0.3L;
        c.bsiz[3] = 0.5L;
        c.lpas[1] = 1;
        c.pastyp[1] = circuit::capacitor;
        c.passiz[1] = 0.2L;
        c.bpassiz[1] = 0.35L;
        cases.push_back({"balanced_bridged_pair", c});
    }
    return cases;
}

void PrintTo(const image_case& c, std::ostream* os)
{
    *os << c.name;
}

class CoupledCapacitorImage : public ::testing::TestWithParam<image_case> {};

// H_hp(jw) = H_lp(1/(jw)) = conj(H_lp(j/w)), for the transfer and the input impedance.
TEST_P(CoupledCapacitorImage, AnswersAtWWhatTheLowPassAnswersAtOneOverW)
{
    const circuit& lp = GetParam().lp;
    const circuit hp = high_pass_image(lp);
    // The walks combine a few dozen operations per position.
    const long double k = std::ldexp(1.0L, 3 * lp.nele + 12);
    for (long double w : {0.05L, 0.3L, 0.8L, 1.0L, 1.25L, 2.0L, 7.0L, 40.0L}) {
        SCOPED_TRACE(static_cast<double>(w));
        EXPECT_TRUE(rel_near(hp.transfer_at(w), std::conj(to_cx(lp.transfer_at(1.0L / w))), k));
        EXPECT_TRUE(rel_near(hp.input_impedance_at(w), std::conj(to_cx(lp.input_impedance_at(1.0L / w))), k));
        EXPECT_TRUE(rel_near(hp.output_impedance_at(w), std::conj(to_cx(lp.output_impedance_at(1.0L / w))), k));
    }
}

// A lossless network between equal terminations passes or reflects all power:
// S21 = 2 V_L / V_s, S11 = (Zin - R) / (Zin + R).
TEST_P(CoupledCapacitorImage, LosslessNetworkKeepsThePower)
{
    const circuit hp = high_pass_image(GetParam().lp);
    const long double k = std::ldexp(1.0L, 3 * hp.nele + 12);
    for (long double w : {0.05L, 0.3L, 0.8L, 1.0L, 1.25L, 2.0L, 7.0L, 40.0L}) {
        const cx s21 = 2.0L * to_cx(hp.transfer_at(w));
        const cx z = to_cx(hp.input_impedance_at(w));
        const cx s11 = (z - 1.0L) / (z + 1.0L);
        EXPECT_NEAR(std::norm(s11) + std::norm(s21), 1.0L, k * eps) << static_cast<double>(w);
    }
}

// The symbolic transfer function treats the pair as the numeric walk does: same values on the
// axis within the accuracy of its common-root cancellation. The pair is taken as a three-position
// section; with a pair link (`ires`) on its first position, which the walk does not read on a
// series element without attached element, it is taken position by position instead.
TEST_P(CoupledCapacitorImage, SymbolicTransferAgreesWithTheWalk)
{
    const circuit hp = high_pass_image(GetParam().lp);
    // The symbolic section takes the two lines of a balanced pair as one branch, with one
    // mutual term (for coupled inductors as well): it is not the walk's balanced bridged T.
    if (hp.lbal[1] != 0) GTEST_SKIP() << "balanced pair: the symbolic section has one line";
    int first = 1;
    while (hp.icoup[first] <= 0) ++first;
    for (const bool by_position : {false, true}) {
        if (by_position && hp.lpas[first] != 0) continue;
        SCOPED_TRACE(by_position ? "position by position" : "as a section");
        circuit c = hp;
        if (by_position) c.ires[first] = 1;
        auto work = std::make_unique<circuit>(c);
        const poly2l H = work->transfer_function();
        ASSERT_EQ(H.val, 1);
        for (long double w : {0.05L, 0.3L, 0.8L, 1.0L, 1.25L, 2.0L, 7.0L}) {
            const cx want = to_cx(c.transfer_at(w));
            EXPECT_TRUE(rel_near(hp.transfer_at(w), want, 0));
            const cx got = to_cx(H.evaluate(complexl(0, w)));
            EXPECT_LE(std::abs(got - want), 1e-7L * std::abs(want)) << static_cast<double>(w);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Networks, CoupledCapacitorImage, ::testing::ValuesIn(image_cases()),
                         [](const auto& info) { return info.param.name; });

// Without coupling (k = 0) the pair is two plain capacitors, bit for bit.
TEST(CoupledCapacitors, ZeroCouplingIsTwoPlainCapacitors)
{
    circuit plain = normalised({{C, S, 1.4L}, {L, P, 0.3L}, {C, S, 2.2L}, {L, P, 0.9L}});
    circuit coupled = plain;
    couple(coupled, 1, 3, 0.0);
    for (long double w : {0.1L, 1.0L, 3.0L}) {
        for (int i = 1; i <= plain.nele; ++i)
            EXPECT_TRUE(analysis_test::same(coupled.position_impedance_at(i, w), plain.position_impedance_at(i, w)));
        EXPECT_TRUE(analysis_test::same(coupled.transfer_at(w), plain.transfer_at(w)));
        EXPECT_TRUE(analysis_test::same(coupled.input_impedance_at(w), plain.input_impedance_at(w)));
    }
}

// The T equivalent position by position: each arm 1/(jw C) plus the mutual elastance
// k / (jw sqrt(C1 C2)), the shunt arm between them lowered by it.
TEST(CoupledCapacitors, PositionsAreTheTEquivalent)
{
    circuit c = normalised({{C, S, 1e-6L}, {L, P, 1e-3L}, {C, S, 4e-6L}});
    couple(c, 1, 3, 0.5);
    const long double w = 1e3L;
    const cx s(0, w);
    const cx sm = 0.5L / std::sqrt(4e-12L);  // mutual elastance, 2.5e5 1/F
    EXPECT_TRUE(rel_near(c.position_impedance_at(1, w), (1.0L / 1e-6L + sm) / s, 16));
    EXPECT_TRUE(rel_near(c.position_impedance_at(3, w), (1.0L / 4e-6L + sm) / s, 16));
    EXPECT_TRUE(rel_near(c.position_impedance_at(2, w), s * 1e-3L - sm / s, 16));
}

// The first-order all-pass section of the zero x in its high-pass form (capacitors 2/x coupled
// with k = 1 around a shunt inductor 1/(2x)) between 1 ohm terminations: S21 = (s - x)/(s + x).
TEST(CoupledCapacitors, FirstOrderSectionIsTheAllPassFactor)
{
    for (long double x : {0.3L, 1.0L, 2.5L}) {
        circuit c = normalised({{C, S, 2.0L / x}, {L, P, 1.0L / (2.0L * x)}, {C, S, 2.0L / x}});
        couple(c, 1, 3, 1.0);
        for (long double w : {0.01L, 0.2L, 1.0L, 3.0L, 50.0L}) {
            const cx s(0, w);
            EXPECT_TRUE(rel_near(c.transfer_at(w), (s - x) / (2.0L * (s + x)), 4096))
                << static_cast<double>(x) << " " << static_cast<double>(w);
            EXPECT_TRUE(rel_near(c.input_impedance_at(w), cx(1.0L), 4096));
        }
    }
}

// The stage pole of a coupled capacitor tee: the mutual elastance leaves the tank capacitor.
// Coupled 1 uF capacitors (1e6 1/F each), tank 1 uH with 0.5 uF (2e6 1/F): 1 uF remains, the
// stage resonates at 1e6 rad/s.
TEST(CoupledCapacitors, StagePoleMovesTheMutualElastance)
{
    circuit c = ladder({{C, S, 1e-6L}, {T, P, 1e-6L, 0.5e-6L}, {C, S, 1e-6L}});
    couple(c, 1, 3, 1.0);
    const complexl r = c.stage_pole(1);
    EXPECT_NEAR(std::fabs(r.im), 1e6L, 64 * eps * 1e6L);
    c.icoup[1] = c.icoup[3] = 0;
    EXPECT_NEAR(std::fabs(c.stage_pole(1).im), 1.0L / std::sqrt(0.5e-12L), 64 * eps * 2e6L);
}

}  // namespace
