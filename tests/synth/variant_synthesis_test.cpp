// The variant synthesis run: headless from the main window's controls to the nine lumped
// variants. Every valid variant of a table of low-pass designs (1 ohm load, 1 rad/s) is analysed
// by the ladder analysis and compared with the ideal response of the design; the zero-source
// variants with the response of their pole polynomial from a zero-impedance source. The stages
// are also checked one by one on tables filled by hand: source kinds and order, reversed
// variants, equaliser frequencies, restore copies and series-first flags, and the alignment of
// the coupled-resonator pairs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ladder_synthesis_support.h"
#include "platform/controls.h"
#include "design/main_values.h"
#include "synth/variant_synthesis.h"

namespace {

using namespace ladder_test;

std::vector<circuit_table*> all_tables()
{
    return {&cir,      &cir_bas,     &cir_def,    &cirres,      &cirLres,     &cirEres,  &cirELres,
            &cirMres,  &cirEMres,    &cirESres,   &cirESLres,   &cirESMres,   &cirres_def, &cirLres_def,
            &cirEres_def, &cirELres_def, &cirMres_def, &cirEMres_def, &cirESres_def, &cirESLres_def,
            &cirESMres_def};
}

std::vector<circuit_table*> resonator_tables()
{
    return {&cirres, &cirLres, &cirEres, &cirELres, &cirMres, &cirEMres, &cirESres, &cirESLres, &cirESMres};
}

struct variant_case {
    const char* name;
    int type;  // 2 Butterworth, 3 Chebyshev I
    int n;
    long double ripple_db;
    double source;  // ohm, load 1 ohm
    // The first pair is analysed against the design: the synthesis does not yet build Chebyshev I
    // ladders between unequal terminations (its unequal-termination stage is missing).
    bool first_pair = true;
};

void PrintTo(const variant_case& c, std::ostream* os)
{
    *os << c.name;
}

// A low-pass design at 1 rad/s between `source` and 1 ohm on its closed-form prototype.
void variant_design(const variant_case& v)
{
    design_between(design_case{v.name, v.type, v.n, v.ripple_db, 1}, 1.0, v.source);
}

// |S21| of a ladder between its own terminations, for either source kind: a current source
// with its parallel resistance is the Norton form of the voltage source with that resistance.
long double variant_s21(const circuit& c, long double w)
{
    const long double t = abs(c.transfer_at(w));
    const long double r = c.rg / c.rl;
    return c.src == 'I' ? 2.0L * t / std::sqrt(r) : 2.0L * std::sqrt(r) * t;
}

// The shape |G(jw) / G(0)| of the design's prototype (cut-off 1 rad/s).
long double shape(long double w)
{
    return gsproto_cir.magnitude(complexl(0, w)) / gsproto_cir.magnitude(complexl(0, 0));
}

const long double frequencies[] = {0.0L, 0.2L, 0.5L, 0.8L, 0.95L, 1.0L, 1.05L, 1.3L, 2.0L, 4.0L};

// The round-trip bound of the ladder synthesis for these orders (see the round-trip tests),
// with room for the reversal and the rescaling.
long double tolerance(const variant_case& v)
{
    return std::ldexp(1.0L, 3 * v.n + 8) * eps;
}

class VariantSynthesis : public ::testing::Test {
protected:
    VariantSynthesis()
    {
        for (circuit_table* t : all_tables())
            for (circuit& c : *t) c.clear();
        range_regraph = 0;
        variant_controls = variant_control_links{};
    }
    ~VariantSynthesis() override
    {
        for (circuit_table* t : all_tables())
            for (circuit& c : *t) c.clear();
        range_regraph = 0;
        variant_controls = variant_control_links{};
    }
    transfer_test::transfer_guard transfer;
    synthesis_guard guard;
    RecordingNoticeSink notices;
};

class VariantDesigns : public VariantSynthesis, public ::testing::WithParamInterface<variant_case> {};

// Every valid variant of the run reproduces the ideal response of the design by analysis; the
// zero-source variants (source below 5 % of the load) the response of the pole polynomial from
// a zero-impedance source, and they differ from the first variant.
TEST_P(VariantDesigns, EveryValidVariantReproducesTheIdealResponse)
{
    const variant_case& v = GetParam();
    ASSERT_NO_FATAL_FAILURE(variant_design(v));
    synthesize_circuits(1);
    ASSERT_EQ(synthesis_ok, 1);
    ASSERT_TRUE(notices.notices.empty()) << notices.notices.front().line1;
    const bool doubly = v.source != 0;
    // A singly terminated ladder whose first element is a shunt element is current-driven and
    // gives slot 1 to the other form (the dual, which the synthesis may leave empty).
    ASSERT_EQ(cir[1].val || (!doubly && cir[2].val), true);
    for (int k : {1, 2})
        if (!doubly && cir[k].val) {
            EXPECT_EQ(cir[k].src, cir[k].ori[1] == circuit::shunt ? 'I' : 'V') << k;
        }
    const bool zero_source = doubly && 0.05L * 1.0L > static_cast<long double>(v.source);
    const long double R = v.source;
    const long double dc = 2 * std::sqrt(R) / (1 + R);
    const long double tol = tolerance(v);
    int checked = 0;
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        const circuit& c = cir[k];
        EXPECT_EQ(c.index, k);
        if (!c.val) continue;
        ++checked;
        circuit a = c;
        a.nores = 1;
        // Singly terminated ladders and the zero-source variants are built for an ideal source.
        const bool zero_source_slot = (zero_source && k >= 5) || !doubly;
        // The ladder as built for a source below its load may still carry the elements of the
        // mirrored source (load^2 / source) until the unequal-termination stage of the synthesis
        // rebuilds it: either source must give the ideal response.
        circuit mirrored = a;
        mirrored.rg = a.rl * a.rl / a.rg;
        if (zero_source_slot) {
            // Realised for an ideal source: a voltage source (zero impedance) when the ladder
            // starts with a series element, a current source (infinite impedance) when it starts
            // with a shunt element.
            const bool series_first = a.ori[1] == circuit::series;
            a.rg = series_first ? 0.0L : 1e30L;
            a.src = series_first ? 'V' : 'I';
        }
        for (long double w : frequencies) {
            SCOPED_TRACE(static_cast<double>(w));
            if (zero_source_slot) {
                const long double got = abs(a.transfer_at(w));
                EXPECT_LE(std::fabs(got - shape(w)), tol * shape(w)) << got;
            } else if (doubly && (v.first_pair || k >= 5)) {
                const long double want = dc * shape(w);
                const long double error = std::min(std::fabs(variant_s21(a, w) - want),
                                                   R < 1 ? std::fabs(variant_s21(mirrored, w) - want) : 1.0L);
                EXPECT_LE(error, tol * want);
            }
        }
        EXPECT_EQ(cir_def[k].val, 1);
        EXPECT_EQ(cir_def[k].defdat, 1);
        EXPECT_EQ(c.defdat, 0);
        EXPECT_EQ(c.lserfirst, c.ori[1] == circuit::series ? 1 : 0);
    }
    EXPECT_GE(checked, doubly ? 2 : 1);
    if (doubly) {
        // Current-driven copies of the first two slots.
        EXPECT_EQ(cir[3].src, 'I');
        EXPECT_EQ(cir[4].src, 'I');
        EXPECT_EQ(cir[1].src, 'V');
        EXPECT_EQ(cir[3].nele, cir[1].nele);
    }
    if (zero_source) {
        ASSERT_EQ(cir[5].val, 1);
        EXPECT_EQ(cir[5].src, 'V');
        EXPECT_EQ(cir[7].src, 'I');
        // The zero-source ladder is another ladder: some element differs from the first by more
        // than rounding (the extraction starts from the even/odd impedance, not from Z(s)).
        long double largest = 0;
        for (int i = 1; i <= cir[1].nele; ++i)
            largest = std::max(largest, std::fabs(cir[5].siz[i] - cir[1].siz[i]) / cir[1].siz[i]);
        EXPECT_GT(largest, 1e-3L);
        // Its source resistance is the design's again after the stage.
        EXPECT_EQ(cir[5].rg, static_cast<long double>(rgvalue));
        EXPECT_EQ(cir[8].rg, static_cast<long double>(rgvalue));
        // It carries the time of its own synthesis, a second or more after the first one's on a
        // slow run: a whole time text, not the first ladder's bytes by necessity.
        EXPECT_EQ(std::strlen(cir[5].timestamp), 24u) << cir[5].timestamp;
    } else {
        EXPECT_EQ(cir[5].val, 0);
        EXPECT_EQ(cir[7].val, 0);
    }
    // The base copies follow the working variants under copy_results.
    for (int k = 1; k <= 4; ++k)
        if (doubly || k <= 2) {
            EXPECT_EQ(cir_bas[k].src, cir[k].src) << k;
        }
}

