#pragma once
// TVanterCir: the design panel's lumped view, a skin over the hidden lumped window that the
// panel follows (slot 0 of the main window's lumped windows). Its controls bear the window's
// names; the view holds no design data. Every action on a control goes to the window's control
// or handler of the same name, and the panel's next refresh copies the window's controls back
// (ui/vanter/lumped_view_mirror.cpp), so the view behaves as the window it stands for.
//
// The schematic is the panel's `CirPaint`, on which the window draws in panel mode, and the
// scroll bar along the bottom is the panel's `CirScroll` (named "ScrollBar"); the panel hands
// both over with `Attach`.
#include <cstdint>
#include <functional>

#include "platform/controls.h"
#include "platform/controls_grids.h"

class TCirDraw;
class TVanterBasic;

class TVanterCir : public TFrame {
public:
    explicit TVanterCir(TComponent* owner);

    // The paint box and scroll bar the panel made for the view.
    void Attach(TImage* paint, TScrollBar* bar);

    TImage* CirPaint = nullptr;
    TScrollBar* ScrollBar = nullptr;
    TLabel* SigDigtxt;
    TCheckBox *Acomps, *Acomp, *Balance2, *Zoom, *Balance, *Tubular, *Reso, *Cross, *ShMutual;
    TComboBox *AmpEqu, *PartsSel, *IndSel, *ExportFil, *Tune;
    TGroupBox* ResBox;
    TRadioGroup *TubeType, *ResCup, *CrossBox;
    TLabel *IndRangetxt, *ResContxt, *ShMutualtxt;
    TCheckBox *EndCup, *EndSwap;
    TEdit *ResCon, *SigDig;
    TButton* Recalc;
    TScrollBar* ResConTab;
    TButton *ResDef1, *Frequency, *Time, *Exit, *Impedance, *Sfil, *Ltune, *Zout, *Reflect, *Roout, *Tavik;
    TRadioButton *Dispr, *Dispq;
    TGroupBox* NetBox;
    // The netlist panel's memo and buttons bear the names of the window's text box ("DataText",
    // "PrintDat", "CopyDat", "SaveDat", "Close1").
    TMemo* DataNet;
    TButton *PrintNet, *CopyNet, *SaveNet, *CloseNet, *Comp;
    TGroupBox* SensBox;
    TLabel* AnalFreq;
    TStringGrid* DataSense;
    TButton *PrintSens, *CopySens, *SaveSens, *CloseSens, *SenseUpdate;
    TEdit* SenseFreq;
    TRadioGroup* SenseSelect;
    TCheckBox *SensedB, *SenseDeg;
    TLabel *Part_Label, *Value_Label, *SensMag_Label, *SensAng_Label, *SensGD_Label;
    TButton *Print, *Copy, *NetList, *Sparam, *Freeze, *Annote, *MCarlo, *Sensitive, *Tavikdirect, *CSTdirect;
    TGroupBox* AnnoteBox;
    TEdit *Annote1, *Annote2;
    TBitBtn *OKannote, *ClearAnnote, *CancelAnnotate;
    // The window's "Tavik Information" box, shown where an export needs a host and none is known.
    TGroupBox* TavikBox;
    TLabel* TavikBoxText;

    // ---- the frame
    void FrameResize(TObject* Sender);

    // ---- handlers that do more than pass a state or a click on (the others are rows of the
    // forwarding table in lumped_view.cpp)
    void SigDigChange(TObject* Sender);
    void ScrollBarScroll(TObject* Sender, TScrollCode Code, int& Position);
    void ResConChange(TObject* Sender);
    void ResConTabChange(TObject* Sender);
    void RecalcClick(TObject* Sender);
    void ResoClick(TObject* Sender);
    void TubularClick(TObject* Sender);
    void CrossClick(TObject* Sender);
    void Annote1Change(TObject* Sender);
    void Annote2Change(TObject* Sender);
    void CopyClick(TObject* Sender);
    void CirPaintMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void CirPaintMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void CirPaintMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // The C key on a control that takes no text copies the schematic.
    void KeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);

    // The view repaint: the window draws once with the view's canvas as its own.
    void RepaintView();

    // The window the view stands for: null when there is none.
    static TCirDraw* Window();
    // The view guard: no window, or the panel copies the window onto the view.
    static TCirDraw* GuardedWindow();
};

namespace calvera::ui {
// What the view's handlers run after passing an action on: the panel's refresh and its mode-1
// update (the handlers leave the update out while the main window shows its error strip).
struct lumped_view_follow_ups {
    std::function<void()> refresh;
    std::function<void()> update;
};
lumped_view_follow_ups& lumped_view_links();
// The lumped view's part of the panel's refresh: copies the window's controls onto the view.
void mirror_lumped_view(TVanterBasic& panel, TForm& window);
// Runs `work` with the window's canvas drawing on the view's paint box, and gives the window its
// own canvas back on every way out.
void with_view_canvas(TCirDraw& window, TImage* box, const std::function<void()>& work);
}  // namespace calvera::ui
