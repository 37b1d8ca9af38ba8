/*
 * Checks complexp arithmetic mostly for exact results, with tolerances kept for randomly drawn
 * operands and one square root. A table of operand pairs goes through the product and quotient
 * operators, and each result is compared part by part with a value built from real precise
 * operations, which pins both the special values and the order in which terms are combined. The
 * tests after it cover construction, scaling by reals, sums and sign changes, agreement with
 * complexl arithmetic, and the modulus and root.
 */
#include "numeric/complexp.h"
#include "numeric/tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <string>

using numeric_test::eps;
using numeric_test::relatively_near;

// Relative accuracy of the precise division (see precise_test.cpp).
const long double precise_accuracy = ldexpl(1.0L, -234);

namespace {

bool same(const complexp& a, const complexp& b)
{
    // Goes through is_identical instead of ==, since expected values spell out even the sign of a
    // zero, such as (-p_0, -p_0) for 0 / -1.
    return a.re.is_identical(b.re) && a.im.is_identical(b.im);
}

::testing::AssertionResult identical(const complexp& a, const complexp& b)
{
    if (same(a, b)) return ::testing::AssertionSuccess();
    std::ostringstream os;
    // Twenty-one digits tell any two long doubles with a 64-bit significand apart, but a precise
    // part holds more than that, so two results that print alike here can still differ further
    // down.
    os.precision(21);
    os << "(" << to_long_double(a.re) << " sign " << a.re.digits[0] << ", "
       << to_long_double(a.im) << " sign " << a.im.digits[0] << ") is not identical to ("
       << to_long_double(b.re) << ", " << to_long_double(b.im) << ")";
    return ::testing::AssertionFailure() << os.str();
}

// The parts pass through long double, so a value such as 1.25 arrives exactly while 1/3 would keep
// long double accuracy only; full() is the way to get longer parts.
complexp cp(long double re, long double im) { return complexp(complexl(re, im)); }

// Full ten-digit parts, so that the general paths run.
precise full(long double numerator, long double denominator)
{
    // Both operands are widened before the division. Dividing the long doubles first would fix the
    // quotient at 64 bits and leave the lower digits empty.
    return precise(numerator) / precise(denominator);
}

struct ShortcutCase {
    const char* name;
    complexp (*op)(complexp, complexp);
    complexp a, b, expected;
};

void PrintTo(const ShortcutCase& c, std::ostream* os) { *os << c.name; }

// Plain functions around the operators give the table pointers of one type, so a row selects its
// operator as data.
complexp mul(complexp a, complexp b) { return a * b; }
complexp div(complexp a, complexp b) { return a / b; }

class ComplexpShortcut : public ::testing::TestWithParam<ShortcutCase> {};

TEST_P(ComplexpShortcut, GivesTheExactResult)
{
    const ShortcutCase& c = GetParam();
    EXPECT_TRUE(identical(c.op(c.a, c.b), c.expected));
}

// These must stay above shortcut_cases, because objects in one source file are initialised in
// order of definition and the table copies them. The denominators 3, 7, 11 and 13 leave none of
// the four with a finite binary or decimal expansion.
const precise x = full(1, 3), y = full(-2, 7), u = full(5, 11), v = full(3, 13);

// The rows also fix conventions that algebra leaves open. A nonzero dividend over zero gives 1e100
// in the real part whatever its sign or direction, so -5 / 0 and 3i / 0 both give (1e100, 0),
// while 0 / 0 gives 0 and not the 1 of equal operands. Unit factors swap or negate parts without
// rounding: (x + iy) * i = -y + ix, and (x + iy) / i = y - ix. In general_product the order of the
// terms matters, since another order may round differently.
const ShortcutCase shortcut_cases[] = {
    {"times_one", mul, {x, y}, cp_one, {x, y}},
    {"divided_by_one", div, {x, y}, cp_one, {x, y}},
    {"times_i", mul, {x, y}, cp_i, {-y, x}},
    {"i_times", mul, cp_i, {x, y}, {-y, x}},
    {"one_times", mul, cp_one, {x, y}, {x, y}},
    {"divided_by_i", div, {x, y}, cp_i, {y, -x}},
    {"divided_by_minus_one", div, {x, y}, cp_minus_one, {-x, -y}},
    {"zero_times", mul, cp_zero, {x, y}, cp_zero},
    {"times_zero", mul, {x, y}, cp_zero, cp_zero},
    {"zero_divided", div, cp_zero, {x, y}, cp_zero},
    {"zero_divided_by_zero", div, cp_zero, cp_zero, cp_zero},
    {"zero_divided_by_minus_one", div, cp_zero, cp_minus_one, {-p_0, -p_0}},
    {"divided_by_itself", div, {x, y}, {x, y}, cp_one},
    {"positive_real_by_zero", div, {p_5, p_0}, cp_zero, {p_ten_100, p_0}},
    {"negative_real_by_zero", div, {-p_5, p_0}, cp_zero, {p_ten_100, p_0}},
    {"imaginary_by_zero", div, {p_0, p_3}, cp_zero, {p_ten_100, p_0}},
    {"general_by_zero", div, {x, y}, cp_zero, {p_ten_100, p_0}},
    {"real_by_imaginary", div, {x, p_0}, {p_0, v}, {p_0, -(x / v)}},
    {"imaginary_by_real", div, {p_0, y}, {u, p_0}, {p_0, y / u}},
    {"real_by_real", div, {x, p_0}, {u, p_0}, {x / u, p_0}},
    {"imaginary_by_imaginary", div, {p_0, y}, {p_0, v}, {y / v, p_0}},
    {"general_by_real", div, {x, y}, {u, p_0}, {x / u, y / u}},
    {"general_by_imaginary", div, {x, y}, {p_0, v}, {y / v, -(x / v)}},
    {"real_times_real", mul, {x, p_0}, {u, p_0}, {x * u, p_0}},
    {"imaginary_times_imaginary", mul, {p_0, y}, {p_0, v}, {-(y * v), p_0}},
    {"imaginary_times_real", mul, {p_0, y}, {u, p_0}, {p_0, y * u}},
    {"real_times_imaginary", mul, {x, p_0}, {p_0, v}, {p_0, x * v}},
    {"general_times_real", mul, {x, y}, {u, p_0}, {x * u, y * u}},
    {"general_times_imaginary", mul, {x, y}, {p_0, v}, {-(y * v), x * v}},
    {"real_times_general", mul, {x, p_0}, {u, v}, {x * u, x * v}},
    {"imaginary_times_general", mul, {p_0, y}, {u, v}, {-(y * v), y * u}},
    {"general_product", mul, {x, y}, {u, v}, {x * u - y * v, y * u + x * v}},
};

// The row's name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ComplexpShortcut, ::testing::ValuesIn(shortcut_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Complexp, ConstantsAndConstruction)
{
    EXPECT_TRUE(cp_minus_one.re == p_m1);
    EXPECT_TRUE(cp_minus_one.re.is_identical(-p_1));
    EXPECT_TRUE(cp_minus_one.im.is_identical(p_0));
    EXPECT_TRUE(identical(cp_i, complexp(precise(0), precise(1))));
    EXPECT_TRUE(identical(cp_minus_i, complexp(precise(0), precise(-1))));
    EXPECT_TRUE(identical(complexp(), cp_zero));
    EXPECT_TRUE(identical(complexp(x), complexp(x, p_0)));
    EXPECT_TRUE(identical(make_complexp(x), complexp(x, p_0)));
    EXPECT_TRUE(identical(make_complexp(x, y), complexp(x, y)));
    EXPECT_TRUE(identical(complexp(complexl(0.5L, -2)), complexp(precise(0.5L), precise(-2))));
    complexp z;
    EXPECT_TRUE(identical(z = complexl(1.5L, 2.5L), cp(1.5L, 2.5L)));
    // z still holds the imaginary part 2.5 from the assignment before, so this also shows that
    // assigning a real replaces that part with p_0.
    EXPECT_TRUE(identical(z = x, complexp(x, p_0)));
    const complexl back = to_complexl(cp(1.25L, -3.5L));
    EXPECT_EQ(back, complexl(1.25L, -3.5L));
}

TEST(Complexp, MultiplicationByARealAndDivisionByAReal)
{
    const complexp z(x, y);
    // Each check works on a temporary copy, so the compound operator never changes z and the
    // checks do not depend on their order.
    EXPECT_TRUE(identical(complexp(z) *= p_0, cp_zero));
    EXPECT_TRUE(identical(complexp(z) *= p_1, z));
    EXPECT_TRUE(identical(complexp(z) *= p_m1, complexp(-x, -y)));
    EXPECT_TRUE(identical(complexp(cp_one) *= u, complexp(u, p_0)));
    EXPECT_TRUE(identical(complexp(cp_minus_one) *= u, complexp(-u, p_0)));
    EXPECT_TRUE(identical(complexp(cp_i) *= u, complexp(p_0, u)));
    EXPECT_TRUE(identical(complexp(cp_minus_i) *= u, complexp(p_0, -u)));
    EXPECT_TRUE(identical(complexp(z) *= u, complexp(x * u, y * u)));
    EXPECT_TRUE(identical(complexp(z) /= p_1, z));
    EXPECT_TRUE(identical(complexp(z) /= p_m1, complexp(-x, -y)));
    EXPECT_TRUE(identical(complexp(z) /= u, complexp(x / u, y / u)));
    // A zero real divisor: nonzero parts become 1e100, a zero part stays.
    EXPECT_TRUE(identical(complexp(x, p_0) /= p_0, complexp(p_ten_100, p_0)));
}

TEST(Complexp, NegativeZeroPartsAreNotShortcuts)
{
    const complexp z(x, -p_0);  // imaginary part a zero with sign slot 1
    // Not recognised as real: the product takes the general formula, not the real one.
    const complexp product = z * complexp(u, v);
    // The expected value writes out the products with -p_0 too, so it follows the general formula
    // term by term, signs of zeros included.
    EXPECT_TRUE(identical(product, complexp(x * u - (-p_0) * v, (-p_0) * u + x * v)));
    EXPECT_TRUE(identical(complexp(x, -p_0) / cp_zero, complexp(p_ten_100, p_0)));
}

TEST(Complexp, AdditionSubtractionAndSigns)
{
    const complexp a(x, y), b(u, v);
    EXPECT_TRUE(identical(a + b, complexp(x + u, y + v)));
    EXPECT_TRUE(identical(a - b, complexp(x - u, y - v)));
    EXPECT_TRUE(identical(-a, complexp(-x, -y)));
    EXPECT_TRUE(identical(conj(a), complexp(x, -y)));
    complexp c = a;
    c.negate();
    EXPECT_TRUE(identical(c, -a));
    const complexl z(0.75L, -1.5L);
    complexp w = b;
    EXPECT_TRUE(identical(w -= z, complexp(u - precise(0.75L), v - precise(-1.5L))));
    // With a complexl on the left, the result must be the exact negation of the reversed
    // difference.
    EXPECT_TRUE(identical(z - b, -(b - complexp(z))));
    EXPECT_TRUE(identical(complexp(b) -= complexp(z), b - complexp(z)));
}

TEST(Complexp, GeneralArithmeticAgreesWithTheExtendedComplexAndRoundTrips)
{
    // The fixed seed repeats the same draws on one build. Another standard library or compiler may
    // give other operands, because the distribution's algorithm and the evaluation order of the
    // arguments are not prescribed, so the bounds must hold for any draw.
    std::mt19937_64 engine(99);
    // The numerators run from -95 to 97 and are never zero, so no part of a or b is zero and the
    // zero, real and imaginary shortcuts stay out of play.
    std::uniform_int_distribution<int> n(-48, 48), d(1, 89);  // odd numerators: 2n + 1
    for (int i = 0; i < 300; ++i) {
        const complexp a(full(2 * n(engine) + 1, d(engine)), full(2 * n(engine) + 1, d(engine)));
        const complexp b(full(2 * n(engine) + 1, d(engine)), full(2 * n(engine) + 1, d(engine)));
        const complexl la = to_complexl(a), lb = to_complexl(b);
        const complexl product = to_complexl(a * b), quotient = to_complexl(a / b);
        const complexl lp = la * lb, lq = la / lb;
        const long double pm = abs(lp), qm = abs(lq);
        // Each part within a few extended roundings of the modulus (parts can cancel).
        EXPECT_LE(absl(product.re - lp.re), 8 * eps * pm) << i;
        EXPECT_LE(absl(product.im - lp.im), 8 * eps * pm) << i;
        EXPECT_LE(absl(quotient.re - lq.re), 16 * eps * qm) << i;
        EXPECT_LE(absl(quotient.im - lq.im), 16 * eps * qm) << i;
        // (a / b) * b comes back to a far beyond extended precision: to the relative accuracy
        // of the precise division, times a few operations.
        const complexp back = (a / b) * b;
        // The difference is formed in precise and converted afterwards. Converting back and a
        // first would round away anything below long double accuracy, far above the bound of 64 *
        // 2^-234 = 2^-228.
        const complexp error = back - a;
        const long double scale = to_long_double(abs(a));
        EXPECT_LE(absl(to_long_double(error.re)), 64 * precise_accuracy * scale) << i;
        EXPECT_LE(absl(to_long_double(error.im)), 64 * precise_accuracy * scale) << i;
    }
}

TEST(Complexp, ModulusAndSquareRoot)
{
    EXPECT_TRUE(abs(cp(0, -3)).is_identical(precise(3)));
    EXPECT_TRUE(abs(cp(-4, 0)).is_identical(precise(4)));
    EXPECT_TRUE(abs(cp_zero).is_identical(p_0));
    // Off the axes the modulus is expected to be the long double one widened to precise, so it
    // carries no more than long double accuracy.
    EXPECT_TRUE(abs(cp(3, 4)).is_identical(precise(abs(complexl(3, 4)))));
    EXPECT_TRUE(abs(cp(3, 4)) == 5.0L);
    EXPECT_TRUE(identical(sqrt(cp(4, 0)), complexp(p_2, p_0)));
    EXPECT_TRUE(identical(sqrt(cp(-4, 0)), complexp(p_0, p_2)));
    // (1 + i)^2 = 2i and (1 - i)^2 = -2i, so the root keeps a positive real part and takes the
    // sign of the imaginary part.
    EXPECT_TRUE(identical(sqrt(cp(0, 2)), complexp(p_1, p_1)));
    EXPECT_TRUE(identical(sqrt(cp(0, -2)), complexp(p_1, p_m1)));
    EXPECT_TRUE(identical(sqrt(cp_zero), cp_zero));
    const complexp z = cp(-3, 4);  // the principal root is (1, 2)
    // As with the modulus, a general root equals the complexl root widened. Since (1 + 2i)^2 = 1 -
    // 4 + 4i = -3 + 4i, the parts are then compared with 1 and 2.
    EXPECT_TRUE(identical(sqrt(z), complexp(sqrt(complexl(-3, 4)))));
    const complexl r = to_complexl(sqrt(z));
    EXPECT_TRUE(relatively_near(r.re, 1, 16));
    EXPECT_TRUE(relatively_near(r.im, 2, 16));
}

}  // namespace
