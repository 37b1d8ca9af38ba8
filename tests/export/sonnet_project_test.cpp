// The Sonnet box and cell computation and the project writer: the FFT cell-count rule, the
// box against the measured layout, the project's header, units, sweep, metals and dielectric
// stack, co-calibrated groups, the companion load file read back as Touchstone, and the files
// and folders a project write touches.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "circuit/lines/records.h"
#include "export/layout_fixtures.h"
#include "export/sonnet_geometry.h"
#include "export/sonnet_project.h"
#include "export/touchstone_reader.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace sonnet_project_test_file {

namespace {

using namespace calvera::layout;
using layout_fixtures::mm;
namespace fs = std::filesystem;

// Runs the Sonnet export on small fixture layouts and checks what comes out at three levels: the
// computed box and cells, the project text held in memory, and the files left on disk. Most tests
// take a fresh layout from the fixtures, set the few fields that matter and pass it with the same
// fixed context to the writer. The text tests then search the result by whole lines or line
// prefixes, so exact blanks count. The file tests work inside a temporary folder of their own and
// look at which neighbours survive a write.
constexpr double two_pi = 6.283185307179586;

// A final line without a newline is kept, and a trailing newline adds no empty entry, so the last
// element is the last line of real text. Carriage returns stay in the strings.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Compares the whole line, leading blanks included: the indentation of a dielectric row is part of
// what is checked.
bool has_line(const std::string& text, const std::string& line)
{
    for (const std::string& l : lines_of(text))
        if (l == line) return true;
    return false;
}

// The prefix must sit at the very start of the line, so "MET \"" does not count the "TMET" and
// "BMET" lines.
int count_lines(const std::string& text, const std::string& prefix)
{
    int n = 0;
    for (const std::string& l : lines_of(text))
        if (l.rfind(prefix, 0) == 0) ++n;
    return n;
}

// The sweep limits are stored in rad/s for 0.5 GHz and 3 GHz. The date and time are fixed so that
// the header text can be compared exactly. The layout picks a metal or dielectric by its index in
// these lists, and the part before the colon is what the project shows: index 1 gives "Copper" or
// "Duroid 5880".
sonnet_project_context context()
{
    sonnet_project_context c;
    c.Minf = two_pi * 0.5e9;
    c.Maxf = two_pi * 3e9;
    c.version = "13.3";
    c.metal_names = {"Lossless", "Copper: 1.72e-8", "Gold: 2.44e-8"};
    c.dielectric_names = {"User", "Duroid 5880: 2.2", "Alumina: 9.8"};
    c.year = 2026;
    c.month = 3;
    c.day = 7;
    c.time_of_day = "09:05:01";
    return c;
}

// A private scratch folder, removed at the end.
struct scratch_folder {
    fs::path path;
    scratch_folder()
    {
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable string of its
        // own. Each object gets a new folder, and the destructor also runs when an ASSERT leaves
        // the test early.
        std::string pattern = (fs::temp_directory_path() / "calvera_sonnet_XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~scratch_folder() { fs::remove_all(path); }
};

// Replaces whatever the file held. The parent folder has to exist already; the temporary stream
// closes at the end of the statement, so the content is written before the next step looks at it.
void touch(const fs::path& p, const std::string& text = "x")
{
    std::ofstream(p) << text;
}

// Lists one level only, without descending. The set removes the dependence on directory order,
// which is unspecified.
std::set<std::string> names_in(const fs::path& folder)
{
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
    return out;
}

// ---- the box ----------------------------------------------------------------------------------

TEST(SonnetBox, CellCountsSuitTheFftGrid)
{
    // Results never fall below 128 here, even for 0, and each one is a multiple of 32. Being such
    // a multiple is not enough: 480 = 32 * 15 moves to 512, while 416 = 32 * 13 stays. The nearest
    // multiple is not always taken either, as 230 goes to 256 and not 224. 70000 becomes 69984 =
    // 32 * 2187, so the count itself is not capped at 65536.
    const struct {
        std::int64_t in, out;
    } cases[] = {{230, 256}, {200, 192}, {100, 128}, {48, 128}, {1, 128}, {0, 128},
                 {256, 256}, {300, 288}, {480, 512}, {416, 416}, {70000, 69984}};
    for (const auto& c : cases) EXPECT_EQ(sonnet_cell_count(c.in), c.out) << c.in;
}

TEST(SonnetBox, BoxHoldsTheMeasuredLayoutAndSevenHeightBuffers)
{
    for (auto make : {layout_fixtures::stub_band_pass, layout_fixtures::stepped_low_pass,
                      layout_fixtures::realised_low_pass}) {
        auto t = make();
        t->orvex_discretes.cocal_ports = 1;  // port tuning off by the custom-box flag
        t->orvex_discretes.cocal_ports_b = 1;
        t->orvex_discretes.cocal_custom_box = 1;
        t->orvex_discretes.SonBoxSiz = 0;
        // The walk in metres measures the same layout.
        SonnetPort in, out;
        auto ports = std::make_unique<cocal_port_array>();
        int counter = 0;
        double y = 0;
        std::string none;
        const SonnetUnits unit;
        // The reference walk runs on a copy with the port flag cleared, so that the original still
        // carries 1 and the restore check at the end means something.
        auto plain = std::make_unique<transline>(*t);
        plain->orvex_discretes.cocal_ports_b = 0;
        const sonnet_walk_result w = write_sonnet_polygons(*plain, counter, in, out, *ports, 0, unit, y,
                                                           t->mean_length(), none, 1, 1, 1, {});

        // Besides returning the box, this call stores the cell sizes in the layout, which the
        // emcellx and emcelly checks below rely on.
        const sonnet_box b = compute_sonnet_box(*t, two_pi * 3e9);
        const double H = static_cast<double>(t->tsub.total_height());
        EXPECT_DOUBLE_EQ(b.extent_x, w.x);
        EXPECT_DOUBLE_EQ(b.extent_y, w.height);
        EXPECT_DOUBLE_EQ(b.margin_x, 7 * H);
        EXPECT_DOUBLE_EQ(b.margin_y, 7 * H);
        // The two directions differ: the X size equals the walked length with nothing added, while
        // Y gains a buffer of seven substrate heights on both sides, 14 in all.
        EXPECT_DOUBLE_EQ(b.box_x, w.x);
        EXPECT_DOUBLE_EQ(b.box_y, w.height + 14 * H);
        EXPECT_GE(b.nx, 128);
        EXPECT_GE(b.ny, 128);
        // The cells must tile the box exactly, so the cell size follows from the box and the whole
        // cell count, not the other way round.
        EXPECT_NEAR(b.cell_x * static_cast<double>(b.nx), b.box_x, 1e-12);
        EXPECT_NEAR(b.cell_y * static_cast<double>(b.ny), b.box_y, 1e-12);
        EXPECT_EQ(t->emcellx, b.cell_x);
        EXPECT_EQ(t->emcelly, b.cell_y);
        // The flags cleared for the measuring pass are back.
        EXPECT_EQ(t->orvex_discretes.cocal_ports_b, 1);
        EXPECT_EQ(t->orvex_discretes.cocal_ports, 1);
    }
}

TEST(SonnetBox, UserBoxSmallerThanTheLayoutGivesNegativeMargins)
{
    // A box size set by the user is taken as given, even when the layout does not fit. The margin
    // is half the difference: a layout 9 mm high in this 5 mm box would give -2 mm per side.
    auto t = layout_fixtures::stub_band_pass();
    t->orvex_discretes.SonBoxSiz = 1;
    t->orvex_discretes.SonXboxSiz = 10 * mm;
    t->orvex_discretes.SonYboxSiz = 5 * mm;
    const sonnet_box b = compute_sonnet_box(*t, two_pi * 3e9);
    EXPECT_DOUBLE_EQ(b.box_x, 10 * mm);
    EXPECT_DOUBLE_EQ(b.box_y, 5 * mm);
    EXPECT_LT(b.margin_y, 0);
    EXPECT_DOUBLE_EQ(b.margin_y, (5 * mm - b.extent_y) / 2);
    EXPECT_DOUBLE_EQ(b.user_margins.y, b.margin_y);
    EXPECT_EQ(t->orvex_discretes.SonBoxSiz, 1);
}

TEST(SonnetBox, SmallCellsTuningRecordsTheBuffers)
{
    auto t = layout_fixtures::stepped_low_pass();
    t->param.bw2 = two_pi * 2e9;
    t->param.lopas = 1;
    t->orvex_discretes.cocal_ports = 1;
    t->orvex_discretes.cocal_small_cell = 1;
    const sonnet_box b = compute_sonnet_box(*t, two_pi * 3e9);
    const double H = static_cast<double>(t->tsub.total_height());
    // Tuning writes its result back into the layout: the buffer flag is switched on and the buffer
    // sizes are stored in substrate heights for one side, hence the factors H and 2 in the
    // comparisons.
    EXPECT_EQ(t->orvex_discretes.SonBufSiz, 1);
    EXPECT_NEAR(t->orvex_discretes.SonXbufSiz * H * 2, b.box_x - (b.extent_x - 2 * b.margin_x), 1e-12);
    EXPECT_NEAR(t->orvex_discretes.SonYbufSiz * H * 2, b.box_y - (b.extent_y - 2 * b.margin_y), 1e-12);
    // The narrowest line length (4 mm) is a whole number of X cells.
    const double cells = 4 * mm / b.cell_x;
    EXPECT_NEAR(cells, std::round(cells), 1e-6);
}

// ---- the project text -------------------------------------------------------------------------

TEST(SonnetProject, HeaderUnitsAndSweep)
{
    auto t = layout_fixtures::stub_band_pass();
    const auto p = sonnet_project_text(*t, context(), "x.snp");
    ASSERT_TRUE(p.ok) << p.refusal;
    const std::vector<std::string> l = lines_of(p.project);
    const std::vector<std::string> head = {
        "FTYP SONPROJ 4! Sonnet Project File", "HEADER", "DAT 03/07/2026 09:05:01",
        "BUILT_BY_CREATED Calvera \"13.3\" 03/07/2026 09:05:01", "BUILT_BY_SAVED Calvera \"13.3\"",
        "END HEADER", "DIM", "FREQ GHZ", "IND NH", "CAP PF", "RES OH", "CON /OH", "ANG DEG", "LNG UM",
        "END DIM", "FREQ"};
    // Stops here when the text is too short, since the loop below indexes up to the length of the
    // expected head.
    ASSERT_GE(l.size(), head.size());
    for (std::size_t k = 0; k < head.size(); ++k) EXPECT_EQ(l[k], head[k]) << k;
    // Stored rad/s times 1e-9, as the format's sweep takes them.
    EXPECT_TRUE(has_line(p.project, "ABS 3.14159265359 18.8495559215")) << p.project.substr(0, 600);
    // With this flag set the sweep is in plain GHz: 2 pi * 0.5e9 rad/s is written as 0.5, where
    // the line above had 3.14159265359.
    t->param.lhz = 1;
    const auto hz = sonnet_project_text(*t, context(), "x.snp");
    EXPECT_TRUE(has_line(hz.project, "ABS 0.5 3"));
    for (int units : {1, 2, 3}) {
        t->param.Tunits = units;
        EXPECT_TRUE(has_line(sonnet_project_text(*t, context(), "x.snp").project, "LNG mils")) << units;
    }
    // A unit code the writer has no name for leaves out the LNG line alone; the sections after it
    // are still written.
    t->param.Tunits = 7;
    const auto none = sonnet_project_text(*t, context(), "x.snp");
    EXPECT_EQ(count_lines(none.project, "LNG"), 0);
    EXPECT_TRUE(has_line(none.project, "CONTROL"));
    EXPECT_TRUE(has_line(none.project, "OPTIONS  -d"));
}

TEST(SonnetProject, MetalsAndDielectricStackPerMediumKind)
{
    auto t = layout_fixtures::stub_band_pass();
    t->tsub.tsubtype = 1;
    t->tsub.tsubh = 1e-3L;
    t->tsub.tsuber = 2.2L;
    t->tsub.tsubtand = 0.0009L;
    t->param.Ersel = 1;
    auto p = sonnet_project_text(*t, context(), "x.snp");
    ASSERT_TRUE(p.ok);
    // The 1 mm substrate is written as two layers of 500 um, one on each side of the metal level,
    // so the same row has to appear twice.
    EXPECT_EQ(count_lines(p.project, "      500 2.2 1 0.0009 0 0 0 \"Duroid 5880\""), 2) << p.project;
    EXPECT_TRUE(has_line(p.project, "TMET \"Lossless\" 0 SUP 0 0 0 0"));
    EXPECT_TRUE(has_line(p.project, "BMET \"Lossless\" 0 SUP 0 0 0 0"));
    EXPECT_EQ(count_lines(p.project, "MET \""), 0);
    EXPECT_EQ(count_lines(p.project, "BOX 1 "), 1);

    // Microstrip: free-space top, air above half a wavelength (capped at 50 heights), lossy copper.
    t->tsub.tsubtype = 2;
    t->tsub.tsubh = 0.5e-3L;
    t->tsub.tsubrho = 1.72e-8L;
    t->tsub.tsubt = 17e-6L;
    t->tsub.tsubrhosel = 1;
    t->param.Ersel = -1;
    p = sonnet_project_text(*t, context(), "x.snp");
    EXPECT_TRUE(has_line(p.project, "TMET \"Free Space\" 0 FREESPACE 376.7303136 0 0 0"));
    EXPECT_EQ(count_lines(p.project, "TMET"), 1);
    EXPECT_TRUE(has_line(p.project, "BMET \"Copper\" 0 SUP 0 0 0 0"));
    EXPECT_TRUE(has_line(p.project, "MET \"Copper\" 1 NOR 3.372E+15 1 17")) << p.project.substr(0, 900);
    EXPECT_TRUE(has_line(p.project, "      25000 1     1 0    0 0 0 \"Air\""));
    EXPECT_TRUE(has_line(p.project, "      500 2.2 1 0.0009 0 0 0 \"User Material\""));

    // Suspended: air, dielectric, air gap below; two levels in the box.
    t->tsub.tsubtype = 4;
    t->tsub.tsubs = 0.2e-3L;
    t->tsub.tsubrhosel = 0;
    p = sonnet_project_text(*t, context(), "x.snp");
    EXPECT_TRUE(has_line(p.project, "BMET \"Lossy\" 0 SUP 0 0 0 0"));
    EXPECT_TRUE(has_line(p.project, "      200 1 1 0 0 0 0 \"Air\""));
    EXPECT_EQ(count_lines(p.project, "BOX 2 "), 1);
}

TEST(SonnetProject, PortsAndPolygonCount)
{
    auto t = layout_fixtures::stub_band_pass();
    const auto p = sonnet_project_text(*t, context(), "x.snp");
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(count_lines(p.project, "POR1 STD"), 2);
    EXPECT_TRUE(has_line(p.project, "DRP1 LEFT LINK"));
    EXPECT_TRUE(has_line(p.project, "DRP1 RIGHT LINK"));
    // "NUM" counts the polygons that follow it (via outlines included).
    const std::vector<std::string> l = lines_of(p.project);
    // Starting at -1 makes the test fail if the NUM line is missing, since zero records would
    // otherwise match a zero count.
    int num = -1, records = 0;
    bool after = false;
    // A polygon's first line is recognised by its shape: it starts with "0 ", is longer than 20
    // characters and ends in Y. Only lines after NUM are looked at, so similar rows earlier in the
    // project do not count.
    for (const std::string& line : l) {
        if (line.rfind("NUM ", 0) == 0) {
            num = std::stoi(line.substr(4));
            after = true;
        } else if (after && line.rfind("0 ", 0) == 0 && line.size() > 20 && line.back() == 'Y') {
            ++records;
        }
    }
    EXPECT_EQ(num, records);
    EXPECT_EQ(l.back(), "END GEO");
}

TEST(SonnetProject, CoCalibratedGroupsRunPastZ)
{
    auto t = layout_fixtures::microstrip(30);
    // Index 30 is included: microstrip(30) has 31 segments to fill, and each one ends up as a
    // group of its own.
    for (int i = 0; i <= 30; ++i) layout_fixtures::line(t->seg[i], 2 * mm, 1.1 * mm);
    t->orvex_discretes.cocal_ports = 1;
    t->orvex_discretes.cocal_ports_b = 1;
    const auto p = sonnet_project_text(*t, context(), "x.snp");
    ASSERT_TRUE(p.ok) << p.refusal;
    const std::vector<std::string> l = lines_of(p.project);
    int groups = 0;
    // Stops one line before the end because the body reads the line after the group name. Names
    // continue after Z as AA, and the ID runs one ahead of the group number, so group 27 has ID
    // 28.
    for (std::size_t k = 0; k + 1 < l.size(); ++k)
        if (l[k].rfind("CUPGRP", 0) == 0) {
            ++groups;
            if (groups == 26) { EXPECT_EQ(l[k], "CUPGRP \"Z\""); }
            if (groups == 27) {
                EXPECT_EQ(l[k], "CUPGRP \"AA\"");
                EXPECT_EQ(l[k + 1], "ID 28");
            }
        }
    // Also proves that the checks for groups 26 and 27 were reached.
    EXPECT_EQ(groups, 31);
}

TEST(SonnetProject, FullComplexLoadWritesTheCompanionFile)
{
    auto t = layout_fixtures::stub_band_pass();
    t->lzmode = 1;
    t->son_export_mode = 1;
    t->param.zcart = 1;
    // ntab is the index of the last entry, not the number of entries, so 2 means three load
    // points.
    t->ntab = 2;
    const double f[3] = {1e9, 1.5e9, 2e9};
    for (int i = 0; i < 3; ++i) {
        t->zomega[i] = two_pi * f[i];
        t->zl[i] = complexl(20.0L + i, -3.0L * i);
    }
    const auto p = sonnet_project_text(*t, context(), "filter.snp");
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(count_lines(p.project, "POR1 STD"), 1);  // no output port: the load is a part
    EXPECT_TRUE(has_line(p.project, "SMDFILES"));
    EXPECT_TRUE(has_line(p.project, "1 \"filter.snp\""));
    EXPECT_TRUE(has_line(p.project, "END SMDFILES"));

    // Rows at Minf and Maxf hold the end entries; read back as Touchstone.
    EXPECT_EQ(lines_of(p.companion).front(), "# GHZ Z RI R 1.0");
    touchstone_view view;
    view.hertz = true;
    const auto rows = read_touchstone(p.companion, view, 100);
    // Three table points plus one row at each end of the sweep: the 0.5 GHz row repeats the 1 GHz
    // load and the 3 GHz row repeats the 2 GHz load.
    ASSERT_EQ(rows.size(), 5u);
    const double expect[5][3] = {{0.5e9, 20, 0}, {1e9, 20, 0}, {1.5e9, 21, -3}, {2e9, 22, -6}, {3e9, 22, -6}};
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(rows[k].frequency, expect[k][0], 1e-6 * expect[k][0]) << k;
        EXPECT_NEAR(rows[k].first, expect[k][1], 1e-9) << k;
        EXPECT_NEAR(rows[k].second, expect[k][2], 1e-9) << k;
    }
    t->param.zcart = 0;
    const auto ma = sonnet_project_text(*t, context(), "filter.snp");
    EXPECT_EQ(lines_of(ma.companion)[3], "1.5 21.21 -8.13");
}

TEST(SonnetProject, TooFineAGridIsRefused)
{
    auto t = layout_fixtures::stub_band_pass();
    // Cells of 1 nm set by the user: a single millimetre of layout would already take a million of
    // them, far beyond the limit that the refusal text names.
    t->orvex_discretes.SonCellSiz = 1;
    t->orvex_discretes.SonXcellSiz = 1e-9;
    t->orvex_discretes.SonYcellSiz = 1e-9;
    const auto p = sonnet_project_text(*t, context(), "x.snp");
    EXPECT_FALSE(p.ok);
    EXPECT_NE(p.refusal.find("65536"), std::string::npos);
}

// ---- files and folders --------------------------------------------------------------------------

TEST(SonnetProjectFiles, CompanionReplacesOnlyTheFileNamesExtension)
{
    // Only a dot after the last slash starts an extension, and only the last such dot: "f" in
    // "my.dir" gets .snp appended, and "f.x.son" keeps its ".x".
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"/a/filter.son", "/a/filter.snp"}, {"/a/my.dir/f", "/a/my.dir/f.snp"},
                 {"/a/my.dir/f.x.son", "/a/my.dir/f.x.snp"}, {"f", "f.snp"}};
    for (const auto& c : cases) EXPECT_EQ(sonnet_companion_path(c.in).string(), c.out) << c.in;
}

