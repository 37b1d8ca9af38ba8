// The z-plane road of the continuous driver: G(s) as the continuous counterpart of a digital
// design placed by hand, then the prototype, the circuit prototype without its all-pass factors
// and the reflection coefficient of that G(s).

#include <cmath>

#include "approx/bilinear.h"
#include "approx/invariant_transforms.h"
#include "approx/main_window_controls.h"
#include "approx/matched_z.h"
#include "approx/section_forms.h"
#include "approx/spectral.h"
#include "approx/transfer_drivers.h"
#include "approx/transfer_gs.h"
#include "approx/transfer_soundness.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/sections.h"
#include "platform/controls_reading.h"

namespace {

// Source and load resistances of the reflection step.
struct terminations {
    double rg = 0.0;
    double rl = 1.0;
};

terminations reflection_terminations()
{
    terminations t;
    const bool leap_frog = implementation.active && selected_text(main_controls.ActType) == "Leap Frog";
    if (implementation.transline) {
        t.rg = static_cast<double>(TRg);
        t.rl = static_cast<double>(TRl);
    } else if (implementation.passive || leap_frog) {
        t.rg = rgvalue;
        t.rl = rlvalue;
    }
    return t;
}

// Pole and zero figures of an s-domain section into entry i of the form's arrays.
void section_figures(polyml& m, int i, const polys2l& s)
{
    const polysl& d = s.den;
    const polysl& n = s.num;
    if (d.or == 0 || d.co[0] == 0.0L) {
        m.wo[i] = m.Q[i] = m.wn[i] = -1.0L;
        return;
    }
    long double w = std::fabs(d.co[0]);
    if (d.or == 2) {
        w = std::sqrt(w);
        m.wo[i] = w;
        m.Q[i] = d.co[1] != 0.0L ? std::fabs(w * d.co[2] / d.co[1]) : 0.0L;
    } else {
        m.Q[i] = m.wo[i] = -1.0L;
    }
    if (n.or == 2 && n.co[0] != 0.0L) {
        const long double v = std::sqrt(std::fabs(n.co[0] / n.co[2]));
        m.wn[i] = v;
        m.Qn[i] = n.co[1] != 0.0L ? std::fabs(v * n.co[2] / n.co[1]) : 0.0L;
    } else {
        m.Qn[i] = m.wn[i] = -1.0L;
    }
}

// The inverse of the transformation of digital_transform for one z-domain section, after the
// member's preparation of the section.
polys2l section_to_s(polys2l& z)
{
    switch (digital_transform) {
    case 0:
        z.param = gzplane.param;
        return inverse_bilinear_section(z, gzplane.param.prewarp != 0);
    case 1: return inverse_matched_z_section(z);
    case 2:
    case 5:
        z.param.tn = gzplane.param.tn;
        return inverse_impulse_invariant_section(z);
    default:
        z.param.tn = gzplane.param.tn;
        return inverse_step_invariant_section(z);
    }
}

// G(s) rebuilt section by section from G(z); false when the transformation has no inverse (FIR
// Approx) or the parallel source does not exist (repeated poles).
bool rebuild_from_sections()
{
    const int t = digital_transform;
    if (t != 0 && t != 1 && t != 2 && t != 3 && t != 5 && t != 6) return false;
    const bool parallel = t == 2 || t == 3;
    if (parallel && gzms.repr) return false;
    polyml& source = parallel ? gzms : gzmp;
    polyml& built = parallel ? gsms : gsmp;
    const long double k = source.k;
    gs.num = polyl();
    gs.num.co[0] = k;
    gs.den = polyl_one;
    built.k = k;
    built.section[0].num = polysl();
    built.section[0].num.co[0] = k;
    built.section[0].den = polysl_one;
    const int counted = built.npol;
    built.npol = source.npol;
    built.drop_sections(counted);
    for (int i = 1; i <= source.npol; ++i) {
        const polys2l s = section_to_s(source.section[i]);
        built.section[i] = s;
        section_figures(built, i, s);
        const poly2l f(s);
        if (parallel)
            gs += f;
        else
            gs.multiply(f.num, f.den);
    }
    if (t == 0 || t == 1)
        gsms.to_parallel(gsmp, gs);
    else if (parallel)
        gsmp = polyml::from_rational_matched(gs, gsms);
    else
        gsms = to_parallel(gsmp);
    return true;
}

// Divides p by its constant coefficient (nothing when that is 0).
void unit_constant(polyl& p)
{
    if (p.co[0] != 0.0L) p /= p.co[0];
}

// Prototype, circuit prototype without all-pass factors, and G(s) rebuilt from them.
void recover_prototype(const poly2l& w)
{
    const ::param kept = gsproto.param;
    if (lopas) {
        gsproto_cir = w;
        gsproto = gsproto_cir;
    } else if (hipas) {
        gsproto_cir = invert_variable(w);
        gsproto = gsproto_cir;
    }
    gsproto_cir.normalize();
    gsproto_cir.param = kept;
    gsproto.param = kept;
    allzero.or = 0;

    static rootl zeros;
    static rootl poles;
    zeros = gsproto_cir.num.roots();
    poles = gsproto_cir.den.roots();
    polyl u_num = polyl_one;
    polyl u_den = polyl_one;
    constexpr long double eps = 0.005L;
    for (int i = 1; i <= zeros.or; ++i) {
        const complexl z = zeros.root[i];
        for (int j = 1; j <= poles.or; ++j) {
            const complexl p = poles.root[j];
            if (!(std::fabs(z.re + p.re) < eps && std::fabs(z.im - p.im) < eps && z.im >= -eps)) continue;
            rootl zero_set;
            rootl pole_set;
            if (std::fabs(z.im) < eps) {
                zero_set.append_roots({z});
                pole_set.append_roots({p});
            } else {
                zero_set.append_roots({z, conj(z)});
                pole_set.append_roots({p, conj(p)});
            }
            u_num *= polyl(zero_set);
            u_den *= polyl(pole_set);
            const complexl recorded = std::fabs(z.im) < eps ? z : complexl(z.re, std::fabs(z.im));
            if (allzero.or < rootl::max_count) allzero.append_roots({recorded});
        }
    }
    gsproto_cir.num = divide(gsproto_cir.num, u_num).num;
    gsproto_cir.den = divide(gsproto_cir.den, u_den).num;
    compute_transfer_gs();
}

// The reflection coefficient of W for the terminations, scaled back to the design.
void reflection_from(const poly2l& w, const polyl& x, const terminations& t)
{
    static poly2l mirrored;
    mirrored = w;
    const double k = t.rl / (t.rg + t.rl);
    mirrored.num *= k;
    mirrored.mirror_product();
    const polyl e = mirrored.den - (4.0L * (static_cast<long double>(t.rg) / t.rl)) * mirrored.num;
    ro.num = spectral_factor(e, false, false, 0.0L);
    ro.den = x;
    long double m = 0.0L;
    if (gsplane.param.bstop)
        m = abs(ro.evaluate(complexl(0.0L, 1.0L)));
    else if (gsplane.param.hipas)
        m = abs(ro.evaluate(complexl(0.0L, 0.0L)));
    if (m != 0.0L) ro.num /= m;
    ro.scale_variable(gzplane.param.tn);
}

}  // namespace

