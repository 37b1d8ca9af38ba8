// Switched-capacitor biquads: two integrators (C[4], C[5]) in a loop coupled by the switched
// capacitors R[9] and R[7] = -R[9]; kind 12 damps the loop with the unswitched C[9], kind 13
// with the switched R[5]. R[1], R[2], C[1], C[2] feed the input into the integrators and set the
// numerator. An R slot holds a switched capacitor whose sign is its switching phase.
//
// With `lswitch` set the section is a ratio p(z)/q(z) and the ratios realise p/q, where p is the
// working numerator after its sign rule (a positive leading coefficient is negated), so the stage
// gives -N/D for such sections. With `lswitch` clear the stage gets its analog equivalent from
// the s-domain section: -(a0 + a1 s + a2 s^2) / (s^2 + s Wo/Q + Wo^2).

#include <cmath>

#include "active/stage_support.h"
#include "numeric/guarded.h"

namespace {

// Kind 12's (and kind 13's) input elements of the analog equivalent, then the scaling that makes
// C[5] equal to the stage's unit value with every RC product kept.
void analog_inputs_and_scale(astage& s, const stage_inputs& in)
{
    const long double wo = s.Wo;
    const long double* x = in.a;
    if (x[0] != 0.0L) put_r(s, 1, wo / x[0]);
    // C[1] carries a positive s-term into the first integrator; a negative one enters the second
    // integrator through R[2], whose conductance 1 / R[2] is the s-coefficient.
    if (x[1] > 0.0L)
        put_c(s, 1, x[1] / wo);
    else if (x[1] < 0.0L)
        put_r(s, 2, 1.0L / x[1]);
    if (x[2] != 0.0L) put_c(s, 2, x[2]);
    const long double f = in.Rc / s.C[5];
    for (int i = 1; i < astage::elements; ++i) {
        if (s.Rpres[i]) s.R[i] /= f;
        if (s.Cpres[i]) s.C[i] *= f;
    }
}

// The analog equivalent: the loop R[9] = 1 / Wo, R[7] = -R[9] sets Wo; kind 12 damps it with
// C[9] = 1 / Q across the first integrator, kind 13 with R[5] = Q / Wo across the second, both
// giving the s-coefficient Wo / Q.
void analog_loop(astage& s, const stage_inputs& in, bool damp_second_integrator)
{
    s.R[9] = 1.0L / s.Wo;
    s.R[7] = -s.R[9];
    if (damp_second_integrator)
        s.R[5] = s.Q / s.Wo;
    else
        s.C[9] = 1.0L / s.Q;
    analog_inputs_and_scale(s, in);
}

// Steps common to both kinds in sampled-data mode: unit integrators, cleared inputs, a working
// section of second order whose numerator leads with a value <= 0.
void prepare_sampled(Actcir& a, astage& s, polys2l& w)
{
    s.C[4] = s.C[5] = 1.0L;
    for (const int i : {1, 2}) {
        put_r(s, i, 0.0L);
        put_c(s, i, 0.0L);
    }
    if (!a.casc) put_c(s, 0, 1.0L);
    for (int guard = 0; w.den.or < 2 && guard < 2; ++guard) {
        w.num.shift_up(1);
        w.den.shift_up(1);
    }
    if (w.num.or == 2 && w.num.co[2] > 0.0L) w.num.negate();
}

// Input values this small are no capacitors.
void drop_tiny_inputs(astage& s)
{
    for (const int i : {1, 2}) {
        if (absl(s.R[i]) <= 1e-6L) s.Rpres[i] = 0;
        if (absl(s.C[i]) <= 1e-6L) s.Cpres[i] = 0;
    }
}

long double co(const polysl& p, int i) { return i <= p.or ? p.co[i] : 0.0L; }

// A capacitor of a first-order input set is acceptable when it is 0 or at least 0.1.
bool acceptable(long double c) { return c == 0.0L || c >= 0.1L; }

bool fit_first_order(polys2l& w, astage& s)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        const long double p0 = co(w.num, 0), p1 = co(w.num, 1);
        const long double q0 = co(w.den, 0), q1 = co(w.den, 1);
        const bool falling = p1 <= -p0;
        s.C[1] = falling ? p1 : -p0;
        s.R[1] = p0 + p1;
        s.R[2] = (q0 + q1) - s.R[1];
        const bool r2_positive = s.R[2] >= 0.0L;
        if (falling)
            s.C[2] = r2_positive ? s.R[1] - q0 - s.C[1] : q1 - s.C[1];
        else
            s.C[2] = r2_positive ? -q0 - s.C[1] : (q1 - s.R[1]) - s.C[1];
        for (const int i : {1, 2}) {
            if (absl(s.R[i]) < 1e-6L) s.R[i] = 0.0L;
            if (absl(s.C[i]) < 1e-6L) s.C[i] = 0.0L;
        }
        const bool r1_ok = falling ? s.R[1] <= 0.0L : s.R[1] >= 0.0L;
        const bool r2_ok = r2_positive ? s.R[2] >= 0.0L : s.R[2] <= 0.0L;
        if (r1_ok && r2_ok && acceptable(s.C[1]) && acceptable(s.C[2])) return true;
        if (falling && s.C[2] > 0.0L && s.C[1] < 0.2L) return true;
        // Halve the numerator and double the gain capacitors' ratio sum.
        w.num *= 0.5L;
        if (attempt == 0) {
            s.C[3] = s.C[4] = 1.0L;
        } else {
            s.C[3] = 2.0L * (s.C[3] + 1.0L) - 1.0L;
        }
    }
    return false;
}

