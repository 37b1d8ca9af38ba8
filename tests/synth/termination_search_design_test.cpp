// The termination-resistance search on the real synthesis: a two-sided Butterworth band pass of
// orders 5 and 3 between a source of 30 ohm and a load of 50 ohm, designed through the program's
// own prototype chain. The search reaches the entered source, the completed variants work from
// it, and each valid one reproduces the shape of |G(jw)| of the design.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "approx/prototype_update.h"
#include "approx/transfer_driver_support.h"
#include "approx/transfer_drivers.h"
#include "design/mode_flags.h"
#include "ladder_synthesis_support.h"
#include "platform/controls.h"
#include "platform/handler_guard.h"
#include "synth/passive_run.h"
#include "synth/termination_search.h"
#include "synth/variant_synthesis.h"

namespace {

TEST(TerminationSearchDesign, TwoSidedBandPassReachesTheEnteredSource) {
    driver_tests::driver_state_guard state;
    ladder_test::synthesis_guard synthesis;
    byte_guard<passive_command_control_links> links(passive_command_controls);
    RecordingNoticeSink notices;

    driver_tests::driver_design(2, driver_tests::filter_class::band, 5, 1.0, 0.4, 0.0);
    implementation = implementation_flags{};
    implementation.passive = 1;
    norderhi = 3;
    rgvalue = 30;
    rlvalue = 50;
    // The specification checks pass inside a design run.
    byte_guard<std::uint8_t> busy(design_busy, std::uint8_t{1});
    gs.clear();
    update_prototype();
    for (const auto& n : notices.notices) ADD_FAILURE() << n.title << " / " << n.line1;
    ASSERT_EQ(gsproto_cir.val, 1);
    compute_continuous_transfer();
    ASSERT_EQ(gs.val, 1);

    auto form = std::make_unique<TForm>(nullptr);
    auto* set_source = new TCheckBox(form.get());
    set_source->SetChecked(true);
    set_source->SetVisible(true);
    passive_command_controls = passive_command_control_links{};
    passive_command_controls.SetSource = set_source;

    passive_run run;
    run.begin_synthesis_stage();
    // The real variant synthesis and G(s) rebuild.
    const synthesis_calls ladder{&synthesize_circuits, &compute_continuous_transfer};
    ASSERT_EQ(passive_synthesis_runs(run, ladder), stage_answer::go_on);
    ASSERT_TRUE(run.search_ran);
    const termination_search_state& st = *run.search;
    // The first pass: the measured slot within 1 % of the entered source.
    const circuit& first = st.termination_rerun ? st.first_run_primary : cir[st.primary_variant];
    EXPECT_NEAR(static_cast<double>(first.rg), 30.0, 0.3);
    EXPECT_LE(st.trial_runs + 2, 36);
    finish_variant_set(run);
    EXPECT_EQ(norder, 5);
    EXPECT_EQ(norderhi, 3);
    EXPECT_EQ(rgvalue, 30.0);

    int valid = 0;
    const long double k = 50.0L / 80.0L;
    for (int s = 1; s <= 8; ++s) {
        const circuit& c = cir[s];
        if (!c.val || c.src != 'V') continue;
        SCOPED_TRACE("slot " + std::to_string(s));
        ++valid;
        EXPECT_EQ(c.rg, 30.0L);
        EXPECT_EQ(c.rl, 50.0L);
        circuit a = c;
        a.nores = 1;
        // The shape is the design's. The level of a band ladder is not held to the divider's
        // RL / (RS + RL) by a DC path: the ladders of the two passes lie 0.28 dB above and 0.45 dB
        // below it, within the screening's 1.5 dB and never above the available power
        // sqrt(RL / (4 RS)).
        const long double level = abs(a.transfer_at(1.0L)) / (k * gs.magnitude(complexl(0, 1.0L)));
        EXPECT_LE(std::fabs(20 * std::log10(level)), 0.5L);
        EXPECT_LE(level * k, std::sqrt(50.0L / 120.0L) * (1 + 1e-9L));
        for (const long double w : {0.5L, 0.8L, 0.9L, 1.1L, 1.25L, 2.0L}) {
            const long double want = level * k * gs.magnitude(complexl(0, w));
            const long double got = abs(a.transfer_at(w));
            EXPECT_NEAR(static_cast<double>(got / want), 1.0, 1e-9) << static_cast<double>(w);
        }
    }
    EXPECT_GE(valid, 2);
    // After the second pass slot k holds the first pass's ladder again.
    EXPECT_TRUE(st.termination_rerun);
}

}  // namespace
