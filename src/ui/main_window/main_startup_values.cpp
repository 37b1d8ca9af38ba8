// The design values the main window takes from its controls when it is created, before any
// handler has run: class, stop-band mode, terminations, order, band edges, stop band, pass-band
// attenuation and the sampling period. The controls are read as they stand after the settings.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "design/main_values.h"
#include "numeric/constants.h"
#include "numeric/number_text.h"
#include "ui/main_window/main_refresh_rules.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"

using namespace calvera::ui::refresh;

namespace {

long double at_least_tiny(long double x) { return std::max(1e-100L, x); }

}  // namespace

void TMain::DeriveDesignGlobals() {
    const bool multi = ticked(ClassesN);
    // Class, by the place of the selected item in the six-item list (a four-item list has no
    // diplexers: its items 2 and 3 are the band pass and band stop).
    int class_item = HiLoPass->ItemIndex();
    if (HiLoPass->Items()->Count() == 4 && class_item >= 2 && class_item < 4) class_item += 1;
    lopas = !multi && class_item == 0;
    hipas = !multi && class_item == 1;
    lopasN = multi && class_item == 0;
    hipasN = multi && class_item == 1;
    diplex = class_item == 2;
    bpass = !multi && class_item == 3;
    bstop = !multi && class_item == 4;
    bpassN = multi && class_item == 3;
    bstopN = multi && class_item == 4;
    diplex2 = class_item == 5;

    // FIR window, and whether the first frequency edit holds a time. The time-domain types are
    // told by their type code (Matched, Delay); the item's place in the list would also take the
    // Custom and Raised Cos items for time-domain types and invert their cut-off.
    ftype = digital() ? FIRType->ItemIndex() : SwFIRType->ItemIndex();
    const int T = type_code_of(selected_text(FilType), CusDef->ItemIndex(), Custom->ItemIndex());
    lfrinv = lfrinvp = first_entry_is_time(T, fir(), ftype);

    // Stop-band mode.
    if (shown(StopBand)) {
        const std::string mode = selected_text(StopBand);
        ldb = static_cast<std::uint8_t>(fir() ? ftype == 7 : mode == "Atten (dB)");
        lfreq = static_cast<std::uint8_t>(!ldb && mode == "Freq");
        lpass = static_cast<std::uint8_t>(!ldb && mode == "Ratio");
    } else {
        ldb = lfreq = 0;
        lpass = 1;
    }
    // "Pass Band Def": the band edits hold centre and width, or the two corners. The handlers
    // read the edits by this flag, so it follows the control from the start.
    const bool centre_given = BWcorners->ItemIndex() == 0;
    cenfreq = static_cast<std::uint8_t>(centre_given);
    stcut = static_cast<std::uint8_t>(on(StandardCut));
    qcomp_on = static_cast<std::uint8_t>(on(Qcomp));
    vsg_analysis = static_cast<std::uint8_t>(ticked(GenBias));
    lhz = static_cast<std::uint8_t>(RadHz->ItemIndex() == 1);

    // Order, ripple, Kaiser constant, pass-band attenuation.
    if (fir() && digital()) {
        norder = int_of(Ntaps) - 1;
    } else if (fir() && switched_cap()) {
        norder = int_of(Nataps);
    } else {
        norder = int_of(Order);
    }
    const long double hz = lhz ? two_pi : 1.0L;
    const long double f1 = parse_value(F1->Text()) * hz;
    const long double f2 = parse_value(F2->Text()) * hz;
    long double f3 = parse_value(F3->Text());
    const long double f3a = parse_value(F3a->Text());
    f3_value = f3;
    f3a_value = f3a;
    kaiscon = static_cast<double>(parse_value(F4->Text()));
    dbrip = -std::fabs(parse_value(Ripple->Text()));
    riprat = static_cast<double>(std::fabs(parse_value(RipRat->Text())));
    dbcut = stcut ? static_cast<double>(half_power_db) : -static_cast<double>(std::fabs(parse_value(CutOffAtten->Text())));
    remember_cutoff_attenuation();

    // Band.
    if (!lopasN && !hipasN) {
        if (centre_given || lopas || hipas) {
            cutfr = static_cast<double>(f1);
            bw = static_cast<double>(f2);
            const long double upper = (std::sqrt(static_cast<long double>(bw) * bw + 4.0L * cutfr * cutfr) + bw) / 2;
            bw2 = upper == 0 ? 1.0 : static_cast<double>(upper);
            bw1 = cutfr * cutfr / bw2;
        } else {
            bw1 = static_cast<double>(f1);
            bw2 = static_cast<double>(f2);
            cutfr = std::sqrt(std::fabs(bw1 * bw2));
            bw = std::fabs(bw1 - bw2);
        }
        // A time in the first edit: the cut-off is the frequency of that period.
        if (lfrinv && cutfr != 0) cutfr = static_cast<double>(two_pi / cutfr * hz);
    }

    // Terminations: the resistor edits, or with "Complex Terminate" each side's grid at the
    // cut-off (an open load of 0 becomes 1e15 times the source), as the cut-off edits take them.
    store_terminations();

    // Stop band.
    passf = passfhi = 1.1L;
    stopfreq = 1.1;
    if (ldb) {
        stopdb = static_cast<double>(std::fabs(f3));
        stopdbhi = static_cast<double>(std::fabs(f3a));
    } else if (lfreq) {
        stopfreq = static_cast<double>(f3 * hz);
        stopfreqhi = static_cast<double>(f3a * hz);
        if (lopas) {
            passf = stopfreq / at_least_tiny(cutfr);
        } else if (hipas) {
            passf = cutfr / at_least_tiny(stopfreq);
        } else if (bpass) {
            passf = stopfreq / at_least_tiny(bw);
        } else if (bstop) {
            passf = bw / at_least_tiny(stopfreq);
        } else if (diplex) {
            f3 = std::max(f3 / at_least_tiny(f2), f2 / at_least_tiny(f3));
            f3_value = f3;
            passf = f3;
        }
    } else {
        passf = f3;
        passfhi = f3a;
        if (lopas) {
            stopfreq = static_cast<double>(passf * cutfr);
        } else if (hipas) {
            stopfreq = static_cast<double>(cutfr / at_least_tiny(passf));
        } else if (bpass) {
            stopfreq = static_cast<double>(passf * bw);
        } else if (bstop) {
            stopfreq = static_cast<double>(bw / at_least_tiny(passf));
        }
    }
    if (lfreq || lpass) stopdb = stopdbhi = 60;
    passf_copy = passf;

    alpcos = static_cast<double>(text_to_long_double(AlpCos->Text()));
    sample_interval = static_cast<double>(1.0L / std::max(1e-50L, parse_value(Frequency->Text())));

    // The line page's width and gap limits, which a design read with its handlers held off
    // would otherwise leave at the previous design's.
    for (int which = 0; which < 4; ++which) store_geometry_limit(which);
}
