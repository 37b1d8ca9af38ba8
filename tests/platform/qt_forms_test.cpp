// Forms on screen: mouse input in client coordinates with and without a menu bar, embedded
// windows inside the frame's area, the screen cursor and the program's own cursor pictures.
#include "platform/controls.h"
#include "platform/forms_modal.h"
#include "platform/qt_mirror.h"
#include "qt_test_support.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QTimer>
#include <QWindow>
#include <QCursor>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTest>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <map>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---- mouse on a form ----------------------------------------------------------------------

struct Step {
    QEvent::Type type;  // MouseButtonPress, MouseButtonRelease, MouseMove or Leave
    Qt::MouseButton button;
    Qt::MouseButtons held;  // buttons down during the event (after a press, before a release)
    Qt::KeyboardModifiers mods;
    QPoint at;
};

struct MouseCase {
    const char* name;
    bool menu;
    std::vector<Step> steps;
    std::string expected;
};

void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

void send(QWidget* w, const Step& s) {
    if (s.type == QEvent::Leave) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w, &leave);
        return;
    }
    QMouseEvent e(s.type, QPointF(s.at), QPointF(w->mapToGlobal(s.at)), s.button, s.held, s.mods);
    QApplication::sendEvent(w, &e);
}

class FormMouse : public WithQtMirror<TForm, ::testing::TestWithParam<MouseCase>> {};

TEST_P(FormMouse, ArrivesInClientCoordinatesWithButtonAndShift) {
    const MouseCase& c = GetParam();
    form->SetBounds(100, 100, 400, 300);
    if (c.menu) {
        auto* menu = new TMainMenu(form.get());
        auto* file = new TMenuItem(form.get());
        file->SetCaption("&File");
        menu->Items()->Add(file);
        form->SetMenu(menu);
    }
    std::string log;
    const auto point = [&log](const char* what, int b, TShiftState s, int x, int y) {
        log += std::string(what) + (b >= 0 ? " b" + std::to_string(b) : "") + " s" + std::to_string(s) + " " +
               std::to_string(x) + "," + std::to_string(y) + ";";
    };
    form->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState s, int x, int y) { point("down", b, s, x, y); };
    form->OnMouseUp = [&](TObject*, TMouseButton b, TShiftState s, int x, int y) { point("up", b, s, x, y); };
    form->OnMouseMove = [&](TObject*, TShiftState s, int x, int y) { point("move", -1, s, x, y); };
    form->OnMouseLeave = [&](TObject*) { log += "leave;"; };
    show();
    QWidget* client = qt_form_client(form.get());
    ASSERT_NE(client, nullptr);
    for (const Step& s : c.steps) send(client, s);
    EXPECT_EQ(log, c.expected);
}

constexpr auto none = Qt::NoModifier;
constexpr auto shift = Qt::ShiftModifier;
constexpr auto ctrl = Qt::ControlModifier;
constexpr auto press = QEvent::MouseButtonPress;
constexpr auto release = QEvent::MouseButtonRelease;
constexpr auto move = QEvent::MouseMove;

const std::vector<Step> drag_left = {
    {press, Qt::LeftButton, Qt::LeftButton, none, {10, 20}},
    {move, Qt::NoButton, Qt::LeftButton, none, {15, 25}},
    {release, Qt::LeftButton, Qt::NoButton, none, {15, 25}},
};
const std::vector<Step> right_with_shift = {
    {press, Qt::RightButton, Qt::RightButton, shift, {0, 0}},
    {release, Qt::RightButton, Qt::NoButton, shift, {0, 0}},
    {QEvent::Leave, Qt::NoButton, Qt::NoButton, none, {}},
};
const std::vector<Step> middle_ctrl_move = {
    {move, Qt::NoButton, Qt::NoButton, ctrl, {391, 1}},
    {press, Qt::MiddleButton, Qt::MiddleButton, ctrl, {390, 200}},
    {release, Qt::MiddleButton, Qt::NoButton, ctrl, {390, 200}},
};

