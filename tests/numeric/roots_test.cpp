/*
 * Checks root sets as containers, then as the source of polynomials, and ends with the builders
 * that take a plain list of real roots. The roots of a set sit in slots 1 to or, with slot 0
 * outside the count, and 203 is the highest count accepted. An operation whose result would not
 * fit has to be refused as a whole, and a refusal_counter, which must exist before the call,
 * counts one refusal for it. Expected values are mostly small numbers that binary arithmetic holds
 * exactly, so many comparisons are exact; the expansion at fractional roots uses bounds in eps
 * instead.
 */
#include "numeric/roots.h"

#include "numeric/tolerance.h"
#include "poly_helpers.h"
#include "rational_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using numeric_test::eps;
using poly_test::is_poly;
using poly_test::make;
using poly_test::refusal_counter;
using poly_test::roots_of;

TEST(RootSet, ConstructorsAndClears)
{
    const rootl pair(complexl(1, 2), complexl(3, 4));
    EXPECT_EQ(pair.or, 2);
    // val is 1 after construction from two roots and goes back to 0 in clear(3) below.
    EXPECT_EQ(pair.val, 1);
    EXPECT_TRUE(pair.root[1] == complexl(1, 2));
    EXPECT_TRUE(pair.root[2] == complexl(3, 4));
    for (int s : pair.iseq) EXPECT_EQ(s, 0);

    rootl r = pair;
    r.iseq[5] = 7;
    r.root[10] = complexl(9, 9);
    // clear(3) sets the count to 3 and zeroes the roots within it. The iseq entry at index 5 is
    // reset although it lies above the new count, whereas the root in slot 10 survives.
    r.clear(3);
    EXPECT_EQ(r.or, 3);
    EXPECT_EQ(r.val, 0);
    EXPECT_TRUE(r.root[1] == cl_zero);
    EXPECT_TRUE(r.root[10] == complexl(9, 9));  // above the new count: kept
    EXPECT_EQ(r.iseq[5], 0);
    // Without an argument the whole root array is wiped, including slot 10, which the call with a
    // count left alone.
    r.clear();
    EXPECT_EQ(r.or, 0);
    EXPECT_TRUE(r.root[10] == cl_zero);
}

TEST(RootSet, ClearBeyondTheCapacityIsRefused)
{
    rootl r = roots_of({complexl(1, 0)});
    refusal_counter counter;
    // 204 is one more than the capacity: the call is counted as refused and the set keeps its
    // single root. The next call shows that 203 itself is still accepted.
    r.clear(204);
    EXPECT_EQ(counter.count(), 1);
    EXPECT_EQ(r.or, 1);
    r.clear(203);
    EXPECT_EQ(r.or, 203);
}

struct ScalingCase {
    const char* name;
    complexl root;
    // The factor is a double, and the expected values use the double 0.3 too. The exact comparison
    // depends on this, because 0.3L is a different number in extended precision.
    double x;
    complexl expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const ScalingCase& c, std::ostream* os)
{
    *os << c.name;
}

class RootScaling : public ::testing::TestWithParam<ScalingCase> {};

