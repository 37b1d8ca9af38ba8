// The main window's ideal-response commands: "Frequency Resp." (FreqI, FreqS, FreqT, FreqA,
// FreqSW, FreqZ), "Time Response" (TimeI ...) and "S Parameters" (ReflS, ReflT). Each picks its
// window (discrete for digital and switched-capacitor designs), fills the window's current record
// through the analysis fills, redraws the marker readouts and shows the window only when the
// record came out valid.
#include <cstring>
#include <optional>
#include <utility>

#include "approx/main_window_controls.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "graph/circuit_response.h"
#include "graph/freq_response.h"
#include "graph/sparam_rule.h"
#include "graph/time_response.h"
#include "numeric/constants.h"
#include "numeric/notice.h"
#include "numeric/param.h"
#include "platform/handler_guard.h"
#include "ui/control_helpers.h"
#include "ui/graphs/display_regraph.h"
#include "ui/graphs/frequency_window.h"
#include "ui/graphs/graph_window_common.h"
#include "ui/graphs/response_command_steps.h"
#include "ui/graphs/time_window.h"
#include "ui/main_window/main_refresh_rules.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"

// Turns clicks on the response buttons into filled graph records and visible windows. The buttons
// of one row share one handler, which chooses its window from the design's state and not from the
// button pressed. The handlers begin with response_command_start and leave at once when it returns
// false; the rest runs inside guarded_handler with a failure point. From there the order matters:
// note what is visible, create the window if its slot is empty, fill its current record, redraw
// the readouts, and then position and show it. Later steps test the record's val, which the fill
// settles.
void TMain::bind_response_commands() {
    for (TButton* b : {FreqI, FreqS, FreqT, FreqA, FreqSW, FreqZ}) b->OnClick = bind_event(this, &TMain::FreqIClick);
    for (TButton* b : {TimeI, TimeS, TimeT, TimeA, TimeSW, TimeZ}) b->OnClick = bind_event(this, &TMain::TimeIClick);
    for (TButton* b : {ReflS, ReflT}) b->OnClick = bind_event(this, &TMain::ReflSClick);
    for (TButton* b : {idomain, Sdomain, Tdomain, Adomain, SWdomain, Zdomain})
        b->OnClick = bind_event(this, &TMain::idomainClick);
}

using calvera::ui::refresh::digital;
using calvera::ui::refresh::distributed;
using calvera::ui::refresh::lumped;
using calvera::ui::refresh::switched_cap;

// The graph limits come from the main window's range edits, which copy them when they change.
// Until one of them has changed (a fresh start shows the edits' texts without running their
// handlers) the limits are still empty: read them from the edits then.
void take_unread_graph_limits(TMain& main) {
    // An upper limit of zero marks the pair as not yet read. With lhz set the edits hold hertz and
    // the limits radians per second, so an edit reading 10 is stored as about 62.83; otherwise it
    // is stored as 10.
    if (maxf == 0) {
        const long double scale = lhz ? two_pi : 1.0L;
        minf = static_cast<double>(main.read_value(main.Minf) * scale);
        maxf = static_cast<double>(main.read_value(main.Maxf) * scale);
    }
    // The time pair has its own test because it can be unread while the frequency pair is set.
    // Times are taken unscaled.
    if (maxt == 0) {
        mint = static_cast<double>(main.read_value(main.Mint));
        maxt = static_cast<double>(main.read_value(main.Maxt));
    }
}

// The pass is begun even during startup, but the range edits are read only once startup is over. A
// caller must stop on false, since the graph limits may then still be empty.
bool response_command_start(TMain& main, const TObject* sender) {
    begin_command_pass(sender);
    if (main.ErrorMemo->Visible() && !real_time_updates) main.ShowErrorStrip(false);
    if (startup_pending) return false;
    take_unread_graph_limits(main);
    return true;
}

void order_band_edges() {
    // Edges of 5 and 2 become 2 and 5; equal edges stay as they are. The globals themselves
    // change, so later readers see the new order too.
    if (bw1 > bw2) std::swap(bw1, bw2);
}

// With automatic updates on and ifailpont at 12, a command passing 17 gets 12; with ifailpont at
// 0, or updates off, it gets 17.
int response_failure_point(int point) { return auto_update && ifailpont != 0 ? ifailpont : point; }

