#include "file/sonnet_options.h"

#include <cstring>
#include <string>

#include "file/line_grammar.h"

namespace calvera::file {

void copy_bounded_text(std::string_view text, char* room, std::size_t size) {
    if (size == 0) return;
    std::size_t n = std::min(text.size(), size - 1);
    // Never end inside a multi-byte character: step back over its continuation bytes.
    if (n < text.size())
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(room, text.data(), n);
    std::memset(room + n, 0, size - n);
}

void read_sonnet_options_text(std::string_view text, sonnet_options& o, int& filter_type, int& row) {
    for (const std::string& line : text_lines(text)) {
        const auto split = split_settings_line(line, row);
        if (!split) continue;
        row = split->row;
        const std::string& key = split->key;
        const std::string& value = split->value;
        auto flag = [&](std::uint8_t& b) { b = parse_int(value) != 0 ? 1 : 0; };
        if (key == "FilterType") filter_type = parse_int(value);
        else if (key == "lsoncellnum") flag(o.set_cell_count);
        else if (key == "lsoncellsiz") flag(o.set_cell_size);
        else if (key == "lsonbufsiz") flag(o.set_box_buffer);
        else if (key == "lsonboxsiz") flag(o.set_box_size);
        else if (key == "lsonsim") flag(o.simulate);
        else if (key == "lsonSym") flag(o.symmetry);
        else if (key == "lsonSnap") flag(o.snap);
        else if (key == "lsonDiag") flag(o.diagonal);
        else if (key == "lsonTun") flag(o.co_calibrated);
        else if (key == "imatchopt") o.matching_export = parse_int(value);
        else if (key == "ixsoncellnum") o.cells_x = parse_int(value);
        else if (key == "iysoncellnum") o.cells_y = parse_int(value);
        else if (key == "SonXcellnum") copy_bounded_text(value, o.cells_x_text, sonnet_text_size);
        else if (key == "SonYcellnum") copy_bounded_text(value, o.cells_y_text, sonnet_text_size);
        else if (key == "xsoncellsiz") o.cell_x = parse_real(value);
        else if (key == "ysoncellsiz") o.cell_y = parse_real(value);
        else if (key == "SonXbufsiz") {
            copy_bounded_text(value, o.buffer_x_text, sonnet_text_size);
            o.buffer_x = parse_real(o.buffer_x_text);
        } else if (key == "SonYbufsiz") {
            copy_bounded_text(value, o.buffer_y_text, sonnet_text_size);
            o.buffer_y = parse_real(o.buffer_y_text);
        } else if (key == "SonYboxsiz") o.box_y = parse_real(value);
        else if (key == "SonXboxsiz") o.box_x = parse_real(value);
    }
}

}  // namespace calvera::file
