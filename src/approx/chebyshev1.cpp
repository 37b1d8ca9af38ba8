// Chebyshev I prototype: the symmetric design, its transmission zeros and the even-order
// modification with its zero matching. The asymmetric form and the constriction are in
// chebyshev1_asymmetric.cpp and chebyshev1_constriction.cpp.

#include "approx/chebyshev1.h"

#include "approx/chebyshev1_parts.h"
#include "approx/x_domain.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/generators.h"
#include "numeric/guarded.h"
#include "numeric/notice.h"
#include "numeric/poly.h"
#include "numeric/roots.h"
#include "numeric/special.h"

namespace {

constexpr int zero_matching_pass_limit = 200;

long double modulus(long double x, long double y)
{
    return abs(complexl(x, y));
}

// Exchange sort by ascending modulus; only a strictly larger earlier entry is swapped, so
// entries of equal modulus keep their order.
void sort_by_modulus(zero_list& z)
{
    for (int i = 1; i < z.count; ++i) {
        for (int j = i + 1; j <= z.count; ++j) {
            if (modulus(z.x[i], z.y[i]) > modulus(z.x[j], z.y[j])) {
                std::swap(z.x[i], z.x[j]);
                std::swap(z.y[i], z.y[j]);
            }
        }
    }
}

// The monic quartic with roots +-x +-jy.
polyl quadruplet_factor(long double x, long double y)
{
    rootl four;
    four.append_roots(
        {complexl(x, y), complexl(x, -y), complexl(-x, y), complexl(-x, -y)});
    return polyl(four);
}

void fail_unable(const saved_bands& entry)
{
    chebyshev1_fail(entry, "Unable to Compute Filter",
                    evenor ? "Uncheck EvenOrder Mod and Try Again" : nullptr);
}

// The plain equiripple function P_n(s), moved to the cut-off attenuation when the standard
// cut-off is not in force.
void plain_equiripple()
{
    chebyshev_imag_poly_into(norder, ks.num);
    if (stcut) return;
    const long double e_c = sqrtl_safe(pow10l(absl(static_cast<long double>(dbcut)) / c_10) - c_1);
    cutdel = chebyshev_inverse(e_c / atten, norder);
    ks.scale_variable(cutdel);
    ks.num /= abs(ks.evaluate(cl_i));
    atten = e_c;
}

// The equiripple function with the working zeros as transmission zeros. False when a zero on
// the axis lies at or inside the pass band, or when the order is too high for the list of
// values (the x-domain routines refuse it with a capacity notice).
bool equiripple_with_zeros(const zero_list& w, bool off_axis)
{
    const int m = imin(norder / 2, w.count);
    for (int i = 1; i <= m; ++i) {
        const long double x = w.x[i];
        const long double y = w.y[i];
        if (y != c_0)
            ks.den *= quadruplet_factor(x, y);
        else
            ks.den *= quadratic_poly(c_1, c_0, x < c_0 ? -(x * x) : x * x);
    }

    static polyl list;
    static polyl work;
    list = polyl(norder, c_1);  // 1 stands for a transmission zero at infinity
    work = polyl(0);
    if (!off_axis) {
        // Values for slots above norder are stored but not read.
        for (int i = 1; i <= w.count && 2 * i <= polyl::max_order; ++i) {
            const long double x = w.x[i];
            long double v;
            if (x <= c_0)
                v = -sqrtl_safe(c_1 + x * x) / x;
            else if (x > c_1)
                v = sqrtl_safe(x * x - c_1) / x;
            else
                return false;
            list.co[2 * i - 1] = v;
            list.co[2 * i] = v;
        }
        ks.num.or = -1;
        x_roots_to_s_poly(list, work, ks.num);
        return ks.num.or >= 0;
    }

    static polycl clist;
    static polycl cwork;
    static polycl cnum;
    clist = polycl(list);
    if (clist.or != list.or) return false;
    int n = 0;
    // Stores a value after the last one while the complex list has room; values past norder
    // are not read.
    auto put = [&](complexl v) {
        if (n < polycl::max_order) clist.co[++n] = v;
    };
    for (int i = 1; i <= w.count; ++i) {
        const long double x = w.x[i];
        const long double y = w.y[i];
        const complexl z = (y == c_0 && x > c_0) ? complexl(c_0, x) : complexl(absl(x), y);
        const complexl v = sqrt(z * z + c_1) / z;
        put(v);
        put(conj(v));
        if (y != c_0) {
            put(v);
            put(conj(v));
        }
    }
    cnum.or = -1;
    x_roots_to_s_polycl(clist, cwork, cnum);
    if (cnum.or < 0) return false;
    ks.num = polyl(cnum.or);
    for (int i = 0; i <= cnum.or; ++i) ks.num.co[i] = cnum.co[i].re;
    return true;
}

// The prototype zero set from the user's table: x + jy off the axes, jx on the axis, |x| for a
// real pair; an entry at the origin adds nothing. Sequence numbers exist for entries 1..20.
void rebuild_zero_set()
{
    gprzero.clear();
    if (itype != 3) return;
    const int n = zerosor();
    for (int i = 1; i <= n; ++i) {
        const long double x = zerosco(i);
        const long double y = zeroscoim(i);
        const int before = gprzero.or;
        if (y != c_0)
            gprzero.append_roots({complexl(x, y)});
        else if (x > c_0)
            gprzero.append_roots({complexl(c_0, x)});
        else if (x < c_0)
            gprzero.append_roots({complexl(absl(x), c_0)});
        if (gprzero.or > before && i <= sequence_capacity && gprzero.or <= sequence_capacity)
            gprzero.iseq[gprzero.or] = iseq[i];
    }
}

}  // namespace

