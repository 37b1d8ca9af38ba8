#pragma once
// The mappings of the chosen topology onto the main window's implementation options, as write
// plans. Each plan ends with the controls the update leaves in a known state ("Cascade").
#include <string>

#include "vanter/panel_state.h"
#include "vanter/write_plan.h"

namespace calvera::vanter {

// The lumped options every update puts back to neutral before a mapping: the seven option
// boxes unchecked, "Minimum" at "Ind", "Stop Band" at "Atten (dB)", and "F3" from the
// stop-band attenuation text.
write_plan lumped_defaults(const std::string& stop_band_attenuation);

// Lumped list item → first-element pair and options; "Cascade" at the end.
write_plan lumped_mapping(const std::string& topology, const design_choice& d);

// Active list item → "Active Implementation" and its neighbours. `panel_absorb` is the panel's
// "Absorb 1st Order Stages" as is_checked_and_visible reads it; `act_type_items` the items of
// the main window's "Active Implementation".
write_plan active_mapping(const std::string& topology, bool panel_absorb, int act_type_count);

// Digital list item → "Digital Transformation", "Modified Invariant" and the FIR taps (`taps`:
// the panel's tap count text). A text no item has writes nothing.
write_plan digital_mapping(const std::string& topology, const std::string& taps);

// Switched-capacitor list index → the switched-capacitor transform and implementation. Only
// the indexes of the six transforms are written; another index leaves the transform alone.
write_plan switched_cap_mapping(int selected, bool parallel);

// Distributed list item → the distributed page: the defaults, then the item's row (combo item,
// boxes, values, conditional lines), then "Cascade". `band_pass_centre` is the value text of
// row 1 of the band-pass requirement editor (read for "Combline").
write_plan distributed_mapping(const std::string& topology, const design_choice& d,
                               const std::string& band_pass_centre);

// The combo item a distributed list item selects, or "" when the item has no row.
std::string distributed_combo_item(const std::string& topology);

}  // namespace calvera::vanter
