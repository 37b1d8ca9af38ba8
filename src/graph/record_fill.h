#pragma once
// Small steps the fills of the graph records share.

#include "design/graph_records.h"

// ymin = 1e300, ymax = -1e300 and no engineering prefixes for curves 0..curves-1.
void reset_extremes(data& r, int curves);
// ymin and ymax of curves 0..curves-1 widened by point `index`.
void widen_extremes(data& r, int curves, int index);
// R_L/(R_S + R_L) of the lumped design (lumped implementation selected) or of the distributed
// design (distributed implementation selected); 1 otherwise or for zero terminations.
long double source_load_divider();
// The time stamp of the fills: the C library's local time text without its seconds and line end.
void stamp_graph_record(data& record);
// Makes G(s) (or, `discrete`, G(z)) current through the drivers, without refreshing the
// transfer-function windows' copies; a design without a valid function clears `record.val` and
// gives false.
bool recompute_design(data& record, bool discrete);
