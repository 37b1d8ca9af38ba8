#pragma once
// The window-layout file "pos.ini": twelve lines, each one decimal integer, that keep the main
// window's place, size, state and modes from one run to the next. Users copy and edit the file,
// so nothing read from it is used before checked_layout has brought it within range.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/controls_types.h"

namespace calvera::file {

inline constexpr const char* layout_file_name = "pos.ini";
inline constexpr int layout_line_count = 12;

// The lines in file order.
enum layout_line : int {
    line_top = 0,
    line_left,
    line_client_height,           // written, read and not used
    line_client_width,            // written, read and not used
    line_embedded_client_height,
    line_embedded_client_width,
    line_border_style,            // 0 none, 1 single, 2 sizeable
    line_window_state,            // 0 normal, 1 minimized, 2 maximized
    line_embedded_windows,
    line_options_panel,
    line_embedded_before_vanter,
    line_vanter_mode,
};

using layout_values = std::array<int, layout_line_count>;

// What a read found: a value for every line that could be read (a short file leaves the later
// lines empty).
struct layout_read {
    std::array<std::optional<int>, layout_line_count> lines;
};

// Reads the text as the C library's fgets reads into a 100-character buffer (at most 99
// characters a line, up to and including its line end), each line converted as atol converts:
// leading blanks skipped, an optional sign, the digits up to the first other character, 0 when
// there are none. A value beyond the int range is held at the nearest int, where atol's result
// would be undefined.
layout_read read_layout_text(std::string_view text);

// Reads the file as read_layout_text reads its text; empty when it does not open or cannot be
// read to its end (a read error), so that a damaged file is never half-applied.
std::optional<layout_read> read_layout_file(const std::string& path);

// Creates or empties the file and writes the twelve values, each as "%d\n". False when the
// file cannot be created or written.
bool write_layout_file(const std::string& path, const layout_values& values);

// atol's reading of a text, held within the int range.
int atol_clamped(std::string_view text);

// The stored top, kept within [desktop top, desktop top + desktop height - 100].
int clamp_layout_top(int top, const TRect& desktop);
// The stored left, kept within [desktop left - window width + 100, desktop left + desktop width - 100],
// so that at least 100 pixels of the window stay on the desktop.
int clamp_layout_left(int left, const TRect& desktop, int window_width);
// A stored client extent kept within [minimum, the desktop's extent]; the minimum wins on a
// desktop smaller than the form needs.
int clamp_layout_extent(int extent, int minimum, int desktop_extent);

// What the values are checked against: the desktop, the main window's width, and the smallest
// client the embedded-windows frame can have (the design panel it holds).
struct layout_limits {
    TRect desktop;
    int window_width = 0;
    int min_client_width = 0;
    int min_client_height = 0;
};

// The lines brought within range: top and left onto the desktop, the embedded client size
// within the desktop and at least the minimum, the border style and window state emptied
// unless one of their three values, and the four switches read as 0 or 1 (any non-zero value
// is on; the options-panel line is on only when it reads 1, as the program has always taken
// it). Empty lines stay empty.
layout_read checked_layout(const layout_read& read, const layout_limits& limits);

// True when every line of a checked layout is within the ranges checked_layout promises.
bool layout_within_limits(const layout_read& checked, const layout_limits& limits);

}  // namespace calvera::file
