/*
 * Paints a record's Smith or polar chart on a canvas and keeps the pixel positions of its traces
 * for later lookups by record. The grid and the polar legend go first, because they reserve their
 * text boxes in a shared tag list; the frequency tags and trace titles then take what room is
 * left. Each shown trace is converted to pixels once, stored, and drawn over the background
 * record's curve. The markers come last, since they search the stored points for the place to aim
 * their arrows at.
 */
#include "paint/chart_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "graph/chart_geometry.h"
#include "graph/plot_text.h"
#include "paint/graphics_form.h"
#include "paint/primitives.h"
#include "paint/stroke_font.h"

// The pointers refer into the store's own vectors, so a view holds just until draw_chart next
// clears or refills that store. A trace that was not drawn gives null pointers even when `count`
// is above zero; test the pointer before indexing.
chart_pixels chart_trace_store::view() const {
    chart_pixels p;
    for (int i = 0; i < 3; ++i) {
        p.x[i] = x[i].empty() ? nullptr : x[i].data();
        p.y[i] = y[i].empty() ? nullptr : y[i].data();
    }
    p.count = count;
    return p;
}

// Stores are keyed by the record's address, not its contents, and an unknown address gets an empty
// store on first use. Adding further records leaves earlier references valid, as std::map does not
// move its elements.
chart_trace_store& chart_traces_of(const data& record) {
    static std::map<const data*, chart_trace_store> stores;
    return stores[&record];
}

namespace {

void polyline(TCanvas& c, const std::vector<gpoint>& pts) {
    if (pts.empty()) return;
    c.MoveTo(pts[0].x, pts[0].y);
    for (std::size_t i = 1; i < pts.size(); ++i) c.LineTo(pts[i].x, pts[i].y);
}

// The grid with its labels; each label's box is taken in `tags`, so that no frequency tag is
// written over it (on a small chart a trace's tags at the rim reach the angle labels).
void draw_grid(TCanvas& c, const chart_style& st, const chart_layout& L, const data& d, chart_tag_boxes& tags) {
    c.Pen()->SetColor(st.colors.grid);
    c.Pen()->SetWidth(st.s.pen(1));
    c.Pen()->SetStyle(psSolid);
    const bool printing = st.s.printing;
    if (d.lsmith) {
        const smith_grid g = compute_smith_grid(L, d.lygrid != 0);
        for (const auto& line : g.lines) polyline(c, line);
        c.MoveTo(g.axis_from.x, g.axis_from.y);
        c.LineTo(g.axis_to.x, g.axis_to.y);
        c.Pen()->SetColor(st.colors.text);
        for (const chart_label& l : g.labels) {
            draw_stroke_number(c, l.text, l.x, l.y, L.u, l.angle, printing);
            // The box goes in without a test for overlap: grid labels are written in any case, and
            // tags claimed later have to give way.
            tags.taken.push_back(chart_label_box(l, L.u));
        }
        return;
    }
    const polar_grid g = compute_polar_grid(L);
    draw_circle(c, L.cx, L.cy, L.r);
    for (int r : g.circle_radii) draw_circle(c, L.cx, L.cy, r);
    for (const chart_spoke& s : g.spokes) {
        c.MoveTo(s.from.x, s.from.y);
        c.LineTo(s.to.x, s.to.y);
    }
    c.Pen()->SetColor(st.colors.text);
    for (const chart_label& l : g.labels) {
        draw_stroke_number(c, l.text, l.x, l.y, L.u, l.angle, printing);
        tags.taken.push_back(chart_label_box(l, L.u));
    }
}

// The scale legend in the chart's upper and lower left corners; its texts are taken in `tags`,
// so that no frequency tag is written over them (on a small chart the traces reach the corners).
void draw_scale_legend(TCanvas& c, const chart_style& st, const chart_layout& L, double m, chart_tag_boxes& tags) {
    set_font_size(c, st.s.font(12));
    c.Font()->SetColor(st.colors.text);
    c.Brush()->SetStyle(bsClear);
    const int th = c.TextHeight("0");
    const auto legend = [&](int y, const std::string& text) {
        c.TextOut(L.cx - L.r, y, text);
        tags.take(L.cx - L.r, y, c.TextWidth(text), th);
    };
    legend(L.cy - L.r, "Mag Max:");
    legend(L.cy - L.r + th, axis_value_text(m));
    legend(L.cy + L.r - th, "Per Div");
    legend(L.cy + L.r - 2 * th, axis_value_text(m / 10));
    c.Brush()->SetStyle(bsSolid);
}

std::vector<gpoint> trace_points(const data& r, const chart_layout& L, const page_frame& f, double scale, int w) {
    const trace_pair tp = chart_trace_pair(r, w);
    std::vector<gpoint> pts;
    // `npts` serves as the last index, not as a count: 200 yields the 201 points 0 to 200. The
    // lower clamp means at least one point is returned, so callers may read pts[0].
    const int n = std::clamp(r.npts, 0, data::curve_points - 1);
    pts.reserve(static_cast<std::size_t>(n) + 1);
    for (int j = 0; j <= n; ++j) pts.push_back(chart_point(L, f, scale, r.y[tp.re][j], r.y[tp.im][j]));
    return pts;
}

}  // namespace

