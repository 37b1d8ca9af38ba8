// The per-variant stage of "Synthesize Filter": which ends of which variants are compensated and
// with how many elements, the element-tuning mark, the balanced forms against direct calls of
// their builders, the found list and the release of failed slots' windows, and that the
// compensation pays off on a Butterworth ladder with an inductive load (mismatch before and
// after, computed independently from the element values), and both bands of a ladder between
// its tables held, beyond the tables' span with their end rows.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "ladder_fixtures.h"
#include "synth/passive_run.h"
#include "synth/response_check.h"
#include "synth/variant_finishing.h"

namespace {

using synth_test::butterworth_g;
using synth_test::R0;
using synth_test::wc;

// The load of the tests: 50 ohm in series with L, whose reactance is 50 ohm at the cut-off.
constexpr long double load_L = 50.0L / wc;
constexpr int ladder_size = 5;

// A 5th-order Butterworth ladder, valid, with an inductive load table over the pass band and,
// when asked, a capacitive source table.
void put_variant(int k, bool source_table, bool load_table) {
    circuit& c = cir_def[k];
    c = synth_test::build({"Butterworth5", butterworth_g(ladder_size)});
    c.val = 1;
    c.ntabzs = c.ntabzl = -1;
    if (load_table) {
        c.ntabzl = 20;
        for (int i = 0; i <= 20; ++i) {
            const long double w = wc * (0.1L + 0.045L * i);
            c.zlomega[i] = w;
            c.zl[i] = complexl(R0, w * load_L);
        }
    }
    if (source_table) {
        c.ntabzs = 20;
        for (int i = 0; i <= 20; ++i) {
            const long double w = wc * (0.1L + 0.045L * i);
            c.zsomega[i] = w;
            c.zs[i] = complexl(R0, -1.0L / (w * 2e-8L));
        }
    }
    // The shown variant as the synthesis left it, told apart from a copy of cir_def by a mark.
    cir[k] = c;
    cir[k].icount = 99;
}

bool copied(int k) { return cir[k] == cir_def[k]; }

class VariantFinishing : public ::testing::Test {
protected:
    void TearDown() override {
        for (circuit_table* t : {&cir, &cir_def, &cir_bas, &cirb, &cir_defb, &cir2b, &cir_def2b})
            for (circuit& c : *t) c.clear();
        passive_windows = passive_window_links{};
        range_regraph = 0;
    }
};

// ---- impedance compensation -----------------------------------------------------------------

struct compensation_case {
    const char* name;
    bool source_table, load_table;
    bool source_tuned, load_tuned;  // marked before the stage
    bool source_box, load_box;
    const char* source_order;
    const char* load_order;
    int source_added, load_added;
    bool source_marked, load_marked;  // after the stage
    bool copied;
};

const compensation_case compensation_cases[] = {
    {"load order 3", false, true, false, false, false, true, "2", "3", 0, 3, false, true, true},
    {"no source table: the source box does nothing", false, true, false, false, true, false, "2", "2", 0, 0, false,
     false, false},
    {"a tuned end is not compensated twice", false, true, false, true, false, true, "2", "2", 0, 0, false, true, false},
    {"letters: order 0, still marked and copied", false, true, false, false, false, true, "2", "abc", 0, 0, false, true,
     true},
    {"empty order", false, true, false, false, false, true, "2", "", 0, 0, false, true, true},
    {"negative order refused", false, true, false, false, false, true, "2", "-2", 0, 0, false, true, true},
    {"order beyond the element capacity refused", false, true, false, false, false, true, "2", "60", 0, 0, false, true,
     true},
    {"leading number of the text", false, true, false, false, false, true, "2", " 1x", 0, 1, false, true, true},
    {"box unchecked", true, true, false, false, false, false, "2", "2", 0, 0, false, false, false},
    {"both ends", true, true, false, false, true, true, "1", "2", 1, 2, true, true, true},
    {"only the source box", true, true, false, false, true, false, "2", "2", 2, 0, true, false, true},
};

TEST_F(VariantFinishing, CompensationOfEachEnd) {
    for (const compensation_case& c : compensation_cases) {
        SCOPED_TRACE(c.name);
        const int k = 4;
        put_variant(k, c.source_table, c.load_table);
        cir_def[k].ltunzs = c.source_tuned;
        cir_def[k].ltunzl = c.load_tuned;
        cir[k].ltunzs = c.source_tuned;
        cir[k].ltunzl = c.load_tuned;
        const auto before = std::make_unique<circuit>(cir_def[k]);
        variant_finishing_side controls{c.source_box, c.load_box, c.source_order, c.load_order, false};
        compensate_variant_impedances(k, controls);
        const circuit& d = cir_def[k];
        EXPECT_EQ(d.nele, ladder_size + c.source_added + c.load_added);
        EXPECT_EQ(d.ltunzs, c.source_marked);
        EXPECT_EQ(d.ltunzl, c.load_marked);
        EXPECT_EQ(copied(k), c.copied);
        if (!c.copied) {
            EXPECT_EQ(cir[k].icount, 99);
        }
        // The ladder keeps its elements: after the source network, before the load network.
        for (int i = 1; i <= ladder_size; ++i) {
            EXPECT_EQ(d.siz[i + c.source_added], before->siz[i]) << i;
            EXPECT_EQ(d.ori[i + c.source_added], before->ori[i]) << i;
        }
        // The tables go with the circuit unchanged.
        EXPECT_EQ(d.ntabzs, before->ntabzs);
        EXPECT_EQ(d.ntabzl, before->ntabzl);
    }
}

TEST_F(VariantFinishing, DiplexerVariantsWorkOnTheTwoChannels) {
    put_variant(1, false, true);
    put_variant(2, false, true);
    put_variant(5, false, true);
    cir[5].param.diplex = 1;
    const variant_finishing_side controls{false, true, "2", "2", false};
    compensate_variant_impedances(5, controls);
    EXPECT_EQ(cir_def[1].nele, ladder_size + 2);
    EXPECT_EQ(cir_def[2].nele, ladder_size + 2);
    EXPECT_TRUE(copied(1));
    EXPECT_TRUE(copied(2));
    EXPECT_EQ(cir_def[5].nele, ladder_size);
    EXPECT_EQ(cir_def[5].ltunzl, 0);
    EXPECT_FALSE(copied(5));
    // A later pass of the same design finds both channels tuned.
    cir[3].param.diplex2 = 1;
    compensate_variant_impedances(3, controls);
    EXPECT_EQ(cir_def[1].nele, ladder_size + 2);
    EXPECT_EQ(cir_def[2].nele, ladder_size + 2);
}

TEST_F(VariantFinishing, DiplexerSecondChannelRunsWhenTheFirstHasNoTable) {
    put_variant(1, false, false);
    put_variant(2, false, true);
    put_variant(7, false, true);
    cir[7].param.diplex2 = 1;
    compensate_variant_impedances(7, {false, true, "2", "3", false});
    EXPECT_EQ(cir_def[1].nele, ladder_size);
    EXPECT_FALSE(copied(1));
    EXPECT_EQ(cir_def[2].nele, ladder_size + 3);
    EXPECT_EQ(cir_def[2].ltunzl, 1);
    EXPECT_TRUE(copied(2));
}

// ---- element tuning -------------------------------------------------------------------------

struct tuning_case {
    const char* name;
    bool source_table, load_table;
    bool box;
    bool valid;
    bool marked;
};

const tuning_case tuning_cases[] = {
    {"no tables: nothing", false, false, true, true, false},
    {"load table only: both ends marked", false, true, true, true, true},
    {"source table only", true, false, true, true, true},
    {"box unchecked", true, true, false, true, false},
    {"not valid", false, true, true, false, false},
};

TEST_F(VariantFinishing, ElementTuneMarksBothEndsAndShowsTheVariant) {
    for (const tuning_case& c : tuning_cases) {
        SCOPED_TRACE(c.name);
        const int k = 3;
        put_variant(k, c.source_table, c.load_table);
        cir_def[k].val = c.valid;
        cir_bas[k] = cir_def[k];
        cir_bas[k].icount = 5;
        const auto basis = std::make_unique<circuit>(cir_bas[k]);
        const auto before = std::make_unique<circuit>(cir_def[k]);
        tune_variant_elements(k, {true, true, "2", "2", c.box});
        EXPECT_EQ(cir_def[k].ltunzs, c.marked);
        EXPECT_EQ(cir_def[k].ltunzl, c.marked);
        EXPECT_EQ(copied(k), c.marked);
        // No element value changes, the tables stay, and the basis circuit is only read.
        auto unmarked = std::make_unique<circuit>(cir_def[k]);
        unmarked->ltunzs = unmarked->ltunzl = 0;
        EXPECT_TRUE(*unmarked == *before);
        EXPECT_EQ(cir[k].ntabzs, before->ntabzs);
        EXPECT_EQ(cir[k].ntabzl, before->ntabzl);
        EXPECT_TRUE(cir_bas[k] == *basis);
    }
}

TEST_F(VariantFinishing, ElementTuneOfADiplexerHandlesBothChannels) {
    put_variant(1, false, false);
    put_variant(2, true, false);
    put_variant(6, true, true);
    cir[6].param.diplex = 1;
    tune_variant_elements(6, {false, false, "2", "2", true});
    EXPECT_EQ(cir_def[1].ltunzl, 0);
    EXPECT_EQ(cir_def[2].ltunzs, 1);
    EXPECT_EQ(cir_def[2].ltunzl, 1);
    EXPECT_TRUE(copied(2));
    EXPECT_EQ(cir_def[6].ltunzs, 0);
}

// A tuned variant is not compensated afterwards.
TEST_F(VariantFinishing, TunedEndsAreNotCompensatedLater) {
    put_variant(2, true, true);
    const variant_finishing_side controls{true, true, "2", "2", true};
    tune_variant_elements(2, controls);
    compensate_variant_impedances(2, controls);
    EXPECT_EQ(cir_def[2].nele, ladder_size);
}

// ---- balanced forms -------------------------------------------------------------------------

TEST_F(VariantFinishing, BalancedFormsAreTheBuildersOfThisPass) {
    const int k = 6;
    put_variant(k, false, false);
    cir[k] = cir_def[k];
    cir[k].rg = 75;  // the shown variant differs from its default copy
    cir_def[k].val = 0;
    // Stale forms of an earlier run.
    for (circuit_table* t : {&cirb, &cir_defb, &cir2b, &cir_def2b}) {
        (*t)[k] = synth_test::build({"Butterworth3", butterworth_g(3)});
        (*t)[k].icount = 42;
    }
    passive_run run;
    build_balanced_forms(k, run);
    const auto b = std::make_unique<circuit>(circuit::prepare_display_copy(cir[k]));
    const auto db = std::make_unique<circuit>(circuit::prepare_display_copy(cir_def[k]));
    EXPECT_TRUE(cirb[k] == *b);
    EXPECT_TRUE(cir_defb[k] == *db);
    EXPECT_TRUE(cir2b[k] == circuit::prepare_split_copy(cir[k], *b));
    EXPECT_TRUE(cir_def2b[k] == circuit::prepare_split_copy(cir_def[k], *db));
    // The balanced form is not a plain copy here: the series inductors are halved.
    EXPECT_EQ(cirb[k].cbal, 1);
    EXPECT_EQ(cirb[k].siz[2], cir[k].siz[2] / 2);
    EXPECT_EQ(cir2b[k].cbal2, 1);
    ASSERT_EQ(run.found_count(), 1);
    EXPECT_EQ(run.found_variants[1], k);
}

TEST_F(VariantFinishing, InvalidVariantKeepsItsFormsAndIsStillListed) {
    const int k = 2;
    put_variant(k, false, false);
    cir[k].val = 0;
    for (circuit_table* t : {&cirb, &cir_defb, &cir2b, &cir_def2b}) (*t)[k].icount = 42;
    passive_run run;
    build_balanced_forms(k, run);
    for (circuit_table* t : {&cirb, &cir_defb, &cir2b, &cir_def2b}) {
        EXPECT_EQ((*t)[k].icount, 42);
        EXPECT_EQ((*t)[k].nele, 0);
    }
    ASSERT_EQ(run.found_count(), 1);
    EXPECT_EQ(run.found_variants[1], k);
}

// ---- the pass -------------------------------------------------------------------------------

struct release_record {
    std::vector<int> slots;
    std::vector<bool> distributed;
};
release_record released;

void count_releases() {
    released = release_record{};
    passive_windows.release_slot_window = [](int slot, bool distributed) {
        released.slots.push_back(slot);
        released.distributed.push_back(distributed);
    };
}

passive_run& usable_run(passive_run& run, std::initializer_list<int> slots) {
    run.usable_count = 0;
    for (int s : slots) {
        put_variant(s, false, false);
        run.usable[s] = 1;
        ++run.usable_count;
    }
    return run;
}

TEST_F(VariantFinishing, FoundListHighestSlotFirst) {
    count_releases();
    passive_run run;
    finish_passive_variants(usable_run(run, {2, 4, 7}), {});
    ASSERT_EQ(run.found_count(), 3);
    EXPECT_EQ(run.found_variants[0], 0);
    EXPECT_EQ(run.found_variants[1], 7);
    EXPECT_EQ(run.found_variants[2], 4);
    EXPECT_EQ(run.found_variants[3], 2);
    EXPECT_EQ(run.found_variants[4], 0);
    // The windows 1..3 are kept for the found variants; the failed slots above go.
    EXPECT_EQ(released.slots, (std::vector<int>{8, 6, 5}));
}

TEST_F(VariantFinishing, CountedSlotWithoutElementsIsNotFound) {
    count_releases();
    passive_run run;
    usable_run(run, {2, 4, 6, 7});
    cir[6].nele = 0;
    finish_passive_variants(run, {});
    EXPECT_EQ(run.usable[6], 0);
    EXPECT_EQ(run.usable_count, 4);
    ASSERT_EQ(run.found_count(), 3);
    EXPECT_EQ(run.found_variants[1], 7);
    EXPECT_EQ(run.found_variants[2], 4);
    EXPECT_EQ(run.found_variants[3], 2);
    // The count of the screening stays the threshold: slot 6 is above 4, slot 3 and 1 are not.
    EXPECT_EQ(released.slots, (std::vector<int>{8, 6, 5}));
    // The empty slot's forms are not built.
    EXPECT_EQ(cirb[6].nele, 0);
}

TEST_F(VariantFinishing, ReleaseOfFailedSlots) {
    struct row {
        const char* name;
        bool distributed;
        bool regraph;
        std::vector<int> released;
    };
    const row rows[] = {
        {"lumped", false, false, {8, 6, 4}},
        {"distributed", true, false, {8, 6, 4}},
        {"graph range change", false, true, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        count_releases();
        range_regraph = r.regraph;
        passive_run run;
        run.distributed = r.distributed;
        finish_passive_variants(usable_run(run, {2, 5, 7}), {});
        EXPECT_EQ(released.slots, r.released);
        for (bool d : released.distributed) EXPECT_EQ(d, r.distributed);
        EXPECT_EQ(run.found_count(), 3);
        range_regraph = 0;
    }
}

// A distributed variant is realised in lines after this stage and held to the design between
// plain resistances only: between complex tables it is not handed over, and the reason is kept
// for the notice. Without tables the same variants are found.
TEST_F(VariantFinishing, DistributedVariantsBetweenComplexTablesAreRefused) {
    for (const bool tables : {false, true}) {
        SCOPED_TRACE(tables ? "load table" : "plain load");
        passive_run run;
        run.distributed = true;
        usable_run(run, {2, 5});
        for (int s : {2, 5}) put_variant(s, false, tables);
        finish_passive_variants(run, {});
        EXPECT_EQ(run.found_count(), tables ? 0 : 2);
        EXPECT_EQ(run.usable[2], tables ? 0 : 1);
        EXPECT_EQ(run.complex_termination_refusal,
                  tables ? "Between Complex Terminations a Distributed Circuit Cannot Be Checked Against the Design" : "");
    }
}

TEST_F(VariantFinishing, NoSuccessfulSlotReleasesEveryWindow) {
    count_releases();
    passive_run run;
    finish_passive_variants(run, {});
    EXPECT_EQ(released.slots, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(run.found_count(), 0);
}

TEST_F(VariantFinishing, TheRunReadsTheControlsOfItsKind) {
    struct row {
        const char* name;
        bool distributed;
        bool lumped_box, distributed_box;
        int added;
    };
    const row rows[] = {
        {"lumped run, lumped box", false, true, false, 2},
        {"lumped run, distributed box only", false, false, true, 0},
        {"distributed run, lumped box only", true, true, false, 0},
        {"distributed run, distributed box", true, false, true, 2},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        passive_run run;
        run.distributed = r.distributed;
        put_variant(3, false, true);
        run.usable[3] = 1;
        run.usable_count = 1;
        variant_finishing_inputs in;
        in.lumped = {false, r.lumped_box, "2", "2", false};
        in.distributed = {false, r.distributed_box, "2", "2", false};
        finish_passive_variants(run, in);
        EXPECT_EQ(cir[3].nele, ladder_size + r.added);
        EXPECT_EQ(cir_def[3].ltunzl, r.added > 0);
    }
}

// ---- the compensation pays off ----------------------------------------------------------------

// Mean of |Z - R|^2 over the 101 frequencies spaced logarithmically over the load table, Z the
// load seen through the positions first..nele of the ladder (none: the load itself), computed
// from the element values: series elements add, shunt elements are in parallel.
long double seen_load_mismatch(const circuit& c, int first) {
    const long double a = std::log(c.zlomega[0]);
    const long double b = std::log(c.zlomega[c.ntabzl]);
    long double sum = 0;
    for (int k = 0; k <= 100; ++k) {
        const long double w = std::exp(a + k * (b - a) / 100);
        std::complex<long double> Z(R0, w * load_L);
        for (int i = c.nele; i >= first; --i) {
            const std::complex<long double> E = c.typ[i] == circuit::inductor
                                                    ? std::complex<long double>(0, w * c.siz[i])
                                                    : std::complex<long double>(0, -1 / (w * c.siz[i]));
            Z = c.ori[i] == circuit::series ? Z + E : Z * E / (Z + E);
        }
        sum += std::norm(Z - std::complex<long double>(c.rl, 0));
    }
    return sum / 101;
}

TEST_F(VariantFinishing, CompensationLowersTheLoadMismatch) {
    const int k = 1;
    put_variant(k, false, true);
    passive_run run;
    run.usable[k] = 1;
    run.usable_count = 1;
    variant_finishing_inputs in;
    in.lumped = {false, true, "2", "2", true};
    finish_passive_variants(run, in);
    const circuit& c = cir[k];
    ASSERT_EQ(c.nele, ladder_size + 2);
    EXPECT_EQ(c.ltunzl, 1);
    for (int i = ladder_size + 1; i <= c.nele; ++i) {
        EXPECT_TRUE(c.typ[i] == circuit::inductor || c.typ[i] == circuit::capacitor) << i;
        EXPECT_EQ(c.sizr[i], 0.0L) << i;  // lossless elements: no loss resistance
    }
    const long double before = seen_load_mismatch(c, c.nele + 1);
    const long double after = seen_load_mismatch(c, ladder_size + 1);
    // The load alone scores as the circuit model's own mismatch of an empty chain.
    auto bare = std::make_unique<circuit>(c);
    bare->nele = 0;
    EXPECT_NEAR(bare->termination_mismatch(1, c.ntabzl), before, 1e-9L * before);
    RecordProperty("mismatch_before", std::to_string(static_cast<double>(before)));
    RecordProperty("mismatch_after", std::to_string(static_cast<double>(after)));
    std::printf("load mismatch over the band: before %.6g ohm^2, after %.6g ohm^2\n", static_cast<double>(before),
                static_cast<double>(after));
    // Clearly lower, and never below the best any two elements of this arrangement (a shunt
    // element across the load, then a series element) can do: 57.196 ohm^2, found by scipy's
    // Nelder-Mead over all four inductor/capacitor choices from a grid of starts. The closed
    // form of the load alone: the mean of (w L)^2 over the band, 544.712 ohm^2.
    // The search runs at the load's resistance level and starts from every choice of element
    // kinds, so it reaches that best network (a search in ohms from capacitors alone stopped at
    // three quarters of the load's own mismatch).
    EXPECT_NEAR(before, 544.712L, 1e-3L);
    EXPECT_LT(after, 57.20L);
    EXPECT_GT(after, 57.19L);
    // The balanced forms show the compensated ladder.
    EXPECT_EQ(cirb[k].nele, c.nele);
    ASSERT_EQ(run.found_count(), 1);
}

}  // namespace

namespace {

// The transducer gain of a lossless ladder of plain elements from R0 into a resistance rl at w,
// walked by hand from the load (no line of the program's analysis).
long double walked_gain(const circuit& c, long double rl, long double w) {
    using cd = std::complex<long double>;
    cd v = 1.0L, i = 1.0L / rl;
    for (int p = c.nele; p >= 1; --p) {
        const cd z = c.typ[p] == circuit::inductor ? cd(0, w * c.siz[p]) : 1.0L / cd(0, w * c.siz[p]);
        if (c.ori[p] == circuit::series)
            v += i * z;
        else
            i += v / z;
    }
    return 4 * R0 / rl / std::norm(v + i * R0);
}

// A load table of resistances: rows log-spaced from lo to hi times the cut-off, the resistance r
// below `step` times the cut-off and `high` from there on; between rows the resistance is linear
// in w, beyond the first and the last row held.
struct resistance_table {
    long double lo, hi, r, high, step;
    long double row(int i) const { return lo * std::pow(hi / lo, i / 40.0L); }
    long double value(int i) const { return row(i) < step ? r : high; }
    long double at(long double x) const {
        if (x >= row(40)) return value(40);
        if (x <= row(0)) return value(0);
        for (int i = 0; i < 40; ++i)
            if (x <= row(i + 1)) return value(i) + (value(i + 1) - value(i)) * (x - row(i)) / (row(i + 1) - row(i));
        return value(40);
    }
};

circuit between_table(const circuit& designed, const resistance_table& t) {
    circuit c = designed;
    c.nores = 0;
    c.ntabzl = 40;
    for (int i = 0; i <= 40; ++i) {
        c.zlomega[i] = t.row(i) * wc;
        c.zl[i] = complexl(t.value(i), 0.0L);
    }
    return c;
}

// The ladder between the tables against the same ladder between its design resistances, both
// bands, the table beyond its span taken at its end rows (as the analysis, the response windows,
// the impedance files and the netlists take it): a load equal to the design's resistance keeps
// both bands exactly, whether the table runs over 0.1 .. 20 times the cut-off or ends at the
// cut-off (then every stop-band sample lies beyond it, held at the end row: still exact); a load
// that doubles above 1.5 times the cut-off lifts the stop band by what the hand walk gives:
// behind a series inductor 2.7 dB at ten times the cut-off (towards 3 dB far out: the load
// current no longer depends on the load), also when the table ends at 1.6 times the cut-off with
// that doubled row (its end row held beyond; such a ladder was delivered while the stop band
// beyond the span went unchecked), behind a shunt capacitor 0.86 dB near the step (the
// capacitor's reactance still comparable with the load), within the tolerance. A table that ends
// at half the cut-off on a row of three times the resistance holds that row over the rest of the
// pass band, which misses the design by what the hand walk gives there.
TEST(ComplexTerminationFit, BothBandsAreHeldWithTheTablesEndRowsBeyondTheirSpan) {
    struct row {
        const char* name;
        bool series_end;
        long double hi, high_factor, step;
        int checked, pass_beyond, stop_beyond;
        bool meets;
    };
    const row rows[] = {
        // The pass band's first sample, 0.05 times the cut-off, lies below every table's first row.
        {"equal load, whole stop band", false, 20, 1, 1.5, 40, 1, 0, true},
        {"equal load, table ends at the cut-off", false, 1, 1, 1.5, 40, 1, 40, true},
        {"doubled load behind a series inductor", true, 20, 2, 1.5, 40, 1, 0, false},
        {"doubled end row behind a series inductor, held beyond", true, 1.6L, 2, 1.5, 40, 1, 32, false},
        {"doubled load behind a shunt capacitor", false, 20, 2, 1.5, 40, 1, 0, true},
        {"tripled end row at half the cut-off, held over the pass band", true, 0.5L, 3, 0.45L, 40, 11, 40, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        synth_test::fixture f{"Butterworth5", butterworth_g(ladder_size)};
        f.series_first = r.series_end;
        circuit designed = synth_test::build(f);
        designed.nores = 1;
        const resistance_table table{0.1L, r.hi, designed.rl, r.high_factor * designed.rl, r.step};
        const circuit shown = between_table(designed, table);
        ladder_reference ref;
        ref.band = ladder_band::low_pass;
        ref.w0 = wc;
        ref.order = ladder_size;
        const termination_fit fit = complex_termination_fit(shown, designed, ref);
        EXPECT_EQ(fit.stop_checked, r.checked);
        EXPECT_EQ(fit.pass_beyond, r.pass_beyond);
        EXPECT_EQ(fit.stop_beyond, r.stop_beyond);
        EXPECT_NEAR(static_cast<double>(fit.span_hi / wc), static_cast<double>(r.hi), 1e-15);
        // The hand walk over the same samples: the pass band at 0.05 k (k = 1 .. 20) within
        // 3.5 dB of the pass band, the stop band at the images of 10^(k/40), k = 1 .. 40, more
        // than 3.5 dB below it, the load read from the table as above.
        const long double peak = walked_gain(designed, designed.rl, 0.05L * wc);
        long double pass = 0, pass_at = 0, want = 0, where = 0;
        for (int k = 1; k <= 20; ++k) {
            const long double x = 0.05L * k;
            const long double design = walked_gain(designed, designed.rl, x * wc);
            if (design < peak * std::pow(10.0L, -0.35L)) continue;
            const long double miss = std::fabs(10 * std::log10(walked_gain(designed, table.at(x), x * wc) / design));
            if (miss > pass) {
                pass = miss;
                pass_at = x;
            }
        }
        for (int k = 1; k <= 40; ++k) {
            const long double x = std::pow(10.0L, k / 40.0L);
            const long double design = walked_gain(designed, designed.rl, x * wc);
            if (!(design < peak * std::pow(10.0L, -0.35L))) continue;
            const long double rise = 10 * std::log10(walked_gain(designed, table.at(x), x * wc) / design);
            if (rise > want) {
                want = rise;
                where = x;
            }
        }
        std::printf("%s: pass band %.4Lf dB off at %.3Lf, stop band %.4Lf dB above the design at %.3Lf times the cut-off\n",
                    r.name, pass, pass_at, want, where);
        EXPECT_NEAR(static_cast<double>(fit.worst_db), static_cast<double>(pass), 1e-6);
        if (pass > 1e-6) EXPECT_NEAR(static_cast<double>(fit.at / wc), static_cast<double>(pass_at), 1e-9);
        EXPECT_NEAR(static_cast<double>(fit.stop_db), static_cast<double>(want), 1e-6);
        if (want > 0) EXPECT_NEAR(static_cast<double>(fit.stop_at / wc), static_cast<double>(where), 1e-9);
        EXPECT_EQ(complex_termination_meets(fit), r.meets);
        if (want > 0) EXPECT_EQ(beyond_table_span(fit, fit.stop_at), where > r.hi);
    }
}

}  // namespace
