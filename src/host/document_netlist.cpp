// The SPICE netlist of a recorded schematic: expressions, pins, nodes and the element lines.
#include "host/document_netlist.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <sstream>

#include "host/canonical_text.h"

namespace calvera::host {
namespace {

// ---- expressions ----------------------------------------------------------------------------

bool name_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
// "@" and "$" may follow the first character, so a reference to another element's parameter is
// read as one name, which the schematic checks then recognise by its "@".
bool name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '@' || c == '$';
}

constexpr double expression_pi = 3.14159265358979323846;
// One limit serves two counts: the nesting inside a text and the depth of equations that use
// equations. Both use the call stack, so a very long chain ends in a failed read instead of a
// stack overflow.
constexpr int deepest_nesting = 64;

// Recursive descent over one text; names go to `lookup`, which gives false for a name that
// does not resolve. Nesting (of parentheses and of equations) is limited.
class expression_reader {
public:
    // The reader keeps a view of the text and a reference to `lookup`, so both must outlive it.
    // Callers pass a named std::function, because one converted from a lambda in the call itself
    // would be gone before read() runs.
    expression_reader(std::string_view text, const std::function<bool(const std::string&, double&)>& lookup,
                      int depth)
        : text_(text), lookup_(lookup), depth_(depth) {}

    // Succeeds only when the whole text is used up, so "2 3" fails after the 2. A true result
    // speaks of the syntax alone: a name that did not resolve shows in resolved(), and the value
    // is then of no use.
    bool read(double& value) {
        if (depth_ > deepest_nesting) return false;
        if (!sum(value)) return false;
        skip();
        return at_ == text_.size();
    }
    bool resolved() const { return resolved_; }

private:
    void skip() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    // Skips spaces even when the character does not match, which is harmless because spaces have
    // no meaning between the parts of an expression.
    bool take(char c) {
        skip();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // Works from left to right, so 5-2-1 gives 2. Each term is a whole product, which is how "*"
    // and "/" bind more tightly than "+" and "-".
    bool sum(double& v) {
        if (!product(v)) return false;
        for (;;) {
            double r = 0;
            if (take('+')) {
                if (!product(r)) return false;
                v += r;
            } else if (take('-')) {
                if (!product(r)) return false;
                v -= r;
            } else {
                return true;
            }
        }
    }
    // Also from left to right: 8/4*2 gives 4. A division by zero is not refused here; it gives an
    // infinity or NaN by the floating-point rules.
    bool product(double& v) {
        if (!unary(v)) return false;
        for (;;) {
            double r = 0;
            if (take('*')) {
                if (!unary(r)) return false;
                v *= r;
            } else if (take('/')) {
                if (!unary(r)) return false;
                v /= r;
            } else {
                return true;
            }
        }
    }
    // Each sign and each parenthesis passes through here once, so this is the one place that
    // counts nesting. "--2" uses three levels and gives 2. At the limit the count is not put back,
    // which does not matter because the failure ends the whole read.
    bool unary(double& v) {
        if (++nesting_ > deepest_nesting) return false;
        bool ok = false;
        if (take('-')) {
            ok = unary(v);
            v = -v;
        } else if (take('+')) {
            ok = unary(v);
        } else {
            ok = primary(v);
        }
        --nesting_;
        return ok;
    }
    bool primary(double& v) {
        skip();
        if (at_ >= text_.size()) return false;
        if (take('(')) return sum(v) && take(')');
        const char c = text_[at_];
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') return number(v);
        if (!name_start(c)) return false;
        const std::size_t start = at_;
        while (at_ < text_.size() && name_char(text_[at_])) ++at_;
        const std::string name(text_.substr(start, at_ - start));
        skip();
        // A name before "(" must be one of the four functions, and any other fails the read
        // instead of going to `lookup`. That is how a text such as "S(2,1)" is told from an
        // expression.
        if (at_ < text_.size() && text_[at_] == '(') {
            static const std::set<std::string> one = {"abs", "tan"}, two = {"max", "min"};
            if (!one.count(name) && !two.count(name)) return false;
            ++at_;
            double a = 0, b = 0;
            if (!sum(a)) return false;
            // The second argument is read for max and min only. For abs and tan a comma meets the
            // test for ")" below and fails the read.
            if (two.count(name) && !(take(',') && sum(b))) return false;
            if (!take(')')) return false;
            v = name == "abs" ? std::fabs(a) : name == "tan" ? std::tan(a) : name == "max" ? std::max(a, b)
                                                                                              : std::min(a, b);
            return true;
        }
        // Tested before `lookup`, so an equation named "pi" does not change the constant, and pi
        // does not appear among the names of a text.
        if (name == "pi") {
            v = expression_pi;
            return true;
        }
        // An unresolved name counts as 0 and reading goes on, so that one pass finds all the
        // undefined names of a text and not just the first.
        if (!lookup_(name, v)) {
            resolved_ = false;
            v = 0;
        }
        return true;
    }
    bool number(double& v) {
        const std::size_t start = at_;
        while (at_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.'))
            ++at_;
        // The exponent is taken only when a digit follows it. In "2e-3" it belongs to the number;
        // in "2e" the number ends after the 2 and the "e" left over makes the read fail.
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            std::size_t e = at_ + 1;
            if (e < text_.size() && (text_[e] == '+' || text_[e] == '-')) ++e;
            if (e < text_.size() && std::isdigit(static_cast<unsigned char>(text_[e]))) {
                at_ = e;
                while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
            }
        }
        return read_number(text_.substr(start, at_ - start), v);
    }

    std::string_view text_;
    const std::function<bool(const std::string&, double&)>& lookup_;
    int depth_;
    std::size_t at_ = 0;
    int nesting_ = 0;
    bool resolved_ = true;
};

// Evaluates a text, going into each equation it names. `open` holds the equations now being
// evaluated: with a=b and b=a, the second visit to "a" finds it open and reports it as undefined
// instead of running for ever. `undefined` is added to, not cleared, so a caller can gather names
// over several texts.
bool evaluate_in(std::string_view text, const std::map<std::string, std::string>& equations, double& value,
                 std::vector<std::string>& undefined, std::set<std::string>& open, int depth) {
    const std::function<bool(const std::string&, double&)> lookup = [&](const std::string& name, double& v) {
        const auto it = equations.find(name);
        if (it == equations.end() || open.count(name)) {
            if (std::find(undefined.begin(), undefined.end(), name) == undefined.end()) undefined.push_back(name);
            return false;
        }
        open.insert(name);
        const bool ok = evaluate_in(it->second, equations, v, undefined, open, depth + 1);
        // The name is closed again after use, so a text such as "W+W" may use an equation twice.
        // Only a name met inside its own evaluation counts as a cycle.
        open.erase(name);
        return ok;
    };
    expression_reader reader(text, lookup, depth);
    return reader.read(value) && reader.resolved();
}

}  // namespace

// Splits each equation at its first "=" and trims spaces from the name: "W = 2*H" is stored as "W"
// with the text " 2*H", whose leading space the reader skips. Of two equations with the same name
// the later one counts, and a text without "=" is left out.
std::map<std::string, std::string> schematic_equations(const recorded_schematic& s) {
    std::map<std::string, std::string> out;
    for (const recorded_equation& q : s.equations) {
        const std::size_t eq = q.text.find('=');
        if (eq == std::string::npos) continue;
        std::string name = q.text.substr(0, eq);
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front()))) name.erase(name.begin());
        out[name] = q.text.substr(eq + 1);
    }
    return out;
}

