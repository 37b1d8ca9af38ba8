// The real program with two plain graph windows that paint through the graph plotter: the
// continuous frequency response and the s-plane of the design in the main window, each with
// "Print", "Copy" and "Limits" buttons and the mouse readout (left button: readout, right
// button: a marker), so that the plotter, its limits dialog and the readout can be tried by hand
// or under Xvfb before the graph windows exist. A test tool only; the program itself opens its
// graph windows from its display commands.
//
//     graph_page_demo [limits]     "limits" opens the limits dialog of the frequency window
#include <QApplication>
#include <QTimer>

#include <clocale>
#include <cstring>
#include <memory>
#include <string>

#include "approx/transfer_drivers.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "graph/freq_response.h"
#include "graph/pole_zero.h"
#include "ui/graphs/graph_window.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/param_from_main.h"
#include "ui/permanent_forms.h"
#include "ui/program.h"
#include "ui/main_window/result_windows.h"

namespace {

// A plain window showing one record through the plotter.
template <class T>
T* graph_window(const std::string& name, const std::string& caption, data* current, data* base, int left, int top) {
    T* f = new T(Main);
    f->SetName(name);
    f->SetCaption(caption);
    f->SetBounds(left, top, 820, 560);
    auto* note = new TImage(f);
    note->SetParent(f);
    note->SetVisible(false);
    auto* line = new TImage(f);
    line->SetParent(f);
    line->SetVisible(false);
    int x = 2;
    const int h = row_height > 1 ? row_height - 1 : 24;
    for (const char* caption_text : {"Print", "Copy", "Limits"}) {
        auto* b = new TButton(f);
        b->SetParent(f);
        b->SetCaption(caption_text);
        b->SetBounds(x, 1, 44, h);
        x += 46;
        const std::string what = caption_text;
        b->OnClick = [f, current, base, what](TObject*) {
            if (what == "Print") print_graph_window(*f, *current, *base);
            if (what == "Copy") copy_graph_window(*f, *current, *base);
            if (what == "Limits") limits_graph_window(*f, *current, *base);
        };
    }
    f->OnPaint = [f, current, base](TObject*) { paint_graph_window(*f, *current, *base); };
    f->OnResize = [f](TObject*) { f->Invalidate(); };
    f->OnMouseDown = [f, current, note, line](TObject*, TMouseButton button, TShiftState, int mx, int my) {
        current->cursor.x = mx;
        current->cursor.y = my;
        current->readout_button[0] = 1;
        current->readout_button[1] = button == mbRight;
        if (button == mbRight && current->cmarkn < data::markers - 1) ++current->cmarkn;
        current->readout_state = 1;
        show_cursor_readout(*f, note, line, *current);
        if (button == mbRight) {
            hide_cursor_readout(note, line, *current);
            f->Repaint();
        }
    };
    f->OnMouseMove = [f, current, note, line](TObject*, TShiftState, int mx, int my) {
        if (!current->readout_button[0]) return;
        current->cursor.x = mx;
        current->cursor.y = my;
        current->readout_button[1] = 0;
        show_cursor_readout(*f, note, line, *current);
    };
    f->OnMouseUp = [note, line, current](TObject*, TMouseButton, TShiftState, int, int) {
        current->readout_state = 0;
        hide_cursor_readout(note, line, *current);
    };
    return f;
}

data* frequency = nullptr;
data* frequency_base = nullptr;

void open_graphs(bool limits) {
    compute_continuous_transfer();
    // Four decades about the cut-off, as the automatic graph limits choose them.
    logdef = 1;
    minf = gs.param.cutfr / 100;
    maxf = gs.param.cutfr * 100;
    static auto current = std::make_unique<data>();
    static auto base = std::make_unique<data>();
    frequency = current.get();
    frequency_base = base.get();
    fill_param_from_main_window(current->param);
    fill_continuous_freq_response(*current);
    std::strcpy(current->caption, "Continuous Frequency Response");
    *base = *current;
    compute_continuous_pole_zero_plot();
    static auto plane_base = std::make_unique<data>(gsplane_def);

    Main->ContFreqWindow =
        graph_window<TFreqGraf>("GSfreq", "Continuous Frequency Response", current.get(), base.get(), 60, 60);
    GSplane = graph_window<TGSplane>("GSplane", "Continuous Pole Zero Plot", &gsplane, plane_base.get(), 560, 300);
    show_result_window(GSplane.get(), false);
    show_result_window(Main->ContFreqWindow.get(), false);
    if (limits) {
        QTimer::singleShot(500, [] {
            TFreqGraf* f = Main->ContFreqWindow.get();
            if (f != nullptr) limits_graph_window(*f, *frequency, *frequency_base);
        });
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const bool limits = argc > 1 && std::string(argv[1]) == "limits";
    return run_program({}, [limits] { open_graphs(limits); });
}
