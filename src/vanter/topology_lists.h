#pragma once
// The five topology lists of the panel: what each offers for a design state, when a list is
// rebuilt, updated in place or kept, and which item a rebuilt list selects.
#include <string>
#include <vector>

#include "vanter/panel_state.h"

namespace calvera::vanter {

// A list box's content: its items and the selected index (-1 none).
struct topology_list {
    std::vector<std::string> items;
    int selected = -1;
    bool operator==(const topology_list&) const = default;
};

// The items each list offers for the state (the full build).
std::vector<std::string> lumped_topologies(const design_choice& d);
std::vector<std::string> distributed_topologies(const design_choice& d);
std::vector<std::string> active_topologies(const std::vector<std::string>& act_type_items);
std::vector<std::string> digital_topologies();
std::vector<std::string> switched_cap_topologies();

// The distributed list is two item heights taller in the band-pass stub form on a planar medium.
bool distributed_list_taller(const design_choice& d);

// A full rebuild keeps the choice by its text: the text of the selected item is remembered when
// its index is above 0, and the new list selects its first item of that text, else item 0.
topology_list rebuilt(const topology_list& old, std::vector<std::string> items);

// What a builder call does to its list.
enum class list_action { keep, in_place, rebuild };

// The lumped list: kept when nothing it reads changed, updated in place (only "Cross Coupled"
// may come or go) when only the type moved within one of the two type sides, else rebuilt.
list_action lumped_list_action(const design_choice& d, const list_snapshot& s);
// The in-place update of the lumped list.
topology_list lumped_in_place(const topology_list& old, const design_choice& d, const list_snapshot& s);
// The shared test of the active, switched-capacitor and digital builders.
list_action fixed_list_action(const design_choice& d, const list_snapshot& s);
// The distributed list: rebuilt on any difference from the snapshot.
list_action distributed_list_action(const design_choice& d, const list_snapshot& s);

// One builder call on a list (lumped: with the in-place rule; the others by their test).
topology_list build_lumped(const topology_list& old, const design_choice& d, const list_snapshot& s);
topology_list build_distributed(const topology_list& old, const design_choice& d, const list_snapshot& s);
topology_list build_active(const topology_list& old, const design_choice& d, const list_snapshot& s,
                           const std::vector<std::string>& act_type_items);
topology_list build_switched_cap(const topology_list& old, const design_choice& d, const list_snapshot& s);
topology_list build_digital(const topology_list& old, const design_choice& d, const list_snapshot& s);

// The update's own list decision: rebuild the current implementation's list when a class flag
// or the side of the type (at most 3 or above) differs from the snapshot.
bool update_rebuilds_list(const design_choice& d, const list_snapshot& s);

}  // namespace calvera::vanter
