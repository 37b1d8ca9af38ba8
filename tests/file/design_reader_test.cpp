// The design file's line loop and key table against a recording sink: the line split, the end
// marker and the user-data rows, the version rules of older files, the keys with rules of their
// own, the index checks, the count checks after the loop and the table's lookup.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "approx/zero_table.h"
#include "design/axis_scaling.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "file/design_reader.h"
#include "file/line_grammar.h"
#include "recording_sink.h"
#include "temp_folder.h"

using namespace calvera::file;

namespace {

using calvera::file::testing::recording_sink;


// The design values these tests touch, back at their load values after each test.
class DesignReaderTest : public ::testing::Test {
protected:
    // Most keys write the program's global design state, while a new fixture and a new sink are
    // built for each test, so only the globals carry over. A key tested here that sets another
    // global needs its reset added, or the value leaks into whichever test runs next.
    void TearDown() override {
        zeros = zerosraw = zeross = polyl();
        for (auto& x : iseq) x = 0;
        for (auto& x : ntcpassN) x = 0;
        for (auto& x : ntcstopN) x = 0;
        ntpass = 0;
        lorderhiset = 0;
        implementation = implementation_flags{};
        // The one load value here that is not zero.
        Rdata.or = -1;
        Rdata.val = 0;
        Rdata.param.tn = 0;
        freqfrez = 0;
        for (auto& x : freqmin) x = 0;
        TRg = TRl = 0;
        rgvalue = rlvalue = 0;
        logdef = 0;
        ETunits = 0;
        cutdel = 0;
    }
    // Each call starts from a fresh state, but the sink belongs to the fixture: values recorded by
    // one read stay visible after the next one in the same test unless the test clears them.
    design_read_state read(const std::string& text) {
        design_read_state state;
        read_design_text(text, sink, state);
        return state;
    }
    recording_sink sink;
};

}  // namespace

TEST_F(DesignReaderTest, LinesSplitAtTheFirstEqualsAndIndexesComeFromTheLastBracket) {
    const design_read_state s = read(
        "F1val=1=2\n"          // a value may hold "=": the key is the text before the first one
        "ZTerm=50 Ohm = Z\n"   // nothing trimmed
        "hcirdem[3]=120\n"
        "hcirdem[3=140\n"      // no closing bracket: index 0
        "wcirdem[ 7 ]=33\n"
        "hactdem[19]=5\n"
        "hactdem[20]=6\n"      // outside the active table
        "hcirdem[9]=7\n"       // outside the lumped table
        "x[1][2]=5\n"
        "[3]=5\n"
        "=7\n"
        "hcirdem[2]\n"         // no "=": not a key line
        "Ripple=\n");
    EXPECT_EQ(sink.at("main.F1"), "1=2");
    EXPECT_EQ(sink.at("main.ZTerm"), "50 Ohm = Z");
    EXPECT_EQ(sink.at("main.Ripple"), "");
    EXPECT_EQ(s.cir_windows[3].height, 120);
    // The key text is cut at the "=", which leaves "hcirdem[3" without its closing bracket. So 140
    // goes to entry 0 and entry 3 keeps the 120 of the line before.
    EXPECT_EQ(s.cir_windows[0].height, 140);
    // Blanks inside the brackets are accepted: "[ 7 ]" gives index 7.
    EXPECT_EQ(s.cir_windows[7].width, 33);
    EXPECT_EQ(s.cir_windows[2].height, 0);
    EXPECT_EQ(s.act_windows[19].height, 5);
    // Thirteen lines go in. The four not counted are "x[1][2]", "[3]" and "=7", which name no key
    // of the table, and "hcirdem[2]", which has no "=". The two whose index is too large still
    // count, because a line is matched by its key before its index is checked.
    EXPECT_EQ(s.matched_lines, 9);  // the lines outside a table are taken, and do nothing
}

