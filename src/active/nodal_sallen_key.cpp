// Nodal blocks of Sallen & Key (kind 8) and multiple-feedback (kind 9) stages with their op-amp
// model: a core chosen by the stage's parts, up to two input sections pushed in front of it,
// the reduction to (input, op-amp output) and the series output element 0.

#include "active/nodal.h"

namespace {

struct placement {
    int position, p, q;
};

bool resistor_nonzero(const astage& s, int i) { return s.Rpres[i] && s.R[i] != 0.0L; }

template <std::size_t P>
void stamp_core(matrixscl& M, const element_ports& t, int n, const placement (&parts)[P])
{
    M.n = n;
    for (const placement& e : parts) stamp_position(M, t, e.position, e.p, e.q);
}

// Tie, reduction to (input, op-amp output = last node), output element 0.
bool finish(const astage& s, matrixscl& M, const element_ports& t, bool output_stage)
{
    M.symmetric = 0;
    fill_empty_diagonal(M, s.rcon1);
    if (!reduce_block(M, M.n)) return false;
    if (!holds_part(s, 0)) return true;
    return append_output_element(s, t, M, output_stage);
}

// Input section between the stage input (new node 1) and the old input (node 2): position a
// in series, position b from node 2 to ground.
void input_section(matrixscl& M, const element_ports& t, int a, int b)
{
    shift_nodes_up(M);
    M(1, 1) = t.y22[a];
    M(1, 2) = M(2, 1) = t.y12[a];
    M(2, 2) += t.y22[a] + t.y22[b];
}

constexpr placement sk_bridged_gain[] = {{9, 1, 2}, {13, 1, 3}, {1, 2, 4}, {10, 2, 0}, {14, 3, 4},
                                         {4, 3, 6}, {3, 4, 0},  {8, 4, 0}, {6, 5, 0},  {7, 5, 6}};
constexpr placement sk_bridged_follower[] = {{9, 1, 2}, {13, 1, 3}, {1, 2, 4}, {10, 2, 0}, {14, 3, 4},
                                             {4, 3, 6}, {2, 4, 5},  {8, 4, 0}, {11, 4, 0}, {3, 5, 0}};
constexpr placement sk_gain[] = {{1, 1, 2}, {23, 1, 3}, {5, 1, 4}, {2, 2, 3}, {4, 2, 5},
                                 {8, 2, 0}, {3, 3, 0},  {6, 4, 0}, {7, 4, 5}};
constexpr placement sk_follower[] = {{1, 1, 2}, {23, 1, 3}, {5, 1, 4}, {2, 2, 3}, {4, 2, 4}, {8, 2, 0}, {3, 3, 0}};

constexpr placement mfb_gain[] = {{1, 1, 2}, {6, 1, 4}, {23, 1, 5}, {2, 2, 0}, {3, 2, 3},
                                  {4, 2, 5}, {5, 3, 5}, {7, 4, 0},  {8, 4, 5}};
constexpr placement mfb_grounded[] = {{1, 1, 2}, {6, 1, 0}, {23, 1, 4}, {2, 2, 0},
                                      {3, 2, 3}, {4, 2, 4}, {5, 3, 4},  {8, 4, 0}};

}  // namespace

bool sallen_key_nodal_matrix(astage& s, matrixscl& M, long double x, bool output_stage, bool model)
{
    element_ports t;
    start_block(s, M, x, t, 1, model);
    const bool outer = resistor_nonzero(s, 18) || s.Cpres[18];
    const bool inner = !s.Rpres[14] && (resistor_nonzero(s, 9) || s.Cpres[9]);
    const bool r7 = resistor_nonzero(s, 7);
    const OpAmp& o = s.opamp[0];
    if (s.Rpres[14]) {
        if (r7) {
            stamp_core(M, t, 6, sk_bridged_gain);
            stamp_opamp(M, o, x, 4, 5, 6);
        } else {
            stamp_core(M, t, 6, sk_bridged_follower);
            stamp_opamp(M, o, x, 5, 6, 6);
        }
    } else if (r7) {
        stamp_core(M, t, 5, sk_gain);
        stamp_opamp(M, o, x, 3, 4, 5);
    } else {
        stamp_core(M, t, 4, sk_follower);
        stamp_opamp(M, o, x, 3, 4, 4);
    }
    if (inner || outer) input_section(M, t, 9, 10);
    if (outer) {
        input_section(M, t, 18, 22);
        // Position 19 feeds back from the op-amp output to the front section's node.
        stamp_position(M, t, 19, 2, M.n);
    }
    return finish(s, M, t, output_stage);
}

bool mfb_nodal_matrix(astage& s, matrixscl& M, long double x, bool output_stage, bool model)
{
    element_ports t;
    start_block(s, M, x, t, 1, model);
    // Positions 21 and 23 lie between the same nodes.
    t.y22[23] += t.y22[21];
    t.y12[23] += t.y12[21];
    const bool outer = resistor_nonzero(s, 18) || s.Cpres[18];
    const bool inner = !outer && (resistor_nonzero(s, 9) || s.Cpres[9]);
    const OpAmp& o = s.opamp[0];
    if (resistor_nonzero(s, 7)) {
        stamp_core(M, t, 5, mfb_gain);
        stamp_opamp(M, o, x, 4, 3, 5);
    } else {
        stamp_core(M, t, 4, mfb_grounded);
        stamp_opamp(M, o, x, 0, 3, 4);
    }
    if (inner || outer) {
        input_section(M, t, 9, 10);
        // Position 19 from the stage input to the op-amp output.
        stamp_position(M, t, 19, 1, M.n);
    }
    if (outer) input_section(M, t, 18, 20);
    return finish(s, M, t, output_stage);
}
