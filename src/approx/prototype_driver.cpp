#include "approx/prototype_driver.h"

#include <algorithm>
#include <cmath>

#include "approx/approximation_tables.h"
#include "approx/bessel.h"
#include "approx/custom_rational.h"
#include "approx/gvalue_prototype.h"
#include "approx/magnitude_fit.h"
#include "approx/main_window_controls.h"
#include "approx/narrow_band.h"
#include "approx/prototype_from_k.h"
#include "approx/prototype_roots.h"
#include "approx/prototype_searches.h"
#include "approx/raised_cosine.h"
#include "approx/root_list.h"
#include "approx/sampled_peak.h"
#include "approx/transfer_soundness.h"
#include "approx/window_links.h"
#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/complexl.h"
#include "numeric/guarded.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "platform/controls_reading.h"

namespace {

// The band-pass denominator whose low-pass original `proto_work` holds (order -1 while none).
polyl& kept_band_image()
{
    static polyl image = [] {
        polyl p;
        p.or = -1;
        return p;
    }();
    return image;
}

long double magnitude_jw(const poly2l& f, long double w)
{
    return f.magnitude_jw(w);
}

// Passes after which the Bessel stop-band variant's magnitude fit gives up.
constexpr int bessel_stopband_pass_limit = 100000;

// A generator or table that refused the design (it showed its own notice): nothing is built
// on what it left.
void generator_failed()
{
    gsproto_cir.val = 0;
    gsproto.val = 0;
}

// The generators of the tabulated and fitted types say nothing when they refuse an order: they
// leave a constant (or the cleared) function. A prototype needs a denominator of order 1 or
// more, a non-zero constant term (G(0) is finite) and finite coefficients throughout.
bool usable_generator_result()
{
    const polyl& n = gsproto.num;
    const polyl& d = gsproto.den;
    if (d.or < 1 || n.or < 0 || d.co[0] == 0.0L || d.co[d.or] == 0.0L) return false;
    for (int i = 0; i <= d.or; ++i)
        if (!std::isfinite(d.co[i])) return false;
    for (int i = 0; i <= n.or; ++i)
        if (!std::isfinite(n.co[i])) return false;
    return true;
}

// The designs from the characteristic function: K(s) and the prototype must be finite with gain,
// the prototype's poles in the left half-plane and, for a low-pass prototype, its order the
// design's. Otherwise the notice of the fault is shown and the answer is false. Where the
// prototype's poles were kept (a sharp Elliptic design, whose rounded coefficients can put a root
// of the denominator just across the axis), the kept poles are the ones tested.
bool sound_characteristic_design()
{
    static rootl zeros;
    static rootl poles;
    const bool kept = norderhi == 0 && kept_prototype_roots(gsproto, zeros, poles);
    transfer_fault fault = transfer_function_fault(ks, -1, false);
    if (fault == transfer_fault::none)
        fault = transfer_function_fault(gsproto, norderhi == 0 ? norder : -1,
                                        norderhi == 0 && !kept);
    for (int i = 1; kept && fault == transfer_fault::none && i <= poles.or; ++i)
        if (!(poles.root[i].re < 0.0L)) fault = transfer_fault::unstable;
    return !refuse_faulty_transfer_function(fault);
}

// The Delay type: the equiripple (or maximally flat) group-delay all-pass, or, for "Optimize
// for Time Response", the delay built from the matched prototype. The matched prototype's
// impulse response approximates a pulse of height 1/2pi over 0 <= t <= 2pi, so
// 1 - 2pi s G(s) has the impulse response delta(t - 2pi): a delay of 2pi.
void delay_prototype()
{
    if (control_checked(main_controls.DelTime)) {
        matched_prototype_poles();
        gsproto.num = shift_up(gsproto.num, 1) * two_pi;
        gsproto.negate();
        gsproto += 1.0L;
        return;
    }
    long double period = 0.0L;
    int choice = 0;
    if (control_checked(main_controls.DelEqui)) {
        period = text_to_long_double(control_text(main_controls.Ndel2));
        choice = control_item_index(main_controls.Equirip2);
    }
    equiripple_delay_poles(1, period, choice);
}

bool custom_prototype_selected()
{
    const TRadioGroup* g = main_controls.CusDef;
    if (itype != 7 || g == nullptr) return false;
    return g->ItemIndex() == 0 || gvalue_definition(g);
}

// The Bessel stop-band variant ("Stop Band" checked): transmission zeros from the odd part of
// the denominator, G = (D(s) - D(-s)) / (s D(s)), scaled in frequency to the pass-band edge
// attenuation at w = 1. False when the fit reached its pass limit (after a notice).
bool bessel_stopband_variant()
{
    const long double t = stcut != 0 ? sqrt2_2 : pow10l(0.05L * cut_atten_db);
    if (!control_checked(main_controls.LinStop)) return true;
    polyl& num = gsproto.num;
    num = gsproto.den;
    for (int i = 1; i <= num.or; i += 2) num.co[i] = -num.co[i];
    num.negate_in_place();
    gsproto += 1.0L;
    shift_poly_down(num, 1);
    long double m = magnitude_jw(gsproto, 1.0L);
    int passes = 0;
    while (std::fabs(m - t) > 1e-10L) {
        if (++passes > bessel_stopband_pass_limit) {
            show_notice("Error!", "Algorithm Failed",
                        "Bessel Stop Band Attenuation Fit Did Not Converge");
            gsproto.val = 0;
            return false;
        }
        const long double x = 0.9L + 0.1L * m / t;
        gsproto.num.scale_variable(x);
        gsproto.den.scale_variable(x);
        gsproto.normalize();
        gsproto.num /= gsproto.num.co[0];
        gsproto.den /= gsproto.den.co[0];
        m = magnitude_jw(gsproto, 1.0L);
    }
    return true;
}

// The user-defined or moved prototype. Ends the run.
void user_defined_prototype(bool proto_moved)
{
    kept_band_image().or = -1;
    if (!proto_moved) {
        gsproto.reset_to_unity();
        return;
    }
    gsproto = gs;
    if (control_item_index(main_controls.CusDef) == 0 && gsproto.num.or > gsproto.den.or) {
        show_notice("Error!", "Prototype Numerator Order Must Be ",
                    "Less Than or Equal to Denominator Order");
        gsproto.val = 0;
        return;
    }
    const polyl& n = gsproto.num;
    const polyl& d = gsproto.den;
    const int own_type = gsproto.param.itype;
    if (ladder_synthesis_mode != 0 && (own_type == 7 || own_type == 11)) {
        const bool equal_end_gains = n.or == d.or && n.or >= 0 &&
                                     n.co[n.or] / d.co[d.or] == n.co[0] / d.co[0];
        const bool zero_at_origin = n.or < d.or && std::fabs(n.co[0]) < 1e-8L;
        if ((equal_end_gains || zero_at_origin) && gsproto.param.alpas == 0) {
            show_notice("Error!", "Band Pass and Band Stop Circuits",
                        "Must be Defined By The Prototype");
            gsproto.val = 0;
            return;
        }
    }
    gsproto.val = 1;
}

// The prototype typed as polynomials ("Proto S"): read, checked as a prototype (the order rule
// and, for a ladder, the band shape the user-defined prototype is held to) and left in
// `gsproto` for the final stage. False after a notice.
bool typed_prototype()
{
    if (norderhi != 0) {
        show_notice("Error!", "Proto S Defines a Symmetric Prototype", "Clear Asymmetric to Use It");
        notice_shown = 1;
        return false;
    }
    poly2l f;
    if (!read_custom_rational(f, true)) return false;
    const polyl& n = f.num;
    const polyl& d = f.den;
    if (ladder_synthesis_mode != 0) {
        const bool equal_end_gains = n.or == d.or && n.co[n.or] / d.co[d.or] == n.co[0] / d.co[0];
        const bool zero_at_origin = n.or < d.or && std::fabs(n.co[0]) < 1e-8L;
        if (equal_end_gains || zero_at_origin) {
            show_notice("Error!", "Band Pass and Band Stop Circuits", "Must be Defined By The Prototype");
            notice_shown = 1;
            return false;
        }
    }
    gsproto.num = n;
    gsproto.den = d;
    gsproto.param.rmid = 1.0;
    return true;
}

bool has_finite_zeros()
{
    switch (itype) {
    case 4:
    case 5:
    case 6:
    case 8:
        return true;
    case 2:
    case 3:
        return zerosor() > 0 || splane_drag != 0;
    case 1:
        return control_checked(main_controls.LinStop);
    case 7:
        // A typed prototype with a numerator of its own (the element values give none).
        return control_item_index(main_controls.CusDef) == 0 && gsproto.num.or > 0;
    default:
        return false;
    }
}

bool symmetric_band_design()
{
    const ::param& p = ks.param;
    return norderhi != 0 && p.lapasshilo2 != 0 && !(p.plasym != 0 && passf != passfhi) &&
           p.norder == p.norderhi && p.lgsplaneup == 0;
}

// The sequence number of the stop-band zero entry nearest to z. Entries past the 20 that carry
// sequence numbers give none (0).
int nearest_zero_sequence(const complexl& z)
{
    long double best = 1e300L;
    int best_k = 0;
    for (int k = 1; k <= zerosor(); ++k) {
        const long double re = zerosco(k);
        const long double im = zeroscoim(k);
        complexl e;
        if (re > 0.0L && im == 0.0L)
            e = complexl(0.0L, re);
        else if (re < 0.0L && im == 0.0L)
            e = complexl(re, 0.0L);
        else
            e = complexl(re, im);
        if (norderhi > norder) e = 1.0L / e;
        const long double dist = abs(z - complexl(std::fabs(e.re), std::fabs(e.im)));
        if (dist < best) {
            best = dist;
            best_k = k;
        }
    }
    return best_k <= sequence_capacity ? iseq[best_k] : 0;
}

// Final stage 2 and 3: the roots of the prototype numerator into gprzero, first quadrant only,
// with their sequence numbers.
void extract_prototype_zeros()
{
    static rootl R;
    static rootl section_roots;
    static rootl kept_poles;
    gsproto.normalize();
    if (symmetric_band_design()) {
        const long double r = static_cast<long double>(ks.param.bw) / ks.param.cutfr;
        section_work.from_rational(gsproto);
        R.clear();
        for (int i = 1; i <= section_work.npol; ++i) {
            polys2l& s = section_work.section[i];
            s.lowpass_to_bandpass(r);
            polysl n = s.num;
            section_roots = n.roots_direct();
            for (int k = 1; k <= section_roots.or; ++k)
                push_root(R, section_roots.root[k], "compute_prototype");
        }
        proto_work = gsproto.den;
        gsproto.lowpass_to_bandpass(r);
        kept_band_image() = gsproto.den;
    } else {
        // No low-pass original: nothing of an earlier design's stays marked as this one's.
        kept_band_image().or = -1;
    }
    if (!symmetric_band_design() && !kept_prototype_roots(gsproto, R, kept_poles)) {
        // Where the generator kept the zeros (closed forms), they are the numerator's roots.
        polyl n = gsproto.num;
        R = n.roots_direct();
    }

    gprzero.clear();
    for (int i = 1; i <= R.or; ++i) {
        const complexl z = R.root[i];
        if (std::fabs(z.re) < 1e-8L && z.im > 1e-8L)
            push_root(gprzero, complexl(0.0L, std::fabs(z.im)), "compute_prototype");
        else if (std::fabs(z.im) < 1e-8L && z.re > 1e-8L)
            push_root(gprzero, complexl(z.re, 0.0L), "compute_prototype");
        else if (z.re > 1e-8L && z.im > 1e-8L)
            push_root(gprzero, z, "compute_prototype");
        if (itype < 4 && gprzero.or > 0 && gprzero.or < rootl::capacity &&
            gprzero.or <= sequence_capacity)
            gprzero.iseq[gprzero.or] = nearest_zero_sequence(gprzero.root[gprzero.or]);
    }
}

// Final stage 4: the pages' zero-sequencing handlers, with the design kept and no automatic
// re-synthesis meanwhile; both flags are given back on every way out.
void sequence_zeros()
{
    struct restore {
        std::uint8_t armed = auto_update;
        ~restore()
        {
            resequencing_zeros = 0;
            auto_update = armed;
        }
    } guard;
    resequencing_zeros = 1;
    auto_update = 0;
    auto visible = [](const TRadioGroup* g) { return g != nullptr && g->Visible(); };
    if (implementation.passive != 0 && visible(main_controls.Zquen) &&
        driver_links.sequence_lumped_zeros != nullptr)
        driver_links.sequence_lumped_zeros();
    if (implementation.transline != 0 && visible(main_controls.Tquen) &&
        driver_links.sequence_distributed_zeros != nullptr)
        driver_links.sequence_distributed_zeros();
    if (implementation.active != 0 && visible(main_controls.Aquen) &&
        driver_links.sequence_active_zeros != nullptr)
        driver_links.sequence_active_zeros();
}

bool same_coefficients(const polyl& a, const polyl& b)
{
    if (a.or != b.or) return false;
    for (int i = 0; i <= a.or; ++i)
        if (!(a.co[i] == b.co[i])) return false;
    return true;
}

// The largest |F(jw)| over w = from, from + step, ... (count points, w accumulated), each
// sampled maximum refined to the top of its ripple.
long double peak_magnitude(const poly2l& f, long double from, long double step, int count)
{
    return refined_peak([&f](long double w) { return magnitude_jw(f, w); }, from, step, count);
}

// False when a narrow Hourglass or Chebyshev II band finds no scale on its own edges (a notice was shown).
bool final_stage(bool zigzag)
{
    if (has_finite_zeros()) {
        extract_prototype_zeros();
        sequence_zeros();
    } else {
        gprzero.clear();
    }
    if (itype != 10) gsproto_cir = normalized(gsproto);
    if (norderhi != 0 && narrow_band != 0) {
        const long double c = narrow_band_scale();
        gsproto.adjust_roots();
        for (int i = 1; i <= gprzero.or; ++i) {
            complexl& z = gprzero.root[i];
            if (z.im > 0.0L) z = (z - cl_i) / c + cl_i;
        }
        if (!narrow_band_on_its_edges()) return false;
    }
    if (ldb != 0 && norderhi == 0 && (itype == 4 || itype == 5 || itype == 6)) {
        passf = passf_work;
        const long double safe = maxl(passf, 1e-100L);
        if (lopas != 0)
            stopfreq = static_cast<double>(passf * cutfr);
        else if (hipas != 0)
            stopfreq = static_cast<double>(cutfr / safe);
        else if (bpass != 0)
            stopfreq = static_cast<double>(passf * bw);
        else if (bstop != 0)
            stopfreq = static_cast<double>(bw / safe);
    }
    if (zigzag) {
        const long double p = peak_magnitude(gsproto, 0.0L, 0.001L, 1001);
        gsproto_cir.num /= p;
        gsproto.num /= p;
    }
    if (norderhi != 0) {
        const long double lo = static_cast<long double>(bw1) / cutfr;
        const long double hi = static_cast<long double>(bw2) / cutfr;
        // Where the circuit prototype has the very coefficients of the prototype (normalising a
        // monic denominator changes nothing), its peak is the same number.
        const bool same = same_coefficients(gsproto.num, gsproto_cir.num) &&
                          same_coefficients(gsproto.den, gsproto_cir.den);
        const long double step = 0.001L * (hi - lo);
        long double p = peak_magnitude(gsproto, lo, step, 1001);
        long double q = same ? p : peak_magnitude(gsproto_cir, lo, step, 1001);
        if (itype == 3 && norder % 2 == 0 && norderhi % 2 == 0) {
            const long double f = pow10l(dbrip / 20.0L);
            p *= f;
            q *= f;
        }
        gsproto_cir.num /= q;
        gsproto.num /= p;
    }
    gsproto.normalize();
    gsproto_cir.normalize();
    gsproto_cir.val = 1;
    gsproto.val = 1;
    return true;
}

}  // namespace

