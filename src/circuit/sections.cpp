// Three-position sections evaluated as one block: the lattice, the bridged T, the balanced
// bridged T (optionally with magnetically coupled series arms) and, at the load end, the
// constant-resistance amplitude equaliser.
#include "circuit/analysis_blocks.h"
#include "circuit/ladder_access.h"
#include "numeric/linear.h"

namespace ladder {

void singular_block(complexl* input, complexl* ratio, analysis_status* status)
{
    if (status != nullptr) ++status->singular_systems;
    *input = complexl(ten_100, c_0);
    *ratio = cl_zero;
}

namespace {

// Admittances of the arms of a section. An arm whose impedance is exactly zero at this
// frequency (a tank at exact resonance, a shorted element) has no finite admittance: the
// closed forms would take it as open (1/0 = 0), so the section is evaluated beside that
// frequency instead (see section_at).
struct arm_inverse {
    bool shorted = false;

    complexl operator()(complexl z)
    {
        if (z == cl_zero) shorted = true;
        return c_1 / z;
    }
};

// Admittance of an element of kind 2 (capacitor) or anything else (inductor).
complexl arm_admittance(const circuit& c, int kind, family f, int j, long double w)
{
    return kind == 2 ? capacitor_y(c, f, j, w) : inductor_y(c, f, j, w);
}

// The lattice: top arm Yt and bottom arm Yb straight through, Ya and Yc crossed, loaded by Y.
complexl lattice(const circuit& c, int pos, long double w, complexl Y, complexl* ratio,
                 arm_inverse& inverse)
{
    const complexl Ya = inverse(c.position_impedance_at(pos, w));
    const complexl Yc = inverse(c.position_impedance_at(pos + 2, w));
    complexl Yt = cl_one;
    complexl Yb = cl_one;
    const int m = pos + 1;
    switch (c.typ[m]) {
        case 2:
            Yt = capacitor_y(c, siz(c), m, w);
            Yb = capacitor_y(c, bsiz(c), m, w);
            break;
        case 3:
            Yt = inductor_y(c, siz(c), m, w);
            Yb = inductor_y(c, bsiz(c), m, w);
            break;
        case 5:
            Yt = inductor_y(c, tl(c), m, w) + capacitor_y(c, tc(c), m, w);
            Yb = inductor_y(c, btl(c), m, w) + capacitor_y(c, btc(c), m, w);
            break;
        default:
            break;
    }
    const complexl D = (Ya + Yt) * (Yb + Yc) + Y * (Ya + Yb + Yc + Yt);
    *ratio = (Yt * Yb - Ya * Yc) / D;
    return D / (Yt * (Ya * (Yb + Yc) + Y * (Ya + Yb)) + Yc * (Yb * (Ya + Yt) + Y * (Ya + Yb)));
}

// The bridged T from its four arm admittances: y1 input to middle node, y2 middle node to
// output, y3 middle node to ground, y4 input to output; loaded by Y.
//
// The T is reduced to its two-port admittances (a, b, transfer m) and the bridge added to
// them. Written out, no term grows with the bridge's admittance squared, so a bridge near a
// short (a tank near resonance) keeps its accuracy; the values are those of the closed form
//   ratio = N / D, N = y1 y2 + y4 S, D = (y1 + y3)(y2 + y4 + Y) + y2 (y4 + Y),
//   input = S / ((y1 + y4)(y2 + y3) + y1 y4 - ratio N),  S = y1 + y2 + y3.
complexl bridged_t(complexl y1, complexl y2, complexl y3, complexl y4, bool bridge_short,
                   complexl Y, complexl* ratio)
{
    const complexl S = y1 + y2 + y3;
    if (bridge_short) {  // the limit of an unbounded y4: input and output joined
        *ratio = cl_one;
        return c_1 / (y3 * (y1 + y2) / S + Y);
    }
    const complexl a = y1 * (y2 + y3) / S;      // input admittance of the T, output shorted
    const complexl b = y2 * (y1 + y3) / S + Y;  // output admittance of the T with the load
    const complexl m = y1 * y2 / S;             // transfer admittance of the T
    const complexl det = y1 * y2 * y3 / S + a * Y + y4 * (y3 * (y1 + y2) / S + Y);
    *ratio = (y4 + m) / (b + y4);
    return (b + y4) / det;
}

// The middle node's admittance sum vanishes against the load: the closed form loses its
// meaning at this frequency.
bool near_singular(complexl y1, complexl y2, complexl y3, complexl beyond)
{
    const complexl S = y1 + y2 + y3;
    const long double scale = ten_m16 * (absl(beyond.re) + absl(beyond.im));
    return absl(S.re) < scale && absl(S.im) < scale;
}

// Balanced constant-resistance equaliser by mesh analysis: meshes i1 input (Ra, Z3, Rc), i2
// top bridge (Ra, Rb, Z4), i3 output (Rb, load, Rd, Z3), i4 bottom bridge (Rc, Rd, Z7).
complexl balanced_equaliser(const circuit& c, long double w, complexl beyond, complexl* ratio,
                            analysis_status* status)
{
    const complexl Z3 = equaliser_shunt_arm(c, w);
    const complexl Z4 = equaliser_bridge_arm(c, c.ampcomp.creqbridge, w);
    const complexl Z7 = equaliser_bridge_arm(c, c.ampcomp.creqbridgeb, w);
    const long double* r = c.ampcomp.creqseries;
    const complexl Ra(r[0], c_0), Rb(r[1], c_0), Rc(r[2], c_0), Rd(r[3], c_0);
    // A shunt arm marked open (a tank at exact resonance) carries no current: the input and
    // output meshes then carry one current, and the two meshes are solved as one.
    const bool open_shunt = Z3 > 9e99L;
    const complexl z3 = open_shunt ? cl_zero : Z3;
    matrixscl m;
    m.clear(4);
    m(1, 1) = Ra + Rc + z3;
    m(2, 2) = Ra + Rb + Z4;
    m(3, 3) = beyond + Rb + Rd + z3;
    m(4, 4) = Rc + Rd + Z7;
    m(1, 2) = m(2, 1) = -Ra;
    m(1, 3) = m(3, 1) = -z3;
    m(1, 4) = m(4, 1) = -Rc;
    m(2, 3) = m(3, 2) = -Rb;
    m(3, 4) = m(4, 3) = -Rd;
    if (open_shunt) {
        for (int k = 1; k <= 4; ++k) m(1, k) += m(3, k);
        for (int k = 1; k <= 4; ++k) m(k, 1) += m(k, 3);
        m.remove_node(3);
    }
    vectorscl e;
    e.clear(m.n);
    e[1] = cl_one;
    const vectorscl i = solve(m, e);
    complexl input;
    if (i.valid == 0) {
        singular_block(&input, ratio, status);
        return input;
    }
    const complexl output_mesh = open_shunt ? i[1] : i[3];
    *ratio = output_mesh * beyond;
    return guarded_reciprocal(i[1]);  // no input current: an open input
}

// Series arms of a balanced bridged T whose two series inductors are magnetically coupled:
// the T equivalent L1 + M, L2 + M with jwM = k sqrt(Z1 Z2); two coupled capacitors take their
// mutual elastance (ladder::mutual_term).
void coupled_arms(const circuit& c, int pos, long double w, family f, double k, complexl* ya,
                  complexl* yb, arm_inverse& inverse)
{
    const int a = pos;
    const int b = pos + 2;
    const bool capacitors = c.typ[a] == circuit::capacitor && c.typ[b] == circuit::capacitor;
    const bool lossy = f.rs[a] != c_0 || f.rp[a] != c_0 || f.rs[b] != c_0 || f.rp[b] != c_0;
    const auto element = [&](int j) {
        if (capacitors) return lossy ? capacitor_q_z(c, f, j, w) : capacitor_z(c, f, j, w);
        return lossy ? inductor_q_z(c, f, j, w) : inductor_z(c, f, j, w);
    };
    complexl z1 = element(a);
    complexl z2 = element(b);
    const complexl zm = mutual_term(k, z1, z2, capacitors, w);
    // With series or parallel losses the mutual term is taken from the elements with their
    // quality factor alone, and the losses are joined afterwards in each model's own order
    // (inductor: parallel then series; capacitor: series then parallel).
    if (lossy) {
        const auto join = [&](complexl& z, int j) {
            if (capacitors && f.rs[j] != c_0) z.re += f.rs[j];
            if (f.rp[j] != c_0) z.par_combine_with(f.rp[j]);
            if (!capacitors && f.rs[j] != c_0) z.re += f.rs[j];
        };
        join(z1, a);
        join(z2, b);
    }
    *ya = inverse(z1 + zm);
    *yb = inverse(z2 + zm);
}

// Balanced bridged T by nodal analysis, the input driven by 1 V (top) against 0 V (bottom):
// x1, x2 the middle nodes (top, bottom), x3, x4 the output nodes.
complexl balanced_bridged_t(const circuit& c, int pos, long double w, complexl Y, complexl* ratio,
                            analysis_status* status, arm_inverse& inverse)
{
    const int kind = c.pastyp[pos];
    const complexl y4 = arm_admittance(c, kind, passiz(c), pos, w);
    const complexl yb4 = arm_admittance(c, kind, bpassiz(c), pos, w);
    const complexl y3 = inverse(c.position_impedance_at(pos + 1, w));
    complexl y1, y2, yb1, yb2;
    if (c.icoup[pos] < 1) {
        y1 = arm_admittance(c, c.typ[pos], siz(c), pos, w);
        y2 = arm_admittance(c, c.typ[pos + 2], siz(c), pos + 2, w);
        yb1 = arm_admittance(c, c.typ[pos], bsiz(c), pos, w);
        yb2 = arm_admittance(c, c.typ[pos + 2], bsiz(c), pos + 2, w);
    } else {
        coupled_arms(c, pos, w, siz(c), c.indk[pos], &y1, &y2, inverse);
        coupled_arms(c, pos, w, bsiz(c), c.bindk[pos], &yb1, &yb2, inverse);
    }
    matrixscl m;
    m.clear(4);
    m(1, 1) = -(y1 + y2 + y3);
    m(1, 2) = y3;
    m(1, 3) = y2;
    m(2, 1) = y3;
    m(2, 2) = -(yb1 + yb2 + y3);
    m(2, 4) = yb2;
    m(3, 1) = y2;
    m(3, 3) = -(y2 + y4 + Y);
    m(3, 4) = Y;
    m(4, 2) = yb2;
    m(4, 3) = Y;
    m(4, 4) = -(yb2 + yb4 + Y);
    vectorscl e;
    e.clear(4);
    e[1] = -y1;
    e[3] = -y4;
    const vectorscl x = solve(m, e);
    complexl input;
    if (x.valid == 0) {
        singular_block(&input, ratio, status);
        return input;
    }
    *ratio = x[3] - x[4];
    return c_1 / (y1 * (c_1 - x[1]) + y4 * (c_1 - x[3]));
}

// The section's form, chosen from the positions, evaluated once at w.
complexl section_form(const circuit& c, int pos, long double w, complexl beyond, complexl Y,
                      complexl* ratio, analysis_status* status, arm_inverse& inverse,
                      bool& near_singular_t)
{
    const int n = c.nele;
    // A bridge of exactly zero impedance is a short, taken as the limit of the closed form.
    const auto bridged_t_of = [&](complexl y1, complexl y2, complexl y3, complexl z4,
                                  bool bridge_present) {
        near_singular_t = near_singular(y1, y2, y3, beyond);
        const bool bridge_short = bridge_present && z4 == cl_zero;
        return bridged_t(y1, y2, y3, c_1 / z4, bridge_short, Y, ratio);
    };
    if (ori(c, pos) == 0 && ori(c, pos + 1) == 1 && lbal(c, pos + 1) != 0 && icoup(c, pos) > 0)
        return lattice(c, pos, w, Y, ratio, inverse);

    if (pos == n) {  // the constant-resistance equaliser
        if (c.cbal != 0) return balanced_equaliser(c, w, beyond, ratio, status);
        const long double* r = c.ampcomp.creqseries;
        return bridged_t_of(c_1 / complexl(r[0], c_0), c_1 / complexl(r[1], c_0),
                            inverse(equaliser_shunt_arm(c, w)),
                            equaliser_bridge_arm(c, c.ampcomp.creqbridge, w), true);
    }

    if (lbal2(c, pos) != 0 || lbal(c, pos) != 0)
        return balanced_bridged_t(c, pos, w, Y, ratio, status, inverse);

    const complexl y1 = inverse(c.position_impedance_at(pos, w));
    const complexl y2 = inverse(c.position_impedance_at(pos + 2, w));
    const complexl y3 = inverse(c.position_impedance_at(pos + 1, w));
    // No bridge (a kind other than 2 or 3): z4 = 0 and 1/0 = 0, an open arm.
    complexl z4;
    if (c.pastyp[pos] == circuit::inductor)
        z4 = inductor_z(c, passiz(c), pos, w);
    else if (c.pastyp[pos] == circuit::capacitor)
        z4 = capacitor_z(c, passiz(c), pos, w);
    const bool bridge_present =
        c.pastyp[pos] == circuit::inductor || c.pastyp[pos] == circuit::capacitor;
    return bridged_t_of(y1, y2, y3, z4, bridge_present);
}

}  // namespace

complexl section_at(const circuit& c, int pos, long double w, complexl beyond, complexl* ratio,
                    bool no_retry, analysis_status* status)
{
    const int n = c.nele;
    // A section must lie inside the per-position arrays: outside them there is nothing.
    if (pos < 1 || pos > circuit::max_elements) {
        *ratio = cl_one;
        return beyond;
    }
    // At zero frequency a section passes its load through; the equaliser is still evaluated.
    if (w == c_0 && pos < n) {
        *ratio = cl_one;
        return beyond;
    }
    // A short beyond the section becomes a tiny resistance.
    complexl zw = beyond;
    if (beyond == cl_zero) {
        const long double R = c.rl != c_0 ? c.rl : c.rg + (c.cbal != 0 ? c.brg : c_0);
        zw.re = ten_m10 * R;
    }
    complexl Y = guarded_reciprocal(zw);
    if (beyond.re > 1e20L && c.rg == c_0 && pos == n - 2) Y = cl_zero;

    arm_inverse inverse;
    bool near_singular_t = false;
    const complexl input =
        section_form(c, pos, w, beyond, Y, ratio, status, inverse, near_singular_t);
    // A bridged T whose middle node's admittance sum vanishes against its load, or a section
    // with an arm shorted at exactly this frequency: the mean of the section beside it, at
    // w (1 +- 1e-5); the ratio is the one below. Re-evaluations do not retry again.
    const bool retry = (near_singular_t && Y != cl_zero) || (inverse.shorted && w != c_0);
    if (no_retry || !retry) return input;
    const complexl above = section_at(c, pos, w * 1.00001L, beyond, ratio, true, status);
    const complexl below = section_at(c, pos, w * 0.99999L, beyond, ratio, true, status);
    return (above + below) / c_2;
}

}  // namespace ladder

complexl circuit::section_impedance_at(int pos, long double w, complexl* Z, complexl* ratio,
                                       bool no_retry) const
{
    return ladder::section_at(*this, pos, w, *Z, ratio, no_retry, nullptr);
}
