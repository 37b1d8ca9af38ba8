// The digital coefficient driver: every FIR type and the custom numerator.

#include "approx/digital_coefficients.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "approx/custom_numerator.h"
#include "approx/equiripple_bands.h"
#include "approx/equiripple_fir.h"
#include "approx/fir_kernels.h"
#include "approx/fir_windows.h"
#include "approx/main_window_controls.h"
#include "approx/spec_checks.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/guarded.h"
#include "numeric/notice.h"
#include "platform/controls_reading.h"

namespace {

constexpr int remez_density = 20;

void busy_cursor()
{
    if (main_controls.show_busy_cursor != nullptr) main_controls.show_busy_cursor();
}

void default_cursor()
{
    if (main_controls.show_default_cursor != nullptr) main_controls.show_default_cursor();
}

// Cycles per sample of a frequency in rad/s.
long double cycles(long double w)
{
    return w * static_cast<long double>(sample_interval) / (c_2 * pi);
}

// The bands of a Remez design, cycles per sample. A low or high pass is designed as a low pass
// (a high pass as the complement of the low pass with the same edges, its deviations in the
// inverse ratio, which is the high pass's own optimum); a band pass or band stop over its three
// bands at once, its pass bands weighted 1 and its stop bands rho (the pass-band deviation is
// rho times the stop-band one in every class).
struct remez_plan {
    long double pass = c_0, stop = c_0;     // the low pass (a high pass's complement)
    std::vector<equiripple_band> bands;     // band pass, band stop
};

remez_plan plan_remez(long double rho)
{
    const long double R = design_objects().gz.param.passf;
    const long double w1 = cutfr;
    const long double lo = bw1;
    const long double hi = bw2;
    const long double B = bw;
    remez_plan p;
    if (lopas) {
        p.pass = cycles(w1);
        p.stop = cycles(R * w1);
    } else if (hipas) {
        p.pass = cycles(w1 / R);
        p.stop = cycles(w1);
    } else if (bpass) {
        const long double q = (R * B + std::sqrt(R * R * B * B + c_4 * lo * hi)) / (c_2 * hi);
        p.bands = {{c_0, cycles(lo / q), c_0, rho}, {cycles(lo), cycles(hi), c_1, c_1}, {cycles(q * hi), c_1_2, c_0, rho}};
    } else if (bstop) {
        const long double q = (std::sqrt(B * B / (R * R) + c_4 * lo * hi) - B / R) / (c_2 * lo);
        p.bands = {{c_0, cycles(lo), c_1, c_1}, {cycles(q * lo), cycles(hi / q), c_0, rho}, {cycles(hi), c_1_2, c_1, c_1}};
    }
    return p;
}

// Adds 1 to the centre tap c.
void add_unit_centre(polyL& taps)
{
    taps.co[taps.or / 2] += c_1;
}

// Negates every tap, then adds the centre impulse (1 at c for even N, 0.5 at c and c + 1 for
// odd N).
void complement(polyL& taps)
{
    const int N = taps.or;
    const int c = N / 2;
    for (int i = 0; i <= N; ++i) taps.co[i] = -taps.co[i];
    if (N % 2 == 0) {
        taps.co[c] += c_1;
    } else {
        taps.co[c] += c_1_2;
        taps.co[c + 1] += c_1_2;
    }
}

// The Remez design; false when it was refused (the notice shown). The taps are the equiripple
// optimum; like every windowed design they are then scaled to unit gain at the class's reference
// frequency (DC, Nyquist or the centre), which keeps the ripple equal.
bool remez(polyL& taps)
{
    const long double rho = design_objects().gz.param.riprat;
    const remez_plan plan = plan_remez(rho);
    const bool bands = bpass || bstop;
    if (bands ? !equiripple_bands_valid(plan.bands) : !equiripple_edges_valid(plan.pass, plan.stop)) {
        show_notice(remez_edges_title, remez_edges_line1, remez_edges_line2);
        return false;
    }
    int N = taps.or;
    if (N >= 100) busy_cursor();
    if (N % 2 != 0) {
        if (main_controls.controls_updating != nullptr) *main_controls.controls_updating = 1;
        --norder;
        --N;
        char text[32];
        std::snprintf(text, sizeof text, "%d", N + 1);
        if (implementation.digital) {
            if (main_controls.Ntaps != nullptr) main_controls.Ntaps->SetText(text);
        } else if (implementation.switchcap) {
            if (main_controls.Nataps != nullptr) main_controls.Nataps->SetText(text);
        }
        if (main_controls.controls_updating != nullptr) *main_controls.controls_updating = 0;
        taps.or = N;
    }
    const int ntaps = N + 1 > 1 ? N + 1 : 1;
    std::vector<long double> design(static_cast<std::size_t>(ntaps), c_0);
    bool designed = false;
    if (bands) {
        long double deviation = c_0;
        designed = design_equiripple_bands(plan.bands, ntaps, remez_density, design.data(), deviation);
    } else {
        // The high pass 1 - L: its pass band is the low pass's stop band, so the low pass is
        // designed with the inverse ratio.
        const long double ratio = hipas ? (rho > c_0 ? c_1 / rho : rho) : rho;
        auto work = std::make_unique<EquirippleWork>();
        designed = design_equiripple_fir(*work, ntaps, remez_density, ratio, plan.pass, plan.stop, design.data());
    }
    if (!designed) {
        // The edges were checked above: the exchange found no equiripple response.
        show_notice(remez_failed_title, remez_failed_line1, remez_failed_line2);
        return false;
    }
    for (int i = 0; i <= N; ++i) {
        const long double v = design[static_cast<std::size_t>(i)];
        taps.co[i] = hipas ? -v : v;
    }
    if (hipas) add_unit_centre(taps);
    return true;
}

// The band edges of the raised-cosine band designs.
void pulse_band_edges(long double& lo, long double& hi)
{
    if (control_item_index(main_controls.BWcorners) == 0) {
        lo = static_cast<long double>(cutfr) - static_cast<long double>(bw) / c_2;
        hi = static_cast<long double>(cutfr) + static_cast<long double>(bw) / c_2;
    } else {
        lo = bw1;
        hi = bw2;
    }
}

void pulse(polyL& taps, int type)
{
    const int N = taps.or;
    const double T = sample_interval;
    const long double alpha = alpcos;
    if (type == fir_sine) {
        sine_filter_taps(cutfr, T, taps);
        return;
    }
    if (lopas || hipas) {
        if (type == fir_raised_cosine)
            raised_cosine_taps(cutfr, T, alpha, taps);
        else if (type == fir_root_raised_cosine)
            root_raised_cosine_taps(cutfr, T, alpha, taps);
        else
            cosine_filter_taps(cutfr, T, taps);
        if (hipas) complement(taps);
        return;
    }
    if (!(bpass || bstop)) return;
    static polyL lower;
    lower.or = N;
    if (type == fir_cosine) {
        cosine_filter_taps(bw1, T, lower);  // A
        cosine_filter_taps(bw2, T, taps);   // C
        for (int i = 0; i <= N; ++i) taps.co[i] = bpass ? taps.co[i] - lower.co[i] : lower.co[i] - taps.co[i];
        if (bstop) complement(taps);
        return;
    }
    long double lo = c_0;
    long double hi = c_0;
    pulse_band_edges(lo, hi);
    const long double w1 = cutfr;
    const long double alpha_hi = alpha * (hi - w1) / hi;
    const long double alpha_lo = alpha_hi * hi / lo;
    if (type == fir_raised_cosine) {
        raised_cosine_taps(static_cast<double>(hi), T, alpha_hi, taps);
        raised_cosine_taps(static_cast<double>(lo), T, alpha_lo, lower);
    } else {
        root_raised_cosine_taps(static_cast<double>(hi), T, alpha_hi, taps);
        root_raised_cosine_lower_taps(static_cast<double>(lo), T, alpha_lo, lower);
    }
    for (int i = 0; i <= N; ++i) taps.co[i] -= lower.co[i];
    if (bstop) complement(taps);
}

void apply_window(polyL& taps, int type)
{
    const int N = taps.or;
    if (type == fir_dolph_chebyshev) {
        if (N >= 300) busy_cursor();
        stoprip = stopdb;
        const std::vector<long double> w = dolph_chebyshev_window(N, stopdb);
        for (int n = 0; n <= N; ++n) taps.co[n] *= w[static_cast<std::size_t>(n)];
        default_cursor();
        return;
    }
    for (int n = 0; n <= N; ++n) taps.co[n] *= fir_window_value(type, n, N, kaiscon);
}

long double mean_at_one(const polyL& taps)
{
    return taps.evaluate_over_power(c_1) / (taps.or + 1);
}

void normalise_gain(polyL& taps, int type)
{
    const int N = taps.or;
    long double g = c_0;
    // The equiripple optimum is only scaled: a shift of its taps by their mean would add a
    // rectangular window's response to it.
    const bool shift_mean = fir_option == 0 && type != fir_remez;
    if (lopas || bstop) {
        g = taps.evaluate_over_power(c_1);
    } else if (hipas) {
        if (shift_mean) {
            const long double m = mean_at_one(taps);
            for (int i = 0; i <= N; ++i) taps.co[i] -= m;
        }
        g = taps.evaluate_over_power(c_m1);
    } else if (bpass && type != fir_raised_cosine && type != fir_root_raised_cosine) {
        if (shift_mean) {
            const long double m = mean_at_one(taps);
            for (int i = 0; i <= N; ++i) taps.co[i] -= m;
        }
        const long double w0 = type == fir_cosine ? (static_cast<long double>(bw1) + bw2) / c_2
                                                  : static_cast<long double>(cutfr);
        const complexl z = exp(complexl(c_0, w0 * static_cast<long double>(sample_interval)));
        g = abs(taps.evaluate_over_power(z));
    }
    divide_taps_by_gain(taps, g);
}

}  // namespace

