// Frequency-sampling FIR design.

#include "approx/freq_sampling.h"

#include <cmath>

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

void FreqSampFilterDesign::design(const FreqSampFilterSpec* spec)
{
    const int N = spec->taps();
    const int type = spec->fir_type();
    const bool odd = N % 2 != 0;
    const bool suits = N > 0 && static_cast<int>(coefficients.size()) >= N &&
                       ((type == 1 || type == 3) ? odd : (type == 2 || type == 4) && !odd);
    if (suits) {
        const long double n_l = N;
        const long double alpha = (n_l - c_1) / c_2;
        for (int n = 0; n < N; ++n) {
            long double h = c_0;
            if (type == 1 || type == 2) {
                h = spec->sample(0);
                const int last = type == 1 ? (N - 1) / 2 : N / 2 - 1;
                for (int k = 1; k <= last; ++k) {
                    const double arg = static_cast<double>(c_2 * pi * k * (n - alpha) / n_l);
                    h += c_2 * spec->sample(k) * std::cos(arg);
                }
            } else {
                if (type == 4) h = spec->sample(N / 2) * std::sin(static_cast<double>(pi * (alpha - n)));
                const int last = type == 3 ? (N - 1) / 2 : N / 2 - 1;
                for (int k = 1; k <= last; ++k) {
                    const double arg = static_cast<double>(c_2 * pi * k * (alpha - n) / n_l);
                    h += c_2 * spec->sample(k) * std::sin(arg);
                }
            }
            coefficients[static_cast<std::size_t>(n)] = h / n_l;
        }
    }
    coefficients_copy = coefficients;
}
