// Chebyshev I asymmetric band-pass form: every one of the norder + norderhi orders gets a value
// (1 on the low side, the edge ratio on the high side, or a value derived from a transmission
// zero), the numerator comes from that list, the denominator from s^norderhi and the zero
// factors. Every constricted design takes this form as well.

#include <cmath>

#include "approx/band_zeros.h"
#include "approx/chebyshev1.h"
#include "approx/chebyshev1_parts.h"
#include "approx/main_window_controls.h"
#include "approx/narrow_band.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/guarded.h"
#include "numeric/notice.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/roots.h"

namespace {

const char* const below_centre_line = "Number of zeros Less Than Center Frequency";
const char* const below_centre_hint = "Cannot Exceed Half the High Order.";
const char* const above_centre_line = "Number of zeros Greater Than Center Frequency";
const char* const above_centre_hint = "Cannot Exceed Half the Low Order.";

bool on_real_axis(long double x, long double y)
{
    return y == c_0 && x < c_0;
}

void add_entry(zero_list& w, long double x, long double y)
{
    if (w.count >= zero_table_capacity) return;
    ++w.count;
    w.x[w.count] = x;
    w.y[w.count] = y;
}

// The working zeros of a widened narrow band: the table's zeros as roots, moved into the
// widened band (computed with the user's centre and width), and read back as table entries.
void widen_zero_list(zero_list& w)
{
    static rootl roots;
    roots.clear();
    for (int i = 1; i <= w.count; ++i) {
        const long double x = w.x[i];
        const long double y = w.y[i];
        if (y == c_0 && x > c_0)
            roots.append_roots({complexl(c_0, x), complexl(c_0, -x)});
        else if (y == c_0 && x < c_0)
            roots.append_roots({complexl(absl(x), c_0), complexl(-absl(x), c_0)});
        else if (y != c_0) {
            const long double a = absl(x);
            const long double b = absl(y);
            roots.append_roots(
                {complexl(a, b), complexl(a, -b), complexl(-a, -b), complexl(-a, b)});
        }
    }
    const double widened_centre = cutfr;
    const double widened_width = bw;
    bw = narrow_band_width;
    cutfr = narrow_center_freq;
    adjust_root_set_inverse(roots);
    bw = widened_width;
    cutfr = widened_centre;

    w.count = 0;
    for (int i = 1; i <= roots.or; ++i) {
        const complexl q = roots.root[i];
        if (q.re > c_0 && q.im > c_0)
            add_entry(w, q.re, q.im);
        else if (q.im == c_0 && q.re > c_0)
            add_entry(w, -q.re, c_0);
        else if (q.re == c_0 && q.im > c_0)
            add_entry(w, q.im, c_0);
    }
}

// The per-order list: values 1..n, the top filled downward from n, the bottom upward from 1.
// A place outside 1..last is not written (more zeros than orders leave the list as it is).
struct order_list {
    polyl& a;
    polycl& c;
    int n;
    int t = 0;
    int b = 0;

