#include "ui/control_helpers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "ui/dialogs/error_box.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"

using calvera::platform::join;
using calvera::platform::services;
using calvera::platform::text_before_last_separator;

// ---- spinners ---------------------------------------------------------------------------------------

namespace {

// -1: the bar moved to a lower position (away from zero), +1: higher (towards zero), 0: not at
// all. The bar's position becomes the remembered one.
int spin_direction(const TScrollBar* bar, int& remembered) {
    const int p = bar->Position();
    const int direction = p < remembered ? -1 : p > remembered ? 1 : 0;
    remembered = p;
    return direction;
}

}  // namespace

void spin_edit_real(TCustomEdit* edit, TScrollBar* bar, int& remembered, double limit1, double limit2, double step,
                    int digits, const char* unit) {
    if (!edit || !bar) return;
    double v = static_cast<double>(parse_value(edit->Text()));
    if (std::isnan(v)) v = 0.0;
    switch (spin_direction(bar, remembered)) {
        case -1: v = v > 0 ? v + step : v - step; break;
        case 1: v = v > 0 ? v - step : v + step; break;
        default: break;
    }
    v = std::clamp(v, std::min(limit1, limit2), std::max(limit1, limit2));
    edit->SetText(format_value(v, digits, false, unit ? unit : ""));
}

void spin_edit_int(TCustomEdit* edit, TScrollBar* bar, int& remembered, int limit1, int limit2) {
    if (!edit || !bar) return;
    // The C library's reading of a leading integer; beyond the int range only the side matters,
    // since the result is limited to two int limits.
    const std::string text = edit->Text();
    long long v = std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), INT_MIN - 1LL, INT_MAX + 1LL);
    switch (spin_direction(bar, remembered)) {
        case -1: v = v > 0 ? v + 1 : v - 1; break;
        case 1: v = v > 0 ? v - 1 : v + 1; break;
        default: break;
    }
    v = std::clamp<long long>(v, std::min(limit1, limit2), std::max(limit1, limit2));
    edit->SetText(std::to_string(v));
}

void spin_combo_box(TComboBox* combo, TScrollBar* bar, int& remembered) {
    if (!combo || !bar) return;
    const int direction = spin_direction(bar, remembered);
    const int count = combo->Items()->Count();
    if (count == 0) return;
    int index = std::clamp(combo->ItemIndex(), 0, count - 1) + direction;
    if (index < 0) index = count - 1;
    if (index > count - 1) index = 0;
    combo->SetItemIndex(index);
}

void attach_side_control(TControl* control, TControl* side) {
    if (!control || !side) return;
    const int height = control->Height();
    side->SetBounds(control->Left() + control->Width(), control->Top(), height / 2, height);
    side->SetVisible(control->Visible());
}

void attach_spin_bar(TControl* control, TScrollBar* bar) { attach_side_control(control, bar); }

// ---- length units -------------------------------------------------------------------------------------

namespace {

constexpr long double feet_per_metre = 3.2808398950131231941L;
constexpr long double metres_per_foot = 0.3048L;
constexpr const char* length_unit_words[] = {"m", "Ft", "In", "mil"};

bool is_length_unit(int code) { return code >= unit_metres && code <= unit_mils; }

}  // namespace

long double length_factor(int from, int to) {
    if (from == to || !is_length_unit(from) || !is_length_unit(to)) return 1.0L;
    // Each unit in feet; metres use the exact foot both ways, as the conversion table does.
    switch (from) {
        case unit_metres:
            return to == unit_feet ? feet_per_metre : to == unit_inches ? feet_per_metre * 12 : feet_per_metre * 12000;
        case unit_feet:
            return to == unit_metres ? metres_per_foot : to == unit_inches ? 12.0L : 12000.0L;
        case unit_inches:
            return to == unit_metres ? metres_per_foot / 12 : to == unit_feet ? 1.0L / 12 : 1000.0L;
        default:  // mils
            return to == unit_metres ? metres_per_foot / 12000 : to == unit_feet ? 1.0L / 12000 : 0.001L;
    }
}

void convert_length_text(std::string& text, int from, int to) {
    if (!is_length_unit(from) || !is_length_unit(to)) return;
    long double value = parse_value(text);
    if (from != to) value *= length_factor(from, to);
    text = format_value(value, 4, false, length_unit_words[to]);
}

std::string material_value(const std::string& item) {
    const auto end = item.find_last_not_of(' ');
    if (end == std::string::npos) return {};
    const auto start = item.find_last_of(' ', end);
    const std::size_t first = start == std::string::npos ? 0 : start + 1;
    return item.substr(first, end - first + 1);
}

void open_material_list(TComboBox* list, int normal_width) { list->SetDropDownWidth(3 * normal_width); }

void close_material_list(TComboBox* list, int normal_width) {
    list->SetDropDownWidth(normal_width);
    list->SetSelStart(0);
    list->SetSelLength(0);
}

void convert_control_length_units(TControl* control, int from, int to) {
    if (!control) return;
    std::string text = control->Text();
    convert_length_text(text, from, to);
    control->SetText(text);
}

