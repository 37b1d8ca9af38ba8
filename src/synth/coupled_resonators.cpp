// The coupled-resonator band-pass forms of a low-pass prototype ladder: resonator and
// coupling values from the prototype's element table, the layout of the first form, the three
// derived forms, their de-normalisation to the load level and centre frequency, and the
// termination transforms that move their source resistance to the specified one.
//
// In filter terms: with the prototype values g0..g(n+1) and the fractional bandwidth w, each
// of the n resonators gets a susceptance slope A_i, neighbouring resonators are coupled through
// admittance inverters B = w sqrt(A_i A_(i+1) / (g_i g_(i+1))), and each inverter is a series
// capacitor whose negative shunt parts are taken out of the neighbouring resonator
// capacitors. Values are normalised (centre frequency 1, load level 1) until the forms are
// de-normalised.

#include "synth/coupled_resonators.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "circuit/open_load.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"
#include "synth/tail_append.h"

namespace {

using form_set = std::array<circuit*, 4>;

constexpr long double half_pi = 1.57079632679489661923132169163975144L;

coupled_form_failure& failure_of_last_layout()
{
    static coupled_form_failure f = coupled_form_failure::none;
    return f;
}

// The layout stops for `why`.
bool fail(coupled_form_failure why)
{
    failure_of_last_layout() = why;
    return false;
}

// Every form marked as holding no ladder.
bool fail_marked(const form_set& forms, coupled_form_failure why)
{
    for (circuit* f : forms)
        f->nele = -1;
    return fail(why);
}

void put_element(circuit& c, int i, std::uint8_t kind, std::uint8_t orientation, long double v)
{
    c.typ[i] = kind;
    c.ori[i] = orientation;
    c.siz[i] = v;
}

// The working values of one synthesis that the later stages read.
struct resonator_design {
    int n = 0;            // resonators
    int variant = 0;      // 0 no end couplings, 1 end couplings, 2 as 1 with end rewrite
    long double b = 0;    // the resonator value set by the user (after the level correction)
    long double K = 0;    // specified source resistance
    long double L = 0;    // specified load resistance
    bool lamatchz = false;
};

// Checks, terminations, band, resonator and coupling values, and the layout of form1 (the
// shunt resonators coupled by series capacitors). False when the design cannot take the
// forms, with the forms marked empty where the failure says so.
bool lay_out_first_form(circuit& proto, const form_set& forms, double set_value, int v,
                        resonator_design& out)
{
    circuit& form1 = *forms[0];
    circuit& form2 = *forms[1];
    const param& d = proto.param;
    for (circuit* f : forms)
        f->val = 0;
    failure_of_last_layout() = coupled_form_failure::none;
    if (d.norderhi > 0 || d.diplex || d.diplex2 || !d.bpass)
        return fail_marked(forms, coupled_form_failure::outside);
    const int n = std::abs(proto.Gn);
    // A compound element (the table's -1) realises a transmission zero: the forms are laid out
    // from the shunt resonators of an all-pole prototype only.
    for (int i = 1; i <= std::min(n, circuit::group_size - 1); ++i)
        if (proto.Gx[i] < 0.0)
            return fail_marked(forms, coupled_form_failure::outside);
    if (d.prg == 0.0)
        return fail_marked(forms, coupled_form_failure::ideal_source);
    // 3n + 1 positions must fit into a ladder, and the first and last resonators must differ.
    if (n < 2 || n > max_coupled_resonators)
        return fail_marked(forms, coupled_form_failure::resonator_count);

    const long double entry_rgequ1 = form1.rgequ;
    const long double entry_rgequ2 = form2.rgequ;
    // The copies are not valid forms until every value has been laid out: a failure on the way
    // must not leave the prototype's valid mark on them.
    for (circuit* f : forms) {
        const long double keep = f->rgequ;
        *f = proto;
        f->rgequ = keep;
        f->val = 0;
    }

    long double R = (d.lamatchz || d.ltrans) ? proto.rg : proto.rgorg;
    if (R == 0.0L && proto.rg != 0.0L)
        R = proto.rg;
    for (circuit* f : forms)
        f->rg = R;
    const long double V = v != 0 ? entry_rgequ2 : entry_rgequ1;

    const bool lossy = d.qcap != 0.0 || d.qind != 0.0 || d.rscap != 0.0 || d.rsind != 0.0 ||
                       d.rpcap != 0.0 || d.rpind != 0.0;
    for (circuit* f : forms) {
        f->rzig = 1;
        f->lequalind = d.norder > 3 ? 1 : 0;
        f->rescheck = 1;
        f->lres = f->lares = lossy ? 1 : 0;
    }

    form1.npas = 0;
    for (int i = 0; i < circuit::positions; ++i)
        form1.lpas[i] = 0;
    const int N = v == 0 ? 3 * n - 1 : 3 * n + 1;
    form1.nele = N;
    // The positions are laid out anew: links and marks the prototype's elements carried there
    // (coupled pairs, balanced twins, second tanks, groups) do not belong to the new elements.
    for (int i = 1; i <= N; ++i) {
        form1.icoup[i] = 0;
        form1.ires[i] = 0;
        form1.lbal[i] = form1.lbal2[i] = 0;
        form1.ltank2[i] = 0;
        form1.lquadpas[i] = 0;
        form1.ipas[i] = form1.icr[i] = 0;
    }
    form1.lsym = ((d.itype == 2 || d.itype == 3) && nearly_equal(form1.rg, form1.rl, 1e-5)) ? 1 : 0;

    long double BW = d.bw;
    long double F0 = d.cutfr;
    if (d.ltrans) {
        const long double t = d.bw1 * std::tan(half_pi * d.bw2 / d.Tnull) /
                              std::tan(half_pi * d.bw1 / d.Tnull);
        BW = t - d.bw1;
        // A negative mapped band fails; so does one that the mapping cannot give (no finite
        // value, e.g. without a line-frequency scale).
        if (!(BW >= 0.0L) || !std::isfinite(BW))
            return fail(coupled_form_failure::no_value);
        F0 = std::sqrt(t * d.bw1);
    }
    if (d.prl == 0.0)
        return fail(coupled_form_failure::open_load);
    // Without a load or a source resistance the end resonators have no termination to be
    // loaded by: the design is one the transform does not take (an open load is built for a
    // load 1e15 times the source, which would leave the load end unloaded all the same).
    if (calvera::loads::taken_as_open_load(d.prg, d.prl))
        return fail_marked(forms, coupled_form_failure::open_load);
    if (R == 0.0L)
        return fail_marked(forms, coupled_form_failure::ideal_source);
    if (proto.rl == 0.0L || calvera::loads::taken_as_open_load(R, proto.rl))
        return fail_marked(forms, coupled_form_failure::open_load);

    long double b = set_value;
    long double R1 = proto.rgorg;
    if (R1 == 0.0L && proto.rg != 0.0L)
        R1 = proto.rg;
    if (d.ltrans) {
        R1 = proto.rg;
    } else if (d.lamatchz) {
        if (!matchz_offered || d.evenor || v == 0)
            R1 = d.prl;
        else if (b > 0.0L)
            R1 = V;
    }

    const long double w = F0 == 0.0L ? 0.0L : BW / F0;

    // Without "Match Impedance" the forms keep the prototype's own source resistance: the
    // resonator and coupling values above are those of that termination, and a source
    // mirrored about the load would detune the end resonators (the forms would lose the
    // prototype's response for a source below the load).
    if (d.lamatchz && matchz_offered && !d.evenor) {
        for (circuit* f : forms)
            if (f->rl > f->rg && f->rg != 0.0L)
                f->rg = f->rl * f->rl / f->rg;
    }
    // q is the squared source resistance (over the load) that the end coupling of the shunt
    // resonator ladder with a coupling capacitor at each end works into. That ladder is the
    // prototype's dual when the prototype starts with a shunt element, so it sees the inverse
    // of the prototype's ratio R1 / rl, otherwise the ratio itself. (For the prototypes with
    // their natural ratio, the even-order Chebyshev ones, this is the smaller of r^2 and
    // 1 / r^2 for even orders; an odd order between unequal terminations needs the
    // orientation, not the parity, to pick the side.)
    const long double ratio = R1 / proto.rl;
    const long double q = proto.ori[1] == circuit::shunt ? 1.0L / (ratio * ratio) : ratio * ratio;

    std::array<long double, max_coupled_resonators + 2> g{};
    for (int i = 0; i <= n + 1; ++i)
        g[i] = proto.Gx[i];
    for (int i = 1; i <= n; ++i)
        if (g[i] == 0.0L)
            return fail_marked(forms, coupled_form_failure::no_value);

    const long double K = dist_terminations ? static_cast<long double>(d.TRg) : d.prg;
    const long double L = dist_terminations ? static_cast<long double>(d.TRl) : d.prl;

    if (b > 0.0L) {
        if (d.lamatchz) {
            if (!nearly_equal(form1.rl, K, 1e-9)) {
                const long double rl = form1.rl;
                long double M = sqrt_abs(K / rl);
                if (d.itype == 3 && d.norder % 2 == 0) {
                    if ((d.prg < d.prl) == (proto.ori[1] == circuit::shunt))
                        M = sqrt_abs(K * V / (rl * rl));
                    else
                        M = sqrt_abs(K / V);
                }
                const int s = L < K ? 1 : 0;
                if ((s != v) == (d.norder % 2 == 1))
                    b /= M;
                else
                    b *= M;
            }
        } else {
            const long double rg1 = form1.rg;
            const long double T = v != 0 ? sqrt_abs(rg1 / K) : sqrt_abs(K / rg1);
            if (!nearly_equal(K, rg1, 1e-9) && !nearly_equal(K, form1.rl * form1.rl / rg1, 1e-9))
                b *= T;
        }
    }

    std::array<long double, max_coupled_resonators + 2> A{};
    std::array<long double, max_coupled_resonators + 2> B{};
    long double Av = 1.0L;
    if (v != 0) {
        Av = b > 0.0L ? b : 1.0L;
        for (int i = 1; i <= n; ++i)
            A[i] = Av;
    } else {
        if (w == 0.0L)
            return fail(coupled_form_failure::no_value);
        A[1] = g[1] / w;
        A[n] = g[n] / w;
        if (b > 0.0L) {
            Av = b;
        } else {
            if (A[1] * A[n] <= 0.0L)
                return fail_marked(forms, coupled_form_failure::no_value);
            Av = std::sqrt(A[1] * A[n]);
        }
        for (int i = 2; i < n; ++i)
            A[i] = Av;
    }

    proto.Cr = set_value;
    for (circuit* f : forms)
        f->Cr = set_value;

    B[1] = w * A[1] / g[1];
    for (int i = 1; i <= n - 1; ++i) {
        const long double P = A[i] * A[i + 1] / (g[i] * g[i + 1]);
        if (P <= 0.0L)
            return fail_marked(forms, coupled_form_failure::no_value);
        B[i + 1] = w * std::sqrt(P);
    }
    B[n + 1] = w * A[n] / g[n];

    circuit& c = form1;
    constexpr std::uint8_t C = circuit::capacitor;
    constexpr std::uint8_t Ld = circuit::inductor;
    constexpr std::uint8_t ser = circuit::series;
    constexpr std::uint8_t sh = circuit::shunt;
    if (v != 0) {
        long double T = 1.0L - B[1] * q;
        if (T == 0.0L)
            return fail_marked(forms, coupled_form_failure::end_coupling);
        long double P = B[1] / T;
        if (P <= 0.0L)
            return fail_marked(forms, coupled_form_failure::end_coupling);
        put_element(c, 1, C, ser, std::sqrt(P));
        for (int k = 4; k <= N - 1; k += 3)
            put_element(c, k, C, ser, B[k / 3 + 1]);
        T = 1.0L - B[n + 1];
        if (T == 0.0L)
            return fail_marked(forms, coupled_form_failure::end_coupling);
        P = B[n + 1] / T;
        if (P <= 0.0L)
            return fail_marked(forms, coupled_form_failure::end_coupling);
        put_element(c, N, C, ser, std::sqrt(P));

        long double X = c.siz[1];
        put_element(c, 2, C, sh, A[1] - X / (1.0L + q * X * X) - c.siz[4]);
        put_element(c, 3, Ld, sh, 1.0L / A[1]);
        if (c.siz[2] <= 0.0L || c.siz[3] <= 0.0L)
            return fail_marked(forms, coupled_form_failure::negative_resonator);
        for (int k = 5; k <= N - 4; k += 3) {
            const int j = k / 3;
            put_element(c, k, C, sh, Av - B[j + 1] - B[j + 2]);
            if (c.siz[k] <= 0.0L)
                return fail_marked(forms, coupled_form_failure::negative_resonator);
            put_element(c, k + 1, Ld, sh, 1.0L / Av);
        }
        X = c.siz[N];
        put_element(c, N - 2, C, sh, A[n] - c.siz[N - 3] - X / (1.0L + X * X));
        put_element(c, N - 1, Ld, sh, 1.0L / A[n]);
        if (c.siz[N - 2] <= 0.0L || c.siz[N - 1] <= 0.0L)
            return fail_marked(forms, coupled_form_failure::negative_resonator);
    } else {
        for (int k = 3; k <= N - 2; k += 3)
            put_element(c, k, C, ser, B[k / 3 + 1]);
        put_element(c, 1, C, sh, A[1] - c.siz[3]);
        put_element(c, 2, Ld, sh, 1.0L / A[1]);
        if (c.siz[1] <= 0.0L || c.siz[2] <= 0.0L)
            return fail_marked(forms, coupled_form_failure::negative_resonator);
        for (int k = 4; k <= N - 3; k += 3) {
            const int j = (k + 2) / 3;
            put_element(c, k, C, sh, A[j] - c.siz[k - 1] - c.siz[k + 2]);
            if (c.siz[k] <= 0.0L)
                return fail_marked(forms, coupled_form_failure::negative_resonator);
            put_element(c, k + 1, Ld, sh, 1.0L / A[j]);
        }
        put_element(c, N - 1, C, sh, A[n] - c.siz[N - 2]);
        put_element(c, N, Ld, sh, 1.0L / A[n]);
        if (c.siz[N - 1] <= 0.0L || c.siz[N] <= 0.0L)
            return fail(coupled_form_failure::negative_resonator);
    }
    c.resfil = 1;

    out.n = n;
    out.variant = v;
    out.b = b;
    out.K = K;
    out.L = L;
    out.lamatchz = d.lamatchz != 0;
    return true;
}

// The element at i of `to` becomes the other orientation of the one at i of `from`, with the
// reciprocal normalised value; kinds stay.
void alternate_orientation(circuit& to, const circuit& from)
{
    for (int i = 1; i <= std::min(to.nele, circuit::max_elements); ++i) {
        to.ori[i] = from.ori[i] == circuit::series ? circuit::shunt : circuit::series;
        to.siz[i] = 1.0L / from.siz[i];
    }
}

// The form turned end for end (its element table count kept) and scaled by s.
void mirror_and_scale(circuit& f, long double s)
{
    const std::int32_t gn = f.Gn;
    const circuit source = f;
    f.reverse_from(source, false);
    f.Gn = gn;
    f.rg *= s;
    f.rl *= s;
    for (int i = 1; i <= std::min(f.nele, circuit::max_elements); ++i) {
        if (f.typ[i] == circuit::inductor)
            f.siz[i] *= s;
        else if (f.typ[i] == circuit::capacitor)
            f.siz[i] /= s;
        else if (f.typ[i] == circuit::compound) {
            f.tl[i] *= s;
            f.tc[i] /= s;
        }
    }
}

// The other three forms, de-normalisation, resonator pairs and the all-pass tail. False when
// the routine ends here (a distributed design): the forms keep the load level they have.
bool derive_forms(circuit& proto, const form_set& forms, const resonator_design& rd)
{
    circuit& form1 = *forms[0];
    circuit& form2 = *forms[1];
    circuit& form3 = *forms[2];
    circuit& form4 = *forms[3];

    form2 = form1;
    if (form2.rg != form2.rl && form2.rg != 0.0L)
        form2.rg = form2.rl * form2.rl / form2.rg;
    if (form1.ori[1] == proto.ori1) {
        alternate_orientation(form2, form1);
    } else {
        alternate_orientation(form1, form2);
    }

    const long double K = rd.K, L = rd.L;
    if (!nearly_equal(K, L, 1e-9) && K != 0.0L && L != 0.0L && !rd.lamatchz) {
        for (circuit* f : {&form1, &form2})
            if ((K < L) != (f->rg < f->rl))
                mirror_and_scale(*f, K / L);
    }

    form3 = form1;
    form4 = form2;
    for (int i = 1; i <= std::min(form3.nele, circuit::max_elements); ++i) {
        for (circuit* f : {&form4, &form3}) {
            if (f->typ[i] == circuit::inductor)
                f->typ[i] = circuit::capacitor;
            else if (f->typ[i] == circuit::capacitor)
                f->typ[i] = circuit::inductor;
            f->siz[i] = 1.0L / f->siz[i];
        }
    }

    const int count = std::min(form1.nele, circuit::max_elements);
    const long double cut = proto.param.cutfr;
    for (int i = 1; i <= count; ++i) {
        for (circuit* f : forms) {
            f->wo[i] = cut;
            if (f->typ[i] == circuit::inductor)
                f->siz[i] *= proto.rl;
            else if (f->typ[i] == circuit::capacitor)
                f->siz[i] /= proto.rl;
            f->ires[i] = 0;
        }
    }
    for (int i = 1; i < count; ++i) {
        for (circuit* f : forms) {
            if (f->ori[i] == f->ori[i + 1] && f->typ[i] != f->typ[i + 1] &&
                f->typ[i] != circuit::resistor && f->typ[i + 1] != circuit::resistor) {
                f->ires[i] = 1;
                f->ires[i + 1] = -1;
            }
        }
    }
    for (int i = 1; i <= count; ++i) {
        if (form1.ires[i] == 1) {
            for (circuit* f : forms) {
                const long double z = sqrt_abs(f->siz[i] * f->siz[i + 1]);
                f->wo[i] = f->wo[i + 1] = z == 0.0L ? cut : cut / z;
            }
        }
        for (circuit* f : forms)
            f->siz[i] /= cut;
    }
    for (circuit* f : forms)
        f->val = 1;

    // The prototype's all-pass sections follow the resonators in every form.
    std::array<circuit*, tail_target_count> places{};
    for (int k = 0; k < 4; ++k)
        places[k] = forms[k];
    append_circuit_tail(proto, places, proto.nele - 3 * proto.npas + 1);

    for (circuit* f : forms)
        f->lserfirst = f->ori[1] == circuit::series ? 1 : 0;
    return !dist_terminations;
}

// The end-transformation pattern at coupling position p: resonator partners swapped so that
// the coupling element meets like elements, a level transformation by f, the swaps undone.
struct end_swap {
    bool before = false;
    bool after = false;
};

end_swap bring_like_neighbours(circuit& c, int p)
{
    end_swap e;
    if (c.is_position(p - 1) && c.typ[p - 1] != c.typ[p]) {
        e.before = true;
        c.swap_with_neighbour(p - 1);
    }
    if (c.is_position(p + 1) && c.typ[p + 1] != c.typ[p]) {
        e.after = true;
        c.swap_with_neighbour(p + 1);
    }
    return e;
}

void undo_swaps(circuit& c, int p, end_swap e)
{
    if (e.before)
        c.swap_with_neighbour(p - 1);
    if (e.after)
        c.swap_with_neighbour(p + 1);
}

// The pattern on a pair of forms, as the two ends of a variant-0 form are transformed: both
// swaps first, then both transformations, then both undos.
void transform_pair_at(circuit& a, long double fa, circuit& b, long double fb, int p)
{
    const end_swap ea = bring_like_neighbours(a, p);
    const end_swap eb = bring_like_neighbours(b, p);
    int pa = p, pb = p;
    a.apply_impedance_transform(fa, pa, 0);
    b.apply_impedance_transform(fb, pb, 0);
    undo_swaps(a, p, ea);
    undo_swaps(b, p, eb);
}

// One end transformation of a single ladder at p by f.
void transform_at(circuit& c, long double f, int p)
{
    const end_swap e = bring_like_neighbours(c, p);
    int q = p;
    c.apply_impedance_transform(f, q, 0);
    undo_swaps(c, p, e);
}

// Load level, source resistance and the end transformations.
void terminate_forms(const form_set& forms, const resonator_design& rd)
{
    circuit& form1 = *forms[0];
    for (circuit* f : forms) {
        const long double prl = f->param.prl;
        f->rescale_range(prl, -1, f->collapsed_element_count());
        f->rl = prl;
    }
    for (circuit* f : forms) {
        if (rd.lamatchz && rd.b > 0.0L)
            f->rg = f->rgequ;
        else
            f->rgequ = f->rg;
    }

    const param& d = form1.param;
    const bool differs = !nearly_equal_mixed(form1.rg, d.prg, 1e-9);
    if (differs && rd.variant == 0) {
        std::array<long double, 4> f{};
        for (int k = 0; k < 4; ++k)
            f[k] = std::pow(absl(forms[k]->param.prg / forms[k]->rg), 0.25L);
        transform_pair_at(*forms[0], f[0], *forms[1], f[1], 3);
        transform_pair_at(*forms[2], f[2], *forms[3], f[3], 3);
        const int m = form1.collapsed_element_count();
        transform_pair_at(*forms[0], f[0], *forms[1], f[1], m - 2);
        transform_pair_at(*forms[2], f[2], *forms[3], f[3], m - 2);
        if (rd.b <= 0.0L && d.itype == 3 && d.prg == d.prl && d.norder % 2 == 0) {
            for (circuit* c : forms)
                c->equalize_end_resonators();
            for (circuit* c : forms)
                c->lsym = 1;
        }
    } else if (differs) {
        for (circuit* c : forms)
            c->transform_end_levels();
    }

    if (rd.variant == 2)
        for (circuit* c : forms)
            c->apply_end_transforms();
    for (circuit* c : forms)
        c->regroup_elements();
    if (rd.b < 0.0L)
        for (circuit* c : forms)
            c->Cr = -1.0;
    if (d.itype == 3 && nearly_equal_mixed(form1.rg, d.prg, 1e-5) &&
        nearly_equal_mixed(form1.rg, d.prl, 1e-5) && rd.variant == 0)
        for (circuit* c : forms)
            c->lsym = 1;
    for (circuit* c : forms) {
        c->lequalind = 0;
        c->rzig = 0;
    }
}

}  // namespace

