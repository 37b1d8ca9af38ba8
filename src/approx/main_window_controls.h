#pragma once
// The main window's controls that the prototype generators read, reached without the window
// code. The main window points `main_controls` at its own controls when it is created; tests
// point them at controls built with the control model. A control that is not there (a null
// pointer) reads as a hidden one does: unchecked, empty text, no item selected, empty cells.
//
// Only the model headers are included (no Qt): the generators stay in the computational core.

#include <cstdint>
#include <string>
#include <vector>

#include "approx/entry_checks.h"

#include "platform/controls_grids.h"
#include "platform/controls_std.h"

struct param;

struct main_window_controls {
    // Options of the ladder synthesis that the stop-band generators consult.
    TCheckBox* ZigZag = nullptr;    // "Zig Zag"
    TCheckBox* PasHiLo = nullptr;   // "High / Low Pass"
    TCheckBox* PasHiLo2 = nullptr;  // "Hi/Lo 2"
    TCheckBox* EvenPass = nullptr;  // "Mod Pass"
    TCheckBox* EvenStop = nullptr;  // "Mod Stop"

    // Ripple constriction.
    TCheckBox* ConstrictPassband = nullptr;  // "Constrict Ripple"
    TEdit* FCon = nullptr;                   // constriction percentage, "50%"
    TRadioGroup* BandSelect = nullptr;       // "Pass", "Stop", "Both"

    // Bessel and Gaussian prototypes.
    TCheckBox* BesEqui = nullptr;      // "Equiripple Delay"
    TCheckBox* LinStop = nullptr;      // "Stop Band" (use stop-band zeros)
    TRadioGroup* Equirip = nullptr;    // "Ripple Def.": "Per.", ".5%", "1%", "2%", "5%", "10%"
    TEdit* Ndel = nullptr;             // ripple period, "2"
    TRadioGroup* GausTrans = nullptr;  // "Transition": "None", "3 dB" .. "15 dB"

    // Delay prototypes and the custom prototype (the prototype driver).
    TCheckBox* DelEqui = nullptr;       // "Equiripple Delay" of the Delay type
    TCheckBox* DelTime = nullptr;       // "Optimize for Time Response"
    TRadioGroup* Equirip2 = nullptr;    // "Ripple Def": "Per.", ".5%", "1%", "2%", "5%", "10%"
    // The "Zeros Sequencing" groups of the lumped, distributed and active pages (their
    // visibility decides which page's sequencing handler the driver runs).
    TRadioGroup* Zquen = nullptr;
    TRadioGroup* Tquen = nullptr;
    TRadioGroup* Aquen = nullptr;

    // Legendre prototype.
    TCheckBox* InvLegendre = nullptr;   // "Inverse Legendre 1"
    TCheckBox* InvLegendre2 = nullptr;  // "Inverse Legendre 2"

    // Raised-cosine prototype.
    TCheckBox* RootRaise = nullptr;   // "Root Raised Cosine"
    TRadioGroup* CosAlpha = nullptr;  // "Alpha(%)": "15", "40", "20", "45", "25", "50", "30", "75", "35", "100"
    TCheckBox* DataTrans = nullptr;   // "Data Transmission Filter 1"
    TCheckBox* DataTrans2 = nullptr;  // "Data Transmission Filter"
    TCheckBox* DataTrans3 = nullptr;  // "Data Transmission Filter 3"

    // Magnitude fit.
    TStringGrid* MagGrid = nullptr;  // column 0 frequency, column 1 magnitude in dB, from row 1
    TCheckBox* MagTrZ = nullptr;     // "Transmission Zeros"
    TEdit* MagZ = nullptr;           // number of zeros, "0"
    TEdit* Zeromin = nullptr;        // lowest zero frequency
    TEdit* Zeromax = nullptr;        // highest zero frequency
    TEdit* MaxQ = nullptr;           // "2.0"
    TEdit* MinQ = nullptr;           // "0.25"

    // Specification and implementation controls that the specification checks read.
    TRadioGroup* HiLoPass = nullptr;  // "Filter Class"
    TRadioGroup* FilType = nullptr;   // "Filter Type"
    TRadioGroup* DipType = nullptr;   // "Diplxer Type": 0 "LO/HI/MID", 1 "BP 1", 2 "BP 2"
    TRadioGroup* FilImp = nullptr;    // "Implementation"
    TCheckBox* Asymmetric = nullptr;  // "Asymmetric"
    TEdit* OrderHi = nullptr;         // high-side order
    TEdit* ETnull = nullptr;          // "1/4 Len Freq"
    TEdit* Ripple = nullptr;          // "Pass Band Ripple (dB)"
    TEdit* Ndel2 = nullptr;           // the second ripple-period edit
    TEdit* Nequ = nullptr;            // delay-equaliser order
    TEdit* GenResistor = nullptr;     // "Source Res" of the lumped page
    TEdit* LoadResistor = nullptr;    // "Load Res" of the lumped page
    TEdit* ETRg = nullptr;            // source resistance of the distributed page
    TEdit* ETRl = nullptr;            // load resistance of the distributed page
    TEdit* FIRtaps = nullptr;         // taps of the FIR approximation

