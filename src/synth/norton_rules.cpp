// The rearrangement rule sets of the impedance-level sweeps.

#include "synth/norton_rules.h"

namespace {

constexpr int capacitor = circuit::capacitor;
constexpr int inductor = circuit::inductor;
constexpr int compound = circuit::compound;

// Reads of a position that answer "nothing there" outside the ladder.
struct ladder_view {
    circuit& c;
    int count() const { return c.nele; }
    bool in(int i) const { return c.is_position(i); }
    int kind(int i) const { return in(i) ? c.typ[i] : -1; }
    int ori(int i) const { return in(i) ? c.ori[i] : -1; }
    int mark(int i) const { return in(i) ? c.ires[i] : 0; }
    int attached(int i) const { return in(i) ? c.lpas[i] : 0; }
    bool kind_is(int i, int k) const { return in(i) && c.typ[i] == k; }
    bool plain(int i) const { return in(i) && c.typ[i] != compound; }
    bool series(int i) const { return in(i) && c.ori[i] == circuit::series; }
    bool shunt(int i) const { return in(i) && c.ori[i] == circuit::shunt; }
    bool same_ori(int i, int j) const { return in(i) && in(j) && c.ori[i] == c.ori[j]; }
    bool other_ori(int i, int j) const { return in(i) && in(j) && c.ori[i] != c.ori[j]; }
    bool opposite_marks(int i, int j) const { return mark(i) * mark(j) < 0; }

