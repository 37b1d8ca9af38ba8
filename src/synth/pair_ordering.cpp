// Ordering of adjacent compound elements by resonance frequency, and the merging of
// neighbouring elements that a level transformation has left redundant.

#include "circuit/circuit.h"

#include <algorithm>

#include "numeric/guarded.h"

int circuit::order_element_pairs(bool ascending)
{
    const int f = std::min(collapsed_element_count(), max_elements);
    int n = 0;
    for (int i = 1; i <= f; ++i) {
        if (typ[i] != compound)
            continue;
        if (i > 2 && (lpas[i - 2] || lpas[i - 1] || lpas[i]))
            continue;
        if (i == f || !lpas[i + 1])
            ++n;
        if (i != f && typ[i + 1] == compound && (i + 1 == f || !lpas[i + 2])) {
            if ((wo[i + 1] < wo[i]) == ascending)
                swap_with_compound_neighbour(i);
            ++i;  // the second of the pair starts no pair of its own
        }
    }
    return n;
}

void circuit::merge_like_neighbours()
{
    const auto plain = [this](int i) { return typ[i] != compound && typ[i] != resistor; };
    // An inductor beside a coupled pair's mutual position (kind 56) is one of the pair's self
    // inductances: it belongs to the pair as a coupled inductor with a coupling mark does.
    const auto coupled = [this](int i) {
        return icoup[i] != 0 || (i > 1 && typ[i - 1] == merged) ||
               (i < nele && typ[i + 1] == merged);
    };

    // Triples: L-C-L and C-L-C of one orientation.
    for (int i = 2; i < std::min(nele, max_elements); ++i) {
        if (!plain(i - 1) || !plain(i) || !plain(i + 1))
            continue;
        if (typ[i] == typ[i - 1] || typ[i] == typ[i + 1])
            continue;
        if (ori[i - 1] != ori[i] || ori[i + 1] != ori[i])
            continue;
        const bool clear_after = !lpas[i] && !lpas[i + 1] && (i <= 3 || !lpas[i - 3]);
        if (typ[i] == capacitor) {
            if (!coupled(i - 1) && !coupled(i + 1) && clear_after)
                reduce_ind_cap_ind(i);
        } else if (typ[i] == inductor) {
            if (!coupled(i) && clear_after)
                reduce_cap_ind_cap(i);
        }
    }

    // Pairs of like elements of one orientation.
    for (int j = 1; j < std::min(nele, max_elements); ++j) {
        if (typ[j] == compound || typ[j] != typ[j + 1] || ori[j] != ori[j + 1])
            continue;
        const bool free = !lpas[j] && !lpas[j + 1] && (j <= 1 || !lpas[j - 1]) &&
                          (j <= 2 || !lpas[j - 2]);
        if (!free)
            continue;
        if (typ[j] == capacitor)
            combine_capacitor_pair(j);
        else if (typ[j] == inductor && !coupled(j) && !coupled(j + 1))
            combine_inductor_pair(j);
    }

    // Capacitor-inductor pairs on both sides of a compound element.
    const auto lc_pair = [this](int a) {
        return (typ[a] == capacitor && typ[a + 1] == inductor) ||
               (typ[a] == inductor && typ[a + 1] == capacitor);
    };
    for (int k = 3; k <= std::min(nele, max_elements) - 2; ++k) {
        if (typ[k] != compound || !lc_pair(k - 2) || !lc_pair(k + 1))
            continue;
        const std::uint8_t o = ori[k];
        if (ori[k - 2] != o || ori[k - 1] != o || ori[k + 1] != o || ori[k + 2] != o)
            continue;
        if (lpas[k + 2] || (k > 4 && lpas[k - 4]))
            continue;
        const int li = typ[k - 2] == inductor ? k - 2 : k - 1;
        const int ci = typ[k - 2] == capacitor ? k - 2 : k - 1;
        const int ri = typ[k + 1] == inductor ? k + 1 : k + 2;
        const int rc = typ[k + 1] == capacitor ? k + 1 : k + 2;
        if (o == series) {
            siz[li] = siz[li] + siz[ri];
            siz[ci] = par_combine(siz[ci], siz[rc]);
        } else {
            siz[li] = par_combine(siz[li], siz[ri]);
            siz[ci] = siz[ci] + siz[rc];
        }
        shift_elements(k + 1, 2);
    }

    regroup_elements();
}
