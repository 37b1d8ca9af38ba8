#pragma once
// The rubber-band copy of the circuit and transfer-function windows: the user drags a dotted
// rectangle over the drawing and copies just that region to the clipboard as a picture. The
// window's mouse handlers keep the selection in its `copy` record (circuit/copy.h):
//   press:   box_drawn = selected = 0, dragging = 1, start = down = the point, size 2 x 2;
//   move:    nothing unless dragging and 2 pixels or more away from the press in x or y; then
//            selected = 1, erase_box, repaint, draw_box;
//   release: dragging = 0.
// A copy command with `selected` set calls copy_to_clipboard and repaints; without it the
// window's painter draws the whole picture into graphics's MonClip.
#include <functional>

#include "circuit/copy.h"
#include "platform/controls.h"

// The rectangle a selection copies: normalised (a drag up or left gives a negative size) and
// clipped to the client area. Empty (Width or Height 0 or less) when nothing is left.
TRect selection_rect(const ::copy& record, int client_width, int client_height);

// Whether a pointer move to (x, y) takes part in a drag: the button is held and the pointer is
// 2 pixels or more from the press in x or in y.
bool drag_moved(const ::copy& record, int x, int y);

// A left-button press at (x, y) starts a selection.
void press_selection(::copy& record, int x, int y);
// A pointer move with the button held: in an inactive window the drag ends; otherwise, once
// the pointer is 2 pixels or more from the press, the old box is erased, the window repaints
// and the new box is drawn. True when it drew a box.
bool drag_selection(::copy& record, TCustomForm& window, TPoint point);
// The same, where the caller says whether the drag's surface counts as active (a window drawn
// into a panel's view is never active itself, but the view is where the user drags).
bool drag_selection(::copy& record, TCustomForm& window, TPoint point, bool active);
// The same for a drawing shown on another picture than the window's own (the design panel's
// view of a hidden window): `active` says whether the form the user works in is active, the box
// is drawn on `onto` and `repaint` draws the picture again.
bool drag_selection(::copy& record, bool active, TCanvas& onto, const std::function<void()>& repaint, TPoint point);
// Forgets the selection and the box (dragging, selected and box_drawn cleared).
void end_selection(::copy& record);

// Points the drawing canvas at the window and draws the dotted rectangle from the drag start
// to 3 pixels short of the point; the rectangle drawn is remembered and box_drawn set.
void draw_box(::copy& record, TCustomForm& window, TPoint point);
void draw_box(::copy& record, TCanvas& onto, TPoint point);
// Draws the rectangle last drawn (its own position and size) over in the window colour, then
// sets the pen to the window-text colour.
void erase_box(::copy& record, TCustomForm& window);
void erase_box(::copy& record, TCanvas& onto);
// Puts the selected region of the window, less the dotted outline and with a one-pixel blank
// border, on the clipboard as a picture, and ends the selection (dragging and selected
// cleared). A selection with nothing inside the client area puts nothing there. The scroll bar
// does not change the result.
void copy_to_clipboard(::copy& record, TCustomForm& window, TScrollBar* bar);
// The same from another picture of the drawing (`from`, of the given client size).
void copy_to_clipboard(::copy& record, TCanvas& from, int client_width, int client_height);
