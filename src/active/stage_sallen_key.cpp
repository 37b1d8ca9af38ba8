// Sallen-Key stages (kind 8): the single-amplifier biquad. Every design is a special case of
// one five-node circuit: input IN, junction J, the amplifier's inputs P (+) and N (-), and the
// output OUT. Position i holds R[i] or C[i]:
//   1 IN-J, 2 J-P, 3 P-ground, 4 J-OUT, 5 IN-N, 6 N-ground, 7 OUT-N, 8 J-ground, 23 IN-P.
// R[6], R[7] set the amplifier gain K = 1 + R[7]/R[6] (R[7] = 0 with R[6] absent: a follower).
// This file holds the low-pass, high-pass and band-pass designs and the pruning; notches,
// all-passes and general sections are in stage_sk_notch.cpp. Realised transfer: +N/D.

#include <cmath>
#include <memory>

#include "active/stage_single_amp.h"
#include "numeric/guarded.h"
#include "numeric/linear.h"

// The result is a copy, so a design can work on the coefficients without changing the stage
// inputs. Index i is the power of s, and all six places are copied whatever the orders are.
single_amp_section section_of(const stage_inputs& in)
{
    single_amp_section s;
    for (int i = 0; i < 6; ++i) {
        s.N[i] = in.a[i];
        s.D[i] = in.b[i];
    }
    s.nN = in.num_order;
    s.nD = in.den_order;
    return s;
}

// Roots of a x^2 + b x + c. The callers rely on a vanishing leading coefficient showing up as a
// lower root count, so they test r.or before they read root[2].
rootl quadratic_roots(long double a, long double b, long double c)
{
    polyl p = quadratic_poly(a, b, c);
    return p.roots_direct();
}

// Here none is also a floor: with roots 2 and 5 and none = 10 the result is 10.
long double largest_real_root(const rootl& r, long double none)
{
    long double best = none;
    for (int i = 1; i <= r.or; ++i)
        if (is_real(r.root[i])) best = maxl(best, r.root[i].re);
    return best;
}

// Unlike largest_real_root, none is dropped once a positive root is found: with roots 2 and 5 and
// none = 10 the result is 5. Callers can therefore pass -1 as a plain "not found" mark.
long double largest_positive_real_root(const rootl& r, long double none)
{
    long double best = none;
    bool found = false;
    for (int i = 1; i <= r.or; ++i) {
        if (!is_real(r.root[i]) || r.root[i].re <= 0.0L) continue;
        best = found ? maxl(best, r.root[i].re) : r.root[i].re;
        found = true;
    }
    return best;
}

bool finite_value(long double v) { return std::isfinite(v); }

// A present resistor may be exactly 0, because a follower keeps R[7] = 0 marked as present; a
// present capacitor must be above 0. Slots not marked present are ignored, so stale values there
// do no harm.
bool realisable(const astage& s)
{
    for (int i = 0; i < astage::elements; ++i) {
        if (s.Rpres[i] && (!finite_value(s.R[i]) || s.R[i] < 0.0L)) return false;
        if (s.Cpres[i] && (!finite_value(s.C[i]) || s.C[i] <= 0.0L)) return false;
    }
    return true;
}

void prune_sallen_key(astage& s, int den_order)
{
    const long double rc = s.rcon1;
    // Only a part whose effect lies at rounding level is dropped: an R8 of 1000 rcon1 still moves
    // the stage's coefficients by some 1e-3 (a notch section came out 5e-3 off its design).
    if (s.Rpres[8] && absl(s.R[8]) > 1e12L * rc) s.Rpres[8] = 0;
    if (s.Cpres[8] && s.Cpres[2] && den_order == 2 && absl(s.C[8]) < 1e-12L * s.C[2]) s.Cpres[8] = 0;
    // With R[7]/R[6] below 1e-7 the gain K differs from 1 by less than that, so the stage becomes
    // a plain follower. R[7] keeps its presence mark and is set to exactly 0.
    if (s.Rpres[6] && absl(s.R[7]) < 1e-7L * absl(s.R[6])) {
        s.Rpres[6] = 0;
        s.R[7] = 0.0L;
    }
}

