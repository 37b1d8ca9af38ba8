// Synthesised ladders of every filter class against the ideal design: the ladder and its dual,
// each analysed by the ladder analysis with the terminations it carries, reproduce |S21| of the
// design, 2 sqrt(R) / (1 + R) |P(jx) / P(0)|, P the prototype from its closed-form poles and x
// the textbook class substitution of w (w / fo, fo / w, (w^2 - fo^2) / (w B),
// w B / (fo^2 - w^2)), and are lossless (|S11|^2 + |S21|^2 = 1).
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <complex>
#include <string>
#include <vector>

#include "ladder_synthesis_support.h"
#include "platform/controls.h"
#include "synth/diplexer_relevel.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace ladder_classes_test_file {

namespace {

using namespace ladder_test;

struct class_case {
    std::string name;
    design_case d;
    filter_class cls;
};

void PrintTo(const class_case& c, std::ostream* os)
{
    *os << c.name;
}

constexpr double fo = 1e6;     // cut-off or centre, rad/s
constexpr double width = 3e5;  // band width of the band classes

class LadderClasses : public ::testing::TestWithParam<class_case> {
protected:
    transfer_test::transfer_guard transfer;
    synthesis_guard guard;
    RecordingNoticeSink notices;
    call_circuits k;
};

// The prototype frequency of w for the class (infinite at the centre of a band stop).
long double prototype_frequency(filter_class cls, long double w)
{
    const long double f = fo;
    const long double B = width;
    switch (cls) {
    case filter_class::high_pass:
        return f / w;
    case filter_class::band_pass:
        return (w * w - f * f) / (w * B);
    case filter_class::band_stop:
        return w * B / (f * f - w * w);
    default:
        return w / f;
    }
}

TEST_P(LadderClasses, LadderAndDualReproduceTheDesign)
{
    const class_case& c = GetParam();
    const bool band = c.cls == filter_class::band_pass || c.cls == filter_class::band_stop;
    ASSERT_NO_FATAL_FAILURE(design(c.d, c.cls, fo, band ? width : 0.0));
    synthesize(zs, k);
    ASSERT_EQ(synthesis_ok, 1);
    ASSERT_TRUE(notices.notices.empty()) << notices.notices.front().line1;
    const long double p0 = gsproto_cir.magnitude(complexl(0, 0));
    const long double tol = std::ldexp(eps, 2 * c.d.n + 12);
    for (const circuit* x : {&k.ladder(), &k.dual()}) {
        SCOPED_TRACE(x == &k.ladder() ? "ladder" : "dual");
        ASSERT_EQ(x->val, 1);
        EXPECT_EQ(x->nele, c.cls == filter_class::band_pass ? 2 * c.d.n : c.d.n);
        const circuit a = analysed(*x);
        const long double R = a.rg / a.rl;
        const long double level = 2 * std::sqrt(R) / (1 + R);
        for (long double f : {0.05L, 0.3L, 0.7L, 0.9L, 0.97L, 1.0L, 1.03L, 1.1L, 1.5L, 3.0L}) {
            const long double w = f * fo;
            SCOPED_TRACE(static_cast<double>(f));
            const long double x = prototype_frequency(c.cls, w);
            const long double want = std::isfinite(x) ? level * gsproto_cir.magnitude(complexl(0, x)) / p0 : 0.0L;
            const long double got = s21(a, w);
            EXPECT_LE(std::fabs(got - want), tol * want + 64 * eps) << got << " want " << want;
            const long double r = s11(a, w);
            EXPECT_LE(std::fabs(r * r + got * got - 1), tol);
        }
    }
}

std::vector<class_case> class_cases()
{
    std::vector<class_case> cases;
    const std::pair<const char*, filter_class> classes[] = {
        {"LowPass", filter_class::low_pass},
        {"HighPass", filter_class::high_pass},
        {"BandPass", filter_class::band_pass},
        {"BandStop", filter_class::band_stop},
    };
    const design_case designs[] = {
        {"Butterworth3", 2, 3, 0, 1},    {"Butterworth4", 2, 4, 0, 1},   {"Butterworth5_Source2", 2, 5, 0, 2},
        {"Butterworth4_Source3", 2, 4, 0, 3}, {"Chebyshev5", 3, 5, 0.5L, 1}, {"Chebyshev4", 3, 4, 0.5L, 1},
        {"Chebyshev6", 3, 6, 1.0L, 1},   {"Butterworth7_Source05", 2, 7, 0, 0.5L},
        {"Chebyshev5_Source2", 3, 5, 0.5L, 2}, {"Chebyshev3_Source05", 3, 3, 1.0L, 0.5L},
    };
    for (const auto& [cname, cls] : classes)
        for (const design_case& d : designs)
            cases.push_back({std::string(cname) + "_" + d.name, d, cls});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Classes, LadderClasses, ::testing::ValuesIn(class_cases()),
                         [](const auto& info) { return info.param.name; });

// An even-order Chebyshev I ladder between entered equal terminations, analysed with the
// terminations it carries, meets the design's ripple at the band edge: 0.5 dB at order 4.
TEST(EvenChebyshev, LadderMeetsTheRippleAtTheBandEdge)
{
    transfer_test::transfer_guard transfer;
    synthesis_guard guard;
    RecordingNoticeSink notices;
    call_circuits k;
    ASSERT_NO_FATAL_FAILURE(design({"Chebyshev4", 3, 4, 0.5L, 1}));
    synthesize(zs, k);
    ASSERT_EQ(synthesis_ok, 1);
    for (const circuit* x : {&k.ladder(), &k.dual()}) {
        const long double db = 20 * std::log10(s21(analysed(*x), 1.0L));
        EXPECT_NEAR(static_cast<double>(db), -0.5, 1e-9);
        // The ripple's bottom at DC too.
        EXPECT_NEAR(static_cast<double>(20 * std::log10(s21(analysed(*x), 0.0L))), -0.5, 1e-9);
    }
}

// The normalised element table of the ladder and the coupled-resonator forms derived from it:
// a low pass has none (all eighteen circuits invalid); a band pass gets its forms.
TEST(CoupledResonatorForms, LowPassHasNoneBandPassGetsThem)
{
    for (const filter_class cls : {filter_class::low_pass, filter_class::band_pass}) {
        SCOPED_TRACE(cls == filter_class::low_pass ? "low pass" : "band pass");
        transfer_test::transfer_guard transfer;
        synthesis_guard guard;
        RecordingNoticeSink notices;
        call_circuits k;
        const bool band = cls == filter_class::band_pass;
        ASSERT_NO_FATAL_FAILURE(design({"Butterworth3", 2, 3, 0, 1}, cls, fo, band ? 0.1 * fo : 0.0));
        synthesize(zs, k);
        ASSERT_EQ(synthesis_ok, 1);
        // The table of the prototype ladder: its count, the termination ratio and the closing
        // entry; no compound elements.
        EXPECT_EQ(k.ladder().Gn, 3);
        EXPECT_EQ(k.ladder().Gx[0], 1.0);
        EXPECT_EQ(k.ladder().Gx[4], 1.0);
        EXPECT_EQ(k.ladder().Gxc[2], -1.0);
        int valid = 0;
        for (int i = 4; i < 22; ++i) valid += k.c[i].val != 0;
        if (band)
            EXPECT_GT(valid, 0);
        else
            EXPECT_EQ(valid, 0);
    }
}

// Between unequal terminations the normalised element table describes the ladder that is handed
// over: its entries are the ladder's elements at the load's level (unit cut-off) and its entry 0
// the ladder's source over load, with the source above or below the load (a ladder built for the
// mirrored source is rebuilt for its own; the table follows it).
TEST(CoupledResonatorForms, ElementTableDescribesTheLadder)
{
    for (const design_case& d : {design_case{"B3_half", 2, 3, 0, 0.5L}, design_case{"B3_2", 2, 3, 0, 2},
                                 design_case{"B4_fifth", 2, 4, 0, 0.2L}, design_case{"C5_half", 3, 5, 0.5L, 0.5L},
                                 design_case{"C5_3", 3, 5, 0.5L, 3}}) {
        SCOPED_TRACE(d.name);
        transfer_test::transfer_guard transfer;
        synthesis_guard guard;
        RecordingNoticeSink notices;
        call_circuits k;
        ASSERT_NO_FATAL_FAILURE(design(d));
        synthesize(zs, k);
        ASSERT_EQ(synthesis_ok, 1);
        const circuit& c = k.ladder();
        ASSERT_EQ(c.val, 1);
        ASSERT_EQ(c.Gn, d.n);
        EXPECT_NEAR(c.Gx[0], static_cast<double>(c.rg / c.rl), 8 * std::numeric_limits<double>::epsilon());
        EXPECT_EQ(c.ori1, c.ori[1]);
        for (int i = 1; i <= d.n; ++i) {
            const long double v = normalised_value(c, i);
            EXPECT_NEAR(c.Gx[i], static_cast<double>(v), 8 * std::numeric_limits<double>::epsilon() * v) << i;
        }
    }
}

// The coupled-resonator forms of a narrow band pass follow the design at the band edges within
// the narrow-band error (first order in B / fo; measured below 2.3 B / fo, bound 3 B / fo),
// whichever side of the load the source lies, and (first two modes) carry the design's source.
// Laid out from the
// extracted ladder of a source below the load (elements for the mirrored source) they missed
// the edges by 0.055 (source 1/2) to 0.33 (1/5) at B / fo = 0.002, and the even order got none.
TEST(CoupledResonatorForms, NarrowBandFormsFollowTheDesignForEitherSource)
{
    constexpr double B = 0.002 * fo;
    for (const design_case& d :
         {design_case{"B3_half", 2, 3, 0, 0.5L}, design_case{"B3_fifth", 2, 3, 0, 0.2L}, design_case{"B3_2", 2, 3, 0, 2},
          design_case{"B4_tenth", 2, 4, 0, 0.1L}, design_case{"C5_half", 3, 5, 0.5L, 0.5L}}) {
        SCOPED_TRACE(d.name);
        transfer_test::transfer_guard transfer;
        synthesis_guard guard;
        RecordingNoticeSink notices;
        call_circuits k;
        ASSERT_NO_FATAL_FAILURE(design(d, filter_class::band_pass, fo, B));
        synthesize(zs, k);
        ASSERT_EQ(synthesis_ok, 1);
        const long double R = d.ratio;
        const long double level = 2 * std::sqrt(R) / (1 + R);
        const long double p0 = gsproto_cir.magnitude(complexl(0, 0));
        int valid = 0;
        for (int i = 4; i < 22; ++i) {
            if (!k.c[i].val) continue;
            ++valid;
            SCOPED_TRACE("form " + std::to_string(i));
            const circuit a = analysed(k.c[i]);
            // The third mode's forms (places 16 to 21) work from a source level of their own.
            if (i < 16) {
                EXPECT_NEAR(static_cast<double>(a.rg), load * static_cast<double>(R), 1e-9 * load);
            }
            EXPECT_LE(std::fabs(s21(a, fo) - level), std::ldexp(eps, 3 * d.n + 12)) << "centre";
            for (long double x : {-1.0L, 1.0L}) {
                const long double w = (x * B + std::sqrt(B * B + 4.0L * fo * fo)) / 2;
                const long double want = level * gsproto_cir.magnitude(complexl(0, x)) / p0;
                EXPECT_LE(std::fabs(s21(a, w) - want), 3 * B / fo) << "edge " << static_cast<double>(x);
            }
        }
        EXPECT_GT(valid, 0);
    }
}

}  // namespace

