// Complex partial fractions pole by pole, the complex long division and the small members they
// use; the parts are recombined and compared with residues computed in closed form.

#include "numeric/partial_fractions.h"

#include "numeric/tolerance.h"
#include "poly_helpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using numeric_test::eps;

// Coefficients are listed from the constant term upwards, so {4, 2} means 2s + 4 with order 1. The
// order is the count minus one; an empty list would give -1.
polycl cpoly(std::initializer_list<complexl> coefficients)
{
    polycl p;
    p.or = static_cast<int>(coefficients.size()) - 1;
    int i = 0;
    for (const complexl& c : coefficients) p.co[i++] = c;
    return p;
}

rootl one_pole(complexl p)
{
    rootl r;
    r.append_roots({p});
    r.val = 1;
    return r;
}

::testing::AssertionResult near(complexl a, complexl b, long double k = 64)
{
    // The bound is relative above magnitude 1 and absolute below it, since a purely relative bound
    // would vanish for b = 0. b sets the scale, so pass the expected value second. With b = 3 and
    // k = 64 the allowed distance is 192 eps.
    const long double scale = abs(b) > 1 ? abs(b) : 1;
    if (abs(a - b) <= k * eps * scale) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << static_cast<double>(a.re) << ", " << static_cast<double>(a.im) << ") vs ("
           << static_cast<double>(b.re) << ", " << static_cast<double>(b.im) << ")";
}

// The point s must not be a root of the denominator, so the tests pick points away from the poles.
complexl value(const poly2cl& h, complexl s)
{
    return h.num.evaluate(s) / h.den.evaluate(s);
}

// ---------------------------------------------------------------------------------------------
// Splitting

TEST(PartialFractions, FirstOrderSection)
{
    poly2cl h(cpoly({complexl(3, 0)}), cpoly({complexl(4, 0), complexl(2, 0)}));  // 3/(2s + 4)
    h.sigdig = 7;
    const poly2cl part = h.partial_fractions(one_pole(complexl(-2, 0)));
    ASSERT_EQ(part.num.or, 0);
    ASSERT_EQ(part.den.or, 1);
    // The part is scaled to a denominator with leading coefficient 1: 3/(2s + 4) becomes 1.5/(s +
    // 2). Halving is exact in binary, which allows == here.
    EXPECT_TRUE(part.num.co[0] == complexl(1.5L, 0));
    EXPECT_TRUE(part.den.co[1] == cl_one);
    EXPECT_TRUE(part.den.co[0] == complexl(2, 0));
    // The one pole is gone and there was no polynomial part, so H itself is left as 0/1. The call
    // changes the object as well as returning the part.
    EXPECT_EQ(h.num.or, 0);
    EXPECT_TRUE(h.num.co[0] == cl_zero);
    EXPECT_EQ(h.den.or, 0);
    EXPECT_TRUE(h.den.co[0] == cl_one);
    EXPECT_EQ(h.sigdig, 7);  // the object's display fields stay
}

TEST(PartialFractions, ImproperFirstOrderSection)
{
    poly2cl h(cpoly({complexl(5, 0), complexl(2, 0)}), cpoly({complexl(1, 0), complexl(1, 0)}));
    // (2s + 5)/(s + 1) = 2 + 3/(s + 1)
    const poly2cl part = h.partial_fractions(one_pole(complexl(-1, 0)));
    ASSERT_EQ(part.num.or, 0);
    EXPECT_TRUE(near(part.num.co[0], complexl(3, 0)));
    EXPECT_EQ(part.den.or, 1);
    // The quotient 2 stays in H and is not folded into the returned part.
    ASSERT_EQ(h.num.or, 0);
    EXPECT_TRUE(near(h.num.co[0], complexl(2, 0)));
    EXPECT_EQ(h.den.or, 0);
    EXPECT_TRUE(h.den.co[0] == cl_one);
}

