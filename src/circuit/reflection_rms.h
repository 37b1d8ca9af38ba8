#pragma once
// The power-wave reflection at the source port, rho = (Zin - conj(Zs)) / (Zin + Zs), and its
// RMS over a termination table: once over a dense sweep of the table's band and once over the
// table's own points. Shared by the lumped and the distributed filters.

#include "numeric/complexl.h"
#include "numeric/guarded.h"

inline complexl power_wave_reflection(complexl zin, complexl zs)
{
    return (zin - conj(zs)) / (zin + zs);
}

inline long double reflection_power(complexl rho) { return rho.re * rho.re + rho.im * rho.im; }

// The mean of powers p[0..m] with the first interval repeated: trapezoid weights over m + 1
// points, the first point counted three times, the divisor 2m + 2.
struct trapezoid_mean {
    long double sum = c_0;
    long double previous = c_0;
    int count = 0;
    void add(long double p)
    {
        sum += p + (count == 0 ? p : previous);
        previous = p;
        ++count;
    }
    long double value() const { return count == 0 ? c_0 : sum / (2 * count); }
};

struct reflection_rms {
    long double swept;   // over 501 frequencies from the lowest table frequency, one step short
                         // of the highest
    long double points;  // over the table points 0..last
};

// `input_at(w)` and `source_at(w)` give Zin and the interpolated Zs at w; `point_power(i)` the
// reflection power at table point i (with the stored source value of that point).
template <class InputAt, class SourceAt, class PointPower>
reflection_rms rms_reflection_over_table(const long double* zomega, int last, InputAt input_at,
                                         SourceAt source_at, PointPower point_power)
{
    long double wmin = 1e300L;
    long double wmax = -1e300L;
    for (int i = 0; i <= last; ++i) {
        wmin = minl(wmin, zomega[i]);
        wmax = maxl(wmax, zomega[i]);
    }
    constexpr int N = 500;
    trapezoid_mean swept;
    for (int j = 0; j <= N; ++j) {
        const long double w = wmin + (wmax - wmin) * j / (N + 1);
        swept.add(reflection_power(power_wave_reflection(input_at(w), source_at(w))));
    }
    trapezoid_mean points;
    for (int i = 0; i <= last; ++i) points.add(point_power(i));
    return {sqrtl_safe(swept.value()), sqrtl_safe(points.value())};
}
