// Negative tank parts rewritten as perfectly coupled inductor pairs, and the splitting of
// middle elements between tanks before the tank-neighbour rewrites of a bridged-T ladder.

#include <algorithm>
#include <cmath>

#include "circuit/circuit.h"
#include "numeric/guarded.h"
#include "numeric/linear.h"
#include "numeric/nearly_equal.h"

namespace {

constexpr double equal_tolerance = 1e-10;
constexpr long double negligible_tank = 1e-8L;
constexpr int newton_limit = 149;
constexpr long double newton_done = 1e-16L;
constexpr long double newton_accept = 1e-5L;

// num / den, and 0 (an absent element) for a zero denominator.
long double quotient(long double num, long double den)
{
    return den == 0.0L ? 0.0L : num / den;
}

void set_element(circuit& c, int i, std::uint8_t kind, std::uint8_t orientation, long double v)
{
    c.typ[i] = kind;
    c.ori[i] = orientation;
    c.siz[i] = v;
}

// The two inductors of a coupled pair: marked and perfectly coupled (a mutual inductance of
// the square root of their product, the sign the ladder analysis gives the T equivalent).
void couple(circuit& c, int first, int second, int first_mark, int second_mark)
{
    c.icoup[first] = first_mark;
    c.icoup[second] = second_mark;
    c.indk[first] = c.indk[second] = 1.0;
}

// Outer inductors x1, x2 (reactances relative to the load at the cut-off) with
// (x1 - A)^2 = x1 x2 = (x2 - B)^2, by damped Newton iteration. False when it does not settle.
bool solve_coupled_pair(long double A, long double B, long double& x1, long double& x2)
{
    long double best = 1e300L, step = 1e300L;
    x1 = A / 2.0L;
    x2 = B / 2.0L;
    long double best1 = x1, best2 = x2;
    for (int it = 0; it < newton_limit && step > newton_done; ++it) {
        matrixsl J;
        vectorsl F;
        J.n = 2;
        F.n = 2;
        F[1] = x1 * x1 + A * A - 2.0L * A * x1 - x1 * x2;
        F[2] = x2 * x2 + B * B - 2.0L * B * x2 - x1 * x2;
        J(1, 1) = 2.0L * x1 - 2.0L * A - x2;
        J(1, 2) = x1;
        J(2, 1) = x2;
        J(2, 2) = 2.0L * x2 - 2.0L * B - x1;
        const vectorsl d = solve(J, F);
        if (!d.valid)
            continue;  // a singular step counts but changes nothing
        step = std::fabs(d[1]) + std::fabs(d[2]);
        x1 -= 0.8L * d[1];
        x2 -= 0.8L * d[2];
        if (step < best) {
            best = step;
            best1 = x1;
            best2 = x2;
        }
    }
    x1 = best1;
    x2 = best2;
    return best < newton_accept;
}

}  // namespace