    void real(int i, long double v)
    {
        if (i >= 1 && i <= n) a.co[i] = v;
    }
    void complex(int i, complexl v)
    {
        if (i >= 1 && i <= n && i <= c.or) c.co[i] = v;
    }
};

// The entries of the zero list that the denominator takes as factors: one pair of orders each,
// at most half the total order.
int zeros_in_denominator(const zero_list& w)
{
    return imin((norder + norderhi) / 2, w.count);
}

// Step 5: the zero values of a Chebyshev I design. A constricted design, one order lower, may
// have one pair of orders fewer than the zeros handed to it (an even elliptic order): it lists
// only the zeros its denominator takes, so that numerator and denominator belong to one
// function (the zero left out is the last in the list; the elliptic flow hands them over in
// ascending order, so that is the highest).
void place_zero_values(const zero_list& w, long double r, bool off_axis, order_list& list)
{
    const bool invert = bpass && hipas;
    const int count = constrictvar ? zeros_in_denominator(w) : w.count;
    for (int j = 1; j <= count; ++j) {
        const long double x = w.x[j];
        const long double y = w.y[j];
        if (!off_axis) {
            long double s = absl(x);
            if (constrictvar) s = s / cutfr;
            if (invert && x != c_0) s = c_1 / s;
            s = s * cutfr / bw1;
            const long double q = s * s;
            if (x <= c_0) {
                const long double v = sqrtl_safe(absl((q + r * r) / (c_1 + q)));
                list.real(list.n - list.t, v);
                list.real(list.b + 1, v);
                ++list.t;
                ++list.b;
            } else {
                const long double v = sqrtl_safe(absl((q - r * r) / (q - c_1)));
                if (v >= c_1 && v > r) {
                    list.real(list.n - list.t - 1, v);
                    list.real(list.n - list.t, v);
                    list.t += 2;
                } else if (v < c_1) {
                    list.real(list.b + 1, v);
                    list.real(list.b + 2, v);
                    list.b += 2;
                }
            }
            continue;
        }
        complexl z;
        if (on_real_axis(x, y))
            z = complexl(absl(x), c_0);
        else if (y == c_0)
            z = complexl(c_0, x);
        else
            z = complexl(absl(x), absl(y));
        if (constrictvar) z = z / static_cast<long double>(cutfr);
        if (invert && x != c_0) z = c_1 / z;
        z = z * (static_cast<long double>(cutfr) / bw1);
        const complexl z2 = z * z;
        const complexl v = sqrt((z2 + r * r) / (z2 + c_1));
        if (y != c_0) {
            list.complex(list.b + 1, v);
            list.complex(list.b + 2, v);
            list.complex(list.n - list.t, conj(v));
            list.complex(list.n - list.t - 1, conj(v));
            list.b += 2;
            list.t += 2;
        } else if (on_real_axis(x, y)) {
            list.complex(list.n - list.t, v);
            list.complex(list.b + 1, v);
            ++list.t;
            ++list.b;
        } else if (v.re >= c_1 && v.re > r) {
            list.complex(list.n - list.t - 1, v);
            list.complex(list.n - list.t, v);
            list.t += 2;
        } else if (v.re < c_1) {
            list.complex(list.b + 1, v);
            list.complex(list.b + 2, v);
            list.b += 2;
        }
    }
}

// Step 8: the zeros take their share of s^norderhi, then multiply in their factors.
void denominator_zero_factors(const zero_list& w)
{
    const int used = zeros_in_denominator(w);
    polyl& d = ks.den;
    for (int i = 1; i <= used; ++i) {
        const long double x = w.x[i];
        const long double y = w.y[i];
        if (on_real_axis(x, y))
            shift_poly_down(d, 1);
        else if (y != c_0)
            shift_poly_down(d, 2);
        else if (hipas ? absl(x) > c_1 : absl(x) < c_1)
            shift_poly_down(d, 2);
        if (d.or < 0) d.or = 0;
    }
    if (d.or < 1 && d.co[0] == c_0) d = polyl_one;
    if (d.or < 0) return;

    const bool invert = norderhi != 0 && bpass && hipas;
    const long double centre = cutfr;
    for (int i = 1; i <= used; ++i) {
        const long double x = w.x[i];
        const long double y = w.y[i];
        if (y == c_0) {
            long double g = x * x;
            if (constrictvar) g = g / (centre * centre);
            if (invert) g = c_1 / g;
            if (x < c_0) g = -g;
            d *= quadratic_poly(c_1, c_0, g);
        } else {
            complexl z(x, y);
            if (constrictvar) z = z / centre;
            if (invert && z != cl_zero) z = c_1 / z;
            rootl four;
            four.append_roots({complexl(z.re, z.im), complexl(z.re, -z.im),
                               complexl(-z.re, z.im), complexl(-z.re, -z.im)});
            d *= polyl(four);
        }
    }
}

// Step 10 for an odd total order: the numerator's real roots merged into one at -sqrt(|P|).
void merge_real_roots()
{
    static rootl roots;
    static polyl real_list;
    roots = ks.num.roots();
    real_list = polyl(0);
    real_list.or = 0;
    long double p = c_1;
    for (int i = 1; i <= roots.or; ++i) {
        const complexl q = roots.root[i];
        if (q.im == c_0 && q.re != c_0 && real_list.or < polyl::max_order) {
            p = p * q.re;
            real_list.co[++real_list.or] = q.re;
        }
    }
    ks.num = divide(ks.num, poly_from_real_roots(real_list)).num;
    ks.num *= linear_poly(c_1, sqrtl_safe(absl(p)));
}

// The constricted ending: one order of s for the zero at the origin and the band moved so that
// it runs from the constricted edge to 1; true when the acceptance test takes the result. The
// band-edge globals get their entry values back either way.
bool constricted_ending(const saved_bands& entry)
{
    ks.num.shift_up(1);
    ks.scale_variable(c_1 / sqrtl_safe(bw1));
    const bool accepted = constricted_result_accepted(ks, bw1, 1.0, -1.0, -1.0, 0);
    entry.restore();
    return accepted;
}

}  // namespace

