// The design file's text: the specification section read from a window's controls, the closing
// keys and the failure-report tail of the support file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "approx/zero_table.h"
#include "design/axis_scaling.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "file/design_file.h"
#include "file/line_grammar.h"
#include "platform/controls.h"
#include "platform/controls_grids.h"
#include "temp_folder.h"

using namespace calvera::file;

namespace {

// Splits at '\n' without inventing a last entry: "a\nb\n" and "a\nb" both give two lines, an empty
// text gives none, and a blank line inside the text stays as an empty string. A '\r' would stay on
// its line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        // Steps over the line end. When the last line has none, end is the text's size, so start
        // lands one past it and the loop stops.
        start = end + 1;
    }
    return out;
}

// The values of every line with this key, in file order.
std::vector<std::string> values(const std::string& text, const std::string& key) {
    // The vector tells three cases apart that the tests rely on: no line with the key gives an
    // empty vector, "Ripple=" gives one empty string, and a key written twice gives two entries.
    std::vector<std::string> out;
    // The '=' belongs to the comparison, so one key cannot match a longer one: "norder" does not
    // pick up "norderhi=3", where an 'h' follows instead of '='.
    for (const std::string& line : lines(text))
        if (line.compare(0, key.size() + 1, key + "=") == 0) out.push_back(line.substr(key.size() + 1));
    return out;
}

// Puts the design values the tests touch back to their load values.
struct design_values_reset {
    // These values are globals shared by the tests of this program, so the reset sits in a
    // destructor: it also runs when an ASSERT leaves a test early. It sets nothing on
    // construction. A test that sets a further global must add it here or restore it itself, as
    // some tests below do with a local struct.
    ~design_values_reset() {
        lhavecir = lhavetrn = lgsplaneup = 0;
        itype = itypes = norder = norderhi = 0;
        ntpass = 0;
        for (auto& x : ntcpassN) x = 0;
        for (auto& x : ntcstopN) x = 0;
        // A class flag left set would change filter_class_code() in a later test, which expects 0
        // with no flag set.
        lopas = hipas = bpass = bstop = diplex = diplex2 = diplexN = lopasN = hipasN = bpassN = bstopN = 0;
        passf = 0;
        stoprip = 0;
    }
};

}  // namespace

// Two rules overlap on norderhi. A non-zero value gets a line of its own, and the group that
// lgsplaneup opens writes it again whatever it is. So 3 with the group gives two lines, 2 without
// the group gives one, and 0 with the group gives one "norderhi=0".
TEST(DesignFileClosing, TheRealTimeGroupWritesNorderhiTwiceAndItypesOnlyWhenItDiffers) {
    design_values_reset reset;
    struct row {
        std::uint8_t cir, trn, splane;
        int type, types, order, orderhi;
        const char* expected;
    };
    // The first row has nothing to report and must give an empty text, even though itype and
    // norder are set: those two are written just with lgsplaneup. The last row is the one where
    // itypes (4) differs from itype (2) and so gets its line.
    const row cases[] = {
        {0, 0, 0, 3, 3, 5, 0, ""},
        {1, 0, 0, 3, 3, 5, 0, "lhavecir=1\n"},
        {0, 1, 0, 3, 3, 5, 2, "lhavetrn=1\nnorderhi=2\n"},
        {0, 0, 1, 3, 3, 5, 3, "lgsplaneup=1\nitype=3\nnorder=5\nnorderhi=3\nnorderhi=3\n"},
        {0, 0, 1, 2, 4, 7, 0, "lgsplaneup=1\nitype=2\nitypes=4\nnorder=7\nnorderhi=0\n"},
    };
    for (const row& c : cases) {
        lhavecir = c.cir;
        lhavetrn = c.trn;
        lgsplaneup = c.splane;
        itype = c.type;
        itypes = c.types;
        norder = c.order;
        norderhi = c.orderhi;
        EXPECT_EQ(design_closing_text(), c.expected) << int(c.splane) << " " << c.orderhi;
    }
}