TEST(SonnetProjectFiles, CompanionBesideTheProjectInADottedFolder)
{
    scratch_folder s;
    const fs::path dir = s.path / "my.dir";
    fs::create_directory(dir);
    // This is the file that would be overwritten if the extension were cut at the folder's dot,
    // since "my.dir/f" would then become "my.snp". Its content is checked after the write.
    touch(s.path / "my.snp", "keep");
    auto t = layout_fixtures::stub_band_pass();
    t->lzmode = 1;
    t->son_export_mode = 1;
    t->ntab = 0;
    t->zomega[0] = two_pi * 1e9;
    t->zl[0] = complexl(50.0L, 0.0L);
    EXPECT_EQ(write_sonnet_project(*t, dir / "f", context(), false), "");
    EXPECT_TRUE(fs::exists(dir / "f"));
    EXPECT_TRUE(fs::exists(dir / "f.snp"));
    std::ifstream keep(s.path / "my.snp");
    std::string text;
    std::getline(keep, text);
    EXPECT_EQ(text, "keep");
    EXPECT_EQ(names_in(s.path), (std::set<std::string>{"my.dir", "my.snp"}));
}

TEST(SonnetProjectFiles, UserFolderNeverLosesFiles)
{
    // The first two names have the stems ".." and ".", which under sondata would point to the
    // user's folder itself and to sondata itself. "filter.son" has a results folder that already
    // exists. With the last argument false, none of these may lose a file.
    for (const char* name : {"...son", "..son", "a.son", "filter.son"}) {
        scratch_folder s;
        touch(s.path / "other.txt");
        touch(s.path / "old.son");
        fs::create_directories(s.path / "sondata" / "other");
        touch(s.path / "sondata" / "other" / "result.csv");
        fs::create_directories(s.path / "sondata" / "filter");
        touch(s.path / "sondata" / "filter" / "old_result.csv");
        auto t = layout_fixtures::stub_band_pass();
        EXPECT_EQ(write_sonnet_project(*t, s.path / name, context(), false), "") << name;
        EXPECT_TRUE(fs::exists(s.path / name)) << name;
        EXPECT_TRUE(fs::exists(s.path / "other.txt")) << name;
        EXPECT_TRUE(fs::exists(s.path / "old.son")) << name;
        EXPECT_TRUE(fs::exists(s.path / "sondata" / "other" / "result.csv")) << name;
        EXPECT_TRUE(fs::exists(s.path / "sondata" / "filter" / "old_result.csv")) << name;
    }
}

