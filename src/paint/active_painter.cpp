/*
 * Draws a circuit in two steps: layout_active_circuit turns it into a list of placed items, then
 * draw_active_items plays that list on one shared canvas, bound for the time being to a window,
 * the panel image, a printer page or the clipboard image. Ordinary resistor and capacitor items
 * are found by stage and part number, and their position is read from the stage's hit tables, so
 * the layout has to run first. part_size is shared state too: five grid units while the schematic
 * is played, one unit afterwards. Printing and copying reuse the same routine with another target.
 */
#include "paint/active_painter.h"

#include <algorithm>

#include "design/design_state.h"
#include "design/mode_flags.h"
#include "paint/formula_painter.h"
#include "paint/primitives.h"
#include "paint/rubber_band.h"
#include "paint/symbols.h"

namespace {

// max_stage is itself a valid index into stages, while elements is a count; hence the - 1 in
// clamp_part and not here.
int clamp_stage(int i) { return std::clamp(i, 0, Actcir::max_stage); }
int clamp_part(int j) { return std::clamp(j, 0, astage::elements - 1); }
// Entries and item points as canvas coordinates, inside the pixel range of every painter.
int px(int v) { return std::clamp(v, -pixel_limit, pixel_limit); }
// One sentinel coordinate is enough to count as not placed. The test has to see the raw entry,
// before px, because clamping could turn the sentinel into an ordinary coordinate.
bool drawn(int x, int y) { return x != astage::not_drawn && y != astage::not_drawn; }

TColor change_colour() { return design_objects().active_palette.changecolor; }

// The capacitor's loss texts: only when the circuit shows losses.
struct capacitor_losses {
    // q holds an Rq value when as_resistance is set and a Qc value otherwise, so the two must
    // travel together.
    long double q = 0, rs = 0, rp = 0;
    bool as_resistance = false;
};
capacitor_losses losses_of(const Actcir& a, const astage& s, int j) {
    capacitor_losses l;
    if (a.lCloss == 0) return l;
    l.as_resistance = a.lshowres != 0;
    l.q = l.as_resistance ? s.Rq[j] : s.Qc[j];
    l.rs = s.Rs[j];
    l.rp = s.Rp[j];
    return l;
}

// The indexes are used unchecked here, so callers clamp them first. An orientation entry other
// than 1, the cleared value included, is passed on as 0.
void draw_resistor_part(const Actcir& a, int stage, int j) {
    const astage& s = a.stages[stage];
    if (!drawn(s.Rhit_x[j], s.Rhit_y[j])) return;
    draw_resistor(px(s.Rhit_x[j]), px(s.Rhit_y[j]), a.part_size, s.Rhit_horiz[j] == 1 ? 1 : 0, s.R[j], s.mR[j] != 0,
                  s.iRpos[j], a.param.sigdig, 1, stage, s.Rnum[j], s.lCrstage != 0, s.Crnew[j], s.Rtol[j]);
}

// Runs an element drawer with the symbol length su (0: the drawing's own), put back after.
template <class F>
void with_symbol_length(Actcir& a, int su, F&& draw) {
    // The scope guard puts the length back even when the drawer throws, so one item's own size
    // can't leak into the next.
    const int saved = a.part_size;
    if (su != 0) a.part_size = su;
    on_scope_exit restore([&] { a.part_size = saved; });
    draw();
}

void polyline(TCanvas& canvas, const std::vector<TPoint>& path) {
    if (path.empty()) return;
    canvas.MoveTo(px(path[0].X), px(path[0].Y));
    for (std::size_t k = 1; k < path.size(); ++k) canvas.LineTo(px(path[k].X), px(path[k].Y));
}

}  // namespace

