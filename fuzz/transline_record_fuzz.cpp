// Fuzzes the distributed filter record reader: any lines offered to a filter as the design-file
// reader offers a record block's lines, then validate(). The counts must lie inside the filter's
// tables, the writer must stay inside them, and every line it writes must read back as a key.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "file/transline_record.h"

namespace {

using namespace calvera::file;

transline& fresh(int which) {
    static std::unique_ptr<transline> records[2] = {std::make_unique<transline>(), std::make_unique<transline>()};
    start_transline_record(*records[which]);
    return *records[which];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    const design_read_context contexts[] = {{false, 0}, {true, 11}, current_file_context};
    const design_read_context& context = contexts[size % 3];
    transline& t = fresh(0);
    for (const std::string& line : text_lines(text)) {
        const auto split = split_design_line(line);
        if (split) parse_transline_key(*split, "trn", t, context);
    }
    validate(t);
    if (t.Ns < -1 || t.Ns > transline::positions - 2 || t.Gn < -(transline::positions - 1) ||
        t.Gn > transline::positions - 1 || t.ntab < -1 || t.ntab >= transline::table_size || t.ntabzs < -1 ||
        t.ntabzs >= transline::table_size || t.ntabzl < -1 || t.ntabzl >= transline::table_size ||
        t.tsub.tsubtype < 0)
        __builtin_trap();
    std::string out;
    write_transline_record(out, "trn", t);
    transline& again = fresh(1);
    for (const std::string& line : text_lines(out)) {
        const auto split = split_design_line(line);
        if (!split || !parse_transline_key(*split, "trn", again)) __builtin_trap();
    }
    return 0;
}
