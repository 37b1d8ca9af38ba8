// The checks of a recorded schematic: an undefined variable, a dangling pin, a misnumbered port
// and numbers out of range are each reported, with the notice the user sees.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/canonical_text.h"
#include "host/document_checks.h"
#include "host/recording_host.h"

namespace calvera::host {
namespace {

using strings = std::vector<std::string>;

// An element without writes. At the default rotation its second pin lies to the right: a CAP at
// (0, 0) has pin 2 at (1000, 0), which the wires in these tests depend on.
recorded_element part(const std::string& name, const std::string& model, int x, int y, int rotation = 0) {
    recorded_element e;
    e.name = name;
    e.model = model;
    e.x = x;
    e.y = y;
    e.rotation = rotation;
    return e;
}

// The number is a double turned into text, so that a test can record a port numbered nan, 1.5 or
// 1e+300 just as a file might hold it.
recorded_element port(const std::string& name, int x, double number) {
    recorded_element e = part(name, "PORT", x, 0);
    e.writes.push_back({"P", "value", number_text(number)});
    e.writes.push_back({"Z", "value", "50"});
    return e;
}

// Port 1 at 0, a capacitor "C1" 0-1000 to port 2 at 1000 over a wire 1000-2000.
recorded_document two_port() {
    recorded_document d;
    recorded_schematic s;
    s.name = "F";
    s.elements.push_back(port("PORT.P1", 0, 1));
    recorded_element c = part("CAP.CA1", "CAP", 0, 0);
    // A text write keeps its value in quotes, hence `quoted`. The variable C1 in it is defined by
    // the equation below; without that equation the schematic would not be clean.
    c.writes.push_back({"C", "text", quoted("C1*2")});
    s.elements.push_back(c);
    s.elements.push_back(port("PORT.P2", 2000, 2));
    s.wires.push_back({1000, 0, 2000, 0});
    s.equations.push_back({"C1=1e-12", 0, 0});
    d.schematics.push_back(s);
    recorded_graph g;
    g.measurements.push_back({"F", "DB(|S(2,1)|)", std::nullopt});
    d.graphs.push_back(g);
    return d;
}

TEST(DocumentChecks, CleanSchematicPasses) {
    const recorded_document d = two_port();
    const document_findings f = check_schematic(d, d.schematics[0]);
    EXPECT_TRUE(f.clean()) << f.undefined.size() << f.dangling.size() << f.port_faults.size();
    EXPECT_TRUE(notice_for(f).empty());
}

TEST(DocumentChecks, UndefinedVariableIsReported) {
    recorded_document d = two_port();
    d.schematics[0].elements[1].writes.push_back({"Q", "text", quoted("cap_q")});
    // L9 is the only undefined name here: `max` is taken as a function and L2 is the name being
    // defined. Names from element writes come before those from equations, which gives the order
    // cap_q, L9.
    d.schematics[0].equations.push_back({"L2=max(L9, 1)", 0, 0});
    // A quoted name, a pair and a reference to another element's parameter are not variables.
    d.schematics[0].elements[1].writes.push_back({"SUBST", "text", quoted("\"SUB1\"")});
    d.schematics[0].elements[1].writes.push_back({"W", "text", quoted("W1@1")});
    const document_findings f = check_schematic(d, d.schematics[0]);
    EXPECT_EQ(f.undefined, (strings{"cap_q", "L9"}));
    const findings_notice n = notice_for(f);
    EXPECT_EQ(n.title, "Notice!");
    EXPECT_EQ(n.message, "Schematic Has Undefined Variables: cap_q, L9");
    EXPECT_EQ(n.last_line, "SPICE Netlist Not Written");
}

TEST(DocumentChecks, DanglingPinIsReportedUnlessListed) {
    recorded_document d = two_port();
    // Without the wire nothing meets the capacitor's second pin. Port 2 at (2000, 0) now stands
    // alone too, yet only the capacitor is reported.
    d.schematics[0].wires.clear();
    const document_findings f = check_schematic(d, d.schematics[0]);
    EXPECT_EQ(f.dangling, (strings{"CAP.CA1 pin 2 at (1000, 0)"}));
    EXPECT_TRUE(notice_for(f).empty());  // the user notice covers names and ports only
    // The third argument lists points that may stay open; a pin at one of them is not reported.
    EXPECT_TRUE(check_schematic(d, d.schematics[0], {{1000, 0}}).dangling.empty());

    // A pin inside a wire meets it; a wire that passes beside it does not.
    d.schematics[0].wires.push_back({500, 0, 1500, 0});
    EXPECT_TRUE(check_schematic(d, d.schematics[0]).dangling.empty());
    // The same span moved up by 100 no longer touches the pin at (1000, 0), so an overlap in x
    // alone is not enough.
    d.schematics[0].wires.back() = {500, 100, 1500, 100};
    EXPECT_EQ(check_schematic(d, d.schematics[0]).dangling.size(), 1u);
}

TEST(DocumentChecks, PortNumbersAndMeasurements) {
    struct {
        const char* name;
        double first, second;
        const char* measurement;
        strings faults;
    } cases[] = {
        {"port 3 of 2", 1, 3, "DB(|S(2,1)|)", {"port 3 of 2"}},
        {"twice", 1, 1, "DB(|S(1,1)|)", {"port 1 twice"}},
        {"measurement", 1, 2, "DB(|S(3,1)|)", {"DB(|S(3,1)|) of 2 ports"}},
        {"port 0", 0, 2, "VSG", {"port 0 of 2"}},
        // Numbers no synthesis writes, as a hand-edited project may hold them.
        {"nan", std::numeric_limits<double>::quiet_NaN(), 2, "VSG", {"port nan of 2"}},
        {"inf", 1, std::numeric_limits<double>::infinity(), "VSG", {"port inf of 2"}},
        {"half", 1.5, 2, "VSG", {"port 1.5 of 2"}},
        {"huge", 1, 1e300, "VSG", {"port 1e+300 of 2"}},
    };
    // Each case has exactly one fault, so the notice is the fixed text and that fault. In the
    // first case S(2,1) is no fault although no port is numbered 2: a measurement is held against
    // the count of ports, not their numbers. VSG names no ports, which leaves the port number as
    // the only thing tested.
    for (const auto& c : cases) {
        recorded_document d = two_port();
        // Elements 0 and 2 are the ports of `two_port`. They are replaced at the same places, so
        // only their numbers change.
        d.schematics[0].elements[0] = port("PORT.P1", 0, c.first);
        d.schematics[0].elements[2] = port("PORT.P2", 2000, c.second);
        d.graphs[0].measurements[0].text = c.measurement;
        const document_findings f = check_schematic(d, d.schematics[0]);
        EXPECT_EQ(f.port_faults, c.faults) << c.name;
        EXPECT_EQ(notice_for(f).message, "Schematic Has Misnumbered Ports: " + c.faults[0]) << c.name;
    }
    // A goal on another schematic is not this one's.
    recorded_document d = two_port();
    recorded_goal g;
    g.values.document = g.document = "Other";
    g.values.measurement = "DB(|S(5,1)|)";
    d.goals.push_back(g);
    EXPECT_TRUE(check_schematic(d, d.schematics[0]).port_faults.empty());
    // Only the goal's own `document` changes; `values.document` still says "Other". The fault now
    // appears, so the goal's own field decides which schematic it belongs to.
    d.goals[0].document = "F";
    EXPECT_EQ(check_schematic(d, d.schematics[0]).port_faults, (strings{"DB(|S(5,1)|) of 2 ports"}));
}

TEST(DocumentChecks, MeasurementPorts) {
    EXPECT_EQ(measurement_ports("DB(|S(2,1)|)"), (std::vector<int>{2, 1}));
    // Ports come in the order of the text and repeats are kept, so Z(1,1) gives 1 twice. An index
    // pair needs its parentheses and comma: S21 gives nothing.
    EXPECT_EQ(measurement_ports("Re(Z(1,1)) + Y(3,2)"), (std::vector<int>{1, 1, 3, 2}));
    EXPECT_TRUE(measurement_ports("VSG").empty());
    EXPECT_TRUE(measurement_ports("DB(|S21|)").empty());
}

TEST(DocumentChecks, NumbersAndCoordinates) {
    recorded_document d = two_port();
    // A reference, not a copy: the changes below land in `d`, so the document and the schematic
    // passed to the check agree.
    recorded_schematic& s = d.schematics[0];
    s.frequencies = {1e6, std::numeric_limits<double>::infinity()};
    s.elements[1].writes.push_back({"Q", "value", "nan"});
    s.elements.push_back(part("RES.RE1", "RES", 20000000, 0));
    s.elements.back().writes.push_back({"R", "value", "1"});
    s.wires.push_back({-10000001, 0, 0, 0});
    // The listed open points are themselves far out of range and are not reported; only what the
    // schematic holds is. Findings run from frequencies through elements to wires, and the valid
    // 1e6 is left out.
    const document_findings f = check_schematic(d, s, {{20000000, 0}, {20001000, 0}});
    EXPECT_EQ(f.bad_numbers, (strings{"frequency inf", "CAP.CA1.Q value nan", "RES.RE1 at (20000000, 0)",
                                      "wire (-10000001, 0) (0, 0)"}));
}

}  // namespace
}  // namespace calvera::host
