#pragma once
// The one-page design panel `MainBasic` that the main window and the settings dialog each hold.
//
// On the main window the "Vanter" menu switches the window to this panel and back
// (TMain::VanterPanelClick, ui/vanter/panel_launch.cpp): the panel shows the requirement editors
// of the current class, the topology list of the current implementation, and the shape, band
// and implementation buttons. Enter in an editor checks the requirements and writes them, with
// the chosen topology, into the main window's controls, whose own handlers store the design
// (ui/vanter/panel_rules.cpp). The panel keeps no design value of its own.
//
// On the settings dialog the same frame edits the start-up settings: its buttons then act on
// the dialog and nothing is designed.
//
// Every control is created from one table (vanter_panel.cpp) with its name, kind, parent,
// caption, hint and design geometry; the layout pass (FrameResize) places them from that
// geometry and the current result-window size (vanter/panel_layout.h).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/controls_extra.h"
#include "platform/controls_grids.h"
#include "platform/forms.h"
#include "vanter/panel_state.h"
#include "vanter/topology_hover.h"
#include "vanter/topology_lists.h"

namespace calvera::ui {
class ControlSet;
}
class TVanterStrate;
class TFreqGraf;

class TVanterBasic : public TFrame {
public:
    explicit TVanterBasic(TComponent* owner);

    // ---- tool bar: shape buttons, band buttons, update
    TPanel* ToolsBasic = nullptr;
    TPanel* Shape_Panel = nullptr;
    TPanel* HiLoPassPanel = nullptr;
    TSpeedButton* Butter_Basic = nullptr;
    TSpeedButton* Cheb1_Basic = nullptr;
    TSpeedButton* Cheb2_Basic = nullptr;
    TSpeedButton* Elliptic_Basic = nullptr;
    TSpeedButton* Bessel_Basic = nullptr;
    TSpeedButton* LoPas_But = nullptr;
    TSpeedButton* HiPas_But = nullptr;
    TSpeedButton* BPass_But = nullptr;
    TSpeedButton* BStop_But = nullptr;
    TSpeedButton* Update = nullptr;
    // ---- implementation buttons and substrate
    TPanel* ImpPanel = nullptr;
    TSpeedButton* BaseLumped = nullptr;
    TSpeedButton* BaseDistrib = nullptr;
    TSpeedButton* BaseActive = nullptr;
    TSpeedButton* BaseSwCap = nullptr;
    TSpeedButton* BaseDigital = nullptr;
    TSpeedButton* SetSub = nullptr;

    // ---- the requirement editors
    TValueListEditor* Requirements = nullptr;     // rows 1, 2 attenuations; from 3 the implementation's rows
    TValueListEditor* RequireSav = nullptr;       // hidden store of every implementation's rows (25 rows)
    TValueListEditor* LowPassRequire = nullptr;
    TValueListEditor* HighPassRequire = nullptr;
    TValueListEditor* BandPassRequire = nullptr;
    TValueListEditor* BandStopRequire = nullptr;
    // ---- order, options, graph range
    TCheckBox* ForceOrder = nullptr;
    TCheckBox* ETOptimize = nullptr;
    TCheckBox* ViewGroup = nullptr;
    TCheckBox* LinFreq = nullptr;
    TCheckBox* AutoFreq = nullptr;
    TCheckBox* Anofirst = nullptr;
    TCheckBox* SwParallel = nullptr;
    TEdit* BasOrd = nullptr;
    TScrollBar* BasOrdTab = nullptr;
    TButton* Zeros = nullptr;
    TEdit* FIRtaps = nullptr;
    TScrollBar* FIRtapsTab = nullptr;
    TEdit* Minf = nullptr;
    TEdit* Maxf = nullptr;
    TButton* ApplyFreq = nullptr;
    TMemo* OptionsFreq = nullptr;
    // ---- topology lists, their pictures and notes
    TListBox* TopoCirSelect = nullptr;
    TListBox* TopoTrnSelect = nullptr;
    TListBox* TopoActSelect = nullptr;
    TListBox* TopoSwtSelect = nullptr;
    TListBox* TopoDigSelect = nullptr;
    TPanel* CirDisplays = nullptr;
    TPanel* TrnDisplays = nullptr;
    TPanel* ActDisplays = nullptr;
    TPanel* DigDisplays = nullptr;
    TPanel* LowButMinInd = nullptr;
    TPanel* MemoCirPanel = nullptr;
    TPanel* MemoTrnPanel = nullptr;
    TPanel* MemoActPanel = nullptr;
    TPanel* MemoSwtPanel = nullptr;
    TPanel* MemoDigPanel = nullptr;
    // ---- labels
    TLabel* FilTopo = nullptr;  // the hovered row's name above the picture area
    TLabel* VanterLabel = nullptr;
    TLabel* TM = nullptr;
    TLabel* AdvLabel = nullptr;
    // The view frames: bare frames of one result-window size until the views are built.
    TFrame* CirFrame = nullptr;
    TFrame* TrnFrame = nullptr;
    TFrame* ActFrame = nullptr;
    TFrame* DigFrame = nullptr;
    TFrame* FreqFrame = nullptr;

