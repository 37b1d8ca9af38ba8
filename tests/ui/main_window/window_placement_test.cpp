// The placement arithmetic of result windows with plain numbers: the cascade, the offsets between
// floating and embedded windows, the floating tile and the active-window slots.
#include <gtest/gtest.h>

#include <vector>

#include "ui/main_window/window_placement.h"

namespace {

using namespace calvera::ui;

// A 1920 × 1080 monitor; a normal floating main window of 787 × 600 (single frame, menu: 6/48)
// at (100, 50).
MainPlacement normal_main() {
    MainPlacement m;
    m.bounds = {100, 50, 887, 650};
    m.client_width = 781;
    m.client_height = 552;
    m.monitor = {0, 0, 1920, 1080};
    m.screen_width = 1920;
    m.screen_height = 1080;
    m.panel_mask_height = 24;
    m.design_client_height = 552;
    return m;
}

CascadeState cascade(int count) {
    CascadeState c;
    c.origin_x = 300;
    c.origin_y = 660;
    c.x = 300;
    c.y = 660;
    c.width = 400;
    c.height = 250;
    c.step = 20;
    c.index = 0;
    c.count = count;
    return c;
}

TEST(CascadeCount, FromTheMonitorHeightHeldToFourToEighteen) {
    struct Case {
        int monitor;
        int client;
        int count;
    };
    for (const Case& k : {Case{1080, 552, 16}, Case{1080, 800, 4}, Case{700, 552, 4}, Case{2160, 552, 18},
                          Case{1000, 552, 12}}) {
        EXPECT_EQ(cascade_count_for(k.monitor, k.client), k.count) << k.monitor << " " << k.client;
    }
}

TEST(Cascade, FourPositionsThenTheFifthWindowTakesPositionZeroAgain) {
    CascadeState c = cascade(4);
    const MainPlacement m = normal_main();
    c.index = -1;  // after a reset
    std::vector<int> lefts;
    for (int k = 0; k < 5; ++k) lefts.push_back(next_cascade_place(c, m, false, true, false).Left);
    EXPECT_EQ(lefts, (std::vector<int>{300, 320, 340, 360, 300}));
}

TEST(Cascade, TheFirstWindowOfARunLandsAtPositionZeroAndAVisibleOneKeepsTheIndex) {
    CascadeState c = cascade(6);
    c.index = 3;
    const MainPlacement m = normal_main();
    const TRect first = next_cascade_place(c, m, true, false, false);
    EXPECT_EQ(first, (TRect{300, 660, 700, 910}));
    EXPECT_EQ(c.index, 0);
    next_cascade_place(c, m, false, true, false);
    EXPECT_EQ(c.index, 1);
    next_cascade_place(c, m, true, true, false);  // already on screen: same place
    EXPECT_EQ(c.index, 1);
    next_cascade_place(c, m, true, true, true);  // a re-cascade moves it on
    EXPECT_EQ(c.index, 2);
}

TEST(Cascade, AWindowReachingTheBottomLimitIsPlacedAndTheNextStartsAgainAtPositionOne) {
    CascadeState c = cascade(18);
    c.y = 1080 - 20 - 3 * 20;  // position 3 reaches the limit - 20
    c.index = 2;
    const MainPlacement m = normal_main();
    const TRect third = next_cascade_place(c, m, false, true, false);
    EXPECT_EQ(third.Top, 1060);
    EXPECT_EQ(c.index, 0);
    const TRect next = next_cascade_place(c, m, false, true, false);
    EXPECT_EQ(next.Top, c.y + 20);
    EXPECT_EQ(c.index, 1);
}

TEST(CascadeOrigin, UpperHalfTakesTheOriginLowerHalfTheScreenCorner) {
    CascadeState c = cascade(4);
    c.x = c.y = -1;
    MainPlacement m = normal_main();
    compute_cascade_origin(c, m);
    EXPECT_EQ(c.x, 300);
    EXPECT_EQ(c.y, 660);
    m.bounds = {100, 600, 887, 1200};  // top below half the screen
    compute_cascade_origin(c, m);
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 0);
    EXPECT_EQ(next_cascade_place(c, m, false, false, false).Left, 0);
}

