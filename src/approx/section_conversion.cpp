// The transformation stage of the discrete driver: G(s) section by section into G(z) by the
// bilinear, matched Z, impulse-invariant and step-invariant transformations (plain and modified),
// with the sin(x)/x correction merged in and the modified forms normalised in gain.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "approx/bilinear.h"
#include "approx/form_departure_kernel.h"
#include "approx/invariant_transforms.h"
#include "approx/main_window_controls.h"
#include "approx/matched_z.h"
#include "approx/spec_checks.h"
#include "approx/transfer_drivers.h"
#include "approx/transfer_soundness.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/impulse_invariant.h"
#include "numeric/constants.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "numeric/section_expansion.h"
#include "numeric/sections.h"

namespace {

bool is_conversion_method(int t) { return t == 0 || t == 1 || t == 2 || t == 3 || t == 5 || t == 6; }

// Coefficients below 1e-12 of the sum of all magnitudes become exactly 0.
void clean_numerator(polyl& n)
{
    long double sum = 0.0L;
    for (int i = 0; i <= n.or; ++i) sum += std::fabs(n.co[i]);
    if (sum == 0.0L) return;
    for (int i = 0; i <= n.or; ++i)
        if (std::fabs(n.co[i]) < 1e-12L * sum) n.co[i] = 0.0L;
}

void drop_zero_leading(polyl& n)
{
    if (n.or > 0 && n.co[n.or] == 0.0L) --n.or;
}

void set_form_flags()
{
    gzmp.sumvsprod = 0;
    gzms.sumvsprod = 1;
    gzms.repr = gzmp.repr = gsmp.repr;
    gzms.nopar = gzmp.nopar = gsmp.nopar;
}

void merge_correction(const poly2l& c)
{
    if (c.den.or == 3) {
        static polyml sections;
        sections = to_sections(c);
        convert_cascade_sections(gzmp, sections);
    } else {
        gzmp *= c;
    }
}

void convert_cascade(int t, const poly2l& c)
{
    const double T = sample_interval;
    switch (t) {
    case 0: bilinear_transform_sections(gsmp, gzmp, T, prewarp != 0); break;
    case 1: matched_z_transform(gsmp, gzmp, T); break;
    case 5: impulse_invariant_transform(gsmp, gzmp, T); break;
    default: step_invariant_transform(gsmp, gzmp, T); break;
    }
    if (t == 5 || t == 6) normalize_modified_invariant_gain();
    if (gz.param.lsync) merge_correction(c);
    gz.num = polyl_one;
    gz.den = polyl_one;
    for (int i = 0; i <= gzmp.npol; ++i) {
        const poly2l f(gzmp.section[i]);
        gz.multiply(f.num, f.den);
    }
    if ((t == 0 || t == 1) && gzmp.repr == 0) gzms.to_parallel(gzmp, gz);
    clean_numerator(gz.num);
    if (t == 5 || t == 6) {
        drop_zero_leading(gz.num);
        if (gsms.repr == 0) gzms.to_parallel(gzmp, gz);
    }
}

// The cascade derived from the exact parallel form levelled to it where the parallel form is
// largest on the unit circle: its gain came from the multiplied-out G(z), whose value near z = 1
// a slow-sampled design's crowded poles leave without digits (a tenth-order Chebyshev I at 0.02
// of the sample rate was 0.39 dB low at d.c. by impulse and 1.33 dB by step invariance).
void level_cascade_to_parallel(polyml& cascade, const polyml& parallel)
{
    constexpr int even = 512, near_one = 256;
    long double best = -1.0L;
    complexl at(1.0L, 0.0L);
    for (int i = 0; i <= even + near_one; ++i) {
        const long double a = i <= even ? pi * i / even : pi * std::pow(10.0L, -6.0L + 6.0L * (i - even) / near_one);
        const complexl z(cosl(a), sinl(a));
        const long double m = parallel.magnitude(z);
        if (std::isfinite(m) && m > best) {
            best = m;
            at = z;
        }
    }
    const complexl mine = cascade.evaluate(at);
    if (!(best > 0.0L) || !(abs(mine) > 0.0L) || !std::isfinite(abs(mine))) return;
    const long double f = (parallel.evaluate(at) / mine).re;
    if (std::isfinite(f) && f != 0.0L) cascade *= f;
}

void convert_parallel(int t, const poly2l& c)
{
    const double T = sample_interval;
    if (t == 2)
        impulse_invariant_transform(gsms, gzms, T);
    else
        step_invariant_transform(gsms, gzms, T);
    // The sum over the common denominator formed in multi-precision: in extended precision it
    // cancels to a numerator that keeps few of the sections' digits.
    if (!expand_sections_precise(gzms, gz.num, gz.den)) {
        gz.num = polyl_zero;
        gz.den = polyl_one;
        for (int i = 0; i <= gzms.npol; ++i) gz += poly2l(gzms.section[i]);
    }
    if (gz.param.lsync) gz.multiply(c.num, c.den);
    clean_numerator(gz.num);
    drop_zero_leading(gz.num);
    if (gz.param.lsync) {
        gzmp.from_rational(gz);
        gzms = to_parallel(gzmp);
    } else {
        gzmp = polyml::from_rational_matched(gz, gzms);
        level_cascade_to_parallel(gzmp, gzms);
    }
}

// How far a G(z) made by an approximating transformation (matched Z, impulse or step
// invariance, plain or modified) may depart from the continuous design it was made from over the
// design's pass band: 0.5 dB, the bound the program holds its other approximate realisations to
// inside a pass band. Sampling too slowly for the method gives far more: a fifth-order Butterworth
// low pass at 10 kHz sampled at 48 kHz comes out 0.63 dB (step invariant) and 3.15 dB (matched Z)
// off at its edge, and at 25 kHz the impulse-invariant form is 1.8 dB off.
constexpr long double sampled_tolerance_db = 0.5L;

// The worst departure found, in dB, and where (rad/s).
struct sampled_miss {
    long double db = 0.0L;
    long double w = 0.0L;
    bool found = false;
};

// |G(z)| over |G(s)| at w (rad/s), the sin(x)/x correction c taken out, in dB; NaN where the
// design has no level to compare with. Both are taken from their sections (the sum the invariant
// forms build, the cascade of the others): a high order's multiplied-out polynomials lose every
// digit near z = 1, where its poles crowd.
long double departure_db(const poly2l& c, const polyml& sampled_form, long double w, double T)
{
    const complexl z = exp(complexl(0.0L, w * static_cast<long double>(T)));
    const long double design = gsmp.magnitude_jw(w);
    const long double correction = c.magnitude(z);
    const long double sampled = sampled_form.magnitude(z);
    if (!(design > 0.0L) || !std::isfinite(design) || !(correction > 0.0L)) return std::nanl("");
    if (!(sampled > 0.0L) || !std::isfinite(sampled)) return HUGE_VALL;
    return 20.0L * std::log10(sampled / (correction * design));
}

// The pass bands of the design's class below 0.95 of the Nyquist frequency, and the worst
// departure of G(z) over them, sampled at 257 points a band, its edges included (a low pass from
// a thousandth of its edge). Only the single-band classes are held to it (a custom function
// brings no band of its own, and the multi-band classes are held to their own rules).
sampled_miss sampled_departure(const poly2l& c, const polyml& sampled_form)
{
    sampled_miss worst;
    const ::param& p = gs.param;
    const double T = sample_interval;
    if (p.itype == 7 || p.npass != 0 || p.lopasN || p.hipasN || p.bpassN || p.bstopN || p.diplex || p.diplex2 ||
        !(T > 0.0))
        return worst;
    const long double nyquist = pi / static_cast<long double>(T);
    const long double top = 0.95L * nyquist;
    const long double lo = std::fmin(p.bw1, p.bw2), hi = std::fmax(p.bw1, p.bw2);
    struct band {
        long double from, to;
    };
    band bands[2];
    int count = 0;
    if (p.lopas && !p.hipas && !p.bpass && !p.bstop) {
        bands[count++] = {p.cutfr * 1e-3L, p.cutfr};
    } else if (p.hipas && !p.bpass && !p.bstop) {
        bands[count++] = {p.cutfr, top};
    } else if (p.bpass && !p.bstop) {
        bands[count++] = {lo, hi};
    } else if (p.bstop) {
        bands[count++] = {lo * 1e-3L, lo};
        bands[count++] = {hi, top};
    }
    constexpr int points = 256;
    for (int b = 0; b < count; ++b) {
        const band& d = bands[b];
        if (!(d.from > 0.0L) || !(d.to > d.from)) continue;
        for (int i = 0; i <= points; ++i) {
            const long double w = d.from + (d.to - d.from) * i / points;
            if (!(w < nyquist)) continue;
            const long double db = departure_db(c, sampled_form, w, T);
            if (std::isnan(db)) continue;
            if (!worst.found || std::fabs(db) > std::fabs(worst.db)) worst = {db, w, true};
        }
    }
    return worst;
}

// How far below its stated attenuation a sampled design's stop band may rise: 0.5 dB, the pass
// band's bound. The continuous design touches its level at every maximum of an equiripple stop
// band, so any transformation that adds to the response there misses by what it adds; too slow
// a rate folds a Chebyshev II or elliptic stop band back by many dB (the invariant forms), and a
// bilinear image keeps its levels and only pulls the stop edge closer.
constexpr long double stop_tolerance_db = 0.5L;
// The continuous design counts as in its stop band from where its attenuation comes within this
// of the stated level (its own equiripple maxima sit on the level to rounding).
constexpr long double stop_edge_slack_db = 0.01L;

// The stop-band levels a design states, per side of its pass band (dB, 0 where that side states
// none): a Chebyshev II, hourglass or elliptic design has one level for its stop band, an
// asymmetric band pass one for each leg that has zeros.
struct stated_stop {
    long double below = 0.0L, above = 0.0L;
    long double pass = 0.0L;  // the level at the pass-band edge
};

stated_stop stated_stop_levels(const ::param& p)
{
    stated_stop s;
    if (p.itype != 4 && p.itype != 5 && p.itype != 6) return s;
    const int k = p.evenor ? 2 : 1;
    const bool asymmetric = p.plasym && !(p.lapasshilo2 && !p.plasymCheck) && p.norderhi != 0;
    long double low = std::fabs(p.stoprip), high = low;
    if (asymmetric) {
        low = p.norder > k ? std::fabs(p.stopdb) : 0.0L;
        high = p.norderhi > k ? std::fabs(p.stopdbhi) : 0.0L;
    }
    // A level at or under the pass-band edge's is no stop band.
    const long double pass = p.stcut ? ((p.itype == 6) ? std::fabs(p.dbrip) : 3.0103L) : std::fabs(p.dbcut);
    s.pass = pass;
    if (p.lopas) {
        s.above = high;
    } else if (p.hipas) {
        s.below = low;
    } else {
        s.below = low;
        s.above = high;
    }
    if (!(s.below > pass + 1.0L)) s.below = 0.0L;
    if (!(s.above > pass + 1.0L)) s.above = 0.0L;
    return s;
}

// The worst shortfall of G(z) under the stated stop-band level, in dB, where, and the level.
struct stop_miss {
    long double db = 0.0L;     // the attenuation G(z) has there
    long double level = 0.0L;  // the level the design states there
    long double w = 0.0L;
    bool found = false;
};

// The stop band of the continuous design, from its stop edge (where its attenuation first
// reaches the stated level, walking away from the pass band) to the end of the sampled range,
// DC and half the sample rate included; G(z) (its sin(x)/x correction c taken out, measured from
// its sections) is held to the level over it. Each attenuation counts from its own function's
// largest gain on the design's pass band (the grid points where the design lies within its
// pass-band edge level), as a stop band is measured on a filter.
stop_miss stop_band_shortfall(const poly2l& c, const polyml& sampled_form)
{
    stop_miss worst;
    const ::param& p = gs.param;
    const double T = sample_interval;
    if (p.npass != 0 || p.lopasN || p.hipasN || p.bpassN || p.bstopN || p.diplex || p.diplex2 || !(T > 0.0))
        return worst;
    const int classes = (p.lopas ? 1 : 0) + (p.hipas ? 1 : 0) + (p.bpass ? 1 : 0) + (p.bstop ? 1 : 0);
    if (classes != 1) return worst;
    const stated_stop levels = stated_stop_levels(p);
    if (levels.below == 0.0L && levels.above == 0.0L) return worst;
    const long double nyquist = pi / static_cast<long double>(T);
    // A grid even in log frequency over four decades under half the sample rate, DC added.
    constexpr int points = 8192;
    std::vector<long double> w(points + 2);
    w[0] = 0.0L;
    for (int i = 0; i <= points; ++i)
        w[static_cast<std::size_t>(i) + 1] = nyquist * std::pow(10.0L, -4.0L + 4.0L * i / points);
    w.back() = nyquist;
    // The design as typed at w. A prewarped bilinear band pass or band stop was built at its
    // warped edges (so that the transformation brings them back); the typed design at w is the
    // warped one where the band transformation's variable (w^2 - w0^2)/(w B) is the same.
    const bool warped = digital_transform == 0 && prewarp && (p.bpass || p.bstop);
    const long double x = 2.0L / static_cast<long double>(T);
    const long double typed_low = bw1, typed_high = bw2;
    const long double warped_low = x * std::tan(typed_low / x), warped_high = x * std::tan(typed_high / x);
    const long double w0t = typed_low * typed_high, bt = typed_high - typed_low;
    const long double w0w = warped_low * warped_high, bww = warped_high - warped_low;
    const auto typed_design = [&](long double f) {
        if (!warped || !(f > 0.0L) || !(bt > 0.0L) || !(bww > 0.0L)) return gsmp.magnitude_jw(f);
        const long double v = (f * f - w0t) / (f * bt);
        return gsmp.magnitude_jw((v * bww + std::sqrt(v * v * bww * bww + 4.0L * w0w)) / 2.0L);
    };
    std::vector<long double> design(w.size());
    long double peak = 0.0L;
    for (std::size_t i = 0; i < w.size(); ++i) {
        design[i] = typed_design(w[i]);
        if (std::isfinite(design[i])) peak = std::fmax(peak, design[i]);
    }
    if (!(peak > 0.0L)) return worst;
    const auto attenuation = [&peak](long double g) {
        return g > 0.0L ? 20.0L * std::log10(peak / g) : HUGE_VALL;
    };
    // |G(z)| at f with the correction taken out; NaN where the correction has no level.
    const auto sampled_at = [&](long double f) {
        const complexl z = exp(complexl(0.0L, f * static_cast<long double>(T)));
        const long double correction = c.magnitude(z);
        return correction > 0.0L ? sampled_form.magnitude(z) / correction : std::nanl("");
    };
    std::vector<long double> sampled(w.size());
    long double sampled_peak = 0.0L;
    for (std::size_t i = 0; i < w.size(); ++i) {
        sampled[i] = sampled_at(w[i]);
        if (attenuation(design[i]) <= levels.pass + 1e-6L && std::isfinite(sampled[i]))
            sampled_peak = std::fmax(sampled_peak, sampled[i]);
    }
    if (!(sampled_peak > 0.0L)) return worst;
    const auto sampled_attenuation = [sampled_peak](long double g) {
        return g > 0.0L ? 20.0L * std::log10(sampled_peak / g) : HUGE_VALL;
    };
    const long double centre = p.lopas ? 0.0L : p.hipas ? nyquist : p.cutfr;
    const std::size_t n = w.size();
    // The grid range [from, to] of one side's stop band, held to `level`.
    const auto hold_point = [&](long double f, long double g, long double level) {
        if (std::isnan(g)) return;
        const long double a = std::isfinite(g) ? sampled_attenuation(g) : -HUGE_VALL;
        if (!worst.found || level - a > worst.level - worst.db) worst = {a, level, f, true};
    };
    const auto hold = [&](std::size_t from, std::size_t to, long double level) {
        for (std::size_t i = from; i <= to && i < n; ++i) hold_point(w[i], sampled[i], level);
    };
    const auto in_stop = [&](std::size_t i, long double level) {
        return attenuation(design[i]) >= level - stop_edge_slack_db;
    };
    // The stop edge between grid points `out` (short of the level) and `in` (in the stop band),
    // to the resolution of the numbers, held to the level too: the edge is where a sampled form
    // that widens the transition misses most.
    const auto hold_edge = [&](std::size_t out, std::size_t in, long double level) {
        long double a = w[out], b = w[in];
        for (int k = 0; k < 80; ++k) {
            const long double m = (a + b) / 2.0L;
            if (m == a || m == b) break;
            (attenuation(typed_design(m)) >= level - stop_edge_slack_db ? b : a) = m;
        }
        hold_point(b, sampled_at(b), level);
    };
    if (p.bstop) {
        // One stop band between the pass bands: from the first grid point in it to the last.
        const long double level = std::fmin(levels.below, levels.above);
        std::size_t first = n, last = 0;
        for (std::size_t i = 0; i < n; ++i)
            if (in_stop(i, level)) {
                first = std::min(first, i);
                last = i;
            }
        if (first < n) {
            hold(first, last, level);
            if (first > 0) hold_edge(first - 1, first, level);
            if (last + 1 < n) hold_edge(last + 1, last, level);
        }
    } else {
        if (levels.below > 0.0L) {
            // Downward from the pass band to the first point in the stop band, then down to DC.
            std::size_t i = n;
            while (i > 0 && w[i - 1] > centre) --i;
            for (std::size_t j = i; j-- > 0;)
                if (in_stop(j, levels.below)) {
                    hold(0, j, levels.below);
                    if (j + 1 < n) hold_edge(j + 1, j, levels.below);
                    break;
                }
        }
        if (levels.above > 0.0L) {
            for (std::size_t j = 0; j < n; ++j)
                if (w[j] > centre && in_stop(j, levels.above)) {
                    hold(j, n - 1, levels.above);
                    if (j > 0) hold_edge(j - 1, j, levels.above);
                    break;
                }
        }
    }
    return worst;
}

const char* method_title(int t)
{
    switch (t) {
    case 0: return "The Bilinear Transformation";
    case 1: return "Matched Z";
    case 2: return "Impulse Invariance";
    case 3: return "Step Invariance";
    case 5: return "Modified Impulse Invariance";
    default: return "Modified Step Invariance";
    }
}

std::string raised_rate_advice(int t, const poly2l& c);
std::string bilinear_advice(const poly2l& c);

}  // namespace

