// The Qt mirror: widgets show the controls' state, and user input on a widget runs the
// same handlers, once, as setting the value from code does.
#include "platform/controls.h"
#include "platform/forms_modal.h"
#include "platform/qt_mirror.h"
#include "platform/qt_mirror_views.h"
#include "qt_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>
#include <string>

namespace {

// A small window built like the program's forms.
class TDemoForm : public TForm {
public:
    explicit TDemoForm(TComponent* owner) : TForm(owner) {
        SetName("Demo");
        SetCaption("Demo");
        SetBorderStyle(bsSingle);
        SetBounds(100, 100, 500, 400);
        Box = add<TGroupBox>("Box", this, 8, 8, 300, 300);
        Box->SetCaption("Filter Attributes");
        Ripple = add<TEdit>("Ripple", Box, 8, 20, 80, 21);
        Ripple->SetText("0.5");
        ZigZag = add<TCheckBox>("ZigZag", Box, 8, 50, 120, 17);
        ZigZag->SetCaption("Zig Zag");
        Order = add<TLabel>("OrderLabel", Box, 8, 75, 0, 0);
        Order->SetCaption("Sallen && Key");
        FilType = add<TRadioGroup>("FilType", this, 320, 8, 160, 150);
        for (const char* s : {"Gaussian", "Bessel", "Butterworth"}) FilType->Items()->Add(s);
        FilType->SetItemIndex(0);
        OK = add<TButton>("OK", this, 320, 330, 75, 25);
        OK->SetCaption("OK");
        OK->OnClick = bind_event(this, &TDemoForm::OKClick);
    }

    template <class T>
    T* add(const char* name, TWinControl* parent, int l, int t, int w, int h) {
        auto* c = new T(this);
        c->SetName(name);
        c->SetParent(parent);
        if (w > 0) c->SetBounds(l, t, w, h);
        else c->SetBounds(l, t, c->Width(), c->Height());
        return c;
    }

    void OKClick(TObject*) { Close(); }

