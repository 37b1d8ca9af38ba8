#pragma once
// The SPICE netlist of a recorded schematic, built from placed pins and drawn wires alone.
//
// Nodes come from the pins of the elements and the wires: pins that coincide, wire ends that
// meet them and points that lie inside a wire are one node; a "GND" pin is node 0. Each element
// has its pins in its own coordinates: a two-pin part from (0, 0) to (1000, 0); "PRC" 700 long;
// the models drawn as a group of symbols as long as the group ("SRL" 1500, "SLC" and "SLCQ"
// 1300, "SRLC" 1800); a port or ground one pin at its origin. The element's flip mirrors y, then
// its rotation turns the pins (90 degrees takes (a, b) to (b, -a) on the schematic's y-down
// grid), then they move to the element's position.
//
// Parameter values are the last number or text written to them; a text is an expression over
// the schematic's equations (+ - * /, unary minus, parentheses, max, min, abs, tan, pi and the
// names of other equations), in display units, multiplied by the unit factor of its quantity.
//
// Models written, as the circuit analysis models them: "CAP", "IND", "RES" (a 0-ohm one as a
// short, since ngspice would put about 1 milliohm in its place), "CAPQ" and "INDQ" (the Q as a
// parallel resistor Q/(wC) of a capacitor and a series resistor wL/Q of an inductor, through
// ngspice's `hertz`), "SRC", "PRC", "SRL", "PRL", the branch models "SLC", "SLCQ", "SRLC",
// "PLC", "PLCQ", "PRLC", "PORT", "GND", "RLGC_Tx" and "RLGC_TxS" (as LTRA lines; with L = 0 an R-C line) and "XFMR" (an ideal
// transformer: primary pins (0, 0), (0, 200), secondary pins (1000, 0), (1000, 200)) and "MUC2"
// (two coupled coils: pins (0, 0)-(1000, 0) and (0, 300)-(1000, 300) in its own frame) and
// "OPAMP" (an ideal op-amp: inputs (0, 0) inverting and (0, 400) non-inverting, output (900, 200)
// referred to (500, 500), as a voltage-controlled voltage source of gain 1e9). Port 1 is a 1 V AC source
// behind its resistance, the other ports are resistors to ground; one ".ac" runs over the
// schematic's frequencies and one ".print" gives the port voltages. Every other model, every
// disabled element and every element without a value it needs becomes a comment line naming
// it. Numbers are written in the shortest text that
// reads back to the same double, with "." whatever the locale.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/recording_host.h"

namespace calvera::host {

// One schematic's equations by name ("C1=1e-12" gives C1 → "1e-12"), the last one winning.
std::map<std::string, std::string> schematic_equations(const recorded_schematic& s);

// The names an expression uses (functions and "pi" left out), in order of first use; false when
// the text is not an expression.
bool expression_names(std::string_view text, std::vector<std::string>& names);

// Evaluates an expression over the equations. Names that do not resolve (or resolve in a
// circle) are added to `undefined`; then, or when the text is not an expression, false.
bool evaluate_expression(std::string_view text, const std::map<std::string, std::string>& equations, double& value,
                         std::vector<std::string>& undefined);

struct pin_point {
    std::int64_t x = 0, y = 0;
    bool operator==(const pin_point&) const = default;
    bool operator<(const pin_point& o) const { return x != o.x ? x < o.x : y < o.y; }
};

// The pins of an element on the schematic, in pin order; none for a model without a known
// pin geometry.
std::vector<pin_point> element_pins(const recorded_element& e);

// Whether a point lies on a wire, its ends included.
bool point_on_wire(pin_point p, const recorded_wire& w);

// Whether the netlist knows how to write a model.
bool netlist_model_known(std::string_view model);

struct document_netlist {
    std::string text;                     // the .cir file
    std::map<int, int> port_nodes;        // port number → node
    std::vector<std::string> commented;   // elements written as comment lines
    std::vector<std::string> undefined;   // names that did not resolve
    std::vector<std::string> unevaluable; // "element.parameter" that gave no number
};

// The unit factors of the quantities, by the host's unit kind (2 capacitance, 3 inductance,
// 4 resistance, 6 length); 1 for every kind by default.
struct netlist_units {
    std::array<double, 10> factor{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    double of(int kind) const { return kind >= 0 && kind < 10 ? factor[static_cast<std::size_t>(kind)] : 1.0; }
};

document_netlist write_document_netlist(const recorded_schematic& s, const netlist_units& units = {});

// Whether a netlist's text has a node that no direct-current path joins to ground (only
// capacitors or controlled currents reach it), which leaves ngspice without an operating point.
bool has_node_without_dc_path(const std::string& netlist);

}  // namespace calvera::host
