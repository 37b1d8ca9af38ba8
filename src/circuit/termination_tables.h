#pragma once
// The termination tables of a lumped or distributed filter read the same way for both: the
// side view of one table (with the common frequency list in common-grid mode), the value at
// any frequency, and the one-port impedance file. `circuit` and `transline` carry members of
// the same names, so the record-shaped helpers below are templates over the record.

#include <algorithm>
#include <cstdio>

#include "circuit/termination_text.h"
#include "numeric/complexl.h"

// The range of the graph over which an impedance file runs, rad/s.
struct z_file_range {
    long double wmin;
    long double wmax;
};

// The value of a table at w: linear in w between entries, held at the end values outside the
// table. The view must have an entry (count >= 0).
complexl termination_value_at(const termination_table_view& t, long double w);

// The one-port impedance file of one table: the header "# HZ Z RI R 1.0" (cartesian) or
// "# HZ Z MA R 1.0", then "%.4G %.4G %.4G" rows in hertz, the impedances multiplied by
// `scale`; the table's end values repeated at the range's ends when the table stops short of
// them. A view without entries gives the header alone. Closes the file; false, writing
// nothing, for a null file.
bool write_termination_z_file(std::FILE* file, const termination_table_view& t, bool cartesian,
                              long double scale, z_file_range range);

// The source (`source` true) or load table of a record; in common-grid mode (`lzmode`) over
// the common list `zomega` and its count `ntab`. A count read from outside never reaches past
// the lists.
template <class Record>
termination_table_view termination_side(const Record& r, bool source)
{
    termination_table_view t{source ? r.ntabzs : r.ntabzl, source ? r.zsomega : r.zlomega,
                             source ? r.zs : r.zl};
    if (r.lzmode) {
        t.count = r.ntab;
        t.freq = r.zomega;
    }
    t.count = std::min<int>(t.count, Record::table_size - 1);
    return t;
}

// The termination of one side at w; `resistance` (with zero reactance) when the side has no
// table.
template <class Record>
complexl termination_at(const Record& r, bool source, long double w, long double resistance)
{
    const termination_table_view t = termination_side(r, source);
    return t.count < 0 ? complexl(resistance, 0.0L) : termination_value_at(t, w);
}

// The impedance file of a record's side: RI or MA by the common grid's `zcart` in common-grid
// mode, else by the load table's "Z Definition" (`lpolzl`, 0 "Polar") for both sides; a
// balanced filter not exported as two legs carries half the impedance on each.
template <class Record>
bool write_record_z_file(std::FILE* file, const Record& r, bool source, z_file_range range)
{
    if (file == nullptr) return false;
    const bool cartesian = (r.lzmode ? r.param.zcart : r.lpolzl) != 0;
    const long double scale = (r.cbal && !r.orvex_discretes.leg_graphs) ? 0.5L : 1.0L;
    return write_termination_z_file(file, termination_side(r, source), cartesian, scale, range);
}
