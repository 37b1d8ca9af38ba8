// The "Synthesize Filter" command of the active page in the main window: the topology's window
// opens with the synthesised circuit, a code without a window gives the plain failure notice,
// and every byte the command sets is back afterwards on each way out.
#include <gtest/gtest.h>

#include "paint/formula_painter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "active/active_synthesis.h"
#include "approx/transfer_drivers.h"
#include "approx/transfer_links.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "export/active_netlist.h"
#include "file/active_record.h"
#include "file/line_grammar.h"
#include "platform/controls_reading.h"
#include "platform/printer.h"
#include "paint/graphics_form.h"
#include "../main_window/refresh_test_support.h"
#include "ui/commands/active_command.h"
#include "ui/commands/design_file_commands.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/result_windows.h"

namespace {

// The circuit's magnitude over the wanted magnitude is one constant at every frequency of the
// list (compared on the scale of the largest wanted value); `wanted` gives |G| at x (rad/s).
template <class Wanted>
void expect_constant_ratio(Actcir a, const std::vector<long double>& xs, const Wanted& wanted) {
    long double ratio = 0.0L, peak = 0.0L;
    for (const long double x : xs) peak = std::max(peak, wanted(x));
    for (const long double x : xs) {
        const long double g = wanted(x);
        const long double h = abs(a.response_at(x));
        if (ratio == 0.0L) ratio = h / g;
        EXPECT_NEAR(static_cast<double>(h), static_cast<double>(ratio * g), 1e-6 * static_cast<double>(ratio * peak))
            << "at " << static_cast<double>(x) << " rad/s";
    }
}

class ActiveCommandTest : public RefreshTest {
protected:
    void SetUp() override {
        RefreshTest::SetUp();
        saved_links_ = transfer_hooks;
        install_transfer_drivers();
        impl("Active");
        refresh();
    }
    void TearDown() override {
        std::fill(std::begin(iseq), std::end(iseq), 0);
        transfer_hooks = saved_links_;
        RefreshTest::TearDown();
    }
    void expect_bytes_back() {
        EXPECT_EQ(auto_update, saved_auto_);
        EXPECT_EQ(refill_netlists, 0);
        EXPECT_EQ(painting_suspended, 0);
        EXPECT_EQ(raise_result_windows, 1);
        EXPECT_EQ(drawbusy, 0);
    }
    // Chooses the topology and clicks "Synthesize Filter" with automatic updates on.
    void synthesize(const std::string& topology, int code) {
        select(m->ActType, topology);
        refresh();
        ASSERT_EQ(active_impl_code, code);
        auto_update = saved_auto_ = 1;
        m->DrawActive->Click();
    }
    std::uint8_t saved_auto_ = 0;
    transfer_links saved_links_;
};

TEST_F(ActiveCommandTest, ThomasOneOpensItsWindowWithTheCircuit) {
    RecordingNoticeSink sink;
    synthesize("Thomas 1", 0);
    ASSERT_TRUE(sink.notices.empty()) << sink.notices[0].line1 << " / " << sink.notices[0].line2;
    TCirAct* w = m->Thomas1Window().get();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->Caption(), "Thomas 1 Active Filter");
    EXPECT_EQ(w->WindowNumber, 0);
    EXPECT_EQ(w->Current().val, 1);
    EXPECT_GE(w->Current().nbiq, 2);
    // The restore copy is the circuit as synthesised.
    EXPECT_EQ(w->Original().nbiq, w->Current().nbiq);
    EXPECT_EQ(w->Original().stages[1].R[1], w->Current().stages[1].R[1]);
    expect_bytes_back();

    // The netlist panel shows the circuit's netlist and is rewritten on a digits change.
    w->NetList->Click();
    ASSERT_TRUE(w->NetBox->Visible());
    EXPECT_FALSE(w->ExportFil->Visible());
    const netlist_graph_range range{minf, maxf, mint, maxt};
    const std::vector<std::string> lines = write_active_netlist(w->Current(), range);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(w->DataNet->Lines()->Count(), static_cast<int>(lines.size()));
    w->SigDig->SetText("7");
    EXPECT_EQ(w->Current().param.sigdig, 7);
    EXPECT_EQ(w->DataNet->Lines()->Count(), static_cast<int>(write_active_netlist(w->Current(), range).size()));
    EXPECT_TRUE(w->NetBox->Visible());
    w->CloseNet->Click();
    EXPECT_FALSE(w->NetBox->Visible());
    EXPECT_TRUE(w->ExportFil->Visible());

    // Digits: non-numbers read as 1, more than 20 as 20.
    w->SigDig->SetText("abc");
    EXPECT_EQ(w->Current().param.sigdig, 1);
    w->SigDig->SetText("25");
    EXPECT_EQ(w->SigDig->Text(), "20");
    EXPECT_EQ(w->Current().param.sigdig, 20);

    // Restore brings back the synthesised values and keeps the op-amp model choice.
    w->Current().stages[1].R[1] *= 2;
    w->Current().lM = 1;
    w->Current().LAmp = 1;
    w->ResDef1->Click();
    EXPECT_EQ(w->Current().stages[1].R[1], w->Original().stages[1].R[1]);
    EXPECT_EQ(w->Current().LAmp, 1);

    // Closing keeps Fit and the digits for the topology; a new synthesis takes them back.
    w->Zoom->SetChecked(true);
    w->SigDig->SetText("6");
    w->Close();
    m->DrawActive->Click();
    // The window may be a new one: the table holds the live one.
    w = m->Thomas1Window().get();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Zoom->Checked());
    EXPECT_EQ(w->SigDig->Text(), "6");
    w->Close();
}

// The painter puts the title two strip heights down; the window has three button rows.
TEST_F(ActiveCommandTest, TheTitleStartsBelowTheThirdButtonRow) {
    select(m->ActType, "Thomas 1");
    refresh();
    m->DrawActive->Click();
    TCirAct* w = m->Thomas1Window().get();
    ASSERT_NE(w, nullptr);
    formula_env().strip_height = 1;
    w->Repaint();
    Application()->ProcessMessages();
    EXPECT_GE(2 * formula_env().strip_height, w->Annotate->Top() + w->Annotate->Height());
}

