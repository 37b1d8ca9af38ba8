// The real program with "Pole Zero Plots" pressed once the message loop runs, for trying the
// pole-zero windows by hand or under Xvfb. A test tool only.
//
//     pole_zero_demo [digital] [polar]
#include <QApplication>

#include <clocale>
#include <string>

#include "ui/graphs/pole_zero_windows.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/program.h"
#include "ui/main_window/result_windows.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    bool digital = false, polar = false;
    for (int i = 1; i < argc; ++i) {
        digital = digital || std::string(argv[i]) == "digital";
        polar = polar || std::string(argv[i]) == "polar";
    }
    return run_program({}, [digital, polar] {
        if (digital) Main->FilImp->SetItemIndex(Main->FilImp->Items()->IndexOf("Digital"));
        (digital ? Main->Zplane : Main->Iplane)->Click();
        if (polar && GSplane.get() != nullptr) GSplane->Polar->SetChecked(true);
    });
}
