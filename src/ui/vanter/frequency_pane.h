#pragma once
// TVanterFreq: the design panel's frequency pane, a skin over the response graph the panel
// follows (`FreqWindow`, a hidden TFreqGraf). Its controls bear the graph window's names; a
// click on one is passed on to the window's control of the same name, and the panel's
// MirrorFreqPane copies the window's decisions back (ui/vanter/frequency_pane.cpp). The pane
// stays hidden in the panel's layout; its mirroring keeps it in step all the same.
#include "platform/controls.h"

class TVanterFreq : public TFrame {
public:
    explicit TVanterFreq(TComponent* owner);

    TCheckBox *smith, *polar, *cart, *Ygrid, *Zgrid, *mag, *Deg, *phase, *delay, *Base, *dB;
    TButton *print, *copy, *limits, *Text, *Exit;
    TGroupBox* DataBox;
    TMemo* DataText;
    TButton *PrintDat, *CopyDat, *SaveDat, *Close1;
    TButton* Save;  // "Freeze": no handler, hidden by every mirroring
    TImage *Line, *Note, *Monte;

    // "Text": the window fills and shows, or hides, its text box; the pane follows at once.
    void TextClick(TObject* Sender);
    // The layout: the frame at the result view's size, the graph filling it, the text box to the
    // bottom, the command buttons and the option boxes along the top. A failure is reported once
    // (failure point 110201) and the later steps are skipped.
    void FrameResize(TObject* Sender);
    // The image the response window draws on (the panel's GrafPaint); its mouse events go to the
    // window: a press (a right press then draws the graph again), moves while the cursor readout
    // shows, the release.
    void AttachPicture(TImage* picture);
    void GrafPaintMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void GrafPaintMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void GrafPaintMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

private:
    TImage* picture_ = nullptr;
    bool laying_out_ = false;
};

namespace calvera::ui {

// The image of the main window panel's frequency view that `window` uses in the design panel's
// mode ("GrafPaint" the graph, "Note" and "Line" the cursor readout), or null when `window` is
// not the panel's response graph or the panel's mode is off: it then uses its own.
TImage* panel_graph_image(const TForm* window, const char* name);

}  // namespace calvera::ui
class TVanterBasic;
namespace calvera::ui {
// The panel's response graph takes the frequency view's "Monte" image as the picture of both
// its graph records (its buffer image in the panel's mode); nothing without a graph or a view.
void give_panel_buffer_image(TVanterBasic& panel);

}  // namespace calvera::ui
