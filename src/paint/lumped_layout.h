#pragma once
// The lumped schematic without a canvas: the column count, the unit, origin, rows and label
// font of a drawing (pure functions of the circuit and the target), and the walk over the
// ladder as a list of placed items (symbols with their anchors, orientation, span and value
// fields, wires, junction dots, grounds and texts). `draw_lumped_circuit` (lumped_painter.h)
// plays the list on the drawing canvas; tests read it directly.
//
// Geometry is in integer pixels, y downwards, in fractions of the unit u that truncate toward
// zero. Column d of the ladder is at x = px + d u; the top rail is at y0 and the bottom rail at
// yb = y0 + rows u.
#include "circuit/circuit.h"
#include "platform/canvas.h"

#include <cstdint>
#include <string>
#include <vector>

enum class lumped_part : std::uint8_t {
    wire,            // the polyline `path`
    erase,           // the polyline `path` in the background colour
    dot,             // a filled junction dot of radius r at (x, y)
    ground,          // a ground symbol of size r hanging from (x, y)
    voltage_source,  // vertical, from (x, y) over `sn` units
    current_source,
    resistor,        // a symbol with the value fields below (not read from a ladder position)
    capacitor,
    inductor,
    position,        // ladder position `position` (its twin with `twin`) through its adapter
    compound,        // the compound element of `position` (-1 source end, -2 load end)
    coupling,        // the coupled-inductor label of `position`
    text,            // `text` at (x, y); align 'C' centres it on x
};

struct lumped_item {
    lumped_part part = lumped_part::wire;
    int x = 0;
    int y = 0;
    std::vector<TPoint> path;
    int r = 0;
    int orientation = 0;  // 0 vertical, 1 horizontal
    int su = 0;           // +-u (the sign places the texts)
    int sn = 1;           // +-span
    int position = -1;
    bool twin = false;
    long double value = 0, q = 0, rs = 0, rp = 0, parasitic = 0, tolerance = 0;
    int coupling = 0;
    int part_number = 0;  // designator number; -1 none
    bool changed = false;    // drawn in the palette's change colour
    bool highlight = false;  // drawn with twice the base pen width
    std::string text;
    char align = 'L';
    int font_size = 0;       // 0: the label font of the drawing
    bool reduced = false;    // at 4/5 of the label font

    friend bool operator==(const lumped_item&, const lumped_item&) = default;
};

// The diplexer values carried from the low channel's drawing to the other channels. The low
// channel's call resets them; they travel with the channel table, never program-wide.
struct lumped_diplexer_carry {
    int columns = 0;
    int x0 = 0;
    int comp_column = 0;
    int stamp_y = 0;
};

// What a drawing knows of its target.
struct lumped_target {
    int width = 0;   // client width on screen, page width on paper
    int height = 0;
    bool print = false;
    bool copy = false;
    int scroll_position = 0;   // the bar's position (0..500)
    int scroll_page_size = 1;  // the bar's page size before this drawing
    int scroll_height = 0;
    int button_row_height = 0;
    int text_size_class = 7;   // 6 on a large-font system
    // On screen, a parameter box of the window over the drawing at the right (the coupled-
    // resonator or cross-coupled view's box): its bottom and left edge; 0 without one.
    int box_bottom = 0;
    int box_left = 0;
};

struct lumped_frame {
    int columns = 0;
    int u0 = 70;        // start unit
    int u = 70;         // unit, at least 10
    int L = 0;          // ladder width c u
    int x0 = 0;
    int y0 = 0;
    int rows = 1;
    int fsiz = 8;       // label font size
    int m = 0;          // tool margin at the top of the window
    int pen = 1;        // pen unit
    int draw_width = 0;       // width compared with the client width for the scroll bar
    bool bar_visible = false;
    int page_size = 1;        // the bar's page size after the drawing
    int scroll_offset = 0;
    int clip_width = 0;
    int clip_height = 0;
};

