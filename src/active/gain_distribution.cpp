// The stage gains of an active or switched-capacitor cascade, settled right before each run of
// the stage synthesis: the sign of the whole filter, the spread of the requested gain over the
// stages that can carry one, a final gain stage where the sign or gain cannot be absorbed, and
// the dynamic-range scaling that makes the peak at every adjustable stage's output equal a
// running target and the peak of the whole filter the gain the user entered.
//
// In every scan the stages are tried in index order and the scan stops at the first stage it
// changes.

#include <cmath>

#include "active/active_support.h"
#include "active/delivered_check.h"
#include "numeric/guarded.h"

namespace {

bool plain_mode(const Actcir& a) { return !a.leap && !a.leapb && !a.lfdnr; }

// ---- A. the sign of an active filter --------------------------------------------------------

bool sign_first_order_kind(Actcir& a, const polyml& c, int code)
{
    if (code != 0 && code != 1 && code != 6 && code != 10) return false;
    for (int i = 1; i <= a.nbiq; ++i) {
        astage& s = a.stages[i];
        const polysl& d = c.section[i].den;
        if (s.type == stage_first_order) {
            s.type = stage_first_order_inverting;
            return true;
        }
        if (s.type == stage_first_order_inverting && d.or != 0 && coef(d, 0) != 0.0L) {
            s.type = stage_first_order;
            return true;
        }
    }
    return false;
}

bool sign_constant_numerator(Actcir& a, polyml& c, int code)
{
    if (code < 10) return false;
    for (int i = 1; i <= a.nbiq; ++i) {
        if (a.stages[i].type == stage_first_order_inverting && c.section[i].num.or == 0) {
            c.section[i].num.co[0] = -c.section[i].num.co[0];
            return true;
        }
    }
    return false;
}

bool sign_allpass(Actcir& a, const polyml& c, long double& G)
{
    for (int i = 1; i <= a.nbiq; ++i) {
        const polys2l& q = c.section[i];
        if (a.stages[i].type == stage_allpass && absl(coef(q.num, 0) + coef(q.den, 0)) < 1e-5L * absl(coef(q.den, 0))) {
            a.stages[i].gain = absl(G);
            G = absl(G);
            return true;
        }
    }
    return false;
}

bool sign_taps(Actcir& a, const polyml& c)
{
    for (int i = 1; i <= a.nbiq; ++i) {
        astage& s = a.stages[i];
        const polys2l& q = c.section[i];
        if (s.lbpsec) {
            s.pos = (s.pos + 3) % 2;
            return true;
        }
        if (s.type == stage_thomas2 && s.pos2 == 1) {
            s.pos2 = 0;
            return true;
        }
        if (s.type == stage_thomas2 && s.pos2 == 0 && q.den.or >= 2 && q.num.or == 1) {
            s.pos2 = 1;
            return true;
        }
    }
    return false;
}

bool sign_akerberg_mossberg_tap(Actcir& a, const polyml& c)
{
    for (int i = 1; i <= a.nbiq; ++i) {
        astage& s = a.stages[i];
        if (s.type == stage_akerberg_mossberg && c.section[i].den.or >= 2 && c.section[i].num.or == 0) {
            s.pos = s.pos == 0 ? 2 : s.pos == 2 ? 0 : s.pos;
            return true;
        }
    }
    return false;
}

void settle_active_sign(Actcir& a, polyml& c, long double& G, int code)
{
    if (G < 0.0L && sign_first_order_kind(a, c, code)) G = -G;
    if (G < 0.0L && sign_constant_numerator(a, c, code)) G = -G;
    if (G < 0.0L) sign_allpass(a, c, G);
    if (G < 0.0L && sign_taps(a, c)) G = -G;
    if (G < 0.0L && sign_akerberg_mossberg_tap(a, c)) G = -G;
}

// ---- B. gain spreading ----------------------------------------------------------------------

bool marked_stage(const astage& s, int i, const stage_flag_tables& f)
{
    const int t = s.type;
    if (t <= 4 || t == stage_akerberg_mossberg || t == stage_switched_cap || t == stage_switched_cap2) return true;
    if (t == stage_sallen_key) return !s.ntwin && !f.skequal[i];
    if (t == stage_gic) return !f.gicnotch[i];
    if (t == stage_mfb) return (!f.notch[i] || (f.notchflat[i] && f.gain_limit[i] == 0)) && !f.mfbequal[i];
    return false;
}

void spread_gain(Actcir& a, const polyml& c, long double& G, stage_flag_tables& f)
{
    int m = 0;
    for (int i = 1; i <= a.nbiq; ++i) m += marked_stage(a.stages[i], i, f);
    const long double fm = powl(absl(G), 1.0L / static_cast<long double>(m > 1 ? m : 1));
    if (G < 0.0L && absl(1.0L + G) > 1e-15L && m > 0) {
        for (int i = 1; i <= a.nbiq; ++i)
            if (marked_stage(a.stages[i], i, f)) a.stages[i].gain *= fm;
        G = -1.0L;
    }
    if (absl(G - 1.0L) > 1e-4L) {
        for (int i = 1; i <= a.nbiq; ++i) {
            astage& s = a.stages[i];
            if (!f.notch[i] || !f.notchflat[i] || f.gain_limit[i] != 0) continue;
            s.gain *= fm;
            s.gain = mfb_notch_stage_gain(s.gain, s.K8rat, c.section[i], f.gain_limit[i], false);
            G /= fm;
        }
    }
    if (absl(G - 1.0L) > 1e-4L && m > 0) {
        const long double h = powl(absl(G), 1.0L / static_cast<long double>(m));
        for (int i = 1; i <= a.nbiq; ++i)
            if (marked_stage(a.stages[i], i, f)) a.stages[i].gain *= h;
        G = G >= 0.0L ? 1.0L : -1.0L;
    }
}

// ---- C. the final gain stage ----------------------------------------------------------------

// The next stage behind the last one, on a constant section; false when the table is full.
astage* append_stage(Actcir& a, polyml& c)
{
    if (!room_for_stage(a.nbiq)) return nullptr;
    ++a.nbiq;
    make_constant_section(c.section[a.nbiq]);
    astage& s = a.stages[a.nbiq];
    s.K8rat = 0.0L;
    return &s;
}

void append_unity_inverter(Actcir& a, polyml& c)
{
    const long double rc = a.stages[a.nbiq].rcon1;
    astage* s = append_stage(a, c);
    if (s == nullptr) return;
    s->type = stage_first_order_inverting;
    s->gain = 1.0L;
    s->rcon1 = rc;
    s->R[1] = s->R[4] = rc;
    s->Rpres[1] = s->Rpres[4] = 1;
    ++a.nall;
}

void final_gain_stage(Actcir& a, polyml& c, long double G, int code)
{
    const bool option = final_gain_on(code);
    if (a.leap) {
        int t = 0;
        for (int i = a.nbiq - a.nall + 1; i <= a.nbiq; ++i)
            if (i >= 1 && a.stages[i].type == stage_allpass && a.stages[i].Cpres[2]) ++t;
        t %= 2;
        const bool odd = a.nbiq % 2 != 0;
        if (((t == 1 && !odd) || (t == 0 && odd)) && a.nbiq > 1 && option) append_unity_inverter(a, c);
        return;
    }
    if (a.leapb) {
        bool v = ((a.nbiq - a.nall + 1) / 2) % 2 != 0;
        if (a.nall % 2 != 0) v = !v;
        if (v && option) append_unity_inverter(a, c);
        return;
    }
    if (!plain_mode(a) || code == 7 || !option) return;
    const long double gs = edit_value(gain_edit(code)) > 0.0L ? 1.0L : -1.0L;
    if (!(absl(G - gs) > 1e-4L) || a.stages[a.nbiq].type == stage_final_gain) return;
    if (gs < 0.0L) {
        for (int i = 1; i <= a.nbiq; ++i)
            if (a.stages[i].type == stage_allpass) return;
    }
    astage* s = append_stage(a, c);
    if (s == nullptr) return;
    s->type = G < 0.0L ? stage_first_order_inverting : stage_first_order;
    s->gain = absl(G);
    s->rcon1 = edit_value(constant_edit(code));
}

// ---- S. the sign of a switched-capacitor filter ---------------------------------------------

bool counts_as_inversion(const astage& s, const polys2l& q)
{
    const int t = s.type;
    if ((t == stage_switched_cap || t == stage_switched_cap2) && q.num.or == q.den.or) return leading_coef(q.num) > 0.0L;
    if (t == stage_first_order_inverting && q.num.or == 1) return coef(q.num, 1) > 0.0L;
    if (t == stage_first_order && q.num.or == 1) return coef(q.num, 1) < 0.0L;
    if (t == stage_first_order_inverting && q.num.or == 0) return coef(q.num, 0) < 0.0L;
    return false;
}

bool kind3_conditions(const polys2l& q)
{
    const long double p0 = coef(q.num, 0), p1 = coef(q.num, 1);
    const long double q0 = coef(q.den, 0), q1 = coef(q.den, 1);
    return q.num.or != 0 && p1 >= -p0 && q1 >= -q0 && q1 >= p0 + p1 - q0;
}

polys2l negated(polys2l q)
{
    q.num *= -1.0L;
    return q;
}

void settle_switched_cap_sign(Actcir& a, polyml& c, long double G)
{
    bool p = G < 0.0L;
    for (int i = 1; i <= a.nbiq; ++i) {
        a.stages[i].gain = 1.0L;
        if (counts_as_inversion(a.stages[i], c.section[i])) p = !p;
    }
    for (int i = 1; i <= a.nbiq; ++i) {
        astage& s = a.stages[i];
        if (s.type == stage_first_order && !kind3_conditions(c.section[i])) {
            s.type = stage_first_order_inverting;
            c.section[i].num *= -1.0L;
            p = !p;
            break;
        }
    }
    if (p) {
        for (int i = 1; i <= a.nbiq; ++i) {
            astage& s = a.stages[i];
            polys2l& q = c.section[i];
            if (s.type == stage_first_order) {
                s.type = stage_first_order_inverting;
                q.num *= -1.0L;
            } else if ((s.type == stage_switched_cap || s.type == stage_switched_cap2) && q.num.or < q.den.or) {
                q.num *= -1.0L;
            } else if (s.type == stage_first_order_inverting && q.num.or == 1 && coef(q.num, 1) > 0.0L &&
                       kind3_conditions(negated(q))) {
                s.type = stage_first_order;
                q = negated(q);
            } else {
                continue;
            }
            p = false;
            break;
        }
    }
    if (p && final_gain_checked(10)) {
        if (!room_for_stage(a.nbiq) || c.npol + 1 > polyml::max_section) return;
        astage* s = append_stage(a, c);
        s->type = stage_first_order_inverting;
        s->gain = 1.0L;
        s->K6rat = 0.0L;
        s->rcon1 = edit_value(active_controls().Sccon);
        ++c.npol;
        make_constant_section(c.section[c.npol]);
    }
}

// ---- D. dynamic-range scaling ---------------------------------------------------------------

int nonzero_numerator_terms(const polysl& n)
{
    int nz = 0;
    for (int j = 0; j <= 4; ++j) nz += coef(n, j) != 0.0L;
    return nz;
}

bool fixed_stage(const astage& s, const polys2l& q, int i, const stage_flag_tables& f)
{
    const int t = s.type;
    const int nz = nonzero_numerator_terms(q.num);
    if ((t == stage_mfb || t == stage_gic) && nz > 1) return true;
    if (t == stage_sallen_key && s.ntwin) return true;
    if (t == stage_final_gain || t == stage_allpass) return true;
    return f.skequal[i] || f.mfbequal[i];
}

struct scaling_points {
    complexl p0, p1, ref;
    double f0 = 0.0;  // the reference frequency
    double lo = 0.0, hi = 0.0;
    bool zdomain = false;
    double tn = 0.0;

