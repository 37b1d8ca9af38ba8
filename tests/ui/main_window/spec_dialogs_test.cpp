// The design-entry dialogs as a user reaches them from the main window after start-up:
// "Add Stop Band Zeros", "Set Order" with its "Set Minimum Order", and the "&Options" menu's
// options page with its file. Notices that pop up are answered through a ModalScript.
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "approx/minimum_order.h"
#include "approx/prototype_update.h"
#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/options_file.h"
#include "design/specification.h"
#include "numeric/constants.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "platform/forms_modal.h"
#include "ui/dialogs/error_box.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/settings/options_page.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/refresh_state.h"
#include "platform/handler_guard.h"
#include "../ui_test_support.h"

namespace {

// Fixture for the dialog tests. The dialogs write to program-wide globals (norder, the zero lists,
// setatten, setfreq, the notice flags), and those outlive a test, so SetUp puts them at known
// values. The static helpers drive the main window's controls as a user would, while
// prototype_attenuation works on the design globals directly and gives them back.
class SpecDialogs : public ShownMainWindowTest {
protected:
    void SetUp() override {
        ShownMainWindowTest::SetUp();
        install_notice_box();
        popup_notices = 0;
        // A nonzero setatten or setfreq counts as the value used last; zero makes the order box
        // offer its own proposals, such as 60 dB.
        setatten = setfreq = 0;
        order_box_request = 0;
        // The program starts with no stop-band zeros; earlier tests leave theirs behind.
        zeros.or = zeross.or = zerosraw.or = 0;
        notice_shown = notice_painted = 0;
        keep_popup_notices = 0;
    }
    // The notice box goes and the sink is cleared before the base class takes the window down, so
    // no notice of this test is routed into the next one.
    void TearDown() override {
        dispose_notice_box();
        set_notice_sink(nullptr);
        popup_notices = 0;
        ShownMainWindowTest::TearDown();
    }
    // Picks a radio item by its text. A missing item records a fatal failure but returns only from
    // this helper, so the calling test goes on with the earlier selection.
    static void choose(TRadioGroup* group, const std::string& item) {
        const int index = group->Items()->IndexOf(item);
        ASSERT_GE(index, 0) << item;
        group->SetItemIndex(index);
    }
    static void set_order(int n) { Main->Order->SetText(std::to_string(n)); }
    // The attenuation in dB of the design's prototype at order n and stop ratio r.
    static long double prototype_attenuation(int n, long double r, bool stop_edge_at_r = false) {
        // Everything the trial changes is saved here, because the caller goes on checking norder
        // and the order box after the call.
        const std::uint8_t saved_hold = refresh_hold;
        refresh_hold = 1;  // the refresh would take the order back from the order box
        const int saved = norder;
        const long double saved_passf = passf, saved_base = passf_base;
        const std::uint8_t saved_ldb = ldb;
        // With the stop band set to begin at r, both passf and passf_base take the ratio and ldb
        // is cleared; all three are put back below.
        if (stop_edge_at_r) {
            passf = passf_base = r;
            ldb = 0;
        }
        // The order is written straight to norder, not to the order box. ResetDesign has to come
        // before update_prototype, so that the prototype is built for the trial order and not
        // taken from the design before it.
        norder = n;
        Main->ResetDesign();
        update_prototype();
        // A prototype that is not valid gives -1, below every attenuation asked for here, so it
        // cannot pass an "at least" check.
        const long double a = gsproto.val ? prototype_attenuation_db(gsproto, r) : -1;
        norder = saved;
        passf = saved_passf;
        passf_base = saved_base;
        ldb = saved_ldb;
        // The design is reset once more with the saved values in place, and refresh_hold is
        // released only after that; released earlier, a refresh could take the order from the box
        // in the middle of the restore.
        Main->ResetDesign();
        refresh_hold = saved_hold;
        return a;
    }
    // cutfr is an angular frequency, so dividing by two_pi gives hertz. The result is rounded
    // text: a ratio read back from it is only near the one passed in, which is why the checks on
    // it carry a tolerance.
    static std::string cutoff_text(long double ratio) {
        return format_value(static_cast<long double>(cutfr) * ratio / two_pi, 4, false, "Hz");
    }
    static long double shown_cutoff() { return static_cast<long double>(cutfr) / two_pi; }
};

// ---- the stop-band zeros dialog

TEST_F(SpecDialogs, ZerosButtonShowsTheBoxesTheOrderAllows) {
    // One box stands for a pair of zeros, so the count is half the order rounded down: order 7
    // gives 3 and order 20 gives 10.
    struct { int order; int boxes; } cases[] = {{3, 1}, {5, 2}, {7, 3}, {12, 6}, {20, 10}};
    for (const auto& c : cases) {
        set_order(c.order);
        Main->ZerosClick(Main->Zeros);
        ASSERT_TRUE(AddZeros->Visible());
        int shown = 0;
        // The boxes are numbered from 1, so index 0 is not touched.
        for (int k = 1; k <= TAddZeros::box_count; ++k) shown += AddZeros->Zero[k]->Visible() ? 1 : 0;
        EXPECT_EQ(shown, c.boxes) << "order " << c.order;
        AddZeros->Close();
    }
    // In the resize-only mode the dialog's visibility does not change.
    Main->zeros_resize_only = true;
    // The loop left the dialog closed, so a click that only resizes must leave it closed. The flag
    // is cleared by hand afterwards because SetUp does not reset it.
    Main->ZerosClick(Main->Zeros);
    EXPECT_FALSE(AddZeros->Visible());
    Main->zeros_resize_only = false;
}

// The list follows the boxes as they are typed, with no OK pressed. Order 7 gives three boxes, one
// for each way of writing a zero: "2" becomes (2, 0), "0.4 Re" becomes a negative first part of
// -0.4, and "0.2, 0.7" becomes the pair (0.2, 0.7).
TEST_F(SpecDialogs, TypedZerosBuildTheZeroList) {
    set_order(7);
    Main->ZerosClick(Main->Zeros);
    AddZeros->Zero[1]->SetText("2");
    AddZeros->Zero[2]->SetText("0.4 Re");
    AddZeros->Zero[3]->SetText("0.2, 0.7");
    ASSERT_EQ(zerosor(), 3);
    EXPECT_EQ(zerosco(1), 2);
    EXPECT_EQ(zeroscoim(1), 0);
    // The tolerance of 1e-18 is smaller than the spacing of doubles near 0.4, about 5.5e-17, so
    // this asks for equality once the value is converted to double.
    EXPECT_NEAR(static_cast<double>(zerosco(2)), -0.4, 1e-18);
    EXPECT_NEAR(static_cast<double>(zerosco(3)), 0.2, 1e-18);
    EXPECT_NEAR(static_cast<double>(zeroscoim(3)), 0.7, 1e-18);
    EXPECT_EQ(zeross.or, 3);
    EXPECT_EQ(zerosraw.or, 3);
    // A box holding 0 adds no entry.
    AddZeros->Zero[2]->SetText("0");
    // Emptying the middle box leaves no gap: the entries of boxes 1 and 3 remain and the count
    // falls from 3 to 2.
    EXPECT_EQ(zerosor(), 2);
    // The main window's button names the kinds of zeros entered.
    EXPECT_NE(Main->Zeros->Caption(), "Add Stop Band Zeros");
}

TEST_F(SpecDialogs, FrequencyFormRewritesTheBoxesAndKeepsTheRatios) {
    set_order(5);
    Main->ZerosClick(Main->Zeros);
    AddZeros->Zero[1]->SetText("2");
    AddZeros->Zero[2]->SetText("1.5, 0.5");
    // The cut-off is read before the form changes. A ratio of 2 must then show as 2 * f, and the
    // 1e-3 margins cover the rounding of the frequency text.
    const long double f = shown_cutoff();
    choose(AddZeros->ZeroFormat, "Frequency");
    EXPECT_EQ(AddZeros->Label1->Caption(), "Enter Transmission Zero Frequencies");
    EXPECT_NEAR(static_cast<double>(parse_value(AddZeros->Zero[1]->Text())), static_cast<double>(2 * f), 1e-3 * static_cast<double>(f));
    // The list still holds ratios.
    ASSERT_EQ(zerosor(), 2);
    EXPECT_NEAR(static_cast<double>(zerosco(1)), 2, 1e-3);
    EXPECT_NEAR(static_cast<double>(zerosco(2)), 1.5, 1e-3);
    EXPECT_NEAR(static_cast<double>(zeroscoim(2)), 0.5, 1e-3);
    // zerosraw keeps the number in the unit of the box, here hertz, while zerosco keeps giving the
    // ratio.
    EXPECT_NEAR(static_cast<double>(zerosraw.co[1]), static_cast<double>(2 * f), 1e-3 * static_cast<double>(f));
    choose(AddZeros->ZeroFormat, "Ratio");
    EXPECT_EQ(AddZeros->Label1->Caption(), "Enter Transmission Zero Ratios");
    // The texts are compared exactly: the trip through rounded frequencies must not turn "2" into
    // something like 1.9999.
    EXPECT_EQ(AddZeros->Zero[1]->Text(), "2");
    EXPECT_EQ(AddZeros->Zero[2]->Text(), "1.5, 0.5");
}

TEST_F(SpecDialogs, OkRefusesARatioInsideThePassBandAndClearEmptiesTheList) {
    set_order(5);
    Main->ZerosClick(Main->Zeros);
    AddZeros->Zero[1]->SetText("0.8");
    // With popup_notices set, the refusal opens a modal box, and OKClick does not return until it
    // is answered. The script therefore has to be in place before the click, and its handler has
    // to press OK.
    popup_notices = 1;
    {
        ModalScript script;
        script.then([](TCustomForm& box) {
            auto* e = dynamic_cast<TError*>(&box);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->Text2->Caption(), "At least one of your Stop Band Zeros");
            EXPECT_EQ(e->Text3->Caption(), "has a ratio of less than or equal to 1.");
            e->OKClick(e->OK);
        });
        AddZeros->OKClick(AddZeros->OK);
        EXPECT_EQ(script.handled(), 1);
        EXPECT_EQ(script.unexpected(), 0);
    }
    // A refusal keeps the dialog open with its text. After Clear the list is empty, which OK
    // accepts, so the same button now closes it.
    EXPECT_TRUE(AddZeros->Visible());
    AddZeros->ClearClick(AddZeros->Clear);
    AddZeros->OKClick(AddZeros->OK);
    EXPECT_EQ(zerosor(), 0);
    EXPECT_FALSE(AddZeros->Visible());
}