    // The paint boxes of the view frames: the panel's hidden result windows draw into them
    // (ui/vanter/panel_targets.h); each fills its frame.
    TImage* CirPaint = nullptr;
    TImage* TrnPaint = nullptr;
    TImage* ActPaint = nullptr;
    TImage* DigPaint = nullptr;
    TImage* GrafPaint = nullptr;
    // The scroll bars along the bottom of the lumped, distributed and active view frames (each
    // owned by its frame and named "ScrollBar"): they pan a drawing wider than the view.
    TScrollBar* CirScroll = nullptr;
    TScrollBar* TrnScroll = nullptr;
    TScrollBar* ActScroll = nullptr;
    // The response graph the frequency pane stands for, owned by the main window (none until a
    // view window with a graph exists), and the pane's copy guard.
    TRef<TFreqGraf> FreqWindow;
    std::uint8_t MirroringFreq = 0;

    // Set by the settings dialog on its own panel: the buttons then act on the dialog.
    bool InSettingsDialog = false;
    // The implementation the buttons last chose (only ever set on the dialog's panel).
    bool lumped = false, distributed = false, active = false, switched_cap = false, digital = false;

    // The list snapshot: the design state the topology lists were last built for.
    int snapshot_type = 0;
    bool snapshot_low_pass = false, snapshot_high_pass = false, snapshot_band_pass = false,
         snapshot_band_stop = false;
    bool snapshot_zeros = false;
    bool snapshot_lumped = false, snapshot_distributed = false, snapshot_active = false,
         snapshot_switched_cap = false, snapshot_digital = false;
    bool snapshot_line_type = false;
    // Set by the design-file reader while it reopens a design in the panel: the "Vanter" switch
    // then keeps the loaded design, its windows and the list selections (ui/vanter/panel_restore.h).
    std::uint8_t opened_by_file = 0;

    // The result-window slot the panel's active view shows (-1 none), the standard topology-list
    // height, the hovered rows, the switched-capacitor or digital list last shown, the substrate
    // dialog the panel opened.
    int ActiveWindowSlot = -1;
    int topo_list_height = 0;
    int hover_row = 0, last_hover_row = 0;
    TListBox* topo_list = nullptr;
    TRef<TVanterStrate> substrate_dialog;

