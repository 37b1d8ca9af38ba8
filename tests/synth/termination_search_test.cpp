// The synthesis runs of "Synthesize Filter" and the termination-resistance search, on a
// synthesis double whose ladders show a source resistance that is a known function of the
// design source: the decision between plain run and search, the step and factor, the loads for
// which the loop makes no iteration, the one-sided difference near zero, the convergence of both
// passes, the early exit, and the completion of the variant set after a search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "approx/main_window_controls.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "platform/controls.h"
#include "platform/handler_guard.h"
#include "synth/passive_run.h"
#include "synth/termination_search.h"

namespace {

// What the double saw and how its ladders answer.
struct synthesis_double {
    std::vector<long double> sources;  // the design source of each run
    std::vector<std::uint8_t> copy_args;
    // The source resistance the ladders show for a design source x (slot 1; slot 2 the same).
    std::function<long double(long double)> ladder_source = [](long double x) { return x; };
    int fail_at = -1;  // the run (from 0) at which the ladder synthesis fails
    int elements = 3;
};
synthesis_double fake;

void double_synthesis(std::uint8_t copy_results) {
    const int run = static_cast<int>(fake.sources.size());
    const long double x = dist_terminations ? TRg : static_cast<long double>(rgvalue);
    fake.sources.push_back(x);
    fake.copy_args.push_back(copy_results);
    synthesis_ok = run == fake.fail_at ? 0 : 1;
    const long double rl = dist_terminations ? TRl : static_cast<long double>(rlvalue);
    for (int s = 1; s <= 8; ++s) {
        circuit& c = cir[s];
        c.clear();
        c.nele = fake.elements;
        c.val = 1;
        c.rg = fake.ladder_source(x);
        c.rl = rl;
        c.src = s == 3 || s == 4 || s == 7 || s == 8 ? 'I' : 'V';
        for (int j = 1; j <= c.nele; ++j) {
            c.typ[j] = j % 2 ? circuit::capacitor : circuit::inductor;
            c.ori[j] = j % 2 ? circuit::shunt : circuit::series;
            c.siz[j] = j;
        }
        // Slot 2 starts with the other orientation, as the synthesis leaves its pair.
        if (s % 2 == 0)
            for (int j = 1; j <= c.nele; ++j) c.ori[j] = j % 2 ? circuit::series : circuit::shunt;
    }
}

int recomputes = 0;

class TerminationSearch : public ::testing::Test {
protected:
    TerminationSearch() {
        form_ = std::make_unique<TForm>(nullptr);
        set_source_ = new TCheckBox(form_.get());
        set_source_->SetChecked(true);
        set_source_->SetVisible(true);
        equal_ = new TCheckBox(form_.get());
        equal_->SetVisible(true);
        passive_command_controls = passive_command_control_links{};
        passive_command_controls.SetSource = set_source_;
        passive_command_controls.Equal = equal_;
        fake = synthesis_double{};
        recomputes = 0;
        dist_terminations = 0;
        synthesis_ok = 1;
        itype = 6;
        norder = 5;
        norderhi = 3;
        rgvalue = 30;
        rlvalue = 50;
        lopas = hipas = bstop = 0;
        bpass = 1;
        clear_rows();
    }
    ~TerminationSearch() override { clear_rows(); }
    static void clear_rows() {
        for (circuit_table* t : {&cir, &cir_def, &cir_bas, &cirb, &cir_defb, &cir2b, &cir_def2b})
            for (circuit& c : *t) c.clear();
    }
    byte_guard<passive_command_control_links> links_{passive_command_controls};
    // The model synthesis the runs and the search call, and the count of G(s) rebuilds.
    synthesis_calls model_{&double_synthesis, [] { ++recomputes; }};
    byte_guard<std::int32_t> norder_{norder}, norderhi_{norderhi}, itype_{itype};
    byte_guard<double> rg_{rgvalue}, rl_{rlvalue};
    byte_guard<long double> trg_{TRg}, trl_{TRl};
    byte_guard<std::uint8_t> dist_{dist_terminations}, ok_{synthesis_ok}, lopas_{lopas}, hipas_{hipas}, bpass_{bpass},
        bstop_{bstop};
    std::unique_ptr<TForm> form_;
    TCheckBox* set_source_ = nullptr;
    TCheckBox* equal_ = nullptr;
};

// ---- the decision --------------------------------------------------------------------------------

TEST(TerminationSearchDecision, PlainRunOrSearch) {
    struct row {
        double rg, rl;
        bool set_source;
        int order_hi;
        long double source;
        bool plain;
    };
    const row rows[] = {
        {50, 50, true, 3, 50, true},   // equal terminations: the plain run first
        {30, 50, false, 3, 30, true},  // "Set Src Res" off
        {30, 50, true, 0, 30, true},   // no high-side order
        {30, 50, true, 3, 0, true},    // a zero source (the distributed source may differ)
        {30, 50, true, 3, 30, false},  // the search at once
        {0, 50, true, 3, 30, false},   // the lumped source 0 but the distributed one not
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(r.rg) + " " + std::to_string(r.rl));
        EXPECT_EQ(plain_run_first(r.rg, r.rl, r.set_source, r.order_hi, r.source), r.plain);
    }
}

