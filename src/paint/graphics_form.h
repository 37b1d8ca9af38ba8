#pragma once
// The hidden drawing form. Every painter of the program draws through the one canvas of
// `graphics`: it points that canvas at its target (a window, a printer page, the clipboard
// image `MonClip` or an image of the embedded design panel) with SetHandle, sets pen, brush and
// font on it and draws, so helpers at any depth need no canvas argument.
//
// Also here: the paint guard byte that keeps two drawings from running at once, the checked
// conversion of design-derived values to pixels, the printer's base pen width and the hook
// through which the clipboard image reaches the clipboard.
#include "platform/controls.h"
#include "platform/handler_guard.h"
#include "platform/images.h"
#include "platform/printer.h"

#include <cstdint>
#include <functional>
#include <numbers>
#include <utility>

class Tgraphics : public TForm {
public:
    explicit Tgraphics(TComponent* owner);
    void FormCreate(TObject* Sender);

    TImage* MonClip = nullptr;        // the clipboard bitmap of every copy (Stretch)
    TImage* Line = nullptr;           // a 5 x 105 transparent image nothing draws on
    TPrintDialog* PrintDialog1 = nullptr;

    // 6 when the main window's print button is wider than 40 pixels (large system fonts),
    // else 7; set by FormCreate.
    int text_size_class = 7;
    // Pen width of the drawing under way: 1 on the screen, printer_pen_width on paper. Each
    // painter sets it when it starts; emphasised lines use twice this.
    int pen_width = 1;
    // What a round (polar or Smith) chart may take beyond the plot height.
    int chart_allowance = 20;
    // The printer while a print command runs, else null.
    TPrinter* printer = nullptr;
};

extern Tgraphics* graphics;

// Angle constants of the drawing code, set (again) by Tgraphics::FormCreate.
inline long double draw_pi = std::numbers::pi_v<long double>;
inline long double draw_two_pi = 2 * std::numbers::pi_v<long double>;
inline long double draw_rad_to_deg = 180 / std::numbers::pi_v<long double>;
inline long double draw_deg_to_rad = std::numbers::pi_v<long double> * (1.0L / 180);

// The canvas every painter draws on: graphics's own.
TCanvas* drawing_canvas();

// ---- the paint guard ----
// Set while a graph page, a formula or a schematic is drawn and while a result window is
// filled or frozen; a drawing entry and a window paint that find it set return at once. The
// windows' sources also call it `drawbusy`, `painting_guard`, `paint_busy` and
// `painting_busy`: it is one byte. Only byte_guard (platform/handler_guard.h) sets it, so
// every way out of a drawing, an exception included, puts it back.
inline constinit std::uint8_t drawbusy = 0;

// Runs a drawing unless another one holds the paint guard; holds the guard while it runs.
// False when the drawing did not run. Exceptions pass to the caller's handler with the guard
// already put back.
template <class F>
bool run_guarded_drawing(F&& drawing) {
    if (drawbusy) return false;
    byte_guard<std::uint8_t> busy(drawbusy, std::uint8_t{1});
    std::forward<F>(drawing)();
    return true;
}

// ---- the result windows' scroll bar ----
// A schematic or formula window's horizontal bar as its painter runs it on the screen: range
// 0..500, large change 100, small change 2, no tab stop, the position clamped into the range.
void prepare_result_scroll_bar(TScrollBar& bar);

// ---- printing ----
// A print command's document: the printer made the drawing target (graphics->printer), set to
// landscape with the title, a document begun, the page drawn by `page`, the document ended.
// The printer pointer is cleared again on every way out, and a document left open by an
// exception is aborted.
template <class F>
void run_landscape_print(TPrinter& printer, const char* title, F&& page) {
    struct printer_scope {
        TPrinter& printer;
        ~printer_scope() {
            graphics->printer = nullptr;
            if (printer.Printing()) printer.Abort();
        }
    } scope{printer};
    graphics->printer = &printer;
    printer.SetOrientation(poLandscape);
    printer.SetTitle(title);
    printer.BeginDoc();
    std::forward<F>(page)();
    printer.EndDoc();
}

// ---- pixels ----
// The largest pixel coordinate a painter hands to the canvas, either sign.
inline constexpr int pixel_limit = 65000;
// A value derived from design data as a pixel coordinate: the nearest integer (a tie goes to
// the lower one), clamped to +-pixel_limit; a NaN gives 0. Design files can hold values
// (1e30 m) whose plain int conversion would overflow.
int to_pixel(long double v);

// The base pen width on a page pixel_width wide: one pixel per 1024 page pixels, at least 1
// (a 72-dpi page is narrower than 1024 pixels).
int printer_pen_width(int page_width);

// ---- the clipboard ----
// Puts a picture on the clipboard. The desktop clipboard belongs to the Qt services, so the
// program installs the writer at start-up; without one nothing is put anywhere.
using ClipboardPictureWriter = std::function<void(TPicture* picture)>;
ClipboardPictureWriter set_clipboard_picture_writer(ClipboardPictureWriter writer);
void assign_clipboard_picture(TPicture* picture);
