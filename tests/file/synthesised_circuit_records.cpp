// The lumped circuit record on ladders of the passive synthesis run: every circuit the run puts
// into the program-wide tables (the ladders, their restore copies and base circuits, the
// coupled-resonator forms and the balanced forms shown by the lumped window) is written under
// each prefix, read back, and must give the same bytes, the same fields and the same transfer.
// Kept apart from test_file, which needs no synthesis.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "circuit_record_support.h"
#include "support/ladder_fixtures.h"
#include "design/main_values.h"
#include "synth/ladder_synthesis_support.h"
#include "synth/variant_synthesis.h"
#include "file/window_records.h"
#include "design/design_state.h"

namespace {

using namespace ladder_test;
using namespace record_tests;

constexpr double fo = 2.5e5;      // cut-off or centre, rad/s
constexpr double width = 2.5e4;   // band width of the band pass

const char* const prefixes[] = {"cir", "cir_def", "cir_bas", "cirb", "cir_defb", "cir2b", "cir_def2b", "cir_raw"};

std::vector<circuit_table*> run_tables() {
    std::vector<circuit_table*> t = {&cir, &cir_bas, &cir_def};
    for (int v = 0; v < variant_count; ++v)
        for (int r = 0; r < role_count; ++r) t.push_back(&design_objects().variant_table(circuit_variant(v), circuit_role(r)));
    return t;
}

// Whether every value the record writes through a double is a double: then the re-read ladder
// is the very same network, else the same within the rounding of those values.
bool carried_values_are_doubles(const circuit& c) {
    for (const auto& row : circuit_rows()) {
        if (row.kind != value_kind::widened) continue;
        for (int e = 0; e < std::max(row.entries, 1); ++e) {
            if (!circuit_record_carries(row, c, 2, e)) continue;
            const long double v = stored_number(row.address(const_cast<circuit&>(c), e), row.storage);
            if (v != static_cast<long double>(static_cast<double>(v))) return false;
        }
    }
    return true;
}

class SynthesisedRecords : public ::testing::Test {
protected:
    SynthesisedRecords() { clear_tables(); }
    ~SynthesisedRecords() override { clear_tables(); }
    static void clear_tables() {
        for (circuit_table* t : run_tables())
            for (circuit& c : *t) c.clear();
        range_regraph = 0;
        variant_controls = variant_control_links{};
    }
    // Every valid circuit of the run and the balanced forms of the ladders, through every
    // prefix; the number of circuits checked.
    int round_trip_every_circuit() {
        std::vector<circuit> circuits;
        for (circuit_table* t : run_tables())
            for (int k = 1; k <= 8; ++k)
                if ((*t)[k].val && (*t)[k].nele > 0) circuits.push_back((*t)[k]);
        for (int k = 1; k <= 8; ++k)
            if (cir[k].val && cir[k].nele > 0) circuits.push_back(circuit::prepare_display_copy(cir[k]));
        for (const circuit& c : circuits)
            for (const char* prefix : prefixes) {
                SCOPED_TRACE(prefix);
                expect_record_round_trip(prefix, c, carried_values_are_doubles(c) ? 0.0L : 1e-15L, band_frequencies(fo));
            }
        return static_cast<int>(circuits.size());
    }
    transfer_test::transfer_guard transfer;
    synthesis_guard guard;
    RecordingNoticeSink notices;
};

// Butterworth n = 5 between 50 ohm: the ladder read back from its record is 9.0309 dB down at
// the cut-off (3.0103 dB below the 6.0206 dB of the equal terminations).
TEST_F(SynthesisedRecords, ButterworthLowPassBetweenFiftyOhms) {
    ASSERT_NO_FATAL_FAILURE(design_between(design_case{"bw5", 2, 5, 0, 1}, 50.0, 50.0, filter_class::low_pass, fo));
    synthesize_circuits(1);
    ASSERT_EQ(synthesis_ok, 1);
    ASSERT_EQ(cir[1].val, 1);
    EXPECT_GE(round_trip_every_circuit(), 4);
    table_t table = fresh_table(9), reference = fresh_table(9), again = fresh_table(9);
    table[1] = cir[1];
    read_records(write_table("cir", table, reference), "cir", again);
    const circuit& back = again[1];
    EXPECT_EQ(back.nele, 5);
    const long double gain = abs(back.transfer_at(fo)) * (back.src == 'I' ? back.rg : 1.0L);
    EXPECT_NEAR(static_cast<double>(20 * std::log10(gain)), -9.0309, 5e-5);
}

// A Chebyshev band pass between equal terminations, with its eighteen coupled-resonator forms
// (a 2 % band: at 10 % the synthesis refuses the forms, which miss the design there).
TEST_F(SynthesisedRecords, ChebyshevBandPassWithItsCoupledResonatorForms) {
    ASSERT_NO_FATAL_FAILURE(
        design_between(design_case{"ch5", 3, 5, 0.5L, 1}, 50.0, 50.0, filter_class::band_pass, fo, fo / 50));
    synthesize_circuits(1);
    ASSERT_EQ(synthesis_ok, 1);
    EXPECT_GE(round_trip_every_circuit(), 18);
}

// ---- completing the lumped slots of an opened design ----

// What a file of a band-pass slot carries: its circuit, default and base circuit; everything else
// of the slot (balanced forms, coupled-resonator forms) is emptied.
void keep_only_saved_circuits(int slot) {
    for (circuit_table* t : {&cirb, &cir_defb, &cir2b, &cir_def2b}) (*t)[slot].clear();
    for (int v = 0; v < variant_count; ++v)
        for (int r = 0; r < role_count; ++r)
            design_objects().variant_table(circuit_variant(v), circuit_role(r))[slot].clear();
}

int filled_resonator_tables(int slot) {
    int n = 0;
    for (int v = 0; v < variant_count; ++v)
        for (int r = 0; r < role_count; ++r)
            if (design_objects().variant_table(circuit_variant(v), circuit_role(r))[slot].nele > 0) ++n;
    return n;
}

class SlotCompletion : public SynthesisedRecords {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            design_between(design_case{"ch5", 3, 5, 0.5L, 1}, 50.0, 50.0, filter_class::band_pass, fo, width));
        synthesize_circuits(1);
        ASSERT_EQ(synthesis_ok, 1);
        ASSERT_TRUE(cir_def[1].param.bpass);
        ASSERT_GT(cir_def[1].Gn, 1);
        // Slot 3 and slot 0 as a file gives them.
        for (int s : {0, 3}) {
            cir[s] = cir[1];
            cir_def[s] = cir_def[1];
            cir_bas[s] = cir_bas[1];
            keep_only_saved_circuits(s);
        }
    }
};

