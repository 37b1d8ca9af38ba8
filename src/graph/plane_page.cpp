/*
 * Computes the geometry of a pole-zero plane in device pixels: grid rows, marks, constant-Q lines,
 * circles and legends, without drawing anything. The plans read the scaled ranges of axis 0
 * (vertical) and axis 12 (horizontal) and the division count, so scale_plane_axes and the
 * horizontal scaling must come first. A page_frame then maps these ranges to the page.
 * plane_origin and the clipping helper work relative to the frame, while the finished points and
 * labels are in page coordinates. Most functions only read the record; scaling, the stored origin
 * and the placed marks are written back into it.
 */
#include "graph/plane_page.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "design/axis_scaling.h"
#include "graph/plot_text.h"
#include "numeric/number_text.h"

namespace {

// Offsets are held within this bound before they become integers, since converting a double beyond
// the range of int is undefined.
constexpr double offset_limit = 65000;
// Smallest range divided by, so an axis whose two ends coincide does not divide by zero.
constexpr double plane_floor = 1e-100;
constexpr double rad_to_deg = 57.29577951308232;

double clamp_offset(double v)
{
    // std::clamp would pass a NaN through to the integer conversion, so it becomes 0 here.
    if (std::isnan(v)) return 0;
    return std::clamp(v, -offset_limit, offset_limit);
}

// The nearest integer, a tie going to the lower one.
int round_down_tie(double v)
{
    // 2.5 gives ceil(2.0) = 2, 2.6 gives 3 and -2.5 gives -3.
    return static_cast<int>(std::ceil(clamp_offset(v) - 0.5));
}

double xlo(const data& d) { return d.yminscale[12]; }
double xhi(const data& d) { return d.ymaxscale[12]; }
double ylo(const data& d) { return d.yminscale[0]; }
double yhi(const data& d) { return d.ymaxscale[0]; }
double xrange(const data& d) { return std::max(xhi(d) - xlo(d), plane_floor); }
double yrange(const data& d) { return std::max(yhi(d) - ylo(d), plane_floor); }

bool z_domain(const data& d) { return d.type == data::z_plane || d.param.z; }

}  // namespace

void scale_plane_axes(data& d)
{
    // The extremes are widened only for the scaling call and put back afterwards, so the record
    // keeps those of its data.
    const double saved_min = d.ymin[0], saved_max = d.ymax[0];
    if (d.lsquare && d.type == data::z_plane) {
        // A square z plane must cover both mark sets and practically the whole unit circle: data
        // within -0.5 to 0.5 is still scaled for -0.999999 to 0.999999.
        d.ymin[0] = std::min({d.ymin[0], d.ymin[1], -0.999999});
        d.ymax[0] = std::max({d.ymax[0], d.ymax[1], 0.999999});
    }
    scale_graph_axis(d, 0, d.ymaxscale, d.yminscale, d.ndiv, true);
    d.ymin[0] = saved_min;
    d.ymax[0] = saved_max;
    // From here the second mark set takes over everything of the first, so that poles and zeros
    // are placed on one scale. This has to follow the restoring above, or the widened extremes
    // would be copied.
    d.ymin[1] = d.ymin[0];
    d.ymax[1] = d.ymax[0];
    d.yminloc[1] = d.yminloc[0];
    d.ymaxcol[1] = d.ymaxcol[0];
    d.yminuser[1] = d.yminuser[0];
    d.ymaxuser[1] = d.ymaxuser[0];
    d.ymingraf[1] = d.ymingraf[0];
    d.ymaxgraf[1] = d.ymaxgraf[0];
    d.yminauto[1] = d.yminauto[0];
    d.ymaxauto[1] = d.ymaxauto[0];
    d.ymaxset[1] = d.ymaxset[0];
    d.yminset[1] = d.yminset[0];
}

