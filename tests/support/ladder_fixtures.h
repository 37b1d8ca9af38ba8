#pragma once
// Ladder fixtures with known element values: low-pass prototype g values (Butterworth and
// Chebyshev) scaled to an impedance and cut-off, their band-pass transforms, and the lumped
// circuit record built from a list of parts. Shared by the tests that compare netlists run
// through ngspice with the program's own analysis.
#include <cmath>
#include <memory>
#include <vector>

#include "circuit/circuit.h"

namespace calvera::testing {

inline constexpr long double pi = 3.14159265358979323846264338327950288L;

struct part {
    std::uint8_t typ;
    std::uint8_t ori;
    long double value;        // siz, or the tank inductance
    long double tank_c = 0;   // tank capacitance
    long double rs = 0;       // series loss
    long double rp = 0;       // parallel loss
};

inline constexpr std::uint8_t C = circuit::capacitor;
inline constexpr std::uint8_t L = circuit::inductor;
inline constexpr std::uint8_t T = circuit::compound;
inline constexpr std::uint8_t S = circuit::series;
inline constexpr std::uint8_t P = circuit::shunt;

// The first position whose element is not a positive value (a tank: either of its values), or
// 0 when every element is positive.
inline int first_non_positive_element(const circuit& c)
{
    for (int i = 1; i <= c.nele; ++i) {
        const bool positive = c.typ[i] == circuit::compound ? c.tl[i] > 0.0L && c.tc[i] > 0.0L : c.siz[i] > 0.0L;
        if (!positive) return i;
    }
    return 0;
}

inline std::unique_ptr<circuit> ladder(const std::vector<part>& parts, char source, long double rg,
                                long double rl, double cutoff)
{
    auto c = std::make_unique<circuit>();
    c->rg = rg;
    c->rl = rl;
    c->src = source;
    c->param.sigdig = 20;
    c->param.cutfr = cutoff;
    int i = 0;
    for (const part& p : parts) {
        ++i;
        c->typ[i] = p.typ;
        c->ori[i] = p.ori;
        if (p.typ == T) {
            c->tl[i] = p.value;
            c->tc[i] = p.tank_c;
        } else {
            c->siz[i] = p.value;
            c->sizrs[i] = p.rs;
            c->sizrp[i] = p.rp;
        }
    }
    c->nele = i;
    c->number_parts();
    return c;
}

// Element values of a low-pass prototype g1..gn at impedance R and cut-off wc, alternating
// series inductors and shunt capacitors (series first when `series_first`).
inline std::vector<part> low_pass(const std::vector<long double>& g, long double R, long double wc,
                           bool series_first)
{
    std::vector<part> parts;
    for (std::size_t k = 0; k < g.size(); ++k) {
        const bool series = (k % 2 == 0) == series_first;
        if (series) parts.push_back({L, S, g[k] * R / wc});
        else parts.push_back({C, P, g[k] / (R * wc)});
    }
    return parts;
}

// The same prototype as a band pass of centre w0 and bandwidth bw: a series inductor becomes a
// series inductor and capacitor, a shunt capacitor a shunt inductor and capacitor.
inline std::vector<part> band_pass(const std::vector<long double>& g, long double R, long double w0,
                            long double bw)
{
    std::vector<part> parts;
    for (std::size_t k = 0; k < g.size(); ++k) {
        if (k % 2 == 0) {
            const long double Ls = g[k] * R / bw;
            parts.push_back({L, S, Ls});
            parts.push_back({C, S, 1.0L / (w0 * w0 * Ls)});
        } else {
            const long double Cp = g[k] / (R * bw);
            parts.push_back({L, P, 1.0L / (w0 * w0 * Cp)});
            parts.push_back({C, P, Cp});
        }
    }
    return parts;
}

inline std::vector<long double> butterworth_g(int n)
{
    std::vector<long double> g;
    for (int k = 1; k <= n; ++k) g.push_back(2.0L * std::sin((2 * k - 1) * pi / (2 * n)));
    return g;
}

// Chebyshev prototype of odd order n and ripple r dB (equal terminations).
inline std::vector<long double> chebyshev_g(int n, long double ripple_db)
{
    const long double beta = std::log(1.0L / std::tanh(ripple_db / 17.37L));
    const long double gamma = std::sinh(beta / (2 * n));
    std::vector<long double> a(n + 1), b(n + 1), g(n + 1);
    for (int k = 1; k <= n; ++k) {
        a[k] = std::sin((2 * k - 1) * pi / (2 * n));
        b[k] = gamma * gamma + std::sin(k * pi / n) * std::sin(k * pi / n);
    }
    g[1] = 2.0L * a[1] / gamma;
    for (int k = 2; k <= n; ++k) g[k] = 4.0L * a[k - 1] * a[k] / (b[k - 1] * g[k - 1]);
    return {g.begin() + 1, g.end()};
}

// A third-order Butterworth low pass at 50 ohm and 1 MHz, series first, whose parts carry series
// and parallel losses (the last one a series loss only).
inline std::unique_ptr<circuit> lossy_butterworth3()
{
    std::vector<part> parts = low_pass(butterworth_g(3), 50, 2 * pi * 1e6L, true);
    parts[0].rs = 0.5L;
    parts[0].rp = 2e4L;
    parts[1].rs = 0.25L;
    parts[1].rp = 1e5L;
    parts[2].rs = 1.5L;
    return ladder(parts, 'V', 50, 50, 2 * 3.141592653589793 * 1e6);
}

// Seven positions, shunt first (C L C L C L C around 1 MHz): the frame of the pass-element
// fixtures.
inline std::unique_ptr<circuit> shunt_first_seven() {
    return ladder(
        {{C, P, 2e-9L}, {L, S, 8e-6L}, {C, P, 3e-9L}, {L, S, 8e-6L}, {C, P, 3e-9L}, {L, S, 6e-6L}, {C, P, 1.5e-9L}},
        'V', 50, 50, 1e6);
}

// A table-held pass element of a kind and value in a table slot, opened at position i and
// spanning positions i .. i + span (from the node before i to the node after i + span).
inline void add_table_pass(circuit& c, int i, int span, int slot, std::uint8_t kind, long double value) {
    c.ipas[i] = span;
    c.icr[i] = slot;
    c.xpastyp[slot] = kind;
    c.xpassiz[slot] = value;
}

// Nested table-held elements: an inductor over positions 2..5 (slot 0) and inside it a
// capacitor over 3..4 (slot 1).
inline std::unique_ptr<circuit> nested_table_held() {
    auto c = shunt_first_seven();
    add_table_pass(*c, 2, 3, 0, L, 40e-6L);
    add_table_pass(*c, 3, 1, 1, C, 0.2e-9L);
    return c;
}

}  // namespace calvera::testing
