/*
 * Draws polynomials, the specification summary and the transfer function on one shared drawing
 * canvas, which is pointed at a window, a printer, a panel image or a clipboard picture by setting
 * its handle. Layout functions elsewhere turn the data into placed texts, measuring through a
 * callback on that same canvas, and the code here writes the result. Font, brush and handle are
 * therefore shared state: the handle and font name must be set before measuring, and some
 * functions leave the font size changed for the next call.
 */
#include "paint/formula_painter.h"

#include <algorithm>

#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "graph/formula_line.h"
#include "graph/spec_summary.h"
#include "numeric/param.h"
#include "numeric/poly.h"
#include "numeric/polyml.h"

// One instance for the whole program, built at the first call. The strip height, notes, hints and
// stored width kept in it carry over from one drawing to the next.
formula_environment& formula_env() {
    static formula_environment env;
    return env;
}

// The returned function holds a reference to the canvas, so it must not outlive it. Each
// measurement uses the canvas's current font name and handle and puts the font size back, so
// measuring between two writes does not disturb them.
sized_text_measure canvas_text_measure(TCanvas& canvas) {
    return [&canvas](const std::string& text, int size) {
        const int saved = canvas.Font()->Size();
        canvas.Font()->SetSize(size);
        const TSize e = canvas.TextExtent(text);
        canvas.Font()->SetSize(saved);
        return text_extent{e.cx, e.cy};
    };
}

namespace {

TColor change_colour() { return design_objects().active_palette.changecolor; }

page_scale page_of(bool print) {
    page_scale page;
    // A print request without a printer falls back to the unprinted path, so code below tests
    // page.printing and not the print argument before it touches the printer.
    page.printing = print && graphics->printer != nullptr;
    if (page.printing) {
        page.page_width = graphics->printer->PageWidth();
        page.page_height = graphics->printer->PageHeight();
    }
    return page;
}

// Leaves the font at this text's size; a caller that needs the earlier size must save it first.
void write_text(TCanvas& canvas, const placed_text& t) {
    canvas.Font()->SetSize(t.size);
    canvas.TextOut(t.x, t.y, t.text);
}

// Writes the placed runs of a line; saturated coefficients in the change colour.
void write_line(TCanvas& canvas, const placed_line& line) {
    for (const placed_run& r : line.runs) {
        // The colour is saved for each run, so one saturated coefficient does not tint the runs
        // after it. The size is not restored.
        const TColor colour = canvas.Font()->Color();
        if (r.run.saturated) canvas.Font()->SetColor(change_colour());
        canvas.Font()->SetSize(r.size);
        canvas.TextOut(r.x, r.y, r.run.text);
        canvas.Font()->SetColor(colour);
    }
}

void write_saturated(TCanvas& canvas, const placed_text& t) {
    const TColor colour = canvas.Font()->Color();
    canvas.Font()->SetColor(change_colour());
    write_text(canvas, t);
    canvas.Font()->SetColor(colour);
}

}  // namespace

// Places one polynomial and, if draw is set, writes it. With draw off it still moves x, sets y,
// may lower scale and changes the font size, so it can serve as a measuring pass. On return x has
// advanced by the line's width, while y holds the line's height and no longer a position.
void draw_polynomial_line(int& x, int& y, const polyl& p, TForm* form, const param& block, bool fit, double& scale,
                          char letter, bool draw, bool paren, bool print, bool copy, bool lead) {
    TCanvas& canvas = *drawing_canvas();
    const page_scale page = page_of(print);
    if (page.printing) {
        canvas.SetHandle(graphics->printer->Canvas()->Handle());
        // scale is a reference, so the cap for print reaches the caller too: 3.0 comes back as
        // 2.0, and 1.5 is unchanged.
        scale = std::min(scale, 2.0);
    } else if (!copy && !vanter_mode && form != nullptr) {
        // For a copy, in vanter_mode or without a form, the handle stays as the caller set it, so
        // the caller must have chosen the target already.
        canvas.SetHandle(form->Canvas()->Handle());
    }
    const line_fonts fonts = polynomial_line_fonts(fit, scale, page);
    const auto measure = canvas_text_measure(canvas);
    const placed_line line = place_polynomial_line(polynomial_line_runs(p, block, lead, paren, letter), x, y, fonts, measure);
    if (draw) {
        write_line(canvas, line);
        if (line.saturated) {
            const int w = page.printing ? page.page_width : (form != nullptr ? form->ClientWidth() : 0);
            const int h = page.printing ? page.page_height : (form != nullptr ? form->ClientHeight() : 0);
            // Centres the word across the page or window: with a width of 800 and a text 100 wide
            // it starts at 400 - 50 = 350.
            const int nw = measure("Saturated", fonts.line).cx;
            write_saturated(canvas, {"Saturated", w / 2 - nw / 2, h - page.sy(140), fonts.line});
        }
    }
    // Measuring restores sizes and writing changes them, so the line's size is set explicitly
    // here. draw_transform_name takes its size from the canvas font.
    canvas.Font()->SetSize(fonts.line);
    x += line.width;
    y = line.height;
}

