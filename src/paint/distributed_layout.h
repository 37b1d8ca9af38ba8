#pragma once
// The distributed (transmission-line) filter without a canvas: the physical layout walk, the
// schematic walk with its stubs and line annotations, and the frame around either view (unit,
// origin, terminations, substrate header, error lines, warnings and bottom texts), each as a
// list of placed shapes. `draw_distributed_circuit` (distributed_painter.h) plays the lists on
// the drawing canvas; the measuring pass of the layout and its drawing pass read one list, so
// what is measured is what is drawn. Tests read the lists directly.
//
// Geometry is in integer pixels, y downwards, in fractions of the unit (`draw_unit`) that
// truncate toward zero; every coordinate derived from design data goes through to_pixel
// (nearest, a tie down, clamped to +-65,000).
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "circuit/lines/records.h"
#include "graph/formula_page.h"
#include "paint/labels.h"
#include "platform/canvas.h"

enum class dist_part : std::uint8_t {
    line,      // the polyline `path`
    dotted,    // the polyline `path`, dotted on the screen, dashed (pen-wide dashes) on paper
    rect,      // the filled rectangle (x, y)-(x2, y2) in `fill`, outlined by the pen
    polygon,   // the filled polygon `path` in `fill`, outlined by the pen (`fill` clNone: no outline fill)
    dot,       // a filled junction dot of radius r at (x, y)
    ground,    // a ground symbol of size r at (x, y); `up` points it up; `side` -1/+1 adds a lead
    via,       // a via pad of size r at (x, y): `side` -1 left, +1 right, 0 vertical (`up`)
    hole,      // a via hole: a circle of radius r about (x, y) in the via colour
    inductor,  // element symbols from (x, y): orientation 0 vertical, 1 horizontal, span su
    capacitor,
    resistor,
    voltage_source,  // a source symbol of size su at (x, y)
    current_source,
    text,  // `text` at (x, y); align 'L', 'C' (centred on x) or 'R' (ending at x)
    ohm,   // the ohm or mho sign of a text line at (x, y)
    mho,
    theta,  // a hand-drawn theta: circle of radius r about (x, y), bar `path`
};

struct dist_item {
    dist_part part = dist_part::line;
    int x = 0, y = 0, x2 = 0, y2 = 0;
    std::vector<TPoint> path;
    int r = 0;
    int side = 0;
    bool up = false;
    int orientation = 0;
    int su = 0;
    int sn = 1;
    long double value = 0, q = 0, rs = 0, rp = 0;
    bool q_as_resistance = false;
    TColor fill = clNone;  // rectangles and polygons; clNone: the brush as it is
    bool changed = false;  // pen and font in the palette's change colour
    bool wide = false;     // twice the base pen width (a selected part, a mismatch mark)
    int pen = 0;           // an explicit pen width (0: the current one)
    std::string text;
    char align = 'L';
    int font_size = 0;  // 0: the drawing's font
    bool bold = false;

    friend bool operator==(const dist_item&, const dist_item&) = default;
};

// A text item at (x, y).
dist_item dist_text(int x, int y, std::string text, char align = 'L', int font_size = 0);

// Conductor fill of the layout.
inline constexpr TColor layout_grey = static_cast<TColor>(0xA0A0A0);

// ---- the layout walk ----
struct layout_walk {
    std::vector<dist_item> items;
    bool walked = false;  // false for a special topology: width and scale are not results
    int width = 0;        // right-most x reached minus the start x
    int y_max = 0;        // bottom-most y
    int y_min = 0;        // top-most y
    double scale = 0;     // pixels per metre
};
// The walk over positions 0..Ns from (x0, y0) (left end, centre line of the first section) at
// the unit `draw_unit`; pen is the outline width the drawing uses (1 on the screen).
layout_walk distributed_layout_walk(const transline& tl, int x0, int y0, int pen);
// The mean length N the layout scale u / N comes from (1e-5 when nothing has a length).
long double layout_mean_length(const transline& tl);
// One delta or radial stub: base centre (x, y), signed length (negative: upwards), offset from
// y to its base; s = u / N pixels per metre.
std::vector<dist_item> sector_stub_items(const tstub& st, long double u, long double N, int x, int y, int length,
                                         int offset);