bool sampled_design_met(const poly2l& c)
{
    const int t = digital_transform;
    if (!is_conversion_method(t)) return true;
    const polyml& form = t == 2 || t == 3 ? gzms : gzmp;
    // The advice of a refusal: the changes tried that deliver the design (the trials themselves
    // run quiet, so they name nothing).
    const auto advice_for = [t, &c]() -> std::string {
        if (quiet_checks) return std::string();
        return t != 0 ? raised_rate_advice(t, c) : bilinear_advice(c);
    };
    // The bilinear image is the (prewarped) design itself, folded in frequency: its pass band is
    // the design's; its stop band is held below like every other form's.
    const sampled_miss m = t == 0 ? sampled_miss{} : sampled_departure(c, form);
    if (m.found && std::fabs(m.db) > sampled_tolerance_db) {
        const std::string where = format_value(m.w / two_pi, 4, false, "Hz");
        char db[32];
        std::snprintf(db, sizeof db, "%.2f", static_cast<double>(std::fabs(m.db)));
        const std::string line1 = m.db == HUGE_VALL
                                      ? std::string(method_title(t)) + " Gives No Response at " + where
                                      : std::string(method_title(t)) + " Misses the Design by " + db + " dB at " + where;
        if (!quiet_checks) show_notice("Error", line1, advice_for());
        gz.val = 0;
        return false;
    }
    const stop_miss s = stop_band_shortfall(c, form);
    if (!s.found || s.level - s.db <= stop_tolerance_db) return true;
    if (!quiet_checks) {
        char figures[96];
        if (s.db == -HUGE_VALL)
            std::snprintf(figures, sizeof figures, "no attenuation");
        else
            std::snprintf(figures, sizeof figures, "%.2f dB", static_cast<double>(s.db));
        char level[32];
        std::snprintf(level, sizeof level, "%.2f dB", static_cast<double>(s.level));
        show_notice("Error",
                    std::string(method_title(t)) + " Holds the Stop Band to " + figures + " at " +
                        format_value(s.w / two_pi, 4, false, "Hz"),
                    std::string("Where ") + level + " Is Designed: " + advice_for());
    }
    gz.val = 0;
    return false;
}

