#pragma once
// The transfer function as text: the coefficient listings of the "Vectors" boxes of the
// continuous and discrete transfer-function windows, the "Copy Num / Den" clipboard text and the
// lines "Send to Custom" appends to the main window's custom-filter memos. Pure functions of the
// window's records and choices; the windows only put the results into the memo, the clipboard
// or the memos.
//
// A numerator of higher order than its denominator keeps every coefficient: the listings run
// from the larger of the two orders, and the discrete Copy Num / Den pads the shorter polynomial
// to the larger order, so the copied vectors always describe the function shown.

#include <string>
#include <vector>

struct param;
struct poly2l;
struct polyml;
struct polyL;
struct polyl;

// The main window's state that decides whether the source-resistor divider R_L / (R_S + R_L)
// is folded into the numerator.
struct source_divider_inputs {
    bool vsg_analysis = false;  // "VSG Analysis" checked
    bool lumped = false;        // the implementation is lumped
    bool distributed = false;   // ... or distributed (transmission line)
};

// The source-resistor divider R_L / (R_S + R_L): 1 without a source resistance (R_S of 0, the
// ideal source has no divider) and for a load the design takes as the open load (a load of 0
// among them: no load current, so the load sees the source's voltage whole).
long double source_divider(long double rs, long double rl);

// The factor of the continuous listing: from the shown function's block, when "VSG Analysis"
// is on, the implementation is lumped or distributed, `z` and `proto` are clear and the source
// resistance of the block's termination kind (`prg` for `Stype` 2, `TRg` for 3) is not 0:
// their `source_divider`. 1 when it does not apply.
long double listing_source_factor(const param& shown, const source_divider_inputs& in);
// The factor of Copy Num / Den and Send to Custom: when "VSG Analysis" is on, the implementation
// is lumped or distributed and no prototype is shown: the `source_divider` of `prg` and `prl`
// for a lumped design with `prg` not 0, else of `TRg` and `TRl` for a distributed one with `TRg`
// not 0. 1 when it does not apply.
long double copy_source_factor(const param& block, bool prototype_shown, const source_divider_inputs& in);

// The variable names typed into the vectors box; inserted literally, empty ones left empty.
struct vector_names {
    std::string numerator = "NUM";
    std::string denominator = "DEN";
    std::string constant = "CON";
};

// ---- continuous transfer-function window ----
// shown: the function R on display (the window's `gslcl`, or `meml[1]` of the prototype's
// standard form); sections: the cascade (form 2) or parallel form (any other code but 1) on
// display; form: the window's form code; digits: significant digits N; factor: the source
// divider (1 when it does not apply). Coefficients are decimal with N digits.

// The memo lines of the "Vec" box: in standard form one line per power of s (index in the
// first five columns, numerator from column 5, denominator from column 12 + N, no denominator
// column for an FIR block); otherwise "K = ", then per section an empty line, "Term %d:", the
// numerator and the denominator coefficients from the highest power down.
std::vector<std::string> continuous_vector_listing(const poly2l& shown, const polyml& sections, int form,
                                                   int digits, long double factor);
// The Copy Num / Den text: "NUM = [...]" and "DEN = [...]" lines (numbered per section in the
// sectioned forms, then "CON = " and the constant), CR LF line ends, and the closing
// "%Hit Enter Key: ".
std::string continuous_num_den_text(const poly2l& shown, const polyml& sections, int form, int digits,
                                    long double factor, const vector_names& names);

// The lines "Send to Custom" appends to the custom numerator and denominator memos for the
// main window's `CusType` item: 0 "Poly" (the coefficients of R, highest power first, the
// numerator times the factor), 1 "Biquad" (the cascade gain times the factor, then each section
// polynomial as comma-separated coefficients; numerators that are the constant 1 are left out),
// 2 "Root" (each section polynomial's roots: "re,|im|" for a complex pair, one line per real
// root). Any other item gives no lines.
struct custom_lines {
    std::vector<std::string> numerator;
    std::vector<std::string> denominator;
};
custom_lines send_to_custom_lines(int mode, const poly2l& shown, const polyml& cascade, int digits,
                                  long double factor);

// ---- discrete transfer-function window ----
// block: the `param` block of the window's `gzlcl` (format, digits, `range`, `ranged`, `fir`);
// standard: `gzlcl`; taps: the FIR tap list; sections: the cascade or parallel form on display;
// form: 2 cascade, 3 parallel, otherwise standard. Numerators of the standard and parallel forms
// and the gain are scaled by `range`, denominators and cascade section numerators by `ranged`.

// The memo lines of the "Vec" box, with the display's digits. Every line keeps a blank between
// its columns whatever the widths: the index column widens for indexes of five digits (10,001
// taps) and a coefficient is never cut.
std::vector<std::string> discrete_vector_listing(const param& block, const poly2l& standard, const polyL& taps,
                                                 const polyml& sections, int form);
// The exports, which a user pastes into code or reads into a numerical tool: in "Decimal" every
// coefficient is written with the digits that read back to its extended value exactly (the
// design file's rule), whatever "Sig Dig" shows; the binary formats write the words shown.
// The vector file ("Save" of the box): the listing above in the export's digits.
std::vector<std::string> discrete_vector_file(const param& block, const poly2l& standard, const polyL& taps,
                                              const polyml& sections, int form);
// Copy Num / Den. section_block: the block of the shown sectioned record's whole function (its
// section coefficients are formatted with it). With `z` set in the block of the function
// written, each numerator and denominator pair is brought to one order and both lose their
// vanishing coefficients of index 0, so the vectors read as coefficients of z^-1.
std::string discrete_num_den_text(const param& block, const param& section_block, const poly2l& standard,
                                  const polyL& taps, const polyml& sections, int form, const vector_names& names);

// The numerator and denominator of one discrete function brought to the form Copy Num / Den
// writes: padded to the larger order, then each loses its coefficients of index 0 whose size
// is at most 1e-18 of the sum of its coefficients' sizes (not below order 0).
void align_discrete_pair(polyl& num, polyl& den);
