// The design panel's distributed view on the real main window with a microstrip hairpin band
// pass: every action on the view reaches the hidden distributed window behind a guard and ends
// in the follow-up of its row; the refresh copies the window's controls back onto the view; the
// view's exports, netlist and clipboard give what the window gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "circuit/lines/records.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "export/distributed_netlist.h"
#include "file/sonnet_options.h"
#include "numeric/notice.h"
#include "paint/graphics_form.h"
#include "platform/canvas_recording.h"
#include "platform/controls_reading.h"
#include "platform/forms_modal.h"
#include "platform/handler_guard.h"
#include "platform/images.h"
#include "platform/printer.h"
#include "platform/clipboard.h"
#include "ui/circuit_windows/circuit_window_common.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/dialogs/landing_frame.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/result_windows.h"
#include "ui/vanter/distributed_view.h"
#include "ui/vanter/panel_links.h"
#include "ui/vanter/panel_views.h"
#include "ui/vanter/vanter_panel.h"
#include "../ui_test_support.h"
#include "panel_fixture.h"
#include "support/ngspice_run.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace distributed_view_test_file {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so two missing files would compare equal.
// A caller comparing two files must first check that one of them has content, as the DXF test
// does. Binary mode keeps line endings as written, so comparisons are byte for byte.
std::string file_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Fixture with a hairpin design already standing in the panel. It replaces process-wide hooks (the
// clipboard picture writer and the panel's link set), and its tests change the Sonnet settings, so
// the earlier value of each is held in a member and put back in TearDown.
class DistributedViewTest : public VanterPanelFixture {
protected:
    // The links are saved after install_vanter_views, so the saved set already holds the installed
    // prepare_views, which start_log later wraps. Saved any earlier, the wrapper would call
    // whatever stood there before the installation.
    void SetUp() override {
        VanterPanelFixture::SetUp();
        calvera::ui::install_vanter_views();
        saved_links_ = calvera::ui::vanter_links;
        // The replacement writer counts the pictures and still hands them to the clipboard, so a
        // test can check both how often a copy was made and what arrived there.
        saved_writer_ = set_clipboard_picture_writer([this](TPicture* p) {
            ++pictures;
            Clipboard()->Assign(p);
        });
        // A microstrip hairpin band pass, as the panel designs it.
        select(Main->FilImp, "Distrib");
        select(Main->HiLoPass, "Band Pass");
        Main->PhysType->SetItemIndex(2);
        open_past_refused_first_design(sink.notices);
        const int hairpin = index_of_text(panel().TopoTrnSelect, "Hairpin Resonators");
        // A failed assertion here ends SetUp and gtest then skips the test body, so the tests may
        // use window() and view() without testing them for null again.
        ASSERT_GE(hairpin, 0);
        panel().TopoTrnSelect->SetItemIndex(hairpin);
        // A 5 % band. Its coupled sections get no width or gap (no coupled-line geometry is
        // computed), so the export tests below use a layout of single lines.
        panel().BandPassRequire->SetCells(1, 2, "50 MHz");
        panel().Butter_Basic->Click();
        ASSERT_NE(window(), nullptr);
        ASSERT_NE(view(), nullptr);
        ASSERT_TRUE(sink.notices.empty()) << sink.notices[0].line2;
    }
    // The hooks are given back before the base fixture is taken down: the writer and the wrapped
    // prepare_views both capture this fixture and must not be called once it is gone.
    void TearDown() override {
        set_clipboard_picture_writer(saved_writer_);
        calvera::ui::vanter_links = saved_links_;
        calvera::file::sonnet_settings = saved_sonnet_;
        VanterPanelFixture::TearDown();
    }
    // Reads the panel's slot afresh at each call. A new design run can put another window there,
    // so a pointer kept across an action that updates the panel may no longer be the current
    // window; it is null while the slot is empty.
    static TCirTline* window() { return Main->CirTlineWindows[0].get(); }
    TVanterTrn* view() { return dynamic_cast<TVanterTrn*>(panel().TrnFrame); }

    // A log of what follows an action: "m" a layout-only paint of the window (the refresh's
    // copy), "d" a drawing paint, "h" a drawing paint with the window's canvas handed the view's
    // paint box, "U" a panel update.
    void start_log() {
        // Call it before each logged action. The log is cleared in any case, but the paint handler
        // is wrapped once per window: a second wrap of the same window would write two letters for
        // one paint. When the slot holds a different window, that one is wrapped in its turn.
        log.clear();
        TCirTline* w = window();
        if (w == logged_) return;
        logged_ = w;
        w->OnPaint = [this, w, inner = w->OnPaint](TObject* s) {
            // The mirroring byte is tested first, so a paint during the refresh's copy counts as
            // "m" whichever canvas the window has at that moment. Outside a copy the canvas handle
            // decides between "h" and "d".
            if (w->PanelMirroring) log += 'm';
            else if (w->Canvas()->HandleAllocated() && w->Canvas()->Handle() == panel().TrnPaint->Canvas()->Handle())
                log += 'h';
            else
                log += 'd';
            inner(s);
        };
        // Wraps the saved link and not the current one, so calling start_log again for a new
        // window replaces the earlier wrapper instead of nesting in it, and one panel update stays
        // one "U".
        calvera::ui::vanter_links.prepare_views = [this, inner = saved_links_.prepare_views](TVanterBasic& p) {
            log += 'U';
            inner(p);
        };
    }
    // A stepped-impedance low pass: a layout whose every line has a width (the hairpin band
    // pass above has coupled sections without width and gap, which the exports refuse).
    void low_pass_layout() {
        // Replaces the fixture's hairpin with a new design run. An assertion that fails in here
        // leaves just this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop the
        // test as well.
        panel().LoPas_But->Click();
        const int stepped = index_of_text(panel().TopoTrnSelect, "Stepped Impedance");
        ASSERT_GE(stepped, 0);
        panel().TopoTrnSelect->SetItemIndex(stepped);
        panel().Butter_Basic->Click();
        ASSERT_NE(window(), nullptr) << notices();
        ASSERT_TRUE(sink.notices.empty()) << notices();
    }
    // The notices shown so far, one a line.
    std::string notices() const {
        std::string all;
        for (const auto& n : sink.notices) all += n.line1 + " / " + n.line2 + "\n";
        return all;
    }
    // Hands out the letters written since the last call and leaves the log empty. That lets a test
    // measure two things one after the other, such as the refresh and then the update, without
    // their letters mixing.
    std::string take_log() {
        std::string l;
        l.swap(log);
        return l;
    }
    // With nothing selected the index is -1 and the result is an empty string, so a comparison
    // with an entry's text fails cleanly instead of asking the list for entry -1.
    static std::string chosen(const TComboBox* c) {
        const int i = c->ItemIndex();
        return i < 0 ? std::string() : c->Items()->Strings(i);
    }
    // The user picks an entry of the view's export list.
    void choose_export(const char* text) {
        // The index is set first and the handler called after it, because the handler works on the
        // entry chosen at that moment. An unknown text gives -1 and stops here, before any export
        // starts.
        const int i = view()->ExportFil->Items()->IndexOf(text);
        ASSERT_GE(i, 0) << text;
        view()->ExportFil->SetItemIndex(i);
        view()->ExportFil->OnChange(view()->ExportFil);
    }

    RecordingNoticeSink sink;
    std::string log;
    // The window whose OnPaint carries the logging wrapper; start_log compares the current window
    // with it to decide whether to wrap.
    TCirTline* logged_ = nullptr;
    int pictures = 0;
    calvera::ui::vanter_link_set saved_links_;
    ClipboardPictureWriter saved_writer_;
    // Taken when the fixture is constructed, before a test body can clear the settings to have the
    // load asked for.
    calvera::file::sonnet_options saved_sonnet_ = calvera::file::sonnet_settings;
};

// A transcript without the drawing's clock line (two drawings may fall on either side of a minute).
std::string without_clock(const std::string& transcript) {
    // Matches a text line holding weekday, month, day, hour and minute, and year; the day may be
    // padded with a space or a zero. The tail of the pattern takes the rest of the line with its
    // newline, so the whole call disappears and the lines around it stay in step. Compiled once,
    // as the object is static.
    static const std::regex clock(R"(TextOut [0-9]+,[0-9]+ "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]{2} [0-9]{2}:[0-9]{2} [0-9]{4}".*\n)");
    return std::regex_replace(transcript, clock, "");
}