namespace {

bool discrete_design() { return digital() || switched_cap(); }

bool user_data_mode() { return Rdata.or > 0 && Rdata.val != 0; }

// A sampled design's graphs plot that design: the main window's frequency and time ranges while
// they show it, else the design's own (graph/circuit_response.h). The fills read the ranges from
// the graph limits, which hold the range in force while one runs.
class sampled_range_in_force {
public:
    // Members are initialised in the order of their declaration, so range_ must stay declared
    // before the four guards: it is worked out from the limits as they were, and the guards then
    // put its values in their place until this object goes out of scope.
    sampled_range_in_force() : range_(range_of_main_design()), minf_(minf, static_cast<double>(range_.grid.minf)),
                               maxf_(maxf, static_cast<double>(range_.grid.maxf)), mint_(mint, range_.mint),
                               maxt_(maxt, range_.maxt) {}

private:
    static circuit_graph_range range_of_main_design() {
        param shown{};
        shown.z = 1;
        fill_param_from_main(shown);
        return circuit_window_range(shown);
    }
    circuit_graph_range range_;
    byte_guard<double> minf_;
    byte_guard<double> maxf_;
    byte_guard<double> mint_;
    byte_guard<double> maxt_;
};

}  // namespace

// Serves both the continuous and the discrete window through a reference to the chosen slot, so
// creation and display are written once.
void TMain::FreqIClick(TObject* Sender) {
    if (!response_command_start(*this, Sender)) return;
    guarded_handler(response_failure_point(17), [&] {
        update_gz_copies = 0;
        ladder_synthesis_mode = 0;
        // Taken before any window is created or shown, because PositionChildWindow later needs to
        // know whether this one joins others.
        const bool any_visible = AnyResultWindowVisible();
        if (!any_visible) ArrangeChildWindows(-1);
        order_band_edges();
        const bool discrete = discrete_design();
        TRef<TFreqGraf>& slot = discrete ? DiscFreqWindow : ContFreqWindow;
        bool was_visible = slot.get() != nullptr && slot->Visible();
        if (slot.get() == nullptr) {
            // The starting settings are passed through a global, so it has to point at the right
            // ones before CreateForm runs.
            pending_graph_init = discrete ? &design_objects().freqz_init : &design_objects().freq_init;
            slot = CreateForm<TFreqGraf>(this);
            slot->SetName(discrete ? "DiscFreqGraf" : "ContFreqGraf");
            was_visible = false;
        }
        TFreqGraf* w = slot.get();
        w->SetCaption(discrete ? "Discrete Frequency Response" : "Continuous Frequency Response");
        data& d = w->current();
        // Must be read before the fill, which overwrites the record and its val.
        const bool keep_picture = d.val && d.cmarkn == 0;
        // A record that showed an earlier design becomes the background ("Base") copy.
        if (!d.val && d.lfreq && d.npts > 0) {
            // The copy must come before the fill replaces the old curve, and the two base flags
            // after it, since the assignment overwrites the whole base record.
            w->base() = d;
            w->base().lasbase = 1;
            w->base().basedef = 1;
            d.baseen = 1;
        }
        if (discrete) {
            // Lives to the end of this branch, so the limits are back to their former values
            // before the readouts are redrawn. The continuous fill uses the limits as they stand.
            const sampled_range_in_force range;
            fill_discrete_freq_response(d);
        } else {
            fill_continuous_freq_response(d);
        }
        w->RedrawMarkerReadouts();
        if (d.val) {
            {
                // Painting is held back only while the window is placed; the inner block ends the
                // hold before the text is refilled and the window shown.
                byte_guard suspended(painting_suspended, std::uint8_t{1});
                // Embedded windows go by the visibility noted at the start of the command, others
                // by their visibility now. A window already on view keeps its place.
                const bool newly = embedded_windows ? !was_visible : !w->Visible();
                if (newly) PositionChildWindow(w, any_visible);
            }
            if (w->DataBox->Visible()) {
                // Set before the call, which has no sender, so that an open data text follows the
                // new record.
                text_refill_request = 1;
                w->TextClick(nullptr);
            }
            if (!discrete) {
                w->smith->SetVisible(lumped() || distributed());
                w->SetName("GSfreq");
            }
            show_result_window(w, keep_picture);
        } else if (!auto_update && !lgsplaneup) {
            // A failed fill closes the window only on a direct command; with auto_update or
            // lgsplaneup set it is left as it is.
            w->Close();
        }
    });
}

