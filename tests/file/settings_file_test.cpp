// The start-up settings file: its key table, the text Save makes from a window's controls, and
// the reader's dispatch of lines to a window, with the edge cases of each.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../support/comma_locale.h"
#include "file/line_grammar.h"
#include "file/settings_file.h"
#include "file/settings_keys.h"
#include "platform/controls.h"
#include "platform/controls_grids.h"

using namespace calvera::file;

namespace {

// ---- the key table ------------------------------------------------------------------------------------

TEST(SettingsKeys, WriteOrderRunsFromOneToTheEndWithoutGapsOrRepeats) {
    // The orders are gathered as the rows stand, not sorted, so the test also fails when a row is
    // out of its place in the table. Rows with an order of 0 or less are passed over.
    std::vector<int> orders;
    for (const settings_key& k : settings_keys())
        if (k.order > 0) orders.push_back(k.order);
    // Adding or removing a written key changes this number. The test stops here on a mismatch,
    // before the loop reports each order after the gap.
    ASSERT_EQ(orders.size(), 307u);
    for (std::size_t i = 0; i < orders.size(); ++i) EXPECT_EQ(orders[i], static_cast<int>(i) + 1);
    EXPECT_EQ(settings_keys().front().key, "Calvera");
    EXPECT_EQ(settings_keys().front().kind, value_kind::version);
}

// The dialog reads back every key Save writes (a key it did not would be overwritten with its
// default by the next Save), except the item texts, whose index is written beside them.
TEST(SettingsKeys, TheDialogReadsEveryKeySaveWrites) {
    for (const settings_key& k : settings_keys()) {
        // An order below 2 is passed over: order 1 begins the file, and lower ones have no place
        // in the write order.
        if (k.order < 2 || k.written == written_when::never || k.kind == value_kind::item_text) continue;
        EXPECT_NE(k.dialog, reading::none) << k.key;
    }
}

// The lookup takes the key as it stands in the line and the same key without its index. A plain
// row compares the first, an indexed row the second, so "Order[1]" finds nothing while
// "Zgrid[100001]" finds the Zgrid row.
TEST(SettingsKeys, PlainKeysMatchWholeAndIndexedKeysByTheirBase) {
    ASSERT_NE(find_settings_key("Order", "Order"), nullptr);
    EXPECT_EQ(find_settings_key("Order[1]", "Order"), nullptr);
    EXPECT_EQ(find_settings_key("order", "order"), nullptr);
    // The version row is in the table for writing, but a lookup does not give it.
    EXPECT_EQ(find_settings_key("Calvera", "Calvera"), nullptr);
    const settings_key* grid = find_settings_key("Zgrid[100001]", "Zgrid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->dialog, reading::matching_cell);
    // The repeated key reads as its first row.
    EXPECT_EQ(find_settings_key("ETSo", "ETSo")->order, 188);
    // The key and the control's name can differ, and the keys MagCustom and Custom both set the
    // control Custom.
    EXPECT_EQ(find_settings_key("MagCustom", "MagCustom")->control, "Custom");
}

// A lookup stops at the first row of a key, so a second row added by mistake would never be read.
// ETSo is the one key allowed to stand twice.
TEST(SettingsKeys, KeysAreUniqueExceptTheRepeatedDielectricLine) {
    std::map<std::string_view, int> seen;
    for (const settings_key& k : settings_keys()) ++seen[k.key];
    for (const auto& [key, count] : seen) EXPECT_EQ(count, key == "ETSo" ? 2 : 1) << key;
}

// ---- the reader's dispatch ----------------------------------------------------------------------------

// Records what a reader sets; each control has the sizes given.
class recording_target final : public settings_target {
public:
    // One entry for each setter call, as "what control=value", in the order the reader made them.
    // Tests compare the whole list, so a call too many fails as well as one too few.
    std::vector<std::string> calls;
    // A control not listed here has 10 items, which makes 9 the last index the reader may set for
    // it.
    std::map<std::string, int> items{{"FilImp", 5}, {"PhysType", 3}};
    // Each pair is columns, then rows, with the heading row counted: MagGrid has rows 0 to 99.
    std::map<std::string, std::pair<int, int>> grids{{"ZgridCirRS", {3, 10}}, {"Zgrid", {5, 10}},
                                                     {"MagGrid", {2, 100}}, {"Requirements", {2, 8}},
                                                     {"RequireSav", {2, 26}}};
    int item_count(const settings_key& k) override {
        const auto it = items.find(std::string(k.control));
        return it == items.end() ? 10 : it->second;
    }
    // A grid not listed is entered as 0 by 0, so each of its cells lies outside.
    int row_count(const settings_key& k) override { return grids[std::string(k.control)].second; }
    int column_count(const settings_key& k) override { return grids[std::string(k.control)].first; }
    void set_index(const settings_key& k, int i) override { add("index", k.control, std::to_string(i)); }
    // The control's name comes apart from the key, because one key can set two boxes: HairTune
    // sets HairTune1 and HairTune2.
    void set_tick(const settings_key&, std::string_view c, bool on) override { add("tick", c, on ? "1" : "0"); }
    void set_text(const settings_key& k, std::string_view t) override { add("text", k.control, t); }
    void set_cell(const settings_key& k, int c, int r, std::string_view t) override {
        add("cell", std::string(k.control) + "(" + std::to_string(c) + "," + std::to_string(r) + ")", t);
    }
    void clear_grid(const settings_key& k) override { add("clear", k.control, ""); }
    // This setter and the next get no key, so the control's name in the log is fixed here.
    void set_dielectric(std::string_view t) override { add("dielectric", "ETVo", t); }
    void set_material(int i) override { add("material", "ETVo_Select", std::to_string(i)); }
    void set_member(const settings_key& k, std::string_view t) override { add("member", k.control, t); }
    // std::to_string writes six decimals, so a limit of 0.005 is logged as "0.005000".
    void set_limit(const settings_key& k, double m) override { add("limit", k.control, std::to_string(m)); }
    // Logged under the key, not under a control as the others are.
    void set_option(const settings_key& k, int v) override { add("option", k.key, std::to_string(v)); }

private:
    void add(const char* what, std::string_view control, std::string_view value) {
        calls.push_back(std::string(what) + " " + std::string(control) + "=" + std::string(value));
    }
};

// One file text and the calls it must lead to. The unit is the one lengths are shown in: 0 metric,
// 1 feet, 2 inches, 3 mils.
struct read_case {
    const char* name;
    std::string file;
    int unit;
    std::vector<std::string> calls;
    int row_after = -1;  // checked when not -1
};

class SettingsReadTest : public ::testing::TestWithParam<read_case> {};

// Each case has a fresh target and reader, because the reader carries the row index from line to
// line and empties a matching grid only the first time.
TEST_P(SettingsReadTest, LinesSetTheirControlsAsTheTableSays) {
    const read_case& c = GetParam();
    recording_target target;
    settings_reader reader(target, settings_reader_kind::dialog, c.unit);
    reader.read_text(c.file);
    EXPECT_EQ(target.calls, c.calls);
    // Shows that an index counts even on a line that sets nothing: "Order[1]=5" leaves the row at
    // 1.
    if (c.row_after != -1) {
        EXPECT_EQ(reader.row(), c.row_after);
    }
}

// A grid index is row times 100000 plus column: 200001 is row 2, column 1, logged as (1,2). A
// length's number is in metres, so 0.00127 shows as 0.05 In in unit 2 whatever suffix follows it.
// A velocity factor becomes a dielectric constant, 66% giving 1 / 0.66² = 2.30, while 0% stays a
// text. FilImp has 5 items and 9 is held at 4, but FilterType refuses 10 and takes -1, no choice.
// A Zgrid line empties the grid even when its own cell lies outside.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, SettingsReadTest,
    ::testing::Values(
        read_case{"EmptyValueEmptiesTheBox", "Order=\n", 0, {"text Order="}},
        read_case{"TextAsItStands", "CutOffAtten=3.010\nOrder= 5 \n", 0, {"text CutOffAtten=3.010", "text Order= 5 "}},
        // Other case, an index on a plain key, no key, no "=": nothing; the index still counts.
        read_case{"OnlyTheExactKeyMatches", "order=5\nOrder[1]=5\n=5\nOrder\nOrder =5\n", 0, {}, 1},
        read_case{"VersionLineIsNoKey", "Calvera=13.3\n", 0, {}},
        read_case{"LastLineWithoutNewline", "Xdef=2", 0, {"index Xdef=2"}},
        read_case{"CrLfLines", "Order=7\r\nXdef=1\r\n", 0, {"text Order=7", "index Xdef=1"}},
        read_case{"WindowsTextDecoded", "ZorCirRS=50 \xB5H\n", 0, {"text ZorCirRS=50 \xC2\xB5H"}},
        read_case{"ImplementationHeldWithinItsItems", "AnalogorDigital=9\nETphystype=-3\n", 0,
                  {"index FilImp=4", "index PhysType=0"}},
        read_case{"TuningCodeBits", "HairTune=3\nHairTune=2\n", 0,
                  {"tick HairTune1=1", "tick HairTune2=1", "tick HairTune1=0", "tick HairTune2=1"}},
        read_case{"MatchingGridEmptiedOnce", "Zgrid[100001]=5\nZgrid[200000]=6\n", 0,
                  {"clear Zgrid=", "cell Zgrid(1,1)=5", "cell Zgrid(0,2)=6"}},
        read_case{"RowIndexCarriesToAPlainKey", "MagGrid0[4]=3\nMagGrid0=7\nMagGrid1=9\n", 0,
                  {"cell MagGrid(0,4)=3", "cell MagGrid(0,4)=7", "cell MagGrid(1,4)=9"}},
        read_case{"ImpedanceCellByRowAndColumn", "ZgridCirRS[200001]=0.5\n", 0, {"cell ZgridCirRS(1,2)=0.5"}},
        // Rows and columns outside the control, the heading row and negative indexes do nothing.
        read_case{"OutsideTheControlDoesNothing",
                  "ZgridCirRS[1000001]=1\nZgridCirRS[100003]=1\nZgridCirRS[1]=1\nZgridCirRS[-100001]=1\n"
                  "MagGrid0[0]=1\nMagGrid1[100]=1\nBasic_requirements[9]=x\nBasic_LowPassRequire[-1]=x\n"
                  "Basic_requiresav2[26]=1\nZgrid[99999999999]=1\n",
                  0, {"clear Zgrid="}},
        read_case{"VelocityFactor", "ETVo=66%\nETVo=2.2\nETVo=0%\nETVo=1234567890123%\n", 0,
                  {"dielectric ETVo=2.30 ", "dielectric ETVo=2.2", "dielectric ETVo=0%",
                   "dielectric ETVo=1234567890123%"}},
        read_case{"LengthsInInches", "ETdielheight=0.00127 In\nHairExt=0\n", 2,
                  {"text Diel_Height=0.05 In", "text HairExt=0"}},
        read_case{"LengthsInMetres", "ETstripthick=2.54 um\nETHgap=0.00127 Ft\n", 0,
                  {"text Strip_Thick=2.54 um", "text ETHgap=1.27 mm"}},
        read_case{"SavedRequirementRows", "Basic_requiresav2[4]=0.005\nBasic_requiresav2[2]=50 Ohms\nBasic_requiresav[3]=0\n",
                  0, {"cell RequireSav(1,4)=5 mm", "cell RequireSav(1,2)=50 Ohms", "cell RequireSav(1,3)=0"}},
        read_case{"SavedRequirementRowsInMils", "Basic_requiresav2[4]=0.000127\n", 3, {"cell RequireSav(1,4)=5 mil"}},
        read_case{"TwoKeysOneControl", "MagCustom=1\nCustom=2\n", 0, {"index Custom=1", "index Custom=2"}},
        read_case{"FlagsAndIndexes", "Tcaps=1\nETOptimize=1\ngausTrans=2\nETfixwid=0\nBasic_AutoFreq=0\n", 0,
                  {"tick Tcaps=1", "tick ETOptimize=1", "index GausTrans=2", "tick ETfixwid=0", "tick AutoFreq=0"}},
        read_case{"KeysTheDialogNowReadsBack",
                  "ComplexTrn=1\nDistrib=1\nFilImpZ=1\nTGapMax=0.005\nTAngMin=20\nBStopology=Hairpin\n", 0,
                  {"tick ComplexTrn=1", "index Distrib=1", "index FilImpZ=1", "limit GapMax=0.005000",
                   "text AngMin=20", "member BStopology=Hairpin"}},
        read_case{"MaterialLine", "ETVosel=3\n", 0, {"material ETVo_Select=3"}},
        read_case{"AnItemTheListLacksIsRefused", "FilterType=10\nFilterType=-2\nFilterType=-1\nFilterType=9\n", 0,
                  {"index FilType=-1", "index FilType=9"}},
        read_case{"ItemTextsAreNotReadByTheDialog", "HiLoPassText=High Pass\nStopBandText=Freq\n", 0, {}}),
    [](const ::testing::TestParamInfo<read_case>& info) { return std::string(info.param.name); });

// The first line is longer than the limit by its key and its tail. It must set nothing, neither F1
// nor Order, and the next line must still be read.
TEST(SettingsRead, AnOverlongLineIsSkippedWholeNeverReadAsPieces) {
    recording_target target;
    settings_reader reader(target, settings_reader_kind::dialog, 0);
    // Without the 1 MiB limit the tail would read as a line "Order=9" of its own.
    std::string file = "F1val=" + std::string(longest_line, 'x') + "Order=9\nOrder=4\n";
    reader.read_text(file);
    EXPECT_EQ(target.calls, std::vector<std::string>{"text Order=4"});
    // A long value below the limit is read whole.
    recording_target whole;
    settings_reader r2(whole, settings_reader_kind::dialog, 0);
    r2.read_text("F1val=" + std::string(300, '1') + "\n");
    EXPECT_EQ(whole.calls, std::vector<std::string>{"text F1=" + std::string(300, '1')});
}

// The fourth argument is the row the reader starts from, so the row is 7 before a line is read.
TEST(SettingsRead, TheMainWindowsColumnTakesOptionsAndLimits) {
    recording_target target;
    settings_reader reader(target, settings_reader_kind::main_window, 0, 7);
    EXPECT_EQ(reader.row(), 7);
    // Of these seven lines, IndCompdef alone leads to no call in the main window. Disprdef, CursEn
    // and allrts arrive as options, and the width as a limit in metres. ETsego sets the control
    // ETSo.
    reader.read_text("Disprdef=1\nCursEn=0\nTWidMax=5E-05\nETdielheight=1\nIndCompdef=0\nETsego=1.5\nallrts=1\n");
    // The substrate heights reach the main window too; the constant does not.
    EXPECT_EQ(target.calls, (std::vector<std::string>{"option Disprdef=1", "option CursEn=0", "limit WidMax=0.000050",
                                                      "text Diel_Height=1 m", "text ETSo=1.5", "option allrts=1"}));
}

// ---- the text Save writes ------------------------------------------------------------------------------

// A window with some of the controls of the table, named as there.
class SettingsWriteTest : public ::testing::Test {
protected:
    TForm window{nullptr};
    TForm panel{nullptr};
    // Texts kept outside the controls. Asking for one not listed gives an empty text, which is how
    // BStopology comes to be written with nothing after its "=".
    std::map<std::string, std::string> members{{"LPtopology", "Hairpin"}};

