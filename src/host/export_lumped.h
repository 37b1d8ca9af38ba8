#pragma once
// "Append to Tavik" for a lumped filter: a new host schematic with the program's frequency
// sweep, data-defined terminations imported as host data files, and the ladder: a single
// filter drawn by the leg writer, or the common port, compensating resonators and junction of a
// two- or three-channel diplexer with each channel drawn as a leg.
//
// The graphs of the export page's graph boxes come with their measurements of the schematic.
#include <string>

#include "circuit/circuit.h"
#include "host/export_result.h"
#include "host/export_shared.h"
#include "host/goal_writer.h"
#include "host/object_model.h"

namespace calvera::host {

// The export of legs 1 to 3 (a single filter uses leg 1), with the sweep of the main window's
// graphs. leg_in_error when leg 1 is marked in error, not_exportable (with its notice) when the
// ladder holds parts the writer cannot draw yet, both before any host contact; no_host when no
// host project answers; built otherwise. Writes the part numbers into the legs.
export_result export_lumped_to_orvex(circuit& leg1, circuit& leg2, circuit& leg3, bool simulate,
                                     const sweep_settings& sweep);

// Writes the source (`source` true) or load termination table of the circuit into a new
// private temporary file, imports it into the project as "<schematic_name> Port 1 Data" (or
// "Port 2 Data"), stores the host's name in double quotes in host_export's data-file name and
// removes the file on every way out. Rows are added at the sweep's ends where the table stops
// short of them. Nothing when that side has no table.
void import_orvex_termination(project& p, const circuit& c, bool source, const std::string& schematic_name,
                              const sweep_settings& range);

// The optimisation goals of an export with "Include Optimization Goals": the schematic's
// S-parameters bounded over leg 1's pass and stop bands (per channel for a multiplexer, with
// `third` its middle leg) at the levels its specification promises. None for the Custom,
// Matched, Delay and Raised Cos types, a Bessel design with a standard pass-band attenuation and
// stop-band zeros, or a multiple-band design. A return-loss goal is left out where its level
// has no return loss (a pass level of 0 dB or above). Levels are in dB, or magnitudes with the
// "DB" option clear.
void add_lumped_goals(project& proj, schematic& s, const circuit& leg1, bool third, const sweep_settings& settings);

// The goals of a "Diplexer 1" or "Diplexer 2" design: each channel's pass band at the
// multiplexer's pass level with the common port's return loss over it; the middle channel (port 4
// when `third`, else 3) for "Diplexer 2".
void add_multiplexer_goals(goal_writer& w, const param& p, bool third, bool log);

// The lumped export as "Append to Tavik" runs it: the sweep of the main window's graphs read as
// the export starts.
export_result run_lumped_export(circuit& leg1, circuit& leg2, circuit& leg3, bool simulate);

}  // namespace calvera::host
