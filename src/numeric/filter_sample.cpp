// Sample-by-sample filtering of sections and sectioned forms, with program-wide delay lines.

#include <array>

#include "numeric/capacity.h"
#include "numeric/constants.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"

namespace {

constexpr int state_sets = 15;
constexpr int taps = 6;
constexpr long double state_limit = 1e300L;

// Delay line w[0..n] of every section index and state set, oldest value first.
using delay_line = std::array<long double, taps>;
std::array<std::array<delay_line, polyml::capacity>, state_sets>& delay_lines()
{
    static std::array<std::array<delay_line, polyml::capacity>, state_sets> lines{};
    return lines;
}

}  // namespace

long double polys2l::filter_sample(long double x, int index, int state_set, bool reset) const
{
    if (index < 0 || index >= polyml::capacity || state_set < 0 || state_set >= state_sets) {
        report_capacity_exceeded("polys2l::filter_sample", index, polyml::max_section);
        return c_0;
    }
    delay_line& w = delay_lines()[static_cast<std::size_t>(state_set)][static_cast<std::size_t>(index)];
    const int m = num.or;
    const int d = den.or;
    const int n = m > d ? m : d;
    if (reset)
        for (int i = 0; i <= n; ++i) w[static_cast<std::size_t>(i)] = c_0;
    long double a_sum = c_0;
    long double y = c_0;
    for (int i = 0; i < n; ++i) {
        w[static_cast<std::size_t>(i)] = w[static_cast<std::size_t>(i) + 1];
        if (i <= d) a_sum = a_sum + w[static_cast<std::size_t>(i)] * den.co[i];
        if (i <= m) y = y + w[static_cast<std::size_t>(i)] * num.co[i];
    }
    long double newest = (x - a_sum) * (n <= d ? den.co[n] : c_0);
    if (newest > state_limit) newest = state_limit;
    if (newest < -state_limit) newest = -state_limit;
    w[static_cast<std::size_t>(n)] = newest;
    if (m == n) y = y + newest * num.co[n];
    return y;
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