    // The name matters: the writer is given only the two forms and finds each control by the name
    // its table row holds. The control belongs to the form passed as its owner, so tests keep the
    // pointer and never delete it.
    template <class T>
    T* add(TComponent& owner, const char* name) {
        auto* c = new T(&owner);
        c->SetName(name);
        return c;
    }
    // Makes the file text from the window as it stands at the call, so a test can change a control
    // and call it again.
    std::string text(int unit = 0) {
        settings_controls c;
        c.window = &window;
        c.panel = &panel;
        c.member = [this](std::string_view m) { return members[std::string(m)]; };
        c.length_unit = unit;
        c.version = "13.3";
        return settings_file_text(c);
    }
    // Gives the lines of one key, with or without an index, in file order. Expects every line, the
    // last included, to end in a newline, because the search steps on from each newline found.
    static std::vector<std::string> lines_of(const std::string& text, const std::string& key) {
        std::vector<std::string> out;
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = text.find('\n', at);
            const std::string line = text.substr(at, end - at);
            // The character after the key must be "=", "[" or the end of the line. Without this,
            // asking for "StopBand" would also give the "StopBandText" line.
            if (line.rfind(key, 0) == 0 && (line.size() == key.size() || line[key.size()] == '=' || line[key.size()] == '['))
                out.push_back(line);
            at = end + 1;
        }
        return out;
    }
};

