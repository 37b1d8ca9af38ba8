#pragma once
// The Sonnet export options and their file "sonnetoptions.ini": what the Sonnet options dialog
// saves and the start-up reads back, one key=value line each.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace calvera::file {

inline constexpr const char* sonnet_options_file_name = "sonnetoptions.ini";

struct sonnet_options {
    // The dialog's boxes.
    std::uint8_t set_cell_count = 0;   // "Set Num. Cells:"            lsoncellnum
    std::uint8_t set_cell_size = 0;    // "Set Cell Size:"             lsoncellsiz
    std::uint8_t set_box_buffer = 0;   // "Set Box Buffer:"            lsonbufsiz
    std::uint8_t set_box_size = 0;     // "Set Box Size:"              lsonboxsiz
    std::uint8_t simulate = 0;         // "Simulate After Launch"      lsonsim
    std::uint8_t symmetry = 0;         // "Set Symmetry When Applicable" lsonSym
    std::uint8_t snap = 0;             // "Snap to Grid"               lsonSnap
    std::uint8_t diagonal = 0;         // "Diagonal Fill"              lsonDiag
    std::uint8_t co_calibrated = 0;    // "Include Co-Calibrated Ports" lsonTun
    int matching_export = 0;           // "Matching Network Export Options" imatchopt
    int cell_size_choice = 0;          // "Cell Size" item (CellSiz): saved, not read back
    int cells_x = 0, cells_y = 0;      // ixsoncellnum, iysoncellnum
    // Texts as the user typed them, whole; the start values are the dialog's.
    std::string cells_x_text = "256";   // SonXcellnum
    std::string cells_y_text = "256";   // SonYcellnum
    std::string buffer_x_text = "7.0";  // SonXbufsiz
    std::string buffer_y_text = "7.0";  // SonYbufsiz
    // Metres; buffers in substrate heights.
    double cell_x = 0, cell_y = 0;      // xsoncellsiz, ysoncellsiz
    double buffer_x = 7.0, buffer_y = 7.0;  // from the buffer texts
    double box_x = 0, box_y = 0;        // SonXboxsiz, SonYboxsiz
};

// The program's Sonnet options: read at start-up, kept until the Sonnet dialog changes them.
inline sonnet_options sonnet_settings{};

// Reads the lines of a "sonnetoptions.ini" text into `o` (whole lines, the settings grammar).
// Keys it does not know are skipped, and so are "CellSiz" and "isonTunCellSiz". Texts are kept
// whole, carriage returns ending them dropped. "FilterType" is no Sonnet option:
// its item index goes to `filter_type` (untouched without such a line). `row` is the row index
// the start-up's readers share; it carries in and out.
void read_sonnet_options_text(std::string_view text, sonnet_options& o, int& filter_type, int& row);

// The text of "sonnetoptions.ini" as the dialog's "Save and Close" writes it: one key=value
// line each, LF line ends, reals with 20 significant digits and "." whatever the locale, a line
// end inside a text written as a blank so that it stays on its line. The same key table drives
// the reader, so what is written reads back.
std::string sonnet_options_text(const sonnet_options& o);

}  // namespace calvera::file
