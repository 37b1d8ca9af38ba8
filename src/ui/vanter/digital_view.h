#pragma once
// TVanterDig: the design panel's digital view, a skin over the hidden "Discrete Transfer
// Function" window (`GZfunc`) that the panel keeps for a digital design. The window draws G(z)
// into the view's paint box; the view's controls bear the window's names. A user's change on
// one is passed on to the window's control of the same name, whose own handler does the work,
// and the view is repainted or refreshed; the panel's view refresh copies the window's
// decisions back (mirror_digital_view). The view holds no design data.
//
// Guards: the "full" handlers (the variable names, the scale factors and every command) do
// nothing without the window or while the refresh copies onto the view; the display options
// (Fit, the three forms, the digital format, the digit count, scrolling) do nothing only
// without the window. C pressed on the scroll bar, a form button, a command button or the
// test list copies the formula picture, as the window's own C key does.
#include "platform/controls.h"
#include "platform/controls_dialogs.h"

class TVanterBasic;

class TVanterDig : public TFrame {
public:
    explicit TVanterDig(TComponent* owner);

    TLabel *Label1, *RangeDtxt, *Rangetxt;
    TImage *Note, *Line;
    // The paint box the window draws into: the panel's own, adopted when the panel is built.
    TImage* DigPaint = nullptr;
    TGroupBox* Vectors;
    TLabel *DenVartxt, *NumVartxt, *ConVartxt;
    TEdit *NumVar, *DenVar, *ConVar;
    TButton* Close1;
    TMemo* Data;
    TButton *CopyVec, *PrintVec, *SaveVec, *Cust, *NumDen;
    TCheckBox* Zoom;
    TScrollBar* ScrollBar;
    TRadioButton *Stan, *Casc, *Para;
    TButton *GenCode, *Test;
    TEdit* Range;
    TRadioGroup* Signed;
    TListBox* TestSel;
    TEdit *RangeD, *SigDig;
    TCheckBox* RightJust;
    TButton *print, *Copy, *vector, *Save;
    TSaveDialog* SaveC;

    // Takes the panel's paint box as the view's picture, under every control.
    void adopt_paint_box(TImage* box);
    // The frame one view area large (the panel's result-window size, 86 % of its width), the
    // picture over all of it, the frame in the panel's colour.
    void FrameResize(TObject* Sender);
    // "Copy": the window's formula picture on the clipboard (full guard); the C key runs it.
    void CopyClick(TObject* Sender);
    void ScrollBarScroll(TObject* Sender, TScrollCode Code, int& Position);
    void KeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
};

namespace calvera::ui {

// The refresh's copy of the window's controls onto the digital view: the vectors box and the
// digital format (before the window's second layout paint), then the rest (after it).
void mirror_digital_format(TVanterBasic& panel, TForm& window);
void mirror_digital_controls(TVanterBasic& panel, TForm& window);

}  // namespace calvera::ui