INSTANTIATE_TEST_SUITE_P(
    Sequences, FormMouse,
    ::testing::Values(
        MouseCase{"drag_plain", false, drag_left, "down b0 s8 10,20;move s8 15,25;up b0 s8 15,25;"},
        MouseCase{"drag_menu", true, drag_left, "down b0 s8 10,20;move s8 15,25;up b0 s8 15,25;"},
        MouseCase{"right_plain", false, right_with_shift, "down b1 s17 0,0;up b1 s17 0,0;leave;"},
        MouseCase{"right_menu", true, right_with_shift, "down b1 s17 0,0;up b1 s17 0,0;leave;"},
        MouseCase{"middle_plain", false, middle_ctrl_move, "move s4 391,1;down b2 s36 390,200;up b2 s36 390,200;"},
        MouseCase{"middle_menu", true, middle_ctrl_move, "move s4 391,1;down b2 s36 390,200;up b2 s36 390,200;"}),
    [](const ::testing::TestParamInfo<MouseCase>& info) { return std::string(info.param.name); });

// ---- embedded windows ---------------------------------------------------------------------

class TChild : public TForm {
public:
    explicit TChild(TComponent* owner) : TForm(owner) {
        OnShow = [this](TObject*) { log += "show;"; };
        OnHide = [this](TObject*) { log += "hide;"; };
        OnClose = [this](TObject*, TCloseAction&) { log += "close;"; };
    }
    std::string log;
};

class EmbeddedOnScreen : public WithQtMirror<TForm> {
protected:
    void SetUp() override {
        WithQtMirror<TForm>::SetUp();
        form->SetBounds(0, 0, 900, 700);
        auto* menu = new TMainMenu(form.get());
        form->SetMenu(menu);
        mask = new TPanel(form.get());
        mask->SetParent(form.get());
        mask->SetHeight(120);
        mask->SetAlign(alTop);
        form->SetFormStyle(fsMDIForm);
        show();
    }
    void TearDown() override {
        for (auto& c : children) c->SetFormStyle(fsNormal);
        children.clear();
        WithQtMirror<TForm>::TearDown();
    }
    TChild* open(int left, int top) {
        children.emplace_back(std::make_unique<TChild>(nullptr));
        TChild* c = children.back().get();
        c->SetBounds(left, top, 300, 200);
        c->SetFormStyle(fsMDIChild);
        c->Show();
        return c;
    }
    static QMdiSubWindow* frame_of(const TForm* f) { return qobject_cast<QMdiSubWindow*>(qt_widget(f)->parentWidget()); }
    QMdiArea* area() const { return qt_form_client(form.get())->findChild<QMdiArea*>(); }

    TPanel* mask = nullptr;
    std::vector<std::unique_ptr<TChild>> children;
};

TEST_F(EmbeddedOnScreen, AreaLiesBelowTheAlignedControlsAndFollowsThem) {
    ASSERT_NE(area(), nullptr);
    const TRect r = form->MDIClientRect();
    EXPECT_EQ(area()->geometry(), QRect(r.Left, r.Top, r.Width(), r.Height()));
    EXPECT_EQ(area()->geometry().top(), 120);
    mask->SetHeight(60);
    EXPECT_EQ(area()->geometry().top(), 60);
    EXPECT_EQ(area()->geometry().height(), form->ClientHeight() - 60);
}

TEST_F(EmbeddedOnScreen, WindowsLiveInTheAreaAtTheirModelPlaces) {
    TChild* a = open(10, 20);
    TChild* b = open(50, 60);
    ASSERT_NE(frame_of(a), nullptr);
    EXPECT_EQ(frame_of(a)->mdiArea(), area());
    EXPECT_EQ(frame_of(b)->geometry(), QRect(50, 60, 300, 200));
    form->SetTileMode(tbVertical);
    form->Tile();
    EXPECT_EQ(frame_of(b)->geometry(), QRect(b->Left(), b->Top(), b->Width(), b->Height()));
    EXPECT_EQ(b->Left(), 0);
    EXPECT_EQ(a->Left(), form->MDIClientRect().Width() / 2);
    // the user drags a window: the model follows
    frame_of(a)->move(33, 44);
    EXPECT_EQ(a->Left(), 33);
    EXPECT_EQ(a->Top(), 44);
}

