// GIC stages (kind 7): the two-amplifier generalised impedance converter. In a GIC biquad every
// section becomes one stage with closed-form values chosen by the section's shape (low pass,
// high pass, band pass, notch or all-pass, high-pass notch, low-pass notch, third order). In a
// GIC ladder (`lfdnr`) stages 1..nbiq - nall carry one element each of the simulated LC ladder,
// which the ladder set-up stored in the stage's `stsiz`, `sttc`, `sttl`, `stori`, `sttyp`,
// `stpassiz` and `ipas`; the stages behind the ladder are ordinary GIC sections.
//
// Positions (see response_gic.cpp): the chain 3, 4, 5, 6 runs P1 - X1 - M - X2 - P2; 1 and 8
// feed P1 and P2 from the input, 2 and 7 tie them to ground. Realised transfer: +N/D.

#include <cmath>

#include "active/stage_support.h"
#include "circuit/open_load.h"
#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"

namespace {

// The pair from Q: two equal capacitors Ca = Cb and the resistor Rq that sets b1.
void pair_from_q(astage& s, int ca, int cb, int rq, long double u, long double b1, long double Rc)
{
    if (u > 0.0L) {
        s.C[ca] = s.C[cb] = u;
        s.R[rq] = 1.0L / (s.C[ca] * b1);
    } else {
        s.R[rq] = s.Q * Rc;
        s.C[ca] = s.C[cb] = 1.0L / (s.R[rq] * b1);
    }
}

void mark_r(astage& s, std::initializer_list<int> slots)
{
    for (int i : slots) s.Rpres[i] = 1;
}

void mark_c(astage& s, std::initializer_list<int> slots)
{
    for (int i : slots) s.Cpres[i] = 1;
}

// Square root that gives 0 for 0 and an infinite value for a negative argument.
long double root_or_infinite(long double x)
{
    if (x == 0.0L) return 0.0L;
    if (x < 0.0L) return HUGE_VALL;
    return sqrtl(x);
}

// The ladder stage with a preferred capacitor: the values kept from the previous run are
// rescaled so that the capacitor takes the preferred value.
void rescale_ladder_stage(astage& s, long double u)
{
    if (s.Cpres[4] && s.Cpres[6]) {
        const long double f = u / s.C[4];
        s.R[5] /= f * f;
        s.C[4] = s.C[6] = u;
    } else if (s.Cpres[3] && s.Cpres[5]) {
        const long double f = u / s.C[3];
        s.R[4] /= f * f;
        s.C[3] = s.C[5] = u;
    } else if (s.Cpres[4] && s.Rpres[6]) {
        const long double f = u / s.C[4];
        s.R[5] /= f;
        s.C[4] = u;
    }
}

void set_r(astage& s, int i, long double v, bool present)
{
    s.R[i] = v;
    s.Rpres[i] = present;
}

void set_c(astage& s, int i, long double v, bool present)
{
    s.C[i] = v;
    s.Cpres[i] = present;
}

// One element of the simulated ladder mapped onto the stage's slots, in normalised values.
// Returns false when the element cannot be mapped.
bool map_ladder_element(const Actcir& a, astage& s, int k, int L)
{
    const long double S = s.stsiz;
    const long double Tc = s.sttc;
    const long double Tl = s.sttl;
    const long double rg = a.rg;
    const long double rl = a.rl;
    const bool first = k == 1;
    const bool last = k == L;
    const bool notop = a.notopcap;
    // The load element of the last ladder stage: slot 10 when slot 1 is in use, else 2.
    auto load_slot = [&] { return (s.Rpres[1] || s.Cpres[1]) ? 10 : 2; };
    const bool cond_b = rg > 0.0L && !calvera::loads::taken_as_open_load(rg, rl);
    const bool cond_a = rg == 0.0L || cond_b;
    const bool cond_c = rg != 0.0L || rl < 0.0L;
    auto load_r = [&](bool cond) {
        if (last && cond) put_r(s, load_slot(), 1.0L);
    };
    auto load_c = [&](bool cond) {
        if (last && cond) put_c(s, load_slot(), 1.0L);
    };
    auto ones = [&](std::initializer_list<int> slots) {
        for (int i : slots) put_r(s, i, 1.0L);
    };
    auto inv_or_absent = [&](long double v) {
        if (v == 0.0L)
            set_r(s, 0, 0.0L, false);
        else
            put_r(s, 0, 1.0L / v);
    };

    if (Tc == 0.0L && Tl == 0.0L) {
        if (a.param.lopas) {
            set_r(s, 0, S, S != 0.0L);
            put_c(s, 9, 1.0L);
        } else if (notop) {
            inv_or_absent(S);
            put_c(s, 4, 1.0L);
            ones({3, 5, 6, 7});
        } else {
            put_c(s, 0, S);
            put_r(s, 9, 1.0L);
        }
        return true;
    }
    if (Tc == 0.0L) {
        if (!notop || S == 0.0L) {
            set_c(s, 0, S, S != 0.0L);
            if (first) set_r(s, 0, rg, rg != 0.0L);
            if (!notop) load_r(cond_a);
            put_c(s, 4, Tl);
            ones({3, 5, 6, 7});
        } else {
            put_r(s, 0, 1.0L / S);
            const long double c = sqrtl(absl(Tl));
            put_c(s, 4, c);
            put_c(s, 6, Tl < 0.0L ? -c : c);
            ones({3, 5, 7});
        }
        return true;
    }
    if (Tl == 0.0L) {
        set_r(s, 0, S, S != 0.0L);
        if (first) {
            if (rg == 0.0L)
                s.Cpres[0] = 0;
            else
                put_c(s, 0, 1.0L / rg);
        }
        load_c(cond_a);
        const long double c = sqrtl(absl(Tc));
        put_c(s, 3, c);
        put_c(s, 5, Tc < 0.0L ? -c : c);
        ones({4, 6, 7});
        return true;
    }
    if (s.stori != 0 && s.stori != 1) return false;
    // stori 1 puts the element into slot 2, stori 0 into slot 1.
    const int slot = s.stori == 1 ? 2 : 1;
    if (s.sttyp != 2) {
        set_r(s, 0, S, S != 0.0L);
        // The source resistance in the 1/s-scaled ladder is a capacitor of 1 / rg, as in the
        // other rows that put it into C[0] (a value of rg is right only for rg = 1).
        if (first) set_c(s, 0, rg != 0.0L ? 1.0L / rg : 0.0L, rg != 0.0L);
        load_c(cond_b);
        put_r(s, slot, Tl);
        const long double c = sqrtl(absl(Tc));
        put_c(s, 3, c);
        put_c(s, 5, Tc < 0.0L ? -c : c);
        ones({4, 6, 7});
        return true;
    }
    if (notop) {
        inv_or_absent(S);
        if (s.stori == 1) {
            if (first && rg != 0.0L) put_c(s, 0, 1.0L / rg);
            load_c(cond_b);
        }
        put_r(s, slot, 1.0L / Tc);
        const long double c = sqrtl(absl(Tl));
        put_c(s, 4, c);
        // A negative Tl takes the sign that makes the stage's impedance the ladder element's.
        put_c(s, 6, Tl < 0.0L ? -c : c);
        ones({3, 5, 7});
        return true;
    }
    set_c(s, 0, S, S != 0.0L);
    if (first) set_r(s, 0, rg, rg != 0.0L);
    load_r(s.stori == 1 ? cond_c : cond_a);
    put_c(s, slot, Tc);
    put_c(s, 4, Tl);
    ones({3, 5, 6, 7});
    return true;
}

int ladder_stage(Actcir& a, stage_inputs& in, int L)
{
    astage& s = a.stages[in.k];
    const long double u = s.ucap[1];
    if (u > 0.0L) {
        rescale_ladder_stage(s, u);
        return stage_ok;
    }
    if (s.ipas != 0) put_r(s, 11, s.stpassiz);
    if (!map_ladder_element(a, s, in.k, L)) return stage_failed;
    const long double Rc = in.Rc;
    const long double X = a.param.cutfr;
    for (int i = 0; i <= 11; ++i) {
        if (s.Rpres[i]) s.R[i] *= Rc;
        if (s.Cpres[i]) s.C[i] = s.C[i] / Rc / X;
    }
    return stage_continue;
}

int third_order(Actcir& a, astage& s, stage_inputs& in, long double u)
{
    long double* A = in.a;
    long double* B = in.b;
    if (A[2] == 0.0L || A[0] == B[0] || A[2] == B[2]) return stage_gic_third_order;
    const long double X = a.param.cutfr;
    const long double Rc = in.Rc;
    for (int i = 0; i <= 3; ++i) {
        const long double f = powl(X, static_cast<long double>(3 - i));
        A[i] /= f;
        B[i] /= f;
    }
    for (long double* v : {&A[0], &A[2], &B[0], &B[1], &B[2]}) *v /= B[3];
    B[3] = 1.0L;
    const long double w4 = A[2];
    const long double w3 = (B[2] - A[2]) / 2.0L;
    const long double w2 = w3 * B[0] / (A[0] - B[0]);
    const long double w5 = (B[1] - B[0] / w4 - w3 * w4) / w3;
    const long double w1 = B[0] / (w5 * w2 * w4);

    long double v[22] = {};
    for (int i = 1; i <= 10; ++i) v[i] = 1.0L;
    v[2] = 0.0L;  // symbol 21 stays 0 as well
    v[4] = w1;
    v[6] = w2;
    v[7] = w3;
    v[9] = w4;
    v[1] = w5;
    const long double scale = u > 0.0L ? u / s.C[10] : 1.0L;
    for (int i = 1; i <= 21; ++i) {
        const int slot = i;
        if (v[i] == 0.0L) {
            s.Rpres[slot] = s.Cpres[slot] = 0;
        } else if (i == 3 || i == 8 || i == 10) {
            s.C[slot] = scale * v[i] / (Rc * X);
            s.Cpres[slot] = 1;
            s.Rpres[slot] = 0;
        } else {
            s.R[slot] = Rc / (scale * v[i]);
            s.Rpres[slot] = 1;
            s.Cpres[slot] = 0;
        }
    }
    return stage_continue;
}

// The GIC biquad forms; the first that fits is used.
int biquad_forms(Actcir& a, astage& s, stage_inputs& in)
{
    long double* A = in.a;
    long double* B = in.b;
    const int m = in.num_order;
    const int n = in.den_order;
    const long double Rc = in.Rc;
    const long double u = s.ucap[1];
    const long double X = a.param.cutfr;

    if (m == 0 && n == 2) {
        pair_from_q(s, 3, 5, 5, u, B[1], Rc);
        const long double g = A[0] / B[0];
        if (g < 2.0L) {
            if (absl(2.0L - g) < 1e-8L) {
                s.R[4] = 1.0L / (B[0] * Rc * s.C[3] * s.C[5]);
            } else {
                put_r(s, 2, Rc * g / (2.0L - g));
                s.R[4] = (1.0L / Rc + 1.0L / s.R[2]) / (B[0] * s.C[3] * s.C[5]);
            }
        } else if (g > 2.0L) {
            s.R[6] = 1.0L / (B[0] * Rc * s.C[5] * s.C[3]);
            s.R[1] = s.R[7] = s.R[6] / (g - 1.0L);
        }
        mark_r(s, {1, 4, 5, 6, 7});
        mark_c(s, {3, 5});
        return stage_continue;
    }
    if (m == 2 && A[1] == 0.0L && A[0] == 0.0L) {
        const long double h = A[2] / B[2];
        if (u > 0.0L) s.C[1] = s.C[4] = u;
        if (h > 1.000001L) {
            pair_from_q(s, 1, 4, 2, u, B[1], Rc);
            s.R[6] = (h - 1.0L) * Rc;
        } else {
            const long double f = 2.0L / A[2];
            B[2] *= f;
            B[1] *= f;
            B[0] *= f;
            pair_from_q(s, 1, 4, 2, u, B[1], Rc);
            put_c(s, 2, (2.0L - h) * s.C[1] / h);
        }
        s.R[5] = s.R[6] / (s.C[1] * s.C[4] * Rc * Rc * B[0]);
        mark_r(s, {2, 3, 5, 6, 7});
        mark_c(s, {1, 4});
        return stage_continue;
    }
    if (m == 1 && A[0] == 0.0L) {
        const long double h = A[1] / B[1];
        bool final_step = true;
        if (u > 0.0L) {
            const double r = static_cast<double>(u / s.C[2]);
            s.C[2] = s.C[4] = u;
            if (h > 1.2L) {
                s.R[1] = 1.0L / (s.C[2] * B[1]);
                s.R[6] = (h - 1.0L) * Rc;
            } else if (h > 0.6L) {
                for (int i : {1, 2, 3, 5, 6, 7}) s.R[i] /= r;
                final_step = false;
            } else {
                s.R[1] = ((2.0L - h) / h + 1.0L) / (s.C[2] * B[1]);
                put_r(s, 2, h * s.R[1] / (2.0L - h));
            }
        } else {
            s.R[1] = s.Q * Rc;
            s.Rpres[2] = 1;
            if (h > 1.2L) {
                s.C[2] = s.C[4] = 1.0L / (s.R[1] * B[1]);
                s.Rpres[2] = 0;
                s.R[6] = (h - 1.0L) * Rc;
            } else if (h > 0.6L) {
                s.R[1] = 2.0L * s.R[1];
                s.R[3] = s.R[7] = Rc;
                s.R[2] = s.R[1];
                s.C[2] = s.C[4] = 1.0L / (sqrtl(absl(B[0])) * Rc);
                s.R[5] = s.R[6] = (2.0L * h - 1.0L) * Rc;
                final_step = false;
            } else {
                s.R[2] = h * s.R[1] / (2.0L - h);
                s.C[2] = s.C[4] = (1.0L / s.R[1] + 1.0L / s.R[2]) / B[1];
            }
        }
        if (final_step)
            s.R[3] = s.R[5] = Rc * sqrtl(absl(s.R[6] / (s.C[2] * s.C[4] * Rc * Rc * s.R[7] * B[0])));
        mark_r(s, {1, 3, 5, 6, 7});
        mark_c(s, {2, 4});
        return stage_continue;
    }
    if (m == 2 && n == 2 && absl(A[0] / B[0] - A[2] / B[2]) < 0.01L) {
        A[1] /= A[2];
        A[0] /= A[2];
        mark_r(s, {2, 3, 5, 6, 8});
        mark_c(s, {1, 4});
        if (u > 0.0L) s.C[1] = s.C[4] = u;
        if (!(absl(A[0] / B[0] - 1.0L) < 0.01L)) return stage_continue;
        if (absl(A[1] / B[1] + 1.0L) < 0.01L) {
            pair_from_q(s, 1, 4, 2, u, B[1], Rc);
            s.R[5] = 1.0L / (Rc * s.C[1] * s.C[4] * B[0]);
        } else {
            s.Rpres[1] = 1;
            const long double w = root_or_infinite(B[0]);
            const long double f = (A[1] / w + B[1] / w) / 2.0L;
            s.R[2] = Rc / (f - A[1] / 2.0L);
            s.R[1] = Rc / f;
            s.C[1] = s.C[4] = 1.0L / (Rc * w);
            if (u > 0.0L) {
                const long double r = s.C[1] / u;
                s.C[1] = s.C[4] = u;
                for (int i : {1, 2, 3, 5, 6, 8}) s.R[i] *= r;
            }
        }
        return stage_continue;
    }
    if (m == 2 && absl(A[1] / X) > 1e-4L) return stage_gic_numerator;
    if (m == 3 && absl(A[2] / (X * X)) > 1e-4L) return stage_gic_numerator;
    if (n == 2 && A[2] / B[2] > A[0] / B[0]) {
        if (A[2] == 0.0L) return stage_failed;
        A[0] /= A[2];
        pair_from_q(s, 1, 6, 2, u, B[1], Rc);
        s.R[8] = 1.0L / ((B[0] - A[0]) * s.R[2] * s.C[1] * s.C[6]);
        s.R[3] = 1.0L / (s.R[8] * B[0] * s.C[1] * s.C[6]);
        mark_r(s, {2, 3, 4, 5, 8});
        mark_c(s, {1, 6});
        return stage_continue;
    }
    if (n == 2) {
        if (A[2] == 0.0L) return stage_failed;
        A[0] /= A[2];
        if (u > 0.0L) {
            s.C[3] = s.C[8] = u;
            s.R[7] = 1.0L / (B[1] * s.C[3]);
            s.R[1] = B[1] / ((A[0] - B[0]) * s.C[3]);
        } else {
            s.C[3] = s.C[8] = B[1] / ((A[0] - B[0]) * Rc);
            s.R[7] = 1.0L / (B[1] * s.C[3]);
        }
        s.R[6] = 1.0L / (B[0] * s.R[1] * s.C[3] * s.C[8]);
        mark_r(s, {1, 4, 5, 6, 7});
        mark_c(s, {3, 8});
        return stage_continue;
    }
    return third_order(a, s, in, u);
}

}  // namespace

int synthesize_gic(Actcir& a, polyml& /*cascade*/, stage_inputs& in)
{
    astage& s = a.stages[in.k];
    const long double* A = in.a;
    const long double* B = in.b;
    if (in.num_order == 2 && A[1] != 0.0L && A[0] != 0.0L) {
        const bool allpass = nearly_equal(-A[1], B[1], 1e-4) && nearly_equal(A[0], B[0], 1e-4) &&
                             nearly_equal(A[2], B[2], 1e-4);
        const param& p = a.param;
        const bool ladder_band_pass = !p.lopas && !p.hipas && !p.bstop && p.itype == 3 && a.lfdnr;
        if (!allpass && !ladder_band_pass) return stage_gic_off_axis;
    }
    const int L = a.nbiq - a.nall;
    if (a.lfdnr && in.k <= L) return ladder_stage(a, in, L);
    return biquad_forms(a, s, in);
}
