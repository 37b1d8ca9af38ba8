// Result invalidation: every computed result carries a valid mark, and a specification edit
// clears the marks of everything it can affect, so that the next display or synthesis command
// recomputes instead of showing old curves. Nothing here recomputes anything.
//
// The result windows (graph windows, lumped, line and active result windows) are reached through
// the result-window tables; an empty slot is skipped. What an open window shows after the edit
// (recomputed, re-synthesised or closed) is the rule in result_windows.h, which the edits'
// automatic updates follow; the clears here only mark.
#include "approx/transfer_links.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "circuit/lines/records.h"
#include "platform/handler_guard.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/result_windows.h"

namespace {

void clear_edit_marks(data& d) {
    d.uplane[0] = 0;
    d.uplane[1] = 0;
    d.modplane = 0;
}

// The valid marks of every circuit record the nine lumped slots hold.
void clear_lumped_tables() {
    design_state& d = design_objects();
    circuit_table* tables[] = {&d.cir, &d.cir_def, &d.cir_bas, &d.cirb, &d.cir_defb, &d.cir2b, &d.cir_def2b};
    for (circuit_table* t : tables) {
        for (circuit& c : *t) c.val = 0;
    }
    for (auto& variant : d.variant_tables) {
        for (circuit_table& t : variant) {
            for (circuit& c : t) c.val = 0;
        }
    }
}

}  // namespace

void TMain::ClearFrequencyResults() {
    if (design_busy) return;
    // The frequency, discrete frequency and S-parameter windows (the discrete function window
    // has no graph windows of its own).
    for (TFreqGraf* w : {ContFreqWindow.get(), DiscFreqWindow.get(), SParamWindow.get()})
        if (w != nullptr) w->current().val = 0;
    ClearActiveFrequencyResults();
    ClearLumpedFrequencyResults();
    ClearLineFrequencyResults();
    ClearSwitchedCapFrequencyResults();
}

void TMain::ClearPlaneResults() {
    if (design_busy) return;
    gsprotoplane.val = 0;
    gsprotoplane_def.val = 0;
    const splane_window_state w = splane_window();
    if (!w.exists || !w.visible) {
        // The prototype edits survive while the s-plane window shows them.
        clear_edit_marks(gsprotoplane);
        clear_edit_marks(gsprotoplane_def);
    }
    gzplane_def.val = 0;
    gsplane_def.val = 0;
    gzplane.val = 0;
    gsplane.val = 0;
    clear_edit_marks(gsplane);
    clear_edit_marks(gsplane_def);
    clear_edit_marks(gzplane);
    clear_edit_marks(gzplane_def);
    gs.val = 0;
    // The live GZplane window shows gzplane and gzplane_def, cleared above; the discrete function
    // window has no plane graph of its own.
}

void TMain::ClearDigitalResults() {
    if (design_busy) return;
    discrete_cache_current = 0;
    // The discrete frequency and time windows; the live GZplane window shows gzplane, cleared
    // below ("Pole Zero Plots" rebuilds its base copy with it). The discrete function window has
    // no graph windows of its own.
    if (DiscFreqWindow.get() != nullptr) DiscFreqWindow->current().val = 0;
    if (DiscTimeWindow.get() != nullptr) DiscTimeWindow->current().val = 0;
    gzmplcl.val = 0;
    gzlcl.val = 0;
    gz.val = 0;
    // The FIR taps are a cached result like G(z): the next discrete computation designs them anew
    // from the edited specification instead of publishing the taps of an earlier design.
    gzfir.val = 0;
    gs.val = 0;
    gzlcl.param.freqscale = 1;
    gzms.val = 0;
    gzmp.val = 0;
    gzmslcl.val = 0;
    gzmlcl.val = 0;  // the global copy of GZfunc's sectioned function
    gzplane.val = 0;
    gzmsdef.val = 0;
    gzmpdef.val = 0;
    gzdef.val = 0;
    clear_edit_marks(gzplane);
}

void TMain::ClearTimeResults() {
    if (design_busy) return;
    // The continuous and discrete time windows (the discrete function window has no time graph).
    for (TTimeGraf* w : {ContTimeWindow.get(), DiscTimeWindow.get()})
        if (w != nullptr) w->current().val = 0;
    ClearLumpedTimeResults();
    ClearLineTimeResults();
    ClearActiveTimeResults();
    ClearSwitchedCapTimeResults();
}

