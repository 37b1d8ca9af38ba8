/*
 * Lays out a graph page: its plot rectangle, colours, curve-to-axis assignment, grid rows,
 * legends, marker tags and x readouts. The assign functions store the axis of each curve in
 * `cstyle` (0 hidden, 1 left, 2 right), and curves_on_axes reads it back for the grid and the
 * legends. plan_cartesian_grid then rescales the curves in the record itself, and the legends are
 * placed with those same scales, so the grid must be planned before them.
 */
#include "graph/plot_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "design/axis_scaling.h"
#include "graph/plot_text.h"
#include "numeric/number_text.h"

namespace {

constexpr double two_pi = 6.283185307179586;

// Division counts come from the scaler (at least 1) or from a design file; a grid never draws
// more lines than this.
constexpr int max_grid_divisions = 1000;

int divisions(const data& d, int curve)
{
    return std::clamp(d.ndiv[curve], 1, max_grid_divisions);
}

// Keeps loops over curves inside the per-curve arrays, whatever `ny` says.
int curve_count(const data& d)
{
    return std::clamp(d.ny, 0, data::axes);
}

}  // namespace

// The minimum of 1 keeps a thin line from rounding to zero width on paper.
int page_scale::pen(int w) const
{
    if (!printing) return w;
    return std::max(1, sx(w));
}

page_frame compute_page_frame(int target_width, int target_height, int label_width, int stripheight,
                              bool copying, const page_scale& scale)
{
    page_frame f;
    // The width takes this margin off both sides, so the right axis has as much room for numbers
    // as the left.
    f.left = label_width + scale.sx(5);
    f.top = scale.printing ? scale.sy(80) : stripheight + 32;
    f.width = target_width - 2 * f.left;
    // The x title and the design title sit 35 to 42 units under the plot, so paper keeps the
    // screen's 60 units below it (40 would put them off the page).
    f.height = target_height - f.top - scale.sy(60);
    // Done after the height is computed, so a copy has the same plot size and only sits higher.
    // With a strip of 30, a target height of 600 and 60 units below, the top goes from 62 to 32
    // and the height stays 478.
    if (copying) f.top -= stripheight;
    return f;
}

graph_colors pick_graph_colors(const Color& p, bool paper)
{
    graph_colors c{};
    if (paper) {
        c = {{p.cur1prcolor, p.cur2prcolor, p.cur3prcolor}, p.baseprcolor, p.gridprcolor, p.txtprcolor,
             Color::rgb(255, 255, 255)};
    } else {
        c = {{p.cur1grcolor, p.cur2grcolor, p.cur3grcolor}, p.basegrcolor, p.gridgrcolor, p.txtgrcolor,
             p.backgrcolor};
    }
    return c;
}

namespace {

void hide_curves(data& d)
{
    // place_roles writes only the curves that are shown, so every other curve must be reset first
    // or it would keep an old axis.
    for (int k = 0; k < curve_count(d); ++k) d.cstyle[k] = 0;
}

// The first shown of three roles takes the left axis, the others the right axis.
void place_roles(data& d, const int curve[3], const bool shown[3])
{
    bool left_taken = false;
    for (int i = 0; i < 3; ++i) {
        if (!shown[i]) continue;
        d.cstyle[curve[i]] = left_taken ? 2 : 1;
        left_taken = true;
    }
}

}  // namespace

// Curves 0 to 2 and 3 to 5 are two forms of the same roles. With `ltrace3`, `ldb` picks the whole
// triple; otherwise magnitude follows `ldb` (0 or 3), phase follows `ldeg` (1 or 4), and delay is
// curve 2.
void assign_frequency_axes(data& d, const graph_colors& c)
{
    hide_curves(d);
    if (d.ltrace3) {
        for (int t = 0; t < 3; ++t) d.ccolor[t] = d.ccolor[t + 3] = c.cur[t];
        // Changes the record, and must come before `shown` is filled below so that the delay is
        // left out.
        if (d.lnodelay3) d.ldelay = 0;
    } else {
        for (int t = 0; t < 3; ++t) d.ccolor[t] = c.cur[t];
        d.ccolor[3] = c.cur[0];
        d.ccolor[4] = c.cur[1];
    }
    const bool phase_first = d.ltrace3 ? d.ldb != 0 : d.ldeg != 0;
    const int curve[3] = {d.ldb ? 0 : 3, phase_first ? 1 : 4, (d.ltrace3 && !d.ldb) ? 5 : 2};
    const bool shown[3] = {d.lmag != 0, d.lphase != 0, d.ldelay != 0};
    place_roles(d, curve, shown);
}

