// The specification summary rows and the transformation lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "graph/spec_summary.h"
#include "numeric/param.h"

// Rows and texts shown readably in failures.
void PrintTo(const summary_row& r, std::ostream* os)
{
    *os << "{" << r.column << ", " << r.row << ", \"" << r.text << "\"" << (r.early ? ", early" : "") << "}";
}
void PrintTo(const placed_text& t, std::ostream* os)
{
    *os << "{\"" << t.text << "\" at " << t.x << "," << t.y << " size " << t.size << "}";
}

namespace {

using rows = std::vector<summary_row>;

summary_row L(int row, std::string text) { return {0, row, std::move(text), true}; }
summary_row late(int row, std::string text) { return {0, row, std::move(text), false}; }
summary_row Rt(int row, std::string text) { return {1, row, std::move(text), false}; }

param low_pass(int itype, int order)
{
    param p;
    p.lopas = 1;
    p.itype = itype;
    p.norder = order;
    p.cutfr = 1000;
    p.dbcut = -3.0103;
    p.dbrip = 0.5;
    return p;
}

TEST(SpecSummary, ButterworthLowPass)
{
    const spec_summary s = build_spec_summary(low_pass(2, 5), false);
    EXPECT_EQ(s.title, "5th Order Low Pass Butterworth");
    EXPECT_EQ(s.left_shift, 0);
    EXPECT_EQ(s.rows, (rows{L(2, "Pass Band Frequency = 1.000 KRad/Sec"), L(3, "Pass Band Attenuation = 3.01 dB")}));
}

TEST(SpecSummary, ChebyshevRippleAndEqualizationRows)
{
    // A G(s) that carries its delay equaliser (its block's `equal` is set only then) states its
    // order, and the level it equalises to; a circuit window's block, whose circuit is the filter
    // alone, says so in the same row instead.
    param p = low_pass(3, 4);
    p.equal = 1;
    p.Nequ = 3;
    EXPECT_EQ(build_spec_summary(p, false).rows,
              (rows{L(2, "Pass Band Frequency = 1.000 KRad/Sec"), L(3, "Pass Band Attenuation = 3.01 dB"),
                    L(4, "Pass Band Ripple = 0.5 dB"), late(5, "Equalization Order = 3")}));
    EXPECT_EQ(build_spec_summary(p, false, equaliser_shown::not_in_circuit).rows,
              (rows{L(2, "Pass Band Frequency = 1.000 KRad/Sec"), L(3, "Pass Band Attenuation = 3.01 dB"),
                    L(4, "Pass Band Ripple = 0.5 dB"), late(5, "Circuit Is the Filter Without Its Delay Equalizer")}));
    // With the attenuation standard set (stcut) the ripple takes the level row.
    p.stcut = 1;
    p.lequw = 1;
    p.equdb = -1.5;
    EXPECT_EQ(build_spec_summary(p, false).rows,
              (rows{L(2, "Pass Band Frequency = 1.000 KRad/Sec"), L(3, "Pass Band Ripple = 0.5 dB"),
                    late(4, "Equalization Order = 3,  Equalized to -1.5 dB")}));
    // No row without an order, or for an FIR design.
    for (const bool fir : {false, true}) {
        param q = p;
        q.Nequ = fir ? 3 : 0;
        q.fir = fir ? 1 : 0;
        for (const summary_row& r : build_spec_summary(q, false).rows) EXPECT_EQ(r.text.find("Equaliz"), std::string::npos);
    }
}

TEST(SpecSummary, EllipticLowPassRightColumn)
{
    param p = low_pass(6, 5);
    p.passf = 1.25;
    p.cutdel = 2;  // not used: the ratio scale is 1 for an elliptic design without ldb
    p.stopfreq = 1250;
    p.stoprip = -60;
    const spec_summary s = build_spec_summary(p, false);
    EXPECT_EQ(s.left_shift, 70);
    EXPECT_EQ(s.rows, (rows{L(2, "Pass Band Frequency = 1.000 KRad/Sec"), L(3, "Pass Band Attenuation = 3.01 dB"),
                            L(4, "Pass Band Ripple = 0.5 dB"), Rt(2, "Stop Band Ratio = 1.25"),
                            Rt(3, "Stop Band Frequency = 1.250 KRad/Sec"), Rt(4, "Stop Band Attenuation = 60 dB")}));
    EXPECT_EQ(build_spec_summary(p, true).left_shift, 100);
}

// A stop band edge within 1 % of the pass band edge is written with the digits that tell the two
// apart (three digits of the difference): the ratio of an order-17 elliptic design of 1 dB and
// 40 dB (1.0000274366 by the degree equation) is not "1", nor its edge the pass band frequency.
// Wider ratios keep four digits; frequencies keep their trailing zeros as every summary value.
TEST(SpecSummary, ANarrowStopBandRatioIsToldFromOne)
{
    struct row {
        double ratio;
        const char* ratio_text;
        const char* stop_text;
    };
    for (const row r : {row{1.25, "Stop Band Ratio = 1.25", "Stop Band Frequency = 1.250 KRad/Sec"},
                        row{1.0123456, "Stop Band Ratio = 1.012", "Stop Band Frequency = 1.012 KRad/Sec"},
                        row{1.0098765, "Stop Band Ratio = 1.00988", "Stop Band Frequency = 1.00988 KRad/Sec"},
                        row{1.00052998914, "Stop Band Ratio = 1.00053", "Stop Band Frequency = 1.000530 KRad/Sec"},
                        row{1.0000274366, "Stop Band Ratio = 1.0000274", "Stop Band Frequency = 1.0000274 KRad/Sec"},
                        row{1.0000062433, "Stop Band Ratio = 1.00000624", "Stop Band Frequency = 1.00000624 KRad/Sec"}}) {
        param p = low_pass(6, 17);
        p.passf = r.ratio;
        p.stopfreq = 1000 * r.ratio;
        p.stoprip = -40;
        const spec_summary s = build_spec_summary(p, false);
        EXPECT_NE(std::find(s.rows.begin(), s.rows.end(), Rt(2, r.ratio_text)), s.rows.end()) << r.ratio_text;
        EXPECT_NE(std::find(s.rows.begin(), s.rows.end(), Rt(3, r.stop_text)), s.rows.end()) << r.stop_text;
        EXPECT_NE(std::find(s.rows.begin(), s.rows.end(), Rt(4, "Stop Band Attenuation = 40 dB")), s.rows.end());
    }
}

TEST(SpecSummary, ChebyshevTwoHighPassScalesItsRatios)
{
    param p;
    p.hipas = 1;
    p.itype = 4;
    p.norder = 3;
    p.ldb = 1;
    p.cutdel = 2;
    p.cutfr = 100;
    p.passf = 1.5;
    p.stopfreq = 50;
    p.stoprip = -40;
    p.stcut = 1;
    const spec_summary s = build_spec_summary(p, false);
    ASSERT_EQ(s.rows.size(), 4u);
    EXPECT_EQ(s.rows[0], L(2, "Pass Band Frequency = 100.0 Rad/Sec"));
    EXPECT_EQ(s.rows[1], Rt(2, "Stop Band Ratio = 3"));
    EXPECT_EQ(s.rows[2], Rt(3, "Stop Band Frequency = 100.0 Rad/Sec"));
    EXPECT_EQ(s.rows[3], Rt(4, "Stop Band Attenuation = 40 dB"));
}

TEST(SpecSummary, HertzScalesFrequenciesNotRatios)
{
    param p = low_pass(2, 3);
    p.lhz = 1;
    p.cutfr = 2 * std::numbers::pi * 1000;
    EXPECT_EQ(build_spec_summary(p, false).rows[0], L(2, "Pass Band Frequency = 1.000 KHz"));
}

TEST(SpecSummary, BandPassEdges)
{
    param p;
    p.bpass = 1;
    p.itype = 2;
    p.norder = 4;
    p.cutfr = 1000;
    p.bw = 200;
    p.bw1 = 900;
    p.bw2 = 1100;
    p.stcut = 1;
    p.cenfreq = 1;
    EXPECT_EQ(build_spec_summary(p, false).rows,
              (rows{L(2, "Center Frequency = 1.000 KRad/Sec"), L(3, "Pass Band Width = 200.0 Rad/Sec")}));
    p.cenfreq = 0;
    EXPECT_EQ(build_spec_summary(p, false).rows,
              (rows{L(2, "Lower Corner Frequency = 900.0 Rad/Sec"), L(3, "Upper Corner Frequency = 1.100 KRad/Sec")}));
    // A stop-band zero note follows the band row.
    p.zeros = 1;
    p.zeroi = 2;
    EXPECT_EQ(build_spec_summary(p, false).rows[0].text,
              "Lower Corner Frequency = 900.0 Rad/Sec      Contains Stop Band Zeros");
}

// Unequal terminations of "Hi/Lo 2" mark the block asymmetric for the approximation, but the band
// stays symmetric: its right column is the symmetric one with the attenuation achieved (stoprip),
// not the attenuation entry (a Chebyshev II 4 band pass by its ratio 1.2 between 30 and 50 ohm
// said "Stop Band Attenuation = 60 dB", the entry's default, and no stop band width). A band
// entered as asymmetric keeps its two-sided rows.
TEST(SpecSummary, HiLo2TerminationsKeepTheSymmetricStopRows)
{
    param p;
    p.bpass = 1;
    p.itype = 5;
    p.norder = p.norderhi = 4;
    // The band by its centre and width, the stop band by its ratio (its width 240).
    p.cutfr = 1000;
    p.bw = 200;
    p.cenfreq = p.stcut = 1;
    p.passf = p.passfhi = 1.2;
    p.stopfreq = 240;
    // The attenuation entries at their default, the attenuation achieved.
    p.stopdb = p.stopdbhi = -60;
    p.stoprip = -14.37;
    p.lapasshilo2 = p.plasym = 1;
    const rows right_column = [&] {
        rows out;
        for (const summary_row& r : build_spec_summary(p, false).rows)
            if (r.column == 1) out.push_back(r);
        return out;
    }();
    EXPECT_EQ(right_column, (rows{Rt(2, "Stop Band Ratio = 1.2"), Rt(3, "Stop Band Width = 240.0 Rad/Sec"),
                                  Rt(4, "Stop Band Attenuation = 14.37 dB")}));
    // Entered as asymmetric (the check box), with or without "Hi/Lo 2": the two-sided rows.
    for (const std::uint8_t hilo2 : {0, 1}) {
        p.lapasshilo2 = hilo2;
        p.plasymCheck = 1;
        bool two_sided_attenuation = false;
        for (const summary_row& r : build_spec_summary(p, false).rows) {
            EXPECT_NE(r.text, "Stop Band Attenuation = 14.37 dB");
            if (r.text == "Stop Band Attenuation = 60 dB") two_sided_attenuation = true;
        }
        EXPECT_TRUE(two_sided_attenuation) << int(hilo2);
    }
}

TEST(SpecSummary, MultiBandRow)
{
    param p;
    p.bpassN = 1;
    p.itype = 2;
    p.norder = 4;
    p.cutfr = 1000;
    p.stcut = 1;
    p.npass = 2;
    p.ncpassN[1] = 0.1;
    p.ncpassN[2] = 0.2;
    p.ncpassN[3] = 0.5;
    p.ncpassN[4] = 0.6;
    EXPECT_EQ(build_spec_summary(p, false).rows,
              (rows{L(2, "Total Multi-Band Width = 500.0 Rad/Sec"),
                    late(3, "Multi-Bands at: (100.0 ,200.0 ),(500.0 ,600.0 ) Rad/Sec")}));
    p.npass = 1;
    EXPECT_EQ(build_spec_summary(p, false).rows.back().text, "Multi-Bands at: (100.0 ,200.0 ) Rad/Sec");
}

TEST(SpecSummary, MatchingAndDefinedCustomDesignsShowTheTitleOnly)
{
    param p = low_pass(2, 3);
    p.zlzmode = 1;
    EXPECT_TRUE(build_spec_summary(p, false).title_only);
    EXPECT_TRUE(build_spec_summary(p, false).rows.empty());
    param c = low_pass(7, 3);
    c.cusdef = 1;
    EXPECT_TRUE(build_spec_summary(c, false).title_only);
}

TEST(TransformName, LinesAndRate)
{
    param p;
    p.z = 1;
    p.bilin = 1;
    p.tn = 1e-3;
    p.lsync = 1;
    p.isync = 2;
    EXPECT_EQ(transform_name_lines(p),
              (std::vector<std::string>{"Bilinear Transformation with no Prewarping", "Sample Frequency = 1.000 KHz",
                                        "With 2nd Order Sin(X)/X Correction"}));
    // A switched-capacitor function without a method: an empty first line, then its switch rate.
    param sc;
    sc.tn = 1e-5;
    EXPECT_EQ(transform_name_lines(sc), (std::vector<std::string>{"", "Switch Rate = 100.0 KHz"}));
    // A zero interval has no rate line (its reciprocal is infinite).
    sc.tn = 0;
    EXPECT_EQ(transform_name_lines(sc), (std::vector<std::string>{"", ""}));
}

TEST(SpecSummary, PlacesColumnsFromTheMeasure)
{
    const sized_text_measure measure = [](const std::string& s, int size) {
        return text_extent{static_cast<int>(s.size()) * size / 2, size + 2};
    };
    param p = low_pass(6, 5);
    p.passf = 1.25;
    p.stopfreq = 1250;
    p.stoprip = -60;
    p.z = 1;
    p.bilin = 1;
    p.prewarp = 1;
    p.tn = 1e-4;
    const spec_summary s = build_spec_summary(p, true);
    const std::vector<placed_text> t = place_spec_summary(s, 500, 300, 'C', page_scale{}, measure);
    const int title_w = static_cast<int>(s.title.size()) * 9;
    EXPECT_EQ(t[0], (placed_text{s.title, 500 - title_w / 2, 300, 18}));
    const int xl = 500 - title_w / 2 - 100;
    EXPECT_EQ(t[1], (placed_text{"Pass Band Frequency = 1.000 KRad/Sec", xl, 300 + 2 * 10, 8}));
    const int w1 = static_cast<int>(std::string("Pass Band Frequency = 1.000 KRad/Sec").size()) * 4;
    EXPECT_EQ(t[4].x, xl + w1 + 15);  // the right column
    const int w2 = static_cast<int>(std::string("Stop Band Frequency = 1.250 KRad/Sec").size()) * 4;
    EXPECT_EQ(t[7], (placed_text{"Bilinear Transformation with Prewarping", xl + w1 + w2 + 30, 320, 8}));
    EXPECT_EQ(t[8].y, 335);
    // On paper the rows start 5 scaled pixels lower in a 10 x PW / 1024 font; a title ending at x.
    const page_scale paper{true, 2048, 1442};
    const std::vector<placed_text> printed = place_spec_summary(build_spec_summary(low_pass(2, 3), false), 900, 0,
                                                                'R', paper, measure);
    const int pw = static_cast<int>(printed[0].text.size()) * 36 / 2;
    EXPECT_EQ(printed[0].x, 900 - pw);
    EXPECT_EQ(printed[1].size, 20);
    EXPECT_EQ(printed[1].x, printed[0].x);
    EXPECT_EQ(printed[1].y, 10 + 2 * 22);
}

// The summary kept clear of the controls over the window: a title whose right end meets a box
// at the right, with a control at the left under its line and a floor that lets it go no lower,
// neither moves left nor down; it is written smaller and ends before the box, clear of the
// control at the left and of its own rows, which stay. Where it can move left whole it keeps
// its size; where even 10 points do not fit, it stays as it was.
TEST(KeepSummaryClear, ATitleWithNoRoomToMoveIsWrittenSmallerBesideTheBox)
{
    // Width: half the size per character; height: the size plus 2.
    const sized_text_measure measure = [](const std::string& s, int size) {
        return text_extent{static_cast<int>(s.size()) * size / 2, size + 2};
    };
    const std::string title = "5th Order Band Pass Chebyshev I";  // 31 characters: 279 wide at 18
    const std::vector<placed_text> placed = {
        {title, 300, 60, 18}, {"Center Frequency = 1.000 GHz", 300, 84, 8}, {"Pass Band Ripple = 0.1 dB", 300, 94, 8}};
    const keep_clear_box box{560, 40, 800, 200};    // the parameter box at the right
    const keep_clear_box left{100, 50, 290, 66};    // a control at the left under the title's line
    struct row {
        const char* name;
        std::vector<keep_clear_box> boxes;
        int floor;
        int size;  // the title's size afterwards
        bool moved;
    };
    for (const row& r : {row{"no room: smaller", {box, left}, 100, 17, true},
                         row{"room at the left: the whole summary moves", {box}, 100, 18, true},
                         row{"nothing met", {{900, 0, 950, 10}}, 100, 18, false}}) {
        SCOPED_TRACE(r.name);
        const std::vector<placed_text> got = keep_summary_clear(placed, r.boxes, r.floor, 0, measure);
        ASSERT_EQ(got.size(), placed.size());
        EXPECT_EQ(got[0].size, r.size);
        EXPECT_EQ(got != placed, r.moved);
        // Clear of every box, and the title clear of its rows.
        for (const placed_text& t : got) {
            const text_extent e = measure(t.text, t.size);
            for (const keep_clear_box& b : r.boxes)
                EXPECT_FALSE(t.x < b.right && b.left < t.x + e.cx && t.y < b.bottom && b.top < t.y + e.cy) << t.text;
        }
        const text_extent e = measure(got[0].text, got[0].size);
        EXPECT_LE(got[0].y + e.cy, got[1].y);
        if (r.size < 18) {
            // Smaller, not moved down, the rows where they were.
            EXPECT_EQ(got[0].y, 60);
            EXPECT_EQ(got[1], placed[1]);
            EXPECT_EQ(got[2], placed[2]);
            EXPECT_GE(got[0].x, left.right);
        }
    }
    // A box that leaves no room even at 10 points: the summary stays.
    const std::vector<placed_text> crowded = keep_summary_clear(placed, {{310, 40, 800, 200}, left}, 100, 0, measure);
    EXPECT_EQ(crowded, placed);
}

// A narrow window's summary: its rows, centred under the title, start inside the substrate lines
// written at the left, and it can go neither left (off the window) nor down (the floor). The
// rows alone move right, 4 pixels past the lines they meet, where they then meet nothing and end
// before the window's edge; a title that meets the box at the right is written smaller first;
// with no room before the box, or past the edge, the rows stay.
TEST(KeepSummaryClear, RowsMeetingTheTextsAtTheLeftMoveRightOfThem)
{
    const sized_text_measure measure = [](const std::string& s, int size) {
        return text_extent{static_cast<int>(s.size()) * size / 2, size + 2};
    };
    // Title 279 wide at 18 (110 to 389); rows 112 and 124 wide at 8, from x 104.
    const std::vector<placed_text> placed = {{"9th Order Band Pass Butterworth", 110, 50, 18},
                                             {"Center Frequency = 1.000 GHz", 104, 84, 8},
                                             {"Pass Band Attenuation = 3.01 dB", 104, 104, 8}};
    const keep_clear_box header{55, 100, 130, 112};  // "Microstrip Filter", beside the second row
    struct row {
        const char* name;
        std::vector<keep_clear_box> boxes;
        int right_end;
        int rows_x;      // the rows' left end afterwards
        int title_size;  // the title's size afterwards
    };
    for (const row& r : {row{"past the header", {header, {400, 40, 600, 200}}, 600, 134, 18},
                         row{"a title meeting the box is smaller first", {header, {380, 40, 600, 200}}, 600, 134, 17},
                         row{"no room before the box", {header, {250, 80, 600, 200}}, 600, 104, 18},
                         row{"no room before the edge", {header}, 240, 104, 18},
                         row{"nothing met", {{900, 0, 950, 10}}, 600, 104, 18}}) {
        SCOPED_TRACE(r.name);
        const std::vector<placed_text> got = keep_summary_clear(placed, r.boxes, 100, r.right_end, measure);
        ASSERT_EQ(got.size(), placed.size());
        EXPECT_EQ(got[0].size, r.title_size);
        if (r.title_size == 18) EXPECT_EQ(got[0], placed[0]);
        for (std::size_t i = 1; i < got.size(); ++i) {
            EXPECT_EQ(got[i].x, r.rows_x) << got[i].text;
            EXPECT_EQ(got[i].y, placed[i].y) << got[i].text;
        }
        if (r.rows_x == 104) continue;
        // Moved: clear of every box, and inside the window.
        for (const placed_text& t : got) {
            const text_extent e = measure(t.text, t.size);
            EXPECT_LE(t.x + e.cx, r.right_end) << t.text;
            for (const keep_clear_box& b : r.boxes)
                EXPECT_FALSE(t.x < b.right && b.left < t.x + e.cx && t.y < b.bottom && b.top < t.y + e.cy) << t.text;
        }
    }
}

// The design's notes under a placed summary (title at (300, 60), rows at y 84 and 94), in the
// row font: one line each with nothing in the way; broken at spaces, greedily, before a box at
// the right; all lines of a note started right of a text the column starts inside; a row with
// no room for a word passed over; a second note below the first one's lines.
TEST(SummaryNotes, NotesAreBrokenIntoTheRoomBesideTheBoxes)
{
    // Width: half the size per character; height: the size plus 2 (rows 10 apart at 8 points).
    const sized_text_measure measure = [](const std::string& s, int size) {
        return text_extent{static_cast<int>(s.size()) * size / 2, size + 2};
    };
    const std::vector<placed_text> summary = {{"9th Order Band Pass Butterworth", 300, 60, 18},
                                              {"Center Frequency = 1.000 GHz", 300, 84, 8},
                                              {"Pass Band Attenuation = 3.01 dB", 300, 94, 8}};
    const std::string note = "Pass Band Above Is the Prototype's; the Lines Lose 1.94 dB at 1.136 GHz";
    const std::string stop = "Stop Band Above Is the Prototype's";
    const keep_clear_box at_right{500, 40, 800, 200};   // the resonator box: room to x 496
    const keep_clear_box at_left{250, 100, 320, 112};   // a substrate line the column starts inside
    const keep_clear_box first_row{310, 100, 800, 113};  // no room on the first row
    struct row {
        const char* name;
        std::vector<std::string> notes;
        std::vector<keep_clear_box> boxes;
        std::vector<placed_text> want;
    };
    const row rows[] = {
        {"nothing in the way", {note}, {}, {{note, 300, 104, 8}}},
        {"a box at the right",
         {note},
         {at_right},
         {{"Pass Band Above Is the Prototype's; the Lines", 300, 104, 8}, {"Lose 1.94 dB at 1.136 GHz", 300, 114, 8}}},
        {"a text at the left too",
         {note},
         {at_right, at_left},
         {{"Pass Band Above Is the Prototype's; the", 324, 104, 8}, {"Lines Lose 1.94 dB at 1.136 GHz", 324, 114, 8}}},
        {"no room on the first row", {note}, {first_row}, {{note, 300, 114, 8}}},
        {"two notes",
         {note, stop},
         {at_right},
         {{"Pass Band Above Is the Prototype's; the Lines", 300, 104, 8},
          {"Lose 1.94 dB at 1.136 GHz", 300, 114, 8},
          {stop, 300, 124, 8}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::vector<placed_text> got = place_summary_notes(r.notes, summary, 8, 1000, 300, r.boxes, measure);
        EXPECT_EQ(got, r.want);
        for (const placed_text& t : got)
            for (const keep_clear_box& b : r.boxes) {
                const text_extent e = measure(t.text, t.size);
                EXPECT_FALSE(t.x < b.right && b.left < t.x + e.cx && t.y < b.bottom && b.top < t.y + e.cy) << t.text;
            }
    }
    // No summary, no notes.
    EXPECT_TRUE(place_summary_notes({note}, {}, 8, 1000, 300, {}, measure).empty());
}

}  // namespace
