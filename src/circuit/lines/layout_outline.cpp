// The layout outline of a distributed filter (layout_outline.h).

#include "circuit/lines/layout_outline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "circuit/lines/coupled_layout.h"
#include "circuit/lines/layout_columns.h"
#include "circuit/lines/records.h"
#include "numeric/guarded.h"

namespace calvera::layout {

    // x the left edge, y the centre line, w wide and t high.
void layout_outline_sink::rectangle(double x, double y, double w, double t)
    {
        // A negative t is allowed, as an upward stub passes its signed length: t = -4 about y = 0
        // still spans -2 to 2, with the corners visited in another order.
        polyline({{x, y + t / 2}, {x, y - t / 2}, {x + w, y - t / 2}, {x + w, y + t / 2}});
    }

    // A square of side `size` about (x, y) without its corner number k (1 to 4).
void layout_outline_sink::corner(double x, double y, double size, int k)
    {
        const double e = size / 2;
        // With y downwards, corner 1 is bottom right, 2 top right, 3 top left and 4 bottom left.
        const dpoint all[4] = {{x + e, y + e}, {x + e, y - e}, {x - e, y - e}, {x - e, y + e}};
        std::vector<dpoint> points;
        for (int n = 1; n <= 4; ++n)
            if (n != k) points.push_back(all[n - 1]);
        polyline(points);
    }

    // A pad beside or around (x, y) by placement, then the round via on the via layer.
void layout_outline_sink::via(double x, double y, double d, int placement)
    {
        // Placement 0 centres a full pad on the point; 1 to 4 draw just the half below, above,
        // left or right of it, because the strip ending there supplies the other half under the
        // circle.
        switch (placement) {
        case 0: rectangle(x - d / 2, y, d, d); break;
        case 1: rectangle(x - d / 2, y + d / 4, d, d / 2); break;
        case 2: rectangle(x - d / 2, y - d / 4, d, d / 2); break;
        case 3: rectangle(x - d / 2, y, d / 2, d); break;
        case 4: rectangle(x, y, d / 2, d); break;
        default: break;
        }
        circle(x, y, 0.35 * d);
    }


namespace {

// The most arc steps one radial stub is drawn with: one per 5 degrees of any angle a design
// can sensibly hold (a full circle takes 72). Beyond it the steps widen instead of the file
// growing without bound.
constexpr int max_radial_steps = 720;

// Tests the conditions under which the walk draws a via, without drawing: a coupled section that
// is not finished with an open arm, a shorted stub, or a shunt lumped part, which is grounded
// whatever its short flag says.
bool vias_in(const transline& t)
{
    if (t.topology_kind != 0) return false;
    for (int j = 0; j <= last_position(t); ++j) {
        const tseg& g = t.seg[j];
        if (g.seglseg && (g.iport == 2 || (g.iport == 1 && !g.lostub))) return true;
        for (int row = 0; row < transline::stub_rows; ++row) {
            const tstub& s = t.stub[row][j];
            if (!s.stubval) continue;
            if ((s.stublshort && !s.stublump) || (s.stublump && s.stubori == 0)) return true;
        }
    }
    return false;
}

// Moves a cursor (X, Y) along the filter: X is the left edge of the next piece and Y the centre
// line of the current line. Each column draws its junction first and its segment second, and both
// advance the cursor, so the order fixes the geometry.
class outline_walk {
public:
    outline_walk(const transline& t, layout_outline_sink& sink) : t_(t), out_(sink), last_(last_position(t)) {}

