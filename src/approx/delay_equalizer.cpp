// The delay equaliser's band, the delay spread and the least-squares all-pass fit.

#include "approx/delay_equalizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The sampled frequencies of a band.
long double sample_at(const delay_band& band, int i)
{
    return band.lo + (band.hi - band.lo) * static_cast<long double>(i) / (delay_band_samples - 1);
}

delay_spread spread_of(const std::vector<long double>& tau)
{
    delay_spread s;
    if (tau.empty()) return s;
    long double sum = 0;
    long double lo = tau[0];
    long double hi = tau[0];
    for (long double t : tau) {
        sum += t;
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    }
    s.mean = sum / static_cast<long double>(tau.size());
    long double q = 0;
    for (long double t : tau) q += (t - s.mean) * (t - s.mean);
    s.stdev = std::sqrt(q / static_cast<long double>(tau.size()));
    s.dif = hi - lo;
    return s;
}

// Delay of a pole pair -a +- jb with its mirrored zeros (2a / (a^2 + (w - b)^2) + the same at
// w + b) and its two partial derivatives.
struct term {
    long double value, d_a, d_b;
};

[[gnu::always_inline]] inline term pair_delay(long double a, long double b, long double w)
{
    term t{0, 0, 0};
    for (const long double sign : {-1.0L, 1.0L}) {
        const long double c = w + sign * b;  // w - b, then w + b
        const long double d = a * a + c * c;
        t.value += 2 * a / d;
        t.d_a += 2 * (c * c - a * a) / (d * d);
        t.d_b += -4 * a * c / (d * d) * sign;
    }
    return t;
}

// The delay alone, the same sums as pair_delay's value.
[[gnu::always_inline]] inline long double pair_delay_value(long double a, long double b, long double w)
{
    long double value = 0;
    for (const long double sign : {-1.0L, 1.0L}) {
        const long double c = w + sign * b;
        const long double d = a * a + c * c;
        value += 2 * a / d;
    }
    return value;
}

[[gnu::always_inline]] inline term single_delay(long double a, long double w)
{
    const long double d = a * a + w * w;
    return {2 * a / d, 2 * (w * w - a * a) / (d * d), 0};
}

// The fit works in frequencies normalised to the band's upper edge; a parameter vector holds
// ln(a - a_min) and b for each second-order section, then ln(a - a_min) of the first-order one.
struct problem {
    int second = 0;
    bool first = false;
    long double a_min = 0;
    std::vector<long double> x;      // normalised sample frequencies
    std::vector<long double> tau_f;  // normalised filter delay at the samples

    int parameters() const { return 2 * second + (first ? 1 : 0); }

    long double damping(long double u) const { return a_min + std::exp(std::clamp(u, -60.0L, 12.0L)); }

    // Centred residuals (delay less its mean) and, when J is given, their Jacobian by columns
    // (parameter j's derivatives at the samples in J[j * samples ...]: the sums over the samples
    // read each column in order).
    long double evaluate(const std::vector<long double>& p, std::vector<long double>& r,
                         std::vector<long double>* J) const
    {
        const int n = static_cast<int>(x.size());
        const int m = parameters();
        r.assign(n, 0);
        if (J != nullptr) J->assign(static_cast<std::size_t>(n) * m, 0);
        // Each section's damping term, once for all samples.
        long double e[delay_equalizer_max_order / 2 + 1];
        for (int k = 0; k < second + (first ? 1 : 0); ++k) e[k] = std::exp(std::clamp(p[2 * k], -60.0L, 12.0L));
        for (int i = 0; i < n; ++i) {
            long double t = tau_f[i];
            for (int k = 0; k < second; ++k) {
                if (J == nullptr) {
                    t += pair_delay_value(a_min + e[k], p[2 * k + 1], x[i]);
                    continue;
                }
                const term d = pair_delay(a_min + e[k], p[2 * k + 1], x[i]);
                t += d.value;
                (*J)[static_cast<std::size_t>(2 * k) * n + i] = d.d_a * e[k];
                (*J)[static_cast<std::size_t>(2 * k + 1) * n + i] = d.d_b;
            }
            if (first) {
                const long double ef = e[second];
                const term d = single_delay(a_min + ef, x[i]);
                t += d.value;
                if (J != nullptr) (*J)[static_cast<std::size_t>(2 * second) * n + i] = d.d_a * ef;
            }
            r[i] = t;
        }
        long double mean = 0;
        for (long double v : r) mean += v;
        mean /= n;
        long double cost = 0;
        for (long double& v : r) {
            v -= mean;
            cost += v * v;
        }
        if (J != nullptr) {
            for (int j = 0; j < m; ++j) {
                long double* column = &(*J)[static_cast<std::size_t>(j) * n];
                long double cm = 0;
                for (int i = 0; i < n; ++i) cm += column[i];
                cm /= n;
                for (int i = 0; i < n; ++i) column[i] -= cm;
            }
        }
        return cost;
    }
};

