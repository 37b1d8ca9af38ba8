#pragma once
// Checks of a recorded schematic that keep an unevaluable or miswired schematic from being
// passed on silently: run after every piece of host work, by the tests of the exporters, and
// for the user before the netlist is written.
//
//   (a) every name in a parameter text or an equation resolves to an equation or a built-in
//       (pi, abs, tan, max, min; a name with "@" is a reference to another element's parameter,
//       which the host resolves);
//   (b) every pin of an element meets another pin or a wire, except the pins of one-pin
//       elements and the open ends the caller lists;
//   (c) the ports are numbered 1 to N, and every measurement and goal on the schematic names
//       ports up to N only;
//   (d) every number is finite and every coordinate lies within 10^7 of the origin.
#include <string>
#include <vector>

#include "host/document_netlist.h"
#include "host/recording_host.h"

namespace calvera::host {

inline constexpr double largest_coordinate = 1e7;

struct document_findings {
    std::vector<std::string> undefined;      // (a) names, each once, in order of first use
    std::vector<std::string> dangling;       // (b) "NAME pin K at (x, y)"
    std::vector<std::string> port_faults;    // (c) "port 3 of 2", "S(3,1) of 2 ports", "port 2 twice"
    std::vector<std::string> bad_numbers;    // (d) what holds a number that is not finite or too far
    bool clean() const { return undefined.empty() && dangling.empty() && port_faults.empty() && bad_numbers.empty(); }
};

// Checks one schematic of a document (its measurements and goals included). `open_ends` are
// pin positions allowed to meet nothing.
document_findings check_schematic(const recorded_document& document, const recorded_schematic& schematic,
                                  const std::vector<pin_point>& open_ends = {});

// The port numbers a measurement text names ("DB(|S(2,1)|)" gives 2 and 1).
std::vector<int> measurement_ports(const std::string& text);

// What the user is told when (a) or (c) fails: "Notice!" / "Schematic Has Undefined Variables:
// <names>" or "Schematic Has Misnumbered Ports: <faults>" / "SPICE Netlist Not Written". Empty
// lines when neither fails.
struct findings_notice {
    std::string title, message, last_line;
    bool empty() const { return message.empty(); }
};
findings_notice notice_for(const document_findings& findings);

}  // namespace calvera::host
