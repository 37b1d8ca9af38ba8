/*
 * Builds the frequency graph window and keeps three things in step: its check boxes, the option
 * flags in settings, and the current and base records that drawing reads. load_options and
 * show_options carry flags to the boxes and on to the records, while a click carries a box to
 * record and option, then repaints and refills an open text table. reentry is raised while code
 * sets the boxes, so their click handlers store nothing meanwhile. paint_page decides from the
 * records which trace boxes are visible, and lay_out_boxes places them after the shared strip.
 */
#include "ui/graphs/frequency_window.h"

#include <algorithm>
#include <optional>
#include <string>

#include "design/design_state.h"
#include "design/specification.h"
#include "graph/chart_geometry.h"
#include "graph/text_table.h"
#include "graph/window_rules.h"
#include "numeric/notice.h"
#include "paint/graphics_form.h"
#include "paint/chart_page.h"
#include "platform/handler_guard.h"
#include "ui/control_helpers.h"
#include "ui/graphs/graph_window.h"
#include "ui/graphs/graph_window_common.h"
#include "ui/graphs/text_printing.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"
#include "ui/vanter/frequency_pane.h"

using F = data_init::flag_index;

namespace {

// Designated initializers must keep the declaration order of handler_points, whatever the order of
// the numbers. The box handlers below use 11003 to 11007 and 11023 to 11027 directly, so a new
// entry must not reuse those.
constexpr TGraphFrame::handler_points frequency_graph_points{
    .print = 11001, .copy = 11002, .limits = 11008, .text = 11015, .print_text = 11016, .copy_text = 11017,
    .save_text = 11018, .close_text = 11019, .press = 11010, .move = 11012, .release = 11011, .freeze = 11021,
    .close = 11022, .create = 11009, .show = 11014, .paint = 11000, .resize = 11020, .base = 11013};

}  // namespace

// The box pointers have no initial value in the class, and FormResize reaches lay_out_boxes, which
// reads them. wire_trace_events therefore comes last, once the strip, the boxes and the text table
// exist; SetBounds runs before OnResize is bound.
TFreqGraf::TFreqGraf(TComponent* owner) : TTraceGraf(owner, frequency_graph_points) {
    SetCaption("FreqGraf");
    SetBounds(60, 60, 820, 560);
    SetColor(clWhite);
    build_strip({.print = "Print Frequency Display",
                 .copy = "Copy Frequency Display to Windows Clipboard",
                 .text = "Display Frequency Text Data",
                 .freeze = "Freeze the Frequency Display into a New Window",
                 .base = "Display Base Background Frequency"});
    mag = make_check(this, "mag", "Mag", "Display Magnitude", 48);
    phase = make_check(this, "phase", "Phase", "Display Phase", 56);
    delay = make_check(this, "delay", "Grp Delay", "Display Group Delay", 76);
    dB = make_check(this, "dB", "dB", "Display Magnitude in dB", 40);
    Deg = make_check(this, "Deg", "Deg", "Display Phase in Degrees", 44);
    smith = make_check(this, "smith", "Smith", "Display a Smith Chart", 52);
    polar = make_check(this, "polar", "Polar", "Display a Polar Chart", 52);
    cart = make_check(this, "cart", "Cart", "Display a Cartesian Graph", 48);
    Zgrid = make_check(this, "Zgrid", "Zgrid", "Impedance Smith Chart Grid", 52);
    Ygrid = make_check(this, "Ygrid", "Ygrid", "Admittance Smith Chart Grid", 52);
    Zgrid->SetVisible(false);
    Ygrid->SetVisible(false);
    build_text_table("Frequency Text Data");

    mag->OnClick = bind_event(this, &TFreqGraf::magClick);
    phase->OnClick = bind_event(this, &TFreqGraf::phaseClick);
    delay->OnClick = bind_event(this, &TFreqGraf::delayClick);
    dB->OnClick = bind_event(this, &TFreqGraf::dBClick);
    Deg->OnClick = bind_event(this, &TFreqGraf::DegClick);
    smith->OnClick = bind_event(this, &TFreqGraf::smithClick);
    polar->OnClick = bind_event(this, &TFreqGraf::polarClick);
    cart->OnClick = bind_event(this, &TFreqGraf::cartClick);
    Zgrid->OnClick = bind_event(this, &TFreqGraf::ZgridClick);
    Ygrid->OnClick = bind_event(this, &TFreqGraf::YgridClick);
    wire_trace_events();
}

