// TGZfunc, "Discrete Transfer Function": G(z) as formulas in standard, cascade or parallel form,
// its coefficients in decimal or in one of the four binary formats ("Digital Format"), scaled by
// "Num Scale" and "Den Scale", with the "Vectors" box and "Copy Num / Den". For a digital design
// this is the synthesis result. "Code", "Test", the test list and "Send to Custom" have no
// behaviour and are shown disabled.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "approx/transfer_drivers.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "file/folder_memory.h"
#include "graph/coefficient_texts.h"
#include "numeric/constants.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"
#include "numeric/sections.h"
#include "paint/formula_painter.h"
#include "paint/graphics_form.h"
#include "platform/clipboard.h"
#include "platform/controls_dialogs.h"
#include "platform/handler_guard.h"
#include "ui/graphs/frequency_window.h"
#include "ui/graphs/graph_window_common.h"
#include "ui/graphs/transfer_window_freeze.h"
#include "ui/graphs/transfer_windows.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"
#include "ui/vanter/panel_targets.h"

// Shows one G(z) as a formula, a coefficient listing or clipboard text, in decimal or binary
// digits, from private copies of the design's records held in this struct. Clicks store their
// choice in gz, gzlcl and the standard form's list, and in the global design too while live()
// holds. sync_display_state passes the settings of gzlcl on to the three form lists before they
// are painted, printed or listed. The cascade of an FIR design may be missing at first and is then
// built when that form is first chosen. Handlers return early while `creating` is set, and
// painting while `drawbusy` is.
struct TGZfunc::owned {
    poly2l gz, gzlcl, gzdef;
    polyml gzmlcl, gzmplcl, gzmslcl, gzmpdef, gzmsdef;
    polyL taps;
};

namespace {

constexpr int paint_point = 9000;
constexpr int vectors_point = 9002;
constexpr int digits_point = 9003;
constexpr int num_den_point = 9012;
constexpr int freeze_point = 9014;

// A switched-capacitor filter has no digital number format, so this flag hides the format group
// and, through it, the scales and the justify box.
bool switched_capacitor() { return implementation.switchcap != 0; }

// Decimal display allows 20 digits and the binary formats 64, since there a digit is a single bit:
// qtype 0 gives 20, qtype 3 gives 64.
int limit_of(int qtype) { return qtype == 0 ? 20 : 64; }

// The form code as the radios show it: codes below 2 are the standard form.
int shown_form(const param& p) { return p.Zform < 2 ? 1 : p.Zform; }

// Fifteen significant digits keep a double such as 0.1 reading "0.1", where 17 would show its
// binary remainder. The longest result, with sign and exponent, is well under 40 characters.
std::string scale_text(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", v);
    return text;
}

}  // namespace

