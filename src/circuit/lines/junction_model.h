#pragma once
// The junction of a stub and its line as laid out: Hammerstad's T-junction model ("Computer-
// aided design of microstrip couplers with accurate discontinuity models", IEEE MTT-S 1981)
// gives where the junction's reference planes lie, and so how much of the metal drawn at a
// junction belongs to each arm.
//
// The analysis joins a stub and its two lines at one node. On the substrate the node is the
// junction's reference planes: the main arms' at `da` and `db` from the stub's centre line, the
// stub's at `d2` from the line's centre line. A line between two stubs is therefore drawn
// between the stubs' edges shortened by the pieces of line the junctions keep inside their
// metal (half the stub's width less the shift), and a stub from the line's edge shortened by
// the piece of stub inside the line (half the line's width less its shift). The published
// shifts are fitted for impedance ratios near one; a narrow line on a wide stub drives them
// beyond the junction's metal, where the line meets the stub at its edge (the line keeps no
// piece) and the stub starts at the line's edge. The pieces are held to that range, 0 to half
// the metal they lie in. The junction's own shunt susceptance and turns ratios are left out:
// the analysis keeps its ideal node between the shifted planes.

namespace calvera::layout {

// One arm of a junction: its characteristic impedance (ohms) and effective permittivity.
struct tee_arm {
    long double z = 0.0L;
    long double eeff = 0.0L;
};

struct tee_shifts {
    long double da = 0.0L, db = 0.0L, d2 = 0.0L;  // metres, from the other arm's centre line
    bool valid = false;
};

// The published shifts at f hertz on a dielectric of height h: main arms a and b, stub 2. Not
// valid when an impedance, a permittivity or h is not positive.
tee_shifts hammerstad_tee_shifts(long double h, const tee_arm& a, const tee_arm& b, const tee_arm& stub,
                                 long double f);

// The piece of a main arm kept inside a junction whose stub is `stub_width` wide: half that
// width less the arm's shift, held to 0 .. half the width.
long double main_arm_piece(long double stub_width, long double shift);
// The piece of the stub kept inside a line `line_width` wide: half of it less d2, held to
// 0 .. half the width.
long double side_arm_piece(long double line_width, long double shift);

}  // namespace calvera::layout
