#pragma once
// Quasi-static solution of a strip on a layered cross section: the capacitance per metre of a
// strip whose bottom face lies on the top face of a dielectric layer, with an air gap under the
// layer and a grounded cover above the strip (or open space). Used by the covered-microstrip,
// suspended-substrate and offset-stripline kinds of the line models.
//
// Method: spectral-domain Galerkin. The potential of a plane of charge is its Fourier
// transform times the layered Green's function, reduced by the transmission-line recursion of
// the layers; the charge is expanded in Maxwell's edge functions T_2n(2x/w)/sqrt(1 - (2x/w)^2),
// whose transforms are Bessel functions J_2n(beta w/2). A thick strip is a stack of such planes
// from its bottom to its top face, all at its potential (layered_strip.cpp). The capacitance
// is stationary in the charge error, so a few functions give it to about 1e-6.

#include "circuit/lines/line_models.h"

struct layered_stack {
    long double er = 1.0L;    // relative permittivity of the layer under the strip
    long double h = 0.0L;     // its height (m)
    long double gap = 0.0L;   // air between the layer and the ground plane (m), 0 none
    long double cover = 0.0L; // from the strip's bottom face to a grounded cover (m), 0 open
    long double er_up = 1.0L; // relative permittivity of the space above the layer
};

// C/eps0 of a strip of width w and thickness t (m) on the stack; with `air` every dielectric
// is replaced by air. 0 when the stack or the width is not positive or the cover does not
// clear the strip.
long double layered_strip_capacitance(const layered_stack& s, long double w, bool air,
                                      long double t = 0.0L);

// Z0 and eeff of a strip of width w and thickness t on the stack: Z0 = 1/(c sqrt(C C0)),
// eeff = C/C0.
line_quantities layered_strip_line(const layered_stack& s, long double w, long double t);
