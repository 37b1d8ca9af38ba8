#pragma once
// The matching-network branch of "Synthesize Filter": while the matching panel is in use the
// command designs lumped networks between the source and load impedances typed per frequency
// into the panel's grid, instead of a filter. The stages, in order:
//   element count -> termination table (read, refused rows) -> sort, band, normalisation and
//   first-element rule -> synthesis of up to four candidates -> result windows (installed by
//   the window code).
// Every refusal is one notice; the branch always ends the command.
//
// Core code: no Qt. The panel is read through the control model.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "numeric/notice.h"
#include "platform/controls_grids.h"
#include "platform/controls_std.h"

struct circuit;
class passive_run;

// The branch's work circuits: 0 the specification and table, 1..4 the candidates, 5..8 spare.
inline constexpr int matching_work_circuits = 9;
// The most elements a matching network may have.
inline constexpr int matching_max_elements = 20;

// What the synthesis leaves for the windows: which candidates 1..4 are shown, and how many;
// which of the asked-for candidates failed (no finite positive values, or no match: see
// run_matching_synthesis), and the forms of those, each once ("Series-Shunt").
struct matching_outcome {
    std::array<bool, 5> shown{};
    int count = 0;
    std::array<bool, 5> failed{};
    std::vector<std::string> failed_forms;
};

// The largest reflection |rho| at the point a network of a one-point table may leave: where the
// exact L, T and Pi sections exist a network that reflects more than 1 % of the power there
// matches nothing (part losses leave the refined exact sections a few hundredths).
inline constexpr long double matching_point_reflection_limit = 0.1L;

// The matching panel's controls the branch reads, and the hooks of the window code. The main
// window points them at its own controls; a missing control reads as hidden, item 0, empty.
struct matching_panel_links {
    TStringGrid* Zgrid = nullptr;  // frequency, source pair, load pair
    TRadioGroup* Zdef = nullptr;   // "Polar", "Cartesian", "Parallel"
    TRadioGroup* Xdef = nullptr;   // "Reactance", "Inductance", "Capacitance"
    TRadioGroup* Nele = nullptr;   // "1", "2", "3", "4+"
    TEdit* Tele = nullptr;         // the count of "4+"
    // Lqdef, Cqdef, Lrsdef, Crsdef, Lrpdef, Crpdef, LXdef, CXdef.
    std::array<TEdit*, 8> defaults{};
    // The hourglass over every window (true) and the default cursor again (false).
    void (*busy_cursor)(bool on) = nullptr;
    // Shows the candidates whose flag is set (the result-window stage).
    void (*show_networks)(const circuit* set, const matching_outcome& outcome) = nullptr;
};
inline constinit matching_panel_links matching_panel{};

// The element count: items "1", "2", "3" of "Number of Elements" give 1..3, "4+" the integer at
// the start of its edit (held within the int range). A count outside 1..20 is refused.
bool matching_element_count(int nele_index, const std::string& tele_text, int& count, notice& refusal);

// How the grid is to be read.
struct matching_table_form {
    bool hertz = false;         // the frequency column is in hertz ("Freq Scale" item 1)
    int impedance = 1;          // 0 "Polar", 1 "Cartesian", 2 "Parallel"
    bool reactance_shown = false;  // "JX Definition" is shown (its own visibility)
    int reactance = 0;          // 0 "Reactance", 1 "Inductance", 2 "Capacitance"
    // The texts of the eight analysis defaults, in the order of matching_panel_links::defaults.
    std::array<std::string, 8> defaults{};
};

// Reads the grid into the termination tables of `c` (rad/s, ohms, rows in grid order), with
// `wbas` the lowest frequency, `zbas` half the summed absolute parts of the mean termination
// and the eight analysis defaults. Refused, with `refusal` filled: a cell of a used row that is
// no number (named by its row and its column's heading), a negative resistive part in a row
// (the load tested first; rows below are not read), a row whose source and load both have no
// resistive part (nothing to match), an empty table, and a frequency that is not a positive
// finite number (every later step divides by it) or lies outside the range the program designs
// for.
bool read_matching_table(const TStringGrid* grid, const matching_table_form& form, circuit& c, notice& refusal);

// Sorts the table by frequency (a frequency entered twice is refused), makes its span the pass
// band of the design (`bw1`, `bw2`, `cutfr`, `bpass`), normalises it by `wbas` and `zbas`, and
// hands the element count and the first-element choice to `c`. Refused, after the band has been
// written, when neither first-element box is checked.
bool check_matching_table(circuit& c, int elements, bool first_series, bool first_shunt, notice& refusal);

// The synthesis on the nine work circuits (`set`, work circuit 0 prepared by the checks):
// the exact L, T and Pi solutions at a single point with two or three elements, else the
// search over the "Type I"/"Type II" patterns; loss refinements; candidates 1..4 back in real
// units with their input-impedance tables and reflection errors. A candidate is asked for when
// it has elements and its first element's orientation is one the boxes allow; it is shown when
// it also matches: every element value finite and above 0, and its reflection at the point of a
// one-point table at most matching_point_reflection_limit, or over a table of several points
// below that of the source wired straight to the load. An asked-for candidate that does not
// match is failed, not shown.
matching_outcome run_matching_synthesis(circuit* set, bool first_series, bool first_shunt);

// The notice after the windows: the forms of the failed candidates, as an error when none was
// shown, as information beside the ones shown; nothing when none failed.
std::optional<notice> failed_networks_notice(const matching_outcome& outcome);

// The whole branch on the panel's controls, as the command's matching stage.
void run_matching_branch(passive_run& run);

