// The raised-cosine prototype: assembly of the table half sets into G(s), and the
// data-transmission tuning of its all-pole sections against intersymbol interference.

#include "approx/raised_cosine.h"

#include <cmath>

#include "approx/intersymbol.h"
#include "approx/main_window_controls.h"
#include "design/design_state.h"
#include "design/specification.h"
#include "numeric/guarded.h"
#include "numeric/notice.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"
#include "platform/forms.h"

namespace {

// Appends the conjugate of every root with a non-zero imaginary part after the last root.
void add_conjugates(rootl& set)
{
    const int n = set.or;
    for (int i = 1; i <= n; ++i) {
        if (set.root[i].im != c_0) {
            set.or += 1;
            set.root[set.or] = conj(set.root[i]);
        }
    }
}

// Numerator scaled so that G(0) = 1.
void unit_dc_gain(poly2l& g)
{
    g.num.scale_poly(g.den.co[0] / g.num.co[0]);
}

// Sets a section's denominator constant and keeps its numerator constant equal to it (unit gain
// of the section at s = 0).
void set_c0(polys2l& s, long double c0)
{
    s.den.co[0] = c0;
    s.num.co[0] = c0;
}

struct tuning {
    polyml& w;
    int isi_mode;
    long double cur;
    long double best;

    long double e() const { return intersymbol_interference(w, isi_mode); }

    // One forward-difference step on coefficient `index` (0 or 1) of section i's denominator.
    // A zero slope estimate leaves the coefficient as it is.
    void step(int i, int index, long double lim)
    {
        constexpr long double d = 0.001L;
        polys2l& s = w.section[i];
        const long double c = s.den.co[index];
        auto set = [&](long double v) {
            if (index == 0)
                set_c0(s, v);
            else
                s.den.co[1] = v;
        };
        set(c + d);
        const long double t = e();
        set(c);
        const long double g = (t - cur) / d;
        if (g != c_0) {
            const long double bound = std::fabs(c) / lim;
            set(c - maxl(minl(t / g, bound), -bound));
        }
    }

    // Sweeps over the sections until the interference is small, the sweep limit is reached or
    // the interference has risen too often.
    void sweeps(long double lim0, long double lim1, int rise_limit)
    {
        int sweep = 0;
        int rises = 0;
        while (best > 1e-5L && sweep < 20 && rises < rise_limit) {
            ++sweep;
            for (int i = 1; i <= w.npol; ++i) {
                const long double prev = cur;
                cur = e();
                if (cur > prev) ++rises;
                if (cur < best) best = cur;
                step(i, 0, lim0);
                if (w.section[i].den.or == 2) {
                    cur = e();
                    if (cur < best) best = cur;
                    step(i, 1, lim1);
                }
            }
        }
    }
};

void tune_for_data_transmission(int dt_mode)
{
    static polyml rc_sections;  // large: kept out of the stack, filled anew by every call
    if (dt_mode == 1) gsproto.scale_variable(0.5L);
    rc_sections.from_rational(gsproto);
    for (int i = 1; i <= rc_sections.npol; ++i)
        rc_sections.section[i].num.co[0] = rc_sections.section[i].den.co[0];
    rc_sections.k /= abs(rc_sections.evaluate(complexl(c_0, c_0)));
    polys2l& gain = rc_sections.section[0];
    gain.num = polysl(0);
    gain.num.co[0] = rc_sections.k;
    gain.den = polysl_one;

    const int rise_limit = 2 * gsproto.den.or;
    tuning t{rc_sections, dt_mode == 3 ? 2 : dt_mode, c_0, c_0};
    t.cur = t.best = t.e();
    Screen()->SetCursor(crHourGlass);
    t.sweeps(30.0L, 30.0L, rise_limit);
    if (t.isi_mode == 2 && dt_mode == 3) {
        t.isi_mode = 3;
        t.cur = t.best = t.e();
        t.sweeps(100.0L, 100.0L, rise_limit);
    }
    Screen()->SetCursor(crDefault);

    // The sections as the last sweep left them, with the gain fixed before the sweeps.
    gsproto.num = constant_poly(rc_sections.k);
    gsproto.den = polyl_one;
    for (int i = 1; i <= rc_sections.npol; ++i) {
        const poly2l s(rc_sections.section[i]);
        gsproto.multiply(s.num, s.den);
    }
    unit_dc_gain(gsproto);
    // A tuned prototype is a result: marked valid before the companion takes the whole of it,
    // so that the companion's mark still says the tables held the design.
    gsproto.val = 1;
    gsproto_cir = gsproto;
}

}  // namespace

void raised_cosine_prototype()
{
    static rootl pole_set;
    static rootl zero_set;
    pole_set.clear();
    zero_set.clear();
    pole_set.val = zero_set.val = 1;
    pole_set.or = zero_set.or = norder + 10;

    const int alpha_index = control_item_index(main_controls.CosAlpha);
    const bool found = control_checked(main_controls.RootRaise)
                           ? root_raised_cosine_table_entry(alpha_index, norder, pole_set, zero_set)
                           : raised_cosine_table_entry(alpha_index, norder, pole_set, zero_set);
    if (!found) {
        // The tables hold orders 1..20 for the ten alpha items; anything else has no prototype.
        // Rather than build one from roots at the origin, the design is refused with a notice.
        gsproto.val = 0;
        gsproto_cir.val = 0;
        allzero.clear();
        show_notice("ERROR!", "Raised Cosine Filters Need An Order From 1 To 20",
                    "And One Alpha(%) Item Selected.");
        return;
    }

    const bool dt1 = control_checked(main_controls.DataTrans);
    const bool dt2 = control_checked(main_controls.DataTrans2);
    const bool dt3 = control_checked(main_controls.DataTrans3);
    if (dt1 || dt2 || dt3) zero_set.or = 0;

    add_conjugates(pole_set);
    gsproto_cir.den = polyl(pole_set);
    gsproto_cir.num = constant_poly(gsproto_cir.den.co[0]);
    gsproto_cir.val = 1;

    allzero = zero_set;
    add_conjugates(zero_set);
    const int zeros = zero_set.or;
    for (int j = 1; j <= zeros; ++j) {
        pole_set.or += 1;
        pole_set.root[pole_set.or] = complexl(-zero_set.root[j].re, zero_set.root[j].im);
    }
    gsproto.den = polyl(pole_set);
    gsproto.num = polyl(zero_set);
    gsproto.normalize();
    unit_dc_gain(gsproto);

    int dt_mode = 0;
    if (dt1) dt_mode = 1;
    if (dt2) dt_mode = 2;
    if (dt3) dt_mode = 3;
    if (dt_mode == 0 || norder <= 1) return;
    tune_for_data_transmission(dt_mode);
}