// Without a dot the whole text counts as the minor version, so "13" gives "13", while a dot at the
// very end leaves nothing after it and gives an empty text.
TEST(DesignFileHeader, MinorIsTheTextAfterTheLastDotAndTheClassCodeTakesTheLastMatch) {
    EXPECT_EQ(minor_version("13.3.1"), "1");
    EXPECT_EQ(minor_version("13"), "13");
    EXPECT_EQ(minor_version("13.3."), "");
    design_values_reset reset;
    EXPECT_EQ(filter_class_code(), 0);  // no flag set
    struct row {
        std::uint8_t* flag;
        int code;
    };
    // Plain and N flags of one class share a code, as do the diplex variants. Each flag is set
    // alone and cleared again before the next, because a flag left on could decide the following
    // row's code.
    const row cases[] = {{&lopas, 0}, {&hipasN, 1}, {&bpass, 2}, {&bstopN, 3}, {&diplex2, 4}, {&diplexN, 4}};
    for (const row& c : cases) {
        *c.flag = 1;
        EXPECT_EQ(filter_class_code(), c.code);
        *c.flag = 0;
    }
    // With both flags on, 2 would be the answer if the first match won; 4 shows that the search
    // goes on to the diplex flags.
    bpass = diplex = 1;  // a later match replaces an earlier one
    EXPECT_EQ(filter_class_code(), 4);
}

// A main window with a few of its controls, named as the program names them.
class DesignSectionTest : public ::testing::Test {
protected:
    // Two empty forms stand in for the main window and the zero dialog; each test adds just the
    // controls it needs. The member named zeros hides the global zero list inside the tests, which
    // is why they write ::zeros for the global.
    TForm window{nullptr};
    TForm zeros{nullptr};
    // Declared after the forms, so it is destroyed first: the globals are back at their load
    // values before the forms go.
    design_values_reset reset;

    // Makes a control under the given form and names it. The name is what ties a control to its
    // key in the file, so a misspelt one acts like a control the window lacks. The returned
    // pointer is for setting values; the tests do not delete it.
    template <class T>
    T* add(TComponent& owner, const char* name) {
        auto* c = new T(&owner);
        c->SetName(name);
        return c;
    }
    // Builds the specification section from the current state of the forms and globals, so a test
    // can change a control and call it again. The zero dialog is passed as null unless asked for.
    // The 7 and 2 are plain markers that come back as Zeronordertot and Zeronseqtot.
    std::string text(bool with_zeros = false) {
        design_file_sources s;
        s.main = &window;
        s.zeros_dialog = with_zeros ? &zeros : nullptr;
        s.zeros_total_order = 7;
        s.zeros_sequence_total = 2;
        s.version = "13.3";
        s.full_version = "13.3.1";
        return design_specification_text(s);
    }
};

// Control names and keys differ: FilType is written as FilterType, and F1 as F1val. The edit's
// text goes out as typed, unit included, not as a converted number.
TEST_F(DesignSectionTest, ProductLineFirstThenControlsAsTheUserLeftThem) {
    auto* type = add<TRadioGroup>(window, "FilType");
    for (const char* item : {"Gaussian", "Bessel", "Butterworth"}) type->Items()->Add(item);
    type->SetItemIndex(2);
    add<TEdit>(window, "F1")->SetText("1.5 GHz");
    add<TCheckBox>(window, "Logdef")->SetChecked(true);
    add<TEdit>(window, "Ripple")->SetText("");
    const std::string t = text();
    const auto all = lines(t);
    // An ASSERT rather than an EXPECT, because the checks below index the first four lines.
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(all[0], "Calvera=13.3");
    EXPECT_EQ(all[1], "Minor=1");
    // The header announces the end line that closes the design.
    EXPECT_EQ(all[2], "EndLine=ENDOFDATA");
    EXPECT_EQ(all[3], "FilterType=2");
    EXPECT_EQ(values(t, "F1val"), std::vector<std::string>{"1.5 GHz"});
    EXPECT_EQ(values(t, "Logdef"), std::vector<std::string>{"1"});
    // An edit that exists but is empty still writes its key, so an emptied box can be told from a
    // missing one.
    EXPECT_EQ(values(t, "Ripple"), std::vector<std::string>{""});
    // A control the window lacks writes no line.
    EXPECT_TRUE(values(t, "OrderHi").empty());
}

