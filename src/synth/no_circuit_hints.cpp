// The "No Circuits Found" and "No Distributed Filters Found" notices with their hint rules.
#include "synth/no_circuit_hints.h"

#include "circuit/circuit.h"
#include "circuit/open_load.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/complexl.h"
#include "numeric/guarded.h"
#include "numeric/number_text.h"

namespace {

// The load is far above the source: behind an ideal source (a source of 0) any load, else the
// open load.
template <class T>
bool load_far_above_source(T rs, T rl) {
    return rs == T(0) ? rl > T(0) : calvera::loads::taken_as_open_load(rs, rl);
}

constexpr const char* requirements_line = "that meet your design requirements";

std::string bound_text(long double v) { return format_value(v, 4, false, ""); }

// The first-element wording of a source that is practically zero: none when both or neither
// first-element box is checked; the shunt wording when "1st Ele Series" is the checked one.
std::optional<std::string> first_element_line(const no_circuit_snapshot& s) {
    const no_circuit_boxes& b = s.boxes;
    if (b.first_series == b.first_shunt) return std::nullopt;
    const std::string kind = b.first_series ? "try a shunt first element" : "try a series first element";
    if (s.norderhi != 0) return kind;
    return kind + (s.norder % 2 != 0 ? " or even order" : " or odd order");
}

// The source-resistance rule of a Custom design; a prototype without gain at s = 0 has no band.
std::optional<std::string> custom_source_line(const no_circuit_snapshot& s) {
    if (!s.peak_ratio) return std::nullopt;
    return source_resistance_hint(s.rs, s.rl, source_resistance_limits(*s.peak_ratio, s.rl));
}

bool even_order_mod_would_help(const no_circuit_snapshot& s) {
    return s.itype >= 4 && s.itype <= 6 && !s.even_order_mod && s.norder % 2 == 0 && s.boxes.even_order_visible &&
           !s.boxes.even_order_checked;
}

// The hint line of a lumped run: the first rule that applies; none when none does.
std::optional<std::string> lumped_hint(const no_circuit_snapshot& s) {
    const no_circuit_boxes& b = s.boxes;
    if (s.norderhi == 1 && s.v1_equal_inductors && !b.first_series) return "Try Selecting \"1st Ele Series\"";
    if (s.itype == 7 && s.rs != 0) return custom_source_line(s);
    // The variant's centre and width are doubles: the narrow-band test is made at their width.
    const bool narrow = 0.99 * static_cast<double>(s.v1_centre) > static_cast<double>(s.v1_band_width);
    if (s.v1_quad_zeros != 0 || (s.v1_itype == 3 && s.v1_band_pass && !s.v1_unequal_terminations &&
                                 s.v1_norder % 2 != 0 && narrow && s.v1_real_zeros != 0))
        return "Try an Even Order";
    if (s.v1_high_low_pass && (s.itype == 5 || s.itype == 6) && !b.asymmetric_checked_and_shown)
        return s.q < 0.5L ? "Try Removing High/Low Pass Option, or or a wider bandwidth"
                          : "Try Removing High/Low Pass Option or a wider bandwidth";
    if (s.norderhi != 0 && (s.itype == 3 || s.itype == 4) && b.high_low_pass_visible && !b.high_low_pass_checked)
        return "Try High/Low Pass Option or Resequencing Zeros";
    // The lumped terminations are doubles: the test is made at their width.
    if (load_far_above_source(static_cast<double>(s.rs), static_cast<double>(s.rl))) return first_element_line(s);
    if (s.rs > s.rl && !b.first_shunt) return "Try a shunt first element";
    if (s.rs < s.rl && !b.first_series) return "Try a series first element";
    if (even_order_mod_would_help(s)) return "Try checking Even Order Mod and try again";
    if (s.zero_count > 0) return "Try a different zeros sequencing or differnet zero location";
    if (s.itype == 11) return "Try a Smaller Max Q Setting";
    if (s.norderhi != 0 && s.band_pass_class) {
        if (s.q > 1.5L) return "Try a smaller asymmetrical bandwidth";
        if (s.q < 0.667) return "Try a larger asymmetrical bandwidth";
        return std::nullopt;
    }
    if (s.v1_zig_zag && (s.norder % 2 != 0 || s.rs != s.rl)) {
        if (s.q > 1.5L)
            return "Try a smaller zigzag bandwidth, smaller order, or an evenorder equally terminated zigzgag";
        if (s.q < 0.667)
            return "Try a larger zigzag bandwidth, smaller order, or an evenorder equally terminated zigzgag";
        return "Try a smaller order or an evenorder equally terminated zigzgag";
    }
    return std::nullopt;
}

// The hint line of a distributed run. The stop-band-zero line is the only one after which the
// rules go on; a later rule that applies replaces it.
std::optional<std::string> distributed_hint(const no_circuit_snapshot& s) {
    const no_circuit_boxes& b = s.boxes;
    std::optional<std::string> line;
    if (s.norderhi != 0 && s.zero_count != 0) {
        // The band width relative to the centre, as the lumped rules judge a band.
        line = s.q < 0.5L ? "The Band width may be too narrow, or try a different manual positioning or "
                            "arrangement of stop band zeros."
                          : "try a different manual positioning or arrangement of stop band zeros.";
    }
    if (s.itype == 7 && s.rs != 0) {
        if (auto custom = custom_source_line(s)) line = custom;
        return line;
    }
    if (load_far_above_source(s.rs, s.rl) && !line) return first_element_line(s);
    if (s.rs > s.rl && !b.first_shunt) return "Try a shunt first element";
    if (s.rs < s.rl && !b.first_series) return "Try a series first element";
    if (even_order_mod_would_help(s)) return "try checking Even Order Mod and try again";
    if (s.zero_count > 0) return "Try a different zeros sequencing or differnet zero location";
    if (s.itype == 11) return "Try a Smaller Max Q Setting";
    return line;
}

notice with_hint(const char* title, const std::optional<std::string>& hint) {
    notice n{title, requirements_line, {}, false};
    if (hint) {
        n.line2 = *hint;
        n.has_line2 = true;
    }
    return n;
}

}  // namespace

