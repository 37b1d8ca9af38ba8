// The behaviours that the extended and the multi-precision root finders share through one
// algorithm (numeric/root_kernel.h), as one typed suite over both kinds.

#include "numeric/polyp_ops.h"
#include "numeric/root_finder.h"

#include "numeric/tolerance.h"
#include "root_families.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using numeric_test::eps;
using root_families::cplx;

struct extended_kind {
    using poly = polyl;
    using roots = rootl;
    static constexpr const char* name = "extended";
    static poly make(std::initializer_list<long double> c)
    {
        poly p;
        p.or = static_cast<int>(c.size()) - 1;
        int i = 0;
        for (long double x : c) p.co[i++] = x;
        return p;
    }
    static roots entry(const poly& p) { return p.roots(); }
    static roots core(poly p)
    {
        roots r;
        p.find_roots_iterative(r);
        return r;
    }
    static std::pair<long double, long double> parts(const roots& r, int i)
    {
        return {r.root[i].re, r.root[i].im};
    }
};

struct precise_kind {
    using poly = polyp;
    using roots = rootp;
    static constexpr const char* name = "precise";
    static poly make(std::initializer_list<long double> c)
    {
        poly p;
        p.or = static_cast<int>(c.size()) - 1;
        int i = 0;
        for (long double x : c) p.co[i++] = precise(x);
        return p;
    }
    static roots entry(const poly& p) { return rootp::roots_of(p); }
    static roots core(poly p)
    {
        roots r;
        p.find_roots_iterative(r);
        return r;
    }
    static std::pair<long double, long double> parts(const roots& r, int i)
    {
        return {to_long_double(r.root[i].re), to_long_double(r.root[i].im)};
    }
};

template <class K>
class SharedRootFinder : public ::testing::Test {};

struct kind_names {
    template <class K>
    static std::string GetName(int)
    {
        return K::name;
    }
};

using kinds = ::testing::Types<extended_kind, precise_kind>;
TYPED_TEST_SUITE(SharedRootFinder, kinds, kind_names);

TYPED_TEST(SharedRootFinder, VanishingLeadAndExactZeroRootsLast)
{
    using K = TypeParam;
    auto r = K::entry(K::make({4, 2, 0, 0}));
    ASSERT_EQ(r.or, 1);
    EXPECT_EQ(K::parts(r, 1), std::make_pair(-2.0L, 0.0L));
    r = K::entry(K::make({0, 0, 0, 0, 1, 1}));  // s^5 + s^4
    ASSERT_EQ(r.or, 5);
    EXPECT_EQ(K::parts(r, 1), std::make_pair(-1.0L, 0.0L));
    for (int i = 2; i <= 5; ++i) EXPECT_EQ(K::parts(r, i), std::make_pair(0.0L, 0.0L)) << i;
    r = K::entry(K::make({0, 0, 0, 1}));
    ASSERT_EQ(r.or, 3);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(K::parts(r, i), std::make_pair(0.0L, 0.0L)) << i;
}

TYPED_TEST(SharedRootFinder, EvenPolynomialIsHalvedAndRestoredInOrder)
{
    // s^4 + 5s^2 + 4, scaled by sqrt(2) and solved as u^2 + 2.5u + 1: -j, j, -2j, 2j.
    using K = TypeParam;
    const auto r = K::entry(K::make({4, 0, 5, 0, 1}));
    ASSERT_EQ(r.or, 4);
    const long double expected[] = {-1, 1, -2, 2};
    for (int i = 1; i <= 4; ++i) {
        const auto [re, im] = K::parts(r, i);
        EXPECT_EQ(re, 0.0L) << i;
        EXPECT_TRUE(numeric_test::relatively_near(im, expected[i - 1], 8)) << i;
    }
}

TYPED_TEST(SharedRootFinder, CoreQuadraticClosedForms)
{
    using K = TypeParam;
    auto r = K::core(K::make({1, 2, 1}));
    EXPECT_EQ(K::parts(r, 1), std::make_pair(-1.0L, 0.0L));
    EXPECT_EQ(K::parts(r, 2), std::make_pair(-1.0L, 0.0L));
    r = K::core(K::make({5, 2, 1}));
    EXPECT_EQ(K::parts(r, 1), std::make_pair(-1.0L, 2.0L));
    EXPECT_EQ(K::parts(r, 2), std::make_pair(-1.0L, -2.0L));
    r = K::core(K::make({6, 2}));  // trimmed first
    ASSERT_EQ(r.or, 1);
    EXPECT_EQ(K::parts(r, 1), std::make_pair(-3.0L, 0.0L));
}

TYPED_TEST(SharedRootFinder, FirstStartPointFindsMinusOneExactly)
{
    using K = TypeParam;
    const auto r = K::core(K::make({1, 0, 0, 1}));  // s^3 + 1
    ASSERT_EQ(r.or, 3);
    EXPECT_EQ(K::parts(r, 3), std::make_pair(-1.0L, 0.0L));
    const auto [re, im] = K::parts(r, 1);
    EXPECT_EQ(re, 0.5L);
    EXPECT_TRUE(numeric_test::relatively_near(fabsl(im), sqrtl(3.0L) / 2, 2));
    EXPECT_TRUE(root_families::well_formed(r, K::parts));
}

TYPED_TEST(SharedRootFinder, RealRootExactAndPairAdjacent)
{
    using K = TypeParam;
    const auto r = K::core(K::make({10, 9, 4, 1}));  // (s + 2)(s^2 + 2s + 5)
    ASSERT_EQ(r.or, 3);
    EXPECT_TRUE(root_families::well_formed(r, K::parts));
    const std::vector<cplx> expected{{-2, 0}, {-1, 2}, {-1, -2}};
    EXPECT_LE(root_families::worst_relative_error(r, expected, K::parts), 8 * eps);
}

