/*
 * Turns the x range of a graph record into a plan of ticks, labels and an optional caption, with
 * positions in pixels from the left edge of the plot. A logarithmic axis is worked out from the
 * extremes alone and leaves the record as it was. A linear axis first has slot 12 of the record's
 * scale arrays filled, and the ticks are then read from that slot, so the scaling has to come
 * first. Square plane plots take their pixel step from the vertical axis instead.
 */
#include "graph/x_axis.h"

#include <algorithm>
#include <cmath>

#include "design/axis_scaling.h"
#include "graph/plot_text.h"
#include "numeric/number_text.h"

namespace {

constexpr double two_pi = 6.283185307179586;
constexpr int offset_limit = 65000;
// A grid never holds more lines than this, whatever the record says.
constexpr int max_ticks = 5000;
constexpr int finest_level = 5;

// Converting a double outside the range of int is undefined, so the value is limited before the
// cast. NaN would pass through the clamp and is caught first.
int clamp_offset(double v)
{
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, double{-offset_limit}, double{offset_limit}));
}

// ---- logarithmic axis ----

struct log_axis {
    const page_frame& f;
    const page_scale& s;
    x_axis_plan& plan;
    // Logarithm of the left end of the axis. Pixel 0 stands for this value.
    double e1 = 0;
    // Reference decade: a level l in the methods below means the power of ten g + l.
    int g = 0;
    // Pixels per decade.
    double h = 0;
    int font = 8;
    bool decade_labelled = false;
    bool remembered = false;
    int remembered_decade = 0;

    // Offset of the value v (in units of decade g + l).
    int offset(double v, int l) const { return clamp_offset((std::log10(v) + l - (e1 - g)) * h); }
    bool inside(int x) const { return x >= -s.sx(1) && x <= f.width + s.sx(1); }

    void add(int x, std::string label, int below)
    {
        if (plan.ticks.size() >= max_ticks) return;
        plan.ticks.push_back({x, true, std::move(label), below, font});
    }

    // The lines of `level` between value a and a + 10^-(level-1) step units, then their own
    // subdivisions.
    void subdivide(double a, double span, int l, int level)
    {
        if (level > finest_level) return;
        // An interval that lies wholly off the axis holds no line to draw.
        const int from = offset(a, l), to = offset(a + span, l);
        if (to < -s.sx(1) || from > f.width + s.sx(1)) return;
        const int d = to - from;
        // An interval is divided only when wider than a quarter of the frame, in tenths above half
        // the frame and in fifths otherwise. With a frame and a decade of 600 pixels, 1 to 2
        // covers 180 pixels, so the lines fall at 1.2, 1.4, 1.6 and 1.8.
        if (d <= f.width / 4) return;
        const int step = d > f.width / 2 ? 1 : 2;
        const double unit = span / 10;
        static const char* formats[finest_level + 1] = {"", "%.1f", "%.2f", "%.3f", "%.4f", "%.5f"};
        for (int i = 0; i <= 9 / step; ++i) {
            const double v = a + i * step * unit;
            const int x = offset(v, l);
            // The first level leaves its parent line as it is; finer levels label it again.
            if (inside(x) && (level > 1 || i > 0)) {
                add(x, c_number(formats[level], v), s.sy(6));
                remembered = true;
                remembered_decade = l;
            }
            // Each part is tested again by its own width. The recursion ends when a part is too
            // narrow, lies off the axis or would pass finest_level, which is also the last index
            // of the format table.
            subdivide(v, step * unit, l, level + 1);
        }
    }
};

