#include "ui/graphs/text_printing.h"

#include "platform/controls.h"
#include "platform/handler_guard.h"
#include "platform/printer.h"
#include "platform/system.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"

bool print_text_data(TMemo* memo, const std::string& title) {
    return print_text_data(memo, title, Main != nullptr ? Main->PrintDialog1 : nullptr);
}

bool print_text_data(TMemo* memo, const std::string& /*title*/, TPrintDialog* dialog) {
    if (memo == nullptr || dialog == nullptr || !dialog->Execute()) return false;
    TPrinter* printer = Printer();
    printer->SetOrientation(poPortrait);
    printer->SetTitle("Filter Netlist");
    printer->BeginDoc();
    // A failure while the pages are written must not leave the document begun.
    on_scope_exit end_document([&] {
        if (printer->Printing()) printer->Abort();
    });
    Sleep(100);
    const int h = printer->PageHeight();
    const int w = printer->PageWidth();
    const int top = h * 20 / 721;
    const int x = w * 20 / 1024;
    TCanvas* canvas = printer->Canvas();
    canvas->Font()->Assign(*memo->Font());
    canvas->Font()->SetSize(11);
    TStrings* lines = memo->Lines();
    const int n = lines->Count();
    int y = top;
    for (int i = 0; i < n; ++i) {
        canvas->TextOut(x, y, lines->Strings(i));
        if (i > 0 && i % 56 == 0 && i + 1 < n) {
            printer->NewPage();
            y = top;
        } else {
            y += h * 12 / 721;
        }
    }
    printer->EndDoc();
    return true;
}
