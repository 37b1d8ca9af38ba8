// Spectral-domain Galerkin solution of a strip on a layered cross section (layered_strip.h).
//
// With a = w/2 and t = beta a, the Galerkin matrix of the charge functions is
//   I_mn = integral over t > 0 of J_2m(t) J_2n(t) g(t)/t,   g = 1/(y_up + y_down),
// and C/eps0 = pi (I^-1)_00. For large t, g tends to g_inf = 1/(er_up + er); the limit is taken
// out and integrated in closed form: the integral of J_2m J_2n / t is 0 for m != n and 1/(4m)
// for m = n > 0; for m = n = 0 the subtracted limit is g_inf t^2/(t^2 + 1), whose integral is
// g_inf I0(1) K0(1). What is left decays as exp(-2 t d/a) (d the nearest layer boundary) and,
// for the first function, as t^-4; it is integrated by Gauss-Legendre panels, geometric towards
// t = 0 and one period of J_2m J_2n (pi) wide beyond, out to exp(-24); the t^-4 tail past the
// last panel is added from the mean of J0^2. Against finer panels and a longer range: 3e-7.

#include "circuit/lines/layered_strip.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr int functions = 7;                   // charge functions T_0, T_2, ..., T_12
constexpr int orders = 2 * (functions - 1) + 1;  // Bessel orders 0 .. 12
constexpr int gauss_points = 8;
constexpr long double i0k0_at_one = 0.5330446749562686201933604234L;  // I0(1) K0(1)

struct gauss_rule {
    std::array<long double, gauss_points> x{}, w{};
};

// Gauss-Legendre nodes and weights on [-1, 1], by Newton on the Legendre polynomial.
const gauss_rule& gauss()
{
    static const gauss_rule rule = [] {
        gauss_rule r;
        constexpr int n = gauss_points;
        for (int i = 0; i < n; ++i) {
            long double x = std::cos(pi * (i + 0.75L) / (n + 0.5L));
            long double dp = 1.0L;
            for (int it = 0; it < 100; ++it) {
                long double p0 = 1.0L, p1 = x;
                for (int k = 2; k <= n; ++k) {
                    const long double p2 = ((2.0L * k - 1.0L) * x * p1 - (k - 1.0L) * p0) / k;
                    p0 = p1;
                    p1 = p2;
                }
                dp = n * (x * p1 - p0) / (x * x - 1.0L);
                const long double dx = p1 / dp;
                x -= dx;
                if (std::fabs(dx) < 1e-19L) break;
            }
            r.x[static_cast<std::size_t>(i)] = x;
            r.w[static_cast<std::size_t>(i)] = 2.0L / ((1.0L - x * x) * dp * dp);
        }
        return r;
    }();
    return rule;
}

// J_0(x) .. J_{orders-1}(x) for x > 0: Miller's backward recurrence below 25, above it J0 and J1
// from Hankel's asymptotic series and the forward recurrence (stable for orders below x).
void bessel_row(long double x, std::array<long double, orders>& j)
{
    if (x < 25.0L) {
        const int start = 2 * ((static_cast<int>(x) + 40) / 2);
        long double next = 0.0L, cur = 1e-30L, norm = 0.0L;
        for (int k = start; k >= 1; --k) {
            const long double prev = 2.0L * k / x * cur - next;
            next = cur;
            cur = prev;
            if (k - 1 < orders) j[static_cast<std::size_t>(k - 1)] = cur;
            if ((k - 1) % 2 == 0 && k - 1 > 0) norm += 2.0L * cur;
            if (std::fabs(cur) > 1e300L) {
                next *= 1e-300L;
                cur *= 1e-300L;
                norm *= 1e-300L;
                for (long double& v : j) v *= 1e-300L;
            }
        }
        norm += cur;  // J0 + 2 (J2 + J4 + ...) = 1
        for (long double& v : j) v /= norm;
        return;
    }
    long double jn[2];
    for (int nu = 0; nu <= 1; ++nu) {
        const long double mu = 4.0L * nu * nu;
        long double p = 1.0L, q = 0.0L, term = 1.0L;
        for (int k = 1; k < 60; ++k) {
            term *= (mu - (2.0L * k - 1.0L) * (2.0L * k - 1.0L)) / (k * 8.0L * x);
            if (k % 2 == 1)
                q += (k % 4 == 1 ? 1.0L : -1.0L) * term;
            else
                p += (k % 4 == 2 ? -1.0L : 1.0L) * term;
            if (std::fabs(term) < 1e-20L) break;
        }
        const long double om = x - nu * pi / 2.0L - pi / 4.0L;
        jn[nu] = std::sqrt(2.0L / (pi * x)) * (p * std::cos(om) - q * std::sin(om));
    }
    j[0] = jn[0];
    j[1] = jn[1];
    for (int k = 1; k + 1 < orders; ++k)
        j[static_cast<std::size_t>(k + 1)] =
            2.0L * k / x * j[static_cast<std::size_t>(k)] - j[static_cast<std::size_t>(k - 1)];
}