    void exchange(int p, int kind_of_plain)
    {
        if (kind_of_plain == capacitor)
            c.swap_capacitor_with_compound(p);
        else
            c.swap_inductor_with_compound(p);
    }
    void move(int p) { c.swap_with_neighbour(p); }
};

// Common position ranges of the rules.
bool inner(const ladder_view& v, int x)
{
    return x >= 2 && x < v.count();
}

bool inside(const ladder_view& v, int i)
{
    return i >= 1 && i <= v.count();
}

// Rules 1.1/1.2, 3.1/3.2 and 6.1/6.2: a compound element at x between two plain elements of
// kind K; `with_behind` is the orientation test ori x = b1 (else ori x = a1), the other one
// must differ.
bool exchange_rule(ladder_view& v, sweep_position at, int K, bool with_behind)
{
    const int x = at.x, a1 = at.a1(), b1 = at.b1();
    if (!inner(v, x) || !v.kind_is(x, compound) || !v.kind_is(a1, K) || !v.kind_is(b1, K))
        return false;
    const bool ok = with_behind ? v.same_ori(x, b1) && v.other_ori(x, a1)
                                : v.other_ori(x, b1) && v.same_ori(x, a1);
    if (!ok)
        return false;
    v.exchange(x, K);
    return true;
}

// Rules 1.3 and 4.3: compound elements at x and b1 with plain elements of kind K at a1 and b2.
bool double_exchange_rule(ladder_view& v, sweep_position at, int K)
{
    const int x = at.x, a1 = at.a1(), a2 = at.a2(), b1 = at.b1(), b2 = at.b2();
    if (!inner(v, x) || !inside(v, a2) || !inside(v, b2))
        return false;
    if (!v.kind_is(x, compound) || !v.kind_is(a1, K) || !v.kind_is(b1, compound) ||
        !v.kind_is(b2, K))
        return false;
    if (!(v.other_ori(x, b1) && v.same_ori(x, a1) && v.same_ori(b1, b2)))
        return false;
    v.exchange(x, K);
    v.exchange(b1, K);
    return true;
}

// Rule 1.4: a compound element between inductor-capacitor pairs of the other orientation
// behind and its own ahead.
bool rule_1_4(ladder_view& v, sweep_position at)
{
    const int x = at.x, a1 = at.a1(), a2 = at.a2(), b1 = at.b1(), b2 = at.b2();
    if (!(x >= 3 && x < v.count() - 1))
        return false;
    if (!v.kind_is(x, compound) || !v.kind_is(a1, inductor) || !v.kind_is(a2, capacitor) ||
        !v.kind_is(b1, inductor) || !v.kind_is(b2, capacitor))
        return false;
    if (!(v.same_ori(a1, x) && v.same_ori(a2, x) && v.other_ori(b1, x) && v.other_ori(b2, x)))
        return false;
    v.move(a1);
    v.exchange(x, capacitor);
    v.move(b1);
    return true;
}

// Rule 1.5: two compound elements at x and a1 with capacitors at b1 and a2.
bool rule_1_5(ladder_view& v, sweep_position at)
{
    const int x = at.x, a1 = at.a1(), a2 = at.a2(), b1 = at.b1();
    if (!inner(v, x) || !inside(v, a2))
        return false;
    if (!v.kind_is(x, compound) || !v.kind_is(a1, compound) || !v.kind_is(a2, capacitor) ||
        !v.kind_is(b1, capacitor))
        return false;
    if (!(v.same_ori(x, b1) && v.other_ori(x, a1) && v.same_ori(a1, a2)))
        return false;
    v.exchange(x, capacitor);
    v.exchange(a1, capacitor);
    return true;
}

// Rules 1.6, 3.3 and 5.1: a series element at x and a shunt one at a1, both marked: both move.
// `kinds` tells which kinds qualify; `marks` which marks.
template <class Kinds, class Marks>
bool pair_move_rule(ladder_view& v, sweep_position at, Kinds kinds, Marks marks)
{
    const int x = at.x, a1 = at.a1();
    if (!inner(v, x) || !kinds(x, a1))
        return false;
    if (!(v.series(x) && v.shunt(a1)) || !marks(x, a1))
        return false;
    v.move(x);
    v.move(a1);
    return true;
}

// Rules 1.7, 3.4 and 5.2: a series element at x marked against the element behind it, the
// shunt element at a1 unmarked and no attached element behind: x moves.
template <class Kinds>
bool single_move_rule(ladder_view& v, sweep_position at, Kinds kinds)
{
    const int x = at.x, a1 = at.a1(), b1 = at.b1();
    if (!inner(v, x) || !kinds(x, a1, b1))
        return false;
    if (!(v.series(x) && v.shunt(a1)) || v.mark(a1) != 0 || !v.opposite_marks(x, b1))
        return false;
    if (v.attached(b1) != 0 || (b1 >= 3 && v.attached(b1 - 2) != 0))
        return false;
    v.move(x);
    return true;
}

// Rules 1.8, 3.5 and 5.3: a series element at x and a shunt one of its kind at a2, with
// differently marked elements at a1 and a2: a1 moves. Rules 1.9, 3.6 and 5.4: the same with b1
// in place of a2, backward at x = 2.
template <class Kinds>
bool skip_move_rule(ladder_view& v, sweep_position at, Kinds kinds)
{
    const int x = at.x, a1 = at.a1();
    const bool ahead = (at.s > 0 && x < v.count() - 1) || (at.s < 0 && x >= 3);
    const bool at_two = at.s < 0 && x == 2 && v.count() > 2;
    const int other = ahead ? at.a2() : at.b1();
    if (!(ahead || at_two) || !v.in(x) || !v.in(other) || !kinds(x, other))
        return false;
    if (!(v.series(x) && v.shunt(other)))
        return false;
    if (v.mark(other) == 0 || v.mark(a1) == 0 || v.mark(other) == v.mark(a1))
        return false;
    v.move(a1);
    return true;
}

// Rules 3.3 to 3.6 (kind K = inductor) and 5.1 to 5.4 (K = capacitor): the moving rules of the
// sets that look for pairs of one kind; `skip_kind` is the kind of the two-apart rules.
bool moving_rules(ladder_view& v, sweep_position at, int K, int skip_kind)
{
    const auto pair_kinds = [&](int x, int a1) {
        if (K == capacitor)  // 5.1: two capacitors
            return v.kind_is(x, capacitor) && v.kind_is(a1, capacitor);
        return v.kind_is(x, K) && v.in(a1) && v.kind(a1) != K && v.kind(a1) != compound;
    };
    const auto both_marked = [&](int x, int a1) { return v.mark(x) != 0 && v.mark(a1) != 0; };
    if (pair_move_rule(v, at, pair_kinds, both_marked))
        return true;
    const auto single_kinds = [&](int x, int a1, int b1) {
        return v.kind_is(x, K) && v.in(a1) && v.kind(a1) != K && v.kind(a1) != compound &&
               v.in(b1) && v.kind(b1) != compound;
    };
    if (single_move_rule(v, at, single_kinds))
        return true;
    const auto skip_kinds = [&](int x, int y) {
        return v.kind_is(x, skip_kind) && v.kind_is(y, skip_kind);
    };
    return skip_move_rule(v, at, skip_kinds);
}

bool rule_set_1(ladder_view& v, sweep_position at)
{
    if (exchange_rule(v, at, capacitor, true) || exchange_rule(v, at, capacitor, false) ||
        double_exchange_rule(v, at, capacitor) || rule_1_4(v, at) || rule_1_5(v, at))
        return true;
    const auto same_plain = [&](int x, int a1) {
        return v.plain(x) && v.plain(a1) && v.kind(x) == v.kind(a1);
    };
    const auto marks_1_6 = [&](int x, int a1) { return v.mark(x) < 0 && v.mark(a1) >= 1; };
    if (pair_move_rule(v, at, same_plain, marks_1_6))
        return true;
    const auto kinds_1_7 = [&](int x, int a1, int b1) {
        return v.plain(x) && v.plain(a1) && v.plain(b1) && v.kind(x) != v.kind(a1);
    };
    if (single_move_rule(v, at, kinds_1_7))
        return true;
    return skip_move_rule(v, at, same_plain);
}

}  // namespace