// Solves A d = g (A symmetric, m x m, row-major) by elimination with partial pivoting; false
// when A is singular.
bool solve(std::vector<long double> A, std::vector<long double> g, int m, std::vector<long double>& d)
{
    for (int c = 0; c < m; ++c) {
        int p = c;
        for (int r = c + 1; r < m; ++r)
            if (std::fabs(A[r * m + c]) > std::fabs(A[p * m + c])) p = r;
        if (!(std::fabs(A[p * m + c]) > 0)) return false;
        if (p != c) {
            for (int k = 0; k < m; ++k) std::swap(A[c * m + k], A[p * m + k]);
            std::swap(g[c], g[p]);
        }
        for (int r = c + 1; r < m; ++r) {
            const long double f = A[r * m + c] / A[c * m + c];
            if (f == 0) continue;
            for (int k = c; k < m; ++k) A[r * m + k] -= f * A[c * m + k];
            g[r] -= f * g[c];
        }
    }
    d.assign(m, 0);
    for (int c = m - 1; c >= 0; --c) {
        long double s = g[c];
        for (int k = c + 1; k < m; ++k) s -= A[c * m + k] * d[k];
        d[c] = s / A[c * m + c];
        if (!std::isfinite(d[c])) return false;
    }
    return true;
}

// Levenberg-Marquardt descent from p; p holds the end point, the result is its cost.
long double descend(const problem& pr, std::vector<long double>& p)
{
    const int m = pr.parameters();
    const int n = static_cast<int>(pr.x.size());
    std::vector<long double> r, J, r_try, d;
    long double cost = pr.evaluate(p, r, &J);
    long double lambda = 1e-3L;
    constexpr int step_limit = 400;
    std::vector<long double> A(static_cast<std::size_t>(m) * m), g(m);
    for (int step = 0; step < step_limit; ++step) {
        // The normal equations J^T J and -J^T r. Every sum runs over the samples in order, down
        // the columns of J; four sums at a time keep the adder busy: for column j, -J^T r with
        // the up to three entries of row j that the groups of four after them leave (sums past
        // those are made and not kept), then the groups.
        const auto column = [&J, n](int j) { return &J[static_cast<std::size_t>(j) * n]; };
        for (int j = 0; j < m; ++j) {
            const long double* cj = column(j);
            const auto four_sums = [cj, n](const long double* c0, const long double* c1, const long double* c2,
                                           const long double* c3, long double (&sum)[4]) {
                long double a0 = 0, a1 = 0, a2 = 0, a3 = 0;
                for (int i = 0; i < n; ++i) {
                    const long double v = cj[i];
                    a0 += v * c0[i];
                    a1 += v * c1[i];
                    a2 += v * c2[i];
                    a3 += v * c3[i];
                }
                sum[0] = a0;
                sum[1] = a1;
                sum[2] = a2;
                sum[3] = a3;
            };
            const int left = (m - j) % 4;
            long double sum[4];
            if (left == 0) {
                long double s = 0;
                for (int i = 0; i < n; ++i) s += cj[i] * r[i];
                g[j] = -s;
            } else {
                four_sums(r.data(), cj, column(std::min(j + 1, m - 1)), column(std::min(j + 2, m - 1)), sum);
                g[j] = -sum[0];
                for (int q = 0; q < left; ++q) A[j * m + j + q] = A[(j + q) * m + j] = sum[q + 1];
            }
            for (int k = j + left; k + 3 < m; k += 4) {
                four_sums(column(k), column(k + 1), column(k + 2), column(k + 3), sum);
                for (int q = 0; q < 4; ++q) A[j * m + k + q] = A[(k + q) * m + j] = sum[q];
            }
        }
        bool improved = false;
        while (lambda < 1e12L) {
            std::vector<long double> B = A;
            for (int j = 0; j < m; ++j) B[j * m + j] += lambda * (A[j * m + j] + 1e-12L);
            if (solve(B, g, m, d)) {
                std::vector<long double> q = p;
                for (int j = 0; j < m; ++j) q[j] += d[j];
                const long double c = pr.evaluate(q, r_try, nullptr);
                if (std::isfinite(c) && c < cost) {
                    const long double gain = cost - c;
                    p = q;
                    const bool settled = gain <= 1e-13L * cost;
                    cost = pr.evaluate(p, r, &J);
                    lambda = std::max(lambda / 3, 1e-9L);
                    improved = true;
                    if (settled) return cost;
                    break;
                }
            }
            lambda *= 4;
        }
        if (!improved) break;
    }
    return cost;
}