// Every name is accepted with a dummy value, so the result tells only whether the syntax is right.
// On false, `names` may already hold the names met before the error, and the caller must not use
// them. Equations are not followed into their own texts.
bool expression_names(std::string_view text, std::vector<std::string>& names) {
    const std::function<bool(const std::string&, double&)> lookup = [&](const std::string& name, double& v) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        v = 1;
        return true;
    };
    expression_reader reader(text, lookup, 0);
    double v = 0;
    return reader.read(v);
}

// Gives false for a syntax error as well as for an undefined name, and only the second adds to
// `undefined`. A caller that needs the reason must look at both.
bool evaluate_expression(std::string_view text, const std::map<std::string, std::string>& equations, double& value,
                         std::vector<std::string>& undefined) {
    std::set<std::string> open;
    return evaluate_in(text, equations, value, undefined, open, 0);
}

// ---- pins ------------------------------------------------------------------------------------

namespace {

// Models with pins at (0, 0) and (1000, 0). A model added to one of these tables also needs its
// branch in write_element, or it is passed as known and leaves no more than its comment line in
// the netlist.
const std::set<std::string_view> two_pin_models = {"CAP", "IND",  "RES",  "CAPQ",   "INDQ", "SRC",
                                                    "PRL", "PLC",  "PLCQ", "PRLC", "RLGC_Tx"};
// Models drawn longer than one symbol: as long as the group of symbols they stand for.
const std::map<std::string_view, std::int64_t> long_models = {{"SLC", 1300}, {"SLCQ", 1300}, {"SRLC", 1800}, {"SRL", 1500}};
const std::set<std::string_view> one_pin_models = {"PORT", "PORT_TN", "GND"};
// The ideal transformer: primary pins (0, 0) and (0, 200), secondary pins (1000, 0) and
// (1000, 200), the first of each pair its dotted end.
constexpr std::string_view transformer_model = "XFMR";
// The coupled-coil block of a lumped ladder (two shunt coils with their mutual inductance),
// placed turned by -90 degrees and mirrored: the first coil from pin 1 to pin 2, the second from
// pin 3 to pin 4, pins 1 and 3 their dotted ends. In its own frame the pins are (0, 0),
// (1000, 0), (0, 300) and (1000, 300); on the schematic the coils stand from the rail down at
// x and x + 300, over the grounds the ladder puts under them.
constexpr std::string_view coupled_coil_model = "MUC2";
// The op-amp of an active stage: inverting input (0, 0), non-inverting input (0, 400), output
// (900, 200) and the reference its output is measured from (500, 500), where element creation
// puts its ground. Written as an ideal amplifier: a voltage-controlled voltage source of gain
// 1e9 between the inputs.
constexpr std::string_view op_amp_model = "OPAMP";
constexpr double op_amp_gain = 1e9;
// A line whose far end is shorted to its reference: one pin, the line's start; a resistor drawn
// as an R-C line to ground.
constexpr std::string_view shorted_line_model = "RLGC_TxS";
// The stubs of a line filter drawn without a physical medium: a shunt stub of one pin (its far
// end open or shorted), and a series stub of two pins 200 apart across its direction (the line
// between them, its far end open or shorted).
constexpr std::string_view open_stub_model = "RLGC_Txo", shorted_stub_model = "RLGC_Txs";
constexpr std::string_view open_series_stub_model = "RLGC_TxO2", shorted_series_stub_model = "RLGC_TxS2";

// Mirrors first and turns afterwards, and the order matters for the result. Each quarter turn maps
// (x, y) to (y, -x). A rotation of -90 becomes 270, three such steps, which take (1000, 0) through
// (0, -1000) and (-1000, 0) to (0, 1000). What is left under 90 degrees is dropped.
pin_point turn(pin_point p, const recorded_element& e) {
    if (e.mirror != 0) p.y = -p.y;
    int r = ((e.rotation % 360) + 360) % 360;
    for (; r >= 90; r -= 90) p = {p.y, -p.x};
    return {p.x + e.x, p.y + e.y};
}

}  // namespace

