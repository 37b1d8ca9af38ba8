#pragma once
// The distributed (transmission-line) filter painter: the schematic or the physical layout of a
// `transline` inside one frame (terminations, substrate header, error lines, the filter
// summary, time stamp, geometry warning, annotation lines, "ERROR"), drawn on a window, a
// printer page or the clipboard image from the placed shapes of distributed_layout.h. The
// distributed result window paints, prints and copies only through these entries.
#include "circuit/lines/records.h"
#include "graph/spec_summary.h"
#include "design/palette.h"
#include "paint/distributed_layout.h"
#include "paint/graphics_form.h"

// Draws tl on the window's canvas, on the printer page (print; graphics->printer set) or into
// MonClip and on to the clipboard (copy). saved: the window's saved copy of the design (the
// resonance labels compare with it). bar: the window's horizontal scroll bar, or null.
// palette: accepted and not read (the palette in use is the design's). carry: the diplexer
// value the low channel hands to the high channel (null outside diplexer channel drawings).
// panel: the embedded design panel's canvas, drawn on instead of the window (null: none).
// Returns at once while another drawing holds the paint guard. Writes the drawing members of
// tl (unit, rails, anchors, junction x, text line).
// What the drawing's design block says of a delay equaliser its design asks for: a filter with
// lattice positions (the equaliser's all-pass sections, on ideal lines) carries it; any other is
// the filter without it.
equaliser_shown distributed_equaliser_shown(const transline& tl);

void draw_distributed_circuit(transline& tl, const transline& saved, TForm* window, TScrollBar* bar, bool print,
                              bool copy, const Color* palette, dist_diplexer_carry* carry = nullptr,
                              TCanvas* panel = nullptr);

// The print command's sequence: a screen drawing to lay out, then the printer prepared
// (landscape, a document begun), the drawing on the page, the document ended. The drawing
// form's printer pointer is cleared again on every way out, and a document left open by an
// exception is aborted.
void print_distributed_circuit(transline& tl, const transline& saved, TForm* window, TScrollBar* bar, TPrinter& printer,
                               dist_diplexer_carry* carry = nullptr);

// The layout walk on the drawing canvas: with draw false only measures. Width, bottom-most and
// top-most y and the scale (pixels per metre) are results; for a special topology the width
// and scale are left as they were.
void draw_distributed_layout(const transline& tl, bool draw, int x, int y, int& width, int& y_max, int& y_min,
                             double& scale, bool print);
// The annotation block of a line section on the drawing canvas.
void draw_line_annotation(int x, int y, int index, bool second, bool all, const transline& tl, bool print);
// One schematic stub at its anchor; its position is `stubindex`.
void draw_schematic_stub(tstub& st, const transline& tl, bool print);

// Plays placed shapes on the drawing canvas with `digits` significant digits in the element
// values. print: dotted leads become dashed lines.
void draw_distributed_items(const std::vector<dist_item>& items, bool print, int digits);
