// The printer and the print dialog.
//
// Printer() is the program's printer. Its Canvas converts font points at the printer's
// resolution; its Handle is a surface that draws on the page of the open document and,
// outside a document, draws nothing (so a canvas left pointing at the printer after EndDoc
// is harmless). One document is open from BeginDoc to EndDoc; NewPage moves to the next
// page. PageWidth and PageHeight are the printable page in printer pixels for the current
// orientation; the program scales its drawings to them.
//
// What the printer prints on is a PrintDevice: the desktop's printer chosen in the print
// dialog (Qt), a PDF file (Qt; make_pdf_print_device in qt_canvas.h), or the recording
// double below.
#pragma once

#include "platform/canvas.h"
#include "platform/canvas_recording.h"
#include "platform/controls_base.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

enum TPrinterOrientation { poPortrait, poLandscape };

class EPrinter : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PrintJob {
    std::string title;
    TPrinterOrientation orientation = poPortrait;
};

class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    virtual std::string name() const = 0;
    virtual int pixels_per_inch() const = 0;
    // The printable area of a page in device pixels.
    virtual TSize page_size(TPrinterOrientation orientation) const = 0;
    // Opens a document and returns the surface its pages are drawn on (the first page is
    // current). Throws EPrinter when the document cannot be started.
    virtual std::shared_ptr<CanvasSurface> begin_document(const PrintJob& job) = 0;
    virtual void new_page() = 0;
    virtual void end_document() = 0;
    // Ends the document and discards it.
    virtual void abort_document() = 0;
    // Text size in device pixels (fonts sized in device pixels), also outside a document.
    virtual TSize text_extent(const TFont& font, const std::string& text) = 0;
};

// Records documents page by page; the test double of a printer.
class RecordingPrintDevice : public PrintDevice {
public:
    struct Document {
        PrintJob job;
        std::vector<std::vector<CanvasCall>> pages;
        bool ended = false;
        bool aborted = false;
    };

    // A4 at 600 pixels per inch unless told otherwise (portrait width × height).
    explicit RecordingPrintDevice(int pixels_per_inch = 600, TSize portrait = {4961, 7016})
        : ppi_(pixels_per_inch), portrait_(portrait) {}

    std::string name() const override { return "recording printer"; }
    int pixels_per_inch() const override { return ppi_; }
    TSize page_size(TPrinterOrientation o) const override;
    std::shared_ptr<CanvasSurface> begin_document(const PrintJob& job) override;
    void new_page() override;
    void end_document() override;
    void abort_document() override;
    TSize text_extent(const TFont& font, const std::string& text) override;

    std::vector<Document> documents;

private:
    void close_page();
    int ppi_;
    TSize portrait_;
    std::shared_ptr<RecordingSurface> page_;
};

class TPrinter : public TObject {
public:
    TPrinter();
    ~TPrinter() override;

    // The printer's own canvas; its font converts points at the printer's resolution.
    TCanvas* Canvas();

    TPrinterOrientation Orientation() const { return orientation_; }
    // Throws EPrinter while a document is open.
    void SetOrientation(TPrinterOrientation orientation);
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }

    // Throws EPrinter when a document is already open or the device refuses.
    void BeginDoc();
    // Throws EPrinter when no document is open.
    void NewPage();
    void EndDoc();
    // Ends the open document without printing it.
    void Abort();
    bool Printing() const { return printing_; }
    bool Aborted() const { return aborted_; }
    // 1 on the first page of the open document.
    int PageNumber() const { return page_number_; }

    int PageWidth() const;
    int PageHeight() const;

    const std::shared_ptr<PrintDevice>& Device() const { return device_; }
    // The device to print on (nullptr: none; BeginDoc then fails). Throws EPrinter while
    // a document is open.
    void SetDevice(std::shared_ptr<PrintDevice> device);

private:
    class PageSurface;
    class PrinterCanvas;

    std::shared_ptr<PrintDevice> device_;
    std::shared_ptr<PageSurface> surface_;
    std::unique_ptr<TCanvas> canvas_;
    TPrinterOrientation orientation_ = poPortrait;
    std::string title_;
    bool printing_ = false;
    bool aborted_ = false;
    int page_number_ = 0;
};

// The program's printer.
TPrinter* Printer();

// ---- print dialog ---------------------------------------------------------------------------

// Asks which printer to print on. Execute returns true when the user chose to print; the
// choice then is Printer()'s device. Asked in this order: the test responder, the desktop's
// dialog (installed by the Qt canvas), or nobody (false).
class TPrintDialog : public TComponent {
public:
    explicit TPrintDialog(TComponent* owner) : TComponent(owner) {}
    bool Execute();
};

using PrintDialogResponder = std::function<bool(TPrintDialog& dialog)>;
// Installs a responder that answers in place of a person (empty: none); returns the previous.
PrintDialogResponder set_print_dialog_responder(PrintDialogResponder responder);
// The desktop's dialog; installed by the Qt canvas. Returns the previous one.
PrintDialogResponder set_print_dialog_runner(PrintDialogResponder runner);
