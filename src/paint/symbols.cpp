/*
 * Computes the pixel geometry of each schematic symbol as a canvas-free figure, then paints it on
 * the shared drawing canvas. A painter usually takes absolute unit and span values for the figure,
 * sets colours through a scope object, draws the figure and finally adds the label texts, which
 * still receive the signed values. Scope objects restore pen, font and brush, so their lifetimes
 * decide which colours a later step sees. The resistor and switched-capacitor painters call each
 * other, but each hands over only the case the other handles itself, so the calls end.
 */
#include "paint/symbols.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "design/design_state.h"
#include "numeric/guarded.h"
#include "numeric/number_text.h"
#include "paint/graphics_form.h"
#include "paint/labels.h"
#include "paint/primitives.h"

namespace {
int trunc_int(double v) { return static_cast<int>(std::trunc(v)); }

const ::Color& palette() { return design_objects().active_palette; }

// How far a label block under a horizontal element moves down: the value text's height plus
// 3u/10 plus a line for each loss present.
int lowered_label_y(TCanvas& canvas, int y, int u, long double value, int digits, const char* unit, long double q,
                    long double rs, long double rp) {
    // Each comparison adds 0 or 1, so the result counts the losses present. With u = 100 and two
    // of them, the label moves down by 30, the height of the value text and 2 * 18 = 36 pixels.
    const int losses = (q != 0) + (rs != 0) + (rp != 0);
    return y + 3 * u / 10 + canvas.TextHeight(format_value(value, digits, true, unit)) + losses * (18 * u / 100);
}
}  // namespace

// The initialisers save both colours before the body changes either, so the destructor can restore
// them whether or not the condition held. The canvas is kept by reference and has to outlive the
// rule.
element_colour_rule::element_colour_rule(TCanvas& canvas, bool changed)
    : canvas_(canvas), font_color_(canvas.Font()->Color()), pen_color_(canvas.Pen()->Color()) {
    const TColor pen = canvas.Pen()->Color();
    if (pen != palette().capturecolor && pen != canvas.Brush()->Color()) {
        // This must come before the pen is set, because the pen copies the font colour and would
        // otherwise miss the change colour. An unchanged element still gets its pen set to the
        // caller's font colour.
        if (changed) canvas.Font()->SetColor(palette().changecolor);
        canvas.Pen()->SetColor(canvas.Font()->Color());
    }
}

element_colour_rule::~element_colour_rule() {
    canvas_.Font()->SetColor(font_color_);
    canvas_.Pen()->SetColor(pen_color_);
}

// A changed part takes precedence over `special`, which touches the pen alone and is ignored when
// it is clNone.
part_colours::part_colours(TCanvas& canvas, bool changed, bool highlight, TColor special)
    : canvas_(canvas), pen_(canvas.Pen()->Color()), font_(canvas.Font()->Color()), width_(canvas.Pen()->Width()) {
    if (changed) {
        canvas.Pen()->SetColor(palette().changecolor);
        canvas.Font()->SetColor(palette().changecolor);
    } else if (special != clNone) {
        canvas.Pen()->SetColor(special);
    }
    // The width derives from the base width in `graphics`, not from the current pen, so nested
    // highlights do not keep doubling. A base width of 0 or less counts as 1 and gives 2.
    if (highlight) canvas.Pen()->SetWidth(2 * std::max(1, graphics->pen_width));
}

part_colours::~part_colours() {
    canvas_.Pen()->SetColor(pen_);
    canvas_.Font()->SetColor(font_);
    canvas_.Pen()->SetWidth(width_);
}

// ---- figures ----

figure coil_turn_figure(int x, int y, int d, int direction) {
    // The box is centred across the lead and the arc's two end points lie on the lead, d apart, so
    // turns placed d apart join up. A direction other than 0 or 1 leaves the figure empty.
    figure f;
    if (direction == 0) f.arc(x - d / 2, y, x + d / 2, y + d, x, y + d, x, y);
    if (direction == 1) f.arc(x, y - d / 2, x + d, y + d / 2, x + d, y, x, y);
    return f;
}

