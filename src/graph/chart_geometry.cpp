#include "graph/chart_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <cstdio>

#include "design/axis_scaling.h"
#include "numeric/number_text.h"

namespace {

constexpr double deg = std::numbers::pi / 180;

// The nearest integer, a tie going to the lower one.
int round_pixel(double v) {
    const double f = std::floor(v);
    return static_cast<int>(v - f > 0.5 ? f + 1 : f);
}

// Points of the circle about (cx, cy) from screen angle `from` through `sweep` degrees (screen
// angles: atan2 of the downward y, so positive turns clockwise on the screen).
std::vector<gpoint> arc_points(double cx, double cy, double r, double from, double sweep) {
    const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / 2)));
    std::vector<gpoint> p;
    p.reserve(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const double a = (from + sweep * i / steps) * deg;
        p.push_back({round_pixel(cx + r * std::cos(a)), round_pixel(cy + r * std::sin(a))});
    }
    return p;
}

double screen_angle(double x, double y) { return std::atan2(y, x) / deg; }

// The shorter signed turn from angle a to angle b.
double shorter_sweep(double a, double b) {
    double s = std::fmod(b - a, 360.0);
    if (s > 180) s -= 360;
    if (s < -180) s += 360;
    return s;
}

}  // namespace

chart_layout compute_chart_layout(const page_frame& f) {
    chart_layout c;
    c.d = std::min(f.width, f.height + 20);
    c.r = c.d / 2;
    c.cx = f.left + f.width / 2;
    c.cy = f.top + (f.height + 20) / 2;
    c.u = c.r / 25;
    return c;
}

double smith_value(int v) {
    static constexpr double values[21] = {0,   0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0,
                                          1.2, 1.4, 1.6, 1.8, 2.0, 3.0, 4.0, 5.0, 10.0, 20.0};
    return v >= 1 && v <= 20 ? values[v] : 0;
}

int smith_resistance_radius(int r, int v) {
    if (v <= 0) return r;
    if (v >= 21) return 0;
    return static_cast<int>(std::lround(r * 2.0 / (1 + smith_value(v)))) / 2;
}

int smith_reactance_radius(int d, int r, int v) {
    if (v <= 0) return r;
    if (v >= 21) return 0;
    return static_cast<int>(std::lround(d / smith_value(v))) / 2;
}

int smith_truncation(int v) {
    if (v >= 1 && v <= 9) return v % 2 == 1 ? 10 : 15;
    if (v == 10) return 18;
    if (v >= 11 && v <= 14) return 15;
    if (v >= 15 && v <= 17) return 18;
    if (v == 18) return 19;
    return 21;
}

bool smith_labelled(int v) { return (v <= 8 && v >= 2 && v % 2 == 0) || v == 10 || (v >= 15 && v <= 19); }

std::string smith_label(int v) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", smith_value(v));
    return buffer;
}

std::optional<chart_offset> smith_crossing(int a, int b) {
    if (a == 0 && b == 0) return std::nullopt;
    const double k = static_cast<double>(a) * b / (static_cast<double>(a) * a + static_cast<double>(b) * b);
    return chart_offset{2 * static_cast<int>(std::lround(b * k)), 2 * static_cast<int>(std::lround(a * k))};
}

