#include "numeric/linear.h"

#include "numeric/capacity.h"
#include "numeric/constants.h"
#include "numeric/poly.h"
#include "numeric/tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <type_traits>

namespace {

using numeric_test::eps;
using numeric_test::near_abs;
using numeric_test::relatively_near;

long double mag(long double x) { return fabsl(x); }
long double mag(const complexl& z) { return hypotl(z.re, z.im); }

template <class T>
T random_value(std::mt19937& rng);
template <>
long double random_value<long double>(std::mt19937& rng)
{
    return std::uniform_real_distribution<double>(-1, 1)(rng);
}
template <>
complexl random_value<complexl>(std::mt19937& rng)
{
    std::uniform_real_distribution<double> d(-1, 1);
    const double re = d(rng);
    return complexl(re, d(rng));
}

// A diagonally dominant system (well conditioned, no growth in the elimination) with a known
// solution x; b = A x.
template <class M, class V>
struct System {
    std::unique_ptr<M> a = std::make_unique<M>();
    V x, b;

    System(int n, unsigned seed)
    {
        using T = typename V::scalar_type;
        std::mt19937 rng(seed);
        a->n = n;
        x.n = b.n = n;
        for (int i = 1; i <= n; ++i) {
            long double row = 0;
            for (int j = 1; j <= n; ++j) {
                (*a)(i, j) = random_value<T>(rng);
                row += mag((*a)(i, j));
            }
            (*a)(i, i) = (*a)(i, i) + T(row + 1);
            x[i] = random_value<T>(rng);
        }
        for (int i = 1; i <= n; ++i) {
            T s = T();
            for (int j = 1; j <= n; ++j) s = s + (*a)(i, j) * x[j];
            b[i] = s;
        }
    }
};

template <class Pair>
class Solve : public ::testing::Test {};

template <class M, class V>
struct Kinds {
    using matrix = M;
    using vector = V;
};

using SolveKinds =
    ::testing::Types<Kinds<matrixl, vectorl>, Kinds<matrixlT, vectorlT>, Kinds<matrixsl, vectorsl>,
                     Kinds<matrixcl, vectorcl>, Kinds<matrixscl, vectorscl>>;

class SolveKindNames {
public:
    template <class P>
    static std::string GetName(int)
    {
        using M = typename P::matrix;
        const bool complex = std::is_same_v<typename M::scalar_type, complexl>;
        return std::string(complex ? "complex_" : "real_") + std::to_string(M::capacity);
    }
};

TYPED_TEST_SUITE(Solve, SolveKinds, SolveKindNames);

// Gauss elimination with partial pivoting on a diagonally dominant matrix is backward stable
// without growth: the residual stays within a few n eps of |A| |x|, and the error of x within a
// few n eps of |x| (the condition number is below 3).
TYPED_TEST(Solve, KnownSolutionsAndResiduals)
{
    using M = typename TypeParam::matrix;
    using V = typename TypeParam::vector;
    for (int n : {1, 2, 3, 5, 12, 20, M::capacity - 1}) {
        if (n > M::capacity - 1) continue;
        System<M, V> s(n, 100 + n);
        auto a = std::make_unique<M>(*s.a);
        V b = s.b;
        const V got = solve(*a, b);
        ASSERT_EQ(got.n, n);
        ASSERT_EQ(got.valid, 1);
        long double norm_a = 0, norm_x = 0;
        for (int i = 1; i <= n; ++i) {
            long double row = 0;
            for (int j = 1; j <= n; ++j) row += mag((*s.a)(i, j));
            norm_a = fmaxl(norm_a, row);
            norm_x = fmaxl(norm_x, mag(s.x[i]));
        }
        for (int i = 1; i <= n; ++i) {
            EXPECT_TRUE(near_abs(mag(got[i] - s.x[i]), 0, 16 * n * eps * norm_x))
                << "n=" << n << " i=" << i;
            typename V::scalar_type r = -s.b[i];
            for (int j = 1; j <= n; ++j) r = r + (*s.a)(i, j) * got[j];
            EXPECT_TRUE(near_abs(mag(r), 0, 16 * n * eps * norm_a * norm_x))
                << "n=" << n << " i=" << i;
        }
    }
}

TYPED_TEST(Solve, SingularSystemsFailWithTheRightHandSide)
{
    using M = typename TypeParam::matrix;
    using V = typename TypeParam::vector;
    using T = typename V::scalar_type;
    auto a = std::make_unique<M>();
    V b;
    // 1 x 1 with a zero element.
    a->n = 1;
    b.n = 1;
    b[1] = T(7);
    V got = solve(*a, b);
    EXPECT_EQ(got.n, 0);
    EXPECT_EQ(got.valid, 0);
    EXPECT_EQ(got[1], T(7));
    // 2 x 2 with a zero determinant.
    a->clear();
    a->n = 2;
    (*a)(1, 1) = T(1);
    (*a)(1, 2) = T(2);
    (*a)(2, 1) = T(2);
    (*a)(2, 2) = T(4);
    b.n = 2;
    b[1] = T(3);
    b[2] = T(5);
    got = solve(*a, b);
    EXPECT_EQ(got.n, 0);
    EXPECT_EQ(got.valid, 0);
    EXPECT_EQ(got[1], T(3));
    EXPECT_EQ(got[2], T(5));
    // 3 x 3 with an all-zero column.
    a->clear();
    a->n = 3;
    (*a)(1, 1) = T(1);
    (*a)(2, 3) = T(1);
    (*a)(3, 3) = T(2);
    b.n = 3;
    got = solve(*a, b);
    EXPECT_EQ(got.n, 0);
    EXPECT_EQ(got.valid, 0);
    // Order 0.
    a->clear();
    got = solve(*a, b);
    EXPECT_EQ(got.valid, 0);
}

// Candidates of equal magnitude keep the first row; the caller's matrix and right-hand side
// hold the eliminated system afterwards.
TYPED_TEST(Solve, TiesKeepTheFirstRowAndTheSystemIsEliminated)
{
    using M = typename TypeParam::matrix;
    using V = typename TypeParam::vector;
    using T = typename V::scalar_type;
    auto a = std::make_unique<M>();
    a->n = 3;
    const long double values[3][3] = {{1, 1, 0}, {-1, 2, 1}, {1, 0, 3}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) (*a)(i + 1, j + 1) = T(values[i][j]);
    V b;
    b.n = 3;
    b[1] = T(2);
    b[2] = T(2);
    b[3] = T(4);
    const V x = solve(*a, b);
    ASSERT_EQ(x.valid, 1);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(near_abs(mag(x[i] - T(1)), 0, 8 * eps)) << i;
    EXPECT_EQ((*a)(1, 1), T(1));  // row 1 stayed the pivot row of column 1
    EXPECT_EQ((*a)(1, 2), T(1));
    EXPECT_EQ((*a)(2, 1), T(0));
    EXPECT_EQ((*a)(3, 1), T(0));
    EXPECT_EQ((*a)(2, 2), T(3));  // 2 - 1 * (-1)
    EXPECT_EQ(b[2], T(4));        // 2 - 2 * (-1)
    EXPECT_EQ((*a)(3, 2), T(0));  // column 2 eliminated below its pivot (row 2, value 3)
    // b3: 4 - 2 * 1 = 2 after column 1, then 2 - 4 * (-1/3) after column 2.
    EXPECT_TRUE(near_abs(mag(b[3] - T(10.0L / 3)), 0, 4 * eps));
}

TYPED_TEST(Solve, OrderBeyondTheCapacityIsRefused)
{
    using M = typename TypeParam::matrix;
    using V = typename TypeParam::vector;
    auto a = std::make_unique<M>();
    a->n = M::capacity;
    V b;
    b.n = 1;
    const long before = capacity_refusal_count();
    const V got = solve(*a, b);
    EXPECT_EQ(got.n, 0);
    EXPECT_EQ(got.valid, 0);
    EXPECT_EQ(capacity_refusal_count(), before + 1);
}

// ---------------------------------------------------------------------------------------
// Clears, copies and constructors

TEST(Vectors, ClearsAndCopies)
{
    vectorsl v;
    for (int i = 0; i < 13; ++i) v[i] = i + 1;
    v.n = 12;
    v.valid = 1;
    v.clear(3);
    EXPECT_EQ(v.n, 3);
    EXPECT_EQ(v.valid, 0);
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(v[i], 0.0L);
    EXPECT_EQ(v[4], 5.0L);  // untouched
    v.clear();
    for (int i = 0; i < 13; ++i) EXPECT_EQ(v[i], 0.0L);
    const long before = capacity_refusal_count();
    v.clear(13);
    EXPECT_EQ(v.n, 0);  // refused, unchanged
    EXPECT_EQ(capacity_refusal_count(), before + 1);

    vectorscl src, dst;
    src.n = 2;
    src.valid = 1;
    src[0] = complexl(9, 9);
    src[1] = complexl(1, 2);
    src[2] = complexl(3, 4);
    src[3] = complexl(5, 6);
    dst[3] = complexl(-1, -1);
    dst.copy_used(src);
    EXPECT_EQ(dst.n, 2);
    EXPECT_EQ(dst.valid, 1);
    EXPECT_EQ(dst[0], complexl(9, 9));
    EXPECT_EQ(dst[2], complexl(3, 4));
    EXPECT_EQ(dst[3], complexl(-1, -1));  // above the source's n: kept
}

TEST(Vectors, FromPolynomials)
{
    const polyl p = quadratic_poly(3, 2, 1);  // 3 s^2 + 2 s + 1
    const vectorlT v(p);
    EXPECT_EQ(v.n, 3);
    EXPECT_EQ(v.valid, 1);
    EXPECT_EQ(v[1], 1.0L);
    EXPECT_EQ(v[3], 3.0L);
    const vectorsl s(quadratic_polysl(5, 0, -1));
    EXPECT_EQ(s.n, 3);
    EXPECT_EQ(s[1], -1.0L);
    EXPECT_EQ(s[3], 5.0L);
    // The largest order that fits is 158; one more is refused.
    const vectorlT fits(polyl(158, 2.0L));
    EXPECT_EQ(fits.n, 159);
    EXPECT_EQ(fits[159], 2.0L);
    const long before = capacity_refusal_count();
    const vectorlT refused(polyl(159, 2.0L));
    EXPECT_EQ(refused.n, 0);
    EXPECT_EQ(refused.valid, 0);
    EXPECT_EQ(capacity_refusal_count(), before + 1);
}

TEST(Vectors, PreciseVectorHoldsOneValue)
{
    const precise third = precise(1) / precise(3);
    const vectorp v(third);
    EXPECT_EQ(v.n, 1);
    EXPECT_EQ(v.valid, 1);
    EXPECT_TRUE(v[1] == third);
    EXPECT_TRUE(v[0].is_zero());
    for (int i = 2; i < vectorp::capacity; ++i) EXPECT_TRUE(v[i].is_zero()) << i;
    EXPECT_EQ(vectorp::capacity, 86);
}

TEST(Vectors, DivisionAndNorm)
{
    vectorsl v;
    v.n = 3;
    v[0] = 100;
    v[1] = -2;
    v[2] = 4;
    v[3] = -6;
    v[4] = 8;
    const vectorsl copy = (v /= 2);
    EXPECT_EQ(v[1], -1.0L);
    EXPECT_EQ(v[3], -3.0L);
    EXPECT_EQ(v[0], 100.0L);
    EXPECT_EQ(v[4], 8.0L);
    EXPECT_EQ(copy[2], 2.0L);
    EXPECT_EQ(v.norm1(), 6.0L);
    v.n = 0;
    EXPECT_EQ(v.norm1(), 0.0L);
}

TEST(Vectors, SubtractionOverTheShorterSize)
{
    vectorsl a, b;
    a.clear(3);
    b.clear(2);
    for (int i = 0; i <= 4; ++i) {
        a[i] = 10.0L * i;
        b[i] = i;
    }
    const vectorsl copy = (a -= b);
    EXPECT_EQ(a.n, 3);
    EXPECT_EQ(a[0], 0.0L);
    EXPECT_EQ(a[1], 9.0L);
    EXPECT_EQ(a[2], 18.0L);
    EXPECT_EQ(a[3], 30.0L);  // past b's size: unchanged
    EXPECT_EQ(copy[2], 18.0L);
}

TEST(Matrices, ClearsKeepOrResetSymmetric)
{
    matrixscl m;
    m.n = 4;
    m.aux = 7;
    m.valid = 1;
    m.symmetric = 1;
    m(5, 5) = complexl(1, 1);
    m(2, 3) = complexl(2, 2);
    m.clear(4);
    EXPECT_EQ(m.n, 4);
    EXPECT_EQ(m.aux, 0);
    EXPECT_EQ(m.valid, 0);
    EXPECT_EQ(m.symmetric, 1);
    EXPECT_EQ(m(2, 3), cl_zero);
    EXPECT_EQ(m(5, 5), complexl(1, 1));  // outside 0..n: untouched
    m.clear();
    EXPECT_EQ(m.symmetric, 0);
    EXPECT_EQ(m(5, 5), cl_zero);
    const long before = capacity_refusal_count();
    m.clear(13);
    EXPECT_EQ(m.n, 0);
    EXPECT_EQ(capacity_refusal_count(), before + 1);
}

// Every slot a clear reaches is +0 (not -0, not a left-over NaN), whatever it held, in every
// scalar kind of vector and matrix; clear(order) reaches exactly rows and columns 0..order.
template <class T>
bool positive_zero(const T& x)
{
    if constexpr (std::is_same_v<T, complexl>)
        return x.re == 0.0L && x.im == 0.0L && !std::signbit(x.re) && !std::signbit(x.im);
    else
        return x == 0.0L && !std::signbit(x);
}

template <class T>
T marker(int i, int j)
{
    const long double v = i == j ? -0.0L : (i + j) % 3 == 0 ? NAN : 1.0L + i + 100.0L * j;
    if constexpr (std::is_same_v<T, complexl>)
        return complexl(v, -v);
    else
        return v;
}

template <class M>
void expect_matrix_clears()
{
    constexpr int N = M::capacity;
    const auto m = std::make_unique<M>();
    const auto fill = [&m] {
        for (int i = 0; i < N; ++i)
            for (int j = 0; j < N; ++j) (*m)(i, j) = marker<typename M::scalar_type>(i, j);
    };
    fill();
    m->clear();
    int wrong = 0;
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j) wrong += !positive_zero((*m)(i, j));
    EXPECT_EQ(wrong, 0) << N;

