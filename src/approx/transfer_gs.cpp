// G(s) of the design: the normalised prototype carried to the chosen class and scaled to the real
// frequency, as a rational function (`gs`), a cascade (`gsmp`) and a parallel form (`gsms`).

#include "approx/transfer_gs.h"

#include <cmath>

#include "approx/custom_rational.h"
#include "approx/main_window_controls.h"
#include "approx/prototype_roots.h"
#include "approx/sampled_peak.h"
#include "approx/transfer_links.h"
#include "approx/transfer_soundness.h"
#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"
#include "numeric/section_expansion.h"
#include "platform/controls_reading.h"

namespace {

// An asymmetric equiripple band pass (Chebyshev I, elliptic; "Asymmetric" checked, no zeros of
// the user's) after its final level must have its pass band: between the band edges no deeper than the ripple (and a small margin), and nowhere
// on the axis above the level it was given. Very sharp asymmetric designs (a stop band within a
// few per cent of the band at high orders) lose their pass band in the sectioning: such a G(s)
// is refused instead of being shown as the design.
bool asymmetric_pass_band_kept(const polyml& cascade)
{
    if ((itype != 3 && itype != 6) || ks.param.plasym == 0 || zeros.or > 0) return true;
    const long double lowest = std::pow(10.0L, -(std::fabs(dbrip) + 0.05L) / 20.0L);
    const long double highest = std::pow(10.0L, (std::fabs(dbrip) + 0.05L) / 20.0L);
    const long double lo = bw1, hi = bw2;
    if (!(lo > 0.0L) || !(hi > lo)) return true;
    for (int i = 0; i <= 1000; ++i) {
        const long double m = cascade.magnitude_jw(lo + (hi - lo) * i * 0.001L);
        if (!(m >= lowest) || !(m <= highest)) return false;
    }
    for (int i = 0; i <= 2000; ++i) {
        const long double w = lo * 1e-2L * std::pow(1e4L * hi / lo, i / 2000.0L);
        if (!(cascade.magnitude_jw(w) <= highest)) return false;
    }
    return true;
}

long double coefficient(const polysl& p, int i)
{
    return i <= p.or && i >= 0 ? p.co[i] : 0.0L;
}

// The source resistance in use, written back to the record it came from.
void set_source_resistance(long double value)
{
    if (dist_terminations)
        TRg = value;
    else
        rgvalue = static_cast<double>(value);
}

// The exchange of the two orders of an asymmetric band pass whose high side is the larger: the
// design is computed with the larger order on the low side and mirrored by s -> 1/s. The
// exchange is undone on every way out of the builder, the early ones included.
class order_exchange {
public:
    order_exchange()
    {
        if (norder < norderhi) {
            std::swap(norder, norderhi);
            hipas = 1;
            active_ = true;
        }
    }
    ~order_exchange() { undo(); }
    order_exchange(const order_exchange&) = delete;
    order_exchange& operator=(const order_exchange&) = delete;