// The order of the pins is part of the contract: write_element picks its nodes by index and the
// checks number pins by it. An unknown model gives an empty list. Disabled elements get their pins
// like the others, so a caller that cares must test `enabled` itself.
std::vector<pin_point> element_pins(const recorded_element& e) {
    std::vector<pin_point> local;
    if (one_pin_models.count(e.model) || e.model == shorted_line_model || e.model == open_stub_model ||
        e.model == shorted_stub_model)
        local = {{0, 0}};
    else if (e.model == open_series_stub_model || e.model == shorted_series_stub_model) local = {{0, 0}, {0, 200}};
    else if (e.model == "PRC") local = {{0, 0}, {700, 0}};
    else if (const auto it = long_models.find(e.model); it != long_models.end()) local = {{0, 0}, {it->second, 0}};
    else if (two_pin_models.count(e.model)) local = {{0, 0}, {1000, 0}};
    else if (e.model == transformer_model) local = {{0, 0}, {0, 200}, {1000, 0}, {1000, 200}};
    else if (e.model == coupled_coil_model) local = {{0, 0}, {1000, 0}, {0, 300}, {1000, 300}};
    else if (e.model == op_amp_model) local = {{0, 0}, {0, 400}, {900, 200}, {500, 500}};
    std::vector<pin_point> out;
    for (const pin_point& p : local) out.push_back(turn(p, e));
    return out;
}

// The ends of the wire count as on it. The box test keeps the point between the ends, which the
// cross product alone would not, since that is zero along the whole endless line.
bool point_on_wire(pin_point p, const recorded_wire& w) {
    const std::int64_t x1 = std::min(w.x1, w.x2), x2 = std::max(w.x1, w.x2);
    const std::int64_t y1 = std::min(w.y1, w.y2), y2 = std::max(w.y1, w.y2);
    if (p.x < x1 || p.x > x2 || p.y < y1 || p.y > y2) return false;
    // On the segment itself: the cross product of the two directions is zero.
    const std::int64_t dx = std::int64_t(w.x2) - w.x1, dy = std::int64_t(w.y2) - w.y1;
    // For a wire from (0, 0) to (1000, 500), the point (500, 250) gives 1000*250 - 500*500 = 0 and
    // is on it, while (500, 300) gives 50000 and is not. The arithmetic is in 64-bit integers, so
    // no tolerance is needed.
    return dx * (p.y - w.y1) - dy * (p.x - w.x1) == 0;
}

// Must agree with element_pins: write_element indexes the pins of a known model without testing
// how many there are. "PORT_TN" is known here although the netlist leaves it out.
bool netlist_model_known(std::string_view model) {
    return two_pin_models.count(model) || one_pin_models.count(model) || long_models.count(model) || model == "PRC" ||
           model == transformer_model || model == coupled_coil_model || model == op_amp_model ||
           model == shorted_line_model || model == open_stub_model || model == shorted_stub_model ||
           model == open_series_stub_model || model == shorted_series_stub_model;
}

// ---- the netlist -----------------------------------------------------------------------------

