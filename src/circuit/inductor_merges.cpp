// Inductor T, Pi and L sections rewritten as coupled pairs: two shunt self inductances with the
// mutual inductance between them at a position of kind 56.

#include <algorithm>

#include "circuit/circuit.h"
#include "circuit/conversions.h"

namespace {

// A series value with its bottom-rail half folded in.
long double with_twin(const circuit& c, int i, bool folded)
{
    return folded ? c.siz[i] + c.bsiz[i] : c.siz[i];
}

void clear_balance(circuit& c, int first, int last)
{
    for (int j = first; j <= last; ++j)
        c.lbal[j] = 0;
}

}  // namespace

bool circuit::merge_element_sequence(int& pos)
{
    int p = pos;
    const int count = std::min(collapsed_element_count(), max_elements);
    if (!is_position(p))
        return false;
    const bool like_left = p > 1 && typ[p - 1] == typ[p] && ori[p - 1] != ori[p];
    const bool like_right = p != count && p < nele && typ[p + 1] == typ[p] &&
                            ori[p + 1] != ori[p];

    if (!like_left && p < nele && typ[p] == inductor && typ[p + 1] == inductor &&
        ori[p] == shunt && ori[p + 1] == series) {
        // Shunt-first L-section.
        const long double L1 = siz[p];
        const long double L2 = with_twin(*this, p + 1, lbal[p + 1] != 0);
        if (!shift_elements(p, -1))
            return false;  // no room for the opened position
        ++p;
        siz[p - 1] = L1;
        ori[p - 1] = shunt;
        typ[p] = merged;
        ori[p] = series;
        siz[p] = L1;
        siz[p + 1] = L1 + L2;
        ori[p + 1] = shunt;
        clear_balance(*this, p - 1, p + 1);
    } else if (like_right) {
        // T of inductors.
        if (p < 2 || typ[p - 1] != inductor || typ[p] != inductor || typ[p + 1] != inductor ||
            ori[p - 1] != series || ori[p] != shunt || ori[p + 1] != series)
            return false;
        const bool folded = lbal[p - 1] != 0;
        long double La = with_twin(*this, p - 1, folded);
        long double Lb = with_twin(*this, p + 1, folded);
        long double M = siz[p];
        add_middle_to_ends(La, M, Lb);
        siz[p - 1] = La;
        siz[p + 1] = Lb;
        typ[p] = merged;
        ori[p] = series;
        siz[p] = M;
        ori[p - 1] = ori[p + 1] = shunt;
        clear_balance(*this, p - 1, p + 1);
    } else {
        // Series-first L-section.
        if (p < 2 || typ[p - 1] != inductor || typ[p] != inductor || ori[p - 1] != series ||
            ori[p] != shunt)
            return false;
        const long double L2 = with_twin(*this, p - 1, lbal[p - 1] != 0);
        const long double L1 = siz[p];
        if (!shift_elements(p, -1))
            return false;
        siz[p - 1] = L1 + L2;
        ori[p - 1] = shunt;
        typ[p] = merged;
        ori[p] = series;
        siz[p] = L1;
        siz[p + 1] = L1;
        ori[p + 1] = shunt;
        clear_balance(*this, p - 1, p + 1);
    }
    ori[p - 1] = ori[p + 1] = shunt;
    regroup_range(p - 2, p + 2);
    pos = p;
    return true;
}

bool circuit::merge_element_at(int pos)
{
    const int p = pos;
    const int count = std::min(collapsed_element_count(), max_elements);
    if (p <= 1 || p >= count || p >= nele)
        return false;
    if (ori[p - 1] != shunt || ori[p] != series || ori[p + 1] != shunt)
        return false;
    if (typ[p - 1] != typ[p] || typ[p + 1] != typ[p] || lpas[p - 1])
        return false;
    if (typ[p] != inductor && typ[p] != resistor)
        return false;
    long double B = with_twin(*this, p, lbal[p] != 0);
    long double a = siz[p - 1], c = siz[p + 1];
    star_delta_reciprocal_in_add_middle(a, B, c);
    siz[p - 1] = a;
    siz[p + 1] = c;
    siz[p] = B;
    typ[p] = merged;
    ori[p - 1] = ori[p + 1] = shunt;
    lbal[p] = 0;
    regroup_range(p - 2, p + 2);
    return true;
}