TEST_F(DesignReaderTest, TheEndMarkerStopsTheLoopOnlyAsAKeyLine) {
    struct row {
        const char* text;
        bool stops;
    };
    // Order shows whether the loop went on: 3 means the second Order line was never reached, 9
    // means it was. What follows the "=" of the marker does not matter, even when empty, but the
    // key must match in full, so ENDOFDATAX is an ordinary unknown line.
    const row cases[] = {
        {"Order=3\nENDOFDATA=1\nOrder=9\n", true},
        {"Order=3\nENDOFDATA=\nOrder=9\n", true},
        {"Order=3\r\nENDOFDATA=1\r\nOrder=9\r\n", true},
        {"Order=3\nENDOFDATA\nOrder=9\n", false},
        {"Order=3\nENDOFDATA\r\nOrder=9\n", false},
        {"Order=3\nENDOFDATAX=1\nOrder=9\n", false},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.text);
        sink.values.clear();
        const design_read_state s = read(c.text);
        EXPECT_EQ(s.stop_reading, c.stops);
        EXPECT_EQ(sink.at("main.Order"), c.stops ? "3" : "9");
    }
}

TEST_F(DesignReaderTest, UserDataRowsTakeEveryRdataKeyAndTheCountIsHeldAfterTheLoop) {
    const design_read_state s = read(
        "Rdataor=3\nRdataval=2\nRdatatn=0.25\n"
        "Rdataco[2]=1.2345678901234567890123\n"
        "Rdataco[10004]=9\nRdataco[-1]=9\n"
        "Rdatafoo=1\n"  // taken by the group, reaches no other entry
        "RdataOrder=7\n");
    EXPECT_EQ(Rdata.or, 3);
    // Saved as 2 but kept as 1: the value is stored as a flag, not as a number.
    EXPECT_EQ(Rdata.val, 1);
    EXPECT_EQ(Rdata.param.tn, 0.25);
    EXPECT_EQ(Rdata.co[2], 1.2345678901234567890123L);
    // All eight lines count, including the two indexes outside the table and the two names that
    // mean nothing to the group. A line is claimed by its Rdata prefix alone, which is why
    // RdataOrder does not reach main.Order below.
    EXPECT_EQ(s.matched_lines, 8);
    EXPECT_EQ(sink.at("main.Order"), "<unset>");
    read("Rdataor=999999\nzerosor=500\nzerossor=-4\nntpass=40\n");
    // Works on the globals, so it has to come after the read. It pulls each count to the nearest
    // end of its range: 999999 to 5000, 500 to 49, -4 to 0 and 40 to 7.
    validate_design_counts();
    EXPECT_EQ(Rdata.or, 5000);
    EXPECT_EQ(zeros.or, 49);
    // No line of the text names this list: zerosor sets the order of both zeros and zerosraw.
    EXPECT_EQ(zerosraw.or, 49);
    EXPECT_EQ(zeross.or, 0);
    EXPECT_EQ(ntpass, 7);
}

