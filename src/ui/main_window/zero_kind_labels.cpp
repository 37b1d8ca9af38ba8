#include "ui/main_window/zero_kind_labels.h"

#include "ui/main_window/main_refresh_rules.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"

using namespace calvera::ui::refresh;

const char* zero_kind_caption() {
    const int n = zerosor();
    if (n == 0) return "Add Tx Zeros";
    int quadruplets = 0;
    int dual_real = 0;
    int axis = 0;
    for (int k = 1; k <= n; ++k) {
        const long double x = zerosco(k);
        const long double y = zeroscoim(k);
        if (x > 0 && y > 0) {
            ++quadruplets;
        } else if (x < 0 && y == 0) {
            ++dual_real;
        } else if (x > 0 && y == 0) {
            ++axis;
        }
    }
    if (axis > 0 && dual_real == 0 && quadruplets == 0) return "Have Stop Band Zeros";
    if (dual_real > 0 && axis == 0 && quadruplets == 0) return "Have Dual Real Zeros";
    if (quadruplets > 0 && axis == 0 && dual_real == 0) return "Have Quadruplet Zeros";
    if (dual_real > 0 && quadruplets > 0 && axis == 0) return "Have Off-Axis Zeros";
    // Stop-band zeros with another kind, or no zero of a counted kind.
    return "Have Mixed Tx Zeros";
}

void update_zero_kind_labels() {
    // The one-page design panel's copy of the button arrives with that panel.
    if (Main) Main->Zeros->SetCaption(zero_kind_caption());
}