void draw_chart(TCanvas& c, const chart_style& st, data& d, data& base) {
    const chart_layout L = compute_chart_layout(st.f);
    if (L.r <= 0) return;
    chart_tag_boxes tags;
    draw_grid(c, st, L, d, tags);
    const double m = chart_full_scale(d);
    if (!d.lsmith) draw_scale_legend(c, st, L, m, tags);

    chart_trace_store& store = chart_traces_of(d);
    // Emptied ahead of the return for a record without points, so that the readout does not find
    // the points of an earlier drawing.
    for (auto& v : store.x) v.clear();
    for (auto& v : store.y) v.clear();
    store.count = 0;
    // A record without points keeps its grid; the page, frame and markers still finish.
    if (d.npts < 1) return;

    // Pixels per unit of value: a radius of 300 and a full scale of 2 give 150.
    const double scale = L.r / m;
    set_font_size(c, st.s.font(8));
    const int th = c.TextHeight("0");
    int drawn = 0;
    const int traces = d.ltrace3 ? 3 : 1;
    for (int t = 0; t < traces; ++t) {
        // `w` selects the data pair, 0 for the single trace and 1 to 3 for the three, while the
        // store, the colours and the visibility test go by `t`, from 0.
        const int w = d.ltrace3 ? t + 1 : 0;
        if (!chart_trace_shown(d, t)) continue;
        const std::vector<gpoint> pts = trace_points(d, L, st.f, scale, w);
        for (const gpoint& p : pts) {
            store.x[t].push_back(p.x);
            store.y[t].push_back(p.y);
        }
        store.count = static_cast<int>(pts.size());
        // Drawn before the record's own trace, which then lies on top, and at the same scale so
        // that the two compare. These points are not stored, so markers do not attach to the
        // background.
        if (d.dispbase && d.baseen && base.npts >= 1) {
            c.Pen()->SetColor(st.colors.base);
            c.Pen()->SetWidth(st.s.pen(1));
            c.Pen()->SetStyle(psSolid);
            polyline(c, trace_points(base, L, st.f, scale, w));
        }
        const std::int32_t color = d.lasbase ? st.colors.base : d.ccolor[t] != 0 ? d.ccolor[t] : st.colors.cur[t];
        c.Pen()->SetColor(color);
        c.Pen()->SetWidth(st.s.pen(d.lasbase ? 1 : 2));
        c.Pen()->SetStyle(psSolid);
        // Counts the traces drawn so far, not `t`: with the first trace hidden, the second gets
        // rank 0.
        const int rank = st.dash ? std::min(drawn, 2) : 0;
        for (const chart_piece& piece : chart_dash_pieces(pts, rank)) {
            c.MoveTo(piece.from.x, piece.from.y);
            c.LineTo(piece.to.x, piece.to.y);
        }
        ++drawn;
        // Frequency tags.
        c.Font()->SetColor(color);
        c.Brush()->SetStyle(bsClear);
        for (int j : chart_tag_indices(d.npts)) {
            const gpoint p = pts[static_cast<std::size_t>(j)];
            draw_filled_dot(p.x, p.y, 2, 2);
            const std::string text = chart_tag_text(d, j);
            // The dot stays even where no room is found for its text. Claimed boxes carry over to
            // the following traces, so earlier traces have first choice.
            if (const auto at = tags.claim_beside(p, c.TextWidth(text), th)) c.TextOut(at->x, at->y, text);
        }
        if (d.ltrace3) {
            // The chart shows the traces' values, not their decibels: the title of the trace's
            // magnitude curve (curve w + 2), the decibel axis title when that one is empty.
            const std::string title = d.ytitle[w + 2][0] != '\0' ? d.ytitle[w + 2] : d.ytitle[w - 1];
            const int ty = pts[0].y + th * 7 / 4;
            if (tags.claim(pts[0].x, ty, c.TextWidth(title), th)) c.TextOut(pts[0].x, ty, title);
        }
        c.Brush()->SetStyle(bsSolid);
    }

    // Chart markers: a line from the marker to the nearest trace point, an arrowhead there and
    // the marker's text rows.
    const int n = std::clamp(d.smarkn, 0, data::markers - 1);
    if (n == 0 || store.count == 0) return;
    c.Pen()->SetColor(st.marker_color);
    c.Pen()->SetWidth(1);
    c.Pen()->SetStyle(psSolid);
    c.Font()->SetColor(st.marker_color);
    c.Brush()->SetStyle(bsClear);
    for (int i = 1; i <= n; ++i) {
        // Marker positions are fractions of the radius from the centre, so they follow the chart's
        // size: 0.5 at a radius of 300 lies 150 pixels right of it.
        const gpoint p{L.cx + static_cast<int>(std::lround(d.smarkx[i] * L.r)),
                       L.cy + static_cast<int>(std::lround(d.smarky[i] * L.r))};
        gpoint t;
        if (d.ltrace3) {
            int curve = 0, index = 0;
            if (!find_nearest_plot_point(d, store.view(), p.x, p.y, curve, index)) continue;
            const int k = curve % 3;
            if (store.x[k].empty() || index >= static_cast<int>(store.x[k].size())) continue;
            t = {store.x[k][static_cast<std::size_t>(index)], store.y[k][static_cast<std::size_t>(index)]};
        } else {
            std::vector<gpoint> first;
            const std::size_t count = store.x[0].size();
            // The last stored point is not a candidate here. The test is written as j + 1 < count
            // because count - 1 would wrap round for an empty trace.
            for (std::size_t j = 0; j + 1 < count; ++j) first.push_back({store.x[0][j], store.y[0][j]});
            const int j = nearest_chart_point(first, p);
            if (j < 0) continue;
            t = first[static_cast<std::size_t>(j)];
        }
        c.MoveTo(p.x, p.y);
        c.LineTo(t.x, t.y);
        const double a = chart_arrow_angle(t, p);
        // Two 12-pixel strokes from the trace point, 30 degrees to either side of `a`: at a = 0
        // they end at offsets (10, -6) and (10, 6).
        for (double side : {-30.0, 30.0}) {
            const double r = (a + side) * 3.14159265358979323846 / 180;
            c.MoveTo(t.x, t.y);
            c.LineTo(t.x + static_cast<int>(std::lround(12 * std::cos(r))),
                     t.y + static_cast<int>(std::lround(12 * std::sin(r))));
        }
        const int row = th * 7 / 8;
        const bool left = a > 90 || a < -90;
        const int heading = c.TextWidth(d.smarktext[0][i]);
        // On the left the text is shifted by the width of its first row, so that this row ends
        // short of the marker; the other rows start at the same x whatever their width.
        const int x = left ? p.x - row / 2 - heading - 5 : p.x + 10;
        int y = p.y - row / 4 + (a > 0 ? (left ? row * 14 / 4 : row * 19 / 4) : -2 * row);
        for (int k = 0; k < 4; ++k, y += row) c.TextOut(x, y, d.smarktext[k][i]);
    }
    c.Brush()->SetStyle(bsSolid);
}
