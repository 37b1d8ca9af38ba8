// G(z) from the poles and zeros placed by hand in the z-plane window.

#include <algorithm>
#include <cmath>

#include "approx/bilinear.h"
#include "approx/transfer_drivers.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/capacity.h"
#include "numeric/notice.h"

namespace {

// The root set of point list k (0 poles, 1 zeros): a point on the real axis keeps its real part,
// a point of positive imaginary part comes with its conjugate, and one of negative imaginary part
// is taken as the conjugate of another and adds nothing. The completed set is the set of roots
// of the polynomial the points stand for, which the cascade is built from as well.
void load_points(rootl& set, int k)
{
    set.clear();
    const int n = std::clamp(static_cast<int>(gzplane.np[k]), 0, data::marks - 1);
    for (int i = 1; i <= n; ++i) {
        const long double x = gzplane.x[k][i];
        const long double y = gzplane.onx[k][i] ? 0.0L : static_cast<long double>(gzplane.y[k][i]);
        if (y < 0.0L) continue;
        if (y == 0.0L)
            set.append_roots({complexl(x, 0.0L)});
        else
            set.append_roots({complexl(x, y), complexl(x, -y)});
    }
}

// Display figures of section i of gzmp from its bilinear image in s.
void section_display_values(polyml& work, int i)
{
    polys2l& s = gzmp.section[i];
    s.param = gzplane.param;
    if (s.den.co[0] == 0.0L) {
        gzmp.wo[i] = gzmp.wn[i] = gzmp.Q[i] = -1.0L;
        return;
    }
    const polys2l m = inverse_bilinear_section(s, false);
    work.section[i] = m;
    const long double tn = gzplane.param.tn;
    const long double e0 = m.den.co[0];
    const long double e1 = m.den.or >= 1 ? m.den.co[1] : 0.0L;
    const long double e2 = m.den.or >= 2 ? m.den.co[2] : 0.0L;
    const int n = m.num.or;
    gzmp.wo[i] = (m.den.or == 0 ? std::fabs(e0) : std::sqrt(std::fabs(e0))) / tn;
    gzmp.wn[i] = (m.den.or != 0 && n >= 2 && e2 != 0.0L) ? std::sqrt(std::fabs(e0 / e2)) : -1.0L;
    gzmp.Q[i] = (e1 != 0.0L && n == 2) ? work.wo[i] / e1 : -1.0L;
}

// The FIR numerator: the cascade gain times the product of the section numerators.
void fir_numerator_from_cascade(long double k)
{
    const int old_order = gzfir.or;
    gzfir.or = 0;
    for (int j = 0; j <= std::max(old_order, 0) && j < polyL::capacity; ++j) gzfir.co[j] = 0.0L;
    gzfir.co[0] = k;
    for (int i = 1; i <= gzmp.npol; ++i) {
        const polysl& q = gzmp.section[i].num;
        const int m = q.or > 0 ? q.or : 0;
        const int n = gzfir.or;
        if (n + m > polyL::max_order) {
            report_capacity_exceeded("z-plane FIR numerator", n + m, polyL::max_order);
            return;
        }
        for (int j = n + 1; j <= n + m; ++j) gzfir.co[j] = 0.0L;
        for (int j = n; j >= 0; --j) {
            const long double a = gzfir.co[j];
            gzfir.co[j] = 0.0L;
            for (int r = 0; r <= m; ++r) gzfir.co[j + r] += a * q.co[r];
        }
        gzfir.or = n + m;
    }
}

}  // namespace

bool zplane_design()
{
    const ::param& p = gzplane.param;
    complexl c(1.0L, 0.0L);
    if (p.lopas || p.bstop)
        c = complexl(1.0L, 0.0L);
    else if (p.hipas)
        c = complexl(-1.0L, 0.0L);
    else
        c = exp(complexl(0.0L, static_cast<long double>(cutfr) * sample_interval));

    static rootl poles;
    static rootl zeros;
    load_points(poles, 0);
    load_points(zeros, 1);
    if (gzplane.uplane[0] || !gz.val) gz.den = polyl(poles);
    if (gzplane.uplane[1] || !gz.val) gz.num = polyl(zeros);

    if (gz.den.or >= 1 && gz.den.or < gz.num.or) {
        gzplane.readout_button[0] = gzplane.readout_button[1] = 0;
        show_notice("Error!", "Number of Z Transform Zeros", "Exceed Number of Z Transform Poles");
        gz.val = 0;
        return false;
    }
    if (gz.den.or == 0) {
        // Every zero comes with a pole at the origin; the pole set gets them too, so that the
        // cascade below is the same function as G(z).
        const int n = gz.num.or;
        gz.den = polyl(n);
        gz.den.co[n] = 1.0L;
        poles.clear();
        poles.or = std::min(n, rootl::max_count);
    }

    bool negate = false;
    for (int i = 1; i <= std::min(static_cast<int>(gzplane.np[0]), data::marks - 1); ++i)
        if (gzplane.xalt[0][i] != 0 && gzplane.yalt[0][i] == 0) negate = !negate;
    if (negate) gz.num.scale_poly(-1.0L);

    const long double g = abs(gz.evaluate(c));
    if (g != 0.0L) gz.num.scale_poly(1.0L / g);

    gzmp.from_roots(zeros, poles, gz);
    static polyml work;
    work = gzmp;
    for (int i = 1; i <= gzmp.npol; ++i) section_display_values(work, i);

    const std::uint8_t repr = (gzmp.repr || gzplane.repr) ? 1 : 0;
    gzmp.repr = gzms.repr = repr;
    if (!repr) gzms.to_parallel(gzmp, gz);
    gzmplcl.val = 1;
    if (fir_mode || digital_transform == 4) fir_numerator_from_cascade(work.k);
    return true;
}
