// The design state's reset: what it clears, what the cir[0] template carries into every
// circuit, and what it leaves alone.
#include "design/design_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "design_test_support.h"

namespace {

using design_test::builtin_display_defaults;

class DesignReset : public testing::Test {
protected:
    void SetUp() override
    {
        saved_followup_ = reset_design_followup;
        display_defaults = builtin_display_defaults();
        design_busy = 0;
        reset_design_data();
    }
    void TearDown() override
    {
        reset_design_followup = saved_followup_;
        design_busy = 0;
        display_defaults = builtin_display_defaults();
        reset_design_data();
    }

private:
    void (*saved_followup_)() = nullptr;
};

// Every circuit table, with its name.
struct NamedTable {
    std::string name;
    circuit_table* table;
};

std::vector<NamedTable> all_circuit_tables()
{
    std::vector<NamedTable> tables = {{"cir", &cir},           {"cir_def", &cir_def},
                                      {"cir_bas", &cir_bas},   {"cirb", &cirb},
                                      {"cir_defb", &cir_defb}, {"cir2b", &cir2b},
                                      {"cir_def2b", &cir_def2b}};
    const char* variants[] = {"res", "Lres", "Eres", "ELres", "ESres",
                              "ESLres", "ESMres", "Mres", "EMres"};
    const char* roles[] = {"", "_def", "b", "_defb", "2b", "_def2b"};
    for (int v = 0; v < variant_count; ++v) {
        for (int r = 0; r < role_count; ++r) {
            tables.push_back({std::string("cir") + variants[v] + roles[r],
                              &design_objects().variant_table(static_cast<circuit_variant>(v),
                                                              static_cast<circuit_role>(r))});
        }
    }
    return tables;
}

TEST(DesignState, SixtyOneDistinctCircuitTablesWithTheirNames)
{
    const auto tables = all_circuit_tables();
    ASSERT_EQ(tables.size(), 61u);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        for (std::size_t j = i + 1; j < tables.size(); ++j) {
            EXPECT_NE(tables[i].table, tables[j].table) << tables[i].name << " " << tables[j].name;
        }
    }
    // The program-wide names address the tables of the same variant and role.
    EXPECT_EQ(&cirres, tables[7].table);
    EXPECT_EQ(&cirLres_def, &design_objects().variant_table(variant_Lres, role_def));
    EXPECT_EQ(&cirESMres_def2b, &design_objects().variant_table(variant_ESMres, role_def2b));
    EXPECT_EQ(&cirEMres2b, &design_objects().variant_table(variant_EMres, role_2b));
    EXPECT_EQ(&cirMresb, &design_objects().variant_table(variant_Mres, role_b));
}

