// Coupled-resonator band-pass forms: every form and both targets of every variant reproduce
// the ideal band-pass response of the prototype by ladder analysis, with equal and unequal
// terminations; the layout values of a worked example; the refusals.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/nearly_equal.h"
#include "synth/coupled_resonators.h"
#include "synth/ladder_fixtures.h"

namespace {

using namespace synth_test;

// A low-pass prototype with its conventional values g0 = 1, g1..gn, g(n+1), as the passive
// synthesis hands it over: normalised to a load of 1 ohm, its element table in `Gx`
// (entry 0 the source over load resistance, entry n + 1 the closing 1).
struct prototype_case {
    std::string name;
    std::vector<long double> g;
    bool series_first = false;
    long double ripple_db = 0;  // 0: Butterworth
    long double prg = 50;       // specified source resistance
    long double prl = 50;       // specified load resistance
    long double alpha = 0;      // Butterworth between unequal terminations: |S11(0)| = alpha^n
    long double level = 1;      // the prototype's load resistance (its elements stay normalised)
};

// Butterworth g1..gn between a source of 1 and a load that reflects alpha^n at DC:
// g1 = 2 a1 / (1 - alpha), g(k+1) = 4 a_k a_(k+1) / (b_k g_k) with
// b_k = 1 - 2 alpha cos(k pi / n) + alpha^2. g(n+1) holds the load resistance
// (1 - alpha^n) / (1 + alpha^n), below 1: the first element is the shunt capacitor.
std::vector<long double> butterworth_unequal_g(int n, long double alpha)
{
    std::vector<long double> g(n + 2, 1.0L);
    const auto a = [n](int k) { return std::sin((2 * k - 1) * synth_test::pi / (2 * n)); };
    g[1] = 2.0L * a(1) / (1.0L - alpha);
    for (int k = 1; k < n; ++k) {
        const long double b = 1.0L - 2.0L * alpha * std::cos(k * synth_test::pi / n) + alpha * alpha;
        g[k + 1] = 4.0L * a(k) * a(k + 1) / (b * g[k]);
    }
    const long double an = std::pow(alpha, static_cast<long double>(n));
    g[n + 1] = (1.0L - an) / (1.0L + an);
    return g;
}

constexpr long double f0 = 2e6L;     // centre, rad/s

std::unique_ptr<circuit> make_prototype(const prototype_case& pc, long double wfrac)
{
    auto p = std::make_unique<circuit>();
    circuit& c = *p;
    const int n = static_cast<int>(pc.g.size()) - 2;
    const bool last_shunt = (n % 2 == 1) != pc.series_first;
    // g(n+1) is the load resistance after a shunt capacitor, its conductance after a series
    // inductor.
    const long double RL = pc.alpha > 0 ? (pc.series_first ? 1.0L / pc.g[n + 1] : pc.g[n + 1]) : last_shunt ? pc.g[n + 1] : 1.0L / pc.g[n + 1];
    c.nele = n;
    c.Gn = n;
    c.rg = c.rgorg = pc.level / RL;
    c.rl = pc.level;
    c.Gx[0] = static_cast<double>(c.rg);
    for (int k = 1; k <= n; ++k) {
        const bool series = (k % 2 == 0) != pc.series_first;
        c.typ[k] = series ? circuit::inductor : circuit::capacitor;
        c.ori[k] = series ? circuit::series : circuit::shunt;
        c.siz[k] = series ? pc.g[k] / RL : pc.g[k] * RL;
        c.Gx[k] = static_cast<double>(c.siz[k]);
    }
    c.Gx[n + 1] = 1.0;
    c.ori1 = c.ori[1];
    c.src = 'V';
    c.nores = 1;
    c.param.bpass = 1;
    c.param.itype = pc.ripple_db > 0 ? 3 : 2;
    c.param.norder = n;
    c.param.cutfr = static_cast<double>(f0);
    c.param.bw = static_cast<double>(wfrac * f0);
    c.param.prg = static_cast<double>(pc.prg);
    c.param.prl = static_cast<double>(pc.prl);
    c.val = 1;
    return p;
}

long double chebyshev_t(int n, long double x)
{
    if (std::fabs(x) <= 1.0L)
        return std::cos(n * std::acos(x));
    const long double t = std::cosh(n * std::acosh(std::fabs(x)));
    return x < 0 && n % 2 == 1 ? -t : t;
}

// |S21| of the prototype between its terminations at the normalised frequency x, in closed
// form: Butterworth sqrt((1 - alpha^2n) / (1 + x^2n)), Chebyshev 1 / sqrt(1 + e^2 T_n(x)^2).
long double ideal_lowpass_s21(const prototype_case& pc, long double x)
{
    const int n = static_cast<int>(pc.g.size()) - 2;
    if (pc.ripple_db == 0) {
        const long double r = std::pow(pc.alpha, static_cast<long double>(n));
        return std::sqrt((1.0L - r * r) / (1.0L + std::pow(x, 2.0L * n)));
    }
    const long double e2 = std::pow(10.0L, pc.ripple_db / 10.0L) - 1.0L;
    const long double t = chebyshev_t(n, x);
    return 1.0L / std::sqrt(1.0L + e2 * t * t);
}

// |S21| of the ideal band-pass response: the prototype's at (w/w0 - w0/w) / wfrac.
long double ideal_s21(const prototype_case& pc, long double w, long double wfrac)
{
    return ideal_lowpass_s21(pc, (w / f0 - f0 / w) / wfrac);
}

std::vector<prototype_case> prototype_cases()
{
    return {
        {"Butterworth3", butterworth_g(3)},
        {"Butterworth4SeriesFirst", butterworth_g(4), true},
        {"Butterworth5Source100", butterworth_g(5), false, 0, 100, 50},
        {"Butterworth3Source200", butterworth_g(3), false, 0, 200, 50},
        {"Butterworth4Source20SeriesFirst", butterworth_g(4), true, 0, 20, 50},
        {"Chebyshev3", chebyshev_g(3, 0.5L), false, 0.5L},
        {"Chebyshev4", chebyshev_g(4, 0.5L), false, 0.5L},
        {"Chebyshev4SeriesFirst", chebyshev_g(4, 0.5L), true, 0.5L},
        {"Chebyshev5Load75", chebyshev_g(5, 0.1L), false, 0.1L, 50, 75},
        {"Chebyshev6Source30", chebyshev_g(6, 0.2L), false, 0.2L, 30, 50},
        {"Chebyshev4At50Ohm", chebyshev_g(4, 0.5L), false, 0.5L, 50, 50, 0, 50},
        {"Butterworth5At50OhmLoad20", butterworth_g(5), true, 0, 50, 20, 0, 50},
        {"ButterworthUnequal3", butterworth_unequal_g(3, 0.6L), false, 0, 50, 50, 0.6L},
        {"ButterworthUnequal4", butterworth_unequal_g(4, 0.5L), false, 0, 50, 50, 0.5L},
        {"ButterworthUnequal3SeriesFirst", butterworth_unequal_g(3, 0.6L), true, 0, 80, 50, 0.6L},
        {"ButterworthUnequal4SeriesFirst", butterworth_unequal_g(4, 0.5L), true, 0, 50, 50, 0.5L},
    };
}

void PrintTo(const prototype_case& pc, std::ostream* os)
{
    *os << pc.name;
}

// The prototype ladders themselves (normalised, load 1 ohm) have the closed-form responses
// that the band-pass forms are checked against.
class PrototypeFixture : public ::testing::TestWithParam<prototype_case> {};

TEST_P(PrototypeFixture, LadderHasTheClosedFormResponse)
{
    const prototype_case& pc = GetParam();
    const auto p = make_prototype(pc, 0.01L);
    // The element values are normalised to a load of 1 ohm whatever the terminations' level.
    p->rg /= pc.level;
    p->rl /= pc.level;
    const int n = static_cast<int>(pc.g.size()) - 2;
    for (long double x : {1e-6L, 0.5L, 0.9L, 1.0L, 1.7L}) {
        SCOPED_TRACE(static_cast<double>(x));
        EXPECT_NEAR(s21(*p, x), ideal_lowpass_s21(pc, x), 64 * n * eps);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PrototypeFixture, ::testing::ValuesIn(prototype_cases()),
                         [](const auto& info) { return info.param.name; });

struct response_case {
    prototype_case pc;
    int variant;
    long double wfrac;
};

std::vector<response_case> response_cases()
{
    std::vector<response_case> out;
    for (const auto& pc : prototype_cases())
        for (int v = 0; v <= 2; ++v)
            for (long double w : {1e-2L, 1e-3L})
                out.push_back({pc, v, w});
    return out;
}

class CoupledResonatorResponse : public ::testing::TestWithParam<response_case> {};

// The eighteen circuits of a band-pass design (four forms and two targets per variant)
// reproduce the ideal band-pass response between their own terminations. The coupling
// capacitors are exact inverters at the centre frequency, so there the response is the
// prototype's DC value up to rounding, which the resonators (loaded Q about g / w) amplify:
// 64 eps / w. Away from the centre a capacitive inverter and the resonator slopes drift with
// frequency, a narrow-band error of first order in w: within 2 w at the band edges, at both
// bandwidths, so it shrinks with the bandwidth as the approximation says.
TEST_P(CoupledResonatorResponse, EveryFormReproducesTheIdealBandPass)
{
    const response_case& rc = GetParam();
    auto proto = make_prototype(rc.pc, rc.wfrac);
    std::unique_ptr<circuit> c[6];
    for (auto& x : c)
        x = std::make_unique<circuit>();
    ASSERT_TRUE(apply_circuit_transform(*proto, *c[0], *c[1], *c[2], *c[3], *c[4], *c[5], -1.0,
                                        rc.variant));
    const long double half = rc.wfrac / 2;
    const long double e = std::sqrt(1.0L + half * half);
    const long double lower = f0 * (e - half), upper = f0 * (e + half);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k < 4 ? "form " + std::to_string(k + 1) : "target " + std::to_string(k - 1));
        const circuit& f = *c[k];
        EXPECT_EQ(f.val, 1);
        EXPECT_EQ(f.rl, rc.pc.prl);
        // Variant 2's end-section rewrite spreads the termination ratio over the ends and may
        // leave another source resistance; the response stays the design's.
        if (rc.variant != 2) {
            EXPECT_NEAR(f.rg, rc.pc.prg, 1e-9L * rc.pc.prg);
        }
        EXPECT_NEAR(s21(f, f0), ideal_s21(rc.pc, f0, rc.wfrac), 64 * eps / rc.wfrac);
        EXPECT_NEAR(s21(f, lower), ideal_s21(rc.pc, lower, rc.wfrac), 2 * rc.wfrac);
        EXPECT_NEAR(s21(f, upper), ideal_s21(rc.pc, upper, rc.wfrac), 2 * rc.wfrac);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CoupledResonatorResponse, ::testing::ValuesIn(response_cases()),
    [](const auto& info) {
        return info.param.pc.name + "_v" + std::to_string(info.param.variant) +
               (info.param.wfrac > 5e-3L ? "_w1e2" : "_w1e3");
    });

// The normalised example: g = (1, 1, 2, 1, 1), w = 0.1, centre 1 rad/s, terminations 1 ohm.
std::unique_ptr<circuit> worked_example()
{
    prototype_case pc{"Example", {1, 1, 2, 1, 1}, false, 0, 1, 1};
    auto p = make_prototype(pc, 0.1L);
    p->param.cutfr = 1.0;
    p->param.bw = 0.1;
    return p;
}

struct forms4 {
    std::unique_ptr<circuit> f[4];
    forms4()
    {
        for (auto& x : f)
            x = std::make_unique<circuit>();
    }
    bool run(circuit& proto, double set_value, int variant)
    {
        return synthesize_coupled_resonators(proto, *f[0], *f[1], *f[2], *f[3], set_value,
                                             variant);
    }
};

TEST(CoupledResonatorLayout, WorkedExampleWithoutEndCouplings)
{
    auto proto = worked_example();
    forms4 r;
    ASSERT_TRUE(r.run(*proto, -1.0, 0));
    const circuit& c = *r.f[0];
    ASSERT_EQ(c.nele, 8);
    // A = 10 everywhere, B2 = B3 = 0.1 sqrt(100 / 2).
    const long double B = 0.1L * std::sqrt(50.0L);
    struct { std::uint8_t typ, ori; long double v; } want[] = {
        {circuit::capacitor, circuit::shunt, 10 - B}, {circuit::inductor, circuit::shunt, 0.1L},
        {circuit::capacitor, circuit::series, B},     {circuit::capacitor, circuit::shunt, 10 - 2 * B},
        {circuit::inductor, circuit::shunt, 0.1L},    {circuit::capacitor, circuit::series, B},
        {circuit::capacitor, circuit::shunt, 10 - B}, {circuit::inductor, circuit::shunt, 0.1L},
    };
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c.typ[i], want[i - 1].typ);
        EXPECT_EQ(c.ori[i], want[i - 1].ori);
        EXPECT_NEAR(c.siz[i], want[i - 1].v, 16 * eps * 10);
    }
    EXPECT_NEAR(c.siz[1], 9.29289L, 5e-6L);
    EXPECT_NEAR(c.siz[3], 0.70711L, 5e-6L);
    EXPECT_NEAR(c.siz[4], 8.58579L, 5e-6L);
    // Resonator pairs at the centre frequency: L = 0.1 and C about 10.
    EXPECT_EQ(c.ires[1], 1);
    EXPECT_EQ(c.ires[2], -1);
    EXPECT_EQ(c.ires[3], 0);
    EXPECT_EQ(c.Cr, -1.0);
    EXPECT_EQ(c.lequalind, 0);
    EXPECT_EQ(c.rzig, 0);
}