void compute_digital_coefficients(polyL& taps)
{
    if (taps.val) return;
    if (check_specification()) {
        taps.val = 0;
        return;
    }
    const int N = norder;
    if (N < 0 || N > polyL::max_order) {
        taps.val = 0;
        return;
    }
    for (int i = 0; i <= N; ++i) taps.co[i] = c_0;

    if (itype == 7 && custom_z_definition(main_controls.CusDef)) {
        compute_custom_digital_numerator(taps);
        return;
    }
    const int type = ftype;
    taps.or = N;
    if (type <= fir_dolph_chebyshev) ideal_response_taps(taps);

    if (type >= fir_bartlett && type <= fir_dolph_chebyshev) {
        apply_window(taps, type);
    } else if (type == fir_remez) {
        if (!remez(taps)) {
            taps.val = 0;
            default_cursor();
            return;
        }
    } else if (type >= fir_raised_cosine && type <= fir_sine) {
        pulse(taps, type);
    } else if (type == fir_matched) {
        for (int i = 0; i <= N; ++i) taps.co[i] = c_1 / (N + 1);
    } else if (type == fir_delay) {
        taps.co[0] = c_1;
    }

    long double sum = c_0;
    for (int i = 0; i <= taps.or; ++i) sum += absl(taps.co[i]);
    for (int i = 0; i <= taps.or; ++i)
        if (absl(taps.co[i]) < 1e-15L * sum) taps.co[i] = c_0;

    if (type <= fir_cosine) normalise_gain(taps, type);
    taps.val = 1;
    default_cursor();
}