// Cancel goes back to the texts present when the dialog was last shown, not to empty boxes. The
// first showing leaves "3" through OK; the second types "4" and "6", which reach the list at once,
// so Cancel must also rebuild the list to the single entry 3.
TEST_F(SpecDialogs, CancelPutsBackTheTextsOfTheShowing) {
    set_order(5);
    Main->ZerosClick(Main->Zeros);
    AddZeros->Zero[1]->SetText("3");
    AddZeros->OKClick(AddZeros->OK);
    Main->ZerosClick(Main->Zeros);
    AddZeros->Zero[1]->SetText("4");
    AddZeros->Zero[2]->SetText("6");
    EXPECT_EQ(zerosor(), 2);
    AddZeros->CancelClick(AddZeros->Cancel);
    EXPECT_FALSE(AddZeros->Visible());
    EXPECT_EQ(AddZeros->Zero[1]->Text(), "3");
    EXPECT_EQ(AddZeros->Zero[2]->Text(), "");
    ASSERT_EQ(zerosor(), 1);
    EXPECT_EQ(zerosco(1), 3);
}

TEST_F(SpecDialogs, DefaultSequenceFillsThePositionBoxes) {
    set_order(7);
    Main->ZerosClick(Main->Zeros);
    // The position boxes are worked by hand only with the automatic sequence off, which is also
    // what brings up the "DefSeq" button.
    AddZeros->AutoSequence->SetChecked(false);
    EXPECT_TRUE(AddZeros->DefSeq->Visible());
    AddZeros->Zero[1]->SetText("2");
    AddZeros->Zero[2]->SetText("3");
    AddZeros->Zero[3]->SetText("4");
    AddZeros->DefSeqClick(AddZeros->DefSeq);
    // Filling the boxes from code must leave this at 0, as the position typed at the end still has
    // to reach iseq.
    EXPECT_EQ(controls_updating, 0);
    // Three imaginary-axis zeros on a 7th-order low pass: positions 4, 2 and 6.
    EXPECT_EQ(AddZeros->Seq[1]->Text(), "4");
    EXPECT_EQ(AddZeros->Seq[2]->Text(), "2");
    EXPECT_EQ(AddZeros->Seq[3]->Text(), "6");
    EXPECT_EQ(iseq[1], 4);
    EXPECT_EQ(iseq[2], 2);
    EXPECT_EQ(iseq[3], 6);
    // A typed position is taken as it stands.
    AddZeros->Seq[1]->SetText("3");
    EXPECT_EQ(iseq[1], 3);
}

