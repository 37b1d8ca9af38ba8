// The ladder set-up of "Leap Frog" and "GIC Ladder": runs the passive synthesis with the
// terminations the simulation needs (doubly terminated, source only or load only), checks that
// the ladder can be simulated, and copies it into the circuit: for a leap frog the normalised
// element table and the terminations, for a GIC ladder one stage per ladder position with its
// element sizes, and in both the delay-equaliser stages behind the chain.
//
// The design state the set-up changes for the passive run (terminations, part losses, the
// complex-termination option, the two termination edits and the quiet flag) is saved first and
// put back on every way out, refusals and exceptions included, so that a failing set-up never
// leaves the user's design altered.

#include <algorithm>
#include <memory>
#include <string>

#include "active/active_synthesis.h"
#include "active/active_synthesis_controls.h"
#include "active/stage_support.h"
#include "approx/main_window_controls.h"
#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"
#include "numeric/notice.h"
#include "platform/handler_guard.h"
#include "synth/ladder_synthesis.h"
#include "synth/synthesis_controls.h"

namespace {

constexpr int variant_count = 18;

// The work records: the two ladders, the eighteen variant ladders and the cascade copy, built on
// first use and kept for the life of the process.
struct ladder_work {
    circuit A;
    circuit B;
    circuit V[variant_count];
    polyml cascade_copy;
};

ladder_work& work()
{
    static const std::unique_ptr<ladder_work> w = std::make_unique<ladder_work>();
    return *w;
}

bool checked(const TCheckBox* box) { return box != nullptr && box->Checked(); }

// The design state the passive run is given for the simulation, saved and put back whatever way
// the set-up ends.
class design_state_guard {
public:
    design_state_guard()
        : rg_(rgvalue), rl_(rlvalue), losses_{qind, qcap, rsind, rscap, rpind, rpcap}, quiet_(quiet_synthesis),
          ladder_(active_ladder_mode), hold_(gs_hold)
    {
        TCheckBox* complex = synthesis_controls.ComplexCir;
        complex_ = checked(complex);
        if (main_controls.GenResistor != nullptr) source_text_ = main_controls.GenResistor->Text();
        if (main_controls.LoadResistor != nullptr) load_text_ = main_controls.LoadResistor->Text();
    }
    ~design_state_guard()
    {
        // The edits first: their handlers may store their values, which the saved ones replace.
        if (main_controls.GenResistor != nullptr) main_controls.GenResistor->SetText(source_text_);
        if (main_controls.LoadResistor != nullptr) main_controls.LoadResistor->SetText(load_text_);
        set_complex(complex_);
        rgvalue = rg_;
        rlvalue = rl_;
        qind = losses_[0];
        qcap = losses_[1];
        rsind = losses_[2];
        rscap = losses_[3];
        rpind = losses_[4];
        rpcap = losses_[5];
        quiet_synthesis = quiet_;
        active_ladder_mode = ladder_;
        gs_hold = hold_;
    }
    design_state_guard(const design_state_guard&) = delete;
    design_state_guard& operator=(const design_state_guard&) = delete;

    // The lossless, real-terminated ladder of 1 ohm the simulation starts from.
    static void simulation_values()
    {
        rgvalue = rlvalue = 1.0;
        qind = qcap = rsind = rscap = rpind = rpcap = 0.0;
        set_complex(false);
    }
    static void set_complex(bool on)
    {
        TCheckBox* box = synthesis_controls.ComplexCir;
        if (box == nullptr || box->Checked() == on) return;
        // Program code changes the option: the window's handlers stay out.
        std::uint8_t spare = 0;
        std::uint8_t& updating = main_controls.controls_updating != nullptr ? *main_controls.controls_updating : spare;
        byte_guard<std::uint8_t> quiet(updating, std::uint8_t{1});
        box->SetChecked(on);
    }

private:
    double rg_, rl_;
    double losses_[6];
    std::uint8_t quiet_, ladder_, hold_;
    bool complex_ = false;
    std::string source_text_, load_text_;
};

void set_edit(TEdit* edit, const char* text)
{
    if (edit != nullptr) edit->SetText(text);
}

void run_passive_synthesis(ladder_work& w)
{
    circuit* v = w.V;
    synthesize_filter_circuit(zs, w.A, w.B, w.A, w.B, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9],
                              v[10], v[11], v[12], v[13], v[14], v[15], v[16], v[17]);
}