// The length test comes first because the sizes are unsigned: a tail longer than the text would
// otherwise make the start position wrap around. With "dmmd" and the tail "mmd" the comparison
// starts at 4 - 3 = 1 and succeeds.
bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// One row of the forward table: the user's action on the view, and what the window shows after.
struct action_row {
    const char* name;
    std::function<void(TVanterTrn&)> act;
    // Gives the state as text, whatever kind of control it comes from, so the tests compare before
    // and after in the same way for each row.
    std::function<std::string(TCirTline&)> window_state;
    bool changes;  // the window's state changes (else it stays)
    // What the log must show after the action. through_frame ends in "h" and plain in "d", both
    // without a refresh or an update; refresh ends in one refresh; update is exactly one panel
    // update; tail is a refresh and then an update; spinner is two refreshes and then two updates;
    // none leaves the log empty.
    enum follow { through_frame, plain, refresh, update, tail, spinner, none } then;
};

// One character per box, so several boxes and texts can be joined into a single state string, as
// the refresh test does.
std::string checked(const TCheckBox* c) { return c->Checked() ? "1" : "0"; }

std::vector<action_row> action_rows() {
    using W = TCirTline;
    using V = TVanterTrn;
    // Flips relative to the present state, so the row makes a change wherever the control stands.
    // The table is run twice in the forward test, and a fixed value would change nothing the
    // second time.
    auto flip = [](TCheckBox* c) { c->SetChecked(!c->Checked()); };
    // Writes a unless a is already there, and b in that case. With "6" and "7", a box showing "6"
    // gets "7" and any other content gets "6", so the text differs from the previous one on each
    // run.
    auto other = [](TCustomEdit* e, const char* a, const char* b) { e->SetText(e->Text() == a ? b : a); };
    return {
        {"Layout", [=](V& v) { flip(v.Layout); }, [](W& w) { return checked(w.Layout); }, true, action_row::through_frame},
        {"SigDig", [=](V& v) { other(v.SigDig, "6", "7"); }, [](W& w) { return w.SigDig->Text(); }, true,
         action_row::through_frame},
        {"Zoom", [=](V& v) { flip(v.Zoom); }, [](W& w) { return checked(w.Zoom); }, true, action_row::plain},
        {"Acomp", [=](V& v) { flip(v.Acomp); }, [](W& w) { return checked(w.Acomp); }, true, action_row::through_frame},
        {"Balance", [=](V& v) { flip(v.Balance); }, [](W& w) { return checked(w.Balance); }, true, action_row::tail},
        {"Dispq/Dispr",
         [](V& v) {
             // Checks whichever of the two radio buttons is off, since checking the one already on
             // would change nothing and leave no follow-up to observe.
             if (v.Dispr->Checked()) v.Dispq->SetChecked(true);
             else v.Dispr->SetChecked(true);
         },
         [](W& w) { return std::string(w.Dispr->Checked() ? "1" : "0"); }, true, action_row::plain},
        {"EndCup", [=](V& v) { flip(v.Res.EndCup); }, [](W& w) { return checked(w.Res.EndCup); }, true, action_row::tail},
        {"ResCon", [=](V& v) { other(v.Res.ResCon, ".7", ".8"); }, [](W& w) { return w.Res.ResCon->Text(); }, true,
         action_row::update},
        {"ResConTab", [](V& v) { v.Res.ResConTab->SetPosition(v.Res.ResConTab->Position() + 1); },
         [](W& w) { return std::to_string(w.Res.ResConTab->Position()); }, true, action_row::spinner},
        {"ResCup", [](V& v) { v.Res.ResCup->SetItemIndex(1 - v.Res.ResCup->ItemIndex()); },
         [](W& w) { return std::to_string(w.Res.ResCup->ItemIndex()); }, true, action_row::tail},
        {"HairCon", [=](V& v) { other(v.Res.HairCon, "3 mils x", "2 mm"); }, [](W& w) { return w.Res.HairCon->Text(); },
         true, action_row::update},
        {"HairConTab", [](V& v) { v.Res.HairConTab->SetPosition(v.Res.HairConTab->Position() - 1); },
         [](W& w) { return std::to_string(w.Res.HairConTab->Position()); }, true, action_row::spinner},
        {"Recalc", [](V& v) { v.Res.ReRes->Click(); }, [](W& w) { return w.Res.ResCon->Text(); }, false,
         action_row::tail},
        {"Restore", [](V& v) { v.ResDef1Click(&v); }, [](W& w) { return w.Res.ResCon->Text(); }, false,
         action_row::tail},
        {"NetList", [](V& v) { v.NetList->Click(); }, [](W& w) { return std::string(w.NetBox->Visible() ? "1" : "0"); },
         true, action_row::refresh},
        {"Annote", [](V& v) { v.Annote->Click(); },
         [](W& w) { return std::string(w.AnnoteBox->Visible() ? "1" : "0"); }, true, action_row::refresh},
        {"Annote1", [=](V& v) { other(v.Annote1, "typed", "retyped"); }, [](W& w) { return w.Annote1->Text(); }, true,
         action_row::none},
        {"SonExpOpt", [](V& v) { v.SonExpOpt->SetItemIndex(1 - v.SonExpOpt->ItemIndex()); },
         [](W& w) { return std::to_string(w.SonExpOpt->ItemIndex()); }, true, action_row::tail},
    };
}

