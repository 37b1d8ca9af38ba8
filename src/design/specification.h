#pragma once
// Scalar specification values of the current design: what the main window, the design file and
// the transfer-function drivers fill from the user's specification and what the prototype
// generators and transfer-function computations read and write. Frequencies are in rad/s
// unless noted; the names follow the design-file keys and the specification block's fields
// where those exist (other names used for the same values: src/design/README.md). All are
// constant-initialised: zero at load unless noted.

#include <cstdint>

#include "numeric/constants.h"

// Filter type and order.
inline constinit std::int32_t itype = 0;     // filter-type code (0 Gaussian .. 12 Legendre)
inline constinit std::int32_t itypes = 0;    // effective type: 2 -> 4 and 3 -> 6 with user zeros
inline constinit std::int32_t norder = 0;    // order; FIR: taps - 1
inline constinit std::int32_t norderhi = 0;  // high-side order of an asymmetric design; 0 none
inline constinit std::int32_t ftype = 0;     // item index of "FIR Type"
inline constinit std::int32_t fir_option = 0;         // item of "Optimize Option"; -1 not FIR
inline constinit std::int32_t digital_transform = 0;  // 0 Bilinear .. 6 modified step invariant

// Band.
inline constinit double cutfr = 0;  // cut-off frequency, or centre frequency of a band class
inline constinit double bw = 0;     // band width |bw2 - bw1|
inline constinit double bw1 = 0;    // lower band edge
inline constinit double bw2 = 0;    // upper band edge
inline constinit long double entered_centre = 0;  // cutfr as last stored by the frequency edits
inline constinit std::uint8_t pass_frequency_entered = 0;  // typed rather than derived
inline constinit std::uint8_t band_width_entered = 0;
inline constinit std::uint8_t lower_band_edge_entered = 0;
inline constinit std::uint8_t upper_band_edge_entered = 0;
inline constinit double outer_band_width = 0;  // a diplexer's outer band width (edit BWd)
inline constinit double outer_upper_edge = 0;
inline constinit std::int32_t ntpass = 0;  // number of multi-band pass bands
inline constinit long double ntcpassN[16] = {};  // multi-band frequencies 1 .. 2 ntpass
inline constinit double sample_interval = 0;  // seconds: 1 / sample (or clock) frequency

// A narrow band design computed on a substitute band: the real centre and width meanwhile.
inline constinit std::uint8_t narrow_band = 0;
inline constinit double narrow_center_freq = 0;
inline constinit double narrow_band_width = 0;

// Pass band.
inline constinit long double dbrip = 0;  // pass-band ripple in dB, held negative
inline constinit long double atten = 0;  // ripple factor of the pass-band edge attenuation
inline constinit double dbcut = 0;       // pass-band attenuation at the cut-off in dB, negative
inline constinit std::uint8_t stcut = 0; // the standard cut-off attenuation is in force
// Working copy of the pass-band edge attenuation and the main window's setting, in dB,
// negative; the working copy starts at the half-power value.
inline constinit double cut_atten_db = static_cast<double>(half_power_db);
inline constinit double cutoff_atten_setting = 0;
inline constinit long double cutdel = 0;     // frequency factor of the last band-edge move
inline constinit std::uint8_t constrictvar = 0;  // "Constrict Ripple"
inline constinit std::uint8_t constrictorg = 0;
inline constinit double constrictval = 0;        // constriction percentage (edit FCon)
inline constinit double riprat = 0;              // |RipRat|
inline constinit double frol = 0;  // ripple band edge of the last equiripple-delay prototype
inline constinit double kaiscon = 0;  // Kaiser beta
inline constinit double alpcos = 0;   // raised-cosine alpha