long double coefficient(const polysl& p, int i) { return i >= 0 && i <= p.or ? p.co[i] : 0.0L; }

// Step 1: the chain's sections carry no first-order zero off the origin and no s-term in a zero
// pair (the placeholders of the driver are constants).
bool chain_numerators_fit(const polyml& cascade, int nall)
{
    for (int v = 1; v <= cascade.npol - nall && v <= polyml::max_section; ++v) {
        const polysl& n = cascade.section[v].num;
        if (n.or == 1 && coefficient(n, 0) != 0.0L) return false;
        if (n.or == 2 && coefficient(n, 1) != 0.0L) return false;
    }
    return true;
}

// Step 6: a zero pair of the design's cascade off the imaginary axis (one that does not cancel
// its pole pair). Returns 1 to go on, else the result code.
int off_axis_zeros(const Actcir& a)
{
    const param& p = a.param;
    for (int v = 1; v <= gsmp.npol && v <= polyml::max_section; ++v) {
        const polysl& n = gsmp.section[v].num;
        if (n.or != 2 || coefficient(n, 1) == 0.0L) continue;
        if (nearly_equal(gsmp.Qn[v], gsmp.Q[v], 0.001) && nearly_equal(gsmp.wn[v], gsmp.wo[v], 0.001)) continue;
        if (a.Atype == 7) return stage_leapfrog_off_axis;
        if (a.Atype == 8) {
            if (!p.lopas && !p.hipas && !p.bstop && p.itype == 3) continue;
            return stage_gic_off_axis;
        }
        return stage_failed;
    }
    return stage_ok;
}

// Step 8.3 and the GIC ladder's counterpart: a custom ladder the simulation cannot take.
bool custom_ladder_refused(const Actcir& a, const circuit& A, int n)
{
    for (int p = 1; p <= n && p < circuit::positions; ++p) {
        if (a.leap || a.leapb) {
            if (A.lpas[p] != 0 || A.icoup[p] != 0) {
                show_notice("Notice!", "Custom Filter Contains Off-Axis Zeros", "LeapFrog Filters do not Support Off-Axis Zeros");
                return true;
            }
            if (A.typ[p] == circuit::compound && a.leapb) {
                show_notice("Notice!", "Custom Filter Contains Band Pass or Band Stop Tx Zeros Zeros",
                            "LeapFrog Filters do not Support Band Pass/StopTx Zeros");
                return true;
            }
        } else if (a.lfdnr && A.typ[p] == circuit::compound) {
            show_notice("Notice!", "Custom Filter Contains Band Pass or Band Stop Tx Zeros Zeros",
                        "GIC Ladder Filters do not Support Band Pass/Stop Tx Zeros");
            return true;
        }
    }
    return false;
}

