// The view frames' engines on plain controls: the mirror engine copies rows of same-named
// controls property by property and runs each row's rule; the forward engine passes an action
// on to the window's control of the same name, stands still behind its guard and asks for its
// follow-up.
#include <gtest/gtest.h>

#include <string>

#include "platform/controls.h"
#include "vanter/control_mirror.h"

namespace {

using namespace calvera::vanter;

// Tests the mirror engine and the forward engine on two identical sets of named controls, one
// playing the window and one the frame. mirror_controls carries state from window to frame, while
// bind_forwarding sends actions from frame to window through hooks the test supplies. Names are
// the link in both directions, so a control must be named before either engine looks for it. The
// hooks capture local flags and counters by reference, which lets a test block forwarding or take
// the window away after binding.
template <class T>
T* add(TComponent& owner, const char* name) {
    auto* c = new T(&owner);
    c->SetName(name);
    return c;
}

// root must stay the first member: members are initialised in declaration order, and the controls
// after it are created with root as their owner.
struct side {
    TComponent root{nullptr};
    TCheckBox* smith = add<TCheckBox>(root, "smith");
    TCheckBox* Base = add<TCheckBox>(root, "Base");
    TButton* print = add<TButton>(root, "print");
    TMemo* DataText = add<TMemo>(root, "DataText");
    TScrollBar* ScrollBar = add<TScrollBar>(root, "ScrollBar");
};

TEST(ControlMirror, RowsCopyTheirPropertiesInOrderAndRunTheirRule) {
    side window, frame;
    window.smith->SetBounds(10, 20, 30, 40);
    window.smith->SetCaption("Smith");
    window.smith->SetChecked(true);
    window.Base->SetVisible(false);
    window.print->SetBounds(1, 2, 3, 4);
    window.DataText->Lines()->Add("line one");
    // Set apart from the window's 40 so that a height copied without being listed in the row would
    // show up below.
    frame.smith->SetHeight(17);
    int clicks = 0;
    frame.smith->OnClick = [&](TObject*) { ++clicks; };
    std::vector<std::string> seen;
    // Three situations in one table: a name that neither side has, rows with a null rule, and a
    // property, checked, that a memo does not have. None of them may stop the remaining work.
    const std::vector<mirror_row> rows = {
        {{"smith", "Base", "missing"},
         {control_prop::caption, control_prop::visible, control_prop::left, control_prop::top, control_prop::width,
          control_prop::checked},
         [&](const TControl& from, TControl& to) {
             seen.push_back(from.Name());
             to.SetColor(clRed);
         }},
        {{"print"}, {control_prop::left, control_prop::top, control_prop::width, control_prop::height}, nullptr},
        {{"DataText"}, {control_prop::lines, control_prop::checked}, nullptr},
    };
    // The source comes first. Swapping the roots would overwrite the window with the frame's
    // state.
    mirror_controls(window.root, frame.root, rows);
    EXPECT_EQ(frame.smith->Caption(), "Smith");
    EXPECT_EQ(frame.smith->Left(), 10);
    EXPECT_EQ(frame.smith->Top(), 20);
    EXPECT_EQ(frame.smith->Width(), 30);
    EXPECT_EQ(frame.smith->Height(), 17);  // not in the row
    EXPECT_TRUE(frame.smith->Checked());
    EXPECT_EQ(clicks, 1);  // setting the state from code runs the handler once
    EXPECT_FALSE(frame.Base->Visible());
    EXPECT_EQ(frame.smith->Color(), clRed);
    // "missing" leaves no entry, so the rule runs per pair found, in the order of the row's names.
    EXPECT_EQ(seen, (std::vector<std::string>{"smith", "Base"}));
    EXPECT_EQ(frame.print->Height(), 4);
    EXPECT_EQ(frame.DataText->Lines()->Count(), 1);
    EXPECT_EQ(frame.DataText->Lines()->Strings(0), "line one");
    // The copy is the frame's own: a later change of the window's lines does not reach it.
    window.DataText->Lines()->Add("line two");
    EXPECT_EQ(frame.DataText->Lines()->Count(), 1);
}

TEST(ControlMirror, ForwardingPassesTheActionOnBehindItsGuard) {
    side window, frame;
    bool blocked = false;
    bool have_window = true;
    int refreshes = 0, updates = 0, printed = 0;
    window.print->OnClick = [&](TObject*) { ++printed; };
    forward_hooks hooks;
    // Asked through a hook and not stored, so the window can vanish after binding; null stands for
    // no window.
    hooks.window = [&]() -> TComponent* { return have_window ? &window.root : nullptr; };
    hooks.blocked = [&] { return blocked; };
    hooks.refresh = [&] { ++refreshes; };
    hooks.update = [&] { ++updates; };
    // The optional fourth value is the number of paints. For smith it is 2 together with a refresh
    // follow-up, and the expected total is 2 refreshes, not 3. The scroll bar's "both" gives one
    // refresh and one update.
    bind_forwarding(frame.root,
                    {{"smith", forward_rule::copy_checked, follow_up::refresh, 2},
                     {"print", forward_rule::click, follow_up::none},
                     {"ScrollBar", forward_rule::copy_position, follow_up::both}},
                    hooks);
    struct row {
        const char* name;
        std::function<void()> act;
        int refreshes, updates, printed;
    } rows[] = {
        {"check box", [&] { frame.smith->SetChecked(true); }, 2, 0, 0},
        {"button", [&] { frame.print->Click(); }, 0, 0, 1},
        {"scroll bar", [&] { frame.ScrollBar->SetPosition(30); }, 1, 1, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Cleared before the action, so each row's numbers stand for that action alone.
        refreshes = updates = printed = 0;
        r.act();
        EXPECT_EQ(refreshes, r.refreshes);
        EXPECT_EQ(updates, r.updates);
        EXPECT_EQ(printed, r.printed);
    }
    EXPECT_TRUE(window.smith->Checked());
    EXPECT_EQ(window.ScrollBar->Position(), 30);
    // Guarded, or without a window: nothing reaches the window and nothing follows.
    for (bool* stop : {&blocked, &have_window}) {
        *stop = !*stop;
        refreshes = updates = printed = 0;
        frame.smith->SetChecked(false);
        frame.print->Click();
        // The frame's box is now unchecked while the window's keeps its check, which shows that
        // the action was held back.
        EXPECT_TRUE(window.smith->Checked());
        // The counters only ever grow from 0, so a sum of 0 means that none of the three moved.
        EXPECT_EQ(refreshes + updates + printed, 0);
        *stop = !*stop;
        // Done with the flag restored, so that both sides are checked again and the next round's
        // uncheck is a real change.
        frame.smith->SetChecked(true);
    }
}

TEST(ControlMirror, AControlTheWindowLacksPassesNothingButItsFollowUpRuns) {
    side window, frame;
    // Created on the frame side only, with the root as owner, so the window has no control of this
    // name.
    auto* extra = new TButton(&frame.root);
    extra->SetName("PrintSens");
    int refreshes = 0, updates = 0;
    forward_hooks hooks;
    // blocked is left unset here, and the click must still get through to its follow-up: the guard
    // is optional.
    hooks.window = [&]() -> TComponent* { return &window.root; };
    hooks.refresh = [&] { ++refreshes; };
    hooks.update = [&] { ++updates; };
    bind_forwarding(frame.root, {{"PrintSens", forward_rule::click, follow_up::update}}, hooks);
    extra->Click();
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(updates, 1);
}

}  // namespace
