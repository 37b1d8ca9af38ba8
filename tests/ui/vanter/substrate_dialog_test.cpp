// The design panel's "Distributed Substrate" dialog on the real main window and settings dialog:
// a show copies the target's substrate in and writes nothing back; every choice and dimension
// typed in the dialog reaches the same-named control of its target, whose own handler runs; the
// dialog shows its fields as the target does. The targets' own handlers run, counted.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "circuit/lines/line_command.h"
#include "circuit/lines/records.h"
#include "design/mode_flags.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "platform/controls_layout_audit.h"
#include "platform/controls_reading.h"
#include "ui/main_window/main_state.h"
#include "ui/settings/options_page.h"
#include "ui/main_window/result_windows.h"
#include "ui/settings/settings_dialog.h"
#include "ui/vanter/substrate_dialog.h"
#include "ui/vanter/vanter_panel.h"
#include "../ui_test_support.h"
#include "panel_fixture.h"

namespace {

// The twelve values of a substrate box, as its controls hold them.
struct substrate_values {
    int phys = 0;
    bool cover = false, unbal = false, er_loss = false;
    int er_item = 0, resis_item = 0, loss_item = 0;
    std::string er_text, resis_text, loss_text;
    std::string thick, height, height2, suspend, cover_height;
    bool operator==(const substrate_values&) const = default;
};

template <class Form>
substrate_values values_of(const Form& f) {
    return {f.PhysType->ItemIndex(),        f.ETCover->Checked(),          f.ETUnbal->Checked(),
            f.ER_Loss->Checked(),           f.ETVo_Select2->ItemIndex(),   f.Strip_Resis_Select->ItemIndex(),
            f.Diel_Loss_Select->ItemIndex(), f.ETVo_Select2->Text(),       f.Strip_Resis_Select->Text(),
            f.Diel_Loss_Select->Text(),     f.Strip_Thick->Text(),         f.Diel_Height->Text(),
            f.Diel_Height2->Text(),         f.Suspend_Height->Text(),      f.Cover_Height->Text()};
}

// Counts the runs of one event of a target control and runs the handler that was bound before.
class event_counter {
public:
    void wrap(TNotifyEvent& event) {
        TNotifyEvent before = event;
        event = [this, before](TObject* sender) {
            ++runs;
            senders.push_back(sender);
            if (before) before(sender);
        };
    }
    int runs = 0;
    std::vector<TObject*> senders;
};

class SubstrateDialogTest : public VanterPanelFixture {
protected:
    void SetUp() override {
        VanterPanelFixture::SetUp();
        open();
        panel().BaseDistrib->Click();
        ASSERT_EQ(implementation.transline, 1);
    }

    TVanterStrate& setup(TVanterBasic& p) {
        p.SetSub->Click();
        EXPECT_TRUE(p.substrate_dialog);
        return *p.substrate_dialog.get();
    }
    TVanterStrate& main_dialog() { return setup(panel()); }
    TVanterStrate& settings_dialog() { return setup(*Initialize->MainBasic); }

    // The main window's click handlers of the substrate box, each counted.
    void count_main_handlers() {
        ASSERT_TRUE(Main->PhysType->OnClick);
        ASSERT_TRUE(Main->ETCover->OnClick);
        ASSERT_TRUE(Main->ETUnbal->OnClick);
        phys.wrap(Main->PhysType->OnClick);
        cover.wrap(Main->ETCover->OnClick);
        unbal.wrap(Main->ETUnbal->OnClick);
        er_loss.wrap(Main->ER_Loss->OnClick);
        er.wrap(Main->ETVo_Select2->OnChange);
        resis.wrap(Main->Strip_Resis_Select->OnChange);
        loss.wrap(Main->Diel_Loss_Select->OnChange);
        for (std::size_t i = 0; i < 5; ++i) edits[i].wrap(main_edits()[i]->OnChange);
    }
    void count_settings_handlers() {
        phys.wrap(Initialize->PhysType->OnClick);
        cover.wrap(Initialize->ETCover->OnClick);
        unbal.wrap(Initialize->ETUnbal->OnClick);
        er_loss.wrap(Initialize->ER_Loss->OnClick);
        er.wrap(Initialize->ETVo_Select2->OnChange);
        resis.wrap(Initialize->Strip_Resis_Select->OnChange);
        loss.wrap(Initialize->Diel_Loss_Select->OnChange);
    }
    static std::array<TEdit*, 5> main_edits() {
        return {Main->Strip_Thick, Main->Diel_Height, Main->Diel_Height2, Main->Suspend_Height, Main->Cover_Height};
    }
    int all_runs() const {
        int n = phys.runs + cover.runs + unbal.runs + er_loss.runs + er.runs + resis.runs + loss.runs;
        for (const auto& e : edits) n += e.runs;
        return n;
    }

