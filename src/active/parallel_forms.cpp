// The parallel forms: each section of the partial-fraction form becomes a branch stage fed from
// the common input, and a summing stage adds the branches and the direct term. Code 4 builds the
// parallel biquad from G(s), code 11 the parallel switched-capacitor filter from G(z).

#include <memory>

#include <cmath>

#include "active/active_support.h"
#include "active/delivered_check.h"
#include "active/element_spread.h"
#include "active/stage_synthesis.h"
#include "design/design_state.h"
#include "numeric/guarded.h"

namespace {

const active_synthesis_controls& ctl() { return active_controls(); }

int branch_kind(bool negative_lead, bool positive, int den_order)
{
    const bool inverting = (negative_lead && positive) || (!negative_lead && !positive);
    int k = inverting ? stage_mfb : stage_sallen_key;
    if (den_order == 1) k = k == stage_mfb ? stage_first_order_inverting : stage_first_order;
    return k;
}

bool has_direct_term(const polyml& p) { return p.k != 0.0L; }

// Every section whose numerator is of the order of its denominator (a band stop's, a high
// pass's) gives its constant part N2/D2 to the direct term and keeps the proper remainder, whose
// coefficients that cancel to rounding are made 0.
void move_constant_parts(polyml& p)
{
    for (int j = 1; j <= p.npol; ++j) {
        polys2l& q = p.section[j];
        polysl& n = q.num;
        const polysl& d = q.den;
        if (d.or < 1 || n.or != d.or || d.co[d.or] == 0.0L) continue;
        const long double c = n.co[n.or] / d.co[d.or];
        for (int i = 0; i < d.or; ++i) {
            const long double before = absl(n.co[i]) + absl(c * d.co[i]);
            n.co[i] -= c * d.co[i];
            if (absl(n.co[i]) <= 1e-12L * before) n.co[i] = 0.0L;
        }
        n.co[n.or] = 0.0L;
        n.or = d.or - 1;
        p.k += c;
    }
    // Numerator terms at rounding level against the others at the section's pole frequency are
    // an absent term, not a branch of some 1e19 ohms.
    for (int j = 1; j <= p.npol; ++j) {
        polysl& n = p.section[j].num;
        const polysl& d = p.section[j].den;
        if (d.or < 1 || d.co[d.or] == 0.0L || d.co[0] == 0.0L) continue;
        const long double w = powl(absl(d.co[0] / d.co[d.or]), 1.0L / d.or);
        long double largest = 0.0L;
        for (int i = 0; i <= n.or; ++i) largest = maxl(largest, absl(n.co[i]) * powl(w, i));
        for (int i = 0; i <= n.or; ++i)
            if (absl(n.co[i]) * powl(w, i) <= 1e-12L * largest) n.co[i] = 0.0L;
        while (n.or > 0 && n.co[n.or] == 0.0L) --n.or;
    }
    polys2l& direct = p.section[0];
    direct.num = polysl(0);
    direct.num.co[0] = p.k;
    direct.den = polysl(0);
    direct.den.co[0] = 1.0L;
}

bool awkward(const polys2l& q)
{
    const long double N0 = coef(q.num, 0), N1 = coef(q.num, 1);
    const long double D0 = coef(q.den, 0), D1 = coef(q.den, 1);
    return q.num.or == 0 || -N0 > N1 || -D0 > D1 || N1 + N0 - D0 > D1;
}

void exchange_first_order_kinds(Actcir& a, int last)
{
    for (int i = 1; i <= last; ++i) {
        int& t = a.stages[i].type;
        if (t == stage_first_order)
            t = stage_first_order_inverting;
        else if (t == stage_first_order_inverting)
            t = stage_first_order;
    }
}

// The factor x that brings the circuit's pass-band peak to |gain|; false when the peak cannot
// be measured (the run is then refused).
bool factor_to_peak(Actcir& a, long double gain, long double& x)
{
    bool valid = true;
    const long double peak = circuit_peak(a, valid);
    if (!valid || !(peak > 0.0L) || !std::isfinite(static_cast<double>(peak))) return false;
    x = absl(gain) / peak;
    return true;
}

// The summing stage's gain times x. An inverting summer scales its feedback; the non-inverting
// one (a passive node of the branch resistors, its shunt R2 to ground, then an amplifier of gain
// 1 + R4/R3) raises its amplifier's gain, or, below a follower, divides at the node.
void scale_summing_stage(Actcir& a, long double x)
{
    astage& s = a.stages[a.nbiq + 1];
    if (s.type == stage_first_order_inverting) {
        if (s.Rpres[2]) s.R[2] *= x;
        if (s.Cpres[2]) s.C[2] /= x;
        return;
    }
    if (s.type != stage_first_order) return;
    long double S = 0.0L;
    for (int k = 0; k <= a.nbiq; ++k)
        if (a.stages[k].Rpres[0] && a.stages[k].R[0] != 0.0L) S += 1.0L / a.stages[k].R[0];
    const long double Y2 = s.Rpres[2] && s.R[2] != 0.0L ? 1.0L / s.R[2] : 0.0L;
    if (!(S > 0.0L)) return;
    const bool amplifier = s.Rpres[3] && s.Rpres[4] && s.R[3] != 0.0L;
    const long double A = amplifier ? 1.0L + s.R[4] / s.R[3] : 1.0L;
    const long double want = x * A * S / (S + Y2);  // the stage's new gain from the node's inputs
    const long double A_new = want * (S + Y2) / S;
    const long double rc = s.rcon1;
    if (A_new >= 1.0L) {
        if (A_new - 1.0L <= 1e-9L) {
            s.Rpres[3] = 0;
            s.Rpres[4] = 1;
            s.R[4] = 0.0L;
        } else {
            if (!s.Rpres[3] || s.R[3] == 0.0L) s.R[3] = rc;
            s.Rpres[3] = s.Rpres[4] = 1;
            s.R[4] = (A_new - 1.0L) * s.R[3];
        }
        return;
    }
    // A follower behind the node, whose shunt takes the rest.
    s.Rpres[3] = 0;
    s.Rpres[4] = 1;
    s.R[4] = 0.0L;
    s.Rpres[2] = 1;
    s.R[2] = want / (S * (1.0L - want));
}

// The switched-capacitor summing stage's gain times x: the inverting one (-P / C2) divides C2;
// the non-inverting one (the node of the branch capacitors and its C2, then the amplifier's
// C3 / C4 + 1) raises its amplifier's gain, or below a follower adds to C2.
void scale_switched_summing_stage(Actcir& a, long double x)
{
    astage& s = a.stages[a.nbiq + 1];
    if (s.type == stage_first_order_inverting) {
        if (s.Cpres[2] && s.C[2] != 0.0L) s.C[2] /= x;
        return;
    }
    if (s.type != stage_first_order) return;
    long double branches = 0.0L;
    for (int k = 0; k <= a.nbiq; ++k)
        if (a.stages[k].Cpres[0]) branches += a.stages[k].C[0];
    const long double c2 = s.Cpres[2] ? s.C[2] : 0.0L;
    const long double node = branches + c2;
    if (node == 0.0L) return;
    const bool amplifier = s.Cpres[4] && s.C[4] != 0.0L;
    const long double A = amplifier ? s.C[3] / s.C[4] + 1.0L : 1.0L;
    const long double A_new = x * A;
    if (A_new >= 1.0L) {
        if (!s.Cpres[4] || s.C[4] == 0.0L) {
            s.C[4] = s.rcon1;
            s.Cpres[4] = 1;
        }
        s.C[3] = (A_new - 1.0L) * s.C[4];
        s.Cpres[3] = 1;
        return;
    }
    // A follower behind a node whose C2 takes the rest: (branches + C2') = node / (x A).
    s.Cpres[3] = 0;
    s.Cpres[4] = 0;
    s.C[2] = node / A_new - branches;
    s.Cpres[2] = 1;
}

// The non-inverting switched-capacitor summing stage's amplifier: its gain is the ratio
// 1 + C3 / C4 alone, so both are brought to the summing node's own capacitance (the branch
// capacitors and its C2) with the ratio kept, and the sampled transfer with it. Its inverting
// input is a floating capacitor node; a picofarad pair behind a node of microfarads (the weights
// of a direct term some 1e-6 of the branches) let a simulator's rounding walk that node's charge
// away over a long transient, 0.05 dB 50 dB down, where the branches cancel.
void level_switched_summing_amplifier(Actcir& a)
{
    astage& s = a.stages[a.nbiq + 1];
    if (s.type != stage_first_order || !s.Cpres[3] || !s.Cpres[4] || s.C[3] <= 0.0L || s.C[4] <= 0.0L) return;
    long double node = s.Cpres[2] ? s.C[2] : 0.0L;
    for (int k = 0; k <= a.nbiq; ++k)
        if (a.stages[k].Cpres[0]) node += a.stages[k].C[0];
    const long double smaller = minl(s.C[3], s.C[4]);
    if (!(node > smaller)) return;
    const long double x = node / smaller;
    s.C[3] *= x;
    s.C[4] *= x;
}

}  // namespace

