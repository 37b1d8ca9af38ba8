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

bool same_elements(const circuit& a, const circuit& b) {
    if (a.nele != b.nele || a.rg != b.rg || a.rl != b.rl || a.src != b.src) return false;
    for (int i = 1; i <= std::min(a.nele, circuit::max_elements); ++i)
        if (a.typ[i] != b.typ[i] || a.ori[i] != b.ori[i] || a.siz[i] != b.siz[i] || a.tl[i] != b.tl[i] ||
            a.tc[i] != b.tc[i] || a.icoup[i] != b.icoup[i])
            return false;
    return true;
}

std::vector<reopened_edge_note>& reopened_edge_notes() {
    static std::vector<reopened_edge_note> notes(9);
    return notes;
}

std::string reopened_edge_line(int slot, const circuit& shown) {
    const std::vector<reopened_edge_note>& notes = reopened_edge_notes();
    if (slot < 0 || slot >= static_cast<int>(notes.size())) return {};
    const reopened_edge_note& n = notes[static_cast<std::size_t>(slot)];
    if (n.line.empty() || !shown.val || !same_elements(shown, n.ladder)) return {};
    return n.line;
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
