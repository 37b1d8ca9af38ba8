// Resonance frequencies that the realisation stores with its segments (`segwo`) and stub pairs
// (`stubweq`): a segment loaded by a tank capacitor, a single line at half a wavelength, a coupled
// pair from its mode impedances or at a quarter wavelength; and a pair of stubs, from a plain LC
// pair through series-polynomial starts refined by Newton's method to a search on the stubs'
// physical input impedance.
//
// Every search has a step limit and falls back to its start when it does not converge, so no
// result is ever NaN: a zero derivative keeps the current estimate and ends the search, and the
// impedance search stops on a flat residual instead of dividing by zero.

#include <cmath>

#include "circuit/lines/line_models.h"
#include "circuit/lines/records.h"
#include "numeric/guarded.h"
#include "numeric/poly.h"
#include "numeric/roots.h"

namespace {

// ---- segment ---------------------------------------------------------------------------------

// A line of delay tau loaded by a capacitor C (CZ = C Zo) resonates where CZ w sin(w tau) = 1.
long double tank_resonance(long double tau, long double CZ)
{
    // Start: the first five terms of w sin(w tau) - 1/CZ as a polynomial in y = w^2, made monic
    // in its linear term.
    polyl p(5);
    p.co[0] = -1.0L / CZ;
    p.co[1] = tau;
    long double term = tau;
    for (int i = 2; i <= 5; ++i) {
        term = term * tau * tau / static_cast<long double>(2 * i - 2)
               / static_cast<long double>(2 * i - 1);
        p.co[i] = i % 2 == 0 ? -term : term;
    }
    p /= p.co[1];
    const rootl r = p.roots_direct();
    long double smallest = 1e300L;
    for (int k = 1; k <= r.or; ++k) {
        const complexl z = r.root[k];
        if (std::fabs(z.im) < 1e-10L * std::fabs(z.re) && z.re > 0.0L && z.re < smallest)
            smallest = z.re;
    }
    const long double w0 = smallest < 1e300L ? std::sqrt(smallest) : 1.0L;

    // Newton on sin(tau w) - 1/(CZ w), each step clamped to [-(2/3) w0, 4 w0].
    long double w = w0, residual = 1.0L;
    for (int step = 0; step < 1000 && std::fabs(residual) > 1e-18L; ++step) {
        const double x = static_cast<double>(tau * w);
        residual = static_cast<long double>(std::sin(x)) - 1.0L / (CZ * w);
        const long double slope = tau * static_cast<long double>(std::cos(x)) + 1.0L / (CZ * w * w);
        if (slope == 0.0L || !std::isfinite(slope)) break;   // keep the current estimate
        const long double q = 2.0L * w0;
        w -= std::fmin(std::fmax(residual / slope, -q / 3.0L), 2.0L * q);
    }
    return absl(w);
}

// A coupled pair with `segllres`: sin^2(t) sec(t) = 4 Zo/(Ze - Zo) from t0 = acos(k).
long double coupled_resonance(const tseg& g)
{
    const long double k = (g.Ze - g.Zo) / (g.Ze + g.Zo);
    const long double t0 = std::fabs(k) <= 1.0L ? acosl_safe(k) : abs(acos(complexl(k)));
    const long double Cc = 4.0L * g.Zo / (g.Ze - g.Zo);
    long double t = t0, residual = 1.0L;
    int count = 0;
    while (std::fabs(residual) > 1e-12L) {
        if (++count >= 50) break;
        const long double s = static_cast<long double>(std::sin(static_cast<double>(t)));
        const long double sec = secl(t);
        const long double P = s * s * sec - Cc;
        const long double D = (sec * sec + 1.0L) * s;
        if (D == 0.0L) return g.Vo * t0 / g.So;
        t -= P / D;
        residual = P;
    }
    if (count >= 50) t = t0;
    return absl(g.Vo * t / g.So);
}

// ---- stub pairs ------------------------------------------------------------------------------

// The first five terms of tan x as a polynomial in w for x = w tau.
polyl tangent_series(long double tau)
{
    static constexpr long double c[5] = {1.0L, 1.0L / 3.0L, 2.0L / 15.0L, 17.0L / 315.0L,
                                         62.0L / 2835.0L};
    polyl p(9);
    for (int i = 0; i < 5; ++i) p.co[2 * i + 1] = c[i] * powl_int(tau, 2 * i + 1);
    return p;
}

// The smallest positive real root, else the smallest positive imaginary part of a root on the
// imaginary axis, else the sentinel e^5000.
long double select_root(const rootl& r)
{
    long double x = expl_clamped(5000.0L);
    for (int k = 1; k <= r.or; ++k)
        if (r.root[k].im == 0.0L && r.root[k].re > 0.0L && r.root[k].re < x) x = r.root[k].re;
    if (x > expl_clamped(4999.0L))
        for (int k = 1; k <= r.or; ++k)
            if (r.root[k].re == 0.0L && r.root[k].im > 0.0L && r.root[k].im < x) x = r.root[k].im;
    return x;
}

// The Newton refinement of models 2 and 6: at most 20 steps from x, back to x when it does not
// settle, and a zero derivative keeps the estimate.
template <class H>
long double refine(long double x, H&& h)
{
    long double w = x, R = 1.0L, Rp = 0.0L;
    int count = 0;
    while (std::fabs(R) > 1e-10L && std::fabs(R - Rp) > 1e-10L) {
        if (++count == 21) {
            w = x;
            break;
        }
        Rp = R;
        long double D = 0.0L;
        R = h(w, D);
        if (std::fabs(R - Rp) > 1e-13L && D != 0.0L) w -= R / D;
    }
    return absl(w);
}

// Equivalent capacitance of a stub at w: a lumped stub's value, a line stub's tan(w l/v)/(w Zo).
long double equivalent_capacitance(const tstub& s, long double w)
{
    if (s.stublump) return s.stubsiz;
    const double x = static_cast<double>(w * s.stubSo / s.stubVo);
    return static_cast<long double>(std::tan(x)) / (w * s.stubZo);
}

complexl equivalent_capacitance(const tstub& s, complexl w)
{
    if (s.stublump) return complexl(s.stubsiz);
    return tan(w * (s.stubSo / s.stubVo)) / (w * s.stubZo);
}

long double stub_delay(const tstub& s) { return s.stubSo * s.stubsqere / light_speed; }

// Model 2: a lumped element against a line stub.
long double lumped_with_line(const tstub& lumped, const tstub& line)
{
    const long double Y = lumped.stubsiz, Z = line.stubZo;
    const long double Yp = lumped.stublshort ? Y / Z : Y * Z;
    const long double tau = stub_delay(line);
    polyl p = tangent_series(tau);
    p.shift_up(1);                      // w T(w tau)
    p.co[0] = -1.0L / std::fabs(Yp);
    long double scale = 1.0L;
    const polyl q = normalized_scale(p, scale);
    const long double X = select_root(q.roots()) * scale;
    if (Y < 0.0L || Z < 0.0L) return absl(X);
    return refine(X, [&](long double w, long double& D) {
        const double x = static_cast<double>(w * tau);
        const long double t = static_cast<long double>(std::tan(x));
        const long double sec = secl(w * tau);
        D = Yp * (tau * w * sec * sec + t);
        return w * Yp * t - 1.0L;
    });
}

// Model 3: open stubs across a line segment, solved in the complex plane.
long double across_segment(const tstub& a, const tstub& b, const tseg& g)
{
    const long double w0 = g.segwo;
    const long double CA0 = equivalent_capacitance(a, w0);
    if (CA0 == 0.0L || g.segtl == 0.0L) return 1.0L;
    const bool with_b = b.stubval && !b.stublshort;
    long double C0 = CA0;
    if (with_b) {
        const long double CB0 = equivalent_capacitance(b, w0);
        C0 = CA0 * CB0 / (CA0 + CB0);
    }
    const long double LC = g.segtl * C0;
    const long double estimate = LC != 0.0L ? 1.0L / std::sqrt(std::fabs(LC)) : g.segwo;
    const long double tau = g.So * sqrtl_safe(g.Lo * g.Co);
    const long double K0 = 2.0L * C0 * g.Zo;

    // sinh(tau s) + K0 s (cosh(tau s) - 1) to order 9, divided by s: the series has no
    // constant term, and its root at the origin (always the one nearest to the real estimate)
    // is no resonance. The remaining roots lie in pairs on the imaginary axis.
    polyl p(8);
    long double power = 1.0L, factorial = 1.0L;
    for (int k = 1; k <= 9; ++k) {
        power *= tau;
        factorial *= static_cast<long double>(k);
        if (k % 2 == 1)
            p.co[k - 1] += power / factorial;
        else
            p.co[k] += K0 * power / factorial;
    }
    const rootl r = p.roots_direct();
    complexl s(1e300L);
    long double nearest = -1.0L;
    for (int k = 1; k <= r.or; ++k) {
        const long double d = abs(r.root[k] - complexl(estimate));
        if (nearest < 0.0L || d < nearest) {
            nearest = d;
            s = r.root[k];
        }
    }
    complexl F(1.0L);
    for (int step = 0; step < 100 && abs(F) > 1e-18L; ++step) {
        complexl C = equivalent_capacitance(a, s);
        if (with_b) C.par_combine_with(equivalent_capacitance(b, s));
        const complexl K = C * (2.0L * g.Zo);
        const complexl z = s * tau;
        const complexl sh = sinh(z), ch = cosh(z);
        F = sh + K * s * (ch - complexl(1.0L));
        const complexl dF = (K + complexl(tau)) * ch + K * s * sh * tau - K;
        if (dF == cl_zero) break;   // keep the current estimate
        s = s - F / dF;
    }
    return abs(s);
}

// Model 5: the inner stub P closed by the outer open stub Q, searched on the physical input
// reactance with a fixed secant step. Both stubs are evaluated lossless (their model switch set
// on local copies), so the records are never changed.
long double physical_pair(const tstub& a, const tstub& b, const param& p, const tsub& sub)
{
    const long double start = 1.0L / std::sqrt(std::fabs(a.stubsiz * b.stubsiz));
    tstub Q = !a.stublshort ? a : b;
    tstub P = !a.stublshort ? b : a;
    Q.stub_model_switch = P.stub_model_switch = 1;
    auto reactance = [&](long double w) {
        return P.loaded_input_impedance_at(p, Q.input_impedance_at(p, w, sub), w, sub).im;
    };
    const long double dw = 1e-4L * start;
    long double w = start, R = 10.0L;
    bool settled = false;
    for (int step = 0; step < 49 && !(std::fabs(R) <= 1e-15L); ++step) {
        R = reactance(w);
        const long double Rplus = reactance(w + dw);
        if (R - Rplus == 0.0L || !std::isfinite(R) || !std::isfinite(Rplus)) break;
        const long double next = w + R * dw / (R - Rplus);
        // The stub models work in double precision: near the root the residual stays at a few
        // 1e-15 ohm, and a search whose step no longer moves w has converged all the same.
        settled = std::fabs(next - w) <= 1e-13L * std::fabs(w);
        w = next;
        if (settled) break;
    }
    return (std::fabs(R) <= 1e-15L || settled) && std::isfinite(w) ? w : start;
}

// Model 6: two line stubs, the short-circuited one first.
long double two_lines(const tstub& a, const tstub& b)
{
    const tstub& s1 = a.stublshort ? a : b;
    const tstub& s2 = a.stublshort ? b : a;
    const long double t1 = stub_delay(s1), t2 = stub_delay(s2);
    if (t1 == 0.0L && t2 == 0.0L) return 0.0L;
    const long double r = s2.stubZo / s1.stubZo;
    polyl q = tangent_series(t1);
    q *= tangent_series(t2);
    q.co[0] -= std::fabs(r);
    long double scale = 1.0L;
    const polyl n = normalized_scale(q, scale);
    long double X = select_root(n.roots()) * scale;
    X = std::fmin(X, (100.0L / 201.0L) * pi / std::fmax(t1, t2));
    if (s1.stubZo < 0.0L || s2.stubZo < 0.0L) return absl(X);
    return refine(X, [&](long double w, long double& D) {
        const long double x1 = w * t1, x2 = w * t2;
        const long double tan1 = static_cast<long double>(std::tan(static_cast<double>(x1)));
        const long double tan2 = static_cast<long double>(std::tan(static_cast<double>(x2)));
        const long double sec1 = secl(x1), sec2 = secl(x2);
        D = t1 * tan2 * sec1 * sec1 + t2 * tan1 * sec2 * sec2;
        return tan2 * tan1 - r;
    });
}

}  // namespace

