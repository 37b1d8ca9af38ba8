// Multi-precision polynomial operations and root finder: the edge cases of the entry and the
// core, and the closed-form families (Butterworth, Chebyshev I, Bessel) up to order 43, with the
// reference roots computed in precise arithmetic (pi by Machin's formula, the trigonometric and
// hyperbolic functions by their series).

#include "numeric/polyp_ops.h"
#include "numeric/root_finder.h"

#include "numeric/tolerance.h"
#include "root_families.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using numeric_test::eps;

// Coefficients go from the lowest power up, so {1, 2} is 1 + 2s. The order is the list length less
// one and nothing is trimmed: {6, 3, 0} keeps order 2, which the trim test needs.
polyp pmake(std::initializer_list<long double> coefficients)
{
    polyp p;
    p.or = static_cast<int>(coefficients.size()) - 1;
    int i = 0;
    for (long double c : coefficients) p.co[i++] = precise(c);
    return p;
}

// Narrowing loses every digit beyond extended precision. Where a small difference matters,
// subtract in precise first and narrow the result.
long double ld(const precise& x)
{
    return to_long_double(x);
}

::testing::AssertionResult is_root(const rootp& r, int i, long double re, long double im)
{
    const long double a = ld(r.root[i].re);
    const long double b = ld(r.root[i].im);
    if (a == re && b == im) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "root " << i << " is (" << static_cast<double>(a)
                                         << ", " << static_cast<double>(b) << "), expected ("
                                         << static_cast<double>(re) << ", "
                                         << static_cast<double>(im) << ")";
}

// Accessor handed to the shared well_formed check, so that it can read a rootp; i counts from 1.
std::pair<long double, long double> parts(const rootp& r, int i)
{
    return {ld(r.root[i].re), ld(r.root[i].im)};
}

