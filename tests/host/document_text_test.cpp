// The document host's project file: write → read → equal document → write → the same bytes,
// the same bytes under a comma-decimal locale, and hostile files refused with the line and the
// reason, never a crash.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "host/document_text.h"
#include "support/comma_locale.h"

namespace calvera::host {
namespace {

// A project with one of every item, awkward texts and numbers included.
host_project rich_project() {
    host_project p;
    p.units = {{2, 1e-12}, {3, 1e-9}, {6, 0.001}};
    recorded_document& d = p.document;
    recorded_schematic s;
    // The name holds quotes, a tab and a non-ASCII letter, so the quoted form in the file has to
    // bring back all three unchanged.
    s.name = "Pellarin Filter \"A\"\tµ";
    s.use_project_frequencies = false;
    // 0.1 has no exact binary form, so it comes back equal only if enough digits are written. The
    // list is not sorted either, and equality needs its order kept.
    s.frequencies = {1e6, 1.5e6, 0.1};
    recorded_element c;
    c.name = "CAPQ.CA1";
    c.model = "CAPQ";
    c.x = -1200;
    c.y = 300;
    c.rotation = 270;
    c.mirror = 1;
    // Write values are text, not numbers, so "-0", "inf" and 1.0000000000000002e-12 must return
    // character for character; parsing and printing them again could change the spelling.
    c.writes = {{"C", "value", "1.0000000000000002e-12"}, {"C", "tune", "1"},  {"C", "optimize", "0"},
                {"C", "constrained", "1"},                 {"C", "upper", "1.1e-12"}, {"C", "lower", "-0"},
                {"Q", "text", "\"cap_q\""},                {"F", "value", "inf"}};
    s.elements.push_back(c);
    recorded_element off;
    off.name = "RES.RE1";
    off.model = "RES";
    off.enabled = false;
    // In memory this text holds two backslashes, a space, then a backslash and the letter n, but
    // no line feed. Escaping must keep that apart from the real line feed in the note below.
    off.writes = {{"R", "text", "\"0.5*L3/ind_q \\\\ \\n\""}};
    s.elements.push_back(off);
    // The second wire uses both ends of the 32-bit range. The minimum is built by subtraction
    // because 2147483648 alone does not fit an int.
    s.wires = {{0, 0, 1000, 0}, {-2147483647 - 1, 2147483647, 0, 0}};
    recorded_equation q;
    q.text = "C1=1.5e-12";
    q.x = 100;
    q.y = -100;
    q.tune = true;
    q.constrained = true;
    q.upper = 2e-12;
    q.lower = 1e-12;
    // A gap whose page limit lies below the gap itself: the pair written as given, and marked.
    recorded_equation crossed;
    crossed.text = "G2=0.25";
    crossed.tune = crossed.constrained = true;
    crossed.upper = 0.2;
    crossed.lower = 0.2125;
    s.equations = {q, {"cap_q=50", 0, 0}, crossed};
    s.notes = {{10, 20, 80, "Line one\nline two", "Arial", 1, 0}};
    s.window_activations = 2;
    d.schematics = {s, recorded_schematic{"Second"}};
    recorded_graph g;
    g.name = "Graph 1";
    g.type = 2;
    // An absent optional must come back absent, not as zero; the axes below leave out different
    // fields for the same reason.
    g.measurements = {{"Pellarin Filter", "DB(|S(2,1)|)", 1}, {"Second", "VSG", std::nullopt}};
    g.axes = {{"X", 1e6, 2e6, std::nullopt}, {"Y", std::nullopt, std::nullopt, 3}};
    d.graphs = {g};
    recorded_goal goal;
    goal.values = {"Pellarin Filter", "DB(|S(2,1)|)", 2, 0.5, 1, 1e6, 2e6, 1, -3, -3, 15};
    goal.document = "Second";
    d.goals = {goal};
    d.data_files = {{"load", "/tmp/x y.s1p", 1, 0, std::string("# HZ Z RI R 1.0\n1 2 3\n\x01", 21)}};
    d.em_structures = {{"EM 1"}};
    d.simulations = 3;
    return p;
}

TEST(DocumentText, RoundTripIsEqualAndByteEqual) {
    const host_project p = rich_project();
    const std::string first = write_project_text(p);
    const project_read r = read_project_text(first);
    ASSERT_TRUE(r.ok) << r.line << ": " << r.reason;
    EXPECT_EQ(r.project, p) << line_diff(first, write_project_text(r.project));
    EXPECT_EQ(write_project_text(r.project), first);
    // 0.25 is above the upper limit 0.2, so the line ends in the mark. The crossed limits keep
    // their places and are not swapped.
    EXPECT_NE(first.find("  equation \"G2=0.25\" at 0 0 tune constrained upper 0.2 lower 0.2125 value_outside_limits\n"),
              std::string::npos)
        << first;
    // 1.5e-12 lies between 1e-12 and 2e-12. The line end inside the searched text is what proves
    // that no mark follows.
    EXPECT_NE(first.find("  equation \"C1=1.5e-12\" at 100 -100 tune constrained upper 2e-12 lower 1e-12\n"),
              std::string::npos);
    // The mark follows the text and the limits: edited back to a value inside them, the
    // equation reads and loses it.
    std::string edited = first;
    const std::string marked = "\"G2=0.25\" at 0 0 tune constrained upper 0.2 lower 0.2125 value_outside_limits";
    // The edit leaves the old mark standing although 0.18 now lies between 0.15 and 0.2, so the
    // reader has to accept a mark that no longer holds. If the marked text were not found, replace
    // would get npos and throw std::out_of_range.
    edited.replace(edited.find(marked), marked.size(), "\"G2=0.18\" at 0 0 tune constrained upper 0.2 lower 0.15 value_outside_limits");
    const project_read back = read_project_text(edited);
    ASSERT_TRUE(back.ok) << back.line << ": " << back.reason;
    EXPECT_EQ(write_project_text(back.project).find("value_outside_limits"), std::string::npos);
    // The empty project too.
    const project_read empty = read_project_text(write_project_text({}));
    ASSERT_TRUE(empty.ok) << empty.reason;
    EXPECT_EQ(empty.project, host_project{});
}

TEST(DocumentText, CommaDecimalLocaleGivesTheSameBytes) {
    // This reference is written before the locale changes; written afterwards, both sides would
    // come from the same locale and the comparison would prove nothing.
    const std::string plain = write_project_text(rich_project());
    calvera_test::comma_locale german(LC_ALL);
    // Without a comma locale the checks below would pass without testing anything, so the test
    // reports a skip instead.
    if (!german.active()) GTEST_SKIP() << "no German locale";
    EXPECT_EQ(write_project_text(rich_project()), plain);
    // Under this locale strtod would stop at the point in 0.001 and give 0, so reading must not
    // follow the locale either.
    const project_read r = read_project_text(plain);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.project, rich_project());
}

TEST(DocumentText, HostileFilesAreRefusedWithLineAndReason) {
    const std::string good = write_project_text(rich_project());
    const std::string head = std::string(document_format_line) + "\n";
    struct {
        const char* name;
        std::string text;
        std::size_t line;
        const char* reason;
    } cases[] = {
        {"empty", "", 1, "the file is empty"},
        {"other format", "calvera host document 2\n", 1, "not a calvera host document"},
        {"unknown key", head + "schematic \"F\"\n  resistor 1\n", 3, "unknown item \"resistor\" in a schematic"},
        {"unknown top", head + "banana\n", 2, "unknown item \"banana\""},
        {"coordinate 2^40", head + "schematic \"F\"\n  wire 0 0 1099511627776 0\n", 3,
         "\"1099511627776\" is not a whole number within the 32-bit range"},
        {"extra field", head + "em_structure \"E\" more\n", 2, "the line has more fields than its item takes"},
        {"missing field", head + "schematic \"F\"\n  wire 0 0 1\n", 3, "a field is missing"},
        {"parameter without element", head + "schematic \"F\"\n    parameter \"C\" value 1\n", 3,
         "an item at the wrong depth"},
        {"wire outside a schematic", head + "  wire 0 0 1 1\n", 2, "an item at the wrong depth"},
        {"bad number", head + "schematic \"F\"\n  frequency 1,5\n", 3, "\"1,5\" is not a number"},
        {"open text", head + "schematic \"F\n", 2, "a quoted text does not read"},
        {"bad operation", head + "schematic \"F\"\n  element \"A\" model \"CAP\" at 0 0 rotation 0 mirror 0 reserved 0\n"
                                 "    parameter \"C\" guess 1\n",
         4, "unknown parameter operation \"guess\""},
        {"no line end", head + "simulations 1", 2, "the last line has no line end"},
        {"odd indentation", head + " simulations 1\n", 2, "an odd indentation"},
        {"long line", head + "em_structure \"" + std::string(1 << 20, 'x') + "\" x\n", 2,
         "the line has more fields than its item takes"},
    };
    // Two spaces make one level: a parameter at four spaces directly under a schematic skips the
    // element level and is refused. EXPECT lets the remaining cases run after a failure, and the
    // name tells which one failed.
    for (const auto& c : cases) {
        const project_read r = read_project_text(c.text);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.line, c.line) << c.name;
        EXPECT_EQ(r.reason, c.reason) << c.name;
    }
    // Every cut of a good file either reads (at a line end) or stops with a reason.
    for (std::size_t n = 0; n < good.size(); n += 7) {
        const project_read r = read_project_text(std::string_view(good).substr(0, n));
        if (!r.ok) { EXPECT_FALSE(r.reason.empty()) << n; }
    }
}

}  // namespace
}  // namespace calvera::host