TEST(CoupledResonatorLayout, EndCouplingsAndDerivedForms)
{
    auto proto = worked_example();
    forms4 r;
    ASSERT_TRUE(r.run(*proto, -1.0, 1));
    const circuit& f1 = *r.f[0];
    ASSERT_EQ(f1.nele, 10);
    // The prototype starts with a shunt capacitor; the laid-out form starts with a coupling
    // capacitor in series, so form1 is the alternate orientation and form2 the layout.
    const circuit& f2 = *r.f[1];
    EXPECT_EQ(f1.ori[1], circuit::shunt);
    EXPECT_EQ(f2.ori[1], circuit::series);
    EXPECT_EQ(f2.ori[f2.nele], circuit::series);
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(f1.ori[i], f2.ori[i]);
        EXPECT_EQ(f1.typ[i], f2.typ[i]);
        // form3 and form4 exchange the kinds.
        EXPECT_NE(r.f[2]->typ[i], f1.typ[i]);
        EXPECT_NE(r.f[3]->typ[i], f2.typ[i]);
        EXPECT_EQ(r.f[2]->ori[i], f1.ori[i]);
    }
    // Every resonator of the end-coupled layout has the value 1: its inductors are 1.
    for (int i : {3, 6, 9})
        EXPECT_NEAR(f2.siz[i], 1.0L, 4 * eps);
    EXPECT_EQ(f1.lserfirst, 0);
    EXPECT_EQ(f2.lserfirst, 1);
}

