#pragma once
// Which form of G(z) the analysis runs or evaluates, by the flags of the `param` block of `gz`:
// the FIR taps (`gzfir`), the whole function in direct form (a "Custom" filter entered as
// "Poly"), the cascade `gzmp` (bilinear, matched Z, the modified invariant transforms and the
// other "Custom" forms) or the parallel form `gzms` (impulse- and step-invariant transforms).

enum class discrete_form { taps, direct, cascade, parallel };

discrete_form current_discrete_form();