TEST_F(DesignSectionTest, DefaultsThatAreNotWrittenAndTheKeysWrittenTwice) {
    // Equdb at "3.010", Equw ticked and Interp at item 1 are the defaults here, and a default
    // writes no line. Other values of Equdb and Interp are tried at the end of the test.
    auto* equdb = add<TEdit>(window, "Equdb");
    equdb->SetText("3.010");
    add<TCheckBox>(window, "Equw")->SetChecked(true);
    add<TCheckBox>(window, "Invarmod")->SetChecked(true);
    auto* interp = add<TRadioGroup>(window, "Interp");
    interp->Items()->Add("Cubic");
    interp->Items()->Add("Linear");
    interp->SetItemIndex(1);
    for (const char* name : {"DataTrans", "DataTrans2", "DataTrans3"}) add<TCheckBox>(window, name)->SetChecked(true);
    auto* complex = add<TCheckBox>(window, "ComplexCir");
    complex->SetChecked(false);
    std::string t = text();
    EXPECT_TRUE(values(t, "Equdb").empty());
    EXPECT_TRUE(values(t, "Equw").empty());
    EXPECT_TRUE(values(t, "interp").empty());
    // The key stands in the section twice with the same value; a single line would fail here.
    EXPECT_EQ(values(t, "Invarmod"), (std::vector<std::string>{"1", "1"}));
    // Written in both states, so that unticked reopens unticked.
    EXPECT_EQ(values(t, "ComplexCir"), std::vector<std::string>{"0"});
    // The "=1\n" in the search keeps "datatrans" from matching "datatrans2". Asserting d3 is
    // enough: npos is the largest size_t, so a missing first or second key fails one of the two
    // order checks.
    const std::size_t d1 = t.find("datatrans=1\n"), d2 = t.find("datatrans2=1\n"), d3 = t.find("datatrans3=1\n");
    ASSERT_NE(d3, std::string::npos);
    EXPECT_LT(d1, d2);
    EXPECT_LT(d2, d3);

    equdb->SetText("2.5");
    interp->SetItemIndex(0);
    t = text();
    EXPECT_EQ(values(t, "Equdb"), std::vector<std::string>{"2.5"});
    EXPECT_EQ(values(t, "interp"), std::vector<std::string>{"0"});
}

// A Zgrid index is row * 100000 + column, so column 2 of row 4 becomes 400002. One filled cell
// makes the whole row go out, empty cells included, while a row without text is skipped and does
// not shift the later indexes. MagGrid instead has one key per column, indexed by the row alone.
TEST_F(DesignSectionTest, GridsWriteEveryRowHoldingTextUnderItsOwnIndex) {
    auto* z = add<TStringGrid>(window, "Zgrid");
    z->SetColCount(3);
    z->SetRowCount(6);
    // SetCells takes the column first, then the row, the reverse of the order in the written
    // index.
    z->SetCells(0, 1, "1000");
    z->SetCells(1, 1, "50");
    z->SetCells(0, 2, "0");
    // row 3 empty: the rows after it are kept
    z->SetCells(0, 4, ".5");
    z->SetCells(2, 4, "j10");
    auto* mag = add<TStringGrid>(window, "MagGrid");
    mag->SetColCount(2);
    mag->SetRowCount(5);
    mag->SetCells(0, 1, "0");  // the DC row of a custom magnitude table
    mag->SetCells(1, 1, "-3");
    mag->SetCells(0, 3, "1e9");
    mag->SetCells(1, 3, "-40");
    const std::string t = text();
    const std::vector<std::string> expected_z = {"Zgrid[100000]=1000", "Zgrid[100001]=50",  "Zgrid[100002]=",
                                                 "Zgrid[200000]=0",    "Zgrid[200001]=",    "Zgrid[200002]=",
                                                 "Zgrid[400000]=.5",   "Zgrid[400001]=",    "Zgrid[400002]=j10"};
    std::vector<std::string> got_z, got_mag;
    for (const std::string& line : lines(t)) {
        // rfind with position 0 tests for a prefix. The bracket keeps out other grids whose names
        // begin with Zgrid, such as ZgridCirRS.
        if (line.rfind("Zgrid[", 0) == 0) got_z.push_back(line);
        if (line.rfind("MagGrid", 0) == 0) got_mag.push_back(line);
    }
    EXPECT_EQ(got_z, expected_z);
    EXPECT_EQ(got_mag, (std::vector<std::string>{"MagGrid0[1]=0", "MagGrid1[1]=-3", "MagGrid0[3]=1e9", "MagGrid1[3]=-40"}));
}

