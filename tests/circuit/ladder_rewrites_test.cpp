// Coupled-inductor merges, end-section conversion, the bridged-T transformation and the
// coupled-pair rewrites: the documented cases and, where a rewrite is an equivalence, the
// network before and after.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "circuit/circuit.h"
#include "ladder_fixture.h"

namespace {

using namespace circuit_test;

// Rounding unit for all tolerances below; they are written as multiples of it, so they scale with
// the platform's long double.
constexpr long double eps = std::numeric_limits<long double>::epsilon();
constexpr std::uint8_t M = circuit::merged;

::testing::AssertionResult close(long double got, long double want, long double k = 8)
{
    // The error is relative to `want`: a wanted 0 accepts only an exact 0, and a NaN in `got`
    // fails because the comparison is false.
    if (std::fabs(got - want) <= k * eps * std::fabs(want))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " is not " << want;
}

// ---- Coupled-inductor merges ---------------------------------------------------------------

struct merge_case {
    const char* name;
    // An initializer_list only refers to its elements. They live as long as the case here because
    // each case is brace-initialised in place; a case filled by assignment from a temporary list
    // would be left dangling.
    std::initializer_list<part> parts;
    // Position handed to the merge: the middle element for T and Pi, the first element for the
    // shunt-first L, the second for the series-first L.
    int pos;
    // Selects the call: true uses merge_element_at for a pi, false uses merge_element_sequence for
    // a T or an L.
    bool pi;
    int want_pos;
    // Sizes expected at positions 1 to 3: self-inductance, mutual inductance, self-inductance.
    long double want[3];
};

TEST(MergeElements, DocumentedSections)
{
    // A T of 1, 2, 3 uH has the mutual 2 and the selves 1 + 2 = 3 and 2 + 3 = 5. An L is a T with
    // one arm missing, so the self on that side equals the mutual. The pi of three 3 uH coils
    // first becomes a T: each arm is 3 * 3 / 9 = 1, which gives the mutual 1 and the selves 1 + 1
    // = 2.
    const merge_case cases[] = {
        {"T", {{L, S, 1e-6L}, {L, P, 2e-6L}, {L, S, 3e-6L}}, 2, false, 2, {3e-6L, 2e-6L, 5e-6L}},
        {"ShuntFirstL", {{L, P, 2e-6L}, {L, S, 3e-6L}}, 1, false, 2, {2e-6L, 2e-6L, 5e-6L}},
        {"SeriesFirstL", {{L, S, 3e-6L}, {L, P, 2e-6L}}, 2, false, 2, {5e-6L, 2e-6L, 2e-6L}},
        {"Pi", {{L, P, 3e-6L}, {L, S, 3e-6L}, {L, P, 3e-6L}}, 2, true, 2, {2e-6L, 1e-6L, 2e-6L}},
    };
    for (const merge_case& k : cases) {
        SCOPED_TRACE(k.name);
        circuit c = ladder(k.parts);
        int p = k.pos;
        ASSERT_TRUE(k.pi ? c.merge_element_at(p) : c.merge_element_sequence(p));
        // merge_element_sequence writes its argument back. The shunt-first L starts at 1 and has
        // to end at 2, the place of the mutual element, because two elements have become three.
        EXPECT_EQ(p, k.want_pos);
        ASSERT_EQ(c.nele, 3);
        EXPECT_EQ(c.typ[2], M);
        EXPECT_EQ(c.ori[1], P);
        EXPECT_EQ(c.ori[3], P);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(close(c.siz[i + 1], k.want[i])) << i;
    }
}

TEST(MergeElements, KeepTheNetwork)
{
    struct { const char* name; circuit c; int pos; bool pi; } cases[] = {
        {"T", ladder({{C, P, 2e-9L}, {L, S, 1e-4L}, {L, P, 2e-4L}, {L, S, 3e-4L}, {C, P, 1e-9L}}),
         3, false},
        {"Pi", ladder({{C, S, 2e-9L}, {L, P, 3e-4L}, {L, S, 1e-4L}, {L, P, 2e-4L}, {C, S, 1e-9L}}),
         3, true},
        {"ShuntFirstL", ladder({{C, S, 2e-9L}, {L, P, 2e-4L}, {L, S, 3e-4L}, {C, P, 1e-9L}}), 2,
         false},
        {"SeriesFirstL", ladder({{C, P, 2e-9L}, {L, S, 3e-4L}, {L, P, 2e-4L}, {C, S, 1e-9L}}), 3,
         false},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Set before the copy is taken, so that both ladders are evaluated with the same switch.
        k.c.nores = 1;
        circuit c = k.c;
        int p = k.pos;
        ASSERT_TRUE(k.pi ? c.merge_element_at(p) : c.merge_element_sequence(p));
        for (long double w : {2e5L, 1e6L, 7e6L}) {
            // The circuit's own evaluation is used here, not the one in the fixture:
            // plain_impedance has no case for a merged element and would treat it as a resistor.
            const complexl z0 = k.c.input_impedance_at(w);
            const complexl z1 = c.input_impedance_at(w);
            // The bound is relative to the magnitude of z0, not to the single part, since the real
            // or imaginary part may be tiny beside the other and carry its rounding error.
            EXPECT_NEAR(z1.re, z0.re, 256 * eps * abs(z0)) << w;
            EXPECT_NEAR(z1.im, z0.im, 256 * eps * abs(z0)) << w;
        }
    }
}

TEST(MergeElements, RefusalsLeaveTheLadder)
{
    circuit c = ladder({{L, S, 1e-6L}, {C, P, 2e-9L}, {L, S, 3e-6L}});
    const circuit before = c;
    int p = 2;
    // The middle element is a capacitor, so there is no inductor section around position 2.
    EXPECT_FALSE(c.merge_element_sequence(p));
    EXPECT_TRUE(c == before);
    // Positions 1 and 3 are the ends of the ladder, where a pi centre would lack a neighbour on
    // one side.
    EXPECT_FALSE(c.merge_element_at(1));
    EXPECT_FALSE(c.merge_element_at(3));
    EXPECT_TRUE(c == before);
}

TEST(MergeElements, BalancedHalfJoinsTheSelfInductance)
{
    circuit c = ladder({{L, S, 1e-6L}, {L, P, 2e-6L}, {L, S, 3e-6L}});
    // With the balanced mark set, half of the arm's inductance sits in bsiz. The merge has to add
    // both halves to the shunt coil: 1 + 1 + 2 = 4 uH and 3 + 3 + 2 = 8 uH. The marks must then be
    // cleared, or the second half would still be announced.
    c.lbal[1] = c.lbal[3] = 1;
    c.bsiz[1] = 1e-6L;
    c.bsiz[3] = 3e-6L;
    int p = 2;
    ASSERT_TRUE(c.merge_element_sequence(p));
    EXPECT_TRUE(close(c.siz[1], 4e-6L));
    EXPECT_TRUE(close(c.siz[3], 8e-6L));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(c.lbal[i], 0);
}

TEST(MergeElements, FullLadderRefusesTheOpenedPosition)
{
    circuit c = ladder({{L, P, 2e-6L}, {L, S, 3e-6L}});
    // A shunt-first L grows from two elements to three, so at max_elements there is no room for
    // it. The rest is filled with alternating shunt and series capacitors to make every position a
    // real element.
    c.nele = circuit::max_elements;
    for (int i = 3; i <= c.nele; ++i) {
        c.typ[i] = C;
        c.ori[i] = i % 2 ? P : S;
        c.siz[i] = 1e-9L;
    }
    const circuit before = c;
    int p = 1;
    EXPECT_FALSE(c.merge_element_sequence(p));
    EXPECT_TRUE(c == before);
}

// ---- End sections --------------------------------------------------------------------------

TEST(ConvertEndSection, OneElementIsRefused)
{
    circuit c = ladder({{C, S, 1e-9L}});
    const circuit before = c;
    EXPECT_FALSE(c.convert_end_section(0, false, false));
    EXPECT_TRUE(c == before);
}

// The impedance seen from the node behind element f towards the source end, at w.
complexl source_side_impedance(const circuit& c, int f, long double w)
{
    // Mirror image of input_impedance: it starts from rg and walks up to and including element f,
    // so elements behind f have no influence.
    complexl z(c.rg, 0.0L);
    for (int i = 1; i <= f; ++i) {
        const complexl zi = part_impedance(c, i, w);
        z = c.ori[i] == circuit::series ? z + zi : z * zi / (z + zi);
    }
    return z;
}

// The two converted elements change their kind, so their impedance can match the old one at a
// single frequency only. That is why the comparison is made at cutfr and not over a sweep as in
// the merge tests.
TEST(ConvertEndSection, SourceSectionKeepsItsImpedanceAtTheCutoff)
{
    struct { const char* name; std::initializer_list<part> parts; } cases[] = {
        {"SeriesCapacitor", {{C, S, 4e-9L}, {L, P, 3e-5L}, {C, S, 1e-8L}}},
        {"SeriesInductor", {{L, S, 4e-5L}, {C, P, 2e-8L}, {L, S, 1e-5L}}},
        {"ShuntInductor", {{L, P, 4e-5L}, {C, S, 2e-8L}, {L, P, 1e-5L}}},
        {"ShuntCapacitor", {{C, P, 4e-9L}, {L, S, 3e-5L}, {C, P, 1e-8L}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        circuit c = ladder(k.parts);
        const circuit before = c;
        ASSERT_TRUE(c.convert_end_section(0, false, false));
        EXPECT_NE(c.typ[1], before.typ[1]);
        EXPECT_NE(c.typ[2], before.typ[2]);
        const long double w = c.param.cutfr;
        const complexl z0 = source_side_impedance(before, 2, w);
        const complexl z1 = source_side_impedance(c, 2, w);
        EXPECT_NEAR(z1.re, z0.re, 64 * eps * abs(z0));
        EXPECT_NEAR(z1.im, z0.im, 64 * eps * abs(z0));
    }
}

TEST(ConvertEndSection, SameOrientationStartsAtTheSecondPosition)
{
    // Positions 1 and 2 are both shunt and form no L-section. The section is therefore 2 and 3:
    // the first capacitor stays, and the shunt C, series L pair becomes L, C.
    circuit c = ladder({{C, P, 1e-9L}, {C, P, 4e-9L}, {L, S, 3e-5L}, {C, P, 1e-8L}});
    ASSERT_TRUE(c.convert_end_section(0, false, false));
    EXPECT_EQ(c.typ[1], C);
    EXPECT_EQ(c.typ[2], L);
    EXPECT_EQ(c.typ[3], C);
}

TEST(TransformEndSections, EqualSourceSkipsTheLevelSteps)
{
    circuit c = ladder({{C, S, 4e-9L}, {L, P, 3e-5L}, {C, S, 1e-8L}, {L, P, 3e-5L},
                        {C, S, 1e-8L}, {L, P, 3e-5L}, {C, S, 4e-9L}});
    // Equal to the rg of 50 ohm that the fixture sets, so there is no level difference to make up.
    c.param.prg = 50;
    c.regroup_elements();
    EXPECT_TRUE(c.apply_end_transforms());
    EXPECT_GT(c.nele, 0);
    circuit one = ladder({{C, S, 1e-9L}});
    EXPECT_FALSE(one.transform_end_sections(-1));
}

// ---- Bridged T ----------------------------------------------------------------------------

circuit bridged(long double a, long double b, long double p, long double x, long double y,
                std::uint8_t outer)
{
    circuit c = ladder({{L, P, 2e-4L}, {outer, S, a}, {T, P, x, y}, {outer, S, b},
                        {C, P, 3e-9L}});
    // The partner mark sits on the first series arm but spans positions 2 to 4. Its kind is the
    // opposite of the arms: an inductor over C arms, a capacitor over L arms.
    c.lpas[2] = 1;
    c.pastyp[2] = outer == C ? L : C;
    c.passiz[2] = p;
    return c;
}

TEST(TransformBridgedT, EquivalentModeKeepsTheNetwork)
{
    struct { const char* name; circuit c; } cases[] = {
        {"CCLGeneral", bridged(2e-9L, 3e-9L, 4e-5L, 2e-5L, 6e-9L, C)},
        {"CCLSymmetric", bridged(2e-9L, 2e-9L, 4e-5L, 2e-5L, 6e-9L, C)},
        {"LLCGeneral", bridged(2e-5L, 5e-5L, 3e-9L, 1e-5L, 8e-9L, L)},
        {"LLCSymmetric", bridged(3e-5L, 3e-5L, 3e-9L, 1e-5L, 8e-9L, L)},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        for (bool by_load : {false, true}) {
            circuit c = k.c;
            ASSERT_TRUE(c.transform_bridged_t(2, by_load, true, true));
            // The bridge must change kind, from inductor to capacitor or back. Without this check
            // a call that left the ladder alone would pass the network comparison.
            EXPECT_EQ(c.pastyp[2] == C, k.c.pastyp[2] == L);
            expect_same_network(k.c, c, 1 << 16);
        }
    }
}

// Short-circuit admittance matrix (y11, y12, y22) of the bridged section at pos..pos+2.
std::array<complexl, 3> section_admittances(const circuit& c, int pos, long double w)
{
    chain inner{complexl(1.0L), complexl(), complexl(), complexl(1.0L)};
    for (int j = pos; j <= pos + 2; ++j) {
        // The partner is left out of the arm's impedance, since it is added below as a bridge
        // across the whole section; taking it here too would count it twice.
        const complexl z = part_impedance(c, j, w, false);
        inner = inner * (c.ori[j] == circuit::series ? series_chain(z) : shunt_chain(z));
    }
    const complexl yb = 1.0L / plain_impedance(c.pastyp[pos], c.passiz[pos], w);
    return {inner.d / inner.b + yb, -1.0L / inner.b - yb, inner.a / inner.b + yb};
}

TEST(TransformBridgedT, DualModeGivesTheDualTwoPort)
{
    struct { const char* name; circuit c; } cases[] = {
        {"CCLGeneral", bridged(2e-9L, 3e-9L, 4e-5L, 2e-5L, 6e-9L, C)},
        {"CCLSymmetric", bridged(2e-9L, 2e-9L, 4e-5L, 2e-5L, 6e-9L, C)},
        {"LLCGeneral", bridged(2e-5L, 5e-5L, 3e-9L, 1e-5L, 8e-9L, L)},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        circuit c = k.c;
        // The last argument is false here and true in the tests that expect an equivalent network.
        ASSERT_TRUE(c.transform_bridged_t(2, true, false, false));
        const long double R = c.rl;
        for (long double w : {3e5L, 1.7e6L}) {
            const auto y0 = section_admittances(k.c, 2, w);
            // Inverse of the symmetric admittance matrix: the diagonal entries change places and
            // y12 changes sign. Dividing by the load resistance makes the result dimensionless.
            const complexl det = y0[0] * y0[2] - y0[1] * y0[1];
            // Z of the section before, normalised; Y of the section after, normalised.
            const complexl z11 = y0[2] / det / R, z12 = -y0[1] / det / R, z22 = y0[0] / det / R;
            const auto y1 = section_admittances(c, 2, w);
            // Duality swaps voltage and current, which reverses the sense of one port; hence the
            // minus sign on the transfer term.
            const complexl want[3] = {z11, -z12, z22};
            for (int i = 0; i < 3; ++i) {
                const complexl got = y1[i] * R;
                EXPECT_NEAR(got.re, want[i].re, 1e4L * eps * abs(want[i])) << i << " " << w;
                EXPECT_NEAR(got.im, want[i].im, 1e4L * eps * abs(want[i])) << i << " " << w;
            }
        }
    }
}

TEST(TransformBridgedT, SymmetricCaseFromClosedForm)
{
    // C-C-L with a = b = 1, bridge 2, shunt compound x = 0.5, y = 1, unnormalised.
    circuit c = ladder({{C, S, 1}, {T, P, 0.5L, 1}, {C, S, 1}});
    // Checked by halves. With both ports driven alike the bridge carries no current, and a port
    // sees 1/s + 2 (0.5 s + 1/s) = s + 3/s: an arm inductor of 1 and a middle capacitor of 2/3.
    // With opposite drive the middle drops out and the admittance is s + 1/s: an arm inductor of 1
    // and, as s = 2 * 0.5 s, a bridge capacitor of 0.5.
    c.lpas[1] = 1;
    c.pastyp[1] = L;
    c.passiz[1] = 2;
    c.rl = 1;
    c.param.cutfr = 1;
    ASSERT_TRUE(c.transform_bridged_t(1, false, false, true));
    EXPECT_EQ(c.typ[1], L);
    EXPECT_EQ(c.typ[3], L);
    EXPECT_EQ(c.siz[1], 1.0L);
    EXPECT_EQ(c.siz[3], 1.0L);
    EXPECT_EQ(c.pastyp[1], C);
    EXPECT_EQ(c.passiz[1], 0.5L);
    EXPECT_EQ(c.typ[2], C);  // tl = 0: the middle is the plain capacitor
    EXPECT_TRUE(close(c.siz[2], 2.0L / 3));
}

TEST(TransformBridgedT, NoBridgeIsRefused)
{
    circuit c = bridged(2e-9L, 3e-9L, 4e-5L, 2e-5L, 6e-9L, C);
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have different types and could not share one braced list.
    for (auto change : {+[](circuit& d) { d.lpas[2] = 0; }, +[](circuit& d) { d.passiz[2] = 0; },
                        +[](circuit& d) { d.pastyp[2] = R; }}) {
        circuit d = c;
        change(d);
        // Taken after the change, so the comparison shows that the refused call itself altered
        // nothing.
        const circuit before = d;
        EXPECT_FALSE(d.transform_bridged_t(2, true, false, true));
        EXPECT_TRUE(d == before);
    }
}

// ---- Coupled pairs and middle splits ------------------------------------------------------

TEST(ConvertToCoupledPairs, ShuntTankWithNegativeInductor)
{
    // The negative shunt coil of -0.2 is realised by a fully coupled pair, 0.2 and 0.2 with mutual
    // 0.2. Such a pair acts as two arms of 0.2 + 0.2 = 0.4 around a shunt of -0.2, so 1.0 - 0.4 =
    // 0.6 and 1.5 - 0.4 = 1.1 remain as separate series coils. They take two more positions, hence
    // 7 elements.
    circuit c = ladder({{C, P, 1e-9L}, {L, S, 1.0L}, {T, P, -0.2L, 3e-9L}, {L, S, 1.5L},
                        {C, P, 1e-9L}});
    c.convert_to_coupled_pairs();
    ASSERT_EQ(c.nele, 7);
    EXPECT_TRUE(close(c.siz[2], 0.6L));
    EXPECT_TRUE(close(c.siz[3], 0.2L));
    // In this form each coil of the pair names the position of the other, with a minus sign at the
    // second one.
    EXPECT_EQ(c.icoup[3], 5);
    EXPECT_EQ(c.typ[4], C);
    EXPECT_EQ(c.ori[4], P);
    EXPECT_EQ(c.siz[4], 3e-9L);
    EXPECT_TRUE(close(c.siz[5], 0.2L));
    EXPECT_EQ(c.icoup[5], -3);
    EXPECT_TRUE(close(c.siz[6], 1.1L));
    EXPECT_EQ(c.lquadpas[3], 1);
}

TEST(ConvertToCoupledPairs, NotWhenTheTankInductorIsTooLarge)
{
    // A pair for -1.0 would need 2.0 from each arm, but the arms have only 1.0 and 1.5, so the
    // remaining coils would be negative.
    circuit c = ladder({{C, P, 1e-9L}, {L, S, 1.0L}, {T, P, -1.0L, 3e-9L}, {L, S, 1.5L},
                        {C, P, 1e-9L}});
    const circuit before = c;
    c.convert_to_coupled_pairs();
    EXPECT_EQ(c.nele, before.nele);
}

TEST(ConvertToCoupledPairs, BridgedInductorT)
{
    // With k = ab / (a + b), each arm gives up k and the tank inductor gains k. For a = 1, b = 2,
    // k is 2/3 and the arms become 1/3 and 4/3. Their full coupling is sqrt(1/3 * 4/3) = 2/3,
    // again k, so the pair's shunt part of -k cancels the growth of the tank and the T is
    // unchanged.
    for (auto [a, b, outer1, outer2, growth] :
         {std::tuple{1.0L, 2.0L, 1.0L / 3, 4.0L / 3, 2.0L / 3},
          std::tuple{1.0L, 1.0L, 0.5L, 0.5L, 0.5L}}) {
        circuit c = ladder({{C, P, 1e-9L}, {L, S, a}, {T, P, -3.0L, 1e-9L}, {L, S, b},
                            {C, P, 1e-9L}});
        c.lpas[2] = 1;
        c.pastyp[2] = C;
        c.passiz[2] = 1e-9L;
        c.convert_to_coupled_pairs();
        EXPECT_TRUE(close(c.siz[2], outer1, 1e6)) << a << " " << b;
        EXPECT_TRUE(close(c.siz[4], outer2, 1e6));
        EXPECT_TRUE(close(c.tl[3], -3.0L + growth, 1e6));
        EXPECT_EQ(c.icoup[2], 1);
        EXPECT_EQ(c.icoup[4], -1);
    }
}

TEST(ConvertToCoupledPairs, NegativeTankPartsKeepTheNetwork)
{
    struct { const char* name; circuit c; } cases[] = {
        {"ShuntTankNegativeInductor",
         ladder({{C, P, 1e-9L}, {L, S, 1e-4L}, {T, P, -2e-5L, 3e-9L}, {L, S, 1.5e-4L},
                 {C, P, 1e-9L}})},
        {"SeriesTankNegativeCapacitor",
         ladder({{L, S, 1e-4L}, {C, P, 5e-9L}, {T, S, 2e-5L, -1e-9L}, {C, P, 4e-9L},
                 {L, S, 1e-4L}})},
        {"ShuntTankNegativeCapacitor",
         ladder({{L, P, 1e-4L}, {C, S, 5e-9L}, {T, P, 2e-5L, -1e-9L}, {C, S, 4e-9L},
                 {L, P, 1e-4L}})},
        {"SeriesTankNegativeInductor",
         ladder({{C, S, 1e-9L}, {L, P, 5e-5L}, {T, S, -2e-5L, 1e-9L}, {L, P, 4e-5L},
                 {C, S, 1e-9L}})},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        circuit c = k.c;
        c.nores = 1;
        circuit before = c;
        c.convert_to_coupled_pairs();
        EXPECT_EQ(c.nele, before.nele + 2);
        for (long double w : {2e5L, 7e5L, 3e6L}) {
            // Both sides use the circuit's own evaluation, because the fixture's functions do not
            // read the coupling marks.
            const complexl z0 = before.input_impedance_at(w);
            const complexl z1 = c.input_impedance_at(w);
            EXPECT_NEAR(z1.re, z0.re, 1024 * eps * abs(z0)) << w;
            EXPECT_NEAR(z1.im, z0.im, 1024 * eps * abs(z0)) << w;
        }
    }
}

TEST(SplitMiddleElements, HalvesBetweenTanksAndReportsRewrites)
{
    circuit none = ladder({{C, P, 1}, {L, S, 2}, {C, P, 3}});
    EXPECT_FALSE(none.split_middle_elements());
    EXPECT_EQ(none.nele, 3);

    // Partner marks beside the tanks keep the rewrites of the second pass away.
    circuit c = ladder({{C, S, 5}, {T, P, 1, 1}, {C, S, 1}, {T, P, 1, 1}, {C, S, 5}});
    for (int i : {1, 3}) {
        c.lpas[i] = 1;
        c.pastyp[i] = C;
    }
    // False although the ladder has grown: the result reports rewrites, not the halving. The
    // middle series capacitor of 1 becomes two of 2, whose series connection is 1 again.
    EXPECT_FALSE(c.split_middle_elements());
    ASSERT_EQ(c.nele, 6);
    EXPECT_EQ(c.siz[3], 2.0L);
    EXPECT_EQ(c.siz[4], 2.0L);
}

TEST(SplitMiddleElements, FalseWhenEveryRewriteFails)
{
    // A tank between two like elements whose rewrite cannot be formed (zero values).
    circuit c = ladder({{C, S, 0}, {T, P, 1, 1}, {C, S, 0}});
    EXPECT_FALSE(c.split_middle_elements());
}

}  // namespace
