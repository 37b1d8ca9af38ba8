// The switched-capacitor page's transformations ("Bilinear", "Matched Z", "Imp Invar",
// "Step Invar", "Imp Mod", "Step Mod") through "Synthesize Filter": a high pass or band stop by an
// invariant form is refused as on the digital page (its sampled response folds back over the
// band), and a low or band pass whose sampled response departs from the design by more than
// 0.5 dB over its pass band at the typed switch rate is refused with the figure; what is built
// is the textbook image of the design.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "active/records.h"
#include "design/design_state.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "ui/dialogs/error_box.h"
#include "ui/main_window/result_windows.h"
#include "../main_window/passing_notice_sink.h"
#include "../ui_test_support.h"

namespace switched_cap_sampled_test_file {

void pick(TRadioGroup* g, const char* item) {
    const int i = g->Items()->IndexOf(item);
    ASSERT_GE(i, 0) << item;
    g->SetItemIndex(i);
}
TEdit* edit(const char* name) { return dynamic_cast<TEdit*>(Main->FindComponent(name)); }
void type(const char* name, const char* text) { edit(name)->SetText(text); }

class SwitchedCapSampled : public ShownMainWindowTest {
protected:
    void SetUp() override {
        ShownMainWindowTest::SetUp();
        before_ = current_notice_sink();
        install_notice_box();
        sink_ = std::make_unique<passing_notice_sink>();
    }
    void TearDown() override {
        sink_.reset();
        set_notice_sink(before_);
        ShownMainWindowTest::TearDown();
    }
    // A fifth-order 0.5 dB Chebyshev I design at 10 kHz (band designs 4 kHz wide about it) typed
    // into the page, the transformation chosen, and "Synthesize Filter" clicked.
    void synthesize(const char* cls, const char* form, const char* rate) {
        pick(Main->FilImp, "SwCap");
        Application()->ProcessMessages();
        pick(Main->HiLoPass, cls);
        Application()->ProcessMessages();
        pick(Main->FilType, type_);
        Application()->ProcessMessages();
        type("Order", "5");
        type("Ripple", "0.5");
        type("Srate", rate);
        type("F1", "10k");
        if (std::string(cls) == "Band Pass" || std::string(cls) == "Band Stop") type("F2", "4k");
        if (std::string(type_) != "Chebyshev I") type("F3", "1.5");
        pick(Main->SwDigital, form);
        Application()->ProcessMessages();
        sink_->notices.clear();
        Main->DrawSwitch->Click();
        Application()->ProcessMessages();
    }
    TCirAct* shown() const {
        TCirAct* w = Main->ScCascadeWindow().get();
        return w != nullptr && w->Visible() ? w : nullptr;
    }
    // What "Synthesize Filter" gave: no notice and the circuit window (closed again) when line1
    // is null; otherwise no window and one notice whose first line starts with line1 (and whose
    // second is line2, when given), shown in the strip.
    void expect_outcome(const char* line1, const char* line2) {
        std::string all;
        for (const notice& n : sink_->notices) all += "[" + n.line1 + " / " + n.line2 + "] ";
        if (line1 == nullptr) {
            EXPECT_TRUE(sink_->notices.empty()) << all;
            TCirAct* w = shown();
            ASSERT_NE(w, nullptr) << all;
            w->Close();
            Application()->ProcessMessages();
            return;
        }
        EXPECT_EQ(shown(), nullptr);
        ASSERT_EQ(sink_->notices.size(), 1u) << all;
        EXPECT_EQ(sink_->notices[0].line1.rfind(line1, 0), 0u) << all;
        if (line2 != nullptr) { EXPECT_EQ(sink_->notices[0].line2, line2) << all; }
        ASSERT_TRUE(Main->ErrorMemo->Visible());
        EXPECT_NE(Main->ErrorMemo->Lines()->Strings(0).find(line1), std::string::npos);
    }
    // The changes a refusal's advice names were tried: at the switch rate it names the design is
    // built, and "Use Bilinear" is named exactly when the bilinear design at the typed rate is.
    void expect_named_changes_built(const char* cls, const char* form, const char* rate, const std::string& advice) {
        SCOPED_TRACE(advice);
        const std::string raise = "Raise the Switch Rate to ";
        const bool bilinear = advice.find("Use Bilinear") != std::string::npos;
        const bool named = advice.rfind(raise, 0) == 0;
        ASSERT_TRUE(named || advice == "Use Bilinear" || advice == "No Higher Switch Rate Nor Bilinear Holds It");
        if (named) {
            const std::size_t end = advice.find(" or ");
            const long double to = parse_value(advice.substr(raise.size(), end == std::string::npos ? end : end - raise.size()));
            ASSERT_GT(to, parse_value(rate));
            synthesize(cls, form, std::to_string(static_cast<double>(to)).c_str());
            expect_outcome(nullptr, nullptr);
        }
        synthesize(cls, "Bilinear", rate);
        const bool built = sink_->notices.empty() && shown() != nullptr;
        EXPECT_EQ(built, bilinear);
        if (shown() != nullptr) {
            shown()->Close();
            Application()->ProcessMessages();
        }
    }
    // A bilinear refusal's changes tried: at the switch rate it names the design is built with the
    // prewarping as typed, and "Prewarp" is named exactly when the prewarped design at the typed
    // rate is built.
    void expect_bilinear_changes_built(const char* cls, const char* rate, const std::string& advice) {
        SCOPED_TRACE(advice);
        const bool warped = Main->SwAlias->Checked();
        const std::string raise = "Raise the Switch Rate to ";
        const std::string none = warped ? "No Higher Switch Rate Holds It" : "No Higher Switch Rate Nor Prewarping Holds It";
        const bool named = advice.rfind(raise, 0) == 0;
        ASSERT_TRUE(named || (!warped && advice == "Prewarp") || advice == none);
        if (named) {
            const std::size_t end = advice.find(" or ");
            const long double to = parse_value(advice.substr(raise.size(), end == std::string::npos ? end : end - raise.size()));
            ASSERT_GT(to, parse_value(rate));
            synthesize(cls, "Bilinear", std::to_string(static_cast<double>(to)).c_str());
            expect_outcome(nullptr, nullptr);
        }
        if (warped) return;
        Main->SwAlias->SetChecked(true);
        Application()->ProcessMessages();
        synthesize(cls, "Bilinear", rate);
        const bool built = sink_->notices.empty() && shown() != nullptr;
        EXPECT_EQ(built, advice == "Prewarp" || advice.find(" or Prewarp") != std::string::npos);
        if (shown() != nullptr) {
            shown()->Close();
            Application()->ProcessMessages();
        }
        Main->SwAlias->SetChecked(false);
        Application()->ProcessMessages();
    }
    NoticeSink* before_ = nullptr;
    std::unique_ptr<passing_notice_sink> sink_;
    const char* type_ = "Chebyshev I";  // the filter type `synthesize` chooses
};

constexpr const char* folds = "Impulse and Step Invariant Transformations";

struct row {
    const char* cls;
    const char* form;
    const char* rate;
    const char* line1;  // the start of the one notice; nullptr: built
};

// The departures named are tools/sampled_transform_departure.py's (scipy) for the same design:
// step invariant 0.63 dB and matched Z 3.30 dB at 48 kHz, impulse invariant 0.84 dB at 22 kHz.
const row rows[] = {
    {"High Pass", "Imp Invar", "48k", folds},
    {"High Pass", "Step Invar", "48k", folds},
    {"High Pass", "Imp Mod", "48k", folds},
    {"High Pass", "Step Mod", "48k", folds},
    {"Band Stop", "Imp Invar", "48k", folds},
    {"Band Stop", "Step Mod", "48k", folds},
    {"Low Pass", "Step Invar", "48k", "Step Invariance Misses the Design by 0.63 dB at "},
    {"Low Pass", "Matched Z", "48k", "Matched Z Misses the Design by 3.30 dB at "},
    {"Low Pass", "Imp Invar", "22k", "Impulse Invariance Misses the Design by 0.84 dB at "},
    {"Low Pass", "Imp Invar", "48k", nullptr},
    {"Low Pass", "Imp Invar", "200k", nullptr},
    {"Low Pass", "Step Invar", "200k", nullptr},
    {"Band Pass", "Imp Invar", "48k", nullptr},
    {"High Pass", "Matched Z", "48k", nullptr},
    {"High Pass", "Bilinear", "48k", nullptr},
    {"Low Pass", "Bilinear", "22k", nullptr},
};

TEST_F(SwitchedCapSampled, EachTransformationIsBuiltOrRefusedWithWhy) {
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.cls) + " by " + r.form + " at " + r.rate);
        synthesize(r.cls, r.form, r.rate);
        // The strip shows the reason.
        expect_outcome(r.line1, nullptr);
        if (r.line1 != nullptr && r.line1 != folds && !sink_->notices.empty())
            expect_named_changes_built(r.cls, r.form, r.rate, sink_->notices[0].line2);
    }
}

