/*
 * Converts mouse pixels to plane coordinates, moves the visible part of a pole-zero plane and
 * records which roots the pointer touches. Conversions read the drawn limits (`ymingraf`,
 * `ymaxgraf`), while zooming and dragging write the user limits, so a new view reaches the
 * conversions only once the page has been rescaled. A drag therefore keeps the edges of its press
 * and measures later pointer positions against them. Picking compares the pointer with the mark
 * pixels in `pzpt`, which must match the page as drawn.
 */
#include "graph/plane_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "design/axis_scaling.h"

namespace {

constexpr int vertical = 0;
constexpr int horizontal = data::x_axis;

// At least 1, because the pixel conversions divide by it.
double plot_width(const data& d) { return std::max(1, static_cast<int>(d.size.x)); }
double plot_height(const data& d) { return std::max(1, static_cast<int>(d.size.y)); }

// Curve 1 gets curve 0's vertical limits. The freeze copy comes last so that the tables receive
// the new limits; when the flag is up, the other four pointers must be valid.
void set_view(data& d, const plane_edges& e, const frozen_plane_limits& frozen) {
    for (int c : {vertical, 1}) {
        d.yminuser[c] = e.bottom;
        d.ymaxuser[c] = e.top;
    }
    d.yminuser[horizontal] = e.left;
    d.ymaxuser[horizontal] = e.right;
    for (int c : {vertical, 1, horizontal}) {
        d.yminset[c] = 1;
        d.ymaxset[c] = 1;
    }
    if (frozen.frozen != nullptr && *frozen.frozen) {
        for (int c = 0; c < data::axes; ++c) {
            frozen.minimum[c] = d.yminuser[c];
            frozen.maximum[c] = d.ymaxuser[c];
        }
        *frozen.divisions = d.ndivuser;
        *frozen.divisions_x = d.ndivuserx;
    }
}

}  // namespace

plane_edges drawn_edges(const data& d) {
    return {d.ymingraf[vertical], d.ymaxgraf[vertical], d.ymingraf[horizontal], d.ymaxgraf[horizontal]};
}

frozen_plane_limits splane_frozen_limits() { return {&planefrez, planemin, planemax, &planediv, &planedivx}; }
frozen_plane_limits zplane_frozen_limits() { return {&planezfrez, planezmin, planezmax, &planezdiv, &planezdivx}; }

// Rows grow downward, so the imaginary part falls from the top edge: with edges 10 and -10 over
// 200 pixels, a point 50 pixels below the plot's top gives 10 - 50 * 20 / 200 = 5.
plane_value plane_point_at(const data& d, int X, int Y, bool left_from_user) {
    const plane_edges e = drawn_edges(d);
    const double left = left_from_user ? d.yminuser[horizontal] : e.left;
    plane_value p;
    p.im = e.top - (Y - d.org.y) * (e.top - e.bottom) / plot_height(d);
    p.re = left + (X - d.org.x) * (e.right - e.left) / plot_width(d);
    return p;
}

// Scales each edge's distance from p, which keeps p at the same relative place. With p.re = 1,
// left -3 and right 3, zooming in gives about -1.67 and 2.33, a span of 4 instead of 6.
void zoom_plane_view(data& d, plane_value p, bool zoom_in, const frozen_plane_limits& frozen) {
    const double f = zoom_in ? 2.0 / 3.0 : 3.0 / 2.0;
    const plane_edges e = drawn_edges(d);
    set_view(d,
             {p.im + (e.bottom - p.im) * f, p.im + (e.top - p.im) * f, p.re + (e.left - p.re) * f,
              p.re + (e.right - p.re) * f},
             frozen);
}

plane_drag start_plane_drag(const data& d, int X, int Y, bool square) {
    plane_drag g;
    g.edges = drawn_edges(d);
    g.start = plane_point_at(d, X, Y);
    if (square)
        g.square_offset = (X - d.org.x) * ((g.edges.right - g.edges.left) - (g.edges.top - g.edges.bottom)) /
                          plot_width(d);
    return g;
}

// Gives the start point again at the pressed pixel, so a drag begins without a jump, provided
// `square` is the same as at the press. Example: left -10, horizontal range 20, vertical range 10,
// width 200, pressed 50 pixels in: the offset is 2.5, and -10 + 2.5 + 2.5 equals the start's -10 +
// 5.
plane_value plane_drag_point(const data& d, const plane_drag& g, int X, int Y, bool square) {
    const plane_edges& e = g.edges;
    plane_value p;
    p.im = e.top - (Y - d.org.y) * (e.top - e.bottom) / plot_height(d);
    const double span = square ? e.top - e.bottom : e.right - e.left;
    p.re = e.left + (X - d.org.x) * span / plot_width(d) + (square ? g.square_offset : 0.0);
    return p;
}

