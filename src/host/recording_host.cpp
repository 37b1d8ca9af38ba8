// The recording host's objects. The project's content lives in nodes that keep their identity
// while collections change around them; every handle the host gives out is a small proxy over
// a node, counted until it is released, and every call on a proxy is logged.
#include "host/recording_host.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <type_traits>
#include <utility>

#include "host/canonical_text.h"
#include "platform/file_read.h"

namespace calvera::host {

template <class V>
struct node {
    V value;
};

using element_node = node<recorded_element>;
using equation_node = node<recorded_equation>;
using note_node = node<text_values>;
using measurement_node = node<recorded_measurement>;
using axis_node = node<recorded_axis>;
using goal_node = node<recorded_goal>;
using data_file_node = node<recorded_data_file>;
using em_node = node<recorded_em_structure>;

template <class N>
using node_list = std::vector<std::shared_ptr<N>>;

struct schematic_node {
    recorded_schematic head;  // everything but the elements, equations and notes
    node_list<element_node> elements;
    node_list<equation_node> equations;
    node_list<note_node> notes;
    std::map<std::string, int> idents;  // the last number given to each name prefix
};

struct graph_node {
    std::string name;
    std::int32_t type = 0;
    node_list<measurement_node> measurements;
    node_list<axis_node> axes;
};

struct recording_state {
    recording_policies policies;
    std::vector<host_call> calls;
    std::map<std::uint64_t, std::string> live;  // serial number → object path
    std::uint64_t next_serial = 0;
    int project_asks = 0;
    int element_adds = 0;
    int wire_adds = 0;

    node_list<schematic_node> schematics;
    node_list<graph_node> graphs;
    node_list<goal_node> goals;
    node_list<data_file_node> data_files;
    node_list<em_node> em_structures;
    recorded_process process;
    int simulations = 0;
    std::function<void()> idle;
};

namespace {

using state_ptr = std::shared_ptr<recording_state>;

std::string key_text(const item_key& key) {
    if (const auto* index = std::get_if<std::int32_t>(&key)) return std::to_string(*index);
    return quoted(std::get<std::string>(key));
}

std::string flag_text(bool on) { return on ? "1" : "0"; }

// The name an equation is found by: its text before "=", without blanks around it.
std::string variable_of(const std::string& text) {
    const std::string name = text.substr(0, text.find('='));
    const std::size_t first = name.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return name.substr(first, name.find_last_not_of(" \t") - first + 1);
}

const std::string& name_of(const schematic_node& n) { return n.head.name; }
const std::string& name_of(const element_node& n) { return n.value.name; }
std::string name_of(const equation_node& n) { return variable_of(n.value.text); }
const std::string& name_of(const note_node& n) { return n.value.text; }
const std::string& name_of(const measurement_node& n) { return n.value.text; }
const std::string& name_of(const axis_node& n) { return n.value.name; }
const std::string& name_of(const graph_node& n) { return n.name; }
const std::string& name_of(const goal_node& n) { return n.value.values.document; }
const std::string& name_of(const data_file_node& n) { return n.value.name; }
const std::string& name_of(const em_node& n) { return n.value.name; }

// Index 0, a negative index, an index past the end and an unknown name give none.
template <class N>
std::shared_ptr<N> find_item(const node_list<N>& items, const item_key& key) {
    if (const auto* index = std::get_if<std::int32_t>(&key)) {
        if (*index < 1 || static_cast<std::size_t>(*index) > items.size()) return nullptr;
        return items[static_cast<std::size_t>(*index - 1)];
    }
    const std::string& name = std::get<std::string>(key);
    for (const auto& item : items)
        if (name_of(*item) == name) return item;
    return nullptr;
}

template <class N>
bool erase_node(node_list<N>& items, const std::shared_ptr<N>& item) {
    const auto it = std::find(items.begin(), items.end(), item);
    if (it == items.end()) return false;
    items.erase(it);
    return true;
}

template <class N>
bool remove_item(node_list<N>& items, const item_key& key) {
    const std::shared_ptr<N> item = find_item(items, key);
    return item && erase_node(items, item);
}

template <class N>
std::int32_t count_of(const node_list<N>& items) {
    return static_cast<std::int32_t>(items.size());
}

// What every proxy shares: the host's state, the path of the object it stands for and the
// node it works on (the state itself for the project's collections).
template <class N>
class proxy {
public:
    proxy(state_ptr state, std::string path, std::shared_ptr<N> node)
        : state_(std::move(state)), path_(std::move(path)), node_(std::move(node)) {}

protected:
    recording_state& state() const { return *state_; }
    const state_ptr& shared_state() const { return state_; }
    N& self() const { return *node_; }
    const std::shared_ptr<N>& self_node() const { return node_; }
    std::string child(const std::string& segment) const { return path_ + "." + segment; }
    std::string item_path(const std::string& key) const { return path_ + "[" + key + "]"; }

    void log(const char* operation, std::string arguments = {}) const {
        state_->calls.push_back({path_, operation, std::move(arguments)});
    }

    // Hands out a counted handle to a new proxy of type P.
    template <class I, class P, class... A>
    ref<I> hand_out(std::string path, A&&... args) const {
        const std::uint64_t serial = ++state_->next_serial;
        state_->live.emplace(serial, path);
        const state_ptr s = state_;
        return ref<I>(new P(s, std::move(path), std::forward<A>(args)...), [s, serial](I* p) {
            s->live.erase(serial);
            delete p;
            if (s->live.empty() && s->idle) {
                // A copy: the callback may replace itself.
                const std::function<void()> idle = s->idle;
                idle();
            }
        });
    }

    // A collection accessor: logs the call and gives none when the policy refuses it. The
    // collection works on the same node as this proxy.
    template <class I, class P>
    ref<I> collection(const char* name) const {
        log(name);
        if (state_->policies.refused_collections.count(name) != 0) return nullptr;
        return hand_out<I, P>(child(name), node_);
    }

private:
    state_ptr state_;
    std::string path_;
    std::shared_ptr<N> node_;
};

// Item and count over a list of nodes held by the owner node; items are handed out as proxies
// of type P named by their name.
template <class I, class Item, class P, class Owner, auto List>
class list_proxy : public I, protected proxy<Owner> {
public:
    using proxy<Owner>::proxy;
    using node_type = typename std::remove_reference_t<decltype(std::declval<Owner&>().*List)>::value_type::element_type;

