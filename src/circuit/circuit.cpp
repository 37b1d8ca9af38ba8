#include "circuit/circuit.h"

#include <cstring>

circuit::circuit() : plot(), copy(), param(), ampcomp(), orvex_discretes()
{
    clear();
}

void circuit::clear()
{
    // The record is trivially copyable, so its object representation may be set directly:
    // every member starts as zero bits (0, 0.0, false, empty text), then the members whose start
    // value is not zero get it. The three records that a reset keeps are put back.
    const ::plot kept_plot = plot;
    const ::copy kept_copy = copy;
    const ::orvex_discretes kept_discretes = orvex_discretes;
    std::memset(static_cast<void*>(this), 0, sizeof(circuit));
    plot = kept_plot;
    copy = kept_copy;
    orvex_discretes = kept_discretes;
    param = ::param();
    ampcomp.clear();

    Wo = 1.0L;
    W2 = 1.0L;
    ntabzs = -1;
    ntabzl = -1;
    ntab = -1;
    tubsel = -1;
    src = 'V';
    TubVal = -1.0L;
    wbas = 1.0L;
    typesense = unset;
    for (int i = 0; i < positions; ++i) {
        wo[i] = 1.0L;
        paswo[i] = 1.0L;
        bwo[i] = 1.0L;
        bpaswo[i] = 1.0L;
        indk[i] = 1.0;
        bindk[i] = 1.0;
        pastyp[i] = unset;
        xpastyp[i] = unset;
        typ[i] = unset;
        ori[i] = no_orientation;
    }
    ori1 = no_orientation;
}
