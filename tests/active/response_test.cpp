// The response of active and switched-capacitor circuits by formula: every stage form against an
// independent nodal solution, the element table, the cascade and parallel combinations, the
// switched-capacitor stage against scipy's freqz, and the nodal and GIC-ladder hooks.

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

// This file's own names, apart from those of the other tests compiled with it.
namespace response_test_file {

#include "active/active_reference.inc"

namespace {

// make_unique value-initialises the circuit, and each test writes only the fields it needs. The
// tests therefore lean on the defaults of the type: the input-branch test, for example, leaves
// casc and addsum as they were built.
std::unique_ptr<Actcir> new_circuit() { return std::make_unique<Actcir>(); }

// Overwrites the whole position, flags included: a part with has_r false switches off a resistor
// placed there before, while its value is still stored. Calls for one position therefore replace
// each other instead of adding up.
void place(astage& s, const active_part& p)
{
    s.Rpres[p.position] = p.has_r;
    s.R[p.position] = p.r;
    s.Cpres[p.position] = p.has_c;
    s.C[p.position] = p.c;
    s.iRpos[p.position] = p.irpos;
}

// Touches only the resistor half of the position, so place_resistor followed by place_capacitor at
// the same index leaves both parts there. The phasing in iRpos is not changed either.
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

// A one-stage cascade holding the case's stage as stage 1.
std::unique_ptr<Actcir> one_stage(const active_reference_case& c)
{
    auto a = new_circuit();
    // Stages are counted from 1; stages[0] serves only as the input branch of a parallel form.
    // With nbiq, casc and nVout all 1, the response of the whole circuit is that of stage 1 alone.
    a->nbiq = 1;
    a->casc = 1;
    a->nVout = 1;
    a->lValt = static_cast<std::uint8_t>(c.lvalt);
    a->lswitch = static_cast<std::uint8_t>(c.lswitch);
    a->param.tn = c.tn;
    astage& s = a->stages[1];
    s.type = c.type;
    s.pos = c.pos;
    s.pos2 = c.pos2;
    for (const active_part& p : c.parts) place(s, p);
    return a;
}

::testing::AssertionResult near(complexl got, std::complex<long double> want, long double tol)
{
    // The error is taken on the modulus of the complex difference, so a small real part beside a
    // large imaginary part is held only to the size of the whole value, not to its own.
    const long double err = std::abs(std::complex<long double>(got.re, got.im) - want);
    // The floor keeps the bound above zero when the wanted value is 0, where in effect only an
    // exact 0 passes. A NaN makes the comparison false and so counts as a failure.
    if (err <= tol * std::max(std::abs(want), 1e-300L)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << static_cast<double>(got.re) << ", " << static_cast<double>(got.im)
                                         << "), want (" << static_cast<double>(want.real()) << ", "
                                         << static_cast<double>(want.imag()) << "), relative error "
                                         << static_cast<double>(err / std::abs(want));
}

std::complex<long double> wide(std::complex<double> z) { return {z.real(), z.imag()}; }
std::complex<long double> wide(complexl z) { return {z.re, z.im}; }

// Looks a case up by its exact name. An unknown name records a failure without stopping the test
// and yields the first case, so the caller still holds a valid reference; the table must not be
// empty for that.
const active_reference_case& reference(std::string_view name)
{
    for (const active_reference_case& c : active_reference_cases)
        if (name == c.name) return c;
    ADD_FAILURE() << "no reference case " << name;
    return active_reference_cases.front();
}

// Positions that no stage kind's expression reads (0 is read only as a parallel form's
// summing element).
constexpr int unused_positions[] = {0, 11, 12, 15, 16, 17, 24, 25, 26};

TEST(ActiveResponse, EveryStageFormAgreesWithTheNodalSolutionOfItsConnectionTable)
{
    for (const active_reference_case& c : active_reference_cases) {
        SCOPED_TRACE(c.name);
        auto a = one_stage(c);
        // Starts as the opposite of the expected result, so the check below also proves that
        // compute_response wrote the flag. The other tests set it up in the same way.
        bool valid = false;
        // Stage argument 0 asks for the whole circuit, a positive one for that stage alone. In a
        // cascade of one stage both must agree to the last bit.
        const complexl whole = a->compute_response(c.x, 0, &valid);
        EXPECT_TRUE(valid);
        EXPECT_TRUE(near(whole, wide(c.h), 1e-13L));
        EXPECT_EQ(a->compute_response(c.x, 1), whole);
        // Parts at positions that no expression reads change nothing.
        for (int i : unused_positions) {
            // Placed on top of the case's own parts, with a different value at each position. The
            // comparison that follows is exact, because a part that is not read cannot even change
            // the rounding.
            place_resistor(a->stages[1], i, 3.0L + i);
            place_capacitor(a->stages[1], i, 1e-7L * i);
        }
        EXPECT_EQ(a->compute_response(c.x, 0), whole);
    }
}

TEST(ActiveResponse, SwitchedCapacitorStageMatchesFreqzOfItsDifferenceEquation)
{
    // Both kinds are built from the same parts and held to the same points, so for this set of
    // parts they must give the same response.
    for (int kind : {12, 13}) {
        auto a = new_circuit();
        a->nbiq = 1;
        a->casc = 1;
        a->nVout = 1;
        a->lswitch = 1;
        // The points were computed for this clock period. The stage sees frequency only through
        // the angle x * tn, so another value here would shift every point.
        a->param.tn = freqz_stage_tn;
        a->stages[1].type = kind;
        for (const active_part& p : freqz_stage_parts) place(a->stages[1], p);
        for (const auto& [x, h] : freqz_stage_points) {
            SCOPED_TRACE(static_cast<double>(x));
            EXPECT_TRUE(near(a->response_at(x), wide(h), 1e-12L));
        }
    }
}

TEST(ActiveResponse, ElementTableTakesEachPartByItsFlagsAndFormsAShortAtZeroOhms)
{
    // One row of the table: the settings of a single position and the admittance expected from it.
    // Rows with has_r or has_c false still carry a value (5 or 7), which shows that the flag
    // decides and not the number.
    struct element_case {
        const char* name;
        int lswitch;
        bool has_r;
        long double r;
        bool has_c;
        long double c;
        int irpos;
        long double rcon1;
        std::complex<long double> want;
    };
    const long double x = 2.0L;
    const double tn = 0.25;
    // The unit delay factor z = exp(j x tn): with x = 2 and tn = 0.25 the angle is 0.5.
    const std::complex<long double> z = std::polar(1.0L, 0.5L);
    // Unswitched, Y = 1/R + j x C: 4 ohm gives 0.25, and 3e-3 at x = 2 gives 6e-3j. A 0-ohm part
    // becomes 1e10 / rcon1, so 1000 gives 1e7, and rcon1 0 counts as 1. Switched, a capacitor
    // gives C (z - 1), while the resistor entry gives R z at phasing +1, z / R at phasing 0 and -R
    // at phasing -1, added to the capacitor's term.
    const std::vector<element_case> cases = {
        {"empty", 0, false, 5, false, 7, 0, 1, {0, 0}},
        {"capacitor", 0, false, 5, true, 3e-3L, 0, 1, {0, 6e-3L}},
        {"resistor", 0, true, 4, false, 7, 0, 1, {0.25L, 0}},
        {"resistor and capacitor", 0, true, 4, true, 3e-3L, 0, 1, {0.25L, 6e-3L}},
        {"0 ohm drops the capacitor", 0, true, 0, true, 3e-3L, 0, 1000, {1e7L, 0}},
        {"0 ohm with rcon1 0", 0, true, 0, false, 7, 0, 0, {1e10L, 0}},
        {"switched: capacitor", 1, false, 5, true, 2, 0, 1, 2.0L * (z - 1.0L)},
        {"switched: phasing +1", 1, true, 0.5L, false, 7, 1, 1, 0.5L * z},
        {"switched: phasing 0", 1, true, 0.5L, false, 7, 0, 1, z / 0.5L},
        {"switched: phasing 0 at 0 ohm", 1, true, 0, true, 2, 0, 100, {1e8L, 0}},
        {"switched: phasing -1 with a capacitor", 1, true, 0.5L, true, 2, -1, 1, 2.0L * (z - 1.0L) - 0.5L},
    };
    for (const element_case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = new_circuit();
        a->lswitch = static_cast<std::uint8_t>(c.lswitch);
        a->param.tn = tn;
        astage& s = a->stages[3];
        s.rcon1 = c.rcon1;
        place(s, {7, c.has_r, c.r, c.has_c, c.c, c.irpos});
        stage_elements t;
        fill_stage_elements(*a, 3, x, t);
        // The short's conductance is set for the stage even when no part is a short, so it is
        // checked in every row.
        EXPECT_EQ(t.gshort, c.rcon1 != 0 ? 1e10L / c.rcon1 : 1e10L);
        // A bound of 1e-18 lies below the resolution of double, so the table must be computed in a
        // wider long double from end to end; one step through double would fail here.
        EXPECT_TRUE(near(t.Y[7], c.want, 1e-18L) || (c.want == std::complex<long double>() && t.Y[7] == complexl()));
        for (int i = 0; i < astage::elements; ++i) {
            if (i == 7) continue;
            EXPECT_EQ(t.Y[i], complexl()) << "position " << i;
        }
    }
}

// A first-order stage (kind 3) of 1 kohm / 1 kohm + 1 uF divider and a gain network 3, 4.
void first_order_stage(astage& s, long double r4, bool c4)
{
    s.type = stage_first_order;
    place_resistor(s, 1, 1000);
    place_capacitor(s, 2, 1e-6L);
    place_resistor(s, 2, 1000);
    place_resistor(s, 3, 2000);
    place_resistor(s, 4, r4);
    // With c4 false, a capacitor already at position 4 stays there. The caller reuses a stage only
    // with the same c4, so the two calls agree.
    if (c4) place_capacitor(s, 4, 1e-9L);
}

TEST(ActiveResponse, ZeroOhmFeedbackMakesTheFirstOrderStageAFollower)
{
    const long double x = 1500.0L;
    const complexl y1(1e-3L), y2(1e-3L, x * 1e-6L), y3(0.5e-3L);
    for (bool c4 : {false, true}) {
        auto a = new_circuit();
        a->nbiq = a->nVout = a->casc = 1;
        first_order_stage(a->stages[1], 0, c4);
        // The comparison is exact on purpose. Treating the 0-ohm resistor as a large conductance
        // such as 1e10 would leave a gain of 1 + 0.5e-3 / 1e10, about 5e-14 too high, so the
        // follower has to be a case of its own. C4 must not matter beside the short.
        EXPECT_EQ(a->response_at(x), y1 / (y1 + y2));
        // A real feedback resistor gives the non-inverting gain 1 + Y3 / Y4.
        first_order_stage(a->stages[1], 4000, c4);
        const complexl y4 = c4 ? complexl(0.25e-3L, x * 1e-9L) : complexl(0.25e-3L);
        // This is the divider Y1 / (Y1 + Y2) times 1 + Y3 / Y4, written over one denominator.
        EXPECT_TRUE(near(a->response_at(x), wide(y1 * (y3 + y4) / (y4 * (y1 + y2))), 1e-15L));
    }
}

// Stage k of the mixed test circuit: a Sallen-Key, an MFB, a Thomas and a GIC stage in turn.
void mixed_stage(Actcir& a, int k)
{
    const char* pick[] = {"Sallen-Key, gain, input section", "MFB 2c", "Thomas 1, output O1, input divider",
                          "GIC, output X2, input section"};
    // Stage 1 takes the first name and stage 4 the last; stage 5 would start over. Only the
    // stage's own data is copied: the case's lvalt, lswitch and tn belong to the circuit and are
    // left out, so the tests compare with compute_response of the stage and not with the case's h.
    const active_reference_case& c = reference(pick[(k - 1) % 4]);
    astage& s = a.stages[k];
    s.type = c.type;
    s.pos = c.pos;
    s.pos2 = c.pos2;
    for (const active_part& p : c.parts) place(s, p);
}

TEST(ActiveResponse, CascadeIsTheProductOfItsStagesUpToTheOutputStage)
{
    const long double x = 2100.0L;
    auto a = new_circuit();
    a->nbiq = 4;
    a->casc = 1;
    for (int k = 1; k <= 4; ++k) mixed_stage(*a, k);
    for (int out : {4, 2, 1}) {
        SCOPED_TRACE(out);
        a->nVout = out;
        complexl product(1.0L);
        // Multiplied from the output stage down to stage 1. The check is bit for bit and rounding
        // depends on the order of the factors, so turning this loop round can make it fail.
        for (int k = out; k >= 1; --k) product *= a->compute_response(x, k);
        EXPECT_EQ(a->compute_response(x, 0), product);
    }
    // Output stage 0 leaves an empty product, which is 1 even though four stages are filled.
    a->nVout = 0;
    EXPECT_EQ(a->response_at(x), complexl(1.0L));
}

TEST(ActiveResponse, StageKindsWithoutAnExpressionPassTheSignalUnchanged)
{
    const long double x = 900.0L;
    auto a = new_circuit();
    a->nbiq = a->nVout = 4;
    a->casc = 1;
    mixed_stage(*a, 1);
    mixed_stage(*a, 4);
    for (int kind : {0, 11, 14, -3}) {
        SCOPED_TRACE(kind);
        a->stages[2].type = kind;
        a->stages[3].type = stage_empty;
        // A part on the stage shows that it is the kind, not an empty part list, that makes the
        // stage pass the signal.
        place_resistor(a->stages[2], 1, 100);
        EXPECT_EQ(a->compute_response(x, 2), complexl(1.0L));
        EXPECT_EQ(a->response_at(x), a->compute_response(x, 4) * a->compute_response(x, 1));
    }
}

// A parallel form of two stages with summing elements at position 0 and an input branch.
struct parallel_fixture {
    std::unique_ptr<Actcir> a = new_circuit();
    long double x = 1800.0L;

    parallel_fixture()
    {
        a->nbiq = 2;
        a->casc = 0;
        // Output number nbiq + 1 = 3 stands for the summing node behind the two filter stages; 1
        // or 2 would select a filter stage by itself.
        a->nVout = 3;
        mixed_stage(*a, 1);
        mixed_stage(*a, 2);
        place_resistor(a->stages[1], 0, 3000);
        place_resistor(a->stages[2], 0, 1500);
        place_capacitor(a->stages[2], 0, 2e-7L);
        place_resistor(a->stages[0], 0, 6000);
        place_capacitor(a->stages[0], 0, 1e-7L);
    }
    // Admittance of the summing element of stage k at frequency x. It divides by R[0] without
    // looking at the flag, which holds because the constructor places a resistor at position 0 of
    // stages 0 to 2. For k = 2 it gives 1/1500 + j 1800 * 2e-7 = 1/1500 + 3.6e-4j.
    complexl y0(int k) const
    {
        const astage& s = a->stages[k];
        complexl y = s.Cpres[0] ? complexl(0, x * s.C[0]) : complexl();
        return y + complexl(1.0L / s.R[0]);
    }
    // G0 + sum of Hk Yk[0].
    complexl drive() const { return y0(0) + a->compute_response(x, 1) * y0(1) + a->compute_response(x, 2) * y0(2); }
    // Everything that loads the summing node. The passive output is drive / load, the mean of the
    // input and the stage outputs weighted by admittance.
    complexl load() const { return y0(0) + y0(1) + y0(2); }
};

TEST(ActiveResponse, ParallelFormWithoutSummingStageGivesThePassiveSummingNode)
{
    parallel_fixture f;
    EXPECT_TRUE(near(f.a->response_at(f.x), wide(f.drive() / f.load()), 1e-15L));
    // An output stage inside the filter stages gives that stage alone.
    f.a->nVout = 2;
    EXPECT_EQ(f.a->response_at(f.x), f.a->compute_response(f.x, 2));
}

TEST(ActiveResponse, ParallelFormSummingStages)
{
    parallel_fixture f;
    f.a->addsum = 1;
    astage& out = f.a->stages[3];
    place_resistor(out, 2, 2500);
    place_resistor(out, 3, 1000);
    place_resistor(out, 4, 4000);
    // Inverting summer: -R2 (G0 + sum Hk Yk[0]).
    out.type = stage_final_gain;
    // The summing node is a virtual ground here, so load() does not enter and only the feedback
    // resistor of 2500 ohm scales the sum.
    complexl want = f.drive() * -2500.0L;
    EXPECT_TRUE(near(f.a->response_at(f.x), wide(want), 1e-15L));
    // Non-inverting summer: the node voltage drive / (G2 + sum of 1/R0) times 1 + R4/R3.
    out.type = stage_first_order;
    // The factor 5 is 1 + R4/R3 = 1 + 4000/1000.
    want = f.drive() / (1.0L / 2500 + 1.0L / 6000 + 1.0L / 3000 + 1.0L / 1500) * 5.0L;
    EXPECT_TRUE(near(f.a->response_at(f.x), wide(want), 1e-15L));
    // Without R2 the node has no resistor to ground; without R4 the gain is 1.
    out.Rpres[2] = 0;
    // Only the flags are cleared; the values 2500 and 4000 stay in R and must be ignored. R3 is
    // still present, yet without R4 it no longer sets a gain.
    out.Rpres[4] = 0;
    want = f.drive() / (1.0L / 6000 + 1.0L / 3000 + 1.0L / 1500);
    EXPECT_TRUE(near(f.a->response_at(f.x), wide(want), 1e-15L));
}

TEST(ActiveResponse, ParallelFormOfCapacitiveSumsWeighsByCapacitance)
{
    // Capacitive summing elements, the input branch included, with a switched-capacitor summer.
    auto a = new_circuit();
    const long double x = 3000.0L;
    a->nbiq = 2;
    a->nVout = 3;
    a->lswitch = 1;
    a->param.tn = 1e-4;
    for (int k = 1; k <= 2; ++k) {
        const active_reference_case& c = reference("Switched capacitor, kind 12");
        a->stages[k].type = c.type;
        for (const active_part& p : c.parts) place(a->stages[k], p);
    }
    place_capacitor(a->stages[0], 0, 0.5L);
    place_capacitor(a->stages[1], 0, 1.5L);
    place_capacitor(a->stages[2], 0, 2.0L);
    const complexl drive = complexl(0.5L) + a->compute_response(x, 1) * 1.5L + a->compute_response(x, 2) * 2.0L;
    // The weights are plain capacitances, and the divisor is their sum: 0.5 + 1.5 + 2.0 = 4.
    complexl want = drive / 4.0L;
    EXPECT_TRUE(near(a->response_at(x), wide(want), 1e-15L));

    a->addsum = 1;
    astage& out = a->stages[3];
    place_capacitor(out, 2, 1.0L);
    out.type = stage_final_gain;
    // The inverting summer divides by its feedback capacitor C2 = 1, where the resistive form
    // multiplies by R2.
    want = drive / -1.0L;
    EXPECT_TRUE(near(a->response_at(x), wide(want), 1e-15L));
    out.type = stage_first_order;
    place_capacitor(out, 3, 3.0L);
    place_capacitor(out, 4, 1.5L);
    // C2 = 1 is still in place from the inverting case and now loads the node, so the divisor is 1
    // + 4 = 5. The gain is 1 + C3/C4 = 1 + 3/1.5 = 3.
    want = drive / 5.0L * 3.0L;
    EXPECT_TRUE(near(a->response_at(x), wide(want), 1e-15L));
}

TEST(ActiveResponse, ParallelFormInputBranchDrivesTheSummingNodeAsItLoadsIt)
{
    // An input branch of one capacitor: the input, at 1 V, drives the node with the same
    // weight with which the branch loads it, so a circuit whose stages pass nothing gives
    // C0 / (C0 + C1).
    auto a = new_circuit();
    a->nbiq = 1;
    a->nVout = 2;
    a->stages[1].type = stage_first_order_inverting;  // empty position 2: H = 0
    place_capacitor(a->stages[0], 0, 1.0L);
    place_capacitor(a->stages[1], 0, 3.0L);
    EXPECT_EQ(a->compute_response(700.0L, 1), complexl());
    EXPECT_EQ(a->response_at(700.0L), complexl(0.25L));
}

TEST(ActiveResponse, EmptyCircuitGivesOneWhateverElseItHolds)
{
    auto a = new_circuit();
    // These two flags select the nodal and the GIC-ladder path in the tests further down. With
    // nbiq left at its default there are no stages, and neither the flags nor a stage type may
    // change the result.
    a->LAmp = 1;
    a->lfdnr = 1;
    a->stages[1].type = stage_mfb;
    bool valid = false;
    EXPECT_EQ(a->compute_response(100.0L, 0, &valid), complexl(1.0L));
    EXPECT_TRUE(valid);
}

TEST(ActiveResponse, ResponseAtModeZeroIsTheResponse)
{
    auto a = one_stage(reference("Akerberg-Mossberg, output O1"));
    EXPECT_EQ(a->response_at_mode(1234.0L, 0), a->response_at(1234.0L));
    // Looks for the assertion message only in debug builds. With NDEBUG the macro just runs the
    // statement, so nothing is then checked for mode 1.
    EXPECT_DEBUG_DEATH(a->response_at_mode(1234.0L, 1), "only response mode");
}

TEST(ActiveResponse, StagesOutsideTheTableAreRefused)
{
    auto a = one_stage(reference("Thomas 2, output O2"));
    bool valid = true;
    // Stage numbers index the table directly, so stage_capacity is the first one past its end. A
    // refusal gives 0 together with valid = false.
    EXPECT_EQ(a->compute_response(10.0L, Actcir::stage_capacity, &valid), complexl());
    EXPECT_FALSE(valid);
    a->nVout = Actcir::stage_capacity;
    valid = true;
    EXPECT_EQ(a->compute_response(10.0L, 0, &valid), complexl());
    EXPECT_FALSE(valid);
    // Put back in range so that nbiq alone is the reason for the next refusal.
    a->nVout = 1;
    a->nbiq = Actcir::max_stage;  // no room for the summing stage nbiq + 1
    valid = true;
    EXPECT_EQ(a->compute_response(10.0L, 0, &valid), complexl());
    EXPECT_FALSE(valid);
}

// Nodal builders for the hook: a fixed 2 x 2 matrix, a singular one and a one-node build.
void two_port_builder(Actcir&, matrixscl& m, long double x)
{
    m(1, 1) = complexl(3, x);
    m(1, 2) = complexl(-1, 0);
    m(2, 1) = complexl(-2, 0.5L);
    m(2, 2) = complexl(4, -x);
}

void singular_builder(Actcir&, matrixscl& m, long double)
{
    // Equal rows make the determinant zero, so there is no inverse to read a transfer from.
    m(1, 1) = m(1, 2) = m(2, 1) = m(2, 2) = complexl(1, 1);
}

// Leaves the matrix without a node 2, which the transfer needs as its output.
void one_node_builder(Actcir&, matrixscl& m, long double) { m.clear(1); }

// Puts the library's own providers back after a test replaced them.
struct hooks_reset {
    // The providers are installed for the whole process, not per circuit. Doing this in a
    // destructor restores them on every way out of the test, so later tests do not run with a
    // stub.
    ~hooks_reset() { install_active_analysis(); }
};

TEST(ActiveResponse, NodalPathIsRefusedUntilInstalledAndReportsASingularMatrix)
{
    hooks_reset reset;
    auto a = one_stage(reference("Thomas 1, output O2"));
    // Taken while no flag selects the nodal path; the last check of the test compares with it.
    const complexl formula = a->response_at(50.0L);
    struct nodal_case {
        const char* name;
        std::uint8_t lamp;
        int atype;
        std::uint8_t lcrosstub, lm;
    };
    // Each row turns on one reason for taking the nodal path. Cross stubs need two flags,
    // lcrosstub and lM.
    for (const nodal_case c : {nodal_case{"op-amp models", 1, 0, 0, 0}, nodal_case{"Leap Frog", 0, 7, 0, 0},
                               nodal_case{"cross stubs", 0, 0, 1, 1}}) {
        SCOPED_TRACE(c.name);
        a->LAmp = c.lamp;
        a->Atype = c.atype;
        a->lcrosstub = c.lcrosstub;
        a->lM = c.lm;
        // A null builder means none is installed. The answer must then be a refusal and not a
        // quiet return to the stage formula, which leaves op-amp models and cross stubs out.
        install_nodal_matrix_builder(nullptr);
        bool valid = true;
        EXPECT_EQ(a->compute_response(50.0L, 0, &valid), complexl());
        EXPECT_FALSE(valid);
        install_nodal_matrix_builder(two_port_builder);
        // The stage argument is not looked at: Z21 / Z11 of the inverse is -Y21 / Y22.
        for (int stage : {0, 1}) {
            valid = false;
            const complexl want = complexl(2, -0.5L) / complexl(4, -50.0L);
            EXPECT_TRUE(near(a->compute_response(50.0L, stage, &valid), wide(want), 1e-17L));
            EXPECT_TRUE(valid);
        }
        for (nodal_matrix_builder broken : {singular_builder, one_node_builder}) {
            install_nodal_matrix_builder(broken);
            valid = true;
            EXPECT_EQ(a->response_at(50.0L, &valid), complexl());
            EXPECT_FALSE(valid);
        }
    }
    // Cross stubs without lM take the formula path.
    a->LAmp = 0;
    a->Atype = 0;
    // lcrosstub is still 1 from the last row, so clearing lM alone must bring the formula back.
    // The one-node builder is also still installed: had the nodal path been taken, the result
    // would be 0.
    a->lM = 0;
    EXPECT_EQ(a->response_at(50.0L), formula);
}

complexl fixed_sweep(Actcir&, long double x, bool&) { return complexl(0.5L, x); }
// Returns a value other than 0 along with valid = false, so the test can tell that the caller
// replaces the value of a failed sweep by 0.
complexl failing_sweep(Actcir&, long double, bool& valid)
{
    valid = false;
    return complexl(9, 9);
}

TEST(ActiveResponse, GicLadderPathIsRefusedUntilInstalledAndSingleStagesTakeTheFormula)
{
    hooks_reset reset;
    auto a = one_stage(reference("GIC, output X1, input section"));
    const complexl stage = a->compute_response(80.0L, 1);
    a->lfdnr = 1;
    install_gic_ladder_response(nullptr);
    bool valid = true;
    EXPECT_EQ(a->response_at(80.0L, &valid), complexl());
    EXPECT_FALSE(valid);
    valid = false;
    // A request for a single stage goes round the ladder hook, so it succeeds even with no
    // provider installed.
    EXPECT_EQ(a->compute_response(80.0L, 1, &valid), stage);
    EXPECT_TRUE(valid);
    install_gic_ladder_response(fixed_sweep);
    EXPECT_EQ(a->response_at(80.0L, &valid), complexl(0.5L, 80.0L));
    EXPECT_TRUE(valid);
    install_gic_ladder_response(failing_sweep);
    EXPECT_EQ(a->response_at(80.0L, &valid), complexl());
    EXPECT_FALSE(valid);
}

// A change to a reference stage that its form does not read (or that enters only through a
// sum), with the transfer expected to stay as it was.
struct invariance_case {
    const char* base;
    const char* change;
    // A plain function pointer, so the lambdas in the table cannot capture anything; each one
    // holds its own positions and values.
    void (*apply)(astage&);
};

TEST(ActiveResponse, PartsAFormDoesNotReadLeaveTheResponseAsItWas)
{
    const std::vector<invariance_case> cases = {
        {"Thomas 1, output O2", "a part at 23 without one at 22", [](astage& s) { place_resistor(s, 23, 50); }},
        {"GIC, output X2", "a part at 10 without one at 9", [](astage& s) { place_capacitor(s, 10, 1e-6L); }},
        {"Sallen-Key, gain", "a capacitor alone at 14", [](astage& s) { place_capacitor(s, 14, 1e-6L); }},
        {"Sallen-Key, gain", "parts at 13 outside the bridged form",
         [](astage& s) { place_resistor(s, 13, 700); }},
        {"Sallen-Key, follower", "a part at 23 in the basic form", [](astage& s) { place_resistor(s, 23, 700); }},
        {"Sallen-Key, follower", "a 0-ohm resistor at 9 without a capacitor",
         [](astage& s) { place_resistor(s, 9, 0); }},
        {"MFB 1c", "a 0-ohm resistor at 18 and at 9", [](astage& s) {
             place_resistor(s, 18, 0);
             place_resistor(s, 9, 0);
         }},
        {"MFB 2a", "a part at 13 once 2a is chosen", [](astage& s) { place_capacitor(s, 13, 1e-6L); }},
        {"Thomas 1, output O2", "kind 2 with pos2 1 and pos 1",
         [](astage& s) {
             // Only the kind and the output selectors change; the parts stay. A Thomas 2 stage
             // with these selectors must give the transfer of the Thomas 1 stage at O2.
             s.type = stage_thomas2;
             s.pos = 1;
             s.pos2 = 1;
         }},
        {"Thomas 1, output O1, input divider", "kind 2 with pos2 0", [](astage& s) {
             s.type = stage_thomas2;
             s.pos = 0;
             s.pos2 = 0;
         }},
    };
    for (const invariance_case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + ": " + c.change);
        const active_reference_case& ref = reference(c.base);
        auto a = one_stage(ref);
        c.apply(a->stages[1]);
        EXPECT_TRUE(near(a->response_at(ref.x), wide(ref.h), 1e-12L));
    }
}

TEST(ActiveResponse, SwitchedCapacitorCouplingsEnterOnlyThroughTheirSum)
{
    const active_reference_case& ref = reference("Switched capacitor, kind 12");
    auto a = one_stage(ref);
    astage& s = a->stages[1];
    // Position 8 takes the sum of both couplings (same phasing), position 7 is emptied.
    s.iRpos[7] = s.iRpos[8] = 1;
    // Measured after the phasing was changed, since that alone can move the response away from the
    // case's h.
    const complexl before = a->response_at(ref.x);
    // An absent part counts as 0, whatever value is stored for it. The sums are formed before the
    // flags of position 8 are merged and those of position 7 cleared, because they read both.
    s.R[8] = (s.Rpres[8] ? s.R[8] : 0.0L) + (s.Rpres[7] ? s.R[7] : 0.0L);
    s.Rpres[8] = s.Rpres[8] || s.Rpres[7];
    s.Rpres[7] = 0;
    const long double c7 = s.Cpres[7] ? s.C[7] : 0.0L;
    s.C[8] = (s.Cpres[8] ? s.C[8] : 0.0L) + c7;
    s.Cpres[8] = s.Cpres[8] || s.Cpres[7];
    s.Cpres[7] = 0;
    EXPECT_TRUE(near(a->response_at(ref.x), wide(before), 1e-14L));
}

TEST(ActiveResponse, GicHalvesExchangedTurnTheAlternativeOutputIntoTheStandardOne)
{
    for (const char* name : {"GIC, output X1", "GIC, output X1, input section"}) {
        SCOPED_TRACE(name);
        const active_reference_case& ref = reference(name);
        auto a = one_stage(ref);
        a->lValt = 0;
        astage& s = a->stages[1];
        const astage original = s;
        // Mirrors the network by exchanging position i with 9 - i, values and flags together.
        // Reading from the untouched copy lets both sides be assigned without one overwriting the
        // other.
        for (auto [i, j] : {std::pair{1, 8}, std::pair{2, 7}, std::pair{3, 6}, std::pair{4, 5}}) {
            s.R[i] = original.R[j], s.R[j] = original.R[i];
            s.C[i] = original.C[j], s.C[j] = original.C[i];
            s.Rpres[i] = original.Rpres[j], s.Rpres[j] = original.Rpres[i];
            s.Cpres[i] = original.Cpres[j], s.Cpres[j] = original.Cpres[i];
        }
        EXPECT_TRUE(near(a->response_at(ref.x), wide(ref.h), 1e-12L));
        // With lValt only the output stage takes the alternative output.
        a->lValt = 1;
        // The circuit has one stage, but naming 2 as the output means that stage 1 is no longer
        // the output stage. It must then keep the standard output although lValt is set.
        a->nVout = 2;
        EXPECT_TRUE(near(a->compute_response(ref.x, 1), wide(ref.h), 1e-12L));
    }
}

TEST(ActiveResponse, ClosedFormsAtHandComputedPoints)
{
    auto a = new_circuit();
    a->nbiq = a->nVout = a->casc = 1;
    astage& s = a->stages[1];
    // Sallen-Key of 1-ohm resistors at 1 and 2 and 1-F capacitors at 3 and 4, at 1 rad/s:
    // D = (1 + j) + j (1 + j) = 2j, H = -j/2.
    s.type = stage_sallen_key;
    place_resistor(s, 1, 1);
    place_resistor(s, 2, 1);
    place_capacitor(s, 3, 1);
    place_capacitor(s, 4, 1);
    EXPECT_EQ(a->response_at(1.0L), complexl(0, -0.5L));
    // Multiple feedback with capacitors alone at 4 and 5, at zero frequency: D = 0, H = 0.
    s.clear();
    s.type = stage_mfb;
    for (int i : {1, 2, 3}) place_resistor(s, i, 1000);
    place_capacitor(s, 4, 1e-6L);
    place_capacitor(s, 5, 1e-6L);
    // Numerator and denominator both vanish here, and a plain division would give NaN. The stage
    // has to return 0 instead.
    EXPECT_EQ(a->response_at(0.0L), complexl());
    // First-order all-pass with equal parts at 3 and 4: magnitude 1 at every frequency.
    s.clear();
    s.type = stage_allpass;
    place_resistor(s, 1, 1000);
    place_capacitor(s, 2, 1e-6L);
    place_resistor(s, 3, 4700);
    place_resistor(s, 4, 4700);
    // The corner R1 C2 x = 1 lies at x = 1000, so the points cover both sides of it and the corner
    // itself.
    for (long double x : {1.0L, 300.0L, 1000.0L, 7e4L}) {
        const complexl h = a->response_at(x);
        EXPECT_NEAR(static_cast<double>(abs(h)), 1.0, 1e-15) << static_cast<double>(x);
    }
    // Inverting first order without a part at 2: H = 0.
    s.clear();
    s.type = stage_first_order_inverting;
    place_resistor(s, 1, 1000);
    EXPECT_EQ(a->response_at(10.0L), complexl());
}

}  // namespace

}  // namespace response_test_file