    ref<Item> item(const item_key& key) override {
        this->log("item", key_text(key));
        return handle(find_item(list(), key));
    }
    std::int32_t count() override {
        this->log("count");
        return count_of(list());
    }

protected:
    node_list<node_type>& list() const { return this->self().*List; }
    ref<Item> handle(const std::shared_ptr<node_type>& n) const {
        if (!n) return nullptr;
        return this->template hand_out<Item, P>(this->item_path(quoted(name_of(*n))), n);
    }
    ref<Item> append(std::shared_ptr<node_type> n) const {
        list().push_back(n);
        return handle(n);
    }
    bool remove_key(const item_key& key) const {
        this->log("remove", key_text(key));
        return remove_item(list(), key);
    }
};

template <class V>
std::shared_ptr<node<V>> make_node(V value) {
    return std::make_shared<node<V>>(node<V>{std::move(value)});
}

// ---- named settings -------------------------------------------------------------------------

using setting_sink = std::function<void(const std::string& key, const std::string& value)>;

class named_value_proxy final : public named_value, proxy<recording_state> {
public:
    named_value_proxy(state_ptr s, std::string path, std::string key, setting_sink sink)
        : proxy(s, std::move(path), s), key_(std::move(key)), sink_(std::move(sink)) {}

    hresult set_value(const variant_value& value) override {
        const std::string text = variant_text(value);
        log("set_value", text);
        sink_(key_, text);
        return S_OK;
    }

private:
    std::string key_;
    setting_sink sink_;
};

// Every name (and every number from 1) is a setting; the sink records what is written.
class named_values_proxy final : public named_values, proxy<recording_state> {
public:
    named_values_proxy(state_ptr s, std::string path, setting_sink sink)
        : proxy(s, std::move(path), s), sink_(std::move(sink)) {}

    ref<named_value> item(const item_key& key) override {
        log("item", key_text(key));
        const auto* index = std::get_if<std::int32_t>(&key);
        if (index && *index < 1) return nullptr;
        const std::string k = key_text(key);
        return hand_out<named_value, named_value_proxy>(item_path(k), k, sink_);
    }

private:
    setting_sink sink_;
};

// ---- elements and parameters ----------------------------------------------------------------

class parameter_proxy final : public parameter, proxy<element_node> {
public:
    parameter_proxy(state_ptr s, std::string path, std::shared_ptr<element_node> e, std::string name)
        : proxy(std::move(s), std::move(path), std::move(e)), name_(std::move(name)) {}

    hresult set_constrained(bool on) override { return write("set_constrained", "constrained", flag_text(on)); }
    hresult set_upper_bound(double v) override { return write("set_upper_bound", "upper", number_text(v)); }
    hresult set_lower_bound(double v) override { return write("set_lower_bound", "lower", number_text(v)); }
    hresult set_tune(bool on) override { return write("set_tune", "tune", flag_text(on)); }
    hresult set_optimize(bool on) override { return write("set_optimize", "optimize", flag_text(on)); }
    hresult set_value(double v) override { return write("set_value", "value", number_text(v)); }
    hresult set_value_text(const std::string& text) override { return write("set_value_text", "text", quoted(text)); }

private:
    hresult write(const char* operation, const char* kind, std::string value) {
        log(operation, value);
        self().value.writes.push_back({name_, kind, std::move(value)});
        return S_OK;
    }
    std::string name_;
};

class parameters_proxy final : public parameters, proxy<element_node> {
public:
    using proxy::proxy;

    ref<parameter> item(const item_key& key) override {
        log("item", key_text(key));
        const std::optional<std::string> name = parameter_name(key);
        if (!name) return nullptr;
        return hand_out<parameter, parameter_proxy>(item_path(quoted(*name)), self_node(), *name);
    }

private:
    // With the catalogue every model has its listed names (by name or by 1-based index);
    // without it every name exists and no index does.
    std::optional<std::string> parameter_name(const item_key& key) const {
        const recording_policies& p = state().policies;
        const auto* index = std::get_if<std::int32_t>(&key);
        if (!p.use_catalogue) {
            if (index) return std::nullopt;
            return std::get<std::string>(key);
        }
        const auto model = p.catalogue.find(self().value.model);
        if (model == p.catalogue.end()) return std::nullopt;
        const std::vector<std::string>& names = model->second;
        if (index) {
            if (*index < 1 || static_cast<std::size_t>(*index) > names.size()) return std::nullopt;
            return names[static_cast<std::size_t>(*index - 1)];
        }
        const std::string& name = std::get<std::string>(key);
        if (std::find(names.begin(), names.end(), name) == names.end()) return std::nullopt;
        return name;
    }
};

class element_proxy final : public element, proxy<element_node> {
public:
    using proxy::proxy;

