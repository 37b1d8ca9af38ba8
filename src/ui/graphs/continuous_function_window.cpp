// TGSfunc, "Continuous Transfer Function": G(s) of the design or of its prototype as a formula in
// standard, cascade or parallel form, with the "Vectors" box, "Copy Num / Den" and "Send to
// Custom".
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "approx/axis_departure.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "graph/coefficient_texts.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"
#include "paint/formula_painter.h"
#include "paint/graphics_form.h"
#include "platform/clipboard.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "ui/graphs/graph_window_common.h"
#include "ui/graphs/transfer_window_freeze.h"
#include "ui/graphs/transfer_windows.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"

// Shows one G(s) as a formula, a coefficient listing or clipboard text, working from private
// copies of the design's records held in this struct. The copies come from the global design, from
// another window or from a circuit's H(s). A click or edit writes the choice into gs and gslcl,
// and into the global design as well while live() holds. sync_display_state then spreads digits,
// fit, form and termination kind from gslcl to the section records, and it has to run before a
// record is painted, printed or listed. While `creating` is set the click handlers return at once,
// and while `drawbusy` is set painting does.
struct TGSfunc::owned {
    poly2l gs, gslcl, gsproto;
    polyml gsmlcl, gsmplcl, gsmslcl, gsprotom, gsprotomp, gsprotoms;
};

namespace {

// Failure points of the continuous window.
constexpr int paint_point = 8000;
constexpr int digits_point = 8002;
constexpr int vectors_point = 8004;
constexpr int num_den_point = 8005;
constexpr int custom_point = 8006;
constexpr int freeze_point = 8007;

constexpr int continuous_digit_limit = 20;

// The flags are read afresh at each call, so a listing or copy made after the implementation has
// changed gets the factor of the present one.
source_divider_inputs divider_inputs() {
    return {vsg_analysis != 0, implementation.passive != 0, implementation.transline != 0};
}

// The termination kind the painter and listings read: 2 lumped, 3 distributed, else 0.
int termination_kind() {
    // The passive flag is tested first: with both flags set the kind is 2, not 3.
    if (implementation.passive) return 2;
    if (implementation.transline) return 3;
    return 0;
}

// Codes below 2 are the standard form, as the radios show them.
int shown_form(const param& p) { return p.Sform < 2 ? 1 : p.Sform; }

}  // namespace

// The handlers are bound before FormCreate sets the radios and the digits box. Its `creating`
// guard is what keeps SigDigChange, ZoomClick and form_click from writing half-initialised
// settings back into the records.
TGSfunc::TGSfunc(TComponent* owner, const std::string& name)
    : TFunctionWindow(owner, false), own_(std::make_unique<owned>()) {
    SetName(name);
    for (polyml* m : {&own_->gsmlcl, &own_->gsmplcl, &own_->gsmslcl, &own_->gsprotom, &own_->gsprotomp,
                      &own_->gsprotoms})
        m->clear();
    Proto = make_check(this, "Proto", "Prototype", "Display Prototype Transfer Function", 72);
    Stan->OnClick = bind_event(this, &TGSfunc::StanClick);
    Casc->OnClick = bind_event(this, &TGSfunc::CascClick);
    Para->OnClick = bind_event(this, &TGSfunc::ParaClick);
    Proto->OnClick = bind_event(this, &TGSfunc::ProtoClick);
    SigDig->OnChange = bind_event(this, &TGSfunc::SigDigChange);
    Zoom->OnClick = bind_event(this, &TGSfunc::ZoomClick);
    Save->OnClick = bind_event(this, &TGSfunc::SaveClick);
    NumDen->OnClick = bind_event(this, &TGSfunc::NumDenClick);
    Cust->OnClick = bind_event(this, &TGSfunc::CustClick);
    OnShow = bind_event(this, &TGSfunc::FormShow);
    OnResize = bind_event(this, &TGSfunc::FormResize);
    bind_copy_keys();
    FormCreate(this);
}

// The destructor is defined here, where `owned` is a complete type; std::unique_ptr cannot delete
// it where the type is only declared.
TGSfunc::~TGSfunc() = default;

