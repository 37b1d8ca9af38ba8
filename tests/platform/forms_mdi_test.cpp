// Embedded windows in the form model: the frame's embedding area, tile and cascade geometry,
// icons, closing an embedded window, and switching between embedded and floating without any
// form event. Also: a visible form whose client size changes gets a paint.
#include "platform/controls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Holds width and height, while TRect holds the right and bottom edges; the two must not be mixed
// when expected values are written down.
struct Rect {
    int left, top, width, height;
    bool operator==(const Rect&) const = default;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of Rect.
// A failed comparison then shows (0,250 800x250) in place of raw bytes.
void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << " " << r.width << "x" << r.height << ")";
}

Rect rect_of(const TCustomForm* f) { return {f->Left(), f->Top(), f->Width(), f->Height()}; }

// Records the form events of a result-window-like form.
class TChild : public TForm {
public:
    // The handlers capture this, so the object must not move; the fixture holds its children by
    // pointer. OnClose leaves the action untouched, so the form's default decides. Paints are
    // counted apart from the log, which keeps log comparisons free of paint timing.
    explicit TChild(TComponent* owner) : TForm(owner) {
        OnCreate = [this](TObject*) { log += "create;"; };
        OnShow = [this](TObject*) { log += "show;"; };
        OnHide = [this](TObject*) { log += "hide;"; };
        OnClose = [this](TObject*, TCloseAction&) { log += "close;"; };
        OnPaint = [this](TObject*) { ++paints; };
    }
    std::string log;
    int paints = 0;
};

// A frame with a client area of 800 x 600 under a menu and a top-aligned mask panel 100 high:
// the embedding area is 800 x 500.
class EmbeddedWindows : public ::testing::Test {
protected:
    // Menu and border style come before the client size because both change the client area, as
    // the resize cases below show; set afterwards they could upset the 800 x 600 that the expected
    // geometry rests on.
    void SetUp() override {
        frame_ = std::make_unique<TForm>(nullptr);
        frame_->SetName("Frame");
        menu_ = new TMainMenu(frame_.get());
        frame_->SetMenu(menu_);
        frame_->SetBorderStyle(bsSizeable);
        frame_->SetClientWidth(800);
        frame_->SetClientHeight(600);
        mask_ = new TPanel(frame_.get());
        mask_->SetParent(frame_.get());
        mask_->SetHeight(100);
        mask_->SetAlign(alTop);
        frame_->SetFormStyle(fsMDIForm);
        frame_->Show();
    }
    void TearDown() override {
        // The children have no owner and go before the frame they are embedded in. ProcessMessages
        // then works off what is still queued, so it does not spill into the next test.
        children_.clear();
        frame_.reset();
        Application()->ProcessMessages();
    }
    // Opens n embedded windows; the last one opened is in front.
    void open(int n) {
        for (int i = 0; i < n; ++i) {
            children_.emplace_back(CreateForm<TChild>(nullptr));
            TChild* c = children_.back().get();
            c->SetName("Child" + std::to_string(i));
            c->SetBounds(10 * i, 10 * i, 300, 200);
            c->SetFormStyle(fsMDIChild);
            c->Show();
        }
    }
    // The embedded windows' rectangles, front first.
    std::vector<Rect> rects() const {
        std::vector<Rect> out;
        // MDIChildren(0) is the front window while children_[0] is the first one opened, at the
        // back, so the two orders run against each other.
        for (int i = 0; i < frame_->MDIChildCount(); ++i) out.push_back(rect_of(frame_->MDIChildren(i)));
        return out;
    }

    std::unique_ptr<TForm> frame_;
    TMainMenu* menu_ = nullptr;
    TPanel* mask_ = nullptr;
    std::vector<std::unique_ptr<TChild>> children_;
};

TEST_F(EmbeddedWindows, AreaIsTheClientAreaLessTheAlignedControls) {
    EXPECT_EQ(frame_->ClientWidth(), 800);
    EXPECT_EQ(frame_->ClientHeight(), 600);
    const TRect area = frame_->MDIClientRect();
    EXPECT_EQ(area.Left, 0);
    EXPECT_EQ(area.Top, 100);
    EXPECT_EQ(area.Width(), 800);
    EXPECT_EQ(area.Height(), 500);
    // A hidden control takes no room, so the area grows by the mask's 100 to the full 600.
    mask_->Hide();
    EXPECT_EQ(frame_->MDIClientRect().Top, 0);
    EXPECT_EQ(frame_->MDIClientRect().Height(), 600);
}

