#pragma once
// The barycentric interpolant of the equiripple exchanges evaluated on their dense grid in double
// arithmetic: several times faster than the extended evaluation, for the passes whose extremes
// the double rounding cannot move. The interpolant's abscissae, weights and values come in the
// extended type; the exchange decides when double suffices.
#include <cstddef>
#include <vector>

namespace barycentric_double {

// The interpolant through (x_j, y_j), j < count, with barycentric weights a_j, whose abscissa x_j
// is the grid's point ext[j], at every grid abscissa grid_x[0 .. size - 1] (|x| <= 1, falling
// monotonically along the grid), into `values` (size entries). A grid point within 1e-7 of an
// extremal's abscissa takes that extremal's value. False (nothing written) when a weight, scaled
// to the largest, is not a normal double.
bool values_on_grid(const long double* x, const long double* a, const long double* y, std::size_t count,
                    const int* ext, const double* grid_x, std::size_t size, std::vector<double>& values);

}  // namespace barycentric_double