    void undo()
    {
        if (!active_) return;
        std::swap(norder, norderhi);
        hipas = 0;
        active_ = false;
    }

private:
    bool active_ = false;
};

// The user's edits of G(s) in the s-plane window are kept while the window shows G(s) (not the
// prototype) and points of it have been moved.
bool gs_edited_in_plane(const splane_window_state& w)
{
    return !w.proto_shown && (gsplane.uplane[0] != 0 || gsplane.uplane[1] != 0);
}

// Even-order Chebyshev I and Elliptic designs: the termination ratio limited to the bound the
// pass-band ripple allows. The lowered source resistance stays in the design state.
void limit_even_order_termination(long double& rg, long double& rl, bool zz)
{
    if (!even_order_limit_applies(zz)) return;
    long double r = rl != 0.0L ? rg / rl : 1.0L;
    const long double e = std::pow(10.0L, std::fabs(dbrip) / 10.0L) - 1.0L;
    const long double m = (2.0L * std::sqrt(e + e * e) + 2.0L * e + 1.0L) * 1.000001L;
    if (r > 1.0L) {
        r = 1.0L / r;
        set_source_resistance(rl * rl / rg);
    }
    if (r <= 1.0L)
        r = std::fmin(r, 1.0L / m);
    else
        r = std::fmax(r, m);
    if (dist_terminations)
        TRg = rl * r;
    else
        rgvalue = std::fmin(rgvalue, static_cast<double>(r * static_cast<long double>(rlvalue)));
    rg = dist_terminations ? TRg : static_cast<long double>(rgvalue);
    rl = dist_terminations ? TRl : static_cast<long double>(rlvalue);
}

// The sign that makes the product of two leading (or constant) coefficients non-negative.
long double sign_of_product(long double a, long double b)
{
    return a * b < 0.0L ? -1.0L : 1.0L;
}

long double lead(const polyl& p)
{
    return p.or >= 0 ? p.co[p.or] : 0.0L;
}

// The high-pass step: the normalised low pass mirrored by s -> 1/s in all three forms.
void high_pass_step(bool has_parallel)
{
    const bool neg = lead(gs.num) < 0.0L;
    gs = invert_variable(gs);
    for (int i = 1; i <= gsmp.npol; ++i) gsmp.section[i] = invert_variable(gsmp.section[i]);
    if (has_parallel)
        for (int i = 1; i <= gsms.npol; ++i) gsms.section[i] = invert_variable(gsms.section[i]);
    gsmp.pair_sections(true);
    if (itype != 11) {
        const long double sign = sign_of_product(lead(gs.num), lead(gs.den));
        gs = poly2l(trimmed(gs.num), trimmed(gs.den));
        gs.num.scale_poly(sign);
    }
    if (has_parallel) {
        gsms.normalize();
        for (int i = 1; i <= gsms.npol; ++i) section_rule_a(gsms.section[i].den, gsms.wo[i], gsms.Q[i]);
    }
    gsmp.normalize();
    for (int i = 1; i <= gsmp.npol; ++i) {
        section_rule_a(gsmp.section[i].den, gsmp.wo[i], gsmp.Q[i]);
        section_rule_a(gsmp.section[i].num, gsmp.wn[i], gsmp.Qn[i]);
    }
    if (norderhi == 0 && itype != 11) {
        gsmp.k = 1.0L;
        gsmp.section[0].num.co[0] = 1.0L;
        if (has_parallel) {
            gsms.k = 1.0L;
            gsms.section[0].num.co[0] = 1.0L;
        }
    }
    if (neg) {
        gs.num.scale_poly(-1.0L);
        gsmp *= -1.0L;
        if (has_parallel) gsms *= -1.0L;
    }
    gsmp.pair_sections(true);
    gsproto.param.rmid = 1.0 / gsproto.param.rmid;
}

// The low-pass normalisation: positive sections and unit gain at s = 0 in all three forms.
void low_pass_normalisation(bool has_parallel)
{
    for (int i = 1; i <= gsmp.npol; ++i) {
        polys2l& s = gsmp.section[i];
        s.num.trim();
        s.den.trim();
        if (s.num.co[0] * s.den.co[0] < 0.0L) s.num *= -1.0L;
        if (has_parallel) gsms.section[i].normalize();
    }
    const long double sign = sign_of_product(lead(gs.num), lead(gs.den));
    gs = poly2l(trimmed(gs.num), trimmed(gs.den) * sign);
    const long double G = std::fabs(gs.evaluate(0.0L));
    const long double P = has_parallel ? std::fabs(gsms.evaluate(0.0L)) : 1.0L;
    const long double C = std::fabs(gsmp.evaluate(0.0L));
    if (has_parallel) {
        if (P != 0.0L)
            for (int i = 0; i <= gsms.npol; ++i) gsms.section[i].num *= 1.0L / P;
        if (gs.num.or >= gs.den.or) {
            gsms.k = gsms.section[0].num.co[0];
        } else {
            gsms.k = 0.0L;
            gsms.section[0].num = polysl();
            gsms.section[0].den = polysl_one;
        }
    }
    // The cascade's value at 0 includes its gain section, so the gain that gives unit magnitude
    // there is the present gain over C.
    if (C != 0.0L) {
        gsmp.k = gsmp.section[0].num.co[0] / C;
        gsmp.section[0].num = polysl();
        gsmp.section[0].num.co[0] = gsmp.k;
    }
    if (G != 0.0L) gs.num /= G;
}

// Divides all three forms by a level (a zero level changes nothing).
void divide_forms(long double gs_level, long double mp_level, long double ms_level, bool has_parallel)
{
    if (gs_level != 0.0L) gs.num /= gs_level;
    if (mp_level != 0.0L) gsmp /= mp_level;
    if (has_parallel && ms_level != 0.0L) gsms /= ms_level;
}

void write_band_band_rmid(double rmidv)
{
    for (poly2l* f : {&gs, &gsproto, &ks, &ro, &roproto, &gz}) f->param.rmid = rmidv;
    for (polyml* m : {&gsmp, &gsms, &gzmp, &gzms}) {
        m->meml[0].param.rmid = rmidv;
        m->meml[1].param.rmid = rmidv;
    }
}


// The coefficient form of a generated G(s) multiplied out of its cascade in multi-precision and
// rounded once (numeric/section_expansion.h): the cascade comes from the kept zeros and poles,
// while G's coefficients carried through the class stages (the band-pass substitution above all)
// lose digits at every step. The denominator keeps its leading coefficient. A cascade that is not
// this function (the two differ on the real axis, where both are well conditioned) leaves G alone.
void coefficients_from_cascade()
{
    if (gsmp.npol < 1 || gsmp.sumvsprod) return;
    const auto top = [](const polyl& p) {
        int n = p.or;
        while (n > 0 && p.co[n] == 0.0L) --n;
        return n >= 0 ? p.co[n] : 0.0L;
    };
    polyl num, den;
    if (!expand_sections_precise(gsmp, top(gs.den), num, den)) return;
    poly2l candidate = gs;
    candidate.num = num;
    candidate.den = den;
    const long double x = 1.3L * std::fmax(static_cast<long double>(cutfr), 1e-30L);
    const long double was = gs.evaluate(x), now = candidate.evaluate(x);
    if (!std::isfinite(now) || !(std::fabs(now - was) <= 1e-6L * std::fabs(now))) return;
    gs.num = num;
    gs.den = den;
}

}  // namespace

