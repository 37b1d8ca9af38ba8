// The circuit-window records through the design file's line loop: the lumped and distributed
// block headers and their slots, the block routing and ends, the header-only kinds, the option
// blocks, the window list and captions, the active page keys and window records, hostile slot
// characters, numbers and captions, and the lumped records written and read back into the
// design's tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "circuit_record_support.h"
#include "design/design_state.h"
#include "file/design_reader.h"
#include "file/window_records.h"
#include "numeric/number_text.h"
#include "recording_sink.h"

using namespace calvera::file;
using calvera::file::testing::recording_sink;

namespace {

class WindowRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { reset_design_data(); }
    void TearDown() override { reset_design_data(); }

    // Reads the text through the whole loop; the records it staged.
    const window_records& read(const std::string& text) {
        read_design_text(text, sink, state);
        return state.circuit_windows;
    }
    const circuit* staged(int kind, int slot) const {
        const auto& c = state.circuit_windows.circuits;
        const auto it = c.find(kind * window_record_slots + slot);
        return it == c.end() ? nullptr : &it->second;
    }

    recording_sink sink;
    design_read_state state;
};

constexpr int kind_raw = 0, kind_cir = 2, kind_def = 3;

TEST_F(WindowRecordsTest, LumpedBlockFillsItsSlotUntilItsEndKey) {
    const window_records& r = read("CIR_DEF3=7\ncir_defsigdig=4\ncir_defend=\ncir_defsigdig=9\n");
    ASSERT_NE(staged(kind_def, 3), nullptr);
    EXPECT_EQ(staged(kind_def, 3)->nele, 7);
    EXPECT_EQ(staged(kind_def, 3)->sigdig, 4);  // the line after the end is no member
    EXPECT_EQ(r.open_lumped[kind_def], 0);
    apply_window_records(r, design_objects());
    EXPECT_EQ(cir_def[3].nele, 7);
    EXPECT_EQ(cir_def[3].sigdig, 4);
}

TEST_F(WindowRecordsTest, SlotZeroGivesTheCountAndOpensNoBlock) {
    const window_records& r = read("CIR_DEF0=5\ncir_defsigdig=4\n");
    ASSERT_NE(staged(kind_def, 0), nullptr);
    EXPECT_EQ(staged(kind_def, 0)->nele, 5);
    EXPECT_NE(staged(kind_def, 0)->sigdig, 4);
    EXPECT_EQ(r.open_lumped[kind_def], 0);
}

TEST_F(WindowRecordsTest, RawPairIsAddressedByOneAndTwoOnly) {
    const window_records& r = read("CIR_RAW2=3\n");
    ASSERT_NE(staged(kind_raw, 1), nullptr);
    EXPECT_EQ(staged(kind_raw, 1)->nele, 3);
    EXPECT_EQ(r.open_lumped[kind_raw], 2);
    apply_window_records(r, design_objects());
    EXPECT_EQ(cir_raw[1].nele, 3);

    WindowRecordsTest::TearDown();
    state = design_read_state{};
    const window_records& other = read("CIR_RAW0=3\nCIR_RAW3=4\nCIR_RAW9=5\n");
    EXPECT_TRUE(other.circuits.empty());
    EXPECT_EQ(other.open_lumped[kind_raw], 0);
}

TEST_F(WindowRecordsTest, HeaderOnlyKinds) {
    const window_records& r = read("CIRLRES4=9\ncirLressigdig=3\nCIRTUBMIN5=4\nCIRCROSSB_DEF2=6\nCIRESMRES_DEF2B1=2\n");
    EXPECT_TRUE(r.circuits.empty());
    EXPECT_EQ(r.open_lumped, (std::array<int, lumped_record_kinds>{}));
    apply_window_records(r, design_objects());
    EXPECT_EQ(design_objects().variant_table(variant_Lres, role_working)[4].nele, 9);
    EXPECT_EQ(design_objects().variant_table(variant_ESMres, role_def2b)[1].nele, 2);
    EXPECT_NE(design_objects().variant_table(variant_Lres, role_working)[4].sigdig, 3);
}

