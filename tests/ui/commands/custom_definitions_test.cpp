// The Custom type's definitions through the real buttons of every page: "Proto S" and "Act S"
// typed as polynomials in the custom boxes, "Gvals" typed as ladder element values, and "ActZ".
// A row is a page, a definition and what is typed; it ends either in a design that follows the
// entry (its G(s) against scipy's response of the same typed function, its G(z) against scipy's
// bilinear transform, and the netlists of its windows run as written by ngspice against the same
// response; tools/gen_custom_definition_reference.py) or in one notice that says why, with no
// result window.
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "platform/qt_mirror.h"
#include "support/ngspice_run.h"
#include "ui/circuit_windows/active_window.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/dialogs/error_box.h"
#include "ui/graphs/transfer_windows.h"
#include "../ui_test_support.h"

namespace custom_definitions_test_file {

struct custom_definition_row {
    const char* name;
    const char* definition;
    const char* cls;
    std::vector<std::string> num;
    std::vector<std::string> den;
    double magnitude[21];
    std::vector<double> bz;
    std::vector<double> az;
};

#include "custom_definition_reference.inc"

constexpr int points = 21;
// ngspice's grid of the reference table: 10 points a decade from 100 MHz to 10 GHz.
constexpr const char* reference_sweep = ".AC DEC 10 100MEG 10G";

double frequency(int k) { return std::pow(10.0, 8 + k / 10.0); }

const custom_definition_row& reference(const std::string& name) {
    for (const custom_definition_row& r : custom_definition_rows)
        if (r.name == name) return r;
    ADD_FAILURE() << "no reference row " << name;
    return custom_definition_rows[0];
}

// Records every notice and hands it on to the program's notice box.
class passing_sink final : public NoticeSink {
public:
    passing_sink() : previous_(set_notice_sink(this)) {}
    ~passing_sink() override { set_notice_sink(previous_); }
    passing_sink(const passing_sink&) = delete;
    passing_sink& operator=(const passing_sink&) = delete;
    std::vector<notice> notices;
    void show(const notice& n) override {
        notices.push_back(n);
        if (previous_) previous_->show(n);
    }
    void significant_error() override {
        ADD_FAILURE() << "significant error " << ifailpont;
        if (previous_) previous_->significant_error();
    }

private:
    NoticeSink* previous_;
};

void pick(TRadioGroup* g, const std::string& item) {
    const int i = g->Items()->IndexOf(item);
    ASSERT_GE(i, 0) << item;
    g->SetItemIndex(i);
}

template <class Table>
int shown_windows(const Table& windows) {
    int n = 0;
    for (const auto& w : windows)
        if (w.get() != nullptr && w->Visible()) ++n;
    return n;
}

enum class page { lumped, distributed, active, switched_cap, digital };

const char* page_item(page p) {
    switch (p) {
        case page::lumped: return "Lumped";
        case page::distributed: return "Distrib";
        case page::active: return "Active";
        case page::switched_cap: return "SwCap";
        case page::digital: return "Digital";
    }
    return "";
}

TButton* command_of(page p) {
    switch (p) {
        case page::lumped: return Main->DrawCircuit;
        case page::distributed: return Main->DrawTrans;
        case page::active: return Main->DrawActive;
        case page::switched_cap: return Main->DrawSwitch;
        case page::digital: return Main->Zdomain;
    }
    return nullptr;
}

int result_windows() {
    return shown_windows(Main->CirDrawWindows) + shown_windows(Main->CirTlineWindows) +
           shown_windows(Main->CirActWindows) + (GZfunc.get() != nullptr && GZfunc->Visible() ? 1 : 0);
}

// The netlist text with its sweep card replaced by the reference grid's (its transient, which
// nothing here reads, left out); the magnitudes of the output it saves (one node, or the
// difference of two) over that grid. Empty after a fault.
std::vector<double> ngspice_magnitudes(const std::string& netlist, std::string& faults) {
    std::string text;
    std::string out_a, out_b;
    std::istringstream in(netlist);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(".AC ", 0) == 0) line = reference_sweep;
        if (line.rfind(".SAVE ", 0) == 0) {
            std::istringstream words(line.substr(6));
            words >> out_a >> out_b;
        }
        text += line + "\n";
    }
    const auto node = [](const std::string& v) {
        std::string n = v.size() > 3 ? v.substr(2, v.size() - 3) : std::string();
        for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return n.empty() ? n : "v(" + n + ")";
    };
    const calvera::testing::batch_run run = calvera::testing::run_ac_sweep(text);
    if (run.status != 0) {
        faults = "ngspice status " + std::to_string(run.status) + "\n" + run.log;
        return {};
    }
    const calvera::testing::raw_plot* ac = run.plot("AC");
    const auto* f = ac ? ac->vector("frequency") : nullptr;
    const auto* a = ac ? ac->vector(node(out_a)) : nullptr;
    const auto* b = out_b.empty() || !ac ? nullptr : ac->vector(node(out_b));
    if (!f || !a || f->size() != static_cast<std::size_t>(points) || (!out_b.empty() && !b)) {
        faults = "no AC output " + out_a + " " + out_b + "\n" + text;
        return {};
    }
    std::vector<double> m;
    for (int k = 0; k < points; ++k) {
        if (std::abs((*f)[static_cast<std::size_t>(k)].real() / frequency(k) - 1) > 1e-9) faults = "grid differs";
        m.push_back(std::abs((*a)[static_cast<std::size_t>(k)] - (b ? (*b)[static_cast<std::size_t>(k)] : 0.0)));
    }
    return m;
}

