#pragma once
// What the graph windows' paint, "Print", "Copy" and "Limits" commands and their mouse handlers
// call: the plotter (paint/graph_page.h), the limits dialog and the cursor readout, with the
// window's canvas, button strip, options and palette filled in. No window draws a graph on its
// own.
#include "design/graph_records.h"
#include "graph/cursor_readout.h"
#include "paint/graph_page.h"
#include "platform/controls.h"

// The window's client area as the plotter's target: its canvas, the strip of the standard row
// height at the top, "Enable Hints", "Use Dash Pattern in Graphs", the current palette and the
// window's name.
graph_surface window_surface(TCustomForm& window);

// Draws the record on the window: frequency records through the frequency entry, time records
// through the time entry, planes and anything else as they stand. title_right, when above 0, is
// the left edge of the window's controls on the caption's row, which the caption keeps clear of.
void paint_graph_window(TCustomForm& window, data& current, data& base, int title_right = 0);
// The same onto an image at the image's size (the design panel's view of the window).
void paint_graph_window(TCustomForm& window, data& current, data& base, TImage* onto);
// "Print" ("Filter Graph"), "Copy" and "Limits" (the window is repainted after the dialog).
void print_graph_window(TCustomForm& window, data& current, data& base);
void copy_graph_window(TCustomForm& window, data& current, data& base);
void limits_graph_window(TCustomForm& window, data& current, data& base);

// The cursor readout for the mouse position in the record's `cursor`: the value box in `note`
// and, on Cartesian and time pages, the dotted cursor line in `line`, both shown while the
// record's readout-shown byte (`readout_button[0]`) is set. With the marker byte
// (`readout_button[1]`) the texts and place are stored as the record's marker `cmarkn`. Charts
// pass the trace pixels the plotter stored.
void show_cursor_readout(TCustomForm& window, TImage* note, TImage* line, data& record,
                         const chart_pixels& pixels = {});
// The mouse-up step: hides both images and clears the readout-shown byte.
void hide_cursor_readout(TImage* note, TImage* line, data& record);
