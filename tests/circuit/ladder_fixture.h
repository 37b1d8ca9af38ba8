#pragma once
// Small ladders for the circuit tests, and an independent impedance evaluation of a plain
// ladder (capacitors, inductors, resistors and compound tanks, series or shunt) that the tests
// use as outside truth for rewrites that must keep the network's behaviour.

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>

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

// A lossless ladder of the given parts at 1 ohm and 1 rad/s, driven by a voltage source.
inline circuit normalised(std::initializer_list<part> parts)
{
    circuit c = ladder(parts);
    c.rg = c.rl = 1;
    c.param.cutfr = 1;
    c.src = 'V';
    c.nores = 1;
    return c;
}

// Impedance of a capacitor, inductor or resistor of value v at s = jw.
inline complexl plain_impedance(std::uint8_t kind, long double v, long double w)
{
    const complexl s(0.0L, w);
    switch (kind) {
    case circuit::capacitor:
        return 1.0L / (s * v);
    case circuit::inductor:
        return s * v;
    default:
        return complexl(v, 0.0L);
    }
}

// Impedance of the part at position i at s = jw. A compound element is a parallel tank in a
// series position and a series LC in a shunt position. A partner element lies in parallel
// unless `with_partner` is false.
inline complexl part_impedance(const circuit& c, int i, long double w, bool with_partner = true)
{
    const complexl s(0.0L, w);
    complexl z;
    if (c.typ[i] == circuit::compound) {
        const complexl zl = s * c.tl[i];
        const complexl zc = 1.0L / (s * c.tc[i]);
        z = c.ori[i] == circuit::series ? zl * zc / (zl + zc) : zl + zc;
    } else {
        z = plain_impedance(c.typ[i], c.siz[i], w);
    }
    if (with_partner && c.lpas[i]) {
        const complexl zp = plain_impedance(c.pastyp[i], c.passiz[i], w);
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

// Chain (ABCD) matrix of a two-port.
struct chain {
    complexl a, b, c, d;
};

inline chain operator*(const chain& x, const chain& y)
{
    return {x.a * y.a + x.b * y.c, x.a * y.b + x.b * y.d, x.c * y.a + x.d * y.c,
            x.c * y.b + x.d * y.d};
}

inline chain series_chain(complexl z)
{
    return {complexl(1.0L), z, complexl(), complexl(1.0L)};
}

inline chain shunt_chain(complexl z)
{
    return {complexl(1.0L), complexl(), 1.0L / z, complexl(1.0L)};
}


// Input impedance of a ladder in which a partner at position i bridges positions i..i+2 (from
// the node before i to the node after i + 2), evaluated by chain matrices: a bridged section
// by its admittance matrix, every other position as a series or shunt branch.
inline complexl bridged_input_impedance(const circuit& c, long double w)
{
    chain total{complexl(1.0L), complexl(), complexl(), complexl(1.0L)};
    for (int i = 1; i <= c.nele;) {
        if (c.lpas[i] && i + 2 <= c.nele) {
            chain inner{complexl(1.0L), complexl(), complexl(), complexl(1.0L)};
            for (int j = i; j <= i + 2; ++j) {
                const complexl z = part_impedance(c, j, w, false);
                inner = inner * (c.ori[j] == circuit::series ? series_chain(z) : shunt_chain(z));
            }
            // Admittance matrix of the section plus the bridge, back to a chain matrix.
            complexl y11 = inner.d / inner.b, y12 = -1.0L / inner.b, y22 = inner.a / inner.b;
            const complexl yb = 1.0L / plain_impedance(c.pastyp[i], c.passiz[i], w);
            y11 = y11 + yb;
            y22 = y22 + yb;
            y12 = y12 - yb;
            const complexl det = y11 * y22 - y12 * y12;
            total = total * chain{-y22 / y12, -1.0L / y12, -det / y12, -y11 / y12};
            i += 3;
            continue;
        }
        const complexl z = part_impedance(c, i, w);
        total = total * (c.ori[i] == circuit::series ? series_chain(z) : shunt_chain(z));
        ++i;
    }
    const complexl zl(c.rl, 0.0L);
    return (total.a * zl + total.b) / (total.c * zl + total.d);
}

// The two ladders have the same input impedance at three frequencies, within `ulps` units of
// the last place of the extended type relative to its magnitude.
inline void expect_same_network(const circuit& before, const circuit& after, long double ulps)
{
    const long double tol = ulps * std::numeric_limits<long double>::epsilon();
    for (long double w : {2e5L, 1e6L, 7e6L}) {
        SCOPED_TRACE(static_cast<double>(w));
        const complexl z0 = bridged_input_impedance(before, w);
        const complexl z1 = bridged_input_impedance(after, w);
        EXPECT_NEAR(z1.re, z0.re, tol * abs(z0));
        EXPECT_NEAR(z1.im, z0.im, tol * abs(z0));
    }
}

}  // namespace circuit_test
