// The main window on screen (offscreen platform): the top-level boxes sit where the form
// definition places them, and the window shows and closes cleanly. Set CALVERA_SCREENSHOT to a
// file name to keep a picture of the window.
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>


#include "design/mode_flags.h"
#include "platform/qt_mirror.h"
#include "platform/services.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/host_export/host_link.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/program.h"
#include "../layout_audit_support.h"
#include "../ui_test_support.h"

namespace fs = std::filesystem;

namespace {

using ShownMainWindow = ShownMainWindowTest;

struct box_place {
    const char* name;
    int left, top, width, height;
};

}  // namespace

TEST_F(ShownMainWindow, TopLevelBoxesSitWhereTheFormPlacesThem) {
    // Places in the client area, as the form definition gives them.
    const box_place boxes[] = {
        {"FilType", 4, 6, 94, 190},    {"FilAttBox", 102, 6, 380, 190}, {"Ideal", 493, 6, 278, 253},
        {"HiLoBox", 7, 201, 152, 60},  {"FreqBox", 160, 199, 74, 60},   {"LimitsBox", 238, 199, 244, 60},
    };
    QWidget* client = qt_widget(Main->FilType)->parentWidget();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->size(), QSize(Main->ClientWidth(), Main->ClientHeight()));
    for (const box_place& b : boxes) {
        SCOPED_TRACE(b.name);
        auto* c = dynamic_cast<TControl*>(Main->FindComponent(b.name));
        ASSERT_NE(c, nullptr);
        QWidget* w = qt_widget(c);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget(), client);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->geometry(), QRect(b.left, b.top, b.width, b.height));
    }
    // The window's client area reaches exactly around them.
    EXPECT_EQ(client->width(), 493 + 278 + 4);
    EXPECT_EQ(client->height(), 201 + 60 + 6);
    // The stacked implementation page in front covers the response box.
    EXPECT_EQ(qt_widget(Main->Passive_Tabs)->geometry().topLeft(), QPoint(493, 6));

    if (const char* shot = std::getenv("CALVERA_SCREENSHOT")) {
        EXPECT_TRUE(qt_widget(Main)->window()->grab().save(shot));
    }
}

TEST_F(ShownMainWindow, ErrorStripAppearsOnScreenWithItsCloseButton) {
    Main->ShowErrorStrip(true);
    Main->ErrorMemo->Lines()->Add("Notice  Stop Band Must Be Greater Than Pass Band");
    Application()->ProcessMessages();
    QWidget* memo = qt_widget(Main->ErrorMemo);
    QWidget* x = qt_widget(Main->ClearError);
    ASSERT_NE(memo, nullptr);
    ASSERT_NE(x, nullptr);
    EXPECT_TRUE(memo->isVisible());
    EXPECT_TRUE(x->isVisible());
    EXPECT_EQ(x->geometry().topRight(), memo->geometry().topRight());
    QTest::mouseClick(x, Qt::LeftButton);
    Application()->ProcessMessages();
    EXPECT_FALSE(memo->isVisible());
    EXPECT_EQ(Main->ClientHeight(), Main->design_client_height);
}

// A refused "Synthesize Filter" opens the message strip, which makes the main window taller:
// the result windows placed just below it move down with it, so their title bars stay in view
// and keep their distance from it. (The refusal closes the lumped windows of the earlier design;
// the response window of the design stays.)
TEST_F(ShownMainWindow, TheMessageStripLeavesTheTitleBarsBelowItInView) {
    ASSERT_TRUE(layout_audit::click(Main->FilImp, "Lumped"));
    Main->DrawCircuit->Click();
    Application()->ProcessMessages();
    Main->FreqS->Click();
    Application()->ProcessMessages();
    // The response window just below the main window, where the taller window would cover it.
    ASSERT_TRUE(Main->ContFreqWindow && Main->ContFreqWindow->Visible());
    Main->ContFreqWindow->SetTop(Main->Top() + Main->Height() + 4);
    Application()->ProcessMessages();
    std::vector<std::pair<TCustomForm*, int>> below;  // each window and its distance below
    for (int i = 0; i < Screen()->FormCount(); ++i) {
        TCustomForm* f = Screen()->Forms(i);
        if (f != Main && f->Visible() && f->Top() >= Main->Top() + Main->Height() &&
            dynamic_cast<TCirDraw*>(f) == nullptr)
            below.emplace_back(f, f->Top() - (Main->Top() + Main->Height()));
    }
    ASSERT_FALSE(below.empty());
    const int height = Main->Height();
    Main->F1->SetText("xyz");
    Main->DrawCircuit->Click();
    Application()->ProcessMessages();
    ASSERT_TRUE(Main->ErrorMemo->Visible());
    ASSERT_GT(Main->Height(), height);
    for (const auto& [f, gap] : below) {
        EXPECT_EQ(f->Top() - (Main->Top() + Main->Height()), gap) << f->Caption();
        // On the screen too: the window's frame begins below the main window's.
        EXPECT_GE(qt_widget(f)->window()->frameGeometry().top(), qt_widget(Main)->window()->frameGeometry().bottom())
            << f->Caption();
    }
}

// A click on a radio item runs the group's handler with the new item already selected, so the
// window shows its effect at once, not at the next click.
TEST_F(ShownMainWindow, ClickedRadioItemTakesEffectAtOnce) {
    TRadioGroup* group = Main->HiLoPass;
    const int band_pass = group->Items()->IndexOf("Band Pass");
    ASSERT_GE(band_pass, 0);
    int seen = -2;
    const auto handler = group->OnClick;
    group->OnClick = [&, handler](TObject* sender) {
        seen = group->ItemIndex();
        handler(sender);
    };
    QTest::mouseClick(qt_radio_item(group, band_pass), Qt::LeftButton);
    Application()->ProcessMessages();
    EXPECT_EQ(seen, band_pass);
    EXPECT_EQ(group->ItemIndex(), band_pass);
    EXPECT_EQ(bpass, 1);
    EXPECT_TRUE(Main->F2->Visible());
    EXPECT_TRUE(qt_widget(Main->F2)->isVisible());
    group->OnClick = handler;
}

// "FIR" on the digital page and "Multiple Bands" show their effect at the click itself.
TEST_F(ShownMainWindow, FirChoiceAndMultipleBandsTakeEffectAtTheClick) {
    QTest::mouseClick(qt_radio_item(Main->FilImp, Main->FilImp->Items()->IndexOf("Digital")), Qt::LeftButton);
    Application()->ProcessMessages();
    ASSERT_TRUE(Main->IIRFIR->Visible());
    QTest::mouseClick(qt_radio_item(Main->IIRFIR, Main->IIRFIR->Items()->IndexOf("FIR")), Qt::LeftButton);
    Application()->ProcessMessages();
    EXPECT_EQ(fir_mode, 1);
    EXPECT_TRUE(Main->FIRType->Visible());
    EXPECT_TRUE(qt_widget(Main->FIRType)->isVisible());

    QTest::mouseClick(qt_radio_item(Main->FilImp, Main->FilImp->Items()->IndexOf("Lumped")), Qt::LeftButton);
    Application()->ProcessMessages();
    ASSERT_TRUE(Main->ClassesN->Visible());
    const std::string before = Main->HiLoPass->Items()->Strings(0);
    QTest::mouseClick(qt_widget(Main->ClassesN), Qt::LeftButton);
    Application()->ProcessMessages();
    ASSERT_TRUE(Main->ClassesN->Checked());
    EXPECT_NE(Main->HiLoPass->Items()->Strings(0), before);
}
