// The printer: documents and pages, orientation and title, page-relative sizes, a canvas at
// the printer's resolution, a handle that stays harmless after the document, the print
// dialog's responder, and a two-page text panel printed to a PDF whose text is selectable
// (read back with poppler's pdftotext, and refused if the file holds any image).
#include "platform/controls.h"
#include "platform/printer.h"
#include "platform/qt_canvas.h"
#include "platform/services_test_support.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Puts the program's printer back as it was, and answers the print dialog.
class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        install_qt_canvas();
        saved_device_ = Printer()->Device();
        saved_title_ = Printer()->Title();
        saved_orientation_ = Printer()->Orientation();
        saved_responder_ = set_print_dialog_responder([this](TPrintDialog&) {
            ++dialogs;
            if (chosen) Printer()->SetDevice(chosen);
            return answer;
        });
        recorder = std::make_shared<RecordingPrintDevice>();
        Printer()->SetDevice(recorder);
    }
    void TearDown() override {
        if (Printer()->Printing()) Printer()->Abort();
        Printer()->SetDevice(saved_device_);
        Printer()->SetTitle(saved_title_);
        Printer()->SetOrientation(saved_orientation_);
        set_print_dialog_responder(saved_responder_);
        uninstall_qt_canvas();
    }

    std::shared_ptr<RecordingPrintDevice> recorder;
    std::shared_ptr<PrintDevice> chosen;  // the device the "user" picks in the dialog
    bool answer = true;
    int dialogs = 0;

private:
    std::shared_ptr<PrintDevice> saved_device_;
    std::string saved_title_;
    TPrinterOrientation saved_orientation_ = poPortrait;
    PrintDialogResponder saved_responder_;
};

TEST_F(PrinterTest, DocumentWithPagesTitleAndOrientation) {
    TPrinter* p = Printer();
    p->SetTitle("Filter Graph");
    p->SetOrientation(poLandscape);
    EXPECT_EQ(p->PageWidth(), 7016);
    EXPECT_EQ(p->PageHeight(), 4961);
    p->BeginDoc();
    EXPECT_TRUE(p->Printing());
    EXPECT_EQ(p->PageNumber(), 1);
    p->Canvas()->TextOut(10, 10, "page one");
    p->NewPage();
    EXPECT_EQ(p->PageNumber(), 2);
    p->Canvas()->MoveTo(0, 0);
    p->Canvas()->LineTo(100, 100);
    p->EndDoc();
    EXPECT_FALSE(p->Printing());

    ASSERT_EQ(recorder->documents.size(), 1u);
    const auto& doc = recorder->documents[0];
    EXPECT_EQ(doc.job.title, "Filter Graph");
    EXPECT_EQ(doc.job.orientation, poLandscape);
    EXPECT_TRUE(doc.ended);
    ASSERT_EQ(doc.pages.size(), 2u);
    ASSERT_EQ(doc.pages[0].size(), 1u);
    EXPECT_EQ(doc.pages[0][0].text, "page one");
    ASSERT_EQ(doc.pages[1].size(), 2u);
    EXPECT_EQ(doc.pages[1][1].op, CanvasOp::LineTo);
}

TEST_F(PrinterTest, PrinterStateErrors) {
    TPrinter* p = Printer();
    EXPECT_THROW(p->NewPage(), EPrinter);
    EXPECT_THROW(p->EndDoc(), EPrinter);
    p->BeginDoc();
    EXPECT_THROW(p->BeginDoc(), EPrinter);
    EXPECT_THROW(p->SetOrientation(poLandscape), EPrinter) << "orientation is fixed while printing";
    EXPECT_THROW(p->SetDevice(nullptr), EPrinter);
    p->Abort();
    EXPECT_TRUE(p->Aborted());
    EXPECT_TRUE(recorder->documents.back().aborted);
    p->SetDevice(nullptr);
    EXPECT_THROW(p->BeginDoc(), EPrinter) << "no printer";
    EXPECT_EQ(p->PageWidth(), 0);
}

