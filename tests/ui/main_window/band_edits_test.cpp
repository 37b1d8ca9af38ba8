// The frequency and band-edge edits: what each stores into the band globals (rad/s and hertz,
// centre/width and corners, every class), the refusals, the stop-band conversions, the diplexer
// outer band, the full values behind rewritten texts, and the results each edit marks stale.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "numeric/constants.h"
#include "../spec_edits_support.h"

namespace {

class BandEditTest : public SpecEditTest {
protected:
    void band_pass_corners() {
        cls("Band Pass");
        select(m->BWcorners, "Corner Freqs");
        cenfreq = 0;
        refresh();
    }
    void band_pass_centre() {
        cls("Band Pass");
        select(m->BWcorners, "Center Freq");
        cenfreq = 1;
        refresh();
    }
    // Marks every result valid, so that a test sees which ones an edit clears.
    static void mark_all_valid() {
        gs.val = gslcl.val = gz.val = gzlcl.val = ks.val = ro.val = 1;
        gsplane.val = gzplane.val = gsprotoplane.val = 1;
        cir[3].val = 1;
        lhavecir = lhavetrn = 1;
        scratch_matrix.valid = 1;
    }
};

TEST_F(BandEditTest, CornerFrequenciesAreOrderedAndCompleted) {
    band_pass_corners();
    struct row {
        bool hertz;
        const char* f1;
        const char* f2;
        double lower, upper;  // rad/s
    };
    for (const row& r : std::vector<row>{{false, "3", "2", 2, 3},
                                        {false, "2", "3", 2, 3},
                                        {true, "3", "2", 2 * two_pi, 3 * two_pi},
                                        {false, "1k", "4k", 1e3, 4e3}}) {
        select(m->RadHz, r.hertz ? "Hertz" : "Rad/Sec");
        lhz = r.hertz;
        text(m->F2, r.f2);
        type_text(m->F1, r.f1);
        EXPECT_TRUE(near_rel(bw1, r.lower)) << r.f1 << ' ' << r.f2;
        EXPECT_TRUE(near_rel(bw2, r.upper));
        EXPECT_TRUE(near_rel(cutfr, std::sqrt(r.lower * r.upper)));
        EXPECT_TRUE(near_rel(bw, r.upper - r.lower));
        EXPECT_TRUE(near_rel(cutfr_unwarped, cutfr));
    }
}

TEST_F(BandEditTest, CentreAndWidthGiveGeometricEdges) {
    band_pass_centre();
    for (const bool hertz : {false, true}) {
        select(m->RadHz, hertz ? "Hertz" : "Rad/Sec");
        lhz = hertz;
        const double k = hertz ? static_cast<double>(two_pi) : 1.0;
        text(m->F1, "10");
        type_text(m->F2, "2");
        type_text(m->F1, "10");
        EXPECT_TRUE(near_rel(cutfr, 10 * k));
        EXPECT_TRUE(near_rel(bw, 2 * k));
        EXPECT_TRUE(near_rel(bw1 * bw2, cutfr * cutfr, 4 * double_tol));
        EXPECT_TRUE(near_rel(bw2 - bw1, bw, 8 * double_tol));
    }
}

TEST_F(BandEditTest, LowAndHighPassTakeTheCutOff) {
    for (const char* name : {"Low Pass", "High Pass"}) {
        cls(name);
        refresh();
        for (const bool hertz : {false, true}) {
            lhz = hertz;
            type_text(m->F1, hertz ? "5" : "7");
            EXPECT_TRUE(near_rel(cutfr, hertz ? 5 * static_cast<double>(two_pi) : 7.0)) << name;
            EXPECT_TRUE(near_rel(static_cast<double>(entered_centre), cutfr));
            EXPECT_EQ(pass_frequency_entered, 1);
        }
    }
}

TEST_F(BandEditTest, DelayTakesATime) {
    type("Delay");
    refresh();
    ASSERT_EQ(itype, 9);
    type_text(m->F1, "2");
    EXPECT_TRUE(near_rel(cutfr, static_cast<double>(pi)));
}

TEST_F(BandEditTest, RefusedValuesChangeNothing) {
    band_pass_corners();
    text(m->F2, "3");
    type_text(m->F1, "2");
    const double before[] = {cutfr, bw, bw1, bw2};
    for (const char* bad : {"0", "", "-2", "abc"}) {
        type_text(m->F1, bad);
        EXPECT_EQ(cutfr, before[0]) << bad;
        EXPECT_EQ(bw, before[1]) << bad;
        EXPECT_EQ(bw1, before[2]) << bad;
        EXPECT_EQ(bw2, before[3]) << bad;
        EXPECT_FALSE(std::isnan(cutfr));
    }
    // Any F1 edit while F2 reads 0 is refused too.
    text(m->F2, "0");
    type_text(m->F1, "5");
    EXPECT_EQ(bw1, before[2]);
    // Negative corners never reach the band as NaN.
    text(m->F2, "-3");
    type_text(m->F1, "2");
    EXPECT_FALSE(std::isnan(cutfr));
    EXPECT_FALSE(std::isnan(bw1));
}

// A refused text is named in the message strip with its field while the last good value stays;
// the next good entry of that field takes the message away.
TEST_F(BandEditTest, RefusedEntryIsNamedInTheStripUntilAGoodOne) {
    band_pass_centre();
    type_text(m->F2, "2");
    type_text(m->F1, "5");
    const double centre = cutfr;
    for (const char* bad : {"abc", "1e999", "-3"}) {
        type_text(m->F1, bad);
        EXPECT_EQ(cutfr, centre) << bad;
        ASSERT_TRUE(m->ErrorMemo->Visible()) << bad;
        const std::string shown = m->ErrorMemo->Text();
        EXPECT_NE(shown.find(m->F1txt->Caption()), std::string::npos) << shown;
        EXPECT_NE(shown.find(std::string("\"") + bad + "\""), std::string::npos) << shown;
    }
    type_text(m->F1, "7");
    EXPECT_EQ(cutfr, 7);
    EXPECT_FALSE(m->ErrorMemo->Visible());
    // A corner refused because the other one reads 0 names that other field.
    type_text(m->F2, "0");
    EXPECT_NE(m->ErrorMemo->Text().find(m->F2txt->Caption()), std::string::npos) << m->ErrorMemo->Text();
    type_text(m->F2, "3");
    EXPECT_FALSE(m->ErrorMemo->Visible());
}

TEST_F(BandEditTest, FrequencyScaleRereadsTheTexts) {
    text(m->F1, "1");
    click(m->RadHz, "Hertz");
    EXPECT_EQ(lhz, 1);
    EXPECT_TRUE(near_rel(cutfr, static_cast<double>(two_pi)));
    click(m->RadHz, "Rad/Sec");
    EXPECT_EQ(lhz, 0);
    EXPECT_TRUE(near_rel(cutfr, 1.0));
}

TEST_F(BandEditTest, StopBandFollowsTheCutOffWithTheDivisionGuard) {
    cls("High Pass");
    type("Elliptic");
    refresh();
    select(m->StopBand, "Freq");
    refresh();
    ASSERT_EQ(itype, 6);
    text(m->F3, "0");
    stopfreq = 0;
    lfreq = 1;
    type_text(m->F1, "3");
    EXPECT_TRUE(near_rel(static_cast<double>(passf), 3 * 1e100));
}

TEST_F(BandEditTest, StopBandRatioAndFrequencyByClass) {
    struct row {
        const char* name;
        const char* f1;
        const char* f2;
        double stop_from_ratio_2;  // stop-band frequency for ratio 2
    };
    for (const row& r : std::vector<row>{{"Low Pass", "10", "1", 20}, {"High Pass", "10", "1", 5}}) {
        cls(r.name);
        type("Elliptic");
        refresh();
        select(m->StopBand, "Ratio");
        refresh();
        type_text(m->F1, r.f1);
        type_text(m->F3, "2");
        EXPECT_EQ(passf, 2) << r.name;
        EXPECT_TRUE(near_rel(stopfreq, r.stop_from_ratio_2)) << r.name;
        EXPECT_EQ(passf_copy, 2);
    }
}

// With "Complex Terminate" ticked, a cut-off edit takes each side's resistance from its grid: the
// magnitude of the table at the new cut-off; a side set to "Real" keeps its resistor edit.
TEST_F(BandEditTest, ComplexTerminationsFollowTheCutOff) {
    cls("Low Pass");
    refresh();
    text(m->GenResistor, "50");
    text(m->LoadResistor, "75");
    m->ComplexCir->SetChecked(true);
    select(m->ZdefCirRS, "Cartesian");
    select(m->ZdefCirRL, "Real");
    m->ZgridCirRS->SetCells(0, 1, "1000");
    m->ZgridCirRS->SetCells(1, 1, "50");
    m->ZgridCirRS->SetCells(2, 1, "0");
    m->ZgridCirRS->SetCells(0, 2, "2000");
    m->ZgridCirRS->SetCells(1, 2, "100");
    m->ZgridCirRS->SetCells(2, 2, "100");
    type_text(m->F1, "1500");
    EXPECT_TRUE(near_rel(rgvalue, std::hypot(75.0, 50.0)));
    EXPECT_EQ(rlvalue, 75);
    type_text(m->F1, "2000");
    EXPECT_TRUE(near_rel(rgvalue, std::hypot(100.0, 100.0)));
    m->ComplexCir->SetChecked(false);
    type_text(m->F1, "1500");
    EXPECT_EQ(rgvalue, 50);
}

TEST_F(BandEditTest, LoadOfZeroIsAnOpenLoad) {
    text(m->GenResistor, "50");
    text(m->LoadResistor, "0");
    type_text(m->F1, "3");
    EXPECT_DOUBLE_EQ(rlvalue, 5e16);
    EXPECT_EQ(rgvalue, 50);
}

TEST_F(BandEditTest, DiplexerOuterBandIsGeometricAboutTheCentre) {
    cutfr = 100;
    for (const char* width : {"20", "1", "0"}) {
        type_text(m->BWd, width);
        const double w = std::atof(width);
        if (w == 0) {
            EXPECT_EQ(outer_upper_edge, 100);  // (0 + 2 cutfr) / 2
        }
        EXPECT_TRUE(near_rel(outer_lower_edge * outer_upper_edge, cutfr * cutfr, 4 * double_tol)) << width;
        EXPECT_NEAR(outer_upper_edge - outer_lower_edge, w, 1e-12 * cutfr) << width;
    }
}

// The third diplexer arrangement ("BP 2" of "Diplexer 1", "Triplexer 2" of "Diplexer 2") takes
// its bands from two centres and two widths: each pair of edges is geometric about its centre
// (lower x upper = centre^2, upper - lower = width); the first pair gives the outer lower edge
// and the lower inner edge, the second the upper inner edge and the outer upper edge. Bands
// that overlap are refused and the accepted ones stay; F1 and BWd do not read meanwhile.
TEST_F(BandEditTest, ThreeBandDiplexersTakeTheirBandPairsFromCentresAndWidths) {
    for (const char* diplexer : {"Diplexer 1", "Diplexer 2"}) {
        SCOPED_TRACE(diplexer);
        cls(diplexer);
        select(m->DipType, m->DipType->Items()->Strings(2));
        refresh();
        ASSERT_TRUE(m->Dcen1->Visible());
        ASSERT_TRUE(m->Dbw2->Visible());
        struct pair_case {
            const char *c1, *w1, *c2, *w2;
            bool hertz;
        };
        for (const pair_case& k : {pair_case{"500", "100", "800", "200", false}, pair_case{"1k", "50", "1.2k", "120", true}}) {
            select(m->RadHz, k.hertz ? "Hertz" : "Rad/Sec");
            lhz = k.hertz;
            const double f = k.hertz ? 2 * 3.14159265358979323846 : 1.0;
            type_text(m->Dcen1, k.c1);
            type_text(m->Dbw1, k.w1);
            type_text(m->Dcen2, k.c2);
            type_text(m->Dbw2, k.w2);
            const double c1 = parse_value(k.c1) * f, w1 = parse_value(k.w1) * f;
            const double c2 = parse_value(k.c2) * f, w2 = parse_value(k.w2) * f;
            // Edges from the quadratic x^2 - w x - c^2 = 0 of each pair.
            const double hi1 = w1 / 2 + std::sqrt(w1 * w1 / 4 + c1 * c1), lo1 = hi1 - w1;
            const double hi2 = w2 / 2 + std::sqrt(w2 * w2 / 4 + c2 * c2), lo2 = hi2 - w2;
            EXPECT_TRUE(near_rel(outer_lower_edge, lo1, 64 * double_tol)) << k.c1;
            EXPECT_TRUE(near_rel(bw1, hi1, 64 * double_tol));
            EXPECT_TRUE(near_rel(bw2, lo2, 64 * double_tol));
            EXPECT_TRUE(near_rel(outer_upper_edge, hi2, 64 * double_tol));
            EXPECT_TRUE(near_rel(std::sqrt(outer_lower_edge * bw1), c1, 64 * double_tol));
            EXPECT_TRUE(near_rel(std::sqrt(bw2 * outer_upper_edge), c2, 64 * double_tol));
            EXPECT_TRUE(near_rel(cutfr, std::sqrt(hi1 * lo2), 64 * double_tol));
            EXPECT_TRUE(near_rel(bw, lo2 - hi1, 64 * double_tol));
            EXPECT_TRUE(near_rel(outer_band_width, hi2 - lo1, 64 * double_tol));
        }
        // Overlapping bands: refused, named in the strip, the accepted bands stay.
        const double kept_lower = bw1, kept_upper = bw2, kept_centre = cutfr;
        type_text(m->Dcen2, "1.01k");
        EXPECT_EQ(bw1, kept_lower);
        EXPECT_EQ(bw2, kept_upper);
        EXPECT_EQ(cutfr, kept_centre);
        ASSERT_TRUE(m->ErrorMemo->Visible());
        // Named by the caption the user sees beside it, never by the edit's own name.
        EXPECT_EQ(m->ErrorMemo->Lines()->Strings(0), "Entry Refused  Center Freq 2: \"1.01k\"");
        // F1 and BWd do not read while the pairs show.
        type_text(m->F1, "7k");
        type_text(m->BWd, "3k");
        EXPECT_EQ(cutfr, kept_centre);
        EXPECT_EQ(bw1, kept_lower);
        type_text(m->Dcen2, "1.2k");
        EXPECT_FALSE(m->ErrorMemo->Visible());
        select(m->RadHz, "Rad/Sec");
        lhz = 0;
    }
}

// Switching a 0.1 % band to corner frequencies writes the edges at four digits; the next edit
// must read the edges as they were computed, not the rounded texts (which would widen the band
// by half).
TEST_F(BandEditTest, RewrittenCornersKeepTheirFullValues) {
    band_pass_centre();
    text(m->F2, "1e6");
    type_text(m->F1, "1e9");
    type_text(m->F2, "1e6");
    ASSERT_TRUE(near_rel(bw, 1e6));
    click(m->BWcorners, "Corner Freqs");
    EXPECT_EQ(cenfreq, 0);
    EXPECT_EQ(band_def_changed, 1);
    const double lower = bw1;
    const double upper = bw2;
    EXPECT_NE(parse_value(m->F1->Text()), lower);  // the text is rounded
    // The next edit of another field re-reads F1 and F2.
    m->ResetDesign();
    EXPECT_TRUE(near_rel(bw1, lower));
    EXPECT_TRUE(near_rel(bw2, upper));
    EXPECT_TRUE(near_rel(bw, 1e6, 1e-6));
    // A text the user types is read as typed.
    type_text(m->F2, "1.002e9");
    EXPECT_EQ(bw2, 1.002e9);
}

TEST_F(BandEditTest, CentreDefinitionRewritesCentreAndWidth) {
    band_pass_corners();
    text(m->F2, "4");
    type_text(m->F1, "1");
    click(m->BWcorners, "Center Freq");
    EXPECT_EQ(cenfreq, 1);
    EXPECT_EQ(m->F1txt->Caption(), "Center Freq");
    EXPECT_EQ(m->F1->Text(), format_value(2.0L, 4, false, ""));
    EXPECT_EQ(m->F2->Text(), format_value(3.0L, 4, false, ""));
}

TEST_F(BandEditTest, EditsMarkResultsStale) {
    for (const auto& [edit, value] : std::vector<std::pair<TEdit*, const char*>>{
             {m->F1, "3"}, {m->F2, "2"}, {m->F3, "1.5"}, {m->F3a, "1.7"}}) {
        mark_all_valid();
        type_text(edit, value);
        EXPECT_EQ(gs.val, 0) << edit->Name();
        EXPECT_EQ(gslcl.val, 0) << edit->Name();
    }
    // A full invalidation after F1 (the stop band given by frequency) clears everything.
    type("Elliptic");
    refresh();
    select(m->StopBand, "Freq");
    refresh();
    ASSERT_EQ(lfreq, 1);
    mark_all_valid();
    type_text(m->F1, "4");
    EXPECT_EQ(gz.val, 0);
    EXPECT_EQ(ks.val, 0);
    EXPECT_EQ(ro.val, 0);
    EXPECT_EQ(cir[3].val, 0);
    EXPECT_EQ(lhavecir, 0);
    EXPECT_EQ(lhavetrn, 0);
    EXPECT_EQ(scratch_matrix.valid, 0);
}

TEST_F(BandEditTest, FirParametersClearOnlyDigitalResults) {
    mark_all_valid();
    type_text(m->F4, "5");
    EXPECT_EQ(kaiscon, 5);
    EXPECT_EQ(gz.val, 0);
    EXPECT_EQ(cir[3].val, 1);
    EXPECT_EQ(lhavecir, 1);
    type_text(m->AlpCos, "0.35");
    EXPECT_DOUBLE_EQ(alpcos, 0.35);
}

TEST_F(BandEditTest, ValueEditsRedrawOnlyWhileAutomaticUpdatesAreOn) {
    TFreqGraf* display = open_frequency_display();
    auto_update = 0;
    type_text(m->F1, "3");
    EXPECT_FALSE(redrawn(display));
    auto_update = 1;
    type_text(m->F1, "4");
    EXPECT_TRUE(redrawn(display));
    EXPECT_EQ(auto_update, 1);
    layout_updating = 1;
    type_text(m->F1, "5");  // ignored while the layout is updated
    EXPECT_TRUE(near_rel(cutfr, 4));
    layout_updating = 0;
}

TEST_F(BandEditTest, StopBandChoiceRewritesTheStopEdit) {
    cls("Low Pass");
    type("Elliptic");
    refresh();
    type_text(m->F1, "10");
    select(m->StopBand, "Ratio");
    refresh();
    type_text(m->F3, "1.23456");
    click(m->StopBand, "Freq");
    EXPECT_EQ(lfreq, 1);
    EXPECT_EQ(m->F3->Text(), format_value(12.3456L, 4, false, ""));
    EXPECT_EQ(stop_band_rewrite, 0);
}

}  // namespace

