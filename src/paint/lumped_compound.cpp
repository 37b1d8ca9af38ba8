// Compound elements of a lumped ladder (an inductor, a capacitor and a resistor forming a
// resonator) as placed items: a parallel tank in a series position, a series arm in a shunt
// position and the resonators at the source and load ends.
#include <algorithm>
#include <cmath>

#include "numeric/number_text.h"
#include "paint/lumped_layout.h"

namespace {

// The values of one compound, gathered so that the layout need not know which circuit fields they
// came from. values_of fills the members up to fchg with positional brace lists, so reordering
// them would silently move values into other slots.
struct compound_values {
    long double L = 0, C = 0, R = 0;
    long double lq = 0, cq = 0, lrs = 0, lrp = 0, crs = 0, crp = 0, lx = 0, cx = 0;
    long double ltol = 0, ctol = 0;
    bool lchg = false, cchg = false, fchg = false;
    int pl = 0, pc = 0, pr = 0;
    bool hl = false, hc = false, hr = false;
};

// Selects the source of the values: -1 and -2 read the two end resonators, any other index a
// ladder position, and twin its second set of arrays. The lq and cq slots take the resistance form
// of the loss when dispres is set, otherwise the Q. End resonators return with part numbers 0 and
// no highlights.
compound_values values_of(const circuit& c, bool twin, int index) {
    compound_values v;
    const bool r = c.dispres != 0;
    if (index == -1) {
        v = {c.Lo, c.Co, c.Ro, r ? c.Lor : c.Loq, r ? c.Cor : c.Coq, c.Lors, c.Lorp, c.Cors, c.Corp, c.LoXr, c.CoXr,
             c.dipLtol, c.dipCtol, c.Loalt != 0, c.Coalt != 0, c.changefreqo != 0};
        return v;
    }
    if (index == -2) {
        v = {c.L2, c.C2, c.R2, r ? c.L2r : c.L2q, r ? c.C2r : c.C2q, c.L2rs, c.L2rp, c.C2rs, c.C2rp, c.L2Xr, c.C2Xr,
             c.dipLtol, c.dipCtol, c.L2alt != 0, c.C2alt != 0, c.changefreq2 != 0};
        return v;
    }
    // Keeps the array reads in range; an index outside the ladder yields the values of the nearest
    // position.
    const int i = std::clamp(index, 0, circuit::positions - 1);
    // An element flagged in newele never shows its inductor or capacitor as changed; the frequency
    // flag is not affected.
    const bool fresh = c.newele[i] != 0;
    if (!twin) {
        v = {c.tl[i], c.tc[i], c.tr[i], r ? c.tlr[i] : c.tlq[i], r ? c.tcr[i] : c.tcq[i], c.tlrs[i], c.tlrp[i],
             c.tcrs[i], c.tcrp[i], c.tlXr[i], c.tcXr[i], c.tltol[i], c.tctol[i], c.tlalt[i] != 0 && !fresh,
             c.tcalt[i] != 0 && !fresh, c.changefreq[i] != 0};
        v.pl = c.desigtl[i];
        v.pc = c.desigtc[i];
        v.pr = c.desigtr[i];
        v.hl = c.tlmark[i] != 0;
        v.hc = c.tcmark[i] != 0;
        v.hr = c.trmark[i] != 0;
    } else {
        // The twin has its own values, marks and numbers but shares the tolerances of the first
        // set. Its frequency flag is separate only in a series position.
        v = {c.btl[i], c.btc[i], c.btr[i], r ? c.btlr[i] : c.btlq[i], r ? c.btcr[i] : c.btcq[i], c.btlrs[i],
             c.btlrp[i], c.btcrs[i], c.btcrp[i], c.btlXr[i], c.btcXr[i], c.tltol[i], c.tctol[i],
             c.btlalt[i] != 0 && !fresh, c.btcalt[i] != 0 && !fresh,
             (c.ori[i] == circuit::series ? c.bchangefreq[i] : c.changefreq[i]) != 0};
        v.pl = c.bdesigtl[i];
        v.pc = c.bdesigtc[i];
        v.pr = c.bdesigtr[i];
        v.hl = c.btlmark[i] != 0;
        v.hc = c.btcmark[i] != 0;
        v.hr = c.btrmark[i] != 0;
    }
    return v;
}

lumped_item wire(std::initializer_list<TPoint> points) {
    lumped_item w;
    w.part = lumped_part::wire;
    w.path = points;
    return w;
}

lumped_item dot(int x, int y, int r) {
    lumped_item d;
    d.part = lumped_part::dot;
    d.x = x;
    d.y = y;
    d.r = r;
    return d;
}

// One reactive part of the element with its role's values.
lumped_item reactive(lumped_part part, int x, int y, int u, int orientation, long double value, long double q,
                     long double rs, long double rp, long double parasitic, long double tolerance, int number,
                     bool changed, bool highlight) {
    lumped_item it;
    it.part = part;
    it.x = x;
    it.y = y;
    it.su = u;
    it.orientation = orientation;
    it.value = value;
    it.q = q;
    it.rs = rs;
    it.rp = rp;
    it.parasitic = parasitic;
    it.tolerance = tolerance;
    it.part_number = number;
    it.changed = changed;
    it.highlight = highlight;
    return it;
}

lumped_item inductor(const compound_values& v, int x, int y, int u, int orientation) {
    return reactive(lumped_part::inductor, x, y, u, orientation, v.L, v.lq, v.lrs, v.lrp, v.lx, v.ltol, v.pl, v.lchg,
                    v.hl);
}

lumped_item capacitor(const compound_values& v, int x, int y, int u, int orientation, int part_sign) {
    // A part_sign of -1 makes the number negative while its magnitude stays the designator; a
    // number of 0 cannot carry the sign.
    return reactive(lumped_part::capacitor, x, y, u, orientation, v.C, v.cq, v.crs, v.crp, v.cx, v.ctol,
                    part_sign * v.pc, v.cchg, v.hc);
}

// The resistor of the element: in the inductor's colour when it stands for a missing inductor.
lumped_item resistor(const compound_values& v, int x, int y, int u, int orientation, int sn, bool for_inductor) {
    lumped_item it;
    it.part = lumped_part::resistor;
    it.x = x;
    it.y = y;
    it.su = u;
    it.sn = sn;
    it.orientation = orientation;
    it.value = v.R;
    it.part_number = v.pr;
    // A resistor that stands for a missing capacitor is never marked as changed, even when cchg is
    // set.
    it.changed = for_inductor && v.lchg;
    it.highlight = v.hr;
    return it;
}

// The second tank of a position that carries one: its inductor and capacitor under the
// designator that follows the compound's own.
compound_values second_tank_values(const circuit& c, int index) {
    // Both parts get the same number from desigt2. Losses, tolerances, marks and changed flags
    // keep their zero defaults, so this tank shows bare values.
    const int i = std::clamp(index, 0, circuit::positions - 1);
    compound_values v;
    v.L = c.tl2[i];
    v.C = c.tc2[i];
    v.pl = c.desigt2[i];
    v.pc = c.desigt2[i];
    return v;
}

bool cross_member(const circuit& c, int index) {
    // The negative test must come before the clamp, which would otherwise turn an end resonator
    // into position 0.
    return index >= 0 && cross_section_of(c).on && c.xcoup[std::clamp(index, 0, circuit::positions - 1)] != 0;
}

}  // namespace