gpoint plane_origin(const data& d, const page_frame& f)
{
    // An end at exactly zero is replaced by a tiny value. The result is relative to the frame and
    // truncated: for -4 to 1 over 500 pixels the imaginary axis lies at 4 * 500 / 5 = 400. It can
    // lie outside the frame when zero is out of range.
    const double lo = xlo(d) == 0 ? 1e-6 : xlo(d);
    const double hi = yhi(d) == 0 ? 1e-6 : yhi(d);
    const double x0 = (0 - lo) * f.width / std::max(xhi(d) - lo, plane_floor);
    const double y0 = f.height * hi / std::max(hi - ylo(d), plane_floor);
    return {static_cast<int>(clamp_offset(x0)), static_cast<int>(clamp_offset(y0))};
}

gpoint plane_point(const data& d, const page_frame& f, double re, double im)
{
    // Offsets are rounded from the lower left corner, and dy is subtracted because page rows grow
    // downward. For -4 to 1 over 500 pixels, re = -2 gives dx = 200.
    const int dx = round_down_tie(f.width * (re - xlo(d)) / xrange(d));
    const int dy = round_down_tie(f.height * (im - ylo(d)) / yrange(d));
    return {f.left + dx, f.top + f.height - dy};
}

std::vector<plane_row> plan_plane_rows(const data& d, const page_frame& f)
{
    std::vector<plane_row> rows;
    // At least one division keeps the step and the rows below from dividing by zero; the upper
    // bound limits the number of rows.
    const int n = std::clamp(d.ndiv[0], 1, 1000);
    const double step = (yhi(d) - ylo(d)) / n;
    for (int F = 0; F <= n; ++F) {
        plane_row r;
        // Lines are counted from the top and labels from the bottom, so a row's label belongs
        // beside the line of row n - F. With height 100 and n = 3, row 1 has its line at 33 and
        // its label at 66, which is the line of row 2. The 64-bit product cannot overflow.
        r.y = f.top + static_cast<int>(std::int64_t{f.height} * F / n);
        r.label_y = f.top + static_cast<int>(std::int64_t{f.height} * (n - F) / n);
        r.label = axis_number_text(d, 0, F * step + ylo(d));
        rows.push_back(r);
    }
    return rows;
}

int plane_real_axis_row(const data& d, const page_frame& f)
{
    // The row is not held to the frame; when zero lies outside the vertical range, so does the
    // result.
    return f.top + static_cast<int>(clamp_offset(f.height * yhi(d) / yrange(d)));
}

std::string q_label(double q)
{
    // The fourth digit keeps values such as 1230 out of exponent notation, which three digits
    // would give.
    return c_number(q >= 1000 ? "%.4g" : "%.3g", q);
}

namespace {

// One end of a Q-line piece and the edge it lies on.
enum class edge { left, right, top, bottom };

// What is left of a line after clipping: its two ends relative to the frame, and the edge each
// lies on, which decides where the Q label goes.
struct clipped_piece {
    bool visible = false;
    gpoint end[2];
    edge at[2];
};

// The piece of the line y = y0 - k (x - x0) over 0..w, cut to the band 0..h.
clipped_piece clip_piece(double x0, double y0, double k, int w, int h)
{
    clipped_piece c;
    // Starts with the line across the full width and pulls each end in to the edge it crosses.
    // With w = h = 100, x0 = 100, y0 = 50 and k = -1 the left end (0, -50) moves to (50, 0) on the
    // top edge, and the right end stays at (100, 50).
    double ax = 0, ay = y0 + k * x0, bx = w, by = y0 - k * (w - x0);
    edge ea = edge::left, eb = edge::right;
    auto cut = [&](double& px, double& py, edge& e, double other_x, double other_y) {
        if (py < 0 || py > h) {
            const double yb = py < 0 ? 0 : h;
            // Both ends beyond the same edge leave nothing to see. Past this test the two heights
            // differ, so the division below is by a nonzero number.
            if ((py < 0 && other_y < 0) || (py > h && other_y > h)) return false;
            px = px + (other_x - px) * (yb - py) / (other_y - py);
            py = yb;
            e = yb == 0 ? edge::top : edge::bottom;
        }
        return true;
    };
    if (!cut(ax, ay, ea, bx, by) || !cut(bx, by, eb, ax, ay)) return c;
    c.visible = true;
    c.end[0] = {static_cast<int>(clamp_offset(ax)), static_cast<int>(clamp_offset(ay))};
    c.end[1] = {static_cast<int>(clamp_offset(bx)), static_cast<int>(clamp_offset(by))};
    c.at[0] = ea;
    c.at[1] = eb;
    return c;
}

}  // namespace