TEST(TerminationSearchDecision, StepAndFactorSwitchAtOrderFifteen) {
    const search_steps low = termination_search_steps(50, 14);
    EXPECT_EQ(low.step, 0.00005L * 50);
    EXPECT_EQ(low.factor, 6);
    const search_steps high = termination_search_steps(50, 15);
    EXPECT_EQ(high.step, 0.005L * 50);
    EXPECT_EQ(high.factor, 15);
}

TEST(TerminationSearchDecision, UpdateStaysBetweenAFifthAndThreeTimesTheSource) {
    struct row {
        long double x, delta, want;
    };
    const row rows[] = {
        {10, 1, 1},      // inside: unchanged
        {10, 9, 8},      // new value below 0.2 x: 0.8 x at most
        {10, -50, -20},  // new value above 3 x: -2 x at least
        {10, 0, 0},
    };
    for (const row& r : rows) EXPECT_EQ(limit_search_update(r.x, r.delta), r.want) << static_cast<double>(r.delta);
}

TEST_F(TerminationSearch, EqualTerminationsRunPlainFirstAndNeedNoSearch) {
    rgvalue = rlvalue = 50;
    passive_run run;
    EXPECT_EQ(passive_synthesis_runs(run, model_), stage_answer::go_on);
    ASSERT_EQ(fake.sources.size(), 1u);
    EXPECT_EQ(fake.copy_args[0], 1);
    EXPECT_FALSE(run.search_ran);
    EXPECT_EQ(run.search, nullptr);
}

TEST_F(TerminationSearch, EqualTerminationsSearchWhenTheLadderShowsAnotherSource) {
    rgvalue = rlvalue = 50;
    fake.ladder_source = [](long double x) { return 0.8L * x; };
    passive_run run;
    EXPECT_EQ(passive_synthesis_runs(run, model_), stage_answer::go_on);
    EXPECT_GT(fake.sources.size(), 3u);
    EXPECT_TRUE(run.search_ran);
}

TEST_F(TerminationSearch, UnequalTerminationsWithSetSourceSearchAtOnce) {
    passive_run run;
    EXPECT_EQ(passive_synthesis_runs(run, model_), stage_answer::go_on);
    ASSERT_NE(run.search, nullptr);
    // The first run is the search's set-up run, at the entered source.
    EXPECT_EQ(fake.sources[0], 30.0L);
    EXPECT_TRUE(run.search_ran);
    EXPECT_EQ(recomputes, 1);
}