// What a row ends with: a design (and how far its windows' netlists are held), or a notice.
struct outcome {
    const char* line1 = nullptr;  // nullptr: a design
    const char* line2 = nullptr;
};
outcome designed() { return {}; }
outcome refused(const char* line1, const char* line2) { return {line1, line2}; }

struct row {
    const char* name;
    page where;
    const char* definition;         // the CusDef item
    const char* reference;          // the reference row typed (and its class)
    const char* form;               // the CusType item
    std::vector<std::string> num;   // typed instead of the reference row's, when not empty
    std::vector<std::string> den;
    outcome expected;
};

void PrintTo(const row& r, std::ostream* os) { *os << r.name; }

constexpr const char* poly_hint = "Enter One Coefficient per Line, Highest Power of s First";
constexpr const char* biquad_hint = "Biquad: the Gain, Then One Section a Line, Highest Power First";
constexpr const char* root_hint = "Root: a Real Root, or Its Real and Imaginary Parts, a Line";
constexpr const char* pole_hint = "Every Pole Must Lie Left of the Imaginary Axis";
constexpr const char* act_s_line1 = "Act S Defines G(s) Only, Without Its Terminations";
constexpr const char* act_s_line2 = "Enter the Prototype as Proto S to Synthesize a Ladder";
constexpr const char* act_z_line1 = "ActZ Defines an FIR Filter by Its Numerator Alone";
constexpr const char* act_z_line2 = "Clear the Denominator Box, or Use Proto S or Act S";

