// The nodal analysis of active circuits: the ideal-op-amp limit against the formula path, the
// op-amp model against an independent nodal solver and ngspice, the element two-ports, the
// assembly's edge cases, the GIC-ladder sweep against the simulated LC ladder and the coupled
// run against a Schur complement.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "active/nodal.h"
#include "active/response.h"
#include "numeric/linear.h"

#include "active/active_reference.inc"

namespace {

using cld = std::complex<long double>;

std::unique_ptr<Actcir> new_circuit() { return std::make_unique<Actcir>(); }

cld wide(complexl z) { return {z.re, z.im}; }
cld wide(std::complex<double> z) { return {z.real(), z.imag()}; }

::testing::AssertionResult near(complexl got, cld want, long double tol)
{
    const long double err = std::abs(wide(got) - want);
    if (std::isfinite(static_cast<double>(err)) && err <= tol * std::max(std::abs(want), 1e-300L))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << static_cast<double>(got.re) << ", " << static_cast<double>(got.im)
                                         << "), want (" << static_cast<double>(want.real()) << ", "
                                         << static_cast<double>(want.imag()) << "), relative error "
                                         << static_cast<double>(err / std::abs(want));
}

void place(astage& s, const active_part& p)
{
    s.Rpres[p.position] = p.has_r;
    s.R[p.position] = p.r;
    s.Cpres[p.position] = p.has_c;
    s.C[p.position] = p.c;
    s.iRpos[p.position] = p.irpos;
}

void place_resistor(astage& s, int i, long double r)
{
    s.Rpres[i] = 1;
    s.R[i] = r;
}

void place_capacitor(astage& s, int i, long double c)
{
    s.Cpres[i] = 1;
    s.C[i] = c;
}

// The nodal models choose the gain layout by a resistor at the feedback position (4 for kind
// 3, 7 for kinds 8 and 9), where the formulas also take a capacitor alone; the synthesis
// always puts a resistor there, so a capacitor alone gets one beside it.
void fill_stage(astage& s, const active_reference_case& c)
{
    s.type = c.type;
    s.pos = c.pos;
    s.pos2 = c.pos2;
    for (const active_part& p : c.parts) place(s, p);
    const int feedback = c.type == stage_first_order ? 4 : 7;
    if ((c.type == stage_first_order || c.type == stage_sallen_key || c.type == stage_mfb) && s.Cpres[feedback] &&
        !s.Rpres[feedback])
        place_resistor(s, feedback, 1800.0L);
}

// Formula-table forms whose parts the nodal models place differently: the multiple-feedback
// feed at 13 and the Sallen & Key front divider 20 / 21 exist only in the formulas; a Sallen &
// Key part at 5 sits on the stage input in the formula but behind the input section (9, 10) in
// the nodal model; and a Thomas 2 stage with pos 1 taps A1o in the nodal model (the synthesis
// leaves pos at 0).
bool nodal_model_differs(const active_reference_case& c)
{
    if (c.lswitch) return true;
    bool part5 = false;
    bool section = false;
    for (const active_part& p : c.parts) {
        if (c.type == stage_mfb && p.position == 13) return true;
        if (c.type == stage_sallen_key && (p.position == 20 || p.position == 21)) return true;
        part5 = part5 || p.position == 5;
        section = section || p.position == 9;
    }
    if (c.type == stage_sallen_key && part5 && section) return true;
    return c.type == stage_thomas2 && c.pos == 1 && c.pos2 != 0;
}

constexpr long double around[] = {0.3L, 0.7L, 1.0L, 1.5L, 3.0L};

complexl both_paths(Actcir& a, long double x, complexl& formula, bool& valid)
{
    a.LAmp = 0;
    formula = a.response_at(x);
    a.LAmp = 1;
    const complexl nodal = a.response_at(x, &valid);
    a.LAmp = 0;
    return nodal;
}

TEST(ActiveNodal, IdealLimitEqualsTheFormulaPathForEveryStageFormInACascade)
{
    int compared = 0;
    for (const active_reference_case& c : active_reference_cases) {
        if (nodal_model_differs(c)) continue;
        SCOPED_TRACE(c.name);
        auto a = new_circuit();
        a->nbiq = 1;
        a->casc = 1;
        a->nVout = 1;
        a->lValt = static_cast<std::uint8_t>(c.lvalt);
        fill_stage(a->stages[1], c);
        for (long double f : around) {
            complexl formula;
            bool valid = false;
            const complexl nodal = both_paths(*a, c.x * f, formula, valid);
            EXPECT_TRUE(valid);
            EXPECT_TRUE(near(nodal, wide(formula), 1e-8L)) << "at " << static_cast<double>(c.x * f);
        }
        ++compared;
    }
    EXPECT_GE(compared, 30);
}

TEST(ActiveNodal, IdealLimitEqualsTheFormulaPathForEveryStageFormAsAParallelBranch)
{
    int compared = 0;
    for (const active_reference_case& c : active_reference_cases) {
        // The final gain stage is the cascade's last stage, never a branch: its formula buffers
        // the divider, its nodal block does not.
        if (nodal_model_differs(c) || c.type == stage_final_gain) continue;
        SCOPED_TRACE(c.name);
        auto a = new_circuit();
        a->nbiq = 2;
        a->casc = 0;
        a->nVout = 3;  // the summing node
        a->lValt = 0;
        // Branch 1: the case's stage behind its summing resistor; branch 2 an inverting
        // first-order stage; the input branch of stage 0.
        fill_stage(a->stages[1], c);
        if (c.type == stage_gic && c.lvalt) continue;
        place_resistor(a->stages[1], 0, 2200.0L);
        astage& s2 = a->stages[2];
        s2.type = stage_first_order_inverting;
        place_resistor(s2, 1, 1500.0L);
        place_resistor(s2, 2, 3300.0L);
        place_capacitor(s2, 2, 2.2e-7L);
        place_resistor(s2, 0, 4700.0L);
        place_resistor(a->stages[0], 0, 10000.0L);
        for (long double f : around) {
            complexl formula;
            bool valid = false;
            const complexl nodal = both_paths(*a, c.x * f, formula, valid);
            EXPECT_TRUE(valid);
            EXPECT_TRUE(near(nodal, wide(formula), 1e-8L)) << "at " << static_cast<double>(c.x * f);
        }
        ++compared;
    }
    EXPECT_GE(compared, 25);
}

}  // namespace

