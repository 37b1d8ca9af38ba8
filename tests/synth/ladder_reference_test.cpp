// The low-pass ladders of the passive synthesis against an independent synthesis in 80-digit
// arithmetic (tools/gen_ladder_reference.py, its table ladder_reference_table.inc): Butterworth,
// Chebyshev I, Bessel and odd-order elliptic designs to order 20, between equal terminations and
// with the source above and below the load, sharp elliptic designs given in dB (the stop edge
// within 1e-3 of the pass edge) between equal terminations and with the source twice the load,
// and inverse Chebyshev designs to order 20 (even orders with the even-order modification), each
// taken through the program's own chain (K(s) generator, prototype driver, G(s), Z(s), ladder).
// Every element of a ladder that is handed over is within 1e-12 of the reference, and so is the
// source it carries: the multi-precision extraction keeps that to order 20 (the inverse Chebyshev
// designs of order 19 and 20, whose extraction at the 80-bit roots of the numerator and whose
// generator's root-found zeros were 2e-12 to 1e-11 off, and the sharp elliptic ones of order 19,
// which come nearest: 3e-13). A row without elements is a design for which the 80-digit search over every
// order of the zeros finds none whose ladder is positive (inverse Chebyshev at an edge ratio of
// 1.1 from order 5): it must be refused; every other row must be built.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "chain_design.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace ladder_reference_test_file {

namespace {

using ladder_test::call_circuits;
using ladder_test::chain_case;
using ladder_test::ChainDesign;

// One position of a reference ladder, from the source end: 0 a series inductor (a), 1 a shunt
// capacitor (a), 2 a shunt series resonator (inductor a, capacitor b). Values at a load of 1 ohm
// and a pass-band edge of 1 rad/s.
struct reference_element {
    int kind;
    long double a;
    long double b;
};

struct reference_ladder {
    const char* name;
    const char* family;
    int n;
    long double ripple_db;
    long double ratio;    // elliptic: stop-band edge over pass-band edge
    long double stop_db;  // elliptic given in dB: its attenuation (0: given by the edge)
    long double source;   // as entered, over the load
    long double carried;  // the source the ladder is built for, over the load
    int count;
    reference_element e[20];
};

const reference_ladder references[] = {
#include "ladder_reference_table.inc"
};

// A refusal is right only where no ladder of this topology exists.
bool refusal_expected(const reference_ladder& r)
{
    return r.count == 0;
}

void PrintTo(const reference_ladder& r, std::ostream* os)
{
    *os << r.name;
}

int type_of(const char* family)
{
    if (std::strcmp(family, "bessel") == 0) return 1;
    if (std::strcmp(family, "butterworth") == 0) return 2;
    if (std::strcmp(family, "chebyshev") == 0) return 3;
    if (std::strcmp(family, "chebyshev2") == 0) return 4;
    return 6;
}

long double relative(long double got, long double want)
{
    return std::fabs(got - want) / std::fabs(want);
}

class LadderReference : public ChainDesign, public ::testing::WithParamInterface<reference_ladder> {};

TEST_P(LadderReference, ElementsMeetTheEightyDigitSynthesis)
{
    const reference_ladder& r = GetParam();
    // An even-order inverse Chebyshev design is a ladder only with the even-order modification.
    const bool modified = std::strcmp(r.family, "chebyshev2") == 0 && r.n % 2 == 0;
    const chain_case c{r.name, type_of(r.family), r.n, r.ripple_db, r.ratio > 0 ? r.ratio : 1.5L,
                       static_cast<double>(r.source), ladder_test::filter_class::low_pass, modified};
    ASSERT_NO_FATAL_FAILURE(design(c));
    if (r.stop_db > 0) {
        // The stop band given in dB: the generator finds the edge from the degree equation.
        ldb = 1;
        stopdb = stopdbhi = static_cast<double>(r.stop_db);
        ASSERT_NO_FATAL_FAILURE(redesign());
    }
    notices.notices.clear();
    call_circuits k;
    ladder_test::synthesize(zs, k);
    const circuit& l = k.ladder();
    const bool print = std::getenv("CALVERA_PRINT_LADDERS") != nullptr;
    // No ladder of this topology realises a design whose row has no elements.
    if (r.count == 0) {
        EXPECT_NE(synthesis_ok, 1) << "a ladder for a design that has none";
    }
    if (synthesis_ok != 1) {
        // A refusal is an answer too, with its notice, where no ladder is known to exist; a
        // ladder handed over must be right.
        EXPECT_TRUE(refusal_expected(r)) << "refused: " << (notices.notices.empty() ? "" : notices.notices[0].line1);
        EXPECT_EQ(l.val, 0);
        EXPECT_FALSE(notices.notices.empty());
        if (print) std::printf("LADDER %s refused (%s)\n", r.name, notices.notices.empty() ? "" : notices.notices[0].line1.c_str());
        return;
    }
    if (std::getenv("CALVERA_PRINT_TOPOLOGY")) {
        std::printf("TOPOLOGY %s rg %.6Lg rl %.6Lg:", r.name, l.rg, l.rl);
        for (int i = 1; i <= l.nele; ++i) {
            if (l.typ[i] == circuit::compound)
                std::printf(" [%s tank L %.8Lg C %.8Lg w %.8Lg]", l.ori[i] == circuit::series ? "series" : "shunt", l.tl[i] / l.rl,
                            l.tc[i] * l.rl, 1 / std::sqrt(l.tl[i] * l.tc[i]));
            else
                std::printf(" %s%s %.8Lg", l.ori[i] == circuit::series ? "series" : "shunt",
                            l.typ[i] == circuit::inductor ? "L" : "C", l.typ[i] == circuit::inductor ? l.siz[i] / l.rl : l.siz[i] * l.rl);
        }
        std::printf("\n");
    }
    ASSERT_EQ(l.nele, r.count);
    long double worst = relative(l.rg / l.rl, r.carried);
    for (int i = 1; i <= r.count; ++i) {
        SCOPED_TRACE(i);
        const reference_element& e = r.e[i - 1];
        switch (e.kind) {
        case 0:
            ASSERT_EQ(l.typ[i], circuit::inductor);
            ASSERT_EQ(l.ori[i], circuit::series);
            worst = std::max(worst, relative(l.siz[i] / l.rl, e.a));
            break;
        case 1:
            ASSERT_EQ(l.typ[i], circuit::capacitor);
            ASSERT_EQ(l.ori[i], circuit::shunt);
            worst = std::max(worst, relative(l.siz[i] * l.rl, e.a));
            break;
        default:
            ASSERT_EQ(l.typ[i], circuit::compound);
            ASSERT_EQ(l.ori[i], circuit::shunt);
            worst = std::max(worst, relative(l.tl[i] / l.rl, e.a));
            worst = std::max(worst, relative(l.tc[i] * l.rl, e.b));
            break;
        }
    }
    if (print) std::printf("LADDER %s %.3Le\n", r.name, worst);
    EXPECT_LE(worst, 1e-12L);
}

INSTANTIATE_TEST_SUITE_P(Designs, LadderReference, ::testing::ValuesIn(references),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace ladder_reference_test_file
