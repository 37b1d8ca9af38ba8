#include "paint/distributed_painter.h"

#include <algorithm>
#include <cstring>

#include "circuit/lines/line_controls.h"
#include "design/design_state.h"
#include "paint/formula_painter.h"
#include "paint/labels.h"
#include "paint/primitives.h"
#include "paint/stroke_font.h"
#include "paint/symbols.h"
#include "platform/canvas_recording.h"

namespace {

TColor capture_colour() { return static_cast<TColor>(design_objects().active_palette.capturecolor); }

// The tools of one shape: its part colours (the change colour unless the pen is the capture
// colour, twice the base pen when wide), an explicit pen width, its fill, font size and style;
// all put back on exit.
class item_tools {
public:
    item_tools(TCanvas& canvas, const dist_item& it)
        : canvas_(canvas),
          brush_(canvas.Brush()->Color()),
          size_(canvas.Font()->Size()),
          style_(canvas.Font()->Style()),
          colours_(canvas, it.changed && canvas.Pen()->Color() != capture_colour(), it.wide) {
        if (it.pen > 0 && !it.wide) canvas.Pen()->SetWidth(it.pen);
        if (it.fill != clNone) canvas.Brush()->SetColor(it.fill);
        if (it.font_size > 0) canvas.Font()->SetSize(it.font_size);
        if (it.bold) canvas.Font()->SetStyle(TFontStyles{fsBold});
    }
    ~item_tools() {
        canvas_.Brush()->SetColor(brush_);
        canvas_.Font()->SetSize(size_);
        canvas_.Font()->SetStyle(style_);
    }
    item_tools(const item_tools&) = delete;
    item_tools& operator=(const item_tools&) = delete;

private:
    TCanvas& canvas_;
    TColor brush_;
    int size_;
    TFontStyles style_;
    part_colours colours_;
};

void dotted_polyline(TCanvas& canvas, const std::vector<TPoint>& path, bool print) {
    if (print) {
        const int dash = std::max(1, canvas.Pen()->Width());
        for (std::size_t k = 1; k < path.size(); ++k)
            draw_dashed_line(path[k - 1].X, path[k - 1].Y, path[k].X, path[k].Y, dash);
        return;
    }
    const TPenStyle style = canvas.Pen()->Style();
    canvas.Pen()->SetStyle(psDot);
    draw_polyline(canvas, path);
    canvas.Pen()->SetStyle(style);
}

void draw_text_item(TCanvas& canvas, const dist_item& it) {
    int x = it.x;
    if (it.align != 'L') {
        const int w = canvas.TextWidth(it.text);
        x -= it.align == 'C' ? w / 2 : w;
    }
    const TBrushStyle brush = canvas.Brush()->Style();
    canvas.Brush()->SetStyle(bsClear);
    canvas.TextOut(x, it.y, it.text);
    canvas.Brush()->SetStyle(brush);
}

text_measure drawing_measure() { return canvas_measure(*drawing_canvas()); }

// The measure of the drawing canvas at a font size (the size is put back).
sized_text_measure sized_drawing_measure(bool bold = false) {
    return [bold](const std::string& s, int size) {
        TCanvas& canvas = *drawing_canvas();
        const int saved = canvas.Font()->Size();
        const TFontStyles style = canvas.Font()->Style();
        if (size > 0) canvas.Font()->SetSize(size);
        if (bold) canvas.Font()->SetStyle(TFontStyles{fsBold});
        const TSize e = canvas.TextExtent(s);
        canvas.Font()->SetSize(saved);
        canvas.Font()->SetStyle(style);
        return text_extent{e.cx, e.cy};
    };
}

// The cells of the texts among items (in their font sizes, `font` where they have none).
std::vector<TRect> text_cells(const std::vector<dist_item>& items, int font) {
    const sized_text_measure m = sized_drawing_measure();
    std::vector<TRect> cells;
    for (const dist_item& it : items) {
        if (it.part != dist_part::text || it.text.empty()) continue;
        const text_extent e = m(it.text, it.font_size > 0 ? it.font_size : font);
        const int left = it.align == 'R' ? it.x - e.cx : it.align == 'C' ? it.x - e.cx / 2 : it.x;
        cells.push_back({left, it.y, left + e.cx, it.y + e.cy});
    }
    return cells;
}

// The dielectric's item text of the main window's choice, or "" without one.
std::string material_text(const transline& tl) {
    const TComboBox* choice = line_controls().ETVo_Select;
    if (choice == nullptr || tl.param.Ersel <= 0) return {};
    const int index = tl.param.Ersel;
    if (index >= choice->Items()->Count()) return {};
    return choice->Items()->Strings(index);
}

// What the shapes would mark on the drawing canvas, recorded instead of drawn.
dist_marks recorded_marks(const std::vector<dist_item>& items, bool print, int digits) {
    TCanvas& canvas = *drawing_canvas();
    const TCanvasHandle kept = canvas.Handle();
    const auto surface = std::make_shared<RecordingSurface>();
    canvas.SetHandle(surface);
    on_scope_exit restore([&] { canvas.SetHandle(kept); });
    draw_distributed_items(items, print, digits);
    dist_marks m;
    for (const CanvasCall& c : surface->calls) {
        switch (c.op) {
            case CanvasOp::TextOut:
                if (c.text.find_first_not_of(' ') != std::string::npos) m.boxes.push_back(c.box);
                break;
            case CanvasOp::LineTo:
                if (c.last) m.strokes.emplace_back(c.from, *c.last);
                break;
            case CanvasOp::Polyline:
            case CanvasOp::Polygon:
                for (std::size_t k = 1; k < c.points.size(); ++k) m.strokes.emplace_back(c.points[k - 1], c.points[k]);
                break;
            case CanvasOp::Rectangle:
            case CanvasOp::Ellipse:
            case CanvasOp::Arc:
            case CanvasOp::Pie: m.boxes.push_back(c.box); break;
            default: break;
        }
    }
    return m;
}

// The schematic as it fits the window: its stubs end above the text rows at the foot of the
// window and below the controls standing over it, and the frame is as wide as everything it
// draws (labels included), so the scroll bar reaches the right end. The foot rows depend on the
// bar, and the bar on the width: a second walk follows a change of either.
std::vector<dist_item> fitted_schematic(transline& tl, const transline& saved, dist_frame& f, const dist_target& t,
                                        bool paper) {
    const int digits = tl.param.sigdig;
    const dist_mark_measure marks = [&](const std::vector<dist_item>& items) {
        return recorded_marks(items, paper, digits);
    };
    std::vector<dist_item> items;
    int lifted = 0;
    // On paper the foot keeps the narrow strip's mark row alone.
    f.advice_left_out = t.print;
    f.notes_unwrapped = false;
    // The least unit a wrapped note may draw the schematic at: three quarters of its own, with
    // the label rows under a line (a fifth of the unit apart) still two pixels more than a
    // text's height apart.
    // The largest unit the schematic so raised meets nothing at is searched for by halves: `fits`
    // the largest unit found to (0: none yet), `meets` the least found not to; a search that
    // does not settle within a bound of walks draws the notes one row each.
    const int full_unit = f.h;
    const int least_unit = std::max(full_unit * 3 / 4, 5 * (drawing_measure()("Zoo = 0").cy + 2));
    int fits = 0, meets = full_unit, searched = 0;
    for (int walk = 0; walk < 3; ++walk) {
        int note_rows = 0, warning_rows = 0, advice_rows = 0, wrapped_rows = 0;
        TRect header{0, 0, 0, 0};
        if (!t.print) {
            // The foot rows alone set text_bottom_y, which the frame's texts set again later.
            // Rows a narrow window's warning adds raise the schematic with it, so it keeps the
            // clearance it has above a plain warning.
            const sized_text_measure bold = sized_drawing_measure(true);
            const dist_texts foot = distributed_frame_texts(tl, f, t, tl.has_negative_values(), std::string(),
                                                            sized_drawing_measure(), &bold);
            f.floor_y = tl.text_bottom_y - 2;
            f.t += lifted - foot.lift;
            lifted = foot.lift;
            f.note_raise = 0;
            note_rows = foot.note_rows;
            warning_rows = foot.lift;
            advice_rows = foot.advice_rows;
            wrapped_rows = foot.wrapped_rows;
            header = foot.header;
        }
        items = distributed_schematic_items(tl, saved, f, t, drawing_measure(), marks);
        if (t.print) break;

        // The notes' rows, and the rows a narrow window's warning adds, raise the schematic only
        // by what its lowest marks (the stubs drawn downwards already end above them; the line
        // labels under the rails do not) reach into them: raised further, the marks above the
        // rails would meet the controls over the drawing. (Whether the warning wraps follows the
        // time stamp's width beside it, so it changes with the date.)
        // A narrow strip's recommendation takes its rows the same way, where the schematic so
        // raised meets neither the controls over it, the summary nor the substrate header;
        // otherwise the walk is made again without them. Rows a wrapped note adds are kept: the
        // schematic is drawn smaller (its unit lowered, the font kept, while its rows of labels
        // stay apart by their height), as large as it meets none of those raised clear of them;
        // only when even its least size meets one are the notes drawn one row each as they are.
        if (note_rows + warning_rows + advice_rows > 0) {
            const int raise = std::clamp(marks(items).bottom() - f.floor_y, 0, note_rows + warning_rows + advice_rows);
            if (raise > 0) {
                f.t -= raise;
                lifted += raise;
                f.note_raise = raise;
                items = distributed_schematic_items(tl, saved, f, t, drawing_measure(), marks);
            }
            if ((advice_rows > 0 || wrapped_rows > 0) && raise > 0) {
                const dist_marks m = marks(items);
                bool met = header.Right > header.Left && marks_reach_into(m, header);
                for (const TRect& r : t.covered) met = met || marks_reach_into(m, r);
                if (met) {
                    if (advice_rows > 0) {
                        f.advice_left_out = true;
                    } else {
                        meets = f.h;
                        if (f.h <= fits) fits = 0;  // the drawing's width moved the rows
                        if (++searched > 12 || (fits == 0 && f.h == least_unit)) {
                            f.h = full_unit;
                            f.notes_unwrapped = true;
                        } else {
                            f.h = fits == 0 ? least_unit : (fits + meets) / 2;
                        }
                    }
                    tl.draw_unit = f.h;
                    f.t += raise;
                    lifted -= raise;
                    f.note_raise = 0;
                    --walk;
                    continue;
                }
            }
        }
        if (f.h < full_unit && f.h > fits && !f.notes_unwrapped) {
            fits = f.h;
            if (meets - fits > 1) {
                f.h = (fits + meets) / 2;
                tl.draw_unit = f.h;
                f.t += f.note_raise;
                lifted -= f.note_raise;
                f.note_raise = 0;
                --walk;
                continue;
            }
        }
        const dist_frame before = f;
        widen_distributed_frame(f, t, marks(items).right());
        if (f.x0 == before.x0 && f.bar_visible == before.bar_visible) break;
    }
    return items;
}

}  // namespace

