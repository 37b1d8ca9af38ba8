#pragma once
// The rubber-band selection record of a window, carried inside every graph record, circuit and
// line design and copied whole with them: three flags, then the drag start, the size of the
// rectangle being dragged and of the one last drawn, and the pointer position at the press. A new
// record has everything 0. The record is window state: design files do not store it. The
// drawing layer (src/paint/rubber_band.h) draws, erases and copies the rectangle.

#include <cstdint>
#include <type_traits>

struct copy {
    std::uint8_t dragging = 0;   // the left button went down in the window and has not come up
    std::uint8_t selected = 0;   // the mouse moved with the button held: a copy takes the box only
    std::uint8_t box_drawn = 0;  // a dotted rectangle is on the screen
    std::int32_t start_x = 0;    // where the drag started
    std::int32_t box_x = 0;      // the rectangle last drawn
    std::int32_t start_y = 0;
    std::int32_t box_y = 0;
    std::int32_t sel_width = 0;  // signed size of the current rectangle (pointer - start - 3)
    std::int32_t box_width = 0;  // size of the rectangle last drawn, which erase_box paints over
    std::int32_t sel_height = 0;
    std::int32_t box_height = 0;
    std::int32_t down_x = 0;     // the pointer at the press, for the 2-pixel movement threshold
    std::int32_t down_y = 0;

    friend bool operator==(const copy&, const copy&) = default;
};

static_assert(std::is_trivially_copyable_v<copy>);
