#pragma once
// The transfer functions of a design as design-file records: K(s), the prototype, G(s), the
// reflection coefficient, Z(s), G(z) and the windows' copies (`poly2l` records of one member
// table), their sectioned forms (`polyml` records of a second table), the zero sets, the
// attenuation factor and the pole-zero plot records, with the transfer-function and pole-zero
// windows' saved state.
//
// Values are written as they stand in memory and read back exactly (every 80-bit member at full
// precision), so poles and zeros dragged by hand come back as they were. Reading takes older
// spellings too: the "mem[1]" and "num.or" shapes of the whole-function members, the "gsm…"
// display keys of G(s), "gaus6"/"gaus12", and the "itype" of files older than version 5.2 (one
// higher). An index outside its table, or a section coefficient outside 0…5, does nothing.
#include <string>
#include <vector>
#include <string_view>

#include "file/line_grammar.h"

namespace calvera::file {

// A saved window place (0 height: none).
struct transfer_window_place {
    int height = 0, width = 0, top = 0, left = 0;
};

// The analysis windows as the writer finds them and the reader brings them back (the reopen stage
// applies them). The defaults are what a file without those keys means.
struct transfer_windows {
    // The continuous transfer-function window: shown, its place, its "Prototype" box.
    bool gsfunc_shown = false;
    transfer_window_place gsfunc;
    bool gsfunc_proto = false;
    // The s-plane window: shown, its place and the states of its boxes.
    bool gsplane_shown = false;
    transfer_window_place gsplane;
    bool rtu = false, rtu2 = false, base = true, polar = false, square = false, proto = false, zeros = true,
         poles = true;
    bool rtu2_visible = false, rtu2_visible_given = false;
    bool base_visible = false, base_visible_given = false;
    bool update_zeros_visible = false, update_zeros_visible_given = false;
    // The z-plane window.
    bool gzplane_shown = false;
    transfer_window_place gzplane;
    // The discrete transfer-function window: its block is written (shown, and not a long FIR
    // design), its place and the texts of its two scale edits ("Num Scale", "Den Scale").
    bool gzfunc_shown = false;
    transfer_window_place gzfunc;
    std::string gz_range_text, gz_ranged_text;
};

// A response window attached to a circuit window ("Freq", "Time", … of a lumped, distributed
// or active window): its circuit window's kind ('L', 'T' or 'A') and slot, the response (the
// circuit window's button order: 0 "Freq", 1 "Time", 2 "Z in", 3 "Z out", 4 "Ref in",
// 5 "Ref out", 6 "S parm", 7 "F(S)") and its place. Written "CircuitResponse<kind><slot>_<n>="
// with the place as "height,width,top,left"; the curves are computed again when it reopens.
struct response_window_record {
    char kind = 'L';
    int slot = 0;
    int which = 0;
    transfer_window_place place;
};
inline constexpr int response_window_kinds = 8;
inline constexpr std::string_view response_window_head = "CircuitResponse";

// The "CircuitResponse…" lines of the given windows.
std::string response_windows_text(const std::vector<response_window_record>& windows);

// The file section from "ksval" to the z-plane window keys, from the design state.
std::string transfer_function_text(const transfer_windows& windows = {});

// The discrete transfer-function window's block ("hGZdem" … "GZfunc=" … the base forms), from
// `gzlcl`, `gzdef`, `gzmlcl`, `gzmslcl`, `gzmplcl`, `gzmsdef` and `gzmpdef`; empty unless the
// window's block is written. Each sectioned form is written over its own section count.
std::string discrete_window_text(const transfer_windows& windows);

// The user's time data: "Rdataor", "Rdataval" (when set), "Rdatatn" (when not 0.1) and every
// sample; nothing without data (order -1).
std::string user_data_text();

// The file's version as the "itype" rule reads it.
struct transfer_read_context {
    bool header_seen = false;
    double version = 0.0;
};

// Starts the records' specification blocks and the plot records from the values the writer leaves
// unwritten (start_param_block, start_graph_record), before a file's lines are applied.
void start_transfer_records();
// What the design-file check judges of the records at their start values, the rest left as it
// is: the rational functions' valid marks and coefficients, every order, section count and
// section order, zero-set count, the blocks, and the plot records' counts and partner numbers.
void start_transfer_counts();

// One line through the records; true when a record took it.
bool read_transfer_line(const design_line& line, transfer_windows& windows,
                        const transfer_read_context& context = {});

// Holds every count the file gave within its table: polynomial orders -1…203, section numbers
// (npol) 0…203, section orders 0…5, zero-set counts 0…203 and the zero-sequence numbers; texts
// ended inside their fields.
void validate_transfer_counts();

// The first count the records hold outside their tables, as its key and value with the range
// ("gsnumor=250 is outside -1 … 203"): what validate_transfer_counts would hold within them and
// no writer of the program writes. Empty when every count lies within its table.
std::string transfer_count_fault();

}  // namespace calvera::file