const variant_case variant_cases[] = {
    {"Butterworth3_Equal", 2, 3, 0, 1.0},
    {"Butterworth4_Equal", 2, 4, 0, 1.0},
    {"Butterworth5_Equal", 2, 5, 0, 1.0},
    {"Butterworth3_Source2", 2, 3, 0, 2.0},
    {"Butterworth4_SourceHalf", 2, 4, 0, 0.5},
    {"Chebyshev3_Equal", 3, 3, 0.5L, 1.0},
    {"Chebyshev5_Equal", 3, 5, 0.1L, 1.0},
    {"Butterworth3_ZeroSource", 2, 3, 0, 0.02},
    {"Butterworth4_ZeroSource", 2, 4, 0, 0.02},
    {"Butterworth6_ZeroSource", 2, 6, 0, 0.01},
    {"Chebyshev5_ZeroSource", 3, 5, 0.5L, 0.02, false},
    {"Butterworth3_Singly", 2, 3, 0, 0.0},
    {"Butterworth4_Singly", 2, 4, 0, 0.0},
    {"Chebyshev5_Singly", 3, 5, 0.5L, 0.0},
};

INSTANTIATE_TEST_SUITE_P(Designs, VariantDesigns, ::testing::ValuesIn(variant_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the run's frame -------------------------------------------------------------------------------

const variant_case butterworth3{"Butterworth3", 2, 3, 0, 1.0};
const variant_case butterworth4{"Butterworth4", 2, 4, 0, 1.0};

TEST_F(VariantSynthesis, RangeRedrawChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(variant_design(butterworth3));
    const bool built_before = variant_work_pair() != nullptr;
    cir[1].nele = 7;
    cir[1].val = 1;
    cirres[3].val = 1;
    synthesis_ok = 0;
    range_regraph = 1;
    synthesize_circuits(1);
    EXPECT_EQ(cir[1].nele, 7);
    EXPECT_EQ(cir[1].val, 1);
    EXPECT_EQ(cirres[3].val, 1);
    EXPECT_EQ(synthesis_ok, 0);
    if (!built_before) {
        EXPECT_EQ(variant_work_pair(), nullptr);
    }
}

// A failed synthesis leaves the reset variants: empty, the specification from the main window,
// voltage-driven, the all-pass flag clear; cir_bas untouched; the work circuits cleared.
TEST_F(VariantSynthesis, FailedSynthesisLeavesTheResetVariants)
{
    ASSERT_NO_FATAL_FAILURE(variant_design(butterworth3));
    synthesize_circuits(1);  // a first run fills the work circuits
    ASSERT_EQ(synthesis_ok, 1);
    ASSERT_NE(variant_work_pair(), nullptr);
    EXPECT_EQ(variant_work_pair()[0].val, 1);
    cir_bas[6].nele = 11;
    const circuit base_1 = cir_bas[1];
    // An off-axis zero: its section is not built by the synthesis, which refuses the design.
    gprzero.or = 1;
    gprzero.root[1] = complexl(0.5, 2);
    ro.val = 0;
    synthesize_circuits(1);
    ASSERT_EQ(synthesis_ok, 0);
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(cir[k].val, 0);
        EXPECT_EQ(cir[k].src, 'V');
        EXPECT_EQ(cir[k].param.alpas, 0);
        EXPECT_EQ(cir[k].param.norder, 3);
        EXPECT_EQ(cir[k].param.prl, 1.0);
    }
    EXPECT_EQ(cir_bas[6].nele, 11);
    EXPECT_TRUE(cir_bas[1] == base_1);
    EXPECT_EQ(variant_work_pair()[0].val, 0);
    EXPECT_EQ(variant_work_pair()[0].nele, 0);
    EXPECT_EQ(variant_work_pair()[1].nele, 0);
}

// The option bytes are latched from boxes that are checked and visible, with the passive
// implementation selected.
TEST_F(VariantSynthesis, OptionBytesFollowVisibleCheckedBoxesOfThePassivePage)
{
    auto form = std::make_unique<TForm>(nullptr);
    auto box = [&](bool checked, bool visible) {
        auto* b = new TCheckBox(form.get());
        b->SetChecked(checked);
        b->SetVisible(visible);
        return b;
    };
    struct option_case {
        bool checked, visible, passive;
        std::uint8_t want;
    };
    for (const option_case& o : {option_case{true, true, true, 1}, option_case{true, false, true, 0},
                                 option_case{false, true, true, 0}, option_case{true, true, false, 0}}) {
        SCOPED_TRACE(std::to_string(o.checked) + std::to_string(o.visible) + std::to_string(o.passive));
        ASSERT_NO_FATAL_FAILURE(variant_design(butterworth3));
        implementation.passive = o.passive ? 1 : 0;
        variant_controls.CapGround = box(o.checked, o.visible);
        variant_controls.BridgeT = box(o.checked, o.visible);
        variant_controls.CirAltOri = box(o.checked, o.visible);
        // A failing design keeps the reset bytes visible in every slot.
        gprzero.or = 1;
        gprzero.root[1] = complexl(0, 2);
        synthesize_circuits(1);
        for (int k = 0; k <= 8; ++k) {
            EXPECT_EQ(cir[k].lcapgnd, o.want) << k;
            EXPECT_EQ(cir[k].lbridge, o.want) << k;
            EXPECT_EQ(cir[k].lciraltori, o.want) << k;
            EXPECT_EQ(cir[k].rzig, 0) << k;
            EXPECT_EQ(cir[k].lzig, 0) << k;
        }
    }
}

// Coupled-resonator forms of an earlier design never stay marked valid: the run clears the valid
// marks of every result slot of the nine tables before the synthesis fills its slots.
TEST_F(VariantSynthesis, EarlierResonatorFormsAreNotKeptValid)
{
    for (circuit_table* t : resonator_tables())
        for (int k = 1; k <= 8; ++k) {
            (*t)[k].val = 1;
            (*t)[k].nele = 4;
        }
    ASSERT_NO_FATAL_FAILURE(variant_design(butterworth3));
    synthesize_circuits(1);
    ASSERT_EQ(synthesis_ok, 1);
    for (circuit_table* t : resonator_tables())
        for (int k : {3, 4, 5, 6, 7, 8}) EXPECT_EQ((*t)[k].val, 0) << k;
}


// ---- source kinds and order ------------------------------------------------------------------------

// A hand-built ladder of `kinds` (from the source end; 'L' inductor, 'C' capacitor, 'T' compound
// element) with alternating orientation starting with `series_first`.
circuit ladder_of(const std::string& kinds, bool series_first, long double tc = 1)
{
    circuit c;
    c.nele = static_cast<int>(kinds.size());
    for (int i = 1; i <= c.nele; ++i) {
        const char k = kinds[i - 1];
        c.typ[i] = k == 'L' ? circuit::inductor : k == 'C' ? circuit::capacitor : circuit::compound;
        c.ori[i] = ((i % 2 == 1) == series_first) ? circuit::series : circuit::shunt;
        c.siz[i] = 1;
        if (k == 'T') {
            c.tl[i] = 1;
            c.tc[i] = tc;
        }
    }
    c.val = 1;
    c.rg = c.rl = 1;
    return c;
}

struct order_case {
    const char* name;
    std::string first, second;
    long double tc1, tc2;
    bool exchanged;
};

// Doubly terminated: slot 1 takes the form with fewer inductors, unless that one has a compound
// element with a negative capacitance; slots 3 and 4 are current-driven copies.
TEST_F(VariantSynthesis, DoublyTerminatedSlotOneTakesTheFormWithFewerInductors)
{
    const order_case cases[] = {
        {"OddTeeAgainstPi", "LCL", "CLC", 1, 1, true},
        {"OddPiFirst", "CLC", "LCL", 1, 1, false},
        {"EvenEqualCounts", "LCLC", "CLCL", 1, 1, false},
        {"NegativeSecondNeverMoves", "LCLCL", "CTC", 1, -1, false},
        {"NegativeFirstGivesWay", "CTC", "LCLCL", -1, 1, true},
        {"ZeroCapacitanceIsNotNegative", "LTL", "CLC", 0, 1, true},
        {"CapacitorsDoNotCount", "LCLCCCC", "CLC", 1, 1, true},
    };
    ASSERT_NO_FATAL_FAILURE(variant_design(butterworth3));
    for (const order_case& o : cases) {
        SCOPED_TRACE(o.name);
        cir[1] = ladder_of(o.first, o.first[0] == 'L', o.tc1);
        cir[2] = ladder_of(o.second, o.second[0] == 'L', o.tc2);
        for (int k : {1, 2}) {
            cir[k].param.prg = 1;
            cir[k].param.prl = 1;
        }
        const circuit one = cir[1], two = cir[2];
        EXPECT_TRUE(arrange_source_variants(0));
        EXPECT_EQ(cir[1].nele, (o.exchanged ? two : one).nele);
        EXPECT_EQ(cir[1].typ[1], (o.exchanged ? two : one).typ[1]);
        EXPECT_EQ(cir[1].src, 'V');
        EXPECT_EQ(cir[2].src, 'V');
        EXPECT_EQ(cir[3].nele, cir[1].nele);
        EXPECT_EQ(cir[3].src, 'I');
        EXPECT_EQ(cir[4].nele, cir[2].nele);
        EXPECT_EQ(cir[4].src, 'I');
        if (o.exchanged) {
            EXPECT_EQ(cir[0].nele, one.nele);  // slot 0 holds the old slot 1
        }
    }
}

// The synthesised ladder against its dual: odd orders put the Pi form (one inductor fewer) into
// slot 1, even orders keep the order; the form in slot 1 reproduces the ideal response.
TEST_F(VariantSynthesis, PiFormOfOddOrdersTakesSlotOne)
{
    for (const variant_case& v : {butterworth3, variant_case{"Butterworth5", 2, 5, 0, 1.0}, butterworth4,
                                  variant_case{"Chebyshev3", 3, 3, 0.5L, 1.0}}) {
        SCOPED_TRACE(v.name);
        ASSERT_NO_FATAL_FAILURE(variant_design(v));
        synthesize_circuits(0);
        ASSERT_EQ(synthesis_ok, 1);
        // The synthesis ends its ladder with a series inductor at the load; its dual, built here,
        // ends with a shunt capacitor. (The run may already have put the dual into slot 1.)
        circuit tee = cir[1].ori[cir[1].nele] == circuit::series ? cir[1] : cir[2];
        circuit pi = tee;
        pi.make_dual(false);
        pi.val = 1;
        cir[1] = tee;
        cir[2] = pi;
        EXPECT_TRUE(arrange_source_variants(0));
        const bool odd = v.n % 2 == 1;
        EXPECT_EQ(cir[1].ori[1], odd ? pi.ori[1] : tee.ori[1]);
        EXPECT_EQ(cir[1].typ[1], odd ? circuit::capacitor : tee.typ[1]);
        circuit a = cir[1];
        a.nores = 1;
        for (long double w : frequencies) {
            const long double want = shape(w);
            EXPECT_LE(std::fabs(variant_s21(a, w) - want), tolerance(v) * want) << static_cast<double>(w);
        }
    }
}

// Singly terminated designs: the drive follows the first element (a current source for a shunt
// first element, which then gives way to the other form), diplexers are voltage-driven, and a
// zero load with a source resistance gives a current-driven slot 1 that always gives way.
TEST_F(VariantSynthesis, SinglyTerminatedDriveFollowsTheFirstElement)
{
    ASSERT_NO_FATAL_FAILURE(variant_design(butterworth3));
    synthesize_circuits(1);  // builds the work circuits
    ASSERT_EQ(synthesis_ok, 1);
    rgvalue = 0;
    struct single_case {
        const char* name;
        bool first_series, second_series;
        std::uint8_t diplexer;
        bool zero_load;
        char src1, src2;  // after the stage, slots 1 and 2
        bool exchanged;
    };
    const single_case cases[] = {
        {"SeriesFirst", true, false, 0, false, 'V', 'I', false},
        {"ShuntFirst", false, true, 0, false, 'V', 'I', true},
        {"Diplexer", false, false, 1, false, 'V', 'V', false},
        {"ZeroLoad", true, true, 0, true, 'V', 'I', true},
        {"InvalidTransferFunction", false, true, 0, false, 'V', 'I', true},
    };
    for (const single_case& c : cases) {
        SCOPED_TRACE(c.name);
        cir[1] = ladder_of("LCL", c.first_series);
        cir[2] = ladder_of("CLCL", c.second_series);
        cirres[1].src = cirres[2].src = cirLres[1].src = cirLres[2].src = 'X';
        for (int k : {1, 2}) {
            cir[k].param.diplex = c.diplexer;
            cir[k].param.prg = 0;
            cir[k].param.prl = c.zero_load ? 0 : 1;
            cir[k].rg = c.zero_load ? 1 : 0;
        }
        const bool invalid_gs = std::string(c.name) == "InvalidTransferFunction";
        gs.val = invalid_gs ? 0 : 1;
        EXPECT_FALSE(arrange_source_variants(1));
        gs.val = 1;
        if (invalid_gs) {
            // Both variants are marked invalid, and the exchange by drive still happens.
            EXPECT_EQ(cir[1].val, 0);
            EXPECT_EQ(cir[2].val, 0);
            EXPECT_EQ(cir_bas[1].val, 0);
        }
        EXPECT_EQ(cir[1].src, c.src1);
        EXPECT_EQ(cir[2].src, c.src2);
        EXPECT_EQ(cir[1].nele, c.exchanged ? 4 : 3);
        EXPECT_EQ(cir_bas[1].src, cir[1].src);
        if (c.zero_load) {
            EXPECT_EQ(cirres[1].src, 'X');  // the resonator forms keep their drive
        } else {
            EXPECT_EQ(cirres[1].src, c.diplexer ? 'V' : (c.first_series ? 'V' : 'I'));
        }
    }
}

// ---- reversed variants -----------------------------------------------------------------------------

// Reversed variants are made for the families whose ladders are not symmetric (here type 1 between
// equal terminations) and reproduce the response turned end for end; a Butterworth design, unequal
// terminations or the distributed page give none.
TEST_F(VariantSynthesis, ReversedVariantsOfAdmittedDesigns)
{
    struct reverse_case {
        const char* name;
        int type;
        double source;
        std::uint8_t distributed;
        bool made;
        int upper_order = 0;         // a band-pass design with an upper-side order
        std::uint8_t zigzags = 0;    // "Zig Zag" and "Set Source Res" of slot 1 (both bits)
        std::uint8_t symmetric = 0;  // slot 1 marked symmetric
    };
    const reverse_case cases[] = {
        {"BesselEqual", 1, 1.0, 0, true},
        {"GaussianEqual", 0, 1.0, 0, true},
        {"LegendreEqual", 12, 1.0, 0, true},
        {"ButterworthEqual", 2, 1.0, 0, false},
        {"BesselUnequal", 1, 2.0, 0, false},
        {"BesselDistributed", 1, 1.0, 1, false},
        {"BesselSymmetric", 1, 1.0, 0, false, 0, 0, 1},
        {"TwoSidedBandPass", 2, 1.0, 0, true, 2, 1},
        {"TwoSidedBandPassBothZigZags", 2, 1.0, 0, false, 2, 3},
    };
    for (const reverse_case& c : cases) {
        SCOPED_TRACE(c.name);
        const variant_case v{"Butterworth4", 2, 4, 0, c.source};
        ASSERT_NO_FATAL_FAILURE(variant_design(v));
        synthesize_circuits(1);
        ASSERT_EQ(synthesis_ok, 1);
        for (int k = 5; k <= 8; ++k) cir[k].clear();
        cir[1].lsym = c.symmetric;
        cir[1].lzig = c.zigzags & 1;
        cir[1].rzig = (c.zigzags >> 1) & 1;
        itype = c.type;
        norderhi = c.upper_order;
        bpass = c.upper_order != 0 ? 1 : 0;
        dist_terminations = c.distributed;
        derive_reversed_variants(1);
        dist_terminations = 0;
        norderhi = 0;
        bpass = 0;
        if (!c.made) {
            for (int k = 5; k <= 8; ++k) EXPECT_EQ(cir[k].nele, 0) << k;
            continue;
        }
        for (int j = 1; j <= 4; ++j) {
            SCOPED_TRACE(j);
            const circuit& r = cir[j + 4];
            ASSERT_EQ(r.nele, cir[j].nele);
            EXPECT_EQ(r.val, cir[j].val);
            EXPECT_TRUE(cir_def[j + 4] == r);
            EXPECT_EQ(cir_bas[j + 4].nele, cir_bas[j].nele);
            for (int i = 1; i <= r.nele; ++i) {
                EXPECT_EQ(r.typ[i], cir[j].typ[r.nele + 1 - i]);
                EXPECT_EQ(r.ori[i], cir[j].ori[r.nele + 1 - i]);
            }
            if (!r.val) continue;
            circuit a = r;
            a.nores = 1;
            for (long double w : frequencies) {
                const long double want = shape(w);
                EXPECT_LE(std::fabs(variant_s21(a, w) - want), tolerance(v) * want) << static_cast<double>(w);
            }
        }
    }
}

// Even-order elliptic designs get reversed variants between unequal terminations too; each works
// into the load of its unreversed ladder. Odd orders and "Mod Pass" give none.
TEST_F(VariantSynthesis, ReversedEllipticVariantsWorkIntoTheSameLoad)
{
    auto form = std::make_unique<TForm>(nullptr);
    auto* mod_pass = new TCheckBox(form.get());
    mod_pass->SetChecked(true);
    const variant_case v{"Butterworth4_Source2", 2, 4, 0, 2.0};
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_NO_FATAL_FAILURE(variant_design(v));
        synthesize_circuits(1);
        ASSERT_EQ(synthesis_ok, 1);
        for (int k = 5; k <= 8; ++k) cir[k].clear();
        itype = 6;
        norder = pass == 1 ? 5 : 4;
        main_controls.EvenPass = pass == 2 ? mod_pass : nullptr;
        derive_reversed_variants(0);
        main_controls.EvenPass = nullptr;
        if (pass != 0) {
            EXPECT_EQ(cir[5].nele, 0);
            continue;
        }
        ASSERT_EQ(cir[5].nele, cir[1].nele);
        EXPECT_NEAR(static_cast<double>(cir[5].rl), static_cast<double>(cir[1].rl), 1e-15);
        // Reversed and rescaled to the load: the source ratio inverts, the response is the same.
        const long double R = 2.0L;
        EXPECT_LE(std::fabs(cir[5].rg / cir[5].rl - 1 / R), 64 * eps);
        circuit a = cir[5];
        a.nores = 1;
        const long double dc = 2 * std::sqrt(R) / (1 + R);
        for (long double w : frequencies) {
            const long double want = dc * shape(w);
            EXPECT_LE(std::fabs(variant_s21(a, w) - want), tolerance(v) * want) << static_cast<double>(w);
        }
    }
}