// A w of 0 also switches the selection emphasis off. With w = 2 and a pen of 2, the selected
// capacitor is drawn at 4 and the pen returns to 2. A capacitor without an entry returns before
// the pen is touched, so nothing needs restoring then.
void draw_active_capacitor(const Actcir& a, int stage, int j, int w) {
    stage = clamp_stage(stage);
    j = clamp_part(j);
    const astage& s = a.stages[stage];
    if (!drawn(s.Chit_x[j], s.Chit_y[j])) return;
    TCanvas& canvas = *drawing_canvas();
    if (w != 0 && a.sel_c_stage == stage && a.sel_c_index == j) canvas.Pen()->SetWidth(2 * canvas.Pen()->Width());
    const capacitor_losses l = losses_of(a, s, j);
    draw_capacitor(px(s.Chit_x[j]), px(s.Chit_y[j]), a.part_size, s.Chit_horiz[j] == 1 ? 1 : 0, s.C[j], s.mC[j] != 0,
                   l.q, l.as_resistance, l.rs, l.rp, 0, a.param.sigdig, 1, stage, s.Cnum[j], s.Ctol[j]);
    if (w != 0) canvas.Pen()->SetWidth(w);
}

void draw_active_resistor(const Actcir& a, int stage, int j) {
    draw_resistor_part(a, clamp_stage(stage), clamp_part(j));
}

// Clamping comes before the comparison so that the emphasis and the drawing refer to the same
// part. Unlike the capacitor's version, w has no value that leaves the pen alone: the width is set
// even when the part has no entry and nothing is drawn.
void draw_active_resistor_marked(const Actcir& a, int stage, int j, int w) {
    stage = clamp_stage(stage);
    j = clamp_part(j);
    TCanvas& canvas = *drawing_canvas();
    if (a.sel_r_stage == stage && a.sel_r_index == j) canvas.Pen()->SetWidth(2 * canvas.Pen()->Width());
    draw_resistor_part(a, stage, j);
    canvas.Pen()->SetWidth(w);
}

void reset_active_hit_tables(Actcir& a) {
    for (astage& s : a.stages) {
        for (auto* table : {s.Rmark, s.Cmark, s.Rfmark, s.Cfmark}) std::fill(table, table + astage::elements, 0);
        std::fill(std::begin(s.stage_mark), std::end(s.stage_mark), 0);
    }
    std::fill(std::begin(a.hit_index), std::end(a.hit_index), -1);
    clear_active_hit_entries(a);
}

