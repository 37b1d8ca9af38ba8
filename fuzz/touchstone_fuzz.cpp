// Fuzzes the one-port Touchstone reader with arbitrary file text under every panel view: the
// first byte picks the frequency scale, the impedance and reactance definitions and the row
// limit; the rest is the file. The rows read are shown as cell text, as the grid loader does.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "export/touchstone_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    touchstone_view view;
    view.hertz = (data[0] & 1) != 0;
    view.zdef = (data[0] >> 1) % 3;
    view.xdef = (data[0] >> 3) % 3;
    view.zdef_visible = (data[0] & 0x20) != 0;
    const int max_rows = (data[0] & 0x40) != 0 ? 3 : 200;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto rows = read_touchstone(text, view, max_rows);
    if (rows.size() > static_cast<std::size_t>(max_rows)) __builtin_trap();
    for (const touchstone_row& r : rows) {
        (void)touchstone_cell_text(r.frequency);
        (void)touchstone_cell_text(r.first);
        (void)touchstone_cell_text(r.second);
    }
    return 0;
}