namespace {

// Butterworth ladders between unequal terminations against their closed form: with the source
// 1 and the load r, a = |(1 - r) / (1 + r)|^(1/n), a_k = sin((2k - 1) pi / 2n),
// b_k = 1 + a^2 - 2 a cos(k pi / n): g_1 = 2 a_1 / (1 - a), g_k g_(k+1) = 4 a_k a_(k+1) / b_k.
std::vector<long double> unequal_butterworth_g(int n, long double r)
{
    const long double a = std::pow(std::fabs((1 - r) / (1 + r)), 1.0L / n);
    auto ak = [&](int k) { return std::sin((2 * k - 1) * ladder_test::pi / (2 * n)); };
    auto bk = [&](int k) { return 1 + a * a - 2 * a * std::cos(k * ladder_test::pi / n); };
    std::vector<long double> g(n + 1);
    g[1] = 2 * ak(1) / (1 - a);
    for (int k = 1; k < n; ++k) g[k + 1] = 4 * ak(k) * ak(k + 1) / (bk(k) * g[k]);
    return g;
}

TEST(UnequalTerminations, ButterworthLaddersMatchTheClosedForm)
{
    for (const design_case& d : {design_case{"B3_2", 2, 3, 0, 2}, design_case{"B4_3", 2, 4, 0, 3},
                                 design_case{"B5_05", 2, 5, 0, 0.5L}, design_case{"B6_5", 2, 6, 0, 5}}) {
        SCOPED_TRACE(d.name);
        transfer_test::transfer_guard transfer;
        synthesis_guard guard;
        RecordingNoticeSink notices;
        call_circuits k;
        ASSERT_NO_FATAL_FAILURE(design(d));
        synthesize(zs, k);
        ASSERT_EQ(synthesis_ok, 1);
        for (const circuit* c : {&k.ladder(), &k.dual()}) {
            EXPECT_LE(std::fabs(c->rg - load * d.ratio), 4 * std::numeric_limits<double>::epsilon() * c->rg);
            EXPECT_EQ(c->rl, load);
            // The closed form starts at the end with the larger element: read from the source at
            // the source's level, or from the load at the load's level.
            const std::vector<long double> g = unequal_butterworth_g(d.n, c->rl / c->rg);
            auto matches = [&](bool from_source) {
                const long double level = from_source ? c->rg : c->rl;
                for (int j = 1; j <= d.n; ++j) {
                    const int i = from_source ? j : d.n + 1 - j;
                    const long double v = c->typ[i] == circuit::inductor ? c->siz[i] / level : c->siz[i] * level;
                    // The accuracy of unequal-termination ladders (see the round-trip table).
                    if (std::fabs(v - g[j]) > std::ldexp(eps, 3 * d.n + 4) * g[j]) return false;
                }
                return true;
            };
            EXPECT_TRUE(matches(true) || matches(false)) << (c == &k.ladder() ? "ladder" : "dual");
        }
    }
}

}  // namespace

