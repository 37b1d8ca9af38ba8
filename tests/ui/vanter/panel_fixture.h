#pragma once
// The shown main window with its design panel, after the first paint: the user acts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/mode_flags.h"
#include "numeric/notice.h"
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
    static void select(TRadioGroup* group, const char* text) {
        const int i = index_of_text(group, text);
        ASSERT_GE(i, 0) << text;
        group->SetItemIndex(i);
    }
};
