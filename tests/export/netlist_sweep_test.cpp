// The span of a netlist's ".AC" card: the main window's range while it covers the design's
// band with an octave to spare, else a decade either side of the design's band.
#include <gtest/gtest.h>

#include "export/netlist_analysis.h"

namespace netlist_sweep_test_file {

namespace {

constexpr double w = 6.283185307179586;  // rad/s per hertz

struct sweep_case {
    const char* name;
    param design;
    double minf, maxf;      // the main window's range, Hz
    double start, stop;     // the card's span, Hz
};

param low_pass(double f) {
    param p;
    p.lopas = 1;
    p.cutfr = w * f;
    return p;
}

param band(double centre, double lower, double upper, bool stop_band = false) {
    param p;
    (stop_band ? p.bstop : p.bpass) = 1;
    p.cutfr = w * centre;
    p.bw1 = w * lower;
    p.bw2 = w * upper;
    return p;
}

param diplexer(double lo_lower, double lo_upper, double hi_lower, double hi_upper) {
    param p;
    p.diplex = 1;
    p.cutfr = w * lo_upper;
    p.bw1 = w * lo_lower;
    p.bwd1 = w * lo_upper;
    p.bwd2 = w * hi_lower;
    p.bw2 = w * hi_upper;
    return p;
}

void PrintTo(const sweep_case& c, std::ostream* os) { *os << c.name; }

class NetlistSweep : public ::testing::TestWithParam<sweep_case> {};

TEST_P(NetlistSweep, CoversTheDesignsBand) {
    const sweep_case& c = GetParam();
    const frequency_span s = netlist_frequency_span(c.design, w * c.minf, w * c.maxf);
    EXPECT_NEAR(s.start / w, c.start, c.start * 1e-12);
    EXPECT_NEAR(s.stop / w, c.stop, c.stop * 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NetlistSweep,
    ::testing::Values(
        // The start range about the 1 GHz start design is the card.
        sweep_case{"start_range_kept", low_pass(1e9), 2e8, 5e9, 2e8, 5e9},
        // A range that ends just an octave above the cut-off still shows the transition.
        sweep_case{"octave_above_kept", low_pass(1e9), 2e8, 2e9, 2e8, 2e9},
        sweep_case{"short_of_an_octave", low_pass(1e9), 2e8, 1.9e9, 1e8, 1e10},
        // The range of a 1 MHz design for a window that shows a 100 MHz design.
        sweep_case{"design_above_the_range", low_pass(1e8), 1e4, 1e7, 1e7, 1e9},
        sweep_case{"design_below_the_range", low_pass(1e3), 1e4, 1e7, 1e2, 1e4},
        // Band designs are held to their edges, not their centre.
        sweep_case{"band_pass_edges_inside", band(1e9, 0.8e9, 1.25e9), 0.4e9, 2.5e9, 0.4e9, 2.5e9},
        sweep_case{"band_pass_upper_edge_short", band(1e9, 0.8e9, 1.25e9), 0.4e9, 2.4e9, 0.8e8, 1.25e10},
        sweep_case{"band_stop_lower_edge_short", band(1e9, 0.8e9, 1.25e9, true), 0.5e9, 5e9, 0.8e8, 1.25e10},
        sweep_case{"diplexer_both_channels", diplexer(1e8, 2e8, 3e8, 6e8), 1e7, 1e9, 1e7, 6e9},
        // Nothing to hold the range to: the main window's range.
        sweep_case{"no_frequency", param{}, 1e3, 1e6, 1e3, 1e6}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace netlist_sweep_test_file
