/*
 * Turns the controls of a window into key=value text and feeds such text back into a window, both
 * driven by the table from settings_keys(). settings_file_text walks that table and formats
 * control contents by the key's kind; settings_reader splits a line, looks up its key and calls a
 * settings_target setter, which control_target carries out on named controls. Both directions
 * share rules that must change together: index_step packs a grid row and column into one index,
 * and saved requirement rows 3 to 6 are lengths in metres. The reader carries state between lines,
 * so a file's lines must pass through one reader in order.
 */
#include "file/settings_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "file/line_grammar.h"
#include "numeric/number_text.h"
#include "platform/controls.h"
#include "platform/controls_grids.h"
#include "platform/controls_reading.h"

namespace calvera::file {

namespace {

constexpr const char* unit_words[] = {"m", "Ft", "In", "mil"};
// Row r and column c are packed as r * 100000 + c, so row 2, column 3 is written as 200003 and the
// reader gets both back by division and remainder. Changing the step makes existing files land in
// other cells.
constexpr int index_step = 100000;  // a grid row's step in an impedance-row index

bool is_unit(int unit) { return unit >= 0 && unit <= 3; }

// printf's "%.<digits>g" (upper case: "%G") with "." whatever the process locale.
std::string general(double x, int digits, bool upper) {
    // 64 characters are ample for the 4 and 18 digits asked for here, with sign, point and
    // exponent. to_chars writes no terminating null, so the string is built from the pointer
    // range.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, digits);
    std::string text(buffer, result.ptr);
    if (upper)
        for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return text;
}

// A value as it may stand on its line: a line end inside it becomes a blank.
std::string one_line(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

void add_line(std::string& out, std::string_view key, std::string_view value) {
    out.append(key);
    out += '=';
    out += one_line(std::string(value));
    out += '\n';
}

void add_row_line(std::string& out, std::string_view key, long long index, std::string_view value) {
    out.append(key);
    out += '[';
    out += std::to_string(index);
    out += "]=";
    out += one_line(std::string(value));
    out += '\n';
}

// A null pointer fails all three casts, so a missing control gives -1, the same as a list with no
// choice.
int item_index(const TComponent* c) {
    if (auto* g = dynamic_cast<const TRadioGroup*>(c)) return g->ItemIndex();
    if (auto* b = dynamic_cast<const TComboBox*>(c)) return b->ItemIndex();
    if (auto* l = dynamic_cast<const TListBox*>(c)) return l->ItemIndex();
    return -1;
}

// A missing control counts as not ticked; the tuning code relies on this for its second control.
bool ticked(const TComponent* c) {
    if (auto* b = dynamic_cast<const TCheckBox*>(c)) return b->Checked();
    if (auto* r = dynamic_cast<const TRadioButton*>(c)) return r->Checked();
    return false;
}

std::string item_text_of(const TComponent* c) {
    if (auto* g = dynamic_cast<const TRadioGroup*>(c)) return selected_text(g);
    if (auto* b = dynamic_cast<const TComboBox*>(c)) return selected_text(b);
    if (auto* l = dynamic_cast<const TListBox*>(c)) return selected_text(l);
    return {};
}

std::string text_of(const TComponent* c) {
    auto* control = dynamic_cast<const TControl*>(c);
    return control ? control->Text() : std::string();
}

// A length as the file holds it: metres, the unit word of the window's unit as a label.
std::string length_file_text(long double metres, int unit) {
    // The negated comparison also catches NaN, which a plain "less than" test would let through to
    // the number form.
    if (!(std::fabs(metres) >= 1e-300L)) return "0";
    if (unit <= 0 || !is_unit(unit)) return format_value(metres, 4, false, "m");
    // The number stays in metres and only the label follows the unit: 10 mil in the window is
    // 0.000254 m and is written "0.000254 mil". Whoever reads it must not convert it by its label.
    return general(static_cast<double>(metres), 4, true) + " " + unit_words[unit];
}

// The value-list editor or string grid of a control.
std::string cell_of(const TComponent* c, int column, int row) {
    if (auto* g = dynamic_cast<const TStringGrid*>(c)) return g->Cells(column, row);
    if (auto* e = dynamic_cast<const TValueListEditor*>(c)) return e->Cells(column, row);
    return {};
}

int rows_of(const TComponent* c) {
    if (auto* g = dynamic_cast<const TStringGrid*>(c)) return g->RowCount();
    if (auto* e = dynamic_cast<const TValueListEditor*>(c)) return e->RowCount();
    return 0;
}

int columns_of(const TComponent* c) {
    if (auto* g = dynamic_cast<const TStringGrid*>(c)) return g->ColCount();
    if (auto* e = dynamic_cast<const TValueListEditor*>(c)) return e->ColCount();
    return 0;
}

// Only a cell with no characters counts as empty; one holding a blank makes the row count as
// filled.
bool row_has_text(const TComponent* grid, int row, int columns) {
    for (int c = 0; c < columns; ++c)
        if (!cell_of(grid, c, row).empty()) return true;
    return false;
}

// The key written together with this one (the row after it marked "with_previous").
std::string_view companion_key(const settings_key& key) {
    const auto all = settings_keys();
    // The key is recognised by its address, so it must be the table's own element and not a copy.
    // Writing the bound as i + 1 keeps the look at the next element inside the table and also
    // holds for an empty table.
    for (std::size_t i = 0; i + 1 < all.size(); ++i)
        if (&all[i] == &key && all[i + 1].written == written_when::with_previous) return all[i + 1].key;
    return {};
}

}  // namespace

const char* length_unit_word(int unit) { return is_unit(unit) ? unit_words[unit] : unit_words[0]; }

// The steps add up: mils pass through all three factors, inches through two, feet through one, and
// unit 0 leaves the value alone. For 10 mil that is 10 * 0.3048 / 12 * 0.001 = 0.000254 m.
long double metres_from_unit(long double value, int unit) {
    if (unit >= 1) value *= 0.3048L;
    if (unit >= 2) value *= 1.0L / 12.0L;
    if (unit >= 3) value *= 0.001L;
    return value;
}

// 1250 / 381 is exactly 1 / 0.3048, so this undoes metres_from_unit up to rounding: 0.000254 m
// becomes 0.01 in after the second step and 10 mil after the third.
double unit_from_metres(double metres, int unit) {
    if (unit >= 1) metres *= 1250.0 / 381.0;
    if (unit >= 2) metres *= 12.0;
    if (unit >= 3) metres *= 1000.0;
    return metres;
}

std::string requirement_length_text(long double metres, int unit) {
    long double x = metres;
    if (x != 0) {
        if (unit >= 1) x *= 3.2808398950131231941L;
        if (unit >= 2) x *= 12;
        if (unit >= 3) x *= 1000;
    }
    return format_value(x, 4, false, length_unit_word(unit));
}

std::string requirement_length_file_text(std::string_view shown, int unit) {
    long double x = parse_value(std::string(shown));
    if (x != 0) x = metres_from_unit(x, unit);
    // A double needs at most 17 significant digits to be read back unchanged, so 18 keep the full
    // stored value, where the 4 digits of the other lengths round it.
    return general(static_cast<double>(x), 18, false);
}

std::string length_text(double metres, int unit) {
    return format_value(unit_from_metres(metres, unit), 4, false, length_unit_word(unit));
}

std::string settings_file_text(const settings_controls& controls) {
    std::string out;
    const int unit = controls.length_unit;
    for (const settings_key& key : settings_keys()) {
        // Keys marked with_previous are skipped because the magnitude_rows case writes them
        // together with the key before them; letting them through would handle them twice.
        if (key.order < 1 || key.written == written_when::never || key.written == written_when::with_previous) continue;
        const TComponent* owner = key.owner == key_owner::panel ? controls.panel : controls.window;
        const TComponent* c = owner && !key.control.empty() ? owner->FindComponent(std::string(key.control)) : nullptr;
        // These two kinds take their value from the settings_controls structure and need no
        // control, so they are handled before the test that drops keys without one. Their continue
        // goes on to the next key.
        switch (key.kind) {
            case value_kind::version: add_line(out, key.key, controls.version); continue;
            case value_kind::member_text:
                // Calling an empty std::function throws, so an unset member callback is replaced
                // by an empty value and the key still gets its line.
                add_line(out, key.key, controls.member ? controls.member(key.control) : std::string());
                continue;
            default: break;
        }
        if (!c) continue;
        switch (key.kind) {
            case value_kind::index: add_line(out, key.key, std::to_string(item_index(c))); break;
            case value_kind::flag: add_line(out, key.key, ticked(c) ? "1" : "0"); break;
            case value_kind::text: add_line(out, key.key, text_of(c)); break;
            case value_kind::item_text: add_line(out, key.key, item_text_of(c)); break;
            // The control's content is not looked at, but the control must exist for the line to
            // be written.
            case value_kind::constant: add_line(out, key.key, "1"); break;
            case value_kind::length:
                add_line(out, key.key, length_file_text(metres_from_unit(parse_value(text_of(c)), unit), unit));
                break;
            // Converted like a length, but written as a bare number in metres without a unit word.
            case value_kind::limit:
                add_line(out, key.key, general(static_cast<double>(metres_from_unit(parse_value(text_of(c)), unit)), 4, true));
                break;
            case value_kind::tuning_code: {
                // The owner cannot be null here, because c was found through it. The first box
                // counts 1 and the second 2, so both ticked give 3 and only the second gives 2.
                const TComponent* second = owner->FindComponent("HairTune2");
                add_line(out, key.key, std::to_string((ticked(c) ? 1 : 0) + (ticked(second) ? 2 : 0)));
                break;
            }
            case value_kind::impedance_rows: {
                const int columns = columns_of(c);
                // Row 0 is the heading and is left out. The index is computed as long long so that
                // the range test itself cannot overflow; row 21474 still starts at 2147400000,
                // while row 21475 is past the limit, and so are all rows after it, hence the
                // break.
                for (int r = 1; r < rows_of(c); ++r) {
                    // A row index that would not fit the file's integer cannot be read back.
                    if (static_cast<long long>(r) * index_step + columns > 2147483647LL) break;
                    // A row with no text writes nothing, but one filled cell is enough to write
                    // all the row's columns, empty ones included.
                    if (!row_has_text(c, r, columns)) continue;
                    for (int col = 0; col < columns; ++col)
                        add_row_line(out, key.key, static_cast<long long>(r) * index_step + col, cell_of(c, col, r));
                }
                break;
            }
            case value_kind::magnitude_rows: {
                // The partner key must stand directly after this one in the table and be marked
                // with_previous; otherwise the name comes back empty and the second lines have no
                // key.
                const std::string_view second = companion_key(key);
                for (int r = 1; r < rows_of(c); ++r) {
                    // Only columns 0 and 1 are written, so text in a further column does not make
                    // the row count.
                    if (!row_has_text(c, r, 2)) continue;
                    add_row_line(out, key.key, r, cell_of(c, 0, r));
                    add_row_line(out, second, r, cell_of(c, 1, r));
                }
                break;
            }
            case value_kind::requirement_pair:
                // Writes column 1 of rows 1 and 2, and fewer lines when the control has fewer
                // rows.
                for (int r = 1; r <= 2 && r < rows_of(c); ++r) add_row_line(out, key.key, r, cell_of(c, 1, r));
                break;
            case value_kind::editor_rows:
                // Empty cells get a line too, unlike the impedance and magnitude rows above, where
                // wholly empty rows are skipped.
                for (int r = 1; r < rows_of(c); ++r) add_row_line(out, key.key, r, cell_of(c, 1, r));
                break;
            case value_kind::saved_requirement_rows:
                for (int r = 1; r < rows_of(c); ++r) {
                    const std::string cell = cell_of(c, 1, r);
                    // Rows 3 to 6 hold lengths and are stored in metres, the others as plain text.
                    // The saved_requirement_cell case of the reader tests the same bounds.
                    if (r >= 3 && r <= 6) {
                        add_row_line(out, key.key, r, requirement_length_file_text(cell, unit));
                    } else {
                        add_row_line(out, key.key, r, cell);
                    }
                }
                break;
            default: break;
        }
    }
    return out;
}

// ---- reading -----------------------------------------------------------------------------------------

void settings_target::set_limit(const settings_key&, double) {}
// control_target overrides neither this nor select_item_text, so option and item_text lines change
// nothing through it unless a derived class steps in.
void settings_target::set_option(const settings_key&, int) {}
void settings_target::select_item_text(const settings_key&, std::string_view) {}

std::string dielectric_text(std::string_view value) {
    // A "%" from the twelfth character on is not seen, and the text is then kept as it stands. An
    // empty value is fine, since substr at position 0 is valid.
    if (value.substr(0, 11).find('%') == std::string_view::npos) return std::string(value);
    const long double p = parse_value(std::string(value));
    // Guards the division below: 50% gives 10000 / 2500 = 4, but 0 would divide by zero and an
    // infinity or NaN gives no usable constant.
    if (p == 0 || !std::isfinite(p)) return std::string(value);  // no dielectric constant: keep the text
    return format_value(10000.0L / (p * p), 3, true, "");
}

// The target is held by reference and must outlive the reader.
settings_reader::settings_reader(settings_target& target, settings_reader_kind kind, int length_unit, int row)
    : target_(target), kind_(kind), unit_(length_unit), row_(row) {}

void settings_reader::read_text(std::string_view bytes) {
    for (const std::string& line : text_lines(bytes)) read_line(line);
}

void settings_reader::read_line(std::string_view line) {
    const auto split = split_settings_line(line, row_);
    if (!split) return;
    // The row is kept before the key is looked up, so a line with an unknown key still moves the
    // index that later lines start from.
    row_ = split->row;
    if (const settings_key* key = find_settings_key(split->key, split->base_key)) apply(*key, split->value);
}

void settings_reader::apply(const settings_key& key, std::string_view value) {
    const reading how = kind_ == settings_reader_kind::dialog ? key.dialog : key.main;
    const int row = row_;
    // Row 0, the heading, is refused. A missing control reports 0 rows and so refuses every cell.
    auto inside = [&](int column, int r) {
        return r >= 1 && r < target_.row_count(key) && column >= 0 && column < target_.column_count(key);
    };
    switch (how) {
        case reading::none: break;
        case reading::index: {
            // An item the list does not have is refused: the control keeps its choice.
            const int index = parse_int(value);
            if (index >= -1 && index < target_.item_count(key)) target_.set_index(key, index);
            break;
        }
        case reading::clamped_index: {
            // The max keeps the upper bound at 0 for an empty list, since std::clamp needs its
            // bounds in order. With 5 items, 9 becomes 4 and -1 becomes 0.
            const int last = std::max(0, target_.item_count(key) - 1);
            target_.set_index(key, std::clamp(parse_int(value), 0, last));
            break;
        }
        case reading::flag: target_.set_tick(key, key.control, parse_int(value) != 0); break;
        case reading::text: target_.set_text(key, value); break;
        case reading::item_text: target_.select_item_text(key, value); break;
        case reading::length:
            target_.set_text(key, length_text(static_cast<double>(parse_value(std::string(value))), unit_));
            break;
        // The limit is handed on in metres; turning it into the shown unit is left to the target.
        case reading::limit:
            target_.set_limit(key, kind_ == settings_reader_kind::dialog ? static_cast<double>(parse_value(std::string(value)))
                                                                         : parse_real(value));
            break;
        case reading::tuning_code: {
            // Takes apart the sum written by the tuning_code kind: bit 1 is the first box, bit 2
            // the second, and higher bits are ignored.
            const int code = parse_int(value);
            target_.set_tick(key, "HairTune1", (code & 1) != 0);
            target_.set_tick(key, "HairTune2", (code & 2) != 0);
            break;
        }
        case reading::dielectric: target_.set_dielectric(dielectric_text(value)); break;
        case reading::material: target_.set_material(parse_int(value)); break;
        case reading::member_text: target_.set_member(key, value); break;
        case reading::matching_cell: {
            // A reference, so that clearing the flag below lasts for the reader's life. The grid
            // is emptied once, before its first cell is stored; doing it on later lines would wipe
            // the cells already read. The case then falls through to store this line's cell.
            bool& first = key.key == "Zgrid" ? zgrid_first_ : ztgrid_first_;
            if (first) {
                target_.clear_grid(key);
                first = false;
            }
            [[fallthrough]];
        }
        case reading::impedance_cell: {
            if (row < 0) break;
            // Undoes the packing of the writer: 200003 gives row 2, column 3.
            const int r = row / index_step, column = row % index_step;
            if (inside(column, r)) target_.set_cell(key, column, r, value);
            break;
        }
        case reading::magnitude_cell: {
            // The two keys of a magnitude grid each fill one column, as the writer split them.
            const int column = key.key == "MagGrid0" ? 0 : 1;
            if (inside(column, row)) target_.set_cell(key, column, row, value);
            break;
        }
        case reading::editor_cell:
            if (inside(1, row)) target_.set_cell(key, 1, row, value);
            break;
        case reading::saved_requirement_cell: {
            if (!inside(1, row)) break;
            // Rows outside 3 to 6 are plain text and are stored unchanged; the rest hold metres
            // and are shown in the window's unit.
            if (row < 3 || row > 6) {
                target_.set_cell(key, 1, row, value);
                break;
            }
            target_.set_cell(key, 1, row, requirement_length_text(parse_ext(value), unit_));
            break;
        }
        case reading::option: target_.set_option(key, parse_int(value)); break;
    }
}

// ---- a window's controls as the target ---------------------------------------------------------------------

control_target::control_target(TComponent& window, TComponent* panel, int length_unit)
    : window_(window), panel_(panel), unit_(length_unit) {}

TComponent* control_target::named(std::string_view name) const { return window_.FindComponent(std::string(name)); }

// Gives null when there is no panel or the key names no control. The callers pass the result
// through dynamic_cast, which keeps null as null, so such a key has no effect.
TComponent* control_target::control(const settings_key& key) const {
    TComponent* owner = key.owner == key_owner::panel ? panel_ : &window_;
    return owner && !key.control.empty() ? owner->FindComponent(std::string(key.control)) : nullptr;
}

int control_target::item_count(const settings_key& key) {
    TComponent* c = control(key);
    if (auto* g = dynamic_cast<TRadioGroup*>(c)) return g->Items()->Count();
    if (auto* b = dynamic_cast<TComboBox*>(c)) return b->Items()->Count();
    if (auto* l = dynamic_cast<TListBox*>(c)) return l->Items()->Count();
    // With 0 items the reader's index case lets only -1 through.
    return 0;
}

int control_target::row_count(const settings_key& key) { return rows_of(control(key)); }
int control_target::column_count(const settings_key& key) { return columns_of(control(key)); }

void control_target::set_index(const settings_key& key, int index) {
    TComponent* c = control(key);
    if (auto* g = dynamic_cast<TRadioGroup*>(c)) g->SetItemIndex(index);
    if (auto* b = dynamic_cast<TComboBox*>(c)) b->SetItemIndex(index);
    if (auto* l = dynamic_cast<TListBox*>(c)) l->SetItemIndex(index);
}

// The name is passed apart from the key because one tuning-code line ticks two controls; the key
// still decides whether the window or the panel is searched.
void control_target::set_tick(const settings_key& key, std::string_view name, bool on) {
    TComponent* owner = key.owner == key_owner::panel ? panel_ : &window_;
    TComponent* c = owner ? owner->FindComponent(std::string(name)) : nullptr;
    if (auto* b = dynamic_cast<TCheckBox*>(c)) b->SetChecked(on);
    if (auto* r = dynamic_cast<TRadioButton*>(c)) r->SetChecked(on);
}

void control_target::set_text(const settings_key& key, std::string_view text) {
    if (auto* c = dynamic_cast<TControl*>(control(key))) c->SetText(std::string(text));
}

void control_target::set_cell(const settings_key& key, int column, int row, std::string_view text) {
    TComponent* c = control(key);
    if (auto* g = dynamic_cast<TStringGrid*>(c)) g->SetCells(column, row, std::string(text));
    if (auto* e = dynamic_cast<TValueListEditor*>(c)) e->SetCells(column, row, std::string(text));
}

void control_target::clear_grid(const settings_key& key) {
    if (auto* g = dynamic_cast<TStringGrid*>(control(key)))
        for (int r = 1; r < g->RowCount(); ++r)
            for (int c = 0; c < g->ColCount(); ++c) g->SetCells(c, r, "");
}

void control_target::set_dielectric(std::string_view text) {
    auto* edit = dynamic_cast<TControl*>(named("ETVo"));
    if (!edit) return;
    edit->SetText(std::string(text));
    // The list takes the edit's text as it stands after SetText, so a change made by the edit's
    // own handler reaches it too. dielectric_set comes last, when both agree, and is not called if
    // the edit is missing.
    if (auto* second = dynamic_cast<TComboBox*>(named("ETVo_Select2"))) second->SetText(edit->Text());
    dielectric_set();
}

void control_target::set_material(int index) {
    auto* first = dynamic_cast<TComboBox*>(named("ETVo_Select"));
    if (!first) return;
    first->SetItemIndex(index);
    // The second list follows the index the first one actually holds after the change, not the
    // number passed in.
    if (auto* second = dynamic_cast<TComboBox*>(named("ETVo_Select2"))) second->SetItemIndex(first->ItemIndex());
}

// Does nothing here; a window that keeps such texts must override it.
void control_target::set_member(const settings_key&, std::string_view) {}

void control_target::set_limit(const settings_key& key, double metres) {
    auto* edit = dynamic_cast<TControl*>(control(key));
    if (!edit) return;
    // For these two upper limits 0 means no limit and is shown as "Inf"; for the others it is a
    // plain 0. Other values are converted, so 0.000254 m shows as 10 with the word mil in unit 3.
    const bool largest = key.key == "TWidMax" || key.key == "TGapMax";
    if (metres == 0) {
        edit->SetText(largest ? "Inf" : "0");
    } else {
        edit->SetText(length_text(metres, unit_));
    }
}

}  // namespace calvera::file
