#pragma once
// The intersymbol interference of a normalised low-pass prototype: the sum of the squared
// samples of its impulse response that fall a whole number of symbol periods (pi, the Nyquist
// spacing of a band edge at 1 rad/s) away from the main peak. A smaller value means less
// interference.

#include "numeric/polyml.h"

// g: the continuous prototype as a sectioned form (not changed). Mode 2 counts only the samples
// after the peak; any other mode counts both sides. The response is sampled every 0.01 through
// the impulse-invariant equivalent of g, from 0 to 10 pi + 20.
long double intersymbol_interference(const polyml& g, int mode);
