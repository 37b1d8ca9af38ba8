// Two whole-filter operations: the balanced copy of a distributed filter and the collapse of
// positions that were marked and expanded.

#include <algorithm>

#include "circuit/lines/records.h"

namespace {

void halve_series_stub(tstub& s)
{
    s.stubZo /= 2.0L;
    s.stubLo /= 2.0L;
    s.stubCo *= 2.0L;
    if (!s.stubwfixed) {
        s.stubsiz *= s.stublshort ? 0.5L : 2.0L;
    } else {
        s.stubtc *= 2.0L;
        s.stubtl /= 2.0L;
    }
}

void mirror_into(const tstub& s, tstub& mirror)
{
    mirror = s;
    mirror.stubval = 1;
    mirror.stublup = 0;
}

// Position `from` of `o` into position `to` of `t`: the segment and the position flags.
void take_position_flags(transline& t, int to, const transline& o, int from)
{
    t.seg[to] = o.seg[from];
    t.lbal[to] = o.lbal[from];
    t.lallp[to] = o.lallp[from];
    t.flag_table1[to] = o.flag_table1[from];
    t.flag_table2[to] = o.flag_table2[from];
    t.womod[to] = o.womod[from];
    t.womodb[to] = o.womodb[from];
    t.icoup[to] = o.icoup[from];
    t.layout_table[to] = o.layout_table[from];
    t.lpas[to] = o.lpas[from];
    t.ires[to] = o.ires[from];
}

}  // namespace

void transline::assign_balanced(const transline& f, transline& b)
{
    b = f;
    b.rg = b.xbrg = f.rg / 2.0;
    b.cbal = 1;
    const int last = f.Ns < positions - 1 ? f.Ns : positions - 1;
    for (int i = 0; i <= last; ++i) {
        if (!f.lallp[i] && f.stub[1][i].stubval && f.stub[1][i].stubori == 1) {
            halve_series_stub(b.stub[1][i]);
            mirror_into(b.stub[1][i], b.stub[5][i]);
            b.lbal[i] = 1;
        }
        if (!f.lallp[i] && f.stub[2][i].stubval && f.stub[2][i].stubori == 1
            && f.stub[1][i].stubori != 0) {
            halve_series_stub(b.stub[2][i]);
            mirror_into(b.stub[2][i], b.stub[6][i]);
            b.lbal[i] = 1;
        }
        tseg& g = b.seg[i];
        g.segtc *= 2.0L;
        g.segtcrs /= 2.0L;
        g.segtcrp /= 2.0L;
        g.segbtc = g.segtc;
        g.segbtcrs = g.segtcrs;
        g.segbtcrp = g.segtcrp;
    }
}

void transline::collapse_marked_positions(transline& t, const transline& o)
{
    for (int i = 1; i <= t.Ns && i < positions; ++i) {
        if (!t.lpas[i] && t.icoup[i] <= 0) continue;
        for (int r = 1; r <= 8; ++r)
            if (o.stub[r][i].stubval) t.stub[r][i] = o.stub[r][i];
        take_position_flags(t, i, o, i);
        // Only positions that exist after the mark are removed: a mark near the end never
        // removes the marked position itself.
        const int removed = t.Ns - i < 2 ? t.Ns - i : 2;
        if (removed <= 0) continue;
        t.Ns -= removed;
        for (int k = i + 1; k <= t.Ns + 1 && k + removed < positions; ++k) {
            for (int r = 0; r < stub_rows; ++r) {
                if (t.stub[r][k + removed].stubval)
                    t.stub[r][k] = t.stub[r][k + removed];
                else
                    t.stub[r][k].stubval = 0;
            }
            take_position_flags(t, k, t, k + removed);
        }
    }
}

int transline::append_lattices(transline& f, const transline& balanced)
{
    int appended = 0;
    const int last = std::min(balanced.Ns, positions - 2);
    for (int q = 1; q <= last; ++q) {
        if (!balanced.lallp[q]) continue;
        if (f.Ns + 2 >= positions) return -1;
        const int p = ++f.Ns;
        for (int r = 0; r < stub_rows; ++r) {
            f.stub[r][p] = balanced.stub[r][q];
            f.stub[r][p].stubindex = p;
        }
        take_position_flags(f, p, balanced, q);
        // The lattice is the whole section: no mark is left for a collapse to expand.
        f.icoup[p] = 0;
        f.lpas[p] = 0;
        f.ires[p] = 0;
        ++appended;
    }
    if (appended == 0) return 0;
    // The line to the load after the last lattice, and the source shared by the two lines.
    f.seg[f.Ns + 1] = balanced.seg[balanced.Ns + 1];
    f.cbal = 1;
    f.rg = balanced.rg;
    f.xbrg = balanced.xbrg;
    return appended;
}