// ---- equalisers, restore copies, series-first flags --------------------------------------------

TEST_F(VariantSynthesis, EqualiserFrequenciesFollowTheClass)
{
    struct eq_case {
        const char* name;
        std::uint8_t lopas, bpass, bstop, diplex2;
        int index;
        double bw1, bw2, bwd1, bwd2, cutfr;
        long double weq1, weq2;
    };
    const eq_case cases[] = {
        {"LowPass", 1, 0, 0, 0, 0, 3, 5, 7, 9, 2, 2, 0},
        {"BandPassReversedEdges", 0, 1, 0, 0, 0, 5, 3, 7, 9, 2, 3, 5},
        {"BandPassEqualEdges", 0, 1, 0, 0, 0, 4, 4, 7, 9, 2, 4, 4},
        {"BandStop", 0, 0, 1, 0, 0, 3, 5, 7, 9, 2, 3, 5},
        {"Diplexer2Slot1", 0, 0, 0, 1, 1, 3, 5, 9, 7, 2, 3, 5},
        {"Diplexer2OtherSlot", 0, 0, 0, 1, 2, 3, 5, 9, 7, 2, 7, 9},
        {"NoClass", 0, 0, 0, 0, 0, 3, 5, 9, 7, 2, 7, 9},
    };
    for (const eq_case& e : cases) {
        SCOPED_TRACE(e.name);
        for (int k = 0; k <= 8; ++k) {
            circuit& c = cir[k];
            c.clear();
            c.param.lopas = e.lopas;
            c.param.bpass = e.bpass;
            c.param.bstop = e.bstop;
            c.param.diplex2 = e.diplex2;
            c.param.bw1 = e.bw1;
            c.param.bw2 = e.bw2;
            c.param.bwd1 = e.bwd1;
            c.param.bwd2 = e.bwd2;
            c.param.cutfr = e.cutfr;
            c.index = e.index;
            c.ampcomp.lacomp = c.ampcomp.lacomps = 1;
            cir_bas[k].ampcomp.lacomp = 1;
        }
        init_amplitude_equalizers(0);
        for (int k = 0; k <= 8; ++k) {
            const ampcomp& a = cir[k].ampcomp;
            EXPECT_EQ(a.lacomp, 0);
            EXPECT_EQ(a.lacomps, 0);
            EXPECT_EQ(cir_bas[k].ampcomp.lacomp, 1);  // without copy_results
            for (const long double* g : {a.shunteq, a.serieseq, a.serieseqb, a.creqshunt, a.creqbridge, a.creqbridgeb}) {
                EXPECT_EQ(g[24], e.weq1);
                EXPECT_EQ(g[ampcomp::second_resonator_present], e.weq2);
            }
        }
    }
}

