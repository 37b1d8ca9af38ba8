#pragma once
// The start-up settings file "calvera.ini": its text, made from a window's controls by the key
// table, and the reading of its lines back into a window through that same table.
//
// The file: line 1 "Calvera=" and the short version text, then one key=value line per key in
// the table's order, "\n" after every line. Numbers are printed with "." whatever the
// process locale, and lengths are metres whatever unit the window shows them in.
#include <functional>
#include <string>
#include <string_view>

#include "file/requirement_lengths.h"
#include "file/settings_keys.h"

class TComponent;

namespace calvera::file {

inline constexpr const char* settings_file_name = "calvera.ini";

// The controls Save reads: the window's (the settings dialog's), its design panel's and the
// texts the window keeps per filter class.
struct settings_controls {
    const TComponent* window = nullptr;
    const TComponent* panel = nullptr;
    std::function<std::string(std::string_view member)> member;
    int length_unit = 0;  // 0 metres, 1 feet, 2 inches, 3 mils: the unit the lengths are shown in
    std::string version;  // the short version text of the first line
};

// The whole file. A key whose control the window lacks writes no line; a value holding a line
// end has it written as a blank, so that every value stays on its line.
std::string settings_file_text(const settings_controls& controls);

// The length-unit factors of the file: metres from the unit shown, and back.
long double metres_from_unit(long double value, int unit);
double unit_from_metres(double metres, int unit);
// "m", "Ft", "In", "mil"; "m" for a code outside 0 … 3.
const char* length_unit_word(int unit);
// A length in metres as a window shows it: 4 digits, trailing zeros dropped, the unit's word.
std::string length_text(double metres, int unit);
// A length of the design panel's requirement rows, stored in metres, as the panel shows it:
// turned into the unit at 80-bit precision (0 stays 0, which the number form writes "0"),
// 4 digits, the unit's word.
std::string requirement_length_text(long double metres, int unit);

// What a reader of the file sets. The reader checks every row and column against the sizes
// the target reports before it names a cell, and every item index against the list (-1, no
// choice, included); a line outside the control does nothing.
class settings_target {
public:
    virtual ~settings_target() = default;
    // The number of items of a radio group or combo box, of rows and columns of a grid or
    // value-list editor (heading row included); 0 when there is no such control.
    virtual int item_count(const settings_key& key) = 0;
    virtual int row_count(const settings_key& key) = 0;
    virtual int column_count(const settings_key& key) = 0;

    virtual void set_index(const settings_key& key, int index) = 0;
    virtual void set_tick(const settings_key& key, std::string_view control, bool ticked) = 0;
    virtual void set_text(const settings_key& key, std::string_view text) = 0;
    virtual void set_cell(const settings_key& key, int column, int row, std::string_view text) = 0;
    // Empties rows 1 … last of a grid, every column.
    virtual void clear_grid(const settings_key& key) = 0;
    // The dielectric edit takes the text; the material lists follow it.
    virtual void set_dielectric(std::string_view text) = 0;
    // The material list takes the item; its twin follows.
    virtual void set_material(int index) = 0;
    virtual void set_member(const settings_key& key, std::string_view text) = 0;
    // A limit in metres; an option byte. Only the main window's loader has them by default.
    virtual void set_limit(const settings_key& key, double metres);
    virtual void set_option(const settings_key& key, int value);
    virtual void select_item_text(const settings_key& key, std::string_view text);
};

enum class settings_reader_kind { dialog, main_window };

// Reads lines into a target, by the key table's column of that reader. The row index starts
// at `row` and carries from line to line; the two matching grids are emptied by their first
// line of this reader.
class settings_reader {
public:
    settings_reader(settings_target& target, settings_reader_kind kind, int length_unit, int row = 0);
    void read_line(std::string_view line);
    void read_text(std::string_view bytes);  // every line of a file's bytes
    int row() const { return row_; }

private:
    void apply(const settings_key& key, std::string_view value);
    settings_target& target_;
    settings_reader_kind kind_;
    int unit_;
    int row_;
    bool zgrid_first_ = true;
    bool ztgrid_first_ = true;
};

// The dielectric constant a value stands for: a velocity factor p with a "%" among its first
// 11 characters gives 10000 / p² with 3 digits (trailing zeros kept); any other value, and a
// velocity factor of 0, is kept as it stands.
std::string dielectric_text(std::string_view value);

// A target on a window's controls, found by name: the window's (dialog owner) or its panel's.
// Setting a control runs its handler as a user's change would. The dielectric and material
// lines set the edit and the two lists; a window that has its own handlers for them overrides
// `dielectric_set`.
class control_target : public settings_target {
public:
    control_target(TComponent& window, TComponent* panel, int length_unit);
    int item_count(const settings_key& key) override;
    int row_count(const settings_key& key) override;
    int column_count(const settings_key& key) override;
    void set_index(const settings_key& key, int index) override;
    void set_tick(const settings_key& key, std::string_view control, bool ticked) override;
    void set_text(const settings_key& key, std::string_view text) override;
    void set_cell(const settings_key& key, int column, int row, std::string_view text) override;
    void clear_grid(const settings_key& key) override;
    void set_dielectric(std::string_view text) override;
    void set_material(int index) override;
    void set_member(const settings_key& key, std::string_view text) override;
    // The edit shows the limit in the length unit; 0 in a largest-value limit shows "Inf".
    void set_limit(const settings_key& key, double metres) override;

protected:
    // After the dielectric edit and the second material list took the text.
    virtual void dielectric_set() {}
    TComponent* control(const settings_key& key) const;
    TComponent* named(std::string_view name) const;

private:
    TComponent& window_;
    TComponent* panel_;
    int unit_;
};

}  // namespace calvera::file
