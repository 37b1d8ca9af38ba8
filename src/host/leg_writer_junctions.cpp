// The distributed leg writer's junction elements on a physical medium: where a shunt stub meets
// the main line, a tee; where two stubs meet with no line between them, a cross (or one double
// radial stub for a radial pair); a lone radial stub as its own element. On a stripline, a stub
// much wider than the lines around it has its junction arms capped.
#include <algorithm>
#include <cmath>

#include "host/element_forms.h"
#include "host/leg_writer_stages.h"
#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"

namespace calvera::host::detail {
namespace {

// Works out the widths that meet at one stub position and adds the element that joins them, or for
// a radial stub an element that holds the stub itself. It reads the copies, the current and
// previous sections and x as the position loop left them, and moves x on past the part it has
// placed. A cross serves this position and the next: it sets junction_written, which the column
// hand-over turns into flipped, so the second stub can hang from the same junction. Wide stubs are
// found first, because their capped width replaces arm widths chosen later.
double d(long double v) { return static_cast<double>(v); }

}  // namespace

void stub_geometry_writer::junction() {
    const stub_copy& a = copies[0];
    const int pos = position, ns = std::min(leg.Ns, transline::positions - 1);
    const tseg& cur = section;
    const tseg& prev = previous_section;
    const double lf = length_factor();
    const double widrg = d(leg.Widrg), widrl = d(leg.Widrl);
    // The wide-stub test of a stripline.
    bool wide = false;
    double capped = 0;
    if (medium == 1 && a.present() && !a.s.stublump && a.s.stubishape != 2) {
        const bool lumped_before = pos == 0 || stub_at(1, pos - 1).stublump;
        // The impedance before the stub falls back to leg.rl after a series column that follows a
        // lumped stub or stands at position 0. The one after it does so when the section has no
        // length.
        const long double zl = previous_orient == 1 && lumped_before ? leg.rl : prev.Zo;
        const long double zr = cur.So != 0 ? cur.Zo : static_cast<long double>(leg.rl);
        const long double g = sqrt_abs(zl * zr);
        long double zs = a.s.stubZo;
        // A shaped stub is judged as a straight one, on a copy with its shape cleared. If the line
        // model cannot be computed, the stub's own impedance stays in use.
        if (a.s.stubishape != 0) {
            tstub straight = a.s;
            straight.stubishape = 0;
            if (straight.compute_line_model(leg.tsub, leg.param)) zs = straight.stubZo;
        }
        const double t = slen_mode ? 3.5 : 1.99;
        // With slen_mode off, lines of 50 on both sides give g = 50, so a stub of 25 has the ratio
        // 2, reaches 1.99 and counts as wide. Testing zs first avoids a division by zero.
        if (zs != 0 && g / zs >= t) {
            wide = true;
            tseg ref = pos == 1 ? leg.seg[std::min(2, transline::positions - 1)] : prev;
            // The cap is computed for the impedance at the limit of the test: 50 / 1.99 is about
            // 25.1.
            ref.Zo = g / t;
            if (ref.So == 0) ref.So = ref.Sbas = a.s.stubSo;
            capped = d(ref.compute_physical(prm().cutfr, leg.tsub, false, leg.param));
        }
    }
    double w1 = 0, w2 = 0, w3 = 0, w4 = 0;
    if (pos == 1) {
        if (leg.seg[0].So == 0) w1 = widrg;
    } else if (pos > 1) {
        const tstub& p1 = stub_at(1, pos - 1);
        if ((previous_orient == 0 || p1.stublump) && leg.seg[pos - 1].So == 0) w1 = widrl;
        else if (previous_orient == 1 && p1.stublump && prev.So == 0) w1 = d(p1.stubWid);
    }
    if (a.s.stublump && !wide) w3 = widrl;
    const tstub& here = stub_at(1, pos);
    const tstub& next = stub_at(1, pos + 1);
    const bool next_ori0 = pos < ns && next.stubori == 0;
    const auto line_stub = [&](int p) { return stub_at(2, p).stubval && stub_at(2, p).stublseg; };
    // With leg.lsym and 5 variables the middle number is 5 / 2 + 1 = 3, which gives mode 2; other
    // numbers give 0.
    const int mode = variable_number != 0 && leg.lsym && variable_number == variable_count / 2 + 1 ? variable_number - 1 : 0;
    const int radial_number = pair_first ? 1 : variable_number;
    const double wa = cur.So == 0 && pos == ns ? widrl : d(cur.segWid);
    const double wb = prev.So == 0 && pos == 1 ? widrg : d(prev.segWid);
    // A section without length before a shunt stub puts both stubs at one point, so one element
    // serves both and this branch returns.
    if (leg.seg[pos].So == 0 && next_ori0) {
        w2 = w3 = w4 = 0;
        if (pos == ns - 1 && leg.seg[ns].So == 0) w3 = widrl;
        if (pos < ns - 1) {
            const tstub& after = stub_at(1, pos + 2);
            if (((after.stubori == 0 || after.stublump) && leg.seg[pos + 1].So == 0) || cur.lump) w3 = widrl;
        }
        if (pos != 0 && leg.seg[pos - 1].lump) w1 = widrl;
        if (here.stublump) w4 = widrl;
        if (next.stublump) w2 = widrl;
        if (here.stubishape == 2 && !here.stublump && !next.stublump && !line_stub(pos) && !line_stub(pos + 1)) {
            add_orvex_element_v10_mode(last_result, *elements_, *wires_, 36, x, main_y, 0, 1, 0, std::max(wb, wa),
                                       d(here.stubradang), d(here.stubSo), pos, widrg / lf, widrl / lf,
                                       variable_count, 0, d(here.stubWid), prm(), mode, radial_number);
            // The element contains the stub, so its number is recorded here; the caller can return
            // without placing a stub.
            leg.stub[1][pos].host_element_number = radial_number;
            x += 500;
            junction_written = true;
            return;
        }
        const int r = stub_at(2, pos).stubval ? 2 : 1;
        const bool turned = nearly_equal(stub_at(r, pos).stubWid, stub_at(r, pos + 1).stubWid, 1e-4) &&
                            (pos == 0 || pos == leg.Ns || leg.seg[pos - 1].So == 0 || leg.seg[pos + 1].So == 0 ||
                             std::fabs(d(leg.seg[pos + 1].segWid - leg.seg[pos - 1].segWid)) > 1e-4);
        if (wide) w1 = w3 = capped;
        const double shape = line_stub(pos) || line_stub(pos + 1) ? 0.0 : here.stubishape;
        add_orvex_element_v7(last_result, *elements_, *wires_, models.cross_kind, turned ? x + 500 : x,
                             turned ? main_y - 500 : main_y, 0, turned ? 0 : 1, 0, w1, w2, w3, w4,
                             d(prev.segWid), shape, prm(), 0);
        junction_width = 500;
        stub_y += 100;
        x += 500;
        junction_written = true;
        return;
    }
    // A flipped stub hangs from the cross of the previous column and needs no tee.
    if (flipped) return;
    w2 = pos == ns && leg.seg[ns].So == 0 ? widrl : 0;
    if (pos < ns && (next.stubori == 0 || next.stublump) && leg.seg[pos].So == 0) w2 = widrl;
    else if (cur.lump) w2 = widrl;
    if (pos != 0 && leg.seg[pos - 1].lump) w1 = widrg;
    if (here.stubval && here.stubishape == 2 && !here.stublump && !line_stub(pos)) {
        int adjacent1 = variable_number + 1;
        if (leg.lsym) {
            // With 5 variables the middle is 3. Number 2 reached from 1 gives the neighbour 3, and
            // reached from 3 it gives 1; the middle itself gives the previous variable.
            const int v = variable_number, p = previous_variable;
            adjacent1 = v == (variable_count + 1) / 2 ? p : v < p ? v - 1 : v > p ? v + 1 : v;
        }
        add_orvex_element_v10_mode_adj(last_result, *elements_, *wires_, 35, x, main_y, 0,
                                       here.stublpointup ? 3 : 1, 0, std::max(wb, wa), d(here.stubradang),
                                       d(here.stubSo), pos, widrg / lf, widrl / lf, variable_count,
                                       prm().Tstub ? 1 : 0, d(here.stubWid), prm(), mode, previous_variable,
                                       adjacent1, radial_number);
        leg.stub[1][pos].host_element_number = radial_number;
        x += 1000;
        return;
    }
    if (wide) w3 = capped;
    const double w5 = prev.segWid != 0 ? d(prev.segWid) : leg.rg != 0 ? widrg : widrl;
    const double shape = line_stub(pos) ? 0.0 : here.stubishape;
    add_orvex_element_v7(last_result, *elements_, *wires_, models.tee_kind, x, main_y, 0,
                         a.s.stublpointup ? 3 : 1, 0, w1, w2, w3, w5, 0, shape, prm(), 0);
    // The tee takes 1000 of x: 500 here, where the stub then hangs, and 500 that after_stubs adds
    // from junction_width.
    junction_width = 500;
    stub_y += 100;
    x += 500;
}

}  // namespace calvera::host::detail