    fill();
    const int order = N / 2;
    m->clear(order);
    wrong = 0;
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j) {
            const auto& x = (*m)(i, j);
            if (i <= order && j <= order)
                wrong += !positive_zero(x);
            else if (i != j && (i + j) % 3 != 0)  // untouched: still its marker
                wrong += !(x == marker<typename M::scalar_type>(i, j));
        }
    EXPECT_EQ(wrong, 0) << N;
}

template <class V>
void expect_vector_clears()
{
    constexpr int N = V::capacity;
    const auto v = std::make_unique<V>();
    for (int i = 0; i < N; ++i) (*v)[i] = marker<typename V::scalar_type>(i, 0);
    v->clear();
    int wrong = 0;
    for (int i = 0; i < N; ++i) wrong += !positive_zero((*v)[i]);
    EXPECT_EQ(wrong, 0) << N;
}

TEST(Matrices, ClearsLeavePositiveZeroInEverySlotTheyReach)
{
    expect_matrix_clears<matrixsl>();
    expect_matrix_clears<matrixscl>();
    expect_matrix_clears<matrixl>();
    expect_matrix_clears<matrixcl>();
    expect_vector_clears<vectorsl>();
    expect_vector_clears<vectorscl>();
    expect_vector_clears<vectorl>();
    expect_vector_clears<vectorcl>();
    vectorscl v;
    for (int i = 0; i < vectorscl::capacity; ++i) v[i] = complexl(-0.0L, NAN);
    v.clear(5);
    for (int i = 0; i <= 5; ++i) EXPECT_TRUE(positive_zero(v[i])) << i;
    EXPECT_TRUE(std::isnan(static_cast<double>(v[6].im)));  // past the count: untouched
}

