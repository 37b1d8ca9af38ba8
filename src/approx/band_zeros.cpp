// Inverse band transformation and the asymmetric Elliptic band-pass zero iteration.

#include "approx/band_zeros.h"

#include <cmath>

#include "approx/root_list.h"
#include "design/specification.h"
#include "numeric/complexl.h"
#include "numeric/guarded.h"
#include "numeric/root_finder.h"

// ---------------------------------------------------------------------------------------------
// Inverse band transformation

namespace {

constexpr long double ring_outer = static_cast<long double>(1.000001);
constexpr long double ring_inner = static_cast<long double>(0.9999999);

// Every image z becomes g/z (images with a zero imaginary part are removed), then is carried
// back into the band: of the two roots of s^2 - z e s + 1 = 0 the one with |Im| above 1 is kept
// when `above`, the one with |Im| below 1 otherwise.
void carry_back(rootl& images, long double g, long double e, bool above)
{
    images.lowpass_to_highpass(g);
    for (int i = 1; i <= images.or; ++i) {
        const complexl ze = images.root[i] * e;
        const complexl p = ze / c_2;
        const complexl q = sqrt(ze * ze - c_4) / c_2;
        const complexl s1 = p + q;
        const complexl s2 = p - q;
        const bool take_s1 = above ? absl(s1.im) > c_1 : absl(s1.im) < c_1;
        images.root[i] = take_s1 ? s1 : s2;
    }
}

// Imaginary part of kept root i, 0 for an index that names no kept root.
long double kept_frequency(const rootl& kept, int i)
{
    return i >= 1 && i <= kept.or ? kept.root[i].im : c_0;
}

}  // namespace

polyl invert_band_zeros(const polyl& source, long double x, int n, double a, double b,
                        long double& upper_edge, long double& lower_edge, double& centre,
                        rootl& zeros)
{
    static const char* const op = "invert_band_zeros";
    static rootl raw;
    static rootl kept;
    static rootl upper;
    static rootl lower;
    static rootl pairs;
    static bool origin_mark[rootl::capacity];

    // 1. Roots of the source.
    upper.or = 0;
    lower.or = 0;
    pairs.or = 0;
    kept = source.roots();
    raw = kept;

    // 2. Keep one root of each pair (and the roots at the origin, marked, at j for the sort).
    int zc = 0;
    int i = 1;
    while (i <= kept.or) {
        const complexl r = kept.root[i];
        if (r.im < c_0 || (r.im == c_0 && r.re != c_0)) {
            for (int j = i; j < kept.or; ++j) kept.root[j] = kept.root[j + 1];
            --kept.or;
            if (i <= kept.or && kept.root[i].im == c_0) ++zc;
            continue;
        }
        origin_mark[i] = r.im == c_0;
        if (origin_mark[i]) kept.root[i].im = c_1;
        ++i;
    }

    // 3. Imaginary parts (with their marks) ascending; marked roots go back to 0.
    for (int p = 1; p <= kept.or - 1; ++p)
        for (int q = p + 1; q <= kept.or; ++q)
            if (kept.root[q].im < kept.root[p].im) {
                const long double t = kept.root[p].im;
                kept.root[p].im = kept.root[q].im;
                kept.root[q].im = t;
                const bool m = origin_mark[p];
                origin_mark[p] = origin_mark[q];
                origin_mark[q] = m;
            }
    for (int p = 1; p <= kept.or; ++p)
        if (origin_mark[p]) kept.root[p].im = c_0;

    // 4. Centre between the zeros that frame it.
    const int k = (n + 1) / 2;
    long double w = kept_frequency(kept, k);
    if (!(n % 2 != 0 && (source.or - n) % 2 != 0)) {
        const int m = (n - zc + 1) / 2;
        w = sqrtl_safe(w * kept_frequency(kept, m + 1));
    }
    if (w == c_0 || !std::isfinite(w)) w = c_1;
    centre = static_cast<double>(w);

    // 5.-6. Normalised roots and band constants.
    for (int p = 1; p <= raw.or; ++p) raw.root[p] = complexl(raw.root[p].re / w, raw.root[p].im / w);
    const long double a0 = (sqrtl_safe(x * x + c_4) - x) / c_2;
    const long double b0 = a0 + x;
    const long double ap = a0 / w;
    const long double bp = b0 / w;
    const long double cl = c_1 / ap - ap;
    const long double dl = bp - c_1 / bp;

    // 7. Sort the zeros by side.
    int cc = 0;
    for (int p = 1; p <= raw.or; ++p) {
        const complexl r = raw.root[p];
        if (r.im < c_0) continue;
        if (r.im == c_0) {
            push_root(pairs, cl_i, op);
            push_root(pairs, cl_minus_i, op);
        } else if (abs(r) > ring_outer) {
            const complexl z = (r * r + c_1) / (r * dl);
            push_root(upper, z, op);
            push_root(upper, conj(z), op);
        } else if (abs(r) < ring_inner) {
            const complexl z = (r * r + c_1) / (r * cl);
            push_root(lower, z, op);
            push_root(lower, conj(z), op);
        } else {
            ++cc;
        }
    }

    // 8.-12. Inversion on each side and the polynomials of the images.
    carry_back(upper, static_cast<long double>(b), dl, true);
    const polyl H(upper);
    if (upper_edge > c_0) {
        const long double bd = static_cast<long double>(b) * dl;
        upper_edge = w * absl(bd + sqrtl_safe(bd * bd + c_4)) / c_2;
    }
    carry_back(lower, static_cast<long double>(a), cl, false);
    const polyl L(lower);
    if (lower_edge > c_0) {
        const long double ac = static_cast<long double>(a) * cl;
        lower_edge = w * absl(ac - sqrtl_safe(ac * ac + c_4)) / c_2;
    }
    const polyl C(pairs);

    // 13. Result, de-normalised by s -> s/w.
    polyl Q = H * L * C;
    Q.shift_up(cc);
    Q.scale_variable(c_1 / w);

    // 14. The image zeros in the requested band.
    zeros.clear(0);
    for (const rootl* set : {&upper, &lower, &pairs})
        for (int p = 1; p <= set->or; ++p) push_root(zeros, set->root[p] * w, op);
    return Q;
}