q_lines_plan plan_q_lines(const data& d, const page_frame& f)
{
    q_lines_plan plan;
    if (!f.usable()) return plan;
    const gpoint o = plane_origin(d, f);
    // The lines start from poles in the left half, so the origin must lie right of the left edge
    // and strictly between top and bottom.
    if (o.x <= 0 || o.y <= 0 || o.y >= f.height) return plan;
    const double py = f.height / yrange(d), px = f.width / xrange(d);
    const double hi = yhi(d) == 0 ? 1e-6 : yhi(d);
    auto angle = [&](double q) {
        // A pole pair of quality Q has an imaginary to real ratio of sqrt(4Q^2 - 1). The angle is
        // the one seen on the page, with the different pixel scales of the two axes included.
        const double s = std::sqrt(std::max(0.0, 4 * q * q - 1));
        return std::atan(std::fabs(o.y * s * xlo(d) / hi) / o.x) * rad_to_deg;
    };

    // The last label at each edge, per half (0 upper piece, 1 lower piece).
    struct last_label {
        bool set = false;
        int at = 0;
    } last[4][2];
    auto place = [&](edge e, int half, gpoint p, double q) {
        const bool side = e == edge::left || e == edge::right;
        const int coordinate = side ? p.y : p.x;
        // Labels stack by height at the sides but run side by side at top and bottom, where they
        // need more room, above all with four digits. A label too close to the last one on its
        // edge is dropped, though its line stays.
        const int spacing = side ? 10 : (q >= 1000 ? 22 : 18);
        last_label& l = last[static_cast<int>(e)][half];
        if (l.set && std::abs(coordinate - l.at) < spacing) return;
        l = {true, coordinate};
        const std::string text = q_label(q);
        const int x = f.left + p.x, y = f.top + p.y;
        switch (e) {
        case edge::left: plan.labels.push_back({text, f.left - 28, y, page_text::left, page_text::middle}); break;
        case edge::right: plan.labels.push_back({text, f.right() + 8, y, page_text::left, page_text::middle}); break;
        case edge::top: plan.labels.push_back({text, x, f.top - 13, page_text::centre, page_text::top}); break;
        case edge::bottom: plan.labels.push_back({text, x, f.bottom() + 5, page_text::centre, page_text::top}); break;
        }
    };
    // The real axis carries Q = 0.5, labelled once at each side; both halves count it.
    place(edge::left, 0, {0, o.y}, 0.5);
    place(edge::right, 0, {f.width, o.y}, 0.5);
    last[static_cast<int>(edge::left)][1] = last[static_cast<int>(edge::left)][0];
    last[static_cast<int>(edge::right)][1] = last[static_cast<int>(edge::right)][0];

    double last_angle = 0;
    // Q in thousandths: steps of 0.001 below 0.6, 0.01 below 1, 0.1 below 10, 1 below 100, 10 on.
    for (long long qm = 500; qm < 10000000;) {
        // Counting in integer thousandths keeps rounding errors from piling up. The step is added
        // before use, so Q = 0.5 itself, the real axis, is not drawn as a line.
        long long step = qm < 600 ? 1 : qm < 1000 ? 10 : qm < 10000 ? 100 : qm < 100000 ? 1000 : 10000;
        qm += step;
        double q = qm / 1000.0;
        double a = angle(q);
        // The angle grows with Q, so every later line would be steeper still.
        if (a >= 89) break;
        // A rounder Q is preferred when it moves the line by less than one degree. With equal axis
        // scales 3.2 becomes 3 (81.0 against 80.4 degrees), while 1.4 stays, as Q = 1 lies about
        // nine degrees away.
        const double snapped = q < 1 ? std::round(q * 100) / 100 : q < 10 ? std::round(q) : q;
        if (snapped != q && std::fabs(angle(snapped) - a) < 1) {
            q = snapped;
            a = angle(q);
        }
        // Lines are kept about six degrees apart and away from the imaginary axis. With equal
        // scales the first one is Q = 0.503 at about 6.3 degrees.
        if (a - last_angle < 5.99999 || a >= 87.5) continue;
        last_angle = a;
        const double s = std::sqrt(4 * q * q - 1);
        q_line line;
        line.q = q;
        for (int half = 0; half < 2; ++half) {
            // The slope is turned from plane units into pixels; the sign selects the upper or the
            // lower pole of the pair.
            const double k = (half == 0 ? 1 : -1) * s * py / px;
            // The upper piece rises toward the left (poles lie left of the imaginary axis).
            const clipped_piece c = clip_piece(o.x, o.y, -k, f.width, f.height);
            // A half outside the frame gets no end points and no labels, but the line is still
            // added to the plan.
            if (!c.visible) continue;
            for (int e = 0; e < 2; ++e) {
                line.piece[half][e] = {f.left + c.end[e].x, f.top + c.end[e].y};
                place(c.at[e], half, c.end[e], q);
            }
        }
        plan.lines.push_back(line);
    }
    return plan;
}

