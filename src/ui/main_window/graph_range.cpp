// The graph ranges of the main window (Minf, Maxf, Mint, Maxt and "Log"), the redraw that value
// edits share, and the automatic graph limits of the options page. The checks themselves are
// in src/graph (graph/range_checks.h).
#include <algorithm>
#include <cmath>

#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/constants.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "platform/handler_guard.h"
#include "ui/commands/auto_resynthesis.h"
#include "ui/graphs/display_regraph.h"
#include "ui/main_window/main_refresh_rules.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/range_checks.h"

using namespace calvera::ui::refresh;

// Focus back to the edit with its caret where the user left it.
void give_focus_back(TMain& m, TEdit* edit, int caret) {
    if (m.Visible() && edit->Showing() && edit->Enabled()) {
        if (m.Active() && m.FreqBox->CanFocus()) m.FreqBox->SetFocus();
        if (edit->CanFocus()) edit->SetFocus();
        edit->SetSelStart(static_cast<int>(edit->Text().size()));
    }
    edit->SetSelStart(caret);
}

namespace {

void run_display_update() {
    if (fir()) {
        if (switched_cap() && Main != nullptr) Main->AutoResynthSwitchedCap();
        if (digital()) regraph_all_displays(true);
    } else {
        regraph_continuous_displays(false);
    }
}

}  // namespace

// The four range edits share their steps; `frequency` picks the frequency range (Minf, Maxf),
// `check_visible` whether a hidden main window ends the handler (all but Maxt). Returns false when
// the handler ended early.
bool TMain::run_range_edit(TEdit* edit, bool frequency, bool check_visible) {
    if (frequency) {
        ClearFrequencyResults();
        const double v = static_cast<double>(read_value(edit) * (lhz ? two_pi : 1.0L));
        (edit == Minf ? minf : maxf) = v;
    } else {
        ClearTimeResults();
        (edit == Mint ? mint : maxt) = static_cast<double>(read_value(edit));
    }
    if (check_visible && !Visible()) return false;
    if (edit == Minf) minf_editing = 1;
    const int caret = edit->SelStart();
    if (!auto_update) return false;
    if (frequency ? check_frequency_range() : check_time_range()) {
        ArrangeChildWindows(-5);
        give_focus_back(*this, edit, caret);
        return false;
    }
    if (!real_time_updates) {
        ShowErrorStrip(false);
        ArrangeChildWindows(-5);
    }
    notice_shown = 0;
    range_regraph = 1;
    run_display_update();
    BringToFront();
    if (notice_shown) give_focus_back(*this, edit, caret);
    return true;
}

namespace {

// The range edits leave their three bytes cleared, however they end.
template <typename F>
void guarded_range_edit(int failure_point, F&& body) {
    const auto clear = [] {
        notice_shown = 0;
        range_regraph = 0;
        minf_editing = 0;
    };
    guarded_handler(failure_point, [&] {
        on_scope_exit end(clear);
        body();
    });
}

}  // namespace

void TMain::MinfChange(TObject* /*Sender*/) {
    if (controls_updating) return;
    guarded_range_edit(11, [this] { run_range_edit(Minf, true, true); });
}

void TMain::MaxfChange(TObject* /*Sender*/) {
    if (controls_updating) return;
    guarded_range_edit(13, [this] { run_range_edit(Maxf, true, true); });
}

void TMain::MintChange(TObject* /*Sender*/) {
    if (controls_updating) return;
    guarded_range_edit(12, [this] { run_range_edit(Mint, false, true); });
}

void TMain::MaxtChange(TObject* /*Sender*/) {
    if (controls_updating) return;
    guarded_range_edit(14, [this] { run_range_edit(Maxt, false, false); });
}

void TMain::LogdefClick(TObject* Sender) {
    if (layout_updating) return;
    guarded_handler(60, [&] {
        on_scope_exit end([] { range_regraph = 0; });
        logdef = static_cast<std::uint8_t>(Logdef->Checked());
        ClearFrequencyResults();
        if (range_regraph) ApplyAutoGraphLimits(Sender);
        if (auto_update) {
            if (check_frequency_range()) {
                ArrangeChildWindows(-5);
            } else {
                run_display_update();
            }
        }
    });
}

void TMain::RegraphContinuousFromEdit(TEdit* edit) {
    guarded_handler(95, [&] {
        notice_shown = 0;
        const int caret = edit->SelStart();
        regraph_continuous_displays(false);
        if (notice_shown) give_focus_back(*this, edit, caret);
        notice_shown = 0;
    });
}

void TMain::RegraphAllFromEdit(TEdit* edit) {
    guarded_handler(96, [&] {
        notice_shown = 0;
        const int caret = edit->SelStart();
        regraph_all_displays(true);
        if (notice_shown) give_focus_back(*this, edit, caret);
        notice_shown = 0;
    });
}

void TMain::ApplyAutoGraphLimits(TObject* Sender) {
    TEdit* const limits[] = {Minf, Maxf, Mint, Maxt};
    if (!auto_freq_scale) {
        for (TEdit* e : limits) e->SetEnabled(true);
        return;
    }
    if (freq_decades > 300 || freq_decades < 0 || !std::isfinite(freq_decades)) {
        show_notice("Error", "Decades Range", "Must be 0 to 300");
        freq_decades = std::isfinite(freq_decades) ? std::clamp(freq_decades, 0.0, 300.0) : 2.0;
    }
    const long double exponent = freq_decades * 0.5L;
    const long double h = exponent == 0 ? 1.0L : std::pow(10.0L, exponent);
    const long double f = cutfr / (lhz ? two_pi : 1.0L);
    for (TEdit* e : limits) e->SetEnabled(false);
    if (freq_decades == 0 || cutfr == 0) return;

    // Each limit is written and its handler run right after; the full value stays behind the
    // four-digit text.
    const auto write_and_run = [&](TEdit* edit, long double value, void (TMain::*handler)(TObject*)) {
        {
            byte_guard updating(controls_updating, std::uint8_t{1});
            write_value(edit, value, 4, "");
        }
        (this->*handler)(Sender);
    };
    write_and_run(Minf, logdef ? f / h : 0.0L, &TMain::MinfChange);
    write_and_run(Maxf, f * h, &TMain::MaxfChange);
    write_and_run(Mint, 0.0L, &TMain::MintChange);
    write_and_run(Maxt, h / f, &TMain::MaxtChange);
    // The one-page panel's own Minf and Maxf follow while it is shown; the panel's edits come
    // with the panel.
}
