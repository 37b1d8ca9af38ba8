// The impedance of one ladder branch at an angular frequency: the element or elements of one
// position with their losses, balanced twin, coupled-inductor mutual terms, attached element
// and second resonator; the two common-port resonators (positions -1 and -2) and the load
// (position n + 1).
#include "circuit/circuit.h"
#include "circuit/element_models.h"
#include "circuit/ladder_access.h"

namespace {

using namespace ladder;

constexpr long double open_test = 1e299L;  // |Z| above this: the branch is still open

// An element of the coupled-pair and attached-element rules (series positions).
struct line_values {
    family values;              // siz or bsiz
    const double* k;            // indk or bindk
    const long double* bridge;  // passiz or bpassiz
};

// Mutual impedance of a coupled pair (ladder::mutual_term) from its two elements with only
// their quality-factor losses: two inductors, or two capacitors coupled through their
// elastances.
complexl mutual(const circuit& c, family f, double k, int a, int b, long double w)
{
    if (c.typ[a] == circuit::capacitor && c.typ[b] == circuit::capacitor)
        return mutual_term(k, capacitor_q_z(c, f, a, w), capacitor_q_z(c, f, b, w), true, w);
    return mutual_term(k, inductor_q_z(c, f, a, w), inductor_q_z(c, f, b, w), false, w);
}

// The partner of a series element in a coupled group (first or second of the pair), or 0.
int group_partner(const circuit& c, int i)
{
    const int n = c.nele;
    if (i <= n - 2 && icoup(c, i) > 0 && icoup(c, i + 2) < 0) return i + 2;
    if (i >= 3 && icoup(c, i) < 0 && icoup(c, i - 2) > 0) return i - 2;
    return 0;
}

// Series inductor of one line (top or twin): its own impedance plus the mutual term of a
// coupled group, or the attached capacitor with its resistance across both.
complexl series_inductor(const circuit& c, int i, long double w, line_values line)
{
    complexl z = inductor_z(c, line.values, i, w);
    if (const int o = group_partner(c, i); o != 0) {
        z += mutual(c, line.values, line.k[i], i, o, w);
    } else if (lpas(c, i) != 0 && ires(c, i) > 0 && c.pastyp[i] == 4 && icoup(c, i) == 0) {
        z += capacitor_z(c, line.values, i + 1, w);
        if (c.nores == 0) z.par_combine_with(line.bridge[i]);
    }
    return z;
}

// Series capacitor of one line: its own impedance plus the mutual term of a coupled group, or
// the attached inductor of the next position with the attached resistance across both.
complexl series_capacitor(const circuit& c, int i, long double w, line_values line, bool attached)
{
    complexl z = capacitor_z(c, line.values, i, w);
    if (const int o = group_partner(c, i); o != 0) {
        z += mutual(c, line.values, line.k[i], i, o, w);
    } else if (attached) {
        z += inductor_z(c, line.values, i + 1, w);
        if (c.nores == 0) z.par_combine_with(line.bridge[i]);
    }
    return z;
}

// Parallel resonator of one line: inductor, capacitor and resistance in parallel; open when
// none is present.
complexl parallel_tank(const circuit& c, int i, long double w, family l, family cap, long double r)
{
    complexl z(ten_300, c_0);
    if (l.v[i] != c_0) z = inductor_z(c, l, i, w);
    if (cap.v[i] != c_0) {
        const complexl zc = capacitor_z(c, cap, i, w);
        if (z > open_test)
            z = zc;
        else
            z.par_combine_with(zc);
    }
    if (r != c_0 && c.nores == 0) {
        if (z > open_test)
            z = complexl(r, c_0);
        else
            z.par_combine_with(r);
    }
    return z;
}

complexl lossless_capacitor(const circuit& c, long double C, long double w)
{
    return capacitor_impedance_at(C, 0, 0, 0, 0, w, c.nores != 0);
}

complexl lossless_inductor(const circuit& c, long double L, long double w)
{
    return inductor_impedance_at(L, 0, 0, 0, 0, w, c.nores != 0);
}

// One common-port resonator: capacitor and inductor in series with its resistance.
complexl port_resonator(const circuit& c, long double w, const long double (&cap)[5],
                        const long double (&ind)[5], long double r)
{
    complexl z = capacitor_impedance_at(cap[0], cap[1], cap[2], cap[3], cap[4], w, c.nores != 0) +
                 inductor_impedance_at(ind[0], ind[1], ind[2], ind[3], ind[4], w, c.nores != 0);
    if (c.nores == 0) z.re += r;
    return z;
}

complexl position_z(const circuit& c, int i, long double w, bool follow_link)
{
    const int n = c.nele;
    if (i == -1)
        return port_resonator(c, w, {c.Co, c.Coq, c.Cors, c.Corp, c.CoXr},
                              {c.Lo, c.Loq, c.Lors, c.Lorp, c.LoXr}, c.Ro);
    if (i == -2)
        return port_resonator(c, w, {c.C2, c.C2q, c.C2rs, c.C2rp, c.C2Xr},
                              {c.L2, c.L2q, c.L2rs, c.L2rp, c.L2Xr}, c.R2);
    if (i == n + 1) return complexl(c.rl, c_0);
    if (i < 1 || i > n || i > circuit::max_elements) return cl_zero;  // nothing there

    const bool series = c.ori[i] == 1;
    complexl z;
    switch (c.typ[i]) {
        case 4:
            return complexl(c.siz[i] + (c.lbal[i] != 0 && series ? c.bsiz[i] : c_0), c_0);
        case 56:
            return inductor_q_z(c, siz(c), i, w);
        case 2: {
            const bool attached = c.lpas[i] != 0 && c.ires[i] > 0 && series && c.pastyp[i] == 4;
            if (!series) {
                z = capacitor_z(c, siz(c), i, w);
                break;
            }
            z = series_capacitor(c, i, w, {siz(c), c.indk, c.passiz}, attached);
            if (c.lbal[i] != 0) z += series_capacitor(c, i, w, {bsiz(c), c.bindk, c.bpassiz}, attached);
            break;
        }
        case 3:
            if (series) {
                z = series_inductor(c, i, w, {siz(c), c.indk, c.passiz});
                if (c.lbal[i] != 0) z += series_inductor(c, i, w, {bsiz(c), c.bindk, c.bpassiz});
            } else {
                z = inductor_z(c, siz(c), i, w);
                if (c.ori[i] == 0) {
                    if (i > 1 && c.typ[i - 1] == 56)
                        z -= inductor_q_z(c, siz(c), i - 1, w);
                    else if (i <= n - 1 && c.typ[i + 1] == 56)
                        z -= inductor_q_z(c, siz(c), i + 1, w);
                }
            }
            break;
        case 5:
            if (series) {
                z = parallel_tank(c, i, w, tl(c), tc(c), c.tr[i]);
                if (c.ltank2[i] != 0)
                    z.par_combine_with(lossless_capacitor(c, c.tc2[i], w) +
                                       lossless_inductor(c, c.tl2[i], w));
                if (c.lbal[i] != 0) z += parallel_tank(c, i, w, btl(c), btc(c), c.btr[i]);
            } else {
                if (c.tl[i] != c_0) z += inductor_z(c, tl(c), i, w);
                if (c.tc[i] != c_0) z += capacitor_z(c, tc(c), i, w);
                // A shunt resonator linked to its neighbour takes the neighbour's branch in
                // parallel. The link is followed one level only: two resonators linked to each
                // other (as a reversal leaves them) would otherwise call each other for ever.
                if (c.ires[i] != 0 && follow_link) {
                    const int step = c.ires[i] > 0 ? 1 : -1;
                    const complexl neighbour = position_z(c, i + step, w, false);
                    if (z + neighbour != cl_zero)
                        z.par_combine_with(neighbour);
                    else
                        z = complexl(ten_300, c_0);
                }
                if (c.tr[i] != c_0 && c.nores == 0) z.re += c.tr[i];
                if (c.ltank2[i] != 0)
                    z += par_combine(lossless_capacitor(c, c.tc2[i], w),
                                     lossless_inductor(c, c.tl2[i], w));
            }
            break;
        default:
            break;
    }

    // Shunt member of a coupled group: the T equivalent lowers the shunt arm by the mutual
    // impedance (of the twin line too when it is coupled as well); for coupled capacitors that
    // is a negative elastance in series with the arm.
    if (c.ori[i] == 0 && i > 1 && i < n && c.icoup[i - 1] > 0 && c.icoup[i + 1] < 0) {
        z -= mutual(c, siz(c), c.indk[i - 1], i - 1, i + 1, w);
        if (c.lbal2[i + 1] != 0) z -= mutual(c, bsiz(c), c.bindk[i - 1], i - 1, i + 1, w);
    }
    return z;
}

}  // namespace

complexl circuit::position_impedance_at(int i, long double w) const
{
    return position_z(*this, i, w, true);
}