TEST_F(PrinterTest, PrinterCanvasConvertsPointsAtThePrintersResolution) {
    TCanvas* c = Printer()->Canvas();
    EXPECT_EQ(c->PixelsPerInch(), 600);
    TFont memo_font;  // a control's font: MS Sans Serif, 8 points at 96
    c->Font()->Assign(memo_font);
    EXPECT_EQ(c->Font()->Size(), 8);
    c->Font()->SetSize(11);
    EXPECT_EQ(c->Font()->Height(), -92);  // 11 * 600 / 72 = 91.67
    EXPECT_EQ(c->Font()->Name(), "MS Sans Serif");

    // A window's canvas pointed at the printer keeps converting at 96: the painters scale
    // their font sizes to the page themselves.
    TForm window(nullptr);
    Printer()->BeginDoc();
    window.Canvas()->SetHandle(Printer()->Canvas()->Handle());
    window.Canvas()->Font()->SetSize(11);
    EXPECT_EQ(window.Canvas()->Font()->Height(), -15);
    window.Canvas()->TextOut(0, 0, "x");
    Printer()->EndDoc();
    ASSERT_EQ(recorder->documents.back().pages.size(), 1u);
    EXPECT_EQ(recorder->documents.back().pages[0][0].font.height, -15);
}

TEST_F(PrinterTest, CanvasLeftOnThePrinterAfterEndDocIsHarmless) {
    TCanvas shared;
    Printer()->BeginDoc();
    shared.SetHandle(Printer()->Canvas()->Handle());
    shared.LineTo(50, 50);
    Printer()->EndDoc();
    shared.LineTo(80, 80);  // after the document: goes nowhere
    shared.TextOut(0, 0, "late");
    EXPECT_GT(shared.TextWidth("late"), 0);
    ASSERT_EQ(recorder->documents.size(), 1u);
    ASSERT_EQ(recorder->documents[0].pages.size(), 1u);
    EXPECT_EQ(recorder->documents[0].pages[0].size(), 1u);
    // The next document starts clean.
    Printer()->BeginDoc();
    Printer()->EndDoc();
    EXPECT_TRUE(recorder->documents[1].pages[0].empty());
}

TEST_F(PrinterTest, PrintDialogAsksTheResponder) {
    TPrintDialog dialog(nullptr);
    answer = false;
    EXPECT_FALSE(dialog.Execute());
    answer = true;
    auto other = std::make_shared<RecordingPrintDevice>(300);
    chosen = other;
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(Printer()->Device(), other);
    EXPECT_EQ(Printer()->Canvas()->PixelsPerInch(), 300);
}

TEST_F(PrinterTest, PrintDialogWithNobodyToAskIsCancelled) {
    const PrintDialogResponder responder = set_print_dialog_responder(nullptr);
    const PrintDialogResponder runner = set_print_dialog_runner(nullptr);
    TPrintDialog dialog(nullptr);
    EXPECT_FALSE(dialog.Execute());
    set_print_dialog_runner(runner);
    set_print_dialog_responder(responder);
}

// ---- the text panel ----------------------------------------------------------------------

// Prints a memo's lines the way the program prints its text panels: portrait, title "Filter
// Netlist", 11-point memo font at the printer's resolution, first line at H·20/721, left
// margin W·20/1024, a step of H·12/721, a new page after every 56th line once more follow.
void print_text_panel(TMemo& memo) {
    TPrintDialog dialog(nullptr);
    if (!dialog.Execute()) return;
    TPrinter* p = Printer();
    p->SetOrientation(poPortrait);
    p->SetTitle("Filter Netlist");
    p->BeginDoc();
    const int h = p->PageHeight();
    const int w = p->PageWidth();
    int y = h * 20 / 721;
    const int x = w * 20 / 1024;
    p->Canvas()->Font()->Assign(*memo.Font());
    p->Canvas()->Font()->SetSize(11);
    const int count = memo.Lines()->Count();
    for (int i = 0; i < count; ++i) {
        p->Canvas()->TextOut(x, y, memo.Lines()->Strings(i));
        if (i > 0 && i % 56 == 0 && i + 1 < count) {
            p->NewPage();
            y = h * 20 / 721;
        } else {
            y += h * 12 / 721;
        }
    }
    p->EndDoc();
}

