// Fuzzes the design file's record readers: any lines, offered to a pole-zero graph record, its
// base record and a specification block as the design-file reader offers them, then validate()
// and a write of each record. The writer must stay inside the records, and every line it writes
// must read back as a key of its record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "file/graph_record.h"
#include "file/param_record.h"

namespace {

using namespace calvera::file;

struct records {
    data plain;
    data base;
    param block;
};

records& fresh_records() {
    static records* r = new records();  // a megabyte: kept, and reset for every input
    start_graph_record(r->plain);
    start_graph_record(r->base);
    start_param_block(r->block);
    return *r;
}

bool every_line_is_a_key(const std::string& text, bool graph) {
    static data* again = new data();
    start_graph_record(*again);
    param block;
    start_param_block(block);
    for (const std::string& line : text_lines(text)) {
        const auto split = split_design_line(line);
        if (!split) return false;
        if (graph ? !parse_graph_key(*split, "gsplane", *again) : !parse_param_key(*split, "gs", block)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    records& r = fresh_records();
    // Files of every age: without a header, of version 11 and current.
    const design_read_context contexts[] = {{false, 0}, {true, 11}, current_file_context};
    const design_read_context& context = contexts[size % 3];
    for (const std::string& line : text_lines(text)) {
        const auto split = split_design_line(line);
        if (!split) continue;
        parse_graph_key(*split, "gsplane", r.plain, context);
        parse_graph_key(*split, "gsplane_def", r.base, context);
        parse_param_key(*split, "gs", r.block, context);
    }
    validate(r.plain);
    validate(r.base);
    validate(r.block);
    for (const data* d : {&r.plain, &r.base}) {
        if (d->np[0] < 0 || d->np[0] > most_plane_points || d->np[1] < 0 || d->np[1] > most_plane_points) __builtin_trap();
        if (d->ny < 0 || d->ny > data::axes || d->param.npass < 0 || d->param.npass > 7) __builtin_trap();
    }
    std::string graph;
    write_graph_record(graph, "gsplane", r.plain);
    write_graph_record(graph, "gsplane", r.base);
    std::string block;
    write_param_record(block, "gs", r.block);
    if (!every_line_is_a_key(graph, true) || !every_line_is_a_key(block, false)) __builtin_trap();
    return 0;
}