namespace {

class BandPassOptions : public ::testing::Test {
protected:
    transfer_test::transfer_guard transfer;
    synthesis_guard guard;
    RecordingNoticeSink notices;
    call_circuits k;
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);

    TCheckBox* ticked()
    {
        auto* b = new TCheckBox(form.get());
        b->SetChecked(true);
        return b;
    }

    // Every valid ladder carries the source `source` and shows `level` |P(jx)/P(0)|, x the
    // band-pass substitution of w, within the relative bound `tol`.
    void expect_band_pass_ladders(long double source, long double level, long double tol,
                                  std::initializer_list<long double> fs)
    {
        const long double p0 = gsproto_cir.magnitude(complexl(0, 0));
        for (const circuit* x : {&k.ladder(), &k.dual()}) {
            if (!x->val) continue;
            EXPECT_NEAR(static_cast<double>(x->rg), static_cast<double>(source), 1e-3 * static_cast<double>(source));
            const circuit a = analysed(*x);
            for (long double f : fs) {
                const long double w = f * fo;
                const long double want =
                    level * gsproto_cir.magnitude(complexl(0, prototype_frequency(filter_class::band_pass, w))) / p0;
                EXPECT_LE(std::fabs(s21(a, w) - want), tol * want) << static_cast<double>(f);
            }
        }
    }
};