bool lowpass_denominator_kept_for(const polyl& band_den)
{
    const polyl& kept = kept_band_image();
    if (kept.or < 1 || kept.or != band_den.or || proto_work.or < 1) return false;
    const long double a = kept.co[kept.or];
    const long double b = band_den.co[band_den.or];
    if (a == 0.0L || b == 0.0L) return false;
    long double largest = 0.0L;
    for (int k = 0; k <= kept.or; ++k) largest = std::max(largest, std::fabs(kept.co[k] / a));
    for (int k = 0; k <= kept.or; ++k)
        if (std::fabs(kept.co[k] / a - band_den.co[k] / b) > 1e-9L * largest) return false;
    return true;
}

void compute_prototype()
{
    if (gsproto.val != 0) {
        gsproto_cir.val = 1;
        return;
    }
    const bool proto_moved = prototype_roots_moved();
    const bool plane_moved = splane_roots_moved();
    const bool custom = custom_prototype_selected();

    bool done = false;
    if (!proto_moved) {
        done = true;
        switch (itype) {
        case 11:
            magnitude_fit_prototype();
            break;
        case 0:
            gaussian_prototype();
            break;
        case 1:
            if (control_checked(main_controls.BesEqui))
                bessel_equiripple_delay_prototype();
            else
                bessel_prototype();
            if (!bessel_stopband_variant()) return;
            gsproto.param.rmid = ks.param.rmid;
            break;
        case 8:
            matched_prototype_poles();
            break;
        case 9:
            delay_prototype();
            break;
        case 10:
            raised_cosine_prototype();
            // The generator marks its companion valid only when the tables held the design.
            if (gsproto_cir.val == 0) return generator_failed();
            break;
        default:
            done = false;
        }
        if (done && !usable_generator_result()) return generator_failed();
    }
    if (!done && !proto_moved && itype == 7 && control_item_index(main_controls.CusDef) == 0) {
        // The prototype the user typed as two polynomials.
        kept_band_image().or = -1;
        if (!typed_prototype()) return generator_failed();
        final_stage(false);
        return;
    }
    if (!done && !proto_moved && itype == 7 && gvalue_definition(main_controls.CusDef)) {
        // The ladder element values the user typed: an all-pole prototype of their own.
        kept_band_image().or = -1;
        if (!gvalue_prototype()) return generator_failed();
        final_stage(false);
        return;
    }
    if (!done) {
        if (custom || proto_moved) return user_defined_prototype(proto_moved);
        if (itype == 7) return;
        if (itype == 2 || itype == 3 || itype == 4 || itype == 5 || itype == 6 || itype == 12) {
            if (!prototype_from_characteristic()) {
                ks.val = 0;
                gsproto_cir.val = 0;
                gsproto.val = 0;
                return;
            }
        } else {
            return;
        }
    }

    bool zigzag = false;
    if (run_prototype_searches(plane_moved, zigzag) != tail_result::proceed) return;
    if (!final_stage(zigzag)) {
        ks.val = 0;
        gsproto_cir.val = 0;
        gsproto.val = 0;
        return;
    }
    if (!done && !sound_characteristic_design()) {
        ks.val = 0;
        generator_failed();
    }
}