struct spectral_stack {
    long double er, er_up, h, gap, cover, a;
    // 1/(y_up + y_down) at t = beta a.
    long double g(long double t) const
    {
        const long double beta = t / a;
        const long double T = std::tanh(beta * h);
        const long double ts = gap > 0.0L ? std::tanh(beta * gap) : 0.0L;
        const long double down = er * (1.0L + er * T * ts) / (er * ts + T);
        const long double up = cover > 0.0L ? er_up / std::tanh(beta * cover) : er_up;
        return 1.0L / (up + down);
    }
};

// Solves the symmetric positive system M x = e0 by Cholesky and returns x0 = (M^-1)_00.
long double inverse_corner(std::array<std::array<long double, functions>, functions> m)
{
    constexpr int n = functions;
    for (int k = 0; k < n; ++k) {
        long double d = m[k][k];
        for (int p = 0; p < k; ++p) d -= m[k][p] * m[k][p];
        if (!(d > 0.0L)) return 0.0L;
        m[k][k] = std::sqrt(d);
        for (int i = k + 1; i < n; ++i) {
            long double v = m[i][k];
            for (int p = 0; p < k; ++p) v -= m[i][p] * m[k][p];
            m[i][k] = v / m[k][k];
        }
    }
    // L y = e0, L^T x = y.
    std::array<long double, n> y{}, x{};
    for (int i = 0; i < n; ++i) {
        long double v = i == 0 ? 1.0L : 0.0L;
        for (int p = 0; p < i; ++p) v -= m[i][p] * y[static_cast<std::size_t>(p)];
        y[static_cast<std::size_t>(i)] = v / m[i][i];
    }
    for (int i = n - 1; i >= 0; --i) {
        long double v = y[static_cast<std::size_t>(i)];
        for (int p = i + 1; p < n; ++p) v -= m[p][i] * x[static_cast<std::size_t>(p)];
        x[static_cast<std::size_t>(i)] = v / m[i][i];
    }
    return x[0];
}

}  // namespace