namespace {

// How far the cascade derived from an invariant form's sections misses them, relative to their
// peak on the unit circle (0 where the form has no such cascade: another method, the sin(x)/x
// correction, repeated poles).
long double invariant_cascade_miss(int t)
{
    if ((t != 2 && t != 3) || gz.param.lsync || gzms.npol < 1 || gzms.repr) return 0.0L;
    return departure_from_sections(gzmp, gzms).peak_error;
}

// Drops the notices of a trial design.
class quiet_sink : public NoticeSink {
public:
    void show(const notice&) override {}
    void significant_error() override {}
};

// Whether the conversion by method t at the sample interval T passes every gate of this stage
// (the cascade held to the sections, a sound G(z), the sampled design met): a design the page
// would deliver. Everything it changes is put back and its notices are dropped.
bool conversion_delivers(int t, double T, const poly2l& c)
{
    static poly2l kept_gz;
    static polyml kept_mp, kept_ms;
    kept_gz = gz;
    kept_mp = gzmp;
    kept_ms = gzms;
    const double kept_T = sample_interval;
    const int kept_t = digital_transform;
    const std::uint8_t kept_quiet = quiet_checks;
    quiet_sink sink;
    const ScopedNoticeSink scoped(&sink);
    sample_interval = T;
    digital_transform = t;
    quiet_checks = 1;
    if (t == 2 || t == 3)
        convert_parallel(t, c);
    else
        convert_cascade(t, c);
    set_form_flags();
    const bool delivered = invariant_cascade_miss(t) <= invariant_peak_tolerance &&
                           transfer_function_fault(gz, -1, false) == transfer_fault::none && sampled_design_met(c);
    gz = kept_gz;
    gzmp = kept_mp;
    gzms = kept_ms;
    sample_interval = kept_T;
    digital_transform = kept_t;
    quiet_checks = kept_quiet;
    return delivered;
}

// A sample rate rounded to three significant figures (down, or up), so that the rate named is the
// one tried and the one a user types.
double three_figures(double rate, bool up = false)
{
    const double unit = std::pow(10.0, std::floor(std::log10(rate)) - 2.0);
    return (up ? std::ceil(rate / unit) : std::floor(rate / unit)) * unit;
}

// Whether the bilinear design at the sample interval T, prewarped or not (`warp`), is delivered
// (conversion_delivers). A band pass or band stop prewarped is designed afresh as the page designs
// it at that rate: the continuous design at its typed edges, then the transformation, which
// rebuilds it at the edges warped for T (prewarp_band_edges); the continuous design the trial
// replaces is put back with everything else, and the trial's notices are dropped.
bool bilinear_delivers(double T, bool warp, const poly2l& c)
{
    const ::param& p = gsmp.meml[1].param;
    const bool redesigned = warp && (p.bpass || p.bstop) && p.npass == 0;
    const std::uint8_t kept_prewarp = prewarp;
    prewarp = warp ? 1 : 0;
    if (!redesigned) {
        const bool delivered = conversion_delivers(0, T, c);
        prewarp = kept_prewarp;
        return delivered;
    }
    static poly2l kept_gs, kept_proto, kept_proto_cir, kept_ks;
    static polyml kept_mp, kept_ms;
    static rootl kept_zeros;
    kept_gs = gs;
    kept_proto = gsproto;
    kept_proto_cir = gsproto_cir;
    kept_ks = ks;
    kept_mp = gsmp;
    kept_ms = gsms;
    kept_zeros = gprzero;
    const double kept_T = sample_interval;
    const int kept_t = digital_transform;
    const std::uint8_t kept_quiet = quiet_checks, kept_copies = update_gs_copies;
    bool delivered = false;
    {
        quiet_sink sink;
        const ScopedNoticeSink scoped(&sink);
        sample_interval = T;
        digital_transform = 0;
        quiet_checks = 1;
        update_gs_copies = 0;
        gs.val = 0;
        compute_continuous_transfer();
        delivered = gs.val && conversion_delivers(0, T, c);
    }
    gs = kept_gs;
    gsproto = kept_proto;
    gsproto_cir = kept_proto_cir;
    ks = kept_ks;
    gsmp = kept_mp;
    gsms = kept_ms;
    gprzero = kept_zeros;
    sample_interval = kept_T;
    digital_transform = kept_t;
    quiet_checks = kept_quiet;
    update_gs_copies = kept_copies;
    prewarp = kept_prewarp;
    return delivered;
}

// The first of the sample rates stepped from the one entered by `factor` (halving or doubling,
// each to three figures) within [lowest, highest] at whose interval `delivers` holds, or 0.
template <class Trial>
double delivering_rate(const Trial& delivers, double factor, double lowest, double highest)
{
    const bool up = factor > 1.0;
    for (double r = three_figures(factor / sample_interval, up); r >= lowest && r <= highest;
         r = three_figures(r * factor, up))
        if (delivers(1.0 / r)) return r;
    return 0.0;
}

// The higher rates tried: doubling up to the highest rate the page accepts.
template <class Trial>
double raised_delivering_rate(const Trial& delivers)
{
    const double highest = static_cast<double>(highest_accepted_rate());
    return highest > 0.0 && std::isfinite(highest) ? delivering_rate(delivers, 2.0, 0.0, highest) : 0.0;
}

// The advice of a refused sampled design, from the changes tried: the nearest sample rate in the
// direction named that delivers its design, and the bilinear transformation at the rate entered.
std::string tried_rate_advice(double rate, bool raise, const poly2l& c)
{
    const bool bilinear = bilinear_delivers(sample_interval, prewarp != 0, c);
    const char* name = implementation.switchcap ? "Switch Rate" : "Sample Rate";
    const std::string change = std::string(raise ? "Raise the " : "Lower the ") + name + " to " +
                               format_value(rate, 3, false, "Hz");
    if (rate > 0.0 && bilinear) return change + " or Use Bilinear";
    if (rate > 0.0) return change;
    if (bilinear) return "Use Bilinear";
    return std::string(raise ? "No Higher " : "No Lower ") + name + " Nor Bilinear Holds It";
}

// A refused invariant design's cascade keeps too few digits: lower rates are tried, halving down
// to the rate that puts the design's top edge at a quarter of it.
std::string invariant_advice(int t, const poly2l& c)
{
    const ::param& p = gs.param;
    const double top = p.bpass || p.bpassN
                           ? std::max(p.bw2, std::sqrt(p.cutfr * p.cutfr + p.bw * p.bw / 4.0) + p.bw / 2.0)
                           : p.cutfr;
    const auto delivers = [t, &c](double T) { return conversion_delivers(t, T, c); };
    double rate = 0.0;
    if (top > 0.0 && std::isfinite(top)) rate = delivering_rate(delivers, 0.5, 4.0 * top / two_pi, HUGE_VAL);
    return tried_rate_advice(rate, false, c);
}

// A sampled form that misses its design (aliasing, a widened transition): higher rates are
// tried, doubling up to the highest rate the page accepts.
std::string raised_rate_advice(int t, const poly2l& c)
{
    return tried_rate_advice(raised_delivering_rate([t, &c](double T) { return conversion_delivers(t, T, c); }), true,
                             c);
}

// A bilinear design that misses its stop band (the warping pulls a band's stop edge in): higher
// rates are tried with the page's prewarping, and prewarping at the rate entered where it is off
// ("Raise the Sample Rate to 192 KHz or Prewarp"; "No Higher Sample Rate Nor Prewarping Holds It"
// where neither delivers, "No Higher Sample Rate Holds It" where the design is prewarped).
std::string bilinear_advice(const poly2l& c)
{
    const bool warped = prewarp != 0;
    const double rate = raised_delivering_rate([warped, &c](double T) { return bilinear_delivers(T, warped, c); });
    const bool warping = !warped && bilinear_delivers(sample_interval, true, c);
    const char* name = implementation.switchcap ? "Switch Rate" : "Sample Rate";
    const std::string change = std::string("Raise the ") + name + " to " + format_value(rate, 3, false, "Hz");
    if (rate > 0.0 && warping) return change + " or Prewarp";
    if (rate > 0.0) return change;
    if (warping) return "Prewarp";
    return std::string("No Higher ") + name + (warped ? " Holds It" : " Nor Prewarping Holds It");
}

}  // namespace

