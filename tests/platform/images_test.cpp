// Bitmaps, pictures and image controls: the control's size when new, the bitmap made at the
// size of the moment and kept, transparency keyed on the bottom-left pixel, stretching and
// centring, and JPEG pictures decoded by libjpeg (checked against Qt's own decoder).
#include "platform/controls.h"
#include "platform/images.h"
#include "platform/qt_canvas.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

class Images : public ::testing::Test {
protected:
    void SetUp() override {
        install_qt_canvas();
        form = std::make_unique<TForm>(nullptr);
        image = new TImage(form.get());
        image->SetParent(form.get());
    }
    void TearDown() override {
        form.reset();
        uninstall_qt_canvas();
    }

    // What the control shows over a background colour, at the control's size.
    QImage shown(QColor background) {
        QImage out(image->Width(), image->Height(), QImage::Format_RGB32);
        out.fill(background);
        QPainter p(&out);
        qt_paint_image_control(p, *image);
        return out;
    }

    std::unique_ptr<TForm> form;
    TImage* image = nullptr;
};

TEST_F(Images, NewImageIs105By105AndEmpty) {
    EXPECT_EQ(image->Width(), 105);
    EXPECT_EQ(image->Height(), 105);
    EXPECT_EQ(image->Picture()->Graphic(), nullptr);
    EXPECT_EQ(image->Picture()->Width(), 0);
}

TEST_F(Images, CanvasMakesTheBitmapAtTheCurrentSizeAndKeepsIt) {
    image->SetBounds(0, 0, 40, 30);
    TCanvas* canvas = image->Canvas();
    ASSERT_NE(image->Picture()->Graphic(), nullptr);
    EXPECT_EQ(image->Picture()->Width(), 40);
    EXPECT_EQ(image->Picture()->Height(), 30);
    image->SetBounds(0, 0, 200, 100);
    EXPECT_EQ(image->Canvas(), canvas);
    EXPECT_EQ(image->Picture()->Width(), 40) << "resizing the control does not resize its bitmap";
    EXPECT_EQ(image->Picture()->Height(), 30);
}

TEST_F(Images, EmptiedPictureIsMadeAgainAtTheNewSize) {
    image->Canvas();  // 105 × 105
    image->Picture()->Assign(static_cast<TPicture*>(nullptr));
    EXPECT_EQ(image->Picture()->Graphic(), nullptr);
    image->SetHeight(60);
    image->SetWidth(300);
    image->Canvas()->Brush()->SetColor(clRed);
    image->Canvas()->FillRect({0, 0, 300, 60});
    EXPECT_EQ(image->Picture()->Width(), 300);
    EXPECT_EQ(image->Picture()->Height(), 60);
    EXPECT_EQ(image->Canvas()->Pixels(299, 59), clRed);
}

TEST_F(Images, TransparentLeavesOutTheBottomLeftPixelsColour) {
    image->SetBounds(0, 0, 4, 4);
    TCanvas* c = image->Canvas();
    c->Brush()->SetColor(clLime);  // the key: the bottom-left pixel is lime
    c->FillRect({0, 0, 4, 4});
    c->Brush()->SetColor(clRed);
    c->FillRect({1, 1, 3, 3});
    EXPECT_EQ(image->Picture()->Bitmap()->TransparentColor(), clLime);

    QImage opaque = shown(Qt::blue);
    EXPECT_EQ(opaque.pixel(0, 0), QColor(Qt::green).rgb());
    image->SetTransparent(true);
    QImage see_through = shown(Qt::blue);
    EXPECT_EQ(see_through.pixel(0, 0), QColor(Qt::blue).rgb()) << "lime shows the background";
    EXPECT_EQ(see_through.pixel(3, 3), QColor(Qt::blue).rgb());
    EXPECT_EQ(see_through.pixel(1, 1), QColor(Qt::red).rgb());
}

