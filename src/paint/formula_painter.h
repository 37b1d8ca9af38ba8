#pragma once
// The transfer-function formula on a window, a printer page or the clipboard image, with the
// specification summary and the transformation lines, which the schematic painters also print.
// The texts and places come from src/graph (formula_line, formula_layout, spec_summary); this
// code points the drawing canvas at the target, sets fonts and colours and writes them.
#include <initializer_list>
#include <string>
#include <vector>

#include "graph/formula_layout.h"
#include "graph/spec_summary.h"
#include "paint/graphics_form.h"

struct param;
struct polyl;
struct polyml;

// What the formula reads of the program beyond its record. The result windows set these.
struct formula_environment {
    int strip_height = 0;          // the result windows' button-strip height
    bool hints = false;            // "Enable Hints"
    TImage* panel_image = nullptr;  // the design panel's digital view, drawn on in panel mode
    // The stored formula width, shared by every transfer-function window (0: not yet drawn).
    int stored_width = 0;
    // Lines a result window adds under the summary it draws next (the pass-band edges a
    // narrow-band coupled-resonator form reaches); the window sets them for one drawing.
    std::vector<std::string> summary_notes;
    // Lines a line window writes at the foot of its circuit view, left, above its annotations
    // and warnings (where a coupled band pass's pass band stands); set for one drawing.
    std::vector<std::string> foot_notes;
    // What a line window whose design has a strip or gap too narrow to make recommends under its
    // warning: the change of the page's entries the synthesis command tried for that design and
    // found to deliver one that meets it and can be made, or that none it tried does. Empty
    // where the command tried none (the window then names no change of its own); the window
    // sets it, its own, for one drawing.
    std::string narrow_advice;
    // What a line window whose microstrip design has a strip outside the junction or step models'
    // width-to-height range recommends under its mark: what the synthesis command found of the
    // page's width limits at that range for the design (that they meet it inside the models, or
    // what they give instead). Empty where the command tried none; set by the window for one
    // drawing, like narrow_advice.
    std::string range_advice;
};
formula_environment& formula_env();

// The measure of the drawing canvas in Arial of a point size (the canvas's font size is put
// back).
sized_text_measure canvas_text_measure(TCanvas& canvas);

// Writes (draw) or only measures one polynomial line at (x, y); x advances by its width, y
// becomes the height of "H" in the line font. form: the window drawn on (its canvas on the
// screen; its client size places the "Saturated" notice). scale: the fit scale, limited to 2
// on paper. The line's texts come from polynomial_line_runs, so a measured line is as wide as
// the drawn one.
void draw_polynomial_line(int& x, int& y, const polyl& p, TForm* form, const param& block, bool fit, double& scale,
                          char letter, bool draw, bool paren, bool print, bool copy, bool lead);

// Draws the formula page of the display record into form, its printer page (print) or the
// clipboard image (copy); bar is the window's horizontal scroll bar. Returns at once while
// another drawing holds the paint guard.
void draw_transfer_function(const polyml& record, TForm* form, TScrollBar* bar, bool print, bool copy);

// The summary with its title anchored at (x, y) (align 'C' centres it), in the canvas's current
// font name and colour; transform adds the transformation column. The digit count has no
// effect. Drawn on the shown window (not copying, not printing) it moves clear of the window's
// single controls (keep_summary_clear), or stays.
// `boxes_to_clear` names group boxes of the window the summary keeps clear of as well (a box
// with controls inside counts as one block; the others stay out of the rule), and `drawn` the
// boxes of texts the painter has written around it (client pixels). The circuit windows draw it:
// a block asking for a delay equaliser gets the row stating it where the circuit carries it
// (`equaliser` in_design: a ladder ending in its all-pass sections), else the row saying the
// circuit lacks it.
void draw_filter_spec_summary(int x, int y, TForm* form, const param& p, bool transform, char align, int digits,
                              bool copy, bool print, std::initializer_list<const char*> boxes_to_clear = {},
                              const std::vector<keep_clear_box>& drawn = {},
                              equaliser_shown equaliser = equaliser_shown::not_in_circuit);
// The lowest y the summary reaches as draw_filter_spec_summary places it (y itself when it has no
// rows), in the canvas's current font, clear of the boxes named as there (not of the texts the
// painter writes later).
int filter_spec_summary_bottom(int x, int y, TForm* form, const param& p, bool transform, char align, bool copy,
                               bool print, std::initializer_list<const char*> boxes_to_clear = {});
// The cells of the summary's texts as draw_filter_spec_summary places them with the same
// arguments (client pixels, in the canvas's current font).
std::vector<TRect> filter_spec_summary_cells(int x, int y, TForm* form, const param& p, bool transform, char align,
                                             bool copy, bool print, std::initializer_list<const char*> boxes_to_clear,
                                             const std::vector<keep_clear_box>& drawn,
                                             equaliser_shown equaliser = equaliser_shown::not_in_circuit);
// The transformation lines from (x, y) in the canvas's current font.
void draw_transform_name(const param& p, int x, int y, bool print);
