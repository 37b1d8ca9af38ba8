#include "design/graph_records.h"

#include <cstring>
#include <initializer_list>

data::data()
{
    // Every member zero first, then the members with constructors of their own: the record is
    // trivially copyable, so clearing its bytes before building them is well defined.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    param = ::param();
    org = ::plot();
    size = ::plot();
    cursor = ::plot();
    copybox = ::copy();
    init(false);
}

void data::init(bool keep_limits)
{
    double keep_min[axes];
    double keep_max[axes];
    std::memcpy(keep_min, ymingraf, sizeof keep_min);
    std::memcpy(keep_max, ymaxgraf, sizeof keep_max);

    npts = 0;
    std::memset(np, 0, sizeof np);
    val = 0;
    ownparam = 0;
    ny = 0;
    cmarkn = 0;
    smarkn = 0;
    ixzero = iyzero = 0;
    prqlat = alqlat = 0;
    for (double* a : {ymin, ymax, yminloc, ymaxcol, yminuser, ymaxuser, ymingraf, ymaxgraf,
                      yminscale, ymaxscale, yminauto, ymaxauto})
        std::memset(a, 0, sizeof(double) * axes);
    std::memset(ndiv, 0, sizeof ndiv);
    std::memset(yminset, 0, sizeof yminset);
    std::memset(ymaxset, 0, sizeof ymaxset);
    std::memset(y, 0, sizeof y);
    std::memset(x, 0, sizeof x);
    std::memset(yalt, 0, sizeof yalt);
    std::memset(xalt, 0, sizeof xalt);
    std::memset(qalt, 0, sizeof qalt);
    std::memset(onx, 0, sizeof onx);
    std::memset(ony, 0, sizeof ony);
    std::memset(pzcount, 0, sizeof pzcount);
    std::memset(pzgroup, 0, sizeof pzgroup);
    std::memset(prilat, 0, sizeof prilat);
    std::memset(altlat, 0, sizeof altlat);
    std::memset(pralat, 0, sizeof pralat);
    std::memset(alalat, 0, sizeof alalat);
    std::memset(uplane, 0, sizeof uplane);
    // Marker positions, their kept values and their texts.
    std::memset(cmarkx, 0, sizeof cmarkx);
    std::memset(cmarky, 0, sizeof cmarky);
    std::memset(cmarkval, 0, sizeof cmarkval);
    std::memset(cmarkdx, 0, sizeof cmarkdx);
    std::memset(smarkval, 0, sizeof smarkval);
    std::memset(smarkx, 0, sizeof smarkx);
    std::memset(smarky, 0, sizeof smarky);
    std::memset(smarkdx, 0, sizeof smarkdx);
    std::memset(cmarktext, 0, sizeof cmarktext);
    std::memset(smarktext, 0, sizeof smarktext);
    std::memset(note1, 0, sizeof note1);
    std::memset(note2, 0, sizeof note2);
    std::memset(losses, 0, sizeof losses);
    std::memset(timestamp, 0, sizeof timestamp);
    stdev = dif = 0.0;
    ldatamode = points = ltime = lfreq = 0;
    readout_button[0] = readout_button[1] = 0;
    readout_state = 0;
    lsense = lsmith = lpolarchart = lcart = lygrid = lzervis = ltrace3 = lnodelay3 = 0;
    lpolar = lsquare = repr = protoproto = lgoodnote = restore = equal = 0;

    lmag = lphase = ldelay = 1;
    lstep = limpulse = lramp = 1;
    ldb = ldeg = 1;
    lzeros = lpoles = 1;
    baseen = dispbase = basedef = lasbase = 1;
    // `modplane` starts clear: the design computations read it as "the plane's points were
    // moved by the user", which a fresh or reset record never is.
    modplane = 0;
    lmoved = mcap = mfirst = 1;
    lzgrid = 1;
    squarezoom = 1.0;
    senskind = 70;
    param = ::param();

    if (keep_limits) {
        std::memcpy(ymingraf, keep_min, sizeof keep_min);
        std::memcpy(ymaxgraf, keep_max, sizeof keep_max);
    }
}

void data_init::set_defaults()
{
    for (auto& f : flag) {
        f = 1;
    }
    flag[spare] = 0;
    flag[smith] = 0;
    flag[cart] = 0;
    flag[polar] = 0;
    flag[Ygrid] = 0;
}