std::string line_text(int i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "R%d 1 2 %d.5E+03 netlist line %03d", i + 1, i + 7, i);
    return buf;
}

class TextPanel : public PrinterTest {
protected:
    void SetUp() override {
        PrinterTest::SetUp();
        form = std::make_unique<TForm>(nullptr);
        memo = new TMemo(form.get());
        memo->SetParent(form.get());
        memo->Font()->SetName("Courier");
    }
    void fill(int lines) {
        memo->Lines()->BeginUpdate();
        for (int i = 0; i < lines; ++i) memo->Lines()->Add(line_text(i));
        memo->Lines()->EndUpdate();
    }
    std::unique_ptr<TForm> form;
    TMemo* memo = nullptr;
};

TEST_F(TextPanel, FiftySevenLinesOnTheFirstPageTheRestAfter) {
    fill(58);
    print_text_panel(*memo);
    ASSERT_EQ(recorder->documents.size(), 1u);
    const auto& doc = recorder->documents[0];
    EXPECT_EQ(doc.job.title, "Filter Netlist");
    EXPECT_EQ(doc.job.orientation, poPortrait);
    ASSERT_EQ(doc.pages.size(), 2u);
    ASSERT_EQ(doc.pages[0].size(), 57u);
    ASSERT_EQ(doc.pages[1].size(), 1u);
    const int h = 7016;
    const int w = 4961;
    for (int i = 0; i < 57; ++i) {
        const CanvasCall& c = doc.pages[0][static_cast<std::size_t>(i)];
        EXPECT_EQ(c.text, line_text(i));
        EXPECT_EQ(c.args, (std::vector<int>{w * 20 / 1024, h * 20 / 721 + i * (h * 12 / 721)}));
        EXPECT_EQ(c.font.height, -92);
        EXPECT_EQ(c.font.name, "Courier");
    }
    EXPECT_EQ(doc.pages[1][0].text, line_text(57));
    EXPECT_EQ(doc.pages[1][0].args[1], h * 20 / 721);
}

TEST_F(TextPanel, CancelledDialogPrintsNothingAndEmptyMemoAnEmptyDocument) {
    answer = false;
    fill(3);
    print_text_panel(*memo);
    EXPECT_TRUE(recorder->documents.empty());
    answer = true;
    memo->Lines()->Clear();
    print_text_panel(*memo);
    ASSERT_EQ(recorder->documents.size(), 1u);
    ASSERT_EQ(recorder->documents[0].pages.size(), 1u);
    EXPECT_TRUE(recorder->documents[0].pages[0].empty());
}

// Runs a poppler tool with an argument vector and returns what it printed.
std::string run_tool(const QString& program, const QStringList& args) {
    QProcess proc;
    proc.start(program, args);
    if (!proc.waitForFinished(30000) || proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << proc.readAllStandardError().toStdString();
        return {};
    }
    return proc.readAllStandardOutput().toStdString();
}

// The value of a "Name:   value" line of pdfinfo.
std::string info_field(const std::string& info, const std::string& name) {
    const std::size_t at = info.find(name + ":");
    if (at == std::string::npos) return {};
    std::size_t begin = info.find_first_not_of(' ', at + name.size() + 1);
    const std::size_t end = info.find('\n', at);
    return begin == std::string::npos || begin > end ? std::string{} : info.substr(begin, end - begin);
}

