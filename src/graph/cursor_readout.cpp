/*
 * Turns a mouse position over a drawn graph into readout text, places the box that holds it and
 * can save both as a marker in the data record. `compute_readout` picks one of four builders from
 * the record's type and chart flags; a builder sets `shown` only once it is past its early
 * returns, so a clear flag means there is nothing to draw. `place_readout_box` needs that result
 * and the measured text width, and `store_readout_marker` needs the result and the box, so the
 * calls run in that order. Only the last one writes to the record.
 */
#include "graph/cursor_readout.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>

#include "graph/plot_text.h"
#include "numeric/number_text.h"

namespace {

constexpr double two_pi = 6.283185307179586;
constexpr double rad_to_deg = 57.29577951308232;

int last_point(const data& d)
{
    // `npts` is used as the index of the last point, not as a count, so a curve has `npts`
    // segments. The clamp keeps the index inside the fixed arrays when the field is out of range.
    return std::clamp(d.npts, 0, data::curve_points - 1);
}

// The value of curve s at the fraction t of the x axis: the segment index clamped to the
// record's own points and the fraction within it to [0, 1].
double interpolate(const data& d, int s, double t)
{
    const int n = last_point(d);
    // A single point has no segment, and the clamp to `n - 1` below would get an upper bound under
    // its lower one.
    if (n == 0) return d.y[s][0];
    const double p = n * t;
    // The double is bounded before the cast because converting an out-of-range or NaN value to int
    // is undefined. With n = 100, t = 0.256 gives segment 25 and fraction 0.6; t = 1 gives segment
    // 99 and fraction 1, so `i + 1` stays within the curve.
    const int i = std::clamp(static_cast<int>(std::isnan(p) ? 0 : std::clamp(p, -1.0, 1e9)), 0, n - 1);
    const double f = std::clamp(p - i, 0.0, 1.0);
    return d.y[s][i] + (d.y[s][i + 1] - d.y[s][i]) * f;
}

// Positions of the Cartesian and time boxes: the x line at the bottom, the curve lines upward
// from just above it, the first one added lowest.
void stack_lines(readout_result& r, const std::string& x_line, const std::vector<std::string>& curves,
                 const std::vector<int>& rows, int th)
{
    // `h` counts half line pitches, and `place_readout_box` derives the box height from it. With
    // th = 16 the pitch is 14; two curves give h = 4, curve lines at -1 and 13, and the x line at
    // 34, half a pitch further down than a plain next row.
    r.h = 2 * static_cast<int>(curves.size());
    const int pitch = th - 2;
    for (std::size_t i = curves.size(); i-- > 0;) {
        r.lines.push_back(curves[i]);
        r.line_y.push_back((r.h - 2) * pitch / 2 - 1 - static_cast<int>(i) * pitch);
        r.marker_row.push_back(rows[i]);
    }
    r.lines.push_back(x_line);
    r.line_y.push_back((r.h + 1) * pitch / 2 - 1);
    r.marker_row.push_back(0);
}

int frequency_slot(const data& d, int k)
{
    // With `ltrace3` set, curves are taken in slot order. Otherwise the table reorders them, so k
    // = 1 reads slot 3 and k = 2 reads slot 1.
    if (d.ltrace3) return k;
    static constexpr int map[5] = {0, 3, 1, 4, 2};
    return k < 5 ? map[k] : k;
}

std::string frequency_value_text(const data& d, int s, double v)
{
    if (d.ltrace3) return format_value(v, 4, false, s <= 2 ? "dB" : "");
    // Slot 2 returns here, so its empty entry in the unit table below is not reached.
    if (s == 2) return format_value(v, 4, false, "Sec");
    static const char* units[5] = {"dB", "Deg", "", "", "Rad"};
    return c_number("%.4g", v) + " " + (s < 5 ? units[s] : "");
}

void cartesian_readout(const data& d, const page_frame& f, int mx, int th, readout_result& r)
{
    // Linear limits are multiplied by 2π when `lhz` is set, so x is passed on as an angular
    // frequency; the factor is divided out again for t. The logarithmic limits are natural
    // logarithms and are used without it.
    const double unit = d.param.lhz ? two_pi : 1.0;
    double x = 0, t = 0, den = 0;
    if (d.llogx) {
        den = d.lxmax - d.lxmin;
        x = std::exp(d.lxmin + (mx - f.left) * den / f.width);
        // Leaves before the division, with `shown` still clear.
        if (den == 0) return;
        t = (std::log(x) - d.lxmin) / den;
    } else {
        den = d.xmax - d.xmin;
        x = (d.xmin + (mx - f.left) * den / f.width) * unit;
        if (den == 0) return;
        t = (x / unit - d.xmin) / den;
    }
    std::vector<std::string> curves;
    std::vector<int> rows;
    const int ny = std::clamp(d.ny, 0, data::axes);
    for (int k = ny - 1; k >= 0; --k) {
        const int s = frequency_slot(d, k);
        if (s >= data::axes || d.cstyle[s] <= 0) continue;
        curves.push_back(frequency_value_text(d, s, interpolate(d, s, t)));
        rows.push_back(ny - s);
    }
    r.shown = true;
    stack_lines(r, point_x_text(d, x, true), curves, rows, th);
}

void time_readout(const data& d, const page_frame& f, int mx, int th, readout_result& r)
{
    const double span = d.xmax - d.xmin;
    if (span == 0) return;
    const double t = d.xmin + (mx - f.left) * span / f.width;
    const int n_last = last_point(d);
    std::vector<std::string> curves;
    std::vector<int> rows;
    const int ny = std::clamp(d.ny, 0, 3);
    for (int c = ny - 1; c >= 0; --c) {
        double v = 0;
        // Sampled curves show the held sample, not an interpolated value. With 10 intervals from 0
        // to 10, t = 3.7 gives k = 3 and reads point 3.
        if (d.lsampled) {
            const double tn = d.param.tn;
            int n = n_last - 1;
            double first = d.xstart, last = d.xstop;
            if (tn > 0) {
                // An axis limit more than 0.001 of a period off a multiple of `tn` widens the
                // range by one period. `n` grows with it, so the ratio of intervals to time stays
                // matched.
                if (std::fabs(d.xmin / tn - std::round(d.xmin / tn)) > 0.001) {
                    first -= tn;
                    ++n;
                }
                if (std::fabs(d.xmax / tn - std::round(d.xmax / tn)) > 0.001) {
                    last += tn;
                    ++n;
                }
            }
            if (last == first) return;
            const double k = std::floor(n * (t - first) / (last - first));
            v = d.y[c][std::clamp(static_cast<int>(std::clamp(k, -1.0, 1e9)), 0, n_last)];
        } else {
            v = interpolate(d, c, (t - d.xmin) / span);
        }
        if (d.cstyle[c] <= 0) continue;
        static const char* names[3] = {"step", "ramp", "imp"};
        static const char* data_names[3] = {"output", "input", "imp"};
        curves.push_back(c_number("%.4g", v) + " " + (d.ldatamode ? data_names[c] : names[c]));
        rows.push_back(ny - c);
    }
    r.shown = true;
    stack_lines(r, format_value(t, 4, true, "Sec"), curves, rows, th);
}

void plane_readout(const data& d, const page_frame& f, int mx, int my, int th, readout_result& r)
{
    const double re = d.ymingraf[12] + (mx - f.left) * (d.ymaxgraf[12] - d.ymingraf[12]) / f.width;
    // Pixel rows grow downward while the imaginary axis grows upward, hence the subtraction from
    // the maximum. Entry 12 of the limits serves the horizontal axis and entry 0 the vertical one.
    const double im = d.ymaxgraf[0] - (my - f.top) * (d.ymaxgraf[0] - d.ymingraf[0]) / f.height;
    r.re = re;
    r.im = im;
    const double m = std::sqrt(re * re + im * im);
    const bool z = d.param.z != 0;
    std::string magnitude;
    if (z) magnitude = "Mag=" + format_value(m, 4, true, "");
    else if (d.param.lhz) magnitude = "Fo=" + format_value(m, 4, true, "Hz");
    else magnitude = "Wo=" + format_value(m, 4, true, "r/s");
    std::string second;
    if (d.type == data::z_plane) {
        const int a = (re == 0 || im == 0) ? 0 : static_cast<int>(std::atan2(im, re) * rad_to_deg);
        second = c_int("Ang=%d deg", a);
    } else {
        // Q is the distance from the origin over twice the size of the real part: -3 + 4i gives 5
        // / 6 = 0.8333. The zero test avoids the division on the imaginary axis.
        second = re == 0 ? "Q=Inf" : "Q=" + c_number("%.4g", m / std::fabs(2 * re));
    }
    r.shown = true;
    r.h = 6;
    r.lines = {magnitude, second, "Re=" + c_number("%.4g", re), "Im=" + c_number("%.4g", im)};
    r.line_y = {-1, th - 3, (5 * th - 10) / 2 - 1, (7 * th - 14) / 2 - 1};
    // Rows of -1 make `store_readout_marker` skip these texts.
    r.marker_row = {-1, -1, -1, -1};
}

void chart_readout(const data& d, int mx, int my, int th, const chart_pixels& px, readout_result& r)
{
    // Curve 3 is the default so that `c % 3` below selects trace 0 when there is a single trace.
    int c = 3, j = 0;
    if (d.ltrace3) {
        if (!find_nearest_plot_point(d, px, mx, my, c, j)) return;
    } else {
        chart_pixels first = px;
        if (px.x[0] == nullptr || px.y[0] == nullptr) return;
        unsigned long long best = std::numeric_limits<unsigned long long>::max();
        const int n = std::min(last_point(d), px.count);
        bool found = false;
        for (int i = 0; i < n; ++i) {
            if (i > 0 && first.x[0][i] == first.x[0][i - 1] && first.y[0][i] == first.y[0][i - 1]) continue;
            const long long dx = mx - first.x[0][i], dy = my - first.y[0][i];
            // The products are formed in long long, so squaring large pixel distances does not
            // overflow int.
            const auto dist = static_cast<unsigned long long>(dx * dx + dy * dy);
            if (dist < best) {
                best = dist;
                j = i;
                found = true;
            }
        }
        if (!found) return;
    }
    const int t = c % 3;
    // One trace's reflection coefficient and magnitude: the single trace keeps its pair in
    // curves 5 and 6, the three traces in 6/7, 8/9, 10/11 with magnitudes in curves 3, 4, 5.
    const int re_curve = d.ltrace3 ? 6 + 2 * t : 5;
    const std::complex<double> g(d.y[re_curve][j], d.y[re_curve + 1][j]);
    std::string first_line, second_line;
    if (d.lsmith) {
        // Normalised impedance from the reflection coefficient, or its reciprocal, the admittance,
        // when `lygrid` is set. For g = 0.5 these are 3 and 1/3.
        std::complex<double> z = d.lygrid ? (1.0 - g) / (1.0 + g) : (1.0 + g) / (1.0 - g);
        first_line = "r=" + c_number("%.4g", z.real());
        second_line = "x=" + c_number("%.4g", z.imag());
    } else {
        const double mag = d.ltrace3 ? d.y[3 + t][j] : d.y[3][j];
        const double ang = d.ltrace3 ? std::atan2(g.imag(), g.real()) * rad_to_deg : d.y[1][j];
        first_line = "Mag=" + c_number("%.4g", mag);
        second_line = "Ang=" + c_number("%.4g", ang);
    }
    // At least 1, so a record with one point does not divide by zero below.
    const int n = std::max(1, last_point(d));
    double x = d.llogx ? std::exp(d.lxmin + j * (d.lxmax - d.lxmin) / n)
                       : (d.xmin + j * (d.xmax - d.xmin) / n) * (d.param.lhz ? two_pi : 1.0);
    std::string x_line;
    if (d.lsense || d.param.lhz) x_line = point_x_text(d, x, true);
    else x_line = "Wo=" + format_value(x, 4, true, d.param.z ? "" : "r/s");
    r.shown = true;
    r.chart = true;
    r.h = 5;
    // The empty line still has marker row 1, so storing the readout overwrites old text in that
    // row.
    r.lines = {first_line, second_line, "", x_line};
    r.line_y = {-1, th - 3, 2 * th - 5, (5 * th - 10) / 2 - 1};
    r.marker_row = {3, 2, 1, 0};
    if (px.x[t] != nullptr && px.y[t] != nullptr && j < px.count) {
        r.arrow = true;
        r.target = {px.x[t][j], px.y[t][j]};
        const int dx = mx - r.target.x, dy = my - r.target.y;
        // Direction from the plotted point to the mouse in degrees. Because y grows downward, a
        // positive angle means the mouse is below the point; `place_readout_box` relies on this
        // sign.
        r.angle = (dx == 0 && dy == 0) ? 0 : std::atan2(dy, dx) * rad_to_deg;
    }
}

}  // namespace

