#pragma once
// The distributed filter record: one `transline` written as prefixed key=value lines of the
// design file and read back from them, and the block that keeps one open "Distributed Filter"
// window (its option lines, its circuits behind upper-case marker lines, its caption and place).
//
// One field table per record kind (the filter, its substrate, a segment, a stub) drives both the
// writer and the reader, so every key the writer writes is one the reader takes.
//
// Writing: a field is written when it differs from what a reader holds at that point (the start
// value of a cleared filter, or the value the index-0 fill has already put there); a few counts,
// kinds and texts are always written. Long-double fields are written in exponent form with all
// their digits (21 significant) and read back at the full 80-bit precision; doubles in the same
// form with 21 digits. Segment values are written against a reference segment: segment 0, or for
// a two- or three-channel design the first entry of the second (common-port) segment table, which
// the record writes first ("dZo[0]" first) so that a reader fills the first table from it. The
// common-port stubs are written under negative indexes, -(100 p + r); the stub of row 0 at
// position 0 of that table has no index and is not written.
//
// Reading: every key the writer writes is read back, including "rtu", "wbas", "zbas", "roerr",
// "ptroerr", "Capwid", "stubWidbas" and the termination tables with their counts; the older
// spellings "stubslen" and "stublhLo" are taken too. Segment and stub indexes are checked
// against the filter's position capacity (stub index 100 p + r with p < 52 and r < 9; negative:
// the common-port tables). An index-0 line of the thirteen line values fills the segments 0 ...
// Ns that exist. Counts are brought within range by validate(transline&) after the record.
#include <array>
#include <string>
#include <string_view>

#include "circuit/lines/records.h"
#include "design/option_blocks.h"
#include "file/line_grammar.h"
#include "file/reader_utilities.h"

namespace calvera::file {

// Appends the record of one filter: its lines, its specification block and "<prefix>end=".
void write_transline_record(std::string& out, std::string_view prefix, const transline& line);

// The segment lines of one position against `expected`, the segment a reader holds there
// before the position's own lines (`first` marks position 0, whose line values are written
// by their own rule).
void write_segment_records(std::string& out, std::string_view prefix, int position, const tseg& segment,
                           const tseg& expected, bool first);

// The lines of one stub under the index 100 p + r (negative for the common-port table).
void write_stub_records(std::string& out, std::string_view prefix, int index, const tstub& stub);

// Sets the filter to what a record without lines means (cleared, `Ns` -1, its parameter block
// as start_param_block leaves it).
void start_transline_record(transline& line);

// Reads one line of a record into the filter when its key is the prefix followed by one of the
// filter's keys or of its specification block; true when the line was taken (an index outside
// its table is taken and changes nothing).
bool parse_transline_key(const design_line& line, std::string_view prefix, transline& t,
                         const design_read_context& context = current_file_context);

// Brings what a file may have put out of range back into it: `Ns` within -1 ... 50, `Gn`
// within -51 ... 51, `ntab`, `ntabzs` and `ntabzl` within -1 ... 151, the texts ended inside
// their fields, the substrate kind not negative and the block by validate(param&). True when
// nothing had to change.
bool validate(transline& line);

// ---- the window block -------------------------------------------------------------------------

// What the save keeps of one open distributed window: its five circuits (base, working plain,
// working balanced, as designed plain, as designed balanced), its option block, caption and
// place (the top already counted from the main window's outer top in embedded mode).
struct line_window_save {
    bool shown = false;
    std::array<const transline*, 5> blocks{};  // trn_bas, trn, trnb, trn_def, trn_defb
    trn_init options;
    std::string caption;
    int height = 0, width = 0, top = 0, left = 0;
};

// The option lines "trninit…[slot]" of one option block.
void write_line_init_flags(std::string& out, int slot, const trn_init& options);

// The block of one window under its slot: option lines, the working plain circuit (when marked
// or changed), the as-designed plain circuit, the caption, the working balanced circuit (when
// marked or changed), the base circuit and the four place lines. Nothing for a window that is
// not shown or lacks a circuit.
void write_line_window_block(std::string& out, int slot, const line_window_save& window);

// Whether a working circuit goes into the file: one of its marks is set or it differs from its
// as-designed circuit.
bool working_circuit_kept(const transline& working, const transline& designed);

}  // namespace calvera::file