TEST_F(DesignReaderTest, OlderFilesAreReadByTheRulesOfTheirVersion) {
    struct row {
        const char* header;  // the lines before the key
        const char* line;
        const char* control;
        const char* expected;
    };
    // The header must come before the key, since a line is converted by the version read so far. A
    // missing version line is not treated alike by all keys: FilterType is then taken as it stands
    // (10 stays 10), while DigType and ETVo_Select follow the old rules (4 becomes 0, 6 becomes
    // 7). In files before 8.1 minor 19 the filter types rotate, 8 to 9, 9 to 10 and 10 to 8, and
    // 11 is left alone. Before version 12 a dielectric index of 5 stays, 6 moves up by one and 14
    // by two.
    const row cases[] = {
        // "Set 1/4 Len Freq" was on without being saved up to 12.2 minor 7.
        {"Calvera=12.2\n", "Minor=7", "main.ETSetAlias", "checked"},
        {"Calvera=12.2\n", "Minor=8", "main.ETSetAlias", "<unset>"},
        {"Calvera=12.1\n", "Minor=30", "main.ETSetAlias", "checked"},
        {"Calvera=13.3\n", "Minor=1", "main.ETSetAlias", "<unset>"},
        {"", "Minor=1", "main.ETSetAlias", "<unset>"},
        // The filter types 8, 9 and 10 in the older order.
        {"Calvera=8.1\nMinor=18\n", "FilterType=8", "main.FilType", "#9"},
        {"Calvera=8.1\nMinor=19\n", "FilterType=8", "main.FilType", "#8"},
        {"Calvera=8.2\n", "FilterType=8", "main.FilType", "#8"},
        {"Calvera=7.5\n", "FilterType=10", "main.FilType", "#8"},
        {"Calvera=7.5\n", "FilterType=9", "main.FilType", "#10"},
        {"Calvera=7.5\n", "FilterType=11", "main.FilType", "#11"},
        {"", "FilterType=10", "main.FilType", "#10"},
        {"Calvera=x\n", "FilterType=8", "main.FilType", "#9"},  // an unreadable version is 0
        // The digital transformations.
        {"Calvera=7\n", "DigType=4", "main.Digital", "#0"},
        {"Calvera=8\n", "DigType=4", "main.Digital", "#4"},
        {"Calvera=5\n", "DigType=2", "main.Digital", "#3"},
        {"Calvera=5\n", "DigType=0", "main.Digital", "#0"},
        {"Calvera=5\n", "DigType=2147483647", "main.Digital", "#2147483647"},  // no overflow
        {"", "DigType=4", "main.Digital", "#0"},
        // The dielectric list of older files.
        {"Calvera=11\n", "ETVo_Select=6", "main.ETVo_Select", "#7"},
        {"Calvera=12\n", "ETVo_Select=6", "main.ETVo_Select", "#6"},
        {"", "ETVo_Select=6", "main.ETVo_Select", "#7"},
        {"Calvera=11.9\n", "ETVo_Select=14", "main.ETVo_Select", "#16"},
        {"Calvera=11\n", "ETVo_Select=5", "main.ETVo_Select", "#5"},
        // Versions no int holds are read as the newest or as none, without overflow.
        {"Calvera=1e300\n", "ETVo_Select=6", "main.ETVo_Select", "#6"},
        {"Calvera=-1e300\n", "ETVo_Select=6", "main.ETVo_Select", "#7"},
        {"Calvera=nan\n", "ETVo_Select=6", "main.ETVo_Select", "#7"},
        {"Calvera=inf\n", "ETVo_Select=6", "main.ETVo_Select", "#7"},  // not a number it reads
    };
    for (const row& c : cases) {
        SCOPED_TRACE(std::string(c.header) + c.line);
        // Needed for the rows that expect "<unset>": the first row checks ETSetAlias, and the
        // second would still see that value.
        sink.values.clear();
        read(std::string(c.header) + c.line + "\n");
        EXPECT_EQ(sink.at(c.control), c.expected);
    }
    // The FIR choice of an old "DigType" 4.
    sink.values.clear();
    // This one key changes two controls in an old file. The table above holds one control per row,
    // so the second effect is checked here.
    read("Calvera=7\nDigType=4\n");
    EXPECT_EQ(sink.at("main.IIRFIR"), "#1");
}

