// The response of a whole active or switched-capacitor circuit: the choice of path, the element
// table of a stage, the stage loop and the parallel form's summing network.

#include <cassert>
#include <cstring>

#include "active/nodal.h"
#include "active/response.h"
#include "numeric/linear.h"

namespace {

// The nodal assembly and the ladder sweep of this library; a caller may replace or remove them.
nodal_matrix_builder installed_builder = active_nodal_matrix_builder;
gic_ladder_response installed_sweep = active_gic_ladder_sweep;

complexl refuse(bool* valid)
{
    if (valid) *valid = false;
    return complexl();
}

// The conductance of a resistor value; a value of 0 counts as no conductance, so that a
// summing network never divides by zero.
long double conductance(long double r) { return r != 0.0L ? 1.0L / r : 0.0L; }

complexl parallel_response(const Actcir& a, long double x, bool* valid)
{
    stage_elements t;
    const int n = a.nbiq;
    if (a.nVout <= n) {
        if (a.nVout < 0) return refuse(valid);
        fill_stage_elements(a, a.nVout, x, t);
        return stage_response(a, a.nVout, t, a.nVout);
    }
    // The input branch (stage 0) joins the circuit input, at voltage 1, to the summing node:
    // it drives the node with its weight and loads it with the same weight.
    const astage& s0 = a.stages[0];
    complexl p;
    if (s0.Rpres[0]) {
        complexl g0 = s0.Cpres[0] ? complexl(0.0L, x * s0.C[0]) : complexl();
        if (s0.R[0] != 0.0L) g0 += complexl(1.0L / s0.R[0]);
        p = g0;
    } else if (s0.Cpres[0]) {
        p = complexl(s0.C[0]);
    }
    complexl s = p;
    for (int k = 1; k <= n; ++k) {
        fill_stage_elements(a, k, x, t);
        const complexl h = stage_response(a, k, t, a.nVout);
        complexl w;
        if (summing_weight(a.stages[k], t, w)) {
            p += h * w;
            s += w;
        }
    }
    if (!a.addsum) return p / s;
    return summing_stage_output(a, a.stages[n + 1], p, n);
}

complexl formula_response(const Actcir& a, long double x, int stage, bool* valid)
{
    stage_elements t;
    if (stage >= 1) {
        if (stage > Actcir::max_stage) return refuse(valid);
        fill_stage_elements(a, stage, x, t);
        return stage_response(a, stage, t, a.nVout);
    }
    if (!a.casc) return parallel_response(a, x, valid);
    if (a.nVout > Actcir::max_stage) return refuse(valid);
    // From the output stage back to the first; nVout below nbiq gives the response at that
    // stage's output.
    complexl p(1.0L);
    for (int k = a.nVout; k >= 1; --k) {
        fill_stage_elements(a, k, x, t);
        p *= stage_response(a, k, t, a.nVout);
    }
    return p;
}

}  // namespace

// The weight with which stage k's summing element (position 0) carries the stage's output into
// the summing node of a parallel form: its admittance when it has a resistor, else the value
// of its capacitor (the common j x of capacitive weights cancels in the node's voltage).
bool summing_weight(const astage& s, const stage_elements& t, complexl& w)
{
    if (s.Rpres[0]) {
        w = t.Y[0];
        return true;
    }
    if (s.Cpres[0]) {
        w = complexl(s.C[0]);
        return true;
    }
    return false;
}

// Output network of a parallel form with a summing stage `out` (stage nbiq + 1). P is the
// weighted sum of the stage outputs and the input branch.
complexl summing_stage_output(const Actcir& a, const astage& out, complexl p, int last)
{
    const bool non_inverting = out.type == stage_first_order;
    if (!a.lswitch) {
        if (!non_inverting) return p / -conductance(out.R[2]);
        long double g = out.Rpres[2] ? conductance(out.R[2]) : 0.0L;
        for (int k = 0; k <= last; ++k)
            if (a.stages[k].Rpres[0]) g += conductance(a.stages[k].R[0]);
        if (g != 0.0L) p = p / g;
        // Gain 1 + R4 / R3 of the amplifier's feedback divider.
        if (out.Rpres[4] && out.R[4] != 0.0L) p = p * ((conductance(out.R[3]) + 1.0L / out.R[4]) / (1.0L / out.R[4]));
        return p;
    }
    if (!non_inverting) return p / -out.C[2];
    long double c = out.Cpres[2] ? out.C[2] : 0.0L;
    for (int k = 0; k <= last; ++k)
        if (a.stages[k].Cpres[0]) c += a.stages[k].C[0];
    if (c != 0.0L) p = p / c;
    if (out.Cpres[4] && out.C[4] != 0.0L) p = p * (out.C[3] / out.C[4] + 1.0L);
    return p;
}


void install_nodal_matrix_builder(nodal_matrix_builder builder) { installed_builder = builder; }

void install_gic_ladder_response(gic_ladder_response sweep) { installed_sweep = sweep; }

