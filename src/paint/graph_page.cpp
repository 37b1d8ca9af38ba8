#include "paint/graph_page.h"

#include <algorithm>
#include <cstring>

#include "graph/curve_path.h"
#include "graph/filter_title.h"
#include "graph/plane_page.h"
#include "graph/plot_text.h"
#include "graph/plot_layout.h"
#include "graph/x_axis.h"
#include "numeric/number_text.h"
#include "paint/graphics_form.h"
#include "paint/primitives.h"
#include "paint/chart_page.h"
#include "platform/controls.h"
#include "platform/printer.h"

namespace {

// Everything one page drawing needs at hand.
struct page {
    TCanvas& c;
    const graph_surface& t;
    page_scale s;
    graph_colors colors;
    page_frame f;
    bool chart = false;
    bool plane = false;
    int caption_right = 0;  // the right end of the caption, set by the title block

    void font(int size) { set_font_size(c, s.font(size)); }
    void pen(std::int32_t color, int width, TPenStyle style)
    {
        c.Pen()->SetColor(color);
        c.Pen()->SetWidth(s.pen(width));
        c.Pen()->SetStyle(style);
    }
    void line(int x1, int y1, int x2, int y2)
    {
        c.MoveTo(x1, y1);
        c.LineTo(x2, y2);
    }
    // A grid line: dotted on the screen, dashed by hand on paper.
    void grid_line(int x1, int y1, int x2, int y2, bool dashed_on_paper = true)
    {
        if (s.printing && dashed_on_paper) draw_dashed_line(x1, y1, x2, y2, c.Pen()->Width());
        else line(x1, y1, x2, y2);
    }
    void text(const page_text& p)
    {
        const TSize e = c.TextExtent(p.text);
        int x = p.x, y = p.y;
        if (p.h == page_text::centre) x -= e.cx / 2;
        if (p.h == page_text::right) x -= e.cx;
        if (p.v == page_text::middle) y -= e.cy / 2;
        if (p.v == page_text::bottom) y -= e.cy;
        c.TextOut(x, y, p.text);
    }
};

// The text as it fits in width pixels: whole, or cut at a letter and ended by "...", or empty
// when not even "..." fits.
std::string text_to_fit(TCanvas& c, const std::string& text, int width)
{
    if (c.TextWidth(text) <= width) return text;
    std::string cut = text;
    while (!cut.empty()) {
        // One letter off the end: its continuation bytes, then its first byte.
        unsigned char last = 0;
        do {
            last = static_cast<unsigned char>(cut.back());
            cut.pop_back();
        } while (!cut.empty() && (last & 0xC0) == 0x80);
        while (!cut.empty() && cut.back() == ' ') cut.pop_back();
        if (!cut.empty() && c.TextWidth(cut + "...") <= width) return cut + "...";
    }
    return c.TextWidth("...") <= width ? "..." : "";
}

bool is_plane(const data& d)
{
    return d.type == data::s_plane || d.type == data::z_plane;
}

// ---- x axis (draw_tick_labels) ----

void draw_x_axis(page& p, data& d)
{
    const x_axis_plan plan = plan_x_axis(d, p.f, p.s);
    p.pen(p.colors.grid, 1, psDot);
    p.c.Font()->SetColor(p.colors.text);
    for (const x_tick& t : plan.ticks) {
        const int x = p.f.left + t.x;
        if (t.line) p.grid_line(x, p.f.top, x, p.f.bottom(), plan.dashed_on_paper);
        if (t.label.empty()) continue;
        p.font(t.font);
        p.text({t.label, x, p.f.bottom() + t.below, page_text::centre, page_text::top});
    }
    if (!plan.caption.empty()) {
        p.font(plan.caption_font);
        p.text({plan.caption, p.f.left + p.f.width / 2, p.f.bottom() + plan.caption_below, page_text::centre,
                page_text::top});
    }
    if (plan.imaginary_axis) {
        p.pen(p.colors.grid, 2, psSolid);
        const int x = p.f.left + plan.imaginary_x;
        p.line(x, p.f.top, x, p.f.bottom());
        p.pen(p.colors.grid, 1, psDot);
    }
    p.font(8);
}

// ---- title block ----

void draw_title_block(page& p, const data& d)
{
    const bool hint_line = !p.s.printing && !p.t.copying && p.t.hints;
    const int small = p.s.printing ? 8 : (p.t.strip_height > 19 ? 7 : 9);
    p.c.Font()->SetColor(p.colors.text);
    p.font(small);
    p.c.TextOut(p.s.sx(p.s.printing ? 16 : 8), p.f.bottom() + p.s.sy(hint_line ? 42 : 38), filter_title_text(d.param));
    if (hint_line) {
        p.font(6);
        p.c.TextOut(8, p.f.bottom() + 34, "Hint: Use Mouse Keys to See Cursor Data");
    }
    p.font(9);
    int notes_width = 0;
    if (d.note1[0] != '\0') {
        p.c.TextOut(p.s.sx(5), p.f.top - p.s.sy(32), d.note1);
        notes_width = std::max(notes_width, p.c.TextWidth(d.note1) + p.s.sx(10));
    }
    if (d.note2[0] != '\0') {
        p.c.TextOut(p.s.sx(5), p.f.top - p.s.sy(20), d.note2);
        notes_width = std::max(notes_width, p.c.TextWidth(d.note2) + p.s.sx(10));
    }
    p.font(15);
    const std::string caption = d.caption;
    int caption_x = std::max(p.f.left + p.f.width / 2 - p.c.TextWidth(caption) / 2, notes_width);
    std::string shown = caption;
    // On the window the caption keeps 4 pixels clear of the controls on its row: centred over
    // the plot where it fits, else moved left as far as the notes allow, and shortened with
    // "..." when even that leaves too little room.
    if (!p.s.printing && !p.t.copying && p.t.title_right > 0) {
        const int room_right = p.t.title_right - 4;
        caption_x = std::max(std::min(caption_x, room_right - p.c.TextWidth(caption)), notes_width);
        shown = text_to_fit(p.c, caption, room_right - caption_x);
    }
    if (!shown.empty()) p.c.TextOut(caption_x, p.f.top - p.s.sy(32), shown);
    p.caption_right = caption_x + (shown.empty() ? 0 : p.c.TextWidth(shown));
    p.font(12);
    if (!(is_plane(d) && d.lpolar))
        p.text({d.xtitle, p.f.left + p.f.width / 2, p.f.bottom() + p.s.sy(35), page_text::centre, page_text::top});
    p.font(small);
    if (d.timestamp[0] != '\0')
        p.c.TextOut(p.t.width - p.c.TextWidth(d.timestamp) - p.s.sx(8), p.f.bottom() + p.s.sy(40), d.timestamp);
    if (d.ldatamode) p.c.TextOut(p.s.sx(5), p.f.top - p.s.sy(30), "Data Mode");
    // The loss model of a lossy circuit's curves, right-aligned on the row above the time stamp.
    if (d.losses[0] != '\0')
        p.c.TextOut(p.t.width - p.c.TextWidth(d.losses) - p.s.sx(8), p.f.bottom() + p.s.sy(28), d.losses);
}

// ---- Cartesian grid ----

void draw_cartesian_grid(page& p, data& d)
{
    const cartesian_grid g = plan_cartesian_grid(d, p.f);
    if (!g.drawn) return;
    p.font(8);
    const int left_x = p.f.left - p.s.sx(8);
    const int right_x = p.f.right() + p.s.sx(8);
    for (const grid_row& r : g.rows) {
        p.pen(p.colors.grid, 1, psDot);
        p.grid_line(p.f.left, r.y, p.f.right(), r.y);
        p.c.Font()->SetColor(d.ccolor[g.left_curve]);
        p.text({r.left, left_x, r.label_y, page_text::right, page_text::middle});
        if (g.right_count >= 1) {
            p.c.Font()->SetColor(d.ccolor[g.right_curves[0]]);
            p.text({r.right, right_x, r.label_y, page_text::left,
                    g.right_count == 2 ? page_text::bottom : page_text::middle});
        }
        if (g.right_count == 2) {
            p.c.Font()->SetColor(d.ccolor[g.right_curves[1]]);
            p.text({r.right2, right_x, r.label_y, page_text::left, page_text::top});
        }
    }
}

// ---- curves, legends, marker tags ----

void draw_curves(page& p, const data& d)
{
    const int n = std::clamp(d.ny, 0, data::axes);
    for (int k = 0; k < n; ++k) {
        if (d.cstyle[k] <= 0) continue;
        const std::int32_t color = d.lasbase ? p.colors.base : d.ccolor[k];
        p.pen(color, d.lasbase ? 1 : 2, psSolid);
        const curve_drawing path = plan_curve(d, k, p.f, p.t.dash);
        for (const auto& run : path.runs) {
            std::vector<TPoint> points;
            points.reserve(run.size());
            for (const gpoint& q : run) points.push_back({q.x, q.y});
            p.c.Polyline(points.data(), static_cast<int>(points.size()) - 1);
        }
    }
}

void draw_base_and_curves(page& p, data& d, data& base)
{
    if (d.dispbase && d.baseen && &base != &d) {
        for (int k = 0; k < data::axes; ++k) {
            base.cstyle[k] = d.cstyle[k];
            if (d.cstyle[k] <= 0) continue;
            base.yminscale[k] = d.yminscale[k];
            base.ymaxscale[k] = d.ymaxscale[k];
            base.ndiv[k] = d.ndiv[k];
        }
        base.org = d.org;
        base.size = d.size;
        draw_curves(p, base);
    }
    draw_curves(p, d);
    p.font(8);
    const int th = p.c.TextHeight("0");
    for (const legend_text& l : plan_legends(d, p.f, th, p.s)) {
        p.c.Font()->SetColor(l.color);
        p.text({l.text, l.x, l.y, l.right_aligned ? page_text::right : page_text::left, page_text::top});
    }
}

void draw_marker_tags(page& p, const data& d)
{
    const int count = std::clamp(d.cmarkn, 0, data::markers - 1);
    if (count == 0) return;
    p.c.Font()->SetColor(p.colors.text);
    const int th = p.c.TextHeight("0");
    const int pitch = 7 * th / 8;
    const std::vector<int> rows = marker_tag_rows(d);
    for (int n = 1; n <= count; ++n) {
        const int x = p.f.left + static_cast<int>(p.f.width * d.cmarkx[n]);
        p.pen(p.s.printing ? p.colors.grid : p.colors.text, 1, p.s.printing ? psSolid : psDot);
        p.line(x, p.f.top, x, p.f.bottom());
        p.pen(p.colors.text, 1, psSolid);
        const int ox = x + d.cmarkdx[n] - (p.s.printing ? 2 : 0);
        const int oy = p.f.top + static_cast<int>(p.f.height * d.cmarky[n]) - pitch;
        int widest = p.c.TextWidth(d.cmarktext[0][n]);
        for (int r : rows) widest = std::max(widest, p.c.TextWidth(d.cmarktext[r][n]));
        const int written = static_cast<int>(rows.size());
        p.c.Brush()->SetColor(p.colors.brush);
        p.c.FillRect(TRect{ox - 2, oy - written * pitch - pitch / 4, ox + widest + 2, oy + th});
        p.c.TextOut(ox, oy, d.cmarktext[0][n]);
        for (int i = 0; i < written; ++i) p.c.TextOut(ox, oy - (i + 1) * pitch - pitch / 4, d.cmarktext[rows[i]][n]);
    }
}

// ---- planes ----

void draw_plane_grid(page& p, data& d)
{
    const gpoint o = plane_origin(d, p.f);
    if (!d.lpolar) {
        p.pen(p.colors.grid, 1, psDot);
        p.font(8);
        p.c.Font()->SetColor(d.ccolor[0]);
        for (const plane_row& r : plan_plane_rows(d, p.f)) {
            p.grid_line(p.f.left, r.y, p.f.right(), r.y);
            p.text({r.label, p.f.left - p.s.sx(8), r.label_y, page_text::right, page_text::middle});
        }
        p.pen(p.colors.grid, 2, psSolid);
        const int y = plane_real_axis_row(d, p.f);
        p.line(p.f.left, y, p.f.right(), y);
    }
    if (d.type == data::z_plane) {
        p.pen(p.colors.grid, 2, psSolid);
        p.line(p.f.left + o.x, p.f.top, p.f.left + o.x, p.f.bottom());
    }
    if (d.type == data::s_plane && d.lpolar) {
        const q_lines_plan q = plan_q_lines(d, p.f);
        p.pen(p.colors.grid, 1, psDot);
        for (const q_line& l : q.lines)
            for (const auto& piece : l.piece) p.line(piece[0].x, piece[0].y, piece[1].x, piece[1].y);
        p.c.Font()->SetColor(d.ccolor[0]);
        for (const page_text& t : q.labels) p.text(t);
        p.pen(p.colors.grid, 2, psSolid);
        p.line(p.f.left, p.f.top + o.y, p.f.right(), p.f.top + o.y);
    }
    const circles_plan circles = plan_plane_circles(d, p.f);
    p.pen(p.colors.grid, 1, psSolid);
    for (const plane_circle& circle : circles.circles) {
        for (const auto& quarter : circle.quarter) {
            std::vector<TPoint> pts;
            pts.reserve(quarter.size());
            for (const gpoint& q : quarter) pts.push_back({q.x, q.y});
            p.c.Polyline(pts.data(), static_cast<int>(pts.size()) - 1);
        }
    }
    for (const page_text& t : circles.labels) p.text(t);
}

void draw_plane_legends(page& p, const data& d)
{
    p.font(12);
    p.c.Font()->SetColor(d.ccolor[0]);
    if (d.lpolar) {
        const TSize q = p.c.TextExtent("Q");
        const int qx = p.f.left - 2 * q.cx, qy = p.f.top - 3 * q.cy / 2;
        p.c.TextOut(qx, qy, "Q");
        p.pen(d.ccolor[0], 1, psSolid);
        p.line(qx + q.cx + 2, qy + q.cy / 2, qx + q.cx + 17, qy + q.cy / 2);
        draw_arrowhead(qx + q.cx + 17, qy + q.cy / 2, 6, 90, d.ccolor[0]);
        p.line(qx - 7, qy + q.cy, qx - 7, qy + q.cy + 15);
        draw_arrowhead(qx - 7, qy + q.cy + 15, 6, 180, d.ccolor[0]);
        const std::string unit = plane_unit_legend(d);
        const int axis_x = p.f.left + plane_origin(d, p.f).x;
        // Above the plot only where it clears the caption.
        if (axis_x - p.c.TextWidth(unit) / 2 >= p.caption_right + 2) {
            p.text({unit, axis_x, p.f.top - p.s.sy(12), page_text::centre, page_text::bottom});
            p.line(axis_x, p.f.top - p.s.sy(10), axis_x, p.f.top - p.s.sy(2));
            draw_arrowhead(axis_x, p.f.top - p.s.sy(2), 6, 180, d.ccolor[0]);
        }
        p.text({unit, axis_x, p.f.bottom() + p.s.sy(18), page_text::centre, page_text::top});
        p.line(axis_x, p.f.bottom() + p.s.sy(16), axis_x, p.f.bottom() + p.s.sy(6));
        draw_arrowhead(axis_x, p.f.bottom() + p.s.sy(6), 6, 0, d.ccolor[0]);
        return;
    }
    const TSize imag = p.c.TextExtent("Imag");
    p.c.TextOut(p.f.left - imag.cx, p.f.top - 3 * imag.cy / 2, "Imag");
    if (d.type == data::s_plane)
        p.text({plane_scale_legend(d), p.f.right(), p.f.top - p.s.sy(2), page_text::centre, page_text::bottom});
}

void draw_plane_marks(page& p, data& d, data& base)
{
    store_plane_origin(d, p.f);
    const int half = 4;
    for (int set = 0; set < 2; ++set) {
        const bool shown = set == 0 ? d.lpoles != 0 : d.lzeros != 0;
        auto mark = [&](int x, int y) {
            if (!shown) return;
            if (set == 0) draw_cross_mark(x, y, half, half);
            else draw_ellipse(x, y, half, half);
        };
        if (d.basedef && d.dispbase && &base != &d) {
            p.pen(p.colors.base, 2, psSolid);
            const int n = std::clamp(base.np[set], 0, data::marks - 1);
            for (int i = 1; i <= n; ++i) {
                const gpoint q = plane_point(d, p.f, base.x[set][i], base.y[set][i]);
                mark(q.x, q.y);
            }
        }
        p.pen(d.ccolor[set], 2, psSolid);
        const std::vector<page_text> counts = place_plane_marks(d, set, p.f);
        const int n = std::clamp(d.np[set], 0, data::marks - 1);
        for (int i = 1; i <= n; ++i) mark(d.pzpt[set][i].x, d.pzpt[set][i].y);
        p.c.Font()->SetColor(d.ccolor[set]);
        for (const page_text& t : counts) p.text(t);
    }
}

// ---- the page ----

void draw_page(data& d, data& base, const graph_surface& t)
{
    TCanvas& canvas = *drawing_canvas();
    canvas.SetHandle(t.handle);
    on_scope_exit detach([&] { canvas.SetHandle(nullptr); });
    page p{canvas, t, page_scale{t.printing, t.width, t.height}, pick_graph_colors(t.palette, t.printing && !t.copying),
           page_frame{}};
    graphics->pen_width = t.printing ? printer_pen_width(t.width) : 1;

    canvas.Font()->SetName("Arial");
    p.font(8);
    const int label_width = canvas.TextWidth("-5.55E-05");
    p.f = compute_page_frame(t.width, t.height, label_width, t.strip_height, t.copying, p.s);
    d.org.x = p.f.left;
    d.org.y = p.f.top;
    d.size.x = base.size.x = p.f.width;
    d.size.y = base.size.y = p.f.height;
    p.chart = d.lsmith || d.lpolarchart;
    p.plane = is_plane(d);

    // Background: the strip on the screen, the page below it.
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(p.colors.brush);
    if (t.copying || t.printing) {
        canvas.FillRect(TRect{0, 0, t.width, t.height});
    } else {
        canvas.Brush()->SetColor(t.palette.foregrcolor);
        canvas.FillRect(TRect{0, 0, t.width, t.strip_height});
        canvas.Brush()->SetColor(p.colors.brush);
        canvas.FillRect(TRect{0, t.strip_height, t.width, t.height});
    }
    canvas.Font()->SetColor(p.colors.text);
    p.pen(p.colors.text, 1, psSolid);

    if ((d.param.diplex || d.param.diplex2) && !(d.type == data::s_plane && d.protoproto)) {
        p.font(15);
        p.text({"Use Diplexer Controls to Display Data", t.width / 2, p.s.sy(100), page_text::centre, page_text::top});
        return;
    }
    // A window too small for a plot area gets its background only.
    if (!p.f.usable()) return;

    // The delay spread over the equaliser's band of a delay-equalised design, as the fill
    // measured it on the curve's G(s). A record marked equalised without figures (an older
    // file's mark, a frozen copy from before) states none.
    if (t.window_name == "GSfreq" && d.equal && d.stdev > 0) {
        p.font(8);
        canvas.Font()->SetColor(d.ccolor[2]);
        canvas.TextOut(3, 20, "Group Delay Pass Band");
        canvas.TextOut(3, 32, "St Dev= " + c_number("%.4g", d.stdev) + ", Dif= " + format_value(d.dif, 4, false, "S"));
        canvas.Font()->SetColor(p.colors.text);
    }
    if (p.plane) {
        d.ccolor[0] = p.colors.cur[0];
        d.ccolor[1] = p.colors.cur[1];
        scale_plane_axes(d);
    }
    if (!p.chart) draw_x_axis(p, d);
    draw_title_block(p, d);

    if (p.plane) draw_plane_grid(p, d);
    else if (!p.chart) draw_cartesian_grid(p, d);

    // The frame, around Cartesian and plane pages. A Smith or polar chart has none: its rim
    // bounds it, and it takes 20 pixels of the margin below the plot area, so a frame around
    // that area would cut through the chart's lower part.
    p.pen(p.colors.grid, 3, psSolid);
    canvas.Brush()->SetStyle(bsClear);
    if (!p.chart) canvas.Rectangle(p.f.left, p.f.top, p.f.right(), p.f.bottom());
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(p.colors.brush);
    if (p.plane) draw_plane_legends(p, d);

    p.font(8);
    if (p.plane && d.points) draw_plane_marks(p, d, base);
    else if (p.chart) draw_chart(canvas, chart_style{p.s, p.colors, p.f, t.dash, t.printing ? t.palette.gridprcolor : p.colors.text}, d, base);
    else draw_base_and_curves(p, d, base);

    p.pen(p.colors.text, 1, psSolid);
    if (!p.chart && !p.plane) draw_marker_tags(p, d);
}

}  // namespace

