#pragma once
// The open load: which loads a design takes as an open circuit at the output, and the value it
// builds its ladders for. Every layer asks these two, from the circuit model up to the windows.

namespace calvera::loads {

// Whether a load is taken as the open load: behind a source above 0, a load of 0 (the way to
// enter an open load), or of at least 1e12 times the source (past a double's range, infinite or
// no number included; the open load's own value, typed or read back, among them). A source of 0
// (an ideal source) or below opens nothing.
bool taken_as_open_load(long double source, long double load);

// The load of a design: a load taken as the open load is the open load, the source times 1e15,
// for which the ladders are built; any other load stays as entered.
long double open_load(long double source, long double load);

}  // namespace calvera::loads