TEST_F(DesignReaderTest, KeysWithRulesOfTheirOwn) {
    struct row {
        const char* lines;
        const char* control;
        const char* expected;
    };
    // Several keys act on more than their own control. F3val also fills F3a, and a later F3aval
    // replaces that copy without touching F3. HairTune packs two boxes into one number: 3 checks
    // the first, 2 leaves it unchecked and checks the second. The gaus keys select an item only
    // when they are 1, so gaus12=2 does nothing. In "MagGrid1[7]" the digit is the column and the
    // index the row, giving cell 7,1. Key spellings such as ETGoundSide are matched as written,
    // whatever the control is called.
    const row cases[] = {
        {"F3val=1.5\n", "main.F3a", "1.5"},
        {"F3val=1.5\nF3aval=2\n", "main.F3a", "2"},
        {"F3val=1.5\nF3aval=2\n", "main.F3", "1.5"},
        // The saved upper order survives the box's handler.
        {"Order=3\nOrderHi=5\nlorderhiset=0\nparametric=1\n", "main.OrderHi", "5"},
        {"Order=3\nOrderHi=5\nparametric=1\n", "main.Asymmetric", "checked"},
        {"gaus6=0\ngaus12=2\n", "main.GausTrans", "<unset>"},
        {"gaus12=1\n", "main.GausTrans", "#4"},
        {"gaus6=1\n", "main.GausTrans", "#2"},
        {"Custom=1\n", "main.Custom", "#1"},
        {"MagCustom=1\n", "main.Custom", "#1"},
        {"HairTune=3\n", "main.HairTune1", "checked"},
        {"HairTune=2\n", "main.HairTune1", "unchecked"},
        {"HairTune=2\n", "main.HairTune2", "checked"},
        {"ETphystype=-3\n", "main.PhysType", "#0"},
        {"ETGoundSide=1\n", "main.ETGroundSide", "#1"},
        {"ETsego=0.3\n", "main.ETSo", "0.3"},
        {"ZgridCirRSvis=0\n", "main.ZgridCirRS.visible", "0"},
        {"GenBias=1\nGenBias=0\n", "main.GenBias", "unchecked"},
        {"MagGrid1[7]=0.5\n", "main.MagGrid[7,1]", "0.5"},
        {"MagGrid1[100]=0.5\n", "main.MagGrid[100,1]", "<unset>"},
        {"MagGrid0[0]=x\n", "main.MagGrid[0,0]", "<unset>"},
        {"Zerozerostxt3=1.5\n", "zeros.Zero3", "1.5"},
        {"AutoSeq=0\n", "zeros.AutoSequence", "unchecked"},
        {"ETstripthick=2 mil\n", "main.Strip_Thick", "2 mil"},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.lines);
        sink.values.clear();
        read(c.lines);
        EXPECT_EQ(sink.at(c.control), c.expected);
    }
}

TEST_F(DesignReaderTest, DesignValuesTakeTheirKeysAndIndexesOutsideATableDoNothing) {
    const design_read_state s = read(
        "lorderhiset=0.5\nntcpassN[3]=2.5\nntcpassN[16]=9\nntcstopN[-1]=9\n"
        "iseq[20]=4\niseq[21]=5\nfreqfrez=1\nfreqmin[12]=-90\nfreqmin[13]=1\n"
        "trgvalue=50.000000000000000001\nrgvalue=75\nLogdef=1\ncutdel=2.5k\n"
        "StopBand=2\nlpasslossin=1\nnorderhi=4\nETunits=3\nETDistribTopText=Hairpin\nETDistribTop=4\n"
        "lbasicpanel=1\nBasic_TopoActselectText=Sallen Key\n");
    // Anything but zero sets the flag. Cutting 0.5 down to an integer first would give 0.
    EXPECT_EQ(lorderhiset, 1);
    EXPECT_EQ(ntcpassN[3], 2.5L);
    // The rejected indexes 16 and -1 must not have been folded onto an entry inside the table, so
    // every other entry is checked for zero.
    for (int i = 0; i < 16; ++i)
        if (i != 3) {
            EXPECT_EQ(ntcpassN[i], 0.0L) << i;
        }
    EXPECT_EQ(iseq[20], 4);
    EXPECT_EQ(freqfrez, 1);
    EXPECT_EQ(freqmin[12], -90.0);
    EXPECT_EQ(TRg, 50.000000000000000001L);  // the 80-bit value, not a double's
    EXPECT_EQ(rgvalue, 75.0);
    EXPECT_EQ(logdef, 1);
    EXPECT_EQ(sink.at("main.Logdef"), "checked");
    // Numbers may carry a scale suffix: 2.5k is 2500.
    EXPECT_EQ(cutdel, 2500.0L);
    // From here on the values are checked in the returned state instead of a global, so a caller
    // that drops the state loses them.
    EXPECT_EQ(s.saved_stopband_index, 2);
    EXPECT_TRUE(s.saved_passloss_flag);
    EXPECT_EQ(s.saved_norderhi, 4);
    EXPECT_EQ(s.saved_units, 3);
    EXPECT_TRUE(s.units_seen);
    EXPECT_EQ(s.saved_topology_text, "Hairpin");
    EXPECT_EQ(s.saved_topology_index, 4);
    EXPECT_TRUE(s.basic_panel_flag);
    EXPECT_EQ(s.basic_topo_act_text, "Sallen Key");
}

