// Nodal block of a GIC stage (kind 7): the two-op-amp generalised impedance converter of GIC
// biquads and, in its FDNR form, of the stages of GIC ladders.
//
// Core nodes: 1 input, 2 the non-inverting input of op-amp 1, 3 the output of op-amp 0, 4 the
// joined inverting inputs, 5 the output of op-amp 1, 6 the non-inverting input of op-amp 0.
// Positions: 1: 1-2, 8: 1-6, 2: 2-ground, 3: 2-3, 13: 2-4, 4: 3-4, 12: 3-ground, 5: 4-5,
// 6: 5-6, 7: 6-ground. Position 9 (with 10 to ground behind it) is an optional input section.

#include "active/nodal.h"

namespace {

bool nonzero(complexl z) { return z.re != 0.0L || z.im != 0.0L; }

}  // namespace

bool gic_nodal_matrix(astage& s, matrixscl& M, long double x, bool fdnr, bool alt_output, bool model)
{
    reset_block(M);
    element_ports t;
    element_two_ports(s, x, t);
    const complexl* a = t.y11;
    if (fdnr && nonzero(a[0]) && nonzero(a[9])) {
        // A plain series-shunt ladder section: position 0 in series, 9 to ground.
        M.n = 2;
        M(1, 1) = a[0];
        M(1, 2) = M(2, 1) = t.y12[0];
        M(2, 2) = a[0] + a[9];
        return true;
    }
    setup_opamp(s, 0, model);
    setup_opamp(s, 1, model);
    M.n = 6;
    M.symmetric = 0;
    constexpr int parts[][3] = {{1, 1, 2}, {8, 1, 6}, {2, 2, 0}, {3, 2, 3}, {13, 2, 4},
                                {4, 3, 4}, {12, 3, 0}, {5, 4, 5}, {6, 5, 6}, {7, 6, 0}};
    for (const auto& e : parts) stamp_element(M, e[1], e[2], a[e[0]], t.y12[e[0]]);
    stamp_opamp(M, s.opamp[0], x, 6, 4, 3);
    stamp_opamp(M, s.opamp[1], x, 2, 4, 5);
    int out_a = 3;
    int out_b = 5;
    if (holds_part(s, 9)) {
        shift_nodes_up(M);
        M(1, 1) = a[9];
        M(1, 2) = M(2, 1) = t.y12[9];
        M(2, 2) += a[9] + a[10];
        ++out_a;
        ++out_b;
    }
    if (!holds_part(s, 1)) {
        // No input element: node 1 is held at zero voltage and dropped; node 2 is the input.
        M.remove_node(1);
        --out_a;
        --out_b;
    }
    int port = alt_output ? out_a : out_b;
    if (fdnr) {
        // Position 7 once more, from op-amp 1's output to a new node that is held at zero
        // voltage by the port's role in the ladder.
        M.add_node();
        const int n = M.n;
        M(n, n) = a[7];
        M(n, out_b) = M(out_b, n) = t.y12[7];
        port = n;
    }
    fill_empty_diagonal(M, s.rcon1);
    if (!reduce_block(M, port)) return false;
    if (!fdnr) return true;
    if (nonzero(a[0])) {
        // The reduced network's driving-point admittance hangs from node 2 to ground behind
        // position 0.
        M(2, 2) = M(1, 1) + t.y22[0];
        M(1, 1) = a[0];
        M(1, 2) = M(2, 1) = t.y12[0];
        fill_empty_diagonal(M, s.rcon1);
        return true;
    }
    M.n = 1;
    return true;
}
