/*
 * Turns the values of a schematic element into placed texts and draws them. Placement and drawing
 * are separate steps: element_label_texts and resistor_texts work out strings and coordinates from
 * a text measure, and draw_label_texts then sends the list to a canvas. Both steps must see the
 * same font, because centring, right alignment and the place of the ohm sign come from measured
 * widths. Most offsets are integer fractions of the symbol length, so the blocks scale with it.
 * The ohm and mho signs are built as figures from the font size alone.
 */
#include "paint/labels.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "numeric/guarded.h"
#include "numeric/number_text.h"
#include "paint/graphics_form.h"
#include "paint/primitives.h"

namespace {
std::string letter_of(int kind) {
    switch (kind) {
    case kind_capacitor: return "C";
    case kind_inductor: return "L";
    case kind_resistor: return "R";
    default: return "";
    }
}

const char* unit_of(int kind) {
    switch (kind) {
    case kind_capacitor: return "F";
    case kind_inductor: return "H";
    default: return "";
    }
}

std::string value_text(long double v, int digits, const char* unit) { return format_value(v, digits, true, unit); }

// A node capacitance: 4 digits, trailing zeros removed.
std::string node_text(long double v) { return format_value(v, 4, false, "F"); }

// Integer division rounds toward zero: size 8 becomes 32 / 5 = 6.
int reduced_size(int size) { return size * 4 / 5; }
}  // namespace

text_measure canvas_measure(TCanvas& canvas) {
    // The canvas is held by reference and its font is read at each call, so the canvas must
    // outlive the measure and the font must not change between placing and drawing.
    return [&canvas](const std::string& text) { return canvas.TextExtent(text); };
}

std::string tolerance_text(long double percent) {
    char buffer[64];
    // Two significant digits in general form: 0.5 stays "0.5", while 100 comes out as "1e+02". The
    // result is not null-terminated, so the string is built up to r.ptr.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(percent), std::chars_format::general, 2);
    return std::string(buffer, r.ptr);
}

// For u = 60, l becomes 70 and the step 1260 / 100 = 12; with two losses l is 63 and the step 11.
// At u = 62 the enlargement stops, so the step is 11 there as well.
int label_line_step(int u, int losses_present) {
    int l = u < 62 ? u + u / 6 : u;
    if (losses_present > 1) l = 9 * l / 10;
    return 18 * l / 100;
}

std::vector<label_text> element_label_texts(const element_label& in, const text_measure& measure) {
    std::vector<label_text> out;
    const std::string v = value_text(in.value, in.digits, unit_of(in.kind));
    const int u = std::abs(in.su);
    const int y = std::abs(in.y);
    const int n = std::abs(in.sn);
    const int value_width = measure(v).cx;

    int x0 = in.x;
    int a = y;
    int e = 0;
    int dx = 0;
    int dy = 0;
    if (in.orientation == 0) {
        // A negative su right-aligns the block by its value text: with u = 100 and a width of 40
        // it starts at x - 60 and the value ends at x - 20.
        x0 = in.su < 0 ? in.x - (value_width + u / 5) : in.x + u / 10;
        a = y + 4 * u / 5;
        // For u = 100 the base line y + 80 moves to y + 130 for sn = 2, y + 98 for sn = -2 and y +
        // 48 for sn = -1; sn = 1 leaves it alone.
        if (n == 2) a += in.sn > 0 ? u / 2 : 18 * u / 100;
        if (n == 1 && in.sn < 0) a -= 32 * u / 100;
        if (in.sn < 0) x0 += u / 10;
        // The sign of part is only a placement flag; the printed number uses its absolute value.
        // With u = 100 a negative part puts the designator 30 pixels left and 5 down, any other 20
        // straight down.
        if (in.part < 0) {
            dx = -3 * u / 10;
            dy = u / 20;
        } else {
            dy = 3 * u / 15;
        }
    } else if (in.orientation == 1) {
        x0 = in.x + u / 2 - value_width / 2;
        a = y - 4 * u / 10;
        // With no designator below it, the horizontal block comes down by u / 15, and its value
        // line by about half of that.
        if (in.part == 0) e = u / 15;
        dy = u / 5;
    }

    // A negative stage hides the designator, but a tolerance brings the line back, number
    // included. Stage 2, part 3 reads "L2.3"; stage 0, part 3 reads "L3".
    if ((in.stage >= 0 && in.part != 0) || in.tolerance != 0) {
        std::string designator;
        const std::string number = std::to_string(std::abs(in.part));
        if (in.part != 0) {
            designator = in.stage > 0 ? letter_of(in.kind) + std::to_string(in.stage) + "." + number
                                      : letter_of(in.kind) + number;
        }
        if (in.tolerance != 0) designator += "  " + tolerance_text(in.tolerance) + "%";
        out.push_back({designator, x0 + dx, a + dy, true});
    }

    // The block grows upward: each line takes the current a and then raises it by one step, so the
    // value, added last, ends on top. With u = 100, Rs and Q present, the step is 16: Rs at a, Q
    // at a - 16, value at a - 32. The parasitic takes a line but does not count toward the tighter
    // step.
    const int losses = (in.rs != 0) + (in.rp != 0) + (in.q != 0);
    const int step = label_line_step(u, losses);
    a += e;
    if (in.parasitic != 0 && (in.kind == kind_capacitor || in.kind == kind_inductor)) {
        const bool cap = in.kind == kind_capacitor;
        out.push_back({(cap ? "Ls=" : "Cp=") + value_text(in.parasitic, in.digits, cap ? "H" : "F"), x0, a});
        a -= step;
    }
    auto loss_line = [&](const std::string& prefix, long double value, bool ohm) {
        label_text t{prefix + value_text(value, in.digits, ""), x0, a};
        t.ohm = ohm;
        // The sign starts at the measured right end of the whole line, prefix included.
        t.ohm_x = x0 + measure(t.text).cx;
        out.push_back(t);
        a -= step;
    };
    if (in.rs != 0) loss_line("Rs=", in.rs, true);
    if (in.rp != 0) loss_line("Rp=", in.rp, true);
    if (in.q != 0) loss_line(in.q_as_resistance ? "Rq=" : "Q=", in.q, in.q_as_resistance);
    if (in.value != 0) out.push_back({v, x0, a - e / 2});
    return out;
}