TEST(CoupledResonatorLayout, SetValueFixesTheInnerResonators)
{
    auto proto = worked_example();
    forms4 r;
    ASSERT_TRUE(r.run(*proto, 25.0, 0));
    const circuit& c = *r.f[0];
    // End resonators keep g / w = 10 (inductor 0.1); the inner one takes 25.
    EXPECT_NEAR(c.siz[2], 0.1L, 4 * eps);
    EXPECT_NEAR(c.siz[5], 1.0L / 25, 4 * eps);
    EXPECT_NEAR(c.siz[8], 0.1L, 4 * eps);
    EXPECT_EQ(c.Cr, 25.0);
    EXPECT_EQ(proto->Cr, 25.0);
}

// Designs outside the transform leave all four forms empty and the targets untouched.
TEST(CoupledResonatorLayout, RefusalsMarkTheFormsEmpty)
{
    struct refusal {
        const char* name;
        void (*change)(circuit&);
    };
    const refusal cases[] = {
        {"two-sided order", [](circuit& p) { p.param.norderhi = 2; }},
        {"diplexer", [](circuit& p) { p.param.diplex = 1; }},
        {"no source resistance", [](circuit& p) { p.param.prg = 0; }},
        {"not a band pass", [](circuit& p) { p.param.bpass = 0; }},
        {"zero element", [](circuit& p) { p.Gx[2] = 0; }},
        {"one element", [](circuit& p) { p.Gn = 1; }},
        {"no source resistance in the prototype", [](circuit& p) { p.rg = p.rgorg = 0; }},
        {"no load resistance in the prototype", [](circuit& p) { p.rl = 0; }},
        {"seventeen elements", [](circuit& p) {
             p.Gn = max_coupled_resonators + 1;
             for (int i = 1; i <= p.Gn + 1; ++i)
                 p.Gx[i] = 1.0;
         }},
    };
    for (const refusal& rc : cases) {
        SCOPED_TRACE(rc.name);
        for (int v = 0; v <= 2; ++v) {
            auto proto = worked_example();
            rc.change(*proto);
            forms4 r;
            auto t3 = std::make_unique<circuit>();
            auto t4 = std::make_unique<circuit>();
            t3->nele = 5;
            t3->rg = 7;
            const auto t3_before = std::make_unique<circuit>(*t3);
            const auto t4_before = std::make_unique<circuit>(*t4);
            EXPECT_FALSE(apply_circuit_transform(*proto, *r.f[0], *r.f[1], *r.f[2], *r.f[3], *t3,
                                                 *t4, -1.0, v));
            for (auto& f : r.f)
                EXPECT_EQ(f->nele, -1);
            EXPECT_TRUE(*t3 == *t3_before);
            EXPECT_TRUE(*t4 == *t4_before);
        }
    }
}