// A fixed pseudo-random sequence in [0, 1).
struct sequence {
    std::uint64_t state = 0x2545F4914F6CDD1DULL;
    long double next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<long double>(state >> 11) / 9007199254740992.0L;
    }
};

}  // namespace

long double cascade_group_delay(const polyml& g, long double w)
{
    long double tau = 0;
    for (int i = 1; i <= g.npol; ++i) tau += g.section[i].group_delay_at(w);
    return tau;
}

delay_spread delay_spread_over(const polyml& g, const delay_band& band)
{
    return delay_spread_of([&](long double w) { return cascade_group_delay(g, w); }, band);
}

delay_spread delay_spread_of(const std::function<long double(long double)>& delay, const delay_band& band)
{
    std::vector<long double> tau(delay_band_samples);
    for (int i = 0; i < delay_band_samples; ++i) tau[i] = delay(sample_at(band, i));
    return spread_of(tau);
}

bool equaliser_band(const polyml& g, bool band_pass, bool pass_band, long double level_db, long double cut_off,
                    long double lower_edge, long double upper_edge, delay_band& band)
{
    band = {};
    if (pass_band) {
        band = band_pass ? delay_band{lower_edge, upper_edge} : delay_band{0, cut_off};
        return band.hi > band.lo && band.lo >= 0 && std::isfinite(band.hi);
    }
    const long double lo = band_pass ? lower_edge : 0;
    const long double hi = band_pass ? upper_edge : cut_off;
    if (!(hi > lo) || !(lo >= 0) || !std::isfinite(hi)) return false;
    // The largest magnitude in the pass band.
    long double peak = 0;
    constexpr int pass_steps = 2000;
    for (int k = 0; k <= pass_steps; ++k) peak = std::max(peak, g.magnitude_jw(lo + (hi - lo) * k / pass_steps));
    if (!(peak > 0)) return false;
    const long double floor = peak * std::pow(10.0L, -std::fabs(level_db) / 20);
    // From a start frequency in steps of ratio q (outwards: q > 1 up, q < 1 down), the first
    // frequency where |G| is below the floor, refined by bisection.
    auto crossing = [&](long double start, long double q, long double limit, long double& at) {
        long double inside = start;
        if (!(g.magnitude_jw(inside) >= floor)) return false;
        for (int k = 0; k < 100000; ++k) {
            const long double next = inside * q;
            if (q > 1 ? next > limit : next < limit) return false;
            if (!(g.magnitude_jw(next) >= floor)) {
                long double in = inside;
                long double out = next;
                for (int i = 0; i < 100; ++i) {
                    const long double mid = (in + out) / 2;
                    (g.magnitude_jw(mid) >= floor ? in : out) = mid;
                }
                at = (in + out) / 2;
                return true;
            }
            inside = next;
        }
        return false;
    };
    constexpr long double q = 1.0005L;
    if (!band_pass) {
        long double top = 0;
        // A low pass starts its search a little above 0, the ratio steps need a start above 0.
        if (!(g.magnitude_jw(0) >= floor)) return false;
        if (!crossing(cut_off * 1e-4L, q, 100 * cut_off, top)) return false;
        band = {0, top};
    } else {
        const long double centre = std::sqrt(lower_edge * upper_edge);
        long double below = 0;
        long double above = 0;
        if (!crossing(centre, 1 / q, lower_edge / 100, below) || !crossing(centre, q, 100 * upper_edge, above))
            return false;
        band = {below, above};
    }
    return band.hi > band.lo;
}