smith_grid compute_smith_grid(const chart_layout& c, bool admittance) {
    smith_grid g;
    const int R = c.r, D = c.d, u = c.u;
    const double right = c.cx + R;
    auto mirror = [&](gpoint p) { return admittance ? gpoint{2 * c.cx - p.x, p.y} : p; };
    auto add = [&](std::vector<gpoint> line) {
        for (gpoint& p : line) p = mirror(p);
        g.lines.push_back(std::move(line));
    };
    add(arc_points(c.cx, c.cy, R, 0, 360));
    g.axis_from = mirror({c.cx + R, c.cy});
    g.axis_to = mirror({c.cx - R, c.cy});
    for (int v = 1; v <= 20; ++v) {
        const int e = smith_truncation(v);
        // The two reactance arcs of b(v): from the outer circle to resistance circle a(E(v)).
        const int b = smith_reactance_radius(D, R, v);
        const auto outer = smith_crossing(R, b);
        const auto inner = smith_crossing(smith_resistance_radius(R, e), b);
        if (outer && inner && b > 0) {
            // side -1 above the axis (centre cy - b, crossings at cy - dy), +1 below it; each
            // crossing seen from the arc's centre lies at (-dx, side (dy - b)).
            for (int side : {-1, 1}) {
                const double ccy = c.cy + side * b;
                const double a1 = screen_angle(-outer->dx, side * (outer->dy - b));
                const double a2 = screen_angle(-inner->dx, side * (inner->dy - b));
                // The arc runs inside the rim: of the two ways round, the one whose middle is
                // nearer the chart's centre (near 180 degrees either may be the shorter).
                double sweep = shorter_sweep(a1, a2);
                const auto middle_distance = [&](double turn) {
                    const double m = (a1 + turn / 2) * deg;
                    return std::hypot(right + b * std::cos(m) - c.cx, ccy + b * std::sin(m) - c.cy);
                };
                const double other = sweep > 0 ? sweep - 360 : sweep + 360;
                if (middle_distance(other) < middle_distance(sweep)) sweep = other;
                add(arc_points(right, ccy, b, a1, sweep));
            }
        } else {
            ++g.skipped;
        }
        // The resistance circle a(v) between its crossings with b(E(v)), through its leftmost point.
        const int a = smith_resistance_radius(R, v);
        const auto cut = smith_crossing(a, smith_reactance_radius(D, R, e));
        if (cut && a > 0) {
            const double ccx = right - a;
            const double lower = screen_angle(a - cut->dx, cut->dy);
            double upper = screen_angle(a - cut->dx, -cut->dy);
            if (upper <= lower) upper += 360;
            add(arc_points(ccx, c.cy, a, lower, upper - lower));
        } else {
            ++g.skipped;
        }
        if (!smith_labelled(v)) continue;
        const std::string text = smith_label(v);
        if (!admittance)
            g.labels.push_back({text, c.cx + R - 2 * a - u - u / 6, c.cy - u / 3, 90});
        else
            g.labels.push_back({text, c.cx - R + 2 * a + u + u / 6, c.cy + u / 3, -90});
        if (!outer) continue;
        // Reactance labels near the arc's end on the outer circle, turned along that circle.
        const double theta = std::atan2(outer->dy, R - outer->dx) / deg;  // above the axis
        const double rho_pos = v == 19 ? R - 2.75 * u : R - 2.0 * u;
        const double rho_neg = R - 0.5 * u;
        const double pos = theta - 3, neg = -(theta - 3);
        auto place = [&](double rho, double angle, const std::string& t, int turn) {
            gpoint p{round_pixel(c.cx + rho * std::cos(angle * deg)), round_pixel(c.cy - rho * std::sin(angle * deg))};
            p = mirror(p);
            g.labels.push_back({t, p.x, p.y, admittance ? turn + 180 : turn});
        };
        place(rho_pos, pos, text, round_pixel(pos - 90));
        place(rho_neg, neg, "-" + text, round_pixel(neg + 90));
    }
    if (!admittance)
        g.labels.push_back({"0", c.cx - R + u / 2, c.cy - u / 3, 90});
    else
        g.labels.push_back({"0", c.cx + R - u / 2, c.cy + u / 3, -90});
    return g;
}

int polar_spoke_inner(int r, int n) {
    if ((n + 1) % 6 == 0 || (n - 1) % 6 == 0) return static_cast<int>(0.6 * r);
    if (n % 3 != 0) return static_cast<int>(0.2 * r);
    return 0;
}

