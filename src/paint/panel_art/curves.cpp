/*
 * Computes the filter responses that the curve pictures plot and maps them to pixels. The gain
 * functions return decibels, mostly through db_of, and take the frequency as a plain number. A
 * plot_box turns a column into an abscissa and a value into a row, which is how plot_curve samples
 * these functions.
 */
#include "paint/panel_art/curves.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace calvera::panel_art {

namespace {

using cd = std::complex<double>;

// The floor keeps the logarithm finite: a ratio of 0 gives -300 dB.
double db_of(double power_ratio) { return 10.0 * std::log10(std::max(power_ratio, 1e-30)); }

double epsilon_sq(double ripple_db) { return std::pow(10.0, ripple_db / 10.0) - 1.0; }

double cheb3(double x) { return 4 * x * x * x - 3 * x; }

// A zero at z, inside the pass band, is paired with a pole at p = xi / z. The factor c scales the
// function so that it is exactly 1 at x = 1, the band edge.
double elliptic3(double xi, double z, double x) {
    const double p = xi / z;
    const double c = (1 - p * p) / (1 - z * z);
    return c * x * (x * x - z * z) / (x * x - p * p);
}

// The largest |R| of the elliptic rational function over the pass band.
double elliptic3_peak(double xi, double z) {
    double peak = 0;
    for (int i = 0; i <= 2000; ++i) peak = std::max(peak, std::abs(elliptic3(xi, z, i / 2000.0)));
    return peak;
}

// The Butterworth poles of order n with cut-off wc (left half plane).
std::vector<cd> butterworth_poles(int n, double wc) {
    std::vector<cd> poles;
    for (int k = 0; k < n; ++k) {
        // For n = 3 the angles are 120, 180 and 240 degrees, all with a negative real part.
        const double a = std::numbers::pi * (2.0 * k + n + 1) / (2.0 * n);
        poles.push_back(wc * cd(std::cos(a), std::sin(a)));
    }
    return poles;
}

}  // namespace

double elliptic3_zero(double selectivity) {
    // Peak over the pass band grows with the zero: bisect for a peak of exactly 1.
    double lo = 0.05, hi = 0.999;
    // A peak above 1 lowers the upper limit, otherwise the lower one rises; 80 halvings narrow the
    // bracket beyond the resolution of a double.
    for (int i = 0; i < 80; ++i) {
        const double mid = 0.5 * (lo + hi);
        (elliptic3_peak(selectivity, mid) > 1.0 ? hi : lo) = mid;
    }
    return 0.5 * (lo + hi);
}

double shape_gain_db(shape_type t, double w) {
    switch (t) {
        case shape_type::butterworth: return -db_of(1 + std::pow(w, 6));
        // At w = 1 cheb3 is 1, so the gain is minus the ripple, -1 dB.
        case shape_type::chebyshev1: return -db_of(1 + epsilon_sq(shape_ripple_db) * cheb3(w) * cheb3(w));
        case shape_type::chebyshev2: {
            if (w <= 0) return 0;
            // Inverse Chebyshev: the stop band starts at 1 rad/s.
            const double e2 = 1.0 / epsilon_sq(shape_stop_db);
            // At w = 1 tt is 1 and the gain is -30 dB. Near w = 1.155 tt passes through zero and
            // the gain plunges; row_of holds such values at the bottom row.
            const double tt = cheb3(1.0 / w);
            return -db_of(1 + 1.0 / (e2 * tt * tt));
        }
        case shape_type::elliptic: {
            // Solved once, on first use, because the search evaluates the function some 160,000
            // times.
            static const double z = elliptic3_zero(elliptic_selectivity);
            const double r = elliptic3(elliptic_selectivity, z, w);
            return -db_of(1 + epsilon_sq(shape_ripple_db) * r * r);
        }
        case shape_type::bessel: {
            // 15 / (s^3 + 6 s^2 + 15 s + 15), delay-normalised.
            const cd s(0, w);
            return 20.0 * std::log10(15.0 / std::abs(s * s * s + 6.0 * s * s + 15.0 * s + 15.0));
        }
    }
    return 0;
}

double plot_box::x_at(int column) const {
    // The first column gives x_from and the last x_to; a box one column wide would divide by zero.
    return width <= 1 ? x_from : x_from + (x_to - x_from) * column / (width - 1);
}

int plot_box::row_of(double value) const {
    if (std::isnan(value)) return top;
    const double f = (value - y_top) / (y_bottom - y_top);
    const double row = top + f * (height - 1);
    // Clamping precedes the conversion to int, so infinite gains still give a valid row. With top
    // 0, height 51 and 0 to -50 dB, -30 lands on row 30 and -60 on row 50.
    const double clamped = std::clamp(row, static_cast<double>(top), static_cast<double>(top + height - 1));
    return static_cast<int>(std::lround(clamped));
}

double bilinear_gain_db(double w) {
    // |H|^2 = 1 / (1 + (tan(w/2) / tan(wc/2))^6): the prewarped Butterworth.
    const double r = std::tan(w / 2) / std::tan(method_cutoff / 2);
    return -db_of(1 + std::pow(r, 6));
}

double matched_z_gain_db(double w) {
    const std::vector<cd> poles = butterworth_poles(3, method_cutoff);
    const cd z = std::polar(1.0, w);
    cd h = 1, h0 = 1;
    for (const cd& p : poles) {
        const cd zp = std::exp(p);
        h *= 1.0 / (1.0 - zp / z);
        // The same product at z = 1, the gain at dc, which the return line divides out.
        h0 *= 1.0 / (1.0 - zp);
    }
    return 20.0 * std::log10(std::abs(h) / std::abs(h0));
}

double analog_gain_db(double w) { return -db_of(1 + std::pow(w / method_cutoff, 6)); }

double butterworth2_impulse(double t) {
    if (t < 0) return 0;
    const double a = 1 / std::numbers::sqrt2;
    return std::numbers::sqrt2 * std::exp(-a * t) * std::sin(a * t);
}

// The integral of butterworth2_impulse: it starts at 0, overshoots and settles at 1.
double butterworth2_step(double t) {
    if (t < 0) return 0;
    const double a = 1 / std::numbers::sqrt2;
    return 1 - std::exp(-a * t) * (std::cos(a * t) + std::sin(a * t));
}

}  // namespace calvera::panel_art
