// Start values of the active circuit records.

#include "active/records.h"

#include <algorithm>

namespace {

// Binding the array by reference takes the length from its type, and the cast lets one literal
// such as 0 or -1 fill tables of different element types.
template <class T, int N, class V>
void fill(T (&table)[N], V value)
{
    std::fill(table, table + N, static_cast<T>(value));
}

}  // namespace

// The constructor relies on this to initialise the record, so a new member must be set here too or
// it starts indeterminate.
void OpAmp::clear()
{
    Aop = Bwp = Rop = Rip = Cip = 0.0L;
    fill(reserved_flag, 0);
    lRop = lRip = lCip = 0;
    lBwp = 1;
    hit_x = hit_y = -1000000;
}

astage::astage() : lAmp(0)
{
    // clear() leaves lAmp and these two tables alone, so construction is their only
    // initialisation.
    fill(Chit_x, not_drawn);
    fill(Chit_y, not_drawn);
    clear();
}

void astage::clear()
{
    // In the braced list the tables decay to pointers, so the length is passed explicitly and each
    // list can hold only one element type.
    for (auto* table : {R, C, Cf, Rf}) std::fill(table, table + elements, 1.0L);
    for (auto* table : {Crnew, Crnewf, Qc, Rq, Rs, Rp, Qcf, Rqf, Rsf, Rpf, Rtol, Ctol})
        std::fill(table, table + elements, 0.0L);
    Wo = 1.0L;
    Wn = -1.0L;
    Q = 1.0L;
    Qn = Wolo = Qlo = Womid = 0.0L;
    Sgain = 1.0L;
    K6rat = K8rat = 0.0L;
    gain = 1.0L;
    rcon1 = 1.0L;
    BTalt = ntwin = 0;
    type = stage_empty;
    for (auto* table : {Rmark, Cmark, Rfmark, Cfmark, Rpres, Cpres, Rfpres, Cfpres, reserved_table1,
                        reserved_table2, mR, mC, reserved_table3, reserved_table4})
        std::fill(table, table + elements, std::uint8_t{0});
    Aop = Bwp = Sl = Cl = Rop = Rip = Cip = Lip = 0.0L;
    lAop = lBwp = lRop = lRip = lCip = lLip = lCrstage = 0;
    pos = pos2 = posorg = 0;
    lbpsec = 0;
    fill(Rhit_x, not_drawn);
    fill(Rhit_y, not_drawn);
    fill(iRpos, 0);
    fill(Rhit_horiz, 4);
    fill(Chit_horiz, 4);
    // number_parts() writes only the parts present, so without this reset a removed part would
    // keep its old number.
    fill(Rnum, -1);
    fill(Cnum, -1);
    captype = 0;
    fill(stage_mark, 0);
    Again = 1.0L;
    fill(changed, 0);
    fill(reserved_flag, 0);
    lunstab = 0;
    fill(ucap, -1.0);
    lodd = 0;
    stsiz = sttc = sttl = stpassiz = 0.0L;
    stori = sttyp = 0;
    ileap = ljoin = ipas = 0;
    for (OpAmp& op : opamp) op.clear();
}

// lfdnr is set here because clear_trailer() does not touch it.
Actcir::Actcir() : lfdnr(0) { clear_trailer(); }

void Actcir::clear()
{
    for (astage& s : stages) s.clear();
    clear_trailer();
}

void Actcir::clear_trailer()
{
    nbiq = 0;
    textsize = 0;
    fill(reserved_int, 0);
    nall = 0;
    fill(hit_index, -1);
    // Stage 0 and element 0 are real positions, so "none" has to be -1.
    sel_r_stage = sel_r_index = sel_c_stage = sel_c_index = -1;
    casc = val = leap = leapb = lswitch = lshowres = lM = 0;
    part_size = 0;
    LAmp = lmincap = 0;
    reserved_int2 = 0;
    selected_stage = 0;
    nVout = 0;
    lValt = 0;
    // The defaulted == compares whole buffers, so characters left behind the terminator would make
    // equal texts differ.
    fill(timestamp, '\0');
    fill(Annote1, '\0');
    fill(Annote2, '\0');
    layoutw = 0;
    // The member hides the type's name here, hence the leading ::.
    param = ::param();
    reserved_flag = addsum = 0;
    Atype = icomp = ifdhilo = 0;
    fill(work_flag, 0);
    lsecrun = lorg = 0;
    ltcap = 1;
    notopcap = 0;
    sfilvis = 1;
    lRdist = lCloss = 0;
    fill(Gx, 0.0);
    fill(Gxc, 0.0);
    fill(Gxl, 0.0);
    rg = rl = 1.0;
    Gn = cirn = 0;
    leapminop = leapalt = reserved_flag2 = lcrosstub = 0;
}