    TGroupBox* Box;
    TEdit* Ripple;
    TCheckBox* ZigZag;
    TLabel* Order;
    TRadioGroup* FilType;
    TButton* OK;
};

using QtMirror = WithQtMirror<TDemoForm>;

template <class W>
W* widget_of(const TControl* c) {
    return qobject_cast<W*>(qt_widget(c));
}

TEST_F(QtMirror, WidgetsAppearWhenTheFormIsFirstShown) {
    EXPECT_EQ(qt_widget(form->Ripple), nullptr);
    show();
    ASSERT_NE(widget_of<QLineEdit>(form->Ripple), nullptr);
    EXPECT_EQ(widget_of<QLineEdit>(form->Ripple)->text(), "0.5");
    EXPECT_EQ(widget_of<QCheckBox>(form->ZigZag)->text(), "Zig Zag");
    EXPECT_EQ(widget_of<QLabel>(form->Order)->text(), "Sallen & Key");
    EXPECT_EQ(widget_of<QGroupBox>(form->Box)->title(), "Filter Attributes");
    EXPECT_EQ(qt_widget(form.get())->windowTitle(), "Demo");
    auto* second = qobject_cast<QRadioButton*>(qt_radio_item(form->FilType, 1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text(), "Bessel");
    EXPECT_TRUE(qobject_cast<QRadioButton*>(qt_radio_item(form->FilType, 0))->isChecked());
    EXPECT_EQ(widget_of<QLineEdit>(form->Ripple)->geometry(), QRect(8, 20, 80, 21));
}

TEST_F(QtMirror, ModelChangesReachTheWidgets) {
    show();
    form->Ripple->SetText("0.01");
    form->ZigZag->SetChecked(true);
    form->FilType->SetItemIndex(2);
    form->Order->SetCaption("Order");
    form->Ripple->SetBounds(10, 22, 90, 21);
    EXPECT_EQ(widget_of<QLineEdit>(form->Ripple)->text(), "0.01");
    EXPECT_TRUE(widget_of<QCheckBox>(form->ZigZag)->isChecked());
    EXPECT_TRUE(qobject_cast<QRadioButton*>(qt_radio_item(form->FilType, 2))->isChecked());
    EXPECT_FALSE(qobject_cast<QRadioButton*>(qt_radio_item(form->FilType, 0))->isChecked());
    EXPECT_EQ(widget_of<QLabel>(form->Order)->text(), "Order");
    EXPECT_EQ(widget_of<QLineEdit>(form->Ripple)->geometry(), QRect(10, 22, 90, 21));
    form->FilType->Items()->BeginUpdate();
    form->FilType->Items()->Add("Chebyshev");
    form->FilType->Items()->EndUpdate();
    ASSERT_NE(qt_radio_item(form->FilType, 3), nullptr);
    EXPECT_EQ(qobject_cast<QRadioButton*>(qt_radio_item(form->FilType, 3))->text(), "Chebyshev");
}

// A text the program puts into an edit too narrow for it is shown from its start ("50 Ohm",
// never "0 Ohms"); while the user types in the edit the caret stays where the typing left it.
TEST_F(QtMirror, AProgramTextLongerThanItsEditShowsItsStart) {
    show();
    form->Ripple->SetBounds(8, 20, 40, 21);
    QLineEdit* w = widget_of<QLineEdit>(form->Ripple);
    w->clearFocus();  // the user is elsewhere
    ASSERT_FALSE(w->hasFocus());
    for (const char* text : {"50 Ohms", "1.000000000 GHz"}) {
        form->Ripple->SetText(text);
        EXPECT_EQ(w->text(), text);
        EXPECT_EQ(w->cursorPosition(), 0) << text;
    }
    // An edit box's combo the same: "Cap Compute" in a narrow box reads from "Cap".
    auto* combo = new TComboBox(form.get());
    combo->SetParent(form.get());
    combo->SetBounds(8, 60, 60, 21);
    combo->Items()->Add("Copper");
    combo->SetText("Cap Compute");
    Application()->ProcessMessages();
    auto* box = widget_of<QComboBox>(combo);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->lineEdit(), nullptr);
    EXPECT_EQ(box->currentText(), "Cap Compute");
    EXPECT_EQ(box->lineEdit()->cursorPosition(), 0);
    combo->SetItemIndex(0);
    EXPECT_EQ(box->lineEdit()->cursorPosition(), 0);

    w->window()->activateWindow();
    QApplication::setActiveWindow(w->window());
    w->setFocus();
    QTest::keyClick(w, Qt::Key_End);
    QTest::keyClicks(w, "0");
    EXPECT_EQ(form->Ripple->Text(), "1.000000000 GHz0");
    EXPECT_EQ(w->cursorPosition(), 16);
}

// An item the user chooses in an edit box's combo narrower than the item's text reads from its
// start while the box keeps the focus and after it has left: "Shunt Stub Resonators", never
// "hunt Stub Resonators".
TEST_F(QtMirror, AnItemChosenInANarrowComboShowsItsStart) {
    show();
    auto* combo = new TComboBox(form.get());
    combo->SetParent(form.get());
    combo->SetBounds(8, 60, 90, 21);
    for (const char* item : {"Lumped Translation", "Shunt Stub Resonators", "Parallel Edge Coupled"})
        combo->Items()->Add(item);
    combo->SetItemIndex(0);
    Application()->ProcessMessages();
    auto* box = widget_of<QComboBox>(combo);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->lineEdit(), nullptr);
    box->window()->activateWindow();
    QApplication::setActiveWindow(box->window());
    box->setFocus();
    ASSERT_TRUE(box->hasFocus() || box->lineEdit()->hasFocus());
    for (int step = 1; step <= 2; ++step) {
        QTest::keyClick(box, Qt::Key_Down);
        Application()->ProcessMessages();
        EXPECT_EQ(combo->ItemIndex(), step);
        EXPECT_EQ(box->currentText(), box->itemText(step));
        EXPECT_EQ(box->lineEdit()->cursorPosition(), 0) << step;
    }
    box->clearFocus();
    Application()->ProcessMessages();
    EXPECT_EQ(box->lineEdit()->cursorPosition(), 0);
}