    event_counter phys, cover, unbal, er_loss, er, resis, loss;
    std::array<event_counter, 5> edits;
};

// The names of the controls whose layout the dialog takes over from its target.
const char* const laid_out[] = {"TxDielBox",         "ETCover",          "ETUnbal",           "ETVo_Select2",
                                "Strip_Resis_Select", "Diel_Loss_Select", "ER_Loss",           "Strip_Thick",
                                "Diel_Height",       "Diel_Height2",     "Suspend_Height",    "Cover_Height",
                                "Strip_Thicktxt",    "Strip_Thicktxt2",  "Diel_Heighttxt",    "Diel_Heighttxt2",
                                "Suspend_Heighttxt", "Suspend_Heighttxt2", "Cover_Heighttxt", "ETVo_Select2txt",
                                "PhysType"};

// Every laid-out control of the dialog matches the target's in visibility (and caption, height
// and enabled state where those travel).
void expect_laid_out_as(const TVanterStrate& d, const TCustomForm& target, const std::string& where) {
    for (const char* name : laid_out) {
        const auto* own = find_component<TControl>(&d, name);
        const auto* theirs = find_component<TControl>(&target, name);
        ASSERT_NE(own, nullptr) << name;
        ASSERT_NE(theirs, nullptr) << name;
        EXPECT_EQ(own->Visible(), theirs->Visible()) << where << ": " << name;
        EXPECT_EQ(own->Enabled(), theirs->Enabled()) << where << ": " << name;
    }
    for (const char* name : {"TxDielBox", "ETCover", "ETUnbal", "Diel_Heighttxt", "Diel_Heighttxt2",
                             "Suspend_Heighttxt", "Suspend_Heighttxt2"})
        EXPECT_EQ(find_component<TControl>(&d, name)->Caption(), find_component<TControl>(&target, name)->Caption())
            << where << ": " << name;
    for (const char* name : {"Strip_Thick", "Diel_Height", "Diel_Height2", "Suspend_Height", "Cover_Height"})
        EXPECT_EQ(find_component<TControl>(&d, name)->Height(), find_component<TControl>(&target, name)->Height())
            << where << ": " << name;
    EXPECT_EQ(d.Strip_Resistxt->Visible(), d.Strip_Resis_Select->Visible());
    EXPECT_EQ(d.Diel_Losstxt2->Visible(), d.Diel_Loss_Select->Visible());
}

}  // namespace

