// Legendre prototype.

#include "approx/legendre.h"

#include "approx/main_window_controls.h"
#include "design/design_state.h"
#include "design/specification.h"
#include "numeric/generators.h"
#include "numeric/poly.h"
#include "platform/controls_reading.h"

bool legendre_inverse()
{
    return is_checked_and_visible(main_controls.InvLegendre) ||
           is_checked_and_visible(main_controls.InvLegendre2);
}

void legendre_prototype()
{
    ks.den.or = 0;
    legendre_char_poly(norder, ks.num);
    ks.den = constant_poly(c_1);
    // The inverse form only where its boxes are shown (the active, switched-capacitor and
    // digital pages): a box ticked there and hidden on the lumped or distributed page leaves
    // the plain form, as the prototype stage, the title and the design block read it. The
    // inverse form's finite zeros lie off the jw axis, which no LC ladder places.
    if (!legendre_inverse()) {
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
