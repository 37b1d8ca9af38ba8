/*
 * Checks the requirement rows and turns them into an ordered list of writes for the main window.
 * requirement_fault looks at the attenuations first and then at the class rows, and reports only
 * the first fault it meets. requirement_copy_plan does not repeat those checks, so it is meant for
 * rows that have passed them. Both number their rows from 1, as the editors do below their title
 * row, while the vectors behind them start at 0. Nothing is written here: the plans are returned
 * for the caller to carry out.
 */
#include "vanter/requirements.h"

#include <cmath>

#include "numeric/number_text.h"

namespace calvera::vanter {

list_snapshot snapshot_of(const design_choice& d) {
    return {d.itype, d.cls, d.zerosor != 0, d.impl, d.planar};
}

namespace {

// Takes the editor's row number, so row 1 is rows[0]. Row 0 or a row past the end gives the static
// empty string, which lets a reference be returned in either case; a reference into rows lasts
// only as long as the vector is left unchanged.
const std::string& value_at(const requirement_rows& rows, std::size_t row) {
    static const std::string empty;
    return row >= 1 && row <= rows.size() ? rows[row - 1].value : empty;
}

double number_at(const requirement_rows& rows, std::size_t row) {
    return static_cast<double>(parse_value(value_at(rows, row)));
}

std::optional<requirement_fault_text> attenuation_fault(const requirement_rows& general) {
    // Both figures are taken by size, so -3 counts as 3. A return loss of 20 dB becomes
    // -10·log10(1 - 0.01), about 0.044 dB, and is compared in that form; the pass > 0 test keeps
    // log10 from being given 0.
    double pass = std::fabs(number_at(general, 1));
    const double stop = std::fabs(number_at(general, 2));
    // A return loss is compared as the attenuation it stands for.
    if (!general.empty() && general[0].key == return_loss_key && pass > 0.0)
        pass = -10.0 * std::log10(1.0 - std::pow(10.0, -pass / 10.0));
    const char* message = nullptr;
    // The zero tests come before the comparisons, so a stop band of 0 is reported as zero and not
    // as less than the pass band.
    if (stop == 0.0)
        message = "Stob Band Attenuation is Less Zero";
    else if (pass == 0.0)
        message = "Pass Band Attenuation is Zero";
    else if (stop < pass)
        message = "Stob Band Attenuation is Less Than Pass Band Attenuation";
    else if (stop == pass)
        message = "Stob Band Attenuation is Equal To Pass Band Attenuation";
    if (!message) return std::nullopt;
    return requirement_fault_text{message, attenuation_remedy};
}

std::optional<requirement_fault_text> class_fault(const requirement_rows& rows, filter_class cls) {
    const bool edges = is_low_or_high(cls);
    // In the band classes row 1 is the centre frequency, so the pass band moves to row 2; the stop
    // band is the row after it in either case.
    const std::size_t pass_row = edges ? 1 : 2;
    const double pass = number_at(rows, pass_row);
    const double stop = number_at(rows, pass_row + 1);
    const char* message = nullptr;
    if (pass == 0.0) {
        message = edges ? "Pass Band Frequency is Zero" : "Pass Band Width is Zero";
    } else if (stop == 0.0) {
        message = edges ? "Stop Band Frequency is Zero" : "Stop Band Width is Zero";
    } else {
        // The stop band must lie outside the pass band. For low pass and band pass that means the
        // larger figure, for high pass and band stop the smaller: a band pass 100 wide with a stop
        // width of 80 is a fault, while a band stop with the same figures goes on to the later
        // tests.
        switch (cls) {
        case filter_class::low_pass:
            if (stop < pass) message = "Stob Band Frequency is Less Than Pass Band Frequency";
            break;
        case filter_class::high_pass:
            if (stop > pass) message = "Stob Band Frequency is Greater Than Pass Band Frequency";
            break;
        case filter_class::band_pass:
            if (stop < pass) message = "Stob Band Width is Less Than Pass Band Width";
            break;
        case filter_class::band_stop:
            if (stop > pass) message = "Stob Band Width is Greater Than Pass Band Width";
            break;
        case filter_class::none:
            break;
        }
        // Equality is a fault in each of the four classes, so it is tested once here instead of in
        // each case.
        if (!message && stop == pass)
            message = edges ? "Stob Band Frequency is Equal To Pass Band Frequency"
                            : "Stob Band Band Width is Equal To Pass Band Width";
    }
    // What the ordered rules let through must still be a usable frequency: the main window
    // refuses a negative, infinite or unreadable one silently and would design the previous
    // specification.
    auto positive = [](double v) { return std::isfinite(v) && v > 0.0; };
    // A NaN makes every comparison above false and so arrives here without a message; isfinite
    // catches it. The centre has had no test before this one, since the ordered rules compare only
    // pass and stop.
    if (!message && !edges && !positive(number_at(rows, 1))) message = "Center Frequency Must Be a Positive Number";
    if (!message && !positive(pass))
        message = edges ? "Pass Band Frequency Must Be a Positive Number" : "Pass Band Width Must Be a Positive Number";
    if (!message && !positive(stop))
        message = edges ? "Stop Band Frequency Must Be a Positive Number" : "Stop Band Width Must Be a Positive Number";
    if (!message) return std::nullopt;
    return requirement_fault_text{message, frequency_remedy};
}

}  // namespace

std::optional<requirement_fault_text> requirement_fault(const requirement_rows& general,
                                                        const requirement_rows& class_rows, filter_class cls) {
    if (cls == filter_class::none) return std::nullopt;
    // The class rows are looked at only once the attenuations are in order, so the user gets one
    // notice at a time.
    if (auto f = attenuation_fault(general)) return f;
    return class_fault(class_rows, cls);
}

bool standard_cut(int itype, const std::string& pass_band_attenuation) {
    // Types 3 and 6 are standard whatever the text says, and types other than 2 and 4 never are.
    // For 2 and 4 the figure must lie within 3.01 to 3.011, sign ignored: 3.0103 passes, 3.02 does
    // not.
    if (itype == 3 || itype == 6) return true;
    if (itype != 2 && itype != 4) return false;
    const long double a = std::fabs(parse_value(pass_band_attenuation));
    return a >= 3.01L && a <= 3.011L;
}

write_plan ideal_part_plan(long double crshunt, long double cqadef, long double ogain, long double obw) {
    // Each box gets a write whichever way its test goes, so a tick left from an earlier design is
    // cleared. The op amp counts as ideal when either its gain or its bandwidth is 0.
    return {write_check("Rideal", crshunt == 0), write_check("Cideal", cqadef == 0),
            write_check("Oideal", ogain == 0 || obw == 0)};
}

write_plan requirement_copy_plan(const requirement_rows& general, const requirement_rows& class_rows,
                                 const copy_inputs& in) {
    write_plan plan;
    if (in.cls == filter_class::none) return plan;
    // The panel's values are hertz and, for the band classes, centre and width: the main
    // window's own frequency choices must read them so before they are copied.
    if (!in.reads_hertz) plan.push_back({"RadHz", write_kind::item_click, "Hertz", -1});
    if (!in.reads_centre) plan.push_back({"BWcorners", write_kind::item_click, "Center Freq", -1});

    // Tests only the upper end, so callers must pass a row of 1 or more; row 0 would pass and make
    // copy read rows[-1].
    const auto has = [](const requirement_rows& rows, std::size_t row) { return row <= rows.size(); };
    const auto copy = [&](const requirement_rows& rows, std::size_t row, const char* target) {
        if (has(rows, row)) plan.push_back(write_text(target, rows[row - 1].value));
    };
    // F2 takes whatever row 2 of the class editor holds: the stop-band frequency for low and high
    // pass, the pass-band width for the band classes.
    copy(class_rows, 1, "F1");
    copy(class_rows, 2, "F2");
    copy(general, 1, "Ripple");
    copy(general, 2, "F3");
    const bool standard = standard_cut(in.itype, value_at(general, 1));
    plan.push_back(write_check("StandardCut", standard));
    // The attenuation is written out only when the standard box is left clear.
    if (!standard) copy(general, 1, "CutOffAtten");
    if (in.itype == 3 || in.itype == 6) copy(general, 1, "Ripple");

    switch (in.impl) {
    case implementation::lumped:
        if (has(general, 3)) {
            // Row 3 is the impedance. With "50" there, termination at the load writes 0 to the
            // source and 50 to the load; termination at the source writes 50 and Inf; any other
            // topology text writes 50 to both.
            if (in.lumped_topology == "Singly Terminated at Load") {
                plan.push_back(write_text("GenResistor", "0"));
                copy(general, 3, "LoadResistor");
            } else if (in.lumped_topology == "Singly Terminated at Source") {
                copy(general, 3, "GenResistor");
                plan.push_back(write_text("LoadResistor", "Inf"));
            } else {
                copy(general, 3, "GenResistor");
                copy(general, 3, "LoadResistor");
            }
        }
        // Row 5 decides for both Q values, so they are copied as a pair or not at all; row 7 does
        // the same for the four width and gap limits below.
        if (has(general, 5)) {
            copy(general, 4, "Lqdef");
            copy(general, 5, "Cqdef");
        }
        break;
    case implementation::distributed:
        copy(general, 3, "ETRg");
        copy(general, 3, "ETRl");
        if (has(general, 7)) {
            copy(general, 4, "WidMin");
            copy(general, 5, "WidMax");
            copy(general, 6, "GapMin");
            copy(general, 7, "GapMax");
        }
        break;
    case implementation::active: {
        // The order must match the active rows in implementation_rows, from "Filter Gain" to
        // "Capacitor Q", because target i takes editor row i + 3.
        static const char* const targets[] = {"Again", "Arcon", "Ogain", "Obw", "Crshunt", "Cqadef"};
        for (std::size_t i = 0; i < 6; ++i) copy(general, i + 3, targets[i]);
        plan.push_back(write_item("OpAmpSelect", 1));
        break;
    }
    case implementation::switched_cap:
        copy(general, 3, "Sgain");
        copy(general, 4, "Sccon");
        copy(general, 5, "Srate");
        break;
    case implementation::digital:
        copy(general, 3, "Frequency");
        break;
    case implementation::none:
        break;
    }
    return plan;
}

}  // namespace calvera::vanter
