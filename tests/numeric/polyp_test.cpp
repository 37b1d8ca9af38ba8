/*
 * Checks the multi-precision polynomial, rational function and root set against their
 * extended-precision counterparts. The specialisation of kind lets the shared typed suite run on
 * polyp, so it has to stand before the suite is included and instantiated. The tests after it
 * cover what is particular to this kind: conversion from extended records, refusal of orders above
 * 43, its own cancellation tolerance and what clearing resets.
 */
#include "numeric/polyp.h"

#include "numeric/tolerance.h"
#include "poly_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace poly_test {

// Adapter between the suite's long double numbers and precise coefficients: value widens, real
// narrows for comparison. exactly_real can return true unconditionally because a precise
// coefficient has no imaginary part.
template <>
struct kind<polyp> {
    static const char* name() { return "polyp"; }
    static precise value(long double x) { return precise(x); }
    static long double real(const precise& c) { return to_long_double(c); }
    static bool exactly_real(const precise&) { return true; }
};

}  // namespace poly_test

#include "poly_kinds_suite.h"

namespace poly_test {
INSTANTIATE_TYPED_TEST_SUITE_P(Precise, PolyKinds, ::testing::Types<polyp>, KindNames);
}  // namespace poly_test

namespace {

using poly_test::is_poly;
using poly_test::make;
using poly_test::refusal_counter;

TEST(PrecisePoly, ConversionFromExtendedCopiesOrderFlagAndCoefficients)
{
    polyl real = linear_poly(0.5L, -3);
    real.val = 1;
    const polyp p(real);
    // The builders take the highest coefficient first while storage runs from the lowest, so (0.5,
    // -3) is stored as -3, 0.5.
    EXPECT_TRUE(is_poly(p, {-3, 0.5}));
    EXPECT_EQ(p.val, 1);
    EXPECT_TRUE(p.co[2] == p_0);
    refusal_counter counter;
    // Order 44 is one too many: the refusal is counted once and the result is the zero polynomial,
    // not a truncated one.
    const polyp refused(polyl(44, 1.0L));
    EXPECT_TRUE(is_poly(refused, {0}));
    EXPECT_EQ(counter.count(), 1);
}

TEST(PrecisePoly, Constants)
{
    EXPECT_TRUE(is_poly(polyp_zero, {0}));
    EXPECT_TRUE(is_poly(polyp_one, {1}));
    EXPECT_EQ(polysp_one.or, 0);
    EXPECT_TRUE(polysp_one.co[0] == p_1);
    EXPECT_TRUE(polysp_zero.co[0] == p_0);
    const polysp s(p_2);
    EXPECT_TRUE(s.co[0] == p_2);
    EXPECT_TRUE(s.co[5] == p_0);
}

// The constants of the complex and multi-precision kinds are constant-initialised as well.
constinit polyp polyp_one_copy = polyp_one;
constinit polycl polycl_one_copy = polycl_one;

// Most of this is settled by the compiler, as constinit rejects an initialiser that is not
// constant. The copies therefore cannot depend on the order in which translation units start up;
// the test only confirms their values.
TEST(PrecisePoly, ConstantsAreReadyBeforeStartUp)
{
    EXPECT_TRUE(is_poly(polyp_one_copy, {1}));
    EXPECT_TRUE(is_poly(polycl_one_copy, {1}));
}

TEST(PrecisePoly, Builders)
{
    const polyp q(precise(1), precise(2), precise(3));
    EXPECT_TRUE(is_poly(q, {3, 2, 1}));
    polyp r;
    // The call sets r and also returns the result, so both are checked.
    const polyp copy = r.assign_quadratic(precise(4), precise(0), precise(-1));
    EXPECT_TRUE(is_poly(r, {-1, 0, 4}));
    EXPECT_TRUE(is_poly(copy, {-1, 0, 4}));
    EXPECT_TRUE(is_poly(polyp(precise(2), precise(5)), {5, 2}));
}

TEST(PrecisePoly, SumCancelsBelowItsOwnTolerance)
{
    // 1e-40 is far below the extended resolution of 1 but far above the multi-precision
    // tolerance of 1e-50: it survives.
    polyp p(precise(1));
    p += polyp(precise(-1) + precise(1e-40L));
    EXPECT_FALSE(p.co[0] == p_0);
    EXPECT_TRUE(numeric_test::relatively_near(to_long_double(p.co[0]), 1e-40L, 64));
    polyp r(precise(1));
    r += polyp(precise(-1));
    EXPECT_TRUE(r.co[0] == p_0);
    polyp t(precise(1));
    // The remainder 1e-51 is below the tolerance, so the sum must be exactly zero and not merely
    // small.
    t += polyp(precise(-1) + precise(1e-51L));
    EXPECT_TRUE(t.co[0] == p_0);
}

TEST(PrecisePoly, NegationDivisionAndShiftDown)
{
    polyp q(precise(1), precise(-2));
    q.negate();
    EXPECT_TRUE(is_poly(q, {2, -1}));
    q /= precise(2);
    EXPECT_TRUE(is_poly(q, {1, -0.5}));
    polyp pp(precise(1), precise(0));
    // Dividing s by s: the lowest coefficient drops out and the order falls from 1 to 0.
    pp.shift_down(1);
    EXPECT_TRUE(is_poly(pp, {1}));
}

TEST(PreciseRational, TakesCoefficientsAndSettingsButNotTheTexts)
{
    poly2l f;
    f.num = linear_poly(2, 1);
    f.den = quadratic_poly(1, 0.5L, 3);
    // The texts are filled so that the empty strings checked later prove they were not carried
    // over.
    std::strcpy(f.caption, "G(s)");
    std::strcpy(f.timestamp, "noon");
    f.val = 1;
    f.sigdig = 8;
    f.zoom = 1;
    f.flag = 1;
    f.mark.y = 4;
    f.param.itype = 3;
    auto p = std::make_unique<poly2p>(f);
    EXPECT_TRUE(is_poly(p->num, {1, 2}));
    EXPECT_TRUE(is_poly(p->den, {3, 0.5L, 1}));
    EXPECT_EQ(p->caption[0], 0);
    EXPECT_EQ(p->timestamp[0], 0);
    EXPECT_EQ(p->val, 1);
    EXPECT_EQ(p->sigdig, 8);
    EXPECT_EQ(p->zoom, 1);
    EXPECT_EQ(p->flag, 1);
    EXPECT_EQ(p->mark.y, 4);
    EXPECT_EQ(p->param.itype, 3);

    poly2p q;
    // Assignment must empty the target's old text as well as ignore the source's.
    std::strcpy(q.caption, "old");
    q = f;
    EXPECT_EQ(q.caption[0], 0);
    EXPECT_EQ(q.sigdig, 8);
}

TEST(PreciseRational, OrdersAbove43AreRefused)
{
    poly2l f;
    f.num = polyl(44, 1.0L);
    f.den = constant_poly(1);
    f.sigdig = 8;
    refusal_counter counter;
    const poly2p p(f);
    EXPECT_EQ(counter.count(), 1);
    EXPECT_TRUE(is_poly(p.num, {0}));
    // A refused conversion does not take the settings either: sigdig reads 4 and not the 8 of the
    // source.
    EXPECT_EQ(p.sigdig, 4);
    const poly2p cleared;
    EXPECT_TRUE(is_poly(cleared.den, {0}));
    EXPECT_TRUE(cleared.param == param());
}

TEST(PreciseRootSet, ConstructorsAndClear)
{
    auto r = std::make_unique<rootp>(complexp(cl_one), complexp(cl_i));
    EXPECT_EQ(r->or, 2);
    EXPECT_EQ(r->val, 0);
    // Roots are counted from 1, so the two arguments land in root[1] and root[2].
    EXPECT_TRUE(r->root[1].re == p_1 && r->root[1].im == p_0);
    EXPECT_TRUE(r->root[2].re == p_0 && r->root[2].im == p_1);
    EXPECT_TRUE(r->root[3].re == p_0 && r->root[3].im == p_0);
    r->val = 1;
    // Index 43 is dirtied to catch a clear that stops at the current order, 2, and leaves the far
    // end of the arrays.
    r->iseq[43] = 4;
    r->root[43] = complexp(complexl(2, 3));
    r->clear();
    EXPECT_EQ(r->or, 0);
    EXPECT_EQ(r->val, 0);
    for (int s : r->iseq) EXPECT_EQ(s, 0);
    for (const complexp& z : r->root) EXPECT_TRUE(z.re == p_0 && z.im == p_0);
    auto fresh = std::make_unique<rootp>();
    EXPECT_EQ(fresh->or, 0);
    EXPECT_TRUE(fresh->root[43].re == p_0);
}

}  // namespace
