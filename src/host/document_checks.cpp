// Checks of a recorded schematic: names, open pins, port numbers, numbers and coordinates.
#include "host/document_checks.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "host/canonical_text.h"

namespace calvera::host {
namespace {

// Keeps the order of first use and lists a repeated item once, so ten elements that use the same
// undefined name give the user a single entry.
void add_once(std::vector<std::string>& list, const std::string& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

std::string point_text(std::int64_t x, std::int64_t y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// The test is negated because a comparison with NaN is false: written as v > largest_coordinate it
// would let NaN pass as near. A coordinate of exactly 1e7 or -1e7 still counts as near.
bool far(double v) { return !(std::fabs(v) <= largest_coordinate); }

// (a): the names of one expression text that are neither equations nor references.
// Names that a "Name" parameter gives an element (a substrate "SUB1", a stack-up) count as
// defined: lines and steps refer to their substrate by it.
void check_names(const std::string& text, const std::map<std::string, std::string>& equations,
                 const std::vector<std::string>& element_names, document_findings& out) {
    // The names go to a local list first: the reader may have collected some before it meets a
    // syntax error, and a text that is no expression must report none of them.
    std::vector<std::string> names;
    if (!expression_names(text, names)) return;  // not an expression: a name, a pair, a file
    for (const std::string& n : names)
        if (!equations.count(n) && n.find('@') == std::string::npos &&
            std::find(element_names.begin(), element_names.end(), n) == element_names.end())
            add_once(out.undefined, n);
}

}  // namespace

// Tries each "(" that follows a letter as the start of a port list. In "DB(|S(2,1)|)" the bracket
// after B is followed by "|" and gives nothing, while the one after S gives 2 and 1. Repeats are
// kept, so "S(1,1)" gives 1 twice.
std::vector<int> measurement_ports(const std::string& text) {
    std::vector<int> ports;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '(' || i == 0 || !std::isalpha(static_cast<unsigned char>(text[i - 1]))) continue;
        std::size_t j = i + 1;
        std::vector<int> here;
        for (;;) {
            const std::size_t start = j;
            long long v = 0;
            // At most nine digits are read, which keeps the value below 1e9 and the cast to int
            // exact. A tenth digit then stands where a comma or ")" is expected, and the whole
            // list is dropped.
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) && j - start < 9)
                v = v * 10 + (text[j++] - '0');
            if (j == start) break;
            here.push_back(static_cast<int>(v));
            if (j < text.size() && text[j] == ',') {
                ++j;
                continue;
            }
            break;
        }
        // The numbers count only once the list is closed, so "S(2,x)" and an unfinished "S(2,1"
        // add no ports.
        if (!here.empty() && j < text.size() && text[j] == ')') ports.insert(ports.end(), here.begin(), here.end());
    }
    return ports;
}