// Follows the same course as the frequency command, but keeps no copy of an earlier design as a
// background.
void TMain::TimeIClick(TObject* Sender) {
    if (!response_command_start(*this, Sender)) return;
    guarded_handler(response_failure_point(18), [&] {
        update_gz_copies = 0;
        ladder_synthesis_mode = 0;
        const bool any_visible = AnyResultWindowVisible();
        if (!any_visible) ArrangeChildWindows(-1);
        order_band_edges();
        const bool discrete = discrete_design();
        TRef<TTimeGraf>& slot = discrete ? DiscTimeWindow : ContTimeWindow;
        bool was_visible = slot.get() != nullptr && slot->Visible();
        if (slot.get() != nullptr) {
            // An existing window has FormCreate run again on each command, after its captions are
            // set for the present data mode. A new one gets its captions once it has been created.
            slot->SetDataModeCaptions(user_data_mode());
            slot->FormCreate(nullptr);
        } else {
            pending_graph_init = discrete ? &design_objects().timez_init : &design_objects().time_init;
            slot = CreateForm<TTimeGraf>(this);
            slot->SetName(discrete ? "DiscTimeGraf" : "ContTimeGraf");
            slot->SetDataModeCaptions(user_data_mode());
            was_visible = false;
        }
        TTimeGraf* w = slot.get();
        w->SetCaption(discrete ? "Discrete Time Response" : "Continuous Time Response");
        data& d = w->current();
        const bool keep_picture = d.val && d.cmarkn == 0;
        if (discrete) {
            const sampled_range_in_force range;
            compute_discrete_time_response(d);
        } else {
            compute_continuous_time_response(d);
        }
        w->RedrawMarkerReadouts();
        if (d.val) {
            {
                // Here the hold on painting also covers the text refill, and ends before the
                // window is shown.
                byte_guard suspended(painting_suspended, std::uint8_t{1});
                const bool newly = embedded_windows ? !was_visible : !w->Visible();
                if (newly) PositionChildWindow(w, any_visible);
                if (w->DataBox->Visible()) {
                    text_refill_request = 1;
                    w->TextClick(nullptr);
                }
            }
            show_result_window(w, keep_picture);
        } else if (!auto_update && !lgsplaneup) {
            w->Close();
        }
    });
}

// Uses one window for every kind of design, and tests the design against the S-parameter rule
// before touching any window, so a refusal leaves an open one unchanged.
void TMain::ReflSClick(TObject* Sender) {
    if (!response_command_start(*this, Sender)) return;
    guarded_handler(response_failure_point(26), [&] {
        ladder_synthesis_mode = 0;
        sparam_rule_input in;
        in.diplexer = diplex || diplex2;
        in.zig_zag = ZigZag->Checked();
        in.order = norder;
        in.order_high = norderhi;
        // The comparison is exact: 50 and 50 count as equal, 50 and 50.001 do not. Which pair is
        // compared depends on dist_terminations.
        in.equal_terminations = dist_terminations ? TRg == TRl : rgvalue == rlvalue;
        in.type = itype;
        in.even_order_mod = evenor != 0;
        in.comp_source_checked = SourceCmp->Checked();
        in.comp_source_visible = SourceCmp->Visible();
        in.asymmetric = Asymmetric->Checked();
        in.distributed = dist_terminations || distributed();
        in.lumped = lumped();
        if (const auto fail = sparam_rule_failure(in)) {
            show_notice("ERROR!", fail->line2, fail->line3);
            return;
        }
        const bool any_visible = AnyResultWindowVisible();
        if (!any_visible) ArrangeChildWindows(-1);
        order_band_edges();
        // Held in an optional so that it can be ended by hand just before the window is shown; the
        // early return below ends it through the destructor.
        std::optional<byte_guard<std::uint8_t>> suspended(std::in_place, painting_suspended, std::uint8_t{1});
        const bool was_visible = SParamWindow.get() != nullptr && SParamWindow->Visible();
        if (SParamWindow.get() == nullptr) {
            pending_graph_init = &design_objects().spar_init;
            SParamWindow = CreateForm<TFreqGraf>(this);
            SParamWindow->SetName("SParamGraf");
        }
        TFreqGraf* w = SParamWindow.get();
        if (w != nullptr) {
            data& d = w->current();
            fill_reflection_response(d);
            w->RedrawMarkerReadouts();
            if (!d.val && !auto_update && !lgsplaneup) {
                // The window is given up here, not just closed, so w must not be used afterwards
                // and the handler returns at once.
                release_window(SParamWindow);
                dist_terminations = 0;
                return;
            }
            if (!was_visible) PositionChildWindow(w, any_visible);
            w->smith->SetVisible(true);
            suspended.reset();
            // The frequency window's magnitude and phase controls are relabelled for the two
            // parameters, and the controls without a use here are hidden.
            w->mag->SetCaption("S21");
            w->phase->SetCaption("S11");
            w->Deg->SetVisible(false);
            w->delay->SetVisible(false);
            show_result_window(w, false);
        }
        // Checked after showing, so the text is refilled only for a window that is really on view.
        if (w != nullptr && w->Visible()) {
            w->SetCaption("S Parameters");
            if (w->DataBox->Visible()) {
                text_refill_request = 1;
                w->TextClick(nullptr);
            }
        }
    });
}