// A value editor whose key column leaves the value column less than Qt's usual section keeps
// its keys in view when a value row is selected: the view never scrolls sideways.
TEST_F(QtMirror, AValueEditorKeepsItsKeysInViewWhenAValueIsSelected) {
    auto* editor = form->add<TValueListEditor>("Requirements", form.get(), 10, 200, 236, 118);
    for (const char* key : {"Pass Band Attenuation", "Stop Band Attenuation", "Impedance", "Inductor Q"})
        editor->InsertRow(key, "Inf", true);
    editor->SetColWidths(0, 152);
    show();
    editor->SetRow(2);
    auto* table = widget_of<QTableWidget>(editor);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(table->columnViewportPosition(0), 0);
    EXPECT_EQ(table->columnWidth(0), 152);
}

TEST_F(QtMirror, UserClickOnTheWidgetRunsTheHandlerOnce) {
    int runs = 0;
    form->ZigZag->OnClick = [&](TObject*) { ++runs; };
    show();
    QTest::mouseClick(widget_of<QCheckBox>(form->ZigZag), Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(form->ZigZag->Checked());
}

TEST_F(QtMirror, UserClickOnOkClosesTheForm) {
    show();
    QTest::mouseClick(widget_of<QPushButton>(form->OK), Qt::LeftButton);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(qt_widget(form.get())->isVisible());
}

// A disabled command shows its caption in the theme's grey, an enabled one in its font colour:
// a button that cannot be used must not look like one that can.
TEST_F(QtMirror, DisabledControlsShowGreyText) {
    form->OK->Font()->SetColor(clNavy);
    form->OK->SetEnabled(false);
    show();
    const QPushButton* button = widget_of<QPushButton>(form->OK);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(109, 109, 109));
    EXPECT_EQ(button->palette().color(QPalette::Active, QPalette::ButtonText), QColor(0, 0, 128));
    form->OK->SetEnabled(true);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->palette().color(button->isActiveWindow() ? QPalette::Active : QPalette::Inactive,
                                      QPalette::ButtonText),
              QColor(0, 0, 128));
}

TEST_F(QtMirror, HiddenParentHidesTheWidgetButNotTheFlag) {
    show();
    form->Box->Hide();
    EXPECT_TRUE(form->ZigZag->Visible());
    EXPECT_FALSE(widget_of<QCheckBox>(form->ZigZag)->isVisible());
    EXPECT_FALSE(widget_of<QCheckBox>(form->ZigZag)->isHidden());
    form->ZigZag->Hide();
    EXPECT_TRUE(widget_of<QCheckBox>(form->ZigZag)->isHidden());
}

TEST_F(QtMirror, ClosingTheWindowRunsOnClose) {
    std::string log;
    form->OnClose = [&](TObject*, TCloseAction& action) {
        log += "close;";
        action = caNone;
    };
    show();
    qt_widget(form.get())->close();
    EXPECT_EQ(log, "close;");
    EXPECT_TRUE(form->Visible());  // the handler kept it open
    form->OnClose = nullptr;
    qt_widget(form.get())->close();
    EXPECT_FALSE(form->Visible());
}

TEST_F(QtMirror, ControlAddedToAShownFormGetsAWidget) {
    show();
    auto* late = new TEdit(form.get());
    late->SetParent(form->Box);
    late->SetText("late");
    ASSERT_NE(widget_of<QLineEdit>(late), nullptr);
    EXPECT_EQ(widget_of<QLineEdit>(late)->text(), "late");
    EXPECT_TRUE(widget_of<QLineEdit>(late)->isVisible());
    delete late;
    EXPECT_EQ(form->Box->ControlCount(), 3);
}

