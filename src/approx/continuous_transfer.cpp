// The continuous transfer-function driver: band edges and limits, the roads to G(s) and its
// publication.

#include <cmath>
#include <cstdio>
#include <cstring>

#include "approx/delay_equalizer_design.h"
#include "approx/magnitude_fit.h"
#include "approx/main_window_controls.h"
#include "approx/prototype_roots.h"
#include "approx/prototype_update.h"
#include "approx/spec_checks.h"
#include "approx/transfer_drivers.h"
#include "approx/transfer_gs.h"
#include "approx/transfer_links.h"
#include "approx/two_sided_stop_band.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "numeric/param.h"
#include "numeric/sections.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"

namespace {

constexpr const char* continuous_caption = "Continuous Transfer Function";

// Lower and upper band-width bounds as multiples of the centre frequency.
constexpr long double width_floor = 9.9e-06L;
constexpr long double width_ceiling = 110000.0L;

// Whether the G(s) being published carries the delay equaliser: its block's `equal` says so,
// whatever the box (a plain G(s) built while a circuit command suspends the equaliser claims none).
std::uint8_t equaliser_carried = 0;

void stamp(char (&field)[40]) { set_text_field(field, transfer_time_stamp(transfer_time_now())); }

// Set where the prototype's cascade is built (build_prototype_section_forms), which clears it
// whole first: the design run then has no clear of its own to make for it.
bool prototype_cascade_built = false;

// The entries of the per-section figure arrays that a rebuild starts at 1.
constexpr int figure_entries_reset = 104;

void reset_figures(polyml& m)
{
    for (int i = 0; i < figure_entries_reset; ++i) m.Q[i] = m.Qn[i] = m.wo[i] = m.wn[i] = 1.0L;
}

}  // namespace

// ---- time stamps ---------------------------------------------------------------------------------

// ---- band edges and limits -----------------------------------------------------------------------

bool direct_entry_mode()
{
    return itype == 7 && control_item_index(main_controls.CusDef) == 1;
}

void derive_band_edges()
{
    const bool direct = direct_entry_mode();
    if (!pass_frequency_entered) {
        const double c = std::sqrt(std::fabs(bw1 * bw2));
        entered_centre = c;
        if (!direct) cutfr = c;
    }
    if (!band_width_entered) bw = std::fabs(bw1 - bw2);
    if (!(lower_band_edge_entered && upper_band_edge_entered)) {
        const double f0 = cutfr;
        const double b = bw;
        bw2 = (std::sqrt(b * b + 4.0 * f0 * f0) + b) * 0.5;
        // A zero upper edge (zero width and zero centre) has no quotient: both edges stay 0,
        // which the specification checks then refuse.
        bw1 = bw2 != 0.0 ? f0 * f0 / bw2 : 0.0;
    }
}

bool band_width_limits_fail()
{
    if (!(bpass || bstop || diplex2)) return false;
    const long double f0 = cutfr;
    const long double lower = width_floor * f0;
    const long double upper = width_ceiling * f0;
    const long double width = bw;
    const long double outer = outer_band_width;
    const bool band = bpass || bstop;
    // A comparison with a value that is not a number is false, so it never counts.
    const bool too_small = band ? lower > width : (lower > outer || lower > width);
    if (too_small && !quiet_checks) {
        show_notice("Error!", band ? "Bandwidth may not be less than" : "Stop Band Width may not be less than",
                    "1.e-05 times the Center Frequency");
        return true;
    }
    const bool too_large = band ? upper < width : upper < outer;
    if (too_large && !quiet_checks) {
        show_notice("Error!", band ? "Bandwidth may not exceed" : "Stop Band Width may not exceed",
                    "1.e+05 times the Center Frequency");
        return true;
    }
    return false;
}

// ---- publication -----------------------------------------------------------------------------------

