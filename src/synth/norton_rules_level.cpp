// The impedance-level transformation of a synthesised ladder: its source resistance brought to
// the design's `prg` by Norton transformations inside the ladder, first by one exact
// transformation at a section of three like elements, else by sweeps of two-element steps
// that end with one exact transformation where the remaining ratio crosses 1.

#include <memory>

#include "design/mode_flags.h"
#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"
#include "synth/norton_rules.h"

namespace {

constexpr double ratio_tolerance = 1e-8;
// Neighbours this many times smaller or larger than the step's element are removed.
constexpr double removal_factor = 100000.0;
// A sweep follows a position that its steps may move: it gets a visit limit.
constexpr int sweep_visit_limit = 4 * circuit::max_elements * circuit::max_elements;

// The remaining ratio of one call and its direction: forward (towards higher positions) while
// the source resistance must still fall (r < 1).
struct level_walk {
    circuit& c;
    bool first_series;
    long double r = 1.0L;
    bool forward = true;

    void update() { r = absl(c.param.prg / c.rg); }
    bool reached() const { return nearly_equal(r, 1.0L, ratio_tolerance); }

    // The two-element step at x: the pair x, x + 1 forward, x - 1, x backward.
    bool step(int& x, bool fwd) const
    {
        return fwd ? c.norton_like_pair_after(x, 0) : c.norton_like_pair_before(x, 0);
    }

    // The ending of a successful walk with n removal passes at position p.
    bool finish(int p, int n) const
    {
        c.merge_like_neighbours();
        c.restore_first_orientation(first_series);
        for (int k = 0; k < n; ++k)
            c.check_neighbour_values(p, removal_factor);
        c.mark_symmetric();
        return true;
    }
};

// A section of three like plain elements at i - 1, i, i + 1 with the middle one of the other
// orientation, free of attached and coupled elements, where one exact transformation can be
// tried.
bool phase_one_section(const circuit& c, int i)
{
    const int k = c.typ[i];
    if (c.typ[i - 1] != k || c.typ[i + 1] != k || k == circuit::compound)
        return false;
    if (c.lpas[i - 1] || c.lpas[i] || c.lpas[i + 1] || (i > 2 && c.lpas[i - 2]) ||
        (i > 3 && c.lpas[i - 3]))
        return false;
    if (c.icoup[i + 1] != 0)
        return false;
    if (c.ori[i] == c.ori[i - 1] || c.ori[i] == c.ori[i + 1])
        return false;
    if (k == circuit::inductor) {
        if (c.icoup[i - 1] != 0 || c.icoup[i] != 0 || c.icoup[i + 1] != 0)
            return false;
        if (i > 2 && c.typ[i - 2] == circuit::merged)
            return false;
        if (i < c.nele - 1 && c.typ[i + 2] == circuit::merged)
            return false;
    }
    return true;
}

// The kinds a sweep's tail takes a step at (0: any kind but the compound one).
int sweep_kind(int sweep)
{
    switch (sweep) {
    case 3:
        return circuit::capacitor;
    case 4:
    case 5:
        return circuit::inductor;
    default:
        return 0;
    }
}

enum class visit_result { go_on, done, end_sweep };

// One visit of sweep `sweep` at x; x may be moved to the step's position.
visit_result visit(level_walk& walk, int sweep, int& x)
{
    circuit& c = walk.c;
    const int s = walk.forward ? 1 : -1;
    sweep_position at{x, s};
    if ((walk.forward && x == c.nele) || (!walk.forward && x == 1))
        return visit_result::go_on;
    const bool free = level_pair_free(c, at);
    if (sweep != 2)
        apply_level_rules(c, sweep, at, free);

    const int a1 = at.a1();
    if (!c.is_position(x) || !c.is_position(a1))
        return visit_result::go_on;
    bool take = false;
    if (sweep == 2) {
        const int a2 = at.a2(), b1 = at.b1();
        take = x >= 2 && x < c.nele && a2 >= 1 && a2 <= c.nele && c.is_position(b1) &&
               c.typ[x] == circuit::capacitor && c.typ[a1] == circuit::capacitor &&
               c.typ[a2] == circuit::inductor && c.typ[b1] == circuit::inductor &&
               c.ori[b1] != c.ori[x] && c.ori[x] != c.ori[a1] && c.ori[a1] != c.ori[a2] && free;
    } else {
        const int kind = sweep_kind(sweep);
        take = c.typ[x] == c.typ[a1] && c.ori[x] == circuit::series &&
               c.ori[a1] == circuit::shunt && free && c.typ[x] != circuit::compound &&
               (kind == 0 || c.typ[x] == kind);
    }
    if (!take)
        return visit_result::go_on;

    const bool before = walk.forward;
    int p = x;
    const bool stepped = walk.step(p, before);
    if (sweep >= 3 && !stepped)
        return visit_result::go_on;
    if (sweep != 1)
        x = p;

    walk.update();
    if (walk.reached())
        return walk.finish(p, 1) ? visit_result::done : visit_result::go_on;
    walk.forward = walk.r < 1.0L;
    if (walk.forward == before || sweep == 2)
        return visit_result::go_on;
    // The remaining ratio crossed 1: one exact transformation completes it here.
    if (sweep == 1 && c.is_position(x) && c.typ[x] == circuit::inductor)
        return visit_result::end_sweep;
    if (c.transform_level_from(sqrtl_safe(walk.r), p, 0, true)) {
        const int passes = sweep <= 4 ? 2 : 1;
        return walk.finish(p, passes) ? visit_result::done : visit_result::go_on;
    }
    walk.update();
    walk.forward = walk.r < 1.0L;
    return visit_result::go_on;
}

// One sweep over the ladder, repeated as the sweep says. True when the walk is done.
bool run_sweep(level_walk& walk, int sweep)
{
    circuit& c = walk.c;
    const bool repeated = sweep == 1 || sweep == 3 || sweep == 4;
    const int rounds = sweep == 6 ? 2 : 1;
    int visits = 0;
    for (int round = 0; round < rounds; ++round) {
        for (int outer = 1; repeated ? outer < c.nele : outer == 1; ++outer) {
            for (int x = 1; x <= c.nele; ++x) {
                if (++visits > sweep_visit_limit)
                    return false;
                if (sweep == 1)
                    c.merge_like_neighbours();
                switch (visit(walk, sweep, x)) {
                case visit_result::done:
                    return true;
                case visit_result::end_sweep:
                    return false;
                case visit_result::go_on:
                    break;
                }
            }
        }
    }
    return false;
}

}  // namespace

