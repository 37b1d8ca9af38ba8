// The description note against the recording host: each line's text and place for a dozen
// designs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graph/filter_title.h"
#include "host/description_note.h"
#include "host/recording_host.h"

namespace calvera::host {
namespace {

// The frequencies in param are angular, so a test writes two_pi times the hertz it expects to
// read: two_pi * 1e9 comes out as 1.000 GHz.
constexpr double two_pi = 6.283185307179586476925286766559;

std::vector<text_values> note_of(const param& p, int x = 0, int y = -4000) {
    recording_host host;
    const ref<project> proj = host.application()->open_project();
    const ref<schematic> s = proj->schematics()->add("F");
    build_filter_description(*s, p, x, y);
    return host.document().schematics[0].notes;
}

param low_pass(int itype, int order) {
    param p{};
    p.lopas = 1;
    p.itype = itype;
    p.norder = order;
    p.lhz = 1;
    p.cutfr = two_pi * 1e9;
    // Printed as 3.01 dB; a value of 3 prints as 3 dB, without trailing zeros.
    p.dbcut = 3.0103;
    return p;
}

// The lines other than the title as "x,y:text".
std::vector<std::string> lines(const std::vector<text_values>& notes) {
    std::vector<std::string> out;
    // Starts at 1 to skip the title, which has its own test. An empty note or a title alone gives
    // an empty list.
    for (std::size_t i = 1; i < notes.size(); ++i)
        out.push_back(std::to_string(notes[i].x) + "," + std::to_string(notes[i].y) + ":" + notes[i].text);
    return out;
}

TEST(DescriptionNote, TitleIsTheOnlyLargeLineAndMatchingNetworksGetItAlone) {
    param p = low_pass(2, 5);
    const auto notes = note_of(p, 100, -3000);
    ASSERT_GE(notes.size(), 2u);
    EXPECT_EQ(notes[0], (text_values{100, -3000, 200, filter_title_text(p), "Arial", 1, 0}));
    for (std::size_t i = 1; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].size, 100);
        EXPECT_EQ(notes[i].flag1, 0);
        EXPECT_EQ(notes[i].font, "Arial");
    }
    // Either zlzmode or cusdef is enough to leave the title as the single note, whatever else the
    // design has set.
    p.zlzmode = 1;
    EXPECT_EQ(note_of(p).size(), 1u);
    param custom = low_pass(7, 3);
    custom.cusdef = 1;
    EXPECT_EQ(note_of(custom).size(), 1u);
}

TEST(DescriptionNote, ButterworthWithStopBandZeros) {
    param p = low_pass(2, 5);
    // The remark about zeros is appended to the frequency line and takes no row of its own. With
    // zeros set, a zeroi of 2 gives the stop band wording and 0 the mixed one.
    p.zeros = 1;
    p.zeroi = 2;
    EXPECT_EQ(lines(note_of(p)), (std::vector<std::string>{
                                     "0,-3800:Pass Band Frequency = 1.000 GHz      Contains Stop Band Zeros",
                                     "0,-3700:Pass Band Attenuation = 3.01 dB"}));
    p.zeroi = 0;
    EXPECT_EQ(lines(note_of(p))[0], "0,-3800:Pass Band Frequency = 1.000 GHz      Contains Mixed Tx Zeros");
}

TEST(DescriptionNote, ChebyshevRippleRows) {
    param p = low_pass(3, 5);
    p.dbrip = 0.1;
    EXPECT_EQ(lines(note_of(p)), (std::vector<std::string>{"0,-3800:Pass Band Frequency = 1.000 GHz",
                                                          "0,-3700:Pass Band Attenuation = 3.01 dB",
                                                          "0,-3600:Pass Band Ripple = 0.1 dB"}));
    // With stcut set the attenuation line goes away and the rows close up, so the loss moves to
    // -3700. It is worked out from the same 0.1 dB ripple and replaces the ripple line.
    p.stcut = 1;
    p.lapassloss = 1;
    // |10 log10(1 - 10^-0.01)| = 16.428
    EXPECT_EQ(lines(note_of(p)), (std::vector<std::string>{"0,-3800:Pass Band Frequency = 1.000 GHz",
                                                          "0,-3700:Pass Band Ripple Loss = 16.43 dB"}));
}

