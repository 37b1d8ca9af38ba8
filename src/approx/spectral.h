#pragma once
// Magnitude-squared forms and their factors.
//
// An even polynomial P(s) = F(s) F(-s) is handled in u = s^2: its even coefficients form a
// polynomial in u whose roots are square-rooted back to s. polyl::mirror_product and
// poly2l::mirror_product (declared with the records) build P from F; spectral_factor and
// hurwitz_polynomial take P apart again and return the monic polynomial of the chosen roots.
//
// The functions keep function-static work objects: they are not re-entrant.

#include "numeric/poly.h"