    // Controls the transfer-function and reflection computations read.
    TRadioGroup* CusDef = nullptr;      // "Proto S", "Act S", "Act Z" (third item relabelled)
    TRadioGroup* CusType = nullptr;     // "Poly", "Biquad", "Root"
    TCheckBox* StandardCut = nullptr;   // "Standard Pass Band Atten"
    // Digital and switched-capacitor pages: the custom numerator entry and the FIR designs.
    TMemo* CusNum = nullptr;           // the custom numerator, one line per coefficient or factor
    TMemo* CusDen = nullptr;           // the custom denominator ("Proto S", "Act S")
    TRadioGroup* BWcorners = nullptr;  // "Pass Band  Def": "Center Freq", "Corner Freqs"
    TEdit* Ntaps = nullptr;            // "FIR Taps" of the digital page
    TEdit* Nataps = nullptr;           // FIR taps of the switched-capacitor page
    // The transfer-function drivers.
    TRadioGroup* Digital = nullptr;  // "Digital Transformation" of the digital page
    TRadioGroup* ActType = nullptr;  // "Active Implementation"
    TRadioGroup* Syncor = nullptr;   // "Sinx/x Order": "1", "2", "3"
    // The main window's updating-controls byte: set while program code rewrites controls, so
    // that their change handlers do nothing. Null without a main window.
    std::uint8_t* controls_updating = nullptr;
    // The busy (hourglass) and default cursors; nothing happens while they are null.
    void (*show_busy_cursor)() = nullptr;
    void (*show_default_cursor)() = nullptr;

    // The number fields the main window shows now, with their captions and kinds, for the
    // entry checks (approx/entry_checks.h); null without a main window.
    std::vector<entry_field> (*entry_fields)() = nullptr;

    // Fills a specification block from the main window's controls and the design globals.
    // Without a main window nothing is filled.
    void (*fill_param_from_main)(param& p) = nullptr;
};

inline constinit main_window_controls main_controls{};

// The checked state of a check box, visible or not; a missing box reads as unchecked.
inline bool control_checked(const TCheckBox* box)
{
    return box != nullptr && box->Checked();
}

// The text of an edit; a missing edit reads as "".
inline std::string control_text(const TEdit* edit)
{
    return edit != nullptr ? edit->Text() : std::string();
}

// The item index of a radio group; a missing group reads as -1 (nothing selected).
inline int control_item_index(const TRadioGroup* group)
{
    return group != nullptr ? group->ItemIndex() : -1;
}

// Sets the item index of a radio group that is there.
inline void set_control_item_index(TRadioGroup* group, int index)
{
    if (group != nullptr) group->SetItemIndex(index);
}

// A cell of a string grid; a missing grid reads as "".
inline std::string control_cell(const TStringGrid* grid, int col, int row)
{
    return grid != nullptr ? grid->Cells(col, row) : std::string();
}

// The custom z-domain definition ("ActZ") on the digital and switched-capacitor pages: the third
// CusDef item, which the form labels "Act Z" and the refreshes relabel "ActZ" on those pages
// ("Gvals" on the others, where no z-domain design exists). The one rule of the program: told by
// its place, so every label counts, and a page just chosen before its refresh relabels the item.
inline bool custom_z_definition(const TRadioGroup* cusdef)
{
    return control_item_index(cusdef) == 2;
}

// The third CusDef item as the lumped, distributed and active pages show it: "Gvals", the
// prototype given by its ladder element values (approx/gvalue_prototype.h). Told by its text,
// since the same place reads "ActZ" on the digital and switched-capacitor pages.
inline bool gvalue_definition(const TRadioGroup* cusdef)
{
    const int i = control_item_index(cusdef);
    return i == 2 && i < cusdef->Items()->Count() && cusdef->Items()->Strings(i) == "Gvals";
}

// fill_param_from_main through the installed main window, when there is one.
inline void fill_param_from_main(param& p)
{
    if (main_controls.fill_param_from_main != nullptr) main_controls.fill_param_from_main(p);
}
