// What the design benchmarks share: the specification block filled from the design globals (as
// the main window fills it for the computations), a low-pass design set up in the globals, and
// one design run from cleared results.
#pragma once

#include "approx/main_window_controls.h"
#include "approx/prototype_chain.h"
#include "approx/prototype_update.h"
#include "approx/transfer_drivers.h"
#include "approx/transfer_gs.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/constants.h"
#include "numeric/notice.h"

namespace design_bench {

// Whether the band pass is set up as the Asymmetric box gives it (a high-side order).
inline bool asymmetric_band = false;

inline void fill_from_globals(param& p) {
    p.itype = itype;
    p.itypes = itypes;
    p.norder = norder;
    p.norderhi = norderhi;
    p.lopas = lopas;
    p.hipas = hipas;
    p.bpass = bpass;
    p.bstop = bstop;
    p.prg = rgvalue;
    p.prl = rlvalue;
    p.cutfr = cutfr;
    p.bw = bw;
    if (asymmetric_band) p.plasym = p.plasymCheck = 1;
}

// A low pass of the type (2 Butterworth, 3 Chebyshev I, 4 Chebyshev II, 6 elliptic) and order
// at 1 rad/s between 50 ohm terminations: 0.5 dB ripple, the stop band at `ratio` times the
// edge.
inline void set_up_low_pass(int type, int n, long double ratio) {
    install_prototype_chain();
    main_controls.fill_param_from_main = &fill_from_globals;
    design_busy = 1;  // the specification checks pass inside a design run
    notice_shown = 0;
    itype = itypes = type;
    norder = n;
    norderhi = 0;
    lopas = 1;
    hipas = bpass = bstop = diplex = diplex2 = 0;
    hipasN = bpassN = lopasN = bstopN = 0;
    implementation = implementation_flags{};
    implementation.passive = 1;
    cutfr = bw = 1.0;
    bw1 = 0.5;
    bw2 = 1.5;
    dbrip = -0.5L;
    passf = passf_base = passfhi = passf_work = ratio;
    ldb = 0;
    stcut = 1;
    dbcut = cut_atten_db = cutoff_atten_setting = static_cast<double>(half_power_db);
    evenor = 0;
    zeros.or = 0;
    zeross.or = 0;
    rgvalue = rlvalue = 50.0;
}

// A design of the type (1 Bessel, 2 Butterworth, 3 Chebyshev I, 6 elliptic) and order: 0.5 dB
// ripple, for the elliptic 60 dB in the stop band given in dB; a low pass at 1 rad/s, or a band
// pass from 0.8 to 1.25 rad/s (its order 2n), as the Band Pass class designs it: the low pass
// of order n carried to the band (no high-side order, which only an asymmetric band pass has).
inline void set_up_design(int type, int n, bool band_pass) {
    asymmetric_band = false;
    set_up_low_pass(type, n, 1.2L);
    if (band_pass) {
        lopas = 0;
        bpass = 1;
        bw1 = 0.8;
        bw2 = 1.25;
        bw = bw2 - bw1;
    }
    ldb = type == 6 ? 1 : 0;
    stopdb = stopdbhi = 60.0;
}

// The band pass of set_up_design with the Asymmetric box checked and both sides of order n and
// of the same stop band. The main window's refresh gives such a design no high-side order (its
// equal sides are the ordinary band pass: `settle_high_order`), so the run it makes is the
// ordinary band pass's with the box's flags set in the design entries; that is what is timed
// (the high-side path it no longer takes levels a prototype of order 2n over 1001 points of the
// band).
inline void set_up_asymmetric_band_pass(int type, int n) {
    set_up_design(type, n, true);
    norderhi = n;
    asymmetric_band = true;
    if (norderhi == norder && (type == 2 || type == 3 || stopdbhi == stopdb)) norderhi = 0;
}

// The prototype and G(s) with its sections from cleared results, as a design run makes them, the
// cascade's zeros paired with its poles and its sections put in order as the run publishes them.
// False when the design chain gave no G(s).
inline bool design_once() {
    ks.clear();
    gprzero.clear();
    gsproto.clear();
    gsproto_cir.clear();
    gs.clear();
    update_prototype();
    if (!gsproto_cir.val) return false;
    compute_transfer_gs();
    if (gs.val == 0) return false;
    align_cascade_sections(false);
    return true;
}

// The same design as the main window's "Transfer Function" run computes it for its windows: the
// continuous driver from a stale G(s), with the forms it clears, the window copies it refreshes
// and the prototype's section forms. False when the driver gave no G(s).
inline bool design_for_window() {
    ks.clear();
    gprzero.clear();
    gsproto.clear();
    gsproto_cir.clear();
    gs.clear();
    update_gs_copies = 1;
    compute_continuous_transfer();
    return gs.val != 0;
}

}  // namespace design_bench