// The controls are added in another order than the table's, so the order of the lines can only
// come from the table.
TEST_F(SettingsWriteTest, FirstLineThenTheKeysInTableOrder) {
    add<TEdit>(window, "Order")->SetText("");
    add<TEdit>(window, "CutOffAtten")->SetText("3.010");
    // No item is chosen, so the index is written as -1.
    auto* type = add<TRadioGroup>(window, "FilType");
    type->Items()->Add("Gaussian");
    add<TCheckBox>(window, "ETfixwid")->SetChecked(false);
    const std::string t = text();
    EXPECT_EQ(t.substr(0, 13), "Calvera=13.3\n");
    // The two lines must stand next to each other. An empty box still gets its line, which lets
    // the reader empty the box again.
    EXPECT_NE(t.find("FilterType=-1\nOrder=\n"), std::string::npos) << t;
    EXPECT_NE(t.find("CutOffAtten=3.010\n"), std::string::npos);
    // A flag is written unticked too.
    EXPECT_EQ(lines_of(t, "ETfixwid"), std::vector<std::string>{"ETfixwid=0"});
    // The members are written whether or not a control holds them; empty when never chosen.
    EXPECT_EQ(lines_of(t, "LPtopology"), std::vector<std::string>{"LPtopology=Hairpin"});
    EXPECT_EQ(lines_of(t, "BStopology"), std::vector<std::string>{"BStopology="});
    EXPECT_EQ(t.back(), '\n');
    // Making the text changes nothing in the controls.
    EXPECT_EQ(text(), t);  // twice the same
}

