// Pictures on the clipboard: a bitmap copied from a window's retained image (CopyRect) or
// drawn into a clipboard image comes back from the clipboard with the same pixels, from the
// test double and from the desktop clipboard on the offscreen platform.
#include "platform/clipboard.h"
#include "platform/controls.h"
#include "platform/images.h"
#include "platform/qt_canvas.h"
#include "platform/services.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using calvera::platform::MemoryClipboard;
using calvera::platform::ScopedServices;
using calvera::platform::SystemClipboard;
using calvera::platform::service_set;
using calvera::platform::services;

// A window whose paint draws a small coloured picture.
class PictureWindow : public TForm {
public:
    explicit PictureWindow(TComponent* owner) : TForm(owner) {
        SetColor(clWhite);
        SetClientWidth(80);
        SetClientHeight(60);
        OnPaint = bind_event(this, &PictureWindow::FormPaint);
    }
    void FormPaint(TObject*) {
        TCanvas* c = Canvas();
        c->Brush()->SetColor(clYellow);
        c->Rectangle(10, 10, 50, 40);
        c->Pen()->SetColor(clRed);
        c->MoveTo(0, 59);
        c->LineTo(80, 0);
        c->Brush()->SetColor(clAqua);
        c->Pie(40, 20, 70, 50, 70, 35, 70, 35);
    }
};

class ClipboardPictures : public ::testing::Test {
protected:
    void SetUp() override {
        install_qt_canvas();
        window = std::make_unique<PictureWindow>(nullptr);
        window->Repaint();  // hidden: paints into its retained image at once
    }
    void TearDown() override {
        window.reset();
        uninstall_qt_canvas();
    }

    // The rubber-band copy: the window's rectangle (left, top, width, height) less its
    // one-pixel outline, into a new image that keeps a blank one-pixel border.
    void copy_region(int left, int top, int width, int height) {
        auto* image = new TImage(window.get());
        image->SetWidth(width);
        image->SetHeight(height);
        image->Canvas()->CopyRect({1, 1, width - 1, height - 1}, window->Canvas(),
                                  {left + 1, top + 1, left + width - 1, top + height - 1});
        Clipboard()->Assign(image->Picture());
        delete image;
    }

    std::unique_ptr<PictureWindow> window;
};

void expect_region_matches(const RasterImage& got, TCanvas* window, int left, int top, int width, int height) {
    ASSERT_EQ(got.width, width);
    ASSERT_EQ(got.height, height);
    int mismatches = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const TColor want = border ? clWhite : window->Pixels(left + x, top + y);
            mismatches += got.pixel(x, y) != want;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(ClipboardPictures, CopiedRegionComesBackFromTheClipboardDouble) {
    MemoryClipboard memory;
    ScopedServices scope(service_set{nullptr, nullptr, nullptr, &memory, nullptr});
    ASSERT_EQ(window->Canvas()->Pixels(20, 20), clYellow) << "the window's retained image holds its picture";
    copy_region(5, 8, 60, 45);
    const std::optional<RasterImage> got = memory.bitmap();
    ASSERT_TRUE(got.has_value());
    expect_region_matches(*got, window->Canvas(), 5, 8, 60, 45);
    EXPECT_TRUE(Clipboard()->HasBitmap());
}

TEST_F(ClipboardPictures, CopiedRegionComesBackFromTheDesktopClipboard) {
    SystemClipboard desktop;
    ScopedServices scope(service_set{nullptr, nullptr, nullptr, &desktop, nullptr});
    copy_region(0, 0, 80, 60);
    const std::optional<RasterImage> got = desktop.bitmap();
    ASSERT_TRUE(got.has_value());
    expect_region_matches(*got, window->Canvas(), 0, 0, 80, 60);
}

TEST_F(ClipboardPictures, WholePictureDrawnIntoTheClipboardImage) {
    MemoryClipboard memory;
    ScopedServices scope(service_set{nullptr, nullptr, nullptr, &memory, nullptr});
    // The shared drawing form's pattern: empty the clipboard image, size it, point the shared
    // canvas at it, draw, put its picture on the clipboard, point the canvas back.
    TForm drawing(nullptr);
    auto* clip = new TImage(&drawing);
    clip->SetStretch(true);
    clip->Picture()->Assign(static_cast<TPicture*>(nullptr));
    clip->SetHeight(30);
    clip->SetWidth(50);
    TCanvas* shared = drawing.Canvas();
    shared->SetHandle(clip->Canvas()->Handle());
    shared->Brush()->SetColor(clSilver);
    shared->FillRect({0, 0, 50, 30});
    shared->Pen()->SetColor(clBlue);
    shared->MoveTo(0, 15);
    shared->LineTo(50, 15);
    shared->SetHandle(window->Canvas()->Handle());
    Clipboard()->Assign(clip->Picture());

    const std::optional<RasterImage> got = memory.bitmap();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->width, 50);
    EXPECT_EQ(got->height, 30);
    EXPECT_EQ(got->pixel(0, 0), clSilver);
    EXPECT_EQ(got->pixel(49, 15), clBlue);
    EXPECT_EQ(got->pixel(49, 16), clSilver);
}

TEST(ClipboardDouble, TextAndPictureReplaceEachOther) {
    MemoryClipboard clip;
    clip.set_text("NUM");
    EXPECT_FALSE(clip.bitmap().has_value());
    clip.set_bitmap(RasterImage(2, 2, clRed));
    EXPECT_EQ(clip.text(), "");
    ASSERT_TRUE(clip.bitmap().has_value());
    EXPECT_EQ(clip.bitmap()->pixel(1, 1), clRed);
    clip.set_text("DEN");
    EXPECT_FALSE(clip.bitmap().has_value());
}

TEST(ClipboardDouble, EmptyPictureLeavesTheClipboardAsItWas) {
    MemoryClipboard memory;
    ScopedServices scope(service_set{nullptr, nullptr, nullptr, &memory, nullptr});
    Clipboard()->SetAsText("kept");
    TPicture empty;
    Clipboard()->Assign(&empty);
    Clipboard()->Assign(static_cast<TBitmap*>(nullptr));
    EXPECT_EQ(Clipboard()->AsText(), "kept");
    EXPECT_FALSE(Clipboard()->HasBitmap());
}

TEST(DesktopClipboard, PicturePixelsSurviveTheRoundTrip) {
    SystemClipboard desktop;
    RasterImage picture(7, 5, clWhite);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) picture.set_pixel(x, y, RGB(x * 30, y * 50, (x + y) * 20));
    }
    desktop.set_bitmap(picture);
    const std::optional<RasterImage> back = desktop.bitmap();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, picture);
}

}  // namespace
