// Pole-zero records of the continuous and discrete designs.

#include "graph/pole_zero.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "approx/main_window_controls.h"
#include "approx/transfer_drivers.h"
#include "design/axis_scaling.h"
#include "design/design_state.h"
#include "design/graph_records.h"
#include "design/specification.h"
#include "graph/record_fill.h"
#include "numeric/constants.h"
#include "numeric/roots.h"

namespace {

// An absolute tolerance in the units of the plotted plane; it does not grow with the size of the
// roots.
constexpr long double near = 1e-5L;
constexpr long double to_hertz = 0.15915494309189535L;

using root_list = std::vector<complexl>;

// The root list is one-based, and a polynomial of degree below 1 adds nothing. Roots are appended,
// so several calls can build up one list.
template <class Poly>
void append_roots(root_list& out, const Poly& p)
{
    if (p.or < 1) return;
    const rootl r = p.roots();
    for (int i = 1; i <= r.or; ++i) out.push_back(r.root[i]);
}

// Compares the two coordinates separately, so the accepted region is a square around the point and
// not a circle.
bool close_to(complexl a, complexl b)
{
    return std::fabs(static_cast<double>(a.re - b.re)) < near && std::fabs(static_cast<double>(a.im - b.im)) < near;
}

// The mirror of a point across the stability boundary: -conj(p) in the s-plane, 1/conj(p) in the
// z-plane.
complexl mirror(complexl p, bool zplane)
{
    if (!zplane) return complexl(-p.re, p.im);
    // Dividing by the squared modulus gives 1/conj(p): 0.5i has m2 = 0.25 and maps to 2i. The
    // origin would divide by zero, so callers must exclude it first.
    const long double m2 = p.re * p.re + p.im * p.im;
    return complexl(p.re / m2, p.im / m2);
}

long double modulus(complexl z) { return std::sqrt(z.re * z.re + z.im * z.im); }

// Stores one curve (0 poles, 1 zeros) with its axis flags and widens the ranges.
void store_curve(data& r, int k, const root_list& roots, bool zplane)
{
    // Slot 0 of the arrays stays unused, which leaves room for marks - 1 roots. Further roots are
    // dropped, and np holds the stored number.
    const int n = std::min<int>(static_cast<int>(roots.size()), data::marks - 1);
    r.np[k] = n;
    for (int i = 1; i <= n; ++i) {
        const complexl z = roots[static_cast<std::size_t>(i - 1)];
        r.x[k][i] = static_cast<double>(z.re);
        r.y[k][i] = static_cast<double>(z.im);
        const bool on_real = std::fabs(z.im) < near;
        r.onx[k][i] = on_real ? 1 : 0;
        const bool on_boundary = zplane ? std::fabs(modulus(z) - c_1) < near : std::fabs(z.re) < near;
        // A root gets at most one of the two flags. In the z-plane, a root at 1 lies on both the
        // real axis and the unit circle but sets only onx.
        r.ony[k][i] = (!on_real && on_boundary) ? 1 : 0;
        // Only widens what is there, so open_plane must have reset the ranges before the first
        // curve is stored.
        r.xmin = std::min(r.xmin, r.x[k][i]);
        r.xmax = std::max(r.xmax, r.x[k][i]);
        r.ymin[k] = std::min(r.ymin[k], r.y[k][i]);
        r.ymax[k] = std::max(r.ymax[k], r.y[k][i]);
        // Partner fields hold one-based root indexes, so 0 can mean "no partner". The pairing
        // passes rely on this reset.
        r.yalt[k][i] = 0;
        r.xalt[k][i] = 0;
        if (k == 1) r.qalt[i] = 0;
    }
}

complexl root_at(const data& r, int k, int i) { return complexl(r.x[k][i], r.y[k][i]); }

// Each zero takes the first pole that is its mirror image, neither having a partner yet.
void pair_mirrors(data& r, bool zplane)
{
    for (int m = 1; m <= r.np[1]; ++m) {
        const complexl z = root_at(r, 1, m);
        // A zero at the origin has its mirror image at infinity, so it can have no partner and
        // must not reach the division in mirror.
        if (zplane && modulus(z) <= near) continue;
        for (int p = 1; p <= r.np[0]; ++p) {
            // Testing both sides keeps the pairing one to one: of two equal zeros, the second
            // takes another matching pole or stays unpaired.
            if (r.xalt[1][m] != 0 || r.xalt[0][p] != 0) continue;
            const complexl pole = root_at(r, 0, p);
            // The z-plane mirrors the zero, already known to be off the origin, so a pole at the
            // origin is never divided by. In the s-plane a zero at 1+2i matches a pole at -1+2i.
            const bool match = zplane ? close_to(mirror(z, true), pole) : close_to(z, mirror(pole, false));
            if (!match) continue;
            r.xalt[1][m] = p;
            r.xalt[0][p] = m;
            break;
        }
    }
}

// Zeros in quadruples: each zero without a pole partner takes the first other zero that is its
// mirror image.
void pair_mirror_zeros(data& r, bool zplane)
{
    for (int m = 1; m <= r.np[1]; ++m) {
        const complexl zm = root_at(r, 1, m);
        if (zplane && modulus(zm) <= near) continue;
        for (int o = 1; o <= r.np[1]; ++o) {
            // Only the searching zero has to lack a pole partner; the zero it finds is tested for
            // an existing qalt alone.
            if (o == m || r.xalt[1][m] != 0 || r.qalt[m] != 0 || r.qalt[o] != 0) continue;
            const complexl zo = root_at(r, 1, o);
            bool match;
            if (zplane) {
                // A zero on the unit circle is its own mirror image, so an identical second copy
                // of it is not accepted as a partner.
                match = !(zo == zm) && !(zo.re == 0 && zo.im == 0) && close_to(mirror(zm, true), zo);
            } else {
                // Zeros exactly on the imaginary axis mirror onto themselves and are left out.
                match = zm.re != 0 && zo.re != 0 && close_to(zo, mirror(zm, false));
            }
            if (!match) continue;
            r.qalt[m] = o;
            r.qalt[o] = m;
            break;
        }
    }
}

// Conjugate partners within one curve, in index order.
void pair_conjugates(data& r, int k)
{
    for (int a = 1; a <= r.np[k]; ++a) {
        // A root with an imaginary part of exactly 0 is its own conjugate and keeps yalt at 0.
        if (r.yalt[k][a] != 0 || r.y[k][a] == 0) continue;
        for (int b = 1; b <= r.np[k]; ++b) {
            if (b == a || r.yalt[k][b] != 0) continue;
            if (std::fabs(r.y[k][a] + r.y[k][b]) < near && std::fabs(r.x[k][a] - r.x[k][b]) < near) {
                r.yalt[k][a] = b;
                r.yalt[k][b] = a;
                break;
            }
        }
    }
}

void open_plane(data& r)
{
    r.lunits[0] = r.lunits[1] = 0;
    r.llogx = 0;
    r.points = 1;
    // The extremes start reversed, so the first stored root sets both ends of each range.
    r.xmin = r.ymin[0] = r.ymin[1] = 1e300;
    r.xmax = r.ymax[0] = r.ymax[1] = -1e300;
    r.ny = 2;
}

void finish_plane(data& r, const char* caption, bool zplane)
{
    set_text_field(r.xtitle, "Real");
    set_text_field(r.ytitle[0], "Imaginary");
    set_text_field(r.caption, caption);
    r.param.z = zplane ? 1 : 0;
    fill_param_from_main(r.param);
    r.type = zplane ? data::z_plane : data::s_plane;
    const std::uint8_t frozen = zplane ? planezfrez : planefrez;
    // One freeze flag per plane type covers the limits of every axis and, below, both division
    // settings.
    for (int k = 0; k < data::axes; ++k) r.yminset[k] = r.ymaxset[k] = frozen;
    r.divset = r.divsetx = frozen;
    r.lasbase = 0;
    r.prilat[0] = r.prilat[1] = r.altlat[0] = r.altlat[1] = 0;
}

// The continuous plane from its root lists: storage, pairings, ranges with margins, titles.
void fill_s_plane(data& r, const root_list& poles, const root_list& zeros, const char* caption)
{
    open_plane(r);
    r.mcap = r.mfirst = 0;
    store_curve(r, 0, poles, false);
    store_curve(r, 1, zeros, false);
    if (r.np[0] + r.np[1] == 0) {
        // Nothing to show: a unit square about the origin instead of the empty extremes.
        r.xmin = r.ymin[0] = r.ymin[1] = -1;
        r.xmax = r.ymax[0] = r.ymax[1] = 1;
    }
    // Pole-zero pairs must come first, because pair_mirror_zeros passes over zeros whose xalt is
    // already set.
    pair_mirrors(r, false);
    pair_mirror_zeros(r, false);
    pair_conjugates(r, 0);
    pair_conjugates(r, 1);
    // The imaginary axis always in view, with a margin of a tenth of the spread.
    const double d = std::max(1e-100, r.xmax - r.xmin) * 0.1;
    // Roots from -10 to -1 give d = 0.9, then xmax = max(-1, 1) + 0.9 = 1.9. The next line uses
    // that new xmax: xmin = min(-10, -0.19) - 0.9 = -10.9.
    r.xmax = std::max(r.xmax, -0.1 * r.xmin) + d;
    r.xmin = std::min(r.xmin, -0.1 * r.xmax) - d;
    r.ymin[data::x_axis] = r.xmin;
    r.ymax[data::x_axis] = r.xmax;
    // Both curves share one vertical range. If one curve is empty, its 1e300 extremes lose against
    // the other's real values.
    const double lo = 1.1 * std::min(r.ymin[0], r.ymin[1]);
    const double hi = 1.1 * std::max(r.ymax[0], r.ymax[1]);
    for (int k = 0; k < 3; ++k) {
        r.ymin[k] = lo;
        r.ymax[k] = hi;
    }
    finish_plane(r, caption, false);
}

bool custom_sectioned_prototype()
{
    const int form = control_item_index(main_controls.CusType);
    return itype == 7 && (form == 1 || form == 2);
}

void continuous_prototype()
{
    if (gsprotoplane.val) return;
    stamp_graph_record(gsprotoplane);
    root_list poles, zeros;
    // For type 7 with form 1 or 2 both lists stay empty, and fill_s_plane then shows its unit
    // square.
    if (!custom_sectioned_prototype()) {
        append_roots(poles, gsproto.den);
        append_roots(zeros, gsproto.num);
    }
    fill_s_plane(gsprotoplane, poles, zeros, "Prototype Pole Zero Plot");
    gsprotoplane.val = 1;
    // The copy is taken after val is set, so it is valid too. From here the two differ: lasbase is
    // set on the copy only, basedef on the record only.
    gsprotoplane_def = gsprotoplane;
    gsprotoplane_def.lasbase = 1;
    gsprotoplane.basedef = 1;
}

// The cursor shown while a long factoring runs, put back on every way out.
class busy_cursor {
public:
    busy_cursor()
    {
        if (main_controls.show_busy_cursor != nullptr) main_controls.show_busy_cursor();
    }
    ~busy_cursor()
    {
        if (main_controls.show_default_cursor != nullptr) main_controls.show_default_cursor();
    }
    // A copy would restore the default cursor a second time, and possibly too early.
    busy_cursor(const busy_cursor&) = delete;
    busy_cursor& operator=(const busy_cursor&) = delete;
};

// The FIR design's cascade, factored once per design.
void ensure_fir_sections()
{
    if (gzmplcl.val) return;
    busy_cursor cursor;
    gzmplcl.from_rational(gz);
    // The discrete plot reads its FIR zeros from gzmp, so the factored cascade has to be copied
    // there as well.
    gzmp = gzmplcl;
    gzmplcl.val = gzmp.val = 1;
}

// Sections are numbered from 1 to npol and their roots are simply joined; a root common to a
// numerator and a denominator is not cancelled.
void append_section_roots(root_list& out, const polyml& m, bool numerators)
{
    for (int i = 1; i <= m.npol; ++i) append_roots(out, numerators ? m.section[i].num : m.section[i].den);
}

}  // namespace

