// The design codes the refresh derives from the selections: implementation and class flags, the
// class list, the type codes, the effective type, the digital, FIR and active codes and the order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "refresh_test_support.h"

namespace {

using RefreshCodesTest = RefreshTest;

// ---- filter type ---------------------------------------------------------------------------

struct type_case {
    const char* item;
    int cusdef;  // CusDef item index
    int custom;  // Custom item index
    // Expected in both itype and shown_type, which agree as long as no pole is being slid.
    int code;
};

// Gives googletest a readable form of the parameter for its failure messages in place of a dump of
// its bytes.
void PrintTo(const type_case& c, std::ostream* os) { *os << c.item << '/' << c.cusdef << '/' << c.custom; }

class TypeCode : public RefreshTest, public ::testing::WithParamInterface<type_case> {};

TEST_P(TypeCode, FollowsTheSelectedItemText) {
    const type_case& c = GetParam();
    // The item is taken by index and selected by its current text, because the wording of a
    // definition can change with the implementation while its place stays.
    select(m->CusDef, m->CusDef->Items()->Strings(c.cusdef));
    select(m->Custom, m->Custom->Items()->Strings(c.custom));
    type(c.item);
    refresh();
    EXPECT_EQ(itype, c.code);
    EXPECT_EQ(shown_type, c.code);
}

// "Custom" gives 7 unless both lists stand on index 1, which gives 11; the rows 1/0, 0/1 and 1/1
// cover both sides of that rule.
INSTANTIATE_TEST_SUITE_P(
    Items, TypeCode,
    ::testing::Values(type_case{"Gaussian", 1, 0, 0}, type_case{"Bessel", 1, 0, 1}, type_case{"Butterworth", 1, 0, 2},
                      type_case{"Legendre", 1, 0, 12}, type_case{"Chebyshev I", 1, 0, 3},
                      type_case{"Chebyshev II", 1, 0, 4}, type_case{"Hourglass", 1, 0, 5},
                      type_case{"Elliptic", 1, 0, 6}, type_case{"Custom", 1, 0, 7}, type_case{"Custom", 0, 1, 7},
                      type_case{"Custom", 1, 1, 11}, type_case{"Raised Cos", 1, 0, 10}, type_case{"Matched", 1, 0, 8},
                      type_case{"Delay", 1, 0, 9}),
    [](const auto& info) {
        // The two indices are part of the name because "Custom" comes three times and test names
        // must be unique: Custom_10, Custom_01 and Custom_11. Spaces are not allowed in such names
        // and become underscores.
        std::string n = std::string(info.param.item) + "_" + std::to_string(info.param.cusdef) +
                        std::to_string(info.param.custom);
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(RefreshCodesTest, ASlidPoleKeepsTheDesignTypeWhileTheShownTypeFollowsTheList) {
    type("Chebyshev I");
    refresh();
    // Set after a refresh has stored type 3, so there is a design type to hold on to.
    splane_drag = 1;
    type("Elliptic");
    refresh();
    EXPECT_EQ(itype, 3);
    EXPECT_EQ(shown_type, 6);
    // One flag is cleared and the other set with no refresh between them. A refresh there would
    // let itype follow the list to 6, and the second flag would have nothing left to prove.
    splane_drag = 0;
    lgsplaneup = 1;
    type("Bessel");
    refresh();
    EXPECT_EQ(itype, 3);
    EXPECT_EQ(shown_type, 1);
}

TEST_F(RefreshCodesTest, DistributedDesignsOfferNeitherRaisedCosineNorDelay) {
    type("Elliptic");
    impl("Distrib");
    refresh();
    const auto texts = items(m->FilType);
    // The placeholders take the places of the two types instead of removing them, so the items
    // after them keep their indices.
    EXPECT_EQ(texts[9], "*********");
    EXPECT_EQ(texts[11], "*********");
    EXPECT_FALSE(m->ETsegs->Visible());
    EXPECT_FALSE(m->Equal->Visible());
    // Choosing one of them leaves the type as it was.
    select(m->FilType, "*********");
    // The placeholder text has no type code, so both codes keep the 6 they had.
    refresh();
    EXPECT_EQ(itype, 6);
    EXPECT_EQ(shown_type, 6);
    impl("Lumped");
    refresh();
    EXPECT_EQ(items(m->FilType)[9], "Raised Cos");
    EXPECT_EQ(items(m->FilType)[11], "Delay");
}

// ---- effective type ------------------------------------------------------------------------

struct effective_case {
    const char* name;
    const char* type;
    const char* cls;
    const char* impl;
    // Pairs of real and imaginary part, in the order in which they are numbered from 1.
    std::vector<std::pair<long double, long double>> zeros;
    int order;
    bool asymmetric;
    int order_hi;
    // The effective type after completion: 4 for a completed Butterworth, 6 for a completed
    // Chebyshev I, otherwise the code of the chosen type.
    int itypes;
};

void PrintTo(const effective_case& c, std::ostream* os) { *os << c.name; }

class EffectiveType : public RefreshTest, public ::testing::WithParamInterface<effective_case> {};

// A lumped band pass is completed when it has half(N) zeros with imaginary part 0. Order 5 needs
// (5 - 1) / 2 = 2 and order 6 needs (6 - 2) / 2 = 2, so two such zeros turn type 2 into 4 and type
// 3 into 6. A zero with an imaginary part does not count towards them.
TEST_P(EffectiveType, StopBandZerosCompleteAnAllPoleDesign) {
    const effective_case& c = GetParam();
    type(c.type);
    cls(c.cls);
    impl(c.impl);
    text(m->Order, std::to_string(c.order));
    text(m->OrderHi, std::to_string(c.order_hi));
    refresh();  // the asymmetric box shows for this class and type
    // With orders 5 and 3 the halves are 2 and 1, and two zeros above 1 with one below complete
    // the design, while three above do not. Orders 5 and 4 have the same halves, yet one is odd
    // and the other even, and the type stays 2.
    check(m->Asymmetric, c.asymmetric);
    int k = 0;
    for (const auto& [re, im] : c.zeros) set_zero(++k, re, im);
    refresh();
    EXPECT_EQ(itypes, c.itypes);
}

// half(N) = (N - 2) / 2 for even N, (N - 1) / 2 for odd N.
INSTANTIATE_TEST_SUITE_P(
    Designs, EffectiveType,
    ::testing::Values(
        effective_case{"ButterworthTwoAxisZerosOrder5", "Butterworth", "Band Pass", "Lumped", {{1.5L, 0}, {2.5L, 0}}, 5, false, 3, 4},
        effective_case{"ChebyshevTwoAxisZerosOrder6", "Chebyshev I", "Band Pass", "Lumped", {{1.5L, 0}, {2.5L, 0}}, 6, false, 3, 6},
        effective_case{"OneZeroAComplexPair", "Butterworth", "Band Pass", "Lumped", {{1.5L, 0}, {2.5L, 0.3L}}, 5, false, 3, 2},
        effective_case{"TooFewZeros", "Butterworth", "Band Pass", "Lumped", {{1.5L, 0}}, 5, false, 3, 2},
        effective_case{"NoZeros", "Butterworth", "Band Pass", "Lumped", {}, 5, false, 3, 2},
        effective_case{"LowPassIsNotCompleted", "Butterworth", "Low Pass", "Lumped", {{1.5L, 0}, {2.5L, 0}}, 5, false, 3, 2},
        effective_case{"ActiveIsNotCompleted", "Butterworth", "Band Pass", "Active", {{1.5L, 0}, {2.5L, 0}}, 5, false, 3, 2},
        effective_case{"EllipticStaysElliptic", "Elliptic", "Band Pass", "Lumped", {{1.5L, 0}, {2.5L, 0}}, 5, false, 3, 6},
        // Asymmetric: zeros above 1 count for the upper side, the others for the lower one.
        effective_case{"AsymmetricUpperAndLower", "Butterworth", "Band Pass", "Lumped", {{1.5L, 0}, {2.5L, 0}, {0.5L, 0}}, 5, true, 3, 4},
        effective_case{"AsymmetricWrongSplit", "Butterworth", "Band Pass", "Lumped", {{1.5L, 0}, {2.5L, 0}, {3.5L, 0}}, 5, true, 3, 2},
        effective_case{"AsymmetricMixedParity", "Butterworth", "Band Pass", "Lumped", {{1.5L, 0}, {2.5L, 0}, {0.5L, 0}}, 5, true, 4, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RefreshCodesTest, ASlidPoleCompletesTheDesign) {
    type("Butterworth");
    cls("Band Pass");
    refresh();
    // No zero has been set, so it is the slid pole alone that turns Butterworth into effective
    // type 4.
    splane_drag = 1;
    refresh();
    EXPECT_EQ(itypes, 4);
}

// ---- class list ----------------------------------------------------------------------------

TEST_F(RefreshCodesTest, LumpedWithAFiniteSourceHasTheDiplexerClasses) {
    // No refresh comes first: this is the list as the fixture leaves it. The diplexers stand at
    // indices 2 and 5, so the band classes move up by one when the list shrinks to four.
    EXPECT_EQ(items(m->HiLoPass),
              (std::vector<std::string>{"Low Pass", "High Pass", "Diplexer 1", "Band Pass", "Band Stop", "Diplexer 2"}));
}

TEST_F(RefreshCodesTest, LeavingLumpedShrinksTheClassListAndSelectsLowPassForADiplexer) {
    cls("Diplexer 1");
    refresh();
    // Rewriting the list must leave the guard flags as they were, so the value is taken just
    // before the change of implementation.
    const std::uint8_t busy_before = design_busy;
    impl("Active");
    refresh();
    EXPECT_EQ(items(m->HiLoPass), (std::vector<std::string>{"Low Pass", "High Pass", "Band Pass", "Band Stop"}));
    // "Diplexer 1" was at index 2, which is "Band Pass" in the short list. Keeping the index would
    // silently choose another class, so the selection falls back to "Low Pass".
    EXPECT_EQ(m->HiLoPass->ItemIndex(), 0);
    EXPECT_EQ(design_busy, busy_before);
    EXPECT_EQ(controls_updating, 0);
}

struct class_list_case {
    const char* cls;
    int six_index;
    int four_index;
};

void PrintTo(const class_list_case& c, std::ostream* os) { *os << c.cls; }

class ClassListSelection : public RefreshTest, public ::testing::WithParamInterface<class_list_case> {};

TEST_P(ClassListSelection, KeepsTheClassAcrossBothLists) {
    const class_list_case& c = GetParam();
    cls(c.cls);
    refresh();
    rgvalue = 0;  // no finite source: four classes
    refresh();
    EXPECT_EQ(m->HiLoPass->Items()->Count(), 4);
    EXPECT_EQ(m->HiLoPass->ItemIndex(), c.four_index);
    // The way back must find the class by its text as well: "Band Pass" goes from 3 to 2 and back
    // to 3.
    rgvalue = 50;
    refresh();
    EXPECT_EQ(m->HiLoPass->Items()->Count(), 6);
    EXPECT_EQ(m->HiLoPass->ItemIndex(), c.six_index);
}

// The diplexers are left out because they have no place in the short list to return from.
INSTANTIATE_TEST_SUITE_P(Classes, ClassListSelection,
                         ::testing::Values(class_list_case{"Low Pass", 0, 0}, class_list_case{"High Pass", 1, 1},
                                           class_list_case{"Band Pass", 3, 2}, class_list_case{"Band Stop", 4, 3}),
                         [](const auto& info) {
                             std::string n = info.param.cls;
                             // Test names may not hold a space. Each class in the table has one;
                             // without it find would return npos and erase would throw.
                             n.erase(n.find(' '), 1);
                             return n;
                         });

struct source_case {
    const char* name;
    const char* impl;
    // The source resistance; rl below is the load. An rl of 0 stands for an open load here, not
    // for a short circuit.
    double rg;
    double rl;
    int count;
};

void PrintTo(const source_case& c, std::ostream* os) { *os << c.name; }

class ClassListSize : public RefreshTest, public ::testing::WithParamInterface<source_case> {};

TEST_P(ClassListSize, SixClassesOnlyForALumpedFiniteSource) {
    impl(GetParam().impl);
    rgvalue = GetParam().rg;
    rlvalue = GetParam().rl;
    refresh();
    EXPECT_EQ(m->HiLoPass->Items()->Count(), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(Sources, ClassListSize,
                         ::testing::Values(source_case{"Lumped50", "Lumped", 50, 50, 6},
                                           source_case{"LumpedZeroSource", "Lumped", 0, 50, 4},
                                           source_case{"LumpedNegligibleSource", "Lumped", 1e-13, 50, 4},
                                           // The open load, as 0 or as the 1e15 times the source the
                                           // load edit stores for it: no diplexers, as from the edit.
                                           source_case{"LumpedOpenLoad", "Lumped", 50, 0, 4},
                                           source_case{"LumpedStoredOpenLoad", "Lumped", 50, 5e16, 4},
                                           source_case{"LumpedJustFinite", "Lumped", 50, 0.999e12 * 50, 6},
                                           source_case{"Active", "Active", 50, 50, 4},
                                           source_case{"Distributed", "Distrib", 50, 50, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RefreshCodesTest, MultipleBandsRenamesTheClassesAndFoldsTheFlags) {
    cls("Band Pass");
    refresh();
    check(m->ClassesN, true);
    refresh();
    // The dashes stand where the diplexers were, so "Band/Band" keeps index 3 and the selected
    // band pass stays the same entry under a new name.
    EXPECT_EQ(items(m->HiLoPass), (std::vector<std::string>{"Low/Band", "High/Band", "----------------", "Band/Band",
                                                            "Stop/Stop", "----------------"}));
    EXPECT_EQ(bpass, 0);
    // The class is held in one flag of the pair at a time: ticking the box moves it from bpass to
    // bpassN, and unticking moves it back.
    EXPECT_EQ(bpassN, 1);
    check(m->ClassesN, false);
    refresh();
    EXPECT_EQ(items(m->HiLoPass),
              (std::vector<std::string>{"Low Pass", "High Pass", "Diplexer 1", "Band Pass", "Band Stop", "Diplexer 2"}));
    EXPECT_EQ(bpass, 1);
    EXPECT_EQ(bpassN, 0);
}

TEST_F(RefreshCodesTest, MultipleBandsIsOfferedOnlyWhereTheClassIsFree) {
    EXPECT_TRUE(m->ClassesN->Visible());
    impl("Distrib");
    refresh();
    EXPECT_FALSE(m->ClassesN->Visible());
    impl("Lumped");
    refresh();  // the type list offers "Delay" again
    type("Delay");
    refresh();
    EXPECT_FALSE(m->ClassesN->Visible());
    // "Delay" fixes the class, so the list is disabled as well as the multiple-bands box hidden.
    // Choosing "Elliptic" undoes both.
    EXPECT_FALSE(m->HiLoPass->Enabled());
    type("Elliptic");
    refresh();
    EXPECT_TRUE(m->HiLoPass->Enabled());
    EXPECT_TRUE(m->ClassesN->Visible());
}

TEST_F(RefreshCodesTest, TheClassFlagsAreReadAgainWhenTheClassBoxReappears) {
    cls("High Pass");
    refresh();
    type("Custom");
    // With this definition the class box is hidden, and the class flags are no longer tied to the
    // list until it returns.
    select(m->CusDef, "Act S");
    refresh();
    EXPECT_FALSE(m->HiLoBox->Visible());
    EXPECT_TRUE(m->Custom->Visible());
    // Meanwhile the flags went stale; the class box coming back reads them from the list.
    lopas = 1;
    hipas = 0;
    type("Elliptic");
    refresh();
    EXPECT_TRUE(m->HiLoBox->Visible());
    EXPECT_FALSE(m->Custom->Visible());
    // "High Pass" is still the selected item, so a correct reading overwrites both stale values
    // set above.
    EXPECT_EQ(hipas, 1);
    EXPECT_EQ(lopas, 0);
}

// ---- implementation, digital, FIR and active codes --------------------------------------------

TEST_F(RefreshCodesTest, ImplementationFlagsFollowTheSelectedText) {
    for (const char* name : {"Lumped", "Distrib", "Active", "SwCap", "Digital"}) {
        select(m->FilImp, name);
        // Cleared before each refresh, so that a flag found set comes from this refresh and not
        // from the item before.
        implementation = {};
        refresh();
        const std::string n = name;
        // Each flag is compared with the item name, so it is checked both for being set by its own
        // item and for staying clear with the other four.
        EXPECT_EQ(implementation.passive, n == "Lumped") << name;
        EXPECT_EQ(implementation.transline, n == "Distrib") << name;
        EXPECT_EQ(implementation.active, n == "Active") << name;
        EXPECT_EQ(implementation.switchcap, n == "SwCap") << name;
        EXPECT_EQ(implementation.digital, n == "Digital") << name;
    }
    // While the displays are re-run the flags stay.
    displays_regraphing = 1;
    select(m->FilImp, "Lumped");
    refresh();
    // The loop ended on "Digital", and that flag holds although the list now says "Lumped".
    EXPECT_EQ(implementation.digital, 1);
    EXPECT_EQ(implementation.passive, 0);
}

struct active_case {
    const char* item;
    int code;
};

void PrintTo(const active_case& c, std::ostream* os) { *os << c.item; }

class ActiveCode : public RefreshTest, public ::testing::WithParamInterface<active_case> {};

TEST_P(ActiveCode, FollowsTheActiveImplementationItem) {
    impl("Active");
    type("Chebyshev II");  // every topology available for a low pass
    // The topologies on offer depend on the type and class, so the list is brought up to date
    // before an item is picked from it.
    refresh();
    select(m->ActType, GetParam().item);
    refresh();
    EXPECT_EQ(active_impl_code, GetParam().code);
}

// The codes do not follow the order of the items: "Akerberg" comes third here with code 6. The
// doubled ampersand is how a caption shows a single one, and the text must match the item as
// stored.
INSTANTIATE_TEST_SUITE_P(Items, ActiveCode,
                         ::testing::Values(active_case{"Thomas 1", 0}, active_case{"Thomas 2", 1},
                                           active_case{"Akerberg", 6}, active_case{"Sallen && Key", 2},
                                           active_case{"MFB", 3}, active_case{"Leap Frog", 7},
                                           active_case{"Parallel", 4}, active_case{"GIC Biquad", 5},
                                           active_case{"GIC Ladder", 8}),
                         [](const auto& info) {
                             std::string n;
                             for (const char* p = info.param.item; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
                             return n;
                         });

TEST_F(RefreshCodesTest, SwitchedCapacitorCodes) {
    impl("SwCap");
    select(m->SwitchType, "Cascade");
    refresh();
    EXPECT_EQ(active_impl_code, 10);
    select(m->SwitchType, "Parallel");
    refresh();
    EXPECT_EQ(active_impl_code, 11);
    // "Parallel" is still selected, yet the FIR box brings the code back from 11 to the 10 of a
    // cascade.
    check(m->SwFir, true);
    refresh();
    EXPECT_EQ(fir_mode, 1);
    EXPECT_EQ(active_impl_code, 10);
    // Another implementation keeps the code.
    impl("Lumped");
    check(m->SwFir, false);
    refresh();
    // With the FIR box off, "Parallel" would give 11 on the switched-capacitor page; the unchanged
    // 10 shows that a lumped design does not work the code out again.
    EXPECT_EQ(active_impl_code, 10);
}

struct transform_case {
    const char* name;
    const char* impl;
    const char* item;
    // The wanted tick of the modified box, which turns code 2 into 5 and code 3 into 6.
    bool modified;
    int code;
};

void PrintTo(const transform_case& c, std::ostream* os) { *os << c.name; }

class DigitalTransform : public RefreshTest, public ::testing::WithParamInterface<transform_case> {};

TEST_P(DigitalTransform, FollowsTheTransformationItem) {
    const transform_case& c = GetParam();
    impl(c.impl);
    // The two implementations have lists of their own with different wording, so the item must be
    // looked up in the matching one.
    select(std::string(c.impl) == "Digital" ? m->Digital : m->SwDigital, c.item);
    // This refresh shows or hides the modified box for the chosen transformation. It has to come
    // before the tick, whose effect depends on the box being visible.
    refresh();
    check(m->Invarmod, c.modified);
    refresh();
    EXPECT_EQ(digital_transform, c.code);
}

// The switched-capacitor list has separate items for the modified forms: "Imp Mod" gives 5 and
// "Step Mod" gives 6 with the box unticked.
INSTANTIATE_TEST_SUITE_P(
    Items, DigitalTransform,
    ::testing::Values(transform_case{"Bilinear", "Digital", "Bilinear", false, 0},
                      transform_case{"MatchedZ", "Digital", "Matched Z", false, 1},
                      transform_case{"FirApprox", "Digital", "FIR Approx", false, 4},
                      transform_case{"ImpulseInvariant", "Digital", "Impulse Invariant", false, 2},
                      transform_case{"StepInvariant", "Digital", "Step Invariant", false, 3},
                      transform_case{"ModifiedImpulse", "Digital", "Impulse Invariant", true, 5},
                      transform_case{"ModifiedStep", "Digital", "Step Invariant", true, 6},
                      // The modified box is hidden for the others and then counts as unchecked.
                      transform_case{"BilinearIgnoresModified", "Digital", "Bilinear", true, 0},
                      transform_case{"SwImpInvar", "SwCap", "Imp Invar", false, 2},
                      transform_case{"SwImpMod", "SwCap", "Imp Mod", false, 5},
                      transform_case{"SwStepMod", "SwCap", "Step Mod", false, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RefreshCodesTest, FirDesignOrderIsTapsLessOne) {
    impl("Digital");
    select(m->IIRFIR, "FIR");
    text(m->Ntaps, "200");
    refresh();
    EXPECT_EQ(fir_mode, 1);
    // 200 taps give order 199. The tap edit takes the place of the order edit, and the caption
    // changes with it.
    EXPECT_EQ(norder, 199);
    EXPECT_TRUE(m->Ntaps->Visible());
    EXPECT_FALSE(m->Order->Visible());
    EXPECT_TRUE(m->FIRType->Visible());
    EXPECT_FALSE(m->Digital->Visible());
    EXPECT_EQ(ftype, m->FIRType->ItemIndex());
    EXPECT_EQ(m->Ordertxt->Caption(), "Taps");
    // Back to IIR.
    select(m->IIRFIR, "IIR");
    refresh();
    EXPECT_EQ(fir_mode, 0);
    // The order edit kept its own text while it was hidden, so the order returns to 5 and is not
    // derived from the taps.
    EXPECT_EQ(norder, 5);
    // Outside an FIR design both codes are -1, which no item index can be.
    EXPECT_EQ(ftype, -1);
    EXPECT_EQ(fir_option, -1);
    EXPECT_TRUE(m->Order->Visible());
    EXPECT_EQ(m->Ordertxt->Caption(), "Order");
}

TEST_F(RefreshCodesTest, SwitchedCapacitorFirMovesTheGainBesideTheSpreadBox) {
    impl("SwCap");
    refresh();
    // The places are noted before the FIR box is ticked, because the gain edit is moved and must
    // return to exactly these coordinates.
    const int gain_top = m->Sgain->Top();
    const int gain_left = m->Sgain->Left();
    const int label_offset = m->Sgaintxt->Left() - m->Sgain->Left();
    check(m->SwFir, true);
    // This page has its own tap edit: 20 taps give order 19, and the digital page's edit stays
    // hidden.
    text(m->Nataps, "20");
    refresh();
    EXPECT_EQ(norder, 19);
    EXPECT_TRUE(m->Nataps->Visible());
    EXPECT_FALSE(m->Ntaps->Visible());
    // The new place is put together from two controls: the height of the spread box and the left
    // edge of the smallest-capacitor box.
    EXPECT_EQ(m->Sgain->Top(), m->Sccon->Top());
    EXPECT_EQ(m->Sgain->Left(), m->MinCap->Left());
    EXPECT_EQ(m->Sgaintxt->Top(), m->Sccontxt->Top());
    EXPECT_EQ(m->Sgaintxt->Left() - m->Sgain->Left(), label_offset);  // the label moves with its edit
    check(m->SwFir, false);
    refresh();
    EXPECT_EQ(m->Sgain->Top(), gain_top);
    EXPECT_EQ(m->Sgain->Left(), gain_left);
    EXPECT_EQ(norder, 5);
}

TEST_F(RefreshCodesTest, CustomZDomainWithoutDenominatorIsAnFirDesignOfTheNumeratorLines) {
    impl("Digital");
    type("Custom");
    refresh();  // the third definition now reads "ActZ"
    EXPECT_EQ(items(m->CusDef)[2], "ActZ");
    select(m->CusDef, "ActZ");
    m->CusNum->Lines()->SetText("1\n2\n3\n");
    // An empty denominator is what makes this an FIR design.
    m->CusDen->Lines()->Clear();
    refresh();
    EXPECT_EQ(fir_mode, 1);
    // Three numerator lines are three taps, hence order 2.
    EXPECT_EQ(norder, 2);
    // The typed coefficients already settle what these three controls would ask for, so they are
    // hidden.
    EXPECT_FALSE(m->IIRFIR->Visible());
    EXPECT_FALSE(m->Digital->Visible());
    EXPECT_FALSE(m->FIRType->Visible());
    // Lumped designs call the third definition "Gvals", which needs no denominator.
    impl("Lumped");
    refresh();
    // The same third entry is still selected; its text and meaning changed with the
    // implementation, and the denominator controls go with them.
    EXPECT_EQ(items(m->CusDef)[2], "Gvals");
    EXPECT_FALSE(m->CusDen->Visible());
    EXPECT_FALSE(m->PasteDen->Visible());
}

TEST_F(RefreshCodesTest, HighSideOrderOnlyForAsymmetricBandPass) {
    type("Elliptic");
    cls("Band Pass");
    text(m->OrderHi, "3");
    // The asymmetric box must be showing for this type and class before it is ticked, since a
    // hidden box counts as unchecked.
    refresh();
    check(m->Asymmetric, true);
    refresh();
    EXPECT_EQ(norderhi, 3);
    EXPECT_TRUE(m->OrderHi->Visible());
    EXPECT_EQ(m->Ordertxt->Caption(), "Order Lo");
    EXPECT_EQ(m->Order->Hint(), "Enter Low Pass Order for Asymmetrical Filters");
    cls("Low Pass");
    refresh();
    // The high-side edit still holds 3, but a low pass has no upper side, so the order is reported
    // as 0 and the hint goes back to the plain one.
    EXPECT_EQ(norderhi, 0);
    EXPECT_EQ(m->Order->Hint(), "Enter Filter Order");
}

TEST_F(RefreshCodesTest, SamplingPeriodFromTheRateOfTheImplementation) {
    impl("Digital");
    text(m->Frequency, "10G");
    refresh();
    // The digital page inverts "Frequency": 10G gives 1 / 1e10 = 1e-10. The switched-capacitor
    // page inverts "Srate": 2M gives 1 / 2e6 = 5e-7.
    EXPECT_DOUBLE_EQ(sample_interval, 1e-10);
    impl("SwCap");
    text(m->Srate, "2M");
    refresh();
    EXPECT_DOUBLE_EQ(sample_interval, 5e-7);
    // A rate of zero is held at the floor of 1e-50 rather than dividing by zero.
    text(m->Srate, "0");
    refresh();
    // With the floor in place the period is 1 / 1e-50 = 1e50, very large but finite.
    EXPECT_DOUBLE_EQ(sample_interval, 1e50);
}

TEST_F(RefreshCodesTest, CustomBoxesReplaceTheAttributeBoxByType) {
    type("Custom");
    select(m->CusDef, "Proto S");
    refresh();
    // With "Proto S" the custom box takes the place of the attribute box while the class stays
    // selectable. The "Act S" choice below hides the class box.
    EXPECT_TRUE(m->CustomBox->Visible());
    EXPECT_FALSE(m->FilAttBox->Visible());
    EXPECT_TRUE(m->HiLoBox->Visible());
    select(m->CusDef, "Act S");
    select(m->Custom, "Mag Freq");
    refresh();
    // Type 11 needs both selections. It brings back the attribute box, now with the magnitude
    // controls.
    EXPECT_EQ(itype, 11);
    EXPECT_FALSE(m->CustomBox->Visible());
    EXPECT_TRUE(m->FilAttBox->Visible());
    EXPECT_TRUE(m->MagBox->Visible());
    EXPECT_FALSE(m->HiLoBox->Visible());
    EXPECT_TRUE(m->Custom->Visible());
    check(m->MagTrZ, true);
    // For this type the order comes from the magnitude box's own edit and not from the usual order
    // edit.
    text(m->MagOrder, "7");
    refresh();
    EXPECT_EQ(norder, 7);
    // The tick on MagTrZ brings up these six, three of them labels; they are looked up by name so
    // that a failure says which one is missing.
    for (const char* name : {"MagZ", "MagZtxt", "Zeromin", "Zeromintxt", "Zeromax", "Zeromaxtxt2"})
        EXPECT_TRUE(control(name)->Visible()) << name;
}

}  // namespace