// Sixteen resonators fill 49 positions with the end couplings: the largest prototype taken.
TEST(CoupledResonatorLayout, SixteenResonatorsFit)
{
    auto proto = make_prototype({"B16", butterworth_g(max_coupled_resonators)}, 0.01L);
    forms4 r;
    ASSERT_TRUE(r.run(*proto, -1.0, 1));
    EXPECT_EQ(r.f[0]->nele, circuit::max_elements);
}

// A zero load resistance in the design block or a negative mapped band fails without
// marking the forms.
TEST(CoupledResonatorLayout, FailuresThatKeepTheForms)
{
    auto proto = worked_example();
    proto->param.prl = 0;
    forms4 r;
    EXPECT_FALSE(r.run(*proto, -1.0, 0));
    EXPECT_EQ(r.f[0]->nele, 8);
    // The forms hold the prototype's copy but are not marked valid.
    for (auto& f : r.f)
        EXPECT_EQ(f->val, 0);

    auto mapped = worked_example();
    mapped->param.ltrans = 1;
    mapped->param.bw1 = 2.0;
    mapped->param.bw2 = 1.0;
    mapped->param.Tnull = 8.0;
    forms4 m;
    EXPECT_FALSE(m.run(*mapped, -1.0, 1));
    EXPECT_NE(m.f[0]->nele, -1);
    for (auto& f : m.f)
        EXPECT_EQ(f->val, 0);

    // Without the line-frequency scale the mapping gives no band at all.
    mapped->param.bw2 = 3.0;
    mapped->param.Tnull = 0.0;
    forms4 u;
    EXPECT_FALSE(u.run(*mapped, -1.0, 1));
    for (auto& f : u.f)
        EXPECT_EQ(f->val, 0);
}

}  // namespace
namespace {

// An even-order Chebyshev design between equal specified terminations with an automatic
// resonator value: the end transformations bring the source to the design value, and the end
// resonators are made equal, so the first form reads the same from both ends and every form
// is marked symmetric.
TEST(CoupledResonatorEnds, EvenChebyshevEndsAreEqualised)
{
    auto proto = make_prototype({"C4", chebyshev_g(4, 0.5L), false, 0.5L}, 0.01L);
    ASSERT_NE(proto->rg, proto->rl);
    forms4 r;
    ASSERT_TRUE(r.run(*proto, -1.0, 0));
    for (auto& f : r.f) {
        EXPECT_EQ(f->lsym, 1);
        EXPECT_NEAR(f->rg, 50.0L, 1e-9L * 50);
    }
    const circuit& c = *r.f[0];
    const int N = c.nele;
    ASSERT_EQ(N, 11);
    for (int i : {5, 8, 11})
        EXPECT_NEAR(c.siz[i], c.siz[2], 64 * eps * c.siz[2]) << i;
    for (auto [i, j] : {std::pair{1, 10}, {3, 9}, {4, 7}})
        EXPECT_NEAR(c.siz[i], c.siz[j], 64 * eps * c.siz[i]) << i << " " << j;
}

}  // namespace

