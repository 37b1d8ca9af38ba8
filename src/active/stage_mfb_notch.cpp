// Multiple-feedback notch stages (kind 9 sections with numerator N2 s^2 + N1 s + N0 over a
// second-order denominator). Three kinds by the section's gains: the equal-gain notch (N0/D0
// and N2/D2 within 0.01; "T Caps" chooses its form), DC gain below 1 and DC gain above 1 (the
// stage's "Alternate Notch" flag `BTalt` chooses the simpler form with a feed at 13, input to
// N-). In the forms with R[6] (input to N+), R[7] (N+ to ground) and R[8] (output to N+), the
// ratios p = R6/R7 and s = R6/R8 enter the design. Every exactly-zero intermediate that the
// design divides by fails the stage, and so does a stage that does not realise its section.

#include <cmath>

#include "active/response.h"
#include "active/stage_single_amp.h"
#include "numeric/guarded.h"

namespace {

bool equal_gain_notch(Actcir& a, astage& s, long double K, single_amp_section q)
{
    const long double rc = s.rcon1;
    long double* N = q.N;
    long double* D = q.D;
    s.BTalt = 0;
    if (given(s, 1)) {
        // Rescale the present design so that its main capacitor takes the given value.
        if (a.ltcap) {
            rescale_to_given(s, 3, {4}, {1, 5});
        } else {
            rescale_to_given(s, 5, {1}, {3, 4});
        }
    } else {
        const long double h = N[2] / D[2];
        if (N[2] == 0.0L) return false;
        N[1] /= N[2];
        N[0] /= N[2];
        D[2] /= N[2];
        D[1] /= N[2];
        s.R[7] = rc;
        long double p = 1.0L, sr = 0.0L;
        if (h != 0.0L) {
            s.R[6] = (1.0L - h) * rc / h;
            s.Rpres[6] = s.Rpres[7] = 1;
            p = s.R[6] / s.R[7];
        }
        if (K != 0.0L) {
            s.R[8] = rc * K;
            sr = s.R[6] / s.R[8];
            s.Rpres[8] = 1;
        }
        const long double top = sr - (1.0L + p) * (p + sr);
        const long double H = ((1.0L + p) * N[1] - D[1]) * rc;
        if (H == 0.0L) return false;
        if (a.ltcap) {
            s.R[1] = rc;
            s.C[4] = top / H;
            if (s.C[4] == 0.0L) return false;
            const long double B = (N[1] - N[0] * rc * s.C[4] + (p + sr) / (rc * s.C[4])) * s.C[4];
            if (B == 0.0L) return false;
            s.R[5] = 1.0L / B;
            s.C[3] = 1.0L / (N[0] * rc * s.R[5] * s.C[4]);
        } else {
            const long double h2 = 1.0L / (N[0] * rc * rc);
            s.C[5] = top / H;
            if (s.C[5] == 0.0L) return false;
            const long double M = N[1] * rc - s.C[5] / h2 + (p + sr) / s.C[5];
            if (M == 0.0L) return false;
            s.C[1] = 1.0L / M;
            s.R[3] = rc;
            s.R[4] = rc * h2 / (s.C[1] * s.C[5]);
        }
    }
    if (a.ltcap)
        s.Rpres[5] = s.Cpres[4] = s.Cpres[3] = s.Rpres[1] = 1;
    else
        s.Cpres[5] = s.Rpres[4] = s.Rpres[3] = s.Cpres[1] = 1;
    return true;
}

bool gain_below_one(astage& s, long double K, single_amp_section q)
{
    long double rc = s.rcon1;
    long double* N = q.N;
    long double* D = q.D;
    if (s.BTalt) {
        const long double t = D[0] / N[0];
        long double g, m;
        if (given(s, 1) || given(s, 2)) {
            if (given(s, 1)) s.C[3] = s.ucap[1];
            if (given(s, 2)) s.C[4] = s.ucap[2];
            // This design's own resistance scale; the stage's rcon1 stays as it is.
            rc = ((N[2] + 1.0L) / s.C[3] + 1.0L / s.C[4]) / D[1];
            g = 1.0L / (rc * rc * D[0] * s.C[3] * s.C[4]);
            m = s.C[4];
        } else {
            m = (N[2] + 2.0L) / (rc * D[1]);
            g = 1.0L / (m * m * rc * rc * D[0]);
            s.C[3] = s.C[4] = m;
        }
        s.C[1] = N[2] * m;
        s.R[2] = g * rc;
        s.R[13] = t * rc;
        s.R[5] = rc;
        s.Cpres[4] = s.Cpres[3] = s.Cpres[1] = s.Rpres[13] = s.Rpres[5] = s.Rpres[2] = 1;
        return true;
    }
    if (given(s, 1)) {
        rescale_to_given(s, 3, {2, 4}, {1, 5});
        return true;
    }
    s.R[7] = rc;
    s.R[5] = rc;
    s.R[8] = K * rc;
    const long double e = D[0] / N[0] - 1.0L;
    s.R[6] = e * rc;
    const long double f = K != 0.0L ? s.R[6] / s.R[8] : 0.0L;
    N[2] /= N[0];
    N[1] /= N[0];
    D[2] /= N[0];
    D[1] /= N[0];
    s.C[3] = (D[1] - N[1] * (e + 1.0L)) / (((e + 1.0L) * (f + e) - f) * rc);
    const long double S = (e + f) * rc * s.C[3] + N[1];
    const long double T = N[2] / (S * rc);
    const long double U = D[2] / (S * rc);
    const long double W = (T - s.C[3]) / (T * s.C[3]);
    const long double Y = U + f * s.C[3];
    const long double Z = ((e + 1.0L) * s.C[3] - U) / Y;
    const long double Qv = -U * s.C[3] / Y;
    s.C[4] = -(W * Qv + 1.0L) / ((Z + 1.0L) * W);
    s.C[2] = Z * s.C[4] + Qv;
    s.R[1] = S / (s.C[2] + s.C[3] + s.C[4]);
    if (s.R[6] != 0.0L) s.Rpres[6] = 1;
    for (const int i : {2, 3, 4})
        if (s.C[i] != 0.0L) s.Cpres[i] = 1;
    s.Rpres[5] = s.Rpres[1] = 1;
    if (s.R[8] != 0.0L) s.Rpres[8] = 1;
    if (s.Rpres[8] || s.Rpres[6]) s.Rpres[7] = 1;
    return true;
}

bool gain_above_one(astage& s, long double K, single_amp_section q)
{
    const long double rc = s.rcon1;
    long double* N = q.N;
    long double* D = q.D;
    if (s.BTalt) {
        if (!given(s, 1) && !given(s, 2)) {
            const long double h = 1.0L / (rc * rc * D[0]);
            const long double m = D[0] / N[0];
            const long double o = 1.0L / m + 2.0L;
            if (o == 0.0L) return false;
            s.C[5] = D[1] * rc * h / o;
            s.C[13] = s.C[5] * N[2];
            s.C[2] = h / s.C[5];
            s.R[1] = m * rc;
            s.R[4] = rc;
            s.R[3] = rc;
        } else {
            if (given(s, 1)) s.C[5] = s.ucap[1];
            if (given(s, 2)) s.C[2] = s.ucap[2];
            s.C[13] = N[2] * s.C[5];
            const long double l = N[0] / D[0];
            const rootl r = quadratic_roots(1.0L, 2.0L / l + 2.0L - D[1] * D[1] * s.C[2] / (N[0] * s.C[5]), 2.0L / l + 1.0L + 1.0L / (l * l));
            if (r.or < 2 || !is_real(r.root[1]) || !is_real(r.root[2])) return false;
            if (!(r.root[1].re > 0.0L || r.root[2].re > 0.0L)) return false;
            const long double x = maxl(1.0L / r.root[1].re, 1.0L / r.root[2].re);
            const long double rd = 1.0L / sqrtl_safe(x * N[0] * s.C[2] * s.C[5]);
            s.R[3] = rd * x;
            s.R[4] = l * rd;
            s.R[1] = rd;
        }
        s.Rpres[4] = s.Rpres[3] = s.Rpres[1] = s.Cpres[13] = s.Cpres[5] = s.Cpres[2] = 1;
        return true;
    }
    if (given(s, 1)) {
        rescale_to_given(s, 5, {1}, {2, 3, 4});
    } else {
        s.R[7] = rc;
        s.R[3] = rc;
        if (N[2] == 0.0L) return false;
        const long double u = 1.0L / N[2] - 1.0L;
        const long double p = K != 0.0L ? u / K : 0.0L;
        s.R[6] = rc * u;
        s.R[8] = rc * K;
        for (long double* c : {&N[1], &N[0], &D[2], &D[1], &D[0]}) *c /= N[2];
        const long double A = N[0] * (1.0L + u) - D[0];
        if (A == 0.0L) return false;
        const long double h1 = (1.0L + u + p) / (rc * A);
        if (h1 == 0.0L) return false;
        const long double h2 = D[0] * rc + p / h1;
        if (h2 == 0.0L) return false;
        const long double h3 = (1.0L + u) / h2;
        if (h3 == 0.0L) return false;
        const long double h4 = h1 / h3;
        const long double O = (D[1] - (u + 1.0L) * N[1]) * rc;
        if (O == 0.0L) return false;
        s.C[5] = ((u + 1.0L) * (u + p) - p) / O;
        if (s.C[5] == 0.0L) return false;
        const long double h5 = h1 / s.C[5];
        const long double h6 = h3 / s.C[5];
        s.C[1] = 1.0L / (((u + p) / (rc * s.C[5]) + N[1] - 1.0L / h5 - 1.0L / h6) * rc);
        if (s.C[1] == 0.0L) return false;
        s.R[2] = h5 / s.C[1];
        s.R[4] = s.R[2] / h4;
    }
    s.Rpres[7] = s.Rpres[6] = s.Rpres[4] = s.Cpres[5] = s.Cpres[1] = s.Rpres[2] = s.Rpres[3] = 1;
    s.Rpres[8] = K != 0.0L;
    return true;
}

// Every notch design is held to its section: the stage's own transfer H, from its element values
// with an ideal amplifier, must be N/D (the numerator times the gain factor) for one sign.
// Compared as H D against N, relative to the size of N's terms, at frequencies a decade either
// side of the section's own, so that the zero of N counts as much as the pass band. The forms
// with a feed at 13 cannot give a notch: that feed adds an s term to the numerator,
// G13 (C1 + C3 + C4) or C13 (G1 + G3 + G4), that no positive part cancels. The equal-gain form
// never reads D0: it builds N / (D2 s^2 + D1 s + D0 (N0/D0) / (N2/D2)), exact only when the two
// gains are equal. Taken for gains up to 0.01 apart, it moves the pole frequency by half the
// relative mismatch r, and a pole of quality Q then moves the response near it by about Q r:
// elliptic band stops with poles of Q 150 and gains 0.9 % apart came out 4.9 dB off in a 0.05 dB
// pass band. No ripple covers that: such a section takes a DC-gain form instead, or fails.
bool realises_section(const Actcir& a, int k, const single_amp_section& q)
{
    const astage& s = a.stages[k];
    const long double w0 = sqrtl_safe(absl(q.D[0] / q.D[2]));
    if (!finite_value(w0) || w0 == 0.0L) return false;
    bool fits[2] = {true, true};  // +N/D, -N/D
    for (const long double f : {0.1L, 0.5L, 1.0L, 2.0L, 10.0L}) {
        const long double x = f * w0;
        const complexl jx(0.0L, x);
        stage_elements t;
        fill_stage_elements(a, k, x, t);
        const complexl hd = mfb_stage_response(s, t) * ((jx * q.D[2] + complexl(q.D[1])) * jx + complexl(q.D[0]));
        const complexl n = (jx * q.N[2] + complexl(q.N[1])) * jx + complexl(q.N[0]);
        const long double size = absl(q.N[2]) * x * x + absl(q.N[1]) * x + absl(q.N[0]);
        if (!(abs(hd - n) <= 1e-6L * size)) fits[0] = false;
        if (!(abs(hd + n) <= 1e-6L * size)) fits[1] = false;
    }
    return fits[0] || fits[1];
}

// Every present part of the stage is a finite value above 0.
bool positive_parts(const astage& s)
{
    for (int i = 0; i < astage::elements; ++i) {
        if (s.Rpres[i] && !(s.R[i] > 0.0L && finite_value(s.R[i]))) return false;
        if (s.Cpres[i] && !(s.C[i] > 0.0L && finite_value(s.C[i]))) return false;
    }
    return true;
}

}  // namespace