// Every coupled-resonator kind of a band-pass slot gets its six tables; slot 0 is never completed.
TEST_F(SlotCompletion, ABandPassSlotGetsItsCoupledResonatorFormsAndSlotZeroNothing) {
    calvera::file::complete_lumped_views(design_objects(), true, 14.0);
    calvera::file::complete_default_views(design_objects(), true, 14.0);
    EXPECT_EQ(filled_resonator_tables(3), variant_count * role_count);
    EXPECT_GT(cirb[3].nele, 0);
    EXPECT_GT(cir2b[3].nele, 0);
    EXPECT_GT(cir_defb[3].nele, 0);
    EXPECT_GT(cir_def2b[3].nele, 0);
    EXPECT_EQ(filled_resonator_tables(0), 0);
    EXPECT_LE(cirb[0].nele, 0);
    EXPECT_LE(cir_defb[0].nele, 0);
    // Each kind's working circuit is its default one; the rebuilt forms pass through their band.
    for (int v = 0; v < variant_count; ++v) {
        const circuit& def = design_objects().variant_table(circuit_variant(v), role_def)[3];
        const circuit& work = design_objects().variant_table(circuit_variant(v), role_working)[3];
        EXPECT_EQ(work.nele, def.nele) << v;
        const long double pass = abs(def.transfer_at(fo)) * (def.src == 'I' ? def.rg : 1.0L);
        EXPECT_NEAR(static_cast<double>(20 * std::log10(pass)), -6.0206, 0.6) << "variant " << v;
    }
}

// The version gates: 8.1 and later get every step, 7.2 to 8.0 the default views and forms only,
// older files and files without the product header nothing.
TEST_F(SlotCompletion, VersionGates) {
    struct row {
        bool header;
        double version;
        bool views, defaults;
    };
    for (const row& r : {row{true, 8.1, true, true}, row{true, 8.0, false, true}, row{true, 7.2, false, true},
                         row{true, 7.1, false, false}, row{false, 14.0, false, false}}) {
        keep_only_saved_circuits(3);
        calvera::file::complete_lumped_views(design_objects(), r.header, r.version);
        calvera::file::complete_default_views(design_objects(), r.header, r.version);
        EXPECT_EQ(cirb[3].nele > 0, r.views) << r.header << " " << r.version;
        EXPECT_EQ(cir_defb[3].nele > 0, r.defaults) << r.header << " " << r.version;
        EXPECT_EQ(filled_resonator_tables(3) > 0, r.defaults) << r.header << " " << r.version;
    }
}

