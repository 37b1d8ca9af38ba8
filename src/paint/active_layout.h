#pragma once
// The active schematic without a canvas. Every stage kind has one layout pass that, for a
// stage, a grid unit d and a draw origin, gives the stage's width in grid units and (in draw
// mode) its placed items: element symbols at their hit-table entries, op-amps, wires, junction
// dots, grounds, terminals and labels with their colour. The frame pass lays out the whole
// circuit (grid unit, margins, scroll bar, terminals, summing network, output tap, header
// and footer) from those passes before the first stroke; `draw_active_circuit`
// (active_painter.h) plays the list on the drawing canvas and tests read it directly.
//
// Geometry is in integer pixels, y downwards; a point written (X + a, Y + b) in the stage
// layouts means X + a d, Y + b d; every division truncates toward zero.
#include "active/records.h"
#include "platform/canvas.h"

#include <cstdint>
#include <string>
#include <vector>

enum class active_part : std::uint8_t {
    wire,            // the polyline `path`
    dot,             // a filled junction dot of radius `size` at (x, y)
    ground,          // a ground of size `size` hanging from (x, y)
    ground_left,     // a lead of 3 size/4 to the left, then a ground
    ground_right,    // the same to the right
    terminal,        // a terminal circle of radius `size` about (x, y)
    opamp,           // an op-amp of unit `size`, orientation, designator (stage, index)
    resistor,        // resistor `index` of `stage` at its hit-table entry, selection emphasised;
                     // `size` not 0: the symbol length (negative: texts on the other side)
    resistor_plain,  // the same without the selection emphasis
    resistor_at,     // a resistor at (x, y), `orientation`, with `value` (selection of (stage, index))
    capacitor,       // capacitor `index` of `stage` at its hit-table entry
    text,            // `text` with its top-left corner at (x, y), moved left by the width of `anchor`
};

// The colour of a text: the font colour of the drawing, the palette's change colour, or red.
enum class active_colour : std::uint8_t { plain, changed, warning };

struct active_item {
    active_part part = active_part::wire;
    int x = 0;
    int y = 0;
    std::vector<TPoint> path;
    int size = 0;
    int orientation = 0;
    int stage = 0;
    int index = 0;
    bool highlight = false;  // op-amp of the selected stage: drawn with twice the pen width
    long double value = 0;
    active_colour colour = active_colour::plain;
    std::string text;
    std::string anchor;     // the text whose width moves `text` to the left (empty: none)
    std::string after;      // the text whose width moves `text` to the right (empty: none)
    std::string centre_on;  // the text whose half width moves `text` to the left (empty: none)
    int font_size = 0;      // 0: the schematic's font

    friend bool operator==(const active_item&, const active_item&) = default;
};

// One stage layout in progress: the circuit, the stage, the grid unit and the mode. In
// measure mode (items null) nothing is placed and no entry is written; in draw mode the
// element entries and the op-amp hit points go into the circuit as the parts are placed.
class stage_sheet {
public:
    stage_sheet(Actcir& circuit, int stage, int d, std::vector<active_item>* items);

    Actcir& a;
    astage& s;
    const int stage;
    const int d;
    bool draw() const { return items_ != nullptr; }

    // Points in grid units from an origin in pixels.
    TPoint at(TPoint origin, int ux, int uy) const { return {origin.X + ux * d, origin.Y + uy * d}; }

    bool R(int j) const;
    bool C(int j) const;
    bool P(int j) const { return R(j) || C(j); }
    TPoint r_at(int j) const;
    TPoint c_at(int j) const;
    // The point of position j: the resistor's entry when present, else the capacitor's.
    TPoint p_at(int j) const { return R(j) ? r_at(j) : c_at(j); }

    // Entries (draw mode only).
    void place_r(int j, TPoint p, bool horizontal);
    void place_c(int j, TPoint p, bool horizontal);
    void place(int j, TPoint p, bool horizontal) {
        place_r(j, p, horizontal);
        place_c(j, p, horizontal);
    }

    // Parts, each only when present (draw mode only); su not 0 replaces the symbol length.
    void draw_r(int j, int su = 0);
    void draw_r_plain(int j);
    void draw_c(int j, int su = 0);
    void draw_r_value_at(int j, TPoint p, bool horizontal, long double value);

    void wire(std::initializer_list<TPoint> points);
    // A line from where the last wire ended.
    void line_to(TPoint p);
    void move_to(TPoint p) { pen_ = p; }
    void dot(TPoint p);
    void ground(TPoint p);
    void ground_left(TPoint p);
    void ground_right(TPoint p);
    void terminal(TPoint p);
    // The op-amp record n of the stage with its upper-left corner at p; records its hit point.
    // number: the designator's op-amp number ("A%d.%d"; 0 writes "A%d").
    void opamp(TPoint p, int orientation = 0, int n = 0, int number = 0);
    // after: a text whose width moves this one to the right (it follows that text on its line).
    void text(TPoint p, const std::string& t, active_colour colour = active_colour::plain,
              const std::string& after = {});
    // A text of a line centred on p.X: `line` is the whole line, `before` what precedes t in it.
    void centred_text(TPoint p, const std::string& t, const std::string& line, const std::string& before,
                      active_colour colour);

