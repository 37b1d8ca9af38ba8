#pragma once
// The two transfer-function drivers of the design and the steps around them.
//
// compute_continuous_transfer makes G(s) (`gs`, `gsmp`, `gsms`) valid: it derives the band edges,
// runs the specification checks and the band-width limits, keeps a G(s) that is still valid or
// rebuilds it (from the prototype, or from hand-placed z-plane poles and zeros), and publishes it
// with its caption, time stamp, parameter blocks, display copies and section alignment. Its
// result is `gs.val`.
//
// compute_discrete_transfer makes G(z) (`gz`, `gzmp`, `gzms`) valid: from hand-placed z-plane
// points, by an FIR design (direct, or approximating G(s) by its sampled impulse response), or by
// converting G(s) section by section with the chosen transformation. Its result is `gz.val`.
//
// Both work on the program-wide design objects on the user-interface thread and keep
// function-static work records: they are not re-entrant. The windows they consult are reached
// through `plane_windows` below and `transfer_hooks` (approx/transfer_links.h); the main window's
// controls through `main_controls` (approx/main_window_controls.h). Core code: no Qt.

#include <ctime>
#include <string>

#include "numeric/poly2.h"
#include "numeric/polyml.h"
#include "numeric/time_stamp.h"

struct rootl;
struct polyL;

// ---- the drivers -------------------------------------------------------------------------------

void compute_continuous_transfer();
void compute_discrete_transfer();

// Installs the drivers and the prototype update into the hook tables through which the other
// computations re-run them (transfer_hooks, driver_links, prototype_plane, stopband_links,
// approx_links). The program runs it once at start-up; tests run it in their fixtures.
void install_transfer_drivers();

// ---- clock of the time stamps ------------------------------------------------------------------

// The clock (transfer_clock, transfer_time_now) and the stamp text itself (transfer_time_stamp):
// numeric/time_stamp.h.

// Copies the text into a fixed character field, cut to fit, always terminated.
template <std::size_t N>
void set_text_field(char (&field)[N], const std::string& text)
{
    const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    for (std::size_t i = 0; i < n; ++i) field[i] = text[i];
    field[n] = '\0';
}

// ---- windows the drivers consult ---------------------------------------------------------------

// The pole-zero windows as the drivers reach them. Absent (null): no window exists and nothing is
// cleared.
struct plane_window_links {
    bool (*zplane_exists)() = nullptr;       // the z-plane window has been created
    void (*clear_zplane_rtu)() = nullptr;    // untick its "RTU" box (its click handler runs)
    void (*clear_splane_boxes)() = nullptr;  // untick the s-plane window's "Proto" and "RTU"
};

inline constinit plane_window_links plane_windows{};

// ---- band edges and band-width limits ----------------------------------------------------------

// Direct entry mode: the Custom type with "Act S" selected in CusDef.
bool direct_entry_mode();

// Makes centre, width and edges consistent (geometric symmetry), keeping what was typed.
void derive_band_edges();

// The specification check the continuous computation starts with (band edges made consistent
// first): true after the notice of the first rule the design fails. A command whose design may
// come from transfer functions kept from an earlier run asks it itself, since a kept function is
// not computed again.
bool continuous_specification_refused();

// True (after its notice, unless `quiet_checks` is set) when a band or stop-band width lies
// outside 9.9e-06 .. 110000 times the centre frequency; only for band pass, band stop and
// "Diplexer 2". With `quiet_checks` set a violation is passed over (false).
bool band_width_limits_fail();

// ---- publication of G(s) -----------------------------------------------------------------------

// The closing steps of a rebuild: caption, stop-band frequency, valid byte, parameter blocks,
// time stamp, display copies and prototype section forms (when asked), numerator exchange and
// section alignment.
void publish_continuous_transfer();
// gslcl, gsmlcl, gsmplcl, gsmslcl from gs, gsmp, gsms.
void refresh_continuous_copies();
// gsprotom, gsprotomp, gsprotoms from gsproto, with the caption given.
void build_prototype_section_forms(const char* caption);

// With false: pairs the zeros of the cascade gsmp with its poles and orders its sections
// (polyml::pair_zeros_with_poles), then orders the sections of gsms so that section j of gsms
// has the denominator of section j of gsmp (only when both forms have the same number of
// sections and gsms has no repeated poles). With true the same on gzmp and gzms, with the
// z-plane ordering rule. The cascade's value is unchanged (sections only exchange parts).
void align_cascade_sections(bool digital);

// ---- z-plane road of the continuous driver ------------------------------------------------------

