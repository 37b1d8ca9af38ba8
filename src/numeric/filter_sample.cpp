// Sample-by-sample filtering of sections, sectioned forms, whole rational functions and FIR tap
// polynomials, with program-wide delay lines.

#include <array>
#include <memory>
#include <vector>

#include "numeric/capacity.h"
#include "numeric/constants.h"
#include "numeric/notice.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"

namespace {

constexpr int state_sets = 15;
constexpr int taps = 6;
constexpr long double state_limit = 1e300L;

// Direct-form store of whole rational functions: 1388 taps in each of 30 slots (5 s1 + s2).
constexpr int direct_taps = 1388;
constexpr int direct_slots = 30;
// Tap store of FIR polynomials: 21254 taps in each of 6 state sets.
constexpr int fir_taps = 21254;
constexpr int fir_sets = 6;

// Delay line w[0..n] of every section index and state set, oldest value first.
using delay_line = std::array<long double, taps>;
std::array<std::array<delay_line, polyml::capacity>, state_sets>& delay_lines()
{
    static std::array<std::array<delay_line, polyml::capacity>, state_sets> lines{};
    return lines;
}

// The two large stores live on the heap, built on first use and kept for the whole run.
long double* direct_line(int slot)
{
    static std::unique_ptr<long double[]> store(new long double[direct_taps * direct_slots]());
    return store.get() + static_cast<std::size_t>(slot) * direct_taps;
}

long double* fir_line(int set)
{
    static std::unique_ptr<long double[]> store(new long double[fir_taps * fir_sets]());
    return store.get() + static_cast<std::size_t>(set) * fir_taps;
}

// One sample of N(z)/D(z) in direct form II over the delay line w[0..n], n = max(m, d), oldest
// value first. The newest state is (x - sum a_i w_i)/a_n, clamped to +-1e300: dividing by the
// leading denominator coefficient makes the recursion right for any a_n, not only for monic
// denominators. A zero a_n (numerator order above the denominator's, or a zero leading
// coefficient) has no causal recursion: the newest state is 0 and `refused` is set.
template <class Poly>
long double direct_form_sample(long double x, const Poly& num, const Poly& den, long double* w, bool reset,
                               bool& refused)
{
    const int m = num.or;
    const int d = den.or;
    const int n = m > d ? m : d;
    if (reset)
        for (int i = 0; i <= n; ++i) w[i] = c_0;
    long double a_sum = c_0;
    long double y = c_0;
    for (int i = 0; i < n; ++i) {
        w[i] = w[i + 1];
        if (i <= d) a_sum = a_sum + w[i] * den.co[i];
        if (i <= m) y = y + w[i] * num.co[i];
    }
    const long double a_n = n <= d ? den.co[n] : c_0;
    refused = a_n == c_0;
    long double newest = refused ? c_0 : (x - a_sum) / a_n;
    if (newest > state_limit) newest = state_limit;
    if (newest < -state_limit) newest = -state_limit;
    w[n] = newest;
    if (m == n) y = y + newest * num.co[n];
    return y;
}

}  // namespace

long double polys2l::filter_sample(long double x, int index, int state_set, bool reset) const
{
    if (index < 0 || index >= polyml::capacity || state_set < 0 || state_set >= state_sets) {
        report_capacity_exceeded("polys2l::filter_sample", index, polyml::max_section);
        return c_0;
    }
    delay_line& w = delay_lines()[static_cast<std::size_t>(state_set)][static_cast<std::size_t>(index)];
    bool refused = false;
    return direct_form_sample(x, num, den, w.data(), reset, refused);
}

long double polyml::filter_sample(long double x, int state_set, bool reset) const
{
    if (sumvsprod) {
        long double y = k * x;
        for (int i = 1; i <= npol; ++i) y = y + section[i].filter_sample(x, i, state_set, reset);
        return y;
    }
    long double y = x * k;
    for (int i = 1; i <= npol; ++i) y = section[i].filter_sample(y, i, state_set, reset);
    return y;
}

long double poly2l::filter_sample(long double x, int s1, int s2, bool reset) const
{
    const int slot = 5 * s1 + s2;
    const int n = num.or > den.or ? num.or : den.or;
    if (s1 < 0 || s2 < 0 || slot >= direct_slots || n + 1 > direct_taps || n < 0) {
        report_capacity_exceeded("poly2l::filter_sample", slot, direct_slots - 1);
        return c_0;
    }
    bool refused = false;
    const long double y = direct_form_sample(x, num, den, direct_line(slot), reset, refused);
    if (refused) {
        // Told once per run, on its first sample; every sample of the run gives 0.
        if (reset)
            show_notice("ERROR!", "The Leading Denominator Coefficient Is 0.",
                        "The Filter Cannot Be Run Sample by Sample.");
        return c_0;
    }
    return y;
}

long double polyL::filter_sample(long double x, int state_set, bool reset) const
{
    const int n = or;
    if (state_set < 0 || state_set >= fir_sets || n < 0 || n + 2 > fir_taps) {
        report_capacity_exceeded("polyL::filter_sample", state_set, fir_sets - 1);
        return c_0;
    }
    long double* w = fir_line(state_set);
    if (reset)
        for (int i = 0; i <= n; ++i) w[i] = c_0;
    w[n + 1] = x;
    long double y = c_0;
    for (int i = 0; i <= n; ++i) {
        w[i] = w[i + 1];
        y = y + w[i] * co[i];
    }
    return y;
}