// A box hidden when its window opens gets its widgets' fonts, colours, texts and items when
// it is first shown; it then shows, pixel for pixel, what a box shown all along shows after
// the same changes (a twin window, each change made in both).
TEST_F(QtMirror, ABoxShownLaterLooksAsOneShownAllAlong) {
    auto twin = std::make_unique<TDemoForm>(nullptr);
    struct extras {
        TMemo* notes;
        TComboBox* units;
        TRadioGroup* kind;
    };
    const auto add_extras = [](TDemoForm& f) {
        extras x{};
        x.notes = f.add<TMemo>("Notes", f.Box, 8, 100, 200, 60);
        x.notes->Lines()->Add("first line");
        x.units = f.add<TComboBox>("Units", f.Box, 8, 170, 120, 21);
        x.units->SetStyle(csDropDown);
        for (const char* s : {"Hz", "kHz", "MHz"}) x.units->Items()->Add(s);
        x.units->SetItemIndex(1);
        x.kind = f.add<TRadioGroup>("Kind", f.Box, 140, 170, 150, 80);
        for (const char* s : {"Low Pass", "High Pass"}) x.kind->Items()->Add(s);
        x.kind->SetItemIndex(0);
        return x;
    };
    const extras late = add_extras(*form);
    const extras along = add_extras(*twin);
    form->Box->Hide();
    show();
    twin->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(qt_widget(twin.get())));
    for (auto [f, x] : {std::pair{form.get(), late}, std::pair{twin.get(), along}}) {
        f->Box->SetCaption("Attributes");
        f->Box->SetColor(clYellow);
        f->Ripple->SetText("0.01");
        f->Ripple->SetEnabled(false);
        f->ZigZag->SetCaption("Zig Zag Line");
        f->ZigZag->SetChecked(true);
        f->Order->SetCaption("Order");
        f->Order->Font()->SetStyle(fsBold);
        f->Order->Font()->SetColor(clRed);
        f->Order->SetTransparent(false);
        f->Order->SetColor(clAqua);
        x.notes->Lines()->Add("second line");
        x.units->Items()->Add("GHz");
        x.units->SetItemIndex(3);
        x.kind->Items()->Add("Band Pass");
        x.kind->SetItemIndex(2);
    }
    form->Box->Show();
    Application()->ProcessMessages();
    EXPECT_EQ(widget_of<QLineEdit>(form->Ripple)->text(), "0.01");
    EXPECT_TRUE(widget_of<QLabel>(form->Order)->font().bold());
    EXPECT_EQ(widget_of<QPlainTextEdit>(late.notes)->toPlainText(), "first line\nsecond line");
    EXPECT_EQ(widget_of<QComboBox>(late.units)->currentText(), "GHz");
    ASSERT_NE(qt_radio_item(late.kind, 2), nullptr);
    EXPECT_TRUE(qobject_cast<QRadioButton*>(qt_radio_item(late.kind, 2))->isChecked());
    const QImage shown_later = qt_widget(form->Box)->grab().toImage();
    const QImage shown_along = qt_widget(twin->Box)->grab().toImage();
    EXPECT_FALSE(shown_later.isNull());
    EXPECT_EQ(shown_later, shown_along);
    twin.reset();
}

TEST_F(QtMirror, ZOrderFollowsTheModel) {
    auto* under = form->add<TPanel>("Under", form.get(), 0, 0, 100, 100);
    auto* over = form->add<TPanel>("Over", form.get(), 0, 0, 100, 100);
    show();
    QWidget* client = qt_widget(under)->parentWidget();
    EXPECT_EQ(client->childAt(50, 50), qt_widget(over));
    under->BringToFront();
    EXPECT_EQ(client->childAt(50, 50), qt_widget(under));
    under->SendToBack();
    EXPECT_EQ(client->childAt(50, 50), qt_widget(over));
}

// The last children of a box's widget, as many as the box has controls, in the order the widget
// stacks them (the last in front).
std::vector<const QWidget*> front_children(const TWinControl* box, const QWidget* client) {
    const QObjectList& children = client->children();
    const auto count = std::min<qsizetype>(box->ControlCount(), children.size());
    std::vector<const QWidget*> front;
    for (qsizetype i = children.size() - count; i < children.size(); ++i) front.push_back(qobject_cast<const QWidget*>(children[i]));
    return front;
}

std::vector<const QWidget*> model_views(const TWinControl* box) {
    std::vector<const QWidget*> views;
    for (int i = 0; i < box->ControlCount(); ++i) views.push_back(qt_widget(box->Controls(i)));
    return views;
}

