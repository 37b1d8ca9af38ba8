// The response of a GIC (FDNR) ladder: the ladder of stages 1..nbiq - nall swept from its far
// end as a continued fraction of admittances, then the voltage-divider ratios from the input
// to the output node; the stages behind the ladder by their own formulas.

#include "active/nodal.h"
#include "active/response.h"

namespace {

// The sweep table holds stage numbers 0..51.
constexpr int ladder_capacity = 51;

// Admittance of position j of a ladder stage: resistor and capacitor in parallel (in series at
// position 0). A 0-ohm resistor is the short conductance of the formula path.
complexl position_admittance(const astage& s, int j, long double x)
{
    complexl y11, y22, y12;
    element_two_port(s, j, x, y11, y22, y12);
    return y22;
}

bool has_series(const astage& s) { return holds_part(s, 0); }

}  // namespace

complexl Actcir::gic_ladder_response(long double x, bool& valid)
{
    valid = true;
    const int n = nbiq - nall;
    if (nall < 0 || n < 0 || n > ladder_capacity || nbiq > max_stage) {
        valid = false;
        return complexl();
    }
    complexl A[ladder_capacity + 2];
    complexl B[ladder_capacity + 2];
    complexl C[ladder_capacity + 2];
    // The coupled run's self admittance at its far end (its y22; a run is not symmetric).
    complexl run_y22;
    int b1 = 0;
    int b2 = 0;
    if (lcrosstub) coupled_run_limits(*this, b1, b2);
    const bool block = b1 != 0;
    if (block && (b2 <= b1 + 1 || b2 > n)) {
        valid = false;
        return complexl();
    }
    for (int i = n; i >= 1; --i) {
        const astage& s = stages[i];
        complexl v[10];
        for (int j = 0; j < 10; ++j) v[j] = position_admittance(s, j, x);
        A[i] = B[i] = v[0];
        if (holds_part(s, 9)) {
            C[i] = v[9];
        } else {
            C[i] = v[2] + v[3] * v[5] * v[7] / (v[4] * v[6]);
            if (holds_part(s, 1)) C[i] = par_combine(C[i], v[1]);
        }
        if (i < n) {
            if (!has_series(stages[i + 1]))
                C[i] += C[i + 1];  // one node with the next stage's
            else if (block && i == b1)
                C[i] += A[i + 1] - B[i + 1] * B[i + 1] / (run_y22 + C[b2]);
            else
                C[i] += par_combine(A[i + 1], C[i + 1]);
        }
        if (block && i == b2) {
            complexl y21;
            bool ok = true;
            const complexl y11 = coupled_block_admittance(b1, b2, x, y21, run_y22, ok);
            if (!ok) {
                valid = false;
                return complexl();
            }
            A[b1 + 1] = y11;
            B[b1 + 1] = -y21;
            C[b1 + 1] = y11;
            i = b1 + 1;  // the run's stages are not swept one by one
        }
    }
    complexl p(1.0L);
    const int last = n < nVout ? n : nVout;
    for (int i = 1; i <= last; ++i) {
        if (!has_series(stages[i])) continue;
        if (block && i == b2)
            p *= B[b1 + 1] / (run_y22 + C[b2]);
        else
            p *= B[i] / (A[i] + C[i]);
        if (block && i == b1) i = b2 - 1;
    }
    const int behind = nbiq < nVout ? nbiq : nVout;
    for (int k = n + 1; k <= behind; ++k) {
        bool ok = true;
        p *= compute_response(x, k, &ok);
        if (!ok) {
            valid = false;
            return complexl();
        }
    }
    return p;
}
