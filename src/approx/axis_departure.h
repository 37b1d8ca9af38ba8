#pragma once
// How far another form of a G(s) (its standard form, multiplied out, or a parallel form derived
// from it) departs from the cascade the design keeps, over the j w axis: the largest
// |form - cascade| relative to the cascade's value, or to form_floor of its peak where it lies
// lower, with the frequency (rad/s) and the level there against the cascade's (dB). The cascade of
// a generated design comes from its zeros and poles and holds it; at high orders with sharp edges
// no set of extended coefficients does (an elliptic low pass of order 18, 0.5 dB, 40 dB keeps
// none of its ripple in them), and a form that misses by more than form_tolerance is not offered
// as the design.

#include <vector>

#include "approx/form_departure_kernel.h"
#include "approx/transfer_drivers.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"

// The cascade over the j w axis: the frequencies it is measured at and its values there, worked
// out once for all the forms held to it.
struct cascade_on_axis {
    std::vector<long double> w;
    sampled_sections values;
};
cascade_on_axis sample_on_axis(const polyml& cascade);

form_departure departure_on_axis(const poly2l& form, const cascade_on_axis& cascade);
form_departure departure_on_axis(const polyml& form, const cascade_on_axis& cascade);
