// Ranges of a ladder spanned by bridging elements, evaluated by nodal analysis.
//
// A bridging element at position i joins the junction before position i to the junction
// after position i + `ipas`[i]. The positions of a block are stamped into a small complex
// admittance matrix one after the other, from the source end: every series position opens a
// new junction, every shunt position loads the current one, and a bridge is stamped when the
// walk reaches the end of its span. A junction is eliminated (Kron reduction) as soon as no
// element can reach it any more, so the matrix holds the input, the current junction, the
// next one and the start junctions of the bridges still open. Nested, overlapping and
// separate bridges are all handled by the one procedure; the walk hands over one block per
// group of overlapping spans.
//
// Balanced ladders (`lbal` of the block's first position) have a node pair per junction: the
// series elements of the top line, their twins in the bottom line, the shunt elements between
// the lines. The network is driven by a unit current into the input's top terminal and out of
// its bottom terminal; the bottom input terminal is taken as the reference node, which gives
// exactly the voltage differences of the floating network.
#include <algorithm>

#include "circuit/analysis_blocks.h"
#include "circuit/ladder_access.h"
#include "numeric/linear.h"

namespace ladder {

int bridged_ranges::block_ending_at(int f) const
{
    for (int k = 0; k < count; ++k)
        if (last[k] == f) return first[k];
    return 0;
}

bool bridged_ranges::starts_at(int f) const
{
    for (int k = 0; k < count; ++k)
        if (first[k] == f) return true;
    return false;
}

bridged_ranges find_bridged_ranges(const circuit& c)
{
    bridged_ranges r;
    const int n = count(c);
    for (int i = 1; i <= n; ++i) {
        const int span = ipas(c, i);
        if (span <= 0) continue;
        const int end = std::min(i + span, n);
        if (r.count > 0 && i <= r.last[r.count - 1]) {
            r.last[r.count - 1] = std::max(r.last[r.count - 1], end);
        } else if (r.count < bridged_ranges::capacity) {
            r.first[r.count] = i;
            r.last[r.count] = end;
            ++r.count;
        }
    }
    return r;
}

namespace {

constexpr int ground = -1;
constexpr int max_nodes = matrixscl::capacity - 1;
constexpr int max_ids = 2 * circuit::positions + 2;

// A conductance of 1e100 S or more is the element models' mark of a short.
bool is_short(complexl y)
{
    return y.re >= ten_100 && y.im == c_0;
}

// The admittance matrix of one block. Node ids are 2 * junction + line (0 top, 1 bottom);
// nodes joined by a short share one row, and a node shorted to the reference has none.
class nodal_block {
public:
    explicit nodal_block(bool balanced) : balanced_(balanced)
    {
        m_.clear(0);
        for (int k = 0; k < max_ids; ++k) alias_[k] = k;
        add_node(top(0));  // the input's bottom terminal is the reference node
    }

    bool balanced() const { return balanced_; }
    int junction() const { return junction_; }

    int top(int junction) const { return 2 * junction; }
    int bottom(int junction) const
    {
        return !balanced_ || junction == 0 ? ground : 2 * junction + 1;
    }

    // A series element (and its twin) from the current junction to a new one.
    void series(complexl yt, complexl yb)
    {
        const int previous = junction_;
        if (junction_ + 1 >= circuit::positions) {
            overflow_ = true;
            return;
        }
        ++junction_;
        const int needed = balanced_ ? 2 : 1;
        if (m_.n + needed > max_nodes) reduce_retired();
        if (m_.n + needed > max_nodes) {
            overflow_ = true;
            return;
        }
        add_node(top(junction_));
        if (balanced_) add_node(bottom(junction_));
        stamp(top(previous), top(junction_), yt);
        if (balanced_) stamp(bottom(previous), bottom(junction_), yb);
    }

    // A shunt element at the current junction (between the lines when balanced).
    void shunt(complexl y) { stamp(top(junction_), bottom(junction_), y); }

    // A bridging element (and its twin) from junction `start` to the current junction.
    void bridge(int start, complexl yt, complexl yb)
    {
        stamp(top(start), top(junction_), yt);
        if (balanced_) stamp(bottom(start), bottom(junction_), yb);
    }

    // Reduces every node that belongs to none of the junctions still reachable: the input,
    // the current junction and the given start junctions of open bridges.
    void retire_unreachable(const int* starts, int count)
    {
        int live[2 * bridged_ranges::capacity + 4];
        int n = 0;
        const auto keep = [&](int junction) {
            live[n++] = resolve(top(junction));
            live[n++] = resolve(bottom(junction));
        };
        keep(0);
        keep(junction_);
        for (int k = 0; k < count; ++k) keep(starts[k]);
        for (int k = 1; k <= m_.n; ++k) {
            bool reachable = false;
            for (int l = 0; l < n; ++l) reachable = reachable || live[l] == ids_[k];
            if (!reachable) retired_[k] = true;
        }
        reduce_retired();
    }