TEST_F(DesignReaderTest, ImplementationKeysSetTheirFlagAndPressTheirButtonInFileOrder) {
    read("passive=0\nactive=1\npassive=1\ntransline=1\n");
    EXPECT_EQ(implementation.passive, 1);
    EXPECT_EQ(implementation.active, 1);
    EXPECT_EQ(implementation.transline, 1);
    // passive=0 stores its flag but presses nothing; only the three keys set to 1 press. The flags
    // are independent, so active stays 1 after passive=1 is read.
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"press 1", "press 0", "press 4"}));
}

TEST_F(DesignReaderTest, ZeroListsFillTheirCoefficientsAndTheCountsStayWithinTheTable) {
    const design_read_state s = read(
        "zerosor=3\nzerosco[1]=1.5\nzerosco[3]=2.5\nzeroscoim[3]=0.25\nzerosraw[2]=7\nzerosco[50]=9\n"
        "zeroscoim[-2]=9\n");
    EXPECT_EQ(zeros.or, 3);
    EXPECT_EQ(zerosraw.or, 3);
    EXPECT_EQ(zeros.co[1], 1.5L);
    EXPECT_EQ(zeros.co[3], 2.5L);
    // Real and imaginary parts share one array, with the imaginary part of entry i at 50 + i, so
    // zeroscoim[3] lands in 53. That is why zerosco[50] has to be refused: it would overwrite the
    // imaginary part of entry 0.
    EXPECT_EQ(zeros.co[53], 0.25L);
    EXPECT_EQ(zeros.co[50], 0.0L);
    EXPECT_EQ(zerosraw.co[2], 7.0L);
    // Only the order is copied to the raw list. The coefficients are not, so the imaginary part
    // set through zeroscoim leaves this slot at zero.
    EXPECT_EQ(zerosraw.co[53], 0.0L);
    EXPECT_FALSE(s.zerossor_seen);
    const design_read_state t = read("zerossor=0\n");
    // The flag records that the line was present, whatever its value, so a saved order of 0 can be
    // told from no line at all.
    EXPECT_TRUE(t.zerossor_seen);
}

TEST_F(DesignReaderTest, TheFirstLineOfAMatchingGridEmptiesThatGridAlone) {
    // The index packs a cell as row * 100000 + column: 100002 is row 1, column 2, and 200001 is
    // row 2, column 1.
    read("ZTgrid[100002]=x\nZTgrid[200001]=y\n");
    EXPECT_EQ(sink.at("main.ZTgrid[1,2]"), "x");
    EXPECT_EQ(sink.at("main.ZTgrid[2,1]"), "y");
    EXPECT_EQ(sink.at("main.ZTgrid[199,0]"), "");  // emptied by the first line only
    EXPECT_EQ(sink.at("main.ZTgrid[0,0]"), "<unset>");
    EXPECT_EQ(sink.at("main.Zgrid[1,1]"), "<unset>");
    int empties = 0;
    // A recorded call that starts with the grid's name and ends in "=" is a cell written with
    // empty text.
    for (const std::string& call : sink.calls)
        if (call.rfind("main.ZTgrid[", 0) == 0 && call.back() == '=') ++empties;
    // Rows 1 to 199 of three columns, 597 cells, emptied once. Were the second line to empty the
    // grid again, the count would double and the "x" of the first line would be lost.
    EXPECT_EQ(empties, 199 * 3);
    sink.values.clear();
    // 15000000 unpacks to row 150, column 0, and 100005 to row 1, column 5. Both are refused, as
    // is the negative index, and the valid line after them is still taken.
    read("Zgrid[100001]=50\nZgrid[15000000]=1\nZgrid[100005]=1\nZgrid[-3]=1\nZgrid[100000]=1G\n");
    EXPECT_EQ(sink.at("main.Zgrid[1,1]"), "50");
    EXPECT_EQ(sink.at("main.Zgrid[1,0]"), "1G");
    EXPECT_EQ(sink.at("main.Zgrid[150,0]"), "<unset>");
}

