// The rules of "Append to Tavik", the leg captions of a multiplexer, the export options written
// from the page's choices and the hand-over to the partner legs, on plain records.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "active/records.h"
#include "circuit/circuit.h"
#include "circuit/lines/records.h"
#include "circuit/orvex_discretes.h"
#include "host/export_rules.h"

namespace {

using namespace calvera::host;

// The expected notices are compared as whole records, so title, text and hint must match letter by
// letter. A change of wording in the rules has to be repeated here.
const export_notice rule1{"Error", "Unbalanced Striplines are not Supported in Tavik Schematics",
                          "Use Balanced Striplines, If Possible"};
const export_notice rule2{"Error", "Stripline Radial Stubs are not Supported in Tavik Schematics",
                          "Use Delta Stubs or Microstrip Stubs"};
const export_notice rule3{"Error", "Covered Microstrip Radial Stubs are not Supported in Tavik Schematics", ""};
const export_notice rule4{"Error", "Covered Microstrip Delta Stubs are not Supported in Tavik Schematics", ""};
const export_notice rule5{"Error", "Suspended Substrate Radial Stubs are not Supported in Tavik Schematics", ""};
const export_notice rule6{"Error", "Suspended Substrate Delta Stubs are not Supported in Tavik Schematics", ""};
const export_notice rule7{"Notice", "Finite Q and nonzero Series Resistance in the Same Capacitor",
                          "WIll not export to Tavik active Schematic due to graphical space constraints"};
const export_notice rule8{"Notice", "Parasitic Opamp Input Capacitance", "WIll not be exported to Tavik Schematic"};
const export_notice rule9{"Error", "Minumim Logarithmic Frequency is 0",
                          "Minimum Frequency Must be >0 When Log Scale is Selected."};

// Medium 6 is refused first, whatever the other two fields hold. After that a nonzero topology
// ends the check, so medium 1 with shape 2 is refused at topology 0 and passes at topology 2. Only
// then do medium and shape choose the rule.
TEST(ExportRules, DistributedMediumAndStubTable) {
    struct row {
        int medium, shape, topology;
        std::optional<export_notice> expected;
    };
    // Shape 2 is the radial stub, shape 1 the delta stub, and shape 0 passes for these media
    // except 6. Media 4 and 5 share the suspended substrate rules, while media 0 and 2 pass with a
    // radial stub.
    const row rows[] = {
        {6, 0, 0, rule1}, {6, 2, 3, rule1},  // unbalanced stripline: whatever topology and stubs
        {1, 2, 0, rule2}, {1, 2, 2, std::nullopt},  // a special topology skips the stub rules
        {1, 1, 0, std::nullopt}, {1, 0, 0, std::nullopt},
        {3, 0, 0, std::nullopt}, {3, 2, 0, rule3}, {3, 1, 0, rule4},
        {4, 2, 0, rule5}, {5, 2, 0, rule5}, {4, 1, 0, rule6}, {5, 1, 0, rule6}, {5, 0, 0, std::nullopt},
        {0, 2, 0, std::nullopt}, {2, 2, 0, std::nullopt}, {2, 1, 0, std::nullopt},
    };
    // One line serves the whole table. That works because each row sets the three fields it
    // varies, so nothing carries over from the row before.
    auto line = std::make_unique<transline>();
    for (const row& r : rows) {
        line->param.partximp = r.medium;
        line->param.Tshape = r.shape;
        line->topology_kind = r.topology;
        EXPECT_EQ(distributed_medium_rule(*line), r.expected)
            << "medium " << r.medium << " shape " << r.shape << " topology " << r.topology;
    }
}

// The fixture holds an active circuit of three cascaded stages without a summing stage. Tests
// plant findings in chosen stages, then check the two flags from scan_active_circuit or the single
// notice that active_rule makes of them. Stages count from 1 and capacitor slots from 0.
class ActiveScan : public ::testing::Test {
protected:
    // Builds a new circuit at each call, so a test can also call it halfway to drop what it has
    // planted.
    void SetUp() override {
        a = std::make_unique<Actcir>();
        a->nbiq = 3;
        a->casc = 1;
        a->addsum = 0;
    }
    // A conflict needs three things in the same slot: the capacitor present, a Q and a nonzero
    // series resistance. WhatPasses takes them away in turn.
    void conflict_at(int stage, int slot) {
        a->stages[stage].Cpres[slot] = 1;
        a->stages[stage].Qc[slot] = 50;
        a->stages[stage].Rs[slot] = 0.1L;
    }
    // The flag and the value are both set, because a capacitance whose flag is off is not
    // reported.
    void opamp_at(int stage) {
        a->stages[stage].lCip = 1;
        a->stages[stage].Cip = 2e-12L;
    }
    std::unique_ptr<Actcir> a;
};

TEST_F(ActiveScan, CleanCircuitPasses) {
    EXPECT_EQ(scan_active_circuit(*a), active_findings{});
    EXPECT_EQ(active_rule(scan_active_circuit(*a)), std::nullopt);
}

// The first slot of stage 1 and the last slot of stage 3 are the two ends of the scan, so a loop
// that starts late or stops one short fails here.
TEST_F(ActiveScan, ConflictInFirstAndLastStageAndLastSlot) {
    conflict_at(1, 0);
    EXPECT_EQ(active_rule(scan_active_circuit(*a)), rule7);
    // Starts from a fresh circuit, otherwise the conflict in stage 1 would still be found and hide
    // a miss in stage 3.
    SetUp();
    conflict_at(3, astage::elements - 1);
    EXPECT_EQ(active_rule(scan_active_circuit(*a)), rule7);
}

// The conflict lies in a later stage than the opamp capacitance, so the scan may not stop at its
// first finding. Both flags come back set, and the notice is then chosen by rank and not by stage.
TEST_F(ActiveScan, ConflictWinsOverOpampCapacitance) {
    opamp_at(1);
    conflict_at(2, 5);
    const active_findings f = scan_active_circuit(*a);
    EXPECT_TRUE(f.capacitor_conflict);
    EXPECT_TRUE(f.opamp_capacitance);
    EXPECT_EQ(active_rule(f), rule7);
}

TEST_F(ActiveScan, WhatPasses) {
    // Q without a series resistance, values in an absent slot, a capacitance not modelled, and
    // anything in a stage past nbiq.
    a->stages[1].Cpres[0] = 1;
    a->stages[1].Qc[0] = 50;
    // Slot 1 has Q and resistance but is not marked present, while slot 0 is present with no
    // resistance. Neither slot meets all three conditions.
    a->stages[1].Rs[1] = 1;
    a->stages[1].Qc[1] = 50;
    // The capacitance is given while lCip stays off, so it does not count as modelled.
    a->stages[2].Cip = 5e-12L;
    // Stage 4 lies past nbiq, which is 3, and casc is 1, so it is not read as a summing stage
    // either.
    conflict_at(4, 0);
    opamp_at(4);
    EXPECT_EQ(scan_active_circuit(*a), active_findings{});
}

TEST_F(ActiveScan, OpampCapacitanceWarns) {
    opamp_at(2);
    EXPECT_EQ(active_rule(scan_active_circuit(*a)), rule8);
}

// A NaN compares unequal to any number, zero included, while "greater than" is false for it. The
// scan must therefore count NaN as a value that is set. Rewriting such a test as "greater than
// zero" would let this slot pass.
TEST_F(ActiveScan, NotANumberCounts) {
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    a->stages[1].Cpres[3] = 1;
    a->stages[1].Qc[3] = nan;
    a->stages[1].Rs[3] = nan;
    EXPECT_TRUE(scan_active_circuit(*a).capacitor_conflict);
}

// The summing stage sits one past the last counted stage, here stage 4 with nbiq at 3. It is
// scanned only when casc is 0 and addsum is 1, and the other two rows turn one of those conditions
// off.
TEST_F(ActiveScan, SummingStageOnlyWithoutCascadeAndWithSumming) {
    conflict_at(4, 2);
    struct row {
        std::uint8_t casc, addsum;
        bool found;
    };
    for (const row r : {row{0, 1, true}, row{1, 1, false}, row{0, 0, false}}) {
        a->casc = r.casc;
        a->addsum = r.addsum;
        EXPECT_EQ(scan_active_circuit(*a).capacitor_conflict, r.found) << int(r.casc) << int(r.addsum);
    }
}

// With nbiq at its maximum and summing on, the stage after the last one would lie past the table.
// The scan has to end at the last record and still find the conflict there.
TEST_F(ActiveScan, FullTableStopsAtTheLastRecord) {
    a->nbiq = Actcir::max_stage;
    a->casc = 0;
    a->addsum = 1;
    conflict_at(Actcir::max_stage, 0);
    EXPECT_TRUE(scan_active_circuit(*a).capacitor_conflict);
    // The count is held to the table, so the last stage is still read and nothing beyond it.
    a->nbiq = 100000;  // a count no table holds
    EXPECT_TRUE(scan_active_circuit(*a).capacitor_conflict);
    // A negative count finds nothing, even though casc and addsum still ask for a summing stage.
    a->nbiq = -1;
    EXPECT_EQ(scan_active_circuit(*a), active_findings{});
}

// The rule refuses only when three things meet: box is false, the scale is logarithmic and the
// minimum is zero. A minimum of 1e-9 already passes.
TEST(ExportRules, FrequencyRuleTable) {
    struct row {
        bool box;
        double minf;
        bool log;
        bool refuses;
    };
    // The last row uses negative zero, which equals zero in a comparison, so it is refused like
    // the first.
    const row rows[] = {{false, 0, true, true},   {true, 0, true, false}, {false, 0, false, false},
                        {false, 1e-9, true, false}, {false, -0.0, true, true}};
    for (const row& r : rows)
        EXPECT_EQ(frequency_rule(r.box, r.minf, r.log), r.refuses ? std::optional(rule9) : std::nullopt)
            << r.box << " " << r.minf << " " << r.log;
}

// One stub is brought step by step to a refusal, then one condition at a time is taken away and
// put back. A refusal needs itype 9 and a stub with stubval and stublump set and a nonzero
// stubsizXr.
TEST(ExportRules, DelayRule) {
    auto line = std::make_unique<transline>();
    line->Ns = 4;
    line->param.itype = 9;
    EXPECT_FALSE(delay_rule_refuses(*line));
    // Row 0 and position 0 are not looked at.
    for (tstub* s : {&line->stub[0][2], &line->stub[3][0]}) {
        s->stubval = 1;
        s->stublump = 1;
        s->stubsizXr = 1e-9L;
    }
    EXPECT_FALSE(delay_rule_refuses(*line));
    // The reference stays on this stub for the rest of the test. Position 4 equals Ns, so the
    // upper limit is included, and row 8 shows that rows are not limited by Ns.
    tstub& s = line->stub[8][4];
    s.stubval = 1;
    s.stublump = 1;
    s.stubsizXr = 0;
    EXPECT_FALSE(delay_rule_refuses(*line));
    // Negative on purpose, because the test is for nonzero and not for a positive value.
    s.stubsizXr = -2e-9L;
    EXPECT_TRUE(delay_rule_refuses(*line));
    s.stublump = 0;
    EXPECT_FALSE(delay_rule_refuses(*line));
    s.stublump = 1;
    // The stub is still a complete hit here, so only the changed itype explains the pass.
    line->param.itype = 6;
    EXPECT_FALSE(delay_rule_refuses(*line));
    line->param.itype = 9;
    // This Ns is far beyond the number of stub positions. The loop has to be cut to the table's
    // size, and the stub planted earlier must still be found.
    line->Ns = 1 << 30;  // held to the table
    EXPECT_TRUE(delay_rule_refuses(*line));
    EXPECT_EQ(delay_rule_notice(), (export_notice{"Notice!",
                                                  "RLGC Delay Filters with Reactive Lumped Parasitics do Not Export to Tavik",
                                                  "Use Lumped Delay Filters and Try Again"}));
}

// With diplex set, diptype 0 gives low and high pass and the other values tried give two band
// passes. With diplex2 alone, 0 gives band pass and band stop. With neither set, diptype has no
// effect.
TEST(ExportRules, LegCaptionTable) {
    struct row {
        std::uint8_t diplex, diplex2;
        int diptype;
        leg_captions expected;
    };
    // The captions are compared exactly, so the space at the end of "Low Pass " in the last two
    // rows belongs to the expected text. Those rows are also the only ones with the last flag set.
    const row rows[] = {
        {0, 0, 0, {false, "", "", false}},
        {0, 0, 2, {false, "", "", false}},
        {1, 0, 0, {true, "Low Pass", "High Pass", false}},
        {1, 1, 0, {true, "Low Pass", "High Pass", false}},  // diplex is tested first
        {1, 0, 1, {true, "Band Pass Lower", "Band Pass Upper", false}},
        {1, 1, 2, {true, "Band Pass Lower", "Band Pass Upper", false}},
        {0, 1, 0, {true, "Band Pass", "Band Stop", false}},
        {0, 1, 1, {true, "Low Pass ", "High Pass", true}},
        {0, 1, 2, {true, "Low Pass ", "High Pass", true}},
    };
    ::param p;
    for (const row& r : rows) {
        p.diplex = r.diplex;
        p.diplex2 = r.diplex2;
        p.diptype = r.diptype;
        EXPECT_EQ(leg_captions_for(p), r.expected) << int(r.diplex) << int(r.diplex2) << r.diptype;
        // The separate query has to agree with the flag inside the captions, since both are drawn
        // from the same record.
        EXPECT_EQ(is_multi_leg(p), r.expected.multi_leg);
    }
}

// Visibility is tested before anything else: the hidden list gives -1 although its index is 2.
// After that the text decides and not its position, so "Extract to Sonnet" gives 10 at index 4 and
// at index 2.
TEST(ExportOptionReading, EmExtractionCodes) {
    struct row {
        bool visible;
        int index;
        const char* text;
        int code;
    };
    const row rows[] = {
        {false, 2, "", -1},                       // hidden list
        {true, -1, "", -1},                       // nothing selected
        {true, 0, "No Extraction", 0},
        {true, 1, "Choose Simulator", 100},
        {true, 4, "Extract to Sonnet", 10},
        {true, 2, "Extract to Sonnet", 10},       // wherever it stands
        {true, 2, "Extract to Zentrix", 5},
        {true, 3, "Extract to Corvane", 1},
        {true, 3, "Something Else", 3},           // no known text: the index stays
    };
    for (const row& r : rows) EXPECT_EQ(em_extraction_code(r.visible, r.index, r.text), r.code) << r.text;
}

// Parsing skips leading spaces and tabs, takes one sign and stops at the first character that is
// not a digit, so "25.9" gives 25. Text without a leading number gives 0, as does " - 5", where a
// space parts the sign from the digit.
TEST(ExportOptionReading, LeadingInteger) {
    struct row {
        const char* text;
        int value;
    };
    // Numbers too large for an int stop at its limits instead of wrapping. The lowest one is
    // written as -2147483647 - 1 because 2147483648 itself does not fit in an int.
    const row rows[] = {{"25", 25},        {"25.9", 25},  {"  -7x", -7},        {"+3", 3},
                        {"abc", 0},        {"", 0},       {" - 5", 0},          {"\t12 34", 12},
                        {"99999999999999999999", 2147483647}, {"-99999999999999999999", -2147483647 - 1}};
    for (const row& r : rows) EXPECT_EQ(leading_integer(r.text), r.value) << '"' << r.text << '"';
}

// The fixture keeps the page's choices in c and the options to be filled in o. The mode picks the
// source: 1 reads the circuit, 2 the line and 3 neither, so tests pass null for what the mode does
// not use. Because o is kept between calls, repeated writes also show which fields are set anew.
class ExportOptions : public ::testing::Test {
protected:
    // These are the choices of a lumped page with S11, S21 and a rectangular graph. Tests change
    // only what they are about.
    void SetUp() override {
        cir = std::make_unique<circuit>();
        line = std::make_unique<transline>();
        c.mode = 1;
        c.rect = true;
        c.any_graph_ticked = true;
        c.s_group_visible = true;
        c.s11 = c.s21 = true;
        c.db = true;
        c.cmplx = 2;
        c.yzcmplx = 2;
        c.em_points_text = "25";
        c.schematic_name = "Pellarin Filter";
    }
    std::unique_ptr<circuit> cir;
    std::unique_ptr<transline> line;
    export_page_choices c;
    orvex_discretes o;
};

TEST_F(ExportOptions, LumpedPageDefaults) {
    // Marks these fields with values of their own before the call, so that the checks at the end
    // can tell "left alone" from "reset".
    o.graph_kind = 3;
    o.spare_flag2 = o.cocal_ports = o.cocal_ports_b = 1;
    write_export_options(o, c, cir.get(), nullptr);
    // The extraction list was never made visible in c, so the code is -1, the one for a hidden
    // list.
    EXPECT_EQ(o.TavikEManalysis, -1);
    EXPECT_EQ(o.physical_layout, 0);
    EXPECT_EQ(o.Tavikgmsub, 0);
    EXPECT_EQ(o.new_schematic, 1);
    EXPECT_EQ(o.TavikEMpoints, 25);
    EXPECT_EQ(o.TavikS11, 1);
    EXPECT_EQ(o.TavikS21, 1);
    EXPECT_EQ(o.Tavikrect, 1);
    EXPECT_EQ(o.Taviksmith, 0);
    EXPECT_EQ(o.leg_graphs, 1);
    EXPECT_EQ(schematic_name_text(o), "Pellarin Filter");
    // Fields the step does not name keep their values.
    EXPECT_EQ(o.graph_kind, 3);
    EXPECT_EQ(o.spare_flag2 + o.cocal_ports + o.cocal_ports_b, 3);
    // The distributed-only fields stay as constructed.
    const orvex_discretes fresh;
    // Compared with a newly built record and not with fixed numbers, so the check holds whatever
    // the defaults are.
    EXPECT_EQ(o.SonXboxSiz, fresh.SonXboxSiz);
    EXPECT_EQ(o.SonXcellNum, fresh.SonXcellNum);
    EXPECT_EQ(o.medium_kind, fresh.medium_kind);
}

// The circuit is set up to qualify for the voltage gain and s21 is still ticked, so the hidden
// group is the only reason for the zeros.
TEST_F(ExportOptions, HiddenSGroupClearsTheSFlagsAndTheGains) {
    c.s_group_visible = false;
    cir->rg = 0;
    cir->ntabzs = -1;
    cir->lzmode = 0;
    cir->ori[1] = circuit::series;
    write_export_options(o, c, cir.get(), nullptr);
    EXPECT_EQ(o.TavikS11 + o.TavikS21 + o.TavikS12 + o.TavikS22, 0);
    EXPECT_EQ(o.vtg_transfer, 0);
    EXPECT_EQ(o.itg_transfer, 0);
}

TEST_F(ExportOptions, HiddenGraphBoxesStillSelectTheLeg) {
    c.rect = false;
    c.any_graph_ticked = true;  // Tavikpolar ticked but hidden
    c.cmplx = -1;               // hidden radio group
    // The leg follows any_graph_ticked, which still counts a box that is out of sight, while the
    // graph flags follow what is shown. The radio value -1 comes out as 2.
    write_export_options(o, c, cir.get(), nullptr);
    EXPECT_EQ(o.leg_graphs, 1);
    EXPECT_EQ(o.Tavikpolar, 0);
    EXPECT_EQ(o.Tavikcmplx, 2);
}

// A gain is written only when rg is 0, ntabzs is -1, lzmode is 0 and S21 is wanted. The first
// element then decides: series gives the voltage gain, shunt the current gain. The later rows
// break one condition each.
TEST_F(ExportOptions, TransferGainByFirstElement) {
    struct row {
        long double rg;
        int ntabzs;
        std::uint8_t lzmode, ori;
        bool s21;
        int vtg, itg;
    };
    const row rows[] = {
        {0, -1, 0, circuit::series, true, 1, 0}, {0, -1, 0, circuit::shunt, true, 0, 1},
        {50, -1, 0, circuit::series, true, 0, 0}, {0, 3, 0, circuit::series, true, 0, 0},
        {0, -1, 1, circuit::shunt, true, 0, 0},   {0, -1, 0, circuit::series, false, 0, 0},
    };
    // The same o goes through the whole table, so the gain set by one row must be cleared by the
    // next. Row two has to drop the voltage gain of row one.
    for (const row& r : rows) {
        cir->rg = r.rg;
        cir->ntabzs = r.ntabzs;
        cir->lzmode = r.lzmode;
        cir->ori[1] = r.ori;
        c.s21 = r.s21;
        write_export_options(o, c, cir.get(), nullptr);
        EXPECT_EQ(o.vtg_transfer, r.vtg) << double(r.rg) << r.ntabzs << int(r.lzmode) << int(r.ori) << r.s21;
        EXPECT_EQ(o.itg_transfer, r.itg);
    }
    // The same test on a line reads its first stub.
    c.mode = 2;
    c.s21 = true;
    line->rg = 0;
    line->ntabzs = -1;
    line->lzmode = 0;
    // For a line the orientation comes from stub[1][1], where 0 leads to the current gain.
    line->stub[1][1].stubori = 0;
    write_export_options(o, c, nullptr, line.get());
    EXPECT_EQ(o.vtg_transfer, 0);
    EXPECT_EQ(o.itg_transfer, 1);
    // An active export leaves both as they were.
    c.mode = 3;
    // Both gains are set to 1 first, because with zeros a field that was cleared would look the
    // same as one left alone.
    o.vtg_transfer = 1;
    o.itg_transfer = 1;
    write_export_options(o, c, nullptr, nullptr);
    EXPECT_EQ(o.vtg_transfer, 1);
    EXPECT_EQ(o.itg_transfer, 1);
}

// Box and cell sizes are converted to metres from the page's unit, while cell counts are cut to
// whole numbers. The same o is then written again with other units and without a medium.
TEST_F(ExportOptions, DistributedLengthsCountsAndShapes) {
    c.mode = 2;
    line->tsub.tsubtype = 4;
    c.length_unit = 2;  // inches
    c.box_x = 4;
    c.box_y = 1;
    c.cell_x = 0.01L;
    // Counts are cut toward zero: 256.9 gives 256 and -3.7 gives -3, where rounding down would
    // give -4.
    c.cells_x = 256.9L;
    c.cells_y = -3.7L;
    c.buffer_x = 7;
    c.box_size = true;
    c.union_shapes = c.ground_upper = true;
    c.em_list_visible = true;
    c.em_item_index = 0;
    c.em_selected_text = "No Extraction";
    write_export_options(o, c, nullptr, line.get());
    // Four inches times 0.0254 is 0.1016. The product may be off in its last digits, hence the
    // small tolerance here and the exact comparison where no conversion takes place.
    EXPECT_NEAR(o.SonXboxSiz, 0.1016, 1e-15);
    EXPECT_NEAR(o.SonYboxSiz, 0.0254, 1e-15);
    EXPECT_NEAR(o.SonXcellSiz, 0.000254, 1e-18);
    EXPECT_EQ(o.SonXcellNum, 256);
    EXPECT_EQ(o.SonYcellNum, -3);
    EXPECT_EQ(o.SonXbufSiz, 7.0);  // ratios are not converted
    EXPECT_EQ(o.SonBoxSiz, 1);
    EXPECT_EQ(o.SonCellNum, 0);
    // The two ticked shapes add up as bits: 1 for the union and 16 for the upper ground, 17
    // together.
    EXPECT_EQ(o.shape_options, 1 | 16);
    EXPECT_EQ(o.medium_kind, 4);
    EXPECT_EQ(o.physical_layout, 1);
    EXPECT_EQ(o.Tavikgmsub, 1);  // suspended substrate always takes the multiconductors
    EXPECT_EQ(o.TavikEManalysis, 0);
    // mils and metres
    c.length_unit = 3;
    c.box_x = 1000;
    write_export_options(o, c, nullptr, line.get());
    // A mil is a thousandth of an inch, so 1000 of them make the same 0.0254 as one inch.
    EXPECT_NEAR(o.SonXboxSiz, 0.0254, 1e-15);
    c.length_unit = 0;
    c.box_x = 0.3;
    write_export_options(o, c, nullptr, line.get());
    // Metres pass through without a change, so exact equality is required.
    EXPECT_EQ(o.SonXboxSiz, 0.3);
    // No medium: no multiconductors unless the box asks.
    line->tsub.tsubtype = 0;
    write_export_options(o, c, nullptr, line.get());
    // These three fields held 1, 1 and 4 after the earlier writes, so the zeros show that they are
    // written again and not merely skipped.
    EXPECT_EQ(o.Tavikgmsub, 0);
    EXPECT_EQ(o.physical_layout, 0);
    EXPECT_EQ(o.medium_kind, 0);
}

// Leg one's options are copied to the partner, while leg_graphs is then set for each leg from its
// own flag. That is why leg one drops to 0 and leg two shows 1 although the rest of its record is
// a copy. The third flag belongs to a null leg and has no effect.
TEST(HandOver, TwoLegLumpedWithLowLegUnticked) {
    auto one = std::make_unique<circuit>(), two = std::make_unique<circuit>();
    one->orvex_discretes.leg_graphs = 1;
    one->orvex_discretes.TavikS22 = 1;
    set_schematic_name(one->orvex_discretes, "Diplexer");
    hand_over_to_partners({one.get(), two.get(), nullptr}, false, true, true);
    EXPECT_EQ(one->orvex_discretes.leg_graphs, 0);
    EXPECT_EQ(two->orvex_discretes.leg_graphs, 1);
    EXPECT_EQ(two->orvex_discretes.TavikS22, 1);
    EXPECT_EQ(schematic_name_text(two->orvex_discretes), "Diplexer");
}

// The three flags follow the order of the legs, so only the second leg loses its graphs. The
// substrate travels as a whole, and only when leg one has a medium.
TEST(HandOver, TriplexerLinesTakeTheSubstrateOnlyWithAMedium) {
    auto one = std::make_unique<transline>(), two = std::make_unique<transline>(), three = std::make_unique<transline>();
    one->orvex_discretes.leg_graphs = 1;
    one->tsub.tsubtype = 2;
    one->tsub.tsubh = 0.000635L;
    hand_over_to_partners({one.get(), two.get(), three.get()}, true, false, true);
    EXPECT_EQ(one->orvex_discretes.leg_graphs, 1);
    EXPECT_EQ(two->orvex_discretes.leg_graphs, 0);
    EXPECT_EQ(three->orvex_discretes.leg_graphs, 1);
    EXPECT_EQ(two->tsub, one->tsub);
    EXPECT_EQ(three->tsub, one->tsub);

    auto a = std::make_unique<transline>(), b = std::make_unique<transline>();
    a->tsub.tsubtype = 0;
    a->tsub.tsubh = 1;
    // A copy is taken before the hand-over because leg two's own substrate must survive. Leg one
    // has a height but type 0, so the height must not be copied, while the options still are.
    const ::tsub before = b->tsub;
    hand_over_to_partners({a.get(), b.get(), nullptr}, true, true, true);
    EXPECT_EQ(b->tsub, before);
    EXPECT_EQ(b->orvex_discretes, a->orvex_discretes);
}

// If leg one were treated as its own partner, the false flags of legs two and three would clear
// its leg_graphs. The expected 1 shows that such entries are skipped.
TEST(HandOver, LegOneNamedAsItsOwnPartnerIsLeftAlone) {
    auto one = std::make_unique<circuit>();
    one->orvex_discretes.leg_graphs = 1;
    hand_over_to_partners({one.get(), one.get(), one.get()}, true, false, false);
    EXPECT_EQ(one->orvex_discretes.leg_graphs, 1);
}

// Only the three port flags are cleared. SonTun starts at 1 as well and must keep it, which guards
// against wiping the whole record.
TEST(HandOver, SonnetPortFlags) {
    orvex_discretes o;
    o.spare_flag2 = o.cocal_ports = o.cocal_ports_b = o.SonTun = 1;
    clear_sonnet_port_flags(o);
    EXPECT_EQ(o.spare_flag2 + o.cocal_ports + o.cocal_ports_b, 0);
    EXPECT_EQ(o.SonTun, 1);
}

}  // namespace
