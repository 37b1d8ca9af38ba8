// Rearrangements of a ladder by Norton level transformations: absorbing a like neighbour of the
// other orientation, exchanging two compound elements across an inductor-capacitor pair,
// ordering compound elements by resonance and making like kinds alternate.

#include <algorithm>

#include "circuit/circuit.h"
#include "circuit/conversions.h"
#include "circuit/norton.h"
#include "circuit/open_load.h"
#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"

namespace {

// The value of a position with a balanced series half folded in.
long double folded_value(const circuit& c, int i)
{
    // Both rails carry half of a balanced series element. Inductor halves of 2 and 2 add to 4,
    // while capacitor halves of 2 and 2 combine to 1. transform_level folds them the same way
    // before its step, so a ratio computed from this value fits.
    long double v = c.siz[i];
    if (c.lbal[i] && c.ori[i] == circuit::series)
        v = c.typ[i] == circuit::capacitor ? par_combine(v, c.bsiz[i]) : v + c.bsiz[i];
    return v;
}

}  // namespace

// Takes the ratio from the left neighbour and transforms the side of p that a names. With a = 0, a
// series inductor of 3 behind a shunt inductor of 1 gives (1 + 3) / 1 = 4, so that side's level
// changes by 16. p is a reference because a null element may be opened in front of it, and it then
// follows its element.
bool circuit::norton_like_pair_before(int& p, int a)
{
    if (p < 2 || p > nele || p > max_elements)
        return false;
    if (typ[p - 1] == compound || typ[p] == compound)
        return false;
    // No like pair means nothing to absorb, which counts as success; false is left for bad
    // positions, compound elements and refused transformations.
    if (typ[p - 1] != typ[p] || ori[p - 1] == ori[p])
        return true;
    const long double left = folded_value(*this, p - 1);
    const long double middle = folded_value(*this, p);
    const long double none = 0.0L;
    const long double r = norton_ratio(left, middle, none, ori[p] == series,
                                       typ[p] == capacitor, nele <= a, 1);
    return apply_impedance_transform(r, p, a);
}

// Mirror of norton_like_pair_before with the right neighbour and mode 3: with a = 0, a series
// inductor of 3 before a shunt inductor of 1 gives 1 / (1 + 3) = 0.25.
bool circuit::norton_like_pair_after(int& p, int a)
{
    if (p < 1 || p >= nele || p >= max_elements || typ[p] == compound)
        return false;
    if (typ[p + 1] == compound)
        return false;
    if (typ[p + 1] != typ[p] || ori[p + 1] == ori[p])
        return true;
    const long double none = 0.0L;
    const long double middle = folded_value(*this, p);
    const long double right = folded_value(*this, p + 1);
    const long double r = norton_ratio(none, middle, right, ori[p] == series,
                                       typ[p] == capacitor, nele <= a, 3);
    return apply_impedance_transform(r, p, a);
}

// The positions may come in either order. Two level transformations prepare the tanks before the
// final swap. No backup is taken, so a false result after the first transformation can leave the
// ladder changed.
bool circuit::exchange_compound_pair(int p1, int p2)
{
    int a = std::min(p1, p2);
    int b = std::max(p1, p2);
    if (a < 1 || b > nele || b - a != 3)
        return false;
    if (typ[a] != compound || typ[b] != compound)
        return false;
    const bool lc = (typ[a + 1] == inductor && typ[a + 2] == capacitor) ||
                    (typ[a + 1] == capacitor && typ[a + 2] == inductor);
    // Both tanks must share one orientation and the inductor and capacitor between them the other.
    if (!lc || ori[a] != ori[b] || ori[a + 1] != ori[a + 2] || ori[a] == ori[a + 1])
        return false;
    const int li = typ[a + 1] == inductor ? a + 1 : a + 2;
    const int ci = li == a + 1 ? a + 2 : a + 1;
    long double r1 = 1.0L, r2 = 1.0L;
    if (!norton_pair_ratios(tl[a], tc[a], siz[li], siz[ci], tl[b], tc[b], 0.0L, 0.0L,
                            false, ori[a + 1] == shunt, r1, r2))
        return false;
    const int a0 = a;
    if (!apply_impedance_transform(r1, a, 0))
        return false;
    // Positions opened in front of the first tank shift the second by the same amount. The pair
    // between them is already complete, so nothing opens there.
    b += a - a0;
    if (!apply_impedance_transform(r2, b, 0))
        return false;
    return swap_with_compound_neighbour(a);
}

