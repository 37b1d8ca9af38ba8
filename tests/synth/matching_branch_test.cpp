// The matching-network branch of "Synthesize Filter": the element count, the termination table
// read from the panel's grid, its sort, band and normalisation, the first-element rule, and the
// synthesised networks checked against the closed-form L section and by the impedance they
// present to the source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/matching_controls.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "platform/controls.h"
#include "platform/controls_grids.h"
#include "synth/matching_branch.h"
#include "synth/synthesis_controls.h"
#include "support/ngspice_run.h"

namespace {

constexpr double two_pi = 6.283185307179586;

// ---- the element count ----------------------------------------------------------------------------

struct count_case {
    const char* name;
    int item;
    const char* tele;
    int count;  // 0: refused
    const char* refusal;
};

void PrintTo(const count_case& c, std::ostream* os) { *os << c.name; }

const count_case count_cases[] = {
    {"ItemOne", 0, "", 1, ""},
    {"ItemThree", 2, "77", 3, ""},
    {"FourPlusFour", 3, "4", 4, ""},
    {"FourPlusTwenty", 3, "20", 20, ""},
    {"FourPlusTwentyOne", 3, "21", 0, "Maximum No. of Elements is 20"},
    {"FourPlusZero", 3, "0", 0, "Minimum No. of Elements is 1"},
    {"FourPlusNegative", 3, "-3", 0, "Minimum No. of Elements is 1"},
    {"FourPlusText", 3, "many", 0, "Minimum No. of Elements is 1"},
    // A count past the int range is held at its largest value, never wrapped into 1..20.
    {"FourPlusHuge", 3, "4294967297", 0, "Maximum No. of Elements is 20"},
    {"NoItem", -1, " 6x", 6, ""},
};

class MatchingElementCount : public ::testing::TestWithParam<count_case> {};

TEST_P(MatchingElementCount, TakesTheItemOrTheEditWithinOneToTwenty)
{
    const count_case& c = GetParam();
    int n = -99;
    notice refusal;
    const bool ok = matching_element_count(c.item, c.tele, n, refusal);
    EXPECT_EQ(ok, c.count != 0);
    if (c.count != 0) {
        EXPECT_EQ(n, c.count);
    } else {
        EXPECT_EQ(refusal.title, "Error");
        EXPECT_EQ(refusal.line1, c.refusal);
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, MatchingElementCount, ::testing::ValuesIn(count_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the grid ---------------------------------------------------------------------------------------

class MatchingGrid : public ::testing::Test {
protected:
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TStringGrid* grid = nullptr;
    std::unique_ptr<circuit> c = std::make_unique<circuit>();
    matching_table_form how;
    notice refusal;

    void SetUp() override
    {
        grid = new TStringGrid(form.get());
        grid->SetColCount(5);
        grid->SetRowCount(150);
        how.defaults = {"Inf", "Inf", "0", "0", "Inf", "Inf", "0", "0"};
    }
    void row(int r, std::vector<std::string> cells)
    {
        for (int k = 0; k < 5; ++k) grid->SetCells(k, r, cells[static_cast<std::size_t>(k)]);
    }
    bool read() { return read_matching_table(grid, how, *c, refusal); }
};

TEST_F(MatchingGrid, HertzColumnIsScaledByTwoPi)
{
    how.hertz = true;
    row(1, {"1k", "50", "0", "50", "0"});
    ASSERT_TRUE(read());
    EXPECT_EQ(c->zomega[0], 1000.0L * two_pi);
    EXPECT_EQ(c->wbas, c->zomega[0]);
    EXPECT_EQ(c->ntab, 0);
    // The defaults of a new main window all read 0.
    for (long double v : {c->Lq, c->Cq, c->Lrs, c->Crs, c->Lrp, c->Crp, c->Lx, c->Cx}) EXPECT_EQ(v, 0.0L);
}

struct reactance_case {
    const char* name;
    int form;  // 1 cartesian, 2 parallel
    int kind;  // 0 reactance, 1 inductance, 2 capacitance
    const char* freq;
    const char* a;
    const char* b;
    long double re, im;
};

void PrintTo(const reactance_case& c, std::ostream* os) { *os << c.name; }

const reactance_case reactance_cases[] = {
    {"Inductance1nAt1GHz", 1, 1, "1G", "50", "1n", 50, 6.283185307179586L},
    {"Capacitance1pAt1GHz", 1, 2, "1G", "50", "1p", 50, -159.15494309189535L},
    {"CapacitanceZeroStays", 1, 2, "1G", "50", "0", 50, 0},
    {"ParallelHundredHundred", 2, 0, "1G", "100", "100", 50, 50},
    {"ParallelNoReactance", 2, 0, "1G", "100", "0", 100, 0},
    {"ParallelZeroResistance", 2, 0, "1G", "0", "30", 0, 30},
    {"CartesianAsEntered", 1, 0, "1G", "30", "-40", 30, -40},
};

class MatchingReactance : public MatchingGrid, public ::testing::WithParamInterface<reactance_case> {};

TEST_P(MatchingReactance, SourceBecomesOhms)
{
    const reactance_case& rc = GetParam();
    how.hertz = true;
    how.impedance = rc.form;
    how.reactance_shown = true;
    how.reactance = rc.kind;
    row(1, {rc.freq, rc.a, rc.b, "50", "0"});
    ASSERT_TRUE(read());
    EXPECT_NEAR(static_cast<double>(c->zs[0].re), static_cast<double>(rc.re), 1e-9);
    EXPECT_NEAR(static_cast<double>(c->zs[0].im), static_cast<double>(rc.im), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Forms, MatchingReactance, ::testing::ValuesIn(reactance_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchingGrid, HiddenReactanceFormIsNotApplied)
{
    how.reactance_shown = false;
    how.reactance = 1;
    row(1, {"1000", "50", "2", "50", "3"});
    ASSERT_TRUE(read());
    EXPECT_EQ(c->zs[0].im, 2.0L);
    EXPECT_EQ(c->zl[0].im, 3.0L);
}

struct refusal_case {
    const char* name;
    int form;
    std::vector<std::string> cells;
    const char* line1;
};

void PrintTo(const refusal_case& c, std::ostream* os) { *os << c.name; }

const refusal_case refusal_cases[] = {
    {"PolarLoadAt180Degrees", 0, {"1", "50", "0", "50", "180"}, "Real Part of one of the Load Entries is Negative"},
    {"ParallelNegativeSource", 2, {"1", "-100", "50", "50", "0"},
     "Real Part of one of the Source Entries is Negative"},
    {"BothNegativeShowsTheLoad", 1, {"1", "-1", "0", "-1", "0"}, "Real Part of one of the Load Entries is Negative"},
    {"ZeroFrequency", 1, {"0", "50", "0", "10", "0"}, "One of Your Frequencies is Zero, Negative or not a Number"},
    {"NegativeFrequency", 1, {"-5", "50", "0", "10", "0"},
     "One of Your Frequencies is Zero, Negative or not a Number"},
    {"FrequencyText", 1, {"abc", "50", "0", "10", "0"}, "One of Your Frequencies is Zero, Negative or not a Number"},
    {"EmptyTable", 1, {"", "50", "0", "10", "0"}, "The Termination Table Holds No Frequency"},
    // A cell of a used row is a number as typed: parse_value would read these as 0 or 5.
    {"ImpedanceText", 1, {"1", "50", "0", "25", "abc"}, "Row 1, Column 5: \"abc\" Is Not a Number"},
    {"ImpedanceEmpty", 1, {"1", "", "0", "25", "0"}, "Row 1, Column 2: \"\" Is Not a Number"},
    {"ImpedanceTwoNumbers", 1, {"1", "50", "0", "5 5", "0"}, "Row 1, Column 4: \"5 5\" Is Not a Number"},
    {"FrequencyDanglingExponent", 1, {"1e", "50", "0", "10", "0"},
     "One of Your Frequencies is Zero, Negative or not a Number"},
    // No resistance on either side: no power flows, nothing to match.
    {"ZeroOhmsBothSides", 1, {"1", "0", "0", "0", "0"}, "Load and Source Resistance Cannot Both be 0 or Infinite"},
    {"ReactancesOnly", 1, {"1", "0", "10", "0", "-5"}, "Load and Source Resistance Cannot Both be 0 or Infinite"},
    {"FrequencyBeyondTheRange", 1, {"1e17", "50", "0", "10", "0"}, "Frequencies Must Be Between 6.283 uR/S and 6.283 PR/S"},
};

class MatchingRefusal : public MatchingGrid, public ::testing::WithParamInterface<refusal_case> {};

TEST_P(MatchingRefusal, RefusesWithOneNotice)
{
    const refusal_case& rc = GetParam();
    how.impedance = rc.form;
    row(1, rc.cells);
    EXPECT_FALSE(read());
    EXPECT_EQ(refusal.line1, rc.line1);
}

INSTANTIATE_TEST_SUITE_P(Rows, MatchingRefusal, ::testing::ValuesIn(refusal_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchingGrid, RowsBelowAnEmptyFrequencyAreIgnored)
{
    row(1, {"2", "50", "0", "50", "0"});
    row(2, {"1", "30", "-40", "30", "40"});
    row(4, {"5", "50", "0", "50", "0"});
    ASSERT_TRUE(read());
    EXPECT_EQ(c->ntab, 1);
    EXPECT_EQ(c->wbas, 1.0L);
    // S = 160 + 0j over 2 rows: 160 / 8.
    EXPECT_EQ(c->zbas, 20.0L);
}

TEST_F(MatchingGrid, ImpedanceBaseIsHalfTheMeanParts)
{
    row(1, {"1", "50", "0", "50", "0"});
    ASSERT_TRUE(read());
    EXPECT_EQ(c->zbas, 25.0L);
    row(1, {"1", "30", "-40", "30", "40"});
    ASSERT_TRUE(read());
    EXPECT_EQ(c->zbas, 15.0L);
}

// ---- sort, band and first element -----------------------------------------------------------------

class MatchingChecks : public MatchingGrid {
protected:
    void TearDown() override { bw1 = bw2 = cutfr = 0, bpass = 0; }
};

TEST_F(MatchingChecks, FallingFrequenciesAreSortedWithTheirImpedances)
{
    row(1, {"300", "30", "3", "31", "0"});
    row(2, {"100", "10", "1", "11", "0"});
    row(3, {"200", "20", "2", "21", "0"});
    ASSERT_TRUE(read());
    const long double zbas = c->zbas;
    ASSERT_TRUE(check_matching_table(*c, 4, true, false, refusal));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(c->zomega[k], (k + 1) * 100.0L / 100.0L);
        EXPECT_EQ(c->zs[k].re, (k + 1) * 10.0L / zbas);
        EXPECT_EQ(c->zl[k].re, ((k + 1) * 10.0L + 1) / zbas);
    }
    EXPECT_EQ(bw1, 100.0);
    EXPECT_EQ(bw2, 300.0);
    EXPECT_DOUBLE_EQ(cutfr, std::sqrt(30000.0));
    EXPECT_EQ(bpass, 1);
    EXPECT_EQ(c->nele, 4);
    EXPECT_EQ(c->param.zfseries, 1);
    EXPECT_EQ(c->param.zfshunt, 0);
}

TEST_F(MatchingChecks, RepeatedFrequencyIsRefusedButNotANeighbour)
{
    row(1, {"100", "50", "0", "10", "0"});
    row(2, {"200", "50", "0", "10", "0"});
    row(3, {"100", "50", "0", "20", "0"});
    ASSERT_TRUE(read());
    EXPECT_FALSE(check_matching_table(*c, 2, true, true, refusal));
    EXPECT_EQ(refusal.title, "ERROR!");
    EXPECT_EQ(refusal.line1, "One of Your FrequeNCZies Has Been Entered More Than Once");
    EXPECT_EQ(bpass, 0);

    // Frequencies one bit apart are two frequencies.
    ASSERT_TRUE(read());
    c->zomega[2] = std::nextafter(c->zomega[0], 1e9L);
    EXPECT_TRUE(check_matching_table(*c, 2, true, true, refusal));
}

TEST_F(MatchingChecks, NoFirstElementIsRefusedAfterTheBandIsWritten)
{
    row(1, {"100", "50", "0", "10", "0"});
    ASSERT_TRUE(read());
    EXPECT_FALSE(check_matching_table(*c, 2, false, false, refusal));
    EXPECT_EQ(refusal.line1, "Select 1st Element Series");
    EXPECT_EQ(refusal.line2, "or 1st Element Shunt");
    EXPECT_EQ(bw1, 100.0);
    EXPECT_EQ(bw2, 100.0);
    EXPECT_EQ(cutfr, 100.0);
    EXPECT_EQ(bpass, 1);
}

// ---- the synthesis ----------------------------------------------------------------------------------

// The reactance of element j of a network in real units at w.
long double element_reactance(const circuit& c, int j, long double w)
{
    return c.typ[j] == circuit::inductor ? w * c.siz[j] : -1.0L / (w * c.siz[j]);
}

// The power-wave reflection (Zin - Zs*) / (Zin + Zs) at point k.
double reflection(const circuit& c, int k)
{
    const std::complex<double> zin(static_cast<double>(c.zin[k].re), static_cast<double>(c.zin[k].im));
    const std::complex<double> zs(static_cast<double>(c.zs[k].re), static_cast<double>(c.zs[k].im));
    return std::abs((zin - std::conj(zs)) / (zin + zs));
}

class MatchingRun : public MatchingChecks {
protected:
    TCheckBox* type1 = nullptr;
    TCheckBox* type2 = nullptr;
    TRadioGroup* distrib = nullptr;
    std::unique_ptr<circuit[]> set = std::make_unique<circuit[]>(matching_work_circuits);

    void SetUp() override
    {
        MatchingChecks::SetUp();
        type1 = new TCheckBox(form.get());
        type2 = new TCheckBox(form.get());
        distrib = new TRadioGroup(form.get());
        for (const char* s : {"Discrete", "Broadband"}) distrib->Items()->Add(s);
        distrib->SetItemIndex(0);
        type1->SetChecked(true);
        matching_controls() = matching_window_controls{distrib, type1, type2};
    }
    void TearDown() override
    {
        matching_controls() = matching_window_controls{};
        MatchingChecks::TearDown();
    }
    matching_outcome run(int elements, bool series, bool shunt)
    {
        EXPECT_TRUE(read_matching_table(grid, how, set[0], refusal));
        EXPECT_TRUE(check_matching_table(set[0], elements, series, shunt, refusal));
        return run_matching_synthesis(set.get(), series, shunt);
    }
};

// RS = 50, ZL = 10 + j10 at 1 GHz: the series element next to the load makes it 10 + jY with
// 10 / (100 + Y^2) = 1/50, Y = +-20, so X = +10 or -30; the shunt then cancels the rest,
// -500 / Y ohms. The series-first form has no solution (Re 1/(Y_L + jB) <= 1/G_L = 20 ohm):
// its two candidates are given two elements and fitted, and the best they can reach is
// |G| = (50 - 20) / (50 + 20): they match nothing and are not shown, and their form is named.
TEST_F(MatchingRun, TwoElementsMeetTheClosedForm)
{
    how.hertz = true;
    row(1, {"1G", "50", "0", "10", "10"});
    const matching_outcome out = run(2, true, true);
    const long double w = 1e9L * two_pi;
    EXPECT_EQ(out.count, 2);
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(set[k].nele, 2);
        EXPECT_EQ(set[k].ori[1], 1);
        EXPECT_FALSE(out.shown[static_cast<std::size_t>(k)]);
        EXPECT_TRUE(out.failed[static_cast<std::size_t>(k)]);
        EXPECT_GE(reflection(set[k], 0), 30.0 / 70.0 - 1e-9);
        EXPECT_NEAR(static_cast<double>(set[k].roerr), reflection(set[k], 0), 1e-9);
    }
    EXPECT_EQ(out.failed_forms, std::vector<std::string>{"Series-Shunt"});
    std::vector<long double> series, shunt;
    for (int k = 3; k <= 4; ++k) {
        SCOPED_TRACE(k);
        const circuit& c = set[k];
        ASSERT_TRUE(out.shown[static_cast<std::size_t>(k)]);
        ASSERT_EQ(c.nele, 2);
        EXPECT_EQ(c.ori[1], 0);
        EXPECT_EQ(c.ori[2], 1);
        EXPECT_EQ(c.lzmode, 1);
        EXPECT_EQ(c.index, k);
        shunt.push_back(element_reactance(c, 1, w));
        series.push_back(element_reactance(c, 2, w));
        EXPECT_LT(reflection(c, 0), 1e-6);
        EXPECT_NEAR(static_cast<double>(c.zin[0].re), 50.0, 1e-6);
        EXPECT_NEAR(static_cast<double>(c.zin[0].im), 0.0, 1e-6);
        // The tables are back in ohms and rad/s.
        EXPECT_EQ(c.zs[0].re, 50.0L);
        EXPECT_NEAR(static_cast<double>(c.zomega[0] / w), 1.0, 1e-15);
    }
    std::sort(series.begin(), series.end());
    std::sort(shunt.begin(), shunt.end());
    EXPECT_NEAR(static_cast<double>(series[0]), -30.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(series[1]), 10.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(shunt[0]), -25.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(shunt[1]), 25.0, 1e-9);
}

// The matching panel's example: RS = 50, ZL = 25 - j15 at 100 MHz, two elements. The shunt
// element must sit at the source (RS > RL): Q = sqrt(50/25 - 1) = 1, the series reactance makes
// the load 25 +- j25 (X = 15 +- 25 = 40 or -10 ohms) and the shunt one is -+50 ohms. The
// series-first form cannot reach 50 ohms from 25: its candidates come out as capacitors of no
// value (an open circuit, |rho| = 1) and are not shown; the notice names their form.
TEST_F(MatchingRun, SeriesFirstCannotMatchALowerLoad)
{
    how.hertz = true;
    row(1, {"100M", "50", "0", "25", "-15"});
    const matching_outcome out = run(2, true, true);
    const long double w = 1e8L * two_pi;
    EXPECT_EQ(out.count, 2);
    EXPECT_FALSE(out.shown[1]);
    EXPECT_FALSE(out.shown[2]);
    EXPECT_TRUE(out.failed[1]);
    EXPECT_TRUE(out.failed[2]);
    std::vector<std::pair<long double, long double>> found;  // (shunt, series) reactances
    for (int k = 3; k <= 4; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(out.shown[static_cast<std::size_t>(k)]);
        ASSERT_EQ(set[k].nele, 2);
        EXPECT_EQ(set[k].ori[1], 0);
        found.emplace_back(element_reactance(set[k], 1, w), element_reactance(set[k], 2, w));
        EXPECT_LT(reflection(set[k], 0), 1e-9);
    }
    std::sort(found.begin(), found.end());
    EXPECT_NEAR(static_cast<double>(found[0].first), -50.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(found[0].second), 40.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(found[1].first), 50.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(found[1].second), -10.0, 1e-9);
    const std::optional<notice> n = failed_networks_notice(out);
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(*n, (notice{"NOTICE!", "The Series-Shunt Networks Cannot Match These Terminations",
                          "Only the Networks That Match Are Shown", true}));
}

// With "1st Ele Series" alone nothing that was asked for matches: the command shows no
// network and says which form failed; the forms that were not asked for are not named.
TEST_F(MatchingRun, NoAskedFormMatches)
{
    how.hertz = true;
    row(1, {"100M", "50", "0", "25", "-15"});
    const matching_outcome out = run(2, true, false);
    EXPECT_EQ(out.count, 0);
    EXPECT_EQ(out.failed_forms, std::vector<std::string>{"Series-Shunt"});
    const std::optional<notice> n = failed_networks_notice(out);
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(*n, (notice{"Error!", "No Matching Network Found",
                          "The Series-Shunt Networks Cannot Match These Terminations", true}));
}

// RS = 25, ZL = 10 + j40: both forms exist (10 / (100 + Y^2) = 1/25 has Y^2 = 150, and
// 1/Re(1/ZL) = 170 ohms is above 25). "1st Ele Shunt" alone shows the shunt-first pair only;
// the series-first pair is still built and converted.
TEST_F(MatchingRun, FirstElementBoxesChooseWhatIsShown)
{
    how.hertz = true;
    row(1, {"1G", "25", "0", "10", "40"});
    const matching_outcome out = run(2, false, true);
    EXPECT_EQ(out.count, 2);
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(set[k].nele, 2);
        EXPECT_LT(reflection(set[k], 0), 1e-6);
        EXPECT_EQ(out.shown[static_cast<std::size_t>(k)], set[k].ori[1] == 0);
    }
}

TEST_F(MatchingRun, TeeAndPiAtOnePoint)
{
    how.hertz = true;
    row(1, {"1G", "50", "0", "10", "10"});
    const matching_outcome out = run(3, true, true);
    EXPECT_GT(out.count, 0);
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        if (!out.shown[static_cast<std::size_t>(k)]) continue;
        EXPECT_EQ(set[k].nele, 3);
        EXPECT_EQ(set[k].ori[2], set[k].ori[1] == 1 ? 0 : 1);
        EXPECT_LT(reflection(set[k], 0), 1e-6);
    }
}

TEST_F(MatchingRun, SeveralPointsTakeTheSearchOverTheCheckedForms)
{
    type1->SetChecked(false);
    type2->SetChecked(true);
    row(1, {"1", "50", "0", "10", "5"});
    row(2, {"1.5", "50", "0", "12", "8"});
    const matching_outcome out = run(2, true, false);
    EXPECT_GT(set[1].nele, 0);
    for (int k = 2; k <= 8; ++k) EXPECT_EQ(set[k].nele, -1) << k;
    EXPECT_EQ(out.count, out.shown[1] ? 1 : 0);
    EXPECT_EQ(out.shown[1], set[1].ori[1] == 1);
}

// The netlist of a network between a 1 A AC source at node 1 and the load R + jX at w: the
// simulator's V(1) is the input impedance.
std::string network_netlist(const circuit& c, long double w, complexl load)
{
    char line[160];
    std::string text = "matching network\nI1 0 1 AC 1\n";
    int node = 1, next = 2;
    for (int j = 1; j <= c.nele; ++j) {
        const int to = c.ori[j] == 1 ? next++ : 0;
        std::snprintf(line, sizeof line, "%c%d %d %d %.17Lg\n", c.typ[j] == circuit::inductor ? 'L' : 'C', j, node,
                      to, c.siz[j]);
        text += line;
        if (c.ori[j] == 1) node = to;
    }
    const int mid = next++;
    std::snprintf(line, sizeof line, "RL %d %d %.17Lg\n", node, mid, load.re);
    text += line;
    if (load.im >= 0)
        std::snprintf(line, sizeof line, "LL %d 0 %.17Lg\n", mid, load.im / w);
    else
        std::snprintf(line, sizeof line, "CL %d 0 %.17Lg\n", mid, -1.0L / (load.im * w));
    text += line;
    std::snprintf(line, sizeof line, ".ac lin 1 %.17Lg %.17Lg\n.end\n", w / two_pi, w / two_pi);
    return text + line;
}

// ngspice sees the input impedance the program computed for every shown network, and the
// conjugate source (50 ohm here) for every network that has an exact solution.
TEST_F(MatchingRun, NgspiceSeesTheConjugateSource)
{
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    how.hertz = true;
    row(1, {"1G", "50", "0", "10", "10"});
    for (int elements : {2, 3}) {
        const matching_outcome out = run(elements, true, true);
        ASSERT_GT(out.count, 0);
        for (int k = 1; k <= 4; ++k) {
            if (!out.shown[static_cast<std::size_t>(k)]) continue;
            SCOPED_TRACE(std::to_string(elements) + " elements, candidate " + std::to_string(k));
            const std::string netlist = network_netlist(set[k], set[k].zomega[0], set[k].zl[0]);
            const auto sim = calvera::testing::simulate_nodes(netlist, {1});
            ASSERT_EQ(sim.points.size(), 1u) << sim.log << netlist;
            const std::complex<double> zin = sim.points[0].v[0];
            // Every T and Pi, and the shunt-first L sections, match; the series-first L cannot.
            if (elements == 3 || set[k].ori[1] == 0) { EXPECT_LT(std::abs((zin - 50.0) / (zin + 50.0)), 1e-6) << netlist; }
            EXPECT_NEAR(zin.real(), static_cast<double>(set[k].zin[0].re), 1e-6);
            EXPECT_NEAR(zin.imag(), static_cast<double>(set[k].zin[0].im), 1e-6);
        }
    }
}

// The hourglass is shown for three elements and more, and taken back after the fits; one and
// two elements leave the cursor alone.
std::vector<bool> cursor_calls;
TEST_F(MatchingRun, HourglassOnlyFromThreeElements)
{
    matching_panel.busy_cursor = [](bool on) { cursor_calls.push_back(on); };
    how.hertz = true;
    row(1, {"1G", "50", "0", "10", "10"});
    for (const int elements : {1, 2, 3}) {
        cursor_calls.clear();
        run(elements, true, true);
        if (elements > 2)
            EXPECT_EQ(cursor_calls, (std::vector<bool>{true, false}));
        else
            EXPECT_TRUE(cursor_calls.empty()) << elements;
    }
    matching_panel.busy_cursor = nullptr;
}

// Finite Q: the exact L sections are refined with their kinds kept; the lossy networks still
// come close to the conjugate source, and every element keeps its kind and orientation.
TEST_F(MatchingRun, FiniteQRefinesTheExactNetworks)
{
    how.hertz = true;
    how.defaults[0] = "100";
    how.defaults[1] = "200";
    row(1, {"1G", "50", "0", "10", "10"});
    const matching_outcome out = run(2, false, true);
    EXPECT_EQ(set[1].Lq, 100.0L);
    EXPECT_EQ(set[1].Cq, 200.0L);
    EXPECT_EQ(out.count, 2);
    for (int k = 3; k <= 4; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(set[k].nele, 2);
        EXPECT_EQ(set[k].ori[1], 0);
        EXPECT_EQ(set[k].ori[2], 1);
        EXPECT_LT(reflection(set[k], 0), 0.05);
    }
}

// The lossy element in ohms at w, written out here: an inductor with its series loss wL/Q, a
// capacitor with its parallel loss Q/(wC).
std::complex<double> lossy_element(const circuit& c, int j, double w, double q_ind, double q_cap)
{
    const double v = static_cast<double>(c.siz[j]);
    if (c.typ[j] == circuit::inductor) return {w * v / q_ind, w * v};
    return 1.0 / std::complex<double>(w * v / q_cap, w * v);
}

// The matching panel's example with part Q 20 (inductors) and 200 (capacitors): both shunt-first
// L sections are refined with their kinds kept, shunt L / series C and shunt C / series L, and
// each presents the conjugate of the 50 ohm source through the lossy parts, as a hand analysis of
// the two elements and the load says. Refined from the wrong form the two came out as one
// network shown twice.
TEST_F(MatchingRun, FiniteQKeepsBothShuntFirstSections)
{
    how.hertz = true;
    how.defaults[0] = "20";
    how.defaults[1] = "200";
    row(1, {"100M", "50", "0", "25", "-15"});
    const matching_outcome out = run(2, false, true);
    const double w = 1e8 * two_pi;
    ASSERT_EQ(out.count, 2);
    std::vector<int> first_kinds;
    for (int k = 3; k <= 4; ++k) {
        SCOPED_TRACE(k);
        const circuit& c = set[k];
        ASSERT_TRUE(out.shown[static_cast<std::size_t>(k)]);
        ASSERT_EQ(c.nele, 2);
        ASSERT_EQ(c.ori[1], 0);
        ASSERT_EQ(c.ori[2], 1);
        EXPECT_NE(c.typ[1], c.typ[2]);
        first_kinds.push_back(c.typ[1]);
        const std::complex<double> shunt = lossy_element(c, 1, w, 20, 200);
        const std::complex<double> series = lossy_element(c, 2, w, 20, 200) + std::complex<double>(25, -15);
        const std::complex<double> zin = shunt * series / (shunt + series);
        EXPECT_LT(std::abs((zin - 50.0) / (zin + 50.0)), 1e-4) << zin;
        EXPECT_NEAR(zin.real(), static_cast<double>(c.zin[0].re), 1e-6);
        EXPECT_NEAR(zin.imag(), static_cast<double>(c.zin[0].im), 1e-6);
        // scipy's fsolve on the same two equations: shunt 79.649 nH / series 141.077 pF and
        // shunt 29.387 pF / series 63.734 nH.
        const bool shunt_l = c.typ[1] == circuit::inductor;
        EXPECT_NEAR(static_cast<double>(c.siz[1]), shunt_l ? 79.649e-9 : 29.387e-12, shunt_l ? 0.01e-9 : 0.01e-12);
        EXPECT_NEAR(static_cast<double>(c.siz[2]), shunt_l ? 141.077e-12 : 63.734e-9, shunt_l ? 0.01e-12 : 0.01e-9);
    }
    std::sort(first_kinds.begin(), first_kinds.end());
    EXPECT_EQ(first_kinds, (std::vector<int>{circuit::capacitor, circuit::inductor}));
}

// Twenty points, four elements over a band: the fitted network reflects less than the bare
// mismatch between the source and the load.
TEST_F(MatchingRun, BroadbandFitLowersTheReflection)
{
    distrib->SetItemIndex(1);
    for (int r = 1; r <= 20; ++r) {
        const double f = 1.0 + 0.05 * (r - 1);
        row(r, {std::to_string(f), "50", "0", "10", std::to_string(10.0 * f)});
    }
    const matching_outcome out = run(4, false, true);
    ASSERT_GT(out.count, 0);
    auto bare = std::make_unique<circuit>(set[1]);
    bare->nele = 0;
    bare->reflection_rms_error();
    for (int k = 1; k <= 4; ++k)
        if (out.shown[static_cast<std::size_t>(k)]) { EXPECT_LT(set[k].roerr, bare->roerr) << k; }
}

}  // namespace