figure zigzag_period_figure(int x, int y, int d, int direction) {
    figure f;
    // Both ends lie on the axis, so consecutive periods connect. With d = 20 the line swings to x
    // - 10 at y + 5 and to x + 10 at y + 15, then returns to x at y + 20.
    if (direction == 0) f.polyline({{x, y}, {x - d / 2, y + d / 4}, {x + d / 2, y + 3 * d / 4}, {x, y + d}});
    if (direction == 1) f.polyline({{x, y}, {x + d / 4, y - d / 2}, {x + 3 * d / 4, y + d / 2}, {x + d, y}});
    return f;
}

figure inductor_figure(int x, int y, int coupling, int u, int orientation, int n) {
    figure f;
    const int w = u / 5;
    // q is the top of the middle unit. With u = 100 and n = 3 it is y + 100: the turns start at y
    // + 120, y + 140 and y + 160, and the lower lead begins at y + 180. When u is no multiple of
    // 5, that lead takes up the remainder.
    const int q = y + u * (n - 1) / 2;
    if (orientation == 0) {
        f.line(x, y, x, q + w);
        f.line(x, q + 4 * w, x, y + n * u);
        for (int i = 1; i <= 3; ++i) f.append(coil_turn_figure(x, q + i * w, w, 0));
        if (coupling != 0) {
            f.line(x - 3 * u / 40, q + u / 10, x - 3 * u / 40, q + 9 * u / 10);
            f.line(x - u / 10, q + u / 10, x - u / 10, q + 9 * u / 10);
            const int r = u / 30;
            // The sign of the coupling selects the end that carries the dot: a positive one puts
            // it u/5 into the middle unit, a negative one 4u/5 into it.
            const int cy = coupling > 0 ? q + u / 5 : q + 4 * u / 5;
            // The start and end points coincide, which makes the pie a full disc rather than a
            // wedge.
            f.pie(x - u / 5 - r, cy - r, x - u / 5 + r, cy + r, x - u / 5 + r, cy, x - u / 5 + r, cy);
        }
    } else if (orientation == 1) {
        f.line(x, y, x + w, y);
        f.line(x + 4 * w, y, x + u, y);
        for (int i = 1; i <= 3; ++i) f.append(coil_turn_figure(x + i * w, y, w, 1));
        if (coupling != 0) {
            // Here the sign shifts the core lines while the dot stays at u/5. With u = 100 they
            // run from x + 10 to x + 100 for a positive coupling and from x to x + 90 for a
            // negative one. The span n plays no part in a horizontal symbol.
            const int from = coupling > 0 ? x + u / 10 : x;
            const int to = coupling > 0 ? x + u : x + 9 * u / 10;
            f.line(from, y + 3 * u / 40, to, y + 3 * u / 40);
            f.line(from, y + u / 10, to, y + u / 10);
            const int r = u / 30;
            const int cx = x + u / 5;
            const int cy = y + u / 5;
            f.pie(cx - r, cy - r, cx + r, cy + r, cx + r, cy, cx + r, cy);
        }
    }
    return f;
}

figure capacitor_figure(int x, int y, int u, int orientation, int n) {
    figure f;
    // Only the magnitude of y is used as the position; draw_capacitor places its label from the
    // same magnitude, so both have to change together.
    const int y0 = std::abs(y);
    const int q = y0 + u * (n - 1) / 2;
    const double k = 0.05 * u;
    const double h = 0.125 * u;
    // The plates sit at 9 and 11 twentieths of the unit: u = 40 gives k = 2, plates at 18 and 22,
    // and a half length h of 5.
    const int p1 = iround(9 * k);
    const int p2 = iround(11 * k);
    if (orientation == 0) {
        f.line(x, y0, x, q + p1);
        // The lower lead goes first to the end of the middle unit and then to the end of the span;
        // for n = 1 the second stretch has no length.
        f.move_to(x, q + p2);
        f.line_to(x, q + u);
        f.line_to(x, y0 + n * u);
        // The whole coordinate is truncated here, not the offset: x = 100 and h = 2.5 give 97 and
        // 102. The horizontal plates round h first and so stay symmetric about the lead.
        f.line(trunc_int(x - h), q + p1, trunc_int(x + h), q + p1);
        f.line(trunc_int(x - h), q + p2, trunc_int(x + h), q + p2);
    } else if (orientation == 1) {
        f.line(x, y0, x + p1, y0);
        f.line(x + p2, y0, x + u, y0);
        f.line(x + p1, y0 - iround(h), x + p1, y0 + iround(h));
        f.line(x + p2, y0 - iround(h), x + p2, y0 + iround(h));
    }
    return f;
}

