// Comparison of two realisations by the spread of their element values.

#include <gtest/gtest.h>

#include <memory>

#include "active/element_spread.h"

namespace {

// The presence flag is set even for a value of 0, which lets a test place a part that is present
// but does not count.
void capacitor(Actcir& a, int stage, int i, long double value)
{
    a.stages[stage].C[i] = value;
    a.stages[stage].Cpres[i] = 1;
}

// A switched value of 0 marks an ordinary resistor; 1 and -1 both mark a switched capacitor.
void resistor(Actcir& a, int stage, int i, long double value, int switched)
{
    a.stages[stage].R[i] = value;
    a.stages[stage].Rpres[i] = 1;
    a.stages[stage].iRpos[i] = switched;
}

// A verdict names the circuit with the smaller ratio of largest to smallest value: 1 for the
// first, 2 for the second, 0 for a tie.
struct pair_of_circuits {
    std::unique_ptr<Actcir> first = std::make_unique<Actcir>();
    std::unique_ptr<Actcir> second = std::make_unique<Actcir>();
    spread_verdicts verdicts{};

    pair_of_circuits(int nbiq)
    {
        first->nbiq = second->nbiq = nbiq;
        verdicts.fill(7);  // stale values: entries 0..nbiq + 1 are cleared first
    }
    // Stage -1 compares the whole circuits and fills the entries per stage; 0 or above compares
    // that stage alone. The verdicts persist between calls.
    int compare(int stage) { return compare_element_spread(*first, *second, stage, verdicts); }
};

TEST(ElementSpread, StageAndOverallVerdicts)
{
    pair_of_circuits p(3);
    // Stage 1: the second spreads less; stage 2: more; stage 3: equal.
    capacitor(*p.first, 1, 1, 1e-9L);
    capacitor(*p.first, 1, 2, 1e-6L);
    capacitor(*p.second, 1, 1, 1e-8L);
    capacitor(*p.second, 1, 2, 1e-6L);
    capacitor(*p.first, 2, 1, 1e-9L);
    capacitor(*p.first, 2, 2, 2e-9L);
    capacitor(*p.second, 2, 1, 2e-9L);
    capacitor(*p.second, 2, 2, 5e-9L);
    capacitor(*p.first, 3, 4, 3e-9L);
    capacitor(*p.second, 3, 4, 7e-9L);
    // Stage 1 spreads 1000 against 100, stage 2 spreads 2 against 2.5, and single parts in stage 3
    // tie at 1 whatever their values. Overall it is 1000 against 500, so the second wins.
    EXPECT_EQ(p.compare(-1), 2) << "overall: first 1e-9..1e-6, second 2e-9..1e-6";
    EXPECT_EQ(p.verdicts[1], 2);
    EXPECT_EQ(p.verdicts[2], 1);
    EXPECT_EQ(p.verdicts[3], 0);
    EXPECT_EQ(p.verdicts[4], 0) << "entry nbiq + 1 cleared";
    EXPECT_EQ(p.verdicts[5], 7) << "entries past nbiq + 1 untouched";
    EXPECT_EQ(p.compare(2), 1);
    EXPECT_EQ(p.verdicts[0], 0) << "one stage: result[0] only cleared";
}

TEST(ElementSpread, NoQualifyingElementGivesMinusOneForBoth)
{
    pair_of_circuits p(1);
    EXPECT_EQ(p.compare(1), 0);
    EXPECT_EQ(p.compare(-1), 0);
    // Only one circuit with elements: its positive spread exceeds the other's -1.
    capacitor(*p.first, 1, 3, 1e-9L);
    // A lone part has spread 1, so the circuit without parts wins with -1.
    EXPECT_EQ(p.compare(1), 2);
    capacitor(*p.second, 1, 3, 1e-9L);
    capacitor(*p.first, 1, 3, 0);  // a zero value does not count
    EXPECT_EQ(p.compare(1), 1);
}

TEST(ElementSpread, PlainResistorsNeverCountSwitchedOnesDo)
{
    pair_of_circuits p(1);
    capacitor(*p.first, 1, 1, 1.0L);
    capacitor(*p.second, 1, 1, 1.0L);
    resistor(*p.first, 1, 2, 1e6L, 0);
    EXPECT_EQ(p.compare(1), 0) << "ordinary resistor ignored";
    // The same 1e6 now counts against the capacitor of 1, giving 1e6 against 1; the second's 1e7
    // below then turns the verdict round.
    resistor(*p.first, 1, 2, 1e6L, -1);
    EXPECT_EQ(p.compare(1), 2) << "switched capacitor counted";
    resistor(*p.second, 1, 4, 1e7L, 1);
    EXPECT_EQ(p.compare(1), 1);
}

TEST(ElementSpread, CascadeSkipsSlotZero)
{
    pair_of_circuits p(1);
    capacitor(*p.first, 1, 0, 1e-3L);
    capacitor(*p.first, 1, 1, 1e-9L);
    capacitor(*p.second, 1, 1, 1e-9L);
    // Slot 0 still counts here: 1e-3 / 1e-9 = 1e6 against 1. Once casc is set the first circuit is
    // left with one part, and the two tie.
    EXPECT_EQ(p.compare(1), 2);
    p.first->casc = 1;
    EXPECT_EQ(p.compare(1), 0);
}

TEST(ElementSpread, StageZeroAloneAnswersThroughEntryZero)
{
    pair_of_circuits p(2);
    capacitor(*p.first, 0, 0, 1e-9L);
    capacitor(*p.first, 0, 1, 1e-6L);
    capacitor(*p.second, 0, 0, 1e-9L);
    capacitor(*p.second, 0, 1, 1e-8L);
    capacitor(*p.first, 1, 1, 1e-9L);  // other stages are not looked at
    // Stage 0 spreads 1000 in the first circuit and 10 in the second.
    EXPECT_EQ(p.compare(0), 2);
    EXPECT_EQ(p.verdicts[0], 2);
    EXPECT_EQ(p.verdicts[1], 0);
}

TEST(ElementSpread, FinalGainStageJoinsWithAddsum)
{
    pair_of_circuits p(1);
    capacitor(*p.first, 2, 1, 1e-9L);
    capacitor(*p.first, 2, 2, 1e-3L);
    capacitor(*p.second, 2, 1, 1e-9L);
    EXPECT_EQ(p.compare(-1), 0) << "stage 2 = nbiq + 1 only with addsum";
    // The flag is set on the first circuit only. Its 1e6 loses whether the second's stage counts
    // (1) or not (-1).
    p.first->addsum = 1;
    EXPECT_EQ(p.compare(-1), 2);
    EXPECT_EQ(p.verdicts[2], 2);
}

}  // namespace
