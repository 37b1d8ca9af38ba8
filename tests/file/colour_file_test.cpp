// The colours file: entries applied by name, values that cannot be drawn ignored, and files
// that cannot be read in whole changing nothing.
#include <gtest/gtest.h>

#include <filesystem>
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
