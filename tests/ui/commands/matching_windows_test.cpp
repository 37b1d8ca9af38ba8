// The matching networks of "Synthesize Filter" in the running main window: the slots, captions
// and cascade of the "Lumped Matching Network n" windows, the windows of candidates not shown,
// the controls a matching window hides, and the whole command from the button with the panel's
// table typed in (picture matching_networks.png in the build folder).
#include <QImage>
#include <gtest/gtest.h>

#include <array>
#include <complex>
#include <memory>
#include <cmath>
#include <sstream>
#include <string>

#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "platform/forms_modal.h"
#include "platform/qt_mirror.h"
#include "support/ngspice_run.h"
#include "synth/matching_branch.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/main_window/main_state.h"
#include "ui/commands/passive_command_windows.h"
#include "ui/main_window/result_windows.h"
#include "../circuit_windows/lumped_window_fixture.h"
#include "../ui_test_support.h"

namespace {

using view = lumped_window_rules::view;

class MatchingWindowsTest : public LumpedWindowFixture {
protected:
    void SetUp() override {
        LumpedWindowFixture::SetUp();
        for (int k = 0; k < matching_work_circuits; ++k) {
            circuit& c = set_[k];
            c.nele = 2;
            c.val = 1;
            c.lzmode = 1;
            c.ntab = 0;
            c.zomega[0] = 1e6L;
            c.zs[0] = complexl(50, 0);
            c.zl[0] = complexl(10, 10);
            c.ori[1] = 0;
            c.ori[2] = 1;
            c.typ[1] = circuit::capacitor;
            c.typ[2] = circuit::inductor;
            c.siz[1] = 1e-9L * (k + 1);
            c.siz[2] = 1e-6L * (k + 1);
        }
    }
    void TearDown() override {
        Zmode = 0;
        Main->Zgrid->SetCells(0, 1, "");
        LumpedWindowFixture::TearDown();
    }
    static TCirDraw* window(int s) { return Main->CirDrawWindows[static_cast<std::size_t>(s)].get(); }
    static matching_outcome outcome(std::initializer_list<int> shown) {
        matching_outcome out;
        for (int k : shown) {
            out.shown[static_cast<std::size_t>(k)] = true;
            ++out.count;
        }
        return out;
    }
    static void expect_matching_controls_hidden(TCirDraw* w) {
        for (TControl* c : {static_cast<TControl*>(w->ResDef1), static_cast<TControl*>(w->Frequency),
                            static_cast<TControl*>(w->Time), static_cast<TControl*>(w->Balance),
                            static_cast<TControl*>(w->Balance2), static_cast<TControl*>(w->AmpEqu)})
            EXPECT_FALSE(c->Visible()) << c->Name();
    }
    std::unique_ptr<circuit[]> set_ = std::make_unique<circuit[]>(matching_work_circuits);
    RecordingNoticeSink sink_;
};

// Shown candidates 1, 3 and 4: captions count down from 3 as the slot falls; the window left
// in slot 2 is closed; slots 0 and 5..8 are not touched.
TEST_F(MatchingWindowsTest, CaptionsCountDownOverTheShownSlots) {
    TCirDraw* two = open_lumped_window(2, 2);
    TCirDraw* five = open_lumped_window(5, 5);
    ASSERT_NE(two, nullptr);
    ASSERT_NE(five, nullptr);
    Application()->ProcessMessages();
    show_matching_networks(set_.get(), outcome({1, 3, 4}));
    Application()->ProcessMessages();
    const std::array<const char*, 5> caption = {"", "Lumped Matching Network 1", "", "Lumped Matching Network 2",
                                                "Lumped Matching Network 3"};
    for (int k : {1, 3, 4}) {
        SCOPED_TRACE(k);
        TCirDraw* w = window(k);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->Visible());
        EXPECT_EQ(w->Caption(), caption[static_cast<std::size_t>(k)]);
        EXPECT_EQ(w->WindowNumber, k);
        // Whole copies of candidate k in the base, original and working records.
        for (const circuit* r : {&w->base_record(), &w->record(view::view_plain, 0), &w->record(view::view_plain, 1)}) {
            EXPECT_EQ(r->nele, 2);
            EXPECT_EQ(r->siz[2], set_[k].siz[2]);
            EXPECT_EQ(r->lzmode, 1);
        }
        EXPECT_EQ(w->base_record().nores, 1);
        expect_matching_controls_hidden(w);
    }
    EXPECT_TRUE(window(2) == nullptr || !window(2)->Visible());
    ASSERT_NE(window(5), nullptr);
    EXPECT_TRUE(window(5)->Visible());
    EXPECT_TRUE(sink_.notices.empty());
}

