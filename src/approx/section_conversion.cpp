// The transformation stage of the discrete driver: G(s) section by section into G(z) by the
// bilinear, matched Z, impulse-invariant and step-invariant transformations (plain and modified),
// with the sin(x)/x correction merged in and the modified forms normalised in gain.

#include <cmath>
#include <cstdio>
#include <string>

#include "approx/bilinear.h"
#include "approx/invariant_transforms.h"
#include "approx/main_window_controls.h"
#include "approx/matched_z.h"
#include "approx/transfer_drivers.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/impulse_invariant.h"
#include "numeric/constants.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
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

void convert_parallel(int t, const poly2l& c)
{
    const double T = sample_interval;
    if (t == 2)
        impulse_invariant_transform(gsms, gzms, T);
    else
        step_invariant_transform(gsms, gzms, T);
    gz.num = polyl_zero;
    gz.den = polyl_one;
    for (int i = 0; i <= gzms.npol; ++i) gz += poly2l(gzms.section[i]);
    if (gz.param.lsync) gz.multiply(c.num, c.den);
    clean_numerator(gz.num);
    drop_zero_leading(gz.num);
    if (gz.param.lsync) {
        gzmp.from_rational(gz);
        gzms = to_parallel(gzmp);
    } else {
        gzmp = polyml::from_rational_matched(gz, gzms);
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

const char* method_title(int t)
{
    switch (t) {
    case 1: return "Matched Z";
    case 2: return "Impulse Invariance";
    case 3: return "Step Invariance";
    case 5: return "Modified Impulse Invariance";
    default: return "Modified Step Invariance";
    }
}

}  // namespace

bool sampled_design_met(const poly2l& c)
{
    const int t = digital_transform;
    // The bilinear image is the (prewarped) design itself, folded in frequency.
    if (!is_conversion_method(t) || t == 0) return true;
    const sampled_miss m = sampled_departure(c, t == 2 || t == 3 ? gzms : gzmp);
    if (!m.found || std::fabs(m.db) <= sampled_tolerance_db) return true;
    const std::string where = format_value(m.w / two_pi, 4, false, "Hz");
    char db[32];
    std::snprintf(db, sizeof db, "%.2f", static_cast<double>(std::fabs(m.db)));
    const std::string line1 = m.db == HUGE_VALL
                                  ? std::string(method_title(t)) + " Gives No Response at " + where
                                  : std::string(method_title(t)) + " Misses the Design by " + db + " dB at " + where;
    if (!quiet_checks)
        show_notice("Error", line1,
                    implementation.switchcap ? "Raise the Switch Rate or Use Bilinear" : "Raise the Sample Rate or Use Bilinear");
    gz.val = 0;
    return false;
}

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
    const bool invariant = t == 2 || t == 3 || t == 5 || t == 6;
    static ::param stated;
    if (invariant) {
        stated = gs.param;
        fill_param_from_main(stated);
    }
    if (invariant && (stated.hipas || stated.bstop)) {
        if (!quiet_checks)
            show_notice("Error", "Impulse and Step Invariant Transformations",
                        "Alias a High Pass or Band Stop: Use Bilinear or Matched Z");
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
    return true;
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
        target.npol = 0;
        target.k = 0.0L;
        return;
    }
    for (int i = 1; i <= sections.npol; ++i) make_section_cascade(target, sections.section[i]);
    target.k *= sections.k;
    target.section[0].num = polysl();
    target.section[0].num.co[0] = target.k;
    target.section[0].den = polysl_one;
}
