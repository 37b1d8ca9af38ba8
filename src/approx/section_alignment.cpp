// Alignment of the cascade and parallel section forms: zeros paired with the poles of nearest
// frequency, and the parallel sections put in the order of the cascade's denominators.

#include <cmath>
#include <utility>

#include "approx/transfer_drivers.h"
#include "design/design_state.h"
#include "numeric/nearly_equal.h"

namespace {

// Natural frequency of a section polynomial: sqrt|c0/c2| for a quadratic, |c0/c1| for a linear
// factor, 0 for a constant (or a factor at the origin).
long double natural_frequency(const polysl& p)
{
    if (p.or == 2 && p.co[2] != 0.0L) return std::sqrt(std::fabs(p.co[0] / p.co[2]));
    if (p.or == 1 && p.co[1] != 0.0L) return std::fabs(p.co[0] / p.co[1]);
    return 0.0L;
}

// Distance of two natural frequencies on a logarithmic scale; a frequency of 0 is farthest.
long double frequency_distance(long double a, long double b)
{
    if (a <= 0.0L || b <= 0.0L) return (a <= 0.0L && b <= 0.0L) ? 0.0L : HUGE_VALL;
    return std::fabs(std::log(a / b));
}

bool same_polynomial(const polysl& a, const polysl& b)
{
    if (a.or != b.or) return false;
    for (int i = 0; i <= a.or; ++i)
        if (!nearly_equal(a.co[i], b.co[i], 1e-8)) return false;
    return true;
}

// Numerators move between sections whose denominators have the same order, so every section
// keeps its form. The numerators of higher order go first (so that the quadratic zero factors
// find their poles), each to the free denominator of nearest natural frequency. The zero figures
// wn and Qn move with their numerators.
void pair_numerators(polyml& m)
{
    const int n = m.npol;
    if (n < 2) return;
    static polysl numerators[polyml::capacity];
    static long double zero_w[polyml::capacity], zero_q[polyml::capacity];
    static bool filled[polyml::capacity];
    for (int order = 0; order <= 5; ++order) {
        int count = 0;
        for (int i = 1; i <= n; ++i)
            if (m.section[i].den.or == order) {
                numerators[i] = m.section[i].num;
                zero_w[i] = m.wn[i];
                zero_q[i] = m.Qn[i];
                filled[i] = false;
                ++count;
            }
        if (count < 2) continue;
        for (int num_order = 5; num_order >= 0; --num_order) {
            for (int j = 1; j <= n; ++j) {
                if (m.section[j].den.or != order || numerators[j].or != num_order) continue;
                const long double w = natural_frequency(numerators[j]);
                int best = -1;
                for (int i = 1; i <= n; ++i) {
                    if (m.section[i].den.or != order || filled[i]) continue;
                    if (best < 0 || frequency_distance(natural_frequency(m.section[i].den), w) <
                                        frequency_distance(natural_frequency(m.section[best].den), w))
                        best = i;
                }
                filled[best] = true;
                m.section[best].num = numerators[j];
                m.wn[best] = zero_w[j];
                m.Qn[best] = zero_q[j];
            }
        }
    }
}

// Section j of the parallel form gets the denominator of section j of the cascade, where the two
// forms hold the same denominators.
void order_like(polyml& parallel, const polyml& cascade)
{
    if (parallel.repr || parallel.npol != cascade.npol) return;
    for (int j = 1; j <= cascade.npol; ++j) {
        for (int i = j; i <= parallel.npol; ++i) {
            if (!same_polynomial(parallel.section[i].den, cascade.section[j].den)) continue;
            if (i != j) {
                std::swap(parallel.section[i], parallel.section[j]);
                std::swap(parallel.Q[i], parallel.Q[j]);
                std::swap(parallel.Qn[i], parallel.Qn[j]);
                std::swap(parallel.wo[i], parallel.wo[j]);
                std::swap(parallel.wn[i], parallel.wn[j]);
            }
            break;
        }
    }
}

}  // namespace

void align_cascade_sections(bool digital)
{
    polyml& cascade = digital ? gzmp : gsmp;
    polyml& parallel = digital ? gzms : gsms;
    pair_numerators(cascade);
    order_like(parallel, cascade);
}