// Step 8.4: the alternative first-stage arrangement of a low- or high-pass leap frog: the ladder
// gains an opening position, and the chain's last stage becomes (or gains) a loop stage.
int alternate_first_stage(Actcir& a, polyml& cascade, circuit& A)
{
    if (!A.shift_elements(1, -1)) return stage_failed;
    if (A.Gn + 1 >= circuit::group_size) return stage_failed;
    ++A.Gn;
    for (int i = A.Gn; i >= 2; --i) {
        A.Gx[i] = A.Gx[i - 1];
        A.Gxc[i] = A.Gxc[i - 1];
        A.Gxl[i] = A.Gxl[i - 1];
    }
    A.Gx[1] = A.Gx[2];
    A.Gxc[1] = A.Gxl[1] = -1.0;

    const int L = a.nbiq - a.nall;
    if (L < 1) return stage_failed;
    astage& last = a.stages[L];
    if (last.type == stage_first_order_inverting) {
        last.type = stage_leapfrog;
    } else if (last.type == stage_leapfrog) {
        // A first-order stage is inserted behind the chain.
        if (a.nbiq + 1 > active_last_section_stage || cascade.npol + 2 > polyml::max_section)
            return active_too_many_stages;
        ++a.nbiq;
        for (int i = a.nbiq; i >= L + 2; --i) a.stages[i] = a.stages[i - 1];
        astage& added = a.stages[L + 1];
        if (L + 1 == a.nbiq) added = a.stages[L];
        added.type = stage_first_order_inverting;
        ++cascade.npol;
        for (int i = cascade.npol; i >= 1; --i) {
            cascade.section[i] = cascade.section[i - 1];
            cascade.Q[i] = cascade.Q[i - 1];
            cascade.wo[i] = cascade.wo[i - 1];
            cascade.wn[i] = cascade.wn[i - 1];
            cascade.Qlo[i] = cascade.Qlo[i - 1];
            cascade.wolo[i] = cascade.wolo[i - 1];
            cascade.womid[i] = cascade.womid[i - 1];
        }
        cascade.section[1] = cascade.section[0];
        if (a.stages[a.nbiq].type == stage_first_order_inverting) {
            ++cascade.npol;
            polys2l& s = cascade.section[cascade.npol];
            s = polys2l{};
            s.num = polysl(0);
            s.num.co[0] = 1.0L;
            s.den = polysl(0);
            s.den.co[0] = 1.0L;
        }
    }
    return stage_ok;
}

// Step 9: zeros of a singly terminated GIC ladder that stand on the wrong side of their element
// are moved by one position and the ladder is built again.
void resequence_zeros(ladder_work& w, const param& p, int G)
{
    const circuit& P = w.A.src == 'V' ? w.A : w.B;
    const int parity = p.norder % 2;
    bool wrong = true;
    for (int q = 1; q <= P.nele && q < circuit::positions; ++q) {
        if (P.typ[q] != circuit::compound) continue;
        wrong = (p.hipas && p.itype == 3 && p.evenor) ? P.ori[q] != parity : P.ori[q] == parity;
        break;
    }
    if (!wrong) return;
    const int n = std::min(G, sequence_capacity);
    for (int i = 1; i <= n; ++i) {
        --iseq[i];
        --gprzero.iseq[i];
    }
    w.A.val = w.B.val = 0;
    run_passive_synthesis(w);
    for (int i = 1; i <= n; ++i) {
        ++iseq[i];
        ++gprzero.iseq[i];
    }
}

// Step 12: the ladder the GIC stages are taken from; nullptr with the result code in `r`.
circuit* choose_gic_ladder(Actcir& a, ladder_work& w, bool even_flag, int& r)
{
    const param& p = a.param;
    const circuit& A = w.A;
    if (p.lopas || p.hipas) {
        int first = 0;
        for (int q = 1; q <= A.nele && q < circuit::positions; ++q)
            if (A.typ[q] == circuit::compound) {
                first = q;
                break;
            }
        if (first != 0) {
            circuit* C = A.ori[first] == 0 ? &w.A : &w.B;
            if (!checked(synthesis_controls.AutoSequence)) {
                int parity = -1;
                for (int q = 1; q <= C->nele && q < circuit::positions; ++q) {
                    if (C->typ[q] != circuit::compound) continue;
                    if (parity < 0) parity = q % 2;
                    if (q % 2 != parity) {
                        r = stage_gic_ladder_parity;
                        return nullptr;
                    }
                }
            }
            return C;
        }
        const bool a_side = (!even_flag && p.itype >= 4 && p.itype <= 6 && p.evenor) ? A.ori[1] == 0 : A.ori[1] == 1;
        return a_side ? &w.A : &w.B;
    }
    if (p.bpass && !gic_ladder_narrow_band(a)) {
        circuit* C = A.ori[1] == 0 ? &w.A : &w.B;
        a.cirn = C->nele;
        a.rg = static_cast<double>(C->rg);
        a.rl = static_cast<double>(C->rl);
        return C;
    }
    for (int v = 0; v < 8; ++v) {
        const circuit& c = w.V[v];
        if (!c.val || c.nele <= 3 || c.ires[1] == 0 || c.ires[2] == 0) continue;
        if (c.ori[1] != 0 || c.ori[2] != 0 || c.ori[3] != 1) continue;
        const bool pair = (c.typ[1] == circuit::inductor && c.typ[2] == circuit::capacitor) ||
                          (c.typ[1] == circuit::capacitor && c.typ[2] == circuit::inductor);
        if (!pair || c.typ[3] != (a.ifdhilo ? circuit::capacitor : circuit::inductor)) continue;
        a.cirn = c.nele;
        a.rg = static_cast<double>(c.rg);
        a.rl = static_cast<double>(c.rl);
        return &w.V[v];
    }
    r = stage_gic_ladder_variant;
    return nullptr;
}

