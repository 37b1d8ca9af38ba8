// The settings dialog after the start-up, ready for a test: the permanent forms made, the
// start-up finished and the guard bytes clear.
#pragma once

#include "design/main_values.h"
#include "ui/main_window/main_state.h"
#include "ui/settings/settings_dialog.h"
#include "../ui_test_support.h"

class SettingsDialogTest : public PermanentFormsTest {
protected:
    void SetUp() override {
        PermanentFormsTest::SetUp();
        create_permanent_forms();
        finish_startup();
        layout_updating = 0;
        controls_updating = 0;
        ASSERT_NE(Initialize, nullptr);
    }
    TInitialize& dialog() { return *Initialize; }
    // A new start: the permanent forms made again, reading the files in the settings folder.
    void restart() {
        destroy_forms();
        create_permanent_forms();
        finish_startup();
        layout_updating = 0;
        controls_updating = 0;
    }
};