TEST_F(EmbeddedOnScreen, FloatingAndBackWithoutFormEvents) {
    TChild* a = open(10, 20);
    a->log.clear();
    a->SetFormStyle(fsNormal);
    EXPECT_TRUE(qt_widget(a)->isWindow());
    EXPECT_TRUE(qt_widget(a)->isVisible());
    EXPECT_EQ(area()->subWindowList().size(), 0);
    a->SetFormStyle(fsMDIChild);
    ASSERT_NE(frame_of(a), nullptr);
    EXPECT_TRUE(frame_of(a)->isVisible());
    EXPECT_EQ(a->log, "");
}

// A frame destroyed with its windows still embedded, the windows owned by it (as the main
// window owns its result windows): everything goes without touching a view twice.
TEST(EmbeddedFrame, DestroyedWithItsOwnWindowsEmbedded) {
    install_qt_mirror();
    auto* frame = new TForm(nullptr);
    frame->SetBounds(0, 0, 900, 700);
    frame->SetFormStyle(fsMDIForm);
    frame->Show();
    for (int i = 0; i < 2; ++i) {
        auto* w = new TForm(frame);
        w->SetBounds(10 + 40 * i, 20, 300, 200);
        w->SetFormStyle(fsMDIChild);
        w->Show();
    }
    const TRef<TForm> child(static_cast<TForm*>(frame->MDIChildren(0)));
    delete frame;
    EXPECT_FALSE(child);
    Application()->ProcessMessages();
    uninstall_qt_mirror();
}

TEST_F(EmbeddedOnScreen, ClosingTheWindowFrameMinimisesTheWindow) {
    TChild* a = open(10, 20);
    a->log.clear();
    frame_of(a)->close();
    EXPECT_EQ(a->log, "close;");
    EXPECT_EQ(a->WindowState(), wsMinimized);
    EXPECT_TRUE(frame_of(a)->isMinimized());
    EXPECT_FALSE(area()->subWindowList().isEmpty());
}

// ---- a shown window keeps its window through style changes --------------------------------

// Counts the hide and show events a widget receives.
class HideCounter : public QObject {
public:
    int hides = 0;
    int shows = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide) ++hides;
        if (e->type() == QEvent::Show) ++shows;
        return false;
    }
};

// Changing the border and the form style of a shown window (the main window's switch to
// embedded windows and back, a dialog made to stay on top) must not recreate its window: a
// recreated window is unmapped and mapped again, and a window manager that misses the second
// map leaves the program with no window on the screen.
class StyleChangeOnScreen : public WithQtMirror<TForm> {};

TEST_F(StyleChangeOnScreen, BorderAndFormStyleChangesKeepTheWindowMapped) {
    form->SetBounds(50, 60, 500, 300);
    form->SetBorderStyle(bsSingle);
    show();
    QWidget* w = qt_widget(form.get());
    QWindow* window = w->windowHandle();
    ASSERT_NE(window, nullptr);
    HideCounter counter;
    w->installEventFilter(&counter);
    struct Step {
        const char* what;
        TFormBorderStyle border;
        TFormStyle style;
        bool on_top;
    };
    const Step steps[] = {
        {"sizeable", bsSizeable, fsNormal, false},    {"frame", bsSizeable, fsMDIForm, false},
        {"frame again", bsSizeable, fsMDIForm, false}, {"floating", bsSingle, fsNormal, false},
        {"on top", bsSingle, fsStayOnTop, true},       {"normal", bsSingle, fsNormal, false},
        {"sizeable on top", bsSizeable, fsStayOnTop, true},
    };
    for (const Step& s : steps) {
        form->SetBorderStyle(s.border);
        form->SetFormStyle(s.style);
        Application()->ProcessMessages();
        EXPECT_EQ(counter.hides, 0) << s.what;
        EXPECT_TRUE(w->isVisible()) << s.what;
        EXPECT_EQ(w->windowHandle(), window) << s.what;
        EXPECT_EQ(window->flags().testFlag(Qt::WindowStaysOnTopHint), s.on_top) << s.what;
        EXPECT_EQ(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint), s.on_top) << s.what;
    }
    w->removeEventFilter(&counter);
}