// ---------------------------------------------------------------------------------------
// Inversion

long double max_error_against_identity(const matrixscl& a, const matrixscl& inv)
{
    long double worst = 0;
    for (int i = 1; i <= a.n; ++i)
        for (int j = 1; j <= a.n; ++j) {
            complexl s;
            for (int k = 1; k <= a.n; ++k) s = s + a(i, k) * inv(k, j);
            worst = fmaxl(worst, mag(s - (i == j ? cl_one : cl_zero)));
        }
    return worst;
}

TEST(Invert, SmallOrders)
{
    matrixscl m;
    m.n = 1;
    m(1, 1) = complexl(2);
    EXPECT_TRUE(m.invert());
    EXPECT_EQ(m(1, 1), complexl(0.5L));
    EXPECT_EQ(m.valid, 1);
    m(1, 1) = cl_zero;
    EXPECT_FALSE(m.invert());
    EXPECT_EQ(m.valid, 0);

    m.n = 2;
    const complexl a(1, 1), b(2, 0), c(0, 3), d(4, -1);
    m(1, 1) = a;
    m(1, 2) = b;
    m(2, 1) = c;
    m(2, 2) = d;
    const complexl det = a * d - b * c;
    EXPECT_TRUE(m.invert());
    EXPECT_EQ(m(1, 1), d / det);
    EXPECT_EQ(m(2, 2), a / det);
    EXPECT_EQ(m(1, 2), b / -det);
    EXPECT_EQ(m(2, 1), c / -det);

    m.n = 0;
    EXPECT_FALSE(m.invert());
}

