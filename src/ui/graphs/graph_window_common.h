#pragma once
// What the frequency and time graph windows share: building their tool row and text box, the
// row metrics of the main window, the C key that copies, and the frozen-copy slot search.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "design/graph_records.h"
#include "platform/controls.h"

// The least client height the user may size a response window to: below it the axis numbers of
// the value axes run into each other and the caption rows into the chart.
inline constexpr int least_response_client_height = 300;
// The least client width of a time-response window: its foot row holds the design's title, the
// axis caption and the time stamp side by side.
inline constexpr int least_time_client_width = 560;

struct tool_row_metrics {
    int h = 0;  // row height: the main window's "Print" height + 1
    int w = 0;  // button width: that button's width, at most 40
    int g = 2;  // gap
};
tool_row_metrics main_tool_row();

TButton* make_button(TForm* form, TWinControl* parent, const char* name, const char* caption, const char* hint);
TCheckBox* make_check(TForm* form, const char* name, const char* caption, const char* hint, int width);
TImage* make_image(TForm* form, const char* name);
// The readout box and cursor line lie under the mouse while the user drags: the mouse events
// that reach them are handed to the form at the form's coordinates, so that releasing the button
// over them still ends the readout.
void pass_mouse_to_form(TImage* image, TForm* form);

// The text box of a graph window: the group box `DataBox` (hidden) with its memo `DataText` and
// the buttons "Print", "Copy", "Save" and "Close" under it.
struct text_box_controls {
    TGroupBox* box;
    TMemo* memo;
    TButton* print;
    TButton* copy;
    TButton* save;
    TButton* close;
};
text_box_controls make_text_box(TForm* form, const char* memo_hint);
// Replaces the memo's lines in one update.
void fill_text_box(TMemo* memo, const std::vector<std::string>& lines);

// Redraws the stored readout of every marker of the record's list (the chart list on a Smith or
// polar chart, the Cartesian one otherwise) with the marker bytes set for the duration, then
// hides the readout images.
struct data;
void redraw_marker_readouts(TCustomForm& window, TImage* note, TImage* line, data& record);

// The text box: lays out its memo and the four buttons under it for the client height.
void layout_text_box(TGroupBox* box, TMemo* memo, TButton* print, TButton* copy, TButton* save, TButton* close,
                     int client_height);

// Every control's key-down and the form's key-press run `copy` for the C key, whatever the
// modifiers.
void bind_copy_key(TForm* form, std::function<void()> copy);

// The main window's graph limits from its range edits while no range handler has copied them
// yet (a fresh start shows the edits without running their handlers).
class TMain;
void take_unread_graph_limits(TMain& main);

// A byte of a window's option block, read and written through a block that may be absent.
inline bool flag_on(const data_init* s, int i) { return s != nullptr && s->flag[i] != 0; }
inline void set_flag(data_init* s, int i, bool on) {
    if (s != nullptr) s->flag[i] = on ? 1 : 0;
}

// The embedded-window rules of a resize: a maximised child narrower than the main window's
// client width - 10 returns to normal; a changed state refreshes the main window's controls.
void follow_child_window_state(TForm* form, int& last_state);

// The first of the table's slots that is empty or holds a hidden window, -1 when all hold
// visible windows.
template <class T, std::size_t N>
int free_frozen_slot(const std::array<TRef<T>, N>& table) {
    for (std::size_t i = 0; i < N; ++i)
        if (table[i].get() == nullptr || !table[i]->Visible()) return static_cast<int>(i);
    return -1;
}
