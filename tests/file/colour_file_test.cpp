// The colours file: entries applied by name, values that cannot be drawn ignored, and files
// that cannot be read in whole changing nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>

#include <stdlib.h>

#include "file/colour_file.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using namespace calvera::file;

TEST(ColourFile, AppliesNamedEntriesAndKeepsTheRest) {
    const Color start;
    const Color read = read_colour_text("backcolor=255\nforecolor=65280\r\nbogus=1\ntxtprcolor=16777215\n", start);
    EXPECT_EQ(read.backcolor, 255);
    EXPECT_EQ(read.forecolor, 65280);  // "\r" ends the digits as atol reads them
    EXPECT_EQ(read.txtprcolor, 0xFFFFFF);
    Color expected = start;
    expected.backcolor = 255;
    expected.forecolor = 65280;
    expected.txtprcolor = 0xFFFFFF;
    EXPECT_EQ(read, expected);
}

struct colour_case {
    const char* value;
    bool taken;
};

class ColourValue : public ::testing::TestWithParam<colour_case> {};

TEST_P(ColourValue, OnlyDrawableColoursAreTaken) {
    Color start;
    start.gridgrcolor = 1234;
    const Color read = read_colour_text(std::string("gridgrcolor=") + GetParam().value + "\n", start);
    if (GetParam().taken)
        EXPECT_NE(read.gridgrcolor, 1234) << GetParam().value;
    else
        EXPECT_EQ(read.gridgrcolor, 1234) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Values, ColourValue,
    ::testing::Values(colour_case{"16777215", true}, colour_case{"16777216", false}, colour_case{"-1", false},
                      colour_case{"-16777201", true},  // the button face
                      colour_case{"-16777192", true},  // the last system colour, index 24
                      colour_case{"-16777191", false}, colour_case{"2147483647", false},
                      colour_case{"-99999999999", false},
                      colour_case{"x", true} /* no digits read as 0, black, as atol reads them */));

TEST(ColourFile, ZeroIsBlackAndTaken) {
    Color start;
    start.gridgrcolor = 1234;
    EXPECT_EQ(read_colour_text("gridgrcolor=0\n", start).gridgrcolor, 0);
}

TEST(ColourFile, DrawableColoursAreTheRgbRangeAndTheThemeColours) {
    EXPECT_TRUE(drawable_colour(0));
    EXPECT_TRUE(drawable_colour(0xFFFFFF));
    EXPECT_FALSE(drawable_colour(0x1000000));
    EXPECT_TRUE(drawable_colour(Color::button_face));
    EXPECT_FALSE(drawable_colour(-1));
}

class ColourFileOnDisk : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        path_ = (dir_ / colour_file_name).string();
    }
    std::string path_;
};

TEST_F(ColourFileOnDisk, MissingUnreadableOrOversizedFilesChangeNothing) {
    EXPECT_FALSE(read_colour_file(path_, Color()).has_value());
    EXPECT_FALSE(read_colour_file(dir_.string(), Color()).has_value());  // a folder cannot be read
    std::ofstream(path_) << "backcolor=255\n" << std::string(70000, '\n');
    EXPECT_FALSE(read_colour_file(path_, Color()).has_value());
}

TEST_F(ColourFileOnDisk, ReadsWhatTheFileSays) {
    std::ofstream(path_) << "changecolor=4660\n";
    const auto read = read_colour_file(path_, Color());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->changecolor, 4660);
}

namespace {

colour_settings varied_settings() {
    colour_settings s;
    s.profile_index = 3;
    s.active.backcolor = Color::button_face;
    s.active.cur2grcolor = 0x123456;
    for (int j = 0; j < colour_settings::profile_count; ++j) {
        s.profiles[j].gridgrcolor = 1000 * j + 7;
        s.profiles[j].txtprcolor = Color::button_face;
    }
    s.profiles[4].set_defaults(1);
    for (char c = 'A'; c <= 'P'; ++c) s.custom_colours.push_back(std::string("Color") + c + "=" + "00FF" + "1" + c);
    return s;
}

colour_settings read_all(const std::string& text) {
    colour_settings read;
    read_colour_settings(text, colour_lines::profiles, read);
    read_colour_settings(text, colour_lines::plain_and_custom, read);
    return read;
}

}  // namespace

