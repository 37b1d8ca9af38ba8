// The magnitude fit ("Custom", "Act S", "Mag Freq") through the real window: every entry that
// shapes the fit (its order, the Q limits, the grid's frequencies and levels, typed as a user
// types them) gives the next "Synthesize Filter" a fit of what the page shows, never the
// prototype fitted before the edit.
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "platform/qt_mirror.h"
#include "ui/circuit_windows/active_window.h"
#include "ui/dialogs/error_box.h"
#include "ui/main_window/result_windows.h"
#include "../main_window/passing_notice_sink.h"
#include "../ui_test_support.h"

namespace magnitude_fit_entries_test_file {

void pick(TRadioGroup* g, const char* item) {
    const int i = g->Items()->IndexOf(item);
    ASSERT_GE(i, 0) << item;
    g->SetItemIndex(i);
    Application()->ProcessMessages();
}

// A third-order Butterworth low pass at 1 GHz as points: -10 log10(1 + f^6), f in GHz.
const char* const butterworth_points[][2] = {{"0.3G", "-0.0031649"}, {"0.6G", "-0.19804"},
                                             {"1G", "-3.0103"},      {"1.5G", "-10.93093"},
                                             {"3G", "-28.63323"},    {"10G", "-60"}};

std::vector<long double> coefficients(const polyl& p) { return {p.co, p.co + p.or + 1}; }

// |G(j w)| of the fitted prototype at w rad/s of the design (normalised to cutfr).
double magnitude_db_at(double hz) {
    const poly2l& g = design_objects().gsproto;
    const std::complex<long double> s(0, 2 * M_PI * hz / cutfr);
    std::complex<long double> n = 0, d = 0;
    for (int k = g.num.or; k >= 0; --k) n = n * s + g.num.co[k];
    for (int k = g.den.or; k >= 0; --k) d = d * s + g.den.co[k];
    return static_cast<double>(20 * std::log10(std::abs(n / d)));
}

struct row {
    const char* name;
    std::function<void()> edit;  // what the user types after the first design
    std::function<void(const std::vector<long double>& first_den)> check;
};

void PrintTo(const row& r, std::ostream* os) { *os << r.name; }

void type(TEdit* e, const char* text) {
    e->SetText(text);
    Application()->ProcessMessages();
}
void type_cell(int col, int r, const char* text) {
    Main->MagGrid->edit_from_view(col, r, text);
    Application()->ProcessMessages();
}

const row rows[] = {
    {"OrderTwo", [] { type(Main->MagOrder, "2"); },
     [](const std::vector<long double>&) { EXPECT_EQ(design_objects().gsproto.den.or, 2); }},
    {"OrderFive", [] { type(Main->MagOrder, "5"); },
     [](const std::vector<long double>&) { EXPECT_EQ(design_objects().gsproto.den.or, 5); }},
    // The list ends at the first frequency of 0: the fit spans 0.3 to 3 GHz, centred at their
    // geometric mean.
    {"LastPointCleared", [] { type_cell(0, 6, "0"); },
     [](const std::vector<long double>&) { EXPECT_NEAR(cutfr, 2 * M_PI * std::sqrt(0.3e9 * 3e9), 1e-3); }},
    // Ask 12 dB down at 1.5 GHz: the fit there follows the new level, away from Butterworth's.
    {"LevelRetyped", [] { type_cell(1, 4, "-20"); },
     [](const std::vector<long double>&) { EXPECT_LT(magnitude_db_at(1.5e9), -12.0); }},
    // The Butterworth pair has Q = 1: a Q limit of 0.6 forbids it, 1.5 as the least Q too.
    {"MaximumQ", [] { type(Main->MaxQ, "0.6"); },
     [](const std::vector<long double>& first) { EXPECT_NE(coefficients(design_objects().gsproto.den), first); }},
    {"MinimumQ", [] { type(Main->MinQ, "1.5"); },
     [](const std::vector<long double>& first) { EXPECT_NE(coefficients(design_objects().gsproto.den), first); }},
};

class MagnitudeFitWindow : public ShownMainWindowTest {
protected:
    void SetUp() override {
        ShownMainWindowTest::SetUp();
        before_ = current_notice_sink();
        install_notice_box();
    }
    void TearDown() override {
        real_time_updates = auto_update = 0;
        set_notice_sink(before_);
        ShownMainWindowTest::TearDown();
    }
    NoticeSink* before_ = nullptr;
};

class MagnitudeFitEntries : public MagnitudeFitWindow, public ::testing::WithParamInterface<row> {};

TEST_P(MagnitudeFitEntries, EachEntryReachesTheNextFit) {
    pick(Main->FilImp, "Active");
    pick(Main->FilType, "Custom");
    pick(Main->CusDef, "Act S");
    pick(Main->Custom, "Mag Freq");
    ASSERT_TRUE(Main->MagGrid->Showing());
    for (int r = 0; r < 6; ++r) {
        Main->MagGrid->SetCells(0, r + 1, butterworth_points[r][0]);
        Main->MagGrid->SetCells(1, r + 1, butterworth_points[r][1]);
    }
    type(Main->MagOrder, "3");
    passing_notice_sink sink;
    Main->DrawActive->Click();
    Application()->ProcessMessages();
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
    ASSERT_EQ(design_objects().gsproto.den.or, 3);
    // The fit of these points is the Butterworth design: 3.01 dB at 1 GHz.
    EXPECT_NEAR(magnitude_db_at(1e9), -3.0103, 1e-3);
    const std::vector<long double> first = coefficients(design_objects().gsproto.den);

    GetParam().edit();
    sink.notices.clear();
    Main->DrawActive->Click();
    Application()->ProcessMessages();
    // The new fit may miss the points (a lower order, a tighter Q): then it is refused for that
    // reason alone, and the prototype fitted is still the one of the new entries.
    for (const notice& n : sink.notices)
        if (n.line1.find("Fit Misses Its Points") == std::string::npos)
            ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
    GetParam().check(first);
}

INSTANTIATE_TEST_SUITE_P(Window, MagnitudeFitEntries, ::testing::ValuesIn(rows),
                         [](const auto& info) { return std::string(info.param.name); });

// A fit that misses its points by more than 1 dB RMS is refused with the deviation it reached;
// the figure is held to the RMS deviation of the fitted prototype's own |G(j w)| from the points,
// worked out here from its coefficients. A fit within it is delivered.
struct miss_row {
    const char* name;
    const char* order;
    const char* max_q;
    bool refused;
};

void PrintTo(const miss_row& r, std::ostream* os) { *os << r.name; }

const miss_row miss_rows[] = {
    {"ThirdOrderFollowsThePoints", "3", "2.0", false},
    {"FourthOrderFollowsThePoints", "4", "2.0", false},
    {"SecondOrderMisses", "2", "2.0", true},
    {"FirstOrderMisses", "1", "2.0", true},
};

class MagnitudeFitMisses : public MagnitudeFitWindow, public ::testing::WithParamInterface<miss_row> {};

double rms_from_points() {
    double sum = 0;
    for (const auto& p : butterworth_points) {
        const double f = std::stod(p[0]) * 1e9, target = std::stod(p[1]);
        const double d = magnitude_db_at(f) - target;
        sum += d * d;
    }
    return std::sqrt(sum / 6);
}

TEST_P(MagnitudeFitMisses, IsRefusedWithTheDeviationReached) {
    const miss_row& r = GetParam();
    pick(Main->FilImp, "Active");
    pick(Main->FilType, "Custom");
    pick(Main->CusDef, "Act S");
    pick(Main->Custom, "Mag Freq");
    for (int k = 0; k < 6; ++k) {
        Main->MagGrid->SetCells(0, k + 1, butterworth_points[k][0]);
        Main->MagGrid->SetCells(1, k + 1, butterworth_points[k][1]);
    }
    type(Main->MaxQ, r.max_q);
    type(Main->MagOrder, r.order);
    passing_notice_sink sink;
    Main->DrawActive->Click();
    Application()->ProcessMessages();
    ASSERT_EQ(design_objects().gsproto.val, 1);
    const double rms = rms_from_points();
    bool window = false;
    for (const auto& w : Main->CirActWindows) window = window || (w && w->Visible());
    if (!r.refused) {
        for (const notice& n : sink.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
        EXPECT_TRUE(window);
        EXPECT_LT(rms, 1.0);
        return;
    }
    EXPECT_FALSE(window);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].title, "Error!");
    const std::string head = std::string("The Order ") + r.order + " Fit Misses Its Points by ";
    ASSERT_EQ(sink.notices[0].line1.rfind(head, 0), 0u) << sink.notices[0].line1;
    const double stated = std::stod(sink.notices[0].line1.substr(head.size()));
    EXPECT_GT(rms, 1.0);
    EXPECT_NEAR(stated, rms, 0.006) << sink.notices[0].line1;
    EXPECT_EQ(sink.notices[0].line2, "Raise the Order or Widen the Q Limits (1 dB RMS at Most)");
}

INSTANTIATE_TEST_SUITE_P(Window, MagnitudeFitMisses, ::testing::ValuesIn(miss_rows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace magnitude_fit_entries_test_file
