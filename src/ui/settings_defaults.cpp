/*
 * Holds the default settings of the controls as constant tables and writes them onto a form's
 * controls. One list, settings_defaults.inc, is included three times under different macro
 * definitions, and each pass keeps one kind of entry: control values, grid cells, or pairs of main
 * and dialog values. The two apply functions walk the rows of one table in list order, find each
 * control by name under the given owner and set it according to its class. An unknown name or an
 * unsuitable class throws std::logic_error, and the rows applied before it stay applied.
 */
#include "ui/settings_defaults.h"

#include <stdexcept>

#include "platform/controls_grids.h"

namespace calvera::ui {

namespace {

// An entry DEFAULT(T, Zoom, "1") becomes {default_table::T, "Zoom", "1"}; the other two macros
// expand to nothing here. They are undefined again so that the next pass can give them new
// meanings.
const default_row rows[] = {
#define DEFAULT(table, control, value) {default_table::table, #control, value},
#define GRID_CELL(table, grid, col, row, text)
#define MAIN_DIFFERENCE(control, main_value, dialog_value)
#include "ui/settings_defaults.inc"
#undef DEFAULT
#undef GRID_CELL
#undef MAIN_DIFFERENCE
};

const default_cell cells[] = {
#define DEFAULT(table, control, value)
#define GRID_CELL(table, grid, col, row, text) {default_table::table, #grid, col, row, text},
#define MAIN_DIFFERENCE(control, main_value, dialog_value)
#include "ui/settings_defaults.inc"
#undef DEFAULT
#undef GRID_CELL
#undef MAIN_DIFFERENCE
};

const main_difference differences[] = {
#define DEFAULT(table, control, value)
#define GRID_CELL(table, grid, col, row, text)
#define MAIN_DIFFERENCE(control, main_value, dialog_value) {#control, main_value, dialog_value},
#include "ui/settings_defaults.inc"
#undef DEFAULT
#undef GRID_CELL
#undef MAIN_DIFFERENCE
};

constexpr const char* length_edits[] = {"Strip_Thick", "Diel_Height", "Diel_Height2", "Cover_Height",
                                        "Suspend_Height", "ETHWidval", "HairExt", "ETHgap",
                                        "ETRHgap", "WidMax", "WidMin", "GapMax", "GapMin"};

TControl* owned_control(const TComponent& owner, const std::string& name) {
    // The cast of a null pointer is null, so a missing name and a component that is not a control
    // end in the same exception.
    auto* c = dynamic_cast<TControl*>(owner.FindComponent(name));
    if (!c) throw std::logic_error("no control " + name + " for its default");
    return c;
}

int index_value(const char* value) { return std::stoi(value); }

}  // namespace

std::span<const default_row> default_rows() { return rows; }
std::span<const default_cell> default_cells() { return cells; }
std::span<const main_difference> main_differences() { return differences; }
std::span<const char* const> length_edit_names() { return length_edits; }

const char* default_value(const std::string& control) {
    const char* value = nullptr;
    for (const default_row& r : rows) {
        // The search goes on after a match: a control with several rows yields the value of the
        // last, whatever its table. A value such as "=Name" is returned unresolved, and null means
        // no row.
        if (control == r.control) value = r.value;
    }
    return value;
}

void apply_default_table(TComponent& owner, default_table table,
                         const std::function<void(const std::string&)>& after_combo) {
    // Row order matters for "=Name": it reads the item the other combo box has at that moment, so
    // that box's own row must come first if its default is meant.
    for (const default_row& r : rows) {
        if (r.table != table) continue;
        TControl* c = owned_control(owner, r.control);
        const std::string value = r.value;
        if (auto* group = dynamic_cast<TRadioGroup*>(c)) {
            group->SetItemIndex(index_value(r.value));
        } else if (auto* box = dynamic_cast<TCheckBox*>(c)) {
            box->SetChecked(value == "1");
        } else if (auto* button = dynamic_cast<TRadioButton*>(c)) {
            button->SetChecked(value == "1");
        } else if (auto* combo = dynamic_cast<TComboBox*>(c)) {
            // "=Name": the item another combo box now has.
            const int index = value.starts_with("=")
                                  ? dynamic_cast<TComboBox&>(*owned_control(owner, value.substr(1))).ItemIndex()
                                  : index_value(r.value);
            combo->SetItemIndex(index);
            // The range test keeps Strings from being asked for item -1 or one past the end: with
            // three items, index 2 also sets the text, while 3 does not.
            if (index >= 0 && index < combo->Items()->Count()) combo->SetText(combo->Items()->Strings(index));
            if (after_combo) after_combo(r.control);
        } else if (auto* list = dynamic_cast<TListBox*>(c)) {
            list->SetItemIndex(index_value(r.value));
        } else if (auto* edit = dynamic_cast<TCustomEdit*>(c)) {
            edit->SetText(value);
        } else {
            throw std::logic_error(std::string("no default for the kind of ") + r.control);
        }
    }
}

void apply_default_cells(TComponent& owner, default_table table) {
    for (const default_cell& cell : cells) {
        if (cell.table != table) continue;
        auto* grid = dynamic_cast<TStringGrid*>(owned_control(owner, cell.grid));
        // A missing name has already thrown in owned_control, so null here means a control of
        // another class.
        if (!grid) throw std::logic_error(std::string(cell.grid) + " is not a grid");
        grid->SetCells(cell.col, cell.row, cell.text);
    }
}

}  // namespace calvera::ui
