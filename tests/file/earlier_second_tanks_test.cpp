// Ladders of files written before the record kept second tanks, held to the ladders the design
// gives when synthesised again: completed where one matches, left alone where nothing was lost,
// and not confirmed where a second tank may be missing.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "file/earlier_second_tanks.h"

using calvera::file::complete_second_tanks;
using calvera::file::second_tank_check;

namespace {

// Shunt 2 pF, a series tank 10 nH || 1 pF with the second tank 20 nH + 0.5 pF across it, shunt
// 2 pF, from 50 ohm into 50 ohm (a voltage source); all parts positive.
circuit tank_ladder(bool with_second_tank) {
    circuit c;
    c.clear();
    c.nele = 3;
    c.rg = c.rgorg = 50;
    c.rl = 50;
    c.src = 'V';
    c.val = 1;
    c.param.cutfr = 1e9;
    c.typ[1] = circuit::capacitor;
    c.ori[1] = circuit::shunt;
    c.siz[1] = 2e-12L;
    c.typ[2] = circuit::compound;
    c.ori[2] = circuit::series;
    c.tl[2] = 10e-9L;
    c.tc[2] = 1e-12L;
    if (with_second_tank) {
        c.ltank2[2] = 1;
        c.tl2[2] = 20e-9L;
        c.tc2[2] = 0.5e-12L;
    }
    c.typ[3] = circuit::capacitor;
    c.ori[3] = circuit::shunt;
    c.siz[3] = 2e-12L;
    return c;
}

// The same ladder walked by hand as a chain of ABCD matrices (load voltage per source voltage).
std::complex<double> hand_transfer(double w) {
    using cd = std::complex<double>;
    const cd s(0, w);
    const cd y_shunt = s * 2e-12;
    const cd z_tank = 1.0 / (1.0 / (s * 10e-9) + s * 1e-12);
    const cd z_second = s * 20e-9 + 1.0 / (s * 0.5e-12);
    const cd z_series = 1.0 / (1.0 / z_tank + 1.0 / z_second);
    // [A B; C D] of shunt, series, shunt.
    cd a = 1, b = 0, c = y_shunt, d = 1;
    const auto series = [&](cd z) { const cd na = a + c * z * 0.0; b = a * z + b; d = c * z + d; a = na; };
    series(z_series);
    // Times the second shunt: [1 0; y 1].
    a = a + b * y_shunt;
    c = c + d * y_shunt;
    const double rs = 50, rl = 50;
    return rl / (a * rl + b + rs * (c * rl + d));
}

TEST(EarlierSecondTanks, StoredLaddersAreHeldToTheLaddersSynthesisedAgain) {
    const circuit whole = tank_ladder(true);
    const circuit lost = tank_ladder(false);
    circuit other = lost;
    other.tc[2] *= 1.001L;  // another design's tank
    circuit negative = lost;  // a tank of a negative part, as beside a second tank
    negative.tl[2] = -negative.tl[2];
    circuit plain = lost;
    plain.typ[2] = circuit::inductor;
    plain.siz[2] = 10e-9L;
    struct row {
        const char* name;
        circuit stored;
        std::vector<circuit> rebuilt;
        bool run_gave_ladders;
        second_tank_check verdict;
        bool second_tank_after;
    };
    const row rows[] = {
        {"the rebuilt ladder but its second tank", lost, {plain, whole}, true, second_tank_check::completed, true},
        {"a ladder the run made without second tanks", lost, {lost}, true, second_tank_check::whole, false},
        {"another tank, the run making second tanks", other, {whole}, true, second_tank_check::unconfirmed, false},
        {"another tank, no second tank in the run", other, {lost, plain}, true, second_tank_check::whole, false},
        {"a negative tank part unmatched, no second tank in the run", negative, {lost, plain}, true,
         second_tank_check::unconfirmed, false},
        {"no ladder from the run", lost, {}, false, second_tank_check::unconfirmed, false},
        {"no compound element", plain, {}, false, second_tank_check::whole, false},
        {"already whole", whole, {}, false, second_tank_check::whole, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        circuit c = r.stored;
        EXPECT_EQ(complete_second_tanks(c, r.rebuilt, r.run_gave_ladders), r.verdict);
        EXPECT_EQ(calvera::file::has_second_tank(c), r.second_tank_after);
        if (r.verdict != second_tank_check::completed) {
            // Nothing of a ladder that is not completed changes.
            EXPECT_EQ(c.tl[2], r.stored.tl[2]);
            EXPECT_EQ(c.ltank2[2], r.stored.ltank2[2]);
            continue;
        }
        EXPECT_EQ(c.tl2[2], whole.tl2[2]);
        EXPECT_EQ(c.tc2[2], whole.tc2[2]);
        // The completed ladder is the circuit walked by hand, and the ladder without its second
        // tank is not (it misses by far more than the rounding).
        for (double f : {1e7, 1e8, 3e8, 1e9, 1.2e9, 1.6e9, 3e9, 1e10}) {
            const double w = 2 * M_PI * f;
            const std::complex<double> want = hand_transfer(w);
            const complexl got = c.transfer_at(w);
            EXPECT_NEAR(static_cast<double>(got.re), want.real(), 1e-9 * std::abs(want) + 1e-15) << f;
            EXPECT_NEAR(static_cast<double>(got.im), want.imag(), 1e-9 * std::abs(want) + 1e-15) << f;
        }
        const double w = 2 * M_PI * 1.6e9;
        EXPECT_GT(std::abs(static_cast<double>(abs(lost.transfer_at(w))) - std::abs(hand_transfer(w))), 1e-2);
    }
}

// A rebuilt ladder of other kinds, orientations, counts or values is another ladder.
TEST(EarlierSecondTanks, OnlyTheSameLadderButItsSecondTanksMatches) {
    const circuit whole = tank_ladder(true);
    const circuit lost = tank_ladder(false);
    EXPECT_TRUE(calvera::file::same_ladder_but_second_tanks(lost, whole));
    circuit near = lost;
    near.siz[1] *= 1 + 1e-9L;  // the rounding of a written value
    EXPECT_TRUE(calvera::file::same_ladder_but_second_tanks(near, whole));
    const auto changed = [&](auto change) {
        circuit c = lost;
        change(c);
        return calvera::file::same_ladder_but_second_tanks(c, whole);
    };
    EXPECT_FALSE(changed([](circuit& c) { c.siz[3] *= 1.0001L; }));
    EXPECT_FALSE(changed([](circuit& c) { c.tl[2] *= 0.9999L; }));
    EXPECT_FALSE(changed([](circuit& c) { c.ori[2] = circuit::shunt; }));
    EXPECT_FALSE(changed([](circuit& c) { c.typ[3] = circuit::inductor; }));
    EXPECT_FALSE(changed([](circuit& c) { c.nele = 2; }));
    EXPECT_FALSE(changed([](circuit& c) { c.tc[2] = std::nan(""); }));
}

}  // namespace
