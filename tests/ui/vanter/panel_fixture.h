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
    // The "Vanter" menu command.
    void open() {
        Main->VanterPanel->Click();
        ASSERT_EQ(vanter_mode, 1);
    }
    static void select(TRadioGroup* group, const char* text) {
        const int i = index_of_text(group, text);
        ASSERT_GE(i, 0) << text;
        group->SetItemIndex(i);
    }
};