void TMain::ClearLumpedResults() {
    // These two even while busy.
    lhavecir = 0;
    scratch_matrix.valid = 0;
    if (design_busy) return;
    ClearLumpedFrequencyResults();
    ClearLumpedTimeResults();
    clear_lumped_tables();
    ro.val = 0;
    lumped_synth_ok = 1;
}

void TMain::ClearLineResults() {
    lhavetrn = 0;
    if (design_busy) return;
    // The five line blocks of every distributed window are no longer the current design.
    for (TRef<TCirTline>& w : CirTlineWindows)
        if (TCirTline* t = w.get())
            for (transline* b : {&t->trn_bas(), &t->trn(), &t->trnb(), &t->trn_def(), &t->trn_defb()}) b->val = 0;
    ClearLineFrequencyResults();
    ClearLineTimeResults();
}

void TMain::ClearActiveResults() {
    if (design_busy) return;
    // The active windows' own circuit records are what the windows show; the display regraph
    // that follows an edit synthesises them again (result_windows.h), so only their graphs'
    // marks are cleared here.
    ClearActiveFrequencyResults();
    ClearActiveTimeResults();
}

void TMain::ClearSwitchedCapResults() {
    if (design_busy) return;
    gz.val = 0;
    ClearSwitchedCapFrequencyResults();
    ClearSwitchedCapTimeResults();
    ClearDigitalResults();
}

// The response graphs of the lumped, line, active and switched-capacitor windows show the
// circuit their window holds, not the design entries: a mark cleared here would change nothing.
// The window marks and reruns them itself whenever its circuit changes
// (`TCirFrame::MarkResponsesStale` from its refresh after a synthesis, an edit, a restore or a
// read-back); after a design-entry edit the window is synthesised again or closed
// (result_windows.h), so no curve of an earlier circuit stays under the edited entries.
void TMain::ClearActiveFrequencyResults() {}
void TMain::ClearActiveTimeResults() {}
void TMain::ClearSwitchedCapFrequencyResults() {}
void TMain::ClearSwitchedCapTimeResults() {}
void TMain::ClearLumpedFrequencyResults() {}
void TMain::ClearLumpedTimeResults() {}
void TMain::ClearLineFrequencyResults() {}
void TMain::ClearLineTimeResults() {}

void TMain::ResetDesign() {
    // 1.
    if (design_busy) return;
    // 2.
    {
        byte_guard automatic(auto_update, std::uint8_t{0});
        // 3.
        ClearFrequencyResults();
        ClearPlaneResults();
        ClearDigitalResults();
        ClearTimeResults();
        ClearLumpedResults();
        ClearLineResults();
        ClearActiveResults();
        ClearSwitchedCapResults();
        // 4. A frequency moved by an earlier drag edit is forgotten.
        if (!splane_drag) cutfr = static_cast<double>(entered_centre);
        // 5. The cached state of the transfer-function computation.
        zero_sets_current = 0;
        gzmp.repr = gzms.repr = gsmp.repr = gsms.repr = 0;
        gprzero.val = 0;
        ks.val = gs.val = gslcl.val = gsproto.val = gsproto_cir.val = 0;
        robiq.val = zs.val = roproto.val = ro.val = 0;
        gslcl.param.freqscale = 1;
        scratch_matrix.valid = 0;
        gsprotom.val = 0;
        gsprotom.meml[1].val = 0;
        gsprotomp.val = 0;
        gsprotoms.val = 0;
        allzero.or = 0;
        // 6. A drag edit keeps its band values; its window refreshes itself.
        if (splane_drag) return;
        // 7. Re-derive the band globals from the edit texts, with the refresh and the nested
        // invalidations held.
        {
            byte_guard busy(design_busy, std::uint8_t{1});
            byte_guard hold(refresh_hold, std::uint8_t{1});
            F1Change(this);
            if (F2->Visible()) F2Change(this);
            if (Dcen1->Visible()) {
                Dcen1Change(this);
                Dcen2Change(this);
            }
        }  // 8. both put back
        RefreshControls();
    }
    // 9, 10.
    lhavetrn = 0;
    lhavecir = 0;
}