// ---- the guard ----------------------------------------------------------------------------------

TEST_F(DistributedViewTest, NoWindowOrACopyInProgressLetsNothingReachTheWindow) {
    // Each row is acted out twice, once with the mirroring byte set and once with the slot empty.
    // In both cases the window's state must stay as read at the start and the log must stay empty,
    // so neither a paint nor an update slipped through.
    for (const action_row& r : action_rows()) {
        SCOPED_TRACE(r.name);
        TCirTline* w = window();
        const std::string before = r.window_state(*w);
        start_log();
        w->PanelMirroring = 1;
        r.act(*view());
        w->PanelMirroring = 0;
        EXPECT_EQ(r.window_state(*w), before);
        EXPECT_EQ(take_log(), "");
        // With the slot empty the action is dropped: no refresh, no update.
        TRef<TCirTline> held = Main->CirTlineWindows[0];
        // The slot is emptied while held keeps a reference to the window. It is put back right
        // after the action, so w can still be read for the comparison and the next row finds its
        // window again.
        Main->CirTlineWindows[0] = TRef<TCirTline>();
        r.act(*view());
        Main->CirTlineWindows[0] = held;
        EXPECT_EQ(r.window_state(*w), before);
        EXPECT_EQ(take_log(), "");
        // The view takes the window's state back.
        panel().VanterRefresh();
    }
    // The mouse handlers test only the window; the scroll bar's write is made during a copy too.
    TCirTline* w = window();
    w->PanelMirroring = 1;
    view()->TrnPaintMouseDown(view()->TrnPaint, mbRight, TShiftState(), 10, 20);
    int place = 0;
    view()->ScrollBarScroll(view()->ScrollBar, scLineDown, place);
    w->PanelMirroring = 0;
    EXPECT_EQ(w->ScrollBar->Position(), 0);
}

// ---- the forward rows ---------------------------------------------------------------------------

TEST_F(DistributedViewTest, EachActionReachesTheWindowAndEndsInItsRowsFollowUp) {
    // What a refresh and an update leave in the log on their own.
    start_log();
    // The two follow-ups are run on their own first, and the rows are then compared with what they
    // logged. The refresh is pinned to two layout-only paints and one drawing paint; of the update
    // just the leading "U" is fixed, as paints may follow it.
    TVanterTrn::PanelRefresh();
    const std::string R = take_log();
    TVanterTrn::PanelUpdate();
    const std::string U = take_log();
    ASSERT_EQ(R, "mmd");
    ASSERT_EQ(U.substr(0, 1), "U");
    for (bool error_strip : {false, true}) {
        Main->ErrorMemo->SetVisible(error_strip);
        // While the error strip shows, no panel update may follow an action. The expected update
        // part becomes empty, so a tail row must end in "mmd" alone and an update row must log
        // nothing at all.
        const std::string u = error_strip ? "" : U;
        for (const action_row& r : action_rows()) {
            SCOPED_TRACE(std::string(r.name) + (error_strip ? " with the error strip" : ""));
            TCirTline* w = window();
            const std::string before = r.window_state(*w);
            // Repeated for each row because an update in the row before may have put a new window
            // into the slot, whose paints would otherwise go unlogged.
            start_log();
            r.act(*view());
            const std::string l = take_log();
            if (r.changes) {
                // Reads window() again instead of w: the action may have run an update, and the
                // state that counts is that of the window now in the slot.
                EXPECT_NE(r.window_state(*window()), before);
            } else {
                EXPECT_EQ(r.window_state(*window()), before);
            }
            // Rows that end in a refresh are checked by the end of the log, as the window's own
            // handler may paint before the follow-up starts. The update and none rows are compared
            // whole, so a stray paint there fails the test.
            switch (r.then) {
                case action_row::through_frame:
                    EXPECT_TRUE(ends_with(l, "h")) << l;
                    EXPECT_EQ(l.find_first_of("mU"), std::string::npos) << l;
                    break;
                case action_row::plain:
                    EXPECT_TRUE(ends_with(l, "d")) << l;
                    EXPECT_EQ(l.find_first_of("mUh"), std::string::npos) << l;
                    break;
                case action_row::refresh: EXPECT_TRUE(ends_with(l, R)) << l; EXPECT_EQ(l.find('U'), std::string::npos) << l; break;
                case action_row::update: EXPECT_EQ(l, u); break;
                case action_row::tail: EXPECT_TRUE(ends_with(l, R + u)) << l; break;
                // The order matters here: both refreshes come before both updates, "mmdmmd"
                // followed by the update's letters twice, and not two pairs of refresh and update.
                // With the error strip showing, "mmdmmd" is all that is left.
                case action_row::spinner: EXPECT_TRUE(ends_with(l, R + R + u + u)) << l; break;
                case action_row::none: EXPECT_EQ(l, ""); break;
            }
            // Checks the presence of an update apart from its place: the comparison holds when
            // there is no "U" with the strip showing, and when there is one without it.
            if (r.then == action_row::update || r.then == action_row::tail || r.then == action_row::spinner) {
                EXPECT_EQ(l.find('U') == std::string::npos, error_strip) << l;
            }
            // Close a box an action opened, so the next row starts from the plain view.
            if (window()->NetBox->Visible()) window()->CloseNetClick(nullptr);
            // The boxes are closed on the window itself and the refresh then carries that to the
            // view. Their paints do not count towards the next row, because start_log clears the
            // log first.
            if (window()->AnnoteBox->Visible()) window()->CancelAnnotateClick(nullptr);
            panel().VanterRefresh();
        }
    }
    // The last round left the strip showing; it is hidden again because it holds back panel
    // updates.
    Main->ErrorMemo->SetVisible(false);
}

// ---- the refresh's copy -------------------------------------------------------------------------