int build_parallel_biquad(Actcir& a, long double rcon, long double gain)
{
    if (gsms.npol < 1) return 0;
    // The branches realise proper sections; the constant parts of the others join the direct
    // term, which the summing stage adds.
    auto Sp = std::make_unique<polyml>(gsms);
    polyml& S = *Sp;
    move_constant_parts(S);
    auto Pp = std::make_unique<polyml>(S);
    polyml& P = *Pp;
    // One branch alone is a cascade of one stage; a first-order numerator with a constant term
    // becomes two branches (below), which need the summing stage.
    const polysl& first_num = P.section[1].num;
    const bool splits = first_num.or == 1 && coef(first_num, 0) != 0.0L;
    a.casc = P.npol == 1 && P.k == 0.0L && !splits;
    // The branch outputs are summed by the summing stage whenever there is more than one term:
    // a passive node alone gives their weighted mean, not their sum.
    a.addsum = a.casc ? 0 : 1;
    bool positive = P.k >= -1e-300L;
    a.stages[0].rcon1 = rcon;
    const long double K = option_on(ctl().Acompyes) ? edit_value(ctl().Acomp) : 0.0L;
    int i = 0;
    for (int j = 1; j <= S.npol; ++j) {
        if (i + 2 > active_last_section_stage - 1) return active_too_many_stages;
        ++i;
        astage& s = a.stages[i];
        s.rcon1 = rcon;
        s.K8rat = K;
        s.gain = a.casc ? edit_value(ctl().Again) : 1.0L;
        for (double& u : s.ucap) u = -1.0;
        P.section[i] = S.section[j];
        P.Q[i] = S.Q[j];
        P.wo[i] = S.wo[j];
        polysl& n = P.section[i].num;
        const int d = P.section[i].den.or;
        s.type = branch_kind(leading_coef(n) < 0.0L, positive, d);
        // An inverting branch realises the negated section: the whole numerator changes sign
        // (a first-order one is split below, its constant keeping its own sign).
        if (leading_coef(n) < 0.0L && n.or != 1) n *= -1.0L;
        n.co[n.or] = absl(n.co[n.or]);
        if (n.or == 1 && coef(n, 0) != 0.0L) {
            const long double n0 = n.co[0];
            n.co[0] = 0.0L;
            ++i;
            astage& t = a.stages[i];
            t.rcon1 = rcon;
            t.gain = 1.0L;
            t.K8rat = K;
            for (double& u : t.ucap) u = -1.0;
            P.section[i] = S.section[j];
            P.section[i].num = polysl(0);
            P.section[i].num.co[0] = absl(n0);
            P.Q[i] = S.Q[j];
            P.wo[i] = S.wo[j];
            t.type = branch_kind(n0 < 0.0L, positive, d);
        }
    }
    a.nbiq = i;
    P.npol = i;
    astage& sum = a.stages[a.nbiq + 1];
    sum.rcon1 = rcon;
    if (gain < 0.0L) positive = !positive;
    sum.type = positive ? stage_first_order : stage_first_order_inverting;
    sum.K8rat = K;
    for (double& u : sum.ucap) u = -1.0;
    make_constant_section(P.section[a.nbiq + 1]);
    const long double b = has_direct_term(P) ? 1.0L : 0.0L;
    sum.gain = absl((b + a.nbiq) * gain);
    a.nVout = (a.nbiq >= 2 || (has_direct_term(P) && P.sumvsprod)) ? a.nbiq + 1 : a.nbiq;
    stamp_time(a);
    if (a.nbiq == 1 && a.stages[1].gain < 0.0L) {
        astage& s = a.stages[1];
        if (s.type == stage_first_order) s.type = stage_first_order_inverting;
        if (s.type == stage_sallen_key) s.type = stage_mfb;
        s.gain = -s.gain;
    }
    a.lorg = 1;
    const int r = synthesize_stages(a, P, -1);
    if (r != stage_ok) return r;
    a.val = 1;
    // The requested gain is the pass band's largest magnitude. It is measured over the pass band,
    // not at one test frequency: far in a stop band the branches cancel to rounding.
    long double x = 1.0L;
    if (a.addsum) {
        if (!factor_to_peak(a, gain, x)) return 0;
        if (absl(x - 1.0L) > 1e-9L) scale_summing_stage(a, x);
    }
    return r;
}

