/*
 * Copies tap values out, bounded by both taps and the coefficient vector's length.
 */
#include "numeric/fir_filter_design.h"

int FirFilterDesign::copy_taps(long double* destination) const
{
    int copied = 0;
    for (; copied < taps && copied < static_cast<int>(coefficients.size()); ++copied)
        destination[copied] = coefficients[copied];
    return copied;
}
