// Pictures besides JPEG (PNG and SVG through the Qt canvas), button glyphs and the tool bar on
// screen (offscreen platform).
#include "platform/controls.h"
#include "platform/images.h"
#include "platform/qt_canvas.h"
#include "platform/qt_mirror.h"
#include "qt_test_support.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QIcon>
#include <QImage>
#include <QToolButton>

#include <string>
#include <vector>

namespace {

std::vector<unsigned char> bytes(const QByteArray& a) { return {a.begin(), a.end()}; }

class QtPictures : public ::testing::Test {
protected:
    void SetUp() override { install_qt_canvas(); }
    void TearDown() override { uninstall_qt_canvas(); }
};

TEST_F(QtPictures, PngDecodesToItsPixels) {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(2, 1, qRgb(0, 0, 255));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    TPicture picture;
    picture.LoadFromData(bytes(png));
    ASSERT_NE(picture.Graphic(), nullptr);
    EXPECT_EQ(picture.Width(), 3);
    EXPECT_EQ(picture.Height(), 2);
    const RasterImage px = picture.Graphic()->ToRaster();
    EXPECT_EQ(px.pixel(0, 0), clRed);
    EXPECT_EQ(px.pixel(2, 1), clBlue);
    EXPECT_EQ(px.pixel(1, 0), clWhite);
}

TEST_F(QtPictures, SvgIsDrawnAtItsOwnSizeOnWhite) {
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='8'>"
        "<rect x='0' y='0' width='5' height='8' fill='#00ff00'/></svg>";
    TPicture picture;
    picture.LoadFromData({svg.begin(), svg.end()});
    ASSERT_NE(picture.Graphic(), nullptr);
    EXPECT_EQ(picture.Width(), 10);
    EXPECT_EQ(picture.Height(), 8);
    const RasterImage px = picture.Graphic()->ToRaster();
    EXPECT_EQ(px.pixel(1, 1), clLime);
    EXPECT_EQ(px.pixel(8, 1), clWhite);  // transparent parts on white
}

TEST_F(QtPictures, DataNoDecoderReadsLeavesThePictureAsItWas) {
    TPicture picture;
    picture.Bitmap()->SetSize(4, 4);
    const std::string text = "not a picture";
    EXPECT_THROW(picture.LoadFromData({text.begin(), text.end()}), EImageError);
    EXPECT_EQ(picture.Width(), 4);
}

class GlyphForm : public TForm {
public:
    explicit GlyphForm(TComponent* owner) : TForm(owner) {
        SetBounds(100, 100, 300, 200);
        Bar = new TToolBar(this);
        Bar->SetParent(this);
        Shape = new TSpeedButton(this);
        Shape->SetParent(Bar);
        Shape->SetWidth(64);
        Ok = new TBitBtn(this);
        Ok->SetParent(this);
        Ok->SetBounds(8, 60, 75, 25);
        Ok->SetCaption("OK");
    }
    TToolBar* Bar;
    TSpeedButton* Shape;
    TBitBtn* Ok;
};

class QtGlyphs : public WithQtMirror<GlyphForm> {};

TEST_F(QtGlyphs, ButtonsShowTheirGlyphWithTheBottomLeftColourLeftOut) {
    TBitmap glyph;
    glyph.SetSize(16, 12);
    glyph.Canvas()->Brush()->SetColor(clFuchsia);  // the background, keyed out
    glyph.Canvas()->FillRect({0, 0, 16, 12});
    glyph.Canvas()->Brush()->SetColor(clNavy);
    glyph.Canvas()->FillRect({4, 2, 12, 10});
    form->Shape->Glyph()->Assign(&glyph);
    show();
    auto* tool = qobject_cast<QToolButton*>(qt_widget(form->Shape));
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->geometry(), QRect(0, 0, 64, 22));  // first on the tool bar
    EXPECT_EQ(tool->iconSize(), QSize(16, 12));
    const QImage icon = tool->icon().pixmap(QSize(16, 12)).toImage();
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(icon.pixel(8, 6) | 0xFF000000u, qRgb(0, 0, 128));
    // A glyph given after the button is on screen shows too.
    auto* ok = qobject_cast<QAbstractButton*>(qt_widget(form->Ok));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->icon().isNull());
    form->Ok->Glyph()->Assign(&glyph);
    EXPECT_FALSE(ok->icon().isNull());
}

}  // namespace
