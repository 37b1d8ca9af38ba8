// The implementation pages: the lumped synthesis options, the active topologies and their options,
// the switched-capacitor and digital boxes, and which page and tab is in front.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/controls_reading.h"
#include "refresh_test_support.h"
#include "ui/graphs/pole_zero_windows.h"
#include "ui/main_window/result_windows.h"

namespace {

using RefreshPagesTest = RefreshTest;

// One design to set up. The defaults make an empty {} a fifth-order lumped Butterworth low pass,
// and a shorter list replaces the leading fields only: {"Elliptic", "High Pass"} stays "Lumped"
// with order 5.
struct page_setup {
    const char* type = "Butterworth";
    const char* cls = "Low Pass";
    const char* impl = "Lumped";
    int order = 5;
    // Further edits, run after the design's first refresh. The empty default tests false and is
    // skipped.
    std::function<void(RefreshTest&, TMain&)> extra = nullptr;
};

// One row of the visibility table. The name becomes part of the test name, so it must be unique
// and hold only letters, digits or underscores. Controls left out of expect are not checked.
struct page_case {
    const char* name;
    page_setup design;
    std::vector<std::pair<const char*, bool>> expect;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure output
// instead of the bytes of the struct.
void PrintTo(const page_case& c, std::ostream* os) { *os << c.name; }

// The using declarations make these helpers public here, because the lambdas and free functions of
// the table call them from outside the class.
class PageVisibility : public RefreshTest, public ::testing::WithParamInterface<page_case> {
public:
    using RefreshTest::check;
    using RefreshTest::select;
    using RefreshTest::text;
};

// The downcast holds because the table's extra functions are called from the PageVisibility test
// body alone, which passes *this. Handing in any other RefreshTest would be undefined behaviour.
PageVisibility& as_page(RefreshTest& t) { return static_cast<PageVisibility&>(t); }

// Builds the design through the same controls a user would set, refreshes, applies the row's extra
// edits and then compares each listed control. The order matters: the extra edits pick list
// entries and tick boxes that belong to the chosen implementation, so that must have been
// refreshed first.
TEST_P(PageVisibility, ShowsTheOptionsThatApply) {
    const page_case& c = GetParam();
    type(c.design.type);
    cls(c.design.cls);
    impl(c.design.impl);
    text(m->Order, std::to_string(c.design.order));
    refresh();
    if (c.design.extra) c.design.extra(*this, *m);
    // Options that read others set later in the refresh settle by the third refresh.
    refresh();
    refresh();
    // EXPECT rather than ASSERT, so one run reports every wrong control of the row and still
    // reaches the reset below.
    for (const auto& [name, visible] : c.expect) EXPECT_EQ(control(name)->Visible(), visible) << name;
    // Some rows type a finite Q of 100; this puts the edit back to "Inf" so that the value is not
    // carried into the next case.
    text(m->Lqdef, "Inf");
}

// No source: the source resistor reads 0, as the design globals do (the band edits re-read the
// terminations from the resistor edits).
void no_source(RefreshTest& t, TMain& w) {
    rgvalue = 0;
    as_page(t).text(w.GenResistor, "0");
}

// Sets the load to 200 in the global and in its edit alike, so a re-read of the terminations from
// the edits gives the same value.
void unequal_load(RefreshTest& t, TMain& w) {
    rlvalue = 200;
    as_page(t).text(w.LoadResistor, "200");
}

// The rows often come in pairs that differ in one setting, so that the pair shows which setting
// drives a control. When changing a rule of the refresh, look at both rows: one holds the shown
// state and the other the hidden state.
const page_case page_cases[] = {
    // ---- lumped
    {"ChebyshevIIBandPassOrder6",
     {"Chebyshev II", "Band Pass", "Lumped", 6},
     {{"ZigZag", true}, {"CapGround", true}, {"PasHiLo", true}, {"PasHiLo2", true}, {"EqualInd", true},
      {"MatchZ", false}, {"ReflS", true}, {"GenBias", true}, {"BridgeT", false}, {"Fshunt", true},
      {"Fseries", true}, {"MinInd", false}, {"SetSource", false}, {"SourceCmp", false}, {"ZigRes", false},
      {"CirAltOri", false}, {"Qcomp", false}, {"Zquen", true}, {"MinCapInd", false}, {"EvenOrder", true}}},
    {"NoSourceHidesTheSParameters",
     {"Chebyshev II", "Band Pass", "Lumped", 6, no_source},
     {{"ReflS", false}, {"GenBias", false}, {"ZigZag", true}, {"Qcomp", false}}},
    {"ZigZagTicked",
     {"Chebyshev II", "Band Pass", "Lumped", 6, [](RefreshTest& t, TMain& w) { as_page(t).check(w.ZigZag, true); }},
     {{"MinCapInd", true}, {"ZigRes", true}, {"EvenOrder", false}, {"ReflS", true}}},
    {"ZigZagOddOrderNeedsAFiniteSource",
     {"Chebyshev II", "Band Pass", "Lumped", 5, no_source},
     {{"ZigZag", false}, {"PasHiLo2", false}, {"PasHiLo", true}}},
    {"UnequalTerminations",
     {"Chebyshev II", "Band Pass", "Lumped", 6,
      [](RefreshTest& t, TMain& w) {
          // Qcomp needs both edits: unequal terminations and a finite inductor Q. The next row
          // keeps the Q of 100 but leaves the terminations equal, and the box is hidden; the first
          // row of the table has neither.
          unequal_load(t, w);
          as_page(t).text(w.Lqdef, "100");
      }},
     {{"MatchZ", true}, {"Qcomp", true}, {"ZigZag", true}, {"CapGround", true}, {"ReflS", true}}},
    {"EqualTerminationsNeedNoQCompensation",
     {"Chebyshev II", "Band Pass", "Lumped", 6, [](RefreshTest& t, TMain& w) { as_page(t).text(w.Lqdef, "100"); }},
     {{"Qcomp", false}}},
    {"ButterworthLowPass",
     {},
     {{"Fshunt", true}, {"Fseries", true}, {"MinInd", true}, {"BridgeT", false}, {"CapGround", false},
      {"EqualInd", false}, {"ZigZag", false}, {"PasHiLo", false}, {"Zquen", false}, {"ComplexCir", true},
      {"CirCompSrc", false}, {"GenResistor", true}, {"LoadResistor", true}, {"GenResistortxt", true}}},
    {"PositiveZerosAllowABridgedT",
     {"Butterworth", "Low Pass", "Lumped", 5, [](RefreshTest&, TMain&) { set_zero(1, 1.5L, 0); }},
     {{"BridgeT", true}}},
    {"BridgedTOddOrderNeedsASource",
     {"Elliptic", "Low Pass", "Lumped", 5, no_source},
     {{"BridgeT", false}}},
    {"EllipticHighPassBridgedT", {"Elliptic", "High Pass"}, {{"BridgeT", true}, {"MinInd", true}}},
    {"MinimumInductorsNeedBothFirstElements",
     {"Butterworth", "Low Pass", "Lumped", 5, [](RefreshTest& t, TMain& w) { as_page(t).check(w.Fseries, false); }},
     {{"MinInd", false}}},
    {"DiplexerLumped",
     {"Elliptic", "Diplexer 1"},
     {{"Fshunt", false}, {"Fseries", false}, {"ZigRes", false}, {"Sdomain", false}, {"FreqS", false},
      {"TimeS", false}, {"ReflS", false}, {"MinInd", false}}},
    {"ComplexTerminations",
     {"Butterworth", "Low Pass", "Lumped", 5, [](RefreshTest& t, TMain& w) { as_page(t).check(w.ComplexCir, true); }},
     {{"CirCompSrc", true}, {"CirCompLoad", true}, {"GenResistor", false}, {"LoadResistor", false},
      {"GenResistortxt", false}, {"LoadResistortxt", false}}},
    {"MultipleBandsHaveNoComplexTerminations",
     {"Butterworth", "Band Pass", "Lumped", 5, [](RefreshTest& t, TMain& w) { as_page(t).check(w.ClassesN, true); }},
     {{"ComplexCir", false}}},
    {"AsymmetricWithZigZagSourceRes",
     {"Elliptic", "Band Pass", "Lumped", 5,
      [](RefreshTest& t, TMain& w) {
          as_page(t).text(w.OrderHi, "4");
          as_page(t).check(w.Asymmetric, true);
      }},
     // The zig-zag source resistor (ticked by default) takes the place of "Set Src Res".
     {{"ZigRes", true}, {"SetSource", false}, {"CapGround", false}}},
    {"AsymmetricSetSource",
     {"Elliptic", "Band Pass", "Lumped", 5,
      [](RefreshTest& t, TMain& w) {
          // Same design as the row above, with ZigRes unticked. ZigRes itself stays on show, so it
          // can be ticked again, and SetSource appears beside it.
          as_page(t).text(w.OrderHi, "4");
          as_page(t).check(w.Asymmetric, true);
          as_page(t).check(w.ZigRes, false);
      }},
     {{"ZigRes", true}, {"SetSource", true}}},
    {"EllipticEvenOrderSourceCompensation",
     {"Elliptic", "Low Pass", "Lumped", 6, [](RefreshTest& t, TMain& w) { as_page(t).check(w.EvenPass, false); }},
     {{"EvenPass", true}, {"SourceCmp", true}}},
    {"ChebyshevEvenOrderSourceCompensation",
     {"Chebyshev I", "Low Pass", "Lumped", 6, [](RefreshTest& t, TMain& w) { as_page(t).check(w.EvenOrder, false); }},
     {{"SourceCmp", true}}},
    {"ChebyshevOddOrderHasNoSourceCompensation", {"Chebyshev I", "Low Pass", "Lumped", 5}, {{"SourceCmp", false}}},
    {"OtherPagesHiddenForLumped",
     {},
     {{"Passive_Tabs", true}, {"Active_Tabs", false}, {"Trans_Tabs", false}, {"PassBox", true}}},

    // ---- active
    {"MfbEllipticLowPass",
     {"Elliptic", "Low Pass", "Active", 5, [](RefreshTest& t, TMain& w) { as_page(t).select(w.ActType, "MFB"); }},
     {{"BTalt", true}, {"Acompyes", true}, {"Acomp", false}, {"NTeven", false}, {"Tcaps", false},
      {"Active_Tabs", true}, {"Passive_Tabs", false}}},
    {"MfbEnhancementTickedHidesTheAlternateNotch",
     {"Elliptic", "Low Pass", "Active", 5,
      [](RefreshTest& t, TMain& w) {
          // Compared with the previous row only the Acompyes tick is new: it swaps BTalt for Acomp
          // and its label, while Acompyes stays visible.
          as_page(t).select(w.ActType, "MFB");
          as_page(t).check(w.Acompyes, true);
      }},
     {{"BTalt", false}, {"Acompyes", true}, {"Acomp", true}, {"Acomptxt", true}}},
    {"SallenKeyEllipticNotch",
     {"Elliptic", "Low Pass", "Active", 5,
      [](RefreshTest& t, TMain& w) { as_page(t).select(w.ActType, "Sallen && Key"); }},
     {{"NTeven", true}, {"BTalt", false}, {"Acompyes", false}}},
    {"SallenKeyAllPole",
     {"Butterworth", "Low Pass", "Active", 5,
      [](RefreshTest& t, TMain& w) { as_page(t).select(w.ActType, "Sallen && Key"); }},
     {{"PosPart", true}, {"Anosecond", true}, {"Anofirst", true}, {"HiLoStages", false}, {"Afingain", true},
      {"Again", true}, {"Againtxt", true}, {"Arcon", true}}},
    {"LeapFrogOptions",
     {"Chebyshev II", "Low Pass", "Active", 5,
      [](RefreshTest& t, TMain& w) { as_page(t).select(w.ActType, "Leap Frog"); }},
     {{"LeapOpt", true}, {"LeapMinOp", false}, {"LeapAlt", false}, {"Aquen", true}, {"NTeven", false}}},
    {"LeapFrogWithoutOptimalSettings",
     {"Chebyshev II", "Low Pass", "Active", 5,
      [](RefreshTest& t, TMain& w) {
          // Leap Frog has LeapOpt ticked by default, which hides LeapMinOp and LeapAlt in the
          // previous row. Unticking it brings both out.
          as_page(t).select(w.ActType, "Leap Frog");
          as_page(t).check(w.LeapOpt, false);
      }},
     {{"LeapOpt", true}, {"LeapMinOp", true}, {"LeapAlt", true}}},
    {"GicLadderBandPass",
     {"Chebyshev I", "Band Pass", "Active", 5,
      [](RefreshTest& t, TMain& w) { as_page(t).select(w.ActType, "GIC Ladder"); }},
     {{"FDNRhilo", true}, {"TopCaps", false}, {"HiLoStages", false}, {"Aquen", false}}},
    {"GicLadderLowPassTopCaps",
     {"Chebyshev II", "Low Pass", "Active", 5,
      [](RefreshTest& t, TMain& w) { as_page(t).select(w.ActType, "GIC Ladder"); }},
     {{"TopCaps", true}, {"FDNRhilo", false}, {"Aquen", true}}},
    {"IdealPartsHideTheirParameters",
     {"Butterworth", "Low Pass", "Active", 5, [](RefreshTest& t, TMain& w) { as_page(t).check(w.Rideal, false); }},
     {{"OpAmpPar", false}, {"ActResPar", true}, {"ActCapPar", false}, {"Cideal", true}}},
    {"MissingTopologyHidesTheGainControls",
     {"Butterworth", "Low Pass", "Active", 5,
      [](RefreshTest& t, TMain& w) {
          // The order counts here. The complex zero has to be stored first, and RefreshControls
          // then turns the ladder entries into dashes; before that call the list has no such text
          // to select.
          set_zero(1, 1.2L, 0.5L);
          w.RefreshControls();
          as_page(t).select(w.ActType, "--------------");
      }},
     {{"Afingain", false}, {"Again", false}, {"Againtxt", false}, {"Arcon", false}, {"Arcontxt", false},
      {"Anofirst", false}, {"Anosecond", false}}},

    // ---- switched capacitor
    {"SwitchedCapIir",
     {"Butterworth", "Low Pass", "SwCap"},
     {{"SwDigital", true}, {"SwAlias", true}, {"SwFIRType", false}, {"SwFIRopt", false}, {"SwFir", true},
      {"MinCap", true}, {"Sgain", true}, {"Sgaintxt", true}, {"SWcin", false}, {"SWgain", false},
      {"Switch", true}}},
    {"MinimumSpreadHidesTheTransformation",
     {"Butterworth", "Low Pass", "SwCap", 5, [](RefreshTest& t, TMain& w) { as_page(t).check(w.MinCap, true); }},
     {{"SwDigital", false}, {"SwAlias", true}}},
    {"MatchedZHasNoPrewarp",
     {"Butterworth", "Low Pass", "SwCap", 5,
      [](RefreshTest& t, TMain& w) { as_page(t).select(w.SwDigital, "Matched Z"); }},
     {{"SwAlias", false}}},
    {"SwitchedCapFirBandPass",
     {"Butterworth", "Band Pass", "SwCap", 5, [](RefreshTest& t, TMain& w) { as_page(t).check(w.SwFir, true); }},
     {{"SwFIRType", true}, {"SwFIRopt", true}, {"SwDigital", false}, {"SwAlias", false}, {"Nataps", true}}},
    {"RealOpAmps",
     {"Butterworth", "Low Pass", "SwCap", 5, [](RefreshTest& t, TMain& w) { as_page(t).check(w.SWideal, false); }},
     {{"SWcin", true}, {"SWcintxt", true}, {"SWgain", true}, {"SWgaintxt", true}}},

    // ---- digital
    {"DigitalBilinear",
     {"Butterworth", "Low Pass", "Digital"},
     {{"Alias", true}, {"FIRtaps", false}, {"Invarmod", false}, {"FIRopt", false}, {"Zplane", true},
      {"AlpCos", false}}},
    {"FirApprox300TapsHidesThePoleZeroPlots",
     {"Butterworth", "Low Pass", "Digital", 5,
      [](RefreshTest& t, TMain& w) {
          // For "FIR Approx" the tap count comes from FIRtaps. 300 taps hide Zplane and the 200 of
          // the next row keep it, so the limit for this edit lies somewhere from 200 up to 299.
          as_page(t).select(w.Digital, "FIR Approx");
          as_page(t).text(w.FIRtaps, "300");
      }},
     {{"Zplane", false}, {"FIRtaps", true}, {"FIRtapstxt", true}, {"Alias", false}}},
    {"FirApprox200Taps",
     {"Butterworth", "Low Pass", "Digital", 5,
      [](RefreshTest& t, TMain& w) {
          as_page(t).select(w.Digital, "FIR Approx");
          as_page(t).text(w.FIRtaps, "200");
      }},
     {{"Zplane", true}}},
    {"FirOf201TapsHidesThePoleZeroPlots",
     {"Butterworth", "Low Pass", "Digital", 5,
      [](RefreshTest& t, TMain& w) {
          // A plain FIR design counts its taps in Ntaps instead of FIRtaps. 201 is enough to hide
          // Zplane here, one more than the 200 that still show it in the row above.
          as_page(t).select(w.IIRFIR, "FIR");
          as_page(t).text(w.Ntaps, "201");
      }},
     {{"Zplane", false}}},
    {"DigitalFirBandPassOptimisation",
     {"Butterworth", "Band Pass", "Digital", 5, [](RefreshTest& t, TMain& w) { as_page(t).select(w.IIRFIR, "FIR"); }},
     {{"FIRopt", true}, {"FIRType", true}, {"Digital", false}, {"Ntaps", true}, {"Order", false}}},
    {"RaisedCosineWindowShowsItsRatio",
     {"Butterworth", "Low Pass", "Digital", 5,
      [](RefreshTest& t, TMain& w) {
          // FIRType applies to FIR designs, so IIRFIR is switched first. The raised cosine window
          // brings out AlpCos and its label; FIRopt stays hidden for this low pass, though the
          // band pass row above shows it.
          as_page(t).select(w.IIRFIR, "FIR");
          as_page(t).select(w.FIRType, "Raised Cosine");
      }},
     {{"AlpCos", true}, {"AlpCostxt", true}, {"FIRopt", false}}},
    {"ModifiedInvariant",
     {"Butterworth", "Low Pass", "Digital", 5,
      [](RefreshTest& t, TMain& w) { as_page(t).select(w.Digital, "Impulse Invariant"); }},
     {{"Invarmod", true}, {"Alias", false}}},
};

// The generator names each test after its row, for instance
// Designs/PageVisibility.ShowsTheOptionsThatApply/LeapFrogOptions, so a single row can be run with
// a filter.
INSTANTIATE_TEST_SUITE_P(Designs, PageVisibility, ::testing::ValuesIn(page_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- item texts and captions ------------------------------------------------------------------

TEST_F(RefreshPagesTest, AComplexZeroPairTakesTheLadderTopologiesAway) {
    impl("Active");
    set_zero(1, 1.2L, 0.5L);
    refresh();
    // Positions 5, 7 and 8 hold "Leap Frog", "GIC Biquad" and "GIC Ladder" in the full list
    // compared below. An entry that does not apply is overwritten with dashes, not removed, so the
    // other entries keep their positions.
    const auto texts = items(m->ActType);
    EXPECT_EQ(texts[5], "--------------");
    EXPECT_EQ(texts[7], "--------------");
    EXPECT_EQ(texts[8], "--------------");
    // Without the zero every topology is back.
    zeros.or = 0;
    refresh();
    // Comparing the whole list also fixes the order that the numbered lookups in the neighbouring
    // tests rely on.
    EXPECT_EQ(items(m->ActType),
              (std::vector<std::string>{"Thomas 1", "Thomas 2", "Akerberg", "Sallen && Key", "MFB", "Leap Frog",
                                        "Parallel", "GIC Biquad", "GIC Ladder"}));
}

// The inverse option alone dashes out the same three positions as a complex zero pair does, with
// no zero set. The type is refreshed before the box is ticked, and PosPart goes as well.
TEST_F(RefreshPagesTest, InverseLegendreOffersNoLadders) {
    impl("Active");
    type("Legendre");
    refresh();
    check(m->InvLegendre, true);
    refresh();
    const auto texts = items(m->ActType);
    EXPECT_EQ(texts[5], "--------------");
    EXPECT_EQ(texts[7], "--------------");
    EXPECT_EQ(texts[8], "--------------");
    EXPECT_FALSE(m->PosPart->Visible());
}

// Walks one band pass design through four states and reads position 8, the ladder's place, after
// each refresh: dashed for Elliptic, offered for Chebyshev I, dashed with the zero (1.5, 0) and
// offered again with (1.5, 0.2).
TEST_F(RefreshPagesTest, BandPassGicLadderNeedsAnAllPoleOrPlainZeroDesign) {
    impl("Active");
    cls("Band Pass");
    type("Elliptic");
    refresh();
    EXPECT_EQ(items(m->ActType)[8], "--------------");  // T above 4
    type("Chebyshev I");
    refresh();
    EXPECT_EQ(items(m->ActType)[8], "GIC Ladder");
    // Zeros off the axis make the band-pass Chebyshev I design a "bad zero" one, which keeps the
    // ladder; plain axis zeros do not.
    set_zero(1, 1.5L, 0);
    refresh();
    EXPECT_EQ(items(m->ActType)[8], "--------------");
    // Only the last argument changes, from 0 to 0.2, and that alone brings the ladder back. The
    // other two conditional entries react the opposite way to such a zero and stay dashed.
    set_zero(1, 1.5L, 0.2L);
    refresh();
    EXPECT_EQ(items(m->ActType)[8], "GIC Ladder");
    EXPECT_EQ(items(m->ActType)[7], "--------------");  // no biquad with complex zeros
    EXPECT_EQ(items(m->ActType)[5], "--------------");
}

// Two rules set this caption. With Sallen && Key it follows the class: Caps for low pass, Resis
// for high pass and Parts for band pass. With MFB on the band pass it follows the Tcaps box: Caps
// when ticked, Resis when not.
TEST_F(RefreshPagesTest, EqualPartsCaption) {
    impl("Active");
    type("Butterworth");
    refresh();
    select(m->ActType, "Sallen && Key");
    refresh();
    EXPECT_EQ(m->PosPart->Caption(), "Equal Caps Gain");
    cls("High Pass");
    refresh();
    EXPECT_EQ(m->PosPart->Caption(), "Equal Resis Gain");
    cls("Band Pass");
    refresh();
    EXPECT_EQ(m->PosPart->Caption(), "Equal Parts Gain");
    select(m->ActType, "MFB");
    refresh();
    EXPECT_TRUE(m->Tcaps->Visible());
    EXPECT_EQ(m->PosPart->Caption(), "Equal Caps Gain");  // Tcaps ticked
    check(m->Tcaps, false);
    refresh();
    EXPECT_EQ(m->PosPart->Caption(), "Equal Resis Gain");
}

// The multiple-feedback low pass offers "T Caps" only while the design's s-plane window is on
// screen; the box then gives the gain box its caption.
TEST_F(RefreshPagesTest, TCapsFollowTheSPlaneWindow) {
    impl("Active");
    type("Butterworth");
    refresh();
    select(m->ActType, "MFB");
    check(m->Equal, false);
    refresh();
    // The starting state must be without the window, or the hidden Tcaps below would prove
    // nothing. The null test comes first because the global may not point to a window yet.
    ASSERT_FALSE(GSplane && GSplane->Visible());
    EXPECT_FALSE(m->Tcaps->Visible());
    // The new form goes into the global GSplane, the pointer through which the refresh can find
    // it; a local one would leave Tcaps hidden.
    GSplane = CreateForm<TGSplane>(Main);
    GSplane->Show();
    refresh();
    EXPECT_TRUE(m->Tcaps->Visible());
    EXPECT_TRUE(m->PosPart->Visible());
    // The test never sets Tcaps, so the expected caption is worked out from whatever state the box
    // has.
    EXPECT_EQ(m->PosPart->Caption(), m->Tcaps->Checked() ? "Equal Caps Gain" : "Equal Resis Gain");
    // The form is hidden but still exists for this refresh, which shows that being visible counts
    // and not merely being created. Only then is it released, so that later tests start without
    // it.
    GSplane->Hide();
    refresh();
    EXPECT_FALSE(m->Tcaps->Visible());
    release_window(GSplane);
}

// "Hi/Lo 1" is used while PasHiLo2 is on show next to it. On "Diplexer 2" the first box stands
// alone and gets its full caption back.
TEST_F(RefreshPagesTest, HighLowPassCaptionNamesTheFirstOfTwo) {
    type("Elliptic");
    cls("Band Pass");
    text(m->Order, "6");
    refresh();
    EXPECT_TRUE(m->PasHiLo2->Visible());
    EXPECT_EQ(m->PasHiLo->Caption(), "Hi/Lo 1");
    cls("Diplexer 2");
    refresh();
    EXPECT_TRUE(m->PasHiLo->Visible());
    EXPECT_FALSE(m->PasHiLo2->Visible());
    EXPECT_EQ(m->PasHiLo->Caption(), "High/Low Pass");
}

// Qcomp stays ticked all through, so each drop of qcomp_on to 0 must come from the box being
// hidden. A flag copied from the tick alone would stay at 1.
TEST_F(RefreshPagesTest, QCompensationFlagIsTheBoxCheckedAndShown) {
    type("Chebyshev II");
    cls("Band Pass");
    rlvalue = 200;
    // The default inductor Q as typed on the parasitics page.
    text(m->Lqdef, "100");
    check(m->Qcomp, true);
    refresh();
    EXPECT_EQ(qcomp_on, 1);
    // A load of 50 matches the source, which takes away the need for compensation and hides the
    // box although the Q is still 100.
    rlvalue = 50;
    refresh();
    EXPECT_FALSE(m->Qcomp->Visible());
    EXPECT_EQ(qcomp_on, 0);
    // With the Q back at "Inf" there is nothing to compensate.
    rlvalue = 200;
    text(m->Lqdef, "Inf");
    refresh();
    EXPECT_FALSE(m->Qcomp->Visible());
    // An edit reading "Inf" is held as 0 in qind, so code that uses qind has to take 0 as no loss
    // and not divide by it.
    EXPECT_EQ(qind, 0.0);
}

// Both directions are checked, because the refresh has to clear the flag as well as set it; a flag
// that was only ever raised would pass the first half.
TEST_F(RefreshPagesTest, SourceOffsetFollowsTheVsgBox) {
    check(m->GenBias, true);
    refresh();
    EXPECT_EQ(vsg_analysis, 1);
    check(m->GenBias, false);
    refresh();
    EXPECT_EQ(vsg_analysis, 0);
}

// ---- prewarping -----------------------------------------------------------------------------

struct prewarp_case {
    // The two box states go to Alias and SwAlias; expected is the value of the global prewarp
    // after one refresh.
    const char* name;
    const char* impl;
    bool alias;
    bool sw_alias;
    int expected;
};

void PrintTo(const prewarp_case& c, std::ostream* os) { *os << c.name; }

class Prewarp : public RefreshTest, public ::testing::WithParamInterface<prewarp_case> {};

// Both boxes are set whatever the implementation is, so the test also shows that the box of the
// other page is ignored.
TEST_P(Prewarp, FollowsThePrewarpBoxOfTheImplementation) {
    impl(GetParam().impl);
    check(m->Alias, GetParam().alias);
    check(m->SwAlias, GetParam().sw_alias);
    refresh();
    EXPECT_EQ(prewarp, GetParam().expected);
}

// The two boxes have opposite states in each row, so reading the wrong one gives the wrong answer.
// "SwitchedCapOn" has Alias off and SwAlias on and expects 1; taking Alias by mistake would give
// 0.
INSTANTIATE_TEST_SUITE_P(Boxes, Prewarp,
                         ::testing::Values(prewarp_case{"DigitalOn", "Digital", true, false, 1},
                                           prewarp_case{"DigitalOff", "Digital", false, true, 0},
                                           prewarp_case{"SwitchedCapOn", "SwCap", false, true, 1},
                                           prewarp_case{"SwitchedCapOff", "SwCap", true, false, 0},
                                           // Analog designs keep the digital page's box state.
                                           prewarp_case{"LumpedTicked", "Lumped", true, false, 1},
                                           prewarp_case{"LumpedUnticked", "Lumped", false, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- pages in front --------------------------------------------------------------------------

int z_index(const TControl* c) {
    const TWinControl* parent = c->Parent();
    for (int i = 0; i < parent->ControlCount(); ++i)
        if (parent->Controls(i) == c) return i;
    return -1;
}

// Pairs an implementation with the name of the control that must come to the front for it;
// control() looks the name up.
struct front_case {
    const char* impl;
    const char* page;
};

void PrintTo(const front_case& c, std::ostream* os) { *os << c.impl; }

class PageInFront : public RefreshTest, public ::testing::WithParamInterface<front_case> {};

TEST_P(PageInFront, ThePageOfTheImplementationIsOnTop) {
    impl(GetParam().impl);
    refresh();
    const TControl* page = control(GetParam().page);
    // Lists all the pages stacked on each other, "Ideal" among them. A new page has to be added
    // here, or nothing checks that it stays behind.
    for (const char* other : {"DigBox", "Passive_Tabs", "Active_Tabs", "Switch", "Trans_Tabs", "Ideal"}) {
        // The page is left out of its own comparison, which could never be greater. The
        // std::string makes this compare the characters; two const char pointers would compare
        // addresses.
        if (std::string(other) != GetParam().page) {
            EXPECT_GT(z_index(page), z_index(control(other))) << other;
        }
    }
}

// "Ideal" has no row because it belongs to no implementation; the next test covers it.
INSTANTIATE_TEST_SUITE_P(Implementations, PageInFront,
                         ::testing::Values(front_case{"Lumped", "Passive_Tabs"}, front_case{"Distrib", "Trans_Tabs"},
                                           front_case{"Active", "Active_Tabs"}, front_case{"SwCap", "Switch"},
                                           front_case{"Digital", "DigBox"}),
                         [](const auto& info) { return std::string(info.param.impl); });

TEST_F(RefreshPagesTest, NoImplementationShowsTheIdealResponses) {
    // A real choice is made first, so that clearing the index to -1 is a change and
    // implementation.passive has something to lose.
    select(m->FilImp, "Lumped");
    m->FilImp->SetItemIndex(-1);
    refresh();
    EXPECT_EQ(implementation.passive, 0);
    for (const char* other : {"DigBox", "Passive_Tabs", "Active_Tabs", "Switch", "Trans_Tabs"})
        EXPECT_GT(z_index(m->Ideal), z_index(control(other))) << other;
}

TEST_F(RefreshPagesTest, TheSelectedTabsGroupIsInFront) {
    m->Passive_Tabs->SetTabIndex(1);
    refresh();
    EXPECT_GT(z_index(m->Pass_Ele), z_index(m->Pass_Set));
    // Going back to the first tab shows that the groups are reordered at each refresh, and not
    // merely found in a lucky starting order.
    m->Passive_Tabs->SetTabIndex(0);
    refresh();
    EXPECT_GT(z_index(m->Pass_Set), z_index(m->Pass_Ele));
    impl("Distrib");
    // Index 3 brings up Trans_Radial. It is compared with the four other groups, whose order among
    // themselves does not matter.
    m->Trans_Tabs->SetTabIndex(3);
    refresh();
    for (const char* other : {"Trans_Set", "Trans_Sub", "Trans_Geo", "Trans_Ele"})
        EXPECT_GT(z_index(m->Trans_Radial), z_index(control(other))) << other;
}

// The mode is switched on after the digital page has been raised, so the following change to
// "Active" would normally bring another page forward. Raising Active_Tabs from behind would move
// DigBox down one place, say from 5 to 4, so an unchanged index means that nothing passed it.
TEST_F(RefreshPagesTest, ThePanelModeLeavesThePagesAlone) {
    impl("Digital");
    refresh();
    const int digital_on_top = z_index(m->DigBox);
    vanter_mode = 1;
    impl("Active");
    refresh();
    EXPECT_EQ(z_index(m->DigBox), digital_on_top);
}

}  // namespace