TEST_F(SubstrateDialogTest, ShowCopiesTheTargetInAndWritesNothingBack) {
    // A substrate on the main window, with a typed dielectric.
    select(Main->PhysType, "Suspend");
    Main->ETCover->SetChecked(true);
    Main->ETVo_Select2->SetText("3.3");
    Main->Strip_Resis_Select->SetItemIndex(4);
    Main->Diel_Loss_Select->SetItemIndex(2);
    Main->ER_Loss->SetChecked(true);
    Main->Strip_Thick->SetText("5 um");
    Main->Diel_Height->SetText("0.8 mm");
    Main->Suspend_Height->SetText("0.3 mm");
    Main->Cover_Height->SetText("4 mm");
    Main->RefreshControls();
    const substrate_values before = values_of(*Main);
    count_main_handlers();

    TVanterStrate& d = main_dialog();
    EXPECT_TRUE(d.Visible());
    EXPECT_EQ(d.FormStyle(), fsStayOnTop);
    EXPECT_EQ(d.Updating, 0);
    EXPECT_EQ(d.ForInitialize, 0);
    EXPECT_EQ(d.ClientWidth(), 288);
    EXPECT_EQ(d.ClientHeight(), 248);
    EXPECT_EQ(values_of(d), before);
    EXPECT_EQ(d.ETVo_Select2->ItemIndex(), -1);
    EXPECT_EQ(d.ETVo_Select2->Text(), "3.3");
    EXPECT_EQ(values_of(*Main), before);
    EXPECT_EQ(all_runs(), 0);
    expect_laid_out_as(d, *Main, "shown");
    EXPECT_TRUE(d.Suspend_Height->Visible());
    EXPECT_TRUE(d.Cover_Height->Visible());
    EXPECT_EQ(d.Color(), Main->Color());
    EXPECT_EQ(d.Trans_Sub->Color(), Main->Trans_Sub->Color());

    // Closed, changed on the main window, opened again: the dialog reads the new value; a click
    // while it shows leaves its values and centres it again.
    d.CloseForm->Click();
    EXPECT_FALSE(d.Visible());
    EXPECT_TRUE(panel().substrate_dialog);
    Main->Strip_Thick->SetText("7 um");
    TVanterStrate& again = main_dialog();
    EXPECT_EQ(&again, &d);
    EXPECT_EQ(d.Strip_Thick->Text(), "7 um");
    d.SetLeft(3);
    d.Strip_Thick->SetText("9 um");
    Main->Strip_Thick->SetText("8 um");
    main_dialog();
    EXPECT_EQ(d.Strip_Thick->Text(), "9 um");
    const TMonitor* m = Main->Monitor();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(d.Left(), m->Left() + (m->Width() - d.Width()) / 2);
    EXPECT_EQ(d.Top(), m->Top() + (m->Height() - d.Height()) / 2);
}

TEST_F(SubstrateDialogTest, ChoicesReachTheMainWindowAndRelayTheDialog) {
    select(Main->PhysType, "Microstrip");
    Main->RefreshControls();
    TVanterStrate& d = main_dialog();
    count_main_handlers();

    // "Suspend": the main window's click once, its refresh, and the dialog shows its fields.
    Main->TxDielBox->SetCaption("stale");  // only a refresh of the main window sets it again
    select(d.PhysType, "Suspend");
    EXPECT_EQ(Main->PhysType->ItemIndex(), 3);
    EXPECT_EQ(phys.runs, 1);
    EXPECT_EQ(Main->TxDielBox->Caption(), "Substrate Parameters");
    EXPECT_TRUE(d.Suspend_Height->Visible());
    expect_laid_out_as(d, *Main, "Suspend");

    // The same type again: no click on the main window, the refresh and the re-lay still run.
    Main->TxDielBox->SetCaption("stale");
    d.TxDielBox->SetCaption("stale");
    d.PhysTypeClick(d.PhysType);
    EXPECT_EQ(phys.runs, 1);
    EXPECT_EQ(Main->TxDielBox->Caption(), "Substrate Parameters");
    EXPECT_EQ(d.TxDielBox->Caption(), "Substrate Parameters");

    // "With Cover": the main window's box is ticked, its click runs, the cover height shows.
    d.ETCover->SetChecked(true);
    EXPECT_TRUE(Main->ETCover->Checked());
    EXPECT_EQ(cover.runs, 1);
    EXPECT_TRUE(d.Cover_Height->Visible());
    expect_laid_out_as(d, *Main, "cover");

    // "Er Selection Losses": only that box changes on the main window.
    Main->ER_Loss->SetChecked(false);
    er_loss.runs = 0;
    substrate_values expected = values_of(*Main);
    expected.er_loss = true;
    d.ER_Loss->SetChecked(true);
    EXPECT_EQ(values_of(*Main), expected);
    EXPECT_EQ(er_loss.runs, 1);

    // The combo boxes: a typed dielectric goes over as text; a combo change never re-lays the
    // dialog; the main window's change handler runs with the dialog as sender.
    d.Cover_Height->SetVisible(false);
    d.ETVo_Select2->text_from_view("3.3");
    EXPECT_EQ(Main->ETVo_Select2->ItemIndex(), -1);
    EXPECT_EQ(Main->ETVo_Select2->Text(), "3.3");
    EXPECT_EQ(Main->ETVo->Text(), "3.3");
    ASSERT_EQ(er.runs, 1);
    EXPECT_EQ(er.senders[0], &d);
    EXPECT_FALSE(d.Cover_Height->Visible());
    d.ETVo_Select2->select_from_view(2);
    EXPECT_EQ(Main->ETVo_Select2->ItemIndex(), 2);
    EXPECT_EQ(Main->ETVo->Text(), "12.9");
    // With "Er Selection Losses" ticked the main window takes the dielectric's loss tangent too,
    // while the dialog's own loss list keeps its choice.
    EXPECT_EQ(Main->Diel_Loss_Select->ItemIndex(), 2);
    const int own_loss = d.Diel_Loss_Select->ItemIndex();
    d.ETVo_Select2->select_from_view(6);
    EXPECT_EQ(Main->Diel_Loss_Select->ItemIndex(), 6);
    EXPECT_EQ(d.Diel_Loss_Select->ItemIndex(), own_loss);
}

