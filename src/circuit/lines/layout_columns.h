#pragma once
// Column queries shared by the layout outline (DXF, layout view) and the Sonnet walk. Junction i owns column i of the
// stub table; rows 1 and 2 are the junction's stubs (row 2, when present, on the line and row 1
// beyond its end).

#include <algorithm>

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

// A line's length runs between the centre lines of the stubs at its ends, where the analysis
// joins them; the junction pieces drawn there already hold half their length each. This is the
// part of segment i's length the pieces at its two ends take (0 for a lumped or coupled
// section, which keeps its own length).
inline double junction_share(const transline& t, int i)
{
    const int last = last_position(t);
    if (i < 0 || i > last) return 0.0;
    const tseg& g = t.seg[i];
    if (!(g.So > 0) || g.lump || g.iport != 0) return 0.0;
    double after = 0.0;
    if (i + 1 <= last) {
        after = junction_piece_length(t, i + 1);
        if (after == 0.0 && paired_with_next(t, i + 1, last)) after = junction_piece_length(t, i + 2);
    }
    return (junction_piece_length(t, i) + after) / 2;
}

// The drawn length of segment i: its length less the junction pieces' share; negative when the
// stubs at its ends are too wide for it.
inline double drawn_segment_length(const transline& t, int i)
{
    return static_cast<double>(t.seg[i].So) - junction_share(t, i);
}

}  // namespace calvera::layout
