#include "circuit/circuit.h"

circuit::circuit()
    : nele(0), val(0), rl(0), rg(0), ntabzs(0), ntabzl(0), index(0), plot(), copy(), param(),
      timestamp(), siz(), ori(), typ(), Annote1(), Annote2(), icount(0), ampcomp(), zl(), zs(),
      zin(), ntab(0), orvex_discretes()
{
    clear();
}

void circuit::clear()
{
    nele = 0;
    val = 0;
    rl = 0;
    rg = 0;
    ntabzs = -1;
    ntabzl = -1;
    index = 0;
    param = ::param();
    timestamp[0] = 0;
    for (int i = 0; i < positions; ++i) {
        siz[i] = 0;
        ori[i] = 4;
        typ[i] = 70;
    }
    Annote1[0] = 0;
    Annote2[0] = 0;
    icount = 0;
    ampcomp.clear();
    for (int i = 0; i < table_size; ++i) {
        zl[i] = complexl();
        zs[i] = complexl();
        zin[i] = complexl();
    }
    ntab = -1;
}