void draw_element_label(int orientation, int su, int x, int y, int stage, int part, long double tolerance,
                        long double value, long double q, long double rs, long double rp, long double parasitic,
                        int kind, int digits, bool q_as_resistance, int sn) {
    TCanvas& canvas = *drawing_canvas();
    // The initialiser is positional and many neighbours share a type, so this order must follow
    // the members of element_label exactly; a swap would still compile.
    const element_label label{orientation, su, x, y, stage, part, tolerance, value, q, rs, rp, parasitic, kind,
                              digits, q_as_resistance, sn};
    draw_label_texts(canvas, element_label_texts(label, canvas_measure(canvas)));
}

std::vector<label_text> resistor_texts(const resistor_label& in, const text_measure& measure) {
    std::vector<label_text> out;
    if (in.value == 0) return out;
    const std::string v = value_text(in.value, in.digits, "");
    const TSize extent = measure(v);
    const int c = std::abs(in.su);
    const int n = std::abs(in.sn);
    const bool node = in.node_flag && in.node_capacitance != 0;
    // Part 0 counts as numbered here and gives "R0", unlike in element_label_texts, where part 0
    // means no number.
    const bool numbered = in.stage >= 0 && in.part >= 0;
    const std::string designator =
        !numbered ? std::string()
                  : in.stage == 0 ? "R" + std::to_string(in.part)
                                  : "R" + std::to_string(in.stage) + "." + std::to_string(in.part);

    if (in.orientation == 1) {
        const int x0 = in.x + c / 2 - extent.cx / 2;
        const int h = extent.cy + c / 5;
        // With c = 100 and a text height of 15, h is 35: the value stands at y - 35 above the
        // symbol, or at y + 17 below it when sn is negative. The second line follows c / 5 lower.
        const int yt = in.sn < 0 ? in.y + h / 2 : in.y - h;
        label_text value{v, x0, yt};
        value.ohm = true;
        value.ohm_x = x0 + extent.cx;
        value.ohm_base_pen = true;
        out.push_back(value);
        if (numbered) {
            std::string text = designator;
            const bool tolerance = in.tolerance != 0;
            // Designator, tolerance and node capacitance share one line; the gaps shrink from two
            // blanks to one when both extras are present, as in "R1 5% Cn = ...".
            if (tolerance) text += (node ? " " : "  ") + tolerance_text(in.tolerance) + "%";
            if (node) text += (tolerance ? " Cn = " : "  Cn = ") + node_text(in.node_capacitance);
            out.push_back({text, in.node_flag ? x0 - c / 10 : x0, yt + c / 5, true});
        } else if (node) {
            out.push_back({"Cn = " + node_text(in.node_capacitance), x0 + 5 * c / 10, yt + c / 5, true});
        }
    } else if (in.orientation == 0) {
        const int raise = in.sn < 0 ? 3 * extent.cy / 20 : 0;
        const int d = in.sn < 0 ? c / 20 : 0;
        // The n term vanishes for n = 1 and adds half a symbol for n = 2: with c = 100 and
        // positive sn the text stands at y + 77 or y + 127.
        const int yt = in.y + (n * c) / 2 - c / 2 + 4 * c / 5 - c / 40 - 1 - raise;
        int xt = in.x + c / 10 + d;
        // Left placement: with c = 100, a text width of 30 and positive sn the value starts at x -
        // 60 and ends at x - 30, which is where ohm_x puts the sign.
        if (in.su < 0) xt -= extent.cx + 2 * c / 5;
        label_text value{v, xt, yt};
        value.ohm = true;
        value.ohm_x = in.su < 0 ? in.x + c / 10 - 2 * c / 5 : in.x + c / 10 + extent.cx;
        value.ohm_base_pen = true;
        out.push_back(value);
        if (numbered) out.push_back({designator, xt, yt + c / 5, true});
        if (in.tolerance != 0) {
            // The tolerance follows the reduced designator at full size, where the designator
            // and two blanks would end at full size.
            const int w = measure(designator + "  ").cx;
            out.push_back({tolerance_text(in.tolerance) + "%", xt + w, yt + c / 5});
        }
        if (node) out.push_back({"Cnode = " + node_text(in.node_capacitance), xt, yt + 14 * c / 40, true});
    }
    return out;
}

