// The three-amplifier loop biquads: Thomas 1 (kind 1), Thomas 2 (kind 2) and Akerberg-Mossberg
// (kind 10). A lossy integrator, an integrator and an inverter in a loop set the pole pair; the
// input elements at positions 1, 2, 3 set the zeros. Every unit resistor is rcon1 and every
// integrating capacitor 1 / (rcon1 Wo), so each integrator's time constant is 1 / Wo.
//
// Realised transfer at the chosen output tap, N/D the section times its gain factor:
// Thomas 1 and 2 give -N/D; Akerberg-Mossberg gives -N/D, except a pure low pass, whose tap
// moves to the inverter's output and gives +N/D.

#include <cmath>

#include "active/stage_support.h"
#include "numeric/guarded.h"

namespace {

// Which elements scale with each integrating capacitor when the user fixes its value.
struct rescale_plan {
    int test_slot;        // a present element here (with an input capacitor) shifts the numbering
    int second_cap;       // the second integrator's capacitor
    int second_resistor;  // the resistor that charges it from the loop
    int second_input;     // the input resistor that charges it
};

// The preferred-capacitor rescale: each fixed capacitor takes the user's value, and every
// resistor that charges it is divided by the same factor, so every RC product, and with it the
// response, is unchanged.
void rescale_preferred(astage& s, const rescale_plan& p)
{
    const bool shifted = (s.Cpres[23] || (s.Cpres[22] && !s.Cpres[1] && !s.Cpres[2] && !s.Cpres[3])) && s.Rpres[p.test_slot];
    const int i1 = shifted ? 2 : 1;
    const int i2 = shifted ? 3 : 2;
    if (s.ucap[i1] > 0.0) {
        const long double f = s.ucap[i1] / s.C[4];
        s.R[4] /= f;
        s.C[4] = s.ucap[i1];
        s.R[9] /= f;
        if (s.Rpres[1]) s.R[1] /= f;
        if (s.Cpres[1]) s.C[1] *= f;
    }
    if (s.ucap[i2] > 0.0) {
        const long double f = s.ucap[i2] / s.C[p.second_cap];
        s.C[p.second_cap] = s.ucap[i2];
        s.R[p.second_resistor] /= f;
        if (s.Rpres[p.second_input]) s.R[p.second_input] /= f;
    }
}

}  // namespace

int synthesize_thomas1(Actcir& a, polyml&, stage_inputs& in)
{
    astage& s = a.stages[in.k];
    const long double rc = s.rcon1;
    const long double wo = s.Wo;
    const long double q = s.Q;
    const long double* x = in.a;
    s.R[5] = s.R[7] = s.R[8] = s.R[9] = rc;
    s.R[4] = rc * q;
    s.C[4] = s.C[6] = 1.0L / (rc * wo);
    // A feed whose coefficient is 0 keeps the value 0 and its flag as it was.
    if (x[2] == 0.0L)
        s.R[2] = 0.0L;
    else
        put_r(s, 2, rc / x[2]);
    if (x[0] == 0.0L)
        s.R[3] = 0.0L;
    else
        put_r(s, 3, rc * wo * wo / x[0]);
    s.R[1] = 0.0L;
    if (in.num_order > 0) {
        const long double t = x[2] * wo - x[1] * q;
        if (t != 0.0L) put_r(s, 1, rc * wo * q / t);
    }
    // Only negative feeds: take the other output and feed positively.
    if ((!s.Rpres[1] || s.R[1] < 0.0L) && (!s.Rpres[3] || s.R[3] < 0.0L) && !s.Rpres[2]) {
        s.pos = (s.pos + 1) % 2;
        s.R[1] = -s.R[1];
        s.R[3] = -s.R[3];
    }
    for (const int i : {9, 8, 7, 5, 4}) s.Rpres[i] = 1;
    s.Cpres[6] = s.Cpres[4] = 1;
    rescale_preferred(s, {2, 6, 8, 3});
    s.posorg = s.pos;
    if (s.Rpres[2]) s.pos = 0;
    return stage_continue;
}