bool fit_second_order(const polys2l& w, astage& s, int& rule)
{
    const long double p0 = co(w.num, 0), p1 = co(w.num, 1), p2 = co(w.num, 2);
    const int m = w.num.or;
    const long double r7 = s.R[7];
    long double& R1 = s.R[1];
    long double& R2 = s.R[2];
    long double& C1 = s.C[1];
    long double& C2 = s.C[2];
    R1 = R2 = C1 = C2 = 0.0L;
    s.Rpres[1] = s.Rpres[2] = s.Cpres[1] = s.Cpres[2] = 1;
    const long double g = (p0 + p1 + p2) / r7;

    rule = 1;
    if (m == 0) {
        R1 = p0 / r7;
        if (R1 < 0.0L) return true;
    }
    rule = 2;
    if (m <= 1) {
        if (p0 == 0.0L && g > 0.0L) {
            R1 = g;
            return true;
        }
        if (absl(p0 + p1) < 1e-9L) {
            if (p1 < 0.0L) {
                C1 = p1 / r7;
                if (C1 >= 0.0L) return true;
            } else {
                R2 = -p1;
                if (R2 <= 0.0L) return true;
            }
        }
    }
    rule = 3;
    if (m > 2) return false;
    rule = 4;
    if (p0 == 0.0L && g >= 0.0L) {
        R1 = g;
        R2 = -p2;
        if (R1 >= 0.0L && R2 >= 0.0L) return true;
    }
    rule = 5;
    if (std::fabs(static_cast<double>(p2) - static_cast<double>(p0)) < 1e-9) {
        R2 = 0.0L;
        C1 = 0.0L;
        C2 = -p2;
        R1 = g;
        if (C2 >= 0.0L && R1 >= 0.0L) return true;
    }
    rule = 6;
    R1 = R2 = C1 = C2 = 0.0L;
    C2 = -p2;
    R1 = g;
    C1 = (p2 - p0) / r7;
    if (C1 >= 0.0L && C2 >= 0.0L && R1 >= 0.0L) return true;
    rule = 7;
    C1 = (p1 - 2.0L * C2) / r7;
    R1 = (p0 + C2 + r7 * C1) / r7;
    if (C1 >= 0.0L && C2 >= 0.0L && R1 <= 0.0L) return true;
    rule = 8;
    C2 = 0.0L;
    R2 = -p2;
    C1 = -p0 / r7;
    R1 = g;
    if (C1 >= 0.0L && R1 >= 0.0L && R2 >= 0.0L) return true;
    rule = 9;
    C1 = (p1 - R2) / r7;
    R1 = (C1 * r7 + p0) / r7;
    if (C1 >= 0.0L && R1 <= 0.0L && R2 >= 0.0L) return true;
    rule = 10;
    C1 = 0.0L;
    C2 = -p0;
    R2 = p0 - p2;
    R1 = g;
    if (C2 >= 0.0L && R1 >= 0.0L && R2 >= 0.0L) return true;
    rule = 11;
    C2 = -p2;
    R2 = 2.0L * C2 - p1;
    R1 = (p0 + C2 - R2) / r7;
    if (C2 >= 0.0L && R1 <= 0.0L && R2 <= 0.0L) return true;
    rule = 12;
    R2 = p0 + C2;
    R1 = g;
    if (C2 >= 0.0L && R1 >= 0.0L && R2 <= 0.0L) return true;
    rule = 13;
    C2 = p1 + p2;
    R2 = -p2 - C2;
    R1 = (C2 + p0) / r7;
    if (C2 >= 0.0L && R1 <= 0.0L && R2 >= 0.0L) return true;
    rule = 14;
    return false;
}

}  // namespace

