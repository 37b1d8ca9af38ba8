#pragma once
// Quasi-static solution of a strip on a layered cross section: the capacitance per metre of a
// zero-thickness strip lying on the top face of a dielectric layer, with an air gap under the
// layer, a grounded cover above the strip (or open space) and the strip's own thickness
// entering through width increments. Used by the covered-microstrip and suspended-substrate
// kinds of the line models.
//
// Method: spectral-domain Galerkin. The potential of the strip plane is the charge's Fourier
// transform times the layered Green's function 1/(eps0 beta (y_up + y_down)), both sides
// reduced by the transmission-line recursion of the layers; the charge is expanded in
// Maxwell's edge functions T_2n(2x/w)/sqrt(1 - (2x/w)^2), whose transforms are Bessel
// functions J_2n(beta w/2). The Galerkin matrix is integrated numerically with the
// large-beta limit of the Green's function taken out and integrated in closed form, and the
// capacitance is stationary in the charge error, so a few functions give it to about 1e-6.

#include "circuit/lines/line_models.h"

struct layered_stack {
    long double er = 1.0L;    // relative permittivity of the layer under the strip
    long double h = 0.0L;     // its height (m)
    long double gap = 0.0L;   // air between the layer and the ground plane (m), 0 none
    long double cover = 0.0L; // air from the strip to a grounded cover (m), 0 open
    long double er_up = 1.0L; // relative permittivity of the space above the strip
};

// C/eps0 of a zero-thickness strip of width w (m) on the stack; with `air` every dielectric
// is replaced by air. 0 when the stack or the width is not positive.
long double layered_strip_capacitance(const layered_stack& s, long double w, bool air);

// Z0 and eeff of a strip of width w and thickness t on the stack. A thick strip has its top
// face t nearer the cover and is widened by Hammerstad and Jensen's increments (in air du1,
// on the dielectric dur with the line's own zero-thickness permittivity for er; heights
// measured to the ground plane): Z0 = 1/(c sqrt(C(wr) C0(wr))), eeff = C(wr) C0(wr)/C0(w1)^2.
line_quantities layered_strip_line(const layered_stack& s, long double w, long double t);
