// "Pole Zero Plots" (TMain::IplaneClick): shows the poles and zeros of the design in the
// continuous complex-plane window (analog designs) or the discrete one (digital and
// switched-capacitor designs), recomputing the planes from the main window's entries unless edited
// planes must be kept, and with "RTU" checked re-displays the other analysis windows.
#include <algorithm>
#include <memory>

#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "graph/pole_zero.h"
#include "platform/handler_guard.h"
#include "ui/graphs/display_regraph.h"
#include "ui/graphs/pole_zero_windows.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/param_from_main.h"
#include "ui/main_window/result_windows.h"

namespace {

constexpr int pole_zero_failure_point = 28;

bool edited(const data& d) { return d.uplane[0] != 0 || d.uplane[1] != 0; }

// Makes an existing window visible, or creates it hidden; the window and whether it was shown.
template <class W>
W* show_or_create(TRef<W>& ref, TMain& main) {
    if (W* w = ref.get()) {
        if (!w->Visible()) w->SetVisible(true);
        return w;
    }
    // The reference is filled before FormCreate runs, so code called from there that looks the
    // window up already finds it. A window that exists already is not set up again and keeps its
    // boxes.
    ref = new W(&main);
    ref->FormCreate(ref.get());
    return ref.get();
}

// The display settings a recompute keeps.
struct plane_settings {
    std::uint8_t base, square, proto, polar;
};
plane_settings settings_of(const data& d) { return {d.dispbase, d.lsquare, d.protoproto, d.lpolar}; }
// With continuous false, protoproto and lpolar keep what the record holds.
void put_settings(data& d, const plane_settings& s, bool continuous) {
    d.dispbase = s.base;
    d.lsquare = s.square;
    if (continuous) {
        d.protoproto = s.proto;
        d.lpolar = s.polar;
    }
}

void place_if_new(TMain& main, TCustomForm* w, bool was_visible, bool any_visible) {
    // In embedded mode the earlier visibility counts, since show_or_create has already shown an
    // existing window. Otherwise the present one does, so a window that was merely hidden keeps
    // its place and a newly created one is positioned.
    const bool newly = embedded_windows ? !was_visible : !w->Visible();
    if (newly) main.PositionChildWindow(w, any_visible);
}

void discrete_branch(TMain& main, bool any_visible) {
    const bool keep_picture = gzplane.val && !edited(gzplane);
    gzplane.modplane = 0;
    const bool was_visible = GZplane.get() != nullptr && GZplane->Visible();
    TGZplane* w = show_or_create(GZplane, main);
    if (w == nullptr) return;
    TGSplane* s = GSplane.get();
    // Edited roots in a visible s-plane window take precedence: the discrete plot is then computed
    // from the state as it stands, with no ResetDesign and no fresh records. The Proto box decides
    // which s-plane record is asked.
    const bool follow_splane = s != nullptr && s->Visible() && edited(s->Proto->Checked() ? gsprotoplane : gsplane);
    if (follow_splane) {
        compute_discrete_pole_zero_plot();
        if (!gzplane.val) return;
    } else if (!edited(gzplane) || w->Visible()) {
        // show_or_create has made an existing window visible, so this branch takes it even with
        // edited roots, and the last branch is left for a window created just now. The settings go
        // back after ResetDesign and before the compute, which thus finds them in place.
        const plane_settings kept = settings_of(gzplane);
        gzplane = data();
        gzplane_def = data();
        main.ResetDesign();
        put_settings(gzplane, kept, false);
        put_settings(gzplane_def, kept, false);
        compute_discrete_pole_zero_plot();
        if (!gzplane.val) return;
    } else {
        // The copies are written back after ResetDesign, so the edited roots survive whatever it
        // does to the planes.
        auto saved = std::make_unique<data>(gzplane);
        auto saved_def = std::make_unique<data>(gzplane_def);
        main.ResetDesign();
        gzplane = *saved;
        gzplane_def = *saved_def;
    }
    place_if_new(main, w, was_visible, any_visible);
    painting_suspended = 0;
    show_result_window(w, keep_picture);
    if (w->RTU->Checked()) regraph_all_displays(false);
}

void continuous_branch(TMain& main, bool any_visible) {
    // Judged before anything is recomputed, because afterwards val and the edit marks describe the
    // new planes.
    const bool keep_picture = gsplane.val && !edited(gsplane) && !edited(gsprotoplane);
    gsplane.modplane = 0;
    const bool was_visible = GSplane.get() != nullptr && GSplane->Visible();
    TGSplane* w = show_or_create(GSplane, main);
    if (w == nullptr) return;
    TGZplane* z = GZplane.get();
    const data& selected = gsprotoplane.protoproto ? gsprotoplane : gsplane;
    if (edited(gzplane) && z != nullptr && z->Visible()) {
        compute_continuous_pole_zero_plot();
        if (!gsplane.val) return;
    } else if (!edited(selected) || w->Visible()) {
        {
            byte_guard<std::uint8_t> painting(painting_suspended, 0);
            main.splane_guard = 1;
        }
        const plane_settings kept = settings_of(gsplane);
        gsplane.init(true);
        gsprotoplane.init(true);
        main.ResetDesign();
        put_settings(gsplane, kept, true);
        put_settings(gsprotoplane, kept, true);
        compute_continuous_pole_zero_plot();
        if (!gsplane.val) return;
        // The baselines are copied after a valid compute, so they match the fresh roots; a run
        // without valid planes has returned before this.
        gsplane_def = gsplane;
        gsprotoplane_def = gsprotoplane;
    } else {
        auto a = std::make_unique<data>(gsplane);
        auto b = std::make_unique<data>(gsprotoplane);
        auto c = std::make_unique<data>(gsplane_def);
        auto d = std::make_unique<data>(gsprotoplane_def);
        main.ResetDesign();
        gsplane = *a;
        gsprotoplane = *b;
        gsplane_def = *c;
        gsprotoplane_def = *d;
    }
    for (data* r : {&gsplane, &gsplane_def, &gsprotoplane, &gsprotoplane_def}) fill_param_from_main_window(r->param);
    place_if_new(main, w, was_visible, any_visible);
    {
        // With creating set, ProtoClick returns at once, so ticking the box here starts no
        // recompute; the loop below copies the tick to the four records instead.
        byte_guard<std::uint8_t> quiet(w->creating, 1);
        if (diplex || diplex2) {
            w->Proto->SetChecked(true);
            w->Proto->SetEnabled(false);
        } else if (itype == 7 && main.CusDef->ItemIndex() == 1) {
            w->Proto->SetChecked(false);
            w->Proto->SetEnabled(false);
        } else {
            w->Proto->SetEnabled(true);
        }
        for (data* r : {&gsplane, &gsplane_def, &gsprotoplane, &gsprotoplane_def})
            r->protoproto = w->Proto->Checked();
    }
    painting_suspended = 0;
    show_result_window(w, keep_picture);
    // The byte is set before the regraph so that a nested pass through here does not start
    // another; IplaneClick clears it on the way out.
    if (!main.splane_guard) {
        main.splane_guard = 1;
        if (w->RTU->Checked()) regraph_continuous_displays(false);
    }
}

}  // namespace

void TMain::IplaneClick(TObject*) {
    if (layout_updating || controls_updating || startup_pending) return;
    // The guard bytes come back clear on every way out, an early end or a failure included.
    on_scope_exit clear([this] {
        painting_suspended = 0;
        splane_guard = 0;
    });
    // Inside an automatic re-run the failure point a callee stored first is kept.
    guarded_handler_keeping(pole_zero_failure_point, auto_update, [&] {
        if (!real_time_updates) notice_shown = 0;
        if (ErrorMemo->Visible() && !real_time_updates) ShowErrorStrip(false);
        // Asked before either branch shows its window, so a window opened by this click does not
        // count.
        const bool any_visible = AnyResultWindowVisible();
        if (!any_visible) ArrangeChildWindows(-1);
        painting_suspended = 1;
        // Puts bw1 and bw2 in ascending order before a branch computes from them.
        if (bw1 > bw2) std::swap(bw1, bw2);
        if (implementation.digital || implementation.switchcap)
            discrete_branch(*this, any_visible);
        else
            continuous_branch(*this, any_visible);
    });
    // The scope guard runs only after RefreshControls, so the byte is cleared here for that call.
    splane_guard = 0;
    RefreshControls();
}
