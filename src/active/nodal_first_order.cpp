// Nodal blocks of the single-op-amp and passive stages: first order (kinds 3 and 4),
// first-order all-pass (5) and the final gain stage (6). Kinds 3 and 4 carry the series output
// element 0 (the summing element of a parallel-form branch) behind the amplifier.

#include "active/nodal.h"

namespace {

bool nonzero(complexl z) { return z.re != 0.0L || z.im != 0.0L; }

bool with_output_element(const astage& s, const element_ports& t, matrixscl& M, bool output)
{
    if (!holds_part(s, 0)) return true;
    return append_output_element(s, t, M, output);
}

}  // namespace

bool first_order_stage_model(astage& s, matrixscl& M, long double x, bool output, bool model)
{
    element_ports t;
    start_block(s, M, x, t, 1, model);
    int tap;
    stamp_position(M, t, 1, 1, 2);
    stamp_position(M, t, 2, 2, 0);
    if (s.Rpres[4] && s.R[4] != 0.0L) {
        // Non-inverting amplifier: A1+ node 2, A1- node 3 with 3 to ground and 4 as feedback.
        M.n = 4;
        stamp_position(M, t, 3, 3, 0);
        stamp_position(M, t, 4, 3, 4);
        stamp_opamp(M, s.opamp[0], x, 2, 3, 4);
        tap = 4;
    } else {
        // Follower: A1- joined with A1o (node 3), element 3 loading it.
        M.n = 3;
        stamp_position(M, t, 3, 3, 0);
        stamp_opamp(M, s.opamp[0], x, 2, 3, 3);
        tap = 3;
    }
    M.symmetric = 0;
    fill_empty_diagonal(M, s.rcon1);
    if (!reduce_block(M, tap)) return false;
    return with_output_element(s, t, M, output);
}

bool inverting_first_order_stage_model(astage& s, matrixscl& M, long double x, bool output, bool model)
{
    element_ports t;
    start_block(s, M, x, t, 1, model);
    M.n = 3;
    stamp_position(M, t, 1, 1, 2);
    stamp_position(M, t, 2, 2, 3);
    stamp_opamp(M, s.opamp[0], x, 0, 2, 3);
    if (nonzero(t.y22[11])) {
        // Element 11 from A1- to a node of the chain: three nodes, no output element.
        M.add_node();
        stamp_position(M, t, 11, 2, 4);
        fill_empty_diagonal(M, s.rcon1);
        if (!M.eliminate_node(2)) return fail_block(M);
        return true;
    }
    fill_empty_diagonal(M, s.rcon1);
    if (!reduce_block(M, 3)) return false;
    return with_output_element(s, t, M, output);
}

bool allpass_stage_model(astage& s, matrixscl& M, long double x, bool model)
{
    element_ports t;
    start_block(s, M, x, t, 1, model);
    M.n = 4;
    stamp_position(M, t, 1, 1, 2);
    stamp_position(M, t, 2, 2, 0);
    stamp_position(M, t, 3, 1, 3);
    stamp_position(M, t, 4, 3, 4);
    stamp_opamp(M, s.opamp[0], x, 2, 3, 4);
    fill_empty_diagonal(M, s.rcon1);
    return reduce_block(M, 4);
}

bool gain_stage_model(const astage& s, matrixscl& M, long double x)
{
    reset_block(M);
    element_ports t;
    element_two_ports(s, x, t);
    M.n = 2;
    stamp_position(M, t, 1, 1, 2);
    stamp_position(M, t, 2, 2, 0);
    fill_empty_diagonal(M, s.rcon1);
    return true;
}
