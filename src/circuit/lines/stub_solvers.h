#pragma once
// Free functions beside the stub fitting, splitting and solving members of records.h: the
// resonator conversions the realisation uses while it turns lumped elements into stubs, the
// empty hook it calls for a physical medium, and the texts of the shaped-stub failure notice.

#include <string_view>

#include "circuit/lines/records.h"

// Characteristic impedance of a quarter-wave stub with the reactance slope of an LC resonator:
// x y pi/4 for a short-circuited stub, x y 4/pi for an open one (x = w0, y = L).
long double resonator_stub_impedance(long double x, long double y, bool shorted);

// Impedance of a stub a quarter wavelength long at w2/2 that presents the element v at w:
// v w / tan(pi w/w2) for an inductor (short-circuited), tan(pi w/w2) / (v w) for a capacitor.
long double stub_impedance_for_element(long double v, long double w, long double w2, bool shorted);

// Extension point of the realisation for a physical medium: returns false, changes nothing.
bool realisation_final_hook(transline& t);

// The failure notice of a delta (shape 1) or radial (any other shape) stub that cannot be
// solved; shown once per run of the program (`line_state::stub_notice_shown`).
void show_shaped_stub_notice(int shape);
