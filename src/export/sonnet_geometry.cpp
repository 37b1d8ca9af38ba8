/*
 * Turns a transmission line layout into the text of a Sonnet project: metal polygons, vias, lumped
 * parts and ports. `write_sonnet_polygons` walks the line from input to output and hands each stub
 * and segment to a writer, and these append their text through one shared `sonnet_pass`. Mode 1
 * writes polygons and vias, mode 2 the lumped parts; positions, ids and the vertical extent
 * advance in either, so that separate walks agree on the numbering. The walk adds up the ids each
 * writer uses, so a writer that draws more or fewer polygons needs its count changed there as
 * well.
 */
#include "export/sonnet_geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "circuit/lines/records.h"
#include "circuit/lines/layout_columns.h"
#include "export/netlist_text.h"
#include "numeric/guarded.h"

namespace calvera::layout {

namespace {

// The most arc steps one radial stub is written with (one per 5 degrees of 3600 degrees);
// beyond it the steps widen, so that an angle read from a file cannot grow the file unbounded.
constexpr int max_radial_steps = 720;

double D(long double v) { return static_cast<double>(v); }

}  // namespace

// The text and the port array belong to the caller and must outlive the pass. `metal` is 0 when
// the substrate has a positive `tsubrho`, else -1, and goes into each polygon's header line.
sonnet_pass::sonnet_pass(const transline& t, const SonnetUnits& u, std::string& text,
                         int walk_mode, cocal_port_array& ports)
    : line(t), units(u), out(text), mode(walk_mode), metal(t.tsub.tsubrho > 0 ? 0 : -1),
      sonfill(t.orvex_discretes.SonDiag ? 'T' : 'N'), cocal(ports)
{
}

// Ports are stored from index 1; slot 0 stays unused. The first port is always 'A', and later ones
// take the next letter or repeat the previous one, so calls with true, false, true give A, A, B.
void sonnet_pass::add_cocal_port(int poly, int edge, double x, double y, bool next_letter)
{
    // The highest index used is `max_cocal_ports` - 1. A port beyond it is dropped and the flag
    // makes the walk return `ok` as false.
    if (ncocalport + 1 >= max_cocal_ports) {
        cocal_overflow = true;
        return;
    }
    ++ncocalport;
    SonnetPort& p = cocal[static_cast<std::size_t>(ncocalport)];
    const char previous = ncocalport > 1 ? cocal[static_cast<std::size_t>(ncocalport - 1)].label : 'A';
    p.poly = poly;
    p.edge = edge;
    p.x = x;
    p.y = y;
    p.label = ncocalport == 1 ? 'A' : static_cast<char>(next_letter ? previous + 1 : previous);
}

// `count` includes the closing point, so a rectangle passes 5 points with the last equal to the
// first. The vertical extent is not touched here; the callers report it through `widen`, in each
// mode.
void sonnet_pass::polygon_points(const dpoint* points, int count, int id, char fill)
{
    if (mode != 1) return;
    out += netlist_text("0 %d %d %c %d 1 1 100 100 0 0 0 Y\n", count, metal, fill, id);
    for (int k = 0; k < count; ++k) {
        // Vertices are snapped one by one as they are written, so the caller's points and the
        // walk's own x and y keep their unrounded values.
        const dpt p = snap_to_sonnet_grid(grid, points[k].x, points[k].y);
        out += netlist_text("%.12g %.12g\n", p.x, p.y);
    }
    out += "END\n";
}

void sonnet_pass::polygon(const std::initializer_list<dpoint>& points, int id, char fill)
{
    polygon_points(points.begin(), static_cast<int>(points.size()), id, fill);
}

// The two ends may come in either order, which lets flipped stubs pass their far end first.
void sonnet_pass::widen(double a, double b)
{
    ymin = std::min({ymin, a, b});
    ymax = std::max({ymax, a, b});
}

void sonnet_box_buffers(const transline& line, const tsub& substrate, const SonnetUnits& units,
                        double& x_margin, double& y_margin)
{
    const double H = D(substrate.total_height());
    const orvex_discretes& o = line.orvex_discretes;
    // The user's buffers are multiples of the substrate's total height. Without them both margins
    // are 7 heights: a height of 0.001 m at 1000 units per metre gives 7 units.
    if (o.SonBufSiz) {
        x_margin = o.SonXbufSiz * H * units.lng;
        y_margin = o.SonYbufSiz * H * units.lng;
    } else {
        x_margin = y_margin = std::max(5 * H * units.lng, 7 * H * units.lng);
    }
}

// Writes a pad with id `id` and the via polygon with `id` + 1. Side 0 centres a full square of
// width S on the point; sides 1 to 4 keep only the half beyond y, before y, before x or beyond x,
// for a via at the end of a line whose own metal covers the other half.
void write_sonnet_via(sonnet_pass& pass, double x, double y, double S, int side, int id,
                      const tsub& substrate)
{
    if (pass.mode != 1) return;
    const double a = S / 2;
    double xl = x - a, xh = x + a, yl = y - a, yh = y + a;
    switch (side) {
    case 1: yl = y; break;
    case 2: yh = y; break;
    case 3: xh = x; break;
    case 4: xl = x; break;
    default: break;
    }
    pass.polygon({{xl, yl}, {xl, yh}, {xh, yh}, {xh, yl}, {xl, yl}}, id);
    pass.out += "VIA POLYGON\n";
    const bool to_top = substrate.tsubtype == 1 || substrate.tsubtype == 6;
    // The 21 is the number of points written below: the start, 19 steps of 18 degrees and the
    // start again to close the outline. It must change together with the loop.
    pass.out += netlist_text("%d %d %d %c %d 1 1 100 100 0 0 0 Y\n", to_top ? 1 : 0, 21, pass.metal,
                             pass.sonfill, id + 1);
    pass.out += to_top ? "TOLEVEL TOP\n" : "TOLEVEL GND\n";
    // A 20-sided outline, not snapped: the angle advances by repeated addition.
    const double r = 0.35 * S;
    const double step = (360.0 / 20) * 0.017453292519943295;
    pass.out += netlist_text("%.12g %.12g\n", x + r, y);
    double angle = 0;
    for (int k = 1; k <= 19; ++k) {
        angle += step;
        pass.out += netlist_text("%.12g %.12g\n", x + r * std::cos(angle), y + r * std::sin(angle));
    }
    pass.out += netlist_text("%.12g %.12g\n", x + r, y);
    pass.out += "END\n";
}

// Orientation 4 lays the part along x from (x, y) over the length `c`; the others lay it along y,
// where a negative `c` points towards smaller y. The via pad is written in mode 1 and the part
// itself in mode 2, so a complete project needs a walk in both.
void write_sonnet_lumped_part(sonnet_pass& pass, double value, sonnet_part_kind kind, bool via,
                              int orientation, int id, double d, double c, double x, double y,
                              int label_shift)
{
    // The via pad is never narrower than the output line, even when the part's own width `d` is.
    const double W = std::max(d, D(pass.line.Widrl) * pass.units.lng);
    const double a = W / 2;
    const bool comp = kind == sonnet_part_kind::complex_load;
    // The pad is centred half its width past the part's far end, so its near edge touches that
    // end. With y 10, c 4 and W 2 the centre is at 15; flipped, with c -4, it is at 5.
    if (pass.mode == 1 && via && (orientation == 1 || orientation == 2))
        write_sonnet_via(pass, x, orientation == 1 ? y + c + a : y + c - a, W, 0, id, pass.line.tsub);
    if (pass.mode == 2) {
        const char* prefix = comp ? "COMP" : kind == sonnet_part_kind::inductor ? "L" : "C";
        std::string& o = pass.out;
        o += netlist_text("SMD 0 \"%s%d\"\n", prefix, pass.part);
        o += netlist_text("ID %d\n", id);
        o += comp ? "GNDREF B\n" : "GNDREF F\n";
        o += "TWTYPE CUST\n";
        o += netlist_text("TWVALUE %.12g\n", d);
        double x1, x2, y1, y2;
        // A part along x gets a box over the middle half of its length: with x 0 and c 8 it runs
        // from 2 to 6 and reaches 2 to either side of y.
        if (orientation == 4) {
            x1 = x + c / 4, x2 = x + 3 * c / 4, y1 = y - c / 4, y2 = y + c / 4;
        } else {
            x1 = x - a, x2 = x + a, y1 = y, y2 = y + c;
        }
        // A flipped part has y2 below y1, so the bounds are sorted before they are written.
        o += netlist_text("SBOX %.12g %.12g %.12g %.12g\n", std::min(x1, x2), std::max(x1, x2),
                          std::min(y1, y2), std::max(y1, y2));
        o += "PBSHW N\n";
        if (orientation == 4) {
            // The label moves to one side or the other of the line, so that the labels of two
            // parts drawn across the same segment do not fall on each other.
            const double k = label_shift > 0 ? c / 4 : label_shift < 0 ? -7 * c / 16 : c / 8;
            o += netlist_text("LPOS %.12g %.12g\n", x + c / 2, y - k);
        } else {
            o += netlist_text("LPOS %.12g %.12g\n", x + d, y + c / 2);
        }
        if (comp)
            o += "TYPE SPARAM 1\n";
        else if (kind == sonnet_part_kind::inductor)
            o += netlist_text("TYPE IDEAL IND %.12g\n", value * pass.units.ind);
        else
            o += netlist_text("TYPE IDEAL CAP %.12g\n", value * pass.units.cap);
        // The complex load writes a single pin, numbered one below the current count; the other
        // kinds write two, numbered from the count on.
        const int n = pass.pin;
        if (orientation == 4 && comp) {
            o += netlist_text("SMDP 0 %.12g %.12g L %d 1\n", x, y, n - 1);
        } else if (orientation == 4) {
            o += netlist_text("SMDP 0 %.12g %.12g L %d 1\n", x, y, n);
            o += netlist_text("SMDP 0 %.12g %.12g R %d 2\n", x + c, y, n + 1);
        } else if (orientation == 1) {
            o += netlist_text("SMDP 0 %.12g %.12g T %d 1\n", x, y, n);
            o += netlist_text("SMDP 0 %.12g %.12g B %d 2\n", x, y + c, n + 1);
        } else {
            o += netlist_text("SMDP 0 %.12g %.12g B %d 1\n", x, y, n);
            o += netlist_text("SMDP 0 %.12g %.12g T %d 2\n", x, y + c, n + 1);
        }
        o += "END\n";
    }
    // The counts advance in each mode, and by two pins even for the complex load, so that a part's
    // number depends only on its place in the walk.
    pass.pin += 2;
    pass.part += 1;
}

// Draws one stub at junction `i` and returns in `wl` and `wr` the widths of the lines left and
// right of it, in project units, from which the caller shapes the junction piece. `id` moves only
// when a straight stub is cut for a port; the caller adds the other ids.
void write_sonnet_stub(sonnet_pass& pass, const tstub& stub, int i, int row, double x, double y,
                       double& wl, double& wr, bool flip, bool stacked, int& id, bool cocal)
{
    const transline& t = pass.line;
    const int last = last_position(t);
    // An index outside the line draws nothing and leaves `wl` and `wr` as the caller set them.
    if (i < 0 || i > last) return;
    const double lng = pass.units.lng;
    flip = flip || stub.stublpointup;
    // A stacked stub starts at the end of another stub and not at the line, so no line width may
    // push it outwards.
    if (stacked) {
        wl = wr = 0;
    } else {
        // Junction `i` lies between segments `i` - 1 and `i`. Segments of zero length have no
        // metal, so the search goes on past them to the next drawn one and ends at the feed width.
        wr = D(t.Widrl);
        for (int k = i; k <= last; ++k)
            if (t.seg[k].So > 0) {
                wr = D(t.seg[k].segWid);
                break;
            }
        wl = D(t.Widrg);
        for (int k = i - 1; k >= 0; --k)
            if (t.seg[k].So > 0) {
                wl = D(t.seg[k].segWid);
                break;
            }
        wl *= lng;
        wr *= lng;
    }
    const double s = D(stub.stubWid) * lng;
    const double sign = flip ? -1.0 : 1.0;
    // A first stub is drawn from the line's edge, less the piece of it the line keeps inside
    // its reference plane, as in the DXF outline.
    const double L = sign * (stacked ? D(stub.stubSo) : drawn_stub_length(t, i, stub)) * lng;
    // The stub starts at the edge of the wider neighbour: widths 2 and 3 at y 10 put y0 at 11.5,
    // or at 8.5 for a flipped stub. `L` carries the same sign, so y0 + L is the far end in both
    // directions.
    const double e = sign * std::max(wl, wr) / 2;
    const double y0 = y + e;

    if (stub.stublump) {
        const double w = std::max(s, D(t.Widrl) * lng / 2);
        const sonnet_part_kind kind = stub.stublseg || stub.stublshort ? sonnet_part_kind::inductor
                                                                         : sonnet_part_kind::capacitor;
        // The part and its via take the walk's id (pad id, via id + 1), the two ids the walk
        // reserves for it; one below would repeat the id of the polygon drawn just before.
        write_sonnet_lumped_part(pass, D(stub.stubsiz), kind, !stub.stublseg, flip ? 2 : 1, id, w, L,
                                 x + s / 2, y0, 0);
        // The extent includes the via pad beyond the part, whether or not this mode draws it.
        pass.widen(y0 + L + sign * w, y - e);
        return;
    }
    const double angle = D(stub.stubradang);
    switch (stub.stubishape) {
    case 0: {
        double yc = y0 + L / 2, y2 = yc;
        const double cell = pass.grid.soncelly;
        // Rounding goes towards the line and the gap opens away from it. With a cell of 2, y0 10
        // and L 9 the middle 14.5 becomes 14 and the second half starts at 16; flipped with L -9,
        // 5.5 becomes 6 and the second half starts at 4.
        if (cocal) {
            // The cut lies on a cell line; the gap is one cell wide.
            if (cell > 0) yc = (flip ? std::ceil(yc / cell) : std::floor(yc / cell)) * cell;
            y2 = flip ? yc - cell : yc + cell;
            pass.polygon({{x, y0}, {x, yc}, {x + s, yc}, {x + s, y0}, {x, y0}}, id);
            pass.polygon({{x, y2}, {x, y0 + L}, {x + s, y0 + L}, {x + s, y2}, {x, y2}}, id + 1);
        } else {
            pass.polygon({{x, y0}, {x, y0 + L}, {x + s, y0 + L}, {x + s, y0}, {x, y0}}, id);
        }
        if (stub.stublshort) write_sonnet_via(pass, x + s / 2, y0 + L, s, flip ? 2 : 1, id + 1, t.tsub);
        if (cocal) {
            // One of a mirrored pair of equal stubs gets no port of its own under `SonSym`. The id
            // below still advances, since both halves of the cut stub have been drawn.
            const bool mirrored = t.orvex_discretes.SonSym && t.stubs_equal && t.stub_pair_equal(i, row);
            if (!mirrored) pass.add_cocal_port(id, 1, x + s / 2, yc, true);
            ++id;
        }
        // A shorted stub reaches half a pad further than its end, the half that `write_sonnet_via`
        // keeps for sides 1 and 2.
        pass.widen(y0 + L + (stub.stublshort ? sign * s / 2 : 0.0), y - e);
        break;
    }
    case 1: {
        // A non-finite angle would put unreadable coordinates into the project, so such a stub is
        // left out of both the text and the extent.
        if (!std::isfinite(angle)) break;
        // The stub widens by `d` on either side. An angle of 90 degrees and a length of 4 give 4,
        // so a foot of width s ends in a width of s + 8. The length enters without its sign
        // because `d` is measured along x.
        const double d = std::tan(angle / 2) * std::fabs(L);
        pass.polygon({{x, y0}, {x - d, y0 + L}, {x + s + d, y0 + L}, {x + s, y0}, {x, y0}}, id,
                     pass.sonfill);
        pass.widen(y0 + L, y - e);
        break;
    }
    case 2: {
        if (!std::isfinite(angle)) break;
        // The arc's centre lies behind the line's edge by the inner radius times the cosine of the
        // half angle. An inner radius of 2 at 60 degrees puts it 1.73 behind y0, and `L` is then
        // the outer radius measured from there.
        const double a = sign * std::cos(angle / 2) * D(stub.stubradin) * lng;
        const double yA = y0 - a;
        if (pass.mode == 1) {
            // Radians become degrees and then fifths of them: 60 degrees give 12 steps and 13 arc
            // points. The clamp acts on the double, because converting a value too large for an
            // int is undefined.
            const double steps = D(roundl_nearest(stub.stubradang * 57.29577951308232L * 0.2L));
            const int n = static_cast<int>(std::clamp(steps, 1.0, double(max_radial_steps)));
            const double step = angle / n;
            std::vector<dpoint> points;
            points.reserve(static_cast<std::size_t>(n) + 4);
            points.emplace_back(x, y0);
            for (int k = 0; k <= n; ++k) {
                // The angle runs from plus to minus half the opening, so the arc goes from the
                // side of x to the side of x + s and the outline does not cross itself.
                const double theta = angle / 2 - k * step;
                points.emplace_back(x + s / 2 - std::fabs(L) * std::sin(theta), yA + L * std::cos(theta));
            }
            points.emplace_back(x + s, y0);
            points.emplace_back(x, y0);
            pass.polygon_points(points.data(), static_cast<int>(points.size()), id, pass.sonfill);
        }
        pass.widen(yA + L, y - e);
        break;
    }
    default: break;
    }
}

// Draws the segment with id `id` and its coupled line with the id after it, then any vias. `id`
// comes back raised by one for each line that was cut, while the caller adds the ids of the uncut
// shape.
void write_sonnet_segment(sonnet_pass& pass, const tseg& G, int i, double x, double y, int& id,
                          double cell_x, double cell_y, bool cocal)
{
    const double lng = pass.units.lng;
    // With `lgaponly` the main line is not drawn, so stepping back gives its id to the coupled
    // line and leaves no hole.
    if (G.lgaponly) --id;
    const double g = D(G.So) * lng, h = D(G.segWid) * lng, m = h / 2, l = x;
    // The cut lies on the cell line at or before the middle, and the gap is one cell wide. A line
    // from 10 to 19 with a cell of 2 has its middle at 14.5 and is cut from 14 to 16.
    const double o = cocal && cell_x > 0 ? std::floor((l + g / 2) / cell_x) * cell_x : l + g / 2;
    const double o2 = o + cell_x;
    if (!G.lump && G.So > 0 && !G.lgaponly) {
        if (cocal) {
            pass.polygon({{l, y + m}, {l, y - m}, {o, y - m}, {o, y + m}, {l, y + m}}, id);
            pass.polygon({{o2, y + m}, {o2, y - m}, {l + g, y - m}, {l + g, y + m}, {o2, y + m}}, id + 1);
        } else {
            pass.polygon({{l, y + m}, {l, y - m}, {l + g, y - m}, {l + g, y + m}, {l, y + m}}, id);
        }
    }
    if (G.lump) {
        const auto C = sonnet_part_kind::capacitor;
        const auto Lk = sonnet_part_kind::inductor;
        const double capval = D(G.capval), indval = D(G.indval);
        if (!G.lind && G.lcap && !G.lumppar) {
            write_sonnet_lumped_part(pass, capval, C, false, 4, id, h, g, l, y, 0);
        } else if (G.lind && !G.lcap && !G.lumppar) {
            write_sonnet_lumped_part(pass, indval, Lk, false, 4, id, h, g, l, y, 0);
        } else if (G.lind && G.lcap && G.lumppar) {
            write_sonnet_lumped_part(pass, capval, C, false, 4, id, h, g, l, y, +1);
            write_sonnet_lumped_part(pass, indval, Lk, false, 4, id, h, g, l, y + m, -1);
        } else if (G.lind && G.lcap) {
            // The pad between the two parts holds their common node. With a length of 100, w is 1
            // and each part is 49 long, ending 1 short of the middle. The pad reaches at least one
            // cell to each side, so it covers both inner ends.
            const double w = g * 0.01;
            const double bx = std::max(w, cell_x), by = std::max(w, cell_y);
            const double c = l + g / 2;
            pass.polygon({{c - bx, y - by}, {c - bx, y + by}, {c + bx, y + by}, {c + bx, y - by},
                          {c - bx, y - by}},
                         id);
            write_sonnet_lumped_part(pass, capval, C, false, 4, id, h, g / 2 - w, l, y, 0);
            write_sonnet_lumped_part(pass, indval, Lk, false, 4, id, h, g / 2 - w, c + w, y, 0);
        } else if (!G.lind && G.lcap && G.lumppar) {
            // Leaving here also skips the extent, which the walk widens itself for this part.
            return;  // a shunt capacitor: the walk draws it on its pad
        }
    }
    // The port sits on edge 2 of the first half, its side at the cut. The second half has used
    // `id` + 1, so the id moves on before the coupled line is numbered.
    if (cocal && !G.lump && G.So > 0) {
        pass.add_cocal_port(id, 2, o, y, true);
        ++id;
    }
    if (G.segtc != 0)
        write_sonnet_lumped_part(pass, D(G.segtc), sonnet_part_kind::capacitor, false, 4, id, h, g, l,
                                 y - m, +1);
    pass.widen(y - m, y + m);
    if (G.iport == 0) return;

    // `C` is the distance between the two centre lines, for lines of equal width: width 2 and gap
    // 1 give 3. For `iport` 1 the coupled line changes sides from one segment to the next, towards
    // smaller y at even positions.
    double C = h + D(G.segGap) * lng;
    if (G.iport == 1 && i % 2 == 0) C = -C;
    const double Dy = y + C;
    const bool arm = G.iport == 1 && G.lostub;
    const bool arm_at_start = arm && G.seglrev;
    const bool arm_at_end = arm && !G.seglrev;
    // The coupled line from `from` to `to`, with the bent arm at an end it holds. The arm is a
    // line of width h and length g turning 90 degrees away from the main line; the bend is
    // mitred, so its outer corner is left out.
    const auto outline = [&](double from, double to, bool start_arm, bool end_arm) {
        // The outline begins at (from, Dy + m) and closes there. An arm at the start adds three
        // points ahead of the far edge for either sign of `C`, so that edge is number 2 without
        // the arm and 5 with it.
        std::vector<dpoint> p;
        p.emplace_back(from, Dy + m);
        if (start_arm) {
            if (C < 0)
                p.insert(p.end(), {{from - h, Dy - m}, {from - h, Dy - m - g}, {from, Dy - m - g}});
            else
                p.insert(p.end(), {{from, Dy + m + g}, {from - h, Dy + m + g}, {from - h, Dy + m}});
        }
        p.insert(p.end(), {{from, Dy - m}, {to, Dy - m}});
        if (end_arm) {
            if (C < 0)
                p.insert(p.end(), {{to, Dy - m - g}, {to + h, Dy - m - g}, {to + h, Dy - m}});
            else
                p.insert(p.end(), {{to + h, Dy + m}, {to + h, Dy + m + g}, {to, Dy + m + g}});
        }
        p.insert(p.end(), {{to, Dy + m}, {from, Dy + m}});
        return p;
    };
    if (pass.mode == 1) {
        // With the cut the arm stays at the coupled line's end, on the half that holds it.
        const std::vector<dpoint> first = outline(l, cocal ? o : l + g, arm_at_start, !cocal && arm_at_end);
        pass.polygon_points(first.data(), static_cast<int>(first.size()), id + 1, 'N');
        if (cocal) {
            const std::vector<dpoint> second = outline(o2, l + g, false, arm_at_end);
            pass.polygon_points(second.data(), static_cast<int>(second.size()), id + 2, 'N');
        }
        // The second half of a cut line takes one more id, so the ids of the vias at both lines
        // below move up by one.
        const int cut = cocal ? 1 : 0;
        if (G.iport == 1 && !G.lostub) {
            if (G.seglrev)
                write_sonnet_via(pass, l, Dy, h, 3, id + 2, pass.line.tsub);
            else
                write_sonnet_via(pass, l + g, Dy, h, 4, id + 2, pass.line.tsub);
        } else if (G.iport == 2) {
            // The two lines are grounded at opposite ends, the coupled one at its start and the
            // main one at its end. Uncut, the vias take `id` + 2 to `id` + 5, which with the two
            // lines makes the 6 the walk counts.
            write_sonnet_via(pass, l, Dy, h, 3, id + 2 + cut, pass.line.tsub);
            write_sonnet_via(pass, l + g, y, h, 4, id + 4 + cut, pass.line.tsub);
        }
    }
    // The edge number follows the outline above: an arm at the start moves the cut edge from 2 to
    // 5. The port repeats the previous letter instead of opening a new one.
    if (cocal) {
        // The port sits on the first half's cut edge.
        pass.add_cocal_port(id + 1, arm_at_start ? 5 : 2, o, Dy, false);
        ++id;
    }
    // Only the side the arm points to needs widening here, by the arm's length past the coupled
    // line's edge.
    if (arm) {
        if (C < 0)
            pass.ymin = std::min(pass.ymin, Dy - m - g);
        else
            pass.ymax = std::max(pass.ymax, Dy + m + g);
    } else {
        pass.widen(Dy - m, Dy + m);
    }
}

namespace {

// How far a shaped stub at column k reaches beyond its junction along the line, metres.
double overhang(const transline& t, int k)
{
    const tstub& s = t.stub[1][k];
    const double half = D(s.stubradang) / 2;
    switch (s.stubishape) {
    case 0:
        // A straight stub reaches past the row-2 stub at its junction only if it is the wider one,
        // by half the difference on each side.
        return t.stub[2][k].stubval ? std::max(0.0, D(s.stubWid - t.stub[2][k].stubWid) / 2) : 0.0;
    case 1: return std::tan(half) * D(s.stubSo);
    // Half the outer chord less half the inner one: radii of 10 and 2 at 60 degrees reach 0.5 * 8
    // = 4.
    case 2: return std::sin(half) * D(s.stubSo - s.stubradin);
    default: return 0.0;
    }
}

// The input side subtracts the first segment from every shape but a straight stub without a
// row-2 stub, which reaches nothing.
double input_overhang(const transline& t, int k)
{
    const tstub& s = t.stub[1][k];
    if (s.stubishape == 0 && !t.stub[2][k].stubval) return 0.0;
    // The result may be negative when the first segment is longer than the reach; the walk clamps
    // the final sum at 0.
    return overhang(t, k) - D(t.seg[0].So);
}

// The short scratch line beside a feed line: half the feed width long.
tseg lead_line(const transline& t, long double width)
{
    tseg g;
    g.clear();
    g.segWid = width;
    g.So = g.Sbas = width / 2;
    g.segtximp = t.tsub.tsubtype;
    return g;
}

}  // namespace

// Polygon ids are `counter` + 8 throughout. On entry `y` is the centre line; on return it is the
// distance from there to the smallest y when the walk began at 0. An extent from -3 to 5 returns a
// height of 8 and a y of 3, and a walk started from that y begins its drawing at 0.
sonnet_walk_result write_sonnet_polygons(const transline& t, int& counter, SonnetPort& input,
                                         SonnetPort& output, cocal_port_array& cocal, int mode,
                                         const SonnetUnits& units, double& y,
                                         double lumped_length, std::string& out, double cell_x,
                                         double cell_y, int y_cells,
                                         const sonnet_box_margins& margins)
{
    sonnet_walk_result result;
    sonnet_pass pass(t, units, out, mode, cocal);
    pass.grid = {t.orvex_discretes.SonSnap != 0, cell_x, cell_y};
    const orvex_discretes& o = t.orvex_discretes;
    const double lng = units.lng;
    const int Ns = last_position(t);
    // A reference into the result, so that the last value of the running position is the total
    // width, both margins included.
    double& x = result.x;
    x = 0;

    double bx = 0, by = 0;
    if (o.SonBoxSiz)
        bx = margins.x * lng;
    else
        sonnet_box_buffers(t, t.tsub, units, bx, by);
    x = bx;
    // For these topologies no line is walked: the margin, the pass's starting extent and the
    // untouched counter are returned.
    if (t.topology_kind != 0) {
        result.height = std::fabs(pass.ymax - pass.ymin);
        y = -pass.ymin;
        return result;
    }
    // Symmetry needs the line on the middle of the box, so the centre is taken from the cells: 100
    // cells of 0.5 put it at 25.
    if (o.SonSym && t.stubs_equal && mode == 1) y = y_cells * cell_y / 2;

    // Shaped stubs at the first junctions may reach back past the input.
    if (Ns >= 1 && t.stub[1][1].stubval) {
        double w1 = input_overhang(t, 1);
        // With no length between the first two junctions their stubs stand at one place, so the
        // second may reach back further than the first.
        if (Ns >= 2 && t.seg[1].So == 0 && t.stub[1][2].stubval) {
            double w2 = input_overhang(t, 2);
            if (t.stub[2][1].stubval)
                w2 -= std::max(0.0, D(t.stub[2][1].stubWid - t.stub[2][2].stubWid) / 2);
            w1 = std::max(w1, w2);
        }
        // The lead line drawn below already gives half a feed width of room, so only the reach
        // beyond it lengthens the feed.
        x += std::max(0.0, (w1 - D(t.Widrg) / 2) * lng);
    }

    const bool cocal_on = o.cocal_ports && o.cocal_ports_b;
    bool input_set = false;
    double s = 0;
    if (input.porttype == 0) {
        const double F = D(t.Widrg) * lng, h = F / 2;
        const tseg& first = t.seg[0];
        // A feed wider than a coupled first line is shifted until their edges on the gap side are
        // flush, so that it does not reach into the gap. Widths of 4 and 2 give a shift of 1,
        // whose sign follows the side the coupled line lies on.
        if (Ns >= 0 && first.iport != 0 && first.So > 0 && D(first.segWid) < F) {
            s = (F - D(first.segWid) * lng) / 2;
            if (first.iport == 1) s = -s;
        }
        pass.polygon({{0, y - h - s}, {0, y + h - s}, {x, y + h - s}, {x, y - h - s}, {0, y - h - s}},
                     counter + 8);
        // With a feed the input port sits on the wall, at the polygon's left edge. Otherwise
        // `input_set` stays false and the first junction piece or line drawn takes the port.
        input.poly = counter + 8;
        input.edge = 0;
        input.x = 0;
        input.y = y - s;
        input_set = true;
        ++counter;
    }
    {
        // The id is a local copy: this piece is never cut, so the counter just moves on by one.
        const tseg lead = lead_line(t, t.Widrg);
        int id = counter + 8;
        write_sonnet_segment(pass, lead, 0, x, y - s, id, cell_x, cell_y, false);
        x += D(t.Widrg) / 2 * lng;
        ++counter;
    }

    const tstub* p = nullptr;
    for (int i = 0; i <= Ns; ++i) {
        const tstub* m = primary_stub(t, i);
        const bool row2 = t.stub[2][i].stubval != 0;
        // The stacked stub sits beyond a row-2 stub; it is drawn only when present.
        const tstub* st = row2 && t.stub[1][i].stubval ? &t.stub[1][i] : nullptr;
        const bool series = m != nullptr && series_lumped(t, i);
        if (m != nullptr && !series) {
            // `pm` and `nm` tell that the previous or the next stub stands at the same place, with
            // a segment of zero length between. The second of such a pair is flipped to the other
            // side of the line.
            bool pm = i >= 2 && t.seg[i - 1].So == 0 && t.stub[1][i - 1].stubval && !series_lumped(t, i - 1);
            const bool nm = i != Ns && t.seg[i].So == 0 && t.stub[1][i + 1].stubval && !series_lumped(t, i + 1);
            // The narrower stub of a pair is centred on the wider one: widths of 2 and 4 move it
            // by 1.
            double xs = x;
            if (nm) {
                const tstub* n = primary_stub(t, i + 1);
                if (n && n->stubWid > m->stubWid) xs += D(n->stubWid - m->stubWid) * lng / 2;
            } else if (pm && p && p->stubWid > m->stubWid) {
                xs += D(p->stubWid - m->stubWid) * lng / 2;
            }
            // A copy, so that taking the short off the inner section does not change the design.
            tstub drawn = *m;
            if (row2) drawn.stublshort = 0;  // the outer section carries the short
            double wl = 0, wr = 0;
            int id = counter + 8;
            write_sonnet_stub(pass, drawn, i, row2 ? 2 : 1, xs, y, wl, wr, pm, false, id, cocal_on);
            counter = id - 8;
            // The ids used up are 2 for a lumped part with its via and 3 for a shorted stub. If
            // that stub has id 20, its via takes 21 and 22 and the next polygon gets 23.
            if (m->stublump && st == nullptr)
                counter += 2;
            else if (drawn.stublshort)
                counter += 3;
            else if (!(m->stublump && m->stublseg))
                counter += 1;
            double wj = D(m->stubWid) * lng;
            if (pm && p) wj = std::max(wj, D(p->stubWid) * lng);
            const double H = std::max(wl, wr) / 2;
            if (st != nullptr) {
                pm = pm || st->stublpointup;
                const double ms = drawn_stub_length(t, i, drawn) * lng;
                // The outer section starts where the inner one ends: half the wider line plus the
                // inner length away from the centre line, on the stub's side.
                double yE = pm ? y - H - ms : y + H + ms;
                // Two lumped parts in a row have no metal between them, so a pad is drawn to join
                // them.
                if (m->stublump && st->stublump && m->stublseg) {
                    const double S = std::max(D(t.Widrg), D(t.Widrl)) * lng, a = S / 2;
                    const double P = pm ? -S : S;
                    pass.polygon({{xs - a, yE}, {xs + a, yE}, {xs + a, yE + P}, {xs - a, yE + P},
                                  {xs - a, yE}},
                                 counter + 8);
                    ++counter;
                    yE += std::trunc(P);
                }
                double wl2 = 0, wr2 = 0;
                int sid = counter + 8;
                // The shift centres the outer section on the inner one, and the stacked flag makes
                // `yE` its exact start.
                write_sonnet_stub(pass, *st, i, 1, xs + D(m->stubWid - st->stubWid) * lng / 2, yE, wl2,
                                  wr2, pm, true, sid, cocal_on);
                counter = sid - 8;
                counter += st->stublump ? 2 : st->stublshort ? 3 : 1;
            }
            // The first stub of a pair leaves the junction piece and the step in x to the second,
            // so the metal under both is drawn once, with the wider stub's width.
            if (!nm) {
                const bool equal = wl == wr;
                // Lines of unequal width need a step in the middle of the piece, on the side
                // without the stub, which makes 7 points instead of 5. A second stub on that side
                // calls for the plain rectangle.
                const int n = equal || pm ? 5 : 7;
                const int pid = counter + 8;
                if (!m->stublpointup || equal || pm) {
                    if (n == 5)
                        pass.polygon({{x, y + H}, {x + wj, y + H}, {x + wj, y - H}, {x, y - H}, {x, y + H}}, pid);
                    else
                        pass.polygon({{x, y + H}, {x + wj, y + H}, {x + wj, y - wr / 2}, {x + wj / 2, y - wr / 2},
                                      {x + wj / 2, y - wl / 2}, {x, y - wl / 2}, {x, y + H}},
                                     pid);
                } else {
                    pass.polygon({{x, y - H}, {x + wj, y - H}, {x + wj, y + wr / 2}, {x + wj / 2, y + wr / 2},
                                  {x + wj / 2, y + wl / 2}, {x, y + wl / 2}, {x, y - H}},
                                 pid);
                }
                if (!input_set) {
                    input.poly = pid;
                    // The left side is the last edge of either outline, edge 3 of the 5 points and
                    // edge 5 of the 7, while the right side is edge 1 in both.
                    input.edge = n - 2;
                    input.x = x;
                    input.y = y;
                    input_set = true;
                }
                // Each piece overwrites the output, so the port ends up on the last metal drawn
                // unless an output feed replaces it.
                output.poly = pid;
                output.edge = 1;
                output.x = x + wj;
                output.y = y;
                ++counter;
                x += wj;
            }
        }
        p = m;

        // A line the junction pieces at its ends use up whole leaves the pieces touching.
        const bool used_up = !series && t.seg[i].So > 0 && junction_share(t, i) > 0
                             && !(drawn_segment_length(t, i) > 0);
        if ((t.seg[i].So > 0 && !used_up) || series) {
            // A copy, because the length and the lumped fields are changed for drawing only.
            tseg L = t.seg[i];
            if (series) {
                L.lump = 1;
                L.capval = m->stubsiz;
                L.lcap = 1;
                L.lind = 0;
                L.lumppar = 0;
                // `So` is in metres while `lumped_length` is in project units, and
                // `write_sonnet_segment` scales it back.
                L.So = lumped_length / lng;
            } else {
                // Between the junctions' reference planes, as in the DXF outline.
                L.So = std::max(0.0, drawn_segment_length(t, i));
            }
            if (i >= 1) {
                const tseg& before = t.seg[i - 1];
                // Where the width changes in a coupled section the centre line moves by half the
                // difference: widths of 2 and 4 move it by 1. For `iport` 1 the sign changes with
                // the position, like the side of the coupled line in `write_sonnet_segment`.
                const double d = std::fabs(D(L.segWid - before.segWid)) * lng / 2;
                if (before.iport == 2 || before.iport == 3 || L.iport == 2 || L.iport == 3)
                    y += d;
                else if (L.iport == 1)
                    y += i % 2 == 1 ? d : -d;
            }
            if (L.lump && L.lcap && L.lumppar && !L.lind && L.iport == 0) {
                long double a, b;
                if (Ns == 0)
                    a = t.Widrg, b = t.Widrl;
                else if (i == 0)
                    a = t.Widrg, b = t.seg[1].segWid;
                else if (i == Ns)
                    a = t.seg[Ns - 1].segWid, b = t.Widrl;
                else
                    a = t.seg[i - 1].segWid, b = t.seg[i + 1].segWid;
                // The pad is a square as wide as the wider neighbour, and the capacitor hangs from
                // the middle of its y + W/2 edge down to a via.
                const double W = std::max(D(a), D(b)) * lng;
                pass.polygon({{x, y + W / 2}, {x + W, y + W / 2}, {x + W, y - W / 2}, {x, y - W / 2},
                              {x, y + W / 2}},
                             counter + 8);
                ++counter;
                write_sonnet_lumped_part(pass, D(L.capval), sonnet_part_kind::capacitor, true, 1,
                                         counter + 8, D(t.Widrl) * lng, lumped_length, x + W / 2,
                                         y + W / 2, 0);
                // One id for the part's via pad and one for its via polygon; the square was
                // counted above.
                counter += 2;
                pass.ymax = std::max(pass.ymax, y + W + lumped_length);
            } else {
                int id = counter + 8;
                write_sonnet_segment(pass, L, i, x, y, id, cell_x, cell_y, cocal_on);
                // Taking the id back keeps the steps made for cuts, to which the counts below add
                // the uncut shape.
                counter = id - 8;
                const bool coupled_on = L.iport == 2 || L.iport == 3;
                // The signal leaves these segments on the coupled line, so the walk goes on along
                // its centre and the output port moves to its polygon, one id further.
                if (coupled_on) y += D(L.segWid + L.segGap) * lng;
                if (!input_set) {
                    input.poly = counter + 8;
                    input.edge = 0;
                    input.x = x;
                    input.y = y;
                    input_set = true;
                }
                output.poly = counter + 8 + (coupled_on ? 1 : 0);
                output.edge = 2;
                output.x = x + D(L.So) * lng;
                output.y = y;
                x += D(L.So) * lng;
                if (!L.lump) {
                    // The main line, the coupled line and two ids per via: 4 with one via, 6 with
                    // two. An arm replaces the via, which leaves 2.
                    switch (L.iport) {
                    case 0: counter += 1; break;
                    case 1: counter += L.lostub ? 2 : 4; break;
                    case 2: counter += 6; break;
                    default: counter += 2; break;  // the line and its coupled line
                    }
                } else if (L.lind && L.lcap && !L.lumppar) {
                    counter += 1;  // the pad between the series L and C
                }
            }
        }
    }

    // The complex load takes the place of the output feed and its port, so the block further down
    // is skipped.
    const bool full_load = t.lzmode && t.son_export_mode != 0;
    if (full_load)
        write_sonnet_lumped_part(pass, 0, sonnet_part_kind::complex_load, false, 4, counter + 8,
                                 D(t.Widrg) * lng, 2 * D(t.Widrg) * lng, x, y, 0);

    // Shaped stubs at the last junctions may reach past the output.
    if (Ns >= 0 && t.stub[1][Ns].stubval) {
        double w1 = overhang(t, Ns);
        // Only with a junction before the last one (Ns >= 1) is there a pair to look at.
        if (Ns >= 1 && t.seg[Ns - 1].So == 0 && t.stub[1][Ns - 1].stubval) {
            double w2 = overhang(t, Ns - 1);
            if (t.stub[2][Ns].stubval && t.stub[2][Ns - 1].stubval)
                w2 -= std::max(0.0, D(t.stub[2][Ns].stubWid - t.stub[2][Ns - 1].stubWid) / 2);
            w1 = std::max(w1, w2);
        }
        // The last segment and the half-width lead already give room, so only the reach beyond
        // both is added. It goes into the right margin, which also sets the length of the output
        // feed.
        bx += std::max(0.0, (w1 - D(t.Widrl) / 2 - D(t.seg[Ns].So)) * lng);
    }

    if (output.porttype == 0 && !full_load) {
        const double F = (t.lzmode ? D(t.Widrg) : D(t.Widrl)) * lng, h = F / 2;
        double s2 = 0;
        if (Ns >= 0) {
            const tseg& last = t.seg[Ns];
            if (last.iport != 0 && last.So > 0 && D(last.segWid) < F) {
                // The output feed is shifted like the input feed, away from the gap: widths of 2
                // and 4 give -1 and so a centre at y + 1, turned round for `iport` 1 at an odd
                // last position.
                s2 = (D(last.segWid) * lng - F) / 2;
                if (last.iport == 1 && Ns % 2 == 1) s2 = -s2;
            }
        }
        const tseg lead = lead_line(t, t.Widrl);
        int id = counter + 8;
        write_sonnet_segment(pass, lead, 0, x, y - s2, id, cell_x, cell_y, false);
        x += D(t.Widrl) / 2 * lng;
        ++counter;
        pass.polygon({{x, y - h - s2}, {x, y + h - s2}, {x + bx, y + h - s2}, {x + bx, y - h - s2},
                      {x, y - h - s2}},
                     counter + 8);
        // Edge 2 is the polygon's right side at x + `bx`, which becomes the box wall once the
        // margin is added below.
        output.poly = counter + 8;
        output.edge = 2;
        output.x = x + bx;
        output.y = y - s2;
        ++counter;
    }

    result.height = std::fabs(pass.ymax - pass.ymin);
    // Set only at the end, because the extent is complete only after the last feed has been drawn.
    y = -pass.ymin;
    x += bx;
    if (mode == 1) out += "END GEO\n";
    result.ncocalport = pass.ncocalport;
    result.ok = !pass.cocal_overflow;
    return result;
}

}  // namespace calvera::layout