// However a box came by its controls (made before its window was, added before or after the
// window was first shown, brought to the front, sent back, moved in from another box, or put
// beside a widget of Qt's own that was raised over them), its widgets stack in the model's order
// in front of any other, and where they overlap the last control is the one under the pointer.
TEST_F(QtMirror, EveryBoxStacksItsWidgetsInTheModelsOrder) {
    std::vector<TPanel*> panels;
    for (const char* name : {"First", "Second", "Third", "Fourth"}) {
        panels.push_back(form->add<TPanel>(name, form->Box, 40, 100, 120, 80));
    }
    const auto add_panel = [&](const char* name) { panels.push_back(form->add<TPanel>(name, form->Box, 40, 100, 120, 80)); };
    const auto raise_own_widget = [&] {
        auto* own = new QWidget(qt_widget(form->Box));
        own->setGeometry(0, 0, 10, 10);
        own->raise();
    };
    const struct step {
        const char* what;
        bool shown;  // the window is on screen (its widgets are made) after the step
        std::function<void()> act;
        const TControl* in_front;  // the control shown at (100, 140) of the box; nullptr: the last
    } steps[] = {
        {"the widgets made before the window", false, [&] { form->HandleNeeded(); }, nullptr},
        {"a panel added before the window is made", false, [&] { add_panel("Early"); }, nullptr},
        {"a widget of Qt's own raised before the window is made, then a panel added", false,
         [&] { raise_own_widget(); add_panel("Beside"); }, nullptr},
        {"first shown", true, [&] { show(); }, nullptr},
        {"a panel added to the shown window", true, [&] { add_panel("Fifth"); }, nullptr},
        {"the first brought to the front", true, [&] { panels[0]->BringToFront(); }, panels[0]},
        {"the first sent back", true, [&] { panels[0]->SendToBack(); }, nullptr},
        {"a panel moved in from the form", true, [&] {
             auto* moved = form->add<TPanel>("Moved", form.get(), 0, 0, 60, 60);
             moved->SetParent(form->Box);
             moved->SetBounds(40, 100, 120, 80);
             panels.push_back(moved);
         }, nullptr},
        {"a widget of Qt's own raised on the shown window, then a panel added", true,
         [&] { raise_own_widget(); add_panel("Last"); }, nullptr},
    };
    for (const step& s : steps) {
        s.act();
        const QWidget* client = qt_widget(form->Box);
        ASSERT_NE(client, nullptr) << s.what;
        EXPECT_EQ(qt_widget(form.get())->testAttribute(Qt::WA_WState_Created), s.shown) << s.what;
        EXPECT_EQ(front_children(form->Box, client), model_views(form->Box)) << s.what;
        const QWidget* front = client->childAt(QPoint(100, 140));
        while (front && front->parentWidget() != client) front = front->parentWidget();
        const TControl* in_front = s.in_front ? s.in_front : form->Box->Controls(form->Box->ControlCount() - 1);
        EXPECT_EQ(front, qt_widget(in_front)) << s.what;
    }
}

TEST_F(QtMirror, MouseAndKeysReachTheHandlers) {
    auto* memo = form->add<TMemo>("Notes", form.get(), 320, 170, 150, 100);
    std::string log;
    memo->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState s, int x, int y) {
        log += "down(" + std::to_string(b) + "," + std::to_string((s & ssShift) != 0) + "," + std::to_string(x) + "," +
               std::to_string(y) + ");";
    };
    form->SetKeyPreview(true);
    form->OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) {
        log += "form(" + std::to_string(key) + ");";
        if (key == 'X') key = 0;  // swallowed before the control sees it
    };
    form->Ripple->OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) { log += "edit(" + std::to_string(key) + ");"; };
    show();
    auto* viewport = widget_of<QPlainTextEdit>(memo)->viewport();
    QTest::mouseClick(viewport, Qt::RightButton, Qt::ShiftModifier,
                      viewport->mapFrom(qt_widget(memo), QPoint(10, 20)));
    form->Ripple->SetFocus();
    EXPECT_EQ(form->ActiveControl(), form->Ripple);
    QTest::keyClick(widget_of<QLineEdit>(form->Ripple), Qt::Key_Return);
    QTest::keyClick(widget_of<QLineEdit>(form->Ripple), Qt::Key_X);
    EXPECT_EQ(log, "down(1,1,10,20);form(13);edit(13);form(88);");
}

