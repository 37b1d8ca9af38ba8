// Frequency-sampling FIR design.

#include "approx/freq_sampling.h"

#include <cmath>
#include <memory>
#include <vector>

#include "numeric/constants.h"

FreqSampFilterSpec::FreqSampFilterSpec(int kind, int fir_type, int taps, const long double* samples)
    : kind_(kind), taps_(taps), fir_type_(fir_type),
      samples_(static_cast<std::size_t>(taps > 0 ? taps : 0), c_0)
{
    const int filled = (taps + 1) / 2;
    for (int k = 0; k < filled && k < taps; ++k) samples_[static_cast<std::size_t>(k)] = samples[k];
}

FreqSampFilterDesign::FreqSampFilterDesign(const FreqSampFilterSpec* spec)
    : fir_type(spec->fir_type()), spec_(std::make_unique<FreqSampFilterSpec>(*spec))
{
    taps = spec->taps();
    const std::size_t n = static_cast<std::size_t>(taps > 0 ? taps : 0);
    coefficients.assign(n, c_0);
    coefficients_copy.assign(n, c_0);
}

namespace {

// cos and sin of pi j / N for j = 0..2N - 1: every angle of the sums below is one of these. The
// angles 2 pi k (n - alpha) / N reach N pi/2 and more; reduced exactly by the integer j, they keep
// the extended precision that a cosine of the unreduced angle in double arithmetic would lose
// (a relative 1e-16 of an angle of 1500 radians is already 2e-13 in every term of a long filter).
struct root_table {
    std::vector<long double> cos_of, sin_of;
    explicit root_table(int N)
    {
        const std::size_t size = static_cast<std::size_t>(2 * N);
        cos_of.resize(size);
        sin_of.resize(size);
        for (std::size_t j = 0; j < size; ++j) {
            const long double angle = pi * static_cast<long double>(j) / static_cast<long double>(N);
            cos_of[j] = std::cos(angle);
            sin_of[j] = std::sin(angle);
        }
    }
};

// The table of the last N asked for, kept: a design again at the same length (an edit of any
// other field) reuses it, and its extended sines and cosines cost as much as the rest of a
// design of a hundred taps. One table per thread.
const root_table& roots_of(int N)
{
    thread_local int last_n = -1;
    thread_local std::unique_ptr<root_table> last;
    if (last == nullptr || last_n != N) {
        last = std::make_unique<root_table>(N);
        last_n = N;
    }
    return *last;
}

// The index j of the angle 2 pi k d / N with d = n - alpha (a whole or half number): 2 k d
// reduced modulo 2N.
std::size_t root_index(long long k, long long twice_d, long long N)
{
    long long j = (k * twice_d) % (2 * N);
    if (j < 0) j += 2 * N;
    return static_cast<std::size_t>(j);
}

}  // namespace

void FreqSampFilterDesign::design(const FreqSampFilterSpec* spec)
{
    const int N = spec->taps();
    const int type = spec->fir_type();
    const bool odd = N % 2 != 0;
    const bool suits = N > 0 && static_cast<int>(coefficients.size()) >= N &&
                       ((type == 1 || type == 3) ? odd : (type == 2 || type == 4) && !odd);
    if (suits) {
        const long double n_l = N;
        const root_table& roots = roots_of(N);
        for (int n = 0; n < N; ++n) {
            // 2 (n - alpha) with alpha = (N - 1)/2: a whole number.
            const long long twice_d = 2LL * n - (N - 1);
            long double h = c_0;
            if (type == 1 || type == 2) {
                h = spec->sample(0);
                const int last = type == 1 ? (N - 1) / 2 : N / 2 - 1;
                for (int k = 1; k <= last; ++k) h += c_2 * spec->sample(k) * roots.cos_of[root_index(k, twice_d, N)];
            } else {
                // sin(pi (alpha - n)) = sin(2 pi (N/2) (alpha - n) / N).
                if (type == 4) h = spec->sample(N / 2) * roots.sin_of[root_index(N / 2, -twice_d, N)];
                const int last = type == 3 ? (N - 1) / 2 : N / 2 - 1;
                for (int k = 1; k <= last; ++k) h += c_2 * spec->sample(k) * roots.sin_of[root_index(k, -twice_d, N)];
            }
            coefficients[static_cast<std::size_t>(n)] = h / n_l;
        }
    }
    coefficients_copy = coefficients;
}