::testing::AssertionResult is_polyp(const polyp& p, std::initializer_list<long double> expected,
                                   long double k = 0)
{
    // The order must match exactly before coefficients are compared. The allowance is relative, k
    // * eps * |c|, so the default k = 0 asks for equality, and an expected zero allows no error
    // whatever k is.
    const int order = static_cast<int>(expected.size()) - 1;
    if (p.or != order) return ::testing::AssertionFailure() << "order " << p.or;
    int i = 0;
    for (long double c : expected) {
        const long double v = ld(p.co[i]);
        if (fabsl(v - c) > k * eps * fabsl(c))
            return ::testing::AssertionFailure()
                   << "coefficient " << i << " is " << static_cast<double>(v) << ", expected "
                   << static_cast<double>(c);
        ++i;
    }
    return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------------------------
// Arithmetic and division

TEST(PolypArithmetic, SumsProductsPowersAndScaling)
{
    const polyp a = pmake({1, 2});
    const polyp b = pmake({-1, 0, 3});
    // The constants 1 and -1 cancel to an exact zero, while the order stays that of b.
    EXPECT_TRUE(is_polyp(a + b, {0, 2, 3}));
    EXPECT_TRUE(is_polyp(a * b, {-1, -2, 3, 6}));
    EXPECT_TRUE(is_polyp(a * p_3, {3, 6}));
    EXPECT_TRUE(is_polyp(p_3 * a, {3, 6}));
    EXPECT_TRUE(is_polyp(a / p_2, {0.5L, 1}));
    EXPECT_TRUE(is_polyp(pow(a, 0), {1}));
    // (1 + 2s)^3 = 1 + 6s + 12s^2 + 8s^3.
    EXPECT_TRUE(is_polyp(pow(a, 3), {1, 6, 12, 8}));
    polyp c = b;
    // Assigning a scalar replaces the whole polynomial: the order falls from 2 to 0.
    c = p_7;
    EXPECT_TRUE(is_polyp(c, {7}));
    EXPECT_EQ(c.val, 0);
}

TEST(PolypDivision, ExactQuotientsAndRemainders)
{
    // The result is not a fraction: num receives the quotient and den the remainder. For example
    // s^2 + 1 = (s - 1)(s + 1) + 2 gives 1 + s and 2.
    poly2p r = divide(pmake({-1, 0, 1}), pmake({-1, 1}));
    EXPECT_TRUE(is_polyp(r.num, {1, 1}));
    EXPECT_TRUE(is_polyp(r.den, {0}));
    r = divide(pmake({1, 0, 1}), pmake({-1, 1}));
    EXPECT_TRUE(is_polyp(r.num, {1, 1}));
    EXPECT_TRUE(is_polyp(r.den, {2}));
    // A zero constant as divisor behaves like 1: the dividend comes back whole with remainder
    // zero, and no infinity appears.
    for (long double c : {1.0L, 0.0L}) {
        r = divide(pmake({1, 2, 3}), pmake({c}));
        EXPECT_TRUE(is_polyp(r.num, {1, 2, 3}));
        EXPECT_TRUE(is_polyp(r.den, {0}));
    }
}

TEST(PolypDivision, RemainderCleaning)
{
    // A remainder whose top coefficient is 1e-70 of the total and at most 1 is dropped; a top
    // coefficient of 2 stays whatever its ratio to the total.
    poly2p r = divide(pmake({1e80L, 1e-60L, 0, 1}), pmake({0, 0, 0, 1}));
    // The remainder starts as 1e80 + 1e-60 s; its top term is dropped and only the constant is
    // left, order 0.
    EXPECT_EQ(r.den.or, 0);
    r = divide(pmake({1e80L, 2, 0, 1}), pmake({0, 0, 0, 1}));
    EXPECT_EQ(r.den.or, 1);
}

TEST(PolypConversion, ToExtendedRecords)
{
    polyp p;
    p.or = -1;
    const polyl l(p);
    // The order -1 of an empty polynomial is carried over as it is, with zero coefficients behind
    // it.
    EXPECT_EQ(l.or, -1);
    for (int i = 0; i < polyl::capacity; ++i) EXPECT_EQ(l.co[i], 0.0L);

    poly2p f;
    f.num = pmake({1, 2});
    f.den = pmake({3});
    f.sigdig = 9;
    f.zoom = 5;
    const poly2l g(f);
    EXPECT_EQ(g.sigdig, 9);
    // Of the two settings, sigdig survives the conversion and zoom does not: 5 arrives as 0.
    EXPECT_EQ(g.zoom, 0);
    EXPECT_EQ(g.num.co[1], 2.0L);
}

TEST(PolypSquareSearch, StepAcrossTheLowerLeftCorner)
{
    // Corners run counterclockwise from the lower left, numbered 1 to 4.
    square_corners t;
    t.corner[1] = complexp(precise(-0.3L), precise(-0.3L));
    t.corner[2] = complexp(precise(0.3L), precise(-0.3L));
    t.corner[3] = complexp(precise(0.3L), precise(0.3L));
    t.corner[4] = complexp(precise(-0.3L), precise(0.3L));
    const square_corners start = t;
    polyp::square_search_step(1, t, precise(1.65));
    // The new square touches the old one only at corner 1 and has the old side divided by 1.65, so
    // its far corner is at -0.3 - 0.6/1.65, about -0.6636. The cast keeps the double value of 1.65
    // that the step itself receives; 1.65L would differ slightly where long double is wider.
    const long double far = -0.3L - (0.3L + 0.3L) / static_cast<long double>(1.65);
    EXPECT_LD_NEAR(ld(t.corner[1].re), far, 8 * eps);
    EXPECT_LD_NEAR(ld(t.corner[1].im), far, 8 * eps);
    // The old corner 1 becomes corner 3 of the new square. Coordinates taken over from it are
    // compared exactly, computed ones with a tolerance.
    EXPECT_EQ(ld(t.corner[3].re), -0.3L);
    EXPECT_EQ(ld(t.corner[3].im), -0.3L);
    EXPECT_EQ(ld(t.corner[2].re), -0.3L);
    EXPECT_LD_NEAR(ld(t.corner[2].im), far, 8 * eps);
    EXPECT_LD_NEAR(ld(t.corner[4].re), far, 8 * eps);
    EXPECT_EQ(ld(t.corner[4].im), -0.3L);
    // 0 and 5 lie just outside the corner numbers, and the step must then leave the square alone.
    for (int k : {0, 5}) {
        square_corners same = start;
        polyp::square_search_step(k, same, precise(1.65));
        for (int i = 1; i <= 4; ++i) EXPECT_TRUE(same.corner[i].re == start.corner[i].re);
    }
}

// ---------------------------------------------------------------------------------------------
// Values, trim, scale, band substitution, polynomials of root sets

TEST(PolypValues, RealComplexAndRational)
{
    const polyp p = pmake({1, 2, 3});
    EXPECT_EQ(ld(p.evaluate(p_0)), 1.0L);
    EXPECT_EQ(ld(p.evaluate(p_1)), 6.0L);
    const complexp v = p.evaluate(complexp(p_0, p_1));  // 1 + 2j - 3
    EXPECT_EQ(ld(v.re), -2.0L);
    EXPECT_EQ(ld(v.im), 2.0L);

    poly2p f;
    f.num = pmake({1});
    f.den = pmake({1, 0, 1});
    // At s = j the denominator 1 + s^2 is zero, and the value returned is zero, not infinity.
    const complexp pole = f.evaluate(complexp(p_0, p_1));
    EXPECT_TRUE(pole.re == p_0 && pole.im == p_0);
    // A denominator need not be exactly zero to be treated so: 1e-301 also gives zero where the
    // quotient would be 1e301.
    f.den = pmake({1e-301L});
    EXPECT_TRUE(f.evaluate(p_2) == p_0);
    f.den = pmake({0, 1});
    EXPECT_TRUE(f.evaluate(p_0) == p_0);
}

TEST(PolypTrim, MonicAndConstant)
{
    EXPECT_TRUE(is_polyp(trimmed(pmake({2, 4, 2})), {1, 2, 1}));
    // The zero lead is dropped first, then the rest is divided by the new lead 3: 6 + 3s becomes 2
    // + s. Dividing before dropping would divide by zero.
    EXPECT_TRUE(is_polyp(trimmed(pmake({6, 3, 0})), {2, 1}));
    polyp negative;
    negative.or = -1;
    EXPECT_TRUE(is_polyp(trimmed(negative), {0}));
}

TEST(PolypScale, LowestCoefficientToUnitMagnitude)
{
    precise r;
    // With s = 2t, 4 + 3s + s^2 = 4(1 + 1.5t + t^2). The factor 2 is the square root of the
    // constant 4 and comes back in r.
    const polyp q = normalized_scale(pmake({4, 3, 1}), r);
    EXPECT_TRUE(is_polyp(q, {1, 1.5L, 1}, 4));
    EXPECT_LD_NEAR(ld(r), 2.0L, 4 * eps);
    // A zero constant cannot be scaled to 1, so the polynomial is unchanged and r, still 2 from
    // the call above, is set to 1.
    const polyp unscaled = normalized_scale(pmake({0, 1, 0, 1}), r);
    EXPECT_TRUE(is_polyp(unscaled, {0, 1, 0, 1}));
    EXPECT_TRUE(r == p_1);
}

TEST(PolypBand, LowPassToBandPass)
{
    const precise b(0.25L);
    EXPECT_TRUE(is_polyp(lowpass_to_bandpass(pmake({1, 1}), b), {1, 0.25L, 1}));
    EXPECT_TRUE(is_polyp(lowpass_to_bandpass(pmake({3}), b), {3}));
    poly2p f;
    f.num = pmake({1});
    f.den = pmake({1, 1});
    f.lowpass_to_bandpass(b);
    EXPECT_TRUE(is_polyp(f.num, {0, 1}));
    EXPECT_TRUE(is_polyp(f.den, {1, 0.25L, 1}));
    // Here the numerator has the higher order, so the extra s goes to the denominator: s becomes
    // (s^2 + 1)/s.
    f.num = pmake({0, 1});
    f.den = pmake({1});
    f.lowpass_to_bandpass(b);
    EXPECT_TRUE(is_polyp(f.num, {1, 0, 1}));
    EXPECT_TRUE(is_polyp(f.den, {0, 1}));
}

TEST(PolypFromRoots, RealPairsAndLoneRoots)
{
    EXPECT_TRUE(is_polyp(polyp(rootp(complexp(p_m1), complexp(-p_2))), {2, 3, 1}));
    rootp three(complexp(p_0, p_1), complexp(p_0, p_m1));
    // The constructor sets two roots, so the order is raised by hand for the third: (s^2 + 1)(s +
    // 1) = 1 + s + s^2 + s^3.
    three.or = 3;
    three.root[3] = complexp(p_m1);
    EXPECT_TRUE(is_polyp(polyp(three), {1, 1, 1, 1}));
    rootp one;
    one.or = 1;
    // A complex root without its conjugate cannot give real coefficients, so only its real part
    // counts: 2 + 3j yields s - 2.
    one.root[1] = complexp(p_2, p_3);
    EXPECT_TRUE(is_polyp(polyp(one), {-2, 1}));
}

// ---------------------------------------------------------------------------------------------
// Root finder: entry and core

TEST(PreciseRoots, EntryEdgeCases)
{
    rootp r = rootp::roots_of(pmake({2, 4, 2}));  // solved without dividing by 2 first
    ASSERT_EQ(r.or, 2);
    EXPECT_TRUE(is_root(r, 1, -1, 0));
    EXPECT_TRUE(is_root(r, 2, -1, 0));

    r = rootp::roots_of(pmake({4, 0, 1}));
    // In a conjugate pair the root with the positive imaginary part comes first.
    EXPECT_TRUE(is_root(r, 1, 0, 2));
    EXPECT_TRUE(is_root(r, 2, 0, -2));
    EXPECT_EQ(rootp::roots_of(pmake({5})).or, 0);
}

TEST(PreciseRoots, NearlyRealQuadraticRootIsSnapped)
{
    // Roots -1 +- 1e-25 j: |Re/Im| = 1e25 is below 1e48, no snap; -1 +- 1e-50 j is snapped.
    polyp p = pmake({1, 2, 1});
    // (s + 1)^2 + d^2 has the roots -1 +- dj, so the constant is 1 + d^2. The sum must be formed
    // in precise, as in extended precision it would round back to 1 and the pair would be lost.
    p.co[0] = p_1 + precise(1e-50L) * precise(1e-50L);
    rootp r = rootp::roots_of(p);
    EXPECT_TRUE(r.root[1].im.is_zero());
    p.co[0] = p_1 + precise(1e-25L) * precise(1e-25L);
    r = rootp::roots_of(p);
    EXPECT_FALSE(r.root[1].im.is_zero());
}

TEST(PreciseRoots, ConditioningUnlessKept)
{
    const polyp with = pmake({3, 2, 1e-12L, 1});
    polyp cleaned = with;
    cleaned.clean_small_coefficients();
    EXPECT_TRUE(cleaned.co[2].is_zero());
    // The switch is global and read by the conditioning step, so it goes back to 0 before the
    // second run and before other tests.
    keep_small_coefficients = 1;
    polyp kept = with;
    kept.clean_small_coefficients();
    EXPECT_FALSE(kept.co[2].is_zero());
    const rootp k = rootp::roots_of(with);
    keep_small_coefficients = 0;
    const rootp c = rootp::roots_of(with);
    // The real parts are of order 1 and cancel almost entirely, so they are added in precise;
    // rounding in extended precision would swamp the 1e-30 allowance.
    precise sum_kept = p_0, sum_cleaned = p_0;
    for (int i = 1; i <= 3; ++i) {
        sum_kept += k.root[i].re;
        sum_cleaned += c.root[i].re;
    }
    // The roots sum to minus the s^2 coefficient over the lead: -1e-12 if it was kept, 0 if it was
    // cleaned away.
    EXPECT_LD_NEAR(ld(sum_kept), -1e-12L, 1e-30L);  // Vieta
    EXPECT_LD_NEAR(ld(sum_cleaned), 0.0L, 1e-30L);
}

// ---------------------------------------------------------------------------------------------
// Closed-form families in precise arithmetic

precise machin_arctan_inverse(int x)
{
    // atan(1/x) = sum (-1)^k / ((2k + 1) x^(2k + 1))
    const precise xx = precise(x) * precise(x);
    precise power = p_1 / precise(x);
    precise sum = p_0;
    for (int k = 0; k < 200; ++k) {
        const precise term = power / precise(2 * k + 1);
        if (k % 2) sum -= term; else sum += term;
        power = power / xx;
        // For x = 5 each step shrinks the power by 25, so the loop ends after 67 terms and the
        // bound of 200 is not reached.
        if (ld(term) < 1e-95L) break;
    }
    return sum;
}

const precise& precise_pi()
{
    // Machin's formula, pi/4 = 4 atan(1/5) - atan(1/239), multiplied by 4. The static makes the
    // two series run once, on the first call.
    static const precise pi = p_16 * machin_arctan_inverse(5) - p_4 * machin_arctan_inverse(239);
    return pi;
}

// sin, cos (alternating series) and sinh, cosh (positive series) of x.
void series(const precise& x, bool hyperbolic, precise& odd, precise& even)
{
    odd = p_0;
    even = p_0;
    precise term = p_1;  // x^k / k!
    for (int k = 0; k < 400; ++k) {
        // The terms are those of the exponential series, sorted by parity. For sin and cos the
        // signs go in pairs: k = 0, 1 plus, k = 2, 3 minus, and so on, giving 1 - x^2/2! and x -
        // x^3/3!.
        const bool negative = !hyperbolic && (k / 2) % 2 == 1;
        precise& target = k % 2 ? odd : even;
        if (negative) target -= term; else target += term;
        term = term * x / precise(k + 1);
        if (fabsl(ld(term)) < 1e-95L && k > 4) break;
    }
}

std::vector<complexp> precise_closed_form(root_families::family f, int n)
{
    std::vector<complexp> r;
    const precise& pi = precise_pi();
    if (f == root_families::family::butterworth) {
        // The roots lie on the left half of the unit circle. For n = 3 the angles are 120, 180 and
        // 240 degrees.
        for (int k = 1; k <= n; ++k) {
            precise s, c;
            series(pi * precise(2 * k + n - 1) / precise(2 * n), false, s, c);
            r.emplace_back(c, s);
        }
        return r;
    }
    // Every family other than the 1 dB one is treated as 0.1 dB from here on, so bessel must not
    // be passed in; its caller takes another branch.
    const long double e =
        root_families::ripple_factor(f == root_families::family::chebyshev_1db ? 1.0L : 0.1L);
    precise sh, ch;
    // The argument is known only to extended precision. This shifts the ellipse of the roots
    // slightly but does no harm, because the polynomial is built from these same roots.
    series(precise(asinhl(1.0L / e) / n), true, sh, ch);
    for (int k = 1; k <= n; ++k) {
        precise s, c;
        series(pi * precise(2 * k - 1) / precise(2 * n), false, s, c);
        // For odd n the middle root, such as k = 3 of n = 5, is real. Its cosine from the series
        // may leave a tiny residue, so the zero is written explicitly.
        r.emplace_back(-(sh * s), 2 * k - 1 == n ? p_0 : ch * c);
    }
    return r;
}

polyp precise_from_roots(const std::vector<complexp>& roots)
{
    std::vector<complexp> c{cp_one};
    for (const complexp& z : roots) {
        // Multiplies by (s - z): each coefficient moves up one power, and z times it is subtracted
        // in place. Roots -1 and -2 take {1} to {1, 1} and then to {2, 3, 1}.
        std::vector<complexp> d(c.size() + 1, cp_zero);
        for (std::size_t i = 0; i < c.size(); ++i) {
            d[i + 1] += c[i];
            d[i] -= z * c[i];
        }
        c = d;
    }
    polyp p;
    p.or = static_cast<int>(roots.size());
    // Imaginary parts are discarded, which is right only if complex roots come with their
    // conjugates; then just rounding residue is lost.
    for (std::size_t i = 0; i < c.size(); ++i) p.co[i] = c[i].re;
    return p;
}

// Exact integer coefficients of the Bessel polynomial theta_n, built by products of integers.
polyp bessel_theta(int n)
{
    polyp p;
    p.or = n;
    for (int k = 0; k <= n; ++k) {
        precise v = p_1;
        // The coefficient of s^k is (2n - k)!/((n - k)! k! 2^(n - k)). For n = 2 and k = 1 this is
        // 2 * 3 / 1 / 2 = 3, from 3 + 3s + s^2. The product comes first so that the divisions stay
        // whole: n consecutive integers are divisible by n!.
        for (int i = n - k + 1; i <= 2 * n - k; ++i) v = v * precise(i);
        for (int i = 2; i <= k; ++i) v = v / precise(i);
        for (int i = 0; i < n - k; ++i) v = v / p_2;
        p.co[k] = v;
    }
    return p;
}

// Largest |found - expected| / |expected|, the differences taken in precise arithmetic.
long double precise_worst_error(const rootp& found, const std::vector<complexp>& expected)
{
    // A wrong number of roots gives infinity, which fails whatever bound the caller sets.
    if (found.or != static_cast<int>(expected.size())) return INFINITY;
    std::vector<bool> taken(expected.size(), false);
    long double worst = 0;
    for (int i = 1; i <= found.or; ++i) {
        long double best = INFINITY;
        std::size_t best_j = 0;
        for (std::size_t j = 0; j < expected.size(); ++j) {
            // Each expected root can be matched once. Otherwise a root found twice would hide one
            // that was missed, since both copies would match the same neighbour.
            if (taken[j]) continue;
            const complexp d = found.root[i] - expected[j];
            // The error is relative to the expected root, so none of the expected roots may be
            // zero.
            const long double rel = hypotl(ld(d.re), ld(d.im)) /
                                    hypotl(ld(expected[j].re), ld(expected[j].im));
            if (rel < best) {
                best = rel;
                best_j = j;
            }
        }
        taken[best_j] = true;
        worst = std::max(worst, best);
    }
    return worst;
}

class PreciseFamilies : public ::testing::TestWithParam<root_families::family_case> {};

TEST_P(PreciseFamilies, RootsMeetTheAcceptanceLevel)
{
    const auto [f, n] = GetParam();
    std::vector<complexp> expected;
    polyp p;
    if (f == root_families::family::bessel) {
        // The table holds the roots of the scaled polynomial; theta_n's are r = theta_n(0)^(1/n)
        // times larger (r known to extended precision).
        p = bessel_theta(n);
        // For n = 3 the constant is 15, so r is about 2.466. Its extended-precision rounding is
        // far below the 1e-12 being tested.
        const long double r = powl(ld(p.co[0]), 1.0L / n);
        for (const auto& z : root_families::closed_form_roots(f, n))
            expected.emplace_back(precise(z.real() * r), precise(z.imag() * r));
    } else {
        expected = precise_closed_form(f, n);
        // The coefficients stay in multi-precision throughout, since at high orders rounding them
        // would move the roots by itself and the error measured would not be the finder's.
        p = precise_from_roots(expected);
    }
    // The conditioning of the entry turns a constant coefficient below 1e-9 of the leading one
    // into a zero root; the Chebyshev polynomials from order 35 have one (a legitimate product of
    // small pole moduli), so the finder is measured with the conditioning off.
    keep_small_coefficients = 1;
    const rootp r = rootp::roots_of(p);
    keep_small_coefficients = 0;
    EXPECT_TRUE(root_families::well_formed(r, parts));
    // The acceptance level of the program's prototypes: 1e-12 relative on every root.
    EXPECT_LE(precise_worst_error(r, expected), 1e-12L);
}

std::vector<root_families::family_case> precise_cases()
{
    using root_families::family;
    std::vector<root_families::family_case> cases;
    // Four families at eleven orders make 44 cases, ending at 43, the highest order a polyp
    // accepts.
    for (family f : {family::butterworth, family::chebyshev_1db, family::chebyshev_01db, family::bessel})
        for (int n : {3, 5, 8, 12, 16, 20, 25, 30, 35, 40, 43}) cases.push_back({f, n});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Orders, PreciseFamilies, ::testing::ValuesIn(precise_cases()),
                         root_families::case_name);

}  // namespace