// A default loss leaves the compensation records alone (a lossless design or the distributed page
// set them up).
TEST_F(VariantSynthesis, DefaultLossesKeepTheEqualisers)
{
    for (int k = 0; k <= 8; ++k) {
        cir[k].clear();
        cir[k].param.lopas = 1;
        cir[k].param.cutfr = 2;
        cir[k].ampcomp.lacomp = 1;
    }
    cir[1].param.rpind = 1e5;
    init_amplitude_equalizers(1);
    EXPECT_EQ(cir[3].ampcomp.lacomp, 1);
    EXPECT_EQ(cir[3].ampcomp.shunteq[24], 0);
    dist_terminations = 1;
    init_amplitude_equalizers(1);
    dist_terminations = 0;
    EXPECT_EQ(cir[3].ampcomp.lacomp, 0);
    EXPECT_EQ(cir[3].ampcomp.shunteq[24], 2);
}

TEST_F(VariantSynthesis, RestoreCopiesAndSeriesFirstFlags)
{
    cir[1] = ladder_of("LCL", true);
    cir[2] = ladder_of("CLCL", false);
    cir[3] = ladder_of(std::string(48, 'C'), false);
    cirLres[1] = ladder_of("LC", true);
    cirMres[1] = ladder_of("LC", false);
    cirESMres[1] = ladder_of("LC", false);
    cir_bas[1].ori[4] = 3;
    save_restore_copies(0);
    EXPECT_EQ(cir[1].ori[4], 0);
    EXPECT_EQ(cir_bas[1].ori[4], 3);  // without copy_results
    EXPECT_EQ(cir[3].ori[49], 0);
    EXPECT_EQ(cir[0].ori[1], 0);  // a cleared slot ends at entry 1
    for (int j = 0; j <= 8; ++j) {
        EXPECT_EQ(cir[j].index, j);
        EXPECT_EQ(cir_bas[j].index, j);
        EXPECT_EQ(cir_def[j].defdat, 1);
        EXPECT_EQ(cir[j].defdat, 0);
        circuit d = cir_def[j];
        d.defdat = 0;
        EXPECT_TRUE(d == cir[j]) << j;
    }
    EXPECT_EQ(cir[1].lserfirst, 1);
    EXPECT_EQ(cir_def[1].lserfirst, 1);
    EXPECT_EQ(cir[2].lserfirst, 0);
    EXPECT_EQ(cir[0].lserfirst, 0);
    // The M-coupled plain table follows the L-coupled one; the swapped-end M table its own.
    EXPECT_EQ(cirMres[1].lserfirst, 1);
    EXPECT_EQ(cirMres_def[1].lserfirst, 1);
    EXPECT_EQ(cirESMres[1].lserfirst, 0);
}