bool discrete_section_conversion(const poly2l& c)
{
    const int t = digital_transform;
    if ((t == 2 || t == 3) && gsms.repr) {
        show_notice("Error", "Impulse and Step Invariant Transformations", "Do Not Support Repeated Poles");
        gz.val = 0;
        return false;
    }
    // A high pass or band stop keeps its level up to the Nyquist frequency and beyond: sampling
    // its impulse or step response folds that level back over the whole band (a fifth-order
    // Chebyshev high pass at 10 kHz sampled at 48 kHz comes out 4 to 29 dB off its design at the
    // pass-band edge by every invariant form), so these designs are refused, not delivered. A
    // Custom design is no exception: a prototype ("Proto S") made a high pass, or a typed G(s)
    // ("Act S") whose class its own orders give as a high pass or band stop, folds the same way
    // (a third-order Butterworth prototype made a 2.4 GHz high pass, sampled at 10 GHz, came out
    // 5.5 dB up at DC and 7.7 dB up at its edge by the impulse form). The class is the one the
    // design states now that G(s) exists: a typed G(s) is classed by its orders only then.
    static ::param stated;
    stated = gs.param;
    fill_param_from_main(stated);
    stated.impinvar = t == 2;
    stated.stepinvar = t == 3;
    stated.impmod = t == 5;
    stated.stepmod = t == 6;
    if (folding_invariant_form(stated)) {
        if (!quiet_checks)
            show_folding_invariant_notice();
        gz.val = 0;
        return false;
    }
    // A method this stage does not know leaves no G(z) of this design to assemble.
    if (!is_conversion_method(t)) {
        gz.val = 0;
        return false;
    }
    if ((t == 3 || t == 6) && gs.den.co[0] == 0.0L && gs.den.or > 1) {
        show_notice("Error", "Step Invarient Transformation", "Does Not Support This Tranfser Function");
        gz.val = 0;
        return false;
    }
    if (t == 2 || t == 3)
        convert_parallel(t, c);
    else
        convert_cascade(t, c);
    set_form_flags();
    // The invariant forms are exact in the sum of their sections; the cascade the response
    // windows, the circuits and the exports take is derived from it, its zeros found as roots of
    // the summed numerator. Where those keep too few digits (a high order sampled very fast,
    // its poles crowding z = 1), the cascade is no form of the design: refused with its figure
    // and the changes of this page that were tried and deliver it.
    const long double miss = invariant_cascade_miss(t);
    if (miss > invariant_peak_tolerance) {
        char figure[32];
        std::snprintf(figure, sizeof figure, "%.1e", static_cast<double>(miss));
        const std::string advice = invariant_advice(t, c);
        if (!quiet_checks)
            show_notice("Error!", "Algorithm Failed",
                        std::string("The Cascade Misses the Sections by ") + figure + " of Their Peak: " + advice);
        gz.val = 0;
        return false;
    }
    return true;
}

