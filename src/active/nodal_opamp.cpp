// The op-amp model of the nodal analysis and the helpers every stage model shares.

#include <cstring>

#include "active/nodal.h"

void setup_opamp(astage& s, int k, bool model)
{
    OpAmp& o = s.opamp[k];
    o.Aop = 1e10L;
    o.Bwp = 1.0L;
    o.Rop = o.Rip = o.Cip = 0.0L;
    o.lBwp = 0;
    if (model) {
        if (s.lBwp && s.Bwp != 0.0L) {
            o.Bwp = s.Bwp;
            o.lBwp = 1;
        }
        if (s.lAop && s.Aop != 0.0L) o.Aop = s.Aop;
        if (s.lRip && s.Rip != 0.0L) o.Rip = s.Rip;
        if (s.lCip && s.Cip != 0.0L) o.Cip = s.Cip;
        if (s.lRop && s.Rop != 0.0L) o.Rop = s.Rop;
    }
    o.lRop = s.lRop;
    o.lRip = s.lRip;
    o.lCip = s.lCip;
}

void stamp_opamp(matrixscl& Y, const OpAmp& o, long double x, int p, int n, int out)
{
    const long double go = o.Rop != 0.0L ? 1.0L / o.Rop : 1e20L;
    const long double gi = o.Rip != 0.0L ? 1.0L / o.Rip : 0.0L;
    complexl gain(o.Aop);
    // A single pole at Bwp hertz: A is then the gain-bandwidth product.
    if (o.lBwp) gain = gain / complexl(o.Bwp, x / two_pi);
    const complexl gm = gain * go;
    const complexl yi(gi, x * o.Cip);
    if (p != 0) {
        Y(p, p) += yi;
        Y(out, p) -= gm;
    }
    if (p != 0 && n != 0) {
        Y(p, n) -= yi;
        Y(n, p) -= yi;
    }
    if (n != 0) {
        Y(n, n) += yi;
        Y(out, n) += gm;
    }
    Y(out, out).re += go;
    Y.symmetric = 0;
}

long double tie_conductance(long double g) { return g != 0.0L ? 1e-12L / g : 1e-12L; }

void fill_empty_diagonal(matrixscl& Y, long double g)
{
    for (int i = 1; i <= Y.n; ++i)
        if (Y(i, i).re == 0.0L && Y(i, i).im == 0.0L) Y(i, i) = complexl(tie_conductance(g));
}

void shift_nodes_up(matrixscl& Y)
{
    Y.add_node();
    for (int r = Y.n; r >= 2; --r)
        for (int c = Y.n; c >= 2; --c) Y(r, c) = Y(r - 1, c - 1);
    for (int i = 0; i <= Y.n; ++i) Y(1, i) = Y(i, 1) = complexl();
}

bool append_output_element(const astage& s, const element_ports& p, matrixscl& M, bool output)
{
    M.add_node();
    M(2, 2) += p.y22[0];
    M(3, 3) = p.y22[0];
    M(2, 3) = M(3, 2) = p.y12[0];
    fill_empty_diagonal(M, s.rcon1);
    if (!output && !M.eliminate_node(2)) return fail_block(M);
    return true;
}

void reset_block(matrixscl& M)
{
    // Rows 0 .. block_nodes, every column: all a stage model stamps into. The rows above keep
    // whatever they held; no operation reads past the node count. A zero complexl is all
    // zero bytes.
    std::memset(static_cast<void*>(&M.e[0][0]), 0, sizeof(M.e[0]) * (block_nodes + 1));
    M.n = 0;
    M.aux = 0;
    M.valid = 0;
    M.symmetric = 0;
}

void start_block(astage& s, matrixscl& M, long double x, element_ports& t, int amps, bool model)
{
    reset_block(M);
    element_two_ports(s, x, t);
    for (int k = 0; k < amps; ++k) setup_opamp(s, k, model);
}

bool fail_block(matrixscl& M)
{
    M.clear();
    return false;
}

bool reduce_block(matrixscl& M, int port)
{
    if (!M.reduce_to_ports(port)) return fail_block(M);
    return true;
}
