// The drawing layer on real pixels: every element symbol at a unit of 70 pixels drawn offscreen
// into one sheet (written as paint_symbol_sheet.png in the build folder for review) with probes
// on plates, coil turns and dots; and the rubber-band copy read back from the clipboard double.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>

#include "paint/graphics_form.h"
#include "paint/labels.h"
#include "paint/primitives.h"
#include "paint/rubber_band.h"
#include "paint/stroke_font.h"
#include "paint/symbols.h"
#include "platform/clipboard.h"
#include "platform/images.h"
#include "platform/qt_canvas.h"
#include "platform/services.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace paint_symbol_sheet_test_file {

namespace {

constexpr int u = 70;

class PaintOnPixels : public ::testing::Test {
protected:
    void SetUp() override {
        install_qt_canvas();
        saved_ = graphics;
        form_ = std::make_unique<Tgraphics>(nullptr);
        form_->FormCreate(nullptr);
        graphics = form_.get();
    }
    void TearDown() override {
        graphics->Canvas()->SetHandle(nullptr);
        graphics = saved_;
        form_.reset();
        set_clipboard_picture_writer(nullptr);
        uninstall_qt_canvas();
    }

private:
    Tgraphics* saved_ = nullptr;
    std::unique_ptr<Tgraphics> form_;
};

// Whether a pixel within one pixel of (x, y) is drawn (darker than light grey).
bool inked_near(const RasterImage& image, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const std::uint32_t p = argb_of(image.pixel(x + dx, y + dy));
            const int sum = static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
            if (image.contains(x + dx, y + dy) && sum < 3 * 160) return true;
        }
    }
    return false;
}

void draw_symbol_sheet(TCanvas& c) {
    c.Font()->SetName("Arial");
    c.Font()->SetSize(9);
    c.Font()->SetColor(clBlack);
    c.Pen()->SetColor(clBlack);
    c.Brush()->SetColor(clWhite);
    c.Brush()->SetStyle(bsClear);
    // Row 1: horizontal (series) elements.
    draw_inductor(40, 100, 0, u, 1, 1e-6L, false, 50, false, 0, 0, 0, 4, 1, 0, 1, 0);
    draw_inductor(180, 100, 1, u, 1, 2.2e-6L, false, 0, false, 0, 0, 0, 4, 1, 0, 2, 0);
    draw_capacitor(320, 100, u, 1, 10e-9L, false, 0, false, 0, 0, 0, 4, 1, 0, 3, 5);
    draw_resistor(460, 100, u, 1, 1000, false, 0, 4, 1, 0, 4, false, 0, 1);
    draw_resistor(620, 100, u, 1, 1e-12L, false, 0, 4, 1, 2, 5, false, 0, 0);
    draw_switched_capacitor(760, 100, u, 1, 1e-12L, false, -1, 4, 1, 2, 6);
    draw_switched_capacitor(900, 100, u, 1, 2e-12L, true, 1, 4, 1, 2, 7);
    draw_resistor(1040, 100, u, 1, 0, false, 0, 4, 1, 0, 8, false, 0, 0);
    // Row 2: vertical (shunt) elements and the sources.
    draw_inductor(80, 200, 0, u, 0, 1e-6L, false, 0, false, 1, 0, 0, 4, 1, 0, 9, 0);
    draw_inductor(220, 200, -1, u, 0, 1e-6L, false, 0, false, 0, 0, 0, 4, 1, 0, 10, 0);
    draw_capacitor(360, 200, u, 0, 4.7e-9L, true, 0, false, 0, 0, 0, 4, 1, 1, 11, 0);
    draw_resistor(500, 200, u, 0, 50, false, 0, 4, 1, 1, 12, true, 1e-12L, 2);
    draw_switched_capacitor(640, 200, u, 0, 1e-12L, false, -1, 4, 1, 3, 1);
    draw_switched_capacitor(800, 200, u, 0, 1e-12L, false, 1, 4, 1, 3, 2);
    draw_voltage_source(960, 200, u, 1);
    draw_current_source(1060, 200, u, 1);
    // Row 3: op-amps in their five orientations, grounds.
    for (int o = 0; o <= 4; ++o) draw_opamp(40 + 120 * o, 360, u / 4, o, 1, o);
    draw_ground(680, 380, u / 4);
    draw_ground_left(780, 380, u / 4);
    draw_ground_right(840, 380, u / 4);
    draw_ground_symbol(940, 440, u / 4, true);
    // Row 4: layout pads, arrowheads, marks, dashed line, stroke numerals, unit signs.
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(RGB(255, 220, 120));
    draw_via_left(60, 540, 20);
    draw_via_right(120, 540, 20);
    draw_via_end(180, 530, 20);
    c.Brush()->SetColor(clWhite);
    for (int i = 0; i < 6; ++i) draw_arrowhead(260 + 50 * i, 540, 20, 45 * i, clBlack);
    draw_filled_dot(600, 540, 5, 5);
    draw_ellipse(650, 540, 12, 8);
    draw_cross_mark(700, 540, 8, 8);
    draw_dashed_line(740, 540, 900, 540, 4);
    draw_stroke_number(c, "0.5", 40, 620, 20, 0, false);
    draw_stroke_number(c, "-1.0", 160, 700, 20, 90, false);
    draw_stroke_number(c, "0123456789", 220, 620, 30, 0, false);
    draw_stroke_number(c, "-2.5", 620, 620, 30, -30, false);
    draw_circle(c, 800, 650, 30);
    c.Font()->SetSize(16);
    draw_ohm_sign(880, 620);
    draw_mho_sign(920, 620);
}