void refresh_continuous_copies()
{
    gslcl = gs;
    gsmlcl.npol = 1;
    gsmlcl.meml[1] = gs;
    // The window copies take the counted sections (polyml::take_counted), not the whole records.
    gsmplcl.take_counted(gsmp);
    if (gsms.repr == 0)
        gsmslcl.take_counted(gsms);
    else
        gsmslcl.repr = 1;
    gs.name1[0] = gs.name2[0] = '\0';
    gslcl.name1[0] = gslcl.name2[0] = '\0';
    gsmplcl.meml[1].name1[0] = '\0';
    gsmslcl.meml[1].name1[0] = '\0';
    for (polyml* m : {&gsmslcl, &gsmplcl}) {
        std::memcpy(m->meml[1].caption, gs.caption, sizeof gs.caption);
        std::memcpy(m->meml[1].timestamp, gs.timestamp, sizeof gs.timestamp);
        m->meml[1].param = gs.param;
        m->meml[1].val = gs.val;
    }
    gslcl.val = gs.val;
}

void build_prototype_section_forms(const char* caption)
{
    gsprotom.meml[1] = gsproto;
    gsprotom.meml[1].normalize();
    gsprotom.npol = 1;
    // From the prototype's kept zeros and poles where its coefficients cannot hold it (a sharp
    // elliptic prototype of high order), as the design's own cascade.
    prototype_cascade(gsprotomp, gsproto);
    prototype_cascade_built = true;
    gsprotomp.meml[1] = gsprotom.meml[1];
    gsprotomp.normalize();
    gsprotoms.repr = gsprotomp.repr;
    if (gsprotoms.repr == 0) gsprotoms.to_parallel(gsprotomp, gsprotom.meml[1]);
    for (polyml* m : {&gsprotom, &gsprotomp, &gsprotoms}) {
        poly2l& f = m->meml[1];
        f.param.proto = 1;
        f.param.z = 0;
        fill_param_from_main(f.param);
        set_text_field(f.caption, caption);
        std::memcpy(f.timestamp, gs.timestamp, sizeof gs.timestamp);
    }
    gsprotom.meml[1].val = 1;
}

// A two-sided band pass with transmission zeros given by its two ratios states each leg's
// attenuation. The generators leave there the attenuation at the outermost extremum of K on each
// side, which an inner lobe or the edge itself may fall below (an Elliptic 4/6 at the ratios
// 1.5/1.8 stated 41.08/73.75 dB where its stop bands reach 29.00/54.88 dB): the figures become the
// least attenuation of this G(s) over each leg's stop band from the entered edge outward.
//
// Given by its two attenuations, the Elliptic design matches the same outermost extrema to the
// entries, and the stop band of the ratio it states misses them (5/3 at 40/30 dB: 31.13 dB at the
// low-pass leg's edge of ratio 1.278, an inner lobe at 39.86 dB): the entries stay, and each
// leg's ratio becomes that of the edge beyond which the leg keeps its entry (within 1e-8 dB, the
// matching's own accuracy).
void state_two_sided_legs()
{
    if (!bpass || diplex || diplex2 || norderhi == 0 || itype < 4 || itype > 6) return;
    if (!is_checked_and_visible(main_controls.Asymmetric)) return;
    if (ldb) {
        // The ratios as the summary states them in this mode: divided by cutdel.
        const long double f = cutdel != 0 ? cutdel : 1.0L;
        long double low = 0, high = 0;
        if (!two_sided_keeping_ratios(gs, bw1, bw2, std::fabs(stopdb), std::fabs(stopdbhi), 1e-8L, low, high))
            return;
        passf = low * f;
        passfhi = high * f;
        return;
    }
    // The ratios as the summary states them: the Chebyshev II band edge moved by cutdel.
    const long double f = itype == 4 && cutdel != 0 ? cutdel : 1.0L;
    two_sided_legs legs;
    if (!two_sided_leg_attenuations(gs, bw1, bw2, passf / f, passfhi / f, legs)) return;
    stopdb = static_cast<double>(legs.low_pass_leg);
    stopdbhi = static_cast<double>(legs.high_pass_leg);
}

