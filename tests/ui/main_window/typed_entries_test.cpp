// Every entry is taken as typed or refused with its notice: the real main window on screen
// (offscreen platform), its notice box installed as the program installs it, the control model
// typing into the fields and the real "Synthesize Filter" of each page. A row is a page, a field,
// a text and either the notice the command ends with (naming the field, in the program's own
// words where it has them) or the design built from exactly the value typed.
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "circuit/lines/records.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/constants.h"
#include "numeric/notice.h"
#include "platform/qt_mirror.h"
#include "ui/circuit_windows/active_window.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/dialogs/error_box.h"
#include "ui/graphs/transfer_windows.h"
#include "ui/main_window/result_windows.h"
#include "passing_notice_sink.h"
#include "../ui_test_support.h"

namespace typed_entries_test_file {

using passing_sink = passing_notice_sink;

void pick(TRadioGroup* g, const char* item) {
    const int i = g->Items()->IndexOf(item);
    ASSERT_GE(i, 0) << item;
    g->SetItemIndex(i);
}

TEdit* edit(const char* name) { return dynamic_cast<TEdit*>(Main->FindComponent(name)); }
void type(const char* name, const char* text) { edit(name)->SetText(text); }

template <class Table>
bool any_shown(const Table& windows) {
    for (const auto& w : windows)
        if (w.get() != nullptr && w->Visible()) return true;
    return false;
}

enum class page { lumped, distributed, active, switched_cap, digital, matching };

// What a row ends with: a notice (title and first line, and the second line when given), or a
// design, checked by `built`.
struct outcome {
    const char* title = nullptr;
    const char* line1 = nullptr;
    const char* line2 = nullptr;
    std::function<void()> built;
};

outcome refused(const char* line1, const char* line2 = nullptr, const char* title = "ERROR!") {
    return {title, line1, line2, {}};
}
outcome designed(std::function<void()> check) { return {nullptr, nullptr, nullptr, std::move(check)}; }

struct row {
    const char* name;
    page where;
    std::function<void()> setup;  // choices and other fields, before the field of the row
    const char* field;            // nullptr: the setup typed everything
    const char* text;
    outcome expected;
};

void PrintTo(const row& r, std::ostream* os) { *os << r.name; }

constexpr const char* number_example = "Enter a Number Such as 10, 2.2k or 1.5e9";

// The design in rad/s of a value typed in hertz (the window's start-up scale).
double hz(double f) { return static_cast<double>(two_pi * f); }

void lumped_built(double f) {
    EXPECT_EQ(lhavecir, 1);
    EXPECT_TRUE(any_shown(Main->CirDrawWindows));
    EXPECT_EQ(cutfr, hz(f));
}

void open_load_built(double f) {
    lumped_built(f);
    EXPECT_EQ(rgvalue, 50.0);
    EXPECT_EQ(rlvalue, 5e16);
}

// Inductor lines narrow enough (0.02 heights) to follow the start-up ladder into an open load
// (at the page's 0.1 heights the series lines are 47.5 deg long at the cut-off, and the filter
// departs 0.79 dB from its ladder in the pass band: refused).
void short_lines() { type("ETresval", "0.02"); }

void line_open_load_built() {
    EXPECT_TRUE(any_shown(Main->CirTlineWindows));
    EXPECT_EQ(TRl, TRg * 1e15L);
}

// The start-up Butterworth 5 low pass at 1 GHz behind its 50 ohm source into the open load: the
// ladder of "Lumped Filter 1", walked here as a chain of shunt capacitors and series inductors
// into an open end (V2 / Vs = 1 / (A + Rs C) of its chain matrix), has the Butterworth magnitude
// 1 / sqrt(1 + (f / 1 GHz)^10).
void open_butterworth_ladder_built() {
    open_load_built(1e9);
    const circuit& c = design_objects().cir[1];
    ASSERT_EQ(c.nele, 5);
    for (const double f : {0.2e9, 0.7e9, 1e9, 1.3e9, 3e9}) {
        const std::complex<double> s(0, 2 * M_PI * f);
        std::complex<double> A = 1, B = 0, C = 0, D = 1;
        for (int i = 1; i <= c.nele; ++i) {
            const double v = static_cast<double>(c.siz[i]);
            if (c.typ[i] == circuit::capacitor && c.ori[i] == circuit::shunt) {
                A += B * s * v;
                C += D * s * v;
            } else {
                ASSERT_EQ(c.typ[i], circuit::inductor) << i;
                B += A * s * v;
                D += C * s * v;
            }
        }
        const double h = std::abs(1.0 / (A + 50.0 * C));
        EXPECT_NEAR(h, 1 / std::sqrt(1 + std::pow(f / 1e9, 10)), 1e-9) << f;
    }
}

void open_line_load_built() {
    ASSERT_TRUE(any_shown(Main->CirTlineWindows));
    EXPECT_EQ(TRg, 50);
    EXPECT_EQ(TRl, 5e16L);
    EXPECT_EQ(TZo, 50);
    const transline& line = Main->CirTlineWindows[1]->trn();
    EXPECT_EQ(line.rl, 5e16L);
    EXPECT_EQ(line.seg[line.Ns + 1].Zo, 50) << "the load port's line";
}

void no_result_window() {
    EXPECT_FALSE(any_shown(Main->CirDrawWindows));
    EXPECT_FALSE(any_shown(Main->CirTlineWindows));
    EXPECT_FALSE(any_shown(Main->CirActWindows));
    EXPECT_FALSE(GZfunc.get() != nullptr && GZfunc->Visible());
}

// The dielectric list of the substrate page, typed into as a user types.
std::function<void()> er_list(const char* text) {
    return [text] {
        Main->ETVo_Select2->SetText(text);
        Main->ETVo_Select2Change(Main->ETVo_Select2);
    };
}

void chebyshev() { pick(Main->FilType, "Chebyshev I"); }
void mfb_band_pass() {
    chebyshev();
    pick(Main->HiLoPass, "Band Pass");
    Application()->ProcessMessages();
    type("F1", "10k");
    type("F2", "2k");
    pick(Main->ActType, "MFB");
}
// Bessel with "Equiripple Delay" and the ripple period ("Per."), shown once the box is ticked.
void equiripple_delay() {
    pick(Main->FilType, "Bessel");
    Application()->ProcessMessages();
    Main->BesEqui->SetChecked(true);
    Main->BesEquiClick(Main->BesEqui);
    Application()->ProcessMessages();
    pick(Main->Equirip, "Per.");
    Application()->ProcessMessages();
}
void delay_equalized() {
    chebyshev();
    Main->Equal->SetChecked(true);
    Main->EqualClick(Main->Equal);
    Application()->ProcessMessages();
}
// On the active page the stages carry the equaliser: a topology whose stages realise it.
void delay_equalized_mfb() {
    delay_equalized();
    pick(Main->ActType, "MFB");
    Application()->ProcessMessages();
}
void elliptic() { pick(Main->FilType, "Elliptic"); }
void band_pass() { pick(Main->HiLoPass, "Band Pass"); }
void stop_band_in(const char* item) { pick(Main->StopBand, item); }

// The matching panel's first row, the rows below it empty, two elements.
void matching_row(std::vector<const char*> cells) {
    pick(Main->Nele, "2");
    for (int c = 0; c < 5; ++c) Main->Zgrid->SetCells(c, 1, cells[static_cast<std::size_t>(c)]);
    for (int c = 0; c < 5; ++c) Main->Zgrid->SetCells(c, 2, "");
}

// The three-band diplexers: "Diplexer 2" as "Triplexer 2" (two stop widths about two centres
// between its three channels) and "Diplexer 1" as "BP 2" (two pass bands).
void three_band_diplexer(const char* cls, const char* kind) {
    pick(Main->HiLoPass, cls);
    Application()->ProcessMessages();
    pick(Main->DipType, kind);
    Application()->ProcessMessages();
}
void triplexer() { three_band_diplexer("Diplexer 2", "Triplexer 2"); }
void two_pass_bands() { three_band_diplexer("Diplexer 1", "BP 2"); }

// The magnitude fit ("Custom", "Act S", "Mag Freq") on the active page, its start-up grid
// (0.1 GHz -0.1 dB, 1 GHz -3 dB, 10 GHz -60 dB) with a cell typed over as a user types.
void magnitude_fit() {
    pick(Main->FilType, "Custom");
    Application()->ProcessMessages();
    pick(Main->CusDef, "Act S");
    Application()->ProcessMessages();
    pick(Main->Custom, "Mag Freq");
    Application()->ProcessMessages();
}
std::function<void()> fit_cell(int col, int r, const char* text) {
    return [col, r, text] {
        magnitude_fit();
        Main->MagGrid->edit_from_view(col, r, text);
    };
}

const row rows[] = {
    // ---- lumped page, Butterworth low pass of order 5 at 1 GHz between 50 ohms ----
    {"LumpedCutOffEmpty", page::lumped, {}, "F1", "", refused("Pass Band Freq: \"\" Is Not a Number", number_example)},
    {"LumpedCutOffLetters", page::lumped, {}, "F1", "abc", refused("Pass Band Freq: \"abc\" Is Not a Number")},
    {"LumpedCutOffZero", page::lumped, {}, "F1", "0", refused("Passband Frequency Must be Greater Than Zero")},
    {"LumpedCutOffNegative", page::lumped, {}, "F1", "-1M", refused("Passband Frequency Must be Greater Than Zero")},
    {"LumpedCutOffOverflow", page::lumped, {}, "F1", "1e999",
     refused("Pass Band Freq Must Be Between 1 uHz and 1 PHz", "Not \"1e999\"")},
    {"LumpedCutOffUnderflow", page::lumped, {}, "F1", "1e-999",
     refused("Pass Band Freq Must Be Between 1 uHz and 1 PHz", "Not \"1e-999\"")},
    {"LumpedCutOffTiny", page::lumped, {}, "F1", "1e-300",
     refused("Pass Band Freq Must Be Between 1 uHz and 1 PHz", "Not \"1e-300\"")},
    {"LumpedCutOffHuge", page::lumped, {}, "F1", "1e300",
     refused("Pass Band Freq Must Be Between 1 uHz and 1 PHz", "Not \"1e300\"")},
    {"LumpedCutOffDanglingExponent", page::lumped, {}, "F1", "1e", refused("Pass Band Freq: \"1e\" Is Not a Number")},
    {"LumpedCutOffTwoSigns", page::lumped, {}, "F1", "--5", refused("Pass Band Freq: \"--5\" Is Not a Number")},
    {"LumpedCutOffTwoNumbers", page::lumped, {}, "F1", "5 5", refused("Pass Band Freq: \"5 5\" Is Not a Number")},
    {"LumpedCutOffWithUnit", page::lumped, {}, "F1", " 1 MHz ", designed([] { lumped_built(1e6); })},
    {"LumpedCutOffExponent", page::lumped, {}, "F1", "2.5e8", designed([] { lumped_built(2.5e8); })},
    {"LumpedOrderLetters", page::lumped, {}, "Order", "abc", refused("Order: \"abc\" Is Not a Number")},
    {"LumpedOrderEmpty", page::lumped, {}, "Order", "", refused("Order: \"\" Is Not a Number")},
    {"LumpedOrderZero", page::lumped, {}, "Order", "0", refused("Minimum Order is 1")},
    {"LumpedOrderNegative", page::lumped, {}, "Order", "-3", refused("Minimum Order is 1")},
    {"LumpedOrderFraction", page::lumped, {}, "Order", "2.5", refused("Order Must Be a Whole Number", "Not \"2.5\"")},
    // An integer reader takes "1e3" as 1: the order must be written in digits.
    {"LumpedOrderWithExponent", page::lumped, {}, "Order", "1e3",
     refused("Order Must Be a Whole Number Written in Digits, Such as 5", "Not \"1e3\"")},
    {"LumpedOrderBeyondAnyNumber", page::lumped, {}, "Order", "1e999",
     refused("Order Must Be a Whole Number", "Not \"1e999\"")},
    // The equiripple delay's ripple period: a number from 0 (maximally flat) to 2.8.
    {"RipplePeriodLetters", page::lumped, equiripple_delay, "Ndel", "abc",
     refused("Ripple Period: \"abc\" Is Not a Number", number_example)},
    {"RipplePeriodEmpty", page::lumped, equiripple_delay, "Ndel", "", refused("Ripple Period: \"\" Is Not a Number")},
    {"RipplePeriodBeyondAnyNumber", page::lumped, equiripple_delay, "Ndel", "1e999",
     refused("Ripple Period Must Be a Finite Number", "Not \"1e999\"")},
    {"RipplePeriodNegative", page::lumped, equiripple_delay, "Ndel", "-5",
     refused("Ripple Period Must Be", "Between 0. and 2.8 Inclusive")},
    {"RipplePeriodAboveItsRange", page::lumped, equiripple_delay, "Ndel", "3",
     refused("Ripple Period Must Be", "Between 0. and 2.8 Inclusive")},
    {"RipplePeriodZero", page::lumped, equiripple_delay, "Ndel", "0", designed([] { lumped_built(1e9); })},
    {"RipplePeriodInRange", page::lumped, equiripple_delay, "Ndel", "1.5", designed([] { lumped_built(1e9); })},
    // The delay equaliser's fields, shown once "Delay Equalize" is ticked.
    {"EqualizerOrderLetters", page::lumped, delay_equalized, "Nequ", "abc",
     refused("Order of Delay Equalizer: \"abc\" Is Not a Number", number_example)},
    {"EqualizerOrderEmpty", page::lumped, delay_equalized, "Nequ", "", refused("Order of Delay Equalizer: \"\" Is Not a Number")},
    {"EqualizerOrderNegative", page::lumped, delay_equalized, "Nequ", "-2",
     refused("Order of Delay Equalizer Cannot Be Negative")},
    {"EqualizerOrderFraction", page::lumped, delay_equalized, "Nequ", "1.5",
     refused("Order of Delay Equalizer Must Be a Whole Number", "Not \"1.5\"")},
    {"EqualizerOrderWithExponent", page::lumped, delay_equalized, "Nequ", "2e0", designed([] { lumped_built(1e9); })},
    {"EqualizerOrderWithPrefix", page::lumped, delay_equalized, "Nequ", "1k",
     refused("Order of Delay Equalizer Must Be a Whole Number Written in Digits, Such as 5", "Not \"1k\"")},
    {"EqualizerOrderTwo", page::lumped, delay_equalized, "Nequ", "2", designed([] { lumped_built(1e9); })},
    {"EqualizerOrderTwenty", page::lumped, delay_equalized, "Nequ", "20", designed([] { lumped_built(1e9); })},
    {"EqualizerOrderAboveTwenty", page::lumped, delay_equalized, "Nequ", "21",
     refused("Maximum Order of", "Delay Equalizers is 20")},
    {"LineEqualizerOrderAboveTwenty", page::distributed, delay_equalized, "Nequ", "21",
     refused("Maximum Order of", "Delay Equalizers is 20")},
    {"LumpedOrderTooHigh", page::lumped, {}, "Order", "25",
     refused("Maximum Allowable Order for Analog and IIR Filters is 20")},
    {"LumpedOrderSeven", page::lumped, {}, "Order", "7", designed([] {
         lumped_built(1e9);
         EXPECT_EQ(norder, 7);
     })},
    {"LumpedSourceLetters", page::lumped, {}, "GenResistor", "abc", refused("Source Res: \"abc\" Is Not a Number")},
    {"LumpedSourceNegative", page::lumped, {}, "GenResistor", "-50",
     refused("Source Resistance Cannot be Less Than 0.")},
    {"LumpedSourceOverflow", page::lumped, {}, "GenResistor", "1e999",
     refused("Source Res Must Be a Finite Number", "Not \"1e999\"")},
    {"LumpedLoadNegative", page::lumped, {}, "LoadResistor", "-50", refused("Load Resistance Cannot be Less Than 0.")},
    {"LumpedLoadEmpty", page::lumped, {}, "LoadResistor", "", refused("Load Res: \"\" Is Not a Number")},
    {"LumpedBothZero", page::lumped, [] { type("GenResistor", "0"); }, "LoadResistor", "0",
     refused("Load and Source Resistance Cannot Both be 0 or Infinite")},
    // A load of 0, or a finite one the rules count as open (1e12 times the source and up), is
    // the open load behind the 50 ohm source.
    {"LumpedLoadZeroIsOpen", page::lumped, {}, "LoadResistor", "0", designed(open_butterworth_ladder_built)},
    {"LumpedLoadAtTheOpenBound", page::lumped, {}, "LoadResistor", "50e12", designed(open_butterworth_ladder_built)},
    {"LumpedLoadAboveTheOpenBound", page::lumped, {}, "LoadResistor", "1e14", designed(open_butterworth_ladder_built)},
    // The open load's own value typed (1e15 times the source) is the same open load.
    {"LumpedLoadTheOpenLoadItself", page::lumped, {}, "LoadResistor", "5e16", designed(open_butterworth_ladder_built)},
    {"BandStopLoadOpen", page::lumped, [] {
         chebyshev();
         pick(Main->HiLoPass, "Band Stop");
         Application()->ProcessMessages();
         type("F1", "2.4G");
         type("F2", "300M");
         type("Ripple", "0.5");
     }, "LoadResistor", "1e99", designed([] { open_load_built(2.4e9); })},
    // A load past a double's range, or typed as infinite, is the same open load: the singly
    // terminated ladder of 1e14.
    {"LumpedLoadPastAnyDouble", page::lumped, {}, "LoadResistor", "1e400", designed(open_butterworth_ladder_built)},
    {"LumpedLoadJustPastADouble", page::lumped, {}, "LoadResistor", "1e309", designed(open_butterworth_ladder_built)},
    {"LumpedLoadInf", page::lumped, {}, "LoadResistor", "inf", designed(open_butterworth_ladder_built)},
    {"LumpedLoadInfCapital", page::lumped, {}, "LoadResistor", "Inf", designed(open_butterworth_ladder_built)},
    {"LumpedLoadNan", page::lumped, {}, "LoadResistor", "nan",
     refused("Load Res: \"nan\" Is Not a Number", "Enter a Number Such as 10, 2.2k or 1.5e9, or Inf")},
    // An ideal source into an open end past any resistance terminates nothing.
    {"LumpedIdealSourceIntoEndlessLoad", page::lumped, [] { type("GenResistor", "0"); }, "LoadResistor", "1e400",
     refused("Load and Source Resistance Cannot Both be 0 or Infinite")},
    {"LumpedIdealSourceIntoInf", page::lumped, [] { type("GenResistor", "0"); }, "LoadResistor", "Inf",
     refused("Load and Source Resistance Cannot Both be 0 or Infinite")},
    // Just below the bound the load is a resistor, kept as typed.
    {"LumpedLoadBelowTheOpenBound", page::lumped, {}, "LoadResistor", "1e13", designed([] {
         lumped_built(1e9);
         EXPECT_EQ(rlvalue, 1e13);
     })},
    {"LumpedSourceSeventyFive", page::lumped, {}, "GenResistor", "75 Ohms", designed([] {
         lumped_built(1e9);
         EXPECT_EQ(rgvalue, 75.0);
     })},
    {"ChebyshevRippleZero", page::lumped, chebyshev, "Ripple", "0", refused("Passband Ripple Cannot be Zero")},
    {"ChebyshevRippleLetters", page::lumped, chebyshev, "Ripple", "abc",
     refused("Pass Band Ripple (dB): \"abc\" Is Not a Number")},
    {"ChebyshevRippleAboveHundred", page::lumped, chebyshev, "Ripple", "150", refused("Ripple Must Be Less Than 100 dB")},
    // A ripple below 0 dB is no ripple: refused rather than built as the ripple of its size.
    {"ChebyshevRippleNegative", page::lumped, chebyshev, "Ripple", "-0.5", refused("Passband Ripple Cannot be Negative")},
    {"ActiveRippleNegative", page::active, chebyshev, "Ripple", "-1", refused("Passband Ripple Cannot be Negative")},
    // An order with a fraction on every page that designs from the Order edit.
    {"LineOrderFraction", page::distributed, {}, "Order", "5.5", refused("Order Must Be a Whole Number", "Not \"5.5\"")},
    {"ActiveOrderFraction", page::active, {}, "Order", "5.5", refused("Order Must Be a Whole Number", "Not \"5.5\"")},
    {"SwitchedCapOrderFraction", page::switched_cap, [] { type("Srate", "200k"); type("F1", "10k"); }, "Order", "5.5",
     refused("Order Must Be a Whole Number", "Not \"5.5\"")},
    {"DigitalOrderFraction", page::digital, [] { type("Frequency", "48k"); type("F1", "9k"); }, "Order", "5.5",
     refused("Order Must Be a Whole Number", "Not \"5.5\"")},
    {"BandPassWidthZero", page::lumped, band_pass, "F2", "0", refused("Bandwidth Cannot be Zero")},
    {"BandPassWidthNegative", page::lumped, band_pass, "F2", "-5M", refused("Bandwidth Cannot be Negative")},
    {"BandPassCentreZero", page::lumped, band_pass, "F1", "0", refused("Passband Frequency Cannot be Zero")},
    {"BandPassWidthLetters", page::lumped, band_pass, "F2", "5 M5", refused("Pass Band Width: \"5 M5\" Is Not a Number")},
    // A stop edge inside the pass band, as a ratio and as a frequency.
    {"EllipticStopRatioInsideThePassBand", page::lumped, elliptic, "F3", "0.8",
     refused("Stop Band Ratio is Less Than 1.0", "All Filters Must Have a Stop Band Ratio Greater Than 1.0")},
    {"EllipticStopFrequencyInsideThePassBand", page::lumped, [] { elliptic(); stop_band_in("Freq"); }, "F3", "800M",
     refused("Stop band frequency is less than pass band frequency",
             "For a low pass filter, the stop band frequency must be greater than the pass band")},
    {"EllipticStopRatioLetters", page::lumped, elliptic, "F3", "abc", refused("Stop Band Ratio: \"abc\" Is Not a Number")},
    // An attenuation below the ripple: no elliptic function has it.
    {"EllipticAttenuationBelowTheRipple", page::lumped, [] { elliptic(); stop_band_in("Atten (dB)"); }, "F3", "0.01",
     refused("Algorithm Failed", "Try Increasing Stop Band Attenuaion", "Error!")},
    {"EllipticAttenuationZero", page::lumped, [] { elliptic(); stop_band_in("Atten (dB)"); }, "F3", "0",
     refused("Stop Band Atten Cannot Be 0 dB", "Not \"0\"")},
    {"EllipticAttenuationSignNotRead", page::lumped, [] { elliptic(); stop_band_in("Atten (dB)"); }, "F3", "-40",
     designed([] {
         lumped_built(1e9);
         EXPECT_EQ(stopdb, 40.0);
     })},
    // ---- distributed page ----
    {"LineCutOffLetters", page::distributed, {}, "F1", "abc", refused("Pass Band Freq: \"abc\" Is Not a Number")},
    {"LineSourceLetters", page::distributed, {}, "ETRg", "abc", refused("Source Res: \"abc\" Is Not a Number")},
    {"LineLoadNegative", page::distributed, {}, "ETRl", "-50", refused("Load Resistance Cannot be Less Than 0.")},
    // A load the rules count as open is the open load on the line page too: the line at the load
    // port has the source's impedance, as for a load of 0.
    {"LineLoadZeroIsOpen", page::distributed, short_lines, "ETRl", "0", designed(open_line_load_built)},
    {"LineLoadAboveTheOpenBound", page::distributed, short_lines, "ETRl", "1e14", designed(open_line_load_built)},
    {"LineLoadTheOpenLoadItself", page::distributed, short_lines, "ETRl", "5e16", designed(open_line_load_built)},
    {"LineBothZero", page::distributed, [] { type("ETRg", "0"); }, "ETRl", "0",
     refused("Load and Source Resistance Cannot Both be 0 or Infinite")},
    {"LineOrderZero", page::distributed, {}, "Order", "0", refused("Minimum Order is 1")},
    // Typed past a double or as "Inf", the line page's load is its open load too.
    {"LineLoadInf", page::distributed, short_lines, "ETRl", "Inf", designed([] { line_open_load_built(); })},
    {"LineLoadPastAnyDouble", page::distributed, short_lines, "ETRl", "1e400", designed([] { line_open_load_built(); })},
    {"LineLoadNan", page::distributed, {}, "ETRl", "nan", refused("Load Res: \"nan\" Is Not a Number")},
    {"LineIdealSourceIntoEndlessLoad", page::distributed, [] { type("ETRg", "0"); }, "ETRl", "1e400",
     refused("Load and Source Resistance Cannot Both be 0 or Infinite")},
    // The design reads the order from its leading digits: "1e10" would design an order of 1.
    {"LineOrderExponent", page::distributed, {}, "Order", "1e10",
     refused("Order Must Be a Whole Number Written in Digits, Such as 5", "Not \"1e10\"")},
    {"LineOrderBeyondDouble", page::distributed, {}, "Order", "1e999",
     refused("Order Must Be a Whole Number", "Not \"1e999\"")},
    {"LineSegmentLengthLetters", page::distributed, {}, "ETSo", "abc", refused("Seg Len: \"abc\" Is Not a Number")},
    {"LineSegmentLengthNegative", page::distributed, {}, "ETSo", "-5",
     refused("Seg Len Must Be Greater Than 0", "Not \"-5\"")},
    // The substrate and geometry of the distributed page (microstrip at start-up).
    {"LineThicknessLetters", page::distributed, {}, "Strip_Thick", "abc",
     refused("Conductor Thickness: \"abc\" Is Not a Number", number_example)},
    {"LineThicknessNegative", page::distributed, {}, "Strip_Thick", "-35u",
     refused("Conductor Thickness Must Be Greater Than 0", "Not \"-35u\"")},
    {"LineHeightLetters", page::distributed, {}, "Diel_Height", "abc",
     refused("Dielectric Height: \"abc\" Is Not a Number")},
    {"LineHeightZero", page::distributed, {}, "Diel_Height", "0",
     refused("Dielectric Height Must Be Greater Than 0", "Not \"0\"")},
    {"LineHeightOverflow", page::distributed, {}, "Diel_Height", "1e400",
     refused("Dielectric Height Must Be a Finite Number", "Not \"1e400\"")},
    {"LineResistivityLetters", page::distributed, {}, "Strip_Resis", "x", refused("Resist.: \"x\" Is Not a Number")},
    {"LineResistivityNegative", page::distributed, {}, "Strip_Resis", "-1",
     refused("Resist. Must Be Greater Than 0", "Not \"-1\"")},
    {"LineLossTangentLetters", page::distributed, {}, "Diel_Loss", "abc",
     refused("Loss Tan.: \"abc\" Is Not a Number")},
    {"LineLossTangentNegative", page::distributed, {}, "Diel_Loss", "-0.1",
     refused("Loss Tan. Must Be Greater Than 0", "Not \"-0.1\"")},
    {"LineLossTangentOverflow", page::distributed, {}, "Diel_Loss", "1e400",
     refused("Loss Tan. Must Be a Finite Number", "Not \"1e400\"")},
    {"LineLossless", page::distributed, {}, "Diel_Loss", "0", designed([] { EXPECT_TRUE(any_shown(Main->CirTlineWindows)); })},
    {"LinePermittivityLetters", page::distributed, er_list("abc"), nullptr, nullptr,
     refused("Er: \"abc\" Is Not a Number")},
    {"LinePermittivityEmpty", page::distributed, er_list(""), nullptr, nullptr, refused("Er: \"\" Is Not a Number")},
    {"LinePermittivityBelowVacuum", page::distributed, er_list("0.5"), nullptr, nullptr,
     refused("Er Must Be at Least 1", "Not \"0.5\"")},
    {"LinePermittivityNegative", page::distributed, er_list("-3"), nullptr, nullptr,
     refused("Er Must Be at Least 1", "Not \"-3\"")},
    {"LinePermittivityOverflow", page::distributed, er_list("1e400"), nullptr, nullptr,
     refused("Er Must Be a Finite Number", "Not \"1e400\"")},
    {"LinePermittivityTyped", page::distributed, er_list("3.66"), nullptr, nullptr, designed([] {
         EXPECT_TRUE(any_shown(Main->CirTlineWindows));
         EXPECT_NEAR(static_cast<double>(TVo), 299792458.0 / std::sqrt(3.66), 1e-3);
     })},
    {"LinePermittivityChosen", page::distributed, [] {
         Main->ETVo_Select2->SetItemIndex(6);
         Main->ETVo_Select2Change(Main->ETVo_Select2);
     }, nullptr, nullptr,
     designed([] { EXPECT_NEAR(static_cast<double>(TVo), 299792458.0 / std::sqrt(3.78), 1e-3); })},
    {"LineMinimumWidthLetters", page::distributed, {}, "WidMin", "abc", refused("Min Width: \"abc\" Is Not a Number")},
    {"LineMaximumWidthZero", page::distributed, {}, "WidMax", "0",
     refused("Max Width Must Be Greater Than 0", "Not \"0\"")},
    // ---- the start-up entries: a new user's first click on each page designs something ----
    {"StartUpLumped", page::lumped, {}, nullptr, nullptr, designed([] { lumped_built(1e9); })},
    {"StartUpLine", page::distributed, {}, nullptr, nullptr,
     designed([] { EXPECT_TRUE(any_shown(Main->CirTlineWindows)); })},
    {"StartUpActive", page::active, {}, nullptr, nullptr, designed([] { EXPECT_TRUE(any_shown(Main->CirActWindows)); })},
    {"StartUpSwitchedCap", page::switched_cap, {}, nullptr, nullptr,
     designed([] { EXPECT_TRUE(any_shown(Main->CirActWindows)); })},
    {"StartUpDigital", page::digital, {}, nullptr, nullptr,
     designed([] { EXPECT_TRUE(GZfunc.get() != nullptr && GZfunc->Visible()); })},
    {"StartUpRemez", page::digital, [] {
         pick(Main->IIRFIR, "FIR");
         pick(Main->FIRType, "Remez");
     }, nullptr, nullptr, designed([] { EXPECT_TRUE(GZfunc.get() != nullptr && GZfunc->Visible()); })},
    // ---- active page ----
    {"ActiveCutOffLetters", page::active, {}, "F1", "abc", refused("Pass Band Freq: \"abc\" Is Not a Number")},
    {"ActiveOrderNegative", page::active, {}, "Order", "-3", refused("Minimum Order is 1")},
    {"ActiveRippleZero", page::active, chebyshev, "Ripple", "0", refused("Passband Ripple Cannot be Zero")},
    {"ActiveTenKilohertz", page::active, {}, "F1", "10k", designed([] {
         EXPECT_TRUE(any_shown(Main->CirActWindows));
         EXPECT_EQ(cutfr, hz(1e4));
     })},
    {"ActiveGainLetters", page::active, {}, "Again", "1q", refused("Gain: \"1q\" Is Not a Number", number_example)},
    {"ActiveGainEmpty", page::active, {}, "Again", "", refused("Gain: \"\" Is Not a Number")},
    {"ActiveGainOverflow", page::active, {}, "Again", "1e999", refused("Gain Must Be a Finite Number", "Not \"1e999\"")},
    // ---- the band pairs of the three-band diplexers, in place of F1, F2 and BWd ----
    {"TriplexerCentreLetters", page::lumped, triplexer, "Dcen1", "abc",
     refused("Center Freq 1: \"abc\" Is Not a Number")},
    {"TriplexerCentreEmpty", page::lumped, triplexer, "Dcen2", "", refused("Center Freq 2: \"\" Is Not a Number")},
    {"TriplexerCentreZero", page::lumped, triplexer, "Dcen2", "0",
     refused("Center Freq 2 Must Be Greater Than 0", "Not \"0\"")},
    {"TriplexerCentreOverflow", page::lumped, triplexer, "Dcen1", "1e999",
     refused("Center Freq 1 Must Be Between 1 uHz and 1 PHz", "Not \"1e999\"")},
    {"TriplexerStopWidthNegative", page::lumped, triplexer, "Dbw1", "-5",
     refused("Stop Width 1 Must Be Greater Than 0", "Not \"-5\"")},
    {"TriplexerStopWidthLetters", page::lumped, triplexer, "Dbw2", "2Gx",
     refused("Stop Width 2: \"2Gx\" Is Not a Number")},
    // 0.6 GHz with its 2 GHz stop width starts the upper channel at 166.2 MHz, below the 809 MHz
    // where the lower stop band ends: the handler keeps the earlier bands, the command refuses.
    {"TriplexerBandsOverlap", page::lumped, triplexer, "Dcen2", "0.6G",
     refused("Center Freq 1 and Center Freq 2 Give Overlapping Bands",
             "The Lower Band Ends at 809 MHz, the Upper Starts at 166.2 MHz")},
    {"TwoPassBandsWidthLetters", page::lumped, two_pass_bands, "Dbw1", "abc",
     refused("Band Width 1: \"abc\" Is Not a Number")},
    // 0.6 GHz with its 0.5 GHz stop width: the low channel ends at 0.6^2 / 0.9 = 0.4 GHz and
    // the middle one starts at 0.9 GHz.
    {"TriplexerCentreTaken", page::lumped, triplexer, "Dcen1", "0.6G", designed([] {
         EXPECT_EQ(lhavecir, 1);
         EXPECT_TRUE(any_shown(Main->CirDrawWindows));
         EXPECT_NEAR(bw1, hz(0.9e9), 1e-6 * hz(0.9e9));
         EXPECT_NEAR(outer_lower_edge, hz(0.4e9), 1e-6 * hz(0.4e9));
     })},
    // ---- the magnitude fit's entries and points ----
    {"FitMaximumQLetters", page::active, magnitude_fit, "MaxQ", "abc", refused("Max Q: \"abc\" Is Not a Number")},
    {"FitMinimumQZero", page::active, magnitude_fit, "MinQ", "0", refused("Min Q Must Be Greater Than 0", "Not \"0\"")},
    {"FitMinimumQAboveMaximum", page::active, magnitude_fit, "MinQ", "3",
     refused("Min Q Cannot Be Above Max Q", "Not 3 Above 2.0")},
    {"FitZeroCountNegative", page::active,
     [] {
         magnitude_fit();
         Main->MagTrZ->SetChecked(true);
         Application()->ProcessMessages();
     },
     "MagZ", "-1", refused("Number of Zeros Cannot Be Negative")},
    {"FitPointFrequencyLetters", page::active, fit_cell(0, 2, "1Gx"), nullptr, nullptr,
     refused("Row 2, Frequency: \"1Gx\" Is Not a Number")},
    {"FitPointLevelEmpty", page::active, fit_cell(1, 3, ""), nullptr, nullptr,
     refused("Row 3, Atten (dB): \"\" Is Not a Number")},
    {"FitPointLevelOverflow", page::active, fit_cell(1, 2, "-1e999"), nullptr, nullptr,
     refused("Row 2, Atten (dB) Must Be a Finite Number", "Not \"-1e999\"")},
    {"FitWithoutPoints", page::active, fit_cell(0, 1, ""), nullptr, nullptr,
     refused("Row 1, Frequency: \"\" Is Not a Number")},
    {"FitPointNegativeFrequency", page::active, fit_cell(0, 1, "-0.1G"), nullptr, nullptr,
     refused("Row 1, Frequency Must Be Greater Than 0", "Not \"-0.1G\"")},
    // A frequency of 0 ends the points: two are left.
    {"FitPointsEndAtZero", page::active, fit_cell(0, 3, "0"), nullptr, nullptr,
     designed([] { EXPECT_TRUE(any_shown(Main->CirActWindows)); })},
    {"ActiveRConstantLetters", page::active, {}, "Arcon", "10kk", refused("R Constant: \"10kk\" Is Not a Number")},
    {"ActiveRConstantNegative", page::active, {}, "Arcon", "-10k",
     refused("R Constant Must Be Greater Than 0", "Not \"-10k\"")},
    // A band pass multiple-feedback design, whose synthesis ends any refusal with its general notice.
    {"ActiveGainZero", page::active, mfb_band_pass, "Again", "0", refused("Gain Cannot be Zero")},
    {"ActiveRConstantZero", page::active, mfb_band_pass, "Arcon", "0",
     refused("R Constant Must Be Greater Than 0", "Not \"0\"")},
    {"SwitchedCapGainZero", page::switched_cap, [] { type("Srate", "200k"); type("F1", "10k"); }, "Sgain", "0",
     refused("Gain Cannot be Zero")},
    {"ActiveGainTen", page::active, {}, "Again", "10", designed([] { EXPECT_TRUE(any_shown(Main->CirActWindows)); })},
    // ---- switched-capacitor page ----
    {"SwitchedCapGainLetters", page::switched_cap, [] { type("Srate", "200k"); type("F1", "10k"); }, "Sgain", "1q",
     refused("Gain: \"1q\" Is Not a Number")},
    {"SwitchedCapMinimumCapLetters", page::switched_cap, [] { type("Srate", "200k"); type("F1", "10k"); }, "Sccon",
     "1 pFF", refused("Mini Cap Val: \"1 pFF\" Is Not a Number")},
    {"SwitchedCapMinimumCapZero", page::switched_cap, [] { type("Srate", "200k"); type("F1", "10k"); }, "Sccon", "0",
     refused("Mini Cap Val Must Be Greater Than 0", "Not \"0\"")},
    {"SwitchedCapMinimumCapNegative", page::switched_cap, [] { type("Srate", "200k"); type("F1", "10k"); }, "Sccon",
     "-1p", refused("Mini Cap Val Must Be Greater Than 0", "Not \"-1p\"")},
    {"SwitchRateLetters", page::switched_cap, {}, "Srate", "abc", refused("Switch Rate (Hz): \"abc\" Is Not a Number")},
    {"SwitchRateZero", page::switched_cap, {}, "Srate", "0", refused("Switch Rate (Hz) Must Be Greater Than 0")},
    // The start-up switch rate of 10 GHz against a 10 kHz filter.
    {"SwitchRateOfTheDefaultsForTenKilohertz", page::switched_cap, {}, "F1", "10k",
     refused("Switch Rate Must Be Less Than", "10000 Times the Pass Band Frequency")},
    {"SwitchRateBelowTwiceTheBand", page::switched_cap, [] { type("Srate", "15k"); }, "F1", "10k",
     refused("Prewarping Requires a Sample Rate", "Greater Than Twice The Pass Band Frequency")},
    {"SwitchedCapTenKilohertz", page::switched_cap, [] { type("Srate", "200k"); }, "F1", "10k", designed([] {
         EXPECT_TRUE(any_shown(Main->CirActWindows));
         EXPECT_EQ(sample_interval, 1.0 / 200e3);
     })},
    // ---- digital page ----
    {"SampleRateOverflow", page::digital, {}, "Frequency", "1e999",
     refused("Samp Rate (Hz) Must Be Between 1 uHz and 1 PHz", "Not \"1e999\"")},
    {"SampleRateTwoNumbers", page::digital, {}, "Frequency", "10 G5", refused("Samp Rate (Hz): \"10 G5\" Is Not a Number")},
    {"SampleRateOfTheDefaultsForTenKilohertz", page::digital, {}, "F1", "10k",
     refused("Sample Rate Must Be Less Than", "10000 Times the Pass Band Frequency")},
    {"SampleRateBelowTwiceTheBandPrewarped", page::digital, [] { type("F1", "10k"); }, "Frequency", "15k",
     refused("Prewarping Requires a Sample Rate", "Greater Than Twice The Pass Band Frequency")},
    {"SampleRateBelowTwiceTheBandUnwarped", page::digital,
     [] {
         type("F1", "10k");
         Main->Alias->SetChecked(false);
     },
     "Frequency", "15k", refused("Sample Rate Must Be", "Greater Than Twice the Pass Band Frequency")},
    {"DigitalCutOffTiny", page::digital, {}, "F1", "1e-300",
     refused("Pass Band Freq Must Be Between 1 uHz and 1 PHz", "Not \"1e-300\"")},
    {"DigitalTenKilohertz", page::digital, [] { type("F1", "10k"); }, "Frequency", "100k", designed([] {
         EXPECT_EQ(gz.val, 1);
         EXPECT_EQ(sample_interval, 1.0 / 100e3);
         EXPECT_EQ(cutfr, hz(1e4));
     })},
    // ---- matching panel ----
    // 100 MHz, 50 ohm source, 25 - j15 ohm load, two elements: the shunt-first L sections match,
    // the series-first ones cannot and are not shown.
    {"MatchingSeriesFirstCannotMatch", page::matching, [] { matching_row({"100M", "50", "0", "25", "-15"}); }, nullptr,
     nullptr,
     {"NOTICE!", "The Series-Shunt Networks Cannot Match These Terminations", "Only the Networks That Match Are Shown",
      [] {
          EXPECT_TRUE(Main->CirDrawWindows[3].get() != nullptr && Main->CirDrawWindows[3]->Visible());
          EXPECT_TRUE(Main->CirDrawWindows[4].get() != nullptr && Main->CirDrawWindows[4]->Visible());
          EXPECT_FALSE(Main->CirDrawWindows[1].get() != nullptr && Main->CirDrawWindows[1]->Visible());
          EXPECT_FALSE(Main->CirDrawWindows[2].get() != nullptr && Main->CirDrawWindows[2]->Visible());
      }}},
    {"MatchingZeroOhmsBothSides", page::matching, [] { matching_row({"100M", "0", "0", "0", "0"}); }, nullptr, nullptr,
     refused("Load and Source Resistance Cannot Both be 0 or Infinite")},
    {"MatchingCellLetters", page::matching, [] { matching_row({"100M", "50", "0", "25", "abc"}); }, nullptr, nullptr,
     refused("Row 1, Zld (im): \"abc\" Is Not a Number", number_example)},
    {"MatchingFrequencyText", page::matching, [] { matching_row({"1e", "50", "0", "25", "-15"}); }, nullptr, nullptr,
     refused("One of Your Frequencies is Zero, Negative or not a Number")},
};

// The shown main window with its notice box, out of matching mode, real-time updates off after.
class EntryWindowTest : public ShownMainWindowTest {
protected:
    void SetUp() override {
        ShownMainWindowTest::SetUp();
        before_ = current_notice_sink();
        install_notice_box();
        Zmode = 0;
    }
    void TearDown() override {
        Zmode = 0;
        real_time_updates = auto_update = 0;
        // A row that chose another active topology leaves the program-wide code as a new
        // program starts it.
        active_impl_code = 0;
        set_notice_sink(before_);
        ShownMainWindowTest::TearDown();
    }
    NoticeSink* before_ = nullptr;
};

class TypedEntries : public EntryWindowTest, public ::testing::WithParamInterface<row> {};

TEST_P(TypedEntries, EachEntryIsTakenAsTypedOrRefusedWithItsNotice) {
    const row& r = GetParam();
    TButton* command = Main->DrawCircuit;
    switch (r.where) {
        case page::lumped: break;
        case page::distributed:
            pick(Main->FilImp, "Distrib");
            command = Main->DrawTrans;
            break;
        case page::active:
            pick(Main->FilImp, "Active");
            command = Main->DrawActive;
            break;
        case page::switched_cap:
            pick(Main->FilImp, "SwCap");
            command = Main->DrawSwitch;
            break;
        case page::digital:
            pick(Main->FilImp, "Digital");
            command = Main->Zdomain;
            break;
        case page::matching: Main->Tessaly1Click(Main); break;
    }
    Application()->ProcessMessages();
    if (r.setup) r.setup();
    if (r.field != nullptr) {
        TEdit* e = edit(r.field);
        ASSERT_NE(e, nullptr) << r.field;
        ASSERT_TRUE(e->Showing()) << r.field;
        e->SetText(r.text);
    }
    Application()->ProcessMessages();
    passing_sink sink;
    ASSERT_TRUE(command->Showing());
    command->Click();
    Application()->ProcessMessages();

    const outcome& x = r.expected;
    if (x.line1 == nullptr) {
        for (const notice& n : sink.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
    } else {
        ASSERT_EQ(sink.notices.size(), 1u);
        EXPECT_EQ(sink.notices[0].title, x.title);
        EXPECT_EQ(sink.notices[0].line1, x.line1);
        if (x.line2 != nullptr) { EXPECT_EQ(sink.notices[0].line2, x.line2); }
        // The notice is what the user sees: the message strip shows it.
        ASSERT_TRUE(Main->ErrorMemo->Visible());
        EXPECT_NE(Main->ErrorMemo->Lines()->Strings(0).find(x.line1), std::string::npos);
    }
    if (x.built) {
        x.built();
    } else {
        no_result_window();
    }
}

INSTANTIATE_TEST_SUITE_P(Window, TypedEntries, ::testing::ValuesIn(rows),
                         [](const auto& info) { return std::string(info.param.name); });

// With "Enable Real Time Updates" on, a command the user starts does not begin a fresh check
// pass of its own: after a refused design and a change of the page, the next "Synthesize
// Filter" still tests every rule against the page as it is now (a sample rate of 15 kHz for a
// 10 kHz band without prewarping was designed without a word after a refusal of 10 GHz).
using TypedEntriesInRealTime = TypedEntries;

TEST_F(TypedEntriesInRealTime, EveryCommandChecksThePageAsItIsNow) {
    real_time_updates = auto_update = 1;
    pick(Main->FilImp, "Digital");
    Application()->ProcessMessages();
    passing_sink sink;
    type("F1", "10k");
    Main->Zdomain->Click();
    Application()->ProcessMessages();
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, "Sample Rate Must Be Less Than");

    type("Frequency", "15k");
    Main->Alias->SetChecked(false);
    Application()->ProcessMessages();
    sink.notices.clear();
    Main->Zdomain->Click();
    Application()->ProcessMessages();
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, "Sample Rate Must Be");
    EXPECT_EQ(sink.notices[0].line2, "Greater Than Twice the Pass Band Frequency");
    EXPECT_FALSE(GZfunc.get() != nullptr && GZfunc->Visible());