TEST(CascadeOrigin, MaximisedFloatingStartsAnEighthInAndBelowTheDesignClientArea) {
    CascadeState c = cascade(4);
    MainPlacement m = normal_main();
    m.bounds = {0, 0, 1920, 1080};
    m.client_width = 1914;
    m.client_height = 1032;
    m.state = wsMaximized;
    compute_cascade_origin(c, m);
    EXPECT_EQ(c.x, 1920 / 8);
    EXPECT_EQ(c.y, 552 + 48 + 10);
    // embedded and maximised, or minimised: the start stays
    c.x = c.y = 7;
    m.embedded = true;
    compute_cascade_origin(c, m);
    m.embedded = false;
    m.state = wsMinimized;
    compute_cascade_origin(c, m);
    EXPECT_EQ(c.x, 7);
    EXPECT_EQ(c.y, 7);
}

TEST(CascadeOrigin, ACascadeUnderWayIgnoresMainWindowMovesUntilTheNextReset) {
    CascadeState c = cascade(8);
    MainPlacement m = normal_main();
    next_cascade_place(c, m, false, false, false);
    next_cascade_place(c, m, false, true, false);
    ASSERT_EQ(c.index, 1);
    m.bounds = {100, 600, 887, 1200};
    compute_cascade_origin(c, m);
    EXPECT_EQ(c.x, 300);
    EXPECT_EQ(c.y, 660);
    m.bounds = {200, 80, 987, 680};
    reset_cascade(c, m);
    EXPECT_EQ(c.index, -1);
    EXPECT_EQ(c.origin_y, 80 + 600 + 10);
    EXPECT_EQ(c.origin_x, 787 / 8);  // the smaller of 1920/2 - 200 and the width / 8
    EXPECT_EQ(c.y, c.origin_y);
}

TEST(CascadeOrigin, AResetWithAMaximisedWindowMeasuresTheDesignClientHeight) {
    CascadeState c = cascade(8);
    MainPlacement m = normal_main();
    m.bounds = {0, 0, 1920, 1080};
    m.client_height = 1032;
    m.state = wsMaximized;
    reset_cascade(c, m);
    EXPECT_EQ(c.origin_y, 0 + 552 + 48 + 10);
    // embedded: only the index
    c.origin_y = 5;
    m.embedded = true;
    reset_cascade(c, m);
    EXPECT_EQ(c.origin_y, 5);
    EXPECT_EQ(c.index, -1);
}

TEST(Cascade, EmbeddedPlacesAreOnTheScreenBelowTheFrameAndMaskUntilTheWindowIsEmbedded) {
    CascadeState c = cascade(8);
    c.x = 100;
    c.y = 10;
    MainPlacement m = normal_main();
    m.embedded = true;
    const TRect r = next_cascade_place(c, m, false, false, false);
    EXPECT_EQ(r.Left, 100);
    EXPECT_EQ(r.Top, 10 + 24 + 48);
    // a re-cascade of an embedded window gets no offset
    EXPECT_EQ(next_cascade_place(c, m, true, true, true).Top, 10 + 20);
    // a main window right of the primary screen's width on a wider monitor: the place moves
    // back by the monitor's width
    m.monitor = {0, 0, 3840, 1080};
    m.bounds = {2000, 50, 2787, 650};
    c.x = 2100;
    const TRect second = next_cascade_place(c, m, false, false, false);
    EXPECT_EQ(second.Left, 2100 - 3840);
}

TEST(EmbeddedOffsets, RoundTripKeepsThePlaceAndAMinimisedWindowMovesDownByTwiceDPlusTen) {
    const MainPlacement m = normal_main();
    const int d = 50 + 48 + 24;
    EXPECT_EQ(embedded_offset(m), d);
    const TRect floating{500, 700, 900, 950};
    const TRect inside = embedded_rect(floating, m);
    EXPECT_EQ(inside, (TRect{400, 700 - d, 800, 950 - d}));
    EXPECT_EQ(floating_rect(inside, m, false), floating);
    const TRect icon = floating_rect(TRect{0, 0, 160, 30}, m, true);
    EXPECT_EQ(icon.Top, 2 * d + 10);
    EXPECT_EQ(icon.Left, 100);
}

