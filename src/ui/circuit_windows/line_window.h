#pragma once
// TCirTline: the distributed filter window ("Distributed Filter n", "Distributed Matching
// Network n"). It keeps five line blocks of one design: the lossless base, the working design
// in its plain and balanced views, and an as-synthesised copy of each. Its set-up reads the
// substrate from the line page and realises the variant the synthesis command names; every
// paint chooses the working and reference block ("Balance") and has the distributed painter
// draw them as a schematic or, with "Layout View", as the physical layout.
//
// The window's rules that need no window are in circuit/lines/window_rules.h.
#include <array>
#include <cstdint>
#include <memory>

#include "circuit/copy.h"
#include "platform/controls.h"

class TFreqGraf;
class TLandingFrame;
class TOrvexpage;
struct transline;
class TSonnetOptions;

// The variant and the window slot the next set-up of a distributed window takes (0..8); set by
// the commands that run the set-up, as the lumped window's pair.
inline constinit int pending_circuit_variant = 0;
inline constinit int pending_line_window_number = 0;

// The controls of the "Coupled Resonator Parameters" box, owned by `owner` inside `box`: the
// window's and the design panel's distributed view carry the same ones (names, kinds, texts,
// items, first states). The results in the order of the window's members.
struct resonator_box_controls {
    TLabel *ResContxt1, *ResContxt2, *ResContxt3, *HairContxt, *HairContxt2;
    TEdit *ResCon, *HairCon;
    TScrollBar *ResConTab, *HairConTab;
    TButton* ReRes;
    TRadioGroup *ResCup, *ResType;
    TCheckBox *EndCup, *ParCup, *ParEqu;
};
resonator_box_controls build_resonator_box(TComponent* owner, TWinControl* box);
inline constexpr int resonator_box_width = 250;
inline constexpr int resonator_box_height = 170;

class TCirTline : public TForm {
public:
    explicit TCirTline(TComponent* owner);
    ~TCirTline() override;

    // ---- the window's own fields
    std::uint8_t Printing = 0;       // the mouse handlers do nothing while set
    int WindowNumber = 0;            // slot in the main window's table; a frozen copy keeps its source's
    std::array<int, 4> PagePlacement{-10000, -10000, -10000, -10000};  // items 2, 3: the export page's top, left
    std::uint8_t CopyInProgress = 0; // Freeze fills this window: its option handlers store nothing
    std::uint8_t PanelMirroring = 0;  // the design panel copies this window: lay out, draw nothing
    std::uint8_t Exported = 0;       // a host export with a physical medium succeeded (orvex_exported)
    TRef<TOrvexpage> OrvexPage;
    TRef<TSonnetOptions> SonnetPage;
    // The response graphs the design panel attaches to its view window (owned by the main window).
    TRef<TFreqGraf> FreqGraph, SparamGraph;
    ::copy Selection;                // the rubber band
    std::uint8_t Building = 0;       // the set-up runs: RefreshViews does nothing
    std::uint8_t Creating = 0;       // the set-up runs: show and resize do nothing
    int LastWindowState = 0;

    // ---- the five blocks, on the heap (each is large)
    transline& trn_bas() { return *blocks_[0]; }
    transline& trn() { return *blocks_[1]; }
    transline& trnb() { return *blocks_[2]; }
    transline& trn_def() { return *blocks_[3]; }
    transline& trn_defb() { return *blocks_[4]; }
    const transline& block(int i) const { return *blocks_[static_cast<std::size_t>(i)]; }
    // The blocks "Balance" chooses: working and reference; base is always trn_bas.
    transline* Working = nullptr;
    transline* Reference = nullptr;
    transline* Base = nullptr;
    void SelectLayoutView();
    transline* WorkingBlock();
    transline* ReferenceBlock();
    transline* BaseBlock();
    // transline::clear on all five blocks.
    void ClearBlocks();
    // The setup reported a substrate refusal: the window holds no design of this run.
    bool SetupRefused = false;