figure resistor_figure(int x, int y, int u, int orientation, bool zero_value, int n) {
    figure f;
    // Dividing by 2.0 keeps a half pixel that is dropped only when a coordinate is formed. With u
    // = 25 and n = 2, q is y + 12.5, and the first lead ends at y + 17.5, truncated to y + 17 for
    // positive y.
    const double q = y + u * (n - 1) / 2.0;
    if (orientation == 1) {
        if (zero_value) {
            f.line(x, y, x + u, y);
            return f;
        }
        f.line(x, y, x + u / 5, y);
        f.line(x + 4 * u / 5, y, x + u, y);
        // Multiplying before dividing keeps each start within a pixel of its exact fifth: u = 33
        // gives 6, 13 and 19, whereas i * (u / 5) would give 6, 12 and 18.
        for (int i = 1; i <= 3; ++i) f.append(zigzag_period_figure(x + i * u / 5, y, u / 5, 1));
    } else if (orientation == 0) {
        if (zero_value) {
            f.line(x, y, x, trunc_int(q + u));
            return f;
        }
        f.line(x, y, x, trunc_int(q + u / 5));
        f.line(x, trunc_int(q + 4 * u / 5), x, trunc_int(q + u));
        f.line(x, y, x, trunc_int(q));
        // Carries the lead from the middle unit to the end of the span; it has no length for n =
        // 1.
        f.line(x, trunc_int(q + u), x, y + n * u);
        for (int i = 1; i <= 3; ++i) f.append(zigzag_period_figure(x, trunc_int(q + i * u / 5), u / 5, 0));
    }
    return f;
}

figure source_figure(int x, int y, int u, int n, bool current) {
    figure f;
    const int q = y + u * (n - 1) / 2;
    // Equal start and end points make the arc a full circle, of radius 3u/10 about the centre of
    // the middle unit. The source has no orientation argument and is always vertical.
    f.arc(x - 3 * u / 10, q + u / 5, x + 3 * u / 10, q + 4 * u / 5, x + 3 * u / 10, q + u / 2, x + 3 * u / 10, q + u / 2);
    f.line(x, y, x, q + u / 5);
    f.line(x, q + 4 * u / 5, x, y + n * u);
    std::vector<TPoint> sine;
    for (int i = 0; i <= 100; ++i) {
        const double t = i / 100.0;
        // t runs from 0 to 1 over 101 points, spreading one period from x - u/5 to x + u/5. The
        // sine is subtracted because y grows downwards, so the first half wave rises: with u =
        // 100, i = 25 lies 10 pixels above the centre.
        sine.push_back({x - u / 5 + trunc_int(0.4 * t * u), q + u / 2 - trunc_int(std::sin(2 * std::numbers::pi * t) * (u / 10))});
    }
    f.polyline(sine);
    // The upper mark, a plus or an arrow tip, is centred at 3u/10 and the lower end or minus at
    // 7u/10, as far from the centre on either side.
    const int top = q + 3 * u / 10;
    const int m = u / 20;
    if (current) {
        f.line(x, top, x, q + 7 * u / 10);
        f.line(x, top, x - m, top + m);
        f.line(x, top, x + m, top + m);
    } else {
        f.line(x - m, top, x + m, top);
        f.line(x, top - m, x, top + m);
        f.line(x - m, q + 7 * u / 10, x + m, q + 7 * u / 10);
    }
    return f;
}

