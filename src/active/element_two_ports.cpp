// The two-port of each element position of an active stage: a resistor, a capacitor, both, a
// resistor with distributed capacitance (a uniform RC line), or nothing.

#include <cstring>

#include "active/nodal.h"

namespace {

// Short-circuit admittances of a uniform RC line of total resistance r and total capacitance c
// at x: gamma = sqrt(j x r c), y11 = y22 = gamma coth(gamma) / r, y12 = -gamma / (r sinh gamma).
// Written with exp(-2 gamma) so that long lines do not overflow; short ones take the series.
void rc_line(long double r, long double c, long double x, complexl& y11, complexl& y12)
{
    const complexl g = sqrt(complexl(0.0L, x * r * c));
    complexl self;      // gamma coth(gamma)
    complexl transfer;  // gamma / sinh(gamma)
    if (abs(g) < 1e-3L) {
        const complexl g2 = g * g;
        const complexl g4 = g2 * g2;
        self = 1.0L + g2 / 3.0L - g4 / 45.0L;
        transfer = 1.0L - g2 / 6.0L + g4 * (7.0L / 360.0L);
    } else {
        const complexl e2 = exp(-(g + g));
        const complexl d = 1.0L - e2;
        self = g * (1.0L + e2) / d;
        transfer = g * 2.0L * exp(-g) / d;
    }
    y11 = self / r;
    y12 = -(transfer / r);
}

}  // namespace

void element_two_port(const astage& s, int i, long double x, complexl& y11, complexl& y22, complexl& y12)
{
    const bool has_c = s.Cpres[i] != 0;
    const complexl yc(0.0L, x * s.C[i]);
    if (!s.Rpres[i]) {
        y11 = y22 = has_c ? yc : complexl();
        y12 = has_c ? -yc : complexl();
        return;
    }
    const bool distributed = s.lCrstage && s.Crnew[i] != 0.0L && x != 0.0L && s.R[i] != 0.0L;
    complexl a;
    complexl t;
    if (distributed) {
        rc_line(s.R[i], s.Crnew[i], x, a, t);
    } else {
        const long double g = s.R[i] != 0.0L ? 1.0L / s.R[i] : (s.rcon1 != 0.0L ? 1e10L / s.rcon1 : 1e10L);
        a = complexl(g);
        t = complexl(-g);
    }
    if (!has_c) {
        y11 = y22 = a;
        y12 = t;
        return;
    }
    if (i != 0) {
        y11 = y22 = a + yc;
        y12 = t - yc;
        return;
    }
    if (distributed) {
        // The capacitor in series at the line's first terminal; the inner junction eliminated.
        const complexl d = a + yc;
        y11 = yc - yc * yc / d;
        y22 = a - t * t / d;
        y12 = t * yc / d;
        return;
    }
    // Position 0: resistor and capacitor in series.
    const complexl ys = par_combine(a, yc);
    y11 = y22 = ys;
    y12 = -ys;
}

void element_two_ports(const astage& s, long double x, element_ports& p)
{
    // Most positions of a stage are empty: all cleared in one go (a zero complexl is all zero
    // bytes), then the ones that hold parts.
    std::memset(static_cast<void*>(&p), 0, sizeof p);
    for (int i = 0; i < astage::elements; ++i)
        if (s.Rpres[i] || s.Cpres[i]) element_two_port(s, i, x, p.y11[i], p.y22[i], p.y12[i]);
}