// Whether a network is drawn: network A (`lacomp`) and B (`lacomps`), each with `lres`.
bool network_a(const circuit& c);
bool network_b(const circuit& c);
// The value group of network A or B in use (the constant-resistance groups when both are drawn).
const long double* network_a_group(const circuit& c);
const long double* network_b_group(const circuit& c, bool twin);
// The second LC pair's resonance frequency of a group (0: no second pair) and the first's.
long double second_pair_frequency(const long double* group);
long double first_pair_frequency(const long double* group);

bool is_diplexer_channel(const circuit& c);
// The cross-coupled section of a ladder. A section whose ends do not lie within the positions
// (a design file may hold anything) counts as absent, so no end reaches the arithmetic.
struct cross_section {
    bool on = false;
    int icross = 0;
    int first = 0;
    int last = 0;
};
cross_section cross_section_of(const circuit& c);
// A shunt compound element with all three values non-zero.
bool complete_shunt(const circuit& c, int i);

int lumped_column_count(const circuit& c, lumped_diplexer_carry* carry);
int lumped_rows(const circuit& c);

// The distance from the top rail down to the bottom rail of a balanced ladder, where the twins
// of its series elements stand: two rows, four under a shunt compound's second tank.
int lumped_twin_drop(const circuit& c, int u);
// Column count, unit, origin, scroll bar, rows, label font and clipboard size of one drawing.
lumped_frame lumped_frame_of(const circuit& c, const lumped_target& t, lumped_diplexer_carry* carry);

// Entries of ampcomp::anchor_x / anchor_y.
enum lumped_comp_anchor : int {
    anchor_a_l1, anchor_a_c1, anchor_a_l2, anchor_a_c2, anchor_a_r, anchor_a_bridge1, anchor_a_bridge2,
    anchor_a_bridge3, anchor_a_bridge4, anchor_b_c1, anchor_b_l1, anchor_b_c2, anchor_b_l2, anchor_b_r,
    anchor_b_twin, anchor_count
};

struct lumped_layout {
    std::vector<lumped_item> items;
    int px = 0;  // ladder origin
    int d = 0;   // the column after the walk
    int yb = 0;  // bottom rail
};

// The walk over the source end, the positions, the compensation networks and the load, with
// the annotations of the ladder (tables, "Complex" marks, resonance, coupling and stage
// labels). Writes the anchors (`ix`, `iy`, `bridge_x`, `load_x`, `load_y`, the network anchors)
// and the unit into c. base: the unedited circuit of the same view (stage poles, `lhz`).
lumped_layout layout_lumped_ladder(circuit& c, const circuit& base, const lumped_frame& f,
                                   const lumped_target& t, lumped_diplexer_carry* carry);

// The parts, wires, dots and frequency text of a compound element anchored at (x, y); twin
// draws the balanced twin; index -1 the source-end and -2 the load-end resonator.
std::vector<lumped_item> lumped_compound_items(int x, int y, int u, const circuit& c, bool twin, int index);
// The frequency text of a compound element (empty when none is drawn).
std::string lumped_compound_frequency_text(const circuit& c, bool twin, int index);

// The bottom texts: specification summary place, "ERROR", time stamp, recommendation,
// negative-element warning and annotation lines; sets c.text_bottom_y.
struct lumped_bottom {
    std::vector<lumped_item> items;
    bool summary = false;
    int summary_x = 0;
    int summary_y = 0;
};
lumped_bottom layout_lumped_bottom(circuit& c, bool negative, const lumped_frame& f, const lumped_target& t,
                                   lumped_diplexer_carry* carry);
// The "Stage Q" number of a stage pole p: |p| / (2 |Re p|) as "%2.4f", "INF" on the imaginary
// axis.
std::string stage_q_text(complexl p);

// The recommendation for a ladder with negative elements; empty when no rule holds.
std::string negative_element_advice(const circuit& c);
