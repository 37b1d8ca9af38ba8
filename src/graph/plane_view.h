#pragma once
// View arithmetic of the s-plane and z-plane windows: the data point under the mouse, zoom
// clicks, dragging the view, the square re-anchor correction, the latch of the poles and zeros
// under the pointer and the comparison of a plane with its base. The windows only wire these to
// their mouse handlers.
#include <functional>

#include "design/graph_records.h"

// A point of the plane in data units (real, imaginary).
struct plane_value {
    double re = 0;
    double im = 0;
};

// The four edges of the drawn view: vertical bottom and top (curve 0), horizontal left and right
// (curve 12).
struct plane_edges {
    double bottom = 0, top = 0, left = 0, right = 0;
};
plane_edges drawn_edges(const data& d);

// The point under the pixel (X, Y) from the drawn edges and the plot area. With `left_from_user`
// the horizontal term starts at the user's left limit instead of the drawn one (square mode
// after the first zoom click).
plane_value plane_point_at(const data& d, int X, int Y, bool left_from_user = false);

// One zoom click at `p`: `zoom_in` (left button) shrinks the view to 2/3 about p, otherwise
// (right button) widens it by 3/2. The user limits of curves 0, 1 and 12 take the new edges and
// their set flags are raised; `frozen_limits` (the page kind's freeze flag) copies the user
// limits of all 13 curves and the division counts into the frozen tables.
struct frozen_plane_limits {
    std::uint8_t* frozen = nullptr;
    double* minimum = nullptr;  // 13 entries
    double* maximum = nullptr;
    int* divisions = nullptr;
    int* divisions_x = nullptr;
};
frozen_plane_limits splane_frozen_limits();
frozen_plane_limits zplane_frozen_limits();
void zoom_plane_view(data& d, plane_value p, bool zoom_in, const frozen_plane_limits& frozen);

// The state of a view drag from its press.
struct plane_drag {
    plane_value start;     // the data point pressed
    plane_edges edges;     // the drawn edges at the press
    double square_offset = 0;
};
// The press: the point and the drawn edges, and in square mode the horizontal offset
// (X - plot left) ((right - left) - (top - bottom)) / plot width.
plane_drag start_plane_drag(const data& d, int X, int Y, bool square);
// The point under (X, Y) measured against the edges of the press (in square mode the horizontal
// scale is the vertical range plus the square offset).
plane_value plane_drag_point(const data& d, const plane_drag& drag, int X, int Y, bool square);
// Moves the view so that the pressed point follows the pointer: every user limit becomes its
// edge at the press - current point + pressed point; set flags and frozen limits as for a zoom.
void drag_plane_view(data& d, const plane_drag& drag, plane_value current, const frozen_plane_limits& frozen);

// The most corrections of the square re-anchor.
inline constexpr int square_reanchor_passes = 30;
// After a zoom click in square mode the scaler squares the axes and the clicked real value
// drifts from under the pointer: while it lies more than `tolerance` away, both horizontal user
// limits move by 5/9 of the difference and `repaint` redraws (and rescales) the page; at most 30
// passes. Returns the passes made.
int reanchor_square_view(data& d, int X, double clicked_re, double tolerance,
                         const std::function<void(data&)>& repaint);

// How near (pixels, both directions) the pointer must be to a mark to touch it.
inline constexpr int plane_touch_pixels = 6;
// The set (0 poles, 1 zeros) of the last mark within reach of (mx, my), -1 for none.
int touched_plane_set(const data& d, int mx, int my);

// The latch of a press: clears the latch fields of both sets, then for every root within reach
// writes its index (`prilat`), its conjugate (`altlat`), its mirror partner (`pralat`) and the
// conjugate's mirror partner (`alalat`), for zeros with `quad_partners` also the mirror zeros
// (`prqlat`, `alqlat`), and raises `mcap`. The scan runs to the end: the last root within reach
// wins, and a pole and a zero may both be latched. True when anything was latched.
bool latch_plane_roots(data& d, int mx, int my, bool quad_partners);
// Clears the latch fields and the first-move bytes (a release with no button held).
void clear_plane_latch(data& d);

// Compares a plane with its base: clears `modplane` and `lmoved`; sets `modplane` and returns
// when the base holds more poles or zeros; otherwise `lmoved` is raised when a root without a
// mirror partner differs from its base, and `modplane` with it.
void compare_pole_zero_sets(data& record, const data& base);