TEST_F(Images, StretchScalesThePictureToTheControlAndCenterCentresIt) {
    image->SetBounds(0, 0, 2, 1);
    TCanvas* c = image->Canvas();
    c->Pen()->SetColor(clRed);
    c->MoveTo(0, 0);
    c->LineTo(1, 0);
    c->Pen()->SetColor(clBlue);
    c->MoveTo(1, 0);
    c->LineTo(2, 0);
    image->SetBounds(0, 0, 20, 10);

    QImage plain = shown(Qt::white);
    EXPECT_EQ(plain.pixel(0, 0), QColor(Qt::red).rgb());
    EXPECT_EQ(plain.pixel(5, 5), QColor(Qt::white).rgb()) << "unstretched: only the 2 × 1 corner";

    image->SetCenter(true);
    QImage centred = shown(Qt::white);
    EXPECT_EQ(centred.pixel(9, 4), QColor(Qt::red).rgb());
    EXPECT_EQ(centred.pixel(10, 4), QColor(Qt::blue).rgb());
    EXPECT_EQ(centred.pixel(0, 0), QColor(Qt::white).rgb());

    image->SetStretch(true);
    QImage stretched = shown(Qt::white);
    EXPECT_EQ(stretched.pixel(0, 0), QColor(Qt::red).rgb());
    EXPECT_EQ(stretched.pixel(9, 9), QColor(Qt::red).rgb());
    EXPECT_EQ(stretched.pixel(10, 0), QColor(Qt::blue).rgb());
    EXPECT_EQ(stretched.pixel(19, 9), QColor(Qt::blue).rgb());
}

// A bitmap of ratio 2 covers half its pixel size: on a doubled painter each of its pixels is one
// device pixel; centring uses the covered size.
TEST_F(Images, HighDensityBitmapCoversItsSizeOverItsRatio) {
    TBitmap* b = image->Picture()->Bitmap();
    EXPECT_EQ(b->PixelRatio(), 1.0);
    b->SetSize(4, 2);
    b->Canvas()->Brush()->SetColor(clRed);
    b->Canvas()->FillRect({0, 0, 4, 2});
    b->SetPixelRatio(2.0);
    image->SetBounds(0, 0, 10, 10);
    QImage out = shown(Qt::white);
    EXPECT_EQ(out.pixel(0, 0), QColor(Qt::red).rgb());
    EXPECT_EQ(out.pixel(1, 0), QColor(Qt::red).rgb());
    EXPECT_EQ(out.pixel(2, 0), QColor(Qt::white).rgb()) << "4 pixels at ratio 2 cover 2";
    EXPECT_EQ(out.pixel(0, 1), QColor(Qt::white).rgb());
    image->SetCenter(true);
    out = shown(Qt::white);
    EXPECT_EQ(out.pixel(4, 4), QColor(Qt::red).rgb());
    EXPECT_EQ(out.pixel(5, 4), QColor(Qt::red).rgb());
    EXPECT_EQ(out.pixel(3, 4), QColor(Qt::white).rgb());
    EXPECT_EQ(out.pixel(6, 4), QColor(Qt::white).rgb());

    // Below 1 and not-a-number mean 1; Assign copies the ratio, emptying resets it.
    TBitmap other;
    other.SetPixelRatio(0.5);
    EXPECT_EQ(other.PixelRatio(), 1.0);
    other.SetPixelRatio(std::nan(""));
    EXPECT_EQ(other.PixelRatio(), 1.0);
    other.Assign(b);
    EXPECT_EQ(other.PixelRatio(), 2.0);
    other.Assign(static_cast<const TBitmap*>(nullptr));
    EXPECT_EQ(other.PixelRatio(), 1.0);
}

TEST_F(Images, PictureAssignCopiesThePixels) {
    TBitmap source;
    source.SetSize(3, 2);
    source.Canvas()->Pixels(0, 0);
    source.Canvas()->Brush()->SetColor(clNavy);
    source.Canvas()->FillRect({0, 0, 3, 2});
    TPicture copy;
    copy.Assign(&source);
    source.Canvas()->Brush()->SetColor(clRed);
    source.Canvas()->FillRect({0, 0, 3, 2});
    ASSERT_NE(copy.Graphic(), nullptr);
    EXPECT_EQ(copy.Graphic()->Canvas()->Pixels(2, 1), clNavy) << "a copy, not a share";
}

TEST_F(Images, BitmapResizeKeepsPixelsAndWhitensNewOnes) {
    TBitmap b;
    b.SetSize(2, 2);
    b.Canvas()->Brush()->SetColor(clRed);
    b.Canvas()->FillRect({0, 0, 2, 2});
    b.SetSize(4, 3);
    EXPECT_EQ(b.Canvas()->Pixels(1, 1), clRed);
    EXPECT_EQ(b.Canvas()->Pixels(3, 2), clWhite);
    EXPECT_EQ(b.Canvas()->Pixels(4, 2), clNone);
}

