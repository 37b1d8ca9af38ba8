#pragma once
// SPICE netlist of a lumped ladder filter, a diplexer channel or a matching network.
//
// The netlist is a file format read by outside simulators: the line formats, their order, the
// designator letters and numbers, the node numbers and the number formats are fixed. Numbers
// are written with the C conversion "%G" only ("%.*G" for values, with the circuit's significant
// digits but never fewer than 12): engineering prefixes are never used, since "M" reads as milli
// in SPICE. The netlist runs in ngspice as written (`ngspice -b`).
//
// The writer produces the lines; the netlist panel of the lumped circuit window shows them.

#include <string>
#include <vector>

#include "circuit/circuit.h"

// The graph ranges of the main window: frequencies in rad/s, times in seconds.
// `time_range_chosen`: the user chose the time range (it is not the program's start range),
// so the transient analysis covers it; otherwise it covers the filter's own time scale.
struct netlist_graph_range {
    double Minf = 0.0;
    double Maxf = 0.0;
    double Mint = 0.0;
    double Maxt = 0.0;
    bool time_range_chosen = true;
};

// The whole netlist of the circuit into `lines` (cleared first): for a matching network the
// title and the element lines; for a filter the title, the source and source resistors, the
// element lines with the load resistor, the ".AC" card, the plot and transient cards (not for a
// diplexer channel) and ".END". The circuit is only read; the part names are those its part
// numbering (`number_parts`) gives, whether or not the caller numbered it.
void write_netlist_analysis(const circuit& c, const netlist_graph_range& range,
                            std::vector<std::string>& lines);

// The element lines of the ladder and the load-resistor line, appended to `lines`. `lower`,
// `node` and `top` are the lower-rail node counter, the current upper-rail node and the highest
// upper-rail node in use; they are read and updated. `lower_rail_return` is the node on which
// the lower rail starts: 3 when the frame wrote the lower-rail source resistor, else 0.
// `load_return`, when given, receives the node the load resistor returns to.
// `zero_volt_loops`: a lossless shunt inductor whose loop the dummy pass closes between two nodes
// off ground gets a zero-volt source "Vq<n>" in place of its series dummy resistor. Such a loop
// has no operating point: the netlist that holds one needs ".OPTIONS NOOPAC" and a transient
// started at rest ("UIC"), which `write_netlist_analysis` writes.
// The reference of the netlist's dummy resistors (ohms): the design's load resistance, else the
// source resistance (doubled for a balanced circuit), else the load resistance, else 50 ohm. The
// parallel dummies are 1e9 times it, the series ones 1e-9 times it.
long double netlist_dummy_reference(const circuit& c);

void write_lumped_elements(const circuit& c, std::vector<std::string>& lines, int& lower,
                           int& node, int& top, int lower_rail_return, int* load_return = nullptr,
                           bool zero_volt_loops = false);

// First position of the dummy-resistor pass: 1, or for a cross-coupled circuit the position
// after the last one that a cross coupling spans.
int dummy_pass_start(const circuit& c);
