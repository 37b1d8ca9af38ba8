#pragma once
// Points of the layout writers and the snapping of Sonnet vertices to the cell grid.
//
// `dpoint` (circuit/lines/layout_outline.h) is a point of two doubles in the length unit of the
// writer that uses it; `dpt` is the same point under the name the grid snapping returns.

#include "circuit/lines/layout_outline.h"

namespace calvera::layout {

using dpt = dpoint;

// The grid of one Sonnet geometry run: set at the start of the walk from the export settings
// (`lsonSnap`) and the cell sizes it is given, in project units.
struct sonnet_grid {
    bool lsongridsnap = false;
    double soncellx = 0.0;
    double soncelly = 0.0;
};

// (x, y) rounded to the nearest cell corner when snapping is on, halves to the lower corner;
// unchanged when snapping is off. A direction whose cell size is 0 or less (or not a number)
// is left as it is rather than divided by it.
dpt snap_to_sonnet_grid(const sonnet_grid& grid, double x, double y);

}  // namespace calvera::layout
