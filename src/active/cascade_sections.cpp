// The working sections of the cascade form: the sectioned G(s) (or G(z) for switched capacitor)
// reshaped until it holds one section per stage: first-order numerators paired, zeros paired
// with poles, low-Q band-pass sections split, high and low pass stages, the z-domain gain
// spread, and the placeholder sections of the ladder forms.

#include <cmath>

#include "active/active_support.h"
#include "approx/main_window_controls.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/guarded.h"

namespace {

const active_synthesis_controls& ctl() { return active_controls(); }

bool first_order_with_constant(const polysl& n) { return n.or == 1 && coef(n, 0) != 0.0L; }

// Two first-order numerators whose zeros mirror about the origin join into one zero pair.
void pair_first_order_numerators(polyml& C)
{
    for (int d = 1; d <= C.npol; ++d) {
        if (!first_order_with_constant(C.section[d].num)) continue;
        for (int e = 1; e <= C.npol; ++e) {
            if (e == d || !first_order_with_constant(C.section[e].num)) continue;
            const polysl prod = C.section[d].num * C.section[e].num;
            const long double scale = absl(coef(prod, 2)) + absl(coef(prod, 0));
            if (prod.or != 2 || coef(prod, 0) == 0.0L || absl(coef(prod, 1)) > 1e-12L * scale) continue;
            int host = -1, other = -1;
            if (C.section[d].den.or == 2) {
                host = d;
                other = e;
            } else if (C.section[e].den.or == 2) {
                host = e;
                other = d;
            }
            if (host < 0) continue;
            C.section[host].num = prod;
            C.section[host].num.co[1] = 0.0L;
            C.section[other].num = polysl(0);
            C.section[other].num.co[0] = 1.0L;
            break;
        }
    }
}

// Band pass of odd order with "Absorb 1st Orders": low-Q band-pass sections become two
// first-order sections.
void split_low_q_band_pass(cascade_run& run)
{
    polyml& C = run.C;
    for (int m = 1; m <= C.npol; ++m) {
        const polys2l& q = C.section[m];
        if (!(C.Q[m] <= 0.5L && q.num.or == 1 && coef(q.num, 0) == 0.0L && q.den.or == 2)) continue;
        const long double a = coef(q.num, 1);
        const long double D0 = coef(q.den, 0), D1 = coef(q.den, 1);
        const long double delta = maxl(0.0L, D1 * D1 - 4.0L * D0);
        const long double r1 = (sqrtl(delta) - D1) / 2.0L;
        const long double r2 = (-sqrtl(delta) - D1) / 2.0L;
        const long double ra = sqrtl(absl(a));
        polys2l first = q, second = q;
        first.num = linear_polysl(a < 0.0L ? -ra : ra, 0.0L);
        first.den = linear_polysl(1.0L, -r1);
        second.num = polysl(0);
        second.num.co[0] = ra;
        second.den = linear_polysl(1.0L, -r2);
        C.section[m] = first;
        if (!insert_section_after(C, m, second)) return;
        C.Q[m] = C.Q[m + 1] = -1.0L;
        C.wo[m] = absl(r1);
        C.wo[m + 1] = absl(r2);
        ++m;
    }
}

// The z-domain cascade with the gain spread over its sections.
int switched_cap_sections(cascade_run& run)
{
    Actcir& a = run.a;
    if (zero_at_reference(a.param, gzmp) && gs.den.or >= 0 && gs.den.co[0] != 0.0L) {
        a.val = 0;
        return 0;
    }
    polyml& C = run.C;
    C = gzmp;
    const int n = C.npol > 0 ? C.npol : 1;
    const long double total = C.k * run.gain;
    const long double per_section = powl(absl(total), 1.0L / n);
    const long double per_gain = powl_signed(absl(run.gain), 1.0L / n);
    for (int i = 1; i <= C.npol; ++i) {
        C.section[i].num *= per_section;
        C.section[i].extra *= per_gain;
    }
    run.gain = total < 0.0L ? -1.0L : 1.0L;
    C.k = 1.0L;
    make_constant_section(C.section[0]);
    for (int i = 1; i <= C.npol && i <= active_last_section_stage; ++i) {
        astage& s = a.stages[i];
        s.gain = 1.0L;
        s.Wo = gzmp.wo[i];
        s.Wn = gzmp.wn[i];
        s.Q = gzmp.Q[i];
        s.Qn = gzmp.Qn[i];
    }
    return 1;
}

// The ladder forms start from placeholder sections, then one section per all-pass pair.
void ladder_placeholders(cascade_run& run)
{
    Actcir& a = run.a;
    polyml& C = run.C;
    a.nall = 0;
    const int q = gsproto_cir.den.or;
    const int count = a.leapb ? q : (q + 1) / 2;
    C.npol = count;
    for (int i = 1; i <= count; ++i) {
        polys2l& s = C.section[i];
        s.num = polysl(0);
        s.num.co[0] = 1.0L;
        s.den = quadratic_polysl(1.0L, 1.0L, 1.0L);
        C.Q[i] = 1.0L;
        C.wo[i] = run.P.cutfr;
    }
    if (q % 2 != 0 && count >= 1) C.section[count].den = linear_polysl(1.0L, 1.0L);
    bool used[polyml::capacity] = {};
    for (int i = 1; i <= gsmp.npol; ++i) {
        for (int j = 1; j <= gsmp.npol; ++j) {
            if (used[i]) break;
            const polysl& ni = gsmp.section[i].num;
            const polysl& dj = gsmp.section[j].den;
            if (ni.or != dj.or) continue;
            if (!(absl(coef(ni, 0) - coef(dj, 0)) < 1e-5L * absl(coef(ni, 0) + coef(dj, 0)))) continue;
            if (ni.or == 2 && !(absl(coef(ni, 1) + coef(dj, 1)) < 1e-5L * absl(coef(ni, 1) - coef(dj, 1)))) continue;
            if (C.npol + 1 > polyml::max_section) return;
            ++C.npol;
            C.section[C.npol].num = ni;
            C.section[C.npol].den = dj;
            C.Q[C.npol] = gsmp.Q[j];
            C.Qn[C.npol] = gsmp.Qn[j];
            C.wo[C.npol] = gsmp.wo[j];
            C.wn[C.npol] = gsmp.wn[j];
            used[i] = true;
            ++a.nall;
        }
    }
}

void recompute_section_data(polyml& C, int p)
{
    const polys2l& q = C.section[p];
    C.wo[p] = sqrtl(absl(coef(q.den, 0)));
    C.wn[p] = q.num.or == 2 ? sqrtl(absl(coef(q.num, 0) / coef(q.num, 2))) : 0.0L;
    C.Q[p] = q.den.or == 2 && coef(q.den, 1) != 0.0L ? absl(C.wo[p] / coef(q.den, 1)) : 0.0L;
    C.Qn[p] = q.num.or == 2 && coef(q.num, 1) != 0.0L ? absl(C.wn[p] * coef(q.num, 2) / coef(q.num, 1)) : 0.0L;
}

// High and low pass stages, and first-order sections merged in pairs.
void high_low_stages(cascade_run& run)
{
    polyml& C = run.C;
    const bool absorb1 = run.absorb_first;
    for (int m = 1; m <= C.npol; ++m) {
        polys2l& sm = C.section[m];
        if (run.hilo && sm.num.or == 1 && sm.den.or == 2 && C.Q[m] > 0.50001L && C.wo[m] < run.P.cutfr) {
            for (int p = 1; p <= C.npol; ++p) {
                polys2l& sp = C.section[p];
                if (p == m || sp.num.or != 1 || sp.den.or != 2 || !(C.Q[p] > 0.5L) || !(C.wo[p] > run.P.cutfr)) continue;
                if (coef(sp.num, 0) != 0.0L) continue;  // only a factor s can move
                const long double a = coef(sp.num, 1);
                sm.num = shift_up(sm.num, 1);
                sp.num = polysl(0);
                sp.num.co[0] = a;
                break;
            }
            continue;
        }
        const bool mergeable = sm.den.or == 1 && !first_order_with_constant(sm.num);
        if (!mergeable || absorb1) continue;
        for (int p = m + 1; p <= C.npol; ++p) {
            polys2l& sp = C.section[p];
            if (!(sp.den.or == 1 && !first_order_with_constant(sp.num))) continue;
            sp.multiply_by(sm);
            recompute_section_data(C, p);
            remove_section(C, m);
            --m;
            break;
        }
    }
}

}  // namespace

