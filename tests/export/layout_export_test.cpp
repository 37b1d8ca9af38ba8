// The layout export command: the dimension test and the two pre-checks with their notices, the
// proposed free file name, the split of the chosen name, and what a run writes (the layout,
// the folder memory) or leaves alone (a refused check, a cancelled dialog).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "circuit/lines/records.h"
#include "circuit/lines/layout_columns.h"
#include "circuit/lines/line_state.h"
#include "export/layout_export.h"
#include "export/layout_fixtures.h"
#include "numeric/notice.h"

using calvera::layout::junction_share;
namespace {

using namespace calvera::layout;
using layout_fixtures::mm;
namespace fs = std::filesystem;

// Owns a new, empty folder under the system's temp path for the length of one test. Its destructor
// runs also when a failed ASSERT returns early, so nothing is left for the next run to find.
struct scratch_folder {
    fs::path path;
    scratch_folder()
    {
        // mkdtemp overwrites the six X in place with a unique suffix and creates the folder, so
        // the pattern has to be a writable string that ends in them.
        std::string pattern = (fs::temp_directory_path() / "calvera_layout_XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    // The tests leave files and subfolders behind; remove_all deletes the folder with its
    // contents, where fs::remove would fail on one that is not empty.
    ~scratch_folder() { fs::remove_all(path); }
};

// Reads in binary so that line ends arrive untranslated and the callers can compare byte for byte.
// A file that cannot be opened yields an empty string, so a missing output shows up as a failed
// comparison, not as an exception.
std::string read_all(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A dialog that answers with a fixed choice, or cancels.
struct scripted_dialog final : layout_save_dialog {
    // ext steers the export under test: "dxf" and "son" lead to different checks, proposed names
    // and memory files.
    std::string ext, dir, name;
    std::string answer;  // empty: cancel
    // Counts calls of execute, cancelled ones included; 0 shows that a check stopped the export
    // before the dialog.
    int asked = 0;
    // The proposal has to be saved apart, since an accepted answer overwrites name.
    std::string name_when_asked;
    std::string default_ext() const override { return ext; }
    std::string initial_dir() const override { return dir; }
    void set_initial_dir(const std::string& f) override { dir = f; }
    std::string file_name() const override { return name; }
    void set_file_name(const std::string& n) override { name = n; }
    bool execute() override
    {
        ++asked;
        name_when_asked = name;
        // A cancel returns before name is touched, so the proposal stays in place, as with a
        // dialog closed without a choice.
        if (answer.empty()) return false;
        name = answer;
        return true;
    }
};

// Checks the dimension test by itself and then through the DXF check. The two have opposite
// senses: layout_dimensions_valid is true for a good layout, check_dxf_export is true when the
// export is refused.
TEST(LayoutChecks, DimensionsTable)
{
    // Neighbouring rows differ in one condition to pin down when a zero matters. Width 0 passes at
    // length 0 but not at 1e-6; a lumped element needs no width; a gap of 0 is refused once iport
    // is 1; stub row 0 is exempt while row 8 is not.
    const struct {
        const char* what;
        std::function<void(transline&)> change;
        bool valid;
    } cases[] = {
        {"plain", [](transline&) {}, true},
        {"zero length, zero width", [](transline& t) { t.seg[1].So = 0; t.seg[1].segWid = 0; }, true},
        {"length 1e-6, zero width", [](transline& t) { t.seg[1].So = 1e-6; t.seg[1].segWid = 0; }, false},
        {"lumped segment without width", [](transline& t) { t.seg[1].segWid = 0; t.seg[1].lump = 1; }, true},
        {"coupled without gap", [](transline& t) { t.seg[1].iport = 1; t.seg[1].segGap = 0; }, false},
        {"coupled with gap", [](transline& t) { t.seg[1].iport = 1; t.seg[1].segGap = 1e-4; }, true},
        {"stub row 1 width 0", [](transline& t) { t.stub[1][1].stubWid = 0; }, false},
        {"lumped stub width 0", [](transline& t) { t.stub[1][1].stubWid = 0; t.stub[1][1].stublump = 1; }, true},
        {"row 0 stub width 0", [](transline& t) { layout_fixtures::straight(t.stub[0][1], 1 * mm, 0); }, true},
        {"row 8 stub width 0", [](transline& t) { layout_fixtures::straight(t.stub[8][3], 1 * mm, 0); }, false},
    };
    for (const auto& c : cases) {
        // change alters the design in place, so a fresh fixture is built per row; otherwise one
        // row's zero width would carry over into the next.
        auto t = layout_fixtures::stub_band_pass();
        c.change(*t);
        EXPECT_EQ(layout_dimensions_valid(*t), c.valid) << c.what;
        // The sink is never handed to the check: being alive during the call is what lets it
        // record the notices. Declared inside the loop, it starts empty for each row.
        RecordingNoticeSink sink;
        EXPECT_EQ(check_dxf_export(*t), !c.valid) << c.what;
        if (!c.valid) {
            // ASSERT and not EXPECT, because notices[0] below would read past the end of an empty
            // vector. A failure here ends the whole test, remaining rows included.
            ASSERT_EQ(sink.notices.size(), 1u) << c.what;
            EXPECT_EQ(sink.notices[0].title, "NOTICE!");
            EXPECT_EQ(sink.notices[0].line1, "One or More Segments or Stubs are Invalid");
            // The comparison is exact, spelling included, so a change to the notice's wording has
            // to be made here too.
            EXPECT_EQ(sink.notices[0].line2, "Set your desired minimumn and maximum geometries and try again.");
        } else {
            EXPECT_TRUE(sink.notices.empty()) << c.what;
        }
    }
}

// Lines run between their stubs' centre lines, so a line shorter than half its two stubs'
// widths together cannot be drawn: both exports refuse it and say why; a line exactly as long
// passes (its junction pieces touch). The fixture's lines are 8 mm on 1.1 mm, its stubs 2 mm
// (column 1), 1.5 mm (column 2) and 2 mm (column 3) wide.
TEST(LayoutChecks, LinesShorterThanTheirJunctionsAreRefused)
{
    const struct {
        const char* what;
        std::function<void(transline&)> change;
        bool refused;
    } cases[] = {
        {"plain", [](transline&) {}, false},
        // The shares are those of Hammerstad's reference planes (the widths' alone).
        {"inner line exactly its junctions' share", [](transline& t) { t.seg[1].So = junction_share(t, 1); }, false},
        {"inner line 0.05 mm short", [](transline& t) { t.seg[1].So = junction_share(t, 1) - 0.05 * mm; }, true},
        {"port line exactly its junction's share", [](transline& t) { t.seg[0].So = junction_share(t, 0); }, false},
        {"port line 0.1 mm short", [](transline& t) { t.seg[0].So = junction_share(t, 0) - 0.1 * mm; }, true},
        {"last line 0.1 mm short", [](transline& t) { t.seg[3].So = junction_share(t, 3) - 0.1 * mm; }, true},
        // A lumped section keeps its own length: nothing of it is metal.
        {"short lumped section", [](transline& t) { t.seg[1].So = 0.1 * mm; t.seg[1].lump = 1; }, false},
    };
    for (const auto& c : cases) {
        // The rule belongs to both exports, so the same row, with a new fixture and sink, must
        // give the same verdict and notice in each.
        for (bool sonnet : {false, true}) {
            auto t = layout_fixtures::stub_band_pass();
            c.change(*t);
            RecordingNoticeSink sink;
            const bool refused = sonnet ? check_sonnet_export(*t) : check_dxf_export(*t);
            EXPECT_EQ(refused, c.refused) << c.what << (sonnet ? " (Sonnet)" : " (DXF)");
            if (c.refused) {
                ASSERT_EQ(sink.notices.size(), 1u) << c.what;
                EXPECT_EQ(sink.notices[0].title, "NOTICE!");
                EXPECT_EQ(sink.notices[0].line1, "Stubs Too Wide for the Line Between Them");
                // The figures around this phrase depend on the case, so only the fixed middle of
                // the line is searched for.
                EXPECT_NE(sink.notices[0].line2.find(" mm line joins stubs whose junctions take "), std::string::npos)
                    << sink.notices[0].line2;
            } else {
                EXPECT_TRUE(sink.notices.empty()) << c.what;
            }
        }
    }
}

TEST(LayoutChecks, SonnetChecksInOrder)
{
    // line1 serves as verdict and expected text at once. The load limit follows from the source:
    // 50 ohm times 1e12 is 5e13, so 4.99e13 passes and 5e13 is already refused. The NaN row
    // matters because comparisons such as rl <= 0 are false for NaN and would let it through.
    const struct {
        const char* what;
        std::function<void(transline&)> change;
        const char* line1;  // nullptr: passes
        bool two_lines;
    } cases[] = {
        {"plain", [](transline&) {}, nullptr, false},
        {"ideal capacitance on microstrip",
         [](transline& t) { t.seg[2].segtximp = 2; t.seg[2].segtc = 1e-12; },
         "Filter Contains Ideal Capacitance in Parallel With a Microstrip Segment", true},
        {"ideal capacitance on stripline",
         [](transline& t) { t.tsub.tsubtype = 6; t.seg[2].segtximp = 6; t.seg[2].segtc = 1e-12; },
         "Filter Contains Ideal Capacitance in Parallel With a Stripline Segment", true},
        {"parallel lumped",
         [](transline& t) { auto& g = t.seg[1]; g.lump = g.lind = g.lcap = g.lumppar = 1; },
         "Parallel lumped elements exist", true},
        {"invalid width", [](transline& t) { t.stub[1][2].stubWid = 0; }, "One or More Segments or Stubs are Invalid", true},
        {"load 1e300", [](transline& t) { t.rl = 1e300; }, "Sonnet Exports Require Finite Source and Load Resistance", false},
        // Behind 50 ohm the open load starts at 1e12 times the source, that load included.
        {"load 4.99e13", [](transline& t) { t.rl = 4.99e13; }, nullptr, false},
        {"load 5e13", [](transline& t) { t.rl = 5e13; }, "Sonnet Exports Require Finite Source and Load Resistance", false},
        {"load 0", [](transline& t) { t.rl = 0; }, "Sonnet Exports Require Finite Source and Load Resistance", false},
        {"load no number", [](transline& t) { t.rl = std::nan(""); },
         "Sonnet Exports Require Finite Source and Load Resistance", false},
        {"load 5.1e13", [](transline& t) { t.rl = 5.1e13; }, "Sonnet Exports Require Finite Source and Load Resistance", false},
        {"source 0", [](transline& t) { t.rg = 0; }, "Sonnet Exports Require Finite Source and Load Resistance", false},
        {"special topology tests only resistances",
         [](transline& t) { t.topology_kind = 1; t.stub[1][2].stubWid = 0; }, nullptr, false},
    };
    for (const auto& c : cases) {
        auto t = layout_fixtures::stub_band_pass();
        c.change(*t);
        RecordingNoticeSink sink;
        EXPECT_EQ(check_sonnet_export(*t), c.line1 != nullptr) << c.what;
        // The passing rows must leave here: line1 is null, and comparing a string with a null
        // pointer is undefined.
        if (!c.line1) {
            EXPECT_TRUE(sink.notices.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(sink.notices.size(), 1u) << c.what;
        EXPECT_EQ(sink.notices[0].title, "NOTICE!");
        EXPECT_EQ(sink.notices[0].line1, c.line1) << c.what;
        // The resistance notices consist of one line; the other refusals in the table carry a
        // second.
        EXPECT_EQ(sink.notices[0].has_line2, c.two_lines) << c.what;
    }
}

// Only a lower-case ".son" at the end is cut off: "a.son" becomes "a", while "f.dxf" and "f.SON"
// stay whole. A name that is nothing but ".son" is kept too, so the base is never empty here.
TEST(LayoutExport, ChosenNameSplit)
{
    const struct {
        const char* in;
        const char* folder;
        const char* base;
    } cases[] = {{"/designs/bandpass.son", "/designs", "bandpass"}, {"/d/a.son", "/d", "a"},
                 {"/d/.son", "/d", ".son"}, {"/d/f.dxf", "/d", "f.dxf"}, {"/d/f.SON", "/d", "f.SON"}};
    for (const auto& c : cases) {
        const chosen_layout_file f = split_chosen_file(c.in);
        EXPECT_EQ(f.folder.string(), c.folder) << c.in;
        EXPECT_EQ(f.base, c.base) << c.in;
    }
}

TEST(LayoutExport, ProposesTheFirstFreeNameAndRemembersTheFolder)
{
    scratch_folder s;
    // The "%d" in the folder name would be altered if the path were ever used as a format string;
    // the check of the memory file below would then fail.
    const fs::path out = s.path / "out%d";
    fs::create_directory(out);
    // The temporary stream is closed at the end of the statement, so the file is on disk before
    // the export looks for taken names. With 1, 2 and 4 present the first free number is 3;
    // counting on from the highest would give 5.
    std::ofstream(out / "PellarinDXFFile1.dxf") << "1";
    std::ofstream(out / "PellarinDXFFile2.dxf") << "2";
    std::ofstream(out / "PellarinDXFFile4.dxf") << "4";
    const fs::path settings = s.path / "settings";
    fs::create_directory(settings);
    auto t = layout_fixtures::stub_band_pass();
    scripted_dialog d;
    d.ext = "dxf";
    d.dir = out.string();
    // The answer is a full path with extension, unlike the proposal, which is a bare name.
    d.answer = (out / "PellarinDXFFile3.dxf").string();
    RecordingNoticeSink sink;
    export_layout_file(*t, d, {settings, {}});
    EXPECT_EQ(d.name_when_asked, "PellarinDXFFile3");
    EXPECT_TRUE(sink.notices.empty());
    // Nine characters: the group code 0, a line feed and the seven letters of SECTION.
    EXPECT_EQ(read_all(out / "PellarinDXFFile3.dxf").substr(0, 9), "0\nSECTION");
    // The folder exactly, percent sign and all, without separator or line end.
    EXPECT_EQ(read_all(settings / "dxfdirectory.ini"), out.string());
    EXPECT_EQ(d.dir, out.string());

    // Numbering starts again at 1: a deleted first file is proposed again.
    fs::remove(out / "PellarinDXFFile1.dxf");
    // From here the dialog cancels. The proposal can still be checked, as execute records it
    // before it looks at the answer. Files 2, 3 and 4 now exist, leaving 1 free.
    d.answer.clear();
    export_layout_file(*t, d, {settings, {}});
    EXPECT_EQ(d.name_when_asked, "PellarinDXFFile1");
}

// The Sonnet path through the same command: its own proposed name, a data folder beside the
// project, and a memory file separate from the DXF one.
TEST(LayoutExport, SonnetProjectAndItsFolderMemory)
{
    scratch_folder s;
    const fs::path settings = s.path / "settings";
    fs::create_directory(settings);
    auto t = layout_fixtures::stub_band_pass();
    scripted_dialog d;
    d.ext = "son";
    d.dir = s.path.string();
    d.answer = (s.path / "bandpass.son").string();
    sonnet_project_context c;
    c.Minf = 1e9;
    c.Maxf = 2e10;
    RecordingNoticeSink sink;
    export_layout_file(*t, d, {settings, c});
    EXPECT_EQ(d.name_when_asked, "PellarinSonFile1");
    EXPECT_TRUE(sink.notices.empty());
    EXPECT_EQ(read_all(s.path / "bandpass.son").substr(0, 15), "FTYP SONPROJ 4!");
    // The data folder is named after the chosen file without its extension, so it depends on the
    // split tested above.
    EXPECT_TRUE(fs::is_directory(s.path / "sondata" / "bandpass"));
    EXPECT_EQ(read_all(settings / "sondirectory.ini"), s.path.string());
}

TEST(LayoutExport, RefusedOrCancelledWritesNothing)
{
    scratch_folder s;
    const fs::path settings = s.path / "settings";
    fs::create_directory(settings);
    for (const char* ext : {"son", "dxf"}) {
        // A refused check never shows the dialog.
        auto bad = layout_fixtures::stub_band_pass();
        bad->stub[1][1].stubWid = 0;
        scripted_dialog d;
        d.ext = ext;
        d.dir = s.path.string();
        // A usable answer is scripted on purpose: if the refused export did reach the dialog, a
        // file would be written and the folder count at the end would fail as well.
        d.answer = (s.path / (std::string("f.") + ext)).string();
        RecordingNoticeSink sink;
        export_layout_file(*bad, d, {settings, {}});
        EXPECT_EQ(d.asked, 0) << ext;
        ASSERT_EQ(sink.notices.size(), 1u) << ext;
        EXPECT_EQ(sink.notices[0].line1, "One or More Segments or Stubs are Invalid");

        // A cancelled dialog.
        auto good = layout_fixtures::stub_band_pass();
        // The same dialog is reused, so its count goes from 0 after the refusal to 1 after the
        // cancel.
        d.answer.clear();
        export_layout_file(*good, d, {settings, {}});
        EXPECT_EQ(d.asked, 1) << ext;
    }
    // An empty design is refused by both checks; without resistances by the Sonnet check.
    auto empty = std::make_unique<transline>();
    scripted_dialog d;
    d.ext = "son";
    d.dir = s.path.string();
    RecordingNoticeSink sink;
    export_layout_file(*empty, d, {settings, {}});
    EXPECT_EQ(d.asked, 0);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, "There is No Filter to Export");
    d.ext = "dxf";
    export_layout_file(*empty, d, {settings, {}});
    EXPECT_EQ(d.asked, 0);
    // The sink is shared by both runs on the empty design, so the count is cumulative: one notice
    // from "son", one more from "dxf".
    EXPECT_EQ(sink.notices.size(), 2u);
    // Counts the direct entries of the scratch folder after all the runs above; a layout file or a
    // data folder would make it 2 or more.
    EXPECT_EQ(std::distance(fs::directory_iterator(s.path), fs::directory_iterator()), 1);  // settings only
    // Neither a refusal nor a cancel may update the remembered folder.
    EXPECT_TRUE(fs::is_empty(settings));
}

}  // namespace

namespace {

// A strip narrower than can be made is not written: the page's Min Width, or 50 um without one
// (a lower Max Width taking its place), refuses both exports with the figure and the fix.
TEST(LayoutChecks, StripsNarrowerThanCanBeMadeAreRefused)
{
    // A width equal to the limit passes: 50 um is accepted, 40 um is not. Min Width moves the
    // limit either way: 30 um admits the 40 um line, 1 mm refuses one of 0.8 mm, reported as 800
    // um. With tsubtype 0 the 40 um line is not refused.
    const struct {
        const char* what;
        std::function<void(transline&)> change;
        // In metres like the widths; 0 stands for a limit that is not set.
        long double lower, upper;
        const char* line1;  // the notice, or nullptr for none
    } cases[] = {
        {"as sized (1.1 mm lines)", [](transline&) {}, 0, 0, nullptr},
        {"a 40 um line", [](transline& t) { t.seg[2].segWid = 40e-6; }, 0, 0, "A 40 um Line Is Too Narrow to Make"},
        {"a 50 um line", [](transline& t) { t.seg[2].segWid = 50e-6; }, 0, 0, nullptr},
        {"a 45 um stub", [](transline& t) { t.stub[1][2].stubWid = 45e-6; }, 0, 0, "A 45 um Stub Is Too Narrow to Make"},
        {"a 40 um line, Min Width 30 um", [](transline& t) { t.seg[2].segWid = 40e-6; }, 30e-6L, 0, nullptr},
        {"a 40 um line, Max Width 30 um alone", [](transline& t) { t.seg[2].segWid = 40e-6; }, 0, 30e-6L, nullptr},
        {"a 0.8 mm line, Min Width 1 mm", [](transline& t) { t.seg[2].segWid = 0.8e-3; }, 1e-3L, 0,
         "A 800 um Line Is Too Narrow to Make"},
        {"a 40 um line without a medium", [](transline& t) {
             t.seg[2].segWid = 40e-6;
             t.tsub.tsubtype = 0;
         }, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        for (bool sonnet : {false, true}) {
            // Adds the row and the export to any failure until the end of this pass, so the checks
            // below need no message of their own.
            SCOPED_TRACE(std::string(c.what) + (sonnet ? " (Sonnet)" : " (DXF)"));
            auto t = layout_fixtures::stub_band_pass();
            c.change(*t);
            // The limits are not part of the transline, so a fresh fixture does not reset them;
            // they have to be set before the check runs.
            set_width_lower_limit(c.lower);
            set_width_upper_limit(c.upper);
            RecordingNoticeSink sink;
            const bool refused = sonnet ? check_sonnet_export(*t) : check_dxf_export(*t);
            // Cleared right after the check and before the first ASSERT, which could return from
            // the test and leave these limits in force for later tests.
            set_width_lower_limit(0);
            set_width_upper_limit(0);
            EXPECT_EQ(refused, c.line1 != nullptr);
            if (c.line1 == nullptr) {
                EXPECT_TRUE(sink.notices.empty());
                continue;
            }
            ASSERT_EQ(sink.notices.size(), 1u);
            EXPECT_EQ(sink.notices[0].line1, c.line1);
            EXPECT_NE(sink.notices[0].line2.find("set Min Width and Apply Limits, or lower the line impedance"),
                      std::string::npos)
                << sink.notices[0].line2;
        }
    }
}

}  // namespace