// A balanced copy read from a file that halves a series compound carrying a second tank over
// the two lines (the rule before such a compound stayed whole) is another circuit: both balanced
// circuits are built again from the slot's circuit, and then respond as it does. A copy that
// keeps the compound whole is kept as it was read.
TEST(SecondTankBalancedCopy, AnOlderHalvingIsBuiltAgainOnOpening) {
    namespace fx = calvera::testing;
    circuit lp = *fx::ladder({{fx::L, fx::S, 8e-6L}, {fx::C, fx::P, 3e-9L}, {fx::T, fx::S, 3e-6L, 2e-9L}, {fx::C, fx::P, 3e-9L}},
                             'V', 50, 50, 1e6);
    lp.ltank2[3] = 1;
    lp.tl2[3] = 1.5e-6L;
    lp.tc2[3] = 1e-9L;
    lp.nores = 1;
    const int s = 5;
    for (const bool halved : {true, false}) {
        SCOPED_TRACE(halved ? "halved" : "whole");
        cir[s] = cir_def[s] = lp;
        cirb[s] = cir_defb[s] = circuit::prepare_display_copy(lp);
        if (halved) {
            for (circuit* b : {&cirb[s], &cir_defb[s]}) {
                b->lbal[3] = 1;
                b->tl[3] = b->btl[3] = lp.tl[3] / 2;
                b->tc[3] = b->btc[3] = lp.tc[3] * 2;
            }
        }
        cirb[s].Gn = cir_defb[s].Gn = 77;  // marks what was read
        cir2b[s] = cir_def2b[s] = cirb[s];
        calvera::file::complete_lumped_views(design_objects(), true, 14.0);
        calvera::file::complete_default_views(design_objects(), true, 14.0);
        for (const circuit* b : {&cirb[s], &cir_defb[s], &cir2b[s], &cir_def2b[s]}) {
            EXPECT_EQ(b->Gn == 77, !halved);
            EXPECT_EQ(b->lbal[3], 0);
            EXPECT_EQ(b->cbal, 1);
            for (long double w : {2e5L, 1e6L, 3e6L, 1e7L}) {
                const complexl want = lp.transfer_at(w), got = b->transfer_at(w);
                EXPECT_LE(static_cast<double>(abs(got - want) / abs(want)), 1e-12) << static_cast<double>(w);
            }
        }
    }
    for (circuit_table* t : {&cir, &cir_def, &cirb, &cir_defb, &cir2b, &cir_def2b}) (*t)[s].clear();
}

// No forms for a slot that is no band pass or holds a prototype value of 0 or below.
TEST_F(SlotCompletion, NoFormsWithoutAUsablePrototype) {
    const circuit def = cir_def[3];
    cir_def[3].param.bpass = 0;
    calvera::file::complete_default_views(design_objects(), true, 14.0);
    EXPECT_EQ(filled_resonator_tables(3), 0);
    for (double bad : {0.0, -1.0}) {
        keep_only_saved_circuits(3);
        cir_def[3] = def;
        cir_def[3].Gx[2] = bad;
        calvera::file::complete_default_views(design_objects(), true, 14.0);
        EXPECT_EQ(filled_resonator_tables(3), 0) << bad;
    }
}

// A kind whose default circuits the file held keeps them, and its empty working circuits are
// filled from them; a kept balanced circuit stays as the file gave it.
TEST_F(SlotCompletion, CircuitsTheFileHeldAreKept) {
    design_state& d = design_objects();
    circuit held = cir_def[3];
    held.siz[1] *= 3;  // told apart from anything the rebuild makes
    for (circuit_role r : {role_def, role_defb, role_def2b}) d.variant_table(variant_Lres, r)[3] = held;
    cirb[3] = held;
    calvera::file::complete_lumped_views(design_objects(), true, 14.0);
    calvera::file::complete_default_views(design_objects(), true, 14.0);
    for (circuit_role r : {role_def, role_defb, role_def2b, role_working, role_b, role_2b})
        EXPECT_EQ(d.variant_table(variant_Lres, r)[3].siz[1], held.siz[1]) << r;
    EXPECT_EQ(cirb[3].siz[1], held.siz[1]);
    EXPECT_GT(d.variant_table(variant_res, role_def)[3].nele, 0);
}

}  // namespace