TEST(Invert, GeneralMatricesGiveTheInverse)
{
    for (int n : {3, 4, 7, 12}) {
        System<matrixscl, vectorscl> s(n, 7 * n);
        matrixscl inv = *s.a;
        ASSERT_TRUE(inv.invert()) << n;
        EXPECT_EQ(inv.valid, 1);
        EXPECT_LE(max_error_against_identity(*s.a, inv), 32 * n * eps) << n;
    }
}

TEST(Invert, ZeroFirstColumnLeavesTheIdentity)
{
    matrixscl m;
    m.n = 3;
    m(1, 2) = complexl(1);
    m(2, 3) = complexl(2);
    m(3, 3) = complexl(5);
    EXPECT_FALSE(m.invert());
    EXPECT_EQ(m.valid, 0);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(m(i, j), i == j ? cl_one : cl_zero);
}

TEST(Invert, SymmetricMatrixMirrorsItsLowerTriangle)
{
    System<matrixscl, vectorscl> s(6, 99);
    matrixscl sym = *s.a;
    for (int i = 1; i <= 6; ++i)
        for (int j = i + 1; j <= 6; ++j) sym(i, j) = sym(j, i);
    matrixscl plain = sym;
    sym.symmetric = 1;
    ASSERT_TRUE(sym.invert());
    ASSERT_TRUE(plain.invert());
    EXPECT_EQ(sym.symmetric, 1);
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) {
            EXPECT_EQ(sym(i, j), sym(j, i));
            EXPECT_LE(mag(sym(i, j) - plain(i, j)), 64 * eps);
        }
}