TEST(PartialFractions, ProperSecondOrderTwoCalls)
{
    // N/D with D = 2(s - p1)(s - p2): residues N(p)/D'(p).
    const complexl p1(-1, 2), p2(-3, 0.5L);
    const polycl n = cpoly({complexl(1, 1), complexl(0.5L, 0)});
    polycl d = cpoly({-p1, cl_one});
    d *= cpoly({-p2, cl_one});
    d *= 2.0;
    poly2cl h(n, d);
    // At p1 the product rule leaves one term of D', 2(p1 - p2), because the other still contains s
    // - p1. The residues use n, not h, whose contents change with each call.
    const complexl r1 = n.evaluate(p1) / (complexl(2, 0) * (p1 - p2));
    const complexl r2 = n.evaluate(p2) / (complexl(2, 0) * (p2 - p1));

    const poly2cl first = h.partial_fractions(one_pole(p1));
    ASSERT_EQ(first.num.or, 0);
    EXPECT_TRUE(near(first.num.co[0], r1));
    EXPECT_TRUE(near(first.den.co[0], -p1));
    ASSERT_EQ(h.num.or, 0);
    ASSERT_EQ(h.den.or, 1);
    // What is left: a constant over 2(s - p2).
    EXPECT_TRUE(near(h.num.co[0] / h.den.co[1], r2));

    // This call works on what the first one left. Removing the part at p1 does not alter the
    // residue at p2, so r2 from the full N/D still applies.
    const poly2cl second = h.partial_fractions(one_pole(p2));
    ASSERT_EQ(second.den.or, 1);
    EXPECT_TRUE(second.den.co[1] == cl_one);  // normalised
    EXPECT_TRUE(near(second.num.co[0], r2));
    EXPECT_TRUE(h.num.co[0] == cl_zero);
    EXPECT_TRUE(h.den.co[0] == cl_one);
}

TEST(PartialFractions, ImproperSecondOrderLeavesTheQuotient)
{
    // (s^2 + 3s + 5)/((s + 1)(s + 2)) = 1 + 3/(s + 1) - 3/(s + 2)
    poly2cl h(cpoly({complexl(5, 0), complexl(3, 0), cl_one}),
              cpoly({complexl(2, 0), complexl(3, 0), cl_one}));
    // With N = s^2 + 3s + 5, N(-1) = 3 over (-1 + 2) gives 3, and N(-2) = 3 over (-2 + 1) gives
    // -3.
    const poly2cl first = h.partial_fractions(one_pole(complexl(-1, 0)));
    EXPECT_TRUE(near(first.num.co[0], complexl(3, 0)));
    // H now holds (B + Q C)/C = (-3 + (s + 2))/(s + 2).
    ASSERT_EQ(h.den.or, 1);
    // At s = 0.5 + 0.5i the divisor s + 2 is 2.5 + 0.5i. Comparing values leaves H free to carry a
    // common factor in numerator and denominator.
    EXPECT_TRUE(near(value(h, complexl(0.5L, 0.5L)), cl_one - complexl(3, 0) / complexl(2.5L, 0.5L)));
    const poly2cl second = h.partial_fractions(one_pole(complexl(-2, 0)));
    EXPECT_TRUE(near(second.num.co[0], complexl(-3, 0)));
    ASSERT_EQ(h.num.or, 0);
    EXPECT_TRUE(near(h.num.co[0], cl_one));
    EXPECT_EQ(h.den.or, 0);
}

TEST(PartialFractions, NoPolesGivenReturnsZero)
{
    const poly2cl original(cpoly({cl_one}), cpoly({complexl(2, 0), complexl(3, 0), cl_one}));
    poly2cl h = original;
    const poly2cl part = h.partial_fractions(rootl());
    // 0/1 is the neutral result: a caller that sums the parts gains nothing from it, and H must
    // still stand for the same function.
    EXPECT_TRUE(part.num.co[0] == cl_zero);
    EXPECT_EQ(part.den.or, 0);
    EXPECT_TRUE(part.den.co[0] == cl_one);
    for (const complexl s : {complexl(0.3L, 1), complexl(-4, 2)})
        EXPECT_TRUE(near(value(h, s), value(original, s)));
}

