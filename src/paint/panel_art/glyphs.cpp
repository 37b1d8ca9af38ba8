// The pictures of the panel's sixteen buttons: five shape curves, four band masks, five
// implementation emblems, the update arrows and the substrate section.
#include <cmath>

#include "paint/panel_art/art.h"
#include "paint/panel_art/curves.h"
#include "paint/primitives.h"
#include "paint/symbols.h"

namespace calvera::panel_art {

namespace {

// The glyph keeps 2 pixels clear on every side of its button.
constexpr int button_margin = 2;

// Axes in grey along the left and bottom of the plot box, then the curve.
void curve_glyph(sketch& s, shape_type t) {
    // The axes and the curve take their place from one box, so they stay aligned when its margins
    // change. The axes run one column left of it and along row top + height.
    const plot_box b = shape_plot_box(s.width(), s.height());
    s.pen(ink::grey);
    s.line(b.left - 1, b.top, b.left - 1, b.top + b.height);
    s.line(b.left - 1, b.top + b.height, b.left + b.width, b.top + b.height);
    s.pen(ink::line);
    s.thick_polyline(thin_polyline(plot_curve(b, [t](double w) { return shape_gain_db(t, w); })));
}

// A band mask: the pass band as a light block with its top edge drawn, the stop band low.
void mask_glyph(sketch& s, const std::vector<std::pair<double, bool>>& bands) {
    const int left = 1, right = s.width() - 2, top = 2, bottom = s.height() - 2;
    // The stop band stands a fifth of the height above the base line, so its edge stays apart from
    // the grey axis: with top 2 and bottom 22, low is 18.
    const int low = bottom - (bottom - top) / 5;
    s.pen(ink::grey);
    s.line(left, bottom, right + 1, bottom);
    // Each band holds only its right end, as a fraction of the width, and starts where the
    // previous one stopped. The list must therefore ascend and finish at 1.0 to reach the right
    // side.
    double from = 0;
    std::vector<TPoint> edge;
    for (const auto& [to, pass] : bands) {
        const int x1 = left + static_cast<int>(std::lround(from * (right - left)));
        // In a sketch 40 wide, left is 1 and right 38, so an end of 0.45 gives 1 + lround(16.65) =
        // 18. The next band computes the same 18 as its x1, leaving no gap.
        const int x2 = left + static_cast<int>(std::lround(to * (right - left)));
        const int y = pass ? top : low;
        if (pass) s.fill_rect(x1, top, x2 - x1 + 1, bottom - top, ink::light);
        // Two points per band are enough: neighbouring bands meet at one x with different y, so
        // the polyline draws the vertical step by itself.
        edge.push_back({x1, y});
        edge.push_back({x2, y});
        from = to;
    }
    s.pen(ink::line);
    // The edge is stroked after the loop so that no light block covers it.
    s.thick_polyline(edge);
}

}  // namespace

// The horizontal range is 0 to 3 and the vertical one 0 down to -50 dB. A 40 by 24 sketch gets
// columns 3 to 38 and rows 2 to 22; the sizes must exceed 5 and 4 to leave a box at all, which the
// minimum of 8 in button_glyph ensures.
plot_box shape_plot_box(int width, int height) {
    plot_box b;
    b.left = 3;
    b.top = 2;
    b.width = width - 5;
    b.height = height - 4;
    b.x_from = 0;
    b.x_to = 3;
    b.y_top = 0;
    b.y_bottom = -50;
    return b;
}

// The list is built on the first call and the reference stays valid afterwards. button_glyph
// doesn't consult it but compares names itself, so a new glyph has to be entered in both.
const std::vector<std::string>& glyph_names() {
    static const std::vector<std::string> names = {
        "Butter_Basic", "Cheb1_Basic", "Cheb2_Basic", "Elliptic_Basic", "Bessel_Basic", "LoPas_But",
        "HiPas_But",    "BPass_But",   "BStop_But",   "BaseLumped",     "BaseDistrib",  "BaseActive",
        "BaseSwCap",    "BaseDigital", "Update",      "SetSub"};
    return names;
}

// The result is empty for an unknown name and for a button under 12 pixels either way, since the
// margins take 4 and the sketch needs 8.
std::optional<art_picture> button_glyph(const std::string& name, int button_width, int button_height) {
    const int w = button_width - 2 * button_margin, h = button_height - 2 * button_margin;
    if (w < 8 || h < 8) return std::nullopt;
    sketch s(w, h);
    const std::pair<const char*, shape_type> shapes[] = {{"Butter_Basic", shape_type::butterworth},
                                                         {"Cheb1_Basic", shape_type::chebyshev1},
                                                         {"Cheb2_Basic", shape_type::chebyshev2},
                                                         {"Elliptic_Basic", shape_type::elliptic},
                                                         {"Bessel_Basic", shape_type::bessel}};
    for (const auto& [n, t] : shapes)
        if (name == n) {
            curve_glyph(s, t);
            return std::move(s).done();
        }
    if (name == "LoPas_But") {
        mask_glyph(s, {{0.45, true}, {1.0, false}});
    } else if (name == "HiPas_But") {
        mask_glyph(s, {{0.55, false}, {1.0, true}});
    } else if (name == "BPass_But") {
        mask_glyph(s, {{0.3, false}, {0.7, true}, {1.0, false}});
    } else if (name == "BStop_But") {
        mask_glyph(s, {{0.3, true}, {0.7, false}, {1.0, true}});
    } else if (name == "Update") {
        // Two arrows turning round one circle, counter-clockwise.
        const int cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 3;
        s.pen(ink::line);
        // Two radii one pixel apart thicken the stroke. The second arc is the first turned by 180
        // degrees, 415 being 55 past a full turn, which leaves two gaps of 45 degrees for the
        // heads.
        for (int rr : {r, r - 1}) {
            s.arc(cx, cy, rr, 100, 235);
            s.arc(cx, cy, rr, 280, 415);
        }
        const auto head = [&](double deg) {
            const double a = deg * 3.14159265358979 / 180;
            const int x = cx + static_cast<int>(std::lround(r * std::cos(a)));
            // Pixel rows count downward, so the sine is subtracted to keep angles
            // counter-clockwise.
            const int y = cy - static_cast<int>(std::lround(r * std::sin(a)));
            // The heading of the counter-clockwise motion (0 up, 90 right, 180 down).
            const double dx = -std::sin(a), dy = -std::cos(a);
            // At 65 degrees dx is -0.91 and dy -0.42, giving a heading of -65, up and to the left;
            // at 245 degrees it is 115, down and to the right. Negative headings do occur.
            const int heading = static_cast<int>(std::lround(std::atan2(dx, -dy) * 180 / 3.14159265358979));
            const auto c = arrowhead_corners(x, y, std::max(5, r * 2 / 3), heading);
            s.fill({c[0], c[1], c[2]}, ink::line, ink::line);
        };
        // Each head sits 10 degrees beyond the end of its arc: 235 + 10, and 415 + 10 less a full
        // turn.
        head(245);
        head(65);
    } else if (name == "SetSub") {
        // A strip conductor on a dielectric slab over the ground plane.
        const int slab_top = h / 3, ground = h - h / 5;
        s.fill_rect(2, slab_top, w - 4, ground - slab_top, ink::light, ink::grey);
        s.fill_rect(2, ground, w - 4, h - ground - 1, ink::dark);
        s.fill_rect(w / 2 - w / 8, slab_top - 4, w / 4, 4, ink::dark);
    } else {
        // The implementation emblems: a picture over the implementation's word.
        const struct {
            const char* name;
            const char* word;
        } words[] = {{"BaseLumped", "Lumped"},
                     {"BaseDistrib", "Distributed"},
                     {"BaseActive", "Active"},
                     {"BaseSwCap", "Sw Cap"},
                     {"BaseDigital", "Digital"}};
        const char* word = nullptr;
        for (const auto& e : words)
            if (name == e.name) word = e.word;
        // Every name not matched so far ends here, before anything is drawn. The last branch below
        // can thus only be BaseDigital.
        if (!word) return std::nullopt;
        const int text_h = 11;
        const int ph = h - text_h - 2;  // picture height
        const int mid = ph / 2 + 1;
        s.pen(ink::line);
        if (name == "BaseLumped") {
            // A series inductor between two shunt capacitors.
            const int u = std::min(w / 3, ph - 4);
            // The shunt nodes are x0 and x0 + 2u, with the inductor on the middle u between them.
            // For w = 60 and ph = 20, u is 16, the nodes are 14 and 46, and the inductor starts at
            // 22.
            const int x0 = (w - 2 * u) / 2, top = 4;
            s.line(x0 - u / 2, top, x0, top);
            s.add(inductor_figure(x0 + u / 2, top, 0, u, 1, 1));
            s.line(x0, top, x0 + u / 2, top);
            s.line(x0 + 3 * u / 2, top, x0 + 2 * u + u / 2, top);
            for (int x : {x0, x0 + 2 * u}) s.add(capacitor_figure(x, top, ph - top - 1, 0, 1));
            s.line(x0 - u / 2, ph - 1, x0 + 2 * u + u / 2, ph - 1);
        } else if (name == "BaseDistrib") {
            // A through line with two open stubs.
            s.fill_rect(2, mid - 2, w - 4, 4, ink::grey, ink::dark);
            // The stubs start at row 2 and are mid - 4 high, so they end exactly on the line's
            // upper edge at mid - 2.
            for (int x : {w / 3, 2 * w / 3}) s.fill_rect(x - 2, 2, 4, mid - 4, ink::grey, ink::dark);
        } else if (name == "BaseActive") {
            // An op-amp with its feedback loop.
            const int q = std::max(3, (ph - 6) / 4);
            const int x = w / 2 - 2 * q, y = ph - 4 * q - 1;
            s.add(opamp_figure(x, y, q, 0));
            s.line(x - 6, y + q, x, y + q);
            s.line(x + 4 * q, y + 2 * q, x + 4 * q + 6, y + 2 * q);
            // The loop leaves each 6 pixel lead at its middle and crosses at row 2, above the
            // body.
            s.polyline({{x - 3, y + q}, {x - 3, 2}, {x + 4 * q + 3, 2}, {x + 4 * q + 3, y + 2 * q}});
        } else if (name == "BaseSwCap") {
            // A change-over switch and the capacitor it charges.
            const int y = 5, xs = w / 2 - 12;
            s.line(xs - 6, y, xs, y);
            // The blade ends 4 rows above the contact at xs + 10, so the switch appears open.
            s.line(xs, y, xs + 9, y - 4);
            s.dot(xs, y, 1, ink::line);
            s.line(xs + 10, y, xs + 16, y);
            s.add(capacitor_figure(xs + 16, y, ph - y - 1, 0, 1));
            s.line(xs + 16, y, xs + 26, y);
            s.line(xs + 6, ph - 1, xs + 26, ph - 1);
        } else {
            // Sample stems under a decaying envelope.
            const int base = ph - 1;
            s.pen(ink::grey);
            s.line(3, base, w - 3, base);
            s.pen(ink::line);
            for (int k = 0; k < 7; ++k) {
                // Multiplying before dividing spreads the rounding, so the seven stems run exactly
                // from 6 to w - 6.
                const int x = 6 + k * (w - 12) / 6;
                const double v = std::exp(-0.4 * k);
                // With ph = 20 the first stem is 15 high and the last lround(0.09 * 15) = 1.
                const int y = base - static_cast<int>(std::lround(v * (ph - 5)));
                s.line(x, base, x, y);
                s.dot(x, y, 1, ink::line);
            }
        }
        s.centred_text(w / 2, h - text_h - 1, word, text_h - 2);
    }
    return std::move(s).done();
}

}  // namespace calvera::panel_art
