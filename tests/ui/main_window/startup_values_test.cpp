// The design values the main window takes from its controls at creation, and the first
// rebuild of the controls at the first activation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "numeric/number_text.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "refresh_test_support.h"

namespace {

class StartupValuesTest : public PermanentFormsTest {
protected:
    void SetUp() override {
        PermanentFormsTest::SetUp();
        reset_refresh_globals();
        zero_all();
        create_permanent_forms();
        m = Main;
    }
    void TearDown() override {
        reset_refresh_globals();
        PermanentFormsTest::TearDown();
    }
    // Every value the derivation writes, to 0, so that each check sees its own result.
    static void zero_all() {
        cutfr = bw = bw1 = bw2 = 0;
        rgvalue = rlvalue = 0;
        TRg = TRl = 0;
        norder = 0;
        sample_interval = 0;
        lhz = stcut = 0;
        passf = passfhi = 0;
        stopfreq = 0;
        stopdb = stopdbhi = 0;
        entered_centre = 0;
    }
    static void set_text(TControl* c, const std::string& t) {
        controls_updating = 1;
        c->SetText(t);
        controls_updating = 0;
    }
    static void select(TRadioGroup* g, const std::string& t) {
        controls_updating = 1;
        g->SetItemIndex(g->Items()->IndexOf(t));
        controls_updating = 0;
    }
    TMain* m = nullptr;
};

TEST_F(StartupValuesTest, TheBuiltInControlsGiveA1GHzLowPassOf50Ohms) {
    const long double eps = std::numeric_limits<long double>::epsilon();
    EXPECT_EQ(lhz, 1);  // "Hertz"
    EXPECT_EQ(lopas, 1);
    EXPECT_EQ(bpass, 0);
    EXPECT_EQ(norder, 5);
    EXPECT_EQ(rgvalue, 50);
    EXPECT_EQ(rlvalue, 50);
    EXPECT_EQ(TRg, 50);
    EXPECT_EQ(TRl, 50);
    EXPECT_NEAR(cutfr, static_cast<double>(two_pi * 1e9), static_cast<double>(8 * eps * two_pi * 1e9));
    EXPECT_EQ(entered_centre, cutfr);
    EXPECT_EQ(stcut, 1);
    EXPECT_EQ(dbcut, static_cast<double>(half_power_db));
    EXPECT_FALSE(lfrinv);
    // A ratio of 1.2 for a low pass: the stop band at 1.2 times the cut-off.
    EXPECT_EQ(lpass, 1);
    const double deps = std::numeric_limits<double>::epsilon();
    EXPECT_NEAR(static_cast<double>(passf), 1.2, 4 * deps * 1.2);
    EXPECT_NEAR(stopfreq, 1.2 * cutfr, 4 * deps * 1.2 * cutfr);
    EXPECT_EQ(stopdb, 60);
    EXPECT_DOUBLE_EQ(sample_interval, 1e-10);  // "10G"
    // The band of a low pass: the centre and the width give the edges, bw1 * bw2 = cutfr^2.
    EXPECT_NEAR(bw1 * bw2, cutfr * cutfr, 8 * std::numeric_limits<double>::epsilon() * cutfr * cutfr);
    EXPECT_NEAR(bw2 - bw1, bw, 8 * std::numeric_limits<double>::epsilon() * bw2);
}

TEST_F(StartupValuesTest, AnOpenLoadIsAVeryLargeResistance) {
    set_text(m->LoadResistor, "0");
    m->DeriveDesignGlobals();
    EXPECT_EQ(rlvalue, 50 * 1e15);
}

TEST_F(StartupValuesTest, CornerFrequenciesGiveTheGeometricCentre) {
    select(m->HiLoPass, "Band Pass");
    select(m->BWcorners, "Corner Freqs");
    set_text(m->F1, "1G");
    set_text(m->F2, "4G");
    m->DeriveDesignGlobals();
    EXPECT_EQ(bpass, 1);
    const double two_pi_d = static_cast<double>(two_pi);
    EXPECT_NEAR(cutfr, 2e9 * two_pi_d, 8 * std::numeric_limits<double>::epsilon() * 2e9 * two_pi_d);
    EXPECT_NEAR(bw, 3e9 * two_pi_d, 8 * std::numeric_limits<double>::epsilon() * 3e9 * two_pi_d);
}

// The cut-off is the frequency of the entered period for the time-domain types only, told by the
// type code. A "Raised Cos" design keeps its frequency (its item follows "Custom" in the list,
// which an item-index rule would take for a time-domain type and invert).
struct cutoff_case {
    const char* type;
    const char* f1;
    bool time;
    double cutoff;  // rad/s
};

void PrintTo(const cutoff_case& c, std::ostream* os) { *os << c.type; }

class StartupCutoff : public StartupValuesTest, public ::testing::WithParamInterface<cutoff_case> {};

TEST_P(StartupCutoff, TimeDomainTypesOnly) {
    select(m->FilType, GetParam().type);
    set_text(m->F1, GetParam().f1);
    m->DeriveDesignGlobals();
    EXPECT_EQ(lfrinv, GetParam().time);
    EXPECT_EQ(lfrinvp, GetParam().time);
    const double expected = GetParam().cutoff;
    EXPECT_NEAR(cutfr, expected, 16 * std::numeric_limits<double>::epsilon() * expected);
}

INSTANTIATE_TEST_SUITE_P(
    Types, StartupCutoff,
    ::testing::Values(cutoff_case{"Butterworth", "1G", false, 1e9 * static_cast<double>(two_pi)},
                      cutoff_case{"Custom", "1G", false, 1e9 * static_cast<double>(two_pi)},
                      cutoff_case{"Raised Cos", "1G", false, 1e9 * static_cast<double>(two_pi)},
                      // A period of 1 ns is a frequency of 1 GHz.
                      cutoff_case{"Matched", "1n", true, 1e9 * static_cast<double>(two_pi)},
                      cutoff_case{"Delay", "2n", true, 0.5e9 * static_cast<double>(two_pi)}),
    [](const auto& info) {
        std::string n = info.param.type;
        n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
        return n;
    });

// With "Complex Terminate" ticked the start-up takes the source from its grid at the cut-off.
TEST_F(StartupValuesTest, ComplexSourceFromItsGridAtTheCutOff) {
    controls_updating = 1;
    m->ComplexCir->SetChecked(true);
    controls_updating = 0;
    select(m->ZdefCirRS, "Cartesian");
    select(m->ZdefCirRL, "Real");
    select(m->RadHz, "Rad/Sec");
    set_text(m->F1, "1500");
    for (int r = 1; r <= 2; ++r) {
        m->ZgridCirRS->SetCells(0, r, r == 1 ? "1000" : "2000");
        m->ZgridCirRS->SetCells(1, r, r == 1 ? "50" : "100");
        m->ZgridCirRS->SetCells(2, r, r == 1 ? "0" : "100");
    }
    m->DeriveDesignGlobals();
    EXPECT_NEAR(rgvalue, std::hypot(75.0, 50.0), 1e-9);
    EXPECT_EQ(rlvalue, 50);  // "Real" load: the resistor edit
}

// "Pass Band Def" shows "Center Freq" from the start, and the band edits are read that way: the
// first switch to corners gives the corners of centre 1 GHz and width 200 MHz, and switching
// back gives the same centre and width again.
TEST_F(StartupValuesTest, FirstSwitchToCornersKeepsTheBand) {
    EXPECT_EQ(m->BWcorners->ItemIndex(), 0);
    EXPECT_EQ(cenfreq, 1);
    m->FormActivate(m);
    m->HiLoPass->SetItemIndex(m->HiLoPass->Items()->IndexOf("Band Pass"));
    ASSERT_EQ(bpass, 1);
    ASSERT_EQ(parse_value(m->F1->Text()), 1e9L);
    ASSERT_EQ(parse_value(m->F2->Text()), 200e6L);
    auto near_4_digits = [](long double actual, long double expected) {
        return std::fabs(actual - expected) <= 5e-4L * expected;
    };
    const long double upper = (std::sqrt(200e6L * 200e6L + 4 * 1e9L * 1e9L) + 200e6L) / 2;
    m->BWcorners->SetItemIndex(m->BWcorners->Items()->IndexOf("Corner Freqs"));
    EXPECT_TRUE(near_4_digits(parse_value(m->F1->Text()), 1e18L / upper)) << m->F1->Text();
    EXPECT_TRUE(near_4_digits(parse_value(m->F2->Text()), upper)) << m->F2->Text();
    m->BWcorners->SetItemIndex(m->BWcorners->Items()->IndexOf("Center Freq"));
    EXPECT_TRUE(near_4_digits(parse_value(m->F1->Text()), 1e9L)) << m->F1->Text();
    EXPECT_TRUE(near_4_digits(parse_value(m->F2->Text()), 200e6L)) << m->F2->Text();
}

TEST_F(StartupValuesTest, TheFirstActivationRebuildsTheControlsAndEndsTheStartUp) {
    EXPECT_EQ(layout_updating, 1);
    EXPECT_EQ(shown_type, 2);  // as the reset left it
    select(m->FilType, "Elliptic");
    m->FormActivate(m);
    EXPECT_EQ(layout_updating, 0);
    EXPECT_EQ(design_busy, 0);
    EXPECT_EQ(shown_type, 6);
    EXPECT_TRUE(m->StopBand->Visible());
    // The finite 50-ohm source keeps the diplexer classes.
    EXPECT_EQ(m->HiLoPass->Items()->Count(), 6);
    // Later activations only recolour.
    select(m->FilType, "Butterworth");
    m->FormActivate(m);
    EXPECT_EQ(shown_type, 6);
}

// The first activation also marks the nine lumped circuits as holding default data, lets the
// colour page read the colours file again, and releases and refills the distributed topology
// list that a design file held: a list left with a stale item shows the class's topologies.
TEST_F(StartupValuesTest, TheFirstActivationMarksTheCircuitsAndRefillsTheTopologyList) {
    for (circuit& c : cir) c.defdat = 0;
    colours_loaded = true;
    topology_fill_hold = 1;
    m->ETDistribTop->Show();
    m->ETDistribTop->Items()->Clear();
    m->ETDistribTop->Items()->Add("Stale Item");
    m->ETDistribTop->SetItemIndex(0);
    m->FormActivate(m);
    for (int j = 0; j < slot_count; ++j) EXPECT_EQ(cir[j].defdat, 1) << j;
    EXPECT_FALSE(colours_loaded);
    EXPECT_EQ(topology_fill_hold, 0);
    EXPECT_EQ(m->ETDistribTop->Items()->IndexOf("Stale Item"), -1);
    EXPECT_EQ(m->ETDistribTop->Text(), "Lumped Translation");
    EXPECT_GE(m->ETDistribTop->Items()->IndexOf("Stepped Impedance"), 0);  // the low pass's list
    // A later activation leaves the marks alone.
    cir[3].defdat = 0;
    colours_loaded = true;
    m->FormActivate(m);
    EXPECT_EQ(cir[3].defdat, 0);
    EXPECT_TRUE(colours_loaded);
    colours_loaded = false;
}

}  // namespace
