#pragma once
// Where result windows go: the cascade of newly shown windows, the offsets between a floating
// window and the same window embedded in the main window, and the floating tile. Pure
// arithmetic on numbers read from the main window beforehand; no form is touched here, so every
// rule can be checked with plain numbers.
#include <vector>

#include "platform/controls_types.h"
#include "platform/forms.h"

namespace calvera::ui {

// The cascade state (the program-wide ints of main_state.h, gathered).
struct CascadeState {
    int origin_x = 0;  // just below the main window; position 0 while it is in the upper half
    int origin_y = 0;
    int x = 0;  // left and top of position 0
    int y = 0;
    int width = 0;  // outer size given to every placed window
    int height = 0;
    int step = 20;    // distance between two positions, in x and in y
    int index = 0;    // position of the last placed window; -1 after a reset
    int count = 4;    // positions before the cascade starts over
};

// The cascade ints as they are now, and writing them back.
CascadeState current_cascade();
void store_cascade(const CascadeState& c);

// What the placement reads of the main window.
struct MainPlacement {
    TRect bounds;  // outer rectangle on the screen
    int client_width = 0;
    int client_height = 0;
    TWindowState state = wsNormal;
    TRect monitor;  // the monitor that holds the main window
    int screen_width = 0;  // the primary screen's size
    int screen_height = 0;
    int panel_mask_height = 0;
    int design_client_height = 0;
    bool embedded = false;  // result windows are embedded in the main window

    int frame_height() const { return bounds.Height() - client_height; }
    bool upper_half() const { return bounds.Top < screen_height / 2; }
};

// Positions before the cascade starts over: (monitor height - design client height) / 20 - 10,
// held to 4 ... 18.
int cascade_count_for(int monitor_height, int design_client_height);

// The start of a new cascade from the main window's state; a cascade under way (index not 0)
// keeps its start.
void compute_cascade_origin(CascadeState& c, const MainPlacement& m);

// The cascade reset of a rearrangement: index -1 and, in floating mode, the origin just below
// the main window (from the screen's corner when the main window is in the lower half).
void reset_cascade(CascadeState& c, const MainPlacement& m);

// The next cascade place for one window, advancing the index. `shown` says whether the window
// exists and is visible (a visible one keeps the index unless `recascade`); `continue_run`
// false starts again at position 0. The result is the window's outer rectangle in the
// coordinates it has when the place is given: the screen's for a floating window (in embedded
// mode it is shown and embedded afterwards), the embedding area's for a re-cascaded embedded
// one.
TRect next_cascade_place(CascadeState& c, const MainPlacement& m, bool shown, bool continue_run, bool recascade);

// The distance d between a floating window's top and the same window's top embedded in the
// main window: the main window's top, its frame height and the mask panel's height.
int embedded_offset(const MainPlacement& m);
// A floating window's rectangle as an embedded window (moved up by d and left by the main
// window's left), and back (moved down by d, a minimised one by a further d + 10, and right by
// the main window's left).
TRect embedded_rect(const TRect& floating, const MainPlacement& m);
TRect floating_rect(const TRect& embedded, const MainPlacement& m, bool minimized);

// The largest strip of the work area below, right of, above or left of the main window's outer
// rectangle (10 pixels away from it) that is at least 200 x 150; empty when there is none or
// `main_window` is empty.
TRect tile_room_beside(const TRect& work_area, const TRect& main_window);

// The screen rectangles of `count` floating windows tiled: in the strip of the work area beside
// the main window (`main_window`, its outer rectangle while it is not maximised, else empty),
// so that it covers none of them; without such a strip as the embedded windows of the main
// window maximised on `work_area` would be: a sizeable frame of `frame` with a menu bar of
// `menu_height`, its embedding area further reduced by `insets` (the aligned controls other
// than the mask panel: left, top, right and bottom widths).
std::vector<TRect> floating_tile_places(const TRect& work_area, const FrameMetrics& frame, int menu_height,
                                        const TRect& insets, int count, TTileMode mode, const TRect& main_window);

// Where a floating window goes when the main window grows downwards from `before` to `after`
// (its message strip opening): a window whose top edge stood at or below the old bottom edge
// and is now under the grown window, beside it in x, moves down by the growth, so that its
// title bar stays in view with the distance it had; any other window stays.
TRect below_grown_window(const TRect& window, const TRect& before, const TRect& after);

// The active-window slot of an item of the "Active Implementation" group: 0→0, 1→1, 2→6, 3→2,
// 4→3, 5→7, 6→4, 7→5, 8→8; any other value is returned unchanged.
int active_window_slot(int index);

}  // namespace calvera::ui