TEST_F(QtMirror, ModalLoopEndsWhenTheFormCloses) {
    // The real loop, not the test responder that stands in for a person.
    const ModalResponder nobody = set_modal_responder({});
    bool clicked = false;
    QTimer::singleShot(0, QCoreApplication::instance(), [this, &clicked] {
        EXPECT_TRUE(form->Modal());
        clicked = true;
        form->OK->Click();
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(form->Visible());
    set_modal_responder(nobody);
}

TEST_F(QtMirror, ModalScriptAnswersInPlaceOfAPerson) {
    ModalScript script;
    script.then([](TCustomForm& f) {
        find_component<TEdit>(&f, "Ripple")->SetText("3");
        find_component<TButton>(&f, "OK")->Click();
    });
    form->ShowModal();
    EXPECT_EQ(form->Ripple->Text(), "3");
    EXPECT_EQ(script.handled(), 1);
    EXPECT_EQ(script.unexpected(), 0);
    form->ShowModal();  // nothing scripted: closed and counted
    EXPECT_EQ(script.unexpected(), 1);
    EXPECT_EQ(script.seen(), (std::vector<std::string>{"Demo", "Demo"}));
}

TEST_F(QtMirror, ScreenIsTheConfiguredOne) {
    EXPECT_EQ(Screen()->Width(), 1920);
    EXPECT_EQ(Screen()->Height(), 1080);
    EXPECT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 96);
    EXPECT_EQ(form->Monitor()->BoundsRect(), (TRect{0, 0, 1920, 1080}));
}

TEST_F(QtMirror, FormsOfTheProgramUseMetricCompatibleFonts) {
    // The dialog fonts measure as the 8-point dialog font the forms were laid out for; Arial
    // is replaced by its metric-compatible twin.
    for (const char* name : {"MS Sans Serif", "Tahoma", "MS Sans Sarif"}) {
        TFont f;
        f.SetName(name);
        EXPECT_EQ(QFontInfo(to_qfont(f)).family(), "DejaVu Sans Condensed") << name;
    }
    TFont arial;
    arial.SetName("Arial");
    EXPECT_EQ(QFontInfo(to_qfont(arial)).family(), "Liberation Sans");
}

TEST_F(QtMirror, LabelsMeasureWithQtMetrics) {
    form->Order->Font()->SetName("Arial");
    form->Order->Font()->SetHeight(-12);
    TFont f;
    f.SetName("Arial");
    f.SetHeight(-12);
    const QFontMetrics fm(to_qfont(f));
    EXPECT_EQ(form->Order->Width(), fm.horizontalAdvance("Sallen & Key"));
    EXPECT_EQ(form->Order->Height(), fm.height());
}

TEST_F(QtMirror, FileDialogScriptAnswersExecute) {
    FileDialogScript script;
    TSaveDialog dialog(nullptr);
    dialog.SetName("SaveData");
    dialog.SetFilter("Text Files (*.txt)|*.txt|All Files (*.*)|*.*|CSV Files (*.csv)|*.csv");
    dialog.SetInitialDir("/tmp");
    script.choose("/tmp/data1.csv", 3);
    script.cancel();
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "/tmp/data1.csv");
    EXPECT_EQ(dialog.FilterIndex(), 3);
    EXPECT_FALSE(dialog.Execute());
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(script.unexpected(), 1);
    ASSERT_EQ(script.asked().size(), 3u);
    EXPECT_EQ(script.asked()[0].name, "SaveData");
    EXPECT_TRUE(script.asked()[0].save);
    EXPECT_EQ(dialog.Filters().size(), 3u);
    EXPECT_EQ(dialog.Filters()[2].patterns, "*.csv");
}

}  // namespace

