// Queries on a whole distributed filter: its termination table text, the negative-value
// scans of the painters, the comparison the design-file writer makes and the balance marks.

#include <algorithm>

#include "circuit/lines/records.h"
#include "circuit/termination_tables.h"

std::string transline::termination_table_text(int which) const
{
    return ::termination_table_text(termination_side(*this, which == 0), param.lhz != 0,
                                    cbal && which == 0, param.sigdig);
}

bool transline::has_negative_values() const
{
    return Ns >= 0 && scan_negative_values(*this);
}

bool transline::scan_negative_values(const transline& other) const
{
    if (Ns < 0 || other.Ns < 0 || topology_kind != 0)
        return false;
    const bool rlgc = tsub.tsubtype == 0;
    const int last = std::min(Ns, positions - 1);
    for (int i = 0; i <= last; ++i) {
        const tseg& g = seg[i];
        if (g.seglseg) {
            if (rlgc ? (g.Zo < 0.0L || g.Ze < 0.0L)
                     : (g.segWid < 0.0L || (g.iport != 0 && g.segGap < 0.0L)))
                return true;
        }
        for (int row = 1; row < stub_rows; ++row) {
            const tstub& s = stub[row][i];
            if (s.stubval && !s.stublump && (rlgc ? s.stubZo < 0.0L : s.stubWid < 0.0L))
                return true;
        }
    }
    return false;
}

bool tseg::same_line_values(const tseg& other) const
{
    return So == other.So && Sbas == other.Sbas && sqere == other.sqere && Ro == other.Ro
           && Re == other.Re && Go == other.Go && Ge == other.Ge && Zo == other.Zo
           && Ze == other.Ze && Vo == other.Vo;
}

namespace {
// Only a present lumped stub of this filter is compared, on its loss and parasitic values.
bool stub_differs(const tstub& s, const tstub& ref)
{
    return s.stubval && s.stublump
           && (s.stubsizq != ref.stubsizq || s.stubRser != ref.stubRser
               || s.stubRpar != ref.stubRpar || s.stubsizXr != ref.stubsizXr);
}
}  // namespace

bool transline::differs_from(const transline& ref) const
{
    const int last = std::min(Ns, positions - 1);
    for (int i = 1; i <= last; ++i) {
        for (int row = 1; row < stub_rows; ++row)
            if (stub_differs(stub[row][i], ref.stub[row][i]))
                return true;
        if (seg[i].line_values_differ(ref.seg[i]))
            return true;
    }
    if (seg[0].line_values_differ(ref.seg[0]))
        return true;
    if (param.diplex || param.diplex2) {
        const int last_dip = param.diplex2 ? 2 : 1;
        for (int i = 1; i <= last_dip; ++i)
            for (int row = 1; row <= 2; ++row)
                if (stub_differs(dstub[row][i], ref.dstub[row][i]))
                    return true;
        if (dseg[0].line_values_differ(ref.dseg[0]))
            return true;
        if (dstub[1][1].stubval && dseg[1].line_values_differ(ref.dseg[1]))
            return true;
        if (dstub[1][2].stubval && dseg[2].line_values_differ(ref.dseg[2]))
            return true;
    }
    return false;
}

int transline::lattice_count() const
{
    int count = 0;
    const int last = std::min(Ns, positions - 1);
    for (int i = 1; i <= last; ++i)
        if (lallp[i]) ++count;
    return count;
}

bool transline::has_marked_positions() const
{
    if (cbal)
        return true;
    const int last = std::min(Ns, positions - 1);
    for (int i = 1; i <= last; ++i)
        if (lbal[i] || lallp[i])
            return true;
    return false;
}