// A two-sided band pass with transmission zeros whose G(s) falls below its pass band at a band
// edge by more than the attenuation asked there (an Hourglass 6/4 over 0.4 .. 1 rad/s was
// 11.59 dB down at 0.4 rad/s where 3.01 dB was asked) is no design of the entries: refused with a
// notice stating the edge, the attenuation reached and the one asked. An edge above the asked
// level (less attenuation) keeps the pass band and stays.
bool two_sided_pass_band_missed()
{
    if (!bpass || diplex || diplex2 || norderhi == 0 || itype < 4 || itype > 6) return false;
    if (!is_checked_and_visible(main_controls.Asymmetric)) return false;
    const long double asked = std::fabs(itype == 6 && stcut ? dbrip : static_cast<long double>(dbcut));
    two_sided_pass_edges edges;
    if (!two_sided_pass_edge_attenuations(gs, bw1, bw2, edges)) return false;
    constexpr long double slack = 0.01L;  // dB
    const bool lower = edges.lower > asked + slack;
    if (!lower && !(edges.upper > asked + slack)) return false;
    if (!quiet_checks) {
        char line[160];
        std::snprintf(line, sizeof line, "%s pass band edge is %.2Lf dB down where %.2Lf dB is asked",
                      lower ? "The lower" : "The upper", lower ? edges.lower : edges.upper, asked);
        show_notice("Error!", "These orders do not hold the pass band to its edges:", line);
    }
    return true;
}

// A magnitude fit ("Mag Freq") whose prototype misses its points by more than the fit's
// tolerance (an order too low for the points, a Q limit that forbids the shape) is no design of
// them: refused with the deviation it reached.
bool magnitude_fit_missed()
{
    if (itype != 11) return false;
    const long double rms = last_magnitude_fit_rms_db();
    if (!(rms > magnitude_fit_tolerance_db)) return false;
    if (!quiet_checks) {
        char line1[160];
        char line2[160];
        std::snprintf(line1, sizeof line1, "The Order %d Fit Misses Its Points by %.2Lf dB RMS", norder, rms);
        std::snprintf(line2, sizeof line2, "Raise the Order or Widen the Q Limits (%.0Lf dB RMS at Most)",
                      magnitude_fit_tolerance_db);
        show_notice("Error!", line1, line2);
    }
    return true;
}

void publish_continuous_transfer()
{
    const bool direct = direct_entry_mode();
    set_text_field(gs.caption, continuous_caption);
    const long double floor_ratio = passfdb > 1e-100L ? passfdb : 1e-100L;
    if (lopas)
        stopfreqdb = static_cast<double>(passfdb * cutfr);
    else if (hipas)
        stopfreqdb = static_cast<double>(cutfr / floor_ratio);
    else if (bpass)
        stopfreqdb = static_cast<double>(passfdb * bw);
    else if (bstop)
        stopfreqdb = static_cast<double>(bw / floor_ratio);
    gs.val = 1;
    gs.param.proto = 0;
    gs.param.z = 0;
    if (!direct) {
        state_two_sided_legs();
        fill_param_from_main(gs.param);
    }
    gs.param.equal = equaliser_carried;
    stamp(gs.timestamp);
    gsmp.meml[1].param = gs.param;
    gsms.meml[1].param = gs.param;
    if (update_gs_copies) {
        refresh_continuous_copies();
        if (!direct && gsprotom.meml[1].val == 0) build_prototype_section_forms(gs.caption);
    }
    if (numerators_exchanged) gsmp.exchange_section_numerators();
    align_cascade_sections(false);
}

// ---- the driver ------------------------------------------------------------------------------------

bool continuous_specification_refused()
{
    // The rules see what the computation's own check sees: no multi-band count yet (the
    // computation finds it again), the band edges made consistent. The count stays as it was for
    // whatever the caller does next.
    const int bands = ntpass;
    ntpass = 0;
    derive_band_edges();
    const bool refused = check_specification();
    ntpass = bands;
    return refused;
}

