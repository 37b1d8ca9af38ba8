#include "ui/main_window/entry_fields.h"

#include <cmath>

#include "approx/main_window_controls.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/number_text.h"
#include "platform/controls_reading.h"
#include "ui/control_helpers.h"

namespace calvera::ui {

namespace {

const ControlSet* installed_set = nullptr;

std::vector<entry_field> installed_fields() {
    return installed_set != nullptr ? shown_entry_fields(*installed_set) : std::vector<entry_field>{};
}

// Captions the page writes in two labels, or beside the check box that shows the edit.
std::string page_caption(const ControlSet& s, const TEdit* edit) {
    if (edit == s.Strip_Thick) return "Conductor Thickness";
    if (edit == s.Diel_Height) return "Dielectric Height";
    if (edit == s.Suspend_Height) return "Suspend Height";
    if (edit == s.Diel_Height2) return "Lower Dielectric Height";
    if (edit == s.Strip_Resis) return "Resist.";
    if (edit == s.Diel_Loss) return "Loss Tan.";
    if (edit == s.ETwidval) return "Capacitor Width (Heights)";
    if (edit == s.ETresval) return "Inductor Width (Heights)";
    return {};
}

// A label whose caption stands for the edit although neither is named after the other.
TLabel* page_label(const ControlSet& s, const TEdit* edit) {
    if (edit == s.ETRg) return s.Trgtxt;
    if (edit == s.ETRl) return s.Trltxt;
    if (edit == s.ETSo) return s.Tsegtxt;
    if (edit == s.Frequency) return s.Frequencytxt1;
    // The centres of a three-band diplexer's two band pairs show in F1's and F2's places.
    if (edit == s.Dcen1) return s.F1txt;
    if (edit == s.Dcen2) return s.F2txt;
    if (edit == s.Ntaps || edit == s.Nataps) return s.Ordertxt;
    // The delay type's ripple period sits in the equiripple-delay period's place, under its label.
    if (edit == s.Ndel2) return s.Ndeltxt;
    return nullptr;
}

bool showing(const TEdit* edit) { return edit != nullptr && edit->Showing(); }

struct field_list {
    const ControlSet& set;
    std::vector<entry_field> fields;