TEST_F(Images, DrawingOnAnImageTellsItsView) {
    int changes = 0;
    image->Picture()->OnChange = [&] { ++changes; };
    image->Canvas()->LineTo(10, 10);
    EXPECT_GT(changes, 0);
}

// ---- JPEG ------------------------------------------------------------------------------------

std::vector<unsigned char> jpeg_bytes(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPEG", quality));
    return {bytes.begin(), bytes.end()};
}

QImage test_picture() {
    QImage im(37, 23, QImage::Format_RGB32);  // odd sizes: partial blocks at the edges
    for (int y = 0; y < im.height(); ++y) {
        for (int x = 0; x < im.width(); ++x) im.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x * y) % 256));
    }
    return im;
}

TEST(Jpeg, DecodesLikeAnIndependentDecoder) {
    const std::vector<unsigned char> data = jpeg_bytes(test_picture(), 90);
    const RasterImage ours = decode_jpeg(data);
    QImage theirs;
    ASSERT_TRUE(theirs.loadFromData(data.data(), static_cast<int>(data.size()), "JPEG"));
    ASSERT_EQ(ours.width, theirs.width());
    ASSERT_EQ(ours.height, theirs.height());
    // Two decoders of one file may differ in their inverse transform and upsampling by a
    // unit or two per channel.
    int worst = 0;
    for (int y = 0; y < ours.height; ++y) {
        for (int x = 0; x < ours.width; ++x) {
            const QRgb a = ours.argb[static_cast<std::size_t>(y * ours.width + x)];
            const QRgb b = theirs.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    }
    EXPECT_LE(worst, 2);
}

TEST(Jpeg, FlatColourSurvivesTheRoundTrip) {
    QImage flat(16, 16, QImage::Format_RGB32);
    flat.fill(qRgb(200, 40, 90));
    const RasterImage px = decode_jpeg(jpeg_bytes(flat, 100));
    for (std::uint32_t p : px.argb) {
        EXPECT_NEAR(static_cast<int>(qRed(p)), 200, 2);
        EXPECT_NEAR(static_cast<int>(qGreen(p)), 40, 2);
        EXPECT_NEAR(static_cast<int>(qBlue(p)), 90, 2);
    }
}

TEST(Jpeg, GreyPicturesComeOutAsGreyRgb) {
    QImage grey(8, 8, QImage::Format_Grayscale8);
    grey.fill(128);
    const RasterImage px = decode_jpeg(jpeg_bytes(grey, 100));
    EXPECT_EQ(px.width, 8);
    EXPECT_NEAR(static_cast<int>(qRed(px.argb[0])), 128, 2);
    EXPECT_EQ(qRed(px.argb[0]), qBlue(px.argb[0]));
}

TEST(Jpeg, ForeignOrHeaderOnlyDataIsRefusedWithAnError) {
    std::vector<unsigned char> data = jpeg_bytes(test_picture(), 90);
    std::vector<unsigned char> header_only(data.begin(), data.begin() + 20);
    EXPECT_THROW(decode_jpeg(header_only), EImageError);
    EXPECT_THROW(decode_jpeg({'B', 'M', 0, 0, 0, 0}), EImageError);
    EXPECT_THROW(decode_jpeg({}), EImageError);
    TPicture picture;
    EXPECT_THROW(picture.LoadFromData({'G', 'I', 'F', '8'}), EImageError);
    EXPECT_EQ(picture.Graphic(), nullptr) << "a failed load leaves the picture as it was";
    EXPECT_THROW(picture.LoadFromFile("/nonexistent/logo.jpg"), EImageError);
}

TEST(Jpeg, PictureLoadsAJpegFile) {
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath("logo.jpg").toStdString();
    ASSERT_TRUE(test_picture().save(QString::fromStdString(path), "JPEG", 95));
    TPicture picture;
    picture.LoadFromFile(path);
    EXPECT_EQ(picture.Width(), 37);
    EXPECT_EQ(picture.Height(), 23);
}

}  // namespace