    // A page that meets every rule is designed.
    type("Frequency", "100k");
    sink.notices.clear();
    Main->Zdomain->Click();
    Application()->ProcessMessages();
    EXPECT_TRUE(sink.notices.empty());
    EXPECT_TRUE(GZfunc.get() != nullptr && GZfunc->Visible());
    EXPECT_EQ(sample_interval, 1.0 / 100e3);
}

// A notice that refused a typed field (or a design rule on it) does not outlive the field's
// error: once the field is right again the message strip no longer names it, whatever shows the design next (a command
// that runs again or one that only redraws its open windows, with real-time updates on or off),
// and a design made from the corrected entries stands without it. When two fields are wrong,
// mending the named one takes its notice away and the next command names the other.
struct stale_row {
    const char* name;
    page where;
    bool real_time;
    std::vector<std::pair<const char*, const char*>> wrong;  // fields and their refused texts, in order
    const char* first_line;                                 // the strip's first line after the click
    const char* second_line;                                // after mending the first field: the next click's
};

void PrintTo(const stale_row& r, std::ostream* os) { *os << r.name; }

const stale_row stale_rows[] = {
    {"LumpedCutOff", page::lumped, false, {{"F1", "1x5G"}}, "ERROR!  Pass Band Freq: \"1x5G\" Is Not a Number", nullptr},
    {"LumpedCutOffRealTime", page::lumped, true, {{"F1", "1x5G"}}, "ERROR!  Pass Band Freq: \"1x5G\" Is Not a Number",
     nullptr},
    {"LumpedLoad", page::lumped, false, {{"LoadResistor", "abc"}}, "ERROR!  Load Res: \"abc\" Is Not a Number", nullptr},
    {"ActiveCutOff", page::active, false, {{"F1", "1x5G"}}, "ERROR!  Pass Band Freq: \"1x5G\" Is Not a Number",
     nullptr},
    {"ActiveGain", page::active, false, {{"Again", "1q"}}, "ERROR!  Gain: \"1q\" Is Not a Number", nullptr},
    {"ActiveRConstantRealTime", page::active, true, {{"Arcon", "10kk"}}, "ERROR!  R Constant: \"10kk\" Is Not a Number",
     nullptr},
    {"ActiveOrderRealTime", page::active, true, {{"Order", "5x"}}, "ERROR!  Order: \"5x\" Is Not a Number", nullptr},
    {"LineCutOff", page::distributed, false, {{"F1", "1x5G"}}, "ERROR!  Pass Band Freq: \"1x5G\" Is Not a Number",
     nullptr},
    {"LineCutOffRealTime", page::distributed, true, {{"F1", "1x5G"}},
     "ERROR!  Pass Band Freq: \"1x5G\" Is Not a Number", nullptr},
    {"LumpedOrderAboveTheLimit", page::lumped, false, {{"Order", "21"}},
     "ERROR!  Maximum Allowable Order for Analog and IIR Filters is 20", nullptr},
    {"ActiveOrderAboveTheLimit", page::active, false, {{"Order", "21"}},
     "ERROR!  Maximum Allowable Order for Analog and IIR Filters is 20", nullptr},
    {"LineOrderAboveTheLimitRealTime", page::distributed, true, {{"Order", "21"}},
     "ERROR!  Maximum Allowable Order for Analog and IIR Filters is 20", nullptr},
    {"TwoFieldsWrong", page::lumped, false, {{"Order", "5x"}, {"F1", "1x5G"}}, "ERROR!  Order: \"5x\" Is Not a Number",
     "Pass Band Freq: \"1x5G\" Is Not a Number"},
};

