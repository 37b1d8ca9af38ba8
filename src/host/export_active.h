#pragma once
// "Append to Tavik" for an active (op-amp) filter: a new host schematic with the program's
// frequency sweep, the input port, the stages drawn left to right by the writer of their kind,
// the wiring between stages (leap-frog exits and feedback lines, the parallel form's input
// rail, summing bus and direct path, the GIC ladder's links) and the output port.
//
// Stages drawn: loop biquads (kinds 1, 2, 10 and below 1), first order (3, 4, 5), final gain
// (6), GIC (7), Sallen-Key (8) and multiple feedback (9); kinds 11 and above add nothing. A
// stage part at a position its layout has no place for is left out and counted
// (host_export.active_parts_left_out), and the document host names the count in a notice.
// The graphs of the ticked kinds and the description note come first.
#include <cstdint>
#include <string>

#include "active/records.h"
#include "host/export_result.h"
#include "host/export_shared.h"
#include "host/object_model.h"

namespace calvera::host {

// The export of the active circuit with the sweep of the main window's graphs. leg_in_error for
// a circuit without stages (nbiq < 0), before any host contact; no_host when no host project
// answers; built otherwise.
// The circuit is not changed.
export_result export_active_to_orvex(Actcir& circuit, bool simulate, const sweep_settings& sweep);

// Draws the circuit into the schematic: the description note with its title at (0, -4000), then
// ports, stages and the wiring between them. False when the schematic's element or wire
// collection cannot be had (nothing but the note is drawn).
bool export_active_stages(schematic& s, const Actcir& circuit);

// The number of GIC ladder links the last export_active_stages left out because the stage's
// link offset lies outside 1 to nbiq.
int skipped_ladder_links();

// The active export as "Append to Tavik" runs it: the sweep of the main window's graphs read as
// the export starts.
export_result run_active_export(Actcir& circuit, bool simulate);

}  // namespace calvera::host