struct ArrangeCase {
    int windows;
    int minimised;  // of the back windows
    TTileMode mode;
    bool cascade;
    std::vector<Rect> expected;  // front first; minimised windows keep their bounds
};

// EmbeddedWindows already derives from Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Arrangements : public EmbeddedWindows, public ::testing::WithParamInterface<ArrangeCase> {};

TEST_P(Arrangements, GeometryFollowsTheFrameModel) {
    const ArrangeCase c = GetParam();
    open(c.windows);
    // The first windows opened are the back ones. They become icons before the arranging, which
    // leaves them out and keeps room for their row.
    for (int i = 0; i < c.minimised; ++i) children_[static_cast<std::size_t>(i)]->SetWindowState(wsMinimized);
    frame_->SetTileMode(c.mode);
    if (c.cascade) {
        frame_->Cascade();
    } else {
        frame_->Tile();
    }
    EXPECT_EQ(rects(), c.expected);
}

const Rect untouched0{0, 0, 300, 200};

// Places are handed out front window first. Up to three windows form one stack (tbHorizontal) or
// one row (tbVertical); four and five make two groups, and the odd window goes to the later group:
// 5 is 2 + 3. Edges are i * size / n rounded down, so 500 in three parts has edges 0, 166, 333 and
// 500, which gives heights of 166, 167 and 167 without a gap.
INSTANTIATE_TEST_SUITE_P(
    TileAndCascade, Arrangements,
    ::testing::Values(
        ArrangeCase{1, 0, tbHorizontal, false, {{0, 0, 800, 500}}},
        ArrangeCase{2, 0, tbHorizontal, false, {{0, 0, 800, 250}, {0, 250, 800, 250}}},
        ArrangeCase{3, 0, tbHorizontal, false, {{0, 0, 800, 166}, {0, 166, 800, 167}, {0, 333, 800, 167}}},
        ArrangeCase{4,
                    0,
                    tbHorizontal,
                    false,
                    {{0, 0, 400, 250}, {0, 250, 400, 250}, {400, 0, 400, 250}, {400, 250, 400, 250}}},
        ArrangeCase{5,
                    0,
                    tbHorizontal,
                    false,
                    {{0, 0, 400, 250},
                     {0, 250, 400, 250},
                     {400, 0, 400, 166},
                     {400, 166, 400, 167},
                     {400, 333, 400, 167}}},
        ArrangeCase{2, 0, tbVertical, false, {{0, 0, 400, 500}, {400, 0, 400, 500}}},
        ArrangeCase{3, 0, tbVertical, false, {{0, 0, 266, 500}, {266, 0, 267, 500}, {533, 0, 267, 500}}},
        ArrangeCase{5,
                    0,
                    tbVertical,
                    false,
                    {{0, 0, 400, 250},
                     {400, 0, 400, 250},
                     {0, 250, 266, 250},
                     {266, 250, 267, 250},
                     {533, 250, 267, 250}}},
        // One icon row (30 high: a sizeable title bar with both borders) stays free.
        ArrangeCase{3, 1, tbHorizontal, false, {{0, 0, 800, 235}, {0, 235, 800, 235}, untouched0}},
        ArrangeCase{1, 0, tbHorizontal, true, {{0, 0, 800, 500}}},
        // A title bar (22 + 4) apart, the back window at the corner, all 2 steps smaller.
        ArrangeCase{3, 0, tbHorizontal, true, {{52, 52, 748, 448}, {26, 26, 748, 448}, {0, 0, 748, 448}}},
        ArrangeCase{3, 1, tbVertical, true, {{26, 26, 774, 444}, {0, 0, 774, 444}, untouched0}}));

TEST_F(EmbeddedWindows, CascadeStartsAgainAfterHalfTheAreaHeight) {
    open(12);  // 500 / 2 / 26 + 1 = 10 places
    // Ten places need nine steps of 26, that is 234, so the windows are 800 - 234 = 566 wide and
    // 500 - 234 = 266 high. The list is front first, so of twelve windows the tenth from the back
    // is r[2].
    frame_->Cascade();
    const std::vector<Rect> r = rects();
    EXPECT_EQ(r[11], (Rect{0, 0, 566, 266}));   // the back window
    EXPECT_EQ(r[2], (Rect{234, 234, 566, 266}));  // the tenth
    EXPECT_EQ(r[1], (Rect{0, 0, 566, 266}));     // the eleventh starts again
}