// A low pass chosen after a band pass given by its corners, then the active page: the first
// "Synthesize Filter" builds the leap frog at the cut-off F1 shows, 3.01 dB down there as the
// Butterworth response 1 / sqrt(1 + (w/wc)^10) is. The class list's rebuild for the page read
// the hidden upper corner and moved the cut-off to the corners' geometric mean (1 GHz), so that
// the first run was refused ("The Circuit's Response Differs From the Design") and only the
// second, after the ladder's set-up had put the cut-off back, built the circuit.
TEST_F(ActiveCommandTest, ALowPassAfterACornerBandBuildsAtItsCutOffFirstTime) {
    RecordingNoticeSink sink;
    const auto choose = [](TRadioGroup* group, const char* item) {
        const int index = group->Items()->IndexOf(item);
        ASSERT_GE(index, 0) << item;
        group->SetItemIndex(index);  // the group's handler runs, as for a user's click
    };
    auto_update = 0;
    ASSERT_NO_FATAL_FAILURE(choose(m->FilImp, "Lumped"));
    ASSERT_NO_FATAL_FAILURE(choose(m->FilType, "Butterworth"));
    ASSERT_NO_FATAL_FAILURE(choose(m->HiLoPass, "Band Pass"));
    ASSERT_NO_FATAL_FAILURE(choose(m->BWcorners, "Corner Freqs"));
    m->Order->SetText("5");
    m->F1->SetText("800M");
    m->F2->SetText("1.25G");
    ASSERT_NO_FATAL_FAILURE(choose(m->HiLoPass, "Low Pass"));
    ASSERT_NO_FATAL_FAILURE(choose(m->FilImp, "Active"));
    ASSERT_NO_FATAL_FAILURE(choose(m->ActType, "Leap Frog"));
    ASSERT_EQ(active_impl_code, 7);
    m->DrawActive->Click();
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
    TCirAct* w = m->LeapFrogWindow().get();
    ASSERT_NE(w, nullptr);
    Actcir a = w->Current();
    ASSERT_EQ(a.val, 1);
    const long double wc = 800e6L * (lhz ? 2 * M_PI : 1.0);
    EXPECT_NEAR(a.param.cutfr, static_cast<double>(wc), 1e-9 * static_cast<double>(wc));
    const long double dc = abs(a.response_at(wc * 1e-4L));
    for (const long double x : {0.5L, 1.0L, 1.25L, 2.0L}) {
        const long double want = 1 / std::sqrt(1 + std::pow(x, 10.0L));
        EXPECT_NEAR(static_cast<double>(abs(a.response_at(wc * x)) / dc), static_cast<double>(want), 1e-6)
            << "at " << static_cast<double>(x) << " wc";
    }
}

// The transfer-function window's copy of G(s) is that window's: "Transfer Function" on one
// design, then a new design synthesised as an active filter computes G(s) without making the
// copy (the earlier design's mark is gone and stays gone), so no file of the new design holds one.
TEST_F(ActiveCommandTest, ASynthesisAfterTheTransferFunctionCommandMakesNoWindowCopy) {
    RecordingNoticeSink sink;
    auto_update = 0;
    m->Sdomain->Click();
    ASSERT_EQ(gslcl.val, 1);
    if (GSfunc) GSfunc->Close();
    m->Order->SetText("4");
    ASSERT_EQ(gslcl.val, 0);
    m->DrawActive->Click();
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
    ASSERT_NE(m->Thomas1Window().get(), nullptr);
    EXPECT_EQ(gs.val, 1);
    EXPECT_EQ(gslcl.val, 0);
    EXPECT_EQ(update_gs_copies, 0);
    m->Thomas1Window()->Close();
}

// The default design (Butterworth low pass of order 5 at 1 GHz) as a leap frog: the window
// opens with a complete chain, every stage holding parts.
TEST_F(ActiveCommandTest, LeapFrogOpensItsWindowWithTheCircuit) {
    RecordingNoticeSink sink;
    synthesize("Leap Frog", 7);
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
    TCirAct* w = m->LeapFrogWindow().get();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->Caption(), "Leap Frog Active Filter");
    const Actcir& a = w->Current();
    EXPECT_EQ(a.val, 1);
    EXPECT_EQ(a.leap, 1);
    ASSERT_GE(a.nbiq, 3);
    for (int k = 1; k <= a.nbiq; ++k) {
        bool parts = false;
        for (int i = 0; i < 27; ++i) parts = parts || a.stages[k].Rpres[i] || a.stages[k].Cpres[i];
        EXPECT_TRUE(parts) << "stage " << k;
    }
    // The chain's response is a fifth-order Butterworth: (|H(0)/H(jw)|^2 - 1) / w^10 is the same
    // constant at every frequency.
    Actcir probe = a;
    const long double h0 = abs(probe.response_at(cutfr * 1e-6L));
    ASSERT_GT(h0, 0.0L);
    long double first = 0.0L;
    for (const long double f : {0.5L, 0.7L, 1.0L, 1.5L, 3.0L}) {
        const long double x = cutfr * f;
        const long double h = abs(probe.response_at(x));
        ASSERT_GT(h, 0.0L);
        const long double k10 = ((h0 / h) * (h0 / h) - 1.0L) / powl(f, 10.0L);
        if (first == 0.0L) first = k10;
        EXPECT_NEAR(static_cast<double>(k10 / first), 1.0, 1e-6) << "at " << static_cast<double>(f) << " x cut-off";
    }
    expect_bytes_back();
    w->Close();
}

// A stop-band zero placed at the first ladder position breaks a leap-frog rule: the notice
// shows, no window opens, and with the zero moved the leap frog builds.
TEST_F(ActiveCommandTest, LeapFrogZeroRulesStopTheCommand) {
    RecordingNoticeSink sink;
    ASSERT_NE(AddZeros, nullptr);
    check(AddZeros->AutoSequence, false);
    set_zero(1, 3.0L * cutfr, 0.0L);
    iseq[1] = 1;
    synthesize("Leap Frog", 7);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].title, "Error");
    EXPECT_EQ(sink.notices[0].line1, "One or more of your zeros is sequenced too low");
    EXPECT_EQ(sink.notices[0].line2, "Go back and insure all manual zero locatins are greater than 1");
    EXPECT_FALSE(m->LeapFrogWindow());
    EXPECT_EQ(auto_update, saved_auto_);
    // Position 5 is the order: too high.
    iseq[1] = 5;
    m->DrawActive->Click();
    ASSERT_EQ(sink.notices.size(), 2u);
    EXPECT_EQ(sink.notices[1].line1, "One or more of your zeros is sequenced too high");
    EXPECT_FALSE(m->LeapFrogWindow());
    // Another topology is not checked: no zero rule speaks (Thomas 1 may refuse the design for
    // a reason of its own, a negative feed resistor of its notch stage).
    iseq[1] = 1;
    select(m->ActType, "Thomas 1");
    refresh();
    m->DrawActive->Click();
    for (std::size_t i = 2; i < sink.notices.size(); ++i)
        EXPECT_EQ(sink.notices[i].line1.find("sequenced"), std::string::npos) << sink.notices[i].line1;
    if (m->Thomas1Window()) m->Thomas1Window()->Close();
}