namespace {

// The targets' post-processing: variant 0 shows a capacitor at each end, and every position
// up to the third target's count carries the design's default losses of its kind (none for a
// coupled inductor pair).
TEST(CoupledResonatorTargets, EndsAndDefaultLosses)
{
    for (int v = 0; v <= 2; ++v) {
        SCOPED_TRACE(v);
        auto proto = make_prototype({"B4", butterworth_g(4)}, 0.01L);
        proto->param.qind = 60;
        proto->param.qcap = 400;
        proto->param.rsind = 0.5;
        proto->param.Xcap = 1e-9;
        forms4 r;
        auto t3 = std::make_unique<circuit>();
        auto t4 = std::make_unique<circuit>();
        ASSERT_TRUE(apply_circuit_transform(*proto, *r.f[0], *r.f[1], *r.f[2], *r.f[3], *t3, *t4,
                                            -1.0, v));
        for (const circuit* t : {t3.get(), t4.get()}) {
            if (v == 0) {
                EXPECT_EQ(t->typ[1], circuit::capacitor);
                EXPECT_EQ(t->typ[t->nele], circuit::capacitor);
            }
            for (int j = 1; j <= std::min(t3->nele, t->nele); ++j) {
                SCOPED_TRACE(j);
                if (t->typ[j] == circuit::inductor) {
                    EXPECT_EQ(t->sizq[j], 60.0L);
                    EXPECT_EQ(t->sizrs[j], 0.5L);
                } else if (t->typ[j] == circuit::capacitor) {
                    EXPECT_EQ(t->sizq[j], 400.0L);
                    EXPECT_EQ(t->sizXr[j], static_cast<long double>(1e-9));
                } else if (t->typ[j] == circuit::merged) {
                    EXPECT_EQ(t->sizq[j], 0.0L);
                    EXPECT_EQ(t->sizrs[j], 0.0L);
                }
            }
        }
    }
}

}  // namespace