bool find_nearest_plot_point(const data& d, const chart_pixels& px, int mx, int my, int& curve, int& index)
{
    // The strict comparison below lets the first of equally near points win, so lower curve
    // numbers take precedence. `curve` and `index` are left unchanged when nothing is found.
    unsigned long long best = std::numeric_limits<unsigned long long>::max();
    bool found = false;
    const int n = std::min(last_point(d), px.count);
    for (int c = 0; c <= 5; ++c) {
        if (d.cstyle[c] == 0) continue;
        // Curves c and c + 3 share one set of pixel positions, so either being switched on makes
        // that trace eligible.
        const int p = c % 3;
        if (px.x[p] == nullptr || px.y[p] == nullptr) continue;
        for (int i = 0; i < n; ++i) {
            if (i > 0 && px.x[p][i] == px.x[p][i - 1] && px.y[p][i] == px.y[p][i - 1]) continue;
            const long long dx = mx - px.x[p][i], dy = my - px.y[p][i];
            const auto dist = static_cast<unsigned long long>(dx * dx + dy * dy);
            if (dist < best) {
                best = dist;
                curve = c;
                index = i;
                found = true;
            }
        }
    }
    return found;
}

readout_result compute_readout(const data& d, const page_frame& f, int mx, int my, int th, const chart_pixels& px)
{
    readout_result r;
    if (!f.usable()) return r;
    const bool chart = d.lsmith || d.lpolarchart;
    // The plane types are tested before the chart flags, and the flags before the time type, so a
    // chart flag overrides a time or frequency readout but not a plane one.
    if (d.type == data::s_plane || d.type == data::z_plane) plane_readout(d, f, mx, my, th, r);
    else if (chart) chart_readout(d, mx, my, th, px, r);
    else if (d.type == data::time) time_readout(d, f, mx, th, r);
    else cartesian_readout(d, f, mx, th, r);
    return r;
}