TEST_F(ActiveCommandTest, CodeWithoutWindowShowsThePlainNotice) {
    RecordingNoticeSink sink;
    active_impl_code = 9;
    auto_update = saved_auto_ = 1;
    // The command reads the code as the controls left it: keep the refresh from changing it.
    m->DrawActiveClick(m);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].title, "ERROR!");
    EXPECT_EQ(sink.notices[0].line1, "Unable to Synthesize Desired Filter");
    EXPECT_FALSE(sink.notices[0].has_line2);
    for (int k = 0; k < active_slots; ++k) EXPECT_FALSE(m->CirActWindows[k]) << k;
    expect_bytes_back();
}

TEST_F(ActiveCommandTest, FreezeMakesIndependentCopies) {
    RecordingNoticeSink sink;
    select(m->ActType, "Thomas 1");
    refresh();
    m->DrawActive->Click();
    TCirAct* w = m->Thomas1Window().get();
    ASSERT_NE(w, nullptr);
    w->Save->Click();
    TCirAct* f = m->FrozenCirAct[0].get();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Thomas 1 Active Filter --FROZEN");
    EXPECT_FALSE(f->Save->Visible());
    EXPECT_EQ(f->Current().nbiq, w->Current().nbiq);
    f->Current().stages[1].R[1] = 1.0L;
    EXPECT_NE(w->Current().stages[1].R[1], 1.0L);
    EXPECT_EQ(drawbusy, 0);
    f->Close();
    w->Close();
}

}  // namespace

namespace {

TEST_F(ActiveCommandTest, SwitchedCapacitorCascadeOpensItsWindow) {
    RecordingNoticeSink sink;
    impl("SwCap");
    select(m->SwitchType, "Cascade");
    refresh();
    ASSERT_EQ(active_impl_code, 10);
    m->DrawSwitch->Click();
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
    TCirAct* w = m->ScCascadeWindow().get();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "Cascade Switched Capacitor Filter");
    EXPECT_EQ(w->Current().val, 1);
    EXPECT_EQ(w->Current().lswitch, 1);
    EXPECT_GE(w->Current().nbiq, 2);
    // A switched-capacitor window offers no host export.
    EXPECT_EQ(w->ExportFil->Items()->Count(), 4);
    expect_bytes_back();
    w->Close();
}

}  // namespace

namespace {

// With the Thomas 1 and Sallen & Key windows open and "MFB" chosen, an automatic re-synthesis
// rebuilds both windows, Thomas 1 first, and "MFB" is chosen again.
TEST_F(ActiveCommandTest, AutomaticRebuildFollowsTheOpenWindows) {
    RecordingNoticeSink sink;
    for (const char* topology : {"Thomas 1", "Sallen && Key"}) {
        m->ActType->SetItemIndex(m->ActType->Items()->IndexOf(topology));
        m->DrawActive->Click();
    }
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
    ASSERT_TRUE(m->Thomas1Window() && m->Thomas1Window()->Visible());
    ASSERT_TRUE(m->SallenKeyWindow() && m->SallenKeyWindow()->Visible());
    m->ActType->SetItemIndex(m->ActType->Items()->IndexOf("MFB"));
    ASSERT_EQ(active_impl_code, 3);
    // Each rebuilt window gets a new time stamp: clear them to see which are rebuilt.
    m->Thomas1Window()->Current().timestamp[0] = '\0';
    m->SallenKeyWindow()->Current().timestamp[0] = '\0';
    auto_update = 1;
    m->AutoResynthActive();
    EXPECT_EQ(auto_update, 1);
    EXPECT_EQ(selected_text(m->ActType), "MFB");
    EXPECT_EQ(active_impl_code, 3);
    EXPECT_NE(m->Thomas1Window()->Current().timestamp[0], '\0');
    EXPECT_NE(m->SallenKeyWindow()->Current().timestamp[0], '\0');
    EXPECT_FALSE(m->MfbWindow());
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
    m->Thomas1Window()->Close();
    m->SallenKeyWindow()->Close();
}

}  // namespace

namespace {

// Leap frogs of both chain parities, with and without the sign inverter behind the chain, low,
// high and band pass: each window's circuit has the response of the design's G(s) up to one
// constant factor.
TEST_F(ActiveCommandTest, LeapFrogsFollowTheirTransferFunction) {
    for (const char* c : {"Low Pass", "High Pass", "Band Pass"}) {
        for (const char* t : {"Butterworth", "Chebyshev I"}) {
            for (int n : {3, 4, 5, 6, 7, 8}) for (const bool alt : {false, true}) {
                SCOPED_TRACE(std::string(c) + " " + t + " order " + std::to_string(n) + (alt ? " alternate" : ""));
                RecordingNoticeSink sink;
                cls(c);
                m->FilType->SetItemIndex(m->FilType->Items()->IndexOf(t));
                m->Order->SetText(std::to_string(n));
                select(m->ActType, "Leap Frog");
                refresh();
                check(m->LeapAlt, alt);
                ASSERT_EQ(active_impl_code, 7);
                m->DrawActive->Click();
                for (const notice& x : sink.notices) ADD_FAILURE() << x.title << ": " << x.line1 << " / " << x.line2;
                TCirAct* w = m->LeapFrogWindow().get();
                ASSERT_NE(w, nullptr);
                Actcir a = w->Current();
                EXPECT_EQ(a.val, 1);
                run_compute_continuous_transfer();
                ASSERT_EQ(gs.val, 1);
                std::vector<long double> xs;
                for (const long double f : {0.4L, 0.8L, 0.95L, 1.0L, 1.05L, 1.3L, 2.5L}) xs.push_back(cutfr * f);
                expect_constant_ratio(a, xs, [](long double x) { return abs(gs.evaluate(complexl(0.0L, x))); });
                w->Close();
            }
        }
    }
}

// High-pass leap frogs far below the band edges an earlier band design left in the block (the
// default 1 GHz ones): each is delivered, and its response is the fifth-order Butterworth high
// pass |H|^2 = 1 / (1 + (wc/w)^10) times one constant. They were refused as "The Circuit's
// Response Differs From the Design" when the delivery check swept up to a hundred times those
// stale edges, where only the op-amps' finite gain shows.
TEST_F(ActiveCommandTest, HighPassLeapFrogsBuildAtAnyCutOff) {
    struct row {
        const char* freq;
        long double hz;
        bool alt;
    };
    for (const row r : {row{"10k", 10e3L, false}, row{"10k", 10e3L, true}, row{"100k", 100e3L, false},
                        row{"1k", 1e3L, false}, row{"1G", 1e9L, false}}) {
        SCOPED_TRACE(std::string(r.freq) + (r.alt ? " alternate" : ""));
        RecordingNoticeSink sink;
        cls("High Pass");
        m->FilType->SetItemIndex(m->FilType->Items()->IndexOf("Butterworth"));
        m->Order->SetText("5");
        m->F1->SetText(r.freq);
        select(m->ActType, "Leap Frog");
        refresh();
        check(m->LeapAlt, r.alt);
        ASSERT_EQ(active_impl_code, 7);
        m->DrawActive->Click();
        for (const notice& x : sink.notices) ADD_FAILURE() << x.title << ": " << x.line1 << " / " << x.line2;
        TCirAct* w = m->LeapFrogWindow().get();
        ASSERT_NE(w, nullptr);
        Actcir a = w->Current();
        ASSERT_EQ(a.val, 1);
        const long double wc = r.hz * (lhz ? 2 * M_PI : 1.0);
        EXPECT_NEAR(a.param.cutfr, static_cast<double>(wc), 1e-9 * static_cast<double>(wc));
        const auto butterworth = [](long double x) { return 1 / std::sqrt(1 + std::pow(1 / x, 10.0L)); };
        const long double top = abs(a.response_at(wc * 30.0L)) / butterworth(30.0L);
        for (const long double x : {0.3L, 0.7L, 1.0L, 1.4L, 3.0L}) {
            EXPECT_NEAR(static_cast<double>(abs(a.response_at(wc * x)) / top), static_cast<double>(butterworth(x)), 1e-6)
                << "at " << static_cast<double>(x) << " wc";
        }
        w->Close();
    }
}

}  // namespace