bool folding_invariant_form(const param& p)
{
    // Every class that passes at half the sample rate: the high pass and band stop, and the
    // multi-band classes whose top band is a high pass ("High/Band") or whose bands are stop
    // bands ("Stop/Stop"). "Low/Band" and "Band/Band" fall away above their top band as a low
    // pass does.
    return (p.impinvar || p.stepinvar || p.impmod || p.stepmod) && (p.hipas || p.bstop || p.hipasN || p.bstopN);
}

void show_folding_invariant_notice()
{
    show_notice("Error", "Impulse and Step Invariant Transformations",
                "Alias a High Pass or Band Stop: Use Bilinear or Matched Z");
}

void normalize_modified_invariant_gain()
{
    const ::param& p = gsmp.meml[1].param;
    bool chosen = true;
    complexl z0(1.0L, 0.0L);
    if (p.lopas || p.bstop) {
        z0 = complexl(1.0L, 0.0L);
    } else if (!p.bpass && gs.num.co[0] != 0.0L && gs.den.co[0] != 0.0L) {
        z0 = complexl(1.0L, 0.0L);
    } else if (p.hipas) {
        z0 = complexl(-1.0L, 0.0L);
    } else if (p.bpass) {
        z0 = exp(complexl(0.0L, static_cast<long double>(p.cutfr) * sample_interval));
    } else if (p.itype == 7) {
        z0 = exp(complexl(0.0L, static_cast<long double>(p.cutfr) * p.tn));
    } else {
        chosen = false;
    }
    if (!chosen) return;
    const long double g = abs(gzmp.evaluate(z0));
    if (g != 0.0L) gzmp /= g;
}

