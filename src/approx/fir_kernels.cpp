// Closed-form FIR impulse responses.

#include "approx/fir_kernels.h"

#include <cmath>

#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/guarded.h"

namespace {

// The centred index of tap i.
long double centred(int i, int N)
{
    // For N = 4 the index runs -2, -1, 0, 1, 2; for N = 3 it runs -1.5, -0.5, 0.5, 1.5. Only an
    // even N has a tap at 0, where the quotients below need their limits.
    return static_cast<long double>(i) - static_cast<long double>(N) / c_2;
}

long double cos_d(long double x)
{
    // The argument is rounded to double first, so the cosine carries double and not extended
    // precision.
    return std::cos(static_cast<double>(x));
}

long double sin_d(long double x)
{
    return std::sin(static_cast<double>(x));
}

long double gain_at_one(const polyL& h)
{
    long double g = c_0;
    for (int i = 0; i <= h.or; ++i) g += h.co[i];
    return g;
}

// The root-raised-cosine family: `upper` picks the kernel of the upper edge.
void root_raised_cosine(double wc, double T, long double alpha, polyL& h, bool upper)
{
    const int N = h.or;
    // At or below this bound e counts as 0 and S takes its limit instead of 0/0. With alpha = 0.5
    // the centre tap of the upper kernel gets S = pi * 0.5 / 2 = 0.785, hence 1.785 before the
    // gain is set.
    const long double small = 1e-10L / (N > 0 ? N : 1);
    for (int i = 0; i <= N; ++i) {
        const long double d = static_cast<long double>(wc) * T * centred(i, N);
        long double e = c_4 * alpha * d / pi;
        // Both kernels divide by 1 - e * e, which vanishes at e = 1 and e = -1. Raising alpha by
        // 1e-8 moves e by about 1e-8 / alpha, that is 2e-8 for alpha = 0.5, enough to leave the
        // band.
        if (std::fabs(std::fabs(e) - c_1) < 1e-8L) {
            alpha += 1e-8L;  // stays in force for the later taps
            e = c_4 * alpha * d / pi;
        }
        if (upper) {
            const long double S = std::fabs(e) <= small ? pi * (c_1 - alpha) / (c_4 * alpha) : sin_d((c_1 - alpha) * d) / e;
            h.co[i] = (S + cos_d((c_1 + alpha) * d)) / (c_1 - e * e);
        } else {
            const long double S = std::fabs(e) <= small ? pi * (c_1 + alpha) / (c_4 * alpha) : sin_d((c_1 + alpha) * d) / e;
            h.co[i] = (cos_d((c_1 - alpha) * d) - S) / (c_1 - e * e);
        }
    }
    divide_taps_by_gain(h, gain_at_one(h));
}

}  // namespace

void divide_taps_by_gain(polyL& h, long double g)
{
    // The negated comparison also catches a NaN gain; the taps then stay unscaled, as they do for
    // a tiny one.
    if (!(std::fabs(g) > 1e-10L)) return;
    for (int i = 0; i <= h.or; ++i) h.co[i] /= g;
}

void sinc_taps(double wc, double T, polyL& h)
{
    const int N = h.or;
    for (int i = 0; i <= N; ++i) h.co[i] = sincl(static_cast<long double>(wc) * T * centred(i, N));
    divide_taps_by_gain(h, gain_at_one(h));
}

void raised_cosine_taps(double wc, double T, long double alpha, polyL& h)
{
    const int N = h.or;
    for (int i = 0; i <= N; ++i) {
        long double x = static_cast<long double>(wc) * T * centred(i, N) / pi;
        // The divisor is 0 where 2 alpha x is 1 or -1, for example x = 1 with alpha = 0.5. The
        // shift gives a quotient close to the finite limit, and x is local, so no other tap is
        // affected.
        if (std::fabs(c_1 - (c_2 * alpha * x) * (c_2 * alpha * x)) < 1e-8L) x += 1e-8L;
        const long double q = c_2 * alpha * x;
        h.co[i] = sincl(pi * x) * cos_d(pi * alpha * x) / (c_1 - q * q);
    }
    divide_taps_by_gain(h, gain_at_one(h));
}

void root_raised_cosine_taps(double wc, double T, long double alpha, polyL& h)
{
    root_raised_cosine(wc, T, alpha, h, true);
}

void root_raised_cosine_lower_taps(double wc, double T, long double alpha, polyL& h)
{
    root_raised_cosine(wc, T, alpha, h, false);
}