// The controls are created first, then the handlers bound, and FormCreate comes last because it
// positions and fills nearly everything made above it.
TGZfunc::TGZfunc(TComponent* owner, const std::string& name)
    : TFunctionWindow(owner, true), own_(std::make_unique<owned>()) {
    SetName(name);
    for (polyml* m : {&own_->gzmlcl, &own_->gzmplcl, &own_->gzmslcl, &own_->gzmpdef, &own_->gzmsdef}) m->clear();
    // The window has no "Exit" of its own: it closes from its frame.
    Exit->SetVisible(false);
    GenCode = make_button(this, nullptr, "GenCode", "Code", "Generate C Code for the Filter");
    Test = make_button(this, nullptr, "Test", "Test", "Test the Filter Code");
    TestSel = new TListBox(this);
    TestSel->SetName("TestSel");
    TestSel->SetParent(this);
    for (const char* item : {"Time Response", "Frequency Response", "Pole/Zero Plot", "Cancel"})
        TestSel->Items()->Add(item);
    TestSel->SetBounds(0, 20, 120, 60);
    TestSel->SetVisible(false);
    // Neither the code generator nor its tests are part of the program.
    for (TControl* c : std::initializer_list<TControl*>{GenCode, Test, TestSel, Cust}) c->SetEnabled(false);

    Signed = new TRadioGroup(this);
    Signed->SetName("Signed");
    Signed->SetParent(this);
    Signed->SetCaption("Digital Format");
    Signed->SetHint("Select the Number Format of the Coefficients");
    // The order of the items is the qtype code: FormCreate selects the item by qtype, and
    // show_format_controls takes the indices above 2, the two fixed-point formats, as those that
    // need a scale.
    for (const char* item : {"Decimal", "Sign Flt Bin", "Unsign Flt Bin", "Sign Fix Bin", "Unsign Fix Bin"})
        Signed->Items()->Add(item);
    Signed->SetBounds(0, 24, format_group_width, format_group_height);
    Signed->SetItemIndex(0);
    auto edit = [this](const char* name, const char* hint) {
        auto* e = new TEdit(this);
        e->SetName(name);
        e->SetParent(this);
        e->SetText("1");
        e->SetHint(hint);
        e->SetBounds(0, 0, 50, 17);
        return e;
    };
    Range = edit("Range", "Full Scale Value of the Numerator Coefficients");
    RangeD = edit("RangeD", "Full Scale Value of the Denominator Coefficients");
    auto label = [this](const char* name, const char* caption) {
        auto* l = new TLabel(this);
        l->SetName(name);
        l->SetParent(this);
        l->SetCaption(caption);
        return l;
    };
    Rangetxt = label("Rangetxt", "Num Scale");
    RangeDtxt = label("RangeDtxt", "Den Scale");
    RightJust = make_check(this, "RightJust", "Right Justify", "Right Justify the Hexadecimal Digits", 90);
    Line = make_image(this, "Line");
    Note = make_image(this, "Note");
    SaveC = new TSaveDialog(this);
    SaveC->SetFilter("Filter Files (*.c)|*.c|All Files (*.*)|*.*");
    SaveC->SetFileName("Filter1");

    Stan->OnClick = bind_event(this, &TGZfunc::StanClick);
    Casc->OnClick = bind_event(this, &TGZfunc::CascClick);
    Para->OnClick = bind_event(this, &TGZfunc::ParaClick);
    SigDig->OnChange = bind_event(this, &TGZfunc::SigDigChange);
    Zoom->OnClick = bind_event(this, &TGZfunc::ZoomClick);
    RightJust->OnClick = bind_event(this, &TGZfunc::RightJustClick);
    Save->OnClick = bind_event(this, &TGZfunc::SaveClick);
    NumDen->OnClick = bind_event(this, &TGZfunc::NumDenClick);
    OnShow = bind_event(this, &TGZfunc::FormShow);
    OnResize = bind_event(this, &TGZfunc::FormResize);
    // On activation the visibility of the format controls is settled before the layout, because
    // FormResize places the right edge of the vectors box by whether the group is visible. The
    // height is kept at 1 or more, even if the tool row has none.
    OnActivate = [this](TObject* s) {
        FormActivate(s);
        const int h = std::max(1, main_tool_row().h - 1);
        show_format_controls();
        Range->SetHeight(h);
        RangeD->SetHeight(h);
        FormResize(s);
    };
    bind_copy_keys();
    FormCreate(this);
}

// It stands here because `owned` must be complete where the unique_ptr deletes it.
TGZfunc::~TGZfunc() = default;

// Hands out pointers into own_, which stay valid as long as the window does. The initialisation
// goes by position, so a reordering of `records` has to be repeated here.
TGZfunc::records TGZfunc::rec() const {
    owned& o = *own_;
    return {&o.gz, &o.gzlcl, &o.gzdef, &o.gzmlcl, &o.gzmplcl, &o.gzmslcl, &o.gzmpdef, &o.gzmsdef, &o.taps};
}

// Copies the global records, so the window keeps its G(z) while the design moves on. The FIR taps
// come from gzfir, the one source whose name differs from its copy.
void TGZfunc::take_design_records() {
    owned& o = *own_;
    o.gz = gz;
    o.gzlcl = gzlcl;
    o.gzdef = gzdef;
    o.gzmlcl = gzmlcl;
    o.gzmplcl = gzmplcl;
    o.gzmslcl = gzmslcl;
    o.gzmpdef = gzmpdef;
    o.gzmsdef = gzmsdef;
    o.taps = gzfir;
}