namespace {

// Each class in both pass-band definitions: what the two edits store.
TEST_F(BandEditTest, EveryClassInBothDefinitions) {
    struct row {
        const char* name;
        bool centre;
        double cutfr, bw, lower, upper;  // expected after F1 = 4, F2 = 3 (F1 typed last); lower 0:
                                         // the edges are derived from centre and width
    };
    const double s = std::sqrt(9.0 + 64.0);
    for (const row& r : std::vector<row>{
             {"Low Pass", true, 4, 3, 0, (s + 3) / 2},
             {"High Pass", false, 4, 3, 0, (s + 3) / 2},
             {"Band Pass", true, 4, 3, 0, (s + 3) / 2},
             {"Band Stop", true, 4, 3, 0, (s + 3) / 2},
             {"Band Pass", false, std::sqrt(12.0), 1, 3, 4},
             {"Band Stop", false, std::sqrt(12.0), 1, 3, 4},
             {"Diplexer 1", false, std::sqrt(12.0), 1, 3, 4}}) {
        cls(r.name);
        select(m->BWcorners, r.centre ? "Center Freq" : "Corner Freqs");
        cenfreq = r.centre;
        refresh();
        text(m->F1, "4");
        type_text(m->F2, "3");
        type_text(m->F1, "4");
        const std::string what = std::string(r.name) + (r.centre ? " centre" : " corners");
        EXPECT_TRUE(near_rel(cutfr, r.cutfr)) << what;
        if (r.lower != 0) {
            EXPECT_TRUE(near_rel(bw1, r.lower)) << what;
        }
        if (r.centre || r.lower != 0) {
            EXPECT_TRUE(near_rel(bw, r.bw)) << what;
            EXPECT_TRUE(near_rel(bw2, r.upper, 4 * double_tol)) << what;
            EXPECT_TRUE(near_rel(bw1 * bw2, cutfr * cutfr, 4 * double_tol)) << what;
        }
        EXPECT_LE(bw1, bw2) << what;
    }
}

// A matched FIR filter takes a time in F1 and shows the sampling rate it implies.
TEST_F(BandEditTest, MatchedFirTimeSetsTheSamplingRate) {
    impl("Digital");
    refresh();
    select(m->IIRFIR, "FIR");
    refresh();
    select(m->FIRType, "Matched Filter");
    text(m->Ntaps, "10");
    refresh();
    ASSERT_EQ(fir_mode, 1);
    ASSERT_EQ(ftype, 13);
    ASSERT_EQ(norder, 9);
    type_text(m->F1, "1m");
    EXPECT_TRUE(near_rel(cutfr, 2 * static_cast<double>(pi) * 1e3));
    EXPECT_TRUE(near_rel(sample_interval, 1e-3 / 9));
    EXPECT_EQ(m->Frequency->Text(), format_value(9e3L, 4, false, ""));
}

TEST_F(BandEditTest, OuterBandClearsOnlyLumpedAndLineResults) {
    mark_all_valid();
    cutfr = 10;
    type_text(m->BWd, "2");
    EXPECT_EQ(lhavecir, 0);
    EXPECT_EQ(lhavetrn, 0);
    EXPECT_EQ(cir[3].val, 0);
    EXPECT_EQ(gz.val, 1);
    EXPECT_EQ(gs.val, 1);
}

}  // namespace
