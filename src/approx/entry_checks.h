#pragma once
// The typed entries of the main window, judged before any design is built from them.
//
// Every edit the current design reads holds either a valid value for its field or the command
// that reads it stops with a notice naming the field: a text that is no number ("abc", "", "1e",
// "--5", "5 5"), a frequency outside the range the program designs for, a zero ripple, a
// negative termination, an order that is no whole number of at least 1. The edit handlers keep
// the last accepted value when they refuse a text, so without this check a design would be
// built from a value the user no longer sees.
//
// The main window says which fields it shows (main_controls.entry_fields); the specification
// checks and the synthesis commands ask typed_entries_refused before they start. Core code: no Qt.
#include <optional>
#include <string>
#include <vector>

#include "numeric/constants.h"
#include "numeric/notice.h"

enum class entry_kind {
    frequency,  // in the window's frequency unit (hertz or rad/s), inside the designable range
    rate,       // a sample or switch rate, always in hertz, inside the designable range
    time,       // a delay or rise time in seconds, whose reciprocal lies inside that range
    positive,   // a ratio or another value above 0
    at_least_zero,  // a part value of 0 or more, 0 meaning none (an output resistance, a capacitance)
    permittivity,  // a relative permittivity: 1 (vacuum) or more; 0 is the synthesis's to refuse
    finite,     // any value the design values hold; its sign is the design's to judge, and 0 too
                // unless the field has its own words for it
    decibels,   // a level in dB; its sign is not read, 0 is refused
    order,      // a filter order: a whole number of at least 1
    count,      // a whole number of at least 0 (a high-side order, where 0 means none)
    taps,       // a whole number of taps (their limits are the specification rules')
    source_resistance,  // 0 or more ohms
    load_resistance,    // 0 or more ohms (0 stands for an open load)
};

// One field as the user sees it: the caption beside the edit, the edit's text and what it holds.
// `zero_line` and `negative_line`, when not empty, replace the general notice for a value of 0
// and below 0, where the program has its own words for that field ("Bandwidth Cannot be Zero").
// `zero_allowed` lets a frequency or positive field hold 0 (the inner width of a diplexer; a
// starting constant whose 0 the synthesis refuses in its own words). `infinite_allowed` lets a
// positive field hold the word "Inf", the unbounded value the program writes there itself (an
// op-amp's input resistance or gain-bandwidth, a capacitor's Q); an overflowing number is still
// refused, with a notice that says to type "Inf". `joint_refusal`, when set, is the notice for a
// value that reads well alone but not with the fields listed before it (two band pairs that
// overlap): it stands once the field's own value passes.
struct entry_field {
    std::string caption;
    std::string text;
    entry_kind kind = entry_kind::positive;
    std::string zero_line;
    std::string negative_line;
    bool zero_allowed = false;
    bool infinite_allowed = false;
    std::optional<notice> joint_refusal;
};

// Whether a text is the word the program writes for an unbounded value: "Inf", in any case,
// with blanks around it.
bool infinite_word(const std::string& text);

// The frequencies the program designs for, in rad/s: 1 uHz to 1 PHz. Below, the transfer
// function's coefficients and the digital poles lose the design (a cut-off of 1e-300 Hz gives a
// G(s) of 0 everywhere); above, the element values and line lengths leave any realisable part.
inline constexpr long double lowest_design_frequency = two_pi * 1e-6L;
inline constexpr long double highest_design_frequency = two_pi * 1e15L;

// The notice that refuses the field's text, or nothing when the text is a valid value of its
// kind. `hertz`: frequency fields are read in hertz (else in rad/s).
std::optional<notice> entry_refusal(const entry_field& field, bool hertz);

// The fields the main window shows now, through main_controls.entry_fields (none without a main
// window); the first refused one shows its notice and the answer is true.
bool typed_entries_refused();
// The same without showing anything: the first refusal, or nothing.
std::optional<notice> first_entry_refusal();
// The refusal typed_entries_refused showed last, kept until it is forgotten: the main window
// takes that notice back once its field is right again.
const std::optional<notice>& shown_entry_refusal();
void forget_shown_entry_refusal();