// Four new windows: slot 4 at the start of the cascade, each lower slot one step on. A second
// run with the same result reuses them in place.
TEST_F(MatchingWindowsTest, NewWindowsCascadeAndAreReusedInPlace) {
    Main->CloseResultWindows();
    show_matching_networks(set_.get(), outcome({1, 2, 3, 4}));
    Application()->ProcessMessages();
    std::array<TCirDraw*, 5> first{};
    std::array<int, 5> left{}, top{};
    for (int k = 1; k <= 4; ++k) {
        first[static_cast<std::size_t>(k)] = window(k);
        ASSERT_NE(window(k), nullptr);
        left[static_cast<std::size_t>(k)] = window(k)->Left();
        top[static_cast<std::size_t>(k)] = window(k)->Top();
    }
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(left[static_cast<std::size_t>(k)] - left[static_cast<std::size_t>(k + 1)], cascade_step) << k;
        EXPECT_EQ(top[static_cast<std::size_t>(k)] - top[static_cast<std::size_t>(k + 1)], cascade_step) << k;
    }
    set_[3].siz[2] = 7e-6L;
    show_matching_networks(set_.get(), outcome({1, 2, 3, 4}));
    Application()->ProcessMessages();
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(window(k), first[static_cast<std::size_t>(k)]) << k;
        EXPECT_EQ(window(k)->Left(), left[static_cast<std::size_t>(k)]) << k;
        EXPECT_EQ(window(k)->Top(), top[static_cast<std::size_t>(k)]) << k;
    }
    EXPECT_EQ(window(3)->record(view::view_plain, 0).siz[2], 7e-6L);
}

// A reused window whose netlist panel is open shows the netlist of the new network; a window
// whose panel is closed keeps it closed.
TEST_F(MatchingWindowsTest, AnOpenNetlistIsRefilled) {
    Main->CloseResultWindows();
    show_matching_networks(set_.get(), outcome({1, 2}));
    Application()->ProcessMessages();
    TCirDraw* w = window(2);
    ASSERT_NE(w, nullptr);
    w->NetListClick(w);
    ASSERT_TRUE(w->NetBox->Visible());
    const std::string before = w->DataNet->Text();
    EXPECT_EQ(before.find("7E-06"), std::string::npos);
    set_[2].siz[2] = 7e-6L;
    show_matching_networks(set_.get(), outcome({1, 2}));
    Application()->ProcessMessages();
    EXPECT_TRUE(w->NetBox->Visible());
    EXPECT_NE(w->DataNet->Text().find("7E-06"), std::string::npos) << w->DataNet->Text();
    EXPECT_FALSE(window(1)->NetBox->Visible());
    EXPECT_EQ(refill_netlists, 0);
}

// A "Lumped Filter" window in slot 2 takes the network over where it stands and loses the
// controls that have no meaning for a matching network.
TEST_F(MatchingWindowsTest, AFilterWindowIsTakenOverInPlace) {
    TCirDraw* w = open_lumped_window(2, 2);
    ASSERT_NE(w, nullptr);
    w->SetCaption("Lumped Filter 2");
    Application()->ProcessMessages();
    const int left = w->Left(), top = w->Top();
    show_matching_networks(set_.get(), outcome({2}));
    Application()->ProcessMessages();
    EXPECT_EQ(window(2), w);
    EXPECT_EQ(w->Caption(), "Lumped Matching Network 1");
    EXPECT_EQ(w->Left(), left);
    EXPECT_EQ(w->Top(), top);
    expect_matching_controls_hidden(w);
}

// No candidate shown: no window opens, the windows of slots 1..4 close, no notice.
TEST_F(MatchingWindowsTest, NothingShownOpensNothing) {
    TCirDraw* one = open_lumped_window(1, 1);
    ASSERT_NE(one, nullptr);
    Application()->ProcessMessages();
    show_matching_networks(set_.get(), outcome({}));
    Application()->ProcessMessages();
    EXPECT_TRUE(window(1) == nullptr || !window(1)->Visible());
    for (int k = 2; k <= 4; ++k) EXPECT_EQ(window(k), nullptr) << k;
    EXPECT_TRUE(sink_.notices.empty());
}