bool fit_sc_input_elements(polys2l& working, Actcir& a, int k, int* rule)
{
    astage& s = a.stages[k];
    int used = 0;
    const bool ok = working.den.or == 1 ? fit_first_order(working, s) : fit_second_order(working, s, used);
    if (rule) *rule = used;
    return ok;
}

int synthesize_switched_cap(Actcir& a, polyml&, stage_inputs& in)
{
    astage& s = a.stages[in.k];
    s.Rpres[9] = s.Rpres[7] = s.Cpres[9] = s.Cpres[4] = s.Cpres[5] = 1;
    s.pos = 1;
    if (!a.lswitch) {
        analog_loop(s, in, false);
        return stage_continue;
    }
    polys2l& w = in.working;
    prepare_sampled(a, s, w);
    const long double q0 = co(w.den, 0), q1 = co(w.den, 1);
    long double t = q0 + q1 + 1.0L;
    if (t < 0.0L) return stage_failed;
    if (t == 0.0L) t = 1.0L;
    s.R[9] = std::sqrt(t);
    s.R[7] = -s.R[9];
    s.C[9] = (1.0L - q0) / s.R[9];
    if (!fit_sc_input_elements(w, a, in.k)) return stage_failed;
    drop_tiny_inputs(s);
    return stage_continue;
}

int synthesize_switched_cap2(Actcir& a, polyml&, stage_inputs& in)
{
    astage& s = a.stages[in.k];
    s.Rpres[9] = s.Rpres[7] = s.Rpres[5] = s.Cpres[4] = s.Cpres[5] = 1;
    s.pos = 1;
    if (!a.lswitch) {
        analog_loop(s, in, true);
        return stage_continue;
    }
    polys2l& w = in.working;
    prepare_sampled(a, s, w);
    const long double d = co(w.den, 0) != 0.0L ? co(w.den, 0) : 1.0L;
    w.num *= 1.0L / d;
    w.den *= 1.0L / d;
    s.R[5] = co(w.den, 2) - 1.0L;
    if (s.R[5] < 0.0L) return stage_failed;
    const long double t = co(w.den, 1) + s.R[5] + 2.0L;
    if (t < 0.0L) return stage_failed;
    s.R[9] = std::sqrt(absl(t));
    s.R[7] = -s.R[9];
    if (!fit_sc_input_elements(w, a, in.k)) return stage_failed;
    drop_tiny_inputs(s);
    return stage_continue;
}
