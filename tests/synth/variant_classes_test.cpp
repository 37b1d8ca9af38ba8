// The variant run over every filter class: Butterworth, Chebyshev I and inverse Chebyshev (with
// finite transmission zeros) designs as low, high, band pass and band stop, between equal and
// unequal terminations (either end larger), from a near-zero source (the zero-source variants)
// and singly terminated. Every valid variant of the nine slots and of the nine coupled-resonator
// tables is analysed by the ladder analysis at its real level (50 ohm load) and real frequencies
// against the ideal response of the design, 2 sqrt(R) / (1 + R) |P(jx) / P(0)| with P the
// prototype and x the textbook class substitution of w; the set of valid slots of each design is
// asserted.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ladder_synthesis_support.h"
#include "platform/controls.h"
#include "design/main_values.h"
#include "synth/variant_synthesis.h"

namespace {

using namespace ladder_test;

constexpr double fo = 2.5e5;    // cut-off or centre, rad/s
constexpr double width = 1.25e4;   // band width of the band classes

std::vector<circuit_table*> result_tables()
{
    return {&cir,      &cir_bas,     &cir_def,    &cirres,      &cirLres,     &cirEres,  &cirELres,
            &cirMres,  &cirEMres,    &cirESres,   &cirESLres,   &cirESMres,   &cirres_def, &cirLres_def,
            &cirEres_def, &cirELres_def, &cirMres_def, &cirEMres_def, &cirESres_def, &cirESLres_def,
            &cirESMres_def};
}

std::vector<circuit_table*> resonator_forms()
{
    return {&cirres, &cirLres, &cirEres, &cirELres, &cirMres, &cirEMres, &cirESres, &cirESLres, &cirESMres};
}

// The variant whose working table `t` is.
circuit_variant resonator_variant(const circuit_table* t)
{
    for (int v = 0; v < variant_count; ++v)
        if (&design_objects().variant_table(static_cast<circuit_variant>(v), role_working) == t)
            return static_cast<circuit_variant>(v);
    ADD_FAILURE() << "not a coupled-resonator table";
    return variant_res;
}

enum design_type { butterworth = 2, chebyshev1 = 3, inverse_chebyshev = 4 };

struct class_variant_case {
    std::string name;
    design_type type;
    int n;
    long double shape;  // Chebyshev I: pass-band ripple in dB; inverse Chebyshev: stop-band factor
    double source;      // source over load (0: singly terminated)
    filter_class cls;
    unsigned valid;     // bit k set: slot k of `cir` is expected valid (k = 1..8)
    int forms;          // valid circuits in the nine coupled-resonator tables (slots 1..8)
};

void PrintTo(const class_variant_case& c, std::ostream* os)
{
    *os << c.name;
}

bool band_class(filter_class cls)
{
    return cls == filter_class::band_pass || cls == filter_class::band_stop;
}

void set_class(filter_class cls)
{
    lopas = cls == filter_class::low_pass;
    hipas = cls == filter_class::high_pass;
    bpass = cls == filter_class::band_pass;
    bstop = cls == filter_class::band_stop;
}

// An odd-order inverse Chebyshev design from its closed form: the poles are the reciprocals of
// the Chebyshev I poles of the same factor e, the zeros lie at 1 / cos((2k - 1) pi / 2n), and
// K(s) = s^n / P(s) with P of unit DC gain over the monic E(s). The identity
// |E(jw)|^2 = |P(jw)|^2 + w^2n is checked on the coefficients before the design is used.
void inverse_chebyshev_design(int n, long double e, double load_ohm, double source_ohm, filter_class cls)
{
    transfer_test::plain_design(inverse_chebyshev, n, fo);
    if (band_class(cls)) transfer_test::set_band(fo, width);
    set_class(cls);
    std::vector<cld> poles;
    for (const cld& q : transfer_test::chebyshev_poles(n, e)) poles.push_back(1.0L / q);
    const polyl den = transfer_test::poly_of_roots(poles);
    std::vector<cld> zero_list;
    gprzero.clear();
    for (int k = 1; 2 * k - 1 < n; ++k) {
        const long double w = 1 / std::cos((2 * k - 1) * ladder_test::pi / (2 * n));
        zero_list.emplace_back(0, w);
        zero_list.emplace_back(0, -w);
        ++gprzero.or;
        gprzero.root[gprzero.or] = complexl(0, w);
        gprzero.iseq[gprzero.or] = 0;
    }
    gprzero.val = 1;
    polyl num = transfer_test::poly_of_roots(zero_list);
    num.scale_poly(den.co[0] / num.co[0]);
    // E(s) E(-s) - P(s) P(-s) = (-1)^n s^2n: every other coefficient of the difference vanishes.
    for (int k = 0; k <= 2 * n; ++k) {
        long double d = 0, scale = 0;
        for (int i = 0; i <= k; ++i) {
            const long double sign = (k - i) % 2 == 0 ? 1 : -1;
            const long double ee = i <= den.or && k - i <= den.or ? den.co[i] * den.co[k - i] : 0.0L;
            const long double pp = i <= num.or && k - i <= num.or ? num.co[i] * num.co[k - i] : 0.0L;
            d += sign * (ee - pp);
            scale += std::fabs(ee) + std::fabs(pp);
        }
        const long double want = k == 2 * n ? (n % 2 == 0 ? 1.0L : -1.0L) : 0.0L;
        ASSERT_LE(std::fabs(d - want), 256 * eps * std::max(scale, 1.0L)) << "coefficient " << k;
    }
    gsproto.clear();
    gsproto.num = num;
    gsproto.den = den;
    gsproto.param.rmid = 1.0;
    gsproto.val = 1;
    gsproto_cir = gsproto;
    polyl f(n);
    f.co[n] = 1;
    ks.clear();
    ks.num = f;
    ks.den = num;
    ks.val = 1;
    // The ripple factor that goes with K: |G|^2 = 1 / (1 + atten^2 |K / K(j)|^2), K(j) = 1 / P(j).
    {
        cld pj = 0, jk = 1;
        for (int i = 0; i <= num.or; ++i, jk *= cld(0, 1)) pj += num.co[i] * jk;
        atten = 1 / std::abs(pj);
    }
    rlvalue = load_ohm;
    rgvalue = source_ohm;
    gs.param.prg = rgvalue;
    gs.param.prl = rlvalue;
    compute_transfer_gs();
    ASSERT_EQ(gs.val, 1);
    gs.param.prg = source_ohm;
    gs.param.prl = rlvalue;
    ro.val = 0;
}

void class_design(const class_variant_case& v)
{
    const double source = v.source * load;
    if (v.type == inverse_chebyshev) {
        inverse_chebyshev_design(v.n, v.shape, load, source, v.cls);
        return;
    }
    design_between(design_case{v.name.c_str(), v.type, v.n, v.shape, 1}, load, source, v.cls, fo,
                   band_class(v.cls) ? width : 0.0);
}

// The prototype frequency of w for the class (infinite at the centre of a band stop).
long double prototype_frequency(filter_class cls, long double w)
{
    switch (cls) {
    case filter_class::high_pass:
        return fo / w;
    case filter_class::band_pass:
        return (w * w - fo * fo) / (w * width);
    case filter_class::band_stop:
        return w * width / (fo * fo - w * w);
    default:
        return w / fo;
    }
}

// |P(jx) / P(0)|, 0 at an infinite x (the centre of a band stop).
long double ideal_shape(long double x)
{
    if (!std::isfinite(x)) return 0;
    return gsproto_cir.magnitude(complexl(0, x)) / gsproto_cir.magnitude(complexl(0, 0));
}

// |S21| between the ladder's own terminations, for either source kind (a current source with
// its parallel resistance is the Norton form of the voltage source with that resistance).
long double own_s21(const circuit& c, long double w)
{
    const long double t = abs(c.transfer_at(w));
    const long double r = c.rg / c.rl;
    return c.src == 'I' ? 2.0L * t / std::sqrt(r) : 2.0L * std::sqrt(r) * t;
}

// The response from an ideal source: the load voltage per source voltage (series first element,
// zero source impedance) or the load current per source current (shunt first element, infinite
// source impedance); both equal |G(jw) / G(0)| of a singly terminated design.
long double ideal_source_gain(circuit a, long double w)
{
    const bool series_first = a.ori[1] == circuit::series;
    a.rg = series_first ? 0.0L : 1e30L;
    a.src = series_first ? 'V' : 'I';
    return abs(a.transfer_at(w));
}

const long double relative_frequencies[] = {0.05L, 0.3L, 0.7L, 0.9L, 0.97L, 1.0L, 1.03L, 1.1L, 1.5L, 3.0L};

// The round-trip bound of the synthesis for these orders, with room for the class
// transformation, the reversal and the rescaling.
long double tolerance(int n)
{
    return std::ldexp(eps, 3 * n + 12);
}

class VariantClasses : public ::testing::TestWithParam<class_variant_case> {
protected:
    VariantClasses() { reset(); }
    ~VariantClasses() override { reset(); }
    static void reset()
    {
        for (circuit_table* t : result_tables())
            for (circuit& c : *t) c.clear();
        range_regraph = 0;
        variant_controls = variant_control_links{};
    }
    transfer_test::transfer_guard transfer;
    synthesis_guard guard;
    RecordingNoticeSink notices;
};

// A lossless two-port between its terminations: |S11|^2 + |S21|^2 = 1.
void expect_lossless(const circuit& a, long double w, long double s21_value, long double tol)
{
    const long double r = s11(a, w);
    EXPECT_LE(std::fabs(r * r + s21_value * s21_value - 1), tol) << "lossless";
}

// One ladder against the design: at its own terminations (`ideal_source` false) or from an
// ideal source.
void expect_reproduces(const circuit& c, filter_class cls, bool ideal_source, long double level, int n)
{
    circuit a = c;
    a.nores = 1;
    const long double tol = tolerance(n);
    for (long double f : relative_frequencies) {
        const long double w = f * fo;
        SCOPED_TRACE(static_cast<double>(f));
        const long double want = level * ideal_shape(prototype_frequency(cls, w));
        const long double got = ideal_source ? ideal_source_gain(a, w) : own_s21(a, w);
        EXPECT_LE(std::fabs(got - want), tol * std::max(want, 1e-3L)) << got << " want " << want;
        if (!ideal_source) expect_lossless(a, w, got, tol);
    }
}

// A coupled-resonator form is a narrow-band equivalent of the band-pass ladder: exact at the
// centre, and off at the band edges by a first-order error in the relative band width w = B / fo
// (the coupling capacitors are inverters at the centre only). Measured for these designs: about
// 1.8 w to 2.3 w (Chebyshev I 5, 0.5 dB, the third mode's forms) for w from 0.005 to 0.1; the
// bound is 3 w. This holds for a source below the load too: the forms are laid out from the
// ladder rebuilt for its own source, not from the extracted one (built for the mirrored source),
// whose table missed the band edges by an error that did not shrink with the band.
void expect_form_reproduces(const circuit& c, long double level, int n)
{
    circuit a = c;
    a.nores = 1;
    auto gain = [&](long double w) { return own_s21(a, w); };
    EXPECT_LE(std::fabs(gain(fo) - level), tolerance(n) * level) << "centre";
    expect_lossless(a, fo, gain(fo), tolerance(n));
    const long double fraction = static_cast<long double>(width) / fo;
    for (long double x : {-1.0L, 1.0L}) {
        const long double B = width;
        const long double w = (x * B + std::sqrt(x * x * B * B + 4.0L * fo * fo)) / 2;
        expect_lossless(a, w, gain(w), tolerance(n));
        EXPECT_LE(std::fabs(gain(w) - level * ideal_shape(x)), 3 * fraction) << "band edge " << static_cast<double>(x);
    }
}

TEST_P(VariantClasses, EveryValidVariantReproducesTheDesign)
{
    const class_variant_case& v = GetParam();
    ASSERT_NO_FATAL_FAILURE(class_design(v));
    synthesize_circuits(1);
    if (unbuildable_design(v.name)) {
        expect_refused_as_unbuildable(notices, cir[1]);
        return;
    }
    ASSERT_EQ(synthesis_ok, 1);
    ASSERT_TRUE(notices.notices.empty()) << notices.notices.front().line1;
    const bool doubly = v.source != 0;
    const bool zero_source = doubly && v.source < 0.05;
    const long double R = v.source;
    const long double level = 2 * std::sqrt(R) / (1 + R);
    unsigned valid = 0;
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        const circuit& c = cir[k];
        EXPECT_EQ(c.index, k);
        if (!c.val) continue;
        valid |= 1u << k;
        EXPECT_EQ(cir_def[k].val, 1);
        // Drive: a singly terminated ladder as its first element asks (a current source for a
        // shunt element); otherwise voltage sources in 1, 2, 5, 6 and current sources in the
        // copies 3, 4, 7, 8 (the analysis alone cannot tell them apart: both are the same
        // source in Thevenin or Norton form).
        const char drive = !doubly ? (c.ori[1] == circuit::shunt ? 'I' : 'V') : ((k - 1) % 4 >= 2 ? 'I' : 'V');
        EXPECT_EQ(c.src, drive);
        // Singly terminated ladders and the zero-source variants are built for an ideal source.
        const bool ideal = !doubly || (zero_source && k >= 5);
        expect_reproduces(c, v.cls, ideal, ideal ? 1.0L : level, v.n);
    }
    EXPECT_EQ(valid, v.valid) << std::hex << valid;
    int forms = 0;
    const std::vector<circuit_table*> tables = resonator_forms();
    for (std::size_t ti = 0; ti < tables.size(); ++ti)
        for (int k = 1; k <= 8; ++k) {
            const circuit& c = (*tables[ti])[k];
            // A form the closing check refused (it misses the design's pass band at this 5 %
            // band) is counted as laid out, and must hold no circuit.
            const std::string why = coupled_resonator_refusal(resonator_variant(tables[ti]), k).title;
            if (!why.empty()) {
                ++forms;
                EXPECT_FALSE(c.val);
                EXPECT_LT(c.nele, 1);
                // Singly terminated: none is laid out, each says why.
                if (v.source == 0) {
                    EXPECT_NE(why.find(" Is Not Built From an Ideal Source"), std::string::npos) << why;
                }
                continue;
            }
            if (!c.val) continue;
            ++forms;
            SCOPED_TRACE("resonator table " + std::to_string(ti) + ", slot " + std::to_string(k));
            ASSERT_EQ(v.cls, filter_class::band_pass);
            // The forms of the zero-source ladders (slots 5, 6) are laid out for the design's
            // source resistance like the others: all work between their own terminations.
            expect_form_reproduces(c, level, v.n);
        }
    // The coupled-resonator forms exist for band-pass ladders only; a ladder with transmission
    // zeros (tanks) or without a source resistance has none. An all-pole band pass between
    // equal terminations has all eighteen (nine tables, slots 1 and 2).
    EXPECT_EQ(forms, v.forms);
}

