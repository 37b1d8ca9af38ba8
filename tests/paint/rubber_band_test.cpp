// The rubber-band selection: the rectangle a copy takes, the movement threshold, drawing and
// erasing the dotted box, and the hand-over to the clipboard.
#include "paint/rubber_band.h"
#include "paint_fixture.h"

namespace {

::copy pressed_at(int x, int y) {
    ::copy c;
    // The flags and the box width are filled in as if an earlier selection had been left behind,
    // so the tests can see which of them a press clears and which it keeps.
    c.selected = 1;
    c.box_drawn = 1;
    c.box_width = 40;
    press_selection(c, x, y);
    return c;
}

TEST(RubberBand, PressStartsASelectionOfTwoByTwo) {
    const ::copy c = pressed_at(12, 34);
    EXPECT_EQ(c.dragging, 1);
    EXPECT_EQ(c.selected, 0);
    EXPECT_EQ(c.box_drawn, 0);
    // The start and down points both take the press position.
    EXPECT_EQ(c.start_x, 12);
    EXPECT_EQ(c.down_x, 12);
    EXPECT_EQ(c.start_y, 34);
    EXPECT_EQ(c.down_y, 34);
    EXPECT_EQ(c.sel_width, 2);
    EXPECT_EQ(c.sel_height, 2);
    EXPECT_EQ(c.box_width, 40) << "the last box keeps its size for the erase";
    ::copy ended = c;
    end_selection(ended);
    EXPECT_EQ(ended.dragging + ended.selected + ended.box_drawn, 0);
}

TEST(RubberBand, DragUpLeftSelectsTheSameRectangleAsDownRight) {
    ::copy down_right = pressed_at(20, 30);
    // Sizes are signed offsets from the press point. 20, 30 plus 50, 40 ends at 70, 70; the other
    // selection starts there and goes back by the same amount.
    down_right.sel_width = 50;
    down_right.sel_height = 40;
    ::copy up_left = pressed_at(70, 70);
    up_left.sel_width = -50;
    up_left.sel_height = -40;
    EXPECT_EQ(selection_rect(down_right, 400, 300), (TRect{20, 30, 70, 70}));
    EXPECT_EQ(selection_rect(up_left, 400, 300), selection_rect(down_right, 400, 300));
}

TEST(RubberBand, SelectionIsClippedToTheClientArea) {
    ::copy past = pressed_at(350, 250);
    past.sel_width = 200;
    past.sel_height = 200;
    // The far corner would be 550, 450 and is cut to 400, 300. In the second case it would be -30,
    // -30 and is cut to 0, 0.
    EXPECT_EQ(selection_rect(past, 400, 300), (TRect{350, 250, 400, 300}));
    ::copy outside = pressed_at(10, 10);
    outside.sel_width = -40;
    outside.sel_height = -40;
    EXPECT_EQ(selection_rect(outside, 400, 300), (TRect{0, 0, 10, 10}));
}

TEST(RubberBand, MovesUnderTwoPixelsDoNotDrag) {
    const ::copy c = pressed_at(100, 100);
    // Two pixels on one axis are enough, in either direction, but one pixel on both axes does not
    // add up to a move.
    EXPECT_FALSE(drag_moved(c, 101, 101));
    EXPECT_FALSE(drag_moved(c, 99, 100));
    EXPECT_TRUE(drag_moved(c, 102, 100));
    EXPECT_TRUE(drag_moved(c, 100, 98));
    ::copy released = c;
    released.dragging = 0;
    // The distance is well past the threshold, so it is the cleared dragging flag alone that gives
    // false.
    EXPECT_FALSE(drag_moved(released, 150, 150));
}

// Gives the window's canvas the fixture's own recording, so calls() also sees what is drawn on the
// window.
class RubberBandDrawing : public PaintFixture {
protected:
    void SetUp() override {
        // Has to come first, because it creates the surface that is handed to the window below.
        PaintFixture::SetUp();
        window = std::make_unique<TForm>(nullptr);
        window->SetClientWidth(300);
        window->SetClientHeight(200);
        window->Canvas()->SetHandle(surface);
    }
    void TearDown() override {
        window.reset();
        // The writer outlives a test, and the one set below refers to that test's local variables,
        // so it must not remain for the next test.
        set_clipboard_picture_writer(nullptr);
        PaintFixture::TearDown();
    }
    std::unique_ptr<TForm> window;
};

TEST_F(RubberBandDrawing, BoxIsDottedAndStopsThreePixelsShortOfThePointer) {
    ::copy c = pressed_at(10, 20);
    draw_box(c, *window, TPoint{60, 80});
    // 60 - 10 - 3 = 47 and 80 - 20 - 3 = 57, which puts the far corner at 57, 77. The same numbers
    // are stored as the box size for a later erase.
    EXPECT_EQ(c.sel_width, 47);
    EXPECT_EQ(c.sel_height, 57);
    EXPECT_EQ(c.box_x, 10);
    EXPECT_EQ(c.box_width, 47);
    EXPECT_EQ(c.box_height, 57);
    EXPECT_EQ(c.box_drawn, 1);
    const auto lines = calls(CanvasOp::LineTo);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].to, (TPoint{57, 20}));
    EXPECT_EQ(lines[1].to, (TPoint{57, 77}));
    // The fourth side closes the box at the press point.
    EXPECT_EQ(lines[3].to, (TPoint{10, 20}));
    for (const CanvasCall& l : lines) EXPECT_EQ(l.pen.style, psDot);
    EXPECT_EQ(canvas().Pen()->Style(), psSolid);
}

