// The run record of the passive "Synthesize Filter" command and the rules its frame applies
// itself: the multi-band size rule, the stop-band-zero limit, the terminations read from the
// lumped page, the previous results and the defaults of the screening and the found list.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "circuit/circuit.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "platform/controls.h"
#include "platform/controls_reading.h"
#include "synth/passive_run.h"

namespace {

// The largest value the 32-bit order and band count can take; rows built on it check that the size
// is not worked out in 32 bits.
constexpr std::int32_t int_max = std::numeric_limits<std::int32_t>::max();

// ---- the multi-band size rule ----------------------------------------------------------------------

struct size_case {
    const char* name;
    std::int32_t ntpass;
    std::int32_t order;
    // Copied to lopasN and hipasN. In the rows, either one adds one more order to the size: 2
    // bands of order 10 give 2 * 2 * 10 = 40, and the low band makes it 50.
    std::uint8_t low_band, high_band;
    bool refused;
};

// The row names carry the size, which is 2 * ntpass * order plus the order for a low or high band;
// 48 passes and 50 is refused. With order 1 << 30 and two bands the product is 2^32, whose low 32
// bits are all zero, so a 32-bit result would look like a tiny filter.
const size_case size_cases[] = {
    {"NoBandsAnyOrder", 0, 400, 1, 0, false},
    {"BandBandTwoBandsOrder12Is48", 2, 12, 0, 0, false},
    {"BandBandTwoBandsOrder13Is52", 2, 13, 0, 0, true},
    {"LowBandTwoBandsOrder10Is50", 2, 10, 1, 0, true},
    {"HighBandTwoBandsOrder9Is45", 2, 9, 0, 1, false},
    {"OneBandOrder25Is50", 1, 25, 0, 0, true},
    {"OneBandOrder24Is48", 1, 24, 0, 0, false},
    // 2 ntpass norder overflowed a 32-bit int for a large typed order and the wrapped value passed.
    {"LargestOrderTwoBands", 2, int_max, 0, 0, true},
    {"LargestOrderSevenBandsLowBand", 7, int_max, 1, 0, true},
    {"LargestOrderLargestCount", int_max, int_max, 0, 1, true},
    {"OrderWrappingToANegativeInt", 2, 1 << 30, 0, 0, true},
};

class MultiBandSize : public ::testing::TestWithParam<size_case> {
protected:
    // The rule takes its input from these design globals, so they go back to zero or a later test
    // would see the last row's bands.
    void TearDown() override { ntpass = norder = 0, lopasN = hipasN = 0; }
};

TEST_P(MultiBandSize, RefusesFromFiftyOn)
{
    const size_case& c = GetParam();
    ntpass = c.ntpass;
    norder = c.order;
    lopasN = c.low_band;
    hipasN = c.high_band;
    notice n;
    EXPECT_EQ(multi_band_size_refused(n), c.refused);
    if (c.refused) {
        EXPECT_EQ(n, (notice{"Notice!", "Multi Band Filter Exceeds Lumped Filter Size Limits",
                             "Reduce order or number of multi bands.", true}));
    } else {
        // A design that passes must leave the caller's notice as it was constructed, not half
        // filled.
        EXPECT_EQ(n, notice{});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MultiBandSize, ::testing::ValuesIn(size_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MultiBandLadderSize, IsExactInSixtyFourBits)
{
    const std::int64_t n = int_max;
    // With n = 2^31 - 1 the result is a little below 2^63, so it still fits a signed 64-bit
    // integer without rounding or wrapping.
    EXPECT_EQ(multi_band_ladder_size(int_max, int_max, true), 2 * n * n + n);
    EXPECT_EQ(multi_band_ladder_size(2, 13, false), 52);
    // Without bands the size is zero even with the extra band flag set, so the single order is not
    // added on its own. This is why the NoBandsAnyOrder row passes with order 400.
    EXPECT_EQ(multi_band_ladder_size(0, 13, true), 0);
}

// ---- the stop-band-zero limit ------------------------------------------------------------------------

struct limit_case {
    const char* name;
    // The two orders count together: 3 and 2 behave like a single order 5 in the rows.
    int type, zeros, order, order_hi;
    double rs, rl;
    bool broken;
};

// The refused rows have twice the zeros at or above the total order: for order 5, two zeros give 4
// and pass while three give 6 and fail; for order 4, two zeros give 4 and already fail. Types 4
// and 6 pass with any count shown, and so does a zero source, a zero load or a load of 1e12 times
// the source, which acts as an open end.
const limit_case limit_cases[] = {
    {"Order5TwoZerosPass", 2, 2, 5, 0, 50, 50, false},
    {"Order5ThreeZerosRefused", 2, 3, 5, 0, 50, 50, true},
    {"Order4OneZeroPasses", 2, 1, 4, 0, 50, 50, false},
    {"Order4TwoZerosRefused", 2, 2, 4, 0, 50, 50, true},
    {"Orders3And2TwoZerosPass", 2, 2, 3, 2, 50, 50, false},
    {"Orders3And2ThreeZerosRefused", 2, 3, 3, 2, 50, 50, true},
    {"ChebyshevIRefused", 3, 3, 5, 0, 50, 75, true},
    {"ChebyshevIINever", 4, 9, 5, 0, 50, 50, false},
    {"EllipticNever", 6, 9, 5, 0, 50, 50, false},
    {"NoZerosNever", 2, 0, 1, 0, 50, 50, false},
    {"ZeroSource", 2, 3, 5, 0, 0, 50, false},
    {"ZeroLoad", 2, 3, 5, 0, 50, 0, false},
    {"LoadAt1e12TimesSource", 2, 3, 5, 0, 1, 1e12, false},
    {"LoadJustBelow1e12TimesSource", 2, 3, 5, 0, 1, 0.999e12, true},
};

class StopBandZeroLimit : public ::testing::TestWithParam<limit_case> {
protected:
    // The zero count belongs to a shared polynomial that may not start at zero, so it is saved and
    // restored, while the other globals are simply zeroed.
    void SetUp() override { saved_zeros_ = gprzero.or; }
    void TearDown() override
    {
        gprzero.or = saved_zeros_;
        itypes = norder = norderhi = 0;
        rgvalue = rlvalue = 0;
        TRg = TRl = 0;
        dist_terminations = 0;
    }
    std::int32_t saved_zeros_ = 0;
};

TEST_P(StopBandZeroLimit, TheTestsInTheirOrder)
{
    const limit_case& c = GetParam();
    // Both precisions must agree on every row, including the border at 1e12; that value and
    // 0.999e12 are whole numbers that double holds exactly, so rounding of the inputs cannot move
    // a row across it.
    EXPECT_EQ(stopband_zero_limit_broken<double>(c.type, c.zeros, c.order, c.order_hi, c.rs, c.rl), c.broken);
    EXPECT_EQ(stopband_zero_limit_broken<long double>(c.type, c.zeros, c.order, c.order_hi, c.rs, c.rl), c.broken);
}

// A lumped run tests the lumped terminations only, a distributed run the line terminations only.
TEST_P(StopBandZeroLimit, TheRunKindChoosesTheTerminations)
{
    const limit_case& c = GetParam();
    itypes = c.type;
    gprzero.or = c.zeros;
    norder = c.order;
    norderhi = c.order_hi;
    const notice expected{"ERROR!", "The Number of Stop Band Zeros Must be Less Than Half the Filter Order",
                          "when the source resistance is not zero", true};
    for (const bool distributed : {false, true}) {
        SCOPED_TRACE(distributed ? "distributed" : "lumped");
        // A new sink for each run kind, so that the count of one below belongs to this pass alone.
        RecordingNoticeSink sink;
        dist_terminations = distributed ? 1 : 0;
        // The other kind's terminations would give the opposite answer.
        if (distributed) {
            TRg = c.rs, TRl = c.rl;
            // A refused row gets zeros here, which would pass if the lumped pair were read by
            // mistake. For a row such as ZeroSource the 50 and 50 would be refused instead.
            rgvalue = rlvalue = c.broken ? 0 : 50;
        } else {
            rgvalue = c.rs, rlvalue = c.rl;
            TRg = TRl = c.broken ? 0 : 50;
        }
        // The check reads type, counts and terminations from the globals set above; it both
        // returns the answer and shows the notice itself.
        EXPECT_EQ(check_stopband_zero_limit(), c.broken);
        if (c.broken) {
            ASSERT_EQ(sink.notices.size(), 1u);
            EXPECT_EQ(sink.notices[0], expected);
        } else {
            EXPECT_TRUE(sink.notices.empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, StopBandZeroLimit, ::testing::ValuesIn(limit_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- terminations from the lumped page -------------------------------------------------------------

class LumpedTerminations : public ::testing::Test {
protected:
    // Must stay declared before the edits: members are initialised in declaration order, and
    // make() already uses the form as the owner of the edits it creates.
    std::unique_ptr<TForm> form_ = std::make_unique<TForm>(nullptr);
    TEdit* source_ = make("50");
    TEdit* load_ = make("0");
    TEdit* make(const char* text)
    {
        auto* e = new TEdit(form_.get());
        e->SetText(text);
        return e;
    }
};

TEST_F(LumpedTerminations, ZeroLoadIsAnOpenLoad)
{
    double rg = 1, rl = 1;
    read_lumped_terminations(source_, load_, rg, rl);
    EXPECT_EQ(rg, 50.0);
    // The open load is 1e15 times the source, here 50 * 1e15. That ratio lies above the 1e12 at
    // which the stop-band-zero limit lets a load pass.
    EXPECT_EQ(rl, 5e16);
}

TEST_F(LumpedTerminations, SuffixesAndBothZero)
{
    double rg = 1, rl = 1;
    source_->SetText("1k");
    load_->SetText("2.2k");
    read_lumped_terminations(source_, load_, rg, rl);
    EXPECT_EQ(rg, 1000.0);
    EXPECT_EQ(rl, 2200.0);
    source_->SetText("0");
    load_->SetText("0");
    read_lumped_terminations(source_, load_, rg, rl);
    EXPECT_EQ(rg, 0.0);
    // An open load scales with the source, so with a zero source it comes out as zero too.
    EXPECT_EQ(rl, 0.0);
}

TEST_F(LumpedTerminations, HiddenEditsLeaveTheirValue)
{
    double rg = 7, rl = 9;
    source_->SetVisible(false);
    read_lumped_terminations(source_, load_, rg, rl);
    EXPECT_EQ(rg, 7.0);
    EXPECT_EQ(rl, 7e15);  // the open load follows the source the run holds
    load_->SetVisible(false);
    // The previous call left 7e15 here; a new start value shows that a hidden load edit is really
    // not read.
    rl = 9;
    read_lumped_terminations(source_, load_, rg, rl);
    EXPECT_EQ(rl, 9.0);
    // Missing edits are treated like hidden ones and the values the run holds survive.
    read_lumped_terminations(nullptr, nullptr, rg, rl);
    EXPECT_EQ(rg, 7.0);
    EXPECT_EQ(rl, 9.0);
}

// The default part losses: each edit in its order gives its value; "Inf", an empty text, a negative
// or an overflowing value is no loss, and a missing edit leaves its value.
TEST_F(LumpedTerminations, PartLossesFromTheParasiticsEdits)
{
    // The position decides the target: qind, qcap, rsind, rscap, rpind, rpcap, Xind, Xcap. 1e999
    // is beyond the range of a double, so rpcap stands for the overflow case.
    const std::array<const char*, 8> texts{"100", "2.5k", "0.1", "Inf", "", "-3", "1e999", "1n"};
    std::array<const TEdit*, 8> edits{};
    for (std::size_t k = 0; k < texts.size(); ++k) edits[k] = make(texts[k]);
    read_part_losses(edits);
    EXPECT_EQ(qind, 100.0);
    EXPECT_EQ(qcap, 2500.0);
    // 0.1 and 1e-9 have no exact binary form, so these two allow the last-digit difference that
    // parsing or scaling a suffix may bring.
    EXPECT_DOUBLE_EQ(rsind, 0.1);
    EXPECT_EQ(rscap, 0.0);
    EXPECT_EQ(rpind, 0.0);
    EXPECT_EQ(rpcap, 0.0);
    EXPECT_EQ(Xind, 0.0);
    EXPECT_DOUBLE_EQ(Xcap, 1e-9);
    edits.fill(nullptr);
    read_part_losses(edits);
    EXPECT_EQ(qind, 100.0);
    EXPECT_DOUBLE_EQ(Xcap, 1e-9);
    // The remaining four losses were read as zero, so these are the ones that could leak into
    // later tests.
    qind = qcap = rsind = Xcap = 0;
}

// ---- the run record --------------------------------------------------------------------------------

class RunRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The start values differ from those in change_everything, so a member that is not put
        // back shows up in expect_all_back.
        lopas = 1, hipas = 0, bpass = 0, bstop = 0;
        norder = 5, norderhi = 0;
        rgvalue = 50, rlvalue = 75, TRg = 60;
        auto_update = 1;
        equal_->SetChecked(true);
        source_->SetChecked(true);
    }
    void TearDown() override
    {
        lopas = hipas = bpass = bstop = 0;
        norder = norderhi = 0;
        rgvalue = rlvalue = 0;
        TRg = 0;
        auto_update = 0;
    }
    // What a search leaves when it fails half-way: the class forced, the orders changed, a
    // trial source, "Delay Equalize" and "Set Src Res" off.
    static void change_everything(passive_run& run, TCheckBox* equal, TCheckBox* source)
    {
        lopas = 0, hipas = 1, bpass = 1, bstop = 1;
        norder = 9, norderhi = 4;
        rgvalue = 3.5, rlvalue = 1, TRg = 8;
        // The state to restore is passed in by the caller and must be taken before the box is
        // cleared. A hidden box counts as unchecked here, whatever its own mark says.
        run.keep_box(equal, is_checked_and_visible(equal));
        equal->SetChecked(false);
        run.keep_box(source, true);
        source->SetChecked(false);
    }
    void expect_all_back() const
    {
        EXPECT_EQ(lopas, 1);
        EXPECT_EQ(hipas, 0);
        EXPECT_EQ(bpass, 0);
        EXPECT_EQ(bstop, 0);
        EXPECT_EQ(norder, 5);
        EXPECT_EQ(norderhi, 0);
        EXPECT_EQ(rgvalue, 50.0);
        EXPECT_EQ(rlvalue, 75.0);
        EXPECT_EQ(TRg, 60.0L);
        EXPECT_EQ(auto_update, 1);
        EXPECT_TRUE(equal_->Checked());
        EXPECT_TRUE(source_->Checked());
    }
    std::unique_ptr<TForm> form_ = std::make_unique<TForm>(nullptr);
    TCheckBox* equal_ = new TCheckBox(form_.get());
    TCheckBox* source_ = new TCheckBox(form_.get());
};

TEST_F(RunRecord, SynthesisStageKeepsAndClearsAutoUpdate)
{
    passive_run run;
    EXPECT_FALSE(run.synthesis_stage_begun());
    EXPECT_FALSE(run.saved_auto_update());
    run.begin_synthesis_stage();
    EXPECT_TRUE(run.synthesis_stage_begun());
    EXPECT_TRUE(run.saved_auto_update());
    EXPECT_EQ(auto_update, 0);
    // By now auto_update is 0, so saving it again would lose the 1 that has to come back at the
    // end.
    run.begin_synthesis_stage();  // a second begin keeps the first value
    EXPECT_TRUE(run.saved_auto_update());
}

TEST_F(RunRecord, EveryWayOutButTheNormalEndPutsEverythingBack)
{
    {
        passive_run run;
        run.begin_synthesis_stage();
        change_everything(run, equal_, source_);
        run.put_back();
        expect_all_back();
        // A second call must find nothing left to restore; the destructor at the end of this block
        // relies on the same.
        run.put_back();  // nothing is held twice
        expect_all_back();
    }
    expect_all_back();
}

TEST_F(RunRecord, TheDestructorPutsBack)
{
    {
        passive_run run;
        run.begin_synthesis_stage();
        change_everything(run, equal_, source_);
    }
    expect_all_back();
}

TEST_F(RunRecord, TheNormalEndKeepsWhatTheSynthesisComputed)
{
    passive_run run;
    run.begin_synthesis_stage();
    norder = 4, norderhi = 6, hipas = 1;
    // The class and orders stay as computed, but auto_update still returns to its saved value,
    // since it was switched off for the stage alone.
    run.finish();
    EXPECT_EQ(norder, 4);
    EXPECT_EQ(norderhi, 6);
    EXPECT_EQ(hipas, 1);
    EXPECT_EQ(auto_update, 1);
}

TEST_F(RunRecord, ABoxCheckedButHiddenComesBackUnchecked)
{
    // Hidden before the keep, so is_checked_and_visible records false and put_back leaves the box
    // unchecked; the visible source box still comes back checked.
    equal_->SetVisible(false);
    passive_run run;
    run.begin_synthesis_stage();
    change_everything(run, equal_, source_);
    run.put_back();
    EXPECT_FALSE(equal_->Checked());
    EXPECT_TRUE(source_->Checked());
}

TEST_F(RunRecord, OnlyTheFirstKeepOfABoxCounts)
{
    passive_run run;
    run.keep_box(equal_, true);
    equal_->SetChecked(false);
    // The box was already changed by the run, so a later keep must not replace the first recorded
    // state.
    run.keep_box(equal_, false);
    run.put_back();
    EXPECT_TRUE(equal_->Checked());
}

TEST_F(RunRecord, AThrowingClickHandlerDoesNotKeepTheOtherBoxes)
{
    int clicks = 0;
    equal_->OnClick = [&](TObject*) {
        ++clicks;
        throw std::runtime_error("click");
    };
    passive_run run;
    run.begin_synthesis_stage();
    run.keep_box(equal_, true);
    run.keep_box(source_, true);
    // Changing a box runs its handler, so it is taken off while the test unchecks the box and put
    // on again for the put_back that is under test.
    equal_->OnClick = nullptr;
    equal_->SetChecked(false);
    source_->SetChecked(false);
    equal_->OnClick = [&](TObject*) {
        ++clicks;
        throw std::runtime_error("click");
    };
    norder = 11;
    // The exception reaches the caller after the rest has been restored: the second box, the order
    // and auto_update are all checked below.
    EXPECT_THROW(run.put_back(), std::runtime_error);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(equal_->Checked());  // the state changed before the handler ran
    EXPECT_TRUE(source_->Checked());
    EXPECT_EQ(norder, 5);
    EXPECT_EQ(auto_update, 1);
}

TEST_F(RunRecord, AQuietPutBackPassesNothingOn)
{
    passive_run run;
    run.keep_box(equal_, false);
    equal_->OnClick = [](TObject*) { throw std::runtime_error("click"); };
    // With true the handler's exception is swallowed; the box was checked in SetUp, so restoring
    // false does run the handler.
    EXPECT_NO_THROW(run.put_back(true));
    EXPECT_FALSE(equal_->Checked());
}

TEST_F(RunRecord, HeldBytesComeBackOnEveryWayOut)
{
    std::uint8_t painting = 0, creating = 0, layout = 1;
    bool filling = false;
    {
        passive_run run;
        // The run keeps a reference to the variable and its present value, so the variables must
        // outlive the run; they are declared outside its block for that reason. Unlike the orders,
        // held values also come back after finish.
        run.hold(painting);
        run.hold(creating);
        run.hold(layout);
        run.hold(filling);
        painting = creating = 1;
        layout = 0;
        filling = true;
        run.finish();
        EXPECT_EQ(painting, 0);
        EXPECT_EQ(creating, 0);
        EXPECT_EQ(layout, 1);
        EXPECT_FALSE(filling);
        painting = 1;  // nothing is held any more
    }
    // The destructor has run by now; a 0 here would mean that finish had left the hold in place.
    EXPECT_EQ(painting, 1);
}

TEST_F(RunRecord, TheFoundListHoldsNineEntriesAtMost)
{
    passive_run run;
    EXPECT_EQ(run.found_count(), 0);
    // Twelve calls pass 8 down to 1 and then 8 to 5; the last three are dropped instead of written
    // past the list.
    for (int i = 0; i < 12; ++i) run.add_found(8 - i % 8);
    EXPECT_EQ(run.found_count(), 9);
    // Entry 0 stays unused, so the found variants start at index 1.
    EXPECT_EQ(run.found_variants[0], 0);
}

// ---- previous results and the defaults ----------------------------------------------------------

class RunSlots : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (circuit_table* t : {&cir, &cirb, &cir2b})
            for (circuit& c : *t) c.clear();
        // Drops the line_window callback set by a test, so that the next one starts without line
        // windows.
        passive_windows = passive_window_links{};
    }
};

TEST_F(RunSlots, PreviousResultsOfTheLumpedSlots)
{
    // A lumped slot is valid when all three tables hold a result for it; slot 3 below lacks the
    // one in cir2b and is left out.
    for (int s : {2, 5}) cir[s].val = cirb[s].val = cir2b[s].val = 1;
    cir[3].val = cirb[3].val = 1;  // its "Balance 1" record is stale
    // The two-channel mark is taken from slot 1 even though that slot holds no valid result here.
    cir[1].param.diplex2 = 1;
    passive_run run;
    record_previous_results(run);
    EXPECT_TRUE(run.previous_two_channel);
    for (int s = 1; s < passive_slots; ++s) EXPECT_EQ(run.lumped_slot_valid[s], s == 2 || s == 5) << s;
    for (int s = 1; s < passive_slots; ++s) EXPECT_EQ(run.line_slot_valid[s], 0) << s;
}

TEST_F(RunSlots, PreviousResultsOfTheLineWindows)
{
    cir[1].param.diplex = 1;  // not read in a distributed run
    // Slot 4 fails on the first member and slot 6 on the third, so both are needed for a valid
    // slot. The second is true for slot 1 alone and gives the two-channel answer without making
    // the other slots invalid.
    passive_windows.line_window = [](int slot) {
        return passive_line_window{slot != 4, slot == 1, slot != 6};
    };
    passive_run run;
    run.distributed = true;
    record_previous_results(run);
    EXPECT_TRUE(run.previous_two_channel);
    for (int s = 1; s < passive_slots; ++s) EXPECT_EQ(run.line_slot_valid[s], s != 4 && s != 6) << s;
}

TEST_F(RunSlots, WithoutLineWindowsNothingIsValid)
{
    cir[1].param.diplex = 1;
    passive_run run;
    // The run kind must be set before the results are recorded, because it decides whether the
    // tables or the windows are asked. With no callback the lumped diplex mark must not be used in
    // its place.
    run.distributed = true;
    record_previous_results(run);
    EXPECT_FALSE(run.previous_two_channel);
}

}  // namespace