void draw_transform_name(const param& p, int x, int y, bool print) {
    TCanvas& canvas = *drawing_canvas();
    const page_scale page = page_of(print);
    // Read once before the loop, because write_text changes the font size. No handle is chosen
    // here, so the drawing canvas must already point at its target.
    const int size = canvas.Font()->Size();
    for (const placed_text& t : place_transform_lines(transform_name_lines(p), x, y, size, page)) write_text(canvas, t);
}

namespace {

// The controls standing over a window's drawing that the summary keeps clear of: the visible
// single controls (buttons, boxes, lists). The containers are left out: the netlist, annotation
// and sensitivity boxes that a user opens over the drawing, and the resonator panel.
std::vector<keep_clear_box> controls_over_drawing(const TForm& form) {
    std::vector<keep_clear_box> out;
    for (int i = 0; i < form.ControlCount(); ++i) {
        const TControl* c = form.Controls(i);
        if (c == nullptr || !c->Visible()) continue;
        // A control that holds children counts as a container and is skipped. Controls that are
        // not a TWinControl fail the cast and are kept.
        if (const auto* w = dynamic_cast<const TWinControl*>(c); w != nullptr && w->ControlCount() > 0) continue;
        out.push_back({c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()});
    }
    return out;
}

}  // namespace

namespace {

// The summary's texts where the window shows them, the design's notes below its rows: on the
// window the controls are drawn over the canvas, and the summary moves clear of them and of the
// texts the painter has written around it.
std::vector<placed_text> placed_summary(int x, int y, TForm* form, const param& p, bool transform, char align,
                                        bool copy, bool print, std::initializer_list<const char*> boxes_to_clear,
                                        const std::vector<keep_clear_box>& drawn, const sized_text_measure& measure,
                                        equaliser_shown equaliser) {
    const page_scale page = page_of(print);
    // Only circuit windows draw this summary: where the design asks for a delay equaliser, it
    // states the equaliser of a circuit that carries it, or says that the circuit lacks it.
    const spec_summary s = build_spec_summary(p, transform, equaliser);
    std::vector<placed_text> placed = place_spec_summary(s, x, y, align, page, measure);
    // The design's notes follow the rows, each broken into lines that fit beside the controls
    // and texts there (the coupled-resonator box narrows the column at the right, the substrate
    // lines at the left).
    const std::vector<std::string>& notes = s.title_only ? std::vector<std::string>{} : formula_env().summary_notes;
    const int row_size = summary_row_size(page);
    // Only a visible window has controls to avoid. Print and copy output take the other branch,
    // where the rows keep their first placement and the notes get no boxes and zero limits.
    if (!print && !copy && form != nullptr && form->Visible()) {
        std::vector<keep_clear_box> boxes = controls_over_drawing(*form);
        // These named controls are added even if they are containers, which controls_over_drawing
        // leaves out. A name that is not found, or a hidden control, adds nothing.
        for (const char* name : boxes_to_clear)
            if (const auto* c = dynamic_cast<const TControl*>(form->FindComponent(name)); c != nullptr && c->Visible())
                boxes.push_back({c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()});
        boxes.insert(boxes.end(), drawn.begin(), drawn.end());
        // The rows are settled before the notes, since the notes are placed from the rows' final
        // positions. In a window 600 high the rows are given a limit of 200 and the notes one of
        // 300.
        placed = keep_summary_clear(std::move(placed), boxes, form->ClientHeight() / 3, form->ClientWidth() - 2, measure);
        for (placed_text& t : place_summary_notes(notes, placed, row_size, form->ClientWidth() - 2,
                                                  form->ClientHeight() / 2, boxes, measure))
            placed.push_back(std::move(t));
    } else {
        for (placed_text& t : place_summary_notes(notes, placed, row_size, 0, 0, {}, measure))
            placed.push_back(std::move(t));
    }
    return placed;
}

}  // namespace