// The pointers lead into own_ and last no longer than the window. They give write access although
// the method is const, because a const unique_ptr does not make what it points to const. Their
// order has to follow the fields of `records`.
TGSfunc::records TGSfunc::rec() const {
    owned& o = *own_;
    return {&o.gs, &o.gslcl, &o.gsproto, &o.gsmlcl, &o.gsmplcl, &o.gsmslcl, &o.gsprotom, &o.gsprotomp, &o.gsprotoms};
}

// Takes a snapshot of the nine global records. A design computed later does not reach this window
// until this is called again.
void TGSfunc::take_design_records() {
    owned& o = *own_;
    o.gs = gs;
    o.gslcl = gslcl;
    o.gsproto = gsproto;
    o.gsmlcl = gsmlcl;
    o.gsmplcl = gsmplcl;
    o.gsmslcl = gsmslcl;
    o.gsprotom = gsprotom;
    o.gsprotomp = gsprotomp;
    o.gsprotoms = gsprotoms;
}

// One struct assignment carries the nine records over. The circuit flag has to go with them, since
// hold_forms_to_cascade skips its check for a circuit's function.
void TGSfunc::take_records(const TGSfunc& from) {
    *own_ = *from.own_;
    circuit_function_ = from.circuit_function_;
}

// Derives the three forms from H(s) alone: the standard form is a copy, the cascade comes from
// factoring it, and the parallel form is expanded from the cascade. That order is fixed, as each
// step reads the one before.
void TGSfunc::take_function(const poly2l& h, const param& shown, const std::string& caption) {
    owned& o = *own_;
    circuit_function_ = true;
    o.gs = h;
    // `shown` replaces the whole parameter block, so z and proto are cleared after it and not
    // before.
    o.gs.param = shown;
    o.gs.param.z = 0;
    o.gs.param.proto = 0;
    o.gs.val = 1;
    set_text_field(o.gs.caption, caption);
    set_text_field(o.gs.timestamp, transfer_time_stamp(transfer_time_now()));
    o.gs.name1[0] = o.gs.name2[0] = '\0';
    o.gslcl = o.gs;
    // The standard form is a list of one member. Members count from 1, and npol is set by hand
    // because the member is assigned directly.
    o.gsmlcl.clear();
    o.gsmlcl.npol = 1;
    o.gsmlcl.meml[1] = o.gs;
    o.gsmplcl.from_rational(o.gs);
    o.gsmplcl.normalize();
    // A nonzero repr on the cascade carries over and skips the expansion. The Para radio is
    // offered further down only if the flag is still 0 at that point, so the order of these
    // statements matters.
    o.gsmslcl.repr = o.gsmplcl.repr;
    if (o.gsmslcl.repr == 0) o.gsmslcl.to_parallel(o.gsmplcl, o.gs);
    // The first member of a section list carries the settings, caption and time stamp for the
    // whole list. They come from gs here because the lists were built from the polynomials.
    for (polyml* m : {&o.gsmplcl, &o.gsmslcl}) {
        poly2l& f = m->meml[1];
        f.param = o.gs.param;
        std::memcpy(f.caption, o.gs.caption, sizeof o.gs.caption);
        std::memcpy(f.timestamp, o.gs.timestamp, sizeof o.gs.timestamp);
        f.name1[0] = '\0';
        f.val = 1;
    }
    // A circuit has no prototype. Hiding the box as well as unchecking it keeps prototype_shown
    // false, so the emptied prototype records are not picked for display.
    o.gsproto = poly2l();
    for (polyml* m : {&o.gsprotom, &o.gsprotomp, &o.gsprotoms}) m->clear();
    Proto->SetChecked(false);
    Proto->SetVisible(false);
    Cust->SetVisible(false);
    Para->SetVisible(o.gsmslcl.repr == 0);
    if (!Para->Visible() && Para->Checked()) Stan->SetChecked(true);
}

bool TGSfunc::prototype_shown() const { return is_checked_and_visible(Proto); }

