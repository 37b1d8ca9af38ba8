// Position shifting, neighbour clean-up, regrouping and the tank-neighbour rewrites.

#include "circuit/circuit.h"

#include <algorithm>
#include <iterator>

#include "circuit/circuit_arrays.h"
#include "circuit/conversions.h"
#include "numeric/guarded.h"

// ---- Mark lists kept beside the circuits ---------------------------------------------------

namespace {

constexpr int max_mark_lists = 16;
position_mark_list* mark_lists[max_mark_lists] = {};

// Moves every attached mark list the way the ladder moved: the same loops as the arrays.
void shift_mark_lists(int pos, int n, int count)
{
    for (position_mark_list* list : mark_lists) {
        if (list == nullptr)
            continue;
        std::uint8_t* m = list->mark;
        if (n >= 0) {
            for (int i = pos; i <= count; ++i)
                m[i] = m[i + n];
        } else {
            for (int i = count; i >= pos - n; --i)
                m[i] = m[i + n];
            for (int i = pos; i <= pos - n - 1; ++i)
                m[i] = 0;
        }
    }
}

}  // namespace

bool attach_position_marks(position_mark_list* list)
{
    if (list == nullptr || std::find(std::begin(mark_lists), std::end(mark_lists), list) !=
                               std::end(mark_lists))
        return false;
    for (position_mark_list*& slot : mark_lists) {
        if (slot == nullptr) {
            slot = list;
            return true;
        }
    }
    return false;
}

void detach_position_marks(position_mark_list* list)
{
    for (position_mark_list*& slot : mark_lists)
        if (slot == list)
            slot = nullptr;
}

// ---- Shifting ------------------------------------------------------------------------------

void circuit::copy_position(int to, int from)
{
#define CIRCUIT_MOVE(name) name[to] = name[from];
    CIRCUIT_POSITION_ARRAYS(CIRCUIT_MOVE)
#undef CIRCUIT_MOVE
}

bool circuit::shift_element_arrays(int pos, int n)
{
    if (nele < 0 || nele > max_elements || pos < 1)
        return false;
    if (n > 0 && pos + n - 1 > nele)
        return false;
    // Opening positions: at most up to just behind the last element, and never past 49.
    if (n < 0 && (pos > nele + 1 || nele - n > max_elements))
        return false;
    if (n == 0)
        return true;

    const int count = nele - n;
    nele = count;
    if (n > 0 && ires[pos] != 0) {
        const int s = std::clamp(ires[pos], -1, 1);
        ires[pos + s] = 0;
    }
    if (n >= 0) {
        for (int i = pos; i <= count; ++i)
            copy_position(i, i + n);
    } else {
        for (int i = count; i >= pos - n; --i)
            copy_position(i, i + n);
        const long double cut = cutoff();
        for (int i = pos; i <= pos - n - 1; ++i) {
            newele[i] = 1;
            icr[i] = ipas[i] = ires[i] = icoup[i] = 0;
            lbal2[i] = lbal[i] = baltpas[i] = altpas[i] = 0;
            btlalt[i] = btcalt[i] = balt[i] = tlalt[i] = tcalt[i] = alt[i] = lpas[i] = 0;
            wo[i] = paswo[i] = bwo[i] = bpaswo[i] = cut;
        }
    }
    shift_mark_lists(pos, n, count);

    if (lcross && pos <= ifirstcross) {
        ifirstcross -= n;
        ilastcross -= n;
    }
    if (lcross) {
        for (int i = 1; i < positions; ++i)
            if (i < ifirstcross || i > ilastcross)
                xcoup[i] = 0;
    }
    for (int i = 1; i <= pos && i < positions; ++i)
        if (ipas[i] != 0 && pos <= static_cast<long long>(i) + ipas[i])
            ipas[i] -= n;
    return true;
}

bool circuit::shift_elements(int pos, int n)
{
    if (!shift_element_arrays(pos, n))
        return false;
    number_parts();
    regroup_elements();
    return true;
}

// ---- Neighbour clean-up --------------------------------------------------------------------

namespace {

// A series capacitor or a shunt inductor or resistor: a small value is negligible.
bool small_is_negligible(std::uint8_t kind, std::uint8_t orientation)
{
    if (kind == circuit::capacitor)
        return orientation == circuit::series;
    return (kind == circuit::inductor || kind == circuit::resistor) &&
           orientation == circuit::shunt;
}

// A shunt capacitor or a series inductor or resistor: a large value is negligible.
bool large_is_negligible(std::uint8_t kind, std::uint8_t orientation)
{
    if (kind == circuit::capacitor)
        return orientation == circuit::shunt;
    return (kind == circuit::inductor || kind == circuit::resistor) &&
           orientation == circuit::series;
}

}  // namespace