void circuit::reorder_compound_elements()
{
    if (order_element_pairs(false) == 0)
        return;
    const long double cut = param.cutfr;
    int n = std::min(collapsed_element_count(), max_elements);

    // Compound elements above the cut-off move towards the source.
    for (int i = 2; i < n; ++i) {
        // Only j selects elements; i repeats the pass with a later start. The comparisons are
        // strict, so a tank exactly at the cut-off is neither moved nor passed.
        for (int j = i + 1; j < n - 1; ++j) {
            if (typ[j] == compound && wo[j] > cut) {
                if (typ[j - 1] == compound) {
                    if (wo[j - 1] < cut)
                        swap_with_compound_neighbour(j);
                } else if (j >= 4 && typ[j - 3] == compound && wo[j - 3] < cut) {
                    exchange_compound_pair(j, j - 3);
                }
            }
            n = std::min(collapsed_element_count(), max_elements);
        }
    }

    int tanks = 0;
    for (int i = 2; i <= n - 1; ++i)
        if (typ[i] == compound)
            ++tanks;
    // Integer half: 5 tanks give 2. With 0 or 1 tank h is 0, yet a pass still transforms the first
    // tank it meets, because done is tested after the step.
    const int h = tanks / 2;

    // The value of the adjacent kind beside position i on one side.
    const auto side_value = [this](int i, int dir, std::uint8_t adjacent, int count) {
        // Looks one position away, then two. The 0 returned when neither matches makes
        // norton_ratio give 1 for a nonzero tank value, so the ladder stays as it is.
        const int n1 = i + dir, n2 = i + 2 * dir;
        if (n1 >= 1 && n1 <= count && typ[n1] == adjacent)
            return siz[n1];
        if (n2 >= 1 && n2 <= count && typ[n1] != adjacent && typ[n2] == adjacent)
            return siz[n2];
        return 0.0L;
    };

    // One transformation at the tank at i. The downward pass absorbs the neighbours of the
    // kind of the tank's capacitor side (series) or inductor side (shunt), the upward pass
    // the other kind. False when the transformation fails: the ladder is then not usable.
    const auto transform_tank = [&](int& i, bool upward) {
        const bool ser = ori[i] == series;
        const std::uint8_t adjacent = (ser != upward) ? capacitor : inductor;
        const long double tank = adjacent == capacitor ? tc[i] : tl[i];
        const long double left = side_value(i, -1, adjacent, n);
        const long double right = side_value(i, 1, adjacent, n);
        // The capacitor flag passed here equals adjacent == capacitor in all four cases.
        // Toward_load is false to match the far end 0 below.
        const long double r = upward ? norton_ratio(left, tank, right, ser, !ser, false, 1)
                                     : norton_ratio(left, tank, right, ser, ser, false, 3);
        // i moves with its tank when positions open in front, so the calling loop continues from
        // the tank and does not meet it twice.
        if (!apply_impedance_transform(r, i, 0)) {
            val = 0;
            return false;
        }
        n = std::min(collapsed_element_count(), max_elements);
        return true;
    };

    // Downward pass, then upward pass; each ends once it has transformed h tanks (at least
    // one).
    int done = 0;
    for (int i = n - 1; i >= 1; --i) {
        if (typ[i] != compound)
            continue;
        if (!transform_tank(i, false))
            return;
        if (++done >= h)
            break;
    }
    done = 0;
    for (int i = 2; i < n; ++i) {
        if (typ[i] != compound)
            continue;
        if (!transform_tank(i, true))
            return;
        if (++done >= h)
            break;
    }

    // The middle pair is paired again.
    int m = nele / 2 + (param.norder % 2 == 0 ? 1 : 0);
    if (m >= 3 && m <= nele && typ[m] != typ[m - 2])
        swap_with_neighbour(m);

    if (param.norder % 2 == 1 && param.prg == param.prl &&
        (param.itype == 4 || param.itype == 5 || param.itype == 6))
        rg = rl;
    // Transformations with far end 0 can shift rg, so the whole ladder is scaled by param.prg / rg
    // when the load counts as open.
    if (calvera::loads::taken_as_open_load(rg, rl) && !nearly_equal(rg, param.prg, 1e-4))
        scale_impedance(param.prg / rg);
}

void circuit::alternate_element_kinds()
{
    if (!(param.norderhi == 0 || !lpashilo))
        return;
    // Cleared before the next test, so even a ladder too short to rearrange loses the mark.
    lsym = 0;
    if (nele < 2 || (param.norder == 1 && param.norderhi == 0))
        return;
    const long double s = rg;
    // The margin of 2 keeps the typ[j + 2] read below within max_elements.
    const int m = std::min(param.norderhi == 0 ? 2 * param.norder
                                               : param.norderhi + param.norder,
                           max_elements - 2);
    int k0 = 1;
    for (int i = 1; i <= m; ++i) {
        // A positive ires marks the front position of a pair whose partner lies behind it; without
        // one the walk starts at 1.
        if (ires[i] > 0) {
            k0 = i;
            break;
        }
    }
    for (int k = k0; k <= m; k += 2) {
        // Walks back in steps of 2 to about half of k: k = 7 visits 7, 5 and 3, and absorbs at t =
        // 6 and 4 only.
        for (int j = k; j >= k / 2 && j >= 1; j -= 2) {
            if (typ[j] != typ[j + 2])
                swap_with_neighbour(j);
            // A copy, since norton_like_pair_after may move its argument and j has to keep its
            // step.
            int t = j - 1;
            if (t > k / 2)
                norton_like_pair_after(t, 0);
        }
    }
    if (rg != 0.0L && param.prl == 0.0 && !nearly_equal(rg, s, 1e-10))
        scale_impedance(s / rg);
    for (int i = 1; i < m; ++i) {
        // Positions oriented like the first should share its kind and the others should differ.
        // Only the first pair breaking this is swapped.
        if (ires[i] > 0 && ((ori[i] == ori[1] && typ[i] != typ[1]) ||
                            (ori[i] != ori[1] && typ[i] == typ[1]))) {
            swap_with_neighbour(i);
            break;
        }
    }
}