polar_grid compute_polar_grid(const chart_layout& c) {
    polar_grid g;
    const int R = c.r, u = c.u;
    for (int i = 9; i >= 1; --i) g.circle_radii.push_back(i * R / 10);
    for (int n = 0; n < 72; ++n) {
        const double a = 5.0 * n * deg;
        const int inner = polar_spoke_inner(R, n);
        g.spokes.push_back({{round_pixel(c.cx + inner * std::cos(a)), round_pixel(c.cy + inner * std::sin(a))},
                            {round_pixel(c.cx + R * std::cos(a)), round_pixel(c.cy + R * std::sin(a))}});
        if (n % 3 != 0) continue;
        const int angle = 5 * n;
        const int value = angle == 0 ? 0 : angle < 180 ? -angle : angle == 180 ? -180 : 360 - angle;
        const std::string text = std::to_string(value);
        const bool negative = value < 0;
        const double d = negative ? 0.5 * u : text.size() == 1 ? u : text.size() == 2 ? 1.5 * u : 2.5 * u;
        const double at = (angle - (negative ? 0.5 : 3.0)) * deg;
        g.labels.push_back({text, round_pixel(c.cx + (R - d) * std::cos(at)), round_pixel(c.cy + (R - d) * std::sin(at)),
                            360 - angle + (negative ? 180 : 0)});
    }
    return g;
}

trace_pair chart_trace_pair(const data& d, int w) {
    if (!d.ltrace3 || w <= 0) return {5, 6};
    static constexpr trace_pair pairs[3] = {{6, 7}, {8, 9}, {10, 11}};
    return pairs[std::clamp(w, 1, 3) - 1];
}

bool chart_shows_transmission(const data& d) { return !(d.lsmith && d.ltrace3 && d.type == data::reflection); }

bool chart_trace_shown(const data& d, int w) {
    if (w < 0 || w + 3 >= data::axes) return false;
    if (w == 0 && !chart_shows_transmission(d)) return false;
    return d.cstyle[w] != 0 || d.cstyle[w + 3] != 0;
}

double chart_full_scale(data& d) {
    if (d.lsmith || !d.lpolarchart) return 1;
    double tops[data::axes] = {}, bottoms[data::axes] = {};
    int divs[data::axes] = {};
    double m = 0;
    if (d.ltrace3) {
        for (int t = 0; t <= 2; ++t) {
            if (!chart_trace_shown(d, t)) continue;
            scale_graph_axis(d, t + 3, tops, bottoms, divs, false);
            m = std::max(m, tops[t + 3]);
        }
    } else {
        scale_graph_axis(d, 3, tops, bottoms, divs, false);
        m = tops[3];
    }
    return m == 0 || !std::isfinite(m) ? 1 : m;
}

gpoint chart_point(const chart_layout& c, const page_frame& f, double scale, double re, double im) {
    auto clampi = [](double v) { return static_cast<int>(std::clamp(std::lround(std::clamp(v, -6.5e4, 6.5e4)), -65000L, 65000L)); };
    const int x = c.cx + clampi(re * scale);
    // The chart reaches below the plot area (its height gains 20 pixels): a point inside the
    // rim keeps its place, and only one beyond both the rim and the plot area is held at the edge.
    const int y = std::clamp(c.cy - clampi(im * scale), std::min(f.top, c.cy - c.r), std::max(f.bottom(), c.cy + c.r));
    return {x, y};
}

std::vector<int> chart_tag_indices(int npts) {
    std::vector<int> out;
    if (npts < 0) return out;
    const int step = std::max(1, npts / 6);
    out.push_back(0);
    for (int j = step; j < npts; j += step)
        if (npts - j > step / 2.0) out.push_back(j);
    if (npts > 0) out.push_back(npts);
    return out;
}

bool chart_tag_boxes::claim(int x, int y, int w, int h) {
    const box b{x, y, x + w, y + h};
    for (const box& t : taken)
        if (b.left < t.right && t.left < b.right && b.top < t.bottom && t.top < b.bottom) return false;
    taken.push_back(b);
    return true;
}

