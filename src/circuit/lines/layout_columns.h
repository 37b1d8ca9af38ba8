#pragma once
// Column queries shared by the layout outline (DXF, layout view) and the Sonnet walk. Junction i owns column i of the
// stub table; rows 1 and 2 are the junction's stubs (row 2, when present, on the line and row 1
// beyond its end).

#include <algorithm>
#include <cmath>

#include "circuit/lines/junction_model.h"
#include "circuit/lines/records.h"

namespace calvera::layout {

// The last junction a walk visits: `Ns` within the tables' capacity.
inline int last_position(const transline& t)
{
    return std::clamp(t.Ns, -1, transline::positions - 2);
}

// The junction's stub on the line: row 2 when present, else row 1, else none.
inline const tstub* primary_stub(const transline& t, int i)
{
    if (t.stub[2][i].stubval) return &t.stub[2][i];
    if (t.stub[1][i].stubval) return &t.stub[1][i];
    return nullptr;
}

// Column j holds one series lumped element and nothing beside it.
inline bool series_lumped(const transline& t, int j)
{
    const tstub& s = t.stub[1][j];
    return s.stubval && s.stublump && s.stubori == 1 && !t.stub[2][j].stubval;
}

// Junction i shares its piece with the next junction: a zero-length segment between two
// stubs, drawn as one pair at the second of them.
inline bool paired_with_next(const transline& t, int i, int last)
{
    return i < last && primary_stub(t, i) != nullptr && !series_lumped(t, i) && t.seg[i].So == 0 && t.stub[1][i + 1].stubval && !series_lumped(t, i + 1);
}

// The length of metal the junction piece at junction i takes along the line: the primary stub's
// width, or the wider of a pair's; 0 where no piece is drawn there (no stub, the first of a
// pair, a series lumped part's gap).
inline double junction_piece_length(const transline& t, int i)
{
    const int last = last_position(t);
    if (i < 0 || i > last) return 0.0;
    const tstub* P = primary_stub(t, i);
    if (P == nullptr || series_lumped(t, i) || paired_with_next(t, i, last)) return 0.0;
    if (P->stublump && P->stubori == 1) return 0.0;
    double U = static_cast<double>(P->stubWid);
    const bool m = i >= 2 && t.seg[i - 1].So == 0 && t.stub[1][i - 1].stubval && !series_lumped(t, i - 1);
    const tstub* previous = i >= 1 ? primary_stub(t, i - 1) : nullptr;
    if (m && previous) U = std::max(U, static_cast<double>(previous->stubWid));
    return std::max(0.0, U);
}

// The width of the line a junction's stubs meet on the source side (the nearest line of some
// length before it, else the source's port line) and on the load side.
inline double arm_width_before(const transline& t, int i)
{
    for (int k = std::min(i, last_position(t) + 1) - 1; k >= 0; --k)
        if (t.seg[k].So > 0) return static_cast<double>(t.seg[k].segWid);
    return static_cast<double>(t.Widrg);
}
inline double arm_width_after(const transline& t, int i)
{
    for (int k = std::max(i, 0); k <= last_position(t); ++k)
        if (t.seg[k].So > 0) return static_cast<double>(t.seg[k].segWid);
    return static_cast<double>(t.Widrl);
}

// The height Hammerstad's shifts take for h on the filter's medium. They are written for the
// planar waveguide of an arm, a parallel-plate line of height h and width D = eta0 h / (Z sqrt(e))
// whose first higher mode sets fp = 0.4 Z / h GHz (h in mm). A symmetric stripline is two such
// guides of b / 2 in parallel, Z = eta0 b / (4 D sqrt(er)): its parallel-plate model (Oliner's,
// D = W + (2 b / pi) ln 2 for a thin wide strip) takes b / 4 for h, and its cut-off
// c / (2 D sqrt(er)) is then the same 0.4 Z / h.
inline long double junction_planar_height(const tsub& s)
{
    return s.tsubtype == 1 ? s.total_height() / 4.0L : s.total_height();
}

// Hammerstad's reference planes of the junction at i for a stub `stub_width` wide, each arm's
// impedance and permittivity from its drawn width on the substrate, at the design's cut-off.
// Not valid without a physical medium or a width.
inline tee_shifts junction_tee(const transline& t, int i, double stub_width)
{
    if (t.tsub.tsubtype == 0 || !(stub_width > 0)) return {};
    const double w[3] = {arm_width_before(t, i), arm_width_after(t, i), stub_width};
    tee_arm arm[3];
    for (int k = 0; k < 3; ++k) {
        if (!(w[k] > 0)) return {};
        long double q = 1.0L;
        arm[k].z = t.tsub.line_impedance_at(w[k], q);
        arm[k].eeff = q * q;
    }
    return hammerstad_tee_shifts(junction_planar_height(t.tsub), arm[0], arm[1], arm[2],
                                 t.param.cutfr / (2.0L * 3.14159265358979323846L));
}

// The piece of the line on one side of junction i (`after`: the load side) that the junction
// piece drawn there keeps inside its metal: half the piece less the arm's reference-plane shift.
// Without a model (no medium, no width) the planes lie on the stub's centre line: half the piece.
inline double junction_arm_piece(const transline& t, int i, bool after)
{
    const double U = junction_piece_length(t, i);
    if (!(U > 0)) return 0.0;
    const tee_shifts s = junction_tee(t, i, U);
    if (!s.valid) return U / 2;
    return static_cast<double>(main_arm_piece(U, after ? s.db : s.da));
}

// A line's length runs between the junctions' reference planes on its arms, where the analysis
// joins it to its stubs; the junction pieces drawn at its ends already hold the part of it
// between their edges and those planes. This is the part of segment i's length the pieces at its
// two ends take (0 for a lumped or coupled section, which keeps its own length).
inline double junction_share(const transline& t, int i)
{
    const int last = last_position(t);
    if (i < 0 || i > last) return 0.0;
    const tseg& g = t.seg[i];
    if (!(g.So > 0) || g.lump || g.iport != 0) return 0.0;
    double after = 0.0;
    if (i + 1 <= last) {
        int j = i + 1;
        if (junction_piece_length(t, j) == 0.0 && paired_with_next(t, j, last)) j = i + 2;
        after = junction_arm_piece(t, j, false);
    }
    return junction_arm_piece(t, i, true) + after;
}

// The drawn length of segment i: its length less the junction pieces' share; negative when the
// stubs at its ends are too wide for it.
inline double drawn_segment_length(const transline& t, int i)
{
    return static_cast<double>(t.seg[i].So) - junction_share(t, i);
}

// The drawn length of stub S, the first stub of junction i, from the line's edge: a straight
// stub's length less the piece of it the line keeps between its edge and the stub's reference
// plane (Hammerstad's d2); other shapes and lumped stubs as they are.
inline double drawn_stub_length(const transline& t, int i, const tstub& S)
{
    const double L = static_cast<double>(S.stubSo);
    if (S.stubishape != 0 || S.stublump) return L;
    const tee_shifts s = junction_tee(t, i, static_cast<double>(S.stubWid));
    if (!s.valid) return L;
    const double line = std::max(arm_width_before(t, i), arm_width_after(t, i));
    return L - static_cast<double>(side_arm_piece(line, s.d2));
}

}  // namespace calvera::layout