zero_list copy_zero_table()
{
    zero_list z;
    z.count = zerosor();
    for (int i = 1; i <= z.count; ++i) {
        z.x[i] = zerosco(i);
        z.y[i] = zeroscoim(i);
    }
    return z;
}

void chebyshev1_fail(const saved_bands& entry, const char* line1, const char* line2)
{
    if (line2 != nullptr)
        show_notice("ERROR!", line1, line2);
    else
        show_notice("ERROR!", line1);
    ks.val = 0;
    entry.restore();
}

void chebyshev1_complete(const saved_bands& entry)
{
    if (narrow_band) entry.restore();
    ks.val = 1;
}

void chebyshev1_prototype()
{
    passf_work = -(passf * passf);
    if (dbrip == c_0) {
        show_notice("ERROR!", "Passband Ripple Cannot be Zero");
        ks.val = 0;
        return;
    }
    if (norder < 1) {
        show_notice("ERROR!", "Chebyshev Type I Filter Minimum Order Is 1.");
        ks.val = 0;
        return;
    }

    zero_list work = copy_zero_table();
    sort_by_modulus(work);
    const zero_list target = work;
    const saved_bands entry = saved_bands::current();

    if (bpass) widen_narrow_band();

    static rootl moved;  // transmission zeros after the even-order modification
    int pass = 0;
    for (;;) {
        // A constricted design runs one order lower until the routine ends.
        const bool lowered = constrictvar && constriction_prestep(entry);
        if (constrictvar && !lowered) return;

        bool off_axis = false;
        bool real_axis = false;
        if (itype == 3) {
            for (int i = 1; i <= work.count; ++i) {
                if (work.y[i] != c_0) off_axis = true;
                if (work.y[i] == c_0 && work.x[i] < c_0) real_axis = true;
            }
        }
        if (norderhi != 0 || constrictvar) {
            chebyshev1_asymmetric(entry, off_axis);
            if (lowered) norder += 1;
            return;
        }

        ks.den = polyl_one;
        if (work.count == 0) {
            plain_equiripple();
        } else if (!equiripple_with_zeros(work, off_axis)) {
            fail_unable(entry);
            return;
        }

        const bool modify = evenor && !diplex && !diplex2 && !constrictorg &&
                            !(itype == 3 && (off_axis || real_axis));
        if (!modify) break;

        poly2l::reflection_zeros_to_origin(ks, moved);
        long double achieved[rootl::capacity];
        int na = 0;
        for (int i = 1; i <= moved.or; ++i) {
            if (moved.root[i].re >= c_0 && moved.root[i].im >= c_0) achieved[++na] = abs(moved.root[i]);
        }
        for (int i = 1; i < na; ++i)
            for (int j = i + 1; j <= na; ++j)
                if (achieved[i] > achieved[j]) std::swap(achieved[i], achieved[j]);

        const int matched = imin(na, target.count);
        long double error = c_0;
        for (int i = 1; i <= matched; ++i)
            error += absl(achieved[i] - absl(modulus(target.x[i], target.y[i])));
        if (error <= 1e-10L) break;
        if (++pass >= zero_matching_pass_limit) {
            fail_unable(entry);
            return;
        }
        // Move each nominal zero on the axis by its miss, never to or below the band edge.
        for (int i = 1; i <= imin(work.count, matched); ++i) {
            if (work.x[i] < c_0 || work.y[i] != c_0) continue;
            const long double d = achieved[i] - absl(modulus(target.x[i], target.y[i]));
            if (d <= work.x[i] - c_1)
                work.x[i] -= d;
            else
                work.x[i] -= (work.x[i] - c_1) / c_2;
        }
    }

    rebuild_zero_set();
    chebyshev1_complete(entry);
}
