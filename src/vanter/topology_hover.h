#pragma once
// The hover preview of the panel's five topology lists, as pure rules.
//
// While the pointer moves over a topology list, the row under it is highlighted in silver, its
// text becomes the caption above the picture area, and the row's picture and description are
// brought to the front of their hosts. One pair of row fields serves all five lists. The window
// runs the steps these functions return; they read no control.
#include <string>
#include <vector>

#include "vanter/panel_state.h"

namespace calvera::vanter {

// The row fields shared by the five lists: the row under the pointer and the row highlighted
// before it (-1 none; both 0 when the panel is created).
struct hover_fields {
    int hover_row = 0;
    int last_hover_row = 0;
};

// One row to repaint: in silver (the hovered row) or in the list's own colour.
struct row_paint {
    int row = 0;
    bool silver = false;
    bool operator==(const row_paint&) const = default;
};

// What a pointer move over a list does.
struct hover_move_result {
    bool leave = false;  // the pointer is over no row: run the leave step and stop
    bool enter = false;  // the pointer came onto the rows: run the enter step first
    int row = -1;        // the hovered row after the clamp (caption, memo and picture follow it)
    std::vector<row_paint> paints;
};

// The move step: `rows` rows, `row_at` the row the list reports under the pointer (any value
// outside 0..rows-1 is no row, the empty area below the last row included), `selected` the
// list's selected row, which is never painted. Updates the fields; when the step runs the enter
// step, `last_hover_row` is reset there before the clamp.
hover_move_result hover_move(hover_fields& f, int rows, int row_at, int selected);

// The leave step's repaint: every row but the selected one in the list's own colour. The caller
// also resets both fields to -1 (`hover_leave`).
std::vector<row_paint> leave_paints(int rows, int selected);
void hover_leave(hover_fields& f);

// What a hovered row brings to the front: a memo and a picture panel ("" leaves the one in
// front as it is).
struct topology_preview {
    std::string memo;
    std::string picture;
    bool operator==(const topology_preview&) const = default;
};

// Chebyshev II, Hourglass and Elliptic: the types the lumped and active pictures call elliptic.
bool elliptic_type(int itype);
// The distributed list's zero test: the elliptic types, or Butterworth and Chebyshev I with
// entered stop-band zeros.
bool distributed_zero_test(int itype, int zerosor);

// The lumped list: memo and picture of a row text for the class and type.
topology_preview lumped_preview(const std::string& row, filter_class cls, int itype);
// The distributed list.
topology_preview distributed_preview(const std::string& row, filter_class cls, int itype, int zerosor);

// The active list: every text brings something up (a text matching no topology shows the blank
// picture); `absorb_shown` is the visibility of "Absorb 1st Order Stages".
struct active_preview_result {
    topology_preview preview;
    bool absorb_shown = false;
};
active_preview_result active_preview(const std::string& row, const std::vector<std::string>& act_type_items,
                                     filter_class cls, int itype);
// "Absorb 1st Order Stages" after leaving the active list, from its selected row.
bool absorb_shown_for_selection(const std::string& selected, filter_class cls);
// The active caption: "Sallen & Key" is written with a doubled ampersand for the label.
std::string active_caption(const std::string& row);

// The digital and switched-capacitor lists: `matched` false leaves memo, picture and the FIR
// taps controls as they are.
struct method_preview_result {
    bool matched = false;
    topology_preview preview;
    bool fir_taps_shown = false;
};
method_preview_result method_preview(const std::string& row, bool switched_cap);

// The description memos: the lines of a memo by its name (empty for an unknown name), and every
// memo's name.
const std::vector<std::string>& memo_lines(const std::string& name);
std::vector<std::string> memo_names();

}  // namespace calvera::vanter