void chebyshev1_asymmetric(const saved_bands& entry, bool off_axis)
{
    const long double r = static_cast<long double>(bw2) / bw1;

    static zero_list w;
    w = copy_zero_table();
    if (narrow_band && w.count != 0) widen_zero_list(w);

    // More zeros on one side of the centre than that side's order allows.
    if (w.count != 0 && (itype == 2 || itype == 3) && !elliptic_constriction_active &&
        norderhi != 0 && (norderhi > 1 || norder > 1)) {
        int n_low = 0;
        int n_high = 0;
        for (int i = 1; i <= zerosor(); ++i) {
            const long double x = zerosco(i);
            if (!(zeroscoim(i) == c_0 && x > c_0)) continue;
            if (absl(x) < c_1) n_low += 2;
            if (absl(x) > c_1) n_high += 2;
        }
        if ((n_low > norderhi && !hipas) || (n_low > norder && hipas)) {
            chebyshev1_fail(entry, below_centre_line, below_centre_hint);
            return;
        }
        if ((n_high > norder && !hipas) || (n_high > norderhi && hipas)) {
            chebyshev1_fail(entry, above_centre_line, above_centre_hint);
            return;
        }
    }

    const int n = norder + norderhi;
    static polyl a;
    static polycl c;
    a = polyl(n, c_1);
    for (int i = norder + 1; i <= n; ++i) a.co[i] = r;
    c = polycl(a);
    order_list list{a, c, n};
    if (itype == 3) place_zero_values(w, r, off_axis, list);

    ks.den = shift_up(polyl_one, norderhi);

    const bool odd = n % 2 != 0;
    if (odd && n + 1 <= polyl::max_order) {
        a.or = n + 1;
        a.co[n + 1] = -sqrtl_safe(r);
    }

    if ((norderhi != 0 || constrictvar) && w.count != 0) denominator_zero_factors(w);

    if (!off_axis) {
        mapped_numerator(a, r, ks);
    } else {
        static rootl values;
        values.clear();
        for (int i = 1; i <= c.or; ++i) values.append_roots({c.co[i]});
        mapped_numerator(values, r, ks);
    }

    if (odd) merge_real_roots();
    static rootl images;
    double centre = ks.param.rmid;
    invert_band_zeros(ks.num, r, norderhi, 1.0, 1.0, centre, images);
    ks.param.rmid = centre;

    if (odd && off_axis && norderhi != 0) {
        // The odd form with off-axis zeros is taken only when its pass band, moved to run from
        // bw1/bw2 to 1, passes the acceptance test of a constricted result.
        const double low_edge = bw1;
        const double high_edge = bw2;
        bw1 = bw1 / bw2;
        bw2 = 1.0;
        poly2l trial = ks;
        trial.scale_variable(c_1 / sqrtl_safe(bw1));
        fill_param_from_main(trial.param);
        const bool accepted = constricted_result_accepted(trial, bw1, 1.0, -1.0, -1.0, 0);
        bw1 = low_edge;
        bw2 = high_edge;
        if (!accepted) {
            ks = trial;
            ks.val = 0;
            return;
        }
    } else if (constrictvar && !constricted_ending(entry)) {
        ks.val = 0;
        return;
    }
    // An accepted constricted design goes on like the others and is scaled to the ripple level
    // at the pass-band edge w = 1.

    if (norderhi != 0 && w.count != 0 && (itype == 2 || itype == 3)) {
        const int d = ks.den.or;
        const int m = ks.num.or;
        if ((d < 0 && !hipas) || (d > m && hipas)) {
            chebyshev1_fail(entry, below_centre_line, below_centre_hint);
            return;
        }
        if ((d < 0 && hipas) || (d > m && !hipas)) {
            chebyshev1_fail(entry, above_centre_line, above_centre_hint);
            return;
        }
    }

    const long double at = constrictvar ? c_1 : static_cast<long double>(bw2) / cutfr;
    const long double g = abs(ks.evaluate(complexl(c_0, at)));
    if (g != c_0) ks.num /= g;
    chebyshev1_complete(entry);
}