// Stage 0 means no designator, and amplifier 0 leaves out the second number: (3, 0) gives "A3" and
// (3, 2) gives "A3.2".
std::string opamp_designator(int stage, int amplifier) {
    if (stage == 0) return "";
    if (amplifier == 0) return "A" + std::to_string(stage);
    return "A" + std::to_string(stage) + "." + std::to_string(amplifier);
}

// s is a quarter of the triangle's side box, so the outline fits in 4s by 4s from (x, y). Input
// marks sit s away from the corners of the input side, and the code decides both where the apex
// points and which input is plus.
figure opamp_figure(int x, int y, int s, int orientation, TPoint* designator_at) {
    figure f;
    TPoint label{0, 0};
    const int s4 = 4 * s;
    auto triangle = [&](TPoint a, TPoint b, TPoint c) { f.polyline({a, b, c, a}); };
    // A minus mark is a short line; a plus mark adds a stroke of the same length across it.
    auto stroke = [&](int x1, int y1, int x2, int y2) { f.line(x1, y1, x2, y2); };
    switch (orientation) {
    case 0:
    case 3: {
        // Codes 0 and 3 both point right and differ only in which input is on top: plus is the
        // lower one for 0 and the upper one for 3. With s = 20 and code 0, the plus is centred at
        // (x + 15, y + 60), its upright running from y + 55 to y + 65.
        triangle({x, y}, {x, y + s4}, {x + s4, y + 2 * s});
        const int plus_y = orientation == 0 ? y + 3 * s : y + s;
        const int minus_y = orientation == 0 ? y + s : y + 3 * s;
        stroke(x + s / 2, minus_y, x + s, minus_y);
        stroke(x + s / 2, plus_y, x + s, plus_y);
        if (orientation == 0) {
            stroke(x + 3 * s / 4, y + 11 * s / 4, x + 3 * s / 4, y + 13 * s / 4);
        } else {
            stroke(x + 3 * s / 4, y + 3 * s / 4, x + 3 * s / 4, y + 5 * s / 4);
        }
        label = {x + 45 * s / 20, y + 3 * s};
        break;
    }
    case 1: {
        // The apex is at the top here, with plus on the left and minus on the right.
        triangle({x, y + s4}, {x + s4, y + s4}, {x + 2 * s, y});
        const int my = y + s4 - s / 2;
        stroke(x + 3 * s / 4, my, x + 5 * s / 4, my);
        stroke(x + s, y + s4 - s / 4, x + s, y + s4 - 3 * s / 4);
        stroke(x + 13 * s / 4, my, x + 11 * s / 4, my);
        label = {x + 3 * s, y + 18 * s / 20};
        break;
    }
    case 2: {
        // The apex is at the bottom here, with minus on the left and plus on the right.
        triangle({x, y}, {x + s4, y}, {x + 2 * s, y + s4});
        const int my = y + s / 2;
        stroke(x + 3 * s / 4, my, x + 5 * s / 4, my);
        stroke(x + 13 * s / 4, my, x + 11 * s / 4, my);
        stroke(x + 3 * s, y + s / 4, x + 3 * s, y + 3 * s / 4);
        label = {x - s / 5, y + 50 * s / 20};
        break;
    }
    case 4: {
        // The apex is on the left here, so the inputs are on the right side, plus being the lower
        // one.
        triangle({x + s4, y}, {x + s4, y + s4}, {x, y + 2 * s});
        stroke(x + s4 - s / 2, y + s, x + 3 * s, y + s);
        stroke(x + s4 - s / 2, y + 3 * s, x + 3 * s, y + 3 * s);
        stroke(x + s4 - 3 * s / 4, y + 11 * s / 4, x + s4 - 3 * s / 4, y + 13 * s / 4);
        label = {x + 12 * s / 20, y + 3 * s};
        break;
    }
    default: break;
    }
    // This is also written for an unknown orientation, where the point is (0, 0) and the figure is
    // empty.
    if (designator_at != nullptr) *designator_at = label;
    return f;
}