int build_parallel_switched_cap(Actcir& a, long double rcon, long double gain)
{
    if (!a.lswitch) return 0;
    if (zero_at_reference(a.param, gzms)) {
        a.val = 0;
        return 0;
    }
    auto Pp = std::make_unique<polyml>(gzms);
    polyml& P = *Pp;
    a.casc = P.npol == 1 && P.k == 0.0L;
    // As in the parallel biquad, the branches meet in the summing stage: a capacitor node alone
    // gives their weighted mean (6 to 16 dB low).
    a.addsum = a.casc ? 0 : 1;
    P *= gain;
    a.nbiq = P.npol;
    if (a.nbiq + 1 > active_last_section_stage) return active_too_many_stages;
    int sum_kind = stage_first_order;
    if (P.k < -1e300L) {
        P *= -1.0L;
        sum_kind = stage_first_order_inverting;
    }
    bool awkward3 = false, awkward4 = false;
    for (int i = 1; i <= a.nbiq; ++i) {
        astage& s = a.stages[i];
        const polys2l& q = P.section[i];
        if (q.den.or == 2)
            s.type = stage_switched_cap;
        else if (q.num.or == 0)
            s.type = coef(q.num, 0) >= 0.0L ? stage_first_order_inverting : stage_first_order;
        else
            s.type = coef(q.num, 1) >= 0.0L ? stage_first_order : stage_first_order_inverting;
        P.section[i].extra *= gain;
        s.Sgain = P.section[i].extra;
        s.Q = P.Q[i];
        s.Wo = P.wo[i];
        s.Wn = -1.0L;
        s.Qn = 0.0L;
        s.gain = 1.0L;
        s.rcon1 = rcon;
        for (double& u : s.ucap) u = -1.0;
        if (q.den.or == 1 && awkward(q)) {
            awkward3 = awkward3 || s.type == stage_first_order;
            awkward4 = awkward4 || s.type == stage_first_order_inverting;
        }
    }
    astage& sum = a.stages[a.nbiq + 1];
    sum.type = sum_kind;
    if (awkward3 && !awkward4 && P.k == 0.0L && a.addsum) {
        P *= -1.0L;
        exchange_first_order_kinds(a, a.nbiq + 1);
    }
    for (int i = 1; i <= a.nbiq; ++i) {
        const polys2l& q = P.section[i];
        if (a.stages[i].type == stage_first_order &&
            ((q.num.or == 1 && coef(q.num, 1) > 0.0L) || (q.num.or != 1 && coef(q.num, 0) < 0.0L)))
            a.stages[i].type = stage_switched_cap;
    }
    sum.rcon1 = a.stages[a.nbiq].rcon1;
    sum.Sgain = 1.0L;
    sum.gain = 1.0L;
    for (double& u : sum.ucap) u = -1.0;
    make_constant_section(P.section[a.nbiq + 1]);
    a.nVout = (a.nbiq < 2 && P.k == 0.0L) ? a.nbiq : a.nbiq + 1;
    a.stages[0].rcon1 = rcon;
    stamp_time(a);
    a.lorg = 1;
    const int r = synthesize_stages(a, P, -1);
    if (r != stage_ok) return r;
    // The second kind of biquad where it spreads the values less.
    auto B = std::make_unique<Actcir>(a);
    auto PB = std::make_unique<polyml>(P);
    bool any = false;
    for (int i = 1; i <= a.nbiq; ++i) {
        const polys2l& q = P.section[i];
        if (B->stages[i].type == stage_switched_cap && q.den.or == 2 && coef(q.den, 0) > 0.0L && coef(q.den, 0) < 1.0L) {
            B->stages[i].type = stage_switched_cap2;
            any = true;
        }
    }
    B->lorg = 1;
    const bool b_ok = any && synthesize_stages(*B, *PB, -1) == stage_ok;
    spread_verdicts verdicts{};
    if (b_ok) {
        compare_element_spread(a, *B, -1, verdicts);
        for (int i = 1; i <= a.nbiq; ++i)
            if (verdicts[i] == 2) a.stages[i] = B->stages[i];
    }
    if (P.k < -1e-300L) {
        // A negative direct term: the form negated with the first-order kinds exchanged (the
        // summing stage's too), from the circuit and from the first B, kept when it spreads less.
        P *= -1.0L;
        const Actcir* sources[2] = {&a, b_ok ? B.get() : nullptr};
        auto first = std::make_unique<Actcir>(a);
        sources[0] = first.get();
        for (const Actcir* from : sources) {
            if (from == nullptr) continue;
            auto cand = std::make_unique<Actcir>(*from);
            exchange_first_order_kinds(*cand, cand->nbiq + 1);
            auto PN = std::make_unique<polyml>(P);
            cand->lorg = 1;
            if (synthesize_stages(*cand, *PN, -1) == stage_ok && compare_element_spread(a, *cand, -1, verdicts) == 2)
                a = *cand;
        }
    }
    a.stages[a.nbiq + 1].Sgain = 1.0L;
    a.val = 1;
    // The summing stage brings the sampled pass band's peak to the request (see the parallel
    // biquad); without this a negative direct term left the peak some 12 dB off.
    long double x = 1.0L;
    if (a.addsum) {
        if (!factor_to_peak(a, gain, x)) return 0;
        if (absl(x - 1.0L) > 1e-9L) scale_switched_summing_stage(a, x);
        level_switched_summing_amplifier(a);
    }
    return 1;
}
