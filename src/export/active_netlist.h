#pragma once
// SPICE netlist of an active (op-amp) or switched-capacitor filter.
//
// The netlist is a file format read by outside simulators: the line formats, their order, the
// node numbers and the number formats are fixed. Values are written with the C conversion
// "%.*G" and the circuit's significant digits but at least 12 (pulse times "%.4G", transient
// values "%G", switch resistances "%.4E"), always with "." as the decimal point and never with
// engineering prefixes ("M" reads as milli in SPICE). It runs in ngspice as written.
//
// The netlist is a title, the sources, one block of element and op-amp lines per stage, the
// analysis and plot cards closed by ".END", and behind ".END" the op-amp subcircuit (and, for a
// switched-capacitor filter, the switched-capacitor subcircuits and the switch model).
// The active circuit window shows the lines in its netlist panel.

#include <initializer_list>
#include <string>
#include <vector>

#include "active/records.h"
#include "active/response.h"
#include "export/lumped_netlist.h"

// The whole netlist of the circuit. The circuit is only read.
std::vector<std::string> write_active_netlist(const Actcir& a, const netlist_graph_range& range);

namespace active_netlist_detail {

// Working state of one netlist: the node bookkeeping of the stage loop and the element writers.
// The stage blocks (active_netlist_blocks.cpp) read and update it.
class writer {
public:
    writer(const Actcir& a, std::vector<std::string>& lines);

    // The stage loop: every stage block, then the plotted-node rule. Returns the plotted node.
    int write_stages();

    // The largest capacitance of the switched capacitors written so far (0: none).
    long double largest_switched() const { return largest_switched_; }

    // One stage block by its kind (13 read as 12, 2 as 1); other kinds write nothing.
    void write_block(int i);

    // The bridge stack of an FDNR ladder holds at most this many pending nodes.
    static constexpr int bridge_capacity = Actcir::max_stage;

private:
    const Actcir& a;
    std::vector<std::string>& lines;
    int P;
    int s = 1;                             // source node
    int b = 1;                             // highest node in use
    int c = 1;                             // input node of the next stage
    int ladder = 1;                        // running node of an FDNR ladder
    int out[Actcir::stage_capacity] = {};  // output node of every stage
    int tap_base = 0;                      // leap-frog tap base and link node (set by Akerberg-Mossberg stages)
    int link = 0;
    int bridge[bridge_capacity] = {};
    int bridge_count = 0;
    int plotted = 0;                 // 0: none yet
    // A low-pass FDNR ladder's DC path across its source capacitor: the time constant the
    // load capacitor's path must match (0: none written).
    long double source_dc_path_ = 0.0L;
    std::vector<int> dummy_numbers;  // designators of the "Rdum" lines written so far
    long double largest_switched_ = 0.0L;

    // The end of a block: output node, input of the next stage, plotted node, advance of b.
    void finish(int i, int o, int advance, int x, int x0);

    // Element writers; `x` is the stage's extra-node counter.
    void stage_resistor(int first, int second, int i, int k);
    void resistor_element(long long designator, int first, int second, int i, int k);
    void stage_capacitor(int& x, int first, int second, int i, int k);
    void capacitor_element(int& x, long long designator, int first, int second, int i, int k);
    // Resistor k of stage i chosen by its iRpos: plain, positive or negative switched capacitor.
    void polarity_resistor(int first, int second, int i, int k);
    // The row "Rk, Ck: first -> second" of stage i: each line when its part is present.
    void row(int& x, int i, int k, int first, int second);
    struct element_row {
        int k, first, second;
    };
    void rows(int& x, int i, std::initializer_list<element_row> table);
    void opamp(int i, int j, int plus, int minus, int output);
    // "Rdum" with the designator, or the next free one when it is already used.
    void dummy(int designator, int first, int second, int i);

    void first_order(int i);            // kind 3
    void first_order_inverting(int i);  // kind 4
    void summing_branches(int& x, int i, int node);
    void thomas(int i);             // kind 1
    void allpass(int i);            // kind 5
    void final_gain(int i);         // kind 6
    void gic(int i);                // kind 7
    void load_dc_path(int i, int k, int node);
    void sallen_key(int i);         // kind 8
    void mfb(int i);                // kind 9
    void akerberg_mossberg(int i);  // kind 10
    void switched_cap(int i);       // kind 12

    // Helpers of the blocks.
    const astage& st(int i) const { return a.stages[i]; }
    bool has(int i, int k) const { return holds_part(st(i), k); }
    bool r_nonzero(int i, int k) const { return st(i).Rpres[k] && st(i).R[k] != 0.0L; }
    bool c_nonzero(int i, int k) const { return st(i).Cpres[k] && st(i).C[k] != 0.0L; }
    // The last stage of a leap-frog or FDNR ladder (wide: nbiq and nall come from design files).
    long long ladder_end() const { return static_cast<long long>(a.nbiq) - a.nall; }
    // Designator of a part of stage i: its part number + 100 i.
    static long long designator(int part, int i) { return part + 100LL * i; }
    // The kind of stage j as the blocks read it (-1 outside the table).
    int kind(int j) const;
    // Capacitors of stage i with a series loss resistance that take an extra node.
    int lossy_capacitors(int i) const;
    // The dummy resistors stand for an open: 1e9 times the stage's resistance level. That is
    // `rcon1` in an op-amp filter; in a switched-capacitor filter `rcon1` is the smallest
    // capacitance, and the resistance it stands for is the clock period over it.
    double dummy_value(int i) const;
};

}  // namespace active_netlist_detail
