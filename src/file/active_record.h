#pragma once
// The active circuit record: one active or switched-capacitor circuit (`Actcir`) as prefixed
// key=value lines of the design file, and back.
//
// The record, in the writer's order: the opening line "<prefix>=", the circuit's header
// (`Atype`, `nbiq`, the time stamp and the two annotation lines always, the option flags when
// set), the prototype ladder when `Gn` > 0 (`Gn`, `cirn`, `rg`, `rl`, then the nonzero entries
// 0 … Gn of `Gx`, `Gxc` and `Gxl`, one table after the other), the closing flags (`sfilvis` and
// `ltcap` only when cleared), the specification block (write_param_record under the same
// prefix), and the stages 0 … nbiq (0 … nbiq + 1 without `casc`): for each element position p
// the lines of its present parts under the index 100 × stage + p, then the stage's own lines
// under the stage number; `ucap` carries two indexes, the capacitor number first.
//
// One table of rows serves the writer and the reader, so every key written is read back.
// Number forms: ints and flags "%d" (`stori`, `sttyp` signed); 80-bit values as their 20-digit
// text, or the shortest text that reads back to the very value; doubles "%.20e".
//
// Where this record differs from the older format it follows:
// - every present element is written, `Rf` and `Cf` of exactly 1 included (they used to vanish
//   on reading, their presence being set only by their own line);
// - the stage's 80-bit values (`Q`, `Wo`, the gains …) are written and read at full precision,
//   so a written circuit reads back equal;
// - a text is cut on a UTF-8 character boundary, and an annotation holding "=" reads back whole
//   (the line splits at its first "=").
//
// The reader (`parse_active_key`) also takes `val` and `Cr` (older spelling of `Crnew`), the
// block's older spellings, and "zoom" for the block's zoom; the block keys an active record does
// not carry (the distributed and lumped settings, `Ersel` …) are taken and change nothing. An
// index outside its table, or a table key without an index, changes nothing.
#include <string>
#include <string_view>

#include "active/records.h"
#include "file/record_keys.h"

namespace calvera::file {

// Appends the record of `circuit` under `prefix`.
void write_active_record(std::string& out, std::string_view prefix, const Actcir& circuit);

// Puts a circuit to what a record without lines means (its start values), ready for its lines.
void start_active_record(Actcir& circuit);

// Reads one line of an active record into the circuit when its key is the prefix followed by one
// of the record's keys or of its block's; true when the line was taken.
bool parse_active_key(const design_line& line, std::string_view prefix, Actcir& circuit,
                      const design_read_context& context = current_file_context);

// Brings what a file may have put out of range back into it, before anything uses the circuit:
// `nbiq` within 0 … 102 (so its final stage nbiq + 1 is in the table), `nall` within 0 … nbiq,
// `nVout` within 0 … nbiq + 1, `Gn` within 0 … 51, `cirn` within 0 … 51, the texts ended inside
// their fields, and the block by validate(param&).
void validate(Actcir& circuit);
// The first count validate() would hold within its table, as "nbiq=500 (0 … 102)"; empty when
// none (the design-file check refuses a record with one).
std::string active_count_fault(const Actcir& circuit);

}  // namespace calvera::file
