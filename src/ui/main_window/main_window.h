#pragma once
// The main window: its controls (the shared control set), menus, dialogs, the message strip,
// its creation, activation, paint, resize and close events, and the window-layout file.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/host_instance.h"
#include "platform/controls.h"
#include "platform/controls_dialogs.h"
#include "platform/controls_extra.h"
#include "ui/main_window/control_set.h"
#include "ui/main_window/entry_snapshot.h"
#include "ui/main_window/result_windows.h"

class TPrintDialog;
namespace calvera::file {
struct design_read_state;
}
class passive_run;
struct synthesis_calls;

class TMain : public TForm, public calvera::ui::ControlSet, public ResultWindowTables {
public:
    explicit TMain(TComponent* owner);
    ~TMain() override;

    // ---- form events
    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormPaint(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FirstPaintRefresh();
    void ApplyColorScheme();

    // ---- window-layout file
    void ReadWindowLayout();
    // Writes "pos.ini" from the window as it is now (the layout step of FormClose).
    bool WriteWindowLayout();

    // ---- message strip
    void ShowErrorStrip(bool show);
    // A notice in the message strip that refused a typed field, or a design rule of the
    // design-entry checks, stays only while it still holds: once the entries no longer give
    // that refusal (the field corrected, or no longer read by the design) or the rule passes on
    // the values now entered, the strip goes, so no notice of a field that is right stands
    // beside a design built from it. A later notice in the strip stays.
    void WithdrawCorrectedEntryNotice();
    // The strip goes while its first line is still `first_line` (the notice that line belongs
    // to): a later notice stays.
    void WithdrawStripNotice(const std::string& first_line);
    void ClearErrorClick(TObject* Sender);
    void ClearClick(TObject* Sender);
    void ErrorMemoMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    // ---- hints
    void ApplyShowHints(bool on);

    // ---- menu commands of this window's own part
    void ExitMClick(TObject* Sender);

    // ---- design files (design_file_commands.cpp)
    void SaveMClick(TObject* Sender);
    void SaveAsMClick(TObject* Sender);
    // Saves the design: to `path` without a dialog, or through the Save dialog when null. True
    // when written, and when the user cancelled the dialog; false when the file could not be
    // written (the old file is then untouched and last_save_error says why).
    bool save_filter_file(const char* path);
    void LoadRecentFiles();
    void AddRecentFile(const std::string& path);
    void OpenRecentFile(int slot);
    void Lumped1Click(TObject* Sender);
    void Distributed1Click(TObject* Sender);
    void Active1Click(TObject* Sender);
    void SwitchedCap1Click(TObject* Sender);
    void Digital1Click(TObject* Sender);
    void MatchingNetworks1Click(TObject* Sender);
    // File → Open: the Open dialog, then the file read as the current design.
    void OpenMClick(TObject* Sender);
    // Makes the design of a file's bytes the current design: false, with nothing changed, when
    // the file cannot be read whole (design_check.h: cut short, no design, a value no control or
    // record of the program holds); design_read_refusal then says why (design_file_reader.cpp).
    bool read_filter_file(std::string_view bytes);
    // The same from a file; false when it cannot be read whole.
    bool read_design_file(const std::string& path);
    // Why the last reading refused its file ("Line 12: Order=99999 is outside 0 … 203"); empty
    // after a reading that took its file.
    std::string design_read_refusal;
    void prepare_design_reading();
    void finish_design_reading(const calvera::file::design_read_state& state);
    // What the last reading kept for the stages after its loop.
    std::shared_ptr<const calvera::file::design_read_state> last_read_state;
    bool options_page_was_open_ = false;
    // Opens the file given on the command line at start-up; with none, resets the design.
    void open_startup_file(const std::string& path);
    // The current design has a file of its own, named by design_file_path.
    bool has_design_file = false;
    std::string design_file_path;
    std::string last_save_error;
    std::vector<TMenuItem*> recent_items;
    TMenuItem* recent_separator = nullptr;
    // ---- the Window menu and the window modes (window_modes.cpp)
    void EmbeddedWindows1Click(TObject* Sender);
    void FloatingWindows1Click(TObject* Sender);
    // The "Vanter" menu item: switches between the pages and the one-page design panel
    // (ui/vanter/panel_launch.cpp).
    void VanterPanelClick(TObject* Sender);
    void Cascade1Click(TObject* Sender);
    void TileHorrizontal1Click(TObject* Sender);
    void TileVerticle1Click(TObject* Sender);
    void MinimizeAll1Click(TObject* Sender);
    void NormalizeAll1Click(TObject* Sender);
    void CloseAll1Click(TObject* Sender);
    // The main window's bounds at the last arrangement (left, top, right, bottom).
    TRect LastBounds;

    // ---- result windows (result_windows.cpp, window_arrangement.cpp; tables in ResultWindowTables)
    // Releases the hidden windows, recomputes the cascade start and says whether any result
    // window is on screen (slot 0 of the circuit tables and the sub-windows do not count).
    bool AnyResultWindowVisible();
    void CollectActiveWindows();
    void RestoreActiveWindows();
    void ReleaseHiddenWindows();
    // Closes and frees every result window and result dialog, clears the per-window option
    // blocks and marks the results stale.
    void CloseResultWindows();
    void ComputeCascadeOrigin();
    void PositionChildWindowAt(TCustomForm* form, bool continue_run, bool recascade);
    void PositionChildWindow(TCustomForm* form, bool continue_run);
    // Rearranges every dialog and result window: 1 embed, 0 float, 3 float on top, -1 cascade,
    // -2 minimise, -3 close, -4 restore minimised ones, -5 on top while maximised (floating).
    void ArrangeChildWindows(int mode);
    void ArrangeResultWindow(TCustomForm* form, int mode);
    void ArrangeDialog(TCustomForm* form);
    // What the placement arithmetic reads of this window.
    calvera::ui::MainPlacement Placement() const;
    // The visible result windows that embedding would take, front first.
    std::vector<TCustomForm*> VisibleResultWindows();

    // ---- menus
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* FileM = nullptr;
    TMenuItem* OpenM = nullptr;
    TMenuItem* SaveM = nullptr;
    TMenuItem* SaveAsM = nullptr;
    TMenuItem* Examples1 = nullptr;
    TMenuItem* Lumped1 = nullptr;
    TMenuItem* Distributed1 = nullptr;
    TMenuItem* Active1 = nullptr;
    TMenuItem* SwitchedCap1 = nullptr;
    TMenuItem* Digital1 = nullptr;
    TMenuItem* MatchingNetworks1 = nullptr;
    TMenuItem* N4 = nullptr;
    TMenuItem* ExitM = nullptr;
    TMenuItem* OptionsM = nullptr;
    TMenuItem* OptionsPanelM = nullptr;
    TMenuItem* InitializationM = nullptr;
    TMenuItem* ColorsM = nullptr;
    TMenuItem* DataM = nullptr;
    TMenuItem* Tessaly1 = nullptr;
    TMenuItem* VanterPanel = nullptr;
    TMenuItem* WindowM = nullptr;
    TMenuItem* Cascade1 = nullptr;
    TMenuItem* TileHorrizontal1 = nullptr;
    TMenuItem* TileVerticle1 = nullptr;
    TMenuItem* MinimizeAll1 = nullptr;
    TMenuItem* NormalizeAll1 = nullptr;
    TMenuItem* CloseAll1 = nullptr;
    TMenuItem* N3 = nullptr;
    TMenuItem* FloatingWindows1 = nullptr;
    TMenuItem* EmbeddedWindows1 = nullptr;
    TMenuItem* PartsM = nullptr;
    TMenuItem* PartsList1 = nullptr;
    TMenuItem* PartsList2 = nullptr;
    TMenuItem* PartsList3 = nullptr;
    TMenuItem* HelpM = nullptr;
    TMenuItem* ContentsM = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* HelpVideos1 = nullptr;
    TMenuItem* hirdPartyVideos1 = nullptr;
    TMenuItem* EMAnalysisWithSonnet1 = nullptr;
    TMenuItem* VanterZentrixEMOptimization1 = nullptr;
    TMenuItem* PellarinSonnetTavikEMPortTuning1 = nullptr;
    TMenuItem* N2 = nullptr;
    TMenuItem* AboutM = nullptr;

    // Pop-up menus: "Clear" menus that no control uses, and the data grids' menu.
    TPopupMenu* MemoMenu = nullptr;
    std::array<TPopupMenu*, 6> PopupMenus{};  // PopupMenu1 .. PopupMenu6
    TPopupMenu* GridMenu = nullptr;

    // ---- file dialogs
    TOpenDialog* OpenDial = nullptr;
    TOpenDialog* DataDial = nullptr;
    TOpenDialog* ExampleDial = nullptr;
    TOpenDialog* TouchData = nullptr;
    TSaveDialog* SaveDial = nullptr;
    TSaveDialog* SaveData = nullptr;
    TSaveDialog* SaveCir = nullptr;
    TSaveDialog* SaveVec = nullptr;
    TSaveDialog* SonnetExportDialog = nullptr;
    TSaveDialog* DxfExportDialog = nullptr;
    TSaveDialog* TouchstoneExportDialog = nullptr;
    TPrintDialog* PrintDialog1 = nullptr;

    // ---- control refresh (main_refresh*.cpp)
    // Rebuilds every caption, item list, visibility and enabled state of the specification and
    // implementation pages from the design and derives the design codes the computation reads.
    void RefreshControls();
    // The design values taken from the controls when the window is created.
    void DeriveDesignGlobals();
    // Whether the form is an embedded-windows frame with a maximized child window.
    bool AnyMdiChildMaximized(const TCustomForm* form) const;
    void RefreshMatchingPanel();
    // Specification handlers the refresh runs (main_refresh_pending.cpp until their own work lands).
    void HiLoPassClick(TObject* Sender);
    void ZquenClick(TObject* Sender);
    void TquenClick(TObject* Sender);
    void AquenClick(TObject* Sender);
    // Set while the start-up settings are applied; the refresh returns at once meanwhile.
    bool settings_loading = false;

    // ---- start-up settings (startup_settings.cpp)
    // Brings the window to the start of a new design: modes (unless `keep_modes`), design state
    // and controls at their built-in defaults, then the option files (unless `keep_modes`) and
    // "calvera.ini" over them.
    void load_startup_settings(bool keep_modes);
    void load_startup_settings_reset_modes();

    // ---- result invalidation (result_invalidation.cpp)
    // Marks every computed result stale, re-derives the band globals from the frequency edits
    // and rebuilds the controls; does nothing while `design_busy` is set.
    void ResetDesign();
    void ClearFrequencyResults();
    void ClearPlaneResults();
    void ClearDigitalResults();
    void ClearTimeResults();
    void ClearLumpedResults();
    void ClearLineResults();
    void ClearActiveResults();
    void ClearSwitchedCapResults();
    void ClearActiveFrequencyResults();
    void ClearActiveTimeResults();
    void ClearSwitchedCapFrequencyResults();
    void ClearSwitchedCapTimeResults();
    void ClearLumpedFrequencyResults();
    void ClearLumpedTimeResults();
    void ClearLineFrequencyResults();
    void ClearLineTimeResults();

    // ---- "Pole Zero Plots" (graphs/pole_zero_command.cpp)
    void IplaneClick(TObject* Sender);
    // Set while the command runs the re-display it starts, so that it does not run itself again.
    std::uint8_t splane_guard = 0;

    // ---- "Synthesize Filter" of the lumped page (passive_command.cpp)
    void DrawCircuitClick(TObject* Sender);
    void DrawTransClick(TObject* Sender);
    // The command's exits and closing steps, which its stages reach.
    void AbandonDrawCircuit(bool savedAutoUpdate);
    void FinishDrawCircuit(bool savedAutoUpdate);
    bool CheckStopBandZeroLimit();
    // With "Complex Terminate" ticked on the lumped page: the source and load resistances taken
    // again from the tables as they stand (each side's magnitude at the cut-off, or its resistor
    // edit for a "Real" side); true when either changed, and then the design computed from the
    // old ones is forgotten as a resistor edit forgets it (`ResetDesignKeepingPrototype`).
    bool TakeComplexLumpedTerminations();
    // What new terminations make stale: the design reset twice, the prototype's cached results
    // kept valid (the terminations do not change it), the transfer functions built from it not.
    void ResetDesignKeepingPrototype();
    // The second run without "Set Src Res" calls the synthesis the first one called.
    void RetryWithoutSourceSearch(passive_run& run, const synthesis_calls& calls, bool savedLowPass, bool savedHighPass,
                                  bool savedEqualize);

    // ---- "Synthesize Filter" of the active and switched-capacitor pages (active_command.cpp)
    void DrawActiveClick(TObject* Sender);
    // The "Active Implementation" and "Switched Capacitor Implementation" choices: the controls
    // are rebuilt, and with them the implementation code the command reads.
    void ActTypeClick(TObject* Sender);

    // ---- automatic re-synthesis (auto_resynthesis.cpp)
    // With automatic updates on, each runs the synthesis command of its implementation again for
    // the visible result windows of that implementation (the lumped and line ones mark their
    // results stale first, on every call); the switched-capacitor one regraphs every display
    // first. The edit variants give the edit its focus and caret back when a notice appeared.
    void AutoResynthLumped();
    void AutoResynthLine();
    void AutoResynthActive();
    void AutoResynthSwitchedCap();
    void AutoResynthLumpedFromEdit(TEdit* edit);
    void AutoResynthLineFromEdit(TEdit* edit);
    void AutoResynthActiveFromEdit(TEdit* edit);
    void AutoResynthSwitchedCapFromEdit(TEdit* edit);

    // ---- the lumped page (lumped_page.cpp)
    void bind_lumped_page();
    void GenResistorChange(TObject* Sender);
    void LoadResistorChange(TObject* Sender);
    void FshuntClick(TObject* Sender);
    void FseriesClick(TObject* Sender);
    void PasHiLoClick(TObject* Sender);
    void PasHiLo2Click(TObject* Sender);
    void Type1Click(TObject* Sender);
    void Type2Click(TObject* Sender);
    void MinIndClick(TObject* Sender);
    void QcompClick(TObject* Sender);
    void GenBiasClick(TObject* Sender);
    void ZigResClick(TObject* Sender);
    void BridgeTClick(TObject* Sender);
    void CirAltOriClick(TObject* Sender);
    void LumpedVariantOptionClick(TObject* Sender);
    void SourceCmpClick(TObject* Sender);
    void MagTrZClick(TObject* Sender);

    // ---- the distributed page (line_page.cpp)
    void bind_line_page();
    void ETRgChange(TObject* Sender);
    void ETRlChange(TObject* Sender);
    void ETlqChange(TObject* Sender);
    void ETcqChange(TObject* Sender);
    void TseriesClick(TObject* Sender);
    void TshuntClick(TObject* Sender);
    void ETradClick(TObject* Sender);
    void ETdelClick(TObject* Sender);
    void ETDistribTopTabChange(TObject* Sender);
    void ZstubendClick(TObject* Sender);
    void Trn_Gen_BiasClick(TObject* Sender);
    void LineOptionChange(TObject* Sender);
    void LineOptionClearFirstChange(TObject* Sender);
    void LineBoxesChange(TObject* Sender);
    void Strip_ThickChange(TObject* Sender);
    void Diel_HeightChange(TObject* Sender);
    void Cover_HeightChange(TObject* Sender);
    void Suspend_HeightChange(TObject* Sender);
    void ETCoverClick(TObject* Sender);
    void ETadjradlenClick(TObject* Sender);
    void ETadjradwidClick(TObject* Sender);
    // The physical line type: the substrate fields are laid out afresh, the limits re-applied.
    void PhysTypeClick(TObject* Sender);
    // The width and gap limits, "Apply Limits" and the radial "Apply Limits".
    void WidMaxChange(TObject* Sender);
    void WidMinChange(TObject* Sender);
    void GapMaxChange(TObject* Sender);
    void GapMinChange(TObject* Sender);
    void ETlimitsClick(TObject* Sender);
    void ETradlimitsClick(TObject* Sender);
    // The dielectric material lists and the Er edit: the velocity on the line.
    void ETVo_SelectChange(TObject* Sender);
    void ETVo_Select2Change(TObject* Sender);
    void ETVoChange(TObject* Sender);
    // The dielectric lists open wide enough for the material names.
    void ETVo_SelectDropDown(TObject* Sender);
    void ETVo_Select2DropDown(TObject* Sender);
    void ETVo_SelectCloseUp(TObject* Sender);
    void ETVo_Select2CloseUp(TObject* Sender);

    // ---- the active, switched-capacitor and digital pages (active_pages.cpp)
    void bind_active_pages();
    void AgainChange(TObject* Sender);
    void ArconChange(TObject* Sender);
    void AcompChange(TObject* Sender);
    void TcapsClick(TObject* Sender);
    void ActiveOptionClick(TObject* Sender);
    void ActiveOptionRefreshFirstClick(TObject* Sender);
    void SwDigitalClick(TObject* Sender);
    void SgainChange(TObject* Sender);
    void ScconChange(TObject* Sender);
    void SrateChange(TObject* Sender);
    void SwitchedCapOptionClick(TObject* Sender);
    void SwitchedCapDigitalOptionClick(TObject* Sender);
    void SwitchedCapGuardedOptionClick(TObject* Sender);
    void SwFirClick(TObject* Sender);
    void SwOpAmpSetClick(TObject* Sender);
    void SwActSetClick(TObject* Sender);
    // The "Ideal Op Amps", "Ideal Resistors" and "Ideal Capacitors" boxes show or hide the
    // parameter boxes they govern; the synthesis and the circuit windows read the ticks.
    void IdealPartsClick(TObject* Sender);
    // The parasitic edits: nothing is stored; a notice of the field goes once its text is right.
    void ParasiticEntryChange(TObject* Sender);
    void NtapsChange(TObject* Sender);
    void FIRtapsChange(TObject* Sender);
    void FrequencyChange(TObject* Sender);
    void SyncDroopClick(TObject* Sender);
    void SyncorClick(TObject* Sender);
    void DigitalOptionClick(TObject* Sender);
    void InvarmodClick(TObject* Sender);
    void FIRtapsTabChange(TObject* Sender);
    void NtapsTabChange(TObject* Sender);
    void NatapsTabChange(TObject* Sender);
    // The stop-band edits show the stored values of the stop-band definition in force.
    void rewrite_stop_band_edits();

    // ---- the complex terminations box and the grids' pop-up menu (terminations_box.cpp)
    void bind_terminations_box();
    void CirCompSrcClick(TObject* Sender);
    void CirCompLoadClick(TObject* Sender);
    void TrnCompSrcClick(TObject* Sender);
    void TrnCompLoadClick(TObject* Sender);
    void ComplexCirClick(TObject* Sender);
    // Shows the box on table 0 lumped source, 1 lumped load, 2 line source, 3 line load.
    void define_termination(int which);
    void ZdefCirRSClick(TObject* Sender);
    void ZdefCirRLClick(TObject* Sender);
    void ZdefTrnRSClick(TObject* Sender);
    void ZdefTrnRLClick(TObject* Sender);
    void XdefCirRLClick(TObject* Sender);
    void GenResistorzChange(TObject* Sender);
    void LoadResistorzChange(TObject* Sender);
    void ETRgzChange(TObject* Sender);
    void ETRlzChange(TObject* Sender);
    void TerminationOptionClick(TObject* Sender);
    void ZtuneClick(TObject* Sender);
    void ZorChange(TObject* Sender);
    void ZorTabChange(TObject* Sender);
    void ZcloseClick(TObject* Sender);
    void ZprintClick(TObject* Sender);
    void TerminationGridMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // "Delete Row" and "Clear All Entries" act on the grid the menu was opened on.
    void DeleteRowClick(TObject* Sender);
    void ClearFormClick(TObject* Sender);

    // ---- frequency and band-edge edits (band_edits.cpp)
    void F1Change(TObject* Sender);
    void F2Change(TObject* Sender);
    void F3Change(TObject* Sender);
    void F3aChange(TObject* Sender);
    void BWdChange(TObject* Sender);
    void BWcornersClick(TObject* Sender);
    void RadHzClick(TObject* Sender);
    void StopBandClick(TObject* Sender);
    void F4Change(TObject* Sender);
    void AlpCosChange(TObject* Sender);
    // "Center Freq 1" / "Band Width 1" (Dcen1Change, also for Dbw1) and "Center Freq 2" /
    // "Band Width 2" (Dcen2Change, also for Dbw2): the band pairs of a three-band diplexer.
    void Dcen1Change(TObject* Sender);
    void Dcen2Change(TObject* Sender);
    void store_band_pairs(TEdit* edited);
    void ETnullChange(TObject* Sender);

    // ---- graph ranges (graph_range.cpp)
    void MinfChange(TObject* Sender);
    void MaxfChange(TObject* Sender);
    void MintChange(TObject* Sender);
    void MaxtChange(TObject* Sender);
    void LogdefClick(TObject* Sender);
    void RegraphContinuousFromEdit(TEdit* edit);
    void RegraphAllFromEdit(TEdit* edit);
    void ApplyAutoGraphLimits(TObject* Sender);
    // Both tile commands: in floating mode the windows are tiled in a temporary embedded mode.
    void tile_child_windows(TTileMode mode, int failure_point);

    // ---- class, type and implementation (class_handlers.cpp)
    void FilTypeClick(TObject* Sender);
    void FilImpClick(TObject* Sender);
    // A tab of the lumped, distributed or active pages: the refresh raises its page.
    void Passive_TabsChange(TObject* Sender);
    void Trans_TabsChange(TObject* Sender);
    void Active_TabsChange(TObject* Sender);
    void DipTypeClick(TObject* Sender);
    void AsymmetricClick(TObject* Sender);
    void ClassesNClick(TObject* Sender);
    // The digital page's "IIR"/"FIR" choice, its transformation and the FIR window of the
    // digital and switched-capacitor pages.
    void IIRFIRClick(TObject* Sender);
    void DigitalClick(TObject* Sender);
    void FIRTypeClick(TObject* Sender);
    void MultiSelectClick(TObject* Sender);
    void MultiGridClick(TObject* Sender);
    void F1mChange(TObject* Sender);
    // ---- the design-entry dialogs (dialog_commands.cpp)
    // "Add Stop Band Zeros": sizes the zero dialog for the order and shows it.
    void ZerosClick(TObject* Sender);
    // "Set Order": the options page on its "Set Order" box, pre-filled for the class and type.
    void FindOrderClick(TObject* Sender);
    // Re-runs FindOrderClick while the page shows its "Set Order" box and the button shows.
    void FollowOrderBox(TObject* Sender);
    void OptionsPanelMClick(TObject* Sender);
    void InitializationMClick(TObject* Sender);
    void ColorsMClick(TObject* Sender);
    void PartsList1Click(TObject* Sender);
    void PartsList2Click(TObject* Sender);
    void PartsList3Click(TObject* Sender);
    void Parts1ButClick(TObject* Sender);
    void Parts2ButClick(TObject* Sender);
    void Parts3ButClick(TObject* Sender);
    void bind_dialog_commands();
    // The Help menu (ui/dialogs/help_commands.cpp).
    void bind_help_commands();
    void ContentsMClick(TObject* Sender);
    void ShowHelpFailed();
    void AboutMClick(TObject* Sender);
    void EMAnalysisWithSonnet1Click(TObject* Sender);
    void VanterZentrixEMOptimization1Click(TObject* Sender);
    void PellarinSonnetTavikEMPortTuning1Click(TObject* Sender);
    // The "Tessaly" matching panel (ui/main_window/matching_panel.cpp).
    void bind_matching_panel();
    void Tessaly1Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    void FilImpZClick(TObject* Sender);
    // The panel's grids, "Number of Elements", "JX Definition", "Z Definition", "Frequencies"
    // and the element count: the controls follow and the design is stale.
    void MatchingChoiceClick(TObject* Sender);
    void TeleTabChange(TObject* Sender);
    void ZTgridSetEditText(TObject* Sender, int ACol, int ARow, const std::string& Value);
    void MatchingGridMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void LoadPsRgTouchDataClick(TObject* Sender);
    void LoadPsRlTouchDataClick(TObject* Sender);
    void LoadTxTouchDataClick(TObject* Sender);
    void ClearPsZdataClick(TObject* Sender);
    void ClearTxZdataClick(TObject* Sender);
    void PsZautofilClick(TObject* Sender);
    int tele_bar_ = 0;
    // "Frequency Resp.", "Time Response", "S Parameters" (ui/graphs/response_commands.cpp).
    void bind_response_commands();
    void FreqIClick(TObject* Sender);
    void TimeIClick(TObject* Sender);
    void ReflSClick(TObject* Sender);
    // "Transfer Function" and the digital page's "Synthesize Filter" (ui/graphs/transfer_command.cpp).
    void idomainClick(TObject* Sender);
    bool zeros_resize_only = false;
    bool order_search_from_class = false;

    // ---- order, ripple and prototype options (order_handlers.cpp)
    void OrderChange(TObject* Sender);
    void OrderHiChange(TObject* Sender);
    void CutOffAttenChange(TObject* Sender);
    void RippleChange(TObject* Sender);
    void RipRatChange(TObject* Sender);
    void FConChange(TObject* Sender);
    void NequChange(TObject* Sender);
    void NdelChange(TObject* Sender);
    void Ndel2Change(TObject* Sender);
    void EqudbChange(TObject* Sender);
    void MaxQChange(TObject* Sender);
    void MinQChange(TObject* Sender);
    void MagZChange(TObject* Sender);
    void MagOrderChange(TObject* Sender);
    void ZerominChange(TObject* Sender);
    void ZeromaxChange(TObject* Sender);
    void StandardCutClick(TObject* Sender);
    // The option boxes that reset, rebuild and redraw: one handler each (the settings loader,
    // the design-file reader and the design panel call them by name), all running OptionClick.
    void OptionClick(TObject* Sender);
    void EqualClick(TObject* Sender);
    void BesEquiClick(TObject* Sender);
    void DelTimeClick(TObject* Sender);
    void GausTransClick(TObject* Sender);
    void EvenOrderClick(TObject* Sender);
    void EvenPassClick(TObject* Sender);
    void EvenStopClick(TObject* Sender);
    void EquwClick(TObject* Sender);
    void ConstrictPassbandClick(TObject* Sender);
    void BandSelectClick(TObject* Sender);
    void CustomClick(TObject* Sender);
    void LinStopClick(TObject* Sender);
    void SetSourceClick(TObject* Sender);
    void EquiripClick(TObject* Sender);
    void DelEquiClick(TObject* Sender);
    void Equirip2Click(TObject* Sender);
    void CosAlphaClick(TObject* Sender);
    void RootRaiseClick(TObject* Sender);
    void InvLegendreClick(TObject* Sender);
    void InvLegendre2Click(TObject* Sender);
    void MagGridClick(TObject* Sender);
    void MagGridSetEditText(TObject* Sender, int ACol, int ARow, const std::string& Value);
    // Spin bars beside the order, equaliser, fit and constriction edits.
    void OrderTabChange(TObject* Sender);
    void OrderHiTabChange(TObject* Sender);
    void NequTabChange(TObject* Sender);
    void MagOrderTabChange(TObject* Sender);
    void MagZTabChange(TObject* Sender);
    void FConTabChange(TObject* Sender);
    // A right-button press on the fit grid: the grid menu acts on it at the press's height.
    void MagGridMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    TStringGrid* GridMenuGrid = nullptr;

    // ---- custom transfer-function entry (custom_entry.cpp)
    void CusNumChange(TObject* Sender);
    void CusDenChange(TObject* Sender);
    void CusDefClick(TObject* Sender);
    void CusTypeClick(TObject* Sender);
    void ClearNumClick(TObject* Sender);
    void PasteNumClick(TObject* Sender);
    void PasteDenClick(TObject* Sender);
    void ClearDenClick(TObject* Sender);

    // ---- line page values (line_page_values.cpp)
    void ETSoChange(TObject* Sender);
    void ETRoChange(TObject* Sender);
    void ETGoChange(TObject* Sender);
    void ETcombClick(TObject* Sender);
    void ETsegsClick(TObject* Sender);
    void ETDistribTopChange(TObject* Sender);
    void FillDistributedTopologies(const std::string& name, bool defaults);
    void RefreshDistributedTopologies();
    void ResetDistributedTopologies(bool defaults);
    void SelectDistributedTopology(const std::string& name);

    // ---- user time data (user_data.cpp)
    void ReadDataClick(TObject* Sender);
    void ClearDataClick(TObject* Sender);
    void DataRateChange(TObject* Sender);
    void InterpClick(TObject* Sender);
    void EnableDataClick(TObject* Sender);
    void DisableDataClick(TObject* Sender);
    void DcloseClick(TObject* Sender);
    void DataLinkClick(TObject* Sender);
    void DataMClick(TObject* Sender);
    void DataTransClick(TObject* Sender);
    void DataTrans2Click(TObject* Sender);
    void DataTrans3Click(TObject* Sender);

    // ---- values written into edits at display precision
    // Writes the value with `digits` significant digits and an engineering prefix and keeps the
    // full value behind the text; read_value gives the kept value back while the text is the one
    // written, and the parsed text once the user has changed it.
    void write_value(TEdit* edit, long double value, int digits, const char* unit);
    void fit_kept_width_to_centre();
    void write_text(TEdit* edit, const std::string& text, long double value);
    long double read_value(const TEdit* edit) const;

    // ---- members
    std::vector<std::string> recent_files;  // newest first, at most eight
    std::string design_file_name;
    std::string product_title;
    calvera::guid host_instance_id;
    bool host_link_mode = false;
    bool host_instance_known = false;
    int design_client_width = 0;
    int design_client_height = 0;
    int error_client_height = 0;
    int error_strip_height = 0;  // the strip's own height of two rows
    // The message strip as wide as the window and as tall as its lines need once wrapped.
    void FitErrorStrip();
    int embedded_client_width = 0;
    int embedded_client_height = 0;
    int panel_mask_height = 0;
    bool first_paint_pending = false;
    bool vanter_reload_pending = false;
    // The design panel was laid out once; the window's size is being set round the panel; the
    // result-window size while the panel is open and the one the pages had before it.
    std::uint8_t vanter_built = 0;
    std::uint8_t panel_resizing = 0;
    int vanter_window_width = 660, vanter_window_height = 462;
    int advanced_window_width = 0, advanced_window_height = 0;
    // The main window's entries before the design panel opened and as its opening left them: a
    // visit in which the user changes nothing gives the pages their entries back on closing.
    std::optional<calvera::ui::entry_snapshot> entries_before_panel, entries_panel_opened;
    bool resize_running = false;
    bool window_mode_switching = false;
    bool restore_size_pending = false;
    // The options panel was open at the last exit (line 10 of the layout file).
    bool options_panel_requested = false;
    // The window modes the program options file gives ("embedoption", "embedbasic",
    // "lbasicpanel": 0 or 1, -1 without a line), read with the start-up settings. The
    // window-layout file, read next, decides each mode it has a line for; these decide the rest.
    int options_embedded = -1, options_embedded_basic = -1, options_basic_panel = -1;
    // Whether the options page was open on its options group when the window closed: the
    // layout file's options-panel line.
    bool options_panel_at_close = false;
    // The y of the last right-button press on the message strip or a data grid.
    int GridMenuY = 0;

private:
    // ---- steps of RefreshControls, in their order (main_refresh*.cpp)
    void refresh_implementation_flags();
    void refresh_line_frame();
    void refresh_panel_buttons();
    void refresh_fir_and_active_codes();
    void refresh_multiple_bands(int type_code, int window);
    void refresh_class_list();
    void switch_class_texts();
    void refresh_type_codes();
    void refresh_options_first();
    void refresh_pass_hilo_options();
    void settle_high_order();
    void refresh_order_options();
    void refresh_prototype_options();
    void refresh_active_page();
    void refresh_switched_cap_page();
    void refresh_line_page_first();
    void refresh_sampling_period();
    void refresh_pages_in_front();
    void refresh_type_and_class_boxes();
    void refresh_options_second();
    void refresh_band_captions();
    void refresh_stop_band();
    void refresh_lumped_options();
    void refresh_line_page_second();
    void refresh_time_entry();
    void refresh_active_gic_items();
    void refresh_custom_boxes();
    void refresh_line_aliasing();
    void rerun_zero_sequencing();
    void refresh_filter_type_items();
    void refresh_line_page_third();
    void refresh_panel_requirements();
    void refresh_mask_and_matching();
    void refresh_spin_bars();
    void refresh_line_null_frequency();
    void refresh_heights();
    void refresh_panel_frequency_range();

    // Working state of the refresh: the asymmetric and custom Z-domain states, the stop-band zero kinds of this refresh and the design
    // place of the switched-capacitor gain edit, taken at the first refresh.
    bool asymmetric_ = false;  // "Asymmetric" on for a band-pass or diplexer class
    bool act_z_ = false;       // a custom Z-domain digital or switched-capacitor design
    int zeros_negative_ = 0;
    int zeros_positive_ = 0;
    int zeros_complex_ = 0;
    bool sgain_place_taken_ = false;
    int sgain_top_ = 0;
    int sgain_left_ = 0;
    bool stop_band_width_taken_ = false;
    int stop_band_width_ = 0;
    // The stop-band entries as the user left them when the stop band left the page (an FIR
    // design, a type without one): the edits then show the ratio, and they get these back when
    // the stop band returns in the same mode with that ratio still in them.
    struct kept_stop_band {
        bool seen = false;  // the stop band was on the page at the end of the last refresh
        bool kept = false;
        std::string mode;
        std::string f3, f3a;
    };
    kept_stop_band kept_stop_band_;

    struct kept_value {
        std::string text;
        long double value;
    };
    std::map<const TEdit*, kept_value> kept_values_;
    // Steps of the frequency edits.
    // True when `value` is not a positive finite number: the entry is refused, the edit takes
    // the focus and the message strip names the field `named` (the edit itself when null) and
    // its text; the design keeps the last accepted value.
    bool refuse_zero(TEdit* edit, long double value, TEdit* named = nullptr);
    // The same for an edit where 0 and negative values have a meaning: only a value that is not
    // a finite number (an overflowing "1e999") is refused.
    bool refuse_not_finite(TEdit* edit, long double value);
    void magnitude_fit_edited(TEdit* edit, long double value);
    void q_limit_changed(TEdit* edit);
    void zero_limit_changed(TEdit* edit);
    // The strip's refusal message for an edit, and taking it away once that edit is accepted.
    void show_refused_entry(TEdit* edit);
    void clear_refused_entry(const TEdit* edit);
    const TEdit* refused_entry_ = nullptr;
    void value_edit_followup(TEdit* edit, bool saved_auto, bool nonzero);
    void enter_band_edges(long double lower, long double upper);
    void complete_band_edit(TObject* Sender);
    // The body of the two stop-band edits: the edit, its kept value, the attenuation, frequency
    // and ratio globals of its side, and the failure point it reports.
    void stop_edit_change(TEdit* edit, long double& value, double& db, double& freq,
                          long double& ratio, long double& ratio_copy, int fail_point);
    void click_followup(bool saved_auto);
    // After the displays' regraph of a design-entry change: the open lumped or line windows of
    // the page in front are synthesised again, those of another page are closed with a notice
    // (the rule in result_windows.h; the active ones follow in the regraph); an edit, when
    // given, gets its focus back from a notice of either.
    void resynthesise_open_circuits(TEdit* edit);
    // The follow-up of a design option without an FIR branch of its own (the delay equaliser,
    // the even-order and source options, the magnitude fit, the terminations box): while
    // automatic updates are on, the continuous displays' regraph and then the open circuit
    // windows as above.
    void option_followup();
    // The same for an edit whose handler has checked automatic updates itself: the regraph that
    // gives the edit its focus back, then the open circuit windows.
    void edit_followup(TEdit* edit);
    void followup_nonzero(TEdit* edit, long double v);
    void store_terminations();
    void store_lumped_terminations();
    void clear_band_results(bool with_active);
    void apply_stop_zeros();
    bool run_range_edit(TEdit* edit, bool frequency, bool check_visible);
    void reapply_zero_ordering();
    void refresh_zero_dialog_for_order(TEdit* order_edit);
    void custom_memo_changed(bool& place_taken, int& top, int& left);
    void show_user_data_state();
    void data_trans_click(TCheckBox* box, bool regraph);
    bool num_place_taken_ = false, den_place_taken_ = false;
    int order_bar_ = 0, order_hi_bar_ = 0, nequ_bar_ = 0, mag_order_bar_ = 0, mag_z_bar_ = 0, fcon_bar_ = 0;
    int num_sgain_top_ = 0, num_sgain_left_ = 0, den_sgain_top_ = 0, den_sgain_left_ = 0;

    // The exclusive pairs of the implementation pages.
    void first_element_click(TCheckBox* clicked, TCheckBox* other);
    void high_low_click(TCheckBox* clicked, TCheckBox* other);
    void alternative_form_click(TCheckBox* clicked, TCheckBox* other);
    void first_stub_click(TCheckBox* clicked, TCheckBox* other);
    void stub_shape_click(TCheckBox* clicked, TCheckBox* other);
    void radial_adjust_click(TCheckBox* clicked, TCheckBox* other);
    void substrate_change(TEdit* edit, int failure_point);
    // Stores limit `which` (0 maximum width, 1 minimum width, 2 maximum gap, 3 minimum gap) as
    // entered and as applied; the width limits also go to the distributed realisation.
    void store_geometry_limit(int which);
    void geometry_limit_change(int which, int failure_point);
    void line_q_change(TEdit* edit, double& q);
    void active_constant_change(TEdit* edit);
    void switched_cap_value_change(TEdit* edit);
    void op_amp_parameters(bool show);
    void remember_distributed_topology();
    void termination_definition_click(TStringGrid* grid, TRadioGroup* zdef, TRadioGroup* xdef,
                                      void (TMain::*resistance_change)(TObject*), double* lumped, long double* line);
    void real_termination_change(TEdit* edit, TEdit* plain, bool regraph_from_edit);
    TStringGrid* grid_menu_target() const;
    std::array<int, 4> zor_bars_{};
    int distrib_top_bar_ = 0, firtaps_bar_ = 0, ntaps_bar_ = 0, nataps_bar_ = 0;

    void build_menus();
    void build_dialogs();
    void place_panels();
    void fill_implementation_items();
    void read_colour_file();
    void read_folder_memories();
    std::string settings_path(const char* file_name) const;
};

// The layout file's twelve values for the window as it is now.
std::array<int, 12> current_layout_values(const TMain& main);

// The main window's controls whose ShowHint the show-hints option switches, in the order
// ApplyShowHints sets them.
const std::array<const char*, 299>& main_hint_controls();
