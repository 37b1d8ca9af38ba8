#pragma once
// The lumped circuit record: the program-wide tables of lumped circuits written as records of
// the design file and read back from them, and the store that copies the circuits of a lumped
// result window into those tables before they are written.
//
// One record per written slot: the record line ("CIRB2=7": the prefix in capitals, the record
// number and the element count), the circuit's key lines under the prefix as the caller gives
// it ("cirbval=1" …), its specification block (write_param_record under the same prefix), and
// the end line ("cirbend="). The writer writes, in order: the diplexer end networks (groups A
// and B, by the slot's diplexer gates), the circuit's flags and settings, the balanced source
// resistance, the specification block, the group values `Gx`, `Gxc`, `Gxl` (0 … |Gn|), the
// elements position by position (1 … count), the source and load termination tables, the
// shared termination settings and the tail (`Cr`, `rgequ`, `TubVal`, `tubsel`).
//
// Number forms: most reals are written "%.20e" through a double and read back as that double;
// the element values and their tolerances (`siz`, `tl`, `tc`, `passiz`, `bsiz`, `btl`, `btc`,
// `bpassiz`, `siztol`, `tltol`, `tctol`) are written as their 20-digit text and read at the
// full 80-bit precision (where 20 digits would not give the very value back, the shortest text
// that does). A circuit's `src` is written as its one character.
//
// The reader takes every key the writer writes, including the cross-coupling state ("lcross",
// "icross" …), the equaliser mark "lacomp", "Change" (the same flag as "L2alt"), "fsiz", "rtu",
// "crosscheck" and every key of the specification block. It also takes the spellings of older
// files: "resfil", "pTlx", "pTcx" (the block's two spare values), "ix", "iy", "len", "ltrans"
// as a real, and the cross-entry keys ("xpassiz[n]" …), which fill entry 0 of their table when
// `icr`[n] is 0 at the time the line is read; "Tlx" and "Tcx" lines of a circuit record are
// ignored. An index outside its table (per-position tables 0 … 49, termination tables 0 … 151)
// changes nothing.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "circuit/circuit.h"
#include "file/record_keys.h"

struct design_state;

namespace calvera::file {

// The most entries a per-position table of a record fills (positions 0 … 49).
inline constexpr int record_positions = circuit::max_elements + 1;
// The last point of a termination table.
inline constexpr int last_table_point = circuit::table_size - 1;

// The rows of the circuit's own keys, in the order the reader compares them (its block's keys
// follow in parse_circuit_key).
std::span<const record_field<circuit>> circuit_rows();

// Whether a full record written from slot `slot` carries entry `entry` (0 for a scalar) of the
// row, so that the field reads back from it: the writer's groups, gates and loops reach it, and
// a value the format keeps only with another (a loss resistance with its Q, `btr` with its
// balance mark) has that other. Values a record does not carry read back as their start values.
bool circuit_record_carries(const record_field<circuit>& row, const circuit& c, int slot, int entry);

// The record name of a prefix: its letters in capitals ("cir_def2b" gives "CIR_DEF2B").
std::string circuit_record_name(std::string_view prefix);

// The slot a design-file line opens a record block on: the line's key is the record name of
// the prefix followed by one digit (the record number). Slot = record number, except for
// "cir_raw", whose records are numbered 1 and 2 for its entries 0 and 1. -1 when the line
// opens no block of this prefix or the slot is outside the table of `slots` entries.
int circuit_record_slot(const design_line& line, std::string_view prefix, int slots);

// Appends the records of one table. "cir_raw": both entries, as records 1 and 2. Any other
// prefix: the slots 1 … 8 that are selected (shown[s] with a count above 0, the high channel of
// a diplexer with the window before it shown, the middle channel with the window two before it
// shown); for "cir_def", "cirb", "cir_defb", "cir2b" and "cir_def2b" a selected slot whose
// circuit and whose `reference` circuit (the same slot of `cir`) carry no user change (`altcir`,
// `mod`, has_balance_marks, has_amp_compensation; for the balanced tables of a diplexer any of
// the window's channels counts) is written as a marker record: "NAME<s>=-1", the tail lines and
// the end line. Loops never pass the tables, whatever the counts say.
void write_circuit_record(std::string& out, std::string_view prefix, std::span<const circuit> table,
                          std::span<const circuit> reference, std::span<const std::uint8_t> shown);

// Whether a position carries a balance mark the circuit's balance mode does not give it.
bool has_balance_marks(const circuit& c);
// Whether the circuit's amplitude equaliser is in use: `lares` set and the shunt or the series
// equaliser present.
bool has_amp_compensation(const circuit& c);

// Sets the circuit to what a record without lines means (its start values, the element count
// -1), ready for a record's lines.
void start_circuit_record(circuit& c);

// Reads one line of a circuit record into the circuit when its key is the prefix followed by
// one of the circuit's keys or of its block's; true when the line was taken (a matched key
// whose index lies outside its table is taken and changes nothing).
bool parse_circuit_key(const design_line& line, std::string_view prefix, circuit& c,
                       const design_read_context& context = current_file_context);

// Brings what a file may have put out of range back into it, right after the record is read:
// the element count within -1 … 49, `Gn` within -49 … 49, `npas` within 0 … 49, the table
// counts `ntab`, `ntabzs`, `ntabzl` within -1 … 151, the texts ended inside their fields, and
// the block by validate(param&).
void validate(circuit& c);
// The first count validate() would hold within its table, as "nele=100000 (-1 … 49)"; empty
// when none (the design-file check refuses a record with one).
std::string circuit_count_fault(const circuit& c);

// ---- the lumped window store -------------------------------------------------------------------

// The circuits a lumped result window holds, in their order: 0 the base circuit, 1 a work
// circuit, 2 … 61 ten views of six (working plain, "Balance", "Balance 1", then the three
// restore copies), 62 … 91 the tubular views.
inline constexpr int lumped_window_members = 92;
using lumped_window_circuits = circuit[lumped_window_members];

// Copies a window's circuits into entry `slot` of the 61 lumped tables: member 0 into
// `cir_bas`, members 2 … 61 into the tables of their view and role. A null window or a slot
// outside 0 … 8 does nothing; members 1 and 62 … 91 never reach a table, and `cir_raw` is
// never touched.
void store_circuit_slot(const lumped_window_circuits* window, int slot, design_state& state);
void store_circuit_slot(const lumped_window_circuits* window, int slot);

}  // namespace calvera::file
