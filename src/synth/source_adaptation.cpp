// Adaptation of a ladder's source resistance to the one the design asks for, by level
// transformations at its compound elements, without changing the response.

#include <algorithm>

#include "circuit/circuit.h"
#include "circuit/norton.h"
#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"

namespace {

constexpr double resistance_tolerance = 1e-5;

// The ratio of a transformation at a compound element of value V with neighbour value N:
// forward takes N as the left value (form 1), backward as the right value (form 3).
long double forward_ratio(long double N, long double V, bool series, bool kind)
{
    const long double none = 0.0L;
    return norton_ratio(N, V, none, series, kind, false, 1);
}

long double backward_ratio(long double N, long double V, bool series, bool kind)
{
    const long double none = 0.0L;
    return norton_ratio(none, V, N, series, kind, false, 3);
}

}  // namespace

bool circuit::adapt_source_resistance()
{
    if (rg == 0.0L || rl == 0.0L)
        return true;
    const long double target = param.prg;
    if (nearly_equal(target, rg, resistance_tolerance))
        return true;
    long double x = absl(target / rg);
    if (order_element_pairs(x < 1.0L) == 0)
        return true;
    bool direction = x > 1.0L;
    bool previous = direction;
    // The backup is a circuit of this call: no design-state circuit is overwritten.
    circuit backup = *this;

    // A transformation that was applied counts as done even when it left a negative value:
    // the walks look at the values themselves.
    const auto transform = [this](long double r, int& p) {
        return transform_level(r, p, 0, false) != level_outcome::refused;
    };
    const auto plain_at = [this](int i) { return is_position(i) && typ[i] != compound; };

    // Each walk visits at most this many positions: a transformation that opens positions in
    // front of the current one moves it, and a walk must not follow it for ever.
    const int visit_limit = 4 * max_elements;

    // First walk: one transformation at an isolated compound element.
    for (int i = 2, visits = 0; i < nele && visits < visit_limit; ++i, ++visits) {
        if (typ[i] != compound || !plain_at(i - 1) || !plain_at(i + 1))
            continue;
        if (ori[i - 1] != ori[i + 1] || ori[i - 1] == ori[i])
            continue;
        int p = i;
        if (transform(sqrtl_safe(x), p)) {
            bool positive = true;
            for (int j : {p - 2, p - 1, p + 1, p + 2})
                positive = positive && plain_at(j) && siz[j] > 0.0L;
            if (positive)
                return true;
        }
        *this = backup;
    }

    // Second walk: stepwise transformations at a compound element that follows a pair.
    for (int j = 3, visits = 0; j < nele && visits < visit_limit; ++j, ++visits) {
        if (typ[j] != compound || !plain_at(j - 2) || !plain_at(j - 1) || !plain_at(j + 1))
            continue;
        if (typ[j - 2] == typ[j - 1])
            continue;
        const int o = ori[j];
        if (ori[j - 2] == o || ori[j - 1] == o || ori[j + 1] == o)
            continue;
        if (typ[j + 1] != (direction ? inductor : capacitor))
            continue;
        const bool right_capacitor = typ[j + 1] == capacitor;
        const long double N = typ[j - 1] == typ[j + 1] ? siz[j - 2] : siz[j - 1];
        const long double V = right_capacitor ? tl[j] : tc[j];
        const long double r = forward_ratio(N, V, o == series, !right_capacitor);
        backup = *this;
        int p = j;
        if (!transform(r, p))
            continue;
        j = p;
        if (siz[p - 1] < 0.0L) {
            const bool left_capacitor = typ[p - 1] == capacitor;
            const long double r2 = forward_ratio(siz[p - 1], left_capacitor ? tc[p] : tl[p],
                                                 ori[p] == series, left_capacitor);
            int q = p;
            if (transform(r2, q)) {
                p = q;
                if (is_position(j - 1) && siz[j - 1] < 0.0L)
                    break;
            }
        }
        direction = rg < target;
        if (direction != previous) {
            if (transform(sqrt_abs(target / rg), p))
                return true;
        }
        previous = direction;
    }
    *this = backup;

    // Third and fourth walks: down and up the ladder, absorbing the neighbours of one kind.
    direction = previous = rg < target;
    for (int walk = 3; walk <= 4; ++walk) {
        for (int pass = 1; pass <= 2; ++pass) {
            const bool down = pass == 1;
            const int step = down ? -1 : 1;
            int P = down ? nele - 1 : 2;
            for (int visits = 0; P >= 2 && P <= nele - 1 && visits < visit_limit;
                 P += step, ++visits) {
                if (typ[P] != compound || (ori[P] == shunt) != (down ? direction : !direction))
                    continue;
                const bool ser = ori[P] == series;
                // The value of the trailing neighbour (or the one behind it) of kind K.
                const auto neighbour = [&](std::uint8_t K) {
                    const int t1 = P - step, t2 = P - 2 * step;
                    long double N = 0.0L;
                    if (plain_at(t1) && typ[t1] == K)
                        N = siz[t1];
                    const bool inner = down ? P > 2 : P < nele - 1;
                    if (plain_at(t2) && typ[t2] == K && inner)
                        N = siz[t2];
                    return N;
                };
                const auto ratio = [&](std::uint8_t K) {
                    const long double N = neighbour(K);
                    const long double V = K == inductor ? tl[P] : tc[P];
                    return down ? backward_ratio(N, V, ser, K == capacitor)
                                : forward_ratio(N, V, ser, K == capacitor);
                };
                const std::uint8_t K = walk == 3 ? inductor : (ser ? capacitor : inductor);
                previous = x > 1.0L;
                transform(ratio(K), P);
                const int trailing = P - step;
                if (plain_at(trailing) && siz[trailing] < 0.0L) {
                    const std::uint8_t other = K == inductor ? capacitor : inductor;
                    transform(ratio(other), P);
                }
                x = target / rg;
                if ((x > 1.0L) != previous) {
                    transform(sqrt_abs(x), P);
                    merge_like_neighbours();
                    return true;
                }
            }
        }
    }
    return false;
}