long double prototype_gain()
{
    if (norderhi == 0) {
        const polyl& n = gsproto_cir.num;
        const polyl& d = gsproto_cir.den;
        if (n.co[0] != 0.0L) return d.co[0] / n.co[0];
        if (n.or >= 0 && n.co[n.or] != 0.0L && d.or >= 0) return d.co[d.or] / n.co[n.or];
        return 1.0L;
    }
    if (itype == 3 && bpass && norder % 2 == 0 && norderhi % 2 == 0)
        return std::pow(10.0L, dbrip * 0.05L);
    return 1.0L;
}

bool even_order_limit_applies(bool zigzag_lumped)
{
    return norder % 2 == 0 && !constrictvar &&
           (norderhi == 0 || (zerosor() != 0 && (itype == 2 || itype == 3))) && !zigzag_lumped &&
           ((itype == 3 && !evenor && !diplex && !diplex2) ||
            (itype == 6 && !is_checked_and_visible(main_controls.EvenPass) && !diplex && !diplex2));
}

void section_rule_a(const polysl& p, long double& centre, long double& q)
{
    const int n = p.or;
    const long double c0 = coefficient(p, 0);
    const long double c1 = coefficient(p, 1);
    const long double c2 = coefficient(p, 2);
    const long double cn = coefficient(p, n);
    if (c1 == 0.0L) {
        centre = 1.0L;
        q = 0.0L;
    } else if (n < 2) {
        centre = std::fabs(c0 / cn);
        q = 1.0L;
    } else {
        centre = std::sqrt(std::fabs(c0 / cn));
        q = std::fabs(centre * c2 / c1);
    }
}

void section_rule_b(const polysl& p, long double& centre, long double& q)
{
    if (p.or != 2) {
        centre = 0.0L;
        q = 0.0L;
        return;
    }
    const long double c0 = p.co[0];
    const long double c1 = p.co[1];
    const long double c2 = p.co[2];
    centre = std::sqrt(std::fabs(c0 / c2));
    q = (c1 == 0.0L || c2 == 0.0L || centre == 0.0L) ? 0.0L : std::fabs(centre * c2 / c1);
}

