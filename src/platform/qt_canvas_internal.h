// Internal to the Qt canvas and printer: shared conversions.
#pragma once

#include "platform/canvas.h"

#include <QFont>

#include <memory>

#include <string>

class QImage;
class QPaintDevice;

// The Qt font of a canvas font state (names mapped to installed metric-compatible fonts).
QFont qt_font(const FontState& state);
// Width and height of one line of text on the device (nullptr: the screen).
TSize qt_text_extent(const TFont& font, const std::string& text, QPaintDevice* device);
// The picture with the colour of its bottom-left pixel left out, as the form library draws
// transparent pictures and button glyphs.
QImage transparent_picture(const RasterImage& raster);
// Installs the desktop's printer as Printer()'s device (unless one is set) and the desktop's
// print dialog.
void install_qt_printing();

class ControlView;
class QWidget;
class TCustomForm;
class TImage;

// The mirror's widget for a form's client area: it shows the form's retained image.
QWidget* make_form_client_widget(TCustomForm& form, QWidget* parent);
// The mirror's view of an image control: it shows the picture.
std::unique_ptr<ControlView> make_image_view(TImage& image);
