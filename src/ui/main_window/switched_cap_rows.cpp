#include "ui/main_window/switched_cap_rows.h"

namespace calvera::ui {

namespace {

void move_to(TControl* c, int left, int top) { c->SetBounds(left, top, c->Width(), c->Height()); }

// The control at its table place shifted down by dy (up when negative).
void shift_from_home(TControl* c, const char* name, int dy) {
    const TRect home = spec_place(name);
    move_to(c, home.Left, home.Top + dy);
}

}  // namespace

void place_switched_cap_rows(ControlSet& s, bool fir, TPoint gain_home) {
    const TRect cap = spec_place("Sccon");
    const TRect rate = spec_place("Srate");
    // In FIR mode the capacitance row takes the top of the implementation choice.
    const int dy = fir ? spec_place("SwitchType").Top - cap.Top : 0;
    // The rate edit's caption label keeps its distance to the edit.
    if (TLabel* rate_label = s.caption_label(s.Srate)) {
        move_to(rate_label, rate_label->Left(), rate_label->Top() + rate.Top + dy - s.Srate->Top());
    }
    shift_from_home(s.Sccontxt, "Sccontxt", dy);
    shift_from_home(s.Sccon, "Sccon", dy);
    shift_from_home(s.Srate, "Srate", dy);
    if (fir) {
        move_to(s.Snofirst, spec_place("Sccontxt").Left, rate.Top + dy + (rate.Top - cap.Top));
    } else {
        shift_from_home(s.Snofirst, "Snofirst", 0);
    }
    // The gain edit: beside the capacitance edit at the spread box's left in FIR mode, its
    // label keeping the distance it had; otherwise back home, its label at the capacitance
    // label's left with the capacitance label's offset from its own edit.
    if (fir) {
        const int label_offset = s.Sgaintxt->Left() - s.Sgain->Left();
        move_to(s.Sgain, s.MinCap->Left(), s.Sccon->Top());
        move_to(s.Sgaintxt, s.MinCap->Left() + label_offset, s.Sccontxt->Top());
    } else {
        move_to(s.Sgain, gain_home.X, gain_home.Y);
        move_to(s.Sgaintxt, s.Sccontxt->Left(), s.Sccontxt->Top() - s.Sccon->Top() + s.Sgain->Top());
    }
}

}  // namespace calvera::ui
