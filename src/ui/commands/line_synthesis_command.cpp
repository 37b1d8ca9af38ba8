// "Synthesize Filter" on the distributed pages (TMain::DrawTransClick), also run by the
// automatic re-synthesis of open line windows.
//
// A filter: while the line results are current the open line windows are only refreshed;
// otherwise the rules a line realisation adds are checked, the terminations are taken from
// the page and the passive synthesis command runs with `dist_terminations` set, which shows
// the variants in "Distributed Filter n" windows.
//
// A matching network (the matching panel on "Distrib"): the termination table is read and
// normalised, the line set-up fills the five matching records, the designer completes up to
// four sub-designs and each completed one is shown in "Distributed Matching Network n".
//
// The rules and the arithmetic are in circuit/lines/line_command.h; this file reads the
// controls and places the windows.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "approx/zero_table.h"

#include "circuit/lines/coupled_design.h"
#include "circuit/lines/geometry_check.h"
#include "circuit/lines/kept_solutions.h"
#include "circuit/lines/line_command.h"
#include "circuit/lines/line_state.h"
#include "circuit/lines/records.h"
#include "approx/entry_checks.h"
#include "approx/spec_checks.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "paint/distributed_layout.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "platform/services.h"
#include "synth/passive_run.h"
#include "synth/passive_rules.h"
#include "ui/commands/held_notice.h"
#include "ui/commands/passive_command_windows.h"
#include "ui/control_helpers.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/main_window/main_refresh_rules.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"

