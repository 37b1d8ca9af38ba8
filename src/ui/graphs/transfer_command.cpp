// "Transfer Function" (idomain, Sdomain, Tdomain, Adomain, SWdomain) and the digital page's
// "Synthesize Filter" (Zdomain): TMain::idomainClick computes G(s) for an analog design or G(z)
// for a digital or switched-capacitor one and shows it in the single continuous or discrete
// transfer-function window, creating the window on first use and refilling it on every later
// run (the re-display after a specification edit runs the same command).
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "approx/transfer_drivers.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/number_text.h"
#include "numeric/sections.h"
#include "platform/handler_guard.h"
#include "ui/graphs/frequency_window.h"
#include "ui/graphs/pole_zero_windows.h"
#include "ui/graphs/time_window.h"
#include "ui/graphs/response_command_steps.h"
#include "ui/graphs/transfer_windows.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/param_from_main.h"
#include "ui/main_window/refresh_state.h"
#include "ui/main_window/result_windows.h"

namespace {

constexpr int transfer_failure_point = 16;
// An FIR design with this tap index or more is shown in standard form only.
constexpr int long_fir_index = 200;

// Makes an existing window visible, or creates it (hidden) while the main window's controls
// count as updating, so that the window's own handlers stay quiet.
template <class W>
W* show_or_create(TRef<W>& ref, TMain& main) {
    byte_guard<std::uint8_t> updating(controls_updating, 1);
    if (W* w = ref.get()) {
        if (!w->Visible()) w->SetVisible(true);
        return w;
    }
    ref = new W(&main);
    return ref.get();
}

// Runs FormCreate again on a refilled window; an open vectors box stays open.
template <class F>
void recreate_keeping_box(TFunctionWindow& w, F create) {
    const bool box = w.Vectors->Visible();
    create();
    w.Vectors->SetVisible(box);
}

void place_if_new(TMain& main, TCustomForm* w, bool was_visible, bool any_visible) {
    const bool newly = embedded_windows ? !was_visible : !w->Visible();
    if (newly) main.PositionChildWindow(w, any_visible);
}

bool band_design(const param& p) { return p.bpass != 0 || p.bstop != 0; }

// The values a computation derives from the main window's entries stay in the window's block: the
// order it used, the stop-band ratios, frequencies and attenuation (a stop band given in dB has
// its ratio and frequency only from the computation; one given as a ratio or a frequency its
// attenuation) and the ratio scale. The block filled before the run holds whatever the stop-band
// cell last left in those design values; the window draws, and the design file keeps, the
// computed ones.
void keep_derived_values(param& block, const param& computed) {
    block.norder = computed.norder;
    block.passf = computed.passf;
    block.passfhi = computed.passfhi;
    block.passfdb = computed.passfdb;
    block.stopfreq = computed.stopfreq;
    block.stopfreqhi = computed.stopfreqhi;
    block.stopfreqdb = computed.stopfreqdb;
    block.stoprip = computed.stoprip;
    block.cutdel = computed.cutdel;
}

// ---- continuous ----------------------------------------------------------------------------------

bool continuous_branch(TMain& main, bool any_visible) {
    const bool keep_picture = gslcl.val && !band_def_changed;
    band_def_changed = 0;
    gslcl.val = 0;
    update_gs_copies = 1;
    for (param* p : {&gslcl.param, &gsmlcl.meml[1].param}) {
        p->z = 0;
        fill_param_from_main_window(*p);
    }
    {
        const param saved = gslcl.param;
        compute_continuous_transfer();
        const param computed = gslcl.param;
        gslcl.param = saved;
        keep_derived_values(gslcl.param, computed);
    }
    gslcl.sigdig = gslcl.param.sigdig;
    gslcl.zoom = gslcl.param.zoom;
    for (param* p : {&gslcl.param, &gsmlcl.meml[1].param}) p->qtype = p->rightjust = 0;
    const bool was_visible = GSfunc.get() != nullptr && GSfunc->Visible();
    if (!gs.val) return false;
    TGSfunc* w = show_or_create(GSfunc, main);
    if (w == nullptr) return false;

    w->take_design_records();
    recreate_keeping_box(*w, [w] { w->FormCreate(w); });
    gslcl.zoom = gslcl.param.zoom = w->Zoom->Checked() ? 1 : 0;
    gslcl.sigdig = gslcl.param.sigdig = w->read_digits(20);

    std::optional<byte_guard<std::uint8_t>> suspended(std::in_place, painting_suspended, std::uint8_t{1});
    place_if_new(main, w, was_visible, any_visible);
    w->Para->SetVisible(gsmslcl.repr == 0);
    // A standard form that does not hold the cascade was greyed on creation (the cascade shown).
    if (!w->Para->Visible() && w->Para->Checked()) (w->Stan->Enabled() ? w->Stan : w->Casc)->SetChecked(true);
    if (diplex || diplex2) {
        w->Proto->SetChecked(true);
        w->Proto->SetEnabled(false);
    } else if ((itype == 7 && main.CusDef->ItemIndex() == 1) ||
               (band_design(gsplane.param) && (gsplane.uplane[0] != 0 || gsplane.uplane[1] != 0))) {
        w->Proto->SetChecked(false);
        w->Proto->SetEnabled(false);
    } else {
        w->Proto->SetEnabled(true);
    }
    suspended.reset();
    show_result_window(w, keep_picture);
    if (w->Visible() && w->Vectors->Visible()) {
        gslcl.sigdig = gslcl.param.sigdig = w->read_digits(20);
        byte_guard<std::uint8_t> refill(vectors_refill_request, 1);
        w->vectorClick(w);
    }
    w->BringToFront();
    w->Repaint();
    return true;
}

// ---- discrete ------------------------------------------------------------------------------------

// The tap index of an FIR design (the order; for "FIR Approx" the "FIR Taps" entry minus one), or
// -1 for a recursive design.
long fir_tap_index(TMain& main) {
    if (fir_mode) return norder;
    if (digital_transform == 4) return std::atol(main.FIRtaps->Text().c_str()) - 1;
    return -1;
}

void set_test_list(TListBox* list, bool long_fir) {
    TStrings* items = list->Items();
    if (long_fir) {
        if (items->Count() == 4) items->Delete(2);
    } else if (items->Count() == 3) {
        items->Delete(2);
        items->Add("Pole/Zero Plot");
        items->Add("Cancel");
    }
}

// The discrete computation also decides the function's kind and its long-numerator order.
void keep_computed_fields(param& block, const param& computed) {
    block.zor = computed.zor;
    block.firapprox = computed.firapprox;
    block.z = computed.z;
    block.itype = computed.itype;
    block.fir = computed.fir;
    keep_derived_values(block, computed);
}

bool discrete_branch(TMain& main, bool any_visible) {
    band_def_changed = 0;
    gzlcl.val = 0;
    update_gz_copies = 1;
    for (param* p : {&gzlcl.param, &gzmlcl.meml[1].param}) {
        p->z = 1;
        fill_param_from_main_window(*p);
    }
    {
        const param saved = gzlcl.param;
        compute_discrete_transfer();
        const param computed = gzlcl.param;
        gzlcl.param = saved;
        keep_computed_fields(gzlcl.param, computed);
    }
    gzlcl.sigdig = gzlcl.param.sigdig;
    gzlcl.zoom = gzlcl.param.zoom;
    const bool was_visible = GZfunc.get() != nullptr && GZfunc->Visible();
    if (!gz.val) {
        // A design the user asked for was refused with a notice: the live window of the earlier
        // G(z) goes rather than stand under the notice as if it were this design's (frozen
        // copies stay; an automatic re-run keeps it).
        if (notice_shown && auto_update == 0 && automatic_rerun == 0 && was_visible) GZfunc->Hide();
        return false;
    }
    const bool existed = GZfunc.get() != nullptr;
    TGZfunc* w = show_or_create(GZfunc, main);
    if (w == nullptr) return false;

    // The format, scales and "Right Justify" of an open window as the user left them: they reach
    // the design's blocks and, through them, the refilled window from this run on.
    if (existed) w->hand_on_format();
    w->take_design_records();
    recreate_keeping_box(*w, [w] { w->FormCreate(w); });
    w->show_format_controls();
    const TGZfunc::records mine = w->rec();
    const int format = std::clamp(w->Signed->ItemIndex(), 0, 4);
    gzlcl.zoom = gzlcl.param.zoom = w->Zoom->Checked() ? 1 : 0;
    gzlcl.sigdig = gzlcl.param.sigdig = w->read_digits(format == 0 ? 20 : 64);
    for (poly2l* f : {&gz, &gzmlcl.meml[1], mine.gz, mine.gzlcl, &mine.gzmlcl->meml[1]}) {
        f->param.sigdig = gzlcl.param.sigdig;
        f->param.zoom = gzlcl.param.zoom;
    }

    const long taps = fir_tap_index(main);
    const bool long_fir = taps >= long_fir_index;
    if (long_fir) {
        w->Stan->SetChecked(true);
        for (TControl* c : std::initializer_list<TControl*>{w->Para, w->Casc, w->Stan, w->Cust}) c->SetVisible(false);
    } else {
        for (TControl* c : std::initializer_list<TControl*>{w->Para, w->Casc, w->Stan, w->Cust}) c->SetVisible(true);
    }
    set_test_list(w->TestSel, long_fir);

    std::optional<byte_guard<std::uint8_t>> suspended(std::in_place, painting_suspended, std::uint8_t{1});
    int code = w->Casc->Checked() ? 2 : w->Para->Checked() ? 3 : 1;
    const bool fir = gzmlcl.meml[1].param.fir != 0;
    if (code == 3 && (fir || gzms.repr != 0)) code = 1;
    for (poly2l* f : {&gz, &gzlcl, &gzmlcl.meml[1], mine.gz, mine.gzlcl, &mine.gzmlcl->meml[1]}) f->param.Zform = code;
    place_if_new(main, w, was_visible, any_visible);
    if (w->Vectors->Visible()) {
        byte_guard<std::uint8_t> refill(text_refill_request, 1);
        w->vectorClick(w);
    }
    if (fir && !gzmplcl.val && w->Casc->Checked()) {
        Screen()->SetCursor(crHourGlass);
        on_scope_exit normal([] { Screen()->SetCursor(crDefault); });
        const poly2l whole = gzmlcl.meml[1];
        gzmplcl = to_sections(whole);
        gzmplcl.meml[1] = whole;
        gzmplcl.val = 1;
        gzmp = gzmplcl;
        *mine.gzmplcl = gzmplcl;
        *mine.gzmpdef = gzmplcl;
    }
    const bool para = gzmslcl.repr == 0 && !fir;
    w->Para->SetVisible(para && !long_fir);
    if (!para && w->Para->Checked()) (w->Stan->Enabled() ? w->Stan : w->Casc)->SetChecked(true);
    suspended.reset();
    show_result_window(w, false);
    if (w->Visible() && w->Vectors->Visible()) {
        gzlcl.param.sigdig = w->read_digits(format == 0 ? 20 : 64);
        byte_guard<std::uint8_t> refill(text_refill_request, 1);
        w->vectorClick(w);
    }
    w->BringToFront();
    w->Repaint();
    return true;
}

// The open discrete response windows after a G(z) the user asked for: each is drawn again from
// it, as its own button would (the re-display after an edit runs them itself, and a window left
// from the design before would otherwise stand beside the new coefficients as if it were theirs).
void follow_new_discrete_design(TMain& main) {
    const auto open = [](const auto& w) { return w.get() != nullptr && w->Visible(); };
    if (open(main.DiscFreqWindow)) {
        main.DiscFreqWindow->current().val = 0;
        main.FreqIClick(nullptr);
    }
    if (open(main.DiscTimeWindow)) {
        main.DiscTimeWindow->current().val = 0;
        main.TimeIClick(nullptr);
    }
    if (open(GZplane)) {
        gzplane.val = 0;
        main.IplaneClick(&main);
    }
}

}  // namespace