TEST(DescriptionNote, RadiansWhenHertzAreOff) {
    param p = low_pass(2, 3);
    // With lhz off the angular value is printed undivided by two_pi, so 1000 reads as 1.000
    // KRad/Sec.
    p.lhz = 0;
    p.cutfr = 1000;
    EXPECT_EQ(lines(note_of(p))[0], "0,-3800:Pass Band Frequency = 1.000 KRad/Sec");
}

TEST(DescriptionNote, EllipticStopBandInTheRightColumn) {
    param p = low_pass(6, 5);
    // Removes the attenuation line, so the ripple follows the frequency directly. The stop band
    // lines form a second column 2000 to the right, whose rows start again at -3800.
    p.stcut = 1;
    p.dbrip = 0.5;
    p.passf = 1.5;
    p.cutdel = 1;
    p.stopfreq = two_pi * 1.5e9;
    p.stoprip = 60;
    // "Delay Equalize" ticked with an order: no equaliser is designed, so no line claims one.
    p.equal = 1;
    p.Nequ = 3;
    EXPECT_EQ(lines(note_of(p)), (std::vector<std::string>{"0,-3800:Pass Band Frequency = 1.000 GHz",
                                                          "0,-3700:Pass Band Ripple = 0.5 dB",
                                                          "2000,-3800:Stop Band Ratio = 1.5",
                                                          "2000,-3700:Stop Band Frequency = 1.500 GHz",
                                                          "2000,-3600:Stop Band Attenuation = 60 dB"}));
}

TEST(DescriptionNote, BandPassByCentreAndDelayFilterRow) {
    param p{};
    p.bpass = 1;
    p.itype = 2;
    p.norder = 4;
    p.lhz = 1;
    // Makes cutfr print as the centre frequency. Values keep four significant digits whatever the
    // unit: 100.0 MHz here, 10.00 MHz for the width.
    p.cenfreq = 1;
    p.cutfr = two_pi * 1e8;
    p.bw = two_pi * 1e7;
    p.dbcut = 3;
    EXPECT_EQ(lines(note_of(p)), (std::vector<std::string>{"0,-3800:Center Frequency = 100.0 MHz",
                                                          "0,-3700:Pass Band Width = 10.00 MHz",
                                                          "0,-3600:Pass Band Attenuation = 3 dB"}));
    param d{};
    d.lopas = 1;
    d.fir = 1;
    d.ftype = 14;
    d.lhz = 1;
    // The delay is the period of this frequency: 1 kHz gives 1.000 mSec.
    d.cutfr = two_pi * 1e3;
    // "Delay = " then an empty row; no pass-band line for this FIR.
    EXPECT_EQ(lines(note_of(d)), (std::vector<std::string>{"0,-3800:Delay = 1.000 mSec"}));
}

TEST(DescriptionNote, GaussianTransitionalAndBesselDelay) {
    param g = low_pass(0, 4);
    g.GausTrans = 2;
    // The right column is written after the left, so its line is the last one. A GausTrans of 2
    // reads as 6 dB, and 0 writes no such line.
    EXPECT_EQ(lines(note_of(g)).back(), "2000,-3800:6 dB Transitional");
    g.GausTrans = 0;
    for (const std::string& l : lines(note_of(g))) EXPECT_EQ(l.find("Transitional"), std::string::npos);
    param b = low_pass(1, 4);
    b.besequi = 1;
    b.Equirip = 2.5;
    // With the cutoff at 1 GHz this reads as 1.500 GHz, in the second row, where the Butterworth
    // note has its attenuation.
    b.frol = 1.5;
    const auto l = lines(note_of(b));
    EXPECT_EQ(l[1], "0,-3700:Group Delay Roll Off = 1.500 GHz");
    EXPECT_EQ(l.back(), "2000,-3800:Ripple Magnitude = 2.5%");
}

TEST(DescriptionNote, NoTextCollectionWritesNothing) {
    recording_host host;
    // Set before the note is built. The schematic can still be added, so the builder gets a valid
    // one and must give up quietly, without even a title, when it has nowhere to put text.
    host.policies().refused_collections.insert("text_objects");
    const ref<project> proj = host.application()->open_project();
    const ref<schematic> s = proj->schematics()->add("F");
    build_filter_description(*s, low_pass(2, 3), 0, 0);
    EXPECT_TRUE(host.document().schematics[0].notes.empty());
}

}  // namespace
}  // namespace calvera::host
