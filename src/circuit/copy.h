#pragma once
// The rubber-band selection record of a window, carried inside every graph record, circuit and
// line design: three flags (button held, selection made, box drawn) and eight ints (drag start,
// box size, last drawn box corner, last pointer position). A new record has everything 0; the
// painters that drive the selection give the members their meaning.

#include <cstdint>
#include <type_traits>

struct copy {
    std::uint8_t button_held = 0;
    std::uint8_t selection_made = 0;
    std::uint8_t box_drawn = 0;
    std::int32_t start_x = 0;
    std::int32_t start_y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t box_x = 0;
    std::int32_t box_y = 0;
    std::int32_t pointer_x = 0;
    std::int32_t pointer_y = 0;

    friend bool operator==(const copy&, const copy&) = default;
};

static_assert(std::is_trivially_copyable_v<copy>);
