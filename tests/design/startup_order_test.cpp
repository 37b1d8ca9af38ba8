// Construction of the design state: built on first use whatever the order in which translation
// units start, members built in the declared family order, names bound to the one record.
#include "design/design_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Read during this unit's dynamic initialisation, in no particular order with the unit that
// binds the program-wide names and before any test (or any reset) runs.
struct StartupSnapshot {
    // A flag starts true and the loops below AND each element's comparison into it, so one wrong
    // element leaves it false whatever follows.
    bool lumped_blocks_cleared = true;
    bool line_blocks_cleared = true;
    bool circuits_built = true;
    bool graph_records_built = true;
    bool graph_blocks_defaulted = true;
    bool palettes_standard = true;
    bool view_records_built = true;
    bool transfer_objects_empty = true;
    // Starts at a value the test rejects, so the expected 0 can only come from the constructor's
    // own read of synthesis_ok.
    std::uint8_t synthesis_ok_at_load = 9;

    // No gtest macro is used here: no test is running yet, so the findings are stored and asserted
    // later. The checks go through d and not through names such as cir or lcirinit, since those
    // names may not be bound at this moment.
    StartupSnapshot()
    {
        // This call may itself be what builds the record, if no earlier initialiser has asked for
        // it.
        design_state& d = design_objects();
        synthesis_ok_at_load = synthesis_ok;
        for (const auto& b : d.lcirinit) {
            lumped_blocks_cleared = lumped_blocks_cleared && b == cir_init{};
        }
        for (const auto& b : d.trninit) {
            line_blocks_cleared = line_blocks_cleared && b == trn_init{};
        }
        // One table, picked by variant and then by role, stands for the variant tables.
        for (const auto& c : d.variant_tables[variant_ESMres][role_def2b]) {
            circuits_built = circuits_built && c.ntabzs == -1 && c.typ[1] == 70 &&
                             c.orvex_discretes.TavikEMpoints == 50 && c.param == param();
        }
        circuits_built = circuits_built && d.cir_raw[1].ori[49] == 4;
        // The equality on equdb is exact, so a record whose param was built before the constant
        // had its value turns the flag false.
        for (const data* rec : {&d.gsplane, &d.gzplane_def, &d.gsprotoplane_def}) {
            // The constants table feeds param's defaults: equdb is the half-power level.
            graph_records_built = graph_records_built && rec->dispbase == 1 && rec->val == 0 &&
                                  rec->param.equdb == static_cast<double>(half_power_db);
        }
        // Elements 11 and 8 are samples of their arrays, not a full scan like the loops above.
        graph_blocks_defaulted = d.act_time_init[11] == data_init() &&
                                 d.graph_table(6)[8] == data_init() && d.freq_init == data_init();
        palettes_standard = d.saved_palette == Color() && d.active_palette.forecolor == 9351609;
        for (const auto& rec : d.act_tf_init) {
            view_records_built = view_records_built && rec.val == 0 && rec.param == param();
        }
        view_records_built = view_records_built && d.spare_tf_init[8].param == param();
        // An emptied object is not all zeros: sigdig starts at 4, k at 1 and section[0].den.co[0]
        // at 1, while val, npol and n start at 0.
        transfer_objects_empty =
            d.ks.val == 0 && d.ks.num.or == 0 && d.ks.sigdig == 4 && d.gzlcl.sigdig == 4 &&
            d.gsms.npol == 0 && d.section_work.section[0].den.co[0] == 1 &&
            d.gsprotoms.k == 1 && d.gprzero.or == 0 && d.factor_roots.val == 0 &&
            d.zerosraw.or == 0 && d.precise_work == precise() && d.poly2p_work.num.or == 0 &&
            d.poly2p_work.sigdig == 4 && d.scratch_matrix.n == 0 &&
            d.invert_work.n == 0 && d.gzfir.or == 0 && d.Rdata.val == 0 &&
            d.Rdata.param == param();
    }
};

// Defining the object at namespace scope is what runs the constructor during start-up. As a local
// of the test it would be built only after main had begun, and after whatever tests ran first.
const StartupSnapshot snapshot;

// Reads only the snapshot, so the outcome does not depend on tests that ran earlier and changed or
// reset the record.
TEST(DesignStartup, ObjectsHoldTheirConstructedValuesBeforeAnyReset)
{
    EXPECT_TRUE(snapshot.lumped_blocks_cleared);
    EXPECT_TRUE(snapshot.line_blocks_cleared);
    EXPECT_TRUE(snapshot.circuits_built);
    EXPECT_TRUE(snapshot.graph_records_built);
    EXPECT_TRUE(snapshot.graph_blocks_defaulted);
    EXPECT_TRUE(snapshot.palettes_standard);
    EXPECT_TRUE(snapshot.view_records_built);
    EXPECT_TRUE(snapshot.transfer_objects_empty);
    EXPECT_EQ(snapshot.synthesis_ok_at_load, 0);
}