void TGZfunc::take_records(const TGZfunc& from) { *own_ = *from.own_; }

// The choice follows the stored form code and not the radios, so a code set while the handlers are
// blocked still selects the right list.
polyml& TGZfunc::shown_record() {
    owned& o = *own_;
    const int f = shown_form(o.gzlcl.param);
    return f == 1 ? o.gzmlcl : f == 2 ? o.gzmplcl : o.gzmslcl;
}

// The limit depends on the stored number format and so can change during the life of the window;
// callers ask for it each time.
int TGZfunc::digit_limit() const { return limit_of(own_->gzlcl.param.qtype); }

// ---- create, show, resize ------------------------------------------------------------------------

void TGZfunc::FormCreate(TObject*) {
    if (controls_updating) return;
    // Unlike `creating` below, this guard lasts to the end of the method, so nothing is painted
    // until the forms are checked and the layout is done.
    byte_guard<std::uint8_t> busy(drawbusy, 1);
    {
        byte_guard<std::uint8_t> making(creating, 1);
        PanelMirroring = 0;
        frozen = 0;
        size_name_edits();
        Vectors->SetLeft(4);
        Vectors->SendToBack();
        Vectors->Hide();
        const bool sc = switched_capacitor();
        GenCode->SetVisible(!sc);
        // The group's visibility is set before its item is selected further down, because that
        // selection asks whether the group is visible.
        Signed->SetVisible(!sc);
        // The folder memory names an absolute folder that exists, or nothing.
        if (!settings_folder.empty()) {
            const std::string folder = calvera::file::remembered_folder(settings_folder + "digfildirectory.ini");
            if (!folder.empty()) SaveC->SetInitialDir(folder);
        }
        const int H = main_tool_row().h;
        Signed->SetHeight(format_group_height);
        // Each position builds on the one before, so the order counts. With a tool row of 24 the
        // boxes become 23 high on activation and start 25 apart, which leaves 2 pixels between
        // them.
        Range->SetTop(Signed->Top() + Signed->Height() + 2);
        Rangetxt->SetTop(Range->Top() + 2);
        RangeD->SetTop(Range->Top() + H + 1);
        RangeDtxt->SetTop(RangeD->Top() + 2);
        const param& b = own_->gzlcl.param;
        if (b.Zform == 2) Casc->SetChecked(true);
        else if (b.Zform == 3) Para->SetChecked(true);
        else if (b.Zform < 2) Stan->SetChecked(true);
        for (TRadioButton* r : {Stan, Casc, Para}) r->SetEnabled(true);
        ScrollBar->SetPosition(0);
        // A qtype outside the five items is brought to the nearest one, 7 to 4 for example. A
        // hidden group stands at Decimal.
        Signed->SetItemIndex(Signed->Visible() ? std::clamp<int>(b.qtype, 0, 4) : 0);
        RightJust->SetChecked(b.rightjust != 0);
        Range->SetText(scale_text(b.range));
        RangeD->SetText(scale_text(b.ranged));
        Cust->SetVisible(!sc);
        Test->SetVisible(!sc);
        // A change event from this text ends at the `creating` test in SigDigChange, so filling
        // the box does not write back to the records.
        SigDig->SetText(std::to_string(b.sigdig));
        Zoom->SetChecked(b.zoom != 0);
        last_window_state = 0;
    }
    // This needs the radios already set, and FormResize needs `creating` cleared; both therefore
    // come after the inner block.
    hold_forms_to_sections();
    FormResize(this);
}