void circuit::check_neighbour_values(int& pos, double limit, int distance)
{
    if (!is_position(pos))
        return;
    const std::uint8_t K = typ[pos];
    const std::uint8_t O = ori[pos];
    const int top = pos + distance;
    const int bottom = pos - distance;
    for (int i = top; i >= bottom; --i) {
        if (i == pos || !is_position(i))
            continue;
        const std::uint8_t k = typ[i];
        const std::uint8_t o = ori[i];
        if (o == O || k == compound)
            continue;
        const long double v = absl(siz[i]);
        bool remove = false;
        if (K == compound) {
            const long double ref = absl(k == capacitor ? tc[pos] : tl[pos]);
            // Seen from the neighbour's side: a large series capacitor or shunt inductor is a
            // short or an open beside the tank, and so is a small shunt capacitor or series
            // inductor.
            if (small_is_negligible(k, o))
                remove = v > limit * ref;
            else if (large_is_negligible(k, o))
                remove = v < ref / limit;
        } else if (k == K) {
            const long double ref = absl(siz[pos]);
            if (small_is_negligible(K, O))
                remove = v < ref / limit;
            else if (large_is_negligible(K, O))
                remove = v > limit * ref;
        }
        if (!remove || !shift_elements(i, 1))
            continue;
        if (i < pos) {
            --pos;
            if (iwork3 != 0 && &pos != &iwork3)
                --iwork3;
        }
    }
    regroup_elements();
}

// ---- Regrouping ----------------------------------------------------------------------------

namespace {

// The loss resistance of a capacitor (parallel, Q/(wC)) or inductor (series, wL/Q) at w;
// 0 where the divisor is 0. Other kinds keep `current`.
long double loss_resistance(std::uint8_t kind, long double value, long double q, long double w,
                            long double current)
{
    if (kind == circuit::capacitor) {
        const long double d = w * value;
        return d == 0.0L ? 0.0L : q / d;
    }
    if (kind == circuit::inductor)
        return q == 0.0L ? 0.0L : w * value / q;
    return current;
}

}  // namespace

void circuit::regroup_elements()
{
    regroup_range(1, nele);
}

