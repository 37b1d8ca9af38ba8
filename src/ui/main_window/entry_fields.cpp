#include "ui/main_window/entry_fields.h"

#include "approx/main_window_controls.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "platform/controls_reading.h"

namespace calvera::ui {

namespace {

const ControlSet* installed_set = nullptr;

std::vector<entry_field> installed_fields() {
    return installed_set != nullptr ? shown_entry_fields(*installed_set) : std::vector<entry_field>{};
}

// A label whose caption stands for the edit although neither is named after the other.
TLabel* page_label(const ControlSet& s, const TEdit* edit) {
    if (edit == s.ETRg) return s.Trgtxt;
    if (edit == s.ETRl) return s.Trltxt;
    if (edit == s.Frequency) return s.Frequencytxt1;
    if (edit == s.Ntaps || edit == s.Nataps) return s.Ordertxt;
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
};

bool band_class() { return bpass || bstop || diplex || diplex2; }

}  // namespace

std::string field_caption(const ControlSet& s, const TEdit* edit) {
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

    // Pass-band levels.
    if (showing(s.Ripple)) list.add(s.Ripple, entry_kind::decibels).zero_line = "Passband Ripple Cannot be Zero";
    if (showing(s.CutOffAtten))
        list.add(s.CutOffAtten, entry_kind::decibels).zero_line = "Passband Attenuation Cannot be Zero";
    list.add_if_shown(s.RipRat, entry_kind::positive);

    // The terminations of the lumped and distributed pages.
    list.add_if_shown(s.GenResistor, entry_kind::source_resistance);
    list.add_if_shown(s.LoadResistor, entry_kind::load_resistance);
    list.add_if_shown(s.ETRg, entry_kind::source_resistance);
    list.add_if_shown(s.ETRl, entry_kind::load_resistance);
    list.add_if_shown(s.ETZo, entry_kind::source_resistance);
    list.add_if_shown(s.ETnull, entry_kind::frequency);

    // The gains and starting constants of the active and switched-capacitor designs. A gain may
    // be negative (an inverting filter); a gain or constant of 0 is refused by the synthesis in
    // its own words.
    list.add_if_shown(s.Again, entry_kind::finite);
    if (showing(s.Arcon)) list.add(s.Arcon, entry_kind::positive).zero_allowed = true;
    if (showing(s.Acomp)) list.add(s.Acomp, entry_kind::positive).zero_allowed = true;
    list.add_if_shown(s.Sgain, entry_kind::finite);
    if (showing(s.Sccon)) list.add(s.Sccon, entry_kind::positive).zero_allowed = true;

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