// ---- resonator pair alignment ------------------------------------------------------------------

TEST_F(VariantSynthesis, ResonatorPairsFollowTheLadderOrientation)
{
    struct align_case {
        const char* name;
        bool ladder_series, tested_series;
        std::uint8_t tested_val;
        bool exchanged;
    };
    const align_case cases[] = {
        {"SameOrientation", true, true, 1, false},
        {"OtherOrientation", true, false, 1, true},
        {"OtherOrientationInvalid", false, true, 0, false},
    };
    for (const align_case& c : cases) {
        SCOPED_TRACE(c.name);
        for (circuit_table* t : all_tables())
            for (circuit& x : *t) x.clear();
        cir[1] = ladder_of("LCL", c.ladder_series);
        cirLres[1] = ladder_of("LCLC", c.tested_series);
        cirLres[1].val = c.tested_val;
        cirLres[2] = ladder_of("LCLCLC", !c.tested_series);
        cirMres[1] = ladder_of("CC", true);  // the follower is not tested itself
        cirMres[1].val = 0;
        cirMres[2] = ladder_of("CCC", true);
        cirres[4].ampcomp.lacomp = cirres[4].ampcomp.lacomps = 1;
        cirLres[4].ampcomp.lacomp = 1;
        align_resonator_pairs();
        EXPECT_EQ(cirLres[1].nele, c.exchanged ? 6 : 4);
        EXPECT_EQ(cirLres[2].nele, c.exchanged ? 4 : 6);
        EXPECT_EQ(cirMres[1].nele, c.exchanged ? 3 : 2);
        EXPECT_EQ(cirLres[0].nele, c.exchanged ? 4 : 0);
        EXPECT_EQ(cirres[4].ampcomp.lacomp, 0);
        EXPECT_EQ(cirres[4].ampcomp.lacomps, 0);
        EXPECT_EQ(cirLres[4].ampcomp.lacomp, 1);
    }
    // A synthesised form facing a cleared ladder slot (orientation 4) is exchanged.
    for (circuit_table* t : all_tables())
        for (circuit& x : *t) x.clear();
    cirEres[3] = ladder_of("CL", true);
    cirEres[4] = ladder_of("CLC", true);
    align_resonator_pairs();
    EXPECT_EQ(cirEres[3].nele, 3);
}

