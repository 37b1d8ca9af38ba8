// Elliptic prototype of even order with the even-order modification: the lowest reflection zero
// translated to the origin, the highest transmission zero sent to infinity, and the second pass
// with the corrected edge ratio. The outside truth is the elliptic rational function from Jacobi's
// sn (tests/approx/elliptic_reference.h) carried through the two frequency maps written here.
#include "approx/elliptic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "elliptic_reference.h"
#include "prototype_test_support.h"

namespace {

using namespace prototype_test;
namespace ref = elliptic_reference;

// The positive frequencies of the reflection zeros, the transmission zeros and the ripple peaks
// of an even-order elliptic function, and its stop-band edge, as the maps move them.
struct even_reference {
    std::vector<long double> zeros, poles, peaks;
    long double edge = 0;
    long double stop_minimum = 0;  // |K| at the edge once |K(j)| = 1
};

even_reference plain_reference(int n, long double r)
{
    even_reference e;
    const long double k = 1.0L / r;
    const long double K = ref::complete_k(k);
    for (long double u : ref::zero_arguments(n, K)) {
        e.zeros.push_back(ref::sn(u, k));
        e.poles.push_back(1.0L / (k * ref::sn(u, k)));
    }
    for (long double w : ref::ripple_peaks(n, k))
        if (w > 0) e.peaks.push_back(w);
    e.edge = r;
    e.stop_minimum = 1.0L / ref::discrimination(n, k);
    return e;
}

// w^2 -> (w^2 - a^2)/(1 - a^2), a the lowest reflection zero: that zero goes to the origin.
void translate_to_origin(even_reference& e)
{
    const long double a = *std::min_element(e.zeros.begin(), e.zeros.end());
    auto map = [a](long double w) { return std::sqrt((w * w - a * a) / (1 - a * a)); };
    for (auto& w : e.zeros) w = w == a ? 0 : map(w);
    for (auto& w : e.poles) w = map(w);
    for (auto& w : e.peaks) w = map(w);
    e.edge = map(e.edge);
}

// w^2 -> (W - 1) w^2 / (W - w^2), W the square of the highest transmission zero, which goes to
// infinity. Returns the edge ratio correction sqrt((x^2 - 1)^2 / (G - 1) + 1) / x with G the
// squared moved edge.
long double send_top_to_infinity(even_reference& e, long double x)
{
    const long double top = *std::max_element(e.poles.begin(), e.poles.end());
    const long double W = top * top;
    auto map = [W](long double w) { return std::sqrt((W - 1) * w * w / (W - w * w)); };
    for (auto& w : e.zeros) w = map(w);
    std::vector<long double> kept;
    for (long double w : e.poles)
        if (w != top) kept.push_back(map(w));
    e.poles = kept;
    for (auto& w : e.peaks) w = map(w);
    e.edge = map(e.edge);
    const long double G = e.edge * e.edge;
    return std::sqrt(std::fabs((x * x - 1) * (x * x - 1) / (G - 1) + 1)) / x;
}

enum class mods { pass, stop, pass_and_stop };

struct even_case {
    int n;
    long double r;
    mods m;
};

void PrintTo(const even_case& c, std::ostream* os)
{
    const char* m = c.m == mods::pass ? "ModPass" : (c.m == mods::stop ? "ModStop" : "ModBoth");
    *os << m << "_n" << c.n << "_r" << static_cast<double>(c.r);
}

// The design the two passes make: the first at r = passf; with a rebuild the second at
// passf times the rebuild's correction.
even_reference expected_design(const even_case& c)
{
    const bool translate = c.m != mods::stop;
    const bool rebuild = c.m != mods::pass;
    long double r = c.r;
    for (int pass = 0; pass < 2; ++pass) {
        even_reference e = plain_reference(c.n, r);
        if (translate) translate_to_origin(e);
        if (!rebuild) return e;
        const long double x = send_top_to_infinity(e, r);
        if (pass == 1) return e;
        r = c.r * x;
    }
    return {};
}

std::vector<long double> axis_frequencies(const polyl& p)
{
    std::vector<long double> w;
    const rootl r = p.roots();
    for (int i = 1; i <= r.or; ++i)
        if (r.root[i].im >= 0 && r.root[i].re == 0) w.push_back(r.root[i].im);
    std::sort(w.begin(), w.end());
    return w;
}

// K(s) in `ks` has its reflection zeros, transmission zeros and stop-band edge where the
// reference puts them.
void expect_mapped_design(const even_reference& e, int n)
{
    std::vector<long double> want_z;
    // A pair at the origin is a double root there.
    for (long double w : e.zeros) {
        want_z.push_back(w);
        if (w == 0) want_z.push_back(w);
    }
    std::sort(want_z.begin(), want_z.end());
    std::vector<long double> want_p = e.poles;
    std::sort(want_p.begin(), want_p.end());
    const auto zeros = axis_frequencies(ks.num);
    const auto poles = axis_frequencies(ks.den);
    // The roots of the coefficient form lose accuracy geometrically with the order, as for the
    // plain design: 64 eps growing as 4^n.
    const long double tol = 64 * eps * std::pow(4.0L, static_cast<long double>(n));
    ASSERT_EQ(zeros.size(), want_z.size());
    ASSERT_EQ(poles.size(), want_p.size());
    for (size_t i = 0; i < zeros.size(); ++i) EXPECT_NEAR(zeros[i], want_z[i], tol) << i;
    for (size_t i = 0; i < poles.size(); ++i) EXPECT_NEAR(poles[i] / want_p[i], 1.0L, tol) << i;
    EXPECT_NEAR(passf_work / e.edge, 1.0L, tol);
}

class EllipticEvenOrder : public ::testing::TestWithParam<even_case> {
protected:
    design_guard guard;
    model_controls controls;
    void design()
    {
        const even_case& c = GetParam();
        low_pass_design(c.n);
        itype = 6;
        evenor = 1;
        passf = c.r;
        controls->EvenPass->SetChecked(c.m != mods::stop);
        controls->EvenStop->SetChecked(c.m != mods::pass);
        elliptic_prototype();
    }
    static long double tolerance(int n)
    {
        return 64 * eps * std::pow(4.0L, static_cast<long double>(n));
    }
};

TEST_P(EllipticEvenOrder, ZerosAndPolesAtTheMappedJacobiPoints)
{
    design();
    ASSERT_EQ(ks.val, 1);
    const even_case& c = GetParam();
    expect_mapped_design(expected_design(c), c.n);
    EXPECT_EQ(passf, c.r);
}

// The maps are changes of the frequency variable that keep w = 1, so the pass band stays
// equiripple with |K| = 1 at every moved peak and nowhere above it, and the stop band keeps its
// minimum 1/k1 at the moved edge.
TEST_P(EllipticEvenOrder, EquirippleAfterTheMaps)
{
    design();
    ASSERT_EQ(ks.val, 1);
    const even_case& c = GetParam();
    const even_reference e = expected_design(c);
    const long double tol = tolerance(c.n);
    ASSERT_EQ(e.peaks.size(), static_cast<size_t>(c.n / 2));
    for (long double w : e.peaks) EXPECT_NEAR(magnitude_jw(ks, w), 1.0L, tol) << w;
    long double peak = 0;
    for (int i = 0; i <= 4000; ++i) peak = std::max(peak, magnitude_jw(ks, i / 4000.0L));
    EXPECT_LE(peak, 1.0L + tol);
    EXPECT_NEAR(magnitude_jw(ks, e.edge) / e.stop_minimum, 1.0L, tol);
    long double lowest = 1e300L;
    for (int i = 0; i <= 4000; ++i)
        lowest = std::min(lowest, magnitude_jw(ks, e.edge * (1 + i / 400.0L)));
    EXPECT_GE(lowest / e.stop_minimum, 1.0L - tol);
}

const even_case even_cases[] = {
    {2, 1.5L, mods::pass},  {4, 1.5L, mods::pass},  {6, 1.2L, mods::pass},
    {8, 2.0L, mods::pass},  {10, 1.3L, mods::pass}, {4, 1.5L, mods::stop},
    {6, 1.3L, mods::stop},  {8, 1.1L, mods::stop},  {4, 2.0L, mods::pass_and_stop},
    {6, 1.5L, mods::pass_and_stop}, {8, 1.2L, mods::pass_and_stop},
    {10, 1.5L, mods::pass_and_stop}, {14, 1.1L, mods::pass}, {16, 1.05L, mods::stop},
    {20, 1.02L, mods::pass_and_stop},
};

INSTANTIATE_TEST_SUITE_P(Cases, EllipticEvenOrder, ::testing::ValuesIn(even_cases),
                         printed_name());

}  // namespace

