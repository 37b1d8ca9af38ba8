// The transfer function H(s) of a lumped ladder as a rational function of the normalised s
// (frequency over the cut-off), built by reducing the ladder from the load towards the source
// and multiplying the voltage ratios of its sections. Losses, balanced lines, coupled
// inductors, bridged and lattice sections, split resonators and the load-end equalisers are
// included.
#include <cmath>

#include "circuit/branch_functions.h"
#include "circuit/circuit.h"
#include "circuit/open_load.h"
#include "circuit/symbolic_helpers.h"
#include "circuit/equaliser_arms.h"
#include "numeric/guarded.h"
#include "numeric/poly2.h"

namespace {

using symbolic::constant;
using symbolic::drop_s;
using symbolic::is_zero_function;

// Falls back to 1 when no cut-off is set, so that the products and quotients built on it leave the
// element values as they are instead of turning them to zero.
long double frequency_scale(const circuit& c)
{
    return c.param.cutfr != 0.0 ? static_cast<long double>(c.param.cutfr) : c_1;
}

// One resonator of an equaliser value group, its capacitor and inductor on the normalised
// scale: A uses the odd slots (3, 7, 15, 19 and 1, 5, 13, 17), B the even ones.
struct resonator_slots {
    int C, Cr, Crs, Crp, L, Lr, Lrs, Lrp;
};
constexpr resonator_slots resonator_a{3, 7, 15, 19, 1, 5, 13, 17};
constexpr resonator_slots resonator_b{2, 6, 14, 18, 0, 4, 12, 16};

// Brings the part to the dimensionless level of the ladder: the capacitance is multiplied by g R
// and its resistances are divided by R. With g = 1e9 and R = 50, 20 pF becomes 20e-12 * 1e9 * 50 =
// 1.
poly2l capacitor_of(const long double* v, const resonator_slots& k, long double R, long double g,
                    bool lossy)
{
    return capacitor_branch_function(v[k.C] * g * R, v[k.Cr] / R, v[k.Crs] / R, v[k.Crp] / R,
                                     lossy);
}

// The inductance is scaled by g / R, the inverse way to the capacitance in R: with g = 1e9 and R =
// 50, 50 nH becomes 50e-9 * 1e9 / 50 = 1.
poly2l inductor_of(const long double* v, const resonator_slots& k, long double R, long double g,
                   bool lossy)
{
    return inductor_branch_function(v[k.L] * g / R, v[k.Lr] / R, v[k.Lrs] / R, v[k.Lrp] / R,
                                    lossy);
}

// The series arm of one line: v[26] in parallel with the series resonators present.
poly2l series_arm_of(const long double* v, long double R, long double g, bool lossy)
{
    poly2l X = constant(v[26]);
    if (v[24] != c_0)
        X.parallel_with(capacitor_of(v, resonator_b, R, g, lossy) +
                        inductor_of(v, resonator_b, R, g, lossy));
    if (v[25] != c_0)
        X.parallel_with(capacitor_of(v, resonator_a, R, g, lossy) +
                        inductor_of(v, resonator_a, R, g, lossy));
    return X;
}

}  // namespace

// The dual of the series arm: here each resonator is its capacitor and inductor in parallel, and
// the resonators present add in series to the resistance v[26]. v[25] switches resonator A and
// v[24] switches B.
poly2l shunt_equaliser_arm(const circuit& c, long double R)
{
    const long double* v = c.ampcomp.shunteq;
    const long double g = frequency_scale(c);
    const bool lossy = c.nores == 0;
    poly2l V = constant(v[26] / R);
    if (v[25] != c_0)
        V += parallel(capacitor_of(v, resonator_a, R, g, lossy),
                      inductor_of(v, resonator_a, R, g, lossy));
    if (v[24] != c_0)
        V += parallel(capacitor_of(v, resonator_b, R, g, lossy),
                      inductor_of(v, resonator_b, R, g, lossy));
    return V;
}