const row rows[] = {
    // ---- typed prototypes on every page ----
    {"LumpedProtoBessel", page::lumped, "Proto S", "ProtoBessel3LowPass", "Poly", {}, {}, designed()},
    {"LumpedProtoBesselHighPass", page::lumped, "Proto S", "ProtoBessel3HighPass", "Poly", {}, {}, designed()},
    {"LumpedProtoElliptic", page::lumped, "Proto S", "ProtoElliptic3LowPass", "Poly", {}, {}, designed()},
    {"DistributedProtoBessel", page::distributed, "Proto S", "ProtoBessel3LowPass", "Poly", {}, {}, designed()},
    {"ActiveProtoBessel", page::active, "Proto S", "ProtoBessel3LowPass", "Poly", {}, {}, designed()},
    {"ActiveProtoBesselHighPass", page::active, "Proto S", "ProtoBessel3HighPass", "Poly", {}, {}, designed()},
    {"ActiveProtoElliptic", page::active, "Proto S", "ProtoElliptic3LowPass", "Poly", {}, {}, designed()},
    {"SwitchedCapProtoBessel", page::switched_cap, "Proto S", "ProtoBessel3LowPass", "Poly", {}, {}, designed()},
    {"DigitalProtoBessel", page::digital, "Proto S", "ProtoBessel3LowPass", "Poly", {}, {}, designed()},
    {"DigitalProtoElliptic", page::digital, "Proto S", "ProtoElliptic3LowPass", "Poly", {}, {}, designed()},
    // ---- G(s) typed as it stands ----
    {"LumpedActS", page::lumped, "Act S", "ActChebyshev2Gain2", "Poly", {}, {}, refused(act_s_line1, act_s_line2)},
    {"DistributedActS", page::distributed, "Act S", "ActChebyshev2Gain2", "Poly", {}, {},
     refused(act_s_line1, act_s_line2)},
    {"ActiveActS", page::active, "Act S", "ActChebyshev2Gain2", "Poly", {}, {}, designed()},
    {"SwitchedCapActS", page::switched_cap, "Act S", "ActChebyshev2Gain2", "Poly", {}, {}, designed()},
    {"DigitalActS", page::digital, "Act S", "ActChebyshev2Gain2", "Poly", {}, {}, designed()},
    // ---- ladder element values on the pages that show "Gvals" ----
    {"LumpedGvals", page::lumped, "Gvals", "GvalsChebyshev3", "Poly", {}, {}, designed()},
    {"DistributedGvals", page::distributed, "Gvals", "GvalsButterworth4", "Poly", {}, {}, designed()},
    {"DistributedGvalsChebyshev", page::distributed, "Gvals", "GvalsChebyshev3", "Poly", {}, {}, designed()},
    {"ActiveGvals", page::active, "Gvals", "GvalsButterworth4", "Poly", {}, {}, designed()},
    {"ActiveGvalsChebyshev", page::active, "Gvals", "GvalsChebyshev3", "Poly", {}, {}, designed()},
    // ---- "ActZ" with a denominator: no G(z) of that kind is designed ----
    {"DigitalActZWithDenominator", page::digital, "ActZ", "ProtoBessel3LowPass", "Poly", {}, {},
     refused(act_z_line1, act_z_line2)},
    {"SwitchedCapActZWithDenominator", page::switched_cap, "ActZ", "ProtoBessel3LowPass", "Poly", {}, {},
     refused(act_z_line1, act_z_line2)},
    // ---- entries that define no function ----
    {"ProtoEmptyNumerator", page::active, "Proto S", "ProtoBessel3LowPass", "Poly", {"", "0"}, {"1", "1"},
     refused("Custom: the Numerator Box Holds No Coefficient Other Than 0", poly_hint)},
    {"ProtoWordInNumerator", page::lumped, "Proto S", "ProtoBessel3LowPass", "Poly", {"1", "abc"}, {"1", "1"},
     refused("Custom: Line 2 of the Numerator Box Is Not a Number", poly_hint)},
    {"ActWordInDenominator", page::digital, "Act S", "ProtoBessel3LowPass", "Poly", {"1"}, {"1", "2x", "1"},
     refused("Custom: Line 2 of the Denominator Box Is Not a Number", poly_hint)},
    {"ProtoConstantDenominator", page::digital, "Proto S", "ProtoBessel3LowPass", "Poly", {"1"}, {"0", "2"},
     refused("Custom: the Denominator Must Be of Order 1 or More", poly_hint)},
    {"ProtoOrderAboveTwenty", page::active, "Proto S", "ProtoBessel3LowPass", "Poly", {"1"},
     std::vector<std::string>(22, "1"),
     refused("Custom: the Denominator Is of Order 21", "Maximum Allowable Order for Analog and IIR Filters is 20")},
    {"ProtoImproper", page::lumped, "Proto S", "ProtoBessel3LowPass", "Poly", {"1", "0", "1"}, {"1", "1"},
     refused("Prototype Numerator Order Must Be ", "Less Than or Equal to Denominator Order")},
    {"ActImproper", page::active, "Act S", "ProtoBessel3LowPass", "Poly", {"1", "0", "1"}, {"1", "1"},
     refused("Numerator Order Must Be ", "Less Than or Equal to Denominator Order")},
    {"ProtoUnstable", page::active, "Proto S", "ProtoBessel3LowPass", "Poly", {"1"}, {"1", "-1", "1"},
     refused("Custom: the Denominator Has a Pole at s = 0.5 + j0.866", "Every Pole Must Lie Left of the Imaginary Axis")},
    {"ActPoleAtTheOrigin", page::digital, "Act S", "ProtoBessel3LowPass", "Poly", {"1"}, {"1", "1", "0"},
     refused("Custom: the Denominator Has a Pole at s = 0", "Every Pole Must Lie Left of the Imaginary Axis")},
    // ---- numbers past the double range (1e999 reads as a finite 80-bit number): every form and
    // definition refuses them by their box and line ----
    {"ProtoPolyPastTheRange", page::lumped, "Proto S", "ProtoBessel3LowPass", "Poly", {"1"}, {"1", "2", "1e999"},
     refused("Custom: Line 3 of the Denominator Box Must Be a Finite Number", poly_hint)},
    {"ProtoBiquadGainPastTheRange", page::lumped, "Proto S", "ProtoBessel3LowPass", "Biquad", {"1e999"}, {"1, 1"},
     refused("Custom: Line 1 of the Numerator Box Must Be a Finite Number", biquad_hint)},
    {"ActBiquadSectionPastTheRange", page::digital, "Act S", "ProtoBessel3LowPass", "Biquad", {"1", "1, 2"},
     {"1, 1e999"}, refused("Custom: Line 1 of the Denominator Box Must Be a Finite Number", biquad_hint)},
    {"ActBiquadNegativePastTheRange", page::active, "Act S", "ProtoBessel3LowPass", "Biquad", {"1", "-1e400, 1"},
     {"1, 1, 1"}, refused("Custom: Line 2 of the Numerator Box Must Be a Finite Number", biquad_hint)},
    {"ProtoRootPolePastTheRange", page::active, "Proto S", "ProtoBessel3LowPass", "Root", {}, {"-1", "-1e400"},
     refused("Custom: Line 2 of the Denominator Box Must Be a Finite Number", root_hint)},
    {"ActRootImaginaryPastTheRange", page::switched_cap, "Act S", "ProtoBessel3LowPass", "Root", {"0, 1e999"}, {"-1"},
     refused("Custom: Line 1 of the Numerator Box Must Be a Finite Number", root_hint)},
    {"GvalsPastTheRange", page::lumped, "Gvals", "GvalsChebyshev3", "Poly", {"1", "1e999", "1"}, {},
     refused("Gvals: Line 2 of the Numerator Box Must Be a Finite Number",
             "Enter g1 to gN in the Numerator Box, One Value per Line")},
    {"DigitalActZPolyPastTheRange", page::digital, "ActZ", "ProtoBessel3LowPass", "Poly", {"1", "1e999", "1"}, {},
     refused("Custom: Line 2 of the Numerator Box Must Be a Finite Number",
             "ActZ: the Numerator of G(z), One Coefficient or Factor a Line")},
    {"SwitchedCapActZRootPastTheRange", page::switched_cap, "ActZ", "ProtoBessel3LowPass", "Root", {"-0.5", "0.3, 1e999"},
     {}, refused("Custom: Line 2 of the Numerator Box Must Be a Finite Number",
                 "ActZ: the Numerator of G(z), One Coefficient or Factor a Line")},
    // ---- the factor forms: sections ("Biquad") and roots ("Root") on every page ----
    {"LumpedProtoEllipticBiquad", page::lumped, "Proto S", "ProtoElliptic3Biquad", "Biquad", {}, {}, designed()},
    {"DistributedProtoEllipticBiquad", page::distributed, "Proto S", "ProtoElliptic3Biquad", "Biquad", {}, {},
     designed()},
    {"ActiveProtoEllipticBiquad", page::active, "Proto S", "ProtoElliptic3Biquad", "Biquad", {}, {}, designed()},
    {"ActiveProtoEllipticBiquadHighPass", page::active, "Proto S", "ProtoElliptic3BiquadHighPass", "Biquad", {}, {},
     designed()},
    {"SwitchedCapProtoEllipticBiquad", page::switched_cap, "Proto S", "ProtoElliptic3Biquad", "Biquad", {}, {},
     designed()},
    {"DigitalProtoEllipticBiquad", page::digital, "Proto S", "ProtoElliptic3Biquad", "Biquad", {}, {}, designed()},
    {"ActiveActBiquad", page::active, "Act S", "ActChebyshev4Biquad", "Biquad", {}, {}, designed()},
    {"SwitchedCapActBiquad", page::switched_cap, "Act S", "ActChebyshev4Biquad", "Biquad", {}, {}, designed()},
    {"DigitalActBiquad", page::digital, "Act S", "ActChebyshev4Biquad", "Biquad", {}, {}, designed()},
    {"LumpedActBiquad", page::lumped, "Act S", "ActChebyshev4Biquad", "Biquad", {}, {},
     refused(act_s_line1, act_s_line2)},
    {"LumpedProtoBesselRoot", page::lumped, "Proto S", "ProtoBessel3Root", "Root", {}, {}, designed()},
    {"DistributedProtoBesselRoot", page::distributed, "Proto S", "ProtoBessel3Root", "Root", {}, {}, designed()},
    {"ActiveProtoBesselRoot", page::active, "Proto S", "ProtoBessel3Root", "Root", {}, {}, designed()},
    {"DigitalProtoBesselRoot", page::digital, "Proto S", "ProtoBessel3Root", "Root", {}, {}, designed()},
    {"ActiveActButterworthRoot", page::active, "Act S", "ActButterworth3Root", "Root", {}, {}, designed()},
    {"SwitchedCapActButterworthRoot", page::switched_cap, "Act S", "ActButterworth3Root", "Root", {}, {},
     designed()},
    {"DigitalActBandPassRoot", page::digital, "Act S", "ActChebyshevBandPassRoot", "Root", {}, {}, designed()},
    // ---- bad factor entries, each named by its box and line ----
    {"BiquadWordInDenominator", page::active, "Proto S", "ProtoElliptic3Biquad", "Biquad", {"1"},
     {"1, 1, 1", "1, x"}, refused("Custom: Line 2 of the Denominator Box Holds a Word That Is Not a Number", biquad_hint)},
    {"BiquadGainLineOfTwoNumbers", page::digital, "Act S", "ProtoElliptic3Biquad", "Biquad", {"1, 2"}, {"1, 1"},
     refused("Custom: Line 1 of the Numerator Box Is the Gain: One Number Other Than 0", biquad_hint)},
    {"BiquadNoGain", page::lumped, "Proto S", "ProtoElliptic3Biquad", "Biquad", {""}, {"1, 1"},
     refused("Custom: Line 1 of the Numerator Box Must Hold the Gain", biquad_hint)},
    {"BiquadFourCoefficients", page::active, "Act S", "ProtoElliptic3Biquad", "Biquad", {"2"}, {"1, 2, 2, 1"},
     refused("Custom: Line 1 of the Denominator Box Holds More Than Three Coefficients", biquad_hint)},
    {"BiquadZeroSectionNumerator", page::switched_cap, "Proto S", "ProtoElliptic3Biquad", "Biquad", {"1", "0, 0"},
     {"1, 1"}, refused("Custom: Line 2 of the Numerator Box Is Zero", biquad_hint)},
    {"BiquadUnstableSection", page::digital, "Proto S", "ProtoElliptic3Biquad", "Biquad", {"1"},
     {"1, 1", "1, -1, 1"},
     refused("Custom: Line 2 of the Denominator Box Has a Pole at s = 0.5 + j0.866", pole_hint)},
    {"BiquadImproper", page::active, "Act S", "ProtoElliptic3Biquad", "Biquad", {"1", "1, 0, 1"}, {"1, 1"},
     refused("Numerator Order Must Be ", "Less Than or Equal to Denominator Order")},
    {"RootImaginaryPartNotAbove0", page::active, "Proto S", "ProtoBessel3Root", "Root", {}, {"-1, -2"},
     refused("Custom: Line 1 of the Denominator Box: the Imaginary Part Must Be Above 0", root_hint)},
    {"RootThreeNumbers", page::digital, "Act S", "ProtoBessel3Root", "Root", {"1 2 3"}, {"-1"},
     refused("Custom: Line 1 of the Numerator Box Holds More Than One Root", root_hint)},
    {"RootPoleOnTheAxis", page::lumped, "Proto S", "ProtoBessel3Root", "Root", {}, {"-1", "0, 1"},
     refused("Custom: Line 2 of the Denominator Box Has a Pole at s = 0 + j1", pole_hint)},
    {"RootMoreZerosThanPoles", page::active, "Act S", "ProtoBessel3Root", "Root", {"-1", "-2"}, {"-1"},
     refused("Numerator Order Must Be ", "Less Than or Equal to Denominator Order")},
    {"RootWord", page::switched_cap, "Proto S", "ProtoBessel3Root", "Root", {"1q"}, {"-1"},
     refused("Custom: Line 1 of the Numerator Box Holds a Word That Is Not a Number", root_hint)},
};