// The circuits built are the textbook images of the design, compared in shape (the levels taken
// relative to the first frequency) with scipy: the impulse-invariant forms with
// T sum r_i z / (z - exp(p_i T)) from the residues of cheby1(5, 0.5, ..., analog=True)
// (tools/sampled_transform_departure.py --levels), the bilinear band pass with
// cheby1(5, 0.5, [8198.04, 12198.04], 'bandpass', fs=48e3), whose edges are prewarped as here.
TEST_F(SwitchedCapSampled, EachCircuitBuiltIsTheTextbookImageOfTheDesign) {
    struct shape_row {
        const char* cls;
        const char* form;
        double f[7];
        double scipy_db[7];
    };
    const shape_row rows[] = {
        {"Low Pass", "Imp Invar", {1e3, 5e3, 8e3, 10e3, 12e3, 15e3, 20e3},
         {-0.120241, -0.131335, -0.497383, -0.497950, -12.158693, -26.671011, -42.584076}},
        {"Band Pass", "Imp Invar", {10e3, 5e3, 8e3, 9e3, 11e3, 12e3, 15e3},
         {0.000004, -71.518213, -7.295560, -0.065832, -0.191787, -0.113602, -44.079830}},
        {"Band Pass", "Bilinear", {10e3, 5e3, 8e3, 9e3, 11e3, 12e3, 15e3},
         {-0.054119, -66.861636, -6.421805, -0.007328, -0.349913, -0.190123, -53.326009}},
    };
    for (const shape_row& r : rows) {
        SCOPED_TRACE(std::string(r.cls) + " by " + r.form);
        synthesize(r.cls, r.form, "48k");
        for (const notice& n : sink_->notices) ADD_FAILURE() << n.line1 << " / " << n.line2;
        TCirAct* w = shown();
        ASSERT_NE(w, nullptr);
        Actcir a = w->Current();
        const double first = 20 * std::log10(static_cast<double>(abs(a.response_at(2 * M_PI * r.f[0]))));
        for (int i = 1; i < 7; ++i) {
            const double got = 20 * std::log10(static_cast<double>(abs(a.response_at(2 * M_PI * r.f[i])))) - first;
            EXPECT_NEAR(got, r.scipy_db[i] - r.scipy_db[0], 2e-3) << r.f[i] << " Hz";
        }
        w->Close();
        Application()->ProcessMessages();
    }
}