// The panel's table typed in, "Synthesize Filter" clicked: RS = 50 ohm and ZL = 10 + j10 ohm at
// 1 GHz give the two shunt-first L sections in slots 3 and 4, each presenting 50 ohm; the
// series-first form has no exact solution: its fitted networks (|rho| = 3/7 at best) match
// nothing, are not shown, and the notice names their form.
TEST_F(MatchingWindowsTest, TheButtonShowsTheMatchingNetworks) {
    // The program's own synthesis controls and stages.
    guard_.reset();
    Main->CloseResultWindows();
    Zmode = 1;
    Main->RadHz->SetItemIndex(1);
    Main->Zdef->SetItemIndex(1);
    Main->Nele->SetItemIndex(1);
    Main->Fseries->SetChecked(true);
    Main->Fshunt->SetChecked(true);
    const char* cells[] = {"1G", "50", "0", "10", "10"};
    for (int col = 0; col < 5; ++col) Main->Zgrid->SetCells(col, 1, cells[col]);
    Main->Zgrid->SetCells(0, 2, "");
    lhavecir = 0;
    Main->DrawCircuit->Click();
    Application()->ProcessMessages();
    ASSERT_EQ(sink_.notices.size(), 1u);
    EXPECT_EQ(sink_.notices[0], (notice{"NOTICE!", "The Series-Shunt Networks Cannot Match These Terminations",
                                        "Only the Networks That Match Are Shown", true}));
    EXPECT_TRUE(sink_.reports.empty());
    for (int k : {3, 4}) {
        SCOPED_TRACE(k);
        TCirDraw* w = window(k);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->Visible());
        EXPECT_EQ(w->Caption(), "Lumped Matching Network " + std::to_string(k - 2));
        const circuit& c = w->record(view::view_plain, 0);
        ASSERT_EQ(c.nele, 2);
        EXPECT_EQ(c.ori[1], 0);
        const std::complex<double> zin(static_cast<double>(c.zin[0].re), static_cast<double>(c.zin[0].im));
        EXPECT_LT(std::abs((zin - 50.0) / (zin + 50.0)), 1e-6);
        // The window's own analysis of its working circuit agrees.
        const complexl again = c.input_impedance_at_index(0);
        EXPECT_NEAR(static_cast<double>(again.re), 50.0, 1e-6);
        expect_matching_controls_hidden(w);
    }
    for (int k : {1, 2}) EXPECT_TRUE(window(k) == nullptr || !window(k)->Visible()) << k;
    // The span of the table is the design's pass band.
    EXPECT_DOUBLE_EQ(bw1, 6.283185307179586e9);
    EXPECT_EQ(bpass, 1);
    const QImage image = qt_widget(window(3))->grab().toImage();
    std::string path = CALVERA_BINARY_DIR;
    path.append("/matching_networks.png");
    EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
}

// A refused table ends the command with its notice and opens nothing.
TEST_F(MatchingWindowsTest, ARefusedTableOpensNothing) {
    // The program's own synthesis controls and stages.
    guard_.reset();
    Main->CloseResultWindows();
    Zmode = 1;
    Main->Zdef->SetItemIndex(1);
    Main->Nele->SetItemIndex(1);
    const char* cells[] = {"0", "50", "0", "10", "10"};
    for (int col = 0; col < 5; ++col) Main->Zgrid->SetCells(col, 1, cells[col]);
    lhavecir = 0;
    Main->DrawCircuit->Click();
    Application()->ProcessMessages();
    ASSERT_EQ(sink_.notices.size(), 1u);
    EXPECT_EQ(sink_.notices[0].title, "ERROR!");
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(window(k), nullptr) << k;
}

}  // namespace

namespace {

// "Touchstone S" of a matching network between impedance tables: the two-port is the network's
// own, referred to 50 ohm (no termination resistance to take it from), and the comments say the
// ends are tables. The network, a shunt capacitor at the source end and a series inductor, by
// its chain matrix [[1, Z], [Y, 1 + Y Z]] and the textbook conversion to S on r:
// S11 = (A + B/r - C r - D)/E, S21 = S12 = 2/E, S22 = (-A + B/r - C r + D)/E, E = A + B/r + C r + D.
TEST_F(MatchingWindowsTest, TouchstoneSOfANetworkBetweenTablesIsTheNetworksOwn) {
    show_matching_networks(set_.get(), outcome({1}));
    Application()->ProcessMessages();
    TCirDraw* w = window(1);
    ASSERT_TRUE(w != nullptr && w->Visible());
    calvera::testing::temp_folder folder;
    const std::string path = folder.file("net.s2p");
    FileDialogScript script;
    script.choose(path, 1);
    choose_lumped_export(w, "Touchstone S");
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_TRUE(sink_.notices.empty());
    const std::string text = calvera::testing::read_all(path);
    EXPECT_NE(text.find("! Terminations of the design: source an impedance table, load an impedance table\n"),
              std::string::npos)
        << text.substr(0, 300);
    EXPECT_NE(text.find("\n# HZ S MA R 50\n"), std::string::npos) << text.substr(0, 300);
    const double c = static_cast<double>(set_[1].siz[1]), l = static_cast<double>(set_[1].siz[2]), r = 50;
    std::istringstream in(text);
    int rows = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '!' || line[0] == '#') continue;
        std::istringstream d(line);
        double hz = 0, v[8] = {};
        d >> hz;
        for (double& x : v) d >> x;
        ASSERT_TRUE(d) << line;
        const double wr = 2 * M_PI * hz;
        const std::complex<double> y(0, wr * c), z(0, wr * l);
        const std::complex<double> a = 1.0, b = z, cc = y, dd = 1.0 + y * z;
        const std::complex<double> e = a + b / r + cc * r + dd;
        const std::complex<double> want[4] = {(a + b / r - cc * r - dd) / e, 2.0 / e, 2.0 / e,
                                              (-a + b / r - cc * r + dd) / e};  // 11, 21, 12, 22
        for (int k = 0; k < 4; ++k)
            EXPECT_LE(std::abs(std::polar(v[2 * k], v[2 * k + 1] * M_PI / 180.0) - want[k]), 1e-9) << hz << " " << k;
        ++rows;
    }
    EXPECT_GE(rows, 50);
}

}  // namespace