    std::string name() override {
        log("name");
        return self().value.name;
    }
    ref<host::parameters> parameters() override { return collection<host::parameters, parameters_proxy>("parameters"); }
    hresult set_enabled(bool enabled) override {
        log("set_enabled", flag_text(enabled));
        self().value.enabled = enabled;
        return S_OK;
    }
    ref<named_values> properties() override { return settings("properties", "property"); }
    ref<named_values> layout_parameters() override { return settings("layout_parameters", "layout"); }

private:
    ref<named_values> settings(const char* name, const char* operation) const {
        log(name);
        if (state().policies.refused_collections.count(name) != 0) return nullptr;
        const std::shared_ptr<element_node> e = self_node();
        const std::string op = operation;
        return hand_out<named_values, named_values_proxy>(child(name), [e, op](const std::string& key, const std::string& value) {
            e->value.writes.push_back({key, op, value});
        });
    }
};

// The identifier part of a new element's name: the model's first two letters or digits and a
// number counted per schematic and prefix ("EXTRACT" → "EX1", "CAP" → "CA1", "CAP" → "CA2").
std::string next_ident(schematic_node& s, const std::string& model) {
    std::string prefix;
    for (const char c : model) {
        if (prefix.size() == 2) break;
        if (std::isalnum(static_cast<unsigned char>(c))) prefix += c;
    }
    if (prefix.empty()) prefix = "E";
    return prefix + std::to_string(++s.idents[prefix]);
}

class elements_proxy final
    : public list_proxy<elements, element, element_proxy, schematic_node, &schematic_node::elements> {
public:
    using list_proxy::list_proxy;

    ref<element> add(const std::string& model, std::int32_t x, std::int32_t y, std::int32_t rotation,
                     std::int32_t mirror, std::int32_t reserved) override {
        log("add", quoted(model) + ", " + std::to_string(x) + ", " + std::to_string(y) + ", " +
                       std::to_string(rotation) + ", " + std::to_string(mirror) + ", " + std::to_string(reserved));
        const int number = ++state().element_adds;
        const recording_policies& p = state().policies;
        if (p.refused_models.count(model) != 0 || p.refused_element_adds.count(number) != 0) return nullptr;
        recorded_element e;
        e.name = model + "." + next_ident(self(), model);
        e.model = model;
        e.x = x;
        e.y = y;
        e.rotation = rotation;
        e.mirror = mirror;
        e.reserved = reserved;
        return append(make_node(std::move(e)));
    }
    bool remove(const item_key& key) override { return remove_key(key); }
};

// ---- wires, frequencies, windows, notes -----------------------------------------------------

class wire_proxy final : public wire, proxy<schematic_node> {
public:
    using proxy::proxy;
};

class wires_proxy final : public wires, proxy<schematic_node> {
public:
    using proxy::proxy;

    wire_result add(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
        log("add", std::to_string(x1) + ", " + std::to_string(y1) + ", " + std::to_string(x2) + ", " + std::to_string(y2));
        const int number = ++state().wire_adds;
        const auto& statuses = state().policies.wire_statuses;
        const auto status = statuses.find(number);
        wire_result result;
        result.status = status == statuses.end() ? S_OK : status->second;
        if (failed(result.status)) return result;
        std::vector<recorded_wire>& wires = self().head.wires;
        wires.push_back({x1, y1, x2, y2});
        result.added = hand_out<wire, wire_proxy>(item_path(std::to_string(wires.size())), self_node());
        return result;
    }
    hresult remove_all() override {
        log("remove_all");
        self().head.wires.clear();
        return S_OK;
    }
};

class frequency_proxy final : public frequency, proxy<schematic_node> {
public:
    using proxy::proxy;
};

class frequencies_proxy final : public frequencies, proxy<schematic_node> {
public:
    using proxy::proxy;

    ref<frequency> add(double hertz) override {
        log("add", number_text(hertz));
        std::vector<double>& list = self().head.frequencies;
        list.push_back(hertz);
        return hand_out<frequency, frequency_proxy>(item_path(std::to_string(list.size())), self_node());
    }
};

// The activations of the schematic's window and of its layout's window are counted apart.
int& schematic_window_count(schematic_node& n) { return n.head.window_activations; }
int& layout_window_count(schematic_node& n) { return n.head.layout.window_activations; }

template <int& (*Count)(schematic_node&)>
class window_proxy final : public window, proxy<schematic_node> {
public:
    using proxy<schematic_node>::proxy;

    hresult activate() override {
        this->log("activate");
        ++Count(this->self());
        return S_OK;
    }
};

// A schematic (and its layout) has one window, item 1.
template <int& (*Count)(schematic_node&)>
class windows_proxy final : public windows, proxy<schematic_node> {
public:
    using proxy<schematic_node>::proxy;

    ref<window> item(const item_key& key) override {
        this->log("item", key_text(key));
        const auto* index = std::get_if<std::int32_t>(&key);
        if (!index || *index != 1) return nullptr;
        return this->template hand_out<window, window_proxy<Count>>(this->item_path("1"), this->self_node());
    }
};

class anchor_proxy final : public anchor, proxy<note_node> {
public:
    using proxy::proxy;

    std::int32_t x() override {
        log("x");
        return self().value.x;
    }
    std::int32_t y() override {
        log("y");
        return self().value.y;
    }
};

class text_object_proxy final : public text_object, proxy<note_node> {
public:
    using proxy::proxy;

    ref<host::anchor> anchor() override {
        log("anchor");
        return hand_out<host::anchor, anchor_proxy>(child("anchor"), self_node());
    }
    // The note leaves whichever schematic holds it.
    hresult remove() override {
        log("remove");
        for (const auto& s : state().schematics)
            if (erase_node(s->notes, self_node())) return S_OK;
        return E_FAIL;
    }
};

class text_objects_proxy final
    : public list_proxy<text_objects, text_object, text_object_proxy, schematic_node, &schematic_node::notes> {
public:
    using list_proxy::list_proxy;

    ref<text_object> add(const text_values& v) override {
        log("add", std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.size) + ", " +
                       quoted(v.text) + ", " + quoted(v.font) + ", " + std::to_string(v.flag1) + ", " +
                       std::to_string(v.flag2));
        return append(make_node(v));
    }
};

// ---- equations ------------------------------------------------------------------------------

class equation_proxy final : public equation, proxy<equation_node> {
public:
    using proxy::proxy;

