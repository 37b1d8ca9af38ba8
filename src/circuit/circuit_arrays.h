#pragma once
// Lists of the per-position members of `circuit`, by the group they move with. Every
// per-position array is in exactly one of the four position lists; the group lists below them
// name the value groups that the element exchanges move as a whole.

// Element values, their loss data, parasitics and flags, the tank parts, the balanced twins,
// kinds, orientations, balance flags, highlight marks and drawing coordinates.
#define CIRCUIT_ELEMENT_ARRAYS(X)                                                               \
    X(siz) X(sizr) X(sizq) X(sizrs) X(sizrp) X(sizXr)                                           \
    X(tl) X(tlr) X(tlq) X(tlrs) X(tlrp) X(tlXr)                                                 \
    X(tc) X(tcr) X(tcq) X(tcrs) X(tcrp) X(tcXr)                                                 \
    X(tr) X(tl2) X(tc2) X(ltank2) X(wo) X(indk) X(changefreq)                                   \
    X(alt) X(tlalt) X(tcalt) X(newele) X(zlfix)                                                 \
    X(bsiz) X(bsizr) X(bsizq) X(bsizrs) X(bsizrp) X(bsizXr)                                     \
    X(btl) X(btlr) X(btlq) X(btlrs) X(btlrp) X(btlXr)                                           \
    X(btc) X(btcr) X(btcq) X(btcrs) X(btcrp) X(btcXr)                                           \
    X(btr) X(bwo) X(bindk) X(bchangefreq) X(balt) X(btlalt) X(btcalt)                           \
    X(typ) X(ori) X(lbal) X(lbal2)                                                              \
    X(sizmark) X(tcmark) X(tlmark) X(trmark) X(bsizmark) X(btcmark) X(btlmark) X(btrmark)       \
    X(ix) X(iy)

// The partner element of a position with its balanced twin and marks.
#define CIRCUIT_PARTNER_ARRAYS(X)                                                               \
    X(passiz) X(passizr) X(passizq) X(passizrs) X(passizrp) X(passizXr) X(paswo) X(altpas)      \
    X(bpassiz) X(bpassizr) X(bpassizq) X(bpassizrs) X(bpassizrp) X(bpassizXr) X(bpaswo)         \
    X(baltpas) X(pastyp) X(lpas) X(lquadpas) X(newelepas) X(pasmark) X(bpasmark)

// Links between positions: pairing, coupling, partner blocks and cross-coupling.
#define CIRCUIT_LINK_ARRAYS(X) X(ires) X(icoup) X(ipas) X(icr) X(xcoup)

// Tolerances.
#define CIRCUIT_TOLERANCE_ARRAYS(X) X(siztol) X(tctol) X(tltol) X(pastol)

#define CIRCUIT_POSITION_ARRAYS(X)                                                              \
    CIRCUIT_ELEMENT_ARRAYS(X) CIRCUIT_PARTNER_ARRAYS(X) CIRCUIT_LINK_ARRAYS(X)                  \
    CIRCUIT_TOLERANCE_ARRAYS(X)

// Value groups of the element exchanges.
#define CIRCUIT_ELEMENT_GROUP(X) \
    X(siz) X(sizr) X(sizq) X(sizrs) X(sizrp) X(sizXr) X(siztol) X(sizmark) X(alt)
#define CIRCUIT_TANK_CAPACITOR_GROUP(X) \
    X(tc) X(tcr) X(tcq) X(tcrs) X(tcrp) X(tcXr) X(tctol) X(tcmark) X(tcalt)
#define CIRCUIT_TANK_INDUCTOR_GROUP(X) \
    X(tl) X(tlr) X(tlq) X(tlrs) X(tlrp) X(tlXr) X(tltol) X(tlmark) X(tlalt)
#define CIRCUIT_BALANCED_ELEMENT_GROUP(X) \
    X(bsiz) X(bsizr) X(bsizq) X(bsizrs) X(bsizrp) X(bsizXr) X(bsizmark) X(balt)
#define CIRCUIT_BALANCED_TANK_GROUPS(X)                                                         \
    X(btc) X(btcr) X(btcq) X(btcrs) X(btcrp) X(btcXr) X(btcmark) X(btcalt)                      \
    X(btl) X(btlr) X(btlq) X(btlrs) X(btlrp) X(btlXr) X(btlmark) X(btlalt)
