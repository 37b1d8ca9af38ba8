// A block of pixels that passes between surfaces, pictures and the clipboard without any
// toolkit type: width × height opaque colours, row by row.
#pragma once

#include "platform/controls_types.h"

#include <cstdint>
#include <vector>

struct RasterImage {
    int width = 0;
    int height = 0;
    // 0xFFRRGGBB per pixel, row-major from the top-left corner.
    std::vector<std::uint32_t> argb;

    RasterImage() = default;
    // Every pixel in the colour (system colours resolved).
    RasterImage(int w, int h, TColor fill = clWhite);

    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // The colour word of a pixel; clNone outside the block.
    TColor pixel(int x, int y) const;
    // Sets one pixel; ignored outside the block.
    void set_pixel(int x, int y, TColor color);

    friend bool operator==(const RasterImage&, const RasterImage&) = default;
};

// 0xFFRRGGBB of a colour word (system colours resolved) and back.
std::uint32_t argb_of(TColor color);
TColor color_of_argb(std::uint32_t argb);
