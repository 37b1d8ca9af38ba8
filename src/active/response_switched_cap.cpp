// Switched-capacitor biquads (kinds 12 and 13): two inverting integrators in a loop.
//
// Position 1 feeds S1 from the input, 4 is A1's feedback and 9 couples O2 to S1; position 2
// feeds S2 from the input, 5 is A2's feedback and 7 and 8 (in parallel) couple O1 to S2. The
// output is O2. The element values are the charge-transfer values of the element table, so
// the result is the sampled-data transfer H(z) at z = exp(j x T).

#include "active/response.h"

[[gnu::flatten]] complexl switched_capacitor_stage_response(const stage_elements& t)
{
    const complexl* Y = t.Y;
    const complexl coupling = Y[7] + Y[8];
    return (Y[1] * coupling - Y[2] * Y[4]) / (Y[4] * Y[5] - coupling * Y[9]);
}
