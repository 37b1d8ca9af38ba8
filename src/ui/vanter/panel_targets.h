#pragma once
// Where a result window draws its screen picture: in the design panel's mode the panel's view
// window of each kind (lumped slot 0, distributed slot 0, the active window of the panel's slot,
// the transfer-function window) draws into the paint box of the panel's view frame of its kind
// instead of on itself; every other window, and every window outside the panel's mode, draws on
// itself.
class TForm;
class TImage;
class TScrollBar;

namespace calvera::ui {

// The paint box `window` draws into, or null when it draws on itself.
TImage* panel_paint_box(const TForm* window);
// The scroll bar that pans `window`'s drawing in the panel (the view frame's, for the lumped,
// distributed and active views), or null when the window uses its own.
TScrollBar* panel_scroll_bar(const TForm* window);

}  // namespace calvera::ui