// ---- "Set Order"

TEST_F(SpecDialogs, SetOrderLabelsAndProposalsFollowTheClass) {
    // The factor is the proposed stop edge over the cut-off: ten times above it for a low pass, a
    // tenth of it for a high pass.
    struct { const char* cls; const char* label; long double factor; } cases[] = {
        {"Low Pass", "Stop Band Frequency", 10},
        {"High Pass", "Stop Band Frequency", 0.1L},
    };
    for (const auto& c : cases) {
        choose(Main->HiLoPass, c.cls);
        Main->FindOrderClick(Main->FindOrder);
        ASSERT_TRUE(OptionsPage);
        EXPECT_TRUE(OptionsPage->Visible());
        EXPECT_TRUE(OptionsPage->OrderBox->Visible());
        EXPECT_FALSE(OptionsPage->OptionsBox->Visible());
        EXPECT_EQ(OptionsPage->Caption(), "Set Order");
        EXPECT_EQ(OptionsPage->Attentxt->Caption(), "Stop Band Attenuation (dB)");
        EXPECT_EQ(OptionsPage->Freqtxt->Caption(), c.label) << c.cls;
        EXPECT_EQ(OptionsPage->Atten->Text(), "60");
        EXPECT_EQ(OptionsPage->Freq->Text(), cutoff_text(c.factor)) << c.cls;
        OptionsPage->ClosePageClick(OptionsPage->ClosePage);
        // Cleared so that the next class shows its own proposals and not the values remembered
        // from this one.
        setatten = setfreq = 0;
    }
    choose(Main->HiLoPass, "Band Pass");
    Main->FindOrderClick(Main->FindOrder);
    EXPECT_EQ(OptionsPage->Freqtxt->Caption(), "Stop Band Width");
    // For the band classes the proposal scales the band width: ten times bw for a band pass and,
    // below, a tenth of it for a band stop.
    EXPECT_EQ(OptionsPage->Freq->Text(), format_value(static_cast<long double>(bw) * 10 / two_pi, 4, false, "Hz"));
    // While the box is open it follows a class change with the class's proposals, not the
    // values used last.
    setatten = 33;
    choose(Main->HiLoPass, "Band Stop");
    EXPECT_TRUE(OptionsPage->OrderBox->Visible());
    EXPECT_EQ(OptionsPage->Freqtxt->Caption(), "Stop Band Width");
    EXPECT_EQ(OptionsPage->Freq->Text(), format_value(static_cast<long double>(bw) / 10 / two_pi, 4, false, "Hz"));
    EXPECT_EQ(OptionsPage->Atten->Text(), "60");
}

