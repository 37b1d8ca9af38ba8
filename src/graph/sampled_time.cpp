// Time responses from a sampled frequency response (see sampled_time.h for the choices).

#include "graph/sampled_time.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "numeric/constants.h"
#include "numeric/fft.h"
#include "numeric/guarded.h"

namespace {

using cx = std::complex<long double>;

// The band limit takes at most this share off the response at the band top ...
constexpr long double band_loss = 1e-3L;
// ... and is exp(-14) (below 1e-6) at the Nyquist frequency.
constexpr long double nyquist_exponent = 14.0L;
// The step counts as settled within this share of its largest value.
constexpr long double settle_share = 1e-4L;
// The smoothed response begins this many deviations before t = 0.
constexpr long double lead_deviations = 8.0L;
// The response at DC is taken this far above it (in frequency steps): every filter form's
// response is smooth there, and some (a shorted stub, a coupled section) are singular at 0.
constexpr long double dc_offset = 1e-6L;

long next_power_of_two(long double x)
{
    long n = 2;
    while (n < max_sampled_points && static_cast<long double>(n) < x) n *= 2;
    return static_cast<long double>(n) < x ? 0 : n;
}

}  // namespace

bool plan_sampled_time(long double tmax, int n, long double band_top, sampled_time_plan& p)
{
    p = sampled_time_plan{};
    if (!(tmax > c_0) || n < 1 || !(band_top > c_0) || !std::isfinite(tmax * band_top)) return false;
    p.sigma = std::sqrt(c_2 * band_loss) / band_top;
    const long double nyquist = std::sqrt(c_2 * nyquist_exponent) / p.sigma;
    const long double dt_max = pi / nyquist;
    const long double interval = tmax / n;
    long double stride = std::ceil(interval / dt_max);
    if (!(stride < 1e9L)) return false;
    stride = std::max(c_2, stride + std::fmod(stride, c_2));
    p.stride = static_cast<int>(stride);
    p.dt = interval / stride;
    p.points = next_power_of_two(c_2 * tmax / p.dt);
    return p.points != 0;
}

sampled_outcome sampled_time_curves(const sampled_transfer& h, long double tmax, int n, long double band_top,
                                    sampled_curves& out)
{
    out = sampled_curves{};
    sampled_time_plan p;
    if (!plan_sampled_time(tmax, n, band_top, p)) return sampled_outcome::too_many_points;
    std::vector<cx> known;  // the response at k dw of the previous period's dw
    std::vector<cx> first, second;
    for (;;) {
        const long N = p.points;
        const long double df = c_1 / (N * p.dt);
        const long double dw = two_pi * df;
        // The response on the grid, the values of the previous (half as long) period reused.
        std::vector<cx> H(static_cast<std::size_t>(N / 2 + 1));
        for (long k = 0; k <= N / 2; ++k) {
            if (k % 2 == 0 && static_cast<std::size_t>(k / 2) < known.size()) {
                H[k] = known[k / 2];
                continue;
            }
            complexl v;
            const long double w = k == 0 ? dc_offset * dw : k * dw;
            if (!h(w, v) || !std::isfinite(v.re) || !std::isfinite(v.im)) return sampled_outcome::not_a_result;
            H[k] = k == 0 ? cx(v.re, c_0) : cx(v.re, v.im);
        }
        known = H;
        // The band-limited response over jw and (jw)^2, Hermitian about DC; the DC terms apart.
        first.assign(static_cast<std::size_t>(N), cx());
        second.assign(static_cast<std::size_t>(N), cx());
        const long double x0 = H[0].real();
        for (long k = 1; k <= N / 2; ++k) {
            const long double w = k * dw;
            const long double limit = std::exp(-(w * p.sigma) * (w * p.sigma) / c_2);
            const cx x = H[k] * limit;
            const cx jw(c_0, w);
            cx a = x / jw, b = a / jw;
            if (k == N / 2) {
                a = cx(a.real(), c_0);
                b = cx(b.real(), c_0);
            }
            first[k] = a;
            second[k] = b;
            if (k != N / 2) {
                first[N - k] = std::conj(a);
                second[N - k] = std::conj(b);
            }
        }
        fft_in_place(first, 1);
        fft_in_place(second, 1);
        const long q = static_cast<long>(std::ceil(lead_deviations * p.sigma / p.dt));
        const long double f_ref = first[N - q].real() * df, g_ref = second[N - q].real() * df;
        const auto step = [&](long i) {
            const long double since = (i + q) * p.dt;
            return x0 * df * since + first[static_cast<std::size_t>((i + N) % N)].real() * df - f_ref;
        };
        const auto ramp = [&](long i) {
            const long double since = (i + q) * p.dt;
            return x0 * df * since * since / c_2 + second[static_cast<std::size_t>((i + N) % N)].real() * df - g_ref -
                   f_ref * since;
        };
        const long last = static_cast<long>(n) * p.stride;
        long double scale = c_0;
        for (long i = 0; i <= last; ++i) scale = std::max(scale, absl(step(i)));
        const long from = (3 * N) / 4, to = N - 2 * q;
        long double drift = c_0;
        for (long i = from; i <= to; ++i) {
            scale = std::max(scale, absl(step(i)));
            drift = std::max(drift, absl(step(i) - x0));
        }
        if (drift <= settle_share * scale) {
            out.plan = p;
            const long double interval = tmax / n;
            const long half = p.stride / 2;
            for (int j = 0; j <= n; ++j) {
                const long i = static_cast<long>(j) * p.stride;
                out.step.push_back(step(i));
                out.ramp.push_back(ramp(i));
                out.impulse.push_back((step(i + half) - step(i - half)) / interval);
            }
            return sampled_outcome::done;
        }
        if (p.points * 2 > max_sampled_points) return sampled_outcome::not_settled;
        p.points *= 2;
    }
}
