#include "approx/prototype_searches.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "approx/main_window_controls.h"
#include "approx/prototype_driver.h"
#include "approx/prototype_roots.h"
#include "approx/sampled_peak.h"
#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/complexl.h"
#include "numeric/guarded.h"
#include "numeric/log_grid_steps.h"
#include "numeric/nearly_equal.h"
#include "numeric/notice.h"
#include "platform/controls_reading.h"

namespace {

constexpr long double h = 1e-4L;  // the difference step of both searches

long double magnitude_jw(const poly2l& f, long double w)
{
    return f.magnitude_jw(w);
}

// |G(jw)| as the response windows evaluate it: from the kept zeros and poles where the
// denominator was found in multi-precision (a sharp Elliptic design, whose 80-bit coefficients
// lose the attenuation within the narrow transition: an order-17 design of 1 dB and 40 dB read
// 1.2 dB at its stop edge), otherwise from the coefficients.
long double response_magnitude_jw(const poly2l& f, long double w)
{
    static rootl zeros;
    static rootl poles;
    if (!kept_prototype_roots(f, zeros, poles)) return f.magnitude_jw(w);
    static polyml cascade;
    prototype_cascade(cascade, f);
    return cascade.magnitude_jw(w);
}

// The least attenuation (dB, positive) of |G(jw)| over the stop band w >= edge, |G| as
// response_magnitude_jw evaluates it. The odd-order minimum-inductor G(s) has its highest zero
// pair moved to infinity, and the lobe beyond its last finite zero rises above |G| at the edge:
// a log grid over three decades from the edge finds the highest sample, a golden-section search
// between its neighbours the lobe's top.
long double lowest_stop_band_attenuation(const poly2l& f, long double edge)
{
    static rootl zeros;
    static rootl poles;
    static polyml cascade;
    const bool kept = kept_prototype_roots(f, zeros, poles);
    if (kept) prototype_cascade(cascade, f);
    const auto at = [&](long double w) { return kept ? cascade.magnitude_jw(w) : f.magnitude_jw(w); };
    constexpr int samples = 6000;
    static const auto steps = log_grid_steps<samples>([](long double x) { return pow10l(x); }, 3.0L);
    const auto grid = [&](int i) { return edge * steps[static_cast<std::size_t>(i)]; };
    int top = 0;
    long double highest = at(edge);
    for (int i = 1; i <= samples; ++i) {
        const long double m = at(grid(i));
        if (m > highest) {
            highest = m;
            top = i;
        }
    }
    if (top > 0 && top < samples) {
        const long double g = (std::sqrt(5.0L) - 1.0L) / 2.0L;
        long double a = grid(top - 1), b = grid(top + 1);
        for (int k = 0; k < 80 && b - a > 1e-15L * b; ++k) {
            const long double c = b - g * (b - a), d = a + g * (b - a);
            if (at(c) > at(d))
                b = d;
            else
                a = c;
        }
        highest = std::max(highest, at((a + b) / 2));
    }
    return std::fabs(db20(highest));
}

void busy_cursor(bool busy)
{
    if (driver_links.busy_cursor != nullptr) driver_links.busy_cursor(busy);
}

void invalidate_prototype()
{
    ks.val = 0;
    gsproto_cir.val = 0;
    gsproto.val = 0;
}

// One trial design through the nested prototype update. Without the update the search cannot
// run: the design fails with a notice.
bool nested_trial()
{
    if (driver_links.update_prototype == nullptr) {
        show_notice("Error!", "Algorithm Failed", "Prototype Update Not Available");
        invalidate_prototype();
        return false;
    }
    driver_links.update_prototype();
    return true;
}

// zeros := zeross with the real parts of entries 0..count multiplied by s.
void scale_zeros_from_base(long double s)
{
    zeros = zeross;
    const int n = std::clamp(static_cast<int>(zeross.or), 0, zero_table_capacity);
    for (int k = 0; k <= n; ++k) zeros.co[k] *= s;
}

// P(s) -> P(x s) in both parts, then the denominator scaled so that P(0) = 1.
void scale_to_unit_dc(poly2l& p, long double x)
{
    p.num.scale_variable(x);
    p.den.scale_variable(x);
    if (p.den.co[0] != 0.0L) p.den.scale_poly(p.num.co[0] / p.den.co[0]);
}

// The pass-band edge correction: G(s) -> G(x s) until |G(j)| is the pass-band edge attenuation.
// `second`: the correction after the attenuation search (cutdel kept, limited steps, the finer
// failure threshold).
tail_result edge_correction(bool second)
{
    prototype_search_state& st = search_state();
    int& steps = second ? st.edge_steps_second : st.edge_steps;
    const long double threshold = second ? 1e-6L : 0.001L;
    if (!second) cutdel = 1.0L;
    long double m = magnitude_jw(gsproto, 1.0L);
    const long double t = pow10l(static_cast<long double>(cut_atten_db) / 20.0L);
    while (std::fabs(m - t) > 1e-10L) {
        ++steps;
        if (steps > edge_step_limit && std::fabs(m - t) > threshold) {
            show_notice("Error!", "Algorithm Failed",
                        second ? "Try Increasing Stop Band Attenuaion or Selecting Standard Cutoff"
                               : "Try Increasing Stop Band Attenuation or Selecting Standard Cutoff");
            invalidate_prototype();
            steps = 0;
            return tail_result::failed;
        }
        // Past the step limit and within the threshold: accept what the correction reached.
        if (steps > edge_step_bound) break;
        long double x = (0.01L * m / t + 1.99L) * 0.5L;
        if (second) x = std::clamp(x, 0.9L, 1.1L);
        cutdel *= x;
        if (!second || ((itype == 5 || itype == 6) && ldb != 0)) gsproto.num.scale_variable(x);
        gsproto.den.scale_variable(x);
        ks.scale_variable(x);
        if (gsproto.den.co[0] != 0.0L) gsproto.den.scale_poly(gsproto.num.co[0] / gsproto.den.co[0]);
        m = magnitude_jw(gsproto, 1.0L);
    }
    steps = 0;
    gsproto.normalize();
    return tail_result::proceed;
}

// Resets the stop-band-ratio search to its start.
void end_ratio_search(prototype_search_state& st)
{
    busy_cursor(false);
    st.ratio_search_started = 0;
    st.achieved_db = 0.0;
    st.ratio_trials = 0;
    passf = passf_base;
    st.first_trial_done = 0;
    st.second_trial_done = 0;
}

tail_result stopband_ratio_search(long double tol)
{
    prototype_search_state& st = search_state();
    if (itype >= 5) busy_cursor(true);
    const long double target = cut_atten_db;
    // A pass-band edge attenuation within tol of 0 dB needs no search; the design stays as built
    // (no trial of an earlier search is taken over).
    if (std::fabs(target - st.achieved_db) <= tol && st.ratio_search_started == 0) {
        busy_cursor(false);
        return tail_result::proceed;
    }
    while (std::fabs(target - st.achieved_db) > tol) {
        ++st.ratio_trials;
        st.trial_prototype = gsproto;
        if (st.ratio_trials > search_trial_limit) {
            const double r = std::fabs(cut_atten_db - st.achieved_db);
            // The trial flags start the next search afresh.
            end_ratio_search(st);
            if (r > 0.1) {
                show_notice("Warning!", "Algorithm Failed",
                            "Try Increasing Stop Band Ratio or Selecting Standard Cutoff");
                invalidate_prototype();
                return tail_result::failed;
            }
            return tail_result::ended;
        }
        if (st.first_trial_done == 0) {
            if (st.ratio_search_started == 0) {
                st.ratio_scale = 1.0;
                st.ratio_search_started = 1;
            }
            passf = passf_base * st.ratio_scale;
            scale_zeros_from_base(st.ratio_scale);
            st.first_trial_done = 1;
            gsproto.val = 0;
            ks.val = 0;
            return nested_trial() ? tail_result::ended : tail_result::failed;
        }
        const long double S = st.ratio_scale;
        if (st.second_trial_done == 0) {
            scale_to_unit_dc(st.trial_prototype, S);
            st.achieved_db = static_cast<double>(db20(magnitude_jw(st.trial_prototype, 1.0L)));
            passf = passf_base * (S + h);
            scale_zeros_from_base(S + h);
            st.second_trial_done = 1;
            ks.val = 0;
            st.trial_prototype.val = 0;
            return nested_trial() ? tail_result::ended : tail_result::failed;
        }
        scale_to_unit_dc(st.trial_prototype, S + h);
        st.perturbed_db = static_cast<double>(db20(magnitude_jw(st.trial_prototype, 1.0L)));
        long double d = st.perturbed_db - st.achieved_db;
        d = d >= 0.0L ? std::max(d, 1e-10L) : std::min(d, -1e-10L);
        const long double damp =
            itype == 6 && st.ratio_trials < 5 && std::fabs(cutoff_atten_setting) < 0.9 ? 0.2L : 1.0L;
        long double step = damp * h * (target - st.achieved_db) / d;
        if (std::fabs(d) < 0.01L)
            step /= 2.0L;
        else if (itype == 6 && S + step < 1.0L)
            step /= 2.0L;
        st.ratio_scale = static_cast<double>(S + step);
        st.first_trial_done = 0;
        st.second_trial_done = 0;
    }
    // Converged: the base trial at S, rescaled by S, is the prototype; K as the last trial (at
    // S + h) built it is rescaled by S.
    const long double S = st.ratio_scale;
    end_ratio_search(st);
    ks.val = 1;
    cutdel = S;
    // The stop edge is the delivered design's (the base ratio at S), not that of the last trial
    // at S + h: the achieved attenuation is read there.
    passf_work = passf_base * S;
    ks.scale_variable(cutdel);
    gsproto = normalized(st.trial_prototype);
    return tail_result::proceed;
}

// Gives back what the attenuation search borrowed from the design (its running flag and a
// standard cut-off switched on for it) and resets its phase, so that no later design starts in
// the middle of a search that ended at its limit.
void return_borrowed_state(prototype_search_state& st)
{
    stopband_search_active = 0;
    if (st.stcut_borrowed != 0) stcut = 0;
    st.stcut_borrowed = 0;
    st.first_trial_done = 0;
    st.second_trial_done = 0;
}

void reset_attenuation_search(prototype_search_state& st)
{
    st.log_excess = 0.0L;
    st.log_excess_step = 0.0L;
    st.edge_db = 0.0L;
    st.attenuation_trials = 0;
}

// What the attenuation search holds to the entry, in dB (negative) of a trial whose stop band
// begins at `edge`: |G| at the edge, or for the odd minimum-inductor forms (`spread`), whose lobe
// beyond the edge rises higher, the least attenuation over the whole stop band, so that the design
// found keeps the entered attenuation everywhere beyond its edge.
long double searched_db(long double edge, bool spread)
{
    return spread ? -lowest_stop_band_attenuation(gsproto, edge) : db20(magnitude_jw(gsproto, edge));
}

tail_result stopband_attenuation_search(long double tol, bool spread, bool& second_correction)
{
    prototype_search_state& st = search_state();
    if (itype == 5 && stcut == 0) {
        stcut = 1;
        st.stcut_borrowed = 1;
    }
    stopband_search_active = 1;
    if (itype >= 5) busy_cursor(true);
    while (std::fabs(stoprip - stopdb) > tol) {
        ++st.attenuation_trials;
        if (st.attenuation_trials > search_trial_limit) {
            busy_cursor(false);
            const double r = std::fabs(stoprip - stopdb);
            stoprip = static_cast<double>(st.edge_db);
            reset_attenuation_search(st);
            return_borrowed_state(st);
            if (r > 0.1) {
                show_notice("Error!", "Algorithm Failed",
                            itype == 6 ? "Try Increasing Stop Band Attenuaion"
                                       : "Try Increasing Stop Band Attenuaion or Selecting an even "
                                         "Order ZigZag");
                prototype_failed = 1;
                ro.val = 0;
                gs.val = 0;
                invalidate_prototype();
                return tail_result::failed;
            }
            return tail_result::ended;
        }
        if (st.first_trial_done == 0) {
            if (st.log_excess == 0.0L) passfdb = 1.3L;
            st.log_excess = std::log10(passfdb - 1.0L);
            st.log_excess_step = st.log_excess + h;
            st.first_trial_done = 1;
            passf = passfdb;
            gsproto.val = 0;
            ks.val = 0;
            const bool ran = nested_trial();
            busy_cursor(false);
            passf = passf_base;
            reset_attenuation_search(st);
            if (!ran) return_borrowed_state(st);
            return ran ? tail_result::ended : tail_result::failed;
        }
        if (st.second_trial_done == 0) {
            st.edge_db = searched_db(passfdb / cutdel, spread);
            passf = 1.0L + pow10l(st.log_excess_step);
            st.second_trial_done = 1;
            ks.val = 0;
            gsproto.val = 0;
            return nested_trial() ? tail_result::ended : tail_result::failed;
        }
        st.perturbed_edge_db = searched_db((1.0L + pow10l(st.log_excess_step)) / cutdel, spread);
        long double step = h * (static_cast<long double>(stoprip) - stopdb) /
                           (st.perturbed_edge_db - st.edge_db);
        step = std::isnan(step) ? 0.0L : std::clamp(step, -0.1L, 0.1L);
        st.log_excess += step;
        passfdb = 1.0L + pow10l(st.log_excess);
        st.first_trial_done = 0;
        st.second_trial_done = 0;
    }
    stoprip = stopdb;
    busy_cursor(false);
    reset_attenuation_search(st);
    passf = passf_base;
    stopband_search_active = 0;
    st.first_trial_done = 0;
    st.second_trial_done = 0;
    gsproto.normalize();
    if (itype == 5 && stcut != 0 && !control_checked(main_controls.StandardCut)) {
        stcut = 0;
        second_correction = true;
    }
    st.stcut_borrowed = 0;
    return tail_result::proceed;
}

}  // namespace

