#pragma once
// The number fields of the main window that the current design reads, as the entry checks
// (approx/entry_checks.h) judge them: each shown field's caption, text and kind.
#include <string>
#include <utility>
#include <vector>

#include "approx/entry_checks.h"
#include "ui/main_window/control_set.h"

namespace calvera::ui {

// The caption the user sees beside an edit: its caption label, the label named after it
// ("F1txt"), or the label the page places before it; the edit's name when it has none.
std::string field_caption(const ControlSet& set, const TEdit* edit);

// The edges of a band of width `width` geometric about `centre`: upper - lower = width and
// lower x upper = centre^2 (the band pairs of the three-band diplexers).
std::pair<long double, long double> band_pair_edges(long double centre, long double width);

// The fields of the set that show now and that the design reads, in the order of the window.
std::vector<entry_field> shown_entry_fields(const ControlSet& set);

// Makes main_controls.entry_fields answer for the set (nullptr: for no window).
void install_entry_fields(const ControlSet* set);

}  // namespace calvera::ui