namespace {

using namespace prototype_test;

class EllipticEvenOptions : public ::testing::Test {
protected:
    design_guard guard;
    model_controls controls;
};

// An even-order diplexer rebuilds K after the first pass whether or not "Zig Zag" is checked.
// With the box checked the rebuild takes the transmission zeros from the iteration; they must be
// the zeros in s (before, the roots in s^2 gave a K without transmission zeros).
TEST_F(EllipticEvenOptions, DiplexerRebuildIsTheSameWithZigZag)
{
    const int n = 6;
    const long double r = 1.4L;
    auto run = [&](bool zigzag) {
        low_pass_design(n);
        itype = 6;
        lopas = 0;
        diplex = 1;
        passf = r;
        controls->ZigZag->SetChecked(zigzag);
        elliptic_prototype();
        EXPECT_EQ(ks.val, 1);
        return ks;
    };
    const poly2l plain = run(false);
    // Without the translation the diplexer takes the rebuild and the second pass.
    expect_mapped_design(expected_design({n, r, mods::stop}), n);
    const poly2l zigzag = run(true);
    ASSERT_EQ(plain.den.or, n - 2);  // the highest pair went to infinity
    ASSERT_EQ(zigzag.den.or, plain.den.or);
    ASSERT_EQ(zigzag.num.or, plain.num.or);
    const long double tol = 4096 * eps;
    for (int i = 0; i <= 400; ++i) {
        const long double w = i / 100.0L;
        EXPECT_NEAR(magnitude_jw(zigzag, w) / magnitude_jw(plain, w), 1.0L, tol) << w;
    }
}

// The ratio found from the attenuation is cleared at every design; with the stop band in dB
// the even-order design runs once and the ratio becomes the moved stop-band edge.
TEST_F(EllipticEvenOptions, DecibelDesignTakesTheMovedEdge)
{
    low_pass_design(4);
    itype = 6;
    evenor = 1;
    controls->EvenPass->SetChecked(true);
    ldb = 1;
    stopdb = 40.0;
    cutfr = 2.0;
    stopband_ratio_found = 0;
    elliptic_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_EQ(stopband_ratio_found, 1);
    // The degree equation's ratio before the move, kept in passfdb and passf_base.
    EXPECT_EQ(passf_base, passfdb);
    EXPECT_GT(passf, passfdb);
    EXPECT_EQ(passf, passf_work);
    EXPECT_EQ(stopfreq, static_cast<double>(passf * cutfr));
    // The move keeps the value of K: at the moved edge |K| is the stop-band minimum 1/k1 of the
    // elliptic function of the degree equation's ratio.
    const long double L = 1.0L / elliptic_reference::discrimination(4, 1.0L / passfdb);
    EXPECT_NEAR(magnitude_jw(ks, passf) / L, 1.0L, 1024 * eps * 256);

    ldb = 0;
    passf = 1.5L;
    elliptic_prototype();
    EXPECT_EQ(stopband_ratio_found, 0);
}

// A symmetric band pass with the even-order modification translates, rebuilds and runs the
// second pass without any of the boxes, and ends with |K(j)| = 1.
TEST_F(EllipticEvenOptions, SymmetricBandPassTakesEveryStep)
{
    const int n = 6;
    const long double r = 1.5L;
    symmetric_band_pass(n, r);
    itype = 6;
    evenor = 1;
    elliptic_prototype();
    ASSERT_EQ(ks.val, 1);
    expect_mapped_design(expected_design({n, r, mods::pass_and_stop}), n);
    EXPECT_NEAR(magnitude_jw(ks, 1), 1.0L, 64 * eps);
}

}  // namespace