std::optional<long double> prototype_peak_ratio(const poly2l& prototype) {
    const long double g0 = abs(prototype.evaluate(complexl(0.0L, 0.0L)));
    if (g0 == 0.0L) return std::nullopt;
    long double peak = 0;
    for (int i = 1; i <= 250; ++i) {
        const long double w = 2.0L * i / 250;
        peak = maxl(peak, abs(prototype.evaluate(complexl(0.0L, w))));
    }
    return maxl(1.0L, peak / g0);
}

source_resistance_band source_resistance_limits(long double k, long double rl) {
    const long double r = pow10l(2 * log10l_safe(k)) - 1;
    const long double a = 2 * r + 1;
    const long double b = 2 * sqrtl_safe(r * r + r);
    return {(a - b) * (rl * 1.001), (a + b) * (0.99900099900099911094L * rl)};
}

std::optional<std::string> source_resistance_hint(long double rs, long double rl, const source_resistance_band& band) {
    if (!(band.low < rs && rs < band.high)) return std::nullopt;
    if (rs == rl)
        return "Try a source resistance < " + bound_text(band.low) + " Ohms or > " + bound_text(band.high) + " Ohms";
    if (rs < rl) return "Try a source resistance < " + bound_text(band.low) + " Ohms";
    return "Try a source resistance > " + bound_text(band.high) + " Ohms";
}

notice lumped_no_circuit_notice(const no_circuit_snapshot& s) { return with_hint("No Circuits Found", lumped_hint(s)); }

notice distributed_no_circuit_notice(const no_circuit_snapshot& s) {
    return with_hint("No Distributed Filters Found", distributed_hint(s));
}

no_circuit_snapshot take_no_circuit_snapshot(bool distributed, const no_circuit_boxes& boxes) {
    no_circuit_snapshot s;
    s.itype = itype;
    s.norder = norder;
    s.norderhi = norderhi;
    s.rs = distributed ? TRg : static_cast<long double>(rgvalue);
    s.rl = distributed ? TRl : static_cast<long double>(rlvalue);
    s.q = cutfr != 0 ? static_cast<long double>(bw) / static_cast<long double>(cutfr) : 0.0L;
    s.even_order_mod = evenor != 0;
    s.zero_count = zeros.or ;
    s.band_pass_class = bpass != 0;
    if (itype == 7) s.peak_ratio = prototype_peak_ratio(gsproto_cir);
    const circuit& v1 = cir[1];
    s.v1_equal_inductors = v1.lequalind != 0;
    s.v1_zig_zag = v1.lzig != 0;
    s.v1_itype = v1.param.itype;
    s.v1_norder = v1.param.norder;
    s.v1_band_pass = v1.param.bpass != 0;
    s.v1_unequal_terminations = v1.param.plasym != 0;
    s.v1_centre = v1.param.cutfr;
    s.v1_band_width = v1.param.bw;
    s.v1_real_zeros = v1.param.zeror;
    s.v1_quad_zeros = v1.param.zeroq;
    s.v1_high_low_pass = v1.param.lapasshilo != 0;
    s.boxes = boxes;
    return s;
}

stage_answer no_circuit_notice_stage(passive_run& run, const no_circuit_boxes& boxes) {
    // A distributed run started by an automatic update says nothing.
    if (run.distributed && run.saved_auto_update()) return stage_answer::go_on;
    // A distributed variant that was found but could not be realised (a line without a width,
    // a band edge the lines cannot meet) was dropped: with none left the notice says why.
    const char* dropped = run.distributed && passive_windows.distributed_refusal != nullptr
                              ? passive_windows.distributed_refusal()
                              : nullptr;
    const bool all_dropped = run.found_count() > 0 && dropped != nullptr && *dropped != '\0';
    // A run that found variants has not failed, even when it opened no window (a diplexer).
    if (run.found_count() > 0 && !all_dropped) return stage_answer::go_on;
    if (passive_windows.any_window_visible != nullptr && passive_windows.any_window_visible(run.distributed))
        return stage_answer::go_on;
    const no_circuit_snapshot s = take_no_circuit_snapshot(run.distributed, boxes);
    notice n = run.distributed ? distributed_no_circuit_notice(s) : lumped_no_circuit_notice(s);
    if (all_dropped) {
        n.line2 = dropped;
        n.has_line2 = true;
    }
    // Variants dropped between complex terminations (their response bent, or no check that
    // holds them there): the reason.
    if (!run.complex_termination_refusal.empty()) {
        n.line2 = run.complex_termination_refusal;
        n.has_line2 = true;
    }
    if (n.has_line2) {
        show_notice(n.title, n.line1, n.line2);
    } else {
        show_notice(n.title, n.line1);
    }
    if (!run.distributed && vanter_mode) skip_vanter_update = 1;
    return stage_answer::go_on;
}
