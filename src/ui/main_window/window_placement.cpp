/*
 * Computes where result windows go: cascade positions, the conversion between floating and
 * embedded coordinates, and the rectangles for tiling. Only current_cascade and store_cascade
 * touch the shared cascade variables; the other functions work on their arguments, so a caller
 * loads a state, passes it on with a MainPlacement and stores it afterwards. A new cascade starts
 * with reset_cascade, and next_cascade_place then advances the index from call to call.
 */
#include "ui/main_window/window_placement.h"

#include <algorithm>

#include "ui/main_window/main_state.h"

namespace calvera::ui {

CascadeState current_cascade() {
    // The values are matched by position, so their order must follow the fields of CascadeState.
    return {cascade_origin_x, cascade_origin_y, cascade_x,     cascade_y,    cascade_width,
            cascade_height,   cascade_step,     cascade_index, cascade_count};
}

void store_cascade(const CascadeState& c) {
    cascade_origin_x = c.origin_x;
    cascade_origin_y = c.origin_y;
    cascade_x = c.x;
    cascade_y = c.y;
    cascade_width = c.width;
    cascade_height = c.height;
    cascade_step = c.step;
    cascade_index = c.index;
    cascade_count = c.count;
}

int cascade_count_for(int monitor_height, int design_client_height) {
    // With heights 1080 and 600 this is 480 / 20 - 10 = 14 positions; with 768 and 600 it is 8 -
    // 10 = -2, raised to 4.
    return std::clamp((monitor_height - design_client_height) / 20 - 10, 4, 18);
}

namespace {

// Position 0 is the origin while the main window is in the upper half, else the screen's corner.
void take_origin(CascadeState& c, const MainPlacement& m) {
    if (m.upper_half()) {
        c.x = c.origin_x;
        c.y = c.origin_y;
    } else {
        c.x = 0;
        c.y = 0;
    }
}

}  // namespace

void compute_cascade_origin(CascadeState& c, const MainPlacement& m) {
    // A cascade already under way keeps its start, or its later windows would fall out of line.
    if (c.index != 0) return;
    if (m.state == wsMaximized && !m.embedded) {
        c.y = m.design_client_height + m.frame_height() + 10;
        c.x = m.bounds.Width() / 8;
        return;
    }
    // A minimised window, or a maximised one with embedded windows, leaves the start as it was.
    if (m.state != wsNormal) return;
    take_origin(c, m);
}

void reset_cascade(CascadeState& c, const MainPlacement& m) {
    // One before the first position, because next_cascade_place adds 1 before it places. Set ahead
    // of the return, so embedded cascades restart too, from their present start.
    c.index = -1;
    if (m.embedded) return;
    // Outside the normal state the actual height says nothing about the room the controls need, so
    // the design height stands in.
    const int h = m.state == wsNormal ? m.bounds.Height() : m.design_client_height + m.frame_height();
    c.origin_y = m.monitor.Top + m.bounds.Top + h + 10;
    // An eighth of the main window's width, unless centring gives less: screen 1920, cascade 600
    // and window 800 give min(660, 100) = 100.
    c.origin_x = m.monitor.Left + std::min(m.screen_width / 2 - c.width / 2, m.bounds.Width() / 8);
    take_origin(c, m);
}

TRect next_cascade_place(CascadeState& c, const MainPlacement& m, bool shown, bool continue_run, bool recascade) {
    // A count below 1 cannot come from the start-up values; it is read as one position so that
    // the modulo below stays defined.
    const int count = std::max(c.count, 1);
    if (!continue_run) {
        c.index = 0;
    } else if (!shown || recascade) {
        // Wraps round: with a count of 4, index 3 is followed by 0. A window already on show keeps
        // the current index unless the cascade is being redone.
        c.index = (c.index + 1) % count;
    }
    int left = c.x + c.index * c.step;
    int top = c.y + c.index * c.step;
    if (m.embedded && !recascade) top += m.panel_mask_height + m.frame_height();
    // The start includes the monitor's corner, which child coordinates must not contain.
    if (m.embedded) {
        left -= m.monitor.Left;
        top -= m.monitor.Top;
    }
    const int limit = m.embedded ? m.bounds.Height() : m.monitor.Top + m.screen_height;
    // This window keeps the place computed above; the index 0 takes effect for the next one, which
    // continues at position 1.
    if (top >= limit - 20) c.index = 0;
    if (m.embedded) {
        if (m.bounds.Left >= m.monitor.Left + m.screen_width) {
            left -= m.monitor.Width();
        } else if (m.bounds.Top >= m.monitor.Top + m.screen_height) {
            top -= m.monitor.Height();
        }
    }
    return {left, top, left + c.width, top + c.height};
}

// The vertical distance between screen and child coordinates. Both conversions below use it, so
// that they undo each other for a window that is not minimised.
int embedded_offset(const MainPlacement& m) { return m.bounds.Top + m.frame_height() + m.panel_mask_height; }

namespace {

TRect moved(const TRect& r, int dx, int dy) { return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}; }

}  // namespace