figure ground_figure(int x, int y, int s, bool upwards) {
    // Negating s mirrors every vertical offset about y. It also swaps the two base corners, which
    // does not alter the closed outline.
    if (upwards) s = -s;
    figure f;
    f.line(x, y, x, y + s);
    // The factor is about 1/sqrt(2) in integer arithmetic: s = 20 gives 14, so the apex is 34
    // pixels from y.
    const TPoint apex{x, y + s + s * 7071 / 10000};
    f.polyline({{x - s / 2, y + s}, {x + s / 2, y + s}, apex, {x - s / 2, y + s}});
    return f;
}

figure ground_side_figure(int x, int y, int s, bool upwards, int side) {
    // The lead length uses s before any negation, so `side` alone decides left or right, whatever
    // `upwards` says.
    const int end = x + side * (3 * s / 4);
    figure f;
    f.line(x, y, end, y);
    f.append(ground_figure(end, y, s, upwards));
    return f;
}

TRect via_pad_left_rect(int x, int y, int s) {
    // With s = 10, d is 11 and d / 2 is 5, so this half pad spans x - 5 to x and y - 5 to y + 5.
    // The right pad is its mirror image about x.
    const int d = s + 1;
    return {x - d / 2, y - d / 2, x, y + d / 2};
}

TRect via_pad_right_rect(int x, int y, int s) {
    const int d = s + 1;
    return {x, y - d / 2, x + d / 2, y + d / 2};
}

TRect via_pad_vertical_rect(int x, int y, int s, bool upwards) {
    const int d = std::abs(s + 1);
    const int sigma = upwards ? -1 : 1;
    const bool odd = d % 2 != 0;
    // An even d loses a pixel on each side: d = 10 spans x - 4 to x + 4, d = 11 spans x - 5 to x +
    // 5. Downwards, d = 11 runs from y - 1 to y + 4; upwards it runs from y + 1 to y - 4, so the
    // second y is then the smaller.
    return {odd ? x - d / 2 : x - d / 2 + 1, y - sigma, odd ? x + d / 2 : x + d / 2 - 1, y + sigma * (d / 2) - sigma};
}

int via_circle_radius(int s) { return 35 * std::abs(s + 1) / 100; }

// ---- painters ----

void draw_coil_turn(int x, int y, int d, int direction) {
    draw_figure(*drawing_canvas(), coil_turn_figure(x, y, d, direction));
}

void draw_zigzag_period(int x, int y, int d, int direction) {
    draw_figure(*drawing_canvas(), zigzag_period_figure(x, y, d, direction));
}

void draw_inductor(int x, int y, int coupling, int su, int orientation, long double value, bool changed,
                   long double q, bool q_as_resistance, long double rs, long double rp, long double cp, int digits,
                   int sn, int stage, int part, long double tolerance) {
    TCanvas& canvas = *drawing_canvas();
    // This has to precede the brush change below, since the dot takes the pen colour the rule has
    // chosen. It lives to the end of the function so that the label is drawn in the same colours.
    const element_colour_rule colours(canvas, changed);
    const int u = std::abs(su);
    const int n = std::abs(sn);
    {
        // The coupling dot is filled in the pen colour.
        const TColor brush = canvas.Brush()->Color();
        // The inner block ends before the label is drawn, so the texts see the caller's brush and
        // not the dot's fill.
        on_scope_exit restore([&] { canvas.Brush()->SetColor(brush); });
        if (coupling != 0) canvas.Brush()->SetColor(canvas.Pen()->Color());
        draw_figure(canvas, inductor_figure(x, y, coupling, u, orientation, n));
    }
    int label_y = y;
    // A negative sn puts the label of a horizontal element below it. Only q, rs and rp add lines;
    // cp does not enter the shift.
    if (orientation == 1 && sn < 0) label_y = lowered_label_y(canvas, y, u, value, digits, "H", q, rs, rp);
    draw_element_label(orientation, su, x, label_y, stage, part, tolerance, value, q, rs, rp, cp, kind_inductor, digits,
                       q_as_resistance, sn);
}