// A Butterworth response 3 dB down at the cut-off loses 10 log10(1 + 2^(2n)) dB at twice that
// frequency: 36.1 dB for n = 6 and 42.1 dB for n = 7, so 40 dB needs order 7.
TEST_F(SpecDialogs, ButterworthOrderForFortyDecibelsAtTwiceTheCutOff) {
    Main->FindOrderClick(Main->FindOrder);
    OptionsPage->Atten->SetText("40");
    OptionsPage->Freq->SetText(cutoff_text(2));
    OptionsPage->SetOrderClick(OptionsPage->SetOrder);
    EXPECT_EQ(Main->Order->Text(), "7");
    EXPECT_EQ(norder, 7);
    EXPECT_TRUE(OptionsPage->Entry->Visible());
    EXPECT_NEAR(setatten, 40, 1e-12);
    // The order written reaches the attenuation; one less does not.
    EXPECT_GE(prototype_attenuation(7, 2), 40);
    EXPECT_LT(prototype_attenuation(6, 2), 40);
}

// For each class of estimate and search: the order written makes the rebuilt prototype reach
// the attenuation at the stop ratio, and the design keeps its class and implementation. The
// Chebyshev II and elliptic checks run with the stop band beginning at the stop ratio, as the
// finder's own parity check does.
TEST_F(SpecDialogs, OrderWrittenReachesTheAttenuation) {
    struct { const char* type; long double atten; long double ratio; bool stop_edge_at_r; } cases[] = {
        {"Butterworth", 50, 1.8L, false}, {"Chebyshev I", 50, 1.5L, false}, {"Chebyshev I", 35, 1.3L, false},
        {"Chebyshev II", 50, 1.5L, true}, {"Elliptic", 60, 1.4L, true}, {"Bessel", 30, 4, false},
        {"Legendre", 45, 1.6L, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        choose(Main->FilType, c.type);
        // A fixed starting order keeps the result of the row before from passing for this one's.
        set_order(3);
        Main->FindOrderClick(Main->FindOrder);
        OptionsPage->Atten->SetText(format_value(c.atten, 4, false, ""));
        OptionsPage->Freq->SetText(cutoff_text(c.ratio));
        const auto impl = implementation;
        RecordingNoticeSink notices;
        OptionsPage->SetOrderClick(OptionsPage->SetOrder);
        EXPECT_TRUE(notices.notices.empty());
        const int n = norder;
        EXPECT_EQ(Main->Order->Text(), std::to_string(n));
        // The range is asserted before the order is used, since prototype_attenuation builds a
        // prototype of exactly that order.
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 20);
        EXPECT_EQ(lopas, 1);
        EXPECT_EQ(implementation.passive, impl.passive);
        EXPECT_EQ(order_search_active, 0);
        EXPECT_EQ(layout_updating, 0);
        // One percent is allowed, partly because the finder works from the rounded text in its
        // boxes: a row asking for 50 dB passes from 49.5 dB.
        EXPECT_GE(prototype_attenuation(n, c.ratio, c.stop_edge_at_r), 0.99L * c.atten) << "order " << n;
        OptionsPage->ClosePageClick(OptionsPage->ClosePage);
        setatten = setfreq = 0;
    }
}

