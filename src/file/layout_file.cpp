/*
 * Reads the saved window layout as a fixed sequence of numbered lines, fits the values to the
 * present desktop and writes them back. Reading leaves an entry empty where the text has no line
 * for it, and emptiness is carried through: checked_layout adjusts only entries that are present,
 * and layout_within_limits accepts missing ones. The latter restates the bounds of the clamp
 * functions, so the two have to change together.
 */
#include "file/layout_file.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <memory>

#include "file/line_chunks.h"
#include "platform/atomic_file.h"
#include "platform/file_read.h"

namespace calvera::file {

namespace {

// Both the check and the limit test ask this, so a new on/off line is added here once.
bool switch_line(layout_line line) {
    return line == line_embedded_windows || line == line_options_panel || line == line_embedded_before_vanter ||
           line == line_vanter_mode;
}

}  // namespace

layout_read read_layout_text(std::string_view text) {
    layout_read r;
    for (auto& line : r.lines) {
        // Each call takes the next line off the front of `text`; when none is left, the remaining
        // entries stay empty.
        if (const auto chunk = next_line_chunk(text)) line = parse_int(*chunk);
    }
    return r;
}

std::optional<layout_read> read_layout_file(const std::string& path) {
    // Twelve lines of at most 99 characters are all the reader ever looks at.
    const std::optional<std::string> text = calvera::platform::read_file_head(path, layout_line_count * line_chunk);
    if (!text) return std::nullopt;
    return read_layout_text(*text);
}

bool write_layout_file(const std::string& path, const layout_values& values) {
    std::string text;
    for (const int v : values) text += std::to_string(v) + "\n";
    // The write returns an error text, so an empty one means success.
    return calvera::platform::write_file_atomically(path, text).empty();
}

int clamp_layout_top(int top, const TRect& desktop) {
    // Summed in long long, so extreme coordinates cannot overflow. On a desktop from 0 with height
    // 1080, a top of 2000 becomes 980 and -50 becomes 0.
    const long long lo = desktop.Top;
    const long long hi = static_cast<long long>(desktop.Top) + desktop.Height() - 100;
    // The lower bound wins on a desktop lower than 100 pixels: the title stays reachable.
    return static_cast<int>(std::max(lo, std::min<long long>(top, hi)));
}

int clamp_layout_left(int left, const TRect& desktop, int window_width) {
    // Keeps 100 pixels of the window on the desktop at either side: with a desktop 0 to 1920 and a
    // window 800 wide, left stays within -700 to 1820.
    const long long lo = static_cast<long long>(desktop.Left) - window_width + 100;
    const long long hi = static_cast<long long>(desktop.Left) + desktop.Width() - 100;
    return static_cast<int>(std::max(lo, std::min<long long>(left, hi)));
}

int clamp_layout_extent(int extent, int minimum, int desktop_extent) {
    // The minimum is applied last and wins over a smaller desktop: extent 900, minimum 400 and
    // desktop 300 give 400. std::clamp would be undefined with such crossed bounds.
    return std::max(minimum, std::min(extent, desktop_extent));
}

layout_read checked_layout(const layout_read& read, const layout_limits& limits) {
    layout_read out = read;
    auto& v = out.lines;
    if (v[line_top]) v[line_top] = clamp_layout_top(*v[line_top], limits.desktop);
    if (v[line_left]) v[line_left] = clamp_layout_left(*v[line_left], limits.desktop, limits.window_width);
    if (v[line_embedded_client_height])
        v[line_embedded_client_height] =
            clamp_layout_extent(*v[line_embedded_client_height], limits.min_client_height, limits.desktop.Height());
    if (v[line_embedded_client_width])
        v[line_embedded_client_width] =
            clamp_layout_extent(*v[line_embedded_client_width], limits.min_client_width, limits.desktop.Width());
    for (const layout_line line : {line_border_style, line_window_state}) {
        // These numbers are choices, not amounts, so one out of range is dropped instead of moved
        // to a neighbouring choice.
        if (v[line] && (*v[line] < 0 || *v[line] > 2)) v[line].reset();
    }
    for (int i = 0; i < layout_line_count; ++i) {
        const auto line = static_cast<layout_line>(i);
        if (!switch_line(line) || !v[i]) continue;
        // The options panel counts as on only for 1, the other switches for anything but 0: a
        // stored 5 gives 0 for the panel and 1 for the rest.
        v[i] = line == line_options_panel ? (*v[i] == 1 ? 1 : 0) : (*v[i] != 0 ? 1 : 0);
    }
    return out;
}

bool layout_within_limits(const layout_read& checked, const layout_limits& limits) {
    const auto& v = checked.lines;
    const TRect& d = limits.desktop;
    auto within = [](const std::optional<int>& value, long long lo, long long hi) {
        return !value || (*value >= lo && *value <= hi);
    };
    // The upper bound is raised to the lower one where they cross, matching the clamps, so a
    // checked layout passes on a tiny desktop too.
    const long long top_hi = std::max<long long>(d.Top, static_cast<long long>(d.Top) + d.Height() - 100);
    const long long left_lo = static_cast<long long>(d.Left) - limits.window_width + 100;
    const long long left_hi = std::max(left_lo, static_cast<long long>(d.Left) + d.Width() - 100);
    const long long height_hi = std::max(limits.min_client_height, d.Height());
    const long long width_hi = std::max(limits.min_client_width, d.Width());
    bool ok = within(v[line_top], d.Top, top_hi) && within(v[line_left], left_lo, left_hi) &&
              within(v[line_embedded_client_height], limits.min_client_height, height_hi) &&
              within(v[line_embedded_client_width], limits.min_client_width, width_hi) &&
              within(v[line_border_style], 0, 2) && within(v[line_window_state], 0, 2);
    for (int i = 0; i < layout_line_count; ++i) {
        if (switch_line(static_cast<layout_line>(i))) ok = ok && within(v[i], 0, 1);
    }
    return ok;
}

}  // namespace calvera::file