// A text as shown in the given unit, and the whole line it must be written as.
struct length_case {
    const char* control;
    const char* key;
    int unit;
    const char* shown;
    const char* line;
};

class SettingsLengthWriteTest : public SettingsWriteTest, public ::testing::WithParamInterface<length_case> {};

// The control is the only one in the window, and the list must hold exactly one line.
TEST_P(SettingsLengthWriteTest, LengthsAreMetresWhateverTheUnitShown) {
    const length_case& c = GetParam();
    add<TEdit>(window, c.control)->SetText(c.shown);
    EXPECT_EQ(lines_of(text(c.unit), c.key), std::vector<std::string>{c.line});
}

INSTANTIATE_TEST_SUITE_P(
    Units, SettingsLengthWriteTest,
    ::testing::Values(length_case{"Diel_Height", "ETdielheight", 1, "0.004167 Ft", "ETdielheight=0.00127 Ft"},
                      length_case{"Diel_Height", "ETdielheight", 0, "1.27 mm", "ETdielheight=1.27 mm"},
                      length_case{"Diel_Height", "ETdielheight", 2, "0.05 In", "ETdielheight=0.00127 In"},
                      length_case{"Diel_Height", "ETdielheight", 3, "50 mil", "ETdielheight=0.00127 mil"},
                      length_case{"HairExt", "HairExt", 0, "0 um", "HairExt=0"},
                      length_case{"HairExt", "HairExt", 3, "0 mil", "HairExt=0"},
                      length_case{"WidMax", "TWidMax", 0, "5 mm", "TWidMax=0.005"},
                      length_case{"WidMin", "TWidMin", 0, "50 um", "TWidMin=5E-05"},
                      length_case{"GapMax", "TGapMax", 1, "Inf", "TGapMax=0"}));

