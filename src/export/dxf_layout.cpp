#include "export/dxf_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "circuit/lines/coupled_layout.h"
#include "circuit/lines/records.h"
#include "export/layout_columns.h"
#include "export/layout_points.h"
#include "export/netlist_text.h"
#include "numeric/guarded.h"

namespace calvera::layout {

namespace {

// The most arc steps one radial stub is drawn with: one per 5 degrees of any angle a design
// can sensibly hold (a full circle takes 72). Beyond it the steps widen instead of the file
// growing without bound.
constexpr int max_radial_steps = 720;

// Frame coordinates: x along the filter, y downwards, metres. Written as (s x, -s y).
class dxf_sink {
public:
    dxf_sink(std::string& out, double scale, std::string metal, std::string via)
        : out_(out), s_(scale), metal_(std::move(metal)), via_(std::move(via)) {}

    void polyline(const std::vector<dpoint>& points)
    {
        out_ += netlist_text("0\nPOLYLINE\n8\n%s\n66\n1\n10\n0.0\n20\n0.0\n30\n0.0\n70\n1\n",
                             metal_.c_str());
        for (const dpoint& p : points)
            out_ += netlist_text("0\nVERTEX\n8\n%s\n10\n%.12g\n20\n%.12g\n30\n0.0\n", metal_.c_str(),
                                 s_ * p.x, -s_ * p.y);
        out_ += "0\nSEQEND\n";
    }

    // x the left edge, y the centre line, w wide and t high.
    void rectangle(double x, double y, double w, double t)
    {
        polyline({{x, y + t / 2}, {x, y - t / 2}, {x + w, y - t / 2}, {x + w, y + t / 2}});
    }

    // A square of side `size` about (x, y) without its corner number k (1 to 4).
    void corner(double x, double y, double size, int k)
    {
        const double e = size / 2;
        const dpoint all[4] = {{x + e, y + e}, {x + e, y - e}, {x - e, y - e}, {x - e, y + e}};
        std::vector<dpoint> points;
        for (int n = 1; n <= 4; ++n)
            if (n != k) points.push_back(all[n - 1]);
        polyline(points);
    }