// Items are painted in list order, so a later one covers an earlier one. The caller must have
// bound the canvas and set graphics->pen_width and part_size; w is the plain width that the part
// cases fall back to after an emphasised symbol.
void draw_active_items(Actcir& a, const std::vector<active_item>& items) {
    TCanvas& canvas = *drawing_canvas();
    const int w = graphics->pen_width;
    for (const active_item& it : items) {
        switch (it.part) {
            case active_part::wire: polyline(canvas, it.path); break;
            case active_part::dot: draw_filled_dot(px(it.x), px(it.y), it.size, it.size); break;
            case active_part::ground: draw_ground(px(it.x), px(it.y), it.size); break;
            case active_part::ground_left: draw_ground_left(px(it.x), px(it.y), it.size); break;
            case active_part::ground_right: draw_ground_right(px(it.x), px(it.y), it.size); break;
            case active_part::terminal: draw_ellipse(px(it.x), px(it.y), it.size, it.size); break;
            case active_part::opamp: {
                const int width = canvas.Pen()->Width();
                if (it.highlight) canvas.Pen()->SetWidth(2 * width);
                draw_opamp(px(it.x), px(it.y), it.size, it.orientation, it.stage, it.index);
                canvas.Pen()->SetWidth(width);
                break;
            }
            case active_part::resistor:
                with_symbol_length(a, it.size, [&] { draw_active_resistor_marked(a, it.stage, it.index, w); });
                break;
            case active_part::resistor_plain: draw_active_resistor(a, it.stage, it.index); break;
            // Position, orientation and value come from the item, while the stage supplies
            // designator and tolerance. The hit tables are bypassed, so this works without an
            // entry for the part.
            case active_part::resistor_at: {
                const int stage = clamp_stage(it.stage), j = clamp_part(it.index);
                const astage& s = a.stages[stage];
                if (a.sel_r_stage == stage && a.sel_r_index == j) canvas.Pen()->SetWidth(2 * w);
                draw_resistor(px(it.x), px(it.y), a.part_size, it.orientation, it.value, s.mR[j] != 0, 0,
                              a.param.sigdig, 1, stage, s.Rnum[j], false, 0, s.Rtol[j]);
                canvas.Pen()->SetWidth(w);
                break;
            }
            case active_part::capacitor:
                with_symbol_length(a, it.size, [&] { draw_active_capacitor(a, it.stage, it.index, w); });
                break;
            case active_part::text: {
                if (it.text.empty()) break;
                const TColor font = canvas.Font()->Color();
                const int size = canvas.Font()->Size();
                if (it.font_size > 0) canvas.Font()->SetSize(it.font_size);
                if (it.colour == active_colour::changed) canvas.Font()->SetColor(change_colour());
                if (it.colour == active_colour::warning) canvas.Font()->SetColor(clRed);
                // Widths are measured in the current font, so the size change has to come first.
                // For x = 100, after 40 wide and centre_on 60 wide, the text starts at 100 + 40 -
                // 30 = 110; an anchor moves the start left by its full width.
                int x = it.x;
                if (!it.anchor.empty()) x -= canvas.TextWidth(it.anchor);
                if (!it.after.empty()) x += canvas.TextWidth(it.after);
                if (!it.centre_on.empty()) x -= canvas.TextWidth(it.centre_on) / 2;
                canvas.TextOut(px(x), px(it.y), it.text);
                canvas.Font()->SetColor(font);
                canvas.Font()->SetSize(size);
                break;
            }
        }
    }
}

