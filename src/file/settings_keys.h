#pragma once
// The key table of the start-up settings file "calvera.ini" (settings_keys.inc): for every key
// its place in the file, how Save prints it, the control it comes from, how the settings dialog
// and the main window read it back, and when it is written.
#include <cstdint>
#include <span>
#include <string_view>

namespace calvera::file {

// How Save prints a value.
enum class value_kind : std::uint8_t {
    version,                 // the first line: "Calvera=" and the short version text
    index,                   // the selected item's place, -1 for none
    flag,                    // 1 ticked, 0 not
    text,                    // the control's text as shown
    item_text,               // the selected item's text; empty when hidden or none selected
    length,                  // metres by format_value, 4 digits, with the unit word as a label
    limit,                   // metres, "%.4G", bare
    constant,                // always 1
    tuning_code,             // 1 for the first tuning box, plus 2 for the second
    member_text,             // a text the dialog keeps per filter class
    impedance_rows,          // key[row * 100000 + column]=cell, for every column
    magnitude_rows,          // MagGrid0[row]=column 0, MagGrid1[row]=column 1
    requirement_pair,        // key[1] and key[2]: the two attenuation rows of the panel
    editor_rows,             // key[row]=value of every data row of a value-list editor
    saved_requirement_rows,  // as editor_rows; rows 3 to 6 are lengths in metres, "%.18g"
};

enum class key_owner : std::uint8_t { dialog, panel, member, none };

// How a reader applies a line.
enum class reading : std::uint8_t {
    none,
    index,                   // item index := the integer; one outside the items is refused
    clamped_index,           // item index := the integer held within the items
    flag,                    // ticked when the integer is not 0
    text,                    // the text as it stands
    item_text,               // the item of that text (a loader's choice)
    length,                  // metres shown in the length unit, 4 digits
    limit,                   // a line-width or gap limit in metres
    tuning_code,             // bit 0 ticks the first tuning box, bit 1 the second
    dielectric,              // a dielectric constant, or a velocity factor with "%"
    material,                // the dielectric material list's item
    member_text,             // the dialog's remembered topology text
    impedance_cell,          // cell (index mod 100000, index div 100000)
    matching_cell,           // as impedance_cell; the key's first line empties the grid
    magnitude_cell,          // cell (0 or 1, index) of the custom-magnitude grid
    editor_cell,             // value cell of row index of a value-list editor
    saved_requirement_cell,  // as editor_cell; rows 3 to 6 hold lengths in metres
    option,                  // a program-wide option byte
};

enum class written_when : std::uint8_t { always, filled_rows, every_row, with_previous, never };

struct settings_key {
    int order;  // 1 … 307 in the file; 0: read, never written
    std::string_view key;
    value_kind kind;
    key_owner owner;
    std::string_view control;
    reading dialog;
    reading main;
    written_when written;
};

// Every row, in write order, then the keys that are only read.
std::span<const settings_key> settings_keys();

// The row of a key as a reader matches it: the whole key for plain keys, the base key (before
// "[") for the indexed ones. The first row of that key; nullptr for a key no row names.
const settings_key* find_settings_key(std::string_view key, std::string_view base_key);

// Whether a kind is written with an index in brackets.
bool is_indexed(value_kind kind);

}  // namespace calvera::file
