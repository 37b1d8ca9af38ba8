// The frame of a distributed drawing as pure functions of the filter and the target: column
// count, unit, origin, scroll bar and baseline; the layout view fitted to the window or page
// with its dimension block; and the texts around either view (substrate header, "ERROR",
// time stamp, geometry warning with its recommendation, annotation lines).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <locale>
#include <sstream>

#include "circuit/lines/coupled_layout.h"
#include "circuit/lines/geometry_check.h"
#include "circuit/lines/layout_columns.h"
#include "numeric/number_text.h"
#include "paint/distributed_layout.h"
#include "paint/formula_painter.h"

#include "circuit/lines/layout_outline.h"
#include "paint/graphics_form.h"

namespace {

// A ratio of widths in the C locale's digits: `precision` decimals when `fixed`, else that many
// significant digits (no exponent at the ratios a step mark shows).
std::string ratio_text(long double x, int precision, bool fixed) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    if (fixed) text << std::fixed;
    text << std::setprecision(precision) << static_cast<double>(x);
    return text.str();
}

int last_position(const transline& tl) { return std::min(tl.Ns, transline::positions - 2); }

// The first position carries stubs of rows 1 and 2 pointing opposite ways and no row-5 stub.
bool opposite_first_stubs(const transline& tl) {
    const tstub& a = tl.stub[1][1];
    const tstub& b = tl.stub[2][1];
    return a.stubval && b.stubval && a.stubori != b.stubori && (a.stubori == 0 || a.stubori == 1) &&
           (b.stubori == 0 || b.stubori == 1) && !tl.stub[5][1].stubval;
}

// Horizontal and vertical pixel constants, scaled on paper by page width/1024 and height/721.
struct scaler {
    bool print;
    int pw, ph;
    int x(int k) const { return print ? k * pw / 1024 : k; }
    int y(int k) const { return print ? k * ph / 721 : k; }
};

// The words of `text` in lines no wider than `room` pixels (`next_room` for the lines after the
// first, where given); a word wider than the room stands on a line of its own. With `at_clauses`
// a line that would break inside a clause ends instead after the last "; " it holds, or else
// after the last ", ", where that leaves the line at least half full: the reader takes up the
// next clause at the start of a line.
std::vector<std::string> wrapped_lines(const std::string& text, int room, int size, const sized_text_measure& measure,
                                       int next_room = -1, bool at_clauses = false) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = text.find_first_not_of(' ', at);
        if (start == std::string::npos) break;
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        words.push_back(text.substr(start, end - start));
        at = end;
    }
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < words.size()) {
        const int here = lines.empty() || next_room < 0 ? room : next_room;
        std::string line = words[i];
        std::size_t j = i + 1;
        // The line up to the last clause it ends (words[i, ends[k])), for ';' and for ','.
        std::string clause[2];
        std::size_t ends[2] = {0, 0};
        for (; j < words.size(); ++j) {
            if (at_clauses && (line.back() == ';' || line.back() == ',')) {
                const int kind = line.back() == ';' ? 0 : 1;
                clause[kind] = line;
                ends[kind] = j;
            }
            const std::string longer = line + " " + words[j];
            if (measure(longer, size).cx > here) break;
            line = longer;
        }
        for (int kind = 0; kind < 2 && j < words.size(); ++kind)
            if (ends[kind] > 0 && 2 * measure(clause[kind], size).cx >= here) {
                line = clause[kind];
                j = ends[kind];
                break;
            }
        lines.push_back(line);
        i = j;
    }
    return lines;
}

dist_item line_of(std::vector<TPoint> path, int pen = 0) {
    dist_item it;
    it.path = std::move(path);
    it.pen = pen;
    return it;
}

std::string length_text(long double metres, const transline& tl, int digits) {
    const int units = tl.param.Tunits;
    return format_value(static_cast<double>(length_in_units(metres, units)), digits, true, length_unit_word(units));
}

}  // namespace

dist_item dist_text(int x, int y, std::string text, char align, int font_size) {
    dist_item it;
    it.part = dist_part::text;
    it.x = x;
    it.y = y;
    it.text = std::move(text);
    it.align = align;
    it.font_size = font_size;
    return it;
}

bool is_diplexer(const transline& tl) { return tl.param.diplex != 0 || tl.param.diplex2 != 0; }

dip_common diplexer_common(const transline& tl) {
    dip_common c;
    if (!tl.param.diplex || !opposite_first_stubs(tl)) return c;
    c.a = !tl.ldupcomp || tl.parcomp;
    c.b = tl.ldupcomp && !tl.parcomp;
    return c;
}

namespace {

// A special topology other than the coupled-resonator band passes, which draw as the chain of
// their sections (schematic) and their own layout.
bool special_topology(const transline& tl) { return tl.topology_kind != 0 && !is_coupled_form(tl.topology_kind); }

// The number of Lo, Co, Ro, Go of segment i that differ from the reference segment.
int rlgc_differences(const transline& tl, int i) {
    const tseg& ref = is_diplexer(tl) ? tl.dseg[0] : tl.seg[0];
    const tseg& g = tl.seg[i];
    return (g.Lo != ref.Lo) + (g.Co != ref.Co) + (g.Ro != ref.Ro) + (g.Go != ref.Go);
}

}  // namespace

int distributed_column_count(const transline& tl, int* extra) {
    const int Ns = last_position(tl);
    const bool dip = is_diplexer(tl);
    int cols = 0;
    if (!dip && (tl.topology_kind == 0 || is_coupled_form(tl.topology_kind))) {
        cols = Ns + 2;
        for (int i = 1; i <= Ns; ++i) {
            if (tl.stub[2][i].stubval && tl.stub[2][i].stublback) cols += 1;
            if (tl.stub[3][i].stubval) cols += 3;
            const tseg& g = tl.seg[i];
            if (g.lump && g.lind && g.lcap && g.So != 0 && !g.lumppar) cols += 1;
        }
        if (tl.src == 'I' && tl.rg != 0) cols += 1;
    }
    const dip_common common = diplexer_common(tl);
    if (common.a || common.b) {
        cols -= 1;
        if (!tl.parcomp) cols -= 1;
    } else if (tl.ldupcomp && !tl.parcomp) {
        cols -= 1;
    }
    if (tl.lzmode) cols += 1;
    int e = 0, sum = 0;
    for (int i = 1; i <= Ns; ++i) {
        const int d = tl.lmore && (tl.stub[5][i].stubval || tl.stub[7][i].stubval) ? rlgc_differences(tl, i) : 0;
        e = std::max(e + d - 2, 0);
        sum += e;
    }
    if (extra != nullptr) *extra = sum;
    return std::max(cols, 0);
}

