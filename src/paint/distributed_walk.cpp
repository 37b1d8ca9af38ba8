// The physical layout of a distributed filter as placed shapes. The metal is the layout
// outline the DXF and Sonnet writers walk (circuit/lines/layout_outline.h, coupled_layout.h),
// brought to the view's scale: lines, stubs with their straight, delta and radial shapes,
// junction pieces, corners and via pads as grey rectangles and polygons, the via holes as
// circles. Beside the metal the view marks what the outline leaves out: a symbol for each
// lumped part in its gap, a white placeholder for a piece without a realisable width, and a
// port triangle at each end. The walk widens its extents as it places the shapes, so the
// measuring pass and the drawing pass are one computation.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "circuit/lines/coupled_layout.h"
#include "circuit/lines/layout_columns.h"
#include "circuit/lines/layout_outline.h"
#include "paint/distributed_layout.h"
#include "paint/graphics_form.h"

namespace {

int px(long double v) { return to_pixel(v); }

int sign_of(int v) { return v < 0 ? -1 : 1; }

// The walk's state: cursor, centre line, extents and the shapes placed so far.
class walker {
public:
    walker(const transline& tl, int x0, int y0, int pen) : tl_(tl), x0_(x0), y0_(y0), pen_(pen) {}
    layout_walk run();

private:
    const tseg& seg(int i) const { return tl_.seg[std::clamp(i, 0, transline::positions - 1)]; }
    const tstub& stub(int row, int i) const { return tl_.stub[row][std::clamp(i, 0, transline::positions - 1)]; }
    void widen_x(int x) { right_ = std::max(right_, x); }
    void widen_y(int y) {
        top_ = std::min(top_, y);
        bottom_ = std::max(bottom_, y);
    }
    void widen(int x1, int y1, int x2, int y2) {
        widen_x(std::max(x1, x2));
        widen_y(y1);
        widen_y(y2);
    }
    void add(dist_item it) { out_.items.push_back(std::move(it)); }
    void rect(int x1, int y1, int x2, int y2, TColor fill) {
        dist_item it;
        it.part = dist_part::rect;
        it.x = std::min(x1, x2);
        it.y = std::min(y1, y2);
        it.x2 = std::max(x1, x2);
        it.y2 = std::max(y1, y2);
        it.fill = fill;
        add(it);
        widen(x1, y1, x2, y2);
    }
    void line(int x1, int y1, int x2, int y2) {
        dist_item it;
        it.path = {{x1, y1}, {x2, y2}};
        add(it);
        widen(x1, y1, x2, y2);
    }
    void polygon(std::vector<TPoint> pts, TColor fill) {
        for (const TPoint& p : pts) widen(p.X, p.Y, p.X, p.Y);
        dist_item it;
        it.part = dist_part::polygon;
        it.path = std::move(pts);
        it.fill = fill;
        add(it);
    }
    void symbol(dist_part part, int x, int y, int orientation, int span) {
        dist_item it;
        it.part = part;
        it.x = x;
        it.y = y;
        it.orientation = orientation;
        it.su = span;
        it.fill = clWhite;
        add(it);
        if (orientation == 0)
            widen(x - span / 5, y, x + span / 5, y + span);
        else
            widen(x, y - span / 5, x + span, y + span / 5);
    }
    void ground(int x, int y, int size, bool up, int side = 0) {
        dist_item it;
        it.part = dist_part::ground;
        it.x = x;
        it.y = y;
        it.r = size;
        it.up = up;
        it.side = side;
        add(it);
        const int reach = size + size * 7071 / 10000;
        const int lead = side != 0 ? 3 * size / 4 : 0;
        const int cx = x + side * lead;
        widen(cx - size / 2, y, cx + size / 2, up ? y - reach : y + reach);
        widen_x(x);
    }
    void via(int x, int y, int size, int side, bool up) {
        dist_item it;
        it.part = dist_part::via;
        it.x = x;
        it.y = y;
        it.r = size;
        it.side = side;
        it.up = up;
        add(it);
        if (side == 0)
            widen(x - size / 2, y, x + size / 2, up ? y - size : y + size);
        else
            widen(x, y - size / 2, x + side * size, y + size / 2);
    }
    // A port marker: a mark beside the conductor, not part of it, so it leaves the extents (and
    // the totals drawn from them) to the conductor pattern.
    void triangle(int x, int y, int dx, int b) {
        dist_item it;
        it.part = dist_part::polygon;
        it.path = {{x, y}, {x + dx, y - b}, {x + dx, y + b}};
        it.fill = layout_grey;
        add(it);
    }