void draw_capacitor(int x, int y, int su, int orientation, long double value, bool changed, long double q,
                    bool q_as_resistance, long double rs, long double rp, long double ls, int digits, int sn, int stage,
                    int part, long double tolerance) {
    TCanvas& canvas = *drawing_canvas();
    const element_colour_rule colours(canvas, changed);
    const int c = std::abs(su);
    draw_figure(canvas, capacitor_figure(x, y, c, orientation, std::abs(sn)));
    int label_y = std::abs(y);
    if (orientation == 1 && sn < 0) label_y = lowered_label_y(canvas, label_y, c, value, digits, "F", q, rs, rp);
    draw_element_label(orientation, su, x, label_y, stage, part, tolerance, value, q, rs, rp, ls, kind_capacitor,
                       digits, q_as_resistance, sn);
}

void draw_resistor(int x, int y, int su, int orientation, long double value, bool changed, int sc_code, int digits,
                   int sn, int stage, int part, bool node_flag, long double node_capacitance, long double tolerance) {
    // A zero value stays a plain wire even with a switching code. On the switched path the node
    // flag, node capacitance and tolerance are not passed on.
    if (sc_code != 0 && value != 0) {
        draw_switched_capacitor(x, y, su, orientation, value, changed, sc_code, digits, sn, stage, part);
        return;
    }
    TCanvas& canvas = *drawing_canvas();
    const element_colour_rule colours(canvas, changed);
    const int c = std::abs(su);
    draw_figure(canvas, resistor_figure(x, y, c, orientation, value == 0, std::abs(sn)));
    const resistor_label label{x, y, su, orientation, value, digits, sn, stage, part, node_flag, node_capacitance,
                               tolerance};
    draw_label_texts(canvas, resistor_texts(label, canvas_measure(canvas)));
}

