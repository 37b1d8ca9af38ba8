// The layouts of the coupled-resonator band passes, as the window, the DXF drawing and the
// Sonnet project draw them: the rectangles carry the filter's own widths, gaps and lengths; the
// DXF of a 5th-order hairpin opens in ezdxf, audits clean and holds exactly those rectangles
// (to 1e-6 mm); the Sonnet project has its two ports on the walls of its box; an interdigital
// filter has a via in every grounded end; a combline's Sonnet export is refused.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "circuit/lines/coupled_layout.h"
#include "circuit/lines/line_state.h"
#include "circuit/lines/records.h"
#include "circuit/lines/substrate_fixture.h"
#include "export/dxf_layout.h"
#include "export/layout_export.h"
#include "export/sonnet_project.h"
#include "numeric/notice.h"
#include "support/coupled_fixture.h"
#include "support/ngspice_run.h"

namespace coupled_layout_test_file {

namespace {

namespace fs = std::filesystem;
using namespace calvera::layout;

const tsub alumina = substrate(2, 9.8L, 0.635e-3L, 0.0L);

std::unique_ptr<transline> design(int topology_item, int n = 5, double fbw = 0.1)
{
    RecordingNoticeSink sink;
    auto ladder = coupled_fixture::chebyshev_ladder(n, 0.05, 2e9, fbw, topology_item);
    auto t = coupled_fixture::realise(*ladder, alumina);
    EXPECT_TRUE(sink.notices.empty()) << sink.notices[0].line1;
    EXPECT_EQ(lines_state().refusal, "");
    return t;
}

// The rectangles of segment p, left to right.
std::vector<layout_rect> rects_of(const coupled_layout& g, int p)
{
    std::vector<layout_rect> out;
    for (const layout_rect& r : g.metal)
        if (r.segment == p) out.push_back(r);
    return out;
}

TEST(CoupledLayout, TheHairpinsRectanglesCarryItsWidthsGapsAndLengths)
{
    auto t = design(4);
    ASSERT_EQ(t->val, 1);
    ASSERT_EQ(t->Ns, 10);

    coupled_layout g;
    ASSERT_TRUE(coupled_layout_of(*t, g));
    constexpr long double tol = 1e-12L;  // metres
    for (int j = 0; j <= 5; ++j) {
        const tseg& s = t->seg[2 * j];
        const std::vector<layout_rect> arms = rects_of(g, 2 * j);
        ASSERT_EQ(arms.size(), 2u) << j;
        for (const layout_rect& r : arms) {
            EXPECT_NEAR(static_cast<double>(r.x1 - r.x0), static_cast<double>(s.segWid), tol) << j;
            EXPECT_NEAR(static_cast<double>(r.y1 - r.y0), static_cast<double>(s.So), tol) << j;
        }
        EXPECT_NEAR(static_cast<double>(arms[1].x0 - arms[0].x1), static_cast<double>(s.segGap), tol) << j;
        // Both arms of a section span the same length.
        EXPECT_NEAR(static_cast<double>(arms[0].y0), static_cast<double>(arms[1].y0), tol) << j;
    }
    for (int j = 0; j < 5; ++j) {
        const tseg& bend = t->seg[2 * j + 1];
        const std::vector<layout_rect> b = rects_of(g, 2 * j + 1);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_NEAR(static_cast<double>(b[0].y1 - b[0].y0), static_cast<double>(bend.segWid), tol);
        // The U's bend joins the arms of this section's second strip and the next one's first,
        // centre to centre the bend's length.
        const layout_rect a = rects_of(g, 2 * j)[1];
        const layout_rect c = rects_of(g, 2 * j + 2)[0];
        EXPECT_NEAR(static_cast<double>((c.x0 + c.x1) / 2 - (a.x0 + a.x1) / 2), static_cast<double>(bend.So), tol);
        EXPECT_NEAR(static_cast<double>(b[0].x0), static_cast<double>(a.x0), tol);
        EXPECT_NEAR(static_cast<double>(b[0].x1), static_cast<double>(c.x1), tol);
        // Turned alternately: below the arms after an even section, above after an odd one.
        if (j % 2 == 0)
            EXPECT_NEAR(static_cast<double>(b[0].y0), static_cast<double>(a.y1), tol);
        else
            EXPECT_NEAR(static_cast<double>(b[0].y1), static_cast<double>(a.y0), tol);
    }
    // The feeds reach the walls: the input from the top, the output of an odd order above too.
    EXPECT_EQ(g.input.side, layout_port::top);
    EXPECT_EQ(g.output.side, layout_port::top);
    EXPECT_EQ(g.metal[static_cast<std::size_t>(g.input.rect)].y0, 0.0L);
    EXPECT_NEAR(static_cast<double>(g.metal[static_cast<std::size_t>(g.input.rect)].x1
                                    - g.metal[static_cast<std::size_t>(g.input.rect)].x0),
                static_cast<double>(t->Widrg), tol);
    for (const layout_rect& r : g.metal) {
        EXPECT_GE(r.x0, 0.0L);
        EXPECT_LE(r.x1, g.width);
        EXPECT_GE(r.y0, 0.0L);
        EXPECT_LE(r.y1, g.height);
    }
}

TEST(CoupledLayout, TheEdgeCoupledStaircaseAndTheArraysVias)
{
    auto t = design(3);
    coupled_layout g;
    ASSERT_TRUE(coupled_layout_of(*t, g));
    // Each resonator's two halves on one centre line: section j's second strip meets section
    // j + 1's first at the same height.
    for (int j = 0; j < 5; ++j) {
        const layout_rect a = rects_of(g, j)[1], b = rects_of(g, j + 1)[0];
        EXPECT_NEAR(static_cast<double>((a.y0 + a.y1) / 2), static_cast<double>((b.y0 + b.y1) / 2), 1e-12);
        EXPECT_NEAR(static_cast<double>(a.x1), static_cast<double>(b.x0), 1e-12);
    }
    EXPECT_EQ(g.input.side, layout_port::left);
    EXPECT_EQ(g.output.side, layout_port::right);
    EXPECT_TRUE(g.vias.empty());

    auto d = design(7);
    ASSERT_EQ(d->val, 1);
    coupled_layout a;
    ASSERT_TRUE(coupled_layout_of(*d, a));
    // Seven strips, each grounded through one via; the members carry the common length and
    // each resonator's extension lengthens it.
    ASSERT_EQ(a.vias.size(), 7u);
    for (const layout_via& v : a.vias)
        EXPECT_NEAR(static_cast<double>(v.diameter), static_cast<double>(d->seg[0].segWid), 1e-15);
    // A resonator's strip is the common length and its extension.
    for (int k = 1; k <= 4; ++k) {
        const layout_rect r = rects_of(a, k)[0];
        EXPECT_NEAR(static_cast<double>(r.y1 - r.y0),
                    static_cast<double>(d->seg[k].So + d->stub[1][k].stubSo), 1e-12)
            << k;
    }
}

std::string slurp(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CoupledLayout, TheDxfOfAFifthOrderHairpinHoldsTheWindowsRectangles)
{
    auto t = design(4);
    t->param.Tunits = 0;  // metres: DXF units are the layout's
    coupled_layout g;
    ASSERT_TRUE(coupled_layout_of(*t, g));
    const std::string dxf = write_dxf_layout(*t);
    const fs::path dir = fs::temp_directory_path() / ("coupled_layout_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        std::ofstream out(dir / "hairpin.dxf");
        out << dxf;
        // The window's rectangles in DXF units (y upwards).
        std::ofstream r(dir / "hairpin.rects");
        r.precision(17);
        for (const layout_rect& x : g.metal)
            r << static_cast<double>(x.x0) << ' ' << static_cast<double>(-x.y1) << ' '
              << static_cast<double>(x.x1) << ' ' << static_cast<double>(-x.y0) << '\n';
    }
#ifdef CALVERA_DXF_CHECK
    using calvera::testing::run_program;
    if (!calvera::testing::python_has("ezdxf"))
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const std::string log = (dir / "check.log").string();
    // 1e-6 mm in metres.
    const int rc = run_program({"/usr/bin/python3", CALVERA_DXF_CHECK, (dir / "hairpin.dxf").string(),
                                "--layer", "Lossy", "--rects", (dir / "hairpin.rects").string(), "1e-9", "--entities",
                                std::to_string(g.metal.size()), "--vias", "0"},
                               log, log);
    EXPECT_EQ(rc, 0) << slurp(log);
#endif
    fs::remove_all(dir);
}

TEST(CoupledLayout, TheHairpinsSonnetProjectHasItsPortsOnTheBoxWalls)
{
    auto t = design(4);
    sonnet_project_context c;
    c.Minf = 2 * 3.14159265358979 * 1e9;
    c.Maxf = 2 * 3.14159265358979 * 3e9;
    c.version = "test";
    const sonnet_project_texts p = sonnet_project_text(*t, c, "companion.snp");
    ASSERT_TRUE(p.ok) << p.refusal;
    std::istringstream in(p.project);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    double box_x = 0, box_y = 0;
    std::vector<std::pair<double, double>> ports;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("BOX ", 0) == 0) {
            std::istringstream b(lines[i].substr(4));
            int layers = 0;
            b >> layers >> box_x >> box_y;
        }
        if (lines[i] == "POR1 STD" && i + 3 < lines.size()) {
            std::istringstream q(lines[i + 3]);
            int number = 0;
            double r = 0, a = 0, b = 0, d = 0, x = 0, y = 0;
            q >> number >> r >> a >> b >> d >> x >> y;
            ports.push_back({x, y});
        }
    }
    ASSERT_GT(box_x, 0);
    ASSERT_GT(box_y, 0);
    ASSERT_EQ(ports.size(), 2u) << p.project;
    const auto on_wall = [&](std::pair<double, double> q) {
        const double e = 1e-9 * std::max(box_x, box_y);
        return std::fabs(q.first) < e || std::fabs(q.first - box_x) < e || std::fabs(q.second) < e
               || std::fabs(q.second - box_y) < e;
    };
    for (const auto& q : ports) EXPECT_TRUE(on_wall(q)) << q.first << ", " << q.second;
    // The box is the layout's in micrometres (the project's length unit).
    coupled_layout g;
    ASSERT_TRUE(coupled_layout_of(*t, g));
    EXPECT_NEAR(box_x, static_cast<double>(g.width) * 1e6, 1e-6);
    EXPECT_NEAR(box_y, static_cast<double>(g.height) * 1e6, 1e-6);
    // One polygon per rectangle.
    int polygons = 0;
    for (const std::string& l : lines)
        if (l.rfind("0 5 ", 0) == 0) ++polygons;
    EXPECT_EQ(polygons, static_cast<int>(g.metal.size()));
}