class CustomDefinitions : public ShownMainWindowTest, public ::testing::WithParamInterface<row> {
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

// |G(j w)| of the design against the reference, relative.
void expect_design_response(const custom_definition_row& ref) {
    ASSERT_EQ(gs.val, 1);
    for (int k = 0; k < points; ++k) {
        const long double w = 2 * M_PI * frequency(k);
        const double m = static_cast<double>(gs.magnitude(complexl(0, w)));
        EXPECT_NEAR(m / ref.magnitude[k], 1.0, 1e-9) << "at " << frequency(k) << " Hz";
    }
}

// G(z) against the bilinear reference: coefficients by power of z over a monic denominator.
void expect_bilinear(const custom_definition_row& ref) {
    const int n = static_cast<int>(ref.az.size()) - 1;
    ASSERT_EQ(gz.den.or, n);
    ASSERT_EQ(gz.num.or, static_cast<int>(ref.bz.size()) - 1);
    const long double lead = gz.den.co[n];
    for (int k = 0; k <= n; ++k) {
        EXPECT_NEAR(static_cast<double>(gz.den.co[k] / lead), ref.az[static_cast<std::size_t>(n - k)], 1e-12)
            << "denominator z^" << k;
        EXPECT_NEAR(static_cast<double>(gz.num.co[k] / lead), ref.bz[static_cast<std::size_t>(n - k)], 1e-12)
            << "numerator z^" << k;
    }
}

// The ngspice magnitudes of a netlist against the reference over the points within 60 dB of the
// peak, as a ratio to a gain the netlist's circuit has at DC (the terminations' divider of a
// ladder, the stages' gain of an active filter): that ratio is one number over the whole grid.
void expect_netlist_response(const std::string& netlist, const custom_definition_row& ref, double scale) {
    ASSERT_FALSE(netlist.empty());
    std::string faults;
    const std::vector<double> m = ngspice_magnitudes(netlist, faults);
    ASSERT_EQ(faults, "") << netlist;
    ASSERT_EQ(m.size(), static_cast<std::size_t>(points));
    double peak = 0;
    for (double x : ref.magnitude) peak = std::max(peak, x);
    int compared = 0;
    for (int k = 0; k < points; ++k) {
        if (ref.magnitude[k] < peak * 1e-3) continue;
        ++compared;
        EXPECT_NEAR(m[static_cast<std::size_t>(k)] * scale / ref.magnitude[k], 1.0, 1e-6)
            << "at " << frequency(k) << " Hz\n" << netlist;
    }
    EXPECT_GT(compared, 10);
}

std::string lumped_netlist() {
    TCirDraw* w = Main->CirDrawWindows[1].get();
    if (w == nullptr || !w->Visible()) return {};
    w->NetList->Click();
    Application()->ProcessMessages();
    return w->DataNet->Text();
}

std::string active_netlist() {
    for (const auto& w : Main->CirActWindows)
        if (w.get() != nullptr && w->Visible()) {
            w->NetList->Click();
            Application()->ProcessMessages();
            return w->DataNet->Text();
        }
    return {};
}

TEST_P(CustomDefinitions, EachDefinitionFollowsTheEntryOrIsRefusedWithWhy) {
    const row& r = GetParam();
    const custom_definition_row& ref = reference(r.reference);
    pick(Main->FilImp, page_item(r.where));
    Application()->ProcessMessages();
    pick(Main->HiLoPass, ref.cls);
    pick(Main->FilType, "Custom");
    Main->RefreshControls();
    pick(Main->CusDef, r.definition);
    pick(Main->CusType, r.form);
    Main->RefreshControls();
    const bool typed = !r.num.empty() || !r.den.empty();
    const std::vector<std::string>& num = typed ? r.num : ref.num;
    const std::vector<std::string>& den = typed ? r.den : ref.den;
    Main->CusNum->Lines()->Clear();
    Main->CusDen->Lines()->Clear();
    for (const std::string& l : num) Main->CusNum->Lines()->Add(l);
    if (std::string(r.definition) != "Gvals")
        for (const std::string& l : den)
            if (!l.empty()) Main->CusDen->Lines()->Add(l);
    Application()->ProcessMessages();
    TButton* command = command_of(r.where);
    ASSERT_TRUE(command->Showing());
    passing_sink sink;
    gs.val = 0;
    command->Click();
    Application()->ProcessMessages();

    if (r.expected.line1 != nullptr) {
        ASSERT_EQ(sink.notices.size(), 1u);
        EXPECT_EQ(sink.notices[0].title, "Error!");
        EXPECT_EQ(sink.notices[0].line1, r.expected.line1);
        EXPECT_EQ(sink.notices[0].line2, r.expected.line2);
        EXPECT_EQ(result_windows(), 0);
        return;
    }
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
    ASSERT_GE(result_windows(), 1);
    // The order of the function typed, whatever the form: its bilinear image's.
    EXPECT_EQ(norder, static_cast<int>(ref.az.size()) - 1);
    const bool have_ngspice = !calvera::testing::find_ngspice().empty();
    switch (r.where) {
        case page::lumped:
            expect_design_response(ref);
            // Between the page's equal 50 ohm terminations the load sees half the source.
            if (have_ngspice) expect_netlist_response(lumped_netlist(), ref, 2.0);
            break;
        case page::distributed:
            expect_design_response(ref);
            EXPECT_GE(shown_windows(Main->CirTlineWindows), 1);
            break;
        case page::active:
            expect_design_response(ref);
            ASSERT_EQ(shown_windows(Main->CirActWindows), 1);
            if (have_ngspice) expect_netlist_response(active_netlist(), ref, 1.0);
            break;
        case page::switched_cap:
            ASSERT_EQ(shown_windows(Main->CirActWindows), 1);
            expect_bilinear(ref);
            break;
        case page::digital:
            expect_bilinear(ref);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Window, CustomDefinitions, ::testing::ValuesIn(rows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace custom_definitions_test_file

namespace custom_definitions_test_file {

// A refused entry closes the live result window of the design before it on the same page: the
// digital page's G(z) (its "Synthesize Filter" window) and the active circuit do not stand under
// the notice as if they were the refused design's.
using CustomRefusalAfterADesign = CustomDefinitions;

struct refusal_after_design {
    const char* name;
    page where;
    const char* definition;  // of the refused entry
    std::vector<std::string> num, den;
    const char* line1;
};

void PrintTo(const refusal_after_design& r, std::ostream* os) { *os << r.name; }

TEST_F(CustomRefusalAfterADesign, TheEarlierDesignsWindowCloses) {
    const refusal_after_design cases[] = {
        {"DigitalActZ", page::digital, "ActZ", {"1", "2", "1"}, {"1", "0.5"}, act_z_line1},
        {"DigitalUnstableProto", page::digital, "Proto S", {"1"}, {"1", "-1", "1"},
         "Custom: the Denominator Has a Pole at s = 0.5 + j0.866"},
        {"ActiveUnstableAct", page::active, "Act S", {"1"}, {"1", "-1", "1"},
         "Custom: the Denominator Has a Pole at s = 0.5 + j0.866"},
    };
    const custom_definition_row& ref = reference("ProtoBessel3LowPass");
    for (const refusal_after_design& c : cases) {
        SCOPED_TRACE(c.name);
        pick(Main->FilType, "Butterworth");
        pick(Main->FilImp, page_item(c.where));
        Application()->ProcessMessages();
        pick(Main->FilType, "Custom");
        Main->RefreshControls();
        pick(Main->CusDef, "Proto S");
        Main->RefreshControls();
        const auto type_in = [](const std::vector<std::string>& num, const std::vector<std::string>& den) {
            Main->CusNum->Lines()->Clear();
            Main->CusDen->Lines()->Clear();
            for (const std::string& l : num) Main->CusNum->Lines()->Add(l);
            for (const std::string& l : den) Main->CusDen->Lines()->Add(l);
            Application()->ProcessMessages();
        };
        type_in(ref.num, ref.den);
        passing_sink sink;
        command_of(c.where)->Click();
        Application()->ProcessMessages();
        ASSERT_TRUE(sink.notices.empty());
        ASSERT_EQ(result_windows(), 1);
        pick(Main->CusDef, c.definition);
        Main->RefreshControls();
        type_in(c.num, c.den);
        command_of(c.where)->Click();
        Application()->ProcessMessages();
        ASSERT_EQ(sink.notices.size(), 1u);
        EXPECT_EQ(sink.notices[0].line1, c.line1);
        EXPECT_EQ(result_windows(), 0);
    }
}

}  // namespace custom_definitions_test_file

namespace custom_definitions_test_file {

// What "Send to Custom" writes in each form ("Poly", "Biquad", "Root") is read back as "Act S" and
// designs the function it came from: a Butterworth 5 at 1 GHz, sent with 15 digits, designed again
// on the active page as a Custom G(s), meets the closed form |G(j w)| = 1 / sqrt(1 + (f / 1 GHz)^10),
// and so does its netlist in ngspice.
using CustomFromSendToCustom = CustomDefinitions;

TEST_F(CustomFromSendToCustom, EachFormDesignsTheFunctionItCameFrom) {
    for (const char* form : {"Poly", "Biquad", "Root"}) {
        SCOPED_TRACE(form);
        pick(Main->FilImp, "Active");
        Application()->ProcessMessages();
        pick(Main->HiLoPass, "Low Pass");
        pick(Main->FilType, "Butterworth");
        Main->RefreshControls();
        Main->Order->SetText("5");
        Main->F1->SetText("1G");
        Application()->ProcessMessages();
        Main->CusNum->Lines()->Clear();
        Main->CusDen->Lines()->Clear();
        pick(Main->CusType, form);
        Main->Sdomain->Click();
        Application()->ProcessMessages();
        ASSERT_NE(GSfunc.get(), nullptr);
        GSfunc->SigDig->SetText("15");
        Application()->ProcessMessages();
        GSfunc->Cust->Click();
        Application()->ProcessMessages();
        ASSERT_GT(Main->CusDen->Lines()->Count(), 0);
        GSfunc->Close();

        pick(Main->FilType, "Custom");
        Main->RefreshControls();
        pick(Main->CusDef, "Act S");
        pick(Main->CusType, form);
        Main->RefreshControls();
        Application()->ProcessMessages();
        passing_sink sink;
        gs.val = 0;
        Main->DrawActive->Click();
        Application()->ProcessMessages();
        for (const notice& n : sink.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
        ASSERT_EQ(gs.val, 1);
        EXPECT_EQ(norder, 5);
        custom_definition_row closed{};
        for (int k = 0; k < points; ++k) {
            const double f = frequency(k);
            closed.magnitude[k] = 1.0 / std::sqrt(1.0 + std::pow(f / 1e9, 10.0));
            const double m = static_cast<double>(gs.magnitude(complexl(0, 2 * M_PI * f)));
            EXPECT_NEAR(m / closed.magnitude[k], 1.0, 1e-12) << "at " << f << " Hz";
        }
        if (!calvera::testing::find_ngspice().empty()) expect_netlist_response(active_netlist(), closed, 1.0);
    }
}

}  // namespace custom_definitions_test_file

namespace custom_definitions_test_file {

// The impulse and step invariant forms sample a response that must have died out below the
// Nyquist frequency; a Custom high pass or band stop has not, whether it is a prototype made a
// high pass ("Proto S") or a G(s) typed as one ("Act S", its class read from its own orders
// whatever the class box says). Each is refused with the reason, with no G(z) window, as the
// other types' high passes are; the bilinear form of the same entry is still designed. Before,
// the impulse form of the Butterworth prototype below, made a 2.4 GHz high pass and sampled at
// 10 GHz, was shown as "3rd Order High Pass Custom" 5.5 dB up at DC and 7.7 dB up at its edge
// (scipy's freqz of the saved G(z) against freqs of the saved G(s), -563 dB and -3.01 dB).
using CustomInvariantHighPass = CustomDefinitions;

struct invariant_case {
    const char* name;
    const char* definition;
    const char* cls;  // the class box
    std::vector<std::string> num, den;
    const char* method;  // the "Digital Transformation" item
    bool modified;
    bool refused;
};

void PrintTo(const invariant_case& c, std::ostream* os) { *os << c.name; }

TEST_F(CustomInvariantHighPass, IsRefusedAsTheOtherTypesHighPassesAre) {
    // Butterworth 3 at 1 GHz as a high pass, s^3 / (s^3 + 2 w s^2 + 2 w^2 s + w^3), w = 2 pi 1e9;
    // a notch (s^2 + w^2) / (s^2 + w s + w^2) at 1 GHz.
    const std::vector<std::string> high_num = {"1", "0", "0", "0"};
    const std::vector<std::string> high_den = {"1", "12566370614.359172", "7.8956835208714865e19",
                                               "2.4805021344239853e29"};
    const std::vector<std::string> notch_num = {"1", "0", "3.9478417604357434e19"};
    const std::vector<std::string> notch_den = {"1", "6283185307.179586", "3.9478417604357434e19"};
    const std::vector<std::string> proto_num = {"1"};
    const std::vector<std::string> proto_den = {"1", "2", "2", "1"};
    const invariant_case cases[] = {
        {"ProtoImpulse", "Proto S", "High Pass", proto_num, proto_den, "Impulse Invariant", false, true},
        {"ProtoStep", "Proto S", "High Pass", proto_num, proto_den, "Step Invariant", false, true},
        {"ProtoImpulseModified", "Proto S", "High Pass", proto_num, proto_den, "Impulse Invariant", true, true},
        {"ProtoBandStopStepModified", "Proto S", "Band Stop", proto_num, proto_den, "Step Invariant", true, true},
        {"ActHighPassUnderLowPassBox", "Act S", "Low Pass", high_num, high_den, "Impulse Invariant", false, true},
        {"ActNotchStep", "Act S", "Low Pass", notch_num, notch_den, "Step Invariant", false, true},
        {"ProtoBilinear", "Proto S", "High Pass", proto_num, proto_den, "Bilinear", false, false},
        {"ActBilinear", "Act S", "Low Pass", high_num, high_den, "Bilinear", false, false},
        {"ProtoLowPassImpulse", "Proto S", "Low Pass", proto_num, proto_den, "Impulse Invariant", false, false},
    };
    for (const invariant_case& c : cases) {
        SCOPED_TRACE(c.name);
        pick(Main->FilImp, "Digital");
        Application()->ProcessMessages();
        pick(Main->HiLoPass, c.cls);
        pick(Main->FilType, "Custom");
        Main->RefreshControls();
        pick(Main->CusDef, c.definition);
        pick(Main->CusType, "Poly");
        pick(Main->Digital, c.method);
        Main->RefreshControls();
        if (c.modified) {
            ASSERT_TRUE(Main->Invarmod->Showing());
            Main->Invarmod->SetChecked(true);
        } else if (Main->Invarmod->Showing()) {
            Main->Invarmod->SetChecked(false);
        }
        Main->RefreshControls();
        Main->CusNum->Lines()->Clear();
        Main->CusDen->Lines()->Clear();
        for (const std::string& l : c.num) Main->CusNum->Lines()->Add(l);
        for (const std::string& l : c.den) Main->CusDen->Lines()->Add(l);
        Application()->ProcessMessages();
        passing_sink sink;
        gs.val = 0;
        Main->Zdomain->Click();
        Application()->ProcessMessages();
        if (c.refused) {
            ASSERT_EQ(sink.notices.size(), 1u);
            EXPECT_EQ(sink.notices[0].line1, "Impulse and Step Invariant Transformations");
            EXPECT_EQ(sink.notices[0].line2, "Alias a High Pass or Band Stop: Use Bilinear or Matched Z");
            EXPECT_EQ(gz.val, 0);
            EXPECT_EQ(result_windows(), 0);
        } else {
            for (const notice& n : sink.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
            EXPECT_EQ(gz.val, 1);
            EXPECT_EQ(result_windows(), 1);
        }
    }
}

}  // namespace custom_definitions_test_file