TEST_F(EmbeddedWindows, IconsLineUpAlongTheBottom) {
    open(7);
    for (auto& c : children_) c->SetWindowState(wsMinimized);
    // 800 / 160 = 5 per row, the back window first
    const TRect first = children_[0]->IconRect();
    // Icon positions count from the corner of the embedding area, not of the frame: 500 - 30 = 470
    // is the bottom row. The sixth icon no longer fits and starts the next row up, at 440.
    EXPECT_EQ((Rect{first.Left, first.Top, first.Width(), first.Height()}), (Rect{0, 470, 160, 30}));
    const TRect fifth = children_[4]->IconRect();
    EXPECT_EQ(fifth.Left, 640);
    const TRect sixth = children_[5]->IconRect();
    EXPECT_EQ((Rect{sixth.Left, sixth.Top, sixth.Width(), sixth.Height()}), (Rect{0, 440, 160, 30}));
    // restoring one closes the gap
    children_[0]->SetWindowState(wsNormal);
    EXPECT_EQ(children_[1]->IconRect().Left, 0);
    // Minimising leaves the bounds alone, so restoring finds the old rectangle.
    EXPECT_EQ(rect_of(children_[0].get()), (Rect{0, 0, 300, 200}));
}

TEST_F(EmbeddedWindows, ChildrenAreListedFrontFirstAndTheFrontOneIsActive) {
    open(3);
    EXPECT_EQ(frame_->MDIChildCount(), 3);
    EXPECT_EQ(frame_->MDIChildren(0), children_[2].get());
    EXPECT_EQ(frame_->ActiveMDIChild(), children_[2].get());
    children_[0]->BringToFront();
    EXPECT_EQ(frame_->ActiveMDIChild(), children_[0].get());
    // Leaving the frame takes this window off the list. Index 2, valid with three windows, now
    // lies past the end and throws.
    children_[0]->SetFormStyle(fsNormal);
    EXPECT_EQ(frame_->MDIChildCount(), 2);
    EXPECT_THROW(frame_->MDIChildren(2), std::out_of_range);
}

TEST_F(EmbeddedWindows, ClosingAnEmbeddedWindowMinimisesIt) {
    open(1);
    TChild* c = children_[0].get();
    c->log.clear();
    c->Close();
    // There is no hide event: the close handler runs, then the default action turns the window
    // into an icon, which still counts as visible.
    EXPECT_EQ(c->log, "close;");
    EXPECT_TRUE(c->Visible());
    EXPECT_EQ(c->WindowState(), wsMinimized);
}

TEST_F(EmbeddedWindows, SwitchingEmbeddedAndFloatingRunsNoFormEvent) {
    open(2);
    TChild* c = children_[0].get();
    // Works off the paints from opening, so that the count taken below is a firm base; a paint
    // caused by the switches would show after the second ProcessMessages.
    Application()->ProcessMessages();
    c->log.clear();
    const int paints = c->paints;
    c->SetFormStyle(fsNormal);
    c->SetFormStyle(fsStayOnTop);
    c->SetFormStyle(fsMDIChild);
    EXPECT_EQ(c->log, "");
    EXPECT_TRUE(c->Visible());
    EXPECT_EQ(rect_of(c), (Rect{0, 0, 300, 200}));
    Application()->ProcessMessages();
    EXPECT_EQ(c->paints, paints);
}

TEST_F(EmbeddedWindows, MaximisedChildFillsTheArea) {
    open(1);
    children_[0]->SetWindowState(wsMaximized);
    // Relative to the area, hence top 0 although the mask lies above it. Unlike minimising, this
    // replaces the bounds, and wsNormal has to bring the old ones back.
    EXPECT_EQ(rect_of(children_[0].get()), (Rect{0, 0, 800, 500}));
    children_[0]->SetWindowState(wsNormal);
    EXPECT_EQ(rect_of(children_[0].get()), (Rect{0, 0, 300, 200}));
}