namespace {

// Union-find over the points of the schematic.
class node_sets {
public:
    // Equal coordinates give the same id, which is what joins two pins that meet at a point
    // without a wire. A new point starts as a set of its own.
    int point(pin_point p) {
        const auto [it, added] = ids_.emplace(p, static_cast<int>(parent_.size()));
        if (added) parent_.push_back(it->second);
        return it->second;
    }
    // Shortens the path as it climbs by pointing each node visited at its grandparent, so later
    // searches are quicker. The root returned holds only until the next join, which may put it
    // under another.
    int find(int i) {
        while (parent_[static_cast<std::size_t>(i)] != i) {
            parent_[static_cast<std::size_t>(i)] = parent_[static_cast<std::size_t>(parent_[static_cast<std::size_t>(i)])];
            i = parent_[static_cast<std::size_t>(i)];
        }
        return i;
    }
    void join(int a, int b) { parent_[static_cast<std::size_t>(find(a))] = find(b); }
    const std::map<pin_point, int>& points() const { return ids_; }

private:
    std::map<pin_point, int> ids_;
    std::vector<int> parent_;
};

struct element_values {
    std::map<std::string, recorded_parameter_write> last;  // by parameter: the last value or text
};

// Later writes replace earlier ones, so a tuned value written after the first is the one used.
// Other operations are skipped and cannot hide the value.
element_values values_of(const recorded_element& e) {
    element_values v;
    for (const recorded_parameter_write& w : e.writes)
        if (w.operation == "value" || w.operation == "text") v.last[w.parameter] = w;
    return v;
}

// Turns one schematic into netlist text: points are joined into nodes first, then each element
// writes its lines, then the ports and the sweep follow. It keeps references to the schematic and
// the units, which must outlive it.
class netlist_builder {
public:
    netlist_builder(const recorded_schematic& s, const netlist_units& units)
        : s_(s), units_(units), equations_(schematic_equations(s)) {}

    // The order is fixed. Node numbers are given by set, so all joins must come before the first
    // element line, and the analysis needs the ports that the element lines collect. The result is
    // moved out at the end, so a builder is good for one call.
    document_netlist build() {
        join_points();
        out_.text = "* " + s_.name + "\n";
        int port_count = 0;
        for (const recorded_element& e : s_.elements) write_element(e, port_count);
        write_analysis();
        out_.text += ".end\n";
        return std::move(out_);
    }

private:
    // A parameter's number: the number written, or the text evaluated and multiplied by the
    // unit factor of the quantity.
    std::optional<double> number(const recorded_element& e, const element_values& v, const std::string& name,
                                 int unit_kind) {
        // A parameter that was not written gives nothing and is no fault, which lets callers use
        // defaults. One that is written but cannot be read or evaluated is also listed in
        // `unevaluable`.
        const auto it = v.last.find(name);
        if (it == v.last.end()) return std::nullopt;
        double x = 0;
        if (it->second.operation == "value") {
            if (read_number(it->second.value, x)) return x;
        } else {
            std::string_view in = it->second.value;
            std::string text;
            // Only a text is multiplied by the unit factor; a plain value is returned as it
            // stands. With a factor of 1e-12, the text "2*5" gives 1e-11.
            if (read_quoted(in, text) &&
                evaluate_expression(text, equations_, x, out_.undefined))
                return x * units_.of(unit_kind);
        }
        out_.unevaluable.push_back(e.name + "." + name);
        return std::nullopt;
    }

    void join_points() {
        for (const recorded_wire& w : s_.wires) nodes_.join(nodes_.point({w.x1, w.y1}), nodes_.point({w.x2, w.y2}));
        for (const recorded_element& e : s_.elements) {
            // A disabled element adds no points and joins nothing, so a disabled ground does not
            // ground its node.
            if (!e.enabled) continue;
            for (const pin_point& p : element_pins(e)) nodes_.point(p);
            // A resistor whose value is the number 0 makes its two pins one node. This has to
            // happen here, before any node is numbered, because write_element gives such a
            // resistor no netlist line.
            if (e.model == "RES") {
                const element_values v = values_of(e);
                const auto it = v.last.find("R");
                double r = 1;
                if (it != v.last.end() && it->second.operation == "value" && read_number(it->second.value, r) &&
                    r == 0) {
                    const std::vector<pin_point> pins = element_pins(e);
                    nodes_.join(nodes_.point(pins[0]), nodes_.point(pins[1]));
                }
            }
        }
        // Points inside a wire join it.
        std::vector<std::pair<pin_point, int>> all(nodes_.points().begin(), nodes_.points().end());
        // Handles pins and wire ends that touch the middle of a wire. Two wires that merely cross
        // stay apart, because the crossing is no recorded point; a pin or wire end at the crossing
        // joins both. `all` is a copy of the points, complete because every wire end and enabled
        // pin is already entered.
        for (const recorded_wire& w : s_.wires) {
            const int end = nodes_.point({w.x1, w.y1});
            for (const auto& [p, id] : all)
                if (point_on_wire(p, w)) nodes_.join(id, end);
        }
        // Comes after the last join, since the set stores roots and a later join could make one of
        // them stale.
        for (const recorded_element& e : s_.elements)
            if (e.enabled && e.model == "GND")
                for (const pin_point& p : element_pins(e)) ground_.insert(nodes_.find(nodes_.point(p)));
    }

