#include "numeric/complexl.h"
#include "numeric/tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <ostream>
#include <string>

using numeric_test::eps;
using numeric_test::runtime;

namespace {

using stdc = std::complex<long double>;

stdc to_std(complexl z) { return stdc(z.re, z.im); }

// |a - b| <= k eps |b|, measured on the complex modulus: the outside reference is the
// standard library's complex type, an independent implementation.
::testing::AssertionResult close_to(complexl a, stdc b, long double k)
{
    const long double diff = std::abs(to_std(a) - b);
    if (diff <= k * eps * std::abs(b)) return ::testing::AssertionSuccess();
    std::ostringstream os;
    os.precision(21);
    os << "(" << a.re << ", " << a.im << ") vs " << b << ": " << diff / (eps * std::abs(b))
       << " eps";
    return ::testing::AssertionFailure() << os.str();
}

bool identical(complexl a, complexl b) { return a.re == b.re && a.im == b.im; }

// General arguments (both parts nonzero) in the range where every formula is well conditioned.
const complexl general_points[] = {{0.5L, 0.25L}, {-1.25L, 0.75L}, {2, -3}, {-0.3L, -1.7L},
                                   {3.5L, 0.1L}};

struct FunctionCase {
    const char* name;
    complexl (*ours)(complexl);
    stdc (*reference)(const stdc&);
    long double tolerance;  // in units of eps, relative to the modulus of the result
};

void PrintTo(const FunctionCase& c, std::ostream* os) { *os << c.name; }

class ComplexlFunction : public ::testing::TestWithParam<FunctionCase> {};

TEST_P(ComplexlFunction, AgreesWithTheStandardLibraryAtGeneralPoints)
{
    const FunctionCase& c = GetParam();
    for (const complexl z : general_points) {
        SCOPED_TRACE(testing::Message() << "z = (" << static_cast<double>(z.re) << ", "
                                        << static_cast<double>(z.im) << ")");
        EXPECT_TRUE(close_to(c.ours(z), c.reference(to_std(z)), c.tolerance));
    }
}

const FunctionCase function_cases[] = {
    {"exp", exp, [](const stdc& z) { return std::exp(z); }, 8},
    {"log", log, [](const stdc& z) { return std::log(z); }, 16},
    {"sqrt", sqrt, [](const stdc& z) { return std::sqrt(z); }, 16},
    {"sin", sin, [](const stdc& z) { return std::sin(z); }, 32},
    {"cos", cos, [](const stdc& z) { return std::cos(z); }, 32},
    {"sinh", sinh, [](const stdc& z) { return std::sinh(z); }, 32},
    {"cosh", cosh, [](const stdc& z) { return std::cosh(z); }, 32},
    {"tanh", tanh, [](const stdc& z) { return std::tanh(z); }, 64},
    {"csch", csch, [](const stdc& z) { return stdc(1) / std::sinh(z); }, 64},
    {"coth", coth, [](const stdc& z) { return stdc(1) / std::tanh(z); }, 64},
    {"sinc", sinc, [](const stdc& z) { return std::sin(z) / z; }, 32},
    {"sinhc", sinhc, [](const stdc& z) { return std::sinh(z) / z; }, 32},
    {"acos", acos, [](const stdc& z) { return std::acos(z); }, 64},
};

INSTANTIATE_TEST_SUITE_P(Functions, ComplexlFunction, ::testing::ValuesIn(function_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ComplexlFunctions, IntegerPowers)
{
    EXPECT_TRUE(identical(pow(complexl(0, 1), 2), complexl(-1, 0)));
    EXPECT_TRUE(identical(pow(complexl(2, 0), -3), complexl(0.125L, 0)));
    EXPECT_TRUE(identical(pow(complexl(2, 3), 0), cl_one));
    EXPECT_TRUE(identical(pow(complexl(1, 1), 6), complexl(0, -8)));
    EXPECT_TRUE(identical(pow(complexl(1, 1), -6), complexl(0, 0.125L)));
    EXPECT_TRUE(identical(pow(complexl(1, 1), 8), complexl(16, 0)));
    EXPECT_TRUE(identical(pow(complexl(1, 1), -8), complexl(0.0625L, 0)));
    EXPECT_TRUE(identical(pow(complexl(0, 0), -2), cl_zero));  // 1/0 is guarded to 0
    EXPECT_TRUE(identical(pow(complexl(1, 1), 5), complexl(-4, -4)));
    // Every power from -20 to 20 against the standard library.
    const complexl z(0.9L, -0.4L);
    for (int n = -20; n <= 20; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(close_to(pow(z, n), std::pow(to_std(z), n), 64));
    }
    // Beyond |n| = 20 the power goes through exp(n log z).
    const complexl p21 = pow(complexl(1, 1), 21);
    EXPECT_TRUE(identical(p21, exp(21.0L * log(complexl(1, 1)))));
    EXPECT_TRUE(close_to(p21, stdc(-1024, -1024), 64));  // (1 + i)^21 = -1024 (1 + i)
}

TEST(ComplexlFunctions, RealPowers)
{
    const complexl r = pow(complexl(-8, 0), c_1_3);
    EXPECT_EQ(r.im, 0);
    EXPECT_LD_NEAR(r.re, -2, 8 * eps);
    const complexl z(2, 3);
    EXPECT_TRUE(identical(pow(z, 1.0L), z));
    EXPECT_TRUE(identical(pow(z, 0.0L), cl_one));
    EXPECT_TRUE(identical(pow(z, -1.0L), c_1 / z));
    EXPECT_TRUE(close_to(pow(z, 0.5L), std::pow(to_std(z), 0.5L), 32));
    EXPECT_TRUE(close_to(pow(z, 2.5L), std::pow(to_std(z), 2.5L), 64));
}

TEST(ComplexlFunctions, SquareRootShortcuts)
{
    EXPECT_TRUE(identical(sqrt(complexl(-4, 0)), complexl(0, 2)));
    EXPECT_TRUE(identical(sqrt(complexl(0, 2)), complexl(1, 1)));
    EXPECT_TRUE(identical(sqrt(complexl(0, -2)), complexl(1, -1)));
    EXPECT_TRUE(identical(sqrt(complexl(1, 0)), complexl(1, 0)));
    EXPECT_TRUE(identical(sqrt(complexl(9, 0)), complexl(3, 0)));
    EXPECT_TRUE(identical(sqrt(complexl(0, 0)), cl_zero));
    const complexl z(-3, 4);  // sqrt = (1, 2)
    const complexl s = sqrt(z);
    EXPECT_TRUE(close_to(s, stdc(1, 2), 16));
    EXPECT_TRUE(close_to(s * s, to_std(z), 32));
}

TEST(ComplexlFunctions, ExponentialAndLogarithmShortcuts)
{
    EXPECT_TRUE(identical(exp(complexl(0, 0)), complexl(1, 0)));
    const complexl e2 = exp(complexl(2, 0));
    EXPECT_EQ(e2.im, 0);
    EXPECT_EQ(e2.re, expl(runtime(2)));
    EXPECT_TRUE(identical(exp(complexl(0, pi)), complexl(cosl(pi), sinl(pi))));
    EXPECT_TRUE(identical(log(complexl(0, 0)), cl_zero));
    EXPECT_TRUE(identical(log(complexl(-1, 0)), complexl(0, pi)));
    EXPECT_TRUE(identical(log(complexl(0, -1)), complexl(0, minus_pi_2)));
    EXPECT_TRUE(identical(log(complexl(0, 1)), complexl(0, pi_2)));
    EXPECT_TRUE(identical(log(complexl(1, 0)), cl_zero));
    for (const complexl z : general_points) {
        EXPECT_TRUE(close_to(exp(log(z)), to_std(z), 32));  // round trip
    }
}

TEST(ComplexlFunctions, HyperbolicSaturationAndPoles)
{
    EXPECT_TRUE(identical(tanh(complexl(60, 1)), complexl(1, 0)));
    EXPECT_TRUE(identical(tanh(complexl(-60, 1)), complexl(-1, 0)));
    EXPECT_TRUE(identical(coth(complexl(0, 0)), complexl(ten_100, 0)));
    EXPECT_TRUE(identical(coth(complexl(60, 1)), cl_one));
    EXPECT_TRUE(identical(coth(complexl(-60, 1)), cl_minus_one));
    EXPECT_TRUE(identical(csch(complexl(0, 0)), complexl(ten_100, 0)));
    EXPECT_TRUE(identical(csch(complexl(6000, 1)), cl_zero));
    EXPECT_TRUE(identical(csch(complexl(-6000, 1)), cl_zero));
    EXPECT_TRUE(identical(tanh(complexl(0, 0)), cl_zero));
    EXPECT_TRUE(identical(sinh(complexl(0, 0)), cl_zero));
    EXPECT_TRUE(identical(cosh(complexl(0, 0)), cl_one));
    // Real and imaginary arguments stay on their axis.
    EXPECT_TRUE(identical(sinh(complexl(0, 1)), complexl(0, sinl(runtime(1)))));
    EXPECT_TRUE(identical(cosh(complexl(0, 1)), complexl(cosl(runtime(1)), 0)));
    EXPECT_TRUE(identical(tanh(complexl(0, 1)), complexl(0, tanl(runtime(1)))));
    EXPECT_TRUE(identical(tanh(complexl(0.5L, 0)), complexl(tanhl(runtime(0.5L)), 0)));
    EXPECT_TRUE(identical(csch(complexl(0, 1)), complexl(0, -cscl(1))));
    EXPECT_TRUE(identical(coth(complexl(0, 1)), complexl(0, -cotl(1))));
    EXPECT_TRUE(identical(csch(complexl(2, 0)), complexl(cschl_safe(2), 0)));
    EXPECT_TRUE(identical(coth(complexl(2, 0)), complexl(cothl_safe(2), 0)));
    // A large real part drops the reciprocal term: sinh z = cosh z = e^z / 2.
    const complexl big(200, 1);
    EXPECT_TRUE(identical(sinh(big), exp(big) / c_2));
    EXPECT_TRUE(identical(cosh(big), exp(big) / c_2));
    EXPECT_TRUE(close_to(sinh(big), std::sinh(to_std(big)), 64));
    // A large negative real part keeps only the reciprocal term.
    const complexl small(-200, 1);
    EXPECT_TRUE(close_to(sinh(small), std::sinh(to_std(small)), 64));
    EXPECT_TRUE(close_to(cosh(small), std::cosh(to_std(small)), 64));
    EXPECT_TRUE(close_to(csch(big), stdc(1) / std::sinh(to_std(big)), 64));
    EXPECT_TRUE(close_to(csch(small), stdc(1) / std::sinh(to_std(small)), 64));
}

TEST(ComplexlFunctions, CircularFunctionsOnTheAxes)
{
    EXPECT_TRUE(identical(sin(complexl(0, 0)), cl_zero));
    EXPECT_TRUE(identical(cos(complexl(0, 0)), cl_one));
    EXPECT_TRUE(identical(sin(complexl(1, 0)), complexl(sinl(runtime(1)), 0)));
    EXPECT_TRUE(identical(cos(complexl(1, 0)), complexl(cosl(runtime(1)), 0)));
    EXPECT_TRUE(identical(sin(complexl(0, 1)), complexl(0, sinhl_c(1))));
    EXPECT_TRUE(identical(cos(complexl(0, 1)), complexl(coshl_c(1), 0)));
    EXPECT_TRUE(identical(sinc(complexl(0, 0)), cl_one));
    EXPECT_TRUE(identical(sinhc(complexl(0, 0)), cl_one));
    // sin^2 + cos^2 = 1 at a general point.
    const complexl z(0.7L, -0.4L);
    const complexl s = sin(z), c = cos(z);
    EXPECT_TRUE(close_to(s * s + c * c, stdc(1, 0), 32));
}

TEST(ComplexlFunctions, InverseCosine)
{
    EXPECT_TRUE(identical(acos(complexl(0, 0)), complexl(pi_2, 0)));
    EXPECT_TRUE(identical(acos(complexl(1, 0)), cl_zero));
    EXPECT_TRUE(identical(acos(complexl(0.5L, 0)), complexl(acosl(runtime(0.5L)), 0)));
    const complexl a = acos(complexl(2, 0));
    EXPECT_EQ(a.re, 0);
    EXPECT_LD_NEAR(a.im, -logl(2 - sqrtl(runtime(3))), 8 * eps);
    EXPECT_LD_NEAR(a.im, 1.31695789692481670862504634730796844L, 8 * eps);  // acosh(2)
    // cos(acos z) = z.
    const complexl z(0.3L, 0.6L);
    EXPECT_TRUE(close_to(cos(acos(z)), to_std(z), 64));
}

}  // namespace