TEST_F(TextPanel, TwoPagePrintoutBecomesAPdfWithSelectableTextAndNoImage) {
    // A folder of this test's own: a suite run beside this one never shares or removes the file.
    const calvera::platform::testing::TempTree folder;
    ASSERT_FALSE(folder.root().empty());
    const std::string path = folder.path("calvera_text_panel_test.pdf");
    chosen = make_pdf_print_device(path);
    fill(60);
    print_text_panel(*memo);
    const QString file = QString::fromStdString(path);
    ASSERT_TRUE(QFile::exists(file));

    const std::string info = run_tool("pdfinfo", {file});
    EXPECT_EQ(info_field(info, "Pages"), "2") << info;
    EXPECT_EQ(info_field(info, "Title"), "Filter Netlist") << info;

    const std::string page1 = run_tool("pdftotext", {"-layout", "-f", "1", "-l", "1", file, "-"});
    const std::string page2 = run_tool("pdftotext", {"-layout", "-f", "2", "-l", "2", file, "-"});
    for (int i = 0; i < 57; ++i) EXPECT_NE(page1.find(line_text(i)), std::string::npos) << "page 1 lacks line " << i;
    for (int i = 57; i < 60; ++i) {
        EXPECT_EQ(page1.find(line_text(i)), std::string::npos) << "line " << i << " belongs on page 2";
        EXPECT_NE(page2.find(line_text(i)), std::string::npos) << "page 2 lacks line " << i;
    }
    // The lines come out in order, top to bottom.
    EXPECT_LT(page1.find(line_text(0)), page1.find(line_text(56)));

    // No picture of the page: the images list has only its two header lines, and the file
    // has no image object at all.
    const std::string images = run_tool("pdfimages", {"-list", file});
    EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << images;
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains("/Subtype /Image"));

    // The font is embedded, so the text shows and selects the same everywhere.
    const std::string fonts = run_tool("pdffonts", {file});
    EXPECT_NE(fonts.find("LiberationMono "), std::string::npos) << fonts;
    EXPECT_NE(fonts.find(" yes "), std::string::npos) << fonts;  // embedded
}

TEST_F(TextPanel, LinesAndShapesPrintAsVectors) {
    const calvera::platform::testing::TempTree folder;
    ASSERT_FALSE(folder.root().empty());
    const std::string path = folder.path("calvera_graph_page_test.pdf");
    Printer()->SetDevice(make_pdf_print_device(path));
    Printer()->SetOrientation(poLandscape);
    Printer()->SetTitle("Filter Graph");
    Printer()->BeginDoc();
    TCanvas* c = Printer()->Canvas();
    const int w = Printer()->PageWidth();
    const int h = Printer()->PageHeight();
    c->Pen()->SetWidth(w / 1024);
    c->Rectangle(w / 10, h / 10, w * 9 / 10, h * 9 / 10);
    c->Arc(0, 0, w / 2, h / 2, 0, 0, 0, 0);
    c->Font()->SetSize(12);
    c->TextOut(w / 5, h / 5, "Magnitude (dB)");
    Printer()->EndDoc();
    EXPECT_NE(run_tool("pdftotext", {QString::fromStdString(path), "-"}).find("Magnitude (dB)"), std::string::npos);
    const std::string images = run_tool("pdfimages", {"-list", QString::fromStdString(path)});
    EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << images;
    QFile raw(QString::fromStdString(path));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_LT(raw.size(), 100 * 1024) << "a vector page is small";
}

TEST_F(TextPanel, AbortedPdfDocumentLeavesNoFile) {
    const calvera::platform::testing::TempTree folder;
    ASSERT_FALSE(folder.root().empty());
    const std::string path = folder.path("calvera_aborted_test.pdf");
    Printer()->SetDevice(make_pdf_print_device(path));
    Printer()->BeginDoc();
    Printer()->Canvas()->TextOut(0, 0, "never");
    Printer()->Abort();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

}  // namespace