// The order of roles is step, ramp, impulse: with only ramp and impulse shown, ramp takes the left
// axis and impulse the right.
void assign_time_axes(data& d, const graph_colors& c)
{
    hide_curves(d);
    for (int t = 0; t < 3; ++t) d.ccolor[t] = c.cur[t];
    const int curve[3] = {0, 1, 2};
    const bool shown[3] = {d.lstep != 0, d.lramp != 0, d.limpulse != 0};
    place_roles(d, curve, shown);
}

// Both lists are in ascending curve index; the first two entries on the right become the two
// right-hand number columns.
axis_use curves_on_axes(const data& d)
{
    axis_use u;
    for (int k = 0; k < curve_count(d); ++k) {
        if (d.cstyle[k] == 1) u.left.push_back(k);
        if (d.cstyle[k] == 2) u.right.push_back(k);
    }
    return u;
}

// Pixels from the low end of the axis, truncated toward zero: 2.5 on an axis from 0 to 10 over 400
// pixels gives 100.
int map_offset(double v, double lo, double hi, int extent, double floor)
{
    // The floor stands in for an empty range only: a curve whose whole axis is smaller than the
    // floor (the ramp response of a gigahertz filter spans some picoseconds) keeps its own scale,
    // or it would be drawn squeezed against the bottom of its axis, away from its numbers.
    const double span = hi - lo;
    const double r = span > 0 && std::isfinite(span) ? span : floor;
    double h = extent * (v - lo) / r;
    // NaN must be caught before the clamp, which would let it through to the integer conversion;
    // infinities are handled by the clamp.
    if (std::isnan(h)) return 0;
    h = std::clamp(h, -65000.0, 65000.0);
    return static_cast<int>(h);
}

std::string axis_number_text(const data& d, int curve, double v)
{
    // A value within 1% of the axis range counts as zero, so a rounding remainder such as 5e-17 on
    // an axis from -1 to 1 is not printed as a number.
    if (std::fabs(v) <= 0.01 * std::fabs(d.ymaxscale[curve] - d.yminscale[curve])) v = 0;
    if (d.lunits[curve]) return format_value(v, 3, false, " ");
    return axis_value_text(v);
}

// Returns an undrawn grid, with the scales untouched, unless exactly one curve is on the left
// axis.
cartesian_grid plan_cartesian_grid(data& d, const page_frame& f)
{
    cartesian_grid g;
    const axis_use use = curves_on_axes(d);
    if (use.left.size() != 1) return g;
    const int m = use.left[0];
    g.drawn = true;
    g.left_curve = m;
    // The left curve is scaled first because the calls for the other curves take it as their
    // reference.
    scale_graph_axis(d, m, d.ymaxscale, d.yminscale, d.ndiv, true);
    for (int u = 0; u < curve_count(d); ++u)
        if (u != m) scale_graph_axes(d, m, u, d.ymaxscale, d.yminscale, d.ndiv);
    g.right_count = static_cast<int>(std::min<std::size_t>(use.right.size(), 2));
    for (int i = 0; i < g.right_count; ++i) g.right_curves[i] = use.right[i];

    // Read after scaling, which may have changed the division count.
    const int n = divisions(d, m);
    for (int F = 0; F <= n; ++F) {
        grid_row row;
        // Lines count down from the top and labels up from the bottom, since values grow with F.
        // With height 400 and 4 divisions, F = 1 draws its line at top + 100 and puts its number,
        // a quarter up the range, at top + 300. The 64-bit product avoids overflow.
        row.y = f.top + static_cast<int>(std::int64_t{f.height} * F / n);
        row.label_y = f.top + static_cast<int>(std::int64_t{f.height} * (n - F) / n);
        auto value = [&](int curve) {
            // Right-hand curves are divided by the left curve's n as well, so their numbers fall
            // on the same grid lines.
            const double step = (d.ymaxscale[curve] - d.yminscale[curve]) / n;
            return axis_number_text(d, curve, F * step + d.yminscale[curve]);
        };
        row.left = value(m);
        if (use.right.size() == 1) row.right = value(use.right[0]);
        if (use.right.size() == 2) {
            row.right = value(use.right[0]);
            row.right2 = value(use.right[1]);
        }
        g.rows.push_back(row);
    }
    return g;
}

