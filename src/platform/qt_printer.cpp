// Printing through Qt: PDF files and the desktop's printers. One painter is open on the
// device from BeginDoc to EndDoc, and the canvas calls are drawn with it as they come, so
// text stays text and lines stay vectors (nothing is rendered to an image first).
#include "platform/printer.h"
#include "platform/atomic_file.h"
#include "platform/qt_canvas.h"
#include "platform/qt_canvas_internal.h"
#include "platform/qt_mirror.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace {

QPageLayout::Orientation qt_orientation(TPrinterOrientation o) {
    return o == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// The surface of a document's pages: draws with the open painter; after the document it
// draws nothing.
class QtPageSurface final : public CanvasSurface {
public:
    QtPageSurface(QPainter* painter, QPaintDevice* device) : painter_(painter), device_(device) {}

    void draw(const CanvasCall& call) override {
        if (painter_ != nullptr && painter_->isActive()) qt_draw_call(*painter_, call);
    }
    TSize text_extent(const TFont& font, const std::string& text) override {
        return qt_text_extent(font, text, device_);
    }
    TSize size() const override {
        return device_ != nullptr ? TSize{device_->width(), device_->height()} : TSize{};
    }
    RasterImage read(const TRect& r) override { return RasterImage(r.Width(), r.Height()); }
    int pixels_per_inch() const override { return device_ != nullptr ? device_->logicalDpiY() : ScreenPixelsPerInch; }

    void close() {
        painter_ = nullptr;
        device_ = nullptr;
    }

private:
    QPainter* painter_;
    QPaintDevice* device_;
};

// What PDF files and desktop printers share: the painter, the page surface, the pages.
class QtPrintDevice : public PrintDevice {
public:
    std::shared_ptr<CanvasSurface> begin_document(const PrintJob& job) override {
        QPagedPaintDevice* device = open(job);
        painter_ = std::make_unique<QPainter>();
        if (device == nullptr || !painter_->begin(device)) {
            painter_.reset();
            discard();
            throw EPrinter("The print job could not be started on " + name());
        }
        surface_ = std::make_shared<QtPageSurface>(painter_.get(), device);
        return surface_;
    }
    void new_page() override {
        if (painter_ && !paged()->newPage()) throw EPrinter("A new page could not be started on " + name());
    }
    void end_document() override {
        finish_painting();
        close();
    }
    void abort_document() override {
        finish_painting();
        discard();
    }
    TSize text_extent(const TFont& font, const std::string& text) override {
        QImage probe(1, 1, QImage::Format_RGB32);
        // Fonts are sized in device pixels, so any device measures them alike.
        return qt_text_extent(font, text, &probe);
    }

protected:
    virtual QPagedPaintDevice* open(const PrintJob& job) = 0;
    virtual QPagedPaintDevice* paged() = 0;
    virtual void close() = 0;
    virtual void discard() = 0;

private:
    void finish_painting() {
        if (surface_) surface_->close();
        surface_.reset();
        if (painter_ && painter_->isActive()) painter_->end();
        painter_.reset();
    }

    std::unique_ptr<QPainter> painter_;
    std::shared_ptr<QtPageSurface> surface_;
};

class PdfPrintDevice final : public QtPrintDevice {
public:
    PdfPrintDevice(std::string path, int ppi) : path_(std::move(path)), ppi_(ppi) {}

    std::string name() const override { return path_; }
    int pixels_per_inch() const override { return ppi_; }
    TSize page_size(TPrinterOrientation o) const override {
        const QPageLayout layout(QPageSize(QPageSize::A4), qt_orientation(o), QMarginsF(0, 0, 0, 0));
        const QRect r = layout.paintRectPixels(ppi_);
        return {r.width(), r.height()};
    }

protected:
    QPagedPaintDevice* open(const PrintJob& job) override {
        buffer_ = std::make_unique<QBuffer>();
        buffer_->open(QIODevice::WriteOnly);
        writer_ = std::make_unique<QPdfWriter>(buffer_.get());
        writer_->setResolution(ppi_);
        writer_->setTitle(QString::fromUtf8(job.title.c_str()));
        writer_->setCreator(QStringLiteral("calvera"));
        writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), qt_orientation(job.orientation), QMarginsF(0, 0, 0, 0)));
        return writer_.get();
    }
    QPagedPaintDevice* paged() override { return writer_.get(); }
    void close() override {
        writer_.reset();  // the PDF is complete in the buffer once the painter has ended
        const QByteArray& bytes = buffer_->data();
        const std::string error =
            calvera::platform::write_file_atomically(path_, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        buffer_.reset();
        if (!error.empty()) throw EPrinter("The printed file could not be written: " + path_);
    }
    void discard() override {
        writer_.reset();
        buffer_.reset();
    }

private:
    std::string path_;
    int ppi_;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QPdfWriter> writer_;
};

// The desktop's printer, as the print dialog left it.
class SystemPrintDevice final : public QtPrintDevice {
public:
    SystemPrintDevice() : printer_(QPrinter::HighResolution) {}

    std::string name() const override { return printer_.printerName().toStdString(); }
    int pixels_per_inch() const override { return printer_.resolution(); }
    TSize page_size(TPrinterOrientation o) const override {
        QPageLayout layout = printer_.pageLayout();
        layout.setOrientation(qt_orientation(o));
        const QRect r = layout.paintRectPixels(printer_.resolution());
        return {r.width(), r.height()};
    }
    QPrinter& printer() { return printer_; }

protected:
    QPagedPaintDevice* open(const PrintJob& job) override {
        printer_.setPageOrientation(qt_orientation(job.orientation));
        printer_.setDocName(QString::fromUtf8(job.title.c_str()));
        return &printer_;
    }
    QPagedPaintDevice* paged() override { return &printer_; }
    void close() override {}
    void discard() override {}

private:
    QPrinter printer_;
};

std::shared_ptr<SystemPrintDevice> system_printer() {
    static const auto device = std::make_shared<SystemPrintDevice>();
    return device;
}

}  // namespace

std::shared_ptr<PrintDevice> make_pdf_print_device(const std::string& path, int pixels_per_inch) {
    return std::make_shared<PdfPrintDevice>(path, pixels_per_inch > 0 ? pixels_per_inch : 600);
}

void install_qt_printing() {
    static bool done = false;
    if (done) return;
    done = true;
    if (!Printer()->Device() && !Printer()->Printing()) Printer()->SetDevice(system_printer());
    set_print_dialog_runner([](TPrintDialog& asked) {
        // Without a screen nobody can answer the dialog; it counts as cancelled rather than
        // waiting for ever (tests answer it with a responder).
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) return false;
        const std::shared_ptr<SystemPrintDevice> device = system_printer();
        QPrintDialog dialog(&device->printer());
        keep_dialog_above_opener(dialog, asked.Owner());
        if (dialog.exec() != QDialog::Accepted) return false;
        Printer()->SetDevice(device);
        return true;
    });
}