// Shifts the edges of the press, not the current limits, so successive mouse moves do not add up.
void drag_plane_view(data& d, const plane_drag& g, plane_value current, const frozen_plane_limits& frozen) {
    const double dx = g.start.re - current.re, dy = g.start.im - current.im;
    set_view(d, {g.edges.bottom + dy, g.edges.top + dy, g.edges.left + dx, g.edges.right + dx}, frozen);
}

int reanchor_square_view(data& d, int X, double clicked_re, double tolerance,
                         const std::function<void(data&)>& repaint) {
    int passes = 0;
    for (; passes < square_reanchor_passes; ++passes) {
        // Reads the drawn edges, which only `repaint` can refresh here; the limits changed below
        // do not affect this value by themselves.
        const double now = plane_point_at(d, X, d.org.y).re;
        const double diff = clicked_re - now;
        // Written as a negation so that a NaN difference ends the loop too.
        if (!(std::fabs(diff) > tolerance)) break;
        d.yminuser[horizontal] += diff * 5.0 / 9.0;
        d.ymaxuser[horizontal] += diff * 5.0 / 9.0;
        if (repaint) repaint(d);
    }
    return passes;
}

namespace {

bool within_reach(const ::plot& p, int mx, int my) {
    return std::abs(p.x - mx) <= plane_touch_pixels && std::abs(p.y - my) <= plane_touch_pixels;
}

// Roots occupy slots 1 to np; the clamp keeps the scans inside the arrays whatever count the
// record holds.
int root_count(const data& d, int set) { return std::clamp(static_cast<int>(d.np[set]), 0, data::marks - 1); }

// An index outside the arrays becomes 0, which stands for no partner.
int partner(int index) { return index >= 1 && index < data::marks ? index : 0; }

}  // namespace

int touched_plane_set(const data& d, int mx, int my) {
    int hit = -1;
    for (int set = 0; set < 2; ++set)
        for (int i = 1; i <= root_count(d, set); ++i)
            if (within_reach(d.pzpt[set][i], mx, my)) hit = set;
    return hit;
}

bool latch_plane_roots(data& d, int mx, int my, bool quad_partners) {
    bool latched = false;
    for (int set = 0; set < 2; ++set) {
        // Cleared before the scan, so a press that touches nothing leaves no root latched from an
        // earlier one.
        d.prilat[set] = d.altlat[set] = d.pralat[set] = d.alalat[set] = 0;
        if (set == 1) d.prqlat = d.alqlat = 0;
        for (int i = 1; i <= root_count(d, set); ++i) {
            if (!within_reach(d.pzpt[set][i], mx, my)) continue;
            const int conjugate = partner(d.yalt[set][i]);
            d.prilat[set] = i;
            d.mcap = 1;
            d.altlat[set] = conjugate;
            d.pralat[set] = d.xalt[set][i];
            // Partners are found by index: for root 3 with conjugate 4, `pralat` is xalt[3] and
            // `alalat` is xalt[4]. Without a conjugate, slot 0 is not read.
            d.alalat[set] = conjugate != 0 ? d.xalt[set][conjugate] : 0;
            if (set == 1 && quad_partners) {
                d.prqlat = d.qalt[i];
                d.alqlat = conjugate != 0 ? d.qalt[conjugate] : 0;
            }
            latched = true;
        }
    }
    return latched;
}

void clear_plane_latch(data& d) {
    for (int set = 0; set < 2; ++set) d.prilat[set] = d.altlat[set] = 0;
    d.mfirst = 0;
    d.mcap = 0;
}

void compare_pole_zero_sets(data& record, const data& base) {
    record.modplane = 0;
    record.lmoved = 0;
    if (base.np[0] > record.np[0] || base.np[1] > record.np[1]) {
        record.modplane = 1;
        return;
    }
    // The comparison is exact, without a tolerance, and runs over the base's roots; the count
    // check above ensures the record has a counterpart for each.
    for (int set = 0; set < 2; ++set)
        for (int i = 1; i <= root_count(base, set); ++i)
            if ((record.x[set][i] != base.x[set][i] || record.y[set][i] != base.y[set][i]) &&
                record.xalt[set][i] == 0)
                record.lmoved = 1;
    if (record.lmoved) record.modplane = 1;
}
