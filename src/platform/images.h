// Bitmaps and pictures, and the picture of an image control.
//
// A TBitmap holds pixels on an image surface (real pixels once the Qt canvas is installed,
// a recording otherwise); its Canvas draws on them. A TPicture holds at most one bitmap;
// picture files and data are decoded into it (JPEG through libjpeg, PNG and SVG through the
// Qt canvas). An image control's Canvas makes
// the picture's bitmap, when it has none, at the control's size at that moment; resizing the
// control later does not resize the bitmap.
#pragma once

#include "platform/canvas.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class TBitmap : public TObject {
public:
    TBitmap();
    ~TBitmap() override;

    int Width() const;
    int Height() const;
    void SetWidth(int width) { SetSize(width, Height()); }
    void SetHeight(int height) { SetSize(Width(), height); }
    // The pixels that stay keep their colour; new ones are white.
    void SetSize(int width, int height);
    bool Empty() const { return Width() <= 0 || Height() <= 0; }

    // Draws on the bitmap's pixels.
    TCanvas* Canvas();
    // The colour the image control leaves out when it is transparent: the bottom-left
    // pixel's (clNone for an empty bitmap).
    TColor TransparentColor();

    // Copies size and pixels (nullptr: the bitmap becomes empty).
    void Assign(const TBitmap* other);
    // Replaces size and pixels.
    void LoadFromRaster(const RasterImage& image);
    // Replaces size and pixels with those of a surface (ImageSurface::assign: shared while
    // neither is drawn on, where both are Qt images).
    void LoadFromSurface(ImageSurface& surface);
    RasterImage ToRaster() const;
    // Decodes a picture file (decode_picture); throws EImageError when it cannot be read or
    // decoded.
    void LoadFromFile(const std::string& path);

    std::shared_ptr<ImageSurface> Surface() const { return surface_; }
    // Device pixels per layout pixel of the bitmap (at least 1): an image control or a button
    // shows a bitmap of ratio 2 at half its pixel size, each pixel a device pixel.
    double PixelRatio() const { return pixel_ratio_; }
    void SetPixelRatio(double ratio);
    // Runs after the pixels or the size changed.
    std::function<void()> OnChange;

private:
    void changed();
    std::shared_ptr<ImageSurface> surface_;
    std::unique_ptr<TCanvas> canvas_;
    double pixel_ratio_ = 1.0;
};

class TPicture : public TObject {
public:
    TPicture();
    ~TPicture() override;

    // The picture's bitmap; an empty one is made when the picture has none.
    TBitmap* Bitmap();
    // The bitmap, or nullptr when the picture is empty.
    TBitmap* Graphic() const { return bitmap_.get(); }
    int Width() const;
    int Height() const;

    // Copies the other picture (nullptr or an empty picture: this one becomes empty).
    void Assign(const TPicture* other);
    void Assign(const TBitmap* other);
    // Decodes a picture file or its data (JPEG, PNG, SVG: decode_picture); throws EImageError
    // on failure (the picture is then unchanged).
    void LoadFromFile(const std::string& path);
    void LoadFromData(const std::vector<unsigned char>& data);

    std::function<void()> OnChange;

private:
    void changed();
    void take(std::unique_ptr<TBitmap> bitmap);
    std::unique_ptr<TBitmap> bitmap_;
};

class EImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes JPEG data (baseline or progressive, grey or colour) through libjpeg; throws
// EImageError when the data is not a JPEG image or is damaged.
RasterImage decode_jpeg(const std::vector<unsigned char>& data);

// Decodes a picture file's data: JPEG itself; other formats (PNG, SVG) through the installed
// decoder, which the Qt canvas provides (install_qt_canvas). SVG is drawn at its own size on
// white. Throws EImageError for data no decoder reads.
RasterImage decode_picture(const std::vector<unsigned char>& data);
// Reads data that is not JPEG; returns an empty image when it does not know the format.
using PictureDecoder = std::function<RasterImage(const std::vector<unsigned char>& data)>;
// Installs a decoder (empty: none) and returns the previous one.
PictureDecoder set_picture_decoder(PictureDecoder decoder);
