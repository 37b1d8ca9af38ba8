// The graph windows' entries: a window paints its record through the plotter, and the cursor
// readout places its box and line, follows the mouse, stores a marker and hides again.
#include <gtest/gtest.h>

#include <memory>

#include "paint/bode_fixture.h"
#include "paint/graphics_form.h"
#include "ui/graphs/graph_window.h"
#include "ui/main_window/main_state.h"
#include "../ui_test_support.h"

namespace {

class GraphWindow : public PermanentFormsTest {
protected:
    void SetUp() override {
        PermanentFormsTest::SetUp();
        create_permanent_forms();
        window = new TForm(Main);
        window->SetName("GSfreq");
        window->SetBounds(50, 50, 900, 600);
        note = new TImage(window);
        note->SetParent(window);
        note->SetVisible(false);
        line = new TImage(window);
        line->SetParent(window);
        line->SetVisible(false);
        d = bode_record();
        base = std::make_unique<data>(*d);
        window->OnPaint = [this](TObject*) { paint_graph_window(*window, *d, *base); };
        window->Repaint();
    }

    TForm* window = nullptr;
    TImage* note = nullptr;
    TImage* line = nullptr;
    std::unique_ptr<data> d, base;
};

}  // namespace

TEST_F(GraphWindow, PaintSetsThePlotAreaFromTheWindow) {
    EXPECT_EQ(d->org.y, row_height + 32);
    EXPECT_EQ(d->size.y, window->ClientHeight() - row_height - 32 - 60);
    EXPECT_EQ(d->cstyle[0], 1);
}

TEST_F(GraphWindow, ReadoutFollowsTheMouseAndHides) {
    d->cursor.x = d->org.x + d->size.x / 2;
    d->cursor.y = d->org.y + d->size.y / 2;
    d->readout_button[0] = 1;
    d->readout_state = 1;
    show_cursor_readout(*window, note, line, *d);
    EXPECT_TRUE(note->Visible());
    EXPECT_TRUE(line->Visible());
    EXPECT_EQ(line->Left(), d->cursor.x);
    EXPECT_EQ(line->Top(), d->org.y);
    EXPECT_EQ(line->Height(), d->size.y);
    // Right of and above the mouse; four lines (three curves and the frequency).
    EXPECT_GT(note->Left(), d->cursor.x);
    EXPECT_LT(note->Top() + note->Height(), d->cursor.y);
    const int first_height = note->Height();
    d->cursor.x += 40;
    show_cursor_readout(*window, note, line, *d);
    EXPECT_EQ(line->Left(), d->cursor.x);
    EXPECT_EQ(note->Height(), first_height);
    hide_cursor_readout(note, line, *d);
    EXPECT_FALSE(note->Visible());
    EXPECT_FALSE(line->Visible());
    EXPECT_EQ(d->readout_button[0], 0);
}

TEST_F(GraphWindow, RightButtonStoresAMarkerThatThePageDraws) {
    d->cmarkn = 1;
    d->cursor.x = d->org.x + d->size.x / 4;
    d->cursor.y = d->org.y + d->size.y / 2;
    d->readout_button[1] = 1;
    show_cursor_readout(*window, note, line, *d);
    EXPECT_NE(d->cmarktext[0][1][0], '\0');
    EXPECT_NEAR(d->cmarkx[1], 0.25, 0.01);
    EXPECT_FALSE(note->Visible());  // the readout-shown byte is clear: nothing shown
}
