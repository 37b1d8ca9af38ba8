/*
 * Stores a window layout as text, one integer per line, and limits a window's position to a
 * desktop rectangle. Reading passes each chunk of the file through the clamping conversion, so
 * values written here read back unchanged. The two position limits stand apart from the file code
 * and keep part of the window on the desktop.
 */
#include "ui/layout_file.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <memory>

#include "platform/atomic_text_file.h"

namespace calvera::ui {

namespace {

struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using file_ptr = std::unique_ptr<std::FILE, file_closer>;

// One read as fgets into a buffer of 100 characters: at most 99 characters, stopping after a
// line end. Empty when nothing could be read (end of file).
std::optional<std::string> read_chunk(std::FILE* f) {
    char buf[100];
    if (std::fgets(buf, sizeof buf, f) == nullptr) return std::nullopt;
    return std::string(buf);
}

}  // namespace

int atol_clamped(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Holding the value at INT_MAX + 1 keeps a long digit string from overflowing, yet lets
        // -2147483648 through exactly: 2147483648 is kept, then negated.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::optional<layout_read> read_layout_file(const std::string& path) {
    file_ptr f(std::fopen(path.c_str(), "r"));
    if (!f) return std::nullopt;
    layout_read r;
    for (auto& line : r.lines) {
        // Past the end of the file an entry keeps its initial value; text without a leading number
        // gives 0, and a line over 99 characters runs on into the next entry.
        if (const auto chunk = read_chunk(f.get())) line = atol_clamped(*chunk);
    }
    return r;
}

bool write_layout_file(const std::string& path, const layout_values& values) {
    std::string text;
    for (const int v : values) text += std::to_string(v) + "\n";
    return calvera::platform::write_text_file_atomically(path, text);
}

int clamp_layout_top(int top, const TRect& desktop) {
    const long long lo = desktop.Top;
    const long long hi = static_cast<long long>(desktop.Top) + desktop.Height() - 100;
    // The lower bound wins on a desktop lower than 100 pixels: the title stays reachable.
    return static_cast<int>(std::max(lo, std::min<long long>(top, hi)));
}

int clamp_layout_left(int left, const TRect& desktop, int window_width) {
    // With Left 0, a desktop 1920 wide and a window 800 wide, left may run from -700 to 1820, so
    // 100 pixels stay visible.
    const long long lo = static_cast<long long>(desktop.Left) - window_width + 100;
    const long long hi = static_cast<long long>(desktop.Left) + desktop.Width() - 100;
    return static_cast<int>(std::max(lo, std::min<long long>(left, hi)));
}

}  // namespace calvera::ui