TEST_F(WindowRecordsTest, OpenLumpedBlockSwallowsLaterKeysButNotEarlierOnes) {
    const window_records& r =
        read("CIR3=2\nShowCircuit3=\nActType=4\nCrshuntnew=1p\nlcirinitzoom[3]=1\nhcirdem[3]=240\nOrder=7\n");
    EXPECT_FALSE(r.show_circuit[3]);
    EXPECT_EQ(r.active_code, 0);
    EXPECT_EQ(sink.at("main.Crshunt"), "<unset>");
    // Keys compared before the block keep their meaning inside it.
    EXPECT_EQ(r.lumped_options[3].zoom, 1);
    EXPECT_EQ(state.cir_windows[3].height, 240);
    EXPECT_EQ(sink.at("main.Order"), "7");
    EXPECT_EQ(r.open_lumped[kind_cir], 3);
}

TEST_F(WindowRecordsTest, DistributedHeadersNameWindowsAndTheirBlocksEnd) {
    const window_records& r = read(
        "TRN_DEF2=2\ntrn_defnele=5\nhtrndem[2]=300\nShowCircuit4=\ntrn_defend=\nTRN_DEF0=0\nTRNRES3=3\n"
        "trn_defTRN_CAP2=Distributed Filter 2\ntrn_defTRN_CAP9=x\ntrn_defTRN_CAP5=y\n");
    EXPECT_TRUE(r.line_window_loaded[2]);
    EXPECT_TRUE(r.line_window_loaded[3]);
    EXPECT_FALSE(r.line_window_loaded[0]);
    EXPECT_EQ(r.open_line, (std::array<int, line_record_kinds>{}));
    // Lines that do not begin with "trn" take their own way inside a distributed block.
    EXPECT_EQ(state.trn_windows[2].height, 300);
    EXPECT_TRUE(r.show_circuit[4]);
    EXPECT_EQ(r.line_captions[2], "Distributed Filter 2");
    EXPECT_FALSE(r.line_caption_given[5]);  // no window in slot 5
}

TEST_F(WindowRecordsTest, OptionKeysByIndex) {
    struct row {
        const char* line;
        int slot;
        int cir_init::*number;
        std::uint8_t cir_init::*flag;
        int expected;
    };
    const row rows[] = {
        {"lcirinitzoom[3]=1", 3, nullptr, &cir_init::zoom, 1},
        {"lcirinitzoom[3]=7", 3, nullptr, &cir_init::zoom, 1},
        {"lcirinitbal2check[5]=1", 5, nullptr, &cir_init::bal2check, 1},
        {"lcirinitsigdig[2]=6", 2, &cir_init::sigdig, nullptr, 6},
        {"lcirinitlohimid[8]=-3", 8, &cir_init::lohimid, nullptr, -3},
    };
    for (const row& c : rows) {
        state = design_read_state{};
        const window_records& r = read(std::string(c.line) + "\n");
        const cir_init& b = r.lumped_options[static_cast<std::size_t>(c.slot)];
        EXPECT_EQ(c.number ? b.*c.number : int{b.*c.flag}, c.expected) << c.line;
    }
    state = design_read_state{};
    const window_records& r = read("lcirinitzoom[3]=1\nlcirinitzoom[3]=0\ntrninitlayout[1]=1\ntrninitcupcheck[4]=0\n"
                                   "lcirinitsigdig[9]=6\nlcirinitsigdig=6\nlcirinitsigdig[-1]=6\ntrninitsigdig[2147483647]=6\n");
    EXPECT_EQ(r.lumped_options[3].zoom, 0);
    EXPECT_EQ(r.line_options[1].layout, 1);
    EXPECT_EQ(r.line_options[4].cupcheck, 0);
    for (int s = 0; s < window_record_slots; ++s) {
        EXPECT_NE(r.lumped_options[static_cast<std::size_t>(s)].sigdig, 6) << s;
        EXPECT_NE(r.line_options[static_cast<std::size_t>(s)].sigdig, 6) << s;
    }
    apply_window_records(r, design_objects());
    EXPECT_EQ(trninit[1].layout, 1);
}