    // Numbers are given on first request, so they follow the order of the elements in the
    // schematic. Points of one set share a root and so a number, and a set with a ground pin is
    // node 0, the ground of SPICE.
    int node(pin_point p) {
        const int root = nodes_.find(nodes_.point(p));
        if (ground_.count(root)) return 0;
        const auto [it, added] = numbers_.emplace(root, next_node_);
        if (added) ++next_node_;
        return it->second;
    }
    // Takes numbers from the same counter as node(), so an added node cannot fall on one of the
    // schematic's.
    int internal_node() { return next_node_++; }

    // Counts each letter on its own, so names do not clash within a kind. The first resistor of 50
    // ohms from node 1 to ground becomes "R1 1 0 50".
    std::string line_of(char letter, const std::string& nodes, const std::string& value) {
        return std::string(1, letter) + std::to_string(++count_[letter]) + " " + nodes + " " + value + "\n";
    }

    // The list filled here is what document_host::save counts for its notice, so an element left
    // out must go through this method to be reported.
    void comment(const recorded_element& e, const char* why) {
        out_.commented.push_back(e.name);
        out_.text += "* " + e.name + " (" + e.model + ") " + why + "\n";
    }

    // A two-terminal piece of a model, written between two nodes.
    using piece = std::function<void(const std::string&, const std::string&)>;

    piece resistor(double r) {
        return [this, r](const std::string& a, const std::string& b) {
            out_.text += line_of('R', a + " " + b, number_text(r));
        };
    }
    // A capacitor with its Q as a parallel resistor Q/(wC).
    piece capacitor(double c, std::optional<double> q) {
        // The resistor's value is an expression in ngspice's "hertz", so Q stays the same over the
        // sweep. With Q 100 and 1e-9 F at 1 MHz it is about 15.9 kilohms. A Q of 0 or none means a
        // capacitor without loss.
        return [this, c, q](const std::string& a, const std::string& b) {
            out_.text += line_of('C', a + " " + b, number_text(c));
            if (q && *q != 0)
                out_.text += line_of('R', a + " " + b, "R={" + number_text(*q) + "/(2*pi*hertz*" + number_text(c) + ")}");
        };
    }
    // An inductor with its Q as a series resistor wL/Q.
    piece inductor(double l, std::optional<double> q) {
        return [this, l, q](const std::string& a, const std::string& b) {
            // Without a Q the coil stands alone and needs no extra node, and this test also keeps
            // the division by Q below from meeting 0. With Q 50 and 1e-6 H at 1 MHz the series
            // resistor is about 0.126 ohm.
            if (!q || *q == 0) {
                out_.text += line_of('L', a + " " + b, number_text(l));
                return;
            }
            const std::string x = std::to_string(internal_node());
            out_.text += line_of('L', a + " " + x, number_text(l));
            out_.text += line_of('R', x + " " + b, "R={2*pi*hertz*" + number_text(l) + "/" + number_text(*q) + "}");
        };
    }
    // Chains the pieces through new nodes and lets the last one end on b. Three pieces from 1 to 2
    // run 1-x, x-y, y-2 and use two internal nodes. A piece may add a node of its own, as a coil
    // with a Q does.
    void series(const std::string& a, const std::string& b, const std::vector<piece>& pieces) {
        std::string from = a;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const std::string to = i + 1 == pieces.size() ? b : std::to_string(internal_node());
            pieces[i](from, to);
            from = to;
        }
    }
    void parallel(const std::string& a, const std::string& b, const std::vector<piece>& pieces) {
        for (const piece& p : pieces) p(a, b);
    }