    // The input impedance and the voltage ratio of the block loaded by zload.
    complexl solve(complexl zload, complexl* ratio, analysis_status* status)
    {
        complexl input;
        if (overflow_) {
            singular_block(&input, ratio, status);
            return input;
        }
        const int out_top = top(junction_);
        const int out_bottom = bottom(junction_);
        if (zload == cl_zero)
            join(resolve(out_top), resolve(out_bottom));
        else
            stamp(out_top, out_bottom, c_1 / zload);
        const int in = index_of(top(0));
        if (in == 0) {  // the input itself is shorted
            *ratio = cl_zero;
            return cl_zero;
        }
        if (!m_.invert()) {
            singular_block(&input, ratio, status);
            return input;
        }
        input = m_(in, in);
        *ratio = (voltage(out_top, in) - voltage(out_bottom, in)) / input;
        return input;
    }

    bool overflow() const { return overflow_; }

private:
    int resolve(int id) const
    {
        while (id != ground && alias_[id] != id) id = alias_[id];
        return id;
    }

    void add_node(int id)
    {
        m_.add_node();
        ids_[m_.n] = id;
        retired_[m_.n] = false;
    }

    // Row of a node (0 for the reference).
    int index_of(int id) const
    {
        id = resolve(id);
        if (id == ground) return 0;
        for (int k = 1; k <= m_.n; ++k)
            if (ids_[k] == id) return k;
        return 0;
    }

    // Admittance y between two nodes (either may be the reference); a short joins them.
    void stamp(int a, int b, complexl y)
    {
        a = resolve(a);
        b = resolve(b);
        if (a == b) return;
        if (is_short(y)) {
            join(a, b);
            return;
        }
        const int ia = index_of(a);
        const int ib = index_of(b);
        if (ia > 0) m_(ia, ia) += y;
        if (ib > 0) m_(ib, ib) += y;
        if (ia > 0 && ib > 0) {
            m_(ia, ib) -= y;
            m_(ib, ia) -= y;
        }
    }

    // Joins two nodes by a short: b's row and column are added into a's and b is removed; a
    // node shorted to the reference is removed.
    void join(int a, int b)
    {
        if (a == b) return;
        if (a == ground) std::swap(a, b);
        const int ia = index_of(a);
        const int ib = index_of(b);
        if (b == ground) {
            if (ia > 0) drop(ia);
            alias_[a] = ground;
            return;
        }
        for (int k = 1; k <= m_.n; ++k) m_(ia, k) += m_(ib, k);
        for (int k = 1; k <= m_.n; ++k) m_(k, ia) += m_(k, ib);
        retired_[ia] = retired_[ia] && retired_[ib];
        drop(ib);
        alias_[b] = a;
    }

    // Voltage of a node for the unit input current (0 for the reference).
    complexl voltage(int id, int in) const
    {
        const int k = index_of(id);
        return k > 0 ? m_(k, in) : cl_zero;
    }

    void drop(int k)
    {
        m_.remove_node(k);
        forget(k);
    }

    void forget(int k)
    {
        for (int j = k; j < m_.n + 1; ++j) {
            ids_[j] = ids_[j + 1];
            retired_[j] = retired_[j + 1];
        }
    }

    // Kron reduction of every retired node. A node whose own admittance is exactly zero at
    // this frequency cannot be reduced; it stays in the matrix for the final solve.
    void reduce_retired()
    {
        for (int k = m_.n; k >= 1; --k)
            if (retired_[k] && m_.eliminate_node(k)) forget(k);
    }

    bool balanced_;
    bool overflow_ = false;
    int junction_ = 0;
    matrixscl m_;
    int ids_[matrixscl::capacity + 1] = {};
    bool retired_[matrixscl::capacity + 1] = {};
    int alias_[max_ids];
};

struct open_bridge {
    int position;  // the bridging element's position
    int start;     // junction before that position
    int end;       // last position of its span
};

}  // namespace

complexl bridged_block(const circuit& c, int first, int last, long double w, complexl zload,
                       complexl* ratio, analysis_status* status)
{
    first = std::max(first, 1);
    last = std::min(last, std::min(count(c), static_cast<int>(circuit::max_elements)));
    nodal_block block(lbal(c, first) != 0);
    open_bridge bridges[bridged_ranges::capacity];
    int starts[bridged_ranges::capacity];
    int open = 0;
    for (int j = first; j <= last; ++j) {
        const int span = ipas(c, j);
        if (span > 0 && open < bridged_ranges::capacity)
            bridges[open++] = {j, block.junction(), std::min(j + span, last)};
        const complexl yt = position_admittance_at(c, j, w);
        if (ori(c, j) == 1)
            block.series(yt, block.balanced() ? balanced_position_admittance_at(c, j, w) : cl_zero);
        else
            block.shunt(yt);
        for (int k = 0; k < open;) {
            if (bridges[k].end != j) {
                ++k;
                continue;
            }
            const int at = bridges[k].position;
            block.bridge(
                bridges[k].start, bridging_element_admittance_at(c, at, w),
                block.balanced() ? balanced_bridging_element_admittance_at(c, at, w) : cl_zero);
            bridges[k] = bridges[--open];
        }
        for (int k = 0; k < open; ++k) starts[k] = bridges[k].start;
        block.retire_unreachable(starts, open);
    }
    return block.solve(zload, ratio, status);
}

}  // namespace ladder

complexl circuit::bridged_block_at(int first, int last, long double w, complexl Zload,
                                   complexl* ratio) const
{
    return ladder::bridged_block(*this, first, last, w, Zload, ratio, nullptr);
}
