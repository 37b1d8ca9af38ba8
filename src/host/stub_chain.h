#pragma once
// Stub-chain placement: the pieces of a distributed filter in a host schematic.
//
// The distributed exporter walks the positions of a line design and, for each, asks for one
// line segment (add_orvex_line_segment) or one stub (add_orvex_stub) at a point it chooses. These
// routines decide which host elements make up the piece (the line, its bridging and lower
// capacitors, its lumped parts, grounds, vias, bends, line pieces and open ends), their relative
// positions, orientations and values, and the wires between them. Every element goes through
// add_orvex_element with the design block given; every wire through add_orvex_wire. Results of
// host calls are not examined: the int returned is the last creation's result (1 placed, 0
// refused) or the number a step gives.
//
// Coupled segments of arrangement 1 alternate their side through
// host_export.segment_side_toggle, which host_export.begin_export() clears together with the
// port counter, so that the same design exported twice gives the same schematic.
#include <cstdint>

#include "circuit/lines/records.h"
#include "host/object_model.h"
#include "numeric/param.h"

namespace calvera::host {

// One line segment at (x, y). `option` is the segment option flag, `code` the orientation code,
// `extra` value 11 (7 for a single line) of an electrical line. A mode code from -399 to -300
// puts the segment in gap-tuning mode; `adjacent` is the neighbouring element's number.
// Writes `number` into seg.host_element_number.
int add_orvex_line_segment(std::int32_t pass, elements& into, wires& wires, const transline& line, tseg& seg,
                           std::int32_t x, std::int32_t y, std::uint8_t option, std::uint8_t code, double extra,
                           const param& design, std::int32_t mode, std::int32_t adjacent, std::int32_t number);
// The line element kind of a medium kind (0 and kinds outside 1 to 6: the RLGC line, 17).
int line_kind_of(int medium);

// The same outside every mode, with no neighbour (mode and adjacent number -100).
int add_orvex_line_segment_plain(std::int32_t pass, elements& into, wires& wires, const transline& line, tseg& seg,
                                 std::int32_t x, std::int32_t y, std::uint8_t option, std::uint8_t code,
                                 double extra, const param& design, std::int32_t number);

// One stub at (x, y) under orientation `code`. `option` is the stub option flag, `lead` the
// leading-connection flag. Writes `number` into stub.host_element_number.
int add_orvex_stub(std::int32_t pass, elements& into, wires& wires, const transline& line, tstub& stub,
                   std::int32_t x, std::int32_t y, std::uint8_t code, std::uint8_t option, std::uint8_t lead,
                   const param& design, std::int32_t mode, std::int32_t adjacent1, std::int32_t adjacent2,
                   std::int32_t number);
// Without the adjacent numbers (both -100).
int add_orvex_stub_mode(std::int32_t pass, elements& into, wires& wires, const transline& line, tstub& stub,
                        std::int32_t x, std::int32_t y, std::uint8_t code, std::uint8_t option, std::uint8_t lead,
                        const param& design, std::int32_t mode, std::int32_t number);
// Also without the mode code (0).
int add_orvex_stub_flags(std::int32_t pass, elements& into, wires& wires, const transline& line, tstub& stub,
                         std::int32_t x, std::int32_t y, std::uint8_t code, std::uint8_t option, std::uint8_t lead,
                         const param& design, std::int32_t number);
// Also without the leading-connection flag (0).
int add_orvex_stub_flag(std::int32_t pass, elements& into, wires& wires, const transline& line, tstub& stub,
                        std::int32_t x, std::int32_t y, std::uint8_t code, std::uint8_t option, const param& design,
                        std::int32_t number);
// Also without the stub option flag (0).
int add_orvex_stub_v0(std::int32_t pass, elements& into, wires& wires, const transline& line, tstub& stub,
                      std::int32_t x, std::int32_t y, std::uint8_t code, const param& design, std::int32_t number);

}  // namespace calvera::host