void draw_graph(data& current, data& base, const graph_surface& target)
{
    run_guarded_drawing([&] { draw_page(current, base, target); });
}

void draw_frequency_graph(data& current, data& base, const graph_surface& target)
{
    if (drawbusy) return;
    assign_frequency_axes(current, pick_graph_colors(target.palette, target.printing && !target.copying));
    draw_graph(current, base, target);
}

void draw_time_graph(data& current, data& base, const graph_surface& target)
{
    if (drawbusy) return;
    if (!is_plane(current))
        assign_time_axes(current, pick_graph_colors(target.palette, target.printing && !target.copying));
    draw_graph(current, base, target);
}

void copy_graph(data& current, data& base, graph_surface target)
{
    if (drawbusy || graphics == nullptr) return;
    TPicture* picture = graphics->MonClip->Picture();
    picture->Assign(static_cast<const TPicture*>(nullptr));
    const int height = std::max(0, target.height - target.strip_height);
    TBitmap* bitmap = picture->Bitmap();
    bitmap->SetSize(std::max(0, target.width), height);
    target.handle = bitmap->Canvas()->Handle();
    target.height = height;
    target.copying = true;
    target.printing = false;
    if (current.lfreq) draw_frequency_graph(current, base, target);
    else if (current.ltime) draw_time_graph(current, base, target);
    else draw_graph(current, base, target);
    assign_clipboard_picture(picture);
}

bool print_graph(const std::string& title, TCustomForm* window, data& current, data& base, graph_surface target)
{
    on_scope_exit repaint([&] {
        if (window != nullptr) window->Repaint();
    });
    if (graphics == nullptr || !graphics->PrintDialog1->Execute()) return false;
    TPrinter* printer = Printer();
    graphics->printer = printer;
    on_scope_exit release([&] {
        if (printer->Printing()) printer->Abort();
        graphics->printer = nullptr;
    });
    printer->SetOrientation(poLandscape);
    printer->SetTitle(title);
    printer->BeginDoc();
    target.handle = printer->Canvas()->Handle();
    target.width = printer->PageWidth();
    target.height = printer->PageHeight();
    target.printing = true;
    target.copying = false;
    if (current.lfreq) draw_frequency_graph(current, base, target);
    else if (current.ltime) draw_time_graph(current, base, target);
    printer->EndDoc();
    return true;
}