TEST_F(DistributedViewTest, TheRefreshCopiesTheWindowOntoTheViewAndForwardsNothing) {
    // The fixed seed makes the twelve rounds the same on each run, so a failure can be repeated by
    // its round number.
    std::mt19937 random(128);
    auto coin = [&] { return (random() & 1) != 0; };
    const TColor forecolor = static_cast<TColor>(design_objects().active_palette.forecolor);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        TCirTline* w = window();
        // The values are written to the window and not to the view, so whatever the view shows
        // afterwards must have come through the refresh.
        w->Layout->SetChecked(coin());
        w->Zoom->SetChecked(coin());
        w->Acomp->SetChecked(coin());
        w->SigDig->SetText(std::to_string(2 + random() % 9));
        w->Res.ResCon->SetText("." + std::to_string(random() % 10));
        w->Res.HairCon->SetText(std::to_string(random() % 5) + " mm");
        // The remainder is made an int before 100 is taken off. The generator's values are
        // unsigned, and subtracting first would wrap: a remainder of 30 must give -70. The
        // positions run from -100 to 99.
        w->Res.ResConTab->SetPosition(static_cast<int>(random() % 200) - 100);
        w->Res.HairConTab->SetPosition(static_cast<int>(random() % 200) - 100);
        w->Res.ResCup->SetItemIndex(static_cast<int>(random() % 2));
        w->Res.EndCup->SetChecked(coin());
        w->Reso->SetChecked(coin());
        w->Annote1->SetText("line " + std::to_string(random() % 100));
        // The second coin is thrown when the first one fails, so the netlist box opens in about
        // half of the rounds, the annotation box in a quarter, and neither in the rest. The two
        // are never opened together, and the end of the round closes whichever is open.
        if (coin()) w->NetListClick(nullptr);
        else if (coin()) w->AnnotateClick(nullptr);
        // Sets the entry without calling the list's OnChange as choose_export does, so the choice
        // is there to be copied and no export is meant to start.
        w->ExportFil->SetItemIndex(static_cast<int>(random() % 3));
        // A colour the view must not take over: further down the view's check boxes are expected
        // in the palette's forecolor, which shows that the refresh sets their colour itself and
        // does not copy the window's.
        w->Zoom->SetColor(clRed);
        // What the window holds after its own handlers: the refresh must send none of it back.
        const std::string held = checked(w->Layout) + checked(w->Zoom) + checked(w->Acomp) + w->SigDig->Text() +
                                 w->Res.ResCon->Text() + w->Res.HairCon->Text() + std::to_string(w->Res.ResConTab->Position()) +
                                 std::to_string(w->Res.ResCup->ItemIndex()) + checked(w->Res.EndCup) + w->Annote1->Text();
        panel().VanterRefresh();
        // The refresh must leave the same window in the slot. A value sent back to it could start
        // an update and a new design, and the comparisons below read through w.
        ASSERT_EQ(w, window());
        EXPECT_EQ(checked(w->Layout) + checked(w->Zoom) + checked(w->Acomp) + w->SigDig->Text() + w->Res.ResCon->Text() +
                      w->Res.HairCon->Text() + std::to_string(w->Res.ResConTab->Position()) +
                      std::to_string(w->Res.ResCup->ItemIndex()) + checked(w->Res.EndCup) + w->Annote1->Text(),
                  held);
        TVanterTrn& v = *view();
        // The window and the view name their components alike, and the lookup by name relies on
        // that. A name added to one of these lists must exist in both, with the type the cast asks
        // for.
        for (const char* box : {"NetBox", "AnnoteBox", "ResBox", "SonExportOpt"}) {
            SCOPED_TRACE(box);
            const auto* a = dynamic_cast<TControl*>(w->FindComponent(box));
            const auto* b = dynamic_cast<TControl*>(v.FindComponent(box));
            EXPECT_EQ(a->Visible(), b->Visible());
            EXPECT_EQ(a->BoundsRect(), b->BoundsRect());
            EXPECT_EQ(a->Color(), b->Color());
            EXPECT_EQ(a->Enabled(), b->Enabled());
        }
        // The resonator box changes nothing in the computation ("Recalc" among its controls): it
        // shows disabled in the window and in the view alike.
        EXPECT_FALSE(w->ResBox->Enabled());
        EXPECT_FALSE(v.ResBox->Enabled());
        for (const char* name : {"Balance", "Reso", "Zoom", "EndCup", "Layout", "Acomp"}) {
            SCOPED_TRACE(name);
            const auto* a = dynamic_cast<TCheckBox*>(w->FindComponent(name));
            const auto* b = dynamic_cast<TCheckBox*>(v.FindComponent(name));
            EXPECT_EQ(a->Checked(), b->Checked());
            EXPECT_EQ(a->Caption(), b->Caption());
            EXPECT_EQ(a->Left(), b->Left());
            EXPECT_EQ(a->Top(), b->Top());
            // "Reso" stays hidden in the view whatever the window shows, while its state, caption
            // and place are still copied. The other boxes follow the window's visibility.
            EXPECT_EQ(b->Visible(), std::string(name) != "Reso" && a->Visible());
            EXPECT_EQ(b->Color(), forecolor);
        }
        for (const char* name : {"Print", "Copy", "Annote", "NetList", "ResDef1", "PrintNet", "CopyNet", "SaveNet",
                                 "CloseNet", "Edit", "CSTdirect"}) {
            SCOPED_TRACE(name);
            const auto* a = dynamic_cast<TButton*>(w->FindComponent(name));
            const auto* b = dynamic_cast<TButton*>(v.FindComponent(name));
            EXPECT_EQ(a->Visible(), b->Visible());
            EXPECT_EQ(a->BoundsRect(), b->BoundsRect());
            EXPECT_EQ(a->Caption(), b->Caption());
            EXPECT_EQ(a->Font()->Size(), b->Font()->Size());
        }
        // These buttons belong to the window alone: the view never shows them, yet their bounds
        // are expected to follow the window's like those of the visible ones.
        for (const char* name :
             {"Sparam", "Frequency", "Impedance", "Zout", "Time", "Reflect", "Roout", "Exit", "Save", "Tavikdirect"}) {
            const auto* a = dynamic_cast<TButton*>(w->FindComponent(name));
            const auto* b = dynamic_cast<TButton*>(v.FindComponent(name));
            EXPECT_FALSE(b->Visible()) << name;
            EXPECT_EQ(a->BoundsRect(), b->BoundsRect()) << name;
        }
        EXPECT_EQ(v.ExportFil->Visible(), w->ExportFil->Visible());
        EXPECT_EQ(circuit_windows::combo_items(v.ExportFil), circuit_windows::combo_items(w->ExportFil));
        EXPECT_EQ(v.ExportFil->ItemIndex(), w->ExportFil->ItemIndex());
        for (const char* name : {"Annote1", "Annote2", "ResCon", "SigDig", "HairCon"}) {
            const auto* a = dynamic_cast<TCustomEdit*>(w->FindComponent(name));
            const auto* b = dynamic_cast<TCustomEdit*>(v.FindComponent(name));
            EXPECT_EQ(a->Text(), b->Text()) << name;
            EXPECT_EQ(a->Visible(), b->Visible()) << name;
        }
        EXPECT_EQ(v.Res.ResConTab->Position(), w->Res.ResConTab->Position());
        EXPECT_EQ(v.Res.HairConTab->Position(), w->Res.HairConTab->Position());
        EXPECT_EQ(v.Res.ResCup->ItemIndex(), w->Res.ResCup->ItemIndex());
        // The resonator type the view states is the window's circuit's.
        EXPECT_EQ(v.Res.ResType->ItemIndex(), w->Res.ResType->ItemIndex());
        EXPECT_EQ(v.Dispq->Checked(), w->Dispq->Checked());
        EXPECT_EQ(v.SigDigtxt->Caption(), w->SigDigtxt->Caption());
        if (v.NetBox->Visible()) {
            EXPECT_EQ(v.DataNet->Lines()->Text(), w->DataNet->Lines()->Text());
        }
        EXPECT_EQ(w->PanelMirroring, 0);
        if (w->NetBox->Visible()) w->CloseNetClick(nullptr);
        if (w->AnnoteBox->Visible()) w->CancelAnnotateClick(nullptr);
    }
}