    void run()
    {
        // The mean length serves both as the starting offset from the origin and as the drawn
        // length of a series lumped gap, which has no length of its own.
        const double L = t_.mean_length();
        double X = L, Y = L;
        out_.port(X, Y, false);
        const tstub* previous = nullptr;
        for (int i = 0; i <= last_; ++i) {
            const tstub* P = primary_stub(t_, i);
            // Q exists just when both rows are filled; P is then row 2, on the line, and Q is row
            // 1, attached to the end of P.
            const tstub* Q = t_.stub[2][i].stubval && t_.stub[1][i].stubval ? &t_.stub[1][i] : nullptr;
            const bool gap = P != nullptr && series_lumped(t_, i);
            if (P != nullptr && !gap) junction(i, *P, Q, previous, L, X, Y);
            // A gap must be stepped over even when its segment has zero length, or the pieces
            // after it would overlap it.
            if (t_.seg[i].So > 0 || gap) segment_step(i, gap, L, X, Y);
            previous = P;
        }
        out_.port(X, Y, true);
    }

private:
    void junction(int i, const tstub& P, const tstub* Q, const tstub* previous, double L, double& X,
                  double& Y)
    {
        // m marks the second stub of a pair, o the first. Both are drawn at the same X, the second
        // one upwards, and they share one junction piece.
        bool m = i >= 2 && t_.seg[i - 1].So == 0 && t_.stub[1][i - 1].stubval
                 && !series_lumped(t_, i - 1);
        const bool o = i < last_ && t_.seg[i].So == 0 && t_.stub[1][i + 1].stubval
                       && !series_lumped(t_, i + 1);
        const double width = static_cast<double>(P.stubWid);
        const double prev_width = previous ? static_cast<double>(previous->stubWid) : 0.0;
        double xp = X;
        // The narrower stub of a pair is centred on the wider one: for widths 2 and 6 it starts at
        // X + 2, whichever of the two comes first.
        if (o) {
            const tstub* next = primary_stub(t_, i + 1);
            if (next && next->stubWid > P.stubWid) xp = X + (static_cast<double>(next->stubWid) - width) / 2;
        } else if (m && previous && previous->stubWid > P.stubWid) {
            xp = X + (prev_width - width) / 2;
        }
        // A and B receive the line widths before and after the junction. They stay 0 when the stub
        // has no length or no width, so the piece then has no height.
        double A = 0, B = 0;
        // With a second stub beyond it, the short-circuit via belongs to the outer stub.
        tstub inner = P;
        if (Q) inner.stublshort = 0;
        stub(inner, xp, Y, A, B, i, m, false);
        const double U = m && previous ? std::max(width, prev_width) : width;
        const double h = std::max(A, B) / 2;
        if (Q) {
            const bool up2 = m || Q->stublpointup;
            // The outer stub starts where the inner one ends, so this must be the same shortened
            // length that stub() draws for the inner stub, or a gap or overlap would appear
            // between them.
            const double Ps = drawn_stub_length(t_, i, inner);
            const double ys = up2 ? Y - h - Ps : Y + h + Ps;
            const double xs = xp + (width - static_cast<double>(Q->stubWid)) / 2;
            double a2 = 0, b2 = 0;
            // As a second stub it adds no half line width to ys, and the widths it hands back are
            // zeros that are not used.
            stub(*Q, xs, ys, a2, b2, i, up2, true);
            m = up2;
        }
        if (o) return;  // the pair's one piece is drawn at its second junction
        if (A != B && P.stublpointup && !m) {
            // The edge the stub leaves from stays flat at half the wider line, and the step
            // between the widths falls at mid-piece on the opposite edge. With A = 2 and B = 4,
            // the top is at Y - 2 and the bottom at Y + 1, then Y + 2.
            out_.polyline({{X, Y - h}, {X + U, Y - h}, {X + U, Y + B / 2}, {X + U / 2, Y + B / 2},
                           {X + U / 2, Y + A / 2}, {X, Y + A / 2}});
        } else if (A == B || m) {
            out_.rectangle(X, Y, U, std::max(A, B));
        } else {
            out_.polyline({{X, Y + h}, {X + U, Y + h}, {X + U, Y - B / 2}, {X + U / 2, Y - B / 2},
                           {X + U / 2, Y - A / 2}, {X, Y - A / 2}});
        }
        X += P.stublump && P.stubori == 1 ? L : U;
    }

    static double drawn_width(const tseg& g)
    {
        return g.lump || g.lumppar ? 0.0 : std::max(0.0, static_cast<double>(g.segWid));
    }

    void segment_step(int i, bool gap, double L, double& X, double& Y)
    {
        // A copy, because the length and lump flag are changed for drawing while the design itself
        // stays as it is.
        tseg g = t_.seg[i];
        if (gap) {
            g.lump = 1;
            g.So = L;
        } else {
            // The line's length runs between its junctions' reference planes: the junction pieces
            // at its ends hold the rest. The export refuses a line the pieces would more than use up.
            g.So = std::max(0.0, drawn_segment_length(t_, i));
        }
        const double Wi = drawn_width(g);
        const double Gi = g.lump || g.lumppar ? 0.0 : std::max(0.0, static_cast<double>(g.segGap));
        if (i > 0) {
            const tseg& before = t_.seg[i - 1];
            // Moving the centre by half the width difference keeps one edge flush. Going down from
            // width 4 to 2 moves it by 1, so the lower edge stays at 2 below the old centre.
            const double step = std::fabs(Wi - drawn_width(before)) / 2;
            if (before.iport == 2 || before.iport == 3 || g.iport == 2 || g.iport == 3)
                Y += step;
            else if (g.iport == 1)
                Y += i % 2 == 1 ? step : -step;
        }
        segment(g, i, X, Y);
        // The filter continues on the second coupled line, so Y moves to its centre: width 2 and
        // gap 1 give 3, the offset segment() used. This has to follow the drawing.
        if (g.iport == 2 || g.iport == 3) Y += Wi + Gi;
        X += static_cast<double>(g.So);
    }

