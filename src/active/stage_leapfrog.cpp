// The leap-frog loop stages of low- and high-pass "Leap Frog" filters: every stage of the chain
// (1 .. L, L = nbiq - nall) is a two-integrator loop (kind 2, Thomas 2, or kind 10,
// Akerberg-Mossberg) standing for ladder branches 2k - 1 and 2k, coupled to its neighbours by
// resistors. Stage k's elements come from the ladder table (`Gx`, `Gxc`, `Gxl`, prepared by the
// ladder set-up); the previous stage P = k - 1, whose couplings depend on stage k, is finished
// here too (its scaling and, in the high-pass branches, its de-normalisation).
//
// The high-pass branches (H, A, C) work with resistors in units of Rc and capacitors in units of
// 1 / (Rc cutfr) and de-normalise a stage once its successor is built. The last stage of a chain
// (and the only stage of a one-stage chain) has no successor: it is de-normalised at its own end,
// so that every stage leaves in ohms and farads.
//
// The leap-frog carry value is kept by the frame across the stages of one run (stage_inputs).

#include <cmath>

#include "active/stage_support.h"
#include "numeric/guarded.h"

namespace {

struct leap_context {
    Actcir& a;
    astage& s;
    astage& P;
    int k;
    int L;
    long double Rc;
    long double g;
    long double v;
    long double G;
    long double cutfr;
    long double& carry;