TEST_F(DesignReaderTest, PanelRowsTakeLengthsInTheUnitShownAndOtherRowsAsTheyStand) {
    struct row {
        bool distributed;
        int unit;
        const char* line;
        const char* cell;
        const char* expected;
    };
    // Lengths are saved in metres: 0.0005 m is 19.685 mil, shown as 19.69 mil. For
    // Basic_requirements the transline flag decides whether row 5 is a length; for
    // Basic_requiresav the row decides, so row 4 is converted and row 7 is not, even without that
    // flag. Both requiresav keys write the same cell.
    const row cases[] = {
        {true, 3, "Basic_requirements[5]=0.0005", "panel.Requirements[5,1]", "19.69 mil"},
        {true, 2, "Basic_requirements[5]=0", "panel.Requirements[5,1]", "0"},  // not multiplied
        {false, 0, "Basic_requirements[5]=0.001", "panel.Requirements[5,1]", "0.001"},
        {true, 0, "Basic_requirements[9]=1", "panel.Requirements[9,1]", "<unset>"},
        {true, 0, "Basic_requirements[0]=1", "panel.Requirements[0,1]", "<unset>"},
        {false, 0, "Basic_requiresav[4]=0.002", "panel.RequireSav[4,1]", "2 mm"},
        {false, 0, "Basic_requiresav2[4]=0.002", "panel.RequireSav[4,1]", "2 mm"},
        {false, 1, "Basic_requiresav[7]=0.002", "panel.RequireSav[7,1]", "0.002"},
        {false, 0, "Basic_LowPassRequire[5]=-3", "panel.LowPassRequire[5,1]", "-3"},
        {false, 0, "Basic_LowPassRequire[6]=-3", "panel.LowPassRequire[6,1]", "<unset>"},
        {false, 0, "Basic_ForceOrderE=0", "panel.ForceOrder.enabled", "0"},
        {false, 0, "MinBasicFreq=1k", "panel.Minf", "1k"},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.line);
        sink.values.clear();
        implementation.transline = c.distributed ? 1 : 0;
        // Built by hand instead of through read(), because the unit must be in the state before
        // the line is handled.
        design_read_state state;
        state.panel_unit = c.unit;
        read_design_line(c.line, sink, state);
        EXPECT_EQ(sink.at(c.cell), c.expected);
    }
    // Without the panel only the open-panel flag is taken.
    sink.panel = false;
    sink.values.clear();
    const design_read_state s = read("lbasicpanel=1\nBasic_requirements[2]=5\n");
    EXPECT_TRUE(s.basic_panel_flag);
    EXPECT_EQ(sink.at("panel.Requirements[2,1]"), "<unset>");
}

TEST_F(DesignReaderTest, OlderAndForeignTextReadsLikeTheOriginal) {
    // Windows-1252 text and CRLF line ends.
    read("ZTerm=50 \x80\r\nOrder=7\r\n");
    // Byte 0x80 is the euro sign in Windows-1252 and reaches the sink as UTF-8. The carriage
    // return is dropped from the value, or the next check would see "7\r".
    EXPECT_EQ(sink.at("main.ZTerm"), "50 \u20ac");
    EXPECT_EQ(sink.at("main.Order"), "7");
}