int filter_spec_summary_bottom(int x, int y, TForm* form, const param& p, bool transform, char align, bool copy,
                               bool print, std::initializer_list<const char*> boxes_to_clear) {
    // Starting from y means that a summary without texts returns y itself. With y = 10 and cells
    // ending at 24 and 38 the result is 38.
    int bottom = y;
    for (const TRect& r : filter_spec_summary_cells(x, y, form, p, transform, align, copy, print, boxes_to_clear, {}))
        bottom = std::max(bottom, static_cast<int>(r.Bottom));
    return bottom;
}

// Uses the same placement as draw_filter_spec_summary without writing anything, so with equal
// arguments and unchanged window and notes the rectangles match what is drawn.
std::vector<TRect> filter_spec_summary_cells(int x, int y, TForm* form, const param& p, bool transform, char align,
                                             bool copy, bool print, std::initializer_list<const char*> boxes_to_clear,
                                             const std::vector<keep_clear_box>& drawn, equaliser_shown equaliser) {
    const sized_text_measure measure = canvas_text_measure(*drawing_canvas());
    std::vector<TRect> cells;
    for (const placed_text& t :
         placed_summary(x, y, form, p, transform, align, copy, print, boxes_to_clear, drawn, measure, equaliser)) {
        const text_extent e = measure(t.text, t.size);
        cells.push_back({t.x, t.y, t.x + e.cx, t.y + e.cy});
    }
    return cells;
}

void draw_filter_spec_summary(int x, int y, TForm* form, const param& p, bool transform, char align, int, bool copy,
                              bool print, std::initializer_list<const char*> boxes_to_clear,
                              const std::vector<keep_clear_box>& drawn, equaliser_shown equaliser) {
    TCanvas& canvas = *drawing_canvas();
    const sized_text_measure measure = canvas_text_measure(canvas);
    std::vector<placed_text> placed =
        placed_summary(x, y, form, p, transform, align, copy, print, boxes_to_clear, drawn, measure, equaliser);
    // Transparent: a row's cell would otherwise erase the descenders of the title above it.
    const TBrushStyle brush = canvas.Brush()->Style();
    // The brush style is put back after the loop because the canvas is shared with other drawing
    // code.
    canvas.Brush()->SetStyle(bsClear);
    for (const placed_text& t : placed) write_text(canvas, t);
    canvas.Brush()->SetStyle(brush);
}