namespace {

void set_real_opamp(astage& s)
{
    s.lAop = s.lBwp = s.lRop = s.lRip = s.lCip = 1;
    s.Aop = opamp_gbw;
    s.Bwp = opamp_pole;
    s.Rop = opamp_rout;
    s.Rip = opamp_rin;
    s.Cip = opamp_cin;
}

TEST(ActiveNodal, RealOpAmpAgreesWithTheNortonReferenceAndWithNgspice)
{
    for (const opamp_reference_case& c : opamp_reference_cases) {
        SCOPED_TRACE(c.name);
        auto a = new_circuit();
        a->nbiq = 1;
        a->casc = 1;
        a->nVout = 1;
        a->LAmp = 1;
        astage& s = a->stages[1];
        s.type = c.type;
        s.pos = c.pos;
        for (const active_part& p : c.parts) place(s, p);
        set_real_opamp(s);
        for (const opamp_point& pt : c.points) {
            bool valid = false;
            const complexl h = a->response_at(pt.x, &valid);
            EXPECT_TRUE(valid);
            EXPECT_TRUE(near(h, wide(pt.norton), 1e-9L)) << "Norton reference at " << static_cast<double>(pt.x);
            EXPECT_TRUE(near(h, wide(pt.spice), 1e-6L)) << "ngspice at " << static_cast<double>(pt.x);
        }
    }
}

}  // namespace