namespace {

// A switched-capacitor cascade: the z-domain sections carry the continuous design's pole data
// and a gain each, and the window opens.
TEST_F(ActiveCommandTest, SwitchedCapacitorSectionsCarryTheContinuousData) {
    RecordingNoticeSink sink;
    impl("SwCap");
    select(m->SwitchType, "Cascade");
    refresh();
    m->DrawSwitch->Click();
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
    ASSERT_TRUE(m->ScCascadeWindow());
    ASSERT_GE(gzmp.npol, 3);
    for (int j = 1; j <= gzmp.npol; ++j) {
        const polys2l& s = gsmp.section[j];
        const bool pole = s.den.or >= 1 && s.den.co[0] != 0.0L;
        EXPECT_EQ(gzmp.wo[j], pole ? gsmp.wo[j] : -1.0L) << j;
        EXPECT_EQ(gzms.wo[j], gzmp.wo[j]) << j;
        EXPECT_EQ(gzmp.Q[j], s.den.or == 2 ? gsmp.Q[j] : -1.0L) << j;
        EXPECT_GT(gzmp.section[j].extra, 0.0L) << j;
    }
    // The prepared forms are not shown as the current G(z).
    EXPECT_EQ(gz.val, 0);
    m->ScCascadeWindow()->Close();
}

// An FIR switched-capacitor design opens its cascade window with the taps' sections.
// The page offers no ladder item ("Cascade", "Parallel" only), so code 12 arrives only as a
// value left in the design; the command then builds its window like the other two.
TEST_F(ActiveCommandTest, SwitchedCapacitorLadderCodeOpensItsOwnWindow) {
    RecordingNoticeSink sink;
    impl("SwCap");
    select(m->SwitchType, "Cascade");
    refresh();
    EXPECT_EQ(m->SwitchType->Items()->Count(), 2);
    active_impl_code = 12;
    auto_update = saved_auto_ = 1;
    m->DrawActiveClick(m);
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
    TCirAct* w = m->ScLadderWindow().get();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "Ladder Switched Capacitor Filter");
    EXPECT_EQ(w->Current().val, 1);
    EXPECT_EQ(w->Current().lswitch, 1);
    EXPECT_FALSE(m->ScCascadeWindow());
    expect_bytes_back();
    w->Close();
}

TEST_F(ActiveCommandTest, SwitchedCapacitorFirOpensItsWindow) {
    RecordingNoticeSink sink;
    impl("SwCap");
    select(m->SwitchType, "Cascade");
    refresh();
    check(m->SwFir, true);
    refresh();
    ASSERT_EQ(fir_mode, 1);
    m->DrawSwitch->Click();
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
    TCirAct* w = m->ScCascadeWindow().get();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Current().val, 1);
    EXPECT_GE(w->Current().nbiq, 1);
    EXPECT_LE(gzmp.npol, 100);
    for (int j = 1; j <= gzmp.npol; ++j) EXPECT_EQ(gzmp.wo[j], -1.0L) << j;
    // The circuit filters as the taps do, up to one constant.
    const long double T = sample_interval;
    std::vector<long double> xs;
    for (const long double f : {0.05L, 0.1L, 0.2L, 0.3L, 0.45L}) xs.push_back(f * 2.0L * 3.14159265358979323846L / T);
    expect_constant_ratio(w->Current(), xs, [T](long double x) {
        return abs(gzfir.evaluate_over_power(complexl(cosl(x * T), sinl(x * T))));
    });
    w->Close();
}

}  // namespace

