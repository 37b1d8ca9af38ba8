/*
 * Runs print documents through a replaceable device and keeps one canvas usable before, during and
 * after them. The canvas always draws on the same PageSurface, which forwards to the device's page
 * while a document is open and drops drawing otherwise. BeginDoc connects that page; EndDoc, Abort
 * and the destructor disconnect it. The recording device stores the calls of each page, and the
 * dialog passes its question to an installed function.
 */
#include "platform/printer.h"

#include "platform/controls_view.h"

#include <utility>

// ---- recording device -----------------------------------------------------------------------

TSize RecordingPrintDevice::page_size(TPrinterOrientation o) const {
    // Landscape swaps the sides: a portrait page of 4961 by 7016 becomes 7016 by 4961.
    return o == poPortrait ? portrait_ : TSize{portrait_.cy, portrait_.cx};
}

std::shared_ptr<CanvasSurface> RecordingPrintDevice::begin_document(const PrintJob& job) {
    documents.push_back({job, {}, false, false});
    const TSize size = page_size(job.orientation);
    page_ = std::make_shared<RecordingSurface>(size.cx, size.cy);
    return page_;
}

// Moves the drawn calls into the document but keeps the surface object, because the printer goes
// on drawing on the pointer it got from begin_document. A page without calls is recorded too, as
// an empty list.
void RecordingPrintDevice::close_page() {
    if (!page_ || documents.empty()) return;
    documents.back().pages.push_back(std::move(page_->calls));
    page_->calls.clear();
}

void RecordingPrintDevice::new_page() { close_page(); }

void RecordingPrintDevice::end_document() {
    close_page();
    if (!documents.empty()) documents.back().ended = true;
    page_.reset();
}

// The calls of the current page are dropped; pages closed earlier stay in the record.
void RecordingPrintDevice::abort_document() {
    if (!documents.empty()) documents.back().aborted = true;
    page_.reset();
}

TSize RecordingPrintDevice::text_extent(const TFont& font, const std::string& text) {
    return fallback_text_size(font, text);
}

// ---- the printer's surface and canvas -------------------------------------------------------

// Draws on the current page of the open document; outside a document it draws nothing and
// still measures text at the printer's resolution.
class TPrinter::PageSurface final : public CanvasSurface {
public:
    explicit PageSurface(TPrinter& printer) : printer_(printer) {}

    void draw(const CanvasCall& call) override {
        if (page_) page_->draw(call);
    }
    TSize text_extent(const TFont& font, const std::string& text) override {
        if (page_) return page_->text_extent(font, text);
        // Between documents the device still measures, so a layout can be worked out before
        // BeginDoc.
        if (printer_.device_) return printer_.device_->text_extent(font, text);
        return fallback_text_size(font, text);
    }
    TSize size() const override { return {printer_.PageWidth(), printer_.PageHeight()}; }
    // Gives a raster of the requested size without any of the page's pixels.
    RasterImage read(const TRect& r) override { return RasterImage(r.Width(), r.Height()); }
    int pixels_per_inch() const override {
        return printer_.device_ ? printer_.device_->pixels_per_inch() : ScreenPixelsPerInch;
    }

    // Null whenever no document is open; TPrinter sets and clears it.
    std::shared_ptr<CanvasSurface> page_;

private:
    TPrinter& printer_;
};

class TPrinter::PrinterCanvas final : public TCanvas {
public:
    explicit PrinterCanvas(std::shared_ptr<PageSurface> surface) : surface_(std::move(surface)) {}

protected:
    // Hands out the same surface each time, so the canvas needs no new handle when a document
    // begins or ends.
    TCanvasHandle CreateHandle() override { return surface_; }

private:
    std::shared_ptr<PageSurface> surface_;
};

// ---- printer --------------------------------------------------------------------------------

TPrinter::TPrinter()
    : surface_(std::make_shared<PageSurface>(*this)), canvas_(std::make_unique<PrinterCanvas>(surface_)) {}

// A document still open is aborted rather than ended, so it is not completed by accident at exit.
TPrinter::~TPrinter() {
    if (printing_ && device_) device_->abort_document();
    surface_->page_.reset();
}

TCanvas* TPrinter::Canvas() { return canvas_.get(); }

void TPrinter::SetOrientation(TPrinterOrientation orientation) {
    if (printing_) throw EPrinter("Printing in progress");
    orientation_ = orientation;
}

void TPrinter::SetDevice(std::shared_ptr<PrintDevice> device) {
    // The open document must be ended or aborted on the device that began it.
    if (printing_) throw EPrinter("Printing in progress");
    device_ = std::move(device);
    // The font keeps its pixel height; its point size now reads at the new resolution.
    canvas_->Font()->SetPixelsPerInch(surface_->pixels_per_inch());
}

int TPrinter::PageWidth() const { return device_ ? device_->page_size(orientation_).cx : 0; }
int TPrinter::PageHeight() const { return device_ ? device_->page_size(orientation_).cy : 0; }

void TPrinter::BeginDoc() {
    if (printing_) throw EPrinter("Printing in progress");
    if (!device_) throw EPrinter("There is no default printer currently selected");
    // Comes before the state changes: if the device throws, Printing() stays false and no page is
    // connected.
    surface_->page_ = device_->begin_document({title_, orientation_});
    printing_ = true;
    aborted_ = false;
    page_number_ = 1;
    surface_->pen_pos = {};
    canvas_->Font()->SetPixelsPerInch(surface_->pixels_per_inch());
}

// The page surface is not fetched again, so a device must keep the one from begin_document valid
// for every page.
void TPrinter::NewPage() {
    if (!printing_) throw EPrinter("Printer is not currently printing");
    device_->new_page();
    ++page_number_;
    surface_->pen_pos = {};
}

void TPrinter::EndDoc() {
    if (!printing_) throw EPrinter("Printer is not currently printing");
    // The printer counts as closed before the device finishes, so an exception from end_document
    // does not leave it stuck in printing. The page number keeps its last value.
    printing_ = false;
    surface_->page_.reset();
    device_->end_document();
}

void TPrinter::Abort() {
    // Unlike EndDoc, calling this without an open document does nothing.
    if (!printing_) return;
    printing_ = false;
    aborted_ = true;
    surface_->page_.reset();
    device_->abort_document();
}

TPrinter* Printer() {
    static TPrinter printer;
    return &printer;
}

// ---- print dialog -----------------------------------------------------------------------------

namespace {
// A static inside the function is built at first use, so a function can be installed during static
// initialisation.
PrintDialogResponder& responder() {
    static PrintDialogResponder r;
    return r;
}
PrintDialogResponder& runner() {
    static PrintDialogResponder r;
    return r;
}
}  // namespace

PrintDialogResponder set_print_dialog_responder(PrintDialogResponder r) { return std::exchange(responder(), std::move(r)); }

PrintDialogResponder set_print_dialog_runner(PrintDialogResponder r) { return std::exchange(runner(), std::move(r)); }

bool TPrintDialog::Execute() {
    // The responder's answer is final: when it returns false, the runner is not asked.
    if (responder()) return responder()(*this);
    if (runner()) return runner()(*this);
    return false;
}
