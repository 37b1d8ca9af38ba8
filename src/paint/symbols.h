#pragma once
// The element symbols every schematic shares: inductor, capacitor, resistor, switched-capacitor
// resistor, voltage and current source, op-amp, ground, via pads (arrowhead: primitives.h), and
// the thin adapters of the distributed painters. Symbols draw on the drawing canvas with its
// current pen, brush and font and put back every pen colour, pen width, brush colour and font
// colour or size they change; the pen position ends where the last line ended.
//
// Geometry is in integer pixels, y downwards, in fractions of the unit u (the length of one
// element); u/5 and the like truncate toward zero, "nearest" rounds a tie down. Orientation 0:
// vertical, the element runs down from (x, y); 1: horizontal, to the right; other codes draw no
// symbol (inductor and capacitor labels still follow). A vertical element spans n units with
// the symbol in the middle one; negative u or n only move the texts.
#include "paint/figure.h"

#include <array>

// ---- the element colour rule ----
// Unless the pen colour is the palette's `capturecolor` or the brush colour (erasing), the font
// colour becomes `changecolor` for a changed element and the pen takes the font colour; both
// are put back when the rule object goes out of scope.
class element_colour_rule {
public:
    element_colour_rule(TCanvas& canvas, bool changed);
    ~element_colour_rule();
    element_colour_rule(const element_colour_rule&) = delete;
    element_colour_rule& operator=(const element_colour_rule&) = delete;

private:
    TCanvas& canvas_;
    TColor font_color_;
    TColor pen_color_;
};

// A part drawn in its state: pen and font in the palette's change colour for a changed part (or
// the pen in `special`), the pen at twice the base width for a highlighted one; pen colour, font
// colour and pen width are put back when the object goes out of scope.
class part_colours {
public:
    part_colours(TCanvas& canvas, bool changed, bool highlight, TColor special = clNone);
    ~part_colours();
    part_colours(const part_colours&) = delete;
    part_colours& operator=(const part_colours&) = delete;

private:
    TCanvas& canvas_;
    TColor pen_, font_;
    int width_;
};

// ---- figures (no canvas) ----
figure coil_turn_figure(int x, int y, int d, int direction);
figure zigzag_period_figure(int x, int y, int d, int direction);
// Leads and turns of an inductor, with the core lines and dot of a coupled one.
figure inductor_figure(int x, int y, int coupling, int u, int orientation, int n);
// Leads and plates; plates at nearest(0.45u) and nearest(0.55u) along the middle unit.
figure capacitor_figure(int x, int y, int u, int orientation, int n);
// Leads and three zig-zag periods; a zero value is a plain wire.
figure resistor_figure(int x, int y, int u, int orientation, bool zero_value, int n);
// Circle, leads and one period of a sine; with the plus and minus marks (voltage) or the
// upward arrow (current).
figure source_figure(int x, int y, int u, int n, bool current);
// The triangle (as a closed outline) and the input marks; empty for orientations other than
// 0..4. designator_at receives where the designator goes.
figure opamp_figure(int x, int y, int s, int orientation, TPoint* designator_at = nullptr);
std::string opamp_designator(int stage, int amplifier);
figure ground_figure(int x, int y, int s, bool upwards);
// Lead of 3s/4 to the left (side -1) or right (+1), then the ground symbol at its end.
figure ground_side_figure(int x, int y, int s, bool upwards, int side);
// The pad rectangles of the via painters (the circle is drawn apart, in its own pen).
TRect via_pad_left_rect(int x, int y, int s);
TRect via_pad_right_rect(int x, int y, int s);
TRect via_pad_vertical_rect(int x, int y, int s, bool upwards);
int via_circle_radius(int s);

// ---- symbol painters ----
void draw_coil_turn(int x, int y, int d, int direction);
void draw_zigzag_period(int x, int y, int d, int direction);
void draw_inductor(int x, int y, int coupling, int su, int orientation, long double value, bool changed,
                   long double q, bool q_as_resistance, long double rs, long double rp, long double cp, int digits,
                   int sn, int stage, int part, long double tolerance);
void draw_capacitor(int x, int y, int su, int orientation, long double value, bool changed, long double q,
                    bool q_as_resistance, long double rs, long double rp, long double ls, int digits, int sn, int stage,
                    int part, long double tolerance);
void draw_resistor(int x, int y, int su, int orientation, long double value, bool changed, int sc_code, int digits,
                   int sn, int stage, int part, bool node_flag, long double node_capacitance, long double tolerance);
void draw_switched_capacitor(int x, int y, int u, int orientation, long double value, bool changed, int sc_code,
                             int digits, int n, int stage, int part);
void draw_voltage_source(int x, int y, int u, int n);
void draw_current_source(int x, int y, int u, int n);
void draw_opamp(int x, int y, int s, int orientation, int stage, int amplifier);
void draw_ground_symbol(int x, int y, int s, bool upwards);
void draw_ground(int x, int y, int s);
void draw_ground_symbol_left(int x, int y, int s, bool upwards);
void draw_ground_symbol_right(int x, int y, int s, bool upwards);
void draw_ground_left(int x, int y, int s);
void draw_ground_right(int x, int y, int s);
void draw_via_pad_left(int x, int y, int s);
void draw_via_pad_right(int x, int y, int s);
void draw_via_pad_vertical(int x, int y, int s, bool upwards);
void draw_via_left(int x, int y, int s);
void draw_via_right(int x, int y, int s);
void draw_via_end(int x, int y, int s);

// ---- adapters of the distributed painters ----
// draw_inductor with stage 0, part 0, no tolerance.
void draw_inductor_plain(int x, int y, int coupling, int su, int orientation, long double value, bool changed,
                         long double q, bool q_as_resistance, long double rs, long double rp, long double cp,
                         int digits, int sn);
// draw_capacitor with stage -1, part -1, no tolerance.
void draw_capacitor_plain(int x, int y, int su, int orientation, long double value, bool changed, long double q,
                          bool q_as_resistance, long double rs, long double rp, long double ls, int digits, int sn);
// draw_resistor with stage -1, part -1, no node capacitance, no tolerance.
void draw_resistor_plain(int x, int y, int su, int orientation, long double value, bool changed, int sc_code,
                         int digits, int sn);
// draw_resistor with its numbers, no node capacitance, no tolerance.
void draw_resistor_numbered(int x, int y, int su, int orientation, long double value, bool changed, int sc_code,
                            int digits, int sn, int stage, int part);