bool level_pair_free(const circuit& c, sweep_position at)
{
    const int x = at.x, a1 = at.a1();
    const auto lpas = [&c](int i) { return c.is_position(i) ? c.lpas[i] : 0; };
    const auto icoup = [&c](int i) { return c.is_position(i) ? c.icoup[i] : 0; };
    // A coupled pair written as a mutual position (kind 56) with its two self inductances
    // beside it carries no coupling marks: its positions count as coupled.
    const auto in_merged_pair = [&c](int i) {
        const auto merged_at = [&c](int j) { return c.is_position(j) && c.typ[j] == circuit::merged; };
        return merged_at(i) || merged_at(i - 1) || merged_at(i + 1);
    };
    if (lpas(x) != 0 || lpas(a1) != 0)
        return false;
    if ((x >= 3 && lpas(x - 2) != 0) || (a1 >= 3 && lpas(a1 - 2) != 0))
        return false;
    if (icoup(x) != 0 || icoup(a1) != 0 || in_merged_pair(x) || in_merged_pair(a1))
        return false;
    return !((x >= 3 && icoup(x - 1) > 0) || (a1 >= 3 && icoup(a1 - 1) > 0));
}

bool apply_level_rules(circuit& c, int set, sweep_position at, bool free)
{
    if ((at.s > 0 && at.x >= c.nele) || (at.s < 0 && at.x <= 1) || !free)
        return false;
    ladder_view v{c};
    switch (set) {
    case 1:
        return rule_set_1(v, at);
    case 3:
        return exchange_rule(v, at, inductor, true) || exchange_rule(v, at, inductor, false) ||
               moving_rules(v, at, inductor, capacitor);
    case 4:
        return exchange_rule(v, at, inductor, true) || exchange_rule(v, at, inductor, false) ||
               double_exchange_rule(v, at, inductor) || moving_rules(v, at, inductor, capacitor);
    case 5:
        return moving_rules(v, at, capacitor, inductor);
    case 6:
        return exchange_rule(v, at, inductor, false) || exchange_rule(v, at, capacitor, false) ||
               moving_rules(v, at, capacitor, inductor);
    default:
        return false;
    }
}