// The code is a sum: the first box counts 1 and the second 2. Both ticked give 3, and the second
// alone gives 2.
TEST_F(SettingsWriteTest, TuningCode) {
    auto* one = add<TCheckBox>(window, "HairTune1");
    auto* two = add<TCheckBox>(window, "HairTune2");
    one->SetChecked(true);
    two->SetChecked(true);
    EXPECT_EQ(lines_of(text(), "HairTune"), std::vector<std::string>{"HairTune=3"});
    one->SetChecked(false);
    EXPECT_EQ(lines_of(text(), "HairTune"), std::vector<std::string>{"HairTune=2"});
}

// Every row that holds a text goes out under its own number: a gap does not end the table, and
// a row reading 0 (a DC point) is kept.
TEST_F(SettingsWriteTest, GridRowsWithTextUnderTheirOwnNumbers) {
    auto* z = add<TStringGrid>(window, "ZgridCirRS");
    z->SetColCount(3);
    z->SetRowCount(6);
    // Row 0 is the heading and is not written, though it holds a text.
    z->SetCells(0, 0, "Freq");
    z->SetCells(0, 2, "1G");
    z->SetCells(2, 2, "5");
    z->SetCells(1, 4, "7");
    // Rows 2 and 4 go out whole, their empty cells too, so reading them back also clears what
    // stood there. Rows 1, 3 and 5 hold no text and are left out.
    EXPECT_EQ(lines_of(text(), "ZgridCirRS"),
              (std::vector<std::string>{"ZgridCirRS[200000]=1G", "ZgridCirRS[200001]=", "ZgridCirRS[200002]=5",
                                        "ZgridCirRS[400000]=", "ZgridCirRS[400001]=7", "ZgridCirRS[400002]="}));
    // This grid has a key for each column, and only the row stands in the brackets.
    auto* m = add<TStringGrid>(window, "MagGrid");
    m->SetColCount(2);
    m->SetRowCount(5);
    m->SetCells(0, 1, "0");
    m->SetCells(1, 1, "-3");
    m->SetCells(0, 3, "2G");
    const std::string t = text();
    // Searched for as one piece, which also checks that the columns of a row stay together and
    // that the empty row 2 leaves nothing between rows 1 and 3.
    EXPECT_NE(t.find("MagGrid0[1]=0\nMagGrid1[1]=-3\nMagGrid0[3]=2G\nMagGrid1[3]=\n"), std::string::npos) << t;
}