// ---- texts of line sections and stubs ----
// Length, inductance, capacitance, resistance, conductance and attenuation in the design's
// unit (`Tunits` 0 m, 1 Ft, 2 In, 3 mil), and their unit words.
long double length_in_units(long double metres, int units);
long double per_length_in_units(long double per_metre, int units);
const char* length_unit_word(int units);
// "Invalid" when a width is no realisable strip on the substrate (at most `tsubt`/2 for a
// stub, below it for a section; at most 1e-7 H without a thickness; above 1000 H).
bool width_invalid(long double width, const ::tsub& s, bool stub);
// A frequency label: w rad/s as "R/S", or w/2 pi as "Hz" with lhz.
std::string frequency_label(long double w, bool lhz, int digits);

// The annotation block of section i (index 10000 and more: i - 10000) at (x, y); second: the
// diplexer's second section table; all: every value, not only those that differ.
std::vector<dist_item> line_annotation_items(const transline& tl, int x, int y, int index, bool second, bool all,
                                             bool print, int page_width, const text_measure& measure);

// ---- the schematic stub ----
// The stub st of tl at its anchor (`draw_x`, `draw_y`) with its text column; row and position
// say where it stands. Absent stubs get `stubori` 1 when shorted, else 0. shorten: pixels by
// which the far end comes nearer the rails than the stub's length draws it (a line keeps a
// quarter unit, a lumped element's leads a fifth).
std::vector<dist_item> schematic_stub_items(tstub& st, int row, int position, const transline& tl, bool print,
                                            int page_width, int page_height, const text_measure& measure,
                                            int shorten = 0);

// ---- the frame ----
struct dist_target {
    int width = 0;  // client width on screen, page width on paper
    int height = 0;
    bool print = false;
    bool copy = false;
    int scroll_position = 0;
    int scroll_height = 0;
    int button_row_height = 0;
    int text_size_class = 7;  // 6 with large fonts
    // The controls standing over the drawing on the screen (client rectangles): a stub drawn
    // upwards is shortened until its marks stand clear of them.
    std::vector<TRect> covered;
    // The lowest y of the filter summary at the top of the window (0: not known). A fitted
    // drawing is no larger than lets its substrate header begin below it.
    int summary_bottom = 0;
    // The cells of the texts written about the drawing in the window (the substrate header, the
    // summary as placed): the layout view's dimension block keeps clear of them.
    std::vector<TRect> written;
};

struct dist_frame {
    int columns = 0;
    int extra = 0;  // RLGC annotation columns
    int base = 70;
    int spacing = 70;
    int h = 70;  // the unit
    int font_size = 8;
    int drawing_width = 0;
    int total_width = 0;
    bool bar_visible = false;
    int page_size = 1;
    int offset = 0;  // horizontal scroll offset
    int x0 = 0;
    int t = 0;  // baseline: the y of the upper conductor
    int pen = 1;
    int clip_width = 0;
    int clip_height = 0;
    bool balanced = false;
    int stamp_y = -1;  // a diplexer's high channel on the clipboard: the stamp's row
    // The lowest y the schematic's stubs, or the layout view, may reach (0: no limit): the top of
    // the text rows at the foot of the window (time stamp, warning, annotation).
    int floor_y = 0;
    // Pixels the schematic stands raised so that its lowest marks clear the window's notes at the
    // foot (never more than the notes take); the substrate header keeps its place.
    int note_raise = 0;
    // A narrow strip's tried recommendation left off the foot of a wide window: the schematic,
    // raised clear of its rows, would meet the controls over the drawing, the summary or the
    // substrate header (the mark row alone, naming no change, stays on the bottom row).
    bool advice_left_out = false;
    // The notes drawn one row each, unwrapped: the schematic, raised clear of the rows their
    // wrapping adds, would meet the controls over the drawing, the summary or the substrate header.
    bool notes_unwrapped = false;
};

// The diplexer value the low channel hands to the high channel: a drawing call takes it as
// an argument, never from program-wide state.
struct dist_diplexer_carry {
    int rlgc_shift = 0;
    int clip_height = 0;  // the low channel's clipboard bitmap height
};

bool is_diplexer(const transline& tl);
// A diplexer whose first position carries stubs of rows 1 and 2 pointing opposite ways and no
// row-5 stub: `a` when not duplicated (or combined in parallel), `b` when duplicated.
struct dip_common {
    bool a = false;
    bool b = false;
};
dip_common diplexer_common(const transline& tl);
int distributed_column_count(const transline& tl, int* extra);
dist_frame distributed_frame_of(const transline& tl, const dist_target& t, dist_diplexer_carry* carry);
// The mean `stubSo` of the present stubs of rows 1..8 (the second table's row-1 stub when 0).
double mean_stub_length(const transline& tl);