namespace {

// Every topology's synthesised circuit, written as a design-file record under both of its
// window's prefixes, reads back to a circuit that writes the same bytes and answers with the
// same response.
TEST_F(ActiveCommandTest, SynthesisedCircuitsSurviveTheirDesignFileRecord) {
    struct topology {
        const char* page;
        const char* item;
        int code;
    };
    const topology all[] = {{"Active", "Thomas 1", 0}, {"Active", "Thomas 2", 1}, {"Active", "Sallen && Key", 2},
                            {"Active", "MFB", 3},      {"Active", "Parallel", 4}, {"Active", "GIC Biquad", 5},
                            {"Active", "Akerberg", 6}, {"Active", "Leap Frog", 7}, {"Active", "GIC Ladder", 8},
                            {"SwCap", "Cascade", 10},  {"SwCap", "Parallel", 11}};
    for (const topology& t : all) {
        SCOPED_TRACE(t.item);
        RecordingNoticeSink sink;
        impl(t.page);
        select(t.code >= 10 ? m->SwitchType : m->ActType, t.item);
        refresh();
        ASSERT_EQ(active_impl_code, t.code);
        (t.code >= 10 ? m->DrawSwitch : m->DrawActive)->Click();
        for (const notice& n : sink.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
        TCirAct* w = m->CirActWindows[static_cast<std::size_t>(t.code)].get();
        ASSERT_NE(w, nullptr);
        for (const std::string prefix : {"Tom1act", "Tom1act_def"}) {
            std::string first;
            calvera::file::write_active_record(first, prefix, w->Current());
            auto back = std::make_unique<Actcir>();
            calvera::file::start_active_record(*back);
            std::size_t at = 0;
            while (at < first.size()) {
                const std::size_t end = first.find('\n', at);
                if (auto line = calvera::file::split_design_line(std::string_view(first).substr(at, end - at)))
                    calvera::file::parse_active_key(*line, prefix, *back);
                at = end + 1;
            }
            calvera::file::validate(*back);
            std::string second;
            calvera::file::write_active_record(second, prefix, *back);
            EXPECT_EQ(first, second);
            Actcir original = w->Current();
            const long double top = t.code >= 10 ? 0.95L * 3.14159265358979323846L / sample_interval : 100.0L * cutfr;
            const long double bottom = top * 1e-4L;
            for (int i = 0; i < 200; ++i) {
                const long double x = bottom * powl(top / bottom, i / 199.0L);
                const complexl want = original.response_at(x);
                const complexl got = back->response_at(x);
                ASSERT_LE(static_cast<double>(abs(got - want)), 1e-12 * static_cast<double>(abs(want)) + 1e-300)
                    << prefix << " at " << static_cast<double>(x);
            }
        }
        w->Close();
    }
}

}  // namespace

namespace {

// A saved design carries each shown active window: its option block, both circuits and its
// place, under its position in the file's order (Leap Frog is the eighth).
TEST_F(ActiveCommandTest, SavedDesignsCarryTheOpenActiveWindows) {
    RecordingNoticeSink sink;
    synthesize("Leap Frog", 7);
    TCirAct* w = m->LeapFrogWindow().get();
    ASSERT_NE(w, nullptr);
    const std::string text = calvera::ui::current_design_text(*m);
    EXPECT_NE(text.find("\nActType=7\n"), std::string::npos);
    EXPECT_NE(text.find("\nLeapact_initsigdig="), std::string::npos);
    std::string record;
    calvera::file::write_active_record(record, "Leapact", w->Current());
    EXPECT_NE(text.find(record), std::string::npos);
    std::string reference;
    calvera::file::write_active_record(reference, "Leapact_def", w->Original());
    EXPECT_NE(text.find(reference), std::string::npos);
    EXPECT_NE(text.find("\nhactdem[8]=" + std::to_string(w->Height()) + "\n"), std::string::npos);
    EXPECT_EQ(text.find("Tom1act="), std::string::npos);
    // Every page option is written with no window open too.
    w->Close();
    const std::string closed = calvera::ui::current_design_text(*m);
    for (const char* key : {"\nOrout=", "\nTcaps=", "\nAquen=", "\nSWrout=", "\nSwAlias="})
        EXPECT_NE(closed.find(key), std::string::npos) << key;
    EXPECT_EQ(closed.find("Leapact="), std::string::npos);
}

}  // namespace

namespace {

// An opened design brings its active windows back with both circuits, and saves the same again.
TEST_F(ActiveCommandTest, OpenedDesignsReopenTheirActiveWindows) {
    RecordingNoticeSink sink;
    synthesize("Leap Frog", 7);
    TCirAct* w = m->LeapFrogWindow().get();
    ASSERT_NE(w, nullptr);
    // An edited value and a note, so that the two circuits differ.
    w->Current().stages[1].R[1] *= 1.5L;
    std::snprintf(w->Current().Annote1, sizeof w->Current().Annote1, "%s", "trimmed = by hand");
    auto current = std::make_unique<Actcir>(w->Current());
    auto original = std::make_unique<Actcir>(w->Original());
    const std::string saved = calvera::ui::current_design_text(*m);
    w->Close();
    ASSERT_FALSE(m->LeapFrogWindow() && m->LeapFrogWindow()->Visible());
    select(m->ActType, "Thomas 1");
    refresh();
    ASSERT_TRUE(m->read_filter_file(saved));
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
    TCirAct* back = m->LeapFrogWindow().get();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->Visible());
    EXPECT_EQ(back->Caption(), "Leap Frog Active Filter");
    EXPECT_EQ(back->Current().stages[1].R[1], current->stages[1].R[1]);
    EXPECT_EQ(std::string(back->Current().Annote1), "trimmed = by hand");
    EXPECT_EQ(back->Original().stages[1].R[1], original->stages[1].R[1]);
    EXPECT_EQ(back->Current().nbiq, current->nbiq);
    EXPECT_EQ(selected_text(m->ActType), "Leap Frog");
    EXPECT_EQ(active_impl_code, 7);
    // Every part of both circuits comes back (the window's display settings may change at show).
    for (int k = 0; k <= current->nbiq + 1; ++k) {
        for (int i = 0; i < astage::elements; ++i) {
            EXPECT_EQ(back->Current().stages[k].Rpres[i], current->stages[k].Rpres[i]) << k << ' ' << i;
            EXPECT_EQ(back->Current().stages[k].Cpres[i], current->stages[k].Cpres[i]) << k << ' ' << i;
            if (current->stages[k].Rpres[i]) { EXPECT_EQ(back->Current().stages[k].R[i], current->stages[k].R[i]); }
            if (current->stages[k].Cpres[i]) { EXPECT_EQ(back->Current().stages[k].C[i], current->stages[k].C[i]); }
            if (original->stages[k].Rpres[i]) { EXPECT_EQ(back->Original().stages[k].R[i], original->stages[k].R[i]); }
        }
    }
    back->Close();
}

}  // namespace