TEST_F(WindowRecordsTest, WindowListCaptionsAndRestoreStates) {
    const window_records& r =
        read("ShowCircuit4=anything\nCircap4=Lumped Filter 4\nCircap5=50% of it\nTrncap2=x\nresdef4=1\nresdef5=0\n");
    EXPECT_TRUE(r.show_circuit[4]);
    EXPECT_EQ(r.lumped_captions[4], "Lumped Filter 4");
    EXPECT_EQ(r.lumped_captions[5], "50% of it");
    EXPECT_EQ(r.restore_shown[4], 1);
    EXPECT_EQ(r.restore_shown[5], 0);
    EXPECT_EQ(r.restore_shown[6], -1);
}

TEST_F(WindowRecordsTest, HostileSlotsNumbersAndCaptionsAddressNothing) {
    std::string text;
    for (char c : std::string(":;<=>?9")) {
        text += std::string("CIR_DEF") + c + "=4\n";
        text += std::string("TRN") + c + "=4\n";
        text += std::string("CIRRES") + c + "=4\n";
    }
    text += "ShowCircuit9=\nShowCircuit-1=\nShowCircuit99999999999=\nCircap12=x\nCirccap3=y\nresdef9=1\n";
    // A caption of 1,000 bytes whose 99th byte is inside a two-byte character.
    std::string caption(98, 'a');
    for (int i = 0; i < 451; ++i) caption += "\xC3\xA9";
    text += "Circap2=" + caption + "\n";
    const window_records& r = read(text);
    EXPECT_TRUE(r.circuits.empty());
    EXPECT_TRUE(r.resonator_counts.empty());
    EXPECT_EQ(r.open_lumped, (std::array<int, lumped_record_kinds>{}));
    EXPECT_EQ(r.line_window_loaded, (std::array<bool, window_record_slots>{}));
    EXPECT_EQ(r.show_circuit, (std::array<bool, window_record_slots>{}));
    EXPECT_EQ(r.lumped_captions[2], std::string(98, 'a'));
    for (int s : {0, 1, 3}) EXPECT_TRUE(r.lumped_captions[static_cast<std::size_t>(s)].empty()) << s;
}

TEST_F(WindowRecordsTest, ActivePageKeys) {
    const window_records& r = read("ActType=3\nCrshunt=1p\nOideal=1\nSwDigital=2\nSgain=2.5\n");
    EXPECT_EQ(r.active_code, 3);
    EXPECT_EQ(sink.at("main.Crshunt"), format_value(2e-12L, 4, false, "F"));
    EXPECT_EQ(sink.at("main.Oideal"), "checked");
    EXPECT_EQ(sink.at("main.SwDigital"), "#2");
    EXPECT_EQ(sink.at("main.Sgain"), "2.5");
    read("Crshunt=0\n");
    EXPECT_EQ(sink.at("main.Crshunt"), "0");
    read("Crshuntnew=1p\n");
    EXPECT_EQ(sink.at("main.Crshunt"), "1p");
}

TEST_F(WindowRecordsTest, ActiveWindowRecords) {
    const window_records& r = read(
        "Tom2act_initzoom=1\nTom2act=\nTom2actval=1\nTom2act_def=\nTom2act=\nSwcasact_initsigdig=6\nSwLadact=\n"
        "Tom1actfoo=3\nSwCasact_defval=1\nBridgeTact_initicomp=-2\n");
    EXPECT_TRUE(r.active_loaded[1]);
    EXPECT_TRUE(r.active_loaded[12]);
    EXPECT_FALSE(r.active_loaded[0]);   // "Tom1actfoo" is only taken
    EXPECT_FALSE(r.active_loaded[10]);  // a default-circuit line creates nothing
    EXPECT_EQ(r.active_options[1].zoom, 1);
    EXPECT_EQ(r.active_options[9].sigdig, 6);
    EXPECT_EQ(r.active_options[3].icomp, -2);
    EXPECT_EQ(state.matched_lines, 10);
    apply_window_records(r, design_objects());
    EXPECT_EQ(design_objects().active_blocks[9].sigdig, 6);
}