// Widens the drawing (never narrows it) until what it draws up to x = right_end (the frame's
// coordinates) shows with half a unit to spare at the window's right edge when the bar is at its
// end (the drawing width ends a unit short of that edge there), and places the drawing across
// the target again: scroll bar, page, offset, origin, clipboard width.
void widen_distributed_frame(dist_frame& f, const dist_target& t, int right_end);

// What shapes mark on the canvas: the cells of their texts (the value labels of element
// symbols included) and of their closed shapes, and their straight strokes.
struct dist_marks {
    std::vector<TRect> boxes;
    std::vector<std::pair<TPoint, TPoint>> strokes;
    // The lowest and right-most y and x any mark reaches (INT_MIN without marks).
    int bottom() const;
    int right() const;
};
using dist_mark_measure = std::function<dist_marks(const std::vector<dist_item>&)>;
// Whether any of the marks reaches inside r.
bool marks_reach_into(const dist_marks& m, const TRect& r);
// The marks of the texts (measured) and the polylines and rectangles of shapes; element symbols
// are left out.
dist_marks plain_marks(const std::vector<dist_item>& items, const text_measure& measure);

// Source side, schematic walk and load side, writing the drawing members of tl. marks tells
// what the stubs mark (plain_marks when empty): the notes of the segment after a stub move right
// of it, a stub drawn downwards is shortened until its marks end above `floor_y`, one drawn
// upwards until they stand clear of the covering controls.
std::vector<dist_item> distributed_schematic_items(transline& tl, const transline& saved, const dist_frame& f,
                                                   const dist_target& t, const text_measure& measure,
                                                   const dist_mark_measure& marks = {});

// The layout view: the fitted walk and its dimension block ("Total Width:", "Total Height:",
// scale bar). In the window the walk keeps above `floor_y` (where set) and below the summary and
// the controls over it (`covered`), the block left of a control beside it, clear of the texts
// `written` and of the controls. Restores `draw_unit`.
struct layout_view {
    layout_walk walk;
    int x0 = 0, y0 = 0;
    int unit = 70;
    std::vector<dist_item> totals;
};
// measure: text extents in the drawing font at a size.
layout_view distributed_layout_view(transline& tl, const dist_frame& f, const dist_target& t,
                                    const sized_text_measure& measure);

// Substrate header, "ERROR" banner, time stamp, warning with its recommendation and the
// annotation lines; sets `text_bottom_y`. The filter summary (draw_filter_spec_summary) is drawn
// apart, at (summary_x, summary_y).
struct dist_texts {
    std::vector<dist_item> items;
    int summary_x = 0;
    int summary_y = 0;
    int lift = 0;       // pixels the wrapped warning's added rows raise it above a plain warning's rows
    int note_rows = 0;  // pixels the window's notes take above the foot's bottom row
    int advice_rows = 0;  // pixels a narrow strip's mark and its recommendation take above them
    int wrapped_rows = 0;  // pixels the notes' wrapping adds to their rows
    TRect header;         // the substrate header's rows (empty without them)
};
// material: the chosen dielectric's item text ("Alumina:   9.8"), empty without one. bold
// measures the bold recommendation; without it `measure` does.
dist_texts distributed_frame_texts(transline& tl, const dist_frame& f, const dist_target& t, bool warning,
                                   const std::string& material, const sized_text_measure& measure,
                                   const sized_text_measure* bold = nullptr);
// Why the filter cannot be laid out as analysed (the first geometry fault, lengths in the
// filter's unit), or empty.
std::string geometry_fault_text(const transline& tl);
// What the geometry warning says of a change for a design the synthesis command tried none
// for: that none was tried, and where the changes are tried.
inline constexpr const char* untried_geometry_advice = "No Change Tried Here: Synthesize Filter on the Page Tries Them";
// The recommendation under the geometry warning: the change the synthesis command tried for the
// window's design (formula_environment::narrow_advice), or untried_geometry_advice; empty for a
// diplexer.
std::string geometry_advice(const transline& tl);

// A width limit a window recommends, rounded to three significant digits: up for a least
// width, down for a greatest, so that the limits hold what they are named for.
long double three_digits(long double x, bool up);

// The medium's title line: "Stripline Filter", "Microstrip Filter", ...
std::string substrate_title(int kind);