// One sink records the whole test, so the expected count rises by one with each refusal, from 1 to
// 4, and stays at 4 when the last search succeeds.
TEST_F(SpecDialogs, RefusalsLeaveTheOrderAsItWas) {
    set_order(5);
    Main->FindOrderClick(Main->FindOrder);
    RecordingNoticeSink notices;
    // A stop band at the cut-off of a low pass.
    OptionsPage->Freq->SetText(cutoff_text(1));
    OptionsPage->SetOrderClick(OptionsPage->SetOrder);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].line2, "Greater Than the Passband Frquenecy For Low Pass Filters");
    // More than 20 orders needed.
    OptionsPage->Atten->SetText("300");
    // At 1.05 times the cut-off a Butterworth gains about 0.42 dB for each order, so 300 dB would
    // take an order near 708.
    OptionsPage->Freq->SetText(cutoff_text(1.05L));
    OptionsPage->SetOrderClick(OptionsPage->SetOrder);
    ASSERT_EQ(notices.notices.size(), 2u);
    EXPECT_EQ(notices.notices[1].line1, "Required Order Exceeds 20");
    EXPECT_EQ(norder, 5);
    EXPECT_EQ(Main->Order->Text(), "5");
    // A search that reaches no order up to 20 leaves the order too.
    choose(Main->FilType, "Bessel");
    set_order(5);
    // The boxes still hold 300 dB and the 1.05 ratio, now put to a type whose order is found by
    // search. The search tries orders on the live design, so the checks below also see that order,
    // class and search flag are given back.
    OptionsPage->SetOrderClick(OptionsPage->SetOrder);
    ASSERT_EQ(notices.notices.size(), 3u);
    EXPECT_EQ(norder, 5);
    EXPECT_EQ(Main->Order->Text(), "5");
    EXPECT_EQ(lopas, 1);
    EXPECT_EQ(order_search_active, 0);
    // A type with neither a formula nor a search writes nothing.
    choose(Main->FilType, "Matched");
    set_order(5);
    OptionsPage->Atten->SetText("40");
    OptionsPage->Freq->SetText(cutoff_text(2));
    OptionsPage->SetOrderClick(OptionsPage->SetOrder);
    ASSERT_EQ(notices.notices.size(), 4u);
    EXPECT_EQ(Main->Order->Text(), "5");
    // After the refusals the finder works as before.
    choose(Main->FilType, "Butterworth");
    OptionsPage->SetOrderClick(OptionsPage->SetOrder);
    EXPECT_EQ(notices.notices.size(), 4u);
    EXPECT_EQ(Main->Order->Text(), "7");
}

