// Shared by the control-refresh tests: the main window built with test services, the design
// globals the refresh reads set to one known design, and helpers that set controls and globals
// as the specification handlers would before they ask for a refresh.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/constants.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/refresh_state.h"
#include "../ui_test_support.h"

// Every program-wide value the refresh reads or writes, back to a 1 GHz low-pass lumped design
// with 50-ohm terminations and no stop-band zeros.
inline void reset_refresh_globals() {
    lopas = hipas = bpass = bstop = diplex = diplex2 = diplexN = 0;
    lopasN = hipasN = bpassN = bstopN = 0;
    implementation = {};
    itype = itypes = shown_type = 2;
    norder = 5;
    norderhi = 0;
    ftype = -1;
    fir_option = -1;
    fir_mode = 0;
    digital_transform = 0;
    active_impl_code = 0;
    sample_interval = 0;
    cutfr = static_cast<double>(two_pi * 1e9);
    bw = static_cast<double>(two_pi * 2e8);
    rgvalue = rlvalue = 50;
    TRg = TRl = 50;
    qind = qcap = 0;
    passf = passfhi = 1.2L;
    passf_copy = passfhi_copy = 0;
    stopfreq = stopfreqhi = 0;
    stopdb = stopdbhi = 0;
    f3_value = f3a_value = 0;
    ldb = lfreq = lpass = 0;
    lhz = 0;
    ntpass = 0;
    evenor = constrictvar = constrictorg = 0;
    stcut = prewarp = 0;
    vsg_analysis = source_comp_allowed = qcomp_on = 0;
    lfrinv = lfrinvp = false;
    splane_drag = lgsplaneup = 0;
    Zmode = 0;
    resequencing_zeros = 0;
    zeros.or = 0;
    refresh_running = refresh_nesting = 0;
    displays_regraphing = stop_band_rewrite = ripple_as_return_loss = vanter_design_current = 0;
    controls_updating = refresh_hold = 0;
    auto_update = 0;
    vanter_mode = 0;
}

// Sets zero k (from 1) of the stop-band zero list and makes the list k long when shorter.
// Sets entry k of the zero list and, when the zero dialog exists, its box k to the same zero,
// as a user's typing does, so that a handler that re-reads the boxes finds the same list.
inline void set_zero(int k, long double re, long double im) {
    zeros.co[k] = re;
    zeros.co[k + zero_table_capacity] = im;
    if (zeros.or < k) zeros.or = k;
    if (AddZeros != nullptr && k <= TAddZeros::box_count) {
        const std::uint8_t saved = controls_updating;
        controls_updating = 1;
        std::ostringstream text;
        text.precision(21);
        text << re;
        if (im != 0) text << ", " << im;
        AddZeros->Zero[k]->SetText(text.str());
        controls_updating = saved;
    }
}

class RefreshTest : public PermanentFormsTest {
protected:
    void SetUp() override {
        PermanentFormsTest::SetUp();
        reset_refresh_globals();
        create_permanent_forms();
        ASSERT_NE(Main, nullptr);
        m = Main;
        // As after the start-up: the design may change from here on.
        layout_updating = 0;
        design_busy = 0;
        reset_refresh_globals();
        cls("Low Pass");
        impl("Lumped");
        refresh();
    }
    void TearDown() override {
        reset_refresh_globals();
        PermanentFormsTest::TearDown();
    }

    void refresh() { m->RefreshControls(); }

