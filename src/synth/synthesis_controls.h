#pragma once
// The main-window controls and commands that the passive ladder synthesis reads, reached
// without the window code. The main window points `synthesis_controls` at its own controls when
// it is created; tests point them at controls built with the control model. A missing control
// reads as a hidden one: unchecked, no item selected, empty cells. The options shared with the
// prototype generators ("Zig Zag", "High / Low Pass", "Asymmetric", "Custom Definition") are
// read through `main_controls` (approx/main_window_controls.h).
//
// Only the model headers are included (no Qt).

#include "platform/controls_grids.h"
#include "platform/controls_std.h"

struct synthesis_control_links {
    // Options of the lumped page.
    TCheckBox* ZigRes = nullptr;        // "Set Source Res"
    TCheckBox* EqualInd = nullptr;      // "Equal Inductors"
    TRadioGroup* MinCapInd = nullptr;   // "Minimum": "Ind", "Cap"
    // "Complex Terminate" and the termination grids of the lumped and the distributed page,
    // each with its "Z Definition" and "JX Def" groups (RS source, RL load).
    TCheckBox* ComplexCir = nullptr;
    TCheckBox* ComplexTrn = nullptr;
    TStringGrid* ZgridCirRS = nullptr;
    TStringGrid* ZgridCirRL = nullptr;
    TStringGrid* ZgridTrnRS = nullptr;
    TStringGrid* ZgridTrnRL = nullptr;
    TRadioGroup* ZdefCirRS = nullptr;
    TRadioGroup* ZdefCirRL = nullptr;
    TRadioGroup* ZdefTrnRS = nullptr;
    TRadioGroup* ZdefTrnRL = nullptr;
    TRadioGroup* XdefCirRS = nullptr;
    TRadioGroup* XdefCirRL = nullptr;
    TRadioGroup* XdefTrnRS = nullptr;
    TRadioGroup* XdefTrnRL = nullptr;
    // "Freq Scale": "Rad/Sec", "Hertz", "Dumb".
    TRadioGroup* RadHz = nullptr;
    // "Comp Source" and "Match Impedance": the coupled-resonator forms are built a second time
    // with the source mirrored about the load.
    TCheckBox* SourceCmp = nullptr;
    TCheckBox* MatchZ = nullptr;
    // "Auto Sequence" of the add-zeros dialog.
    TCheckBox* AutoSequence = nullptr;
    // The first element of the lumped ladders ("1st Ele Shunt", "1st Ele Series"), the first
    // stub and the topology of the distributed page.
    TCheckBox* Fshunt = nullptr;
    TCheckBox* Fseries = nullptr;
    TCheckBox* Tshunt = nullptr;
    TCheckBox* Tseries = nullptr;
    TComboBox* ETDistribTop = nullptr;
    // The main window's design reset (TMain::ResetDesign); nothing while it is null.
    void (*reset_design)() = nullptr;
};

inline constinit synthesis_control_links synthesis_controls{};

// The refusal of a ladder for a Custom G(s) typed as "Act S": the entry gives G(s) alone, not
// the reflection coefficient and terminations a ladder is extracted from ("Proto S" does).
inline constexpr const char* act_s_ladder_line1 = "Act S Defines G(s) Only, Without Its Terminations";
inline constexpr const char* act_s_ladder_line2 = "Enter the Prototype as Proto S to Synthesize a Ladder";
