// The specification page: which option controls show for a design, the captions and hints of the
// frequency, order, ripple and stop-band edits, the stop-band choice's items and the stop-band
// values that follow from the edits.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "numeric/number_text.h"
#include "platform/controls_reading.h"
#include "refresh_test_support.h"

namespace {

using RefreshSpecTest = RefreshTest;

// One row of a rule table: a design, then the visibility of some controls after the refresh.
struct design_setup {
    // A row that leaves fields out gets these defaults, so {} stands for a Butterworth low pass,
    // lumped, of order 5, and {"Elliptic", "Band Pass"} still has order 5.
    const char* type = "Butterworth";
    const char* cls = "Low Pass";
    const char* impl = "Lumped";
    int order = 5;
    // Runs between the first refresh and the last two, for steps the four plain fields can't
    // express. An empty function is skipped.
    std::function<void(RefreshTest&, TMain&)> extra = nullptr;
};

// Only the controls listed in expect are checked. A control left out of a row may be shown or
// hidden without failing it.
struct visibility_case {
    const char* name;
    design_setup design;
    std::vector<std::pair<const char*, bool>> expect;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const visibility_case& c, std::ostream* os) { *os << c.name; }

// The using declarations make these helpers public in this class. The lambdas in the table are not
// members of the fixture, so they can call them only through a SpecVisibility reference.
class SpecVisibility : public RefreshTest, public ::testing::WithParamInterface<visibility_case> {
public:
    using RefreshTest::check;
    using RefreshTest::select;
    using RefreshTest::text;
};

TEST_P(SpecVisibility, ShowsTheControlsTheDesignUses) {
    const visibility_case& c = GetParam();
    type(c.design.type);
    cls(c.design.cls);
    impl(c.design.impl);
    // The order goes in as the text of the edit, the way a user would type it, and takes effect at
    // the next refresh.
    text(m->Order, std::to_string(c.design.order));
    refresh();  // controls that depend on others shown by this design
    // The extra step comes after a refresh because it ticks or selects controls that the design
    // must have brought up first. It changes controls or globals but doesn't refresh, so its
    // effect shows only in the passes below.
    if (c.design.extra) c.design.extra(*this, *m);
    // Two passes, so that a control whose visibility depends on something changed in the first
    // pass has settled before the check.
    refresh();
    refresh();
    // EXPECT_EQ doesn't end the test, so one run reports each wrong control of the row, and the
    // streamed name tells which one it was.
    for (const auto& [name, visible] : c.expect) EXPECT_EQ(control(name)->Visible(), visible) << name;
}

// The downcast holds only because the extra functions are called from the SpecVisibility test
// body, which passes *this. Calling one from another fixture would be undefined behaviour.
SpecVisibility& as_spec(RefreshTest& t) { return static_cast<SpecVisibility&>(t); }

const visibility_case spec_visibility_cases[] = {
    {"ButterworthLowPass",
     {},
     {{"Asymmetric", false}, {"ConstrictPassband", false}, {"EvenOrder", false}, {"Equal", true},
      {"FindOrder", true}, {"Zeros", true}, {"StopBand", false}, {"F3", false}, {"F2", false},
      {"StandardCut", true}, {"CutOffAtten", false}, {"Ripple", false}, {"GausTrans", false},
      {"DelEqui", false}, {"MultiBox", false}, {"MultiSelect", false}, {"NPlexBox", false}, {"DelTime", false}}},
    {"ButterworthWithZerosHasNoMinimumOrder",
     {"Butterworth", "Low Pass", "Lumped", 5, [](RefreshTest&, TMain&) { set_zero(1, 1.5L, 0); }},
     {{"FindOrder", false}}},
    {"ButterworthWithoutZerosHasMinimumOrder",
     {"Butterworth", "Low Pass", "Lumped", 5, [](RefreshTest&, TMain&) { zeros.or = 0; }},
     {{"FindOrder", true}}},
    {"ChebyshevLowPass",
     {"Chebyshev I"},
     {{"Ripple", true}, {"Rippletxt", true}, {"ConstrictPassband", true}, {"EvenOrder", false}, {"Zeros", true}}},
    {"ChebyshevEvenOrder", {"Chebyshev I", "Low Pass", "Lumped", 6}, {{"EvenOrder", true}, {"EvenPass", false}}},
    {"EllipticEvenOrder",
     {"Elliptic", "Low Pass", "Lumped", 6},
     {{"EvenOrder", true}, {"EvenPass", true}, {"EvenStop", true}, {"StopBand", true}, {"F3", true},
      {"F3txt", true}, {"Ripple", true}, {"Zeros", false}, {"FindOrder", true}}},
    {"EllipticEvenOrderUnticked",
     {"Elliptic", "Low Pass", "Lumped", 6,
      [](RefreshTest& t, TMain& w) { as_spec(t).check(w.EvenOrder, false); }},
     {{"EvenOrder", true}, {"EvenPass", false}, {"EvenStop", false}}},
    {"ConstrictionEdit",
     {"Elliptic", "Low Pass", "Lumped", 5,
      [](RefreshTest& t, TMain& w) { as_spec(t).check(w.ConstrictPassband, true); }},
     {{"ConstrictPassband", true}, {"BandSelect", true}, {"FCon", true}, {"F2lohitxt", false}, {"EvenOrder", false}}},
    {"ConstrictionNeedsOrderThree", {"Elliptic", "Low Pass", "Lumped", 2}, {{"ConstrictPassband", false}}},
    {"BandPassElliptic",
     {"Elliptic", "Band Pass"},
     {{"Asymmetric", true}, {"F2", true}, {"F2txt", true}, {"BWcorners", true}, {"Equal", true}}},
    {"BandStopHasNoEqualizer", {"Elliptic", "Band Stop"}, {{"Equal", false}, {"Asymmetric", false}, {"F2", true}}},
    {"HighPassHasNoSecondEdge", {"Elliptic", "High Pass"}, {{"F2", false}, {"BWcorners", false}}},
    {"Gaussian", {"Gaussian"}, {{"GausTrans", true}, {"StandardCut", true}, {"Zeros", false}, {"FindOrder", true}}},
    {"GaussianTransitionHidesStandardCut",
     {"Gaussian", "Low Pass", "Lumped", 5, [](RefreshTest& t, TMain& w) { as_spec(t).select(w.GausTrans, "6 dB"); }},
     {{"StandardCut", false}, {"CutOffAtten", false}}},
    {"GaussianNeedsOrderThree", {"Gaussian", "Low Pass", "Lumped", 2}, {{"GausTrans", false}}},
    {"BesselEquiripple",
     {"Bessel", "Low Pass", "Lumped", 5, [](RefreshTest& t, TMain& w) { as_spec(t).check(w.BesEqui, true); }},
     {{"LinStop", true}, {"BesEqui", true}, {"Equirip", true}, {"Ndel", true}, {"Ndeltxt", true}}},
    {"DelayEquiripple",
     {"Delay"},
     {{"DelEqui", true}, {"Equirip2", true}, {"Ndel2", true}, {"Ndeltxt", true}, {"StandardCut", false},
      {"DelTime", false}, {"Deltxt1", false}}},
    {"RaisedCosine",
     {"Raised Cos"},
     {{"CosAlpha", true}, {"DataTrans", true}, {"DataTrans2", true}, {"RootRaise", true}, {"DataTrans3", false},
      {"StandardCut", false}}},
    {"CutOffAttenuationEntry",
     {"Butterworth", "Low Pass", "Lumped", 5, [](RefreshTest& t, TMain& w) { as_spec(t).check(w.StandardCut, false); }},
     {{"CutOffAtten", true}, {"CutOffAttentxt", true}}},
    {"DelayEqualizer",
     {"Chebyshev I", "Low Pass", "Lumped", 5,
      [](RefreshTest& t, TMain& w) {
          // Equal is what brings up the equalizer controls. Equw is then unticked, and in that
          // state the row expects Equdb with both of its captions next to Nequ.
          as_spec(t).check(w.Equal, true);
          as_spec(t).check(w.Equw, false);
      }},
     {{"Nequ", true}, {"Nequtxt", true}, {"Equw", true}, {"Equdb", true}, {"Equdbtxt", true}, {"Equdbtxt2", true}}},
    {"DiplexerEdits",
     {"Elliptic", "Diplexer 1", "Lumped", 5, [](RefreshTest& t, TMain& w) { as_spec(t).select(w.DipType, "BP 1"); }},
     {{"DipType", true}, {"BWd", true}, {"BWdtxt", true}, {"Dbw1", false}, {"BWcorners", false},
      {"EvenOrder", false}, {"FindOrder", false}}},
    {"DiplexerTwoBands",
     {"Elliptic", "Diplexer 2", "Lumped", 5,
      [](RefreshTest& t, TMain& w) { as_spec(t).select(w.DipType, "Triplexer 2"); }},
     {{"Dbw1", true}, {"Dbw2", true}, {"Dcen1", true}, {"Dcen2", true}, {"Dbw1txt", true}, {"BWd", false}}},
    {"MultipleBandsHidesTheFirstFrequency",
     {"Elliptic", "Band Pass", "Lumped", 5, [](RefreshTest& t, TMain& w) { as_spec(t).check(w.ClassesN, true); }},
     {{"F1", false}, {"F1txt", false}, {"FindOrder", false}}},
    {"LegendreInverseOnlyForActiveAndDigital",
     {"Legendre", "Low Pass", "Active"},
     {{"InvLegendre", true}, {"InvLegendre2", true}}},
    {"LegendreLumped", {"Legendre"}, {{"InvLegendre", false}, {"InvLegendre2", false}}},
    {"DigitalFirRemez",
     {"Butterworth", "Low Pass", "Digital", 5,
      [](RefreshTest& t, TMain& w) {
          // Both choices are made before the next refresh, so that pass sees the FIR setting and
          // its type together. FilType is then hidden, while ripple and stop band come back
          // although the type is still Butterworth.
          as_spec(t).select(w.IIRFIR, "FIR");
          as_spec(t).select(w.FIRType, "Remez");
      }},
     {{"FilType", false}, {"RipRat", true}, {"Rippletxt", true}, {"StopBand", true}, {"F3", true},
      {"StandardCut", false}, {"Asymmetric", false}, {"EvenOrder", false}, {"Zeros", false}}},
    {"DigitalFirKaiser",
     {"Butterworth", "Low Pass", "Digital", 5,
      [](RefreshTest& t, TMain& w) {
          // Same class and type as the Remez row, but here F4 is shown while F3 and the stop-band
          // choice are hidden. F3txt stays visible, so a caption's visibility can't be taken from
          // that of F3.
          as_spec(t).select(w.IIRFIR, "FIR");
          as_spec(t).select(w.FIRType, "Kaiser");
      }},
     {{"F4", true}, {"F3txt", true}, {"F3", false}, {"StopBand", false}}},
};

// The row names become part of the test names, so each must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Designs, SpecVisibility, ::testing::ValuesIn(spec_visibility_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- captions -------------------------------------------------------------------------------

TEST_F(RefreshSpecTest, AsymmetricEllipticBandPassNamesBothStopBandLegs) {
    type("Elliptic");
    cls("Band Pass");
    // An asymmetric design has a second order, for its other leg. It is entered before the box is
    // ticked, so the first asymmetric refresh already finds a value there.
    text(m->OrderHi, "3");
    refresh();
    // Ticked only after a refresh as a band pass, the class for which the Asymmetric box is shown.
    check(m->Asymmetric, true);
    refresh();
    refresh();
    EXPECT_TRUE(m->F3a->Visible());
    EXPECT_TRUE(m->F3atxt->Visible());
    // F3 belongs to the low pass leg and F3a to the high pass leg, yet F3a is the one captioned
    // "High". The hints below name the legs in full and must keep the same pairing.
    EXPECT_EQ(m->F3atxt->Caption(), "High Stop Ratio");
    EXPECT_EQ(m->F3txt->Caption(), "Low Stop Ratio");
    EXPECT_EQ(m->F3->Hint(), "Enter Low Pass Leg Normalized Stop Band Ratio (Ws/Wp)");
    EXPECT_EQ(m->F3a->Hint(), "Enter High Pass Leg Normalized Stop Band Ratio (Ws/Wp)");
    // An asymmetric design is given by ratio or attenuation only.
    EXPECT_EQ(items(m->StopBand), (std::vector<std::string>{"Ratio", "Atten (dB)"}));
    // Even order: no stop-band choice.
    text(m->Order, "6");
    // Only the order has changed since the checks above, so the hidden choice follows from the
    // step to 6 with Asymmetric still ticked.
    refresh();
    EXPECT_FALSE(m->StopBand->Visible());
}

// The field f3 is the expected caption in F3txt, not the content of the F3 edit. stop_band is the
// text of the item to select.
struct caption_case {
    const char* name;
    const char* cls;
    const char* stop_band;
    const char* f3;
};

void PrintTo(const caption_case& c, std::ostream* os) { *os << c.name; }

class StopBandCaption : public RefreshTest, public ::testing::WithParamInterface<caption_case> {};

TEST_P(StopBandCaption, NamesWhatTheStopBandEditHolds) {
    type("Elliptic");
    cls(GetParam().cls);
    refresh();
    // Selected after a refresh because the class decides which items the list holds.
    select(m->StopBand, GetParam().stop_band);
    refresh();
    // The "Freq" item means different things by class. Low pass and high pass name a stop-band
    // frequency, while band pass and band stop name a width.
    EXPECT_EQ(m->F3txt->Caption(), GetParam().f3);
}

INSTANTIATE_TEST_SUITE_P(Modes, StopBandCaption,
                         ::testing::Values(caption_case{"LowPassRatio", "Low Pass", "Ratio", "Stop Band Ratio"},
                                           caption_case{"LowPassFreq", "Low Pass", "Freq", "Stop Band Freq"},
                                           caption_case{"LowPassAtten", "Low Pass", "Atten (dB)", "Stop Band Atten"},
                                           caption_case{"HighPassFreq", "High Pass", "Freq", "Stop Band Freq"},
                                           caption_case{"BandPassFreqIsAWidth", "Band Pass", "Freq", "Stop Band Width"},
                                           caption_case{"BandStopFreqIsAWidth", "Band Stop", "Freq", "Stop Band Width"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Expected captions of the first two frequency edits. A null f2 means F2txt is not checked, as for
// the low pass rows, where there is no second edge to name.
struct frequency_caption_case {
    const char* name;
    const char* type;
    const char* cls;
    const char* diptype;  // nullptr: leave
    // Item 0 describes a band by centre and width, item 1 by its lower and upper corner. The two
    // elliptic band pass rows differ only in this.
    int corners;          // BWcorners item
    const char* f1;
    const char* f2;
};

void PrintTo(const frequency_caption_case& c, std::ostream* os) { *os << c.name; }

class FrequencyCaption : public RefreshTest, public ::testing::WithParamInterface<frequency_caption_case> {};

TEST_P(FrequencyCaption, NamesTheBandEdges) {
    const frequency_caption_case& c = GetParam();
    type(c.type);
    cls(c.cls);
    if (c.diptype) select(m->DipType, c.diptype);
    // The table holds an index but select takes the item's text, so the text is looked up first.
    select(m->BWcorners, m->BWcorners->Items()->Strings(c.corners));
    refresh();
    refresh();
    EXPECT_EQ(m->F1txt->Caption(), c.f1);
    if (c.f2) {
        EXPECT_EQ(m->F2txt->Caption(), c.f2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Classes, FrequencyCaption,
    ::testing::Values(
        frequency_caption_case{"LowPass", "Elliptic", "Low Pass", nullptr, 0, "Pass Band Freq", nullptr},
        frequency_caption_case{"Matched", "Matched", "Low Pass", nullptr, 0, "Rise Time", nullptr},
        frequency_caption_case{"Delay", "Delay", "Low Pass", nullptr, 0, "Delay Time", nullptr},
        frequency_caption_case{"BandPassCentre", "Elliptic", "Band Pass", nullptr, 0, "Center Freq", "Pass Band Width"},
        frequency_caption_case{"BandPassCorners", "Elliptic", "Band Pass", nullptr, 1, "Lower Corner Freq",
                               "Upper Corner Freq"},
        frequency_caption_case{"Diplexer1Inner", "Elliptic", "Diplexer 1", "BP 1", 0, "Center Freq",
                               "Inner Band Width"},
        frequency_caption_case{"Diplexer2Width", "Elliptic", "Diplexer 2", "LO/HI/MID", 0, "Center Freq",
                               "Band Pass Width"},
        frequency_caption_case{"Diplexer2TwoCentres", "Elliptic", "Diplexer 2", "BP 2", 0, "Center Freq 1",
                               "Center Freq 2"}),
    [](const auto& info) { return std::string(info.param.name); });

// One window goes through all the steps, so each check also depends on the selections made before
// it. Moving a step changes what the later ones start from.
TEST_F(RefreshSpecTest, DiplexerTypeItemsAndWidthCaptionsFollowTheDiplexer) {
    type("Elliptic");
    cls("Diplexer 1");
    refresh();
    EXPECT_EQ(items(m->DipType), (std::vector<std::string>{"Hi/Lo", "BP 1", "BP 2"}));
    select(m->DipType, "BP 1");
    refresh();
    EXPECT_EQ(m->BWdtxt->Caption(), "Outer Band Width");
    select(m->DipType, "BP 2");
    refresh();
    EXPECT_EQ(m->Dbw1txt->Caption(), "Band Width 1");
    // No diplexer type is selected after this change. The new item list and the change of Dbw1txt
    // from "Band Width 1" to "Stop Width 1" must come from the refresh alone.
    cls("Diplexer 2");
    refresh();
    EXPECT_EQ(items(m->DipType), (std::vector<std::string>{"BP/BS", "Triplexer 1", "Triplexer 2"}));
    EXPECT_EQ(m->Dbw1txt->Caption(), "Stop Width 1");
    EXPECT_EQ(m->Dbw2txt->Caption(), "Stop Width 2");
    select(m->DipType, "BP/BS");
    refresh();
    EXPECT_EQ(m->BWdtxt->Caption(), "Band Stop Width");
}

TEST_F(RefreshSpecTest, RippleCaptionFollowsTheRippleDefinition) {
    type("Chebyshev I");
    refresh();
    EXPECT_EQ(m->Rippletxt->Caption(), "Pass Band Ripple (dB)");
    // The flag is a global and not a control, so the caption changes only when the next refresh
    // reads it.
    ripple_as_return_loss = 1;
    refresh();
    EXPECT_EQ(m->Rippletxt->Caption(), "Pass Band Loss (dB)");
    EXPECT_EQ(m->F2lohitxt->Caption(), "% of Passband");
    type("Chebyshev II");
    refresh();
    // The same caption control serves both types. Chebyshev II has its ripple in the stop band, so
    // the percentage refers to that band.
    EXPECT_EQ(m->F2lohitxt->Caption(), "% of Stopband");
}

TEST_F(RefreshSpecTest, ConstrictionCaptionAndFlag) {
    type("Elliptic");
    refresh();
    check(m->ConstrictPassband, true);
    refresh();
    EXPECT_EQ(constrictvar, 1);
    EXPECT_EQ(constrictorg, 1);
    // The caption ends in "to:" because the ticked box brings up the BandSelect and FCon controls
    // that complete the phrase. Unticked, it stands alone again.
    EXPECT_EQ(m->ConstrictPassband->Caption(), "Constrict Ripple to:");
    check(m->ConstrictPassband, false);
    refresh();
    EXPECT_EQ(constrictvar, 0);
    EXPECT_EQ(m->ConstrictPassband->Caption(), "Constrict Ripple");
}

TEST_F(RefreshSpecTest, FirstFrequencyHintAsksForATimeForTimeDomainTypes) {
    type("Delay");
    refresh();
    EXPECT_EQ(m->F1->Hint(), "Enter Desired Time");
    // Going back to a frequency type shows that the hint is set on each refresh and doesn't stick
    // after a time-domain type.
    type("Elliptic");
    refresh();
    EXPECT_EQ(m->F1->Hint(), "Enter Desired Frequency");
}

// ---- stop-band item set ----------------------------------------------------------------------

TEST_F(RefreshSpecTest, ADiplexerDropsTheFrequencyItemAndAPlainClassRestoresIt) {
    type("Elliptic");
    refresh();
    select(m->StopBand, "Atten (dB)");
    refresh();
    EXPECT_EQ(ldb, 1);
    cls("Diplexer 1");
    refresh();
    // Without "Freq" the attenuation item moves from index 2 to index 1, and back to 2 when the
    // item returns. The selection therefore has to be carried over by its text. Keeping the index
    // would leave it out of range here and on "Freq" after the way back.
    EXPECT_EQ(items(m->StopBand), (std::vector<std::string>{"Ratio", "Atten (dB)"}));
    EXPECT_EQ(selected_text(m->StopBand), "Atten (dB)");
    cls("Low Pass");
    refresh();
    EXPECT_EQ(items(m->StopBand), (std::vector<std::string>{"Ratio", "Freq", "Atten (dB)"}));
    EXPECT_EQ(selected_text(m->StopBand), "Atten (dB)");
}

TEST_F(RefreshSpecTest, ADiplexerLeavesAFrequencyModeForTheRatio) {
    type("Elliptic");
    refresh();
    select(m->StopBand, "Freq");
    refresh();
    EXPECT_EQ(lfreq, 1);
    // While the choice is "Freq" the F3 edit holds a frequency, so the ratio is set directly. When
    // the diplexer removes that item, F3 must be rewritten from passf, giving "1.75", and must not
    // be read as a ratio.
    passf = 1.75L;
    cls("Diplexer 1");
    refresh();
    EXPECT_EQ(selected_text(m->StopBand), "Ratio");
    EXPECT_EQ(m->F3->Text(), "1.75");
    EXPECT_EQ(lfreq, 0);
    EXPECT_EQ(lpass, 1);
}

// ---- stop-band mode and values ----------------------------------------------------------------

TEST_F(RefreshSpecTest, StopBandModeFollowsTheChoiceAndTheEditsVisibility) {
    type("Elliptic");
    refresh();
    select(m->StopBand, "Ratio");
    refresh();
    EXPECT_EQ(ldb, 0);
    EXPECT_EQ(lfreq, 0);
    EXPECT_EQ(lpass, 1);
    EXPECT_EQ(m->F3->Hint(), "Enter Normalized Stop Band Ratio (Ws/Wp)");
    select(m->StopBand, "Freq");
    refresh();
    EXPECT_EQ(ldb, 0);
    EXPECT_EQ(lfreq, 1);
    EXPECT_EQ(m->F3->Hint(), "Enter Stop Band Frequency");
    select(m->StopBand, "Atten (dB)");
    refresh();
    EXPECT_EQ(ldb, 1);
    EXPECT_EQ(lfreq, 0);
    EXPECT_EQ(lpass, 0);
    EXPECT_EQ(m->F3->Hint(), "Enter Stop Band Attenuation");
    // No stop band for a Butterworth without zeros.
    type("Butterworth");
    // The last choice was attenuation, yet ldb drops to 0 with the others. The flags depend on the
    // stop-band edit being shown as well as on the item, so all three are 0 for a design without a
    // stop band.
    refresh();
    EXPECT_EQ(ldb, 0);
    EXPECT_EQ(lfreq, 0);
    EXPECT_EQ(lpass, 0);
}

TEST_F(RefreshSpecTest, RatioAndFrequencyOfTheStopBandFollowEachOther) {
    type("Elliptic");
    // With a cut-off of 1 the ratio and the frequency are the same number, which keeps the
    // expected values below easy to follow.
    cutfr = 1;
    bw = 1;
    passf = 1.2L;
    stopfreq = 1;  // anything non-zero: the ratio is converted
    text(m->F3, "1.2");
    refresh();
    EXPECT_DOUBLE_EQ(stopfreq, 1.2);  // cutfr * ratio
    select(m->StopBand, "Freq");
    refresh();
    EXPECT_EQ(lfreq, 1);
    // 2 Hz typed with hertz entry: 4 pi rad/s, and the ratio to a 1 rad/s cut-off.
    lhz = 1;
    text(m->F3, "2");
    refresh();
    // stopfreq is a double and passf a long double, so the expected value is narrowed here but not
    // on the next line.
    EXPECT_EQ(stopfreq, static_cast<double>(2 * two_pi));
    EXPECT_EQ(passf, 2 * two_pi);  // stopfreq / cutfr
    EXPECT_EQ(passf_copy, passf);
    // f3_value keeps the number as typed, before the factor of two pi is applied.
    EXPECT_EQ(f3_value, 2);
}

struct conversion_case {
    const char* name;
    const char* cls;
    // Written into the F3 edit first. The second half of the test must get the same ratio back
    // from the frequency.
    double ratio;
    double expected_frequency;  // cutfr 2, bw 0.5
};

void PrintTo(const conversion_case& c, std::ostream* os) { *os << c.name; }

class StopBandConversion : public RefreshTest, public ::testing::WithParamInterface<conversion_case> {};

TEST_P(StopBandConversion, ARatioGivesTheFrequencyOfItsClassAndBack) {
    const conversion_case& c = GetParam();
    type("Elliptic");
    cls(c.cls);
    cutfr = 2;
    bw = 0.5;
    refresh();
    // The ratio takes the path of typed text. Each one in the table has at most two digits, so six
    // significant digits carry it without loss.
    text(m->F3, format_value(static_cast<long double>(c.ratio), 6, false, ""));
    // A non-zero stopfreq is needed for the ratio to be converted. The value 1 differs from each
    // expected result, so a conversion that didn't happen would fail the check.
    stopfreq = 1;
    refresh();
    EXPECT_DOUBLE_EQ(stopfreq, c.expected_frequency);
    // Back: the frequency given, the ratio follows (a round trip).
    select(m->StopBand, "Freq");
    // The text is replaced in the same step as the mode, so the refresh reads this number as a
    // frequency and not the old ratio.
    text(m->F3, format_value(static_cast<long double>(c.expected_frequency), 10, false, ""));
    refresh();
    const long double eps = std::numeric_limits<long double>::epsilon();
    // Where long double is wider than double, this tolerance is smaller than the spacing of
    // doubles near the ratio. The rounded result must then equal the ratio exactly.
    EXPECT_NEAR(static_cast<double>(passf), c.ratio, static_cast<double>(8 * eps) * c.ratio);
}

// With cutfr 2 and bw 0.5, low pass multiplies the cut-off, 2 * 1.5 = 3, and high pass divides it,
// 2 / 1.6 = 1.25. The band classes work on the width instead: band pass gives 0.5 * 3 = 1.5 and
// band stop 0.5 / 0.25 = 2.
INSTANTIATE_TEST_SUITE_P(Classes, StopBandConversion,
                         ::testing::Values(conversion_case{"LowPass", "Low Pass", 1.5, 3.0},
                                           conversion_case{"HighPass", "High Pass", 1.6, 1.25},
                                           conversion_case{"BandPass", "Band Pass", 3.0, 1.5},
                                           conversion_case{"BandStop", "Band Stop", 0.25, 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RefreshSpecTest, HidingTheStopBandChoiceShowsTheRatiosAgain) {
    type("Elliptic");
    cls("Band Pass");
    refresh();
    EXPECT_TRUE(m->StopBand->Visible());
    // Two different ratios, so that swapping the F3 and F3a edits would be noticed.
    passf = 1.5L;
    passfhi = 2.5L;
    layout_updating = 1;  // the edits are not read back meanwhile
    check(m->Asymmetric, true);
    text(m->Order, "6");
    refresh();
    // Asymmetric together with an even order hides the choice. Nobody can pick a mode then, so the
    // page falls back to ratios: both edits are refilled from passf and passfhi, and only lpass is
    // set.
    EXPECT_FALSE(m->StopBand->Visible());
    EXPECT_EQ(m->F3->Text(), "1.5");
    EXPECT_EQ(m->F3a->Text(), "2.5");
    EXPECT_EQ(lpass, 1);
    EXPECT_EQ(lfreq, 0);
    EXPECT_EQ(ldb, 0);
}

TEST_F(RefreshSpecTest, EditsAreNotReadWhileACommandRewritesThem) {
    type("Elliptic");
    refresh();
    text(m->F3, "3");
    // While this flag is set, the text "3" and passf disagree on purpose, and the refresh must
    // leave passf at 1.2.
    stop_band_rewrite = 1;
    passf = 1.2L;
    refresh();
    EXPECT_EQ(passf, 1.2L);
    stop_band_rewrite = 0;
    // The text hasn't been touched since, so clearing the flag is enough for the waiting "3" to be
    // read into passf.
    refresh();
    EXPECT_EQ(passf, 3.0L);
}

// ---- time entry -----------------------------------------------------------------------------

TEST_F(RefreshSpecTest, DelayTurnsTheFirstFrequencyIntoAPeriodAndBack) {
    // cutfr is in radians per second, so 1 GHz is 2 pi * 1e9. It has to agree with the text in F1,
    // because the period is worked out as 2 pi / cutfr = 1e-9.
    cutfr = static_cast<double>(two_pi * 1e9);
    lhz = 1;
    text(m->F1, "1 GHz");
    type("Delay");
    refresh();
    EXPECT_TRUE(lfrinv);
    EXPECT_EQ(m->F1txt->Caption(), "Delay Time");
    EXPECT_EQ(m->F1->Text(), format_value(two_pi / static_cast<long double>(cutfr), 4, false, ""));
    // Shown with 4 significant digits.
    EXPECT_NEAR(static_cast<double>(parse_value(m->F1->Text())), 1e-9, 5e-4 * 1e-9);
    // A second refresh keeps the period.
    const std::string period = m->F1->Text();
    // The conversion belongs to the change of type, not to each refresh. Inverting again would
    // turn 1e-9 back into 1e9.
    refresh();
    EXPECT_EQ(m->F1->Text(), period);
    type("Butterworth");
    refresh();
    EXPECT_FALSE(lfrinv);
    EXPECT_EQ(m->F1txt->Caption(), "Pass Band Freq");
    EXPECT_NEAR(static_cast<double>(parse_value(m->F1->Text())), 1e9, 5e-4 * 1e9);
}

TEST_F(RefreshSpecTest, WithoutAFrequencyThereIsNoPeriodToShow) {
    // A period of 2 pi / 0 doesn't exist, so the text in F1 stays as it is. The entry still
    // switches to time, as lfrinv shows.
    cutfr = 0;
    text(m->F1, "1G");
    type("Delay");
    refresh();
    EXPECT_TRUE(lfrinv);
    EXPECT_EQ(m->F1->Text(), "1G");
}

TEST_F(RefreshSpecTest, DuringADesignLoadThePeriodIsTakenWithoutConversion) {
    // During a load the text in F1 already belongs to the design being loaded, so "1n" is a period
    // as it stands and inverting it would spoil it.
    layout_updating = 1;
    text(m->F1, "1n");
    type("Delay");
    refresh();
    EXPECT_TRUE(lfrinv);
    EXPECT_TRUE(lfrinvp);
    EXPECT_EQ(m->F1->Text(), "1n");
}

TEST_F(RefreshSpecTest, StandardAttenuationIsTheTickedOrHiddenBox) {
    refresh();
    EXPECT_EQ(stcut, 1);
    check(m->StandardCut, false);
    refresh();
    EXPECT_EQ(stcut, 0);
    type("Delay");  // the box is hidden for delay designs
    // The box was unticked above and hasn't been ticked again. stcut returns to 1 only because the
    // box is hidden, so a leftover untick can't affect a design that doesn't offer it.
    refresh();
    EXPECT_EQ(stcut, 1);
}

TEST_F(RefreshSpecTest, EvenOrderModificationFlag) {
    type("Elliptic");
    text(m->Order, "6");
    refresh();
    // The second pass lets EvenPass and EvenStop, which depend on EvenOrder being shown and
    // ticked, settle before the flag is read.
    refresh();
    EXPECT_EQ(evenor, 1);  // EvenOrder, EvenPass and EvenStop ticked
    check(m->EvenPass, false);
    check(m->EvenStop, false);
    refresh();
    // EvenOrder is still ticked here. With neither EvenPass nor EvenStop chosen there is nothing
    // to modify, so the flag is 0 all the same.
    EXPECT_EQ(evenor, 0);
    check(m->EvenOrder, false);
    refresh();
    EXPECT_EQ(evenor, 0);
}

}  // namespace