    hresult set_constrained(bool on) override { return write("set_constrained", flag_text(on), &recorded_equation::constrained, on); }
    hresult set_upper_bound(double v) override {
        return write("set_upper_bound", number_text(v), &recorded_equation::upper, std::optional<double>(v));
    }
    hresult set_lower_bound(double v) override {
        return write("set_lower_bound", number_text(v), &recorded_equation::lower, std::optional<double>(v));
    }
    hresult set_tune(bool on) override { return write("set_tune", flag_text(on), &recorded_equation::tune, on); }
    hresult set_optimize(bool on) override { return write("set_optimize", flag_text(on), &recorded_equation::optimize, on); }
    hresult get_tune(bool& on) override { return read("get_tune", on, self().value.tune); }
    hresult get_optimize(bool& on) override { return read("get_optimize", on, self().value.optimize); }
    hresult get_expression(std::string& text) override { return read("get_expression", text, self().value.text); }

private:
    template <class T>
    hresult write(const char* operation, std::string arguments, T recorded_equation::*field, T value) {
        log(operation, std::move(arguments));
        self().value.*field = std::move(value);
        return S_OK;
    }
    template <class T>
    hresult read(const char* operation, T& out, const T& value) {
        log(operation);
        const std::string variable = variable_of(self().value.text);
        for (const equation_read_failure& f : state().policies.equation_read_failures)
            if (f.variable == variable && f.operation == operation) return f.code;
        out = value;
        return S_OK;
    }
};

class equations_proxy final
    : public list_proxy<equations, equation, equation_proxy, schematic_node, &schematic_node::equations> {
public:
    using list_proxy::list_proxy;

    ref<equation> add(const std::string& text, std::int32_t x, std::int32_t y) override {
        log("add", quoted(text) + ", " + std::to_string(x) + ", " + std::to_string(y));
        recorded_equation e;
        e.text = text;
        e.x = x;
        e.y = y;
        return append(make_node(std::move(e)));
    }
    bool remove(const item_key& key) override { return remove_key(key); }
};

// ---- the layout ---------------------------------------------------------------------------

class point_proxy final : public point, proxy<element_node> {
public:
    point_proxy(state_ptr s, std::string path, std::shared_ptr<element_node> e, double x)
        : proxy(std::move(s), std::move(path), std::move(e)), x_(x) {}
    double x() override {
        log("x");
        return x_;
    }

private:
    double x_;
};

// The one shape of a cell: from the element's position 1000 units along its rotation.
class shape_proxy final : public shape, proxy<element_node> {
public:
    using proxy::proxy;
    ref<point> start_point() override {
        log("start_point");
        return hand_out<point, point_proxy>(child("start"), self_node(), static_cast<double>(self().value.x));
    }
    ref<point> end_point() override {
        log("end_point");
        const double turn = self().value.rotation * M_PI / 180;
        const double x = self().value.x + std::round(1000 * std::cos(turn));
        return hand_out<point, point_proxy>(child("end"), self_node(), x);
    }
};

class shapes_proxy final : public shapes, proxy<element_node> {
public:
    using proxy::proxy;
    ref<shape> item(const item_key& key) override {
        log("item", key_text(key));
        const auto* index = std::get_if<std::int32_t>(&key);
        if (!index || *index != 1) return nullptr;
        return hand_out<shape, shape_proxy>(item_path("1"), self_node());
    }
};

class cell_proxy final : public cell, proxy<element_node> {
public:
    using proxy::proxy;
    ref<host::shapes> shapes() override { return collection<host::shapes, shapes_proxy>("shapes"); }
    ref<host::element> element() override {
        log("element");
        return hand_out<host::element, element_proxy>(child("element"), self_node());
    }
    std::int16_t cell_flag() override {
        log("cell_flag");
        return self().value.cell_flag;
    }
    hresult set_cell_flag(bool on) override {
        log("set_cell_flag", flag_text(on));
        self().value.cell_flag = on ? -1 : 0;
        return S_OK;
    }
};

// The cells are the schematic's elements, by number from 1.
class cells_proxy final : public cells, proxy<schematic_node> {
public:
    using proxy::proxy;
    ref<cell> item(const item_key& key) override {
        log("item", key_text(key));
        const auto* index = std::get_if<std::int32_t>(&key);
        if (!index) return nullptr;
        const std::shared_ptr<element_node> e = find_item(self().elements, *index);
        if (!e) return nullptr;
        return hand_out<cell, cell_proxy>(item_path(std::to_string(*index)), e);
    }
    std::int32_t count() override {
        log("count");
        return count_of(self().elements);
    }
};

class view_proxy final : public host_object, proxy<schematic_node> {
public:
    using proxy::proxy;
};

class layout_proxy final : public layout, proxy<schematic_node> {
public:
    using proxy::proxy;
    ref<host::cells> cells() override { return collection<host::cells, cells_proxy>("cells"); }
    hresult finish(std::int32_t code) override {
        log("finish", std::to_string(code));
        self().head.layout.finishes.push_back(code);
        return S_OK;
    }
    ref<host_object> open_view(std::int32_t code) override {
        log("open_view", std::to_string(code));
        ++self().head.layout.views_opened;
        return hand_out<host_object, view_proxy>(child("view"), self_node());
    }
    ref<named_values> options() override {
        log("options");
        if (state().policies.refused_collections.count("options") != 0) return nullptr;
        const std::shared_ptr<schematic_node> n = self_node();
        return hand_out<named_values, named_values_proxy>(child("options"), [n](const std::string& key, const std::string& value) {
            n->head.layout.options.push_back({key, value});
        });
    }
    ref<host::windows> windows() override {
        return collection<host::windows, windows_proxy<layout_window_count>>("windows");
    }
};

// ---- schematics -----------------------------------------------------------------------------

class schematic_proxy final : public schematic, proxy<schematic_node> {
public:
    using proxy::proxy;

