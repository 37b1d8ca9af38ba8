// The not-found box on the offscreen screen through the Qt mirror: what it shows, and that the
// real Escape key and Close button end it.
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "addin/wizard.h"
#include "platform/controls_std.h"
#include "platform/forms_modal.h"
#include "platform/qt_mirror.h"

namespace calvera::addin {
namespace {

class ShownNotFoundBox : public ::testing::Test {
protected:
    static void SetUpTestSuite() { install_qt_mirror(); }
    static void TearDownTestSuite() { uninstall_qt_mirror(); }

    // Shows the box modally with where calveralink looked; `step` runs while it is on screen.
    static void show(const std::function<void(TNotFoundBox&)>& step, const std::string& looked_for = "") {
        ModalScript script;
        script.then([&](TCustomForm& form) { step(dynamic_cast<TNotFoundBox&>(form)); });
        show_not_found_box(looked_for);
        EXPECT_EQ(script.handled(), 1);
        EXPECT_EQ(script.unexpected(), 0);
    }
};

// True when the rectangle holds a pixel much darker than the dialog's face: text or an edge.
bool has_ink(const QImage& image, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 100) return true;
        }
    }
    return false;
}

TEST_F(ShownNotFoundBox, ShowsTheTwoLinesAndTheCloseButtonOnly) {
    show([](TNotFoundBox& box) {
        QWidget* client = qt_widget(&box);
        ASSERT_NE(client, nullptr);
        EXPECT_EQ(client->window()->windowTitle(), "Orvex Pellarin Filter Wizard");
        const QImage shot = client->grab().toImage();
        EXPECT_EQ(shot.size(), QSize(476, 314));
        if (const char* path = std::getenv("CALVERA_SCREENSHOT")) {
            EXPECT_TRUE(shot.save(path));
        }

        QWidget* close = qt_widget(box.CloseButton);
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(close->isVisible());
        EXPECT_EQ(close->geometry(), QRect(200, 189, 75, 23));
        QWidget* execute = qt_widget(box.Execute);
        EXPECT_TRUE(execute == nullptr || !execute->isVisible());

        EXPECT_TRUE(has_ink(shot, QRect(116, 119, 243, 13)));  // first line
        EXPECT_TRUE(has_ink(shot, QRect(116, 132, 243, 26)));  // second line
        EXPECT_FALSE(has_ink(shot, QRect(380, 0, 96, 40)));    // where the hidden button sits
        EXPECT_FALSE(has_ink(shot, QRect(0, 0, 100, 100)));    // nothing else is drawn
        EXPECT_FALSE(has_ink(shot, QRect(12, 221, 452, 85)));  // no search to name
        box.Close();
    });
}

TEST_F(ShownNotFoundBox, NamesWhereItLookedBelowTheButton) {
    show(
        [](TNotFoundBox& box) {
            const QImage shot = qt_widget(&box)->grab().toImage();
            EXPECT_EQ(box.Searched->Caption(), "Looked for calvera:\n- /opt/calvera/bin/calvera\n- calvera on PATH (/usr/bin)");
            // One line of text per place, from the label's top down.
            EXPECT_TRUE(has_ink(shot, QRect(12, 221, 452, 13)));
            EXPECT_TRUE(has_ink(shot, QRect(12, 234, 452, 13)));
            EXPECT_TRUE(has_ink(shot, QRect(12, 247, 452, 13)));
            EXPECT_FALSE(has_ink(shot, QRect(12, 262, 452, 44)));
            EXPECT_TRUE(has_ink(shot, QRect(116, 119, 243, 13)));  // the two lines stay
            box.Close();
        },
        "Looked for calvera:\n- /opt/calvera/bin/calvera\n- calvera on PATH (/usr/bin)\n");
}

TEST_F(ShownNotFoundBox, EscapeAndCloseEndIt) {
    for (const bool by_escape : {true, false}) {
        SCOPED_TRACE(by_escape ? "Escape" : "Close");
        int result = mrNone;
        show([&](TNotFoundBox& box) {
            if (by_escape) {
                QTest::keyClick(qt_widget(box.CloseButton), Qt::Key_Escape);
            } else {
                QTest::mouseClick(qt_widget(box.CloseButton), Qt::LeftButton);
            }
            EXPECT_FALSE(box.Visible());
            result = box.ModalResult();
        });
        EXPECT_EQ(result, mrCancel);
    }
}

}  // namespace
}  // namespace calvera::addin