namespace {

// A distributed design ends after the derived forms: they keep the load level of the
// prototype, their options as the synthesis set them, and no end transformation.
TEST(CoupledResonatorLayout, DistributedDesignKeepsTheLoadLevel)
{
    auto proto = make_prototype({"B5", butterworth_g(5), false, 0, 50, 50, 0, 50}, 0.01L);
    proto->param.TRg = 70;
    proto->param.TRl = 70;
    dist_terminations = 1;
    forms4 r;
    const bool ok = r.run(*proto, -1.0, 1);
    dist_terminations = 0;
    ASSERT_TRUE(ok);
    for (auto& f : r.f) {
        EXPECT_EQ(f->val, 1);
        EXPECT_EQ(f->rl, 50.0L);
        EXPECT_EQ(f->lequalind, 1);  // order 5 > 3
        EXPECT_EQ(f->rzig, 1);
    }
}

}  // namespace

namespace {

// The impedance-level transformation on every circuit of the coupled-resonator forms (the
// targets hold coupled inductor pairs of kind 56): whether it reaches the source resistance or
// not, each Norton step, rearrangement and merge is an equivalence, so |S21| stays what it was
// at the centre, the band edges and off the band. The bound: rounding of the rewritten values,
// amplified by the resonators' loaded Q (about g / w = 10 .. 20 here): 2^14 eps of the value
// (or of 1e-3 where the response is smaller).
TEST(CoupledResonatorLevel, TransformationKeepsTheResponseOfEveryForm)
{
    constexpr long double wb = 0.1L;
    for (const auto& pc : prototype_cases()) {
        for (int v = 0; v <= 2; ++v) {
            SCOPED_TRACE(pc.name + " variant " + std::to_string(v));
            auto proto = make_prototype(pc, wb);
            std::unique_ptr<circuit> c[6];
            for (auto& x : c)
                x = std::make_unique<circuit>();
            ASSERT_TRUE(apply_circuit_transform(*proto, *c[0], *c[1], *c[2], *c[3], *c[4], *c[5],
                                                -1.0, v));
            for (int k = 0; k < 6; ++k) {
                for (long double ratio : {0.4L, 0.8L, 1.25L, 3.0L}) {
                    SCOPED_TRACE("circuit " + std::to_string(k + 1) + " ratio " +
                                 std::to_string(static_cast<double>(ratio)));
                    auto t = std::make_unique<circuit>(*c[k]);
                    t->param.prg = static_cast<double>(t->rg * ratio);
                    if (t->transform_impedance_level()) {
                        EXPECT_TRUE(nearly_equal(t->rg, t->param.prg, 1e-8));
                    }
                    for (long double w : {0.5L * f0, 0.96L * f0, f0, 1.04L * f0, 2 * f0}) {
                        const long double a = s21(*c[k], w);
                        EXPECT_NEAR(s21(*t, w), a, (1 << 14) * eps * std::max(a, 1e-3L));
                    }
                }
            }
        }
    }
}

}  // namespace