// "Min Cap Spread" tries every transformation and keeps the one whose capacitors spread least:
// the forms refused at this rate take no part, and their refusals are no notice of the search.
// At 48 kHz the low pass keeps "Bilinear" or "Imp Invar" (matched Z and the step forms miss the
// design by 0.6 to 3.3 dB, the modified impulse form by 3.3 dB), the high pass "Bilinear" or
// "Matched Z" (the invariant forms fold it back).
TEST_F(SwitchedCapSampled, MinCapSpreadChoosesAmongTheFormsThatMeetTheDesign) {
    struct spread_row {
        const char* cls;
        int allowed[2];  // the SwDigital items that may be kept
    };
    for (const spread_row& r : {spread_row{"Low Pass", {0, 2}}, spread_row{"High Pass", {0, 1}}}) {
        SCOPED_TRACE(r.cls);
        Main->MinCap->SetChecked(true);
        Application()->ProcessMessages();
        synthesize(r.cls, "Bilinear", "48k");
        for (const notice& n : sink_->notices) ADD_FAILURE() << n.line1 << " / " << n.line2;
        TCirAct* w = shown();
        ASSERT_NE(w, nullptr);
        const int kept = Main->SwDigital->ItemIndex();
        EXPECT_TRUE(kept == r.allowed[0] || kept == r.allowed[1]) << kept;
        w->Close();
        Application()->ProcessMessages();
    }
}