    std::string name() override {
        log("name");
        return self().head.name;
    }
    ref<host::equations> equations() override { return collection<host::equations, equations_proxy>("equations"); }
    ref<host::elements> elements() override { return collection<host::elements, elements_proxy>("elements"); }
    ref<host::wires> wires() override { return collection<host::wires, wires_proxy>("wires"); }
    hresult set_use_project_frequencies(bool on) override {
        log("set_use_project_frequencies", flag_text(on));
        self().head.use_project_frequencies = on;
        return S_OK;
    }
    ref<host::frequencies> frequencies() override {
        return collection<host::frequencies, frequencies_proxy>("frequencies");
    }
    ref<host::text_objects> text_objects() override {
        return collection<host::text_objects, text_objects_proxy>("text_objects");
    }
    ref<host::windows> windows() override {
        return collection<host::windows, windows_proxy<schematic_window_count>>("windows");
    }
    ref<host::layout> layout() override { return collection<host::layout, layout_proxy>("layout"); }
    hresult query_flag(std::int16_t& flag) override {
        log("query_flag", std::to_string(flag));
        ++self().head.query_flags;
        return S_OK;
    }
};

class schematics_proxy final
    : public list_proxy<schematics, schematic, schematic_proxy, recording_state, &recording_state::schematics> {
public:
    using list_proxy::list_proxy;

    ref<schematic> add(const std::string& name) override {
        log("add", quoted(name));
        auto n = std::make_shared<schematic_node>();
        n->head.name = free_name(name);
        return append(n);
    }
    bool remove(const item_key& key) override { return remove_key(key); }

private:
    std::string free_name(const std::string& name) const {
        if (!state().policies.rename_on_collision || !find_item(list(), name)) return name;
        for (int n = 1;; ++n) {
            std::string candidate = name + std::to_string(n);
            if (!find_item(list(), candidate)) return candidate;
        }
    }
};

// ---- units ----------------------------------------------------------------------------------

class unit_proxy final : public unit, proxy<recording_state> {
public:
    unit_proxy(state_ptr s, std::string path, double multiplier)
        : proxy(s, std::move(path), s), multiplier_(multiplier) {}

    double multiplier() override {
        log("multiplier");
        return multiplier_;
    }

private:
    double multiplier_;
};

class units_proxy final : public units, proxy<recording_state> {
public:
    using proxy::proxy;

    ref<unit> item(std::int32_t kind) override {
        log("item", std::to_string(kind));
        const auto& table = state().policies.unit_multipliers;
        const auto it = table.find(kind);
        if (it == table.end()) return nullptr;
        return hand_out<unit, unit_proxy>(item_path(std::to_string(kind)), it->second);
    }
};

// ---- graphs ---------------------------------------------------------------------------------

class measurement_proxy final : public measurement, proxy<measurement_node> {
public:
    using proxy::proxy;

    std::string text() override {
        log("text");
        return self().value.text;
    }
    hresult set_document(const std::string& document) override {
        log("set_document", quoted(document));
        self().value.document = document;
        return S_OK;
    }
};

class measurements_proxy final
    : public list_proxy<measurements, measurement, measurement_proxy, graph_node, &graph_node::measurements> {
public:
    using list_proxy::list_proxy;

    ref<measurement> add(const std::string& document, const std::string& text) override {
        log("add", quoted(document) + ", " + quoted(text));
        return append(make_node(recorded_measurement{document, text, std::nullopt}));
    }
};

class axis_proxy final : public axis, proxy<axis_node> {
public:
    using proxy::proxy;

    hresult set_maximum(double v) override {
        log("set_maximum", number_text(v));
        self().value.maximum = v;
        return S_OK;
    }
    hresult set_minimum(double v) override {
        log("set_minimum", number_text(v));
        self().value.minimum = v;
        return S_OK;
    }
    hresult set_scale_kind(std::int32_t kind) override {
        log("set_scale_kind", std::to_string(kind));
        self().value.scale_kind = kind;
        return S_OK;
    }
};

class axes_proxy final : public axes, proxy<graph_node> {
public:
    using proxy::proxy;

    ref<axis> item(const item_key& key) override {
        log("item", key_text(key));
        const std::shared_ptr<axis_node> a = find_item(self().axes, key);
        if (!a) return nullptr;
        return hand_out<axis, axis_proxy>(item_path(quoted(a->value.name)), a);
    }
};

class marker_entry_proxy final : public marker_entry, proxy<measurement_node> {
public:
    using proxy::proxy;

    hresult set_flag(std::int32_t value) override {
        log("set_flag", std::to_string(value));
        self().value.entry_flag = value;
        return S_OK;
    }
};

// Entry n belongs to the graph's n-th measurement.
class marker_entries_proxy final : public marker_entries, proxy<graph_node> {
public:
    using proxy::proxy;

    ref<marker_entry> item(const item_key& key) override {
        log("item", key_text(key));
        if (!std::holds_alternative<std::int32_t>(key)) return nullptr;
        const std::shared_ptr<measurement_node> m = find_item(self().measurements, key);
        if (!m) return nullptr;
        return hand_out<marker_entry, marker_entry_proxy>(item_path(key_text(key)), m);
    }
};

class graph_proxy final : public graph, proxy<graph_node> {
public:
    using proxy::proxy;

    std::string name() override {
        log("name");
        return self().name;
    }
    ref<host::measurements> measurements() override {
        return collection<host::measurements, measurements_proxy>("measurements");
    }
    ref<host::axes> axes() override { return collection<host::axes, axes_proxy>("axes"); }
    ref<host::marker_entries> marker_entries() override {
        return collection<host::marker_entries, marker_entries_proxy>("marker_entries");
    }
};

class graphs_proxy final
    : public list_proxy<graphs, graph, graph_proxy, recording_state, &recording_state::graphs> {
public:
    using list_proxy::list_proxy;

    ref<graph> add(const std::string& name, std::int32_t type) override {
        log("add", quoted(name) + ", " + std::to_string(type));
        auto g = std::make_shared<graph_node>();
        g->name = name;
        g->type = type;
        for (const char* axis_name : {"X", "Y"}) g->axes.push_back(make_node(recorded_axis{axis_name, {}, {}, {}}));
        return append(g);
    }
    bool remove(const item_key& key) override { return remove_key(key); }
};

// ---- goals, data files, EM structures --------------------------------------------------------

class goal_proxy final : public goal, proxy<goal_node> {
public:
    using proxy::proxy;

    std::string name() override {
        log("name");
        return self().value.values.document;
    }
    std::string document() override {
        log("document");
        return self().value.document;
    }
    hresult set_document(const std::string& document) override {
        log("set_document", quoted(document));
        self().value.document = document;
        return S_OK;
    }
};

class goals_proxy final : public list_proxy<goals, goal, goal_proxy, recording_state, &recording_state::goals> {
public:
    using list_proxy::list_proxy;