// Compares addresses, because a second copy of an object could hold equal values and still be the
// wrong object.
TEST(DesignStartup, NamesReferToTheOneRecord)
{
    design_state& d = design_objects();
    EXPECT_EQ(&design_objects(), &d);
    EXPECT_EQ(&cir, &d.cir);
    EXPECT_EQ(&cir_def2b, &d.cir_def2b);
    EXPECT_EQ(&cir_raw, &d.cir_raw);
    EXPECT_EQ(&gsprotoplane_def, &d.gsprotoplane_def);
    // The named graph blocks are entries of the numbered table, 1 for cir_freq_init and 7 for
    // trn_freq_init. Taking the address works only while graph_table hands out a reference.
    EXPECT_EQ(&cir_freq_init, &d.graph_table(1));
    EXPECT_EQ(&trn_freq_init, &d.graph_table(7));
    EXPECT_EQ(&lcirinit, &d.lcirinit);
    EXPECT_EQ(&act_tf_init, &d.act_tf_init);
    EXPECT_EQ(&saved_zero_texts, &d.saved_zero_texts);
    EXPECT_EQ(&bstop_topology, &d.bstop_topology);
    EXPECT_EQ(&gs, &d.gs);
    EXPECT_EQ(&poly2p_work, &d.poly2p_work);
    EXPECT_EQ(&gzmpdef, &d.gzmpdef);
    EXPECT_EQ(&factor_roots, &d.factor_roots);
    EXPECT_EQ(&invert_work, &d.invert_work);
    EXPECT_EQ(&Rdata, &d.Rdata);
}

// Members are built in declaration order and destroyed in the reverse order; the families must
// therefore lie in the record in the order in which they are to be built.
TEST(DesignStartup, FamiliesAreDeclaredInConstructionOrder)
{
    design_state& d = design_objects();
    // The members have different types, so their addresses are kept as const void*. A member added
    // to the list belongs at the place where it is declared.
    const std::vector<const void*> order = {
        &d.lopas_topology,   &d.hipas_topology,    &d.bpass_topology,  &d.bstop_topology,
        &d.precise_work,     &d.poly2p_work,       &d.zeros,             &d.zeross,          &d.saved_zeros,
        &d.zerosraw,         &d.proto_work,        &d.ks,              &d.gsproto,
        &d.gzlcl,            &d.gsmlcl,            &d.gsmslcl,         &d.gzmlcl,
        &d.gsms,             &d.gsmp,              &d.empty_sections,  &d.gsprotoms,
        &d.section_work,     &d.gprzero,           &d.synth_zeros,     &d.factor_roots,
        &d.act_tf_init,      &d.cir_tf_init,       &d.spare_tf_init,   &d.gsplane,
        &d.gsplane_def,      &d.gzplane,           &d.gzplane_def,     &d.gsprotoplane,
        &d.gsprotoplane_def, &d.freq_init,         &d.freqz_init,      &d.freq_plain_init,
        &d.spar_init,        &d.graph_table(1),    &d.graph_table(13), &d.time_init,
        &d.timez_init,       &d.time_plain_init,   &d.graph_table(14), &d.unused_graph_blocks,
        &d.act_freq_init,    &d.act_third_init,    &d.act_time_init,   &d.scratch_matrix,
        &d.invert_work,      &d.lcirinit,
        &d.trninit,          &Tom1act_init,        &Swladact_init,     &d.cir,
        &d.cir_def,          &d.cir_bas,           &d.cirb,            &d.cir_defb,
        &d.cir2b,            &d.cir_def2b,         &cirres,            &cirres_def2b,
        &cirLres,            &cirEres,             &cirELres,          &cirESres,
        &cirESLres,          &cirESMres,           &cirMres,           &cirEMres,
        &cirEMres_def2b,     &d.cir_raw,           &d.active_palette,  &d.default_palette,
        &d.edit_palette,     &d.saved_palette,     &d.saved_zero_texts, &d.gzfir,
        &d.Rdata};
    // Comparing neighbours is enough, since rising pairs make the whole list rise. Gaps are
    // allowed, so members between two entries need not be listed.
    for (std::size_t i = 1; i < order.size(); ++i) {
        // The number is that of the later entry of the pair: "entry 1" means that hipas_topology
        // does not lie above lopas_topology.
        EXPECT_LT(static_cast<const char*>(order[i - 1]), static_cast<const char*>(order[i]))
            << "entry " << i;
    }
}

}  // namespace
