#pragma once
// The pole-zero records of the s- and z-plane windows: poles in curve 0 and zeros in curve 1 of
// the program-wide plane records (`gsplane`, `gsprotoplane`, `gzplane` and their base copies),
// each root with its conjugate partner (`yalt`), its pole-zero mirror partner (`xalt`: -conj(p)
// in the s-plane, 1/conj(p) in the z-plane) and, for zeros, its mirror zero (`qalt`), with the
// axis ranges, titles and time stamp. `np` counts the roots collected, so cancelled sections and
// empty custom prototypes leave no stale entries. A record whose `val` is set is not recomputed.

// G(s) into `gsplane` (hertz when the design shows hertz) and `gsplane_def`; the prototype into
// `gsprotoplane` and `gsprotoplane_def` when that record is stale.
void compute_continuous_pole_zero_plot();
// G(z) into `gzplane` and `gzplane_def`; a current record only has its time stamp renewed.
void compute_discrete_pole_zero_plot();
