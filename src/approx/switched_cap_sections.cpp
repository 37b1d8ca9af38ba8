#include "approx/switched_cap_sections.h"

#include <algorithm>
#include <cmath>

#include "approx/bilinear.h"
#include "numeric/guarded.h"
#include "numeric/sections.h"

namespace {

long double coefficient(const polysl& p, int i) { return i >= 0 && i <= p.or ? p.co[i] : 0.0L; }

int section_count(const polyml& m) { return std::clamp(m.npol, 0, polyml::max_section); }

void set_data(polyml& m, int j, long double wo, long double wn, long double q)
{
    m.wo[j] = wo;
    m.wn[j] = wn;
    m.Q[j] = q;
}

// sqrt(|n0 / n2|) of a second-order numerator with a constant term, else -1.
long double zero_frequency(const polysl& n)
{
    if (n.or != 2 || coefficient(n, 0) == 0.0L || coefficient(n, 2) == 0.0L) return -1.0L;
    return sqrtl(absl(coefficient(n, 0) / coefficient(n, 2)));
}

}  // namespace

bool fir_cascade(const polyL& taps, poly2l& g, polyml& cascade)
{
    if (!taps.val || taps.or < 0 || taps.or > polyl::max_order) return false;
    int n = taps.or;
    polyl num(n);
    for (int j = 0; j <= n; ++j) num.co[j] = taps.co[j];
    while (n >= 1 && num.co[n] == 0.0L) --n;
    num.or = n;
    polyl den(taps.or);
    for (int j = 0; j <= taps.or; ++j) den.co[j] = j == taps.or ? 1.0L : 0.0L;
    g.num = num;
    g.den = den;
    g.val = 1;
    cascade = to_sections(g);
    return true;
}

void merge_first_order_sections(polyml& c, int limit)
{
    if (c.npol <= limit) return;
    for (int i = 1; i < c.npol - 1; ++i) {
        bool merged = false;
        for (int j = i + 1; j <= c.npol; ++j) {
            if (c.section[i].den.or != 1 || c.section[j].den.or != 1) continue;
            c.section[i] = c.section[i].multiply_by(c.section[j]);
            // Section j goes to the end and is dropped; the later ones move up one place.
            c.move_section(j, c.npol);
            --c.npol;
            merged = true;
        }
        if (merged && c.npol <= limit) return;
    }
}

void spread_fir_gain(polyml& c, long double gain)
{
    const int count = section_count(c);
    if (count < 1) return;
    // Each section takes the count-th root of the magnitude; the sign goes on one section only,
    // so that an even count keeps it.
    const long double each = powl(absl(gain), 1.0L / count);
    for (int j = 1; j <= count; ++j) {
        c.section[j].extra = j == 1 && gain < 0.0L ? -each : each;
        set_data(c, j, -1.0L, -1.0L, -1.0L);
    }
}

void direct_section_data(polyml& chosen, polyml& other, double custom_tn)
{
    const int count = section_count(chosen);
    for (int j = 1; j <= count; ++j) {
        polys2l& s = chosen.section[j];
        if (coefficient(s.den, 0) == 0.0L) {
            set_data(chosen, j, -1.0L, -1.0L, -1.0L);
            set_data(other, j, -1.0L, -1.0L, -1.0L);
            continue;
        }
        if (custom_tn > 0.0) s.param.tn = custom_tn;
        polys2l analogue = inverse_bilinear_section(s, false);
        // Read against a monic denominator.
        const long double lead = coefficient(analogue.den, analogue.den.or);
        if (lead != 0.0L && lead != 1.0L) {
            analogue.num *= 1.0L / lead;
            analogue.den *= 1.0L / lead;
        }
        const polysl& a = analogue.den;
        const polysl& b = analogue.num;
        const long double a0 = coefficient(a, 0);
        long double wo = a0 == 0.0L ? -1.0L : absl(a0);
        if (a.or == 2 && wo > 0.0L) wo = sqrtl(wo);
        long double wn = zero_frequency(b);
        if (wn > 10.0L * wo) wn = -1.0L;
        const long double q = a.or == 2 && coefficient(a, 1) != 0.0L ? wo / coefficient(a, 1) : -1.0L;
        set_data(chosen, j, wo, wn, q);
        if (j <= polyml::max_section) set_data(other, j, wo, wn, q);
    }
    chosen.pair_zeros_with_poles(true);
}

void continuous_section_data(const polyml& S, polyml& zc, polyml& zp)
{
    const int count = std::min(section_count(zc), polyml::max_section);
    for (int j = 1; j <= count; ++j) {
        const polys2l& s = S.section[j];
        const bool pole = s.den.or >= 1 && coefficient(s.den, 0) != 0.0L;
        const long double wo = pole ? S.wo[j] : -1.0L;
        const long double q = s.den.or == 2 && coefficient(s.den, 0) != 0.0L ? S.Q[j] : -1.0L;
        const long double wn = zero_frequency(s.num);
        set_data(zc, j, wo, wn, q);
        set_data(zp, j, wo, wn, q);
    }
}

void section_gains(const polyml& S, polyml& Z, int code, double cutfr)
{
    const int count = section_count(S);
    for (int j = 1; j <= count; ++j) {
        const polys2l& s = S.section[j];
        const int n = std::max(0, s.num.or);
        const int d = std::max(0, s.den.or);
        const long double bn = coefficient(s.num, n);
        const long double ad = coefficient(s.den, d);
        const long double an = coefficient(s.den, n);
        long double gain;
        if (d < n)
            gain = ad == 0.0L ? 0.0L : bn / ad;
        else if (an == 0.0L)
            gain = ad == 0.0L ? 0.0L : absl(bn / ad);
        else
            gain = absl(bn / an);
        if (code != 11) gain *= pow_int(cutfr, d - n);
        Z.section[j].extra = gain;
    }
}
