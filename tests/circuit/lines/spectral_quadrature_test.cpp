// The Bessel rows of the spectral strip solutions against mpmath's Bessel functions
// (tools/gen_bessel_row_table.py), at the row lengths the strip array and the layered strip take.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "circuit/lines/spectral_quadrature.h"

namespace {

struct bessel_row_case {
    long double x;
    std::array<long double, 13> j;
};
#include "bessel_row_table.inc"

// Each order within a few units of the long double's last place of the row's largest entry: the
// rows weigh sums of products taken to double, and a recurrence started too low (or a series cut
// short) misses by many orders more.
TEST(SpectralQuadrature, BesselRowsMeetTheSeriesAtEveryLength)
{
    for (const bessel_row_case& c : bessel_row_cases)
        for (int count : {10, 13, 16}) {
            std::array<long double, 16> j{};
            spectral::bessel_row(c.x, j.data(), count);
            long double largest = 0.0L;
            for (int k = 0; k < std::min(count, 13); ++k) largest = std::fmax(largest, std::fabs(c.j[static_cast<std::size_t>(k)]));
            for (int k = 0; k < std::min(count, 13); ++k)
                EXPECT_LE(std::fabs(j[static_cast<std::size_t>(k)] - c.j[static_cast<std::size_t>(k)]), 1e-17L * largest)
                    << "x " << static_cast<double>(c.x) << " J_" << k << " of " << count << ": "
                    << static_cast<double>(j[static_cast<std::size_t>(k)]) << " against "
                    << static_cast<double>(c.j[static_cast<std::size_t>(k)]);
        }
}

}  // namespace
