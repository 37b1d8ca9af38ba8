#pragma once
// The built-in defaults of the start-up settings as data (settings_defaults.inc), and their
// application to a window that holds the control set: the settings dialog's "Default" applies
// them; the main window's start-up reset reads the same rows together with its differences.
#include <functional>
#include <span>
#include <string>

#include "platform/controls.h"

class TVanterBasic;

namespace calvera::ui {

enum class default_table { S1, I1, S2, I2, I3, I4, S3, MagGrid, S4, Zterm, I5, Tessaly, I6, F1 };

struct default_row {
    default_table table;
    const char* control;
    const char* value;
};
struct default_cell {
    default_table table;
    const char* grid;
    int col;
    int row;
    const char* text;
};
struct main_difference {
    const char* control;
    const char* main_value;    // "hidden": unchecked and hidden
    const char* dialog_value;  // "": not set by the dialog
};

std::span<const default_row> default_rows();
std::span<const default_cell> default_cells();
std::span<const main_difference> main_differences();

// The value a control gets from the rows of every table: the last row that names it, or nullptr.
const char* default_value(const std::string& control);

// Sets the controls of one table, in order, on the controls `owner` owns (by name): a radio
// group's, combo box's or list box's item index, a check box's or radio button's state, an edit's
// text. `after_combo` runs with the combo box's name after its item is set (setting it runs none
// of its handlers). A row naming a control that `owner` does not own throws std::logic_error.
void apply_default_table(TComponent& owner, default_table table,
                         const std::function<void(const std::string&)>& after_combo = {});
// As apply_default_table, with the main window's values where they differ (a "hidden" control
// is cleared and hidden); rows whose control `skip` names are left out.
void apply_main_default_table(TComponent& owner, default_table table,
                              const std::function<void(const std::string&)>& after_combo = {},
                              const std::function<bool(const std::string&)>& skip = {});
// The design panel's requirement editors: the two attenuation rows, the rows of one
// implementation (0 lumped … 4 digital; none for -1) where the editor has them, the four class
// editors and the store editor, in metric texts.
void apply_panel_requirements(TVanterBasic& panel, int implementation);
// Writes the cells of one table.
void apply_default_cells(TComponent& owner, default_table table);

// The edits of the dialog that hold lengths (metric in the tables, shown in the length unit).
std::span<const char* const> length_edit_names();

}  // namespace calvera::ui