// The view's edit gets a handler that throws, so the exception rises in the middle of the copy,
// while the mirroring byte is set. It must reach the caller, and the byte must be 0 again all the
// same.
TEST_F(DistributedViewTest, AFailureDuringTheCopyGivesTheMirroringByteBack) {
    TCirTline* w = window();
    auto handler = view()->Annote1->OnChange;
    view()->Annote1->OnChange = [](TObject*) { throw std::runtime_error("copy failed"); };
    w->Annote1->SetText("a line the copy writes into the view");
    EXPECT_THROW(panel().VanterRefresh(), std::runtime_error);
    EXPECT_EQ(w->PanelMirroring, 0);
    // The real handler goes back before the next refresh, which would otherwise throw again. Had
    // the byte stayed set, the Layout change below would be dropped by the view's guard and the
    // two boxes would differ.
    view()->Annote1->OnChange = handler;
    // The view forwards and refreshes again.
    view()->Layout->SetChecked(!view()->Layout->Checked());
    EXPECT_EQ(w->Layout->Checked(), view()->Layout->Checked());
    panel().VanterRefresh();
    EXPECT_EQ(view()->Annote1->Text(), w->Annote1->Text());
}

// ---- size and scrolling ---------------------------------------------------------------------

TEST_F(DistributedViewTest, FrameResizeTakesEightySixHundredthsOfTheResultWindowWidth) {
    // The sizes are globals that other code reads too, so they are restored at the end and the
    // panel is laid out once more from the restored values.
    const int saved_w = default_window_width, saved_h = default_window_height;
    struct size_case {
        // The frame's width is the window width times 86 / 100 with the fraction cut off: 650
        // gives 559 exactly, 660 gives 567.6 and so 567, and 726 gives 624.36 and so 624. The
        // middle case tells cutting from rounding, which would give 568. The height is taken over
        // unchanged.
        int width, height, frame;
    } cases[] = {{650, 450, 559}, {660, 462, 567}, {726, 500, 624}};
    for (const size_case& c : cases) {
        default_window_width = c.width;
        default_window_height = c.height;
        view()->FrameResize(&panel());
        EXPECT_EQ(view()->Width(), c.frame);
        EXPECT_EQ(view()->Height(), c.height);
        EXPECT_EQ(view()->TrnPaint->BoundsRect(), (TRect{0, 0, c.frame, c.height}));
        EXPECT_EQ(view()->Color(), static_cast<TColor>(design_objects().active_palette.forecolor));
    }
    default_window_width = saved_w;
    default_window_height = saved_h;
    panel().FrameResize(&panel());
}

TEST_F(DistributedViewTest, AScrollStepLeavesWindowAndViewAtTheSamePlace) {
    TScrollBar* bar = view()->ScrollBar;
    ASSERT_EQ(bar, panel().TrnScroll);
    // Gives the bar a range of 0 to 400, enough room for the three steps of 10 below.
    bar->SetParams(0, 0, 400);
    for (int step = 0; step < 3; ++step) {
        bar->scroll_from_view(scLineDown, bar->Position() + 10);
        EXPECT_EQ(window()->ScrollBar->Position(), bar->Position());
    }
    // Without this, two bars that both stayed at 0 would pass the comparisons in the loop.
    EXPECT_GT(bar->Position(), 0);
    EXPECT_EQ(window()->PanelMirroring, 0);
}

// ---- what the view draws ----------------------------------------------------------------------

TEST_F(DistributedViewTest, LayoutViewOnAndOffDrawsWhatTheWindowDrawsOfTheSameView) {
    TCirTline* w = window();
    std::vector<std::string> drawings;
    for (bool layout : {true, false}) {
        SCOPED_TRACE(layout);
        view()->Layout->SetChecked(layout);
        ASSERT_EQ(w->Layout->Checked(), layout);
        // The view's paint box is given a recording surface for one repaint and then gets its own
        // handle back, so the drawing calls can be compared as text.
        auto on_view = std::make_shared<RecordingSurface>(panel().TrnPaint->Width(), panel().TrnPaint->Height());
        TCanvasHandle kept = panel().TrnPaint->Canvas()->Handle();
        panel().TrnPaint->Canvas()->SetHandle(on_view);
        view()->RepaintThroughFrame(*w);
        panel().TrnPaint->Canvas()->SetHandle(kept);
        // The window's own drawing of the same view, outside the panel, on its own canvas.
        auto own = std::make_shared<RecordingSurface>(w->ClientWidth(), w->ClientHeight());
        {
            // Holds the panel's mode at 0 for this block, so the window paints as it does on its
            // own. The guard gives the earlier value back at the closing brace, before the panel
            // is used again.
            byte_guard outside(vanter_mode, std::uint8_t{0});
            TCanvasHandle window_kept = w->Canvas()->Handle();
            w->Canvas()->SetHandle(own);
            w->FormPaint(w);
            w->Canvas()->SetHandle(window_kept);
        }
        ASSERT_FALSE(on_view->calls.empty());
        // In the panel the drawing first fills the whole box with the strip colour.
        std::string in_panel = on_view->transcript();
        ASSERT_EQ(in_panel.rfind("FillRect 0,0,", 0), 0u) << in_panel.substr(0, 80);
        // Drops the first line, the panel's background fill, which the window's own drawing does
        // not have. The rest must match call for call.
        in_panel.erase(0, in_panel.find('\n') + 1);
        // Proves that the drawing has a clock line and that the pattern finds it. If the pattern
        // stopped matching, the comparison below would fail now and then, whenever a minute passed
        // between the two drawings.
        EXPECT_NE(without_clock(in_panel), in_panel);
        EXPECT_EQ(without_clock(in_panel), without_clock(own->transcript()));
        drawings.push_back(in_panel);
    }
    EXPECT_NE(drawings[0], drawings[1]);
}