// Step 13: one GIC stage per ladder position (series positions start a stage of their own).
int gic_stages_from_ladder(Actcir& a, const circuit& C)
{
    const param& p = a.param;
    const long double f = p.cutfr;
    int N = 0;
    const int n = std::min(C.nele, circuit::positions - 1);
    for (int q = 1; q <= n; ++q) {
        if (C.ori[q] == 1) {
            if (N + 1 > active_last_section_stage) return active_too_many_stages;
            astage& s = a.stages[++N];
            s.stori = 1;
            s.stsiz = C.siz[q] * f;
            s.sttyp = static_cast<std::int8_t>(C.typ[q]);
            continue;
        }
        if (q == 1) {
            N = 1;
            a.stages[1].sttyp = static_cast<std::int8_t>(C.param.bpass ? C.typ[3] : C.typ[1]);
            a.stages[1].stori = C.param.bpass ? 1 : 0;
        }
        if (N < 1) N = 1;
        astage& s = a.stages[N];
        if (C.typ[q] == circuit::capacitor) {
            s.sttc = C.siz[q] * f;
        } else if (C.typ[q] == circuit::inductor) {
            s.sttl = C.siz[q] * f;
        } else if (C.typ[q] == circuit::compound) {
            s.sttc = C.tc[q] * f;
            s.sttl = C.tl[q] * f;
            s.stori = 0;
        }
    }
    if (a.notopcap && p.hipas && n >= 1 && C.ori[n] == 0) {
        if (N + 1 > active_last_section_stage) return active_too_many_stages;
        astage& s = a.stages[++N];
        s.stori = 1;
        s.sttyp = circuit::inductor;
        s.stsiz = s.sttc = 0.0L;
        s.sttl = 1.0L;
    }
    a.rg = static_cast<double>(C.rg);
    for (int k = 1; k <= N; ++k) {
        a.stages[k].type = stage_gic;
        a.stages[k].rcon1 = a.stages[0].rcon1;
    }
    a.nbiq = N;
    return stage_ok;
}

// Step 14: the all-pass sections behind the ladder become stages behind the chain, with a
// first-order stage between.
int equaliser_stages(Actcir& a, polyml& cascade, ladder_work& w)
{
    if (a.nall == 0) return stage_ok;
    ++a.nall;
    const int N = a.nbiq + a.nall;
    if (N > active_last_section_stage || N > polyml::max_section) return active_too_many_stages;
    a.nbiq = N;
    a.stages[N].rcon1 = a.stages[0].rcon1;
    w.cascade_copy = cascade;
    for (int i = N - a.nall + 2; i <= N; ++i) {
        const int from = i + cascade.npol - N;
        if (from < 0 || from > polyml::max_section) return stage_failed;
        cascade.section[i] = w.cascade_copy.section[from];
        cascade.wo[i] = w.cascade_copy.wo[from];
        cascade.wn[i] = w.cascade_copy.wn[from];
        cascade.Q[i] = w.cascade_copy.Q[from];
        astage& s = a.stages[i];
        s.type = cascade.section[i].den.or == 1 ? stage_allpass : stage_gic;
        s.gain = 1.0L;
    }
    astage& between = a.stages[N - a.nall + 1];
    between.type = stage_first_order;
    between.gain = 1.0L;
    between.rcon1 = a.stages[0].rcon1;
    return stage_ok;
}

