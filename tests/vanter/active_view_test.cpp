// The active view's tables and the frequency view's layout arithmetic, against the rules worked
// out by hand.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "vanter/active_view.h"
#include "vanter/frequency_view_layout.h"

namespace v = calvera::vanter;

namespace {

// Checks the active view's tables and the frequency view's layout against fixed numbers. The table
// tests read the forwarding rules, the control rows and the hidden-button predicate straight from
// their accessors. The layout tests go through example(), which fills one set of inputs with two
// switches, pass it to lay_out_frequency_view and compare the returned places by control name. No
// state is shared between tests, so a test may change its own copy of the inputs, as the last one
// does with the view width.
TEST(ActiveViewTables, AViewFrameIs86PercentOfTheResultWindowWithTheRemainderDropped) {
    // The quotient is cut, not rounded: 660 · 86 / 100 = 567.6 gives 567, and a window of 1 gives
    // 0. 999 gives 859.14, hence 859.
    const std::pair<int, int> cases[] = {{999, 859}, {1000, 860}, {600, 516}, {660, 567}, {0, 0}, {1, 0}};
    for (auto [window, frame] : cases) EXPECT_EQ(v::view_frame_width(window), frame) << window;
}

TEST(ActiveViewTables, EveryActionOnTheViewHasOneRowWithItsFollowUp) {
    const auto& rules = v::active_forward_rules();
    // 34 rows here; the scroll bar and the picture's three mouse events pass on by themselves.
    EXPECT_EQ(rules.size(), 34u);
    // insert().second is false for a name already in the set, so two rows for one control fail
    // here with that name printed. The set is used again below to show that a control is absent.
    std::set<std::string> names;
    for (const auto& r : rules) EXPECT_TRUE(names.insert(r.control).second) << r.control;
    auto find = [&](const char* name) {
        for (const auto& r : rules)
            if (std::string(r.control) == name) return r;
        ADD_FAILURE() << name;
        return v::forward_rule{name};
    };
    struct expected {
        const char* control;
        v::forward_rule::kind action;
        v::follow_up then;
        int paints;
    };
    // A sample that covers the four kinds of action named here and the follow-ups none, refresh,
    // update and both. Paints are a separate column: Zoom has no follow-up yet asks for two.
    const expected table[] = {
        {"print", v::forward_rule::click, v::follow_up::none, 0},
        {"Copy", v::forward_rule::click, v::follow_up::none, 0},
        {"CloseSens", v::forward_rule::click, v::follow_up::none, 0},
        {"Annotate", v::forward_rule::click, v::follow_up::refresh, 0},
        {"CloseNet", v::forward_rule::click, v::follow_up::refresh, 0},
        {"ResDef1", v::forward_rule::click, v::follow_up::both, 0},
        {"ExportFil", v::forward_rule::copy_item_index, v::follow_up::both, 0},
        {"CapSelect", v::forward_rule::copy_item_index, v::follow_up::both, 0},
        {"SensedB", v::forward_rule::copy_checked, v::follow_up::update, 0},
        {"SenseSelect", v::forward_rule::copy_item_index, v::follow_up::update, 0},
        {"Zoom", v::forward_rule::copy_checked, v::follow_up::none, 2},
        {"Dispr", v::forward_rule::copy_checked, v::follow_up::none, 1},
        {"SigDig", v::forward_rule::copy_text, v::follow_up::none, 1},
        {"Annote2", v::forward_rule::copy_text, v::follow_up::none, 0},
        {"SenseFreq", v::forward_rule::copy_text, v::follow_up::none, 0},
    };
    for (const expected& e : table) {
        const v::forward_rule r = find(e.control);
        EXPECT_EQ(r.action, e.action) << e.control;
        EXPECT_EQ(r.then, e.then) << e.control;
        EXPECT_EQ(r.paints, e.paints) << e.control;
    }
    // "CST >" is not bound at all.
    EXPECT_FALSE(names.count("CSTdirect"));
    EXPECT_EQ(v::active_copy_key_controls().size(), 27u);
}

TEST(ActiveViewTables, TheButtonRowKeepsEightButtonsHiddenAndCopiesTheOthersInOrder) {
    const auto& rows = v::active_control_rows();
    // Both size checks are ASSERTs because the lines after them index rows[1] and take front() and
    // back(), which need the elements to exist.
    ASSERT_GE(rows.size(), 2u);
    const auto& buttons = rows[1].names;
    ASSERT_EQ(buttons.size(), 25u);
    EXPECT_EQ(std::string(buttons.front()), "print");
    EXPECT_EQ(std::string(buttons.back()), "CSTdirect");
    int hidden = 0;
    // The total fixes how many names the predicate matches within this row, 8 of 25, which leaves
    // 17 to be copied. The loop below then names six that must be among those 17.
    for (const char* b : buttons) hidden += v::active_button_kept_hidden(b) ? 1 : 0;
    EXPECT_EQ(hidden, 8);
    for (const char* b : {"print", "Copy", "ResDef1", "Tavik", "Monte", "CSTdirect"})
        EXPECT_FALSE(v::active_button_kept_hidden(b)) << b;
}

// The frequency view at a 600 x 420 result view with 18-pixel rows, 36-pixel buttons, 2-pixel
// gaps and a 52-pixel option unit, the controls at their designed places.
v::frequency_view_inputs example(bool save_visible, bool cart_visible) {
    v::frequency_view_inputs in;
    in.view_width = 600;
    in.view_height = 420;
    in.button_height = 18;
    in.button_width = 36;
    in.button_gap = 2;
    in.base_width = 52;
    // Takes left, top, width and height and stores edges, so DataBox at (0, 20) sized 417 x 335
    // becomes the rectangle 0, 20, 417, 355.
    auto at = [&](const char* n, int l, int t, int w, int h) { in.now[n] = TRect{l, t, l + w, t + h}; };
    at("DataBox", 0, 20, 417, 335);
    at("DataText", 8, 16, 401, 293);
    at("PrintDat", 8, 312, 48, 17);
    at("CopyDat", 58, 312, 48, 17);
    at("SaveDat", 108, 312, 48, 17);
    at("Close1", 158, 312, 48, 17);
    at("mag", 456, 0, 52, 17);
    at("phase", 510, 0, 52, 17);
    at("delay", 564, 0, 74, 17);
    at("dB", 638, 0, 38, 17);
    at("Deg", 684, 0, 48, 17);
    at("Base", 336, 0, 44, 17);
    at("smith", 560, 23, 48, 17);
    at("polar", 614, 23, 48, 17);
    at("cart", 682, 23, 48, 17);
    at("Zgrid", 614, 38, 48, 17);
    at("Ygrid", 668, 38, 48, 17);
    // The six command buttons start on one spot and 48 wide, so the places and the width of 36
    // expected later can come only from the layout's arithmetic.
    for (const char* b : {"print", "copy", "limits", "Text", "Save", "Exit"}) at(b, 0, 0, 48, 17);
    in.save_visible = save_visible;
    in.cart_visible = cart_visible;
    return in;
}

TEST(FrequencyViewLayout, TheFrameTheGraphAndTheTextBoxAtA600By420View) {
    const v::frequency_view_layout l = v::lay_out_frequency_view(example(false, false));
    // 600 · 86 / 100 = 516, while the height of 420 is taken over whole.
    EXPECT_EQ(l.width, 516);
    EXPECT_EQ(l.height, 420);
    EXPECT_EQ(l.at("GrafPaint"), (TRect{0, 0, 516, 420}));
    EXPECT_EQ(l.at("Monte"), (TRect{0, 0, 516, 420}));
    EXPECT_EQ(l.at("DataBox"), (TRect{0, 20, 417, 20 + 385}));
    // The text box ends at 16 + 344 = 360, and the four buttons below it start 4 pixels lower, at
    // 364. Their left edges and sizes stay as designed; only the top moves.
    EXPECT_EQ(l.at("DataText"), (TRect{8, 16, 409, 16 + 344}));
    for (auto [name, left] : {std::pair{"PrintDat", 8}, {"CopyDat", 58}, {"SaveDat", 108}, {"Close1", 158}})
        EXPECT_EQ(l.at(name), (TRect{left, 364, left + 48, 364 + 17})) << name;
}

TEST(FrequencyViewLayout, CommandButtonsAndOptionBoxesInBothArrangements) {
    struct row {
        const char* name;
        int left;
    };
    // Freeze shown: Exit after it, the option block pushed past the right edge by Base.
    const v::frequency_view_layout shown = v::lay_out_frequency_view(example(true, false));
    // Buttons advance by 36 + 2 = 38 from 2, so Exit at 192 ends at 228 and Base follows 8 later
    // at 236. Base ends at 280 and mag starts at 283; from there the boxes abut by their own
    // widths: 52, 52, 74, 38, 48. The first element spells out its type so that the plain braces
    // after it can be read as rows.
    for (const row& r : {row{"print", 2}, {"copy", 40}, {"limits", 78}, {"Text", 116}, {"Save", 154}, {"Exit", 192},
                         {"Base", 236}, {"mag", 283}, {"phase", 335}, {"delay", 387}, {"dB", 461}, {"Deg", 499}})
        EXPECT_EQ(shown.at(r.name).Left, r.left) << r.name;
    for (const char* b : {"print", "copy", "limits", "Text", "Save", "Exit"}) {
        // The width is the input's button_width, not the designed 48; the height is one less than
        // the 18-pixel row.
        EXPECT_EQ(shown.at(b).Width(), 36) << b;
        EXPECT_EQ(shown.at(b).Height(), 17) << b;
        EXPECT_EQ(shown.at(b).Top, 0) << b;
    }
    // 283 + 264 = 547, where 264 is the sum of the five option widths. That lies 31 pixels beyond
    // the frame width of 516.
    EXPECT_EQ(shown.at("Deg").Right, 547);
    // Freeze hidden: Exit takes its slot and the block ends at the right edge.
    const v::frequency_view_layout hidden = v::lay_out_frequency_view(example(false, false));
    // Without Save's slot, Exit ends at 190 and Base at 198 + 44 = 242. The option block can then
    // start at 516 - 264 = 252 and still clear Base. With cart hidden, polar and cart share the
    // left edge 468, so the hidden box takes up no room.
    for (const row& r : {row{"Exit", 154}, {"Base", 198}, {"mag", 252}, {"phase", 304}, {"delay", 356}, {"dB", 430},
                         {"Deg", 468}, {"smith", 420}, {"polar", 468}, {"cart", 468}, {"Ygrid", 468}, {"Zgrid", 420}})
        EXPECT_EQ(hidden.at(r.name).Left, r.left) << r.name;
    EXPECT_EQ(hidden.at("Deg").Right, 516);
    EXPECT_EQ(hidden.at("mag").Width(), 52);
    EXPECT_EQ(hidden.at("phase").Width(), 52);
    // The second line starts one 18-pixel row down. The two grid boxes lie on the first line
    // instead, although their designed top is 38.
    for (const char* b : {"smith", "polar", "cart"}) EXPECT_EQ(hidden.at(b).Top, 18) << b;
    for (const char* b : {"Zgrid", "Ygrid"}) EXPECT_EQ(hidden.at(b).Top, 0) << b;
    // Cart shown: Smith, Polar, Cart on the second line ending at Deg's left.
    const v::frequency_view_layout cart = v::lay_out_frequency_view(example(false, true));
    // A visible cart takes 468 and moves the other two left by its width of 48: polar to 420 and
    // smith to 372. The grid boxes keep their places.
    for (const row& r : {row{"smith", 372}, {"polar", 420}, {"cart", 468}, {"Ygrid", 468}, {"Zgrid", 420}})
        EXPECT_EQ(cart.at(r.name).Left, r.left) << r.name;
}

TEST(FrequencyViewLayout, A660WideViewGivesA567WideFrame) {
    v::frequency_view_inputs in = example(false, false);
    in.view_width = 660;
    EXPECT_EQ(v::lay_out_frequency_view(in).width, 567);
}

}  // namespace
