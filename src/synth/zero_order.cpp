// The working zero list of the ladder extraction and the search over its orders.

#include "synth/zero_order.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

// The band side of a zero: above or below the normalised centre frequency.
bool upper_side(const complexl& z)
{
    return std::fabs(z.im) > 1.0L;
}

bool different_sides(const rootl& zeros, int a, int b)
{
    return upper_side(zeros.root[a]) != upper_side(zeros.root[b]);
}

bool butterworth_or_chebyshev(int itype)
{
    return itype == 2 || itype == 3;
}

}  // namespace

int zero_search_limit(const zero_search_inputs& in, int zero_count)
{
    int limit = 200;
    if (butterworth_or_chebyshev(in.itype)) {
        limit = 10 * zero_count;
        if (in.lapasshilo) limit /= 2;
    }
    return limit;
}

// The ladder turned end for end numbers its positions from the other end, one lower. A zero
// without a sequence number (0: placed where the extraction finds it due) keeps none: lowered to
// -1 it would name no position, and no resonator of the turned ladder would take it.
void reverse_sequence(rootl& seq, const rootl& zeros)
{
    const int n = std::min(zeros.or, static_cast<int>(sizeof seq.iseq / sizeof seq.iseq[0]) - 1);
    for (int i = 1; i <= n; ++i) {
        const int given = zeros.iseq[n + 1 - i];
        seq.iseq[i] = given != 0 ? given - 1 : 0;
    }
}

void refresh_zero_sequence(rootl& seq, const rootl& zeros, const zero_search_inputs& in)
{
    seq.or = zeros.or;
    seq.val = zeros.val;
    for (int i = 0; i <= zeros.or && i < rootl::capacity; ++i) seq.root[i] = zeros.root[i];
    std::copy(std::begin(zeros.iseq), std::end(zeros.iseq), std::begin(seq.iseq));
    if (in.swapped && butterworth_or_chebyshev(in.itype)) reverse_sequence(seq, zeros);
}

void arrange_two_band_sequence(rootl& seq, int m)
{
    constexpr int last = static_cast<int>(sizeof seq.iseq / sizeof seq.iseq[0]) - 1;
    m = std::min(m, last);
    const int h = m / 2;
    int t[last + 1] = {};
    for (int j = 1; j <= m; ++j) t[j] = seq.iseq[j];
    for (int j = 2; j < m && j <= h; ++j) {
        seq.iseq[j] = t[2 * j - 1];
        if (h + j - 1 <= last) seq.iseq[h + j - 1] = t[2 * j - 2];
    }
}

void move_orders_for_real_zeros(const rootl& zeros, int& norder, int& norderhi)
{
    int z = 0, low = 0, high = 0;
    constexpr int last = static_cast<int>(sizeof zeros.iseq / sizeof zeros.iseq[0]) - 1;
    for (int i = 1; i <= zeros.or; ++i) {
        if (!(zeros.root[i].re > 0.0L && zeros.root[i].im == 0.0L)) continue;
        ++z;
        const int s = i <= last ? zeros.iseq[i] : 0;
        if (s >= 0 && s < norder) ++low;
        if (s > norder) ++high;
    }
    if (z != 0) {
        if (norderhi == 0) norderhi = norder;
        if (norderhi > norder) {
            norderhi += z;
            norder -= z;
        } else if (norder > norderhi) {
            norderhi -= z;
            norder += z;
        } else {
            norder += low - high;
            norderhi += high - low;
        }
    }
    if (norderhi == 0) norderhi = norder;
}

bool next_zero_order(zero_search& s, const zero_search_inputs& in, bool out_of_range, rootl& zeros,
                     rootl& seq)
{
    const int m = zeros.or;
    const bool further = !in.zigzag && out_of_range && m - 1 > s.rotation &&
                         s.attempts < zero_search_limit(in, m) &&
                         (!butterworth_or_chebyshev(in.itype) || (in.auto_sequence && !in.pashilo));
    if (!further) return false;
    // Once, after 199 passes: the order sorted by magnitude, within each band side.
    if (!s.sorted_mode && s.attempts == 199) {
        for (int a = 1; a < m; ++a)
            for (int b = a + 1; b <= m; ++b)
                if (abs(zeros.root[b]) > abs(zeros.root[a]) && !(in.two_sided && different_sides(zeros, a, b)))
                    std::swap(zeros.root[a], zeros.root[b]);
        refresh_zero_sequence(seq, zeros, in);
        s.sorted_mode = true;
        s.rotation = 0;
        s.pair_a = s.pair_b = 1;
        s.attempts = 0;
        return true;
    }
    refresh_zero_sequence(seq, zeros, in);
    if (s.pair_b >= m) {
        ++s.rotation;
        if (s.rotation >= m - 1) {
            // Every rotation tried: the reversed order.
            for (int j = 1; j <= m; ++j)
                if (!(in.two_sided && different_sides(zeros, j, m - j + 1))) seq.root[j] = zeros.root[m - j + 1];
            s.rotation = 0;
            s.pair_a = s.pair_b = 1;
            return true;
        }
        s.pair_a = s.pair_b = 1;
    }
    if (s.rotation != 0)
        for (int j = 1; j <= m; ++j) {
            const int k = (s.rotation + j - 1) % m + 1;
            if (!(in.two_sided && in.lapasshilo && different_sides(zeros, j, k))) seq.root[j] = zeros.root[k];
        }
    ++s.pair_a;
    const int a = std::min(seq.or, s.pair_a);
    const int b = std::min(seq.or, s.pair_b);
    if (!(in.two_sided && different_sides(zeros, a, b))) std::swap(seq.root[a], seq.root[b]);
    if (s.pair_a >= m) {
        ++s.pair_b;
        s.pair_a = s.pair_b + 1;
    }
    return true;
}