// "Set Source Res" on a band pass: every ladder that stays valid carries the design's source
// resistance and the design's response; with equal terminations both stay valid.
TEST_F(BandPassOptions, SetSourceResBringsTheLaddersToTheSource)
{
    synthesis_controls.ZigRes = ticked();
    for (const design_case& d : {design_case{"Butterworth4", 2, 4, 0, 1}, design_case{"Butterworth3_Source2", 2, 3, 0, 2}}) {
        SCOPED_TRACE(d.name);
        ASSERT_NO_FATAL_FAILURE(design(d, filter_class::band_pass, fo, width));
        synthesize(zs, k);
        EXPECT_EQ(synthesis_ok, 1);
        EXPECT_TRUE(notices.notices.empty());
        EXPECT_EQ(rgvalue, load * static_cast<double>(d.ratio));
        // Equal terminations keep both ladders; between unequal ones the ladder whose source
        // already lies on the design's side of the load is kept.
        EXPECT_EQ(k.ladder().val, 1);
        if (d.ratio == 1) { EXPECT_EQ(k.dual().val, 1); }
        const long double R = d.ratio;
        expect_band_pass_ladders(load * R, 2 * std::sqrt(R) / (1 + R), 1e-9L, {0.5L, 0.9L, 1.0L, 1.1L, 2.0L});
    }
}