void draw_distributed_items(const std::vector<dist_item>& items, bool print, int digits) {
    TCanvas& canvas = *drawing_canvas();
    for (const dist_item& it : items) {
        item_tools tools(canvas, it);
        switch (it.part) {
            case dist_part::line: draw_polyline(canvas, it.path); break;
            case dist_part::dotted: dotted_polyline(canvas, it.path, print); break;
            case dist_part::rect:
                if (it.fill == clNone) {
                    const TBrushStyle style = canvas.Brush()->Style();
                    canvas.Brush()->SetStyle(bsClear);
                    canvas.Rectangle(it.x, it.y, it.x2 + 1, it.y2 + 1);
                    canvas.Brush()->SetStyle(style);
                } else {
                    canvas.Rectangle(it.x, it.y, it.x2 + 1, it.y2 + 1);
                }
                break;
            case dist_part::polygon:
                if (it.path.size() >= 2) canvas.Polygon(it.path.data(), static_cast<int>(it.path.size()) - 1);
                break;
            case dist_part::dot: draw_filled_dot(it.x, it.y, it.r, it.r); break;
            case dist_part::ground:
                if (it.side < 0)
                    draw_ground_symbol_left(it.x, it.y, it.r, it.up);
                else if (it.side > 0)
                    draw_ground_symbol_right(it.x, it.y, it.r, it.up);
                else
                    draw_ground_symbol(it.x, it.y, it.r, it.up);
                break;
            case dist_part::via:
                if (it.side < 0)
                    draw_via_pad_left(it.x, it.y, it.r);
                else if (it.side > 0)
                    draw_via_pad_right(it.x, it.y, it.r);
                else
                    draw_via_pad_vertical(it.x, it.y, it.r, it.up);
                break;
            case dist_part::hole: {
                // The via colour and a pen three times the outline's, as the via pads have it.
                const TColor color = canvas.Pen()->Color();
                const int width = canvas.Pen()->Width();
                canvas.Pen()->SetColor(RGB(63, 0, 0));
                canvas.Pen()->SetWidth(3 * width);
                draw_ellipse(it.x, it.y, it.r, it.r);
                canvas.Pen()->SetColor(color);
                canvas.Pen()->SetWidth(width);
                break;
            }
            case dist_part::inductor:
                draw_inductor_plain(it.x, it.y, 0, it.su, it.orientation, it.value, it.changed, it.q,
                                    it.q_as_resistance, it.rs, it.rp, 0, digits, it.sn);
                break;
            case dist_part::capacitor:
                draw_capacitor_plain(it.x, it.y, it.su, it.orientation, it.value, it.changed, it.q, it.q_as_resistance,
                                     it.rs, it.rp, 0, digits, it.sn);
                break;
            case dist_part::resistor:
                draw_resistor_plain(it.x, it.y, it.su, it.orientation, it.value, it.changed, 0, digits, it.sn);
                break;
            case dist_part::voltage_source: draw_voltage_source(it.x, it.y, it.su, it.sn); break;
            case dist_part::current_source: draw_current_source(it.x, it.y, it.su, it.sn); break;
            case dist_part::text: draw_text_item(canvas, it); break;
            case dist_part::ohm: draw_ohm_sign(it.x, it.y); break;
            case dist_part::mho: draw_mho_sign(it.x, it.y); break;
            case dist_part::theta:
                draw_circle(canvas, it.x, it.y, it.r);
                draw_polyline(canvas, it.path);
                break;
        }
    }
}