void fill_stage_elements(const Actcir& a, int k, long double x, stage_elements& t)
{
    if (a.lswitch) {
        fill_switched_stage_elements(a, k, exp(complexl(0.0L, x * static_cast<long double>(a.param.tn))), t);
        return;
    }
    const astage& s = a.stages[k];
    t.gshort = s.rcon1 != 0.0L ? 1e10L / s.rcon1 : 1e10L;
    const complexl gshort(t.gshort);
    // Empty positions are 0; cleared in one go, since most positions of a stage are empty.
    std::memset(static_cast<void*>(t.Y), 0, sizeof t.Y);
    for (int i = 0; i < astage::elements; ++i) {
        if (!s.Rpres[i] && !s.Cpres[i]) continue;
        complexl y;
        if (s.Cpres[i]) y = complexl(0.0L, x * s.C[i]);
        // A 0-ohm resistor shorts the position, capacitor included.
        if (s.Rpres[i]) y = s.R[i] == 0.0L ? gshort : y + complexl(1.0L / s.R[i]);
        t.Y[i] = y;
    }
}

void fill_switched_stage_elements(const Actcir& a, int k, complexl z, stage_elements& t)
{
    const astage& s = a.stages[k];
    t.gshort = s.rcon1 != 0.0L ? 1e10L / s.rcon1 : 1e10L;
    const complexl gshort(t.gshort);
    std::memset(static_cast<void*>(t.Y), 0, sizeof t.Y);
    // Charge-transfer values in z: a capacitor C (z - 1); a switched capacitor (stored in R) by
    // its phasing, R z (iRpos > 0), z / R (iRpos 0) or -R (iRpos < 0).
    for (int i = 0; i < astage::elements; ++i) {
        if (!s.Rpres[i] && !s.Cpres[i]) continue;
        complexl y;
        if (s.Cpres[i]) y = (z - 1.0L) * s.C[i];
        if (s.Rpres[i]) {
            if (s.iRpos[i] > 0)
                y += z * s.R[i];
            else if (s.iRpos[i] < 0)
                y -= complexl(s.R[i]);
            else
                y = s.R[i] == 0.0L ? gshort : y + z / s.R[i];
        }
        t.Y[i] = y;
    }
}

complexl stage_response(const Actcir& a, int k, const stage_elements& t, int n_out)
{
    const astage& s = a.stages[k];
    switch (s.type) {
    case stage_thomas1:
    case stage_thomas2:
    case stage_akerberg_mossberg:
        return loop_biquad_stage_response(s, t);
    case stage_first_order:
    case stage_first_order_inverting:
        return first_order_stage_response(s, t);
    case stage_allpass:
        return first_order_allpass_stage_response(t);
    case stage_final_gain:
        return gain_stage_response(t);
    case stage_switched_cap:
    case stage_switched_cap2:
        return switched_capacitor_stage_response(t);
    case stage_gic:
        return gic_stage_response(a, k, t, n_out);
    case stage_sallen_key:
        return sallen_key_stage_response(s, t);
    case stage_mfb:
        return mfb_stage_response(s, t);
    default:
        // An empty stage, a Leap Frog stage (evaluated only as part of its ladder on the nodal
        // path) or an unknown kind: the signal passes unchanged.
        return complexl(1.0L);
    }
}

namespace {

// The open-circuit impedances of the circuit's two ports (node 1 its input, node 2 its output)
// at x from the installed nodal builder, or null when the matrix cannot be formed, leaves fewer
// than two nodes or is singular. The other nodes are eliminated first, exactly, since an
// op-amp's output conductance (1e20) would swamp the general inversion's relative tolerance.
// The matrix is function-static: the result holds until the next call.
const matrixscl* port_impedances(Actcir& a, long double x)
{
    static matrixscl m;
    if (!installed_builder) return nullptr;
    m.clear(2);
    m.valid = 1;
    installed_builder(a, m, x);
    if (!m.valid || m.n < 2) return nullptr;
    while (m.n > 2)
        if (!m.eliminate_node(m.n)) return nullptr;
    if (!m.invert()) return nullptr;
    return &m;
}

}  // namespace

complexl Actcir::compute_response(long double x, int stage, bool* valid)
{
    if (valid) *valid = true;
    if (nbiq < 1) return complexl(1.0L);
    // Stage nbiq + 1 (the summing or final gain stage) must lie in the table.
    if (nbiq > max_stage - 1 || stage < 0) return refuse(valid);
    if (LAmp || Atype == 7 || (lcrosstub && lM)) {
        const matrixscl* z = port_impedances(*this, x);
        if (z == nullptr) return refuse(valid);
        return (*z)(2, 1) / (*z)(1, 1);
    }
    if (lfdnr && stage == 0) {
        if (!installed_sweep) return refuse(valid);
        bool ok = true;
        const complexl h = installed_sweep(*this, x, ok);
        return ok ? h : refuse(valid);
    }
    return formula_response(*this, x, stage, valid);
}

complexl Actcir::input_impedance_at(long double x, bool* valid)
{
    if (valid) *valid = true;
    if (nbiq < 1 || nbiq > max_stage - 1 || lswitch || lfdnr) return refuse(valid);
    const matrixscl* z = port_impedances(*this, x);
    if (z == nullptr) return refuse(valid);
    return (*z)(1, 1);
}

complexl Actcir::response_at_mode(long double x, int mode, bool* valid)
{
    assert(mode == 0 && "mode 0 is the only response mode");
    (void)mode;
    return compute_response(x, 0, valid);
}
