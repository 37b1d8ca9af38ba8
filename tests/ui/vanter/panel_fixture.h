#pragma once
// The shown main window with its design panel, after the first paint: the user acts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/mode_flags.h"
#include "numeric/notice.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "ui/main_window/main_state.h"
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
    // Opening the panel on a distributed band pass designs the page's "Lumped Translation" of the
    // panel's 20 % band first: its resonator lines would need 130 ohm and more, narrower than the
    // page's Min Width, so that design is refused with its reason. The tests that go on to
    // another topology start from there.
    static void forget_refused_first_design(std::vector<notice>& notices) {
        for (const notice& n : notices) {
            EXPECT_EQ(n.title, "No Distributed Filters Found");
            EXPECT_NE(n.line2.find("held at the Min Width"), std::string::npos) << n.line2;
        }
        notices.clear();
    }
    // The panel opened on a distributed band pass, its refused first design forgotten. The
    // changes the command would try for that refusal's advice are the refusal tests'
    // (DistributedDesigns): none is tried here, and the notice they would finish is discarded.
    void open_past_refused_first_design(std::vector<notice>& notices) {
        {
            const byte_guard no_changes(try_refusal_changes, std::uint8_t{0});
            open();
        }
        forget_refused_first_design(notices);
    }
    static void select(TRadioGroup* group, const char* text) {
        const int i = index_of_text(group, text);
        ASSERT_GE(i, 0) << text;
        group->SetItemIndex(i);
    }
};
