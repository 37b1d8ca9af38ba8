#pragma once
// The paper rule every page of the program keeps: on paper a horizontal measure or font size s
// is used as s * PW / 1024 and a vertical measure v as v * PH / 721 (integer division truncating
// toward zero), PW and PH the page size in device pixels, so the page is treated as a 1024 x 721
// screen. On the screen and in copies the measures are used as they are.

#include <cstdint>

struct page_scale {
    bool printing = false;
    int page_width = 1024;
    int page_height = 721;

    // A horizontal measure.
    int sx(int s) const { return printing ? static_cast<int>(std::int64_t{page_width} * s / 1024) : s; }
    // A vertical measure.
    int sy(int v) const { return printing ? static_cast<int>(std::int64_t{page_height} * v / 721) : v; }
    // A font size.
    int font(int s) const { return sx(s); }
    // A pen width: at least 1 on paper.
    int pen(int w) const;
};