    // The tests run from general to special. Disabled and unknown elements leave before any pin is
    // indexed, and the one-pin models before pins[1] is read. An element without a needed value
    // becomes a comment line and the netlist goes on.
    void write_element(const recorded_element& e, int& port_count) {
        if (!e.enabled) return comment(e, "disabled: not in the netlist");
        if (!netlist_model_known(e.model) || e.model == "PORT_TN") return comment(e, "not in the netlist");
        // A ground needs no line, because join_points has already made its set node 0.
        if (e.model == "GND") return;
        const element_values v = values_of(e);
        const std::vector<pin_point> pins = element_pins(e);
        if (e.model == "PORT") {
            ++port_count;
            const auto p = number(e, v, "P", 0);
            const auto z = number(e, v, "Z", 4);
            // A hand-edited "nan" numbers no port (the schematic's checks say so); it has no
            // place in the order of the ports either.
            if (p && std::isnan(*p)) return comment(e, "without a port number: not in the netlist");
            const int n = node(pins[0]);
            // The clamp comes before the cast because a value beyond the range of int would be
            // undefined behaviour. A port without a readable number takes its place in the order
            // of the ports, counted from 1.
            const int number = p ? static_cast<int>(std::clamp(*p, -1e9, 1e9)) : port_count;
            out_.port_nodes[number] = n;
            // An impedance that is absent or cannot be evaluated counts as 50 ohms.
            ports_.push_back({number, n, z.value_or(50.0)});
            return;
        }
        // For these two models the far end is tied to ground, which is also the line's reference.
        if (e.model == shorted_line_model || e.model == shorted_stub_model)
            return write_line(e, v, std::to_string(node(pins[0])), "0");
        // The open end gets a new node that no other element reaches, so nothing loads it.
        if (e.model == open_stub_model)
            return write_line(e, v, std::to_string(node(pins[0])), std::to_string(internal_node()));
        const std::string a = std::to_string(node(pins[0])), b = std::to_string(node(pins[1]));
        // In a series stub the second pin is the line's reference, not ground. The open stub ends
        // on a node of its own; the shorted one below ends on that reference, so the line's input
        // stands between the two pins.
        if (e.model == open_series_stub_model) return write_line(e, v, a, std::to_string(internal_node()), b);
        if (e.model == shorted_series_stub_model) return write_line(e, v, a, b, b);
        const std::string& m = e.model;
        if (m == coupled_coil_model) {
            const auto l1 = number(e, v, "L1", 3), l2 = number(e, v, "L2", 3), k = number(e, v, "K1_2", 0);
            if (!l1 || !l2 || !k) return comment(e, "without a value: not in the netlist");
            // The winding resistances are optional and looked up only when written; without one
            // the coil is written with no series resistor.
            const std::optional<double> r1 = v.last.count("R1") ? number(e, v, "R1", 4) : std::nullopt;
            const std::optional<double> r2 = v.last.count("R2") ? number(e, v, "R2", 4) : std::nullopt;
            const std::string c1 = std::to_string(node(pins[2])), d1 = std::to_string(node(pins[3]));
            out_.text += "* " + e.name + "\n";
            // Writes one coil and returns its number, which the coupling line below needs and
            // line_of does not give. It shares the "L" counter with line_of, so the numbers stay
            // unique among all coils.
            const auto coil = [&](const std::string& from, const std::string& to, double l, const std::optional<double>& r) {
                const int n = ++count_['L'];
                if (r && *r != 0) {
                    const std::string mid = std::to_string(internal_node());
                    out_.text += "L" + std::to_string(n) + " " + from + " " + mid + " " + number_text(l) + "\n";
                    out_.text += line_of('R', mid + " " + to, number_text(*r));
                } else {
                    out_.text += "L" + std::to_string(n) + " " + from + " " + to + " " + number_text(l) + "\n";
                }
                return n;
            };
            // The dotted ends, pins 1 and 3, are written as the first node of each coil, which is
            // what sets the sign of the coupling in SPICE. In a netlist without other coils the
            // last line reads "K1 L1 L2" and the coefficient.
            const int first = coil(a, b, *l1, r1), second = coil(c1, d1, *l2, r2);
            out_.text += "K" + std::to_string(++count_['K']) + " L" + std::to_string(first) + " L" +
                         std::to_string(second) + " " + number_text(*k) + "\n";
            return;
        }
        if (m == op_amp_model) {
            const std::string out = std::to_string(node(pins[2])), ref = std::to_string(node(pins[3]));
            out_.text += "* " + e.name + "\n";
            // In an E line the controlling pair is written plus before minus, so b, the
            // non-inverting input, comes before a. The key 'A' only picks a counter and does not
            // appear in the name.
            out_.text += "EOPAMP" + std::to_string(++count_['A']) + " " + out + " " + ref + " " + b + " " + a + " " +
                         number_text(op_amp_gain) + "\n";
            return;
        }
        if (m == transformer_model) {
            // Secondary voltage N times the primary's; the primary draws N times the current the
            // secondary gives, sensed by a 0 V source in the secondary's lead.
            const auto n = number(e, v, "N", 0);
            if (!n) return comment(e, "without a value: not in the netlist");
            const std::string s1 = std::to_string(node(pins[2])), s2 = std::to_string(node(pins[3]));
            const std::string inner = std::to_string(internal_node());
            out_.text += "* " + e.name + "\n";
            const int k = ++count_['X'];
            const std::string sense = "VXFMR" + std::to_string(k);
            // With N = 2, 1 V across the primary gives 2 V on the secondary, and 1 A taken from
            // the secondary draws 2 A from the primary, so the power is the same on both sides.
            // The inner node is there to put the sensing source in the path of the secondary
            // current.
            out_.text += "EXFMR" + std::to_string(k) + " " + inner + " " + s2 + " " + a + " " + b + " " + number_text(*n) + "\n";
            out_.text += sense + " " + inner + " " + s1 + " DC 0\n";
            out_.text += "FXFMR" + std::to_string(k) + " " + a + " " + b + " " + sense + " " + number_text(*n) + "\n";
            return;
        }
        // The values a model needs; a missing one leaves the element out, as a comment.
        const auto need = [&](const char* name, int unit) { return number(e, v, name, unit); };
        const auto has = [&](const char* name) { return v.last.count(name) != 0; };
        // The first name that was written decides, so the order of the list is a preference:
        // "CAPQ" takes Q before QC, while the capacitor of "SLCQ" takes QC before Q. If that one
        // cannot be evaluated the others are not tried and the part is written without loss.
        const auto q_of = [&](std::initializer_list<const char*> names) -> std::optional<double> {
            for (const char* n : names)
                if (has(n)) return need(n, 0);
            return std::nullopt;
        };
        // The RLGC line (a resistor drawn as an R-C line among them) reads its own values.
        if (m == "RLGC_Tx") return write_line(e, v, a, b);
        // The needed values are read off the letters of the model name, and "IND" and "INDQ" are
        // named because they have no "L". This works only for the models that get this far:
        // "RLGC_Tx" also holds both letters and has to return before.
        const bool uses_c = m.find('C') != std::string::npos;
        const bool uses_l = m.find('L') != std::string::npos || m == "IND" || m == "INDQ";
        const bool uses_r = m == "RES" || m == "SRC" || m == "PRC" || m == "SRL" || m == "PRL" || m == "SRLC" ||
                            m == "PRLC";
        std::optional<double> c, l, r;
        if (uses_c && !(c = need("C", 2))) return comment(e, "without a value: not in the netlist");
        if (uses_l && !(l = need("L", 3))) return comment(e, "without a value: not in the netlist");
        if (uses_r && !(r = need("R", 4))) return comment(e, "without a value: not in the netlist");
        // Written only once all needed values are there, so an element left out has its reason as
        // its one line and no empty heading.
        out_.text += "* " + e.name + "\n";
        if (m == "CAP") parallel(a, b, {capacitor(*c, std::nullopt)});
        else if (m == "CAPQ") parallel(a, b, {capacitor(*c, q_of({"Q", "QC"}))});
        else if (m == "SRC") series(a, b, {resistor(*r), capacitor(*c, std::nullopt)});
        else if (m == "PRC") parallel(a, b, {capacitor(*c, std::nullopt), resistor(*r)});
        else if (m == "IND") parallel(a, b, {inductor(*l, std::nullopt)});
        else if (m == "INDQ") parallel(a, b, {inductor(*l, q_of({"Q", "QL"}))});
        else if (m == "SRL") series(a, b, {inductor(*l, std::nullopt), resistor(*r)});
        else if (m == "PRL") parallel(a, b, {inductor(*l, std::nullopt), resistor(*r)});
        else if (m == "SLC") series(a, b, {capacitor(*c, std::nullopt), inductor(*l, std::nullopt)});
        else if (m == "SLCQ") series(a, b, {capacitor(*c, q_of({"QC", "Q"})), inductor(*l, q_of({"QL"}))});
        else if (m == "SRLC") series(a, b, {resistor(*r), inductor(*l, std::nullopt), capacitor(*c, std::nullopt)});
        else if (m == "PLC") parallel(a, b, {inductor(*l, std::nullopt), capacitor(*c, std::nullopt)});
        else if (m == "PLCQ") parallel(a, b, {inductor(*l, q_of({"QL", "Q"})), capacitor(*c, q_of({"QC"}))});
        else if (m == "PRLC") parallel(a, b, {resistor(*r), inductor(*l, std::nullopt), capacitor(*c, std::nullopt)});
        else if (m == "RES") {
            if (*r == 0) out_.text += "* a short: " + a + " " + b + "\n";
            else parallel(a, b, {resistor(*r)});
        }
    }