TEST_F(SubstrateDialogTest, MaterialListsCarryTheIndexAndTheTextByTheirRules) {
    TVanterStrate& d = main_dialog();
    count_main_handlers();
    struct pick {
        TComboBox* own;
        TComboBox* theirs;
        event_counter* counter;
    };
    for (const pick& p : {pick{d.Strip_Resis_Select, Main->Strip_Resis_Select, &resis},
                          pick{d.Diel_Loss_Select, Main->Diel_Loss_Select, &loss}}) {
        const int runs = p.counter->runs;
        p.own->select_from_view(0);
        EXPECT_EQ(p.theirs->ItemIndex(), 0) << p.own->Name();
        EXPECT_EQ(p.theirs->Text(), p.own->Items()->Strings(0));
        p.own->select_from_view(5);
        EXPECT_EQ(p.theirs->ItemIndex(), 5);
        EXPECT_EQ(p.theirs->Text(), p.own->Items()->Strings(5));
        p.own->text_from_view("2.2");
        EXPECT_EQ(p.theirs->ItemIndex(), -1);
        EXPECT_EQ(p.theirs->Text(), "2.2");
        EXPECT_EQ(p.counter->runs, runs + 3);
    }
}

TEST_F(SubstrateDialogTest, NothingReachesATargetWhileTheDialogFillsItself) {
    TVanterStrate& main_one = main_dialog();
    TVanterStrate& settings_one = settings_dialog();
    ASSERT_NE(&main_one, &settings_one);
    EXPECT_EQ(settings_one.ForInitialize, 1);
    count_main_handlers();
    const substrate_values main_before = values_of(*Main);
    const substrate_values settings_before = values_of(*Initialize);
    for (TVanterStrate* d : {&main_one, &settings_one}) {
        d->Updating = 1;
        d->Cover_Height->SetVisible(true);
        select(d->PhysType, "Stripline");
        d->ETCover->SetChecked(!d->ETCover->Checked());
        d->ETUnbal->SetChecked(!d->ETUnbal->Checked());
        d->ER_Loss->SetChecked(!d->ER_Loss->Checked());
        d->ETVo_Select2->text_from_view("7.7");
        d->Strip_Resis_Select->select_from_view(6);
        d->Diel_Loss_Select->text_from_view("0.1");
        for (TEdit* e : {d->Strip_Thick, d->Diel_Height, d->Diel_Height2, d->Suspend_Height, d->Cover_Height})
            e->SetText("1 mm");
        EXPECT_TRUE(d->Cover_Height->Visible());  // not re-laid
        d->Updating = 0;
    }
    EXPECT_EQ(values_of(*Main), main_before);
    EXPECT_EQ(values_of(*Initialize), settings_before);
    EXPECT_EQ(all_runs(), 0);
}

