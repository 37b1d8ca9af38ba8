#pragma once
// Helpers of the circuit record tests: tables of reset circuits, the records of one prefix read
// back as the design-file reader reads them, the fields two circuits differ in over what the
// record carries, and the whole write → read → write round trip of one circuit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "file/circuit_record.h"
#include "file/param_record.h"
#include "random_records.h"

namespace record_tests {

inline circuit fresh() {
    circuit c;
    start_circuit_record(c);
    return c;
}

using table_t = std::vector<circuit>;

inline table_t fresh_table(std::size_t n) { return table_t(n, fresh()); }

// Reads the records of one prefix from a text into a table, as the design-file reader does: a
// record line opens the block on its slot and sets the element count, the end line closes it,
// and the circuit is validated.
inline void read_records(const std::string& text, std::string_view prefix, table_t& table) {
    circuit* open = nullptr;
    for (const std::string& line : text_lines(text)) {
        const auto split = split_design_line(line);
        if (!split) continue;
        if (open == nullptr) {
            const int slot = circuit_record_slot(*split, prefix, static_cast<int>(table.size()));
            if (slot >= 0) {
                open = &table[static_cast<std::size_t>(slot)];
                open->nele = parse_int(split->value);
            }
            continue;
        }
        parse_circuit_key(*split, prefix, *open);
        if (split->key == std::string(prefix) + "end") {
            validate(*open);
            open = nullptr;
        }
    }
}

inline const std::uint8_t all_shown[9] = {0, 1, 1, 1, 1, 1, 1, 1, 1};

inline std::string write_table(std::string_view prefix, const table_t& table, const table_t& reference,
                        std::span<const std::uint8_t> shown = all_shown) {
    std::string out;
    write_circuit_record(out, prefix, table, reference, shown);
    return out;
}

// The keys of the fields in which two circuits differ, over what a record of slot `slot` carries
// of the first: values written through a double compare as doubles, every other field exactly.
inline std::string differing_circuit_keys(const circuit& a, const circuit& b, int slot) {
    std::string keys;
    if (a.nele != b.nele) keys += "count ";
    for (const auto& row : circuit_rows()) {
        for (int e = 0; e < std::max(row.entries, 1); ++e) {
            if (!circuit_record_carries(row, a, slot, e)) continue;
            const void* x = row.address(const_cast<circuit&>(a), e);
            const void* y = row.address(const_cast<circuit&>(b), e);
            bool same;
            if (row.storage == field_storage::chars) {
                same = std::strncmp(static_cast<const char*>(x), static_cast<const char*>(y), row.text_size) == 0;
            } else {
                const long double u = stored_number(x, row.storage), v = stored_number(y, row.storage);
                same = row.kind == value_kind::widened ? static_cast<double>(u) == static_cast<double>(v) : u == v;
            }
            if (!same) keys += std::string(row.name) + "[" + std::to_string(e) + "] ";
        }
    }
    return keys + differing_keys(a.param, b.param);
}

// n frequencies from a tenth of w to twice w, spaced logarithmically.
inline std::vector<long double> band_frequencies(long double w, int n = 50) {
    std::vector<long double> f;
    for (int k = 0; k < n; ++k) f.push_back(w * std::pow(10.0L, -1 + 1.3L * k / (n - 1)));
    return f;
}

// Writes the circuit in slot 2 of a table under the prefix (slot 1 for "cir_raw"), its slot of
// the reference table marked as changed so that the copy tables get a full record, reads the
// text back into reset circuits and checks: every field the record carries is back, the second
// write gives the same bytes, and the re-read ladder's transfer equals the original's at the
// frequencies (exactly with tolerance 0, else within that relative tolerance).
inline void expect_record_round_trip(std::string_view prefix, const circuit& original, long double tolerance,
                                     const std::vector<long double>& frequencies) {
    const bool raw = prefix == "cir_raw";
    const std::size_t slot = raw ? 1 : 2;
    table_t table = fresh_table(raw ? 2 : 9);
    table_t reference = fresh_table(9);
    table[slot] = original;
    reference[slot].altcir = 1;
    const std::string first = write_table(prefix, table, reference);
    ASSERT_NE(first.find(circuit_record_name(prefix) + "2=" + std::to_string(original.nele) + "\n"), std::string::npos)
        << first;
    table_t again = fresh_table(table.size());
    read_records(first, prefix, again);
    const circuit& back = again[slot];
    EXPECT_EQ(differing_circuit_keys(original, back, static_cast<int>(slot)), "");
    EXPECT_EQ(write_table(prefix, again, reference), first);
    for (long double w : frequencies) {
        const complexl h = original.transfer_at(w), k = back.transfer_at(w);
        if (tolerance == 0) {
            EXPECT_EQ(h.re, k.re) << static_cast<double>(w);
            EXPECT_EQ(h.im, k.im) << static_cast<double>(w);
        } else {
            EXPECT_LE(abs(h - k), tolerance * abs(h)) << static_cast<double>(w);
        }
    }
}

}  // namespace record_tests
