#pragma once
// Measures shared by the formula, the specification summary and the schematics' page texts;
// their paper rule is `page_scale` (graph/page_scale.h).

#include <functional>
#include <string>

#include "graph/page_scale.h"

// Width and height of one line of text in Arial of the given point size, as the canvas
// measures it.
struct text_extent {
    int cx = 0;
    int cy = 0;
};
using sized_text_measure = std::function<text_extent(const std::string& text, int size)>;
