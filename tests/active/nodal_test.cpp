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