// Takes the form the transformation produced directly as the reference and measures the other two
// against it. A form that departs too far loses its radio, and if it was on display the window
// changes to the reference form.
void TGZfunc::hold_forms_to_sections() {
    owned& o = *own_;
    const param& p = o.gzlcl.param;
    const bool transformed = p.bilin || p.zmatched || p.impinvar || p.stepinvar || p.impmod || p.stepmod;
    // Nothing is compared for an empty record, an FIR filter, itype 7 or a function that none of
    // the six transformations made. The radios then stay as the caller left them.
    if (!o.gzlcl.val || p.fir || p.itype == 7 || !transformed) return;
    // The impulse- and step-invariant methods work on partial fractions, so their parallel form is
    // the reference. For the other four it is the cascade.
    const bool parallel_built = p.impinvar || p.stepinvar;
    const polyml& built = parallel_built ? o.gzmslcl : o.gzmplcl;
    if (built.npol < 1 || (parallel_built && built.repr)) return;
    form_departure standard = departure_from_sections(o.gzlcl, built);
    form_departure derived;
    const polyml& other = parallel_built ? o.gzmplcl : o.gzmslcl;
    // The parallel form of a cascade with repeated poles does not exist (it is not offered).
    if (other.npol >= 1 && (parallel_built || !other.repr)) derived = departure_from_sections(other, built);
    // For the invariant methods an error relative to the peak counts as well. The test can add a
    // miss but does not cancel one already found.
    if (parallel_built)
        for (form_departure* d : {&standard, &derived})
            d->misses = d->misses || d->peak_error > invariant_peak_tolerance;
    TRadioButton* const built_radio = parallel_built ? Para : Casc;
    TRadioButton* const derived_radio = parallel_built ? Casc : Para;
    // The radio of the reference form is not disabled here, so one form can always be chosen.
    Stan->SetEnabled(!standard.misses);
    derived_radio->SetEnabled(!derived.misses);
    if (!standard.misses && !derived.misses) return;
    const bool moved = (standard.misses && Stan->Checked()) || (derived.misses && derived_radio->Checked());
    if (moved) {
        // The guard stops form_click from answering the change of radio, so the new code is stored
        // by hand just below, in the same three records form_click would use.
        byte_guard<std::uint8_t> making(creating, 1);
        built_radio->SetChecked(true);
        const int code = parallel_built ? 3 : 2;
        o.gz.param.Zform = o.gzlcl.param.Zform = o.gzmlcl.meml[1].param.Zform = code;
        // A window that is not live changes its own records and leaves the design's form choice
        // alone.
        if (live()) {
            gzlcl.param.Zform = code;
            discrete_form_code = code;
        }
    }
    const form_departure& worst = standard.misses ? standard : derived;
    const char* refused = standard.misses && derived.misses ? "Standard and Cascade Forms"
                          : standard.misses                 ? "Standard Form"
                          : parallel_built                  ? "Cascade Form"
                                                            : "Parallel Form";
    const bool both = standard.misses && derived.misses;
    std::string by;
    if (std::isfinite(static_cast<double>(worst.db))) {
        char figure[48];
        // Below 0.005 dB the figure would print as "0.00 dB", so the error relative to the peak is
        // given instead: 0.003 dB with a peak error of 0.00042 reads "4.2e-04 of Its Peak".
        // Without a peak error the dB figure stays.
        if (std::fabs(worst.db) >= 0.005L || !(worst.peak_error > 0.0L))
            std::snprintf(figure, sizeof figure, "%.2f dB", static_cast<double>(std::fabs(worst.db)));
        else
            std::snprintf(figure, sizeof figure, "%.1e of Its Peak", static_cast<double>(worst.peak_error));
        by = std::string(" by ") + figure;
    }
    // theta is an angle per sample, so dividing by two pi times the sampling period gives Hz: a
    // quarter turn of 1.5708 at a period of 0.001 s is 250 Hz. A period that is not positive is
    // replaced by 1, which avoids a division by zero.
    const long double T = p.tn > 0 ? p.tn : 1.0L;
    show_notice("Notice",
                std::string("The ") + refused + (both ? " of This G(z) Miss" : " of This G(z) Misses") +
                    " Its Sections" + by + " at " +
                    (worst.theta > 0 ? format_value(worst.theta / (two_pi * T), 4, false, "Hz") : std::string("DC")),
                std::string("Their Coefficients Keep Too Few Digits: the ") +
                    (parallel_built ? "Parallel" : "Cascade") + " Form Is Exact" + (moved ? " and Shown" : ""));
}

