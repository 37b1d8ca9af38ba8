// The physical layout of the coupled-resonator band passes (see coupled_layout.h).

#include "circuit/lines/coupled_layout.h"

#include <algorithm>
#include <cmath>

#include "circuit/lines/coupled_design.h"

namespace {

using ld = long double;

bool positive(ld x) { return x > 0.0L && std::isfinite(x); }

// Moves every rectangle, via and port by (dx, dy).
void shift(coupled_layout& g, ld dx, ld dy)
{
    for (layout_rect& r : g.metal) {
        r.x0 += dx, r.x1 += dx;
        r.y0 += dy, r.y1 += dy;
    }
    for (layout_via& v : g.vias) v.x += dx, v.y += dy;
    for (layout_port* p : {&g.input, &g.output}) p->x += dx, p->y += dy;
}

// The extent of the metal, feeds left out.
void extent(const coupled_layout& g, ld& x0, ld& y0, ld& x1, ld& y1)
{
    x0 = y0 = 1e300L;
    x1 = y1 = -1e300L;
    for (const layout_rect& r : g.metal) {
        if (r.segment < 0) continue;
        x0 = std::min(x0, r.x0), y0 = std::min(y0, r.y0);
        x1 = std::max(x1, r.x1), y1 = std::max(y1, r.y1);
    }
}

void edge_coupled(const transline& t, coupled_layout& g, ld margin)
{
    const int n = t.Ns;
    const ld wg = t.Widrg, wl = t.Widrl;
    ld x = margin;
    ld y = 0;  // centre line of the first section's first strip, placed below
    for (int j = 0; j <= n; ++j) {
        const tseg& s = t.seg[j];
        const ld w = s.segWid, len = s.So;
        g.metal.push_back({x, y - w / 2, x + len, y + w / 2, j});
        g.metal.push_back({x, y + w / 2 + s.segGap, x + len, y + 3 * w / 2 + s.segGap, j});
        x += len;
        y += w + s.segGap;
    }
    const ld top = -std::max(t.seg[0].segWid, wg) / 2;
    g.metal.push_back({0, -wg / 2, margin, wg / 2, -1});
    g.input = {layout_port::left, 0, 0, wg, static_cast<int>(g.metal.size()) - 1};
    g.metal.push_back({x, y - wl / 2, x + margin, y + wl / 2, -1});
    g.output = {layout_port::right, x + margin, y, wl, static_cast<int>(g.metal.size()) - 1};
    const ld bottom = y + std::max(t.seg[n].segWid, wl) / 2;
    shift(g, 0, margin - top);
    g.width = x + margin;
    g.height = bottom - top + 2 * margin;
}

void hairpin(const transline& t, coupled_layout& g, ld margin)
{
    const int n = t.Ns / 2;
    const ld wg = t.Widrg, wl = t.Widrl;
    ld c1 = 0;    // centre of the section's first strip
    ld top = 0;   // top end of the section's strips
    ld c2_last = 0, top_last = 0;
    for (int j = 0; j <= n; ++j) {
        const tseg& s = t.seg[2 * j];
        const ld w = s.segWid, len = s.So;
        const ld c2 = c1 + w + s.segGap;
        g.metal.push_back({c1 - w / 2, top, c1 + w / 2, top + len, 2 * j});
        g.metal.push_back({c2 - w / 2, top, c2 + w / 2, top + len, 2 * j});
        c2_last = c2, top_last = top;
        if (j == n) break;
        // The U after this section: its bend below (even j) or above (odd j) the arms.
        const tseg& bend = t.seg[2 * j + 1];
        const tseg& next = t.seg[2 * j + 2];
        const ld c1n = c2 + bend.So;
        const ld wb = bend.segWid;
        if (j % 2 == 0) {
            const ld yb = top + len;
            g.metal.push_back({c2 - w / 2, yb, c1n + next.segWid / 2, yb + wb, 2 * j + 1});
            top = yb - next.So;
        } else {
            g.metal.push_back({c2 - w / 2, top - wb, c1n + next.segWid / 2, top, 2 * j + 1});
        }
        c1 = c1n;
    }
    ld x0, y0, x1, y1;
    extent(g, x0, y0, x1, y1);
    x0 = std::min(x0, -wg / 2);
    // Feeds: into the first strip's top end from the top wall; out of the last strip's far end
    // (below after an even last section, above after an odd one) to the nearer wall.
    const ld first_top = 0;
    const tseg& last = t.seg[2 * n];
    const bool out_below = n % 2 == 0;
    const ld dy = margin - y0, dx = margin - x0;
    const ld height = y1 - y0 + 2 * margin;
    shift(g, dx, dy);
    const ld c_in = dx, top_in = first_top + dy;
    g.metal.push_back({c_in - wg / 2, 0, c_in + wg / 2, top_in, -1});
    g.input = {layout_port::top, c_in, 0, wg, static_cast<int>(g.metal.size()) - 1};
    const ld c_out = c2_last + dx;
    if (out_below) {
        const ld y_end = top_last + last.So + dy;
        g.metal.push_back({c_out - wl / 2, y_end, c_out + wl / 2, height, -1});
        g.output = {layout_port::bottom, c_out, height, wl, static_cast<int>(g.metal.size()) - 1};
    } else {
        const ld y_end = top_last + dy;
        g.metal.push_back({c_out - wl / 2, 0, c_out + wl / 2, y_end, -1});
        g.output = {layout_port::top, c_out, 0, wl, static_cast<int>(g.metal.size()) - 1};
    }
    g.width = std::max(x1 + dx, c_out + wl / 2) + margin;
    g.height = height;
}

// Interdigital and combline arrays: the strips upright side by side, line k's node end at the
// top for even k (interdigital; every line at the top for combline), its grounded end at the
// other end with a via inside the strip's end; an interdigital resonator's extension lengthens
// its node end; a combline resonator's capacitor sits on a pad above its node end, half a width
// away, with the pad's via.
void array(const transline& t, coupled_layout& g, ld margin, bool comb)
{
    const int n = t.Ns;
    const ld wg = t.Widrg, wl = t.Widrl;
    const ld len = t.seg[0].So;
    ld x = 0;
    for (int k = 0; k <= n + 1; ++k) {
        const tseg& member = t.seg[std::min(k, n)];
        const ld w = member.segWid;
        const bool node_top = comb || k % 2 == 0;
        const ld ext = k >= 1 && k <= n && !comb && t.stub[1][k].stubval ? t.stub[1][k].stubSo : 0.0L;
        const ld y0 = node_top ? -ext : 0.0L, y1 = node_top ? len : len + ext;
        g.metal.push_back({x - w / 2, y0, x + w / 2, y1, std::min(k, n)});
        const ld yv = node_top ? len - w / 2 : w / 2;
        g.vias.push_back({x, yv, w});
        if (comb && k >= 1 && k <= n) {
            g.metal.push_back({x - w / 2, -1.5L * w, x + w / 2, -0.5L * w, k});
            g.vias.push_back({x, -w, w});
        }
        if (k <= n) x += w + member.segGap;
    }
    ld x0, y0, x1, y1;
    extent(g, x0, y0, x1, y1);
    const ld dx = margin - std::min(x0, -wg / 2), dy = margin - y0;
    const ld height = y1 - y0 + 2 * margin;
    shift(g, dx, dy);
    // Feeds to the node ends of lines 0 and n + 1.
    const ld c_in = dx, top = dy;
    g.metal.push_back({c_in - wg / 2, 0, c_in + wg / 2, top, -1});
    g.input = {layout_port::top, c_in, 0, wg, static_cast<int>(g.metal.size()) - 1};
    const ld c_out = x + dx;
    if (comb || (n + 1) % 2 == 0) {
        g.metal.push_back({c_out - wl / 2, 0, c_out + wl / 2, top, -1});
        g.output = {layout_port::top, c_out, 0, wl, static_cast<int>(g.metal.size()) - 1};
    } else {
        const ld bottom = len + dy;
        g.metal.push_back({c_out - wl / 2, bottom, c_out + wl / 2, height, -1});
        g.output = {layout_port::bottom, c_out, height, wl, static_cast<int>(g.metal.size()) - 1};
    }
    g.width = std::max(x1 + dx, c_out + wl / 2) + margin;
    g.height = height;
}

}  // namespace

