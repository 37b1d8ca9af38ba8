// Elliptic prototype: the asymmetric band pass (different orders or different stop-band ratios on
// the two sides). K(s) comes from the zero iteration of the two sides; with the stop band given
// in dB the two ratios are moved until the attenuation at the outermost extrema of K is the asked
// one on each side.

#include <cmath>

#include "approx/axis_extrema.h"
#include "approx/band_zeros.h"
#include "approx/chebyshev1.h"
#include "approx/elliptic_parts.h"
#include "approx/elliptic_ratio.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/guarded.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"

namespace {

constexpr int matching_pass_limit = 19;
constexpr long double difference_step = 1e-6L;
constexpr long double move_bound = 1e-6L;
// The smallest ratio an estimate may take: the double 1.0000001.
constexpr long double ratio_floor = 1.0000001;

// The band parameters of the zero iteration, from the band globals.
struct band_ratios {
    long double b;   // bw / cutfr
    long double a;   // bw1 / cutfr
    long double g;   // (bw2 / cutfr) / a
    long double g2;  // g^2
};

// A zero centre counts as 1 and a zero lower edge gives the edge ratio 1, so that no ratio is
// infinite.
band_ratios current_ratios()
{
    band_ratios q{};
    const long double c = cutfr != 0.0 ? static_cast<long double>(cutfr) : c_1;
    q.b = static_cast<long double>(bw) / c;
    q.a = static_cast<long double>(bw1) / c;
    q.g = q.a != c_0 ? (static_cast<long double>(bw2) / c) / q.a : c_1;
    q.g2 = q.g * q.g;
    return q;
}

// A side takes part in the attenuation matching (and in the ratio from the degree equation) when
// its order is above 2, or 2 without the even-order modification.
bool side_qualifies(int order)
{
    return order > 2 || (order == 2 && !evenor);
}

// The attenuation figures of K at its outermost extrema on the jw axis (negative dB).
struct figures {
    long double lo = 0;
    long double hi = 0;
};

class asymmetric_builder {
public:
    explicit asymmetric_builder(const band_ratios& q) : q_(q) {}

    figures build(long double low_ratio, long double high_ratio)
    {
        elliptic_work& w = elliptic_workspace();
        iterate_bandpass_zeros(ks, w.zero_params, q_.b, q_.a, q_.g2, q_.g, norderhi, low_ratio,
                               high_ratio, w.pole_roots);
        return measure();
    }

    static figures measure()
    {
        figures f;
        axis_zero_range(ks, atten, f.lo, f.hi);
        return f;
    }

private:
    band_ratios q_;
};

// Both sides: a chord iteration in two dimensions with the Jacobian of the start values.
void match_both_sides(asymmetric_builder& builder, const figures& start)
{
    const long double target_lo = stopdb;
    const long double target_hi = stopdbhi;
    const long double start_error = absl(start.hi + target_hi) + absl(start.lo + target_lo);
    const long double p0 = passf;
    const long double q0 = passfhi;
    long double x1 = p0;
    long double x2 = q0;
    long double chosen1 = p0;
    long double chosen2 = q0;
    auto consider = [&](const figures& f) {
        const long double e1 = f.lo + target_lo;
        const long double e2 = f.hi + target_hi;
        if (absl(e1) + absl(e2) < start_error) {
            chosen1 = x1;
            chosen2 = x2;
        }
    };

    long double move = 1e9L;
    for (int pass = 0; pass < matching_pass_limit && move > move_bound; ++pass) {
        const figures f = builder.build(x1, x2);
        consider(f);
        const long double e1 = f.lo + target_lo;
        const long double e2 = f.hi + target_hi;
        const figures fa = builder.build(p0 + difference_step, q0);
        const figures fb = builder.build(p0, q0 + difference_step);
        const long double j11 = (fa.lo - start.lo) / difference_step;
        const long double j12 = (fb.lo - start.lo) / difference_step;
        const long double j21 = (fa.hi - start.hi) / difference_step;
        const long double j22 = (fb.hi - start.hi) / difference_step;
        const long double det = j11 * j22 - j12 * j21;
        if (det != c_0 && std::isfinite(det)) {
            const long double dx1 = (e1 * j22 - j12 * e2) / det;
            const long double dx2 = (j11 * e2 - j21 * e1) / det;
            if (!std::isfinite(dx1) || !std::isfinite(dx2)) continue;
            x1 = maxl(x1 - dx1, ratio_floor);
            x2 = maxl(x2 - dx2, ratio_floor);
            move = absl(dx1) + absl(dx2);
        }
    }
    consider(builder.build(x1, x2));
    passf = chosen1;
    passfhi = chosen2;
    ks.param.passf = static_cast<double>(passf);
    ks.param.passfhi = static_cast<double>(passfhi);
    builder.build(passf, passfhi);
}

// The low side only: a secant-like iteration on one ratio with the slope at the start value.
void match_low_side(asymmetric_builder& builder, const figures& start)
{
    const long double p0 = passf;
    long double x = p0;
    long double chosen = p0;
    long double smallest = 1e300L;
    long double step = 1e9L;
    for (int pass = 0; pass < matching_pass_limit && absl(step) > move_bound; ++pass) {
        const figures f = builder.build(x, x);
        const long double e = f.lo + static_cast<long double>(stopdb);
        const figures fs = builder.build(p0 + difference_step, x);
        const long double slope = (fs.lo - start.lo) / difference_step;
        if (slope == c_0 || !std::isfinite(slope)) continue;
        const long double s = e / slope;
        if (!std::isfinite(s)) continue;
        step = s;
        x = x - step;
        if (absl(step) < smallest) {
            smallest = absl(step);
            chosen = x;
        }
    }
    passf = chosen;
    builder.build(passf, passf);
    passfhi = passf;
}

}  // namespace

