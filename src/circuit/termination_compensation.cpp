// A compensation network of lossy capacitors and inductors between a ladder and one of its
// complex terminations, searched so that the termination seen through the network stays close
// to the side's design resistance over the termination band, then written into the ladder.
#include <cmath>
#include <memory>

#include "circuit/circuit.h"
#include "numeric/guarded.h"

namespace {

// The loss figures of element j from the design's settings, by the sign of its value.
void set_figures_by_sign(circuit& c, int j)
{
    const ::param& p = c.param;
    if (c.siz[j] > c_0) {
        c.sizq[j] = p.qind;
        c.sizrs[j] = p.rsind;
        c.sizrp[j] = p.rpind;
        c.sizXr[j] = p.Xind;
    } else if (c.siz[j] < c_0) {
        c.sizq[j] = p.qcap;
        c.sizrs[j] = p.rscap;
        c.sizrp[j] = p.rpcap;
        c.sizXr[j] = p.Xcap;
    }
}

long double limited(long double x, long double bound)
{
    return x > bound ? bound : (x < -bound ? -bound : x);
}

}  // namespace

void circuit::optimize_complex_termination(std::uint8_t side, int n)
{
    const int which = side == 0 ? 0 : 1;
    if (n <= 0) return;
    // The network joins the ladder's positions: it must fit in the element table.
    if (nele < 0 || nele + n > max_elements) return;
    const int last = which == 0 ? ntabzs : ntabzl;
    const long double side_resistance = which == 0 ? rg : rl;
    const long double delta = 1e-6L;

    // The search runs at the impedance level of the side's resistance: the start reactance,
    // the step limits and the stop errors are figures relative to it (1 for the resistance
    // itself). Run in ohms they would hold a 50 ohm network to steps of 2 ohm and stop errors
    // of 1e-4 ohm^2, and the search would end far from any useful network.
    const long double level =
        std::isfinite(side_resistance) && side_resistance > c_0 ? side_resistance : c_1;
    const long double R = side_resistance / level;

    // Working and best copies of the circuit with the network as their only elements (the
    // copies are large: they live on the heap), their terminations and loss resistances at the
    // search's level.
    auto work = std::make_unique<circuit>(*this);
    work->nele = n;
    work->rg /= level;
    work->rl /= level;
    work->brg /= level;
    for (int i = 0; i < table_size; ++i) {
        work->zs[i] = work->zs[i] / level;
        work->zl[i] = work->zl[i] / level;
    }
    work->param.rsind /= level;
    work->param.rpind /= level;
    work->param.rscap /= level;
    work->param.rpcap /= level;
    for (int j = 1; j <= n; ++j) {
        work->sizrs[j] /= level;
        work->sizrp[j] /= level;
    }
    // The termination as it is, without a network: a network that leaves it further from the
    // resistance is no compensation and is not placed.
    work->nele = 0;
    const long double bare_error = work->termination_mismatch(which, last);
    work->nele = n;
    auto best = std::make_unique<circuit>(*work);
    long double best_error = 1e300L;
    long double last_error = 1e300L;
    bool improved = false;
    const auto evaluate = [&]() {
        const long double e = work->termination_mismatch(which, last);
        last_error = e;
        if (e < best_error) {
            best_error = e;
            *best = *work;
            improved = true;
        }
        return e;
    };

    // Start cycles, one per choice of element kinds: in cycle k element j starts as an
    // inductor of reactance R when bit j - 1 of k - 1 is set, else as a capacitor of reactance
    // -R (the first cycle all capacitors); orientations alternate so that the element next to
    // the ladder differs from the ladder's end element. The cycles cover every choice up to four
    // elements and an even spread of them beyond. (Starting every cycle from capacitors left
    // the search where a network with an inductor was needed: a series capacitor next to an
    // inductive load only adds reactance below the cut-off.)
    const int end = which == 0 ? 1 : nele;
    const bool end_is_shunt = nele >= 1 && ori[end] == shunt;
    const long long cycles = n >= 62 ? (1LL << 62) : (1LL << n);
    const long long stride = cycles / 10 > 1 ? cycles / 10 : 1;
    for (long long k = 1; k <= cycles; k += stride) {
        for (int j = 1; j <= n; ++j) {
            const bool inductor_start = j <= 62 && (((k - 1) >> (j - 1)) & 1) != 0;
            work->siz[j] = inductor_start ? R : -R;
            work->sizq[j] = inductor_start ? param.qind : param.qcap;
            work->typ[j] = inductor_start ? inductor : capacitor;
            const bool odd = (j % 2) == 1;
            work->ori[j] = (odd == end_is_shunt) ? series : shunt;
        }
        for (int sweep = 0; last_error > 1e-4L && sweep < 16; ++sweep) {
            for (int j = 1; j <= n; ++j) {
                const long double e0 = evaluate();
                work->siz[j] += delta;
                set_figures_by_sign(*work, j);
                const long double e1 = work->termination_mismatch(which, last);
                work->siz[j] -= delta;
                set_figures_by_sign(*work, j);
                const long double g = (e1 - e0) / delta;
                if (g == c_0) break;
                work->siz[j] -= limited(e0 / g, c_2);
                set_figures_by_sign(*work, j);
            }
        }
    }

    // Refinement by Newton steps on the curvature.
    *work = *best;
    int worse = 0;
    for (int sweep = 1; last_error > 1e-9L && sweep < 100 && worse < 10; ++sweep) {
        const long double p = last_error;
        for (int j = 1; j <= n; ++j) {
            const long double e0 = evaluate();
            work->siz[j] += delta;
            set_figures_by_sign(*work, j);
            const long double ep = work->termination_mismatch(which, last);
            work->siz[j] -= 2 * delta;
            set_figures_by_sign(*work, j);
            const long double em = work->termination_mismatch(which, last);
            work->siz[j] += delta;
            set_figures_by_sign(*work, j);
            const long double g1 = (ep - e0) / delta;
            const long double g2 = (e0 - em) / delta;
            const long double h = (g1 - g2) / delta;
            if (h == c_0) break;
            work->siz[j] -= limited(((g1 + g2) / c_2) / h, c_1_2);
            set_figures_by_sign(*work, j);
            if (work->siz[j] > c_0)
                work->typ[j] = inductor;
            else if (work->siz[j] < c_0)
                work->typ[j] = capacitor;
        }
        if (std::fabs(last_error) > std::fabs(p)) ++worse;
    }

    // No trial was ever scored (a mismatch that is not a number), or the best network matches
    // worse than none: nothing is placed.
    if (!improved || !(best_error < bare_error)) return;

    // The values as capacitances and inductances with their loss resistances at the cut-off,
    // back at the circuit's impedance level.
    *work = *best;
    const long double cut = static_cast<long double>(param.cutfr);
    for (int j = 1; j <= n; ++j) {
        work->sizrs[j] *= level;
        work->sizrp[j] *= level;
        long double v = work->siz[j] * level;
        work->typ[j] = v > c_0 ? inductor : capacitor;
        if (v < c_0) v = -c_1 / v;
        v = cut != c_0 ? v / cut : v;
        work->siz[j] = v;
        const long double q = work->sizq[j];
        if (work->typ[j] == capacitor)
            work->sizr[j] = (cut * v != c_0) ? q / (cut * v) : c_0;
        else
            work->sizr[j] = q != c_0 ? cut * v / q : c_0;
    }

    const auto place = [&](int to, int from) {
        siz[to] = work->siz[from];
        typ[to] = work->typ[from];
        ori[to] = work->ori[from];
        sizq[to] = work->sizq[from];
        sizrs[to] = work->sizrs[from];
        sizrp[to] = work->sizrp[from];
        sizr[to] = work->sizr[from];
        wo[to] = cut;
        icoup[to] = 0;
        ires[to] = 0;
        lpas[to] = 0;
    };
    if (which == 0) {
        // Open n positions at the source end; every per-position member moves with the
        // ladder's elements.
        if (nele == 0) {
            nele = n;
        } else if (!shift_elements(1, -n)) {
            return;
        }
        for (int j = 1; j <= n; ++j) place(j, n - j + 1);
    } else {
        for (int j = 1; j <= n; ++j) {
            ++nele;
            place(nele, j);
        }
    }
}
