// Fuzzes the options-file reader with arbitrary file text: every value read lies in its range,
// the manual Er entries stay ascending, finite, positive and within their capacity, and the
// text written from what was read reads back to the same text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "design/mode_flags.h"
#include "design/options_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    program_options o;
    read_options_text(std::string(reinterpret_cast<const char*>(data), size), o, 1920, 1080);
    if (o.length_units < 0 || o.length_units > 3) __builtin_trap();
    if (o.pass_loss < 0 || o.pass_loss > 1 || o.touchstone_ri < 0 || o.touchstone_ri > 1) __builtin_trap();
    if (o.width < 0 || o.width > 1920 || o.height < 0 || o.height > 1080) __builtin_trap();
    if (o.freq_points < min_graph_points || o.freq_points > max_graph_points) __builtin_trap();
    if (o.time_points < min_graph_points || o.time_points > max_graph_points) __builtin_trap();
    if (o.manual_er.size() > static_cast<std::size_t>(er_manual_capacity)) __builtin_trap();
    for (std::size_t i = 0; i < o.manual_er.size(); ++i) {
        if (!std::isfinite(o.manual_er[i]) || o.manual_er[i] <= 0) __builtin_trap();
        if (i > 0 && !(o.manual_er[i - 1] < o.manual_er[i])) __builtin_trap();
    }
    // What is written reads back whole: the second writing equals the first.
    const std::string text = options_file_text(o);
    program_options again;
    read_options_text(text, again, 1920, 1080);
    if (options_file_text(again) != text) __builtin_trap();
    return 0;
}