TEST_F(SpecDialogs, DelayOrderIsTheFirstWhoseDelayReachesTheThreshold) {
    choose(Main->FilType, "Delay");
    Main->FindOrderClick(Main->FindOrder);
    EXPECT_EQ(OptionsPage->Freqtxt->Caption(), "Group Delay Cutoff");
    EXPECT_EQ(OptionsPage->Atten->Text(), "5");
    RecordingNoticeSink notices;
    OptionsPage->Atten->SetText("5");
    OptionsPage->Freq->SetText(cutoff_text(2));
    OptionsPage->SetOrderClick(OptionsPage->SetOrder);
    // The expected threshold is worked out from the same ripple selection the page uses, which
    // counts only while Equirip2 is visible and not on its first item.
    const long double T = delay_threshold(Main->Equirip2->Visible() && Main->Equirip2->ItemIndex() > 0,
                                          Main->Equirip2->ItemIndex(), 5);
    // Both outcomes are accepted: an order whose delay passes the check from both sides, or the
    // notice that more than 20 would be needed.
    if (notices.notices.empty()) {
        const int n = norder;
        // Works as prototype_attenuation does, but reads the group delay at ratio 2, the frequency
        // typed above. The hold lasts until the lambda returns, so it also covers the reset that
        // follows the restored order.
        auto delay_at = [](int order) {
            byte_guard hold(refresh_hold, std::uint8_t{1});
            const int saved = norder;
            norder = order;
            Main->ResetDesign();
            update_prototype();
            const long double d = gsproto.group_delay_at(2);
            norder = saved;
            Main->ResetDesign();
            return d;
        };
        EXPECT_GE(delay_at(n), T);
        // Order 1 has no lower order to compare with.
        if (n > 1) {
            EXPECT_LT(delay_at(n - 1), T);
        }
    } else {
        EXPECT_EQ(notices.notices[0].line1, "Required Order Exceeds 20");
    }
}