poly2l series_equaliser_arm(const circuit& c, long double R)
{
    const long double g = frequency_scale(c);
    const bool lossy = c.nores == 0;
    const long double* v = c.ampcomp.serieseq;
    poly2l X = series_arm_of(v, R, g, lossy);
    if (c.cbal == 0) return X;
    const long double* w = c.ampcomp.serieseqb;
    // The second line counts as equal on slot 26, on the inductor and capacitor of B, and on those
    // of A unless A is switched off on both lines.
    const bool same = w[26] == v[26] && w[0] == v[0] && w[2] == v[2] &&
                      ((v[25] == c_0 && w[25] == c_0) || (w[1] == v[1] && w[3] == v[3]));
    if (same) {
        // Two equal arms in series give 2X; scaling the numerator alone gets there with the
        // denominator, and so the order, unchanged.
        X.num.scale_poly(c_2);
        return X;
    }
    return X + series_arm_of(w, R, g, lossy);
}

void series_equaliser_correction(poly2l& H, const poly2l& X, long double R)
{
    const poly2l V = (R + X) / R;
    // divide() returns the quotient in num and the remainder in den. Only the quotient is taken
    // here, so the step relies on V.den being a factor of H.num.
    H.num = divide(H.num, V.den).num;
    H.num = H.num * V.num;
}