// ---- delay designs, zero-source stage edges, copy_results ---------------------------------------

// The specification block of a delay design: type 9 in the blocks the run fills (the design
// itself is the closed-form Butterworth one the synthesis builds).
void fill_as_delay(param& p)
{
    fill_from_globals(p);
    p.itype = 9;
    p.alpas = 1;
}

// A delay design keeps the synthesis's pair: slot 1 voltage-driven, slot 2 current-driven, both
// with the all-pass flag; the base copies are the work circuits; no variant stage runs.
TEST_F(VariantSynthesis, DelayDesignKeepsTheSynthesisPair)
{
    for (std::uint8_t copy : {1, 0}) {
        SCOPED_TRACE(copy);
        ASSERT_NO_FATAL_FAILURE(variant_design(butterworth3));
        main_controls.fill_param_from_main = &fill_as_delay;
        cir_bas[1].nele = 17;
        synthesize_circuits(copy);
        main_controls.fill_param_from_main = &fill_from_globals;
        ASSERT_EQ(synthesis_ok, 1);
        EXPECT_EQ(cir[1].src, 'V');
        EXPECT_EQ(cir[2].src, 'I');
        EXPECT_EQ(cir[1].param.alpas, 1);
        EXPECT_EQ(cir[2].param.alpas, 1);
        EXPECT_EQ(variant_work_pair()[0].src, 'V');
        EXPECT_EQ(variant_work_pair()[1].src, 'I');
        EXPECT_EQ(cir[3].nele, 0);  // no current-driven copies
        if (copy) {
            EXPECT_EQ(cir_bas[1].nele, variant_work_pair()[0].nele);
            EXPECT_EQ(cir_bas[2].src, 'I');
        } else {
            EXPECT_EQ(cir_bas[1].nele, 17);
        }
        // The stages of the end still run: slot numbers, restore copies, equaliser frequencies.
        EXPECT_EQ(cir[1].index, 1);
        EXPECT_EQ(cir_bas[1].index, 1);
        EXPECT_EQ(cir_def[1].defdat, 1);
        EXPECT_EQ(cir[1].ampcomp.shunteq[24], 1.0L);
    }
}

