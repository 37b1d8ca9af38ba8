#include "approx/pass_edge_level.h"

#include <cmath>
#include <iterator>

#include "approx/approximation_tables.h"
#include "design/specification.h"
#include "numeric/complexl.h"
#include "numeric/generators.h"
#include "numeric/guarded.h"
#include "numeric/param.h"
#include "numeric/poly.h"

double gaussian_series_edge_level(int n)
{
    // D(s)D(-s) is the series sum (-1)^i s^2i / i! times a constant, so with G = D(0)/D(s) the
    // power gain at s = j is W(0)/W(j) = 1 / sum 1/i!.
    long double sum = 0, term = 1;
    for (int i = 0; i <= n; ++i) {
        if (i > 0) term /= i;
        sum += term;
    }
    return static_cast<double>(-10 * std::log10(sum));
}

double equiripple_delay_edge_level(int n, double period, double ripple)
{
    int choice = 0;
    const double ripples[] = {0.5, 1, 2, 5, 10};
    for (int k = 0; k < 5; ++k)
        if (ripple == ripples[k]) choice = k + 1;
    if (n < 1 || n > equiripple_delay_max_order) return 0;
    long double b1[equiripple_delay_max_order + 1] = {}, b0[equiripple_delay_max_order + 1] = {}, c0 = 0;
    if (choice == 0) {
        // The section form also leaves its band edge in the program-wide frol: kept as it was.
        const double kept = frol;
        const bool built = equiripple_delay_by_period(b1, b0, c0, period, n);
        frol = kept;
        if (!built) return 0;
    } else {
        const equiripple_delay_set* set = equiripple_delay_table_set(choice, n);
        if (set == nullptr) return 0;
        for (int k = 1; k <= n / 2; ++k) {
            const long double a = set->entries[k - 1].re, b = set->entries[k - 1].im;
            b1[k] = 2 * a;
            b0[k] = a * a + b * b;
        }
        if (n % 2 == 1) c0 = set->entries[n / 2].re;
    }
    polyl den = constant_poly(1);
    if (n % 2 == 1) den *= linear_poly(1, c0);
    for (int k = 1; k <= n / 2; ++k) den *= quadratic_poly(1, b1[k], b0[k]);
    long double scale = 0;
    den.normalize_scale(scale);
    return static_cast<double>(db20(1 / abs(den.evaluate(complexl(0, 1)))));
}

std::optional<double> own_pass_edge_level(const param& p)
{
    if (p.fir) return std::nullopt;
    if (p.itype == 0) {
        // A transition is taken from its table whatever the cut-off setting, at the orders the
        // table holds; any other Gaussian is the series, unscaled only with the standard cut-off.
        if (const transitional_gaussian_set* set = transitional_gaussian_table_set(p.GausTrans, p.norder)) {
            polyl den = constant_poly(1);
            int k = 0;
            if (p.norder % 2 == 1) den *= linear_poly(1, -static_cast<long double>(set->entries[k++].re));
            for (; k < (p.norder + 1) / 2; ++k) {
                const long double a = set->entries[k].re, b = set->entries[k].im;
                den *= quadratic_poly(1, -2 * a, a * a + b * b);
            }
            return static_cast<double>(db20(abs(den.evaluate(complexl(0, 0)) / den.evaluate(complexl(0, 1)))));
        }
        if (p.stcut && p.norder >= 1) return gaussian_series_edge_level(p.norder);
        return std::nullopt;
    }
    if (p.itype == 1 && p.stcut && !p.linstop && p.norder >= 1) {
        if (p.besequi) return equiripple_delay_edge_level(p.norder, p.Ndel, p.Equirip);
        return static_cast<double>(db20(1 / abs(bessel_poly(p.norder).evaluate(complexl(0, 1)))));
    }
    return std::nullopt;
}
