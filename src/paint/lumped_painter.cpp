/*
 * Draws a lumped schematic by computing a frame, laying the ladder out as a list of items and
 * playing that list on the shared drawing canvas. The same path serves window, paper and
 * clipboard; the target decides the size, the canvas handle and what is cleared. The layout has to
 * run before the items are played, because the adapters for ladder positions read anchors, unit
 * and font size from the circuit. Diplexer channels are drawn by separate calls that share a
 * channel table, the low channel first.
 */
#include "paint/lumped_painter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "design/design_state.h"
#include "design/mode_flags.h"
#include "numeric/number_text.h"
#include "paint/formula_painter.h"
#include "paint/labels.h"
#include "paint/primitives.h"
#include "paint/symbols.h"

namespace {


// Forces an index into the position arrays. The adapters reject negative indices before calling
// this, so for them it limits only the upper end.
int clamp_index(int i) { return std::clamp(i, 0, circuit::positions - 1); }


// Align 'C' centres the text on x, 'R' ends it there, 'E' centres it in both directions, and other
// values start it at x.
void draw_text_item(TCanvas& canvas, const lumped_item& it, int fsiz) {
    const int saved = canvas.Font()->Size();
    int size = it.font_size != 0 ? it.font_size : fsiz;
    if (it.reduced) size = size * 4 / 5;
    canvas.Font()->SetSize(std::max(1, size));
    // Measured after the size is set; with the previous font size, centred and right-aligned texts
    // would be misplaced.
    const TSize e = canvas.TextExtent(it.text);
    int x = it.x, y = it.y;
    if (it.align == 'C') x -= e.cx / 2;
    if (it.align == 'R') x -= e.cx;
    if (it.align == 'E') {
        x -= e.cx / 2;
        y -= e.cy / 2;
    }
    canvas.TextOut(x, y, it.text);
    // An item with its own font size leaves that size on the canvas. Code that draws in the label
    // size afterwards sets it again, as draw_lumped_circuit does after the bottom texts.
    if (it.font_size == 0) canvas.Font()->SetSize(saved);
}

// A designator number as the element painters take it: stage -1 hides a missing number.
int stage_for(int part) { return part != 0 ? 0 : -1; }

}  // namespace

// Selects two rows of the channel table: a base in steps of 7 for the channel plus 0 to 2 for the
// view, where cbal2 takes precedence over cbal. LoHiMid 3 with only cbal set gives 15 and 8,
// LoHiMid 2 with neither gives 0 and 14.
lumped_channel_rows lumped_channel_rows_of(const circuit& c) {
    const int view = c.cbal2 != 0 ? 2 : c.cbal != 0 ? 1 : 0;
    return {(c.param.LoHiMid == 3 ? 14 : 0) + view, (c.param.LoHiMid == 2 ? 14 : 7) + view};
}

equaliser_shown lumped_equaliser_shown(const circuit& c) {
    return c.npas > 0 ? equaliser_shown::in_design : equaliser_shown::not_in_circuit;
}

// Returns a reference to one value shared by all drawings in the program, so callers can assign
// through it. Zero means that no drawing has stored a width yet.
int& lumped_draw_width() {
    static int width = 0;
    return width;
}

namespace {

// The values of a position or of its twin, as the inductor and capacitor adapters pass them.
struct position_values {
    int x, y, number;
    long double value, q, rs, rp, parasitic;
};

// The twin has its own values and number but shares x with its element and sits lumped_twin_drop
// below it. draw_unit must already be set for this. dispres decides whether the q field carries
// sizr or sizq.
position_values values_at(const circuit& c, int i, bool balanced) {
    const bool r = c.dispres != 0;
    const int y = c.iy[i] + (balanced ? lumped_twin_drop(c, c.draw_unit) : 0);
    if (!balanced)
        return {c.ix[i], y, c.desig[i], c.siz[i], r ? c.sizr[i] : c.sizq[i], c.sizrs[i], c.sizrp[i], c.sizXr[i]};
    return {c.ix[i], y, c.bdesig[i], c.bsiz[i], r ? c.bsizr[i] : c.bsizq[i], c.bsizrs[i], c.bsizrp[i], c.bsizXr[i]};
}

}  // namespace

