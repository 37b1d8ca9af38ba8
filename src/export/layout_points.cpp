/*
 * Rounds a point's x and y independently, each to a multiple of its own cell size.
 */
#include "export/layout_points.h"

#include "numeric/guarded.h"

namespace calvera::layout {

namespace {

double snap(double v, double cell)
{
    // The negated test also catches a NaN cell, which `cell <= 0.0` would let through.
    if (!(cell > 0.0)) return v;
    return static_cast<double>(round_nearest(v / cell)) * cell;
}

}  // namespace

dpt snap_to_sonnet_grid(const sonnet_grid& grid, double x, double y)
{
    if (!grid.lsongridsnap) return {x, y};
    return {snap(x, grid.soncellx), snap(y, grid.soncelly)};
}

}  // namespace calvera::layout
