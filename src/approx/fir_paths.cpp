// The FIR paths of the discrete driver: taps designed directly from the FIR settings, or the
// impulse response of G(s) sampled and truncated; then the sin(x)/x correction and G(z).

#include <cmath>
#include <cstdlib>

#include "approx/digital_coefficients.h"
#include "approx/main_window_controls.h"
#include "approx/transfer_drivers.h"
#include "approx/transfer_soundness.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/impulse_invariant.h"
#include "numeric/notice.h"

namespace {

// Filter-state bank of the sampled impulse response.
constexpr int impulse_bank = 2;
// Largest tap count whose G(z) fits the numerator of gz.
constexpr int rational_order_limit = 204;

// The taps as designed, before the correction: the correction is applied to a copy of them in
// `gzfir`, so that a later run with cached taps does not apply it twice. Program lifetime.
polyL& designed_taps()
{
    static polyL taps;
    return taps;
}

// Reference point of the approximation's gain, by class (the multi-band centre from the
// parameter block of gzfir); false: the class has none.
bool reference_point(long double a, complexl& z0)
{
    if (lopas || bstop || lopasN || bstopN)
        z0 = complexl(1.0L, 0.0L);
    else if (hipas || hipasN)
        z0 = complexl(-1.0L, 0.0L);
    else if (bpass)
        z0 = exp(complexl(0.0L, a));
    else if (bpassN)
        z0 = exp(complexl(0.0L, static_cast<long double>(gzfir.param.rmid) * a));
    else
        return false;
    return true;
}

// The sampled impulse response of G(s), truncated to the taps of the "FIR Taps" box.
bool approximate_gs(polyL& taps)
{
    update_gs_copies = 0;
    compute_continuous_transfer();
    if (!gs.val) return false;
    if (gs.den.co[0] == 0.0L) {
        show_notice("Error", "FIR Approximation", "Does Not Support This Tranfser Function");
        return false;
    }
    static polyml w;
    static polyml f;
    w = gsms;
    const long double w0 = cutfr;
    w.scale_variable(w0);
    const long n_taps = std::atol(control_text(main_controls.FIRtaps).c_str());
    const long n = n_taps - 1;
    if (n > polyL::max_order) {
        report_capacity_exceeded("FIR approximation taps", static_cast<int>(n), polyL::max_order);
        taps.val = 0;
        return false;
    }
    taps.or = static_cast<std::int32_t>(n);
    const long double a = w0 * sample_interval;
    f = impulse_invariant_transform_copy(w, static_cast<double>(a));
    for (long i = 0; i <= n; ++i)
        taps.co[n - i] = f.filter_sample(i == 0 ? 1.0L : 0.0L, impulse_bank, i == 0);
    complexl z0;
    const long double g = n >= 0 && reference_point(a, z0) ? abs(taps.evaluate_over_power(z0)) : 0.0L;
    if (g == 0.0L) {
        taps.val = 0;
        return true;
    }
    for (long i = 0; i <= n; ++i) taps.co[i] /= g;
    taps.val = 1;
    return true;
}

// out = taps times the correction numerator q (ascending powers).
void convolve(const polyL& taps, const polyl& q, polyL& out)
{
    const int n = taps.or;
    const int m = q.or;
    out.or = n + m;
    for (int j = 0; j <= n + m; ++j) out.co[j] = 0.0L;
    for (int j = 0; j <= n; ++j)
        for (int r = 0; r <= m; ++r) out.co[j + r] += taps.co[j] * q.co[r];
}

}  // namespace

bool fir_design()
{
    gz.param.z = 1;
    fill_param_from_main(gz.param);
    polyL& taps = designed_taps();
    // The main window marks the digital results stale by clearing the flag of gzfir: the
    // designed taps are stale with it.
    if (!gzfir.val) taps.val = 0;
    if (!gz.param.firapprox || itype == 7) {
        compute_digital_coefficients(taps);
    } else if (!approximate_gs(taps)) {
        gzfir.val = 0;
        gz.val = 0;
        return false;
    }
    // Taps that are not finite numbers, or all zero, are no filter of the design: refused with a
    // notice rather than marked valid.
    if (!taps.val || refuse_faulty_transfer_function(coefficients_fault(taps.co, taps.or))) {
        gzfir.val = 0;
        gz.val = 0;
        return false;
    }
    const poly2l c = gz.param.lsync ? build_sinx_correction(control_item_index(main_controls.Syncor), sinx_form::fir)
                                    : poly2l();
    const ::param kept = gzfir.param;
    if (gz.param.lsync && c.num.or > 0 && taps.or + c.num.or <= polyL::max_order)
        convolve(taps, c.num, gzfir);
    else
        gzfir = taps;
    gzfir.param = kept;
    gzfir.val = 1;
    const int n = gzfir.or;
    if (n >= 0 && n < rational_order_limit) {
        gz.num = polyl(n);
        for (int j = 0; j <= n; ++j) gz.num.co[j] = gzfir.co[j];
        gz.den = shift_up(polyl_one, n);
    } else {
        // G(z) does not fit the rational function; gzfir alone carries the taps, and gz holds no
        // function of an earlier design.
        gz.num = polyl_zero;
        gz.den = polyl_one;
    }
    return true;
}