    // A coupled-resonator band pass: the rectangles of its layout to scale, a port mark at
    // each feed's wall end.
    layout_walk coupled_run();
    layout_walk no_walk();
    // The symbols of the lumped part of column i in its gap (series) or across the line
    // (shunt), from (x, y) over `length` pixels.
    void lumped_marks(int i, bool series, int x, int y, int length);
    friend class view_sink;

    const transline& tl_;
    int x0_, y0_, pen_;
    layout_walk out_;
    int u_ = 0;
    long double N_ = 1e-5L;
    long double s_ = 0;
    int top_ = 0, bottom_ = 0, right_ = 0;
};

long double pixels_per_metre(long double u, long double N) { return N != 0 ? u / N : 0; }

}  // namespace

long double layout_mean_length(const transline& tl) {
    const int Ns = std::min(tl.Ns, transline::positions - 2);
    long double sum = 0;
    int count = 0;
    for (int i = 0; i <= Ns; ++i) {
        if (tl.seg[i].So != 0) {
            sum += tl.seg[i].So;
            ++count;
        }
        const tstub& s = tl.stub[1][i];
        if (s.stubval && s.stublump && s.stubori == 1) {
            sum += tl.mean_length();
            ++count;
        }
    }
    if (count == 0) {
        for (int i = 0; i <= Ns; ++i) {
            const tstub& s = tl.stub[1][i];
            if (s.stubval && !s.stublump) {
                sum += s.stubWid;
                if (s.stubWid != 0) ++count;
            }
        }
    }
    long double N = sum / std::max(count, 1);
    if (N == 0 || !std::isfinite(N) || tl.draw_unit == 0) N = 1e-5L;
    return N;
}

std::vector<dist_item> sector_stub_items(const tstub& st, long double u, long double N, int x, int y, int length,
                                         int offset) {
    std::vector<dist_item> items;
    const long double s = pixels_per_metre(u, N);
    const long double a = st.stubradang / 2;
    const int B = px(s * st.stubWid / 2);
    int S = 0, H = 0;
    if (st.stubishape == 2) {
        S = px(s * ((st.stubSo - st.stubradin) * std::sin(a) + st.stubWid / 2));
        H = px(s * (st.stubSo - st.stubradin) * std::cos(a));
    } else {
        S = px(s * (st.stubSo * std::tan(a) + st.stubWid / 2));
        H = px(s * st.stubSo);
    }
    H = std::abs(H) * sign_of(length);
    const int yb = y + offset;
    dist_item body;
    body.part = dist_part::polygon;
    body.path = {{x - B, yb}, {x + B, yb}, {x + S, yb + H}, {x - S, yb + H}};
    body.fill = clNone;  // the brush the caller set
    items.push_back(body);
    if (st.stubishape == 2) {
        // The curved end: the part of the disc of radius r about (x, yc) beyond the line
        // yb + H, filled in the brush colour and outlined along the arc in the pen colour.
        const int shift = px(s * st.stubradin * std::cos(a));
        const int yc = length < 0 ? yb + shift : yb - shift;
        const int r = px(s * st.stubSo);
        const int dy = yb + H - yc;
        if (r > 0 && std::abs(dy) < r) {
            const long double half = std::sqrt(static_cast<long double>(r) * r - static_cast<long double>(dy) * dy);
            // From the right end of the chord round the far side (through straight down for
            // a downward stub, straight up for an upward one) to its left end.
            const long double start = std::atan2(static_cast<long double>(dy), half);
            const long double sweep = std::atan2(static_cast<long double>(dy), -half) - start;
            const int steps = 24;
            dist_item cap;
            cap.part = dist_part::polygon;
            cap.fill = clNone;
            for (int k = 0; k <= steps; ++k) {
                const long double ang = start + sweep * k / steps;
                cap.path.push_back({x + px(r * std::cos(ang)), yc + px(r * std::sin(ang))});
            }
            items.push_back(cap);
        }
    }
    for (int side : {-1, 1}) {
        dist_item edge;
        edge.path = {{x + side * B, yb}, {x + side * S, yb + H}};
        items.push_back(edge);
    }
    return items;
}

