// The method sketches of the digital and switched-capacitor lists, from closed forms: the
// bilinear and matched-z magnitudes over the analog roll-off, the impulse and step responses of
// the invariant methods with their samples, and the FIR approximation's taps.
#include <cmath>

#include "paint/panel_art/art.h"
#include "paint/panel_art/curves.h"

namespace calvera::panel_art {

namespace {

void axes(sketch& s, const plot_box& b, int zero_row) {
    s.pen(ink::grey);
    s.line(b.left - 1, b.top, b.left - 1, b.top + b.height);
    s.line(b.left - 1, zero_row, b.left + b.width, zero_row);
}

// Magnitudes against a logarithmic frequency axis from 0.03 to pi rad/sample.
art_picture magnitude_sketch(double (*gain)(double)) {
    sketch s(sketch_width, sketch_height);
    const plot_box b = method_magnitude_box();
    axes(s, b, b.top + b.height);
    const auto at = [&b](double lw) { return std::pow(10.0, lw); };
    s.pen(ink::grey);
    s.polyline(thin_polyline(plot_curve(b, [&](double lw) { return analog_gain_db(at(lw)); })));
    s.pen(ink::line);
    s.thick_polyline(thin_polyline(plot_curve(b, [&](double lw) { return gain(at(lw)); })));
    return std::move(s).done();
}

// A response against time with its samples one second apart; `shifted` adds the response half a
// sample later in grey, `input` the unit step in grey.
art_picture time_sketch(double (*response)(double), bool step, bool shifted) {
    sketch s(sketch_width, sketch_height);
    const plot_box b = method_time_box(step);
    const int zero = b.row_of(0);
    axes(s, b, zero);
    if (step) {
        s.pen(ink::grey);
        s.polyline({{b.left, zero}, {b.left, b.row_of(1)}, {b.left + b.width - 1, b.row_of(1)}});
    }
    if (shifted) {
        s.pen(ink::grey);
        s.polyline(thin_polyline(plot_curve(b, [&](double t) { return response(t - 0.5); })));
    }
    s.pen(ink::line);
    s.thick_polyline(thin_polyline(plot_curve(b, response)));
    for (int k = 0; k <= static_cast<int>(b.x_to); ++k) {
        const int x = b.left + static_cast<int>(std::lround((k - b.x_from) / (b.x_to - b.x_from) * (b.width - 1)));
        s.dot(x, b.row_of(response(k)), 2, ink::dark);
    }
    return std::move(s).done();
}

// A windowed sinc: the taps as stems from the axis with a dot at each tip.
art_picture fir_sketch() {
    sketch s(sketch_width, sketch_height);
    plot_box b = method_time_box(false);
    b.x_from = -10;
    b.x_to = 10;
    b.y_top = 0.6;
    b.y_bottom = -0.2;
    const int zero = b.row_of(0);
    axes(s, b, zero);
    const auto tap = [](double n) {
        const double fc = 0.25;
        const double sinc = n == 0 ? 2 * fc : std::sin(2 * 3.14159265358979 * fc * n) / (3.14159265358979 * n);
        const double window = 0.54 + 0.46 * std::cos(3.14159265358979 * n / 10);
        return sinc * window;
    };
    s.pen(ink::grey);
    s.polyline(thin_polyline(plot_curve(b, tap)));
    s.pen(ink::line);
    for (int n = -10; n <= 10; ++n) {
        const int x = b.left + static_cast<int>(std::lround((n - b.x_from) / (b.x_to - b.x_from) * (b.width - 1)));
        const int y = b.row_of(tap(n));
        s.line(x, zero, x, y);
        s.dot(x, y, 1, ink::line);
    }
    return std::move(s).done();
}

}  // namespace

plot_box method_magnitude_box() {
    plot_box b;
    b.left = 8;
    b.top = 6;
    b.width = 150;
    b.height = 84;
    b.x_from = std::log10(0.03);
    b.x_to = std::log10(3.14159265358979323846);
    b.y_top = 2;
    b.y_bottom = -70;
    return b;
}

plot_box method_time_box(bool step) {
    plot_box b;
    b.left = 8;
    b.top = 6;
    b.width = 150;
    b.height = 84;
    b.x_from = 0;
    b.x_to = 12;
    b.y_top = step ? 1.2 : 0.55;
    b.y_bottom = step ? -0.08 : -0.1;
    return b;
}

const std::vector<std::string>& method_sketch_names() {
    static const std::vector<std::string> names = {"ImpInVar", "ImpInVar_Mod", "StepInVar_Mod", "StepInVar",
                                                   "Bilinear", "MatchZ",       "FIRapprox"};
    return names;
}

std::optional<art_picture> method_sketch(const std::string& name) {
    if (name == "Bilinear") return magnitude_sketch(&bilinear_gain_db);
    if (name == "MatchZ") return magnitude_sketch(&matched_z_gain_db);
    if (name == "ImpInVar") return time_sketch(&butterworth2_impulse, false, false);
    if (name == "ImpInVar_Mod") return time_sketch(&butterworth2_impulse, false, true);
    if (name == "StepInVar") return time_sketch(&butterworth2_step, true, false);
    if (name == "StepInVar_Mod") return time_sketch(&butterworth2_step, true, true);
    if (name == "FIRapprox") return fir_sketch();
    return std::nullopt;
}

}  // namespace calvera::panel_art
