#pragma once
// TCirAct: the window of one synthesised active (op-amp) or switched-capacitor filter, one per
// implementation code ("Thomas 1 Active Filter" … "Ladder Switched Capacitor Filter"). It holds
// the circuit it draws, prints, copies and writes as a netlist (`Current`) and the circuit as
// synthesised (`Original`), which "Restore" brings back. The active painter draws it.
//
// The rules that need no window are in active/window_rules.h.
#include <array>
#include <cstdint>
#include <memory>

#include "active/records.h"
#include "numeric/param.h"
#include "platform/controls.h"

class TOrvexpage;

class TCirAct : public TForm {
public:
    explicit TCirAct(TComponent* owner);
    ~TCirAct() override;

    // ---- the window's own fields
    int WindowNumber = 0;                 // the implementation code the window shows
    TRef<TOrvexpage> OrvexPage;           // the host-export page, empty when none
    std::array<int, 4> PagePlacement{-10000, -10000, -10000, -10000};  // items 2, 3: the page's top, left
    poly2_init ViewInit;                  // copy of the window number's transfer-function view record
    ::copy Selection;                     // the rubber band
    std::uint8_t Creating = 0;            // the set-up runs: show and resize do nothing
    std::uint8_t Printing = 0;            // the mouse handlers do nothing while set
    std::uint8_t Frozen = 0;
    std::uint8_t PanelMirroring = 0;      // the design panel copies this window: lay out, draw nothing
    int LastWindowState = 0;
    // Response windows attached to the schematic; no command of this window attaches one.
    TRef<TForm> FreqGraph, ZinGraph, TimeGraph, TFWindow;

    // The working circuit and the circuit as synthesised or loaded (the restore source).
    Actcir& Current() { return *current_; }
    Actcir& Original() { return *original_; }
    const Actcir& Current() const { return *current_; }
    const Actcir& Original() const { return *original_; }

    // ---- controls (form names)
    TButton *print, *Copy, *Annotate, *NetList, *Monte, *Sensitive, *Save, *ResDef1;
    TButton *Frequency, *Time, *GS, *Zin, *Exit, *Tavikdirect;
    TEdit* SigDig;
    TLabel* Label1;
    TCheckBox* Zoom;
    TComboBox *PartsSel, *CapCompute, *CapSelect;
    TLabel *ResSelecttxt, *CapComputetxt, *CapsSelecttxt;
    TComboBox* ExportFil;
    TGroupBox *NetBox, *AnnoteBox, *SensBox;
    TMemo* DataNet;
    TButton *PrintNet, *CopyNet, *SaveNet, *CloseNet;
    TEdit *Annote1, *Annote2;
    TButton *OKannote, *ClearAnnote, *CancelAnnotate;
    TRadioButton *Dispr, *Dispq;
    TScrollBar* ScrollBar;
    TGroupBox* TavikBox;  // "Tavik Information": shown when an export needs a host and none is known
    TLabel* TavikBoxText;

    // ---- events
    // Sets the window up for the current implementation code (again, after a new synthesis).
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormPaint(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ScrollBarChange(TObject* Sender);

    // ---- commands
    void ZoomClick(TObject* Sender);       // "Fit"
    void SigDigChange(TObject* Sender);    // the digits, 1 to 20
    void ResDef1Click(TObject* Sender);    // "Restore"
    void ExitClick(TObject* Sender);
    // "NetList" opens the panel with the SPICE netlist of `Current`; a second click closes it
    // (with refill_netlists set it is rewritten and stays open).
    void NetListClick(TObject* Sender);
    void PrintNetClick(TObject* Sender);
    void CopyNetClick(TObject* Sender);
    void SaveNetClick(TObject* Sender);
    void CloseNetClick(TObject* Sender);
    // "Annote" opens the box with the two lines; "OK" (or Enter in a line) stores them into both
    // circuits, cut to the field on a character boundary.
    void AnnotateClick(TObject* Sender);
    void OKannoteClick(TObject* Sender);
    void ClearAnnoteClick(TObject* Sender);
    void CancelAnnotateClick(TObject* Sender);
    // "Freeze": an independent copy in the first free frozen slot, captioned " --FROZEN".
    void SaveClick(TObject* Sender);
    void printClick(TObject* Sender);
    void CopyClick(TObject* Sender);
    // The Export list and "Tavik >": with no host known the "Tavik Information" box shows; the
    // Touchstone items say that they are not available here.
    void ExportFilChange(TObject* Sender);
    void TavikdirectClick(TObject* Sender);
    // The standard-part lists ("Resis Select", "Cap Compute", "Caps Select"); the snapping of
    // values to standard parts is not built, so these change nothing.
    void PartsSelChange(TObject* Sender);
    void CapComputeChange(TObject* Sender);
    void CapSelectChange(TObject* Sender);
    // After a new synthesis of an op-amp window, the standard-part choices the user made are
    // applied again to the new circuit.
    void ReapplyStandardParts();
    // The C key copies the schematic from the form and the controls that take no text.
    void ControlKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void AnnoteKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    // The export controls show only while no panel is open.
    void ApplyPanelRule();
    // Hint switch of the window's 27 controls.
    void ApplyHints(bool on);
    // Marks the data of the attached response windows stale and repaints; an open netlist
    // panel is rewritten.
    void RefreshViews();

private:
    void set_up();
    void paint_window();
    void resize_window();
    // The scroll bar the drawing uses: the design panel's view bar for the panel's window.
    TScrollBar* drawing_scroll_bar();
    // The top of the netlist panel and the annotation box.
    int box_top() const;
    void place_net_box();
    void show_host_information();

    std::unique_ptr<Actcir> current_;
    std::unique_ptr<Actcir> original_;
};