class StaleEntryNotice : public ShownMainWindowTest, public ::testing::WithParamInterface<stale_row> {
protected:
    void SetUp() override {
        ShownMainWindowTest::SetUp();
        before_ = current_notice_sink();
        install_notice_box();
        Zmode = 0;
    }
    void TearDown() override {
        real_time_updates = auto_update = 0;
        set_notice_sink(before_);
        ShownMainWindowTest::TearDown();
    }
    NoticeSink* before_ = nullptr;
    TButton* open_page(page where) {
        switch (where) {
            case page::distributed: pick(Main->FilImp, "Distrib"); return Main->DrawTrans;
            case page::active: pick(Main->FilImp, "Active"); return Main->DrawActive;
            default: return Main->DrawCircuit;
        }
    }
    static bool result_shown(page where) {
        const auto shown = [](const auto& table, std::size_t from, std::size_t to) {
            for (std::size_t k = from; k <= to; ++k)
                if (table[k] && table[k]->Visible()) return true;
            return false;
        };
        switch (where) {
            case page::distributed: return shown(Main->CirTlineWindows, 1, 8);
            case page::active: return shown(Main->CirActWindows, 0, 8);
            default: return shown(Main->CirDrawWindows, 1, 8);
        }
    }
    static bool strip_names(const std::string& text) {
        return Main->ErrorMemo->Visible() && Main->ErrorMemo->Lines()->Count() > 0 &&
               Main->ErrorMemo->Lines()->Strings(0).find(text) != std::string::npos;
    }
};