    ref<goal> add(const goal_values& v) override {
        log("add", quoted(v.document) + ", " + quoted(v.measurement) + ", " + std::to_string(v.kind) + ", " +
                       number_text(v.weight) + ", " + std::to_string(v.range_code) + ", " + number_text(v.x1) + ", " +
                       number_text(v.x2) + ", " + std::to_string(v.line_code) + ", " + number_text(v.y1) + ", " +
                       number_text(v.y2) + ", " + std::to_string(v.level_code));
        return append(make_node(recorded_goal{v, v.document}));
    }
    bool remove(const item_key& key) override { return remove_key(key); }
};

// A name-only item of the project (data file, EM structure).
template <class I, class N>
class named_item_proxy final : public I, proxy<N> {
public:
    using proxy<N>::proxy;

    std::string name() override {
        this->log("name");
        return this->self().value.name;
    }
};

std::optional<std::string> file_bytes(const std::string& path) { return calvera::platform::read_whole_file(path); }

class data_files_proxy final : public list_proxy<data_files, data_file, named_item_proxy<data_file, data_file_node>,
                                                 recording_state, &recording_state::data_files> {
public:
    using list_proxy::list_proxy;

    // The file is read during the call, as the exporters delete it right afterwards; a file
    // that cannot be read is not imported.
    ref<data_file> import(const std::string& name, const std::string& path, std::int32_t a, std::int32_t b) override {
        log("import", quoted(name) + ", " + quoted(path) + ", " + std::to_string(a) + ", " + std::to_string(b));
        if (state().policies.refuse_imports) return nullptr;
        std::optional<std::string> bytes = file_bytes(path);
        if (!bytes) return nullptr;
        return append(make_node(recorded_data_file{name, path, a, b, std::move(*bytes)}));
    }
    bool remove(const item_key& key) override { return remove_key(key); }
};

class em_structure_proxy final : public em_structure, proxy<em_node> {
public:
    using proxy::proxy;

