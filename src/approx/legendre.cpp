// Legendre prototype.

#include "approx/legendre.h"

#include "approx/main_window_controls.h"
#include "design/design_state.h"
#include "design/specification.h"
#include "numeric/generators.h"
#include "numeric/poly.h"

void legendre_prototype()
{
    ks.den.or = 0;
    legendre_char_poly(norder, ks.num);
    ks.den = constant_poly(c_1);
    if (!control_checked(main_controls.InvLegendre) && !control_checked(main_controls.InvLegendre2)) {
        ks.val = 1;
        return;
    }

    // Inverse form: the reversed characteristic polynomial over s^(2n). The two zero low
    // coefficients of N (its double root at the origin) lower the denominator's order by two.
    ks.den = lowpass_to_highpass(ks.num, c_1);
    ks.num = shift_up(polyl_one, 2 * norder);
    ks.num /= ks.magnitude(cl_i);
    for (int i = 1; i <= ks.den.or; i += 2) ks.den.co[i] = c_0;
    ks.val = 1;
}
