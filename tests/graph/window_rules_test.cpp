// The graph windows' rules without a window: marker hits, deletion and the 21st marker, the text
// table columns, and the S-parameter command's termination rule with its exact notice lines.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "graph/sparam_rule.h"
#include "graph/window_rules.h"

namespace {

std::unique_ptr<data> plot_record() {
    auto d = std::make_unique<data>();
    d->org.x = 50;
    d->org.y = 60;
    d->size.x = 800;
    d->size.y = 400;
    return d;
}

}  // namespace

TEST(WindowRules, CartesianMarkersHitWithinFourPixels) {
    auto d = plot_record();
    add_cartesian_marker(*d, 250, 100);
    add_cartesian_marker(*d, 450, 100);
    EXPECT_EQ(d->cmarkn, 2);
    EXPECT_DOUBLE_EQ(d->cmarkx[1], 200.0 / 800);
    EXPECT_DOUBLE_EQ(d->cmarky[1], 40.0 / 400);
    EXPECT_EQ(cartesian_marker_at(*d, 254), 1);
    EXPECT_EQ(cartesian_marker_at(*d, 255), 0);
    EXPECT_EQ(cartesian_marker_at(*d, 446), 2);
}

TEST(WindowRules, DeletingRenumbersTheLaterMarkers) {
    auto d = plot_record();
    for (int x : {100, 200, 300, 400}) add_cartesian_marker(*d, x, 100);
    std::strcpy(d->cmarktext[0][4], "fourth");
    delete_marker(*d, false, 3);
    EXPECT_EQ(d->cmarkn, 3);
    EXPECT_EQ(d->cmarkpt[3].x, 400);
    EXPECT_STREQ(d->cmarktext[0][3], "fourth");
    delete_marker(*d, false, 9);  // out of range: nothing
    EXPECT_EQ(d->cmarkn, 3);
}

TEST(WindowRules, TheTwentyFirstMarkerRestartsAtOne) {
    auto d = plot_record();
    for (int i = 0; i < 20; ++i) add_cartesian_marker(*d, 60 + 10 * i, 100);
    EXPECT_EQ(d->cmarkn, 20);
    EXPECT_EQ(add_cartesian_marker(*d, 700, 100), 1);
    EXPECT_EQ(d->cmarkn, 1);
    EXPECT_EQ(d->cmarkpt[1].x, 700);
}

TEST(WindowRules, ChartMarkersWithinThirtyPixelsAndFractionsOfTheRadius) {
    auto d = plot_record();
    // r = min(800, 420) / 2 = 210, centre (450, 270).
    add_chart_marker(*d, 450 + 105, 270 - 42);
    EXPECT_DOUBLE_EQ(d->smarkx[1], 0.5);
    EXPECT_DOUBLE_EQ(d->smarky[1], -0.2);
    EXPECT_EQ(chart_marker_at(*d, 450 + 105 + 30, 270 - 42 - 30), 1);
    EXPECT_EQ(chart_marker_at(*d, 450 + 105 + 31, 270 - 42), 0);
}

TEST(WindowRules, FrequencyTextColumns) {
    auto d = plot_record();
    d->ldb = 1;
    d->ldeg = 1;
    EXPECT_EQ(frequency_text_columns(*d, true, true, false), (text_columns{0, 1, -1}));
    d->lpolarchart = 1;
    EXPECT_EQ(frequency_text_columns(*d, true, true, false), (text_columns{3, 1, -1}));
    d->lpolarchart = 0;
    d->ldb = 0;
    d->ldeg = 0;
    EXPECT_EQ(frequency_text_columns(*d, true, true, true), (text_columns{3, 4, 2}));
    d->ltrace3 = 1;
    d->ldb = 1;
    EXPECT_EQ(frequency_text_columns(*d, true, true, true), (text_columns{0, 1, 2}));
    d->lpolarchart = 1;
    EXPECT_EQ(frequency_text_columns(*d, true, false, true), (text_columns{3, -1, 5}));
    EXPECT_EQ(time_text_columns(true, false, true), (text_columns{0, -1, 2}));
}