long double layered_strip_capacitance(const layered_stack& s, long double w, bool air)
{
    if (!(w > 0.0L) || !(s.h > 0.0L) || !(s.er > 0.0L) || !(s.er_up > 0.0L) || s.gap < 0.0L
        || s.cover < 0.0L)
        return 0.0L;
    // Wide strips. Under a cover the two edges stop seeing each other within a few heights
    // (their fringe capacitance is settled to 1e-6 at 5 heights): beyond 10 times the largest
    // height the strip grows by plate capacitance alone. Open above, the field of the top face
    // spreads without end and the fringe grows as ln w: beyond 24 heights the fringe is carried
    // on as B ln w, B from the solutions at 16 and 24 heights.
    const long double er = air ? 1.0L : s.er, er_up = air ? 1.0L : s.er_up;
    const long double H = std::fmax(s.h + s.gap, s.cover);
    const long double plate = 1.0L / (s.h / er + s.gap) + (s.cover > 0.0L ? er_up / s.cover : 0.0L);
    if (s.cover > 0.0L && w > 10.0L * H)
        return layered_strip_capacitance(s, 10.0L * H, air) + plate * (w - 10.0L * H);
    if (s.cover == 0.0L && w > 24.0L * H) {
        const long double w1 = 24.0L * H, w2 = 16.0L * H;
        const long double c1 = layered_strip_capacitance(s, w1, air);
        const long double c2 = layered_strip_capacitance(s, w2, air);
        const long double B = (c1 - c2 - plate * (w1 - w2)) / std::log(w1 / w2);
        return c1 + plate * (w - w1) + B * std::log(w / w1);
    }
    const spectral_stack st{er, er_up, s.h, s.gap, s.cover, w / 2.0L};
    const long double g_inf = 1.0L / (st.er + st.er_up);
    // The nearest layer boundary sets the decay of g - g_inf, the farthest the scale of g near 0.
    const long double nearest = s.cover > 0.0L ? std::fmin(s.h, s.cover) : s.h;
    const long double farthest = std::fmax(s.h + s.gap, s.cover);
    const long double t_end = std::fmax(30.0L, 12.0L * st.a / nearest);
    const long double t_first = 1e-3L * std::fmin(1.0L, st.a / farthest);
    const long double period = pi;  // of the products J_2m J_2n

    std::array<std::array<long double, functions>, functions> m{};
    const gauss_rule& gr = gauss();
    std::array<long double, orders> j{};
    auto panel = [&](long double lo, long double hi) {
        const long double half = (hi - lo) / 2.0L, mid = (hi + lo) / 2.0L;
        for (int q = 0; q < gauss_points; ++q) {
            const long double t = mid + half * gr.x[static_cast<std::size_t>(q)];
            const long double wt = half * gr.w[static_cast<std::size_t>(q)] / t;
            bessel_row(t, j);
            const long double g = st.g(t);
            const long double r0 = g - g_inf * t * t / (t * t + 1.0L);
            const long double r = g - g_inf;
            for (int a = 0; a < functions; ++a)
                for (int b = 0; b <= a; ++b) {
                    const long double res = a == 0 && b == 0 ? r0 : r;
                    m[a][b] += wt * res * j[static_cast<std::size_t>(2 * a)]
                               * j[static_cast<std::size_t>(2 * b)];
                }
        }
    };
    panel(0.0L, t_first);
    long double lo = t_first;
    while (lo < period) {
        const long double hi = std::fmin(2.0L * lo, period);
        panel(lo, hi);
        lo = hi;
    }
    const int uniform = static_cast<int>(std::ceil((t_end - period) / period));
    for (int k = 0; k < uniform; ++k) panel(period * (k + 1), period * (k + 2));
    const long double t_last = period * (uniform + 1);
    // Beyond the panels: J0^2 averages 1/(pi t), g - g_inf t^2/(t^2 + 1) tends to g_inf/t^2.
    m[0][0] += g_inf / (3.0L * pi * t_last * t_last * t_last);
    m[0][0] += g_inf * i0k0_at_one;
    for (int a = 1; a < functions; ++a) m[a][a] += g_inf / (4.0L * a);
    for (int a = 0; a < functions; ++a)
        for (int b = a + 1; b < functions; ++b) m[a][b] = m[b][a];
    const long double corner = inverse_corner(m);
    return corner > 0.0L ? pi * corner : 0.0L;
}

line_quantities layered_strip_line(const layered_stack& s, long double w, long double t)
{
    // A thick strip: its top face is t nearer the cover, and its edges widen it by
    // Hammerstad and Jensen's increments, with heights measured to the ground plane and the
    // line's own zero-thickness permittivity in place of er in the dielectric increment.
    layered_stack st = s;
    if (t > 0.0L && st.cover > 0.0L) st.cover = std::fmax(st.cover - t, 0.5L * st.cover);
    const long double H = st.h + st.gap;
    long double du1 = 0.0L, dur = 0.0L;
    if (t > 0.0L) {
        const long double c = layered_strip_capacitance(st, w, false);
        const long double c0 = layered_strip_capacitance(st, w, true);
        if (!(c > 0.0L) || !(c0 > 0.0L)) return {0.0L, 1.0L};
        microstrip_width_increments(w / H, t / H, c / c0, du1, dur);
    }
    const long double wr = w + dur * H;
    const long double c = layered_strip_capacitance(st, wr, false);
    const long double c0 = layered_strip_capacitance(st, wr, true);
    const long double c1 = du1 == dur ? c0 : layered_strip_capacitance(st, w + du1 * H, true);
    if (!(c > 0.0L) || !(c0 > 0.0L) || !(c1 > 0.0L)) return {0.0L, 1.0L};
    // C = eps0 c: Z0 = 1/(light speed eps0 sqrt(c c0)) = eta0/sqrt(c c0).
    return {eta0 / std::sqrt(c * c0), c * c0 / (c1 * c1)};
}