TEST_F(PaintOnPixels, SymbolSheetRendersWithItsPlatesTurnsAndDots) {
    TBitmap sheet;
    sheet.SetSize(1180, 760);
    TCanvas& c = *graphics->Canvas();
    c.SetHandle(sheet.Canvas()->Handle());
    draw_symbol_sheet(c);
    c.SetHandle(nullptr);
    const RasterImage image = sheet.ToRaster();
    std::string path = CALVERA_BINARY_DIR;
    path += "/paint_symbol_sheet.png";
    EXPECT_TRUE(to_qimage(image).save(QString::fromStdString(path), "PNG")) << path;

    // Capacitor plates at 31 and 38 pixels along a horizontal capacitor, 9 pixels high, with the
    // gap between them blank.
    EXPECT_TRUE(inked_near(image, 320 + 31, 100 - 7));
    EXPECT_TRUE(inked_near(image, 320 + 38, 100 + 7));
    EXPECT_FALSE(inked_near(image, 320 + 34, 100 + 4));
    // The vertical capacitor's plates across its lead.
    EXPECT_TRUE(inked_near(image, 360 - 7, 200 + 31));
    EXPECT_TRUE(inked_near(image, 360 + 7, 200 + 38));
    // Coil turns: three upper half circles of 14 pixels from 14 pixels along; below the lead
    // they leave the paper blank.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(inked_near(image, 40 + 14 * i + 7, 100 - 7)) << "turn " << i;
        EXPECT_FALSE(inked_near(image, 40 + 14 * i + 7, 100 + 5)) << "turn " << i;
    }
    // Vertical turns bulge to the right.
    EXPECT_TRUE(inked_near(image, 80 + 7, 200 + 21));
    EXPECT_FALSE(inked_near(image, 80 - 5, 200 + 21));
    // Dots: the coupling dot of the horizontal coupled inductor and the contact dots of a
    // switched capacitor at both ends.
    EXPECT_TRUE(inked_near(image, 180 + 14, 100 + 14));
    EXPECT_TRUE(inked_near(image, 760, 100));
    EXPECT_TRUE(inked_near(image, 760 + u, 100));
    // The coupled vertical inductor (negative coupling) has its dot near the bottom.
    EXPECT_TRUE(inked_near(image, 220 - 14, 200 + 56));
    EXPECT_FALSE(inked_near(image, 220 - 14, 200 + 14));
    // The filled dot is solid to its centre.
    EXPECT_TRUE(inked_near(image, 600, 540));
    // An op-amp pointing right has its apex at (x + 4s, y + 2s).
    EXPECT_TRUE(inked_near(image, 40 + 4 * (u / 4) - 1, 360 + 2 * (u / 4)));
}

TEST_F(PaintOnPixels, RubberBandCopiesTheSamePixelsWhicheverWayItIsDragged) {
    calvera::platform::MemoryClipboard memory;
    calvera::platform::ScopedServices scope(
        calvera::platform::service_set{nullptr, nullptr, nullptr, &memory, nullptr});
    set_clipboard_picture_writer([](TPicture* p) { Clipboard()->Assign(p); });
    TForm window(nullptr);
    window.SetClientWidth(300);
    window.SetClientHeight(200);
    TCanvas& wc = *window.Canvas();
    wc.Brush()->SetColor(clWhite);
    wc.FillRect(TRect{0, 0, 300, 200});
    wc.Pen()->SetColor(clBlack);
    graphics->Canvas()->SetHandle(wc.Handle());
    draw_capacitor(40, 60, u, 1, 1e-9L, false, 0, false, 0, 0, 0, 4, 1, 0, 1, 0);
    draw_filled_dot(150, 100, 6, 6);

    auto copy_dragged = [&](int x0, int y0, int x1, int y1) {
        ::copy c;
        c.dragging = 1;
        c.start_x = c.down_x = x0;
        c.start_y = c.down_y = y0;
        draw_box(c, window, TPoint{x1, y1});
        erase_box(c, window);
        c.selected = 1;
        copy_to_clipboard(c, window, nullptr);
        EXPECT_EQ(c.selected, 0);
        const std::optional<RasterImage> got = memory.bitmap();
        return got.value_or(RasterImage());
    };
    // Down and right from (30, 40) to 3 pixels short of (180, 120); then the same rectangle
    // dragged from its far corner up and to the left.
    const RasterImage down_right = copy_dragged(30, 40, 183, 123);
    const RasterImage up_left = copy_dragged(180, 120, 33, 43);
    ASSERT_EQ(down_right.width, 150);
    ASSERT_EQ(down_right.height, 80);
    EXPECT_EQ(up_left, down_right);
    EXPECT_TRUE(inked_near(down_right, 150 - 30, 100 - 40)) << "the dot is inside the copy";
    EXPECT_EQ(down_right.pixel(0, 0), clWhite) << "a blank one-pixel border";

    // A box running past the window is clipped to it.
    const RasterImage clipped = copy_dragged(250, 150, 400, 300);
    EXPECT_EQ(clipped.width, 50);
    EXPECT_EQ(clipped.height, 50);
}

}  // namespace

}  // namespace paint_symbol_sheet_test_file