// Whether the continuous driver takes the z-plane road: hand-placed z-plane points, and neither
// "FIR Approx" on the digital page nor an FIR design in force.
bool zplane_road_applies();
// G(s) from the hand-placed digital design by the inverse transformation of each section, then
// the prototype, the circuit prototype without its all-pass factors and the reflection
// coefficient (lumped, distributed and "Leap Frog" active designs).
void continuous_from_zplane();

// Default ladder positions of the transmission zeros of a root set, by the zero-entry dialog's
// rule (`zero_dialog`); the user's zero list is put back unchanged.
void default_zero_sequence(rootl& set);

// The zero-entry dialog's automatic sequencing: computes the positions of the zeros of the user
// zero list (`zeros`: count, real parts in co[1..], imaginary parts 50 places further) and
// writes them to table[1..count]; with force 1 even when "Auto Sequence" is cleared. Absent:
// the table is not written (every entry stays 0).
struct zero_dialog_links {
    void (*default_sequence)(int force, int* table) = nullptr;
};
inline constinit zero_dialog_links zero_dialog{};
inline constexpr int zero_list_capacity = 50;

// ---- discrete side -----------------------------------------------------------------------------

enum class sinx_form { recursive, fir };

// The sin(x)/x correction C(z) of the order item (0, 1, 2 for orders 1, 2, 3); any other item
// gives 1/1. C(1) = 1.
poly2l build_sinx_correction(int order_item, sinx_form form);

// G(z) from the hand-placed z-plane points: false after the order notice (gz.val 0).
bool zplane_design();
// The FIR paths: false when no taps result (gz.val 0).
bool fir_design();
// The recursive transformation stage from G(s); false after a refusal (gz.val 0). c is the
// correction function (1/1 when none).
bool discrete_section_conversion(const poly2l& c);
// Whether the G(z) just made by matched Z or an invariant form (plain or modified) stays within
// 0.5 dB of the continuous design over its pass band, edges included (not asked of the bilinear transform, whose
// image is the prewarped design), and whether the G(z) of any method keeps a Chebyshev II,
// hourglass or elliptic design's stated stop-band attenuation, less 0.5 dB, from its stop edge
// on, DC and half the sample rate included; the sin(x)/x correction c taken out, custom
// functions and multi-band classes not held. Otherwise one notice says how far it misses, and
// where.
bool sampled_design_met(const poly2l& c);
// Whether a G(z) of block `p` folds back over the whole band: an impulse or step invariant form
// (plain or modified) of a class that keeps its level up to half the sample rate (a high pass or
// band stop, "High/Band" or "Stop/Stop"). Such a G(z) is refused, with
// `show_folding_invariant_notice`.
bool folding_invariant_form(const param& p);
void show_folding_invariant_notice();
// How far another form of a G(z) (the multiplied-out function, or the section form derived from
// it) departs from the sections the transformation built, over the unit circle: the largest
// |form - sections| relative to the sections' value, or to form_floor of their peak where they
// lie lower, with the angle (rad, from z = 1) and the level there against the sections' (dB).
// A form that misses by more than form_tolerance does not hold the design: a high order's
// polynomial near z = 1, where its poles crowd, keeps no digits of it (a twentieth-order
// Butterworth low pass at wcT = 0.1 comes out 88 dB off from scipy's own coefficients, which
// are right to 1e-15).
inline constexpr long double form_tolerance = 1e-3L;  // 0.009 dB, 0.06 degrees
inline constexpr long double form_floor = 1e-5L;      // -100 dB
// The invariant forms are built as the exact sum of their sections; the forms derived from it
// are held to that sum within invariant_peak_tolerance of its peak over the unit circle as well
// (`peak_error`: the largest |form - sections| over their peak).
inline constexpr long double invariant_peak_tolerance = 1e-9L;
struct form_departure {
    long double error = 0.0L, theta = 0.0L, db = 0.0L;
    long double peak_error = 0.0L;
    bool misses = false;
};
form_departure departure_from_sections(const poly2l& form, const polyml& sections);
form_departure departure_from_sections(const polyml& form, const polyml& sections);
// The modified invariant forms: gzmp divided by its magnitude at the class's reference point.
void normalize_modified_invariant_gain();
// Merges the cascade `sections` into the cascade target (a parallel target is emptied); see the
// notes in digital_designs.md.
void convert_cascade_sections(polyml& target, const polyml& sections);
// The common tail: canonical cascade (from_conversion), caption, display settings, parameter
// block, time stamp, valid byte and the copies.
void assemble_discrete_transfer(bool from_conversion);
