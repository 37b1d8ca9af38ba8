#pragma once
// "Import Tuned": the values the user tuned or optimised in the host, read back from the
// exported schematic's equations ("L3=12.5", "K4=0.2", "W2=0.6" ...) into the window's lumped
// circuit or distributed line. An equation names its value by a letter (and for a companion part a "p", for a
// compound's second tank a "t") followed by the part number the export stored at each position; its value is in the project's units
// and is turned into SI units here.
//
// Only equations flagged for tuning or optimisation are read. One is skipped when its name's
// number is not digits only ("Cx", a bare "W", "SOffset"), when its value is not a plain
// number ("L2*2"), or when the project unit it needs has no positive multiplier. The record is
// changed only when the walk ends: a failed equation read (host_call_error) leaves it as it was
// and reaches the caller. Coupling factors ("K") are applied after every other equation, with
// the tuned inductors beside them.
#include <string>

#include "circuit/circuit.h"
#include "circuit/lines/records.h"
#include "host/object_model.h"

namespace calvera::host {

// Splits an equation's expression at its first "=": the name (blanks around it dropped) and
// the text after it. False, outputs untouched, when the text has no "=".
bool split_orvex_equation(const std::string& expression, std::string& name, std::string& value_text);

// Reads the equation's expression and splits it as above; the value is the number the text
// after "=" holds, or NaN when it is not wholly one number (blanks around it allowed).
bool parse_orvex_equation(equation& eq, std::string& name, double& value);

// The multiplier of a project unit (2 capacitance, 3 inductance, 6 length, 9 angle), or -1
// when the host, its units or the unit cannot be had. Connects by itself.
double orvex_unit_multiplier(int unit_kind);

// The tuned values of the schematic `name` into the lumped circuit. True when at least one
// tuned or optimised equation was taken; false, the circuit unchanged, when the schematic, its
// equations or such an equation is missing.
bool import_tuned_lumped(circuit& c, const std::string& name);

// The same for a distributed line: "S" lengths, "W" widths, "G" gaps, "A" radial-stub angles,
// "C" and "L" lumped values of segments and stubs, matched by the host number each segment and
// stub bore in the last export (`host_element_number`); part 0 also reaches the segments that
// are not lumped segments, as the export numbers them.
bool import_tuned_distributed(transline& line, const std::string& name);

// "Import Tuned" of a lumped window: the tuned values of the last lumped export's schematic.
bool import_tuned_of_last_lumped_export(circuit& c);
// The same for a distributed window's line and the last distributed export.
bool import_tuned_of_last_distributed_export(transline& line);

}  // namespace calvera::host