TEST_F(SettingsWriteTest, PanelRows) {
    auto* req = add<TValueListEditor>(panel, "Requirements");
    for (int i = 0; i < 7; ++i) req->Strings()->Add("Row" + std::to_string(i) + "=v" + std::to_string(i));
    // Seven strings and the title row make eight, so the first string is row 1 and not row 0.
    ASSERT_EQ(req->RowCount(), 8);
    // Only the first two of the seven rows are saved under this key.
    EXPECT_EQ(lines_of(text(), "Basic_requirements"),
              (std::vector<std::string>{"Basic_requirements[1]=v0", "Basic_requirements[2]=v1"}));
    auto* sav = add<TValueListEditor>(panel, "RequireSav");
    // A text that is no length, such as "Inf" or "50 Ohms", goes out unchanged, and a zero length
    // as a bare 0.
    for (const char* row : {"A=Inf", "B=50 Ohms", "C=0 mil", "D=5 mil"}) sav->Strings()->Add(row);
    char expected[64];
    // 5 mil is 5 × 0.3048 / 12 / 1000 = 0.000127 m. It is worked out in long double and narrowed
    // once, because 18 digits show the last bits of a double and another order of rounding could
    // give another text.
    std::snprintf(expected, sizeof expected, "Basic_requiresav2[4]=%.18g", static_cast<double>(5 * 0.3048L / 12 / 1000));
    EXPECT_EQ(lines_of(text(3), "Basic_requiresav2"),
              (std::vector<std::string>{"Basic_requiresav2[1]=Inf", "Basic_requiresav2[2]=50 Ohms",
                                        "Basic_requiresav2[3]=0", expected}));
    add<TCheckBox>(panel, "AutoFreq")->SetChecked(true);
    EXPECT_EQ(lines_of(text(), "Basic_AutoFreq"), std::vector<std::string>{"Basic_AutoFreq=1"});
}

