// Typing key by key into the real main window through Qt's event path (offscreen platform): no
// keystroke is lost, moved or given to another control when the window rebuilds its controls
// after an order change, or updates an open response window after every keystroke.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/constants.h"
#include "numeric/notice.h"
#include "platform/qt_mirror.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/dialogs/error_box.h"
#include "ui/main_window/result_windows.h"
#include "passing_notice_sink.h"
#include "../ui_test_support.h"

namespace typed_keys_test_file {

using TypedKeys = ShownMainWindowTest;

void click_item(TRadioGroup* g, const char* item) {
    const int i = g->Items()->IndexOf(item);
    ASSERT_GE(i, 0) << item;
    QTest::mouseClick(qt_radio_item(g, i), Qt::LeftButton);
    Application()->ProcessMessages();
}

template <class Table>
bool any_shown(const Table& windows) {
    for (const auto& w : windows)
        if (w.get() != nullptr && w->Visible()) return true;
    return false;
}

QLineEdit* line_edit(const TEdit* e) { return static_cast<QLineEdit*>(qt_widget(e)); }

// Clicks into the edit (its window active), selects its text with Ctrl+A, then types the keys one
// by one into whatever widget has the focus, as a keyboard would.
void type_keys(TEdit* e, const std::string& keys) {
    QLineEdit* w = line_edit(e);
    w->window()->activateWindow();
    QApplication::setActiveWindow(w->window());
    QTest::mouseClick(w, Qt::LeftButton);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    Application()->ProcessMessages();
    for (const char k : keys) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClicks(target, QString(QChar(k)));
        Application()->ProcessMessages();
    }
}

// "12" typed into Order on the forms that rebuild their controls when the order changes: the
// Order edit holds 12, the order is 12, and the ripple and frequency edits are as they were.
TEST_F(TypedKeys, TwelveTypedIntoOrderStaysInOrder) {
    for (const char* type : {"Elliptic", "Chebyshev II", "Hourglass", "Chebyshev I", "Butterworth"}) {
        SCOPED_TRACE(type);
        click_item(Main->FilType, type);
        const std::string ripple = Main->Ripple->Text();
        const std::string f1 = Main->F1->Text();
        const std::string f3 = Main->F3->Text();
        type_keys(Main->Order, "12");
        EXPECT_EQ(Main->Order->Text(), "12");
        EXPECT_EQ(norder, 12);
        EXPECT_EQ(Main->Ripple->Text(), ripple);
        EXPECT_EQ(Main->F1->Text(), f1);
        EXPECT_EQ(Main->F3->Text(), f3);
        EXPECT_EQ(QApplication::focusWidget(), line_edit(Main->Order));
        EXPECT_EQ(line_edit(Main->Order)->cursorPosition(), 2);
        EXPECT_TRUE(Main->Order->Focused());
        // Back to a low order for the next form.
        type_keys(Main->Order, "5");
        ASSERT_EQ(norder, 5);
    }
}

// The Order spin arrows change the order and leave the keyboard where it was: a digit typed next
// goes to no other field (it once landed in the ripple, 5 becoming 13 dB).
TEST_F(TypedKeys, OrderSpinArrowsLeaveTheRippleAlone) {
    for (const char* type : {"Elliptic", "Chebyshev I"}) {
        SCOPED_TRACE(type);
        click_item(Main->FilType, type);
        type_keys(Main->Order, "5");
        ASSERT_EQ(norder, 5);
        const std::string ripple = Main->Ripple->Text();
        QWidget* bar = qt_widget(Main->OrderTab);
        ASSERT_NE(bar, nullptr);
        for (const int y : {2, bar->height() - 3}) {
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, y));
            Application()->ProcessMessages();
        }
        EXPECT_NE(QApplication::focusWidget(), line_edit(Main->Ripple));
        if (QWidget* target = QApplication::focusWidget()) {
            QTest::keyClicks(target, "3");
            Application()->ProcessMessages();
        }
        EXPECT_EQ(Main->Ripple->Text(), ripple);
        // Typed into the ripple, the keys stay there.
        type_keys(Main->Ripple, "0.25");
        EXPECT_EQ(Main->Ripple->Text(), "0.25");
        EXPECT_EQ(QApplication::focusWidget(), line_edit(Main->Ripple));
        type_keys(Main->Ripple, ripple);
        type_keys(Main->Order, "5");
    }
}

// With "Enable Real Time Updates" on and a response window open, every keystroke redraws that
// window; the keys still all land in the edit, in order, and the design follows the whole text.
TEST_F(TypedKeys, RealTimeUpdatesKeepEveryKeystroke) {
    real_time_updates = auto_update = 1;
    QTest::mouseClick(qt_widget(Main->FreqI), Qt::LeftButton);
    Application()->ProcessMessages();
    ASSERT_NE(QApplication::activeWindow(), qt_widget(Main)->window());  // the response window came up

    type_keys(Main->F1, "10M");
    EXPECT_EQ(Main->F1->Text(), "10M");
    EXPECT_EQ(cutfr, static_cast<double>(two_pi * 1e7));
    EXPECT_EQ(QApplication::focusWidget(), line_edit(Main->F1));
    EXPECT_EQ(line_edit(Main->F1)->cursorPosition(), 3);

    type_keys(Main->GenResistor, "50");
    EXPECT_EQ(Main->GenResistor->Text(), "50");
    EXPECT_EQ(rgvalue, 50.0);
    EXPECT_EQ(QApplication::focusWidget(), line_edit(Main->GenResistor));

    // A key typed in the middle of the text stays where the caret was.
    QLineEdit* w = line_edit(Main->F1);
    QTest::mouseClick(w, Qt::LeftButton);
    Application()->ProcessMessages();
    ASSERT_EQ(QApplication::focusWidget(), w);
    w->setCursorPosition(2);  // between "10" and "M"
    QTest::keyClicks(QApplication::focusWidget(), "0");
    Application()->ProcessMessages();
    EXPECT_EQ(Main->F1->Text(), "100M");
    EXPECT_EQ(cutfr, static_cast<double>(two_pi * 1e8));
    EXPECT_EQ(w->cursorPosition(), 3);
    real_time_updates = auto_update = 0;
}