TEST_F(SubstrateDialogTest, SettingsDialogCopyEditsTheSettingsDialogOnly) {
    TVanterStrate& d = settings_dialog();
    EXPECT_EQ(d.ClientWidth(), 288);
    EXPECT_EQ(values_of(d), values_of(*Initialize));
    count_main_handlers();
    const substrate_values main_before = values_of(*Main);
    event_counter settings_phys;
    settings_phys.wrap(Initialize->PhysType->OnClick);

    select(d.PhysType, "Stripline");
    d.ETUnbal->SetChecked(true);
    d.ETVo_Select2->text_from_view("4.4");
    d.Cover_Height->SetText("3 mm");
    d.Strip_Thick->SetText("6 um");
    EXPECT_EQ(Initialize->PhysType->ItemIndex(), 1);
    EXPECT_EQ(settings_phys.runs, 1);
    EXPECT_TRUE(Initialize->ETUnbal->Checked());
    EXPECT_EQ(Initialize->ETVo_Select2->Text(), "4.4");
    EXPECT_EQ(Initialize->ETVo->Text(), "4.4");
    EXPECT_EQ(Initialize->Cover_Height->Text(), "3 mm");
    EXPECT_EQ(Initialize->Strip_Thick->Text(), "6 um");
    EXPECT_EQ(d.Suspend_Heighttxt->Caption(), "Dielectric");
    EXPECT_EQ(d.Suspend_Heighttxt2->Caption(), "Height 1");
    EXPECT_EQ(d.Diel_Heighttxt2->Caption(), "Height 2");
    EXPECT_TRUE(d.Diel_Height2->Visible());
    select(d.PhysType, "Suspend");
    EXPECT_TRUE(d.Suspend_Height->Visible());
    EXPECT_EQ(d.Suspend_Heighttxt->Caption(), "Suspend");
    expect_laid_out_as(d, *Initialize, "settings, suspend");
    EXPECT_EQ(values_of(*Main), main_before);
    EXPECT_EQ(all_runs(), 0);
}

TEST_F(SubstrateDialogTest, FieldsFollowTheTargetForEveryTypeCoverAndUnbalanced) {
    TVanterStrate& d = main_dialog();
    count_main_handlers();
    const char* const types[] = {"RGLC", "Stripline", "Microstrip", "Suspend"};
    for (int t = 0; t < 4; ++t)
        for (bool with_cover : {false, true})
            for (bool unbalanced : {false, true}) {
                const std::string where = std::string(types[t]) + (with_cover ? " cover" : "") +
                                          (unbalanced ? " unbalanced" : "");
                select(d.PhysType, types[t]);
                d.ETCover->SetChecked(with_cover);
                d.ETUnbal->SetChecked(unbalanced);
                expect_laid_out_as(d, *Main, where);
                // What the main window's layout rules give for the type.
                EXPECT_EQ(d.TxDielBox->Visible(), t != 0) << where;
                EXPECT_EQ(d.ETCover->Visible(), t >= 2) << where;
                EXPECT_EQ(d.ETUnbal->Visible(), t == 1) << where;
                EXPECT_EQ(d.Suspend_Height->Visible(), t == 3) << where;
                // The main window counts a hidden box as unticked: under "Stripline" the cover
                // box is hidden, so only "Unbalanced" brings the lower dielectric.
                EXPECT_EQ(d.Diel_Height2->Visible(), t == 1 && unbalanced) << where;
                EXPECT_EQ(d.Cover_Height->Visible(), t >= 2 && with_cover) << where;
                const bool heights = t == 1 && unbalanced;
                EXPECT_EQ(d.Suspend_Heighttxt->Caption(), heights ? "Dielectric" : "Suspend") << where;
                EXPECT_EQ(d.Suspend_Heighttxt2->Caption(), heights ? "Height 1" : "Height") << where;
                EXPECT_EQ(d.Diel_Heighttxt2->Caption(), heights ? "Height 2" : "Height") << where;
            }
}

TEST_F(SubstrateDialogTest, DimensionTextsReachTheTargetUnparsed) {
    TVanterStrate& d = main_dialog();
    count_main_handlers();
    const std::array<TEdit*, 5> own = {d.Strip_Thick, d.Diel_Height, d.Diel_Height2, d.Suspend_Height,
                                       d.Cover_Height};
    const std::array<TEdit*, 5> theirs = main_edits();
    for (std::size_t i = 0; i < own.size(); ++i)
        for (const char* text : {"3.5 mil", "", "abc", "3.5 mil"}) {
            const int runs = edits[i].runs;
            const bool changes = theirs[i]->Text() != text;
            own[i]->SetText(text);
            EXPECT_EQ(theirs[i]->Text(), text) << own[i]->Name();
            EXPECT_EQ(edits[i].runs, runs + (changes ? 1 : 0)) << own[i]->Name() << " '" << text << "'";
        }
    // An equal text raises nothing: the main window's edit already holds it.
    d.Strip_Thick->SetText("x");
    Main->Strip_Thick->SetText("y");
    const int runs = edits[0].runs;
    Main->Strip_Thick->SetText("z");
    d.Strip_Thick->SetText("z");
    EXPECT_EQ(edits[0].runs, runs + 1);  // only the direct write on the main window
}