// A window of a fixed-size design (a single or dialog border) can be made larger but never
// smaller than the client size the program gave it, so that none of its controls is cut off;
// a sizeable, maximised or embedded window has no limit.
class SizeLimitOnScreen : public WithQtMirror<TForm> {};

TEST_F(SizeLimitOnScreen, AFixedDesignIsNeverSmallerThanTheProgramMadeIt) {
    form->SetBorderStyle(bsSingle);
    form->SetBounds(40, 50, 600, 300);
    show();
    QWidget* w = qt_widget(form.get());
    EXPECT_EQ(w->minimumSize(), QSize(form->ClientWidth(), form->ClientHeight()));
    // The program's own smaller size lowers the limit with it.
    form->SetClientHeight(180);
    Application()->ProcessMessages();
    EXPECT_EQ(w->minimumSize(), QSize(form->ClientWidth(), 180));
    EXPECT_EQ(w->height(), 180);
    // An attempt to make it smaller is held at the design size.
    w->resize(200, 100);
    EXPECT_EQ(w->size(), QSize(form->ClientWidth(), 180));
    const struct {
        const char* what;
        TFormBorderStyle border;
        TWindowState state;
        bool limited;
    } steps[] = {
        {"sizeable", bsSizeable, wsNormal, false}, {"dialog", bsDialog, wsNormal, true},
        {"maximised", bsSingle, wsMaximized, false}, {"single again", bsSingle, wsNormal, true},
    };
    for (const auto& k : steps) {
        form->SetBorderStyle(k.border);
        form->SetWindowState(k.state);
        Application()->ProcessMessages();
        EXPECT_EQ(w->minimumSize() != QSize(0, 0), k.limited) << k.what;
    }
}

// A sizeable window keeps the least client size the program set for it: the user may size it
// down to that and no further; with none set (0 by 0) or maximised it has no limit.
TEST_F(SizeLimitOnScreen, ASizeableWindowStopsAtTheLeastSizeTheProgramSet) {
    form->SetBounds(40, 50, 700, 400);
    show();
    QWidget* w = qt_widget(form.get());
    EXPECT_EQ(w->minimumSize(), QSize(0, 0));
    form->SetMinClientSize(575, 0);
    Application()->ProcessMessages();
    EXPECT_EQ(w->minimumSize(), QSize(575, 0));
    w->resize(300, 200);
    EXPECT_EQ(w->size(), QSize(575, 200));
    form->SetWindowState(wsMaximized);
    Application()->ProcessMessages();
    EXPECT_EQ(w->minimumSize(), QSize(0, 0));
    form->SetWindowState(wsNormal);
    form->SetMinClientSize(0, 0);
    Application()->ProcessMessages();
    EXPECT_EQ(w->minimumSize(), QSize(0, 0));
    w->resize(300, 200);
    EXPECT_EQ(w->size(), QSize(300, 200));
}

