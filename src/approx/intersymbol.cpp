// Intersymbol-interference measure.

#include "approx/intersymbol.h"

#include <array>

#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/impulse_invariant.h"

namespace {

constexpr long double isi_sample_interval = 0.01L;
// The last sample: the integer part of (10 pi + 20) / T.
constexpr int last_sample = static_cast<int>((c_10 * pi + c_20) / isi_sample_interval);
static_assert(last_sample == 5141);
constexpr int state_set = 1;

}  // namespace

long double intersymbol_interference(const polyml& g, int mode)
{
    static polyml discrete;
    // Static, so calls share one buffer and must not overlap; each call rewrites every sample.
    static std::array<long double, last_sample + 1> y;
    discrete = impulse_invariant_transform_copy(g, static_cast<double>(isi_sample_interval));
    discrete.filter_sample(c_0, state_set, true);

    int peak = 0;
    // Starting from zero with a strict comparison, the earliest of equal maxima wins, negative
    // swings are ignored, and the peak stays at sample 0 if nothing is positive.
    long double best = c_0;
    for (int i = 0; i <= last_sample; ++i) {
        y[static_cast<std::size_t>(i)] =
            discrete.filter_sample(i == 0 ? c_1 / isi_sample_interval : c_0, state_set, false);
        if (y[static_cast<std::size_t>(i)] > best) {
            best = y[static_cast<std::size_t>(i)];
            peak = i;
        }
    }

    const int period = iroundl(pi / isi_sample_interval);  // 314 samples a symbol
    long double sum = c_0;
    // Sample 0 is never counted. The remainder is also zero for negative multiples, so one test
    // serves both sides: a peak at 400 picks 86, 714, 1028 and so on.
    for (int j = mode == 2 ? peak + 1 : 1; j <= last_sample; ++j) {
        if (j != peak && (j - peak) % period == 0)
            sum = sum + y[static_cast<std::size_t>(j)] * y[static_cast<std::size_t>(j)];
    }
    return sum;
}
