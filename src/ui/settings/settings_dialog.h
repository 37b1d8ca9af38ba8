#pragma once
// The initial-settings dialog "Initialize Calvera": a second copy of the main window's
// filter-requirement and implementation controls (the same control set), in which the user presets
// the values every new design starts with. Its handlers keep the dialog consistent with itself
// and never touch the design or the main window.
#include <array>
#include <string>
#include <string_view>

#include "platform/controls.h"
#include "platform/controls_extra.h"
#include "ui/main_window/control_set.h"

class TInitialize : public TForm, public calvera::ui::ControlSet {
public:
    explicit TInitialize(TComponent* owner);

    // ---- controls of the dialog alone
    TLabel* Label1 = nullptr;
    TButton* Save = nullptr;
    TButton* Default = nullptr;
    TButton* Cancel = nullptr;
    TRadioGroup* ZeroFormat = nullptr;
    TGroupBox* GroupBox6 = nullptr;
    TCheckBox* IndCompdef = nullptr;
    TRadioButton* Dispr = nullptr;
    TRadioButton* Dispq = nullptr;
    TMemo* MemoSense = nullptr;
    TPopupMenu* GridMenu = nullptr;
    TMenuItem* DeleteRow = nullptr;
    TMenuItem* ClearForm = nullptr;

    // Set while the start-up settings file is read into the dialog: the implementation handlers
    // and the refresh then do nothing.
    bool LoadingSettings = false;
    // The distributed topology last chosen per class while the dialog's class was that class.
    std::string LPtopology, HPtopology, BPtopology, BStopology;

    // ---- form events and commands
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormPaint(TObject* Sender);
    void CancelClick(TObject* Sender);
    // Writes the start-up settings file from the dialog and closes the dialog; when the file
    // cannot be written, says so and stays open, the old file as it was.
    void SaveClick(TObject* Sender);
    void DefaultClick(TObject* Sender);
    void ApplyHints(bool on);
    // Brings the dialog's dependent controls into line with the choices made in it
    // (settings_refresh*.cpp); does nothing while its guard or LoadingSettings is set.
    void RefreshControls();
    // The matching group "Tessaly Selection" in matching mode.
    void RefreshMatchingPanel();

    // The text Save writes; the path of the start-up settings file in the settings folder.
    std::string SettingsText() const;
    static std::string SettingsPath();
    // Reads the start-up settings file into the dialog (nothing when it cannot be read).
    void ReadSettingsFile();
    // The remembered topology text of a member name ("LPtopology" …); nullptr for another name.
    std::string* TopologyMember(std::string_view name);

    // ---- control handlers
    void Refresh(TObject* Sender);     // the handlers that only refresh
    void RefreshTwice(TObject* Sender);  // HiLoPassClick, FilTypeClick
    void FshuntClick(TObject* Sender);
    void FseriesClick(TObject* Sender);
    void TshuntClick(TObject* Sender);
    void TseriesClick(TObject* Sender);
    void InvLegendreClick(TObject* Sender);
    void InvLegendre2Click(TObject* Sender);
    void ETadjradlenClick(TObject* Sender);
    void ETadjradwidClick(TObject* Sender);
    void HairTune1Click(TObject* Sender);
    void HairTune2Click(TObject* Sender);
    void ZigZagClick(TObject* Sender);
    void EqualIndClick(TObject* Sender);
    void PasHiLoClick(TObject* Sender);
    void PasHiLo2Click(TObject* Sender);
    void CapGroundClick(TObject* Sender);
    void MatchZClick(TObject* Sender);
    void ETVo_SelectChange(TObject* Sender);
    void ETVo_Select2Change(TObject* Sender);
    void ETVo_SelectEnter(TObject* Sender);
    void ETVo_SelectDropDown(TObject* Sender);
    void ETVo_SelectCloseUp(TObject* Sender);
    void Strip_Resis_SelectChange(TObject* Sender);
    void Diel_Loss_SelectChange(TObject* Sender);
    void ClassesNClick(TObject* Sender);
    void FilImpClick(TObject* Sender);
    void FilImpZClick(TObject* Sender);
    void ETDistribTopChange(TObject* Sender);
    void ETDistribTopTabChange(TObject* Sender);
    void SpinnerChange(TObject* Sender);  // every spinner bar of the spinner table
    void CirCompSrcClick(TObject* Sender);
    void CirCompLoadClick(TObject* Sender);
    void ZdefCirRSClick(TObject* Sender);
    void ZdefCirRLClick(TObject* Sender);
    void XdefCirRLClick(TObject* Sender);
    void GridMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void DeleteRowClick(TObject* Sender);
    void ClearFormClick(TObject* Sender);

    // The grid last right-clicked in the dialog and the vertical position of that press.
    TStringGrid* popup_grid = nullptr;
    int popup_y = 0;

private:
    void bind_handlers();
    void add_own_controls();
    void complex_termination(bool source);
    void exclude(TCheckBox* box, std::initializer_list<TCheckBox*> partners);
    void place_and_size();
    void band_captions();
    void outer_band_width();
    void frame_requirements();
    void size_termination_grids();
    void size_matching_grids();
    void show_lengths_in_unit();
    int topology_bar_ = 0;
    std::array<int, 14> spinner_bars_{};
};

// Paints a window of the control set with the current palette: the window and the inner panels
// in its back colour, the boxes and groups in its fore colour.
void paint_control_set(TCustomForm& form, calvera::ui::ControlSet& set);

// The 267 controls whose hint switch ApplyHints sets, after the design panel.
const std::array<const char*, 267>& settings_hint_controls();