    // An RLGC line from node a to node b over the reference node (ground unless given), as an
    // LTRA line.
    void write_line(const recorded_element& e, const element_values& v, const std::string& a, const std::string& b,
                    const std::string& reference = "0") {
        const auto len = number(e, v, "Len", 6), ll = number(e, v, "L", 3), rr = number(e, v, "R", 4);
        const auto cc = number(e, v, "C", 2), g = number(e, v, "G", 0);
        // Length, inductance and capacitance are required; a missing R or G counts as 0, a line
        // without that loss.
        if (!len || !ll || !cc) return comment(e, "without a value: not in the netlist");
        out_.text += "* " + e.name + "\n";
        // Each line gets a model of its own, numbered like the line: the first reads "O1 a 0 b 0
        // LTRA1" when ground is the reference. Lines with equal values do not share one.
        const std::string model = "LTRA" + std::to_string(++count_['O']);
        out_.text += "O" + std::to_string(count_['O']) + " " + a + " " + reference + " " + b + " " + reference + " " +
                     model + "\n";
        out_.text += ".model " + model + " LTRA R=" + number_text(rr.value_or(0)) + " L=" + number_text(*ll) +
                     " G=" + number_text(g.value_or(0)) + " C=" + number_text(*cc) + " LEN=" + number_text(*len) +
                     "\n";
    }

