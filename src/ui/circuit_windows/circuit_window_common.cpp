#include "ui/circuit_windows/circuit_window_common.h"

#include "ui/main_state.h"
#include "ui/main_window.h"
#include "ui/orvex_page.h"
#include "ui/permanent_forms.h"

namespace circuit_windows {

void grid_button_size(int& w, int& h) {
    w = 52;
    h = 17;
    if (Main != nullptr && Main->SchButWid != nullptr) {
        w = Main->SchButWid->Width();
        h = Main->SchButWid->Height();
    }
}

int standard_height() { return row_height > 0 ? row_height : 18; }

TLabel* make_label(TForm* form, TWinControl* parent, const char* name, const char* caption) {
    auto* l = new TLabel(form);
    l->SetName(name);
    l->SetParent(parent != nullptr ? parent : form);
    l->SetCaption(caption);
    return l;
}

void show_information_box(TGroupBox* box, const TControl* above) {
    box->SetLeft(0);
    box->SetTop(above->Top() + above->Height() + 2);
    box->SetColor(clWindow);
    box->SetVisible(true);
    box->BringToFront();
}

void release_export_page(TRef<TOrvexpage>& page) {
    if (TOrvexpage* p = page.get()) {
        try {
            const TRef<TOrvexpage> alive(p);
            if (p->Visible()) p->Close();
            if (alive && !is_permanent_form(alive.get())) delete alive.get();
        } catch (...) {
            // The page goes in every case; the window closes all the same.
        }
    }
    page = TRef<TOrvexpage>();
}

}  // namespace circuit_windows