// An even-order Chebyshev I band pass between entered equal terminations with "Set Source Res":
// the ladder is brought from the source it was built for to the design's, and between the equal
// terminations it shows the design's response, the ripple's bottom (-0.5 dB) at the centre.
TEST_F(BandPassOptions, EvenChebyshevReachesTheDesignSource)
{
    synthesis_controls.ZigRes = ticked();
    ASSERT_NO_FATAL_FAILURE(design({"Chebyshev4", 3, 4, 0.5L, 1}, filter_class::band_pass, fo, width));
    // The main window shows the source as entered, whatever the builder of G(s) made of the
    // design's source resistance.
    main_controls.fill_param_from_main = [](param& p) {
        fill_from_globals(p);
        p.prg = load;
    };
    synthesize(zs, k);
    ASSERT_EQ(synthesis_ok, 1);
    ASSERT_EQ(k.ladder().val, 1);
    const long double bottom = std::pow(10.0L, -0.5L / 20);
    for (const circuit* x : {&k.ladder(), &k.dual()})
        if (x->val) { EXPECT_NEAR(static_cast<double>(20 * std::log10(s21(analysed(*x), fo))), -0.5, 1e-4); }
    expect_band_pass_ladders(load, bottom, 1e-6L, {0.8L, 0.9L, 1.0L, 1.1L, 1.3L});
}

double entered_source = 0;

// "Match Impedance" on a band pass between unequal terminations: the ladder is extracted for a
// source equal to the load and then brought to the design source by impedance-level
// transformations inside it, so it matches both ends: every ladder that stays valid carries the
// design source (1e-5) and shows the full response |P(jx)/P(0)| (no mismatch loss); the entered
// source resistance is back afterwards.
TEST_F(BandPassOptions, MatchImpedanceBringsTheLaddersToTheSource)
{
    synthesis_controls.MatchZ = ticked();
    // The window's double: "Match Impedance" checked, the source as entered (the synthesis
    // moves the global source to the load for the extraction).
    main_controls.fill_param_from_main = [](param& p) {
        fill_from_globals(p);
        p.lamatchz = 1;
        p.prg = entered_source;
    };
    for (const design_case& d : {design_case{"Butterworth3_Source2", 2, 3, 0, 2}, design_case{"Butterworth4_Source05", 2, 4, 0, 0.5L},
                                 design_case{"Chebyshev5_Source3", 3, 5, 0.5L, 3}, design_case{"Butterworth5_Equal", 2, 5, 0, 1}}) {
        SCOPED_TRACE(d.name);
        entered_source = load * static_cast<double>(d.ratio);
        ASSERT_NO_FATAL_FAILURE(design(d, filter_class::band_pass, fo, width));
        synthesize(zs, k);
        EXPECT_EQ(synthesis_ok, 1);
        EXPECT_TRUE(notices.notices.empty());
        EXPECT_EQ(rgvalue, load * static_cast<double>(d.ratio));
        EXPECT_TRUE(k.ladder().val || k.dual().val);
        for (const circuit* x : {&k.ladder(), &k.dual()})
            if (x->val) { EXPECT_NEAR(static_cast<double>(x->rg), load * static_cast<double>(d.ratio), 1e-5 * load * static_cast<double>(d.ratio)); }
        expect_band_pass_ladders(load * d.ratio, 1, 1e-9L, {0.5L, 0.9L, 1.0L, 1.1L, 2.0L});
    }
}

// "High / Low Pass" on an all-pole band pass reorders the elements so that their kinds
// alternate in pairs; the response stays the design's.
TEST_F(BandPassOptions, HighLowPassKeepsTheResponse)
{
    main_controls.PasHiLo = ticked();
    ASSERT_NO_FATAL_FAILURE(design({"Butterworth3", 2, 3, 0, 1}, filter_class::band_pass, fo, width));
    synthesize(zs, k);
    ASSERT_EQ(synthesis_ok, 1);
    const long double p0 = gsproto_cir.magnitude(complexl(0, 0));
    for (const circuit* x : {&k.ladder(), &k.dual()}) {
        ASSERT_EQ(x->val, 1);
        EXPECT_EQ(x->lpashilo, 1);
        const circuit a = analysed(*x);
        for (long double f : {0.5L, 0.9L, 1.0L, 1.1L, 2.0L}) {
            const long double w = f * fo;
            const long double xw = (w * w - fo * fo) / (w * width);
            const long double want = gsproto_cir.magnitude(complexl(0, xw)) / p0;
            EXPECT_LE(std::fabs(s21(a, w) - want), 1e-12L * want) << static_cast<double>(f);
        }
    }
}

}  // namespace