namespace {

// A layout the walk does not draw: its extent only.
layout_walk walker::no_walk() {
    out_.y_min = top_;
    out_.y_max = std::max(bottom_, top_ + 1);
    return out_;
}

layout_walk walker::coupled_run() {
    coupled_layout g;
    if (!coupled_layout_of(tl_, g)) {
        top_ = y0_;
        bottom_ = y0_ + u_;
        return no_walk();
    }
    out_.walked = true;
    N_ = layout_mean_length(tl_);
    s_ = pixels_per_metre(u_, N_);
    out_.scale = static_cast<double>(s_);
    // The input port's centre on the walk's start point.
    const long double xr = g.input.x, yr = g.input.y;
    const auto X = [&](long double x) { return x0_ + px(s_ * (x - xr)); };
    const auto Y = [&](long double y) { return y0_ + px(s_ * (y - yr)); };
    top_ = bottom_ = y0_;
    for (const layout_rect& r : g.metal) rect(X(r.x0), Y(r.y0), X(r.x1), Y(r.y1), layout_grey);
    for (const layout_via& v : g.vias) via(X(v.x), Y(v.y), std::max(1, px(s_ * v.diameter)), 0, false);
    const int a = px(0.86602L * 0.2L * u_), b = px(0.1L * u_);
    for (const layout_port* p : {&g.input, &g.output}) {
        const int x = X(p->x), y = Y(p->y);
        dist_item it;
        it.part = dist_part::polygon;
        it.fill = layout_grey;
        switch (p->side) {
        case layout_port::left: it.path = {{x, y}, {x - a, y - b}, {x - a, y + b}}; break;
        case layout_port::right: it.path = {{x, y}, {x + a, y - b}, {x + a, y + b}}; break;
        case layout_port::top: it.path = {{x, y}, {x - b, y - a}, {x + b, y - a}}; break;
        case layout_port::bottom: it.path = {{x, y}, {x - b, y + a}, {x + b, y + a}}; break;
        }
        for (const TPoint& q : it.path) widen(q.X, q.Y, q.X, q.Y);
        add(it);
    }
    out_.width = X(g.width) - X(0);
    out_.y_min = top_;
    out_.y_max = bottom_;
    return out_;
}

// The outline in the view's pixels: metres from the input port's point (the outline's
// (L, L), L its mean length) at s pixels per metre from the walk's start point.
class view_sink final : public calvera::layout::layout_outline_sink {
public:
    view_sink(walker& w, long double origin) : w_(w), origin_(origin) {}