std::string lumped_compound_frequency_text(const circuit& c, bool twin, int index) {
    const compound_values v = values_of(c, twin, index);
    const bool hz = c.param.lhz != 0;
    // This is 1 / (2 pi), from radians per second to hertz. L = 1e-9 and C = 1e-12 give w =
    // 3.162e10 and, scaled, 5.033e9 Hz.
    const long double to_hz = 0.15915494309189535L;
    if (index < 0) {
        if (v.L == 0 && v.C == 0) return {};
        // An end with only one of the two parts has no resonance, so it shows c.param.cutfr,
        // scaled to hertz in the same way.
        long double w = v.L * v.C != 0 ? 1.0L / std::sqrt(std::fabs(v.L * v.C)) : c.param.cutfr;
        if (hz) w *= to_hz;
        return format_value(w, c.sigdig, true, hz ? "Hz" : "R/S");
    }
    if (cross_member(c, index)) return {};
    // p holds 1 / w squared, so one formula serves all cases: LC for a resonator, (RC) squared
    // without an inductor, (L / R) squared without a capacitor. R = 50 and C = 1e-12 give p =
    // 2.5e-21 and w = 2e10.
    long double p = 1;
    if (v.L != 0 && v.C != 0)
        p = v.L * v.C;
    else if (v.L == 0)
        p = (v.R * v.C) * (v.R * v.C);
    else if (v.R != 0)
        p = (v.L / v.R) * (v.L / v.R);
    // A zero product, such as a missing inductor together with a zero R or C, has no reciprocal
    // and gets no text.
    if (p == 0) return {};
    long double w = 1.0L / std::sqrt(std::fabs(p));
    if (hz) w *= to_hz;
    // Only an L and C of opposite sign make p negative, since the other forms are squares. The
    // frequency is then that of the magnitude and the unit carries "Re".
    const char* unit = p > 0 ? (hz ? "Hz" : "R/S") : (hz ? "Hz Re" : "R/S Re");
    return format_value(w, c.sigdig, true, unit);
}

