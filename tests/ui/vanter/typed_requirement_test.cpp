// A requirement typed into the design panel's table through Qt's event path (offscreen
// platform): the value typed into a cell reaches the design when the user presses Enter in the
// cell, not only at the next click elsewhere.
#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "design/specification.h"
#include "platform/qt_mirror.h"
#include "ui/vanter/vanter_panel.h"
#include "panel_fixture.h"

namespace typed_requirement_test_file {

using TypedRequirement = VanterPanelFixture;

// Opens the cell editor on a value row of the editor as a double click does, selects the
// cell's text and types over it, then presses the key in the open editor.
void type_into_cell(TValueListEditor* editor, int row, const QString& text, Qt::Key enter) {
    auto* table = static_cast<QTableWidget*>(qt_widget(editor));
    ASSERT_NE(table, nullptr);
    table->window()->activateWindow();
    QApplication::setActiveWindow(table->window());
    table->setFocus();
    QTableWidgetItem* item = table->item(row - 1, 1);
    ASSERT_NE(item, nullptr);
    table->setCurrentItem(item);
    table->editItem(item);
    Application()->ProcessMessages();
    QWidget* cell = QApplication::focusWidget();
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell, table) << "no cell editor opened";
    QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(cell, text);
    QTest::keyClick(cell, enter);
    Application()->ProcessMessages();
}

// Both Enter keys: the main window's edit holds the typed pass-band edge and the design follows
// at once; a typed edge above the stop band is refused by the panel's check with its notice and
// copies nothing.
TEST_F(TypedRequirement, EnterInTheCellAppliesTheTypedValue) {
    RecordingNoticeSink sink;
    open();
    constexpr double rad_per_hz = 6.283185307179586;
    struct Case {
        const char* typed;
        Qt::Key key;
        const char* f1;  // the main window's edit after Enter
        double hertz;
        const char* notice;  // empty: none
    } cases[] = {
        {"500 MHz", Qt::Key_Return, "500 MHz", 500e6, ""},
        {"700 MHz", Qt::Key_Enter, "700 MHz", 700e6, ""},
        {"5 GHz", Qt::Key_Return, "700 MHz", 700e6, "Stob Band Frequency is Less Than Pass Band Frequency"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        sink.notices.clear();
        type_into_cell(panel().LowPassRequire, 1, c.typed, c.key);
        EXPECT_EQ(panel().LowPassRequire->Cells(1, 1), c.typed);
        EXPECT_EQ(Main->F1->Text(), c.f1);
        EXPECT_NEAR(cutfr, rad_per_hz * c.hertz, 1e-9 * rad_per_hz * c.hertz);
        if (*c.notice == 0) {
            EXPECT_TRUE(sink.notices.empty()) << sink.notices[0].line1;
        } else {
            ASSERT_EQ(sink.notices.size(), 1u);
            EXPECT_EQ(sink.notices[0].line1, c.notice);
        }
    }
}

}  // namespace typed_requirement_test_file