    entry_field& add(const TEdit* edit, entry_kind kind) {
        fields.push_back(entry_field{field_caption(set, edit), edit->Text(), kind, {}, {}, false});
        return fields.back();
    }
    void add_if_shown(const TEdit* edit, entry_kind kind) {
        if (showing(edit)) add(edit, kind);
    }
    // The material list beside Er: a chosen material stands for its value, a typed text for
    // itself.
    void add_permittivity_list(const TComboBox* list) {
        const int item = list->ItemIndex();
        const bool chosen = item >= 0 && item < list->Items()->Count() && list->Text() == list->Items()->Strings(item);
        const std::string text = chosen ? material_value(list->Text()) : list->Text();
        fields.push_back(entry_field{"Er", text, entry_kind::permittivity, {}, {}, false});
    }
};

bool band_class() { return bpass || bstop || diplex || diplex2; }

// The magnitude fit's entries: the Q limits of its sections (the least not above the most),
// the count and range of its transmission zeros, and the grid's points. The points run from
// row 1 to the first row whose frequency cell is empty or reads 0; each point is a frequency in
// the window's unit and a level in dB, and the fit needs one point at least (row 1).
void add_magnitude_fit(const ControlSet& s, field_list& list) {
    if (!showing(s.MaxQ)) return;
    list.add(s.MaxQ, entry_kind::positive);
    list.add_if_shown(s.MinQ, entry_kind::positive);
    long double most = 0, least = 0;
    if (showing(s.MinQ) && read_number_entry(s.MaxQ->Text(), most) && read_number_entry(s.MinQ->Text(), least) &&
        least > most)
        list.fields.back().joint_refusal =
            notice{"ERROR!", "Min Q Cannot Be Above Max Q", "Not " + s.MinQ->Text() + " Above " + s.MaxQ->Text(), true};
    if (showing(s.MagZ)) list.add(s.MagZ, entry_kind::count).negative_line = "Number of Zeros Cannot Be Negative";
    list.add_if_shown(s.Zeromin, entry_kind::positive);
    list.add_if_shown(s.Zeromax, entry_kind::positive);
    const TStringGrid* grid = s.MagGrid;
    if (grid == nullptr || !grid->Showing()) return;
    const std::string frequency = grid->Cells(0, 0), level = grid->Cells(1, 0);
    for (int r = 1; r < grid->RowCount(); ++r) {
        const std::string f = grid->Cells(0, r);
        long double v = 0;
        const bool blank = f.find_first_not_of(" \t") == std::string::npos;
        if (r > 1 && (blank || (read_number_entry(f, v) && v == 0))) break;
        const std::string row = "Row " + std::to_string(r) + ", ";
        list.fields.push_back(entry_field{row + frequency, f, entry_kind::frequency, {}, {}, false, false, {}});
        list.fields.push_back(entry_field{row + level, grid->Cells(1, r), entry_kind::finite, {}, {}, false, false, {}});
    }
}

// The two band pairs of a three-band diplexer, each valid alone, must not overlap: the lower
// pair's upper edge lies below the upper pair's lower edge. The edit handlers keep the last
// bands that did not overlap, so the design would be built from bands no longer shown; the
// refusal goes with the pairs' last field.
void refuse_overlapping_pairs(const ControlSet& s, std::vector<entry_field>& fields) {
    const TEdit* pair[] = {s.Dcen1, s.Dbw1, s.Dcen2, s.Dbw2};
    long double v[4];
    for (int i = 0; i < 4; ++i)
        if (!showing(pair[i]) || !read_number_entry(pair[i]->Text(), v[i]) || !(v[i] > 0)) return;
    const long double lower_end = band_pair_edges(v[0], v[1]).second;
    const long double upper_start = band_pair_edges(v[2], v[3]).first;
    if (lower_end < upper_start) return;
    const char* unit = lhz ? "Hz" : "rad/s";
    fields.back().joint_refusal =
        notice{"ERROR!", field_caption(s, s.Dcen1) + " and " + field_caption(s, s.Dcen2) + " Give Overlapping Bands",
               "The Lower Band Ends at " + format_value(lower_end, 4, false, unit) + ", the Upper Starts at " +
                   format_value(upper_start, 4, false, unit),
               true};
}

}  // namespace

std::pair<long double, long double> band_pair_edges(long double centre, long double width) {
    const long double upper = (width + std::sqrt(width * width + 4 * centre * centre)) / 2;
    return {centre * centre / upper, upper};
}

std::string field_caption(const ControlSet& s, const TEdit* edit) {
    if (std::string own = page_caption(s, edit); !own.empty()) return own;
    const TLabel* label = s.caption_label(edit);
    if (label == nullptr) label = page_label(s, edit);
    if (label == nullptr && edit->Owner() != nullptr)
        label = dynamic_cast<const TLabel*>(edit->Owner()->FindComponent(edit->Name() + "txt"));
    if (label != nullptr && !label->Caption().empty()) return label->Caption();
    return edit->Name();
}

std::vector<entry_field> shown_entry_fields(const ControlSet& s) {
    field_list list{s, {}};

    // Orders and taps.
    if (showing(s.Order) && s.Order->Enabled()) list.add(s.Order, entry_kind::order);
    list.add_if_shown(s.OrderHi, entry_kind::count);
    list.add_if_shown(s.Ntaps, entry_kind::taps);
    list.add_if_shown(s.Nataps, entry_kind::taps);
    list.add_if_shown(s.MagOrder, entry_kind::order);
    add_magnitude_fit(s, list);
    // The delay equaliser's order (0 for none) and the attenuation it equalises out to.
    if (showing(s.Nequ))
        list.add(s.Nequ, entry_kind::count).negative_line = "Order of Delay Equalizer Cannot Be Negative";
    list.add_if_shown(s.Equdb, entry_kind::decibels);
    // The equiripple delay's ripple period (0: maximally flat delay) is a finite number; its
    // range, 0 to 2.8, is the specification check's.
    list.add_if_shown(s.Ndel, entry_kind::finite);
    list.add_if_shown(s.Ndel2, entry_kind::finite);

    // The pass band: a time for the delay-type designs, else a frequency whose zero and
    // negative values the program names by what the edit holds.
    const std::string f1_caption = showing(s.F1) ? field_caption(s, s.F1) : std::string();
    const bool custom_time = itype == 7 && (f1_caption == "Rise Time" || f1_caption == "Delay Time");
    const bool time_entry = ((itype == 8 || itype == 9) && !fir_mode) || (fir_mode && ftype >= 13) || custom_time;
    const bool edges = band_class() && !cenfreq;
    if (showing(s.F1)) {
        entry_field& f = list.add(s.F1, time_entry ? entry_kind::time : entry_kind::frequency);
        if (!time_entry) {
            if (edges) {
                f.zero_line = "Corner Frequency Cannot be Zero";
                f.negative_line = "Corner Frequency Cannot be Negative";
            } else if (band_class()) {
                f.zero_line = "Passband Frequency Cannot be Zero";
                f.negative_line = "Passband Frequency Cannot be Negative";
            } else {
                f.zero_line = f.negative_line = "Passband Frequency Must be Greater Than Zero";
            }
        }
    }
    if (showing(s.F2)) {
        entry_field& f = list.add(s.F2, entry_kind::frequency);
        if (edges) {
            f.zero_line = "Corner Frequency Cannot be Zero";
            f.negative_line = "Corner Frequency Cannot be Negative";
        } else {
            f.zero_line = "Bandwidth Cannot be Zero";
            f.negative_line = "Bandwidth Cannot be Negative";
        }
        // The inner band of "Diplexer 1" may have no width.
        f.zero_allowed = diplex != 0;
    }

    // The stop band: attenuation, frequency or ratio, as the "Stop Band" group reads it.
    const entry_kind stop_kind = ldb ? entry_kind::decibels : lfreq ? entry_kind::frequency : entry_kind::positive;
    list.add_if_shown(s.F3, stop_kind);
    list.add_if_shown(s.F3a, stop_kind);
    list.add_if_shown(s.BWd, entry_kind::frequency);
    // The band pairs of a three-band diplexer ("Center Freq 1" with its width, "Center Freq 2"
    // with its width), read in place of F1, F2 and BWd while they show.
    for (const TEdit* e : {s.Dcen1, s.Dbw1, s.Dcen2, s.Dbw2}) list.add_if_shown(e, entry_kind::frequency);
    if (showing(s.Dbw2)) refuse_overlapping_pairs(s, list.fields);

    // Pass-band levels.
    if (showing(s.Ripple)) {
        entry_field& f = list.add(s.Ripple, entry_kind::decibels);
        f.zero_line = "Passband Ripple Cannot be Zero";
        f.negative_line = "Passband Ripple Cannot be Negative";
    }
    if (showing(s.CutOffAtten))
        list.add(s.CutOffAtten, entry_kind::decibels).zero_line = "Passband Attenuation Cannot be Zero";
    list.add_if_shown(s.RipRat, entry_kind::positive);

    // The terminations of the lumped and distributed pages.
    list.add_if_shown(s.GenResistor, entry_kind::source_resistance);
    // A load may be typed as "Inf": the open load, as 0 and any load past 1e12 times the source.
    if (showing(s.LoadResistor)) list.add(s.LoadResistor, entry_kind::load_resistance).infinite_allowed = true;
    list.add_if_shown(s.ETRg, entry_kind::source_resistance);
    if (showing(s.ETRl)) list.add(s.ETRl, entry_kind::load_resistance).infinite_allowed = true;
    list.add_if_shown(s.ETZo, entry_kind::source_resistance);
    list.add_if_shown(s.ETnull, entry_kind::frequency);

    // The distributed page's substrate and geometry. A conductor thickness, resistivity or loss
    // tangent of 0 is an ideal conductor or dielectric (a zero thickness with a finite resistivity
    // is refused by the synthesis in its own words); a minimum width or gap of 0 sets no bound.
    if (showing(s.Strip_Thick)) list.add(s.Strip_Thick, entry_kind::positive).zero_allowed = true;
    list.add_if_shown(s.Diel_Height, entry_kind::positive);
    list.add_if_shown(s.Suspend_Height, entry_kind::positive);
    list.add_if_shown(s.Diel_Height2, entry_kind::positive);
    list.add_if_shown(s.Cover_Height, entry_kind::positive);
    if (showing(s.Strip_Resis)) list.add(s.Strip_Resis, entry_kind::positive).zero_allowed = true;
    if (showing(s.Diel_Loss)) list.add(s.Diel_Loss, entry_kind::positive).zero_allowed = true;
    list.add_if_shown(s.ETVo, entry_kind::permittivity);
    if (s.ETVo_Select2 != nullptr && s.ETVo_Select2->Showing()) list.add_permittivity_list(s.ETVo_Select2);
    if (showing(s.ETSo)) list.add(s.ETSo, entry_kind::positive).zero_allowed = true;
    list.add_if_shown(s.ETwidval, entry_kind::positive);
    list.add_if_shown(s.ETresval, entry_kind::positive);
    list.add_if_shown(s.WidMax, entry_kind::positive);
    if (showing(s.WidMin)) list.add(s.WidMin, entry_kind::positive).zero_allowed = true;
    list.add_if_shown(s.GapMax, entry_kind::positive);
    if (showing(s.GapMin)) list.add(s.GapMin, entry_kind::positive).zero_allowed = true;

    // The gains and starting constants of the active and switched-capacitor designs. A gain may
    // be negative (an inverting filter) but not 0, and the resistive constant must be above 0:
    // no topology is built from either, and the refusal names the field. The enhancement
    // ratio's 0 is left to the synthesis.
    const auto gain = [&list](const TEdit* edit) {
        if (!showing(edit)) return;
        entry_field& f = list.add(edit, entry_kind::finite);
        f.zero_line = f.caption + " Cannot be Zero";
    };
    gain(s.Again);
    list.add_if_shown(s.Arcon, entry_kind::positive);
    if (showing(s.Acomp)) list.add(s.Acomp, entry_kind::positive).zero_allowed = true;
    gain(s.Sgain);
    // The smallest capacitor scales every other one: none of 0 pF.
    list.add_if_shown(s.Sccon, entry_kind::positive);

    // The parasitics: the active page's op-amp, resistor and capacitor boxes while their "Ideal"
    // box is unticked, and the switched-capacitor op-amp box while it is open. An output
    // resistance, an input capacitance, a series resistance and a shunt capacitance are 0 or
    // more (0: none); an input resistance, a gain-bandwidth, a bandwidth, a Q, a parallel
    // resistance, a slew rate and a clip level are above 0, or "Inf" (unbounded), as the
    // program's own start values write them.
    const auto none_or_more = [&list](const TEdit* e) { list.add_if_shown(e, entry_kind::at_least_zero); };
    const auto above_zero_or_inf = [&list](const TEdit* e) {
        if (showing(e)) list.add(e, entry_kind::positive).infinite_allowed = true;
    };
    none_or_more(s.Orout);
    above_zero_or_inf(s.Orin);
    none_or_more(s.Ocin);
    above_zero_or_inf(s.Ogain);
    above_zero_or_inf(s.Obw);
    none_or_more(s.Crshunt);
    above_zero_or_inf(s.Cqadef);
    none_or_more(s.Crsadef);
    above_zero_or_inf(s.Crpadef);
    none_or_more(s.SWrout);
    above_zero_or_inf(s.SWrin);
    none_or_more(s.SWcin);
    above_zero_or_inf(s.SWgain);
    above_zero_or_inf(s.SWslew);
    above_zero_or_inf(s.SWclip);

    // Sampling: the rate the user types (not the one the program derives for some FIR forms).
    if (showing(s.Frequency) && s.Frequency->Enabled()) list.add(s.Frequency, entry_kind::rate);
    if (showing(s.Srate) && s.Srate->Enabled()) list.add(s.Srate, entry_kind::rate);
    list.add_if_shown(s.FIRtaps, entry_kind::taps);
    return list.fields;
}

void install_entry_fields(const ControlSet* set) {
    installed_set = set;
    main_controls.entry_fields = set != nullptr ? &installed_fields : nullptr;
}

}  // namespace calvera::ui
