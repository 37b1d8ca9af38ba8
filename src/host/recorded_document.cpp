// The canonical text of a recorded document and the line diff that test failures print.
#include <algorithm>
#include <ostream>
#include <vector>

#include "host/canonical_text.h"
#include "host/recording_host.h"

namespace calvera::host {

namespace {

std::string integer_list(std::initializer_list<std::int32_t> values) {
    std::string out;
    for (const std::int32_t v : values) {
        out += ' ';
        out += std::to_string(v);
    }
    return out;
}

std::string optional_number(const char* label, const std::optional<double>& v) {
    return v ? std::string(" ") + label + " " + number_text(*v) : std::string{};
}

// An equation "name=number" whose limits leave its own value outside (a page limit on the far
// side of the value, written as given): the document marks it, since no host tuning within the
// limits can keep the value.
bool value_outside_limits(const recorded_equation& q) {
    const std::size_t eq = q.text.find('=');
    double v = 0;
    if (eq == std::string::npos || !read_number(std::string_view(q.text).substr(eq + 1), v)) return false;
    return (q.upper && v > *q.upper) || (q.lower && v < *q.lower);
}

class text_writer {
public:
    void line(int depth, const std::string& text) {
        out_.append(static_cast<std::size_t>(2 * depth), ' ');
        out_ += text;
        out_ += '\n';
    }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

std::string optional_integer(const char* label, const std::optional<std::int32_t>& v) {
    return v ? std::string(" ") + label + " " + std::to_string(*v) : std::string{};
}

std::string layer_text(const layer_values& l) {
    return "layer " + quoted(l.name) + " " + number_text(l.offset) + " " + number_text(l.thickness) + " " +
           std::to_string(l.flag);
}

void write_process(text_writer& w, const recorded_process& p) {
    for (const auto* list : {&p.line_types, &p.layer_stacks}) {
        for (const recorded_layered_item& i : *list) {
            w.line(0, std::string(list == &p.line_types ? "line_type " : "layer_stack ") + quoted(i.name));
            for (const layer_values& l : i.layers) w.line(1, layer_text(l));
        }
    }
    for (const recorded_material& m : p.materials) {
        const material_values& v = m.values;
        w.line(0, "material " + quoted(v.name) + " values" + integer_list({v.a, v.b, v.c, v.d, v.e}) + " " +
                      number_text(v.f) + integer_list({v.g, v.h, v.i, v.j, v.k}) +
                      optional_integer("flag1", m.flag1) + optional_integer("flag2", m.flag2) +
                      optional_integer("flag3", m.flag3));
    }
    for (const recorded_em_mapping& m : p.em_mappings) {
        w.line(0, "em_mapping " + quoted(m.name));
        for (const recorded_mapping_entry& e : m.entries)
            w.line(1, "entry " + quoted(e.layer) + optional_integer("em_layer", e.em_layer) +
                          (e.via ? std::string(" via ") + (*e.via ? "1" : "0") : std::string{}) +
                          (e.line_type ? " line_type " + quoted(*e.line_type) : std::string{}));
    }
}

void write_schematic(text_writer& w, const recorded_schematic& s) {
    w.line(0, "schematic " + quoted(s.name) + (s.use_project_frequencies ? "" : " own_frequencies"));
    for (const double f : s.frequencies) w.line(1, "frequency " + number_text(f));
    for (const recorded_element& e : s.elements) {
        w.line(1, "element " + quoted(e.name) + " model " + quoted(e.model) + " at" + integer_list({e.x, e.y}) +
                      " rotation " + std::to_string(e.rotation) + " mirror " + std::to_string(e.mirror) +
                      " reserved " + std::to_string(e.reserved) + (e.enabled ? "" : " disabled") +
                      (e.cell_flag != 0 ? " cell_flag " + std::to_string(e.cell_flag) : std::string{}));
        for (const recorded_parameter_write& p : e.writes)
            w.line(2, "parameter " + quoted(p.parameter) + " " + p.operation + " " + p.value);
    }
    for (const recorded_wire& r : s.wires) w.line(1, "wire" + integer_list({r.x1, r.y1, r.x2, r.y2}));
    for (const recorded_equation& q : s.equations)
        w.line(1, "equation " + quoted(q.text) + " at" + integer_list({q.x, q.y}) + (q.tune ? " tune" : "") +
                      (q.optimize ? " optimize" : "") + (q.constrained ? " constrained" : "") +
                      optional_number("upper", q.upper) + optional_number("lower", q.lower) +
                      (value_outside_limits(q) ? " value_outside_limits" : ""));
    for (const text_values& n : s.notes)
        w.line(1, "note " + quoted(n.text) + " at" + integer_list({n.x, n.y}) + " size " + std::to_string(n.size) +
                      " font " + quoted(n.font) + " flags" + integer_list({n.flag1, n.flag2}));
    if (s.window_activations != 0) w.line(1, "window_activations " + std::to_string(s.window_activations));
    for (const recorded_setting& o : s.layout.options) w.line(1, "layout_option " + o.key + " " + o.value);
    if (s.layout.views_opened != 0) w.line(1, "layout_views " + std::to_string(s.layout.views_opened));
    for (const std::int32_t code : s.layout.finishes) w.line(1, "layout_finish " + std::to_string(code));
    if (s.layout.window_activations != 0)
        w.line(1, "layout_window_activations " + std::to_string(s.layout.window_activations));
    if (s.query_flags != 0) w.line(1, "query_flags " + std::to_string(s.query_flags));
}

void write_graph(text_writer& w, const recorded_graph& g) {
    w.line(0, "graph " + quoted(g.name) + " type " + std::to_string(g.type));
    for (const recorded_measurement& m : g.measurements)
        w.line(1, "measurement " + quoted(m.text) + " document " + quoted(m.document) +
                      (m.entry_flag ? " entry_flag " + std::to_string(*m.entry_flag) : std::string{}));
    for (const recorded_axis& a : g.axes) {
        if (!a.minimum && !a.maximum && !a.scale_kind) continue;  // an axis as the host made it
        w.line(1, "axis " + quoted(a.name) + optional_number("minimum", a.minimum) +
                      optional_number("maximum", a.maximum) +
                      (a.scale_kind ? " scale " + std::to_string(*a.scale_kind) : std::string{}));
    }
}

void write_goal(text_writer& w, const recorded_goal& g) {
    const goal_values& v = g.values;
    w.line(0, "goal " + quoted(v.document) + " " + quoted(v.measurement) + " kind " + std::to_string(v.kind) +
                  " weight " + number_text(v.weight) + " range " + std::to_string(v.range_code) + " " +
                  number_text(v.x1) + " " + number_text(v.x2) + " line " + std::to_string(v.line_code) + " " +
                  number_text(v.y1) + " " + number_text(v.y2) + " level " + std::to_string(v.level_code) +
                  (g.document == v.document ? std::string{} : " document " + quoted(g.document)));
}

}  // namespace

std::string recorded_document::text() const {
    text_writer w;
    for (const recorded_schematic& s : schematics) write_schematic(w, s);
    for (const recorded_graph& g : graphs) write_graph(w, g);
    for (const recorded_goal& g : goals) write_goal(w, g);
    for (const recorded_data_file& d : data_files)
        w.line(0, "data_file " + quoted(d.name) + " path " + quoted(d.path) + " arguments" + integer_list({d.a, d.b}) +
                      " bytes " + quoted(d.bytes));
    for (const recorded_em_structure& e : em_structures) {
        w.line(0, "em_structure " + quoted(e.name));
        for (const recorded_setting& o : e.options) w.line(1, "option " + o.key + " " + o.value);
        if (e.em_setting) w.line(1, "em_setting " + std::to_string(*e.em_setting));
    }
    write_process(w, process);
    if (simulations != 0) w.line(0, "simulations " + std::to_string(simulations));
    return w.take();
}

std::string variant_text(const variant_value& value) {
    if (const auto* b = std::get_if<bool>(&value)) return std::string("bool ") + (*b ? "1" : "0");
    if (const auto* i = std::get_if<std::int32_t>(&value)) return "int " + std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value)) return "number " + number_text(*d);
    return "text " + quoted(std::get<std::string>(value));
}

void PrintTo(const recorded_document& document, std::ostream* out) { *out << "\n" << document.text(); }

namespace {

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

std::string line_diff(std::string_view expected, std::string_view actual) {
    if (expected == actual) return {};
    const std::vector<std::string_view> a = split_lines(expected);
    const std::vector<std::string_view> b = split_lines(actual);
    const std::size_t n = a.size(), m = b.size();
    // Longest common subsequence from the ends, then one walk from the front.
    std::vector<std::vector<std::uint32_t>> common(n + 1, std::vector<std::uint32_t>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    std::string out;
    const auto emit = [&](const char* mark, std::string_view line) {
        out += mark;
        out += line;
        out += '\n';
    };
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) {
            emit("  ", a[i++]);
            ++j;
        } else if (j < m && (i == n || common[i][j + 1] >= common[i + 1][j])) {
            emit("+ ", b[j++]);
        } else {
            emit("- ", a[i++]);
        }
    }
    return out;
}

}  // namespace calvera::host
