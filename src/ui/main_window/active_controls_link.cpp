/*
 * Connects the active synthesis to the option controls and to two callbacks, and disconnects it by
 * installing an empty set. The callbacks look up their window at each call and do nothing while it
 * is null.
 */
#include "ui/main_window/active_controls_link.h"

#include "active/active_synthesis_controls.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/dialogs/zeros_dialog.h"

// The initialiser is positional, so its order must follow the members of
// active_synthesis_controls; two swapped controls of one type would still compile.
void install_active_controls(const calvera::ui::ControlSet& set)
{
    // The options the active synthesis reads when it runs.
    install_active_synthesis_controls(active_synthesis_controls{
        set.Afingain, set.Tcaps, set.TopCaps, set.FDNRhilo, set.LeapOpt, set.LeapMinOp, set.LeapAlt, set.Acompyes,
        set.Acomp, set.HiLoStages, set.Anofirst, set.Anosecond, set.BTalt, set.NTeven, set.PosPart, set.ActType,
        set.Again, set.Arcon, set.Sfingain, set.Lanalog, set.SHiLoStages, set.Snofirst, set.MinCap, set.SwDigital,
        set.SwitchType, set.Sgain, set.Sccon, set.Equal,
        [] {
            if (Main != nullptr) Main->ClearLumpedResults();
        },
        [] {
            if (AddZeros != nullptr) AddZeros->DefaultSequence(false);
        }});
}

void remove_active_controls() { install_active_synthesis_controls(active_synthesis_controls{}); }
