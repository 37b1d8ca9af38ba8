// The response windows attached to a circuit window.
#include "ui/graphs/circuit_graphs.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "approx/transfer_drivers.h"
#include "design/axis_scaling.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "design/graph_records.h"
#include "design/main_values.h"
#include "graph/range_checks.h"
#include "graph/record_fill.h"
#include "numeric/notice.h"
#include "platform/handler_guard.h"
#include "ui/circuit_windows/circuit_window_common.h"
#include "ui/graphs/frequency_window.h"
#include "ui/graphs/graph_window_common.h"
#include "ui/graphs/time_window.h"
#include "ui/graphs/transfer_windows.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/result_windows.h"
#include "ui/permanent_forms.h"

namespace circuit_graphs {

namespace {

const char* kind_title(circuit_graph kind)
{
    switch (kind) {
    case circuit_graph::frequency: return "Frequency Response";
    case circuit_graph::reflection_in: return "Input Reflection";
    case circuit_graph::reflection_out: return "Output Reflection";
    case circuit_graph::impedance_in: return "Input Impedance";
    case circuit_graph::impedance_out: return "Output Impedance";
    case circuit_graph::s_parameters: return "S Parameters";
    }
    return "";
}

const char* form_name(circuit_graph kind)
{
    switch (kind) {
    case circuit_graph::frequency: return "CircuitFreqGraf";
    case circuit_graph::reflection_in: return "CircuitRefInGraf";
    case circuit_graph::reflection_out: return "CircuitRefOutGraf";
    case circuit_graph::impedance_in: return "CircuitZinGraf";
    case circuit_graph::impedance_out: return "CircuitZoutGraf";
    case circuit_graph::s_parameters: return "CircuitSparamGraf";
    }
    return "CircuitGraf";
}

void refuse(const std::string& what, const std::string& why = "Its Analysis Gives No Result Over the Graph Range")
{
    show_notice("ERROR!", "The " + what + " of This Circuit Cannot Be Computed", why);
}

// The frozen-limit rule of the ideal fills: the limits the user froze stay in force.
void keep_frozen_limits(data& r, std::uint8_t frozen)
{
    for (int k = 0; k < data::axes; ++k) r.ymaxset[k] = r.yminset[k] = frozen;
    r.divset = frozen;
}

// The form name of a new response window: every circuit window owns its own graphs, all
// made by the main window, whose components must differ in name; the first takes the plain
// name, the others a number after it.
std::string free_form_name(const char* name)
{
    if (Main->FindComponent(name) == nullptr) return name;
    for (int k = 2;; ++k) {
        std::string numbered = name + std::to_string(k);
        if (Main->FindComponent(numbered) == nullptr) return numbered;
    }
}

// Creates the graph in `slot` with its option block, as the main window's commands do.
template <class W>
W* make_window(TRef<W>& slot, data_init* settings, const char* name, bool& was_visible)
{
    was_visible = slot && slot->Visible();
    if (!slot) {
        pending_graph_init = settings;
        const std::string free = free_form_name(name);
        slot = CreateForm<W>(Main);
        slot->SetName(free);
        was_visible = false;
    }
    return slot.get();
}

// A base record drawn behind the current one must share its points: a base of another range
// (the graph limits changed since it was filled) is filled again.
bool same_axis(const data& a, const data& b)
{
    return a.npts == b.npts && a.xmin == b.xmin && a.xmax == b.xmax && a.llogx == b.llogx;
}

void place_and_show(TCustomForm* w, bool was_visible, bool any_visible, bool keep_picture)
{
    {
        byte_guard suspended(painting_suspended, std::uint8_t{1});
        const bool newly = embedded_windows ? !was_visible : !w->Visible();
        if (newly) Main->PositionChildWindow(w, any_visible);
    }
    show_result_window(w, keep_picture);
}

// The time fills read the main window's time range; while one fills a record of a window whose
// frequency range is the design's own, the range is the design's own too.
class time_range_in_force {
public:
    explicit time_range_in_force(const param& shown)
        : range_(circuit_window_range(shown, circuit_windows::main_time_range_chosen())), mint_(mint, range_.mint),
          maxt_(maxt, range_.maxt) {}

private:
    circuit_graph_range range_;
    byte_guard<double> mint_;
    byte_guard<double> maxt_;
};

}  // namespace

std::string caption_of(const std::string& owner, const std::string& what)
{
    return owner.empty() ? what : owner + " " + what;
}

void invalidate(TFreqGraf* graph, bool base)
{
    if (graph == nullptr) return;
    graph->current().val = 0;
    if (base) graph->base().val = 0;
}

void invalidate(TTimeGraf* graph, bool base)
{
    if (graph == nullptr) return;
    graph->current().val = 0;
    if (base) graph->base().val = 0;
}

void show_graph(TRef<TFreqGraf>& slot, circuit_graph kind, const circuit_response_source& source, data_init* settings)
{
    if (Main == nullptr || !source.working) return;
    const bool reads_input = kind == circuit_graph::impedance_in || kind == circuit_graph::reflection_in ||
                             kind == circuit_graph::s_parameters;
    if (reads_input && !source.input_refusal.empty()) {
        refuse(kind_title(kind), source.input_refusal);
        return;
    }
    take_unread_graph_limits(*Main);
    const bool any_visible = Main->AnyResultWindowVisible();
    bool was_visible = false;
    TFreqGraf* w = make_window(slot, settings, form_name(kind), was_visible);
    if (w == nullptr) return;
    const TRef<TFreqGraf> alive(w);
    const std::string title = kind_title(kind);
    w->SetCaption(caption_of(source.owner_caption, title));
    data& d = w->current();
    const bool keep_picture = d.val && d.cmarkn == 0;
    const std::uint8_t frozen = kind == circuit_graph::frequency ? freqfrez : rofreqfrez;
    // The range of the design the window shows (graph/circuit_response.h): the main window's
    // range is checked only where it is the one plotted.
    const circuit_graph_range range = circuit_window_range(source.shown);
    const response_grid& grid = range.grid;
    if (!d.val) {
        if (range.fitted ? layout_updating != 0 : check_frequency_response_range(d)) {
            if (!was_visible) w->Close();
            return;
        }
        stamp_graph_record(d);
        if (!fill_circuit_graph(d, kind, source.working, source.options, grid)) {
            refuse(title);
            if (alive) w->Close();
            return;
        }
        d.param = source.shown;
        d.param.z = 0;
        std::snprintf(d.losses, sizeof d.losses, "%s", source.losses.c_str());
        keep_frozen_limits(d, frozen);
    }
    if (source.base && (!w->base().val || !same_axis(w->base(), d))) {
        // The base record starts as a copy of the current one (its display choices) and takes the
        // curves of the circuit with ideal parts.
        auto b = std::make_unique<data>(d);
        if (fill_circuit_graph(*b, kind, source.base, source.base_options, grid)) {
            b->param = source.shown;
            b->param.z = 0;
            keep_frozen_limits(*b, frozen);
            b->lasbase = 1;
            b->basedef = 1;
            w->base() = *b;
        }
    }
    d.baseen = w->base().val && source.base ? 1 : 0;
    d.lasbase = 0;
    w->RedrawMarkerReadouts();
    w->smith->SetVisible(true);
    const bool three = kind == circuit_graph::s_parameters;
    w->mag->SetCaption(three ? "S21" : "Mag");
    w->phase->SetCaption(three ? "S11" : "Phase");
    w->delay->SetCaption(three ? "S22" : "Grp Delay");
    if (w->DataBox->Visible()) {
        text_refill_request = 1;
        w->TextClick(nullptr);
    }
    place_and_show(w, was_visible, any_visible, keep_picture);
}

void show_time(TRef<TTimeGraf>& slot, const circuit_response_source& source, data_init* settings)
{
    if (Main == nullptr) return;
    if (!source.time) {
        // A circuit whose time response would run its transfer function says why it has none.
        if (!source.function_refusal.empty()) refuse("Time Response", source.function_refusal);
        else show_notice("ERROR!", "Unable to Generate Distributed Time Response");
        return;
    }
    take_unread_graph_limits(*Main);
    const bool any_visible = Main->AnyResultWindowVisible();
    bool was_visible = false;
    TTimeGraf* w = make_window(slot, settings, "CircuitTimeGraf", was_visible);
    if (w == nullptr) return;
    const TRef<TTimeGraf> alive(w);
    w->SetDataModeCaptions(Rdata.or > 0 && Rdata.val != 0);
    w->SetCaption(caption_of(source.owner_caption, "Time Response"));
    data& d = w->current();
    const bool keep_picture = d.val && d.cmarkn == 0;
    if (!d.val) {
        // The time response runs the circuit's transfer function: a circuit without one says
        // so; a range the fill refuses it says itself.
        if (source.function && !source.function().val) {
            refuse("Time Response");
            if (alive) w->Close();
            return;
        }
        const time_range_in_force span(source.shown);
        if (!source.time(d)) {
            if (alive) w->Close();
            return;
        }
        std::snprintf(d.losses, sizeof d.losses, "%s", source.losses.c_str());
    }
    if (source.base_time && (!w->base().val || !same_axis(w->base(), d))) {
        auto b = std::make_unique<data>(d);
        const time_range_in_force span(source.shown);
        if (source.base_time(*b)) {
            b->lasbase = 1;
            b->basedef = 1;
            w->base() = *b;
        }
    }
    d.baseen = w->base().val && source.base_time ? 1 : 0;
    d.basedef = d.baseen;
    d.lasbase = 0;
    w->RedrawMarkerReadouts();
    if (w->DataBox->Visible()) {
        text_refill_request = 1;
        w->TextClick(nullptr);
    }
    place_and_show(w, was_visible, any_visible, keep_picture);
}

void show_function(TRef<TForm>& slot, const circuit_response_source& source)
{
    if (Main == nullptr) return;
    if (!source.function) {
        if (source.function_refusal.empty()) refuse("Transfer Function");
        else refuse("Transfer Function", source.function_refusal);
        return;
    }
    const poly2l h = source.function();
    if (!h.val) {
        refuse("Transfer Function");
        return;
    }
    const bool any_visible = Main->AnyResultWindowVisible();
    const bool was_visible = slot && slot->Visible();
    auto* w = dynamic_cast<TGSfunc*>(slot.get());
    if (w == nullptr) {
        release(slot);
        // Built while the control updates are held, so that its set-up runs once the records
        // are in.
        byte_guard<std::uint8_t> updating(controls_updating, 1);
        w = new TGSfunc(Main, "CircuitGSfunc");
        slot = w;
    }
    w->take_function(h, source.shown, caption_of(source.owner_caption, "Transfer Function"));
    w->SetCaption(caption_of(source.owner_caption, "Transfer Function"));
    const bool box = w->Vectors->Visible();
    w->FormCreate(w);
    w->Vectors->SetVisible(box);
    if (box) {
        byte_guard<std::uint8_t> refill(vectors_refill_request, 1);
        w->vectorClick(w);
    }
    place_and_show(w, was_visible, any_visible, false);
}

void release(TRef<TFreqGraf>& graph) { release_window(graph); }
void release(TRef<TTimeGraf>& graph) { release_window(graph); }
void release(TRef<TForm>& window) { release_window(static_cast<TCustomForm*>(window.get())); }

}  // namespace circuit_graphs