TEST_F(DesignReaderTest, AFileHoldsADesignWhenOneLineIsAKeyOfTheTable) {
    EXPECT_FALSE(holds_design_keys(""));
    EXPECT_FALSE(holds_design_keys("\n\n\r\n"));
    // The literal is split after \x7f because E is a hex digit and would be read as part of the
    // escape. The zero bytes inside are why the string is built with an explicit length, less one
    // for the terminator.
    static constexpr char binary[] = "\x7f" "ELF\x02\x01\x01\0\0\0=\xff\xfe";
    EXPECT_FALSE(holds_design_keys(std::string(binary, sizeof binary - 1)));
    EXPECT_FALSE(holds_design_keys("title=notes\nfoo=1\n"));
    // The end marker stops this search too, so a key after it does not count.
    EXPECT_FALSE(holds_design_keys("ENDOFDATA=1\nOrder=3\n"));
    EXPECT_TRUE(holds_design_keys("Calvera=13.3\n"));
    EXPECT_TRUE(holds_design_keys("garbage\nOrder=3\n"));
    EXPECT_TRUE(holds_design_keys("Rdataor=2\n"));
}

TEST_F(DesignReaderTest, TheLookupFindsTheEntryTheComparisonChainFinds) {
    const std::vector<design_table_key> keys = design_table_keys();
    // Guards the loop below, which would pass without checking anything if the list came back
    // empty.
    ASSERT_GT(keys.size(), 400u);
    for (const design_table_key& k : keys) {
        const std::string key(k.key);
        const std::string indexed = key + "[3]";
        SCOPED_TRACE(key);
        // The linear search serves as the reference. Both functions take the whole key and the
        // part before its bracket, and they have to agree with and without an index, including
        // when neither finds an entry.
        EXPECT_EQ(design_table_entry(key, key), design_table_entry_linear(key, key));
        EXPECT_EQ(design_table_entry(indexed, key), design_table_entry_linear(indexed, key));
        // Agreement alone would also hold if both searches returned -1, so each key must be found
        // in the form its entry expects.
        EXPECT_GE(design_table_entry(k.indexed ? indexed : key, key), 0);
        // A prefixed key may or may not name another entry; only the agreement of the two searches
        // is required.
        for (const char* prefix : {"gs", "gz", "cir", "trn"}) {
            const std::string p = prefix + key;
            EXPECT_EQ(design_table_entry(p, p), design_table_entry_linear(p, p));
        }
    }
    // A key no entry names, and a plain key written with an index.
    EXPECT_EQ(design_table_entry("Orders", "Orders"), -1);
    EXPECT_EQ(design_table_entry_linear("Orders", "Orders"), -1);
    // A plain entry compares the whole key, so a known name with an index after it is not found.
    EXPECT_EQ(design_table_entry("Order[2]", "Order"), -1);
}

class DesignFileBytesTest : public TempFolderTest {};

TEST_F(DesignFileBytesTest, AFileIsReadWholeUpToTheLimitAndRefusedBeyondIt) {
    const std::string small = (dir_ / "small.ftr").string();
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // they are read back. Binary mode keeps the CRLF and LF ends as written, and file_bytes must
    // return them unchanged.
    std::ofstream(small, std::ios::binary) << "Calvera=13.3\r\nOrder=3\n";
    EXPECT_EQ(file_bytes(small), std::optional<std::string>("Calvera=13.3\r\nOrder=3\n"));
    EXPECT_EQ(file_bytes((dir_ / "missing.ftr").string()), std::nullopt);
    EXPECT_EQ(file_bytes(dir_.string()), std::nullopt);  // a folder
    // One byte beyond the limit (a sparse file: nothing is written).
    const std::string large = (dir_ / "large.ftr").string();
    // Creates the file with a single byte, since resize_file needs an existing file to extend.
    std::ofstream(large, std::ios::binary).put('\n');
    std::filesystem::resize_file(large, longest_file + 1);
    EXPECT_EQ(file_bytes(large), std::nullopt);
    // Cut back to exactly the limit, which is still accepted; the refusal starts one byte later.
    std::filesystem::resize_file(large, longest_file);
    const std::optional<std::string> at_limit = file_bytes(large);
    ASSERT_TRUE(at_limit);
    EXPECT_EQ(at_limit->size(), longest_file);
    // One line end followed by zero bytes: the key search has to get through a file of the
    // greatest length and find nothing.
    EXPECT_FALSE(holds_design_keys(*at_limit));
}
