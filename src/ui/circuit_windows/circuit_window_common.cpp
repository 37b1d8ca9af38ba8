#include "ui/circuit_windows/circuit_window_common.h"

#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/host_export/orvex_page.h"
#include "ui/permanent_forms.h"

namespace circuit_windows {

std::vector<std::string> combo_items(const TComboBox* combo) {
    std::vector<std::string> items;
    for (int i = 0; i < combo->Items()->Count(); ++i) items.push_back(combo->Items()->Strings(i));
    return items;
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