long double allpass_group_delay(const allpass_network& n, long double w)
{
    long double t = 0;
    for (int k = 0; k < n.second; ++k) t += pair_delay(n.a[k], n.b[k], w).value;
    if (n.first) t += single_delay(n.a_first, w).value;
    return t;
}

polys2l allpass_section(const allpass_network& n, int k)
{
    polys2l s;
    if (k < n.second) {
        const long double a = n.a[k];
        const long double w2 = a * a + n.b[k] * n.b[k];
        s.num = polysl(2);
        s.den = polysl(2);
        s.num.co[0] = s.den.co[0] = w2;
        s.num.co[1] = -2 * a;
        s.den.co[1] = 2 * a;
        s.num.co[2] = s.den.co[2] = 1;
    } else {
        s.num = polysl(1);
        s.den = polysl(1);
        s.num.co[0] = s.den.co[0] = n.a_first;
        s.num.co[1] = -1;
        s.den.co[1] = 1;
    }
    s.val = 1;
    return s;
}

equaliser_fit fit_delay_equalizer(const polyml& g, const delay_band& band, int order)
{
    equaliser_fit fit;
    std::vector<long double> tau(delay_band_samples);
    for (int i = 0; i < delay_band_samples; ++i) tau[i] = cascade_group_delay(g, sample_at(band, i));
    fit.before = spread_of(tau);
    fit.after = fit.before;
    order = std::clamp(order, 0, delay_equalizer_max_order);
    if (order == 0 || !(band.hi > band.lo)) return fit;

    problem pr;
    pr.second = order / 2;
    pr.first = order % 2 != 0;
    const long double scale = band.hi;
    const long double lo = band.lo / scale;  // the band is lo .. 1 in the fit's frequencies
    const long double width = 1 - lo;
    pr.a_min = delay_equalizer_min_damping * width;
    pr.x.resize(delay_band_samples);
    pr.tau_f.resize(delay_band_samples);
    for (int i = 0; i < delay_band_samples; ++i) {
        pr.x[i] = sample_at(band, i) / scale;
        pr.tau_f[i] = tau[i] * scale;
    }
    const int m = pr.parameters();
    auto log_of = [&](long double a) { return std::log(std::max(a - pr.a_min, 1e-12L)); };

    std::vector<std::vector<long double>> starts;
    // Spread evenly over the band, at three widths, and crowded towards either edge.
    for (const long double share : {0.1L, 0.3L, 0.8L}) {
        for (const int lean : {0, 1, 2}) {
            std::vector<long double> p(m);
            for (int k = 0; k < pr.second; ++k) {
                long double u = (k + 0.5L) / pr.second;
                if (lean == 1) u = u * u;
                if (lean == 2) u = std::sqrt(u);
                p[2 * k] = log_of(pr.a_min + share * width / std::max(1, pr.second));
                p[2 * k + 1] = lo + u * width;
            }
            if (pr.first) p[2 * pr.second] = log_of(pr.a_min + share * 3);
            starts.push_back(p);
        }
    }
    sequence random;
    constexpr int random_starts = 24;
    for (int s = 0; s < random_starts; ++s) {
        std::vector<long double> p(m);
        for (int k = 0; k < pr.second; ++k) {
            p[2 * k] = log_of(pr.a_min + width * std::exp(std::log(0.02L) * (1 - random.next())));
            p[2 * k + 1] = lo + width * random.next();
        }
        if (pr.first) p[2 * pr.second] = log_of(pr.a_min + std::exp(std::log(0.05L) + std::log(60.0L) * random.next()));
        starts.push_back(p);
    }

    long double best = -1;
    std::vector<long double> best_p;
    for (std::vector<long double>& p : starts) {
        const long double c = descend(pr, p);
        if (std::isfinite(c) && (best < 0 || c < best)) {
            best = c;
            best_p = p;
        }
    }
    if (best_p.empty()) return fit;

    allpass_network& net = fit.network;
    net.order = order;
    net.second = pr.second;
    for (int k = 0; k < pr.second; ++k) {
        net.a[k] = pr.damping(best_p[2 * k]) * scale;
        net.b[k] = std::fabs(best_p[2 * k + 1]) * scale;
    }
    net.first = pr.first;
    if (pr.first) net.a_first = pr.damping(best_p[2 * pr.second]) * scale;
    for (int i = 0; i < delay_band_samples; ++i) tau[i] += allpass_group_delay(net, sample_at(band, i));
    fit.after = spread_of(tau);
    return fit;
}