// Works in a fixed order: size the output, prepare the canvas, choose the target, lay out, paint,
// then store the results for the next call. The form may be null only when printing without copy,
// since its size or canvas is read otherwise. bar may be null in every mode.
void draw_transfer_function(const polyml& record, TForm* form, TScrollBar* bar, bool print, bool copy) {
    run_guarded_drawing([&] {
        TCanvas& canvas = *drawing_canvas();
        formula_environment& env = formula_env();
        const page_scale page = page_of(print);
        const bool screen = !page.printing && !copy;
        const int W = page.printing ? page.page_width : form->ClientWidth();
        const int H = page.printing ? page.page_height : form->ClientHeight();
        const int R = env.strip_height;
        // Zero means that no width has been stored yet, so the first drawing starts from the
        // current width.
        if (env.stored_width == 0) env.stored_width = W;

        if (bar != nullptr) {
            if (screen) {
                prepare_result_scroll_bar(*bar);
                bar->SetBounds(0, H - bar->Height(), W, bar->Height());
            }
            // Keeps the page size within 1 to 499 before the layout reads it: 0 becomes 1 and 1000
            // becomes 499.
            bar->SetPageSize(std::clamp(bar->PageSize(), 1, 499));
        }
        // The copied picture leaves out the height of the strip: 600 with a strip of 40 gives 560.
        const int clip_height = H - R;
        if (copy) {
            // The old picture is dropped before the resize. The new one takes the larger of the
            // stored and current widths, so a formula laid out 1500 wide in a window of 800 gets
            // 1500.
            graphics->MonClip->Picture()->Assign(static_cast<const TPicture*>(nullptr));
            graphics->MonClip->SetBounds(0, 0, std::max(env.stored_width, W), clip_height);
        }

        canvas.Font()->SetName("Arial");
        canvas.Font()->SetColor(page.printing ? clBlack : clWindowText);
        canvas.Pen()->SetColor(page.printing ? clBlack : clWindowText);
        canvas.Pen()->SetStyle(psSolid);
        canvas.Pen()->SetWidth(page.printing ? printer_pen_width(page.page_width) : 1);
        graphics->pen_width = canvas.Pen()->Width();
        canvas.Brush()->SetColor(page.printing ? clWhite : clWindow);

        // The order of the tests matters: printing wins over copy, and copy wins over the panel
        // image, which is used only if one is set.
        TCanvas* target = nullptr;
        if (page.printing)
            target = graphics->printer->Canvas();
        else if (copy)
            target = graphics->MonClip->Canvas();
        else if (vanter_mode && env.panel_image != nullptr)
            target = env.panel_image->Canvas();
        else
            target = form->Canvas();
        // Must come before the layout, because the measuring callback reads text extents through
        // this canvas and they depend on the device behind the handle.
        canvas.SetHandle(target->Handle());

        formula_target t;
        t.width = W;
        t.height = H;
        t.strip = R;
        t.page = page;
        t.copy = copy;
        t.vsg_analysis = vsg_analysis != 0;
        t.hints = env.hints;
        // Without a scroll bar the layout sees a hidden one at position 0, with page size 1 and no
        // height.
        t.scroll_visible = bar != nullptr && bar->Visible();
        t.scroll_position = bar != nullptr ? bar->Position() : 0;
        t.scroll_page_size = bar != nullptr ? bar->PageSize() : 1;
        t.scroll_height = bar != nullptr ? bar->Height() : 0;
        t.stored_width = env.stored_width;
        const formula_layout layout = layout_transfer_function(record, t, canvas_text_measure(canvas));

        // Background.
        const TColor brush = canvas.Brush()->Color();
        // The screen and the copy are cleared first; a printed page is not filled. In vanter_mode
        // the whole area takes the palette's forecolor, then the saved brush colour covers
        // everything below the strip, so forecolor remains only in the strip.
        if (screen) {
            if (vanter_mode) {
                canvas.Brush()->SetColor(design_objects().active_palette.forecolor);
                canvas.FillRect(TRect{0, 0, W, H});
                canvas.Brush()->SetColor(brush);
            }
            canvas.FillRect(TRect{0, page.sy(R), W, H});
        } else if (copy) {
            canvas.FillRect(TRect{0, 0, graphics->MonClip->Width(), clip_height});
        }
        // With a clear brush, a text's cell does not erase neighbouring text or the fraction bars.
        // The solid style returns after the last text.
        canvas.Brush()->SetStyle(bsClear);

        for (const placed_line& line : layout.lines) write_line(canvas, line);
        for (const formula_bar& b : layout.bars) {
            canvas.MoveTo(b.x1, b.y);
            canvas.LineTo(b.x2, b.y);
        }
        for (const placed_text& text : layout.texts) write_text(canvas, text);
        if (layout.saturated) write_saturated(canvas, *layout.saturated);
        canvas.Brush()->SetStyle(bsSolid);

        // Kept for the next call, where it sets the least width of a copied picture and is passed
        // to the layout again.
        env.stored_width = layout.stored_width;
        // The bar is changed only for the screen, so printing or copying leaves the window's bar
        // as the user sees it.
        if (screen && bar != nullptr) {
            bar->SetVisible(layout.scroll_visible);
            bar->SetPageSize(layout.scroll_page_size);
        }
        if (copy) {
            // The shared canvas moves off MonClip's handle before the finished picture goes to the
            // clipboard.
            canvas.SetHandle(form->Canvas()->Handle());
            assign_clipboard_picture(graphics->MonClip->Picture());
        }
        // Detaches the shared canvas at the end, so later drawing code must set a handle of its
        // own.
        canvas.SetHandle(nullptr);
    });
}
