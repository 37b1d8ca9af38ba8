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
};
