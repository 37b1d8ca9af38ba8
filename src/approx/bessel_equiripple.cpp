// The equiripple group-delay Bessel prototype, kept apart from the maximally flat one so that
// the Bessel generator links without the approximation tables.

#include <cstdint>

#include "approx/bessel.h"
#include "approx/main_window_controls.h"
#include "design/design_state.h"
#include "design/specification.h"
#include "numeric/number_text.h"
#include "numeric/poly.h"

// The tabulated equiripple group-delay design of order norder into gsproto, with its delay edge
// in frol (the approximation tables).
void equiripple_delay_poles(std::uint8_t flag, long double period, int ripple_index);

void bessel_equiripple_delay_prototype()
{
    const int ripple_index = control_item_index(main_controls.Equirip);
    const long double period = text_to_long_double(control_text(main_controls.Ndel));
    equiripple_delay_poles(0, period, ripple_index);
    gsproto.num = constant_poly(c_1);
    long double r = c_1;
    gsproto.den.normalize_scale(r);
    frol = static_cast<double>(frol / r);
    fit_bessel_attenuation(&frol);
    normalize_bessel_prototype();
}
