// The band edges of digital recursive filters, found on their responses, against scipy.signal's
// filters (step-invariant ones among them, whose ripple dips past the level inside the band) and
// the outermost crossings of their freqz responses (tests/graph/digital_edges_table.inc,
// written by tools/gen_digital_edges_table.py); and the summary rows that state them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "graph/realised_edges.h"
#include "graph/spec_summary.h"
#include "numeric/param.h"
#include "numeric/poly2.h"

namespace {

struct edge_case {
    const char* name;
    int kind;  // 0 low pass, 1 high pass, 2 band pass, 3 band stop
    int itype;
    double pass_level, stop_level;
    std::vector<double> b, a;
    int order;
    double pass[2], stop[2];
};

const edge_case cases[] = {
#include "digital_edges_table.inc"
};

constexpr double fs = 48000.0;
constexpr double two_pi = 2 * std::numbers::pi;

// The table's filter as a function of z (coefficient i of z^i) with a digital block whose
// levels are the row's: the ripple edge of an elliptic design, the standard edge otherwise.
std::unique_ptr<poly2l> function_of(const edge_case& c)
{
    auto g = std::make_unique<poly2l>();
    g->num.or = g->den.or = c.order;
    for (int k = 0; k <= c.order; ++k) {
        g->num.co[c.order - k] = c.b[static_cast<std::size_t>(k)];
        g->den.co[c.order - k] = c.a[static_cast<std::size_t>(k)];
    }
    param& p = g->param;
    p.z = 1;
    p.bilin = 1;
    p.lopas = c.kind == 0;
    p.hipas = c.kind == 1;
    p.bpass = c.kind == 2;
    p.bstop = c.kind == 3;
    p.itype = c.itype;
    p.stcut = 1;
    p.dbrip = -c.pass_level;
    p.stoprip = c.stop_level;
    p.stopdb = -c.stop_level;
    p.tn = 1.0 / fs;
    p.lhz = 1;
    p.cutdel = 1;
    p.norder = c.order;
    return g;
}

TEST(RealisedEdges, TheEdgesOfScipysFiltersAreWhereTheirResponsesCrossTheLevels)
{
    for (const edge_case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto g = function_of(c);
        const double level = pass_edge_level(g->param);
        EXPECT_NEAR(level, c.pass_level, 1e-12);
        const std::optional<realised_edges> e = measure_realised_edges(*g);
        ASSERT_TRUE(e.has_value());
        const int bands = c.kind >= 2 ? 2 : 1;
        // The step-invariant rows' pass bands are uneven: their largest gain, the reference of
        // the levels, lies between the points of the search's grid, which moves their edges by
        // up to 5e-7 (the equiripple rows peak at 0 dB on whole stretches of the band).
        const double tolerance = std::strstr(c.name, "_step") != nullptr ? 2e-6 : 1e-8;
        for (int i = 0; i < bands; ++i) {
            EXPECT_NEAR(e->pass[i] / two_pi, c.pass[i], tolerance * c.pass[i]) << "pass " << i;
            if (c.stop_level > 0) {
                ASSERT_TRUE(e->has_stop);
                EXPECT_NEAR(e->stop[i] / two_pi, c.stop[i], 1e-8 * c.stop[i]) << "stop " << i;
            }
        }
        if (c.stop_level == 0) {
            EXPECT_FALSE(e->has_stop);
        }
    }
}

// What is measured and what is not: an analog function, an FIR design, a type whose edge has no
// stated level (Bessel), a multi-band or diplexer block, a function of z whose response stays
// in its pass band (the stop level is never reached) or has no rate.
TEST(RealisedEdges, OnlyDigitalRecursiveDesignsOfOneBandAreMeasured)
{
    const edge_case& even = cases[1];
    ASSERT_EQ(std::string(even.name), "ellip4_lp_prewarped");
    struct refusal {
        const char* what;
        void (*edit)(poly2l&);
        bool measured;
        bool stop;
    };
    const refusal refusals[] = {
        {"digital elliptic", [](poly2l&) {}, true, true},
        {"analog", [](poly2l& g) { g.param.z = 0; }, false, false},
        {"FIR", [](poly2l& g) { g.param.fir = 1; }, false, false},
        {"Bessel", [](poly2l& g) { g.param.itype = 1; }, false, false},
        {"multi-band", [](poly2l& g) { g.param.npass = 2; }, false, false},
        {"diplexer", [](poly2l& g) { g.param.diplex = 1; }, false, false},
        {"two classes", [](poly2l& g) { g.param.hipas = 1; }, false, false},
        {"no rate", [](poly2l& g) { g.param.tn = 0; }, false, false},
        {"stop level never reached", [](poly2l& g) { g.param.stoprip = 60; }, true, false},
    };
    for (const refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        // The even-order elliptic: its stop band stays at 40 dB up to half the sample rate.
        auto g = function_of(even);
        r.edit(*g);
        const std::optional<realised_edges> e = measure_realised_edges(*g);
        EXPECT_EQ(e.has_value(), r.measured);
        if (e) {
            EXPECT_EQ(e->has_stop, r.stop);
        }
        if (!e) {
            const param unchanged = with_realised_edges(*g);
            EXPECT_EQ(std::memcmp(&g->param, &unchanged, sizeof(param)), 0);
        }
    }
}

// The rows under the formula state the edges of the response: the prewarped elliptic low pass
// keeps its pass edge and states the stop edge it has (scipy: 11.82 kHz, where the continuous
// design's ratio 1.647 would say 16.47 kHz), with the ratio of the two; the bilinear Butterworth
// without prewarping states its 3 dB point (8.855 kHz, not the 10 kHz asked); the band pass its
// corners; the block itself keeps the design's values.
TEST(RealisedEdges, TheSummaryStatesTheRealisedEdges)
{
    struct summary_case {
        int row;  // index into cases
        std::vector<std::string> lines;
    };
    const summary_case summaries[] = {
        {0, {"Pass Band Frequency = 10.00 KHz", "Stop Band Ratio = 1.182", "Stop Band Frequency = 11.82 KHz"}},
        {2, {"Pass Band Frequency = 10.00 KHz", "Stop Band Ratio = 1.206", "Stop Band Frequency = 8.290 KHz"}},
        {5, {"Pass Band Frequency = 8.855 KHz"}},
        {6, {"Lower Corner Frequency = 7.370 KHz", "Upper Corner Frequency = 10.17 KHz"}},
        {3, {"Lower Corner Frequency = 8.000 KHz", "Upper Corner Frequency = 12.00 KHz",
             "Stop Band Width = 9.600 KHz"}},
    };
    for (const summary_case& s : summaries) {
        const edge_case& c = cases[s.row];
        SCOPED_TRACE(c.name);
        auto g = function_of(c);
        // The continuous design's values: 10 kHz (8 and 12 kHz), a stop ratio of 1.647.
        g->param.cutfr = two_pi * 10000;
        g->param.bw1 = two_pi * 8000;
        g->param.bw2 = two_pi * 12000;
        g->param.passf = 1.647;
        g->param.stopfreq = two_pi * 16470;
        const param before = g->param;
        std::vector<std::string> rows;
        for (const summary_row& r : build_spec_summary(*g, false).rows) rows.push_back(r.text);
        for (const std::string& line : s.lines)
            EXPECT_NE(std::find(rows.begin(), rows.end(), line), rows.end()) << line;
        EXPECT_EQ(std::memcmp(&before, &g->param, sizeof(param)), 0);
    }
}

}  // namespace
