#pragma once
// Small ladders for the circuit tests, and an independent impedance evaluation of a plain
// ladder (capacitors, inductors, resistors and compound tanks, series or shunt) that the tests
// use as outside truth for rewrites that must keep the network's behaviour.

#include <initializer_list>

#include "circuit/circuit.h"
#include "numeric/complexl.h"

namespace circuit_test {

struct part {
    std::uint8_t typ;
    std::uint8_t ori;
    long double value;       // siz; for a compound element its tank inductor
    long double tank_c = 0;  // compound: tank capacitor
};

inline constexpr std::uint8_t C = circuit::capacitor;
inline constexpr std::uint8_t L = circuit::inductor;
inline constexpr std::uint8_t R = circuit::resistor;
inline constexpr std::uint8_t T = circuit::compound;
inline constexpr std::uint8_t S = circuit::series;
inline constexpr std::uint8_t P = circuit::shunt;

// A ladder of the given parts at positions 1.., source and load 50 ohm, cut-off 1e6 rad/s.
inline circuit ladder(std::initializer_list<part> parts)
{
    circuit c;
    c.rg = 50.0L;
    c.rl = 50.0L;
    c.param.cutfr = 1e6;
    int i = 0;
    for (const part& p : parts) {
        ++i;
        c.typ[i] = p.typ;
        c.ori[i] = p.ori;
        if (p.typ == circuit::compound) {
            c.tl[i] = p.value;
            c.tc[i] = p.tank_c;
        } else {
            c.siz[i] = p.value;
        }
    }
    c.nele = i;
    return c;
}

// Impedance of the part at position i at s = jw. A compound element is a parallel tank in a
// series position and a series LC in a shunt position. A partner element lies in parallel.
inline complexl part_impedance(const circuit& c, int i, long double w)
{
    const complexl s(0.0L, w);
    auto one = [&](std::uint8_t kind, long double v) -> complexl {
        switch (kind) {
        case circuit::capacitor:
            return 1.0L / (s * v);
        case circuit::inductor:
            return s * v;
        default:
            return complexl(v, 0.0L);
        }
    };
    complexl z;
    if (c.typ[i] == circuit::compound) {
        const complexl zl = s * c.tl[i];
        const complexl zc = 1.0L / (s * c.tc[i]);
        z = c.ori[i] == circuit::series ? zl * zc / (zl + zc) : zl + zc;
    } else {
        z = one(c.typ[i], c.siz[i]);
    }
    if (c.lpas[i]) {
        const complexl zp = one(c.pastyp[i], c.passiz[i]);
        z = z * zp / (z + zp);
    }
    return z;
}

// Input impedance at the source end with the load rl, walking from the load.
inline complexl input_impedance(const circuit& c, long double w)
{
    complexl z(c.rl, 0.0L);
    for (int i = c.nele; i >= 1; --i) {
        const complexl zi = part_impedance(c, i, w);
        z = c.ori[i] == circuit::series ? z + zi : z * zi / (z + zi);
    }
    return z;
}

}  // namespace circuit_test