TEST_F(SettingsWriteTest, ItemTextsAndALineEndInAValue) {
    auto* stop = add<TRadioGroup>(window, "StopBand");
    stop->Items()->Add("Ratio");
    stop->Items()->Add("Freq");
    stop->SetItemIndex(1);
    // The newline must become a blank. Written as it stands, it would start a line of its own that
    // the reader takes for the key Order.
    add<TEdit>(window, "ZTerm")->SetText("50\nOrder=9");
    const std::string t = text();
    EXPECT_EQ(lines_of(t, "StopBandText"), std::vector<std::string>{"StopBandText=Freq"});
    EXPECT_EQ(lines_of(t, "ZTerm"), std::vector<std::string>{"ZTerm=50 Order=9"});
    // The window has no control named Order, so the key is left out, and such a line could only
    // come from the value above.
    EXPECT_TRUE(lines_of(t, "Order").empty());
}

// The file's bytes do not depend on the process locale: a comma-decimal locale writes the
// same text.
TEST_F(SettingsWriteTest, CommaLocaleWritesTheSameBytes) {
    add<TEdit>(window, "WidMin")->SetText("50 um");
    add<TEdit>(window, "Diel_Height")->SetText("0.05 In");
    auto* sav = add<TValueListEditor>(panel, "RequireSav");
    // The two mil lengths are written with a decimal point, so they would show a comma if the
    // locale reached the number writer.
    for (const char* row : {"A=Inf", "B=50 Ohms", "C=2 mil", "D=5 mil"}) sav->Strings()->Add(row);
    // Made before the locale changes, as the text to compare with.
    const std::string plain = text(2);
    calvera_test::comma_locale german(LC_ALL);
    if (!german.active()) GTEST_SKIP() << "no comma-decimal locale";
    // Proves that the C library now writes a decimal comma. If it did not, the comparison below
    // would pass without testing anything.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5");
    EXPECT_EQ(text(2), plain);
    // In unit 2 the shown text counts in inches, its prefix included: 50 um is 50E-06 inch, and
    // times 0.0254 that is 1.27E-06 m.
    EXPECT_NE(plain.find("TWidMin=1.27E-06\n"), std::string::npos) << plain;
}

// A text read back shows what was saved: the writer and the reader agree on every kind.
TEST_F(SettingsWriteTest, WhatIsWrittenReadsBackIntoTheSameControls) {
    // Saves a window, empties its controls, reads the text back and saves again, once for each
    // unit.
    for (int unit = 0; unit <= 3; ++unit) {
        SCOPED_TRACE(unit);
        TForm w{nullptr};
        TForm p{nullptr};
        auto* h = new TEdit(&w);
        h->SetName("Diel_Height");
        // The same height in each unit, 0.00127 m, with the feet rounded to six decimals.
        h->SetText(unit == 0 ? "1.27 mm" : unit == 1 ? "0.004167 Ft" : unit == 2 ? "0.05 In" : "50 mil");
        auto* g = new TRadioGroup(&w);
        g->SetName("FilType");
        for (const char* item : {"A", "B", "C"}) g->Items()->Add(item);
        g->SetItemIndex(2);
        auto* e = new TEdit(&w);
        e->SetName("ETVo");
        e->SetText("4.5");
        settings_controls c;
        c.window = &w;
        c.panel = &p;
        c.length_unit = unit;
        const std::string first = settings_file_text(c);
        // The controls are changed first, so the values found afterwards can only come from the
        // file.
        h->SetText("");
        g->SetItemIndex(0);
        e->SetText("");
        control_target target(w, &p, unit);
        // The reader gets the same unit as the writer and the target; with another one the height
        // would come back in a different form.
        settings_reader(target, settings_reader_kind::dialog, unit).read_text(first);
        EXPECT_EQ(g->ItemIndex(), 2);
        EXPECT_EQ(e->Text(), "4.5");
        // The height is checked here alone: the text shown after reading must save to the same
        // bytes, so repeated saving and loading does not make it drift.
        EXPECT_EQ(settings_file_text(c), first);
    }
}

}  // namespace
