#pragma once
// The object model of the circuit-design host, as the exports, the clean-up before an
// overwrite and the import of tuned values use it.
//
// The host is another program with an automation object model. These interfaces stand in for
// it: each operation is named by its role, and the comment gives the method's place in the
// host interface's method table (0 to 2 reference counting, 3 to 6 automation, 7 the first own
// method), so that a binding to the host's real type library stays possible. Operations
// without a place are those whose place the host alone fixes.
//
// Conventions:
// - An object comes back as a ref; a null ref is "the host gave none" and ends the step that
//   needed it. Dropping the ref (or reset()) is the release.
// - Collection items are asked for by a 1-based index or by a name (item_key). Index 0, a
//   negative index and an index past the count give none, never an error; callers walk
//   collections from 0 or 1 up to the count and from the count down.
// - Texts are UTF-8 std::string, compared whole; booleans are bool; numbers are in SI units
//   unless a comment says they are in the project's units.
// - Result codes are hresult values. Callers test only whether an object or value came back,
//   except for the three equation reads that the import checks (tune, optimize, expression):
//   read_tune, read_optimize and read_expression raise host_call_error on a failure code.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>

namespace calvera::host {

template <class T>
using ref = std::shared_ptr<T>;

// A 1-based index or a name.
using item_key = std::variant<std::int32_t, std::string>;

using hresult = std::int32_t;
inline constexpr hresult S_OK = 0;
inline constexpr hresult S_FALSE = 1;
inline constexpr hresult E_FAIL = static_cast<hresult>(0x80004005u);
inline constexpr hresult E_POINTER = static_cast<hresult>(0x80004003u);
inline constexpr hresult E_NOINTERFACE = static_cast<hresult>(0x80004002u);
inline constexpr hresult E_OUTOFMEMORY = static_cast<hresult>(0x8007000Eu);

constexpr bool failed(hresult code) { return code < 0; }

// A host call whose failure code its caller checks; carries the code.
class host_call_error : public std::runtime_error {
public:
    host_call_error(const std::string& what, hresult code) : std::runtime_error(what), code_(code) {}
    hresult code() const { return code_; }

private:
    hresult code_;
};

class project;
class schematics;
class schematic;
class elements;
class element;
class parameters;
class parameter;
class wires;
class wire;
class equations;
class equation;
class units;
class unit;
class graphs;
class graph;
class measurements;
class measurement;
class axes;
class axis;
class marker_entries;
class marker_entry;
class goals;
class goal;
class data_files;
class data_file;
class em_structures;
class em_structure;
class frequencies;
class frequency;
class windows;
class window;
class text_objects;
class text_object;
class anchor;
class named_values;
class named_value;
class layout;
class cells;
class cell;
class shapes;
class shape;
class point;
class process_definitions;
class process_definition;
class layered_items;
class layered_item;
class layer_list;
class material_set;
class materials;
class material;
class em_layer_mappings;
class em_layer_mapping;
class mapping_entries;
class mapping_entry;

// A value handed to the host as an automation variant: a boolean (VT_BOOL), a 32-bit integer
// (VT_I4), a double or a text.
using variant_value = std::variant<bool, std::int32_t, double, std::string>;

// Base of every host object.
class host_object {
public:
    virtual ~host_object() = default;
};

// The host application (the object created from the host class id).
class application : public host_object {
public:
    virtual ref<project> open_project() = 0;  // 7
};

class project : public host_object {
public:
    virtual ref<host::data_files> data_files() = 0;         // 9
    virtual ref<host::goals> goals() = 0;                   // 12
    virtual ref<host::graphs> graphs() = 0;                 // 14
    virtual ref<host::schematics> schematics() = 0;         // 17
    virtual ref<host::units> units() = 0;                   // 19
    virtual ref<host::em_structures> em_structures() = 0;   // 26
    virtual hresult simulate() = 0;                   // 31
    // The process definitions (layer stacks, line types, materials) of the project; a host
    // without them gives none.
    virtual ref<host::process_definitions> process_definitions() { return nullptr; }  // 53
};

class schematics : public host_object {
public:
    virtual ref<schematic> item(const item_key& key) = 0;  // 7
    virtual std::int32_t count() = 0;                      // 9
    // The host may give the new schematic another name (it renames on a collision); read
    // name() for the one it gave.
    virtual ref<schematic> add(const std::string& name) = 0;  // 11
    virtual bool remove(const item_key& key) = 0;              // 12
};

class schematic : public host_object {
public:
    virtual std::string name() = 0;                           // 7
    virtual ref<host::equations> equations() = 0;                   // 9
    virtual ref<host::elements> elements() = 0;                     // 10
    virtual ref<host::wires> wires() = 0;                           // 11
    virtual hresult set_use_project_frequencies(bool on) = 0;  // 18
    virtual ref<host::frequencies> frequencies() = 0;               // 19
    virtual ref<host::text_objects> text_objects() = 0;             // 29
    virtual ref<host::windows> windows() = 0;                       // 49
    // The schematic's layout; none from a host without layouts.
    virtual ref<host::layout> layout() { return nullptr; }  // 12
    // Asks the host for the schematic's state flag; `flag` goes in preset and comes back as the
    // host leaves it.
    virtual hresult query_flag(std::int16_t& flag) {  // 52
        (void)flag;
        return E_FAIL;
    }
};

class elements : public host_object {
public:
    virtual ref<element> item(const item_key& key) = 0;  // 7; by index or by "MODEL.ident"
    virtual std::int32_t count() = 0;                    // 9
    // rotation in degrees, passed as given (not reduced: -90 and 360 occur); mirror as given
    // (0, 1 or -1); `reserved` is always 0.
    virtual ref<element> add(const std::string& model, std::int32_t x, std::int32_t y, std::int32_t rotation,
                             std::int32_t mirror, std::int32_t reserved) = 0;  // 10
    virtual bool remove(const item_key& key) = 0;                                // 12
};

class element : public host_object {
public:
    virtual std::string name() = 0;                 // 7; "MODEL.ident"
    virtual ref<host::parameters> parameters() = 0;       // 14
    virtual hresult set_enabled(bool enabled) = 0;  // 17
    // The element's named properties ("ExtractModelType") and the named parameters of its layout
    // side ("LineType"); none from a host without them.
    virtual ref<named_values> properties() { return nullptr; }         // 31
    virtual ref<named_values> layout_parameters() { return nullptr; }  // 34, then 26
};

class parameters : public host_object {
public:
    // None when the element's model has no parameter of that name.
    virtual ref<parameter> item(const item_key& key) = 0;  // 7
};

class parameter : public host_object {
public:
    virtual hresult set_constrained(bool on) = 0;            // 10
    virtual hresult set_upper_bound(double value) = 0;       // 12
    virtual hresult set_lower_bound(double value) = 0;       // 14
    virtual hresult set_tune(bool on) = 0;                   // 20
    virtual hresult set_optimize(bool on) = 0;               // 22
    virtual hresult set_value(double value) = 0;             // 30; in the host's base units
    virtual hresult set_value_text(const std::string& text) = 0;  // 32; evaluated by the host
};

struct wire_result {
    hresult status = E_FAIL;
    ref<wire> added;
};

class wires : public host_object {
public:
    virtual wire_result add(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;  // 10
    virtual hresult remove_all() = 0;                                                              // 11
};

class wire : public host_object {};

class equations : public host_object {
public:
    virtual ref<equation> item(const item_key& key) = 0;  // 7; by index or by variable name
    virtual std::int32_t count() = 0;                     // 9
    // text: a name, "=", a value.
    virtual ref<equation> add(const std::string& text, std::int32_t x, std::int32_t y) = 0;  // 10
    virtual bool remove(const item_key& key) = 0;                                          // 11
};

class equation : public host_object {
public:
    virtual hresult set_constrained(bool on) = 0;       // 10
    virtual hresult set_upper_bound(double value) = 0;  // 12
    virtual hresult set_lower_bound(double value) = 0;  // 14
    virtual hresult get_tune(bool& on) = 0;             // 19
    virtual hresult set_tune(bool on) = 0;              // 20
    virtual hresult get_optimize(bool& on) = 0;         // 21
    virtual hresult set_optimize(bool on) = 0;          // 22
    virtual hresult get_expression(std::string& text) = 0;  // 27