void elliptic_asymmetric(const saved_bands& entry)
{
    elliptic_work& w = elliptic_workspace();
    const bool high_side = side_qualifies(norderhi);
    const bool low_side = side_qualifies(norder);

    // 1. The ratios from the degree equation.
    if (ldb) {
        if (high_side) elliptic_stopband_ratio(norderhi, passfhi, evenor != 0, dbrip, stopdbhi);
        if (low_side) elliptic_stopband_ratio(norder, passf, evenor != 0, dbrip, stopdb);
    }

    // 2.-3. The band parameters and the starting K(s) of the Chebyshev I generator. It runs
    // without the constriction, which the calling flow owns: the start is the plain form.
    passf_work = passf;
    const band_ratios q = current_ratios();
    const std::uint8_t constrict = constrictvar;
    constrictvar = 0;
    chebyshev1_prototype();
    constrictvar = constrict;
    if (ldb) passf_work = passf;

    // 4. The value list: 1 for the low side, the edge ratio for the high side.
    const int total = norder + norderhi;
    w.zero_params = polyl(total, c_1);
    for (int i = norder + 1; i <= total; ++i) w.zero_params.co[i] = q.g;

    // 5. K(s).
    asymmetric_builder builder(q);
    const figures start = builder.build(passf, passfhi);

    // 6. The attenuation matching.
    if (ldb) {
        if (low_side && high_side)
            match_both_sides(builder, start);
        else if (low_side)
            match_low_side(builder, start);
    }

    // 7. Results.
    if (low_side && high_side) {
        stopfreq = ks.param.stopfreq;
        stopfreqhi = ks.param.stopfreqhi;
        if (!ldb) {
            const figures f = asymmetric_builder::measure();
            stopdb = static_cast<double>(-f.lo);
            stopdbhi = static_cast<double>(-f.hi);
        }
    } else {
        const figures f = ldb ? figures{} : asymmetric_builder::measure();
        if (!hipas || norderhi == 0) {
            stopfreq = ks.param.stopfreq;
            stopfreqhi = 0;
            ks.param.stopfreqhi = 0;
        } else {
            stopfreq = 0;
            ks.param.stopfreq = 0;
            stopfreqhi = ks.param.stopfreqhi;
        }
        if (!ldb) {
            stopdb = static_cast<double>(-f.lo);
            stopdbhi = static_cast<double>(-f.lo);
        }
    }

    // 8. A widened narrow band gets the user's edges back.
    if (narrow_band) entry.restore();
}