// ---- netlist, annotation, clipboard -------------------------------------------------------------

TEST_F(DistributedViewTest, TheNetlistBoxShowsTheDistributedNetlistOfTheWorkingLayout) {
    TCirTline* w = window();
    view()->NetList->Click();
    ASSERT_TRUE(view()->NetBox->Visible());
    EXPECT_FALSE(view()->ExportFil->Visible());
    distributed_netlist_range range;
    range.Minf = minf;
    range.Maxf = maxf;
    range.Mint = mint;
    range.Maxt = maxt;
    // The main window's time range when the user chose one, else the filter's own scale (as
    // the window writes it: the time range the earlier tests left does not decide).
    range.time_range_chosen = circuit_windows::main_time_range_chosen();
    // A count of zero or less stands for no choice and becomes 500, so the expected netlist has
    // the same number of frequency points as the window's.
    range.freq_points = freq_points > 0 ? freq_points : 500;
    std::string expected;
    // The expected text is written afresh from the working layout, with a newline after each line
    // as the memo returns it. The clipboard's text lacks the last newline, which is why one is
    // added in its comparison below.
    for (const std::string& line : write_distributed_netlist(*w->WorkingBlock(), range)) expected += line + "\n";
    EXPECT_EQ(view()->DataNet->Lines()->Text(), expected);
    EXPECT_EQ(view()->DataNet->BoundsRect(), w->DataNet->BoundsRect());
    // Copy and Save act on the window's netlist, not on what is typed into the view's copy.
    view()->DataNet->Lines()->SetText("typed over");
    view()->CopyNet->Click();
    EXPECT_EQ(services_.clipboard.text() + "\n", expected);
    const fs::path file = dir_ / "net.cir";
    {
        FileDialogScript script;
        script.choose(file.string());
        view()->SaveNet->Click();
    }
    EXPECT_EQ(file_text(file), expected);
    view()->CloseNet->Click();
    EXPECT_FALSE(view()->NetBox->Visible());
    EXPECT_TRUE(view()->ExportFil->Visible());
    // Open before a new run: the new window opens its own, freshly written.
    view()->NetList->Click();
    // The second design may replace the window, so from here on the test asks window() again and
    // no longer uses w.
    panel().Cheb1_Basic->Click();
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->NetBox->Visible());
    EXPECT_TRUE(view()->NetBox->Visible());
}

TEST_F(DistributedViewTest, CopyAndTheCKeyOnTheBarPutThePictureOnTheClipboard) {
    // The button makes the first picture. The three key presses below, plain, with Shift and with
    // Ctrl, make one each, which gives the 4 expected after the loop.
    view()->Copy->Click();
    EXPECT_EQ(pictures, 1);
    EXPECT_TRUE(services_.clipboard.bitmap().has_value());
    services_.clipboard.set_text("kept");
    for (TShiftState shift : {TShiftState(), TShiftState(ssShift), TShiftState(ssCtrl)}) {
        std::uint16_t key = 67;
        view()->ScrollBar->OnKeyDown(view()->ScrollBar, key, shift);
        // The handler must leave the key code as it was, so the key is not swallowed on its way.
        EXPECT_EQ(key, 67);
    }
    EXPECT_EQ(pictures, 4);
    std::uint16_t other = 68;
    view()->ScrollBar->OnKeyDown(view()->ScrollBar, other, TShiftState());
    EXPECT_EQ(pictures, 4);
    // In an annotation edit C types its letter and the clipboard stays as it is.
    view()->Annote->Click();
    ASSERT_TRUE(view()->AnnoteBox->Visible());
    services_.clipboard.set_text("kept");
    view()->Annote1->SetText("");
    QWidget* edit = qt_widget(view()->Annote1);
    // The key is sent as a real Qt event to the edit that has the focus, not by calling a handler.
    // That tests the routing: the letter must go into the text and on to the window, and the
    // picture count must stay at 4.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_C);
    Application()->ProcessMessages();
    EXPECT_EQ(view()->Annote1->Text(), "c");
    EXPECT_EQ(window()->Annote1->Text(), "c");
    EXPECT_EQ(services_.clipboard.text(), "kept");
    EXPECT_EQ(pictures, 4);
}

TEST_F(DistributedViewTest, TheMouseOnTheViewReachesTheWindowAndADragMarksNothing) {
    TCirTline* w = window();
    // Passed on as received, also while a copy runs.
    w->PanelMirroring = 1;
    // The coordinates must arrive unchanged, 10 and 20, and the press must start a drag although
    // the mirroring byte is set, unlike the control actions, which that byte holds back.
    view()->TrnPaintMouseDown(view()->TrnPaint, mbLeft, TShiftState(), 10, 20);
    w->PanelMirroring = 0;
    EXPECT_EQ(w->Selection.down_x, 10);
    EXPECT_EQ(w->Selection.down_y, 20);
    EXPECT_EQ(w->Selection.dragging, 1);
    // The hidden window is never the active form: the drag ends, nothing is marked, and Copy
    // puts the whole circuit on the clipboard.
    view()->TrnPaintMouseMove(view()->TrnPaint, TShiftState(), 200, 150);
    view()->TrnPaintMouseUp(view()->TrnPaint, mbLeft, TShiftState(), 200, 150);
    EXPECT_EQ(w->Selection.dragging, 0);
    EXPECT_EQ(w->Selection.selected, 0);
    view()->Copy->Click();
    EXPECT_EQ(pictures, 1);
    // Without a window nothing is passed on.
    TRef<TCirTline> held = Main->CirTlineWindows[0];
    Main->CirTlineWindows[0] = TRef<TCirTline>();
    view()->TrnPaintMouseDown(view()->TrnPaint, mbLeft, TShiftState(), 30, 40);
    Main->CirTlineWindows[0] = held;
    // Still 10 and not 30: the second press, made with the slot empty, did not reach the window
    // that w points to.
    EXPECT_EQ(w->Selection.down_x, 10);
}