// ---------------------------------------------------------------------------------------
// Nodal operations

// Admittance matrix of three resistors: node 1 -R1- node 2 -R2- node 3, node 2 -R3- ground.
template <class M>
void resistor_tee(M& y, long double r1, long double r2, long double r3)
{
    y.clear();
    y.n = 3;
    using T = typename M::scalar_type;
    y(1, 1) = T(1 / r1);
    y(1, 2) = y(2, 1) = T(-1 / r1);
    y(2, 2) = T(1 / r1 + 1 / r2 + 1 / r3);
    y(2, 3) = y(3, 2) = T(-1 / r2);
    y(3, 3) = T(1 / r2);
}

TEST(Nodal, EliminatingTheMiddleNodeGivesTheTwoPort)
{
    for (bool symmetric : {false, true}) {
        matrixsl y;
        resistor_tee(y, 1, 2, 4);
        y.symmetric = symmetric;
        ASSERT_TRUE(y.eliminate_node(2));
        EXPECT_EQ(y.n, 2);
        // With port 2 shorted the input resistance is R1 + R2 || R3 = 1 + 4/3.
        EXPECT_TRUE(relatively_near(1 / y(1, 1), 1 + 4.0L / 3, 4)) << symmetric;
        // Transfer admittance of the tee: -1 / (R1 R2 (1/R1 + 1/R2 + 1/R3)).
        EXPECT_TRUE(relatively_near(y(1, 2), -1 / (1 * 2 * (1 + 0.5L + 0.25L)), 4)) << symmetric;
        EXPECT_EQ(y(1, 2), y(2, 1));
    }
}

TEST(Nodal, ReduceToPortsKeepsNodeOneAndThePort)
{
    matrixscl y;
    resistor_tee(y, 1, 1, 1);
    matrixscl unchanged = y;
    unchanged.n = 2;
    EXPECT_TRUE(unchanged.reduce_to_ports(2));
    EXPECT_EQ(unchanged.n, 2);
    EXPECT_FALSE(y.reduce_to_ports(0));
    // Port 3 of 3 nodes: node 2 is eliminated first and the port becomes node 2.
    ASSERT_TRUE(y.reduce_to_ports(3));
    EXPECT_EQ(y.n, 2);
    EXPECT_TRUE(relatively_near(y(1, 1).re, 2.0L / 3, 4));
    EXPECT_TRUE(relatively_near(y(1, 2).re, -1.0L / 3, 4));
    EXPECT_TRUE(relatively_near(y(2, 2).re, 2.0L / 3, 4));
    // Port 2 of 3 nodes: node 3 goes, leaving the resistance seen at node 2 with node 1 and
    // node 3 floating apart from their resistors: Y22 = 1/R1 + 1/R3 + 0 (R2 open at node 3).
    matrixscl z;
    resistor_tee(z, 1, 1, 1);
    ASSERT_TRUE(z.reduce_to_ports(2));
    EXPECT_TRUE(relatively_near(z(2, 2).re, 2, 4));
    EXPECT_TRUE(relatively_near(z(1, 1).re, 1, 4));
}