// A cascade typed as biquads carries the typed gain; G(s) may have been levelled since it was
// read. The cascade's gain is set so that its leading ratio is G(s)'s (its sections are monic).
static void level_cascade_to(polyml& m, const poly2l& f)
{
    long double lead = 1.0L;
    for (int i = 1; i <= m.npol; ++i)
        lead = lead * m.section[i].num.co[m.section[i].num.or] / m.section[i].den.co[m.section[i].den.or];
    // Leading coefficients of G(s), past any exact zeros above them.
    const auto top = [](const polyl& p) {
        int n = p.or;
        while (n > 0 && p.co[n] == 0.0L) --n;
        return n >= 0 ? p.co[n] : 0.0L;
    };
    const long double k = top(f.num) / top(f.den) / lead;
    m.k = k;
    m.section[0].num = polysl();
    m.section[0].num.co[0] = k;
    m.section[0].den = polysl_one;
    m.meml[1].num = f.num;
    m.meml[1].den = f.den;
}

// The cascade of the sections typed in the custom "Biquad" form, levelled to f, into m, when
// that form is chosen and the window supplies them; false (m untouched) otherwise.
static bool cascade_from_typed_biquads(polyml& m, const poly2l& f)
{
    if (control_item_index(main_controls.CusType) != 1 || transfer_hooks.custom_biquads == nullptr) return false;
    const polyml* biquads = transfer_hooks.custom_biquads();
    if (biquads == nullptr) return false;
    m = *biquads;
    level_cascade_to(m, f);
    return true;
}

// "Act S": G(s) as the user typed it, s in rad/s, its gain kept; no class stage and no frequency
// scaling apply to it. Its sectioned forms are built from it here. After a notice about the
// entry, G(s) is left invalid.
static void actual_transfer_from_entry(const ::param& saved)
{
    poly2l f;
    if (!read_custom_rational(f, false)) {
        gs.val = 0;
        return;
    }
    gs.num = f.num;
    gs.den = f.den;
    gs.param = saved;
    // The stages follow the sections as typed; repeated poles among them leave no parallel form.
    if (!cascade_from_typed_biquads(gsmp, gs)) {
        gsmp.from_rational(gs);
        gsmp.repr = 0;
    }
    gsms.repr = gsmp.repr;
    if (gsms.repr == 0) gsms.to_parallel(gsmp, gs);
    for (polyml* m : {&gsmp, &gsms})
        for (int i = 1; i <= m->npol; ++i)
            if (m->section[i].den.or == 1) m->wo[i] = std::fabs(m->section[i].den.co[0]);
    gsmp.meml[0].param = saved;
    gs.val = 1;
}