std::vector<class_variant_case> class_variant_cases()
{
    std::vector<class_variant_case> cases;
    const std::pair<const char*, filter_class> classes[] = {
        {"LowPass", filter_class::low_pass},
        {"HighPass", filter_class::high_pass},
        {"BandPass", filter_class::band_pass},
        {"BandStop", filter_class::band_stop},
    };
    struct kind {
        const char* name;
        design_type type;
        int n;
        long double shape;
    };
    const kind kinds[] = {
        {"Butterworth3", butterworth, 3, 0},
        {"Butterworth4", butterworth, 4, 0},
        {"Chebyshev5", chebyshev1, 5, 0.5L},
        {"InverseChebyshev3", inverse_chebyshev, 3, 0.01L},
        {"InverseChebyshev5", inverse_chebyshev, 5, 0.01L},
    };
    const std::pair<const char*, double> terminations[] = {
        {"Equal", 1.0}, {"Source2", 2.0}, {"SourceHalf", 0.5}, {"ZeroSource", 0.02}, {"Singly", 0.0},
    };
    // The valid slots follow the terminations, for every type and class:
    //  - doubly terminated: the ladder and its dual (1, 2) and their current-driven copies (3, 4).
    //    No reversed variants in 5..8: these types give a ladder whose reversal is the ladder
    //    itself (equal terminations) or is not admitted (unequal terminations); no zero-source
    //    variants, the source is not below 5 % of the load;
    //  - zero source (2 % of the load): also the zero-source ladder and its dual (5, 6) and their
    //    current-driven copies (7, 8);
    //  - singly terminated: the ladder and its dual (1, 2), each driven as its first element asks;
    //    no current-driven copies (the drive is already chosen) and no second synthesis.
    auto expected = [](double source) -> unsigned {
        if (source == 0) return 0x006;
        return source < 0.05 ? 0x1fe : 0x01e;
    };
    // The coupled-resonator forms: band-pass ladders only, and not those with transmission
    // zeros (the forms are laid out from the shunt resonators of an all-pole prototype). The
    // ladder and its dual give nine forms each (slots 1, 2), and the zero-source ladders nine
    // more each (slots 5, 6). Singly terminated ladders have none laid out (no source resistance
    // to load the first resonator): their nine views in slots 1 and 2 each keep the reason.
    // The transform lays out no forms from the zero-source ladder of the even-order design (the
    // ladder built for an ideal source, given the 2 % source): its views keep the reason, and
    // the first pair's forms stay.
    auto expected_forms = [](filter_class cls, design_type type, int, double source) {
        if (cls != filter_class::band_pass || type == inverse_chebyshev) return 0;
        return source > 0 && source < 0.05 ? 36 : 18;
    };
    for (const auto& [cname, cls] : classes)
        for (const kind& k : kinds)
            for (const auto& [tname, source] : terminations)
                cases.push_back({std::string(cname) + "_" + k.name + "_" + tname, k.type, k.n, k.shape, source, cls,
                                 expected(source), expected_forms(cls, k.type, k.n, source)});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Designs, VariantClasses, ::testing::ValuesIn(class_variant_cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