void convert_value_list_units(TValueListEditor* editor, int column, int row, int from, int to) {
    if (!editor || column < 0 || column >= editor->ColCount() || row < 0 || row >= editor->RowCount()) return;
    std::string text = editor->Cells(column, row);
    convert_length_text(text, from, to);
    editor->SetCells(column, row, text);
}

// ---- clipboard and files ---------------------------------------------------------------------------------

void copy_edit_to_clipboard(TCustomEdit* edit) {
    if (!edit) return;
    services().clipboard->set_text(edit->SelLength() > 0 ? edit->SelText() : edit->Text());
    edit->SetSelLength(0);
}

namespace {

constexpr save_dialog_kind save_dialog_kinds[] = {
    {"SaveCir", "cir", "cirdirectory.ini"},
    {"SaveData", "data", "datadirectory.ini"},
    {"SaveVec", "vec", "vecdirectory.ini"},
    {"SaveC", "DigFil", "digfildirectory.ini"},
    {"TouchstoneExportDialog", "filter", "touchdirectory.ini"},
};

bool can_open_for_reading(const std::string& path) {
    // Without O_NONBLOCK the open of a pipe of that name would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// The file name alone: "cir3". The candidate in the folder carries the default extension (with
// no extension set, the name alone, which is what the dialog would save).
void propose_free_name(TSaveDialog* dialog, const save_dialog_kind& kind) {
    const std::string extension = dialog->DefaultExt().empty() ? std::string() : "." + dialog->DefaultExt();
    for (int i = 1; i <= 10000; ++i) {
        const std::string name = kind.proposed_name + std::to_string(i);
        if (!can_open_for_reading(join(dialog->InitialDir(), name + extension))) {
            dialog->SetFileName(name);
            return;
        }
    }
}

void write_folder_memory(const save_dialog_kind& kind, const std::string& folder) {
    // A memory that cannot be written is only a convenience lost: the memo is saved all the same.
    calvera::platform::write_file_atomically(join(current_settings_folder(), kind.memory_file), folder);
}

}  // namespace

const save_dialog_kind* save_dialog_kind_of(const TOpenDialog* dialog) {
    if (!dialog) return nullptr;
    for (const save_dialog_kind& kind : save_dialog_kinds)
        if (dialog->Name() == kind.dialog_name) return &kind;
    return nullptr;
}

void save_memo_to_file(TMemo* memo, TSaveDialog* dialog) {
    if (!memo) return;
    save_lines_to_file([memo] { return memo->Lines()->Text(); }, dialog);
}

void save_lines_to_file(const std::function<std::string()>& text, TSaveDialog* dialog) {
    if (!dialog) return;
    const save_dialog_kind* kind = save_dialog_kind_of(dialog);
    if (kind) propose_free_name(dialog, *kind);
    if (!dialog->Execute()) return;
    if (dialog->Name() == "SaveData" && dialog->FilterIndex() == 3 && !lcsvdata) {
        show_notice("Notice!", "CSV Data Format Option Must be Enabled",
                    "Go to the Options Panel in the Main Menu, Check \"CSV Data Format\", Regenerate Data, and Try "
                    "Again");
        return;
    }
    const std::string folder = text_before_last_separator(dialog->FileName());
    if (kind) write_folder_memory(*kind, folder);
    dialog->SetInitialDir(folder);
    // The old file survives any failure whole; the error names the file and the reason.
    if (const std::string error = calvera::platform::write_file_atomically(dialog->FileName(), text());
        !error.empty())
        throw std::runtime_error(error);
}

// ---- date ------------------------------------------------------------------------------------------------

Date date_from_time_text(std::string_view text) {
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    auto number_at = [&text](std::size_t offset, std::size_t length) -> std::int32_t {
        if (offset >= text.size()) return 0;
        const std::string digits(text.substr(offset, length));
        return static_cast<std::int32_t>(std::strtol(digits.c_str(), nullptr, 10));
    };
    Date date;
    if (text.size() >= 7) {
        const std::string_view month = text.substr(4, 3);
        for (int i = 0; i < 12; ++i)
            if (month == months[i]) date.month = i + 1;
    }
    date.day = number_at(8, 2);
    date.year = number_at(20, 4);
    return date;
}

Date current_date() {
    const std::time_t now = std::time(nullptr);
    char text[64] = {};
    if (!::ctime_r(&now, text)) return {};
    return date_from_time_text(text);
}

// ---- host text buffers --------------------------------------------------------------------------------------

void alloc_blank_bstr(BSTR* text) {
    if (!text) return;
    constexpr unsigned blanks = 252;
    *text = SysAllocStringLen(nullptr, blanks);
    if (*text) std::fill(*text, *text + blanks, u' ');
}

void free_bstr(BSTR* text) {
    if (!text) return;
    SysFreeString(*text);
    *text = nullptr;
}

// ---- the substrate model ------------------------------------------------------------------------------------

long double substrate_model_constant(double, double) {
    // The circuit model's constant one half.
    return 0.5L;
}

void begin_command_pass(const TObject* sender) {
    // A notice of a typed field that is right again goes before the command reads the fields.
    if (Main != nullptr) Main->WithdrawCorrectedEntryNotice();
    if (real_time_updates && dynamic_cast<const TButton*>(sender) == nullptr) return;
    spec_checked = false;
    notice_shown = 0;
}
