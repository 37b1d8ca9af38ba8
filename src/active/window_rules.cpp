/*
 * Stateless decisions taken from a window number or from circuit records. Only mark_changes writes
 * to an argument: it runs value_changed over matching fields of two circuits and stores the
 * verdicts in the current one.
 */
#include "active/window_rules.h"

#include <algorithm>
#include <cmath>

namespace active_window_rules {

const char* window_caption(int code)
{
    switch (code) {
    case 0: return "Thomas 1 Active Filter";
    case 1: return "Thomas 2 Active Filter";
    case 2: return "Sallen & Key Active Filter";
    case 3: return "Multiple Feedback Active Filter";
    case 4: return "Parallel Biquads Active Filter";
    case 5: return "GIC Biquad Active Filter";
    case 6: return "Akerberg-Mossberg Active Filter";
    case 7: return "Leap Frog Active Filter";
    case 8: return "GIC Ladder Active Filter";
    case 10: return "Cascade Switched Capacitor Filter";
    case 11: return "Parallel Switched Capacitor Filter";
    case 12: return "Ladder Switched Capacitor Filter";
    // Code 9 also lands here, so callers must test for null before using the text.
    default: return nullptr;
    }
}

bool value_changed(long double current, long double original)
{
    // Keeps the division defined. With original 1000, a current 1000.01 gives ratio 1.00001 and is
    // marked, while 1000.0005 is off by 5e-7 and is not.
    if (original == 0) return false;
    const double ratio = std::fabs(static_cast<double>(current / original));
    return std::fabs(ratio - 1.0) > 1e-6;
}

void mark_changes(Actcir& current, const Actcir& original)
{
    int n = current.nbiq + (current.addsum && !current.casc ? 1 : 0);
    n = std::clamp(n, 0, Actcir::max_stage);
    for (int i = 1; i <= n; ++i) {
        astage& c = current.stages[i];
        const astage& o = original.stages[i];
        // The order here fixes which quantity each of changed[0] to changed[6] stands for.
        const long double astage::*values[7] = {&astage::Wo, &astage::Q, &astage::Wn, &astage::Qn,
                                                 &astage::Wolo, &astage::Qlo, &astage::Womid};
        for (int k = 0; k < 7; ++k) c.changed[k] = value_changed(c.*values[k], o.*values[k]) ? 1 : 0;
    }
}

bool transfer_button_shown(int window_number, const Actcir& current)
{
    if (window_number == 7) return false;
    if (window_number != 8) return true;
    if (current.nbiq - current.nall > 5) return false;
    const param& p = current.param;
    // A zero cutfr skips the ratio test and the button stays; bw 50 at cutfr 1000 gives 0.05 and
    // hides it.
    if (p.bpass && p.cutfr != 0 && p.bw / p.cutfr < 0.1) return false;
    return true;
}

std::vector<std::string> export_items(int window_number)
{
    std::vector<std::string> items{"Export"};
    // Window 8 ends up with seven entries, window 10 with four.
    if (window_number >= 0 && window_number < 9) {
        items.insert(items.end(), {"----------", "Tavik Setup", "Tavik Direct"});
    }
    items.insert(items.end(), {"----------", "Touchstone Z", "Touchstone Y"});
    return items;
}

}  // namespace active_window_rules