TEST(PartialFractions, PartsRecombineToTheFunction)
{
    // Six distinct complex poles, a numerator of order 4 and complex coefficients.
    const std::vector<complexl> poles{{-0.2L, 1.1L}, {-0.2L, -1.1L}, {-0.7L, 0.4L},
                                      {-1.5L, 0},    {-0.05L, 2.3L}, {-2.2L, -0.9L}};
    polycl d = polycl_one;
    for (const complexl& p : poles) d *= cpoly({-p, cl_one});
    const polycl n = cpoly({complexl(1, -1), complexl(0.5L, 0.2L), complexl(3, 0),
                            complexl(-0.25L, 1), complexl(0.125L, 0)});
    const poly2cl original(n, d);
    poly2cl h = original;
    std::vector<poly2cl> parts;
    // The calls share h, and each takes out its own pole, so parts[k] belongs to poles[k].
    for (const complexl& p : poles) parts.push_back(h.partial_fractions(one_pole(p)));
    EXPECT_TRUE(h.num.co[0] == cl_zero);  // strictly proper: nothing left
    for (std::size_t k = 0; k < poles.size(); ++k) {
        // Residue N(p)/D'(p) in closed form.
        complexl derivative = cl_one;
        // D has leading coefficient 1, so D' at a pole is the product of its differences to the
        // other five. A repeated pole would make this product zero, which is why the poles must be
        // distinct.
        for (std::size_t j = 0; j < poles.size(); ++j)
            if (j != k) derivative *= poles[k] - poles[j];
        // Dividing by den.co[1] gives the residue whatever the scale of the part. The bound is
        // wider than the default because later calls start from an H that already carries rounding
        // from earlier ones.
        EXPECT_TRUE(near(parts[k].num.co[0] / parts[k].den.co[1], n.evaluate(poles[k]) / derivative, 4096))
            << k;
    }
    // A check that does not use the residues: away from the poles the six parts alone must add up
    // to the original.
    for (const complexl s : {complexl(0.3L, 0.2L), complexl(1, -2), complexl(-0.5L, 3)}) {
        complexl sum = cl_zero;
        for (const poly2cl& part : parts) sum += value(part, s);
        EXPECT_TRUE(near(sum, value(original, s), 4096));
    }
}

TEST(PartialFractions, PairOfPolesAtOnce)
{
    // Taking a conjugate pair together gives a first-order numerator over their quadratic.
    const polycl n = cpoly({complexl(2, 0), cl_one});
    polycl d = cpoly({complexl(1, 0), complexl(1, 0), cl_one});  // s^2 + s + 1
    d *= cpoly({complexl(3, 0), cl_one});
    const poly2cl original(n, d);
    poly2cl h = original;
    rootl pair(complexl(-0.5L, sqrtl(3.0L) / 2), complexl(-0.5L, -sqrtl(3.0L) / 2));
    // Worked out, (s + 2)/((s^2 + s + 1)(s + 3)) splits into (s + 5)/(7(s^2 + s + 1)) and -1/(7(s
    // + 3)). The first is the part returned, the second stays in H.
    const poly2cl part = h.partial_fractions(pair);
    EXPECT_EQ(part.den.or, 2);
    EXPECT_LE(part.num.or, 1);
    for (const complexl s : {complexl(0.3L, 0.2L), complexl(1, -2)})
        EXPECT_TRUE(near(value(part, s) + value(h, s), value(original, s), 1024));
}

// ---------------------------------------------------------------------------------------------
// Division and small members

TEST(ComplexDivision, ExactCases)
{
    // divide returns a pair, not a fraction: num holds the quotient and den the remainder. Here
    // (s^2 - 1)/(s - 1) gives s + 1 and remainder 0.
    poly2cl r = divide(cpoly({complexl(-1, 0), cl_zero, cl_one}), cpoly({complexl(-1, 0), cl_one}));
    ASSERT_EQ(r.num.or, 1);
    EXPECT_TRUE(r.num.co[0] == cl_one);
    EXPECT_TRUE(r.num.co[1] == cl_one);
    EXPECT_EQ(r.den.or, 0);
    EXPECT_TRUE(r.den.co[0] == cl_zero);

    const polycl a = cpoly({complexl(1, 2), complexl(3, 4)});
    // A constant divisor of zero gives the dividend back, just as a divisor of one does.
    for (const complexl c : {cl_one, cl_zero}) {
        r = divide(a, polycl(c));
        EXPECT_EQ(r.num.or, 1);
        EXPECT_TRUE(r.num.co[1] == complexl(3, 4));
    }
    r = divide(a, polycl(complexl(0, 2)));
    // (3 + 4i)/(2i) = 2 - 1.5i.
    EXPECT_TRUE(near(r.num.co[1], complexl(2, -1.5L)));
}

TEST(ComplexDivision, LowerOrderDividendAndTinyRemainder)
{
    const polycl a = cpoly({complexl(1, 0), complexl(2, 0)});
    const poly2cl r = divide(a, cpoly({cl_one, cl_zero, cl_one}));
    // A dividend of lower order than the divisor gives an empty quotient, marked by a negative
    // order, and becomes the remainder unchanged. Check num.or before reading num.co.
    EXPECT_LT(r.num.or, 0);
    EXPECT_EQ(r.den.or, 1);
    EXPECT_TRUE(r.den.co[1] == complexl(2, 0));

    // The remainder 1e-21 is below the 1e-20 floor: exactly 0.
    const poly2cl tiny = divide(cpoly({complexl(1e-21L, 0), cl_one}), cpoly({cl_zero, cl_one}));
    EXPECT_EQ(tiny.den.or, 0);
    EXPECT_TRUE(tiny.den.co[0] == cl_zero);
}