void plan_log_axis(data& d, const page_frame& f, const page_scale& s, x_axis_plan& plan)
{
    const double unit = d.param.lhz ? two_pi : 1.0;
    if (!(d.xmin > 0) || !(d.xmax > 0)) return;
    const double e1 = std::log10(d.xmin / unit);
    const double e2 = std::log10(d.xmax / unit);
    // The width is divided by e2 - e1 below, so an empty or reversed range leaves the plan without
    // ticks.
    if (!std::isfinite(e1) || !std::isfinite(e2) || e2 - e1 < 1e-10) return;
    const double f1 = std::floor(e1);
    const double f2 = std::floor(e2);
    // A start just above a decade counts from the next one: e1 = 2.03 gives g = 3, while 2.5 gives
    // 2. The loop below begins at l = -1 so that the lines of the decade before g are still drawn.
    const int g = static_cast<int>((e1 - f1 < 0.05 && e1 != f1) ? f1 + 1 : f1);
    const int g2 = static_cast<int>((e2 - f2 < 0.05 || e2 == f2) ? f2 : f2 + 1);

    log_axis a{f, s, plan};
    a.e1 = e1;
    a.g = g;
    a.h = std::trunc(f.width / (e2 - e1));
    for (int l = -1; l <= g2 - g; ++l) {
        for (int o = 1; o <= 9; ++o) {
            const int x = a.offset(o, l);
            if (a.inside(x)) {
                if (o == 1) {
                    a.font = 10;
                    a.add(x, format_value(std::pow(10.0, g + l), 3, false, ""), s.sy(20));
                    a.decade_labelled = true;
                } else {
                    a.add(x, c_int("%d", o), s.sy(6));
                    a.remembered = true;
                    a.remembered_decade = l;
                }
            }
            a.subdivide(o, 1.0, l, 1);
        }
    }
    // Digits alone do not tell the magnitude. An axis from 200 to 800 shows only 2 to 8, so the
    // caption supplies the factor 100, taken from the last decade that had a line.
    if (!a.decade_labelled && a.remembered) {
        plan.caption = "X " + format_value(std::pow(10.0, g + a.remembered_decade), 3, false, "");
        plan.caption_below = s.sy(20);
        plan.caption_font = 10;
    }
}

// ---- linear axis ----

bool is_plane(const data& d)
{
    return d.type == data::s_plane || d.type == data::z_plane;
}

// Widens the x extremes (and curve 0's) for the scaling as each kind wants, scales axis 12 and
// puts the extremes and the kind back.
void scale_x_axis(data& d)
{
    // The scaling reads its range from the record, so these slots are borrowed for the call and
    // restored after it.
    const double saved_min12 = d.ymin[12], saved_max12 = d.ymax[12];
    const double saved_min0 = d.ymin[0], saved_max0 = d.ymax[0];
    const std::int8_t saved_type = d.type;
    const double span = std::max(1e-100, d.xmax - d.xmin);
    const bool z_plane = d.type == data::z_plane && d.param.z;
    if (z_plane && d.lsquare) {
        d.xmax = std::max(d.xmax, 0.999999);
        d.xmin = std::min(d.xmin, -0.999999);
        d.ymax[12] = d.xmax;
        d.ymin[12] = d.xmin;
        // One radius for both directions keeps zero in the middle and takes in the unit circle.
        const double r = std::max({d.ymax[12], -d.ymin[12], d.ymax[0], -d.ymin[0]});
        d.ymax[12] = r;
        d.ymin[12] = -r;
        d.ymin[0] = std::min({d.ymin[0], d.ymin[1], -0.999999});
        d.ymax[0] = std::max({d.ymax[0], d.ymax[1], 0.999999});
    } else if (z_plane) {
        // The padding comes from the range before it is widened: -0.5 to 0.8 gives 0.13, and the
        // limits become -1.23 and 1.23.
        const double pad = std::max(1e-100, d.ymax[12] - d.ymin[12]) / 10;
        d.ymax[12] = std::max(d.ymax[12], 1.1) + pad;
        d.ymin[12] = std::min(d.ymin[12], -1.1) - pad;
        d.ymin[0] *= 1.1;
        d.ymax[0] *= 1.1;
    } else if (d.type == data::s_plane && d.lsquare) {
        d.ymax[12] = std::max({d.ymax[12], -d.ymin[12], d.ymax[0], -d.ymin[0]});
        d.ymin[12] = -d.ymax[12];
    } else {
        d.ymin[12] = d.xmin - span / 10;
        d.ymax[12] = d.xmax + span / 10;
        if (!is_plane(d)) d.type = 6;
    }
    scale_graph_axis(d, 12, d.ymaxscale, d.yminscale, d.ndiv, true);
    d.ymin[12] = saved_min12;
    d.ymax[12] = saved_max12;
    d.ymin[0] = saved_min0;
    d.ymax[0] = saved_max0;
    d.type = saved_type;
}