// A reopened active window's stages get usable op-amp values: a stage without a gain or a
// bandwidth takes them from its frequency, given ones stay; a switched-capacitor window's stages
// all take them and model no op-amps. Both circuits of the window change alike.
TEST(ActiveCircuitCompletion, StagesWithoutOpAmpValuesTakeThemFromTheirFrequency) {
    constexpr long double two_pi = 6.283185307179586476925286766559L;
    for (const bool switched : {false, true}) {
        auto current = std::make_unique<Actcir>();
        auto original = std::make_unique<Actcir>();
        current->nbiq = 2;
        current->addsum = 1;
        current->LAmp = original->LAmp = 1;
        for (int t = 1; t <= 4; ++t) current->stages[t].Wo = 1000.0L * t;
        current->stages[1].Aop = original->stages[1].Aop = 5e5L;  // given
        current->stages[1].lAop = original->stages[1].lAop = 1;
        current->stages[2].Bwp = original->stages[2].Bwp = 3e6L;
        current->stages[2].lBwp = original->stages[2].lBwp = 1;
        original->stages[4].Aop = 7;    // beyond the stages in use
        complete_active_circuits(*current, *original, switched);
        for (const Actcir* a : {current.get(), original.get()}) {
            EXPECT_EQ(a->LAmp, switched ? 0 : 1);
            for (int t = 1; t <= 3; ++t) {
                const astage& st = a->stages[t];
                const bool own_gain = t == 1 && !switched;
                const bool own_bandwidth = t == 2 && !switched;
                EXPECT_EQ(st.Aop, own_gain ? 5e5L : 1000.0L * t * 1e10L / two_pi) << switched << " stage " << t;
                EXPECT_EQ(st.lAop, own_gain ? 1 : 0);
                EXPECT_EQ(st.Bwp, own_bandwidth ? 3e6L : 1.0L) << switched << " stage " << t;
                EXPECT_EQ(st.lBwp, own_bandwidth ? 1 : 0);
            }
        }
        EXPECT_EQ(original->stages[4].Aop, 7);
        EXPECT_EQ(current->stages[4].Aop, 0);
    }
}

// A count from a file beyond the stage table reaches the last stage and no further.
TEST(ActiveCircuitCompletion, AStageCountBeyondTheTableIsHeldToIt) {
    auto current = std::make_unique<Actcir>();
    auto original = std::make_unique<Actcir>();
    current->nbiq = 1 << 30;
    current->addsum = 1;
    complete_active_circuits(*current, *original, false);
    EXPECT_EQ(current->stages[Actcir::max_stage].Bwp, 1.0L);
    current->nbiq = -5;
    current->stages[1].Bwp = 0;
    complete_active_circuits(*current, *original, false);
    EXPECT_EQ(current->stages[1].Bwp, 0);
}