namespace {

// Print: a cancelled dialog prints nothing; a confirmed one prints one landscape page of
// "Active Circuits"; a printer that refuses the document leaves the window's printing byte clear.
TEST_F(ActiveCommandTest, PrintGoesToThePrinterInLandscape) {
    RecordingNoticeSink sink;
    synthesize("Thomas 1", 0);
    TCirAct* w = m->Thomas1Window().get();
    ASSERT_NE(w, nullptr);
    auto device = std::make_shared<RecordingPrintDevice>(600, TSize{1442, 2048});
    const std::shared_ptr<PrintDevice> saved_device = Printer()->Device();
    Printer()->SetDevice(device);
    bool confirm = false;
    std::uint8_t printing_seen = 0;
    const auto saved = set_print_dialog_responder([&](TPrintDialog&) {
        printing_seen = w->Printing;
        return confirm;
    });
    w->print->Click();
    EXPECT_EQ(printing_seen, 1);
    EXPECT_TRUE(device->documents.empty());
    EXPECT_EQ(w->Printing, 0);
    confirm = true;
    w->print->Click();
    ASSERT_EQ(device->documents.size(), 1u);
    EXPECT_EQ(device->documents[0].job.title, "Active Circuits");
    EXPECT_EQ(device->documents[0].job.orientation, poLandscape);
    EXPECT_TRUE(device->documents[0].ended);
    ASSERT_EQ(device->documents[0].pages.size(), 1u);
    EXPECT_FALSE(device->documents[0].pages[0].empty());
    EXPECT_EQ(w->Printing, 0);
    Printer()->SetDevice(nullptr);
    EXPECT_THROW(w->printClick(nullptr), EPrinter);
    EXPECT_EQ(w->Printing, 0);
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_EQ(drawbusy, 0);
    set_print_dialog_responder(saved);
    Printer()->SetDevice(saved_device);
    w->Close();
}

}  // namespace

namespace {

// A failure inside the command is reported with the command's failure point, and every byte the
// command set is back: automatic updates, the netlist refill byte, the paint hold and the raise
// flag. The failure comes from the transfer function's computation before the window phase, and
// from the s-plane window's state read by the ladder synthesis inside the window phase.
TEST_F(ActiveCommandTest, AFailureInsideTheCommandIsReportedAndGivesEveryByteBack) {
    static int calls = 0;
    static splane_window_state (*real_window)() = nullptr;
    for (const bool in_synthesis : {false, true}) {
        SCOPED_TRACE(in_synthesis ? "in the synthesis" : "before the window");
        RecordingNoticeSink sink;
        select(m->ActType, "Leap Frog");
        refresh();
        const transfer_links real = transfer_hooks;
        calls = 0;
        if (in_synthesis) {
            real_window = real.splane_window;
            // Only inside the window phase, where the netlist refill byte is set. The ladder
            // set-up writes the termination edits, whose handlers reset the design and so read
            // the window state too: they are detached, so that the failure comes from the
            // synthesis itself.
            m->GenResistor->OnChange = nullptr;
            m->LoadResistor->OnChange = nullptr;
            transfer_hooks.splane_window = []() -> splane_window_state {
                if (!refill_netlists) return real_window != nullptr ? real_window() : splane_window_state{};
                ++calls;
                throw std::runtime_error("window state failed");
            };
        } else {
            transfer_hooks.compute_continuous_transfer = [] {
                ++calls;
                throw std::runtime_error("transfer failed");
            };
        }
        gs.val = 0;
        ifailpont = 0;
        auto_update = saved_auto_ = 1;
        m->DrawActive->Click();
        transfer_hooks = real;
        ASSERT_GE(calls, 1) << "the failing step did not run";
        ASSERT_EQ(sink.reports.size(), 1u);
        EXPECT_EQ(sink.reports[0], active_command_failure_point);
        expect_bytes_back();
        if (m->LeapFrogWindow()) m->LeapFrogWindow()->Close();
        ifailpont = 0;
    }
}

}  // namespace

namespace {

// "Enable Hints" reaches the controls of every open active window.
TEST_F(ActiveCommandTest, HintsReachEveryActiveWindow) {
    RecordingNoticeSink sink;
    synthesize("Thomas 1", 0);
    synthesize("Leap Frog", 7);
    std::vector<TCirAct*> open;
    for (const auto& w : m->CirActWindows)
        if (w) open.push_back(w.get());
    ASSERT_EQ(open.size(), 2u);
    for (const bool on : {false, true, false}) {
        m->ApplyShowHints(on);
        for (TCirAct* w : open)
            for (TControl* c : std::initializer_list<TControl*>{w->print, w->Copy, w->NetList, w->Annotate, w->SigDig,
                                                               w->Zoom, w->ResDef1, w->Save, w->ExportFil, w->DataNet})
                EXPECT_EQ(c->ShowHint(), on) << w->Caption() << ' ' << c->Name();
    }
    for (TCirAct* w : open) w->Close();
}

}  // namespace

namespace {

// The item a design cannot use reads "--------------": with automatic updates on, choosing it
// closes the Leap Frog window quietly; with them off it asks for an implementation.
TEST_F(ActiveCommandTest, TheSeparatorItemClosesTheLeapFrogWindowOrAsks) {
    RecordingNoticeSink sink;
    synthesize("Leap Frog", 7);
    ASSERT_TRUE(m->LeapFrogWindow());
    cls("Band Stop");
    refresh();
    ASSERT_EQ(m->ActType->Items()->Strings(5), "--------------");
    {
        const std::uint8_t saved = controls_updating;
        controls_updating = 1;
        m->ActType->SetItemIndex(5);
        controls_updating = saved;
    }
    auto_update = 1;
    m->DrawActiveClick(m);
    EXPECT_TRUE(sink.notices.empty());
    EXPECT_FALSE(m->LeapFrogWindow() && m->LeapFrogWindow()->Visible());
    auto_update = 0;
    m->DrawActiveClick(m);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].title, "Error!");
    EXPECT_EQ(sink.notices[0].line1, "Select an Active Implementation.");
    EXPECT_FALSE(sink.notices[0].has_line2);
}

}  // namespace
namespace {

// An FIR of 201 taps keeps 101 sections after the merge (its zero pairs do not merge): more than
// the stage table takes, which the notice says.
TEST_F(ActiveCommandTest, TooLongAnFirIsRefusedWithItsReason) {
    RecordingNoticeSink sink;
    impl("SwCap");
    select(m->SwitchType, "Cascade");
    refresh();
    check(m->SwFir, true);
    refresh();
    m->Nataps->SetText("201");
    refresh();
    m->DrawSwitch->Click();
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, "Unable to Synthesize Desired Filter");
    EXPECT_EQ(sink.notices[0].line2, "Too Many Sections: Reduce the Filter Order");
    EXPECT_GT(gzmp.npol, 100);
    EXPECT_FALSE(m->ScCascadeWindow());
}

}  // namespace

