// Equiripple group-delay refinement of an all-pole pole set.

#include "approx/group_delay.h"

#include "approx/bessel.h"
#include "design/design_state.h"
#include "design/specification.h"
#include "numeric/capacity.h"
#include "numeric/guarded.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"


namespace {

// Minimum spacing by order.
long double minimum_spacing(int n)
{
    // Indexed by the order itself, so entry 0 is only a filler: orders outside 1 to 20 are turned
    // away before the lookup and get 0.1.
    static constexpr double table[21] = {0.1,  0.1,  0.1,  0.1,  0.1,  0.1,  0.1,
                                         0.15, 0.2,  0.3,  0.35, 0.45, 0.55, 0.65,
                                         0.75, 0.85, 0.95, 1.0,  1.1,  1.15, 1.25};
    if (n < 1 || n > 20) return static_cast<long double>(0.1);
    return static_cast<long double>(table[n]);
}

// Relaxation factor by spacing (rows from the top) and order (columns).
long double relaxation(long double s, int n)
{
    static constexpr double rows[8][8] = {
        {0.5, 0.35, 0.25, 0.2, 0.175, 0.15, 0.125, 0.11},
        {0.5, 0.4, 0.3, 0.2, 0.2, 0.15, 0.15, 0.125},
        {0.5, 0.5, 0.35, 0.25, 0.2, 0.2, 0.15, 0.15},
        {0.5, 0.5, 0.5, 0.4, 0.3, 0.25, 0.25, 0.2},
        {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.4, 0.3},
        {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5},
        {0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25},
        {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}};
    const auto ld = [](double v) { return static_cast<long double>(v); };
    // Spacings below 1.2 match no test and keep the last row. For s = 2.5 and n = 10 the row is 2
    // and the column (10 - 6) / 2 = 2, which gives 0.35.
    int row = 7;
    if (s > ld(2.7001))
        row = 0;
    else if (s > ld(2.6001))
        row = 1;
    else if (s > ld(2.4001))
        row = 2;
    else if (s > ld(2.2001))
        row = 3;
    else if (s > ld(2.101))
        row = 4;
    else if (s >= ld(1.7))
        row = 5;
    else if (s >= ld(1.2))
        row = 6;
    // Orders 8 to 19 share a column two by two (8 and 9 take column 1, 18 and 19 column 6); order
    // 20 and above keep column 7.
    int column = 7;
    if (n <= 7)
        column = 0;
    else if (n < 20)
        column = (n - 6) / 2;
    return ld(rows[row][column]);
}

// Pairs by b1, largest first, each b0 moving with its b1.
void sort_pairs(long double* b1, long double* b0, int h)
{
    // Entries count from 1, so h of 0 or 1 leaves the arrays as they are. Equal b1 values are not
    // exchanged.
    for (int m = 1; m <= h - 1; ++m)
        for (int j = m + 1; j <= h; ++j)
            if (b1[j] > b1[m]) {
                long double t = b1[m];
                b1[m] = b1[j];
                b1[j] = t;
                t = b0[m];
                b0[m] = b0[j];
                b0[j] = t;
            }
}

// The Bessel pole set of order n scaled to group delay 1/2 at w = 0; gsproto and norder are
// restored exactly.
void bessel_set(int n, long double* B1, long double* B0, long double& S)
{
    static poly2l saved;
    static polyml cascade;
    saved = gsproto;
    const std::int32_t saved_order = norder;
    norder = n;
    bessel_prototype();
    // Multiplying every pole by a factor divides the delay by it, so twice the delay D at w = 0
    // leaves D / 2D = 1/2.
    const long double scale = c_2 * gsproto.group_delay_at(c_0);
    cascade.from_rational(gsproto);
    int pair = 0;
    for (int i = 1; i <= cascade.npol; ++i) {
        const polysl& d = cascade.section[i].den;
        // The bound on pair keeps the writes within the n / 2 pairs the caller reads. Dividing by
        // co[2] makes the section monic; b1 then grows with the scale and b0 with its square.
        if (d.or == 2 && pair < n / 2) {
            ++pair;
            B1[pair] = scale * d.co[1] / d.co[2];
            B0[pair] = scale * scale * d.co[0] / d.co[2];
        } else if (d.or == 1) {
            S = scale * d.co[0] / d.co[1];
        }
    }
    gsproto = saved;
    norder = saved_order;
}

}  // namespace

