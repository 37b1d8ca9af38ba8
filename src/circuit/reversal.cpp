// The reversed ladder, the collapsed element count and the negative-value scan.

#include "circuit/circuit.h"

#include <algorithm>
#include <utility>

#include "circuit/circuit_arrays.h"

namespace {

// Element count usable as a loop bound over the per-position arrays.
int bounded_count(int n)
{
    // Keeps position loops inside the arrays when nele is out of range; 0 makes a loop starting at
    // 1 run no times.
    return std::clamp(n, 0, circuit::max_elements);
}

}  // namespace

// Counts each recognised three-position section as removing three from nele, so nele = 9 with one
// section gives 6. A count of zero or less is returned unchanged.
int circuit::collapsed_element_count() const
{
    if (nele <= 0)
        return nele;
    const int n = bounded_count(nele);
    int g = 0;
    for (int i = 1; i <= n; ++i) {
        if (lquadpas[i])
            continue;
        // The partner must differ in kind from its element, and the next position must differ in
        // both kind and orientation unless this is the last one.
        if (lpas[i] && pastyp[i] != typ[i] &&
            (i == n || (typ[i + 1] != typ[i] && ori[i + 1] != ori[i]))) {
            ++g;
            // Stops a position that also meets the icoup test below from being counted twice.
            continue;
        }
        if (i <= n - 2 && icoup[i] > 0 && icoup[i + 2] < 0)
            ++g;
    }
    return nele - 3 * g;
}

// Builds the mirrored ladder in the copy t while reading only from s, and assigns it at the end,
// so `source` may be this same circuit. Whatever is not rewritten keeps the source's value.
void circuit::reverse_from(const circuit& source, bool full_length)
{
    const circuit& s = source;
    circuit t = s;
    const int n = bounded_count(s.nele);

    int g = 0;
    if (!full_length) {
        for (int i = 1; i <= n; ++i) {
            if (s.lquadpas[i])
                continue;
            // Broader than collapsed_element_count: a partner counts here whatever its kind or
            // neighbours.
            if (s.lpas[i] || (i <= n - 2 && s.icoup[i] > 0 && s.icoup[i + 2] < 0))
                ++g;
        }
    }
    const int m = std::max(0, full_length ? n : n - 3 * g);

    if (s.lcross) {
        t.ifirstcross = n - s.ilastcross + 1;
        t.ilastcross = n - s.ifirstcross + 1;
    }
    // Cleared in a pass of its own because the main loop writes ipas and icr at j, which can lie
    // ahead of k; clearing there would erase entries already placed.
    for (int k = 1; k <= m; ++k) {
        t.ipas[k] = 0;
        t.icr[k] = 0;
    }
    for (int k = 1; k <= m; ++k) {
        const int C = m - k + 1;
        // The partner element at k is cleared; the one of C lands where its section starts.
        t.passiz[k] = t.passizr[k] = t.passizq[k] = t.paswo[k] = 0.0L;
        t.bpassiz[k] = t.bpassizr[k] = t.bpassizq[k] = t.bpaswo[k] = 0.0L;
        t.lpas[k] = t.lquadpas[k] = t.newelepas[k] = t.altpas[k] = t.baltpas[k] = 0;
        t.pasmark[k] = t.bpasmark[k] = 0;
        t.pastyp[k] = unset;
        // A section starting at C ends at C + d, and that end becomes its start at k - d. With m =
        // 5 and a section on 2 to 4, C = 2 gives k = 4, d = 2 and a start at 2.
        const int d = s.ori[C + 1] == series ? 1 : 2;
        // A section that would start before position 1 has no place in the reversed ladder:
        // that move is skipped rather than written to position 0 or -1.
        const int to = k - d;
        if (s.lpas[C]) {
            if (to >= 1) {
#define CIRCUIT_MOVE(name) t.name[to] = s.name[C];
                CIRCUIT_PARTNER_ARRAYS(CIRCUIT_MOVE)
#undef CIRCUIT_MOVE
            }
        } else if (s.icoup[C] > 0 && to >= 1) {
            t.lquadpas[to] = s.lquadpas[C];
        }
        if (s.ipas[k] != 0) {
            // The far end of the bridge becomes its new start. With m = 7, k = 2 and ipas = 3 the
            // far end is 5, C is 6 and j = 3, the mirror of 5. The span and table index are kept.
            const long long j = static_cast<long long>(C) - s.ipas[k];
            if (j >= 1 && j <= m) {
                t.ipas[j] = s.ipas[k];
                t.icr[j] = s.icr[k];
            }
        }
        if (s.lcross)
            t.xcoup[k] = s.xcoup[C];
        // These are signed by direction along the ladder, so mirroring flips them; a positive
        // icoup still comes before its negative counterpart.
        t.ires[k] = -s.ires[C];
        t.icoup[k] = -s.icoup[C];
#define CIRCUIT_MOVE(name) t.name[k] = s.name[C];
        CIRCUIT_ELEMENT_ARRAYS(CIRCUIT_MOVE)
#undef CIRCUIT_MOVE
    }
    if (s.lcross) {
        const int L = s.ilastcross - s.ifirstcross;
        if (L >= 1 && L < positions - 1)
            for (int j = 1; j <= L; ++j)
                t.crossval[j] = s.crossval[L + 1 - j];
    }

    std::swap(t.ampcomp.end_value[0], t.ampcomp.end_value[1]);
    std::swap(t.ampcomp.end_flag[0], t.ampcomp.end_flag[1]);
    if (s.cbal) {
        std::swap(t.ampcomp.end_value[2], t.ampcomp.end_value[3]);
        std::swap(t.ampcomp.end_flag[2], t.ampcomp.end_flag[3]);
    }

    // The load takes the sum of both source halves, and the old load is divided equally: rg = 20,
    // brg = 30, rl = 100 become rl = 50 and rg = brg = 50. Reversing again gives 25 and 25, not 20
    // and 30.
    if (s.cbal) {
        t.rl = s.rg + s.brg;
        t.rg = s.rl * 0.5L;
        t.brg = s.rl * 0.5L;
    } else {
        t.rl = s.rg;
        t.rg = s.rl;
    }
    if (s.ntabzl >= 0 || s.ntabzs >= 0 || s.ntab >= 0 || s.lzmode) {
        std::swap(t.zs, t.zl);
        std::swap(t.zsomega, t.zlomega);
        std::swap(t.ntabzs, t.ntabzl);
        std::swap(t.lpolzs, t.lpolzl);
        std::swap(t.lpolxs, t.lpolxl);
    }
    t.lrev = full_length;
    if (!full_length)
        t.Gn = -t.Gn;
    *this = t;
}

