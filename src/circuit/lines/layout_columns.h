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

}  // namespace calvera::layout