std::optional<gpoint> chart_tag_boxes::claim_beside(gpoint p, int w, int h) {
    const gpoint spots[4] = {{p.x + 2, p.y + 2}, {p.x + 2, p.y - 2 - h}, {p.x - 2 - w, p.y + 2}, {p.x - 2 - w, p.y - 2 - h}};
    for (const gpoint& s : spots)
        if (claim(s.x, s.y, w, h)) return s;
    return std::nullopt;
}

chart_tag_boxes::box chart_label_box(const chart_label& l, int u) {
    // The advance of the last digit's origin along the label, as the stroke font sets it.
    int advance = 0;
    for (std::size_t i = 1; i < l.text.size(); ++i) {
        advance += 4 * u / 5;
        if (l.text[i - 1] == '.') advance -= 4 * u / 10;
    }
    const double length = advance + u / 2, a = l.angle * deg;
    const double c = std::cos(a), s = std::sin(a);
    // A cell offset (dx, dy) turned by the label's angle (counter-clockwise on the screen):
    // (dx cos a + dy sin a, dy cos a - dx sin a).
    double left = 0, right = 0, top = 0, bottom = 0;
    for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {length, 0.0}, {0.0, double(u)}, {length, double(u)}}) {
        const double x = dx * c + dy * s, y = dy * c - dx * s;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    const int pen = std::max(1, u / 20);
    return {l.x + static_cast<int>(std::floor(left)) - pen, l.y + static_cast<int>(std::floor(top)) - pen,
            l.x + static_cast<int>(std::ceil(right)) + pen + 1, l.y + static_cast<int>(std::ceil(bottom)) + pen + 1};
}

std::string chart_tag_text(const data& d, int j) {
    const int n = std::max(1, d.npts);
    const double x = d.llogx ? std::exp(d.lxmin + j * (d.lxmax - d.lxmin) / n) : d.xmin + j * (d.xmax - d.xmin) / n;
    if (d.lsense) return point_x_text(d, x, true);
    // A logarithmic axis holds rad/s; a linear one in hertz already holds hertz.
    if (d.param.lhz) return format_value(d.llogx ? x / (2 * std::numbers::pi) : x, 4, true, "Hz");
    return format_value(x, 4, true, "r/s");
}

int nearest_chart_point(const std::vector<gpoint>& points, gpoint p) {
    int best = -1;
    long long best_d = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const long long dx = points[i].x - p.x, dy = points[i].y - p.y;
        const long long dd = dx * dx + dy * dy;
        if (best < 0 || dd < best_d) {
            best = static_cast<int>(i);
            best_d = dd;
        }
    }
    return best;
}

double chart_arrow_angle(gpoint t, gpoint p) {
    if (t == p) return 0;
    return std::atan2(p.y - t.y, p.x - t.x) / deg;
}

std::vector<chart_piece> chart_dash_pieces(const std::vector<gpoint>& points, int rank) {
    std::vector<chart_piece> out;
    auto drawn = [rank](double s) {
        if (rank == 1) {
            const double m = std::fmod(s, 24.0);
            return m < 10 || (m >= 16 && m < 20);
        }
        return std::fmod(s, 20.0) < 16;
    };
    double travelled = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const gpoint a = points[i - 1], b = points[i];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len = std::hypot(dx, dy);
        if (rank <= 0 || (i > 1 && std::abs(dy) > 50) || len == 0) {
            out.push_back({a, b});
            travelled += len;
            continue;
        }
        // Walk the segment a pixel at a time, joining the drawn stretches.
        const int steps = std::max(1, static_cast<int>(std::ceil(len)));
        int start = -1;
        for (int k = 0; k <= steps; ++k) {
            const bool on = k < steps && drawn(travelled + len * k / steps);
            if (on && start < 0) start = k;
            if (!on && start >= 0) {
                const auto at = [&](int q) {
                    return gpoint{a.x + round_pixel(dx * q / steps), a.y + round_pixel(dy * q / steps)};
                };
                out.push_back({at(start), at(k)});
                start = -1;
            }
        }
        travelled += len;
    }
    return out;
}