namespace {

// The y pixel of curve k's value v, limited to the plot area.
int curve_row(const data& d, const page_frame& f, int k, double v)
{
    // The floor matters only when the axis range is empty or not finite; see map_offset.
    const double floor = (k == 2 && d.lfreq) ? 1e-100 : 1e-10;
    const int y = f.top + f.height - map_offset(v, d.yminscale[k], d.ymaxscale[k], f.height, floor);
    return std::clamp(y, f.top, f.bottom());
}

int title_row(const data& d, const page_frame& f, int k, int point, const page_scale& s)
{
    const double v = d.y[k][std::clamp(point, 0, data::curve_points - 1)];
    const int y = curve_row(d, f, k, v);
    // Text goes toward the middle of the plot: on an axis from 0 to 10, a value of 2 gets its
    // title 20 units above the curve, a value of 8 gets it 5 units below.
    const bool below_middle = (d.yminscale[k] + d.ymaxscale[k]) / 2 > v;
    return below_middle ? y - s.sy(20) : y + s.sy(5);
}

}  // namespace

std::vector<legend_text> plan_legends(const data& d, const page_frame& f, int text_height,
                                      const page_scale& s)
{
    std::vector<legend_text> out;
    const axis_use use = curves_on_axes(d);
    if (use.left.size() == 1) {
        const int m = use.left[0];
        // The left title sits by the curve's first point, while the right titles below sit by the
        // last one.
        out.push_back({d.ytitle[m], d.ccolor[m], f.left + s.sx(10), title_row(d, f, m, 0, s), false});
    }
    const int last = std::clamp(d.npts, 0, data::curve_points - 1);
    if (use.right.size() == 1 || use.right.size() == 2) {
        int previous = 0;
        for (std::size_t i = 0; i < use.right.size(); ++i) {
            const int r = use.right[i];
            int y = title_row(d, f, r, last, s);
            // A second right title closer than one text height moves down by that height: rows 100
            // and 108 with height 16 become 100 and 124.
            if (i == 1 && std::abs(y - previous) < text_height) y += text_height;
            previous = y;
            out.push_back({d.ytitle[r], d.ccolor[r], f.right() - s.sx(10), y, true});
        }
    }
    return out;
}

std::vector<int> marker_tag_rows(const data& d)
{
    static constexpr int time_rows[6] = {1, 2, 3, 3, 4, 5};
    static constexpr int other_rows[5] = {3, 1, 4, 2, 5};
    std::vector<int> rows;
    const int ny = curve_count(d);
    for (int i = 1; i <= ny; ++i) {
        int r = 0;
        if (d.type == data::time) {
            if (i > 6) break;
            r = time_rows[i - 1];
        } else {
            if (i > 5) break;
            r = other_rows[i - 1];
        }
        // A row counts back from the last curve. With 3 time curves, rows 1, 2, 3 test curves 2,
        // 1, 0; with 5 curves of another type, rows 3, 1, 4, 2, 5 test curves 2, 4, 1, 3, 0. Rows
        // of hidden curves are dropped.
        const int curve = ny - r;
        if (curve >= 0 && curve < data::axes && d.cstyle[curve] > 0) rows.push_back(r);
    }
    return rows;
}

std::string point_x_text(const data& d, double x, bool keep_zeros)
{
    // `ownparam` gives farads whatever the kind, which is why the ohm case excludes it. A kind not
    // listed here falls through to the frequency units below.
    if (d.lsense) {
        if (d.senskind == 4 && !d.ownparam) return format_value(x, 4, keep_zeros, "Ohm");
        if (d.senskind == 2 || d.ownparam) return format_value(x, 4, keep_zeros, "F");
        if (d.senskind == 3) return format_value(x, 4, keep_zeros, "H");
        if (d.senskind == 33) return c_number("%.4G", x);
    }
    // x is in radians per second, so 6283.185 is shown as 1000 hertz; a prototype stays in r/s
    // even when hertz is selected.
    if (d.param.lhz && !d.protoproto) return format_value(x / two_pi, 4, keep_zeros, "Hz");
    return format_value(x, 4, keep_zeros, "r/s");
}