void convert_cascade_sections(polyml& target, const polyml& sections)
{
    if (target.sumvsprod) {
        const int counted = target.npol;
        target.npol = 0;
        target.drop_sections(counted);
        target.k = 0.0L;
        return;
    }
    for (int i = 1; i <= sections.npol; ++i) make_section_cascade(target, sections.section[i]);
    target.k *= sections.k;
    target.section[0].num = polysl();
    target.section[0].num.co[0] = target.k;
    target.section[0].den = polysl_one;
}

namespace {

template <class Form>
form_departure departure_of(const Form& form, const polyml& sections)
{
    // Angles even over the half circle and even in log angle towards z = 1, where the poles of
    // a narrow design crowd.
    constexpr int even = 4000, near_one = 2000;
    std::vector<long double> angles;
    angles.reserve(even + near_one + 2);
    for (int i = 0; i <= even; ++i) angles.push_back(pi * i / even);
    for (int i = 0; i <= near_one; ++i) angles.push_back(pi * std::pow(10.0L, -6.0L + 6.0L * i / near_one));
    return departure_at(angles, [](long double a) { return complexl(cosl(a), sinl(a)); }, form, sections);
}

}  // namespace

form_departure departure_from_sections(const poly2l& form, const polyml& sections)
{
    return departure_of(form, sections);
}

form_departure departure_from_sections(const polyml& form, const polyml& sections)
{
    return departure_of(form, sections);
}