TEST_F(SubstrateDialogTest, SettingsDialogEditsTakeTheTextAndNothingElse) {
    TVanterStrate& d = settings_dialog();
    count_main_handlers();
    const substrate_values main_before = values_of(*Main);
    d.Cover_Height->SetText("9.5 mm");
    d.Diel_Height2->SetText("0.5 mm");
    EXPECT_EQ(Initialize->Cover_Height->Text(), "9.5 mm");
    EXPECT_EQ(Initialize->Diel_Height2->Text(), "0.5 mm");
    EXPECT_EQ(values_of(*Main), main_before);
    EXPECT_EQ(all_runs(), 0);
}

TEST_F(SubstrateDialogTest, DielectricListOpensThreeTimesItsWidth) {
    TVanterStrate& d = main_dialog();
    const int reference = 112;
    EXPECT_EQ(d.ETVo_Select2->Width(), reference);
    for (TVanterStrate* dialog : {&d, &settings_dialog()}) {
        TComboBox* list = dialog->ETVo_Select2;
        list->drop_down_from_view();
        EXPECT_EQ(list->DropDownWidth(), 336);
        EXPECT_EQ(list->Width(), 112);  // the closed box keeps its width
        list->SetSelStart(2);
        list->SetSelLength(1);
        list->close_up_from_view();
        EXPECT_EQ(list->DropDownWidth(), reference);
        EXPECT_EQ(list->SelStart(), 0);
        EXPECT_EQ(list->SelLength(), 0);
        // Any key clears the chosen entry before the list handles it.
        list->SetItemIndex(3);
        std::uint16_t key = 16;  // Shift alone
        list->OnKeyDown(list, key, TShiftState{});
        EXPECT_EQ(list->ItemIndex(), -1);
        EXPECT_EQ(key, 16);
        // Typing goes on: a key on a typed value keeps what was typed so far.
        list->text_from_view("3");
        key = '.';
        list->OnKeyDown(list, key, TShiftState{});
        EXPECT_EQ(list->Text(), "3");
    }
    // The other two lists open at their own width.
    d.Strip_Resis_Select->drop_down_from_view();
    EXPECT_EQ(d.Strip_Resis_Select->DropDownWidth(), 0);
}

TEST_F(SubstrateDialogTest, AFailingTargetHandlerDuringAShowLeavesTheDialogWorking) {
    TVanterStrate& d = main_dialog();
    d.CloseForm->Click();
    // A main-window value that the show will copy: the dialog's own handler is raised by the
    // copy; a handler of the target that throws must not leave the dialog deaf.
    Main->Strip_Thick->SetText("4 um");
    const TNotifyEvent own = d.Strip_Thick->OnChange;
    d.Strip_Thick->OnChange = [](TObject*) { throw std::runtime_error("handler failed"); };
    EXPECT_THROW(main_dialog(), std::runtime_error);
    EXPECT_EQ(d.Updating, 0);
    d.Strip_Thick->OnChange = own;
    d.Diel_Height->SetText("2 mm");
    EXPECT_EQ(Main->Diel_Height->Text(), "2 mm");
}

TEST_F(SubstrateDialogTest, HintsFollowTheOption) {
    hints_enabled = 1;
    TVanterStrate& d = main_dialog();
    EXPECT_TRUE(d.ShowHint());
    EXPECT_TRUE(d.PhysType->ShowHint());
    EXPECT_TRUE(d.Strip_Thick->ShowHint());
    EXPECT_FALSE(d.CloseForm->ShowHint());
    Main->ApplyShowHints(false);
    EXPECT_FALSE(d.ShowHint());
    EXPECT_FALSE(d.ETVo_Select2->ShowHint());
    EXPECT_TRUE(d.Diel_Height2->ShowHint());  // always shows its hint
    EXPECT_FALSE(d.CloseForm->ShowHint());    // never does
    hints_enabled = 0;
}

