// The reflection coefficient and the input impedance against outside truth: the ladder values of
// the Butterworth and Chebyshev I prototypes from their closed forms (Z(s) expanded as a continued
// fraction), the power balance |rho|^2 + 4 (Rg/Rl) |H|^2 = 1 of a lossless two-port on the jw
// axis, and the textbook class substitutions of rho.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "approx/transfer_gs.h"
#include "numeric/notice.h"
#include "transfer_test_support.h"

namespace {

using namespace transfer_test;

// Continued-fraction (Cauer) expansion of Z = N/D with deg N = deg D + 1 at infinity: the
// element values q_k of Z = q1 s + 1/(q2 s + 1/(...)), ending with the terminating resistance
// (or conductance) as the last entry.
std::vector<long double> cauer_expansion(polyl n, polyl d)
{
    std::vector<long double> values;
    while (d.or >= 0 && !(d.or == 0 && d.co[0] == 0)) {
        if (n.or == d.or) {
            values.push_back(n.co[n.or] / d.co[d.or]);
            break;
        }
        const long double q = n.co[n.or] / d.co[d.or];
        values.push_back(q);
        // n - q s d: the leading term cancels exactly, and in a ladder the next one as well,
        // except at the last element, where a constant (the termination) remains.
        polyl r(d.or >= 1 ? d.or - 1 : 0);
        for (int i = 0; i <= r.or; ++i) {
            const long double qsd = (i >= 1 && i - 1 <= d.or) ? q * d.co[i - 1] : 0.0L;
            r.co[i] = n.co[i] - qsd;
        }
        n = d;
        d = r;
    }
    return values;
}

long double pi = std::numbers::pi_v<long double>;

// Butterworth ladder: g_k = 2 sin((2k - 1) pi / 2n), load 1.
std::vector<long double> butterworth_ladder(int n)
{
    std::vector<long double> g;
    for (int k = 1; k <= n; ++k) g.push_back(2 * std::sin((2 * k - 1) * pi / (2 * n)));
    g.push_back(1);
    return g;
}

// Chebyshev I ladder of odd order (equal terminations): g1 = 2 a1 / y, g_k = 4 a_(k-1) a_k /
// (b_(k-1) g_(k-1)), a_k = sin((2k - 1) pi / 2n), b_k = y^2 + sin^2(k pi / n), y = sinh(B / 2n),
// B = ln coth(Ap / 17.37...).
std::vector<long double> chebyshev_ladder(int n, long double ripple_db)
{
    const long double B = std::log(1 / std::tanh(ripple_db / (40 / std::log(10.0L))));
    const long double y = std::sinh(B / (2 * n));
    auto a = [&](int k) { return std::sin((2 * k - 1) * pi / (2 * n)); };
    auto b = [&](int k) { return y * y + std::pow(std::sin(k * pi / n), 2); };
    std::vector<long double> g{2 * a(1) / y};
    for (int k = 2; k <= n; ++k) g.push_back(4 * a(k - 1) * a(k) / (b(k - 1) * g.back()));
    g.push_back(1);
    return g;
}

class InputImpedance : public ::testing::Test {
protected:
    transfer_guard guard;
    prototype_test::model_controls controls;