    std::string name() override {
        log("name");
        return self().value.name;
    }
    ref<named_values> options() override {
        log("options");
        if (state().policies.refused_collections.count("options") != 0) return nullptr;
        const std::shared_ptr<em_node> n = self_node();
        return hand_out<named_values, named_values_proxy>(child("options"), [n](const std::string& key, const std::string& value) {
            n->value.options.push_back({key, value});
        });
    }
    hresult set_em_setting(std::int32_t value) override {
        log("set_em_setting", std::to_string(value));
        self().value.em_setting = value;
        return S_OK;
    }
};

class em_structures_proxy final
    : public list_proxy<em_structures, em_structure, em_structure_proxy, recording_state,
                        &recording_state::em_structures> {
public:
    using list_proxy::list_proxy;

    bool remove(const item_key& key) override { return remove_key(key); }
};

// ---- the process definition -----------------------------------------------------------------
// Items are found by name at every call, so handles stay valid while the lists change.

using layered_list = std::vector<recorded_layered_item> recorded_process::*;

recorded_layered_item* find_layered(recorded_process& p, layered_list list, const std::string& name) {
    for (recorded_layered_item& i : p.*list)
        if (i.name == name) return &i;
    return nullptr;
}

class layer_list_proxy final : public layer_list, proxy<recording_state> {
public:
    layer_list_proxy(state_ptr s, std::string path, layered_list list, std::string name)
        : proxy(s, std::move(path), s), list_(list), name_(std::move(name)) {}
    hresult add(const layer_values& v) override {
        log("add", quoted(v.name) + ", " + number_text(v.offset) + ", " + number_text(v.thickness) + ", " +
                       std::to_string(v.flag));
        recorded_layered_item* item = find_layered(state().process, list_, name_);
        if (!item) return E_FAIL;
        item->layers.push_back(v);
        return S_OK;
    }

private:
    layered_list list_;
    std::string name_;
};

class layered_item_proxy final : public layered_item, proxy<recording_state> {
public:
    layered_item_proxy(state_ptr s, std::string path, layered_list list, std::string name)
        : proxy(s, std::move(path), s), list_(list), name_(std::move(name)) {}
    ref<layer_list> layers() override {
        log("layers");
        if (state().policies.refused_collections.count("layers") != 0) return nullptr;
        return hand_out<layer_list, layer_list_proxy>(child("layers"), list_, name_);
    }

private:
    layered_list list_;
    std::string name_;
};

class layered_items_proxy final : public layered_items, proxy<recording_state> {
public:
    layered_items_proxy(state_ptr s, std::string path, layered_list list) : proxy(s, std::move(path), s), list_(list) {}
    std::int32_t count() override {
        log("count");
        return static_cast<std::int32_t>((state().process.*list_).size());
    }
    bool exists(const std::string& name) override {
        log("exists", quoted(name));
        return find_layered(state().process, list_, name) != nullptr;
    }
    ref<layered_item> add(const std::string& name) override {
        log("add", quoted(name));
        if (find_layered(state().process, list_, name)) return nullptr;
        (state().process.*list_).push_back({name, {}});
        return hand_out<layered_item, layered_item_proxy>(item_path(quoted(name)), list_, name);
    }
    bool remove(const std::string& name) override {
        log("remove", quoted(name));
        auto& items = state().process.*list_;
        const auto it = std::find_if(items.begin(), items.end(), [&](const recorded_layered_item& i) { return i.name == name; });
        if (it == items.end()) return false;
        items.erase(it);
        return true;
    }

private:
    layered_list list_;
};

class material_proxy final : public material, proxy<recording_state> {
public:
    material_proxy(state_ptr s, std::string path, std::string name) : proxy(s, std::move(path), s), name_(std::move(name)) {}
    hresult set_flag1(std::int32_t v) override { return set("set_flag1", &recorded_material::flag1, v); }
    hresult set_flag2(std::int32_t v) override { return set("set_flag2", &recorded_material::flag2, v); }
    hresult set_flag3(std::int32_t v) override { return set("set_flag3", &recorded_material::flag3, v); }

private:
    hresult set(const char* operation, std::optional<std::int32_t> recorded_material::*flag, std::int32_t v) {
        log(operation, std::to_string(v));
        for (recorded_material& m : state().process.materials)
            if (m.values.name == name_) {
                m.*flag = v;
                return S_OK;
            }
        return E_FAIL;
    }
    std::string name_;
};

class materials_proxy final : public materials, proxy<recording_state> {
public:
    using proxy::proxy;
    bool exists(const std::string& name) override {
        log("exists", quoted(name));
        const auto& m = state().process.materials;
        return std::any_of(m.begin(), m.end(), [&](const recorded_material& x) { return x.values.name == name; });
    }
    ref<material> add(const material_values& v) override {
        log("add", quoted(v.name) + ", " + std::to_string(v.a) + ", " + std::to_string(v.b) + ", " +
                       std::to_string(v.c) + ", " + std::to_string(v.d) + ", " + std::to_string(v.e) + ", " +
                       number_text(v.f) + ", " + std::to_string(v.g) + ", " + std::to_string(v.h) + ", " +
                       std::to_string(v.i) + ", " + std::to_string(v.j) + ", " + std::to_string(v.k));
        if (exists(v.name)) return nullptr;
        state().process.materials.push_back({v, {}, {}, {}});
        return hand_out<material, material_proxy>(item_path(quoted(v.name)), v.name);
    }
};

recorded_mapping_entry* mapping_entry_of(recorded_process& p, const std::string& mapping, const std::string& layer) {
    for (recorded_em_mapping& m : p.em_mappings) {
        if (m.name != mapping) continue;
        for (recorded_mapping_entry& e : m.entries)
            if (e.layer == layer) return &e;
        m.entries.push_back({layer, {}, {}, {}});
        return &m.entries.back();
    }
    return nullptr;
}

class mapping_entry_proxy final : public mapping_entry, proxy<recording_state> {
public:
    mapping_entry_proxy(state_ptr s, std::string path, std::string mapping, std::string layer)
        : proxy(s, std::move(path), s), mapping_(std::move(mapping)), layer_(std::move(layer)) {}
    hresult set_em_layer(std::int32_t layer) override {
        log("set_em_layer", std::to_string(layer));
        return set([&](recorded_mapping_entry& e) { e.em_layer = layer; });
    }
    hresult set_via_flag(bool on) override {
        log("set_via_flag", flag_text(on));
        return set([&](recorded_mapping_entry& e) { e.via = on; });
    }
    hresult set_line_type_name(const std::string& name) override {
        log("set_line_type_name", quoted(name));
        return set([&](recorded_mapping_entry& e) { e.line_type = name; });
    }

private:
    template <class F>
    hresult set(F write) {
        recorded_mapping_entry* e = mapping_entry_of(state().process, mapping_, layer_);
        if (!e) return E_FAIL;
        write(*e);
        return S_OK;
    }
    std::string mapping_, layer_;
};

// Every drawing-layer name has an entry; it is recorded once written.
class mapping_entries_proxy final : public mapping_entries, proxy<recording_state> {
public:
    mapping_entries_proxy(state_ptr s, std::string path, std::string mapping)
        : proxy(s, std::move(path), s), mapping_(std::move(mapping)) {}
    ref<mapping_entry> item(const item_key& key) override {
        log("item", key_text(key));
        const auto* layer = std::get_if<std::string>(&key);
        if (!layer) return nullptr;
        return hand_out<mapping_entry, mapping_entry_proxy>(item_path(quoted(*layer)), mapping_, *layer);
    }

private:
    std::string mapping_;
};

class em_layer_mapping_proxy final : public em_layer_mapping, proxy<recording_state> {
public:
    em_layer_mapping_proxy(state_ptr s, std::string path, std::string name)
        : proxy(s, std::move(path), s), name_(std::move(name)) {}
    ref<mapping_entries> entries() override {
        log("entries");
        if (state().policies.refused_collections.count("entries") != 0) return nullptr;
        return hand_out<mapping_entries, mapping_entries_proxy>(child("entries"), name_);
    }

private:
    std::string name_;
};

class em_layer_mappings_proxy final : public em_layer_mappings, proxy<recording_state> {
public:
    using proxy::proxy;
    ref<em_layer_mapping> add(const std::string& name) override {
        log("add", quoted(name));
        auto& m = state().process.em_mappings;
        if (std::any_of(m.begin(), m.end(), [&](const recorded_em_mapping& x) { return x.name == name; })) return nullptr;
        m.push_back({name, {}});
        return hand_out<em_layer_mapping, em_layer_mapping_proxy>(item_path(quoted(name)), name);
    }
    bool remove(const std::string& name) override {
        log("remove", quoted(name));
        auto& m = state().process.em_mappings;
        const auto it = std::find_if(m.begin(), m.end(), [&](const recorded_em_mapping& x) { return x.name == name; });
        if (it == m.end()) return false;
        m.erase(it);
        return true;
    }
};

class material_set_proxy final : public material_set, proxy<recording_state> {
public:
    using proxy::proxy;
    ref<host::materials> materials() override { return collection<host::materials, materials_proxy>("materials"); }
    ref<host::em_layer_mappings> em_layer_mappings() override {
        return collection<host::em_layer_mappings, em_layer_mappings_proxy>("em_layer_mappings");
    }
};

class process_definition_proxy final : public process_definition, proxy<recording_state> {
public:
    using proxy::proxy;
    ref<layered_items> line_types() override { return list("line_types", &recorded_process::line_types); }
    ref<layered_items> layer_stacks() override { return list("layer_stacks", &recorded_process::layer_stacks); }
    ref<host::material_set> material_set() override {
        return collection<host::material_set, material_set_proxy>("material_set");
    }

private:
    ref<layered_items> list(const char* name, layered_list which) const {
        log(name);
        if (state().policies.refused_collections.count(name) != 0) return nullptr;
        return hand_out<layered_items, layered_items_proxy>(child(name), which);
    }
};

// The project has one process definition, item 1.
class process_definitions_proxy final : public process_definitions, proxy<recording_state> {
public:
    using proxy::proxy;
    ref<process_definition> item(const item_key& key) override {
        log("item", key_text(key));
        const auto* index = std::get_if<std::int32_t>(&key);
        if (!index || *index != 1) return nullptr;
        return hand_out<process_definition, process_definition_proxy>(item_path("1"), shared_state());
    }
};

// ---- project and application ----------------------------------------------------------------

class project_proxy final : public project, proxy<recording_state> {
public:
    using proxy::proxy;