using ::testing::ValuesIn;

TEST_P(StaleEntryNotice, GoesOnceTheFieldIsRightAgain) {
    const stale_row& r = GetParam();
    TButton* command = open_page(r.where);
    real_time_updates = auto_update = r.real_time ? 1 : 0;
    Application()->ProcessMessages();
    passing_sink sink;
    // The design as the page stands, its windows open.
    command->Click();
    Application()->ProcessMessages();
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
    ASSERT_TRUE(result_shown(r.where));

    std::vector<std::string> right;
    for (const auto& [field, text] : r.wrong) {
        TEdit* e = edit(field);
        ASSERT_NE(e, nullptr) << field;
        ASSERT_TRUE(e->Showing()) << field;
        right.push_back(e->Text());
        e->SetText(text);
        Application()->ProcessMessages();
    }
    sink.notices.clear();
    command->Click();
    Application()->ProcessMessages();
    ASSERT_EQ(sink.notices.size(), 1u);
    ASSERT_TRUE(strip_names(r.first_line)) << "the refusal shows in the strip";

    // The named field right again: the strip no longer names it, before any command.
    edit(r.wrong[0].first)->SetText(right[0]);
    Application()->ProcessMessages();
    EXPECT_FALSE(strip_names(r.first_line)) << "a notice of a field that is right stands";
    sink.notices.clear();
    command->Click();
    Application()->ProcessMessages();
    if (r.second_line != nullptr) {
        ASSERT_EQ(sink.notices.size(), 1u);
        EXPECT_EQ(sink.notices[0].line1, r.second_line);
        EXPECT_TRUE(strip_names(r.second_line));
        for (std::size_t k = 1; k < r.wrong.size(); ++k) edit(r.wrong[k].first)->SetText(right[k]);
        Application()->ProcessMessages();
        sink.notices.clear();
        command->Click();
        Application()->ProcessMessages();
    }
    // The design from the corrected entries stands without an earlier notice beside it.
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
    EXPECT_TRUE(result_shown(r.where));
    EXPECT_FALSE(Main->ErrorMemo->Visible()) << Main->ErrorMemo->Lines()->Strings(0);
}

