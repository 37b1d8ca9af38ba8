#pragma once
// Axis scaling of the graph records: nice limits and division counts for one axis of a `data`
// record, with the user's limits and the frozen limits of the graph's kind applied, and the
// scaling of a further curve onto the grid of a reference curve.
//
// The frozen limits are program-wide, one set per graph kind, zero at load; the limits dialog
// fills them and the design file saves them under these names.

#include <cstdint>

#include "design/graph_records.h"

inline constinit std::uint8_t freqfrez = 0;
inline constinit double freqmin[data::axes] = {};
inline constinit double freqmax[data::axes] = {};
inline constinit int freqdiv = 0;
inline constinit std::uint8_t zinfrez = 0;
inline constinit double zinmin[data::axes] = {};
inline constinit double zinmax[data::axes] = {};
inline constinit int zindiv = 0;
inline constinit std::uint8_t rofreqfrez = 0;
inline constinit double rofreqmin[data::axes] = {};
inline constinit double rofreqmax[data::axes] = {};
inline constinit int rofreqdiv = 0;
inline constinit std::uint8_t timefrez = 0;
inline constinit double timemin[data::axes] = {};
inline constinit double timemax[data::axes] = {};
inline constinit int timediv = 0;
inline constinit std::uint8_t planefrez = 0;
inline constinit double planemin[data::axes] = {};
inline constinit double planemax[data::axes] = {};
inline constinit int planediv = 0;
inline constinit int planedivx = 0;
inline constinit std::uint8_t planezfrez = 0;
inline constinit double planezmin[data::axes] = {};
inline constinit double planezmax[data::axes] = {};
inline constinit int planezdiv = 0;
inline constinit int planezdivx = 0;

// The last automatic bottom and top of curve 0 of any graph; the square planes use them.
inline constinit double last_curve0_bottom = 0.0;
inline constinit double last_curve0_top = 0.0;

// The frozen set of one graph kind: its flag, tables and division counts (`divx` only for the
// planes, else null). False for a kind outside 0..5.
struct frozen_limits {
    std::uint8_t* flag;
    double* min;
    double* max;
    int* div;
    int* divx;
};
bool frozen_limits_of(int kind, frozen_limits& out);

// Clears the six freeze flags (the main window does so when it is created).
void clear_frozen_graph_limits();

// Nice limits of axis k (0..12) of the record into bottoms[k] and tops[k], its division count
// (at least 1) into divs[k]. With apply the user's limits and division counts are applied and
// the computed ones stored back as the user's defaults. The frozen limits of the record's kind
// are copied into its user limits first when that kind is frozen. Kinds outside 0..5 have no
// frozen limits and no plane rules. An axis k outside 0..12 changes nothing.
void scale_graph_axis(data& d, int k, double* tops, double* bottoms, int* divs, bool apply);

// Scales curve k onto the grid of the reference curve ref (already scaled, its division count
// in divs[ref]): the span of k becomes divs[ref] steps of one leading digit, zero stays on an
// end when the curve touches it, and the user's limits are applied. divs[k] keeps the count of
// k's own scaling.
void scale_graph_axes(data& d, int ref, int k, double* tops, double* bottoms, int* divs);
