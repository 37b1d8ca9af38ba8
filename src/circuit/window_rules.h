#pragma once
// The rules of the lumped circuit window that do not need the window: which of its circuit
// records the view controls choose, whether the "F(S)" button may show for a ladder, the tune
// button, the search for a second balanced form, the button grid and the short caption of the
// "Coupled Resonators" box. Core code: no Qt.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "circuit/circuit.h"

namespace lumped_window_rules {

// The fifteen views of the window, in the order of its records: the plain ladder, the nine
// coupled-resonator views (coupling C, L, M; plain, end-coupled, swapped-end groups) and the
// five tubular views.
enum view : int {
    view_plain,
    view_res,
    view_Lres,
    view_Mres,
    view_Eres,
    view_ELres,
    view_EMres,
    view_ESres,
    view_ESLres,
    view_ESMres,
    view_tubmin,
    view_tubaltL,
    view_tubaltC,
    view_tubaltP,
    view_tubaltT,
    view_count
};
// The three forms of a view: plain, "Balance" and "Balance 1".
enum form : int { form_plain, form_balanced, form_balanced1, form_count };

// The view controls as the window reads them; each box is set only when checked and visible.
struct view_controls {
    bool cross = false;       // "X Coupled"
    bool resonators = false;  // "Coupled Resonators"
    bool end_swap = false;    // "Swap End LC"
    bool end_coupled = false; // "End Coupled"
    int coupling = 0;         // "Coupling" item: 0 C, 1 L, 2 M
    bool tubular = false;     // "Tubular"
    int tube_item = 0;        // "TubeType" item
    bool cross_tube = false;  // `lcrosstub` of the plain working record: a two-item TubeType list
    bool balance = false;     // "Balance"
    bool balance1 = false;    // "Balance 1"
};

struct view_choice {
    view v = view_plain;
    form f = form_plain;
    friend bool operator==(const view_choice&, const view_choice&) = default;
};

// The view and form the controls choose. The window has no cross-coupled records, so a set
// "X Coupled" box chooses the plain ladder. A Coupling item outside 0..2 counts as "C"; a
// TubeType item outside its list counts as "Inductor Lead" (item 0 of both lists). "Balance"
// wins over "Balance 1".
view_choice choose_view(const view_controls& c);

// ---- the "F(S)" button ----
// The order the element walk and the design expect for the working ladder (E' of the test),
// or nothing when the ladder fails one of the tests that come before the transfer function:
// complex terminations, bridges, cross couplings, parasitic reactances, a narrow or high-order
// band pass or band stop, more than 7 partner elements, a diplexer channel, 30 elements or
// more, a parasitic reactance or a cross coupling found by the walk.
std::optional<int> fs_expected_order(const circuit& c);

// The order of the denominator of a ladder's transfer function, remembered for the last ladder
// asked about: the analysis writes into the circuit it runs on and takes milliseconds on long
// ladders, so it runs on a copy, and again only when something other than the display settings
// of the ladder (digits, Fit, font size, the painter's anchors, designators, the selection,
// the annotation lines) has changed.
class transfer_order_cache {
public:
    transfer_order_cache();
    ~transfer_order_cache();
    transfer_order_cache(const transfer_order_cache&) = delete;
    transfer_order_cache& operator=(const transfer_order_cache&) = delete;
    // Nothing when the analysis gave up.
    std::optional<int> denominator_order(const circuit& c);
    // How many times the analysis ran (for the tests).
    int analyses() const { return analyses_; }

private:
    std::unique_ptr<circuit> key_;
    std::optional<int> order_;
    int analyses_ = 0;
};

// Whether "F(S)" shows for the working ladder: the tests above pass and the transfer
// function's denominator order is not above the expected order.
bool fs_available(const circuit& c, transfer_order_cache& cache);

// ---- the tune button ----
struct tune_marks {
    bool capacitor = false;  // a capacitor, tank capacitor or capacitive partner holds an altered value
    bool inductor = false;   // the same for inductors
};
// The marks of the altered (standard-part) values; both clear for a multi-band design, a delay
// design or a matching network.
tune_marks find_tune_marks(const circuit& c);
// The caption: "L tune" when only capacitors are marked, "C tune" when only inductors are,
// "Tune" otherwise. The button shows when either mark is set.
std::string tune_caption(const tune_marks& m);

// ---- the second balanced form ----
// Whether the working or the original record holds a group that has a "Balance 1" form: a
// symmetric bridge over a partner-kind or compound middle, a coupled pair around a capacitor,
// or a coupling that starts at a shunt position. The bridge's symmetry is judged on the
// original record's values.
bool has_second_balanced_form(const circuit& working, const circuit& original);

// ---- layout ----
// Top-left corner of the button in column col (0..4) and row row (0..2) of the window's grid,
// for template button width w and height h: columns at 2, w + 4, 2w + 6, 3w + 16, 4w + 18;
// rows at 0, h - 1, 2h - 2.
struct grid_point {
    int x = 0;
    int y = 0;
};
grid_point button_grid_point(int col, int row, int w, int h);

// Whether the "Coupled Resonators" box takes the short caption "Resonators": the right edge r
// of "Restore" (or "Exit") reaches past limit - width - 2, or both balance boxes show.
bool short_resonator_caption(int right_edge, int limit, int caption_width, bool both_balance_boxes);

// The significant digits of the window for the number in the "Digs" edit: 1 to 20.
int clamp_digits(long long value);

// ---- the Export list of the circuit windows ----
// The action of the Export list's chosen text: "DXF AutoCAD" 1, "Tavik Setup" 2, "Sonnet Save"
// 3, "Sonnet Launch" 4, "Sonnet Direct" 5, "Touchstone Z" 6, "Touchstone Y" 7, "Touchstone S"
// 8, "Sonnet EM Tune" 9, "Tavik Direct" 10, "Sonnet Setup" 11, "CST Setup" 13, "CST Direct" 14;
// "Import Tuned" 12 after "Tavik Direct" and 15 after "CST Direct"; anything else 0. `chosen`
// is the chosen item's index, -1 when none (a hidden list reads as nothing chosen).
int export_target_code(const std::vector<std::string>& items, int chosen);

}  // namespace lumped_window_rules
