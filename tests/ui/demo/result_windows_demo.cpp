// The real program with three plain result windows opened the way the display commands open
// theirs (release pass, cascade reset, next cascade place, show), so that the Window menu and the
// two window modes can be tried by hand or under Xvfb before the graph and circuit windows
// exist. A test tool only; the program itself has no such command.
//
//     result_windows_demo [N]     N windows (1 to 9, default 3)
#include <QApplication>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <string>

#include "platform/canvas.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/program.h"
#include "ui/main_window/result_windows.h"

namespace {

// A plain form with its caption written into it, so that each window can be told apart.
template <class T>
T* plain_window(const std::string& name, const std::string& caption, TColor colour) {
    T* f = new T(Main);
    f->SetName(name);
    f->SetCaption(caption);
    f->SetColor(colour);
    f->OnPaint = [f, caption](TObject*) {
        f->Canvas()->Font()->SetSize(12);
        f->Canvas()->Brush()->SetStyle(bsClear);
        f->Canvas()->TextOut(16, 16, caption);
    };
    return f;
}

void open_windows(int count) {
    bool any = Main->AnyResultWindowVisible();
    if (!any) Main->ArrangeChildWindows(-1);
    const auto place = [&](TCustomForm* f) {
        Main->PositionChildWindow(f, any);
        any = true;
        show_result_window(f, false);
    };
    const TColor colours[] = {0xF0E0D0, 0xD0F0E0, 0xE0D0F0};
    for (int i = 0; i < count; ++i) {
        const TColor colour = colours[i % 3];
        switch (i) {
            case 0:
                Main->ContFreqWindow =
                    plain_window<TFreqGraf>("DemoFreq", "Continuous Frequency Response", colour);
                place(Main->ContFreqWindow.get());
                break;
            case 1:
                Main->ContTimeWindow = plain_window<TTimeGraf>("DemoTime", "Continuous Time Response", colour);
                place(Main->ContTimeWindow.get());
                break;
            default: {
                const std::string caption = "Lumped Filter " + std::to_string(i - 1);
                Main->CirDrawWindows[static_cast<std::size_t>(i - 1)] =
                    plain_window<TCirDraw>("DemoLumped" + std::to_string(i - 1), caption, colour);
                place(Main->CirDrawWindows[static_cast<std::size_t>(i - 1)].get());
                break;
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const int count = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 9) : 3;
    return run_program({}, [count] { open_windows(count); });
}