// Takes n before index, whereas the capacitor and resistor adapters take index before n. All are
// plain ints, so a swapped call still compiles. Coupling, orientation and tolerance come from the
// position itself, for the twin too.
void draw_lumped_inductor(const circuit& c, bool changed, int n, int index, bool balanced) {
    if (index < 0) return;
    const int i = clamp_index(index);
    const position_values v = values_at(c, i, balanced);
    draw_inductor(v.x, v.y, c.icoup[i], c.draw_unit, c.ori[i], v.value, changed, v.q, c.dispres != 0, v.rs, v.rp,
                  v.parasitic, c.sigdig, n, 0, v.number, c.siztol[i]);
}

void draw_lumped_capacitor(const circuit& c, bool changed, int index, int n, bool balanced) {
    if (index < 0) return;
    const int i = clamp_index(index);
    const position_values v = values_at(c, i, balanced);
    draw_capacitor(v.x, v.y, c.draw_unit, c.ori[i], v.value, changed, v.q, c.dispres != 0, v.rs, v.rp, v.parasitic,
                   c.sigdig, n, 0, v.number, c.siztol[i]);
}

void draw_lumped_resistor(const circuit& c, bool changed, int index, int n, bool balanced) {
    if (index < 0) return;
    const int i = clamp_index(index);
    const int u = c.draw_unit;
    const int y = c.iy[i] + (balanced ? lumped_twin_drop(c, u) : 0);
    const int part = balanced ? c.bdesig[i] : c.desig[i];
    // Unlike the coils and capacitors, a resistor with part number 0 is passed stage -1, which
    // hides the number.
    draw_resistor_numbered(c.ix[i], y, u, c.ori[i], balanced ? c.bsiz[i] : c.siz[i], changed, 0, c.sigdig, n,
                           stage_for(part), part);
}

void draw_lumped_coupling(const circuit& c, bool, int index, int, int) {
    // The factor K needs the inductors on both sides, so the first and last array positions are
    // excluded, not clamped.
    if (index < 1 || index >= circuit::positions - 1) return;
    TCanvas& canvas = *drawing_canvas();
    const int X = c.ix[index], Y = c.iy[index], u = c.draw_unit;
    const long double M = c.siz[index];
    const long double L1 = c.siz[index - 1], L2 = c.siz[index + 1];
    const std::string t1 = "M=" + format_value(M, c.sigdig, true, "H");
    std::string t2 = "K=";
    // The absolute value keeps the root real when one inductance is negative; the sign of K then
    // follows M. M = 1 with 4 and 1 gives K = 0.5.
    const long double product = std::fabs(L1 * L2);
    if (product != 0) {
        char buffer[64];
        // to_chars ignores the locale and writes no terminator, so the string is built up to
        // r.ptr. The precision is limited to 20 digits, which fits the buffer with sign, point and
        // exponent.
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(M / std::sqrt(product)),
                                     std::chars_format::general, std::clamp(static_cast<int>(c.sigdig), 1, 20));
        std::string k(buffer, r.ptr);
        for (char& ch : k) ch = ch == 'e' ? 'E' : ch;
        t2 += k;
    } else {
        t2 += "Inf";  // a neighbour without inductance: no finite coupling factor
    }
    // Centres the M text over the element. The K text and the number start at the same left edge,
    // and all three use the width and height measured before the font is reduced.
    const int xt = X + u / 2 - canvas.TextWidth(t1) / 2;
    const int yt = Y - (canvas.TextHeight(t2) + u / 5);
    const int size = canvas.Font()->Size();
    canvas.Font()->SetSize(std::max(1, size * 4 / 5));
    canvas.TextOut(xt, yt + u / 5, "K" + std::to_string(c.desig[index]));
    canvas.Font()->SetSize(size);
    // Two parallel strokes between the coils, at 0.45u and 0.55u and 0.8u long: for u = 100 they
    // stand at 45 and 55 and run 80 down.
    canvas.MoveTo(X + 9 * u / 20, Y);
    canvas.LineTo(X + 9 * u / 20, Y + 4 * u / 5);
    canvas.MoveTo(X + 11 * u / 20, Y);
    canvas.LineTo(X + 11 * u / 20, Y + 4 * u / 5);
    canvas.TextOut(xt, yt, t2);
    canvas.TextOut(xt, yt - u / 6, t1);
}