TEST_P(RootScaling, MultipliesWithExactShortcuts)
{
    const ScalingCase& c = GetParam();
    rootl r = roots_of({c.root});
    r *= c.x;
    // Exact equality, which treats 0 and -0 as the same, so the sign of a zero part is not
    // checked.
    EXPECT_EQ(r.root[1].re, c.expected.re);
    EXPECT_EQ(r.root[1].im, c.expected.im);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RootScaling,
    ::testing::Values(ScalingCase{"by_zero", complexl(2, 3), 0.0, complexl(0, 0)},
                      ScalingCase{"by_one", complexl(2, 3), 1.0, complexl(2, 3)},
                      ScalingCase{"by_minus_one", complexl(2, 3), -1.0, complexl(-2, -3)},
                      ScalingCase{"one_root", complexl(1, 0), 0.3, complexl(0.3, 0)},
                      ScalingCase{"minus_one_root", complexl(-1, 0), 0.3, complexl(-0.3, 0)},
                      ScalingCase{"j_root", complexl(0, 1), 0.3, complexl(0, 0.3)},
                      ScalingCase{"minus_j_root", complexl(0, -1), 0.3, complexl(0, -0.3)},
                      ScalingCase{"general", complexl(2, 3), 0.5, complexl(1, 1.5)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RootSet, DivisionByConstants)
{
    const rootl base = roots_of({complexl(2, 4), complexl(-6, 0)});
    rootl r = base;
    // Division by zero is defined to give zero roots. Each later block starts again from base,
    // except the division by -1, which continues from the unchanged result of dividing by 1.
    r /= 0.0L;
    EXPECT_TRUE(r.root[1] == cl_zero && r.root[2] == cl_zero);
    r = base;
    r /= 1.0L;
    EXPECT_TRUE(r.root[1] == complexl(2, 4));
    r /= -1.0L;
    EXPECT_TRUE(r.root[1] == complexl(-2, -4));
    EXPECT_TRUE(r.root[2] == complexl(6, 0));
    r = base;
    r /= 2.0L;
    EXPECT_TRUE(r.root[1] == complexl(1, 2));
    r = base;
    // A double divisor selects a separate overload, which has to follow the same rules as the long
    // double one.
    r /= 2.0;
    EXPECT_TRUE(r.root[2] == complexl(-3, 0));
    r /= 0.0;  // the double form gives zero roots too, not infinities
    EXPECT_TRUE(r.root[1] == cl_zero);
}

TEST(RootSet, DivideRootsIncludesSlotZeroAndSkipsAnEmptySet)
{
    rootl r = roots_of({complexl(4, 0)});
    // Slot 0 is not a counted root, yet divide_roots scales it along with the others: 8 / 2 = 4.
    // With a count of 0 the call does nothing at all, so slot 0 keeps its 8.
    r.root[0] = complexl(8, 0);
    r.divide_roots(2);
    EXPECT_TRUE(r.root[0] == complexl(4, 0));
    EXPECT_TRUE(r.root[1] == complexl(2, 0));
    rootl empty_set;
    empty_set.root[0] = complexl(8, 0);
    empty_set.divide_roots(2);
    EXPECT_TRUE(empty_set.root[0] == complexl(8, 0));
}

TEST(RootSet, AppendStoresAfterTheLastRoot)
{
    rootl r = roots_of({complexl(1, 0), complexl(2, 0), complexl(3, 0)});
    const complexl extra[] = {complexl(4, 1), complexl(5, 0)};
    // The set itself is extended and the return value carries the new count as well; the two roots
    // land in slots 4 and 5.
    const rootl copy = r.append_roots(2, extra);
    EXPECT_EQ(r.or, 5);
    EXPECT_TRUE(r.root[4] == complexl(4, 1));
    EXPECT_TRUE(r.root[5] == complexl(5, 0));
    EXPECT_EQ(copy.or, 5);
}

TEST(RootSet, AppendPastTheCapacityIsRefused)
{
    auto r = std::make_unique<rootl>();
    r->clear(202);
    const complexl two[] = {complexl(1, 0), complexl(2, 0)};
    refusal_counter counter;
    // 202 + 2 = 204 exceeds the capacity of 203, so neither root is taken, not even the one that
    // would fit. Appending one root afterwards fills the last slot.
    r->append_roots(2, two);
    EXPECT_EQ(counter.count(), 1);
    EXPECT_EQ(r->or, 202);
    r->append_roots(1, two);
    EXPECT_EQ(r->or, 203);
    EXPECT_TRUE(r->root[203] == complexl(1, 0));
}

TEST(RootSet, LowpassToHighpassKeepsOnlyComplexRoots)
{
    rootl r = roots_of({complexl(0, 1), complexl(3, 0), complexl(0, 0), complexl(0, 2)});
    // Each complex root s becomes 2 / s: j gives -2j and 2j gives -j. The real roots 3 and 0 are
    // dropped and the survivors move up into slots 1 and 2, so the count falls from 4 to 2.
    r.lowpass_to_highpass(2);
    ASSERT_EQ(r.or, 2);
    EXPECT_TRUE(r.root[1] == complexl(0, -2));
    EXPECT_TRUE(r.root[2] == complexl(0, -1));
    rootl reals = roots_of({complexl(1, 0), complexl(2, 0)});
    reals.lowpass_to_highpass(2);
    EXPECT_EQ(reals.or, 0);
}

TEST(RootExpansion, ClosedFormsAndConjugatePairs)
{
    polyl p;
    // The pair gives s^2 - 2s + 5, and times (s + 3) that is s^3 + s^2 - s + 15.
    roots_of({complexl(1, 2), complexl(1, -2), complexl(-3, 0)}).expand(p);
    EXPECT_TRUE(is_poly(p, {15, -1, 1, 1}));
    roots_of({complexl(0, 1)}).expand(p);
    EXPECT_TRUE(is_poly(p, {0, 1}));
    // No roots give the empty product, the constant 1, and p must lose the order left over from
    // the previous expansion.
    rootl none;
    none.expand(p);
    EXPECT_TRUE(is_poly(p, {1}));
    roots_of({complexl(2, 0), complexl(3, 0)}).expand(p);
    EXPECT_TRUE(is_poly(p, {6, -5, 1}));
    EXPECT_TRUE(is_poly(polyl(roots_of({complexl(-1, 1), complexl(-1, -1)})), {2, 2, 1}));
}

TEST(RootExpansion, AMissingPartnerContributesNothing)
{
    polyl p;
    // The root -j has no partner with positive imaginary part, so it adds no factor: three roots
    // give (s - 1)(s - 2) of order 2. The order of an expansion can therefore be lower than the
    // number of roots.
    roots_of({complexl(1, 0), complexl(2, 0), complexl(0, -1)}).expand(p);
    EXPECT_TRUE(is_poly(p, {2, -3, 1}));
}

// Outside truth: the monic polynomial built from a set has those roots, and its coefficients are
// the elementary symmetric functions of the roots (the complex expansion computes them directly).
TEST(RootExpansion, ExpandedPolynomialVanishesAtItsRoots)
{
    const rootl r =
        roots_of({complexl(-0.5L, 1.25L), complexl(-0.5L, -1.25L), complexl(-2, 0),
                  complexl(-0.125L, 0.75L), complexl(-0.125L, -0.75L), complexl(0.75L, 0)});
    polyl p;
    r.expand(p);
    ASSERT_EQ(p.or, 6);
    EXPECT_EQ(p.co[6], 1.0L);
    for (int i = 1; i <= r.or; ++i) {
        long double scale = 0;
        long double power = 1;
        for (int k = 0; k <= p.or; ++k) {
            // scale sums |c_k| |s|^k, the size of the terms that cancel in the evaluation.
            // Rounding grows with this sum and not with the result, which is ideally 0, so the
            // residual is judged against it.
            scale += fabsl(p.co[k]) * power;
            power *= abs(r.root[i]);
        }
        EXPECT_LE(abs(p.evaluate(r.root[i])), 64 * eps * scale) << "root " << i;
    }
    polycl c;
    r.expand_complex(c);
    const polycl direct(r);
    ASSERT_EQ(c.or, 6);
    ASSERT_EQ(direct.or, 6);
    for (int k = 0; k <= 6; ++k) {
        // The roots come in conjugate pairs, so the complex coefficients must match the real
        // expansion and their imaginary parts must cancel to rounding level.
        EXPECT_TRUE(numeric_test::near_abs(c.co[k].re, p.co[k], 64 * eps * 8)) << k;
        EXPECT_TRUE(numeric_test::near_abs(c.co[k].im, 0, 64 * eps * 8)) << k;
        EXPECT_TRUE(numeric_test::near_abs(direct.co[k].re, p.co[k], 64 * eps * 8)) << k;
    }
}

TEST(RootExpansion, ComplexClosedFormsForOneAndTwoRoots)
{
    polycl c;
    roots_of({complexl(1, 2)}).expand_complex(c);
    EXPECT_EQ(c.or, 1);
    EXPECT_TRUE(c.co[0] == complexl(-1, -2));
    EXPECT_TRUE(c.co[1] == cl_one);
    // The complex expansion needs no conjugates: (s - 1 - 2j)(s - j) has the linear coefficient
    // -(1 + 3j) and the constant term (1 + 2j)j = -2 + j.
    roots_of({complexl(1, 2), complexl(0, 1)}).expand_complex(c);
    EXPECT_EQ(c.or, 2);
    EXPECT_TRUE(c.co[1] == complexl(-1, -3));
    EXPECT_TRUE(c.co[0] == complexl(-2, 1));
}

TEST(RootExpansion, ExpansionsThatWouldNotFitAreRefused)
{
    const rootl six = roots_of({complexl(1, 0), complexl(2, 0), complexl(3, 0), complexl(4, 0),
                                complexl(5, 0), complexl(6, 0)});
    polysl s = make<polysl>({7});
    refusal_counter counter;
    // Order 6 does not fit the short polynomial, so the target must keep its constant 7. The five
    // roots at the end of the test do fit and must leave the counter at 4.
    six.expand_alt(s);
    EXPECT_EQ(counter.count(), 1);
    EXPECT_TRUE(is_poly(s, {7}));

    // 120 roots of positive imaginary part without partners would need order 240.
    auto unpaired = std::make_unique<rootl>();
    unpaired->clear(120);
    for (int i = 1; i <= 120; ++i) unpaired->root[i] = complexl(0, i);
    polyl p = make<polyl>({5});
    unpaired->expand(p);
    EXPECT_EQ(counter.count(), 2);
    EXPECT_TRUE(is_poly(p, {5}));

    polycl c;
    unpaired->expand_complex(c);
    EXPECT_EQ(counter.count(), 3);
    // A constructor has no earlier value to keep, so a refused expansion leaves the constant
    // polynomial 1.
    const polycl refused(*unpaired);
    EXPECT_EQ(counter.count(), 4);
    EXPECT_TRUE(is_poly(refused, {1}));

    polysl fits;
    roots_of({complexl(1, 1), complexl(1, -1), complexl(2, 0), complexl(-1, 2), complexl(-1, -2)})
        .expand_alt(fits);
    EXPECT_EQ(fits.or, 5);
    EXPECT_EQ(counter.count(), 4);
}

struct ListCase {
    const char* name;
    std::vector<long double> values;
};

void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << c.name;
}

class RealRootList : public ::testing::TestWithParam<ListCase> {};

TEST_P(RealRootList, BothBuildersGiveTheProductOfLinearFactors)
{
    polyl list;
    list.or = static_cast<int>(GetParam().values.size());
    // The polynomial type serves as a plain list here: its order is the number of roots and they
    // stand in co[1] to co[or], with co[0] not part of the list.
    for (int i = 1; i <= list.or; ++i) list.co[i] = GetParam().values[i - 1];
    const polyl by_product = poly_from_real_roots(list);
    polyl written;
    real_roots_to_poly(list, written);
    ASSERT_EQ(by_product.or, list.or);
    ASSERT_EQ(written.or, list.or);
    // Exact comparison works because the listed roots are small integers or 0.5, so no product or
    // sum along the way is rounded. New cases need values of the same kind, or these checks need a
    // tolerance.
    for (int k = 0; k <= list.or; ++k) EXPECT_EQ(written.co[k], by_product.co[k]) << k;
    for (int i = 1; i <= list.or; ++i) EXPECT_EQ(written.evaluate(list.co[i]), 0.0L);
}

INSTANTIATE_TEST_SUITE_P(Cases, RealRootList,
                         ::testing::Values(ListCase{"none", {}}, ListCase{"one", {2}},
                                           ListCase{"two", {1, -3}}, ListCase{"three", {1, 2, 3}},
                                           ListCase{"five", {1, -1, 2, -2, 0.5}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RealRootList, ThreeRootsGiveTheCubic)
{
    polyl list;
    list.or = 3;
    list.co[1] = 1;
    list.co[2] = 2;
    list.co[3] = 3;
    polyl out;
    real_roots_to_poly(list, out);
    EXPECT_TRUE(is_poly(out, {-6, 11, -6, 1}));
    // Source and target are the same object, so the roots have to be read before the coefficients
    // overwrite them; otherwise later factors would use half-built coefficients as roots.
    real_roots_to_poly(list, list);  // the list itself as the target
    EXPECT_TRUE(is_poly(list, {-6, 11, -6, 1}));
}

}  // namespace
