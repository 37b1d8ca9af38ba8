#pragma once
// The main window's options that the active synthesis reads when it runs, reached without the
// window code. The ui installs pointers to its controls (as it installs the synthesis controls of
// the passive synthesis); tests point them at controls built with the control model. A null
// pointer reads as a hidden control: unchecked, empty text, no item selected.
//
// Only the control-model headers are included (no Qt): the synthesis stays in the core.

#include "platform/controls_std.h"

struct active_synthesis_controls {
    // Active page.
    TCheckBox* Afingain = nullptr;    // "Final Gain Stage"
    TCheckBox* Tcaps = nullptr;       // "T Caps"
    TCheckBox* TopCaps = nullptr;     // "Top Caps"
    TRadioGroup* FDNRhilo = nullptr;  // "Narrow Band Approx": "Low Pass", "High Pass"
    TCheckBox* LeapOpt = nullptr;     // "Optimal Settings"
    TCheckBox* LeapMinOp = nullptr;   // "Min Op Amps"
    TCheckBox* LeapAlt = nullptr;     // "Alternate Topology"
    TCheckBox* Acompyes = nullptr;    // "Pos  Enhance"
    TEdit* Acomp = nullptr;           // "Enh. Ratio"
    TCheckBox* HiLoStages = nullptr;  // "High/Low Stages"
    TCheckBox* Anofirst = nullptr;    // "Absorb 1st Orders"
    TCheckBox* Anosecond = nullptr;   // "Absorb 2nd Orders"
    TCheckBox* BTalt = nullptr;       // "Alternate Notch"
    TCheckBox* NTeven = nullptr;      // "TwinT Notch"
    TCheckBox* PosPart = nullptr;     // "Equal Parts Gain"
    TRadioGroup* ActType = nullptr;   // "Active Implementation" (item 4 "MFB")
    TEdit* Again = nullptr;           // "Filter Gain"
    TEdit* Arcon = nullptr;           // "Initial Filter Resistive Constant"
    // Switched-capacitor page.
    TCheckBox* Sfingain = nullptr;     // "Final Gain Stage"
    TCheckBox* Lanalog = nullptr;      // "Analog Equivalent"
    TCheckBox* SHiLoStages = nullptr;  // "High/Low Stages"
    TCheckBox* Snofirst = nullptr;     // "Absorb 1st Orders"
    TCheckBox* MinCap = nullptr;       // "Min Cap Spread"
    TRadioGroup* SwDigital = nullptr;  // "Digital Transformation": "Bilinear" .. "Step Mod"
    TRadioGroup* SwitchType = nullptr; // "Switched Capacitor Implementation": "Cascade", "Parallel"
    TEdit* Sgain = nullptr;            // "Filter Gain"
    TEdit* Sccon = nullptr;            // "Minimum Filter Capacitance"
    // What the ladder set-up of "Leap Frog" and "GIC Ladder" reads and runs besides.
    TCheckBox* Equal = nullptr;                  // "Delay Equalize"
    void (*clear_lumped_results)() = nullptr;    // the lumped result windows' data go stale
    void (*default_zero_sequence)() = nullptr;   // the zero dialog's default ladder positions
};

// The installed links; all null until the ui installs its controls.
active_synthesis_controls& active_controls();
void install_active_synthesis_controls(const active_synthesis_controls& links);
