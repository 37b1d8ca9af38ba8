// The transformation stage of the discrete driver: G(s) section by section into G(z) by the
// bilinear, matched Z, impulse-invariant and step-invariant transformations (plain and modified),
// with the sin(x)/x correction merged in and the modified forms normalised in gain.

#include <cmath>

#include "approx/bilinear.h"
#include "approx/invariant_transforms.h"
#include "approx/main_window_controls.h"
#include "approx/matched_z.h"
#include "approx/transfer_drivers.h"
#include "design/design_state.h"
#include "design/specification.h"
#include "numeric/impulse_invariant.h"
#include "numeric/notice.h"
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
    const bool invariant = t == 2 || t == 3 || t == 5 || t == 6;
    static ::param stated;
    if (invariant) {
        stated = gs.param;
        fill_param_from_main(stated);
    }
    if (invariant && (stated.hipas || stated.bstop)) {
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