void draw_active_circuit(Actcir& a, TForm* window, TScrollBar* bar, bool print, bool copy, TImage* panel) {
    run_guarded_drawing([&] {
        TCanvas& canvas = *drawing_canvas();
        // Print wins over copy, and print without a printer falls through to copy or screen, so
        // exactly one of the three targets holds.
        const bool paper = print && graphics->printer != nullptr;
        const bool clip = copy && !paper;
        const bool screen = !paper && !clip;
        if (!paper && window == nullptr) return;

        active_target t;
        t.print = paper;
        t.copy = clip;
        t.width = paper ? graphics->printer->PageWidth() : window->ClientWidth();
        t.height = paper ? graphics->printer->PageHeight() : window->ClientHeight();
        t.button_height = formula_env().strip_height;
        // A drawing fitted to its target needs no panning, so the bar's range is set up for the
        // unfitted case alone. A position beyond 500 is pulled back before it is read below.
        const bool fit = a.param.zoom != 0 || paper;
        if (bar != nullptr) {
            if (!fit) {
                bar->SetMax(500);
                bar->SetLargeChange(100);
                bar->SetSmallChange(2);
                if (bar->Position() > 500) bar->SetPosition(500);
                bar->SetTabStop(false);
            }
            t.scroll_position = bar->Position();
            t.scroll_height = bar->Height();
        }
        // Layout comes before the canvas is bound: it fills the hit tables the painter reads and
        // yields the frame whose pen, fonts and clip size are used below.
        const active_layout L = layout_active_circuit(a, t);
        const active_frame& f = L.frame;
        // The scroll bar is settled before the first stroke, so the footer sits above it.
        if (bar != nullptr && !paper) {
            bar->SetVisible(f.bar_visible);
            if (f.bar_visible) bar->SetPageSize(f.page_size);
        }

        if (clip) {
            graphics->MonClip->Picture()->Assign(static_cast<const TPicture*>(nullptr));
            graphics->MonClip->SetBounds(0, 0, f.clip_width, f.clip_height);
        }
        TImage* image = screen && vanter_mode != 0 ? panel : nullptr;
        TCanvas* target = paper              ? graphics->printer->Canvas()
                          : clip             ? graphics->MonClip->Canvas()
                          : image != nullptr ? image->Canvas()
                                             : window->Canvas();
        // The design panel's image is disabled while its canvas is taken.
        if (image != nullptr) image->SetEnabled(false);
        canvas.SetHandle(target->Handle());
        if (image != nullptr) image->SetEnabled(true);
        // The handle is borrowed from the target, so it is given up on every exit, exceptions
        // included.
        on_scope_exit detach([&] { canvas.SetHandle(nullptr); });

        canvas.Brush()->SetColor(paper ? clWhite : clWindow);
        // Published before any item is played, since draw_active_items sets the pen back to this
        // width.
        graphics->pen_width = f.pen;
        canvas.Pen()->SetWidth(f.pen);
        canvas.Pen()->SetStyle(psSolid);
        canvas.Pen()->SetColor(paper ? clBlack : clWindowText);
        canvas.Font()->SetName("Arial");
        canvas.Font()->SetColor(paper ? clBlack : clWindowText);
        canvas.Font()->SetSize(std::max(1, f.font_size));

        if (clip) {
            canvas.FillRect(TRect{0, 0, f.clip_width, f.clip_height});
        } else if (screen) {
            if (vanter_mode != 0 && image != nullptr) {
                const TColor brush = canvas.Brush()->Color();
                canvas.Brush()->SetColor(design_objects().active_palette.forecolor);
                canvas.FillRect(TRect{0, 0, t.width, t.height});
                canvas.Brush()->SetColor(brush);
            }
            // The top two strip heights are left out of this fill; on the panel they keep the
            // palette colour painted just before, on a plain window whatever was there.
            canvas.FillRect(TRect{0, 2 * t.button_height, t.width, t.height});
        }

        // Symbols are five units long, which is why the stage layouts wire onward from a part at +
        // 5 * d.
        a.part_size = 5 * f.d;
        draw_active_items(a, L.items);
        a.part_size = f.d;

        canvas.Font()->SetSize(std::max(1, L.summary_font));
        // An op-amp circuit is built from the G(s) of the design, its delay equaliser's
        // sections with it; no equaliser is designed for a switched-capacitor one.
        draw_filter_spec_summary(L.summary_x, L.summary_y, window, a.param, a.lswitch != 0, 'C', a.param.sigdig, clip,
                                 paper, {}, {},
                                 a.lswitch ? equaliser_shown::not_in_circuit : equaliser_shown::in_design);
        canvas.Font()->SetSize(std::max(1, f.font_size));
        draw_active_items(a, L.footer);

        if (clip) {
            // Rebinding the canvas to the window lets go of the picture's handle before the
            // picture is passed to the clipboard.
            if (window != nullptr) canvas.SetHandle(window->Canvas()->Handle());
            assign_clipboard_picture(graphics->MonClip->Picture());
        }
    });
}

void print_active_circuit(Actcir& a, TForm* window, TScrollBar* bar, TPrinter& printer) {
    draw_active_circuit(a, window, bar, false, false);
    run_landscape_print(printer, "Active Circuits", [&] { draw_active_circuit(a, window, bar, true, false); });
}

void copy_active_circuit(Actcir& a, TForm& window, TScrollBar* bar, TImage* panel) {
    if (a.copy.selected != 0) {
        // A region dragged over the design panel's view is taken from the view's picture.
        if (panel != nullptr && vanter_mode != 0)
            copy_to_clipboard(a.copy, *panel->Canvas(), panel->Width(), panel->Height());
        else
            copy_to_clipboard(a.copy, window, bar);
        return;
    }
    draw_active_circuit(a, &window, bar, false, true);
}
