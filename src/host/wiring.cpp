#include "host/wiring.h"

#include <array>
#include <cstdint>
#include <limits>

namespace calvera::host {
namespace {

constexpr std::int64_t grid = 100;

// The largest multiple of the grid inside the 32-bit range.
constexpr std::int64_t last_grid_line = std::numeric_limits<std::int32_t>::max() / grid * grid;

struct segment {
    std::int32_t x1, y1, x2, y2;
    bool empty() const { return x1 == x2 && y1 == y2; }
};

// The integer half of a + b, truncated toward zero, without overflowing.
std::int32_t half_sum(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>((static_cast<std::int64_t>(a) + b) / 2);
}

// Adds the segments that have a length, in order; the status of the last one added, or E_FAIL
// when none has a length.
template <std::size_t N>
hresult add_segments(const std::array<segment, N>& segments, wires& wires) {
    hresult last = E_FAIL;
    for (const segment& s : segments)
        if (!s.empty()) last = add_orvex_wire(s.x1, s.y1, s.x2, s.y2, wires);
    return last;
}

}  // namespace

std::int32_t snap_to_grid(std::int32_t v) {
    const std::int64_t magnitude = v < 0 ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
    std::int64_t snapped = (magnitude + grid - 1) / grid * grid;
    if (snapped > last_grid_line) snapped = last_grid_line;
    return static_cast<std::int32_t>(v < 0 ? -snapped : snapped);
}

hresult add_orvex_wire(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, wires& wires) {
    if (x1 != x2 && y1 != y2) {
        if (add_orvex_wire(x1, y1, x2, y1, wires) == E_FAIL) return E_FAIL;
        return add_orvex_wire(x2, y1, x2, y2, wires);
    }
    if (x1 == x2 && y1 == y2) return E_FAIL;
    // The wire object is not kept: dropping the result releases it.
    return wires.add(x1, y1, x2, y2).status;
}

hresult add_orvex_wire_horizontal_first(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                        wires& wires) {
    return add_segments(std::array<segment, 2>{{{x1, y1, x2, y1}, {x2, y1, x2, y2}}}, wires);
}

hresult add_orvex_wire_vertical_first(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                      wires& wires) {
    return add_segments(std::array<segment, 2>{{{x1, y1, x1, y2}, {x1, y2, x2, y2}}}, wires);
}

hresult add_orvex_wire_z_horizontal(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                    wires& wires) {
    const std::int32_t xm = snap_to_grid(half_sum(x1, x2));
    return add_segments(std::array<segment, 3>{{{x1, y1, xm, y1}, {xm, y1, xm, y2}, {xm, y2, x2, y2}}}, wires);
}

hresult add_orvex_wire_z_vertical(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                  wires& wires) {
    const std::int32_t ym = snap_to_grid(half_sum(y1, y2));
    return add_segments(std::array<segment, 3>{{{x1, y1, x1, ym}, {x1, ym, x2, ym}, {x2, ym, x2, y2}}}, wires);
}

}  // namespace calvera::host