    // One stub starting at (x, y) on the line's edge side; the widths of the lines before and
    // after the junction come back through `before` and `after`.
    void stub(const tstub& S, double x, double y, double& before, double& after, int i, bool up,
              bool second)
    {
        if (i < 0 || i > last_) return;
        up = up || S.stublpointup;
        const double W = static_cast<double>(S.stubWid);
        if (!(S.stubSo > 0)) return;
        // A first stub is drawn from the line's edge to its end, less the piece of it the line
        // keeps inside its reference plane; a stub beyond it keeps its length.
        double Ls = second ? static_cast<double>(S.stubSo) : drawn_stub_length(t_, i, S);
        // These stay 0 for a second stub, whose y is already the end of the inner stub rather than
        // a line's centre.
        double b = 0, a = 0;
        if (!second) {
            b = static_cast<double>(t_.Widrg);
            for (int k = i - 1; k >= 0; --k)
                if (t_.seg[k].So > 0) {
                    b = static_cast<double>(t_.seg[k].segWid);
                    break;
                }
            a = static_cast<double>(t_.Widrl);
            for (int k = i; k <= last_; ++k)
                if (t_.seg[k].So > 0) {
                    a = static_cast<double>(t_.seg[k].segWid);
                    break;
                }
        }
        // The stub starts at the edge of the wider neighbouring line. Negating both r and Ls for
        // an upward stub lets the expressions below serve either direction.
        double r = std::max(b, a) / 2;
        if (up) {
            Ls = -Ls;
            r = -r;
        }
        if (!(W > 0)) {
            if (!S.stublump) out_.no_width(i, true, x, y + r, Ls);
            return;
        }
        before = b;
        after = a;
        // A shunt part gets a mark and a grounded pad at its far end; a series part draws nothing
        // here.
        if (S.stublump) {
            if (S.stubori == 0) {
                out_.lumped(i, false, x + W / 2, y + r, Ls);
                out_.via(x + W / 2, y + r + Ls, W, 0);
            }
            return;
        }
        const double angle = static_cast<double>(S.stubradang);
        switch (S.stubishape) {
        case 0:
            out_.rectangle(x, y + r + Ls / 2, W, Ls);
            if (S.stublshort) out_.via(x + W / 2, y + r + Ls, W, up ? 2 : 1);
            break;
        case 1: {
            if (!std::isfinite(angle)) break;
            // Each side flares by T: an angle of 90 degrees and a length of 2 give T = 2, so the
            // outer edge is W + 4 wide.
            const double T = std::fabs(Ls) * std::tan(angle / 2);
            out_.polyline({{x, y + r}, {x - T, y + r + Ls}, {x + W + T, y + r + Ls}, {x + W, y + r}});
            break;
        }
        case 2: {
            if (!std::isfinite(angle)) break;
            const double half = angle / 2;
            // The arc's centre lies D behind the line's edge, and its radius is the stub length
            // measured from that centre. The stub therefore reaches past the edge by its length
            // less D.
            double D = std::cos(half) * static_cast<double>(S.stubradin);
            if (up) D = -D;
            const double cx = x + W / 2, cy = y + r - D;
            const double degrees = static_cast<double>(
                round_nearest(angle * 57.29577951308232 * 0.2));
            // Clamping before the cast keeps a huge angle within int, and the minimum of 1 avoids
            // a division by zero below. An angle of 90 degrees gives 18 steps, hence 19 arc points
            // plus the two on the line's edge.
            const int n = static_cast<int>(std::clamp(degrees, 1.0, double(max_radial_steps)));
            const double step = angle / n;
            std::vector<dpoint> points;
            points.reserve(static_cast<std::size_t>(n) + 3);
            points.emplace_back(x, y + r);
            // Runs from +half to -half so that the arc begins on the left, next to the left edge
            // point; the reverse order would make the outline cross itself.
            for (int k = 0; k <= n; ++k) {
                const double a = half - k * step;
                points.emplace_back(cx - std::sin(a) * std::fabs(Ls), cy + std::cos(a) * Ls);
            }
            points.emplace_back(x + W, y + r);
            out_.polyline(points);
            break;
        }
        default: break;
        }
    }

