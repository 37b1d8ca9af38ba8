// Transmission-zero and reflection-zero translations of the characteristic function.

#include "approx/zero_translation.h"

#include <cmath>

#include "approx/root_list.h"
#include "design/specification.h"
#include "numeric/complexl.h"
#include "numeric/guarded.h"
#include "numeric/root_finder.h"

namespace {

// Stores v into x only when it is a finite number.
template <class T>
void store_finite(T& x, long double v)
{
    if (std::isfinite(v)) x = static_cast<T>(v);
}

// (W - 1) t / (W + t): sends t = -W to infinity (a zero divisor gives 0), keeps t = -1.
complexl top_map(complexl t, long double W)
{
    return (W - c_1) * t / (t + W);
}

// (t + W') / (1 - W'): sends t = -W' to 0, keeps t = -1.
complexl bottom_map(complexl t, long double Wb)
{
    return (t + Wb) / (c_1 - Wb);
}

// The translated image of a real edge x: t = -x^2 through the map, then sqrt_abs.
long double top_edge(long double x, long double W)
{
    const long double t = -(x * x);
    return sqrt_abs((W - c_1) * t / (W + t));
}

long double bottom_edge(long double x, long double Wb)
{
    const long double t = -(x * x);
    return sqrt_abs((t + Wb) / (c_1 - Wb));
}

// One pass of a translation: zeros with positive imaginary part give the pair w, conj(w) with w
// moved into the left half-plane, real zeros a zero at the origin; poles with positive imaginary
// part below the top `skip_top` positions give the axis pair w, conj(w). Positions beyond a
// set's count hold no roots. The two loops are separate, so every pole below the top pair is
// visited whatever the numerator's order.
template <class Map>
void translate_pass(const rootl& zeros, int zero_limit, const rootl& poles, int pole_limit,
                    rootl& out_zeros, rootl& out_poles, Map map)
{
    static const char* const op = "poly2l::from_roots";
    out_zeros.or = 0;
    out_poles.or = 0;
    for (int i = 1; i <= zero_limit && i <= zeros.or; ++i) {
        const complexl z = zeros.root[i];
        if (z.im > c_0) {
            complexl w = sqrt(map(z * z));
            w.re = -absl(w.re);
            push_root(out_zeros, w, op);
            push_root(out_zeros, conj(w), op);
        } else if (z.im == c_0) {
            push_root(out_zeros, cl_zero, op);
        }
    }
    for (int i = 1; i <= pole_limit && i <= poles.or; ++i) {
        const complexl p = poles.root[i];
        if (p.im > c_0) {
            complexl w = sqrt(map(p * p));
            w.re = c_0;
            push_root(out_poles, w, op);
            push_root(out_poles, conj(w), op);
        }
    }
}

// Monic polynomial of a set, the constant 1 for an empty set.
polyl set_polynomial(const rootl& r)
{
    return r.or != 0 ? polyl(r) : constant_poly(c_1);
}

}  // namespace

