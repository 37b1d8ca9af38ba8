#include "numeric/complexl.h"
#include "numeric/tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <ostream>
#include <string>

// This file's own names, apart from those of the other tests compiled with it.
namespace complexl_test_file {

using numeric_test::eps;
using numeric_test::relatively_near;

// Printing for readable failures (found by argument-dependent lookup in the global namespace).
void PrintTo(const complexl& z, std::ostream* os)
{
    os->precision(21);
    *os << "(" << z.re << ", " << z.im << ")";
}

namespace {

// Bitwise-exact equality: the sign of a zero part counts.
::testing::AssertionResult identical(complexl a, complexl b)
{
    if (a.re == b.re && a.im == b.im && std::signbit(a.re) == std::signbit(b.re) &&
        std::signbit(a.im) == std::signbit(b.im))
        return ::testing::AssertionSuccess();
    std::ostringstream os;
    PrintTo(a, &os);
    os << " is not exactly ";
    PrintTo(b, &os);
    return ::testing::AssertionFailure() << os.str();
}

// Operations with exact results: the shortcuts must give these without rounding.
struct ExactCase {
    const char* name;
    complexl (*op)(complexl, complexl);
    complexl a, b, expected;
};

void PrintTo(const ExactCase& c, std::ostream* os) { *os << c.name; }

complexl mul(complexl a, complexl b) { return a * b; }
complexl div(complexl a, complexl b) { return a / b; }
complexl par(complexl a, complexl b) { return par_combine(a, b); }

class ComplexlExact : public ::testing::TestWithParam<ExactCase> {};

TEST_P(ComplexlExact, GivesTheExactResult)
{
    const ExactCase& c = GetParam();
    EXPECT_TRUE(identical(c.op(c.a, c.b), c.expected));
}

const ExactCase exact_cases[] = {
    {"times_one_unchanged", mul, {2, 3}, {1, 0}, {2, 3}},
    {"times_minus_one", mul, {2, 3}, {-1, 0}, {-2, -3}},
    {"i_times_i", mul, {0, 1}, {0, 1}, {-1, 0}},
    {"real_times_real_stays_real", mul, {5, 0}, {7, 0}, {35, 0}},
    {"zero_times_anything_unchanged", mul, {0, -0.0L}, {2, 3}, {0, -0.0L}},
    {"times_zero", mul, {2, 3}, {0, 0}, {0, 0}},
    {"one_times_w", mul, {1, 0}, {2, 3}, {2, 3}},
    {"i_times_w", mul, {0, 1}, {2, 3}, {-3, 2}},
    {"w_times_i", mul, {2, 3}, {0, 1}, {-3, 2}},
    {"imaginary_times_imaginary", mul, {0, 2}, {0, 3}, {-6, 0}},
    {"imaginary_times_real", mul, {0, 2}, {3, 0}, {0, 6}},
    {"real_times_imaginary", mul, {2, 0}, {0, 3}, {0, 6}},
    {"general_times_real", mul, {2, 3}, {4, 0}, {8, 12}},
    {"general_times_imaginary", mul, {2, 3}, {0, 4}, {-12, 8}},
    {"real_times_general", mul, {2, 0}, {4, 5}, {8, 10}},
    {"imaginary_times_general", mul, {0, 2}, {4, 5}, {-10, 8}},
    {"general_product", mul, {1, 2}, {3, 4}, {-5, 10}},
    // Where two shortcuts apply the first of the order w = 1, w = -1, z = 0, w = 0, z = 1,
    // z = i, w = i answers, and the signs of the zero parts tell which did.
    {"minus_one_before_one", mul, {1, 0}, {-1, 0}, {-1, -0.0L}},
    {"minus_one_turns_a_zero", mul, {0, 0}, {-1, 0}, {-0.0L, -0.0L}},
    {"one_keeps_a_zero", mul, {0, -0.0L}, {1, 0}, {0, -0.0L}},
    {"i_before_imaginary_times_real", mul, {0, 1}, {3, 0}, {-0.0L, 3}},
    {"i_before_real_times_imaginary", mul, {2, 0}, {0, 1}, {-0.0L, 2}},
    {"divide_by_zero", div, {2, 3}, {0, 0}, {0, 0}},
    {"divide_by_self", div, {2, 3}, {2, 3}, {1, 0}},
    {"divide_by_i", div, {2, 3}, {0, 1}, {3, -2}},
    {"divide_by_one", div, {2, 3}, {1, 0}, {2, 3}},
    {"divide_by_minus_one", div, {2, 3}, {-1, 0}, {-2, -3}},
    {"zero_divided", div, {0, 0}, {2, 3}, {0, 0}},
    {"range_guard", div, {1, 1}, {1e2469L, 1}, {0, 0}},
    {"huge_equal_operands", div, {1e2469L, 1}, {1e2469L, 1}, {1, 0}},
    {"imaginary_by_imaginary", div, {0, 6}, {0, 3}, {2, 0}},
    {"real_by_imaginary", div, {6, 0}, {0, 3}, {0, -2}},
    {"real_by_real", div, {6, 0}, {3, 0}, {2, 0}},
    {"imaginary_by_real", div, {0, 6}, {3, 0}, {0, 2}},
    {"general_by_real", div, {6, 9}, {3, 0}, {2, 3}},
    {"general_by_imaginary", div, {6, 9}, {0, 3}, {3, -2}},
    {"general_quotient", div, {-5, 10}, {3, 4}, {1, 2}},
    {"squares_underflow", div, {1, 1}, {1e-3000L, 1e-3000L}, {0, 0}},
    {"par_resonance", par, {1, 2}, {-1, -2}, {minus_ten_100, 0}},
    {"par_short_circuit", par, {1, 2}, {0, 0}, {0, 0}},
    {"par_short_circuit_left", par, {0, 0}, {1, 2}, {0, 0}},
    {"par_general", par, {2, 2}, {2, -2}, {2, 0}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ComplexlExact, ::testing::ValuesIn(exact_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Complexl, DefaultIsZeroAndConstantsHoldTheirValues)
{
    EXPECT_TRUE(identical(complexl(), complexl(0, 0)));
    complexl array[3];
    for (const complexl& z : array) EXPECT_TRUE(identical(z, cl_zero));
    EXPECT_TRUE(identical(cl_i, complexl(0, 1)));
    EXPECT_TRUE(identical(cl_minus_i, complexl(0, -1)));
    EXPECT_TRUE(identical(cl_one, complexl(1, 0)));
    EXPECT_TRUE(identical(cl_minus_one, complexl(-1, 0)));
    EXPECT_TRUE(identical(complexl(2.5), complexl(2.5L, 0)));
    EXPECT_TRUE(identical(complexl(0.1, 0.2L), complexl(static_cast<long double>(0.1), 0.2L)));
}

TEST(Complexl, RealFactorShortcuts)
{
    const complexl z(2, 3);
    EXPECT_TRUE(identical(z * 0.0L, cl_zero));
    EXPECT_TRUE(identical(z * 1.0L, z));
    EXPECT_TRUE(identical(-1.0L * z, complexl(-2, -3)));
    EXPECT_TRUE(identical(cl_one * 5.0, complexl(5, 0)));
    EXPECT_TRUE(identical(5.0 * cl_minus_one, complexl(-5, 0)));
    EXPECT_TRUE(identical(cl_i * 5.0L, complexl(0, 5)));
    EXPECT_TRUE(identical(cl_minus_i * 5.0L, complexl(0, -5)));
    EXPECT_TRUE(identical(z * 2.0, complexl(4, 6)));
}

TEST(Complexl, RealDivisorAndRealDividend)
{
    const complexl z(2, 3);
    EXPECT_TRUE(identical(z / 0.0L, cl_zero));
    EXPECT_TRUE(identical(z / 0.0, cl_zero));  // the double form is guarded as well
    EXPECT_TRUE(identical(z / 1.0, z));
    EXPECT_TRUE(identical(z / -1.0L, complexl(-2, -3)));
    EXPECT_TRUE(identical(z / 2.0L, complexl(1, 1.5L)));
    EXPECT_TRUE(identical(1.0L / cl_i, complexl(0, -1)));
    EXPECT_TRUE(identical(2.0 / complexl(0, 0), cl_zero));
    EXPECT_TRUE(identical(6.0L / complexl(0, 3), complexl(0, -2)));
}

TEST(Complexl, AdditionAndSubtractionWithReals)
{
    const complexl z(2, 3);
    EXPECT_TRUE(identical(z + 1.0L, complexl(3, 3)));
    EXPECT_TRUE(identical(1.0L + z, complexl(3, 3)));
    EXPECT_TRUE(identical(z + 1.0, complexl(3, 3)));
    EXPECT_TRUE(identical(z - 1.0L, complexl(1, 3)));
    EXPECT_TRUE(identical(z - 1.0, complexl(1, 3)));
    EXPECT_TRUE(identical(1.0L - z, complexl(-1, -3)));
    EXPECT_TRUE(identical(1.0 - z, complexl(-1, -3)));
    EXPECT_TRUE(identical(z + complexl(1, 1), complexl(3, 4)));
    EXPECT_TRUE(identical(z - complexl(1, 1), complexl(1, 2)));
    EXPECT_TRUE(identical(-z, complexl(-2, -3)));
    EXPECT_TRUE(identical(conj(z), complexl(2, -3)));
}

TEST(Complexl, InPlaceOperatorsReturnTheNewValue)
{
    complexl z(2, 3);
    EXPECT_TRUE(identical(z *= complexl(0, 1), complexl(-3, 2)));
    EXPECT_TRUE(identical(z, complexl(-3, 2)));
    EXPECT_TRUE(identical(z.negate(), complexl(3, -2)));
    EXPECT_TRUE(identical(z, complexl(3, -2)));
    EXPECT_TRUE(identical(z /= complexl(3, -2), cl_one));
    EXPECT_TRUE(identical(z += cl_i, complexl(1, 1)));
    EXPECT_TRUE(identical(z -= cl_one, complexl(0, 1)));
}

TEST(Complexl, DivisionAgreesWithTheTextbookQuotient)
{
    // Closed form: (x + iy) / (u + iv) = ((xu + yv) + i(yu - xv)) / (u^2 + v^2).
    const complexl cases[][2] = {{{1.5L, -2.25L}, {0.3L, 0.7L}},
                                 {{-7, 11}, {13, -17}},
                                 {{1e-30L, 3e-30L}, {2e20L, -5e19L}},
                                 {{pi, sqrt2}, {ln2, golden}}};
    for (const auto& c : cases) {
        const complexl z = c[0], w = c[1];
        const long double d = w.re * w.re + w.im * w.im;
        const complexl q = z / w;
        EXPECT_TRUE(relatively_near(q.re, (z.re * w.re + z.im * w.im) / d, 8));
        EXPECT_TRUE(relatively_near(q.im, (z.im * w.re - z.re * w.im) / d, 8));
        const complexl back = q * w;  // round trip
        EXPECT_TRUE(relatively_near(back.re, z.re, 16));
        EXPECT_TRUE(relatively_near(back.im, z.im, 16));
    }
}

TEST(Complexl, ParallelCombination)
{
    EXPECT_TRUE(identical(par_combine(3.0L, complexl(6, 0)), complexl(2, 0)));
    EXPECT_TRUE(identical(par_combine(0.0L, complexl(6, 1)), cl_zero));
    EXPECT_TRUE(identical(par_combine(3.0L, complexl(0, 0)), cl_zero));
    EXPECT_TRUE(identical(par_combine(-6.0L, complexl(6, 0)), complexl(minus_ten_100, 0)));
    complexl z(1, 1);
    EXPECT_TRUE(identical(z.par_combine_with(complexl(1, -1)), complexl(1, 0)));
    EXPECT_TRUE(identical(z, complexl(1, 0)));
    // z w / (z + w) against the closed form for a resistor parallel to a capacitor's reactance.
    const complexl r(50, 0), x(0, -50);
    const complexl p = par_combine(r, x);
    EXPECT_TRUE(relatively_near(p.re, 25, 4));
    EXPECT_TRUE(relatively_near(p.im, -25, 4));
}

TEST(Complexl, ModulusAndArgument)
{
    EXPECT_EQ(abs(complexl(-3, 0)), 3);
    EXPECT_EQ(abs(complexl(0, -4)), 4);
    EXPECT_EQ(abs(complexl(3, 4)), 5);
    EXPECT_FALSE(std::signbit(abs(complexl(-0.0L, 0))));
    EXPECT_EQ(arg(complexl(0, 0)), 0);
    EXPECT_EQ(arg(complexl(-1, 0)), pi);
    EXPECT_EQ(arg(complexl(0, 1)), pi_2);
    EXPECT_TRUE(relatively_near(arg_deg(complexl(0, 1)), 90, 2));
    EXPECT_TRUE(relatively_near(arg_deg(complexl(1, 1)), 45, 2));
    EXPECT_EQ(arg_unguarded(complexl(0, 0)), atan2l(0.0L, 0.0L));
    EXPECT_TRUE(std::signbit(arg_unguarded(complexl(-0.0L, -0.0L))));
    // Without scaling the squared parts overflow beyond about 1e2466.
    EXPECT_TRUE(std::isinf(abs(complexl(1e2470L, 1e2470L))));
}

TEST(Complexl, PolarForms)
{
    const polarl zero(complexl(0, 0));
    EXPECT_EQ(zero.magnitude, 0);
    EXPECT_EQ(zero.angle, 0);
    const polarl p(complexl(3, 4));
    EXPECT_EQ(p.magnitude, 5);
    EXPECT_EQ(p.angle, atan2l(4.0L, 3.0L));
    const complexl z = to_complexl(polarl(2, pi_2));
    EXPECT_EQ(z.im, 2);
    EXPECT_NE(z.re, 0);  // the cosine of the rounded angle
    EXPECT_LT(absl(z.re), 4 * eps);
    const complexl w = polar(2, pi_4);
    EXPECT_TRUE(relatively_near(w.re, sqrt2, 4));
    EXPECT_TRUE(relatively_near(w.im, sqrt2, 4));
    const polarl q = to_polarl(complexl(-3, 0));
    EXPECT_EQ(q.magnitude, 3);
    EXPECT_EQ(q.angle, pi);
    EXPECT_TRUE(identical(polar_parts(complexl(0, -2)), complexl(2, minus_pi_2)));
    const complexl round_trip = complexl(polarl(complexl(1.25L, -0.5L)));
    EXPECT_TRUE(relatively_near(round_trip.re, 1.25L, 4));
    EXPECT_TRUE(relatively_near(round_trip.im, -0.5L, 4));
}

TEST(Complexl, ComparisonsWithRealsUseModuli)
{
    const complexl z(3, 4);
    EXPECT_TRUE(z < 6.0L);
    EXPECT_FALSE(z < -4.0L);
    EXPECT_TRUE(z > -4.0L);
    EXPECT_TRUE(z > 4.0);
    EXPECT_TRUE(5.5L > z);
    EXPECT_TRUE(4.0L < z);
    EXPECT_TRUE(z <= 5.0L);
    EXPECT_TRUE(z <= -5.0);
    EXPECT_FALSE(z < 5.0);
    EXPECT_TRUE(complexl(2, 0) == 2.0L);
    EXPECT_TRUE(complexl(2, 0) == 2.0);
    EXPECT_FALSE(complexl(2, 1e-30L) == 2.0L);
    EXPECT_TRUE(complexl(2, 1e-30L) != 2.0L);
    EXPECT_TRUE(z == complexl(3, 4));
    EXPECT_TRUE(z != complexl(3, -4));
    const complexl nan(std::numeric_limits<long double>::quiet_NaN(), 0);
    EXPECT_FALSE(nan < 1.0L);
    EXPECT_FALSE(nan > 1.0L);
    EXPECT_FALSE(nan <= 1.0L);
    EXPECT_FALSE(nan == nan);
    // A NaN never takes the shortcut that would answer without arithmetic.
    EXPECT_TRUE(std::isnan((nan * complexl(2, 3)).re));
}

}  // namespace

}  // namespace complexl_test_file