TEST_F(SubstrateDialogTest, LeavingThePanelReleasesBothDialogs) {
    main_dialog();
    TVanterStrate& settings_one = settings_dialog();
    settings_one.CloseForm->Click();
    Main->VanterPanel->Click();
    ASSERT_EQ(vanter_mode, 0);
    EXPECT_FALSE(panel().substrate_dialog);
    EXPECT_FALSE(Initialize->MainBasic->substrate_dialog);
    open();
    panel().BaseDistrib->Click();
    TVanterStrate& fresh = main_dialog();
    EXPECT_EQ(fresh.Updating, 0);
    EXPECT_TRUE(fresh.Visible());
}

TEST_F(SubstrateDialogTest, DialogAndMainWindowEntriesGiveTheSameSubstrate) {
    // What the line set-up makes of the main window's substrate box.
    auto substrate = [] {
        line_matching_setup_inputs in;
        in.er = parse_value(Main->ETVo->Text());
        in.zo = 50;
        in.physical_item = Main->PhysType->ItemIndex();
        in.cover = is_checked_and_visible(Main->ETCover);
        in.unbalanced = is_checked_and_visible(Main->ETUnbal);
        in.strip_thick = parse_value(Main->Strip_Thick->Text());
        in.diel_height = parse_value(Main->Diel_Height->Text());
        in.diel_height2 = parse_value(Main->Diel_Height2->Text());
        in.cover_height = parse_value(Main->Cover_Height->Text());
        in.suspend_height = parse_value(Main->Suspend_Height->Text());
        in.strip_resis_item = Main->Strip_Resis_Select->ItemIndex();
        in.diel_loss_item = Main->Diel_Loss_Select->ItemIndex();
        auto set = std::make_unique<transline[]>(5);
        notice refusal;
        EXPECT_TRUE(setup_line_matching(in, set.get(), refusal));
        return set[0].tsub;
    };
    auto same = [](const tsub& a, const tsub& b) {
        return a.tsuber == b.tsuber && a.tsubh == b.tsubh && a.tsubh2 == b.tsubh2 && a.tsubs == b.tsubs &&
               a.tsubt == b.tsubt && a.tsubtype == b.tsubtype && a.tsubrhosel == b.tsubrhosel &&
               a.tsubtandsel == b.tsubtandsel;
    };
    count_main_handlers();
    const substrate_values start = values_of(*Main);

    TVanterStrate& d = main_dialog();
    select(d.PhysType, "Stripline");
    d.ETUnbal->SetChecked(true);
    d.ETVo_Select2->select_from_view(7);
    d.Strip_Resis_Select->select_from_view(2);
    d.Strip_Thick->SetText("17 um");
    d.Diel_Height->SetText("0.787 mm");
    d.Diel_Height2->SetText("0.5 mm");
    const tsub through_dialog = substrate();
    const substrate_values dialog_values = values_of(*Main);
    EXPECT_EQ(through_dialog.tsubtype, 6);

    // Back to the start, then the same entries on the main window's own box.
    d.CloseForm->Click();
    select(Main->PhysType, "Microstrip");
    Main->ETUnbal->SetChecked(start.unbal);
    Main->ETVo_Select2->SetItemIndex(start.er_item);
    Main->ETVo_Select2Change(Main->ETVo_Select2);
    Main->Strip_Resis_Select->SetItemIndex(start.resis_item);
    for (TEdit* e : main_edits()) e->SetText("1 mm");
    const tsub elsewhere = substrate();
    EXPECT_FALSE(same(elsewhere, through_dialog));

    select(Main->PhysType, "Stripline");
    Main->ETUnbal->SetChecked(true);
    Main->ETVo_Select2->SetItemIndex(7);
    Main->ETVo_Select2Change(Main->ETVo_Select2);
    Main->Strip_Resis_Select->SetItemIndex(2);
    Main->Strip_Thick->SetText("17 um");
    Main->Diel_Height->SetText("0.787 mm");
    Main->Diel_Height2->SetText("0.5 mm");
    Main->Cover_Height->SetText(dialog_values.cover_height);
    Main->Suspend_Height->SetText(dialog_values.suspend);
    Main->RefreshControls();
    EXPECT_EQ(values_of(*Main), dialog_values);
    EXPECT_TRUE(same(substrate(), through_dialog));
    EXPECT_EQ(through_dialog.tsuber, 2.2L);
}