void draw_distributed_layout(const transline& tl, bool draw, int x, int y, int& width, int& y_max, int& y_min,
                             double& scale, bool print) {
    const int pen = print && graphics->printer != nullptr ? printer_pen_width(graphics->printer->PageWidth()) : 1;
    const layout_walk w = distributed_layout_walk(tl, x, y, pen);
    y_max = w.y_max;
    y_min = w.y_min;
    if (w.walked) {
        width = w.width;
        scale = w.scale;
    }
    if (!draw || !w.walked) return;
    TCanvas& canvas = *drawing_canvas();
    const int saved = canvas.Pen()->Width();
    canvas.Pen()->SetWidth(pen);
    draw_distributed_items(w.items, print, tl.param.sigdig);
    canvas.Pen()->SetWidth(saved);
}

void draw_line_annotation(int x, int y, int index, bool second, bool all, const transline& tl, bool print) {
    const int pw = print && graphics->printer != nullptr ? graphics->printer->PageWidth() : 0;
    draw_distributed_items(line_annotation_items(tl, x, y, index, second, all, print, pw, drawing_measure()), print,
                           tl.param.sigdig);
}

void draw_schematic_stub(tstub& st, const transline& tl, bool print) {
    const bool paper = print && graphics->printer != nullptr;
    const int pw = paper ? graphics->printer->PageWidth() : 0;
    const int ph = paper ? graphics->printer->PageHeight() : 0;
    const int row = 0;
    draw_distributed_items(schematic_stub_items(st, row, st.stubindex, tl, print, pw, ph, drawing_measure()), print,
                           tl.param.sigdig);
}