double mean_stub_length(const transline& tl) {
    const int Ns = last_position(tl);
    long double sum = 0;
    int count = 0;
    for (int i = 1; i <= Ns; ++i)
        for (int row = 1; row <= 8; ++row) {
            const tstub& s = tl.stub[row][i];
            if (s.stubval) {
                sum += s.stubSo;
                ++count;
            }
        }
    const double mean = count > 0 ? static_cast<double>(sum / count) : 0.0;
    return mean != 0 && std::isfinite(mean) ? mean : static_cast<double>(tl.dstub[1][1].stubSo);
}

namespace {

// The drawing across the target: centred on paper; on the screen at least a unit from the left
// edge, centred when it fits, else scrolled by the bar (whose page is the window's share of
// the total width); the clipboard bitmap as wide as the drawing with its margins.
void place_across(dist_frame& f, const dist_target& t) {
    const int W = t.width;
    if (t.print) {
        f.x0 = W / 2 - f.drawing_width / 2;
    } else {
        f.offset = 0;
        if (!t.copy) {
            f.bar_visible = W < f.total_width;
            f.page_size = std::clamp(W * 500 / std::max(1, f.total_width), 1, 499);
            if (f.bar_visible)
                f.offset = std::clamp(W * std::clamp(t.scroll_position, 0, 500) / std::max(1, f.page_size), 0,
                                      std::max(0, 2 * f.base + f.drawing_width - W));
        }
        f.x0 = std::max(f.base, W / 2 - f.drawing_width / 2) - f.offset;
    }
    f.clip_width = std::max(W, 2 * f.x0 + f.drawing_width);
}

}  // namespace

void widen_distributed_frame(dist_frame& f, const dist_target& t, int right_end) {
    const int drawing_width = right_end - f.x0 - f.base + f.h / 2;
    if (drawing_width <= f.drawing_width) return;
    const int margin = f.total_width - f.drawing_width;
    f.drawing_width = drawing_width;
    f.total_width = drawing_width + std::max(margin, 0);
    place_across(f, t);
}

dist_frame distributed_frame_of(const transline& tl, const dist_target& t, dist_diplexer_carry* carry) {
    dist_frame f;
    const int Ns = last_position(tl);
    const int sig = tl.param.sigdig;
    const bool dip = is_diplexer(tl);
    const bool large = t.text_size_class == 6;
    f.columns = distributed_column_count(tl, &f.extra);
    const int W = t.width;
    if (t.print) {
        f.base = std::min(W / 6, (W / std::max(1, f.columns + f.extra / 5 + 2)) / 10 * 10);
        f.spacing = sig > 4 ? (sig - 4) * f.base / 12 + f.base : f.base;
        const int uu = f.base * f.base / std::max(1, f.spacing);
        f.drawing_width = uu + f.columns * f.base;
        f.total_width = f.drawing_width;
        f.h = uu * 5 / 8;
        const int fit = ((W / std::max(1, f.columns + 2)) / 10 * 10) / std::max(1, W / 2);
        f.font_size = (W * 10 / 1024) * std::max(1, fit);
        f.pen = printer_pen_width(W);
    } else {
        if (tl.param.zoom) {
            f.base = std::min(W / 6, (W / std::max(1, f.columns + f.extra / 5 + 2)) / 10 * 10);
            // Fitted to the height too: the substrate header's first row stands 19/10 units
            // above the baseline and is to begin below the summary, so the unit (large fonts
            // included) is held to (baseline - summary bottom) * 10/19, the base lowered until
            // it is.
            const int H = t.height;
            const int line = tl.has_marked_positions() ? H / 2 : H / 2 + 3 * H / 20;
            const int most = t.summary_bottom > 0 && !dip ? std::max(1, (line - t.summary_bottom) * 10 / 19) : 0;
            for (;;) {
                f.spacing = sig > 4 ? (sig - 4) * f.base / 14 + f.base : f.base;
                f.drawing_width = f.base / 2 + f.columns * f.spacing;
                f.total_width = f.drawing_width;
                f.h = (f.base * 5 / 7) * f.base / std::max(1, f.spacing);
                if (large) f.h = f.h * 9 / 8;
                if (most == 0 || f.h <= most || f.base <= 10) break;
                --f.base;
            }
        } else {
            f.base = 70;
            f.spacing = sig > 4 ? (sig - 4) * 70 / 12 + 70 : 70;
            f.drawing_width = f.columns * f.spacing * 7 / 5 + f.extra * f.spacing / 5 + 35;
            f.total_width = f.drawing_width + 140;
            if (tl.layout) {
                int lines = 0;
                for (int i = 0; i <= Ns; ++i) lines += tl.seg[i].So > 0;
                f.total_width = (2 + lines) * 70;
            }
            if (special_topology(tl)) f.total_width = W;
            f.h = 70;
            if (large) f.h = f.h * 9 / 8;
        }
        f.font_size = large ? f.h / 8 * 6 / 7 : f.h / 8;
    }
    f.font_size = std::max(1, std::min(f.h / 7, f.font_size));
    place_across(f, t);

    const int H = t.height, h = f.h;
    f.balanced = tl.has_marked_positions();
    int y = f.balanced ? H / 2 + (dip ? h / 2 : 0) : H / 2 + 3 * H / 20;
    if (tl.param.Tcoup && !dip && !special_topology(tl)) y -= h / 3;
    if (special_topology(tl)) y += h / 2;
    if (dip) {
        if (tl.param.diplo) y -= 2 * h;
        // The RLGC shift: flags of the stubs (drawn upwards on the high channel, the others on
        // the low one) with a resistance, a conductance or a velocity of their own.
        bool R = false, G = false, V = false;
        for (int i = 1; i <= Ns - 1; ++i)
            for (int row = 1; row <= 8; ++row) {
                const tstub& s = tl.stub[row][i];
                if (!s.stubval || (s.stublup != 0) != (tl.param.diphi != 0)) continue;
                R = R || s.stubRo != 0;
                G = G || s.stubGo != 0;
                V = V || s.stubVo != tl.param.TVo;
            }
        const int shift = std::max(0, (R + G + V) * h / 5 - h / 5);
        if (tl.param.diplo && tl.lmore && carry != nullptr) carry->rlgc_shift = shift;
        if (tl.param.diphi) {
            y += h / 2;
            if (f.balanced) {
                y += 3 * h / 5;
                if (tl.lmore) {
                    y += shift + (carry != nullptr ? carry->rlgc_shift : 0);
                    if (carry != nullptr) carry->rlgc_shift = 0;
                }
            }
        }
    }
    if (t.copy) y -= 2 * t.button_row_height;
    f.t = y;
    f.clip_height = H - 2 * t.button_row_height;
    if (dip) f.clip_height = std::max(f.clip_height, 3 * h / 2 + y);
    if (dip && t.copy && carry != nullptr) {
        // The high channel draws onto the low channel's bitmap and writes the time stamp at
        // its foot.
        if (tl.param.diplo) carry->clip_height = f.clip_height;
        if (tl.param.diphi && carry->clip_height > 0) f.stamp_y = carry->clip_height - 20;
    }
    return f;
}

