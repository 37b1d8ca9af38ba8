#pragma once
// The specification block record: a `param` written as prefixed key=value lines of the design
// file and read back from them.
//
// The block is written sparsely: a field is written only when it differs from its reference
// value (0 for nearly every field), so a reader that starts the block from those reference
// values (start_param_block) and applies the lines rebuilds every written field exactly:
// ints and flags as written, doubles from their 18 significant digits, the two band-edge tables
// of 80-bit values from their shortest exact text.
//
// Keys are the field names, with three exceptions that keep a block's field apart from its
// record's field of the same name under one prefix: the block's "sigdig", "zoom" and "equal"
// are written as "psigdig", "pzoom" and "pequal". The reader also takes the spellings of older
// files: "equal", "gaus6" and "gaus12" (GausTrans 2 and 4, whatever the value), "Tsego" (TSo),
// "Tlx" and "Tcx"; "itype" also sets "itypes" and "passf" also sets "passfhi" (a later line of
// their own replaces the copy); "invleg" is set by any value that is not zero; "Ersel" from an
// older file is renumbered to the current dielectric list.
#include <span>
#include <string>
#include <string_view>

#include "file/record_keys.h"
#include "numeric/param.h"

namespace calvera::file {

// The rows of the block in the order the writer writes them (the last rows are the older
// spellings, which it never writes).
std::span<const record_field<param>> param_rows();

// The block's fields that the record never writes and never reads.
struct unsaved_field {
    std::size_t offset;
    std::size_t size;
};
std::span<const unsaved_field> unsaved_param_fields();

// Appends the block's lines under the prefix ("gs", "gsplane", "gs.meml[1]" …). The band-edge
// tables are written only when "npass" is not zero, for the indexes 0 to 2·npass+1 but never
// past the tables' last entry (15); each entry that is not zero, the pass entry before the stop
// entry of the same index.
void write_param_record(std::string& out, std::string_view prefix, const param& block);

// Sets the block to what a block without lines means: the start values, except "equdb" 3.01,
// "range" 0 and "ranged" 0, the values the writer leaves unwritten.
void start_param_block(param& block);

// Reads one line of a record into the block when its key is the prefix followed by one of the
// block's keys; true when it matched (a line of a table key whose index lies outside the
// table matches nothing).
bool parse_param_key(const design_line& line, std::string_view prefix, param& block,
                     const design_read_context& context = current_file_context);

// Brings what a file may have put out of range back into it: "npass" within 0 … 7, the most
// pass bands the band-edge tables hold.
void validate(param& block);

}  // namespace calvera::file
