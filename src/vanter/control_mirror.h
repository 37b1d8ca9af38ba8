#pragma once
// The two engines of the design panel's view frames, as data. A view frame is a skin over a
// hidden result window whose controls bear the same names:
//
// - the mirror engine copies the state of the window's controls onto the frame's: rows of
//   same-named controls, each with the properties it takes in order and a rule that runs after
//   each pair (a colour the frame forces, a box shown only while another is);
// - the forward engine passes a user's action on a frame control to the window's control of
//   the same name (its check state, item index or scroll position copied, or its click run),
//   behind a guard, and then asks for a follow-up: none, a view refresh, a panel update, or both.
#include <functional>
#include <vector>

#include "platform/controls.h"

namespace calvera::vanter {

enum class control_prop {
    caption, visible, left, top, width, height,
    // the check of a check box or radio button (a radio button's partners are cleared)
    checked,
    tab_order, parent_color, color, lines,
    // the chosen item (radio group, combo box, list box; a combo box without a chosen item takes
    // the other's text as well), the item list (combo box, list box), the text (edit)
    item_index, items, text,
    // the scroll position with the other's range; the scroll position alone, the target's range
    // widened only as far as the position needs
    position, scroll_place,
    // a label's transparency, the font size, whether the control takes input, whether a panel
    // shows its parent's background
    transparent, font_size, enabled, parent_background
};

// One property of `from` onto `to`. A property the pair does not have (a checked state of a
// button, the lines of a box) is left alone. Checks, choices, texts and positions are set
// through the ordinary properties, so the target's own change or click handler runs when the
// value changes.
void copy_prop(const TControl& from, TControl& to, control_prop p);

struct mirror_row {
    std::vector<const char*> names;
    std::vector<control_prop> props;
    // Runs after the copies of each pair (may be empty).
    std::function<void(const TControl& from, TControl& to)> after;
};

// Each row in order, each name in order: the properties of `from`'s control of that name onto
// `to`'s. A name missing on either side is skipped.
void mirror_controls(const TComponent& from, TComponent& to, const std::vector<mirror_row>& rows);

// `paint`: the window paints, then the main window repaints; `refresh_paint`: a view refresh
// first; `paint_if_idle`: the window paints unless a copy onto the frame runs (no main repaint).
enum class follow_up { none, refresh, update, both, paint, refresh_paint, paint_if_idle };

struct forward_rule {
    enum kind { copy_checked, copy_item_index, copy_position, click, copy_text };
    const char* control;
    kind action = click;
    follow_up then = follow_up::none;
    int refreshes = 1;  // how many view refreshes a refresh follow-up runs
    int paints = 0;     // how often the window's paint handler runs after the action
};

struct forward_hooks {
    // The window the frame stands for (null: none; the action is dropped).
    std::function<TComponent*()> window;
    // True while the frame must not pass anything on (a copy onto the frame is running).
    std::function<bool()> blocked;
    std::function<void()> refresh;
    std::function<void()> update;
    // For the paint follow-ups: the window's paint, the main window's repaint, and whether a
    // copy onto the frame runs.
    std::function<void()> paint;
    std::function<void()> repaint;
    std::function<bool()> copying;
};

// Binds the click (check boxes, buttons, radio groups, list boxes) or change event (scroll
// bars, combo boxes, edits) of each rule's control on `frame` to the forwarding of its action.
void bind_forwarding(TComponent& frame, const std::vector<forward_rule>& rules, const forward_hooks& hooks);

// The forwarding of one rule's action now, as the bound event does.
void forward_action(TComponent& frame, const forward_rule& rule, const forward_hooks& hooks);

}  // namespace calvera::vanter