layout_view distributed_layout_view(transline& tl, const dist_frame& f, const dist_target& t,
                                    const sized_text_measure& measure) {
    layout_view v;
    const scaler k{t.print, t.width, t.height};
    const int saved_unit = tl.draw_unit;
    const int M = 70;
    int unit = std::max(1, t.print ? t.width * 70 / 1024 : 70);
    if (special_topology(tl)) unit *= 3;
    tl.draw_unit = unit;
    int x0 = f.x0;
    const int baseline = f.t;
    const layout_walk base = distributed_layout_walk(tl, x0, baseline, f.pen);
    const int base_unit = unit;
    const int H = t.height;
    // The fitted unit: the nearest integer (a tie down) of the ratio, at least 1.
    auto fitted = [](long double ratio) {
        const long double v = std::ceil(ratio - 0.5L);
        return static_cast<int>(std::clamp<long double>(v, 1, 65000));
    };
    // The layout fitted into an area A pixels high from T down, and centred in it: its unit and
    // its walk there (draw_unit left at that unit).
    struct placed {
        int unit = 0;
        layout_walk walk;
        int y0 = 0;
    };
    auto fit = [&](int T, int A) {
        int u = base_unit;
        tl.draw_unit = u;
        layout_walk w = base;
        int D = std::max(1, w.y_max - w.y_min);
        const int width = std::max(1, w.width);
        if (tl.param.zoom || t.print) {
            const int I = fitted(static_cast<long double>(A) / D * 0.95L * u);
            // The width the layout may take: the page's whole width when printing (the layout is
            // centred on it), the client right of the schematic's left edge in the window.
            // The port marks stand a fifth of the unit beyond each end of the conductors and
            // scale with it, so they count in the width to fit.
            const int room = t.print ? t.width : std::max(1, t.width - x0);
            const long double marked = width + 2 * 0.86602L * 0.2L * u;
            const int Q = fitted(static_cast<long double>(room) / marked * 0.95L * u);
            if (t.print) x0 = (t.width - static_cast<int>(static_cast<long double>(width) * Q / u)) / 2;
            u = std::min(I, Q);
            tl.draw_unit = u;
            w = distributed_layout_walk(tl, x0, baseline, f.pen);
            D = std::max(1, w.y_max - w.y_min);
        } else if (D > A) {
            u = fitted(static_cast<long double>(A) / D * 0.95L * u);
            tl.draw_unit = u;
            w = distributed_layout_walk(tl, x0, baseline, f.pen);
            D = std::max(1, w.y_max - w.y_min);
        }
        placed out;
        out.unit = u;
        out.y0 = (A - D) / 2 + T + (baseline - w.y_min);
        out.walk = distributed_layout_walk(tl, x0, out.y0, f.pen);
        return out;
    };
    // The page's area: from the top margin to half a unit above the foot. The totals are
    // measured on the layout fitted there, so they are the same whatever the window's rows.
    const int T = k.y(special_topology(tl) ? 14 * M / 5 : 3 * M);
    const int A = (H - k.y(M / 2)) - T;
    const placed page = fit(T, A);
    placed drawn = page;
    int area_top = -1, area_bottom = -1;
    if (!t.print && f.floor_y > 0) {
        // In the window (once the painter knows where the foot's rows begin, `floor_y`) the
        // layout keeps above those rows (time stamp, statement of the bands, notes, warning)
        // and below the filter summary and any control standing over the top of the drawing
        // across the layout's span (the coupled-resonator box), scaled down where it must be.
        const int span_left = x0, span_right = tl.param.zoom ? t.width : x0 + std::max(1, base.width) + unit / 2;
        area_bottom = std::min(T + A, f.floor_y);
        area_top = std::max(T, t.summary_bottom);
        for (const TRect& r : t.covered)
            if (r.Top < T && r.Left < span_right && r.Right > span_left) area_top = std::max(area_top, r.Bottom + 2);
        drawn = fit(area_top, std::max(1, area_bottom - area_top));
    }

    // The dimension block.
    const int font = t.print ? 8 * t.width / 1024 : 8;
    const bool extent = !special_topology(tl) || tl.lhavext;
    // The totals are the extents of the metal outline the DXF file holds (in metres, not the
    // rounded pixels of the picture); a special topology has none and is measured on the walk.
    const double page_scale = page.walk.scale > 0 ? page.walk.scale : 0;
    double total_w = extent && page_scale > 0 ? page.walk.width / page_scale : 0;
    double total_h = extent && page_scale > 0 ? (page.walk.y_max - page.walk.y_min) / page_scale : 0;
    if (tl.topology_kind == 0) {
        const calvera::layout::layout_extent outline = calvera::layout::layout_outline_extent(tl);
        total_w = outline.width();
        total_h = outline.height();
    }
    const int units = tl.param.Tunits;
    auto as_text = [&](double metres) {
        return format_value(static_cast<double>(length_in_units(metres, units)), 4, true, length_unit_word(units));
    };
    const std::string width_text = as_text(total_w), height_text = as_text(total_h);
    const int B = k.x(130);
    int J = k.x(340);
    int Y = k.y(140);
    const int half = k.x(65);
    if (!t.print) {
        // In the window the block keeps left of a control standing beside it (the resonator
        // box), its right-aligned names kept inside the window.
        const int above = Y - k.y(16), below = Y + k.y(12) + measure("Total Height:", font).cy;
        for (const TRect& r : t.covered)
            if (r.Top < below && r.Bottom > above && r.Left > J - half && r.Left < J + half + 2)
                J = std::min(J, r.Left - 2 - half);
        const int least = std::max(measure("Total Height:", font).cx, half) + 10;
        J = std::max(J, measure("Total Height:", font).cx + 10);
        // Where the block would meet a text written about the drawing (the substrate header, the
        // summary, the foot), a control or the layout, it goes down to the first place above the
        // foot, at that column or at the window's left, that meets none; failing that, it
        // takes the top of the layout's area and the layout is fitted below it.
        const int cy = measure("Total Height:", font).cy;
        const int values = std::max(measure(width_text, font).cx, measure(height_text, font).cx);
        auto block = [&](int j, int y) {
            return TRect{std::min(j - half, j - measure("Total Height:", font).cx), y - k.y(16),
                         std::max(j + half, j + k.x(2) + values), y + k.y(12) + cy};
        };
        auto meet = [](const TRect& a, const TRect& b) {
            return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
        };
        // A place the block moves to keeps two pixels from what it clears.
        auto clear = [&](TRect r, int margin = 0) {
            r = {r.Left - margin, r.Top - margin, r.Right + margin, r.Bottom + margin};
            for (const TRect& w : t.written)
                if (meet(r, w)) return false;
            for (const TRect& c : t.covered)
                // The summary's band across the window stands for its rows, which are written.
                if (!(c.Left == 0 && c.Top == 0 && c.Right == t.width && c.Bottom == t.summary_bottom) && meet(r, c))
                    return false;
            const layout_walk& w = drawn.walk;
            const int mark = drawn.unit / 4 + 2;
            return !meet(r, {x0 - mark, w.y_min - mark, x0 + w.width + mark, w.y_max + mark});
        };
        if (!clear(block(J, Y))) {
            bool placed_clear = false;
            const int lowest = f.floor_y > 0 ? f.floor_y : t.height;
            for (int y = Y + 1; !placed_clear && block(J, y).Bottom <= lowest; ++y)
                for (const int j : {J, least})
                    if (!placed_clear && clear(block(j, y), 2)) {
                        J = j;
                        Y = y;
                        placed_clear = true;
                    }
            if (!placed_clear && area_top >= 0) {
                J = least;
                Y = area_top + k.y(16);
                const int below_block = block(J, Y).Bottom + 2;
                drawn = fit(below_block, std::max(1, area_bottom - below_block));
            }
        }
    }
    v.walk = drawn.walk;
    v.x0 = x0;
    v.y0 = drawn.y0;
    v.unit = drawn.unit;
    const double scale = v.walk.scale > 0 ? v.walk.scale : 0;
    const double bar = scale > 0 ? B / scale : 0;
    v.totals.push_back(dist_text(J, Y, "Total Width:", 'R', font));
    v.totals.push_back(dist_text(J, Y + k.y(12), "Total Height:", 'R', font));
    v.totals.push_back(dist_text(J + k.x(2), Y, width_text, 'L', font));
    v.totals.push_back(dist_text(J + k.x(2), Y + k.y(12), height_text, 'L', font));
    dist_item label = dist_text(J, Y - k.y(16), as_text(bar), 'C', font);
    v.totals.push_back(label);
    const int pen1 = t.print ? std::max(1, t.height / 721) : 1;
    const int pen2 = t.print ? 2 * std::max(1, t.width / 1024) : 2;
    v.totals.push_back(line_of({{J - half, Y - k.y(2)}, {J + half, Y - k.y(2)}}, pen2));
    // The dimension line runs in from each end of the bar to 6 pixels short of the bar text.
    const int text_half = measure(label.text, font).cx / 2;
    v.totals.push_back(line_of({{J - half, Y - k.y(8)}, {J - text_half - 6, Y - k.y(8)}}, pen1));
    v.totals.push_back(line_of({{J + half, Y - k.y(8)}, {J + text_half + 6, Y - k.y(8)}}, pen1));
    const int a = k.x(6);
    v.totals.push_back(
        line_of({{J - half + a, Y - k.y(6)}, {J - half, Y - k.y(8)}, {J - half + a, Y - k.y(10)}}, pen1));
    v.totals.push_back(
        line_of({{J + half - a, Y - k.y(6)}, {J + half, Y - k.y(8)}, {J + half - a, Y - k.y(10)}}, pen1));
    tl.draw_unit = saved_unit;
    return v;
}