TEST(FloatingTile, AMaximisedMainWindowTilesTheFramesAreaOnTheScreen) {
    const TRect work{0, 0, 1920, 1040};
    const FrameMetrics sizeable{4, 22};
    const TRect insets{0, 0, 0, 40};  // a strip aligned at the bottom
    const std::vector<TRect> three = floating_tile_places(work, sizeable, 20, insets, 3, tbHorizontal, TRect{});
    ASSERT_EQ(three.size(), 3u);
    // area: x 4..1916, y 46..996 (950 high): one column of three
    EXPECT_EQ(three[0], (TRect{4, 46, 1916, 46 + 316}));
    EXPECT_EQ(three[1], (TRect{4, 46 + 316, 1916, 46 + 633}));
    EXPECT_EQ(three[2], (TRect{4, 46 + 633, 1916, 996}));
    const std::vector<TRect> side = floating_tile_places(work, sizeable, 20, insets, 2, tbVertical, TRect{});
    EXPECT_EQ(side[0], (TRect{4, 46, 4 + 956, 996}));
    EXPECT_EQ(side[1], (TRect{4 + 956, 46, 1916, 996}));
    EXPECT_TRUE(floating_tile_places(work, sizeable, 20, insets, 0, tbVertical, TRect{}).empty());
}

bool overlaps(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// The tiles go into the largest free strip beside the main window: it covers none of them.
TEST(FloatingTile, TilesLieInTheWorkAreaBesideTheMainWindow) {
    const TRect work{0, 0, 1600, 970};
    const FrameMetrics sizeable{4, 22};
    const struct {
        TRect main;
        TRect room;
    } cases[] = {
        {{0, 0, 781, 318}, {0, 328, 1600, 970}},        // the design window at the top left: below it
        {{0, 0, 781, 900}, {791, 0, 1600, 970}},        // tall: to its right
        {{400, 600, 1600, 970}, {0, 0, 1600, 590}},     // at the bottom: above it
        {{900, 0, 1600, 970}, {0, 0, 890, 970}},        // at the right: to its left
        {{0, 0, 1500, 900}, {}},                        // no strip of 200 x 150 left
        {{}, {}},                                       // maximised
    };
    for (const auto& k : cases) {
        EXPECT_EQ(tile_room_beside(work, k.main), k.room) << k.main.Left << "," << k.main.Top;
        for (int count : {1, 2, 3, 5}) {
            for (TTileMode mode : {tbHorizontal, tbVertical}) {
                const std::vector<TRect> tiles = floating_tile_places(work, sizeable, 20, TRect{}, count, mode, k.main);
                ASSERT_EQ(tiles.size(), static_cast<std::size_t>(count));
                if (k.room.Width() == 0) continue;
                for (std::size_t i = 0; i < tiles.size(); ++i) {
                    const TRect& t = tiles[i];
                    EXPECT_FALSE(overlaps(t, k.main)) << count;
                    EXPECT_GE(t.Left, work.Left);
                    EXPECT_GE(t.Top, work.Top);
                    EXPECT_LE(t.Right, work.Right);
                    EXPECT_LE(t.Bottom, work.Bottom);
                    for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(overlaps(t, tiles[j])) << count << " " << i << " " << j;
                }
            }
        }
    }
}

// The main window growing from 318 to 350 high: a window whose top edge it now covers moves
// down by the 32 pixels; windows further down, beside it, above its old bottom edge (under it
// already) or of a shrinking main window stay.
TEST(BelowGrownWindow, OnlyTheWindowsWhoseTopTheGrowthCoversMoveDown) {
    const TRect before{0, 0, 781, 318}, after{0, 0, 781, 350};
    const struct {
        TRect window;
        int top;
    } cases[] = {
        {{100, 328, 752, 760}, 360},   // 10 below the old edge: 10 below the new one
        {{100, 318, 752, 750}, 350},   // on the old edge
        {{700, 349, 1300, 780}, 381},  // overlapping in x by 81
        {{100, 350, 752, 782}, 350},   // not covered
        {{781, 330, 1400, 760}, 330},  // beside it
        {{100, 300, 752, 732}, 300},   // already under the old window
        {{100, -500, 752, -60}, -500}, // above
    };
    for (const auto& k : cases) {
        const TRect r = below_grown_window(k.window, before, after);
        EXPECT_EQ(r.Top, k.top) << k.window.Left << "," << k.window.Top;
        EXPECT_EQ(r.Height(), k.window.Height());
        EXPECT_EQ(r.Left, k.window.Left);
        EXPECT_EQ(r.Right, k.window.Right);
    }
    EXPECT_EQ(below_grown_window(TRect{100, 328, 752, 760}, after, before).Top, 328);
}

TEST(ActiveWindowSlot, TheGroupOrderMapsOntoTheTableAndEverythingElseIsKept) {
    const int expected[] = {0, 1, 6, 2, 3, 7, 4, 5, 8};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(active_window_slot(i), expected[i]) << i;
    for (int v : {9, 10, 11, 12, -1, 14, 100}) EXPECT_EQ(active_window_slot(v), v);
}

}  // namespace