// Passes this circuit as its own partner, so in a diplexer the common-port tests read its own
// values.
bool circuit::has_negative_elements() const
{
    return scan_negative_elements(*this);
}

namespace {

// Step 1 of the scan over one ladder; `balanced_partners` adds the balanced partner test of a
// diplexer.
bool negative_positions(const circuit& c, bool balanced_partners)
{
    // Only values strictly below zero count; zero passes.
    bool found = false;
    const int n = bounded_count(c.nele);
    for (int i = 1; i <= n; ++i) {
        switch (c.typ[i]) {
        case circuit::capacitor:
        case circuit::inductor:
        case circuit::resistor:
            found = found || c.siz[i] < 0.0L;
            break;
        case circuit::compound:
            found = found || c.tl[i] < 0.0L || c.tc[i] < 0.0L;
            break;
        default:
            break;
        }
        if (c.lpas[i]) {
            found = found || c.passiz[i] < 0.0L;
            if (balanced_partners && c.lbal[i])
                found = found || c.bpassiz[i] < 0.0L;
        }
    }
    return found;
}

}  // namespace

// The partner is examined only for a diplexer. With compensate set, Lo comes from this circuit and
// Co from the partner, so swapping the two circuits tests different values.
bool circuit::scan_negative_elements(const circuit& partner) const
{
    const bool diplexer = param.diplex || param.diplex2;
    bool found = negative_positions(*this, diplexer);
    if (!diplexer)
        return found;
    found = negative_positions(partner, true) || found;
    if (compensate) {
        found = found || Lo < 0.0L || partner.Co < 0.0L;
        if (param.diplex2)
            found = found || L2 < 0.0L || partner.C2 < 0.0L;
    }
    return found;
}