document_findings check_schematic(const recorded_document& document, const recorded_schematic& s,
                                  const std::vector<pin_point>& open_ends) {
    document_findings out;
    const std::map<std::string, std::string> equations = schematic_equations(s);

    // (a)
    std::vector<std::string> element_names;
    // This pass must be complete before any text is checked, since an element may refer to a
    // substrate that stands later in the list.
    for (const recorded_element& e : s.elements)
        for (const recorded_parameter_write& w : e.writes) {
            std::string_view in = w.value;
            std::string text;
            if (w.operation == "text" && w.parameter == "Name" && read_quoted(in, text)) element_names.push_back(text);
        }
    for (const recorded_element& e : s.elements)
        for (const recorded_parameter_write& w : e.writes) {
            if (w.operation != "text" || w.parameter == "Name") continue;
            std::string_view in = w.value;
            std::string text;
            if (read_quoted(in, text)) check_names(text, equations, element_names, out);
        }
    for (const auto& [name, text] : equations) check_names(text, equations, element_names, out);

    // (b)
    std::map<pin_point, int> pin_count;
    // All pins are counted before any is judged, so the result does not depend on the order of the
    // elements. A pin that meets no other has a count of 1, its own.
    for (const recorded_element& e : s.elements)
        for (const pin_point& p : element_pins(e)) ++pin_count[p];
    for (const recorded_element& e : s.elements) {
        const std::vector<pin_point> pins = element_pins(e);
        // Besides the one-pin elements this passes over models that element_pins does not know,
        // which have no pins at all.
        if (pins.size() < 2) continue;
        for (std::size_t k = 0; k < pins.size(); ++k) {
            const pin_point p = pins[k];
            if (pin_count[p] > 1) continue;
            if (std::find(open_ends.begin(), open_ends.end(), p) != open_ends.end()) continue;
            if (std::any_of(s.wires.begin(), s.wires.end(), [&](const recorded_wire& w) { return point_on_wire(p, w); }))
                continue;
            out.dangling.push_back(e.name + " pin " + std::to_string(k + 1) + " at " + point_text(p.x, p.y));
        }
    }

    // (c)
    // Each port's number; one that is no whole number (a hand-edited "nan", "inf" or "1.5")
    // is kept as its text and numbers no port.
    struct port_number {
        int number = 0;
        std::string text;  // the written value when it is no whole number
    };
    std::vector<port_number> numbers;
    for (const recorded_element& e : s.elements) {
        if (e.model != "PORT" && e.model != "PORT_TN") continue;
        // A port without a P write keeps 0, which is below the first valid number and is reported
        // as "port 0 of N". Of several readable values the last one counts.
        double p = 0;
        std::string written;
        for (const recorded_parameter_write& w : e.writes)
            if (w.parameter == "P" && w.operation == "value" && read_number(w.value, p)) written = w.value;
        // The range is tested before the cast, because converting a double that does not fit an
        // int is undefined behaviour.
        if (std::isfinite(p) && p == std::floor(p) && std::fabs(p) <= 1e9) {
            numbers.push_back({static_cast<int>(p), {}});
        } else {
            numbers.push_back({0, written});
        }
    }
    // Faulty ports are counted too. When every number lies in 1 to n and none comes twice, the
    // numbers must be 1 to n without a gap, so no separate test for gaps is needed: ports 1 and 3
    // give "port 3 of 2".
    const int n = static_cast<int>(numbers.size());
    std::set<int> seen;
    for (const port_number& p : numbers) {
        const std::string shown = p.text.empty() ? std::to_string(p.number) : p.text;
        if (!p.text.empty() || p.number < 1 || p.number > n)
            add_once(out.port_faults, "port " + shown + " of " + std::to_string(n));
        else if (!seen.insert(p.number).second)
            add_once(out.port_faults, "port " + shown + " twice");
    }
    // A text with two ports out of range is still one entry: "S(3,4)" on a two-port schematic is
    // listed once, because both faults give the same words.
    const auto check_measurement = [&](const std::string& text) {
        for (const int p : measurement_ports(text))
            if (p < 1 || p > n) add_once(out.port_faults, text + " of " + std::to_string(n) + " ports");
    };
    for (const recorded_graph& g : document.graphs)
        for (const recorded_measurement& m : g.measurements)
            if (m.document == s.name) check_measurement(m.text);
    for (const recorded_goal& g : document.goals)
        if (g.document == s.name) check_measurement(g.values.measurement);

    // (d)
    for (const double f : s.frequencies)
        if (!std::isfinite(f)) add_once(out.bad_numbers, "frequency " + number_text(f));
    for (const recorded_element& e : s.elements) {
        if (far(e.x) || far(e.y)) add_once(out.bad_numbers, e.name + " at " + point_text(e.x, e.y));
        for (const recorded_parameter_write& w : e.writes) {
            double v = 0;
            // Text writes belong to check (a). Under every other operation name, not "value"
            // alone, a number that is not finite is reported.
            if (w.operation == "text") continue;
            if (read_number(w.value, v) && !std::isfinite(v))
                add_once(out.bad_numbers, e.name + "." + w.parameter + " " + w.operation + " " + w.value);
        }
    }
    for (const recorded_wire& w : s.wires)
        if (far(w.x1) || far(w.y1) || far(w.x2) || far(w.y2))
            add_once(out.bad_numbers, "wire " + point_text(w.x1, w.y1) + " " + point_text(w.x2, w.y2));
    for (const recorded_equation& q : s.equations) {
        if (far(q.x) || far(q.y)) add_once(out.bad_numbers, "equation " + q.text + " at " + point_text(q.x, q.y));
        if ((q.upper && !std::isfinite(*q.upper)) || (q.lower && !std::isfinite(*q.lower)))
            add_once(out.bad_numbers, "equation " + q.text + " bounds");
    }
    for (const text_values& t : s.notes)
        if (far(t.x) || far(t.y)) add_once(out.bad_numbers, "note at " + point_text(t.x, t.y));
    return out;
}

// Undefined names come first and hide misnumbered ports until they are cured. Dangling pins and
// bad numbers give no notice here, so document_host::save still writes the netlist of a schematic
// that has only those.
findings_notice notice_for(const document_findings& findings) {
    const auto joined = [](const std::vector<std::string>& items) {
        std::string out;
        for (const std::string& s : items) out += (out.empty() ? "" : ", ") + s;
        return out;
    };
    if (!findings.undefined.empty())
        return {"Notice!", "Schematic Has Undefined Variables: " + joined(findings.undefined),
                "SPICE Netlist Not Written"};
    if (!findings.port_faults.empty())
        return {"Notice!", "Schematic Has Misnumbered Ports: " + joined(findings.port_faults),
                "SPICE Netlist Not Written"};
    return {};
}

}  // namespace calvera::host
