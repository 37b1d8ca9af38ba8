// The notice box: the pop-up path (size, place, beep, OK), the message-strip path that closes
// itself at its first paint, the flags, the disposal rule, and the significant-error report.
// No test waits for a person: modal boxes run under a ModalScript, file dialogs under a
// FileDialogScript.
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "design/specification.h"
#include "numeric/capacity.h"
#include "numeric/notice.h"
#include "platform/controls_view.h"
#include "platform/forms_modal.h"
#include "platform/qt_mirror.h"
#include "ui/dialogs/error_box.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "../ui_test_support.h"

namespace {

using lines = std::vector<std::string>;

// Exercises the two routes a notice can take, chosen by the global popup_notices. show_notice
// fills the box held in Error and runs it modally: at zero, the first paint moves the visible
// labels to the main window's strip and closes the box, otherwise the box waits for an answer.
// That first paint also clears the flag unless keep_popup_notices is set, so a pop-up normally
// lasts for one notice. report_significant_error writes a support file through an installed
// writer, forces a pop-up and then opens a file dialog. All of this state is global, so it is
// reset here before and after each test.
void reset_notice_state() {
    popup_notices = 0;
    keep_popup_notices = 0;
    notice_shown = 0;
    notice_painted = 0;
    ifailpont = 0;
}

class NoticeBoxTest : public PermanentFormsTest {
protected:
    void SetUp() override {
        PermanentFormsTest::SetUp();
        create_permanent_forms();
        install_notice_box();
        reset_notice_state();
    }
    void TearDown() override {
        // The box goes first, while the forms still exist. The writer is dropped too, because some
        // tests install lambdas that refer to locals of a test body that has already ended.
        dispose_notice_box();
        set_notice_sink(nullptr);
        set_capacity_notice_handler(nullptr);
        set_design_file_writer({});
        reset_notice_state();
        settings_folder.clear();
        PermanentFormsTest::TearDown();
    }
    static lines strip() { return Main->ErrorMemo->Lines()->items(); }
    int beeps() const { return services_.system.beeps; }
    std::string support_file() const { return settings_file("Email_Me_to_Pellarin_Support.ftr"); }
};

// Hidden labels are skipped, and the result is 0 when none is visible. The pop-up tests compare
// the box width with 1.2 times this value.
int widest_visible_label(const TError& box) {
    int widest = 0;
    for (const TLabel* l : {box.Text1, box.Text2, box.Text3})
        if (l->Visible()) widest = std::max(widest, l->Width());
    return widest;
}

// ---- the form ---------------------------------------------------------------------------------------

TEST_F(NoticeBoxTest, FormHasItsDesignLayout) {
    TError* box = CreateForm<TError>(Main);
    EXPECT_EQ(box->Name(), "Error");
    EXPECT_EQ(box->Owner(), Main);
    EXPECT_FALSE(box->Visible());
    EXPECT_EQ(box->BorderStyle(), bsNone);
    EXPECT_EQ(box->ClientWidth(), 319);
    EXPECT_EQ(box->ClientHeight(), 161);
    EXPECT_EQ(box->Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(box->Font()->Height(), -11);
    EXPECT_EQ(box->Color(), 8421631);
    EXPECT_EQ(box->Panel->Color(), 8421631);
    // The sides are left, top, right and bottom. In a client area of 319 by 161 the gap is 8 at
    // the bottom but 11 on the right, so the even inset of a pop-up comes from resizing at run
    // time.
    EXPECT_EQ(box->Panel->BoundsRect(), (TRect{8, 8, 308, 153}));
    struct label_row {
        TLabel* label;
        int top;
        int height;
    };
    // A negative font height asks for a character height rather than a cell height, as is usual
    // for VCL fonts.
    for (const label_row& r : {label_row{box->Text1, 16, -20}, label_row{box->Text2, 48, -16},
                               label_row{box->Text3, 72, -16}}) {
        SCOPED_TRACE(r.label->Name());
        EXPECT_EQ(r.label->Parent(), box->Panel);
        EXPECT_EQ(r.label->Left(), 136);
        EXPECT_EQ(r.label->Top(), r.top);
        EXPECT_EQ(r.label->Font()->Height(), r.height);
        EXPECT_EQ(r.label->Caption(), "Text");
        EXPECT_FALSE(r.label->Visible());
    }
    EXPECT_EQ(box->OK->BoundsRect(), (TRect{120, 110, 195, 135}));
    EXPECT_EQ(box->OK->Caption(), "OK");
    EXPECT_EQ(box->OK->Font()->Color(), clBlack);
    EXPECT_EQ(box->OK->Font()->Height(), -11);
    EXPECT_EQ(box->FormStyle(), fsNormal);
    delete box;
}

TEST_F(NoticeBoxTest, StaysOnTopOverAMaximisedFrameOfEmbeddedWindows) {
    Main->SetWindowState(wsMaximized);
    // The main window is changed before the box is created, since the box takes its style from the
    // state it finds then. The second half needs a new box for the same reason.
    Main->SetFormStyle(fsMDIForm);
    TError* box = CreateForm<TError>(Main);
    EXPECT_EQ(box->FormStyle(), fsStayOnTop);
    delete box;
    Main->SetFormStyle(fsNormal);
    Main->SetWindowState(wsNormal);
    box = CreateForm<TError>(Main);
    EXPECT_EQ(box->FormStyle(), fsNormal);
    delete box;
}

TEST_F(NoticeBoxTest, ClosingHidesTheLabelsAndTheCursorIsTheArrow) {
    TError* box = CreateForm<TError>(Main);
    for (TLabel* l : {box->Text1, box->Text2, box->Text3}) l->Show();
    // The handler takes the action by reference, so it needs a variable. It is called directly,
    // and the box is never really closed here.
    TCloseAction action = caHide;
    box->FormClose(box, action);
    for (TLabel* l : {box->Text1, box->Text2, box->Text3}) EXPECT_FALSE(l->Visible());
    box->FormActivate(box);
    EXPECT_EQ(box->Cursor(), crArrow);
    EXPECT_EQ(box->Panel->Cursor(), crArrow);
    delete box;
}

// ---- the message strip ------------------------------------------------------------------------------

TEST_F(NoticeBoxTest, StripNoticeClosesItselfWithoutAnyone) {
    // A script without steps counts a box that waits for an answer as unexpected, so two zeros
    // show that the notice closed by itself.
    ModalScript script;
    show_notice("Error!", "Stop Band Must Be Greater Than Pass Band", "Check the Frequencies");
    EXPECT_EQ(script.handled(), 0);
    EXPECT_EQ(script.unexpected(), 0);
    // The title and the first line are joined by two spaces, and the second line gets a row of its
    // own.
    EXPECT_EQ(strip(), (lines{"Error!  Stop Band Must Be Greater Than Pass Band", "Check the Frequencies"}));
    EXPECT_TRUE(Main->ErrorMemo->Visible());
    EXPECT_TRUE(Main->ClearError->Visible());
    EXPECT_EQ(Main->ClientHeight(), Main->error_client_height);
    EXPECT_EQ(Error, nullptr);
    EXPECT_EQ(notice_shown, 1);
    EXPECT_EQ(notice_painted, 1);
    EXPECT_EQ(popup_notices, 0);
    EXPECT_EQ(beeps(), 0);
    Application()->ProcessMessages();  // the lapsed release and paint requests find nothing
    EXPECT_EQ(Error, nullptr);
}

TEST_F(NoticeBoxTest, EachStripNoticeReplacesTheLastOne) {
    ModalScript script;
    // The first notice fills two rows and the next only one, so a leftover second row would show.
    show_notice("Error!", "First notice", "With a second line");
    show_notice("Notice!", "Second notice");
    EXPECT_EQ(strip(), (lines{"Notice!  Second notice"}));
    // Notice texts are data: format characters stay as they are.
    show_notice("Notice!", "100% of %s", "%d%n");
    EXPECT_EQ(strip(), (lines{"Notice!  100% of %s", "%d%n"}));
    EXPECT_EQ(script.unexpected(), 0);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct StripCase {
    const char* name;
    bool text1, text2, text3;
    lines expected;
};

// GoogleTest finds this by its name and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }

class StripLines : public NoticeBoxTest, public ::testing::WithParamInterface<StripCase> {};

// The callers' own sequence on the box: only the labels they made visible reach the strip.
TEST_P(StripLines, VisibleLabelsOnly) {
    const StripCase& c = GetParam();
    // The strip starts out visible with old text in it, so the cases that expect no lines also
    // prove that it is cleared.
    Main->ShowErrorStrip(true);
    Main->ErrorMemo->Lines()->Add("an earlier notice");
    Error = CreateForm<TError>(Main);
    // All three captions are set in every case, so visibility alone decides what reaches the
    // strip.
    Error->Text1->SetCaption("Title");
    Error->Text2->SetCaption("First");
    Error->Text3->SetCaption("Second");
    Error->Text1->SetVisible(c.text1);
    Error->Text2->SetVisible(c.text2);
    Error->Text3->SetVisible(c.text3);
    ModalScript script;
    Error->ShowModal();
    // ShowModal leaves the box in Error, and the caller has to release it.
    dispose_notice_box();
    EXPECT_EQ(strip(), c.expected);
    EXPECT_EQ(script.handled() + script.unexpected(), 0);
    EXPECT_EQ(Error, nullptr);
}

// The first line appears only as part of the title's row, so without a title it is lost. The
// second line has its own row and appears with or without a title: title and second give two rows,
// first and second give just "Second".
const StripCase strip_cases[] = {
    {"AllThree", true, true, true, {"Title  First", "Second"}},
    {"TitleAndFirst", true, true, false, {"Title  First"}},
    {"TitleOnly", true, false, false, {"Title"}},
    {"TitleAndSecond", true, false, true, {"Title", "Second"}},
    {"FirstWithoutTitleGivesNothing", false, true, false, {}},
    {"SecondWithoutTitle", false, true, true, {"Second"}},
    {"None", false, false, false, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, StripLines, ::testing::ValuesIn(strip_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NoticeBoxTest, StripNoticeGivesTheVisibleMainWindowTheFocus) {
    Main->Show();
    TForm* other = CreateForm<TForm>(Main);
    other->SetName("Other");
    other->Show();
    // The main window must have lost the focus first, or the check after the notice would prove
    // nothing.
    ASSERT_EQ(Screen()->ActiveForm(), other);
    ModalScript script;
    show_notice("Notice!", "Focus goes back");
    EXPECT_EQ(Screen()->ActiveForm(), Main);
    EXPECT_EQ(Screen()->Forms(0), Main);  // in front
    delete other;
}

TEST_F(NoticeBoxTest, BoxShownWithoutWaitingMovesItsTextAtItsFirstPaint) {
    // Some callers show the box and go on without a modal loop.
    Error = CreateForm<TError>(Main);
    Error->Text1->SetCaption("Notice!");
    Error->Text2->SetCaption("Shown without waiting");
    Error->Text1->Show();
    Error->Text2->Show();
    Error->Show();
    // A box bound for the strip opens one pixel wide and high, and its text stays in the labels
    // until the first paint is processed.
    EXPECT_EQ(Error->Width(), 1);
    EXPECT_EQ(Error->Height(), 1);
    EXPECT_TRUE(strip().empty());
    Application()->ProcessMessages();  // the first paint
    EXPECT_FALSE(Error->Visible());
    EXPECT_EQ(strip(), (lines{"Notice!  Shown without waiting"}));
    // The paint only hides the box. Error still points to it until it is disposed of.
    dispose_notice_box();
    EXPECT_EQ(Error, nullptr);
}

TEST_F(NoticeBoxTest, WithoutTheMainWindowTheStripNoticeStillCloses) {
    // Without the main window there is no strip to read, so the test relies on the paint count and
    // on the box being gone.
    destroy_forms();
    ModalScript script;
    show_notice("Notice!", "Nowhere to write");
    EXPECT_EQ(Error, nullptr);
    EXPECT_EQ(script.handled() + script.unexpected(), 0);
    EXPECT_EQ(notice_painted, 1);
}

TEST_F(NoticeBoxTest, CapacityRefusalsAreShownAsNotices) {
    ModalScript script;
    // The refusal arrives through the capacity handler, which TearDown removes again. The two
    // numbers are the size needed and the size that fits.
    report_capacity_exceeded("polyl::shift_up", 204, 203);
    EXPECT_EQ(strip(), (lines{"Notice!  Result Too Large in polyl::shift_up", "It needs 204 where at most 203 fit"}));
}

// ---- the pop-up ----------------------------------------------------------------------------------------

struct PopupCase {
    const char* name;
    const char* title;
    const char* line1;
    const char* line2;  // nullptr: the two-line form
    bool widens;        // a label wider than the design width / 1.2
};

void PrintTo(const PopupCase& c, std::ostream* os) { *os << c.name; }

class PopupNotice : public NoticeBoxTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(PopupNotice, CentredSizedToItsLabelsWithABeep) {
    const PopupCase& c = GetParam();
    popup_notices = 1;
    ModalScript script;
    // This step runs inside show_notice, while the box is up, so it can refer to the locals of the
    // test.
    script.then([&](TCustomForm& f) {
        auto& box = dynamic_cast<TError&>(f);
        EXPECT_EQ(&box, Error);
        EXPECT_TRUE(box.Visible());
        EXPECT_EQ(box.Text1->Caption(), c.title);
        EXPECT_EQ(box.Text2->Caption(), c.line1);
        EXPECT_TRUE(box.Text1->Visible());
        EXPECT_TRUE(box.Text2->Visible());
        EXPECT_EQ(box.Text3->Visible(), c.line2 != nullptr);
        if (c.line2) {
            EXPECT_EQ(box.Text3->Caption(), c.line2);
        }
        // Width: at least 1.2 times the widest visible label; height 188.
        const int widest = widest_visible_label(box);
        // The division is in whole numbers: a label 266 wide gives 3192 / 10 = 319 and keeps the
        // design width, while 267 gives 320 and widens the box.
        EXPECT_EQ(box.Width(), std::max(319, widest * 12 / 10));
        EXPECT_EQ(box.Width() > 319, c.widens);
        EXPECT_EQ(box.Height(), 188);
        EXPECT_EQ(box.WindowState(), wsNormal);
        EXPECT_EQ(box.Caption(), "");
        // Centred on the monitor of the main window.
        const TMonitor* m = Main->Monitor();
        ASSERT_NE(m, nullptr);
        // The monitor's own origin is added, so the box also lands correctly on a second monitor
        // that does not start at zero. On a monitor 1920 wide, a box of 319 starts 800 from its
        // left edge.
        EXPECT_EQ(box.Left(), m->Left() + (m->Width() - box.Width()) / 2);
        EXPECT_EQ(box.Top(), m->Top() + (m->Height() - box.Height()) / 2);
        // The panel is inset by 8 on every side; labels and button centred in it.
        EXPECT_EQ(box.Panel->BoundsRect(), (TRect{8, 8, box.ClientWidth() - 8, box.ClientHeight() - 8}));
        for (const TControl* ctl : std::initializer_list<const TControl*>{box.Text1, box.Text2, box.Text3, box.OK})
            EXPECT_EQ(ctl->Left(), (box.Panel->ClientWidth() - ctl->Width()) / 2) << ctl->Name();
        // The beep has sounded by the time the box is up. The count is checked again after OK, so
        // closing must not beep.
        EXPECT_EQ(beeps(), 1);
        // The first paint has cleared the pop-up flag: it was a pop-up for that paint only.
        EXPECT_EQ(popup_notices, 0);
        EXPECT_EQ(notice_painted, 1);
        box.OK->Click();
    });
    // A null second line selects the shorter call, which leaves Text3 hidden.
    if (c.line2) {
        show_notice(c.title, c.line1, c.line2);
    } else {
        show_notice(c.title, c.line1);
    }
    EXPECT_EQ(script.handled(), 1);
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(Error, nullptr);
    EXPECT_EQ(beeps(), 1);
    EXPECT_FALSE(Main->ErrorMemo->Visible());  // nothing went to the strip
    EXPECT_TRUE(strip().empty());
}

const PopupCase popup_cases[] = {
    {"ShortTextsKeepTheDesignWidth", "Notice!", "Saved", "Done", false},
    {"TwoLineForm", "Error!", "Help Failed", nullptr, false},
    {"LongTitleWidens", "A Significant Error Has Occurred", "Short", "Short", true},
    {"LongLastLineWidens", "Notice!", "Short",
     "Go to the Options Panel in the Main Menu, Check \"CSV Data Format\", Regenerate Data, and Try Again", true},
};

INSTANTIATE_TEST_SUITE_P(Cases, PopupNotice, ::testing::ValuesIn(popup_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NoticeBoxTest, HiddenLabelsDoNotWidenThePopup) {
    popup_notices = 1;
    Error = CreateForm<TError>(Main);
    Error->Text1->SetCaption("Notice!");
    Error->Text2->SetCaption("Short");
    // This caption would widen the box by far if hidden labels were measured.
    Error->Text3->SetCaption(std::string(200, 'W'));
    Error->Text1->Show();
    Error->Text2->Show();
    ModalScript script;
    script.then([](TCustomForm& f) {
        EXPECT_EQ(f.Width(), 319);
        // Closing the form ends the modal run just as OK does.
        f.Close();
    });
    Error->ShowModal();
    dispose_notice_box();
    EXPECT_EQ(script.handled(), 1);
}

TEST_F(NoticeBoxTest, LaterRepaintMovesThePopupToTheStripAndClosesIt) {
    popup_notices = 1;
    ModalScript script;
    script.then([](TCustomForm& f) {
        ASSERT_TRUE(f.Visible());
        // The flag went from 1 to 0 at the first paint, so this second paint finds 0 and takes the
        // strip route.
        f.Repaint();  // nothing keeps pop-ups on: this paint goes to the strip
        EXPECT_FALSE(f.Visible());
    });
    show_notice("Warning!", "Moved", "To the strip");
    EXPECT_EQ(script.handled(), 1);
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(strip(), (lines{"Warning!  Moved", "To the strip"}));
    EXPECT_EQ(Error, nullptr);
    // Moving to the strip adds no beep to the one from the pop-up.
    EXPECT_EQ(beeps(), 1);
}

TEST_F(NoticeBoxTest, KeptPopupsStayPopupsHoweverOftenTheyRepaint) {
    // As during the start-up and plane-window drags.
    popup_notices = 1;
    // With this set, the first paint leaves popup_notices at 1, so later paints and later notices
    // are pop-ups as well.
    keep_popup_notices = 1;
    ModalScript script;
    script.then([](TCustomForm& f) {
        f.Repaint();
        f.Repaint();
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(f.Height(), 188);
        EXPECT_EQ(popup_notices, 1);
        dynamic_cast<TError&>(f).OK->Click();
    });
    // The script has a single step, so the first notice counts as handled and the second as
    // unexpected.
    show_notice("NOTICE!", "Start-up notice");
    show_notice("NOTICE!", "And another");
    EXPECT_EQ(script.handled(), 1);
    EXPECT_EQ(script.unexpected(), 1);  // the second one popped up too (closed by the script)
    EXPECT_EQ(popup_notices, 1);
    EXPECT_TRUE(strip().empty());
    EXPECT_EQ(beeps(), 2);
}

TEST_F(NoticeBoxTest, NoticeWhileAKeptPopupIsUpReplacesItsText) {
    popup_notices = 1;
    keep_popup_notices = 1;
    ModalScript script;
    script.then([](TCustomForm& f) {
        auto& box = dynamic_cast<TError&>(f);
        // This call reuses the open box and returns without a second modal run, which is why the
        // script ends with one handled box and none unexpected.
        show_notice("Warning!", "A newer notice");  // raised by a handler while the box is up
        EXPECT_TRUE(box.Visible());
        EXPECT_EQ(Error, &box);
        EXPECT_EQ(box.Text1->Caption(), "Warning!");
        EXPECT_EQ(box.Text2->Caption(), "A newer notice");
        // The first notice had a second line and the newer one has none, so the old line must be
        // hidden rather than left standing.
        EXPECT_FALSE(box.Text3->Visible());
        box.OK->Click();
    });
    show_notice("Notice!", "The first notice", "With a second line");
    EXPECT_EQ(script.handled(), 1);
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(Error, nullptr);
}

TEST_F(NoticeBoxTest, NoticeWhileAPopupIsUpGoesToTheStripOnceItsFirstPaintIsPast) {
    popup_notices = 1;
    ModalScript script;
    // The flag is already 0 here, so the inner notice goes to the strip and closes the shared box.
    // The outer show_notice then returns without a click on OK.
    script.then([](TCustomForm&) { show_notice("Warning!", "A newer notice"); });
    show_notice("Notice!", "The first notice");
    EXPECT_EQ(script.handled(), 1);
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(strip(), (lines{"Warning!  A newer notice"}));
    EXPECT_EQ(Error, nullptr);
}

TEST_F(NoticeBoxTest, PopupBeforeTheMainWindowExistsIsCentredOnTheFirstMonitor) {
    destroy_forms();
    popup_notices = 1;
    ModalScript script;
    script.then([](TCustomForm& f) {
        // With no main window, the application owns the box and the first monitor stands in for
        // the main window's one.
        EXPECT_EQ(f.Owner(), Application());
        const TMonitor* m = Screen()->Monitors(0);
        EXPECT_EQ(f.Left(), m->Left() + (m->Width() - f.Width()) / 2);
        dynamic_cast<TError&>(f).OK->Click();
    });
    show_notice("ERROR!", "Early");
    EXPECT_EQ(script.handled(), 1);
    EXPECT_EQ(Error, nullptr);
}

// ---- disposal -------------------------------------------------------------------------------------------

TEST_F(NoticeBoxTest, DisposalReleasesTheBoxButNeverAPermanentForm) {
    Error = CreateForm<TError>(Main);
    // This reference turns empty when its form is destroyed, so it shows that the box was really
    // freed and not just dropped from Error.
    const TRef<TError> ordinary(Error);
    dispose_notice_box();
    EXPECT_EQ(Error, nullptr);
    EXPECT_FALSE(ordinary);

    // Disposal goes by the form's name. An ordinary box given one of these names must therefore
    // survive.
    for (const char* name : {"Main", "graphics", "AddZeros", "Initialize"}) {
        SCOPED_TRACE(name);
        TError* box = CreateForm<TError>(nullptr);
        box->SetName(name);
        Error = box;
        dispose_notice_box();
        EXPECT_EQ(Error, box);  // kept
        // A release that was only postponed would take effect here.
        Application()->ProcessMessages();
        EXPECT_EQ(Error, box);
        // The box was kept, so the test frees it and clears Error, or TearDown would dispose of a
        // dangling pointer.
        delete box;
        Error = nullptr;
    }
}

// ---- the significant-error report ---------------------------------------------------------------------

TEST_F(NoticeBoxTest, ReportSavesTheSupportFileAndOpensItsFolder) {
    std::string written_to;
    set_design_file_writer([&written_to](const char* path) {
        written_to = path;
        // The failure number is written into the file, so its content shows that the number was
        // still set when the writer ran.
        std::ofstream(path) << "ENDOFDATA=1\nifailpont=" << ifailpont << "\n";
        return true;
    });
    ifailpont = 3004;
    ModalScript script;
    script.then([this](TCustomForm& f) {
        auto& box = dynamic_cast<TError&>(f);
        EXPECT_EQ(box.Text1->Caption(), "A Significant Error Has Occurred");
        EXPECT_EQ(box.Text2->Caption(),
                  "Please email file \"Email_Me_to_Pellarin_Support.ftr\" in the upcoming pop-up window");
        EXPECT_EQ(box.Text3->Caption(), "to support@example.com for Analysis");
        // The loop covers all three labels, as the instruction to the user is spread over them.
        for (const TLabel* l : {box.Text1, box.Text2, box.Text3}) EXPECT_TRUE(l->Visible());
        EXPECT_EQ(box.Height(), 188);  // a pop-up, whatever the flag was
        EXPECT_EQ(beeps(), 1);
        // The support file exists before the user is asked to send it.
        EXPECT_TRUE(std::ifstream(support_file()).good());
        box.OK->Click();
    });
    FileDialogScript dialogs;
    // The dismissal is queued before the report starts, because the file dialog opens within that
    // call, after the notice is closed.
    dialogs.cancel();
    report_significant_error();

    EXPECT_EQ(written_to, support_file());
    std::stringstream content;
    content << std::ifstream(support_file()).rdbuf();
    EXPECT_EQ(content.str(), "ENDOFDATA=1\nifailpont=3004\n");
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].name, "OpenDial");
    // The dialog starts in the folder that holds the support file, so the user finds it there.
    EXPECT_EQ(dialogs.asked()[0].initial_dir, services_.folders.settings);
    EXPECT_FALSE(dialogs.asked()[0].save);
    EXPECT_EQ(Main->OpenDial->InitialDir(), services_.folders.settings);
    EXPECT_EQ(script.handled(), 1);
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(popup_notices, 0);
    EXPECT_EQ(Error, nullptr);
    EXPECT_EQ(ifailpont, 3004);  // kept until the program restarts
}

TEST_F(NoticeBoxTest, ReportWithoutASupportFileSaysSoAndOpensNoDialog) {
    // No design-file writer is installed: nothing can be sent.
    ifailpont = 4;
    // The folder is noted first, to show that a report without a file leaves the open dialog
    // untouched.
    const std::string before_dir = Main->OpenDial->InitialDir();
    ModalScript script;
    script.then([](TCustomForm& f) {
        auto& box = dynamic_cast<TError&>(f);
        EXPECT_EQ(box.Text1->Caption(), "A Significant Error Has Occurred");
        EXPECT_EQ(box.Text2->Caption(), "The support file \"Email_Me_to_Pellarin_Support.ftr\" could not be written");
        // The number in the text is ifailpont, the only detail the user can pass on when there is
        // no file.
        EXPECT_EQ(box.Text3->Caption(), "Please report failure point 4 to support@example.com");
        EXPECT_TRUE(box.Text3->Visible());
        box.OK->Click();
    });
    FileDialogScript dialogs;
    report_significant_error();
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(Main->OpenDial->InitialDir(), before_dir);
    EXPECT_FALSE(std::ifstream(support_file()).good());
    EXPECT_EQ(script.handled(), 1);
    EXPECT_EQ(popup_notices, 0);
    EXPECT_EQ(Error, nullptr);
}

TEST_F(NoticeBoxTest, FailingWriterIsAReportWithoutSupportFile) {
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which does not fit a writer returning bool.
    set_design_file_writer([](const char*) -> bool { throw std::runtime_error("disk full"); });
    ModalScript script;
    script.then([](TCustomForm& f) {
        // A writer that throws ends in the same message as having no writer at all.
        EXPECT_NE(dynamic_cast<TError&>(f).Text2->Caption().find("could not be written"), std::string::npos);
        f.Close();
    });
    FileDialogScript dialogs;
    EXPECT_NO_THROW(report_significant_error());
    EXPECT_EQ(script.handled(), 1);
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(NoticeBoxTest, FailureInsideTheReportIsNotReportedAgain) {
    set_design_file_writer([](const char* path) {
        // This inner call must return without doing anything. If it started a full report, it
        // would call the writer again, and so on without end.
        report_significant_error();  // the writer fails and its catch-all reports
        std::ofstream(path) << "x";
        return true;
    });
    ModalScript script;
    script.then([](TCustomForm& f) {
        report_significant_error();  // and again while the notice is up
        f.Close();
    });
    FileDialogScript dialogs;
    dialogs.cancel();
    report_significant_error();
    // Three calls to the report lead to one notice and one file dialog.
    EXPECT_EQ(script.handled(), 1);
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(popup_notices, 0);
    EXPECT_EQ(Error, nullptr);
}

TEST_F(NoticeBoxTest, ReportThatCannotShowItsNoticeEndsQuietly) {
    // No modal loop and no script: the modal box cannot run, which the report must survive.
    ASSERT_EQ(platform_backend(), nullptr);  // no Qt mirror in this test
    // The old responder is kept and put back right after the call, so that TearDown and later
    // tests have it again.
    const ModalResponder nobody = set_modal_responder({});  // not even the test's stand-in
    EXPECT_NO_THROW(report_significant_error());
    set_modal_responder(nobody);
    // The box and the pop-up flag must be cleaned up on the failing path too, or the next notice
    // would start from stale state.
    EXPECT_EQ(Error, nullptr);
    EXPECT_EQ(popup_notices, 0);
}

TEST_F(NoticeBoxTest, ReportBeforeTheMainWindowUsesTheServicesSettingsFolder) {
    destroy_forms();
    // With this empty and the main window gone, the path can only come from the services. Their
    // folder already ends in a separator, as the name is simply appended.
    settings_folder.clear();
    std::string written_to;
    set_design_file_writer([&written_to](const char* path) {
        written_to = path;
        return true;
    });
    ModalScript script;
    script.then([](TCustomForm& f) { f.Close(); });
    report_significant_error();
    EXPECT_EQ(written_to, services_.folders.settings + "Email_Me_to_Pellarin_Support.ftr");
    EXPECT_EQ(script.handled(), 1);
}

// ---- on screen -------------------------------------------------------------------------------------------

class ShownNoticeBox : public NoticeBoxTest {
protected:
    void SetUp() override {
        // This skips NoticeBoxTest::SetUp and repeats its steps, because the Qt mirror has to be
        // installed before the permanent forms are created.
        PermanentFormsTest::SetUp();
        install_qt_mirror();
        create_permanent_forms();
        install_notice_box();
        reset_notice_state();
        Main->Show();
        // The tests need a window that is really on screen. If it does not appear, the failed
        // assertion in SetUp keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(qt_widget(Main)->window()));
        Application()->ProcessMessages();
    }
    void TearDown() override {
        // The order is the reverse of SetUp: the box and the forms go while the mirror is still
        // there, and the mirror goes last.
        NoticeBoxTest::TearDown();
        uninstall_qt_mirror();
    }
};

TEST_F(ShownNoticeBox, PopupAppearsWhereTheFormPutsItAndOkClosesIt) {
    popup_notices = 1;
    ModalScript script;
    script.then([](TCustomForm& f) {
        auto& box = dynamic_cast<TError&>(f);
        QWidget* window = qt_widget(&box)->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The frame's corner is compared, not the client area's, since Left and Top place the
        // whole window.
        EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(box.Left(), box.Top()));
        EXPECT_EQ(window->width(), box.Width());
        EXPECT_EQ(window->height(), 188);
        // Real font metrics: the width rule holds for the measured labels.
        EXPECT_EQ(box.Width(), std::max(319, widest_visible_label(box) * 12 / 10));
        EXPECT_TRUE(qt_widget(box.Text3)->isVisible());
        // This is a real mouse event through the Qt widget, so it also tests the way from the
        // widget to the form's button. The box is hidden before the click returns.
        QTest::mouseClick(qt_widget(box.OK), Qt::LeftButton);
        EXPECT_FALSE(box.Visible());
    });
    show_notice("A Significant Error Has Occurred", "Shown on the screen", "and closed with OK");
    EXPECT_EQ(script.handled(), 1);
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(Error, nullptr);
}

TEST_F(ShownNoticeBox, StripNoticeNeverShowsABox) {
    ModalScript script;
    show_notice("Notice!", "Into the strip", "On screen");
    // Paint or release requests still waiting are run first, so a box appearing late would be
    // counted below.
    Application()->ProcessMessages();
    EXPECT_EQ(script.handled() + script.unexpected(), 0);
    QWidget* memo = qt_widget(Main->ErrorMemo);
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->isVisible());
    EXPECT_EQ(strip(), (lines{"Notice!  Into the strip", "On screen"}));
    EXPECT_EQ(Screen()->ActiveForm(), Main);
}

}  // namespace