TEST_F(SubstrateDialogTest, ALengthUnitChangeRewritesTheVisibleLengthsButTheCover) {
    select(Main->PhysType, "Microstrip");
    Main->RefreshControls();
    TVanterStrate& d = main_dialog();
    d.ETCover->SetChecked(true);
    d.Cover_Height->SetVisible(true);
    d.Strip_Thick->SetText("25.4 um");
    d.Diel_Height->SetText("1.27 mm");
    d.Cover_Height->SetText("6.35 mm");
    ASSERT_FALSE(d.Suspend_Height->Visible());
    const std::string hidden = d.Suspend_Height->Text();
    TOptionsPage* page = ensure_options_page();
    ASSERT_NE(page, nullptr);
    ::ETunits = 0;
    page->ETunits->SetItemIndex(3);  // mil
    EXPECT_EQ(::ETunits, 3);
    EXPECT_EQ(parse_value(d.Strip_Thick->Text()), parse_value("1 mil"));
    EXPECT_NE(d.Strip_Thick->Text().find("mil"), std::string::npos);
    EXPECT_NE(d.Diel_Height->Text().find("mil"), std::string::npos);
    EXPECT_EQ(d.Cover_Height->Text(), "6.35 mm");
    EXPECT_EQ(d.Suspend_Height->Text(), hidden);
    // The rewritten texts are the main window's too.
    EXPECT_EQ(Main->Strip_Thick->Text(), d.Strip_Thick->Text());
    EXPECT_EQ(Main->Diel_Height->Text(), d.Diel_Height->Text());
    page->ETunits->SetItemIndex(0);
}

// Overlaps the dialog's form makes on purpose.
constexpr const char* stacked =
    "two-line captions placed 11 to 13 pixels apart by the form: the label boxes (the 12-pixel "
    "font's line) overlap by a pixel or two, their letters do not";
const LayoutException substrate_dialog_exceptions[] = {
    {"Strip_Thicktxt", "Strip_Thicktxt2", stacked},
    {"Strip_Thicktxt2", "Diel_Heighttxt", stacked},
    {"Diel_Heighttxt", "Diel_Heighttxt2", stacked},
    {"Diel_Heighttxt2", "Suspend_Heighttxt", stacked},
    {"Suspend_Heighttxt", "Suspend_Heighttxt2", stacked},
    {"Strip_Resistxt", "Strip_Resistxt2", stacked},
    {"Strip_Resistxt2", "Diel_Losstxt", stacked},
    {"Diel_Losstxt", "Diel_Losstxt2", stacked},
    {"GroupBox1", "TxDielBox", "the type box ends one pixel below the geometry box's top line, as the form places them"},
    {"TxDielBox", "ETVo_Select2",
     "the dielectric list lies over the geometry box's empty lower right but belongs to the outer box"},
};

// The dialog is readable in every medium, with the cover or the unbalanced stripline and the
// lossy Er choice: the layout audit (Qt's metrics) finds no overlap, nothing out of its box and
// no caption wider than its control.
TEST_F(SubstrateDialogTest, IsReadableInEveryMedium) {
    std::ostringstream found;
    int states = 0;
    for (const char* medium : {"RGLC", "Stripline", "Microstrip", "Suspend"}) {
        for (const bool option : {false, true}) {
            for (const bool lossy : {false, true}) {
                select(Main->PhysType, medium);
                Main->ETCover->SetChecked(option && Main->ETCover->Visible());
                Main->ETUnbal->SetChecked(option && Main->ETUnbal->Visible());
                Main->ER_Loss->SetChecked(lossy);
                Main->RefreshControls();
                TVanterStrate& d = main_dialog();
                Application()->ProcessMessages();
                ++states;
                for (const std::string& f : audit_layout(d, substrate_dialog_exceptions))
                    found << f << "   [" << medium << (option ? " / option" : "") << (lossy ? " / lossy" : "") << "]\n";
                d.CloseForm->Click();
            }
        }
    }
    EXPECT_EQ(states, 16);
    EXPECT_EQ(found.str(), "");
}