// The form comes from gslcl even when the prototype is shown, so design and prototype share one
// form choice. Sform 0 or 1 gives the standard record, 2 the cascade and any other value the
// parallel one.
polyml& TGSfunc::shown_record() {
    owned& o = *own_;
    const int f = shown_form(o.gslcl.param);
    if (prototype_shown()) return f == 1 ? o.gsprotom : f == 2 ? o.gsprotomp : o.gsprotoms;
    return f == 1 ? o.gsmlcl : f == 2 ? o.gsmplcl : o.gsmslcl;
}

// The prototype's standard form is taken from the first member of gsprotom, the record that is
// also painted, and not from gsproto.
poly2l& TGSfunc::shown_function() { return prototype_shown() ? own_->gsprotom.meml[1] : own_->gslcl; }

// ---- create, show, resize, paint ---------------------------------------------------------------

void TGSfunc::FormCreate(TObject*) {
    if (controls_updating) return;
    {
        // Painting stays blocked until the layout at the end is done, so a half-arranged window is
        // not drawn.
        byte_guard<std::uint8_t> busy(drawbusy, 1);
        {
            // This guard must end before the FormResize call below, because FormResize returns at
            // once while `creating` is set and the window would get no layout.
            byte_guard<std::uint8_t> making(creating, 1);
            frozen = 0;
            size_name_edits();
            Vectors->SendToBack();
            Vectors->Hide();
            const param& b = own_->gslcl.param;
            if (b.Sform == 2) Casc->SetChecked(true);
            else if (b.Sform == 3) Para->SetChecked(true);
            else if (b.Sform < 2) Stan->SetChecked(true);
            Cust->SetVisible(!circuit_function_);
            for (TRadioButton* r : {Stan, Casc, Para}) r->SetEnabled(true);
            ScrollBar->SetPosition(0);
            char text[16];
            std::snprintf(text, sizeof text, "%d", static_cast<int>(b.sigdig));
            SigDig->SetText(text);
            Zoom->SetChecked(b.zoom != 0);
            last_window_state = 0;
        }
        // The radios must already show the record's form here: the check looks at which one is
        // checked to decide whether the display has to move to the cascade.
        hold_forms_to_cascade();
        FormResize(this);
    }
}

// Takes the cascade as the reference, samples it along the axis and measures how far the standard
// and parallel forms depart from it. A form that misses loses its radio, and if it was the one
// shown the display moves to the cascade.
void TGSfunc::hold_forms_to_cascade() {
    owned& o = *own_;
    // Enabling comes before the early return, so a radio disabled for the prototype does not stay
    // disabled when the next function is not checked at all.
    for (TRadioButton* r : {Stan, Casc, Para}) r->SetEnabled(true);
    const bool proto = prototype_shown();
    const poly2l& whole = proto ? o.gsprotom.meml[1] : o.gslcl;
    const polyml& cascade = proto ? o.gsprotomp : o.gsmplcl;
    const polyml& parallel = proto ? o.gsprotoms : o.gsmslcl;
    if (circuit_function_ || !whole.val || o.gslcl.param.itype == 7 || cascade.npol < 1) return;
    const cascade_on_axis held = sample_on_axis(cascade);
    const form_departure standard = departure_on_axis(whole, held);
    // A parallel form that is empty, flagged by repr or not offered is not measured. It keeps the
    // default departure and so counts as no miss.
    form_departure derived;
    if (parallel.npol >= 1 && !parallel.repr && Para->Visible()) derived = departure_on_axis(parallel, held);
    Stan->SetEnabled(!standard.misses);
    Para->SetEnabled(!derived.misses);
    if (!standard.misses && !derived.misses) return;
    const bool moved = (standard.misses && Stan->Checked()) || (derived.misses && Para->Checked());
    if (moved) {
        // With `creating` set, a click handler run by SetChecked returns without doing anything.
        // That is why the form code is written to the records and the design by hand below.
        byte_guard<std::uint8_t> making(creating, 1);
        Casc->SetChecked(true);
        o.gs.param.Sform = o.gslcl.param.Sform = 2;
        if (live()) {
            gslcl.param.Sform = 2;
            continuous_form_choice = 2;
        }
    }
    // The notice quotes a single figure: the standard form's if that one misses, otherwise the
    // parallel form's. With misses of 0.30 dB and 2.00 dB it reads 0.30 dB.
    const form_departure& worst = standard.misses ? standard : derived;
    const bool both = standard.misses && derived.misses;
    const char* refused = both ? "Standard and Parallel Forms" : standard.misses ? "Standard Form" : "Parallel Form";
    std::string by;
    // An infinite or undefined departure has no printable figure; `by` then stays empty and the
    // notice names just the frequency.
    if (std::isfinite(static_cast<double>(worst.db))) {
        char figure[48];
        std::snprintf(figure, sizeof figure, "%.2f dB", static_cast<double>(std::fabs(worst.db)));
        by = std::string(" by ") + figure;
    }
    show_notice("Notice",
                std::string("The ") + refused + (both ? " of This G(s) Miss" : " of This G(s) Misses") +
                    " Its Cascade" + by + " at " + format_value(worst.theta, 4, false, "rad/s"),
                std::string("Their Coefficients Keep Too Few Digits: the Cascade Form Is Exact") +
                    (moved ? " and Shown" : ""));
}

