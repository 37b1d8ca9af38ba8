// The band-pass leap-frog stages ("Leap Frog" on a band pass, `leapb`): every chain stage is an
// Akerberg-Mossberg stage (kind 10) standing for one branch k of the band-pass ladder, whose
// resonators the ladder set-up has turned into their low-pass equivalents (`Gx`, `Gxc`, `Gxl`
// indexed by k). A branch that carries a transmission zero becomes a larger zero stage (`ileap`
// 3). Odd stages take role A and even ones role B ("Alternate Topology" swaps them); the output
// tap `pos` of each stage is set here and kept by the Akerberg-Mossberg design.
//
// Every value leaves de-normalised: resistors times Rc, capacitors times 1 / (Rc cutfr), and the
// coupling resistors of the band scaled by the relative band width.

#include "active/stage_support.h"
#include "numeric/guarded.h"

namespace {

bool zero_branch(const Actcir& a, int j)
{
    return j >= 1 && j < Actcir::positions && a.Gx[j] < 0.0 && (a.Gxc[j] > 0.0 || a.Gxl[j] > 0.0);
}

void zero_stage(Actcir& a, astage& s, astage& P, int k, long double Rc, long double gc, long double bwr)
{
    s.ileap = 3;
    for (int i = 0; i < astage::elements; ++i) {
        s.C[i] = s.R[i] = 1.0L;
        s.Cpres[i] = s.Rpres[i] = 0;
    }
    for (const int i : {24, 21, 19, 16, 14, 13, 12, 10, 9, 7, 2, 1}) s.Rpres[i] = 1;
    for (const int i : {20, 18, 15, 4}) s.Cpres[i] = 1;
    put_c(P, 13, gc);
    s.R[13] = s.R[1] = a.Gx[k - 1] / bwr;
    s.R[14] = a.Gxl[k];
    s.R[7] = a.Gxc[k];
    s.R[10] = 1.0L / a.Gxl[k];
    s.R[24] = 1.0L / a.Gxc[k];
    s.R[13] /= s.R[14];
    s.R[16] /= s.R[14];
    s.R[14] = 1.0L;
    for (int i = 1; i < astage::elements; ++i) {
        if (s.Cpres[i]) s.C[i] *= gc;
        if (s.Rpres[i]) s.R[i] *= Rc;
    }
    const long double sc = sqrt_abs(P.R[12] * s.R[1]);
    s.R[9] = s.R[9] * sc / s.R[1];
    s.R[7] = s.R[1] = P.R[12] = sc;
}

void ordinary_stage(Actcir& a, astage& s, astage& P, int k, int L, long double Rc, long double gc, long double bwr)
{
    const long double g = 1.0L / Rc;
    for (const int i : {5, 4}) s.C[i] = 1.0L;
    for (const int i : {12, 11, 4, 5, 6, 7, 8, 9, 2, 1}) s.R[i] = 1.0L;
    const bool role_a = (k % 2 != 0) != (a.leapalt != 0);
    if (role_a) {
        if (k != L) put_r(s, 11, sqrt_absd(a.Gx[k] * a.Gx[k + 1]) / s.C[4]);
        if (k != 1) s.R[1] = P.R[12] * bwr * g;
    } else {
        bool z = false;
        if (k < L && zero_branch(a, k + 1)) {
            s.R[12] = bwr * a.Gxc[k + 1];
        } else {
            s.R[12] = sqrt_absd(a.Gx[k] * a.Gx[k + 1]);
            z = k > 1 && zero_branch(a, k - 1);
        }
        if (k > 1 && zero_branch(a, k - 1)) P.R[12] = P.R[2] = Rc * a.Gx[k] / bwr;
        if (k != L) s.Rpres[12] = 1;
        if (z)
            s.R[3] = s.R[2] = bwr / a.Gxl[k - 1];
        else
            s.R[3] = s.R[2] = (P.ileap == 3 ? P.R[10] : P.R[11]) * bwr * g;
    }

    const auto only = [&s](std::initializer_list<int> on, std::initializer_list<int> off) {
        for (const int i : on) s.Rpres[i] = 1;
        for (const int i : off) s.Rpres[i] = 0;
    };
    if (k == 1 && !a.leapalt) {
        s.R[4] = a.Gx[1] * a.rg;
        s.R[1] = s.R[4] / (2.0L * s.gain);
        only({1}, {3, 2});
        s.pos = 1;
    } else if (k == 1) {
        s.R[5] = a.Gx[1] * a.rg;
        s.R[2] = s.R[4] / (2.0L * s.gain);
        only({5, 2}, {4, 3, 1});
        s.pos = 0;
    } else if (k == L && role_a) {
        s.R[4] = a.Gx[k];
        only({1}, {3, 2});
        s.pos = 1;
    } else if (k == L) {
        s.R[5] = a.Gx[k];
        only({5, 2}, {4, 3, 1});
        s.pos = 0;
    } else if (role_a) {
        only({1}, {4, 2});
        s.pos = 1;
    } else {
        only({2}, {4, 1});
        s.pos = 0;
    }
    if (P.ileap == 3) {
        if (s.Rpres[3])
            s.Cpres[15] = 1;
        else
            s.Cpres[14] = 1;
    }
    for (int i = 1; i < astage::elements; ++i) {
        if (s.Cpres[i]) s.C[i] *= gc;
        if (s.Rpres[i]) {
            s.R[i] *= Rc;
            if (i <= 5) s.R[i] /= bwr;
        }
    }
    s.R[11] /= bwr;
    s.R[12] /= bwr;
}

}  // namespace

int synthesize_bandpass_leapfrog_stage(Actcir& a, polyml&, stage_inputs& in)
{
    const int k = in.k;
    if (k < 1 || k + 1 >= Actcir::positions) return stage_failed;
    astage& s = a.stages[k];
    astage& P = a.stages[k - 1];
    const long double Rc = s.rcon1;
    const long double cutfr = a.param.cutfr;
    const long double bwr = a.param.bw / cutfr;
    const long double gc = 1.0L / Rc / cutfr;
    const int L = a.nbiq - a.nall;
    if (zero_branch(a, k)) {
        zero_stage(a, s, P, k, Rc, gc, bwr);
    } else {
        s.ileap = 0;
        ordinary_stage(a, s, P, k, L, Rc, gc, bwr);
    }
    if (k > 1 && P.ileap == 3) {
        const long double sc = sqrt_abs(P.R[10] * P.R[19]);
        P.R[2] = P.R[2] * sc / P.R[19];
        s.R[3] = s.R[2] = P.R[19] = P.R[10] = sc;
        P.R[12] /= P.R[24];
        P.R[21] /= P.R[24];
        P.R[24] = 1.0L;
    }
    return stage_continue;
}
