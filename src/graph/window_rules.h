#pragma once
// The small rules of the frequency and time graph windows that are worth testing without a
// window: the marker lists that a right click edits, the columns a window hands to the text
// table, and where a chart marker sits relative to the chart.
#include "design/graph_records.h"

// The count after adding a marker: one more, and the 21st restarts the list at 1 (the new
// marker overwrites marker 1 and the earlier ones drop out).
int next_marker_count(int count);

// The Cartesian marker (1..cmarkn) whose readout position, plot left + plot width times its
// stored horizontal fraction, lies within 4 pixels of mx; 0 when none. The first match wins.
int cartesian_marker_at(const data& d, int mx);
// The chart marker (1..smarkn) whose screen point lies within 30 pixels of (mx, my) in both
// directions; 0 when none.
int chart_marker_at(const data& d, int mx, int my);

// Removes marker i (1-based) of the Cartesian (chart false) or chart list: the later markers
// move down one number with their fractions, points and texts.
void delete_marker(data& d, bool chart, int i);

// Adds a Cartesian marker at (mx, my): the count steps by next_marker_count, the point and its
// fractions of the plot width and height (from the plot origin) are stored. Returns its number.
int add_cartesian_marker(data& d, int mx, int my);
// Adds a chart marker at (mx, my): the fractions of the chart radius r = min(width, height +
// 20) / 2 from the chart centre (the halvings of integer sizes truncate; the fraction itself
// is real, so that the marker keeps its place when the window is resized).
int add_chart_marker(data& d, int mx, int my);

struct text_columns {
    int a = -1, b = -1, c = -1;
    friend bool operator==(const text_columns&, const text_columns&) = default;
};

// The columns of the frequency window's text table. Three-trace mode: traces 0, 1, 2 when dB
// is shown and the chart is not polar, else 3, 4, 5; otherwise magnitude 0 (dB, not polar) or
// 3, phase 1 (degrees or polar) or 4, delay 2. A column is present only when its box is ticked.
text_columns frequency_text_columns(const data& d, bool first, bool second, bool third);
// The time window's: step 0, ramp 1, impulse 2, each when its box is ticked and visible.
text_columns time_text_columns(bool step, bool ramp, bool impulse);