void TGSfunc::ApplyHints(bool on) {
    for (TControl* c : std::initializer_list<TControl*>{print, Copy, vector, Save, Exit, Proto, Stan, Casc, Para, SigDig,
                                                        Zoom, NumDen, Cust, NumVar, DenVar, ConVar, Data, PrintVec,
                                                        CopyVec, SaveVec, Close1})
        c->SetShowHint(on);
}

void TGSfunc::FormShow(TObject*) { show_steps(); }

void TGSfunc::FormResize(TObject*) {
    // A resize that comes during set-up is dropped, and FormCreate makes up for it with its own
    // call at the end.
    if (controls_updating || creating) return;
    layout_tool_row({}, 23, {Proto});
    layout_vectors_box();
    follow_state();
    Repaint();
}

// Brings the records in line with the controls. The prototypes first take the whole parameter
// block of gslcl, then the loop sets the shared fields in the six lists. Member 1 is written
// without looking at npol, so that slot has to exist in an empty list too.
void TGSfunc::sync_display_state() {
    owned& o = *own_;
    o.gslcl.param.qtype = 0;
    for (polyml* m : {&o.gsprotom, &o.gsprotomp, &o.gsprotoms}) m->meml[1].param = o.gslcl.param;
    o.gslcl.param.Stype = termination_kind();
    const int digits = read_digits(continuous_digit_limit);
    const std::uint8_t fit = Zoom->Checked() ? 1 : 0;
    // Digits and fit are stored twice, on the polynomial and in its parameter block, and the two
    // must agree.
    o.gslcl.sigdig = o.gslcl.param.sigdig = digits;
    o.gslcl.zoom = o.gslcl.param.zoom = fit;
    for (polyml* m : {&o.gsmlcl, &o.gsmplcl, &o.gsmslcl, &o.gsprotom, &o.gsprotomp, &o.gsprotoms}) {
        poly2l& f = m->meml[1];
        f.param.Stype = o.gslcl.param.Stype;
        f.param.qtype = o.gslcl.param.qtype;
        f.param.Sform = o.gslcl.param.Sform;
        f.sigdig = f.param.sigdig = digits;
        f.zoom = f.param.zoom = fit;
    }
}

void TGSfunc::FormPaint(TObject*) {
    if (drawbusy || design_loading || painting_suspended) return;
    guarded_handler(paint_point, [&] {
        {
            // The guard covers the colour and record changes, so a paint request arising from them
            // returns at the test above. It ends before the formula is drawn.
            byte_guard<std::uint8_t> busy(drawbusy, 1);
            Vectors->SetColor(design_objects().active_palette.forecolor);
            sync_display_state();
            Canvas()->Brush()->SetColor(clWindow);
            Canvas()->Pen()->SetColor(clWindowText);
            Canvas()->Font()->SetColor(clWindowText);
        }
        // formula_env is shared with the discrete window, which sets the same two fields, so they
        // are set again before each drawing.
        formula_env().strip_height = main_tool_row().h;
        formula_env().hints = hints_enabled != 0;
        draw_transfer_function(shown_record(), this, ScrollBar, false, false);
    });
}

// ---- print and copy ------------------------------------------------------------------------------