namespace {

using QtMenusAndTimers = WithQtMirror<TForm>;

TEST_F(QtMenusAndTimers, MainMenuShowsAndRunsItems) {
    auto* menu = new TMainMenu(form.get());
    auto* file = new TMenuItem(form.get());
    file->SetCaption("&File");
    auto* open = new TMenuItem(form.get());
    open->SetCaption("&Open");
    open->SetShortCut(ShortCut('O', ssCtrl));
    auto* hidden = new TMenuItem(form.get());
    hidden->SetCaption("&Examples -->");
    hidden->SetVisible(false);
    file->Add(open);
    file->Add(hidden);
    menu->Items()->Add(file);
    form->SetBorderStyle(bsSingle);
    form->SetClientHeight(300);
    form->SetMenu(menu);
    int clicks = 0;
    open->OnClick = [&](TObject*) { ++clicks; };
    show();
    auto* bar = qobject_cast<QMenuBar*>(qt_menu_bar(form.get()));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 1);
    QMenu* file_menu = bar->actions().front()->menu();
    ASSERT_NE(file_menu, nullptr);
    EXPECT_EQ(file_menu->title(), "&File");
    ASSERT_EQ(file_menu->actions().size(), 1);  // the hidden item is not shown
    QAction* open_action = file_menu->actions().front();
    EXPECT_EQ(open_action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    open_action->trigger();
    EXPECT_EQ(clicks, 1);
    // The client area sits below the bar.
    EXPECT_EQ(qt_widget(form.get())->height(), form->ClientHeight() + MainMenuHeight);
    // A caption changed at run time reaches the bar.
    file->SetCaption("&Advanced");
    bar = qobject_cast<QMenuBar*>(qt_menu_bar(form.get()));
    EXPECT_EQ(bar->actions().front()->menu()->title(), "&Advanced");
}

// Save As adds the saved file to the File menu from inside the Save As item's own handler. Qt
// goes on using the triggered item and its menu after the handler returns (it writes to the
// menu), so the bar the change replaces must outlive the handler; it goes with the next turn of
// the event loop, and the new bar shows the change at once.
TEST_F(QtMenusAndTimers, AnItemThatChangesItsMenuOutlivesItsOwnHandler) {
    auto* menu = new TMainMenu(form.get());
    auto* file = new TMenuItem(form.get());
    file->SetCaption("&File");
    auto* save_as = new TMenuItem(form.get());
    save_as->SetCaption("Save &As");
    file->Add(save_as);
    menu->Items()->Add(file);
    form->SetMenu(menu);
    show();
    QPointer<QMenuBar> old_bar = qobject_cast<QMenuBar*>(qt_menu_bar(form.get()));
    ASSERT_FALSE(old_bar.isNull());
    QPointer<QMenu> old_file_menu = old_bar->actions().front()->menu();
    ASSERT_FALSE(old_file_menu.isNull());
    QPointer<QAction> triggered = old_file_menu->actions().front();
    bool alive_after_change = false;
    int recent_count = 0;
    save_as->OnClick = [&](TObject*) {
        auto* recent = new TMenuItem(form.get());
        recent->SetCaption("lowpass.ftr");
        file->Add(recent);
        ++recent_count;
        alive_after_change = !triggered.isNull() && !old_file_menu.isNull() && !old_bar.isNull();
    };
    triggered->trigger();
    ASSERT_EQ(recent_count, 1);
    EXPECT_TRUE(alive_after_change);
    EXPECT_FALSE(triggered.isNull());
    // The new bar already holds the change; the old one is out of the window.
    auto* bar = qobject_cast<QMenuBar*>(qt_menu_bar(form.get()));
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar, old_bar.data());
    ASSERT_EQ(bar->actions().size(), 1);
    ASSERT_NE(bar->actions().front()->menu(), nullptr);
    EXPECT_EQ(bar->actions().front()->menu()->actions().size(), 2);
    // Back in the event loop, the old bar and its menus go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old_bar.isNull());
    EXPECT_TRUE(old_file_menu.isNull());
    EXPECT_TRUE(triggered.isNull());
}

TEST_F(QtMenusAndTimers, RightClickShowsThePopupMenuOfTheControl) {
    auto* popup = new TPopupMenu(form.get());
    auto* clear = new TMenuItem(form.get());
    clear->SetCaption("&Clear All Entries");
    popup->Items()->Add(clear);
    auto* grid = new TStringGrid(form.get());
    grid->SetParent(form.get());
    grid->SetPopupMenu(popup);
    TControl* target = nullptr;
    clear->OnClick = [&](TObject*) { target = popup->PopupComponent(); };
    show();
    auto* viewport = qobject_cast<QTableWidget*>(qt_widget(grid))->viewport();
    QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(20, 20));
    QMenu* shown = qt_last_popup_menu();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->actions().size(), 1);
    shown->actions().front()->trigger();
    shown->close();
    EXPECT_EQ(target, grid);
}

TEST_F(QtMenusAndTimers, TimerTicksFromTheEventLoop) {
    TTimer timer(nullptr);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) {
        if (++ticks == 3) timer.SetEnabled(false);  // stopping inside its own tick
    };
    timer.SetInterval(5);
    EXPECT_TRUE(timer.Running());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 5000));
    EXPECT_FALSE(timer.Running());
    QTest::qWait(30);
    EXPECT_EQ(ticks, 3);
}

}  // namespace

