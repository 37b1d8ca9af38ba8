#pragma once
// The recording host: an in-process host that keeps everything an exporter builds in it as one
// plain value, the recorded_document, which a test compares whole.
//
// The document holds the schematics (their elements with every parameter write in the order
// it came, wires, equations, frequencies and notes), the graphs with their measurements and
// axes, the optimisation goals, the imported data files (with their bytes, copied during the
// import) and the EM structures. Its canonical text has one line per item; numbers are written
// in the shortest text that reads back to the same double, with "." as the decimal point
// whatever the locale. A test that compares two documents prints line_diff of their texts.
//
// Beside the document the host keeps a call log (object, operation, arguments) for tests of
// call order, counts the handles it has handed out and not yet seen released, and follows
// policies a test sets: which parameters a model has, which requests it refuses, the status of
// each wire request, which equation reads fail, the unit table and renaming on a name
// collision.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_directory.h"
#include "host/object_model.h"

namespace calvera::host {

// ---- the document -------------------------------------------------------------------------

// One write to an element parameter: `operation` is "value", "text", "tune", "optimize",
// "constrained", "upper" or "lower"; `value` its argument as canonical text.
struct recorded_parameter_write {
    std::string parameter;
    std::string operation;
    std::string value;
    bool operator==(const recorded_parameter_write&) const = default;
};

// One write to a named setting (a layout option, an EM structure option): `key` the name in
// double quotes or the number, `value` the variant as canonical text ("bool 1", "int 5",
// "number 0.5" or "text" and a quoted text).
struct recorded_setting {
    std::string key;
    std::string value;
    bool operator==(const recorded_setting&) const = default;
};

// The canonical text of a variant value (see recorded_setting).
std::string variant_text(const variant_value& value);

struct recorded_element {
    std::string name;  // "MODEL.ident"
    std::string model;
    std::int32_t x = 0, y = 0, rotation = 0, mirror = 0, reserved = 0;
    bool enabled = true;
    // The writes to its parameters; its properties and layout parameters are written with the
    // operations "property" and "layout", their values as variant text.
    std::vector<recorded_parameter_write> writes;
    std::int16_t cell_flag = 0;  // the flag of its layout cell
    bool operator==(const recorded_element&) const = default;
};

struct recorded_wire {
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const recorded_wire&) const = default;
};

struct recorded_equation {
    std::string text;  // "C1=1e-12"
    std::int32_t x = 0, y = 0;
    bool tune = false, optimize = false, constrained = false;
    std::optional<double> upper, lower;
    bool operator==(const recorded_equation&) const = default;
};

// The layout side of a schematic. Its cells are the schematic's elements in order; a cell's one
// shape runs 1000 units from the element's position in the direction of its rotation.
struct recorded_layout {
    std::vector<recorded_setting> options;
    int views_opened = 0;
    std::vector<std::int32_t> finishes;  // the code of each finish call
    int window_activations = 0;
    bool operator==(const recorded_layout&) const = default;
};

struct recorded_schematic {
    std::string name;
    bool use_project_frequencies = true;
    std::vector<double> frequencies;  // hertz, in the order added
    std::vector<recorded_element> elements;
    std::vector<recorded_wire> wires;
    std::vector<recorded_equation> equations;
    std::vector<text_values> notes;
    int window_activations = 0;
    recorded_layout layout;
    int query_flags = 0;  // how often the state flag was asked for
    bool operator==(const recorded_schematic&) const = default;
};

struct recorded_measurement {
    std::string document;
    std::string text;
    std::optional<std::int32_t> entry_flag;  // set through the graph's marker entries
    bool operator==(const recorded_measurement&) const = default;
};

struct recorded_axis {
    std::string name;  // "X" or "Y"
    std::optional<double> minimum, maximum;
    std::optional<std::int32_t> scale_kind;
    bool operator==(const recorded_axis&) const = default;
};

struct recorded_graph {
    std::string name;
    std::int32_t type = 0;
    std::vector<recorded_measurement> measurements;
    std::vector<recorded_axis> axes;
    bool operator==(const recorded_graph&) const = default;
};

struct recorded_goal {
    goal_values values;    // as added; values.document is what name() reports
    std::string document;  // what document() reports: values.document until set_document
    bool operator==(const recorded_goal&) const = default;
};

struct recorded_data_file {
    std::string name;
    std::string path;
    std::int32_t a = 0, b = 0;
    std::string bytes;  // the file's content at the import
    bool operator==(const recorded_data_file&) const = default;
};

struct recorded_em_structure {
    std::string name;
    std::vector<recorded_setting> options;
    std::optional<std::int32_t> em_setting;
    bool operator==(const recorded_em_structure&) const = default;
};

// The project's one process definition: line types and layer stacks with their layers, the
// materials and the EM layer mappings, each in the order added.
struct recorded_layered_item {
    std::string name;
    std::vector<layer_values> layers;
    bool operator==(const recorded_layered_item&) const = default;
};

struct recorded_material {
    material_values values;
    std::optional<std::int32_t> flag1, flag2, flag3;
    bool operator==(const recorded_material&) const = default;
};

struct recorded_mapping_entry {
    std::string layer;
    std::optional<std::int32_t> em_layer;
    std::optional<bool> via;
    std::optional<std::string> line_type;
    bool operator==(const recorded_mapping_entry&) const = default;
};