TEST(DesignState, VariantEndStyles)
{
    const struct {
        circuit_variant v;
        int style;
    } cases[] = {{variant_res, 0},    {variant_Lres, 0},   {variant_Mres, 0},
                 {variant_Eres, 1},   {variant_ELres, 1},  {variant_EMres, 1},
                 {variant_ESres, 2},  {variant_ESLres, 2}, {variant_ESMres, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(variant_end_style(c.v), c.style) << c.v;
    }
}

TEST(DesignState, ActiveSlotsMapToTwelveBlocksWithNoneForSlotNine)
{
    const int expected[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, -1, 9, 10, 11};
    for (int slot = 0; slot <= 12; ++slot) {
        EXPECT_EQ(active_slot_index(slot), expected[slot]) << slot;
    }
    EXPECT_EQ(active_slot_index(-1), -1);
    EXPECT_EQ(active_slot_index(13), -1);
    EXPECT_EQ(&Tom1act_init, &design_objects().active_blocks[active_slot_index(0)]);
    EXPECT_EQ(&FDNRact_init, &design_objects().active_blocks[active_slot_index(8)]);
    EXPECT_EQ(&Swcasact_init, &design_objects().active_blocks[active_slot_index(10)]);
    EXPECT_EQ(&Swladact_init, &design_objects().active_blocks[active_slot_index(12)]);
}

TEST_F(DesignReset, EveryCircuitEqualsTheClearedTemplate)
{
    for (const auto& t : all_circuit_tables()) {
        for (auto& c : *t.table) {
            c.nele = 5;
            c.val = 1;
            c.icount = 3;
        }
    }
    cir_raw[1].nele = 4;
    reset_design_data();

    const circuit& templ = cir[0];
    EXPECT_EQ(templ.nele, 0);
    EXPECT_EQ(templ.val, 0);
    EXPECT_EQ(templ.icount, 0);
    EXPECT_EQ(templ.index, 0);
    for (const auto& t : all_circuit_tables()) {
        for (int k = 0; k < slot_count; ++k) {
            EXPECT_TRUE((*t.table)[k] == templ) << t.name << "[" << k << "]";
        }
    }
    EXPECT_TRUE(cir_raw[0] == templ);
    EXPECT_TRUE(cir_raw[1] == templ);
}

TEST_F(DesignReset, TemplateCarriesWhatClearKeepsIntoEveryCircuit)
{
    cir[0].orvex_discretes.TavikEMpoints = 77;
    std::strcpy(cir[0].orvex_discretes.schematic_name, "kept");
    cir[0].plot.y = 12;
    cir[0].copy.start_x = 34;
    cir[0].nele = 9;  // cleared by the reset
    cirESMres_defb[4].orvex_discretes.TavikEMpoints = 5;
    cir_raw[0].copy.start_x = 1;

    reset_design_data();

    auto check = [](const circuit& c, const std::string& where) {
        EXPECT_EQ(c.orvex_discretes.TavikEMpoints, 77) << where;
        EXPECT_STREQ(c.orvex_discretes.schematic_name, "kept") << where;
        EXPECT_EQ(c.plot.y, 12) << where;
        EXPECT_EQ(c.copy.start_x, 34) << where;
        EXPECT_EQ(c.nele, 0) << where;
    };
    for (const auto& t : all_circuit_tables()) {
        for (int k = 0; k < slot_count; ++k) {
            check((*t.table)[k], t.name + "[" + std::to_string(k) + "]");
        }
    }
    check(cir_raw[0], "cir_raw[0]");
    check(cir_raw[1], "cir_raw[1]");
}

TEST_F(DesignReset, WindowOptionBlocksTakeTheDisplayDefaults)
{
    for (int k = 0; k < slot_count; ++k) {
        lcirinit[k].sigdig = 12;
        lcirinit[k].balcheck = 1;
        lcirinit[k].crossview = 3;
        trninit[k].layout = 1;
        trninit[k].cupcheck = 0;
        trninit[k].ifinger = 6;
    }
    reset_design_data();

    cir_init lumped;
    lumped.sigdig = 4;
    lumped.parcheck = 1;
    trn_init line;
    line.sigdig = 4;
    line.parcheck = 1;  // cupcheck and parcomp are 1 after the clear
    for (int k = 0; k < slot_count; ++k) {
        EXPECT_TRUE(lcirinit[k] == lumped) << k;
        EXPECT_TRUE(trninit[k] == line) << k;
    }
}

TEST_F(DesignReset, WindowOptionBlocksFollowEachDisplayDefault)
{
    display_defaults.sigdig = 7;
    display_defaults.zoom = 1;
    display_defaults.balcheck = 1;
    display_defaults.bal2check = 1;
    display_defaults.parcheck = 0;
    reset_design_data();
    for (int k = 0; k < slot_count; ++k) {
        EXPECT_EQ(lcirinit[k].sigdig, 7);
        EXPECT_EQ(lcirinit[k].zoom, 1);
        EXPECT_EQ(lcirinit[k].balcheck, 1);
        EXPECT_EQ(lcirinit[k].bal2check, 1);
        EXPECT_EQ(lcirinit[k].parcheck, 0);
        EXPECT_EQ(trninit[k].sigdig, 7);
        EXPECT_EQ(trninit[k].zoom, 1);
        EXPECT_EQ(trninit[k].balcheck, 1);
        EXPECT_EQ(trninit[k].parcheck, 0);
        EXPECT_EQ(trninit[k].parcomp, 1);  // not a display default
        EXPECT_EQ(trninit[k].cupcheck, 1);
    }
}

TEST_F(DesignReset, ActiveOptionBlocksAreLeftAlone)
{
    Tom1act_init.sigdig = 9;
    Leapact_init.zoom = 1;
    Swladact_init.icomp = 3;
    reset_design_data();
    EXPECT_EQ(Tom1act_init.sigdig, 9);
    EXPECT_EQ(Leapact_init.zoom, 1);
    EXPECT_EQ(Swladact_init.icomp, 3);
    Tom1act_init.clear();
    Leapact_init.clear();
    Swladact_init.clear();
}

TEST_F(DesignReset, ViewRecords)
{
    for (auto& rec : cir_tf_init) {
        rec.val = 1;
        rec.param.Sform = 1;
        rec.param.sigdig = 6;
        rec.param.prl = 9;
        rec.param.prg = 9;
    }
    act_tf_init[0].val = 1;
    act_tf_init[0].param.norder = 5;
    act_tf_init[0].param.prg = 3;
    act_tf_init[4].param.norder = 8;
    act_tf_init[active_slot_index(10)].param.norder = 10;
    act_tf_init[active_slot_index(12)].val = 1;
    design_objects().spare_tf_init[2].param.norder = 2;

    reset_design_data();

    for (const auto& rec : cir_tf_init) {
        EXPECT_EQ(rec.param.prl, 1.0);
        EXPECT_EQ(rec.param.prg, 0.0);
        EXPECT_EQ(rec.val, 1);  // only prl and prg change
        EXPECT_EQ(rec.param.Sform, 1);
        EXPECT_EQ(rec.param.sigdig, 6);
    }
    EXPECT_EQ(act_tf_init[0].param.prl, 1.0);
    EXPECT_EQ(act_tf_init[0].param.prg, 0.0);
    EXPECT_EQ(act_tf_init[0].param.norder, 5);
    for (int slot = 1; slot <= 8; ++slot) {
        const poly2_init& rec = act_tf_init[active_slot_index(slot)];
        EXPECT_EQ(rec.val, act_tf_init[0].val) << slot;
        EXPECT_EQ(rec.aux, act_tf_init[0].aux) << slot;
        EXPECT_TRUE(rec.param == act_tf_init[0].param) << slot;
    }
    EXPECT_EQ(act_tf_init[active_slot_index(10)].param.norder, 10);
    EXPECT_EQ(act_tf_init[active_slot_index(12)].val, 1);
    EXPECT_EQ(design_objects().spare_tf_init[2].param.norder, 2);

    act_tf_init[0] = poly2_init();
    act_tf_init[0].val = 0;
    act_tf_init[active_slot_index(10)] = poly2_init();
    act_tf_init[active_slot_index(12)].val = 0;
    design_objects().spare_tf_init[2].param = param();
}

TEST_F(DesignReset, GraphRecordsRestartButKeepPointsAndSelection)
{
    data* records[] = {&gsplane, &gsplane_def, &gzplane, &gzplane_def, &gsprotoplane,
                       &gsprotoplane_def};
    for (data* rec : records) {
        rec->val = 1;
        rec->dispbase = 0;
        rec->protoproto = 1;
        rec->param.norder = 3;
        rec->pzpt[1][2].x = 44;
        rec->copybox.sel_width = 5;
        rec->cmarkpt[3].y = 6;
    }
    reset_design_data();
    for (const data* rec : records) {
        EXPECT_EQ(rec->val, 0);
        EXPECT_EQ(rec->dispbase, 1);
        EXPECT_EQ(rec->protoproto, 0);
        EXPECT_TRUE(rec->param == param());
        EXPECT_EQ(rec->pzpt[1][2].x, 44);
        EXPECT_EQ(rec->copybox.sel_width, 5);
        EXPECT_EQ(rec->cmarkpt[3].y, 6);
    }
}

// The graph option blocks after a reset with the built-in display defaults: flags 0, 2, 3, 4 and
// 13 off and all others on, except `Base` off in the ideal-response blocks, `delay` off in the
// S-parameter and third-set blocks and `dB` off in the third-set blocks.
enum class BlockKind { ideal, plain, sparameter, third };

struct BlockCase {
    std::string name;
    data_init* block;
    BlockKind kind;
};

std::vector<BlockCase> graph_option_blocks()
{
    design_state& d = design_objects();
    std::vector<BlockCase> cases = {
        {"freq_init", &freq_init, BlockKind::ideal},
        {"freqz_init", &freqz_init, BlockKind::ideal},
        {"freq_plain_init", &d.freq_plain_init, BlockKind::plain},
        {"spar_init", &spar_init, BlockKind::sparameter},
        {"time_init", &time_init, BlockKind::ideal},
        {"timez_init", &timez_init, BlockKind::ideal},
        {"time_plain_init", &d.time_plain_init, BlockKind::plain}};
    for (int i = 0; i < 6; ++i) {
        cases.push_back({"unused" + std::to_string(i), &d.unused_graph_blocks[i], BlockKind::plain});
    }
    for (int i = 0; i < active_block_count; ++i) {
        const std::string n = std::to_string(i);
        cases.push_back({"act_freq_init" + n, &d.act_freq_init[i], BlockKind::plain});
        cases.push_back({"act_third" + n, &d.act_third_init[i], BlockKind::third});
        cases.push_back({"act_time" + n, &d.act_time_init[i], BlockKind::plain});
    }
    const BlockKind table_kind[] = {BlockKind::plain, BlockKind::third,      BlockKind::sparameter,
                                    BlockKind::third, BlockKind::sparameter, BlockKind::plain,
                                    BlockKind::plain, BlockKind::third,      BlockKind::sparameter,
                                    BlockKind::third, BlockKind::sparameter, BlockKind::plain,
                                    BlockKind::plain, BlockKind::plain};
    for (int n = 1; n <= graph_table_count; ++n) {
        if (n == 6) {
            continue;  // the reset does not touch table 6
        }
        for (int k = 0; k < slot_count; ++k) {
            cases.push_back({"table" + std::to_string(n) + "[" + std::to_string(k) + "]",
                             &d.graph_table(n)[k], table_kind[n - 1]});
        }
    }
    return cases;
}

TEST_F(DesignReset, GraphOptionBlocksWithBuiltInDefaults)
{
    const auto cases = graph_option_blocks();
    ASSERT_EQ(cases.size(), 7u + 6u + 36u + 13u * 9u);
    for (const auto& c : cases) {
        for (auto& f : c.block->flag) {
            f = 1 - f;  // the user changed everything
        }
    }
    reset_design_data();
    for (const auto& c : cases) {
        for (int i = 0; i < data_init::count; ++i) {
            int expected = (i == 0 || i == 2 || i == 3 || i == 4 || i == 13) ? 0 : 1;
            if (i == data_init::Base && c.kind == BlockKind::ideal) {
                expected = 0;
            }
            if (i == data_init::delay &&
                (c.kind == BlockKind::sparameter || c.kind == BlockKind::third)) {
                expected = 0;
            }
            if (i == data_init::dB && c.kind == BlockKind::third) {
                expected = 0;
            }
            EXPECT_EQ(c.block->flag[i], expected) << c.name << " flag " << i;
        }
    }
}

TEST_F(DesignReset, GraphTableSixIsNotTouched)
{
    data_init_table& table6 = design_objects().graph_table(6);
    table6[3].flag[data_init::mag] = 0;
    table6[8].flag[data_init::smith] = 1;
    reset_design_data();
    EXPECT_EQ(table6[3].flag[data_init::mag], 0);
    EXPECT_EQ(table6[8].flag[data_init::smith], 1);
    table6[3].set_defaults();
    table6[8].set_defaults();
}

// Each recipe takes its flags from the right set of display defaults: with every default
// inverted, a flag named by a recipe shows the inverted value of its own default.
struct RecipeCell {
    const char* name;
    data_init* (*block)();
    int flag;
    int expected;
};

void PrintTo(const RecipeCell& c, std::ostream* os)
{
    *os << c.name;
}

std::string recipe_name(const testing::TestParamInfo<RecipeCell>& info)
{
    return info.param.name;
}

class DisplayDefaultRecipes : public DesignReset, public testing::WithParamInterface<RecipeCell> {};

TEST_P(DisplayDefaultRecipes, FlagTakesItsDefault)
{
    display_defaults_record inverted = builtin_display_defaults();
    for (display_trace_defaults* set :
         {&inverted.frequency, &inverted.sparameter, &inverted.third}) {
        set->smith ^= 1;
        set->mag ^= 1;
        set->phase ^= 1;
        set->delay ^= 1;
        set->dB ^= 1;
        set->deg ^= 1;
    }
    inverted.base ^= 1;
    inverted.step ^= 1;
    inverted.ramp ^= 1;
    inverted.impulse ^= 1;
    display_defaults = inverted;
    reset_design_data();
    EXPECT_EQ(GetParam().block()->flag[GetParam().flag], GetParam().expected);
}

data_init* lumped_freq() { return &cir_freq_init[2]; }
data_init* line_freq() { return &trn_freq_init[8]; }
data_init* ideal_freq() { return &freq_init; }
data_init* ideal_time() { return &timez_init; }
data_init* sparam() { return &spar_init; }
data_init* sparam_table() { return &design_objects().graph_table(9)[0]; }
data_init* third_table() { return &design_objects().graph_table(4)[5]; }
data_init* third_active() { return &design_objects().act_third_init[11]; }
data_init* active_freq() { return &act_freq_init[9]; }
data_init* time_table() { return &design_objects().graph_table(14)[1]; }
data_init* none_table() { return &design_objects().graph_table(13)[4]; }

// Inverted built-in defaults: base 0; frequency smith 1, mag 0, phase 0, delay 0, dB 0, deg 0;
// S-parameter smith 1, mag 0, phase 0, delay 1, dB 0, deg 0; third mag 0, phase 0, delay 1,
// dB 1, deg 0; time 0, 0, 0.
INSTANTIATE_TEST_SUITE_P(
    DesignReset, DisplayDefaultRecipes,
    testing::Values(RecipeCell{"lumped_base", lumped_freq, data_init::Base, 0},
                    RecipeCell{"lumped_smith", lumped_freq, data_init::smith, 1},
                    RecipeCell{"lumped_delay", lumped_freq, data_init::delay, 0},
                    RecipeCell{"lumped_step_untouched", lumped_freq, data_init::Step, 1},
                    RecipeCell{"line_smith", line_freq, data_init::smith, 1},
                    RecipeCell{"line_deg", line_freq, data_init::Deg, 0},
                    RecipeCell{"ideal_base_always_off", ideal_freq, data_init::Base, 0},
                    RecipeCell{"ideal_smith_untouched", ideal_freq, data_init::smith, 0},
                    RecipeCell{"ideal_mag", ideal_freq, data_init::mag, 0},
                    RecipeCell{"ideal_time_base", ideal_time, data_init::Base, 0},
                    RecipeCell{"ideal_time_phase", ideal_time, data_init::phase, 0},
                    RecipeCell{"ideal_time_ramp", ideal_time, data_init::Ramp, 0},
                    RecipeCell{"spar_smith", sparam, data_init::smith, 1},
                    RecipeCell{"spar_delay", sparam, data_init::delay, 1},
                    RecipeCell{"spar_base", sparam, data_init::Base, 0},
                    RecipeCell{"spar_table_dB", sparam_table, data_init::dB, 0},
                    RecipeCell{"third_delay", third_table, data_init::delay, 1},
                    RecipeCell{"third_dB", third_table, data_init::dB, 1},
                    RecipeCell{"third_smith_untouched", third_table, data_init::smith, 0},
                    RecipeCell{"third_active_dB", third_active, data_init::dB, 1},
                    RecipeCell{"active_freq_smith_untouched", active_freq, data_init::smith, 0},
                    RecipeCell{"active_freq_delay", active_freq, data_init::delay, 0},
                    RecipeCell{"active_freq_base", active_freq, data_init::Base, 0},
                    RecipeCell{"time_impulse", time_table, data_init::Impulse, 0},
                    RecipeCell{"time_mag_untouched", time_table, data_init::mag, 1},
                    RecipeCell{"none_keeps_defaults", none_table, data_init::Base, 1}),
    recipe_name);

TEST_F(DesignReset, PendingGraphPointerKeepsItsBlock)
{
    pending_graph_init = &spar_init;
    spar_init.flag[data_init::phase] = 0;
    reset_design_data();
    EXPECT_EQ(pending_graph_init, &spar_init);
    EXPECT_EQ(pending_graph_init->flag[data_init::phase], 1);
    pending_graph_init = nullptr;
}

TEST_F(DesignReset, ScalarsAndModeFlags)
{
    synthesis_ok = 0;
    fir_mode = 1;
    for (int i = 0; i < iseq_count; ++i) {
        iseq[i] = i + 1;
    }
    lopas = 1;
    bstopN = 1;
    implementation.switchcap = 1;
    implementation.transline = 1;
    vanter_mode = 1;
    embedded_windows = 1;
    auto_update = 1;
    lfrinv = true;
    raw_roots = true;

    reset_design_data();

    EXPECT_EQ(synthesis_ok, 1);
    EXPECT_EQ(fir_mode, 0);
    for (int i = 0; i < iseq_count; ++i) {
        EXPECT_EQ(iseq[i], 0) << i;
    }
    EXPECT_EQ(lopas, 1);
    EXPECT_EQ(bstopN, 1);
    EXPECT_EQ(implementation.switchcap, 1);
    EXPECT_EQ(implementation.transline, 1);
    EXPECT_EQ(vanter_mode, 1);
    EXPECT_EQ(embedded_windows, 1);
    EXPECT_EQ(auto_update, 1);
    EXPECT_TRUE(lfrinv);
    EXPECT_TRUE(raw_roots);

    lopas = bstopN = 0;
    implementation = {};
    vanter_mode = embedded_windows = auto_update = 0;
    lfrinv = raw_roots = false;
}

TEST_F(DesignReset, PalettesTextsAndTopologiesAreLeftAlone)
{
    active_palette.set_defaults(1);
    saved_palette.cur1grcolor = 1;
    saved_zero_texts[3] = "1.5";
    bpass_topology = "Combline";
    reset_design_data();
    Color fifth;
    fifth.set_defaults(1);
    EXPECT_TRUE(active_palette == fifth);
    EXPECT_EQ(saved_palette.cur1grcolor, 1);
    EXPECT_EQ(saved_zero_texts[3], "1.5");
    EXPECT_EQ(bpass_topology, "Combline");
    active_palette = Color();
    saved_palette = Color();
    saved_zero_texts[3].clear();
    bpass_topology.clear();
}

int followup_calls = 0;
void count_followup()
{
    ++followup_calls;
}

TEST_F(DesignReset, ClosesWithTwoInvalidationsEvenWhileBusy)
{
    reset_design_followup = count_followup;
    followup_calls = 0;
    reset_design_data();
    EXPECT_EQ(followup_calls, 2);

    design_busy = 1;
    cir[5].nele = 3;
    lcirinit[2].sigdig = 1;
    followup_calls = 0;
    reset_design_data();
    EXPECT_EQ(followup_calls, 2);  // called; the main window's own guard makes them return
    EXPECT_EQ(cir[5].nele, 0);     // the reset itself is not suppressed
    EXPECT_EQ(lcirinit[2].sigdig, 4);
}

TEST_F(DesignReset, RunningItTwiceEqualsRunningItOnce)
{
    cir[0].plot.x = 3;
    cirEres[6].nele = 2;
    lcirinit[1].zoom = 1;
    freq_init.flag[data_init::Base] = 1;
    act_tf_init[0].param.kaiscon = 2;
    reset_design_data();

    const auto once = std::make_unique<circuit>(cir[4]);
    const cir_init lumped_once = lcirinit[1];
    const data_init freq_once = freq_init;
    const poly2_init act_once = act_tf_init[7];

    reset_design_data();
    EXPECT_TRUE(cir[4] == *once);
    EXPECT_TRUE(cirEres[6] == *once);
    EXPECT_TRUE(lcirinit[1] == lumped_once);
    EXPECT_TRUE(freq_init == freq_once);
    EXPECT_TRUE(act_tf_init[7].param == act_once.param);
    EXPECT_EQ(act_tf_init[7].val, act_once.val);

    cir[0].plot = plot();
    act_tf_init[0].param = param();
    reset_design_data();
}

}  // namespace
