// One-amplifier stages: the non-inverting first-order stage (kind 3), the inverting first-order
// stage (kind 4, the only one that integrates or differentiates), the first-order all-pass
// (kind 5) and the final gain stage (kind 6). Kinds 3 and 4 also build the branches and the
// summing stage of a parallel form, and in switched-capacitor mode fall back to other kinds by
// re-running the frame for their own stage.
//
// Realised transfer (N/D the section times its gain factor): kind 3 gives +N/D, kind 4 -N/D,
// kind 5 the all-pass (b0 - s)/(b0 + s) or (s - b0)/(s + b0) as the section's signs say.

#include <algorithm>

#include "active/stage_support.h"
#include "numeric/guarded.h"
#include "numeric/notice.h"

namespace {

// Parallel-form summing network: the conductance of every summing resistor and their count.
struct summing_network {
    long double gs = 0.0L;
    int count = 0;
};

// The sum is over resistors that earlier stages have already finished, because each parallel
// branch moves its gain into its own R[0]. The summing stage must therefore be built after every
// branch. The direct term of stage 0 counts only when it is marked present.
summing_network summing_conductance(const Actcir& a)
{
    summing_network n;
    const astage& s0 = a.stages[0];
    if (s0.Rpres[0]) {
        n.gs += 1.0L / s0.R[0];
        ++n.count;
    }
    for (int j = 1; j <= a.nbiq && j <= Actcir::max_stage; ++j) n.gs += 1.0L / a.stages[j].R[0];
    n.count += a.nbiq;
    return n;
}

// The preferred-capacitor rescale of the one-amplifier stages (ucap entry 1).
void rescale_preferred(astage& s)
{
    const long double u = s.ucap[1];
    int fixed = 0;
    if (s.Cpres[1])
        fixed = 1;
    else if (s.Cpres[2])
        fixed = 2;
    if (fixed == 0) return;
    // R grows by the factor that C shrinks by, so each RC product and with it the pole and zero
    // frequencies stay put. With C = 2 and u = 1, f is 2: R doubles and C becomes 1. In kind 3,
    // R[3] and R[4] are left alone since only their ratio sets the gain.
    const long double f = s.C[fixed] / u;
    if (s.Rpres[1]) s.R[1] *= f;
    if (s.Rpres[2]) s.R[2] *= f;
    if (fixed == 1 && s.Cpres[2]) s.C[2] /= f;
    s.C[fixed] = u;
}

// The analog equivalent of a switched-capacitor design (Atype 10): the first present capacitor of
// the kind's list becomes rcon1, every RC product kept.
void analog_equivalent(const Actcir& a, astage& s, long double rc, std::initializer_list<int> caps)
{
    if (a.Atype != 10 || a.lswitch) return;
    long double f = 1.0L;
    // The order of the list is a priority: the first present capacitor fixes the factor. If none
    // is present, f stays 1 and nothing changes. With rc = 10 and C = 2, f is 5: C becomes 10 and
    // an R of 100 becomes 20, so RC stays 200.
    for (const int i : caps) {
        if (s.Cpres[i]) {
            f = rc / s.C[i];
            break;
        }
    }
    for (int i = 1; i < astage::elements; ++i) {
        if (s.Rpres[i]) s.R[i] /= f;
        if (s.Cpres[i]) s.C[i] *= f;
    }
}

// Presence by magnitude after a switched-capacitor fit, then the values made relative to the
// stage's feedback capacitor (C[2], else C[4] when `use_c4`).
void sc_presence_and_ratio(astage& s, int last, bool use_c4)
{
    for (int i = 1; i <= last; ++i) {
        // The magnitude is tested because a switched element held in R may be negative, its sign
        // standing for the switching phase. The test comes before the division below, so the
        // threshold applies to the fitted values.
        s.Cpres[i] = absl(s.C[i]) > 1e-6L;
        s.Rpres[i] = absl(s.R[i]) > 1e-6L;
    }
    long double d = 0.0L;
    if (s.Cpres[2])
        d = s.C[2];
    else if (use_c4 && s.Cpres[4])
        d = s.C[4];
    if (d == 0.0L) return;
    for (const int i : {1, 2}) {
        s.C[i] /= d;
        s.R[i] /= d;
    }
}

// Re-runs the frame for stage k as another kind (switched-capacitor fall-backs).
int rerun_as(Actcir& a, polyml& cascade, int k, int kind)
{
    // The nested call prepares the stage again from the cascade, so sign changes made to
    // in.working do not carry over. It also runs the closing steps, which is why callers answer
    // stage_finished: the outer frame then skips close_stage and does not scale the elements
    // twice.
    a.stages[k].type = kind;
    return synthesize_stages(a, cascade, k);
}

// Brings the numerator to the sign this kind can realise, fits the elements to it, then derives
// presence from the fitted magnitudes. A summing stage skips the fit and keeps zero values, which
// the end of the function turns into a plain follower.
int first_order_switched(Actcir& a, polyml& cascade, stage_inputs& in)
{
    const int k = in.k;
    astage& s = a.stages[k];
    const bool summing = !a.casc && k > a.nbiq;
    if (!summing) {
        if (!a.casc) put_c(s, 0, 1.0L);
        polysl& p = in.working.num;
        const int mp = p.or;
        // After this step a constant numerator is negative and a first-order one has a positive z
        // coefficient. Thus 0.4 becomes -0.4, and 0.3 - 0.5z becomes -0.3 + 0.5z; both pass the
        // sign test below, whereas 0.3 + 0.5z keeps its positive constant and is refused.
        if ((mp != 1 && p.co[mp] > 0.0L) || (mp == 1 && p.co[1] < 0.0L)) p.negate();
    }
    // The frame has preset these slots to 1 and rcon1. They must be zeroed, or the presence test
    // by magnitude would take the leftovers for real elements.
    for (int i = 1; i <= 4; ++i) {
        s.R[i] = s.C[i] = 0.0L;
        s.Rpres[i] = s.Cpres[i] = 0;
    }
    if (!summing) {
        const polysl& p = in.working.num;
        const long double q0 = in.working.den.co[0];
        if (q0 > 0.0L || p.co[0] > 0.0L || (p.or != 0 && p.co[1] < 0.0L)) return stage_failed;
        if (!fit_sc_input_elements(in.working, a, k)) {
            if (rerun_as(a, cascade, k, stage_first_order_inverting) != stage_failed) return stage_finished;
            if (rerun_as(a, cascade, k, stage_switched_cap) != stage_failed) return stage_finished;
            return stage_failed;
        }
    }
    sc_presence_and_ratio(s, 4, true);
    if (summing) s.Rpres[1] = 1;
    // A present resistor of value 0 is a direct connection, here giving unity feedback. The
    // closing step skips zero values when it looks for the smallest element and scales, so the 0
    // survives.
    if (!s.Cpres[4] && s.R[4] == 0.0L) {
        s.Rpres[4] = 1;
        s.Cpres[4] = 0;
    }
    if (!s.Cpres[1] && s.R[1] == 0.0L) {
        s.Rpres[1] = 1;
        s.Cpres[1] = 0;
    }
    return stage_continue;
}

// Kind 3, continuous: a divider (positions 1 and 2) into a non-inverting amplifier of gain
// 1 + R[4] / R[3].
int first_order_continuous(Actcir& a, stage_inputs& in)
{
    const int k = in.k;
    astage& s = a.stages[k];
    const int n_sections = a.nbiq;
    const long double rc = in.Rc;
    long double a0 = in.a[0];
    long double a1 = in.a[1];
    const long double b0 = in.b[0];
    const long double b1 = in.b[1];
    const int m = in.num_order;
    const int n = in.den_order;

    if (!a.casc && k <= n_sections) {
        // A parallel branch is built with unity gain; its gain moves into the summing resistor.
        s.Sgain = 1.0L;
        s.Again = a0 / b0;
        // The current into the summing node goes as gain / R[0], so a gain of 4 turns 10k into
        // 2.5k. With a preferred capacitor the frame does not reset R[0], and dividing again on a
        // later run would apply the gain twice.
        if (s.ucap[1] <= 0.0) s.R[0] = s.R[0] / s.Again;
        a0 = b0;
    }
    if (k == n_sections + 1 && n_sections >= 1) {
        const summing_network sum = summing_conductance(a);
        // The factor is rc times the mean summing conductance, which is 1 when all the resistors
        // equal rc. With rc = 10k and resistors of 10k and 5k, gs is 3e-4, count is 2 and the
        // factor is 1.5.
        a0 = a0 * rc * sum.gs / sum.count;
    }
    s.R[2] = s.R[3] = rc;
    long double r = 1.0L;

    if (n == 0) {
        if (b0 == 0.0L) return stage_failed;
        // The gain ratio r = a0 / b0 sets the amplifier (r >= 1) or the divider (r < 1).
        r = snapped(a0 / b0);
        if (r >= 1.0L) {
            s.R[4] = (r - 1.0L) * rc;
            s.R[1] = 0.0L;
        } else if (k <= n_sections) {
            // The divider ratio R[2] / (R[1] + R[2]) must equal r: for r = 0.25, R[1] is 3 rc.
            s.R[1] = (1.0L - r) * rc / r;
            s.R[4] = 0.0L;
        } else {
            // In the summing stage the summing resistors in parallel already form the upper arm of
            // the divider, so only R[2] to ground is added. Two resistors of 10k give g = 2e-4,
            // and r = 0.5 then needs R[2] = 5k, equal to their parallel value.
            long double g = a.stages[0].Rpres[0] ? 1.0L / a.stages[0].R[0] : 0.0L;
            for (int j = 1; j <= n_sections && j <= Actcir::max_stage; ++j)
                if (a.stages[j].R[0] != 0.0L) g += 1.0L / a.stages[j].R[0];
            s.R[2] = r / ((1.0L - r) * g);
            s.R[1] = 0.0L;
            s.R[4] = 0.0L;
        }
        s.Rpres[1] = 1;
        s.Rpres[2] = r < 1.0L;
    } else if (m == 0) {
        if (b0 == 0.0L) {
            show_notice("Error!", "Use S&K or MFB SAB's", "To Implement Integration");
            return stage_failed;
        }
        r = snapped(a0 / b0);
        if (r >= 1.0L) {
            s.C[2] = 1.0L / (rc * b0);
            s.R[4] = (r - 1.0L) * rc;
            s.R[1] = rc;
        } else if (r > 0.75L) {
            // Gain 2 after a divider that halves.
            s.R[2] = s.R[4] = rc;
            // For r = 0.8, t is 0.4 and R[1] is 1.5 rc, and the amplifier's gain of 2 restores
            // 0.8. A divider alone would need R[1] = 0.25 rc, which shrinks towards zero as r
            // nears 1.
            const long double t = a0 / (2.0L * b0);
            s.R[1] = std::max(1e-10L, (1.0L - t) * rc / t);
            s.C[2] = 1.0L / (s.R[1] * a0 / 2.0L);
            s.Rpres[3] = 1;
        } else {
            s.R[2] = rc;
            s.R[4] = 0.0L;
            const long double t = a0 / b0;
            s.R[1] = std::max(1e-10L, (1.0L - t) * rc / t);
            // 1 / (R[1] C[2]) equals a0, and R[2] in parallel with R[1] raises the pole to a0 / t,
            // which is b0.
            s.C[2] = 1.0L / (s.R[1] * a0);
        }
        s.Cpres[2] = s.Rpres[1] = 1;
        s.Rpres[2] = r < 0.999999L;
    } else if (m == 1 && a0 == 0.0L) {
        r = snapped(a1 / b1);
        // t is the total C[1] + C[2] that puts the pole at b0 with R[2] = rc; the share of C[1] in
        // it is the high-frequency gain. For a1 = 0.4 the split is 0.4 t and 0.6 t. From a1 = 1
        // upwards C[1] takes all of t and R[4] supplies the rest of the gain.
        const long double t = 1.0L / (rc * b0);
        if (r > 0.75L && r < 1.0L) {
            s.R[4] = rc;
            s.C[1] = std::min(a1 / 2.0L, 1.0L) * t;
            s.C[2] = t - s.C[1];
            s.Cpres[1] = s.Cpres[2] = s.Rpres[2] = s.Rpres[3] = 1;
        } else {
            s.C[1] = std::min(a1, 1.0L) * t;
            s.C[2] = t - s.C[1];
            s.R[4] = std::max(0.0L, (a1 - 1.0L) * rc);
            s.Rpres[2] = s.Cpres[1] = 1;
            s.Cpres[2] = a1 < 0.999999L;
        }
    } else if (a.lfdnr && k == a.nbiq - a.nall + 1) {
        // With R[1] and R[4] both 0 the stage is a follower of gain 1.
        put_r(s, 1, 0.0L);
        put_r(s, 4, 0.0L);
    } else {
        // A zero and a pole: with gain above 1 the divider is passive, below 1 an RC divider;
        // the gain doubles (and the coefficients halve) until the elements are sensible.
        r = snapped(a1 / b1);
        s.R[2] = rc;
        s.R[4] = std::max(0.0L, (r - 1.0L) * rc);
        bool first = true;
        constexpr int pass_limit = 200;
        int pass = 0;
        // Through all passes the amplifier gain times the reduced a1 and a0 stays equal to the
        // requested numerator. Take a1 = 2 and a0 = 1.9 b0: t is 0.95 b0, too close to the pole,
        // so a1 becomes 0.5, a0 becomes 0.475 b0 and the gain 4. The next pass uses the lower case
        // and accepts R[1] of about 1.1 rc.
        for (;; ++pass) {
            if (pass == pass_limit) {
                show_notice("Error!", "First Order Stage", "Gain Search Did Not Settle");
                return stage_failed;
            }
            if (a1 / b1 >= 1.0L) {
                const long double t = a0 / r;
                if (t >= 0.9L * b0) {
                    a1 = a1 / (2.0L * r);
                    a0 = a0 / (2.0L * r);
                    r = 2.0L * r;
                    s.R[4] = (r - 1.0L) * rc;
                    first = false;
                    continue;
                }
                // R[2] C[1] sets the distance b0 - t between pole and zero, and R[1] C[1] sets the
                // zero at t. As t nears b0 the capacitor would grow without bound, hence the 0.9
                // test above.
                s.C[1] = 1.0L / ((b0 - t) * rc);
                s.R[1] = 1.0L / (s.C[1] * t);
                break;
            }
            if (first) s.R[4] = 0.0L;
            const long double t = a0 / b0;
            s.R[1] = (1.0L - t) * rc / t;
            if (absl(s.R[1]) <= 0.1L * rc) {
                a1 = a1 / 2.0L;
                a0 = a0 / 2.0L;
                r = 2.0L * r;
                // This doubles the gain 1 + R[4] / rc, whatever it was: R[4] = 0 becomes rc (gain
                // 2), then 3 rc (gain 4).
                s.R[4] = 2.0L * (s.R[4] + rc) - rc;
                first = false;
                continue;
            }
            // v is C[1] + C[2]. The share of C[1] is the high-frequency gain a1, and R[1] C[1] =
            // a1 / a0 places the zero.
            const long double v = 1.0L / (a0 * s.R[1]);
            s.C[1] = a1 * v;
            put_c(s, 2, v - s.C[1]);
            break;
        }
        s.Rpres[1] = s.Rpres[2] = s.Cpres[1] = 1;
    }

    s.Rpres[4] = 1;
    if (s.R[4] > 1e-4L * rc) s.Rpres[3] = 1;
    // Below this ratio the gain differs from 1 by less than 0.1 percent, so the pair is dropped
    // and the amplifier becomes a follower. R[4] stays present as the feedback connection.
    if (s.Rpres[3] && absl(s.R[4]) < 0.001L * absl(s.R[3])) {
        s.Rpres[3] = 0;
        s.R[4] = 0.0L;
    }
    if (s.ucap[1] > 0.0) rescale_preferred(s);
    return stage_continue;
}

// Reads the elements directly from the z coefficients: C is an unswitched capacitor, R a switched
// one whose sign gives the phase. The frame later records that sign in iRpos and makes the value
// positive.
int inverting_switched(Actcir& a, polyml& cascade, stage_inputs& in)
{
    const int k = in.k;
    astage& s = a.stages[k];
    if (!a.casc && k > a.nbiq) {
        put_c(s, 2, 1.0L);
        return stage_continue;
    }
    if (!a.casc) put_c(s, 0, 1.0L);
    polysl& p = in.working.num;
    if (p.co[p.or < 0 ? 0 : p.or] > 0.0L) p.negate();
    s.R[1] = s.R[2] = s.C[1] = s.C[2] = 0.0L;
    const int mp = p.or;
    const int nq = in.working.den.or;
    const long double p0 = p.co[0], p1 = p.co[1];
    const long double q0 = in.working.den.co[0];
    if (mp == 0 && nq == 0) {
        s.C[2] = 1.0L;
        s.C[1] = -p0 / q0;
    } else {
        if (mp == 0) {
            s.R[1] = p0;
        } else if (p0 == 0.0L) {
            s.R[1] = -p1;
        } else if (absl(p0) < absl(p1)) {
            // The numerator is split as -(R[1] z + C[1] (z - 1)). For -z + 0.4 this gives C[1] =
            // 0.4 and R[1] = 0.6.
            s.C[1] = p0;
            s.R[1] = -p1 - s.C[1];
        } else {
            s.C[1] = -p1;
            s.R[1] = -p1 - p0;
        }
        if (nq == 0) {
            s.R[2] = q0;
        } else if (q0 == 0.0L) {
            s.R[2] = 1.0L;
        } else if (absl(q0) < 1.0L) {
            // The feedback is split the same way: for z - 0.8, C[2] is 0.8 and R[2] is 0.2, which
            // add up to the leading 1.
            s.C[2] = -q0;
            s.R[2] = 1.0L + q0;
        } else {
            s.C[2] = 1.0L;
            s.R[2] = 1.0L + q0;
        }
        // A capacitor has no switching phase to carry a minus sign, so a negative value cannot be
        // built here. A denominator z + 0.5, for instance, gives C[2] = -0.5 and goes to the
        // biquad kind.
        if (s.C[1] < 0.0L || s.C[2] < 0.0L)
            return rerun_as(a, cascade, k, stage_switched_cap) != stage_failed ? stage_finished : static_cast<int>(stage_failed);
    }
    sc_presence_and_ratio(s, 2, false);
    return stage_continue;
}

// The last stage of a leap-frog chain joins the previous loop stage P.
void last_leapfrog_stage(Actcir& a, astage& s, astage& p, long double carry, long double rc)
{
    const bool lopas = a.param.lopas;
    if (p.ileap == 2 && p.type == stage_akerberg_mossberg) {
        if (lopas) {
            put_r(s, 11, s.R[1]);
        } else {
            put_c(s, 11, 1.0L / carry);
            p.R[13] /= carry;
            p.R[16] /= carry;
        }
    }
    if (a.param.hipas) {
        const long double t = rc * a.param.cutfr;
        s.C[11] = 1.0L / t;
        // Each RC product of the previous stage changes by rc / t = 1 / cutfr, so impedance and
        // frequency are scaled in one pass. With rc = 10k and cutfr = 1000, unit elements become
        // 10k and 1e-7, and RC becomes 1e-3.
        for (int i = 1; i <= 17; ++i) {
            if (p.Rpres[i]) p.R[i] *= rc;
            if (p.Cpres[i]) p.C[i] /= t;
        }
    }
    if (lopas) {
        if (p.ileap == 2 && p.type == stage_akerberg_mossberg) {
            const long double x = sqrt_abs(p.R[17] * p.R[12]);
            const long double y = sqrt_abs(p.R[16] * s.R[11]);
            // f is sqrt(y / x), which brings both resistor pairs to the common geometric mean
            // sqrt(x y) while products across the pairs stay unchanged. With x = 4 and y = 1, f is
            // 0.5 and both means become 2.
            const long double f = sqrt_abs(x * y) / x;
            p.R[17] *= f;
            p.R[12] *= f;
            p.R[16] /= f;
            s.R[11] /= f;
        } else if (p.ileap == 2 && p.type == stage_thomas2) {
            const long double e1 = p.R[16] * s.R[1];
            const long double e2 = p.R[2] * s.R[1];
            // The ratios must be taken before their base resistors are overwritten. The new values
            // keep both products e1 and e2 and make s.R[1] the geometric mean of p.R[2] and
            // p.R[16]: from 1, 4 and 8 for p.R[2], p.R[16] and s.R[1] come 2, 8 and 4, with e1
            // still 32 and e2 still 8.
            const long double q1 = p.R[7] / p.R[2];
            const long double q2 = p.R[13] / p.R[16];
            const long double q3 = p.R[9] / s.R[1];
            p.R[2] = powl_signed(e2 * e2 * e2 / e1, 0.25L);
            p.R[7] = p.R[2] * q1;
            p.R[16] = p.R[2] * e1 / e2;
            p.R[13] = p.R[16] * q2;
            s.R[1] = sqrt_abs(p.R[2] * p.R[16]);
            p.R[9] = s.R[1] * q3;
        }
        if (s.C[2] < 0.0L) {
            s.C[2] = -s.C[2];
            s.R[1] = -s.R[1];
            s.R[2] = -s.R[2];
            if (s.Rpres[11]) s.R[11] = -s.R[11];
        }
    } else if (a.param.hipas && s.C[2] < 0.0L) {
        s.C[2] = -s.C[2];
        s.R[2] = -s.R[2];
        p.R[2] = -p.R[2];
        if (p.Rpres[12]) p.R[12] = -p.R[12];
    }
}

// Kind 4, continuous: an inverting amplifier, input admittance at 1, feedback at 2.
int inverting_continuous(Actcir& a, stage_inputs& in)
{
    const int k = in.k;
    astage& s = a.stages[k];
    const long double rc = in.Rc;
    long double a0 = in.a[0];
    long double a1 = in.a[1];
    long double b0 = in.b[0];
    long double b1 = in.b[1];
    const int m = in.num_order;
    const int n = in.den_order;
    const bool negative = a0 < 0.0L;
    // The designs below work with a positive a0; the sign goes back onto R[1] once its final value
    // is known.
    if (negative) a0 = -a0;
    s.Rpres[8] = s.Rpres[7] = 0;
    if (b0 != 0.0L) s.Rpres[2] = 1;
    if (!a.casc && k <= a.nbiq) {
        s.Sgain = 1.0L;
        s.Again = absl(a0 / b0);
        s.R[0] = s.R[0] / s.Again;
        a0 = b0;
    }
    if (k == a.nbiq + 1) {
        // The summing stage of a parallel form: its feedback resistor sets the overall gain.
        const summing_network sum = summing_conductance(a);
        a0 = rc * sum.gs / sum.count * a0;
        // gs cancels here, leaving rc a0 / (count b0) in terms of the incoming a0. Two branches
        // with a0 = b0 give R[2] = rc / 2. R[1] is 0 because the branches' own R[0] are the input
        // resistors.
        put_r(s, 2, a0 / (sum.gs * b0));
        put_r(s, 1, 0.0L);
        return stage_continue;
    }
    s.R[2] = s.R[7] = rc;
    s.R[8] = rc * in.K8;
    if (m == 0 && n == 1 && b0 == 0.0L) {
        put_r(s, 1, rc);  // integrator
        put_c(s, 2, b1 / (rc * a0));
    } else if (m == 1 && n == 0 && in.a[0] == 0.0L) {
        // The test reads in.a[0] and not a0, since a parallel branch has replaced a0 by b0 above.
        put_r(s, 2, rc);  // differentiator
        put_c(s, 1, a1 / (rc * b0));
    } else if (m == 0 && k <= a.nbiq) {
        if (a.Atype >= 10 && n == 0) {
            put_c(s, 2, 1.0L / rc);
            put_c(s, 1, s.C[2] * a0 / b0);
            s.Rpres[1] = s.Rpres[2] = 0;
        } else {
            // For an order-0 denominator C[2] only serves to compute R[1] = rc b0 / a0 and is not
            // marked present.
            s.C[2] = 1.0L / (b0 * s.R[2]);
            put_r(s, 1, 1.0L / (a0 * s.C[2]));
            s.Rpres[2] = 1;
            s.Cpres[2] = n == 1;
        }
    } else if (m == 1 && a0 == 0.0L) {
        a1 = a1 / b0;
        b1 = b1 / b0;
        b0 = 1.0L;
        put_c(s, 1, a1 / rc);
        put_c(s, 2, b1 / rc);
    } else {
        put_r(s, 1, rc * b0 / a0);
        const long double v = -1.0L / (s.R[1] * a0);
        put_c(s, 1, -a1 * v);
        put_c(s, 2, -v);
    }

    const int chain_end = a.nbiq - a.nall;
    if (a.leap && k <= chain_end) {
        if (s.ucap[1] > 0.0)
            s.C[2] = s.ucap[1] * a.param.cutfr;
        else
            s.C[2] = s.C[1] = 1.0L / rc;
        // For a leap-frog chain stage this block replaces the elements chosen above. They are
        // worked out for a cutoff of 1, with an input resistor for a low-pass and an input
        // capacitor otherwise.
        s.Cpres[2] = s.Rpres[2] = 1;
        s.Rpres[1] = a.param.lopas;
        s.Cpres[1] = !a.param.lopas;
        const double gx = a.cirn >= 0 && a.cirn < Actcir::positions ? a.Gx[a.cirn] : 0.0;
        if (a.param.lopas) {
            s.R[2] = gx / s.C[2];
            if (s.R[2] < 0.0L) {
                // Negating both keeps the product R[2] C[2] = gx. The negative C[2] remains as a
                // mark that last_leapfrog_stage looks for on the chain's last stage.
                s.C[2] = -s.C[2];
                s.R[2] = -s.R[2];
            }
        } else {
            s.R[2] = rc * rc * s.C[2] / gx;
        }
        const astage& prev = a.stages[k - 1];
        if (prev.ileap == 1)
            s.R[1] = *in.leap_carry;
        else if (s.Rpres[1])
            s.R[1] = prev.R[2];
        if (s.Cpres[1]) s.C[1] /= a.param.cutfr;
        // This frequency scaling must follow the computation of R[2], which uses the unscaled
        // C[2]. It also cancels the cutfr factor put on a preferred capacitor, so C[2] ends at
        // exactly ucap[1].
        s.C[2] /= a.param.cutfr;
    } else if (s.ucap[1] > 0.0) {
        rescale_preferred(s);
    }
    if (negative) s.R[1] = -s.R[1];
    analog_equivalent(a, s, rc, {2, 1});
    if (k > 1 && a.leap && k == chain_end) last_leapfrog_stage(a, s, a.stages[k - 1], *in.leap_carry, rc);
    return stage_continue;
}

}  // namespace