    void segment(const tseg& G, int i, double x, double y)
    {
        const double W = static_cast<double>(G.segWid);
        const double Ls = static_cast<double>(G.So);
        if (!(Ls > 0)) return;
        if (G.lump) {
            out_.lumped(i, true, x, y, Ls);
            return;
        }
        if (!(W > 0)) {
            out_.no_width(i, false, x, y, Ls);
            return;
        }
        out_.rectangle(x, y, Ls, W);
        if (G.iport == 0) return;
        const bool odd = i % 2 == 1;
        // Centre-to-centre offset of the coupled line. With iport 1 it lies below for odd columns
        // and above for even ones.
        double g = static_cast<double>(G.segGap) + W;
        if (G.iport == 1 && !odd) g = -g;
        out_.rectangle(x, y + g, Ls, W);
        if (G.iport == 1 && G.lostub) {
            // The open arm turns away from the main line at the end chosen by seglrev. The missing
            // corner is the outer one of the bend: an odd column bending down at its right end
            // loses the top right, number 2.
            const double tx = G.seglrev ? x - W : x + Ls;
            const int k = G.seglrev ? (odd ? 3 : 4) : (odd ? 2 : 1);
            out_.corner(tx + W / 2, y + g, W, k);
            out_.rectangle(tx, odd ? y + g + (W + Ls) / 2 : y + g - (W + Ls) / 2, W, Ls);
        } else if (G.iport == 1) {
            if (G.seglrev)
                out_.via(x, y + g, W, 3);
            else
                out_.via(x + Ls, y + g, W, 4);
        } else if (G.iport == 2) {
            // The two lines are grounded at opposite ends: the second at its left, the first at
            // its right.
            out_.via(x, y + g, W, 3);
            out_.via(x + Ls, y, W, 4);
        }
    }

    const transline& t_;
    layout_outline_sink& out_;
    int last_;
};


// Measures the outline by receiving it. Port, lumped and no-width marks fall to the base class's
// empty methods, so they do not widen the box.
class extent_sink final : public layout_outline_sink {
public:
    layout_extent e;
    void polyline(const std::vector<dpoint>& points) override
    {
        for (const dpoint& p : points) add(p.x, p.y);
    }
    void circle(double x, double y, double r) override
    {
        add(x - r, y - r);
        add(x + r, y + r);
    }

private:
    void add(double x, double y)
    {
        // The first point replaces the initial zeros; otherwise the box would always include the
        // origin.
        if (e.empty) {
            e = {false, x, y, x, y};
            return;
        }
        e.x0 = std::min(e.x0, x);
        e.x1 = std::max(e.x1, x);
        e.y0 = std::min(e.y0, y);
        e.y1 = std::max(e.y1, y);
    }
};

}  // namespace

void write_layout_outline(const transline& t, layout_outline_sink& sink)
{
    // Must come before the non-zero test below, which would otherwise turn the coupled forms away
    // as well.
    if (is_coupled_form(t.topology_kind)) {
        // A coupled-resonator band pass: the rectangles and vias of its own layout.
        coupled_layout g;
        if (!coupled_layout_of(t, g)) return;
        for (const layout_rect& r : g.metal) {
            const double x0 = static_cast<double>(r.x0), y0 = static_cast<double>(r.y0);
            const double x1 = static_cast<double>(r.x1), y1 = static_cast<double>(r.y1);
            sink.polyline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
        }
        for (const layout_via& v : g.vias)
            sink.via(static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.diameter), 0);
        return;
    }
    if (t.topology_kind != 0) return;
    outline_walk(t, sink).run();
}

bool layout_has_vias(const transline& t)
{
    if (is_coupled_form(t.topology_kind)) {
        coupled_layout g;
        return coupled_layout_of(t, g) && !g.vias.empty();
    }
    return vias_in(t);
}

layout_extent layout_outline_extent(const transline& t)
{
    // Running the same writer that draws the outline keeps the measured size equal to the drawn
    // one; when nothing is written, the extent stays empty and its width and height read 0.
    extent_sink s;
    write_layout_outline(t, s);
    return s.e;
}

}  // namespace calvera::layout