void TGSfunc::printClick(TObject*) {
    // Printing does not depend on an earlier paint, so the digits and form are brought up to date
    // here first.
    sync_display_state();
    print_display(shown_record());
}

void TGSfunc::CopyClick(TObject*) {
    sync_display_state();
    copy_display(shown_record());
}

// ---- display choices -----------------------------------------------------------------------------

void TGSfunc::refill_open_box() {
    if (!Vectors->Visible()) return;
    // vectorClick hides a box that is open. The request flag turns that call into a refill.
    byte_guard<std::uint8_t> refill(vectors_refill_request, 1);
    vectorClick(this);
}

// Reaches the standard form's records only; the cascade, parallel and prototype lists get the
// digits from the next sync_display_state.
void TGSfunc::sigdig_into_records(int digits) {
    owned& o = *own_;
    o.gs.sigdig = o.gslcl.sigdig = digits;
    o.gs.param.sigdig = o.gslcl.param.sigdig = o.gsmlcl.meml[1].param.sigdig = digits;
}

void TGSfunc::SigDigChange(TObject*) {
    if (creating) return;
    const int digits = correct_digits(continuous_digit_limit, continuous_digit_limit);
    sigdig_into_records(digits);
    if (live()) gslcl.sigdig = gslcl.param.sigdig = digits;
    cancel_selection();
    refill_open_box();
    Repaint();
}

void TGSfunc::reread_digits() {
    const int digits = correct_digits(continuous_digit_limit, continuous_digit_limit);
    own_->gs.sigdig = own_->gslcl.sigdig = digits;
    if (live()) gslcl.sigdig = gslcl.param.sigdig = own_->gslcl.param.sigdig;
}

void TGSfunc::SigDigExit(TObject*) {
    guarded_handler(digits_point, [&] {
        reread_digits();
        cancel_selection();
        Repaint();
    });
}

void TGSfunc::SigDigClick(TObject* s) { SigDigExit(s); }

void TGSfunc::SigDigKeyPress(TObject*, char32_t& key) {
    reread_digits();
    if (key == U'\r') {
        cancel_selection();
        Repaint();
    }
}

void TGSfunc::ZoomClick(TObject*) {
    if (creating) return;
    const std::uint8_t fit = Zoom->Checked() ? 1 : 0;
    own_->gs.param.zoom = own_->gslcl.param.zoom = fit;
    if (live()) gslcl.param.zoom = fit;
    cancel_selection();
    // The scroll position belongs to the formula at its former size, so the view starts again from
    // the beginning.
    ScrollBar->SetPosition(0);
    Repaint();
}

// The code is 1 standard, 2 cascade or 3 parallel. The section lists are not touched here: the
// refill and the repaint both sync them from gslcl.
void TGSfunc::form_click(int code) {
    if (creating) return;
    own_->gs.param.Sform = own_->gslcl.param.Sform = code;
    if (live()) {
        gslcl.param.Sform = code;
        continuous_form_choice = code;
    }
    refill_open_box();
    Repaint();
}

void TGSfunc::StanClick(TObject*) { form_click(1); }
void TGSfunc::CascClick(TObject*) { form_click(2); }
void TGSfunc::ParaClick(TObject*) { form_click(3); }

void TGSfunc::ProtoClick(TObject*) {
    if (creating) return;
    // The prototype has coefficients of its own, so its forms are measured anew. This comes before
    // the refill because it can change the form to cascade.
    hold_forms_to_cascade();
    refill_open_box();
    Repaint();
}

// ---- the vectors box -----------------------------------------------------------------------------

