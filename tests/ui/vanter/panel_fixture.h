#pragma once
// The shown main window with its design panel, after the first paint: the user acts.
#include <gtest/gtest.h>

#include "design/mode_flags.h"
#include "platform/controls_reading.h"
#include "ui/vanter/vanter_panel.h"
#include "../ui_test_support.h"

class VanterPanelFixture : public ShownMainWindowTest {
protected:
    void SetUp() override {
        ShownMainWindowTest::SetUp();
        layout_updating = 0;
    }
    TVanterBasic& panel() { return *Main->MainBasic; }
    // The "Vanter" menu command. The distributed page's inductor lines are 0.1 substrate
    // heights wide: the default 0.25 h (84 ohm on the default alumina) cannot present the
    // 100 ohm inductor of the panel's default low pass, which is then refused.
    void open() {
        Main->ETresval->SetText("0.1");
        Main->VanterPanel->Click();
        ASSERT_EQ(vanter_mode, 1);
    }
    static void select(TRadioGroup* group, const char* text) {
        const int i = index_of_text(group, text);
        ASSERT_GE(i, 0) << text;
        group->SetItemIndex(i);
    }
};