    // The stage labels: "Fo = ...Hz" / "Wo = ..." of a frequency, "Q = ..." of a quality.
    std::string frequency_text(const char* hz_name, const char* rad_name, long double w) const;
    std::string q_text(const char* name, long double q) const;
    active_colour mark(astage::change_mark m) const;

private:
    void add(active_part part, TPoint p, int size, int index);

    std::vector<active_item>* items_;
    TPoint pen_{0, 0};
};

// Whether an entry (or a point read from one) was set by this drawing.
inline bool active_drawn(TPoint p) { return p.X != astage::not_drawn && p.Y != astage::not_drawn; }

// The filter stages 1..nbiq of a: a count read from a design file is kept inside the stage
// table (nbiq + 1, the summing stage of a parallel form, is a stage too).
int active_stage_count(const Actcir& a);
// The last stage of a ladder or leap-frog chain: nbiq - nall, with nall kept within 0..nbiq.
int active_ladder_end(const Actcir& a);

// ---- stage layouts: each returns the width in grid units ----
int layout_first_order_stage(stage_sheet& s, int x, int y);    // kinds 3 and 5
int layout_first_order_stage_b(stage_sheet& s, int x, int y);  // kind 4
int layout_gain_stage(stage_sheet& s, int x, int y);           // kind 6, y the previous output level
int layout_sallen_key_stage(stage_sheet& s, int x, int y);     // kind 8
int layout_mfb_stage(stage_sheet& s, int x, int y);            // kind 9
int layout_gic_stage(stage_sheet& s, int x, int y);            // kind 7
// Kinds 0, 1, 2 and 10; in_y and out_y receive the levels of the input line and the output.
int layout_loop_biquad_stage(stage_sheet& s, int x, int y, int* in_y, int* out_y);
// The leap-frog additions to a loop-biquad stage: how far R9 moves, and the extra op-amps,
// coupling elements and their wiring, drawn from the stage's origin (L, y).
struct leapfrog_shift {
    int raise = 0;  // units up
    int left = 0;   // units left
};
leapfrog_shift leapfrog_shift_of(const stage_sheet& s);
void layout_leapfrog_additions(stage_sheet& s, int L, int y);
// The links between neighbouring leap-frog stages, drawn once every stage is placed (they read
// the entries and op-amp points of both stages).
void layout_leapfrog_links(Actcir& a, int d, std::vector<active_item>& items);
// Kinds 12 and 13, the same way.
int layout_switched_cap_stage(stage_sheet& s, int x, int y, int* in_y, int* out_y);
// The summing row of a parallel op-amp form from a stage W units wide whose output is at
// Y + 2 units: the lead up to the row Z and the row back to the previous stage (the summing
// stage's own join is its caller's).
// end_dot: a junction dot where the last stage's output meets the summing element.
void layout_parallel_output(stage_sheet& s, int x, int Y, int W, int Z, bool end_dot);
// The width of a stage kind in measure mode (0 for kinds drawn by no layout here).
int measure_active_stage(Actcir& a, int stage);

// ---- the whole circuit ----
struct active_target {
    int width = 0;  // client width on screen, page width on paper
    int height = 0;
    bool print = false;
    bool copy = false;
    int scroll_position = 0;  // the bar's position (0..500)
    int scroll_height = 0;    // the bar's height
    int button_height = 0;    // B: one row of the window's command buttons
};

struct active_frame {
    int d = 12;       // grid unit, at least 1
    int T = 0;        // width in grid units
    int margin = 70;  // pan margin
    int font_size = 8;
    int pen = 1;
    int x0 = 0;  // left end of the first stage
    int y0 = 0;  // base line
    bool bar_visible = false;
    int page_size = 1;  // the bar's page size
    int pan = 0;        // P: the header's and time stamp's pan offset
    int clip_width = 0;
    int clip_height = 0;
};

struct active_layout {
    active_frame frame;
    std::vector<active_item> items;   // the schematic
    std::vector<active_item> footer;  // annotation lines, time stamp, output stage, warning
    int summary_x = 0;                // the specification summary's centre and top
    int summary_y = 0;
    int summary_font = 8;
    bool negative = false;
};

// Horizontal and vertical device scaling: v on screen, v scaled to a 1024 by 721 page.
int active_sx(const active_target& t, int v);
int active_sy(const active_target& t, int v);

// Whether a stage 1..nbiq other than kind 12 holds a present negative resistor or capacitor.
bool active_has_negative_elements(const Actcir& a);

// The frame of a drawing: grid unit, width, margins, scroll bar and clipboard size.
active_frame active_frame_of(Actcir& a, const active_target& t);
// Lays out the circuit: clears every hit-table entry, places every stage and writes the
// entries and op-amp hit points of what it places into a.
active_layout layout_active_circuit(Actcir& a, const active_target& t);

// Every element entry of every stage to "not drawn" (-1000000, orientation 4) and every op-amp
// hit point likewise, so that no entry of an earlier drawing survives a new one.
void clear_active_hit_entries(Actcir& a);