long double tseg::resonant_frequency() const
{
    if (segtc != 0.0L) {
        const long double C = segbtc != 0.0L ? segtc * segbtc / (segtc + segbtc) : segtc;
        return tank_resonance(So / Vo, C * Zo);
    }
    if (So == 0.0L) return 1.0L;
    if (iport == 0) return pi * Vo / So;
    if (iport == 2 || iport == 3) {
        if (!segllres) return (pi / 2.0L) * Vo / So;
        if (Ze == Zo) return 0.0L;
        return coupled_resonance(*this);
    }
    return 1.0L;
}

long double tstub::pair_resonant_frequency(const tseg& g, const tstub& b, const ::param& p,
                                           const ::tsub& sub) const
{
    const tstub& a = *this;
    const bool both = a.stubval && b.stubval;
    if (both && a.stublump && b.stublump && a.stublshort != b.stublshort) {
        const long double P = a.stubsiz * b.stubsiz;
        return P == 0.0L ? 0.0L : 1.0L / std::sqrt(std::fabs(P));
    }
    if (both && (a.stublump != b.stublump) && !g.seglseg) {
        const tstub& lumped = a.stublump ? a : b;
        const tstub& line = a.stublump ? b : a;
        if (lumped.stubsiz != 0.0L) return lumped_with_line(lumped, line);
    }
    if (g.seglseg && a.stubval && !a.stublshort && (!b.stubval || !b.stublshort))
        return across_segment(a, b, g);
    if (!a.stubval) return 1.0L;
    if (g.seglseg && !b.stubval) return 1.0L;
    if (((!a.stublshort && a.stubtximp != 0) || (!b.stublshort && b.stubtximp != 0))
        && a.stubsiz != 0.0L && b.stubsiz != 0.0L)
        return physical_pair(a, b, p, sub);
    return two_lines(a, b);
}