void draw_switched_capacitor(int x, int y, int u, int orientation, long double value, bool changed, int sc_code,
                             int digits, int n, int stage, int part) {
    // draw_resistor forwards here only for a nonzero code, so handing code 0 back to it cannot
    // recurse.
    if (sc_code == 0) {
        draw_resistor_numbered(x, y, u, orientation, value, changed, sc_code, digits, n, stage, part);
        return;
    }
    // The capacitor and its label go first because the steps below paint over its leads. Its
    // colour rule ends on return, so the switches are drawn in the pen colour the caller had set.
    draw_capacitor(x, y, u, orientation, value, changed, 0, false, 0, 0, 0, digits, n, stage, part, 0);
    TCanvas& canvas = *drawing_canvas();
    const int au = std::abs(u);
    // f is a tenth of the element length, the grid for all offsets below. Rounding each product by
    // itself, rather than f once, keeps errors from adding up along the element.
    const double f = au / 10.0;
    auto k = [&](double times) { return iround(times * f); };  // an offset of k F, rounded on its own
    const int a = iround(au / 12.0);
    const int c = iround(au / 10.0);
    const int l = au / 20;
    const bool horizontal = orientation == 1;
    // Offsets along and across the element, as (dx, dy) from the start point.
    auto at = [&](int dx, int dy) { return TPoint{x + dx, y + dy}; };
    auto along = [&](int d) { return horizontal ? at(d, 0) : at(0, d); };

    {
        // The switches open the lead: it is painted over in white near both ends.
        const TColor pen = canvas.Pen()->Color();
        on_scope_exit restore([&] { canvas.Pen()->SetColor(pen); });
        // With au = 100 this blanks 0 to 30 and 70 to 100, leaving the plates at 45 and 55 with
        // their inner leads. It must run before the blades, which start at the cut ends, and the
        // pen colour must be back before they are drawn.
        canvas.Pen()->SetColor(clWhite);
        const TPoint a0 = along(0), a3 = along(k(3)), a7 = along(k(7)), a10 = along(k(10));
        canvas.MoveTo(a0.X, a0.Y);
        canvas.LineTo(a3.X, a3.Y);
        canvas.MoveTo(a7.X, a7.Y);
        canvas.LineTo(a10.X, a10.Y);
    }

    // A blade from the element to its tip, with the arrowhead drawn at the tip between the move
    // and the line, and a ground at the tip.
    auto blade = [&](TPoint from, TPoint tip, int angle, int ground_side) {
        canvas.MoveTo(from.X, from.Y);
        // LineTo starts from the current pen position, so the blade depends on where
        // draw_arrowhead leaves it.
        draw_arrowhead(tip.X, tip.Y, c, angle, canvas.Pen()->Color());
        canvas.LineTo(tip.X, tip.Y);
        if (ground_side < 0) {
            draw_ground_left(tip.X, tip.Y, a);
        } else {
            draw_ground_right(tip.X, tip.Y, a);
        }
    };
    auto phase_mark = [&](TPoint centre, TPoint s1, TPoint s2) {
        draw_ellipse(centre.X, centre.Y, l, l);
        canvas.MoveTo(s1.X, s1.Y);
        canvas.LineTo(s2.X, s2.Y);
    };
    // Code 0 has already returned, so this holds for negative codes. They put the near blade on
    // the opposite side of the element from the far one; positive codes put both on the same side.
    const bool near_low = sc_code < 1;
    if (horizontal) {
        blade(along(k(7)), at(k(9), k(-2)), 45, +1);
        phase_mark(at(k(8.5), c), at(k(8.5), k(0.25)), at(k(8.5), k(1.75)));
        if (near_low) {
            blade(along(k(3)), at(c, k(2)), 225, -1);
            phase_mark(at(k(1.5), -c), at(k(1.5), k(-0.25)), at(k(1.5), k(-1.75)));
            // A negative code adds a short bar above the near phase mark: with au = 100 it runs
            // from x + 20 to x + 10 at y - 20, just over the mark's upright.
            canvas.MoveTo(x + k(2), y + k(-2));
            canvas.LineTo(x + k(1), y + k(-2));
        } else {
            blade(along(k(3)), at(c, k(-2)), 315, -1);
            phase_mark(at(k(1.5), c), at(k(1.5), k(0.25)), at(k(1.5), k(1.75)));
        }
    } else {
        blade(along(k(7)), at(k(-2), k(9)), 225, -1);
        phase_mark(at(k(-2.5), k(7)), at(k(-2.5), k(7.75)), at(k(-2.5), k(6)));
        if (near_low) {
            blade(along(k(3)), at(k(2), c), 45, +1);
            phase_mark(at(k(-1.5), c + k(1.5)), at(k(-1.5), c + k(2.25)), at(k(-1.5), c + k(0.5)));
            canvas.MoveTo(x + k(-3), y + k(6));
            canvas.LineTo(x + k(-2), y + k(6));
        } else {
            blade(along(k(3)), at(k(-2), c), 315, -1);
            phase_mark(at(k(-2.5), c + k(3)), at(k(-2.5), c + k(3.75)), at(k(-2.5), c + k(2)));
        }
    }
    // The radius is rounded for a horizontal element and truncated for a vertical one: au = 50
    // gives 2 and 1.
    const int r = horizontal ? iround(au / 30.0) : au / 30;
    const TPoint end = along(au);
    // The terminal dots come last so that the white strokes cannot cover them.
    draw_filled_dot(x, y, r, r);
    draw_filled_dot(end.X, end.Y, r, r);
}

void draw_voltage_source(int x, int y, int u, int n) { draw_figure(*drawing_canvas(), source_figure(x, y, u, n, false)); }

void draw_current_source(int x, int y, int u, int n) { draw_figure(*drawing_canvas(), source_figure(x, y, u, n, true)); }

void draw_opamp(int x, int y, int s, int orientation, int stage, int amplifier) {
    // For other codes the figure would be empty and the label point (0, 0), so without this exit
    // the designator would land at the canvas origin.
    if (orientation < 0 || orientation > 4) return;
    TCanvas& canvas = *drawing_canvas();
    const int size = canvas.Font()->Size();
    on_scope_exit restore([&] { set_font_size(canvas, size); });
    // The font size follows the symbol size, and the restore is registered beforehand so that the
    // caller's size returns on leaving the function.
    set_font_size(canvas, s / 2);
    TPoint label;
    draw_figure(canvas, opamp_figure(x, y, s, orientation, &label));
    const std::string text = opamp_designator(stage, amplifier);
    if (!text.empty()) canvas.TextOut(label.X, label.Y, text);
}