std::string substrate_title(int kind) {
    switch (kind) {
        case 1:
        case 6: return "Stripline Filter";
        case 2:
        case 3: return "Microstrip Filter";
        case 4:
        case 5: return "Suspended Substrate Filter";
        default: return "RLGC Filter";
    }
}

std::string geometry_advice(const transline& tl) {
    if (is_diplexer(tl)) return {};
    // The change the synthesis command tried for this window's design, found to deliver a filter
    // that meets it and can be made, or that none it tried does. A design it tried nothing for
    // (one read from a file, or run again by an edit) names no change: only the command's
    // trials tell which change of the page's entries mends it.
    const std::string& tried = formula_env().narrow_advice;
    if (!tried.empty()) return tried;
    return untried_geometry_advice;
}

long double three_digits(long double x, bool up) {
    const long double unit = std::pow(10.0L, std::floor(std::log10(x)) - 2.0L);
    return up ? std::ceil(x / unit * (1.0L - 1e-12L)) * unit : std::floor(x / unit * (1.0L + 1e-12L)) * unit;
}

namespace {

// The warning's row, its reason and the recommendation for a microstrip strip `f` outside the
// width-to-height range lo .. hi of the model named `part` ("Junction", "Step"): the reason says
// which figures are extrapolated (`extrapolated`, "Its Reference Planes, and So Its Drawn
// Lengths, Are"), the recommendation what to take them as (`taken`, "the Drawn Lengths") and the
// range as widths, the model `held` ("Is Fitted", "Is Held") for it. It names no change to make
// (the synthesis command's trial of the page's limits at that range replaces it: tried_range_advice).
void range_mark(const transline& tl, int sig, const calvera::layout::geometry_fault& f, const std::string& part,
                long double lo, long double hi, const std::string& extrapolated, const std::string& taken,
                const std::string& held, std::string& row, std::string& reason, std::string& advice) {
    const long double h = tl.tsub.tsubh;
    const std::string what = f.stub ? " Stub" : " Line";
    const std::string ratio = ratio_text(f.value / h, 3, false);  // "0.0578"
    const std::string range = "W/h " + ratio_text(lo, 3, false) + " to " + ratio_text(hi, 3, false);
    row = "WARNING: A " + part + "'s" + what + " of W/h " + ratio + " Is Outside the " + part + " Model (" + range + ")";
    reason = "A " + part + "'s " + length_text(f.value, tl, sig) + what + " (W/h " + ratio + ") Lies Outside the Microstrip " +
             part + " Model's " + range + ": " + extrapolated + " Extrapolated";
    advice = "Recommend: Take " + taken + " as the Model's Extrapolation; It " + held + " for Strips of " +
             length_text(three_digits(lo * h, true), tl, sig) + " to " + length_text(three_digits(hi * h, false), tl, sig);
}

// A stub's junction with its line whose strips lie outside the range of its junction model
// (first_junction_outside_model): the warning's row, its reason and the recommendation, which
// says what the drawn lengths are and names the range as widths. On a microstrip substrate up
// to junction_checked_permittivity the synthesis command tries the page's width limits at the
// range (a full-wave run of the FR4 stub low pass so made meets its design), and what it found
// takes the recommendation's place (tried_range_advice). Elsewhere it names no change: on 1.27 mm
// alumina every such layout tried lay further from its design than the one outside the range;
// on stripline the range's least width, 0.35 of the ground planes' spacing, is wider than the
// high-impedance lines of a stub low pass. Microstrip
// names W/h and the fitted range, stripline W/b and the parallel-plate model's. A microstrip
// filter whose strips lie inside, on a substrate past the permittivity the drawn junctions are
// known to meet a full wave on (first_junction_past_checked_permittivity), is marked for that,
// naming no change either: on 1.27 mm alumina no widths, limits or quarter-wave frequency tried
// met. One inside both whose arms differ under a wider stub (first_unequal_arm_junction) is
// marked as outside the junctions checked, and the recommendation is the one the synthesis
// command tried (another window of its run drawn inside the models, or that none is): `tried`
// says so. False when every junction lies inside all three.
bool junction_mark(const transline& tl, int sig, std::string& row, std::string& reason, std::string& advice,
                   bool& tried) {
    tried = false;
    const calvera::layout::geometry_fault j = calvera::layout::first_junction_outside_model(tl);
    if (!j) {
        const calvera::layout::geometry_fault p = calvera::layout::first_junction_past_checked_permittivity(tl);
        if (!p) {
            const calvera::layout::geometry_fault u = calvera::layout::first_unequal_arm_junction(tl);
            if (!u) return false;
            const std::string stub = length_text(u.value, tl, sig);
            const long double other = std::fmin(calvera::layout::arm_width_before(tl, u.position),
                                                calvera::layout::arm_width_after(tl, u.position));
            row = "WARNING: A " + stub + " Stub on Unequal Arms Is Outside the Checked Junctions";
            reason = "A " + stub + " Stub Wider Than Its Junction's " + length_text(u.limit, tl, sig) + " Arm, the Other " +
                     length_text(other, tl, sig) +
                     ", Lies Outside the Junctions Checked: Its Reference Planes, and So Its Drawn Lengths, Are Extrapolated";
            advice = formula_env().narrow_advice;
            tried = !advice.empty();
            if (!tried) advice = untried_geometry_advice;
            return true;
        }
        const std::string er = ratio_text(p.value, 3, false), checked = ratio_text(p.limit, 3, false);
        row = "WARNING: A Junction on er " + er + " Is Outside the Junction Model (er up to " + checked + ")";
        reason = "A Stub's Junction on a Substrate of er " + er + " Lies Past the er up to " + checked +
                 " the Drawn Junctions Are Checked For: Their Reference Planes, and So Their Drawn Lengths, Are Extrapolated";
        advice = "Recommend: Take the Drawn Lengths as the Model's Extrapolation; They Are Checked on Substrates of er up to " +
                 checked;
        return true;
    }
    const long double h = tl.tsub.tsubh;
    const std::string what = j.stub ? " Stub" : " Line";
    const std::string extrapolated = ": Its Reference Planes, and So Its Drawn Lengths, Are Extrapolated";
    const std::string take = "Recommend: Take the Drawn Lengths as the Model's Extrapolation; ";
    if (tl.tsub.tsubtype == 1) {
        const std::string width = length_text(j.value, tl, sig);
        if (j.value < j.limit) {
            const std::string ratio = ratio_text(j.value / h, 3, false);  // "0.0369"
            row = "WARNING: A Junction's" + what + " of W/b " + ratio + " Is Outside the Junction Model (W/b 0.35 Up)";
            reason = "A Junction's " + width + what + " (W/b " + ratio +
                     ") Lies Outside the Stripline Junction Model's W/b 0.35 and Up" + extrapolated;
            advice = take + "It Holds for Strips of " + length_text(three_digits(j.limit, true), tl, sig) + " and Wider";
        } else {
            const std::string limit = length_text(three_digits(j.limit, false), tl, sig);
            row = "WARNING: A Junction's " + width + what + " Is Outside the Junction Model (Up to " + limit + ")";
            reason = "A Junction's " + width + what + " Lies Outside the Stripline Junction Model (Widths up to " + limit +
                     ")" + extrapolated;
            advice = take + "It Holds for Strips up to " + limit;
        }
        return true;
    }
    range_mark(tl, sig, j, "Junction", calvera::layout::junction_least_ratio, calvera::layout::junction_largest_ratio,
               "Its Reference Planes, and So Its Drawn Lengths, Are", "the Drawn Lengths", "Is Fitted", row, reason, advice);
    return true;
}

// A microstrip mark for a strip outside the junction or step models' width-to-height range: the
// synthesis command tried the page's width limits at that range for the window's design, and
// its advice (that they meet the entries inside the models, or what they give instead) takes the
// place of the mark's own (a step-ratio mark's limits of its own included, which the command
// does not try); a window it tried nothing for keeps that.
void tried_range_advice(std::string& advice, bool& tried) {
    const std::string& found = formula_env().range_advice;
    if (found.empty()) return;
    advice = found;
    tried = true;
}

// A microstrip step one of whose strips lies outside the width-to-height range the step
// analysis is held to (first_step_strip_outside_model), marked as range_mark says. False when
// every step's strips lie inside.
bool step_range_mark(const transline& tl, int sig, std::string& row, std::string& reason, std::string& advice) {
    const calvera::layout::geometry_fault s = calvera::layout::first_step_strip_outside_model(tl);
    if (!s) return false;
    range_mark(tl, sig, s, "Step", calvera::layout::step_least_ratio, calvera::layout::step_largest_ratio,
               "Its Step Figures Are", "the Step Figures", "Is Held", row, reason, advice);
    return true;
}

}  // namespace