TEST_F(DistributedViewTest, AnnotationTypedInTheViewIsStoredByOkAndNeverCutSilently) {
    TCirTline* w = window();
    view()->Annote->Click();
    ASSERT_TRUE(view()->AnnoteBox->Visible());
    view()->Annote1->SetText("Hairpin, 5 resonators");
    view()->OKannote->Click();
    EXPECT_FALSE(view()->AnnoteBox->Visible());
    EXPECT_STREQ(w->WorkingBlock()->Annote1, "Hairpin, 5 resonators");
    // A line longer than the window stores stops at that length in the view itself.
    view()->Annote->Click();
    // The array's last place is kept for the terminating zero, so annote_size - 1 characters fit.
    // The text is 20 longer than the array, and the view must show exactly what OK will store.
    const std::string long_line(transline::annote_size + 20, 'x');
    view()->Annote1->SetText(long_line);
    EXPECT_EQ(view()->Annote1->Text().size(), static_cast<std::size_t>(transline::annote_size - 1));
    view()->OKannote->Click();
    EXPECT_EQ(std::string(w->WorkingBlock()->Annote1), view()->Annote1->Text());
    // "Clear" then "Cancel" keeps the stored lines.
    view()->Annote->Click();
    // Clearing empties the view's edit but not the stored text; that would change with OK. After
    // Cancel the working block must still hold the full line of x characters from the step before.
    view()->ClearAnnote->Click();
    EXPECT_EQ(view()->Annote1->Text(), "");
    view()->CancelAnnotate->Click();
    EXPECT_EQ(std::string(w->WorkingBlock()->Annote1), std::string(transline::annote_size - 1, 'x'));
}

TEST_F(DistributedViewTest, PrintFromTheViewPrintsWhatTheWindowPrints) {
    // Printing goes to a recording device and the print dialog is answered with yes, so the test
    // neither waits for a user nor needs a printer.
    auto device = std::make_shared<RecordingPrintDevice>(600, TSize{1442, 2048});
    const std::shared_ptr<PrintDevice> saved_device = Printer()->Device();
    Printer()->SetDevice(device);
    const auto saved = set_print_dialog_responder([](TPrintDialog&) { return true; });
    start_log();
    view()->Print->Click();
    // Printing refreshes nothing in the panel.
    EXPECT_EQ(take_log().find_first_of("mU"), std::string::npos);
    window()->printClick(window());
    // Dialog responder and device are put back before the assertions that follow, since a failed
    // ASSERT leaves the test at once and would pass the replacements on to later tests.
    set_print_dialog_responder(saved);
    Printer()->SetDevice(saved_device);
    ASSERT_EQ(device->documents.size(), 2u);
    ASSERT_FALSE(device->documents[0].pages.empty());
    EXPECT_TRUE(device->documents[0].ended);
    std::string from_view, from_window;
    // Document 0 came from the view and document 1 from the window. Their first pages are turned
    // into text call by call and compared without the clock line.
    for (const CanvasCall& c : device->documents[0].pages[0]) from_view += canvas_call_text(c) + "\n";
    for (const CanvasCall& c : device->documents[1].pages[0]) from_window += canvas_call_text(c) + "\n";
    EXPECT_FALSE(from_view.empty());
    EXPECT_EQ(without_clock(from_view), without_clock(from_window));
    EXPECT_EQ(window()->Printing, 0);
}

// ---- the exports --------------------------------------------------------------------------------

#ifdef CALVERA_DXF_CHECK
TEST_F(DistributedViewTest, DxfFromTheViewWritesTheWindowsBytesAndEzdxfAuditsThem) {
    ASSERT_NO_FATAL_FAILURE(low_pass_layout());
    const fs::path out = dir_ / "out";
    fs::create_directories(out);
    Main->DxfExportDialog->SetInitialDir(out.string());
    {
        FileDialogScript script;
        script.choose((out / "from_view.dxf").string());
        ASSERT_NO_FATAL_FAILURE(choose_export("DXF AutoCAD"));
        ASSERT_EQ(script.asked().size(), 1u) << notices();
    }
    // After a finished export both lists go back to their heading entry, so the same export can be
    // picked again as a change.
    EXPECT_EQ(chosen(view()->ExportFil), "Export");
    EXPECT_EQ(chosen(window()->ExportFil), "Export");
    {
        FileDialogScript script;
        script.choose((out / "from_window.dxf").string());
        TCirTline* w = window();
        w->ExportFil->SetItemIndex(w->ExportFil->Items()->IndexOf("DXF AutoCAD"));
        w->ExportFilChange(w);
    }
    const std::string bytes = file_text(out / "from_view.dxf");
    // Needed before the comparison: two files that were never written would both read as empty and
    // count as equal.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes, file_text(out / "from_window.dxf"));
    EXPECT_TRUE(sink.notices.empty());
    using calvera::testing::run_program;
    // The skip comes after the byte comparison, so a machine without ezdxf still checks that the
    // view and the window write the same file.
    if (!calvera::testing::python_has("ezdxf"))
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const std::string log_file = (dir_ / "dxf_check.log").string();
    const int status =
        run_program({"/usr/bin/python3", CALVERA_DXF_CHECK, (out / "from_view.dxf").string(), "--layer", "Gold"}, log_file,
                    log_file);
    EXPECT_EQ(status, 0) << file_text(log_file);
}
#endif

