#pragma once
// Small layout helpers the circuit windows share: the template button of the tool grid, the
// main window's row height, edges of a control, a label, and the netlist panel's layout.
#include <algorithm>

#include "platform/controls.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"

namespace circuit_window_layout {

// The template button that sizes the tool grid: the main window's hidden "S. Wid".
inline void template_button_size(int& w, int& h) {
    w = 52;
    h = 17;
    if (Main != nullptr && Main->SchButWid != nullptr) {
        w = Main->SchButWid->Width();
        h = Main->SchButWid->Height();
    }
}

inline int standard_height() { return row_height > 0 ? row_height : 18; }
inline int right_of(const TControl* c) { return c->Left() + c->Width(); }
inline int bottom_of(const TControl* c) { return c->Top() + c->Height(); }

inline TLabel* make_label(TForm* form, TWinControl* parent, const char* name, const char* caption) {
    auto* l = new TLabel(form);
    l->SetName(name);
    l->SetParent(parent != nullptr ? parent : form);
    l->SetCaption(caption);
    return l;
}

// The smallest client area the user may size a circuit window to (lumped, active or line; the
// frame sets it): below it the digits row, the view checks and the part lists at the right run
// into the tool buttons, and the schematic (drawn at its own unit) into the title and the time
// stamp.
inline constexpr int least_schematic_client_width = 560;
inline constexpr int least_schematic_client_height = 420;

// The width of the lumped and distributed windows' netlist panel where the window holds it (the
// graph windows' text box it is made from).
inline constexpr int net_box_width = 560;
// The width of their annotation box where the window holds it.
inline constexpr int annotation_box_width = 420;

// A box the window opens over its drawing (the netlist panel, the annotation box) keeps its
// design width where the window holds it and ends at most 5 pixels inside the right edge, as the
// resonator box does (a panel's window of the design panel is only as wide as the panel's view).
inline int fitted_box_width(const TControl* box, int design_width, int client_width) {
    return std::max(0, std::min(design_width, client_width - 5 - box->Left()));
}

// Whether `other` shows on rows of `box` and `box`, `width` wide, would reach it.
inline bool would_meet(const TControl* box, int width, const TControl* other) {
    return other != nullptr && other->Visible() && other->Top() < bottom_of(box) && box->Top() < bottom_of(other) &&
           other->Left() < box->Left() + width && box->Left() < right_of(other);
}

// The netlist panel reaches 25 pixels above the window's bottom and fits the window's width (see
// fitted_box_width); where it would reach into `under` (the resonator box, null: none), it
// stands in front of all of it while open, so that no part of that box shows beside the netlist.
// Its memo takes the panel's width and leaves one and a half button heights under it for the four
// buttons, a quarter button height below the memo.
inline void layout_net_box(TGroupBox* box, TMemo* memo, TButton* print, TButton* copy, TButton* save, TButton* close,
                           int client_height, int client_width, const TControl* under = nullptr) {
    box->SetHeight(std::max(0, client_height - box->Top() - 25));
    int width = fitted_box_width(box, net_box_width, client_width);
    if (would_meet(box, width, under))
        width = std::max(width, std::min(right_of(under), client_width - 5) - box->Left());
    box->SetWidth(width);
    memo->SetBounds(memo->Left(), memo->Top(), std::max(0, box->Width() - 2 * memo->Left()),
                    std::max(0, box->Height() - memo->Top() - (3 * print->Height()) / 2));
    const int top = memo->Top() + memo->Height() + print->Height() / 4;
    for (TButton* b : {print, copy, save, close}) b->SetTop(top);
}

// The annotation box of the circuit windows and their panel views: two lines across the box's
// width, and "OK", "Clear" and "Cancel" in a row below them.
inline void lay_out_annotation_box(const TGroupBox* box, TEdit* line1, TEdit* line2, TControl* ok, TControl* clear,
                                   TControl* cancel) {
    for (int top = 18; TEdit* e : {line1, line2}) {
        e->SetBounds(8, top, std::max(0, box->Width() - 16), e->Height() > 0 ? e->Height() : 21);
        top += 26;
    }
    for (int i = 0; TControl* b : {ok, clear, cancel}) b->SetBounds(8 + 64 * i++, 72, 58, 22);
}

}  // namespace circuit_window_layout