TEST_F(RubberBandDrawing, EraseUsesTheLastBoxItsOwnSize) {
    ::copy c = pressed_at(10, 20);
    draw_box(c, *window, TPoint{60, 80});
    // A new press resets the current size to 2 x 2; the erase still covers the old box.
    c.sel_width = c.sel_height = 2;
    surface->calls.clear();
    // Reads the stored box and not the current selection; with the selection's 2 by 2 the old box
    // would stay on the screen. Erasing means drawing the same four lines in the window colour.
    erase_box(c, *window);
    const auto lines = calls(CanvasOp::LineTo);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].to, (TPoint{57, 77}));
    for (const CanvasCall& l : lines) EXPECT_EQ(l.pen.color, clWindow);
    EXPECT_EQ(canvas().Pen()->Color(), clWindowText);
}

TEST_F(RubberBandDrawing, DragErasesRepaintsAndDrawsOnlyInAnActiveWindowPastTheThreshold) {
    int paints = 0;
    window->OnPaint = [&](TObject*) { ++paints; };
    ::copy c = pressed_at(10, 20);
    // The window has not been shown yet, so it is not active: the drag ends without a repaint.
    EXPECT_FALSE(drag_selection(c, *window, TPoint{60, 80})) << "an inactive window ends the drag";
    EXPECT_EQ(c.dragging, 0);
    EXPECT_EQ(paints, 0);

    window->Show();
    ASSERT_TRUE(window->Active());
    // Pressed again because the refused drag cleared the dragging flag.
    c = pressed_at(10, 20);
    EXPECT_FALSE(drag_selection(c, *window, TPoint{11, 21})) << "one pixel is no drag";
    EXPECT_EQ(c.selected, 0);
    // Cleared so that the old surface holds just the lines of the erase that follows.
    surface->calls.clear();
    EXPECT_TRUE(drag_selection(c, *window, TPoint{60, 80}));
    EXPECT_EQ(c.selected, 1);
    EXPECT_EQ(c.box_drawn, 1);
    EXPECT_EQ(paints, 1);
    // The erase went to the window as it was; the repaint gave it a fresh image, on which the
    // new box is drawn.
    const auto erased = calls(CanvasOp::LineTo);
    // This box was never drawn here; its width of 40 is the one pressed_at() sets and a press
    // leaves in place.
    ASSERT_EQ(erased.size(), 4u);
    EXPECT_EQ(erased[0].pen.color, clWindow);
    EXPECT_EQ(erased[0].to, (TPoint{40, 0})) << "the last box drawn: at 0, 0 and 40 wide";
    // The canvas has a new handle after the repaint, so it must be fetched again; the surface
    // member still refers to the old image.
    auto repainted = std::dynamic_pointer_cast<RecordingSurface>(window->Canvas()->Handle());
    ASSERT_NE(repainted, nullptr);
    const auto box = repainted->of(CanvasOp::LineTo);
    ASSERT_EQ(box.size(), 4u);
    EXPECT_EQ(box[1].to, (TPoint{57, 77}));
    EXPECT_EQ(box[1].pen.style, psDot);
    window->Hide();
}

TEST_F(RubberBandDrawing, CopyHandsTheRegionToTheClipboardAndEndsTheSelection) {
    int pictures = 0;
    TSize size;
    set_clipboard_picture_writer([&](TPicture* p) {
        ++pictures;
        // The size is taken inside the callback, while the picture is still there.
        size = {p->Width(), p->Height()};
    });
    ::copy c = pressed_at(250, 150);
    c.selected = 1;
    c.sel_width = 100;  // past the client area
    c.sel_height = -30;
    copy_to_clipboard(c, *window, nullptr);
    EXPECT_EQ(pictures, 1);
    // The selection runs from 250 to 350 and is cut at 300, leaving 50; the height of -30 goes
    // upwards from 150 to 120 and counts as 30.
    EXPECT_EQ(size.cx, 50);
    EXPECT_EQ(size.cy, 30);
    EXPECT_EQ(c.dragging, 0);
    EXPECT_EQ(c.selected, 0);
    EXPECT_EQ(window->ComponentCount(), 0) << "the image is freed";

    ::copy empty = pressed_at(320, 10);  // starts right of the client area
    empty.selected = 1;
    empty.sel_width = 30;
    empty.sel_height = 30;
    // Clipping leaves no width, as 320 is past the client width of 300. The writer is not called,
    // but the selection still ends.
    copy_to_clipboard(empty, *window, nullptr);
    EXPECT_EQ(pictures, 1) << "nothing inside the window: nothing is copied";
    EXPECT_EQ(empty.selected, 0);
}

}  // namespace