// Expands the element into items and hands them back to draw_lumped_items, which calls this
// function for compound parts. The expanded list must therefore not contain the same compound
// again. The label size comes from c.fsiz, which has to be set beforehand.
void draw_lumped_compound(int x, int y, int u, const circuit& c, bool twin, int index) {
    draw_lumped_items(c, lumped_compound_items(x, y, u, c, twin, index), graphics->pen_width, c.fsiz);
}

// Plays the items strictly in list order, so an erase item affects what precedes it and later
// items draw over it. The unnamed int is unused; line widths come from the pen already set on the
// canvas.
void draw_lumped_items(const circuit& c, const std::vector<lumped_item>& items, int, int fsiz) {
    TCanvas& canvas = *drawing_canvas();
    const bool r = c.dispres != 0;
    for (const lumped_item& it : items) {
        switch (it.part) {
        // The braces bound the life of the colours object, so the drawing call has to stay inside
        // them. On a wire, align is no alignment: 'S' asks for silver.
        case lumped_part::wire: {
            part_colours colours(canvas, it.changed, false, it.align == 'S' ? clSilver : clNone);
            draw_polyline(canvas, it.path);
            break;
        }
        case lumped_part::erase: {
            // Draws in the current brush colour, which must therefore still be the background
            // colour of the target.
            part_colours colours(canvas, false, false, canvas.Brush()->Color());
            draw_polyline(canvas, it.path);
            break;
        }
        case lumped_part::dot:
            draw_filled_dot(it.x, it.y, it.r, it.r);
            break;
        case lumped_part::ground:
            draw_ground(it.x, it.y, it.r);
            break;
        case lumped_part::voltage_source:
            draw_voltage_source(it.x, it.y, it.su, it.sn);
            break;
        case lumped_part::current_source:
            draw_current_source(it.x, it.y, it.su, it.sn);
            break;
        case lumped_part::resistor: {
            part_colours colours(canvas, it.changed, it.highlight);
            // The source resistor is number 0 ("R0") when the ladder has one.
            draw_resistor_numbered(it.x, it.y, it.su, it.orientation, it.value, it.changed, 0, c.sigdig, it.sn, 0,
                                   it.part_number);
            break;
        }
        case lumped_part::capacitor: {
            part_colours colours(canvas, it.changed, it.highlight);
            draw_capacitor(it.x, it.y, it.su, it.orientation, it.value, it.changed, it.q, r, it.rs, it.rp,
                           it.parasitic, c.sigdig, it.sn, 0, it.part_number, it.tolerance);
            break;
        }
        case lumped_part::inductor: {
            part_colours colours(canvas, it.changed, it.highlight);
            draw_inductor(it.x, it.y, it.coupling, it.su, it.orientation, it.value, it.changed, it.q, r, it.rs, it.rp,
                          it.parasitic, c.sigdig, it.sn, 0, it.part_number, it.tolerance);
            break;
        }
        case lumped_part::position: {
            part_colours colours(canvas, it.changed, it.highlight);
            // The clamped index serves only to look up the type; the adapters get the original
            // position, so a negative one draws nothing. Types other than these three are skipped.
            const int i = clamp_index(it.position);
            if (c.typ[i] == circuit::capacitor)
                draw_lumped_capacitor(c, it.changed, it.position, it.sn, it.twin);
            else if (c.typ[i] == circuit::inductor)
                draw_lumped_inductor(c, it.changed, it.sn, it.position, it.twin);
            else if (c.typ[i] == circuit::resistor)
                draw_lumped_resistor(c, it.changed, it.position, it.sn, it.twin);
            break;
        }
        case lumped_part::compound:
            draw_lumped_compound(it.x, it.y, it.su, c, it.twin, it.position);
            break;
        case lumped_part::coupling: {
            part_colours colours(canvas, it.changed, it.highlight);
            draw_lumped_coupling(c, it.changed, it.position, it.sn, 1);
            break;
        }
        case lumped_part::text: {
            part_colours colours(canvas, it.changed, false);
            draw_text_item(canvas, it, fsiz);
            break;
        }
        }
    }
}

