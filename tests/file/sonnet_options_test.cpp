// The Sonnet options file: every key of the Sonnet dialog into its option, texts held within
// their 50-byte rooms, the shared row index carried.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "file/sonnet_options.h"

using namespace calvera::file;

TEST(SonnetOptions, EveryKeyReachesItsOption) {
    sonnet_options o;
    int type = -1, row = 0;
    read_sonnet_options_text(
        "lsoncellnum=1\nlsonboxsiz=1\nlsonbufsiz=0\nlsoncellsiz=2\nlsonsim=1\nlsonSnap=1\nlsonDiag=-1\nlsonSym=1\n"
        "lsonTun=1\nimatchopt=2\nCellSiz=1\nisonTunCellSiz=1\nxsoncellsiz=2.5000000000000001E-05\n"
        "ysoncellsiz=1.0E-05\nixsoncellnum=256\niysoncellnum=128\nSonYbufsiz=0.002 m\nSonXbufsiz=0.001\n"
        "SonXcellnum=256\nSonYcellnum=128\nSonXboxsiz=0.01\r\nSonYboxsiz=0.02",
        o, type, row);
    EXPECT_EQ(o.set_cell_count, 1);
    EXPECT_EQ(o.set_box_size, 1);
    EXPECT_EQ(o.set_box_buffer, 0);
    EXPECT_EQ(o.set_cell_size, 1);
    EXPECT_EQ(o.simulate + o.snap + o.diagonal + o.symmetry + o.co_calibrated, 5);
    EXPECT_EQ(o.matching_export, 2);
    EXPECT_DOUBLE_EQ(o.cell_x, 2.5e-5);
    EXPECT_DOUBLE_EQ(o.cell_y, 1e-5);
    EXPECT_EQ(o.cells_x, 256);
    EXPECT_EQ(o.cells_y, 128);
    EXPECT_STREQ(o.buffer_y_text, "0.002 m");
    EXPECT_DOUBLE_EQ(o.buffer_y, 0.002);
    EXPECT_DOUBLE_EQ(o.buffer_x, 0.001);
    EXPECT_STREQ(o.cells_x_text, "256");
    EXPECT_STREQ(o.cells_y_text, "128");
    EXPECT_DOUBLE_EQ(o.box_x, 0.01);  // CRLF line
    EXPECT_DOUBLE_EQ(o.box_y, 0.02);  // last line without a line end
    EXPECT_EQ(type, -1);
}

TEST(SonnetOptions, LongTextsAreCutAtACharacterBoundary) {
    sonnet_options o;
    int type = -1, row = 0;
    // 48 ASCII bytes, then a two-byte character that would straddle the 49-byte limit.
    const std::string value = std::string(48, 'a') + "\xC2\xB5" + std::string(100, 'b');
    read_sonnet_options_text("SonXcellnum=" + value + "\nFilterType=3\nSonYcellnum[7]=x\n", o, type, row);
    EXPECT_EQ(std::strlen(o.cells_x_text), 48u);
    EXPECT_EQ(std::string(o.cells_x_text), std::string(48, 'a'));
    EXPECT_EQ(type, 3);
    EXPECT_EQ(row, 7);  // the row index carries out to the next reader
    std::string exact(49, 'z');
    char room[sonnet_text_size];
    copy_bounded_text(exact + "y", room, sizeof room);
    EXPECT_EQ(std::string(room), exact);
}