TEST(ComplexPolynomial, EqualityValueAndScaling)
{
    EXPECT_TRUE(cpoly({complexl(1e-301L, 0)}).equals(cpoly({cl_zero})));
    // This case and the next bracket the tolerance for coefficients near 1: a difference of 2e-10
    // counts as unequal, 2e-11 as equal.
    EXPECT_FALSE(cpoly({complexl(1.0L + 2e-10L, 0)}).equals(cpoly({cl_one})));
    EXPECT_TRUE(cpoly({complexl(1.0L + 2e-11L, 0)}).equals(cpoly({cl_one})));
    // Different orders make polynomials unequal even where the shared coefficients agree.
    EXPECT_TRUE(cpoly({cl_one, cl_one}) != cpoly({cl_one}));

    const polycl p = cpoly({complexl(1, 1), complexl(2, 0), complexl(0, 3)});
    EXPECT_TRUE(p.evaluate(cl_zero) == complexl(1, 1));
    const complexl z(0.5L, -1.5L);
    EXPECT_TRUE(near(p.evaluate(z), complexl(1, 1) + complexl(2, 0) * z + complexl(0, 3) * z * z));

    polycl q = p;
    q *= -2.0;
    EXPECT_TRUE(q.co[2] == complexl(0, -6));
    // Assigning a constant must also bring the order down from 2 to 0, or the old higher
    // coefficients would still count.
    q = complexl(7, 7);
    EXPECT_EQ(q.or, 0);
    EXPECT_TRUE(q.co[0] == complexl(7, 7));
    const polycl divided = p / complexl(0, 1);
    EXPECT_TRUE(near(divided.co[0], complexl(1, -1)));

    const poly2cl scaled = poly2cl(p, polycl_one) * 3.0;
    EXPECT_TRUE(scaled.num.co[1] == complexl(6, 0));
}

TEST(ComplexRational, ConstantsAndNormalisation)
{
    const poly2cl c(complexl(2, -1));
    EXPECT_EQ(c.sigdig, 4);
    EXPECT_TRUE(c.num.co[0] == complexl(2, -1));
    EXPECT_TRUE(c.den.co[0] == cl_one);

    poly2cl h(cpoly({complexl(2, 0)}), cpoly({complexl(4, 0), complexl(0, 2)}));
    h.normalize();
    // Both polynomials are divided by the leading coefficient 2i: 4/(2i) = -2i and 2/(2i) = -i, so
    // the value of the fraction is kept.
    EXPECT_TRUE(h.den.co[1] == cl_one);
    EXPECT_TRUE(near(h.den.co[0], complexl(0, -2)));
    EXPECT_TRUE(near(h.num.co[0], complexl(0, -1)));
    poly2cl monic(cpoly({complexl(2, 0)}), cpoly({complexl(4, 0), cl_one}));
    monic.normalize();
    EXPECT_TRUE(monic.num.co[0] == complexl(2, 0));

    h.sigdig = 6;
    h = complexl(3, 0);
    // Assigning a constant replaces the fraction but keeps the target's own sigdig, not the 4 that
    // a newly built constant gets.
    EXPECT_EQ(h.sigdig, 6);
    EXPECT_TRUE(h.num.co[0] == complexl(3, 0));
    EXPECT_EQ(h.den.or, 0);
}

TEST(ComplexRational, AddingAPolynomialRemovesCommonFactorsOfS)
{
    // s/(s^2 + s) + 1 = (s^2 + 2s)/(s^2 + s) -> (s + 2)/(s + 1)
    poly2cl h(cpoly({cl_zero, cl_one}), cpoly({cl_zero, cl_one, cl_one}));
    h += polycl_one;
    // Both constant terms are 0, so one power of s cancels: {0, 2, 1} over {0, 1, 1} becomes {2,
    // 1} over {1, 1}, and the order drops from 2 to 1.
    ASSERT_EQ(h.num.or, 1);
    EXPECT_TRUE(h.num.co[0] == complexl(2, 0));
    EXPECT_TRUE(h.den.co[0] == cl_one);
}

}  // namespace
