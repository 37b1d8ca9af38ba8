// The design panel's pictures hold the pixels of the artwork drawn afresh: the panel of the main
// window and its copy in the settings dialog, at a first start and at a start after it (a
// picture drawn once in a run is shared by the bitmaps that show it later).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "paint/panel_art/art.h"
#include "platform/controls_extra.h"
#include "platform/images.h"
#include "platform/raster_image.h"
#include "ui/settings/settings_dialog.h"
#include "ui/vanter/vanter_panel.h"
#include "../ui_test_support.h"

namespace art = calvera::panel_art;

namespace {

class PanelArtworkPixels : public ShownMainWindowTest {
protected:
    // Every sketch and help picture of the panel against the same picture drawn now into a
    // bitmap of its own; returns how many were compared.
    int compare_with_fresh_drawings(TVanterBasic& panel, const char* which) {
        int compared = 0;
        const auto compare = [&](const std::string& image_name, const std::optional<art::art_picture>& picture) {
            auto* image = dynamic_cast<TImage*>(panel.FindComponent(image_name));
            if (image == nullptr || !picture) return;
            TBitmap fresh;
            art::render_art(fresh, *picture, clBtnFace);
            const TBitmap* shown = image->Picture()->Bitmap();
            SCOPED_TRACE(std::string(which) + " " + image_name);
            ASSERT_EQ(shown->Width(), fresh.Width());
            ASSERT_EQ(shown->Height(), fresh.Height());
            EXPECT_EQ(shown->PixelRatio(), 1.0);
            EXPECT_TRUE(shown->ToRaster().argb == fresh.ToRaster().argb) << "the pixels differ";
            ++compared;
        };
        for (TPanel* host : {panel.CirDisplays, panel.TrnDisplays, panel.ActDisplays, panel.DigDisplays}) {
            for (int i = 0; i < host->ControlCount(); ++i) {
                const std::string name = host->Controls(i)->Name();
                compare(name + "_Pan", art::panel_sketch(name));
            }
        }
        for (const std::string& name : art::help_picture_names()) compare(name, art::help_picture(name));
        return compared;
    }
};

TEST_F(PanelArtworkPixels, EveryPictureHasThePixelsOfItsDrawing) {
    ASSERT_NE(Main->MainBasic, nullptr);
    ASSERT_NE(Initialize, nullptr);
    const int first = compare_with_fresh_drawings(*Main->MainBasic, "main window");
    EXPECT_GT(first, 90);
    EXPECT_EQ(compare_with_fresh_drawings(*Initialize->MainBasic, "settings dialog"), first);

    // The program closed and started again: every picture is taken from the first drawing.
    destroy_forms();
    create_permanent_forms();
    finish_startup();
    EXPECT_EQ(compare_with_fresh_drawings(*Main->MainBasic, "main window, second start"), first);
    EXPECT_EQ(compare_with_fresh_drawings(*Initialize->MainBasic, "settings dialog, second start"), first);
}

}  // namespace
