// The host-export page on the control model: the default configuration, the visibility rules
// of the graph, measurement and EM controls, the exclusive pairs, "Default EM Settings", the
// settings file of each window kind (written, read back, refused lines), the safe writer's
// failure, the remembered position, the partner links and the hint switch.
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/lines/records.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "file/line_grammar.h"
#include "file/orvex_page_settings.h"
#include "numeric/number_text.h"
#include "numeric/notice.h"
#include "platform/atomic_file.h"
#include "platform/controls_reading.h"
#include "platform/registry.h"
#include "ui/main_window/main_state.h"
#include "ui/host_export/orvex_page.h"
#include "ui/main_window/result_windows.h"
#include "../ui_test_support.h"
#include "../../support/comma_locale.h"

namespace {

using calvera::platform::registry_root;

// Stands in for the program's notice display so that a test can count the notices and read their
// lines. A test declares it before the ScopedNoticeSink that takes its address; locals are
// destroyed in reverse order, so the sink is released while this object still exists.
class RecordedNotices : public NoticeSink {
public:
    void show(const notice& n) override { shown.push_back(n); }
    void significant_error() override { ++errors; }
    std::vector<notice> shown;
    int errors = 0;
};

// Opens in binary mode so that line ends come back as they lie on disk and two saves can be
// compared byte for byte. A file that doesn't exist gives an empty string instead of an error, so
// a comparison then fails on the text.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts line feeds, not lines: "a\nb" gives 1. The expected counts therefore rest on the writer
// ending its last line too.
int line_count(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

// Builds pages on the control model without going through open_export_page. The unit, the panel
// mode and the implementation flags are globals that outlive a test, so SetUp saves them and
// TearDown puts them back; a test may then set them freely without changing the next one.
class OrvexPageTest : public PermanentFormsTest {
protected:
    // The base set-up and the permanent forms come first because page_for writes into the window
    // tables of Main. The three globals are saved after that, so TearDown restores the values that
    // hold once the forms exist.
    void SetUp() override {
        PermanentFormsTest::SetUp();
        create_permanent_forms();
        saved_units_ = ETunits;
        saved_vanter_ = vanter_mode;
        saved_impl_ = implementation;
        settings_folder.clear();
    }
    // Pages are deleted before the windows that own them. In the other order pages_ could hold
    // pointers to pages already freed together with their owner.
    void TearDown() override {
        for (TOrvexpage* p : pages_) delete p;
        pages_.clear();
        // (the windows' pages are gone; the windows follow)
        if (Main != nullptr) {
            // The loops pass over the whole tables, whether a test filled a slot or not, and
            // deleting a null pointer does nothing. Tests that delete a window themselves rely on
            // its slot reading null afterwards, since these loops come to it again.
            for (auto& w : Main->CirTlineWindows) delete w.get();
            for (auto& w : Main->CirActWindows) delete w.get();
            for (auto& w : Main->CirDrawWindows) delete w.get();
        }
        ETunits = saved_units_;
        vanter_mode = saved_vanter_;
        implementation = saved_impl_;
        PermanentFormsTest::TearDown();
    }

    // A page for a window of the kind (1 lumped, 2 distributed, 3 active) in the slot; the
    // window is put into the main window's table, shown when asked.
    TOrvexpage* page_for(int mode, int slot, bool window_shown = true) {
        // The owner stays null for a lumped page in slot 0, the panel's own page, which has no
        // result window. Such a page is owned by the Application instead, and window_shown then
        // has no effect.
        TForm* owner = nullptr;
        if (mode == 1 && slot > 0) {
            auto* w = new TCirDraw(Application());
            Main->CirDrawWindows[static_cast<std::size_t>(slot)] = w;
            owner = w;
        } else if (mode == 2) {
            auto* w = new TCirTline(Application());
            Main->CirTlineWindows[static_cast<std::size_t>(slot)] = w;
            owner = w;
        } else if (mode == 3) {
            auto* w = new TCirAct(Application());
            Main->CirActWindows[static_cast<std::size_t>(slot)] = w;
            owner = w;
        }
        if (owner != nullptr && window_shown) owner->SetVisible(true);
        // Each window owns its page, as in the program.
        auto* page = CreateForm<TOrvexpage>(owner != nullptr ? static_cast<TComponent*>(owner) : Application());
        // Recorded for TearDown. A test that deletes the page itself must also take it out of this
        // list, or it would be deleted twice.
        pages_.push_back(page);
        page->export_mode = mode;
        (mode == 1 ? page->lumped_number : mode == 2 ? page->line_number : page->active_number) = slot;
        if (mode == 2) {
            // Wipes whatever a test put into line_ earlier, so line settings such as lzmode or
            // tsubtype have to be made after page_for returns. The three entries point at the one
            // line_, so a later change to it is seen through each of them.
            line_.clear();
            page->window_lines = {&line_, &line_, &line_};
            // Shown by hand, whatever the line's medium is, because this path skips the link that
            // decides it when a window opens its page.
            page->TavikEMBox->SetVisible(true);
        }
        // An active window has no S parameters to offer; the page's defaults and the visibility of
        // its groups both depend on this flag.
        if (mode == 3) page->no_sparams = true;
        return page;
    }
    // Shows the page, which also reads the settings file of its kind, then runs the four graph
    // handlers so that the dependent groups match the boxes. The handlers are called as functions
    // with no sender, not as clicks on the boxes.
    void show(TOrvexpage* page) {
        page->Show();
        page->TavikrectClick(nullptr);
        page->TaviksmithClick(nullptr);
        page->TavikpolarClick(nullptr);
        page->TaviktabularClick(nullptr);
    }
    std::string file(const char* name) const { return settings_file(name); }
    // Replaces the whole file. The stream is a temporary, so it is flushed and closed at the end
    // of the statement, and a page shown on the next line reads the complete text.
    void write(const char* name, const std::string& text) const { std::ofstream(file(name), std::ios::binary) << text; }

    std::vector<TOrvexpage*> pages_;
    // Distributed pages hold pointers to this member. TearDown deletes the pages before the
    // fixture's members are destroyed, so the pointers stay good as long as a page lives.
    transline line_;
    int saved_units_ = 0;
    std::uint8_t saved_vanter_ = 0;
    implementation_flags saved_impl_{};
};

// ---- the default configuration and the visibility rules ----------------------------------------

TEST_F(OrvexPageTest, NewPageHasNoOwnerAndReadsNoFile) {
    // Made without page_for so that mode and window numbers keep their initial values: mode 0 and
    // the number -1 both mean that no window is attached, and an empty path means there is no file
    // to read.
    auto* page = CreateForm<TOrvexpage>(Application());
    pages_.push_back(page);
    EXPECT_EQ(page->export_mode, 0);
    EXPECT_EQ(page->lumped_number, -1);
    EXPECT_EQ(page->line_number, -1);
    EXPECT_EQ(page->active_number, -1);
    EXPECT_EQ(page->settings_path_to_read(), "");
    EXPECT_EQ(page->FormStyle(), fsStayOnTop);
    // Four choices as long as the Sonnet simulator isn't registered; with it registered a fifth is
    // added at the end.
    EXPECT_EQ(page->TavikEManalysis->Items()->Count(), 4);
}

// The lumped and distributed pages start with S11 and S21 ticked. The active page has no S
// parameters and starts with Tavikvsg instead.
TEST_F(OrvexPageTest, DefaultConfigurationByWindowKind) {
    struct row {
        int mode;
        bool s11_s21, vsg;
    };
    for (const row r : {row{1, true, false}, row{2, true, false}, row{3, false, true}}) {
        TOrvexpage* page = page_for(r.mode, 1);
        // The name and Taviksym are moved away from their defaults first, so that the checks below
        // show that the click really resets them.
        page->TavikName->SetText("Notch for the receiver");
        page->Taviksym->SetChecked(true);
        page->TavikdefClick(nullptr);
        EXPECT_EQ(page->TavikS11->Checked(), r.s11_s21) << r.mode;
        EXPECT_EQ(page->TavikS21->Checked(), r.s11_s21) << r.mode;
        EXPECT_EQ(page->Tavikvsg->Checked(), r.vsg) << r.mode;
        EXPECT_FALSE(page->Taviksym->Checked());
        EXPECT_EQ(page->TavikName->Text(), "Pellarin Filter");
        // The show keeps a name the window proposed.
        page->TavikName->SetText("Notch for the receiver");
        // No settings file exists here, so the show falls back to the defaults; only a name that
        // differs from the default survives it.
        show(page);
        EXPECT_EQ(page->TavikName->Text(), "Notch for the receiver") << r.mode;
        EXPECT_EQ(page->TavikS11->Checked(), r.s11_s21) << r.mode;
        EXPECT_EQ(page->Tavikvsg->Checked(), r.vsg) << r.mode;
    }
}

// With the flag set, the S parameter parts of the rectangular, Smith, polar and table groups stay
// hidden even though their graph boxes are ticked, while the parts for impedance and VSG remain.
TEST_F(OrvexPageTest, NoSparamsHidesTheSParameterGroups) {
    TOrvexpage* page = page_for(1, 1);
    page->no_sparams = true;
    show(page);
    page->Taviksmith->SetChecked(true);
    page->Tavikpolar->SetChecked(true);
    page->Taviktabular->SetChecked(true);
    EXPECT_FALSE(page->TavikSpara->Visible());
    EXPECT_TRUE(page->TavikImp->Visible());
    EXPECT_TRUE(page->Tavikother->Visible());
    EXPECT_TRUE(page->Tavikcmplx->Visible());
    EXPECT_FALSE(page->GroupBox1->Visible());
    EXPECT_FALSE(page->GroupBox3->Visible());
    EXPECT_TRUE(page->TavikPLvsg->Visible());
    EXPECT_FALSE(page->GroupBox5->Visible());
    EXPECT_TRUE(page->TavikTBgroup->Visible());
    EXPECT_TRUE(page->TavikTBvsg->Visible());
    page->no_sparams = false;
    // Setting the flag alone moves no control, because the visibility is worked out when a handler
    // runs. Taviksmith is already ticked, so it is unticked first to make the second tick a real
    // change.
    page->Taviksmith->SetChecked(false);
    page->Taviksmith->SetChecked(true);
    EXPECT_TRUE(page->GroupBox1->Visible());
    // Unticking the polar graph hides both of its groups, although S parameters are allowed again
    // by now.
    page->Tavikpolar->SetChecked(false);
    EXPECT_FALSE(page->GroupBox3->Visible());
    EXPECT_FALSE(page->TavikPLvsg->Visible());
}

// Two conditions meet in the goals: the complex modifier must allow them and at least one S box
// must be ticked. The DB box depends on the modifier and the rectangular graph, but not on the S
// boxes.
TEST_F(OrvexPageTest, AngleHidesDbAndTheGoals) {
    TOrvexpage* page = page_for(1, 1);
    show(page);
    EXPECT_TRUE(page->Tavikdb->Visible());
    EXPECT_TRUE(page->Tavikoptgoals->Visible());
    // Item 3 is the angle, which has no DB form and can't carry goals.
    page->Tavikcmplx->ClickItem(3);
    EXPECT_FALSE(page->Tavikdb->Visible());
    EXPECT_FALSE(page->Tavikoptgoals->Visible());
    // Ticking another S box reruns the goals rule, and the angle still wins.
    page->TavikS12->SetChecked(true);
    EXPECT_FALSE(page->Tavikoptgoals->Visible());
    // Item 0 brings DB back but not the goals, so the two are governed by separate rules; item 2
    // below allows both.
    page->Tavikcmplx->ClickItem(0);
    EXPECT_TRUE(page->Tavikdb->Visible());
    EXPECT_FALSE(page->Tavikoptgoals->Visible());
    page->Tavikcmplx->ClickItem(2);
    EXPECT_TRUE(page->Tavikoptgoals->Visible());
    // Unticking every S box hides the goals; ticking one shows them again.
    for (TCheckBox* b : {page->TavikS11, page->TavikS21, page->TavikS12}) b->SetChecked(false);
    EXPECT_FALSE(page->Tavikoptgoals->Visible());
    // S22 is missing from the loop above because this test hasn't ticked it. One S box of any kind
    // is enough to bring the goals back.
    page->TavikS22->SetChecked(true);
    EXPECT_TRUE(page->Tavikoptgoals->Visible());
    // Switching the rectangular graph off hides DB and, at the next S click, the goals.
    page->Tavikrect->SetChecked(false);
    EXPECT_FALSE(page->Tavikdb->Visible());
    EXPECT_FALSE(page->TavikSpara->Visible());
    // Unticking Tavikrect isn't relied on to update the goals at once, so the S handler is run by
    // hand before they are checked.
    page->TavikS11Click(nullptr);
    EXPECT_FALSE(page->Tavikoptgoals->Visible());
}

// A circuit or line with lzmode 1 keeps the goals hidden, whatever the modifier and the S boxes
// say. The page reads the mode through its pointers each time the handler runs, so a change in the
// circuit shows at the next click.
TEST_F(OrvexPageTest, GoalsStayHiddenForACommonGridCircuit) {
    circuit leg;
    leg.lzmode = 1;
    TOrvexpage* page = page_for(1, 1);
    page->window_circuits = {&leg, &leg, &leg};
    show(page);
    EXPECT_FALSE(page->Tavikoptgoals->Visible());
    leg.lzmode = 0;
    page->TavikrectClick(nullptr);
    EXPECT_TRUE(page->Tavikoptgoals->Visible());
    line_.lzmode = 1;
    TOrvexpage* lines = page_for(2, 1);
    // page_for has cleared line_, so the mode has to be set here, after the page exists and before
    // the handler reads it.
    line_.lzmode = 1;
    lines->TavikrectClick(nullptr);
    EXPECT_FALSE(lines->Tavikoptgoals->Visible());
}

// The output impedance and admittance go, while the input impedance stays: the flag hides single
// boxes inside a group as well as whole groups.
TEST_F(OrvexPageTest, ActivePageHidesOutputMeasurements) {
    TOrvexpage* page = page_for(3, 2);
    show(page);
    EXPECT_FALSE(page->TavikSpara->Visible());
    EXPECT_FALSE(page->TavikZout->Visible());
    EXPECT_FALSE(page->TavikYout->Visible());
    EXPECT_TRUE(page->TavikZin->Visible());
}

TEST_F(OrvexPageTest, EmChoiceTable) {
    // Registered before the page is shown, because the list is filled then. This key under CLASSES
    // and the one under EMSimulators used by other tests are each enough to bring up the Sonnet
    // item.
    services_.registry.add_key(registry_root::local_machine, "SOFTWARE\\CLASSES\\Tavik\\Sonnet.sonnettavik");
    TOrvexpage* page = page_for(2, 1);
    show(page);
    ASSERT_EQ(page->TavikEManalysis->Items()->Count(), 5);
    ASSERT_EQ(page->TavikEManalysis->Items()->Strings(4), "Extract to Sonnet");
    // One row for each choice in the list, plus -1 for none. Each flag stands for a set of
    // controls that must appear and vanish together; ground, for instance, covers XgndBox and
    // PreShapes.
    struct row {
        int index;
        bool union_shapes, ground, points, cell_size, cell_count, box_x, box_y, def, logo;
    };
    const row rows[] = {
        {-1, true, false, false, false, false, false, false, false, false},
        {0, true, false, false, false, false, false, false, false, false},
        {1, false, false, true, false, false, false, false, true, false},
        {2, true, true, true, true, false, false, false, true, false},
        {3, true, false, true, true, true, true, true, true, false},
        {4, true, false, false, true, true, true, true, true, true},
    };
    // An integer half, so an odd edit height of 21 would give 10. The page has to round the same
    // way for the exact comparisons below to hold.
    const int g = orvex_edit_height() / 2;
    for (const row& r : rows) {
        page->TavikEManalysis->SetItemIndex(r.index);
        // Called by hand after the index is set, so the test doesn't depend on whether setting an
        // index from code reports a change.
        page->TavikEManalysisChange(nullptr);
        EXPECT_EQ(page->UnionShapes->Visible(), r.union_shapes) << r.index;
        EXPECT_EQ(page->XgndBox->Visible(), r.ground) << r.index;
        EXPECT_EQ(page->PreShapes->Visible(), r.ground) << r.index;
        EXPECT_EQ(page->TavikEMpoints->Visible(), r.points) << r.index;
        EXPECT_EQ(page->TavikEMpointstxt->Visible(), r.points) << r.index;
        EXPECT_EQ(page->SonCellSiz->Visible(), r.cell_size) << r.index;
        EXPECT_EQ(page->SonYcellSiz->Visible(), r.cell_size) << r.index;
        EXPECT_EQ(page->SonCellNum->Visible(), r.cell_count) << r.index;
        EXPECT_EQ(page->SonYcellNum->Visible(), r.cell_count) << r.index;
        // The CellX heading serves both the size row and the count row, so it shows as soon as one
        // of them does. Choice 2 has the sizes without the counts and still needs it.
        EXPECT_EQ(page->CellX->Visible(), r.cell_size || r.cell_count) << r.index;
        for (TControl* c : std::initializer_list<TControl*>{page->Sonbuftxt, page->SonBoxSiz, page->SonBufSiz,
                                                            page->SonXboxSiz, page->SonXbufSiz})
            EXPECT_EQ(c->Visible(), r.box_x) << r.index << " " << c->Name();
        EXPECT_EQ(page->SonYboxSiz->Visible(), r.box_y) << r.index;
        EXPECT_EQ(page->SonYbufSiz->Visible(), r.box_y) << r.index;
        EXPECT_EQ(page->BoxX->Visible(), r.box_y) << r.index;
        EXPECT_EQ(page->SonDef->Visible(), r.def) << r.index;
        EXPECT_EQ(page->Sonnetlogo->Visible(), r.logo) << r.index;
        // The EM group ends half an edit height below the list or "Default EM Settings", and the
        // measurements, the frame and the page follow it.
        const int bottom = r.index < 1 ? page->TavikEManalysis->Top() + page->TavikEManalysis->Height()
                                       : page->SonDef->Top() + page->SonDef->Height();
        // Choices -1 and 0 show no EM settings, so the group ends below the list; from 1 on it
        // must reach past SonDef. For choice 2 the height is SonDef's top plus its height plus g.
        EXPECT_EQ(page->TavikEMBox->Height(), bottom + g) << r.index;
        // The chain runs downwards: the measurement box hangs on the EM group, and the frame hangs
        // on the measurement box. A wrong height in the group therefore shows up in both of these
        // lines.
        EXPECT_EQ(page->TavikMeasBox->Top(), page->TavikEMBox->Top() + page->TavikEMBox->Height() + g);
        EXPECT_EQ(page->Tavikselect->Height(), page->TavikMeasBox->Top() + page->TavikMeasBox->Height() + g);
    }
}

// The registration is looked up at each show, not once when the page is created. The same page has
// four items at first and five after the key has been added and the page shown again.
TEST_F(OrvexPageTest, SonnetItemFollowsTheRegistrationAtEveryShow) {
    TOrvexpage* page = page_for(2, 1);
    show(page);
    EXPECT_EQ(page->TavikEManalysis->Items()->Count(), 4);
    page->Close();
    services_.registry.add_key(registry_root::local_machine, "SOFTWARE\\Tavik\\Orvex\\EMSimulators\\Sonnet.sonnettavik");
    show(page);
    EXPECT_EQ(page->TavikEManalysis->Items()->Count(), 5);
}

// Box size excludes buffer size, and cell size excludes cell count. Ticking one side unticks the
// other, and the edits of each side are enabled only while its own box is ticked.
TEST_F(OrvexPageTest, ExclusivePairs) {
    TOrvexpage* page = page_for(2, 1);
    show(page);
    // The buffer side is ticked first so that the following tick has a partner to switch off;
    // otherwise the checks on the disabled edits would prove nothing.
    page->SonBufSiz->SetChecked(true);
    EXPECT_TRUE(page->SonXbufSiz->Enabled());
    page->SonBoxSiz->SetChecked(true);
    EXPECT_FALSE(page->SonBufSiz->Checked());
    EXPECT_FALSE(page->SonXbufSiz->Enabled());
    EXPECT_FALSE(page->SonYbufSiz->Enabled());
    EXPECT_TRUE(page->SonXboxSiz->Enabled());
    EXPECT_TRUE(page->SonYboxSiz->Enabled());
    page->SonCellSiz->SetChecked(true);
    page->SonCellNum->SetChecked(true);
    EXPECT_FALSE(page->SonCellSiz->Checked());
    EXPECT_FALSE(page->SonXcellSiz->Enabled());
    EXPECT_TRUE(page->SonXcellNum->Enabled());
    // Unticking never ticks the partner.
    page->SonCellNum->SetChecked(false);
    EXPECT_FALSE(page->SonCellSiz->Checked());
    page->XgndLo->SetChecked(true);
    page->XgndUp->SetChecked(true);
    EXPECT_TRUE(page->XgndUp->Checked());
    EXPECT_FALSE(page->XgndLo->Checked());
    // Tried in the other direction as well, since a handler wired on one side only would pass the
    // checks above.
    page->XgndLo->SetChecked(true);
    EXPECT_TRUE(page->XgndLo->Checked());
    EXPECT_FALSE(page->XgndUp->Checked());
}

TEST_F(OrvexPageTest, DefaultEmSettingsInMils) {
    // Unit 3 is mil. It is set before the page exists, so that every size the page writes into an
    // edit uses it.
    ETunits = 3;
    TOrvexpage* page = page_for(2, 1);
    // Replaces the computed defaults with fixed sizes. The order in the braces is cell counts X
    // and Y, cell sizes X and Y, then box sizes X and Y, with the sizes in metres; true reports
    // that values were supplied.
    page->em_defaults = [](TOrvexpage::em_box_sizes& s) {
        s = {300, 200, 1e-4, 2.5e-5, 0.03, 0.02};
        return true;
    };
    show(page);
    // Ticks and the point count are moved off their defaults, so that the reset below has
    // something to undo.
    page->SonBoxSiz->SetChecked(true);
    page->SonCellNum->SetChecked(true);
    page->UnionShapes->SetChecked(true);
    page->XgndUp->SetChecked(true);
    page->TavikEMpoints->SetText("80");
    page->SonDefClick(nullptr);
    for (TCheckBox* b : {page->SonCellNum, page->SonCellSiz, page->SonBufSiz, page->SonBoxSiz, page->UnionShapes,
                         page->PreShapes, page->XgndLo, page->XgndUp})
        EXPECT_FALSE(b->Checked()) << b->Name();
    for (TControl* c : std::initializer_list<TControl*>{page->SonXboxSiz, page->SonYboxSiz, page->SonXbufSiz,
                                                        page->SonYbufSiz, page->SonXcellNum, page->SonYcellNum,
                                                        page->SonXcellSiz, page->SonYcellSiz})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    // 39370.07874 mil per metre, 4 digits.
    EXPECT_EQ(page->SonXboxSiz->Text(), format_value(0.03L * 39370.07874L, 4, false, "mil"));
    // 0.03 m times 39370.07874 is 1181.10, which four digits shorten to 1181. The literal guards
    // against the page and the expression above sharing the same error in format_value.
    EXPECT_EQ(page->SonXboxSiz->Text(), "1181 mil");
    EXPECT_EQ(page->SonYcellSiz->Text(), format_value(2.5e-5L * 39370.07874L, 4, false, "mil"));
    EXPECT_EQ(page->SonXcellNum->Text(), "300");
    EXPECT_EQ(page->SonYcellNum->Text(), "200");
    // The reset writes "7", while a page that was never reset shows "7.0"; the two texts are
    // different strings and are checked as such.
    EXPECT_EQ(page->SonXbufSiz->Text(), "7");
    EXPECT_EQ(page->TavikEMpoints->Text(), "25");
}

// TavikAdvanced and the Tavikgmsub handler exist on each page, but they reveal their controls only
// for a distributed window. On a lumped or active page, ticking the box and calling the handler
// must leave both controls hidden.
TEST_F(OrvexPageTest, DistributedOnlyOptionsDoNothingElsewhere) {
    for (int mode : {1, 3}) {
        TOrvexpage* page = page_for(mode, 1);
        show(page);
        page->TavikAdvanced->SetChecked(true);
        page->TavikgmsubClick(nullptr);
        EXPECT_FALSE(page->Tavikgmsub->Visible()) << mode;
        EXPECT_FALSE(page->Taviklayout->Visible()) << mode;
    }
    TOrvexpage* page = page_for(2, 1);
    // The medium is set after page_for, which clears line_, and before the show that evaluates it.
    line_.tsub.tsubtype = 2;
    show(page);
    page->TavikAdvanced->SetChecked(true);
    EXPECT_TRUE(page->Tavikgmsub->Visible());
    EXPECT_TRUE(page->Taviklayout->Visible());
    page->TavikAdvanced->SetChecked(false);
    EXPECT_FALSE(page->Tavikgmsub->Visible());
}

// ---- the settings files ----------------------------------------------------------------------

TEST_F(OrvexPageTest, WriterLineCounts) {
    // The counts add up from a base for each kind. The distributed file has 55 lines; box lengths
    // add two, cell lengths two and each visible leg one, so the row with all of them has 55 + 2 +
    // 2 + 3 = 62. The active and lumped files start from 43. A new key in the writer changes these
    // numbers.
    struct row {
        const char* name;
        int mode;
        bool box, cell, lo, hi, mid;
        const char* file;
        int lines;
    };
    const row rows[] = {
        {"distributed, no lengths, no legs", 2, false, false, false, false, false, "Tavikconfig_trn.ini", 55},
        {"distributed, box", 2, true, false, false, false, false, "Tavikconfig_trn.ini", 57},
        {"distributed, all", 2, true, true, true, true, true, "Tavikconfig_trn.ini", 62},
        {"active, no legs", 3, false, false, false, false, false, "Tavikconfig_act.ini", 43},
        {"active, two legs", 3, false, false, true, true, false, "Tavikconfig_act.ini", 45},
        {"lumped, three legs", 1, false, false, true, true, true, "Tavikconfig_cir.ini", 46},
    };
    // A fresh slot for each row, so that a new window never replaces one still in the table.
    int slot = 1;
    for (const row& r : rows) {
        TOrvexpage* page = page_for(r.mode, slot++);
        show(page);
        page->SonBoxSiz->SetChecked(r.box);
        page->SonCellSiz->SetChecked(r.cell);
        // Set after the show so that the page can't overrule it. The writer goes by the visibility
        // of a leg box when it decides whether to write its line.
        page->Taviklo->SetVisible(r.lo);
        page->Tavikhi->SetVisible(r.hi);
        page->Tavikmid->SetVisible(r.mid);
        page->TaviksaveClick(nullptr);
        // A save that succeeds closes the page, so a page still visible here would mean that the
        // write failed.
        EXPECT_FALSE(page->Visible()) << r.name;
        const std::string text = read_file(file(r.file));
        EXPECT_EQ(line_count(text), r.lines) << r.name;
        // 26 characters are the whole first line: 10 for the key with its equals sign, 15 for the
        // name and one for the line feed. The name must come first in each file.
        EXPECT_EQ(text.substr(0, 26), "TavikName=Pellarin Filter\n") << r.name;
        // Removed before the next row, whose show would otherwise read these settings and start
        // from them instead of the defaults.
        std::filesystem::remove(file(r.file));
    }
}

// The two length lines depend on the tick, but their values depend on the edits being visible:
// with no EM choice the keys are still written, with 0. Cell size isn't ticked, so its keys are
// absent altogether.
TEST_F(OrvexPageTest, BoxSizeWithHiddenEditsWritesZero) {
    TOrvexpage* page = page_for(2, 1);
    show(page);
    page->SonBoxSiz->SetChecked(true);  // the box edits stay hidden: no EM choice
    ASSERT_FALSE(page->SonXboxSiz->Visible());
    page->TaviksaveClick(nullptr);
    const std::string text = read_file(file("Tavikconfig_trn.ini"));
    EXPECT_NE(text.find("\nTavikSonXboxsiz=0\nTavikSonYboxsiz=0\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("TavikSonXcellsiz"), std::string::npos);
}

// In the panel mode a lumped page in slot 0 has no window of its own, and the implementation flags
// decide whether its file is written.
TEST_F(OrvexPageTest, WriterFileChoiceInThePanelMode) {
    vanter_mode = 1;
    implementation = {};
    implementation.passive = 1;
    TOrvexpage* page = page_for(1, 0);
    show(page);
    page->TaviksaveClick(nullptr);
    EXPECT_TRUE(std::filesystem::exists(file("Tavikconfig_cir.ini")));
    // Removed so that the check at the end can tell a file written by the second save from one
    // left by the first.
    std::filesystem::remove(file("Tavikconfig_cir.ini"));
    // The main window has since switched to the distributed implementation: nothing is
    // written, and the page still closes.
    implementation = {};
    implementation.transline = 1;
    // The first save closed the page, so it is shown again with the flags already switched.
    show(page);
    page->TaviksaveClick(nullptr);
    EXPECT_FALSE(page->Visible());
    EXPECT_FALSE(std::filesystem::exists(file("Tavikconfig_cir.ini")));
    EXPECT_FALSE(std::filesystem::exists(file("Tavikconfig_trn.ini")));
}

TEST_F(OrvexPageTest, ReaderRules) {
    struct row {
        const char* name;
        // The complete contents of the settings file for this row.
        std::string file;
        std::string proposed_name;  // in the edit before the show
        bool sym, polar, db;
        // The name expected in the edit after the show. It comes from the file when the edit was
        // empty or held the default name, and otherwise stays as it was.
        std::string schematic;
    };
    // A tick is on for a nonzero digit and off for anything else after the equals sign; a line
    // without one is ignored. The rows that untick set the key to 1 first, since an unticked box
    // would otherwise look the same as a line that was skipped. The last rows check that a value
    // runs to the end of its line: 95 letters followed by "Taviksym=1" remain a name and tick
    // nothing.
    const row rows[] = {
        {"1 ticks", "Taviksym=1\n", "", true, false, true, "Pellarin Filter"},
        {"7 ticks", "Taviksym=7\n", "", true, false, true, "Pellarin Filter"},
        {"0 unticks", "Taviksym=1\nTaviksym=0\n", "", false, false, true, "Pellarin Filter"},
        {"empty unticks", "Taviksym=1\nTaviksym=\n", "", false, false, true, "Pellarin Filter"},
        {"letter unticks", "Taviksym=1\nTaviksym=x\n", "", false, false, true, "Pellarin Filter"},
        {"no equals is skipped", "Taviksym1\n", "", false, false, true, "Pellarin Filter"},
        {"keys are case-sensitive", "taviksym=1\n", "", false, false, true, "Pellarin Filter"},
        {"last line without an end", "Taviksym=1\nTavikpolar=1", "", true, true, true, "Pellarin Filter"},
        {"the later line decides", "Tavikpolar=1\nTavikpolar=0\n", "", false, false, true, "Pellarin Filter"},
        {"angle hides DB", "Tavikcmplx=3\n", "", false, false, false, "Pellarin Filter"},
        {"no rectangular hides DB", "Tavikrect=0\n", "", false, false, false, "Pellarin Filter"},
        {"an index out of range is refused", "Tavikcmplx=9\n", "", false, false, true, "Pellarin Filter"},
        {"name replaces the default", "TavikName=Band 3\n", "", false, false, true, "Band 3"},
        {"name keeps a proposal", "TavikName=Band 3\n", "Notch", false, false, true, "Notch"},
        {"name from the default", "TavikName=Band 3\n", "Pellarin Filter", false, false, true, "Band 3"},
        {"a long name comes back whole", "TavikName=" + std::string(150, 'w') + "\nTaviksym=1\n", "", true, false,
         true, std::string(150, 'w')},
        {"a name holding a key sets nothing else", "TavikName=" + std::string(95, 'w') + "Taviksym=1\n", "", false,
         false, true, std::string(95, 'w') + "Taviksym=1"},
    };
    // One page serves all the rows, so each show must start again from the defaults. The row with
    // Taviksym=1 and Tavikpolar=1 is followed by one that names only Tavikpolar, and Taviksym has
    // to be off there.
    TOrvexpage* page = page_for(1, 1);
    for (const row& r : rows) {
        write("Tavikconfig_cir.ini", r.file);
        page->TavikName->SetText(r.proposed_name);
        // Show is called directly and not through the helper, so the visibility of DB has to come
        // from the reading itself and not from the extra handler calls.
        page->Show();
        EXPECT_EQ(page->Taviksym->Checked(), r.sym) << r.name;
        EXPECT_EQ(page->Tavikpolar->Checked(), r.polar) << r.name;
        EXPECT_EQ(page->Tavikdb->Visible(), r.db) << r.name;
        EXPECT_EQ(page->TavikName->Text(), r.schematic) << r.name;
        EXPECT_FALSE(page->Taviklayout->Visible());
        // Closed so that the next row's Show is a new opening that reads the new file.
        page->Close();
    }
}

// The text decides, not the number. The file holds index 2 and the Sonnet text: while Sonnet isn't
// in the list nothing is chosen, rather than item 2, and once it is registered item 4 is chosen.
TEST_F(OrvexPageTest, EmChoiceByTextWithAndWithoutSonnet) {
    write("Tavikconfig_trn.ini", "TavikEManalysis=2\nTavikEManalysis_txt=Extract to Sonnet\n");
    TOrvexpage* page = page_for(2, 1);
    show(page);
    EXPECT_EQ(page->TavikEManalysis->ItemIndex(), -1);
    page->Close();
    services_.registry.add_key(registry_root::local_machine, "SOFTWARE\\CLASSES\\Tavik\\Sonnet.sonnettavik");
    show(page);
    EXPECT_EQ(page->TavikEManalysis->ItemIndex(), 4);
    // The EM controls follow the restored choice.
    EXPECT_TRUE(page->Sonnetlogo->Visible());
    EXPECT_FALSE(page->TavikEMpoints->Visible());
}

// The file keeps lengths in metres and the page shows them in the current unit with four digits.
// Saving parses the shown text back, so the file receives the rounded value and not the original
// one.
TEST_F(OrvexPageTest, BoxSizeInEveryUnitAndBack) {
    struct row {
        int unit;
        const char* shown;
    };
    for (const row r : {row{0, "100 mm"}, row{1, "0.3281 Ft"}, row{2, "3.937 In"}, row{3, "3937 mil"}}) {
        ETunits = r.unit;
        // The EM choice is part of the file because it makes the box edits visible; a hidden edit
        // would be saved as 0 and the length would be lost.
        write("Tavikconfig_trn.ini", "Taviklsonboxsiz=1\nTavikSonXboxsiz=0.1\nTavikEManalysis_txt=Extract to Corvane\n");
        TOrvexpage* page = page_for(2, 1);
        show(page);
        EXPECT_EQ(page->SonXboxSiz->Text(), r.shown) << r.unit;
        page->TaviksaveClick(nullptr);
        const std::string text = read_file(file("Tavikconfig_trn.ini"));
        const auto at = text.find("TavikSonXboxsiz=");
        ASSERT_NE(at, std::string::npos) << text;
        // 16 is the length of "TavikSonXboxsiz=", so parsing starts at the first character of the
        // value.
        const double metres = static_cast<double>(calvera::file::parse_ext(text.substr(at + 16)));
        // Four digits can be off by 5 parts in 10,000, which is 0.00005 m here. In feet, 0.3281 Ft
        // comes back as 0.1000049 m, well inside that range.
        EXPECT_NEAR(metres, 0.1, 0.1 * 5e-4) << r.unit;
        delete page;
        // Page and window both go before the next unit, because page_for fills slot 1 again; the
        // page leaves pages_ so that TearDown doesn't delete it a second time.
        pages_.pop_back();
        delete Main->CirTlineWindows[1].get();
    }
}

// The EM keys are read only while the distributed window is visible; common keys such as Taviksym
// are read either way. The hidden window therefore leaves the buffer edit at its initial "7.0".
TEST_F(OrvexPageTest, EmKeysSkippedWithoutAVisibleDistributedWindow) {
    write("Tavikconfig_trn.ini", "Taviklsonbufsiz=1\nTavikUnionShapes=1\nTavikSonXbuf=9\nTaviksym=1\n");
    TOrvexpage* page = page_for(2, 1, false);
    show(page);
    EXPECT_TRUE(page->Taviksym->Checked());
    EXPECT_FALSE(page->SonBufSiz->Checked());
    EXPECT_FALSE(page->UnionShapes->Checked());
    EXPECT_EQ(page->SonXbufSiz->Text(), "7.0");
    // A visible window reads them.
    page->Close();
    // Only the window's visibility changes between the two shows, so the different result can't
    // come from the file.
    Main->CirTlineWindows[1]->SetVisible(true);
    show(page);
    EXPECT_TRUE(page->SonBufSiz->Checked());
    EXPECT_TRUE(page->UnionShapes->Checked());
    EXPECT_EQ(page->SonXbufSiz->Text(), "9");
}

// Twelve passes, four units by three window kinds. Each one saves, disturbs the controls, reads
// the file back and saves again; the second file must equal the first, so reading and writing
// can't drift apart however often the page is used.
TEST_F(OrvexPageTest, RoundTripKeepsEveryControlForEachKindAndUnit) {
    for (int unit = 0; unit < 4; ++unit)
        for (int mode = 1; mode <= 3; ++mode) {
            ETunits = unit;
            TOrvexpage* page = page_for(mode, 2);
            show(page);
            // The equals sign in the name checks that the reader splits a line at the first one
            // and keeps the rest as the value.
            page->TavikName->SetText("Duplexer = upper");
            page->Taviksym->SetChecked(true);
            page->Taviknofreq->SetChecked(true);
            page->TavikS12->SetChecked(true);
            page->TavikPLS22->SetChecked(true);
            page->TavikTBgroup->SetChecked(true);
            page->TavikYin->SetChecked(true);
            page->TavikYZcmplx->ClickItem(1);
            page->Taviksmith->SetChecked(true);
            page->Tavikhi->SetChecked(false);
            if (mode == 2) {
                // Choice 3 shows the box edits and both cell rows, so the lengths entered below
                // are visible when they are saved.
                page->TavikEManalysis->SetItemIndex(3);
                page->TavikEManalysisChange(nullptr);
                page->SonBoxSiz->SetChecked(true);
                // 0.05 m is entered in the form the page itself uses: 50 mm, 0.164 Ft, 1.969 In or
                // 1969 mil. In inches the file then gets 1.969 x 0.0254 = 0.0500126 m, which shows
                // as 1.969 In again, so the second save agrees with the first.
                page->SonXboxSiz->SetText(format_value(calvera::file::orvex_unit_from_metres(0.05L, unit), 4, false,
                                                       unit == 0 ? "m" : unit == 1 ? "Ft" : unit == 2 ? "In" : "mil"));
                page->SonCellNum->SetChecked(true);
                page->SonXcellNum->SetText("512");
                page->XgndLo->SetChecked(true);
            }
            page->TaviksaveClick(nullptr);
            const char* name = mode == 1 ? "Tavikconfig_cir.ini" : mode == 2 ? "Tavikconfig_trn.ini" : "Tavikconfig_act.ini";
            const std::string first = read_file(file(name));
            // Reset by hand, show again: the file brings every choice back.
            page->TavikName->SetText("");
            // The box tick and the cell count are changed by hand as well, so that the values
            // checked below can only have come from the file.
            page->TavikdefClick(nullptr);
            page->SonBoxSiz->SetChecked(false);
            page->SonXcellNum->SetText("1");
            show(page);
            EXPECT_EQ(page->TavikName->Text(), "Duplexer = upper");
            EXPECT_TRUE(page->Taviksym->Checked());
            EXPECT_TRUE(page->TavikS12->Checked());
            EXPECT_TRUE(page->TavikPLS22->Checked());
            EXPECT_TRUE(page->TavikTBgroup->Checked());
            EXPECT_TRUE(page->TavikYin->Checked());
            EXPECT_EQ(page->TavikYZcmplx->ItemIndex(), 1);
            EXPECT_TRUE(page->Taviksmith->Checked());
            EXPECT_FALSE(page->Tavikhi->Checked());
            if (mode == 2) {
                EXPECT_EQ(page->TavikEManalysis->ItemIndex(), 3);
                EXPECT_TRUE(page->SonBoxSiz->Checked());
                EXPECT_TRUE(page->SonCellNum->Checked());
                EXPECT_EQ(page->SonXcellNum->Text(), "512");
                EXPECT_TRUE(page->XgndLo->Checked());
            }
            // Saved again: the same bytes.
            page->TaviksaveClick(nullptr);
            // Compares the whole text, so it also catches keys that no check above looks at, and
            // any change in their order.
            EXPECT_EQ(read_file(file(name)), first) << "unit " << unit << " mode " << mode;
            if (mode == 2) {
                // ... and under a comma-decimal locale too (the process's own locale given back
                // afterwards, not "C": the suite also runs whole under a German locale).
                bool saved_in_german = false;
                {
                    // The object holds the locale for this inner block only. If the system has no
                    // such locale, active() is false and the step is left out instead of failing.
                    const calvera_test::comma_locale german(LC_ALL);
                    if (german.active()) {
                        show(page);
                        page->TaviksaveClick(nullptr);
                        saved_in_german = true;
                    }
                }
                // Compared after the block has ended, so only the page's own reading and writing
                // ran under the comma locale. A decimal comma in the file would make the two texts
                // differ.
                if (saved_in_german) EXPECT_EQ(read_file(file(name)), first) << "locale, unit " << unit;
            }
            delete page;
            pages_.pop_back();
            // Slot 2 of the same tables is filled again in the next pass, so the windows have to
            // be gone by then.
            for (auto& w : Main->CirTlineWindows) delete w.get();
            for (auto& w : Main->CirActWindows) delete w.get();
            for (auto& w : Main->CirDrawWindows) delete w.get();
        }
}

// A save that fails must leave three things alone: the old file, the open page with the user's
// choices, and the folder, which gets no stray files. The user is told by a single notice that
// names the file.
TEST_F(OrvexPageTest, FailedSaveKeepsTheOldFileAndThePageOpen) {
    RecordedNotices notices;
    ScopedNoticeSink sink(&notices);
    write("Tavikconfig_act.ini", "Taviksym=1\n");
    TOrvexpage* page = page_for(3, 1);
    show(page);
    calvera::platform::file_system_calls calls = calvera::platform::file_system_calls::real();
    // Starts from the real calls and replaces only write, which reports a full disk. Opening and
    // removing files still work, so the failure comes in the middle of a save.
    calls.write = [](int, const void*, std::size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    page->file_calls = &calls;
    // Makes the new contents differ from the old file, so an overwritten file couldn't pass as an
    // untouched one.
    page->Taviksym->SetChecked(false);
    page->TaviksaveClick(nullptr);
    EXPECT_EQ(read_file(file("Tavikconfig_act.ini")), "Taviksym=1\n");
    EXPECT_TRUE(page->Visible());
    // Stops the test here if the count is wrong, because the next lines index into the list.
    ASSERT_EQ(notices.shown.size(), 1u);
    EXPECT_EQ(notices.shown[0].line1, "Settings Not Saved");
    EXPECT_NE(notices.shown[0].line2.find("Tavikconfig_act.ini"), std::string::npos);
    // Only the page's file is in the folder: no temporary is left behind.
    int files = 0;
    // Counts names that begin with "Tavik" or contain ".tmp". A temporary left behind under a name
    // of either sort would make the count 2.
    for (const auto& e : std::filesystem::directory_iterator(dir_ / "settings")) files += e.path().filename().string().rfind("Tavik", 0) == 0 || e.path().filename().string().find(".tmp") != std::string::npos;
    EXPECT_EQ(files, 1);
}

// ---- closing, links, hints -------------------------------------------------------------------

TEST_F(OrvexPageTest, ClosingRemembersThePositionInTheOwner) {
    TOrvexpage* active = page_for(3, 0);
    show(active);
    // The arguments are left, then top, while the placement keeps the top in entry 2 and the left
    // in entry 3; hence 80 before 120 in the checks.
    active->SetBounds(120, 80, active->Width(), active->Height());
    active->Close();
    EXPECT_EQ(Main->CirActWindows[0]->PagePlacement[2], 80);
    EXPECT_EQ(Main->CirActWindows[0]->PagePlacement[3], 120);

    TOrvexpage* lines = page_for(2, 3);
    // With the marker in the top entry, closing doesn't store the page's real position: the marker
    // stays and the left entry reads -10000.
    Main->CirTlineWindows[3]->PagePlacement[2] = orvex_page_position_marker;
    show(lines);
    lines->Close();
    EXPECT_EQ(Main->CirTlineWindows[3]->PagePlacement[2], orvex_page_position_marker);
    EXPECT_EQ(Main->CirTlineWindows[3]->PagePlacement[3], -10000);

    // A lumped page of the panel (slot 0) keeps no position.
    vanter_mode = 1;
    // This page has no window to hold a placement, so the close has to work without one.
    TOrvexpage* panel = page_for(1, 0);
    show(panel);
    panel->Close();
    EXPECT_FALSE(panel->Visible());
}

TEST_F(OrvexPageTest, PartnerNamesOpenTheirPages) {
    // The address is opened through the registered handler for .html: the extension leads to
    // "htmlfile", whose open command supplies the program. The %1 is replaced by the address,
    // which gives the two arguments checked below.
    services_.registry.set_default(registry_root::classes_root, ".html", "htmlfile");
    services_.registry.set_default(registry_root::classes_root, "htmlfile\\shell\\open\\command", "browser %1");
    TOrvexpage* page = page_for(2, 1);
    page->TavikLogo->Click();
    page->Sonnetlogo->Click();
    ASSERT_EQ(services_.launcher.requests.size(), 2u);
    EXPECT_EQ(services_.launcher.requests[0].arguments, (std::vector<std::string>{"browser", orvex_maker_address}));
    EXPECT_EQ(services_.launcher.requests[1].arguments, (std::vector<std::string>{"browser", sonnet_maker_address}));
    // A failed open shows nothing.
    services_.launcher.succeed = false;
    RecordedNotices notices;
    ScopedNoticeSink sink(&notices);
    page->TavikLogo->Click();
    EXPECT_TRUE(notices.shown.empty());
}

// A few controls have their hint on from the start, the others don't. ApplyHints(true) turns it on
// for the option controls and leaves buttons and group boxes out; ApplyHints(false) also clears
// the ones that began switched on.
TEST_F(OrvexPageTest, HintSwitchCoversTheOptionControlsOnly) {
    TOrvexpage* page = page_for(2, 1);
    EXPECT_TRUE(page->TavikAdvanced->ShowHint());
    EXPECT_TRUE(page->SonCellNum->ShowHint());
    EXPECT_FALSE(page->Taviksym->ShowHint());
    page->ApplyHints(true);
    int switched = 0;
    // The component list may hold things that aren't controls; the cast gives null for these and
    // they are passed over. ShowHint counts as 0 or 1 in the sum.
    for (int i = 0; i < page->ComponentCount(); ++i)
        if (auto* c = dynamic_cast<TControl*>(page->Components(i))) switched += c->ShowHint();
    // The exact number catches an option control that was added to the page but left out of the
    // hint switch, so it has to be updated together with the page.
    EXPECT_EQ(switched, 62);
    EXPECT_FALSE(page->Taviksave->ShowHint());
    EXPECT_FALSE(page->TavikMeasBox->ShowHint());
    page->ApplyHints(false);
    switched = 0;
    for (int i = 0; i < page->ComponentCount(); ++i)
        if (auto* c = dynamic_cast<TControl*>(page->Components(i))) switched += c->ShowHint();
    EXPECT_EQ(switched, 0);
}

}  // namespace

// ---- the windows' link -------------------------------------------------------------------------

#include "ui/host_export/host_export_link.h"

namespace {

// Follows one window through the states of open_export_page: first opening, opening while shown,
// reopening after a close, and a new page after the old one is gone. The window holds the page
// reference and the placement, and the function reads and updates both.
TEST_F(OrvexPageTest, WindowOpensItsPageAtTheTopRightThenWhereItWasLeft) {
    auto* window = new TCirAct(Application());
    window->SetCaption("Sallen-Key 1");
    Main->CirActWindows[2] = window;
    window->SetVisible(true);
    calvera::ui::host_export_request request;
    request.mode = 3;
    request.window_number = 2;
    request.no_sparams = true;
    request.annotation = "Anti-alias";
    TOrvexpage* page = calvera::ui::open_export_page(*window, window->OrvexPage, window->PagePlacement, request);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Owner(), window);
    // Only the number that belongs to the mode is set. The others stay at -1, so the page can't be
    // taken for one of another kind.
    EXPECT_EQ(page->active_number, 2);
    EXPECT_EQ(page->lumped_number, -1);
    EXPECT_TRUE(page->Visible());
    const TMonitor* monitor = window->Monitor();
    EXPECT_EQ(page->Top(), monitor->Top());
    // Compares right edges, so the check holds whatever the page's width and the monitor's
    // position are.
    EXPECT_EQ(page->Left() + page->Width(), monitor->Left() + monitor->Width());
    EXPECT_EQ(page->Caption(), "Sallen-Key 1   Tavik Interface");
    EXPECT_EQ(page->TavikName->Text(), "Anti-alias");
    EXPECT_EQ(page->Tavikcmplx->Caption(), "VSG Complex Modifier");
    EXPECT_FALSE(page->Taviksmith->Visible());
    EXPECT_FALSE(page->Tavikoptgoals->Visible());
    EXPECT_FALSE(page->Tavikdip->Visible());
    EXPECT_FALSE(page->TavikEMBox->Visible());
    EXPECT_TRUE(page->Tavikvsg->Checked());
    // Open again while shown: the typed name stays.
    page->TavikName->SetText("Typed");
    // The page is still visible, so the request's annotation isn't applied and the same object
    // comes back.
    EXPECT_EQ(calvera::ui::open_export_page(*window, window->OrvexPage, window->PagePlacement, request), page);
    EXPECT_EQ(page->TavikName->Text(), "Typed");
    // Moved and closed: remembered; opened again: the annotation name and the same page.
    page->SetBounds(40, 30, page->Width(), page->Height());
    page->Close();
    EXPECT_EQ(window->PagePlacement[2], 30);
    EXPECT_EQ(window->PagePlacement[3], 40);
    // Closing hides the page but keeps it, so the pointer is unchanged. This counts as a new
    // opening, and the annotation replaces "Typed".
    EXPECT_EQ(calvera::ui::open_export_page(*window, window->OrvexPage, window->PagePlacement, request), page);
    EXPECT_EQ(page->TavikName->Text(), "Anti-alias");
    // A new page (the window released the old one) opens at the remembered place.
    delete page;
    TOrvexpage* again = calvera::ui::open_export_page(*window, window->OrvexPage, window->PagePlacement, request);
    EXPECT_EQ(again->Top(), 30);
    EXPECT_EQ(again->Left(), 40);
    // These pages were never added to pages_, so the test deletes the last one itself; the window
    // goes in TearDown through the table.
    delete again;
}

TEST_F(OrvexPageTest, DistributedPageShowsItsEmGroupForAMedium) {
    auto* window = new TCirTline(Application());
    Main->CirTlineWindows[1] = window;
    window->SetVisible(true);
    transline line;
    // With subtype 2 the line lies in a medium, which is what makes the link show the EM group;
    // page_for would have shown it regardless.
    line.tsub.tsubtype = 2;
    calvera::ui::host_export_request request;
    request.mode = 2;
    request.window_number = 1;
    request.lines = {&line, &line, &line};
    TOrvexpage* page = calvera::ui::open_export_page(*window, window->OrvexPage, window->PagePlacement, request);
    EXPECT_TRUE(page->TavikEMBox->Visible());
    EXPECT_TRUE(page->TavikXcomp->Visible());
    EXPECT_TRUE(page->TavikAdvanced->Visible());
    EXPECT_TRUE(page->Taviksmith->Visible());
    EXPECT_EQ(page->Tavikcmplx->Caption(), "S Parameter Complex Modifier");
    // The same spacing rule as in the table of EM choices, checked here for a page laid out by the
    // link without a handler being called from the test.
    EXPECT_EQ(page->TavikMeasBox->Top(), page->TavikEMBox->Top() + page->TavikEMBox->Height() + orvex_edit_height() / 2);
    delete page;
}

TEST_F(OrvexPageTest, EnableHintsReachesThePagesOfLiveWindows) {
    TOrvexpage* page = page_for(3, 4);
    // page_for doesn't store the page in its window. Main reaches the pages through this
    // reference, so without it the switch would pass this page by.
    Main->CirActWindows[4]->OrvexPage = page;
    Main->ApplyShowHints(true);
    EXPECT_TRUE(page->Taviksym->ShowHint());
    Main->ApplyShowHints(false);
    EXPECT_FALSE(page->Taviksym->ShowHint());
    // This hint is on in a new page, so finding it off shows that the switch reached the page and
    // cleared it.
    EXPECT_FALSE(page->TavikAdvanced->ShowHint());
}

}  // namespace