    complexl scan(int q) const
    {
        const double f = std::exp(std::log(lo) + q * (std::log(hi) - std::log(lo)) / 1000.0);
        return zdomain ? exp(complexl(0.0L, static_cast<long double>(tn) * f)) : complexl(0.0L, f);
    }
};

scaling_points points_of(const Actcir& a)
{
    const param& p = a.param;
    scaling_points s;
    double f0 = p.cutfr;
    if ((p.bpass && p.norderhi != 0) || p.bpassN) f0 *= p.rmid;
    if ((p.bpass || p.bpassN) && a.lswitch && p.bilin && !p.prewarp) {
        const double w = 2.0 / p.tn;
        f0 = w * std::atan(f0 / w);
    }
    if (p.lopas) {
        s.lo = 0.025 * p.cutfr;
        s.hi = 2.0 * p.cutfr;
    } else if (p.hipas) {
        s.lo = 0.5 * p.cutfr;
        s.hi = 40.0 * p.cutfr;
    } else if (p.bpass) {
        s.lo = 0.5 * p.bw1;
        s.hi = 2.0 * p.bw2;
    } else if (p.bstop) {
        s.lo = 0.05 * p.bw1;
        s.hi = 20.0 * p.bw2;
    } else {
        s.lo = 0.05 * p.cutfr;
        s.hi = 20.0 * p.cutfr;
    }
    s.f0 = f0;
    s.zdomain = a.lswitch;
    s.tn = p.tn;
    if (a.lswitch) {
        s.p0 = complexl(-1.0L, 0.0L);
        s.p1 = complexl(1.0L, 0.0L);
        s.ref = exp(complexl(0.0L, static_cast<long double>(p.tn) * f0));
    } else {
        s.p0 = complexl(0.0L, 0.0L);
        s.p1 = complexl(0.0L, 1e20L * p.cutfr);
        s.ref = complexl(0.0L, f0);
    }
    return s;
}

void scale_dynamic_range(Actcir& a, polyml& c, int code, const stage_flag_tables& f)
{
    int n = c.npol;
    if (n >= 1 && c.section[n].num.or == 0 && c.section[n].den.or == 0) n = c.npol - 1;
    if (!plain_mode(a) || n <= 1) return;

    long double T = absl(edit_value(gain_edit(code)));
    long double run = 1.0L;
    const scaling_points pts = points_of(a);
    const polys2l saved0 = c.section[0];
    const long double saved_k = c.k;
    c.k = 1.0L;
    make_constant_section(c.section[0]);

    // A fixed stage's own peak is taken at s-plane points in both modes.
    const complexl s_inf(0.0L, 1e20L * a.param.cutfr);
    const complexl s_ref(0.0L, pts.f0);
    int F = 0;
    for (int i = 1; i <= a.nbiq; ++i) F += !fixed_stage(a.stages[i], c.section[i], i, f);
    for (int i = 1; i <= a.nbiq; ++i) {
        astage& s = a.stages[i];
        if (!fixed_stage(s, c.section[i], i, f)) continue;
        T /= s.gain;
        const polys2l& q = c.section[i];
        const long double mx = maxl(maxl(abs(q.evaluate(complexl(0.0L, 0.0L))), abs(q.evaluate(s_inf))),
                                    abs(q.evaluate(s_ref)));
        T /= s.gain * mx;
    }

    if (F > 1) {
        int anchor = 0;
        for (int i = 1; i <= n && i <= a.nbiq; ++i) {
            astage& s = a.stages[i];
            if (fixed_stage(s, c.section[i], i, f)) {
                T *= s.gain;
                continue;
            }
            c.npol = i;
            run *= s.gain;
            long double peak = maxl(abs(c.evaluate(pts.p0)), abs(c.evaluate(pts.p1))) * run;
            for (int q = 0; q < 1000; ++q) peak = maxl(peak, abs(c.evaluate(pts.scan(q))) * run);
            if (peak == 0.0L) peak = 1.0L;
            const long double r = T / peak;
            if (a.lswitch) c.section[i].extra = i == 1 ? T : 1.0L;
            if (anchor == 0) anchor = i;
            run *= r;
            s.gain *= r;
        }
        c.npol = n;
        // The whole filter's peak: the pass band's largest magnitude (a ripple maximum of an
        // even-order Chebyshev design lies above the values at 0, infinity and f0).
        long double M = maxl(maxl(abs(c.evaluate(pts.p0)), abs(c.evaluate(pts.p1))), abs(c.evaluate(pts.ref)));
        const long double swept = peak_magnitude(c, a.param, a.lswitch ? a.param.tn : 0.0);
        if (std::isfinite(static_cast<double>(swept))) M = maxl(M, swept);
        for (int i = 1; i <= a.nbiq; ++i) M *= a.stages[i].gain;
        T = absl(edit_value(gain_edit(code)));
        M = absl(M);
        if (M == 0.0L) M = 1.0L;
        if (anchor != 0) a.stages[anchor].gain *= T / M;
    }
    c.npol = n;
    c.k = saved_k;
    c.section[0] = saved0;
}

}  // namespace

void distribute_stage_gains(Actcir& a, polyml& c, long double& G, int code, stage_flag_tables& f)
{
    if (a.nbiq > active_last_section_stage) return;
    if (!a.lswitch) {
        settle_active_sign(a, c, G, code);
        if (plain_mode(a)) spread_gain(a, c, G, f);
        final_gain_stage(a, c, G, code);
    } else {
        settle_switched_cap_sign(a, c, G);
    }
    scale_dynamic_range(a, c, code, f);
}
