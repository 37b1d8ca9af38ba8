#pragma once
// Small layout helpers the circuit windows share: the template button of the tool grid, the
// main window's row height, edges of a control, a label, and the netlist panel's layout.
#include <algorithm>

#include "platform/controls.h"
#include "ui/main_state.h"
#include "ui/main_window.h"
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

// The netlist panel reaches 25 pixels above the window's bottom; its memo leaves one and a half
// button heights under it for the four buttons, a quarter button height below the memo.
inline void layout_net_box(TGroupBox* box, TMemo* memo, TButton* print, TButton* copy, TButton* save, TButton* close,
                           int client_height) {
    box->SetHeight(std::max(0, client_height - box->Top() - 25));
    memo->SetHeight(std::max(0, box->Height() - memo->Top() - (3 * print->Height()) / 2));
    const int top = memo->Top() + memo->Height() + print->Height() / 4;
    for (TButton* b : {print, copy, save, close}) b->SetTop(top);
}

}  // namespace circuit_window_layout