std::string geometry_fault_text(const transline& tl) {
    using calvera::layout::geometry_fault_kind;
    const calvera::layout::geometry_fault g = calvera::layout::first_geometry_fault(tl);
    if (!g) return {};
    const int sig = tl.param.sigdig;
    const std::string what = g.stub ? "Stub" : "Line";
    const std::string value = length_text(g.value, tl, sig), limit = length_text(g.limit, tl, sig);
    switch (g.kind) {
    case geometry_fault_kind::stubs_too_wide:
        return "Stubs Too Wide for the Line Between Them (" + value + " Line, " + limit + " Needed)";
    case geometry_fault_kind::below_minimum_width:
        return "A " + value + " " + what + " Is Below the Min Width of " + limit;
    case geometry_fault_kind::below_half_thickness:
        return "A " + value + " " + what + " Is Narrower Than Half the Conductor (" + limit + ")";
    case geometry_fault_kind::no_width: return "A " + what + " Has No Width";
    case geometry_fault_kind::negative_line_length: return "A Line Has a Negative Length (" + value + ")";
    case geometry_fault_kind::stub_without_length: return "A Stub Has No Length";
    case geometry_fault_kind::none: break;
    }
    return {};
}

dist_texts distributed_frame_texts(transline& tl, const dist_frame& f, const dist_target& t, bool warning,
                                   const std::string& material, const sized_text_measure& measure,
                                   const sized_text_measure* bold) {
    dist_texts out;
    const scaler k{t.print, t.width, t.height};
    const param& p = tl.param;
    const int sig = p.sigdig;
    const int kind = tl.tsub.tsubtype;
    const bool dip = is_diplexer(tl);
    const bool layout = tl.layout != 0;
    const int W = t.width, H = t.height;
    const int small = t.print ? 8 * W / 1024 : 8;

    // The window's notes (where a line filter's pass or stop band stands against the design)
    // take rows of their own above the foot's bottom row. On the screen the schematic is raised
    // only as far as its lowest marks need to clear them (fitted_schematic, `f.note_raise`), and
    // the header above it keeps its place under the summary. A note wider than the drawing is
    // wrapped to it (after a clause where it can), its further rows indented under the first;
    // every row counts in the lift.
    const std::vector<std::string>& notes = formula_env().foot_notes;
    const bool noted = !notes.empty() && !dip;
    constexpr int note_step = 13, note_left = 10;
    const int note_indent = k.x(12);
    struct note_row {
        int x;
        std::string text;
    };
    std::vector<note_row> note_rows;
    if (noted) {
        const int room = std::max(1, W - 2 * note_left);
        for (const std::string& note : notes) {
            const std::vector<std::string> rows =
                f.notes_unwrapped ? std::vector<std::string>{note}
                                  : wrapped_lines(note, room, small, measure, std::max(1, room - note_indent), true);
            if (rows.empty()) note_rows.push_back({note_left, note});
            for (std::size_t r = 0; r < rows.size(); ++r)
                note_rows.push_back({r == 0 ? note_left : note_left + note_indent, rows[r]});
        }
    }
    const int note_lift = static_cast<int>(note_rows.size()) * note_step;
    const int header_keep = t.print ? 0 : f.note_raise;

    // Substrate header.
    {
        // c: the unit of the header, h in the schematic and 70 (scaled on paper) in the layout.
        const int c = layout ? k.y(70) : f.h;
        const int cx = layout ? k.x(70) : f.h;
        // The header's own font in both views (8, scaled on paper): the size of the summary's
        // rows, which the schematic otherwise inherits from whatever the summary drew last; a
        // matching network's summary is its title alone, whose large font overlapped the lines.
        const int hf = t.print ? 10 * W / 1024 : 8;
        const int L = c / 5;
        int x = f.x0 - cx / 5;
        int y = f.t - 3 * c / 2 + header_keep;
        if (layout && kind != 0) {
            x = 4 * cx / 5;
            y = 3 * c / 2;
        }
        if (tl.lzmode && kind != 0) {
            const int F = c / 5 + (kind > 2 ? 2 : 0) + (kind > 4 ? 2 : 0);
            y -= std::max(2 * L, F * std::max(tl.ntab, 0) * 4 / 3);
        } else if (tl.lzmode) {
            y -= std::max(0, L * std::max(tl.ntab, 0) * 4 / 3 - L);
        } else if (!layout && kind != 0) {
            y -= 2 * c / 5;
        }
        std::vector<std::string> lines;
        lines.push_back(substrate_title(kind));
        std::string er = "Er = " + format_value(tl.tsub.tsuber, sig, true, "");
        if (p.Ersel > 0 && !material.empty()) {
            std::string cut = material.substr(0, material.find(':'));
            std::string combined = er + " (" + cut;
            if (combined.size() > 98) combined.resize(98);
            er = combined + ")";
        }
        lines.push_back(er);
        if (kind != 0) {
            if (kind == 6) lines.push_back("Dielectric Height 2 = " + length_text(tl.tsub.tsubh2, tl, sig));
            lines.push_back((kind == 6 ? "Dielectric Height 1 = " : "Dielectric Height = ") +
                            length_text(tl.tsub.tsubh, tl, sig));
            if (kind == 4 || kind == 5) lines.push_back("Suspended Height = " + length_text(tl.tsub.tsubs, tl, sig));
            if (kind == 3 || kind == 5) lines.push_back("Cover Height = " + length_text(tl.tsub.tsubh2, tl, sig));
            lines.push_back("Conductor Thickness = " + length_text(tl.tsub.tsubt, tl, sig));
        }
        int widest = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            out.items.push_back(dist_text(x, y + static_cast<int>(i) * L, lines[i], 'L', hf));
            widest = std::max(widest, measure(lines[i], hf).cx);
        }
        if (!lines.empty())
            out.header = {x, y, x + widest, y + static_cast<int>(lines.size() - 1) * L + measure(lines.back(), hf).cy};
    }

    const int bar_height = f.bar_visible ? t.scroll_height : 0;
    out.summary_x = W / 2 - f.offset;
    out.summary_y = t.print ? 50 : t.copy ? 26 - t.button_row_height : 2 * t.button_row_height + 2;

    if (tl.disperr) {
        const int size = t.print ? 50 * W / 1024 : 50;
        out.items.push_back(dist_text(W / 2, H / 2 - measure("ERROR", size).cy / 2, "ERROR", 'C', size));
    }

    int bottom_y = H - 20;
    // Above the scroll bar by the margin kept above the bottom edge without one: the bar stands
    // inside the client area and would cover the bottom line's lower half.
    if (f.bar_visible) bottom_y = H - t.scroll_height - 20;
    if (t.copy) bottom_y = H - 2 * t.button_row_height - 20;
    tl.text_bottom_y = bottom_y;
    bool stamp_on_bottom_row = false;
    int stamp_left = 0, stamp_item = -1;
    if (!(dip && p.diplo)) {
        const char* stamp = tl.timestamp;
        const std::size_t n = strnlen(stamp, transline::timestamp_size);
        const int right = W - k.x(50) - (t.print || t.copy ? 0 : f.offset);
        const int stamp_y = f.stamp_y >= 0 ? f.stamp_y : bottom_y;
        stamp_item = static_cast<int>(out.items.size());
        out.items.push_back(dist_text(right, stamp_y, std::string(stamp, n), 'R', small));
        stamp_on_bottom_row = n > 0 && stamp_y == bottom_y;
        stamp_left = right - measure(std::string(stamp, n), small).cx;
    }

    // A filter that cannot be laid out as analysed (stubs wider than the line between them, a
    // width below the minimum, a length of zero or less) is marked as well, with its reason on
    // rows of its own under the warning. The reason and the recommendation are wrapped to the
    // view's width, the bottom row ending short of the time stamp; rows the wrapping adds lift
    // the warning (and the layout view's box beside it) and everything above.
    const std::string fault = geometry_fault_text(tl);
    const bool negative = warning;
    if (!fault.empty()) warning = true;
    bool warned = false;
    int lift = 0, warn_extra = 0;
    // A strip narrower than the layouts are written with (the page sets no Min Width, and no
    // other fault marks the filter): one row with the figure and the fix, on the bottom row
    // left of the time stamp, which the schematic already keeps clear of (under the notes
    // where the window has them). A window too narrow for it takes it as a warning's rows.
    // A microstrip strip outside the width-to-height range the line and end models are fitted
    // over, or a step outside the range of the step model, is said the same way: its figures
    // are the models' extrapolation.
    std::string narrow_reason, narrow_advice;
    bool tried_advice = false;
    std::string row;
    if (!warning && kind != 0) {
        if (const calvera::layout::geometry_fault n = calvera::layout::first_narrow_strip(tl)) {
            const std::string figure = length_text(n.value, tl, sig), limit = length_text(n.limit, tl, sig);
            const std::string what = n.gap ? " Gap" : n.stub ? " Stub" : " Line";
            narrow_reason = "A " + figure + what + " Is Too Narrow to Make (" + limit + ")";
            // The row names no change: the only one shown is the recommendation below it.
            row = "WARNING: A " + figure + what + " Is Narrower Than " + limit;
            // The change of the page's entries the synthesis command tried for this window's
            // design and found to deliver a filter that meets it and can be made, or that none it
            // tried does; none where it tried nothing (a filter drawn from its records alone, or
            // one an edit ran again).
            narrow_advice = formula_env().narrow_advice;
            tried_advice = !narrow_advice.empty() && !f.advice_left_out;
        } else if (const calvera::layout::geometry_fault o = calvera::layout::first_strip_outside_models(tl)) {
            const std::string what = o.stub ? " Stub" : " Line";
            const std::string ratio = format_value(o.value / tl.tsub.tsubh, 3, true, "");
            row = "WARNING: A" + what + " of W/h " + ratio + " Is Outside the Line Model (W/h 0.01 to 100)";
            narrow_reason = "A " + length_text(o.value, tl, sig) + what + " (W/h " + ratio
                            + ") Lies Outside the Line Model's W/h 0.01 to 100: Its Figures Are Extrapolated";
            narrow_advice = "Recommend: Use Another Dielectric Height or Change Geometry Limits";
        } else if (const calvera::layout::geometry_fault o = calvera::layout::first_step_outside_model(tl)) {
            // A step between strips the step model does not hold for: on microstrip one past
            // the model's width ratio; on stripline a strip narrower than 0.35 of the
            // ground-plane spacing, or one so wide that its guide reaches half a wavelength.
            const std::string figure = length_text(o.value, tl, sig), limit = length_text(o.limit, tl, sig);
            if (tl.tsub.tsubtype == 2) {
                // A microstrip step wider than the step model's ratio: its capacitance is the
                // model's extrapolation, and the current-spreading inductance it leaves out
                // grows. A Min Width of the widest strip's hundredth holds every step inside (with
                // a Max Width that leaves the wide strips as they are).
                const long double narrow = o.limit / calvera::layout::microstrip_step_largest_ratio;
                const std::string ratio = ratio_text(o.value / narrow, 1, true);  // "189.4"
                row = "WARNING: A Step of W1/W2 " + ratio + " Is Outside the Step Model (W1/W2 up to 100)";
                narrow_reason = "A Step of " + figure + " onto " + length_text(narrow, tl, sig) + " (W1/W2 " + ratio
                                + ") Lies Outside the Microstrip Step Model's W1/W2 up to 100: Its Figures Are Extrapolated";
                // The limits, each rounded up to three digits: the least width, and the widest
                // strip kept as it is.
                const calvera::layout::step_width_limits limits = calvera::layout::microstrip_step_width_limits(tl);
                narrow_advice = "Recommend: Set Min Width to " + length_text(three_digits(limits.least, true), tl, sig)
                                + " and Max Width to " + length_text(three_digits(limits.widest, true), tl, sig)
                                + " or More, and Apply Limits; or Take the Step Figures as the Model's Extrapolation";
                tried_range_advice(narrow_advice, tried_advice);
            } else if (o.value < o.limit) {
                const std::string ratio = ratio_text(o.value / tl.tsub.tsubh, 3, false);  // "0.0369"
                row = "WARNING: A Step at a Line of W/b " + ratio + " Is Outside the Step Model (W/b 0.35 Up)";
                narrow_reason = "A Step at a " + figure + " Line (W/b " + ratio
                                + ") Lies Outside the Stripline Step Model's W/b 0.35 and Up: Its Figures Are Extrapolated";
                // (A Min Width that keeps the strips in the model's range builds no stepped low
                // pass of these impedances: the advice says what the figures are.)
                narrow_advice = "Recommend: Take the Step Figures as the Model's Extrapolation; It Holds for Lines of "
                                + limit + " and Wider";
            } else {
                row = "WARNING: A Step at a " + figure + " Line Is Outside the Step Model (Up to " + limit + ")";
                narrow_reason = "A Step at a " + figure + " Line Lies Outside the Stripline Step Model (Widths up to "
                                + limit + "): Its Figures Are Extrapolated";
                narrow_advice = "Recommend: Take the Step Figures as the Model's Extrapolation; It Holds for Lines up to "
                                + limit;
            }
        } else if (junction_mark(tl, sig, row, narrow_reason, narrow_advice, tried_advice)) {
            if (kind == 2 && calvera::layout::first_junction_outside_model(tl))
                tried_range_advice(narrow_advice, tried_advice);
        } else if (step_range_mark(tl, sig, row, narrow_reason, narrow_advice)) {
            tried_range_advice(narrow_advice, tried_advice);
        }
        tried_advice = tried_advice && !f.advice_left_out;
    }

    // The bottom row holds the time stamp alone when the notes stand above it. Where a note is
    // wrapped, the stamp stands instead at the right end of the lowest of the notes' rows that
    // ends short of it, and the notes take the bottom row (unless a mark is to stand there): the
    // wrapping then adds a row fewer to the foot.
    const int free_row = bottom_y;
    const bool stamp_on_free_row = stamp_on_bottom_row;
    int note_foot = note_lift;
    if (noted) {
        int stamp_row = -1;
        if (note_rows.size() > notes.size() && row.empty() && stamp_on_bottom_row && stamp_item >= 0)
            for (std::size_t i = note_rows.size(); i-- > 0 && stamp_row < 0;)
                if (note_rows[i].x + measure(note_rows[i].text, small).cx + note_left <= stamp_left)
                    stamp_row = static_cast<int>(i);
        if (stamp_row >= 0) note_foot -= note_step;
        const int top = bottom_y - note_foot;
        for (std::size_t i = 0; i < note_rows.size(); ++i)
            out.items.push_back(
                dist_text(note_rows[i].x, top + static_cast<int>(i) * note_step, note_rows[i].text, 'L', small));
        if (stamp_row >= 0) out.items[static_cast<std::size_t>(stamp_item)].y = top + stamp_row * note_step;
        bottom_y = top;
        tl.text_bottom_y = bottom_y;
        stamp_on_bottom_row = false;
    }

    if (!row.empty()) {
        const int left = 10, gap = 10;
        int room = W - gap - left;
        if (stamp_on_free_row && stamp_left > left) room = std::min(room, stamp_left - gap - left);
        if (measure(row, small).cx <= room && tried_advice) {
            // The tried recommendation on rows of its own under the mark, the last of them
            // on the bottom row (short of the time stamp), or over the notes where the
            // window has them. The schematic is raised as far as its lowest marks reach into
            // them (as for the notes); where so raised it would meet the controls over the
            // drawing, the summary or the substrate header, the window leaves them off
            // (`advice_left_out`) and keeps the mark row alone.
            const int step = 13;
            const int anchor = noted ? bottom_y - step : free_row;
            const sized_text_measure& heavy = bold != nullptr ? *bold : measure;
            const int advice_room = noted ? W - gap - left : room;
            const std::vector<std::string> recommend = wrapped_lines(narrow_advice, advice_room, small, heavy);
            const int top = anchor - static_cast<int>(recommend.size()) * step;
            out.items.push_back(dist_text(left, top, row, 'L', small));
            int y = top;
            for (const std::string& line : recommend) {
                dist_item a = dist_text(left, y += step, line, 'L', small);
                a.bold = true;
                out.items.push_back(a);
            }
            lift = bottom_y - top;
            out.advice_rows = lift;
            tl.text_bottom_y = top;
            warned = true;
            narrow_reason.clear();
        } else if (measure(row, small).cx <= room) {
            out.items.push_back(dist_text(left, free_row, row, 'L', small));
            warned = true;
            narrow_reason.clear();
        } else {
            warning = true;
        }
    }
    if (warning) {
        warned = true;
        const std::string advice = kind == 0                ? std::string()
                                   : !narrow_reason.empty() ? narrow_advice
                                                            : geometry_advice(tl);
        const std::string text = kind == 0 && negative ? "WARNING: Contains Negative Impedances"
                                                       : "WARNING: Contains Invalid Geometries";
        const int left = 10, step = 13, gap = 10;
        const int room = std::max(1, W - gap - left);
        int bottom_room = room;
        if (stamp_on_bottom_row && stamp_left > left) bottom_room = std::max(1, std::min(room, stamp_left - gap - left));
        const sized_text_measure& heavy = bold != nullptr ? *bold : measure;
        std::vector<std::string> reason, recommend;
        const std::string& why = fault.empty() ? narrow_reason : fault;
        if (!why.empty()) reason = wrapped_lines(why, advice.empty() ? bottom_room : room, small, measure);
        if (!advice.empty()) recommend = wrapped_lines(advice, bottom_room, small, heavy);
        // Over the window's notes the block ends on the row above the first of them (the
        // notes start at bottom_y); without notes on the bottom row itself. That row is no lift:
        // the schematic's stubs keep clear of the foot by their floor (text_bottom_y), and
        // only the rows the wrapping adds raise the whole drawing.
        const int block_bottom = noted ? bottom_y - step : bottom_y;
        warn_extra = block_bottom - bottom_y;
        const int rows = static_cast<int>(reason.size() + recommend.size());
        const int plain_wy = advice.empty() ? block_bottom : block_bottom - step;
        const int wy = block_bottom - rows * step;
        lift = plain_wy - wy;
        out.items.push_back(dist_text(left, wy, text, 'L', small));
        int y = wy;
        for (const std::string& line : reason) out.items.push_back(dist_text(left, y += step, line, 'L', small));
        for (const std::string& line : recommend) {
            dist_item a = dist_text(left, y += step, line, 'L', small);
            a.bold = true;
            out.items.push_back(a);
        }
        if (layout) {
            // An outlined box follows the warning line.
            const int w = measure(text, small).cx;
            dist_item box;
            box.part = dist_part::rect;
            box.x = 15 + w;
            box.y = block_bottom - 10 - lift;
            box.x2 = 85 + w;
            box.y2 = block_bottom - 3 - lift;
            box.fill = clNone;
            out.items.push_back(box);
        }
        tl.text_bottom_y = block_bottom - 15 - lift;
        out.lift = lift;
    }
    out.note_rows = note_foot;
    out.wrapped_rows = std::max(0, note_foot - static_cast<int>(noted ? notes.size() : 0) * note_step);

    const int bottom = (t.copy ? H - 2 * t.button_row_height : H - bar_height) - note_foot;
    const std::size_t n1 = strnlen(tl.Annote1, transline::annote_size);
    const std::size_t n2 = strnlen(tl.Annote2, transline::annote_size);
    const int y1 = bottom - (n2 > 0 ? 32 : 20) - (warned ? 15 + lift - warn_extra : 0);
    const int y2 = bottom - (warned ? 35 + lift - warn_extra : 20);
    if (!(dip && p.diphi)) {
        out.items.push_back(dist_text(10, y1, std::string(tl.Annote1, n1), 'L', small));
        out.items.push_back(dist_text(10, y2, std::string(tl.Annote2, n2), 'L', small));
    }
    if (!dip || p.diplo) {
        if (n1 > 0)
            tl.text_bottom_y = y1 - 15;
        else if (n2 > 0)
            tl.text_bottom_y = y2 - 15;
    }
    return out;
}
