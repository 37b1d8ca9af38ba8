// The message strip under the main window shows the whole of a notice: a line longer than the
// strip is wide wraps, and the strip grows to hold every row; widening the window widens the
// strip. Qt's own layout of the strip's text is the judge: nothing is left below its last row.
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <string>

#include "numeric/notice.h"
#include "ui/dialogs/error_box.h"
#include "platform/qt_mirror.h"
#include "passing_notice_sink.h"
#include "../ui_test_support.h"

namespace message_strip_test_file {

class MessageStrip : public ShownMainWindowTest {
protected:
    void SetUp() override {
        ShownMainWindowTest::SetUp();
        before_ = current_notice_sink();
        install_notice_box();
    }
    void TearDown() override {
        set_notice_sink(before_);
        ShownMainWindowTest::TearDown();
    }

private:
    NoticeSink* before_ = nullptr;
};

QPlainTextEdit* strip() { return static_cast<QPlainTextEdit*>(qt_widget(Main->ErrorMemo)); }

// Every row of the strip's text, as Qt wraps it, has its line height in the strip's view.
bool all_rows_shown() {
    const int rows = strip()->viewport()->height() / strip()->fontMetrics().lineSpacing();
    return strip()->document()->lineCount() <= rows;
}

TEST_F(MessageStrip, ALongNoticeIsShownWholeAndFollowsTheWindowWidth) {
    passing_notice_sink sink;
    const std::string reason =
        "The Line Filter Departs 0.79 dB From Its Ladder in the Pass Band: series lines 46.5 deg at the cut-off: "
        "narrow the Inductor width, or choose Lumped Translation for these entries";
    show_notice("ERROR!", "No Distributed Filter Meets the Design", reason);
    Application()->ProcessMessages();
    ASSERT_TRUE(Main->ErrorMemo->Visible());
    const int two_rows = Main->ErrorMemo->Height();
    EXPECT_EQ(Main->ErrorMemo->Width(), Main->ClientWidth());
    EXPECT_TRUE(all_rows_shown()) << "rows hidden below the strip";
    EXPECT_GE(Main->ErrorMemo->Top() + Main->ErrorMemo->Height(), Main->ClientHeight() - 4);

    // Wider, the strip follows.
    Main->SetClientWidth(Main->ClientWidth() + 300);
    Application()->ProcessMessages();
    EXPECT_EQ(Main->ErrorMemo->Width(), Main->ClientWidth());
    EXPECT_TRUE(all_rows_shown());

    // A short notice after it: the strip is back to its two rows.
    show_notice("ERROR!", "Passband Ripple Cannot be Zero");
    Application()->ProcessMessages();
    EXPECT_LE(Main->ErrorMemo->Height(), two_rows);
    EXPECT_TRUE(all_rows_shown());
    Main->ShowErrorStrip(false);
}

}  // namespace message_strip_test_file
