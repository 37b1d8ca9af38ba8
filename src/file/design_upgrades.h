// Bringing a design read from a file of an older program version up to date: the version tests
// of the upgrades and the upgrades that act on the design's records (circuits, transfer
// functions, graph records). The upgrades that move a control's selected item run in the main
// window with the same tests.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace calvera::file {

// The age of a file: its version (0 without a product header), its minor number (0 when
// absent) and whether it has the product header line.
struct file_age {
    double version = 0.0;
    int minor = 0;
    bool header = false;
};

// The upgrades, numbered in the order the reading runs them.
enum class design_upgrade : int {
    filter_type_items = 1,       // "Filter Type" items 3..10 move one place down
    element_kind_codes = 2,      // kinds 0..4 become 2..6
    circuit_function_scale = 3,  // G(s) of the circuit window scaled by (Rg + Rl) / Rl
    pole_zero_graph_kind = 4,    // the six pole-zero records become kind 4
    fir_type_items = 5,          // FIR types 5 and above move one place down
    discrete_range = 6,          // the discrete range copied to its display range
    version7_conversion = 7,     // circuits, prototype and sections in today's form
    coupled_pair_count = 8,      // `npas` recounted
    series_first_flag = 9,       // `lserfirst` from the first orientation
    digital_items = 10,          // "Digital" items 2 and above move one place down
    version72_conversion = 11,   // display copies rebuilt, sample interval saved
    saved_loss_flag = 12,        // `lares` from `lres`
    requirement_row = 13,        // the panel's saved requirement row 7
};

// Whether an upgrade applies to a file of this age (for the requirement row, the panel's row
// count is tested by the caller).
bool upgrade_applies(design_upgrade u, const file_age& age);

// A FIR type item index or code as a file older than 7.1 wrote it, in today's numbering.
int upgraded_fir_type(int code);
// A "Filter Type" item index of a file before minor 33 of version 10, in today's numbering.
int upgraded_filter_type_item(int item);
// A "Digital" transformation item of a file up to 8.1 minor 21, in today's numbering.
int upgraded_digital_item(int item);

// The item of the six-item class list ("Low Pass", "High Pass", "Diplexer 1", "Band Pass",
// "Band Stop", "Diplexer 2") that a file's class fields stand for: its class code, its item
// index and the number of items its list had. Files with a header before 7.2 gave the class
// by its code (0 low pass … 4 diplexer); a four-item list had no diplexers. -1: none.
int loaded_class_item(int class_code, int class_index, int class_count, const file_age& age);
// That item in the four-item list (no diplexers); -1 for a diplexer or none.
int four_item_class(int six_item);

// A pass-band ripple r (dB, 0 or below) in the other definition: an attenuation as the return
// loss of the same ripple and the other way round, 10·log10(1 − 10^(r/10)); 0 stays 0.
long double ripple_in_other_definition(long double r);

// x with 4 significant digits and its engineering prefix, without a unit word ("43.65 m").
std::string four_digit_text(long double x);

// A dielectric given as a velocity factor: a text with a "%" within its first 11 characters
// ("66%") holds the factor v in per cent, shown as the dielectric constant 10000 / v² with 3
// digits, trailing zeros kept ("2.30"). Any other text, and one whose factor is 0 or no number
// (an empty text among them), has no constant: nullopt, and the text stays as it is.
std::optional<std::string> dielectric_from_velocity_factor(std::string_view text);

// The add-zeros dialog's text of a loaded zero re + j·im: "|re|, |im|" for a complex zero, else
// |re| with " RE" after it when the zero is on the negative real axis (4 digits, no unit).
std::string loaded_zero_text(long double re, long double im);

// The record parts of the upgrades, each applied when its test holds, in three groups that the
// reading runs between its own steps: 2 to 7 (of 5 the records only), then 8 and 9, then 11
// (the display copies) and 12.
void upgrade_early_records(const file_age& age);
void upgrade_middle_records(const file_age& age);
void upgrade_late_records(const file_age& age);

}  // namespace calvera::file
