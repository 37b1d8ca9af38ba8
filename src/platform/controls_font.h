// Font description held by controls and canvases. Height is the character height in pixels
// (negative) and Size the point size, Height = -round(Size * PixelsPerInch / 72). Controls
// keep the fixed 96 pixels per inch; a printer's canvas sets its font to the printer's
// resolution.
#pragma once

#include "platform/controls_types.h"

#include <functional>
#include <string>

enum TFontStyle : unsigned { fsBold = 1u << 0, fsItalic = 1u << 1, fsUnderline = 1u << 2, fsStrikeOut = 1u << 3 };
using TFontStyles = unsigned;

constexpr int ScreenPixelsPerInch = 96;

// Multiplies a by b and divides by c, rounding half away from zero, in 64 bits.
int MulDiv(int a, int b, int c);

class TFont {
public:
    TFont() = default;
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    int Size() const { return -MulDiv(height_, 72, pixels_per_inch_); }
    void SetSize(int points) { SetHeight(-MulDiv(points, pixels_per_inch_, 72)); }
    // The resolution Size is converted at. Changing it keeps Height (so Size reads anew).
    int PixelsPerInch() const { return pixels_per_inch_; }
    void SetPixelsPerInch(int ppi) { pixels_per_inch_ = ppi > 0 ? ppi : ScreenPixelsPerInch; }
    int Height() const { return height_; }
    void SetHeight(int pixels);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);

    // Copies every attribute; one change notification. Between different resolutions the
    // point size is copied, not the pixel height.
    void Assign(const TFont& other);
    bool SameAs(const TFont& other) const;

    // The owner's hook; runs after every change.
    std::function<void()> OnChange;

private:
    void changed();

    std::string name_ = "MS Sans Serif";
    int height_ = -11;  // 8 points
    TColor color_ = clWindowText;
    TFontStyles style_ = 0;
    int pixels_per_inch_ = ScreenPixelsPerInch;
};
