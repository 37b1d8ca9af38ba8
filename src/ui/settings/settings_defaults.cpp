/*
 * Expands one list, settings_defaults.inc, three times into constant tables of control values,
 * grid cells and main-window differences, and applies a chosen table to the controls an owner
 * component holds. Controls are looked up by name at run time, and the value text is read
 * according to the class of the control found. Rows run in list order, which matters because a
 * combo box row may copy the item another combo box has at that moment. The requirement texts of
 * the design panel are written from lists in the code instead.
 */
#include "ui/settings/settings_defaults.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/controls_grids.h"
#include "ui/vanter/vanter_panel.h"

namespace calvera::ui {

namespace {

// Each include gives one macro a body and leaves the other two empty, so a table picks up just its
// own kind of entry. The #undef lines let the next expansion define the same names again. Control
// names become strings here, so a misspelt one still compiles and shows up as a throw from
// owned_control.
const default_row rows[] = {
#define DEFAULT(table, control, value) {default_table::table, #control, value},
#define GRID_CELL(table, grid, col, row, text)
#define MAIN_DIFFERENCE(control, main_value, dialog_value)
#include "ui/settings/settings_defaults.inc"
#undef DEFAULT
#undef GRID_CELL
#undef MAIN_DIFFERENCE
};

const default_cell cells[] = {
#define DEFAULT(table, control, value)
#define GRID_CELL(table, grid, col, row, text) {default_table::table, #grid, col, row, text},
#define MAIN_DIFFERENCE(control, main_value, dialog_value)
#include "ui/settings/settings_defaults.inc"
#undef DEFAULT
#undef GRID_CELL
#undef MAIN_DIFFERENCE
};

// A difference carries no table, so it applies to its control in whichever table a row names it.
const main_difference differences[] = {
#define DEFAULT(table, control, value)
#define GRID_CELL(table, grid, col, row, text)
#define MAIN_DIFFERENCE(control, main_value, dialog_value) {#control, main_value, dialog_value},
#include "ui/settings/settings_defaults.inc"
#undef DEFAULT
#undef GRID_CELL
#undef MAIN_DIFFERENCE
};

constexpr const char* length_edits[] = {"Strip_Thick", "Diel_Height", "Diel_Height2", "Cover_Height",
                                        "Suspend_Height", "ETHWidval", "HairExt", "ETHgap",
                                        "ETRHgap", "WidMax", "WidMin", "GapMax", "GapMin"};

// The cast of a null pointer gives null, so a name that is not found and a component that is not a
// control both end in the throw.
TControl* owned_control(const TComponent& owner, const std::string& name) {
    auto* c = dynamic_cast<TControl*>(owner.FindComponent(name));
    if (!c) throw std::logic_error("no control " + name + " for its default");
    return c;
}

// std::stoi accepts "-1" and throws std::invalid_argument for text that does not start with a
// number.
int index_value(const char* value) { return std::stoi(value); }

}  // namespace

std::span<const default_row> default_rows() { return rows; }
std::span<const default_cell> default_cells() { return cells; }
std::span<const main_difference> main_differences() { return differences; }
std::span<const char* const> length_edit_names() { return length_edits; }

const char* default_value(const std::string& control) {
    const char* value = nullptr;
    for (const default_row& r : rows) {
        if (control == r.control) value = r.value;
    }
    // The text is returned as the row has it: a "=Name" value is not resolved, and the main
    // window's differences are not consulted.
    return value;
}

namespace {

// Sets one control to a default value through its ordinary setter.
void set_default(TComponent& owner, const char* name, const std::string& value,
                 const std::function<void(const std::string&)>& after_combo) {
    TControl* c = owned_control(owner, name);
    if (auto* group = dynamic_cast<TRadioGroup*>(c)) {
        group->SetItemIndex(index_value(value.c_str()));
    } else if (auto* box = dynamic_cast<TCheckBox*>(c)) {
        // Just the exact text "1" checks the box; other text clears it.
        box->SetChecked(value == "1");
    } else if (auto* button = dynamic_cast<TRadioButton*>(c)) {
        button->SetChecked(value == "1");
    } else if (auto* combo = dynamic_cast<TComboBox*>(c)) {
        // "=Name": the item another combo box now has.
        const int index = value.starts_with("=")
                              ? dynamic_cast<TComboBox&>(*owned_control(owner, value.substr(1))).ItemIndex()
                              : index_value(value.c_str());
        combo->SetItemIndex(index);
        // The range test keeps Strings from being asked for an absent item: with 3 items, 0 to 2
        // pass, while -1 or 3 leaves the text alone.
        if (index >= 0 && index < combo->Items()->Count()) combo->SetText(combo->Items()->Strings(index));
        if (after_combo) after_combo(name);
    } else if (auto* list = dynamic_cast<TListBox*>(c)) {
        list->SetItemIndex(index_value(value.c_str()));
    } else if (auto* edit = dynamic_cast<TCustomEdit*>(c)) {
        edit->SetText(value);
    } else {
        throw std::logic_error(std::string("no default for the kind of ") + name);
    }
}

}  // namespace

void apply_default_table(TComponent& owner, default_table table,
                         const std::function<void(const std::string&)>& after_combo) {
    // A throw part-way leaves the rows before it applied.
    for (const default_row& r : rows)
        if (r.table == table) set_default(owner, r.control, r.value, after_combo);
}

void apply_main_default_table(TComponent& owner, default_table table,
                              const std::function<void(const std::string&)>& after_combo,
                              const std::function<bool(const std::string&)>& skip) {
    for (const default_row& r : rows) {
        if (r.table != table || (skip && skip(r.control))) continue;
        const main_difference* d = nullptr;
        for (const main_difference& m : differences)
            if (std::string_view(m.control) == r.control) d = &m;
        // The row's own value is ignored here; "0" goes through set_default first, so the control
        // is cleared as well as hidden.
        if (d && std::string_view(d->main_value) == "hidden") {
            set_default(owner, r.control, "0", after_combo);
            owned_control(owner, r.control)->SetVisible(false);
            continue;
        }
        set_default(owner, r.control, d ? d->main_value : r.value, after_combo);
    }
}

void apply_panel_requirements(TVanterBasic& panel, int implementation) {
    TValueListEditor* req = panel.Requirements;
    req->SetCells(1, 1, "3.010 dB");
    req->SetCells(1, 2, "40 dB");
    // Indexed by implementation; the bound 5 in the test below must match the number of lists.
    static const std::vector<const char*> rows_of[] = {
        {"50 Ohms", "Inf", "Inf"},
        {"50 Ohms", "50 um", "6.35 mm", "50 um", "6.35 mm"},
        {"1", "10 KOhms", "Inf", "Inf", "1 pF", "Inf"},
        {"1", "1 pF", "10 GHz"},
        {"10 GHz"},
    };
    if (implementation >= 0 && implementation < 5) {
        int r = 3;
        for (const char* value : rows_of[implementation]) {
            // Rows 1 and 2 hold the attenuations, so these texts start at row 3. Implementation 1
            // has five texts for rows 3 to 7; with a RowCount of 6, rows 3 to 5 are written and
            // the last two texts are dropped.
            if (req->RowCount() > r) req->SetCells(1, r, value);
            ++r;
        }
    }
    for (auto [editor, values] : {std::pair{panel.LowPassRequire, std::vector<const char*>{"1 GHz", "2 GHz"}},
                                  std::pair{panel.HighPassRequire, std::vector<const char*>{"1 GHz", "0.5 GHz"}},
                                  std::pair{panel.BandPassRequire, std::vector<const char*>{"1 GHz", "200 MHz", "400 MHz"}},
                                  std::pair{panel.BandStopRequire, std::vector<const char*>{"1 GHz", "200 MHz", "100 MHz"}}}) {
        int r = 1;
        for (const char* value : values) editor->SetCells(1, r++, value);
    }
    // Rows not listed, such as 8, 9 and 16 to 19, keep the text they have.
    for (auto [r, value] : std::initializer_list<std::pair<int, const char*>>{
             {1, "Inf"}, {2, "Inf"}, {3, "50 um"}, {4, "6.35 mm"}, {5, "50 um"}, {6, "6.35 mm"}, {7, "50 Ohms"},
             {10, "1"}, {11, "10 KOhms"}, {12, "Inf"}, {13, "Inf"}, {14, "0 pF"}, {15, "Inf"}, {20, "1"},
             {21, "1 pF"}, {22, "10 GHz"}, {25, "10 GHz"}})
        panel.RequireSav->SetCells(1, r, value);
}

void apply_default_cells(TComponent& owner, default_table table) {
    for (const default_cell& cell : cells) {
        if (cell.table != table) continue;
        auto* grid = dynamic_cast<TStringGrid*>(owned_control(owner, cell.grid));
        if (!grid) throw std::logic_error(std::string(cell.grid) + " is not a grid");
        grid->SetCells(cell.col, cell.row, cell.text);
    }
}

}  // namespace calvera::ui