// Draws one circuit or one diplexer channel. The layout writes its results into working, while
// base is passed on to it as const. The channel table, if given, carries values from one channel's
// call to the next.
void draw_lumped_circuit(circuit& working, const circuit& base, TForm* window, TScrollBar* bar, bool print, bool copy,
                         lumped_channel_table* channels) {
    run_guarded_drawing([&] {
        TCanvas& canvas = *drawing_canvas();
        // A print request without a printer is not treated as paper; it goes to the window, or to
        // the clipboard picture if copy is set.
        const bool paper = print && graphics->printer != nullptr;
        const bool screen = !paper && !copy;
        const bool dip = is_diplexer_channel(working);
        const bool high = dip && working.param.diphi != 0;
        lumped_diplexer_carry local;
        // Without a table the carry lives for this call alone, so nothing reaches a later channel.
        lumped_diplexer_carry* carry = channels != nullptr ? &channels->carry : &local;

        lumped_target t;
        t.print = paper;
        t.copy = copy && !paper;
        t.width = paper ? graphics->printer->PageWidth() : (window != nullptr ? window->ClientWidth() : 0);
        t.height = paper ? graphics->printer->PageHeight() : (window != nullptr ? window->ClientHeight() : 0);
        t.button_row_height = formula_env().strip_height;
        t.text_size_class = graphics->text_size_class;
        if (bar != nullptr) {
            if (screen) prepare_result_scroll_bar(*bar);
            // Brings the page size into 1 to 499 before it is read, the same range lumped_frame_of
            // uses for its division.
            bar->SetPageSize(std::clamp(bar->PageSize(), 1, 499));
            t.scroll_position = bar->Position();
            t.scroll_page_size = bar->PageSize();
            t.scroll_height = bar->Height();
        }
        // The view's parameter box stands over the drawing at the right, on the window only
        // (the design panel's view and the copies have none).
        if (screen && window != nullptr && !(vanter_mode && formula_env().panel_image != nullptr))
            for (const char* name : {"ResBox", "CrossBox"})
                if (const auto* box = dynamic_cast<const TControl*>(window->FindComponent(name));
                    box != nullptr && box->Visible()) {
                    // Several visible boxes are merged into one area from the lowest bottom edge
                    // and the leftmost left edge. A box_left of 0 means that none was found yet,
                    // so the minimum must not be taken with it.
                    t.box_bottom = std::max(t.box_bottom, box->Top() + box->Height());
                    t.box_left = t.box_left == 0 ? box->Left() : std::min(t.box_left, box->Left());
                }
        if (lumped_draw_width() == 0) lumped_draw_width() = t.width;
        // Updates the carry, so it is called once per drawing and its result is reused below.
        const lumped_frame f = lumped_frame_of(working, t, carry);
        lumped_draw_width() = f.draw_width;

        canvas.Font()->SetName("Arial");
        canvas.Font()->SetColor(paper ? clBlack : clWindowText);
        canvas.Pen()->SetColor(paper ? clBlack : clWindowText);
        canvas.Pen()->SetStyle(psSolid);
        canvas.Pen()->SetWidth(f.pen);
        graphics->pen_width = f.pen;
        canvas.Brush()->SetColor(paper ? clWhite : clWindow);

        // A channel with diphi set adds to the picture the earlier channel began, so neither the
        // picture nor the background is cleared for it.
        if (t.copy && !high) {
            graphics->MonClip->Picture()->Assign(static_cast<const TPicture*>(nullptr));
            graphics->MonClip->SetBounds(0, 0, f.clip_width, f.clip_height);
        }
        TCanvas* target = paper ? graphics->printer->Canvas() : t.copy ? graphics->MonClip->Canvas() : window->Canvas();
        if (screen && vanter_mode && formula_env().panel_image != nullptr) target = formula_env().panel_image->Canvas();
        // The shared canvas borrows the handle of the real target; the drawing helpers fetch the
        // same canvas through drawing_canvas() and so need no target of their own.
        canvas.SetHandle(target->Handle());

        if (screen && !high) {
            if (vanter_mode) {
                const TColor brush = canvas.Brush()->Color();
                // Fills the whole area with the palette colour first. The normal background then
                // covers it from f.m down, leaving the strip at the top in the palette colour,
                // which is why the brush is put back in between.
                canvas.Brush()->SetColor(design_objects().active_palette.forecolor);
                canvas.FillRect(TRect{0, 0, t.width, t.height});
                canvas.Brush()->SetColor(brush);
            }
            canvas.FillRect(TRect{0, f.m, t.width, t.height});
        } else if (t.copy && !high) {
            canvas.FillRect(TRect{0, 0, f.clip_width, f.clip_height});
        }
        canvas.Font()->SetSize(f.fsiz);
        // Stored in the circuit as well because draw_lumped_compound takes its label size from
        // there.
        working.fsiz = f.fsiz;

        const lumped_channel_rows rows = lumped_channel_rows_of(working);
        circuit* first_row = dip && channels != nullptr ? channels->rows[rows.first] : nullptr;
        circuit* second_row = dip && channels != nullptr ? channels->rows[rows.second] : nullptr;
        if (dip) {
            // The low channel's source sits on its own top rail; the other channels take it.
            if (working.param.diplo != 0 || first_row == nullptr)
                working.source_offset_y = f.y0;
            else
                working.source_offset_y = first_row->source_offset_y;
        }
        // Must precede draw_lumped_items: it fills in the anchors and the unit that the position
        // adapters read from working.
        const lumped_layout layout = layout_lumped_ladder(working, base, f, t, carry);
        for (circuit* row : {first_row, second_row})
            if (row != nullptr) row->draw_unit = f.u;
        draw_lumped_items(working, layout.items, f.pen, f.fsiz);

        bool negative = working.has_negative_elements();
        // With both rows at hand, the warning about negative elements covers the two channels
        // together, not just the one being drawn.
        if (first_row != nullptr && second_row != nullptr) negative = first_row->scan_negative_elements(*second_row);
        const lumped_bottom bottom = layout_lumped_bottom(working, negative, f, t, carry);
        // Follows layout_lumped_bottom, which sets text_bottom_y itself; earlier, the value taken
        // from the first row would be overwritten.
        if (dip && working.param.diplo == 0 && first_row != nullptr) working.text_bottom_y = first_row->text_bottom_y;
        if (bottom.summary)
            // The view's parameter boxes stand at the right beside the title: it keeps clear of
            // them too.
            draw_filter_spec_summary(bottom.summary_x, bottom.summary_y, window, working.param, false, 'C',
                                     working.sigdig, t.copy, paper, {"ResBox", "CrossBox"}, {},
                                     lumped_equaliser_shown(working));
        draw_lumped_items(working, bottom.items, f.pen, f.fsiz);
        // Items with their own font size may have changed it, so the canvas is returned to the
        // label size.
        canvas.Font()->SetSize(f.fsiz);

        // The bar is updated after the drawing, since the scroll offset was computed with the page
        // size it had before.
        if (screen && bar != nullptr) {
            bar->SetVisible(f.bar_visible);
            bar->SetPageSize(f.page_size);
        }
        // The low channel of a diplexer leaves the picture open for the next channel, which then
        // hands it to the clipboard. The canvas is moved off the picture's handle before the
        // picture is passed on.
        if (t.copy && !(dip && working.param.diplo != 0)) {
            if (window != nullptr) canvas.SetHandle(window->Canvas()->Handle());
            assign_clipboard_picture(graphics->MonClip->Picture());
        }
        // Ends the loan of the target's handle, so that the shared canvas does not keep one that
        // may not outlast this drawing.
        canvas.SetHandle(nullptr);
    });
}

// Draws on the window first and then on the page through the print callback. Both passes write
// into working, so after the page pass its anchors, unit and font size, like lumped_draw_width,
// are those of the page until the next screen drawing.
void print_lumped_circuit(circuit& working, const circuit& base, TForm* window, TScrollBar* bar,
                          lumped_channel_table* channels, TPrinter& printer) {
    draw_lumped_circuit(working, base, window, bar, false, false, channels);
    run_landscape_print(printer, "Filter Lumped Circuit",
                        [&] { draw_lumped_circuit(working, base, window, bar, true, false, channels); });
}