    // ---- controls (form names)
    TButton *Print, *NetList, *Freeze, *Frequency, *Sparam;
    TButton *Copy, *MCarlo, *ResDef1, *Time, *Impedance;
    TButton *Annote, *Edit, *Zout, *Reflect, *Roout, *Exit, *Tavikdirect, *CSTdirect;
    TComboBox* ExportFil;
    TEdit* SigDig;
    TLabel* SigDigtxt;
    TCheckBox *Zoom, *Balance, *Acomp, *Reso, *Layout;
    TRadioButton *Dispq, *Dispr;
    TScrollBar* ScrollBar;
    TGroupBox *NetBox, *AnnoteBox, *ResBox;
    TMemo* DataNet;
    TButton *PrintNet, *CopyNet, *SaveNet, *CloseNet, *Comp;
    TEdit *Annote1, *Annote2;
    TButton *OKannote, *ClearAnnote, *CancelAnnotate;
    // "Sonnet Matching Network Export Option": the load model of a matching network's Sonnet export.
    TGroupBox* SonExportOpt;
    TRadioGroup* SonExpOpt;
    TLabel *SonExpNote1, *SonExpNote2;
    TButton* SonExpOK;
    // The partner-information frame shown when an export needs a program that is not there.
    TLandingFrame* LandingFrame1;
    // Inside ResBox: the coupled-resonator values. The window keeps what is entered (the design
    // panel's view passes its entries on and copies them back); no computation reads them.
    resonator_box_controls Res;

    // ---- events and commands
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormPaint(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void ZoomClick(TObject* Sender);
    void SigDigChange(TObject* Sender);
    void AcompClick(TObject* Sender);
    void LayoutClick(TObject* Sender);
    void BalanceClick(TObject* Sender);
    void DispqClick(TObject* Sender);
    void DisprClick(TObject* Sender);
    void ScrollBarScroll(TObject* Sender);
    void ExitClick(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void CopyClick(TObject* Sender);
    void printClick(TObject* Sender);
    // The C key copies the drawing from the form and every control that takes no text; in an
    // edit the letter is typed and nothing is copied.
    void ControlKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void FormKeyPress(TObject* Sender, char32_t& Key);
    void AnnoteKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void NetListClick(TObject* Sender);
    void PrintNetClick(TObject* Sender);
    void CopyNetClick(TObject* Sender);
    void SaveNetClick(TObject* Sender);
    void CloseNetClick(TObject* Sender);
    void AnnotateClick(TObject* Sender);
    void OKannoteClick(TObject* Sender);
    void ClearAnnoteClick(TObject* Sender);
    void CancelAnnotateClick(TObject* Sender);
    // "Freeze": a value copy of this window in the main window's frozen table, never refilled.
    void SaveClick(TObject* Sender);
    // The Export list and its helpers.
    void ExportFilChange(TObject* Sender);
    void TavikClick(TObject* Sender);
    void TavikdirectClick(TObject* Sender);
    void SonExpOptClick(TObject* Sender);
    void SonExpOKClick(TObject* Sender);
    void UpdateResonatorPanel();
    void InvalidateResponses(int all);
    void RefreshViews(int all);
    // The export controls show only while neither panel is open.
    void ApplyPanelRule();
    void ApplyHints(bool on);

private:
    bool set_up();
    bool build_design();
    void restore_options();
    void paint_window();
    void resize_window();
    // The netlist panel covers the resonator box where it would reach it; the annotation box
    // ends before it.
    void fit_boxes_beside_resonators();
    void draw(bool print, bool copy);
    void copy_window_to(TCirTline& f);
    // The partner frame with one of its boxes, at the left edge below `above`.
    void show_partner_box(TGroupBox* box, const TControl* above);
    void show_host_information();
    // Whether a program is registered for Sonnet projects; shows the partner frame's Sonnet
    // box or the repair notice when not.
    bool sonnet_registered();
    void sonnet_setup();
    void sonnet_direct();
    void import_tuned();
    std::array<std::unique_ptr<transline>, 5> blocks_;
};