void TGZfunc::ApplyHints(bool on) {
    for (TControl* c : std::initializer_list<TControl*>{print, Copy, vector, Save, Stan, Casc, Para, SigDig, Zoom,
                                                        NumDen, Cust, NumVar, DenVar, ConVar, Data, PrintVec, CopyVec,
                                                        SaveVec, Close1, Signed, Range, RangeD, GenCode, Test,
                                                        TestSel})
        c->SetShowHint(on);
}

// Each line reads the visibility set by an earlier one, so they cannot be reordered: the group
// decides the numerator scale, that scale the denominator scale, and each edit its label.
void TGZfunc::show_format_controls() {
    const bool sc = switched_capacitor();
    for (TControl* c : std::initializer_list<TControl*>{Test, GenCode, Signed}) c->SetVisible(!sc);
    // "Send to Custom" stays hidden with the form radios of a long FIR design.
    Cust->SetVisible(!sc && Stan->Visible());
    Range->SetVisible(Signed->Visible() && Signed->ItemIndex() > 2);
    Rangetxt->SetVisible(Range->Visible());
    // The standard form of an FIR filter has no denominator to scale. FormPaint refines this, as
    // the other forms of such a filter do use the second box.
    RangeD->SetVisible(Range->Visible() && own_->gzlcl.param.fir == 0);
    RangeDtxt->SetVisible(RangeD->Visible());
}

void TGZfunc::FormShow(TObject*) {
    show_steps();
    show_format_controls();
    TestSel->Hide();
}

void TGZfunc::FormResize(TObject*) {
    // FormCreate calls this again once `creating` is cleared, so a resize dropped here is not
    // lost.
    if (controls_updating || creating) return;
    layout_tool_row({GenCode, Test}, 15, {});
    TestSel->SetLeft(Test->Left());
    // The group is tied to the right edge, and the scales and the justify box take their left edge
    // from it below. A group 120 wide in an 800 wide client area starts at 678.
    Signed->SetBounds(ClientWidth() - Signed->Width() - 2, main_tool_row().h + 2, Signed->Width(), Signed->Height());
    Range->SetTop(Signed->Top() + Signed->Height() + 2);
    Rangetxt->SetTop(Range->Top() + 2);
    RangeD->SetTop(Range->Top() + main_tool_row().h + 1);
    RangeDtxt->SetTop(RangeD->Top() + 2);
    for (TControl* c : std::initializer_list<TControl*>{Range, RangeD, RightJust}) c->SetLeft(Signed->Left());
    Rangetxt->SetLeft(Range->Left() + Range->Width() + 1);
    RangeDtxt->SetLeft(Rangetxt->Left());
    // The vectors box ends 4 pixels before the "Digital Format" group and the scales below it
    // (at the right edge), as the design panel's view of a narrower window places it.
    const int right = Signed->Visible() ? Signed->Left() - 4 : ClientWidth() - 5;
    // In a narrow window the space left of the group can be negative; the width then stops at 0.
    // In a wide one it stops at vectors_box_width.
    Vectors->SetWidth(std::max(0, std::min(vectors_box_width, right - Vectors->Left())));
    layout_vectors_box();
    follow_state();
    Repaint();
}

// ---- paint ---------------------------------------------------------------------------------------

