// Bessel prototypes.

#include "approx/bessel.h"

#include "approx/main_window_controls.h"
#include "design/design_state.h"
#include "design/specification.h"
#include "numeric/generators.h"
#include "numeric/guarded.h"
#include "numeric/notice.h"
#include "numeric/poly.h"

void fit_bessel_attenuation(double* delay_edge)
{
    if (stcut || control_checked(main_controls.LinStop)) return;
    const long double a = pow10d(0.05 * cut_atten_db);
    long double d = abs(gsproto.evaluate(cl_i));
    // |G(jw)| of these all-pole prototypes falls steadily with w, so the damped step converges;
    // the pass limit guards against a denominator that does not (a damaged start design).
    int passes = 0;
    while (absl(d - a) > 1e-10L) {
        if (++passes > bessel_fit_pass_limit) {
            show_notice("Notice!", "Bessel Pass Band Attenuation Fit Did Not Converge");
            return;
        }
        const long double e = 0.1L * d / a + 0.9L;
        gsproto.den.scale_variable(e);
        if (delay_edge != nullptr) *delay_edge = static_cast<double>(*delay_edge / e);
        gsproto.den /= gsproto.den.co[0];
        d = abs(gsproto.evaluate(cl_i));
    }
}

void normalize_bessel_prototype()
{
    gsproto.normalize();
    gsproto.num.scale_poly(gsproto.den.co[0] / gsproto.num.co[0]);
    gsproto.param.rmid = 1.0;
}

void bessel_prototype()
{
    gsproto.num = constant_poly(c_1);
    bessel_poly_into(norder, gsproto.den);
    fit_bessel_attenuation(nullptr);
    normalize_bessel_prototype();
}