// Two number forms meet here. passf and the band tables use a short form without a leading zero
// and with a dot kept after whole numbers (".1", "1000000000."), while stoprip has a fixed 18
// decimals in exponent form.
TEST_F(DesignSectionTest, DesignValuesInTheirFormsAndTheMultiBandTables) {
    passf = 1.25L;
    stoprip = 40.5;
    // With two pass bands the last index written is 2 * 2 + 1 = 5, so ntcstopN[5] appears and
    // ntcpassN[6] does not.
    ntpass = 2;
    ntcpassN[0] = 1e9L;
    ntcpassN[3] = 2e9L;
    ntcstopN[5] = 0.1L;
    ntcpassN[6] = 7;  // beyond 2 ntpass + 1: not written
    const std::string t = text();
    EXPECT_EQ(values(t, "passf"), std::vector<std::string>{"1.25"});
    EXPECT_EQ(values(t, "stoprip"), std::vector<std::string>{"4.050000000000000000e+01"});
    EXPECT_EQ(values(t, "ntpass"), std::vector<std::string>{"2"});
    std::vector<std::string> table;
    for (const std::string& line : lines(t))
        if (line.rfind("ntc", 0) == 0) table.push_back(line);
    // Entries 1, 2 and 4 are zero and write no line, so the indexes in the file may have gaps.
    EXPECT_EQ(table, (std::vector<std::string>{"ntcpassN[0]=1000000000.", "ntcpassN[3]=2000000000.", "ntcstopN[5]=.1"}));
}

// Unlike an empty edit of the main window, an empty box of this dialog leaves no line at all; the
// box number stays in the key, so Zero3 remains 3 although Zero2 is empty.
TEST_F(DesignSectionTest, TheZeroDialogWritesOnlyFilledBoxes) {
    auto* format = add<TRadioGroup>(zeros, "ZeroFormat");
    format->Items()->Add("Ratio");
    format->Items()->Add("Frequency");
    format->SetItemIndex(1);
    for (int k = 1; k <= 10; ++k) add<TEdit>(zeros, ("Zero" + std::to_string(k)).c_str());
    // The cast holds because the loop above made every box of this name as a TEdit.
    static_cast<TEdit*>(zeros.FindComponent("Zero1"))->SetText("2.5");
    static_cast<TEdit*>(zeros.FindComponent("Zero3"))->SetText("1.2 GHz");
    const std::string t = text(true);
    EXPECT_EQ(values(t, "ZeroFormat"), std::vector<std::string>{"1"});
    EXPECT_EQ(values(t, "Zeronordertot"), std::vector<std::string>{"7"});
    EXPECT_EQ(values(t, "Zeronseqtot"), std::vector<std::string>{"2"});
    EXPECT_EQ(values(t, "Zerozerostxt1"), std::vector<std::string>{"2.5"});
    EXPECT_TRUE(values(t, "Zerozerostxt2").empty());
    EXPECT_EQ(values(t, "Zerozerostxt3"), std::vector<std::string>{"1.2 GHz"});
    EXPECT_TRUE(values(text(false), "ZeroFormat").empty());
}