void compute_transfer_gs()
{
    if (fir_mode) return;
    if (!gsproto.val || !gsproto_cir.val) {
        run_compute_prototype();
        // A Custom prototype of the user's own has no generator behind it, except the one typed
        // as ladder element values ("Gvals"), which fails as a generator does.
        if (!gsproto.val && (itype != 7 || gvalue_definition(main_controls.CusDef))) {
            ro.val = 0;
            gs.val = 0;
            gsproto_cir.val = 0;
            return;
        }
    }
    order_exchange exchange;
    const bool zz = implementation.passive && is_checked_and_visible(main_controls.ZigZag);
    const ::param saved = gs.param;
    long double rg = dist_terminations ? TRg : static_cast<long double>(rgvalue);
    long double rl = dist_terminations ? TRl : static_cast<long double>(rlvalue);
    limit_even_order_termination(rg, rl, zz);
    if (rl == 0.0L) {
        if (implementation.passive || implementation.transline) {
            show_notice("ERROR!", "Load Resistance Is zero", "Load Resistance Must be non-zero");
            gs.val = 0;
            return;
        }
        rl = 1.0L;
    }
    const long double g = prototype_gain();
    const splane_window_state window = splane_window();
    const bool custom_actual = itype == 7 && control_item_index(main_controls.CusDef) == 1;
    if (itype == 11) {
        gs = gsproto;
    } else if (!custom_actual && (window.proto_shown || (gsplane.uplane[0] == 0 && gsplane.uplane[1] == 0))) {
        gs = gsproto;
        gs.num.scale_poly(g);
    }
    gs.param = saved;
    if (custom_actual) {
        actual_transfer_from_entry(saved);
        return;
    }
    if (gs_edited_in_plane(window) || gs_hold) return;

    const long double fo = cutfr;
    if (normalize_only) {
        fill_param_from_main(gs.param);
        gs.param.rmid = gsproto.param.rmid;
        gs.scale_variable(1.0L / fo);
        gs.normalize();
        return;
    }

    gs.den.trim();
    if (gs.num.co[0] != 0.0L && gs.den.co[0] != 0.0L && itype != 11)
        gs.num.scale_poly(gs.den.co[0] / gs.num.co[0]);

    // Sectioned forms of the normalised low pass.
    if (!(itype == 7 && cascade_from_typed_biquads(gsmp, gs))) {
        // From the prototype's kept zeros and poles where its coefficients cannot hold it.
        prototype_cascade(gsmp, gs);
        gsmp.repr = 0;
    }
    gsms.repr = 0;
    gs.param.rmid = gsproto.param.rmid;
    gsms.repr = gsmp.repr;
    const bool has_parallel = gsms.repr == 0;
    if (has_parallel) gsms.to_parallel(gsmp, gs);

    if (hipas) high_pass_step(has_parallel);

    if (bpass) {
        if (!band_pass_stage()) {
            gs.val = 0;
            return;
        }
    } else if (bstop) {
        if (!band_stop_stage()) {
            gs.val = 0;
            return;
        }
    } else if (!hipas && !bpassN && !hipasN && itype != 11) {
        low_pass_normalisation(has_parallel);
    }

    // Clean-up common to all classes.
    const double rmidv = gs.param.rmid;
    if (has_parallel) {
        for (int i = 1; i <= gsms.npol; ++i) {
            polysl& n = gsms.section[i].num;
            if (n.or == 1 && std::fabs(n.co[1]) * 1e-12L > std::fabs(n.co[0])) n.co[0] = 0.0L;
        }
        for (int i = 1; i <= gsms.npol; ++i)
            if (gsms.section[i].den.or == 1) gsms.wo[i] = std::fabs(gsms.section[i].den.co[0]);
    }
    for (int i = 1; i <= gsmp.npol; ++i)
        if (gsmp.section[i].den.or == 1) gsmp.wo[i] = std::fabs(gsmp.section[i].den.co[0]);

    // Frequency scaling to rad/s.
    if (custom_actual || gs_edited_in_plane(window)) {
        gs.normalize();
    } else {
        gs.scale_variable(1.0L / fo);
        gsmp.scale_variable(1.0L / fo);
        if (has_parallel) gsms.scale_variable(1.0L / fo);
    }

    if (gsplane.restore) {
        gsplane.uplane[0] = 0;
        gsplane.uplane[1] = 0;
    }
    gs.val = 1;
    gsmp.meml[0].param = saved;
    gs.param = saved;
    exchange.undo();

    // Final level.
    if (norderhi != 0) {
        // The top of the pass band, each sampled maximum refined to the top of its ripple.
        const long double lo = bw1;
        const long double step = (static_cast<long double>(bw2) - lo) * 0.001L;
        long double M = refined_peak([](long double x) { return gsmp.magnitude_jw(x); }, lo, step, 1001);
        if (itype == 3 && norder % 2 == 0 && norderhi % 2 == 0) M *= std::pow(10.0L, dbrip / 20.0L);
        divide_forms(M, M, M, has_parallel);
    } else if (bpass && itype != 7) {
        const complexl centre(0.0L, fo);
        divide_forms(gs.magnitude(centre), gsmp.magnitude(centre),
                     has_parallel ? gsms.magnitude(centre) : 0.0L, has_parallel);
    }

    if (bpassN) write_band_band_rmid(rmidv);

    // A generated G(s) must be a transfer function of the design; one typed or edited by hand
    // is the user's, right-half-plane poles included.
    const bool generated = itype != 7 && !gs_edited_in_plane(window);
    if (generated) coefficients_from_cascade();
    transfer_fault fault = transfer_function_fault(gs, -1, false);
    if (fault == transfer_fault::none && generated) fault = cascade_pole_fault(gsmp);
    if (refuse_faulty_transfer_function(fault)) {
        gs.val = 0;
    } else if (norderhi != 0 && generated && !asymmetric_pass_band_kept(gsmp)) {
        show_notice("Error!", "Algorithm Failed", "The Result Does Not Keep the Asymmetric Pass Band");
        gs.val = 0;
    }
}
