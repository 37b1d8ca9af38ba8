#pragma once
// Orthogonal wires on the host schematic and the grid they are drawn on.
//
// The host schematic's coordinates are integers on a grid of 100 units; a plain two-pin part
// spans 1000 units from pin to pin. Element creation moves every element origin to the grid
// with snap_to_grid, and the three-segment routines below move their midpoint the same way,
// so that wire ends computed on the grid meet the pins.
//
// Each routine adds its segments to the schematic's wire collection, one add call per segment,
// and returns the host's status: E_FAIL when no segment is asked of the host, otherwise the
// status of the last add. A wire object the host gives back is released at once.
#include <cstdint>

#include "host/object_model.h"

namespace calvera::host {

// sign(v) * ((|v| + 99) div 100) * 100: a coordinate off the grid goes to the next multiple of
// 100 away from zero (150 → 200, -150 → -200, 101 → 200; 100 and 0 stay). The few values
// within 99 of the ends of the 32-bit range go to the last grid line inside the range.
std::int32_t snap_to_grid(std::int32_t v);

// One wire from (x1, y1) to (x2, y2). A diagonal request becomes a horizontal segment at y1
// and then a vertical one at x2; only E_FAIL from the first stops the second, whose status is
// returned. Equal end points: E_FAIL without a host call.
hresult add_orvex_wire(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, wires& wires);

// Two segments: (x1, y1)–(x2, y1)–(x2, y2).
hresult add_orvex_wire_horizontal_first(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                        wires& wires);
// Two segments: (x1, y1)–(x1, y2)–(x2, y2).
hresult add_orvex_wire_vertical_first(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                      wires& wires);
// Three segments through the snapped horizontal midpoint xm of (x1 + x2) / 2:
// (x1, y1)–(xm, y1)–(xm, y2)–(x2, y2).
hresult add_orvex_wire_z_horizontal(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                    wires& wires);
// Three segments through the snapped vertical midpoint ym of (y1 + y2) / 2:
// (x1, y1)–(x1, ym)–(x2, ym)–(x2, y2).
hresult add_orvex_wire_z_vertical(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                  wires& wires);

}  // namespace calvera::host
