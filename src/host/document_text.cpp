// Writing and reading the document host's project file.
#include "host/document_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

#include "host/canonical_text.h"

namespace calvera::host {

std::string write_project_text(const host_project& project) {
    std::string out = document_format_line;
    out += '\n';
    for (const auto& [kind, factor] : project.units) {
        out += "unit ";
        out += std::to_string(kind);
        out += ' ';
        out += number_text(factor);
        out += '\n';
    }
    out += project.document.text();
    return out;
}

namespace {

struct read_error {
    std::string reason;
};

// The words of one line: bare words and quoted texts, separated by single blanks.
class line_words {
public:
    explicit line_words(std::string_view rest) : rest_(rest) {}

    bool done() const { return rest_.empty(); }
    std::string_view peek_word() const { return rest_.substr(0, rest_.find(' ')); }

    std::string word() {
        if (rest_.empty()) throw read_error{"a field is missing"};
        if (rest_.front() == '"') throw read_error{"a word was expected, not a text"};
        const std::size_t end = rest_.find(' ');
        std::string w(rest_.substr(0, end));
        advance(end);
        return w;
    }
    void keyword(std::string_view k) {
        if (word() != k) throw read_error{"\"" + std::string(k) + "\" was expected"};
    }
    std::string text() {
        std::string out;
        if (!read_quoted(rest_, out)) throw read_error{"a quoted text does not read"};
        if (!rest_.empty()) {
            if (rest_.front() != ' ') throw read_error{"a blank is missing after a text"};
            rest_.remove_prefix(1);
            if (rest_.empty()) throw read_error{"the line ends in a blank"};
        }
        return out;
    }
    double number() {
        double v = 0;
        const std::string w = word();
        if (!read_number(w, v)) throw read_error{"\"" + w.substr(0, 40) + "\" is not a number"};
        return v;
    }
    std::int32_t integer() {
        const std::string w = word();
        std::int32_t v = 0;
        const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
        if (r.ec != std::errc() || r.ptr != w.data() + w.size())
            throw read_error{"\"" + w.substr(0, 40) + "\" is not a whole number within the 32-bit range"};
        return v;
    }
    // The rest of the line as one raw field (a parameter's value).
    std::string rest() {
        if (rest_.empty()) throw read_error{"a field is missing"};
        std::string r(rest_);
        rest_ = {};
        return r;
    }
    void end() const {
        if (!rest_.empty()) throw read_error{"the line has more fields than its item takes"};
    }
    bool optional_keyword(std::string_view k) {
        if (rest_.empty() || peek_word() != k) return false;
        word();
        return true;
    }

private:
    void advance(std::size_t end) {
        if (end == std::string_view::npos) {
            rest_ = {};
            return;
        }
        rest_.remove_prefix(end + 1);
        if (rest_.empty()) throw read_error{"the line ends in a blank"};
    }
    std::string_view rest_;
};

bool flag_word(const std::string& w) {
    if (w == "1") return true;
    if (w == "0") return false;
    throw read_error{"a flag must be 0 or 1"};
}

void read_parameter(line_words& w, recorded_element& e) {
    recorded_parameter_write p;
    p.parameter = w.text();
    p.operation = w.word();
    p.value = w.rest();
    if (p.operation == "text") {
        std::string_view in = p.value;
        std::string unused;
        if (!read_quoted(in, unused) || !in.empty()) throw read_error{"a parameter text does not read"};
    } else if (p.operation == "value" || p.operation == "upper" || p.operation == "lower") {
        double v = 0;
        if (!read_number(p.value, v)) throw read_error{"a parameter number does not read"};
    } else if (p.operation == "tune" || p.operation == "optimize" || p.operation == "constrained") {
        flag_word(p.value);
    } else {
        throw read_error{"unknown parameter operation \"" + p.operation.substr(0, 40) + "\""};
    }
    e.writes.push_back(std::move(p));
}

void read_schematic_item(line_words& w, const std::string& key, recorded_schematic& s) {
    if (key == "frequency") {
        s.frequencies.push_back(w.number());
    } else if (key == "element") {
        recorded_element e;
        e.name = w.text();
        w.keyword("model");
        e.model = w.text();
        w.keyword("at");
        e.x = w.integer();
        e.y = w.integer();
        w.keyword("rotation");
        e.rotation = w.integer();
        w.keyword("mirror");
        e.mirror = w.integer();
        w.keyword("reserved");
        e.reserved = w.integer();
        e.enabled = !w.optional_keyword("disabled");
        s.elements.push_back(std::move(e));
    } else if (key == "wire") {
        recorded_wire r;
        r.x1 = w.integer();
        r.y1 = w.integer();
        r.x2 = w.integer();
        r.y2 = w.integer();
        s.wires.push_back(r);
    } else if (key == "equation") {
        recorded_equation q;
        q.text = w.text();
        w.keyword("at");
        q.x = w.integer();
        q.y = w.integer();
        q.tune = w.optional_keyword("tune");
        q.optimize = w.optional_keyword("optimize");
        q.constrained = w.optional_keyword("constrained");
        if (w.optional_keyword("upper")) q.upper = w.number();
        if (w.optional_keyword("lower")) q.lower = w.number();
        s.equations.push_back(std::move(q));
    } else if (key == "note") {
        text_values n;
        n.text = w.text();
        w.keyword("at");
        n.x = w.integer();
        n.y = w.integer();
        w.keyword("size");
        n.size = w.integer();
        w.keyword("font");
        n.font = w.text();
        w.keyword("flags");
        n.flag1 = w.integer();
        n.flag2 = w.integer();
        s.notes.push_back(std::move(n));
    } else if (key == "window_activations") {
        s.window_activations = w.integer();
    } else {
        throw read_error{"unknown item \"" + key.substr(0, 40) + "\" in a schematic"};
    }
}

void read_graph_item(line_words& w, const std::string& key, recorded_graph& g) {
    if (key == "measurement") {
        recorded_measurement m;
        m.text = w.text();
        w.keyword("document");
        m.document = w.text();
        if (w.optional_keyword("entry_flag")) m.entry_flag = w.integer();
        g.measurements.push_back(std::move(m));
    } else if (key == "axis") {
        recorded_axis a;
        a.name = w.text();
        if (w.optional_keyword("minimum")) a.minimum = w.number();
        if (w.optional_keyword("maximum")) a.maximum = w.number();
        if (w.optional_keyword("scale")) a.scale_kind = w.integer();
        if (!a.minimum && !a.maximum && !a.scale_kind) throw read_error{"an axis without settings"};
        g.axes.push_back(std::move(a));
    } else {
        throw read_error{"unknown item \"" + key.substr(0, 40) + "\" in a graph"};
    }
}

void read_top_item(line_words& w, const std::string& key, host_project& p) {
    recorded_document& d = p.document;
    if (key == "schematic") {
        recorded_schematic s;
        s.name = w.text();
        s.use_project_frequencies = !w.optional_keyword("own_frequencies");
        d.schematics.push_back(std::move(s));
    } else if (key == "graph") {
        recorded_graph g;
        g.name = w.text();
        w.keyword("type");
        g.type = w.integer();
        d.graphs.push_back(std::move(g));
    } else if (key == "goal") {
        recorded_goal g;
        goal_values& v = g.values;
        v.document = w.text();
        v.measurement = w.text();
        w.keyword("kind");
        v.kind = w.integer();
        w.keyword("weight");
        v.weight = w.number();
        w.keyword("range");
        v.range_code = w.integer();
        v.x1 = w.number();
        v.x2 = w.number();
        w.keyword("line");
        v.line_code = w.integer();
        v.y1 = w.number();
        v.y2 = w.number();
        w.keyword("level");
        v.level_code = w.integer();
        g.document = w.optional_keyword("document") ? w.text() : v.document;
        d.goals.push_back(std::move(g));
    } else if (key == "data_file") {
        recorded_data_file f;
        f.name = w.text();
        w.keyword("path");
        f.path = w.text();
        w.keyword("arguments");
        f.a = w.integer();
        f.b = w.integer();
        w.keyword("bytes");
        f.bytes = w.text();
        d.data_files.push_back(std::move(f));
    } else if (key == "em_structure") {
        d.em_structures.push_back({w.text()});
    } else if (key == "simulations") {
        d.simulations = w.integer();
    } else if (key == "unit") {
        const std::int32_t kind = w.integer();
        p.units[kind] = w.number();
    } else {
        throw read_error{"unknown item \"" + key.substr(0, 40) + "\""};
    }
}

}  // namespace

project_read read_project_text(std::string_view text) {
    project_read out;
    host_project p;
    enum class parent { none, schematic, graph, element };
    parent last_top = parent::none;
    bool in_element = false;
    std::size_t number = 0;
    try {
        bool first = true;
        while (!text.empty()) {
            ++number;
            const std::size_t end = text.find('\n');
            if (end == std::string_view::npos) throw read_error{"the last line has no line end"};
            std::string_view line = text.substr(0, end);
            text.remove_prefix(end + 1);
            if (first) {
                if (line != document_format_line) throw read_error{"not a calvera host document"};
                first = false;
                continue;
            }
            std::size_t depth = 0;
            while (depth < line.size() && line[depth] == ' ') ++depth;
            if (depth % 2 != 0) throw read_error{"an odd indentation"};
            depth /= 2;
            line_words w(line.substr(2 * depth));
            const std::string key = w.word();
            if (depth == 0) {
                read_top_item(w, key, p);
                last_top = key == "schematic" ? parent::schematic : key == "graph" ? parent::graph : parent::none;
                in_element = false;
            } else if (depth == 1 && last_top == parent::schematic) {
                read_schematic_item(w, key, p.document.schematics.back());
                in_element = key == "element";
            } else if (depth == 1 && last_top == parent::graph) {
                read_graph_item(w, key, p.document.graphs.back());
            } else if (depth == 2 && in_element && key == "parameter") {
                read_parameter(w, p.document.schematics.back().elements.back());
            } else {
                throw read_error{"an item at the wrong depth"};
            }
            w.end();
        }
        if (first) {
            number = 1;
            throw read_error{"the file is empty"};
        }
    } catch (const read_error& e) {
        out.line = number;
        out.reason = e.reason;
        return out;
    }
    out.ok = true;
    out.project = std::move(p);
    return out;
}

}  // namespace calvera::host
