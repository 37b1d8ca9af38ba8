// The options file: its exact lines, the byte-exact round trip, missing keys, the clamps of
// the values read and the Er list rules.
#include "design/options_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

namespace {

TEST(OptionsFile, LinesInTheirOrder) {
    program_options o;
    o.top = 120;
    o.left = 340;
    o.real_time = true;
    o.length_units = 3;
    o.freq_decades_text = "2.5";
    o.touchstone_ri = 1;
    o.width = 700;
    o.height = 500;
    o.manual_er = {5.0, 7.125};
    EXPECT_EQ(options_file_text(o),
              "topoption=120\nleftoption=340\nhelpoption=1\nRTSoption=1\nunitoption=3\nlfreqoption=0\n"
              "tfreqoption=2.5\ndashdotoption=0\nlpassloss=0\nltouchri=1\nlcsvdata=0\niwidth=700\n"
              "iheight=500\nifreqp=500\nitimep=300\nErManN=2\nErMan[0]=5.00\nErMan[1]=7.12\n");
}

TEST(OptionsFile, ByteExactRoundTrip) {
    program_options o;
    o.hints = false;
    o.auto_freq = true;
    o.dash_lines = true;
    o.pass_loss = 1;
    o.csv_data = true;
    o.freq_points = 1234;
    o.time_points = 2;
    o.manual_er = {2.05, 5.5, 11.0};
    const std::string text = options_file_text(o);
    program_options back;
    read_options_text(text, back, 1400, 900);
    EXPECT_EQ(options_file_text(back), text);
}

TEST(OptionsFile, MissingKeysKeepTheirValues) {
    program_options o;
    o.freq_points = 800;
    o.manual_er = {5.0};
    read_options_text("ltouchri=1\nbogus line\n=3\nunknown=4\n", o, 0, 0);
    EXPECT_EQ(o.touchstone_ri, 1);
    EXPECT_EQ(o.freq_points, 800);
    EXPECT_TRUE(o.hints);
    EXPECT_EQ(o.manual_er, std::vector<double>{5.0});
}

TEST(OptionsFile, ValuesReadAreHeldInTheirRanges) {
    program_options o;
    read_options_text(
        "unitoption=9\nlpassloss=-3\nltouchri=7\niwidth=99999\niheight=-5\nifreqp=100000\nitimep=1\n"
        "ErManN=250\nErMan[0]=4.7\nErMan[-1]=3\nErMan[100]=9\nErMan[1]=nan\nErMan[2]=-2\nErMan[3]=3.3\n",
        o, 1400, 900);
    EXPECT_EQ(o.length_units, 3);
    EXPECT_EQ(o.pass_loss, 0);
    EXPECT_EQ(o.touchstone_ri, 1);
    EXPECT_EQ(o.width, 1400);
    EXPECT_EQ(o.height, 0);
    EXPECT_EQ(o.freq_points, 5000);
    EXPECT_EQ(o.time_points, 2);
    EXPECT_EQ(o.manual_er, (std::vector<double>{3.3, 4.7}));
}

TEST(OptionsFile, CountLimitsTheEntriesRead) {
    program_options o;
    read_options_text("ErManN=1\nErMan[0]=6.5\nErMan[1]=7.5\n", o, 0, 0);
    EXPECT_EQ(o.manual_er, std::vector<double>{6.5});
}

TEST(OptionsFile, LongLinesAreReadWhole) {
    program_options o;
    const std::string long_value(300, '7');
    read_options_text("tfreqoption=" + long_value + "\nltouchri=1\n", o, 0, 0);
    EXPECT_EQ(o.freq_decades_text, long_value);
    EXPECT_EQ(o.touchstone_ri, 1);
    // The tail of a long line is no line of its own: a key inside it sets nothing.
    program_options q;
    read_options_text("tfreqoption=" + std::string(190, '1') + "lpassloss=1\n", q, 0, 0);
    EXPECT_EQ(q.pass_loss, 0);
    // A key whose "=" lies beyond the first 100 characters is no key.
    program_options p;
    read_options_text(std::string(120, 'x') + "=1\n", p, 0, 0);
    EXPECT_EQ(options_file_text(p), options_file_text(program_options{}));
}

// The row index of a bracketed line carries to the lines after it and out to the caller; an
// "ErMan" line without brackets takes it.
TEST(OptionsFile, RowIndexCarriesAcrossLinesAndFiles) {
    program_options o;
    int row = 3;
    read_options_text("ErManN=5\nErMan=4.1\nErMan[1]=2.5\nErMan=7.25\n", o, 0, 0, &row);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(o.manual_er, (std::vector<double>{4.1, 7.25}));
    // The read-only keys of other writers.
    program_options p;
    read_options_text("FilterType=7\nembedoption=2\nembedbasic=0\nlbasicpanel=1\n", p, 0, 0);
    EXPECT_EQ(p.filter_type, 7);
    EXPECT_EQ(p.embedded, 1);
    EXPECT_EQ(p.embedded_basic, 0);
    EXPECT_EQ(p.basic_panel, 1);
    EXPECT_EQ(program_options{}.filter_type, -1);
}

TEST(OptionsFile, ErInsertionAndRemoval) {
    std::vector<double> list;
    EXPECT_TRUE(insert_er_value(list, 5.0, 100));
    EXPECT_TRUE(insert_er_value(list, 2.0, 100));
    EXPECT_TRUE(insert_er_value(list, 9.0, 100));
    EXPECT_TRUE(insert_er_value(list, 6.0, 100));
    EXPECT_TRUE(insert_er_value(list, 6.0, 100));  // already there: not repeated
    EXPECT_EQ(list, (std::vector<double>{2.0, 5.0, 6.0, 9.0}));
    EXPECT_TRUE(remove_er_value(list, 5.0));
    EXPECT_FALSE(remove_er_value(list, 5.0));
    EXPECT_EQ(list, (std::vector<double>{2.0, 6.0, 9.0}));
    // Full: the next new value is refused.
    std::vector<double> full;
    for (int i = 1; i <= 100; ++i) ASSERT_TRUE(insert_er_value(full, i * 0.5, 100));
    EXPECT_FALSE(insert_er_value(full, 77.7, 100));
    EXPECT_EQ(full.size(), 100u);
}

TEST(OptionsFile, FileWriteIsAllOrNothing) {
    std::string pattern = (std::filesystem::temp_directory_path() / "calvera-opt-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    const std::string path = (dir / options_file_name).string();
    program_options o;
    o.manual_er = {3.0};
    ASSERT_TRUE(write_options_file(path, o));
    program_options back;
    ASSERT_TRUE(read_options_file(path, back, 0, 0));
    EXPECT_EQ(back.manual_er, std::vector<double>{3.0});
    // Only the file itself is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator{}), 1);
    // An unwritable place fails and creates nothing.
    EXPECT_FALSE(write_options_file((dir / "missing" / options_file_name).string(), o));
    program_options untouched;
    EXPECT_FALSE(read_options_file((dir / "nothing.ini").string(), untouched, 0, 0));
    std::filesystem::remove_all(dir);
}

}  // namespace
