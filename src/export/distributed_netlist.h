#pragma once
// SPICE netlist of a distributed (transmission-line) filter.
//
// The netlist is read by outside simulators: line formats, their order, element names, node
// numbers and number formats are fixed. Values are written "%.*G" with the line's significant
// digits, plot limits and times "%G", always with "." as the decimal point whatever the
// program's locale. The writer returns the lines; the distributed window's netlist panel shows
// them. See README.md for the lines a plain ngspice does not read.

#include <array>
#include <string>
#include <vector>

#include "circuit/lines/records.h"

struct data;

// What the writer reads of the main window and the options page.
struct distributed_netlist_range {
    double Minf = 0.0;             // graph start and stop frequency, rad/s
    double Maxf = 0.0;
    double Mint = 0.0;             // time graph start and stop, seconds
    double Maxt = 0.0;
    bool time_range_chosen = true; // the user chose the time range (else: the filter's own scale)
    bool hertz = false;            // "Freq Scale" stands on "Hertz"
    bool log = false;              // "Log" frequency axis
    bool frozen = false;           // frequency-graph limits frozen
    int freq_points = 500;         // options page "ifreqp"
    int multi_points = 100;        // options page points of multi-conductor layouts
    int layout_style = 0;          // nonzero: a multi-conductor layout, not expanded here
    bool embedded_graph = false;   // copied into the frequency record's flag
    // The range check of the main window (shows its own notice, true when it rejects). Null:
    // the same test on the values above, without a notice.
    bool (*range_rejected)() = nullptr;
};

// The four node tables of the netlist, indexed by position: the top and bottom node at the
// left end of a position (where its stubs attach and its segment starts) and at the right end
// of its segment. Node 0 is ground.
struct netlist_nodes {
    std::array<int, transline::positions> top_left{};
    std::array<int, transline::positions> bottom_left{};
    std::array<int, transline::positions> top_right{};
    std::array<int, transline::positions> bottom_right{};
};

// The whole netlist of `line`. The four node numbers of every present stub's element chain are
// written into the line's stub records (`node_a` .. `node_d`); nothing else of it changes.
std::vector<std::string> write_distributed_netlist(transline& line,
                                                   const distributed_netlist_range& range);

// The element lines of one segment, appended to `lines`: the lumped parts that replace it, or
// the line itself (ideal, RLGC or physical; single or coupled), then its two segment
// capacitors. `position` counts from 1: the nodes are read at index position - 1. `number` is
// the element number every element of the segment carries. `write_coupled`: write the line of a
// coupled section in this call.
void write_netlist_elements(const tseg& segment, const tsub& substrate, const netlist_nodes& nodes,
                            double length_factor, int digits, int number, int position,
                            std::vector<std::string>& lines, bool dispres, const param& spec,
                            bool write_coupled);

// The stubs of position j (ordinary position or lattice section) with their node numbers;
// `g` is the free-node counter, read and updated.
void write_netlist_stubs(transline& line, const netlist_nodes& nodes, int j, int number,
                         double length_factor, int digits, int& g, std::vector<std::string>& lines);

// The frequency response of `line` over the main window's range into `record` (magnitude dB,
// phase degrees, group delay, magnitude, phase radians, real and imaginary part). The
// partners are handed to the transfer computation.
void compute_distributed_freq_response(transline& line, transline& partner1, transline& partner2,
                                       const distributed_netlist_range& range, data& record);
// The time response of a distributed filter for the netlist: nothing is computed.
void fill_distributed_time_plot_data(transline& line, transline& partner1, transline& partner2,
                                     data& record);

// Metres per design length unit (0 metres, 1 feet, 2 inches, 3 mils; others metres).
double netlist_length_factor(int units);