void compute_continuous_pole_zero_plot()
{
    if (gsplane.val) return;
    stamp_graph_record(gsplane);
    update_gs_copies = 0;
    compute_continuous_transfer();
    // Without a valid transfer function the record stays invalid, so the next call tries again;
    // the prototype is not refreshed either.
    if (!gs.val) {
        gsplane.val = 0;
        return;
    }
    root_list poles, zeros;
    append_section_roots(poles, gsmp, false);
    append_section_roots(zeros, gsmp, true);
    // Scaling by 1/(2 pi) comes before the fill, so ranges and pairing tolerances work in hertz: a
    // pole at -6.2832 rad/s is stored at about -1.
    if (lhz) {
        for (complexl& p : poles) p = complexl(p.re * to_hertz, p.im * to_hertz);
        for (complexl& z : zeros) z = complexl(z.re * to_hertz, z.im * to_hertz);
    }
    fill_s_plane(gsplane, poles, zeros, "Continuous Pole Zero Plot");
    gsplane_def = gsplane;
    gsplane.val = 1;
    continuous_prototype();
}

void compute_discrete_pole_zero_plot()
{
    stamp_graph_record(gzplane);
    if (gzplane.val) return;
    update_gz_copies = 0;
    compute_discrete_transfer();
    if (!gz.val) {
        gzplane.val = 0;
        return;
    }
    const param& p = gz.param;
    const bool custom = p.itype == 7;
    const bool poly_form = custom && control_item_index(main_controls.CusType) == 0;
    root_list poles, zeros;
    if (p.fir) {
        // An FIR design has all its poles at the origin, so they are written directly, one per
        // denominator degree, without factoring.
        poles.assign(static_cast<std::size_t>(std::max(0, gz.den.or)), cl_zero);
    } else if (poly_form) {
        append_roots(poles, gz.den);
    } else {
        // Bilinear, matched and sectioned custom designs take their poles from gzmp, the others
        // from gzms.
        append_section_roots(poles, (p.bilin || p.zmatched || custom) ? gzmp : gzms, false);
    }
    // Impulse- and step-invariant designs and the custom polynomial form factor the whole
    // numerator instead of reading section zeros.
    if (p.fir || (!p.impinvar && !p.stepinvar && !poly_form)) {
        if (p.fir) ensure_fir_sections();
        append_section_roots(zeros, gzmp, true);
    } else {
        append_roots(zeros, gz.num);
    }
    data& r = gzplane;
    open_plane(r);
    store_curve(r, 0, poles, true);
    store_curve(r, 1, zeros, true);
    // The origin is always inside the ranges.
    r.xmin = std::min(r.xmin, 0.0);
    r.xmax = std::max(r.xmax, 0.0);
    for (int k = 0; k < 2; ++k) {
        // This also turns the reversed extremes of an empty curve into 0, so they cannot spoil the
        // common range below.
        r.ymin[k] = std::min(r.ymin[k], 0.0);
        r.ymax[k] = std::max(r.ymax[k], 0.0);
    }
    pair_mirrors(r, true);
    pair_mirror_zeros(r, true);
    pair_conjugates(r, 0);
    pair_conjugates(r, 1);
    const double lo = std::min(r.ymin[0], r.ymin[1]);
    const double hi = std::max(r.ymax[0], r.ymax[1]);
    for (int k = 0; k < 3; ++k) {
        r.ymin[k] = lo;
        r.ymax[k] = hi;
    }
    r.ymin[data::x_axis] = r.xmin;
    r.ymax[data::x_axis] = r.xmax;
    finish_plane(r, "Discrete Pole Zero Plot", true);
    r.basedef = 0;
    r.val = 1;
    gzplane_def = r;
}