bool is_coupled_form(int kind)
{
    switch (static_cast<coupled_topology>(kind)) {
    case coupled_topology::edge_coupled:
    case coupled_topology::hairpin:
    case coupled_topology::miniature_hairpin:
    case coupled_topology::ring:
    case coupled_topology::interdigital:
    case coupled_topology::combline: return true;
    case coupled_topology::none: break;
    }
    return false;
}

bool coupled_layout_of(const transline& t, coupled_layout& layout)
{
    const auto topology = static_cast<coupled_topology>(t.topology_kind);
    if (t.tsub.tsubtype == 0 || t.Ns < 0 || t.Ns > transline::positions - 2) return false;
    if (!positive(t.Widrg) || !positive(t.Widrl)) return false;
    for (int p = 0; p <= t.Ns; ++p) {
        const tseg& s = t.seg[p];
        if (!positive(s.segWid) || !positive(s.So) || (s.iport != 0 && !positive(s.segGap)))
            return false;
    }
    coupled_layout g;
    const ld margin = 5.0L * t.tsub.total_height();
    if (topology == coupled_topology::edge_coupled)
        edge_coupled(t, g, margin);
    else if (topology == coupled_topology::hairpin && t.Ns % 2 == 0)
        hairpin(t, g, margin);
    else if (topology == coupled_topology::interdigital || topology == coupled_topology::combline)
        array(t, g, margin, topology == coupled_topology::combline);
    else
        return false;
    layout = std::move(g);
    return true;
}