namespace {

// A band stop built of notch stages alone (multiple feedback) has no stage that takes the gain:
// without "Final Gain Stage" the synthesis refuses it, the command closes the topology's window,
// says why, and every byte is back. (A synthesis refused for too many sections:
// TooLongAnFirIsRefusedWithItsReason.)
TEST_F(ActiveCommandTest, ARefusedSynthesisShowsItsNoticeAndLeavesNoWindow) {
    RecordingNoticeSink sink;
    cls("Band Stop");
    type("Butterworth");
    check(m->Afingain, false);
    refresh();
    ASSERT_NO_FATAL_FAILURE(synthesize("MFB", 3));
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].title, "ERROR!");
    EXPECT_EQ(sink.notices[0].line1, "Unable to Synthesize Desired Filter");
    EXPECT_NE(sink.notices[0].line2.find("Final Gain Stage"), std::string::npos) << sink.notices[0].line2;
    EXPECT_FALSE(m->CirActWindows[3]);
    expect_bytes_back();
    // With the final gain stage the same design is built and shown.
    sink.notices.clear();
    check(m->Afingain, true);
    refresh();
    ASSERT_NO_FATAL_FAILURE(synthesize("MFB", 3));
    EXPECT_TRUE(sink.notices.empty());
    ASSERT_TRUE(m->CirActWindows[3]);
    EXPECT_TRUE(m->CirActWindows[3]->Visible());
    expect_bytes_back();
    m->CirActWindows[3]->Close();
}

// What each synthesis result tells the user, on the page as the user set it: the boxes, the
// implementation and the design the failure notice reads. Most results come only from designs
// no small test reaches (a ladder with off-axis zeros, a switch rate below the band); the page's
// reading of them is the command's own part.
TEST_F(ActiveCommandTest, EachSynthesisResultShowsItsNoticeForThePage) {
    struct failure_case {
        const char* implementation;
        const char* topology;  // "Active Implementation" or "Switched Capacitor Implementation" item
        const char* filter_type;
        int result;
        bool absorb_first;
        bool absorb_second;
        const char* line1;
        const char* line2;  // nullptr: no second line
    };
    const char* const plain = "Unable to Synthesize Desired Filter";
    const failure_case cases[] = {
        {"Active", "Thomas 1", "Butterworth", 26, true, false, plain, "Too Many Sections: Reduce the Filter Order"},
        {"Active", "Thomas 1", "Butterworth", 24, true, false,
         "Unable to Synthesize Off-Axis Zeros With QIC Biquads and Ladders", nullptr},
        {"Active", "Thomas 1", "Butterworth", 25, true, false, "Unable to Synthesize Off-Axis Zeros With Leap Frogs",
         nullptr},
        {"SwCap", "Cascade", "Butterworth", 9, true, false, "Unable to Synthesize Desired Switched Capacitor Filter",
         "Check Your Switch Rate and Try Again"},
        {"Active", "GIC Ladder", "Butterworth", 7, true, false, "Unable to Synthesize Desired GIC Ladder Filter",
         "Try Entering a Smaller Bandwidth or a Different Active Implementation"},
        {"Active", "Thomas 1", "Butterworth", 11, true, false, "Unable to Synthesize Desired GIC Ladder Filter",
         "Try Autosequencing zeros or insure that all positions are even or all positions are odd."},
        {"Active", "Sallen && Key", "Butterworth", 9, true, false, plain,
         "Uncheck \"Absorb 1st Orders\" and Try Again"},
        {"Active", "MFB", "Butterworth", 9, false, true, plain, "Uncheck \"Absorb 2nd Orders\" and Try Again"},
        {"Active", "GIC Biquad", "Custom", 3, false, false, "Unable to Synthesize Desired GIC Biquad Filter",
         "GIC Biquad Filters May Not Realize Nonideal Notches"},
        {"Active", "Thomas 1", "Butterworth", 5, true, false, plain,
         "Try Lowering the Gain or Use a Different Active Implementation"},
        {"Active", "Thomas 1", "Butterworth", 6, true, false, plain, "Deselect \"Absorb 1st Orders\" and Try Again"},
        {"Active", "Thomas 1", "Butterworth", 9, false, false, plain, nullptr},
        {"Active", "Thomas 1", "Butterworth", 0, false, false, plain, nullptr},
    };
    for (const failure_case& c : cases) {
        SCOPED_TRACE(std::string(c.topology) + " / result " + std::to_string(c.result));
        impl(c.implementation);
        type(c.filter_type);
        const bool switched = std::string(c.implementation) == "SwCap";
        select(switched ? m->SwitchType : m->ActType, c.topology);
        check(m->Anofirst, c.absorb_first);
        check(m->Anosecond, c.absorb_second);
        check(m->Lanalog, false);
        refresh();
        const int code = active_impl_code;
        ASSERT_GE(code, 0);
        const notice n = active_command_rules::failure_notice(active_failure_inputs(*m, c.result, code));
        EXPECT_EQ(n.title, "ERROR!");
        EXPECT_EQ(n.line1, c.line1);
        EXPECT_EQ(n.has_line2, c.line2 != nullptr);
        if (c.line2 != nullptr) { EXPECT_EQ(n.line2, c.line2); }
    }
    check(m->Anofirst, true);
    type("Butterworth");
}

// A multi-band design whose band edges answer more than 2.5 % apart is refused with the
// multi-band notice; 1.5 % apart it passes. The circuit is the Thomas 1 low pass the button
// builds, given band edges where it answers with the share of its level.
TEST_F(ActiveCommandTest, MultiBandResponsesApartShowTheMultiBandNotice) {
    RecordingNoticeSink sink;
    synthesize("Thomas 1", 0);
    ASSERT_TRUE(sink.notices.empty());
    TCirAct* w = m->Thomas1Window().get();
    ASSERT_NE(w, nullptr);
    // Frequencies (rad/s) where the low pass answers with a given share of its low-frequency level.
    Actcir reference = w->Current();
    const long double low = 1e6L;
    const long double level = abs(reference.response_at(low));
    const auto where = [&](long double share) {
        long double a = low, b = 1e11L;
        for (int i = 0; i < 200; ++i) {
            const long double mid = std::sqrt(a * b);
            (abs(reference.response_at(mid)) > share * level ? a : b) = mid;
        }
        return a;
    };
    EXPECT_FALSE(multi_band_edges_apart(reference, 0));  // one band
    struct band_case {
        long double share;
        bool refused;
    };
    for (const band_case& c : {band_case{0.97L, true}, band_case{0.985L, false}}) {
        SCOPED_TRACE(static_cast<double>(c.share));
        const long double edge = where(c.share);
        ASSERT_GT(edge, low);
        Actcir multi = reference;
        multi.param.npass = 1;
        multi.param.cutfr = 1.0L;
        multi.param.ncpassN[1] = 1e6L;
        multi.param.ncpassN[2] = edge;
        EXPECT_EQ(multi_band_edges_apart(multi, 0), c.refused);
        EXPECT_FALSE(multi_band_edges_apart(multi, 10));  // switched-capacitor codes are not checked
    }
    w->Close();
}

}  // namespace

