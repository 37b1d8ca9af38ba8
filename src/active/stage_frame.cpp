// The stage synthesis frame: what every stage kind shares. The guard, the direct term of a
// parallel form (stage 0), the optional ladder set-up, the per-stage inputs (scaled
// coefficients, stage frequencies and Q values, defaults, the reset of the element slots), the
// dispatch on the stage kind and the closing steps (switched-capacitor ratios, the leap-frog gain
// correction, part numbering and the empty-stage check).

#include <cassert>
#include <cmath>

#include "active/stage_synthesis.h"
#include "active/stage_support.h"
#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/roots.h"
#include "platform/handler_guard.h"

namespace {

ladder_setup installed_setup = prepare_ladder_simulation;
stage_designer installed_gic = synthesize_gic;
stage_designer installed_sallen_key = synthesize_sallen_key;
stage_designer installed_mfb = synthesize_mfb;
stage_designer installed_leapfrog = synthesize_leapfrog_stage;
stage_designer installed_bandpass_leapfrog = synthesize_bandpass_leapfrog_stage;

long double leading(const polysl& p) { return p.or >= 0 ? p.co[p.or] : 0.0L; }

long double coefficient(const polysl& p, int i) { return i <= p.or ? p.co[i] : 0.0L; }

// Coefficients above the order are 0, so that the designs may read them freely.
void clear_above_order(polysl& p)
{
    for (int i = p.or < 0 ? 0 : p.or + 1; i < 6; ++i) p.co[i] = 0.0L;
}

// The stage gain value of a continuous section: the passband gain of its kind.
long double section_gain(const polys2l& sec, long double w, long double old)
{
    const polysl& n = sec.num;
    const polysl& d = sec.den;
    const long double d_lead = leading(d);
    if (d_lead == 0.0L) return old;
    const long double n0 = coefficient(n, 0);
    const long double d0 = coefficient(d, 0);
    long double g;
    if (n.or == d.or)
        g = maxl(leading(n) / d_lead, n0 / d0);
    else if (n.or == 0 || n0 != 0.0L)
        g = d0 != 0.0L ? n0 / d0 : n0 / d_lead;
    else if (n.or == 1 && d.or == 2 && coefficient(d, 1) != 0.0L)
        g = coefficient(n, 1) / coefficient(d, 1);
    else if (d.or != 0)
        g = abs(sec.evaluate(complexl(0.0L, powl_signed(d0, 1.0L / d.or))));
    else
        g = old;
    return absl(w * g);
}

// Step 5: the inputs of stage k and the stage fields every kind starts from. Returns
// `stage_continue`, or 0 when the section has a zero leading coefficient.
int prepare_stage(Actcir& a, polyml& cascade, int k, bool org, stage_inputs& in)
{
    astage& s = a.stages[k];
    polys2l& sec = cascade.section[k];
    const polysl& num = sec.num;
    const polysl& den = sec.den;
    if (!a.lfdnr && (leading(num) == 0.0L || leading(den) == 0.0L)) return stage_failed;

    in.k = k;
    in.Rc = s.rcon1;
    for (auto& p : s.iRpos) p = 0;
    if (!org) s.pos = s.posorg;

    in.w = (a.casc || k > a.nbiq) ? s.gain : 1.0L;
    in.num_order = num.or;
    in.den_order = den.or;
    for (int i = 0; i < 6; ++i) {
        in.a[i] = in.w * coefficient(num, i);
        in.b[i] = coefficient(den, i);
    }

    const long double cutfr = cascade.meml[1].param.cutfr;
    if (k > a.nbiq || cascade.wo[k] == 0.0L || den.or == 0) cascade.wo[k] = cutfr;

    s.lunstab = 0;
    if (a.lswitch) {
        s.lunstab = absl(in.b[0] / leading(den)) > 1.0L;
    } else {
        const rootl r = den.roots();
        for (int i = 1; i <= r.or; ++i)
            if (r.root[i].re > 0.0L) s.lunstab = 1;
    }

    // A numerator s-term far below its constant is a notch that rounding left behind.
    if (in.a[0] != 0.0L && num.or == 2 && absl(in.a[1]) < 0.01L * sqrtl_safe(absl(in.a[0]))) in.a[1] = 0.0L;

    s.Sgain = a.lswitch ? sec.extra : section_gain(sec, in.w, s.Sgain);

    in.normalized = normalized(sec);
    // The designs of first- and second-order stages read b1 (or b2) as 1.
    assert((a.lswitch || a.lfdnr || in.normalized.den.or < 1 || den.or < 1 ||
            std::fabs(static_cast<double>(leading(den)) - 1.0) < 1e-9) &&
           "the cascade delivers monic denominators");

    if (!a.lswitch) {
        const long double n0 = coefficient(num, 0), n1 = coefficient(num, 1);
        const long double n2 = coefficient(num, 2), n3 = coefficient(num, 3);
        s.Wo = den.or >= 1 ? cascade.wo[k] : cutfr;
        if (num.or == 3 && n1 != 0.0L)
            s.Wn = std::sqrt(absl(n1 / n3));
        else if (num.or == 2 && n0 != 0.0L)
            s.Wn = std::sqrt(absl(n0 / n2));
        else
            s.Wn = -1.0L;
        s.Q = den.or >= 2 ? cascade.Q[k] : 0.5L;
        if (num.or == 3 && n2 != 0.0L)
            s.Qn = absl(s.Wn * n3 / n2);
        else if (num.or == 2 && n1 != 0.0L)
            s.Qn = absl(s.Wn * n2 / n1);
        else
            s.Qn = 0.0L;
        s.Wolo = den.or >= 1 ? cascade.wolo[k] : cutfr;
        s.Qlo = den.or >= 2 ? cascade.Qlo[k] : 0.5L;
    }

    if (s.Aop == 0.0L) s.Aop = s.Wo * 1e10L / two_pi;
    if (s.Bwp == 0.0L) s.Bwp = 1.0L;
    in.K8 = s.K8rat;

    if (!has_preferred_capacitor(s)) {
        for (int i = 0; i < astage::elements; ++i) {
            s.C[i] = 1.0L;
            s.R[i] = in.Rc;
            s.Rpres[i] = s.Cpres[i] = 0;
        }
    }
    for (int i = 0; i < astage::elements; ++i) s.mR[i] = s.mC[i] = 0;
    a.lM = 0;

    if (s.type == stage_leapfrog) {
        const int j = 2 * k;
        s.type = (j < Actcir::positions && a.Gxl[j] > 0.0 && a.leapminop) ? stage_thomas2 : stage_akerberg_mossberg;
    }

    in.working = sec;
    if (a.lswitch) {
        in.working.num *= in.w;
    } else {
        in.working.num = polysl(0);
        in.working.den = polysl(0);
        in.working.den.co[0] = 1.0L;
    }
    clear_above_order(in.working.num);
    clear_above_order(in.working.den);
    return stage_continue;
}

int dispatch(Actcir& a, polyml& cascade, stage_inputs& in)
{
    stage_designer plug = nullptr;
    switch (a.stages[in.k].type) {
    case stage_thomas1: return synthesize_thomas1(a, cascade, in);
    case stage_thomas2: return synthesize_thomas2(a, cascade, in);
    case stage_akerberg_mossberg: return synthesize_akerberg_mossberg(a, cascade, in);
    case stage_first_order: return synthesize_first_order(a, cascade, in);
    case stage_first_order_inverting: return synthesize_first_order_inverting(a, cascade, in);
    case stage_allpass: return synthesize_first_order_allpass(a, cascade, in);
    case stage_final_gain: return synthesize_final_gain(a, cascade, in);
    case stage_switched_cap: return synthesize_switched_cap(a, cascade, in);
    case stage_switched_cap2: return synthesize_switched_cap2(a, cascade, in);
    case stage_gic: plug = installed_gic; break;
    case stage_sallen_key: plug = installed_sallen_key; break;
    case stage_mfb: plug = installed_mfb; break;
    default: return stage_continue;  // empty, leap-frog placeholder or unknown: no elements
    }
    // A kind whose design is not installed cannot be built: refuse rather than leave it empty.
    return plug != nullptr ? plug(a, cascade, in) : static_cast<int>(stage_failed);
}

// Step 8.1's ratio rule for the two capacitors that set a non-inverting first-order stage's gain.
void gain_capacitor_ratio(astage& s)
{
    const long double r = s.C[3] / s.C[4];
    if (r >= 1.0L) {
        s.C[4] = s.rcon1;
        s.C[3] = s.rcon1 * r;
    } else {
        s.C[3] = s.rcon1;
        s.C[4] = s.rcon1 / r;
    }
}

// Step 8: the closing steps of stage k.
void close_stage(Actcir& a, const polyml& cascade, int k)
{
    astage& s = a.stages[k];
    if (a.lswitch && k <= a.nbiq) {
        // Capacitor ratios: signs become switching phases, the smallest value becomes rcon1.
        s.Cpres[0] = !a.casc;
        long double m = 1e300L;
        for (int i = 1; i < astage::elements; ++i) {
            if (s.Rpres[i] && s.R[i] != 0.0L) {
                s.iRpos[i] = s.R[i] > 0.0L ? 1 : -1;
                s.R[i] = absl(s.R[i]);
                m = minl(m, s.R[i]);
            }
            if (s.Cpres[i] && s.C[i] != 0.0L) m = minl(m, s.C[i]);
        }
        const long double f = s.rcon1 / m;
        for (int i = 1; i < astage::elements; ++i) {
            if (s.Rpres[i] && s.R[i] != 0.0L) s.R[i] *= f;
            if (s.Cpres[i] && s.C[i] != 0.0L) s.C[i] *= f;
        }
        if (s.type == stage_first_order && s.Cpres[3]) gain_capacitor_ratio(s);
    } else if (k <= a.nbiq && !a.lfdnr && !has_preferred_capacitor(s)) {
        s.Rpres[0] = cascade.sumvsprod;
    }
    if (!has_preferred_capacitor(s)) {
        for (int i = 0; i < astage::elements; ++i) {
            s.Cfpres[i] = s.Cpres[i];
            s.Rfpres[i] = s.Rpres[i];
            if (s.Cpres[i]) s.Cf[i] = s.C[i];
            if (s.Rpres[i]) s.Rf[i] = s.R[i];
        }
    }
}

// Step 9: the summing capacitors of a switched-capacitor parallel form.
void switched_cap_summing_ratios(Actcir& a)
{
    const int n = a.nbiq;
    astage* out = n + 1 <= Actcir::max_stage ? &a.stages[n + 1] : nullptr;
    long double m = 1e300L;
    long double t = 0.0L;
    for (int j = 0; j <= n && j <= Actcir::max_stage; ++j) {
        const astage& s = a.stages[j];
        if (s.Cpres[0] && s.C[0] != 0.0L) {
            m = minl(m, s.C[0]);
            t += s.C[0];
        }
    }
    if (out && out->Cpres[2]) m = minl(m, out->C[2]);
    const long double f = a.stages[0].rcon1 / m;
    for (auto& s : a.stages)
        if (s.Cpres[0] && s.C[0] != 0.0L) s.C[0] *= f;
    if (out && out->Cpres[2]) out->C[2] *= f;
    if (out && out->type == stage_first_order && a.addsum && t > 1.0L) {
        out->C[3] = t - 1.0L;
        out->C[4] = 1.0L;
        out->Cpres[3] = out->Cpres[4] = 1;
        out->Rpres[3] = out->Rpres[4] = 0;
        gain_capacitor_ratio(*out);
    }
}

// Step 10: the leap-frog gain correction of one mode: the first stage's input element takes up
// the gain the synthesised chain has at the frequency x.
void leapfrog_gain_correction(Actcir& a, long double x, int element)
{
    a.nVout = a.nbiq;
    a.val = 1;
    long double h;
    {
        // Ideal op-amps for the measurement; the model flag comes back however it ends.
        byte_guard ideal(a.LAmp, std::uint8_t{0});
        h = abs(a.response_at_mode(x, 0));
    }
    astage& s1 = a.stages[1];
    s1.R[element] *= h / s1.gain;
}

}  // namespace