TEST_F(DesignSectionTest, EveryLineIsOneKeyValueLineTheGrammarReads) {
    // A line end inside an edit's text would split the entry and leave "line two" as a line
    // without a key. It is written as a space instead.
    add<TEdit>(window, "F1")->SetText("line one\nline two");
    const std::string t = text() + design_closing_text();
    EXPECT_EQ(values(t, "F1val"), std::vector<std::string>{"line one line two"});
    for (const std::string& line : lines(t)) {
        const auto parsed = split_design_line(line);
        ASSERT_TRUE(parsed.has_value()) << line;
        EXPECT_FALSE(parsed->key.empty()) << line;
    }
}

class FailureTailTest : public TempFolderTest {};

// The files are put in out of name order, so the expected order must come from the tail itself and
// not from their creation.
TEST_F(FailureTailTest, CopiesEveryIniFileInNameOrderByteForByte) {
    auto put = [this](const char* name, const std::string& bytes) {
        // Binary mode keeps "\r\n" as it is on every platform. The stream is a temporary, closed
        // at the end of the statement, so the bytes are on file before the tail is read.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    };
    put("registry.ini", "a=1\r\nb=2");
    put("filelist.ini", "/home/u/lp.ftr\n/home/u/bp.ftr");
    put("notes.txt", "not copied");
    put("upper.INI", "not copied: the suffix is lower case");
    // A folder whose name ends in .ini must not be taken for a settings file.
    std::filesystem::create_directory(dir_ / "folder.ini");
    // Nothing is added after a file's last byte: filelist.ini has no final line end, so the first
    // of the three '\n' before the next title ends its last line.
    const std::string tail = failure_report_tail(84, dir_.string() + "/");
    EXPECT_EQ(tail,
              "ifailpont=84\n"
              "\n\n\n*** ini_file_name=filelist.ini ***\n/home/u/lp.ftr\n/home/u/bp.ftr"
              "\n\n\n*** ini_file_name=registry.ini ***\na=1\r\nb=2");
}

// A settings file beyond the reader's bound is left out like one that cannot be opened: the
// support file never grows by hundreds of megabytes.
TEST_F(FailureTailTest, AFileBeyondTheReadersBoundIsLeftOut) {
    std::ofstream(dir_ / "calvera.ini", std::ios::binary) << "Order=3\n";
    std::ofstream(dir_ / "sonnetoptions.ini", std::ios::binary) << "";
    // Sets the length to 300 MiB without the test writing that much data.
    std::filesystem::resize_file(dir_ / "sonnetoptions.ini", std::uintmax_t{300} << 20);
    EXPECT_EQ(failure_report_tail(7, dir_.string() + "/"),
              "ifailpont=7\n\n\n\n*** ini_file_name=calvera.ini ***\nOrder=3\n");
}

// A folder that does not exist is no error: the tail is then just the fail point's line.
TEST_F(FailureTailTest, AMissingFolderGivesTheTwoKeysOnly) {
    EXPECT_EQ(failure_report_tail(3, (dir_ / "missing").string()), "ifailpont=3\n");
}

TEST_F(DesignSectionTest, ZeroListsPositionsTerminationsAndComplexGrids) {
    struct restore {
        // Clears the shared lists and terminations even if a check throws or ends the test early;
        // design_values_reset does not cover them.
        ~restore() {
            ::zeros.or = zerosraw.or = zeross.or = 0;
            for (auto& x : ::zeros.co) x = 0;
            for (auto& x : zerosraw.co) x = 0;
            for (auto& x : zeross.co) x = 0;
            for (auto& x : iseq) x = 0;
            rgvalue = rlvalue = rgrovalue = 0;
            TRg = TRl = 0;
        }
    } at_end;
    ::zeros.or = 2;
    ::zeros.co[1] = 2.5L;
    ::zeros.co[2] = -1.5L;
    ::zeros.co[2 + zero_table_capacity] = 0.75L;
    // The raw list has the layout of ::zeros: real parts from index 1, and the imaginary part of
    // zero k at k + zero_table_capacity. Zero 2 has one and zero 1 does not, so just zeroscoim[2]
    // and zerosrawim[2] are expected.
    zerosraw.co[1] = 2.5e9L;
    zerosraw.co[2] = -1.5e9L;
    zerosraw.co[2 + zero_table_capacity] = 7.5e8L;
    iseq[2] = 3;
    rgvalue = 50;
    rlvalue = 75;
    TRg = 50;
    TRl = 0.1L;
    add<TCheckBox>(zeros, "AutoSequence")->SetChecked(true);
    auto* rs = add<TStringGrid>(window, "ZgridCirRS");
    rs->SetColCount(3);
    rs->SetRowCount(4);
    rs->SetCells(0, 2, "1e9");  // row 1 empty: row 2 is still written
    rs->SetCells(1, 2, "50");
    design_file_sources s;
    s.main = &window;
    s.zeros_dialog = &zeros;
    const std::string all = design_zeros_and_terminations_text(s);
    // The distributed settings come before the zeros and have their own test, so the comparison
    // starts at the first zero. If that key were missing, substr would throw and the test would
    // fail.
    const std::string t = all.substr(all.find("zerosco[1]"));
    // An exact comparison, so it fixes the order of the groups as well as their values. The lumped
    // part is taken from lumped_windows_text itself: this test fixes where it stands, not what it
    // holds.
    EXPECT_EQ(t,
              "zerosco[1]=2.5\nzerosraw[1]=2500000000.\n"
              "zerosco[2]=-1.5\nzerosraw[2]=-1500000000.\nzeroscoim[2]=.75\nzerosrawim[2]=750000000.\n"
              "iseq[2]=3\nAutoSeq=1\n"
              "rofreqfrez=0\nfreqfrez=0\ntimefrez=0\nplanefrez=0\nplanezfrez=0\nzinfrez=0\n"
              "rgrovalue=0.000000000000000000e+00\nrgvalue=5.000000000000000000e+01\n"
              "rlvalue=7.500000000000000000e+01\ntrgvalue=50.\ntrlvalue=.1\n" +
                  // No lumped window shown: only the raw pair's two records.
                  lumped_windows_text({}) +
              "ZgridCirRS[200000]=1e9\nZgridCirRS[200001]=50\nZgridCirRS[200002]=\n");
}

TEST_F(DesignSectionTest, DoublesAreWrittenAsPrintfWritesThem) {
    struct restore {
        ~restore() { stopfreq = setatten = 0; }
    } at_end;
    // The values strain the formatting: a negative one with a three-digit exponent, a fraction
    // with no finite binary form, an integer beyond the 53 bits of a double, and the smallest
    // subnormal.
    for (double x : {6.283185307179586e9, -1e-300, 1.0 / 3.0, 123456789012345678.0, 5e-324}) {
        stopfreq = x;
        setatten = x;
        char e[64], g[64];
        // stopfreq is held to 18 decimals in exponent form and setatten to 16 significant digits.
        // printf supplies the expected texts, so the writer must agree with it character by
        // character.
        std::snprintf(e, sizeof e, "%.18e", x);
        std::snprintf(g, sizeof g, "%.16g", x);
        const std::string t = text();
        EXPECT_EQ(values(t, "stopfreq"), std::vector<std::string>{e});
        EXPECT_EQ(values(t, "setatten"), std::vector<std::string>{g});
    }
}

// The distributed settings come first in the section: the line values, the options by name,
// the distributed termination box (its order edits load first) and the length unit.
TEST_F(DesignSectionTest, LineSettingsTerminationBoxAndLengthUnit) {
    struct restore {
        ~restore() {
            Tnull = TRo = TRl = 0;
            Tcomb = 0;
            ETunits = 0;
        }
    } at_end;
    // The text expected below ends in 586411, not 586000: those are the digits of the nearest
    // double, although the literal is a long double.
    Tnull = 6.283185307179586e9L;
    TRo = 0.5L;
    TRl = 50;
    Tcomb = 1;
    ETunits = 2;
    add<TEdit>(window, "ETnull")->SetText("2 GHz");
    add<TCheckBox>(window, "ETCover")->SetChecked(true);
    auto* phys = add<TRadioGroup>(window, "PhysType");
    for (const char* item : {"RGLC", "Stripline", "Microstrip", "Suspend"}) phys->Items()->Add(item);
    phys->SetItemIndex(2);
    auto* top = add<TComboBox>(window, "ETDistribTop");
    for (const char* item : {"Stepped Z", "Hairpin"}) top->Items()->Add(item);
    top->SetItemIndex(1);
    auto* zdef = add<TRadioGroup>(window, "ZdefTrnRS");
    for (const char* item : {"Polar", "Cartesian", "Parallel", "Real"}) zdef->Items()->Add(item);
    zdef->SetItemIndex(1);  // the usual choice: no item key
    add<TEdit>(window, "ZorTrnRS")->SetText("3");
    add<TEdit>(window, "ZorTrnRL")->SetText("4");
    add<TCheckBox>(window, "ZTrnRLcomp")->SetChecked(true);
    add<TCheckBox>(window, "ZtuneTrn")->SetChecked(false);
    auto* hidden = add<TEdit>(window, "ETRgz");
    hidden->SetVisible(false);
    design_file_sources s;
    s.main = &window;
    const std::string t = design_zeros_and_terminations_text(s);
    // Finding the text at position 0 shows that the section begins with these lines. Dnull was not
    // set, yet its zero is written.
    EXPECT_EQ(t.rfind("Tnull=6.283185307179586411e+09\nDnull=0.000000000000000000e+00\nTRo=5.000000000000000000e-01\n", 0), 0u) << t;
    EXPECT_EQ(values(t, "TRl"), std::vector<std::string>{"5.000000000000000000e+01"});
    EXPECT_EQ(values(t, "Tcomb"), std::vector<std::string>{"1"});
    EXPECT_EQ(values(t, "ETnull"), std::vector<std::string>{"2 GHz"});
    EXPECT_EQ(values(t, "ETCover"), std::vector<std::string>{"1"});
    EXPECT_EQ(values(t, "ETphystype"), std::vector<std::string>{"2"});
    EXPECT_EQ(values(t, "ETDistribTop"), std::vector<std::string>{"1"});
    EXPECT_EQ(values(t, "ETDistribTopText"), std::vector<std::string>{"Hairpin"});
    // The window has neither hairpin box, but the key is still there with 0, unlike ZTrnRScomp
    // below, whose missing box writes no line.
    EXPECT_EQ(values(t, "HairTune"), std::vector<std::string>{"0"});
    EXPECT_TRUE(values(t, "ZdefTrnRSitem").empty());
    EXPECT_TRUE(values(t, "ETRgzvis").empty());  // hidden: no visibility key, the text still
    EXPECT_EQ(values(t, "ETRgz"), std::vector<std::string>{""});
    EXPECT_EQ(values(t, "ZTrnRLcomp"), std::vector<std::string>{"1"});
    EXPECT_TRUE(values(t, "ZTrnRScomp").empty());
    EXPECT_EQ(values(t, "ZtuneTrn"), std::vector<std::string>{"0"});
    // The RL edit's text comes before the RS one, though RS was added first: the order is the
    // writer's, not that of the controls. The visibility keys run the other way, RS before RL.
    EXPECT_LT(t.find("ZorTrnRL=4"), t.find("ZorTrnRS=3"));
    EXPECT_LT(t.find("ZorTrnRSvis"), t.find("ZorTrnRLvis"));
    EXPECT_EQ(values(t, "ETunits"), std::vector<std::string>{"2"});
    // The length unit ends the distributed settings, ahead of the first frozen-axis flag.
    EXPECT_LT(t.find("ETunits"), t.find("rofreqfrez"));
    top->SetVisible(false);  // a hidden list writes its index but no text
    EXPECT_EQ(values(design_zeros_and_terminations_text(s), "ETDistribTopText"), std::vector<std::string>{""});
}

// The first box counts 1 and the second 2, so one number from 0 to 3 holds both states and both
// ticked gives 3.
TEST_F(DesignSectionTest, HairpinTuningIsTheSumOfItsTwoBoxes) {
    auto* one = add<TCheckBox>(window, "HairTune1");
    auto* two = add<TCheckBox>(window, "HairTune2");
    design_file_sources s;
    s.main = &window;
    const struct {
        bool one, two;
        const char* value;
    } cases[] = {{false, false, "0"}, {true, false, "1"}, {false, true, "2"}, {true, true, "3"}};
    for (const auto& c : cases) {
        one->SetChecked(c.one);
        two->SetChecked(c.two);
        EXPECT_EQ(values(design_zeros_and_terminations_text(s), "HairTune"), std::vector<std::string>{c.value});
    }
}

TEST_F(DesignSectionTest, OnlyFrozenGraphKindsWriteTheirLimits) {
    struct restore {
        ~restore() {
            freqfrez = planezfrez = 0;
            for (double& x : freqmin) x = 0;
            for (double& x : freqmax) x = 0;
            freqdiv = planezdiv = planezdivx = 0;
        }
    } at_end;
    // Just one kind is frozen at first, so limits of another kind in the text would show that the
    // flags are not respected.
    freqfrez = 1;
    for (int i = 0; i < data::axes; ++i) {
        // Each index gets its own value, so a shifted index shows: minimum 12 is -10 * 12 = -120
        // and maximum 3 is 0.5 * 3 = 1.5.
        freqmin[i] = -10.0 * i;
        freqmax[i] = 0.5 * i;
    }
    freqdiv = 7;
    design_file_sources s;
    s.main = &window;
    std::string t = design_zeros_and_terminations_text(s);
    // All six flags are written, on or off; just the limits depend on them.
    for (auto [key, value] : {std::pair{"rofreqfrez", "0"}, {"freqfrez", "1"}, {"timefrez", "0"}, {"planefrez", "0"},
                              {"planezfrez", "0"}, {"zinfrez", "0"}})
        EXPECT_EQ(values(t, key), std::vector<std::string>{value}) << key;
    EXPECT_EQ(values(t, "freqmin[12]"), std::vector<std::string>{"-1.200000000000000000e+02"});
    EXPECT_EQ(values(t, "freqmax[3]"), std::vector<std::string>{"1.500000000000000000e+00"});
    EXPECT_EQ(values(t, "freqdiv"), std::vector<std::string>{"7"});
    // Index 12 is the last one written.
    EXPECT_TRUE(values(t, "freqmin[13]").empty());
    EXPECT_EQ(t.find("timemin"), std::string::npos);
    // The minima come as one block, then the maxima, then the division count, rather than in pairs
    // per axis.
    EXPECT_LT(t.find("freqmin[0]"), t.find("freqmax[0]"));
    EXPECT_LT(t.find("freqmax[12]"), t.find("freqdiv"));
    // freqfrez stays on, so two kinds are now frozen together. This kind has a second division
    // count, planezdivx, written after the first.
    planezfrez = 1;
    planezdiv = 4;
    planezdivx = 6;
    t = design_zeros_and_terminations_text(s);
    EXPECT_LT(t.find("planezdiv=4"), t.find("planezdivx=6"));
}