prototype_search_state& search_state()
{
    // Heap-held: the trial prototype alone is several kilobytes.
    static const std::unique_ptr<prototype_search_state> state =
        std::make_unique<prototype_search_state>();
    return *state;
}

tail_result run_prototype_searches(bool plane_moved, bool& zigzag)
{
    const int den_order = gsproto.den.or;
    const long double tol = den_order < 8 ? 1e-4L : den_order < 12 ? 1e-3L : 1e-2L;
    zigzag = norder % 2 != 0 && (is_checked_and_visible(main_controls.ZigZag) ||
                                 is_checked_and_visible(main_controls.PasHiLo2));
    const bool no_zeros = zerosor() == 0;

    // 1. First pass-band edge correction.
    if ((itype == 5 || itype == 6) && ldb != 0 && no_zeros && stcut == 0) {
        const tail_result r = edge_correction(false);
        if (r != tail_result::proceed) return r;
    }

    // 2. Stop-band-ratio search.
    if ((itype == 5 || itype == 6 || (itype == 3 && !no_zeros)) && ldb == 0 && stcut == 0 &&
        norderhi == 0 && constrictvar == 0) {
        const tail_result r = stopband_ratio_search(tol);
        if (r != tail_result::proceed) return r;
    }

    // 3. Achieved stop-band attenuation. A "Zig Zag" design states the least attenuation over its
    // whole stop band: odd, beyond the edge a lobe rises; even, the rebuilt design's edge may lie
    // off the entered one, so its stop band is taken from the entered edge.
    const bool even_zigzag = norder % 2 == 0 && implementation.passive &&
                             is_checked_and_visible(main_controls.ZigZag);
    if (!plane_moved) {
        if (itype < 4 || itype > 6) {
            stoprip = 1.0;
        } else if (even_zigzag && ldb == 0) {
            stoprip = static_cast<double>(lowest_stop_band_attenuation(gsproto, passf / cutdel));
            // "Asymmetric" with equal orders and ratios is the symmetric design: its two stop
            // bands are this one, whatever the band geometry it was built in measured of K.
            if (norderhi == norder && nearly_equal(passf, passfhi, 1e-5)) {
                stopdb = stopdbhi = stoprip;
                ks.param.stopdb = ks.param.stopdbhi = stoprip;
            }
        } else if (itype == 6 && evenor != 0 && ldb == 0 && !zigzag) {
            // The even-order modified elliptic: the one correction of its rebuilt ratio leaves
            // the rebuilt design's edge off the entered one, so its stop band is taken from there.
            stoprip = static_cast<double>(lowest_stop_band_attenuation(gsproto, passf / cutdel));
        } else if (itype == 5 && evenor != 0) {
            stoprip = static_cast<double>(std::fabs(db20(magnitude_jw(gsproto, passf))));
        } else if (zigzag) {
            // Below the pass band's top, to which the design is levelled after the searches: the
            // odd "Hi/Lo 2" elliptic prototype peaks 0.5 dB above 1 here (its ripple), and its
            // stop band was stated that much short of what its G(s) reaches.
            const long double top =
                refined_peak([](long double w) { return response_magnitude_jw(gsproto, w); }, 0.0L, 0.001L, 1001);
            stoprip = static_cast<double>(lowest_stop_band_attenuation(gsproto, passf_work / cutdel) +
                                          (top > 0.0L ? db20(top) : 0.0L));
        } else {
            stoprip = static_cast<double>(
                std::fabs(db20(response_magnitude_jw(gsproto, passf_work / cutdel))));
        }
    }

    // 4. Stop-band attenuation search, 5. second edge correction.
    if (ldb != 0 && !(constrictvar != 0 && zigzag) &&
        ((itype == 6 && stopband_ratio_found == 0) || ((itype == 5 || itype == 4) && zigzag))) {
        bool second_correction = false;
        const tail_result r = stopband_attenuation_search(tol, zigzag, second_correction);
        if (r != tail_result::proceed) return r;
        if (second_correction) return edge_correction(true);
    }
    return tail_result::proceed;
}
