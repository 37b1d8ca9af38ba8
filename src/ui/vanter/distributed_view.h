#pragma once
// TVanterTrn: the design panel's distributed view, a skin over the panel's hidden distributed
// window (slot 0 of the main window's distributed windows, read anew at each use). It carries
// the window's controls under the same names and keeps no design state: each handler passes
// the user's action on to the window's control or handler of the same name and then has the
// window draw into the view's paint box, or has the panel refresh (the window's controls
// copied back onto the view, ui/vanter/distributed_mirror.cpp) and update itself.
//
// Every handler stands still while the window's PanelMirroring byte is set (the copy onto the
// view raises the view's own events) or when there is no window.
#include <cstdint>

#include "platform/controls.h"
#include "platform/forms.h"
#include "ui/circuit_windows/line_window.h"

class TCirTline;
class TImage;
class TLandingFrame;
class TVanterBasic;

class TVanterTrn : public TFrame {
public:
    explicit TVanterTrn(TComponent* owner);

    // ---- controls (the window's names)
    TImage *Note, *Line;
    TLabel* SigDigtxt;  // "Digs"
    TGroupBox* SonExportOpt;
    TLabel *SonExpNote1, *SonExpNote2;
    TButton* SonExpOK;
    TRadioGroup* SonExpOpt;
    TGroupBox* NetBox;
    TMemo* DataNet;
    TButton *PrintNet, *CopyNet, *SaveNet, *CloseNet, *Comp;
    TGroupBox* AnnoteBox;
    TEdit *Annote1, *Annote2;
    TButton *OKannote, *ClearAnnote, *CancelAnnotate;
    TCheckBox *Reso, *Zoom, *Balance, *Acomp, *Layout;
    TScrollBar* ScrollBar;
    TEdit* SigDig;
    TRadioButton *Dispq, *Dispr;
    TButton *ResDef1, *Frequency, *Time, *Exit, *Reflect, *Save, *Roout, *Tavik, *Sparam;
    TComboBox* ExportFil;
    TGroupBox* ResBox;
    resonator_box_controls Res;
    TButton *Copy, *Print, *NetList, *Annote, *Impedance, *Zout, *Tavikdirect, *Edit, *CSTdirect;
    TLandingFrame* LandingFrame1;
    TGroupBox* SonnetBox;
    // The panel's paint box the window draws into (set by the panel when it embeds the view).
    TImage* TrnPaint = nullptr;

    // The panel embeds the view: its paint box takes the mouse handlers and lies under the
    // controls.
    void Attach(TImage* paint_box);

    // ---- the window, the guard and the follow-ups
    // The window the view stands for, or null.
    static TCirTline* Window();
    // The window when a handler may pass something on: it exists and no copy onto the view runs.
    static TCirTline* ForwardingWindow();
    // The window paints onto the view's paint box, its canvas pointed there for this paint.
    void RepaintThroughFrame(TCirTline& w);
    // The window paints, its canvas left as it is (in the panel it draws onto the view anyway).
    void PlainRepaint(TCirTline& w);
    // The panel's view refresh; its update of mode 1 unless the error strip shows; both.
    static void PanelRefresh();
    static void PanelUpdate();
    static void PanelTail();

    // ---- the display options
    void FrameClick(TObject* Sender);
    void FrameResize(TObject* Sender);
    void LayoutClick(TObject* Sender);
    void SigDigChange(TObject* Sender);
    void ZoomClick(TObject* Sender);
    void AcompClick(TObject* Sender);
    void BalanceClick(TObject* Sender);
    void DispqClick(TObject* Sender);
    void DisprClick(TObject* Sender);
    void ScrollBarScroll(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos);
    // ---- the resonator box
    void ResoClick(TObject* Sender);
    void EndCupClick(TObject* Sender);
    void ResConChange(TObject* Sender);
    void ResConTabChange(TObject* Sender);
    void ResCupClick(TObject* Sender);
    void ReResClick(TObject* Sender);
    void ResDef1Click(TObject* Sender);
    void HairConChange(TObject* Sender);
    void HairConTabChange(TObject* Sender);
    // ---- printing, copying, the netlist and the annotation
    void printClick(TObject* Sender);
    void CopyClick(TObject* Sender);
    void NetListClick(TObject* Sender);
    void AnnotateClick(TObject* Sender);
    void PrintNetClick(TObject* Sender);
    void CopyNetClick(TObject* Sender);
    void SaveNetClick(TObject* Sender);
    void CloseNetClick(TObject* Sender);
    void OKannoteClick(TObject* Sender);
    void ClearAnnoteClick(TObject* Sender);
    void CancelAnnotateClick(TObject* Sender);
    void Annote1Change(TObject* Sender);
    void Annote2Change(TObject* Sender);
    // C copies the drawing; the bar takes no text.
    void ScrollBarKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void TrnPaintMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void TrnPaintMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void TrnPaintMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // ---- the exports
    void ExportFilChange(TObject* Sender);
    void SonExpOptClick(TObject* Sender);
    void SonExpOKClick(TObject* Sender);
    void TavikdirectClick(TObject* Sender);
    void EditClick(TObject* Sender);
    void CSTdirectClick(TObject* Sender);
    // "Close" in the partner information.
    void PartnerCloseClick(TObject* Sender);
};

namespace calvera::ui {
// The refresh's copy of the distributed window's controls onto the panel's distributed view
// (nothing when the panel's view is no TVanterTrn).
void mirror_distributed_view(TVanterBasic& panel, TForm& window);
}  // namespace calvera::ui