void cosine_filter_taps(double wc, double T, polyL& h)
{
    const int N = h.or;
    for (int i = 0; i <= N; ++i) {
        long double c = static_cast<long double>(wc) * T * centred(i, N) / pi;
        // The divisor vanishes at c = 0.5 and c = -0.5, where the quotient tends to pi / 4.
        if (std::fabs(c_1 - c_4 * c * c) < 1e-8L) c += 1e-8L;
        h.co[i] = cos_d(pi * c) / (c_1 - c_4 * c * c);
    }
    divide_taps_by_gain(h, gain_at_one(h));
}

void sine_filter_taps(double wc, double T, polyL& h)
{
    const int N = h.or;
    for (int i = 0; i <= N; ++i) {
        long double c = static_cast<long double>(wc) * T * centred(i, N) / pi;
        if (std::fabs(std::fabs(c) - c_1) < 1e-8L) c += 1e-8L;
        h.co[i] = sin_d(pi * c) / (c * c - c_1);
    }
    // Antisymmetric taps sum to 0, so the gain at z = 1 cannot serve as the divisor here; the
    // magnitude at half the edge angle is used.
    const complexl z = exp(complexl(c_0, static_cast<long double>(wc) * T / c_2));
    divide_taps_by_gain(h, abs(h.evaluate_over_power(z)));
}

namespace {

// Adds the unit impulse of the centre: 1 at tap m for even N, 0.5 at taps m and m + 1 for odd N.
void add_centre_impulse(polyL& h)
{
    const int N = h.or;
    const int m = N / 2;
    if (N % 2 == 0) {
        h.co[m] += c_1;
    } else {
        h.co[m] += c_1_2;
        h.co[m + 1] += c_1_2;
    }
}

}  // namespace

void ideal_response_taps(polyL& h)
{
    const int N = norder;
    h.or = N;
    const int m = N / 2;
    const double T = sample_interval;

    if (lopas || hipas) {
        sinc_taps(cutfr, T, h);
        if (lopas) return;
        if (fir_option == 0) {
            for (int i = 0; i <= N; ++i) h.co[i] = -h.co[i];
            // For N = 1 the negated sinc taps are -0.5 and -0.5, and a centre impulse split in
            // halves would cancel them to 0. The whole impulse on tap 1 gives -0.5 and 0.5, which
            // blocks z = 1 and passes z = -1 with gain 1.
            if (N == 1)
                h.co[1] += c_1;
            else
                add_centre_impulse(h);
            return;
        }
        // From here the sinc taps are overwritten by the exact response, with no gain division
        // afterwards.
        const long double W = static_cast<long double>(cutfr) * T;
        for (int i = 0; i <= N; ++i) {
            const long double k = centred(i, N);
            h.co[i] = -sin_d(W * k) / (pi * k);
        }
        // For even N the loop leaves 0/0 at k = 0, so this must follow it. With W = pi / 2 the
        // centre tap becomes 0.5.
        if (N % 2 == 0) {
            h.co[m] = c_1 - W / pi;
        } else {
            h.co[m] = c_1_2 - W / pi;
            h.co[m + 1] = c_1_2 - W / pi;
        }
        return;
    }
    // With no class flag set, h keeps its old taps but already has the new order.
    if (!(bpass || bstop)) return;

    if (fir_option == 0) {
        // Shared by all calls, so they must not overlap. Its order is set first because sinc_taps
        // reads it.
        static polyL upper;
        upper.or = N;
        sinc_taps(bw1, T, h);
        sinc_taps(bw2, T, upper);
        // Both low-passes have unit gain at z = 1, so their difference has gain 0 there; the
        // impulse added for a band stop brings it back to 1.
        for (int i = 0; i <= N; ++i) h.co[i] = bpass ? upper.co[i] - h.co[i] : h.co[i] - upper.co[i];
        if (bstop) add_centre_impulse(h);
        return;
    }
    const long double lo = static_cast<long double>(bw1) * T;
    const long double hi = static_cast<long double>(bw2) * T;
    const long double delta = hi - lo;
    for (int i = 0; i <= N; ++i) {
        const long double k = centred(i, N);
        const long double v = (sin_d(hi * k) - sin_d(lo * k)) / (pi * k);
        h.co[i] = bpass ? v : -v;
    }
    // The band pass needs a replacement only for even N, where k = 0 gave 0/0; for odd N no k is
    // 0.
    if (bpass) {
        if (N % 2 == 0) h.co[m] = delta / pi;
    } else if (N % 2 == 0) {
        h.co[m] = c_1 - delta / pi;
    } else {
        h.co[m] = c_1_2 - delta / pi;
        h.co[m + 1] = c_1_2 - delta / pi;
    }
}