// In a parallel circuit the section's DC gain moves into R[0], and n0 is set to d0 so that the
// stage itself is designed for unity gain. For n0/d0 = 4, Again is 4 and R[0] drops to a quarter.
void parallel_low_pass_gain(const Actcir& a, astage& s, int k, long double& n0, long double d0)
{
    if (a.casc || k > a.nbiq) return;
    s.Sgain = 1.0L;
    s.Again = absl(n0 / d0);
    s.R[0] /= s.Again;
    n0 = d0;
}

namespace {

// The band-pass design B1 ends its stage without the pruning.
constexpr int finished_unpruned = -3;

// Rule A: of two roots of one quantity, both real and positive: the smaller; both real and one
// positive: the larger; otherwise no choice (false).
bool rule_a(const rootl& r, long double& x)
{
    // Roots 2 and 5 give 2; roots -3 and 5 give 5. A single root, as left by a vanished leading
    // coefficient, counts as no choice, and x is then left untouched.
    if (r.or < 2 || !is_real(r.root[1]) || !is_real(r.root[2])) return false;
    const long double a = r.root[1].re, b = r.root[2].re;
    if (a > 0.0L && b > 0.0L) {
        x = minl(a, b);
        return true;
    }
    if (a > 0.0L || b > 0.0L) {
        x = maxl(a, b);
        return true;
    }
    return false;
}

// Rule B: a capacitor from a quadratic that may degenerate to first order.
bool rule_b(const rootl& r, long double& x)
{
    // Testing root[1] alone for being real is enough: complex roots of a quadratic with real
    // coefficients come as a pair.
    if (r.or < 1 || !is_real(r.root[1])) return false;
    if (!(r.root[1].re > 0.0L || (r.or == 2 && r.root[2].re > 0.0L))) return false;
    x = r.or == 1 ? r.root[1].re : maxl(r.root[1].re, r.root[2].re);
    return true;
}

// The low-pass search with a divider: the user's capacitors stay fixed, and R1, R2, the gain
// K' and the divider conductance g are found by Newton's method on the three coefficient
// equations, over a sequence of divider values. False when no pass converged.
bool low_pass_divider_search(Actcir& a, astage& s, long double n0, long double d0, long double d1)
{
    const long double rc = s.rcon1;
    s.Rpres[6] = s.Rpres[7] = s.Rpres[8] = 1;
    const long double X = a.param.cutfr;
    // Everything is normalised to rcon1 and the cut-off frequency, so the unknowns are near 1: x1
    // = rc/R1, x2 = rc/R2, x3 = R7/R6 and g = rc/R8.
    const long double ca = s.C[3] * rc * X, cc = s.C[4] * rc * X;
    const long double P = ca * cc;
    d1 /= X;
    d0 /= X * X;
    n0 /= X * X;
    // The circuit's own s^2 coefficient is ca cc, while the section's is taken as 1, so the
    // targets are scaled by P before they are compared.
    const long double T0 = P * d0, T1 = P * d1, Tn = P * n0;

    long double best = 1e30L;
    long double bx[4] = {0.0L, 1.0L, 1.0L, 0.0L};
    long double bg = 0.0L;
    long double g = 0.0L;
    long double step = 1.0L / 32.0L;
    for (int pass = 0;; ++pass) {
        // Pass 0 tries no divider at all (g = 0); the later passes use 1/32, 1/16, 1/8 and so on.
        // Each pass starts Newton afresh, while the best result is carried across passes.
        if (pass > 0) {
            g = step;
            step *= 2.0L;
        }
        vectorsl x;
        x.clear(3);
        x.e[1] = 1.0L;
        x.e[2] = 1.0L;
        x.e[3] = 0.0L;
        long double e = 1.0L;
        bool singular = false;
        for (int it = 0; it < 100 && (absl(e) > 1e-18L || singular); ++it) {
            const long double x1 = x.e[1], x2 = x.e[2], x3 = x.e[3];
            matrixsl J;
            J.clear(3);
            vectorsl F;
            F.clear(3);
            // F1 and F2 are the constant and s terms of the denominator, F3 is the numerator x1 x2
            // K with K = 1 + x3. J below holds their partial derivatives in the order x1, x2, x3,
            // so a change to an equation needs the matching row changed too.
            F.e[1] = x1 * x2 + g * x2 - T0;
            F.e[2] = ca * (x1 + x2 + g) - cc * x2 * x3 - T1;
            F.e[3] = x1 * x2 * (1.0L + x3) - Tn;
            J.e[1][1] = x2, J.e[1][2] = x1 + g, J.e[1][3] = 0.0L;
            J.e[2][1] = ca, J.e[2][2] = ca - cc * x3, J.e[2][3] = -cc * x2;
            J.e[3][1] = x2 * (1.0L + x3), J.e[3][2] = x1 * (1.0L + x3), J.e[3][3] = x1 * x2;
            const vectorsl dx = solve(J, F);
            singular = dx.n == 0;
            if (singular) continue;
            x -= dx;
            bool scored = true;
            // A value at or below 0 is no usable part, so it restarts at 1 and this iterate is not
            // scored. Only points with all three unknowns positive can become the best.
            for (int i = 1; i <= 3; ++i)
                if (x.e[i] <= 0.0L) {
                    x.e[i] = 1.0L;
                    scored = false;
                }
            if (!scored) continue;
            // The score is the size of the last Newton step, not the remaining error of the
            // equations.
            e = dx.norm1();
            if (e < best) {
                best = e;
                for (int i = 1; i <= 3; ++i) bx[i] = x.e[i];
                bg = g;
            }
        }
        // The search ends at the first divider value that converges fully, so a small g, meaning a
        // large or absent R8, is preferred. Otherwise g doubles up to 32, the first value not
        // below 20, which makes at most 12 passes.
        if (!(absl(best) > 1e-18L && g < 20.0L && pass + 1 < 2000)) break;
    }
    if (best > 1e-6L || best < 1e-30L) return false;
    s.R[1] = rc / bx[1];
    s.R[2] = rc / bx[2];
    if (bx[3] > 0.0L) {
        s.R[7] = rc * bx[3];
        s.R[6] = rc;
    } else {
        s.Rpres[6] = s.Rpres[7] = 0;
        s.R[7] = 0.0L;
    }
    if (bg != 0.0L) {
        s.R[8] = rc / bg;
        s.Rpres[8] = 1;
    } else {
        s.Rpres[8] = 0;
    }
    return true;
}

// R[1] = rcon1 and R[2] = rho rcon1 with a follower: the low pass's fixed free parameters.
void unit_input_resistors(astage& s, long double rho)
{
    s.R[1] = s.rcon1;
    s.R[2] = rho * s.rcon1;
    s.R[7] = 0.0L;
}

// Chooses among three forms by n0/d0: a follower for 1, a follower with R[8] as input divider
// below 1, and an amplifier with gain K = n0/d0 above 1. The denominator is taken as monic; D[2]
// is not read.
int low_pass(Actcir& a, stage_inputs& in, single_amp_section& sec)
{
    astage& s = a.stages[in.k];
    const long double rc = s.rcon1;
    const long double rho = 1.0L;
    long double n0 = sec.N[0];
    const long double d0 = sec.D[0], d1 = sec.D[1];
    parallel_low_pass_gain(a, s, in.k, n0, d0);
    if (given(s, 1)) s.C[4] = s.ucap[1];
    if (given(s, 2)) s.C[3] = s.ucap[2];
    // One given capacitor is enough for this path; the other then keeps the value the stage
    // already holds.
    const bool user = given(s, 1) || given(s, 2);
    // The search restores the whole stage when it fails.
    const auto saved = std::make_unique<astage>(s);
    bool search = false;
    long double x = 0.0L;

    if (absl(n0 / d0 - 1.0L) < 1e-5L) {
        if (user) {
            s.Rpres[6] = s.Rpres[7] = s.Rpres[8] = 0;
            s.R[7] = 0.0L;
            // For a follower P is R1 R2 and S is R1 + R2, so the two resistors are the roots of
            // x^2 - S x + P. They are real only when C4 is at least 4 (d0/d1^2) C3; with d0/d1^2 =
            // 1 that means C4 >= 4 C3. Otherwise the search takes over.
            const long double P = 1.0L / (d0 * s.C[3] * s.C[4]);
            const long double S = P * d1 * s.C[4];
            if (rule_a(quadratic_roots(1.0L, -S, P), x)) {
                s.R[1] = x;
                s.R[2] = S - x;
            } else {
                search = true;
            }
        } else {
            unit_input_resistors(s, rho);
            s.C[4] = (rho + 1.0L) / (rho * rc * d1);
            // The follower's poles are the denominator's (n0 may differ from d0 within 1e-5).
            s.C[3] = 1.0L / (d0 * rho * rc * rc * s.C[4]);
        }
    } else if (absl(n0 / d0) - 1.0L < 1e-5L) {
        if (user) {
            // P is again R1 R2, but S is now the conductance sum G1 + G2 + G8 and T is G2 (G1 +
            // G8). The roots are therefore G2 and G1 + G8, and x is a conductance, not a
            // resistance as in the case above.
            const long double P = 1.0L / (n0 * s.C[3] * s.C[4]);
            const long double S = s.C[4] * d1;
            const long double T = d0 * s.C[3] * s.C[4];
            s.Rpres[6] = s.Rpres[7] = 0;
            s.R[7] = 0.0L;
            const rootl r = quadratic_roots(1.0L, -S, T);
            if (rule_a(r, x)) {
                s.R[2] = 1.0L / x;
                s.R[1] = P / s.R[2];
                s.R[8] = 1.0L / (S - 1.0L / s.R[2] - 1.0L / s.R[1]);
                if (s.R[8] < 0.0L || s.R[2] < 0.0L) {
                    s.R[2] = 1.0L / maxl(r.root[1].re, r.root[2].re);
                    s.R[1] = P / s.R[2];
                    s.R[8] = 1.0L / (S - 1.0L / s.R[2] - 1.0L / s.R[1]);
                }
                s.Rpres[8] = 1;
            } else {
                search = true;
            }
        } else {
            unit_input_resistors(s, rho);
            // R1 and R8 divide the input by h / (1 + h) = n0/d0. For n0/d0 = 0.5, h is 1 and R8
            // equals rcon1.
            const long double h = n0 / (d0 - n0);
            s.R[8] = h * rc;
            s.C[4] = (rho + h + h * rho) / (h * rho * d1 * rc);
            s.C[3] = 1.0L / (n0 * rho * rc * rc * s.C[4]);
            s.Rpres[8] = 1;
        }
    } else {
        s.R[1] = rc;
        s.R[2] = rho * rc;
        // R[6] must already hold rcon1, which synthesize_sallen_key sets before it calls the
        // design. For n0/d0 = 2 this gives R7 = R6 and K = 2.
        s.R[7] = (n0 / d0 - 1.0L) * s.R[6];
        s.Rpres[8] = 0;
        const long double kp = s.R[7] / s.R[6];
        if (user) {
            // W is G1 G2. Replacing G1 by W/x in the equation for d1 leaves a quadratic in x = G2,
            // and R1 then follows from W.
            const long double W = d0 * s.C[3] * s.C[4];
            const long double U = 1.0L / (s.C[4] * d1);
            const long double V = U - kp / (s.C[3] * d1);
            if (rule_a(quadratic_roots(V, -1.0L, W * U), x)) {
                s.R[2] = 1.0L / x;
                s.R[1] = 1.0L / (s.R[2] * W);
            } else {
                search = true;
            }
        } else {
            // M is the product C3 C4 that d0 demands. With kp above 0 the first and last
            // coefficients have opposite signs, so exactly one root is positive, and that root is
            // C4.
            const long double M = 1.0L / (rho * rc * rc * d0);
            if (rule_b(quadratic_roots(-kp / M, -d1 * rho * rc, 1.0L + rho), x)) {
                s.C[4] = x;
                s.C[3] = M / x;
            } else {
                // Equal time constants.
                s.C[4] = 1.0L / (s.R[1] * s.Wo);
                // With R1 C4 = R2 C3 = 1/Wo the value of d0 is already met, and R2 is what remains
                // to be fitted to d1.
                s.R[2] = 1.0L / ((d1 - (1.0L - s.R[7] / s.R[6]) * s.Wo) * s.C[4]);
                s.C[3] = 1.0L / (s.R[2] * s.Wo);
            }
        }
    }
    // The search runs only for given capacitors. It changes presence marks before it knows whether
    // it succeeds, hence the copy that is put back on failure.
    if (search && !low_pass_divider_search(a, s, n0, d0, d1)) {
        s = *saved;
        return stage_failed;
    }
    s.Rpres[1] = s.Rpres[2] = s.Cpres[3] = s.Cpres[4] = s.Rpres[7] = 1;
    // A follower needs no resistor from N to ground, so R[6] counts as present only when R[7] is
    // not 0.
    s.Rpres[6] = s.R[7] != 0.0L;
    return stage_continue;
}

// Mirrors the low pass with resistors and capacitors exchanged: a follower for n2 = 1, C[8] as a
// capacitive input divider below 1, and amplifier gain K = n2 above 1. There is no numeric search
// here, so given capacitors that do not fit fail the stage.
int high_pass(Actcir& a, stage_inputs& in, single_amp_section& sec)
{
    astage& s = a.stages[in.k];
    const long double rc = s.rcon1;
    const long double rhoc = 1.0L;
    const long double n2 = sec.N[2], d2 = sec.D[2], d1 = sec.D[1], d0 = sec.D[0];
    if (!given(s, 1) && !given(s, 2) && !given(s, 3)) {
        s.C[1] = 1.0L / (rc * s.Wo);
        s.C[2] = rhoc * s.C[1];
    }
    s.R[3] = rc;
    s.R[7] = 0.0L;
    if (given(s, 1)) s.C[1] = s.ucap[1];
    if (given(s, 2)) s.C[2] = s.ucap[2];
    const bool user = given(s, 1) || given(s, 2);

    if (absl(n2 - 1.0L) < 1e-5L) {
        if (user) {
            s.R[3] = (1.0L / s.C[1] + 1.0L / s.C[2]) / d1;
        } else {
            s.C[1] = (1.0L + rhoc) / (rhoc * s.R[3] * d1);
            s.C[2] = rhoc * s.C[1];
        }
        s.R[4] = 1.0L / (d0 * s.C[1] * s.C[2] * s.R[3]);
    } else if (absl(n2) - 1.0L < 1e-5L) {
        s.Cpres[8] = 1;
        if (user) {
            // Dividing by d0 makes the coefficients products of parts: n2p is C1 C2 R3 R4, so B is
            // R3 R4 and A is C8 R3 R4. The s term is then R4 (C1 + C2 + C8), which yields R4 first
            // and R3 from B.
            const long double n2p = n2 / d0, d2p = d2 / d0, d1p = d1 / d0;
            const long double A = (d2p - n2p) / s.C[2];
            const long double B = n2p / (s.C[1] * s.C[2]);
            s.C[8] = A / B;
            s.R[4] = d1p / (s.C[1] + s.C[2] + s.C[8]);
            s.R[3] = B / s.R[4];
        } else {
            // ar is the ratio C8/C1. For d2 = 1 and n2 = 0.5 it is 1, so C8 equals C1 and the
            // input is halved.
            const long double ar = (d2 - n2) / n2;
            s.C[1] = (ar + rhoc + 1.0L) / (rhoc * s.R[3] * d1 / n2);
            s.C[2] = rhoc * s.C[1];
            s.C[8] = ar * s.C[1];
            s.R[4] = 1.0L / ((d0 / n2) * s.R[3] * s.C[1] * s.C[2]);
        }
    } else {
        const long double kp = n2 - 1.0L;
        s.R[7] = kp * s.R[6];
        if (user) {
            // P is G3 G4, and the unknown of the quadratic is G3. With kp and d1 above 0 the
            // product of the roots is negative, so taking the larger root picks the positive one.
            const long double P = d0 * s.C[1] * s.C[2];
            const long double Z = -kp / (s.C[1] * d1);
            const long double r = (1.0L / s.C[1] + 1.0L / s.C[2]) / d1;
            const rootl q = quadratic_roots(r, -1.0L, P * Z);
            if (q.or < 2 || !is_real(q.root[1]) || !is_real(q.root[2])) return stage_failed;
            if (!(q.root[1].re > 0.0L || q.root[2].re > 0.0L)) return stage_failed;
            s.R[3] = 1.0L / maxl(q.root[1].re, q.root[2].re);
            s.R[4] = 1.0L / (s.R[3] * P);
        } else {
            long double x = 0.0L;
            // The unknown is C1, with C2 tied to it by rhoc and R4 eliminated through d0.
            if (rule_b(quadratic_roots(s.R[3] * kp * rhoc * d0, d1, -(rhoc + 1.0L) / (s.R[3] * rhoc)), x)) {
                s.C[1] = x;
                s.C[2] = rhoc * x;
                s.R[4] = 1.0L / (d0 * s.R[3] * s.C[1] * s.C[2]);
            } else {
                s.C[2] = 1.0L / (s.R[3] * s.Wo);
                // Equal time constants R3 C2 = R4 C1 = 1/Wo satisfy d0, and C1 is then fitted to
                // d1.
                s.C[1] = 1.0L / ((d1 - (1.0L - s.R[7] / s.R[6]) * s.Wo) * s.R[3]);
                s.R[4] = 1.0L / (s.C[1] * s.Wo);
            }
        }
    }
    s.Rpres[7] = s.Rpres[4] = s.Rpres[3] = s.Cpres[2] = s.Cpres[1] = 1;
    s.Rpres[6] = s.R[7] != 0.0L;
    return stage_continue;
}

// Band-pass design A: the user fixed C[8] or C[2]. The gain ratio K' starts at 1 (the frame's
// reset R[7] = R[6] = rcon1), whatever an earlier run left, so that a synthesis is reproducible;
// it doubles while the quadratic has no real root.
bool band_pass_given_capacitors(astage& s, long double n1, long double d0, long double d1)
{
    const long double rc = s.rcon1;
    if (given(s, 1)) s.C[8] = s.ucap[1];
    if (given(s, 2)) s.C[2] = s.ucap[2];
    long double kp = 1.0L;
    s.R[7] = kp * rc;
    long double h = 0.0L, r1 = 0.0L, U = 0.0L;
    for (int refused = 0;; ++refused) {
        // From n1 = K / (R1 C8), so R1 grows with every doubling of the gain ratio.
        r1 = (1.0L + kp) / (n1 * s.C[8]);
        U = r1 * r1 * d0 * s.C[2] * s.C[8];
        const long double V = r1 * d1 - 1.0L / s.C[8];
        const long double W = 1.0L / s.C[2] + 1.0L / s.C[8];
        if (kp == 0.0L) {
            h = V / (U * W - V);
            break;
        }
        // The unknown is R1/R4, the inverse of h. Only a real root is demanded here; a negative h
        // gives a negative R4, which realisable rejects later.
        const rootl r = quadratic_roots(kp / s.C[8], kp / s.C[8] + V, V - U * W);
        if (r.or >= 1 && is_real(r.root[1])) {
            h = r.or == 2 ? maxl(1.0L / r.root[1].re, 1.0L / r.root[2].re) : 1.0L / r.root[1].re;
            break;
        }
        // Ratios from 1 to 2^21 are tried before giving up.
        if (refused >= 21) return false;
        kp *= 2.0L;
        s.R[7] = kp * rc;
    }
    // ar is R3/R1 and follows from d0, since U = (1 + 1/h) / ar.
    const long double ar = (1.0L / h + 1.0L) / U;
    s.R[1] = r1;
    s.R[3] = ar * r1;
    s.R[4] = h * r1;
    return true;
}

// Band-pass design B2. False when no positive capacitor exists.
bool band_pass_b2(astage& s, long double n1, long double d0, long double d1)
{
    const long double rc = s.rcon1;
    const long double s8 = sqrtl_safe(absl(8.0L * d0));
    long double h = 0.0L;
    // h is R4/R1, chosen so that the quadratic for C8 below has discriminant zero: n1 + h d1 = h
    // s8. The other branch uses the opposite sign of s8.
    if (s8 != d1 && n1 / (s8 - d1) > 0.0L) {
        h = n1 / (s8 - d1);
    } else {
        const long double q = s8 + d1;
        h = -n1 / (q == 0.0L ? 1.0L : q);
    }
    if (h > 0.0L) {
        s.C[8] = -1.0L;
        s.R[4] = h * s.R[1];
        const rootl r = quadratic_roots(2.0L * h * s.R[1] * s.R[4] * d0, -(h + 1.0L) * s.R[1] * (n1 + h * d1), (h + 1.0L) * (h + 1.0L));
        for (int i = 1; i <= r.or; ++i) {
            const complexl z = r.root[i];
            // The two roots coincide by the choice of h, so rounding can split them into a complex
            // pair with a tiny imaginary part. A strict test for real roots would lose them, hence
            // the relative tolerance.
            if (absl(z.im) < 1e-5L * absl(z.re) && z.re > 0.0L) s.C[8] = maxl(s.C[8], z.re);
        }
        if (s.C[8] <= 0.0L) return false;
        const long double K = n1 * s.R[1] * s.C[8];
        // K is the amplifier gain the section asks for. The circuit gives K = 1 + R7/R6, so a K
        // below 1 cannot be built with positive parts and the follower design takes over. With n1
        // = d1 that design would have no finite R3.
        if (K >= 1.0L || n1 == d1) {
            s.C[2] = s.C[8];
            const long double q = h * d0 * s.R[1] * s.C[2] * s.C[8];
            s.R[3] = (h + 1.0L) / (q == 0.0L ? 1.0L : q);
        } else {
            // Built for K = 1.
            s.C[8] = s.C[2] = 1.0L / (n1 == 0.0L ? 1.0L : n1 * s.R[1]);
            const long double q = (d1 - n1) * s.C[8];
            s.R[3] = 2.0L / (q == 0.0L ? 1.0L : q);
            const long double t = d0 * rc * s.R[3] * s.C[8] * s.C[8];
            s.R[4] = rc / (t - 1.0L);
        }
        return true;
    }
    s.R[6] = s.R[4] = s.R[1] = rc;
    for (const long double ratio : {1.0L, 0.1L}) {
        // Here R4 = R1 and the unknown is C8, with C2 = ratio C8. Real roots need (d1 + n1)^2 >= 4
        // (1 + ratio) d0, so going from ratio 1 to 0.1 lowers the limit from 8 d0 to 4.4 d0.
        const rootl r = quadratic_roots((1.0L + ratio) * d0 * s.R[1] * s.R[1], -2.0L * s.R[1] * (d1 + n1), 4.0L);
        const long double c8 = largest_positive_real_root(r, -1.0L);
        if (c8 <= 0.0L) continue;
        s.C[8] = c8;
        s.C[2] = ratio * c8;
        const long double q = d0 * s.R[1] * s.C[2] * s.C[8];
        s.R[3] = 2.0L / (q == 0.0L ? 1.0L : q);
        return true;
    }
    // No positive real capacitor for either ratio: the section cannot be built this way.
    s.C[8] = -1.0L;
    return false;
}

int band_pass(Actcir& a, stage_inputs& in, single_amp_section& sec)
{
    astage& s = a.stages[in.k];
    const long double rc = s.rcon1;
    long double n1 = sec.N[1];
    const long double d0 = sec.D[0], d1 = sec.D[1];
    // In a parallel circuit the stage is designed for a centre gain n1/d1 of 0.5 and R[0] makes up
    // the rest: a section gain of 2 multiplies R[0] by 0.25.
    if (!a.casc && in.k <= a.nbiq) {
        s.Sgain = 0.5L;
        s.Again = absl(n1 / d1);
        s.R[0] = s.Sgain / s.Again * s.R[0];
        n1 = s.Sgain * d1;
    }
    if (sec.nD == 2) {
        if (given(s, 1) || given(s, 2)) {
            if (!band_pass_given_capacitors(s, n1, d0, d1)) return stage_failed;
        } else {
            s.R[6] = s.R[1] = rc;
            bool done = false;
            // Design B1 is a follower with C2 = j C8. The limit keeps d1 - n1, a divisor of R3,
            // well away from 0.
            if (n1 < 0.75L * d1) {
                s.C[8] = 1.0L / (n1 * s.R[1]);
                for (int j = 1; j <= 10 && !done; ++j) {
                    s.R[3] = (j + 1.0L) / (j * (d1 - n1) * s.C[8]);
                    const long double T = d0 * rc * s.R[3] * j * s.C[8] * s.C[8];
                    // T is 1 + R1/R4 and grows in proportion to j + 1; the bound keeps R4 below 20
                    // rcon1. If T is 0.5 at j = 1, then j = 3 gives 1.0 and is refused, while j =
                    // 4 gives 1.25, so R4 = 4 rcon1 and C2 = 4 C8.
                    if (T > 1.05L) {
                        s.R[4] = rc / (T - 1.0L);
                        s.C[2] = j * s.C[8];
                        s.R[7] = 0.0L;
                        s.Cpres[8] = s.Cpres[2] = s.Rpres[3] = s.Rpres[4] = s.Rpres[7] = s.Rpres[1] = 1;
                        done = true;
                    }
                }
            }
            if (done) return finished_unpruned;
            if (!band_pass_b2(s, n1, d0, d1)) return stage_failed;
        }
    }
    // n1 R1 C8 is the gain K, so this holds for both remaining designs and reproduces the ratio kp
    // found for given capacitors. A K below 1 makes R7 negative, and the stage then fails in
    // realisable.
    s.R[7] = (n1 * s.R[1] * s.C[8] - 1.0L) * s.R[6];
    // The K = 1 form of design B2 leaves only a rounding residue here, possibly negative; clearing
    // it makes the stage a true follower.
    if (absl(s.R[7]) < 1e-6L * rc) s.R[7] = 0.0L;
    s.Cpres[8] = s.Rpres[7] = s.Rpres[4] = s.Rpres[3] = s.Cpres[2] = s.Rpres[1] = 1;
    s.Rpres[6] = s.R[7] != 0.0L;
    return stage_continue;
}

}  // namespace

// The numerator selects the design: constant for low pass, full order for high pass, in between
// for band pass, the last two only if monomial() holds. Everything else goes to
// sallen_key_notch_stage, whose result is returned as it is, without the check and pruning below.
int synthesize_sallen_key(Actcir& a, polyml&, stage_inputs& in)
{
    astage& s = a.stages[in.k];
    // Must come before the designs, which scale R[7] by R[6] and divide by it.
    s.R[6] = s.rcon1;
    single_amp_section sec = section_of(in);
    int r;
    if (sec.nN == 0)
        r = low_pass(a, in, sec);
    else if (sec.nN == sec.nD && sec.monomial())
        r = high_pass(a, in, sec);
    else if (sec.nN >= 1 && sec.nN < sec.nD && sec.monomial())
        r = band_pass(a, in, sec);
    else
        return sallen_key_notch_stage(a, in, sec);
    if (r != stage_continue && r != finished_unpruned) return r;
    // A zero divisor or a missing root shows as a non-finite, negative or zero element: the
    // section has not been realised.
    if (!realisable(s)) return stage_failed;
    if (r == stage_continue) prune_sallen_key(s, sec.nD);
    return stage_continue;
}
