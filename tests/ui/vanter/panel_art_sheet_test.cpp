// The panel's artwork on real pixels: every topology sketch, button glyph and help picture drawn
// through the Qt canvas into one contact sheet (written as panel_art_sheet.png in the build
// folder for review), with probes: ink inside each picture's box, nothing outside it.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "paint/panel_art/art.h"
#include "platform/images.h"
#include "platform/qt_canvas.h"
#include "../pixel_sheet_support.h"
#include "../../paint/panel_art_buttons.h"

namespace art = calvera::panel_art;

namespace {

struct sheet_entry {
    std::string name;
    art::art_picture picture;
    int cell_w = 0, cell_h = 0;
};

// Every picture of the catalogue with the cell it is shown in: the picture panel for the
// sketches, the button for the glyphs, the image control for the help pictures.
std::vector<sheet_entry> catalogue() {
    std::vector<sheet_entry> out;
    for (auto names : {&art::lumped_sketch_names, &art::distributed_sketch_names, &art::active_sketch_names,
                       &art::method_sketch_names})
        for (const std::string& n : names()) {
            auto p = art::panel_sketch(n);
            out.push_back({n, p ? *p : art::art_picture{}, art::picture_panel_width, art::picture_panel_height});
        }
    for (const auto& b : panel_art_test::panel_buttons) {
        auto p = art::button_glyph(b.name, b.w, b.h);
        out.push_back({b.name, p ? *p : art::art_picture{}, b.w, b.h});
    }
    for (const auto& h : panel_art_test::help_images) {
        auto p = art::panel_sketch(h.name);
        out.push_back({h.name, p ? *p : art::art_picture{}, h.w, h.h});
    }
    return out;
}

class PanelArtOnPixels : public ::testing::Test {
protected:
    void SetUp() override { install_qt_canvas(); }
    void TearDown() override { uninstall_qt_canvas(); }
};

}  // namespace

TEST_F(PanelArtOnPixels, ContactSheetHasInkInsideEveryBoxAndNoneOutside) {
    const std::vector<sheet_entry> entries = catalogue();
    ASSERT_EQ(entries.size(), 93u + 16u + 4u);
    constexpr int columns = 6, cell_w = 260, cell_h = 130;
    const int rows = (static_cast<int>(entries.size()) + columns - 1) / columns;
    TBitmap sheet;
    sheet.SetSize(columns * cell_w, rows * cell_h);
    TCanvas& c = *sheet.Canvas();
    c.Brush()->SetColor(clWhite);
    c.FillRect({0, 0, columns * cell_w, rows * cell_h});

    struct placed {
        int x, y, w, h;
    };
    std::vector<placed> boxes;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const sheet_entry& e = entries[i];
        const int cx = static_cast<int>(i % columns) * cell_w, cy = static_cast<int>(i / columns) * cell_h;
        c.Font()->SetName("Tahoma");
        c.Font()->SetHeight(-10);
        c.Font()->SetColor(RGB(0, 0, 160));
        c.Brush()->SetStyle(bsClear);
        c.TextOut(cx + 4, cy + 2, e.name);
        // The picture centred in its cell, as the image controls show it.
        const int x = cx + 8 + (e.cell_w - e.picture.width) / 2, y = cy + 16 + (e.cell_h - e.picture.height) / 2;
        art::draw_art(c, e.picture, x, y);
        boxes.push_back({x, y, e.picture.width, e.picture.height});
    }
    const RasterImage image = sheet.ToRaster();
    std::string path = CALVERA_BINARY_DIR;
    path += "/panel_art_sheet.png";
    EXPECT_TRUE(to_qimage(image).save(QString::fromStdString(path), "PNG")) << path;

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const placed& b = boxes[i];
        const sheet_entry& e = entries[i];
        SCOPED_TRACE(e.name);
        EXPECT_GT(e.picture.width, 0);
        int inside = 0, outside = 0;
        const int cx = static_cast<int>(i % columns) * cell_w, cy = static_cast<int>(i / columns) * cell_h;
        for (int y = cy + 14; y < cy + cell_h; ++y)
            for (int x = cx; x < cx + cell_w; ++x) {
                if (!inked(image, x, y)) continue;
                const bool in = x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
                (in ? inside : outside) += 1;
            }
        EXPECT_GT(inside, 20);
        EXPECT_EQ(outside, 0);
    }
}
