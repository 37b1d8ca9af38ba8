// Fuzzes the active circuit record reader: any lines, offered to a working circuit ("Tom1act")
// and a synthesised one ("Tom1act_def") as the design-file reader offers them, then validate()
// and a write of each. The counts must end inside the tables, the writer must stay inside them,
// and every line it writes must read back as a key of the record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "file/active_record.h"
#include "file/line_grammar.h"

namespace {

using namespace calvera::file;

struct circuits {
    Actcir current;
    Actcir reference;
    Actcir again;
};

circuits& fresh_circuits() {
    static circuits* c = new circuits();  // megabytes: kept, and reset for every input
    start_active_record(c->current);
    start_active_record(c->reference);
    return *c;
}

bool every_line_is_a_key(const std::string& text, std::string_view prefix, Actcir& again) {
    start_active_record(again);
    for (const std::string& line : text_lines(text)) {
        const auto split = split_design_line(line);
        if (!split) return false;
        if (split->key == prefix) continue;  // the record's opening line
        if (!parse_active_key(*split, prefix, again)) return false;
    }
    return true;
}

bool in_range(const Actcir& a) {
    return a.nbiq >= 0 && a.nbiq < Actcir::max_stage && a.nall >= 0 && a.nall <= a.nbiq && a.nVout >= 0 &&
           a.nVout <= a.nbiq + 1 && a.Gn >= 0 && a.Gn < Actcir::positions && a.param.npass >= 0 && a.param.npass <= 7;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    circuits& c = fresh_circuits();
    const design_read_context contexts[] = {{false, 0}, {true, 11}, current_file_context};
    const design_read_context& context = contexts[size % 3];
    for (const std::string& line : text_lines(text)) {
        const auto split = split_design_line(line);
        if (!split) continue;
        parse_active_key(*split, "Tom1act", c.current, context);
        parse_active_key(*split, "Tom1act_def", c.reference, context);
    }
    validate(c.current);
    validate(c.reference);
    if (!in_range(c.current) || !in_range(c.reference)) __builtin_trap();
    std::string current, reference;
    write_active_record(current, "Tom1act", c.current);
    write_active_record(reference, "Tom1act_def", c.reference);
    if (!every_line_is_a_key(current, "Tom1act", c.again) || !every_line_is_a_key(reference, "Tom1act_def", c.again))
        __builtin_trap();
    return 0;
}
