#pragma once
// The closed forms behind the panel's curve pictures: the magnitude of each shape type's
// low-pass prototype (cut-off at 1 rad/s), and the responses the method sketches show.
#include <vector>

#include "platform/canvas.h"

namespace calvera::panel_art {

// The shape types of the panel's shape buttons.
enum class shape_type { butterworth, chebyshev1, chebyshev2, elliptic, bessel };

// Ripple and stop-band figures the shape pictures are drawn for.
constexpr double shape_ripple_db = 1.0;       // Chebyshev I and elliptic pass-band ripple
constexpr double shape_stop_db = 30.0;        // Chebyshev II stop-band attenuation
constexpr double elliptic_selectivity = 1.5;  // elliptic: stop-band edge / pass-band edge
constexpr int shape_order = 3;

// |H(jw)| in dB (at most 0) of the order-3 prototype of the type.
double shape_gain_db(shape_type t, double w);
// The third-order elliptic rational function's transmission zero (the nested pole is
// selectivity / zero), solved so that the pass band ripples equally.
double elliptic3_zero(double selectivity);

// The plot mapping of the curve pictures: x pixel column → abscissa, value → row, rounded.
struct plot_box {
    int left = 0, top = 0, width = 0, height = 0;  // the curve's pixel area
    double x_from = 0, x_to = 1;                   // abscissa at the first and the last column
    double y_top = 0, y_bottom = 1;                // value at the top and the bottom row
    double x_at(int column) const;
    int row_of(double value) const;  // clamped to the box
};
// The plot box of a shape button's curve: 0 to 3 rad/s across, 0 to -50 dB down.
plot_box shape_plot_box(int width, int height);
// One vertex per pixel column of the box through value(x).
template <class F>
std::vector<TPoint> plot_curve(const plot_box& b, F value) {
    std::vector<TPoint> pts;
    for (int c = 0; c < b.width; ++c) pts.push_back({b.left + c, b.row_of(value(b.x_at(c)))});
    return pts;
}

// ---- the method sketches (a 3rd-order Butterworth low pass, cut-off wc rad/sample) ----
constexpr double method_cutoff = 0.15 * 3.14159265358979323846;
// Bilinear transform (cut-off prewarped) and matched z (poles e^{sT}, no zeros, unity gain at
// dc): |H(e^{jw})| in dB.
double bilinear_gain_db(double w);
double matched_z_gain_db(double w);
// The analog prototype at the same frequency: |H(jw)| in dB with cut-off method_cutoff.
double analog_gain_db(double w);
// The plot boxes of the method sketches: magnitude (x the base-10 logarithm of w in rad/sample,
// 0.03 to pi; 2 to -70 dB) and time (0 to 12 s; the step's or the impulse's value range).
plot_box method_magnitude_box();
plot_box method_time_box(bool step);
// Impulse and step response of the 2nd-order Butterworth low pass with cut-off 1 rad/s.
double butterworth2_impulse(double t);
double butterworth2_step(double t);

}  // namespace calvera::panel_art