    long double& R(int i) { return s.R[i]; }
    long double& C(int i) { return s.C[i]; }
    bool rp(int i) const { return s.Rpres[i] != 0; }
    bool cp(int i) const { return s.Cpres[i] != 0; }
    void mark_r(int i, bool on) { s.Rpres[i] = on; }
    void mark_c(int i, bool on) { s.Cpres[i] = on; }
    long double gx(int i) const { return a.Gx[i]; }
    long double gxc(int i) const { return a.Gxc[i]; }
    long double gxl(int i) const { return a.Gxl[i]; }
    // sqrt(|x y|) of two ladder values, the product formed in double precision.
    static long double root(double x, double y) { return sqrt_absd(x * y); }
    int next_type() const { return k + 1 <= Actcir::max_stage ? a.stages[k + 1].type : 0; }
    bool first_order_follows() const { return k == L - 1 && next_type() == stage_first_order_inverting; }
};

// Resistors times Rc and capacitors over v, slots 1..n of a stage computed in normalised units.
void denormalise(astage& s, int n, long double Rc, long double v)
{
    for (int i = 1; i <= n; ++i) {
        if (s.Rpres[i]) s.R[i] *= Rc;
        if (s.Cpres[i]) s.C[i] /= v;
    }
}

// ---- kind 2 --------------------------------------------------------------------------------

void thomas_high_pass(leap_context& c)
{
    astage& P = c.P;
    const int k = c.k;
    for (const int i : {14, 9, 8, 6, 4, 2, 1}) c.mark_r(i, true);
    c.mark_c(15, true);
    c.mark_c(13, true);
    const bool t = c.first_order_follows();
    c.mark_r(16, t);
    c.mark_c(7, t);
    c.mark_c(5, t);
    c.mark_c(16, !t);
    c.mark_r(7, !t);
    c.mark_r(5, !t);
    c.mark_c(4, k == 1);
    for (int i = 1; i <= 16; ++i)
        if (c.rp(i)) c.R(i) = 1.0L;
    c.C(13) = c.C(7) = c.C(4) = 1.0L / c.gx(2 * k - 1);
    if (!t) {
        c.R(2) = c.gx(2 * k + 1);
        c.C(16) = 1.0L / c.R(2);
    }
    c.C(5) = 1.0L / c.gxl(2 * k);
    c.C(15) = 1.0L / c.gxc(2 * k);
    if (c.rp(5)) c.R(5) = 1.0L / c.C(5);
    if (c.rp(7)) c.R(7) = 1.0L / c.C(7);
    c.R(14) *= c.C(13);
    if (c.cp(16)) c.C(16) /= c.C(13);
    if (c.rp(16)) c.R(16) *= c.C(13);
    c.C(13) = 1.0L;
    c.R(8) *= c.C(15);
    c.R(6) *= c.C(15);
    c.C(15) = 1.0L;
    if (k == 1) {
        c.R(9) *= c.C(4);
        c.R(4) *= c.C(4);
        c.C(4) = 1.0L;
    } else {
        if (P.ileap <= 1) {
            if (P.Cpres[6]) {
                c.R(1) /= P.C[6];
                if (P.Rpres[9]) P.R[9] /= P.C[6];
                if (P.Rpres[16]) P.R[16] /= P.C[6];
                P.C[6] = 1.0L;
            }
            if (P.Cpres[5]) {
                c.R(1) *= P.C[5];
                for (const int i : {5, 9, 16})
                    if (P.Rpres[i]) P.R[i] *= P.C[5];
                P.C[5] = 1.0L;
            }
            c.R(1) /= P.C[2];
            c.R(9) /= P.C[2];
            if (c.rp(7)) c.R(7) *= P.C[2];
            if (c.cp(7)) c.C(7) /= P.C[2];
            c.C(13) /= P.C[2];
            P.C[2] = 1.0L;
            c.R(14) *= c.C(13);
            if (c.rp(16)) c.R(16) *= c.C(13);
            if (c.cp(16)) c.C(16) /= c.C(13);
            c.C(13) = 1.0L;
        }
        if (P.Cpres[16]) {
            c.R(1) /= P.C[16];
            P.R[2] *= P.C[16];
            P.C[16] = 1.0L;
        }
    }
    if (c.cp(5)) {
        c.R(8) *= c.C(5);
        c.C(5) = 1.0L;
        c.R(8) /= c.C(7);
        c.R(2) *= c.C(7);
        c.C(7) = 1.0L;
    }
    if (c.rp(7)) {
        c.R(7) /= c.R(5);
        c.R(2) /= c.R(5);
        c.R(5) = 1.0L;
        c.R(8) *= c.R(7);
        c.R(2) /= c.R(7);
        c.R(7) = 1.0L;
    }
    if (k > 1) denormalise(P, 16, c.Rc, c.v);
    if (k == c.L) denormalise(c.s, 17, c.Rc, c.v);
}

void thomas_low_pass(leap_context& c, const astage& s_in)
{
    astage& P = c.P;
    const int k = c.k;
    for (const int i : {16, 14, 13, 2, 1}) c.mark_r(i, true);
    c.mark_c(15, true);
    const long double cap = s_in.ucap[1] > 0.0 ? static_cast<long double>(s_in.ucap[1]) * c.cutfr : c.g;
    c.C(15) = c.C(5) = c.C(4) = cap;
    if (k == 1) {
        c.R(4) = c.gx(1) * c.a.rg / c.C(4);
        c.R(1) = c.R(4) / (2.0L * c.G);
    } else {
        c.mark_r(4, false);
        c.R(1) = P.R[2];
        if (k > 2 && P.ileap == 1) c.R(1) = c.carry;
    }
    if (k == c.L) {
        c.mark_r(5, true);
        c.mark_r(2, false);
        c.R(5) = c.gx(c.a.cirn) / c.C(5);
    } else {
        c.R(2) = leap_context::root(c.a.Gxc[2 * k], c.a.Gx[2 * k + 1]) / c.C(4);
    }
    c.R(7) = c.R(9) = leap_context::root(c.a.Gx[2 * k - 1], c.a.Gxc[2 * k]) / c.C(4);
    const long double p = c.gxl(2 * k) * c.gxc(2 * k);
    c.R(16) = c.R(2) / p;
    c.R(13) = c.R(7) / p;
    c.C(4) /= c.cutfr;
    c.C(5) /= c.cutfr;
    c.C(15) /= c.cutfr;
    if (c.R(14) != 0.0L && c.R(13) != 0.0L) {
        const long double f = c.R(14) / c.Rc;
        c.R(13) /= f;
        c.R(16) /= f;
        c.R(14) = c.Rc;
    }
    if (c.rp(4) && c.R(4) < 0.0L) {
        c.R(7) = -c.R(7);
        c.R(13) = -c.R(13);
    }
    if (k > 1 && P.ileap == 2) {
        // Geometric balancing of the coupling between the two stages.
        const long double A = P.R[16] * c.R(1);
        const long double B = P.R[2] * c.R(1);
        const long double r7 = P.R[7] / P.R[2];
        const long double r13 = P.R[13] / P.R[16];
        const long double r9 = P.R[9] / c.R(1);
        P.R[2] = powl_signed(B * B * B / A, 0.25L);
        P.R[7] = P.R[2] * r7;
        P.R[16] = P.R[2] * A / B;
        P.R[13] = P.R[16] * r13;
        c.R(1) = sqrt_abs(P.R[2] * P.R[16]);
        P.R[9] = c.R(1) * r9;
    }
}

// ---- kind 10 -------------------------------------------------------------------------------

// Branch A: high pass with a resonator in branch 2k.
void akerberg_resonator_high_pass(leap_context& c)
{
    astage& P = c.P;
    const int k = c.k;
    for (const int i : {16, 15, 13, 9, 8, 7, 6, 5, 4, 2, 1}) c.mark_r(i, true);
    for (const int i : {17, 12, 14}) c.mark_c(i, true);
    c.mark_c(4, false);
    c.mark_c(5, false);
    c.mark_r(11, k > 1 && P.ileap == 2 && P.type == stage_akerberg_mossberg);
    const bool u = k == 1 || (P.type == stage_akerberg_mossberg && !P.Rpres[9] && !P.Cpres[9] && !P.Rpres[1] &&
                              !P.Cpres[1]);
    const bool w = c.first_order_follows();
    if (u) {
        c.mark_c(4, k == 1);
        c.mark_c(11, false);
        c.mark_r(11, false);
    }
    if (w) {
        c.mark_c(12, false);
        c.mark_r(7, false);
        c.mark_r(5, false);
        c.mark_c(7, true);
        c.mark_c(5, true);
        c.mark_r(12, true);
    }
    for (int i = 1; i <= 17; ++i) {
        if (c.cp(i)) c.C(i) = 1.0L;
        if (c.rp(i)) c.R(i) = 1.0L;
    }
    c.C(17) = 1.0L / c.gx(2 * k - 1);
    c.C(14) = 1.0L / c.gxc(2 * k);
    if (k == 1) {
        c.R(1) = 0.5L;
        c.C(4) = c.C(17);
    }
    if (w) {
        c.C(7) = c.C(17);
        c.C(5) = 1.0L / c.gxl(2 * k);
    } else {
        c.R(7) = c.gx(2 * k - 1);
        c.R(5) = c.gxl(2 * k);
        c.R(2) = c.gx(2 * k + 1);
        c.C(12) = 1.0L / c.gx(2 * k + 1);
    }
    if (k == 1) {
        for (const int i : {1, 9, 16, 4}) c.R(i) *= c.C(4);
        c.C(4) = 1.0L;
    } else {
        const auto take_c2 = [&] {
            c.R(4) *= P.C[2];
            if (c.rp(7)) c.R(7) *= P.C[2];
            if (c.cp(7)) c.C(7) /= P.C[2];
            c.C(17) /= P.C[2];
            P.C[2] = 1.0L;
        };
        if (P.ileap == 0) {
            if (P.Cpres[6]) {
                c.R(1) /= P.C[6];
                if (P.Rpres[9]) P.R[9] /= P.C[6];
                P.C[6] = 1.0L;
            }
            if (P.Cpres[5]) {
                c.R(1) *= P.C[5];
                if (P.Rpres[5]) P.R[5] *= P.C[5];
                if (P.Rpres[9]) P.R[9] *= P.C[5];
                P.C[5] = 1.0L;
            }
            take_c2();
        } else if (P.ileap == 1) {
            if (P.Cpres[6]) {
                c.R(1) /= P.C[6];
                P.R[9] /= P.C[6];
                P.R[16] /= P.C[6];
                P.C[6] = 1.0L;
            }
            if (P.Cpres[2]) take_c2();
        }
        if (P.Cpres[17] && P.Cpres[12]) {
            const long double f = P.C[17] / P.C[12];
            c.R(4) /= f;
            c.R(7) /= f;
            c.C(7) *= f;
            P.R[2] /= f;
            c.C(17) *= f;
            P.C[12] *= f;
        }
    }
    c.R(15) *= c.C(17);
    if (w) {
        c.R(12) *= c.C(17);
        c.C(5) /= c.C(7);
        c.R(2) *= c.C(7);
        c.C(7) = 1.0L;
        c.R(8) /= c.C(5);
        c.C(5) = 1.0L;
    } else {
        c.C(12) /= c.C(17);
    }
    c.C(17) = 1.0L;
    if (k > 1) {
        c.R(11) *= c.carry;
        if (P.ileap != 0) {
            c.R(1) /= P.R[5];
            P.R[9] /= P.R[5];
            P.R[5] = 1.0L;
        }
        for (const int i : {1, 11, 9, 16}) c.R(i) /= c.R(4);
        c.R(4) = 1.0L;
        if (!u && P.R[2] != 0.0L && P.R[7] != 0.0L) {
            const long double sc = sqrtl_safe(sqrt_abs(P.R[2] * P.R[7]) / sqrt_abs(c.R(1) * P.R[9]));
            P.R[2] /= sc;
            P.R[7] /= sc;
            c.R(1) *= sc;
            P.R[9] *= sc;
        }
        denormalise(P, 17, c.Rc, c.v);
    }
    c.carry = 1.0L / (c.C(14) * c.R(15));
    c.R(16) *= c.carry;
    c.C(14) = 1.0L;
    c.R(15) = 1.0L;
    if (k == c.L) denormalise(c.s, 17, c.Rc, c.v);
}

// Branch B: every other kind-10 chain stage.
void akerberg_branch_b(leap_context& c, bool lopas, bool hipas)
{
    astage& P = c.P;
    const int k = c.k;
    const int role = c.s.ileap;
    for (const int i : {6, 7, 2}) c.mark_r(i, lopas);
    c.mark_c(5, lopas);
    c.mark_c(4, lopas);
    c.mark_r(4, hipas);
    c.mark_r(5, hipas);
    for (const int i : {6, 7, 2}) c.mark_c(i, hipas);
    if (c.first_order_follows()) {
        c.mark_c(2, false);
        c.mark_r(2, true);
    }
    if (lopas) {
        for (int i = 2; i <= 7; ++i) c.C(i) = c.g;
        P.C[12] = c.g;
        c.C(15) = c.g;
    }
    if (k == 1) {
        c.R(4) = c.gx(1) * c.a.rg / c.C(4);
        c.R(1) = c.R(4) / (2.0L * c.G);
        c.mark_c(4, true);
        c.mark_r(4, true);
        c.mark_r(1, true);
    } else {
        c.R(1) = P.R[2];
        if (k > 2 && P.ileap == 1) c.R(1) = c.carry;
    }
    if (k == c.L) {
        c.R(5) = c.gx(c.a.cirn) / c.C(5);
        c.mark_c(2, false);
        c.mark_r(2, false);
        c.mark_c(5, true);
        c.mark_r(5, true);
    } else if (c.rp(2)) {
        if (c.gxc(2 * k + 1) < 0.0L && c.gxl(2 * k + 1) < 0.0L)
            c.R(2) = leap_context::root(c.a.Gx[2 * k], c.a.Gx[2 * k + 1]) / c.C(4);
        else
            c.R(2) = leap_context::root(c.a.Gx[2 * k], c.a.Gxc[2 * k + 1]) / c.C(4);
    }
    if (role == 0) {
        c.R(7) = c.R(9) = leap_context::root(c.a.Gx[2 * k - 1], c.a.Gx[2 * k]) / c.C(4);
    } else if (role == 1 && lopas) {
        c.R(7) = c.R(9) = leap_context::root(c.a.Gxc[2 * k - 1], c.a.Gx[2 * k]) / c.C(4);
        c.mark_c(15, true);
        for (const int i : {16, 14, 13}) c.mark_r(i, true);
        const long double p = c.gxl(2 * k - 1) * c.gxc(2 * k - 1);
        c.R(13) = c.R(1) / p;
        c.R(16) = c.R(9) / p;
        c.C(15) *= c.Rc / c.R(7);
        if (k > 1) {
            P.Cpres[12] = 1;
            P.C[12] *= c.Rc / P.R[2];
            c.R(14) = c.Rc * c.Rc * P.C[12];
            c.C(15) /= P.C[12];
            P.C[12] = c.g;
        }
        c.carry = c.R(2);
        for (const int i : {2, 7, 8}) c.R(i) *= c.C(15);
        c.C(15) = c.g;
        if (k == c.L) {
            const long double f = c.Rc / c.R(8);
            c.R(9) *= f;
            c.R(16) *= f;
            c.R(8) = c.Rc;
        }
        if (c.gx(2 * k) < 0.0L) c.R(8) = -c.R(8);
    } else if (role == 2) {
        if (k == 1) {
            c.R(4) = c.gx(1) * c.a.rg / c.C(4);
            c.R(1) = c.R(4) / (2.0L * c.G);
        } else {
            c.mark_r(4, false);
            if (P.ileap == 0 || P.ileap == 2) c.R(1) = P.R[2];
        }
        if (k == c.L) {
            c.mark_r(5, true);
            c.mark_r(2, false);
            c.R(5) = c.gx(c.a.cirn) / c.C(5);
        } else {
            c.R(2) = leap_context::root(c.a.Gxc[2 * k], c.a.Gx[2 * k + 1]) / c.C(4);
        }
        c.R(16) = c.R(7) = c.R(9) = leap_context::root(c.a.Gx[2 * k - 1], c.a.Gxc[2 * k]) / c.C(4);
        for (const int i : {17, 15, 16, 13, 12}) c.mark_r(i, true);
        c.mark_c(14, true);
        const long double p = c.gxl(2 * k) * c.gxc(2 * k);
        c.R(17) = c.R(7) / p;
        c.R(12) = c.R(2) / p;
        c.C(14) = c.g;
        if (c.gx(2 * k - 1) < 0.0L) {
            c.R(7) = -c.R(7);
            c.R(17) = -c.R(17);
        }
    }
    if (k > 1 && P.ileap == 2 && P.type == stage_akerberg_mossberg) {
        c.R(11) = c.R(1);
        c.mark_r(11, true);
    }
    if (c.a.leapalt && k == 1) {
        c.R(5) = c.R(4);
        c.R(4) = 1.0L;
        c.mark_r(5, lopas);
        if (c.R(5) < 0.0L) c.R(8) = -c.R(8);
        for (const int i : {1, 4, 9}) c.mark_r(i, false);
        c.mark_c(4, false);
        if (hipas) {
            c.mark_c(5, true);
            c.mark_r(5, true);
            c.mark_r(7, true);
            c.mark_c(7, false);
        }
    }
}

// Branch C: high pass, roles 0 and 1.
void akerberg_branch_c(leap_context& c)
{
    astage& P = c.P;
    const int k = c.k;
    const int role = c.s.ileap;
    const param& sp = c.a.param;
    const bool leapalt = c.a.leapalt != 0;
    const bool h = c.gxc(2 * k + 1) > 0.0L;
    const long double X1 = role == 1 ? 1.0L / c.gxc(2 * k - 1) : 1.0L / c.gx(2 * k - 1);
    const long double X2 = 1.0L / c.gx(2 * k);
    const long double X3 = k == c.L ? 1.0L : (h ? 1.0L / c.gxc(2 * k + 1) : 1.0L / c.gx(2 * k + 1));
    long double& S1 = role == 1 ? c.R(13) : c.R(1);
    long double& S2 = role == 1 ? c.R(14) : c.R(4);
    long double& S3 = role == 1 ? c.R(16) : c.R(9);
    long double& S6 = role == 1 ? c.C(15) : c.C(5);
    long double& S4 = h ? c.C(12) : c.C(2);
    long double& S5 = (role == 1 || P.ileap == 2) ? P.C[12] : P.C[2];

    for (int i = 1; i <= 16; ++i) c.C(i) = c.R(i) = 1.0L;
    if (k == 1) {
        c.C(4) = X1;
        c.R(1) = 0.5L;
        if (sp.itype == 3 && !sp.evenor && sp.norder % 2 == 0) {
            if (leapalt) {
                c.R(5) = c.gx(0);
                S4 = 1.0L / c.gx(0);
            } else {
                c.R(9) = c.R(4) = c.gx(0);
            }
        }
    }
    if (k > 1 && k == c.L) c.C(5) = X2;
    if (c.rp(11)) c.R(11) *= c.carry;
    S6 = X1;
    c.C(6) = X2;
    S4 *= X3;
    if (k == 1 && leapalt) c.C(5) = X2;
    if (role == 1) {
        c.mark_c(15, true);
        c.mark_c(4, true);
        for (const int i : {16, 14, 13, 7}) c.mark_r(i, true);
        c.mark_c(7, false);
        c.mark_r(4, false);
        c.C(4) = 1.0L / c.gxl(2 * k - 1);
    }
    if (h && k < c.L) {
        c.mark_c(12, true);
        c.mark_r(2, true);
        c.mark_c(2, false);
    }
    if (k == 1 && !leapalt) {
        for (const int i : {1, 4, 9}) c.R(i) *= c.C(4);
        c.C(4) = 1.0L;
    }
    if (k > 1) {
        S2 *= S5;
        S6 /= S5;
        if (P.Rpres[2] && role != 1) P.R[2] *= S5;
        S5 = 1.0L;
        if (P.Cpres[16]) {
            c.R(1) /= P.C[16];
            P.R[2] *= P.C[16];
            P.C[16] = 1.0L;
        }
    }
    if (!(leapalt && k == 1)) {
        if (c.rp(2)) c.R(2) *= S6;
        c.C(6) *= S6;
        S4 /= S6;
        if (role == 1) c.R(7) *= S6;
        S6 = 1.0L;
    }
    const int next = c.next_type();
    if (k < c.L && next != stage_first_order_inverting) {
        const bool keep = next == stage_leapfrog && (c.gxc(2 * k + 2) > 0.0L || c.gxl(2 * k + 2) > 0.0L) &&
                          c.gx(2 * k + 2) < 0.0L;
        if (!keep) S3 /= c.C(6);
    }
    if (role == 1) {
        const int e = c.a.stages[c.L].type == stage_first_order_inverting ? 1 : 0;
        if (k < c.L - e && next == stage_leapfrog && c.gxc(2 * k + 2) < 0.0L && c.gxl(2 * k + 2) < 0.0L)
            c.R(9) /= c.C(6);
        c.R(1) /= P.C[6];
        if (k == 2 && leapalt) c.R(1) *= P.C[5];
    }
    if (k > 1) {
        if (P.Cpres[6]) {
            S1 /= P.C[6];
            P.C[6] = 1.0L;
        }
        if (k == 2 && leapalt && P.Cpres[5]) {
            S1 *= P.C[5];
            P.R[5] *= P.C[5];
            P.C[5] = 1.0L;
        }
    }
    if (k == c.L || next == stage_first_order_inverting) {
        c.R(8) = c.R(8) / c.C(5) * c.C(6);
        c.R(5) *= c.C(5);
        c.C(6) = c.C(5) = 1.0L;
        S3 /= c.R(8);
        if (c.rp(2)) c.R(2) /= c.R(8);
        if (role == 1) c.R(9) /= c.R(8);
        c.R(8) = 1.0L;
        // The load end: the last branch's value that C2 put into C5 is what damps the last
        // integrator. In role 0 C5 is also S6, which C4 and C9 overwrite, so it is set again
        // here (without it the chain's stop band comes out off by the factor 1 / Gx[2k]).
        if (k == c.L && k > 1 && role == 0) c.C(5) = X2;
    }
    if (k > 1) {
        S3 /= S2;
        S1 /= S2;
        if (c.rp(11)) c.R(11) /= S2;
        S2 = 1.0L;
        if (role == 1) {
            c.R(7) *= c.C(4);
            P.R[2] *= c.C(4);
            c.C(4) = 1.0L;
            const long double s = sqrt_abs(c.R(1) / P.R[2]);
            P.R[2] *= s;
            c.R(7) *= s;
            c.R(1) /= s;
            c.R(9) /= s;
        }
        denormalise(P, 17, c.Rc, c.v);
    }
    if (k > 1 && k == c.L) {
        c.C(11) = 1.0L / c.v;
        denormalise(c.s, 17, c.Rc, c.v);
    } else if (k == c.L) {
        // The only stage of the chain: no successor de-normalises it.
        denormalise(c.s, 17, c.Rc, c.v);
    }
}

// Branch D: the closing scalings of every kind-10 stage of branches B and C.
void akerberg_branch_d(leap_context& c, bool lopas)
{
    astage& P = c.P;
    const int k = c.k;
    const int role = c.s.ileap;
    if (k > 1 && P.ileap == 1 && P.R[8] != c.Rc) {
        const long double f = c.Rc / P.R[8];
        P.R[8] *= f;
        P.R[9] *= f;
        P.R[16] *= f;
        c.R(1) *= f;
        if (c.rp(13) && role == 1) c.R(13) *= f;
    }
    if (!lopas) return;
    for (int i = 3; i <= 15; ++i)
        if (c.cp(i)) c.C(i) /= c.cutfr;
    if (k > 1 && P.Cpres[12]) P.C[12] /= c.cutfr;
    if (role == 2 && k > 1 && P.ileap == 2) {
        const long double f1 = c.Rc / P.R[13];
        const long double f2 = c.Rc / P.R[15];
        P.R[17] *= f1;
        P.R[16] *= f2;
        P.R[12] *= f1;
        c.R(1) *= f2;
        P.R[15] = P.R[13] = c.Rc;
        if (c.rp(11)) {
            const long double s1 = sqrt_abs(P.R[17] * P.R[12]);
            const long double s2 = sqrt_abs(P.R[16] * c.R(11));
            const long double s = sqrt_abs(s1 * s2) / s1;
            P.R[17] *= s;
            P.R[12] *= s;
            P.R[16] /= s;
            c.R(11) /= s;
        }
    }
    if (role == 1) {
        if (k > 1) {
            const long double f = P.R[6] / P.R[8];
            P.R[9] *= f;
            P.R[16] *= f;
            c.R(1) *= f;
            c.R(13) *= f;
            P.R[8] = P.R[6] = c.Rc;
        }
        const long double f = c.R(14) / c.Rc;
        c.R(13) /= f;
        c.R(16) /= f;
        c.R(14) = c.Rc;
        const long double s = sqrt_abs(c.R(1) / P.R[2]);
        P.R[2] *= s;
        c.R(7) *= s;
        c.R(1) /= s;
        c.R(9) /= s;
    }
}

}  // namespace