    // A pad beside or around (x, y) by placement, then the round via on the via layer.
    void via(double x, double y, double d, int placement)
    {
        switch (placement) {
        case 0: rectangle(x - d / 2, y, d, d); break;
        case 1: rectangle(x - d / 2, y + d / 4, d, d / 2); break;
        case 2: rectangle(x - d / 2, y - d / 4, d, d / 2); break;
        case 3: rectangle(x - d / 2, y, d / 2, d); break;
        case 4: rectangle(x, y, d / 2, d); break;
        default: break;
        }
        out_ += netlist_text("0\nCIRCLE\n8\n%s\n10\n%.12g\n20\n%.12g\n30\n0.0\n40\n%.12g\n",
                             via_.c_str(), s_ * x, -s_ * y, 0.35 * d * s_);
    }

private:
    std::string& out_;
    double s_;
    std::string metal_;
    std::string via_;
};

// A coupled-resonator band pass: the rectangles and vias of its one layout.
void coupled_entities(const coupled_layout& g, dxf_sink& sink)
{
    for (const layout_rect& r : g.metal)
        sink.polyline({{static_cast<double>(r.x0), static_cast<double>(r.y0)},
                       {static_cast<double>(r.x1), static_cast<double>(r.y0)},
                       {static_cast<double>(r.x1), static_cast<double>(r.y1)},
                       {static_cast<double>(r.x0), static_cast<double>(r.y1)}});
    for (const layout_via& v : g.vias)
        sink.via(static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.diameter), 0);
}

bool needs_via_layer(const transline& t)
{
    if (is_coupled_form(t.topology_kind)) {
        coupled_layout g;
        return coupled_layout_of(t, g) && !g.vias.empty();
    }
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

class dxf_walk {
public:
    dxf_walk(const transline& t, dxf_sink& sink) : t_(t), out_(sink), last_(last_position(t)) {}

    void run()
    {
        const double L = t_.mean_length();
        double X = L, Y = L;
        const tstub* previous = nullptr;
        for (int i = 0; i <= last_; ++i) {
            const tstub* P = primary_stub(t_, i);
            const tstub* Q = t_.stub[2][i].stubval && t_.stub[1][i].stubval ? &t_.stub[1][i] : nullptr;
            const bool gap = P != nullptr && series_lumped(t_, i);
            if (P != nullptr && !gap) junction(i, *P, Q, previous, L, X, Y);
            if (t_.seg[i].So > 0 || gap) segment_step(i, gap, L, X, Y);
            previous = P;
        }
    }

private:
    void junction(int i, const tstub& P, const tstub* Q, const tstub* previous, double L, double& X,
                  double& Y)
    {
        bool m = i >= 2 && t_.seg[i - 1].So == 0 && t_.stub[1][i - 1].stubval
                 && !series_lumped(t_, i - 1);
        const bool o = i < last_ && t_.seg[i].So == 0 && t_.stub[1][i + 1].stubval
                       && !series_lumped(t_, i + 1);
        const double width = static_cast<double>(P.stubWid);
        const double prev_width = previous ? static_cast<double>(previous->stubWid) : 0.0;
        double xp = X;
        if (o) {
            const tstub* next = primary_stub(t_, i + 1);
            if (next && next->stubWid > P.stubWid) xp = X + (static_cast<double>(next->stubWid) - width) / 2;
        } else if (m && previous && previous->stubWid > P.stubWid) {
            xp = X + (prev_width - width) / 2;
        }
        double A = 0, B = 0;
        // With a second stub beyond it, the short-circuit via belongs to the outer stub.
        tstub inner = P;
        if (Q) inner.stublshort = 0;
        stub(inner, xp, Y, A, B, i, m, false);
        const double U = m && previous ? std::max(width, prev_width) : width;
        const double h = std::max(A, B) / 2;
        if (Q) {
            const bool up2 = m || Q->stublpointup;
            const double Ps = static_cast<double>(P.stubSo);
            const double ys = up2 ? Y - h - Ps : Y + h + Ps;
            const double xs = xp + (width - static_cast<double>(Q->stubWid)) / 2;
            double a2 = 0, b2 = 0;
            stub(*Q, xs, ys, a2, b2, i, up2, true);
            m = up2;
        }
        if (o) return;  // the pair's one piece is drawn at its second junction
        if (A != B && P.stublpointup && !m) {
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
        tseg g = t_.seg[i];
        if (gap) {
            g.lump = 1;
            g.So = L;
        }
        const double Wi = drawn_width(g);
        const double Gi = g.lump || g.lumppar ? 0.0 : std::max(0.0, static_cast<double>(g.segGap));
        if (i > 0) {
            const tseg& before = t_.seg[i - 1];
            const double step = std::fabs(Wi - drawn_width(before)) / 2;
            if (before.iport == 2 || before.iport == 3 || g.iport == 2 || g.iport == 3)
                Y += step;
            else if (g.iport == 1)
                Y += i % 2 == 1 ? step : -step;
        }
        segment(g, i, X, Y);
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
        double Ls = static_cast<double>(S.stubSo);
        if (!(W > 0) || !(Ls > 0)) return;
        before = after = 0;
        if (!second) {
            before = static_cast<double>(t_.Widrg);
            for (int k = i - 1; k >= 0; --k)
                if (t_.seg[k].So > 0) {
                    before = static_cast<double>(t_.seg[k].segWid);
                    break;
                }
            after = static_cast<double>(t_.Widrl);
            for (int k = i; k <= last_; ++k)
                if (t_.seg[k].So > 0) {
                    after = static_cast<double>(t_.seg[k].segWid);
                    break;
                }
        }
        double r = std::max(before, after) / 2;
        if (up) {
            Ls = -Ls;
            r = -r;
        }
        if (S.stublump) {
            if (S.stubori == 0) out_.via(x + W / 2, y + r + Ls, W, 0);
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
            const double T = std::fabs(Ls) * std::tan(angle / 2);
            out_.polyline({{x, y + r}, {x - T, y + r + Ls}, {x + W + T, y + r + Ls}, {x + W, y + r}});
            break;
        }
        case 2: {
            if (!std::isfinite(angle)) break;
            const double half = angle / 2;
            double D = std::cos(half) * static_cast<double>(S.stubradin);
            if (up) D = -D;
            const double cx = x + W / 2, cy = y + r - D;
            const double degrees = static_cast<double>(
                round_nearest(angle * 57.29577951308232 * 0.2));
            const int n = static_cast<int>(std::clamp(degrees, 1.0, double(max_radial_steps)));
            const double step = angle / n;
            std::vector<dpoint> points;
            points.reserve(static_cast<std::size_t>(n) + 3);
            points.emplace_back(x, y + r);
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
        if (!(W > 0) || !(Ls > 0) || G.lump) return;
        out_.rectangle(x, y, Ls, W);
        if (G.iport == 0) return;
        const bool odd = i % 2 == 1;
        double g = static_cast<double>(G.segGap) + W;
        if (G.iport == 1 && !odd) g = -g;
        out_.rectangle(x, y + g, Ls, W);
        if (G.iport == 1 && G.lostub) {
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
            out_.via(x, y + g, W, 3);
            out_.via(x + Ls, y, W, 4);
        }
    }

    const transline& t_;
    dxf_sink& out_;
    int last_;
};

}  // namespace

double dxf_scale(int units)
{
    switch (units) {
    case 1: return 3.280839895013123;
    case 2: return 39.37007874015748;
    case 3: return 39370.07874015748;
    default: return 1.0;
    }
}

std::string write_dxf_layout(const transline& line)
{
    const std::string name = line.loss_text();
    const std::string metal = name + "_0";
    const std::string via = "VIA_" + name + "_GND_0";
    std::string out = "0\nSECTION\n2\nHEADER\n0\nENDSEC\n";
    out += netlist_text(
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n70\n1\n0\nLTYPE\n2\nCONTINUOUS\n70\n64\n3\n"
        "Solid line\n72\n65\n73\n0\n40\n0.0\n0\nENDTAB\n0\nTABLE\n2\nLAYER\n70\n%4d\n",
        line.tsub.tsubtype > 3 ? 3 : 2);
    // The first layer entry is always opened: without it the table would hold a bare layer
    // name where a group code belongs, and no reader opens the file.
    out += "0\nLAYER\n2\n";
    if (needs_via_layer(line))
        out += netlist_text("%s\n70\n0\n62\n7\n6\nCONTINUOUS\n0\nLAYER\n2\n", via.c_str());
    out += netlist_text("%s\n70\n0\n62\n7\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n", metal.c_str());
    out += "0\nSECTION\n2\nBLOCKS\n0\nENDSEC\n";
    out += "0\nSECTION\n2\nENTITIES\n";
    if (line.topology_kind == 0) {
        dxf_sink sink(out, dxf_scale(line.param.Tunits), metal, via);
        dxf_walk(line, sink).run();
    } else if (coupled_layout g; coupled_layout_of(line, g)) {
        dxf_sink sink(out, dxf_scale(line.param.Tunits), metal, via);
        coupled_entities(g, sink);
    }
    out += "0\nENDSEC\n0\nEOF\n";
    return out;
}

}  // namespace calvera::layout
