#pragma once
// The specification checks: the gate between the user's specification and every computation
// that builds a transfer function or a circuit from it.
//
// check_specification tests an ordered list of design rules against the design values and a few
// main-window controls. At the first rule that fails it shows that rule's notice and answers
// true; when every rule passes it answers false. The rules only read: nothing is corrected.
//
// The rules run once per computation pass. A command that begins a pass clears `spec_checked`
// and `notice_shown`; the first call of the pass tests the rules and sets `spec_checked`, every
// later call of the pass answers `notice_shown` (set by the notice box whenever any notice is
// shown), so one command that runs several computations shows each problem once. While
// `design_busy` is set nothing is tested either: the call answers `notice_shown` and leaves
// `spec_checked` as it is.
//
// Two rules only inform (title "NOTICE!"): they show their notice and the tests go on. Such a
// notice does not mark the pass as failed: `notice_shown` is put back as it was before it, so
// the later calls of the pass go on with their designs too.
//
// The main-window controls are read through `main_controls` (approx/main_window_controls.h); a
// control that is not there reads as a hidden, empty one. Core code: no Qt.

#include <optional>
#include <span>
#include <string>

#include "numeric/notice.h"

// Tests the rules once per computation pass (see above). True: a rule failed and its notice has
// been shown (on a later call of the pass: a notice has been shown since the pass began).
bool check_specification();

// The refusal the design-entry check showed last (a failing rule, not an informing one), kept
// until it is forgotten, and whether its rule still fails with that notice on the design values
// and controls as they are now: the main window takes the notice back once its entry is right.
const std::optional<notice>& shown_rule_refusal();
bool shown_rule_refusal_holds();
void forget_shown_rule_refusal();

// The largest order of an analog or IIR design, and the line that says so.
inline constexpr int largest_analog_order = 20;
std::string analog_order_limit_line();

// The highest sample or switch rate, Hz, the page accepts for the design as entered: 10000 times
// its highest band frequency.
long double highest_accepted_rate();

// ---- the rule table ---------------------------------------------------------------------------

// One rule: `test` answers whether the rule fails on the current specification and, when it
// does, fills the notice it shows (title, first line and, for a two-line notice, second line).
// `group` is the rule's place in the order of the rule groups (1 to 28); `informs` marks the
// two rules that only inform.
struct spec_rule {
    const char* id;
    int group;
    bool informs;
    bool (*test)(notice& out);
};

// Every rule, in the order in which check_specification tests them.
std::span<const spec_rule> specification_rules();

// The most taps an FIR approximation of a continuous design may have: the largest count the
// taps spinner offers and the tap count a digital FIR filter may reach; the refusal and its
// notice both use it (our choice between 10000 and 10001).
inline constexpr long fir_approximation_tap_limit = 10001;
// The fewest: one tap samples the impulse response at t = 0 alone, where a continuous design's
// response is 0, so fewer than two taps (and a text that reads as no number) build no filter.
inline constexpr long fir_approximation_tap_minimum = 2;

// ---- texts that the rules of several commands share -------------------------------------------

// A frequency (rad/s) as the notices show it: divided by 2 pi with "Hz" when `hertz`, else in
// rad/s with "R/S"; four significant digits, trailing zeros dropped ("1.5 GHz", "9.425 GR/S").
std::string frequency_text(long double w, bool hertz);
// The same in the unit the main window shows (`lhz`).
std::string frequency_text(long double w);

// The second line of the even-order termination notices: the filters the rule concerns, by what
// is being built (distributed lines first, then the lumped ladder, else the active leap frog).
// `matching` adds "or for matched impedances" to the lumped line, for the synthesis command
// whose rule also tests "Match Impedance".
std::string even_order_filters_line(bool distributed, bool passive, bool matching);