void circuit::regroup_range(int first, int last)
{
    int a = std::max(first, 1);
    int b = std::min({last, nele, max_elements});
    if (a > b)
        return;
    // A pair is regrouped whole: a range that cuts one takes in its other member.
    if (ires[a] < 0 && a > 1)
        --a;
    if (ires[b] > 0 && b < nele)
        ++b;
    int hi = b;  // last position whose frequency may have changed

    const long double cut = cutoff();
    const int count = collapsed_element_count();
    // 1 / sqrt|x|, or the cut-off for a zero product. The magnitude keeps a negative element
    // value (a transform's intermediate result) from turning every derived loss into NaN.
    auto frequency = [cut](long double product) {
        return product == 0.0L ? cut : 1.0L / sqrt_abs(product);
    };
    auto unpair = [&](int p, int q) {
        ires[p] = ires[q] = 0;
        wo[p] = wo[q] = bwo[p] = bwo[q] = cut;
        hi = std::max(hi, q);
    };

    for (int k = a; k <= b; ++k) {
        wo[k] = bwo[k] = cut;
        ires[k] = 0;
    }

    // Pairing scan.
    for (int k = a; k <= b;) {
        if (lpas[k] && pastyp[k] != typ[k] &&
            (k == nele || (typ[k + 1] != typ[k] && ori[k + 1] != ori[k]))) {
            // A bridged three-position section: skipped whole, unpaired.
            for (int j = k; j <= std::min(k + 2, b); ++j)
                ires[j] = 0;
            k += 3;
            continue;
        }
        bool merged_near = false;
        for (int j = std::max(k - 1, 0); j <= k + 2; ++j)
            merged_near = merged_near || typ[j] == merged;
        const bool fits = k + 1 <= nele && k < count && !merged_near && ori[k] == ori[k + 1] &&
                          typ[k] != typ[k + 1] && (typ[k] != compound || tr[k] != 0.0L) &&
                          (typ[k + 1] != compound || tr[k + 1] != 0.0L) && !lpas[k + 1] &&
                          (k + 1 <= b || ires[k + 1] == 0);
        if (!fits) {
            ++k;
            continue;
        }
        ires[k] = 1;
        ires[k + 1] = -1;
        hi = std::max(hi, k + 1);
        wo[k] = wo[k + 1] = frequency(siz[k] * siz[k + 1]);
        if (ori[k] == series && lbal[k])
            bwo[k] = bwo[k + 1] = frequency(bsiz[k] * bsiz[k + 1]);
        if (ori[k] == shunt && typ[k] == compound) {
            if (typ[k + 1] == capacitor)
                wo[k] = wo[k + 1] = frequency(siz[k + 1] * tl[k]);
            else if (typ[k + 1] == inductor)
                wo[k] = wo[k + 1] = frequency(siz[k + 1] * tc[k]);
        }
        k += 2;
    }

    // Pairings that no longer fit.
    for (int k = a; k <= b; ++k) {
        if (ires[k] == 1 &&
            (k + 1 > nele || ori[k] != ori[k + 1] || typ[k] == typ[k + 1] || lpas[k + 1]))
            unpair(k, k + 1);
    }
    // Partner links: a block start loses a backward pairing, a block end a forward one.
    for (int k = a; k <= b; ++k)
        if (ipas[k] != 0 && ires[k] < 0 && k > 1 && ires[k - 1] > 0)
            unpair(k - 1, k);
    for (int j = 1; j <= nele; ++j) {
        if (ipas[j] <= 0 || ipas[j] >= positions)
            continue;
        const int k = j + ipas[j];
        if (k >= a && k <= b && k < nele && ires[k] > 0)
            unpair(k, k + 1);
    }

    // An unpaired compound element runs at the frequency of its own tank.
    for (int k = a; k <= b; ++k) {
        if (ires[k] != 0 || typ[k] != compound)
            continue;
        if (tl[k] != 0.0L && tc[k] != 0.0L)
            wo[k] = 1.0L / sqrt_abs(tl[k] * tc[k]);
        else if (tl[k] != 0.0L && tr[k] != 0.0L)
            wo[k] = tr[k] / tl[k];
        else if (tc[k] != 0.0L && tr[k] != 0.0L)
            wo[k] = 1.0L / (tr[k] * tc[k]);
        else
            wo[k] = cut;
    }

    // Loss refresh.
    refresh_loss_resistances(a, std::min(hi, nele));
}

void circuit::refresh_loss_resistances(int first, int last)
{
    const long double cut = cutoff();
    for (int k = std::max(first, 1); k <= std::min({last, nele, max_elements}); ++k) {
        const long double w = wo[k] == 0.0L ? cut : wo[k];
        const long double bw = bwo[k] == 0.0L ? cut : bwo[k];
        if (typ[k] == compound) {
            tlr[k] = loss_resistance(inductor, tl[k], tlq[k], w, tlr[k]);
            tcr[k] = loss_resistance(capacitor, tc[k], tcq[k], w, tcr[k]);
        } else {
            sizr[k] = loss_resistance(typ[k], siz[k], sizq[k], w, sizr[k]);
        }
        if (ori[k] == series && lbal[k]) {
            if (typ[k] == compound) {
                btlr[k] = loss_resistance(inductor, btl[k], btlq[k], bw, btlr[k]);
                btcr[k] = loss_resistance(capacitor, btc[k], btcq[k], bw, btcr[k]);
            } else {
                bsizr[k] = loss_resistance(typ[k], bsiz[k], bsizq[k], bw, bsizr[k]);
            }
        }
        const long double pw = paswo[k] == 0.0L ? cut : paswo[k];
        const long double bpw = bpaswo[k] == 0.0L ? cut : bpaswo[k];
        passizr[k] = loss_resistance(pastyp[k], passiz[k], passizq[k], pw, passizr[k]);
        bpassizr[k] = loss_resistance(pastyp[k], bpassiz[k], bpassizq[k], bpw, bpassizr[k]);
        if (ipas[k] != 0 && is_extra_index(icr[k])) {
            const int j = icr[k];
            const long double xw = xpaswo[j] == 0.0L ? cut : xpaswo[j];
            const long double bxw = bxpaswo[j] == 0.0L ? cut : bxpaswo[j];
            xpassizr[j] = loss_resistance(xpastyp[j], xpassiz[j], xpassizq[j], xw, xpassizr[j]);
            bxpassizr[j] =
                loss_resistance(xpastyp[j], bxpassiz[j], bxpassizq[j], bxw, bxpassizr[j]);
        }
    }
}
