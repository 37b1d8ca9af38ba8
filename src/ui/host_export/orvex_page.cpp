/*
 * Builds the export page from a table of controls, shows and hides its boxes as the user chooses,
 * and keeps the choices in a settings file for each kind of window. The constructor creates the
 * controls, ties the members to them by name, attaches the handlers and lays the page out. Each
 * show sets the defaults first, then applies the saved lines, then works out the EM controls and
 * the layout again. The window numbers select the settings file and the remembered position, while
 * export_mode and the leg pointers decide which measurement and substrate options appear. Reading
 * and saving go through one shared key table, so both treat a key by the same kind of value.
 */
#include "ui/host_export/orvex_page.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>
#include <string_view>

#include "active/records.h"
#include "circuit/circuit.h"
#include "circuit/lines/records.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/design_state.h"
#include "design/palette.h"
#include "file/line_grammar.h"
#include "file/orvex_page_settings.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "platform/atomic_file.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "platform/shell_open.h"
#include "platform/sonnet_lookup.h"
#include "ui/dialogs/error_box.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"

namespace {

using calvera::file::orvex_page_key;
using calvera::file::orvex_value;
using calvera::file::orvex_written;

// Also serves as the mark of an untouched name: apply_settings_line lets the file replace a name
// equal to this text, but keeps any other name that is not empty.
constexpr const char* default_name = "Pellarin Filter";
// This text is the list entry, the search key when the entry is removed, the value compared in
// TavikEManalysisChange and the text stored in the settings file. Changing it makes a saved choice
// of the old text unknown on the next read.
constexpr const char* sonnet_item = "Extract to Sonnet";

// Failure points of the two handlers that report their own failures.
constexpr int fail_gmsub = 456785323;
constexpr int fail_advanced = 456785324;

struct control_row {
    const char* kind;
    const char* name;
    const char* parent;
    const char* caption;
    const char* hint;
    const char* items;
    const char* value;
    int left, top, width, height;
    const char* flags;
};

// The include file is expanded twice, here into table rows and at the end of the constructor into
// assignments to members. Each control listed there therefore needs a class member with exactly
// the same name and type.
constexpr control_row rows[] = {
#define ORVEX_CONTROL(kind, name, parent, caption, hint, items, value, left, top, width, height, flags) \
    {#kind, #name, #parent, caption, hint, items, value, left, top, width, height, flags},
#include "ui/host_export/orvex_page_controls.inc"
#undef ORVEX_CONTROL
};

// Compares whole words separated by single blanks, so "hint" is found in "cols2 hint" but would
// not be found inside a longer word. The loop ends at the last word, where no further blank is
// found.
bool has_flag(const control_row& row, std::string_view word) {
    std::string_view flags = row.flags;
    while (!flags.empty()) {
        const std::size_t blank = flags.find(' ');
        if (flags.substr(0, blank) == word) return true;
        if (blank == std::string_view::npos) break;
        flags.remove_prefix(blank + 1);
    }
    return false;
}

// An empty text gives no items at all, while "a|b" gives two. Blank entries are kept: "a||b" gives
// three items with an empty one in the middle, so positions in the table text match the list's
// indexes.
std::vector<std::string> split_items(const char* items) {
    std::vector<std::string> out;
    std::string_view rest = items;
    if (rest.empty()) return out;
    for (;;) {
        const std::size_t bar = rest.find('|');
        out.emplace_back(rest.substr(0, bar));
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
    return out;
}

bool visible(const TControl* c) { return c != nullptr && c->Visible(); }
int bottom_of(const TControl* c) { return c->Top() + c->Height(); }

// A slot of one of the main window's window tables, range-checked.
template <class Table>
TForm* window_in(const Table& table, int slot) {
    // The page uses -1 for a kind of window it does not belong to, so a negative slot must give
    // null before the cast to an unsigned index. An empty slot gives null as well, which lets
    // callers use the result as a test for existence.
    if (Main == nullptr || slot < 0 || slot >= static_cast<int>(table.size())) return nullptr;
    return table[static_cast<std::size_t>(slot)].get();
}

std::string unit_word(int unit) {
    static const char* const words[] = {"m", "Ft", "In", "mil"};
    // Clamping keeps an unexpected unit inside the array: -1 gives "m" and 9 gives "mil".
    // shown_length clamps in the same way before converting, so the number and its unit word
    // agree.
    return words[std::clamp(unit, 0, 3)];
}

// A length in metres as the page shows it in the user's unit.
std::string shown_length(long double metres) {
    const int unit = std::clamp<int>(ETunits, 0, 3);
    return format_value(calvera::file::orvex_unit_from_metres(metres, unit), 4, false, unit_word(unit).c_str());
}

}  // namespace

// One more than the row height, with 18 standing in while no row height is known, which gives 19.
// Edits take this less one, so 18, and the gaps between boxes take half of it, 19 / 2 = 9.
int orvex_edit_height() { return (row_height > 0 ? row_height : 18) + 1; }

// ---- construction ----------------------------------------------------------------------------

TOrvexpage::TOrvexpage(TComponent* owner) : TForm(owner) {
    SetName("Orvexpage");
    SetCaption("Tavik Export Selections");
    SetFormStyle(fsStayOnTop);
    SetBorderStyle(bsDialog);
    SetColor(design_objects().active_palette.backcolor);
    SetShowHint(true);
    SetClientWidth(578);
    SetClientHeight(690);

    // Filled as the rows are processed, so a container's row must come before the rows of its
    // children. A parent name not found here puts the control directly on the form.
    std::map<std::string, TWinControl*> parents;
    for (const control_row& row : rows) {
        TControl* c = nullptr;
        const std::string kind = row.kind;
        if (kind == "TGroupBox") c = new TGroupBox(this);
        else if (kind == "TLabel") c = new TLabel(this);
        else if (kind == "TEdit") c = new TEdit(this);
        else if (kind == "TCheckBox") c = new TCheckBox(this);
        else if (kind == "TComboBox") c = new TComboBox(this);
        else if (kind == "TRadioGroup") c = new TRadioGroup(this);
        else c = new TButton(this);
        // The name is what FindComponent searches for later, when the members are assigned, hints
        // are switched and settings are read or written.
        c->SetName(row.name);
        auto found = parents.find(row.parent);
        c->SetParent(found != parents.end() ? found->second : this);
        if (auto* w = dynamic_cast<TWinControl*>(c)) parents[row.name] = w;
        if (auto* r = dynamic_cast<TRadioGroup*>(c)) {
            r->SetCaption(row.caption);
            for (const std::string& item : split_items(row.items)) r->Items()->Add(item);
            if (has_flag(row, "cols2")) r->SetColumns(2);
            // The items must be in the list before one is selected. A value that is not a number
            // reads as 0 and selects the first item.
            r->SetItemIndex(std::atoi(row.value));
        } else if (auto* combo = dynamic_cast<TComboBox*>(c)) {
            for (const std::string& item : split_items(row.items)) combo->Items()->Add(item);
            combo->SetText(row.caption);
        } else if (auto* box = dynamic_cast<TCheckBox*>(c)) {
            box->SetCaption(row.caption);
            box->SetChecked(std::strcmp(row.value, "1") == 0);
        } else if (auto* edit = dynamic_cast<TEdit*>(c)) {
            edit->SetText(row.value);
        } else {
            c->SetCaption(row.caption);
        }
        // Automatic sizing goes off before the bounds are set, so that a label keeps the width and
        // height from the table instead of fitting itself to its caption.
        if (auto* label = dynamic_cast<TLabel*>(c)) label->SetAutoSize(false);
        c->SetBounds(row.left, row.top, row.width, row.height);
        c->SetHint(row.hint);
        c->SetShowHint(has_flag(row, "hint"));
        if (has_flag(row, "hidden")) c->SetVisible(false);
        if (has_flag(row, "link")) c->SetCursor(crHandPoint);
    }
// The second expansion of the control list: each member receives the control created above under
// its own name. The members are not usable before this point, so nothing earlier in the
// constructor may touch them.
#define ORVEX_CONTROL(kind, name, parent, caption, hint, items, value, left, top, width, height, flags) \
    name = static_cast<kind*>(FindComponent(#name));
#include "ui/host_export/orvex_page_controls.inc"
#undef ORVEX_CONTROL
    Taviktuned->SetEnabled(false);
    // Attached after the table values have been set, so the ticks and selections made above run
    // none of the page's handlers. It has to follow the member assignments because it dereferences
    // the members.
    bind_handlers();
    lay_out();
}

TOrvexpage::~TOrvexpage() = default;

void TOrvexpage::bind_handlers() {
    // Wraps a member function as a control's handler. The lambda holds a plain pointer to the
    // page, which stays valid because the controls are created with the page as their owner and go
    // with it. OnClose is set separately since it takes a second argument.
    auto on = [this](void (TOrvexpage::*handler)(TObject*)) {
        return [this, handler](TObject* sender) { (this->*handler)(sender); };
    };
    OnCreate = on(&TOrvexpage::FormCreate);
    OnShow = on(&TOrvexpage::FormShow);
    OnActivate = on(&TOrvexpage::FormActivate);
    OnPaint = on(&TOrvexpage::FormPaint);
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
    TavikCancel->OnClick = on(&TOrvexpage::TavikCancelClick);
    Taviktuned->OnClick = on(&TOrvexpage::TaviktunedClick);
    Tavikdef->OnClick = on(&TOrvexpage::TavikdefClick);
    Taviksave->OnClick = on(&TOrvexpage::TaviksaveClick);
    Tavikrect->OnClick = on(&TOrvexpage::TavikrectClick);
    Taviksmith->OnClick = on(&TOrvexpage::TaviksmithClick);
    Tavikpolar->OnClick = on(&TOrvexpage::TavikpolarClick);
    Taviktabular->OnClick = on(&TOrvexpage::TaviktabularClick);
    Tavikcmplx->OnClick = on(&TOrvexpage::TavikcmplxClick);
    TavikS11->OnClick = on(&TOrvexpage::TavikS11Click);
    TavikS21->OnClick = on(&TOrvexpage::TavikS21Click);
    TavikS12->OnClick = on(&TOrvexpage::TavikS12Click);
    TavikS22->OnClick = on(&TOrvexpage::TavikS22Click);
    Tavikgmsub->OnClick = on(&TOrvexpage::TavikgmsubClick);
    TavikAdvanced->OnClick = on(&TOrvexpage::TavikAdvancedClick);
    TavikEManalysis->OnChange = on(&TOrvexpage::TavikEManalysisChange);
    SonCellNum->OnClick = on(&TOrvexpage::SonCellNumClick);
    SonCellSiz->OnClick = on(&TOrvexpage::SonCellSizClick);
    SonBufSiz->OnClick = on(&TOrvexpage::SonBufSizClick);
    SonBoxSiz->OnClick = on(&TOrvexpage::SonBoxSizClick);
    XgndUp->OnClick = on(&TOrvexpage::XgndUpClick);
    XgndLo->OnClick = on(&TOrvexpage::XgndLoClick);
    SonDef->OnClick = on(&TOrvexpage::SonDefClick);
    TavikLogo->OnClick = on(&TOrvexpage::TavikLogoClick);
    Sonnetlogo->OnClick = on(&TOrvexpage::SonnetlogoClick);
    TavikOK->OnClick = on(&TOrvexpage::TavikOKClick);
    Tavikover->OnClick = on(&TOrvexpage::TavikoverClick);
}

void TOrvexpage::FormCreate(TObject*) {
    export_mode = 0;
    // -1 means that the page belongs to no window of that kind. Slot 0 is a real slot, so zero
    // could not serve as the empty value.
    lumped_number = line_number = active_number = -1;
    // "Extract to Sonnet" is offered only when the simulator is registered with the host.
    const int at = index_of_text(TavikEManalysis, sonnet_item);
    if (find_sonnet_program()) {
        if (at < 0) TavikEManalysis->Items()->Add(sonnet_item);
    } else if (at >= 0) {
        TavikEManalysis->Items()->Delete(at);
    }
}

// ---- hints, painting, activation -------------------------------------------------------------

void TOrvexpage::ApplyHints(bool on) {
    // Affects just the rows flagged "switched"; the others keep the hint setting that the
    // constructor gave them from the "hint" flag.
    for (const control_row& row : rows)
        if (has_flag(row, "switched"))
            if (TComponent* c = FindComponent(row.name))
                if (auto* control = dynamic_cast<TControl*>(c)) control->SetShowHint(on);
}

void TOrvexpage::FormPaint(TObject*) {
    // Only a changed colour is set: setting one asks for another paint.
    const ::Color& palette = design_objects().active_palette;
    if (Color() != palette.backcolor) SetColor(palette.backcolor);
    if (Tavikselect->Color() != palette.forecolor) Tavikselect->SetColor(palette.forecolor);
}

void TOrvexpage::FormActivate(TObject*) {
    if (TavikName->Height() != orvex_edit_height() - 1) TavikName->SetHeight(orvex_edit_height() - 1);
}

// ---- show: defaults, then the settings file --------------------------------------------------

std::string TOrvexpage::settings_path_to_read() const {
    using calvera::file::orvex_page_file_name;
    using kind = calvera::file::orvex_page_kind;
    // Tries the lumped, distributed and active slots in that order and takes the first that holds
    // a window, whether or not that window is visible. If none does, the path stays empty and
    // FormShow leaves the defaults in place.
    const char* name = nullptr;
    if (Main != nullptr) {
        if (window_in(Main->CirDrawWindows, lumped_number)) name = orvex_page_file_name(kind::lumped);
        else if (window_in(Main->CirTlineWindows, line_number)) name = orvex_page_file_name(kind::distributed);
        else if (window_in(Main->CirActWindows, active_number)) name = orvex_page_file_name(kind::active);
    }
    return name != nullptr ? current_settings_folder() + name : std::string();
}

std::string TOrvexpage::settings_path_to_write() const {
    using calvera::file::orvex_page_file_name;
    using kind = calvera::file::orvex_page_kind;
    // Stricter than the path for reading: a lumped or distributed slot above 0 must hold a visible
    // window, and slot 0 of these two kinds counts just in vanter_mode with the matching
    // implementation flag. An active slot, 0 included, needs a visible window. An empty result
    // makes "Save and Close" close the page without writing.
    const char* name = nullptr;
    auto shown = [](TForm* f) { return f != nullptr && f->Visible(); };
    if (Main != nullptr) {
        if (lumped_number == 0 && vanter_mode && implementation.passive)
            name = orvex_page_file_name(kind::lumped);
        else if (lumped_number > 0 && shown(window_in(Main->CirDrawWindows, lumped_number)))
            name = orvex_page_file_name(kind::lumped);
        else if (line_number == 0 && vanter_mode && implementation.transline)
            name = orvex_page_file_name(kind::distributed);
        else if (line_number > 0 && shown(window_in(Main->CirTlineWindows, line_number)))
            name = orvex_page_file_name(kind::distributed);
        else if (active_number >= 0 && shown(window_in(Main->CirActWindows, active_number)))
            name = orvex_page_file_name(kind::active);
    }
    return name != nullptr ? current_settings_folder() + name : std::string();
}

bool TOrvexpage::em_block_applies() const {
    // Slot 0 is excluded here although it is a valid slot for the settings file, so a page in that
    // slot neither reads nor writes the EM keys.
    if (Main == nullptr || line_number <= 0) return false;
    TForm* w = window_in(Main->CirTlineWindows, line_number);
    return w != nullptr && w->Visible();
}

void TOrvexpage::FormShow(TObject*) {
    ApplyHints(hints_enabled != 0);
    const std::string path = settings_path_to_read();

    // The list has four entries without the Sonnet one and five with it. Testing the count keeps
    // repeated shows from adding the entry twice, but it ties this code to the table: another
    // entry in the combo's item list means changing both numbers.
    const int items = TavikEManalysis->Items()->Count();
    if (find_sonnet_program()) {
        if (items == 4) TavikEManalysis->Items()->Add(sonnet_item);
    } else if (items == 5) {
        const int at = index_of_text(TavikEManalysis, sonnet_item);
        if (at >= 0) TavikEManalysis->Items()->Delete(at);
    }

    // TavikdefClick overwrites the name, so the present one is saved and put back. It must be back
    // before the file is read, because apply_settings_line looks at the name on the page to decide
    // whether the file's name may replace it.
    const std::string kept_name = TavikName->Text();
    // The defaults come before the file so that a key absent from the file, or refused by
    // apply_settings_line, ends at its default and not at the value left from the previous show.
    TavikdefClick(this);
    if (active_number >= 0 && Main != nullptr && window_in(Main->CirActWindows, active_number)) {
        TavikS11->SetChecked(false);
        TavikS21->SetChecked(false);
        Tavikvsg->SetChecked(true);
    }
    if (!kept_name.empty()) TavikName->SetText(kept_name);

    if (!path.empty())
        for (const calvera::file::orvex_page_line& line : calvera::file::read_orvex_page_file(path))
            apply_settings_line(line.key, line.value);

    Tavikdb->SetVisible(Tavikcmplx->ItemIndex() != 3 && is_checked_and_visible(Tavikrect));
    // Hidden after the file has been applied, since ticking a box from the file can run a handler
    // that shows this one. TavikgmsubClick and TavikAdvancedClick bring it back.
    Taviklayout->SetVisible(false);
    // The EM controls follow the choice the file restored.
    TavikEManalysisChange(this);
    // Needed although TavikEManalysisChange ends with the same call: that handler returns at once
    // when the EM box is hidden, and the page would then keep an old layout.
    lay_out();
}

void TOrvexpage::apply_settings_line(const std::string& key, const std::string& value) {
    const orvex_page_key* k = calvera::file::find_orvex_page_key(key);
    // Keys that are not in the table are skipped silently, so a file with extra lines can still be
    // read.
    if (k == nullptr) return;
    switch (k->written) {
        case orvex_written::always: break;
        // On reading, the three EM kinds need just the EM block. The tick boxes that limit em_box
        // and em_cell on saving are not consulted here, so the result does not depend on whether
        // the tick or the sizes come first in the file.
        case orvex_written::em:
        case orvex_written::em_box:
        case orvex_written::em_cell:
            if (!em_block_applies()) return;
            break;
        case orvex_written::leg:
            // A hidden control keeps its default, so the visibility set for the current window
            // decides which of these saved values are taken over.
            if (!visible(static_cast<TControl*>(FindComponent(k->control)))) return;
            break;
    }
    TComponent* target = FindComponent(k->control);
    switch (k->value) {
        case orvex_value::flag:
            if (auto* box = dynamic_cast<TCheckBox*>(target)) box->SetChecked(calvera::file::orvex_page_int(value) != 0);
            break;
        case orvex_value::index:
            // An index outside the list is refused: the page itself writes only 0 to 3.
            if (auto* group = dynamic_cast<TRadioGroup*>(target)) {
                const int i = calvera::file::orvex_page_int(value);
                if (i >= 0 && i < group->Items()->Count()) group->SetItemIndex(i);
            }
            break;
        case orvex_value::item_index: break;  // the choice is restored by its text
        case orvex_value::item_text:
            if (auto* combo = dynamic_cast<TComboBox*>(target)) {
                // A saved text can be missing from the list, for example "Extract to Sonnet" when
                // the simulator is no longer found. The search then gives -1, which clears the
                // selection, and the prompt text is shown in place of a choice.
                const int i = index_of_text(combo, value);
                combo->SetItemIndex(i);
                if (i < 0) combo->SetText("EM Extraction Selection");
            }
            break;
        case orvex_value::text:
            if (key == "TavikName") {
                // A name typed by the user wins over the file. With "Stage 2" on the page the
                // saved name is dropped; with an empty or default name it is taken.
                const std::string now = TavikName->Text();
                if (!now.empty() && now != default_name) return;
            }
            if (auto* c = dynamic_cast<TControl*>(target)) c->SetText(value);
            break;
        // The file holds metres whatever unit the page shows. A length saved while the page shows
        // mils therefore appears correctly converted when the user has since changed to inches.
        case orvex_value::length:
            if (auto* c = dynamic_cast<TControl*>(target))
                c->SetText(shown_length(calvera::file::parse_ext(value)));
            break;
    }
}

// ---- "Save and Close" ------------------------------------------------------------------------

std::string TOrvexpage::settings_text() const {
    const bool em = em_block_applies();
    const int unit = std::clamp<int>(ETunits, 0, 3);
    std::string out;
    // The key table fixes both the set and the order of the lines. A key whose condition fails is
    // left out entirely, not written empty, so the next show gives that control its default.
    for (const orvex_page_key& k : calvera::file::orvex_page_keys()) {
        const TComponent* target = FindComponent(k.control);
        switch (k.written) {
            case orvex_written::always: break;
            case orvex_written::em:
                if (!em) continue;
                break;
            case orvex_written::em_box:
                // The box sizes are written just while their tick box is on, and likewise the cell
                // sizes below. Sizes that are typed but not in use are not kept.
                if (!em || !SonBoxSiz->Checked()) continue;
                break;
            case orvex_written::em_cell:
                if (!em || !SonCellSiz->Checked()) continue;
                break;
            case orvex_written::leg:
                if (!visible(dynamic_cast<const TControl*>(target))) continue;
                break;
        }
        // Stays empty when the named control is missing or is not of the class that its kind
        // expects; for the index and text kinds the line is then written as the key with nothing
        // after the equals sign.
        std::string value;
        switch (k.value) {
            case orvex_value::flag: {
                auto* box = dynamic_cast<const TCheckBox*>(target);
                // For keys marked visible_counts a box that is ticked but hidden is saved as "0",
                // so an option the window does not offer is not stored as chosen. Other flags are
                // saved by their tick alone.
                const bool on = k.visible_counts ? is_checked_and_visible(box) : box != nullptr && box->Checked();
                value = on ? "1" : "0";
                break;
            }
            case orvex_value::index:
                if (auto* group = dynamic_cast<const TRadioGroup*>(target)) value = std::to_string(group->ItemIndex());
                break;
            case orvex_value::item_index:
                if (auto* combo = dynamic_cast<const TComboBox*>(target)) value = std::to_string(combo->ItemIndex());
                break;
            case orvex_value::item_text:
                value = selected_text(dynamic_cast<const TComboBox*>(target));
                break;
            case orvex_value::text:
                if (auto* c = dynamic_cast<const TControl*>(target)) value = c->Text();
                break;
            case orvex_value::length:
                // The reverse of the reading side: the number is taken from the page in the user's
                // unit and turned into metres before it is written.
                value = calvera::file::orvex_length_file_text(
                    calvera::file::orvex_metres_from_unit(control_value(dynamic_cast<const TControl*>(target)), unit));
                break;
        }
        // A value holding a line end would split its line: it is written as a blank.
        std::replace(value.begin(), value.end(), '\n', ' ');
        // Both characters are replaced one for one, so a carriage return and line feed pair
        // becomes two blanks.
        std::replace(value.begin(), value.end(), '\r', ' ');
        out += k.key;
        out += '=';
        out += value;
        out += '\n';
    }
    return out;
}

void TOrvexpage::TaviksaveClick(TObject* Sender) {
    const std::string path = settings_path_to_write();
    if (!path.empty()) {
        // file_calls, when set, stands in for the real file system, which lets a caller make the
        // write fail on purpose and exercise the branch below.
        const std::string failure = calvera::platform::write_file_atomically(
            path, settings_text(),
            file_calls != nullptr ? *file_calls : calvera::platform::file_system_calls::real());
        if (!failure.empty()) {
            // The old file stays as it was; the page stays open so that nothing is lost.
            show_notice("ERROR!", "Settings Not Saved", failure);
            return;
        }
    }
    TavikCancelClick(Sender);
}

// ---- "Cancel", "Default Configurations", close -----------------------------------------------

void TOrvexpage::TavikCancelClick(TObject*) { Close(); }

// Runs for the button and also at the start of every show, so whatever is set here is the state a
// window has without a settings file. The EM sizes are not touched; SonDefClick resets those.
void TOrvexpage::TavikdefClick(TObject*) {
    TavikName->SetText(default_name);
    Taviksym->SetChecked(false);
    Taviknofreq->SetChecked(false);
    Tavikoptgoals->SetChecked(true);
    Tavikgmsub->SetChecked(false);
    Taviklayout->SetChecked(false);
    TavikXcomp->SetChecked(false);
    TavikEManalysis->SetItemIndex(-1);
    TavikEManalysis->SetText("EM Extraction Selection");
    // Called explicitly so that the EM controls follow the cleared choice: with index -1 the box
    // shrinks to end just below the combo.
    TavikEManalysisChange(this);
    TavikAdvanced->SetChecked(false);
    // The S-parameter defaults apply to lumped and distributed windows. With an active window S11
    // and S21 start unticked and Tavikvsg ticked instead, so active_number must be set before this
    // runs.
    const bool lumped_or_lines = active_number < 0;
    TavikS11->SetChecked(lumped_or_lines);
    TavikS21->SetChecked(lumped_or_lines);
    TavikS12->SetChecked(false);
    TavikS22->SetChecked(false);
    for (TCheckBox* b : {TavikSMS11, TavikSMS21, TavikPLS11, TavikPLS21, TavikTBS11, TavikTBS21}) b->SetChecked(true);
    for (TCheckBox* b : {TavikSMS12, TavikSMS22, TavikPLS12, TavikPLS22, TavikPLvsg, TavikTBS12, TavikTBS22,
                         TavikTBgroup, TavikTBvsg, TavikZin, TavikZout, TavikYin, TavikYout, Tavikgroup})
        b->SetChecked(false);
    Tavikvsg->SetChecked(!lumped_or_lines);
    Tavikdb->SetChecked(true);
    // Index 2 is the format that the goals box depends on: TavikrectClick and TavikS11Click show
    // Tavikoptgoals just while it is selected.
    Tavikcmplx->SetItemIndex(2);
    TavikYZcmplx->SetItemIndex(2);
    Tavikrect->SetChecked(true);
    Taviksmith->SetChecked(false);
    Taviktabular->SetChecked(false);
    Tavikpolar->SetChecked(false);
    Taviklo->SetChecked(true);
    Tavikhi->SetChecked(true);
    Tavikmid->SetChecked(true);
}

// Stores the page's position in the window it belongs to, so a page closed at top 120 and left 900
// leaves 120 in item 2 and 900 in item 3. Slot 0 of the lumped and distributed tables is not
// remembered, while active slot 0 is. While item 2 holds the marker nothing is stored.
void TOrvexpage::FormClose(TObject*, TCloseAction&) {
    std::array<int, 4>* placement = nullptr;
    if (Main != nullptr) {
        if (lumped_number > 0 && window_in(Main->CirDrawWindows, lumped_number))
            placement = &Main->CirDrawWindows[static_cast<std::size_t>(lumped_number)]->PagePlacement;
        else if (line_number > 0 && window_in(Main->CirTlineWindows, line_number))
            placement = &Main->CirTlineWindows[static_cast<std::size_t>(line_number)]->PagePlacement;
        else if (active_number >= 0 && window_in(Main->CirActWindows, active_number))
            placement = &Main->CirActWindows[static_cast<std::size_t>(active_number)]->PagePlacement;
    }
    // Items 2 and 3 of the owner's placement are the page's top and left.
    if (placement == nullptr || (*placement)[2] == orvex_page_position_marker) return;
    (*placement)[2] = Top();
    (*placement)[3] = Left();
}

// ---- graph and measurement boxes -------------------------------------------------------------

void TOrvexpage::TavikrectClick(TObject*) {
    const bool rect = is_checked_and_visible(Tavikrect);
    // Set first because the goals test further down reads this box's visibility. S-parameters are
    // left out for an active window and for a request that rules them out.
    TavikSpara->SetVisible(!no_sparams && rect && export_mode != 3);
    for (TControl* c : std::initializer_list<TControl*>{TavikImp, Tavikother, Tavikcmplx, Tavikdb, TavikYZcmplx})
        c->SetVisible(rect);
    // Follows the loop above, which shows the whole set; for an active window the two output boxes
    // are then taken out again.
    if (export_mode == 3) {
        TavikZout->SetVisible(false);
        TavikYout->SetVisible(false);
    }
    const bool any_s = is_checked_and_visible(TavikS11) || is_checked_and_visible(TavikS12) ||
                       is_checked_and_visible(TavikS21) || is_checked_and_visible(TavikS22);
    const bool goals = export_mode != 3 && TavikSpara->Visible() && Tavikcmplx->ItemIndex() == 2 && any_s;
    // Besides a visible S-parameter box, format index 2 and at least one S box ticked, leg 1 must
    // have lzmode 0. A missing leg counts as passing. In the other modes the visibility of
    // Tavikoptgoals is left as it is.
    if (export_mode == 1) {
        const circuit* leg = window_circuits[0];
        Tavikoptgoals->SetVisible(goals && (leg == nullptr || leg->lzmode == 0));
    } else if (export_mode == 2) {
        const transline* leg = window_lines[0];
        Tavikoptgoals->SetVisible(goals && (leg == nullptr || leg->lzmode == 0));
    }
}

void TOrvexpage::TaviksmithClick(TObject*) {
    GroupBox1->SetVisible(!no_sparams && is_checked_and_visible(Taviksmith));
}

void TOrvexpage::TavikpolarClick(TObject*) {
    const bool on = is_checked_and_visible(Tavikpolar);
    // no_sparams hides the S-parameter group alone. TavikPLvsg follows the polar box by itself, so
    // it stays available when S-parameters do not apply; the tabular handler treats its own two
    // extra boxes in the same way.
    GroupBox3->SetVisible(!no_sparams && on);
    TavikPLvsg->SetVisible(on);
}

void TOrvexpage::TaviktabularClick(TObject*) {
    const bool on = is_checked_and_visible(Taviktabular);
    GroupBox5->SetVisible(!no_sparams && on);
    TavikTBgroup->SetVisible(on);
    TavikTBvsg->SetVisible(on);
}

void TOrvexpage::TavikcmplxClick(TObject* Sender) {
    Tavikdb->SetVisible(Tavikcmplx->ItemIndex() != 3 && is_checked_and_visible(Tavikrect));
    // The goals box depends on the selected format as well as on the S boxes, so a change of
    // format runs the same test.
    TavikS11Click(Sender);
}

void TOrvexpage::TavikS11Click(TObject*) {
    const bool any_s = is_checked_and_visible(TavikS11) || is_checked_and_visible(TavikS12) ||
                       is_checked_and_visible(TavikS21) || is_checked_and_visible(TavikS22);
    Tavikoptgoals->SetVisible(TavikSpara->Visible() && Tavikcmplx->ItemIndex() == 2 && any_s);
}

// ---- distributed-only options ----------------------------------------------------------------

void TOrvexpage::TavikgmsubClick(TObject*) {
    guarded_handler(fail_gmsub, [&] {
        // The leg is dereferenced below, so a page without a first line leg, or in another mode,
        // leaves the boxes as they are.
        if (export_mode != 2 || window_lines[0] == nullptr) return;
        Taviklayout->SetVisible(window_lines[0]->tsub.tsubtype > 0);
    });
}

void TOrvexpage::TavikAdvancedClick(TObject*) {
    guarded_handler(fail_advanced, [&] {
        if (export_mode != 2 || window_lines[0] == nullptr) return;
        const transline& line = *window_lines[0];
        const int medium = line.tsub.tsubtype;
        // Offered for tsubtype 1 to 3. A topology_kind other than 0 shows it at once; kind 0 needs
        // the advanced box ticked. With tsubtype 2 and kind 0 the option appears on ticking and
        // goes on unticking, while with tsubtype 5 it stays hidden and Taviklayout is still shown.
        Tavikgmsub->SetVisible(medium > 0 && medium < 4 &&
                               (line.topology_kind != 0 || is_checked_and_visible(TavikAdvanced)));
        Taviklayout->SetVisible(medium != 0);
    });
}

// ---- EM extraction ---------------------------------------------------------------------------

void TOrvexpage::TavikEManalysisChange(TObject*) {
    // A hidden EM box needs no update. This return also skips lay_out, so callers that need the
    // layout must ask for it themselves.
    if (!TavikEMBox->Visible()) return;
    const std::string s = selected_text(TavikEManalysis);
    const int i = TavikEManalysis->ItemIndex();
    const bool choose = s == "Choose Simulator";
    const bool sonnet = s == sonnet_item;
    // The order of the following lines matters, because many of them read the visibility that an
    // earlier line has just set. For "Extract to Zentrix" the ground and PreShapes boxes and the
    // cell sizes appear, but not the cell counts or the buffer and box sizes. For "Extract to
    // Sonnet" the points edit is hidden, while cell counts, cell sizes, buffers, box sizes and the
    // logo appear.
    UnionShapes->SetVisible(!choose);
    XgndBox->SetVisible(s == "Extract to Zentrix");
    PreShapes->SetVisible(XgndBox->Visible());
    TavikEMpoints->SetVisible(TavikEManalysis->Visible() && i > 0 && !sonnet);
    TavikEMpointstxt->SetVisible(TavikEMpoints->Visible());
    SonCellSiz->SetVisible(i >= 1 && !choose);
    SonXcellSiz->SetVisible(SonCellSiz->Visible());
    SonYcellSiz->SetVisible(SonXcellSiz->Visible());
    SonCellNum->SetVisible(i >= 1 && !choose && s != "Extract to Zentrix");
    SonXcellNum->SetVisible(SonCellNum->Visible());
    SonYcellNum->SetVisible(SonXcellNum->Visible());
    CellX->SetVisible(SonCellNum->Visible() || SonCellSiz->Visible());
    CellY->SetVisible(CellX->Visible());
    Sonbuftxt->SetVisible(s == "Extract to Corvane" || sonnet);
    SonBoxSiz->SetVisible(Sonbuftxt->Visible());
    SonBufSiz->SetVisible(Sonbuftxt->Visible());
    SonXbufSiz->SetVisible(Sonbuftxt->Visible());
    SonYbufSiz->SetVisible(SonXbufSiz->Visible() && SonCellNum->Visible());
    SonXboxSiz->SetVisible(Sonbuftxt->Visible());
    SonYboxSiz->SetVisible(SonXboxSiz->Visible() && SonCellNum->Visible());
    BoxX->SetVisible(SonXbufSiz->Visible() && SonYbufSiz->Visible());
    BoxY->SetVisible(BoxX->Visible());
    SonDef->SetVisible(i > 0);
    Sonnetlogo->SetVisible(sonnet);
    const int edit_height = orvex_edit_height() - 1;
    for (TControl* c : std::initializer_list<TControl*>{TavikEMpoints, SonXcellNum, SonYcellNum, SonXcellSiz,
                                                        SonYcellSiz, SonXboxSiz, SonYboxSiz, SonXbufSiz, SonYbufSiz})
        c->SetHeight(edit_height);
    const int g = orvex_edit_height() / 2;
    // With nothing chosen, or the first entry, the box ends below the combo; otherwise it ends
    // below SonDef. With a gap of 9 and a combo whose bottom is at 40 the height becomes 49. The
    // new height is what lay_out uses next.
    TavikEMBox->SetHeight((i < 1 ? bottom_of(TavikEManalysis) : bottom_of(SonDef)) + g);
    lay_out();
}

void TOrvexpage::lay_out() {
    const int g = orvex_edit_height() / 2;
    // Works from the inside outwards, each step using the bottom edge set by the one before, so
    // the order must stay. When the EM box is hidden the measurement box moves up into its place.
    TavikMeasBox->SetTop(TavikEMBox->Visible() ? bottom_of(TavikEMBox) + g : TavikEMBox->Top());
    Tavikselect->SetHeight(bottom_of(TavikMeasBox) + g);
    // The taller of the selection panel and the column ending at Taviktuned sets the height, so a
    // short panel does not cut that button off.
    SetClientHeight(std::max(bottom_of(Tavikselect), bottom_of(Taviktuned)) + g);
}

// The exclusive pairs: ticking one box of a pair unticks the other (whose handler then disables
// its edits); each box enables its own edits while it is ticked.
namespace {
void exclusive_box(TCheckBox* own, TCheckBox* partner, TControl* x_edit, TControl* y_edit) {
    // Unticking the partner runs its handler, which enters this function with the roles swapped.
    // That inner call finds its own box unticked and goes no further, so the two cannot call each
    // other endlessly. Both boxes may be off, in which case both sets of edits are disabled. The
    // ground pair has no edits and passes null.
    if (own->Checked() && partner->Checked()) partner->SetChecked(false);
    if (x_edit != nullptr) x_edit->SetEnabled(own->Checked());
    if (y_edit != nullptr) y_edit->SetEnabled(own->Checked());
}
}  // namespace

void TOrvexpage::SonCellNumClick(TObject*) { exclusive_box(SonCellNum, SonCellSiz, SonXcellNum, SonYcellNum); }
void TOrvexpage::SonCellSizClick(TObject*) { exclusive_box(SonCellSiz, SonCellNum, SonXcellSiz, SonYcellSiz); }
void TOrvexpage::SonBufSizClick(TObject*) { exclusive_box(SonBufSiz, SonBoxSiz, SonXbufSiz, SonYbufSiz); }
void TOrvexpage::SonBoxSizClick(TObject*) { exclusive_box(SonBoxSiz, SonBufSiz, SonXboxSiz, SonYboxSiz); }
void TOrvexpage::XgndUpClick(TObject*) { exclusive_box(XgndUp, XgndLo, nullptr, nullptr); }
void TOrvexpage::XgndLoClick(TObject*) { exclusive_box(XgndLo, XgndUp, nullptr, nullptr); }

void TOrvexpage::SonDefClick(TObject*) {
    for (TCheckBox* b : {SonCellNum, SonCellSiz, SonBufSiz, SonBoxSiz}) b->SetChecked(false);
    em_box_sizes sizes;
    // em_defaults may be unset or may report that it has no sizes; the size and cell edits then
    // keep their present text while the rest of the reset still happens. Lengths arrive in metres
    // and are shown in the user's unit, whereas cell counts are plain numbers.
    if (em_defaults && em_defaults(sizes)) {
        SonXboxSiz->SetText(shown_length(sizes.x_box));
        SonYboxSiz->SetText(shown_length(sizes.y_box));
        SonXcellNum->SetText(std::to_string(sizes.x_cells));
        SonYcellNum->SetText(std::to_string(sizes.y_cells));
        SonXcellSiz->SetText(shown_length(sizes.x_cell));
        SonYcellSiz->SetText(shown_length(sizes.y_cell));
    }
    SonXbufSiz->SetText("7");
    SonYbufSiz->SetText("7");
    // The edits are disabled here directly, since a box that was already unticked gives no change
    // for its handler to act on. This keeps the rule that an edit is enabled just while its own
    // box is ticked.
    for (TControl* c : std::initializer_list<TControl*>{SonXboxSiz, SonYboxSiz, SonXbufSiz, SonYbufSiz, SonXcellNum,
                                                        SonYcellNum, SonXcellSiz, SonYcellSiz})
        c->SetEnabled(false);
    TavikEMpoints->SetText("25");
    for (TCheckBox* b : {UnionShapes, PreShapes, XgndLo, XgndUp}) b->SetChecked(false);
}

// ---- the partner names -----------------------------------------------------------------------

void TOrvexpage::TavikLogoClick(TObject*) { open_html(orvex_maker_address); }

void TOrvexpage::SonnetlogoClick(TObject*) { open_html(sonnet_maker_address); }