bool zero_at_reference(const param& p, const polyml& z)
{
    if (!(p.bpass || p.lopas)) return false;
    complexl z0(1.0L, 0.0L);
    if (p.bpass) {
        long double w = p.cutfr;
        const long double T = p.tn;
        if (p.bilin && !p.prewarp) w = (2.0L / T) * atanl(w * T / 2.0L);
        z0 = exp(complexl(0.0L, w * T));
    }
    return abs(z.evaluate(z0)) == 0.0L;
}

int shape_cascade_sections(cascade_run& run)
{
    Actcir& a = run.a;
    polyml& C = run.C;
    C = gsmp;
    fill_param_from_main(run.P);
    pair_first_order_numerators(C);
    C.pair_zeros_with_poles(false);
    run.hilo = option_on(run.code < 10 ? ctl().HiLoStages : ctl().SHiLoStages);
    if (bpass && run.absorb_first_active && norder % 2 != 0 && run.code < 10) split_low_q_band_pass(run);
    if (a.lswitch && switched_cap_sections(run) == 0) return 0;
    if (a.leap || a.leapb || a.lfdnr) {
        ladder_placeholders(run);
    } else if (!a.lswitch) {
        C.pair_zeros_with_poles(false);
    }
    run.split = ((bpass && ((norder % 2 != 0 && norderhi == 0) || (norder + norderhi) % 2 != 0)) || run.hilo) &&
                !a.leap && !a.leapb;
    if (run.split && !a.lswitch) {
        high_low_stages(run);
        C.pair_zeros_with_poles(false);
    }
    return 1;
}

void remove_section(polyml& C, int m, Actcir* a, stage_flag_tables* f)
{
    if (m < 1 || m > C.npol) return;
    C.move_section(m, C.npol);
    const int last = C.npol;
    --C.npol;
    if (a == nullptr) return;
    for (int i = m; i < last && i + 1 <= Actcir::max_stage; ++i) {
        a->stages[i] = a->stages[i + 1];
        if (f == nullptr) continue;
        f->notch[i] = f->notch[i + 1];
        f->notchflat[i] = f->notchflat[i + 1];
        f->gain_limit[i] = f->gain_limit[i + 1];
        f->gicnotch[i] = f->gicnotch[i + 1];
        f->skequal[i] = f->skequal[i + 1];
        f->mfbequal[i] = f->mfbequal[i + 1];
    }
}

bool insert_section_after(polyml& C, int m, const polys2l& s)
{
    if (C.npol + 1 > polyml::max_section) return false;
    ++C.npol;
    C.section[C.npol] = s;
    C.move_section(C.npol, m + 1);
    return true;
}
