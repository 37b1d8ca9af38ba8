/*
 * Turns one curve of a record into polylines clipped to the plot area. plan_curve walks the points
 * from left to right, converts them to pixels and hands each visible piece to path_builder, which
 * decides by the length walked so far whether a dash pattern draws it. Pieces must arrive in path
 * order, since that length and the open run carry over from one call to the next.
 */
#include "graph/curve_path.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int offset_limit = 65000;
// A patterned step that jumps further than this vertically is drawn solid, so a steep step of
// the response stays visible.
constexpr int solid_jump = 50;

int clamp_offset(double v)
{
    // Converting a NaN to int is undefined, and std::clamp would pass it through, so it becomes
    // offset 0 first.
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, double{-offset_limit}, double{offset_limit}));
}

long long isqrt_round(long long v)
{
    // The floating-point root is only a first guess; the loops correct it exactly. For v = 7, r =
    // 2 and 7 - 4 > 9 - 7, so the result is 3.
    if (v <= 0) return 0;
    auto r = static_cast<long long>(std::sqrt(static_cast<double>(v)));
    while (r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    // nearest: r or r + 1
    return (v - r * r) > ((r + 1) * (r + 1) - v) ? r + 1 : r;
}

class path_builder {
public:
    path_builder(int dash_kind) : kind_(dash_kind) {}

    // One piece from a to b.
    void segment(gpoint a, gpoint b)
    {
        bool drawn = true;
        if (kind_ != 0) {
            const bool steep = std::abs(b.y - a.y) > solid_jump && segments_ > 0;
            // The pattern is sampled once, at the start of the piece, so a piece is drawn or
            // dropped whole. Dropped pieces still add to the length.
            drawn = steep || dash_drawn(kind_, length_);
            const long long dx = b.x - a.x, dy = b.y - a.y;
            length_ += isqrt_round(dx * dx + dy * dy);
        }
        ++segments_;
        if (!drawn) {
            open_ = false;
            return;
        }
        if (!open_ || out.runs.back().back() != a) {
            out.runs.push_back({a});
            open_ = true;
        }
        out.runs.back().push_back(b);
    }
    void interrupt() { open_ = false; }

    curve_drawing out;

private:
    int kind_;
    long long length_ = 0;
    int segments_ = 0;
    bool open_ = false;
};

}  // namespace

int curve_dash_kind(int k, bool dash_option)
{
    if (!dash_option) return 0;
    if (k == 1 || k == 4) return 1;
    if (k == 2 || k == 5) return 2;
    return 0;
}

bool dash_drawn(int kind, long long length)
{
    if (kind == 1) {
        const long long p = length % 24;
        // Of each 24 pixels, 0 to 9 and 16 to 19 are drawn.
        return p < 10 || (p >= 16 && p < 20);
    }
    if (kind == 2) return length % 20 < 16;
    return true;
}

curve_drawing plan_curve(const data& d, int k, const page_frame& f, bool dash_option)
{
    path_builder path(curve_dash_kind(k, dash_option));
    if (!f.usable() || k < 0 || k >= data::axes) return path.out;
    const int n = std::clamp(d.npts, 0, data::curve_points - 1);
    const double floor = (k == 2 && d.lfreq) ? 1e-100 : 1e-10;
    auto row = [&](int j) { return f.top + f.height - map_offset(d.y[k][j], d.yminscale[k], d.ymaxscale[k], f.height, floor); };

    const double span = d.xmax - d.xmin > 0 ? d.xmax - d.xmin : 1e-10;
    const bool staircase = d.lsampled != 0;
    int t = 0;
    double spacing = static_cast<double>(f.width) / std::max(1, n);
    if (staircase && d.decim == 1) {
        t = clamp_offset((d.xstart - d.xmin) * f.width / span);
        spacing = d.param.tn * f.width / span;
    }
    auto column = [&](int j) {
        if (t != 0) return f.left + t + clamp_offset(spacing * (j - 1));
        return f.left + clamp_offset(spacing * j);
    };
    auto inside = [&](int y) { return y >= f.top && y <= f.bottom(); };
    auto limit = [&](int y) { return std::clamp(y, f.top, f.bottom()); };

    gpoint p{f.left + t, row(0)};
    if (staircase && d.decim == 1 && t > 0 && inside(p.y)) path.segment({f.left, p.y}, p);
    for (int j = 1; j <= n; ++j) {
        gpoint q{column(j), row(j)};
        if (q.x > f.right()) {
            const int y = limit(p.y);
            if (p.x < f.right()) path.segment({p.x, y}, {f.right(), y});
            break;
        }
        if (staircase) {
            // A step holds the old value up to the new column; moving p.x there leaves the code
            // below a vertical piece.
            if (inside(p.y) && q.x != p.x) path.segment(p, {q.x, p.y});
            p.x = q.x;
        }
        const bool both_above = p.y < f.top && q.y < f.top;
        const bool both_below = p.y > f.bottom() && q.y > f.bottom();
        if (both_above || both_below) {
            path.interrupt();
        } else if (!inside(p.y) && inside(q.y)) {
            const int edge = p.y < f.top ? f.top : f.bottom();
            // Only entry is interpolated: with the top at 0, going from (10, -20) to (20, 20)
            // starts at x = 15. A piece that leaves has its y limited and keeps its x.
            const double cross = p.x + static_cast<double>(q.x - p.x) * (edge - p.y) / (q.y - p.y);
            path.segment({static_cast<int>(cross), edge}, q);
        } else {
            path.segment({p.x, limit(p.y)}, {q.x, limit(q.y)});
        }
        p = q;
    }
    return path.out;
}