int synthesize_first_order(Actcir& a, polyml& cascade, stage_inputs& in)
{
    const int r = a.lswitch ? first_order_switched(a, cascade, in) : first_order_continuous(a, in);
    // stage_finished and stage_failed both leave here: after a re-run the stage belongs to another
    // kind and must not be touched again.
    if (r != stage_continue) return r;
    analog_equivalent(a, a.stages[in.k], in.Rc, {4, 3, 2, 1});
    return stage_continue;
}

int synthesize_first_order_inverting(Actcir& a, polyml& cascade, stage_inputs& in)
{
    if (!a.lswitch) return inverting_continuous(a, in);
    const int r = inverting_switched(a, cascade, in);
    if (r != stage_continue) return r;
    astage& s = a.stages[in.k];
    // The continuous design does this joining itself, so only the switched path needs it here. The
    // call can also rewrite elements of stage k - 1, which therefore has to be built first.
    if (a.leap && in.k > 1 && in.k == a.nbiq - a.nall)
        last_leapfrog_stage(a, s, a.stages[in.k - 1], *in.leap_carry, in.Rc);
    return stage_continue;
}

int synthesize_first_order_allpass(Actcir& a, polyml&, stage_inputs& in)
{
    astage& s = a.stages[in.k];
    if (s.ucap[1] > 0.0) {
        // With a preferred capacitor the frame keeps the stage's earlier elements, so they are
        // only rescaled and not designed anew.
        rescale_preferred(s);
        return stage_continue;
    }
    for (int i = 0; i < astage::elements; ++i) s.Rpres[i] = s.Cpres[i] = 0;
    const long double rc = in.Rc;
    const long double a0 = in.a[0];
    long double a1 = in.a[1];
    const long double b0 = in.b[0];
    if (a.Atype < 10) {
        s.R[4] = rc;
        // The sign of a0 selects which of the two all-pass forms is built. For an exact all-pass,
        // a1 = -a0 / b0, both give R[3] = R[4] = rc at any gain, for the gain factor cancels.
        if (a0 < 0.0L) {
            put_r(s, 2, rc);
            put_c(s, 1, 1.0L / (rc * b0));
            s.R[3] = -a1 / (s.C[1] * a0);
        } else {
            a1 = a1 * b0 / a0;
            put_r(s, 1, rc);
            s.R[3] = -rc / a1;
            put_c(s, 2, 1.0L / (rc * b0));
        }
        s.Rpres[4] = s.Rpres[3] = 1;
    } else {
        put_r(s, 1, rc);
        put_c(s, 2, 1.0L / (rc * b0));
        // Here capacitors take the place of the resistor pair 3 and 4; for an exact all-pass they
        // are equal, both 1 / rc.
        put_c(s, 4, 1.0L / rc);
        put_c(s, 3, -a1 * b0 / (a0 * rc));
    }
    if (in.stage_argument < 0) s.Sgain = 1.0L;
    analog_equivalent(a, s, rc, {4, 3, 2, 1});
    return stage_continue;
}

int synthesize_final_gain(Actcir& a, polyml& cascade, stage_inputs& in)
{
    astage& s = a.stages[in.k];
    const long double rc = in.Rc;
    // The frame has replaced a zero frequency, or that of a stage beyond nbiq, by the cutoff, so w
    // is what the division below relies on. Either branch makes RC = 1 / w: rc = 10k and w = 1000
    // give 1e-7.
    const long double w = cascade.wo[in.k];
    if (in.num_order == 0) {
        put_r(s, 1, rc);
        put_c(s, 2, 1.0L / (rc * w));
    } else {
        put_r(s, 2, rc);
        put_c(s, 1, 1.0L / (rc * w));
    }
    s.Wo = w;
    s.Sgain = 1.0L;
    return stage_continue;
}