// Return typed into the custom numerator (one prototype value a line, "Gvals") starts a new
// line there, as Shift+Return and the keypad's Enter do: the box holds both values, one a line,
// and the caret stands after the second.
TEST_F(TypedKeys, ReturnStartsANewLineInTheCustomBox) {
    click_item(Main->FilType, "Custom");
    click_item(Main->CusDef, "Gvals");
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    for (const Case& c : {Case{"Return", Qt::Key_Return, Qt::NoModifier},
                          Case{"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
                          Case{"Shift+Return", Qt::Key_Return, Qt::ShiftModifier}}) {
        SCOPED_TRACE(c.name);
        Main->CusNum->Lines()->Clear();
        Application()->ProcessMessages();
        auto* w = static_cast<QPlainTextEdit*>(qt_widget(Main->CusNum));
        ASSERT_TRUE(w->isVisible());
        w->window()->activateWindow();
        QApplication::setActiveWindow(w->window());
        QTest::mouseClick(w->viewport(), Qt::LeftButton);
        Application()->ProcessMessages();
        ASSERT_EQ(QApplication::focusWidget(), w);
        // Key by key into whatever has the focus, as a keyboard would.
        auto type = [](const QString& keys) {
            for (const QChar k : keys) {
                QTest::keyClicks(QApplication::focusWidget(), QString(k));
                Application()->ProcessMessages();
            }
        };
        type("1.0");
        QTest::keyClick(QApplication::focusWidget(), c.key, c.mods);
        Application()->ProcessMessages();
        type("2.0");
        ASSERT_EQ(Main->CusNum->Lines()->Count(), 2) << Main->CusNum->Text();
        EXPECT_EQ(Main->CusNum->Lines()->Strings(0), "1.0");
        EXPECT_EQ(Main->CusNum->Lines()->Strings(1), "2.0");
        EXPECT_EQ(w->toPlainText(), "1.0\n2.0");
        EXPECT_EQ(w->textCursor().position(), 7);
        EXPECT_EQ(QApplication::focusWidget(), w);
        EXPECT_EQ(norder, 2);
    }
}

// A value typed into the substrate's Er box and confirmed with Return (or the keypad's Enter) stays
// in the box and is the Er the filter is built on; Return on a cleared box leaves it blank, and
// the synthesis refuses it under the box's own caption. (Return once added the typed text to the
// list shown on screen but not to the program's, and the box came back empty.)
TEST_F(TypedKeys, ErTypedAndConfirmedWithReturnReachesTheDesign) {
    NoticeSink* const before = current_notice_sink();
    install_notice_box();
    click_item(Main->FilImp, "Distrib");
    Main->Trans_Tabs->tab_from_view(1);
    Application()->ProcessMessages();
    ASSERT_TRUE(Main->ETVo_Select2->Showing());
    ASSERT_EQ(Main->ETVo_Select2txt->Caption(), "Er");
    auto* box = static_cast<QComboBox*>(qt_widget(Main->ETVo_Select2));
    ASSERT_TRUE(box->isEditable());
    const int items = Main->ETVo_Select2->Items()->Count();
    struct Case {
        const char* name;
        const char* typed;  // nullptr: the box is cleared
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    for (const Case& c : {Case{"4.4 and Return", "4.4", Qt::Key_Return, Qt::NoModifier},
                          Case{"2.2 and keypad Enter", "2.2", Qt::Key_Enter, Qt::KeypadModifier},
                          Case{"cleared and Return", nullptr, Qt::Key_Return, Qt::NoModifier}}) {
        SCOPED_TRACE(c.name);
        box->window()->activateWindow();
        QApplication::setActiveWindow(box->window());
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        QTest::keyClick(box->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
        Application()->ProcessMessages();
        const std::string typed = c.typed != nullptr ? c.typed : "";
        for (const char k : typed) {
            QTest::keyClicks(QApplication::focusWidget(), QString(QChar(k)));
            Application()->ProcessMessages();
        }
        QTest::keyClick(QApplication::focusWidget(), c.key, c.mods);
        Application()->ProcessMessages();
        EXPECT_EQ(Main->ETVo_Select2->Text(), typed);
        EXPECT_EQ(box->currentText().toStdString(), typed);
        EXPECT_EQ(box->count(), items);

        passing_notice_sink sink;
        QTest::mouseClick(qt_widget(Main->DrawTrans_2), Qt::LeftButton);
        Application()->ProcessMessages();
        if (c.typed != nullptr) {
            for (const notice& n : sink.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
            const double er = std::stod(typed);
            EXPECT_NEAR(static_cast<double>(TVo), 299792458.0 / std::sqrt(er), 1e-3);
            EXPECT_TRUE(any_shown(Main->CirTlineWindows));
        } else {
            ASSERT_EQ(sink.notices.size(), 1u);
            EXPECT_EQ(sink.notices[0].title, "ERROR!");
            EXPECT_EQ(sink.notices[0].line1, "Er: \"\" Is Not a Number");
            EXPECT_FALSE(any_shown(Main->CirTlineWindows));
        }
    }
    set_notice_sink(before);
}

}  // namespace typed_keys_test_file