void compute_continuous_transfer()
{
    ntpass = 0;
    derive_band_edges();
    if (check_specification()) {
        gs.val = 0;
        return;
    }
    const bool direct = direct_entry_mode();
    if (!direct && band_width_limits_fail()) {
        gs.val = 0;
        return;
    }
    gs.param.z = 0;
    const std::uint8_t carried_before = gs.param.equal;
    fill_param_from_main(gs.param);
    stamp(gs.timestamp);

    if (gs.val) {
        gs.param.equal = carried_before;
        if (!update_gs_copies || gslcl.val) return;
        refresh_continuous_copies();
        if (direct) return;
        if (gsprotom.meml[1].val == 0) build_prototype_section_forms(continuous_caption);
        return;
    }
    if (check_specification()) {
        gs.val = 0;
        return;
    }

    const std::int32_t sigdig = gs.sigdig;
    const std::uint8_t zoom = gs.zoom;
    const std::uint8_t aux = gs.flag;
    gs.clear();
    // The forms of the design start cleared, each with the entries' block in meml[0]. The
    // prototype's cascade is cleared whole where it is built (prototype_cascade), which nothing
    // before reads; on a way out that does not build it, it is cleared here as it ends, with the
    // block of this moment.
    for (polyml* m : {&gsprotom, &gsprotoms, &gsmp, &gsms}) m->clear();
    for (polyml* m : {&gsmp, &gsms, &gsprotoms, &gsprotom}) fill_param_from_main(m->meml[0].param);
    prototype_cascade_built = false;
    const on_scope_exit clear_unbuilt_cascade([block = gsmp.meml[0].param] {
        if (prototype_cascade_built) return;
        gsprotomp.clear();
        gsprotomp.meml[0].param = block;
    });
    fill_param_from_main(gs.param);
    reset_figures(gsms);
    reset_figures(gsmp);
    gsallzero.clear();

    const splane_window_state window = splane_window();
    const bool proto_view = window.exists && window.proto_shown;
    if ((gsplane.uplane[0] || gsplane.uplane[1]) && !proto_view) {
        // The s-plane window owns a design edited there; this driver builds nothing.
        if (plane_windows.zplane_exists != nullptr && plane_windows.zplane_exists() &&
            plane_windows.clear_zplane_rtu != nullptr)
            plane_windows.clear_zplane_rtu();
        gsplane.param.z = 0;
        fill_param_from_main(gsplane.param);
        return;
    }
    const bool from_zplane = zplane_road_applies();
    if (from_zplane) {
        continuous_from_zplane();
    } else if (direct) {
        // G(s) as typed ("Act S"): read and checked by the G(s) builder, which builds nothing
        // else for it; an entry that defines no G(s) ends there with its notice.
        gs.reset_to_unity();
        compute_transfer_gs();
    } else {
        // An FIR design has no G(s): its order is the tap count less one, which no prototype
        // generator or table is meant for, so the prototype is not computed either.
        if (fir_mode) return;
        // The stop-band-ratio search (a typed pass-band edge attenuation) scales and restores
        // the ratio the entries give: it starts from the one in force now, whether typed as a
        // ratio or derived from a stop frequency. With the stop band in dB the generator derives
        // its own.
        if (!ldb) passf_base = passf;
        update_prototype();
        if (!gsproto.val) {
            gs.val = 0;
            return;
        }
        compute_transfer_gs();
    }

    if (!gs.val) return;
    if (!direct && (two_sided_pass_band_missed() || magnitude_fit_missed())) {
        gs.val = 0;
        return;
    }
    // A G(s) rebuilt from poles and zeros placed by hand in the z-plane is the user's own.
    if (from_zplane) gs.param.equal = 0;
    if (!apply_delay_equalizer()) {
        gs.val = 0;
        return;
    }
    equaliser_carried = gs.param.equal;
    if (window.exists && window.proto_visible && gsprotoplane.uplane[0]) {
        gsmp.repr = (gsmp.repr || gsprotoplane.repr) ? 1 : 0;
        gsms.repr = gsmp.repr;
    }
    gs.sigdig = sigdig;
    gs.zoom = zoom;
    gs.flag = aux;
    publish_continuous_transfer();
}