    // A low-pass design of the type on the prototype with these poles, K(s) given, G(s) built.
    void design(int type, const std::vector<cld>& poles, const polyl& k_num)
    {
        plain_design(type, static_cast<int>(poles.size()), 1.0);
        lopas = 1;
        set_all_pole_prototype(poles);
        ks.clear();
        ks.num = k_num;
        ks.den = constant_poly(1);
        ks.val = 1;
        atten = 1;
        gprzero.clear();
        compute_transfer_gs();
        ASSERT_EQ(gs.val, 1);
        ro.val = 0;
    }
};

struct ladder_case {
    const char* name;
    int type;
    int n;
    long double ripple_db;  // Chebyshev I only
};

void PrintTo(const ladder_case& c, std::ostream* os)
{
    *os << c.name;
}

class LadderExpansion : public InputImpedance, public ::testing::WithParamInterface<ladder_case> {};

// Z(s) of a doubly terminated 1/1 design expands into the prototype's ladder values.
TEST_P(LadderExpansion, InputImpedanceExpandsIntoTheLadder)
{
    const ladder_case& c = GetParam();
    std::vector<long double> want;
    if (c.type == 2) {
        polyl k(c.n);
        k.co[c.n] = 1;  // K(s) = s^n
        design(2, butterworth_poles(c.n), k);
        want = butterworth_ladder(c.n);
    } else {
        const long double e = std::sqrt(std::pow(10.0L, c.ripple_db / 10) - 1);
        dbrip = -c.ripple_db;
        // K(s) = e T_n(s/j) j^n: |K(jw)| = e |T_n(w)|.
        polyl k(c.n);
        const std::vector<long double> t3{0, 3, 0, 4};
        const std::vector<long double> t5{0, 5, 0, 20, 0, 16};
        const std::vector<long double>& t = c.n == 3 ? t3 : t5;
        for (int i = 0; i <= c.n; ++i) k.co[i] = e * t[i];
        design(3, chebyshev_poles(c.n, e), k);
        want = chebyshev_ladder(c.n, c.ripple_db);
    }
    compute_input_impedance();
    ASSERT_EQ(ro.val, 1);
    EXPECT_EQ(zs.num.or, c.n);
    EXPECT_EQ(zs.den.or, c.n - 1);
    const std::vector<long double> got = cauer_expansion(zs.num, zs.den);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_LE(std::fabs(got[i] - want[i]), 4096 * eps * want[i]) << "element " << i + 1;
}

const ladder_case ladder_cases[] = {
    {"Butterworth2", 2, 2, 0}, {"Butterworth3", 2, 3, 0},         {"Butterworth5", 2, 5, 0},
    {"Butterworth7", 2, 7, 0}, {"Chebyshev3_halfdB", 3, 3, 0.5L}, {"Chebyshev5_1dB", 3, 5, 1.0L},
};

INSTANTIATE_TEST_SUITE_P(Prototypes, LadderExpansion, ::testing::ValuesIn(ladder_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The power balance of a lossless two-port between Rg and Rl: |rho(jw)|^2 + 4 (Rg/Rl) |H(jw)|^2
// = 1, H the voltage transfer of the circuit prototype scaled by Rl/(Rg + Rl).
struct balance_case {
    const char* name;
    int type;  // 1 (power difference), 2 (Butterworth mismatch)
    int n;
    double rg;
    // "Hi/Lo 2" in its reflection form (odd orders, unequal terminations) on a prototype the
    // driver did not rebuild from a low-pass one, while the work polynomial still holds the
    // low-pass denominator an earlier design left (order 3, its poles elsewhere): rho must be
    // this design's, with a denominator of its own order.
    bool hilo2_after_other = false;
};

void PrintTo(const balance_case& c, std::ostream* os)
{
    *os << c.name;
}

class PowerBalance : public InputImpedance, public ::testing::WithParamInterface<balance_case> {};

TEST_P(PowerBalance, ReflectionAndTransmissionAddUp)
{
    const balance_case& c = GetParam();
    polyl k(c.n);
    k.co[c.n] = 1;
    design(c.type, butterworth_poles(c.n), k);
    rgvalue = c.rg;
    gs.param.prg = c.rg;
    gs.param.prl = 1;
    if (c.hilo2_after_other) {
        proto_work = poly_of_roots({cld(-0.3L, 0.9L), cld(-0.3L, -0.9L), cld(-0.7L, 0.0L)});
        gs.param.norder = c.n;
        gs.param.lapasshilo2 = 1;
    }
    compute_input_impedance();
    ASSERT_EQ(ro.val, 1);
    EXPECT_EQ(roproto.den.or, c.n);
    const long double r = c.rg;
    const long double k1 = 1 / (r + 1);
    for (long double w : {0.0L, 0.3L, 0.9L, 1.0L, 1.2L, 3.0L}) {
        const cld s(0, w);
        const cld rho = value_of(roproto, s);
        const cld h = k1 * value_of(gsproto_cir, s);
        EXPECT_LE(std::fabs(std::norm(rho) + 4 * r * std::norm(h) - 1), 1024 * eps) << (double)w;
        // Z(s) = (1 + rho)/(1 - rho), normalised to the load.
        EXPECT_LE(std::abs(value_of(zs, s) - (1.0L + rho) / (1.0L - rho)), 4096 * eps * std::abs(value_of(zs, s)))
            << (double)w;
    }
    // The reflection zeros are in the left half-plane: rho is minimum phase.
    const rootl z = roproto.num.roots();
    for (int i = 1; i <= z.or; ++i) EXPECT_LE(z.root[i].re, 0) << i;
}

const balance_case balance_cases[] = {
    {"PowerDifference_Order3_Rg2", 1, 3, 2.0},
    {"PowerDifference_Order4_RgHalf", 1, 4, 0.5},
    {"Mismatch_Butterworth4_RgHalf", 2, 4, 0.5},
    {"Mismatch_Butterworth5_Rg3", 2, 5, 3.0},
    {"HiLo2Reflection_Butterworth5_Equal", 2, 5, 1.0, true},
    {"HiLo2Reflection_Butterworth5_Rg3", 2, 5, 3.0, true},
    {"HiLo2Reflection_Butterworth4_RgHalf", 2, 4, 0.5, true},
};

INSTANTIATE_TEST_SUITE_P(Terminations, PowerBalance, ::testing::ValuesIn(balance_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A valid reflection coefficient is the cache: a second call changes nothing.
TEST_F(InputImpedance, ValidReflectionCoefficientIsKept)
{
    polyl k(3);
    k.co[3] = 1;
    design(2, butterworth_poles(3), k);
    compute_input_impedance();
    ASSERT_EQ(ro.val, 1);
    const polyl before = zs.num;
    rgvalue = 7;
    compute_input_impedance();
    for (int i = 0; i <= before.or; ++i) EXPECT_EQ(zs.num.co[i], before.co[i]);
}

// A zero load shows the notice and leaves G(s) and rho invalid.
TEST_F(InputImpedance, ZeroLoadIsRefused)
{
    polyl k(3);
    k.co[3] = 1;
    design(2, butterworth_poles(3), k);
    rlvalue = 0;
    RecordingNoticeSink sink;
    compute_input_impedance();
    EXPECT_EQ(ro.val, 0);
    EXPECT_EQ(gs.val, 0);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, "Load Resistance Is zero");
}

// A diplexer is singly terminated: Z(s) from the even and odd parts of D, rho = 1.
TEST_F(InputImpedance, DiplexerIsSinglyTerminated)
{
    polyl k(4);
    k.co[4] = 1;
    design(2, butterworth_poles(4), k);
    diplex = 1;
    compute_input_impedance();
    ASSERT_EQ(ro.val, 1);
    const polyl& d = gsproto_cir.den;
    ASSERT_EQ(zs.num.or, 4);
    ASSERT_EQ(zs.den.or, 3);
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(zs.num.co[i], i % 2 == 0 ? d.co[i] : 0) << i;
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(zs.den.co[i], i % 2 == 1 ? d.co[i] : 0) << i;
    EXPECT_EQ(ro.num.or, 0);
    EXPECT_EQ(ro.num.co[0], 1);
    EXPECT_EQ(ro.den.co[0], 1);
}

// Even-order Chebyshev I with equal terminations: the ratio is limited to 1/h in the local
// computation only, the design's terminations stay.
TEST_F(InputImpedance, EvenOrderClampStaysLocal)
{
    const long double e = std::sqrt(std::pow(10.0L, 0.05L) - 1);
    polyl k(4);
    const long double t4[] = {1, 0, 8, 0, 8};  // T4 at s/j: 8 s^4 + 8 s^2 + 1
    for (int i = 0; i <= 4; ++i) k.co[i] = e * t4[i];
    design(3, chebyshev_poles(4, e), k);
    evenor = 0;
    rgvalue = rlvalue = 50;
    gs.param.prg = gs.param.prl = 50;
    compute_input_impedance();
    ASSERT_EQ(ro.val, 1);
    EXPECT_EQ(rgvalue, 50);
    EXPECT_EQ(rlvalue, 50);
    EXPECT_EQ(rgrovalue, 50);
    // The limit takes the direct reflection numerator from K(s): |rho(0)| is the ripple valley
    // e / sqrt(1 + e^2) of equal terminations at the limited ratio.
    EXPECT_LE(std::fabs(std::abs(value_of(roproto, cld(0))) - e / std::sqrt(1 + e * e)), 4096 * eps);
}

// Delay type: no impedance is formed, and rho is the prototype reflection scaled by the
// termination mismatch (Rg - Rl)/(Rg + Rl).
TEST_F(InputImpedance, DelayTypeScalesRhoByTheMismatch)
{
    polyl k(3);
    k.co[3] = 1;
    design(9, butterworth_poles(3), k);
    rgvalue = 3;
    rlvalue = 1;
    compute_input_impedance();
    ASSERT_EQ(ro.val, 1);
    EXPECT_EQ(zs.num.or, 0);
    EXPECT_EQ(zs.den.or, 0);
    EXPECT_EQ(zs.num.co[0], 0);
    EXPECT_EQ(zs.den.co[0], 0);
    for (long double w : {0.0L, 0.5L, 2.0L}) {
        const cld s(0, w);
        EXPECT_LE(std::abs(value_of(ro, s) - 0.5L * value_of(roproto, s)), 64 * eps) << (double)w;
    }
}

// A normalising pass: no class transform; G(s) has s replaced by s/fo, and roproto is valid.
TEST_F(InputImpedance, NormalisingPassScalesGsAndSkipsTheClassTransform)
{
    polyl k(3);
    k.co[3] = 1;
    design(2, butterworth_poles(3), k);
    cutfr = 4;
    hipas = 1;
    gs = gsproto;
    gs.val = 1;
    normalize_only = 1;
    compute_input_impedance();
    normalize_only = 0;
    EXPECT_EQ(ro.val, 1);
    EXPECT_EQ(roproto.val, 1);
    const std::vector<cld> poles = butterworth_poles(3);
    for (long double w : {0.5L, 4.0L, 9.0L}) {
        const cld s(0, w);
        EXPECT_LE(std::abs(value_of(gs, s) - all_pole_value(poles, s / 4.0L)), 256 * eps) << (double)w;
        // rho keeps the low-pass form (no s -> 1/s).
        EXPECT_LE(std::abs(value_of(ro, s) - value_of(roproto, s)), 64 * eps) << (double)w;
    }
}

// The class transforms of rho: high pass rho(1/s), band pass rho((s^2 + 1)/(w s)); the sectioned
// form is the same function in rad/s.
struct rho_class_case {
    const char* name;
    bool high;
    double fo, width;
};

void PrintTo(const rho_class_case& c, std::ostream* os)
{
    *os << c.name;
}

class ReflectionClass : public InputImpedance, public ::testing::WithParamInterface<rho_class_case> {};

TEST_P(ReflectionClass, RhoIsTheTextbookSubstitution)
{
    const rho_class_case& c = GetParam();
    polyl k(3);
    k.co[3] = 1;
    plain_design(2, 3, c.fo);
    set_band(c.fo, c.width * c.fo);
    hipas = c.high;
    bpass = !c.high;
    set_all_pole_prototype(butterworth_poles(3));
    ks.clear();
    ks.num = k;
    ks.den = constant_poly(1);
    ks.val = 1;
    atten = 1;
    compute_transfer_gs();
    ASSERT_EQ(gs.val, 1);
    compute_input_impedance();
    ASSERT_EQ(ro.val, 1);
    const long double w = c.width;
    for (long double f : {0.3L, 0.8L, 0.97L, 1.0L, 1.05L, 1.4L, 4.0L}) {
        const cld x(0, f);
        const cld p = c.high ? 1.0L / x : (x * x + 1.0L) / (w * x);
        const cld want = value_of(roproto, p);
        EXPECT_LE(std::abs(value_of(ro, x) - want), 4096 * eps) << (double)f;
        EXPECT_LE(std::abs(value_of(robiq, x * static_cast<long double>(c.fo)) - want), 4096 * eps / (w * w))
            << (double)f;
        // The lossless balance of the finished design between equal terminations:
        // |rho|^2 + |G|^2 = 1, G in rad/s from its cascade.
        const cld g = value_of(gsmp, x * static_cast<long double>(c.fo));
        EXPECT_LE(std::fabs(std::norm(value_of(ro, x)) + std::norm(g) - 1), 4096 * eps / (w * w)) << (double)f;
    }
}

const rho_class_case rho_class_cases[] = {
    {"HighPass", true, 3.0, 1.0},
    {"BandPass_Wide", false, 5.0, 0.5},
    {"BandPass_Narrow", false, 1.0e3, 0.02},
};

INSTANTIATE_TEST_SUITE_P(Classes, ReflectionClass, ::testing::ValuesIn(rho_class_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