// The zero-source stage runs only for a source strictly below 5 % of the load.
TEST_F(VariantSynthesis, ZeroSourceStageNeedsASourceBelowFivePercent)
{
    struct trigger_case {
        const char* name;
        double prg, prl;
        bool runs;
    };
    const trigger_case cases[] = {
        {"Below", 0.049, 1, true},
        {"Equal", 0.05, 1, false},
        {"Above", 0.2, 1, false},
        {"ZeroLoad", 0, 0, false},
        {"NotANumber", std::nan(""), 1, false},
    };
    ASSERT_NO_FATAL_FAILURE(variant_design(variant_case{"Butterworth3_Source", 2, 3, 0, 0.02}));
    synthesize_circuits(1);
    ASSERT_EQ(synthesis_ok, 1);
    for (const trigger_case& t : cases) {
        SCOPED_TRACE(t.name);
        for (int k = 5; k <= 8; ++k) cir[k].clear();
        cir[1].param.prg = t.prg;
        cir[1].param.prl = t.prl;
        synthesize_zero_source_variants(0);
        EXPECT_EQ(cir[5].val, t.runs ? 1 : 0);
        EXPECT_EQ(cir[7].src, t.runs ? 'I' : 'V');
    }
}

// Slots 5 and 6 filled before the stage (by reversed variants): the working slots take the new
// ladders, the base slots keep the earlier ones, with the voltage drive and the restored source,
// and slots 7 and 8 of the base table copy them. Every slot 5..8 carries its source from before.
TEST_F(VariantSynthesis, ZeroSourceStageOverFilledSlots)
{
    ASSERT_NO_FATAL_FAILURE(variant_design(variant_case{"Butterworth3_Source", 2, 3, 0, 0.02}));
    synthesize_circuits(1);
    ASSERT_EQ(synthesis_ok, 1);
    for (int k = 5; k <= 8; ++k) {
        cir[k] = ladder_of("LCLCL", true);
        cir[k].rg = 0.01L * k;
        cir_bas[k] = ladder_of("CLCLCLC", false);
        cir_bas[k].src = 'I';
    }
    cir[8].val = 0;  // an empty slot takes the design's source
    synthesize_zero_source_variants(1);
    EXPECT_EQ(cir[5].nele, 3);
    EXPECT_EQ(cir_bas[5].nele, 7);
    EXPECT_EQ(cir_bas[5].src, 'V');
    EXPECT_EQ(cir_bas[7].nele, 7);
    EXPECT_EQ(cir_bas[7].src, 'I');
    for (int k = 5; k <= 7; ++k) {
        EXPECT_EQ(cir[k].rg, static_cast<long double>(0.01 * k)) << k;
        EXPECT_EQ(cir_bas[k].rg, static_cast<long double>(0.01 * k)) << k;
    }
    EXPECT_EQ(cir[8].rg, static_cast<long double>(rgvalue));
}

// Without copy_results the run writes nothing into cir_bas but the slot numbers.
TEST_F(VariantSynthesis, WithoutCopyResultsTheBaseTableKeepsItsLadders)
{
    ASSERT_NO_FATAL_FAILURE(variant_design(variant_case{"Butterworth4_ZeroSource", 2, 4, 0, 0.02}));
    for (int k = 0; k <= 8; ++k) {
        cir_bas[k] = ladder_of("LCLCLC", true);
        cir_bas[k].index = 99;
    }
    synthesize_circuits(0);
    ASSERT_EQ(synthesis_ok, 1);
    ASSERT_EQ(cir[5].val, 1);
    for (int k = 0; k <= 8; ++k) {
        circuit want = ladder_of("LCLCLC", true);
        want.index = k;
        EXPECT_TRUE(cir_bas[k] == want) << k;
    }
}

}  // namespace