// An elliptic or Chebyshev II design states its stop-band attenuation; the page's G(z) must keep
// it, less 0.5 dB, from the typed stop edge up to half the switch rate. The figures are
// tools/sampled_stop_band_check.py's (scipy's ellip and cheby2 of order 5, 0.5 dB, stop ratio
// 1.5, sampled as the page does): impulse invariant elliptic low pass at 48 kHz 35.23 dB at its
// 15 kHz stop edge where 50.61 dB is designed; matched Z Chebyshev II at 100 kHz 34.27 dB at
// 50 kHz where 35.78 dB; the bilinear band pass at 48 kHz (edges prewarped) 42.19 dB at its
// 7.44 kHz lower stop edge. The bilinear low pass keeps 50.61 dB and is built.
TEST_F(SwitchedCapSampled, StopBandsThatMissTheirDesignAreRefusedWithTheLevelAndWhere) {
    struct stop_row {
        const char* type;
        const char* cls;
        const char* form;
        const char* rate;
        const char* line1;  // nullptr: built
        const char* line2;
        bool tried;  // line2 is followed by the advice of changes tried
        bool unwarped = false;  // "Prewarp" unchecked
    };
    const stop_row rows[] = {
        {"Elliptic", "Low Pass", "Imp Invar", "48k", "Impulse Invariance Holds the Stop Band to 35.22 dB at 15 KHz",
         "Where 50.61 dB Is Designed: ", true},
        {"Chebyshev II", "Low Pass", "Matched Z", "100k", "Matched Z Holds the Stop Band to 34.27 dB at 50 KHz",
         "Where 35.78 dB Is Designed: ", true},
        {"Elliptic", "Band Pass", "Bilinear", "48k", "The Bilinear Transformation Holds the Stop Band to 42.16 dB at 7.44 KHz",
         "Where 50.61 dB Is Designed: ", true},
        {"Elliptic", "High Pass", "Bilinear", "48k", "The Bilinear Transformation Holds the Stop Band to 37.5",
         "Where 50.61 dB Is Designed: ", true, true},
        {"Elliptic", "Low Pass", "Bilinear", "48k", nullptr, nullptr, false},
        {"Elliptic", "High Pass", "Bilinear", "48k", nullptr, nullptr, false},
    };
    for (const stop_row& r : rows) {
        SCOPED_TRACE(std::string(r.type) + " " + r.cls + " by " + r.form + " at " + r.rate);
        pick(Main->FilImp, "SwCap");
        Application()->ProcessMessages();
        type_ = r.type;
        Main->SwAlias->SetChecked(!r.unwarped);
        Application()->ProcessMessages();
        synthesize(r.cls, r.form, r.rate);
        expect_outcome(r.line1, r.tried ? nullptr : r.line2);
        if (!r.tried || sink_->notices.empty()) continue;
        const std::string line2 = sink_->notices[0].line2;
        ASSERT_EQ(line2.rfind(r.line2, 0), 0u) << line2;
        const std::string advice = line2.substr(std::string(r.line2).size());
        if (std::string(r.form) == "Bilinear")
            expect_bilinear_changes_built(r.cls, r.rate, advice);
        else
            expect_named_changes_built(r.cls, r.form, r.rate, advice);
    }
}

}  // namespace switched_cap_sampled_test_file