// The lumped tables written as the save writes them read back into the same tables.
TEST_F(WindowRecordsTest, WrittenLumpedRecordsReadBackIntoTheirTables) {
    using namespace record_tests;
    random_values values(80);
    table_t tables[lumped_record_kinds];
    std::string text;
    for (int k = 0; k < lumped_record_kinds; ++k) {
        const std::string_view prefix = lumped_record_prefix(k);
        tables[k] = fresh_table(k == kind_raw ? 2 : 9);
        for (std::size_t s = 0; s < tables[k].size(); ++s) {
            circuit& c = tables[k][s];
            c.nele = 3 + static_cast<int>(s % 3);
            c.val = 1;
            c.mod = 1;  // a user change: the copy tables write whole records
            c.sigdig = 3 + static_cast<int>(s);
            for (int i = 1; i <= c.nele; ++i) c.siz[i] = values.extended();
            c.param = random_block(values);
        }
        const std::uint8_t shown[9] = {0, 0, 1, 0, 0, 1, 0, 0, 0};
        text += write_table(prefix, tables[k], tables[kind_cir], shown);
    }
    const window_records& r = read(text);
    apply_window_records(r, design_objects());
    const std::pair<int, circuit_table*> read_back[] = {{1, &cir_bas}, {2, &cir},      {3, &cir_def},  {4, &cirb},
                                                       {5, &cir_defb}, {6, &cir2b},    {7, &cir_def2b}};
    for (const auto& [k, table] : read_back)
        for (int s : {2, 5})
            EXPECT_EQ(differing_circuit_keys(tables[k][static_cast<std::size_t>(s)], (*table)[s], s), "")
                << lumped_record_prefix(k) << " " << s;
    for (int s : {0, 1})
        EXPECT_EQ(differing_circuit_keys(tables[kind_raw][static_cast<std::size_t>(s)], cir_raw[s], s), "") << "raw " << s;
    EXPECT_EQ(r.open_lumped, (std::array<int, lumped_record_kinds>{}));
}

}  // namespace

namespace window_records_responses_file {

using calvera::file::testing::recording_sink;

// The response windows of the circuit windows: written one line each, read back with their
// places; lines that name no circuit window or no response, or carry no number, are taken and
// change nothing.
TEST(ResponseWindowRecords, WrittenAndReadBackAndHostileLinesDoNothing)
{
    reset_design_data();
    const std::vector<response_window_record> windows = {
        {'L', 1, 0, {420, 640, 200, 300}}, {'T', 8, 6, {300, 500, -20, 10}}, {'A', 12, 7, {0, 0, 0, 0}}};
    const std::string text = response_windows_text(windows);
    EXPECT_EQ(text,
              "CircuitResponseL1_0=420,640,200,300\nCircuitResponseT8_6=300,500,-20,10\nCircuitResponseA12_7=0,0,0,0\n");
    const std::string hostile = "CircuitResponseL0_0=1,1,1,1\nCircuitResponseL9_0=1,1,1,1\nCircuitResponseX1_0=1,1,1,1\n"
                                "CircuitResponseL1_8=1,1,1,1\nCircuitResponseL1_-1=1,1,1,1\nCircuitResponseA15_0=1,1,1,1\n"
                                "CircuitResponse=1\nCircuitResponseL1=1,1,1,1\nCircuitResponseL1_2=garbage\n";
    recording_sink sink;
    design_read_state state;
    read_design_text(text + hostile, sink, state);
    const std::vector<response_window_record>& r = state.circuit_windows.responses;
    ASSERT_EQ(r.size(), 4u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(r[k].kind, windows[k].kind) << k;
        EXPECT_EQ(r[k].slot, windows[k].slot) << k;
        EXPECT_EQ(r[k].which, windows[k].which) << k;
        EXPECT_EQ(r[k].place.height, windows[k].place.height) << k;
        EXPECT_EQ(r[k].place.width, windows[k].place.width) << k;
        EXPECT_EQ(r[k].place.top, windows[k].place.top) << k;
        EXPECT_EQ(r[k].place.left, windows[k].place.left) << k;
    }
    // A place that is no number reads as no place: the window goes to the cascade.
    EXPECT_EQ(r[3].which, 2);
    EXPECT_EQ(r[3].place.height, 0);
    // A file cannot make more windows than there are responses of circuit windows.
    std::string many;
    for (int k = 0; k < 2000; ++k) many += "CircuitResponseL1_0=1,1,1,1\n";
    design_read_state crowded;
    read_design_text(many, sink, crowded);
    EXPECT_LE(crowded.circuit_windows.responses.size(), 8u * (2 * 9 + 15));
    reset_design_data();
}

}  // namespace window_records_responses_file