INSTANTIATE_TEST_SUITE_P(Window, StaleEntryNotice, ValuesIn(stale_rows),
                         [](const auto& info) { return std::string(info.param.name); });

// With real-time updates off, a command whose entries are refused after an earlier design
// leaves no window of its family showing that earlier design as the current one: a field whose
// text is no value, and a rule the open windows' own refresh would pass over (the equaliser's
// order, read by the rules alone, keeps the windows current when it changes).
struct after_design_row {
    const char* name;
    page where;
    std::function<void()> setup;
    const char* field;
    const char* text;
    const char* line1;
    const char* line2;
};

void PrintTo(const after_design_row& r, std::ostream* os) { *os << r.name; }

void switched_cap_ten_kilohertz() {
    type("Srate", "200k");
    type("F1", "10k");
}

const after_design_row after_design_rows[] = {
    {"LumpedLoadNan", page::lumped, {}, "LoadResistor", "nan", "Load Res: \"nan\" Is Not a Number",
     "Enter a Number Such as 10, 2.2k or 1.5e9, or Inf"},
    {"LumpedSourceLetters", page::lumped, {}, "GenResistor", "abc", "Source Res: \"abc\" Is Not a Number", nullptr},
    {"LumpedEqualizerOrderAboveTwenty", page::lumped, delay_equalized, "Nequ", "21", "Maximum Order of",
     "Delay Equalizers is 20"},
    {"LineLoadNan", page::distributed, {}, "ETRl", "nan", "Load Res: \"nan\" Is Not a Number", nullptr},
    {"LineEqualizerOrderAboveTwenty", page::distributed, delay_equalized, "Nequ", "21", "Maximum Order of",
     "Delay Equalizers is 20"},
    {"ActiveGainLetters", page::active, {}, "Again", "1q", "Gain: \"1q\" Is Not a Number", nullptr},
    {"ActiveRConstantEmpty", page::active, {}, "Arcon", "", "R Constant: \"\" Is Not a Number", nullptr},
    {"ActiveEqualizerOrderAboveTwenty", page::active, delay_equalized_mfb, "Nequ", "21", "Maximum Order of",
     "Delay Equalizers is 20"},
    {"SwitchedCapGainLetters", page::switched_cap, switched_cap_ten_kilohertz, "Sgain", "1q",
     "Gain: \"1q\" Is Not a Number", nullptr},
};

