#pragma once
// Program-wide state of the distributed realisation: the flags the edge-capacitance solver
// reads, and the width limits of the "Max Width"/"Min Width" controls. Single thread.

#include <cstdint>
#include <string>

// The change of the page's entries a realisation's refusal names as building the design, as
// data beside the reason's words: a coupled form's "1/4 Length Frequency" that meets the entries
// ("Choose a 1/4 Length Frequency of 8 GHz, Which Meets These Entries."), or the "1/4 Len Freq"
// a low or high pass meets its design at, with the widths freed or not ("; with no width fixed,
// 1/4 Len Freq 2 GHz meets the design", "; 1/4 Len Freq 4 GHz meets the design").
struct named_line_change {
    enum class kind { none, coupled_quarter_length, quarter_wave };
    kind what = kind::none;
    // As the reason says it: the frequency ("8 GHz") for a coupled form's length, the whole
    // clause ("; 1/4 Len Freq 4 GHz meets the design") for a quarter-wave frequency.
    std::string said;
    std::string typed;         // as the page's entry takes it ("8G", "4G", "6.283e+09")
    bool free_widths = false;  // the widths freed with it (no width fixed)
};

struct line_state {
    std::uint8_t line_constants_busy = 0;    // the substrate's line-constant update is solving
    std::uint8_t cover_fallback_active = 0;  // covered microstrip solved as suspended substrate
    long double width_upper_limit = 0.0L;    // metres, 0 none
    long double width_lower_limit = 0.0L;    // metres, 0 none
    // The "Max Gap" and "Min Gap" limits of coupled pairs (metres, 0 none).
    long double gap_upper_limit = 0.0L;
    long double gap_lower_limit = 0.0L;
    // Set once the shaped-stub failure notice was shown; cleared when the main window is
    // created, so the notice appears at most once per run of the program.
    std::uint8_t stub_notice_shown = 0;
    // Set while a band's tuning starts from the filter without the steps onto its port lines
    // (transline::port_step_capacitance gives 0 meanwhile).
    std::uint8_t port_steps_held_off = 0;
    // Set while a refused design's changes are tried, each only for whether it delivers a filter:
    // a band's knob search (tune_band_knobs) then stops at a looser goal and gives up a start
    // whose misses have stopped shrinking. What such a trial delivers is designed again in full
    // before a refusal names it.
    std::uint8_t screening_trials = 0;
    // Set while a run of the page's changes is judged only by the filters it delivers: a refused
    // realisation then names no change of its own (the trial designs behind its hint are not
    // made) and gives its reason alone; what it delivers is as without the flag.
    std::uint8_t outcome_trials = 0;
    // Why the last realisation was not delivered ("" when it was): a line or stub without a
    // width, a series line that cannot present its element, a band edge that was not met.
    std::string refusal;
    // The change `refusal` names as building the design, where it names one.
    named_line_change refusal_change;
};

line_state& lines_state();

void set_width_upper_limit(long double metres);
void set_width_lower_limit(long double metres);
void set_gap_upper_limit(long double metres);
void set_gap_lower_limit(long double metres);