void TGZfunc::sync_display_state() {
    // The digits are read against the limit of the current format and stored with the fit on both
    // the polynomial and its parameter block. The loop then gives the first member of each form
    // list the number format and scales as well, so a change of form keeps them.
    owned& o = *own_;
    const int digits = read_digits(digit_limit());
    const std::uint8_t fit = Zoom->Checked() ? 1 : 0;
    o.gzlcl.sigdig = o.gzlcl.param.sigdig = digits;
    o.gzlcl.zoom = o.gzlcl.param.zoom = fit;
    for (polyml* m : {&o.gzmlcl, &o.gzmplcl, &o.gzmslcl}) {
        param& p = m->meml[1].param;
        m->meml[1].sigdig = p.sigdig = digits;
        m->meml[1].zoom = p.zoom = fit;
        p.qtype = o.gzlcl.param.qtype;
        p.range = o.gzlcl.param.range;
        p.ranged = o.gzlcl.param.ranged;
        p.Zform = o.gzlcl.param.Zform;
        // "Right Justify" applies to whichever form is shown.
        p.rightjust = o.gzlcl.param.rightjust;
    }
}

// Goes by the Casc radio and not by the stored code, so it has to be called after the radio has
// changed. form_click and FormPaint do that.
void TGZfunc::scale_labels() {
    const bool cascade = Casc->Checked();
    Rangetxt->SetCaption(cascade ? "Gain Scale" : "Num Scale");
    RangeDtxt->SetCaption(cascade ? "Coef Scale" : "Den Scale");
}

void TGZfunc::FormPaint(TObject*) {
    if (drawbusy || design_loading || painting_suspended) return;
    guarded_handler(paint_point, [&] {
        {
            byte_guard<std::uint8_t> busy(drawbusy, 1);
            Vectors->SetColor(design_objects().active_palette.forecolor);
            sync_display_state();
            // This widens the rule of show_format_controls: an FIR filter shown in cascade or
            // parallel form gets the second scale too.
            RangeD->SetVisible(Range->Visible() && (own_->gzlcl.param.fir == 0 || !Stan->Checked()));
            RangeDtxt->SetVisible(RangeD->Visible());
            // Four bits make one hexadecimal digit, so justification matters only when bits are
            // left over: 16 bits fill four digits exactly and the box is hidden, 18 leave two over
            // and it appears. The digits must have been synced before this test.
            RightJust->SetVisible(Signed->Visible() && Signed->ItemIndex() != 0 &&
                                  own_->gzlcl.param.sigdig % 4 != 0);
            // The justify box goes below the lowest visible control, so it moves up when the
            // scales are hidden.
            int lowest = Signed->Top() + Signed->Height();
            for (TControl* c : std::initializer_list<TControl*>{Range, RangeD})
                if (c->Visible()) lowest = std::max(lowest, c->Top() + c->Height());
            RightJust->SetTop(lowest + 4);
            Canvas()->Brush()->SetColor(clWindow);
            Canvas()->Pen()->SetColor(clWindowText);
            Canvas()->Font()->SetColor(clWindowText);
            for (TControl* c : std::initializer_list<TControl*>{Signed, RightJust, Rangetxt, RangeDtxt})
                c->SetColor(clWindow);
            scale_labels();
        }
        // While mirroring is on, the controls and records are still brought up to date, but no
        // formula is drawn.
        if (PanelMirroring) return;
        formula_env().strip_height = main_tool_row().h;
        formula_env().hints = hints_enabled != 0;
        // The design panel's view window draws into the panel's digital view.
        TImage* const box = calvera::ui::panel_paint_box(this);
        // The drawing target is set for this drawing alone and put back afterwards, so the next
        // window to paint does not draw into the panel's image.
        byte_guard<TImage*> target(formula_env().panel_image, box);
        // In the panel the formula scrolls with the view's own bar.
        TScrollBar* const bar = calvera::ui::panel_scroll_bar(this);
        draw_transfer_function(shown_record(), this, bar != nullptr ? bar : ScrollBar, false, false);
        if (box != nullptr) box->Invalidate();
    });
}

// ---- print and copy ------------------------------------------------------------------------------

void TGZfunc::printClick(TObject*) {
    // The section lists may still hold older digits or scales if nothing has been painted since
    // the last change.
    sync_display_state();
    print_display(shown_record());
}

void TGZfunc::CopyClick(TObject*) {
    sync_display_state();
    copy_display(shown_record());
}

// ---- display choices -----------------------------------------------------------------------------