bool mfb_notch_stage(Actcir& a, stage_inputs& in, single_amp_section& q)
{
    astage& s = a.stages[in.k];
    const long double K = in.K8;
    if (absl(q.N[0] / q.D[0] - q.N[2] / q.D[2]) < 0.01L) {
        // The equal-gain form realises the section only with the gains equal. Gains a little
        // apart are realised exactly by one of the two DC-gain forms, whichever comes out with
        // positive parts (the one the DC gain alone would choose may not).
        const astage before = s;
        if (equal_gain_notch(a, s, K, q) && realises_section(a, in.k, q)) return true;
        if (q.N[0] / q.D[0] == q.N[2] / q.D[2]) return false;
        for (bool (*form)(astage&, long double, single_amp_section) : {gain_below_one, gain_above_one}) {
            s = before;
            if (form(s, K, q) && realises_section(a, in.k, q) && positive_parts(s)) return true;
        }
        s = before;
        return false;
    }
    const long double n0s = in.normalized.num.or >= 0 ? in.normalized.num.co[0] : 0.0L;
    const long double dc = absl(n0s / q.D[0]);
    if (dc < 1.0L) return gain_below_one(s, K, q) && realises_section(a, in.k, q);
    if (dc > 1.0L) return gain_above_one(s, K, q) && realises_section(a, in.k, q);
    return true;  // exactly 1 and not an equal-gain notch: no elements
}
