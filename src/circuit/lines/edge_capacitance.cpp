// Edge capacitance of a strip on a dielectric layer that may float on an air gap over the
// ground plane and may have a grounded cover: a conformal map of the edge charge (elliptic
// integrals and Jacobi's sn) and a Fourier series over the layers, summed until a term falls
// below 1e-8. Wide strips use the substrate's cached values.

#include <cmath>
#include <numbers>

#include "circuit/lines/line_models.h"
#include "circuit/lines/line_state.h"
#include "numeric/guarded.h"
#include "numeric/special.h"

// Returns the fringe of one edge. suspended_edge_capacitance delivers half of it in a, hence the
// doubling; b comes back zero. The spacing 1e9 H only has to exceed the 20 layer heights at which
// that function caps it.
long double tsub::edge_capacitance_at(long double x) const
{
    const long double H = total_height();
    // update_line_constants zeroes the cached values, sets line_constants_busy and then calls this
    // method to fill them; without the flag test a wide strip could be answered with those zeros.
    if (!lines_state().line_constants_busy && x > 8.0001L * H)
        return tsuber == 1.0L ? edge_cap_air : edge_cap;
    long double a = 0.0L;
    long double b = 0.0L;
    suspended_edge_capacitance(x, 1e9L * H, *this, a, b);
    return 2.0L * a;
}

void suspended_edge_capacitance(long double x, long double L, const tsub& s, long double& a,
                                long double& b)
{
    const int kind = s.tsubtype;
    bool near_cover = lines_state().cover_fallback_active || kind == 6;
    if (kind == 3)
        near_cover = near_cover || s.tsubh2 < 1.4999L * s.tsubh;
    else if (kind == 5)
        near_cover = near_cover || s.tsubh2 < 1.4999L * (s.tsubh + s.tsubs);

    // Air without a near cover: from the closed-form impedance of an air line of zero
    // thickness, as the series below.
    if (s.tsuber == 1.0L && !near_cover) {
        tsub c = s;
        c.tsubt = 0.0L;
        // In air the layer and the gap are one medium, so the gap joins the height and the type
        // loses it: 4 becomes 2, 5 becomes 3.
        if (c.tsubtype == 4 || c.tsubtype == 5) {
            c.tsubh += c.tsubs;
            c.tsubs = 0.0L;
            c.tsubtype -= 2;
        }
        long double sq = 1.0L;
        const long double z = c.line_impedance_at(x, sq);
        // An air line's capacitance per length is 1 / (c Z). Less the plate part and halved, it
        // leaves one edge; a negative remainder counts as zero.
        const long double cg = std::fmax(0.0L, (inverse_light_speed / z - s.plate_cap_air * x) / 2.0L);
        a = cg / 2.0L;
        b = 0.0L;
        return;
    }

    tsub c = s;
    if ((c.tsubtype == 4 || c.tsubtype == 5) && c.tsubs == 0.0L)
        c.tsubtype -= 2;
    const int ck = c.tsubtype;
    const bool top = ck == 1 || ck == 3 || ck == 5 || ck == 6;
    const bool susp = ck == 4 || ck == 5;
    const bool air = c.tsuber == 1.0L;
    bool nosusp = c.tsubs == 0.0L || !susp;
    bool mirror = false;
    long double hd = c.tsubh;
    long double sd = nosusp ? 0.0L : c.tsubs;
    long double hc = c.tsubh2;
    if (susp && air) {
        hd = c.tsubh + c.tsubs;
        sd = 0.0L;
        nosusp = true;
        mirror = top;
        hc = hd;
    }
    // A mirror-symmetric section keeps G at zero, so the loop stops after one pass and the
    // closed-form part alone gives the result.
    if (kind == 1 || (kind == 6 && hc == hd))
        mirror = true;

    const long double er = c.tsuber;
    const long double wn = std::fmin(8.0L, x / hd);
    const long double Ln = std::fmin(20.0L, L / hd);
    const long double sn = susp ? sd / hd : 0.0L;
    const long double cn = std::fmin(20.0L, top ? hc / hd : 1e9L);
    const long double P = pi / (wn + Ln);

    const long double r = std::fmin(14.3L, std::fmax(0.07L, 2.0L * (sn + 1.0L) / (wn + Ln)));
    const long double k = elliptic_modulus_from_ratio(r);
    const long double K = elliptic_k(k);
    const long double u0 = wn * K / (wn + Ln);
    const long double sn0 = jacobi_sn(u0, k);
    const long double k2 = sn0 * k;
    const long double K2 = elliptic_k(k2);
    const long double K2p = elliptic_k_complement(k2);
    const long double R = 4.0L * K2 / K2p;
    const long double du = u0 / 3.0L;
    const long double u1 = u0 - du;
    const long double s1 = jacobi_sn(u1, k);
    // T grows without bound towards u0, where its denominator vanishes, so it is sampled at two
    // thirds of u0.
    const long double T = sqrtl_safe((1.0L - s1 * s1) / (1.0L - s1 * s1 / (sn0 * sn0)));

    long double sum = 0.0L;
    long double term = 1.0L;
    // At least one term is summed and at most 499 (N = 2 to 998); a NaN term fails the comparison
    // and ends the loop.
    for (int N = 2; N == 2 || (std::fabs(term) > 1e-8L && N < 1000); N += 2) {
        const long double f = N * pi / (2.0L * K);
        const long double A = N * P;
        const long double As = N * P * sn;
        const long double Ac = N * P * cn;
        const long double cc = top ? cothl_safe(Ac) : 1.0L;
        long double G = 0.0L;
        if (!mirror) {
            if (nosusp) {
                const long double th = tanhl_c(A);
                // The limit for large N, 1 / (er + 1), is subtracted so that G tends to zero and
                // the series converges quickly; the closed form after the loop adds that part
                // back.
                G = th / (th * cc + er) - th / (er + 1.0L);
            } else {
                const long double ts = tanhl_c(As);
                const long double ct = cothl_safe(A);
                G = (er * ts * ct + 1.0L) / (((cc * ct + er) * ts + ct) * er + cc)
                    - tanhl_c(A + As) / (er + 1.0L);
            }
        }
        const long double c0 = std::cos(static_cast<double>(f * u0));
        const long double I =
            (1.0L - c0) + 4.0L * T * (std::cos(static_cast<double>(f * u1)) - c0);
        const long double V = (I * du / 3.0L + sn0 * K2 * c0) / ((pi / 8.0L) * sn0 * K2p);
        term = V * V * G / N;
        sum += term;
    }
    const long double Cpn = wn * (er / (er * sn + 1.0L) + (top ? 1.0L / cn : 0.0L));
    sum = sum * (pi / 2.0L) / (R * R) + 2.0L * (1.0L / R - P * (sn + 1.0L) / (2.0L * pi)) / (er + 1.0L)
          + wn / ((wn + Ln) * Cpn);
    b = 0.0L;
    if (sum == 0.0L) {
        a = 0.0L;
        return;
    }
    const long double Y = 1.0L / sum;
    // Without the plate part Cpn the rest is the fringe of both edges; the 4 leaves half of one
    // edge, as in the air branch.
    a = std::fmax(0.0L, (Y - Cpn) * 1e-9L / (36.0L * 4.0L * pi));
}