bool zplane_road_applies()
{
    if (!(gzplane.uplane[0] || gzplane.uplane[1])) return false;
    if (implementation.digital && control_item_index(main_controls.Digital) == 2) return false;
    return fir_mode == 0;
}

void continuous_from_zplane()
{
    if (plane_windows.clear_splane_boxes != nullptr) plane_windows.clear_splane_boxes();
    compute_discrete_transfer();
    // Only a digital design computed now gives a G(s): a failed G(z), a transformation without
    // an inverse or a parallel form that does not exist leave G(s) invalid.
    if (!gz.val) return;
    const terminations t = reflection_terminations();
    if (!rebuild_from_sections()) return;

    zero_numerator_round_off(gs.num, gs.den, 1e-8L);
    // The poles are the user's; a G(s) that is not finite or has no gain is refused.
    if (refuse_faulty_transfer_function(transfer_function_fault(gs, -1, false))) return;
    gsms.val = gsmp.val = gs.val = 1;
    if (t.rg == 0.0 || gsplane.param.diplex || gsplane.param.diplex2) return;

    static poly2l w;
    static polyl x;
    w = gs;
    w.scale_variable(gzplane.param.cutfr);
    x = w.den;
    unit_constant(w.num);
    unit_constant(w.den);
    w.normalize();
    recover_prototype(w);
    reflection_from(w, x, t);
}