namespace {

using cplx = std::complex<long double>;

cplx all_pass_factor(cplx p, cplx q)
{
    return (p - q) * (p - std::conj(q)) / ((p + q) * (p + std::conj(q)));
}

// The ladder of a Butterworth 3 design of the class with the all-pass zero z against the same
// design without it: the magnitude is unchanged, and the ratio of the two transfers at each
// frequency f (times fo) is want(f).
template <class factor>
void expect_all_pass(filter_class cls, complexl z, int sections, factor want, bool second_set = false)
{
    transfer_test::transfer_guard transfer;
    synthesis_guard guard;
    RecordingNoticeSink notices;
    call_circuits plain, with;
    const bool band = cls == filter_class::band_pass || cls == filter_class::band_stop;
    ASSERT_NO_FATAL_FAILURE(design({"Butterworth3", 2, 3, 0, 1}, cls, fo, band ? width : 0.0));
    synthesize(zs, plain);
    ASSERT_EQ(synthesis_ok, 1);
    ASSERT_NO_FATAL_FAILURE(design({"Butterworth3", 2, 3, 0, 1}, cls, fo, band ? width : 0.0));
    // The zero of the all-pass factor, normalised to the cut-off (centre); the second set holds
    // its zeros at the real frequency.
    allzero.clear();
    gsallzero.clear();
    rootl& set = second_set ? gsallzero : allzero;
    set.or = 1;
    set.root[1] = second_set ? z * static_cast<long double>(fo) : z;
    synthesize(zs, with);
    ASSERT_EQ(synthesis_ok, 1) << (notices.notices.empty() ? "" : notices.notices[0].line1);
    // The ladder and its dual (the sections stay as they are in the dual).
    for (const bool dual : {false, true}) {
        SCOPED_TRACE(dual ? "dual" : "ladder");
        ASSERT_EQ((dual ? with.dual() : with.ladder()).val, 1);
        ASSERT_EQ((dual ? plain.dual() : plain.ladder()).val, 1);
        const circuit a = analysed(dual ? with.dual() : with.ladder());
        const circuit b = analysed(dual ? plain.dual() : plain.ladder());
        EXPECT_EQ(a.nele, b.nele + 3 * sections);
        EXPECT_EQ(a.npas, sections);
        for (long double f : {0.3L, 0.8L, 0.95L, 1.05L, 1.3L, 2.5L}) {
            const long double w = f * fo;
            const complexl ta = a.transfer_at(w);
            const complexl tb = b.transfer_at(w);
            EXPECT_LE(std::fabs(abs(ta) - abs(tb)), 1e-13L * abs(tb) + 64 * eps) << static_cast<double>(f);
            const cplx ratio = cplx(ta.re, ta.im) / cplx(tb.re, tb.im);
            EXPECT_LE(std::abs(ratio - want(f, w)), 1e-12L) << static_cast<double>(f);
        }
    }
}

// Low pass: the factor of unit gain at DC, (s - z)(s - z*) / ((s + z)(s + z*)), or
// (x - s) / (x + s) for a real zero; zeros with Q above 1.05 (bridging inductor), between 1 and
// 1.05 (bridging capacitor), below 1 (coupled outer inductors), and real (first-order section).
TEST(AllPassSections, LowPassSectionsAddTheAllPassPhase)
{
    for (const complexl z : {complexl(0.4L, 0.9L), complexl(0.48L, 0.84L), complexl(0.6L, 0.5L), complexl(0.7L, 0.0L)}) {
        SCOPED_TRACE(static_cast<double>(z.re));
        const cplx q(z.re, z.im);
        expect_all_pass(filter_class::low_pass, z, 1, [&](long double f, long double) {
            const cplx s(0, f);
            return q.imag() == 0 ? (q - s) / (q + s) : all_pass_factor(s, q);
        });
    }
}

// Band pass and band stop: the prototype's factor at the substituted frequency
// p = j (w^2 - fo^2) / (w B) or j w B / (fo^2 - w^2). A real zero's band-pass image is one
// second-order section, of unit gain at DC, where the image of (x - p)/(x + p) is -1: the two
// differ by their sign.
TEST(AllPassSections, BandSectionsAddTheTransformedAllPassPhase)
{
    for (const filter_class cls : {filter_class::band_pass, filter_class::band_stop})
        for (const complexl z : {complexl(0.4L, 0.9L), complexl(0.6L, 0.5L), complexl(0.7L, 0.0L)}) {
            SCOPED_TRACE(static_cast<double>(z.re));
            SCOPED_TRACE(cls == filter_class::band_pass ? "band pass" : "band stop");
            const cplx q(z.re, z.im);
            const bool flipped = q.imag() == 0 && cls == filter_class::band_pass;
            expect_all_pass(cls, z, q.imag() == 0 ? 1 : 2, [&](long double, long double w) {
                const cplx p(0, prototype_frequency(cls, w));
                if (q.imag() != 0) return all_pass_factor(p, q);
                return flipped ? (p - q) / (p + q) : (q - p) / (q + p);
            });
        }
}

// High pass: the sections are built from 1/z, so the transfer gains the factor of the zero
// 1/z in s / fo, the prototype's factor under s -> fo / s; a real zero x (first-order section)
// gives (1/x - s)/(1/x + s).
TEST(AllPassSections, HighPassSectionsAddTheTransformedAllPassPhase)
{
    for (const complexl z : {complexl(0.4L, 0.9L), complexl(0.48L, 0.84L), complexl(0.6L, 0.5L), complexl(0.7L, 0.0L),
                             complexl(2.5L, 0.0L)}) {
        SCOPED_TRACE(static_cast<double>(z.re));
        const cplx q = 1.0L / cplx(z.re, z.im);
        expect_all_pass(filter_class::high_pass, z, 1, [&](long double f, long double) {
            const cplx s(0, f);
            return q.imag() == 0 ? (q - s) / (q + s) : all_pass_factor(s, q);
        });
    }
}

// The first-order section of a high pass is built as its prototype, coupled capacitors 2/x around
// a shunt inductor 1/(2x), and leaves the element loop as the low-pass form of 1/x at the load's
// impedance level: coupled inductors x R / (2 fo) (k = 1) around a capacitor 2 x / (fo R), in the
// ladder and, kept whole, in its dual.
TEST(AllPassSections, HighPassFirstOrderSectionEndsAsCoupledInductors)
{
    transfer_test::transfer_guard transfer;
    synthesis_guard guard;
    RecordingNoticeSink notices;
    call_circuits k;
    ASSERT_NO_FATAL_FAILURE(design({"Butterworth3", 2, 3, 0, 1}, filter_class::high_pass, fo));
    allzero.clear();
    gsallzero.clear();
    const long double x = 0.7L;
    allzero.or = 1;
    allzero.root[1] = complexl(x, 0);
    synthesize(zs, k);
    ASSERT_EQ(synthesis_ok, 1);
    EXPECT_TRUE(notices.notices.empty());
    for (const circuit* c : {&k.ladder(), &k.dual()}) {
        ASSERT_EQ(c->val, 1);
        const int p = c->nele - 2;
        const long double R = c->rl;
        EXPECT_EQ(c->typ[p], circuit::inductor);
        EXPECT_EQ(c->typ[p + 1], circuit::capacitor);
        EXPECT_EQ(c->typ[p + 2], circuit::inductor);
        EXPECT_EQ(c->ori[p], circuit::series);
        EXPECT_EQ(c->ori[p + 1], circuit::shunt);
        EXPECT_EQ(c->ori[p + 2], circuit::series);
        EXPECT_EQ(c->icoup[p], p + 2);
        EXPECT_EQ(c->icoup[p + 2], -p);
        EXPECT_EQ(c->indk[p], 1.0);
        EXPECT_EQ(c->indk[p + 2], 1.0);
        const long double L = x * R / (2.0L * fo);
        const long double C = 2.0L * x / (fo * R);
        EXPECT_NEAR(c->siz[p], L, 64 * eps * L);
        EXPECT_NEAR(c->siz[p + 2], L, 64 * eps * L);
        EXPECT_NEAR(c->siz[p + 1], C, 64 * eps * C);
    }
}

}  // namespace

