#pragma once
// Screen-point record that graph windows keep per pole, zero and marker, and that every rational
// function carries as its `mark`. The graph code uses the first two words as an (x, y) pixel pair
// or a (width, height) pair; the record is six 32-bit words in all.

#include <cstdint>
#include <type_traits>

struct plot {
    std::int32_t x;
    std::int32_t y;
    std::int32_t w[4];

    constexpr plot() : x(0), y(0), w{0, 0, 0, 0} {}

    friend bool operator==(const plot&, const plot&) = default;
};

static_assert(sizeof(plot) == 24, "plot is six 32-bit words");
static_assert(std::is_trivially_copyable_v<plot>);
