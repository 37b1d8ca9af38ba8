#pragma once
// Inside the distributed leg writer: the state its stages share. One writer object lives for
// one leg (see leg_writer.h).
#include <cstdint>
#include <string>

#include "circuit/lines/records.h"
#include "host/element_frame.h"
#include "host/export_state.h"
#include "host/leg_writer.h"
#include "host/object_model.h"
#include "host/wiring.h"

namespace calvera::host::detail {

inline constexpr int leg_resistor_kind = 4, leg_port_kind = 7, leg_ground_kind = 8, leg_transformer_kind = 18;

// The limits and flags of one geometry equation.
struct equation_flags {
    bool tunable = false;     // Tune and Optimize
    bool constrained = true;  // Constrain
};

class stub_geometry_writer {
public:
    stub_geometry_writer(schematic& s, transline& leg, int x, int y, bool input_end, int medium, bool multiconductor,
                         bool paired);
    bool run();

    // ---- the working state (read by the tests through the schematic only)
    schematic& sch;
    transline& leg;
    const int leg_x, leg_y;
    const bool input_end;
    const int medium;
    const bool multiconductor, paired;
    const medium_models& models;
    ref<elements> elements_;
    ref<wires> wires_;

    int x = 0;            // the running x
    int main_y = 0;       // the main rail; the input section may lower it by 500
    int leg_bottom = 0;   // the bottom rail
    int mid_row = 0;      // the grid mid row between the rails
    int top_y = 0;        // the topmost row used so far
    bool slen_mode = false, has_marked = false, source_is_table = false, load_is_table = false;
    bool plain_sections = true;
    bool skip = false, graphs = false, em_models = false;
    double feed_width_in = 0, feed_width_out = 0;
    int last_stub_position = 0;

    // Equations: numbering and placement.
    int variable_number = 0, variable_count = 0;
    int row_base = -800, row_offset = 1200, column_offset = 0;
    bool single_channel = false, pair_first = false, stub_first = false, tune_widths = false;
    int first_position = 0, diplexer_first_stub = 0, first_coupled = 0;
    // The advanced topology's stub-length text and width terms, with their counters.
    std::string stub_length_text, width_terms;
    int width_term_count = -2, length_term_count = -1;

    const param& prm() const { return leg.param; }
    double length_factor() const { return host_export.unit_factor(6); }

    // ---- host calls
    void element(int kind, int px, int py, int rotation, int code, std::initializer_list<std::pair<int, double>> v,
                 int number = 0);
    void wire(int x1, int y1, int x2, int y2) { add_orvex_wire(x1, y1, x2, y2, *wires_); }
    void wire_horizontal_first(int x1, int y1, int x2, int y2) {
        add_orvex_wire_horizontal_first(x1, y1, x2, y2, *wires_);
    }
    // An element added by its model name at (px, py); none when the host refuses it.
    ref<host::element> direct_element(const std::string& model, int px, int py);
    // One equation of the geometry grid: text "<letter><|n|>=%.4g", its column constant; the
    // row from n. Limits 1.15 and 0.85 times the value unless `limits_only`.
    void equation(equations& eqs, const char* letter, int n, double value, int column, const equation_flags& f,
                  bool with_row_offset = true, bool limits_only = false);
    int equation_row(int n, bool with_row_offset = true) const;

    // ---- stages
    void entry_values();
    void substrate_element();
    void input_end_elements();
    void step_parameters(host::element& step, const tseg& beside, bool output_end);
    void layout_flags_and_count();
    void first_block();
    bool input_section_written() const;
    void input_section_equations();
    void input_section_elements();
    void output_end();
    void balun_end();
    void load_end();
    void data_or_plain_load_port(int px, int py, double r);
};

}  // namespace calvera::host::detail
