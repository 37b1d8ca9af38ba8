// The Sonnet options file: every key of the Sonnet dialog into its option, texts kept whole, the
// shared row index carried.
#include <gtest/gtest.h>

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
    EXPECT_EQ(o.buffer_y_text, "0.002 m");
    EXPECT_DOUBLE_EQ(o.buffer_y, 0.002);
    EXPECT_DOUBLE_EQ(o.buffer_x, 0.001);
    EXPECT_EQ(o.cells_x_text, "256");
    EXPECT_EQ(o.cells_y_text, "128");
    EXPECT_DOUBLE_EQ(o.box_x, 0.01);  // CRLF line
    EXPECT_DOUBLE_EQ(o.box_y, 0.02);  // last line without a line end
    EXPECT_EQ(type, -1);
}

TEST(SonnetOptions, LongTextsComeBackWhole) {
    sonnet_options o;
    int type = -1, row = 0;
    // Past the 49 bytes the option texts once held, a two-byte character across that limit.
    const std::string value = std::string(48, 'a') + "\xC2\xB5" + std::string(100, 'b');
    read_sonnet_options_text("SonXcellnum=" + value + "\nFilterType=3\nSonYcellnum[7]=x\n", o, type, row);
    EXPECT_EQ(o.cells_x_text, value);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(row, 7);  // the row index carries out to the next reader
    const std::string text = sonnet_options_text(o);
    EXPECT_NE(text.find("\nSonXcellnum=" + value + "\n"), std::string::npos);
    sonnet_options back;
    type = -1;
    row = 0;
    read_sonnet_options_text(text, back, type, row);
    EXPECT_EQ(back.cells_x_text, value);
}

// A text holding a line end (an edit can be given one) is written on its line: the next line's
// key is not set by it.
TEST(SonnetOptions, ALineEndInsideATextStaysOnItsLine) {
    sonnet_options o;
    o.cells_y_text = "12\nlsonsim=1\r";
    const std::string text = sonnet_options_text(o);
    EXPECT_NE(text.find("\nSonYcellnum=12 lsonsim=1 \n"), std::string::npos);
    sonnet_options back;
    int type = -1, row = 0;
    read_sonnet_options_text(text, back, type, row);
    EXPECT_EQ(back.simulate, 0);
    EXPECT_EQ(back.cells_y_text, "12 lsonsim=1 ");
}

TEST(SonnetOptions, SaveAndCloseTextReadsBack) {
    sonnet_options o;
    EXPECT_EQ(o.cells_x_text, "256");  // the dialog's start values
    EXPECT_EQ(o.buffer_y_text, "7.0");
    EXPECT_EQ(o.buffer_x, 7.0);
    o.set_cell_count = 1;
    o.set_box_size = 1;
    o.snap = 1;
    o.co_calibrated = 1;
    o.matching_export = 2;
    o.cell_size_choice = 1;
    o.cell_x = 2.5e-5;
    o.cell_y = 0.1 + 0.2;  // needs all 17 digits
    o.cells_x = 300;
    o.cells_y = 96;
    o.buffer_y_text = "7.5";
    o.buffer_y = 7.5;
    o.cells_x_text = "300";
    o.box_x = 0.1016;
    o.box_y = 0.05;
    const std::string text = sonnet_options_text(o);
    EXPECT_EQ(text,
              "lsoncellnum=1\nlsonboxsiz=1\nlsonbufsiz=0\nlsoncellsiz=0\nlsonsim=0\nlsonSnap=1\nlsonDiag=0\n"
              "lsonSym=0\nlsonTun=1\nimatchopt=2\nCellSiz=1\nisonTunCellSiz=1\nxsoncellsiz=2.5000000000000001198E-05\n"
              "ysoncellsiz=0.30000000000000004441\nixsoncellnum=300\niysoncellnum=96\nSonYbufsiz=7.5\n"
              "SonXbufsiz=7.0\nSonXcellnum=300\nSonYcellnum=256\nSonXboxsiz=0.10159999999999999587\n"
              "SonYboxsiz=0.050000000000000002776\n");
    sonnet_options back;
    int type = -1, row = 0;
    read_sonnet_options_text(text, back, type, row);
    back.cell_size_choice = o.cell_size_choice;  // saved for the dialog, not read at start-up
    EXPECT_EQ(sonnet_options_text(back), text);
    EXPECT_EQ(back.cell_y, o.cell_y);
    EXPECT_EQ(back.buffer_y, 7.5);
}

TEST(SonnetOptions, WrittenTextReadsBackForAwkwardInput) {
    // Inputs whose values the reader keeps as they stand: blanks, "=", carriage returns, long
    // and multi-byte texts, huge numbers. What is written of them reads back to the same text.
    const std::string inputs[] = {
        "SonXcellnum= 12 \nSonYcellnum=a=b\n",
        "SonXbufsiz=abc\r",
        "SonYbufsiz=x\ry\nlsonSym=7\nixsoncellnum=99999999999\n",
        "SonXcellnum=" + std::string(60, 'q') + "\nSonYcellnum=" + std::string(30, 'a') + "\xE2\x82\xAC" +
            std::string(30, 'b') + "\n",
        "xsoncellsiz=-0\nysoncellsiz=1e-320\nSonXboxsiz=1.7976931348623157e308\n",
        // A value ending in a carriage return before the line's own CR LF (found by fuzzing).
        "SonXcellnum=25\r\r\nSonYcellnum=7\r\r\r\n",
        // A long value cut just after a carriage return inside it (found by fuzzing).
        "SonXcellnum=" + std::string(48, 'a') + "\rbcd\n",
    };
    for (const std::string& input : inputs) {
        sonnet_options o;
        int type = -1, row = 0;
        read_sonnet_options_text(input, o, type, row);
        const std::string saved = sonnet_options_text(o);
        sonnet_options back;
        type = -1;
        row = 0;
        read_sonnet_options_text(saved, back, type, row);
        EXPECT_EQ(sonnet_options_text(back), saved) << input;
    }
}