class EntriesAfterADesign : public EntryWindowTest, public ::testing::WithParamInterface<after_design_row> {};

TEST_P(EntriesAfterADesign, RefusedEntriesLeaveNoEarlierDesignOnScreen) {
    const after_design_row& r = GetParam();
    real_time_updates = auto_update = 0;
    TButton* command = Main->DrawCircuit;
    const auto live = [&r] {
        switch (r.where) {
            case page::distributed: return any_shown(Main->CirTlineWindows);
            case page::active:
            case page::switched_cap: return any_shown(Main->CirActWindows);
            default: return any_shown(Main->CirDrawWindows);
        }
    };
    switch (r.where) {
        case page::distributed: pick(Main->FilImp, "Distrib"); command = Main->DrawTrans; break;
        case page::active: pick(Main->FilImp, "Active"); command = Main->DrawActive; break;
        case page::switched_cap: pick(Main->FilImp, "SwCap"); command = Main->DrawSwitch; break;
        default: break;
    }
    Application()->ProcessMessages();
    if (r.setup) r.setup();
    Application()->ProcessMessages();
    passing_sink sink;
    command->Click();
    Application()->ProcessMessages();
    for (const notice& n : sink.notices) ADD_FAILURE() << n.title << " / " << n.line1 << " / " << n.line2;
    ASSERT_TRUE(live()) << "the first design is shown";

    TEdit* e = edit(r.field);
    ASSERT_NE(e, nullptr) << r.field;
    ASSERT_TRUE(e->Showing()) << r.field;
    e->SetText(r.text);
    Application()->ProcessMessages();
    sink.notices.clear();
    command->Click();
    Application()->ProcessMessages();
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].title, "ERROR!");
    EXPECT_EQ(sink.notices[0].line1, r.line1);
    if (r.line2 != nullptr) { EXPECT_EQ(sink.notices[0].line2, r.line2); }
    EXPECT_FALSE(live()) << "a window of the earlier design is still shown";

    // A second click refuses again and shows nothing either.
    sink.notices.clear();
    command->Click();
    Application()->ProcessMessages();
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, r.line1);
    EXPECT_FALSE(live());
}

INSTANTIATE_TEST_SUITE_P(Window, EntriesAfterADesign, ValuesIn(after_design_rows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace typed_entries_test_file
