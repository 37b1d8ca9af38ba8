#pragma once
// The column forms of the termination grids: the second value of an impedance pair entered as
// a reactance, an inductance or a capacitance, turned into a reactance in ohms.

enum grid_reactance_form { reactance_ohms = 0, reactance_inductance = 1, reactance_capacitance = 2 };

// The reactance of entry b at w (rad/s): w b for an inductance, -1/(w b) for a capacitance
// (entered as is when w or b is 0, where it has no reactance), b itself otherwise.
inline long double reactance_of(int kind, long double w, long double b)
{
    if (kind == reactance_inductance) return w * b;
    if (kind == reactance_capacitance && w != 0.0L && b != 0.0L) return -1.0L / (w * b);
    return b;
}