void TGZfunc::refill_open_box() {
    if (!Vectors->Visible()) return;
    // Without this flag vectorClick would take the call as a second click and close the box.
    byte_guard<std::uint8_t> refill(text_refill_request, 1);
    vectorClick(this);
}

// Stores the form code, builds a missing FIR cascade, and then refreshes box, labels and formula.
// Each radio passes its own failure point, so a reported error tells which form was being chosen.
void TGZfunc::form_click(int code, int failure_point) {
    if (creating) return;
    guarded_handler(failure_point, [&] {
        owned& o = *own_;
        o.gz.param.Zform = o.gzlcl.param.Zform = o.gzmlcl.meml[1].param.Zform = code;
        // Only the live window changes the design: a frozen copy keeps to its own records.
        const bool to_design = live();
        if (to_design) {
            gzlcl.param.Zform = code;
            discrete_form_code = code;
        }
        // Factoring a long FIR polynomial takes time, so it waits until the cascade is asked for.
        // Setting val at the end makes later clicks reuse the result.
        if (code == 2 && o.gzmlcl.meml[1].param.fir != 0 && !o.gzmplcl.val) {
            Screen()->SetCursor(crHourGlass);
            // The cursor is restored on leaving the block, also when the factoring throws.
            on_scope_exit normal([] { Screen()->SetCursor(crDefault); });
            const poly2l& whole = o.gzmlcl.meml[1];
            o.gzmplcl = to_sections(whole);
            poly2l& member = o.gzmplcl.meml[1];
            std::copy(std::begin(whole.caption), std::end(whole.caption), std::begin(member.caption));
            std::copy(std::begin(whole.timestamp), std::end(whole.timestamp), std::begin(member.timestamp));
            // The block copied here already has form code 2, written at the top of the method, so
            // the new list agrees with the display.
            member.param = whole.param;
            o.gzmplcl.val = 1;
            // The default record gets the same sections. The global cascade receives them just
            // from a live window.
            o.gzmpdef = o.gzmplcl;
            if (to_design) gzmp = o.gzmplcl;
        }
        // The refill comes after the cascade is built, since the box lists those sections.
        refill_open_box();
        scale_labels();
        Repaint();
    });
}

void TGZfunc::StanClick(TObject*) { form_click(1, 9004); }
void TGZfunc::CascClick(TObject*) { form_click(2, 9005); }
void TGZfunc::ParaClick(TObject*) { form_click(3, 9006); }

void TGZfunc::SigDigChange(TObject*) {
    if (creating) return;
    guarded_handler(digits_point, [&] {
        owned& o = *own_;
        // The new limit goes by the selected format, the second argument by the stored one. No
        // selection, index -1, is taken as Decimal and gives 20.
        const int digits = correct_digits(limit_of(std::max(0, Signed->ItemIndex())), digit_limit());
        o.gz.sigdig = o.gzlcl.sigdig = o.gzmlcl.meml[1].sigdig = digits;
        o.gz.param.sigdig = o.gzlcl.param.sigdig = o.gzmlcl.meml[1].param.sigdig = digits;
        if (live()) gzlcl.param.sigdig = gzlcl.sigdig = digits;
        cancel_selection();
        refill_open_box();
        Repaint();
    });
}

// Stores the digits on the polynomials only; the parameter blocks of gzlcl and the form lists
// follow with the next sync_display_state, which the repaint runs.
void TGZfunc::reread_digits() {
    owned& o = *own_;
    const int digits = correct_digits(limit_of(o.gzlcl.param.qtype), digit_limit());
    o.gz.sigdig = o.gzlcl.sigdig = o.gzmlcl.meml[1].sigdig = digits;
}

void TGZfunc::SigDigExit(TObject*) {
    reread_digits();
    cancel_selection();
    Repaint();
}

void TGZfunc::SigDigClick(TObject* s) { SigDigExit(s); }

void TGZfunc::SigDigKeyPress(TObject* s, char32_t& key) {
    // Enter finishes the entry as leaving the box does, with a repaint; other keys just store the
    // digits.
    if (key == U'\r') SigDigExit(s);
    else reread_digits();
}

