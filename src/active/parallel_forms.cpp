// The parallel forms: each section of the partial-fraction form becomes a branch stage fed from
// the common input, and a summing stage adds the branches and the direct term. Code 4 builds the
// parallel biquad from G(s), code 11 the parallel switched-capacitor filter from G(z).

#include <memory>

#include "active/active_support.h"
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

}  // namespace

int build_parallel_biquad(Actcir& a, long double rcon, long double gain)
{
    if (gsms.npol < 1) return 0;
    auto Pp = std::make_unique<polyml>(gsms);
    polyml& P = *Pp;
    a.casc = P.npol == 1 && P.k == 0.0L;
    a.addsum = a.casc ? 0 : option_checked(ctl().Afingain);
    bool positive = P.k >= -1e-300L;
    a.stages[0].rcon1 = rcon;
    const long double K = option_on(ctl().Acompyes) ? edit_value(ctl().Acomp) : 0.0L;
    int i = 0;
    for (int j = 1; j <= gsms.npol; ++j) {
        if (i + 2 > active_last_section_stage - 1) return active_too_many_stages;
        ++i;
        astage& s = a.stages[i];
        s.rcon1 = rcon;
        s.K8rat = K;
        s.gain = a.casc ? edit_value(ctl().Again) : 1.0L;
        for (double& u : s.ucap) u = -1.0;
        P.section[i] = gsms.section[j];
        P.Q[i] = gsms.Q[j];
        P.wo[i] = gsms.wo[j];
        polysl& n = P.section[i].num;
        const int d = P.section[i].den.or;
        s.type = branch_kind(leading_coef(n) < 0.0L, positive, d);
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
            P.section[i] = gsms.section[j];
            P.section[i].num = polysl(0);
            P.section[i].num.co[0] = absl(n0);
            P.Q[i] = gsms.Q[j];
            P.wo[i] = gsms.wo[j];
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
    if (option_on(ctl().Afingain)) {
        // The branches' sum is compared where the design passes: in a high pass's stop band the
        // parallel form (and the circuit that adds its branches) is a cancellation of terms near
        // 1 down to |G| (1e-16 for an eighth-order high pass at the usual test frequency of
        // cutfr / 100), so the ratio there is rounding noise and the correction it gave was
        // arbitrary (0.3 % for a rounding-level change of the terms).
        const bool high_pass = a.param.hipas || a.param.hipasN;
        const long double f = high_pass ? a.param.cutfr * 10.0L : test_frequency(a.param);
        const complexl H = a.response_at(f);
        const complexl I = gsms.evaluate(complexl(0.0L, f));
        if (!(absl(abs(H) - absl(gain)) <= 0.001L * absl(gain)) && abs(H) != 0.0L) {
            const long double x = absl(gain) * abs(I / H);
            if (absl(x - 1.0L) > 0.001L) {
                astage& s = a.stages[a.nbiq + 1];
                if (s.type == stage_first_order && s.Rpres[4]) {
                    s.R[4] = (x - 1.0L) * (s.R[3] + s.R[4]) + s.R[4];
                } else if (s.type == stage_first_order_inverting) {
                    if (s.Rpres[2]) s.R[2] *= x;
                    if (s.Cpres[2]) s.C[2] /= x;
                }
            }
        }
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
    a.addsum = a.casc ? 0 : option_checked(ctl().Sfingain);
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
    return 1;
}