namespace {

using QtForms = WithQtMirror<TForm>;

TEST_F(QtForms, WindowSitsInsideTheFrameModel) {
    form->SetBorderStyle(bsSingle);
    form->SetBounds(200, 100, 400, 300);
    show();
    const QRect g = qt_widget(form.get())->geometry();
    EXPECT_EQ(g, QRect(203, 125, form->ClientWidth(), form->ClientHeight()));
    form->SetClientWidth(688);
    EXPECT_EQ(qt_widget(form.get())->width(), 688);
}

TEST_F(QtForms, StayOnTopOnAVisibleFormKeepsItShownWithoutEvents) {
    int shows = 0, activations = 0;
    form->OnShow = [&](TObject*) { ++shows; };
    form->OnActivate = [&](TObject*) { ++activations; };
    show();
    form->SetFormStyle(fsStayOnTop);
    EXPECT_TRUE(qt_widget(form.get())->isVisible());
    EXPECT_TRUE(qt_widget(form.get())->windowFlags() & Qt::WindowStaysOnTopHint);
    form->SetFormStyle(fsNormal);
    EXPECT_FALSE(qt_widget(form.get())->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(qt_widget(form.get())->isVisible());
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(activations, 1);
}

// Several top-level windows shown one after the other, and one of them closed, all before the
// desktop answers: its late reports settle, and an event pass after that activates nothing.
TEST_F(QtForms, SeveralWindowsShownAndOneHiddenInOnePassSettle) {
    show();
    Application()->ProcessMessages();
    std::vector<std::unique_ptr<TForm>> others;
    int activations = 0;
    form->OnActivate = [&](TObject*) { ++activations; };
    for (int i = 0; i < 8; ++i) {
        others.push_back(std::make_unique<TForm>(nullptr));
        others.back()->SetBounds(100 + 20 * i, 100 + 20 * i, 200, 150);
        others.back()->OnActivate = [&](TObject*) { ++activations; };
        others.back()->Show();
    }
    others[4]->Hide();
    std::vector<int> per_pass;
    for (int i = 0; i < 40; ++i) {
        const int before = activations;
        Application()->ProcessMessages();
        QTest::qWait(5);
        per_pass.push_back(activations - before);
    }
    std::string passes;
    for (int n : per_pass) passes += std::to_string(n) + " ";
    EXPECT_EQ(per_pass.back(), 0) << passes;
    EXPECT_LE(activations, 20) << passes;
    for (auto& o : others) o->Hide();
}

TEST_F(QtForms, TwoWindowsActivatedInOnePassSettleOnTheLastOne) {
    show();
    TForm other(nullptr);
    other.SetBounds(500, 100, 200, 150);
    other.Show();
    Application()->ProcessMessages();
    int activations = 0, other_activations = 0;
    form->OnActivate = [&](TObject*) { ++activations; };
    other.OnActivate = [&](TObject*) { ++other_activations; };
    // Both ask the desktop before it answers: its two late reports must not start a ping-pong
    // (before, each report asked again and the pass never ended).
    form->SetFocus();
    other.SetFocus();
    for (int i = 0; i < 20; ++i) Application()->ProcessMessages();
    EXPECT_TRUE(other.Active());
    EXPECT_LE(activations, 2);
    EXPECT_LE(other_activations, 2);
    other.Hide();
}

TEST_F(QtForms, HiddenFormRepaintsItsHandlerDirectly) {
    int paints = 0;
    form->OnPaint = [&](TObject*) { ++paints; };
    show();
    Application()->ProcessMessages();
    EXPECT_EQ(paints, 1);  // the first paint
    form->Hide();
    form->Repaint();
    EXPECT_EQ(paints, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(paints, 2);  // the window system's own paints never run it
}

TEST_F(QtForms, ApplicationRunEndsWhenTheMainFormCloses) {
    Application()->SetMainForm(form.get());
    QTimer::singleShot(0, QCoreApplication::instance(), [this] { form->Close(); });
    Application()->Run();
    EXPECT_TRUE(Application()->Terminated());
    EXPECT_FALSE(form->Visible());
    Application()->SetMainForm(nullptr);
}

}  // namespace
