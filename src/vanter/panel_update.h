#pragma once
// The decisions of the panel update and of the panel's buttons as pure functions: the graph range
// the panel derives from the requirements, the stop-band key marks, the pass-band row's
// attenuation / return-loss conversion, the class item a band button selects, and the requirement
// rows each implementation lays out in the general editor with their rows in the hidden store.
#include <optional>
#include <string>
#include <vector>

#include "vanter/panel_state.h"
#include "vanter/requirements.h"  // return_loss_key

namespace calvera::vanter {

// The key a stop-band row carries while the order is forced (eleven hyphens).
inline constexpr const char* stop_band_placeholder = "-----------";
inline constexpr const char* attenuation_key = "Pass Band Attenuation";

// The row of the class editor that holds the stop band: 2 for low and high pass (its frequency),
// 3 for band pass and band stop (its width); 0 for no class.
int stop_band_row(filter_class cls);
// The normal key of that row.
const char* stop_band_key(filter_class cls);
// The key of the general editor's row 2 while the order is forced: the attenuation stays named
// for the types that use it (Chebyshev II, Hourglass, Elliptic: 4, 5, 6), else the placeholder.
const char* forced_attenuation_key(int itype);

// The frequency range of the panel's graph, rad/s, from the design's first frequency `w1` (the
// pass-band edge, or the centre for band pass and band stop), its band width `bw` and the stop
// band `ws` the class editor gives (edge for low and high pass, width for band pass). Low pass
// 0.5·w1 … 2·ws; high pass 0.5·ws … 2·w1; band pass and band stop a range geometrically centred on
// w1 and 4·W wide, W = ws for band pass and bw for band stop.
struct graph_range {
    double wmin = 0;
    double wmax = 0;
};
std::optional<graph_range> automatic_graph_range(filter_class cls, double w1, double bw, double ws);

// Pass-band attenuation A dB ↔ return loss R dB: R = -10·log10(1 - 10^(-|A|/10)), its own
// inverse. Empty when the result is not a finite positive number (A of 0, A so small that R is
// infinite, A so large that R rounds to 0): the row then keeps its value.
std::optional<double> convert_pass_band_row(double value_db);

// The class item a band button selects in a class group of `item_count` items (six with the two
// diplexer places, else four); -1 for no class.
int class_item(filter_class cls, int item_count);

// The requirement rows of one implementation, from row 3 of the general editor on: their keys
// and the rows of the hidden store that keep their values.
struct implementation_row {
    const char* key;
    int stored;
};
const std::vector<implementation_row>& implementation_rows(implementation impl);

// The edits that bring the general editor from `row_count` rows (title row counted) to the rows
// of `impl`: rows that exist are relabelled, missing ones appended, extra ones deleted from the
// end. Rows 1 and 2 are never touched.
struct row_edit {
    enum kind { relabel, append, remove } what = relabel;
    int row = 0;
    std::string key;
    int stored = 0;  // the store row whose value the row takes (relabel, append)
};
std::vector<row_edit> implementation_row_plan(int row_count, implementation impl);

// A value-list editor's height for its rows (title row counted), row height and grid line width.
inline int editor_height(int row_count, int default_row_height, int grid_line_width) {
    return row_count * (default_row_height + grid_line_width) + 6;
}

}  // namespace calvera::vanter
