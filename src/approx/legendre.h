#pragma once
// The Legendre (optimum monotonic) prototype, type 12.
//
// The numerator written here is the even polynomial K(s)K(-s) = L_n(-s^2), whose value on the
// jw axis is |K(jw)|^2 = L_n(w^2); the later stages of the prototype computation work from that
// squared form. "Inverse Legendre 1" or "Inverse Legendre 2" (either) gives the inverse form,
// s^(2n) / (s^(2n) N(1/s)) scaled to |K(j)| = 1, monotonic in the complement of the pass band.

// Whether the inverse form is asked: either box ticked and shown. The boxes show on the active,
// switched-capacitor and digital pages only; a box left ticked on one of them and hidden on the
// lumped or distributed page asks for nothing there.
bool legendre_inverse();

// Writes K(s) into `ks` and sets ks.val = 1. Reports nothing.
void legendre_prototype();
