// Writing and reading the document host's project file.
#include "host/document_text.h"

#include <charconv>
#include <initializer_list>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>
#include <variant>
#include <vector>

#include "host/canonical_text.h"

namespace calvera::host {

// The unit lines stand at depth 0 between the format line, which read_project_text compares in
// full before anything else, and the document's own text. A project with factor 0.5 for kind 2
// gets the line "unit 2 " followed by number_text(0.5).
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

// Thrown by the field readers below and caught in read_project_text, which adds the line number.
// The readers therefore need not know where in the text they are.
struct read_error {
    std::string reason;
};

// The words of one line: bare words and quoted texts, separated by single blanks.
class line_words {
public:
    // Keeps a view, not a copy, so the characters must outlive the object and stay unchanged while
    // it is in use.
    explicit line_words(std::string_view rest) : rest_(rest) {}

    bool done() const { return rest_.empty(); }
    // Looks without consuming. With no blank left, find gives npos and substr returns the whole
    // remainder; at the end of the line the result is empty.
    std::string_view peek_word() const { return rest_.substr(0, rest_.find(' ')); }

    // Takes the characters up to the next blank and consumes that blank too, so the remainder
    // starts right at the next field. Two blanks in a row give an empty word, which then fails as
    // a keyword, number or integer.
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
    // read_quoted moves rest_ past the closing quote; the one blank after it is removed here, so
    // text() leaves the line in the same state as word() does. A quoted text may hold blanks,
    // which is why it cannot go through word().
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
        // At most 40 characters of the word go into the message, so a damaged line cannot blow it
        // up.
        if (!read_number(w, v)) throw read_error{"\"" + w.substr(0, 40) + "\" is not a number"};
        return v;
    }
    std::int32_t integer() {
        const std::string w = word();
        std::int32_t v = 0;
        // from_chars ignores the locale and takes neither a leading blank nor a plus sign. The
        // pointer check refuses trailing characters such as "12x", and 2147483648 fails through
        // the error code because it does not fit.
        const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
        if (r.ec != std::errc() || r.ptr != w.data() + w.size())
            throw read_error{"\"" + w.substr(0, 40) + "\" is not a whole number within the 32-bit range"};
        return v;
    }
    // The rest of the line as one raw field (a parameter's value).
    std::string rest() {
        // Blanks and quotes stay in the returned field. The line counts as finished afterwards, so
        // nothing can be read behind a parameter's value.
        if (rest_.empty()) throw read_error{"a field is missing"};
        std::string r(rest_);
        rest_ = {};
        return r;
    }
    // Called after each item line, so surplus or misplaced fields stop the read instead of being
    // dropped silently.
    void end() const {
        if (!rest_.empty()) throw read_error{"the line has more fields than its item takes"};
    }
    // Consumes the word only on a match. Optional fields must therefore stand in the order in
    // which the reader asks for them: one that comes too early or too late stays unread and makes
    // end() throw.
    bool optional_keyword(std::string_view k) {
        if (rest_.empty() || peek_word() != k) return false;
        word();
        return true;
    }

private:
    // Takes the position of the blank behind a word, or npos for the last word of the line. From
    // "at 5 7" with end 2, the remainder becomes "5 7". A blank with nothing behind it is an
    // error, as in text().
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

// Only the exact words "0" and "1" pass. read_parameter calls this for the check alone and ignores
// the result.
bool flag_word(const std::string& w) {
    if (w == "1") return true;
    if (w == "0") return false;
    throw read_error{"a flag must be 0 or 1"};
}

// A variant value as variant_text writes it; the text is returned as written.
std::string variant_field(line_words& w) {
    // The value is parsed and written again rather than copied, so "int 007" comes back as "int
    // 7". read_parameter relies on this to detect values that are not in the written form.
    const std::string kind = w.word();
    if (kind == "bool") return kind + " " + (flag_word(w.word()) ? "1" : "0");
    if (kind == "int") return kind + " " + std::to_string(w.integer());
    if (kind == "number") return kind + " " + number_text(w.number());
    if (kind == "text") return kind + " " + quoted(w.text());
    throw read_error{"unknown value kind \"" + kind.substr(0, 40) + "\""};
}

// A setting's key: a quoted name or a number, as written.
std::string key_field(line_words& w) {
    // The quotes are put back around a name, so the name "3" and the number 3 remain different
    // keys. On an exhausted line the call falls through to integer(), which reports the missing
    // field.
    if (!w.done() && w.peek_word().substr(0, 1) == "\"") return quoted(w.text());
    return std::to_string(w.integer());
}

// One field of an item line: the keyword written in front of it (none: nullptr) and the member
// it is read into, as a quoted text, a whole number or a number.
template <class T>
struct field {
    const char* keyword;
    // The member's own type selects the alternative, and through it the read_value overload. A
    // member of a further type needs both an alternative here and an overload below.
    std::variant<std::string T::*, std::int32_t T::*, double T::*> into;
};

void read_value(line_words& w, std::string& v) { v = w.text(); }
void read_value(line_words& w, std::int32_t& v) { v = w.integer(); }
void read_value(line_words& w, double& v) { v = w.number(); }

// The fields of `item` in the order the line holds them.
template <class T>
void read_fields(line_words& w, T& item, std::initializer_list<field<T>> fields) {
    // The list order is the file format: "wire 0 0 1000 0" fills x1, y1, x2 and y2 in that order.
    // Reordering a list changes which values land in which members, without an error when the
    // types agree.
    for (const field<T>& f : fields) {
        if (f.keyword != nullptr) w.keyword(f.keyword);
        std::visit([&](auto member) { read_value(w, item.*member); }, f.into);
    }
}

recorded_setting setting_fields(line_words& w) {
    recorded_setting o;
    // Key and value are read in separate statements because each call consumes part of the line.
    o.key = key_field(w);
    o.value = variant_field(w);
    return o;
}

// Stores the value as raw text and only checks that it fits the operation; no converted number or
// flag is kept. The write is appended to the element, so the writes keep their order in the file.
void read_parameter(line_words& w, recorded_element& e) {
    recorded_parameter_write p;
    p.parameter = w.text();
    p.operation = w.word();
    p.value = w.rest();
    if (p.operation == "text") {
        std::string_view in = p.value;
        std::string unused;
        // read_quoted advances the view, so a remainder after the closing quote means that
        // something follows the text, which is refused.
        if (!read_quoted(in, unused) || !in.empty()) throw read_error{"a parameter text does not read"};
    } else if (p.operation == "value" || p.operation == "upper" || p.operation == "lower") {
        double v = 0;
        if (!read_number(p.value, v)) throw read_error{"a parameter number does not read"};
    } else if (p.operation == "tune" || p.operation == "optimize" || p.operation == "constrained") {
        flag_word(p.value);
    } else if (p.operation == "property" || p.operation == "layout") {
        line_words v(p.value);
        // Comparing with the rebuilt text admits only the form variant_field itself produces: "int
        // 7" passes, while "int 007" and "int 7 8" do not.
        if (variant_field(v) != p.value) throw read_error{"a setting value does not read"};
        v.end();
    } else {
        throw read_error{"unknown parameter operation \"" + p.operation.substr(0, 40) + "\""};
    }
    // The move comes after the line_words over p.value has gone out of scope; moving earlier would
    // leave its view on a moved-from string.
    e.writes.push_back(std::move(p));
}

void read_schematic_item(line_words& w, const std::string& key, recorded_schematic& s) {
    if (key == "frequency") {
        s.frequencies.push_back(w.number());
    } else if (key == "element") {
        using E = recorded_element;
        E e;
        read_fields<E>(w, e,
                       {{nullptr, &E::name},
                        {"model", &E::model},
                        {"at", &E::x},
                        {nullptr, &E::y},
                        {"rotation", &E::rotation},
                        {"mirror", &E::mirror},
                        {"reserved", &E::reserved}});
        // The word appears only for a disabled element; its absence means enabled. It must come
        // before "cell_flag".
        e.enabled = !w.optional_keyword("disabled");
        if (w.optional_keyword("cell_flag")) {
            const std::int32_t flag = w.integer();
            // The range is checked on the 32-bit value before narrowing. A cast alone would turn
            // 40000 into -25536.
            if (flag < -32768 || flag > 32767) throw read_error{"a cell flag outside the 16-bit range"};
            e.cell_flag = static_cast<std::int16_t>(flag);
        }
        s.elements.push_back(std::move(e));
    } else if (key == "wire") {
        using R = recorded_wire;
        R r;
        read_fields<R>(w, r, {{nullptr, &R::x1}, {nullptr, &R::y1}, {nullptr, &R::x2}, {nullptr, &R::y2}});
        s.wires.push_back(r);
    } else if (key == "equation") {
        using Q = recorded_equation;
        Q q;
        read_fields<Q>(w, q, {{nullptr, &Q::text}, {"at", &Q::x}, {nullptr, &Q::y}});
        // The three marks and the two limits are each optional but have a fixed order: "upper 5
        // lower 1" reads, while "lower 1 upper 5" leaves "upper" unread and fails at end().
        q.tune = w.optional_keyword("tune");
        q.optimize = w.optional_keyword("optimize");
        q.constrained = w.optional_keyword("constrained");
        if (w.optional_keyword("upper")) q.upper = w.number();
        if (w.optional_keyword("lower")) q.lower = w.number();
        // The word is consumed without being stored; left in place, it would make end() reject the
        // line.
        w.optional_keyword("value_outside_limits");  // derived from the text and the limits when written
        s.equations.push_back(std::move(q));
    } else if (key == "note") {
        using N = text_values;
        N n;
        read_fields<N>(w, n,
                       {{nullptr, &N::text},
                        {"at", &N::x},
                        {nullptr, &N::y},
                        {"size", &N::size},
                        {"font", &N::font},
                        {"flags", &N::flag1},
                        {nullptr, &N::flag2}});
        s.notes.push_back(std::move(n));
    } else if (key == "window_activations") {
        // A repeated line overwrites the earlier count, unlike the items that are appended to a
        // list.
        s.window_activations = w.integer();
    } else if (key == "layout_option") {
        s.layout.options.push_back(setting_fields(w));
    } else if (key == "layout_views") {
        s.layout.views_opened = w.integer();
    } else if (key == "layout_finish") {
        s.layout.finishes.push_back(w.integer());
    } else if (key == "layout_window_activations") {
        s.layout.window_activations = w.integer();
    } else if (key == "query_flags") {
        s.query_flags = w.integer();
    } else {
        // An unknown item ends the whole read instead of being skipped, so a new kind of item
        // needs a branch here before files containing it can be read.
        throw read_error{"unknown item \"" + key.substr(0, 40) + "\" in a schematic"};
    }
}

void read_graph_item(line_words& w, const std::string& key, recorded_graph& g) {
    if (key == "measurement") {
        using M = recorded_measurement;
        M m;
        read_fields<M>(w, m, {{nullptr, &M::text}, {"document", &M::document}});
        if (w.optional_keyword("entry_flag")) m.entry_flag = w.integer();
        g.measurements.push_back(std::move(m));
    } else if (key == "axis") {
        recorded_axis a;
        a.name = w.text();
        if (w.optional_keyword("minimum")) a.minimum = w.number();
        if (w.optional_keyword("maximum")) a.maximum = w.number();
        if (w.optional_keyword("scale")) a.scale_kind = w.integer();
        // An axis line must carry at least one of the three settings; a name alone is refused.
        if (!a.minimum && !a.maximum && !a.scale_kind) throw read_error{"an axis without settings"};
        g.axes.push_back(std::move(a));
    } else {
        throw read_error{"unknown item \"" + key.substr(0, 40) + "\" in a graph"};
    }
}

// Shared by line types and layer stacks, whose "layer" lines have the same four fields without
// keywords.
layer_values layer_fields(line_words& w) {
    using L = layer_values;
    L l;
    read_fields<L>(w, l, {{nullptr, &L::name}, {nullptr, &L::offset}, {nullptr, &L::thickness}, {nullptr, &L::flag}});
    return l;
}

void read_em_structure_item(line_words& w, const std::string& key, recorded_em_structure& e) {
    if (key == "option") e.options.push_back(setting_fields(w));
    else if (key == "em_setting") e.em_setting = w.integer();
    else throw read_error{"unknown item \"" + key.substr(0, 40) + "\" in an EM structure"};
}

void read_mapping_entry(line_words& w, recorded_em_mapping& m) {
    recorded_mapping_entry e;
    e.layer = w.text();
    // The three optional fields keep their initial values when their keyword is missing, and they
    // must appear in this order.
    if (w.optional_keyword("em_layer")) e.em_layer = w.integer();
    if (w.optional_keyword("via")) e.via = flag_word(w.word());
    if (w.optional_keyword("line_type")) e.line_type = w.text();
    m.entries.push_back(std::move(e));
}

// Reads the depth-0 lines. An item that can have children is appended here at once, with its lists
// still empty; the indented lines that follow reach it through back() of the same list.
void read_top_item(line_words& w, const std::string& key, host_project& p) {
    recorded_document& d = p.document;
    if (key == "schematic") {
        recorded_schematic s;
        s.name = w.text();
        // The file names the exception: without "own_frequencies" the schematic uses the project's
        // frequencies.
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
        using G = goal_values;
        // A reference into g, so the fields read through v land in the goal that is appended
        // below.
        G& v = g.values;
        read_fields<G>(w, v,
                       {{nullptr, &G::document},
                        {nullptr, &G::measurement},
                        {"kind", &G::kind},
                        {"weight", &G::weight},
                        {"range", &G::range_code},
                        {nullptr, &G::x1},
                        {nullptr, &G::x2},
                        {"line", &G::line_code},
                        {nullptr, &G::y1},
                        {nullptr, &G::y2},
                        {"level", &G::level_code}});
        // Without the trailing "document" field, the goal takes the document named among its
        // values. This must follow read_fields, which fills v.document.
        g.document = w.optional_keyword("document") ? w.text() : v.document;
        d.goals.push_back(std::move(g));
    } else if (key == "data_file") {
        using F = recorded_data_file;
        F f;
        read_fields<F>(w, f,
                       {{nullptr, &F::name},
                        {"path", &F::path},
                        {"arguments", &F::a},
                        {nullptr, &F::b},
                        {"bytes", &F::bytes}});
        d.data_files.push_back(std::move(f));
    } else if (key == "em_structure") {
        d.em_structures.push_back({w.text(), {}, {}});
    } else if (key == "line_type" || key == "layer_stack") {
        (key == "line_type" ? d.process.line_types : d.process.layer_stacks).push_back({w.text(), {}});
    } else if (key == "material") {
        recorded_material m;
        using V = material_values;
        // One "values" keyword introduces all eleven numbers, so they are told apart by position
        // alone.
        read_fields<V>(w, m.values,
                       {{nullptr, &V::name},
                        {"values", &V::a},
                        {nullptr, &V::b},
                        {nullptr, &V::c},
                        {nullptr, &V::d},
                        {nullptr, &V::e},
                        {nullptr, &V::f},
                        {nullptr, &V::g},
                        {nullptr, &V::h},
                        {nullptr, &V::i},
                        {nullptr, &V::j},
                        {nullptr, &V::k}});
        if (w.optional_keyword("flag1")) m.flag1 = w.integer();
        if (w.optional_keyword("flag2")) m.flag2 = w.integer();
        if (w.optional_keyword("flag3")) m.flag3 = w.integer();
        d.process.materials.push_back(std::move(m));
    } else if (key == "em_mapping") {
        d.process.em_mappings.push_back({w.text(), {}});
    } else if (key == "simulations") {
        d.simulations = w.integer();
    } else if (key == "unit") {
        // The kind gets its own statement so that it is consumed before the factor. A later line
        // for the same kind replaces the earlier factor.
        const std::int32_t kind = w.integer();
        p.units[kind] = w.number();
    } else {
        throw read_error{"unknown item \"" + key.substr(0, 40) + "\""};
    }
}

}  // namespace