void plan_square_grid(const data& d, const page_frame& f, const page_scale& s, x_axis_plan& plan)
{
    plan.dashed_on_paper = false;
    const int ny = std::max(1, d.ndiv[0]);
    const double range0 = d.ymaxscale[0] - d.yminscale[0];
    const double range12 = d.ymaxscale[12] - d.yminscale[12];
    const double a = range0 / ny;
    // A plot lower than its division count would give a step of 0 pixels and a loop that never
    // ends: the step is at least one pixel.
    const int p = std::max(1, range0 == 0 ? 1 : clamp_offset(f.height * a / range0));
    const int P = range12 == 0 ? 1 : clamp_offset(f.width * (-d.yminscale[12]) / range12);
    const int below = s.sy(10);
    // Zero may lie outside the frame, so the loop runs on while either side can still reach it,
    // and each line is tested on its own before it is added.
    for (int r = 1; plan.ticks.size() < max_ticks; ++r) {
        const long long reach = static_cast<long long>(r - 1) * p;
        if (!(P + reach < f.width || P - reach > 0)) break;
        const long long right = P + static_cast<long long>(r) * p;
        const long long left = P - static_cast<long long>(r) * p;
        if (right < f.width) plan.ticks.push_back({static_cast<int>(right), true, axis_value_text(r * a), below, 8});
        if (left > 0) plan.ticks.push_back({static_cast<int>(left), true, axis_value_text(-r * a), below, 8});
    }
    plan.ticks.push_back({P, false, "0", below, 8});
}

void plan_linear_axis(data& d, const page_frame& f, const page_scale& s, x_axis_plan& plan)
{
    scale_x_axis(d);
    if (d.points && d.lsquare && !d.lpolar) {
        plan_square_grid(d, f, s, plan);
    } else {
        const int nx = std::clamp(d.ndiv[12], 1, max_ticks);
        const double lo = d.yminscale[12];
        const double range = d.ymaxscale[12] - lo;
        const double step = range / nx;
        const double span = std::max(1e-100, d.xmax - d.xmin);
        // Without points, the record's own span fills the frame and the wider scaled range runs
        // past it. For a width of 600, data from 0 to 10 and a scale from -2 to 12, wa is 840 and
        // x0 is 120, which puts value 0 at pixel 0 and 10 at 600.
        const int wa = clamp_offset(f.width * range / span);
        const int x0 = clamp_offset(wa * (d.xmin - lo) / std::max(1e-100, range));
        for (int i = 0; i <= nx; ++i) {
            const int x = d.points ? static_cast<int>(std::int64_t{i} * f.width / nx)
                                   : static_cast<int>(std::int64_t{i} * wa / nx - x0);
            if (x < -s.sx(5) || x > f.width + s.sx(20)) continue;
            // A grid value that is rounding residue of a multiple of the step is zero: the
            // time axis starts at "0", not at "4.24e-07 f".
            double v = i * step + lo;
            if (std::fabs(v) < 1e-6 * std::fabs(step)) v = 0;
            std::string label;
            if (d.points) label = axis_value_text(std::fabs(v) < 1e-8 ? 0.0 : v);
            else label = format_value(v, 3, false, "");
            plan.ticks.push_back({x, !d.lpolar, label, s.sy(10), 8});
        }
    }
    if (d.type == data::s_plane) {
        // Zero is placed within the scaled range, the same mapping as the ticks of a points plot.
        // When the range does not contain zero, the position falls outside the frame.
        plan.imaginary_axis = true;
        plan.imaginary_x = clamp_offset(f.width * (0 - d.yminscale[12]) /
                                        std::max(1e-100, d.ymaxscale[12] - d.yminscale[12]));
    }
}

}  // namespace

x_axis_plan plan_x_axis(data& d, const page_frame& f, const page_scale& s)
{
    x_axis_plan plan;
    // An unusable frame gives the default plan, and the record is not scaled.
    if (!f.usable()) return plan;
    if (d.llogx) plan_log_axis(d, f, s, plan);
    else plan_linear_axis(d, f, s, plan);
    return plan;
}
