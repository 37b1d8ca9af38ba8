#pragma once
// What the graph limits dialog ("Change Form Limits") shows for a graph record and how its
// entries go back into the record and the frozen tables, without the form: the dialog in
// src/ui fills its controls from `fill_limits_form` and hands its texts to `apply_limits_form`.
#include <string>

#include "design/graph_records.h"

// The largest division count accepted from the dialog: a grid line per division is drawn on
// every paint.
inline constexpr int max_user_divisions = 100;

struct limits_row {
    bool shown = false;
    std::string label;        // the row's name
    int axis = -1;            // the curve (or 12, a plane's horizontal axis) the row edits
    std::string min_text, max_text;          // the edits' texts
    std::string min_default, max_default;    // "Default = ..." under each edit
};

struct limits_form {
    bool plane = false;
    bool square = false;
    limits_row rows[3];       // rows 1, 2, 3 of the dialog
    std::string divs_label = "No. of Divisions";
    std::string divs_text, divs_default;
    bool divs_x_shown = false;
    std::string divs_x_label, divs_x_text, divs_x_default;
    bool freeze = false;      // "Freeze Limits" ticked: the graph's kind is frozen
};

// The dialog's content for a record (the filling steps of `edit_graph_limits`).
limits_form fill_limits_form(const data& d);

// The texts of the dialog when "O.K." closes it.
struct limits_entries {
    std::string min[3], max[3];
    std::string divs, divs_x;
    bool freeze = false;
};
// The entries as the dialog was filled (nothing edited).
limits_entries unedited_entries(const limits_form& form);

// "Restore Defaults" of a row, "Restore Default" of a division count: the default label's text
// less its "Default = " prefix.
std::string default_value_text(const std::string& default_label);

// Applies the entries of a dialog filled with `form` to the record and the frozen tables. A row
// whose two texts are as filled keeps its limits and set flags; an edited row takes the smaller
// value as its minimum and the larger as its maximum, each in force exactly when it differs
// from the value of its default text (so typing or restoring the default releases it). A
// division count is read as an integer, held within 1..max_user_divisions, and is in force when
// it differs from the automatic count. Then the freeze flag of the record's kind follows the box,
// and a frozen kind's tables take the record's user limits and division counts.
void apply_limits_form(data& d, const limits_form& form, const limits_entries& entries);