void TGZfunc::hand_on_format() const {
    const int chosen = std::clamp(Signed->ItemIndex(), 0, 4);
    const double range = static_cast<double>(text_to_long_double(Range->Text()));
    const double ranged = static_cast<double>(text_to_long_double(RangeD->Text()));
    const std::uint8_t right = RightJust->Checked() ? 1 : 0;
    for (poly2l* f : {&gz, &gzlcl, &gzmlcl.meml[1]}) {
        f->param.qtype = chosen;
        f->param.range = range;
        f->param.ranged = ranged;
        f->param.rightjust = right;
    }
}

void TMain::idomainClick(TObject* Sender) {
    if (!response_command_start(*this, Sender)) return;
    guarded_handler(response_failure_point(transfer_failure_point), [&] {
        ladder_synthesis_mode = 0;
        const bool any_visible = AnyResultWindowVisible();
        if (!any_visible) ArrangeChildWindows(-1);
        order_band_edges();
        const bool discrete = implementation.digital || implementation.switchcap;
        const bool reached = discrete ? discrete_branch(*this, any_visible) : continuous_branch(*this, any_visible);
        if (reached && discrete && Sender != nullptr && !displays_regraphing) follow_new_discrete_design(*this);
        if (reached && !vanter_mode) Repaint();
    });
}
