// The common failure exit of the passive ladder synthesis.

#include "approx/main_window_controls.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "synth/ladder_synthesis.h"

void fail_ladder_synthesis(const synthesis_snapshot& saved, failure_level level, poly2l& zin,
                           circuit& cir, circuit& cir_dual)
{
    // The notice box has been closed by the time the exit runs: the notice sink of the user
    // interface owns it, so nothing is left to dispose of here.
    cir_dual.val = 0;
    cir.val = 0;
    synthesis_ok = 0;
    rgvalue = saved.rgvalue;
    TRg = saved.TRg;
    if (level == failure_level::B && main_controls.show_default_cursor != nullptr)
        main_controls.show_default_cursor();
    notice_shown = 0;
    if (level != failure_level::A) {
        norder = saved.norder;
        zin.param.norder = cir_dual.param.norder = cir.param.norder = saved.norder;
        norderhi = saved.norderhi;
        zin.param.norderhi = cir_dual.param.norderhi = cir.param.norderhi = saved.norderhi;
    }
    zin.param.lapasshilo = saved.lapasshilo;
}
