#pragma once
// A ladder's transfer at a complex frequency, walked by hand (no line of the program's analysis):
// for checking the off-axis zeros of a delivered ladder.
#include "circuit/circuit.h"
#include "numeric/complexl.h"

// The transfer of a ladder of plain elements and compound elements (with or without a second
// tank) at a complex frequency s, walked from the load (voltage 1) to the source: a series
// branch adds its voltage, a shunt branch its current. Load voltage per source voltage, or per
// source current when the ladder is driven by a current source.
inline complexl transfer_at_complex(const circuit& c, complexl s)
{
    const complexl one(1, 0);
    auto l_of = [&](long double x) { return s * x; };
    auto c_of = [&](long double x) { return one / (s * x); };
    auto par = [](complexl a, complexl b) { return a * b / (a + b); };
    complexl v = one, i = one / c.rl;
    for (int p = c.nele; p >= 1; --p) {
        const bool series = c.ori[p] == circuit::series;
        complexl b;
        if (c.typ[p] == circuit::inductor) {
            b = l_of(c.siz[p]);
        } else if (c.typ[p] == circuit::capacitor) {
            b = c_of(c.siz[p]);
        } else if (series) {
            b = par(l_of(c.tl[p]), c_of(c.tc[p]));
            if (c.ltank2[p]) b = par(b, l_of(c.tl2[p]) + c_of(c.tc2[p]));
        } else {
            b = l_of(c.tl[p]) + c_of(c.tc[p]);
            if (c.ltank2[p]) b += par(l_of(c.tl2[p]), c_of(c.tc2[p]));
        }
        if (series)
            v += i * b;
        else
            i += v / b;
    }
    return c.src == 'I' ? one / i : one / (v + i * c.rg);
}