bool circuit::transform_impedance_level()
{
    level_walk walk{*this, nele >= 1 && ori[1] == series};
    if (band_ratio_reduced && param.norderhi == 1 && param.norder != 0 && lequalind)
        return true;
    if (rg == 0.0L || nele <= 0)
        return true;
    walk.update();
    if (walk.reached())
        return true;

    // Phase 1: one exact transformation at a section of three like elements.
    const auto backup = std::make_unique<circuit>();
    for (int i = 2; i < nele; ++i) {
        if (!phase_one_section(*this, i))
            continue;
        *backup = *this;
        // A transformation that leaves a negative value counts as made here: the values are
        // looked at below.
        const bool made = transform_level(sqrt_abs(param.prg / rg), i, 0, false) !=
                          level_outcome::refused;
        if (!made) {
            *this = *backup;
            continue;
        }
        if (is_position(i - 1) && is_position(i + 1) && siz[i - 1] > 0.0L && siz[i] > 0.0L &&
            siz[i + 1] > 0.0L) {
            regroup_elements();
            return true;
        }
        *this = *backup;
        if (!(lzig && lequalind)) {
            walk.step(i, walk.r < 1.0L);
            walk.update();
        }
    }

    // Phase 2: the sweeps.
    regroup_elements();
    walk.forward = walk.r < 1.0L;
    if (run_sweep(walk, 2))
        return true;
    for (int sweep = 1; sweep <= 6; ++sweep)
        if (run_sweep(walk, sweep))
            return true;
    merge_like_neighbours();
    restore_first_orientation(walk.first_series);
    mark_symmetric();
    return false;
}

void circuit::restore_first_orientation(bool series_first)
{
    if (nele < 2 || (ori[1] == series) == series_first)
        return;
    if (typ[1] != typ[2] || typ[1] == compound || ori[1] == ori[2])
        return;
    for (int i = 3; i < nele; ++i) {
        if (typ[i - 1] != typ[i] || typ[i + 1] != typ[i] || ori[i - 1] != ori[i + 1] ||
            ori[i] == ori[i - 1])
            continue;
        const long double R0 = rg;
        int first = 2;
        norton_like_pair_before(first, 0);
        int p = i;
        transform_level_from(sqrt_abs(R0 / rg), p, 0, true);
        return;
    }
}