    ref<host::data_files> data_files() override { return collection<host::data_files, data_files_proxy>("data_files"); }
    ref<host::goals> goals() override { return collection<host::goals, goals_proxy>("goals"); }
    ref<host::graphs> graphs() override { return collection<host::graphs, graphs_proxy>("graphs"); }
    ref<host::schematics> schematics() override { return collection<host::schematics, schematics_proxy>("schematics"); }
    ref<host::units> units() override { return collection<host::units, units_proxy>("units"); }
    ref<host::em_structures> em_structures() override {
        return collection<host::em_structures, em_structures_proxy>("em_structures");
    }
    hresult simulate() override {
        log("simulate");
        ++state().simulations;
        return S_OK;
    }
    ref<host::process_definitions> process_definitions() override {
        return collection<host::process_definitions, process_definitions_proxy>("process_definitions");
    }
};

class application_proxy final : public application, proxy<recording_state> {
public:
    using proxy::proxy;

    ref<project> open_project() override {
        log("open_project");
        const int ask = ++state().project_asks;
        const recording_policies& p = state().policies;
        if (p.project_always_refused || ask <= p.refused_project_asks) return nullptr;
        return hand_out<project, project_proxy>("project", shared_state());
    }

    // The application handle itself is counted like every other.
    static ref<application> make(const state_ptr& s) {
        const application_proxy root(s, "host", s);
        return root.hand_out<application, application_proxy>("application", s);
    }
};

template <class V, class N>
std::vector<V> values_of(const node_list<N>& items) {
    std::vector<V> out;
    out.reserve(items.size());
    for (const auto& n : items) out.push_back(n->value);
    return out;
}

}  // namespace

recording_host::recording_host() : state_(std::make_shared<recording_state>()) {}
recording_host::~recording_host() = default;

recording_policies& recording_host::policies() { return state_->policies; }

ref<application> recording_host::application() { return application_proxy::make(state_); }

application_factory recording_host::factory() {
    // The factory may outlive this object: it keeps the state alive.
    const state_ptr s = state_;
    return [s] { return application_proxy::make(s); };
}

scoped_host_registration recording_host::register_as(const guid& id) { return scoped_host_registration(id, factory()); }

void recording_host::add_em_structure(const std::string& name) {
    auto e = std::make_shared<em_node>();
    e->value.name = name;
    state_->em_structures.push_back(e);
}

recorded_document recording_host::document() const {
    recorded_document d;
    for (const auto& s : state_->schematics) {
        recorded_schematic r = s->head;
        r.elements = values_of<recorded_element>(s->elements);
        r.equations = values_of<recorded_equation>(s->equations);
        r.notes = values_of<text_values>(s->notes);
        d.schematics.push_back(std::move(r));
    }
    for (const auto& g : state_->graphs)
        d.graphs.push_back({g->name, g->type, values_of<recorded_measurement>(g->measurements),
                            values_of<recorded_axis>(g->axes)});
    d.goals = values_of<recorded_goal>(state_->goals);
    d.data_files = values_of<recorded_data_file>(state_->data_files);
    d.em_structures = values_of<recorded_em_structure>(state_->em_structures);
    d.process = state_->process;
    d.simulations = state_->simulations;
    return d;
}

void recording_host::load(const recorded_document& d) {
    recording_state& st = *state_;
    st.schematics.clear();
    for (const recorded_schematic& r : d.schematics) {
        auto n = std::make_shared<schematic_node>();
        n->head = r;
        n->head.elements.clear();
        n->head.equations.clear();
        n->head.notes.clear();
        for (const recorded_element& e : r.elements) {
            n->elements.push_back(make_node(e));
            // "MODEL.CA12": prefix "CA", number 12.
            const std::string ident = e.name.substr(e.name.rfind('.') + 1);
            std::size_t digits = ident.size();
            while (digits > 0 && std::isdigit(static_cast<unsigned char>(ident[digits - 1]))) --digits;
            if (digits == ident.size() || ident.size() - digits > 9) continue;
            int& last = n->idents[ident.substr(0, digits)];
            last = std::max(last, std::stoi(ident.substr(digits)));
        }
        for (const recorded_equation& q : r.equations) n->equations.push_back(make_node(q));
        for (const text_values& t : r.notes) n->notes.push_back(make_node(t));
        st.schematics.push_back(n);
    }
    st.graphs.clear();
    for (const recorded_graph& g : d.graphs) {
        auto n = std::make_shared<graph_node>();
        n->name = g.name;
        n->type = g.type;
        for (const recorded_measurement& m : g.measurements) n->measurements.push_back(make_node(m));
        for (const char* axis_name : {"X", "Y"}) n->axes.push_back(make_node(recorded_axis{axis_name, {}, {}, {}}));
        for (const recorded_axis& a : g.axes) {
            const auto same = std::find_if(n->axes.begin(), n->axes.end(),
                                           [&](const std::shared_ptr<axis_node>& x) { return x->value.name == a.name; });
            if (same != n->axes.end()) (*same)->value = a;
            else n->axes.push_back(make_node(a));
        }
        st.graphs.push_back(n);
    }
    st.goals.clear();
    for (const recorded_goal& g : d.goals) st.goals.push_back(make_node(g));
    st.data_files.clear();
    for (const recorded_data_file& f : d.data_files) st.data_files.push_back(make_node(f));
    st.em_structures.clear();
    for (const recorded_em_structure& e : d.em_structures) st.em_structures.push_back(make_node(e));
    st.process = d.process;
    st.simulations = d.simulations;
}

void recording_host::on_idle(std::function<void()> callback) { state_->idle = std::move(callback); }

const std::vector<host_call>& recording_host::calls() const { return state_->calls; }

void recording_host::clear_calls() { state_->calls.clear(); }

int recording_host::live_handles() const { return static_cast<int>(state_->live.size()); }

std::vector<std::string> recording_host::live_handle_paths() const {
    std::vector<std::string> paths;
    for (const auto& [serial, path] : state_->live) paths.push_back(path);
    return paths;
}

}  // namespace calvera::host
