#include "numeric/special.h"

#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/tolerance.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

using numeric_test::eps;
using numeric_test::near_abs;
using numeric_test::relatively_near;

// The value of K at and beyond k = 1: the double constant 1e308.
const long double huge_k = 1e308;

// K(k) and E(k) by the arithmetic-geometric mean, from the complementary modulus
// kc = sqrt(1 - k^2) (given directly, so that moduli near 1 keep their precision):
// K = pi / (2 AGM(1, kc)), E = K (1 - sum 2^(j-1) c_j^2).
struct KE {
    long double k;
    long double e;
};

KE agm_ke(long double kc)
{
    long double a = 1, b = kc;
    long double c2sum = (1 - kc * kc) / 2;  // j = 0 term: c_0^2 / 2 with c_0 = k
    long double power = 0.5L;
    for (int j = 1; j < 64 && fabsl(a - b) > eps * a; ++j) {
        const long double c = (a - b) / 2;
        const long double an = (a + b) / 2;
        b = sqrtl(a * b);
        a = an;
        power *= 2;
        c2sum += power * c * c;
    }
    const long double k = pi / (2 * a);
    return {k, k * (1 - c2sum)};
}

long double agm_k_of(long double k) { return agm_ke(sqrtl((1 - k) * (1 + k))).k; }

TEST(EllipticTable, HasTheDocumentedGrid)
{
    const long double* u = elliptic_table_u();
    EXPECT_EQ(u[0], 1.8L);
    EXPECT_EQ(u[2], 2.0L);
    EXPECT_EQ(u[102], 12.0L);
    EXPECT_EQ(u[103], 12.5L);
    for (int i = 0; i < 103; ++i) EXPECT_EQ(u[i], (18 + i) / 10.0L) << i;
    for (int i = 1; i < elliptic_table_rows; ++i) EXPECT_GT(elliptic_table_k()[i], elliptic_table_k()[i - 1]);
}

// The committed table, written by tools/gen_elliptic_k_table.py at 60 digits, agrees with an
// independent extended-precision AGM at every row.
TEST(EllipticTable, RowsMatchTheAgm)
{
    for (int i = 0; i < elliptic_table_rows; ++i) {
        const long double d = powl(10.0L, -elliptic_table_u()[i]);  // 1 - k
        const long double want = agm_ke(sqrtl(d * (2 - d))).k;
        EXPECT_TRUE(relatively_near(elliptic_table_k()[i], want, 4)) << "row " << i;
    }
    // Published values at the start of the table, to half a unit of their 16th digit.
    EXPECT_TRUE(near_abs(elliptic_table_k()[0], 3.132937800803377L, 0.5e-15L));
    EXPECT_TRUE(near_abs(elliptic_table_k()[2], 3.356600523361192L, 0.5e-15L));
}

struct KCase {
    long double k;
    long double value;
};

void PrintTo(const KCase& c, std::ostream* os) { *os << "k=" << (double)c.k; }

class EllipticKSeries : public ::testing::TestWithParam<KCase> {};

// Below 0.99 the series runs to 1e-20 of its sum: a few dozen roundings over its terms.
TEST_P(EllipticKSeries, MatchesReferenceAndAgm)
{
    const KCase& c = GetParam();
    EXPECT_TRUE(relatively_near(elliptic_k(c.k), c.value, 32));
    EXPECT_TRUE(relatively_near(elliptic_k(c.k), agm_k_of(c.k), 32));
    EXPECT_EQ(elliptic_k(-c.k), elliptic_k(c.k));
}

// Reference values: tools/special_reference_values.py.
const KCase k_series_cases[] = {
    {0.1L, 1.57474556151735595266913834003L},
    {0.5L, 1.6857503548125960428712036578L},
    {0.9L, 2.28054913842277020452011837878L},
    {0.98999L, 3.35611263462242173711601031723L},
};

INSTANTIATE_TEST_SUITE_P(Special, EllipticKSeries, ::testing::ValuesIn(k_series_cases));

TEST(EllipticK, FixedValuesAndBranches)
{
    EXPECT_EQ(elliptic_k(0), pi_2);
    EXPECT_EQ(elliptic_k(1), huge_k);
    EXPECT_EQ(elliptic_k(1.5L), huge_k);
    EXPECT_EQ(elliptic_k(-0.5L), elliptic_k(0.5L));
    // Very close to 1: the logarithmic form.
    const long double k = 1 - 1e-11L;
    EXPECT_EQ(elliptic_k(k), logl_safe(16 / (1 - k * k)) / 2);
    EXPECT_TRUE(relatively_near(elliptic_k(0.99999999999L), 13.7039387816605848893963062043L,
                                1e-11L / eps));  // the form drops terms of order 1 - k
}

