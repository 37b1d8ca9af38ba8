// Mirror symmetry of an equally terminated ladder: the test that records it in `lsym`, and the
// copy or averaging that makes mirrored element data exactly equal. Both mirror over the
// collapsed element count f: position i mirrors f + 1 - i, and a three-position partner group
// starting at i mirrors the one starting at f - 1 - i.

#include "circuit/circuit.h"

#include <algorithm>

#include "numeric/nearly_equal.h"

namespace {

constexpr double value_tolerance = 1e-5;

bool same(long double a, long double b)
{
    return nearly_equal(a, b, value_tolerance);
}

// The partner offset of a paired position: its `ires` limited to -1..+1.
int partner_offset(const circuit& c, int i)
{
    return std::clamp(c.ires[i], -1, 1);
}

// The position of the element of the given kind in the resonator pair at i.
int pair_member(const circuit& c, int i, std::uint8_t kind)
{
    return c.typ[i] == kind ? i : i + partner_offset(c, i);
}

// A position index that is safe to read: entry 0 (no element) for anything outside the arrays.
int safe(int i)
{
    return i >= 0 && i < circuit::positions ? i : 0;
}

}  // namespace

void circuit::mark_symmetric()
{
    lsym = 0;
    if (rg == 0.0L || rl == 0.0L || param.prl == 0.0 || param.prg == 0.0 || param.npass != 0)
        return;
    if (lzmode || ntabzs >= 0 || ntabzl >= 0)
        return;
    if (!same(rg, rl))
        return;
    lsym = 1;
    const int f = std::min(collapsed_element_count(), max_elements);
    if (f == 1)
        return;
    regroup_elements();

    for (int i = 1; i <= f / 2; ++i) {
        const int m = f + 1 - i;
        const int q = safe(f - 1 - i);  // mirror of a partner group starting at i
        if (f % 2 == 0 && i == f / 2 && ires[i] != 0)
            return;
        bool symmetric = true;
        if (ori[i] != ori[m])
            symmetric = false;
        else if (typ[i] != typ[m] && ires[i] == 0 && ori[m] == shunt)
            symmetric = false;
        else if (ires[i] * ires[m] > 0)
            symmetric = false;
        else if (icoup[i] * icoup[m] > 0)
            symmetric = false;
        else if (f - i < 2 || lpas[i] != lpas[q])
            symmetric = false;
        else if (ori[i] == series && lbal[i] != lbal[m])
            symmetric = false;
        else if (typ[i] == compound)
            symmetric = same(tl[i], tl[m]) && same(tc[i], tc[m]);
        else if (ires[i] * ires[m] < 0)
            symmetric = same(siz[pair_member(*this, i, capacitor)],
                             siz[pair_member(*this, m, capacitor)]) &&
                        same(siz[pair_member(*this, i, inductor)],
                             siz[pair_member(*this, m, inductor)]);
        else if (lpas[i])
            symmetric = pastyp[i] == pastyp[q] && same(passiz[i], passiz[q]);
        else if (ires[i] == 0 && ires[m] == 0)
            symmetric = same(siz[i], siz[m]);
        if (!symmetric) {
            lsym = 0;
            return;
        }
    }
}

void circuit::symmetrize(bool first_onto_second, bool second_onto_first)
{
    if (!lsym)
        return;
    const int f = std::min(collapsed_element_count(), max_elements);
    if (f <= 1)
        return;
    int n = f / 2;
    if (f % 2 == 0 && ires[n] != 0)
        --n;

    // Pairing pass: adjacent plain elements of different kinds and one orientation.
    for (int i = 1; i <= f - 1; ++i) {
        const bool plain = typ[i] != resistor && typ[i] != compound &&
                           typ[i + 1] != resistor && typ[i + 1] != compound;
        if (plain && !lpas[i + 1] && icoup[i] == 0 && icoup[i + 1] == 0 &&
            typ[i] != typ[i + 1] && ori[i] == ori[i + 1]) {
            ires[i] = 1;
            ires[i + 1] = -1;
        }
    }

    const auto balanced_copy = [this](int s, int d) {
        if (!lbal[s] || ori[s] != shunt)
            return;
        if (typ[d] == compound) {
            btl[d] = tl[d];
            btc[d] = tc[d];
        } else {
            bsiz[d] = siz[d];
        }
        bwo[d] = wo[d];
    };

    if (first_onto_second || second_onto_first) {
        for (int j = 1; j <= n; ++j) {
            const int s = first_onto_second ? j : f + 1 - j;
            const int d = first_onto_second ? f + 1 - j : j;
            if (typ[s] == compound) {
                tl[d] = tl[s];
                tc[d] = tc[s];
                wo[d] = wo[s];
            } else if (ires[s] == 0) {
                siz[d] = siz[s];
            } else {
                const int v = typ[s] != typ[d] ? safe(s + partner_offset(*this, s)) : s;
                siz[d] = siz[v];
                wo[d] = wo[v];
            }
            balanced_copy(s, d);
        }
        return;
    }

    for (int j = 1; j <= n; ++j) {
        const int m = f + 1 - j;
        if (typ[j] == compound) {
            tl[j] = tl[m] = (tl[j] + tl[m]) / 2.0L;
            tc[j] = tc[m] = (tc[j] + tc[m]) / 2.0L;
            wo[j] = wo[m] = (wo[j] + wo[m]) / 2.0L;
        } else if (ires[j] == 0) {
            siz[j] = siz[m] = (siz[j] + siz[m]) / 2.0L;
        } else {
            const int b = typ[m] != typ[j] ? safe(m + partner_offset(*this, m)) : m;
            siz[j] = siz[b] = (siz[j] + siz[b]) / 2.0L;
            wo[j] = wo[b];
        }
        if (lbal[j] && ori[j] == shunt) {
            if (typ[j] == compound) {
                btl[j] = btl[m] = tl[j];
                btc[j] = btc[m] = tc[j];
            } else {
                bsiz[j] = bsiz[m] = siz[j];
            }
            bwo[j] = bwo[m] = wo[j];
        }
    }
}
