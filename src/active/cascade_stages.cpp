// The cascade form's stages: each working section gets its stage kind, flags and gain; first-
// and second-order sections are absorbed into neighbours when the main window asks for it; the
// gain distribution and the stage synthesis run; in switched-capacitor mode the second kind of
// biquad is tried stage by stage and kept where it spreads its values less.

#include <cmath>
#include <memory>

#include "active/active_support.h"
#include "active/element_spread.h"
#include "active/stage_synthesis.h"
#include "numeric/guarded.h"
#include "numeric/roots.h"

namespace {

const active_synthesis_controls& ctl() { return active_controls(); }

struct section_view {
    int n, d;
    long double N0, N1, N2, D0, D1, D2, Dd;
    explicit section_view(const polys2l& q)
        : n(q.num.or), d(q.den.or), N0(coef(q.num, 0)), N1(coef(q.num, 1)), N2(coef(q.num, 2)), D0(coef(q.den, 0)),
          D1(coef(q.den, 1)), D2(coef(q.den, 2)), Dd(leading_coef(q.den))
    {
    }
};

int stage_kind(const section_view& v, int code, bool lswitch)
{
    int k = 0;
    const int d = v.d, n = v.n;
    if (d == 2 && code == 0) k = stage_thomas1;
    if (d == 2 && code == 1) k = stage_thomas2;
    if (d == 1 && (code == 2 || code == 5)) k = stage_first_order;
    if (d == 1 && code == 3) k = stage_first_order_inverting;
    if (d == 1 && (code == 0 || code == 1 || code == 6 || code == 7)) k = stage_first_order_inverting;
    if (n == 1 && d == 1 && v.N0 != 0.0L && v.D0 != 0.0L && v.N1 * v.N0 < 0.0L) k = stage_allpass;
    if (d == 2 && code == 5) k = stage_gic;
    if (d == 2 && code == 2) k = stage_sallen_key;
    if (d == 2 && code == 3) k = stage_mfb;
    if (d == 2 && code == 6) k = stage_akerberg_mossberg;
    if (d == 2 && code == 7) k = stage_leapfrog;
    if (d == 1 && lswitch && code >= 10) {
        const bool same_sign = (v.N1 > 0.0L && v.N0 > 0.0L) || (v.N1 <= 0.0L && v.N0 <= 0.0L);
        if ((n >= 1 && same_sign) || v.D0 > 0.0L) k = stage_switched_cap;
    }
    if (d == 2 && code >= 10) k = stage_switched_cap;
    if (d == 2 && code == 8) k = stage_gic;
    if (d == 1 && n == 0 && v.D0 == 0.0L) k = stage_first_order_inverting;
    if (d == 0 && n == 1 && v.N0 == 0.0L) k = stage_first_order_inverting;
    if (d == 1 && code == 10 && k != stage_switched_cap) {
        if (n >= 1)
            k = v.N1 < 0.0L ? stage_first_order_inverting : stage_first_order;
        else
            k = v.N0 > 0.0L ? stage_first_order_inverting : stage_first_order;
    }
    if (k == stage_allpass && lswitch) k = stage_first_order_inverting;
    return k;
}

// The kind that a second-order section of the code takes.
int second_order_kind(int code, bool lswitch)
{
    if (lswitch) return stage_switched_cap;
    section_view v(polys2l{});
    v.d = 2;
    v.n = 0;
    return stage_kind(v, code, false);
}

int switched_cap_form(const param& p)
{
    if (p.bilin) return 1;
    if (p.zmatched) return 2;
    if (p.impinvar) return 3;
    if (p.stepinvar) return 4;
    if (p.impmod) return 5;
    if (p.stepmod) return 6;
    return 0;
}

// Step 10: the per-stage flags and forms.
void stage_flags(cascade_run& run)
{
    Actcir& a = run.a;
    stage_flag_tables& f = run.flags;
    const bool btalt = option_on(ctl().BTalt);
    const bool pospart = option_on(ctl().PosPart);
    const bool absorb_first = run.absorb_first_active;
    for (int i = 1; i <= run.C.npol; ++i) {
        astage& s = a.stages[i];
        const section_view v(run.C.section[i]);
        const long double L = v.n >= 2 ? v.N2 / v.Dd : 0.0L;
        const long double M = v.D0 != 0.0L ? v.N0 / v.D0 : 0.0L;
        const bool after_first = i == 2 && absorb_first && run.C.section[1].den.or == 1 && v.d == 2;
        f.notch[i] = s.type == stage_mfb && v.n == 2 && v.N0 != 0.0L && !(btalt && absl(L - M) >= 0.01L) && !after_first;
        f.notchflat[i] = f.notch[i] && absl(L - M) <= 0.01L && !pospart;
        f.gicnotch[i] = s.type == stage_gic && v.n == 2 && v.N0 != 0.0L;
        s.ntwin = s.type == stage_sallen_key && v.n == 2 && option_on(ctl().NTeven);
        const bool eqnotch = s.type == stage_sallen_key && v.n == 2 && v.N0 != 0.0L && !s.ntwin && v.N2 != 0.0L &&
                             absl(1.0L - (v.N0 / v.D0) / (v.N2 / v.D2)) < 0.01L;
        s.lbpsec = (v.n < 2 && v.d == 2 && s.type == stage_thomas1) ||
                   (v.n == 1 && v.d == 2 && v.N0 == 0.0L && s.type == stage_thomas2);
        s.pos = (s.type == stage_first_order || (s.type == stage_sallen_key && !eqnotch) || f.notch[i] ||
                 s.type == stage_gic)
                    ? 1
                    : 0;
        s.pos2 = s.type == stage_thomas2 && v.d == 2 && v.n == 0;
        f.skequal[i] = pospart && s.type == stage_sallen_key &&
                       (v.n == 0 || (v.n == 2 && v.N1 == 0.0L && v.N0 == 0.0L));
        f.mfbequal[i] = pospart && s.type == stage_mfb && v.n == 1 && v.d == 2;
        s.gain = run.gain;
        if ((s.type == stage_switched_cap || s.type == stage_switched_cap2) && a.lswitch) s.captype = switched_cap_form(a.param);
    }
    a.ifdhilo = item_index(ctl().FDNRhilo);
}

// The gain of a multiple-feedback band pass under "Equal Parts Gain".
long double equal_parts_band_pass_gain(const section_view& v, long double K)
{
    if (K == 0.0L) return 2.0L * v.D0 / (v.N1 * v.D1);
    polyl q(2);
    q.co[2] = K / (1.0L + K);
    q.co[1] = K * v.D1;
    q.co[0] = -2.0L * v.D0 * (1.0L + K);
    const rootl r = q.roots_direct();
    long double best = 0.0L;
    bool found = false;
    for (int i = 1; i <= r.or; ++i) {
        if (r.root[i].im != 0.0L || !(r.root[i].re > 0.0L)) continue;
        best = found ? minl(best, r.root[i].re) : r.root[i].re;
        found = true;
    }
    return found ? best / v.N1 : 2.0L * v.D0 / (v.N1 * v.D1);
}

// Step 11: the requested gain spread over the stages. Returns false when a twin-T notch cannot
// be formed.
bool spread_requested_gain(cascade_run& run)
{
    Actcir& a = run.a;
    polyml& C = run.C;
    stage_flag_tables& f = run.flags;
    run.G = C.k * run.gain;
    int skip = 0;
    for (int i = 1; i <= C.npol; ++i) {
        const astage& s = a.stages[i];
        skip += s.type == stage_allpass || (f.notch[i] && !f.notchflat[i]) || s.ntwin || f.gicnotch[i];
    }
    int N = C.npol - skip;
    if (N < 1) N = 1;
    const long double g1 = powl(absl(run.gain), 1.0L / N);
    for (int i = 1; i <= C.npol; ++i)
        for (double& u : a.stages[i].ucap) u = -1.0;
    if (a.lswitch) return true;
    const bool k_on = option_on(ctl().Acompyes);
    const long double K = k_on ? edit_value(ctl().Acomp) : 0.0L;
    const bool btalt = option_on(ctl().BTalt);
    const bool pospart_mfb = item_index(ctl().ActType) == 4;
    for (int i = 1; i <= C.npol; ++i) {
        astage& s = a.stages[i];
        const section_view v(C.section[i]);
        // The positive-feedback enhancement goes to the MFB low, high and band-pass stages. The
        // notch forms with R8 come out with a negative part or miss their section for every
        // ratio from 0.5 to 1000 (Butterworth band stops and elliptic designs alike), so
        // the option would refuse the filter for element values that change nothing it
        // delivers: notch stages are built without it.
        s.K8rat = s.type == stage_mfb && v.n == 2 && v.N0 != 0.0L ? 0.0L : K;
        s.gain = run.code == 7 ? run.gain : g1;
        s.BTalt = 0;
        if (s.type == stage_mfb && v.n == 2 && btalt) {
            if (i == 2 && run.absorb_first_active && C.section[1].den.or == 1)
                s.BTalt = 1;
            else
                s.BTalt = absl(v.N0 / v.D0 - v.N2 / v.D2) > 0.01L;
        }
        if (s.type == stage_allpass) {
            s.gain = pospart_mfb ? -1.0L : 1.0L;
            run.G *= absl(v.N0 / v.D0);
        } else if (v.n == 2 && v.N0 != 0.0L && !f.notch[i] && !s.ntwin && !f.gicnotch[i]) {
            if (absl(v.N0 / v.D0) - absl(v.N2 / v.Dd) > 0.01L) s.gain = g1 * v.D0 * v.N2 / v.N0;
        } else if (f.notch[i] || f.gicnotch[i]) {
            s.gain = 1.0L;
        } else if (v.n != 0 || v.D0 == 0.0L) {
            if (!(v.n == 1 && v.d == 2)) {
                if (s.ntwin)
                    s.gain = 1.0L;
                else if (v.n == 2 && v.N1 == 0.0L && v.N0 == 0.0L && f.skequal[i])
                    s.gain = 3.0L - v.D1 / sqrtl(v.D0);
            } else if (f.mfbequal[i]) {
                s.gain = equal_parts_band_pass_gain(v, s.K8rat);
            } else {
                s.gain = v.D1 != 0.0L ? g1 * absl(v.D1) : g1;
            }
        } else if (!(run.code == 7 && C.npol >= 2)) {
            s.gain = f.skequal[i] ? v.D0 * (3.0L - v.D1 / sqrtl(v.D0)) : g1 * v.D0;
        }
        if ((a.leap || a.leapb || a.lfdnr) && i > C.npol - a.nall) s.gain = 1.0L;
        run.G /= s.gain;
        s.gain = absl(s.gain);
        long double F = 1.0L;
        if (s.type == stage_mfb && v.n == 2 && v.N0 != 0.0L && v.D0 != 0.0L && !s.BTalt) {
            const bool exact = f.notchflat[i] && absl(v.N2 / v.D2 - v.N0 / v.D0) < 0.0001L;
            F = mfb_notch_stage_gain(s.gain, s.K8rat, C.section[i], f.gain_limit[i], exact);
            if (F == 0.0L) F = 1.0L;
        }
        if (f.notch[i]) {
            if (v.D0 != 0.0L && absl(s.gain * v.N0 / v.D0) < 0.99L && v.N0 != 0.0L) {
                s.gain *= v.D0 / v.N0;
                run.G *= v.N0 / v.D0;
            }
            s.gain *= F;
            run.G /= F;
        }
        if (s.ntwin) {
            if (v.N0 * v.N2 < 0.0L || s.gain * v.N0 == 0.0L || s.gain * v.N2 == 0.0L) return false;
            const long double aa = absl(s.gain * v.N0), b = absl(s.gain * v.N2);
            const long double t = sqrtl(b / aa), u = v.D0 * b / aa, vv = 2.0L * b;
            const long double w = u + 1.0L - v.D1 * t;
            const long double x = sqrtl(absl(minl((w + 2.0L) / vv, (u + w / 2.0L) / b) * w / vv));
            s.gain *= x;
            run.G /= x;
        }
    }
    return true;
}

// The kind-3 test of a negated first-order section: false when the section cannot be a kind-3
// stage (a constant numerator, -N0 > g N1, -D0 > D1 or (N1 + N0) g - D0 > D1).
bool negated_kind3_allowed(const polys2l& q, long double g)
{
    const long double N0 = coef(q.num, 0), N1 = coef(q.num, 1);
    const long double D0 = coef(q.den, 0), D1 = coef(q.den, 1);
    return !(q.num.or == 0 || -N0 > g * N1 || -D0 > D1 || (N1 + N0) * g - D0 > D1);
}

// A candidate with the first-order kinds exchanged for the negated cascade.
void exchange_for_negated(Actcir& c, const polyml& negated, bool with_gain)
{
    for (int i = 1; i <= c.nbiq; ++i) {
        astage& s = c.stages[i];
        if (s.type == stage_first_order) {
            s.type = stage_first_order_inverting;
        } else if (s.type == stage_first_order_inverting &&
                   negated_kind3_allowed(negated.section[i], with_gain ? s.gain : 1.0L)) {
            s.type = stage_first_order;
        }
    }
}

// Synthesises a candidate on its own copy of the cascade; false when it cannot be built.
bool build_candidate(Actcir& c, const polyml& cascade)
{
    auto copy = std::make_unique<polyml>(cascade);
    c.lorg = 1;
    return synthesize_stages(c, *copy, -1) == stage_ok;
}

bool is_first_order_kind(int t) { return t == stage_first_order || t == stage_first_order_inverting; }

// Switched capacitor: four candidates compared stage by stage, the circuit A just built, B with
// the second kind of biquad where the denominator allows it, and A' and B' built for the negated
// numerators. A stage taken from a negated candidate inverts the signal when its numerator order
// is below its denominator order (a biquad then realises the section with its sign) or it is a
// first-order stage; an odd number of such stages is set right by exchanging a first-order
// stage's kind, or by the final inverting stage.
void switched_cap_alternatives(cascade_run& run)
{
    Actcir& a = run.a;
    polyml& C = run.C;
    const int n = a.nbiq;
    auto B = std::make_unique<Actcir>(a);
    bool b_ok = false;
    for (int i = 1; i <= n; ++i) {
        const section_view v(C.section[i]);
        if (B->stages[i].type == stage_switched_cap && v.d == 2 && v.D0 > 0.0L && v.D0 < 1.0L)
            B->stages[i].type = stage_switched_cap2;
    }
    b_ok = build_candidate(*B, C);
    auto Cn = std::make_unique<polyml>(C);
    for (int i = 1; i <= Cn->npol; ++i) Cn->section[i].num *= -1.0L;
    auto Ap = std::make_unique<Actcir>(a);
    exchange_for_negated(*Ap, *Cn, false);
    const bool ap_ok = build_candidate(*Ap, *Cn);
    auto Bp = std::make_unique<Actcir>(b_ok ? *B : a);
    exchange_for_negated(*Bp, *Cn, true);
    const bool bp_ok = b_ok && build_candidate(*Bp, *Cn);

    bool mark_a[Actcir::stage_capacity] = {};
    bool mark_b[Actcir::stage_capacity] = {};
    auto inverted = [&](const astage& s, int i) {
        return C.section[i].num.or < C.section[i].den.or || is_first_order_kind(s.type);
    };
    spread_verdicts v{};
    if (ap_ok) {
        compare_element_spread(a, *Ap, -1, v);
        for (int i = 1; i <= n; ++i)
            if (v[i] == 2) {
                a.stages[i] = Ap->stages[i];
                mark_a[i] = inverted(a.stages[i], i);
            }
    }
    if (bp_ok) {
        compare_element_spread(*B, *Bp, -1, v);
        for (int i = 1; i <= n; ++i)
            if (v[i] == 2) {
                B->stages[i] = Bp->stages[i];
                mark_b[i] = inverted(B->stages[i], i);
            }
    }
    if (b_ok) {
        compare_element_spread(a, *B, -1, v);
        for (int i = 1; i <= n; ++i)
            if (v[i] == 2) {
                a.stages[i] = B->stages[i];
                mark_a[i] = mark_b[i];
            }
    }
    int marked = 0;
    for (int i = 1; i <= n; ++i) marked += mark_a[i];
    if (marked % 2 == 0) return;

    // An odd number of inverted stages: the first first-order stage whose kind exchange keeps
    // its spread takes the sign.
    for (int i = 1; i <= n; ++i) {
        if (!is_first_order_kind(a.stages[i].type)) continue;
        auto trial = std::make_unique<Actcir>(a);
        astage& t = trial->stages[i];
        t.type = t.type == stage_first_order ? stage_first_order_inverting : stage_first_order;
        auto cas = std::make_unique<polyml>(mark_a[i] ? *Cn : C);
        trial->lorg = 1;
        if (synthesize_stages(*trial, *cas, i) != stage_ok) continue;
        compare_element_spread(a, *trial, i, v);
        if (v[i] == 0) {
            a.stages[i] = trial->stages[i];
            return;
        }
    }
    if (!final_gain_on(10)) return;
    astage& last = a.stages[a.nbiq];
    if (last.type == stage_first_order_inverting && !last.Rpres[1] && !last.Rpres[2]) {
        last.clear();
        --a.nbiq;
        return;
    }
    if (!room_for_stage(a.nbiq) || C.npol + 1 > polyml::max_section) return;
    const int k = a.nbiq + 1;
    astage& s = a.stages[k];
    s.clear();
    s.type = stage_first_order_inverting;
    s.Sgain = 1.0L;
    s.gain = 1.0L;
    s.K6rat = s.K8rat = 0.0L;
    s.rcon1 = edit_value(ctl().Sccon);
    for (double& u : s.ucap) u = -1.0;
    make_constant_section(C.section[k]);
    a.nbiq = k;
    if (C.npol < k) C.npol = k;
    a.lorg = 1;
    synthesize_stages(a, C, k);
}

// Step 14: first-order sections merged in pairs.
void merge_first_order_pairs(cascade_run& run, bool absorb1, bool absorb2)
{
    Actcir& a = run.a;
    polyml& C = run.C;
    if (!(absorb1 || absorb2) || (a.lswitch && C.npol < 101)) return;
    if (run.absorb_first && run.split) return;
    auto mergeable = [&](int i) {
        const polys2l& q = C.section[i];
        if (q.den.or != 1) return false;
        if (run.code == 0 || run.code == 1 || run.code == 6) return true;
        return q.num.or == 0 || (q.num.or == 1 && coef(q.num, 0) == 0.0L);
    };
    bool merged = true;
    while (merged) {
        merged = false;
        for (int ai = C.npol; ai >= 1; --ai) {
            if (!mergeable(ai)) continue;
            int b = 0;
            for (int j = C.npol; j >= 1; --j)
                if (j != ai && mergeable(j)) {
                    b = j;
                    break;
                }
            if (b == 0) continue;
            C.section[b].multiply_by(C.section[ai]);
            astage& sb = a.stages[b];
            sb.gain *= a.stages[ai].gain;
            if (sb.type != a.stages[ai].type) run.G = -run.G;
            const polys2l& q = C.section[b];
            C.wn[b] = q.num.or == 2 ? sqrtl(absl(coef(q.num, 0) / coef(q.num, 2))) : 0.0L;
            C.wo[b] = sqrtl(absl(coef(q.den, 0)));
            C.Q[b] = coef(q.den, 1) != 0.0L ? absl(C.wo[b] / coef(q.den, 1)) : -1.0L;
            sb.type = second_order_kind(run.code, a.lswitch);
            if ((sb.type == stage_thomas2 || sb.type == stage_akerberg_mossberg) && sb.gain > 0.0L) run.G = -run.G;
            remove_section(C, ai, &a, &run.flags);
            a.nbiq = C.npol;
            merged = true;
            break;
        }
    }
}

// A merged section offered to stage k: kept only when the stage synthesises with it. The trial
// is a circuit of that one stage (the run's other stages are not built yet, and a run refuses a
// circuit with an empty stage).
bool merge_synthesises(const cascade_run& run, const polyml& C2, int k, const polys2l& merged, const astage& st)
{
    auto trial = std::make_unique<Actcir>(run.a);
    auto cas = std::make_unique<polyml>(C2);
    cas->section[1] = merged;
    cas->wo[1] = C2.wo[k];
    cas->Q[1] = C2.Q[k];
    cas->wolo[1] = st.Wolo;
    cas->Qlo[1] = st.Qlo;
    cas->npol = 1;
    trial->stages[1] = st;
    trial->nbiq = 1;
    trial->nVout = 1;
    trial->lorg = 1;
    if (synthesize_stages(*trial, *cas, 1) != stage_ok) return false;
    // A design may build elements for a section it does not realise: the stage must give the
    // merged section times its gain (either sign) at frequencies around the section's own.
    const long double w0 = C2.wo[k] > 0.0L ? C2.wo[k] : static_cast<long double>(run.a.param.cutfr);
    long double sign = 0.0L;
    for (const long double f : {0.1L, 0.5L, 1.0L, 2.0L, 10.0L}) {
        const complexl x(0.0L, f * w0);
        const complexl want = merged.evaluate(x) * st.gain;
        bool valid = true;
        const complexl got = trial->compute_response(f * w0, 1, &valid);
        if (!valid || abs(want) == 0.0L) return false;
        const complexl r = got / want;
        if (sign == 0.0L) sign = r.re < 0.0L ? -1.0L : 1.0L;
        if (abs(r - complexl(sign, 0.0L)) > 1e-6L) return false;
    }
    return true;
}

// A first-order section no partner took becomes the final gain stage behind all others: a
// passive first-order low or high pass of unity gain, its gain carried into stage 1.
void final_gain_from_first_order(cascade_run& run, polyml& C2)
{
    Actcir& a = run.a;
    int m = 0;
    for (int i = 1; i <= C2.npol; ++i) {
        const polys2l& q = C2.section[i];
        if (q.den.or == 1 && (q.num.or == 0 || (q.num.or == 1 && coef(q.num, 0) == 0.0L))) m = i;
    }
    if (m == 0 || C2.npol < 2) return;
    const polys2l q = C2.section[m];
    astage moved = a.stages[m];
    const long double wo = C2.wo[m];
    long double carried = moved.gain;
    if (q.num.or == 0)
        carried *= wo != 0.0L ? coef(q.num, 0) / wo : coef(q.num, 0);
    else
        carried *= coef(q.num, 1);
    // The section and its stage go behind the others.
    for (int i = m; i < C2.npol; ++i) a.stages[i] = a.stages[i + 1];
    C2.move_section(m, C2.npol);
    const int last = C2.npol;
    a.stages[last] = moved;
    astage& f = a.stages[last];
    if (f.type == stage_first_order_inverting) run.G = -run.G;
    f.type = stage_final_gain;
    f.gain = 1.0L;
    f.pos = 1;
    // The passive stage realises wo / (s + wo) or s / (s + wo): the section's coefficient goes
    // with the carried gain.
    polys2l& sec = C2.section[last];
    if (q.num.or == 0) {
        sec.num.co[0] = wo != 0.0L ? wo : 1.0L;
    } else {
        sec.num.co[1] = 1.0L;
    }
    a.stages[1].gain *= absl(carried);
    if (carried < 0.0L) run.G = -run.G;
}

// Step 16: first-order sections absorbed into second-order partners, neighbouring second-order
// sections into fourth-order stages, on a copy of the cascade.
int absorb_and_synthesize(cascade_run& run, bool absorb1, bool absorb2)
{
    Actcir& a = run.a;
    auto C2p = std::make_unique<polyml>(run.C);
    polyml& C2 = *C2p;
    if (absorb1) {
        for (int i = C2.npol; i >= 1; --i) {
            if (C2.section[i].den.or != 1 || C2.npol < 2) continue;
            const astage first = a.stages[i];
            for (int p = 1; p <= C2.npol; ++p) {
                if (p == i) continue;
                const astage& partner = a.stages[p];
                const int t = partner.type;
                if (first.ntwin || partner.ntwin || C2.section[p].den.or != 2) continue;
                if (t != stage_thomas1 && t != stage_thomas2 && t != stage_akerberg_mossberg && t != stage_gic &&
                    t != stage_sallen_key && t != stage_mfb)
                    continue;
                polys2l merged = C2.section[p];
                merged.multiply_by(C2.section[i]);
                astage st = partner;
                st.gain *= first.gain;
                st.Wolo = C2.wo[i];
                st.Qlo = 0.5L;
                if (!merge_synthesises(run, C2, p, merged, st)) continue;
                C2.section[p] = merged;
                a.stages[p] = st;
                C2.wolo[p] = C2.wo[i];
                C2.Qlo[p] = 0.5L;
                if (first.type == stage_first_order_inverting && t != stage_mfb) run.G = -run.G;
                remove_section(C2, i, &a, &run.flags);
                a.nbiq = C2.npol;
                break;
            }
        }
    }
    if (absorb1) final_gain_from_first_order(run, C2);
    if (absorb2) {
        for (int s = 1; s < C2.npol; ++s) {
            const polys2l& x = C2.section[s];
            const polys2l& y = C2.section[s + 1];
            if (x.den.or + y.den.or != 4) continue;
            bool positive = true;
            for (const polys2l* q : {&x, &y})
                for (int j = 0; j < q->num.or; ++j) positive = positive && coef(q->num, j) >= 0.0L;
            if (!positive || (run.hilo && x.num.or != y.num.or)) continue;
            polys2l merged = x;
            merged.multiply_by(y);
            astage st = a.stages[s];
            st.gain *= a.stages[s + 1].gain;
            st.Sgain *= a.stages[s + 1].Sgain;
            st.Again *= a.stages[s + 1].Again;
            const bool first_lower = C2.Q[s] <= C2.Q[s + 1];
            st.Wolo = first_lower ? C2.wo[s] : C2.wo[s + 1];
            st.Qlo = first_lower ? C2.Q[s] : C2.Q[s + 1];
            if (!merge_synthesises(run, C2, s, merged, st)) continue;
            const long double wo_hi = first_lower ? C2.wo[s + 1] : C2.wo[s];
            const long double q_hi = first_lower ? C2.Q[s + 1] : C2.Q[s];
            C2.section[s] = merged;
            a.stages[s] = st;
            C2.wolo[s] = st.Wolo;
            C2.Qlo[s] = st.Qlo;
            C2.wo[s] = wo_hi;
            C2.Q[s] = q_hi;
            if (st.type == stage_mfb) run.G = -run.G;
            remove_section(C2, s + 1, &a, &run.flags);
            a.nbiq = C2.npol;
        }
    }
    settle_stage_signs(a, C2, run.G, run.code, run.flags);
    a.lorg = 1;
    const int r = synthesize_stages(a, C2, -1);
    return r == stage_ok ? 1 : r;
}

}  // namespace