namespace {

struct rule_case {
    const char* what;
    sparam_rule_input in;
    const char* line2;  // nullptr: no notice
    const char* line3;
};

sparam_rule_input even(int type) {
    sparam_rule_input in;
    in.order = 4;
    in.equal_terminations = true;
    in.type = type;
    in.lumped = true;
    return in;
}

template <class F>
sparam_rule_input with(sparam_rule_input in, F&& f) {
    f(in);
    return in;
}

const char* const passive = "for passive filters with equal or nearly equal load and source resistances";

}  // namespace

TEST(SParamRule, Table) {
    const rule_case cases[] = {
        {"odd order", with(even(3), [](auto& i) { i.order = 5; }), nullptr, nullptr},
        {"unequal", with(even(3), [](auto& i) { i.equal_terminations = false; }), nullptr, nullptr},
        {"high order", with(even(3), [](auto& i) { i.order_high = 2; }), nullptr, nullptr},
        {"diplexer", with(even(3), [](auto& i) { i.diplexer = true; }), nullptr, nullptr},
        {"zig zag", with(even(3), [](auto& i) { i.zig_zag = true; }), nullptr, nullptr},
        {"butterworth", even(2), nullptr, nullptr},
        {"cheb I bare", even(3),
         "\"Comp Src\" or \"Even Order Mod\" must be checked for even order Chebyshev I circuits", passive},
        {"cheb I comp", with(even(3), [](auto& i) { i.comp_source_checked = i.comp_source_visible = true; }), nullptr,
         nullptr},
        {"cheb I comp hidden", with(even(3), [](auto& i) { i.comp_source_checked = true; }),
         "\"Comp Src\" or \"Even Order Mod\" must be checked for even order Chebyshev I circuits", passive},
        {"cheb I asym", with(even(3), [](auto& i) { i.asymmetric = true; }), nullptr, nullptr},
        {"cheb II", even(4), "\"Even Order Mod\" must be checked for even order Chebyshev II circuits", passive},
        {"cheb II mod", with(even(4), [](auto& i) { i.even_order_mod = true; }), nullptr, nullptr},
        {"elliptic bare", even(6), "\"Even Order Mod\" must be checked for even order Elliptic circuits", passive},
        {"elliptic mod, comp shown clear",
         with(even(6), [](auto& i) { i.even_order_mod = i.comp_source_visible = true; }),
         "\"Comp Src\" or \"Mod Pass\" must be checked for even order Elliptic circuits", passive},
        {"elliptic mod, comp hidden", with(even(6), [](auto& i) { i.even_order_mod = true; }), nullptr, nullptr},
        {"hourglass mod, comp shown clear",
         with(even(5), [](auto& i) { i.even_order_mod = i.comp_source_visible = true; }),
         "\"Comp Src\" or \"Mod Pass\" must be checked for even order Hourglass circuits", passive},
        {"distributed", with(even(4), [](auto& i) { i.distributed = true; }),
         "\"Even Order Mod\" must be checked for even order Chebyshev II circuits",
         "for Distributed filters with equal or nearly equal load and source resistances"},
        {"active", with(even(4), [](auto& i) { i.lumped = false; }),
         "\"Even Order Mod\" must be checked for even order Chebyshev II circuits",
         "for Leap Frog active filters with equal or nearly equal load and source resistances"},
    };
    for (const rule_case& c : cases) {
        const auto r = sparam_rule_failure(c.in);
        if (c.line2 == nullptr) {
            EXPECT_FALSE(r.has_value()) << c.what;
            continue;
        }
        ASSERT_TRUE(r.has_value()) << c.what;
        EXPECT_EQ(r->line2, c.line2) << c.what;
        EXPECT_EQ(r->line3, c.line3) << c.what;
    }
}