TEST(ColourSettings, WrittenTextReadsBackExactly) {
    const colour_settings written = varied_settings();
    const std::string text = colour_file_text(written);
    // icolor, 18 plain keys, 90 profile keys, 16 custom colours, one empty line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 18 + 90 + 16 + 1);
    EXPECT_EQ(text.rfind("icolor=3\nbackcolor=-16777201\nforecolor=", 0), 0u);
    EXPECT_NE(text.find("\ntxtprcolor3=-16777201\n"), std::string::npos);
    EXPECT_NE(text.find("\ntxtprcolor4=0\nColorA=00FF1A\n"), std::string::npos);  // the fifth set: black text
    EXPECT_EQ(text.substr(text.size() - 16), "\nColorP=00FF1P\n\n");
    const colour_settings read = read_all(text);
    EXPECT_EQ(read.profile_index, 3);
    EXPECT_EQ(read.active, written.active);
    for (int j = 0; j < colour_settings::profile_count; ++j) EXPECT_EQ(read.profiles[j], written.profiles[j]) << j;
    EXPECT_EQ(read.custom_colours, written.custom_colours);
}

TEST(ColourSettings, EachReadingTakesOnlyItsLines) {
    const std::string text = "icolor=-1\nbackcolor=5\nbackcolor2=6\nColorA=ABCDEF\n=9\n";
    colour_settings plain;
    read_colour_settings(text, colour_lines::plain, plain);
    EXPECT_EQ(plain.active.backcolor, 5);
    EXPECT_EQ(plain.profiles[2].backcolor, Color().backcolor);
    EXPECT_TRUE(plain.custom_colours.empty());
    EXPECT_EQ(plain.profile_index, -1);

    colour_settings profiles;
    profiles.profile_index = 2;
    read_colour_settings(text, colour_lines::profiles, profiles);
    EXPECT_EQ(profiles.profile_index, -1);  // no profile selected
    EXPECT_EQ(profiles.profiles[2].backcolor, 6);
    EXPECT_EQ(profiles.active, Color());  // plain keys match nothing here
    EXPECT_TRUE(profiles.custom_colours.empty());

    colour_settings custom;
    read_colour_settings(text, colour_lines::plain_and_custom, custom);
    EXPECT_EQ(custom.active.backcolor, 5);
    EXPECT_EQ(custom.custom_colours, std::vector<std::string>{"ColorA=ABCDEF"});
}

TEST(ColourSettings, ProfileDigitsAboveFourSelectTheFifthProfile) {
    struct digit_case {
        const char* line;
        int profile;
    };
    for (const digit_case& c : {digit_case{"cur1grcolor7=255\n", 4}, digit_case{"cur1grcolor5=255\n", 4},
                                digit_case{"cur1grcolor4=255\n", 4}, digit_case{"cur1grcolor0=255\n", 0}}) {
        colour_settings s;
        read_colour_settings(c.line, colour_lines::profiles, s);
        for (int j = 0; j < colour_settings::profile_count; ++j)
            EXPECT_EQ(s.profiles[j].cur1grcolor == 255, j == c.profile) << c.line << " profile " << j;
    }
}

TEST(ColourSettings, LastLineWithoutLineEndKeepsAllItsDigits) {
    colour_settings s;
    read_colour_settings("txtprcolor4=12", colour_lines::profiles, s);
    EXPECT_EQ(s.profiles[4].txtprcolor, 12);
    read_colour_settings("icolor=2", colour_lines::profiles, s);
    EXPECT_EQ(s.profile_index, 2);
}

TEST(ColourSettings, AtMostSixteenCustomColoursAreTaken) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "ColorQ=0000" + std::to_string(10 + i) + "\n";
    colour_settings s;
    read_colour_settings(text, colour_lines::plain_and_custom, s);
    ASSERT_EQ(s.custom_colours.size(), colour_settings::custom_colour_count);
    EXPECT_EQ(s.custom_colours.front(), "ColorQ=000010");
    EXPECT_EQ(s.custom_colours.back(), "ColorQ=000025");
}

TEST_F(ColourFileOnDisk, SettingsFileRoundTripAndMissingFile) {
    colour_settings untouched = varied_settings();
    EXPECT_FALSE(read_colour_settings_file(path_, colour_lines::profiles, untouched));
    EXPECT_EQ(untouched.profile_index, 3);
    const colour_settings written = varied_settings();
    ASSERT_EQ(write_colour_file(path_, written), "");
    colour_settings read;
    ASSERT_TRUE(read_colour_settings_file(path_, colour_lines::profiles, read));
    ASSERT_TRUE(read_colour_settings_file(path_, colour_lines::plain_and_custom, read));
    EXPECT_EQ(read.active, written.active);
    EXPECT_EQ(read.profiles, written.profiles);
    EXPECT_EQ(read.custom_colours, written.custom_colours);
    // The start-up reader takes the palette of the same file.
    EXPECT_EQ(read_colour_file(path_, Color()), written.active);
}
