// Part numbers of the resistors and capacitors of active stages, for their designators in the
// schematic and the netlist. Numbers restart at 1 in every stage; a plain resistor and the
// capacitor at its position share one number.

#include "active/records.h"

void astage::number_parts()
{
    int n = 0;
    for (int i = 0; i < elements; ++i) {
        bool plain = Rpres[i] && R[i] != 0.0L;
        if (plain) {
            Rnum[i] = ++n;
            // A switched resistor keeps its number but shares it with no capacitor.
            if (iRpos[i] != 0) plain = false;
        }
        if (Cpres[i]) Cnum[i] = plain ? n : ++n;
    }
}

void Actcir::number_stage_parts(int a)
{
    if (a >= 0) {
        if (a <= max_stage) stages[a].number_parts();
        return;
    }
    const int last = addsum ? nbiq + 1 : nbiq;
    for (int k = 0; k <= last && k <= max_stage; ++k) stages[k].number_parts();
}