TEST(SonnetProjectFiles, ProgramFolderResultsAreEmptiedAndCreated)
{
    scratch_folder s;
    auto t = layout_fixtures::stub_band_pass();
    const fs::path project = s.path / "sonfile.son";
    EXPECT_EQ(write_sonnet_project(*t, project, context(), true), "");
    EXPECT_TRUE(fs::is_directory(s.path / "sondata" / "sonfile"));
    // The second write has something to clear. Files directly in the project's own results folder
    // go, while a subfolder with its content and anything beside the results folder must stay.
    touch(s.path / "sondata" / "sonfile" / "result.csv");
    fs::create_directory(s.path / "sondata" / "sonfile" / "inner");
    touch(s.path / "sondata" / "sonfile" / "inner" / "kept.csv");
    touch(s.path / "sondata" / "neighbour.txt");
    EXPECT_EQ(write_sonnet_project(*t, project, context(), true), "");
    EXPECT_FALSE(fs::exists(s.path / "sondata" / "sonfile" / "result.csv"));
    EXPECT_TRUE(fs::exists(s.path / "sondata" / "sonfile" / "inner" / "kept.csv"));
    EXPECT_TRUE(fs::exists(s.path / "sondata" / "neighbour.txt"));
    EXPECT_TRUE(fs::exists(project));
}

TEST(SonnetProjectFiles, UnsafeResultNames)
{
    // An empty name or a dot name would lead to sondata or its parent, and a separator of either
    // kind would lead into another folder. A leading dot with more after it, or a blank inside, is
    // an ordinary name.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b"}) EXPECT_FALSE(safe_results_name(bad)) << bad;
    for (const char* good : {"sonfile", "a", ".x", "band pass"}) EXPECT_TRUE(safe_results_name(good)) << good;
}

}  // namespace

}  // namespace sonnet_project_test_file