// One page serves both commands and shows either its order box or its options box, so opening the
// options after "Set Order" must swap the boxes and the caption.
TEST_F(SpecDialogs, OptionsPanelAfterSetOrderShowsTheOptionsBox) {
    Main->FindOrderClick(Main->FindOrder);
    ASSERT_TRUE(OptionsPage->OrderBox->Visible());
    Main->OptionsPanelMClick(Main->OptionsPanelM);
    EXPECT_TRUE(OptionsPage->OptionsBox->Visible());
    EXPECT_FALSE(OptionsPage->OrderBox->Visible());
    EXPECT_EQ(OptionsPage->Caption(), "Options Selections");
    TOptionsPage* page = OptionsPage.get();
    Main->OptionsPanelMClick(Main->OptionsPanelM);
    EXPECT_EQ(OptionsPage.get(), page);  // never a second page
}

// The three "Parts List" items change nothing and say why: no parts list is made.
TEST_F(SpecDialogs, PartsListItemsSayThatNoListIsMade) {
    for (TMenuItem* item : {Main->PartsList1, Main->PartsList2, Main->PartsList3}) {
        SCOPED_TRACE(item->Name());
        EXPECT_TRUE(item->Enabled());
        // A new sink for each item, so that the count of 1 is that item's own notice.
        RecordingNoticeSink notices;
        const std::string order = Main->Order->Text();
        item->Click();
        ASSERT_EQ(notices.notices.size(), 1u);
        EXPECT_EQ(notices.notices[0].title, "NOTICE!");
        EXPECT_EQ(notices.notices[0].line1, "Parts Lists Are Not Available");
        EXPECT_EQ(Main->Order->Text(), order);
    }
}

// ---- the options page and its file

TEST_F(SpecDialogs, WithoutAnOptionsFileTheBuiltInOptionsHold) {
    EXPECT_EQ(hints_enabled, 1);
    EXPECT_EQ(real_time_updates, 0);
    EXPECT_EQ(freq_points, 500);
    EXPECT_EQ(time_points, 300);
    // The table holds just the built-in values when its count equals the nominal count, which
    // agrees with ErManN being 0.
    EXPECT_EQ(er_table_count, er_nominal_count);
    EXPECT_EQ(ErManN, 0);
}

TEST_F(SpecDialogs, SaveAndCloseWritesTheFileThatTheNextStartReads) {
    Main->OptionsPanelMClick(Main->OptionsPanelM);
    OptionsPage->TouchstoneOpt->SetItemIndex(1);
    OptionsPage->DashLines->SetChecked(true);
    OptionsPage->Ifreqp->SetText("100000");  // held at the most the graphs hold
    EXPECT_EQ(freq_points, max_graph_points);
    OptionsPage->NewEr->SetText("5.0");
    OptionsPage->AddErClick(OptionsPage->AddEr);
    OptionsPage->CloseFormClick(OptionsPage->CloseForm);
    EXPECT_FALSE(OptionsPage->Visible());
    std::ifstream in(settings_file(options_file_name));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("ltouchri=1\n"), std::string::npos);
    EXPECT_NE(text.str().find("ifreqp=5000\n"), std::string::npos);
    EXPECT_NE(text.str().find("ErManN=1\nErMan[0]=5.00\n"), std::string::npos);
    // The next start.
    touchstone_re_im = dash_patterns = 0;
    // The values in memory are wiped first; otherwise the checks after loading would pass on what
    // the page had set, without the file being read.
    set_manual_er_entries({});
    load_program_options();
    EXPECT_EQ(touchstone_re_im, 1);
    EXPECT_EQ(dash_patterns, 1);
    EXPECT_EQ(manual_er_entries(), std::vector<double>{5.0});
    // These globals outlast the test and would otherwise change the defaults that other tests
    // expect.
    touchstone_re_im = dash_patterns = 0;
    set_manual_er_entries({});
}