// Reads line by line; the indentation and the last depth-0 item decide which reader gets a line.
// Everything goes into a local project that is handed over only after the last line has passed, so
// a failed read yields a line number and a reason but no partial project.
project_read read_project_text(std::string_view text) {
    project_read out;
    host_project p;
    enum class parent { none, schematic, graph, element, em_structure, line_type, layer_stack, em_mapping };
    parent last_top = parent::none;
    // True while the latest depth-1 line is an element. It guards elements.back(), which would
    // otherwise be called on an empty list or attach a parameter behind a wire to an earlier
    // element.
    bool in_element = false;
    std::size_t number = 0;
    try {
        bool first = true;
        while (!text.empty()) {
            ++number;
            const std::size_t end = text.find('\n');
            // Each line, the last included, must end in a newline, so a file cut off in the middle
            // of a line is refused.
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
            // Two blanks make one level: four leading blanks give depth 2, three are an error.
            if (depth % 2 != 0) throw read_error{"an odd indentation"};
            depth /= 2;
            line_words w(line.substr(2 * depth));
            // An empty line has no key, so word() throws; blank lines are not allowed between
            // items.
            const std::string key = w.word();
            if (depth == 0) {
                read_top_item(w, key, p);
                // Set for each depth-0 line. Items without children, such as "goal" or "unit",
                // give none, so an indented line after them is reported as being at the wrong
                // depth.
                last_top = key == "schematic"      ? parent::schematic
                           : key == "graph"        ? parent::graph
                           : key == "em_structure" ? parent::em_structure
                           : key == "line_type"    ? parent::line_type
                           : key == "layer_stack"  ? parent::layer_stack
                           : key == "em_mapping"   ? parent::em_mapping
                                                   : parent::none;
                in_element = false;
            } else if (depth == 1 && last_top == parent::schematic) {
                read_schematic_item(w, key, p.document.schematics.back());
                in_element = key == "element";
            } else if (depth == 1 && last_top == parent::graph) {
                read_graph_item(w, key, p.document.graphs.back());
            } else if (depth == 1 && last_top == parent::em_structure) {
                read_em_structure_item(w, key, p.document.em_structures.back());
            } else if (depth == 1 && (last_top == parent::line_type || last_top == parent::layer_stack) && key == "layer") {
                // Both kinds of parent share this branch; last_top picks the list whose latest
                // entry receives the layer.
                recorded_process& pr = p.document.process;
                (last_top == parent::line_type ? pr.line_types : pr.layer_stacks).back().layers.push_back(layer_fields(w));
            } else if (depth == 1 && last_top == parent::em_mapping && key == "entry") {
                read_mapping_entry(w, p.document.process.em_mappings.back());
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
