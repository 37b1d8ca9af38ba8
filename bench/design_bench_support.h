// What the design benchmarks share: the specification block filled from the design globals, as
// the main window fills it for the computations.
#pragma once

#include "design/design_state.h"
#include "design/specification.h"

namespace design_bench {

inline void fill_from_globals(param& p)
{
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
}

}  // namespace design_bench