// The trace boxes from the option record (the three-trace set for S parameters), and back into
// the current record.
void TFreqGraf::check_trace_boxes() {
    // Three-trace mode has its own flags for the first three boxes, so a choice made for S
    // parameters leaves the single-response choice alone. dB and Deg have one flag for both modes.
    const bool t3 = current().ltrace3 != 0;
    mag->SetChecked(flag_on(settings, t3 ? F::mag3 : F::mag));
    phase->SetChecked(flag_on(settings, t3 ? F::phase3 : F::phase));
    delay->SetChecked(flag_on(settings, t3 ? F::delay3 : F::delay));
    dB->SetChecked(flag_on(settings, F::dB));
    Deg->SetChecked(flag_on(settings, F::Deg));
}

void TFreqGraf::store_trace_boxes() {
    data& d = current();
    d.lmag = mag->Checked();
    d.lphase = phase->Checked();
    d.ldelay = delay->Checked();
    d.ldb = dB->Checked();
    d.ldeg = Deg->Checked();
}

void TFreqGraf::load_options() {
    // Cleared first so that the guard below puts back 0 and not a value left over, which would
    // keep the box handlers off for good.
    reentry = 0;
    data& d = current();
    byte_guard hold(reentry, std::uint8_t{1});
    Base->SetChecked(flag_on(settings, F::Base));
    d.dispbase = Base->Checked();
    smith->SetChecked(flag_on(settings, F::smith));
    d.lsmith = smith->Checked();
    check_trace_boxes();
    store_trace_boxes();
    d.lasbase = 0;
}

// Runs at each show. Chart kind and grid go into both records, so that the base curve is set to
// the same kind of page as the current one; the trace choices go into the current record only.
void TFreqGraf::show_options() {
    byte_guard hold(reentry, std::uint8_t{1});
    data& d = current();
    Base->SetChecked(flag_on(settings, F::Base));
    smith->SetChecked(flag_on(settings, F::smith));
    polar->SetChecked(flag_on(settings, F::polar));
    Ygrid->SetChecked(flag_on(settings, F::Ygrid));
    Zgrid->SetChecked(flag_on(settings, F::Zgrid));
    check_trace_boxes();
    for (data* r : {&current(), &base()}) {
        r->dispbase = Base->Checked();
        r->lsmith = smith->Checked();
        // At most one chart kind survives: Smith wins over polar, and Cartesian is what remains.
        // With both the smith and polar flags on, lsmith is 1, lpolarchart 0 and lcart 0; with
        // neither on, lcart is 1 whatever the stored cart flag says.
        r->lpolarchart = polar->Checked() && !smith->Checked();
        r->lcart = !r->lsmith && !r->lpolarchart;
        r->lygrid = Ygrid->Checked();
        r->lzgrid = Zgrid->Checked();
    }
    store_trace_boxes();
    cart->SetChecked(d.lcart);
    Zgrid->SetVisible(smith->Checked());
    Ygrid->SetVisible(smith->Checked());
}

void TFreqGraf::ApplyHints(bool on) {
    for (TControl* c : std::initializer_list<TControl*>{print, copy, limits, Text, Save, Exit, Base, mag, phase, delay, dB,
                                                      Deg, smith, DataText, PrintDat, CopyDat, SaveDat, Close1})
        c->SetShowHint(on);
}

bool TFreqGraf::paint_held() const { return TTraceGraf::paint_held() || creating; }

