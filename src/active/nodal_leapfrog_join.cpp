// The joins of Leap Frog chain stages: a chain stage's block has more ports than input and
// output, and which of them meet the previous stage's depends on the model variants recorded
// in the two stages (`ljoin` of stage k - 1 and of stage k, 1..8).
//
// Steps, with n the system matrix's node count before the join and keep set when k > 1 and
// (k - 1 is the output stage or W has at most one node):
// - attach: W's node 1 on Y's node n, its other nodes appended; node n eliminated unless keep;
// - couple(s, i, p, q): element i of stage s between nodes p and q;
// - merge(a, b): node b folded into node a.
// "n + keep" is n + 1 with keep and n without; "last" is Y's node count when the step runs.

#include "active/nodal.h"

namespace {

struct join_context {
    Actcir& a;
    matrixscl& Y;
    matrixscl& W;
    int k;
    int n;
    int keep;
    long double x;

    bool attach()
    {
        if (W.n == 0 || !Y.connect_block(W, n, 1)) return false;
        return keep || Y.eliminate_node(n);
    }
    void couple(int stage, int i, int p, int q)
    {
        complexl y11, y22, y12;
        element_two_port(a.stages[stage], i, x, y11, y22, y12);
        stamp_element(Y, p, q, y22, y12);
    }
    bool eliminate(int node) { return Y.eliminate_node(node); }
    int merge(int p, int q) { return Y.merge_nodes(p, q); }
    bool merge_and_eliminate(int p, int q)
    {
        const int r = merge(p, q);
        return r > 0 && eliminate(r);
    }
    int last() const { return Y.n; }
};

bool has_element(const astage& s, int i) { return s.Rpres[i] || s.Cpres[i]; }

// The preparation of W by the stage's own variant e.
bool prepare(join_context& j, int e, int ladder_end)
{
    const astage& s = j.a.stages[j.k];
    matrixscl& W = j.W;
    const bool no_11 = !has_element(s, 11);
    switch (e) {
    case 1:
        if (no_11 && j.k == ladder_end) return W.eliminate_node(2);
        return true;
    case 2:
    case 5:
        if (j.k == ladder_end) return W.eliminate_node(W.n - 1);
        return true;
    case 4:
        if (no_11 && j.k > 1 && !W.eliminate_node(2)) return false;
        if (j.k == ladder_end) return W.eliminate_node(W.n - 1);
        return true;
    case 6:
        if (no_11 && j.k > 1) return W.eliminate_node(2);
        return true;
    default:
        return true;
    }
}

// The previous stage's variant as the join reads it: 3 (and for some variants 5) count as 4.
int fold(int e, int d)
{
    if ((e == 2 || e == 6) && (d == 3 || d == 5)) return 4;
    if ((e == 4 || e == 5) && d == 3) return 4;
    return d;
}

enum class join_result { joined, failed, unlisted };

join_result run(join_context& j, int e, int d, int ladder_end)
{
    const int n = j.n;
    const int keep = j.keep;
    const int k = j.k;
    const auto ok = [](bool b) { return b ? join_result::joined : join_result::failed; };
    switch (e) {
    case 1:
        if (d == 2) return ok(j.attach() && j.merge(j.last(), n - 1) > 0);
        if (d == 4 || d == 5) {
            if (!j.attach()) return join_result::failed;
            j.couple(k - 1, 2, n - 1, n + keep);
            return ok(j.eliminate(n - 1));
        }
        if (d == 6) {
            if (!j.attach()) return join_result::failed;
            j.couple(k, 11, n + keep, n - 1);
            if (!j.eliminate(n - 1)) return join_result::failed;
            if (k == ladder_end && !j.eliminate(n - 1 + keep)) return join_result::failed;
            return ok(j.merge(j.last(), n - 2) > 0);
        }
        break;
    case 2:
        if (d == 0) return ok(j.eliminate(2));
        if (d == 2) return ok(j.attach() && j.merge_and_eliminate(n - 1, n + keep));
        if (d == 4) {
            if (!j.attach()) return join_result::failed;
            j.couple(k - 1, 2, n - 1, n + keep);
            return ok(j.eliminate(n - 1) && j.eliminate(n - 1));
        }
        break;
    case 3:
        return join_result::joined;  // its ports are reached through the next stage's couplings
    case 4:
    case 6:
        if (d == 0) return ok(j.eliminate(2) && j.eliminate(2));
        if (e == 4 && d == 2) return ok(j.attach() && j.merge_and_eliminate(n - 1, n + keep));
        if (d == 4 || (e == 4 && d == 5)) {
            if (!j.attach()) return join_result::failed;
            if (e == 4)
                j.couple(k - 1, 2, n - 1, n + keep);
            else
                j.couple(k - 1, 2, n + keep, n - 1);
            return ok(j.eliminate(n - 1) && j.eliminate(n - 1 + keep));
        }
        if (d == 6) {
            if (!j.attach()) return join_result::failed;
            j.couple(k, 11, n + keep, n - 1);
            return ok(j.eliminate(n - 1) && j.eliminate(n - 1 + keep) && j.merge_and_eliminate(n - 2, n - 1 + keep));
        }
        break;
    case 5:
        if (d == 4 || d == 5) return ok(j.attach() && j.merge_and_eliminate(n - 1, n + keep));
        break;
    case 7:
        if (d == 8) return ok(j.attach() && j.merge_and_eliminate(n - 1, n + keep));
        break;
    case 8:
        if (d == 7) {
            if (!j.attach() || j.merge(j.last(), n - 2) == 0) return join_result::failed;
            if (has_element(j.a.stages[k], 14)) {
                j.couple(k, 14, j.last() - 1, n - 2);
                if (!j.eliminate(n - 2)) return join_result::failed;
                if (k == ladder_end && !j.eliminate(n - 2 + keep)) return join_result::failed;
            }
            return join_result::joined;
        }
        if (d == 8) {
            if (!j.attach()) return join_result::failed;
            for (int i : {11, 12}) {
                if (!j.a.stages[k - 1].Rpres[i]) continue;
                j.couple(k - 1, i, j.last(), n - 1);
                if (!j.eliminate(n - 1)) return join_result::failed;
            }
            return join_result::joined;
        }
        break;
    default:
        break;
    }
    return join_result::unlisted;
}

}  // namespace

bool join_leapfrog_stage(Actcir& a, matrixscl& Y, matrixscl& W, int k, long double x)
{
    if (k < 1 || k > Actcir::max_stage) return false;
    const int e = a.stages[k].ljoin;
    const int d = a.stages[k - 1].ljoin;
    if (e < 1 || e > 8 || d < 0 || d > 8) return false;
    const int ladder_end = a.nbiq - a.nall;
    const int keep = k > 1 && (k - 1 == a.nVout || W.n <= 1) ? 1 : 0;
    join_context j{a, Y, W, k, Y.n, keep, x};
    if (!prepare(j, e, ladder_end)) return false;
    if (Y.n == 0) {
        // The first block of the cascade is the system matrix itself; of the joins only the
        // eliminations of a chain start (previous variant 0) apply to it.
        Y.copy_used(W);
        Y.symmetric = W.symmetric;
        if (d != 0) return false;
        if (e == 2) return Y.eliminate_node(2);
        if (e == 4 || e == 6) return Y.eliminate_node(2) && Y.eliminate_node(2);
        return true;
    }
    // A pair the joins do not list would leave the stage out of the circuit: refused.
    return run(j, e, fold(e, d), ladder_end) == join_result::joined;
}
