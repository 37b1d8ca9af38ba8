#pragma once
// The physical layout of a coupled-resonator band pass (coupled_design.h): the metal
// rectangles of its strips, bends and feed lines, its ground vias and its two ports on the
// walls of the layout's box, in metres. The layout view, the DXF drawing and the Sonnet project
// all draw this one geometry.
//
// Frame: x to the right, y downwards, the box from (0, 0) to (width, height). The feed lines run
// from the ports on the box walls to the filter's first and last coupled sections.
//  - Parallel edge coupled: the sections in a staircase, each resonator's two halves end to end
//    on one centre line; feeds from the left and right walls.
//  - Hairpin: the arms upright, the U's side by side and turned alternately; each bend a strip
//    below or above its two arms; feeds from the top wall and from the top or bottom wall.
//  - Interdigital and combline: the strips upright side by side, a via in each grounded end
//    (alternate ends, or all at the bottom), the interdigital resonators' extensions at their
//    open ends, the combline capacitors on pads with their vias above the resonators; feeds to
//    the input and output lines' free ends.

#include <vector>

#include "circuit/lines/records.h"

// True for the `topology_kind` of a coupled-resonator band pass.
bool is_coupled_form(int topology_kind);

struct layout_rect {
    long double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x0 < x1, y0 < y1
    int segment = -1;                            // the segment it draws, -1 for a feed line
};

struct layout_via {
    long double x = 0, y = 0, diameter = 0;
};

// A port on a wall of the box: the middle of the feed's end and its width.
struct layout_port {
    enum wall { left, right, top, bottom };
    wall side = left;
    long double x = 0, y = 0, width = 0;
    int rect = -1;  // the feed rectangle (index into metal) whose edge lies on the wall
};

struct coupled_layout {
    long double width = 0, height = 0;
    std::vector<layout_rect> metal;
    std::vector<layout_via> vias;
    layout_port input, output;
};

// The layout of `line`; false (nothing written) when it is no coupled form with positive
// widths, gaps and lengths on a physical medium.
bool coupled_layout_of(const transline& line, coupled_layout& layout);