equaliser_shown distributed_equaliser_shown(const transline& tl) {
    return tl.lattice_count() > 0 ? equaliser_shown::in_design : equaliser_shown::not_in_circuit;
}

void draw_distributed_circuit(transline& tl, const transline& saved, TForm* window, TScrollBar* bar, bool print,
                              bool copy, const Color* /*palette*/, dist_diplexer_carry* carry, TCanvas* panel) {
    run_guarded_drawing([&] {
        TCanvas& canvas = *drawing_canvas();
        const bool paper = print && graphics->printer != nullptr;
        const bool screen = !paper && !copy;
        const bool dip = is_diplexer(tl);
        const bool high = dip && tl.param.diphi != 0;
        dist_diplexer_carry local;
        if (carry == nullptr) carry = &local;

        dist_target t;
        t.print = paper;
        t.copy = copy && !paper;
        t.width = paper ? graphics->printer->PageWidth() : (window != nullptr ? window->ClientWidth() : 0);
        t.height = paper ? graphics->printer->PageHeight() : (window != nullptr ? window->ClientHeight() : 0);
        t.button_row_height = formula_env().strip_height;
        t.text_size_class = graphics->text_size_class;
        if (bar != nullptr) {
            if (screen) prepare_result_scroll_bar(*bar);
            t.scroll_position = bar->Position();
            t.scroll_height = bar->Height();
        }
        if (screen && window != nullptr)
            for (int i = 0; i < window->ControlCount(); ++i) {
                const TControl* c = window->Controls(i);
                if (c != nullptr && c->Visible() && c != bar)
                    t.covered.push_back({c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()});
            }
        dist_frame f = distributed_frame_of(tl, t, carry);

        // Target and tools.
        if (t.copy && !high) {
            graphics->MonClip->Picture()->Assign(static_cast<const TPicture*>(nullptr));
            graphics->MonClip->SetBounds(0, 0, f.clip_width, f.clip_height);
        }
        TCanvas* target = paper               ? graphics->printer->Canvas()
                          : t.copy            ? graphics->MonClip->Canvas()
                          : panel != nullptr  ? panel
                          : window != nullptr ? window->Canvas()
                                              : nullptr;
        if (target == nullptr) return;
        canvas.SetHandle(target->Handle());
        on_scope_exit detach([&] {
            canvas.Pen()->SetColor(paper ? clBlack : clWindowText);
            canvas.Font()->SetColor(paper ? clBlack : clWindowText);
            canvas.SetHandle(nullptr);
        });
        canvas.Brush()->SetColor(paper ? clWhite : clWindow);
        canvas.Brush()->SetStyle(bsSolid);
        canvas.Pen()->SetWidth(f.pen);
        graphics->pen_width = f.pen;
        canvas.Pen()->SetStyle(psSolid);
        canvas.Pen()->SetColor(paper ? clBlack : clWindowText);
        canvas.Font()->SetColor(paper ? clBlack : clWindowText);
        canvas.Font()->SetName("Arial");
        canvas.Font()->SetStyle(TFontStyles{});
        if (screen && !high) {
            if (panel != nullptr) {
                const TColor brush = canvas.Brush()->Color();
                canvas.Brush()->SetColor(static_cast<TColor>(design_objects().active_palette.forecolor));
                canvas.FillRect(TRect{0, 0, t.width, t.height});
                canvas.Brush()->SetColor(brush);
            }
            canvas.FillRect(TRect{0, t.button_row_height, t.width, t.height});
        } else if (t.copy && !high) {
            canvas.FillRect(TRect{0, 0, f.clip_width, f.clip_height});
        }
        // On the window the schematic keeps below the filter summary: a stub drawn upwards ends
        // where its marks clear it, and a fitted drawing is scaled down until its header does.
        if (screen && !dip && window != nullptr) {
            t.summary_bottom = filter_spec_summary_bottom(t.width / 2 - f.offset, 2 * t.button_row_height + 2, window,
                                                          tl.param, false, 'C', false, false, {"ResBox"}) +
                               2;
            t.covered.push_back({0, 0, t.width, t.summary_bottom});
            if (tl.param.zoom) f = distributed_frame_of(tl, t, carry);
        }
        tl.draw_unit = f.h;
        tl.draw_font_size = f.font_size;
        canvas.Font()->SetSize(f.font_size);
        tl.mean_stub_len = mean_stub_length(tl);

        const std::string material = material_text(tl);
        const sized_text_measure bold = sized_drawing_measure(true);
        if (!tl.layout) {
            const std::vector<dist_item> items = fitted_schematic(tl, saved, f, t, paper);
            draw_distributed_items(items, paper, tl.param.sigdig);
        } else {
            // The layout fits above the foot's rows: they alone set text_bottom_y here, which the
            // frame's texts set again below.
            // The dimension block keeps clear of the frame's texts and of the summary as it is
            // placed about them.
            if (!paper) {
                const dist_texts foot = distributed_frame_texts(tl, f, t, tl.has_negative_values(), material,
                                                                sized_drawing_measure(), &bold);
                f.floor_y = tl.text_bottom_y - 2;
                t.written = text_cells(foot.items, f.font_size);
                std::vector<keep_clear_box> around;
                for (const TRect& r : t.written) around.push_back({r.Left, r.Top, r.Right, r.Bottom});
                for (const TRect& r :
                     filter_spec_summary_cells(foot.summary_x, foot.summary_y, window, tl.param, false, 'C', t.copy,
                                               paper, {"ResBox"}, around, distributed_equaliser_shown(tl)))
                    t.written.push_back(r);
            }
            const layout_view v = distributed_layout_view(tl, f, t, sized_drawing_measure());
            draw_distributed_items(v.walk.items, paper, tl.param.sigdig);
            draw_distributed_items(v.totals, paper, tl.param.sigdig);
        }
        const dist_texts texts =
            distributed_frame_texts(tl, f, t, tl.has_negative_values(), material, sized_drawing_measure(), &bold);
        canvas.Font()->SetSize(f.font_size);
        // The coupled-resonator parameter box stands at the right beside the title (greyed for
        // the coupled-line band passes, whose resonators it only describes): the summary keeps
        // clear of it as of the single controls, and of the substrate lines written under it.
        std::vector<keep_clear_box> written;
        for (const TRect& r : text_cells(texts.items, f.font_size))
            written.push_back({r.Left, r.Top, r.Right, r.Bottom});
        draw_filter_spec_summary(texts.summary_x, texts.summary_y, window, tl.param, false, 'C', tl.param.sigdig,
                                 t.copy, paper, {"ResBox"}, written, distributed_equaliser_shown(tl));
        draw_distributed_items(texts.items, paper, tl.param.sigdig);
        canvas.Font()->SetSize(f.font_size);

        if (screen && bar != nullptr) {
            bar->SetVisible(f.bar_visible);
            bar->SetPageSize(f.page_size);
        }
        if (t.copy && !(dip && tl.param.diplo)) {
            if (window != nullptr) canvas.SetHandle(window->Canvas()->Handle());
            assign_clipboard_picture(graphics->MonClip->Picture());
        }
    });
}

void print_distributed_circuit(transline& tl, const transline& saved, TForm* window, TScrollBar* bar, TPrinter& printer,
                               dist_diplexer_carry* carry) {
    draw_distributed_circuit(tl, saved, window, bar, false, false, nullptr, carry);
    struct printer_scope {
        TPrinter& printer;
        ~printer_scope() {
            graphics->printer = nullptr;
            if (printer.Printing()) printer.Abort();
        }
    } scope{printer};
    graphics->printer = &printer;
    printer.SetOrientation(poLandscape);
    printer.SetTitle("Filter Distributed Circuit");
    printer.BeginDoc();
    draw_distributed_circuit(tl, saved, window, bar, true, false, nullptr, carry);
    printer.EndDoc();
}
