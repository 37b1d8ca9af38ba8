// "Synthesize Filter" of the distributed pages in the running main window: a line filter's
// rules before the hand-off, the refresh-only second click and the run after a refused one,
// and the distributed matching networks from the matching panel's table in "Distributed
// Matching Network n" windows (pictures line_command_*.png in the build folder).
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "circuit/lines/records.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "platform/handler_guard.h"
#include "platform/qt_mirror.h"
#include "synth/passive_run.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/host_export/host_export_link.h"
#include "ui/host_export/orvex_page.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/result_windows.h"
#include "../circuit_windows/lumped_window_fixture.h"
#include "../ui_test_support.h"

namespace {

class LineCommandTest : public LumpedWindowFixture {
protected:
    void SetUp() override {
        LumpedWindowFixture::SetUp();
        saved_ = {TZo, TVo, PVo, TRo, TGo, Tnull, TSo, TRg, TRl};
        for (trn_init& o : trninit) o.clear();
        // The program's own synthesis controls and stages.
        guard_.reset();
        Main->CloseResultWindows();
    }
    void TearDown() override {
        for (TRef<TCirTline>& w : Main->CirTlineWindows) release_window(w);
        for (trn_init& o : trninit) o.clear();
        filling_result_windows = false;
        Zmode = 0;
        lhavetrn = 0;
        Main->ZTgrid->SetCells(0, 1, "");
        TZo = saved_[0], TVo = saved_[1], PVo = saved_[2], TRo = saved_[3], TGo = saved_[4], Tnull = saved_[5],
        TSo = saved_[6], TRg = saved_[7], TRl = saved_[8];
        pending_circuit_variant = 0;
        pending_line_window_number = 0;
        LumpedWindowFixture::TearDown();
    }
    static void pick(TRadioGroup* group, const std::string& item) {
        const int index = group->Items()->IndexOf(item);
        ASSERT_GE(index, 0) << item;
        group->SetItemIndex(index);
    }
    // A 5th-order Butterworth low pass at 1 GHz on the distributed page, its inductor lines
    // as wide as the page sets them (0.1 substrate heights, 107 ohm on the default alumina).
    static void line_filter() {
        ASSERT_NO_FATAL_FAILURE(pick(Main->FilImp, "Distrib"));
        ASSERT_NO_FATAL_FAILURE(pick(Main->FilType, "Butterworth"));
        Main->RefreshControls();
        Main->Order->SetText("5");
        Main->F1->SetText("1G");
    }
    static void click() {
        Main->DrawTrans->Click();
        Application()->ProcessMessages();
    }
    static TCirTline* window(int s) { return Main->CirTlineWindows[static_cast<std::size_t>(s)].get(); }
    // The matching panel on "Distrib" with the table's rows.
    static void matching_panel(int nele_item, std::initializer_list<std::array<const char*, 3>> rows) {
        line_filter();
        Zmode = 1;
        Main->RefreshControls();
        Main->RadHz->SetItemIndex(1);
        Main->Zdef->SetItemIndex(1);
        Main->Nele->SetItemIndex(nele_item);
        Main->Fseries->SetChecked(true);
        Main->Fshunt->SetChecked(true);
        Main->Type1->SetChecked(true);
        Main->ETZo->SetText("50");
        Main->ETVo->SetText("1");
        Main->PhysType->SetItemIndex(0);
        Main->Zstubend->SetItemIndex(1);
        int r = 1;
        for (const auto& row : rows) {
            for (int c = 0; c < 3; ++c) Main->ZTgrid->SetCells(c, r, row[static_cast<std::size_t>(c)]);
            ++r;
        }
        Main->ZTgrid->SetCells(0, r, "");
    }
    void save(TCirTline* w, const char* name) {
        const QImage image = qt_widget(w)->grab().toImage();
        std::string path = CALVERA_BINARY_DIR;
        path.append("/line_command_").append(name).append(".png");
        EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
    }
    RecordingNoticeSink sink_;
    std::array<long double, 9> saved_{};
};

// The rules run before the hand-off: a quarter-length frequency at the cut-off is refused with
// its notice and nothing is synthesised; once it is mended the filter windows open, and a
// second click without a change only redraws them (no rule runs: a refused speed is not seen).
TEST_F(LineCommandTest, RulesThenHandOffThenRefreshOnly) {
    ASSERT_NO_FATAL_FAILURE(line_filter());
    // Lines without a medium: the quarter-length frequency is set by hand.
    Main->PhysType->SetItemIndex(0);
    Main->ETSetAlias->SetChecked(true);
    Main->ETnull->SetText("1G");
    Main->RefreshControls();
    ASSERT_TRUE(Main->ETnull->Visible());
    click();
    ASSERT_EQ(sink_.notices.size(), 1u);
    EXPECT_EQ(sink_.notices[0].line1, "Alias frequency must be greater");
    EXPECT_EQ(window(1), nullptr);
    EXPECT_EQ(lhavetrn, 0);

    sink_.notices.clear();
    Main->ETnull->SetText("4G");
    Main->RefreshControls();
    click();
    for (const notice& n : sink_.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
    ASSERT_NE(window(1), nullptr);
    EXPECT_TRUE(window(1)->Visible());
    EXPECT_EQ(window(1)->Caption(), "Distributed Filter 1");
    EXPECT_EQ(lhavetrn, 1);
    EXPECT_EQ(dist_terminations, 0);
    // The page's terminations, the line impedance with them.
    EXPECT_EQ(TZo, parse_value(Main->ETRl->Text()));

    const long double speed = TVo;
    TVo = 0;
    click();
    EXPECT_TRUE(sink_.notices.empty());
    EXPECT_TRUE(window(1)->Visible());
    TVo = speed;
}

// A design the line rules refuse leaves no distributed window of the earlier design open (its
// circuit would stand as the result of the refused entries); the frozen copy stays, and the
// mended entry opens the windows again.
TEST_F(LineCommandTest, ARefusalByTheLineRulesClosesTheEarlierWindows) {
    ASSERT_NO_FATAL_FAILURE(line_filter());
    Main->PhysType->SetItemIndex(0);
    Main->ETSetAlias->SetChecked(true);
    Main->ETnull->SetText("4G");
    Main->RefreshControls();
    click();
    for (const notice& n : sink_.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
    ASSERT_NE(window(1), nullptr);
    const TRef<TCirTline> earlier(window(1));
    earlier->Frequency->Click();
    const TRef<TFreqGraf> graph(earlier->FreqGraph.get());
    ASSERT_TRUE(graph);
    earlier->Freeze->Click();
    TRef<TCirTline> frozen;
    for (const TRef<TCirTline>& f : Main->FrozenCirTline)
        if (f) frozen = f;
    ASSERT_TRUE(frozen);

    Main->ETnull->SetText("1G");
    Main->RefreshControls();
    click();
    ASSERT_EQ(sink_.notices.size(), 1u);
    EXPECT_EQ(sink_.notices[0].line1, "Alias frequency must be greater");
    EXPECT_FALSE(earlier) << "destroyed, not only hidden";
    for (int s = 1; s <= 8; ++s) EXPECT_EQ(window(s), nullptr) << s;
    EXPECT_FALSE(graph);
    ASSERT_TRUE(frozen);
    EXPECT_TRUE(frozen->Visible());

    sink_.notices.clear();
    Main->ETnull->SetText("4G");
    Main->RefreshControls();
    click();
    for (const notice& n : sink_.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
    ASSERT_NE(window(1), nullptr);
    EXPECT_TRUE(window(1)->Visible());
}

// A run the passive command refuses shows no line window: the next click runs the command
// again instead of refreshing nothing.
TEST_F(LineCommandTest, ARefusedHandOffLeavesTheResultsStale) {
    ASSERT_NO_FATAL_FAILURE(line_filter());
    // Neither first element ticked, as a design read from a file may leave it: the rules refuse.
    for (TCheckBox* box : {Main->Fshunt, Main->Fseries, Main->Tshunt, Main->Tseries}) {
        box->OnClick = nullptr;
        box->SetChecked(false);
    }
    click();
    click();
    ASSERT_EQ(sink_.notices.size(), 2u);
    for (const notice& n : sink_.notices) EXPECT_EQ(n.line1, "You Must Select a Shunt or Series First Stub");
    EXPECT_EQ(lhavetrn, 0);
    EXPECT_EQ(dist_terminations, 0);
    EXPECT_EQ(sink_.notices.size(), 2u);
}

// Three elements at two points: four windows captioned 4..1 in slots 4..1. Then one element at
// one point (load 100 ohm to the 50 ohm line, shorted stubs): the closed form designs
// sub-designs 1 and 2 only, slots 2 and 1 are captioned 2 and 1, each network presents 50 ohm
// at its input, and the windows of slots 3 and 4 from the earlier run close.
TEST_F(LineCommandTest, MatchingNetworksFromThePanel) {
    ASSERT_NO_FATAL_FAILURE(matching_panel(2, {{"1G", "100", "10"}, {"1.2G", "80", "0"}}));
    click();
    for (const notice& n : sink_.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
    for (int k = 4; k >= 1; --k) {
        SCOPED_TRACE(k);
        TCirTline* w = window(k);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->Visible());
        EXPECT_EQ(w->Caption(), "Distributed Matching Network " + std::to_string(k));
        EXPECT_EQ(w->WindowNumber, k);
        EXPECT_EQ(w->trn().Ns, 3);
        EXPECT_EQ(w->trn().lzmode, 1);
        EXPECT_FALSE(w->Frequency->Visible());
        EXPECT_FALSE(w->Time->Visible());
        EXPECT_FALSE(w->ResDef1->Visible());
        EXPECT_FALSE(w->Balance->Visible());
        // All five blocks hold the network: none is left from an earlier design.
        for (int b = 0; b < 5; ++b) {
            EXPECT_EQ(w->block(b).Ns, 3) << b;
            EXPECT_EQ(w->block(b).seg[2].So, w->trn().seg[2].So) << b;
        }
    }
    EXPECT_EQ(bpass, 1);
    EXPECT_EQ(Zmode, 1);
    // New windows take the cascade places 0..3 in slot order 4..1.
    for (int k = 4; k >= 2; --k) {
        EXPECT_LT(window(k)->Left(), window(k - 1)->Left()) << k;
        EXPECT_LT(window(k)->Top(), window(k - 1)->Top()) << k;
    }
    save(window(4), "matching3");
    // An open netlist panel follows the next network.
    window(1)->NetListClick(nullptr);
    ASSERT_TRUE(window(1)->NetBox->Visible());
    const std::string three = window(1)->DataNet->Text();
    EXPECT_NE(three.find("Tessaly Matching Network"), std::string::npos);
    // So does an open host-export page.
    TOrvexpage* page = calvera::ui::open_line_export_page(*window(1));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->Visible());
    ASSERT_NE(page->window_lines[0], nullptr);
    EXPECT_EQ(page->window_lines[0]->Ns, 3);

    sink_.notices.clear();
    ASSERT_NO_FATAL_FAILURE(matching_panel(0, {{"1G", "100", "0"}}));
    click();
    for (const notice& n : sink_.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
    for (int k : {1, 2}) {
        SCOPED_TRACE(k);
        TCirTline* w = window(k);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->Visible());
        EXPECT_EQ(w->Caption(), "Distributed Matching Network " + std::to_string(k));
        transline& t = w->trn();
        ASSERT_EQ(t.Ns, 1);
        EXPECT_EQ(t.seg[0].So, 0);
        const auto z = t.input_impedance_at_index(0);
        ASSERT_TRUE(z.has_value());
        EXPECT_LT(abs((*z - complexl(50, 0)) / (*z + complexl(50, 0))), 1e-12L);
    }
    for (int k : {3, 4}) EXPECT_TRUE(window(k) == nullptr || !window(k)->Visible()) << k;
    EXPECT_TRUE(window(1)->NetBox->Visible());
    EXPECT_NE(window(1)->DataNet->Text(), three);
    ASSERT_TRUE(window(1)->OrvexPage && window(1)->OrvexPage->Visible());
    ASSERT_NE(window(1)->OrvexPage->window_lines[0], nullptr);
    EXPECT_EQ(window(1)->OrvexPage->window_lines[0]->Ns, 1);
    EXPECT_EQ(window(1)->OrvexPage->window_lines[0]->seg[0].So, 0);
    EXPECT_NE(window(1)->DataNet->Text().find("Tessaly Matching Network"), std::string::npos);
    // The panel's netlist runs as written: the source on node 1 behind its resistance, the
    // stub and the line from the input node 2 (not from ground), the table's load on the
    // line's far node 3, and an AC sweep.
    const std::string net = window(1)->DataNet->Text();
    for (const char* line : {"V1 1 0 AC 1", "Rg 1 2 50", "T1S1 2 0 ", "Tseg0 2 0 3 0 ", "VRl 3 Rla 0", ".AC DEC 200 "})
        EXPECT_NE(net.find(line), std::string::npos) << line << '\n' << net;
}

// With automatic updates on, an order edit re-synthesises the open line windows; with them off
// it only marks the line results stale.
TEST_F(LineCommandTest, AnOrderEditResynthesisesTheOpenLineWindows) {
    ASSERT_NO_FATAL_FAILURE(line_filter());
    click();
    ASSERT_NE(window(1), nullptr);
    const int before = window(1)->trn().Ns;
    EXPECT_EQ(lhavetrn, 1);
    {
        byte_guard automatic(auto_update, std::uint8_t{0});
        Main->Order->SetText("3");
        Application()->ProcessMessages();
    }
    EXPECT_EQ(lhavetrn, 0);
    EXPECT_EQ(window(1)->trn().Ns, before);
    {
        byte_guard automatic(auto_update, std::uint8_t{1});
        Main->Order->SetText("7");
        Application()->ProcessMessages();
        EXPECT_EQ(auto_update, 1);
    }
    for (const notice& n : sink_.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
    EXPECT_EQ(norder, 7);
    EXPECT_GT(window(1)->trn().Ns, before);
    EXPECT_TRUE(window(1)->Visible());
    EXPECT_EQ(lhavetrn, 1);
}

// A variant whose lines cannot be built is dropped: with inductor lines 0.25 h wide (84 ohm on
// the default alumina) no line presents the 100 ohm middle inductor of a 7th-order Butterworth,
// no window opens and the notice says why. The page's own 0.1 h (107 ohm) builds it, and the
// filter meets its 3.01 dB edge.
TEST_F(LineCommandTest, AnUnrealisableVariantIsDroppedWithItsReason) {
    ASSERT_NO_FATAL_FAILURE(line_filter());
    byte_guard by_hand(auto_update, std::uint8_t{0});
    Main->Order->SetText("7");
    ASSERT_EQ(Main->ETresval->Text(), "0.1");
    Main->ETresval->SetText("0.25");
    Main->RefreshControls();
    click();
    ASSERT_EQ(sink_.notices.size(), 1u);
    EXPECT_EQ(sink_.notices[0].title, "No Distributed Filters Found");
    EXPECT_EQ(sink_.notices[0].line1, "that meet your design requirements");
    EXPECT_NE(sink_.notices[0].line2.find("cannot present the 100 Ohm of its inductor"), std::string::npos)
        << sink_.notices[0].line2;
    for (int k = 1; k <= 8; ++k) EXPECT_TRUE(window(k) == nullptr || !window(k)->Visible()) << k;

    Main->ETresval->SetText("0.1");
    Main->RefreshControls();
    sink_.notices.clear();
    click();
    for (const notice& n : sink_.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
    int shown = 0;
    for (int k = 1; k <= 8; ++k) {
        if (window(k) == nullptr || !window(k)->Visible()) continue;
        ++shown;
        auto ideal = std::make_unique<transline>(window(k)->trn());
        ideal->nores = 1;
        ideal->model_switch = 1;
        const long double edge = -20.0L * std::log10(2.0L * std::sqrt(static_cast<long double>(ideal->rg / ideal->rl))
                                                     * abs(ideal->transfer_at(ideal->param.cutfr)));
        EXPECT_NEAR(static_cast<double>(edge), 10.0 * std::log10(2.0), 0.05) << k;
    }
    EXPECT_GE(shown, 1);
}

// While the main window is being created a click does nothing, in both branches.
TEST_F(LineCommandTest, NothingRunsWhileTheWindowIsCreated) {
    for (std::uint8_t matching : {0, 1}) {
        ASSERT_NO_FATAL_FAILURE(matching_panel(0, {{"0", "100", "0"}}));
        Zmode = matching;
        Tnull = 0;
        {
            byte_guard starting(startup_pending, std::uint8_t{1});
            click();
        }
        EXPECT_TRUE(sink_.notices.empty()) << int{matching};
        EXPECT_EQ(window(1), nullptr) << int{matching};
    }
}

// The matching table's refusals end the command with their notice and open nothing.
TEST_F(LineCommandTest, RefusedMatchingTablesOpenNothing) {
    struct row {
        int nele_item;
        const char* tele;
        const char* freq;
        const char* line1;
    };
    const row rows[] = {
        {3, "11", "1G", "Maximum No. of Stubs is 10"},
        {3, "0", "1G", "The Number of Elements Must be at Least 1"},
        {0, "", "0", "The Frequency in Row 1 is not Above Zero"},
        {0, "", "", "No Frequency Points Entered"},
    };
    for (const row& r : rows) {
        sink_.notices.clear();
        ASSERT_NO_FATAL_FAILURE(matching_panel(r.nele_item, {{r.freq, "100", "0"}}));
        Main->Tele->SetText(r.tele);
        click();
        ASSERT_EQ(sink_.notices.size(), 1u) << r.line1;
        EXPECT_EQ(sink_.notices[0].line1, r.line1);
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(window(k), nullptr) << k;
    }
    sink_.notices.clear();
    ASSERT_NO_FATAL_FAILURE(matching_panel(0, {{"1G", "100", "0"}}));
    Main->ETZo->SetText("0");
    click();
    ASSERT_EQ(sink_.notices.size(), 1u);
    EXPECT_EQ(sink_.notices[0].line1, "Line Zo Must be Greater Than Zero");
}

}  // namespace

namespace {

// In host-link mode every circuit window offers "Tavik >" under its Export list whenever no
// panel covers them: the window a page's first "Synthesize Filter" opens, and the same window
// reused by the next run for another design (with its netlist panel open meanwhile: hidden with
// the panel, back when it closes).
enum class family { lumped, distributed, active };

class HostButtonInReusedWindows : public LineCommandTest, public ::testing::WithParamInterface<family> {
protected:
    void TearDown() override {
        for (TRef<TCirAct>& w : Main->CirActWindows) release_window(w);
        Main->host_link_mode = false;
        LineCommandTest::TearDown();
    }
    static TCirFrame* shown_window(family f) {
        switch (f) {
            case family::lumped: return Main->CirDrawWindows[1].get();
            case family::distributed: return Main->CirTlineWindows[1].get();
            case family::active: return Main->CirActWindows[0].get();
        }
        return nullptr;
    }
    static void synthesize(family f) {
        (f == family::lumped ? Main->DrawCircuit : f == family::distributed ? Main->DrawTrans : Main->DrawActive)
            ->Click();
        Application()->ProcessMessages();
    }
};

// The reused lumped window holds the ladder of the new design, not the earlier one: its parts
// are the doubly terminated Butterworth prototype of that order between 50 ohm at 1 GHz, from
// the closed form g_k = 2 sin((2k - 1) pi / 2n) (L = g r / w, C = g / (r w)).
void expect_butterworth_ladder(const circuit& c, int n) {
    const double r = 50, w = 2 * M_PI * 1e9;
    int k = 0;
    for (int i = 1; i <= c.nele; ++i) {
        if (c.typ[i] != circuit::inductor && c.typ[i] != circuit::capacitor) continue;
        ++k;
        const double g = 2 * std::sin((2 * k - 1) * M_PI / (2 * n));
        const double expected = c.typ[i] == circuit::inductor ? g * r / w : g / (r * w);
        EXPECT_LE(std::fabs(static_cast<double>(c.siz[i]) / expected - 1), 1e-9) << "element " << k;
    }
    EXPECT_EQ(k, n);
}

std::string family_name(family f) {
    return f == family::lumped ? "Lumped" : f == family::distributed ? "Distributed" : "Active";
}

TEST_P(HostButtonInReusedWindows, ShowsInTheFreshAndTheReusedWindow) {
    const family f = GetParam();
    Main->host_link_mode = true;
    ASSERT_NO_FATAL_FAILURE(line_filter());
    ASSERT_NO_FATAL_FAILURE(pick(Main->FilImp, f == family::lumped ? "Lumped" : f == family::distributed ? "Distrib" : "Active"));
    if (f == family::active) ASSERT_NO_FATAL_FAILURE(pick(Main->ActType, "Thomas 1"));
    Main->RefreshControls();
    synthesize(f);
    for (const notice& n : sink_.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
    const TRef<TCirFrame> fresh(shown_window(f));
    ASSERT_TRUE(fresh);
    ASSERT_TRUE(fresh->Visible());
    EXPECT_TRUE(fresh->Tavikdirect->Visible()) << "fresh window";
    EXPECT_EQ(fresh->Tavikdirect->Top(), fresh->ExportFil->Top() + fresh->ExportFil->Height() + 2);

    for (const char* order : {"7", "3"}) {
        SCOPED_TRACE(order);
        const bool netlist = std::string(order) == "3";
        if (netlist) fresh->NetList->Click();
        Main->Order->SetText(order);
        Main->RefreshControls();
        synthesize(f);
        for (const notice& n : sink_.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
        ASSERT_TRUE(fresh) << "the window is reused, not replaced";
        ASSERT_EQ(shown_window(f), fresh.get());
        EXPECT_TRUE(fresh->Visible());
        EXPECT_EQ(fresh->Tavikdirect->Visible(), !netlist) << "reused window";
        if (f == family::lumped) expect_butterworth_ladder(*static_cast<TCirDraw*>(fresh.get())->Working, std::stoi(order));
        if (netlist) {
            fresh->NetList->Click();
            Application()->ProcessMessages();
            EXPECT_FALSE(fresh->NetBox->Visible());
            EXPECT_TRUE(fresh->Tavikdirect->Visible()) << "netlist closed";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Families, HostButtonInReusedWindows,
                         ::testing::Values(family::lumped, family::distributed, family::active),
                         [](const auto& info) { return family_name(info.param); });

}  // namespace
