// Fuzzes the design file's record readers: any lines, offered to a pole-zero graph record, its
// base record, a specification block and the lumped circuit records (a record line opens its
// slot, as the design-file reader does) as the design-file reader offers them, then validate()
// and a write of each record. The writer must stay inside the records, and every line it writes
// must read back as a key of its record.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "file/circuit_record.h"
#include "file/graph_record.h"
#include "file/param_record.h"

namespace {

using namespace calvera::file;

struct records {
    data plain;
    data base;
    param block;
    circuit table[9];
    circuit raw[2];
    circuit again;
};

records& fresh_records() {
    static records* r = new records();  // megabytes: kept, and reset for every input
    start_graph_record(r->plain);
    start_graph_record(r->base);
    start_param_block(r->block);
    for (circuit& c : r->table) start_circuit_record(c);
    for (circuit& c : r->raw) start_circuit_record(c);
    return *r;
}

// A circuit line: the record line opens its slot (and sets its count), the other lines go to
// the open slot's circuit.
void read_circuit_line(const design_line& line, std::string_view prefix, std::span<circuit> table, circuit*& open) {
    const int slot = circuit_record_slot(line, prefix, static_cast<int>(table.size()));
    if (slot >= 0) {
        open = &table[static_cast<std::size_t>(slot)];
        open->nele = parse_int(line.value);
        return;
    }
    if (open != nullptr) parse_circuit_key(line, prefix, *open);
}

bool every_circuit_line_is_a_key(const std::string& text, std::string_view prefix, circuit& again) {
    start_circuit_record(again);
    const std::string end = std::string(prefix) + "end";
    for (const std::string& line : text_lines(text)) {
        const auto split = split_design_line(line);
        if (!split) return false;
        if (split->key == end || circuit_record_slot(*split, prefix, prefix == "cir_raw" ? 2 : 9) >= 0) continue;
        if (!parse_circuit_key(*split, prefix, again)) return false;
    }
    return true;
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
    circuit* open = nullptr;
    circuit* open_raw = nullptr;
    for (const std::string& line : text_lines(text)) {
        const auto split = split_design_line(line);
        if (!split) continue;
        parse_graph_key(*split, "gsplane", r.plain, context);
        parse_graph_key(*split, "gsplane_def", r.base, context);
        parse_param_key(*split, "gs", r.block, context);
        read_circuit_line(*split, "cir", r.table, open);
        read_circuit_line(*split, "cir_raw", r.raw, open_raw);
    }
    validate(r.plain);
    validate(r.base);
    validate(r.block);
    for (circuit& c : r.table) validate(c);
    for (circuit& c : r.raw) validate(c);
    for (const circuit& c : r.table)
        if (c.nele < -1 || c.nele > circuit::max_elements || c.ntab > last_table_point || c.ntabzs > last_table_point ||
            c.ntabzl > last_table_point || c.Gn < -49 || c.Gn > 49)
            __builtin_trap();
    const std::uint8_t shown[9] = {0, 1, 1, 1, 1, 1, 1, 1, 1};
    std::string circuits;
    write_circuit_record(circuits, "cir", r.table, r.table, shown);
    std::string raw;
    write_circuit_record(raw, "cir_raw", r.raw, r.table, shown);
    if (!every_circuit_line_is_a_key(circuits, "cir", r.again) || !every_circuit_line_is_a_key(raw, "cir_raw", r.again))
        __builtin_trap();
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
