#pragma once
// The lumped ladder record and its amplitude equaliser.
//
// A `circuit` is a fixed-size value copied whole by assignment; it owns nothing outside itself.
// This definition carries what the design state builds, clears and copies: the element count
// and valid flag, the terminations with their three complex tables, the element tables, the
// slot and window numbers, the texts, the specification block and the embedded records. The
// circuit model adds the rest of the ladder data and the operations.

#include <cstdint>
#include <type_traits>

#include "design/copy.h"
#include "design/orvex_discretes.h"
#include "numeric/complexl.h"
#include "numeric/param.h"
#include "numeric/plot.h"

// Amplitude equaliser attached to a ladder: its presence flags, six value groups of 27 reals
// (two resonators' values, losses and parasitics, two presence values and one resistance) and
// the four series resistances of the constant-resistance form. Cleared, every member is 0.
struct ampcomp {
    std::uint8_t lacomp = 0;   // shunt equaliser present
    std::uint8_t lacomps = 0;  // series equaliser present (both: constant-resistance equaliser)
    long double shunteq[27] = {};
    long double serieseq[27] = {};
    long double serieseqb[27] = {};
    long double creqshunt[27] = {};
    long double creqbridge[27] = {};
    long double creqbridgeb[27] = {};
    long double creqseries[4] = {};

    void clear() { *this = ampcomp{}; }

    friend bool operator==(const ampcomp&, const ampcomp&) = default;
};

static_assert(std::is_trivially_copyable_v<ampcomp>);

struct circuit {
    static constexpr int positions = 50;     // per-position arrays; positions 1..49
    static constexpr int table_size = 152;   // complex termination tables

    std::int32_t nele;          // element count: 0 cleared, -1 no circuit in the slot
    std::uint8_t val;           // valid flag: the circuit holds a current result
    long double rl;             // load resistance
    long double rg;             // source resistance
    std::int32_t ntabzs;        // last source-table entry; -1 none
    std::int32_t ntabzl;        // last load-table entry; -1 none
    std::int32_t index;         // lumped result slot the circuit was synthesised in
    ::plot plot;                // kept by clear()
    ::copy copy;                // kept by clear()
    ::param param;              // the specification the ladder came from
    char timestamp[40];
    long double siz[positions];          // element values
    std::uint8_t ori[positions];         // orientation: 0 shunt, 1 series, 4 unset
    std::uint8_t typ[positions];         // element kind; 70 unset
    char Annote1[150];
    char Annote2[150];
    std::int32_t icount;        // number of the lumped result window opened for the slot
    ::ampcomp ampcomp;
    complexl zl[table_size];    // load termination table
    complexl zs[table_size];    // source termination table
    complexl zin[table_size];   // third impedance table
    std::int32_t ntab;          // last entry of the common frequency list; -1 none
    ::orvex_discretes orvex_discretes;  // kept by clear()

    // Builds the embedded records and then runs clear().
    circuit();

    // Every member back to its start value, `param` rebuilt with its defaults and `ampcomp`
    // cleared; `plot`, `copy` and `orvex_discretes` keep what they hold.
    void clear();

    friend bool operator==(const circuit&, const circuit&) = default;
};

static_assert(std::is_trivially_copyable_v<circuit>);