    // ---- buttons: implementation (run whatever the guard bytes), shape and class (return while
    // either updating-controls byte is set)
    void BaseLumpedClick(TObject* Sender);
    void BaseDistribClick(TObject* Sender);
    void BaseActiveClick(TObject* Sender);
    void BaseSwCapClick(TObject* Sender);
    void BaseDigitalClick(TObject* Sender);
    void Bessel_BasicClick(TObject* Sender);
    void Butter_BasicClick(TObject* Sender);
    void Cheb1_BasicClick(TObject* Sender);
    void Cheb2_BasicClick(TObject* Sender);
    void Elliptic_BasicClick(TObject* Sender);
    void LoPas_ButClick(TObject* Sender);
    void HiPas_ButClick(TObject* Sender);
    void BPass_ButClick(TObject* Sender);
    void BStop_ButClick(TObject* Sender);
    void UpdateClick(TObject* Sender);
    // "Substrate Setup": opens the panel's substrate dialog (ui/vanter/substrate_dialog.cpp).
    void SetSubClick(TObject* Sender);
    // ---- the topology previews (ui/vanter/topology_hover.cpp): while the pointer is over a
    // list, the row under it turns silver, its name shows in FilTopo and its picture and
    // description come to the front; leaving hides them.
    void TopoCirSelectMouseEnter(TObject* Sender);
    void TopoCirSelectMouseLeave(TObject* Sender);
    void TopoCirSelectMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void TopoTrnSelectMouseEnter(TObject* Sender);
    void TopoTrnSelectMouseLeave(TObject* Sender);
    void TopoTrnSelectMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void TopoActSelectMouseEnter(TObject* Sender);
    void TopoActSelectMouseLeave(TObject* Sender);
    void TopoActSelectMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    // The switched-capacitor list's handlers run the digital list's, which act on topo_list.
    void TopoSwtSelectMouseEnter(TObject* Sender);
    void TopoSwtSelectMouseLeave(TObject* Sender);
    void TopoSwtSelectMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void TopoSwtSelectMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void TopoDigSelectMouseEnter(TObject* Sender);
    void TopoDigSelectMouseLeave(TObject* Sender);
    void TopoDigSelectMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void TopoDigSelectMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // ---- the implementation options under the lists
    void ETOptimizeClick(TObject* Sender);
    void ZerosClick(TObject* Sender);
    void AnofirstClick(TObject* Sender);
    void SwParallelClick(TObject* Sender);
    void FIRtapsTabChange(TObject* Sender);
    void FIRtapsChange(TObject* Sender);
    void FIRtapsKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    // The spinner position the taps' last step saw (one per panel, as for the order spinner).
    int fir_taps_spin_position = 0;
    // ---- the help column (ui/vanter/panel_help.cpp): the videos and the tutorial open where
    // the program installs them (a notice names one that is not installed), the web labels and
    // the logo open their home pages.
    void VideoImageClick(TObject* Sender);
    void VideoClick(TObject* Sender);
    void VideoPlintClick(TObject* Sender);
    void VideoPlintLinkClick(TObject* Sender);
    void HairSonClick(TObject* Sender);
    void HairSonLinkClick(TObject* Sender);
    void TutorialClick(TObject* Sender);
    void PellarinLinkClick(TObject* Sender);
    void PellarinLogoClick(TObject* Sender);
    void SonnetLinkClick(TObject* Sender);
    void SonnetLink2Click(TObject* Sender);
    void TavikLinkClick(TObject* Sender);
    void TavikLink2Click(TObject* Sender);
    // Captions, hints, link fonts and click handlers of the help column (once, when built).
    void BindHelpColumn();
    // A left-button release over a topology list re-applies the shape.
    void TopoSelectMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // Enter in a requirement editor re-applies the shape; a key release in the general editor
    // keeps its implementation rows in RequireSav.
    void RequireKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void RequirementsKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);

    // Re-runs the shape button of the current filter type, which ends in the panel update.
    void ReapplyShape();

    // The panel update (ui/vanter/panel_update.cpp): brings the main window into line with the
    // panel. Mode 0 also runs the design through `vanter_links`; mode 1 (and 2) does not.
    void VanterUpdate(int mode);
    // The view refresh (ui/vanter/view_refresh.cpp): the view window of the current
    // implementation lays itself out and draws into its frame's paint box. RefreshViews also
    // mirrors the frequency pane; both do nothing while either updating-controls byte is set.
    void VanterRefresh();
    void RefreshViews();
    // The main window's paint in panel mode: the view window of the current implementation
    // draws again, then its response graph (nothing while a view refresh runs: it has just
    // drawn).
    void RepaintView();
    // Copies the frequency pane's response graph onto the pane (nothing without one).
    void MirrorFreqPane();
    // "View Group Delay": the pane follows the other response graph of the view window.
    void ViewGroupClick(TObject* Sender);
    // Sizes each paint box to its frame and lays each frame's scroll bar along its bottom.
    void FitPaintBoxes();
    // A frame's scroll bar moved: the view draws again at the new place.
    void ViewScrollChange(TObject* Sender);
    // Hands the panel's order text to the main window's Order edit (main window's panel only).
    bool SyncOrder();
    // The update of a shape button: none while the main window is being created.
    void VanterUpdateIfIdle();
    // ---- order controls
    void ForceOrderClick(TObject* Sender);
    void BasOrdTabChange(TObject* Sender);
    void BasOrdKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    // ---- graph options
    void LinFreqClick(TObject* Sender);
    void AutoFreqClick(TObject* Sender);
    void ApplyFreqClick(TObject* Sender);
    void MinfKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void MaxfKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    // The main window's refresh steps for the panel: the implementation buttons enabled, the
    // pass-band row as attenuation or return loss, the graph-range controls.
    void RefreshButtons();
    void RefreshPassBandRow();
    void RefreshFrequencyRange();

    // The spinner position the order's last step saw.
    int order_spin_position = 0;

    // The layout pass: places every control from its design geometry and the current result-
    // window size, and sizes the panel.
    void FrameResize(TObject* Sender);
    // Shows the class editor of the current class and the topology list of the current
    // implementation, hides the others.
    void ShowCurrentChoices();

    // The five list builders: each brings its list into line with the design state and the
    // list snapshot (the lumped one in place where only "Cross Coupled" may change).
    void FillLumpedTopologies();
    void FillDistributedTopologies();
    void FillActiveTopologies();
    void FillSwitchedCapTopologies();
    void FillDigitalTopologies();
    // Records the current design state as the list snapshot.
    void RecordListSnapshot();

    // The topology picture grids (ui/vanter/panel_pictures.cpp): each family's picture panels
    // stacked at the origin of their display panel and shown, its memos over the memo host
    // (at the host's outer size, parent colour, no border, bold). The update runs the one of
    // the current implementation (LayoutCurrentPictures); nothing else changes the stacking.
    void LayoutLumpedPictures(TControl* host);
    void LayoutDistributedPictures(TControl* host);
    void LayoutActivePictures(TControl* host);
    void LayoutDigitalPictures(TControl* host);
    void LayoutCurrentPictures();
    // Draws the sketches into the picture images, the glyphs onto the buttons and the help
    // column's pictures (once, when the panel is built).
    void DrawArtwork();

    // The design state and the snapshot as the panel's rules read them.
    calvera::vanter::design_choice current_choice() const;
    calvera::vanter::list_snapshot current_snapshot() const;
    void set_snapshot(const calvera::vanter::list_snapshot& s);

    // The pass-band row's value as last converted, and the text written for it.
    long double pass_band_value = 0;
    std::string pass_band_text;

    // The row of RequireSav that holds each implementation's requirement row (from row 3 of
    // Requirements on), in the order the implementation buttons lay them out.
    static const std::vector<int>& stored_rows(int implementation);  // 0 lumped … 4 digital

private:
    calvera::ui::ControlSet* host() const;
    void choose_implementation(int implementation, const char* word);
    void update_steps(int mode);
    void apply_graph_range();
    void mark_stop_band_rows();
    void choose_type(int item);
    void choose_class(calvera::vanter::filter_class cls, TValueListEditor* editor);
    void build_controls();
    void apply_list(TListBox* list, const calvera::vanter::topology_list& content);
    // The shared steps of the topology previews.
    bool hover_blocked() const;
    void hover_enter(TListBox* list, TPanel* pictures, TPanel* memos);
    void hover_leave(TListBox* list);
    // The move step up to the row paints: the hovered row, or -1 when the step stopped.
    int hover_track(TListBox* list, int X, int Y, void (TVanterBasic::*enter)(TObject*),
                    void (TVanterBasic::*leave)(TObject*));
    void picture_step(const char* picture);
    void memo_step(const char* memo, TControl* host);
    void bring_preview(TPanel* pictures, TPanel* memos, const calvera::vanter::topology_preview& p);
};