void circuit::convert_to_coupled_pairs()
{
    // Pass 1: negative tank inductors of shunt tanks and of bridged-T inductor sections.
    for (int i = 2; i < std::min(nele, max_elements); ++i) {
        if (!lpas[i]) {
            if (ltank2[i] || typ[i] != compound || ori[i] != shunt || tl[i] >= 0.0L)
                continue;
            if (typ[i - 1] != inductor || typ[i + 1] != inductor)
                continue;
            const long double L = -tl[i], C = tc[i];
            if (!(L < siz[i - 1] && L < siz[i + 1]))
                continue;
            const long double w = wo[i];
            if (!shift_elements(i, -2))
                continue;  // no room for the two positions
            newele[i] = newele[i + 1] = 0;
            set_element(*this, i + 1, capacitor, shunt, C);
            wo[i + 1] = wo[i + 2] = w;
            set_element(*this, i, inductor, series, L);
            set_element(*this, i + 2, inductor, series, L);
            couple(*this, i, i + 2, i + 2, -i);
            siz[i - 1] -= 2.0L * L;
            siz[i + 3] -= 2.0L * L;
            lquadpas[i] = 1;
            continue;
        }
        if (i + 2 > nele || typ[i] != inductor || typ[i + 2] != inductor ||
            typ[i + 1] != compound || tl[i + 1] >= 0.0L)
            continue;
        const long double a = siz[i], b = siz[i + 2];
        const long double quarter = (a + b) / 4.0L;
        if (nearly_equal(a, b, equal_tolerance)) {
            siz[i] = siz[i + 2] = quarter;
            tl[i + 1] += quarter;
            if (rl != 0.0L && absl(tl[i + 1]) * param.cutfr / rl < negligible_tank) {
                siz[i + 1] = tc[i + 1];
                typ[i + 1] = capacitor;
            }
        } else {
            const long double u = rl == 0.0L ? 0.0L : param.cutfr / rl;
            long double x1 = 0, x2 = 0;
            if (u != 0.0L && solve_coupled_pair(a * u, b * u, x1, x2)) {
                siz[i] = x1 / u;
                siz[i + 2] = x2 / u;
                tl[i + 1] += sqrtl_safe(siz[i] * siz[i + 2]);
            } else {
                siz[i] = siz[i + 2] = quarter;
                tl[i + 1] += quarter;
            }
        }
        couple(*this, i, i + 2, 1, -1);
    }

    // Pass 2: tanks with a negative part between two like plain elements.
    for (int i = 2; i < std::min(nele, max_elements); ++i) {
        if (ltank2[i] || typ[i] != compound)
            continue;
        const long double C = tc[i], L = tl[i];
        const bool caps = typ[i - 1] == capacitor && typ[i + 1] == capacitor;
        const bool inds = typ[i - 1] == inductor && typ[i + 1] == inductor;
        const bool series_tank = ori[i] == series && ori[i - 1] == shunt && ori[i + 1] == shunt;
        const bool shunt_tank = ori[i] == shunt && ori[i - 1] == series && ori[i + 1] == series;
        const long double left = siz[i - 1], right = siz[i + 1];
        const long double w = wo[i];
        if (caps && series_tank && C < 0.0L && L > 0.0L) {
            if (!shift_elements(i, -2))
                continue;
            set_element(*this, i - 1, capacitor, shunt, left + 2.0L * C);
            set_element(*this, i, inductor, series, L / 4.0L);
            set_element(*this, i + 1, capacitor, shunt, -4.0L * C);
            set_element(*this, i + 2, inductor, series, L / 4.0L);
            set_element(*this, i + 3, capacitor, shunt, right + 2.0L * C);
            couple(*this, i, i + 2, 1, -1);
            for (int j = i - 1; j <= i + 2; ++j)
                newele[j] = 0;
            lquadpas[i] = 1;
            ++i;  // on at i + 2
        } else if (caps && shunt_tank && C < 0.0L && L > 0.0L) {
            if (!shift_elements(i, -2))
                continue;
            // s(K) = K C / (2K + C): absent (0) where the denominator vanishes.
            const auto s = [C](long double K) { return quotient(K * C, 2.0L * K + C); };
            set_element(*this, i - 1, capacitor, series, s(left));
            set_element(*this, i, inductor, series, L);
            set_element(*this, i + 1, capacitor, shunt, -C);
            set_element(*this, i + 2, inductor, series, L);
            set_element(*this, i + 3, capacitor, series, s(right));
            couple(*this, i, i + 2, i + 2, -i);
            newele[i] = newele[i + 1] = 0;
            wo[i + 1] = wo[i + 2] = w;
            lquadpas[i] = 1;
        } else if (inds && series_tank && L < 0.0L && C > 0.0L) {
            if (!shift_elements(i, -2))
                continue;
            const auto t = [L](long double K) { return quotient(K * L, 2.0L * K + L); };
            set_element(*this, i - 1, inductor, shunt, t(left));
            set_element(*this, i, inductor, series, -L / 4.0L);
            set_element(*this, i + 1, capacitor, shunt, 4.0L * C);
            set_element(*this, i + 2, inductor, series, -L / 4.0L);
            set_element(*this, i + 3, inductor, shunt, t(right));
            couple(*this, i, i + 2, 1, -1);
            for (int j = i - 1; j <= i + 2; ++j)
                newele[j] = 0;
            lquadpas[i] = 1;
            ++i;
        }
    }
}

bool circuit::split_middle_elements()
{
    // Pass 1: a plain element between two tanks becomes two equal halves.
    for (int i = 3; i < std::min(nele, max_elements) - 1; ++i) {
        if (typ[i - 1] != compound || typ[i + 1] != compound)
            continue;
        const std::uint8_t k = typ[i];
        if ((k != capacitor && k != inductor) || typ[i - 2] != k || typ[i + 2] != k)
            continue;
        if (ori[i - 2] != ori[i] || ori[i + 2] != ori[i] || ori[i - 1] == ori[i] ||
            ori[i + 1] != ori[i - 1])
            continue;
        if (nele >= max_elements)
            continue;  // no room for the second half
        const bool doubled = (k == capacitor) == (ori[i] == series);
        siz[i] = doubled ? siz[i] * 2.0L : siz[i] / 2.0L;
        shift_elements(i, -1);
    }

    // Pass 2: tanks between two like plain elements go to the tank-neighbour rewrite.
    bool rewritten = false;
    for (int i = 2; i < std::min(nele, max_elements); ++i) {
        if (typ[i] != compound || typ[i - 1] != typ[i + 1])
            continue;
        if (typ[i - 1] != capacitor && typ[i - 1] != inductor)
            continue;
        if (lpas[i - 1] || icoup[i - 1] != 0 || ori[i - 1] != ori[i + 1] ||
            ori[i - 1] == ori[i])
            continue;
        const bool done = ori[i] == shunt ? rewrite_shunt_tank_neighbours(i)
                                          : rewrite_series_tank_neighbours(i);
        rewritten = rewritten || done;
    }
    return rewritten;
}
