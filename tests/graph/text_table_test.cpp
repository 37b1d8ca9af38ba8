// The text tables of time and frequency records, in fixed fields and as CSV.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graph/text_table.h"
#include "graph_test_support.h"

namespace {

using namespace graph_test;

// Builds records by hand, passes them to write_graph_text_data and compares the returned lines
// character by character, header and padding included. Time records come from time_record and get
// three header lines before the point at index 0; frequency records get four. The three integers
// after the record select the value columns, and -1 leaves one out. CSV output is switched by the
// global lcsvdata, which has to be set before the call.
std::unique_ptr<data> time_record()
{
    auto r = fresh_record();
    r->ltime = 1;
    r->npts = 300;
    r->xmin = 0;
    r->xmax = 3;
    r->limpulse = 1;
    std::strcpy(r->caption, "Continuous Time Response");
    for (int j = 0; j <= 300; ++j) {
        // npts counts intervals, so 300 of them over 0 to 3 give 301 points 0.01 apart, and index
        // 300 must be filled too. At j = 1 the columns hold 0.5, -1 and 1/2.
        r->y[0][j] = j * 0.5;
        r->y[1][j] = -j;
        r->y[2][j] = 1.0 / (j + 1);
    }
    return r;
}

TEST(TextTable, TimeRecordInFixedFields)
{
    graph_guard guard;
    const auto r = time_record();
    const std::vector<std::string> lines = write_graph_text_data(*r, 0, 1, 2);
    ASSERT_EQ(lines.size(), 3u + 301u);
    EXPECT_EQ(lines[0], "Continuous Time Response");
    EXPECT_EQ(lines[1], "Time        Step        Ramp        Impulse");
    EXPECT_EQ(lines[2], " ");
    EXPECT_EQ(lines[3], "0           0           0           1");
    EXPECT_EQ(lines[4], "0.01        0.5         -1          0.5");
}

TEST(TextTable, TimeRecordAsCsvHasCommasInPlaceOfTheSeparatingBlanks)
{
    graph_guard guard;
    lcsvdata = 1;
    const auto r = time_record();
    const std::vector<std::string> lines = write_graph_text_data(*r, 0, 1, 2);
    EXPECT_EQ(lines[1], "Time       ,Step       ,Ramp       ,Impulse");
    // The blank third header line is too short to index, so the check starts at the first point. A
    // field is 12 characters and its comma takes the last one, hence 11, 23 and 35; 37 is three
    // such fields plus at least one character of the unpadded impulse column.
    for (std::size_t i = 3; i < lines.size(); ++i) {
        ASSERT_GE(lines[i].size(), 37u);
        EXPECT_EQ(lines[i][11], ',') << i;
        EXPECT_EQ(lines[i][23], ',') << i;
        EXPECT_EQ(lines[i][35], ',') << i;
    }
}

TEST(TextTable, ANumberThatFillsItsFieldKeepsAllItsCharacters)
{
    for (int csv = 0; csv < 2; ++csv) {
        graph_guard guard;
        lcsvdata = static_cast<std::uint8_t>(csv);
        auto r = time_record();
        r->npts = 1;
        r->y[0][0] = -1.23456e-100;  // "-1.2346e-100": 12 characters
        r->y[1][0] = 2;
        const std::vector<std::string> lines = write_graph_text_data(*r, 0, 1, -1);
        // A full field leaves no blank to replace, so the separator is added after it and the row
        // grows from 36 to 37 characters. The last column takes no comma.
        EXPECT_EQ(lines[3], csv ? "0          ,-1.2346e-100,2           " : "0           -1.2346e-100 2           ")
            << csv;
    }
}

TEST(TextTable, DataModeEmptyColumnsAndAFreshFrequencyRecord)
{
    graph_guard guard;
    auto r = time_record();
    r->ldatamode = 1;
    r->limpulse = 0;
    // Column 2 is still asked for, but with limpulse off the row stops after two value columns,
    // each padded to 12 characters.
    std::vector<std::string> lines = write_graph_text_data(*r, 0, 1, 2);
    EXPECT_EQ(lines[1], "Time        Output      Input       ");
    EXPECT_EQ(lines[3], "0           0           0           ");

    lines = write_graph_text_data(*r, -1, -1, -1);
    EXPECT_EQ(lines[1], "Time        ");
    EXPECT_EQ(lines[4], "0.01        ");

    auto f = fresh_record();
    f->lfreq = 1;
    std::strcpy(f->caption, "Continuous Frequency Response");
    lines = write_graph_text_data(*f, 0, 1, 2);
    // Header lines only: the fresh record contributes no point rows.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "Frequency   Magnitude   Phase       Delay");
    EXPECT_EQ(lines[2], "(R/S)       (dB)        (Deg)       (Sec)");
    f->ldb = f->ldeg = 0;
    lines = write_graph_text_data(*f, 0, 1, 2);
    EXPECT_EQ(lines[2], "(R/S)       (Arith)     (Rad)       (Sec)");
    EXPECT_EQ(lines[3], " ");
}

TEST(TextTable, SampledRecordStartsAtTheSampleBeforeMint)
{
    graph_guard guard;
    auto r = time_record();
    r->lsampled = 1;
    r->decim = 1;
    r->xmin = 0.05;
    r->xstart = 0.06;
    r->param.tn = 0.02;
    r->npts = 2;
    const std::vector<std::string> lines = write_graph_text_data(*r, 0, -1, -1);
    // The first row lies one sample interval before xstart: 0.06 - 0.02 = 0.04, the last sample
    // before xmin = 0.05.
    EXPECT_EQ(lines[3].substr(0, 12), "0.04        ");
    EXPECT_EQ(lines[4].substr(0, 12), "0.06        ");
}

TEST(TextTable, FrequencyRecordsInTheirChartModes)
{
    graph_guard guard;
    auto r = fresh_record();
    r->lfreq = 1;
    r->npts = 1;
    r->llogx = 1;
    r->xmin = 1;
    r->xmax = 100;
    r->param.lhz = 1;
    r->param.logdef = 1;
    r->ldeg = 1;
    r->y[3][1] = 0.5;  // |Gamma| and its phase 0: z = 3
    r->y[4][1] = 0;
    r->y[0][1] = -6.0206;
    r->y[1][1] = 45;
    r->y[2][1] = 0.001;
    std::vector<std::string> lines = write_graph_text_data(*r, 0, 1, 2);
    EXPECT_EQ(lines[2], "(Hz)        (dB)        (Deg)       (Sec)");
    // With npts = 1 the rows are indices 0 and 1, so lines[5] is the point at xmax: 100 rad/s
    // printed as 100 / (2 pi) = 15.915 Hz.
    EXPECT_EQ(lines[5], "15.915      -6.0206     45          0.001");
    r->lsmith = 1;
    lines = write_graph_text_data(*r, 0, 1, 2);
    EXPECT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], "Frequency   r           x           ");
    EXPECT_EQ(lines[2], "(Hz)        ");
    // The chart shows impedance from the reflection pair: (1 + 0.5) / (1 - 0.5) = 3, with no
    // imaginary part at phase 0.
    EXPECT_EQ(lines[5], "15.915      3           0           ");

    r->lsmith = 0;
    r->ltrace3 = 1;
    r->lnodelay3 = 1;
    r->lpolarchart = 1;
    // Each pair is a real and an imaginary part: 0 + 0.5i prints as 0.5 at 90 degrees, -0.25 + 0i
    // as 0.25 at 180.
    r->y[6][1] = 0;
    r->y[7][1] = 0.5;
    r->y[8][1] = -0.25;
    r->y[9][1] = 0;
    lines = write_graph_text_data(*r, 0, 1, -1);
    EXPECT_EQ(lines[1], "Frequency   S12/S21                 S11/S22                 ");
    EXPECT_EQ(lines[2], "(Hz)        (Arith)     (dB)        (Arith)     (dB)");
    EXPECT_EQ(lines[5], "15.915      0.5         90          0.25        180         ");
}

}  // namespace