TEST(CoupledLayout, AComblinesSonnetExportIsRefusedWithItsReason)
{
    auto t = design(8);
    ASSERT_EQ(t->val, 1);
    RecordingNoticeSink sink;
    EXPECT_TRUE(check_sonnet_export(*t));
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, "A Combline Filter's Resonators Are Loaded by Lumped Capacitors");
    // Its DXF is written (its 33 um end gap within a Min Gap of 20 um that the page declares).
    set_gap_lower_limit(20e-6L);
    EXPECT_FALSE(check_dxf_export(*t));
    set_gap_lower_limit(0);
}

// A coupled band pass holds its strips (the coupled sections' and a hairpin's bends) and its
// gaps to what can be etched, as the line-and-stub forms hold theirs: the page's Min Width and
// Min Gap, or 50 um where the page sets none. Narrower, neither export writes it; the notice
// gives the figure and the fix. Each form of Chebyshev 0.05 dB, n = 5, 2 GHz on 0.635 mm alumina
// (10 %, the combline 5 %: at 10 % its end gap is 33 um), as designed and with one strip or gap
// narrowed.
TEST(CoupledLayout, StripsAndGapsNarrowerThanCanBeMadeAreRefused)
{
    const struct {
        const char* what;
        int p;                  // the segment changed (-1: none)
        bool gap;               // its gap (else its width)
        long double value;      // metres
        long double min_width;  // the page's Min Width, 0 none
        long double min_gap;    // the page's Min Gap, 0 none
        const char* line1;      // the notice, nullptr for none
    } cases[] = {
        {"as designed", -1, false, 0, 0, 0, nullptr},
        {"a 40 um coupled strip", 0, false, 40e-6L, 0, 0, "A 40 um Line Is Too Narrow to Make"},
        {"a 50 um coupled strip", 0, false, 50e-6L, 0, 0, nullptr},
        {"a 40 um strip of the middle section", 2, false, 40e-6L, 0, 0, "A 40 um Line Is Too Narrow to Make"},
        {"a 30 um gap", 0, true, 30e-6L, 0, 0, "A 30 um Gap Is Too Narrow to Make"},
        {"a 40 um strip, Min Width 30 um", 0, false, 40e-6L, 30e-6L, 0, nullptr},
        {"a 30 um gap, Min Gap 20 um", 0, true, 30e-6L, 0, 20e-6L, nullptr},
        {"a 30 um gap, Min Width 20 um alone", 0, true, 30e-6L, 20e-6L, 0, "A 30 um Gap Is Too Narrow to Make"},
    };
    for (const int item : {3, 4, 7, 8}) {
        const auto designed = design(item, 5, item == 8 ? 0.05 : 0.1);
        ASSERT_EQ(designed->val, 1) << item;
        for (const auto& c : cases) {
            for (const bool sonnet : {false, true}) {
                if (sonnet && item == 8) continue;  // a combline is not written to Sonnet at all
                SCOPED_TRACE(std::string(c.what) + " of form " + std::to_string(item) + (sonnet ? " (Sonnet)" : " (DXF)"));
                auto t = std::make_unique<transline>(*designed);
                if (c.p >= 0) (c.gap ? t->seg[c.p].segGap : t->seg[c.p].segWid) = c.value;
                set_width_lower_limit(c.min_width);
                set_gap_lower_limit(c.min_gap);
                RecordingNoticeSink sink;
                const bool refused = sonnet ? check_sonnet_export(*t) : check_dxf_export(*t);
                set_width_lower_limit(0);
                set_gap_lower_limit(0);
                EXPECT_EQ(refused, c.line1 != nullptr);
                if (c.line1 == nullptr) {
                    EXPECT_TRUE(sink.notices.empty()) << sink.notices[0].line1;
                    continue;
                }
                ASSERT_EQ(sink.notices.size(), 1u);
                EXPECT_EQ(sink.notices[0].line1, c.line1);
                EXPECT_NE(sink.notices[0].line2.find("reduce the band width or choose another topology, or set "
                                                     + std::string(c.gap ? "Min Gap" : "Min Width")),
                          std::string::npos)
                    << sink.notices[0].line2;
            }
        }
    }
    // A hairpin's bends are strips of the layout as well.
    auto t = design(4);
    ASSERT_EQ(t->seg[1].iport, 0);
    t->seg[1].segWid = 45e-6L;
    RecordingNoticeSink sink;
    EXPECT_TRUE(check_dxf_export(*t));
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, "A 45 um Line Is Too Narrow to Make");
}

}  // namespace

}  // namespace coupled_layout_test_file