struct recorded_em_mapping {
    std::string name;
    std::vector<recorded_mapping_entry> entries;  // in the order first written
    bool operator==(const recorded_em_mapping&) const = default;
};

struct recorded_process {
    std::vector<recorded_layered_item> line_types;
    std::vector<recorded_layered_item> layer_stacks;
    std::vector<recorded_material> materials;
    std::vector<recorded_em_mapping> em_mappings;
    bool operator==(const recorded_process&) const = default;
};

struct recorded_document {
    std::vector<recorded_schematic> schematics;
    std::vector<recorded_graph> graphs;
    std::vector<recorded_goal> goals;
    std::vector<recorded_data_file> data_files;
    std::vector<recorded_em_structure> em_structures;
    recorded_process process;
    int simulations = 0;
    bool operator==(const recorded_document&) const = default;

    // The canonical text: one line per item, children indented by two blanks.
    std::string text() const;
};

// Lets test frameworks print a document as its canonical text.
void PrintTo(const recorded_document& document, std::ostream* out);

// A line diff of two texts: unchanged lines start with two blanks, lines only in `expected`
// with "- ", lines only in `actual` with "+ ". Empty when the texts are equal.
std::string line_diff(std::string_view expected, std::string_view actual);

// ---- the call log ---------------------------------------------------------------------------

struct host_call {
    std::string object;     // the object's path, e.g. project.schematics["F"].elements
    std::string operation;  // the interface's operation name, e.g. "add" or "set_tune"
    std::string arguments;  // canonical text of the arguments, separated by ", "
    bool operator==(const host_call&) const = default;
};

// ---- policies -------------------------------------------------------------------------------

struct equation_read_failure {
    std::string variable;   // the equation's name (the text before "=")
    std::string operation;  // "get_tune", "get_optimize" or "get_expression"
    hresult code = E_FAIL;
};

struct recording_policies {
    // Parameters: with use_catalogue clear every model has every parameter; with it set a
    // model has exactly the parameters listed for it (none when it is not listed).
    bool use_catalogue = false;
    std::map<std::string, std::vector<std::string>> catalogue;
    // Element adds refused (they give none and add nothing): by model, and by the running
    // number of the element add over the whole host (1-based).
    std::set<std::string> refused_models;
    std::set<int> refused_element_adds;
    // Collections the host gives none of, by the accessor's name ("elements", "wires",
    // "equations", "parameters", "graphs", "measurements", "axes", "marker_entries", "goals",
    // "data_files", "units", "schematics", "em_structures", "frequencies", "text_objects",
    // "windows", "layout", "cells", "shapes", "options", "properties", "layout_parameters",
    // "process_definitions", "line_types", "layer_stacks", "layers", "material_set",
    // "materials", "em_layer_mappings", "entries").
    std::set<std::string> refused_collections;
    // Every data-file import gives none, without reading the file.
    bool refuse_imports = false;
    // The application gives no project for the first refused_project_asks asks, or never.
    int refused_project_asks = 0;
    bool project_always_refused = false;
    // The status of the n-th wire add over the whole host (1-based); S_OK when not listed. A
    // failure status adds no wire and gives no wire object.
    std::map<int, hresult> wire_statuses;
    std::vector<equation_read_failure> equation_read_failures;
    // The project's unit multipliers by unit kind; a kind not listed gives no unit.
    std::map<std::int32_t, double> unit_multipliers{{1, 1.0}, {2, 1.0}, {3, 1.0}, {4, 1.0}, {5, 1.0},
                                                    {6, 1.0}, {7, 1.0}, {8, 1.0}, {9, 1.0}};
    // A new schematic whose name is taken is renamed: "Pellarin Filter" becomes
    // "Pellarin Filter1", then "Pellarin Filter2" and so on.
    bool rename_on_collision = true;
};

// ---- the host -------------------------------------------------------------------------------

struct recording_state;

class recording_host {
public:
    recording_host();
    ~recording_host();
    recording_host(const recording_host&) = delete;
    recording_host& operator=(const recording_host&) = delete;

    recording_policies& policies();

    // The host application; every call makes a new handle.
    ref<host::application> application();
    application_factory factory();
    // Registers this host in the host directory under `id` for the registration's lifetime.
    scoped_host_registration register_as(const guid& id);

    // Puts an EM structure into the project, as an EM extraction in the host would.
    void add_em_structure(const std::string& name);

    recorded_document document() const;

    // Replaces the whole project by a document, as read back from a file: schematics, graphs
    // (each with its "X" and "Y" axes), goals, data files, EM structures and the simulation
    // count. New elements are numbered on from the names the document holds. Policies, the call
    // log and the handles stay as they are.
    void load(const recorded_document& document);

    // Called each time the last handle the host gave out is released, which ends a piece of
    // work; an empty callback removes it.
    void on_idle(std::function<void()> callback);

    const std::vector<host_call>& calls() const;
    void clear_calls();

    // Handles handed out and not yet released, and the paths of their objects.
    int live_handles() const;
    std::vector<std::string> live_handle_paths() const;

private:
    std::shared_ptr<recording_state> state_;
};

}  // namespace calvera::host
