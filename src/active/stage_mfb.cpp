// Multiple-feedback stages (kind 9): one inverting amplifier with a passive network at its
// inverting input and an optional positive-feedback divider at its non-inverting input:
//   1 input to A, 2 A to ground, 3 A to N-, 4 A to the output, 5 the output to N-;
//   7 N+ to ground and 8 the output to N+, R[8] = K8rat R[7] (present only when K8rat is not 0).
// Low-pass, second-order high-pass and the two band-pass forms (the circuit's "T Caps" option
// chooses); the notch family is stage_mfb_notch.cpp. Realised transfer: -N/D.

#include "active/stage_single_amp.h"
#include "numeric/guarded.h"

namespace {

// The nearest-to-one rule for a normalised resistor: both roots real and not both 0; a single
// positive root wins; otherwise the root nearer to 1 (a tie takes root 2).
bool nearest_to_one(const rootl& r, long double& x)
{
    if (r.or < 2 || !is_real(r.root[1]) || !is_real(r.root[2])) return false;
    const long double a = r.root[1].re, b = r.root[2].re;
    if (a == 0.0L && b == 0.0L) return false;
    if (a > 0.0L && b <= 0.0L)
        x = a;
    else if (b > 0.0L && a <= 0.0L)
        x = b;
    else
        x = absl(b - 1.0L) > absl(a - 1.0L) ? a : b;
    return true;
}

// The root nearer to 1 of two real roots (root 1 only when strictly nearer).
long double nearer_to_one(const rootl& r)
{
    if (r.or < 2) return r.root[1].re;
    return absl(r.root[2].re - 1.0L) > absl(r.root[1].re - 1.0L) ? r.root[1].re : r.root[2].re;
}

bool some_root_above(const rootl& r, long double v)
{
    for (int i = 1; i <= r.or; ++i)
        if (r.root[i].re > v) return true;
    return false;
}

void mark_divider(astage& s, long double K) { s.Rpres[7] = s.Rpres[8] = K != 0.0L; }

int low_pass(Actcir& a, stage_inputs& in, single_amp_section& q)
{
    astage& s = a.stages[in.k];
    const long double rc = s.rcon1;
    const long double K = in.K8;
    long double N0 = q.N[0];
    const long double D0 = q.D[0], D1 = q.D[1];
    parallel_low_pass_gain(a, s, in.k, N0, D0);
    if (q.nD != 2) return stage_continue;
    s.R[3] = s.R[4] = rc;
    if (given(s, 1)) s.C[5] = s.ucap[1];
    if (given(s, 2)) s.C[2] = s.ucap[2];
    const bool user = given(s, 1) || given(s, 2);
    long double x = 0.0L;
    if (K == 0.0L && user) {
        if (!nearest_to_one(quadratic_roots((D0 + N0) * rc * rc * s.C[2] * s.C[5], -rc * D1 * s.C[2], 1.0L), x)) return stage_failed;
        const long double g = 1.0L / (N0 * rc * rc * x * s.C[2] * s.C[5]);
        s.R[1] = g * rc;
        s.R[3] = x * rc;
        s.R[4] = (g * N0 / D0) * rc;
    } else if (K == 0.0L) {
        s.R[1] = s.R[4] * D0 / absl(N0);
        s.C[2] = (1.0L / s.R[1] + 1.0L / s.R[4] + 1.0L / s.R[3]) / D1;
        s.C[5] = 1.0L / (s.C[2] * s.R[4] * s.R[3] * D0);
    } else if (user) {
        const long double a2 = (D0 + N0) * rc * rc * s.C[2] * s.C[5];
        if (!nearest_to_one(quadratic_roots(a2, -rc * D1 * s.C[2], 1.0L - s.C[2] / (K * s.C[5])), x)) return stage_failed;
        const long double g = (1.0L / K + 1.0L) / (N0 * rc * rc * x * s.C[2] * s.C[5]);
        s.R[1] = g * rc;
        s.R[3] = x * rc;
        s.R[4] = rc / (a2 * x - 1.0L / g);
    } else {
        const long double h = (1.0L / K + 1.0L) / (N0 * rc);
        s.R[1] = (D0 * rc * h + 1.0L / K) * rc;
        s.C[2] = largest_real_root(quadratic_roots(-s.R[1] / (rc * h * K), -D1, 2.0L / rc + 1.0L / s.R[1]), -1e100L);
        s.C[5] = h / (s.R[1] * s.C[2]);
    }
    s.Rpres[1] = s.Rpres[3] = s.Rpres[4] = s.Cpres[2] = s.Cpres[5] = 1;
    mark_divider(s, K);
    return stage_continue;
}

int high_pass(Actcir& a, stage_inputs& in, single_amp_section& q)
{
    astage& s = a.stages[in.k];
    const long double rc = s.rcon1;
    const long double K = in.K8;
    long double N2 = q.N[2], D2 = q.D[2], D1 = q.D[1];
    const long double D0 = q.D[0];
    s.R[5] = rc;
    if (given(s, 1)) s.C[3] = s.ucap[1];
    if (given(s, 2)) s.C[4] = s.ucap[2];
    const bool user = given(s, 1) || given(s, 2);
    if (K == 0.0L && user) {
        s.C[1] = N2 * s.C[4];
        const long double x = (N2 / s.C[3] + 1.0L / s.C[4] + 1.0L / s.C[3]) / (rc * D1);
        const long double g = 1.0L / (x * s.C[3] * s.C[4] * rc * rc * D0);
        s.R[2] = g * rc;
        s.R[5] = x * rc;
    } else if (K == 0.0L) {
        s.C[3] = s.C[4] = (N2 + 2.0L) / (D1 * s.R[5]);
        s.C[1] = N2 * s.C[4];
        s.R[2] = 1.0L / (D0 * s.R[5] * s.C[3] * s.C[4]);
    } else {
        N2 /= D0;
        D2 /= D0;
        D1 /= D0;
        if (user) {
            const long double C3 = s.C[3], C4 = s.C[4];
            const long double c0 = N2 / ((1.0L / K + 1.0L) * rc * rc * C3) + (N2 / (K + 1.0L) + D2) * (C3 + C4) / (rc * rc * C3 * C4);
            long double x = 0.0L;
            if (!nearest_to_one(quadratic_roots(-C3 / K, -D1 / rc, c0), x)) return stage_failed;
            const long double g = (N2 / (1.0L + K) + D2) / (rc * rc * x * C3 * C4);
            s.C[1] = N2 / ((1.0L / K + 1.0L) * rc * rc * g * x * C3);
            s.R[2] = g * rc;
            s.R[5] = x * rc;
        } else {
            const long double h = N2 / ((1.0L / K + 1.0L) * rc);
            const long double f = D2 / rc + h / K;
            s.C[3] = largest_real_root(quadratic_roots(-rc / K, -D1, 2.0L * f + h), -1e100L);
            s.C[4] = s.C[3];
            s.C[1] = h * s.C[3] / f;
            s.R[2] = h / (s.C[1] * s.C[3]);
        }
    }
    s.Cpres[1] = s.Cpres[3] = s.Cpres[4] = s.Rpres[2] = s.Rpres[5] = 1;
    mark_divider(s, K);
    return stage_continue;
}

// Band-pass with a given capacitor, "T Caps" on.
bool band_pass_t_given(astage& s, long double qf, long double N1, long double D0, long double D1)
{
    const long double rc = s.rcon1;
    if (given(s, 1)) s.C[3] = s.ucap[1];
    if (given(s, 2)) s.C[4] = s.ucap[2];
    const long double C3 = s.C[3], C4 = s.C[4];
    long double r5 = rc, r1 = 1.0L;
    if (qf == 0.0L) {
        r5 = (1.0L / C3 + 1.0L / C4) / D1;
        r1 = 1.0L / (r5 * N1 * C4);
    } else {
        const long double F = (1.0L + qf) / (N1 * C4);
        const rootl r = quadratic_roots(F * F * C3 * C4 * D0, F * C4 * D1 / qf, -(C4 / C3 + 1.0L) / qf);
        if (r.or < 2 || !is_real(r.root[1]) || !some_root_above(r, 0.0L)) return false;
        const long double y1 = r.root[1].re, y2 = r.root[2].re;
        r1 = y1 == 0.0L ? 1.0L / y2 : y2 == 0.0L ? 1.0L / y1 : maxl(1.0L / y1, 1.0L / y2);
        r5 = F / r1;
    }
    const long double h = r5 * r5 * D0 * C3 * C4 - 1.0L / r1;
    long double r2 = 1.0L;
    if (h == 0.0L) {
        s.Rpres[2] = 0;
    } else {
        r2 = 1.0L / h;
        s.Rpres[2] = absl(r2 * r5) < 1e4L * rc;
    }
    s.R[5] = r5;
    s.R[1] = r1 * r5;
    s.R[2] = r2 * r5;
    return true;
}

// Band-pass with a given capacitor, "T Caps" off.
bool band_pass_given(astage& s, long double qf, long double N1, long double D0, long double D1, long double D2)
{
    long double v = 1.0L;
    if (given(s, 1) && !s.Cpres[2]) v = s.C[1] / s.ucap[1];
    if (given(s, 1)) s.C[1] = s.ucap[1];
    if (given(s, 2)) s.C[5] = s.ucap[2];
    if (!s.Cpres[2]) {
        s.R[3] *= v;
        s.R[4] *= v;
        s.C[5] /= v;
        return true;
    }
    N1 /= D0;
    D2 /= D0;
    D1 /= D0;
    const long double C1 = s.C[1], C5 = s.C[5];
    if (qf == 0.0L) {
        s.R[4] = N1 / C1;
        s.R[3] = D1 / C5 - s.R[4];
        s.C[2] = D2 / (s.R[3] * s.R[4] * C5) - C1;
        return true;
    }
    s.R[4] = N1 / ((qf + 1.0L) * C1);
    const long double P = D1 - s.R[4] * C5 + qf * s.R[4] * C1;
    const rootl r = quadratic_roots(C5 * C5 / qf, s.R[4] * C1 * C5 - P * C5 / qf, -D2);
    if (r.or < 1 || !is_real(r.root[1])) return false;
    const long double y1 = r.root[1].re, y2 = r.or == 2 ? r.root[2].re : 0.0L;
    s.R[3] = y1 == 0.0L ? y2 : y2 == 0.0L ? y1 : maxl(y1, y2);
    s.C[2] = (s.R[3] * C5 - P) / (qf * s.R[4]);
    return true;
}

// Band-pass without given capacitors, "T Caps" on.
void band_pass_t(Actcir& a, astage& s, int k, long double K, long double N1, long double D0, long double D1)
{
    const long double rc = s.rcon1;
    long double qf;
    if (K == 0.0L) {
        qf = 2.0L * D0 / (N1 * D1);
    } else {
        const rootl r = quadratic_roots(K / (1.0L + K), K * D1, -2.0L * D0 * (1.0L + K));
        long double smallest = 0.0L;
        bool found = false;
        for (int i = 1; i <= r.or; ++i)
            if (r.root[i].re > 0.0L && (!found || r.root[i].re < smallest)) {
                smallest = r.root[i].re;
                found = true;
            }
        qf = r.or >= 1 && is_real(r.root[1]) && found ? smallest / N1 : 2.0L * D0 / (N1 * D1);
    }
    if (!a.casc && k <= a.nbiq) {
        s.Again = absl(N1 / D1);
        s.Sgain = absl(qf) * s.Again;
        s.R[0] = s.R[0] * s.Sgain / s.Again;
        N1 = qf * N1;
        qf = 1.0L;
    }
    s.R[7] = rc;
    s.R[5] = rc;
    if (qf > 0.99999999L) {
        if (K == 0.0L) {
            s.C[3] = 2.0L / (D1 * rc);
            s.R[1] = 1.0L / (N1 * s.C[3]);
        } else {
            const long double h = (1.0L / K + 1.0L) / N1;
            s.C[3] = largest_real_root(quadratic_roots(D0 * rc, N1 * K / (K + 1.0L) + D1 * K - 1.0L / h, -2.0L * K / rc), -1e100L);
            s.R[1] = h / s.C[3];
        }
        s.C[4] = s.C[3];
        s.Cpres[4] = 1;
        const long double G = D0 * s.C[3] * s.C[4] * rc - 1.0L / s.R[1];
        if (G >= 0.0L) {
            if (absl(G) > 1e-8L / rc) {
                s.R[2] = 1.0L / G;
                s.Rpres[2] = absl(s.R[2]) < 1e4L * rc;
            } else {
                s.R[2] = 0.0L;
            }
            return;
        }
    }
    const long double p = K != 0.0L ? 1.0L / K : 0.0L;
    s.C[3] = N1 / ((p + 1.0L) * D0 * rc);
    const long double E = N1 * rc * s.C[3] * p / (p + 1.0L) + D1 * rc * s.C[3] - 1.0L;
    if (E == 0.0L) {
        s.R[1] = 0.0L;
        s.R[4] = 0.0L;
        s.Rpres[4] = 1;
    } else {
        s.R[1] = (1.0L + p) * E / (N1 * s.C[3]);
        s.C[4] = s.C[3] / E;
        s.Cpres[4] = 1;
    }
    s.R[2] = 0.0L;
}

// Band-pass without given capacitors, "T Caps" off: normalised to s0 = sqrt(D0) and rc, then
// scaled. False when the element spread test rejects the design and no other exists.
bool band_pass_plain(astage& s, long double qf, long double N1, long double D0, long double D1)
{
    const long double rc = s.rcon1;
    const long double s0 = sqrtl_safe(D0);
    const long double m = s0 / N1, c = D1 / s0, d = m * (c - m);
    long double C1, C5, C2 = 0.0L, R3 = 1.0L, R4 = 1.0L;
    bool c2 = false;
    const auto spread_bad = [&] { return (c2 && C2 < 0.1L) || R4 / R3 > 50.0L || R4 / R3 < 0.02L; };
    if (qf == 0.0L) {
        if (0.04L < d && d < 25.0L) {
            C5 = sqrtl_safe(d);
            C1 = 1.0L / C5;
            R3 = m * C1;
            R4 = 1.0L / R3;
        } else {
            C1 = 1.0L / m;
            C5 = c / 2.0L;
            C2 = (1.0L - C1 * C5) / C5;
            c2 = true;
        }
        if (spread_bad() && d > 0.0L) {
            C5 = sqrtl_safe(d);
            C1 = 1.0L / C5;
            R3 = m * C1;
            R4 = 1.0L / R3;
            c2 = false;
        }
    } else {
        const long double F = (1.0L + qf) * m;
        // With C1 C5 = 1 and R3 R4 = 1 (the normalised s^2 and s^0 coefficients) the gain fixes
        // R4 = C5 / F and the s-coefficient c fixes C5^2 = c F + q - F^2. (The quadratic
        // y^2 - q y + F (F - c) written for this step, with R4 = F / C5, does not give the
        // section's response with the divider in place, so its roots are not used.)
        const long double c5sq = c * F + qf - F * F;
        const auto from_first = [&] {
            C5 = sqrtl_safe(c5sq);
            C1 = 1.0L / C5;
            R4 = C5 / F;
            R3 = 1.0L / R4;
            c2 = false;  // the design above has no C[2]
        };
        if (c5sq > 0.01L) {
            from_first();
        } else {
            C1 = 1.0L / F;
            C5 = 1.0L;
            const rootl second = quadratic_roots(2.0L, -c, -qf);
            if (second.or >= 1 && is_real(second.root[1]) && some_root_above(second, 0.1L)) {
                C5 = nearer_to_one(second);
                C2 = (1.0L - C5 * C1) / C5;
                c2 = true;
            } else {
                // Neither form: only the first, with a small C[5], is left.
                if (c5sq <= 0.0L) return false;
                from_first();
            }
        }
        if (spread_bad()) {
            if (c5sq <= 0.0L) return false;
            from_first();
        }
    }
    s.R[3] = R3 * rc;
    s.R[4] = R4 * rc;
    s.C[1] = C1 / (rc * s0);
    s.C[5] = C5 / (rc * s0);
    s.Cpres[2] = c2;
    if (c2) s.C[2] = C2 / (rc * s0);
    s.Rpres[4] = 1;
    return true;
}

int band_pass(Actcir& a, stage_inputs& in, single_amp_section& q)
{
    astage& s = a.stages[in.k];
    const long double rc = s.rcon1;
    const long double K = in.K8;
    const long double qf = K != 0.0L ? 1.0L / K : 0.0L;
    const long double N1 = q.N[1], D0 = q.D[0], D1 = q.D[1], D2 = q.D[2];
    const bool user = given(s, 1) || given(s, 2);
    bool ok = true;
    if (user && a.ltcap)
        ok = band_pass_t_given(s, qf, N1, D0, D1);
    else if (user)
        ok = band_pass_given(s, qf, N1, D0, D1, D2);
    else if (a.ltcap)
        band_pass_t(a, s, in.k, K, N1, D0, D1);
    else
        ok = band_pass_plain(s, qf, N1, D0, D1);
    if (!ok) return stage_failed;
    mark_divider(s, K);
    if (K != 0.0L) s.R[8] = rc * K;
    if (a.ltcap)
        s.Rpres[5] = s.Cpres[3] = s.Rpres[1] = 1;
    else
        s.Cpres[5] = s.Rpres[3] = s.Cpres[1] = 1;
    return stage_continue;
}

}  // namespace

