#pragma once
// The design panel's active view as data: what the view copies from the active-circuit window
// it shows (its mirror rows, in their order: the frame's tab order follows from it), what each
// user action on the view carries back to that window (its forward rows), the controls whose C
// key copies the schematic, and the view's width.
#include <vector>

#include "vanter/control_mirror.h"
#include "vanter/panel_layout.h"

namespace calvera::vanter {

// The copy rows before the window's second layout pass: the three boxes.
const std::vector<mirror_row>& active_box_rows();
// The radio group "Frequency" of the sensitivity box.
const std::vector<mirror_row>& active_choice_rows();
// After the second layout pass: check boxes (in the panel's colour), the 25 buttons ("Freq",
// "Z in", "Time", "Exit", "Freeze", "Tavik >", "F(S)" and "Sens." kept hidden), the four
// lists with their items, labels, Q/Res, edits, scroll bar and the parts-list caption.
const std::vector<mirror_row>& active_control_rows();
// The netlist memo, copied only while the view's netlist box shows.
const std::vector<mirror_row>& active_netlist_rows();
// The buttons the view keeps hidden whatever the window shows.
bool active_button_kept_hidden(const char* name);

// What each user action on the view does to the window (the scroll bar and the picture's mouse
// events are not among them: they pass on also while a copy runs).
const std::vector<forward_rule>& active_forward_rules();
// The 27 controls whose key-down handler copies the schematic on the C key.
const std::vector<const char*>& active_copy_key_controls();

// A view frame's width for a result window of the given width (see view_frame_size).
constexpr int view_frame_width(int result_window_width) { return view_frame_size(result_window_width, 0).width; }

}  // namespace calvera::vanter
