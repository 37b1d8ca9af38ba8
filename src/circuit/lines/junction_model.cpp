// Hammerstad's T-junction reference planes (junction_model.h).

#include "circuit/lines/junction_model.h"

#include <algorithm>
#include <cmath>

namespace calvera::layout {

namespace {

constexpr long double free_space_impedance = 376.730313461L;

}  // namespace

tee_shifts hammerstad_tee_shifts(long double h, const tee_arm& a, const tee_arm& b, const tee_arm& stub,
                                 long double f)
{
    tee_shifts s;
    for (const tee_arm* arm : {&a, &b, &stub})
        if (!(arm->z > 0.0L) || !(arm->eeff > 0.0L)) return s;
    if (!(h > 0.0L) || !(f >= 0.0L)) return s;
    // Widths of the parallel-plate lines of the same impedance and permittivity.
    const long double Da = free_space_impedance / a.z * h / std::sqrt(a.eeff);
    const long double Db = free_space_impedance / b.z * h / std::sqrt(b.eeff);
    const long double D2 = free_space_impedance / stub.z * h / std::sqrt(stub.eeff);
    // Cut-off of the first higher mode of each main arm (0.4 Z / h GHz, h in mm).
    const long double fpa = 0.4e6L * a.z / h, fpb = 0.4e6L * b.z / h;
    const long double ra = a.z / stub.z, rb = b.z / stub.z;
    s.da = 0.055L * D2 * ra * (1.0L - 2.0L * ra * (f / fpa) * (f / fpa));
    s.db = 0.055L * D2 * rb * (1.0L - 2.0L * rb * (f / fpb) * (f / fpb));
    const long double r = std::sqrt(a.z * b.z) / stub.z, q = f * f / (fpa * fpb);
    s.d2 = std::sqrt(Da * Db)
           * (0.5L - r * (0.05L + 0.7L * std::exp(-1.6L * r) + 0.25L * r * q - 0.17L * std::log(r)));
    s.valid = std::isfinite(s.da) && std::isfinite(s.db) && std::isfinite(s.d2);
    return s;
}

long double main_arm_piece(long double stub_width, long double shift)
{
    const long double half = std::max(0.0L, stub_width / 2);
    return std::clamp(half - shift, 0.0L, half);
}

long double side_arm_piece(long double line_width, long double shift)
{
    const long double half = std::max(0.0L, line_width / 2);
    return std::clamp(half - shift, 0.0L, half);
}

}  // namespace calvera::layout