void TGSfunc::vectorClick(TObject*) {
    guarded_handler(vectors_point, [&] {
        if (Vectors->Visible() && !vectors_refill_request) {
            Vectors->Hide();
            return;
        }
        vectors_refill_request = 0;
        // The records' termination kind and digits as the painted display has them, also when
        // the command refills the box before the window has painted.
        sync_display_state();
        owned& o = *own_;
        const int form = shown_form(o.gslcl.param);
        open_vectors_box(form);
        // The listing gets between 1 and 20 digits: a stored 0 becomes 1 and a stored 25 becomes
        // 20.
        const int digits = std::clamp<int>(o.gslcl.param.sigdig, 1, continuous_digit_limit);
        o.gsproto.param.Sform = o.gslcl.param.Sform;
        for (polyml* m : {&o.gsmlcl, &o.gsmplcl, &o.gsmslcl, &o.gsprotom, &o.gsprotomp, &o.gsprotoms})
            m->meml[1].param.Sform = o.gslcl.param.Sform;
        o.gslcl.param.qtype = 0;
        o.gsmplcl.meml[1].param.qtype = o.gsmslcl.meml[1].param.qtype = 0;
        for (polyml* m : {&o.gsprotom, &o.gsprotomp, &o.gsprotoms}) m->meml[1].param.sigdig = digits;
        const poly2l& shown = shown_function();
        const bool proto = prototype_shown();
        // For the standard form this picks the parallel list; `form` tells the listing which of
        // the two arguments applies.
        const polyml& sections = form == 2 ? (proto ? o.gsprotomp : o.gsmplcl) : (proto ? o.gsprotoms : o.gsmslcl);
        const long double factor = listing_source_factor(shown.param, divider_inputs());
        fill_text_box(Data, continuous_vector_listing(shown, sections, form, digits, factor));
        Repaint();
    });
}

void TGSfunc::NumDenClick(TObject*) {
    guarded_handler(num_den_point, [&] {
        owned& o = *own_;
        const int code = o.gslcl.param.Sform;
        const bool proto = prototype_shown();
        const poly2l& shown = shown_function();
        const polyml& sections = code == 2 ? (proto ? o.gsprotomp : o.gsmplcl) : (proto ? o.gsprotoms : o.gsmslcl);
        // The factor follows the block of the form being copied: for a code below 2 the whole
        // function's, otherwise that of the first section.
        const param& block = code < 2 ? shown.param : sections.meml[1].param;
        const long double factor = copy_source_factor(block, proto, divider_inputs());
        const vector_names names{NumVar->Text(), DenVar->Text(), ConVar->Text()};
        const int digits = std::clamp<int>(o.gslcl.param.sigdig, 1, continuous_digit_limit);
        Clipboard()->SetAsText(continuous_num_den_text(shown, sections, code, digits, factor, names));
    });
}

void TGSfunc::CustClick(TObject*) {
    if (Main == nullptr) return;
    guarded_handler(custom_point, [&] {
        owned& o = *own_;
        const bool proto = prototype_shown();
        const poly2l& shown = shown_function();
        // The cascade is handed over whatever form is on display, next to the whole function; the
        // type selected in the main window goes with them.
        const polyml& cascade = proto ? o.gsprotomp : o.gsmplcl;
        const int digits = std::clamp<int>(shown.param.sigdig, 1, continuous_digit_limit);
        const long double factor = copy_source_factor(o.gslcl.param, o.gslcl.param.proto != 0, divider_inputs());
        const custom_lines lines = send_to_custom_lines(Main->CusType->ItemIndex(), shown, cascade, digits, factor);
        for (auto [memo, text] : {std::pair{Main->CusNum, &lines.numerator}, std::pair{Main->CusDen, &lines.denominator}}) {
            TStrings* l = memo->Lines();
            l->BeginUpdate();
            // EndUpdate runs on leaving the scope, so an exception while adding lines cannot leave
            // the memo with its updates held back. The lines go after those already there.
            on_scope_exit end([l] { l->EndUpdate(); });
            for (const std::string& line : *text) l->Add(line);
        }
    });
}

// ---- freeze --------------------------------------------------------------------------------------

void TGSfunc::SaveClick(TObject*) {
    if (Main == nullptr) return;
    guarded_handler(freeze_point, [&] {
        // The callback sets what this window has beyond the common controls: the Proto box, whose
        // check and visibility decide which records the frozen copy shows.
        freeze_function_window(*this, Main->FrozenGSfunc, "FrozenGSfunc", [this](TGSfunc& f) {
            f.set_quietly(f.Proto, Proto->Checked());
            f.Proto->SetVisible(Proto->Visible());
            f.Proto->SetEnabled(Proto->Enabled());
        });
    });
}