TEST_F(SpecDialogs, ClosingWithThePageOpenWritesTheOptions) {
    // The return value tells whether the options were written; with no page there is nothing to
    // take them from.
    EXPECT_FALSE(save_program_options_on_close());  // no page yet
    Main->OptionsPanelMClick(Main->OptionsPanelM);
    OptionsPage->CSVdata->SetChecked(true);
    EXPECT_TRUE(save_program_options_on_close());
    std::ifstream in(settings_file(options_file_name));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("lcsvdata=1\n"), std::string::npos);
    EXPECT_NE(text.str().find("topoption=" + std::to_string(OptionsPage->Top()) + "\n"), std::string::npos);
    lcsvdata = 0;
}

TEST_F(SpecDialogs, ErEditorInsertsRefusesAndReports) {
    Main->OptionsPanelMClick(Main->OptionsPanelM);
    OptionsPage->TavikErNom->SetChecked(true);
    EXPECT_TRUE(OptionsPage->TavikErEditBox->Visible());
    OptionsPage->NewEr->SetText("5.0");
    OptionsPage->AddErClick(OptionsPage->AddEr);
    // The new value must land in order, between its neighbours 4.5 and 6.0. The assertion on the
    // iterator comes before the two reads beside it, which need a found element.
    std::vector<double> table(er_table, er_table + er_table_count);
    const auto at = std::find(table.begin(), table.end(), 5.0);
    ASSERT_NE(at, table.end());
    EXPECT_EQ(*(at - 1), 4.5);
    EXPECT_EQ(*(at + 1), 6.0);
    EXPECT_EQ(OptionsPage->ViewNewEr->Items()->Count(), 1);
    // A built-in value changes nothing; deleting it is reported.
    OptionsPage->NewEr->SetText("3.48");
    OptionsPage->AddErClick(OptionsPage->AddEr);
    EXPECT_EQ(manual_er_entries(), std::vector<double>{5.0});
    popup_notices = 1;
    {
        ModalScript script;
        script.then([](TCustomForm& box) {
            auto* e = dynamic_cast<TError*>(&box);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->Text2->Caption(), "Manual Entry for Er Nominal Value of 3.48 Not Found");
            e->OKClick(e->OK);
        });
        // The delete button reads the same box as the add button, which still holds 3.48, a
        // built-in value and so not in the manual list.
        OptionsPage->DelErClick(OptionsPage->DelEr);
        EXPECT_EQ(script.handled(), 1);
    }
    popup_notices = 0;
    // The 101st manual entry is refused with a notice.
    std::vector<double> full;
    // Fills the manual list to its capacity with 21, 22 and so on: no value repeats and none
    // equals 7.7, so the refusal comes from the lack of room and not from a duplicate.
    for (int i = 1; i <= er_manual_capacity; ++i) full.push_back(20 + i);
    set_manual_er_entries(full);
    RecordingNoticeSink notices;
    OptionsPage->NewEr->SetText("7.7");
    OptionsPage->AddErClick(OptionsPage->AddEr);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(ErManN, er_manual_capacity);
    EXPECT_EQ(er_table_count, er_table_capacity);
    set_manual_er_entries({});
}

TEST_F(SpecDialogs, CancelPutsBackTheRememberedOptionsOnly) {
    dash_patterns = 1;
    Main->OptionsPanelMClick(Main->OptionsPanelM);
    // The checkbox is set to the opposite of the current value, so the test shows a real change
    // being undone whichever way the option started.
    const bool hints = hints_enabled != 0;
    OptionsPage->CursEn->SetChecked(!hints);
    OptionsPage->DashLines->SetChecked(false);
    OptionsPage->CancelOptClick(OptionsPage->CancelOpt);
    EXPECT_EQ(hints_enabled != 0, hints);
    EXPECT_EQ(dash_patterns, 0);  // not among the remembered options
    EXPECT_FALSE(OptionsPage->Visible());
}

TEST_F(SpecDialogs, InitializationShowsTheSettingsDialog) {
    Main->InitializationMClick(Main->InitializationM);
    EXPECT_TRUE(Initialize->Visible());
    // Closed here so that the dialog does not stay open into the next test.
    Initialize->Close();
}

}  // namespace