void TFreqGraf::paint_page() {
    data& d = current();
    const bool t3 = d.ltrace3 != 0;
    const bool chart = d.lsmith || d.lpolarchart;
    Base->SetVisible(d.baseen != 0);
    mag->SetVisible((t3 && chart_shows_transmission(d)) || !chart);
    phase->SetVisible(t3 || !chart);
    // Reflection and impedance records of one trace carry no group delay.
    const bool has_delay = t3 || d.type == data::frequency;
    // By case: in three-trace mode the box shows unless lnodelay3 is set; with one trace it shows
    // only on a Cartesian page of a data::frequency record. A Smith chart of one trace therefore
    // hides it whatever the record's type.
    delay->SetVisible(has_delay && !((chart && !t3) || (t3 && d.lnodelay3)));
    dB->SetVisible(!chart);
    Deg->SetVisible(!chart && !t3);
    DataBox->SetColor(design_objects().active_palette.foregrcolor);
    if (t3 && hints_enabled) {
        mag->SetHint("Display S12 and S21");
        if (d.lnodelay3) {
            phase->SetHint("Display S11 and S22");
        } else {
            phase->SetHint("Display S11");
            delay->SetHint("Display S22");
        }
    } else {
        mag->SetHint("Display Magnitude");
        phase->SetHint("Display Phase");
        delay->SetHint("Display Group Delay");
    }
    // The design panel's response graph draws into its frequency view.
    if (TImage* view = calvera::ui::panel_graph_image(this, "GrafPaint")) {
        // The graph goes onto the view's picture; the records' buffer image (the view's
        // "Monte") is shown only by a buffered drawing, which no graph here makes.
        if (auto* buffer = static_cast<TImage*>(d.image); buffer != nullptr && buffer != view) buffer->Hide();
        paint_graph_window(*this, d, base(), view);
    } else
        paint_graph_window(*this, d, base(), chart_boxes_left());
    // The chart-kind boxes sit on the page: they take the strip's colour to stay readable.
    for (TCheckBox* b : {smith, polar, cart}) b->SetColor(design_objects().active_palette.forecolor);
}

// The record changes before Repaint because paint_page reads the record. Only the flag of the
// present mode is written: a click on Mag with ltrace3 set stores F::mag3 and leaves F::mag as it
// was.
void TFreqGraf::store_trace_box(TCheckBox* box, std::uint8_t& field, int flag, int flag3) {
    field = box->Checked();
    set_flag(settings, current().ltrace3 ? flag3 : flag, box->Checked());
    Repaint();
    refill_text();
}

void TFreqGraf::magClick(TObject*) {
    // Set while the program itself ticks boxes; storing then would write half-loaded choices back
    // into the options. The other box handlers make the same test first.
    if (reentry) return;
    guarded_handler(11003, [&] { store_trace_box(mag, current().lmag, F::mag, F::mag3); });
}
void TFreqGraf::phaseClick(TObject*) {
    if (reentry) return;
    guarded_handler(11004, [&] { store_trace_box(phase, current().lphase, F::phase, F::phase3); });
}
void TFreqGraf::delayClick(TObject*) {
    if (reentry) return;
    guarded_handler(11005, [&] { store_trace_box(delay, current().ldelay, F::delay, F::delay3); });
}
void TFreqGraf::dBClick(TObject*) {
    if (reentry) return;
    guarded_handler(11006, [&] { store_trace_box(dB, current().ldb, F::dB, F::dB); });
}
void TFreqGraf::DegClick(TObject*) {
    if (reentry) return;
    guarded_handler(11007, [&] { store_trace_box(Deg, current().ldeg, F::Deg, F::Deg); });
}

void TFreqGraf::redraw_chart_markers() {
    if (current().smarkn > 0) redraw_marker_readouts(*this, Note, Line, current());
}

