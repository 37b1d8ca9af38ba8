#pragma once
// Measures shared by the formula, the specification summary and the schematics' page texts.
//
// On paper every horizontal measure h and font size s is used as h * PW / 1024 and every
// vertical measure v as v * PH / 721 (integer division truncating toward zero), PW and PH the
// page size in device pixels: the page is treated as a 1024 x 721 screen. On the screen and in
// copies the measures are used as they are.

#include <functional>
#include <string>

struct page_scale {
    bool print = false;
    int page_width = 1024;
    int page_height = 721;

    // A horizontal measure (and a font size).
    int h(int v) const { return print ? v * page_width / 1024 : v; }
    // A vertical measure.
    int v(int v) const { return print ? v * page_height / 721 : v; }
};

// Width and height of one line of text in Arial of the given point size, as the canvas
// measures it.
struct text_extent {
    int cx = 0;
    int cy = 0;
};
using sized_text_measure = std::function<text_extent(const std::string& text, int size)>;