namespace {

// The second all-pass set gets its sections in every class as they are, at the real frequency:
// the factor of its zero in s / fo.
TEST(AllPassSections, SecondSetAddsItsSectionsInEveryClass)
{
    for (const filter_class cls : {filter_class::low_pass, filter_class::high_pass, filter_class::band_pass})
        for (const complexl z : {complexl(0.4L, 0.9L), complexl(0.7L, 0.0L)}) {
            SCOPED_TRACE(static_cast<double>(z.re));
            const cplx q(z.re, z.im);
            expect_all_pass(
                cls, z, 1,
                [&](long double f, long double) {
                    const cplx s(0, f);
                    return q.imag() == 0 ? (q - s) / (q + s) : all_pass_factor(s, q);
                },
                true);
        }
}

}  // namespace

namespace {

// The evaluation frequency of the diplexer channel in the tests below (rad/s).
double diplexer_eval = 0;

// A band pass synthesised as a channel of "Diplexer 1" evaluated at diplexer_eval.
void fill_as_diplexer_channel(param& p)
{
    fill_from_globals(p);
    p.bpass = 1;
    p.bw1 = diplexer_eval;
}

class DiplexerBandPass : public BandPassOptions, public ::testing::WithParamInterface<design_case> {
protected:
    // The band-pass design of the case as a diplexer channel (its impedance that of a singly
    // terminated channel), synthesised with or without "High / Low Pass".
    void run(const design_case& d, bool high_low)
    {
        main_controls.fill_param_from_main = &fill_as_diplexer_channel;
        main_controls.PasHiLo = high_low ? ticked() : nullptr;
        ASSERT_NO_FATAL_FAILURE(design(d, filter_class::band_pass, fo, width));
        diplex = 1;
        synthesize(zs, k);
        ASSERT_EQ(synthesis_ok, 1);
        EXPECT_TRUE(notices.notices.empty());
    }
};

// A diplexer channel with "High / Low Pass": the reordering changes the level of the input
// impedance, and the re-levelling brings each ladder back to the impedance at the evaluation
// frequency that it had before (that of the ladders of the same design without the option),
// with the design source; a ladder it cannot bring back is marked invalid, never shown with the
// wrong level. (The transformation itself is checked on ladders with like elements in
// diplexer_relevel_test.cpp.)
TEST_P(DiplexerBandPass, ReleveledLaddersKeepTheInputImpedance)
{
    const design_case& d = GetParam();
    for (double f : {0.8, 0.95, 1.2}) {
        SCOPED_TRACE(f);
        diplexer_eval = f * fo;
        ASSERT_NO_FATAL_FAILURE(run(d, false));
        const circuit plain = k.ladder();
        const circuit plain_dual = k.dual();
        ASSERT_EQ(plain.val, 1);
        ASSERT_EQ(plain_dual.val, 1);
        ASSERT_NO_FATAL_FAILURE(run(d, true));
        for (auto [x, ref] : {std::pair{&k.ladder(), &plain}, std::pair{&k.dual(), &plain_dual}}) {
            EXPECT_EQ(x->lpashilo, 1);
            EXPECT_EQ(x->rg, static_cast<long double>(x->param.prg));
            const long double want = abs(analysed(*ref).input_impedance_at(diplexer_eval));
            const long double got = abs(analysed(*x).input_impedance_at(diplexer_eval));
            if (x->val) {
                EXPECT_NEAR(got, want, 1e-9L * want);
            } else {
                // The all-pole reordering leaves no three like elements alternating series and
                // shunt, and position 2, where the transformation is then made, has no like
                // neighbour: the level stays changed and the ladder is marked invalid.
                EXPECT_EQ(diplexer_relevel_position(*x), 0);
                EXPECT_NE(x->typ[2], x->typ[1]);
                EXPECT_NE(x->typ[2], x->typ[3]);
                EXPECT_GT(std::fabs(got / want - 1), 1e-3L);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, DiplexerBandPass,
                         ::testing::Values(design_case{"Butterworth3", 2, 3, 0, 1}, design_case{"Butterworth4", 2, 4, 0, 1},
                                           design_case{"Butterworth5", 2, 5, 0, 1}, design_case{"Chebyshev5", 3, 5, 0.5L, 1},
                                           design_case{"Chebyshev4", 3, 4, 0.5L, 1}),
                         [](const ::testing::TestParamInfo<design_case>& i) { return std::string(i.param.name); });

}  // namespace

}  // namespace ladder_classes_test_file
