#pragma once
// Inside the distributed leg writer: the state its stages share. One writer object lives for
// one leg (see leg_writer.h).
#include <cstdint>
#include <string>
#include <vector>

#include "circuit/lines/records.h"
#include "host/element_frame.h"
#include "host/export_state.h"
#include "host/leg_writer.h"
#include "host/object_model.h"
#include "host/wiring.h"

namespace calvera::host::detail {

// v moved away from zero to the next multiple of 100.
inline int away100(int v) { return v < 0 ? -(((-v) + 99) / 100) * 100 : ((v + 99) / 100) * 100; }

inline constexpr int leg_resistor_kind = 4, leg_port_kind = 7, leg_ground_kind = 8, leg_transformer_kind = 18;

// What the aligned-stub path works out for the junction of a position: the numbers of the two
// main-line widths that meet there and whether it is an end of the leg.
struct aligned_numbers {
    int left = 1, right = 0;
    bool mergeable = false, input_end = false, output_end = false, same = false;
};

// The bus of the j-th stub junction of a leg whose first leg has n1 sections: how far its wires
// drop below (or rise above) the junction before they turn, and its x.
struct aligned_bus {
    int drop = 0, x = 0;
};
aligned_bus aligned_bus_of(int n1, int j);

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
    // The advanced topology: the main-line widths defined (the terms of Wmx) and the lengths
    // each aligned stub could share (the terms of Slen), each once, in order.
    std::vector<std::string> width_names, length_terms;

    // ---- the position loop
    // One working copy of a stub for a column of a position, with the row and position it was
    // copied from (its element number goes back there) and its two pin offsets.
    struct stub_copy {
        tstub s;
        int row = 0, position = 0;
        int p1 = 0, p2 = 1000;
        bool present() const { return s.stubval != 0; }
    };
    stub_copy copies[4];          // A, B, C, D
    tseg section, previous_section;
    int running_count = 0, previous_variable = 0, bus_index = 0;
    int previous_orient = 4, second_previous_orient = 4, orient = 4, next_orient = 4;
    int previous_port = 0, port_code = 0;
    double previous_length = 0;
    bool previous_had_a = false, junction_written = false, flipped = false, alternate_side = false;
    bool position_indexed = false, three_column = false, row3_present = false;
    int position = 0, column = 0, stub_rotation = 2;
    int stub_y = 0, stub_drop = 400, stub_gap = 0, junction_width = 0;
    int last_result = 0;
    // The pin offsets of the previous column's stub B and of its row-5 stub.
    int previous_b_p1 = 0, previous_b_p2 = 1000, previous_row5_p1 = 0, previous_row5_p2 = 1000;
    int row5_p1 = 0, row5_p2 = 1000;
    // The copies A and B were exchanged at this column; the section's numbers for its element.
    bool exchanged = false;
    int column_stub_number = 0;  // the number the column's stub equations were written under
    int section_variable = 0, section_adjacent = -100, section_number = 0;
    // The two connection points of a three-column position, joined after its last column.
    int first_point_x = 0, first_point_y = 0, second_point_x = 0, second_point_y = 0;
    // The gap limits in effect for coupled sections (metres, 0 = none).
    double gap_max = 0, gap_min = 0;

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
    // The same with the whole text given and the row y given.
    void equation_at(equations& eqs, const std::string& text, double value, int column, int y,
                     const equation_flags& f, bool limits_only = false);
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
    // The stub at `row` of `pos`; an empty stub outside the leg's table.
    const tstub& stub_at(int row, int pos) const;
    void positions();
    void position_setup();
    void column_copies();
    void column_variable();
    void stub_equations();
    int stub_number() const;
    void place_stub(stub_copy& c, int px, int py, int rotation, bool flags, bool flag1, bool flag2, int number);
    void rails_wire(int length);
    void stubs_orientation0();
    void stubs_orientation1();
    void after_stubs();
    void section_leads();
    void section_equations();
    void section_element();
    void junction();
    void column_hand_over();
    void save_point(int py);
    void closing_wires();
    // The aligned stubs of the advanced topology.
    bool aligned_path() const;
    void note_width(const std::string& name);
    aligned_numbers aligned_right_number();
    std::string junction_width_text(const aligned_numbers& r);
    void aligned_stub(int yj);
    void aligned_equations();
};

}  // namespace calvera::host::detail