    void polyline(const std::vector<calvera::layout::dpoint>& points) override {
        std::vector<TPoint> path;
        path.reserve(points.size());
        for (const calvera::layout::dpoint& p : points) path.push_back({X(p.x), Y(p.y)});
        if (path.empty()) return;
        // An upright rectangle stays a rectangle item (its outline drawn on its pixel edges).
        if (path.size() == 4 && path[0].X == path[1].X && path[1].Y == path[2].Y && path[2].X == path[3].X
            && path[3].Y == path[0].Y) {
            w_.rect(path[0].X, path[0].Y, path[2].X, path[2].Y, layout_grey);
            return;
        }
        w_.polygon(std::move(path), layout_grey);
    }
    void circle(double x, double y, double r) override {
        dist_item it;
        it.part = dist_part::hole;
        it.x = X(x);
        it.y = Y(y);
        it.r = std::max(1, px(w_.s_ * r));
        w_.add(it);
        w_.widen(it.x - it.r, it.y - it.r, it.x + it.r, it.y + it.r);
    }
    void port(double x, double y, bool output) override {
        const int a = px(0.86602L * 0.2L * w_.u_), b = px(0.1L * w_.u_);
        w_.triangle(X(x), Y(y), output ? a : -a, b);
    }
    void lumped(int i, bool series, double x, double y, double length) override {
        const int x0 = X(x), y0 = Y(y);
        w_.lumped_marks(i, series, x0, y0, series ? X(x + length) - x0 : Y(y + length) - y0);
    }
    void no_width(int i, bool stub, double x, double y, double length) override {
        (void)i;
        const int x0 = X(x), y0 = Y(y);
        if (stub) {
            const int h = w_.u_ / 10;
            w_.rect(x0 - h, y0, x0 + h, Y(y + length), clWhite);
        } else {
            const int L = X(x + length) - x0, h = std::max(1, L / 20);
            w_.rect(x0, y0 - h, x0 + L, y0 + h, clWhite);
        }
    }

private:
    int X(double x) const { return w_.x0_ + px(w_.s_ * (static_cast<long double>(x) - origin_)); }
    int Y(double y) const { return w_.y0_ + px(w_.s_ * (static_cast<long double>(y) - origin_)); }
    walker& w_;
    long double origin_;
};

void walker::lumped_marks(int i, bool series, int x, int y, int length) {
    const int n = std::abs(length);
    if (n == 0) return;
    const tstub& st = stub(1, i);
    if (!series) {
        // A shunt part from the line's edge to its via pad.
        const tstub* p = calvera::layout::primary_stub(tl_, i);
        const bool inductor = p != nullptr && p->stublump ? p->stublshort != 0 : st.stublshort != 0;
        symbol(inductor ? dist_part::inductor : dist_part::capacitor, x, length < 0 ? y - n : y, 0, n);
        return;
    }
    if (calvera::layout::series_lumped(tl_, i)) {
        symbol(st.stublshort ? dist_part::inductor : dist_part::capacitor, x, y, 1, n);
        return;
    }
    const tseg& g = seg(i);
    if (g.lind && !g.lcap) {
        symbol(dist_part::inductor, x, y, 1, n);
    } else if (g.lcap && !g.lind && g.lumppar) {
        // A capacitor to ground beneath the gap's middle.
        line(x, y, x + n, y);
        symbol(dist_part::capacitor, x + n / 2, y, 0, n);
        ground(x + n / 2, y + 4 * n / 5, n / 5, false);
    } else if (g.lcap && !g.lind) {
        symbol(dist_part::capacitor, x, y, 1, n);
    } else if (g.lumppar) {
        symbol(dist_part::capacitor, x, y - n / 4, 1, n);
        symbol(dist_part::inductor, x, y + n / 4, 1, n);
        line(x, y - n / 4, x, y + n / 4);
        line(x + n, y - n / 4, x + n, y + n / 4);
    } else {
        symbol(dist_part::capacitor, x, y, 1, n / 2);
        symbol(dist_part::inductor, x + n / 2, y, 1, n - n / 2);
    }
}

layout_walk walker::run() {
    u_ = tl_.draw_unit;
    if (is_coupled_form(tl_.topology_kind)) return coupled_run();
    top_ = y0_;
    bottom_ = y0_ + (tl_.topology_kind != 0 ? u_ : 0);
    right_ = x0_;
    if (tl_.topology_kind != 0) return no_walk();
    out_.walked = true;
    N_ = layout_mean_length(tl_);
    s_ = pixels_per_metre(u_, N_);
    out_.scale = static_cast<double>(s_);
    view_sink sink(*this, static_cast<long double>(tl_.mean_length()));
    calvera::layout::write_layout_outline(tl_, sink);
    out_.width = right_ - x0_;
    out_.y_min = top_;
    out_.y_max = std::max(bottom_, top_ + 1);
    return out_;
}

}  // namespace

layout_walk distributed_layout_walk(const transline& tl, int x0, int y0, int pen) {
    walker w(tl, x0, y0, pen);
    return w.run();
}
