// The nodal system matrix of a whole active circuit: every stage's reduced block, joined as a
// parallel (summing) form or as a cascade, and the provider behind compute_response's paths.

#include "active/nodal.h"
#include "active/response.h"

namespace {

bool in_table(int k) { return k >= 0 && k <= Actcir::max_stage; }

// Kinds whose block does not carry the series element 0 themselves.
bool carries_output_element(int type)
{
    return type == stage_first_order || type == stage_first_order_inverting || type == stage_sallen_key ||
           type == stage_mfb;
}

// Parallel form: stages 1..nbiq are branches from the input (node 1) to the summing node
// (node 2), each through its series element 0.
bool summing_path(Actcir& a, matrixscl& Y, matrixscl& W, long double x)
{
    Y.clear(2);
    for (int k = 1; k <= a.nbiq; ++k) {
        astage& s = a.stages[k];
        if (!a.stage_matrix_at(k, W, x)) return false;
        if (W.n == 0) continue;
        if (!carries_output_element(s.type) && holds_part(s, 0) && W.n == 2) {
            element_ports t;
            element_two_ports(s, x, t);
            if (!append_output_element(s, t, W, k == a.nVout)) return false;
        }
        if (k == a.nVout && W.n == 3) {
            if (Y.n != 2) return false;
            // Input on node 1, the far end of element 0 on the summing node, the stage output
            // as the new node 3.
            Y(1, 1) += W(1, 1);
            Y(2, 2) += W(3, 3);
            Y(1, 2) += W(1, 3);
            Y(2, 1) += W(3, 1);
            Y.add_node();
            Y(1, 3) = W(1, 2);
            Y(3, 1) = W(2, 1);
            Y(3, 3) = W(2, 2);
            Y(2, 3) = W(3, 2);
            Y(3, 2) = W(2, 3);
            Y.symmetric = static_cast<std::uint8_t>(Y.symmetric && W.symmetric);
        } else if (W.n == 2) {
            Y += W;
            Y.symmetric = static_cast<std::uint8_t>(Y.symmetric && W.symmetric);
        } else {
            return false;  // a branch with more ports than input and output
        }
    }
    const astage& s0 = a.stages[0];
    if (holds_part(s0, 0)) {
        complexl y11, y22, y12;
        element_two_port(s0, 0, x, y11, y22, y12);
        stamp_element(Y, 1, 2, y22, y12);
    }
    if (a.addsum) {
        const int last = a.nbiq + 1;
        if (!a.stage_matrix_at(last, W, x)) return false;
        if (W.n == 0) return false;
        if (!Y.connect_block(W, 2, 1)) return false;
        if (!Y.eliminate_node(a.nVout > a.nbiq ? 2 : 4)) return false;
    }
    if (Y.n == 3 && !Y.eliminate_node(2)) return false;
    return true;
}

// Joins block W of stage k to the cascade Y: W's node 1 on Y's last node, which is then
// eliminated unless it is the output of stage nVout (or W is a one-port).
bool join_stage(const Actcir& a, matrixscl& Y, const matrixscl& W, int k)
{
    if (W.n == 0) return true;  // no model: the signal passes on
    const int n = Y.n;
    if (n == 0) {
        Y.copy_used(W);
        Y.symmetric = W.symmetric;
        return true;
    }
    if (!Y.connect_block(W, n, 1)) return false;
    if (k - 1 == a.nVout || n <= 1 || W.n <= 1) return true;
    return Y.eliminate_node(n);
}

bool cascade_path(Actcir& a, matrixscl& Y, matrixscl& W, matrixscl& V, long double x)
{
    int c = 0;
    int b = 0;
    if (a.lcrosstub) coupled_run_limits(a, c, b);
    if (c != 0 && (b <= c + 1 || b > a.nbiq)) return false;
    for (int k = 1; k <= a.nbiq; ++k) {
        if (c != 0 && k == c + 1) {
            // The coupled run replaces stages c + 1 .. b; stage b's GIC one-port loads its far end.
            if (!a.build_coupled_block_matrix(c, b, x, W)) return false;
            if (!gic_one_port(a.stages[b], V, x, a.LAmp != 0)) return false;
            W(2, 2) += V(1, 1);
            if (!join_stage(a, Y, W, b)) return false;
            k = b;
            continue;
        }
        if (!a.stage_matrix_at(k, W, x)) return false;
        if (a.stages[k].ljoin != 0) {
            // A Leap Frog chain stage, joined by its model variant and its predecessor's.
            if (!join_leapfrog_stage(a, Y, W, k, x)) return false;
            continue;
        }
        if (Y.n == 0) {
            Y.copy_used(W);
            Y.symmetric = W.symmetric;
            // A first stage that leaves one node has no output.
            if (Y.n == 1) return false;
            continue;
        }
        if (!join_stage(a, Y, W, k)) return false;
    }
    if (a.nVout < a.nbiq && Y.n > 2 && !Y.eliminate_node(Y.n)) return false;
    return Y.n >= 2;
}

}  // namespace