plane_circle circle_points(const data& d, const page_frame& f, double radius)
{
    plane_circle c;
    c.radius = radius;
    const gpoint o = plane_origin(d, f);
    const double cx = f.left + o.x, cy = f.top + o.y;
    // With unequal axis scales the circle is an ellipse on the page, so each direction has its own
    // radius.
    const double rx = radius * f.width / xrange(d), ry = radius * f.height / yrange(d);
    // The quarters run upper right, upper left, lower left, lower right; each starts on the
    // horizontal axis and ends on the vertical one.
    static const int sx[4] = {1, -1, -1, 1}, sy[4] = {-1, -1, 1, 1};
    for (int q = 0; q < 4; ++q) {
        c.quarter[q].reserve(101);
        for (int i = 0; i <= 100; ++i) {
            const double t = i * std::numbers::pi / 200;
            // Points beyond the frame are pulled to its border, so an arc that leaves the frame
            // runs along the edge.
            const double x = std::clamp(cx + sx[q] * rx * std::cos(t), static_cast<double>(f.left), static_cast<double>(f.right()));
            const double y = std::clamp(cy + sy[q] * ry * std::sin(t), static_cast<double>(f.top), static_cast<double>(f.bottom()));
            c.quarter[q].push_back({static_cast<int>(x), static_cast<int>(y)});
        }
    }
    return c;
}

circles_plan plan_plane_circles(const data& d, const page_frame& f)
{
    circles_plan plan;
    if (!f.usable()) return plan;
    if (z_domain(d) && d.type == data::z_plane) {
        plan.circles.push_back(circle_points(d, f, 1.0));
        return plan;
    }
    if (d.type != data::s_plane || !d.lpolar) return plan;
    // Circles of the polar s plane are one vertical division apart: -4 to 4 in 8 divisions gives
    // radii 1, 2, 3 and so on, up to the farthest axis end or the limit on their number.
    const double dy = (yhi(d) - ylo(d)) / std::max(1, d.ndiv[0]);
    // Written as a negation so that a NaN step stops here as well.
    if (!(dy > 0)) return plan;
    const double reach = std::max({std::fabs(xlo(d)), std::fabs(xhi(d)), std::fabs(ylo(d)), std::fabs(yhi(d))});
    const gpoint o = plane_origin(d, f);
    const bool axis_inside = o.x >= 0 && o.x <= f.width;
    for (int k = 1; k <= max_plane_circles && k * dy <= reach; ++k) {
        const double r = k * dy;
        plan.circles.push_back(circle_points(d, f, r));
        // The radius labels stand beside the imaginary axis; when it is off the frame the circles
        // are planned without them.
        if (!axis_inside) continue;
        const std::string text = format_value(r, 4, false, "");
        const int ry = static_cast<int>(clamp_offset(r * f.height / yrange(d)));
        const int upper = o.y - ry, lower = o.y + ry;
        const int x = f.left + o.x + 10;
        // A circle touching the top edge has its label below the edge, since above it the text
        // would leave the frame.
        if (upper == 0) plan.labels.push_back({text, x, f.top, page_text::left, page_text::top});
        else if (upper > 0 && upper <= f.height) plan.labels.push_back({text, x, f.top + upper, page_text::left, page_text::bottom});
        if (lower >= 0 && lower <= f.height) plan.labels.push_back({text, x, f.top + lower, page_text::left, page_text::bottom});
    }
    return plan;
}

