#pragma once
// The stop-band prototype: K(s) in `ks` for the types defined by a pass band and a stop band
// (Butterworth, Chebyshev I and II, Hourglass, Elliptic, Legendre), with the checks, the ripple
// factor, the order redistribution and flip of asymmetric designs, the substitute band
// geometries and the Hourglass stop-band search around the type's generator; the other types
// only get a valid `ks`. The prototype update runs it before the prototype driver.
//
// Function-static copies of the zero lists (set aside for constricted designs): not
// re-entrant.

struct rootl;

// What the stop-band prototype reaches outside its own files, installed by the code that owns
// it. Absent (null): the Hourglass generator does not run (its `ks` stays invalid, so the
// design fails), the zero format reads as "Ratio", no prototype zero has been moved and no
// sequence is given.
struct stopband_prototype_links {
    // The Hourglass generator of K(s) (builds `ks`, sets its valid byte on success).
    void (*hourglass_prototype)() = nullptr;
    // Item index of the add-zeros dialog's "ZeroFormat" group: 0 "Ratio", 1 "Frequency".
    int (*zero_format)() = nullptr;
    // The zero trace of the s-plane window's prototype view has been edited (its uplane flag).
    bool (*prototype_zeros_moved)() = nullptr;
    // The automatic zero sequence of the zero-entry dialog, given to a root set.
    void (*default_zero_sequence)(rootl& set) = nullptr;
};

inline constinit stopband_prototype_links stopband_links{};

// No arguments, no result: on return `ks` is valid (a generator built it, or the type needs
// none) or invalid (a check or the generator failed, after its notice).
void compute_stopband_prototype();
