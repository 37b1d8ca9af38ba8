// A coupled run of a GIC ladder: stages joined by cross elements, reduced to one two-port
// between the node in front of the run and the node behind it, and the GIC-simulated shunt
// element of a ladder stage.

#include "active/nodal.h"

namespace {

bool in_table(int k) { return k >= 0 && k <= Actcir::max_stage; }

// Position 0 (the series element) of stage k: its y22 and y12.
void series_element(const Actcir& a, int k, long double x, complexl& y, complexl& t)
{
    complexl y11;
    element_two_port(a.stages[k], 0, x, y11, y, t);
}

}  // namespace

int coupled_span(const astage& s) { return s.ipas; }

void coupled_run_limits(const Actcir& a, int& first, int& last)
{
    first = last = 0;
    const int top = a.nbiq < Actcir::max_stage ? a.nbiq : Actcir::max_stage;
    for (int k = 1; k <= top; ++k) {
        const int span = coupled_span(a.stages[k]);
        if (span == 0) continue;
        if (first == 0) first = k;
        if (k + span > last) last = k + span;
    }
}

complexl gic_element_admittance(Actcir& a, int k, long double x)
{
    astage& s = a.stages[k];
    if (!a.LAmp) {
        element_ports t;
        element_two_ports(s, x, t);
        const complexl* y = t.y22;
        return y[2] + y[3] * y[5] * y[7] / (y[4] * y[6]);
    }
    static matrixscl m;
    matrixscl& one_port = m;
    return gic_one_port(s, one_port, x, true) ? one_port(1, 1) : complexl();
}

bool gic_one_port(astage& s, matrixscl& M, long double x, bool model)
{
    // Position 0 (resistor and capacitor) is left out for the call, so that the one-port is
    // the GIC's alone, as in the ideal form.
    const std::uint8_t saved_r = s.Rpres[0];
    const std::uint8_t saved_c = s.Cpres[0];
    s.Rpres[0] = s.Cpres[0] = 0;
    const bool ok = gic_nodal_matrix(s, M, x, true, false, model);
    s.Rpres[0] = saved_r;
    s.Cpres[0] = saved_c;
    return ok && M.n >= 1;
}

bool Actcir::build_coupled_block_matrix(int a, int b, long double x, matrixscl& M)
{
    M.clear(2);
    M.valid = 1;
    if (a < 1 || b <= a || !in_table(b)) return false;
    int c = a;
    for (int k = b - 1; k > a; --k)
        if (coupled_span(stages[k]) != 0) {
            c = k;
            break;
        }
    if (!in_table(c + 2)) return false;
    int step = 1;
    complexl y, t;
    series_element(*this, c + 2, x, y, t);
    M(1, 1) = M(2, 2) = y;
    M(1, 2) = M(2, 1) = t;
    for (int i = c; i >= a; --i) {
        int j = i + 1;
        if (coupled_span(stages[j]) != 0) step = coupled_span(stages[j]);
        // Stage j in front: its series element from the new near end to the old one, its GIC
        // element at the old near end, which is then eliminated.
        series_element(*this, j, x, y, t);
        M.add_node();
        const complexl old12 = M(1, 2);
        M(3, 3) = M(2, 2);
        M(2, 2) = M(1, 1) + y;
        M(2, 3) = M(3, 2) = old12;
        M(1, 1) = y;
        M(1, 2) = M(2, 1) = t;
        M(2, 2) += gic_element_admittance(*this, j, x);
        if (!M.eliminate_node(2)) return false;
        j += step;
        if (j < 1 || !in_table(j + 1)) return false;
        // Stage j + 1's series element behind the far end, stage j's GIC element at the old
        // far end, which is then eliminated.
        series_element(*this, j + 1, x, y, t);
        M.add_node();
        M(3, 3) = y;
        M(2, 2) += y;
        M(2, 3) = M(3, 2) = t;
        M(2, 2) += gic_element_admittance(*this, j, x);
        if (!M.eliminate_node(2)) return false;
        if (stages[i].Rpres[11]) {
            // Stage i's cross element between the two ends.
            complexl y11;
            element_two_port(stages[i], 11, x, y11, y, t);
            M(1, 1) += y;
            M(2, 2) += y;
            M(1, 2) += t;
            M(2, 1) = M(1, 2);
        }
    }
    return true;
}

complexl Actcir::coupled_block_admittance(int a, int b, long double x, complexl& y21, complexl& y22, bool& ok)
{
    static matrixscl m;
    ok = build_coupled_block_matrix(a, b, x, m);
    if (!ok) return complexl();
    y21 = m(1, 2);
    y22 = m(2, 2);
    return m(1, 1);
}