int synthesize_cascade_stages(cascade_run& run)
{
    Actcir& a = run.a;
    polyml& C = run.C;
    if (C.npol > active_last_section_stage - 3) return active_too_many_stages;
    for (int i = 1; i <= C.npol; ++i) {
        astage& s = a.stages[i];
        s.rcon1 = run.rcon;
        s.type = stage_kind(section_view(C.section[i]), run.code, a.lswitch);
    }
    a.stages[0].rcon1 = run.rcon;
    stage_flags(run);
    if (!spread_requested_gain(run)) return 0;
    if (item_index(ctl().ActType) == 4 && !a.lswitch) {
        for (int i = 1; i <= C.npol; ++i) {
            astage& s = a.stages[i];
            if (s.type == stage_allpass && s.gain > 0.0L) {
                s.gain = -s.gain;
                run.G = -run.G;
            }
        }
    }
    a.nbiq = C.npol;
    if (a.leapb)
        for (int i = 1; i <= a.nbiq; ++i) a.stages[i].type = stage_leapfrog;

    const bool absorb_first = run.absorb_first;
    const bool absorb2 = option_on(ctl().Anosecond) && C.npol >= 2 && run.code < 10;
    const bool absorb1 = absorb_first && C.npol >= 2 && !absorb2;
    merge_first_order_pairs(run, absorb1, absorb2);

    // The ladder forms keep their sections as the ladder set-up expects them.
    const bool ladder = a.leap || a.leapb || a.lfdnr;
    if ((!absorb1 && !absorb2) || ladder) {
        settle_stage_signs(a, C, run.G, run.code, run.flags);
        a.lorg = 1;
        const int r = synthesize_stages(a, C, -1);
        if (r != stage_ok) return r;
        if (a.lswitch) switched_cap_alternatives(run);
        return 1;
    }
    return absorb_and_synthesize(run, absorb1, absorb2);
}
