// Part numbers of the resistors and capacitors of active stages.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "active/records.h"

namespace {

struct part {
    int position;
    bool resistor;        // else a capacitor
    long double value;    // resistor value (capacitors: 1)
    int switched;         // iRpos of a resistor
};

struct numbering_case {
    const char* name;
    std::vector<part> parts;
    std::vector<int> r_numbers;  // Rnum of positions 0..5
    std::vector<int> c_numbers;  // Cnum of positions 0..5
};

void PrintTo(const numbering_case& c, std::ostream* os) { *os << c.name; }

class PartNumbering : public ::testing::TestWithParam<numbering_case> {};

TEST_P(PartNumbering, NumbersThePresentParts)
{
    const numbering_case& c = GetParam();
    auto s = std::make_unique<astage>();
    for (const part& p : c.parts) {
        if (p.resistor) {
            s->Rpres[p.position] = 1;
            s->R[p.position] = p.value;
            s->iRpos[p.position] = p.switched;
        } else {
            s->Cpres[p.position] = 1;
        }
    }
    for (int round = 0; round < 2; ++round) {  // numbering twice gives the same numbers
        s->number_parts();
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(s->Rnum[i], c.r_numbers[static_cast<std::size_t>(i)]) << "R" << i << " round " << round;
            EXPECT_EQ(s->Cnum[i], c.c_numbers[static_cast<std::size_t>(i)]) << "C" << i << " round " << round;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PartNumbering,
    ::testing::Values(
        numbering_case{"shared_number", {{0, true, 1e3L, 0}, {0, false, 1, 0}, {3, true, 2e3L, 0}},
                       {1, -1, -1, 2, -1, -1}, {1, -1, -1, -1, -1, -1}},
        numbering_case{"zero_valued_resistor_gets_none", {{1, true, 0, 0}, {1, false, 1, 0}, {2, true, 5, 0}},
                       {-1, -1, 2, -1, -1, -1}, {-1, 1, -1, -1, -1, -1}},
        numbering_case{"switched_resistor_does_not_share", {{0, true, 1, 1}, {0, false, 1, 0}, {4, false, 1, 0}},
                       {1, -1, -1, -1, -1, -1}, {2, -1, -1, -1, 3, -1}},
        numbering_case{"negative_phase_also_switched", {{2, true, 1, -1}, {2, false, 1, 0}},
                       {-1, -1, 1, -1, -1, -1}, {-1, -1, 2, -1, -1, -1}},
        numbering_case{"capacitors_alone", {{0, false, 1, 0}, {5, false, 1, 0}},
                       {-1, -1, -1, -1, -1, -1}, {1, -1, -1, -1, -1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PartNumbering, AbsentPartsKeepTheirEarlierNumbers)
{
    auto s = std::make_unique<astage>();
    s->Rpres[2] = 1;
    s->number_parts();
    EXPECT_EQ(s->Rnum[2], 1);
    s->Rpres[2] = 0;
    s->Rpres[7] = 1;
    s->number_parts();
    EXPECT_EQ(s->Rnum[2], 1) << "readers look at the presence flags first";
    EXPECT_EQ(s->Rnum[7], 1);
}

TEST(PartNumbering, CircuitNumbersStagesZeroToNbiqAndTheGainStageOnlyWithAddsum)
{
    auto a = std::make_unique<Actcir>();
    a->nbiq = 2;
    for (int k = 0; k <= 4; ++k) a->stages[k].Cpres[1] = 1;
    a->number_parts();
    for (int k = 0; k <= 2; ++k) EXPECT_EQ(a->stages[k].Cnum[1], 1) << k;
    EXPECT_EQ(a->stages[3].Cnum[1], -1) << "addsum clear: stage nbiq + 1 untouched";
    a->addsum = 1;
    a->number_stage_parts(-1);
    EXPECT_EQ(a->stages[3].Cnum[1], 1);
    EXPECT_EQ(a->stages[4].Cnum[1], -1);
    a->number_stage_parts(4);
    EXPECT_EQ(a->stages[4].Cnum[1], 1);
    a->number_stage_parts(104);  // no such stage: nothing happens
    a->nbiq = 103;               // a count that reaches the last stage: nbiq + 1 is skipped
    a->number_parts();
    EXPECT_EQ(a->stages[103].Cnum[0], -1);
}

}  // namespace