void store_plane_origin(data& d, const page_frame& f)
{
    // Unlike plane_origin, this gives page coordinates, rounded to the nearest pixel.
    d.iyzero = f.top + f.height + round_down_tie(f.height * ylo(d) / yrange(d));
    d.ixzero = f.left - round_down_tie(f.width * xlo(d) / xrange(d));
}

// Places one mark set (0 poles, otherwise zeros) and returns a count text for marks that cover
// each other. Entries are numbered from 1, which leaves 0 free in pzgroup for a mark standing
// alone. The positions are kept per set, but pzcount and pzgroup are overwritten by each call.
std::vector<page_text> place_plane_marks(data& d, int set, const page_frame& f)
{
    std::vector<page_text> counts;
    if (set == 0) d.repr = 0;
    const int n = std::clamp(d.np[set], 0, data::marks - 1);
    for (int i = 1; i <= n; ++i) {
        const gpoint p = plane_point(d, f, d.x[set][i], d.y[set][i]);
        d.pzpt[set][i].x = p.x;
        d.pzpt[set][i].y = p.y;
        d.pzcount[i] = 0;
        d.pzgroup[i] = 0;
    }
    for (int t = 1; t < n; ++t) {
        if (d.pzgroup[t] != 0) continue;
        for (int u = t + 1; u <= n; ++u) {
            if (d.pzgroup[u] != 0) continue;
            // Marks are grouped by pixel, not by value, so roots that differ slightly still count
            // as one spot.
            if (d.pzpt[set][u].x != d.pzpt[set][t].x || d.pzpt[set][u].y != d.pzpt[set][t].y) continue;
            // pzcount holds the marks beyond the first, and each new member copies the running
            // count. With marks 1, 3 and 5 on one pixel the counts become 2, 1 and 2.
            ++d.pzcount[t];
            d.pzcount[u] = d.pzcount[t];
            d.pzgroup[t] = t;
            d.pzgroup[u] = t;
        }
    }
    const bool shown = set == 0 ? d.lpoles != 0 : d.lzeros != 0;
    for (int i = 1; i <= n; ++i) {
        const int g = d.pzgroup[i];
        if (g == 0) continue;
        bool last = true;
        // Only the last member of a group writes the text, as it holds the full count; in the case
        // above mark 5 writes 3.
        for (int u = i + 1; u <= n; ++u) last = last && d.pzgroup[u] != g;
        if (!last || !shown) continue;
        counts.push_back({c_int("%d", d.pzcount[i] + 1), d.pzpt[set][i].x + 5, d.pzpt[set][i].y - 2});
        if (set == 0) d.repr = 1;
    }
    return counts;
}

std::string plane_unit_legend(const data& d)
{
    // Hertz is shown only while protoproto is clear; plane_scale_legend uses the same condition,
    // and the two must agree.
    return d.param.lhz && !d.protoproto ? "Fo (Hz)" : "Wo (r/s)";
}

std::string plane_scale_legend(const data& d)
{
    return d.param.lhz && !d.protoproto ? "Scale=Hz" : "Scale=r/s";
}
