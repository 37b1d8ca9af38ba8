#pragma once
// The one-page design panel `MainBasic` that the main window and the settings dialog each hold.
// Until the panel itself is built this stand-in keeps exactly the state that the settings and
// design-file code read and set: the requirement editors, the option boxes, the order, tap and
// range edits, the five topology lists, the settings-dialog switch and the design snapshot, and
// the panel's implementation, shape and class buttons as handlers that act on the host window
// (the form that owns the panel).
//
// The stand-in's controls belong to the panel but are not placed in it: the frame stays empty
// on screen (ControlCount() is 0, so the stored panel mode of "pos.ini" stays off), and nothing
// of it is drawn until the panel is built under the same names.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/controls_grids.h"
#include "platform/forms.h"

namespace calvera::ui {
class ControlSet;
}

class TVanterBasic : public TFrame {
public:
    explicit TVanterBasic(TComponent* owner);

    // ---- the controls the settings and design-file code read and set
    TValueListEditor* Requirements = nullptr;     // rows 1, 2 attenuations; from 3 the implementation's rows
    TValueListEditor* RequireSav = nullptr;       // hidden store of every implementation's rows (25 rows)
    TValueListEditor* LowPassRequire = nullptr;
    TValueListEditor* HighPassRequire = nullptr;
    TValueListEditor* BandPassRequire = nullptr;
    TValueListEditor* BandStopRequire = nullptr;
    TCheckBox* ForceOrder = nullptr;
    TCheckBox* ETOptimize = nullptr;
    TCheckBox* ViewGroup = nullptr;
    TCheckBox* LinFreq = nullptr;
    TCheckBox* AutoFreq = nullptr;
    TCheckBox* Anofirst = nullptr;
    TCheckBox* SwParallel = nullptr;
    TEdit* BasOrd = nullptr;
    TEdit* FIRtaps = nullptr;
    TEdit* Minf = nullptr;
    TEdit* Maxf = nullptr;
    TListBox* TopoCirSelect = nullptr;
    TListBox* TopoTrnSelect = nullptr;
    TListBox* TopoActSelect = nullptr;
    TListBox* TopoSwtSelect = nullptr;
    TListBox* TopoDigSelect = nullptr;
    // The view frames (empty until the panel is built).
    TFrame* CirFrame = nullptr;
    TFrame* TrnFrame = nullptr;
    TFrame* ActFrame = nullptr;
    TFrame* DigFrame = nullptr;
    TFrame* FreqFrame = nullptr;

    // Set by the settings dialog on its own panel: the buttons then act on the dialog.
    bool InSettingsDialog = false;
    // The implementation the buttons last chose (only ever set on the dialog's panel).
    bool lumped = false, distributed = false, active = false, switched_cap = false, digital = false;

    // The design snapshot the panel compares with the live design before reusing a view.
    int snapshot_type = 0;
    bool snapshot_low_pass = false, snapshot_high_pass = false, snapshot_band_pass = false,
         snapshot_band_stop = false;
    bool snapshot_zeros = false;
    bool snapshot_lumped = false, snapshot_distributed = false, snapshot_active = false,
         snapshot_switched_cap = false, snapshot_digital = false;
    bool snapshot_line_type = false;
    // Set by the design-file reader while it opens the panel.
    std::uint8_t opened_by_file = 0;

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
    // "Automate Min/Max": on the settings dialog's panel it refreshes the dialog (the main
    // window's own limits come with the panel itself).
    void AutoFreqClick(TObject* Sender);
    // The hovering previews of the lists do not exist yet: these do nothing.
    void TopoCirSelectMouseLeave(TObject* Sender);
    void TopoTrnSelectMouseLeave(TObject* Sender);
    void TopoActSelectMouseLeave(TObject* Sender);
    void TopoSwtSelectMouseLeave(TObject* Sender);
    void TopoDigSelectMouseLeave(TObject* Sender);

    // The row of RequireSav that holds each implementation's requirement row (from row 3 of
    // Requirements on), in the order the implementation buttons lay them out.
    static const std::vector<int>& stored_rows(int implementation);  // 0 lumped … 4 digital

private:
    calvera::ui::ControlSet* host() const;
    void choose_implementation(int implementation, const char* word);
    void choose_type(int item);
    void choose_class(const char* text);
};