void active_nodal_matrix_builder(Actcir& a, matrixscl& m, long double x)
{
    if (!a.assemble_nodal_matrix(m, x)) m.clear();
    m.valid = m.n >= 2 ? 1 : 0;
}

complexl active_gic_ladder_sweep(Actcir& a, long double x, bool& valid) { return a.gic_ladder_response(x, valid); }

bool Actcir::stage_matrix_at(int k, matrixscl& M, long double x)
{
    reset_block(M);
    if (!in_table(k)) return false;
    astage& s = stages[k];
    const bool model = LAmp != 0;
    const int ladder_end = nbiq - nall;
    const bool in_chain = k <= ladder_end;
    // The Leap Frog chain's stages share nodes with their neighbours: their own model.
    if ((leap || leapb) && in_chain &&
        (s.type == stage_thomas2 || s.type == stage_first_order_inverting || s.type == stage_akerberg_mossberg))
        return leapfrog_stage_model(*this, k, M, x, leap, leapb, model);
    switch (s.type) {
    case stage_thomas1:
    case stage_thomas2:
        return thomas_stage_model(s, M, x, model);
    case stage_first_order:
        return first_order_stage_model(s, M, x, k == nVout, model);
    case stage_first_order_inverting:
        return inverting_first_order_stage_model(s, M, x, k == nVout, model);
    case stage_allpass:
        return allpass_stage_model(s, M, x, model);
    case stage_final_gain:
        return gain_stage_model(s, M, x);
    case stage_gic:
        return gic_nodal_matrix(s, M, x, lfdnr && in_chain, lValt && k == nVout, model);
    case stage_sallen_key:
        return sallen_key_nodal_matrix(s, M, x, k == nVout, model);
    case stage_mfb:
        return mfb_nodal_matrix(s, M, x, k == nVout, model);
    case stage_akerberg_mossberg:
        return akerberg_mossberg_stage_model(s, M, x, leapb && in_chain, model);
    case stage_switched_cap:
    case stage_switched_cap2:
        return false;  // charge-transfer stages have no nodal model
    default:
        return true;  // no parts to model: an empty block
    }
}

bool Actcir::assemble_nodal_matrix(matrixscl& Y, long double x)
{
    static matrixscl W;
    static matrixscl V;
    Y.clear();
    Y.symmetric = 1;
    if (nbiq < 1 || nbiq > max_stage - 1 || nall < 0 || lswitch) return false;
    if (casc && stages[1].type != stage_gic) stages[1].Rpres[0] = stages[1].Cpres[0] = 0;
    if (!casc && !lfdnr) return summing_path(*this, Y, W, x);
    return cascade_path(*this, Y, W, V, x);
}

void install_active_analysis()
{
    install_nodal_matrix_builder(active_nodal_matrix_builder);
    install_gic_ladder_response(active_gic_ladder_sweep);
}
