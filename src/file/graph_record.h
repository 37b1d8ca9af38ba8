#pragma once
// The graph record: a pole-zero graph (`data`) written as prefixed key=value lines of the design
// file and read back from them, so that a reopened design shows the poles and zeros where the
// user left them, with the computed set behind them.
//
// The lines, in the writer's order: "val"; for the poles (set 0) and then the zeros (set 1) the
// points 1 … np with their axis flags and partner numbers ("x0[1]", "y0[1]", "onx0[1]" …, the
// zeros' "qalt[i]"), the set's drag state ("prilat[k]" …, after the zeros "prqlat" and "alqlat")
// and the set's limits ("np[k]", "ymin[k]" … "ymaxset[k]"); the limits of set 12, the horizontal
// range; the graph-wide lines; and last the graph's specification block (write_param_record
// under the same prefix). Reals are written "%.15e", ints and flags "%d", texts as they stand.
//
// The reader takes every key the writer writes, plus "ymaxcol[k]", the older spelling of the
// limit the writer writes as "ymaxloc[k]". A graph's own "equal" flag and its block's share a
// name: the block's is written "pequal", and a plain "equal" line is the graph's.
#include <span>
#include <string>
#include <string_view>

#include "design/graph_records.h"
#include "file/record_keys.h"

namespace calvera::file {

// The most points of set 0 or 1 (entries 1 … 203 of the 204-entry point tables) and of any
// other set (entries 1 … 5000 of the curves).
inline constexpr int most_plane_points = data::marks - 1;
inline constexpr int most_curve_points = data::curve_points - 1;

// The rows of the record's own fields (not its specification block), in the order the reader
// compares them.
std::span<const record_field<data>> graph_rows();

// Appends the record's lines under the prefix ("gsplane", "gsplane_def", "gzplane" …). Point
// lines stop at the capacity of the point tables whatever the counts say.
void write_graph_record(std::string& out, std::string_view prefix, const data& record);

// Resets the record to its start values (the `data` constructor's, the owning window's picture
// kept) and its block as start_param_block leaves one, ready for a file's lines.
void start_graph_record(data& record);
// Only the counts and partner numbers graph_record_fault judges, and the block, at the record's
// start values.
void start_graph_counts(data& record);

// Reads one line into the record when its key is the prefix followed by one of the graph's keys
// or of its specification block's; true when it matched.
bool parse_graph_key(const design_line& line, std::string_view prefix, data& record,
                     const design_read_context& context = current_file_context);
// The same routine under the name the design-file reader's pole-zero keys call it by.
inline bool parse_param_key(const design_line& line, std::string_view prefix, data& record,
                            const design_read_context& context = current_file_context) {
    return parse_graph_key(line, prefix, record, context);
}

// Brings what a file may have put out of range back into it: point counts within the point
// tables (0 … 203 for sets 0 and 1, 0 … 5000 for the others), the number of curves within
// 0 … 13, every partner and drag number that does not name a point-table entry to 0 ("none"),
// every text ended inside its field, and the block by validate(param&).
void validate(data& record);

// The first of those counts and numbers outside its table, as "np[2]=6000 is outside 0 … 5000";
// empty when validate would change none of them (the texts and the block are not looked at).
std::string graph_record_fault(const data& record);

}  // namespace calvera::file