polyl invert_band_zeros(const polyl& source, long double x, int n, double a, double b,
                        double& centre, rootl& zeros)
{
    long double no_upper = c_m1;
    long double no_lower = c_m1;
    return invert_band_zeros(source, x, n, a, b, no_upper, no_lower, centre, zeros);
}

// ---------------------------------------------------------------------------------------------
// Asymmetric Elliptic band-pass zero iteration

void iterate_bandpass_zeros(poly2l& K, polyl& list, long double x, long double w1,
                            long double c, long double d, int n_hi, long double p_lo,
                            long double p_hi, rootl& zeros)
{
    constexpr int pass_limit = 200;
    constexpr int growth_limit = 6;
    constexpr long double settled = 1e-19L;

    long double g_prev = 1e6L;
    long double change = 99.0L;
    long double e_hi = c_1;
    long double e_lo = c_1;
    int passes = 0;
    int growths = 0;
    const int L = list.or;

    while (change >= settled && growths < growth_limit && passes < pass_limit) {
        ++passes;
        const double a = static_cast<double>(n_hi != 0 ? p_hi : p_lo);
        const double b = static_cast<double>(p_lo);
        K.den = invert_band_zeros(K.num, x, n_hi, a, b, e_hi, e_lo, K.param.rmid, zeros);

        // Low-pass value of one zero of each pair into the list: below 1 from slot 1 upwards,
        // above d from slot L downwards, in twos.
        int low = 1;
        int high = L;
        for (int i = 1; i <= zeros.or; i += 2) {
            const long double y = absl(zeros.root[i].im) / w1;
            const long double u = y * y;
            const long double v = sqrtl_safe(absl((u - c) / (c_1 - u)));
            if (!std::isfinite(v)) continue;
            if (v < c_1) {
                if (low + 1 <= L) {
                    list.co[low] = v;
                    list.co[low + 1] = v;
                }
                low += 2;
            } else if (v > d) {
                if (high - 1 >= 1) {
                    list.co[high - 1] = v;
                    list.co[high] = v;
                }
                high -= 2;
            }
        }

        mapped_numerator(list, d, K);
        const long double g = abs(K.num.evaluate(complexl(c_0, w1)));
        const long double change_now = absl(g - g_prev);
        if (change < change_now) ++growths;
        change = change_now;
        g_prev = g;
    }

    // |K(j w1)| = 1.
    const long double G = K.magnitude(complexl(c_0, w1));
    if (std::isfinite(G)) K.num /= G;

    const double fc = K.param.cutfr;
    if (lfliphi) {
        if (e_lo != c_0) K.param.stopfreq = static_cast<double>(fc / e_lo);
        if (e_hi != c_0) K.param.stopfreqhi = static_cast<double>(fc / e_hi);
    } else {
        K.param.stopfreq = static_cast<double>(e_hi * fc);
        K.param.stopfreqhi = static_cast<double>(e_lo * fc);
    }
}