// Stop band.
inline constinit long double passf = 0;    // stop-band to pass-band edge ratio, low side
inline constinit long double passfhi = 0;  // the same, high side
inline constinit long double passfdb = 0;  // the ratio found by the stop-band attenuation search
inline constinit long double passf_base = 0;  // the ratio as the edits set it; searches restore passf from it
// Pass-band work value of the stop-band generators (loaded with -passf^2 before the zero
// translations, finally the stop-band edge); starts at 1.1.
inline constinit long double passf_work = 1.1L;
inline constinit long double passfref = 0;  // pass-band edge the last stop-band generator used
// The stop-band ratio the specification checks read: the ratio the main window keeps in passf
// (from the ratio edit, or from the stop frequency or width when the stop band is given so).
// Once a separate value nothing ever set, which refused every Remez design in the window.
inline long double& stop_ratio = passf;
inline constinit double stopdb = 0;  // stop-band attenuation in dB
inline constinit double stopdbhi = 0;
inline constinit double stopfreq = 0;
inline constinit double stopfreqhi = 0;
inline constinit double stopfreqdb = 0;  // passfdb scaled to the design by the publication of G(s)
inline constinit double stoprip = 0;  // stop-band attenuation the prototype achieves, dB
inline constinit std::uint8_t ldb = 0;    // the stop band is given as an attenuation in dB
inline constinit std::uint8_t lfreq = 0;  // ... or as a frequency (width for band classes)
inline constinit std::uint8_t evenor = 0;   // "Even Order Mod"
inline constinit std::uint8_t lfliphi = 0;  // the design is computed flipped
inline constinit std::uint8_t lhz = 0;      // values are shown in hertz
inline constinit long double modpass_shift = 0;  // W of the last reflection-zero translation
inline constinit long double Tnull = 0;  // onset of quarter-length line aliasing

// Terminations.
inline constinit double rgvalue = 0;  // source resistance of the lumped and active designs
inline constinit double rlvalue = 0;  // load resistance
inline constinit long double TRg = 0;  // source resistance of the distributed design
inline constinit long double TRl = 0;  // load resistance of the distributed design
inline constinit double rgrovalue = 0;  // source resistance at which ro was last computed

// Digital design.
inline constinit std::uint8_t prewarp = 0;  // "Prewarp"

// Codes and values the main window's control refresh derives from its controls for the
// computation (other names: src/design/README.md).
inline constinit std::int32_t shown_type = 0;        // type code of the item "Filter Type" shows
inline constinit std::int32_t active_impl_code = 0;  // active topology (0..9) or switched-capacitor form (10..12)
inline constinit std::uint8_t lpass = 0;             // the stop band is given as a ratio
inline constinit long double passf_copy = 0;         // passf as the stop-band edits last set it
inline constinit long double passfhi_copy = 0;
inline constinit long double f3_value = 0;           // the stop-band edits as entered
inline constinit long double f3a_value = 0;
inline constinit std::uint8_t vsg_analysis = 0;         // "VSG Analysis": responses include the source offset
inline constinit std::uint8_t source_comp_allowed = 0;  // the source may be computed for finite reflection zeros
inline constinit std::uint8_t qcomp_on = 0;             // "Q Comp" checked and shown
// Default part Qs of the lumped design (edits "Def Ind Q", "Def Cap Q").
inline constinit double qind = 0;
inline constinit double qcap = 0;
// The design is an impedance-matching network (design-file key "Zmode").
inline constinit std::uint8_t Zmode = 0;
// The s-plane window runs its real-time update with the pass band restored.
inline constinit std::uint8_t lgsplaneup = 0;

// Working state shared by the generators, drivers and windows.
inline constinit std::uint8_t order_search_active = 0;
inline constinit std::uint8_t force_even_pass = 0;
inline constinit std::uint8_t force_even_stop = 0;
inline constinit std::uint8_t stopband_search_active = 0;
inline constinit std::uint8_t stopband_ratio_found = 0;
inline constinit std::uint8_t elliptic_constriction_active = 0;
inline constinit std::uint8_t quiet_constriction = 0;
inline constinit std::uint8_t distributed_mode = 0;
inline constinit std::uint8_t ladder_synthesis_mode = 0;
inline constinit std::uint8_t prototype_failed = 0;
inline constinit std::uint8_t resequencing_zeros = 0;
inline constinit std::uint8_t dist_terminations = 0;
// Set while a ladder synthesis works with the source moved to the load side (an open load: the
// ladder is built from an ideal source into the source resistance, then turned end for end), so
// that a prototype given as a ladder is read in that turned view.
inline constinit std::uint8_t source_moved_to_load = 0;
inline constinit std::uint8_t normalize_only = 0;
inline constinit std::uint8_t gs_hold = 0;
inline constinit std::uint8_t splane_drag = 0;
inline constinit std::uint8_t design_loading = 0;
inline constinit std::uint8_t quiet_checks = 0;
inline constinit std::uint8_t numerators_exchanged = 0;
inline constinit std::uint8_t notice_shown = 0;
inline constinit std::uint8_t edges_warped = 0;
inline constinit long double saved_upper_edge = 0;
inline constinit std::uint8_t update_gs_copies = 0;
inline constinit std::uint8_t update_gz_copies = 0;
inline constinit std::uint8_t real_time_updates = 0;
