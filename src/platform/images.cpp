/*
 * Keeps pixels in bitmaps, holds these in pictures, button glyphs and image controls, and decodes
 * picture data into them. File bytes pass through decode_picture to a raster and from there to a
 * bitmap's surface. Changes are reported outwards through callbacks: canvas to bitmap, bitmap to
 * picture, picture to the control's view. An owner hooks the callback when it makes or takes over
 * the inner object; without that hook the view would miss later changes.
 */
#include "platform/images.h"

#include "platform/controls.h"
#include "platform/file_read.h"

#include <algorithm>
#include <cmath>

// ---- bitmap -------------------------------------------------------------------------------

namespace {

// The canvas of a bitmap: its own surface is the bitmap's.
class BitmapCanvas final : public TCanvas {
public:
    explicit BitmapCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}

protected:
    TCanvasHandle CreateHandle() override { return bitmap_.Surface(); }

private:
    TBitmap& bitmap_;
};

std::vector<unsigned char> read_file(const std::string& path) {
    const std::optional<std::string> bytes = calvera::platform::read_whole_file(path);
    if (!bytes) throw EImageError("cannot open picture file " + path);
    return {bytes->begin(), bytes->end()};
}

PictureDecoder g_picture_decoder;

bool is_jpeg(const std::vector<unsigned char>& data) {
    return data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

}  // namespace

// After the swap the parameter holds the old decoder, which is returned so that the caller can put
// it back.
PictureDecoder set_picture_decoder(PictureDecoder decoder) {
    std::swap(g_picture_decoder, decoder);
    return decoder;
}

RasterImage decode_picture(const std::vector<unsigned char>& data) {
    // JPEG goes to libjpeg even when a decoder is installed. With none installed all data goes
    // there, and other formats fail with EImageError.
    if (is_jpeg(data) || !g_picture_decoder) return decode_jpeg(data);
    RasterImage image = g_picture_decoder(data);
    if (image.empty()) throw EImageError("not a picture this program can read");
    return image;
}

// surface_ is resized or assigned to but never replaced, so a handle the canvas has taken from it
// stays the bitmap's own.
TBitmap::TBitmap() : surface_(make_image_surface(0, 0)), canvas_(std::make_unique<BitmapCanvas>(*this)) {
    canvas_->OnChange = [this] { changed(); };
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return surface_->size().cx; }
int TBitmap::Height() const { return surface_->size().cy; }

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == Width() && height == Height()) return;
    surface_->resize(width, height);
    changed();
}

TCanvas* TBitmap::Canvas() { return canvas_.get(); }

void TBitmap::SetPixelRatio(double ratio) {
    // NaN and infinity become 1, as does a ratio below 1: 0.5 gives 1, while 2 stays 2.
    ratio = std::isfinite(ratio) ? std::max(ratio, 1.0) : 1.0;
    if (ratio == pixel_ratio_) return;
    pixel_ratio_ = ratio;
    changed();
}

TColor TBitmap::TransparentColor() {
    if (Empty()) return clNone;
    // Reads a single pixel: for a height of 20 the rectangle is left 0, top 19, right 1, bottom
    // 20, and its one pixel is (0, 0) of the result.
    return surface_->read({0, Height() - 1, 1, Height()}).pixel(0, 0);
}

void TBitmap::Assign(const TBitmap* other) {
    if (other == this) return;
    if (other == nullptr) {
        surface_->resize(0, 0);
        pixel_ratio_ = 1.0;
    } else {
        surface_->assign(other->ToRaster());
        pixel_ratio_ = other->pixel_ratio_;
    }
    changed();
}

void TBitmap::LoadFromRaster(const RasterImage& image) {
    surface_->assign(image);
    changed();
}

void TBitmap::LoadFromSurface(ImageSurface& surface) {
    surface_->assign(surface);
    changed();
}

RasterImage TBitmap::ToRaster() const { return surface_->read({0, 0, Width(), Height()}); }

void TBitmap::LoadFromFile(const std::string& path) { LoadFromRaster(decode_picture(read_file(path))); }

void TBitmap::changed() {
    if (OnChange) OnChange();
}

// ---- picture ------------------------------------------------------------------------------

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

// The one place where bitmap_ is replaced. The old bitmap is destroyed here, so pointers got
// earlier from Bitmap() or Graphic() no longer hold.
void TPicture::take(std::unique_ptr<TBitmap> bitmap) {
    bitmap_ = std::move(bitmap);
    if (bitmap_) bitmap_->OnChange = [this] { changed(); };
    changed();
}

TBitmap* TPicture::Bitmap() {
    if (!bitmap_) take(std::make_unique<TBitmap>());
    return bitmap_.get();
}

int TPicture::Width() const { return bitmap_ ? bitmap_->Width() : 0; }
int TPicture::Height() const { return bitmap_ ? bitmap_->Height() : 0; }

void TPicture::Assign(const TPicture* other) {
    if (other == this) return;
    // An empty picture has a null Graphic(), so it clears this one just as nullptr does.
    Assign(other != nullptr ? other->Graphic() : nullptr);
}

void TPicture::Assign(const TBitmap* other) {
    if (other != nullptr && other == bitmap_.get()) return;
    if (other == nullptr) {
        take(nullptr);
        return;
    }
    // Filled before take hooks its OnChange, so the picture reports one change, not two.
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(other);
    take(std::move(copy));
}

void TPicture::LoadFromFile(const std::string& path) { LoadFromData(read_file(path)); }

void TPicture::LoadFromData(const std::vector<unsigned char>& data) {
    const RasterImage pixels = decode_picture(data);  // throws before anything changes
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromRaster(pixels);
    take(std::move(bitmap));
}

void TPicture::changed() {
    if (OnChange) OnChange();
}

// ---- button glyphs ------------------------------------------------------------------------

ButtonGlyph::ButtonGlyph(std::function<void()> changed) : changed_(std::move(changed)) {}
ButtonGlyph::~ButtonGlyph() = default;

// Made on first use without calling changed_; resizing or filling it does that. While it has no
// pixels, shown() returns nullptr.
TBitmap* ButtonGlyph::get() {
    if (!bitmap_) {
        bitmap_ = std::make_unique<TBitmap>();
        bitmap_->OnChange = [this] {
            if (changed_) changed_();
        };
    }
    return bitmap_.get();
}

const TBitmap* ButtonGlyph::shown() const { return bitmap_ && !bitmap_->Empty() ? bitmap_.get() : nullptr; }

// ---- the image control's picture ------------------------------------------------------------

TPicture* TImage::Picture() {
    if (!picture_) {
        picture_ = std::make_shared<TPicture>();
        picture_->OnChange = [this] { update_view(ViewProp::Picture); };
    }
    return picture_.get();
}

TCanvas* TImage::Canvas() {
    TPicture* picture = Picture();
    // Only a picture with no bitmap at all gets the control's size; an existing bitmap keeps its
    // own, even 0 by 0.
    if (picture->Graphic() == nullptr) picture->Bitmap()->SetSize(Width(), Height());
    return picture->Bitmap()->Canvas();
}