TEST_F(DistributedViewTest, SonnetSaveAsksForTheLoadInTheViewAndWritesTheChosenOne) {
    ASSERT_NO_FATAL_FAILURE(low_pass_layout());
    TCirTline* w = window();
    // Set directly on the working block, as this low pass is to be exported as one whose load is
    // still open. Together with the cleared settings it makes the export ask for the load first;
    // no file is asked for until OK.
    w->WorkingBlock()->lzmode = 1;
    calvera::file::sonnet_settings = {};  // the load left to the user
    const fs::path out = dir_ / "son";
    fs::create_directories(out);
    Main->SonnetExportDialog->SetInitialDir(out.string());
    // One script serves both exports of this test and its list of asked files keeps growing, so
    // the count of 1 below holds after the first export and not after the second.
    FileDialogScript script;
    ASSERT_NO_FATAL_FAILURE(choose_export("Sonnet Save"));
    EXPECT_TRUE(script.asked().empty());
    EXPECT_TRUE(view()->SonExportOpt->Visible());
    EXPECT_FALSE(view()->ExportFil->Visible());
    EXPECT_EQ(view()->SonExportOpt->BoundsRect(), w->SonExportOpt->BoundsRect());
    EXPECT_EQ(chosen(view()->ExportFil), "Sonnet Save");
    // "Simulate With Line Impedance Load Port", then OK: the project has the load port.
    view()->SonExpOpt->SetItemIndex(1);
    EXPECT_EQ(w->SonExpOpt->ItemIndex(), 1);
    EXPECT_EQ(view()->SonExpNote2->Visible(), w->SonExpNote2->Visible());
    EXPECT_FALSE(view()->SonExpNote1->Visible() && view()->SonExpNote2->Visible());
    script.choose((out / "match.son").string());
    view()->SonExpOK->Click();
    EXPECT_EQ(script.asked().size(), 1u) << notices();
    // The mode runs opposite to the list's index: entry 1, the line impedance port, gives mode 0,
    // and entry 0, the full complex load, gives mode 1.
    EXPECT_EQ(w->WorkingBlock()->son_export_mode, 0);
    EXPECT_TRUE(fs::exists(out / "match.son"));
    // A line-impedance port names no complex-load companion.
    EXPECT_EQ(file_text(out / "match.son").find("SMDFILES"), std::string::npos);
    EXPECT_FALSE(w->SonExportOpt->Visible());
    panel().VanterRefresh();
    EXPECT_FALSE(view()->SonExportOpt->Visible());
    EXPECT_TRUE(view()->ExportFil->Visible());
    // The full complex load, chosen in the view, writes the companion into the project.
    ASSERT_NO_FATAL_FAILURE(choose_export("Sonnet Save"));
    // Choosing entry 0 again is needed because the first export left the list on entry 1.
    view()->SonExpOpt->SetItemIndex(0);
    script.choose((out / "full.son").string());
    view()->SonExpOK->Click();
    EXPECT_EQ(w->WorkingBlock()->son_export_mode, 1);
    EXPECT_NE(file_text(out / "full.son").find("SMDFILES"), std::string::npos);
}

TEST_F(DistributedViewTest, ExportsWithoutTheirProgramShowThePartnerInformationInTheView) {
    struct partner_case {
        const char* entry;
        bool sonnet;
    } cases[] = {{"Sonnet Direct", true}, {"Tavik Setup", false}, {"Tavik Direct", false}};
    for (const partner_case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Hidden before each case, so the frame seen afterwards was opened by this entry and not
        // left over from the one before.
        window()->LandingFrame1->SetVisible(false);
        ASSERT_NO_FATAL_FAILURE(choose_export(c.entry));
        EXPECT_TRUE(view()->LandingFrame1->Visible());
        EXPECT_EQ(view()->LandingFrame1->SONBox->Visible(), c.sonnet);
        EXPECT_EQ(view()->LandingFrame1->TavikBox->Visible(), !c.sonnet);
        EXPECT_EQ(view()->LandingFrame1->BoundsRect(), window()->LandingFrame1->BoundsRect());
        EXPECT_EQ(chosen(view()->ExportFil), c.entry);
        // The information stands in for starting a program: nothing may have been handed to the
        // launcher.
        EXPECT_TRUE(services_.launcher.requests.empty());
        // "Close" in the view closes the window's information too: the next refresh keeps it shut.
        (c.sonnet ? view()->LandingFrame1->SonnetClose : view()->LandingFrame1->TavikClose)->Click();
        EXPECT_FALSE(window()->LandingFrame1->Visible());
        panel().VanterRefresh();
        EXPECT_FALSE(view()->LandingFrame1->Visible());
    }
    // "Edit" and the hidden "CST >" do nothing.
    const std::string before = chosen(window()->ExportFil);
    EXPECT_FALSE(view()->Edit->Enabled());
    // Clicked although it is disabled, to show that the click does not reach the window's export
    // list either way.
    view()->Edit->Click();
    view()->CSTdirect->Click();
    EXPECT_EQ(chosen(window()->ExportFil), before);
    EXPECT_FALSE(view()->CSTdirect->Visible());
    EXPECT_FALSE(view()->Tavikdirect->Visible());
}

// ---- pictures of the view, as CI sees it -------------------------------------------------------

// Dark pixels of the view as shown (drawing and controls), every second one.
int dark_pixels(const QImage& image, const QRect& area) {
    // Stepping by two in both directions looks at about a quarter of the area, so a count of 100
    // stands for roughly 400 dark pixels. Dark means a grey value below 96 out of 255. The area
    // must lie within the image; QRect's bottom and right are its last pixels, hence the <= in the
    // loops.
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2)
            if (qGray(image.pixel(x, y)) < 96) ++dark;
    return dark;
}

TEST_F(DistributedViewTest, PicturesOfTheLayoutTheNetlistBoxAndTheSonnetLoadBox) {
    auto shoot = [this](const char* name) {
        // Pending paints are worked off before the grab, otherwise the picture could show the view
        // as it was before the last action. The image is saved to the build directory and also
        // returned for the pixel counts.
        Application()->ProcessMessages();
        const QImage image = qt_widget(view())->grab().toImage();
        std::string path = CALVERA_BINARY_DIR;
        path.append("/distributed_view_").append(name).append(".png");
        EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
        return image;
    };
    view()->Layout->SetChecked(true);
    const QImage layout = shoot("hairpin_layout");
    // Ink in the drawing under the button rows, and the view's own buttons drawn over it.
    EXPECT_GT(dark_pixels(layout, QRect(0, 120, layout.width() / 2, layout.height() - 160)), 100);
    const QRect print = QRect(view()->Print->Left(), view()->Print->Top(), view()->Print->Width(), view()->Print->Height());
    EXPECT_GT(dark_pixels(layout, print), 0);
    view()->Layout->SetChecked(false);
    view()->NetList->Click();
    const QImage netlist = shoot("schematic_netlist");
    const TRect box = view()->NetBox->BoundsRect();
    // TRect holds edges while QRect is built from a corner and a size, so width and height are
    // passed here and not Right and Bottom.
    EXPECT_GT(dark_pixels(netlist, QRect(box.Left, box.Top, box.Width(), box.Height())), 200);
    view()->CloseNet->Click();
    // Sets up the open load as in the Sonnet test, so that the export stops at the load box and
    // the box can be photographed.
    window()->WorkingBlock()->lzmode = 1;
    calvera::file::sonnet_settings = {};
    FileDialogScript script;
    ASSERT_NO_FATAL_FAILURE(choose_export("Sonnet Save"));
    ASSERT_TRUE(view()->SonExportOpt->Visible());
    const QImage option = shoot("sonnet_load_box");
    const TRect o = view()->SonExportOpt->BoundsRect();
    EXPECT_GT(dark_pixels(option, QRect(o.Left, o.Top, o.Width(), o.Height())), 100);
}

}  // namespace

}  // namespace distributed_view_test_file
