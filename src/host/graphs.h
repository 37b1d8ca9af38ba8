#pragma once
// The host graphs an export leaves beside its schematic: the S-parameter graph of each graph
// kind the export page ticks (rectangular, Smith chart, polar, tabular), and on the rectangular
// kind the impedance, Vout/Vsource and group-delay graphs, each with its measurements of the
// schematic and its frequency axis limits.
//
// Ports: port 1 is the common input; leg k (1 to 3) ends at port k + 1. A single filter is leg
// 1. Leg 2 is measured for "Diplexer 1" and "Diplexer 2", leg 3 for "Diplexer 2" only, each
// when its own record has its graphs flag set.
#include <array>
#include <string>

#include "circuit/orvex_discretes.h"
#include "host/export_shared.h"
#include "host/object_model.h"
#include "numeric/param.h"

namespace calvera::host {

// The graph names are the schematic's name followed by one of these suffixes (three blanks
// first).
inline constexpr std::array<const char*, 7> graph_suffixes{
    "   S parameters", "   Smith Chart", "   Polar", "   Tabular", "   Z parameters", "   Vout/Vsource",
    "   Group Delay"};

// The measurement text of `base` between ports i and j (j <= 0: a one-port text of port i):
// "DB(|S(2,1)|)", "Ang(S(2,1))", "|ZIN(1)|", "GD(2,1)". Smith and polar graphs and group delay
// take the plain text; the Z/Y modifier applies to "Z" and "Y" bases, the S modifier to the
// others; dB only to two-port texts that are not angles.
std::string format_measurement_name(const std::string& base, int i, int j, const orvex_discretes& options);

// Sets the flag of the graph's entry numbered n (the n-th measurement asked for).
void mark_orvex_graph_entry(int n, graph& g);

// The graphs of the kind in leg1's graph_kind with their measurements; the x axes take the
// range of `sweep` (rad/s, log scale) unless "Do Not Export Frequency Limits" is set.
void create_orvex_graphs(project& p, schematic& s, const orvex_discretes& leg1, const orvex_discretes& leg2,
                         const orvex_discretes& leg3, const param& prm, const sweep_settings& sweep);
// The same with the main window's graph range.
void create_orvex_graphs(project& p, schematic& s, const orvex_discretes& leg1, const orvex_discretes& leg2,
                         const orvex_discretes& leg3, const param& prm);
// A design of one circuit: its record in all three places.
void create_orvex_graphs_default(project& p, schematic& s, const orvex_discretes& options, const param& prm);

// The graphs of every kind ticked in leg1's record, rectangular, Smith chart, polar, tabular in
// that order, when any leg is measured; graph_kind is set for each and ends at 4.
void create_all_orvex_graphs(project& p, schematic& s, orvex_discretes& leg1, const orvex_discretes& leg2,
                             const orvex_discretes& leg3, const param& prm, const sweep_settings& sweep);

}  // namespace calvera::host
