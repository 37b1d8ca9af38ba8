// The decisions of the panel update: graph range against its closed forms (values from scipy-free
// Python arithmetic on the same formulas), the pass-band row conversion, the class items of the
// band buttons, the stop-band keys and the requirement row plans of the implementation buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vanter/panel_update.h"

namespace {

namespace v = calvera::vanter;
constexpr double two_pi = 6.283185307179586;

TEST(PanelUpdate, AutomaticGraphRangeMatchesTheClosedForms) {
    struct row {
        v::filter_class cls;
        double w1_hz, bw_hz, ws_hz, min_hz, max_hz;
    };
    // Band pass and band stop: geometric mean w1, width 4·W (python3: w0²/wmax, (√(16W²+4w0²)+4W)/2).
    const row rows[] = {
        {v::filter_class::low_pass, 1e9, 0, 2e9, 0.5e9, 4e9},
        {v::filter_class::high_pass, 1e9, 0, 0.5e9, 0.25e9, 2e9},
        {v::filter_class::band_pass, 1e9, 200e6, 400e6, 480624847.48656976, 2080624847.4865696},
        {v::filter_class::band_stop, 1e9, 200e6, 100e6, 677032961.4269007, 1477032961.4269009},
    };
    for (const row& r : rows) {
        const auto range = v::automatic_graph_range(r.cls, r.w1_hz * two_pi, r.bw_hz * two_pi, r.ws_hz * two_pi);
        ASSERT_TRUE(range);
        EXPECT_NEAR(range->wmin / two_pi, r.min_hz, 1e-6 * r.min_hz);
        EXPECT_NEAR(range->wmax / two_pi, r.max_hz, 1e-6 * r.max_hz);
        if (r.cls == v::filter_class::band_pass || r.cls == v::filter_class::band_stop) {
            EXPECT_NEAR(std::sqrt(range->wmin * range->wmax), r.w1_hz * two_pi, 1e-3);
            const double w = r.cls == v::filter_class::band_pass ? r.ws_hz : r.bw_hz;
            EXPECT_NEAR((range->wmax - range->wmin) / two_pi, 4 * w, 1e-3);
        }
    }
    EXPECT_FALSE(v::automatic_graph_range(v::filter_class::none, 1, 1, 1));
}

TEST(PanelUpdate, PassBandRowConversionIsItsOwnInverseAndRefusesNonFiniteResults) {
    const auto r = v::convert_pass_band_row(0.1);
    ASSERT_TRUE(r);
    EXPECT_NEAR(*r, 16.42774717238371, 1e-12);
    const auto back = v::convert_pass_band_row(*r);
    ASSERT_TRUE(back);
    EXPECT_NEAR(*back, 0.1, 1e-12);
    EXPECT_NEAR(*v::convert_pass_band_row(-0.1), *r, 1e-12);  // the absolute value is converted
    // No counterpart: 0, an infinite return loss, a return loss that rounds to 0, not a number.
    for (double a : {0.0, 1e-300, 400.0, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(v::convert_pass_band_row(a)) << a;
}

TEST(PanelUpdate, BandButtonsSkipTheDiplexerPlaces) {
    struct row {
        v::filter_class cls;
        int six, four;
    };
    const row rows[] = {{v::filter_class::low_pass, 0, 0},
                        {v::filter_class::high_pass, 1, 1},
                        {v::filter_class::band_pass, 3, 2},
                        {v::filter_class::band_stop, 4, 3},
                        {v::filter_class::none, -1, -1}};
    for (const row& r : rows) {
        EXPECT_EQ(v::class_item(r.cls, 6), r.six);
        EXPECT_EQ(v::class_item(r.cls, 4), r.four);
    }
}

TEST(PanelUpdate, StopBandKeys) {
    EXPECT_EQ(v::stop_band_row(v::filter_class::low_pass), 2);
    EXPECT_EQ(v::stop_band_row(v::filter_class::high_pass), 2);
    EXPECT_EQ(v::stop_band_row(v::filter_class::band_pass), 3);
    EXPECT_EQ(v::stop_band_row(v::filter_class::band_stop), 3);
    EXPECT_STREQ(v::stop_band_key(v::filter_class::high_pass), "Stop Band Frequency");
    EXPECT_STREQ(v::stop_band_key(v::filter_class::band_stop), "Stop Band Width");
    EXPECT_STREQ(v::stop_band_placeholder, "-----------");
    for (int itype = 0; itype <= 8; ++itype)
        EXPECT_STREQ(v::forced_attenuation_key(itype),
                     itype >= 4 && itype <= 6 ? "Stop Band Attenuation" : "-----------") << itype;
}

TEST(PanelUpdate, RowPlansRelabelAppendAndDelete) {
    using e = v::row_edit;
    // Lumped (6 rows) to distributed: three relabelled, two appended, values from store rows 7, 3 … 6.
    auto plan = v::implementation_row_plan(6, v::implementation::distributed);
    ASSERT_EQ(plan.size(), 5u);
    const int stored[] = {7, 3, 4, 5, 6};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(plan[i].what, i < 3 ? e::relabel : e::append) << i;
        EXPECT_EQ(plan[i].row, 3 + i);
        EXPECT_EQ(plan[i].stored, stored[i]);
    }
    EXPECT_EQ(plan[3].key, "Minimum Gap");
    // Distributed (8 rows) to digital: row 3 becomes the sample rate, rows 7 … 4 go.
    plan = v::implementation_row_plan(8, v::implementation::digital);
    ASSERT_EQ(plan.size(), 5u);
    EXPECT_EQ(plan[0].what, e::relabel);
    EXPECT_EQ(plan[0].key, "Sample Rate");
    EXPECT_EQ(plan[0].stored, 25);
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(plan[i].what, e::remove);
        EXPECT_EQ(plan[i].row, 8 - i);
    }
    // Digital (4 rows) to active: rows 4 to 8 appended in order.
    plan = v::implementation_row_plan(4, v::implementation::active);
    ASSERT_EQ(plan.size(), 6u);
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(plan[i].what, e::append);
        EXPECT_EQ(plan[i].row, 3 + i);
    }
    EXPECT_EQ(plan[5].key, "Capacitor Q");
    EXPECT_EQ(plan[5].stored, 15);
    // The same implementation again: relabels only.
    for (const e& x : v::implementation_row_plan(6, v::implementation::switched_cap)) EXPECT_EQ(x.what, e::relabel);
    EXPECT_EQ(v::editor_height(6, 18, 1), 6 * 19 + 6);
}

}  // namespace
