// Extended-precision root finder: the front ends, the iteration core and the rectangle search,
// checked against closed forms, Vieta's relations and the closed-form families.

#include "numeric/root_finder.h"

#include "numeric/generators.h"
#include "numeric/tolerance.h"
#include "poly_helpers.h"
#include "root_families.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

// This file's own names, apart from those of the other tests compiled with it.
namespace root_finder_test_file {

namespace {

using numeric_test::eps;
using poly_test::make;
using root_families::cplx;

// Adapter from rootl to the real and imaginary pair that well_formed and worst_relative_error take
// as a callable. The index runs from 1 to r.or, as in the loops below.
std::pair<long double, long double> parts(const rootl& r, int i)
{
    return {r.root[i].re, r.root[i].im};
}

::testing::AssertionResult is_root(const rootl& r, int i, complexl expected)
{
    // The comparison is an equality without a tolerance, so is_root belongs where a result has to
    // be exact. The casts to double below serve the message alone; a root that is off in its last
    // extended bits can therefore print the same numbers as the expected one.
    if (r.root[i] == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "root " << i << " is (" << static_cast<double>(r.root[i].re) << ", "
           << static_cast<double>(r.root[i].im) << "), expected ("
           << static_cast<double>(expected.re) << ", " << static_cast<double>(expected.im)
           << ")";
}

// Sets keep_small_coefficients for one scope.
class keep_small_scope {
public:
    // The flag is a global that the finder reads, so it has to be reset even when an ASSERT leaves
    // the test early; the destructor does that. It writes 0 instead of the earlier value, so two
    // of these scopes must not be nested.
    keep_small_scope() { keep_small_coefficients = 1; }
    ~keep_small_scope() { keep_small_coefficients = 0; }
};

// ---------------------------------------------------------------------------------------------
// Front ends

TEST(RootFinder, NearlyRealQuadraticRootsSnapOnlyInTheConditionedEntry)
{
    // Roots 1 +- 1e-6 j: |Re/Im| = 1e6 is beyond the snap ratio 1e5.
    polyl p = make<polyl>({1.0L + 1e-12L, -2, 1});
    const rootl snapped = p.roots();
    ASSERT_EQ(snapped.or, 2);
    EXPECT_TRUE(is_root(snapped, 1, complexl(1, 0)));
    EXPECT_TRUE(is_root(snapped, 2, complexl(1, 0)));
    // roots() can be called on a const polynomial, so p still holds the coefficients given above
    // and both entries solve the same quadratic.
    const rootl direct = p.roots_direct();
    ASSERT_EQ(direct.or, 2);
    EXPECT_EQ(direct.root[1].re, 1.0L);
    // The discriminant -4e-12 carries the rounding of 1 + 1e-12 (a few eps absolute).
    EXPECT_TRUE(numeric_test::relatively_near(direct.root[1].im, 1e-6L, 1e12));
    // The pair must be exact conjugates, not merely close ones: the positive imaginary part comes
    // first and the second root mirrors it bit for bit.
    EXPECT_TRUE(direct.root[2] == conj(direct.root[1]));
}

TEST(RootFinder, ConditioningRemovesNegligibleCoefficientsUnlessKept)
{
    // The s^2 coefficient 1e-12 stands next to 3, 2 and 1 and counts as negligible; without is the
    // same cubic with that coefficient already zero.
    const polyl with = make<polyl>({3, 2, 1e-12L, 1});
    const polyl without = make<polyl>({3, 2, 0, 1});
    polyl cleaned = with;
    cleaned.clean_small_coefficients();
    EXPECT_TRUE(poly_test::is_poly(cleaned, {3, 2, 0, 1}));

    const rootl a = with.roots();
    const rootl b = without.roots();
    ASSERT_EQ(a.or, 3);
    // After conditioning both inputs are the same polynomial, so the roots must agree exactly and
    // not just within rounding.
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(a.root[i] == b.root[i]) << i;

    polyl direct = with;
    const rootl d = direct.roots_direct();
    long double sum = 0;  // Vieta: the roots sum to -1e-12
    // Summing the real parts is enough because the imaginary parts of a conjugate pair cancel. The
    // sum is -c2/c3 = -1e-12 if the small coefficient was used, and about 0 if it was dropped.
    for (int i = 1; i <= 3; ++i) sum += d.root[i].re;
    EXPECT_LD_NEAR(sum, -1e-12L, 1e-12L * 1e-3L);

    // The guard lives to the end of the test, so it covers both the cleaning and the roots() call
    // below. The roots in b were found before it, under the default setting.
    keep_small_scope keep;
    polyl kept = with;
    kept.clean_small_coefficients();
    EXPECT_TRUE(poly_test::is_poly(kept, {3, 2, 1e-12L, 1}));
    const rootl k = with.roots();
    bool differs = false;
    // One differing root is enough: a shift of 1e-12 in a coefficient is far above extended
    // rounding, so equal roots would mean that the coefficient was still removed.
    for (int i = 1; i <= 3; ++i) differs = differs || !(k.root[i] == b.root[i]);
    EXPECT_TRUE(differs);
}

TEST(RootFinder, NegligibleConstantTermBecomesAnExactZeroRoot)
{
    // The constant term 1e-10 is negligible beside 3, 2 and 1, which leaves s(s^2 + 2s + 3). The
    // zero root is stored last, after the roots of the remaining quadratic.
    const rootl r = make<polyl>({1e-10L, 3, 2, 1}).roots();
    ASSERT_EQ(r.or, 3);
    EXPECT_TRUE(is_root(r, 3, cl_zero));
    // The other two are those of s^2 + 2s + 3.
    EXPECT_LD_NEAR(r.root[1].re, -1.0L, 8 * eps);
    // The quadratic has the roots -1 +- j sqrt(2). The absolute value keeps this check independent
    // of which one of the pair is stored first.
    EXPECT_LD_NEAR(fabsl(r.root[1].im), sqrtl(2.0L), 8 * eps);
    EXPECT_TRUE(root_families::well_formed(r, parts));
}

TEST(RootFinder, DirectEntryLowersTheCallersOrder)
{
    // Order 4 is declared but the two highest coefficients are zero, so the polynomial is really
    // s^2 - 5s + 6. The call must write the true order 2 back into p, which is why p is not const.
    polyl p = make<polyl>({6, -5, 1, 0, 0});
    const rootl r = p.roots_direct();
    EXPECT_EQ(p.or, 2);
    ASSERT_EQ(r.or, 2);
    EXPECT_TRUE(is_root(r, 1, complexl(3, 0)));
    EXPECT_TRUE(is_root(r, 2, complexl(2, 0)));

    polysl q;
    // The order is set to 4 although co[4] is not assigned; the test relies on the default
    // constructor leaving it zero, so that the entry lowers the order to 3.
    q.or = 4;
    q.co[0] = -6;
    q.co[1] = 11;
    q.co[2] = -6;
    q.co[3] = 1;  // (s - 1)(s - 2)(s - 3)
    const rootl rq = q.roots_direct();
    EXPECT_EQ(q.or, 3);
    ASSERT_EQ(rq.or, 3);
    std::vector<long double> found;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(rq.root[i].im, 0.0L);
        found.push_back(rq.root[i].re);
    }
    // The order in which the three real roots are found is not part of the contract checked here,
    // so they are sorted before being compared with 1, 2 and 3.
    std::sort(found.begin(), found.end());
    for (int i = 0; i < 3; ++i) EXPECT_LD_NEAR(found[i], i + 1.0L, 16 * eps);
}

TEST(RootFinder, ShortPolynomialGoesThroughTheExtendedEntry)
{
    // s^2 + 2s + 2 has the roots -1 +- j. The short type has to give the same exact values and the
    // same order, positive imaginary part first, as the extended one.
    polysl q;
    q.or = 2;
    q.co[0] = 2;
    q.co[1] = 2;
    q.co[2] = 1;
    const rootl r = q.roots();
    ASSERT_EQ(r.or, 2);
    EXPECT_TRUE(is_root(r, 1, complexl(-1, 1)));
    EXPECT_TRUE(is_root(r, 2, complexl(-1, -1)));
}

TEST(RootFinder, EmptyAndConstantPolynomialsHaveNoRoots)
{
    // A constant has order 0 from the start, while {5, 0, 0} is declared with order 2 and becomes
    // a constant once its zero leading coefficients are dropped. Order -1 stands for an empty
    // polynomial. Each case must return a count of 0.
    EXPECT_EQ(make<polyl>({5}).roots().or, 0);
    EXPECT_EQ(make<polyl>({5, 0, 0}).roots().or, 0);
    polyl negative;
    negative.or = -1;
    EXPECT_EQ(negative.roots().or, 0);
    polyl c = make<polyl>({5, 0});
    EXPECT_EQ(c.roots_direct().or, 0);
    EXPECT_EQ(c.or, 0);
}

TEST(RootFinder, ResultsDoNotDependOnEarlierCalls)
{
    // An order 8 problem is solved between the two calls. Any work array or flag that kept its
    // contents would show as a difference, hence the exact comparison of the roots.
    const polyl p = make<polyl>({-6, 11, -6, 1});
    const rootl first = p.roots();
    (void)make<polyl>({1, 2, 3, 4, 5, 6, 7, 8, 9}).roots();
    const rootl again = p.roots();
    ASSERT_EQ(first.or, again.or);
    for (int i = 1; i <= first.or; ++i) EXPECT_TRUE(first.root[i] == again.root[i]);
}

// ---------------------------------------------------------------------------------------------
// Iteration core

rootl core(std::initializer_list<long double> coefficients)
{
    // Calls the core without roots() or roots_direct() in front, so the tests built on this helper
    // see the core's own decisions and not the conditioning or snapping of the front ends.
    polyl p = make<polyl>(coefficients);
    rootl r;
    p.find_roots_iterative(r);
    return r;
}

TEST(RootCore, DoubleRootsOfTheQuadraticAreExact)
{
    const rootl a = core({1, 2, 1});
    ASSERT_EQ(a.or, 2);
    EXPECT_TRUE(is_root(a, 1, complexl(-1, 0)));
    EXPECT_TRUE(is_root(a, 2, complexl(-1, 0)));
    const rootl b = core({1, -2, 1});
    EXPECT_TRUE(is_root(b, 1, complexl(1, 0)));
    EXPECT_TRUE(is_root(b, 2, complexl(1, 0)));
    // d = -4e-17 is below 1e-15 c1^2: one exact double root.
    const rootl c = core({1.0L + 1e-17L, 2, 1});
    // With c1 = 2 the threshold is 4e-15, a hundred times the size of d. The case needs a long
    // double wider than double: in 53 bits 1 + 1e-17 rounds to 1 and this would repeat the first
    // case.
    EXPECT_TRUE(is_root(c, 1, complexl(-1, 0)));
    EXPECT_TRUE(is_root(c, 2, complexl(-1, 0)));
}

// The rectangle search step: the rectangle moves across the best corner and shrinks by f.
struct StepCase {
    // Number of the best corner, 1 to 4; the values 0 and 5 lie outside the range and expect the
    // rectangle to stay as it was. The bounds below are those expected after the step.
    int corner;
    long double x_low, x_high, y_low, y_high;
};

class RectangleStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(RectangleStep, MovesAcrossTheBestCornerAndShrinks)
{
    const StepCase c = GetParam();
    // Slot 0 is a marker that the step must not touch. Corners 1 to 4 run counterclockwise from
    // the lower left of the square from -0.3 to 0.3.
    complexl corners[5] = {complexl(7, 7), complexl(-0.3L, -0.3L), complexl(0.3L, -0.3L),
                           complexl(0.3L, 0.3L), complexl(-0.3L, 0.3L)};
    // For corner 3, at (0.3, 0.3), the new side is 0.6 / 1.65 = 0.364, so the rectangle then spans
    // 0.3 to 0.664 on both axes and the old best corner has become its lower left one.
    step_search_rectangle(c.corner, corners, 1.65L);
    EXPECT_TRUE(corners[0] == complexl(7, 7));
    EXPECT_TRUE(corners[1] == complexl(c.x_low, c.y_low));
    EXPECT_TRUE(corners[2] == complexl(c.x_high, c.y_low));
    EXPECT_TRUE(corners[3] == complexl(c.x_high, c.y_high));
    EXPECT_TRUE(corners[4] == complexl(c.x_low, c.y_high));
}

// Written as high minus low, then divided by the factor, because the corners are compared exactly:
// another route to the same value, such as 0.6L / 1.65L, could differ in the last bit.
const long double side = (0.3L - -0.3L) / 1.65L;
INSTANTIATE_TEST_SUITE_P(
    Corners, RectangleStep,
    ::testing::Values(StepCase{1, -0.3L - side, -0.3L, -0.3L - side, -0.3L},
                      StepCase{2, 0.3L, 0.3L + side, -0.3L - side, -0.3L},
                      StepCase{3, 0.3L, 0.3L + side, 0.3L, 0.3L + side},
                      StepCase{4, -0.3L - side, -0.3L, 0.3L, 0.3L + side},
                      StepCase{0, -0.3L, 0.3L, -0.3L, 0.3L},
                      StepCase{5, -0.3L, 0.3L, -0.3L, 0.3L}),
    [](const auto& info) { return "corner_" + std::to_string(info.param.corner); });

// ---------------------------------------------------------------------------------------------
// Round trips: roots -> polynomial -> roots

TEST(RootFinder, RoundTripOfMixedRealAndComplexRoots)
{
    const std::vector<cplx> roots{{-0.5L, 0},  {-3, 0},      {2, 0},        {-1, 1.5L},
                                  {-1, -1.5L}, {0.25L, 4},   {0.25L, -4},   {-7, 0.5L},
                                  {-7, -0.5L}, {-0.1L, 0.9L}, {-0.1L, -0.9L}};
    const polyl p = root_families::monic_from_roots(roots);
    for (bool direct : {false, true}) {
        // Each pass works on a fresh copy, since roots_direct() may change the order of the
        // polynomial it is called on.
        polyl q = p;
        const rootl r = direct ? q.roots_direct() : p.roots();
        EXPECT_TRUE(root_families::well_formed(r, parts)) << direct;
        EXPECT_LE(root_families::worst_relative_error(r, roots, parts), 1024 * eps) << direct;
        // And back: the polynomial of the found roots is the one we started from.
        const polyl back(r);
        ASSERT_EQ(back.or, p.or);
        // Both polynomials are monic, so the coefficients can be compared without rescaling. The
        // factor 1 + |c| makes the bound absolute for small coefficients and relative for large
        // ones.
        for (int i = 0; i <= p.or; ++i)
            EXPECT_LD_NEAR(back.co[i], p.co[i], 4096 * eps * (1 + fabsl(p.co[i]))) << i;
    }
}

// ---------------------------------------------------------------------------------------------
// Closed-form families. The acceptance level of the program's prototypes is a relative error of
// 1e-12 on every root; the orders below are those at which the extended finder reaches it (the
// Butterworth polynomial's own conditioning, eps times the root condition number, is 1.8e-11 at
// order 20).

class ExtendedFamilies : public ::testing::TestWithParam<root_families::family_case> {};

TEST_P(ExtendedFamilies, RootsMeetTheAcceptanceLevel)
{
    const auto [f, n] = GetParam();
    const std::vector<cplx> expected = root_families::closed_form_roots(f, n);
    ASSERT_EQ(static_cast<int>(expected.size()), n);
    polyl p = root_families::monic_from_roots(expected);
    // Bessel input comes from the program's own generator and not from the expected roots, so this
    // family checks the generator against the closed-form roots as well. A constant factor in the
    // generated polynomial would not matter, since it leaves the roots alone.
    if (f == root_families::family::bessel) p = bessel_poly(n);
    const long double acceptance = 1e-12L;
    const rootl r = p.roots();
    EXPECT_TRUE(root_families::well_formed(r, parts));
    EXPECT_LE(root_families::worst_relative_error(r, expected, parts), acceptance);
    // The direct entry gets its own copy and has to meet the same level without the conditioning
    // that roots() applies.
    polyl q = p;
    const rootl d = q.roots_direct();
    EXPECT_TRUE(root_families::well_formed(d, parts));
    EXPECT_LE(root_families::worst_relative_error(d, expected, parts), acceptance);
}

std::vector<root_families::family_case> extended_cases()
{
    using root_families::family;
    std::vector<root_families::family_case> cases;
    // Highest order per family; each order from 1 up to it becomes one case, 75 in all. Raising a
    // limit asks the finder for 1e-12 at an order where the polynomial itself may be too
    // ill-conditioned to allow it.
    const std::pair<family, int> limits[] = {{family::butterworth, 19},
                                             {family::chebyshev_1db, 21},
                                             {family::chebyshev_01db, 20},
                                             {family::bessel, 15}};
    for (const auto& [f, top] : limits)
        for (int n = 1; n <= top; ++n) cases.push_back({f, n});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Orders, ExtendedFamilies, ::testing::ValuesIn(extended_cases()),
                         root_families::case_name);

}  // namespace

}  // namespace root_finder_test_file
