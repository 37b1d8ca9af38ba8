// The impedance seen at the input of a small chain of lumped elements whose far end is closed
// by a termination, with the elements held as signed reactance parameters (their Q as the fixed
// resistance of the chain's loss frequency), and the mismatch of that impedance against the
// plain design resistance. The complex-termination optimiser and the
// matching fit score their trials with these walks.
#include <cmath>

#include "circuit/circuit.h"
#include "numeric/guarded.h"

namespace {

// Impedance of position i at the normalised frequency x: v > 0 an inductance (reactance x v),
// v <= 0 a capacitance held as its negated reciprocal (reactance v / x), with its series and
// parallel resistances and its quality factor as the fixed resistance it gives at the chain's
// loss frequency x0 (x0 v / Q in series with the inductance, -Q v / x0 across the capacitance):
// the resistance the placed part gets and every window of the circuit analyses.
complexl chain_element(const circuit& c, int i, long double x, long double x0)
{
    const long double v = c.siz[i];
    const long double X = v > c_0 ? x * v : v / x;
    const long double X0 = v > c_0 ? x0 * v : v / x0;
    complexl E(c_0, X);
    const long double Q = c.sizq[i];
    const long double rs = c.sizrs[i];
    const long double rp = c.sizrp[i];
    if (v > c_0) {
        if (Q != c_0) E.re += X0 / Q;
        if (rp != c_0) E = par_combine(E, complexl(rp, c_0));
        if (rs != c_0) E.re += rs;
    } else {
        if (Q != c_0) E = par_combine(E, complexl(-X0 * Q, c_0));
        if (rs != c_0) E.re += rs;
        if (rp != c_0) E = par_combine(E, complexl(rp, c_0));
    }
    return E;
}

// The chain's loss frequency on its normalised scale: a matching network's centre (its table
// normalised to its lowest frequency, the parts' loss resistances taken at the geometric centre
// of the table), else the cut-off the parts are placed at (1).
long double chain_loss_frequency(const circuit& c)
{
    if (c.lzmode != 0 && c.ntab >= 0 && c.ntab < circuit::table_size)
        return std::sqrt(std::fabs(c.zomega[0] * c.zomega[c.ntab]));
    return c_1;
}

// The chain from its last position to its first, starting from Z, at the normalised x.
complexl walk_chain(const circuit& c, complexl Z, long double x)
{
    const int n = c.nele < circuit::max_elements ? c.nele : circuit::max_elements;
    const long double x0 = chain_loss_frequency(c);
    for (int i = n; i >= 1; --i) {
        const complexl E = chain_element(c, i, x, x0);
        Z = c.ori[i] == circuit::series ? Z + E : par_combine(Z, E);
    }
    return Z;
}

}  // namespace

complexl circuit::chain_impedance_from_load_at(long double x) const
{
    if (x == c_0) return complexl(c_1, c_0);
    return walk_chain(*this, load_impedance_at(x), x);
}

complexl circuit::chain_impedance_from_load_point(int i) const
{
    if (i < 0 || i >= table_size) return complexl(c_1, c_0);
    const long double w = zomega[i];
    if (w == c_0) return complexl(c_1, c_0);
    return walk_chain(*this, zl[i], w);
}

complexl circuit::chain_impedance_from_termination(int which, long double w) const
{
    // The termination tables are in rad/s: the termination is looked up at w itself, and only
    // the elements, whose values are reactances at the cut-off, see the normalised frequency.
    const long double g = param.cutfr != 0.0 ? static_cast<long double>(param.cutfr) : c_1;
    const complexl Zt = which == 0 ? source_impedance_at(w) : load_impedance_at(w);
    return walk_chain(*this, Zt, w / g);
}

long double circuit::termination_mismatch(int which, int last) const
{
    const long double R = which == 0 ? rg : rl;
    const long double* list = which == 0 ? zsomega : zlomega;
    if (last < 0) last = 0;
    if (last >= table_size) last = table_size - 1;
    const long double a = logl_safe(list[0]);
    const long double b = logl_safe(list[last]);
    const long double step = (b - a) / 100;
    long double sum = c_0;
    for (int k = 0; k <= 100; ++k) {
        const long double w = expl_clamped(a + k * step);
        const complexl D = chain_impedance_from_termination(which, w) - complexl(R, c_0);
        sum += D.re * D.re + D.im * D.im;
    }
    return sum / 101;
}
