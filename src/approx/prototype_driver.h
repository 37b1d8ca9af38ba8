#pragma once

#include "numeric/poly.h"
// The prototype driver: builds the normalised low-pass prototype of the current design.
//
// compute_prototype picks the generator or table of the filter type `itype`, turns the
// characteristic function K(s) that the stop-band generators left in `ks` into G(s)
// (approx/prototype_from_k.h), corrects the pass-band and stop-band edges by the searches
// (approx/prototype_searches.h), extracts and sequences the prototype transmission zeros
// (`gprzero`) and leaves the prototype in `gsproto` and its circuit companion in `gsproto_cir`,
// setting `gsproto.val` last. A failure leaves `gsproto` invalid, after a notice where the
// failure is the user's to know.
//
// The searches obtain each trial design from a nested prototype update, so runs of
// compute_prototype nest (up to about forty deep). Every large work object of these runs is
// function-static or part of the persistent search state, so a nested run costs a few hundred
// bytes of stack, not kilobytes.

// No arguments, no result: all inputs and outputs are design state and main-window controls.
void compute_prototype();

// Whether `proto_work` holds the low-pass denominator of the prototype whose band-pass image
// has the denominator `band_den` (compared in shape, up to a constant factor). The driver keeps
// it only for the symmetric band designs it builds from a low-pass prototype; after any other
// design, or a prototype that did not come from the driver, what it holds belongs to an earlier
// design and must not be read as this one's.
bool lowpass_denominator_kept_for(const polyl& band_den);

// What the driver reaches outside the computational core, installed by the windows that own
// it. Absent (null), a reader answers as an absent window would and a handler is not run.
struct prototype_driver_links {
    // The prototype update of the transfer-function stage (clears the prototype, runs the
    // stop-band generators and compute_prototype again): a search runs one trial design
    // through it. Without it a search cannot run and the design fails with a notice.
    void (*update_prototype)() = nullptr;
    // The zero-sequencing handlers of the main window's lumped, distributed and active pages
    // ("Zeros Sequencing"): they order the stop-band zeros by the page's choice.
    void (*sequence_lumped_zeros)() = nullptr;
    void (*sequence_distributed_zeros)() = nullptr;
    void (*sequence_active_zeros)() = nullptr;
    // The hourglass mouse cursor while a search runs (true) and the default one (false).
    void (*busy_cursor)(bool busy) = nullptr;
};

inline constinit prototype_driver_links driver_links{};