TEST_F(EmbeddedWindows, AFrameThatStopsBeingOneLetsItsWindowsFloat) {
    open(2);
    children_[0]->Hide();
    children_[0]->log.clear();
    // The frame lets go of both windows, the hidden one included, and that one must not run a show
    // or hide event on the way.
    frame_->SetFormStyle(fsNormal);
    EXPECT_EQ(children_[0]->FormStyle(), fsNormal);
    EXPECT_EQ(children_[1]->FormStyle(), fsNormal);
    EXPECT_EQ(children_[0]->log, "");
    EXPECT_EQ(frame_->MDIChildCount(), 0);
    // with no frame left, nothing can be embedded
    TForm lone(nullptr);
    // The refused change leaves the form as it was, so FormStyle still reads fsNormal.
    EXPECT_THROW(lone.SetFormStyle(fsMDIChild), std::logic_error);
    EXPECT_EQ(lone.FormStyle(), fsNormal);
}

// A visible form whose client area changes size is painted again; a move or a hidden form is not.
struct ResizeCase {
    const char* what;
    bool visible;
    void (*change)(TForm&);
    int paints;
};

class ClientResize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ClientResize, PaintsOnlyWhenTheVisibleClientAreaChanges) {
    const ResizeCase c = GetParam();
    TChild form(nullptr);
    form.SetBounds(10, 10, 300, 200);
    if (c.visible) form.Show();
    Application()->ProcessMessages();
    // Taken once the queue is worked off, which leaves the paint from Show out of the difference.
    const int before = form.paints;
    c.change(form);
    Application()->ProcessMessages();
    EXPECT_EQ(form.paints - before, c.paints) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    FormPaint, ClientResize,
    ::testing::Values(ResizeCase{"wider", true, [](TForm& f) { f.SetClientWidth(f.ClientWidth() + 5); }, 1},
                      ResizeCase{"taller twice", true,
                                 [](TForm& f) {
                                     // Both changes come before the messages are processed, so
                                     // their paint requests are merged into one.
                                     f.SetHeight(f.Height() + 5);
                                     f.SetHeight(f.Height() + 5);
                                 },
                                 1},
                      ResizeCase{"moved", true, [](TForm& f) { f.SetBounds(50, 60, f.Width(), f.Height()); }, 0},
                      ResizeCase{"border style", true, [](TForm& f) { f.SetBorderStyle(bsSingle); }, 1},
                      ResizeCase{"menu", true, [](TForm& f) { f.SetMenu(new TMainMenu(&f)); }, 1},
                      ResizeCase{"hidden", false, [](TForm& f) { f.SetClientWidth(f.ClientWidth() + 5); }, 0}));

TEST(ScreenCursor, RegisteredPicturesBySlot) {
    const CursorPicture* hand = cursor_resource("HAND1");
    const CursorPicture* glass = cursor_resource("GLASS");
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(cursor_resource("ARROW"), nullptr);
    EXPECT_EQ(hand->rows.size(), 16u);
    Screen()->SetCursors(crDragHand, hand);
    Screen()->SetCursors(crZoomGlass, glass);
    EXPECT_EQ(Screen()->Cursors(-23), hand);
    EXPECT_EQ(Screen()->Cursors(-24), glass);
    // A null picture empties the slot. The screen is shared beyond this test, so the hand is put
    // back afterwards.
    Screen()->SetCursors(crDragHand, nullptr);
    EXPECT_EQ(Screen()->Cursors(-23), nullptr);
    Screen()->SetCursors(crDragHand, hand);
}

}  // namespace

namespace {

// The tile places alone, in an area that does not start at the corner: the same division as
// Tile, shifted by the area's origin.
TEST(TileRectangles, FiveWindowsInAnOffsetArea) {
    const TRect area{10, 20, 810, 520};
    // The origin must be added after the division: a height of 500 is cut at 166 and 333, giving
    // 186 and 353. Below, the width of 800 is cut at 266 and 533, giving 276 and 543.
    const std::vector<TRect> columns = tile_rectangles(area, 5, tbHorizontal);
    const std::vector<TRect> expected_columns{{10, 20, 410, 270},  {10, 270, 410, 520}, {410, 20, 810, 186},
                                              {410, 186, 810, 353}, {410, 353, 810, 520}};
    EXPECT_EQ(columns, expected_columns);
    const std::vector<TRect> rows = tile_rectangles(area, 3, tbVertical);
    const std::vector<TRect> expected_rows{{10, 20, 276, 520}, {276, 20, 543, 520}, {543, 20, 810, 520}};
    EXPECT_EQ(rows, expected_rows);
    // Zero windows is a valid count and gives an empty list.
    EXPECT_TRUE(tile_rectangles(area, 0, tbVertical).empty());
}

}  // namespace