void draw_ground_symbol(int x, int y, int s, bool upwards) { draw_figure(*drawing_canvas(), ground_figure(x, y, s, upwards)); }

void draw_ground(int x, int y, int s) { draw_ground_symbol(x, y, s, false); }

void draw_ground_symbol_left(int x, int y, int s, bool upwards) {
    draw_figure(*drawing_canvas(), ground_side_figure(x, y, s, upwards, -1));
}

void draw_ground_symbol_right(int x, int y, int s, bool upwards) {
    draw_figure(*drawing_canvas(), ground_side_figure(x, y, s, upwards, +1));
}

void draw_ground_left(int x, int y, int s) { draw_ground_symbol_left(x, y, s, false); }

void draw_ground_right(int x, int y, int s) { draw_ground_symbol_right(x, y, s, false); }

namespace {
// The pad, then the via's circle in dark red at three times the pen width.
void draw_via(const TRect& pad, int x, int y, int s) {
    TCanvas& canvas = *drawing_canvas();
    // The pad uses the caller's pen and brush, so it must be drawn before the pen changes; the
    // circle then lies on top of it.
    canvas.Rectangle(pad);
    const TColor color = canvas.Pen()->Color();
    const int width = canvas.Pen()->Width();
    on_scope_exit restore([&] {
        canvas.Pen()->SetColor(color);
        canvas.Pen()->SetWidth(width);
    });
    canvas.Pen()->SetColor(RGB(63, 0, 0));
    // The factor applies to the saved width, which the scope object puts back, so successive vias
    // do not grow thicker.
    canvas.Pen()->SetWidth(3 * width);
    const int r = via_circle_radius(s);
    draw_ellipse(x, y, r, r);
}
}  // namespace

void draw_via_pad_left(int x, int y, int s) { draw_via(via_pad_left_rect(x, y, s), x, y, s); }

void draw_via_pad_right(int x, int y, int s) { draw_via(via_pad_right_rect(x, y, s), x, y, s); }

void draw_via_pad_vertical(int x, int y, int s, bool upwards) {
    draw_via(via_pad_vertical_rect(x, y, s, upwards), x, y, s);
}

void draw_via_left(int x, int y, int s) { draw_via_pad_left(x, y, s); }

void draw_via_right(int x, int y, int s) { draw_via_pad_right(x, y, s); }

// An end via always extends downwards; the upward form is reached only through
// draw_via_pad_vertical.
void draw_via_end(int x, int y, int s) { draw_via_pad_vertical(x, y, s, false); }

void draw_inductor_plain(int x, int y, int coupling, int su, int orientation, long double value, bool changed,
                         long double q, bool q_as_resistance, long double rs, long double rp, long double cp,
                         int digits, int sn) {
    draw_inductor(x, y, coupling, su, orientation, value, changed, q, q_as_resistance, rs, rp, cp, digits, sn, 0, 0, 0);
}

void draw_capacitor_plain(int x, int y, int su, int orientation, long double value, bool changed, long double q,
                          bool q_as_resistance, long double rs, long double rp, long double ls, int digits, int sn) {
    draw_capacitor(x, y, su, orientation, value, changed, q, q_as_resistance, rs, rp, ls, digits, sn, -1, -1, 0);
}

void draw_resistor_plain(int x, int y, int su, int orientation, long double value, bool changed, int sc_code,
                         int digits, int sn) {
    // The switching code is passed through, so a nonzero one with a nonzero value still draws the
    // switched-capacitor symbol.
    draw_resistor(x, y, su, orientation, value, changed, sc_code, digits, sn, -1, -1, false, 0, 0);
}

void draw_resistor_numbered(int x, int y, int su, int orientation, long double value, bool changed, int sc_code,
                            int digits, int sn, int stage, int part) {
    draw_resistor(x, y, su, orientation, value, changed, sc_code, digits, sn, stage, part, false, 0, 0);
}