void TGZfunc::ZoomClick(TObject*) {
    if (creating) return;
    owned& o = *own_;
    const std::uint8_t fit = Zoom->Checked() ? 1 : 0;
    o.gz.param.zoom = o.gzlcl.param.zoom = o.gzmlcl.meml[1].param.zoom = fit;
    if (live()) gzlcl.param.zoom = gzlcl.zoom = fit;
    cancel_selection();
    // The old offset means nothing once the formula has changed size.
    ScrollBar->SetPosition(0);
    Repaint();
}

void TGZfunc::RightJustClick(TObject*) {
    if (creating) return;
    owned& o = *own_;
    const std::uint8_t on = RightJust->Checked() ? 1 : 0;
    // The cascade and parallel lists are not written here; they take the flag from gzlcl when the
    // repaint syncs them.
    o.gz.param.rightjust = o.gzlcl.param.rightjust = o.gzmlcl.meml[1].param.rightjust = on;
    if (live()) gzlcl.param.rightjust = on;
    Repaint();
}

// ---- the vectors box -----------------------------------------------------------------------------

void TGZfunc::vectorClick(TObject*) {
    guarded_handler(vectors_point, [&] {
        // A click on an open box closes it, whereas a call from refill_open_box goes on to fill it
        // again.
        if (Vectors->Visible() && !text_refill_request) {
            Vectors->Hide();
            return;
        }
        text_refill_request = 0;
        owned& o = *own_;
        // The listing takes format, digits and scales from the records, so the controls are read
        // into them first.
        sync_display_state();
        const int form = shown_form(o.gzlcl.param);
        open_vectors_box(form);
        // For the standard form the parallel list is passed, and `form` tells the listing to use
        // the whole function or the taps.
        const polyml& sections = form == 2 ? o.gzmplcl : o.gzmslcl;
        fill_text_box(Data, discrete_vector_listing(o.gzlcl.param, o.gzlcl, o.taps, sections, form));
        Repaint();
    });
}

// Builds the text the same way the box is filled, from the synced records and the form on display,
// so it can be asked for while the box is closed. Each line ends with a newline, the last one too.
std::string TGZfunc::vector_file_text() {
    owned& o = *own_;
    sync_display_state();
    const int form = shown_form(o.gzlcl.param);
    const polyml& sections = form == 2 ? o.gzmplcl : o.gzmslcl;
    std::string text;
    for (const std::string& line : discrete_vector_file(o.gzlcl.param, o.gzlcl, o.taps, sections, form))
        text += line + '\n';
    return text;
}

void TGZfunc::NumDenClick(TObject*) {
    guarded_handler(num_den_point, [&] {
        owned& o = *own_;
        sync_display_state();
        const int form = shown_form(o.gzlcl.param);
        const polyml& sections = form == 2 ? o.gzmplcl : o.gzmslcl;
        const vector_names names{NumVar->Text(), DenVar->Text(), ConVar->Text()};
        // The parameters of the first section go along with those of the whole function; the sync
        // above has given both the same format, scales and digits.
        Clipboard()->SetAsText(discrete_num_den_text(o.gzlcl.param, sections.meml[1].param, o.gzlcl, o.taps,
                                                     sections, form, names));
    });
}

// ---- freeze --------------------------------------------------------------------------------------

void TGZfunc::SaveClick(TObject*) {
    if (Main == nullptr) return;
    guarded_handler(freeze_point, [&] {
        freeze_function_window(*this, Main->FrozenGZfunc, "FrozenGZfunc", [this](TGZfunc& f) {
            // A long FIR design shows the standard form only, in the copy too.
            f.Casc->SetVisible(Casc->Visible());
            f.Stan->SetVisible(Stan->Visible());
            // The scales are copied as typed and not formatted again from the records, so the
            // frozen window shows exactly the same text.
            f.Range->SetText(Range->Text());
            f.RangeD->SetText(RangeD->Text());
        });
    });
}
