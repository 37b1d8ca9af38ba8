// The Qt surfaces of the canvas: image surfaces that hold real pixels (bitmaps, pictures and
// forms' retained images), the painter that draws resolved canvas calls on any Qt paint
// device (images and printer pages), and the conversion of pixel blocks.
#pragma once

class CanvasSurface;
struct CanvasCall;
struct RasterImage;
class QImage;
class QPainter;
class TImage;

// Makes every image surface made from now on a Qt image (a QApplication must exist for
// text). Idempotent.
void install_qt_canvas();
// Back to the recording surfaces of the model.
void uninstall_qt_canvas();

// The pixels of a surface made by the Qt canvas (nullptr for other surfaces), for views
// that show a form's retained image or a picture.
const QImage* qt_surface_image(CanvasSurface* surface);

// Draws one resolved call with the painter, by the form library's rules (see canvas.h).
void qt_draw_call(QPainter& painter, const CanvasCall& call);

// Paints an image control as it shows on the screen, into the painter's (0, 0, Width,
// Height): the picture at the top-left, centred (Center) or scaled to the control (Stretch);
// with Transparent, pixels of the picture's bottom-left colour are left out.
void qt_paint_image_control(QPainter& painter, TImage& image);

QImage to_qimage(const RasterImage& raster);
RasterImage to_raster(const QImage& image);

#include <memory>
#include <string>

class PrintDevice;

// A printer that writes each document as a PDF file at `path` (A4, the whole sheet
// printable, `pixels_per_inch` device pixels per inch): text stays text and lines stay
// vectors. The file is written at EndDoc; an aborted document leaves no file.
std::shared_ptr<PrintDevice> make_pdf_print_device(const std::string& path, int pixels_per_inch = 600);