    // Selects the item with the text without running any handler.
    static void select(TRadioGroup* group, const std::string& text) {
        const int index = group->Items()->IndexOf(text);
        ASSERT_GE(index, 0) << group->Name() << " has no item " << text;
        const std::uint8_t saved = controls_updating;
        controls_updating = 1;
        group->SetItemIndex(index);
        controls_updating = saved;
    }
    static void check(TCheckBox* box, bool on) {
        const std::uint8_t saved = controls_updating;
        controls_updating = 1;
        box->SetChecked(on);
        controls_updating = saved;
    }
    static void text(TControl* control, const std::string& t) {
        const std::uint8_t saved = controls_updating;
        controls_updating = 1;
        control->SetText(t);
        controls_updating = saved;
    }
    void type(const std::string& name) { select(m->FilType, name); }
    void impl(const std::string& name) {
        select(m->FilImp, name);
        implementation.passive = name == "Lumped";
        implementation.transline = name == "Distrib";
        implementation.active = name == "Active";
        implementation.switchcap = name == "SwCap";
        implementation.digital = name == "Digital";
    }
    // Selects a class and sets the class flags as the class handler does.
    void cls(const std::string& name) {
        select(m->HiLoPass, name);
        lopas = name == "Low Pass";
        hipas = name == "High Pass";
        bpass = name == "Band Pass";
        bstop = name == "Band Stop";
        diplex = name == "Diplexer 1";
        diplex2 = name == "Diplexer 2";
        lopasN = name == "Low/Band";
        hipasN = name == "High/Band";
        bpassN = name == "Band/Band";
        bstopN = name == "Stop/Stop";
    }
    TControl* control(const std::string& name) const {
        auto* c = find_component<TControl>(m, name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    std::vector<std::string> items(const TRadioGroup* group) const { return group->Items()->items(); }

    TMain* m = nullptr;
};

// Everything the refresh may change: every control's state and the derived design globals.
inline std::string refresh_snapshot(const TMain& main) {
    std::ostringstream out;
    for (int i = 0; i < main.ComponentCount(); ++i) {
        const auto* c = dynamic_cast<const TControl*>(main.Components(i));
        if (!c || c->Name().empty()) continue;
        out << c->Name() << " v" << c->Visible() << " e" << c->Enabled() << " [" << c->Caption() << "] h["
            << c->Hint() << "] " << c->Left() << ',' << c->Top() << ',' << c->Width() << ',' << c->Height();
        if (const auto* p = c->Parent()) {
            for (int k = 0; k < p->ControlCount(); ++k) {
                if (p->Controls(k) == c) out << " z" << k;
            }
        }
        if (const auto* g = dynamic_cast<const TRadioGroup*>(c)) {
            out << " i" << g->ItemIndex() << " {";
            for (const auto& t : g->Items()->items()) out << t << '|';
            out << '}';
        }
        if (const auto* b = dynamic_cast<const TCheckBox*>(c)) out << " c" << b->Checked();
        out << '\n';
    }
    out << "codes " << itype << ' ' << itypes << ' ' << shown_type << ' ' << norder << ' ' << norderhi << ' '
        << active_impl_code << ' ' << digital_transform << ' ' << int(fir_mode) << ' ' << ftype << ' ' << fir_option
        << ' ' << sample_interval << '\n';
    out << "classes " << int(lopas) << int(hipas) << int(bpass) << int(bstop) << int(diplex) << int(diplex2)
        << int(lopasN) << int(hipasN) << int(bpassN) << int(bstopN) << '\n';
    out << "impl " << int(implementation.passive) << int(implementation.transline) << int(implementation.active)
        << int(implementation.switchcap) << int(implementation.digital) << '\n';
    out << "stop " << int(ldb) << int(lfreq) << int(lpass) << ' ' << static_cast<double>(passf) << ' '
        << static_cast<double>(passfhi) << ' ' << stopfreq << ' ' << stopfreqhi << ' ' << stopdb << ' ' << stopdbhi
        << '\n';
    out << "flags " << int(evenor) << int(constrictvar) << lfrinv << int(stcut) << int(prewarp)
        << int(source_comp_allowed) << int(qcomp_on) << int(vsg_analysis) << '\n';
    return out.str();
}

// The lines of two snapshots that differ, for a readable failure.
inline std::string snapshot_difference(const std::string& a, const std::string& b) {
    std::istringstream sa(a);
    std::istringstream sb(b);
    std::string la;
    std::string lb;
    std::string out;
    while (std::getline(sa, la) && std::getline(sb, lb)) {
        if (la != lb) out += "  before: " + la + "\n  after:  " + lb + "\n";
    }
    return out;
}
