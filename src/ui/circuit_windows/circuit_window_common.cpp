#include "ui/circuit_windows/circuit_window_common.h"

#include "design/main_values.h"
#include "export/netlist_analysis.h"
#include "numeric/number_text.h"
#include "ui/host_export/orvex_page.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/settings/settings_defaults.h"
#include "ui/permanent_forms.h"

namespace circuit_windows {

std::vector<std::string> combo_items(const TComboBox* combo) {
    std::vector<std::string> items;
    for (int i = 0; i < combo->Items()->Count(); ++i) items.push_back(combo->Items()->Strings(i));
    return items;
}

bool main_time_range_chosen() {
    const char* start = calvera::ui::default_value("Mint");
    const char* stop = calvera::ui::default_value("Maxt");
    if (start == nullptr || stop == nullptr) return true;
    return mint != static_cast<double>(parse_value(start)) || maxt != static_cast<double>(parse_value(stop));
}

netlist_graph_range main_netlist_range(const param& shown) {
    const frequency_span sweep = netlist_frequency_span(shown, minf, maxf);
    netlist_graph_range range{sweep.start, sweep.stop, mint, maxt};
    range.time_range_chosen = main_time_range_chosen();
    return range;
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