void refine_equiripple_delay_poles(long double* b1, long double* b0, long double& sigma,
                                   long double* w_t, long double x, int n)
{
    constexpr int pass_limit = 100;
    if (n < 1) return;
    if (n > delay_pole_capacity) {
        report_capacity_exceeded("refine_equiripple_delay_poles", n, delay_pole_capacity);
        return;
    }
    const int h = n / 2;
    const bool odd = n % 2 != 0;

    // 2. Spacing and minimum spacing.
    const long double s =
        n >= 2 ? (w_t[n] - w_t[0]) / static_cast<long double>(n - 1) : 1e10L;
    const long double theta = minimum_spacing(n);
    const bool near_flat = s < theta;

    // 3. Bessel set.
    long double B1[delay_pole_capacity + 1] = {};
    long double B0[delay_pole_capacity + 1] = {};
    long double S = c_0;
    if (near_flat) {
        bessel_set(n, B1, B0, S);
        // This close to flat the Bessel set is the whole answer: no Newton step runs and w_t stays
        // as the caller gave it.
        if (s < 0.05L) {
            for (int k = 1; k <= h; ++k) {
                b1[k] = B1[k];
                b0[k] = B0[k];
            }
            if (odd) sigma = S;
            return;
        }
    }

    // 4. Starting pole set.
    long double re = static_cast<long double>(n - 1);
    long double im = odd ? 5.0L : 2.5L;
    // Each pair sits at -re ± j im. For n = 5 the first has re = 4 and im = 5, so b1 = 8 and b0 =
    // 41; the second has re = 2.8 and im = 9.5.
    for (int k = 1; k <= h; ++k) {
        b1[k] = c_2 * re;
        b0[k] = re * re + im * im;
        im = im + 4.5L;
        re = re - 1.2L;
    }
    sigma = static_cast<long double>(n > 12 ? n - 2 : n);

    // Work space of the Newton steps, reused by every solve.
    static matrixl J;
    static vectorl r;
    static vectorl delta;
    // Declared outside the lambda, so the backups keep their contents from one solve to the next.
    long double b1_backup[delay_pole_capacity + 1] = {};
    long double b0_backup[delay_pole_capacity + 1] = {};
    long double sigma_backup = c_0;
    long double W[delay_pole_capacity + 1] = {};
    long double W2[delay_pole_capacity + 1] = {};
    long double W4[delay_pole_capacity + 1] = {};
    // The solver is handed only the powers, not W, so every change of W[k] must be followed by
    // this call before the next solve.
    const auto set_powers = [&](int k) {
        W2[k] = W[k] * W[k];
        W4[k] = W2[k] * W2[k];
    };
    const auto solve_on_grid = [&] {
        solve_equiripple_delay_step(b1, b0, sigma, x, n, J, r, delta, b1_backup, b0_backup,
                                    sigma_backup, W2, W4);
    };

    // 5. Start grid 1, 3, 5, ...
    for (int k = 1; k <= n; ++k) {
        W[k] = static_cast<long double>(2 * k - 1);
        set_powers(k);
    }
    solve_on_grid();

    // 6. Near the flat delay the targets become a uniform grid at the minimum spacing.
    if (near_flat)
        for (int k = 1; k <= n; ++k) w_t[k] = static_cast<long double>(k - 1) * theta;

    // 7.-8. Continuation towards the targets.
    const long double alpha = relaxation(s, n);
    // Each solve starts from the poles of the previous one, so the grid moves in partial steps. If
    // the limit is reached first, the poles belong to the last intermediate grid.
    for (int pass = 1; pass <= pass_limit; ++pass) {
        bool done = true;
        for (int k = 1; k <= n; ++k) {
            const long double gap = w_t[k] - W[k];
            // alpha is both the fraction of the gap covered and the distance at which a point
            // snaps to its target. With alpha = 0.5, a point at 1 with target 3 goes to 2, 2.5 and
            // then 3.
            if (absl(gap) > alpha) {
                W[k] = W[k] + alpha * gap;
                done = false;
            } else {
                W[k] = w_t[k];
            }
            set_powers(k);
        }
        solve_on_grid();
        // Tested after the solve, so the poles are also solved on the grid that has just reached
        // the targets.
        if (done) break;
    }

    // 9. Blend towards the Bessel set.
    if (near_flat) {
        // Here s is at least 0.05 and below theta, so E stays between 0 and 1. With theta = 0.1
        // and s = 0.08 the result is 80% refined set and 20% Bessel set.
        const long double E = s / theta;
        // Both sets need the same order, or the blend would mix unrelated pairs.
        sort_pairs(b1, b0, h);
        sort_pairs(B1, B0, h);
        for (int k = 1; k <= h; ++k) {
            b1[k] = B1[k] + (b1[k] - B1[k]) * E;
            b0[k] = B0[k] + (b0[k] - B0[k]) * E;
        }
        if (odd) sigma = S + (sigma - S) * E;
    }
}