namespace {

// A GIC (FDNR) ladder simulating the Butterworth LC ladder of order n (series L first, 1-ohm
// source and load) driven by an ideal source: every impedance divided by s. The source
// resistance becomes a 1 F capacitor in series with the first series element, a series
// inductor L a resistor L (position 0), a shunt capacitor C an FDNR of D = C (GIC: capacitors
// at 3 and 5, resistors 4, 6 and 7 = 1 / C), the load a 1 F capacitor at position 9 of the last
// stage.
std::unique_ptr<Actcir> butterworth_gic_ladder(int n)
{
    auto a = new_circuit();
    const int stages = (n + 1) / 2;
    a->nbiq = stages;
    a->nall = 0;
    a->nVout = stages;
    a->casc = 1;
    a->lfdnr = 1;
    a->Atype = 8;
    for (int k = 1; k <= stages; ++k) {
        astage& s = a->stages[k];
        s.type = stage_gic;
        const long double g_series = 2.0L * std::sin((4 * k - 3) * pi / (2.0L * n));
        place_resistor(s, 0, g_series);
        if (k == 1) place_capacitor(s, 0, 1.0L);
        if (2 * k <= n) {
            const long double g_shunt = 2.0L * std::sin((4 * k - 1) * pi / (2.0L * n));
            place_capacitor(s, 3, 1.0L);
            place_capacitor(s, 5, 1.0L);
            place_resistor(s, 4, 1.0L);
            place_resistor(s, 6, 1.0L);
            place_resistor(s, 7, 1.0L / g_shunt);
        } else {
            place_capacitor(s, 9, 1.0L);
        }
    }
    return a;
}

TEST(ActiveNodal, GicLadderSweepAndNodalPathEqualTheSimulatedLcLadder)
{
    for (const auto& [n, points] : butterworth_ladder_points) {
        SCOPED_TRACE(n);
        auto a = butterworth_gic_ladder(n);
        for (const auto& [x, h] : points) {
            bool valid = false;
            const complexl sweep = a->response_at(x, &valid);
            EXPECT_TRUE(valid);
            EXPECT_TRUE(near(sweep, wide(h), 1e-9L)) << "sweep at " << static_cast<double>(x);
            a->LAmp = 1;
            const complexl nodal = a->response_at(x, &valid);
            a->LAmp = 0;
            EXPECT_TRUE(valid);
            EXPECT_TRUE(near(nodal, wide(h), 1e-8L)) << "nodal at " << static_cast<double>(x);
        }
    }
}

TEST(ActiveNodal, GicLadderSweepEdgeCases)
{
    const long double x = 0.8L;
    auto a = butterworth_gic_ladder(5);
    const complexl whole = a->response_at(x);
    {
        // nVout inside the ladder: the product stops at that node, the load still the whole rest.
        a->nVout = 2;
        const complexl at2 = a->response_at(x);
        a->nVout = 3;
        const complexl at3 = a->response_at(x);
        const complexl last_ratio = at3 / at2;
        a->nVout = 3;
        EXPECT_FALSE(near(at2, wide(whole), 1e-3L));
        // The last ratio is the divider of stage 3's series element into its load.
        complexl y11, y22, y12;
        element_two_port(a->stages[3], 0, x, y11, y22, y12);
        const complexl load(0.0L, x);
        EXPECT_TRUE(near(last_ratio, wide(y22 / (y22 + load)), 1e-15L));
    }
    {
        // A plain element at 9 replaces the GIC positions 1..7.
        auto b = butterworth_gic_ladder(3);
        const complexl before = b->response_at(x);
        place_resistor(b->stages[2], 1, 77.0L);
        place_resistor(b->stages[2], 5, 99.0L);
        EXPECT_EQ(b->response_at(x), before);
    }
    {
        // A stage without a series element shares its node with the stage before it: the load
        // capacitor as a stage of its own gives the same ladder.
        auto b = butterworth_gic_ladder(3);
        const complexl before = b->response_at(x);
        b->stages[2].Cpres[9] = 0;
        b->nbiq = b->nVout = 3;
        b->stages[3].type = stage_gic;
        place_capacitor(b->stages[3], 9, 1.0L);
        bool valid = false;
        EXPECT_TRUE(near(b->response_at(x, &valid), wide(before), 1e-15L));
        EXPECT_TRUE(valid);
        b->LAmp = 1;
        EXPECT_TRUE(near(b->response_at(x, &valid), wide(before), 1e-8L));
        EXPECT_TRUE(valid);
    }
    {
        // No ladder stage (nall = nbiq): the product of the stages' own formulas.
        auto b = butterworth_gic_ladder(3);
        b->nall = b->nbiq;
        bool valid = false;
        const complexl h = b->response_at(x, &valid);
        EXPECT_TRUE(valid);
        EXPECT_EQ(h, b->compute_response(x, 1) * b->compute_response(x, 2));
    }
    {
        // A 0-ohm series resistor is the short conductance, never a division by zero.
        auto b = butterworth_gic_ladder(3);
        b->stages[2].R[0] = 0.0L;
        b->stages[2].rcon1 = 0.0L;
        bool valid = false;
        const complexl h = b->response_at(x, &valid);
        EXPECT_TRUE(valid);
        EXPECT_TRUE(std::isfinite(static_cast<double>(h.re)) && std::isfinite(static_cast<double>(h.im)));
        complexl y11, y22, y12;
        element_two_port(b->stages[2], 0, x, y11, y22, y12);
        EXPECT_EQ(y22, complexl(1e10L));
    }
    {
        // More stages behind the ladder than it has (nall > nbiq), or a ladder beyond the
        // sweep table: refused.
        auto b = butterworth_gic_ladder(3);
        b->nall = 5;
        bool valid = true;
        EXPECT_EQ(b->response_at(x, &valid), complexl());
        EXPECT_FALSE(valid);
        b->nall = 0;
        b->nbiq = 60;
        valid = true;
        EXPECT_EQ(b->response_at(x, &valid), complexl());
        EXPECT_FALSE(valid);
    }
}

// Stages 1..4 of the generated coupled run as a circuit: stage 1 spans three stages.
std::unique_ptr<Actcir> coupled_run_circuit()
{
    auto a = new_circuit();
    a->nbiq = 4;
    a->nVout = 4;
    a->casc = 1;
    a->lfdnr = 1;
    a->lcrosstub = 1;
    for (int k = 1; k <= 4; ++k) {
        a->stages[k].type = stage_gic;
        for (const active_part& p : coupled_run_stages[k - 1]) place(a->stages[k], p);
    }
    a->stages[1].ipas = 3;
    return a;
}

TEST(ActiveNodal, CoupledRunIsTheSchurComplementOfItsNetwork)
{
    auto a = coupled_run_circuit();
    int first = -1;
    int last = -1;
    coupled_run_limits(*a, first, last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 4);
    complexl y21;
    complexl y22;
    bool ok = false;
    const complexl y11 = a->coupled_block_admittance(1, 4, coupled_run_x, y21, y22, ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(near(y11, wide(coupled_run_y11), 1e-13L));
    EXPECT_TRUE(near(y21, wide(coupled_run_y21), 1e-13L));
    EXPECT_TRUE(near(y22, wide(coupled_run_y22), 1e-13L));
    // The nodal path (ideal limit) joins the same run as one block.
    bool valid = false;
    const complexl swept = a->response_at(coupled_run_x, &valid);
    EXPECT_TRUE(valid);
    a->LAmp = 1;
    EXPECT_TRUE(near(a->response_at(coupled_run_x, &valid), wide(swept), 1e-8L));
    EXPECT_TRUE(valid);
    a->LAmp = 0;
    // Without its cross element the run is a plain ladder section: the sweep of the coupled
    // circuit equals the sweep of the same stages uncoupled.
    a->stages[1].Rpres[11] = a->stages[1].Cpres[11] = 0;
    const complexl coupled = a->response_at(coupled_run_x);
    a->lcrosstub = 0;
    EXPECT_TRUE(near(a->response_at(coupled_run_x), wide(coupled), 1e-12L));
    // Without lcrosstub the span is ignored; without a span there is no run.
    a->lcrosstub = 1;
    a->stages[1].ipas = 0;
    coupled_run_limits(*a, first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
}

TEST(ActiveNodal, GicElementAdmittanceIdealAndModelled)
{
    auto a = coupled_run_circuit();
    const long double x = coupled_run_x;
    element_ports t;
    element_two_ports(a->stages[2], x, t);
    const complexl* y = t.y22;
    const complexl ideal = gic_element_admittance(*a, 2, x);
    EXPECT_EQ(ideal, y[2] + y[3] * y[5] * y[7] / (y[4] * y[6]));
    a->LAmp = 1;
    const std::uint8_t flag = a->stages[2].Rpres[0];
    const complexl modelled = gic_element_admittance(*a, 2, x);
    EXPECT_EQ(a->stages[2].Rpres[0], flag);
    // The default op-amp model is the ideal limit. Position 1 is empty in the run's stages.
    EXPECT_TRUE(near(modelled, wide(ideal), 1e-8L));
    // A stage without any part at 2..7: 0.
    astage& s = a->stages[3];
    for (int j = 2; j <= 7; ++j) s.Rpres[j] = s.Cpres[j] = 0;
    a->LAmp = 0;
    EXPECT_EQ(gic_element_admittance(*a, 3, x), complexl());
}

}  // namespace

namespace {

TEST(ActiveNodal, ElementTwoPorts)
{
    struct two_port_case {
        const char* name;
        int position;
        bool has_r;
        long double r;
        bool has_c;
        long double c;
        long double rcon1;
        long double x;
        cld y11, y22, y12;
    };
    const long double x = 1000.0L;
    const two_port_case cases[] = {
        {"empty", 4, false, 1.0L, false, 1.0L, 1.0L, x, {}, {}, {}},
        {"resistor and capacitor side by side", 3, true, 1000.0L, true, 1e-6L, 1.0L, x, {1e-3L, 1e-3L}, {1e-3L, 1e-3L},
         {-1e-3L, -1e-3L}},
        {"0 ohms with rcon1 50", 5, true, 0.0L, false, 1.0L, 50.0L, x, {2e8L, 0}, {2e8L, 0}, {-2e8L, 0}},
        {"0 ohms with rcon1 0", 5, true, 0.0L, false, 1.0L, 0.0L, x, {1e10L, 0}, {1e10L, 0}, {-1e10L, 0}},
        {"series at position 0", 0, true, 1000.0L, true, 1e-6L, 1.0L, x, {5e-4L, 5e-4L}, {5e-4L, 5e-4L},
         {-5e-4L, -5e-4L}},
        {"series at position 0 blocks direct current", 0, true, 1000.0L, true, 1e-6L, 1.0L, 0.0L, {}, {}, {}},
        {"capacitor alone", 7, false, 1.0L, true, 2e-6L, 1.0L, x, {0, 2e-3L}, {0, 2e-3L}, {0, -2e-3L}},
    };
    for (const two_port_case& c : cases) {
        SCOPED_TRACE(c.name);
        astage s;
        s.rcon1 = c.rcon1;
        s.Rpres[c.position] = c.has_r;
        s.R[c.position] = c.r;
        s.Cpres[c.position] = c.has_c;
        s.C[c.position] = c.c;
        complexl y11, y22, y12;
        element_two_port(s, c.position, c.x, y11, y22, y12);
        EXPECT_TRUE(std::abs(wide(y11) - c.y11) <= 1e-18L * (1 + std::abs(c.y11)));
        EXPECT_TRUE(std::abs(wide(y22) - c.y22) <= 1e-18L * (1 + std::abs(c.y22)));
        EXPECT_TRUE(std::abs(wide(y12) - c.y12) <= 1e-18L * (1 + std::abs(c.y12)));
        // With lCrstage but no distributed capacitance the resistor stays lumped.
        s.lCrstage = 1;
        complexl z11, z22, z12;
        element_two_port(s, c.position, c.x, z11, z22, z12);
        EXPECT_EQ(z11, y11);
        EXPECT_EQ(z12, y12);
    }
}

// The uniform RC line: against its two-port from the chain of 4000 lumped RC sections, and the
// capacitor in series at position 0 against eliminating the inner junction by hand.
TEST(ActiveNodal, DistributedResistorIsAUniformRcLine)
{
    const long double r = 2000.0L;
    const long double c = 5e-9L;
    for (long double x : {1e3L, 1e5L, 2e6L}) {
        SCOPED_TRACE(static_cast<double>(x));
        astage s;
        s.lCrstage = 1;
        s.Rpres[3] = 1;
        s.R[3] = r;
        s.Crnew[3] = c;
        complexl y11, y22, y12;
        element_two_port(s, 3, x, y11, y22, y12);
        EXPECT_EQ(y11, y22);
        // ABCD chain of N sections (series r/N, shunt c/N), then y11 = D/B, y12 = -1/B.
        const int sections = 4000;
        cld a(1), b(0), cc(0), d(1);
        const cld zs = r / sections;
        const cld yp = cld(0, x * c / sections);
        for (int k = 0; k < sections; ++k) {
            // Half shunt, series, half shunt: a symmetric section.
            const cld a1 = 1.0L + zs * yp / 2.0L;
            const cld b1 = zs;
            const cld c1 = yp * (1.0L + zs * yp / 4.0L);
            const cld na = a * a1 + b * c1, nb = a * b1 + b * a1, nc = cc * a1 + d * c1, nd = cc * b1 + d * a1;
            a = na, b = nb, cc = nc, d = nd;
        }
        EXPECT_TRUE(near(y11, d / b, 1e-6L));
        EXPECT_TRUE(near(y12, -1.0L / b, 1e-6L));
        // Position 0 with a capacitor in series at the line's first terminal.
        s.lCrstage = 1;
        s.Rpres[0] = 1;
        s.R[0] = r;
        s.Crnew[0] = c;
        s.Cpres[0] = 1;
        s.C[0] = 1e-7L;
        complexl p11, p22, p12;
        element_two_port(s, 0, x, p11, p22, p12);
        const cld yc(0, x * 1e-7L);
        const cld den = wide(y11) + yc;
        EXPECT_TRUE(near(p11, yc - yc * yc / den, 1e-15L));
        EXPECT_TRUE(near(p22, wide(y11) - wide(y12) * wide(y12) / den, 1e-15L));
        EXPECT_TRUE(near(p12, wide(y12) * yc / den, 1e-15L));
    }
}

TEST(ActiveNodal, OpAmpRecordAndStamp)
{
    astage s;
    s.lAop = s.lBwp = s.lRop = s.lRip = s.lCip = 1;
    s.Aop = 2e5L;
    s.Bwp = 8.0L;
    s.Rop = 50.0L;
    s.Rip = 2e6L;
    s.Cip = 3e-12L;
    setup_opamp(s, 2, false);
    const OpAmp& o = s.opamp[2];
    EXPECT_EQ(o.Aop, 1e10L);
    EXPECT_EQ(o.Bwp, 1.0L);
    EXPECT_EQ(o.Rop, 0.0L);
    EXPECT_EQ(o.Rip, 0.0L);
    EXPECT_EQ(o.Cip, 0.0L);
    EXPECT_EQ(o.lBwp, 0);
    EXPECT_EQ(o.lRop, 1);  // the flags are copied in any case
    setup_opamp(s, 2, true);
    EXPECT_EQ(o.Aop, 2e5L);
    EXPECT_EQ(o.Bwp, 8.0L);
    EXPECT_EQ(o.lBwp, 1);
    EXPECT_EQ(o.Rop, 50.0L);
    // A flagged bandwidth of 0 keeps the real gain.
    s.Bwp = 0.0L;
    setup_opamp(s, 2, true);
    EXPECT_EQ(o.lBwp, 0);
    EXPECT_EQ(o.Bwp, 1.0L);

    // The stamp: gain A / (B + j f); at x = 0 A / B, at x = 2 pi B A / (B (1 + j)).
    s.Bwp = 8.0L;
    setup_opamp(s, 0, true);
    for (long double x : {0.0L, two_pi * 8.0L}) {
        matrixscl m;
        m.clear(3);
        m.symmetric = 1;
        stamp_opamp(m, s.opamp[0], x, 1, 2, 3);
        EXPECT_EQ(m.symmetric, 0);
        const cld gain = x == 0.0L ? cld(2e5L / 8.0L) : cld(2e5L) / (8.0L * cld(1, 1));
        const cld gm = gain / 50.0L;
        EXPECT_TRUE(near(-m(3, 1), gm, 1e-18L));
        EXPECT_TRUE(near(m(3, 2), gm, 1e-18L));
        EXPECT_EQ(m(3, 3), complexl(1.0L / 50.0L));
        const cld yi(1.0L / 2e6L, x * 3e-12L);
        EXPECT_TRUE(near(m(1, 1), yi, 1e-18L));
        EXPECT_TRUE(near(-m(1, 2), yi, 1e-18L));
        EXPECT_TRUE(near(m(2, 2), yi, 1e-18L));
    }
    // Non-inverting input grounded: only the inverting input's and the output's rows; the
    // input admittance from the inverting input to ground.
    matrixscl m;
    m.clear(3);
    stamp_opamp(m, s.opamp[0], 10.0L, 0, 2, 3);
    for (int j = 0; j <= 3; ++j) {
        EXPECT_EQ(m(1, j), complexl());
        EXPECT_EQ(m(j, 1), complexl());
        EXPECT_EQ(m(0, j), complexl());
    }
    EXPECT_NE(m(2, 2), complexl());
    // Tie conductance: an exact zero diagonal only, 1e-12 / rcon1 (1e-12 when rcon1 is 0).
    matrixscl t;
    t.clear(3);
    t(2, 2) = complexl(0.0L, 1e-30L);
    fill_empty_diagonal(t, 50.0L);
    EXPECT_EQ(t(1, 1), complexl(2e-14L));
    EXPECT_EQ(t(2, 2), complexl(0.0L, 1e-30L));
    fill_empty_diagonal(t, 0.0L);
    t(3, 3) = complexl();
    fill_empty_diagonal(t, 0.0L);
    EXPECT_EQ(t(3, 3), complexl(1e-12L));
}

// Two first-order stages and a Sallen & Key stage: shared fixtures for the assembly cases.
void first_order_lowpass(astage& s, long double r, long double c)
{
    s.type = stage_first_order_inverting;
    place_resistor(s, 1, r);
    place_resistor(s, 2, r);
    place_capacitor(s, 2, c);
}

std::unique_ptr<Actcir> three_stage_cascade()
{
    auto a = new_circuit();
    a->nbiq = 3;
    a->casc = 1;
    a->nVout = 3;
    first_order_lowpass(a->stages[1], 1000.0L, 1e-7L);
    first_order_lowpass(a->stages[2], 2200.0L, 4.7e-8L);
    first_order_lowpass(a->stages[3], 3300.0L, 1e-8L);
    return a;
}

complexl nodal(Actcir& a, long double x, bool* valid = nullptr)
{
    a.LAmp = 1;
    const complexl h = a.response_at(x, valid);
    a.LAmp = 0;
    return h;
}

TEST(ActiveNodal, CascadeAssemblyEdgeCases)
{
    const long double x = 5000.0L;
    auto a = three_stage_cascade();
    const complexl whole = a->response_at(x);
    EXPECT_TRUE(near(nodal(*a, x), wide(whole), 1e-8L));
    // nVout inside the cascade: the output of that stage, the later stages loading nothing.
    a->nVout = 2;
    EXPECT_TRUE(near(nodal(*a, x), wide(a->response_at(x)), 1e-8L));
    // The output stage's series element 0 stays as a third node; the response is taken before
    // it, and the next stage hangs behind it.
    place_resistor(a->stages[2], 0, 10.0L);
    EXPECT_TRUE(near(nodal(*a, x), wide(a->response_at(x)), 1e-8L));
    a->stages[2].Rpres[0] = 0;
    a->nVout = 3;
    // Stage 1's element 0 is left out of a cascade (its flags are cleared for good).
    place_resistor(a->stages[1], 0, 47.0L);
    EXPECT_TRUE(near(nodal(*a, x), wide(whole), 1e-8L));
    EXPECT_EQ(a->stages[1].Rpres[0], 0);
    // A stage without a model (kind 0 or 11) passes the signal on, as on the formula path.
    a->stages[2].type = stage_empty;
    EXPECT_TRUE(near(nodal(*a, x), wide(a->response_at(x)), 1e-8L));
    a->stages[2].type = stage_leapfrog;
    EXPECT_TRUE(near(nodal(*a, x), wide(a->response_at(x)), 1e-8L));
    // A circuit with a 0-ohm resistor gets the short conductance, and one with rcon1 0 the tie
    // conductance 1e-12: both give a finite, valid response.
    a->stages[2].type = stage_first_order_inverting;
    a->stages[3].R[1] = 0.0L;
    a->stages[3].rcon1 = 0.0L;
    bool valid = false;
    const complexl shorted = nodal(*a, x, &valid);
    EXPECT_TRUE(valid);
    EXPECT_TRUE(std::isfinite(static_cast<double>(shorted.re)));
}

TEST(ActiveNodal, AssemblyRefusesWhatItCannotForm)
{
    const long double x = 5000.0L;
    {
        // A join that would pass 12 nodes: every kind-4 stage with element 11 keeps a third
        // node, so a long chain of them outgrows the matrix.
        auto a = new_circuit();
        a->nbiq = 14;
        a->casc = 1;
        a->nVout = 14;
        for (int k = 1; k <= 14; ++k) {
            first_order_lowpass(a->stages[k], 1000.0L, 1e-7L);
            place_resistor(a->stages[k], 11, 5000.0L);
        }
        const long refusals = capacity_refusal_count();
        bool valid = true;
        EXPECT_EQ(nodal(*a, x, &valid), complexl());
        EXPECT_FALSE(valid);
        EXPECT_GT(capacity_refusal_count(), refusals);
    }
    {
        // An elimination that meets an exactly zero pivot: the multiple-feedback core with R1 = R3
        // = 1 and R5 = -2 cancels node 2's pivot (2 - 1 * 1 / 0.5) once node 3 is gone.
        auto a = new_circuit();
        a->nbiq = 1;
        a->casc = 1;
        a->nVout = 1;
        astage& s = a->stages[1];
        s.type = stage_mfb;
        place_resistor(s, 1, 1.0L);
        place_resistor(s, 3, 1.0L);
        place_resistor(s, 5, -2.0L);
        matrixscl m;
        EXPECT_FALSE(mfb_nodal_matrix(s, m, x, true, true));
        EXPECT_EQ(m.n, 0);
        bool valid = true;
        EXPECT_EQ(nodal(*a, x, &valid), complexl());
        EXPECT_FALSE(valid);
    }
    {
        // Switched-capacitor stages have no nodal model; a Thomas 2 stage of a Leap Frog chain
        // behind a stage of no chain variant is not joined (its join starts a chain), and the
        // response is refused rather than formed without it.
        auto a = three_stage_cascade();
        a->lswitch = 1;
        bool valid = true;
        EXPECT_EQ(nodal(*a, x, &valid), complexl());
        EXPECT_FALSE(valid);
        a->lswitch = 0;
        a->Atype = 7;
        a->leap = 1;
        a->stages[2].type = stage_thomas2;
        valid = true;
        EXPECT_EQ(a->response_at(x, &valid), complexl());
        EXPECT_FALSE(valid);
    }
}

TEST(ActiveNodal, SummingAssemblyWithItsOutputStages)
{
    const long double x = 3000.0L;
    auto a = new_circuit();
    a->nbiq = 2;
    a->casc = 0;
    first_order_lowpass(a->stages[1], 1000.0L, 1e-7L);
    place_resistor(a->stages[1], 0, 2000.0L);
    first_order_lowpass(a->stages[2], 1500.0L, 2.2e-7L);
    place_resistor(a->stages[2], 0, 3000.0L);
    place_resistor(a->stages[0], 0, 4000.0L);
    struct summing_case {
        const char* name;
        int kind;       // of the summing stage nbiq + 1 (0: none)
        int n_out;
    };
    for (const summing_case c : {summing_case{"passive summing node", 0, 3}, summing_case{"inverting summing stage", 4, 3},
                                 summing_case{"non-inverting summing stage", 3, 3},
                                 summing_case{"output of stage 2 alone", 0, 2},
                                 summing_case{"output of stage 2, summing stage present", 4, 2},
                                 summing_case{"output of stage 1 alone", 0, 1}}) {
        SCOPED_TRACE(c.name);
        a->nVout = c.n_out;
        a->addsum = c.kind != 0;
        astage& out = a->stages[3];
        out.clear();
        out.rcon1 = 1000.0L;  // the short of a 0-ohm resistor: 1e7 S
        if (c.kind == 4) {
            out.type = stage_first_order_inverting;
            place_resistor(out, 1, 0.0L);  // the summing node is the amplifier's virtual ground
            place_resistor(out, 2, 5000.0L);
        } else if (c.kind == 3) {
            out.type = stage_first_order;
            place_resistor(out, 1, 0.0L);
            place_resistor(out, 2, 6000.0L);
            place_resistor(out, 3, 1000.0L);
            place_resistor(out, 4, 2500.0L);
        }
        bool valid = false;
        const complexl h = nodal(*a, x, &valid);
        EXPECT_TRUE(valid);
        if (c.n_out <= a->nbiq) {
            // The stage's own transfer, the summing network loading only its series element.
            EXPECT_TRUE(near(h, wide(a->compute_response(x, c.n_out)), 1e-8L));
        } else {
            EXPECT_TRUE(near(h, wide(a->response_at(x)), 1e-8L));
        }
    }
}

}  // namespace

namespace {

TEST(ActiveNodal, StageModelPortCounts)
{
    const long double x = 2000.0L;
    matrixscl m;
    {
        // A Sallen & Key stage without parts still reduces to input and output.
        astage s;
        s.type = stage_sallen_key;
        EXPECT_TRUE(sallen_key_nodal_matrix(s, m, x, false, false));
        EXPECT_EQ(m.n, 2);
        // Position 0 keeps a third node on the output stage only.
        place_resistor(s, 0, 100.0L);
        EXPECT_TRUE(sallen_key_nodal_matrix(s, m, x, true, false));
        EXPECT_EQ(m.n, 3);
        EXPECT_TRUE(mfb_nodal_matrix(s, m, x, false, false));
        EXPECT_EQ(m.n, 2);
    }
    {
        // Kind 4 with element 11: input, output and the far end of 11; element 0 is left out.
        astage s;
        first_order_lowpass(s, 1000.0L, 1e-7L);
        place_resistor(s, 0, 100.0L);
        EXPECT_TRUE(inverting_first_order_stage_model(s, m, x, true, false));
        EXPECT_EQ(m.n, 3);
        place_resistor(s, 11, 5000.0L);
        EXPECT_TRUE(inverting_first_order_stage_model(s, m, x, false, false));
        EXPECT_EQ(m.n, 3);
        // A capacitor alone at 11 has no admittance at x = 0: the ordinary path.
        s.Rpres[11] = 0;
        place_capacitor(s, 11, 1e-9L);
        EXPECT_TRUE(inverting_first_order_stage_model(s, m, 0.0L, false, false));
        EXPECT_EQ(m.n, 2);
    }
    {
        // Akerberg-Mossberg in the band-pass leap-frog form: a second port when 11, 12 or 14
        // holds a part, the ordinary block (input section included) otherwise.
        astage s;
        s.type = stage_akerberg_mossberg;
        for (int i = 1; i <= 9; ++i) place_resistor(s, i, 1000.0L + i);
        place_resistor(s, 22, 300.0L);
        EXPECT_TRUE(akerberg_mossberg_stage_model(s, m, x, true, false));
        EXPECT_EQ(m.n, 2);
        matrixscl plain;
        EXPECT_TRUE(akerberg_mossberg_stage_model(s, plain, x, false, false));
        EXPECT_EQ(m(2, 1), plain(2, 1));
        place_capacitor(s, 14, 1e-8L);
        EXPECT_TRUE(akerberg_mossberg_stage_model(s, m, x, true, false));
        EXPECT_EQ(m.n, 3);
    }
    {
        // GIC, FDNR form: the short form (positions 0 and 9) fills no op-amp record; without
        // position 0 a single node; a capacitor at 0 has no admittance at x = 0.
        astage s;
        s.type = stage_gic;
        s.opamp[0].Aop = 123.0L;
        place_resistor(s, 0, 10.0L);
        place_capacitor(s, 9, 1e-6L);
        EXPECT_TRUE(gic_nodal_matrix(s, m, x, true, false, false));
        EXPECT_EQ(m.n, 2);
        EXPECT_EQ(m(2, 2), complexl(0.1L, x * 1e-6L));
        EXPECT_EQ(s.opamp[0].Aop, 123.0L);
        s.Rpres[0] = 0;
        s.Cpres[9] = 0;
        for (int i = 3; i <= 7; ++i) place_resistor(s, i, 1000.0L);
        EXPECT_TRUE(gic_nodal_matrix(s, m, x, true, false, false));
        EXPECT_EQ(m.n, 1);
        place_capacitor(s, 0, 1e-6L);
        EXPECT_TRUE(gic_nodal_matrix(s, m, 0.0L, true, false, false));
        EXPECT_EQ(m.n, 1);
        EXPECT_TRUE(gic_nodal_matrix(s, m, x, true, false, false));
        EXPECT_EQ(m.n, 2);
    }
}

}  // namespace

namespace {

// A dense complex matrix, nodes 0..size-1, for the joins' expected results.
struct dense {
    int size;
    std::vector<cld> e;
    explicit dense(int n) : size(n), e(static_cast<std::size_t>(n * n)) {}
    cld& operator()(int i, int j) { return e[static_cast<std::size_t>(i * size + j)]; }
};

// Eliminates node k (Kron reduction) and removes it.
dense kron(dense m, int k)
{
    dense out(m.size - 1);
    for (int i = 0, oi = 0; i < m.size; ++i) {
        if (i == k) continue;
        for (int j = 0, oj = 0; j < m.size; ++j) {
            if (j == k) continue;
            out(oi, oj) = m(i, j) - m(i, k) * m(k, j) / m(k, k);
            ++oj;
        }
        ++oi;
    }
    return out;
}

matrixscl random_block(int n, int seed)
{
    matrixscl m;
    m.clear(n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            m(i, j) = complexl(((i * 7 + j * 3 + seed) % 11 - 5) * 1e-4L + (i == j ? 3e-3L : 0.0L),
                               ((i * 5 + j * 2 + seed) % 7 - 3) * 1e-4L);
    return m;
}

// The system matrix Y (3 nodes: input, the previous stage's second port p, its output q) and a
// three-port chain block W, embedded in one network of nodes {1, p, q, extra W nodes}.
dense embed(const matrixscl& Y, const matrixscl& W, const int (&w_to)[3], int size)
{
    dense f(size);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) f(i - 1, j - 1) += wide(Y(i, j));
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) f(w_to[i - 1], w_to[j - 1]) += wide(W(i, j));
    return f;
}

std::unique_ptr<Actcir> chain_circuit(int d, int e)
{
    auto a = new_circuit();
    a->nbiq = 6;
    a->nall = 0;
    a->nVout = 6;
    a->stages[2].ljoin = d;
    a->stages[3].ljoin = e;
    place_resistor(a->stages[2], 2, 800.0L);  // the coupling element of the previous stage
    return a;
}

::testing::AssertionResult same(const matrixscl& got, dense want)
{
    if (got.n != want.size) return ::testing::AssertionFailure() << "nodes " << got.n << " vs " << want.size;
    for (int i = 0; i < want.size; ++i)
        for (int j = 0; j < want.size; ++j) {
            auto r = near(got(i + 1, j + 1), want(i, j), 1e-12L);
            if (!r) return r << " at (" << i + 1 << ", " << j + 1 << ")";
        }
    return ::testing::AssertionSuccess();
}

TEST(ActiveNodal, LeapFrogJoinsIdentifyTheRightPorts)
{
    const long double x = 1000.0L;
    const matrixscl y0 = random_block(3, 1);
    const matrixscl w0 = random_block(3, 4);
    for (int pair : {0, 1, 2}) {
        SCOPED_TRACE(pair);
        matrixscl Y = y0;
        matrixscl W = w0;
        if (pair == 0 || pair == 1) {
            // Variants (2 after 2) and (5 after 4): W's input on q, its second port on p; both
            // joint nodes eliminated, W's third port the new output.
            auto a = pair == 0 ? chain_circuit(2, 2) : chain_circuit(4, 5);
            ASSERT_TRUE(join_leapfrog_stage(*a, Y, W, 3, x));
            dense f = embed(y0, w0, {2, 1, 3}, 4);
            EXPECT_TRUE(same(Y, kron(kron(f, 2), 1)));
        } else {
            // Variant 1 after 4: W's input on q; the previous stage's element 2 between p and W's
            // second port; p eliminated.
            auto a = chain_circuit(4, 1);
            ASSERT_TRUE(join_leapfrog_stage(*a, Y, W, 3, x));
            dense f = embed(y0, w0, {2, 3, 4}, 5);
            const cld g = 1.0L / 800.0L;
            f(1, 1) += g, f(3, 3) += g, f(1, 3) -= g, f(3, 1) -= g;
            EXPECT_TRUE(same(Y, kron(kron(f, 2), 1)));
        }
    }
    // A pair the joins do not list is refused, never silently left out.
    matrixscl Y = y0;
    matrixscl W = w0;
    auto a = chain_circuit(7, 2);
    EXPECT_FALSE(join_leapfrog_stage(*a, Y, W, 3, x));
}

}  // namespace