bool has_preferred_capacitor(const astage& s)
{
    for (int j = 1; j <= 5; ++j)
        if (s.ucap[j] >= 0.0) return true;
    return false;
}

void install_stage_designer(int kind, stage_designer designer)
{
    if (kind == stage_gic) installed_gic = designer;
    if (kind == stage_sallen_key) installed_sallen_key = designer;
    if (kind == stage_mfb) installed_mfb = designer;
}

void install_ladder_setup(ladder_setup setup) { installed_setup = setup; }
void install_leapfrog_stage(stage_designer designer) { installed_leapfrog = designer; }
void install_bandpass_leapfrog_stage(stage_designer designer) { installed_bandpass_leapfrog = designer; }
stage_designer installed_leapfrog_stage() { return installed_leapfrog; }
stage_designer installed_bandpass_leapfrog_stage() { return installed_bandpass_leapfrog; }

int synthesize_stages(Actcir& a, polyml& cascade, int stage)
{
    if (!a.lswitch && !a.leap && !a.leapb && !a.lfdnr && check_parallel_form(cascade)) return stage_failed;
    // A stage outside the table (or a section outside the cascade) cannot be built.
    if (stage > Actcir::max_stage) return stage_failed;

    astage& s0 = a.stages[0];
    const long double g = cascade.k;
    const bool direct_term = g != 0.0L && cascade.sumvsprod;
    if (a.lswitch) {
        s0.C[0] = g;
        s0.Cpres[0] = direct_term;
        s0.Rpres[0] = 0;
    } else {
        s0.R[0] = (g == 0.0L ? 0.0L : 1.0L / absl(g)) * s0.rcon1;
        s0.Rpres[0] = direct_term;
        s0.Cpres[0] = 0;
    }
    a.lcrosstub = 0;
    s0.mC[0] = s0.mR[0] = 0;

    if ((a.leap || a.leapb || (a.lfdnr && stage <= 0)) && a.lorg) {
        // The ladder forms need their set-up; without it no stage of them can be built.
        if (installed_setup == nullptr) return stage_failed;
        const int r = installed_setup(a, cascade, stage);
        if (r != stage_ok) return r;
    }

    const bool org = a.lorg;
    a.lorg = 0;
    long double leap_carry = 1.0L;
    stage_inputs in;
    in.leap_carry = &leap_carry;
    in.stage_argument = stage;
    for (int k = stage >= 0 ? stage : 1;; ++k) {
        const int last = stage >= 0 ? stage : (!a.casc && a.addsum ? a.nbiq + 1 : a.nbiq);
        // The last stage (nbiq + 1 with a summing stage) must lie in the stage table.
        if (last > Actcir::max_stage) return stage_failed;
        if (k > last) break;
        if (const int r = prepare_stage(a, cascade, k, org, in); r != stage_continue) return r;
        const int r = dispatch(a, cascade, in);
        if (r == stage_finished) continue;
        if (r != stage_continue) return r;
        close_stage(a, cascade, k);
    }

    if (a.lswitch && !a.casc) switched_cap_summing_ratios(a);

    const double cutfr = a.param.cutfr;
    if (a.leap) leapfrog_gain_correction(a, a.param.lopas ? cutfr * 1e-6L : cutfr * 1e6L, a.leapalt ? 7 : 1);
    if (a.leapb) leapfrog_gain_correction(a, cutfr * 1.000001L, a.leapalt ? 2 : 1);

    if (a.Atype == 10 && !a.lswitch) {
        for (int k = 1; k <= a.nbiq && k <= Actcir::max_stage; ++k) {
            astage& s = a.stages[k];
            if (s.type == stage_switched_cap) continue;
            for (int i = 0; i < astage::elements; ++i)
                if (s.Rpres[i]) s.iRpos[i] = 0;
        }
    }

    a.number_stage_parts(stage);
    if (a.Atype < 10) {
        for (int k = 1; k <= a.nbiq && k <= Actcir::max_stage; ++k) {
            const astage& s = a.stages[k];
            bool any = false;
            for (int i = 0; i < astage::elements && !any; ++i) any = s.Rpres[i] || s.Cpres[i];
            if (!any) return stage_failed;
        }
    }
    return stage_ok;
}