TEST(Nodal, EliminationRefusals)
{
    matrixscl y;
    resistor_tee(y, 1, 1, 1);
    const matrixscl before = y;
    EXPECT_FALSE(y.eliminate_node(0));
    EXPECT_FALSE(y.eliminate_node(4));
    y(2, 2) = cl_zero;
    EXPECT_FALSE(y.eliminate_node(2));
    y(2, 2) = before(2, 2);
    for (int i = 0; i < 13; ++i)
        for (int j = 0; j < 13; ++j) EXPECT_EQ(y(i, j), before(i, j));
}

TEST(Nodal, AddRemoveAndMirror)
{
    matrixscl m;
    m.n = 2;
    for (int i = 0; i < 13; ++i)
        for (int j = 0; j < 13; ++j) m(i, j) = complexl(10 * i + j);
    m.add_node();
    EXPECT_EQ(m.n, 3);
    for (int j = 0; j <= 3; ++j) {
        EXPECT_EQ(m(3, j), cl_zero);
        EXPECT_EQ(m(j, 3), cl_zero);
    }
    m.add_nodes(2);
    EXPECT_EQ(m.n, 5);
    EXPECT_EQ(m(5, 0), cl_zero);
    EXPECT_EQ(m(4, 5), cl_zero);
    EXPECT_EQ(m(6, 6), complexl(66));  // beyond the new order: untouched
    const long before = capacity_refusal_count();
    m.add_nodes(8);  // 13 nodes do not fit
    EXPECT_EQ(m.n, 5);
    EXPECT_EQ(capacity_refusal_count(), before + 1);

    matrixsl r;
    r.n = 3;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) r(i, j) = 10 * i + j;
    r.remove_row_column(1, 2);
    EXPECT_EQ(r.n, 2);
    EXPECT_EQ(r(1, 1), 21.0L);
    EXPECT_EQ(r(1, 2), 23.0L);
    EXPECT_EQ(r(2, 1), 31.0L);
    EXPECT_EQ(r(2, 2), 33.0L);
    r.remove_row_column(-1, 1);  // refused: would write before the first column
    EXPECT_EQ(r.n, 2);

    matrixscl s;
    s.n = 3;
    s(2, 1) = complexl(1, 1);
    s(3, 2) = complexl(2, 2);
    s(1, 3) = complexl(9, 9);
    s.mirror_lower_triangle();
    EXPECT_EQ(s(1, 2), complexl(1, 1));
    EXPECT_EQ(s(2, 3), complexl(2, 2));
    EXPECT_EQ(s(1, 3), cl_zero);
}

TEST(Nodal, SumCancelsToExactZero)
{
    matrixscl a, b;
    a.n = b.n = 2;
    a(1, 1) = complexl(1, 2);
    b(1, 1) = complexl(-1 + 1e-12L, 3);
    a(2, 2) = complexl(1, 1);
    b(2, 2) = complexl(1e-3L, -1);
    a += b;
    EXPECT_EQ(a(1, 1).re, 0.0L);
    EXPECT_EQ(a(1, 1).im, 5.0L);
    EXPECT_EQ(a(2, 2).re, 1.001L);
    EXPECT_EQ(a(2, 2).im, 0.0L);
}

TEST(Nodal, CopyUsedKeepsTheTargetsSymmetricFlag)
{
    matrixscl src, dst;
    src.n = 2;
    src.aux = 3;
    src.valid = 1;
    src.symmetric = 1;
    src(2, 2) = complexl(4);
    dst(3, 3) = complexl(7);
    dst.copy_used(src);
    EXPECT_EQ(dst.n, 2);
    EXPECT_EQ(dst.aux, 3);
    EXPECT_EQ(dst.valid, 1);
    EXPECT_EQ(dst.symmetric, 0);
    EXPECT_EQ(dst(2, 2), complexl(4));
    EXPECT_EQ(dst(3, 3), complexl(7));
}

}  // namespace
