#pragma once
// The lumped schematic painter: one LC ladder (a `circuit`) drawn on a window, a printer page
// or the clipboard image, from the placed items of lumped_layout.h, with the position
// adapters of the element painters and the compound-element and coupled-inductor painters.
#include "circuit/circuit.h"
#include "graph/spec_summary.h"
#include "paint/graphics_form.h"
#include "paint/lumped_layout.h"

// The main window's diplexer channel circuits (rows 0..2, 7..9 and 14..16 are used) and the
// values the low channel hands to the other channels. Empty until the passive command fills
// it; a drawing outside diplexer channel mode ignores it.
struct lumped_channel_table {
    circuit* rows[17] = {};
    lumped_diplexer_carry carry;
};

// The two rows of the channel table that a drawing of c uses: the first by the view (plain,
// `cbal`, `cbal2`) and `LoHiMid` (rows 0..2, or 14..16 for 3), the second 7..9 (14..16 when
// `LoHiMid` is 2). The unit is written into both; the first row is the partner of the
// negative-element scan and hands the source offset and the lowest text line to the other
// channels.
struct lumped_channel_rows {
    int first = 0;
    int second = 7;
};
lumped_channel_rows lumped_channel_rows_of(const circuit& c);

// What the drawing's design block says of a delay equaliser its design asks for: a ladder that
// ends in all-pass sections carries it (the row states its order), any other circuit is the
// filter without it.
equaliser_shown lumped_equaliser_shown(const circuit& c);

// Draws the working circuit (the base circuit of the same view gives the stage poles) on the
// window's canvas, on the printer page (print; graphics->printer set) or into MonClip and on to
// the clipboard (copy). bar: the window's horizontal scroll bar, or null. Returns at once while
// another drawing holds the paint guard. Writes the unit, the anchors and text_bottom_y into
// the working circuit and copies the label font size into `fsiz`.
void draw_lumped_circuit(circuit& working, const circuit& base, TForm* window, TScrollBar* bar, bool print, bool copy,
                         lumped_channel_table* channels);

// The label font of a drawing and the program-wide draw width (the width the scroll bar is
// judged by; the client or page width before the first drawing).
int& lumped_draw_width();

// ---- adapters: a ladder position through the element painters, at the anchor the last
// drawing stored; a negative index draws nothing; balanced draws the twin 2u lower ----
void draw_lumped_inductor(const circuit& c, bool changed, int n, int index, bool balanced);
void draw_lumped_capacitor(const circuit& c, bool changed, int index, int n, bool balanced);
void draw_lumped_resistor(const circuit& c, bool changed, int index, int n, bool balanced);
// The label and coupling mark of a coupled-inductor position (kind 56); only c and index count.
void draw_lumped_coupling(const circuit& c, bool changed, int index, int n, int flag);
// A compound element anchored at (x, y) (index -1: source end, -2: load end).
void draw_lumped_compound(int x, int y, int u, const circuit& c, bool twin, int index);

// Plays placed items on the drawing canvas (pen unit p, label font size fsiz).
void draw_lumped_items(const circuit& c, const std::vector<lumped_item>& items, int pen, int fsiz);

// The print command's sequence: a screen drawing, then the printer prepared (landscape, title
// "Filter Lumped Circuit", a document begun), the drawing on the page, the document ended.
// The drawing form's printer pointer is cleared again on every way out, and a document left
// open by an exception is aborted.
void print_lumped_circuit(circuit& working, const circuit& base, TForm* window, TScrollBar* bar,
                          lumped_channel_table* channels, TPrinter& printer);
