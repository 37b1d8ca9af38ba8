// Group-delay ripple measure of an all-pole pole set.

#include "approx/group_delay.h"

#include <cmath>

#include "numeric/guarded.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"
#include "numeric/root_finder.h"


namespace {

// Running sums of one list of extrema.
struct extrema_list {
    int count = 0;
    long double sum = c_0;
    long double sum_sq = c_0;

    void add(long double v)
    {
        ++count;
        sum = sum + v;
        sum_sq = sum_sq + v * v;
    }

    // Unbiased sample variance; 0 for an empty list (where the formula would divide 0 by 0) and
    // for a single value.
    long double variance() const
    {
        if (count == 0) return c_0;
        const long double N = static_cast<long double>(count);
        const long double divisor = N * (count > 1 ? static_cast<long double>(count - 1) : c_1);
        return (N * sum_sq - sum * sum) / divisor;
    }
};

// tau as a function of u = w^2, as parallel sections: section 0 the constant 0, sections
// 1..n/2 the pairs, one more for the real pole of an odd order.
void build_delay_sections(const long double* b1, const long double* b0, long double sigma, int n,
                          polyml& tau)
{
    tau.clear();
    tau.sumvsprod = 1;
    tau.k = c_0;
    tau.section[0].num = polysl_zero;
    tau.section[0].den = polysl_one;
    const int h = n / 2;
    for (int k = 1; k <= h; ++k) {
        tau.section[k].num = linear_polysl(b1[k], b1[k] * b0[k]);
        tau.section[k].den = quadratic_polysl(c_1, b1[k] * b1[k] - c_2 * b0[k], b0[k] * b0[k]);
    }
    tau.npol = h;
    if (n % 2 != 0) {
        tau.npol = h + 1;
        tau.section[h + 1].num = polysl(0);
        tau.section[h + 1].num.co[0] = sigma;
        tau.section[h + 1].den = linear_polysl(c_1, sigma * sigma);
    }
}

bool sampled_order(int n)
{
    return n == 8 || n == 10 || n >= 12;
}

}  // namespace

long double find_delay_extrema(const long double* b1, const long double* b0,
                               const long double& sigma, int n, long double x)
{
    static polyml tau;
    if (n < 1 || n > delay_pole_capacity) return c_0;
    build_delay_sections(b1, b0, sigma, n, tau);
    extrema_list maxima;
    extrema_list minima;

    if (sampled_order(n)) {
        const long double h = static_cast<long double>(n) * x / 100.0L;
        long double w = h;
        long double v1 = c_0;
        long double v2 = c_0;
        for (int i = 1; i <= 101; ++i) {
            const long double v = tau.evaluate(w * w);
            if (v < v1 && v2 < v1) maxima.add(v1);
            if (v > v1 && v2 > v1) minima.add(v1);
            v2 = v1;
            v1 = v;
            w = w + h;
        }
    } else {
        static poly2l slope;
        slope = poly2l(polyl_zero, polyl_one);
        for (int k = 1; k <= tau.npol; ++k) slope += derivative(poly2l(tau.section[k]));
        const rootl r = slope.num.roots();
        for (int i = 1; i <= r.or; ++i) {
            const complexl u = r.root[i];
            if (u.im != c_0 || !(u.re > c_0)) continue;
            const long double delay = tau.evaluate(complexl(u.re, c_0)).re;
            if (delay > 0.5L)
                maxima.add(c_2 * delay);
            else
                minima.add(c_2 * delay);
        }
    }
    return maxima.variance() + minima.variance();
}