int synthesize_mfb(Actcir& a, polyml&, stage_inputs& in)
{
    astage& s = a.stages[in.k];
    const long double rc = s.rcon1;
    single_amp_section q = section_of(in);
    if (q.nD < 4 && (q.nD != 3 || q.monomial())) {
        s.R[7] = rc;
        s.R[8] = in.K8 * rc;
    }
    int r = stage_continue;
    if (q.nN == 0 && q.N[0] != 0.0L) {
        r = low_pass(a, in, q);
    } else if (q.nN == q.nD && q.monomial()) {
        // The fourth-order high pass has a design of its own (stage_mfb_hp4.cpp).
        if (q.nD == 4) return design_mfb_fourth_order_highpass(a, in, q);
        if (q.nD > 4) return stage_failed;
        r = high_pass(a, in, q);
    } else if (q.nN >= 1 && q.nN < q.nD && q.monomial()) {
        r = band_pass(a, in, q);
    } else if (q.nN == 2 && q.nD == 2) {
        r = mfb_notch_stage(a, in, q) ? stage_continue : static_cast<int>(stage_failed);
    }
    if (r != stage_continue) return r;
    // A zero divisor shows as a non-finite, negative or zero element: not realised.
    return realisable(s) ? stage_continue : static_cast<int>(stage_failed);
}