// Makes the three chart kinds exclude each other. The clicked box has already changed when this
// runs, so its state is read, not toggled; chosen must be the box that belongs to which.
void TFreqGraf::chart_kind_click(TCheckBox* chosen, int which) {
    if (reentry) return;
    const int point = which == F::smith ? 11023 : which == F::polar ? 11024 : 11025;
    guarded_handler(point, [&] {
        {
            // Held for this block because unticking Polar after a click on Smith could otherwise
            // run polarClick, which would untick Smith again.
            byte_guard hold(reentry, std::uint8_t{1});
            for (TCheckBox* other : {smith, polar, cart})
                if (other != chosen) other->SetChecked(false);
            if (which == F::smith) {
                Zgrid->SetVisible(smith->Checked());
                Ygrid->SetVisible(Zgrid->Visible());
            } else {
                Zgrid->SetVisible(false);
                Ygrid->SetVisible(false);
            }
        }
        // Switching the chosen box off clears all three flags. Unticking Polar gives lsmith,
        // lpolarchart and lcart all 0; paint_page tests only the first two and treats the page as
        // no chart, and the next show_options sets lcart to 1 again.
        const bool on = chosen->Checked();
        for (data* r : {&current(), &base()}) {
            r->lsmith = which == F::smith && on;
            r->lpolarchart = which == F::polar && on;
            r->lcart = which == F::cart && on;
            // Only the Smith box rewrites the grid choice, so going to Polar or Cart keeps it for
            // the next Smith chart.
            if (which == F::smith) {
                r->lygrid = Ygrid->Checked();
                r->lzgrid = Zgrid->Checked();
            }
        }
        set_flag(settings, F::smith, which == F::smith && on);
        set_flag(settings, F::polar, which == F::polar && on);
        set_flag(settings, F::cart, which == F::cart && on);
        if (which == F::smith) {
            set_flag(settings, F::Ygrid, Ygrid->Checked());
            set_flag(settings, F::Zgrid, Zgrid->Checked());
        }
        redraw_chart_markers();
        Repaint();
        refill_text();
    });
}

void TFreqGraf::smithClick(TObject*) { chart_kind_click(smith, F::smith); }
void TFreqGraf::polarClick(TObject*) { chart_kind_click(polar, F::polar); }
void TFreqGraf::cartClick(TObject*) { chart_kind_click(cart, F::cart); }

// Keeps the two grids opposite: ticking Zgrid unticks Ygrid, and unticking Zgrid ticks Ygrid, so a
// click leaves exactly one of them chosen.
void TFreqGraf::grid_click(TCheckBox* chosen, TCheckBox* other) {
    if (reentry) return;
    guarded_handler(chosen == Zgrid ? 11026 : 11027, [&] {
        {
            byte_guard hold(reentry, std::uint8_t{1});
            other->SetChecked(!chosen->Checked());
        }
        for (data* r : {&current(), &base()}) {
            r->lygrid = Ygrid->Checked();
            r->lzgrid = Zgrid->Checked();
        }
        set_flag(settings, F::Ygrid, Ygrid->Checked());
        set_flag(settings, F::Zgrid, Zgrid->Checked());
        redraw_chart_markers();
        Repaint();
        refill_text();
    });
}

void TFreqGraf::ZgridClick(TObject*) { grid_click(Zgrid, Ygrid); }
void TFreqGraf::YgridClick(TObject*) { grid_click(Ygrid, Zgrid); }

std::vector<std::string> TFreqGraf::text_lines() {
    const data& d = current();
    const text_columns c = frequency_text_columns(d, mag->Checked(), phase->Checked(), delay->Checked());
    const bool chart = d.lsmith || d.lpolarchart;
    // A negative column index means the column is absent. Indices 1, -1 and 3 count as 2 columns,
    // enough on a three-trace chart to add the horizontal scroll bar.
    const int columns = (c.a >= 0) + (c.b >= 0) + (c.c >= 0);
    DataText->SetScrollBars(d.ltrace3 && chart && columns >= 2 ? ssBoth : ssVertical);
    return write_graph_text_data(d, c.a, c.b, c.c);
}