// With one order (the upper order 0) the plain run comes first between unequal terminations.
// A ladder that shows the entered source is the result; one that shows another source, or the
// load, starts the search.
TEST_F(TerminationSearch, OneOrderUnequalTerminationsSearchOnlyWhenTheLadderMissesTheSource) {
    struct row {
        const char* name;
        long double (*ladder_source)(long double);
        bool search;
    };
    const row rows[] = {
        {"the entered source", [](long double x) { return x; }, false},
        {"within 1e-4 of it", [](long double x) { return x * (1 + 4e-5L); }, false},
        {"another source", [](long double x) { return 0.8L * x; }, true},
        {"the load", [](long double) { return 50.0L; }, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        norderhi = 0;
        norder = 5;
        rgvalue = 30;
        fake = synthesis_double{};
        fake.ladder_source = r.ladder_source;
        clear_rows();
        passive_run run;
        passive_synthesis_runs(run, model_);
        EXPECT_EQ(run.search_ran || run.search != nullptr, r.search);
        if (!r.search) { EXPECT_EQ(fake.sources.size(), 1u); }
    }
}

// The class of the trials: the low pass where the low side is the larger order or the orders
// are equal (the design is computed as it stands), the mirror image (high pass) only where the
// high side is the larger, as the design itself is computed.
TEST_F(TerminationSearch, TheTrialsRunInTheClassTheDesignIsComputedIn) {
    struct row {
        int order, order_hi;
        std::uint8_t lopas, hipas;
    };
    for (const row& r : {row{5, 3, 1, 0}, row{5, 5, 1, 0}, row{3, 5, 0, 1}, row{5, 0, 1, 0}}) {
        SCOPED_TRACE(std::to_string(r.order) + "/" + std::to_string(r.order_hi));
        norder = r.order;
        norderhi = r.order_hi;
        lopas = hipas = 0;
        fake = synthesis_double{};
        clear_rows();
        passive_run run;
        ASSERT_EQ(termination_resistance_search(run, model_), stage_answer::go_on);
        EXPECT_EQ(run.search->forced_lopas, r.lopas);
        EXPECT_EQ(run.search->forced_hipas, r.hipas);
        EXPECT_EQ(lopas, r.lopas);
        EXPECT_EQ(hipas, r.hipas);
    }
}

// ---- the search ----------------------------------------------------------------------------------

// A ladder source that is a curved function of the design source: both passes reach their
// targets within 1 % (the entered source, then RL^2 / RS).
TEST_F(TerminationSearch, BothPassesReachTheirTargets) {
    fake.ladder_source = [](long double x) { return 0.7L * x + 0.004L * x * x; };
    passive_run run;
    ASSERT_EQ(termination_resistance_search(run, model_), stage_answer::go_on);
    const termination_search_state& st = *run.search;
    EXPECT_TRUE(st.termination_rerun);
    EXPECT_NEAR(static_cast<double>(st.first_run_primary.rg), 30.0, 0.3);
    const long double partner = 50.0L * 50.0L / 30.0L;
    EXPECT_NEAR(static_cast<double>(cir[st.primary_variant].rg), static_cast<double>(partner), 0.01 * partner);
    // The source and the class bytes are the user's again for the completion.
    EXPECT_EQ(rgvalue, 30.0);
    // The forced class (norderhi < norder: low pass) stays until the completion.
    EXPECT_EQ(lopas, 1);
    EXPECT_EQ(hipas, 0);
    EXPECT_LE(fake.sources.size(), 36u);
    // No trial ran at a negative source.
    EXPECT_GE(*std::min_element(fake.sources.begin(), fake.sources.end()), 0.0L);
}

// (0.001 as a double lies just above 0.001: 1000 times it passes 1, so the test takes 0.0009.)
TEST_F(TerminationSearch, LoadsOutsideTheIterationRangeMakeNoIteration) {
    for (const double load : {11111.2, 20000.0, 0.0009, 0.0005}) {
        SCOPED_TRACE(load);
        clear_rows();
        fake = synthesis_double{};
        rlvalue = load;
        rgvalue = load * 0.6;
        passive_run run;
        ASSERT_EQ(termination_resistance_search(run, model_), stage_answer::go_on);
        EXPECT_EQ(run.search->counter, 0);
        // Two set-up runs, the closing trial of each pass.
        EXPECT_EQ(fake.sources.size(), 4u);
        EXPECT_TRUE(run.search_ran);
        EXPECT_EQ(rgvalue, load * 0.6);
    }
}

// A source smaller than the difference step: the difference is taken one-sided and no trial runs
// at a negative source.
TEST_F(TerminationSearch, NoTrialRunsAtANegativeSource) {
    norder = 9;
    norderhi = 7;  // total 16: step 0.005 RL, factor 15
    rlvalue = 50;
    rgvalue = 1;  // 1 / 15 below the step of 0.25
    fake.ladder_source = [](long double x) { return 1.1L * x; };
    passive_run run;
    ASSERT_EQ(termination_resistance_search(run, model_), stage_answer::go_on);
    EXPECT_GE(*std::min_element(fake.sources.begin(), fake.sources.end()), 0.0L);
    EXPECT_NEAR(static_cast<double>(run.search->first_run_primary.rg), 1.0, 0.01 * 50);
}

TEST_F(TerminationSearch, AFailureOnTheFirstTrialEndsTheRun) {
    fake.fail_at = 2;  // the first trial after the two set-up runs
    equal_->SetChecked(true);
    passive_run run;
    run.begin_synthesis_stage();
    EXPECT_EQ(termination_resistance_search(run, model_), stage_answer::stop);
    // "Delay Equalize" is off during the search and comes back with the run record.
    EXPECT_FALSE(equal_->Checked());
    run.put_back();
    EXPECT_TRUE(equal_->Checked());
    EXPECT_EQ(synthesis_ok, 1);
    EXPECT_EQ(lopas, 0);
    EXPECT_EQ(hipas, 0);
    EXPECT_EQ(norder, 5);
    EXPECT_EQ(norderhi, 3);
    EXPECT_FALSE(run.search_ran);
    EXPECT_EQ(fake.sources.size(), 3u);
}

TEST_F(TerminationSearch, AnUnreachableSourceCallsTheRetryOnce) {
    fake.ladder_source = [](long double) { return 80.0L; };
    equal_->SetChecked(true);
    int retries = 0;
    bool low = true, high = true, equalize = false;
    passive_run run;
    run.begin_synthesis_stage();
    run.retry_without_source_search = [&](bool l, bool h, bool e) {
        ++retries;
        low = l;
        high = h;
        equalize = e;
        // The search has put the source back before the retry.
        EXPECT_EQ(rgvalue, 30.0);
    };
    EXPECT_EQ(termination_resistance_search(run, model_), stage_answer::stop);
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(low);
    EXPECT_FALSE(high);
    EXPECT_TRUE(equalize);
    EXPECT_EQ(run.search->counter, 9);
    run.put_back();
    EXPECT_TRUE(equal_->Checked());
}

// ---- the completion ------------------------------------------------------------------------------

// Fills slots 1..8 with ladders of the given source and load, and a reference ladder.
void search_left(termination_search_state& st, long double rg, long double rl, int elements) {
    for (int s = 1; s <= 8; ++s) {
        circuit& c = cir[s];
        c.clear();
        c.nele = elements;
        c.val = 0;
        c.rg = rg;
        c.rl = rl;
        c.src = 'V';
        for (int j = 1; j <= elements; ++j) {
            c.typ[j] = j % 2 ? circuit::capacitor : circuit::inductor;
            c.ori[j] = j % 2 ? circuit::shunt : circuit::series;
            c.siz[j] = 1e-9L * j;
        }
    }
    st.reference_ladder = cir[1];
    st.saved_class = {0, 0, 1, 0};
}

// A run whose search left ladders between rg and rl, for a design of the type between the same.
std::unique_ptr<passive_run> completion_run(int type, double rg, double rl) {
    itype = type;
    rgvalue = rg;
    rlvalue = rl;
    auto run = std::make_unique<passive_run>();
    run->search = std::make_shared<termination_search_state>();
    search_left(*run->search, rg, rl, 3);
    return run;
}

TEST_F(TerminationSearch, CompletionMarksVariantsWhoseTerminationsAgree) {
    itype = 6;
    rgvalue = 50;
    rlvalue = 100;
    struct row {
        long double rg;
        bool valid;
    };
    for (const row r : {row{0.995L * 50, true}, row{0.99L * 50, false}, row{50, true}, row{1.004L * 50, true}}) {
        SCOPED_TRACE(static_cast<double>(r.rg));
        passive_run run;
        run.search = std::make_shared<termination_search_state>();
        search_left(*run.search, r.rg, 100, 3);
        finish_variant_set(run);
        for (int s = 1; s <= 8; ++s) {
            // The duals in the even slots carry their source's mark and the dual source RL^2 / rg.
            EXPECT_EQ(cir[s].val, r.valid) << s;
            const long double rg = r.valid ? 50.0L : r.rg;
            EXPECT_EQ(cir[s].rg, s % 2 ? rg : 100 * 100 / rg) << s;
        }
        // The class bytes are the search's saved ones.
        EXPECT_EQ(bpass, 1);
        EXPECT_EQ(lopas, 0);
    }
}

TEST_F(TerminationSearch, CompletionFormsDualPairsExceptForButterworthAndChebyshevTwo) {
    rgvalue = 50;
    rlvalue = 100;
    for (const int type : {2, 3, 4, 6}) {
        for (const int k : {1, 2}) {
            SCOPED_TRACE("type " + std::to_string(type) + " primary " + std::to_string(k));
            auto run = completion_run(type, 50, 100);
            run->search->primary_variant = k;
            finish_variant_set(*run);
            const bool pairs = type != 2 && type != 4;
            for (int v : {1, 3, 5, 7}) {
                const circuit& source = k == 1 ? cir[v] : cir[v + 1];
                const circuit& dual = k == 1 ? cir[v + 1] : cir[v];
                if (pairs) {
                    // The dual turns the first shunt capacitor into a series inductor C R^2.
                    EXPECT_EQ(dual.ori[1], circuit::series) << v;
                    EXPECT_EQ(dual.typ[1], circuit::inductor) << v;
                    EXPECT_NEAR(static_cast<double>(dual.siz[1]), static_cast<double>(source.siz[1] * 100 * 100), 1e-12)
                        << v;
                } else {
                    EXPECT_EQ(dual.ori[1], circuit::shunt) << v;
                }
            }
            // Slots 3 and 4 are current-driven copies of 1 and 2 in the five rows.
            for (circuit_table* t : {&cir, &cir_def, &cir_bas, &cirb, &cir_defb}) {
                EXPECT_EQ((*t)[3].src, 'I');
                EXPECT_EQ((*t)[4].src, 'I');
                EXPECT_EQ((*t)[1].src, 'V');
            }
            EXPECT_EQ(cir[3].nele, cir[1].nele);
        }
    }
}

TEST_F(TerminationSearch, EqualTerminationsGiveReversedVariantsInSlotsFiveToEight) {
    norderhi = 0;
    auto run = completion_run(2, 50, 50);
    finish_variant_set(*run);
    for (int v = 1; v <= 4; ++v) {
        const circuit& r = cir[v + 4];
        EXPECT_EQ(r.nele, cir[v].nele);
        // The first position's shunt capacitor ends the reversed ladder.
        EXPECT_EQ(r.typ[r.nele], cir[v].typ[1]) << v;
        EXPECT_EQ(r.siz[r.nele], cir[v].siz[1]) << v;
        EXPECT_EQ(cir_def[v + 4].nele, r.nele);
    }
}

// A primary slot the search left empty (element count -1) copies the reference positions from
// position 1 on and never writes entry 0.
TEST_F(TerminationSearch, AnEmptyPrimarySlotNeverOverwritesEntryZero) {
    auto run = completion_run(2, 50, 100);
    cir[1].nele = -1;
    for (int s = 1; s <= 8; ++s) cir[s].siz[0] = -7;
    finish_variant_set(*run);
    for (int s = 1; s <= 8; ++s) {
        EXPECT_EQ(cir[s].nele, 3) << s;
        EXPECT_EQ(cir[s].siz[1], run->search->reference_ladder.siz[1]) << s;
    }
    EXPECT_EQ(cir[2].siz[0], -7);
}

TEST_F(TerminationSearch, CompletionPutsBackTheSnapshotAndTheOrders) {
    auto run = completion_run(2, 50, 100);
    termination_search_state& st = *run->search;
    st.saved_norder = 7;
    st.saved_norderhi = 4;
    st.specification.prg = 50;
    st.specification.prl = 100;
    st.gs.val = 1;
    st.gs.num.or = 2;
    cir[3].param.rmid = 3.5;
    finish_variant_set(*run);
    EXPECT_EQ(norder, 7);
    EXPECT_EQ(norderhi, 4);
    EXPECT_EQ(gs.val, 1);
    EXPECT_EQ(gs.num.or, 2);
    for (int s = 1; s <= 8; ++s) EXPECT_EQ(cir[s].param.prl, 100.0) << s;
    // Each variant keeps its own `rmid`... and slot 3 its copy of slot 1's.
    EXPECT_EQ(cir[3].param.rmid, cir[1].param.rmid);
}

}  // namespace

