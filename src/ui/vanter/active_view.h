#pragma once
// TVanterAct: the design panel's active view, a skin over the hidden active-circuit window in
// the panel's active slot (`ActiveWindowSlot` of the main window's panel, read anew at every
// event). Its controls bear the window's names. The panel's refresh copies the window's
// controls onto them and the window draws its schematic into the panel's `ActPaint`
// (calvera::ui::mirror_active_view); each user action here is carried back to the window, which
// does the work, and the panel is then refreshed or updated as the action asks.
#include <cstdint>

#include "platform/controls.h"

class TCirAct;
class TLandingFrame;
class TVanterBasic;

class TVanterAct : public TFrame {
public:
    explicit TVanterAct(TComponent* owner);

    TScrollBar* ScrollBar;
    TButton *print, *Copy, *Annotate, *NetList, *Sensitive, *Monte, *ResDef1;
    TButton *Frequency, *Time, *GS, *Zin, *Save, *Exit, *Tavik, *Tavikdirect, *CSTdirect;
    TComboBox *ExportFil, *PartsSel, *CapCompute, *CapSelect;
    TCheckBox* Zoom;
    TEdit* SigDig;
    TLabel *Label1, *CapComputetxt, *CapsSelecttxt;
    TStaticText* ResSelecttxt;
    TRadioButton *Dispr, *Dispq;
    TGroupBox* NetBox;
    TMemo* DataNet;
    TButton *PrintNet, *CopyNet, *SaveNet, *CloseNet;
    TGroupBox* AnnoteBox;
    TEdit *Annote1, *Annote2;
    TButton *OKannote, *ClearAnnote, *CancelAnnotate;
    TGroupBox* SensBox;
    TStringGrid* DataSense;
    TLabel* AnalFreq;
    TCheckBox *SensedB, *SenseDeg;
    TRadioGroup* SenseSelect;
    TEdit* SenseFreq;
    TButton *SenseUpdate, *PrintSens, *CopySens, *SaveSens, *CloseSens;
    TLandingFrame* LandingFrame1;

    // The frame at 86 % of the result-window width and the full height, its picture filling it.
    void FrameResize(TObject* Sender);
    // A run that shows no circuit: the tools go with the drawing (the next copy brings them back).
    void HideTools();
    // The picture the window draws on (the panel's ActPaint); its mouse events go to the window.
    void AttachPicture(TImage* picture);
    void CopyClick(TObject* Sender);
    // A scroll: the window's bar takes the position (also while a copy runs) and, unless a copy
    // runs, the window draws again.
    void ScrollBarChange(TObject* Sender);
    void ActPaintMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ActPaintMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void ActPaintMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // The C key copies the schematic from the controls that take no text; in an edit it is a letter.
    void CopyKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);

private:
    TImage* picture_ = nullptr;
    bool scrolling_ = false;
};

namespace calvera::ui {

// The slot of the active-circuit window the panel shows: for the active implementation the slot
// of the "Active Implementation" item (-1 without one), for switched capacitor the item of
// "Switched Capacitor Implementation" plus 10 (9 without one).
int panel_active_slot();
// The window in `slot` of the main window's active table; null outside the table or when empty.
TCirAct* active_slot_window(int slot);
// Copies the active window's controls onto the panel's active view (the refresh's step for the
// active and switched-capacitor views); runs the window's layout pass once in between.
void mirror_active_view(TVanterBasic& panel, TForm& window);

}  // namespace calvera::ui