namespace {

// A design the user asks for and the program refuses leaves no window of an earlier design of
// the page's family open (the earlier circuit under the new entries would read as the result
// of what was typed); the frozen copy the user made stays, and the earlier entries again give
// their windows back. A field whose text is no number keeps them: the design still stands on
// the values kept (the typed-entry tests hold that on the shown window).
struct active_refusal {
    const char* name;
    bool switched;                // the switched-capacitor page (else the active page)
    void (*enter)(TMain&);        // the refused entry, as typed
    const char* line1;            // the one notice
};

void PrintTo(const active_refusal& r, std::ostream* os) { *os << r.name; }

void type_into(TEdit* edit, const char* text) {
    if (edit->Text() == text) edit->SetText(std::string(text) + " ");
    edit->SetText(text);
}

class RefusedActiveDesign : public ActiveCommandTest, public ::testing::WithParamInterface<active_refusal> {
protected:
    // The page's windows as the user opens them from the page's button, automatic updates off.
    void open(const active_refusal& r) {
        impl(r.switched ? "SwCap" : "Active");
        refresh();
        for (const char* topology : r.switched ? std::vector<const char*>{"Cascade", "Parallel"}
                                               : std::vector<const char*>{"Thomas 1", "Sallen && Key"}) {
            TRadioGroup* group = r.switched ? m->SwitchType : m->ActType;
            group->SetItemIndex(group->Items()->IndexOf(topology));
            (r.switched ? m->DrawSwitch : m->DrawActive)->Click();
        }
    }
    std::vector<int> codes(const active_refusal& r) const {
        return r.switched ? std::vector<int>{10, 11} : std::vector<int>{0, 2};
    }
};

TEST_P(RefusedActiveDesign, ClosesTheEarlierDesignsWindowsAndKeepsItsFrozenCopy) {
    const active_refusal& r = GetParam();
    RecordingNoticeSink sink;
    auto_update = 0;
    open(r);
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
    std::vector<TRef<TCirAct>> live;
    for (int code : codes(r)) {
        ASSERT_TRUE(m->CirActWindows[code] && m->CirActWindows[code]->Visible()) << code;
        live.emplace_back(m->CirActWindows[code].get());
    }
    TCirAct* last = live.back().get();
    last->Frequency->Click();
    const TRef<TFreqGraf> graph(last->FreqGraph.get());
    ASSERT_TRUE(graph);
    last->Save->Click();
    TRef<TCirAct> frozen;
    for (const TRef<TCirAct>& f : m->FrozenCirAct)
        if (f) frozen = f;
    ASSERT_TRUE(frozen);
    const std::string order = m->Order->Text(), band = m->F1->Text();

    sink.notices.clear();
    r.enter(*m);
    refresh();
    (r.switched ? m->DrawSwitch : m->DrawActive)->Click();
    Application()->ProcessMessages();
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, r.line1);
    for (std::size_t i = 0; i < live.size(); ++i)
        EXPECT_FALSE(live[i]) << "window " << codes(r)[i] << " destroyed, not only hidden";
    EXPECT_FALSE(graph) << "the response window goes with its window";
    ASSERT_TRUE(frozen);
    EXPECT_TRUE(frozen->Visible());
    EXPECT_EQ(auto_update, 0);

    // The earlier entries again: the windows come back with the earlier design.
    sink.notices.clear();
    zeros.or = 0;
    iseq[1] = 0;
    if (AddZeros != nullptr) {
        const std::uint8_t saved = controls_updating;
        controls_updating = 1;
        AddZeros->Zero[1]->SetText("");
        controls_updating = saved;
    }
    gs.val = 0;
    type_into(m->Order, order.c_str());
    type_into(m->F1, band.c_str());
    refresh();
    open(r);
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
    for (int code : codes(r)) {
        ASSERT_TRUE(m->CirActWindows[code]) << code;
        EXPECT_TRUE(m->CirActWindows[code]->Visible()) << code;
        EXPECT_EQ(m->CirActWindows[code]->Current().val, 1) << code;
    }
}

// An edit with automatic updates on re-runs the windows on screen; a re-run that is refused
// (an order above the limit) keeps them, as the lumped and line re-runs keep theirs.
TEST_F(ActiveCommandTest, ARefusedAutomaticRerunKeepsTheWindows) {
    RecordingNoticeSink sink;
    auto_update = 0;
    for (const char* topology : {"Thomas 1", "Sallen && Key"}) {
        m->ActType->SetItemIndex(m->ActType->Items()->IndexOf(topology));
        m->DrawActive->Click();
    }
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << ": " << n.line1 << " / " << n.line2;
    const TRef<TCirAct> thomas(m->Thomas1Window().get()), sallen(m->SallenKeyWindow().get());
    ASSERT_TRUE(thomas && sallen);
    auto_update = 1;
    sink.notices.clear();
    type_into(m->Order, "21");
    m->AutoResynthActive();
    EXPECT_FALSE(sink.notices.empty()) << "the re-runs were refused";
    ASSERT_TRUE(thomas);
    ASSERT_TRUE(sallen);
    EXPECT_TRUE(thomas->Visible());
    EXPECT_TRUE(sallen->Visible());
    EXPECT_EQ(auto_update, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedActiveDesign,
    ::testing::Values(
        active_refusal{"active_order_above_the_limit", false, [](TMain& m) { type_into(m.Order, "21"); },
                       "Maximum Allowable Order for Analog and IIR Filters is 20"},
        active_refusal{"switched_order_above_the_limit", true, [](TMain& m) { type_into(m.Order, "21"); },
                       "Maximum Allowable Order for Analog and IIR Filters is 20"},
        active_refusal{"active_leap_frog_zero_rule", false,
                       [](TMain& m) {
                           const std::uint8_t saved = controls_updating;
                           controls_updating = 1;
                           AddZeros->AutoSequence->SetChecked(false);
                           controls_updating = saved;
                           set_zero(1, 3.0L * cutfr, 0.0L);
                           iseq[1] = 1;
                           m.ActType->SetItemIndex(m.ActType->Items()->IndexOf("Leap Frog"));
                       },
                       "One or more of your zeros is sequenced too low"}),

    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
