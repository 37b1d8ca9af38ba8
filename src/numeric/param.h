#pragma once
// The specification block of one design. Every computed result (rational functions, long
// polynomials, circuits, active circuits) carries a copy, so a result window, a design file or a
// later re-synthesis can tell which specification produced it. The member names are the keys of
// the design file; the order is ints, flags, doubles, then the two band-edge arrays.

#include <cstdint>
#include <type_traits>

struct param {
    // 32-bit ints.
    std::int32_t sigdig, qtype, itype, itypes, ftype, norder, Sform, Zform;
    std::int32_t cusdef, custype, Tunits, Stype, isync, Nequ, GausTrans, norderhi;
    std::int32_t LoHiMid, diptype, zor, Ersel, zeroi, zeror, zeroq, partximp;
    std::int32_t Tshape, zcart, zxdef, npass, TDistTop, groundside, hairtune, bandconstrict;
    std::int32_t lgsplaneup;

    // Flag bytes (0 or 1 unless the filling code says otherwise).
    std::uint8_t zoom, lsync, diglim, sign, lopas, hipas, bpass, bstop;
    std::uint8_t lopasN, hipasN, bpassN, bstopN, diplex, diplex2, diplexN, diplo;
    std::uint8_t diphi, dipmid, lhz, ldb, stcut, cenfreq, z, bilin;
    std::uint8_t zmatched, impinvar, stepinvar, prewarp, zeros, evenor, evenorstop, evenorpass;
    std::uint8_t fir, proto, logdef, Tcomb, alpas, linstop, besequi, equal;
    std::uint8_t rootraise, datatrans, datatrans2, datatrans3, firapprox, deltime, impmod, stepmod;
    std::uint8_t lLoHiMid, ltrans, lequw, Tseg, Tcap, Tcoup, Tstub, Tsplit;
    std::uint8_t Tfixwidrad, Tfixrad, Tfixres, adjlen, constrict, invleg, Tequal, Tostub;
    std::uint8_t rightjust, lgval, lapassloss, lapasshilo, lapasshilo2, lafliphi, lamatchz, ztype1;
    std::uint8_t ztype2, zfseries, zfshunt, zzshort, zlzmode, pleapalt, pleapminop, pleapopt;
    std::uint8_t Taltstub, TWide, TViaEnds, TPinned, TTapped, TStubEqu, openshuntstubs, indtrans;
    std::uint8_t plasym, plasymCheck, adjradwid, adjradlen;

    // Doubles.
    double bitres, range, ranged, cutfr, dbcut, dbrip, riprat, bw;
    double bw1, bw2, bwd, bwd1, bwd2, passf, passfhi, stopdb;
    double stopdbhi, stopfreq, stopfreqhi, stopfreqdb, passfdb, stoprip, cutdel, tn;
    double prl, prg, freqscale, kaiscon, alpcos, qcap, qind, rscap;
    double rsind, rpcap, rpind, Xcap, Xind, TRg, TRl, TRo;
    double TVo, PVo, TZo, TGo, TSo, Dsego, Tnull, Dnull;
    double Tlq, Tcq, Tls, Tcs, Tlp, Tcp, reserved1, reserved2;
    double Ndel, Ndel2, Equirip, Equirip2, frol, CosAlpha, rmid, equdb;
    double equw1, equw2, reserved3, reserved4, constrictval, Tsplitrat, Tradval, Twidval;
    double Tresval, TOffsetval;

    // Band edges of a multi-band definition, entries 1..2*npass.
    long double ncpassN[16];
    long double ncstopN[16];

    // Every field zero except range, ranged, rmid and equw2 (1) and equdb, the half-power level
    // in dB (about -3.0103).
    param();

    friend bool operator==(const param&, const param&) = default;
};

static_assert(std::is_trivially_copyable_v<param>, "param is copied whole as plain data");

// Start record of a transfer-function view: a valid byte (the record's first byte, which the
// window code clears and tests), a second byte, and the specification block. Only the block is
// set by the constructor.
struct poly2_init {
    std::uint8_t val;
    std::uint8_t aux;
    ::param param;

    poly2_init() {}
};