// Step 15: the leap frog's element table, band-pass resonators turned into their low-pass
// equivalents at the centre frequency.
void leapfrog_tables(Actcir& a, const circuit& A)
{
    a.cirn = A.nele;
    a.rg = static_cast<double>(A.rg);
    const long double r = cutfr != 0.0 ? static_cast<long double>(bw) / cutfr : 0.0L;
    for (int i = 0; i <= a.Gn && i < circuit::group_size && i < Actcir::positions; ++i) {
        a.Gx[i] = A.Gx[i];
        if (a.leapb && A.Gxc[i] > 0.0) {
            const long double x = r * r / (static_cast<long double>(A.Gxc[i]) * A.Gxl[i]);
            const long double y = sqrtl_safe(absl(x + x * x / 4.0L)) + x / 2.0L + 1.0L;
            a.Gxl[i] = static_cast<double>((y + 1.0L) * A.Gxl[i] / r);
            a.Gxc[i] = static_cast<double>(y / a.Gxl[i]);
        } else {
            a.Gxc[i] = A.Gxc[i];
            a.Gxl[i] = A.Gxl[i];
        }
    }
}

// The band-pass chain's zero stages: the stages beside a zero stage must take role B, the only
// role that couples to a zero stage, so zero branches have to sit on the role-A positions (odd
// branches, or even ones with "Alternate Topology"). The arrangement is chosen to fit; false
// when the zero branches have mixed parity and no arrangement fits.
bool arrange_bandpass_roles(Actcir& a)
{
    int parity = -1;
    for (int j = 1; j <= a.Gn && j < Actcir::positions; ++j) {
        if (!(a.Gx[j] < 0.0 && (a.Gxc[j] > 0.0 || a.Gxl[j] > 0.0))) continue;
        if (parity >= 0 && j % 2 != parity) return false;
        parity = j % 2;
    }
    if (parity >= 0) a.leapalt = parity == 0;
    return true;
}

}  // namespace

bool gic_ladder_narrow_band(const Actcir& a)
{
    const param& p = a.param;
    return a.lfdnr && p.bpass && !(a.Gn == 1 && (p.itype <= 3 || p.itype == 11));
}

