#pragma once
// The texts beside the inductors, capacitors and resistors of a schematic: the designator
// (letter, stage and part number) with the tolerance, the value with its engineering prefix and
// unit, the losses and the parasitic element; and the ohm and mho signs, drawn as small figures
// because the screen and printer fonts may lack them. Texts are drawn with TextOut on the
// drawing canvas in its current font and font colour, at their top-left corners; designators
// and node capacitances at 4/5 of the font size.
//
// The placement is computed without a canvas (element_label_texts, resistor_texts) from a
// measure of text in the canvas's current font, so that it can be checked on its own.
#include "paint/figure.h"

#include <functional>
#include <string>
#include <vector>

// Element kinds of the label code.
inline constexpr int kind_capacitor = 2;  // designator letter "C", unit "F"
inline constexpr int kind_inductor = 3;   // "L", "H"
inline constexpr int kind_resistor = 4;   // "R", no unit word (the ohm sign is a figure)

struct label_text {
    std::string text;
    int x = 0;
    int y = 0;
    bool reduced = false;       // at 4/5 of the font size
    bool ohm = false;           // an ohm sign follows at (ohm_x, y)
    int ohm_x = 0;
    bool ohm_base_pen = false;  // ... drawn with graphics's base pen width

    friend bool operator==(const label_text&, const label_text&) = default;
};

// Width and height of one line of text in the canvas's current (full-size) font.
using text_measure = std::function<TSize(const std::string& text)>;
// The measure of a canvas's current font.
text_measure canvas_measure(TCanvas& canvas);

// "%.2g" of a tolerance, with "." as the decimal point whatever the locale.
std::string tolerance_text(long double percent);

// The text block of an inductor or capacitor whose symbol starts at (x, y). The signs of su and
// sn choose placements (texts left of a vertical element, a raised or lowered block); the
// geometry uses their absolute values, and the sign of y is ignored. stage 0 gives a
// one-number designator, part 0 none; a zero tolerance, value, Q, Rs, Rp or parasitic (Ls of
// a capacitor, Cp of an inductor) is absent.
struct element_label {
    int orientation = 0;  // 0 vertical, 1 horizontal
    int su = 0;           // +-u
    int x = 0;
    int y = 0;
    int stage = 0;
    int part = 0;  // +-part
    long double tolerance = 0;
    long double value = 0;
    long double q = 0;
    long double rs = 0;
    long double rp = 0;
    long double parasitic = 0;
    int kind = 0;
    int digits = 4;
    bool q_as_resistance = false;
    int sn = 1;  // +-n
};
std::vector<label_text> element_label_texts(const element_label& label, const text_measure& measure);
// The line step of a label block: 18L/100 with L = u (u + u/6 below 62 pixels), 9L/10 when
// more than one of Q, Rs and Rp is present.
int label_line_step(int u, int losses_present);

void draw_element_label(int orientation, int su, int x, int y, int stage, int part, long double tolerance,
                        long double value, long double q, long double rs, long double rp, long double parasitic,
                        int kind, int digits, bool q_as_resistance, int sn);

// The texts of a resistor symbol at (x, y): value and ohm sign, designator ("R%d" or
// "R%d.%d" when stage and part are not negative), tolerance and node capacitance. A zero
// value has no texts.
struct resistor_label {
    int x = 0;
    int y = 0;
    int su = 0;
    int orientation = 0;
    long double value = 0;
    int digits = 4;
    int sn = 1;
    int stage = -1;
    int part = -1;
    bool node_flag = false;
    long double node_capacitance = 0;
    long double tolerance = 0;
};
std::vector<label_text> resistor_texts(const resistor_label& label, const text_measure& measure);

// Draws texts: reduced ones at 4/5 of the font size (put back afterwards), then their ohm
// signs at the full size.
void draw_label_texts(TCanvas& canvas, const std::vector<label_text>& texts);

// The ohm sign of a text line starting at y, its left edge at x, for a font of s points used
// as pixels: a circle open at the bottom on two feet. The mho sign is the same upside down,
// open at the top with its feet above.
figure ohm_sign_figure(int x, int y, int s);
figure mho_sign_figure(int x, int y, int s);
void draw_ohm_sign(int x, int y);
void draw_mho_sign(int x, int y);