    // The three reads with their result checked: a failure code raises host_call_error.
    bool read_tune();
    bool read_optimize();
    std::string read_expression();
};

class units : public host_object {
public:
    // Unit kinds 1 to 9: 1 frequency, 2 capacitance, 3 inductance, 4 resistance, 6 length,
    // 9 angle; the host's other kinds are only read.
    virtual ref<unit> item(std::int32_t kind) = 0;  // 7
};

class unit : public host_object {
public:
    virtual double multiplier() = 0;  // 10; the size of the project's unit in the SI unit
};

class graphs : public host_object {
public:
    virtual ref<graph> item(const item_key& key) = 0;                   // 7
    virtual std::int32_t count() = 0;                                   // 9
    virtual ref<graph> add(const std::string& name, std::int32_t type) = 0;  // 10
    virtual bool remove(const item_key& key) = 0;                       // 11
};

class graph : public host_object {
public:
    virtual std::string name() = 0;                     // 7
    virtual ref<host::measurements> measurements() = 0;       // 10
    virtual ref<host::axes> axes() = 0;
    // The numbered entries, entry n belonging to the n-th measurement of the graph; the
    // accessor that follows the axes accessor.
    virtual ref<host::marker_entries> marker_entries() = 0;
};

class measurements : public host_object {
public:
    virtual ref<measurement> item(const item_key& key) = 0;  // 7
    virtual std::int32_t count() = 0;                        // 9
    // document: the schematic (or EM document) the measurement is taken on.
    virtual ref<measurement> add(const std::string& document, const std::string& text) = 0;
};

class measurement : public host_object {
public:
    virtual std::string text() = 0;                                  // 7; the measurement text
    virtual hresult set_document(const std::string& document) = 0;  // 40
};

class axes : public host_object {
public:
    virtual ref<axis> item(const item_key& key) = 0;  // "X" is the frequency axis
};

class axis : public host_object {
public:
    virtual hresult set_maximum(double value) = 0;
    virtual hresult set_minimum(double value) = 0;
    virtual hresult set_scale_kind(std::int32_t kind) = 0;  // 2: logarithmic
};

class marker_entries : public host_object {
public:
    virtual ref<marker_entry> item(const item_key& key) = 0;
};

class marker_entry : public host_object {
public:
    virtual hresult set_flag(std::int32_t value) = 0;
};

// The values of one optimisation goal, in the order the host's add takes them.
struct goal_values {
    std::string document;     // the schematic the goal measures
    std::string measurement;  // e.g. "DB(|S(2,1)|)"
    std::int32_t kind = 0;    // 2: stay above the line, 1: below it
    double weight = 1.0;
    std::int32_t range_code = 2;
    double x1 = 0, x2 = 0;  // range, in hertz
    std::int32_t line_code = 1;
    double y1 = 0, y2 = 0;      // levels at the range ends
    std::int32_t level_code = 15;  // 15: levels in dB, 17: magnitudes
    bool operator==(const goal_values&) const = default;
};

class goals : public host_object {
public:
    virtual ref<goal> item(const item_key& key) = 0;        // 7
    virtual std::int32_t count() = 0;                       // 9
    virtual ref<goal> add(const goal_values& values) = 0;   // 10
    virtual bool remove(const item_key& key) = 0;           // 11
};

class goal : public host_object {
public:
    virtual std::string name() = 0;      // 7; the document name the goal was added with
    virtual std::string document() = 0;  // 20; the same until set_document changes it
    virtual hresult set_document(const std::string& document) = 0;  // 26
};

class data_files : public host_object {
public:
    virtual ref<data_file> item(const item_key& key) = 0;  // 7
    virtual std::int32_t count() = 0;                      // 9
    // Imports the file at `path` under `name`; the exporters pass -1 and 0 as the last two.
    // The host reads the file during the call: the caller may delete it right afterwards.
    virtual ref<data_file> import(const std::string& name, const std::string& path, std::int32_t a,
                                  std::int32_t b) = 0;  // 10
    virtual bool remove(const item_key& key) = 0;        // 11
};

class data_file : public host_object {
public:
    virtual std::string name() = 0;  // 7
};

class em_structures : public host_object {
public:
    virtual ref<em_structure> item(const item_key& key) = 0;  // 7
    virtual std::int32_t count() = 0;                         // 9
    virtual bool remove(const item_key& key) = 0;             // 11
};

class em_structure : public host_object {
public:
    virtual std::string name() = 0;  // 7
    // The structure's named options ("MTX_CALC_SOLVE_TYPE"); none from a host without them.
    virtual ref<named_values> options() { return nullptr; }  // 19
    virtual hresult set_em_setting(std::int32_t value) {     // 33
        (void)value;
        return E_FAIL;
    }
};

class frequencies : public host_object {
public:
    virtual ref<frequency> add(double hertz) = 0;  // 10
};

class frequency : public host_object {};

class windows : public host_object {
public:
    virtual ref<window> item(const item_key& key) = 0;
};

class window : public host_object {
public:
    virtual hresult activate() = 0;  // 9
};

// A text note on a schematic.
struct text_values {
    std::int32_t x = 0, y = 0;
    std::int32_t size = 100;
    std::string text;
    std::string font;
    std::int32_t flag1 = 0, flag2 = 0;
    bool operator==(const text_values&) const = default;
};

class text_objects : public host_object {
public:
    virtual ref<text_object> item(const item_key& key) = 0;
    virtual std::int32_t count() = 0;
    virtual ref<text_object> add(const text_values& values) = 0;  // 14
};

class text_object : public host_object {
public:
    virtual ref<host::anchor> anchor() = 0;
    virtual hresult remove() = 0;  // the object deletes itself
};

class anchor : public host_object {
public:
    virtual std::int32_t x() = 0;
    virtual std::int32_t y() = 0;
};

// ---- named settings ------------------------------------------------------------------------
// Options of a layout or an EM structure, properties and layout parameters of an element: items
// by name (or 1-based number) whose value is set as a variant.

class named_values : public host_object {
public:
    virtual ref<named_value> item(const item_key& key) = 0;  // 7
};

class named_value : public host_object {
public:
    virtual hresult set_value(const variant_value& value) = 0;  // 9
};

// ---- the layout of a schematic ----------------------------------------------------------------

class layout : public host_object {
public:
    virtual ref<host::cells> cells() = 0;                // 8
    virtual hresult finish(std::int32_t code) = 0;       // 24
    // Opens the layout's view; the object it gives is released at once by callers.
    virtual ref<host_object> open_view(std::int32_t code) = 0;  // 26
    virtual ref<named_values> options() = 0;             // 30
    virtual ref<host::windows> windows() = 0;            // 42
};

class cells : public host_object {
public:
    virtual ref<cell> item(const item_key& key) = 0;  // 7; from 1
    virtual std::int32_t count() = 0;                 // 9
};

// One drawn cell of the layout: the element it draws and its shapes.
class cell : public host_object {
public:
    virtual ref<host::shapes> shapes() = 0;             // 8
    virtual ref<host::element> element() = 0;           // 9
    virtual std::int16_t cell_flag() = 0;               // 14
    virtual hresult set_cell_flag(bool on) = 0;         // 19; written as -1 or 0
};

class shapes : public host_object {
public:
    virtual ref<shape> item(const item_key& key) = 0;  // 7; from 1
};

class shape : public host_object {
public:
    virtual ref<point> start_point() = 0;  // 7
    virtual ref<point> end_point() = 0;    // 8
};

class point : public host_object {
public:
    virtual double x() = 0;  // 7
};

// ---- process definitions ----------------------------------------------------------------------

class process_definitions : public host_object {
public:
    virtual ref<process_definition> item(const item_key& key) = 0;  // 7
};

class process_definition : public host_object {
public:
    virtual ref<layered_items> line_types() = 0;    // 9
    virtual ref<layered_items> layer_stacks() = 0;  // 10
    virtual ref<host::material_set> material_set() = 0;  // 20
};

// The line types or the layer stacks of a process definition, by name.
class layered_items : public host_object {
public:
    virtual std::int32_t count() = 0;                               // 9
    virtual bool exists(const std::string& name) = 0;               // 10
    virtual ref<layered_item> add(const std::string& name) = 0;     // 11
    virtual bool remove(const std::string& name) = 0;               // 12
};

class layered_item : public host_object {
public:
    virtual ref<layer_list> layers() = 0;  // 8
};

// One layer entry of a line type or a layer stack; lengths in metres.
struct layer_values {
    std::string name;
    double offset = 0, thickness = 0;
    std::int32_t flag = 0;
    bool operator==(const layer_values&) const = default;
};

class layer_list : public host_object {
public:
    virtual hresult add(const layer_values& values) = 0;  // 11
};

class material_set : public host_object {
public:
    virtual ref<host::materials> materials() = 0;                  // 7
    virtual ref<host::em_layer_mappings> em_layer_mappings() = 0;  // 11
};

// The eleven values a drawing-layer material is added with, in the host's order after the name:
// a first colour (red in the low byte), two words, a second colour, a pattern number, a length
// (metres), then five words.
struct material_values {
    std::string name;
    std::int32_t a = 0, b = 0, c = 0, d = 0, e = 0;
    double f = 0;
    std::int32_t g = 0, h = 0, i = 0, j = 0, k = 0;
    bool operator==(const material_values&) const = default;
};

class materials : public host_object {
public:
    virtual bool exists(const std::string& name) = 0;                 // 12
    virtual ref<material> add(const material_values& values) = 0;     // 19
};

class material : public host_object {
public:
    virtual hresult set_flag1(std::int32_t value) = 0;  // 10
    virtual hresult set_flag3(std::int32_t value) = 0;  // 22
    virtual hresult set_flag2(std::int32_t value) = 0;  // 37
};

class em_layer_mappings : public host_object {
public:
    virtual ref<em_layer_mapping> add(const std::string& name) = 0;  // 10
    virtual bool remove(const std::string& name) = 0;                // 11
};

class em_layer_mapping : public host_object {
public:
    virtual ref<mapping_entries> entries() = 0;  // 10
};

class mapping_entries : public host_object {
public:
    virtual ref<mapping_entry> item(const item_key& key) = 0;  // 7; by drawing-layer name
};

class mapping_entry : public host_object {
public:
    virtual hresult set_em_layer(std::int32_t layer) = 0;               // 9
    virtual hresult set_via_flag(bool on) = 0;                          // 11
    virtual hresult set_line_type_name(const std::string& name) = 0;   // 13
};

}  // namespace calvera::host