// Builds the parts, wires, dots and frequency text of one compound in pixel coordinates around (x,
// y), with u as the length of a part. A series position is laid out completely in the first branch
// and returns there; shunt positions and both ends share the rest. A non-negative index must be
// below circuit::positions, because ori, ires and icoup are read with it unclamped.
std::vector<lumped_item> lumped_compound_items(int x, int y, int u, const circuit& c, bool twin, int index) {
    std::vector<lumped_item> out;
    const compound_values v = values_of(c, twin, index);
    // An end without inductor and capacitor draws nothing, even if it has a resistance.
    if (index < 0 && v.L == 0 && v.C == 0) return out;
    const int n = std::clamp(static_cast<int>(c.nele), 0, circuit::max_elements);
    const int t = u / 10;
    const std::string freq = lumped_compound_frequency_text(c, twin, index);
    auto text = [&](int tx, int ty) {
        // An empty frequency adds no item, so the callers below need not test for it.
        if (freq.empty()) return;
        lumped_item it;
        it.part = lumped_part::text;
        it.x = tx;
        it.y = ty;
        it.text = freq;
        it.align = 'C';
        it.changed = v.fchg;
        out.push_back(it);
    };
    const long double* a_group = network_a_group(c);
    const bool a_second = c.ampcomp.lacomp != 0 && second_pair_frequency(a_group) != 0;

    // The element spans 20t, two part lengths. With u = 100 and x = 0 the leads run 0 to 30 and
    // 170 to 200, the uprights stand at 30 and 170, and the two branches, 30 above and below y,
    // hold their parts from 50 to 150.
    if (index >= 0 && c.ori[index] == circuit::series) {
        out.push_back(wire({{x, y}, {x + 3 * t, y}}));
        out.push_back(wire({{x + 17 * t, y}, {x + 20 * t, y}}));
        out.push_back(wire({{x + 3 * t, y - 3 * t}, {x + 3 * t, y + 3 * t}}));
        out.push_back(wire({{x + 17 * t, y - 3 * t}, {x + 17 * t, y + 3 * t}}));
        out.push_back(wire({{x + 3 * t, y - 3 * t}, {x + 5 * t, y - 3 * t}}));
        out.push_back(wire({{x + 3 * t, y + 3 * t}, {x + 5 * t, y + 3 * t}}));
        out.push_back(wire({{x + 15 * t, y - 3 * t}, {x + 17 * t, y - 3 * t}}));
        out.push_back(wire({{x + 15 * t, y + 3 * t}, {x + 17 * t, y + 3 * t}}));
        out.push_back(dot(x + 3 * t, y, u / 20));
        // The right junction dot is left out on the last element when a second pair follows the
        // ladder.
        if (!(index == n && a_second)) out.push_back(dot(x + 17 * t, y, u / 20));
        // Each branch always has a part: the resistor takes the place of a missing inductor here,
        // or of a missing capacitor below. Only when all three values are present does it need a
        // branch of its own.
        if (v.L != 0)
            out.push_back(inductor(v, x + 5 * t, y - 3 * t, u, 1));
        else
            out.push_back(resistor(v, x + 5 * t, y - 3 * t, u, 1, 1, true));
        if (v.C != 0)
            out.push_back(capacitor(v, x + 5 * t, y + 3 * t, u, 1, 1));
        else
            out.push_back(resistor(v, x + 5 * t, y + 3 * t, u, 1, 1, false));
        text(x + 10 * t, y + 43 * t / 10);
        if (v.L != 0 && v.C != 0 && v.R != 0) {
            // The third branch goes 9t above the axis, or 9t below for the twin, and the uprights
            // are extended from the nearer branch at 3t to reach it. The negative sn of the twin
            // flips the placement of its texts.
            const int yr = twin ? y + 9 * t : y - 9 * t;
            const int yt = twin ? y + 3 * t : y - 3 * t;
            out.push_back(resistor(v, x + 5 * t, yr, u, 1, twin ? -1 : 1, false));
            out.push_back(wire({{x + 5 * t, yr}, {x + 3 * t, yr}, {x + 3 * t, yt}}));
            out.push_back(wire({{x + 15 * t, yr}, {x + 17 * t, yr}, {x + 17 * t, yt}}));
            out.push_back(dot(x + 3 * t, yt, t / 2));
            out.push_back(dot(x + 17 * t, yt, t / 2));
        }
        if (!twin && c.ltank2[std::clamp(index, 0, circuit::positions - 1)] != 0) {
            // The second tank, a series resonator across the first: above it (above its
            // resistor when it has one), over the element's whole span.
            const compound_values s = second_tank_values(c, index);
            // The resistor branch already lies at 9t, so the second tank moves up to 15t when
            // there is one: 150 instead of 90 pixels for u = 100.
            const int y2 = y - (v.L != 0 && v.C != 0 && v.R != 0 ? 15 : 9) * t;
            out.push_back(wire({{x, y}, {x, y2}}));
            out.push_back(wire({{x + 20 * t, y}, {x + 20 * t, y2}}));
            out.push_back(inductor(s, x, y2, u, 1));
            out.push_back(capacitor(s, x + 10 * t, y2, u, 1, 1));
            out.push_back(dot(x, y, u / 20));
            out.push_back(dot(x + 20 * t, y, u / 20));
        }
        return out;
    }

    // Shunt position, source end or load end.
    const bool cross = cross_member(c, index);
    const cross_section xs = cross_section_of(c);
    const bool cross3 = cross && xs.icross == 3;
    const bool complete = v.L != 0 && v.C != 0 && v.R != 0;
    // Three stacked parts need 3u where the ladder gives 2u, so the arm sticks out u / 2 at either
    // end. With y = 0 and u = 100 the resistor starts at -50, the inductor at 50 and the capacitor
    // at 150, ending at 250. Cross members keep o = 0 and use whole rows instead.
    const int o = complete && !cross ? u / 2 : 0;
    const int ires = index >= 0 ? c.ires[index] : 0;
    // Half the number of cross members: first 3 and last 6 give h = 2, so positions 5 and 6 form
    // the second half.
    const int h = (xs.last - xs.first + 1) / 2;
    auto replaced_resistor = [&](int xr, int yr, bool for_inductor) {
        out.push_back(resistor(v, xr, yr, u, 0, 1, for_inductor));
        // With ires set the resistor stands beside the lead in the second row, so it needs a dot
        // at both ends and a wire joining it to the lead.
        if (ires != 0) {
            out.push_back(dot(xr, y + u, u / 20));
            out.push_back(dot(xr, y + 2 * u, u / 20));
            out.push_back(wire({{x, y + u}, {x + u, y + u}}));
        }
    };
    if (v.L != 0) {
        // In a cross member the inductor and capacitor trade rows: the capacitor takes y and the
        // inductor y + u. With icross 3 no inductor is drawn here.
        if (!cross3) out.push_back(inductor(v, x, y + o + (cross ? u : 0), u, 0));
    } else if (ires >= 1) {
        replaced_resistor(x + u / 2, y + u, true);
    } else {
        replaced_resistor(x, y, true);
    }
    if (v.C != 0) {
        // When the resistor has moved beside the lead in the second row, the capacitor moves up
        // one row into the place of the missing inductor.
        const int e = v.L == 0 && ires >= 1 ? u : 0;
        if (cross3) {
            // The horizontal capacitor lies at y for the first half of the section and one row
            // lower for the second half.
            int yc = y + o - e + (index > (xs.first + xs.last) / 2 ? u : 0);
            out.push_back(capacitor(v, x, yc, u, 1, 1));
            if (v.R != 0) {
                const int former = yc;
                // A resistor pushes the capacitor one more row outward, to y - u or y + 2u, and a
                // wire at its right end leads back to the former row. The item is already in the
                // list, so its y is corrected there.
                yc += index >= xs.first + h ? u : -u;
                out.back().y = yc;
                out.push_back(wire({{x + u, yc}, {x + u, former}}));
            }
        } else {
            out.push_back(capacitor(v, x, y + u + o - e - (cross ? u : 0), u, 0, cross ? 1 : -1));
        }
    } else {
        replaced_resistor(ires >= 1 ? x + u / 2 : x, y + u, false);
    }
    if (index >= 0 && !cross && c.ltank2[std::clamp(index, 0, circuit::positions - 1)] != 0) {
        // The second tank, a parallel resonator between the capacitor and the return: in the
        // third row, the inductor left of the lead with its texts on the left, the capacitor
        // right of it.
        const compound_values s = second_tank_values(c, index);
        const int yt = y + 2 * u, yb = y + 3 * u, xl = x - u / 4, xr = x + u / 4;
        out.push_back(wire({{xl, yt}, {xr, yt}}));
        out.push_back(wire({{xl, yb}, {xr, yb}}));
        out.push_back(inductor(s, xl, yt, -u, 0));
        out.push_back(capacitor(s, xr, yt, u, 0, 1));
        out.push_back(dot(x, yt, u / 20));
        out.push_back(dot(x, yb, u / 20));
    }
    if (index >= 0 && c.icoup[index] != 0) {
        // The sign of icoup selects the right or left neighbour. If that one has lbal set, a piece
        // of this lead u / 5 long, just below y + u, is erased: 20 pixels for u = 100.
        const int nb = std::clamp(index + (c.icoup[index] > 0 ? 1 : -1), 0, circuit::positions - 1);
        if (c.lbal[nb] != 0) {
            lumped_item gap = wire({{x, y + u}, {x, y + 6 * u / 5}});
            gap.part = lumped_part::erase;
            out.push_back(gap);
        }
    }
    if (complete) {
        // The resistor goes directly above the stack, at y - o, or a whole row up in a cross
        // member. In the second half of an icross 3 section, taking off 2u puts it at y + u, next
        // to the capacitor that was moved down.
        int oo = cross ? u : o;
        if (cross3 && index >= xs.first + h) oo -= 2 * u;
        out.push_back(resistor(v, x, y - oo, u, 0, 1, false));
        if (index >= 1 && !cross) {
            // Rails beside a complete arm run o outside the normal ones. The risers back to the
            // normal level are drawn only where the neighbour is not complete too, so adjacent
            // complete arms share one straight rail. Position 1 always gets its left risers.
            if (index == 1 || !complete_shunt(c, index - 1)) {
                out.push_back(wire({{x - u, y}, {x - u, y - o}}));
                out.push_back(wire({{x - u, y + 2 * u}, {x - u, y + 2 * u + o}}));
            }
            out.push_back(wire({{x - u, y - o}, {x, y - o}}));
            const bool b_second = network_b(c) && second_pair_frequency(a_group) != 0;
            if (!(index == n && c.cbal == 0 && b_second)) out.push_back(wire({{x, y - o}, {x + u, y - o}}));
            out.push_back(wire({{x - u, y + 2 * u + o}, {x + u, y + 2 * u + o}}));
            // On the last element the right risers are also left out when a B network or a second
            // pair adjoins it.
            const bool open_right = index == n && (network_b(c) || a_second);
            if (!complete_shunt(c, index + 1) && !open_right) {
                out.push_back(wire({{x + u, y - o}, {x + u, y}}));
                out.push_back(wire({{x + u, y + 2 * u + o}, {x + u, y + 2 * u}}));
            }
            out.push_back(dot(x, y - o, u / 20));
            out.push_back(dot(x, y + 2 * u + o, u / 20));
        } else if (cross && xs.icross != 3) {
            // Only the outermost cross members get side connections: the first on its left, the
            // last on its right. A section of one member gets both.
            if (index == xs.first) {
                out.push_back(wire({{x - u, y + 2 * u}, {x, y + 2 * u}}));
                out.push_back(wire({{x - u, y}, {x - u, y - u}, {x, y - u}}));
            }
            if (index == xs.last) {
                out.push_back(wire({{x, y + 2 * u}, {x + u, y + 2 * u}}));
                out.push_back(wire({{x, y - u}, {x + u, y - u}, {x + u, y}}));
            }
        }
    }
    if ((index < 0 || ires == 0) && !cross) {
        int offset = o;
        // A complete neighbour has lowered its bottom rail by u / 2, so an incomplete element puts
        // its text lower by the same amount to clear it.
        if (!complete && index >= 0 &&
            ((index > 1 && complete_shunt(c, index - 1)) || (index < n && complete_shunt(c, index + 1))))
            offset = u / 2;
        if (index > 1 && c.lbal2[index - 1] != 0 && c.icoup[index - 1] >= 1) offset += u / 8;
        // Below the third row when a second tank takes one; on a balanced ladder, in the row
        // between the second tanks and the bottom rail, right of the lead.
        const int rows = index >= 0 ? lumped_rows(c) : 0;
        if (rows == 4) {
            text(x + 6 * t, y + 7 * u / 2);
        } else {
            if (rows == 3) offset += u + u / 4;
            // Without offset the text lies just under the second row: y + 205 for u = 100. A
            // complete arm adds 50 and so stays below its rail at y + 250; three rows add another
            // 125.
            text(x, y + 41 * t / 2 + offset);
        }
    }
    return out;
}