void draw_label_texts(TCanvas& canvas, const std::vector<label_text>& texts) {
    for (const label_text& t : texts) {
        if (t.reduced) {
            const int size = canvas.Font()->Size();
            // The guard puts the full size back at the end of this block, also on an exception, so
            // the ohm sign below is sized from the full font.
            on_scope_exit restore([&] { set_font_size(canvas, size); });
            set_font_size(canvas, reduced_size(size));
            canvas.TextOut(t.x, t.y, t.text);
        } else {
            canvas.TextOut(t.x, t.y, t.text);
        }
        if (!t.ohm) continue;
        // Without the form there is no base width to take, and the sign is drawn with the canvas's
        // current pen.
        if (t.ohm_base_pen && graphics != nullptr) {
            const int width = canvas.Pen()->Width();
            on_scope_exit restore([&] { canvas.Pen()->SetWidth(width); });
            canvas.Pen()->SetWidth(graphics->pen_width);
            draw_figure(canvas, ohm_sign_figure(t.ohm_x, t.y, canvas.Font()->Size()));
        } else {
            draw_figure(canvas, ohm_sign_figure(t.ohm_x, t.y, canvas.Font()->Size()));
        }
    }
}

figure ohm_sign_figure(int x, int y, int s) {
    const int d = s;
    const int t = y + iround(s / 4.0);
    const int b = t + d;
    const int left_foot = x + iround(3 * s / 8.0);
    const int right_foot = x + iround(5 * s / 8.0);
    figure f;
    // The arc runs from the right foot over the top to the left foot; exchanging the two points
    // would draw the gap instead. For s = 16 the circle spans y + 4 to y + 20 and the feet end at
    // x + 6 and x + 10.
    f.arc(x, t, x + d, b, right_foot, b, left_foot, b);
    f.line(x, b, left_foot, b);
    f.line(right_foot, b, x + d, b);
    return f;
}

figure mho_sign_figure(int x, int y, int s) {
    const int d = s;
    const int b = y + iround(1.4 * s);
    // The feet lie a tenth of the size above the circle: for s = 20 the circle runs from y + 8 to
    // y + 28 and the feet are at y + 6.
    const int yf = b - 11 * d / 10;
    figure f;
    f.arc(x, b - d, x + d, b, x + d - iround(5 * s / 8.0), b - d, x + d - iround(3 * s / 8.0), b - d);
    f.line(x, yf, x + iround(3 * s / 8.0), yf);
    f.line(x + iround(5 * s / 8.0), yf, x + d, yf);
    return f;
}

void draw_ohm_sign(int x, int y) {
    TCanvas& canvas = *drawing_canvas();
    draw_figure(canvas, ohm_sign_figure(x, y, canvas.Font()->Size()));
}

void draw_mho_sign(int x, int y) {
    TCanvas& canvas = *drawing_canvas();
    draw_figure(canvas, mho_sign_figure(x, y, canvas.Font()->Size()));
}
