// The netlist panel of every circuit window kind shows each SPICE line as one line: a card
// broken over two rows of the panel reads as two cards. The memo does not wrap and scrolls
// sideways for the long element and model lines, on screen (the Qt mirror) as in the model.
#include <QPlainTextEdit>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/qt_mirror.h"
#include "ui/circuit_windows/active_window.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/circuit_windows/lumped_window.h"
#include "../ui_test_support.h"

namespace {

using NetlistPanel = ShownMainWindowTest;

TEST_F(NetlistPanel, EveryWindowKindShowsEachNetlistLineUnbroken) {
    struct kind {
        const char* name;
        std::function<TCirFrame*()> make;
    };
    const kind kinds[] = {
        {"lumped", [] { return static_cast<TCirFrame*>(new TCirDraw(Main)); }},
        {"distributed", [] { return static_cast<TCirFrame*>(new TCirTline(Main)); }},
        {"active", [] { return static_cast<TCirFrame*>(new TCirAct(Main)); }},
    };
    for (const kind& k : kinds) {
        SCOPED_TRACE(k.name);
        TCirFrame* w = k.make();
        w->SetVisible(true);
        w->NetBox->SetVisible(true);
        w->DataNet->SetText(std::string("XA101 0 3 4 OPAMP ") + std::string(300, '*'));
        Application()->ProcessMessages();
        EXPECT_FALSE(w->DataNet->WordWrap());
        auto* shown = dynamic_cast<QPlainTextEdit*>(qt_widget(w->DataNet));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_NE(shown->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(shown->document()->lineCount(), 1);
        w->SetVisible(false);
        delete w;
        Application()->ProcessMessages();
    }
}

}  // namespace
