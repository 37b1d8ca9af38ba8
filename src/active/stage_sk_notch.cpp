// Sallen-Key notch and all-pass stages (kind 8 sections whose numerator is not a single power
// of s): the equal-gain design (the band-pass core plus R[5] feeding the input to the inverting
// input), the twin-T design (the stage's `ntwin` option) and the general path, whose two notch
// searches match the network's coefficients numerically (coefficient_matching.cpp).
//
// Twin-T positions: the resistive T is R[13] (input to M) and R[14] (M to J) with its shunt
// capacitor C[4] from M to the output; the capacitive T is C[9] (input to C) and C[1] (C to J)
// with its shunt resistor R[10] from C to ground; C[8] J to ground, R[2] J to P, R[3] P to
// ground, R[6]/R[7] the gain network. The response model and the painter use the same places.

#include "active/stage_single_amp.h"
#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"

namespace {

// The all-pass test of the twin-T option: 0 (continue), or the result code that ends the run.
int all_pass_test(const single_amp_section& q)
{
    const long double* N = q.N;
    const long double* D = q.D;
    if (D[0] == 0.0L) return stage_failed;
    if (!nearly_equal(N[2] / N[0], D[2] / D[0], 0.001) || !nearly_equal(-N[1] / N[0], D[1] / D[0], 0.001))
        return stage_sallen_key_twin_t;
    return 0;
}

// The equal-gain design's capacitor C[8] for the gain h: the largest positive real root of its
// quadratic, `none` without one.
long double equal_gain_capacitor(long double h, long double r1, const single_amp_section& q, long double none)
{
    const long double* N = q.N;
    const long double* D = q.D;
    const rootl r = quadratic_roots(2.0L * h * h * r1 * r1 * D[0] * (h - N[2]), -r1 * h * (h + 1.0L) * (h * D[1] - N[1]),
                                    (h - N[2]) * (h + 1.0L) * (h + 1.0L));
    return largest_positive_real_root(r, none);
}

int equal_gain(Actcir& a, stage_inputs& in, const single_amp_section& q)
{
    astage& s = a.stages[in.k];
    const long double rc = s.rcon1;
    const long double* N = q.N;
    const long double* D = q.D;
    if (s.ntwin && N[1] != 0.0L)
        if (const int r = all_pass_test(q); r != 0) return r;
    s.R[6] = s.R[1] = rc;
    if (given(s, 1) || given(s, 2)) {
        if (given(s, 1)) s.C[8] = s.ucap[1];
        if (given(s, 2)) s.C[2] = s.ucap[2];
        const long double h = 1.0L / s.C[2] + 1.0L / s.C[8];
        const long double o = D[0] * s.C[2] * s.C[8] * rc * rc;
        const long double b = D[1] * rc - 1.0L / s.C[8];
        const long double c = N[1] * rc + 1.0L / s.C[8];
        polyl cubic(3);
        cubic.co[3] = b - h * o;
        cubic.co[2] = b + h * o * N[2] + N[2] / s.C[8] - c;
        cubic.co[1] = 2.0L * N[2] / s.C[8] - c;
        cubic.co[0] = N[2] / s.C[8];
        const long double x = largest_positive_real_root(cubic.roots_direct(), -1e100L);
        // Without a positive real root there is no design for these capacitors.
        if (x <= 0.0L) return stage_failed;
        const long double h2 = (1.0L / x + 1.0L) / o;
        const long double g = (x * h / h2 - N[2] / s.C[8] - x * b) * s.C[8];
        s.R[3] = h2 * rc;
        s.R[4] = x * rc;
        s.R[7] = g * rc;
    } else {
        const long double Q = s.Q;
        if (Q == 0.0L) return stage_failed;
        long double h = 0.0L;
        if (Q <= 0.5L) {
            h = (1.0L / (2.0L * Q * Q) + 1.0L) * N[2];
            s.R[4] = h * s.R[1];
            s.C[8] = equal_gain_capacitor(h, s.R[1], q, -1.0L);
        } else {
            long double f = Q < 1.0L ? 0.5L : 1.0L / 1.01L;
            bool found = false;
            for (int i = 0; i < 2000 && !found; ++i) {
                f *= 1.01L;
                h = (1.0L / (f * Q) + 1.0L) * N[2];
                s.R[4] = h * s.R[1];
                s.C[8] = equal_gain_capacitor(h, s.R[1], q, -1e100L);
                found = s.C[8] > 0.0L;
            }
            if (!found) return stage_failed;
        }
        s.C[2] = s.C[8];
        s.R[3] = (h + 1.0L) / (h * D[0] * s.R[1] * s.C[2] * s.C[8]);
        s.R[7] = (N[2] / h + 2.0L * N[2] * s.R[1] / s.R[3] - N[1] * s.R[1] * s.C[2] - 1.0L) * s.R[6];
    }
    s.Cpres[8] = s.Rpres[7] = s.Rpres[4] = s.Rpres[3] = s.Cpres[2] = s.Rpres[1] = 1;
    s.Rpres[6] = s.R[7] != 0.0L;
    s.R[5] = s.R[7] / N[2];
    const long double f = rc / s.R[7];
    s.R[7] *= f;
    s.R[6] *= f;
    s.R[5] *= f;
    s.Rpres[5] = 1;
    return stage_continue;
}

int twin_t(Actcir& a, stage_inputs& in, const single_amp_section& q)
{
    astage& s = a.stages[in.k];
    const long double rc = s.rcon1;
    const long double* N = q.N;
    const long double* D = q.D;
    if (N[1] != 0.0L)
        if (const int r = all_pass_test(q); r != 0) return r;
    if (given(s, 1)) {
        rescale_to_given(s, 1, {8, 9, 4}, {3, 2, 10, 13, 14});
    } else {
        const long double an = sqrtl_safe(absl(N[2] / N[0]));
        const long double m = (D[0] * N[2] / N[0] + 1.0L - an * D[1]) / (2.0L * N[2]);
        const long double o = m / (1.0L - m);
        const long double b = ((o + 1.0L) / N[2] - 1.0L) / 2.0L;
        const long double c = ((2.0L * b + 1.0L) * D[0] * N[2] / N[0] - 1.0L) / 2.0L;
        s.R[14] = s.R[13] = c * rc;
        s.C[9] = s.C[1] = an / s.R[13];
        s.C[4] = 2.0L * s.C[1];
        s.R[10] = s.R[13] / 2.0L;
        s.R[6] = s.R[3] = rc;
        s.C[8] = b * s.C[1];
        if (o >= 0.0L) {
            s.R[7] = o * rc;
            s.Rpres[6] = 1;
            s.R[2] = 0.0L;
        } else {
            s.R[3] = (o + 1.0L) * rc;
            s.R[2] = rc - s.R[3];
            s.R[7] = 0.0L;
        }
    }
    for (const int i : {9, 8, 4, 1}) s.Cpres[i] = 1;
    for (const int i : {14, 13, 10, 7, 3, 2}) s.Rpres[i] = 1;
    return stage_continue;
}

int general_path(Actcir& a, stage_inputs& in, const single_amp_section& q)
{
    astage& s = a.stages[in.k];
    const long double r = absl(s.Wn / s.Wo);
    if (q.nD == 3)
        s.lodd = q.nN != 2 ? r > 0.98L : r < 0.98L;
    else
        s.lodd = 0;
    if (a.lsecrun) {
        s.lodd = !s.lodd;
        return stage_continue;
    }
    if (q.nN != 2 || q.nD != 2) return stage_continue;
    const long double* N = q.N;
    const long double* D = q.D;
    if (N[2] / D[2] < N[0] / D[0]) return sallen_key_low_pass_notch_search(a, in.k, q);
    if (N[2] / D[2] > N[0] / D[0]) return sallen_key_high_pass_notch_search(a, in.k, q);
    return stage_continue;
}

}  // namespace

int sallen_key_notch_stage(Actcir& a, stage_inputs& in, single_amp_section& q)
{
    astage& s = a.stages[in.k];
    const long double* N = q.N;
    const long double* D = q.D;
    int r;
    if ((N[1] != 0.0L || !s.ntwin) && q.nN == 2 && q.nD == 2 && D[2] != 0.0L && N[0] != 0.0L &&
        absl(1.0L - absl((N[0] / D[0]) / (N[2] / D[2]))) < 1e-9L)
        r = equal_gain(a, in, q);
    else if (q.nN == 2 && s.ntwin)
        r = twin_t(a, in, q);
    else
        r = general_path(a, in, q);
    if (r != stage_continue) return r;
    if (!realisable(s)) return stage_failed;
    prune_sallen_key(s, q.nD);
    return stage_continue;
}