// A fixed design larger than the work area of its screen: the window is as large as the work
// area holds and its client, which keeps the size the program gave it, scrolls, so that the
// control in its far corner can be brought into view; once the client fits again the scroll
// bars go. A sizeable window lays itself out and never scrolls.
TEST_F(SizeLimitOnScreen, AFixedDesignLargerThanTheScreenScrolls) {
    auto* corner = new TButton(form.get());
    corner->SetParent(form.get());
    form->SetBorderStyle(bsSingle);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const FrameMetrics m = frame_metrics(bsSingle);
    const int cw = work.width() + 300, ch = work.height() + 200;
    form->SetBounds(0, 0, cw + 2 * m.border, ch + 2 * m.border + m.caption);
    corner->SetBounds(cw - 70, ch - 30, 60, 20);
    show();
    QWidget* w = qt_widget(form.get());
    const QSize room(work.width() - 2 * m.border, work.height() - 2 * m.border - m.caption);
    EXPECT_EQ(w->size(), room);
    EXPECT_EQ(w->minimumSize(), room);
    EXPECT_EQ(form->ClientWidth(), cw);
    EXPECT_EQ(form->ClientHeight(), ch);
    // The viewport: the window less the visible scroll bars along its right and bottom edges.
    const auto bars = [&] {
        std::map<Qt::Orientation, QScrollBar*> out;
        for (QScrollBar* b : w->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
            if (b->isVisible()) out[b->orientation()] = b;
        return out;
    };
    auto shown = bars();
    ASSERT_EQ(shown.size(), 2u);
    QScrollBar* across = shown[Qt::Horizontal];
    QScrollBar* down = shown[Qt::Vertical];
    const QRect viewport(0, 0, down->geometry().left(), across->geometry().top());
    EXPECT_EQ(across->maximum(), cw - viewport.width());
    EXPECT_EQ(down->maximum(), ch - viewport.height());
    QWidget* button = qt_widget(corner);
    const auto in_view = [&] { return viewport.contains(QRect(button->mapTo(w, QPoint(0, 0)), button->size())); };
    EXPECT_FALSE(in_view());
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    EXPECT_TRUE(in_view());
    // A click in the scrolled client reaches the control under the pointer.
    int clicks = 0;
    corner->OnClick = [&](TObject*) { ++clicks; };
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // The program makes the client fit: no scroll bars, the client at the window's top left.
    form->SetClientWidth(500);
    form->SetClientHeight(300);
    corner->SetBounds(430, 270, 60, 20);
    Application()->ProcessMessages();
    EXPECT_TRUE(bars().empty());
    EXPECT_EQ(w->size(), QSize(500, 300));
    EXPECT_TRUE(QRect(0, 0, 500, 300).contains(QRect(button->mapTo(w, QPoint(0, 0)), button->size())));
    // A sizeable window as large as the first: its own size, no scroll bars.
    form->SetBorderStyle(bsSizeable);
    form->SetClientWidth(cw);
    form->SetClientHeight(ch);
    Application()->ProcessMessages();
    EXPECT_TRUE(bars().empty());
}

// ---- a modal dialog opened from a window is above it --------------------------------------

// What the modal window on the screen showed while it was open.
struct ModalSeen {
    bool seen = false;
    bool is_colour_dialog = false;
    bool modal = false;
    bool on_top = false;
    QWindow* belongs_to = nullptr;  // its transient parent
};

// Looks at the modal window as soon as it is open, then closes it with `close`.
void when_modal(ModalSeen& out, std::function<void(QWidget*)> close) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &out, close] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || !m->isVisible()) return;
        out.seen = true;
        out.is_colour_dialog = qobject_cast<QColorDialog*>(m) != nullptr;
        out.modal = m->isModal();
        out.on_top = m->windowHandle() && m->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
        out.belongs_to = m->windowHandle() ? m->windowHandle()->transientParent() : nullptr;
        poll->stop();
        poll->deleteLater();
        close(m);
    });
    poll->start();
}

struct OpenerCase {
    const char* name;
    TFormStyle opener_style;
    bool colour_dialog;  // else a form shown modal
};

void PrintTo(const OpenerCase& c, std::ostream* os) { *os << c.name; }

class ModalAboveOpener : public WithQtMirror<TForm, ::testing::TestWithParam<OpenerCase>> {};