// Walks from position n to 1 keeping Z, the normalised impedance looking towards the load, and
// records for each section the load it sees and its series impedance. H is then the product of the
// ratios load / (load + series). A positive sections limits the product to that many sections at
// the source end; 0 takes them all. Callers must test H.val, which is 0 on failure.
void circuit::ladder_transfer_function(poly2l& H, int sections)
{
    // These tables are static and therefore shared by all circuits: calls must not overlap. They
    // are cleared below before use, so nothing carries over from one call to the next.
    static poly2l section_load[50];
    static poly2l section_series[50];
    static std::uint8_t section_symbolic[50];
    constexpr int last_section = 49;

    const int n = nele;
    const long double g = frequency_scale(*this);
    const bool lossy = nores == 0;

    // Reference resistance and load.
    long double R = rl;
    poly2l Z = constant(c_1);
    if (calvera::loads::taken_as_open_load(rg, rl)) {
        R = rg + (cbal != 0 ? brg : c_0);
        Z = constant(1e15L * rg);
    }
    // A short behind an ideal source: no level of its own, and the load shorts the output.
    if (R == c_0) {
        // Element values are divided by R from here on, so a zero level has to be replaced before
        // the first branch function is built.
        R = c_1;
        if (rl == c_0) Z = constant(c_0);
    }

    auto fail = [&H](const poly2l& with) {
        H = with;
        H.val = 0;
    };
    if (n < 1 || n > max_elements) {
        fail(constant(c_0));
        return;
    }
    // A merged coupled pair (one position holding both coupled inductors) has no branch
    // function here; rather than a wrong H the function is marked invalid.
    for (int i = 1; i <= n; ++i)
        if (typ[i] == merged) {
            fail(constant(c_0));
            return;
        }

    for (int k = 0; k < 50; ++k) {
        section_load[k] = poly2l();
        section_series[k] = poly2l();
        section_symbolic[k] = 0;
    }
    H = constant(c_1);
    section_series[0] = constant(c_0);
    int e = 0;
    // A sentinel behind the last element: the walk looks at ori[d + 1], and a series element at
    // position n must find a shunt there to open the first section.
    ori[n + 1] = shunt;

    // The equalisers at the load end.
    if (ampcomp.lacomp != 0 && lres != 0) Z.parallel_with(shunt_equaliser_arm(*this, R));
    // Kept apart from Z, although it is added to it, because the finished H is corrected with this
    // same arm at the end.
    poly2l X_equaliser = constant(c_0);
    if (ampcomp.lacomps != 0 && lres != 0) X_equaliser = series_equaliser_arm(*this, R);
    Z += X_equaliser;

    const auto cap = [&](long double C, long double r, long double rs, long double rp) {
        return capacitor_branch_function(C * g * R, r / R, rs / R, rp / R, lossy);
    };
    const auto ind = [&](long double L, long double r, long double rs, long double rp) {
        return inductor_branch_function(L * g / R, r / R, rs / R, rp / R, lossy);
    };
    // The last flag passed is nores != 0, the opposite sense of the lossy flag that cap and ind
    // pass. Series positions ask for form 1 and shunt positions for form 0.
    const auto resonator = [&](int d, bool bottom, std::uint8_t form) {
        if (bottom)
            return resonator_branch_function(btl[d] * g / R, btlr[d] / R, btlrs[d] / R,
                                             btlrp[d] / R, btc[d] * g * R, btcr[d] / R,
                                             btcrs[d] / R, btcrp[d] / R, btr[d] / R, nores != 0,
                                             form);
        return resonator_branch_function(tl[d] * g / R, tlr[d] / R, tlrs[d] / R, tlrp[d] / R,
                                         tc[d] * g * R, tcr[d] / R, tcrs[d] / R, tcrp[d] / R,
                                         tr[d] / R, nores != 0, form);
    };

    // The body also lowers d where it takes several positions at once, so d after a step is the
    // lowest position used, not necessarily the one the step began with.
    for (int d = n; d >= 1; --d) {
        if (Z.num.or > 50 || Z.den.or > 50) {
            fail(constant(c_0));
            return;
        }
        // The partner of a half resonator is taken with it.
        if (d >= 2 && ires[d] < 0 && typ[d - 1] == compound && ori[d - 1] == shunt) --d;
        bool lattice = false;
        bool bridged = false;
        if (d >= 3) {
            // Both kinds span the three positions d - 2 to d, hence the guard d >= 3. They cannot
            // be split into a plain series and shunt step and are handed to
            // section_impedance_function as a whole.
            lattice = ori[d] == shunt && ori[d - 1] == series && lbal[d - 1] != 0 && icoup[d] < 0;
            bridged = ires[d - 2] == 0 &&
                      (lpas[d - 2] != 0 || (icoup[d - 2] > 0 && icoup[d] < 0 &&
                                            ori[d - 2] == series && ori[d] == series));
        }
        if (ori[d] == series || lattice) {
            // A run of series branches starts a new section.
            if (ori[d + 1] == shunt || (lpas[d + 1] != 0 && ires[d + 1] == 0) || bridged ||
                lattice) {
                if (e >= last_section) {
                    fail(constant(c_0));
                    return;
                }
                // The load of section k is stored at k - 1. For an uncoupled series, shunt, series
                // ladder, position 3 stores the termination in slot 0 and opens section 1;
                // position 1 stores the impedance after the shunt in slot 1 and opens section 2.
                section_load[e] = Z;
                ++e;
                section_series[e] = constant(c_0);
                section_symbolic[e] = 0;
            }
            const bool twin = lbal[d] != 0 && ori[d] == series;
            poly2l X;
            if (d >= 3 && (bridged || lattice)) {
                poly2l ratio;
                const poly2l input = section_impedance_function(d - 2, Z, ratio);
                if (input.val == 0) {
                    H = input;
                    return;
                }
                Z = input;
                // Marks that section_series[e] holds a finished voltage ratio instead of an
                // impedance. The product loop and the source step both depend on this flag to read
                // the entry correctly.
                section_symbolic[e] = 1;
                // Together with the decrement of the loop this moves past all three positions of
                // the section.
                d -= 2;
                section_series[e] += ratio;
                continue;
            }
            switch (typ[d]) {
                case resistor:
                    X = constant((siz[d] + (twin ? bsiz[d] : c_0)) / R);
                    break;
                case capacitor: {
                    // A coupled capacitor outside a section: its elastance gains the mutual
                    // elastance k sqrt(S S') of the pair (the T equivalent).
                    long double C = siz[d];
                    const auto couple = [&](int o) {
                        if (typ[o] != capacitor || C == c_0 || siz[o] == c_0) return;
                        // With C = 2 at both ends and k = 0.5 the elastance becomes 0.5 + 0.5 / 2
                        // = 0.75. The result stays in the local C, so the partner's step still
                        // starts from the unchanged stored value.
                        C = c_1 / (c_1 / C + static_cast<long double>(indk[d]) / sqrt_abs(C * siz[o]));
                    };
                    if (icoup[d] > 0 && d <= n - 2 && icoup[d + 2] < 0) couple(d + 2);
                    if (icoup[d] < 0 && d >= 3 && icoup[d - 2] > 0) couple(d - 2);
                    X = cap(C, sizr[d], sizrs[d], sizrp[d]);
                    if (twin) X += cap(bsiz[d], bsizr[d], bsizrs[d], bsizrp[d]);
                    break;
                }
                case compound:
                    X = resonator(d, false, 1);
                    if (twin) X += resonator(d, true, 1);
                    break;
                case inductor: {
                    long double L = siz[d];
                    long double r = sizr[d];
                    // The series arm of the T equivalent gains +M, and the shunt step between the
                    // pair takes -M. For 1 and 4 with k = 0.5, M = 1: the arms are 2 and 5 and the
                    // shunt -1, so each loop keeps its own inductance. Both ends must hold the
                    // same indk for this to balance.
                    const auto couple = [&](int o) {
                        L += static_cast<long double>(indk[d]) * sqrt_abs(L * siz[o]);
                        r += static_cast<long double>(indk[d]) * sqrt_abs(r * sizr[o]);
                        if (lbal2[d] != 0) {
                            L += static_cast<long double>(bindk[d]) * sqrt_abs(bsiz[d] * bsiz[o]);
                            r += static_cast<long double>(bindk[d]) *
                                 sqrt_abs(bsizr[d] * bsizr[o]);
                        }
                    };
                    if (icoup[d] > 0 && d <= n - 2 && icoup[d + 2] < 0) couple(d + 2);
                    if (icoup[d] < 0 && d >= 3 && icoup[d - 2] > 0) couple(d - 2);
                    if (d > 1 && lpas[d - 1] != 0 && ires[d] < 0 && ori[d] == series &&
                        nores == 0) {
                        // Takes the capacitor position along with the inductor, so the loop does
                        // not add it a second time; from here d is the capacitor and d + 1 the
                        // inductor. They are summed first because the resistance passiz[d] lies
                        // across both. Without losses this branch is skipped and each position
                        // adds itself.
                        --d;
                        X = cap(siz[d], sizr[d], sizrs[d], sizrp[d]) +
                            ind(siz[d + 1], sizr[d + 1], sizrs[d + 1], sizrp[d + 1]);
                        X.parallel_with(passiz[d] / R);
                        if (twin) {
                            poly2l Xb = cap(bsiz[d], bsizr[d], bsizrs[d], bsizrp[d]) +
                                        ind(bsiz[d + 1], bsizr[d + 1], bsizrs[d + 1],
                                            bsizrp[d + 1]);
                            Xb.parallel_with(bpassiz[d] / R);
                            X += Xb;
                        }
                    } else {
                        X = ind(L, r, sizrs[d], sizrp[d]);
                        if (twin) X += ind(bsiz[d], bsizr[d], bsizrs[d], bsizrp[d]);
                    }
                    break;
                }
                default:
                    continue;  // contributes nothing
            }
            // Both sums grow together, so within an ordinary run Z stays equal to the section's
            // load plus its series impedance.
            Z += X;
            section_series[e] += X;
        } else {
            // Shunt step.
            siz[d] = std::fmin(std::fmax(siz[d], -1e300L), 1e300L);
            bool mutual = false;
            poly2l ZM;
            if (d > 1 && icoup[d - 1] > 0 && icoup[d + 1] < 0 && typ[d - 1] == capacitor &&
                typ[d + 1] == capacitor) {
                // Coupled capacitors: a negative elastance k sqrt(S S') in series with the arm.
                long double S = c_0;
                if (siz[d - 1] != c_0 && siz[d + 1] != c_0)
                    S = static_cast<long double>(indk[d - 1]) / sqrt_abs(siz[d - 1] * siz[d + 1]);
                if (S != c_0) {
                    // A capacitance of -1 / S has the elastance -S. In the case of two capacitors
                    // of 2 with k = 0.5, S = 0.25, and 0.75 - 0.25 gives back the 0.5 of each
                    // capacitor alone.
                    ZM = cap(-c_1 / S, c_0, c_0, c_0);
                    mutual = true;
                }
            } else if (d > 1 && icoup[d - 1] > 0 && icoup[d + 1] < 0) {
                const long double k = indk[d - 1];
                long double M = -k * sqrt_abs(siz[d - 1] * siz[d + 1]);
                long double Mr = -k * sqrt_abs(sizr[d - 1] * sizr[d + 1]);
                if (lbal2[d - 1] != 0) {
                    const long double kb = bindk[d - 1];
                    M -= kb * sqrt_abs(bsiz[d - 1] * bsiz[d + 1]);
                    Mr -= kb * sqrt_abs(bsizr[d - 1] * bsizr[d + 1]);
                }
                ZM = ind(M, Mr, c_0, c_0);
                mutual = true;
            }
            switch (typ[d]) {
                case resistor: Z.parallel_with(siz[d] / R); break;
                case inductor: {
                    poly2l Y = ind(siz[d], sizr[d], sizrs[d], sizrp[d]);
                    if (mutual) Y += ZM;
                    Z.parallel_with(Y);
                    break;
                }
                case capacitor: {
                    poly2l Y = cap(siz[d], sizr[d], sizrs[d], sizrp[d]);
                    if (mutual) Y += ZM;
                    Z.parallel_with(Y);
                    break;
                }
                case compound:
                    if (ires[d] == 0) {
                        poly2l Y = resonator(d, false, 0);
                        if (mutual) Y += ZM;
                        if (ltank2[d] != 0)
                            Y += resonator_branch_function(tl2[d] * g / R, 0, 0, 0,
                                                           tc2[d] * g * R, 0, 0, 0, 0,
                                                           nores != 0, 1);
                        Z.parallel_with(Y);
                    } else {
                        // ires[d] is the offset to the partner: a compound at 4 with ires 1 finds
                        // its other half at 5. The partner supplies whichever part is zero here,
                        // and a partner outside the ladder leaves the shunt out.
                        const int j = d + ires[d];
                        if (j < 1 || j > n) break;
                        poly2l Y;
                        if (tc[d] == c_0) {
                            Y = parallel(ind(tl[d], tlr[d], tlrs[d], tlrp[d]),
                                         cap(siz[j], sizr[j], sizrs[j], sizrp[j]));
                        } else if (tl[d] == c_0) {
                            Y = parallel(cap(tc[d], tcr[d], tcrs[d], tcrp[d]),
                                         ind(siz[j], sizr[j], sizrs[j], sizrp[j]));
                        } else {
                            break;  // both parts present: not a half resonator
                        }
                        if (nores == 0) Y += tr[d] / R;
                        Z.parallel_with(Y);
                    }
                    break;
                default: break;
            }
        }
    }

    // The source.
    const long double Rs = rg + (cbal != 0 ? brg : c_0);
    if (src == 'V') {
        // The source resistance joins the last section only if that entry is an impedance; added
        // to a finished ratio it would corrupt it. Otherwise it gets a section of its own.
        if (ori[1] == series && section_symbolic[e] == 0) {
            section_series[e] += Rs / R;
            Z += Rs / R;
        } else {
            section_load[e] = Z;
            if (Rs != c_0 && e < last_section) {
                ++e;
                section_series[e] = constant(Rs / R);
                section_symbolic[e] = 0;
                Z += Rs / R;
            }
        }
    } else if (rg != c_0) {
        Z.parallel_with(rg / R);
    }

    // The product of the section ratios, from the source end.
    H = constant(c_1);
    bool stop = false;
    bool first = true;
    // With e = 5 and sections = 2 the product runs over k = 5 and 4. With e = 0 the loop still
    // runs once with a ratio of 1, so that a current source gets H = Z.
    const int low = e == 0 ? 0 : (sections > 0 ? std::max(1, e - sections + 1) : 1);
    for (int k = e; k >= low; --k) {
        if (section_symbolic[k] != 0) stop = true;
        poly2l F = constant(c_1);
        polyl G = constant_poly(c_1);
        if (e != 0) {
            if (section_symbolic[k] != 0) {
                F = section_series[k];
            } else {
                const poly2l& A = section_load[k - 1];
                const poly2l& B = section_series[k];
                // With load A and series impedance B, A / (A + B) is An Bd / (An Bd + Ad Bn), the
                // denominator of A having cancelled. A load of 1 behind a series s gives 1 / (1 +
                // s).
                F.num = A.num * B.den;
                G = A.num * B.den + A.den * B.num;
                F.den = G;
            }
        }
        // For a current source the input impedance turns the current into the input voltage, which
        // the section ratios then carry to the load.
        if (src == 'I' && first) H = Z;
        H.num = H.num * F.num;
        H.den = H.den * F.den;
        // The denominator of this section's ratio divides the product exactly (it is the
        // numerator of the load the next section towards the source saw).
        if (section_symbolic[k] == 0 && !stop && k > 0 && (src == 'I' || !first) &&
            H.num.or > G.or && H.den.or > G.or) {
            // Numerator and denominator are replaced only after both remainders pass the test,
            // since dividing just one of them by G would change H. After a symbolic section stop
            // ends these divisions, as its ratio does not follow the load / (load + series)
            // pattern.
            const poly2l qn = divide(H.num, G);
            if (std::fabs(qn.den.co[0]) < 0.001L) {
                const poly2l qd = divide(H.den, G);
                if (std::fabs(qd.den.co[0]) < 0.001L) {
                    H.num = qn.num;
                    H.den = qd.num;
                }
            }
        }
        first = false;
        H.normalize();
        // Two vanishing constant terms mean a common factor s, which is removed before it can
        // raise the order further.
        while (std::fabs(H.num.co[0]) <= 1e-5L && std::fabs(H.den.co[0]) <= 1e-5L &&
               H.num.or > 0 && H.den.or > 0)
            drop_s(H);
        if (H.num.or > 44 && H.den.or > 44) {
            H.val = 0;
            return;
        }
        if (k < e - (src == 'I' ? 2 : 3) && H.num.or <= 30 && H.den.or <= 30)
            cancel_common_roots(H, 1e-9L);
    }

    H.normalize();
    // Clears rounding residue in the numerator, which would otherwise pass for real low or high
    // order terms.
    for (int k = 0; k <= H.num.or; ++k)
        if (std::fabs(H.num.co[k]) < 1e-12L) H.num.co[k] = c_0;
    if (ampcomp.lacomps != 0 && !is_zero_function(X_equaliser))
        series_equaliser_correction(H, X_equaliser, R);
    if (H.num.or <= 30 && H.den.or <= 30) cancel_common_roots(H, 1e-4L);
    // Set last, so that a valid mark is given only when the whole product was completed.
    H.val = 1;
}

poly2l circuit::transfer_function()
{
    poly2l H = constant(c_1);
    ladder_transfer_function(H, 0);
    return H;
}
