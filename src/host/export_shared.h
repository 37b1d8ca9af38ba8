#pragma once
// The steps every export into the host shares: the project's unit factors, the schematic's own
// frequency sweep, the closing presentation step and the simulation request between pauses.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "host/object_model.h"
#include "numeric/param.h"

namespace calvera::host {

// The start of an export: the port counter, the side of the alternating segments and the
// imported data names are cleared (a port whose data does not import this time never names
// another schematic's), the host's project is reached and its unit factors read. None when no
// host project answers.
ref<project> open_export_project();

// Sets every unit factor of host_export to 1.0, then reads the project's factors of the unit
// kinds 2 to 9 where the project gives them.
void read_unit_factors(project& p);

// The frequency range of the main window's graphs as an export reads it: ends in rad/s, the
// point count and the logarithmic scale.
// With it the main window's "Standard Pass Band Atten" (the program-wide `stcut`, which follows
// the box), which the goal levels read.
struct sweep_settings {
    double minf = 0, maxf = 0;
    int points = 0;
    bool log = false;
    bool standard_cut = false;
};
// The main window's values at the moment of the call.
sweep_settings current_sweep_settings();
// The sweep of one design's export: the main window's, but with the frequency range its circuit
// windows plot (graph/circuit_response.h), which is the design's own whenever the main window's
// limits miss it (200 MHz to 5 GHz kept for a 1 MHz filter).
sweep_settings sweep_settings_for(const ::param& design);

// n + 1 frequencies from f1 to f2, evenly spaced or evenly on a log scale; one frequency, f1,
// for n of 0 or less.
std::vector<double> frequency_sweep(double f1, double f2, int n, bool log);

// Gives the schematic its own frequency list (in hertz) from the settings and switches it from
// the project's frequencies to that list; the switch is set also when no list comes back.
void write_schematic_sweep(schematic& s, const sweep_settings& settings);

// The closing step of an export: the schematic's first window is brought forward.
void presentation_step(schematic& s);

// The simulation request between two pauses of 100 ms.
void simulate_with_pauses(project& p);

// What `write` writes into a file (it closes the file), as text; empty when it wrote nothing or
// reported a failure.
std::string text_written_by(const std::function<bool(std::FILE*)>& write);

// Imports the one-port file `text` into the project's data files as `name`: the text goes into
// a new private temporary file, which is removed again on every way out. The host's name of the
// data file between double quotes, as a data-terminated port takes it; empty when nothing was
// imported (an empty text, no temporary file, a failed write or the host refused it).
std::string import_orvex_data_text(data_files& files, const std::string& name, const std::string& text);

}  // namespace calvera::host
