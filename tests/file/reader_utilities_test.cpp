// The design-file reader's small services: record keys, the renumbering of older dielectric
// materials, and keeping a reopened window on the desktop.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "file/reader_utilities.h"
#include "platform/forms.h"

using namespace calvera::file;

namespace {

TEST(RecordKey, PrefixFollowedByName) {
    EXPECT_EQ(make_record_key("trn", "Ersel"), "trnErsel");
    EXPECT_EQ(make_record_key("gs.meml[1]", "norder"), "gs.meml[1]norder");
    EXPECT_EQ(make_record_key("", "norder"), "norder");
    EXPECT_EQ(make_record_key("gsplane", ""), "gsplane");
    EXPECT_EQ(make_record_key(std::string(150, 'p'), std::string(100, 'n')).size(), 199u);
    // A cut never splits a character: 198 bytes and a two-byte "é" leave 198.
    EXPECT_EQ(make_record_key(std::string(198, 'p'), "é"), std::string(198, 'p'));
}

TEST(DielectricIndex, OlderListMapsToTheCurrentOne) {
    const int moved[][2] = {{6, 7}, {7, 10}, {8, 11}, {9, 12}, {10, 13}, {11, 14}, {12, 15}, {13, 6}, {14, 16}};
    for (const auto& m : moved) EXPECT_EQ(remap_dielectric_index(m[0]), m[1]) << m[0];
    for (const int same : {0, 1, 2, 3, 4, 5, 15, 16, 17, -1, INT_MIN, INT_MAX}) EXPECT_EQ(remap_dielectric_index(same), same);
    // Nothing maps to the two materials the older list did not have.
    for (int i = -2; i < 40; ++i) {
        EXPECT_NE(remap_dielectric_index(i) == 8 && i != 8, true) << i;
        EXPECT_NE(remap_dielectric_index(i) == 9 && i != 9, true) << i;
    }
}

TEST(DielectricIndex, OlderFilesByTheirHeader) {
    EXPECT_TRUE((design_read_context{false, 0}.old_dielectric_list()));
    EXPECT_TRUE((design_read_context{true, 11}.old_dielectric_list()));
    EXPECT_FALSE((design_read_context{true, 12}.old_dielectric_list()));
    EXPECT_FALSE(current_file_context.old_dielectric_list());
}

struct place_case {
    TRect window;
    TRect desktop;
    int top;
    int left;
};

class DesktopPlace : public ::testing::TestWithParam<place_case> {};

TEST_P(DesktopPlace, AtLeastTwoHundredPixelsStayOnTheDesktop) {
    const place_case& c = GetParam();
    const desktop_place p = place_on_desktop(c.window, c.desktop);
    EXPECT_EQ(p.top, c.top);
    EXPECT_EQ(p.left, c.left);
}

const TRect full_hd{0, 0, 1920, 1080};
const TRect two_screens{-1920, -200, 1920, 1080};

INSTANTIATE_TEST_SUITE_P(
    ReaderUtilities, DesktopPlace,
    ::testing::Values(
        // On the desktop: unchanged.
        place_case{{100, 50, 500, 450}, full_hd, 50, 100},
        // Below the bottom edge: top = bottom - 200; right of the right edge likewise.
        place_case{{2500, 3000, 2900, 3300}, full_hd, 880, 1720},
        // Higher than the desktop and far above it: top = desktop top - height + 200.
        place_case{{-5000, -5000, -4000, -3000}, full_hd, -1800, -800},
        // A desktop to the left of and above the primary screen.
        place_case{{-3000, -900, -2500, -600}, two_screens, -300, -2220},
        // Desktop height plus window height below 400: the bounds cross and step 2 wins.
        place_case{{0, 0, 100, 100}, TRect{0, 0, 250, 250}, 100, 100},
        // Any stored place, however far, comes back onto the desktop.
        place_case{{INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX}, full_hd, 880, 1720},
        place_case{{INT_MIN, INT_MIN, INT_MIN + 10, INT_MIN + 10}, full_hd, 190, 190}));

TEST(DesktopPlace, FormIsMovedThroughItsSetters) {
    TCustomForm form(nullptr);
    form.SetBounds(5000, -4000, 640, 480);
    // Without a display the screen is one 1920 x 1080 monitor.
    keep_form_on_desktop(form, *Screen());
    EXPECT_EQ(form.Top(), -480 + 200);
    EXPECT_EQ(form.Left(), 1920 - 200);
    EXPECT_EQ(form.Width(), 640);
    EXPECT_EQ(form.Height(), 480);
}

// A saved place at the end of the int range: the form's right and bottom edges are past what
// an int holds, and the form still comes back onto the desktop with its size.
TEST(DesktopPlace, FormAtTheEndOfTheIntRangeComesBack) {
    TCustomForm form(nullptr);
    form.SetBounds(INT_MAX, INT_MAX, 400, 300);
    keep_form_on_desktop(form, *Screen());
    EXPECT_EQ(form.Top(), 1080 - 200);
    EXPECT_EQ(form.Left(), 1920 - 200);
    EXPECT_EQ(form.Width(), 400);
    EXPECT_EQ(form.Height(), 300);
}

}  // namespace