    void write_analysis() {
        // The elements may stand in any order in the schematic, and sorting makes the driven port
        // and the order of the printed voltages follow the port numbers.
        std::sort(ports_.begin(), ports_.end(), [](const port& a, const port& b) { return a.number < b.number; });
        for (const port& p : ports_) {
            const std::string n = std::to_string(p.node), z = number_text(p.z);
            // The port with the lowest number is driven by 1 V behind its impedance and the others
            // end in theirs. With two 50-ohm ports at nodes 1 and 2 and node 3 the next free one,
            // this gives "V1 3 0 AC 1", "RPORT1 3 1 50" and "RPORT2 2 0 50".
            if (p.number == ports_.front().number) {
                // With no impedance the source sits on the port's node itself; a resistor of 0
                // ohms is avoided.
                if (p.z == 0) {
                    out_.text += "V1 " + n + " 0 AC 1\n";
                } else {
                    const std::string source = std::to_string(internal_node());
                    out_.text += "V1 " + source + " 0 AC 1\n";
                    out_.text += "RPORT" + std::to_string(p.number) + " " + source + " " + n + " " + z + "\n";
                }
            } else {
                out_.text += "RPORT" + std::to_string(p.number) + " " + n + " 0 " + z + "\n";
            }
        }
        // Nodes that only capacitors reach (between two series capacitors, for one) have no
        // operating point: ngspice's shunt of 1e15 ohm on every node gives them one (it moves the
        // response of a 50-ohm ladder by a few 1e-14), written only when such a node exists.
        if (has_node_without_dc_path(out_.text)) out_.text += ".options rshunt=1e15\n";
        // The sweep line takes only the lowest frequency, the highest and the count, so a copy is
        // sorted and the schematic's own list keeps its order. The empty list is handled first
        // because front() and back() need an element.
        std::vector<double> f = s_.frequencies;
        std::sort(f.begin(), f.end());
        if (f.empty())
            out_.text += "* no frequencies of its own: a sweep over 1 kHz to 1 GHz\n.ac dec 20 1000 1e9\n";
        else if (f.size() == 2 && f.front() != f.back())
            // ngspice 39 runs a linear sweep of two points as one point: the midpoint is added.
            out_.text += ".ac lin 3 " + number_text(f.front()) + " " + number_text(f.back()) + "\n";
        else
            out_.text += ".ac lin " + std::to_string(f.size()) + " " + number_text(f.front()) + " " +
                         number_text(f.back()) + "\n";
        if (!ports_.empty()) {
            out_.text += ".print ac";
            for (const port& p : ports_) out_.text += " v(" + std::to_string(p.node) + ")";
            out_.text += "\n";
        }
    }

    struct port {
        int number, node;
        double z;
    };

    const recorded_schematic& s_;
    const netlist_units& units_;
    std::map<std::string, std::string> equations_;
    node_sets nodes_;
    // Roots of the grounded sets, valid because no join follows once it is filled.
    std::set<int> ground_;
    // Root of a set to its node number; ground is not in it.
    std::map<int, int> numbers_;
    // Starts at 1 because 0 is ground.
    int next_node_ = 1;
    std::map<char, int> count_;
    std::vector<port> ports_;
    document_netlist out_;
};

}  // namespace

// Works on the finished text, so it sees the port resistors and sources too, and it must know each
// kind of line the builder writes. For "C1 1 2" and "C2 2 0" alone, node 2 is joined to nothing
// and the result is true.
bool has_node_without_dc_path(const std::string& netlist) {
    // The nodes joined by elements that conduct at direct current: resistors, inductors,
    // voltage sources (and the output pair of a controlled voltage source) and the conductors of
    // an LTRA line; ground is node 0.
    std::map<std::string, std::string> parent;
    // Enters a name it has not met as a set of its own, then points each name on the way straight
    // at the root. It is a std::function because a lambda cannot call itself by name.
    const std::function<std::string(const std::string&)> root = [&](const std::string& n) -> std::string {
        auto it = parent.find(n);
        if (it == parent.end()) {
            parent[n] = n;
            return n;
        }
        if (it->second == n) return n;
        const std::string r = root(it->second);
        parent[n] = r;
        return r;
    };
    const auto join = [&](const std::string& a, const std::string& b) { parent[root(a)] = root(b); };
    std::istringstream in(netlist);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
        // Comments, dot commands and continuation lines hold no element, and their words must not
        // be taken for nodes.
        if (kind == '*' || kind == '.' || kind == '+') continue;
        std::istringstream words(line);
        std::string name, n1, n2, n3, n4;
        words >> name >> n1 >> n2 >> n3 >> n4;
        if (n1.empty() || n2.empty()) continue;
        // Both names are entered before the kind is looked at; otherwise a node that only
        // capacitors touch would not be in the map and could not be found below.
        root(n1);
        root(n2);
        switch (kind) {
            case 'R': case 'L': case 'V': case 'E': join(n1, n2); break;
            case 'O':
                // The words of an O line are near end, near reference, far end, far reference, so
                // the first joins the third and the second the fourth. The two conductors are not
                // joined to each other.
                join(n1, n3);
                join(n2, n4);
                break;
            default: break;  // capacitors and current-driven parts carry no direct current
        }
    }
    const std::string ground = root("0");
    // Calling root() inside the loop is allowed, because every name here is already in the map: it
    // changes values but inserts nothing.
    for (const auto& [node, up] : parent)
        if (root(node) != ground) return true;
    return false;
}

document_netlist write_document_netlist(const recorded_schematic& s, const netlist_units& units) {
    return netlist_builder(s, units).build();
}

}  // namespace calvera::host