TRect embedded_rect(const TRect& floating, const MainPlacement& m) {
    return moved(floating, -m.bounds.Left, -embedded_offset(m));
}

TRect floating_rect(const TRect& embedded, const MainPlacement& m, bool minimized) {
    const int d = embedded_offset(m);
    return moved(embedded, m.bounds.Left, minimized ? 2 * d + 10 : d);
}

TRect tile_room_beside(const TRect& work_area, const TRect& main_window) {
    constexpr int gap = 10;
    constexpr int least_width = 200, least_height = 150;
    // An empty rectangle means no room beside; the tiling passes one when the main window is not
    // in its normal state.
    if (main_window.Width() <= 0 || main_window.Height() <= 0) return {};
    const TRect& w = work_area;
    const TRect& m = main_window;
    // A strip can come out with a negative size where the main window reaches the edge; the least
    // sizes below reject it.
    const TRect strips[] = {
        {w.Left, std::max(w.Top, m.Bottom + gap), w.Right, w.Bottom},    // below
        {std::max(w.Left, m.Right + gap), w.Top, w.Right, w.Bottom},     // right
        {w.Left, w.Top, w.Right, std::min(w.Bottom, m.Top - gap)},       // above
        {w.Left, w.Top, std::min(w.Right, m.Left - gap), w.Bottom},      // left
    };
    TRect best{};
    long long best_area = 0;
    for (const TRect& r : strips) {
        if (r.Width() < least_width || r.Height() < least_height) continue;
        const long long area = static_cast<long long>(r.Width()) * r.Height();
        // On equal areas the earlier strip wins. In a work area of 1920 by 1040 with the main
        // window at 0, 0, 800, 600, below gives 1920 * 430 = 825600 and right 1110 * 1040 =
        // 1154400, so right is taken.
        if (area > best_area) {
            best = r;
            best_area = area;
        }
    }
    return best;
}

std::vector<TRect> floating_tile_places(const TRect& work_area, const FrameMetrics& frame, int menu_height,
                                        const TRect& insets, int count, TTileMode mode, const TRect& main_window) {
    const TRect beside = tile_room_beside(work_area, main_window);
    if (beside.Width() > 0) return tile_rectangles(beside, count, mode);
    // The embedding area of the maximised frame, on the screen.
    const TRect area{work_area.Left + frame.border + insets.Left,
                     work_area.Top + frame.border + frame.caption + menu_height + insets.Top,
                     work_area.Right - frame.border - insets.Right, work_area.Bottom - frame.border - insets.Bottom};
    // Insets larger than the area give an empty room instead of a negative size.
    const TRect room{area.Left, area.Top, std::max(area.Right, area.Left), std::max(area.Bottom, area.Top)};
    return tile_rectangles(room, count, mode);
}

TRect below_grown_window(const TRect& window, const TRect& before, const TRect& after) {
    const int growth = after.Bottom - before.Bottom;
    const bool beside = window.Left < after.Right && window.Right > after.Left;
    // Only a window whose top lies in the newly covered band moves. If the bottom goes from 600 to
    // 700, a top of 610 becomes 710, while 590 and 720 stay.
    if (growth <= 0 || !beside || window.Top < before.Bottom || window.Top >= after.Bottom) return window;
    return moved(window, 0, growth);
}

int active_window_slot(int index) {
    static constexpr int slots[] = {0, 1, 6, 2, 3, 7, 4, 5, 8};
    // The table reorders 0 to 8 without repeats, for example 2 to 6; an index outside it is
    // returned unchanged.
    if (index < 0 || index > 8) return index;
    return slots[index];
}

}  // namespace calvera::ui
