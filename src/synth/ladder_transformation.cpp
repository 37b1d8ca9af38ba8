// The passive ladder synthesis stages after the extraction: the coupled-resonator variants, the
// all-pass sections and the extraction band, and the element frequency transformation.

#include "synth/ladder_synthesis_run.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <numbers>

#include "approx/main_window_controls.h"
#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/guarded.h"
#include "numeric/notice.h"
#include "synth/band_compounds.h"
#include "synth/coupled_resonator_variants.h"
#include "synth/coupled_resonators.h"
#include "synth/response_check.h"
#include "synth/synthesis_controls.h"
#include "synth/zero_order.h"

namespace ladder_run {

// ---- coupled-resonator variants ------------------------------------------------------------------

void synthesis_run::resonator_variants()
{
    // 1. The design order back.
    norder = saved_.norder;
    norderhi = saved_.norderhi;
    zin_.param.norder = cir_.param.norder = saved_.norder;
    zin_.param.norderhi = cir_.param.norderhi = dual_.param.norderhi = saved_.norderhi;
    // 3. The specification block and, for a distributed design, its terminations. (The element
    // table of step 2 is written by the variant derivation, with the terminations as they stand.)
    if (main_controls.fill_param_from_main != nullptr) main_controls.fill_param_from_main(cir_.param);
    if (dist_terminations && !source_recomputed_) {
        cir_.rg = TRg;
        cir_.rl = TRl;
        cir_.param.prg = cir_.param.TRg;
        cir_.param.prl = cir_.param.TRl;
    }
    // 4, 5 .. 7. The eighteen coupled-resonator circuits: the first pass over the three transform
    // modes, and the second with the source mirrored about the load for "Comp Source" and
    // "Match Impedance".
    circuit* const* f = forms_.data();
    coupled_resonator_places places{};
    for (int k = 0; k < 4; ++k) {
        places.forms[0][k] = f[k];
        places.forms[1][k] = f[4 + k];
        places.forms[2][k] = f[12 + k];
    }
    places.targets[0][0] = f[8];
    places.targets[0][1] = f[9];
    places.targets[1][0] = f[10];
    places.targets[1][1] = f[11];
    places.targets[2][0] = f[16];
    places.targets[2][1] = f[17];
    const bool second_pass = checked(synthesis_controls.SourceCmp) ||
                             (matchz_offered && checked(synthesis_controls.MatchZ));
    // The extracted ladder of a source below the load holds the elements built for the mirrored
    // source; the unequal-termination stage rebuilds it later. The forms are laid out from that
    // rebuilt ladder, so that their element table and their source ratio belong together; the
    // ladder takes over the table, which then describes it once it is rebuilt.
    if (ladder_built_for_mirrored_source()) {
        auto own = std::make_unique<circuit>(cir_);
        rebuild_for_own_terminations(*own, own->nele);
        derive_coupled_resonator_variants(*own, places, second_pass, &apply_circuit_transform);
        std::copy(std::begin(own->Gx), std::end(own->Gx), std::begin(cir_.Gx));
        std::copy(std::begin(own->Gxc), std::end(own->Gxc), std::begin(cir_.Gxc));
        std::copy(std::begin(own->Gxl), std::end(own->Gxl), std::begin(cir_.Gxl));
        cir_.Gn = own->Gn;
        cir_.ori1 = own->ori1;
        cir_.rgorg = own->rgorg;
        return;
    }
    derive_coupled_resonator_variants(cir_, places, second_pass, &apply_circuit_transform);
}

// True when the unequal-termination stage will rebuild `cir` itself for its source: a ladder
// between a source below the load, built for the mirrored source. Ladders built for an ideal
// source, ladders whose source the extraction fixed (zig-zag, recomputed), even-order Chebyshev I
// ladders (natural ratio) and "Match Impedance" (its own source handling) keep the ladder as
// extracted.
bool synthesis_run::ladder_built_for_mirrored_source() const
{
    const ::param& p = cir_.param;
    const bool even_chebyshev = itype == 3 && norder % 2 == 0 && !evenor;
    return p.norderhi == 0 && !p.diplex && !p.diplex2 && !p.lamatchz && !even_chebyshev && !act_z_copy_ &&
           !built_for_ideal_source() &&
           !cir_.lzig && !source_recomputed_ && cir_.rg != 0.0L && cir_.rg < cir_.rl && cir_.ntabzs < 0 &&
           cir_.ntabzl < 0 && cir_.nele >= 1;
}

// ---- all-pass sections and the extraction band --------------------------------------------------

// A second-order all-pass section of the zero z = a + jb at positions p .. p + 2 (threshold t on
// its Q); false, writing nothing, when its Q is not a number.
bool synthesis_run::second_order_section(complexl z, long double t, int p)
{
    const long double a = z.re;
    const long double b = z.im;
    const long double M = sqrtl_safe(b * b + a * a);
    const long double Q = M / (2.0L * a);
    const long double Q2 = Q * Q;
    const long double r = (1.0L - Q2) / (1.0L + Q2);
    const long double tt = (Q2 + 1.0L) / (2.0L * Q * M);
    if (!std::isfinite(Q)) return false;
    if (Q <= t) {
        cir_.typ[p] = circuit::inductor;
        cir_.typ[p + 1] = circuit::compound;
        cir_.typ[p + 2] = circuit::inductor;
        cir_.tc[p + 1] = 2.0L / (Q * M);
        cir_.siz[p] = cir_.siz[p + 2] = (r + 1.0L) * tt;
        cir_.tl[p + 1] = ((1.0L - r) * tt - cir_.siz[p]) / 2.0L;
        cir_.icoup[p] = cir_.icoup[p + 2] = 0;
        if (cir_.tl[p + 1] < 0.0L) {
            // A negative shunt inductance (Q below 1): the outer inductors become a coupled
            // pair whose mutual inductance takes it up.
            cir_.icoup[p] = p + 2;
            cir_.icoup[p + 2] = -p;
            cir_.siz[p + 2] /= 2.0L;
            cir_.siz[p] /= 2.0L;
            cir_.tl[p + 1] += cir_.siz[p + 2];
        }
        cir_.pastyp[p] = circuit::capacitor;
        cir_.passiz[p] = Q / (2.0L * M);
    } else {
        cir_.typ[p] = circuit::capacitor;
        cir_.typ[p + 1] = circuit::compound;
        cir_.typ[p + 2] = circuit::capacitor;
        cir_.tc[p + 1] = 2.0L * Q / ((Q2 - 1.0L) * M);
        cir_.siz[p] = cir_.siz[p + 2] = Q / M;
        cir_.tl[p + 1] = Q / (2.0L * M);
        cir_.pastyp[p] = circuit::inductor;
        cir_.passiz[p] = 2.0L / (Q * M);
        cir_.icoup[p] = cir_.icoup[p + 2] = 0;
    }
    cir_.ori[p] = circuit::series;
    cir_.ori[p + 1] = circuit::shunt;
    cir_.ori[p + 2] = circuit::series;
    cir_.ltank2[p + 1] = 0;
    cir_.lpas[p] = 1;
    cir_.paswo[p] = M;
    return true;
}

// A first-order all-pass section of the real zero x at positions p .. p + 2. Low-pass form: two
// coupled series inductors 1/(2x) around a shunt capacitor 2/x, the factor (x - s)/(x + s).
// High-pass form: its prototype, two coupled series capacitors 2/x around a shunt inductor
// 1/(2x); the section carries no attached element, so the element loop turns it like the ladder
// into coupled inductors x/2 around a capacitor 2x, the low-pass form of the zero 1/x, as the
// second-order sections of a high pass are built from 1/z.
void synthesis_run::first_order_section(long double x, int p, bool high_pass)
{
    const std::uint8_t outer = high_pass ? circuit::capacitor : circuit::inductor;
    cir_.typ[p] = outer;
    cir_.typ[p + 1] = high_pass ? circuit::inductor : circuit::capacitor;
    cir_.typ[p + 2] = outer;
    for (int k = p; k <= p + 2; ++k) cir_.ori[k] = k == p + 1 ? circuit::shunt : circuit::series;
    cir_.siz[p] = cir_.siz[p + 2] = high_pass ? 2.0L / x : 1.0L / (2.0L * x);
    cir_.siz[p + 1] = high_pass ? 1.0L / (2.0L * x) : 2.0L / x;
    cir_.paswo[p] = high_pass ? 1.0L / std::fabs(x) : std::fabs(x);
    cir_.icoup[p] = p + 2;
    cir_.icoup[p + 2] = -p;
    cir_.icoup[p + 1] = 0;
}

bool synthesis_run::all_pass_sections()
{
    proto_zero_count_ = 0;
    if (itype >= 4) proto_zero_count_ = gprzero.or;
    if (zwork_.param.itype == 2 || zwork_.param.itype == 3) proto_zero_count_ = zerosor();
    if (zwork_.param.itype == 7) proto_zero_count_ = gprzero.or;
    cir_.lzig = 0;
    cir_.param.alpas = cir_.nele == 0;
    group_count_ = 0;
    // A root on the imaginary axis has no section at all: its Q is infinite. The rule checks let
    // roots a hair's breadth left of the axis through; they are on it as well.
    for (int i = 1; i <= allzero.or; ++i)
        if (allzero.root[i].re <= 0.0L)
            return refuse(failure_level::C, "Error!", "Lumped Circuits Require all All Pass Poles",
                          "To Be Left of The Imaginary Axis.");
    int band_pos = 2 * cir_.nele;
    for (int i = 1; i <= allzero.or; ++i) {
        const complexl z = allzero.root[i];
        if (bpass || bstop) {
            // The root through the band transformation: the two roots of s^2 - w s + 1, each a
            // second-order section beyond the positions the ladder's band image will fill.
            const complexl w = bpass ? z * (bw / cutfr) : complexl(bw / cutfr, 0.0L) / z;
            const complexl r = sqrt(w * w - complexl(4.0L, 0.0L));
            complexl u1 = (w + r) / 2.0L;
            complexl u2 = (w - r) / 2.0L;
            u1.im = std::fabs(u1.im);
            u2.im = std::fabs(u2.im);
            for (int section = 0; section < (z.im == 0.0L ? 1 : 2); ++section) {
                const complexl u = section == 0 ? u2 : u1;
                band_pos += 3;
                if (band_pos > max_ladder_positions)
                    return refuse(failure_level::C, "Error!", "Filter Circuit", "Is Too Large to Synthesize");
                if (!second_order_section(u, 1.01L, band_pos - 2)) return refuse_design(failure_level::C);
                ++group_count_;
            }
            continue;
        }
        // Low pass and high pass (the second-order sections of a high pass from 1/z); the low-pass
        // flag is tested first.
        if (!lopas && !hipas) continue;
        if (cir_.nele + 3 > max_ladder_positions)
            return refuse(failure_level::C, "Error!", "Filter Circuit", "Is Too Large to Synthesize");
        if (z.im == 0.0L)
            first_order_section(z.re, cir_.nele + 1, !lopas);
        else if (!second_order_section(hipas ? complexl(1.0L, 0.0L) / z : z, 1.05L, cir_.nele + 1))
            return refuse_design(failure_level::C);
        cir_.nele += 3;
        ++group_count_;
    }
    // The extraction band.
    synth_bw = bw;
    synth_w0 = cutfr;
    const ::param& p = cir_.param;
    if (dist_terminations && norderhi == 0 && (bpass || bstop) && !(p.bstop && p.Tcoup)) {
        const bool comb = p.Tcomb || (bstop && p.Tstub);
        if (comb && p.Tseg && bpass && !p.Tcoup) {
            synth_w0 = (static_cast<long double>(bw1) + bw2) * 0.5L;
            synth_bw = synth_w0 * bw / bw1;
        } else if (comb && !p.Tcoup) {
            synth_w0 = (static_cast<long double>(bw1) + bw2) * 0.5L;
            synth_bw = ((synth_w0 / cutfr - 1.0L) * 2.0L + 1.0L) * bw;
        } else {
            const double half_pi = std::numbers::pi / 2.0;
            const long double R = bw1 * std::tan(half_pi * bw2 / Tnull) / std::tan(half_pi * bw1 / Tnull);
            if (R >= bw1) {
                synth_bw = R - bw1;
                synth_w0 = sqrtl_safe(R * bw1);
            }
        }
    }
    return true;
}

// ---- element frequency transformation ---------------------------------------------------------

bool synthesis_run::frequency_transformation()
{
    const int n = cir_.nele;
    const long double f0 = cutfr;
    const long double B = synth_bw;
    const long double w0 = synth_w0;
    const bool split_band = zin_.param.norderhi != 0 && !zin_.param.lopas && !zin_.param.hipas;
    // One of the three positions of an all-pass section.
    auto attached = [&](int k) { return k >= 1 && cir_.lpas[k] && !cir_.lquadpas[k]; };
    auto in_section = [&](int i) { return attached(i) || attached(i - 1) || attached(i - 2); };
    // Plain scaling to the design frequency.
    auto scale = [&](int i) {
        if (cir_.lpas[i]) cir_.passiz[i] /= f0;
        if (cir_.typ[i] == circuit::compound) {
            cir_.tl[i] /= f0;
            cir_.tc[i] /= f0;
            if (cir_.ltank2[i]) {
                cir_.tl2[i] /= f0;
                cir_.tc2[i] /= f0;
            }
        } else {
            cir_.siz[i] /= f0;
        }
    };
    set_check_reference(f0, w0, B, split_band);
    int m = proto_zero_count_;
    for (int i = n; i >= 1; --i) {
        if (lopas || (hipas && in_section(i))) {
            // (The all-pass sections of a high pass are in their final form: only scaled.)
            scale(i);
        } else if (hipas) {
            // Inductors become capacitors and capacitors inductors of the inverted value; in a
            // tank the inductance and the capacitance change places, inverted.
            if (cir_.lquadpas[i]) {
                cir_.pastyp[i] = cir_.pastyp[i] == circuit::inductor ? circuit::capacitor : circuit::inductor;
                cir_.passiz[i] = 1.0L / (cir_.passiz[i] * f0);
            } else if (cir_.lpas[i]) {
                cir_.passiz[i] /= f0;
            }
            const bool tank = cir_.typ[i] == circuit::compound;
            if (tank ? cir_.tc[i] == 0.0L : cir_.siz[i] == 0.0L) {
                // A zero value has no inverse: the run ends without a notice.
                cir_.val = dual_.val = 0;
                restore_saved_values();
                return false;
            }
            if (tank) {
                const long double L = cir_.tl[i];
                cir_.tl[i] = 1.0L / (cir_.tc[i] * f0);
                cir_.tc[i] = 1.0L / (L * f0);
                if (cir_.ltank2[i]) {
                    const long double L2 = cir_.tl2[i];
                    cir_.tl2[i] = 1.0L / (cir_.tc2[i] * f0);
                    cir_.tc2[i] = 1.0L / (L2 * f0);
                }
            } else {
                cir_.typ[i] = cir_.typ[i] == circuit::inductor ? circuit::capacitor : circuit::inductor;
                cir_.siz[i] = 1.0L / (cir_.siz[i] * f0);
            }
        } else if (bpass && !cir_.lzig && !split_band) {
            // A series inductor becomes a series resonator, a shunt capacitor a shunt tank.
            const std::uint8_t kind = cir_.typ[i];
            if (kind == circuit::compound) {
                // A shunt tank above another tank or a resonator pair stays whole.
                const bool split_allowed = cir_.ori[i] != circuit::shunt || i == 1 ||
                                           (cir_.typ[i - 1] != circuit::compound && cir_.ires[i - 1] == 0);
                if (!convert_compound(i, 2 * i - 1, band_image::pass, split_allowed)) return false;
            } else if (kind == circuit::inductor || kind == circuit::capacitor) {
                const std::uint8_t o = kind == circuit::inductor ? circuit::series : circuit::shunt;
                const long double v = cir_.siz[i];
                cir_.typ[2 * i] = kind;
                cir_.ori[2 * i] = o;
                cir_.siz[2 * i] = v / B;
                cir_.typ[2 * i - 1] = kind == circuit::inductor ? circuit::capacitor : circuit::inductor;
                cir_.ori[2 * i - 1] = o;
                cir_.siz[2 * i - 1] = 1.0L / (w0 * w0 * cir_.siz[2 * i]);
                cir_.ires[2 * i - 1] = 1;
                cir_.ires[2 * i] = -1;
            }
        } else if (bstop && !cir_.lzig) {
            // A series inductor becomes a parallel tank in the series arm, a shunt capacitor a
            // series resonator as the shunt branch.
            const int j = i + m;
            const std::uint8_t kind = cir_.typ[i];
            if (kind == circuit::compound) {
                if (!convert_compound(i, j - 1, band_image::stop, true)) return false;
                --m;
            } else if (kind == circuit::inductor || kind == circuit::capacitor) {
                const long double v = cir_.siz[i];
                cir_.typ[j] = circuit::compound;
                cir_.ori[j] = kind == circuit::inductor ? circuit::series : circuit::shunt;
                if (v == 0.0L) {
                    cir_.tl[j] = cir_.tc[j] = 0;
                } else if (kind == circuit::inductor) {
                    cir_.tc[j] = 1.0L / (v * B);
                    cir_.tl[j] = 1.0L / (w0 * w0 * cir_.tc[j]);
                } else {
                    cir_.tl[j] = 1.0L / (v * B);
                    cir_.tc[j] = 1.0L / (w0 * w0 * cir_.tl[j]);
                }
                cir_.ltank2[j] = 0;
            }
        } else {
            scale(i);
        }
    }
    const int ladder_len = bstop ? n + proto_zero_count_ : (cir_.lzig ? n : 2 * n);
    return place_sections(ladder_len);
}

// The band image of the compound at position i in `lower` and the position above it; a split
// without usable sections ends the run with "Unable to Compute Desired Filter".
bool synthesis_run::convert_compound(int i, int lower, band_image cls, bool split_allowed)
{
    switch (convert_band_compound(cir_, i, lower, cls, synth_bw, synth_w0, split_allowed)) {
    case band_compound_result::done:
        return true;
    case band_compound_result::split_failed:
        break;
    }
    return refuse_design(failure_level::C);
}

// The element count over the transformed ladder (the all-pass sections are not built here).
bool synthesis_run::place_sections(int ladder_len)
{
    const int count0 = cir_.nele;
    if (bpass && zin_.param.norderhi == 0) {
        cir_.nele = ladder_len + 3 * group_count_;
        if (cir_.nele > max_ladder_positions)
            return refuse(failure_level::C, "Error!", "Filter Circuit", "Is Too Large to Synthesize");
    } else if (bstop) {
        cir_.nele = ladder_len;
    }
    for (int k = cir_.nele; k >= 1; --k) cir_.newele[k] = 0;
    // The band-stop sections move next to the ladder, their coupling links with them.
    if (bstop && !cir_.lzig && zin_.param.norderhi == 0 && group_count_ > 0) {
        if (cir_.nele + 3 * group_count_ > max_ladder_positions)
            return refuse(failure_level::C, "Error!", "Filter Circuit", "Is Too Large to Synthesize");
        for (int j = 1; j <= 3 * group_count_; ++j) {
            const int d = cir_.nele + j;
            const int from = 2 * count0 + j;
            cir_.typ[d] = cir_.typ[from];
            cir_.ori[d] = cir_.ori[from];
            cir_.tc[d] = cir_.tc[from];
            cir_.siz[d] = cir_.siz[from];
            cir_.tl[d] = cir_.tl[from];
            cir_.lpas[d] = cir_.lpas[from];
            cir_.pastyp[d] = cir_.pastyp[from];
            cir_.passiz[d] = cir_.passiz[from];
            cir_.paswo[d] = cir_.paswo[from];
            const int link = cir_.icoup[from];
            cir_.icoup[d] = link > 0 ? link - (from - d) : link < 0 ? link - (d - from) : 0;
        }
        cir_.nele += 3 * group_count_;
    }
    // The band sections' values to the design frequency.
    if (bpass || bstop) {
        int hi = ladder_len + 3 * group_count_;
        for (int k = ladder_len + 1; k <= hi && k < circuit::positions; ++k) {
            if (cir_.lpas[k] && cir_.pastyp[k] != circuit::resistor) {
                cir_.passiz[k] /= cutfr;
                hi = std::max(hi, k + 2);
            }
            if (cir_.typ[k] == circuit::compound) {
                cir_.tc[k] /= cutfr;
                cir_.tl[k] /= cutfr;
            } else if (cir_.typ[k] != circuit::resistor) {
                cir_.siz[k] /= cutfr;
            }
        }
    }
    // The attached elements take the design frequency as their reference.
    for (int k = 1; k <= cir_.nele - 2; ++k)
        if (cir_.lpas[k]) cir_.wo[k] = cir_.wo[k + 2] = cir_.paswo[k] = cutfr;
    // Sections of the second all-pass set, in every class, appended as they are (no high-pass
    // inversion, no band transformation): a root on the imaginary axis gets none, and only the
    // sections actually added are counted.
    for (int i = 1; i <= gsallzero.or; ++i) {
        const complexl g = gsallzero.root[i];
        if (g.re == 0.0L) continue;
        if (cir_.nele + 3 > max_ladder_positions)
            return refuse(failure_level::C, "Error!", "Filter Circuit", "Is Too Large to Synthesize");
        if (g.im == 0.0L)
            first_order_section(g.re, cir_.nele + 1);
        else if (!second_order_section(g, 1.05L, cir_.nele + 1))
            return refuse_design(failure_level::C);
        cir_.nele += 3;
        ++group_count_;
    }
    return true;
}

}  // namespace ladder_run