TYPED_TEST(SharedRootFinder, ImaginaryRootsAreSnappedAndPaired)
{
    // Real start points stay on the real axis, where s^4 + 5s^2 + 4 has no root; the third
    // start point finds an imaginary root, which is paired with its conjugate.
    using K = TypeParam;
    const auto r = K::core(K::make({4, 0, 5, 0, 1}));
    ASSERT_EQ(r.or, 4);
    EXPECT_TRUE(root_families::well_formed(r, K::parts));
    std::vector<long double> moduli;
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(K::parts(r, i).first, 0.0L) << i;
        moduli.push_back(fabsl(K::parts(r, i).second));
    }
    std::sort(moduli.begin(), moduli.end());
    EXPECT_LD_NEAR(moduli[0], 1.0L, 8 * eps);
    EXPECT_LD_NEAR(moduli[3], 2.0L, 16 * eps);
}

TYPED_TEST(SharedRootFinder, MultipleRootFallsBackToTheSearch)
{
    // (s + 1.1)^4: Newton stalls on a vanishing derivative and the search decides; every root is
    // stored either exactly real or next to its exact conjugate.
    using K = TypeParam;
    auto p = K::make({1});
    for (int i = 0; i < 4; ++i) p *= K::make({1.1L, 1});
    const auto r = K::core(p);
    ASSERT_EQ(r.or, 4);
    EXPECT_TRUE(root_families::well_formed(r, K::parts));
    // A four-fold root moves by the fourth root of the rounding.
    for (int i = 1; i <= 4; ++i) {
        const auto [re, im] = K::parts(r, i);
        EXPECT_LT(std::abs(cplx(re + 1.1L, im)), 64 * powl(eps, 0.25L)) << i;
    }
}

TYPED_TEST(SharedRootFinder, RoundTripOfMixedRoots)
{
    using K = TypeParam;
    const std::vector<cplx> roots{{-0.5L, 0},  {-3, 0},       {2, 0},        {-1, 1.5L},
                                  {-1, -1.5L}, {0.25L, 4},    {0.25L, -4},   {-7, 0.5L},
                                  {-7, -0.5L}, {-0.1L, 0.9L}, {-0.1L, -0.9L}};
    const polyl p = root_families::monic_from_roots(roots);
    typename K::poly q;
    q.or = p.or;
    for (int i = 0; i <= p.or; ++i) q.co[i] = typename K::poly::scalar_type(p.co[i]);
    const auto r = K::entry(q);
    EXPECT_TRUE(root_families::well_formed(r, K::parts));
    EXPECT_LE(root_families::worst_relative_error(r, roots, K::parts), 1024 * eps);
}

// The conditioning of the coefficients judges them on the polynomial's own scale: a constant
// factor or a change of the scale of s changes no decision. One polynomial, A prod (s - R z_i),
// with leading coefficients 1e-12 and 1e12 and roots scaled by 1e4 and 1e-4 (an absolute cut
// dropped the leading 1e-12 next to coefficients above 1, and turned the constant term of the
// small-root polynomial into a zero root).
TYPED_TEST(SharedRootFinder, ConditioningIsRelativeToThePolynomialsScale)
{
    using K = TypeParam;
    const std::vector<cplx> unit{{-0.5L, 0}, {-2, 0}, {-0.75L, 1.25L}, {-0.75L, -1.25L}, {-1.5L, 0}};
    const struct {
        long double lead;
        long double scale;
    } cases[] = {{1e-12L, 1e4L}, {1e12L, 1e-4L}, {1e-12L, 1}, {1e12L, 1}, {1, 1e4L}, {1, 1e-4L}};
    for (const auto& c : cases) {
        std::vector<cplx> roots;
        for (const cplx& z : unit) roots.push_back(z * c.scale);
        const polyl monic = root_families::monic_from_roots(roots);
        typename K::poly q;
        q.or = monic.or;
        for (int i = 0; i <= monic.or; ++i) q.co[i] = typename K::poly::scalar_type(monic.co[i] * c.lead);
        const auto r = K::entry(q);
        EXPECT_TRUE(root_families::well_formed(r, K::parts));
        EXPECT_LE(root_families::worst_relative_error(r, roots, K::parts), 1024 * eps)
            << "lead " << static_cast<double>(c.lead) << " scale " << static_cast<double>(c.scale);
    }
}

// A Chebyshev II numerator of order 18 (stop-band edge ratio 2) scaled to a constant term of 1:
// its leading coefficient is 2.9e-11, and its 18 zeros +-j 2/cos((2k - 1) pi/36) are all found
// (to 1e-12: the coefficients, rounded from the product, spread over ten decades).
TYPED_TEST(SharedRootFinder, ChebyshevTwoNumeratorKeepsItsSmallLeadingCoefficient)
{
    using K = TypeParam;
    std::vector<cplx> zeros;
    for (int k = 1; k <= 9; ++k) {
        const long double w = 2 / std::cos((2 * k - 1) * std::acos(-1.0L) / 36);
        zeros.emplace_back(0, w);
        zeros.emplace_back(0, -w);
    }
    const polyl monic = root_families::monic_from_roots(zeros);
    typename K::poly q;
    q.or = monic.or;
    for (int i = 0; i <= monic.or; ++i) q.co[i] = typename K::poly::scalar_type(monic.co[i] / monic.co[0]);
    ASSERT_LT(monic.co[18] / monic.co[0], 1e-10L);
    const auto r = K::entry(q);
    EXPECT_TRUE(root_families::well_formed(r, K::parts));
    EXPECT_LE(root_families::worst_relative_error(r, zeros, K::parts), 1e-12L);
}

}  // namespace
