#pragma once
// The active schematic painter: an active or switched-capacitor circuit (an `Actcir`) drawn on
// a window, a printer page or the clipboard image from the placed items of active_layout.h,
// and the element adapters that draw one stage part at its hit-table entry.
#include "active/records.h"
#include "paint/active_layout.h"
#include "paint/graphics_form.h"

// Draws the circuit on the window's canvas (or, in design-panel mode, on panel when given), on
// the printer page (print; graphics->printer set) or into MonClip and on to the clipboard
// (copy). bar: the horizontal scroll bar that pans a wide schematic, or null. Returns at once
// while another drawing holds the paint guard. Before the first stroke every hit-table entry of
// an earlier drawing is cleared; afterwards each drawn part has its entry, each drawn op-amp
// its hit point, and `part_size` is the grid unit. The layout is complete before drawing, so
// the scroll bar's visibility is settled and one call paints the window.
void draw_active_circuit(Actcir& a, TForm* window, TScrollBar* bar, bool print, bool copy, TImage* panel = nullptr);

// The print command's sequence: a screen drawing, then the printer prepared (landscape, title
// "Active Circuits", a document begun), the drawing on the page, the document ended. The
// drawing form's printer pointer is cleared again on every way out, and a document left open
// by an exception is aborted.
void print_active_circuit(Actcir& a, TForm* window, TScrollBar* bar, TPrinter& printer);

// The copy command: the rubber-band selection of the circuit's `copy` record when there is
// one (taken from the design panel's picture `panel` when the drawing is shown there), else the
// whole schematic drawn into MonClip and put on the clipboard.
void copy_active_circuit(Actcir& a, TForm& window, TScrollBar* bar, TImage* panel = nullptr);

// Plays placed items on the drawing canvas; element symbols are `a.part_size` pixels long.
void draw_active_items(Actcir& a, const std::vector<active_item>& items);

// ---- element adapters: part j of a stage at its hit-table entry, with its value, designator
// (stage and part number), tolerance and marks; nothing for an entry no drawing has set ----
// Capacitor j; with w not 0 the pen is doubled for the selected capacitor and set to w after.
void draw_active_capacitor(const Actcir& a, int stage, int j, int w);
// Resistor j without the selection emphasis.
void draw_active_resistor(const Actcir& a, int stage, int j);
// Resistor j, the pen doubled for the selected resistor; the pen width is w afterwards.
void draw_active_resistor_marked(const Actcir& a, int stage, int j, int w);

// The window's activation: clears the painter's part and stage marks and sets the four
// record-wide hit indexes to -1; the hit-table entries go too.
void reset_active_hit_tables(Actcir& a);