// From 0.99 the value is the spline of the table at u = -log10(1 - k).
TEST(EllipticK, TableBranchReadsTheSpline)
{
    long double b[elliptic_table_rows], c[elliptic_table_rows], d[elliptic_table_rows];
    unsigned char recompute = 1;
    int cursor = 0;
    for (long double k : {0.99L, 0.993L, 0.995L, 0.9999L, 0.99999999L, 1 - 2e-10L}) {
        const long double u = -log10l_safe(1 - k);
        const long double want = spline_interpolate_work(u, elliptic_table_rows, elliptic_table_u(),
                                                         elliptic_table_k(), recompute, 2, cursor,
                                                         b, c, d);
        EXPECT_EQ(elliptic_k(k), want) << (double)k;
    }
    // At the table's own rows the reading is the row itself, exact to the table's precision
    // (up to u = 10; beyond, 1 - k is below 1e-10 and the logarithmic form takes over).
    for (int i = 2; i <= 82; i += 5) {
        const long double k = 1 - pow10l(-elliptic_table_u()[i]);
        EXPECT_TRUE(relatively_near(elliptic_k(k), agm_k_of(k), 8)) << "row " << i;
    }
}

TEST(EllipticK, SlopeMatchesClosedForm)
{
    // dK/dk = E / (k k'^2) - K / k.
    for (long double k : {0.05L, 0.3L, 0.5L, 0.8L, 0.95L}) {
        const long double kc2 = (1 - k) * (1 + k);
        const KE ke = agm_ke(sqrtl(kc2));
        const long double a = ke.e / (k * kc2);
        const long double b = ke.k / k;
        // The closed form cancels for small k: its own rounding scales with a + b.
        EXPECT_TRUE(near_abs(elliptic_k_slope(k), a - b, 64 * eps * (a + b))) << (double)k;
        EXPECT_EQ(elliptic_k_slope(-k), -elliptic_k_slope(k));
    }
    EXPECT_EQ(elliptic_k_slope(0), 0.0L);
    EXPECT_EQ(elliptic_k_slope(1), huge_k);
    EXPECT_EQ(elliptic_k_slope(0.995L), elliptic_k_with_slope(0.995L, true));
    EXPECT_GT(elliptic_k_slope(0.995L), 0.0L);
}

TEST(EllipticK, ComplementAndItsSlope)
{
    for (long double k : {0.3L, 0.5L, 0.8L}) {
        const long double kc = sqrtl(1 - k * k);
        EXPECT_EQ(elliptic_k_complement(k), elliptic_k(kc));
        // dK'/dk = -E(k') / (k k'^2) + k K(k') / k'^2.
        const KE kep = agm_ke(k);  // modulus k', complement k
        const long double a = kep.e / (k * kc * kc);
        const long double b = k * kep.k / (kc * kc);
        EXPECT_TRUE(near_abs(elliptic_k_complement_slope(k), b - a, 64 * eps * (a + b)))
            << (double)k;
    }
    EXPECT_EQ(elliptic_k_complement_slope(1), 0.0L);
    EXPECT_EQ(elliptic_k_complement_slope(0), -huge_k);
}

class EllipticRatio : public ::testing::TestWithParam<KCase> {};

TEST_P(EllipticRatio, MatchesReference)
{
    EXPECT_TRUE(relatively_near(elliptic_k_ratio(GetParam().k), GetParam().value, 32));
}

// Moduli where both k and k' stay below 0.99 (the joint series or the two series).
const KCase ratio_cases[] = {
    {0.2L, 1.90067024000545348486219021043L},
    {0.5L, 1.27926157117100646618515642865L},
    {0.8L, 0.877437661348222505673766323303L},
    {0.95L, 0.622135548826268204301992890582L},
};

INSTANTIATE_TEST_SUITE_P(Special, EllipticRatio, ::testing::ValuesIn(ratio_cases));

TEST(EllipticRatioFixed, BranchesAndLegendreRelation)
{
    EXPECT_EQ(elliptic_k_ratio(1), 0.0L);
    EXPECT_EQ(elliptic_k_ratio(0), huge_k);
    EXPECT_EQ(elliptic_k_ratio(-0.3L), huge_k);
    EXPECT_TRUE(relatively_near(elliptic_k_ratio(sqrt2_2), 1, 4));
    EXPECT_EQ(elliptic_k_ratio(0.05L), elliptic_k_complement(0.05L) / elliptic_k(0.05L));
    EXPECT_EQ(elliptic_k_ratio(0.995L), elliptic_k_complement(0.995L) / elliptic_k(0.995L));
    // Legendre's relation gives d(K'/K)/dk = -pi / (2 k k'^2 K^2).
    for (long double k : {0.3L, 0.5L, 0.7L, 0.85L}) {
        const long double kk = agm_k_of(k);
        const long double want = -pi / (2 * k * (1 - k * k) * kk * kk);
        EXPECT_TRUE(relatively_near(elliptic_k_ratio_slope(k), want, 1024)) << (double)k;
    }
}

TEST(EllipticInverse, NewtonRegionRoundTrips)
{
    EXPECT_EQ(elliptic_k_inverse(pi_2), 0.0L);
    for (long double k : {0.1L, 0.5L, 0.7L, 0.9L}) {
        const long double v = elliptic_k(k);
        ASSERT_LE(v, 2.3L);
        // Newton stops once its step is below 1e-17; what is left is the rounding of
        // K(k) - v, divided by the slope.
        const long double tol = 1e-17L + 8 * eps * v / elliptic_k_slope(k);
        EXPECT_TRUE(near_abs(elliptic_k_inverse(v), k, tol)) << (double)k;
    }
}