void poly2l::from_roots(poly2l& K, rootl& zeros, rootl& poles, long double* edge_ratio,
                        bool band_mode)
{
    static rootl work_zeros;
    static rootl work_poles;

    if (poles.or < 2) return;  // no top pair to translate

    const int num_order = K.num.or;
    const int den_order = K.den.or;
    ::param& kp = K.param;
    const bool stop_edges = band_mode && K.param.norderhi != 0 && K.param.norderhi % 2 == 0 &&
                            (kp.itype == 4 || kp.itype == 5 || kp.itype == 6) && kp.cutfr != 0;

    // 1.-2. Band edges relative to the centre, in band mode relative to rmid.
    long double lo = static_cast<long double>(bw1) / static_cast<long double>(cutfr);
    long double hi = static_cast<long double>(bw2) / static_cast<long double>(cutfr);
    if (band_mode) {
        zeros /= kp.rmid;
        poles /= kp.rmid;
        lo = lo / static_cast<long double>(kp.rmid);
        hi = hi / static_cast<long double>(kp.rmid);
        if (stop_edges) {
            store_finite(kp.stopfreq, static_cast<long double>(kp.stopfreq) / kp.rmid);
            store_finite(kp.stopfreqhi, static_cast<long double>(kp.stopfreqhi) / kp.rmid);
        }
        kp.rmid = 1;
    }

    // 3. Work sets start as copies (count, flag and sequence numbers come along).
    work_zeros = zeros;
    work_poles = poles;

    // 4. Poles by ascending |Im|; equal values keep their order.
    const int n = poles.or;
    for (int i = 1; i <= n - 1; ++i)
        for (int j = i + 1; j <= n; ++j)
            if (absl(poles.root[i].im) > absl(poles.root[j].im)) {
                poles.root[0] = poles.root[i];
                poles.root[i] = poles.root[j];
                poles.root[j] = poles.root[0];
            }

    // 5.-6. W from the highest pair; the pass-band work value follows the map.
    const long double top = absl(poles.root[n].im);
    const long double W = top * top;
    store_finite(passf_work, (W - c_1) * passf_work / (W + passf_work));

    // 7. First pass; the highest pair goes to infinity.
    translate_pass(zeros, num_order, poles, den_order - 2, work_zeros, work_poles,
                   [W](complexl t) { return top_map(t, W); });

    // 8. Edge ratio.
    if (work_poles.or > 0 && *edge_ratio != c_0 && absl(passf_work) != c_1) {
        const long double x = *edge_ratio;
        const long double g = absl(passf_work);
        const long double x2m1 = x * x - c_1;
        store_finite(*edge_ratio, sqrtl_safe(absl(c_1 + x2m1 * x2m1 / (g - c_1))) / x);
    }

    if (band_mode) {
        // 10.2-10.3 Edges through the first map.
        if (stop_edges) {
            for (double* f : {&kp.stopfreq, &kp.stopfreqhi})
                if (*f != 0) store_finite(*f, top_edge(*f / kp.cutfr, W) * kp.cutfr);
        }
        store_finite(hi, top_edge(hi, W));
        store_finite(lo, top_edge(lo, W));

        // 10.4-10.5 The first pass's sets become the input of the second; W' from the lowest
        // translated pair (none: W' = 0, the map that changes nothing).
        zeros = work_zeros;
        poles = work_poles;
        long double Wb = c_0;
        if (poles.or > 0) Wb = poles.root[1].im * poles.root[1].im;

        // 10.6-10.8 Second pass: the lowest pair goes to the origin. At W' = 1 the map does not
        // exist and is skipped.
        if (Wb != c_1) {
            translate_pass(zeros, num_order, poles, den_order - 2, work_zeros, work_poles,
                           [Wb](complexl t) { return bottom_map(t, Wb); });
            if (stop_edges) {
                for (double* f : {&kp.stopfreq, &kp.stopfreqhi})
                    if (*f != 0) store_finite(*f, bottom_edge(*f / kp.cutfr, Wb) * kp.cutfr);
            }
            store_finite(hi, bottom_edge(hi, Wb));
            store_finite(lo, bottom_edge(lo, Wb));
        }

        // 10.9-10.10 Geometric centre of the edges to 1.
        const long double c = sqrtl_safe(lo * hi);
        if (c != c_0 && std::isfinite(c)) {
            work_zeros /= c;
            work_poles /= c;
            lo = lo / c;
            hi = hi / c;
            store_finite(kp.rmid, static_cast<long double>(kp.rmid) / c);
            if (stop_edges) {
                store_finite(kp.stopfreq, static_cast<long double>(kp.stopfreq) / c);
                store_finite(kp.stopfreqhi, static_cast<long double>(kp.stopfreqhi) / c);
            }
        }
        store_finite(*edge_ratio, hi - lo);
    }

    // 11. K rebuilt as the ratio of two monic polynomials.
    K.num = set_polynomial(work_zeros);
    K.den = set_polynomial(work_poles);

    // 12. Band mode: mean magnitude at the two edges 1.
    if (band_mode) {
        const long double g1 = K.magnitude(complexl(c_0, lo));
        const long double g2 = K.magnitude(complexl(c_0, hi));
        const long double g = (g1 + g2) / c_2;
        if (std::isfinite(g)) K.num /= g;
    }

    // 13. The translated sets back to the caller.
    zeros = work_zeros;
    poles = work_poles;
}

void poly2l::rebuild_from_roots(poly2l& K, long double* edge_ratio, bool band_mode)
{
    static rootl numerator_roots;
    static rootl denominator_roots;
    numerator_roots = K.num.roots();
    denominator_roots = K.den.roots();
    from_roots(K, numerator_roots, denominator_roots, edge_ratio, band_mode);
}

void poly2l::reflection_zeros_to_origin(poly2l& K, rootl& out)
{
    static const char* const op = "poly2l::reflection_zeros_to_origin";
    static rootl Z;
    static rootl P;
    static rootl R;

    Z = K.num.roots();
    P = K.den.roots();
    R.clear(0);
    out.clear(0);

    // The smallest non-zero reflection-zero magnitude.
    long double a = 1e300L;
    for (int i = 1; i <= Z.or; ++i)
        if (Z.root[i] != cl_zero) a = minl(a, abs(Z.root[i]));

    // W = a^2; at W = 1 the map does not exist and the roots go through unchanged.
    long double W = a * a;
    const bool degenerate = W == c_1;
    if (degenerate) W = c_0;
    modpass_shift = W;
    if (!degenerate) store_finite(passf_work, (W + passf_work) / (c_1 - W));

    const auto map = [W](complexl r) { return sqrt((r * r + W) / (c_1 - W)); };

    for (int i = 1; i <= K.num.or && i <= Z.or; ++i) {
        const complexl z = Z.root[i];
        if (z.im < c_0) continue;
        complexl w = (!degenerate && z.im == a) ? cl_zero : map(z);
        w.re = -absl(w.re);
        push_root(R, w, op);
        if (z.im > c_0) push_root(R, conj(w), op);
    }
    for (int i = 1; i <= K.den.or && i <= P.or; ++i) {
        const complexl p = P.root[i];
        if (p.im < c_0 || p.re < c_0 || p == cl_zero) continue;
        complexl w = map(p);
        if (p.im == c_0)
            w.im = c_0;
        else if (p.re == c_0)
            w.re = c_0;
        push_root(out, w, op);
        push_root(out, -w, op);
        if (p.im > c_0 && p.re > c_0) {
            push_root(out, conj(w), op);
            push_root(out, conj(-w), op);
        }
    }

    K.num = polyl(R);
    if (K.den.or != 0) K.den = polyl(out);
}
