#include "numeric/complex_bessel.h"

#include "numeric/constants.h"
#include "numeric/special.h"
#include "numeric/tolerance.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <sstream>
#include <string>

// Reference values: tools/special_reference_values.py (arbitrary precision, principal branches).

namespace {

using numeric_test::eps;

long double mag(complexl z) { return hypotl(z.re, z.im); }

::testing::AssertionResult complex_near(complexl got, complexl want, long double tol)
{
    const long double diff = mag(got - want);
    if (diff <= tol) return ::testing::AssertionSuccess();
    std::ostringstream os;
    os.precision(21);
    os << "(" << got.re << ", " << got.im << ") and (" << want.re << ", " << want.im
       << ") differ by " << diff << " (allowed " << tol << ")";
    return ::testing::AssertionFailure() << os.str();
}

// The power series of J and Y cancel; their rounding is a few units of eps times the sum of the
// terms' magnitudes, at most I_0(|z|) (times the harmonic numbers, about 1 + ln(1 + |z|), for Y).
long double series_bound(complexl z) { return 16 * eps * bessel_i(mag(z), 0) * (1 + logl(1 + mag(z))); }

struct IntCase {
    long double re, im;
    int n;
    complexl value;
};

void PrintTo(const IntCase& c, std::ostream* os)
{
    *os << "z=(" << (double)c.re << "," << (double)c.im << ") n=" << c.n;
}

std::string int_name(const ::testing::TestParamInfo<IntCase>& info)
{
    return "case" + std::to_string(info.index) + "_n" + std::to_string(info.param.n < 0 ? 0 : info.param.n);
}

class ComplexBesselJ : public ::testing::TestWithParam<IntCase> {};

// Above modulus 25 the asymptotic form runs in extended precision; its error grows with the
// modulus (the angle z - pi/4) and with e^|Im z| (the size of cos and sin).
TEST_P(ComplexBesselJ, MatchesReference)
{
    const IntCase& c = GetParam();
    const complexl z(c.re, c.im);
    const long double tol = mag(z) > 25 ? 16 * eps * (mag(z) + 1) * coshl(c.im) : series_bound(z);
    EXPECT_TRUE(complex_near(bessel_j(z, c.n), c.value, tol));
}

const IntCase j_cases[] = {
    {1L, 2L, 0, complexl(1.58625945020237127237786321098L, -1.39160245232733592339679140208L)},
    {3L, -1L, 1, complexl(0.432615639405239654239510879596L, 0.429505786884243575690820512436L)},
    {0.5L, 0.5L, 2, complexl(0.00260382758877261500518056590949L, 0.0624593116618804568424852820381L)},
    {-2L, 1.5L, 3, complexl(-0.00665522313072770443928270459337L, 0.295770243646238212506895597745L)},
    {30L, 5L, 0, complexl(-5.63393798557015183780286266421L, 9.14661811588968416739622060823L)},
    {26L, -3L, 1, complexl(0.239436176419629767562773733209L, -1.54183739576114708967247423089L)},
    {28L, 2L, 4, complexl(-0.410677252413605230372273553976L, -0.363251822230313958502033264524L)},
};

INSTANTIATE_TEST_SUITE_P(ComplexBessel, ComplexBesselJ, ::testing::ValuesIn(j_cases), int_name);

class ComplexBesselYn : public ::testing::TestWithParam<IntCase> {};

TEST_P(ComplexBesselYn, MatchesReference)
{
    const IntCase& c = GetParam();
    const complexl z(c.re, c.im);
    EXPECT_TRUE(complex_near(bessel_yn(z, c.n), c.value, series_bound(z) * (1 + mag(c.value))));
}

const IntCase yn_cases[] = {
    {1L, 1L, 0, complexl(0.445474488936032514031953505327L, 0.71015858200373452117956170263L)},
    {2L, 0.5L, 1, complexl(-0.082626234436759656211790930559L, 0.285508149082286640271395636923L)},
    {0.7L, -1.2L, 2, complexl(-0.132078441845409833924601835045L, -0.413124135798398540717286515053L)},
    {3L, 2L, 3, complexl(-0.735633941021210425128779549234L, 0.468706538723831967368554214716L)},
};

INSTANTIATE_TEST_SUITE_P(ComplexBessel, ComplexBesselYn, ::testing::ValuesIn(yn_cases), int_name);

struct NuCase {
    long double re, im, nu;
    complexl value;
};

void PrintTo(const NuCase& c, std::ostream* os)
{
    *os << "z=(" << (double)c.re << "," << (double)c.im << ") nu=" << (double)c.nu;
}

class ComplexBesselJv : public ::testing::TestWithParam<NuCase> {};

TEST_P(ComplexBesselJv, MatchesReference)
{
    const NuCase& c = GetParam();
    const complexl z(c.re, c.im);
    EXPECT_TRUE(complex_near(bessel_jv(z, c.nu), c.value, series_bound(z)));
}

const NuCase jv_cases[] = {
    {1L, 1L, 0.3L, complexl(1.02537304585635764951560322346L, -0.148860521189690392661901621293L)},
    {2L, -1L, 1.7L, complexl(0.555184371572381876486389429105L, -0.227648342082008730096872010815L)},
    {0.5L, 2L, 2.4L, complexl(-0.47012875568541661862929421661L, 0.0463415825537014503298751164998L)},
    {3L, 0.5L, -0.6L, complexl(-0.51387089945128246534452414046L, 0.0507118641362793707247575164321L)},
};

INSTANTIATE_TEST_SUITE_P(ComplexBessel, ComplexBesselJv, ::testing::ValuesIn(jv_cases));

TEST(ComplexBesselFixed, ZeroArgument)
{
    EXPECT_EQ(bessel_j(cl_zero, 0), cl_one);
    EXPECT_EQ(bessel_j(cl_zero, 2), cl_zero);
    EXPECT_EQ(bessel_jv(cl_zero, 0), cl_one);
    EXPECT_EQ(bessel_jv(cl_zero, 0.4L), cl_zero);
    EXPECT_EQ(bessel_yn(cl_zero, 1), cl_zero);
    EXPECT_EQ(bessel_yv(cl_zero, 0.4L), cl_zero);
    EXPECT_EQ(bessel_yn_series(cl_zero, cl_one, 0), cl_zero);
}

// For a real argument each function agrees with its real twin where both take the same branch.
TEST(ComplexBesselFixed, RealArgumentsAgreeWithTheRealTwins)
{
    for (long double x : {0.3L, 1.0L, 4.5L, 12.0L, 24.0L}) {
        for (int n : {0, 1, 2, 5, -3}) {
            const complexl j = bessel_j(complexl(x), n);
            EXPECT_TRUE(complex_near(j, complexl(bessel_j(x, n)), 2 * eps * bessel_i(x, 0)))
                << "x=" << (double)x << " n=" << n;
            EXPECT_EQ(j.im, 0.0L);
        }
        for (int n : {0, 1, 2, 3}) {
            const complexl y = bessel_yn(complexl(x), n);
            EXPECT_TRUE(complex_near(y, complexl(bessel_yn(x, n)),
                                     series_bound(complexl(x)) * (1 + fabsl(y.re))))
                << "x=" << (double)x << " n=" << n;
        }
        EXPECT_TRUE(complex_near(bessel_jv(complexl(x), 0.3L), complexl(bessel_jv(x, 0.3L)),
                                 series_bound(complexl(x))));
    }
    // Above 35 both use the asymptotic form; the real one takes its cosine in double precision.
    const long double x = 40;
    EXPECT_TRUE(complex_near(bessel_j(complexl(x), 0), complexl(bessel_j(x, 0)),
                             sqrtl(2 / (pi * x)) * (x + 1) * DBL_EPSILON));
}

TEST(ComplexBesselFixed, BranchRules)
{
    const complexl z(40, 0);
    EXPECT_EQ(bessel_j(z, 2), (2.0L / z) * bessel_j(z, 1) - bessel_j(z, 0));
    const complexl w(2, 1);
    EXPECT_EQ(bessel_j(w, -3), -bessel_j(w, 3));
    EXPECT_EQ(bessel_j(w, -2), bessel_j(w, 2));
    EXPECT_EQ(bessel_yn(w, -1), -bessel_yn(w, 1));
    // No rule for negative arguments: the series runs, and (z/2)^nu of a negative real is the
    // negative real -(|z|/2)^nu.
    const complexl minus_two(-2, 0);
    EXPECT_NE(bessel_jv(minus_two, 0.3L), cl_zero);
    EXPECT_TRUE(complex_near(bessel_jv(minus_two, 0.3L), complexl(-bessel_jv(2, 0.3L)), 4 * eps));
    // Above modulus 25 a non-integer order takes the nearest integer order.
    const complexl big(20, 20);
    EXPECT_EQ(bessel_jv(big, 1.2L), bessel_j(big, 1));
    // Y_n above modulus 25: the mean of the real orders n -/+ 0.001.
    EXPECT_EQ(bessel_yn(big, 0), (bessel_yv(big, -0.001L) + bessel_yv(big, 0.001L)) / 2.0L);
    EXPECT_EQ(bessel_yn_series(complexl(1500, 0), cl_one, 0), cl_zero);
    // Half-integer orders are closed forms for every non-zero z.
    const complexl a = sqrt(1.0L / (pi_2 * w));
    EXPECT_EQ(bessel_jv(w, 0.5L), a * sin(w));
    EXPECT_EQ(bessel_jv(w, -0.5L), a * cos(w));
    EXPECT_EQ(bessel_jv(w, 1.5L), a * (sinc(w) - cos(w)));
}

// Just above modulus 25 the expansion cannot reach 1e-25 of its sum before its terms grow; it
// stops at its smallest term, about sqrt(4 pi |z|) e^(-2|z|) of the amplitude.
TEST(ComplexBesselFixed, AsymptoticFormJustAbove25)
{
    const complexl z(25.5L, 0);
    const long double amplitude = sqrtl(2 / (pi * 25.5L));
    const long double tol = amplitude * (16 * eps * 26.5L + sqrtl(4 * pi * 25.5L) * expl(-51));
    EXPECT_TRUE(complex_near(bessel_j(z, 0), complexl(0.144062157546847861733965826599L), tol));
    EXPECT_TRUE(complex_near(bessel_j(z, 1), complexl(-0.0620485364914841017210760512144L), tol));
}

// Wronskian: J_1(z) Y_0(z) - J_0(z) Y_1(z) = 2 / (pi z).
TEST(ComplexBesselFixed, WronskianHolds)
{
    for (const complexl z : {complexl(0.5L, 0.2L), complexl(2, -1), complexl(-3, 2), complexl(6, 0.5L)}) {
        const complexl w = bessel_j(z, 1) * bessel_yn(z, 0) - bessel_j(z, 0) * bessel_yn(z, 1);
        const long double scale = 1 + mag(bessel_yn(z, 0)) + mag(bessel_yn(z, 1));
        EXPECT_TRUE(complex_near(w, 2.0L / (pi * z), series_bound(z) * scale))
            << "z=(" << (double)z.re << "," << (double)z.im << ")";
    }
}

struct TubeCase {
    long double ur, ui, vr, vi;
    complexl value;
};

void PrintTo(const TubeCase& c, std::ostream* os) { *os << "u=(" << (double)c.ur << "," << (double)c.ui << ")"; }

class ComplexTube : public ::testing::TestWithParam<TubeCase> {};

TEST_P(ComplexTube, MatchesReference)
{
    const TubeCase& c = GetParam();
    const complexl u(c.ur, c.ui), v(c.vr, c.vi);
    const long double tol = 64 * series_bound(mag(u) > mag(v) ? u : v) * mag(c.value);
    EXPECT_TRUE(complex_near(tube_bessel_ratio(u, v), c.value, tol));
}

const TubeCase tube_cases[] = {
    {1L, 0.5L, 2L, 1L, complexl(0.215329839953498289438472803479L, -0.454059263990098601921091617768L)},
    {0.3L, -0.2L, 0.9L, -0.6L, complexl(0.405036440421681933410646730785L, 0.50641969859782642060576866366L)},
};

INSTANTIATE_TEST_SUITE_P(ComplexBessel, ComplexTube, ::testing::ValuesIn(tube_cases));

// Equal arguments give a denominator of exactly zero, replaced by (1e-100, 0).
TEST(ComplexTubeFixed, ZeroDenominator)
{
    const complexl u(1.5L, 0.5L);
    const complexl num = bessel_j(u, 1) * bessel_yn(u, 0) - bessel_j(u, 0) * bessel_yn(u, 1);
    EXPECT_EQ(tube_bessel_ratio(u, u), num / complexl(1e-100L, 0));
}

}  // namespace