TEST(EllipticInverse, TableAndLogarithmicRegions)
{
    // At the table's rows the backward reading returns the row's modulus exactly (up to
    // K = 12, where the inverse of the logarithmic form takes over).
    for (int i = 0; i < elliptic_table_rows && elliptic_table_k()[i] <= 12; i += 3) {
        const long double v = elliptic_table_k()[i];
        EXPECT_EQ(elliptic_k_inverse(v), 1 - pow10l(-elliptic_table_u()[i])) << "row " << i;
    }
    // Below the first ordinate the reading stays at the first abscissa.
    EXPECT_EQ(elliptic_k_inverse(2.5L), 1 - pow10l(-1.8L));
    // The backward reading leaves the forward reading intact.
    const long double before = elliptic_k(0.995L);
    elliptic_k_inverse(5);
    EXPECT_EQ(elliptic_k(0.995L), before);
    // Above 12: the inverse of the logarithmic form.
    EXPECT_EQ(elliptic_k_inverse(13), sqrtl_safe(1 - 16 / expl_clamped(26)));
}

TEST(EllipticModulus, RoundTripsThroughTheRatio)
{
    EXPECT_EQ(elliptic_modulus_from_ratio(1), sqrt2_2);
    for (long double k : {0.2L, 0.35L, 0.6L, 0.8L, 0.93L}) {
        const long double r = elliptic_k_ratio(k);
        const long double slope = fabsl(elliptic_k_ratio_slope(k));
        EXPECT_TRUE(near_abs(elliptic_modulus_from_ratio(r), k, 1e-17L + 8 * eps * r / slope))
            << (double)k;
    }
    // Outside 0.099 .. 10.1 the modulus comes from elliptic_k_inverse.
    EXPECT_EQ(elliptic_modulus_from_ratio(0.05L), elliptic_k_inverse(pi_2 / 0.05L));
    const long double s = elliptic_k_inverse(12 * pi_2);
    EXPECT_EQ(elliptic_modulus_from_ratio(12), sqrtl_safe(1 - s * s));
}

// ---------------------------------------------------------------------------------------
// Jacobi sn

struct SnCase {
    long double u;
    long double k;
    long double value;
};

void PrintTo(const SnCase& c, std::ostream* os)
{
    *os << "u=" << (double)c.u << " k=" << (double)c.k;
}

class JacobiSn : public ::testing::TestWithParam<SnCase> {};

TEST_P(JacobiSn, MatchesReference)
{
    EXPECT_TRUE(near_abs(jacobi_sn(GetParam().u, GetParam().k), GetParam().value, 8 * eps));
}

// Reference values: tools/special_reference_values.py. Moduli whose K and K' both come from
// the series, and moduli above 1.
const SnCase sn_cases[] = {
    {0.5L, 0.5L, 0.475082936028536510082218324704L},
    {1L, 0.9L, 0.777642128316347159509196729981L},
    {2L, 0.3L, 0.930604237148260877649621362938L},
    {-0.7L, 0.7L, -0.624738706400317790418893698585L},
    {0.4L, 1.5L, 0.368242975283095037539213456388L},
    {0.2L, 3L, 0.187190435606951706952169590215L},
};

INSTANTIATE_TEST_SUITE_P(Special, JacobiSn, ::testing::ValuesIn(sn_cases));

TEST(JacobiSnFixed, IdentitiesAndLimits)
{
    EXPECT_EQ(jacobi_sn(0, 0.5L), 0.0L);
    for (long double u : {0.3L, 1.0L, 2.2L}) {
        EXPECT_EQ(jacobi_sn(u, 1e-8L), (long double)std::sin((double)u));
        EXPECT_EQ(jacobi_sn(u, 1), tanhl_c(u));
        EXPECT_TRUE(relatively_near(jacobi_sn(-u, 0.6L), -jacobi_sn(u, 0.6L), 2));
        // Small k: sn = sin u - (k^2 / 4) (u - sin u cos u) cos u + O(k^4).
        const long double k = 1e-3L;
        EXPECT_TRUE(near_abs(jacobi_sn(u, k), sinl(u), k * k * (u + 1) / 4)) << (double)u;
        // k close to 1: sn = tanh u + (k'^2 / 4) (sinh u cosh u - u) sech^2 u + O(k'^4).
        const long double k1 = 1 - 1e-9L;
        const long double kc2 = (1 - k1) * (1 + k1);
        EXPECT_TRUE(near_abs(jacobi_sn(u, k1), tanhl(u), kc2 * (sinhl(u) * coshl(u) + u)))
            << (double)u;
    }
    // sn(K, k) = 1 at the quarter period.
    for (long double k : {0.3L, 0.5L, 0.8L}) {
        EXPECT_TRUE(near_abs(jacobi_sn(elliptic_k(k), k), 1, 8 * eps)) << (double)k;
    }
    EXPECT_TRUE(near_abs(jacobi_sn(0.5L, 0.5L), 0.4750829360L, 0.5e-10L));
}

}  // namespace