coupled_form_failure last_coupled_form_failure()
{
    return failure_of_last_layout();
}

bool synthesize_coupled_resonators(circuit& proto, circuit& form1, circuit& form2,
                                   circuit& form3, circuit& form4, double set_value,
                                   int variant)
{
    const form_set forms{&form1, &form2, &form3, &form4};
    resonator_design rd;
    if (!lay_out_first_form(proto, forms, set_value, variant, rd))
        return false;
    if (!derive_forms(proto, forms, rd))
        return true;
    terminate_forms(forms, rd);
    return true;
}

void circuit::transform_end_levels()
{
    const long double f = powl_signed(absl(param.prg / rg), 0.25L);
    transform_at(*this, f, 4);
    const int m = collapsed_element_count();
    transform_at(*this, f, m - 3);
}

void circuit::equalize_end_resonators()
{
    const auto ratio = [this](int p, int a, int b) {
        // A capacitor now at the coupling position: the inductors at a and b meet.
        return typ[p] == capacitor ? sqrt_abs(siz[a] / siz[b]) : sqrt_abs(siz[b] / siz[a]);
    };
    int m = collapsed_element_count();
    {
        const int p = m - 2;
        const end_swap e = bring_like_neighbours(*this, p);
        int q = p;
        apply_impedance_transform(ratio(p, m, m - 4), q, 0);
        undo_swaps(*this, p, e);
    }
    {
        const int p = 3;
        const end_swap e = bring_like_neighbours(*this, p);
        int q = p;
        apply_impedance_transform(ratio(p, 5, 1), q, 0);
        undo_swaps(*this, p, e);
    }
    m = collapsed_element_count();
    rescale_range(param.prl, -1, m);
    rl = param.prl;
    regroup_elements();
}