int prepare_ladder_simulation(Actcir& a, polyml& cascade, int /*stage*/)
{
    if (!chain_numerators_fit(cascade, a.nall)) return stage_failed;
    ladder_work& w = work();
    w.A.clear();
    w.B.clear();
    for (circuit& v : w.V) v.clear();

    const param& p = a.param;
    const int G = zerosor();
    design_state_guard saved;
    // Cleared on every way out, as the design knows no even-order run outside the set-up.
    on_scope_exit clear_even([] { active_ladder_even = 0; });
    design_state_guard::simulation_values();
    w.A.val = w.B.val = 0;
    zs.val = ro.val = 0;
    if (p.itype == 3 && p.norder % 2 == 0 && !p.evenor) gs.val = 0;
    const bool even = p.norder % 2 == 0;
    const bool E1 = (p.itype >= 4 && p.itype <= 6 && even && !p.evenor) ||
                    ((p.itype == 2 || p.itype == 3) && p.norder / 2 == G && even);
    const bool E2 = a.lfdnr && (p.itype == 2 || p.itype == 3) && G != 0 && a.notopcap && (p.lopas || p.hipas) &&
                    p.norder > 2 * G && even;
    const bool even_flag = even && (p.evenor || p.itype == 8) && (p.hipas || p.lopas) && a.notopcap;
    active_ladder_even = even_flag;
    if (checked(active_controls().Equal)) gs.val = gsproto.val = 0;

    // Step 4: the terminations of the simulated ladder.
    quiet_synthesis = 1;
    TEdit* source = main_controls.GenResistor;
    TEdit* load = main_controls.LoadResistor;
    const bool one_port = p.itype == 7 ? gsproto_cir.den.or == 1 : p.norder == 1;
    if ((a.notopcap || one_port) && a.lfdnr && !p.bpass) {
        set_edit(source, "0");
        set_edit(load, "1");
        rgvalue = 0.0;
        rlvalue = 1.0;
    } else if ((E1 || E2) && a.lfdnr && !even_flag && !p.bpass) {
        set_edit(source, "1");
        set_edit(load, "Inf");
        rgvalue = 1.0;
        rlvalue = 1e15;
    } else {
        set_edit(source, "1");
        set_edit(load, "1");
        rgvalue = rlvalue = 1.0;
    }
    gs_hold = gs.val;
    if (active_controls().clear_lumped_results != nullptr) active_controls().clear_lumped_results();
    if (a.lfdnr && (p.itype == 2 || p.itype == 3) && G != 0 && active_controls().default_zero_sequence != nullptr)
        active_controls().default_zero_sequence();

    // Step 5.
    active_ladder_mode = 1;
    run_passive_synthesis(w);

    if (const int r = off_axis_zeros(a); r != stage_ok) return r;

    if (w.A.param.itype == 7) {
        const int n = gsproto_cir.den.or;
        a.param.norder = n;
        norder = n;
        gsproto_cir.param.norder = n;
        w.A.nele = w.B.nele = n;
    }

    if (a.leap || a.leapb) {
        const int n = w.A.collapsed_element_count();
        if (p.itype == 7) {
            if (p.pleapopt) {
                a.leapminop = 1;
                a.leapalt = n % 2 != 0;
            } else {
                a.leapminop = p.pleapminop;
                a.leapalt = p.pleapalt;
            }
        }
        if (!w.A.val && !w.B.val) return stage_failed;
        if (p.itype == 7 && custom_ladder_refused(a, w.A, n)) return stage_failed;
        if (a.leapalt && a.leap)
            if (const int r = alternate_first_stage(a, cascade, w.A); r != stage_ok) return r;
    } else if (a.lfdnr && p.itype == 7 && custom_ladder_refused(a, w.A, w.A.nele)) {
        return stage_failed;
    }

    if (a.lfdnr && (p.itype == 2 || p.itype == 3) && G != 0 && a.notopcap && (p.lopas || p.hipas) &&
        p.norder > 2 * G)
        resequence_zeros(w, p, G);

    active_ladder_mode = 0;
    if (even_flag) {
        for (circuit& v : w.V) v.rg = 0;
        w.A.rg = w.B.rg = 0;
    }
    if (p.itype == 10) w.A.nele = w.B.nele = p.norder;

    // Step 11: the design state comes back with the guard; G(s) is computed again when next
    // needed, for the user's terminations.
    gs_hold = 0;
    gs.val = 0;
    w.A.Gn = std::abs(w.A.Gn);
    a.Gn = std::min(w.A.Gn, Actcir::positions - 1);

    if (a.lfdnr) {
        a.casc = 1;
        int r = stage_ok;
        circuit* C = choose_gic_ladder(a, w, even_flag, r);
        if (C == nullptr) return r;
        circuit& chosen = *C;
        // No ladder to simulate (the passive run failed): an empty circuit is no success.
        if (!chosen.val || chosen.nele < 1) return stage_failed;
        chosen.nele = chosen.collapsed_element_count();
        a.rg = static_cast<double>(chosen.rg);
        a.rl = static_cast<double>(chosen.rl);
        if (const int g = gic_stages_from_ladder(a, chosen); g != stage_ok) return g;
        // The GIC chain was rebuilt from the ladder: the all-pass sections behind it need their
        // stages again. A leap frog keeps its stages, all-pass and sign inverter included, as
        // the cascade gave them (nbiq already counts them), so nothing is added behind it.
        if (const int r = equaliser_stages(a, cascade, w); r != stage_ok) return r;
    }
    if ((a.leap || a.leapb) && !a.lfdnr) {
        leapfrog_tables(a, w.A);
        if (a.leapb && !a.leap && !arrange_bandpass_roles(a)) return stage_failed;
    }
    return stage_ok;
}