namespace {

constexpr int line_command_failure_point = 44;
constexpr int first_line_slot = 1;
constexpr int last_line_slot = 8;
constexpr int matching_slots = 4;

bool shown(const TControl* c) { return c != nullptr && c->Visible(); }

long double edit_value(const TCustomEdit* e) { return e != nullptr ? parse_value(e->Text()) : 0; }

int item_index(const TRadioGroup* g) { return g != nullptr ? g->ItemIndex() : 0; }
int item_index(const TComboBox* c) { return c != nullptr ? c->ItemIndex() : 0; }

template <class F>
void each_line_window(TMain& m, F f) {
    for (int s = first_line_slot; s <= last_line_slot; ++s)
        if (TCirTline* w = m.CirTlineWindows[static_cast<std::size_t>(s)].get()) f(*w);
}

bool any_line_window_visible(TMain& m) {
    bool any = false;
    each_line_window(m, [&any](TCirTline& w) { any = any || w.Visible(); });
    return any;
}

// The hourglass over every window for the life of the keeper.
class busy_cursor {
public:
    explicit busy_cursor(bool on) : on_(on) {
        if (on_)
            if (auto* s = calvera::platform::services().system) s->show_busy_cursor();
    }
    ~busy_cursor() {
        if (on_)
            if (auto* s = calvera::platform::services().system) s->show_default_cursor();
    }
    busy_cursor(const busy_cursor&) = delete;
    busy_cursor& operator=(const busy_cursor&) = delete;

private:
    bool on_;
};

// ---- the filter branch ------------------------------------------------------------------------

line_filter_inputs filter_inputs(TMain& m) {
    line_filter_inputs in;
    for (int j = 1; j <= zerosor(); ++j) in.zero_kinds.push_back(zerosco(j));
    in.physical_item = std::max(0, item_index(m.PhysType));
    in.itype = itype;
    in.norder = norder;
    in.low_pass = lopas != 0;
    in.high_pass = hipas != 0;
    in.band_pass = bpass != 0;
    in.band_stop = bstop != 0;
    in.diplexer_1 = diplex != 0;
    in.diplexer_2 = diplex2 != 0;
    in.dip_type_item = item_index(m.DipType);
    in.topology = m.ETDistribTop != nullptr ? m.ETDistribTop->Text() : std::string();
    in.tnull_shown = shown(m.ETnull);
    in.tnull = Tnull;
    in.cutfr = cutfr;
    in.tvo = TVo;
    in.pvo = PVo;
    in.unbalanced = is_checked_and_visible(m.ETUnbal);
    in.cover = is_checked_and_visible(m.ETCover);
    in.suspend_shown = shown(m.Suspend_Height);
    in.diel_height = edit_value(m.Diel_Height);
    in.diel_height2 = edit_value(m.Diel_Height2);
    in.strip_thick = edit_value(m.Strip_Thick);
    in.cover_height = edit_value(m.Cover_Height);
    in.suspend_height = edit_value(m.Suspend_Height);
    return in;
}

void run_line_filter(TMain& m, const TObject* sender) {
    if (layout_updating || controls_updating) return;
    // A refused design leaves no window of an earlier distributed design open (the refusal rule
    // of every synthesis command; the passive command below follows it for its own refusals).
    refused_run refusal_rule(m, circuit_family::distributed);
    begin_command_pass(sender);
    // A field whose text is no valid value stops the command before anything reads it; the
    // windows show a design of values the fields no longer hold and go with the notice.
    if (typed_entries_refused()) {
        refusal_rule.refused();
        return;
    }
    // The line results are current: the windows on screen draw again, unless a rule refuses
    // the design as the entries give it now (an entry only the rules read keeps them current).
    if (lhavetrn) {
        if (passive_specification_refused()) {
            refusal_rule.refused();
            return;
        }
        each_line_window(m, [](TCirTline& w) {
            if (w.Visible()) w.RefreshViews(0);
        });
        return;
    }
    if (shown(m.ErrorMemo) && !real_time_updates) m.ShowErrorStrip(false);

    const line_filter_inputs in = filter_inputs(m);
    notice refusal;
    if (!early_line_filter_rules(in, refusal)) {
        show_notice(refusal);
        refusal_rule.refused();
        return;
    }
    // A two-channel design lays its windows out again.
    if (diplex || diplex2) each_line_window(m, [](TCirTline& w) { w.ClearBlocks(); });
    if (!gs.val)
        take_line_terminations(shown(m.ETRg), edit_value(m.ETRg), shown(m.ETRl), edit_value(m.ETRl), TRg, TRl, TZo);
    if (!late_line_filter_rules(filter_inputs(m), refusal)) {
        show_notice(refusal);
        refusal_rule.refused();
        return;
    }

    bool finished = false;
    {
        byte_guard line(dist_terminations, std::uint8_t{1});
        m.ClearLumpedResults();
        m.DrawCircuitClick(&m);
        // Every early way out of the passive command clears the byte; only its normal end
        // keeps it.
        finished = dist_terminations != 0;
    }
    // A run that showed no line window leaves nothing to refresh: the next click runs again.
    if (finished && any_line_window_visible(m)) lhavetrn = 1;
}

// ---- the changes tried for a refused band pass or band stop ---------------------------------

// Set while the changes are tried: the runs they make try none of their own.
bool trying_changes = false;

constexpr const char* no_filters_title = "No Distributed Filters Found";

// For the life of the keeper the page's changes are being tried: their notices go nowhere, no
// automatic re-synthesis runs, and the runs try no changes of their own.
struct changes_being_tried {
    quiet_notices quiet;
    ScopedNoticeSink silenced{&quiet};
    byte_guard<std::uint8_t> automatic{auto_update, std::uint8_t{0}};
    changes_being_tried() { trying_changes = true; }
    ~changes_being_tried() { trying_changes = false; }
    changes_being_tried(const changes_being_tried&) = delete;
    changes_being_tried& operator=(const changes_being_tried&) = delete;
};

// The entries of the page a tried change moves, as they stand.
struct tried_entries {
    int topology = -1;
    std::string topology_text, order, null_text;
    bool set_alias = false;
    // "Apply Limits" (the Min Width and Max Width), and the "Capacitor" and "Inductor" fixed widths.
    bool limits = false, fixed_capacitor = false, fixed_inductor = false;
    // The "Min Width" and "Min Gap" entries.
    std::string min_width, min_gap;
    // The "Max Width" entry.
    std::string max_width;
    // The substrate's height entry.
    std::string height;
};

tried_entries entries_of(const TMain& m) {
    return {m.ETDistribTop->ItemIndex(), m.ETDistribTop->Text(), m.Order->Text(), m.ETnull->Text(),
            m.ETSetAlias->Checked(), m.ETlimits->Checked(), m.ETfixwid->Checked(), m.ETfixres->Checked(),
            m.WidMin->Text(), m.GapMin->Text(), m.WidMax->Text(), m.Diel_Height->Text()};
}

// The page given `e`, as a user would choose and type them.
void put_entries(TMain& m, const tried_entries& e) {
    if (m.ETDistribTop->ItemIndex() != e.topology || m.ETDistribTop->Text() != e.topology_text) {
        m.ETDistribTop->SetItemIndex(e.topology);
        m.ETDistribTop->SetText(e.topology_text);
        m.ETDistribTopChange(m.ETDistribTop);
    }
    m.RefreshControls();
    if (m.Diel_Height->Text() != e.height) m.Diel_Height->SetText(e.height);
    if (m.WidMin->Text() != e.min_width) m.WidMin->SetText(e.min_width);
    if (m.WidMax->Text() != e.max_width) m.WidMax->SetText(e.max_width);
    if (m.GapMin->Text() != e.min_gap) m.GapMin->SetText(e.min_gap);
    // The widths first: the page offers the quarter- or half-wave frequency only while no width
    // is fixed.
    if (m.ETlimits->Checked() != e.limits) m.ETlimits->SetChecked(e.limits);
    if (m.ETfixwid->Checked() != e.fixed_capacitor) m.ETfixwid->SetChecked(e.fixed_capacitor);
    if (m.ETfixres->Checked() != e.fixed_inductor) m.ETfixres->SetChecked(e.fixed_inductor);
    m.RefreshControls();
    if (m.Order->Text() != e.order) m.Order->SetText(e.order);
    if (m.ETSetAlias->Checked() != e.set_alias) m.ETSetAlias->SetChecked(e.set_alias);
    m.RefreshControls();
    if (m.ETnull->Text() != e.null_text) m.ETnull->SetText(e.null_text);
    m.RefreshControls();
}

// Whether a refusal's reason is a width: a line or stub with no width on the substrate, one
// held at or beyond the Min Width or Max Width, or a coupled section with no width and gap.
bool width_reason(const std::string& why) {
    for (const char* cause : {" has no width", "Min Width", "Max Width", "Minimum Width", "Maximum Width", " Width "})
        if (why.find(cause) != std::string::npos) return true;
    return false;
}

// The main window's entries as they stand: every edit's text, check box, radio group and list
// choice, by name. The changes tried for a refusal are kept by it, so that a design refused
// again (or another topology of the same entries refused in turn) does not realise them again.
std::string page_fingerprint(const TMain& m) {
    std::string out;
    for (int i = 0; i < m.ComponentCount(); ++i) {
        const TComponent* c = m.Components(i);
        std::string state;
        if (const auto* e = dynamic_cast<const TCustomEdit*>(c)) state = e->Text();
        else if (const auto* b = dynamic_cast<const TCheckBox*>(c)) state = b->Checked() ? "1" : "0";
        else if (const auto* g = dynamic_cast<const TRadioGroup*>(c)) state = std::to_string(g->ItemIndex());
        else if (const auto* l = dynamic_cast<const TComboBox*>(c)) state = std::to_string(l->ItemIndex()) + l->Text();
        else continue;
        out += c->Name() + '=' + state + '\n';
    }
    return out;
}

// What one run of a change gave: no filter, filters whose stop band falls short of the
// design (the pass band is checked before a filter is delivered), or one meeting its design.
enum class tried_outcome { none, short_stop_band, meets };

// What the page's entries, as a fingerprint, gave when tried: the most recently used 1024 (some
// 3 kB each), the least recently used half forgotten when they are more. A refused design's
// click tries some fifty; the entries a user or a session of refusals comes back to are found
// however many were tried in between, where emptying the whole store at its bound lost them.
line_solutions::recent_store<std::string, tried_outcome>& tried_outcomes() {
    static line_solutions::recent_store<std::string, tried_outcome> outcomes(1024, 1024);
    return outcomes;
}

// What the filter of one window gives: one that meets its design over every band its foot
// states, one whose stop band falls short of it, or nothing a change could be named for. A
// change is named as meeting the design only where the pass band also keeps the design's shape
// (within the bound the coupled forms keep their largest loss to) and the filter can be made:
// with the limits cleared a stub, or a coupled band pass's strip or gap, may come out a few
// micrometres wide, which the window marks and no board holds. A filter that cannot be made is
// named for nothing, not even as building the entries with less stop band.
tried_outcome window_outcome(TCirTline& w) {
    const bool made = !calvera::layout::first_geometry_fault(w.trn()) && !calvera::layout::first_narrow_strip(w.trn());
    if (!made) return tried_outcome::none;
    const bool stop_band_held = line_filter_meets_design(w.trn(), w.trn_bas());
    if (!stop_band_held) return tried_outcome::short_stop_band;
    return pass_band_departure_db(w.trn(), w.trn_bas()) <= coupled_in_band_tolerance_db ? tried_outcome::meets
                                                                                         : tried_outcome::none;
}

// One run of the command with the page as it stands, shown nowhere: whether a window it filled
// holds a filter that meets its design over every band its foot states, or only filters whose
// stop band falls short of it.
tried_outcome delivered_filter(TMain& m, const TObject* sender) {
    lhavetrn = 0;
    m.ClearLineResults();
    run_line_filter(m, sender);
    tried_outcome out = tried_outcome::none;
    for (int s = first_line_slot; s <= last_line_slot; ++s) {
        TCirTline* w = m.CirTlineWindows[static_cast<std::size_t>(s)].get();
        if (w == nullptr || !w->Visible() || w->trn().val != 1) continue;
        const tried_outcome got = window_outcome(*w);
        if (got == tried_outcome::meets) return got;
        if (got == tried_outcome::short_stop_band) out = got;
    }
    return out;
}

// What the page's entries `e` give, tried as `delivered_filter` tries them: first only for
// whether they deliver a filter at all (the knob searches stop sooner), then, where they do,
// designed again in full. What the entries, as a fingerprint of the page, gave is kept.
tried_outcome tried_entries_outcome(TMain& m, const TObject* sender, const tried_entries& e) {
    put_entries(m, e);
    const std::string key = page_fingerprint(m);
    auto& outcomes = tried_outcomes();
    if (const tried_outcome* known = outcomes.find(key)) return *known;
    tried_outcome got = tried_outcome::none;
    // Only the filters delivered are judged: a refused realisation names no change of its own.
    byte_guard judged(lines_state().outcome_trials, std::uint8_t{1});
    {
        byte_guard screening(lines_state().screening_trials, std::uint8_t{1});
        got = delivered_filter(m, sender);
    }
    if (got != tried_outcome::none) got = delivered_filter(m, sender);
    outcomes.put(key, got);
    return got;
}

// The change a realisation's refusal names as building the entries ("Choose a 1/4 Length
// Frequency of 8 GHz, Which Meets These Entries."): the frequency as the refusal gives it, and
// as the page's entry takes it ("8G"); empty where it names none.
struct named_length {
    std::string said, typed;
};
named_length named_quarter_length(const named_line_change& named) {
    if (named.what != named_line_change::kind::coupled_quarter_length) return {};
    return {named.said, named.typed};
}

// The quarter-wave frequency a low or high pass's realisation names as meeting the design, with
// the widths freed or not ("; with no width fixed, 1/4 Len Freq 2 GHz meets the design", "; 1/4
// Len Freq 4 GHz meets the design"): the clause as the reason gives it, the frequency as the
// page's entry takes it ("2G"), and whether the widths are freed; empty where it names none.
struct named_quarter_wave {
    std::string clause, typed;
    bool free_widths = false;
};
named_quarter_wave named_low_pass_quarter_wave(const named_line_change& named) {
    if (named.what != named_line_change::kind::quarter_wave) return {};
    return {named.said, named.typed, named.free_widths};
}

// The change the reason of the last run's dropped variant names, as the realisation gave it.
named_line_change refusal_change() {
    const named_line_change* named =
        passive_windows.distributed_refusal_change != nullptr ? passive_windows.distributed_refusal_change() : nullptr;
    return named != nullptr ? *named : named_line_change{};
}

// For a design refused with every variant dropped, the entries of the page run again one
// change at a time: where the reason is a width, the width limits cleared ("Apply Limits") and
// the fixed widths freed ("Capacitor", "Inductor"); each other topology the page offers that it
// computes (the coupled-line forms, whose gap searches take longest, last); the chosen topology
// two orders higher; and where the page offers it the quarter- or half-wave frequency ("1/4 Len
// Freq", "1/2 Len Freq") at 1.5, 3 and 4 times the centre or cut-off. Where none of those meets
// it: four orders higher; the widths freed whatever the reason (fixed widths hold the impedances
// a translated ladder asks of its lines and stubs); and with the widths freed, two and four orders
// higher and the frequencies the page then offers; and the page's other topologies (not the
// coupled-line band passes) two and four orders higher and with the widths freed; last the
// coupled forms with the changes that can build them (the limits cleared, two orders higher, the
// chosen combline's quarter-wave frequency; the Combline only where it is the chosen form). Each change is judged by every window it fills, as the page
// would show them; a band pass meets its design only with its pass band's shape held too. The note names the first change
// that delivers a filter meeting its design, or says none of them does; `why` is the refusal's
// reason, `named` the change it names. A 1/4 length frequency it names as building the entries is tried first: where it
// meets the design the note is empty (the refusal says what works); the changes that build the
// entries with less stop band than designed (that length, the page's other topologies) are named
// as such before the rest; `named_length_unbuilt` says whether that length, designed on the page,
// is refused. The page is given back its entries, and the windows of the changes close.
std::string tried_change_note(TMain& m, const TObject* sender, const std::string& why, const named_line_change& change,
                              bool& named_length_unbuilt, bool& named_quarter_wave_fails) {
    named_length_unbuilt = named_quarter_wave_fails = false;
    const tried_entries kept = entries_of(m);
    const std::string caption = m.ETnulltxt->Caption();
    const long double centre = cutfr;
    const bool hertz = lhz != 0;
    const char* const multiple_of = bpass || bstop ? " times the centre" : " times the cut-off";
    constexpr long double multiples[] = {1.5L, 3.0L, 4.0L};
    std::string found;
    std::vector<int> orders;  // the higher orders tried
    std::vector<long double> frequencies;  // the multiples of the centre tried
    std::vector<std::string> widths;       // the width changes tried
    // The width changes tried with higher orders and other frequencies, with what they were
    // tried with ("order 5 or 7 or a 1/2 Len Freq of 1.5, 3 or 4 times the centre").
    std::vector<std::string> freed;
    std::string others;  // the other topologies' changes tried ("another topology at order 5 or 7")
    // The changes that build the entries but hold less stop band than designed ("the Interdigital
    // topology"), and whether the length the refusal names meets the design (its notice then
    // says what works already).
    std::string short_length;              // the named length
    std::vector<std::string> short_topologies;
    bool named_meets = false;
    std::string named_unbuilt;  // the named length, where it builds no filter here
    // The coupled forms' changes: those that build the entries short of the stop band ("the
    // Combline topology with Apply Limits cleared"), and each form's changes tried.
    std::vector<std::string> short_changes;
    std::string chosen_lengths;  // the chosen combline's quarter-wave frequencies tried
    std::vector<std::pair<std::string, std::vector<std::string>>> coupled_changes;  // changes, and the forms tried with them
    // The page's quarter- or half-wave frequency at each multiple of the centre, as typed.
    const auto typed_frequency = [&](long double k) {
        const long double w = k * centre;
        return hertz ? w / two_pi : w;
    };
    const auto multiples_text = [](const std::vector<long double>& ks) {
        std::string out;
        for (std::size_t i = 0; i < ks.size(); ++i)
            out += (i == 0 ? "" : i + 1 == ks.size() ? " or " : ", ") + value_to_label_text(ks[i], 3);
        return out;
    };
    {
        const changes_being_tried trying;
        try {
            // The windows of the changes close unseen: they draw no notes at their foot.
            byte_guard unseen(unseen_line_runs, std::uint8_t{1});
            const auto outcome = [&](const tried_entries& e) { return tried_entries_outcome(m, sender, e); };
            const auto meets = [&](const tried_entries& e) { return outcome(e) == tried_outcome::meets; };
            // The length the realisation's refusal names, designed at the page's entry: the
            // refusal judged the pass band, the page's filters are judged by their stop band too.
            const named_length named = named_quarter_length(change);
            if (!named.said.empty()) {
                tried_entries e = kept;
                e.set_alias = true;
                e.null_text = named.typed;
                const tried_outcome got = outcome(e);
                const std::string change = "the 1/4 Length Frequency of " + named.said;
                if (got == tried_outcome::meets) {
                    named_meets = true;
                    found = change;
                } else if (got == tried_outcome::short_stop_band) {
                    short_length = change;
                } else {
                    named_unbuilt = change;
                }
                put_entries(m, kept);
            }
            // The quarter-wave frequency a low or high pass's realisation names: it judged the
            // pass band and let a stop band through at half its depth in dB, the page's filters
            // are held to the whole of it.
            const named_quarter_wave advised = named_low_pass_quarter_wave(change);
            if (named.said.empty() && !advised.clause.empty()) {
                tried_entries e = kept;
                if (advised.free_widths) e.fixed_capacitor = e.fixed_inductor = false;
                e.set_alias = true;
                e.null_text = advised.typed;
                if (outcome(e) == tried_outcome::meets) {
                    named_meets = true;
                    found = advised.clause;
                } else {
                    named_quarter_wave_fails = true;
                }
                put_entries(m, kept);
            }
            const bool kept_coupled = line_topology_coupled(kept.topology_text);
            // The width entries the page shows ticked: the limits cleared, no width fixed, both.
            struct width_change {
                bool clear_limits, free_widths;
                const char* said;  // alone
                const char* with;  // before another change ("... and order 7")
            };
            std::vector<width_change> width_changes;
            {
                const bool limits = shown(m.ETlimits) && kept.limits;
                const bool fixed = (shown(m.ETfixwid) && kept.fixed_capacitor) || (shown(m.ETfixres) && kept.fixed_inductor);
                if (limits) width_changes.push_back({true, false, "with Apply Limits cleared", "with Apply Limits cleared"});
                if (fixed) width_changes.push_back({false, true, "with no width fixed", "with no width fixed"});
                if (limits && fixed)
                    width_changes.push_back({true, true, "with Apply Limits cleared and no width fixed",
                                             "with Apply Limits cleared, no width fixed"});
            }
            const auto widened = [&](const width_change& c) {
                tried_entries e = kept;
                if (c.clear_limits) e.limits = false;
                if (c.free_widths) e.fixed_capacitor = e.fixed_inductor = false;
                return e;
            };
            // A coupled-line band pass follows the width limits with its strips and gaps; the
            // fixed widths enter no coupled design, so its own trials leave them as they are.
            const auto applies = [&](const width_change& c) { return !(kept_coupled && c.free_widths); };
            const auto try_widths = [&]() {
                for (const width_change& c : width_changes) {
                    if (!found.empty()) return;
                    if (!applies(c)) continue;
                    widths.push_back(c.said);
                    if (meets(widened(c))) found = std::string("; ") + c.said + ", it meets the design";
                }
            };
            // A width the substrate or the page's limits do not give: the same design with the
            // limits cleared, with no width fixed, and with both.
            const bool width_cause = width_reason(why);
            if (width_cause) {
                try_widths();
                put_entries(m, kept);
            }
            // The topologies the page offers, the coupled-line forms (which search their gaps
            // and take the longest) after the others.
            std::vector<int> topologies, coupled;
            for (int k = 0; k < m.ETDistribTop->Items()->Count(); ++k) {
                const std::string name = m.ETDistribTop->Items()->Strings(k);
                if (k == kept.topology || !line_topology_computed(name)) continue;
                (line_topology_coupled(name) ? coupled : topologies).push_back(k);
            }
            const auto try_topology = [&](int k) {
                tried_entries e = kept;
                e.topology = k;
                e.topology_text = m.ETDistribTop->Items()->Strings(k);
                const tried_outcome got = outcome(e);
                if (got == tried_outcome::meets) found = "; the " + e.topology_text + " topology meets the design";
                else if (got == tried_outcome::short_stop_band)
                    short_topologies.push_back(e.topology_text);
                return got;
            };
            for (int k : topologies)
                if (found.empty()) try_topology(k);
            // Two orders higher: the same parity keeps an equally terminated Chebyshev design
            // possible. Not for a coupled-line form refused for a gap or a width it cannot make:
            // a higher order asks tighter end couplings of it (g0 g1 falls with the order).
            const int order = static_cast<int>(parse_value(kept.order));
            const bool geometry = line_topology_coupled(kept.topology_text)
                                  && (why.find(" Gap") != std::string::npos || why.find(" Width") != std::string::npos);
            const bool higher = order > 0 && !geometry;
            if (found.empty() && higher) {
                tried_entries e = kept;
                e.order = std::to_string(order + 2);
                orders.push_back(order + 2);
                if (meets(e)) found = "; order " + e.order + " meets the design";
            }
            put_entries(m, kept);
            // The quarter- or half-wave frequency at the multiples of the centre, where the page
            // as `base` gives it offers that entry; `with` leads the note of the one that meets.
            const auto try_frequencies = [&](const tried_entries& base, const std::string& with,
                                             std::vector<long double>& tried) {
                put_entries(m, base);
                if (!shown(m.ETSetAlias) || !(centre > 0.0L)) return;
                for (long double k : multiples) {
                    if (!found.empty()) return;
                    if (base.set_alias && std::fabs(k * centre / Tnull - 1.0L) < 0.01L) continue;
                    const long double typed = typed_frequency(k);
                    tried_entries e = base;
                    e.set_alias = true;
                    e.null_text = value_to_label_text(typed, 6);
                    tried.push_back(k);
                    if (meets(e))
                        found = "; " + with + caption + " " + format_value(typed, 4, false, hertz ? "Hz" : "Rad/Sec")
                                + (with.empty() ? " meets the design" : ", it meets the design");
                }
            };
            if (found.empty()) try_frequencies(kept, "", frequencies);
            put_entries(m, kept);
            std::map<int, tried_outcome> coupled_alone;  // what each coupled form gave as the page stands
            for (int k : coupled)
                if (found.empty()) coupled_alone[k] = try_topology(k);
            // Four orders higher.
            if (found.empty() && higher) {
                tried_entries e = kept;
                e.order = std::to_string(order + 4);
                orders.push_back(order + 4);
                if (meets(e)) found = "; order " + e.order + " meets the design";
            }
            // The widths freed for a refusal of the response too.
            if (found.empty() && !width_cause) try_widths();
            // With the widths freed: two and four orders higher, and the frequencies the page
            // then offers.
            for (const width_change& c : width_changes) {
                if (!found.empty()) break;
                if (!applies(c)) continue;
                std::string tried;
                // A coupled form refused for a strip or gap the limits forbid: two orders higher
                // with the limits cleared (its skirt, held short at one order, may hold at the next).
                std::vector<int> mores;
                if (higher) mores = {2, 4};
                else if (kept_coupled && order > 0 && c.clear_limits) mores = {2};
                if (!mores.empty())
                    for (int more : mores) {
                        if (!found.empty()) break;
                        tried_entries e = widened(c);
                        e.order = std::to_string(order + more);
                        tried += (more == 2 ? "order " : " or ") + e.order;
                        if (meets(e)) found = std::string("; ") + c.with + " and order " + e.order + ", it meets the design";
                    }
                std::vector<long double> ks;
                if (found.empty()) try_frequencies(widened(c), std::string(c.with) + " and ", ks);
                if (!ks.empty())
                    tried += (tried.empty() ? "a " : " or a ") + caption + " of " + multiples_text(ks) + multiple_of;
                if (!tried.empty()) freed.push_back(std::string(c.with) + " and " + tried);
            }
            // The page's other topologies (not the coupled-line band passes: their gap searches
            // take longest, and a higher order tightens their couplings) two and four orders
            // higher, and with the widths freed.
            for (int k : topologies) {
                const auto try_other = [&](tried_entries e, const std::string& said) {
                    if (!found.empty()) return;
                    e.topology = k;
                    e.topology_text = m.ETDistribTop->Items()->Strings(k);
                    if (meets(e)) found = "; the " + e.topology_text + " topology " + said;
                };
                if (order > 0)
                    for (int more : {2, 4}) {
                        tried_entries e = kept;
                        e.order = std::to_string(order + more);
                        try_other(e, "at order " + e.order + " meets the design");
                    }
                for (const width_change& c : width_changes) try_other(widened(c), std::string(c.said) + " meets the design");
            }
            if (!topologies.empty()) {
                std::string other;
                if (order > 0) other = "at order " + std::to_string(order + 2) + " or " + std::to_string(order + 4);
                for (const width_change& c : width_changes) other += (other.empty() ? "" : " or ") + std::string(c.said);
                if (!other.empty()) others = "another topology " + other;
            }
            // The page's other coupled-line band passes with the changes that can build them or
            // hold their skirts: one that gives no filter as the page stands, with the width
            // limits cleared (its strips and gaps follow them); one built short of its stop band
            // (as the page stands or with the limits cleared), two orders higher; and a chosen
            // Combline whose refusal named no length that builds it, with its "1/2 Len Freq"
            // field (its resonators' quarter-wave frequency) at the multiples of the centre, the
            // limits cleared. A combline run searches its gaps and takes seconds: another form's
            // refusal tries the Combline as the page stands only. Each form stops at its first
            // change that builds it.
            std::vector<int> coupled_forms = coupled;
            if (kept_coupled) coupled_forms.push_back(kept.topology);
            const bool limits_ticked = shown(m.ETlimits) && kept.limits;
            for (int k : coupled_forms) {
                if (!found.empty()) break;
                const std::string name = m.ETDistribTop->Items()->Strings(k);
                const bool chosen = k == kept.topology;
                const bool combline = name == coupled_topology_name(coupled_topology::combline);
                if (combline && !chosen) continue;
                tried_outcome got = chosen ? tried_outcome::none : coupled_alone[k];
                // A form built short of its stop band as the page stands is named as such already.
                const bool unbuilt = got == tried_outcome::none;
                tried_entries base = kept;
                base.topology = k;
                base.topology_text = name;
                std::string with;  // the change the form is tried with ("with Apply Limits cleared")
                std::vector<std::string> tried;
                const auto run = [&](const tried_entries& e, const std::string& said) {
                    got = outcome(e);
                    tried.push_back(said);
                    if (got == tried_outcome::meets)
                        found = "; the " + name + " topology " + said + " meets the design";
                    else if (got == tried_outcome::short_stop_band && unbuilt)
                        short_changes.push_back("the " + name + " topology " + said);
                };
                if (limits_ticked) {
                    base.limits = false;
                    with = "with Apply Limits cleared";
                    // The chosen form has had its limits cleared among the width changes.
                    if (!chosen && got == tried_outcome::none) run(base, with);
                }
                if (!found.empty()) break;
                if (got == tried_outcome::short_stop_band && order > 0 && !chosen) {
                    tried_entries e = base;
                    e.order = std::to_string(order + 2);
                    run(e, with.empty() ? "at order " + e.order : with + " and order " + e.order);
                } else if (chosen && combline && got == tried_outcome::none && centre > 0.0L && named.said.empty()) {
                    // The combline's field is its resonators' quarter-wave frequency, named as its
                    // own refusal names it.
                    std::vector<long double> ks;
                    for (long double f : multiples) {
                        if (!found.empty() || got != tried_outcome::none) break;
                        const long double typed = typed_frequency(f);
                        tried_entries e = base;
                        e.null_text = value_to_label_text(typed, 6);
                        if (e.null_text == kept.null_text) continue;
                        ks.push_back(f);
                        got = outcome(e);
                        const std::string length =
                            "1/4 Length Frequency of " + format_value(typed, 4, false, hertz ? "Hz" : "Rad/Sec");
                        if (got == tried_outcome::meets)
                            found = with.empty() ? "; the " + length + " meets the design"
                                                 : "; " + with + " and a " + length + ", it meets the design";
                        else if (got == tried_outcome::short_stop_band)
                            short_changes.push_back("the " + length + (with.empty() ? "" : " " + with));
                    }
                    if (!ks.empty())
                        chosen_lengths = "a 1/4 Length Frequency of " + multiples_text(ks) + multiple_of
                                         + (with.empty() ? "" : " " + with);
                }
                if (!tried.empty()) {
                    std::string said;
                    for (std::size_t i = 0; i < tried.size(); ++i) said += (i == 0 ? "" : " or ") + tried[i];
                    auto same = std::find_if(coupled_changes.begin(), coupled_changes.end(),
                                             [&](const auto& c) { return c.first == said; });
                    if (same == coupled_changes.end()) coupled_changes.push_back({said, {name}});
                    else same->second.push_back(name);
                }
            }
        } catch (...) {
            found.clear();
            named_meets = false;
            named_quarter_wave_fails = false;
            named_unbuilt.clear();
            short_length.clear();
            short_topologies.clear();
            short_changes.clear();
            chosen_lengths.clear();
            coupled_changes.clear();
            orders.clear();
            frequencies.clear();
            widths.clear();
            freed.clear();
            others.clear();
        }
        // The refused entries again, run once more unseen: the design the page holds (its
        // ladders, line records and refusal) is theirs again, not the last change's. The windows
        // of a change that delivered go, as after the refusal itself (the entries' handlers mark
        // the design and the line results stale).
        try {
            put_entries(m, kept);
            delivered_filter(m, sender);
        } catch (...) {
        }
        lhavetrn = 0;
        close_live_circuit_windows(m, circuit_family::distributed);
    }
    named_length_unbuilt = !named_unbuilt.empty();
    if (named_meets) return {};
    // What builds the entries short of the stop band leads what the changes found.
    std::vector<std::string> builders;
    if (!short_length.empty()) builders.push_back(short_length);
    if (!short_topologies.empty()) {
        std::string forms;
        for (std::size_t i = 0; i < short_topologies.size(); ++i)
            forms += (i == 0 ? "" : i + 1 == short_topologies.size() ? " and " : ", ") + short_topologies[i];
        builders.push_back("the " + forms + (short_topologies.size() == 1 ? " topology" : " topologies"));
    }
    builders.insert(builders.end(), short_changes.begin(), short_changes.end());
    std::string built;
    for (std::size_t i = 0; i < builders.size(); ++i)
        built += (i == 0 ? "" : i + 1 == builders.size() ? " and " : ", ") + builders[i];
    if (!built.empty())
        built = "; " + built
                + ((short_length.empty() ? 0 : 1) + short_topologies.size() + short_changes.size() == 1
                       ? " builds it, its stop band short of the design"
                       : " build it, their stop bands short of the design");
    if (!found.empty()) return built + found;
    std::string none = built + "; none of the page's topologies on this substrate meets it";
    if (!named_unbuilt.empty()) none += ", nor " + named_unbuilt;
    for (int order : orders) none += ", nor order " + std::to_string(order);
    if (!frequencies.empty()) none += ", nor a " + caption + " of " + multiples_text(frequencies) + multiple_of;
    for (const std::string& w : widths) none += ", nor " + w;
    for (const std::string& w : freed) none += ", nor " + w;
    if (!chosen_lengths.empty()) none += ", nor " + chosen_lengths;
    if (!others.empty()) none += ", nor " + others;
    for (const auto& [said, forms] : coupled_changes) {
        none += ", nor the ";
        for (std::size_t i = 0; i < forms.size(); ++i)
            none += (i == 0 ? "" : i + 1 == forms.size() ? " and " : ", ") + forms[i];
        none += (forms.size() == 1 ? " topology " : " topologies ") + said;
    }
    return none;
}

// Whether a delivered design cannot be made as it stands: a strip or gap narrower than can be
// made, or a geometry fault (a width below the page's minimum, stubs wider than their line).
bool unmade_design(const transline& t) {
    return t.val == 1 && (calvera::layout::first_narrow_strip(t) || calvera::layout::first_geometry_fault(t));
}

// The first window of the run whose design is delivered but cannot be made, or none.
TCirTline* narrow_strip_window(TMain& m) {
    for (int s = first_line_slot; s <= last_line_slot; ++s) {
        TCirTline* w = m.CirTlineWindows[static_cast<std::size_t>(s)].get();
        if (w != nullptr && w->Visible() && unmade_design(w->trn())) return w;
    }
    return nullptr;
}

// The advice for a window marking a junction outside the checked kinds: the first window of the
// run whose filter meets its design, can be made and is drawn inside the models (the other
// window of a stub low pass, its first element the other kind), or that none is.
std::string checked_junction_advice(TMain& m) {
    for (int s = first_line_slot; s <= last_line_slot; ++s) {
        TCirTline* w = m.CirTlineWindows[static_cast<std::size_t>(s)].get();
        if (w != nullptr && w->Visible() && w->trn().val == 1 && calvera::layout::drawn_within_models(w->trn())
            && window_outcome(*w) == tried_outcome::meets)
            return "Recommend: Take " + w->Caption() + ", Whose Junctions Are Checked and Which Meets These Entries";
    }
    return "Recommend: None of This Run's Windows Is Drawn With Checked Junctions; Take the Drawn Lengths as the "
           "Model's Extrapolation";
}

// After changes tried unseen for a delivered design: the page given back its entries `kept`, and
// its own design shown again as the click showed it (its notices were shown then).
void show_page_design_again(TMain& m, const TObject* sender, const tried_entries& kept) {
    {
        const changes_being_tried trying;
        try {
            put_entries(m, kept);
        } catch (...) {
        }
    }
    close_live_circuit_windows(m, circuit_family::distributed);
    quiet_notices quiet;
    const ScopedNoticeSink silenced(&quiet);
    lhavetrn = 0;
    m.ClearLineResults();
    run_line_filter(m, sender);
}

// For a delivered design whose window marks a strip (or gap) too narrow to make, or a geometry
// fault, the entries of the page run again one change at a time, shown nowhere: for a narrow
// strip "Apply Limits" with the Min Width (or Min Gap) at least the figure the strip falls short
// of; each other topology the page offers
// that it computes (the Combline, whose gap search takes longest, last of all changes, where
// nothing cheaper worked); two orders higher (not for a coupled form: a higher order tightens
// its couplings); the quarter- or half-wave frequency at 1.5, 3 and 4 times the centre or
// cut-off; and the limits applied with two orders higher and with those frequencies. The advice the windows give is the first change
// that delivers a filter meeting its design that can be made, or says none of them does; a
// window of the run that already holds such a filter is named instead. `least` is the figure,
// in metres (0 for a geometry fault: no limits are tried); `gap` whether it is a gap's. The page
// is given back its entries, and its design is shown again as it was.
std::string narrow_strip_advice(TMain& m, const TObject* sender, long double least, bool gap) {
    for (int s = first_line_slot; s <= last_line_slot; ++s) {
        TCirTline* w = m.CirTlineWindows[static_cast<std::size_t>(s)].get();
        if (w != nullptr && w->Visible() && w->trn().val == 1 && window_outcome(*w) == tried_outcome::meets)
            return "Recommend: Take " + w->Caption() + ", Which Meets These Entries and Can Be Made";
    }
    const tried_entries kept = entries_of(m);
    const std::string caption = m.ETnulltxt->Caption();
    const long double centre = cutfr;
    const bool hertz = lhz != 0;
    const char* const multiple_of = bpass || bstop ? " Times the Centre" : " Times the Cut-Off";
    const int order = static_cast<int>(parse_value(kept.order));
    const bool coupled = line_topology_coupled(kept.topology_text);
    // The least the Min Width (Min Gap) entry is typed as, and as the advice says it.
    const std::string least_typed = value_to_label_text(least, 4) + "m";
    const std::string least_said = format_value(least, 4, true, "m");
    std::string found;
    std::vector<std::string> tried;  // the changes tried, the limits applied first
    bool limits_tried = false;       // the limits applied, alone and with the orders and frequencies
    bool failed = false;             // a change's run failed: nothing is said
    {
        const changes_being_tried trying;
        try {
            byte_guard unseen(unseen_line_runs, std::uint8_t{1});
            const auto meets = [&](const tried_entries& e) {
                return tried_entries_outcome(m, sender, e) == tried_outcome::meets;
            };
            // The limits applied, the least width (gap) at least the figure.
            tried_entries limited = kept;
            limited.limits = true;
            std::string& entry = gap ? limited.min_gap : limited.min_width;
            if (!(parse_value(entry) >= least * (1.0L - 1e-9L))) entry = least_typed;
            const std::string limits_said = std::string(gap ? "Min Gap " : "Min Width ") + least_said + " and Apply Limits";
            const std::string limits_set = std::string(gap ? "Min Gap to " : "Min Width to ") + least_said + " and Apply Limits";
            const bool limits = shown(m.ETlimits) && !kept.limits && least > 0.0L;
            limits_tried = limits;
            if (limits) {
                tried.push_back(limits_said);
                if (meets(limited)) found = "Set " + limits_set;
            }
            // The page's other topologies as it stands, the Combline (`last`) or all but it.
            const std::string combline = coupled_topology_name(coupled_topology::combline);
            const auto other_topologies = [&](bool last) {
                for (int k = 0; k < m.ETDistribTop->Items()->Count() && found.empty(); ++k) {
                    const std::string name = m.ETDistribTop->Items()->Strings(k);
                    if (k == kept.topology || !line_topology_computed(name) || (name == combline) != last) continue;
                    tried_entries e = kept;
                    e.topology = k;
                    e.topology_text = name;
                    if (meets(e)) found = "Choose the " + name + " Topology";
                }
            };
            other_topologies(false);
            // Two orders higher, as the page stands and with the limits applied.
            if (found.empty() && order > 0 && !coupled) {
                for (const bool with_limits : {false, true}) {
                    if (!found.empty() || (with_limits && !limits)) continue;
                    tried_entries e = with_limits ? limited : kept;
                    e.order = std::to_string(order + 2);
                    const std::string said = "Order " + e.order;
                    if (!with_limits) tried.push_back(said);
                    if (meets(e)) found = "Set the Order to " + e.order + (with_limits ? ", " + limits_set : "");
                }
            }
            // The quarter- or half-wave frequency, as the page stands and with the limits applied.
            for (const bool with_limits : {false, true}) {
                if (!found.empty() || (with_limits && !limits)) continue;
                const tried_entries base = with_limits ? limited : kept;
                put_entries(m, base);
                if (!shown(m.ETSetAlias) || !(centre > 0.0L)) continue;
                constexpr long double multiples[] = {1.5L, 3.0L, 4.0L};
                for (long double k : multiples) {
                    if (!found.empty()) break;
                    if (base.set_alias && std::fabs(k * centre / Tnull - 1.0L) < 0.01L) continue;
                    const long double typed = hertz ? k * centre / two_pi : k * centre;
                    tried_entries e = base;
                    e.set_alias = true;
                    e.null_text = value_to_label_text(typed, 6);
                    if (meets(e))
                        found = "Set " + caption + " to " + format_value(typed, 4, false, hertz ? "Hz" : "Rad/Sec")
                                + (with_limits ? ", " + limits_set : "");
                }
                if (found.empty() && !with_limits) tried.push_back("a " + caption + " of 1.5, 3 or 4" + multiple_of);
            }
            // The Combline last, only where nothing cheaper worked: its gap search takes longest.
            other_topologies(true);
        } catch (...) {
            failed = true;
        }
    }
    show_page_design_again(m, sender, kept);
    if (failed) return {};
    if (!found.empty()) return "Recommend: " + found + ", Which Meets These Entries and Can Be Made";
    // "..., Nor Min Width 50.00 um and Apply Limits, Nor Order 7 or a 1/2 Len Freq of 1.5, 3 or 4
    // Times the Centre, With or Without the Limits".
    std::string none = "None of the Page's Topologies on This Substrate Meets These Entries and Can Be Made";
    std::string more;
    for (std::size_t i = limits_tried ? 1 : 0; i < tried.size(); ++i) more += (more.empty() ? "" : " or ") + tried[i];
    if (limits_tried) none += ", Nor " + tried.front();
    if (!more.empty()) none += ", Nor " + more + (limits_tried ? ", With or Without the Limits" : "");
    return none;
}

// Whether a delivered window is marked for a microstrip strip outside the width-to-height
// range of the junction or step models (a junction's strip, a step's strip, a step past the step
// model's ratio) on a substrate whose drawn junctions are checked: the page's width limits at that
// range may draw the same entries inside the models.
bool marked_outside_model_range(const transline& t) {
    if (t.val != 1 || t.tsub.tsubtype != 2 || unmade_design(t) || calvera::layout::first_strip_outside_models(t)
        || t.tsub.tsuber > calvera::layout::junction_checked_permittivity)
        return false;
    return calvera::layout::first_step_outside_model(t) || calvera::layout::first_junction_outside_model(t)
           || calvera::layout::first_step_strip_outside_model(t);
}

// For a delivered microstrip design marked as marked_outside_model_range says: the page's
// entries run once more, shown nowhere, with "Apply Limits" and the Min Width and Max Width at the
// models' W/h 0.2 to 6 of the substrate's height `h` (rounded inward to three digits; limits the
// page already applies that lie inside them are kept). The advice names those limits where a
// window of that run holds a filter that meets its design, can be made and is drawn inside every
// model, else says what they give (a filter meeting the entries only outside the models, one
// whose stop band falls short, or none). A full-wave run of the FR4 stub Butterworth 5 low pass
// so held meets its design (-0.07 % of the cut-off, where unheld it lies 4.1 % below); the
// stepped one so held lies 1.8 % below (4.2 % unheld). The page is given back its entries, and its
// design is shown again as it was. Empty where a change's run failed.
std::string model_range_advice(TMain& m, const TObject* sender, long double h) {
    const tried_entries kept = entries_of(m);
    long double least = three_digits(calvera::layout::junction_least_ratio * h, true);
    long double widest = three_digits(calvera::layout::junction_largest_ratio * h, false);
    if (kept.limits) {
        const long double typed_least = parse_value(kept.min_width), typed_widest = parse_value(kept.max_width);
        if (typed_least > least && typed_least < widest) least = typed_least;
        if (typed_widest < widest && typed_widest > least) widest = typed_widest;
    }
    tried_entries limited = kept;
    limited.limits = true;
    // As the advice names them, and as a user types them.
    const std::string least_said = format_value(least, 4, true, "m"), widest_said = format_value(widest, 4, true, "m");
    limited.min_width = least_said;
    limited.max_width = widest_said;
    bool inside = false, failed = false;
    tried_outcome got = tried_outcome::none;
    {
        const changes_being_tried trying;
        try {
            byte_guard unseen(unseen_line_runs, std::uint8_t{1});
            byte_guard judged(lines_state().outcome_trials, std::uint8_t{1});
            put_entries(m, limited);
            got = shown(m.ETlimits) ? delivered_filter(m, sender) : tried_outcome::none;
            if (got == tried_outcome::meets)
                for (int s = first_line_slot; s <= last_line_slot && !inside; ++s) {
                    TCirTline* w = m.CirTlineWindows[static_cast<std::size_t>(s)].get();
                    inside = w != nullptr && w->Visible() && w->trn().val == 1
                             && window_outcome(*w) == tried_outcome::meets
                             && calvera::layout::drawn_within_models(w->trn());
                }
        } catch (...) {
            failed = true;
        }
    }
    show_page_design_again(m, sender, kept);
    if (failed) return {};
    if (inside)
        return "Recommend: Set Min Width to " + least_said + " and Max Width to " + widest_said +
               " and Apply Limits, Which Meets These Entries Inside the Models";
    const std::string held = "Min Width " + least_said + " and Max Width " + widest_said + " With Apply Limits";
    const char* const what = got == tried_outcome::meets             ? " Meet These Entries Only Outside the Models"
                             : got == tried_outcome::short_stop_band ? " Build It, Its Stop Band Short of the Design"
                                                                     : " Do Not Meet These Entries";
    return "Recommend: Take the Figures as the Models' Extrapolation; " + held + what;
}

// Whether a delivered window states that its open ends radiate past the in-band bound
// (radiation_stated).
bool states_radiation(TCirTline& w) {
    return w.Visible() && w.trn().val == 1 && radiation_stated(w.trn(), w.trn_bas());
}

// For a delivered edge-coupled band pass on microstrip whose window states its radiation: the
// page's entries run again, shown nowhere, on half and then a quarter of the substrate's height
// `h` (the resonators' radiation Q grows as the inverse square of the height). The advice names
// the first height whose run holds a filter that can be made and keeps its pass band within the
// in-band bound with its radiation, else says neither does. A full-wave run of the FR4 band
// pass (Chebyshev 0.5 dB 3, 1.9025 to 2.1025 GHz) on 1.6 mm loses 0.74 dB more than asked in its
// band; on the 0.8 mm this names it lies 0.26 dB off (its 3-dB points -0.12 / -0.05 %). The page
// is given back its entries, and its design is shown again as it was. Empty where a change's run
// failed.
std::string radiation_advice(TMain& m, const TObject* sender, long double h) {
    const tried_entries kept = entries_of(m);
    std::string found;
    std::vector<std::string> tried;
    bool failed = false;
    {
        const changes_being_tried trying;
        try {
            byte_guard unseen(unseen_line_runs, std::uint8_t{1});
            byte_guard judged(lines_state().outcome_trials, std::uint8_t{1});
            for (const long double part : {2.0L, 4.0L}) {
                tried_entries thinner = kept;
                thinner.height = format_value(h / part, 4, true, "m");
                tried.push_back(thinner.height);
                put_entries(m, thinner);
                if (delivered_filter(m, sender) == tried_outcome::none) continue;
                // Its pass band judged as the window states it (its stop band's statement, where
                // it falls short, is the same kind of figure as the page's own design's).
                for (int s = first_line_slot; s <= last_line_slot && found.empty(); ++s) {
                    TCirTline* w = m.CirTlineWindows[static_cast<std::size_t>(s)].get();
                    if (w != nullptr && w->Visible() && w->trn().val == 1 && !unmade_design(w->trn())
                        && pass_band_departure_db(w->trn(), w->trn_bas()) <= coupled_in_band_tolerance_db
                        && !states_radiation(*w))
                        found = thinner.height;
                }
                if (!found.empty()) break;
            }
        } catch (...) {
            failed = true;
        }
    }
    show_page_design_again(m, sender, kept);
    if (failed) return {};
    char bound[32];
    std::snprintf(bound, sizeof bound, "%.1f dB", static_cast<double>(coupled_in_band_tolerance_db));
    if (!found.empty()) return "Recommend: a Substrate " + found + " High, Which Keeps the Pass Band Within " + bound;
    return "Recommend: None; Substrates " + tried.front() + " and " + tried.back() + " High Do Not Keep the Pass Band Within "
           + bound;
}

// The command: a design refused with every variant dropped has the change of the page that
// meets its design added to its notice (tried_change_note), unless the realisation of a low or
// high pass named one it tried (another quarter-wave frequency or Inductor width).
void check_line_filter_rules(TMain& m, const TObject* sender) {
    // What the click solves of the substrate's lines is kept to its end: the changes tried for a
    // refusal, and the run that gives the refused design back, ask for the same widths again.
    const line_solutions_held solutions;
    if (trying_changes || !try_refusal_changes || !(bpass || bstop || lopas || hipas) || diplex || diplex2) {
        run_line_filter(m, sender);
        return;
    }
    // The run's "No Distributed Filters Found" is held, so that the change tried can be added to it.
    held_notice refusal([](const notice& n) { return n.title == no_filters_title; });
    run_line_filter(m, sender);
    const char* dropped = passive_windows.distributed_refusal != nullptr ? passive_windows.distributed_refusal() : nullptr;
    // The reason as the refused run gave it (the runs of the changes give their own).
    const std::string why = dropped != nullptr ? dropped : "";
    // A low or high pass whose realisation named a change it tried already says what works;
    // one whose own trials found nothing ("; no 1/4 Len Freq from 1.5 to 8 times the cut-off
    // meets it") has the page's changes tried too. A quarter-wave frequency it names is tried on
    // the page first: the realisation delivers a stop band held to half its depth, the page names
    // only a filter that meets the design.
    // The change it names, as data.
    const named_line_change change = refusal_change();
    const bool advised = (lopas || hipas) && !named_low_pass_quarter_wave(change).clause.empty();
    const bool named = (lopas || hipas) && !advised
                       && (why.find(" meets the design") != std::string::npos
                           || why.find(", Which Meets These Entries") != std::string::npos);
    if (refusal.held && !why.empty() && !named && !any_line_window_visible(m)) {
        bool length_unbuilt = false, quarter_wave_fails = false;
        const std::string note = tried_change_note(m, sender, why, change, length_unbuilt, quarter_wave_fails);
        // A quarter-wave frequency whose filter does not meet the design is not named: the note
        // says what the page's other changes do.
        if (quarter_wave_fails) {
            const std::string clause = named_low_pass_quarter_wave(change).clause;
            if (const std::size_t at = refusal.held->line2.find(clause); at != std::string::npos)
                refusal.held->line2.erase(at, clause.size());
        }
        // The realisation named a 1/4 length for the pass band it judges; where the page's own
        // trial of it holds less stop band than designed the note says so, and the reason says
        // what that length holds rather than that it meets the entries.
        const named_length length = named_quarter_length(change);
        const std::string meets_tail = ", Which Meets These Entries";
        const std::string lead = "; the 1/4 Length Frequency of " + length.said;
        if (!length.said.empty() && note.rfind(lead, 0) == 0 && note.size() > lead.size()
            && (note[lead.size()] == ' ' || note[lead.size()] == ',')) {
            const std::size_t at = refusal.held->line2.find(meets_tail);
            if (at != std::string::npos) refusal.held->line2.replace(at, meets_tail.size(), ", Which Holds Their Pass Band");
        }
        // Where the page's own design at that length is refused (a combline whose couplings the
        // length builds, but whose pass band then loses more than designed), the reason names it
        // for nothing: the hint goes, and the note says that length does not meet the entries.
        if (!length.said.empty() && length_unbuilt) {
            std::string& line = refusal.held->line2;
            const std::string hint = "Choose a 1/4 Length Frequency of " + length.said + meets_tail + ".";
            if (const std::size_t at = line.find(hint); at != std::string::npos) {
                std::size_t from = at;
                while (from > 0 && line[from - 1] == ' ') --from;
                line.erase(from, at + hint.size() - from);
            }
        }
        refusal.held->line2 += note;
        refusal.held->has_line2 = true;
    }
    refusal.release();
    // A delivered microstrip design marked for a strip outside the junction or step models' range
    // (marked_outside_model_range): the mark names the page's width limits at that range where
    // they deliver one meeting the design drawn inside the models, or says what they give.
    std::string range_advice;
    if (lhavetrn && !automatic_rerun) {
        long double height = 0.0L;  // the marked design's substrate height
        each_line_window(m, [&height](TCirTline& v) {
            if (!(height > 0.0L) && v.Visible() && marked_outside_model_range(v.trn())) height = v.trn().tsub.tsubh;
        });
        if (height > 0.0L) range_advice = model_range_advice(m, sender, height);
    }
    // A delivered edge-coupled band pass whose window states its radiation: the window names the
    // thinner substrate that keeps it within the bound, or says none tried does.
    std::string thinner_advice;
    if (lhavetrn && !automatic_rerun) {
        long double height = 0.0L;
        each_line_window(m, [&height](TCirTline& v) {
            if (!(height > 0.0L) && states_radiation(v)) height = v.trn().tsub.tsubh;
        });
        if (height > 0.0L) thinner_advice = radiation_advice(m, sender, height);
    }
    // A delivered design marked for a strip too narrow to make, or for a geometry fault: its
    // windows name the change that delivers one meeting the design that can be made, or say none
    // of those tried does.
    // An edit's re-run for the open windows tries none (an edit runs the design once); the
    // windows then recommend nothing until the command is given.
    // The advice is the window's own: a window that takes another design (an edit's re-run, a
    // design file) drops it, and the windows of the current design drawn again keep theirs.
    if (lhavetrn && !automatic_rerun)
        if (TCirTline* w = narrow_strip_window(m); w != nullptr && w->NarrowAdvice.empty()) {
            // A geometry fault without a narrow strip (stubs wider than their line, a width under
            // limits already applied) has no limits tried.
            const calvera::layout::geometry_fault n = calvera::layout::first_narrow_strip(w->trn());
            const std::string advice = narrow_strip_advice(m, sender, n ? n.limit : 0.0L, n && n.gap);
            each_line_window(m, [&advice](TCirTline& v) {
                if (!v.Visible()) return;
                if (unmade_design(v.trn())) v.NarrowAdvice = advice;
                v.RefreshViews(0);
            });
        }
    // A delivered design whose window marks a junction of unequal arms under a wider stub
    // (first_unequal_arm_junction): the mark names another window of the run that holds a filter
    // meeting its design that can be made and is drawn inside the models, or says none does.
    if (lhavetrn && !automatic_rerun)
        each_line_window(m, [&m](TCirTline& v) {
            if (!v.Visible() || v.trn().val != 1 || !v.NarrowAdvice.empty() || unmade_design(v.trn())
                || !calvera::layout::first_unequal_arm_junction(v.trn()))
                return;
            v.NarrowAdvice = checked_junction_advice(m);
            v.RefreshViews(0);
        });
    // The range advice, tried first: the others' trials run the page's design again, which
    // leaves each window's advice empty, and so does this one's.
    if (!range_advice.empty())
        each_line_window(m, [&range_advice](TCirTline& v) {
            if (!v.Visible() || !marked_outside_model_range(v.trn())) return;
            v.RangeAdvice = range_advice;
            v.RefreshViews(0);
        });
    if (!thinner_advice.empty())
        each_line_window(m, [&thinner_advice](TCirTline& v) {
            if (!states_radiation(v)) return;
            v.RadiationAdvice = thinner_advice;
            v.RefreshViews(0);
        });
}

// ---- the matching branch ----------------------------------------------------------------------

// The five matching records, built on first use and kept to the end of the program.
transline* matching_set() {
    static const std::unique_ptr<transline[]> set(new transline[5]);
    return set.get();
}

line_matching_table_inputs table_inputs(TMain& m) {
    line_matching_table_inputs in;
    // These boxes sit on the lumped page and the matching panel's lumped part: the choice holds
    // while they are hidden.
    in.first_series = m.Fseries != nullptr && m.Fseries->Checked();
    in.first_shunt = m.Fshunt != nullptr && m.Fshunt->Checked();
    in.type1 = m.Type1 != nullptr && m.Type1->Checked();
    in.type2 = m.Type2 != nullptr && m.Type2->Checked();
    in.nele_item = item_index(m.Nele);
    in.tele_text = m.Tele != nullptr ? m.Tele->Text() : std::string();
    if (TStringGrid* g = m.ZTgrid) {
        for (int c = 0; c < 3; ++c) in.headings[static_cast<std::size_t>(c)] = g->Cells(c, 0);
        for (int r = 1; r < g->RowCount(); ++r) {
            std::array<std::string, 3> row{g->Cells(0, r), g->Cells(1, r), g->Cells(2, r)};
            if (row[0].empty()) break;
            in.rows.push_back(std::move(row));
        }
    }
    in.hertz = item_index(m.RadHz) == 1;
    in.zdef = item_index(m.Zdef);
    in.xdef_shown = shown(m.Xdef);
    in.xdef = item_index(m.Xdef);
    in.line_zo = edit_value(m.ETZo);
    return in;
}

line_matching_setup_inputs setup_inputs(TMain& m) {
    line_matching_setup_inputs in;
    in.go = edit_value(m.ETGo);
    in.ro = edit_value(m.ETRo);
    in.zo = edit_value(m.ETZo);
    in.er = edit_value(m.ETVo);
    in.physical_item = std::max(0, item_index(m.PhysType));
    in.cover = is_checked_and_visible(m.ETCover);
    in.unbalanced = is_checked_and_visible(m.ETUnbal);
    in.strip_thick = edit_value(m.Strip_Thick);
    in.diel_height = edit_value(m.Diel_Height);
    in.diel_height2 = edit_value(m.Diel_Height2);
    in.cover_height = edit_value(m.Cover_Height);
    in.suspend_height = edit_value(m.Suspend_Height);
    in.units = ETunits;
    in.strip_resis = edit_value(m.Strip_Resis);
    in.strip_resis_item = item_index(m.Strip_Resis_Select);
    in.diel_loss = edit_value(m.Diel_Loss);
    in.diel_loss_item = item_index(m.Diel_Loss_Select);
    in.short_ends = item_index(m.Zstubend) == 1;
    in.source_resistance = TRg;
    return in;
}

void refill_netlist(TCirTline& w, TMain& m) {
    if (!w.NetBox->Visible()) return;
    byte_guard refill(refill_netlists, std::uint8_t{1});
    w.NetListClick(&m);
}

// Shows every found sub-design k in the line window of slot k, numbered 1, 2, ... over the
// found ones in ascending slot order; the windows of the others are closed.
void show_matching_windows(TMain& m, const transline* set, const std::array<bool, 5>& found, int count) {
    // Hidden windows are released first and the cascade starts again.
    m.AnyResultWindowVisible();
    cascade_index = 0;
    bool placed = false;
    int number = count;
    for (int k = matching_slots; k >= 1; --k) {
        TRef<TCirTline>& slot = m.CirTlineWindows[static_cast<std::size_t>(k)];
        if (!found[static_cast<std::size_t>(k)]) {
            if (slot && slot->Visible()) slot->Close();
            continue;
        }
        if (!slot) {
            byte_guard building(creating_result_window, std::uint8_t{1});
            slot = CreateForm<TCirTline>(&m);
        }
        TCirTline& w = *slot.get();
        const TRef<TCirTline> alive(slot.get());
        w.WindowNumber = k;
        {
            byte_guard paint(painting_suspended, std::uint8_t{1});
            w.trn_bas() = set[k];
            w.trn_def() = set[k];
            w.trn() = set[k];
            w.trnb() = w.trn();
            w.trn_defb() = w.trnb();
            // The window's set-up without a realisation: its controls and options only.
            byte_guard keep(controls_updating, std::uint8_t{1});
            w.FormCreate(&m);
        }
        if (!alive) continue;
        w.ResDef1->SetVisible(false);
        w.Frequency->SetVisible(false);
        w.Time->SetVisible(false);
        w.ExportFil->SetVisible(true);
        if (!w.Visible()) {
            m.PositionChildWindow(&w, placed);
            placed = true;
        }
        w.Balance->SetVisible(false);
        w.SetCaption("Distributed Matching Network " + std::to_string(number));
        --number;
        refill_netlist(w, m);
        show_result_window(&w, false);
        if (!alive) continue;
        refill_netlist(w, m);
        w.RefreshViews(1);
    }
}

void run_matching_branch(TMain& m) {
    transline* set = matching_set();
    notice refusal;
    line_matching_band band;
    if (!read_line_matching_table(table_inputs(m), set, band, refusal)) {
        show_notice(refusal);
        return;
    }
    bw1 = band.bw1;
    bw2 = band.bw2;
    cutfr = band.cutfr;
    bpass = 1;
    if (!setup_line_matching(setup_inputs(m), set, refusal)) {
        show_notice(refusal);
        return;
    }
    std::array<bool, 5> found{};
    int count = 0;
    std::string width_refusal;
    {
        busy_cursor busy(set[0].Ns > 2);
        count = run_line_matching_design(set, found, &width_refusal);
    }
    if (count == 0 && !width_refusal.empty()) {
        // Every designed network has a line the substrate cannot carry.
        show_notice("Notice", width_refusal, "No Matching Network Found Can Be Made on This Substrate");
        show_matching_windows(m, set, found, 0);
        return;
    }
    if (count == 0) {
        show_notice("Notice", "No Matching Network Found", "Try Other Terminations or Element Counts");
        // The windows of an earlier run no longer match the table.
        show_matching_windows(m, set, found, 0);
        return;
    }
    show_matching_windows(m, set, found, count);
}

}  // namespace


void TMain::DrawTransClick(TObject* Sender) {
    try {
        if (startup_pending) return;
        if (Zmode) {
            run_matching_branch(*this);
            return;
        }
        check_line_filter_rules(*this, Sender);
    } catch (...) {
        if (!auto_update || ifailpont == 0) ifailpont = line_command_failure_point;
        report_significant_error();
    }
}