int synthesize_thomas2(Actcir& a, polyml& cascade, stage_inputs& in)
{
    const int k = in.k;
    astage& s = a.stages[k];
    const long double rc = s.rcon1;
    const long double* x = in.a;
    s.Wo = cascade.wo[k];
    s.Q = cascade.Q[k];
    const long double wo = s.Wo;
    s.R[6] = s.R[7] = s.R[8] = s.R[9] = rc;
    s.R[4] = rc * s.Q;
    const long double c = in.b[0] == 0.0L ? 0.0L : 1.0L / (rc * wo);
    s.C[4] = s.C[5] = c;
    if (x[1] != 0.0L) {
        const long double r = rc * wo / x[1];
        if (x[1] > 0.0L)
            put_r(s, s.pos == 0 ? 1 : 3, r);
        else
            put_r(s, s.pos == 0 && x[2] == 0.0L ? 1 : 3, -r);
    }
    if (x[0] != 0.0L && s.C[5] != 0.0L) {
        const long double v = 1.0L / (x[0] * rc * s.C[5] * s.C[5]);
        const bool pure_lowpass = x[3] == 0.0L && x[2] == 0.0L && x[1] == 0.0L;
        put_r(s, !pure_lowpass || s.pos2 == 0 ? 2 : 1, v);
    }
    if (x[2] != 0.0L) put_c(s, 1, x[2] * s.C[5]);
    s.Cpres[5] = s.Cpres[4] = 1;
    for (const int i : {9, 8, 7, 6, 4}) s.Rpres[i] = 1;
    rescale_preferred(s, {3, 5, 7, 2});
    // A negative feed moves to the other summing point with its sign turned.
    if (s.R[3] < 0.0L && s.R[1] == 0.0L) {
        s.R[1] = -s.R[3];
        s.R[3] = 0.0L;
        s.Rpres[1] = 1;
        s.Rpres[3] = 0;
    } else if (s.R[1] < 0.0L && s.R[3] == 0.0L) {
        s.R[3] = -s.R[1];
        s.R[1] = 0.0L;
        s.Rpres[3] = 1;
        s.Rpres[1] = 0;
    }
    s.ileap = 0;
    if (a.leap && k <= a.nbiq - a.nall) {
        // The leap-frog loop stage takes over; without its design the run cannot go on.
        const stage_designer leapfrog = installed_leapfrog_stage();
        if (leapfrog == nullptr) return stage_failed;
        if (const int r = leapfrog(a, cascade, in); r != stage_continue) return r;
    }
    s.posorg = s.pos;
    s.pos = 0;
    return stage_continue;
}

int synthesize_akerberg_mossberg(Actcir& a, polyml& cascade, stage_inputs& in)
{
    const int k = in.k;
    astage& s = a.stages[k];
    const long double rc = s.rcon1;
    const long double wo = s.Wo;
    const long double* x = in.a;
    const long double b0 = in.b[0];
    s.R[6] = s.R[7] = s.R[8] = s.R[9] = rc;
    s.R[4] = rc * s.Q;
    s.C[4] = s.C[5] = b0 == 0.0L ? 0.0L : 1.0L / (rc * wo);
    for (const int i : {9, 8, 7, 6, 4}) s.Rpres[i] = 1;
    s.Cpres[5] = s.Cpres[4] = 1;
    if (s.pos != 2) s.pos = 0;

    const bool z2 = x[2] == 0.0L, z1 = x[1] == 0.0L, z0 = x[0] == 0.0L;
    // The band-pass feed: a positive one into the lossy integrator, a negative one into the
    // inverter.
    const auto bandpass_feed = [&](long double scale) {
        if (x[1] > 0.0L)
            put_r(s, 1, rc * scale / x[1]);
        else if (x[1] < 0.0L)
            put_r(s, 3, -rc * scale / x[1]);
    };
    if (z2 && !z1 && z0) {
        put_r(s, 1, rc * wo / x[1]);  // band pass
    } else if (z2 && z1 && !z0) {
        put_r(s, 1, rc * b0 / x[0]);  // low pass
    } else if (!z2 && z1 && z0) {
        put_c(s, 1, s.C[4] * x[2] / in.b[2]);  // high pass
    } else if (z2 && !z1 && !z0) {
        put_r(s, 2, rc * b0 / x[0]);  // low pass plus band pass
        bandpass_feed(wo);
        s.pos = 1;
    } else if (!z2 && !z1 && z0) {
        put_c(s, 1, s.C[5] * x[2]);  // high pass plus band pass
        bandpass_feed(wo);
        s.pos = 1;
    } else if (!z2 && !z0) {
        put_c(s, 1, s.C[5] * x[2]);  // notch, all pass and general
        put_r(s, 2, rc * b0 / x[0]);
        bandpass_feed(std::sqrt(absl(b0)));
        s.pos = 1;
    }

    s.ileap = 0;
    const bool chain = k <= a.nbiq - a.nall;
    if ((a.leap || a.leapb) && chain) {
        const stage_designer form = a.leap ? installed_leapfrog_stage() : installed_bandpass_leapfrog_stage();
        if (form == nullptr) return stage_failed;
        if (const int r = form(a, cascade, in); r != stage_continue) return r;
    } else {
        rescale_preferred(s, {2, 5, 7, 2});
    }
    if (!a.leapb && z0) s.pos = 1;
    if (!a.leap && !a.leapb && z2 && z1) {
        // A pure low pass is taken from the inverter's output (and back).
        if (s.pos == 0)
            s.pos = 2;
        else if (s.pos == 2)
            s.pos = 0;
    }
    s.posorg = s.pos;
    return stage_continue;
}
