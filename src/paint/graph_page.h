#pragma once
// The graph plotter: one page drawer for every response graph of the program (frequency,
// impedance, reflection and time pages, s-plane and z-plane pages) on a window, on paper and
// into the clipboard picture. The arithmetic lives in src/graph; this file turns its plans into
// calls on the drawing canvas (graphics's), pointed at the target for the one drawing.
//
// Every entry runs under the paint guard: while another page or schematic is being drawn it
// returns at once and draws nothing.
#include <string>

#include "design/graph_records.h"
#include "design/palette.h"
#include "platform/canvas.h"

class TCustomForm;

// Where and how a page is drawn.
struct graph_surface {
    TCanvasHandle handle;      // the window's canvas, a printer page, the clipboard picture
    int width = 0;             // the target's width and height (client area or page)
    int height = 0;
    bool printing = false;     // paper: printer colours, sizes scaled to the page
    bool copying = false;      // the clipboard picture: no button strip, no hint line
    int strip_height = 0;      // the window's button strip at the top
    bool hints = false;        // "Enable Hints": the hint line under the plot
    bool dash = false;         // "Use Dash Pattern in Graphs"
    Color palette;
    std::string window_name;   // the window the page is drawn for ("GSfreq" shows the pass-band
                               // delay note of a delay-equalised design)
    int title_right = 0;       // on the window: the left edge of the controls standing on the
                               // caption's row (0: none); the caption keeps clear of them
};

// `draw_frequency_graph`: places magnitude, phase and delay on their axes, then the page.
void draw_frequency_graph(data& current, data& base, const graph_surface& target);
// `draw_time_graph`: places step, ramp and impulse on their axes, then the page.
void draw_time_graph(data& current, data& base, const graph_surface& target);
// `draw_plane_graph` / `draw_graph`: the page of the record as it stands (the plane windows
// paint through it directly). Smith and polar charts get their frame only, until their chart
// page is built.
void draw_graph(data& current, data& base, const graph_surface& target);

// Draws the page into graphics's clipboard picture (the target size less the button strip)
// and hands it to the clipboard.
void copy_graph(data& current, data& base, graph_surface target);

// `print_graph`: asks for the printer (graphics's print dialog); when the user prints, draws the
// page once on a landscape page of a document titled `title` (frequency records through the
// frequency entry, time records through the time entry; any other record prints an empty page).
// The window, when given, is repainted afterwards whether the user printed or cancelled. False
// when the dialog was cancelled.
bool print_graph(const std::string& title, TCustomForm* window, data& current, data& base, graph_surface target);
