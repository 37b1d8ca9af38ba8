#pragma once
// Small services every window uses: scroll-bar spinners beside edits and combo boxes, length
// units, copying an edit to the clipboard, saving a memo through a save dialog that proposes the
// first free file name and remembers its folder, today's date, a 2-D point, blank text buffers
// for the host's calls, the help entry and the substrate model constant.
//
// Reading controls (selected_text, index_of_text, is_checked_and_visible, control_value) is in
// platform/controls_reading.h; starting registered programs in platform/shell_open.h.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/controls.h"
#include "platform/controls_dialogs.h"
#include "platform/controls_grids.h"
#include "platform/bstr.h"
#include "platform/controls_reading.h"
#include "platform/help.h"
#include "platform/shell_open.h"

// ---- command passes ------------------------------------------------------------------------------
// A command begins a new computation pass: the specification check runs again and no notice
// counts yet. With real-time updates on, the automatic runs (which start a command with no
// button as its sender) share the pass of the change that started them, so that a refusal is
// shown once; a command the user starts from its button (a click, or the key that presses it)
// is a pass of its own, or it would reuse the outcome of a check of an earlier page.
void begin_command_pass(const TObject* sender);

// ---- spinners --------------------------------------------------------------------------------------
// A vertical scroll bar beside a control; its OnChange calls one of these with the position it
// had at the last call (`remembered`, which the call updates). A position below the remembered
// one moves the value away from zero (real and integer edits) or one item back (combo boxes); a
// position above it moves towards zero or one item forward.

// The edit's number moves one step, is limited to the range of the two limits (either may be the
// smaller) and is shown with `digits` significant digits, a prefix and the unit.
void spin_edit_real(TCustomEdit* edit, TScrollBar* bar, int& remembered, double limit1, double limit2, double step,
                    int digits, const char* unit);
// The same with step 1 on the edit's integer value, shown in plain decimal.
void spin_edit_int(TCustomEdit* edit, TScrollBar* bar, int& remembered, int limit1, int limit2);
// The item index moves one item, wrapping from the first to the last and back. Selecting from
// code runs none of the combo box's handlers.
void spin_combo_box(TComboBox* combo, TScrollBar* bar, int& remembered);

// Places the second control at the right of the first: the first's height, half that as its
// width, the first's top, and the first's visibility.
void attach_spin_bar(TControl* control, TScrollBar* bar);
void attach_side_control(TControl* control, TControl* side);

// ---- length units ----------------------------------------------------------------------------------

// Length unit codes: metres, feet, inches, mils.
enum length_unit : int { unit_metres = 0, unit_feet = 1, unit_inches = 2, unit_mils = 3 };

// The factor from one unit to another (1 for the same unit or a code outside 0..3).
long double length_factor(int from, int to);

// Rewrites a length text from one unit to the other: the value it reads as, times the factor,
// shown with 4 digits and the unit word of `to` ("m" with a prefix; "Ft", "In", "mil" without).
// A unit code outside 0..3 leaves the text unchanged.
void convert_length_text(std::string& text, int from, int to);
// The same on a control's text (an edit's OnChange runs when it changes).
void convert_control_length_units(TControl* control, int from, int to);
// The relative permittivity an item of a material list names: its last word.
std::string material_value(const std::string& item);
// A material list opens three times its normal width, so that the material names show whole,
// and closes back to that width with its text unselected; the closed box keeps its own width.
void open_material_list(TComboBox* list, int normal_width);
void close_material_list(TComboBox* list, int normal_width);
// The same on one cell of a value-list editor; nothing happens when the cell is outside it.
void convert_value_list_units(TValueListEditor* editor, int column, int row, int from, int to);

// ---- clipboard and files ---------------------------------------------------------------------------

// Copies the selected text, or all the text when nothing is selected, to the clipboard; then
// nothing is selected.
void copy_edit_to_clipboard(TCustomEdit* edit);

// The save dialogs that propose a free name and remember their folder.
struct save_dialog_kind {
    const char* dialog_name;     // "SaveCir"
    const char* proposed_name;   // "cir%d": the proposal for i = 1, 2, …
    const char* memory_file;     // "cirdirectory.ini" in the settings folder
};
// The kind of a dialog, by its component name; nullptr for any other dialog.
const save_dialog_kind* save_dialog_kind_of(const TOpenDialog* dialog);

// Saves the memo's lines through the dialog. The dialog's file name becomes the first of
// cir1, cir2 … (by the dialog's kind) that does not exist in its initial folder, up to 10000
// (beyond, the file name stays as it was). A cancelled dialog saves nothing. The CSV filter (the
// third) of "SaveData" needs the "CSV Data Format" option: without it a notice is shown instead.
// Otherwise the chosen file's folder is written into the kind's folder-memory file in the
// settings folder (silently skipped when that fails) and becomes the initial folder, and the
// lines are saved; a file that cannot be written throws std::runtime_error, for the caller's
// failure report.
void save_memo_to_file(TMemo* memo, TSaveDialog* dialog);
// The same for a text that is not a memo's (taken only when the file is written: one line per
// line, each ended by a line feed, as a memo writes them).
void save_lines_to_file(const std::function<std::string()>& text, TSaveDialog* dialog);

// ---- date, point ------------------------------------------------------------------------------------

struct Date {
    std::int32_t year = 0;
    std::int32_t day = 0;
    std::int32_t month = 0;  // 1..12, 0 when unrecognised
};
// Today's date, read from the C library's text of the local time.
Date current_date();
// The date from a 24-character time text of the C library ("Wed Jun 30 21:49:08 1993").
Date date_from_time_text(std::string_view text);

struct dpoint {
    double x = 0.0;
    double y = 0.0;
    dpoint() = default;
    dpoint(double x_, double y_) : x(x_), y(y_) {}
};

// ---- host text buffers ------------------------------------------------------------------------------

// A new text of 252 blanks (*text; nullptr when it cannot be allocated), the output buffer of
// host calls that return text.
void alloc_blank_bstr(BSTR* text);
// Frees *text (nullptr is allowed) and empties the pointer.
void free_bstr(BSTR* text);

// ---- help and the substrate model --------------------------------------------------------------------

// Holds the entry that shows the help document (the platform's help viewer); destroying it
// releases nothing.
struct THtmlHelp {
    bool (*HtmlHelpA)(int command, long data) = &show_help_topic;
};

// Ignores both arguments and gives the circuit model's constant one half; the host export sends
// it as an element parameter.
long double substrate_model_constant(double, double);
