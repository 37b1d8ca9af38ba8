// The physical layout of a distributed filter as placed shapes: line sections as rectangles to
// scale, stubs as rectangles, delta or radial sectors, lumped parts as symbols, coupled pairs,
// grounds and via pads at shorted ends, and a port triangle at each end. The walk records
// every shape and widens the extents as it places them, so the measuring pass and the drawing
// pass are one computation.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "circuit/lines/coupled_layout.h"
#include "paint/distributed_layout.h"
#include "paint/graphics_form.h"

namespace {

int px(long double v) { return to_pixel(v); }

int sign_of(int v) { return v < 0 ? -1 : 1; }

bool valid_width(const tseg& g) { return g.segWid > 0 && g.segGap >= 0; }

// The walk's state: cursor, centre line, extents and the shapes placed so far.
class walker {
public:
    walker(const transline& tl, int x0, int y0, int pen) : tl_(tl), x0_(x0), y0_(y0), pen_(pen) {}
    layout_walk run();

private:
    const tseg& seg(int i) const { return tl_.seg[std::clamp(i, 0, transline::positions - 1)]; }
    const tstub& stub(int row, int i) const { return tl_.stub[row][std::clamp(i, 0, transline::positions - 1)]; }
    // The row-2 stub when it is a present line section, else the row-1 stub.
    const tstub& first_stub(int i) const {
        const tstub& s2 = stub(2, i);
        return s2.stubval && s2.stublseg ? s2 : stub(1, i);
    }
    bool stacked(int i) const { return stub(2, i).stubval && stub(2, i).stublseg; }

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
    // A via pad (via set) or a ground symbol of size u/5 at the far end of a shorted piece.
    void shorted_end(int x, int y, bool up, bool via_pad, int via_size) {
        if (via_pad)
            via(x, y, via_size, 0, up);
        else
            ground(x, y, u_ / 5, up);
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

    void junction(int i);
    // A coupled-resonator band pass: the rectangles of its layout to scale, a port mark at
    // each feed's wall end.
    layout_walk coupled_run();
    layout_walk no_walk();
    void stub_shape(int i, int length);
    void stacked_piece(int i, int l1, int t);
    void line_of(int i);

    const transline& tl_;
    int x0_, y0_, pen_;
    layout_walk out_;
    int Ns_ = -1;
    int u_ = 0;
    long double N_ = 1e-5L;
    long double s_ = 0;
    int X_ = 0, Y_ = 0;
    int top_ = 0, bottom_ = 0, right_ = 0;
    int Wg_ = 0, Wl_ = 0;
    int hp_ = 0;      // half width of the previous line
    int prev_w_ = 0;  // drawn width of the previous line
    int t_ = 0;       // junction half width, as the last junction left it
    int V_ = 0;       // stub width of the present position
    int PW_ = 0;      // width of the previous position's stub (when no line lies between)
    int hc_ = 0;
    int Wi_ = 0, Li_ = 0;
    int corner_ = 0;  // width of a final bend of a coupled partner
    int last_w_ = 0;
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

layout_walk walker::run() {
    Ns_ = std::min(tl_.Ns, transline::positions - 2);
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

    const tseg& g0 = seg(0);
    Wg_ = px(s_ * (g0.So != 0 ? g0.segWid : tl_.Widrg));
    Wl_ = px(s_ * tl_.Widrl);
    hp_ = Wg_ / 2;
    X_ = x0_;
    Y_ = y0_;
    {
        const int a = px(0.86602L * 0.2L * u_), b = px(0.1L * u_);
        const int d = g0.iport != 0 && g0.So > 0 ? px(s_ * g0.segWid / 2) : 0;
        triangle(x0_, y0_ + d, -a, b);
    }
    for (int i = 0; i <= Ns_; ++i) {
        const tseg& g = seg(i);
        if (g.lump) {
            Wi_ = 0;
            Li_ = g.lcap && g.lind && !g.lumppar ? 2 * u_ : u_;
        } else {
            Wi_ = valid_width(g) ? px(s_ * g.segWid) : px(s_ * g.So) / 10;
            Li_ = px(s_ * g.So);
        }
        V_ = 0;
        PW_ = 0;
        if (stub(1, i).stubval) junction(i);
        if (g.So != 0) line_of(i);
    }
    // Output port marker.
    {
        const tseg& last = seg(std::max(Ns_, 0));
        const int a = px(0.86602L * 0.2L * u_), b = px(0.1L * u_);
        int ye = Y_ + last_w_ / 2;
        if (last.iport == 0 && last.So > 0)
            ye = Y_;
        else if (last.iport == 1 && last.So > 0)
            ye = Y_ + t_ + last_w_ / 2;
        triangle(right_ - corner_, ye, a, b);
    }
    out_.width = right_ - x0_;
    out_.y_min = top_;
    out_.y_max = std::max(bottom_, top_ + 1);
    return out_;
}

void walker::junction(int i) {
    const tseg& g = seg(i);
    const tstub& S = first_stub(i);
    const bool has_prev = i > 0;
    const tstub* P = has_prev ? &first_stub(i - 1) : nullptr;
    const bool P_present = P != nullptr && P->stubval;
    const tseg& gm1 = seg(i - 1);
    int l = px(s_ * S.stubSo);

    int J = 0;
    if (i > 0 && gm1.So != 0) J = std::max(J, prev_w_);
    if (i == 0 || (i == 1 && seg(0).So == 0) || (i == 2 && seg(0).So == 0 && seg(1).So == 0)) J = std::max(J, Wg_);
    if ((i == Ns_ && g.So == 0) || (i == Ns_ - 1 && seg(Ns_).So == 0 && seg(Ns_ - 1).So == 0)) J = std::max(J, Wl_);
    if (g.So != 0) J = std::max(J, Wi_);
    if (i < Ns_ && g.So == 0 && stub(1, i + 1).stubval && seg(i + 1).So != 0)
        J = std::max(J, px(s_ * seg(i + 1).segWid));
    if (i > 1 && seg(i - 2).So != 0 && P_present && gm1.So == 0) J = std::max(J, px(s_ * seg(i - 2).segWid));
    t_ = J / 2;

    auto stub_width = [&](const tstub& st, int floor) {
        if (st.stublump) return 0;
        int v = px(s_ * st.stubWid);
        if (v < 0) v = u_ / 5;
        return std::max(v, floor);
    };
    V_ = stub_width(S, 2);
    PW_ = P_present && gm1.So == 0 ? stub_width(*P, 1) : 0;
    hc_ = i == Ns_ && g.So == 0 ? px(s_ * tl_.Widrl / 2) : px(s_ * g.segWid / 2);

    if (i > 0 && ((gm1.So == 0 && i != 1) || (g.So == 0 && i != Ns_))) {
        const tstub& r1 = stub(1, i);
        const bool block = g.So != 0 || (i == Ns_ && !(r1.stubori == 1 && !stub(2, i).stubval));
        if (block) {
            const int k = std::max(px(s_ * S.stubWid / 2), P != nullptr ? px(s_ * P->stubWid / 2) : 0);
            if (k == 0)
                line(X_, Y_ - t_, X_, Y_ + t_);
            else
                rect(X_ - k, Y_ - t_, X_ + k, Y_ + t_, layout_grey);
        } else {
            const int sg = r1.stublpointup ? 1 : -1;
            polygon({{X_, Y_ + sg * hp_},
                     {X_ + V_ / 2, Y_ + sg * hp_},
                     {X_ + V_ / 2, Y_ + sg * hc_},
                     {X_ + V_ - 2, Y_ + sg * hc_},
                     {X_ + V_ - 2, Y_ - sg * t_},
                     {X_, Y_ - sg * t_}},
                    layout_grey);
        }
    }
    const bool beside_previous = P_present && gm1.So == 0 && !(P->stublump && P->stubori == 1);
    if (beside_previous || S.stublpointup) l = -l;
    if (!beside_previous) X_ += V_ / 2;
    stub_shape(i, l);
}

void walker::stub_shape(int i, int l) {
    const tstub& S = first_stub(i);
    const bool up = l < 0;
    const int dir = up ? -1 : 1;
    if (S.stublump) {
        const bool inductor = S.stublshort && (S.stubori == 0 || (S.stubori == 1 && S.stublseg));
        const int near = up ? Y_ - t_ - u_ : Y_ + t_;
        const int far = up ? Y_ - t_ - u_ : Y_ + t_ + u_;
        if (inductor || S.stubori == 0) {
            symbol(inductor ? dist_part::inductor : dist_part::capacitor, X_, near, 0, u_);
            if (!stacked(i)) ground(X_, far, u_ / 5, up);
        } else if (!stacked(i)) {
            symbol(dist_part::capacitor, X_, Y_, 1, u_);
            X_ += u_;
        }
    } else {
        const int e = (std::abs(t_) - 1) * dir;
        const TColor fill = S.stubWid > 0 ? layout_grey : clWhite;
        if (S.stubradang != 0 && S.stubishape != 0) {
            for (dist_item it : sector_stub_items(S, u_, N_, X_, Y_, l, e)) {
                if (it.part == dist_part::polygon) it.fill = fill;
                for (const TPoint& p : it.path) widen(p.X, p.Y, p.X, p.Y);
                add(it);
            }
        } else {
            rect(X_ - V_ / 2, Y_ + e, X_ + V_ / 2, Y_ + l + e, fill);
        }
        int reach = l;
        if (S.stubishape == 2) reach = dir * std::abs(px(s_ * (S.stubSo - std::cos(S.stubradang / 2) * S.stubradin)));
        const int far = up ? Y_ - t_ + l : Y_ + t_ + l;
        if (S.stublshort) {
            const int half = px(s_ * S.stubWid / 2);
            widen_y(Y_ + e + reach + dir * half);
            if (!stacked(i)) shorted_end(X_, far, up, S.stubviaind != 0, std::max(1, px(s_ * S.stubWid)));
        } else {
            widen_y(Y_ + e + reach);
        }
    }
    if (stacked(i)) stacked_piece(i, l, up ? -t_ : t_);
}

void walker::stacked_piece(int i, int l1, int t) {
    const tstub& r1 = stub(1, i);
    const int dir = l1 < 0 ? -1 : 1;
    const int l2 = dir * std::abs(px(s_ * r1.stubSo));
    const bool valid = r1.stubWid > 0;
    const int W2 = std::max(1, valid ? px(s_ * r1.stubWid) : px(s_ * r1.stubSo / 5));
    const int start = Y_ + l1 + t;
    const int end = start + l2;
    if (!r1.stublump) {
        const TColor fill = valid ? layout_grey : clWhite;
        if (r1.stubishape != 0 && r1.stubradang != 0) {
            for (dist_item it : sector_stub_items(r1, u_, N_, X_, Y_ + l1, l2, t)) {
                if (it.part == dist_part::polygon) it.fill = fill;
                for (const TPoint& p : it.path) widen(p.X, p.Y, p.X, p.Y);
                add(it);
            }
        } else if (W2 == 1 && valid) {
            line(X_, start, X_, end);
        } else {
            rect(X_ - W2 / 2, start, X_ + W2 / 2, end, fill);
        }
        if (r1.stublshort) shorted_end(X_, end, dir < 0, r1.stubviaind != 0, std::max(1, px(s_ * r1.stubWid)));
        return;
    }
    // A lumped piece continues beyond the first piece's far end.
    const bool up = dir < 0;
    if (r1.stublshort) {
        const int y = up ? start - u_ : start;
        symbol(dist_part::inductor, X_, y, 0, u_);
        if (!r1.stublseg) via(X_, start + dir * u_, u_ / 5, 0, up);
    } else {
        const int y = (up ? start - u_ : start) - dir * u_ / 5;
        symbol(dist_part::capacitor, X_, y, 0, u_);
        ground(X_, up ? y : y + u_, u_ / 5, up);
    }
}

void walker::line_of(int i) {
    const tseg& g = seg(i);
    const bool valid = valid_width(g);
    if (stub(1, i).stubval) X_ += std::max(V_, PW_) / 2;
    int w = Wi_;
    if (g.iport <= 1 && !g.lump && (i != 0 || seg(1).iport <= 1) && (i != Ns_ || seg(Ns_ - 1).iport <= 1) && w % 2 != 0)
        w += 1;
    w += 1;
    const int a = w / 2;
    const int L = Li_;
    const int prev_iport = i > 0 ? seg(i - 1).iport : 0;
    corner_ = 0;
    if (g.lump) {
        const int u = u_;
        if (g.lind && !g.lcap) {
            symbol(dist_part::inductor, X_, Y_, 1, u);
        } else if (g.lcap && !g.lind && g.lumppar) {
            line(X_, Y_, X_ + u, Y_);
            symbol(dist_part::capacitor, X_ + u / 2, Y_, 0, u);
            ground(X_ + u / 2, Y_ + 4 * u / 5, u / 5, false);
            widen_y(Y_ + std::max(a, 6 * u / 5));
            widen_y(Y_ - a);
        } else if (g.lcap && !g.lind) {
            symbol(dist_part::capacitor, X_, Y_, 1, u);
        } else if (g.lumppar) {
            symbol(dist_part::capacitor, X_, Y_ - u / 4, 1, u);
            symbol(dist_part::inductor, X_, Y_ + u / 4, 1, u);
            line(X_, Y_ - u / 4, X_, Y_ + u / 4);
            line(X_ + u, Y_ - u / 4, X_ + u, Y_ + u / 4);
            widen_y(Y_ + std::max(a, 3 * u / 5));
            widen_y(Y_ - std::max(a, 3 * u / 5));
        } else {
            symbol(dist_part::capacitor, X_, Y_, 1, u);
            symbol(dist_part::inductor, X_ + u, Y_, 1, u);
        }
    } else if (g.iport == 0 && prev_iport == 0) {
        const TColor fill = valid ? layout_grey : clWhite;
        if (w > 1 || !valid) {
            if (a == 0)
                line(X_ - V_ / 2, Y_, X_ + L, Y_);
            else
                rect(X_, Y_ - a, X_ + L, Y_ + a, fill);
            if (g.segtc != 0) {
                const int yc = Y_ - a - u_ / 5;
                symbol(dist_part::capacitor, X_ + u_ / 5, yc, 1, L - 2 * u_ / 5);
                line(X_, Y_ - a, X_ + u_ / 5, yc);
                line(X_ + L, Y_ - a, X_ + L - u_ / 5, yc);
            }
            if (i < Ns_ && seg(i + 1).iport > 1) Y_ -= stub(1, i).stubval ? 2 * a : a;
        } else {
            line(X_, Y_, X_ + L, Y_);
        }
    } else {
        // Coupled sections, and the plain section that ends a coupled run.
        if (i > 0 && (g.iport > 1 || prev_iport > 1) && w < prev_w_) Y_ += prev_w_ - w;
        if (g.iport == 1 && i > 0 && ((i % 2 == 0 && prev_w_ < w) || (i % 2 != 0 && prev_w_ > w))) t_ += prev_w_ - w;
        const TColor fill = valid ? layout_grey : clWhite;
        const int top = Y_ + t_;
        if (w <= 1 && valid)
            line(X_, top, X_ + L, top);
        else
            rect(X_, top, X_ + L, top + w, fill);
        const int via_size = px(s_ * g.segWid);
        if (g.iport == 2) {
            if (g.viaind != 0)
                via(X_ + L, top + w / 2, via_size, 1, false);
            else
                ground(X_ + L, top + w / 2, u_ / 10, true, 1);
        }
        if (g.iport == 0) {
            Y_ += a;
        } else {
            const int gap = std::max(px(s_ * g.segGap), 1);
            const bool above = g.iport == 1 && i % 2 == 0;
            const int offset = above ? -(w + gap) : w + gap;
            const int ptop = top + offset;
            if (w <= 1 && valid)
                line(X_, ptop, X_ + L, ptop);
            else
                rect(X_, ptop, X_ + L, ptop + w, fill);
            const bool left_end = g.iport == 2 || (g.iport == 1 && g.seglrev);
            if (g.iport == 2 || !g.lostub) {
                const int ex = left_end ? X_ : X_ + L;
                const int side = left_end ? -1 : 1;
                const bool gup = g.iport == 1 ? i % 2 == 0 : false;
                if (g.viaind != 0)
                    via(ex, ptop + w / 2, via_size, side, gup);
                else
                    ground(ex, ptop + w / 2, u_ / 10, g.iport == 2 ? true : gup, side);
            }
            if (g.lostub) {
                // The partner turns a mitred corner and runs on as a stub of width w.
                const bool down = i % 2 != 0;
                const int cx = g.seglrev ? X_ - w : X_ + L;
                const int y1 = down ? ptop + w : ptop;
                const int y2 = down ? y1 + L : y1 - L;
                rect(cx, y1, cx + w, y2, fill);
                const int vs = down ? 1 : -1, hs = g.seglrev ? -1 : 1;
                const int xb = g.seglrev ? cx + w : cx, yb = down ? ptop : ptop + w;
                const int leg = std::max(w - 1, 0);
                polygon({{xb, yb}, {xb, yb + vs * leg}, {xb + hs * leg, yb + vs * leg}}, fill);
                widen_y(Y_ - u_);
                widen_y(Y_ + u_ + 2 * w + gap);
                widen_x(cx + w);
                if (!g.seglrev) corner_ = w;
            }
            if (g.iport > 1) Y_ += offset;
        }
    }
    prev_w_ = w;
    last_w_ = w;
    hp_ = px(s_ * g.segWid / 2);
    X_ += L;
    widen_x(X_);
}

}  // namespace

layout_walk distributed_layout_walk(const transline& tl, int x0, int y0, int pen) {
    walker w(tl, x0, y0, pen);
    return w.run();
}
