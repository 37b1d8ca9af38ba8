// Fuzzes the two option files read at start-up with one input: the first half as
// "sonnetoptions.ini", the second as "filterotpions.ini", through their readers into the option
// records with the row index they share. The texts stay within their lines,
// every option read lies in its range, and the Sonnet options written back read the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "design/mode_flags.h"
#include "design/options_file.h"
#include "file/sonnet_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t half = size / 2;
    calvera::file::sonnet_options s;
    int filter_type = -1, row = 0;
    calvera::file::read_sonnet_options_text(all.substr(0, half), s, filter_type, row);
    // A text is its start value or at most its line, without the line's end; a line that is
    // not UTF-8 is read as Windows-1252, whose characters take up to three bytes each.
    const calvera::file::sonnet_options start;
    const std::string* texts[] = {&s.cells_x_text, &s.cells_y_text, &s.buffer_x_text, &s.buffer_y_text};
    const std::string* start_texts[] = {&start.cells_x_text, &start.cells_y_text, &start.buffer_x_text,
                                        &start.buffer_y_text};
    for (int i = 0; i < 4; ++i) {
        const std::string& text = *texts[i];
        if (text.size() > 3 * half && text != *start_texts[i]) __builtin_trap();
        if (text.find('\n') != std::string::npos || (!text.empty() && text.back() == '\r')) __builtin_trap();
    }
    for (std::uint8_t b : {s.set_cell_count, s.set_cell_size, s.set_box_buffer, s.set_box_size, s.simulate, s.symmetry,
                           s.snap, s.diagonal, s.co_calibrated})
        if (b > 1) __builtin_trap();
    // What "Save and Close" writes of these options reads back to the same text.
    bool finite = true;
    for (double v : {s.cell_x, s.cell_y, s.buffer_x, s.buffer_y, s.box_x, s.box_y})
        if (!std::isfinite(v)) finite = false;
    if (finite) {
        const std::string saved = calvera::file::sonnet_options_text(s);
        calvera::file::sonnet_options back;
        int back_type = -1, back_row = 0;
        calvera::file::read_sonnet_options_text(saved, back, back_type, back_row);
        if (calvera::file::sonnet_options_text(back) != saved) __builtin_trap();
    }
    program_options o;
    read_options_text(std::string(all.substr(half)), o, 1920, 1080, &row);
    if (o.length_units < 0 || o.length_units > 3) __builtin_trap();
    if (o.width < 0 || o.width > 1920 || o.height < 0 || o.height > 1080) __builtin_trap();
    if (o.freq_points < min_graph_points || o.freq_points > max_graph_points) __builtin_trap();
    if (o.time_points < min_graph_points || o.time_points > max_graph_points) __builtin_trap();
    if (o.manual_er.size() > static_cast<std::size_t>(er_manual_capacity)) __builtin_trap();
    for (int b : {o.embedded, o.embedded_basic, o.basic_panel})
        if (b < -1 || b > 1) __builtin_trap();
    return 0;
}
