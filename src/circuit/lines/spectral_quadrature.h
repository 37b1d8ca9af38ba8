#pragma once
// The quadrature and Bessel functions of the spectral-domain strip solutions (layered_strip.cpp,
// strip_array.cpp): the 8-point Gauss-Legendre rule and J_0 .. J_(n-1) of one argument.

#include <array>

namespace spectral {

inline constexpr int gauss_points = 8;

struct gauss_rule {
    std::array<long double, gauss_points> x{}, w{};
};

// Nodes and weights on [-1, 1].
const gauss_rule& gauss();

// J_0(x) .. J_(count-1)(x) into j for x > 0, count at most 16: Miller's backward recurrence
// below 25 (normalised by J0 + 2 (J2 + J4 + ...) = 1), above it J0 and J1 from Hankel's
// asymptotic series and the forward recurrence (stable for orders below x).
void bessel_row(long double x, long double* j, int count);

}  // namespace spectral
