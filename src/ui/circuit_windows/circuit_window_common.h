#pragma once
// Small pieces the circuit windows share: the size of their button grid, their labels, the host
// information box and the release of their host-export page.
#include <algorithm>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "export/lumped_netlist.h"
#include "platform/controls.h"
#include "ui/circuit_windows/window_layout.h"

class TOrvexpage;

namespace circuit_windows {

// The grid button size, the row height and the label come from the layout helpers.
inline void grid_button_size(int& w, int& h) { circuit_window_layout::template_button_size(w, h); }
using circuit_window_layout::make_label;
using circuit_window_layout::standard_height;
// The strip height a schematic painter is given on the screen: it puts the title two strip
// heights down, and the windows stack three rows of buttons there, so it is half of what the
// rows take down to the bottom of `lowest` (a button of the last row), at least one row.
inline int title_strip_height(const TControl* lowest) {
    return std::max(standard_height(), (circuit_window_layout::bottom_of(lowest) + 3) / 2);
}
// The texts of a list's items, in order.
std::vector<std::string> combo_items(const TComboBox* combo);
// The "Tavik Information" box shown under `above`.
void show_information_box(TGroupBox* box, const TControl* above);
// Closes the window's host-export page and releases it unless it is a permanent form; a failure
// while doing so is swallowed. The reference is empty afterwards in every case.
void release_export_page(TRef<TOrvexpage>& page);
// Whether the main window's time range is the user's: anything but the program's start range
// (0 to 10 ns, made for the 1 GHz start design). The netlists' transient analysis covers the
// user's range, or else the filter's own time scale.
bool main_time_range_chosen();
// The main window's graph ranges for the netlist of the design a result window shows
// (`shown`): its frequency range when that covers the design's band, else the design's own
// (`netlist_frequency_span`). The main window's range follows the entries, not the window: a
// window a later run reuses, or one left from an earlier design, would otherwise sweep a band
// set for another design.
netlist_graph_range main_netlist_range(const param& shown);

// The same network: terminations, source and each position's kind, orientation and values.
bool same_elements(const circuit& a, const circuit& b);

// A lumped ladder a design file reopened whose level at its design's pass-band edge is not the
// one the design states (`delay_type_edge_level`), with the statement its window writes under
// the summary while it shows that ladder unedited. One per lumped slot 0 … 8; the reading of a
// design file sets them all afresh.
struct reopened_edge_note {
    circuit ladder;
    std::string line;
};
std::vector<reopened_edge_note>& reopened_edge_notes();
// The note of slot `slot` when `shown` is its ladder (the same network); empty otherwise.
std::string reopened_edge_line(int slot, const circuit& shown);

}  // namespace circuit_windows
