#pragma once
// Emptying a host schematic: its wires, its equations, and the reduction of a co-calibrated
// distributed export to its substrate, with the note that tells the user what comes next.
#include <cstdint>
#include <string>

#include "circuit/lines/records.h"
#include "host/object_model.h"

namespace calvera::host {

// The model of a host element name: the text before its first "." (the whole name without one).
std::string element_model(const std::string& element_name);

// Removes every wire of the schematic.
void clear_schematic_wires(schematic& s);
// Removes every equation of the schematic, from the highest index down to 0 (the object model
// answers index 0 with none); a negative count asks for no item.
void clear_schematic_equations(schematic& s);

// Adds a text note anchored at (x, y) in "Arial" of the given height.
void add_orvex_note(schematic& s, std::int32_t x, std::int32_t y, std::int32_t height, const std::string& text);
// Deletes every note anchored exactly at (x, y).
void remove_orvex_notes_at(schematic& s, std::int32_t x, std::int32_t y);

// The schematic of a co-calibrated-port export reduced to its substrate: the first EXTRACT block
// and every element other than a substrate ("MSUB", "SSUB", "SPSUB", "MPSUB", and "SSUBL" on
// medium 6) removed, all wires and equations cleared, and the one note "Populate Schematic in
// Step 2" at (-2000, 0).
void strip_orvex_schematic_to_substrate(const transline& leg, schematic& s);

}  // namespace calvera::host