int synthesize_leapfrog_stage(Actcir& a, polyml&, stage_inputs& in)
{
    const int k = in.k;
    // Stage k reads ladder branches up to 2k + 2.
    if (k < 1 || 2 * k + 2 >= Actcir::positions || in.leap_carry == nullptr) return stage_failed;
    astage& s = a.stages[k];
    const long double Rc = s.rcon1;
    const long double cutfr = a.param.cutfr;
    leap_context c{a, s, a.stages[k - 1], k, a.nbiq - a.nall, Rc, 1.0L / Rc, Rc * cutfr, s.gain, cutfr, *in.leap_carry};
    const bool lopas = a.param.lopas != 0;
    const bool hipas = a.param.hipas != 0;

    if (s.type == stage_thomas2) {
        s.ileap = 2;
        if (hipas)
            thomas_high_pass(c);
        else
            thomas_low_pass(c, s);
        astage& P = c.P;
        if (k > 1 && P.ileap == 1 && P.R[8] != Rc) {
            const long double f = Rc / P.R[8];
            P.R[8] *= f;
            P.R[9] *= f;
            P.R[16] *= f;
            s.R[1] *= f;
        }
        return stage_continue;
    }
    if (s.type != stage_akerberg_mossberg) return stage_failed;
    s.ileap = a.Gxl[2 * k] > 0.0 ? 2 : (a.Gxl[2 * k - 1] > 0.0 ? 1 : 0);
    if (hipas && s.ileap == 2) {
        akerberg_resonator_high_pass(c);
        return stage_continue;
    }
    akerberg_branch_b(c, lopas, hipas);
    if (hipas) akerberg_branch_c(c);
    akerberg_branch_d(c, lopas);
    return stage_continue;
}