readout_box place_readout_box(const readout_result& r, const page_frame& f, int mx, int my, int th, int widest,
                              int top_margin)
{
    readout_box b;
    b.width = widest + 4;
    b.height = (r.h + 3) * (th - 2) / 2;
    if (r.chart) {
        // The box goes on the mouse's side of the plotted point, away from the arrow: an angle of
        // 180 puts it to the left. Chart boxes return before the margin checks below.
        const bool left_side = r.angle > 90 || r.angle <= -90;
        b.left = left_side ? mx - b.width - th / 2 : mx + th / 2;
        if (r.angle >= 0) b.top = left_side ? my + th / 2 : my + 3 * th / 2;
        else b.top = my - b.height - th / 2;
        return b;
    }
    b.left = mx + th / 2;
    b.top = my - b.height - th / 2;
    // Mirrors the box about the mouse. With mx = 500, th = 16 and width 100, left moves from 508
    // to 392, keeping the same gap of 8 pixels. The vertical flip works the same way.
    if (b.left + b.width > 1.9 * f.left + f.width) b.left = 2 * mx - b.width - b.left;
    if (b.top < f.top / 10 + top_margin) b.top = 2 * my - b.top - b.height;
    return b;
}

void store_readout_marker(data& d, const readout_result& r, const readout_box& box, const page_frame& f, int mx)
{
    if (!r.shown || !f.usable()) return;
    auto put = [](char (&row)[data::markers][80], int n, const std::string& text) {
        // strncpy adds no terminator when the text fills the 79 characters, so the last byte is
        // set explicitly; longer texts are cut.
        std::strncpy(row[n], text.c_str(), 79);
        row[n][79] = '\0';
    };
    if (r.chart) {
        // The marker number is read but not advanced, so another call with the same number
        // overwrites this marker. A number outside the arrays stores nothing.
        const int n = d.smarkn;
        if (n < 0 || n >= data::markers) return;
        for (std::size_t i = 0; i < r.lines.size(); ++i)
            if (r.marker_row[i] >= 0 && r.marker_row[i] < 6) put(d.smarktext[r.marker_row[i]], n, r.lines[i]);
        d.smarkdx[n] = box.left - mx;
        return;
    }
    const int n = d.cmarkn;
    if (n < 0 || n >= data::markers) return;
    for (std::size_t i = 0; i < r.lines.size(); ++i)
        if (r.marker_row[i] >= 0 && r.marker_row[i] < 6) put(d.cmarktext[r.marker_row[i]], n, r.lines[i]);
    // The position is kept as a fraction of the frame, so it scales with the frame size: mx = 300
    // with left 100 and width 800 stores 0.25. The box offset beside it stays in pixels, and the
    // vertical fraction refers to the box's bottom edge.
    d.cmarkx[n] = static_cast<double>(mx - f.left) / f.width;
    d.cmarkdx[n] = box.left - mx;
    d.cmarky[n] = static_cast<double>(box.top + box.height - f.top) / f.height;
}