namespace {

// ---- the plain run's own runs ---------------------------------------------------------------------

// A distributed design first runs the lumped synthesis with the distributed terminations (the
// values only: the edits are never written), then its main run without the base copies.
TEST_F(TerminationSearch, DistributedDesignRunsPreliminaryThenMain) {
    rgvalue = rlvalue = 50;
    TRg = 20;
    TRl = 80;
    dist_terminations = 1;
    std::vector<double> lumped_sources;
    static std::vector<double>* seen = nullptr;
    seen = &lumped_sources;
    model_.synthesize = [](std::uint8_t copy) {
        seen->push_back(rgvalue);
        double_synthesis(copy);
    };
    set_source_->SetChecked(false);
    passive_run run;
    run.distributed = true;
    EXPECT_EQ(passive_synthesis_runs(run, model_), stage_answer::go_on);
    ASSERT_EQ(fake.copy_args.size(), 2u);
    EXPECT_EQ(fake.copy_args[0], 1);
    EXPECT_EQ(fake.copy_args[1], 0);
    EXPECT_EQ(lumped_sources[0], 20.0);  // the preliminary run sees the distributed source
    EXPECT_EQ(rgvalue, 50.0);
    EXPECT_EQ(rlvalue, 50.0);
    EXPECT_EQ(dist_terminations, 1);
}

// The repeat of an odd-order Hourglass "Zig Zag" ladder with a negative outer element; an empty
// first slot is looked at only where it has positions.
TEST_F(TerminationSearch, ZigZagRepeatOnlyForNegativeOuterElements) {
    auto zig = new TCheckBox(form_.get());
    zig->SetChecked(true);
    zig->SetVisible(true);
    byte_guard<main_window_controls> controls(main_controls);
    main_controls.ZigZag = zig;
    set_source_->SetChecked(false);
    itype = 5;
    struct row {
        int order, elements;
        long double first;
        std::size_t runs;
    };
    for (const row& r : {row{5, 3, 1, 1}, row{5, 3, -1, 2}, row{4, 3, -1, 1}, row{5, -1, -1, 1}, row{5, 0, -1, 1}}) {
        SCOPED_TRACE(std::to_string(r.order) + " " + std::to_string(r.elements));
        norder = r.order;
        fake = synthesis_double{};
        fake.elements = r.elements;
        static long double first = 0;
        first = r.first;
        model_.synthesize = [](std::uint8_t copy) {
            double_synthesis(copy);
            cir[1].siz[1] = first;
        };
        passive_run run;
        EXPECT_EQ(passive_synthesis_runs(run, model_), stage_answer::go_on);
        EXPECT_EQ(fake.sources.size(), r.runs);
    }
}

// A failed main run ends the stage quietly (the synthesis showed its notice).
TEST_F(TerminationSearch, FailedMainRunStops) {
    rgvalue = rlvalue = 50;
    fake.fail_at = 0;
    passive_run run;
    EXPECT_EQ(passive_synthesis_runs(run, model_), stage_answer::stop);
    EXPECT_EQ(synthesis_ok, 1);
}

}  // namespace