TEST_P(ModalAboveOpener, BelongsToItsOpenerAndStaysOnTopWithIt) {
    const OpenerCase& c = GetParam();
    form->SetBounds(100, 100, 400, 300);
    form->SetFormStyle(c.opener_style);
    show();
    const bool opener_on_top = c.opener_style == fsStayOnTop;
    ModalSeen seen;
    if (c.colour_dialog) {
        auto* picker = new TColorDialog(form.get());
        when_modal(seen, [](QWidget* m) { static_cast<QDialog*>(m)->reject(); });
        EXPECT_FALSE(picker->Execute());
        EXPECT_TRUE(seen.is_colour_dialog);
    } else {
        TForm box(nullptr);
        box.SetBounds(150, 150, 200, 100);
        // The responder answers while the form is shown modal, as a person would.
        ModalResponder before = set_modal_responder([&seen](TCustomForm& f) {
            QWidget* m = qt_widget(&f);
            seen.seen = m->isVisible();
            seen.modal = m->isModal();
            seen.on_top = m->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
            seen.belongs_to = m->windowHandle()->transientParent();
            f.Close();
        });
        box.ShowModal();
        set_modal_responder(before);
        // Once closed it is a plain window again.
        QWidget* w = qt_widget(&box);
        EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(w->windowHandle()->transientParent(), nullptr);
    }
    ASSERT_TRUE(seen.seen);
    EXPECT_TRUE(seen.modal);
    EXPECT_EQ(seen.belongs_to, qt_widget(form.get())->windowHandle());
    EXPECT_EQ(seen.on_top, opener_on_top);
}

INSTANTIATE_TEST_SUITE_P(
    Openers, ModalAboveOpener,
    ::testing::Values(OpenerCase{"colour_from_on_top", fsStayOnTop, true}, OpenerCase{"colour_from_normal", fsNormal, true},
                      OpenerCase{"form_from_on_top", fsStayOnTop, false}, OpenerCase{"form_from_normal", fsNormal, false}),
    [](const ::testing::TestParamInfo<OpenerCase>& info) { return std::string(info.param.name); });

// ---- cursors ----------------------------------------------------------------------------

class Cursors : public WithQtMirror<TForm> {
protected:
    void TearDown() override {
        Screen()->SetCursor(crDefault);
        WithQtMirror<TForm>::TearDown();
    }
};

TEST_F(Cursors, ScreenCursorShowsOverEveryWindowUntilDefault) {
    show();
    Screen()->SetCursor(crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen()->SetCursor(crHourGlass);  // set twice, undone once
    Screen()->SetCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Cursors, OwnPicturesInTheirSlots) {
    Screen()->SetCursors(crDragHand, cursor_resource("HAND1"));
    Screen()->SetCursors(crZoomGlass, cursor_resource("GLASS"));
    auto* image = new TImage(form.get());
    image->SetParent(form.get());
    image->SetBounds(0, 0, 50, 50);
    image->SetCursor(crZoomGlass);
    show();
    const QCursor glass = qt_widget(image)->cursor();
    EXPECT_EQ(glass.shape(), Qt::BitmapCursor);
    EXPECT_EQ(glass.hotSpot(), QPoint(6, 6));
    Screen()->SetCursor(crDragHand);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor()->pixmap().size(), QSize(16, 16));
    EXPECT_EQ(QGuiApplication::overrideCursor()->hotSpot(), QPoint(8, 8));
}

}  // namespace

namespace {

// ---- nobody at the screen -------------------------------------------------------------------

TEST(NobodyAtTheScreen, UnansweredFileDialogIsCancelledOffscreen) {
    install_qt_mirror();
    const FileDialogResponder stand_in = set_file_dialog_responder({});  // the desktop's dialog itself
    TOpenDialog dialog(nullptr);
    dialog.SetName("OpenDial");
    dialog.SetFileName("design.ftr");
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "design.ftr");
    set_file_dialog_responder(stand_in);
    uninstall_qt_mirror();
}

}  // namespace
