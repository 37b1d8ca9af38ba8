#pragma once
// Whether a design file ".ftr" can be read whole, decided before anything of the current design
// changes: a file is opened only when all of it reads, and every value it gives is one the
// program's controls and records can hold and its synthesis could have made. Otherwise it is
// refused with the line and the reason, and the design in memory stays as it was.
//
// What refuses a file:
// - Its end: the writer announces its end line in the header ("EndLine=ENDOFDATA") and closes
//   the design with "ENDOFDATA=1"; a file that announces it and lacks it was cut short. A file
//   of an older writer (without the announcement) is cut short when its last line has no line
//   end or a circuit record block is still open at its end ("CIR1=5" without "cirend=").
// - A file that holds no line the reader takes.
// - A number text that is no number of its field's kind or is not finite ("nan", "1e4933",
//   "5 pF" where a number is written), a check box other than 0 or 1, an item index its list
//   does not have, a whole number in an order or tap edit beyond the largest the records hold.
// - A count beyond its table (element, section, zero, point and data counts; orders), an order
//   or band count of a specification block outside its range, and a circuit part the topology
//   needs that is not positive and finite (a capacitor of -1.03 pF, an inductor of 0 H; active
//   resistors and capacitors likewise). The parts of a lumped compound (its tank, second tank
//   and balanced twin) need only be finite: the synthesis makes them of either sign and of one
//   part, as its own closing check allows. A file of an earlier writer (without
//   `second_tank_announcement`) may hold compounds whose second tanks were left out; the reading
//   holds those ladders to the design synthesised again before any window shows them
//   (earlier_second_tanks.h).
//
// The check runs the reader's own line loop against a sink that sets no control, so every line
// meets exactly the rules the reading applies. What the loop writes into the design objects is
// saved before and given back after (`keep_design`), so the check changes nothing.
#include <optional>
#include <string>
#include <string_view>

#include "file/design_reader.h"

namespace calvera::file {

// The header key by which a file announces that its design ends with its end line, and that
// line's key ("ENDOFDATA=1": the reader stops there; a support file's diagnostic tail follows).
inline constexpr std::string_view end_line_announcement = "EndLine";
inline constexpr std::string_view end_line_key = "ENDOFDATA";
// The closing key ("SecondTanks=1", before the end line) by which a file says that its lumped
// records keep every compound whole: the second tanks ("ltank2", "tl2", "tc2") where a compound
// carries one. A file without it (an earlier writer's) may hold a compound whose second tank was
// left out, which reads back as another circuit (see earlier_second_tanks.h).
inline constexpr std::string_view second_tank_announcement = "SecondTanks";
// Whether the file announces that its compounds keep their second tanks ("SecondTanks=1"
// before its end line).
bool keeps_second_tanks(std::string_view bytes);

struct design_refusal {
    int line = 0;  // 1-based line of the file; 0 for the file as a whole
    std::string reason;
    bool operator==(const design_refusal&) const = default;
};
// The refusal as the notice's line shows it: "Line 12: Order=99999 is outside 0 … 203".
std::string refusal_text(const design_refusal& refusal);

// Nothing when the file can be read whole; otherwise the first reason it cannot. With
// `keep_design` off the design objects keep what the file's lines wrote into them (for the fuzz
// target, where nothing needs keeping), and `read`, when given, receives what the loop staged;
// with it on they are as they were before the call. `observer`, when given, is told every
// control operation of the loop as a reading's sink would be (the fuzz target checks them).
std::optional<design_refusal> check_design_file(std::string_view bytes, design_control_sizes& sizes,
                                                bool keep_design = true, design_read_state* read = nullptr,
                                                design_reader_sink* observer = nullptr);

// The largest whole number an order edit ("Order", "OrderHi", "MagOrder" …) and a tap edit
// ("Ntaps", "FIRtaps", "Nataps") may hold in a file: the polynomials' and the tap tables' last
// index.
int largest_edit_count(std::string_view control);

}  // namespace calvera::file