// Needs lay_out_tool_strip to have run, since Base is placed from Exit's right edge and the other
// boxes must stay clear of Base. FormResize keeps that order.
void TFreqGraf::lay_out_boxes() {
    const data& d = current();
    const int B = Main != nullptr && Main->FreqControlBaseWid != nullptr ? Main->FreqControlBaseWid->Width() : 48;
    Base->SetLeft(Exit->Left() + Exit->Width() + 8);
    // Right-aligns the group unless that would cover Base. With a client width of 800, B 48 and
    // boxes 76, 40 and 44 wide, Mag starts at 800 - 96 - 76 - 40 - 44 = 544 and Deg ends at 800.
    mag->SetLeft(std::max(Base->Left() + Base->Width() + 3,
                          ClientWidth() - 2 * B - delay->Width() - dB->Width() - Deg->Width()));
    mag->SetWidth(d.ltrace3 ? 4 * B / 3 : B);
    phase->SetLeft(mag->Left() + mag->Width());
    phase->SetWidth(d.ltrace3 && d.lnodelay3 ? mag->Width() : B);
    delay->SetLeft(phase->Left() + phase->Width());
    dB->SetLeft(mag->Left() + 2 * B + delay->Width());
    Deg->SetLeft(dB->Left() + dB->Width());
    const int row2 = Deg->Top() + Deg->Height() + 1;
    // Below "Deg", which ends at the window's edge; the wider box stays inside it.
    cart->SetBounds(std::min(Deg->Left(), ClientWidth() - cart->Width()), row2, cart->Width(), cart->Height());
    polar->SetBounds(cart->Visible() ? cart->Left() - polar->Width() : cart->Left(), row2, polar->Width(),
                     polar->Height());
    smith->SetBounds(polar->Left() - smith->Width(), row2, smith->Width(), smith->Height());
    // The grid boxes go on the strip's row, in the space of dB and Deg: they show only with Smith,
    // and paint_page hides dB and Deg on a chart.
    Ygrid->SetLeft(std::min(cart->Visible() ? cart->Left() : polar->Left(), ClientWidth() - Ygrid->Width()));
    Zgrid->SetLeft(Ygrid->Left() - Zgrid->Width());
    Ygrid->SetTop(Deg->Top());
    Zgrid->SetTop(Deg->Top());
    // Narrower than where "Mag" meets "Base", the strip's boxes would run past the right edge.
    SetMinClientSize(Base->Left() + Base->Width() + 3 + 2 * B + delay->Width() + dB->Width() + Deg->Width(),
                     least_response_client_height);
}

// The left edge of the chart-kind boxes shown on the row under the strip (0 when none shows).
int TFreqGraf::chart_boxes_left() const {
    int left = 0;
    for (const TCheckBox* b : {smith, polar, cart})
        if (b->Visible()) left = left == 0 ? b->Left() : std::min(left, b->Left());
    return left;
}

// The readout's value box and cursor line: the frequency view's while the window is the design
// panel's response graph.
TImage* TFreqGraf::readout_note() {
    TImage* view = calvera::ui::panel_graph_image(this, "Note");
    return view != nullptr ? view : Note;
}

TImage* TFreqGraf::readout_line() {
    TImage* view = calvera::ui::panel_graph_image(this, "Line");
    return view != nullptr ? view : Line;
}

bool TFreqGraf::chart_page() { return current().lsmith || current().lpolarchart; }

chart_pixels TFreqGraf::readout_pixels() { return chart_traces_of(current()).view(); }

// ---- Freeze ------------------------------------------------------------------------------------

TTraceGraf* TFreqGraf::frozen_slot(int& slot) { return take_frozen_slot(Main->FrozenFreqGraf, settings, Main, slot); }

// The cast holds because SaveClick passes the window that frozen_slot took from FrozenFreqGraf.
// The guard is on the copy's reentry, not this window's, because it is the copy's click handlers
// that must store nothing.
void TFreqGraf::copy_into_frozen(TTraceGraf& copy) {
    auto& f = static_cast<TFreqGraf&>(copy);
    byte_guard hold(f.reentry, std::uint8_t{1});
    f.mag->SetChecked(mag->Checked());
    f.phase->SetChecked(phase->Checked());
    f.delay->SetChecked(delay->Checked());
    f.delay->SetVisible(delay->Visible());
    f.dB->SetChecked(dB->Checked());
    f.Deg->SetChecked(Deg->Checked());
    f.smith->SetChecked(smith->Checked());
    f.polar->SetChecked(polar->Checked());
    f.Ygrid->SetChecked(Ygrid->Checked());
    f.Zgrid->SetChecked(Zgrid->Checked());
    f.Base->SetChecked(Base->Checked());
}

void TFreqGraf::show_frozen(TTraceGraf& copy) {
    // With the copy's reentry set, boxes_held is true and FormShow returns at once, so
    // show_options doesn't overwrite the copied boxes and records from the options.
    byte_guard hold(static_cast<TFreqGraf&>(copy).reentry, std::uint8_t{1});
    TTraceGraf::show_frozen(copy);
}
