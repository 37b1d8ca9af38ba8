// The realisation of a coupled-resonator band pass: the filter is built from the low-pass
// prototype with the textbook design equations of its form, given widths and gaps on the
// substrate (or only its mode impedances without a physical medium), and tuned with the line
// analysis so that its pass band meets the asked band edges; a filter that then misses the pass
// band, or whose widths and gaps leave the page's limits, is refused with its reason.
//
// Forms (topology_kind):
//  - "Parallel Edge Coupled": n + 1 quarter-wave coupled sections in a chain, each open at its
//    two free ends (two-port configuration 3), from the J-inverter equations of Matthaei, Young
//    and Jones (section 10.02) and Cohn (1958).
//  - "Hairpin": the same sections with each half-wave resonator folded into a U: the two arms
//    joined by a bend line of the resonator's impedance, every bend of one length (less what the
//    junction steps at its ends take, `retune_bends`), the arms of one hairpin as close as
//    their own coupling, which the chain of sections leaves out, allows (`arm_spacing`: their
//    odd mode's permittivity within 1 % of the single strip's on microstrip, one plane spacing
//    on stripline). Each section is designed as its inverter with the shorter lines beside it
//    (its arm phase plus half a bend is a quarter wave at the centre).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/lines/coupled_array.h"
#include "circuit/lines/coupled_array_fit.h"
#include "circuit/lines/coupled_design.h"
#include "circuit/lines/coupled_models.h"
#include "circuit/lines/geometry_check.h"
#include "circuit/lines/line_models.h"
#include "circuit/lines/line_state.h"
#include "circuit/lines/realisation_steps.h"
#include "numeric/constants.h"
#include "numeric/number_text.h"

namespace {

using ld = long double;

constexpr int max_sections = coupled_prototype::max_order + 1;

std::string length_text(ld metres) { return format_value(metres, 4, false, "m"); }

// The narrowest strip and gap delivered where the page's limits are "none" (metres).
constexpr ld coupled_smallest_feature = 5e-6L;

// What a strip or gap narrower than can be made asks of the entries.
std::string narrow_fix(coupled_topology topology)
{
    return topology == coupled_topology::combline
               ? "Reduce the Band Width, Raise the Quarter Length Frequency or Choose a Thicker Substrate."
               : "Reduce the Band Width or Choose a Thicker Substrate.";
}

// A pass of an array's design whose gap closes below this (a hundredth of what can be made) is
// not solved: the solution of the whole cross-section slows without bound as a gap closes.
constexpr ld array_least_solved_gap = 0.01L * coupled_smallest_feature;

// One trial design at the design centre fd and fractional band width fbw.
struct coupled_trial {
    coupled_topology topology;
    const coupled_prototype& proto;
    realisation_context& c;
    ld zr = 50;                       // impedance of the resonator lines
    std::string failure;              // why the last build failed
    std::string failure_hint;
    // The arrays: each member's coupling parameter (ln of its gap over the height on a medium,
    // ln of its mutual over a strip's ground capacitance without one), kept from build to build
    // as the next start.
    std::array<ld, max_sections> member_x{};
    bool member_x_set = false;

    // An edge-coupled filter on microstrip: each section's field correction of its modes
    // (coupled_models.h), held through a pass of the section designs and renewed at the
    // geometry that pass gave, until the geometry is the one solved.
    std::array<pair_field_correction, max_sections> field{};
    std::array<bool, max_sections> field_set{};

    transline& t() const { return c.out; }
    int kind() const { return c.out.tsub.tsubtype; }
    bool field_sections() const { return topology == coupled_topology::edge_coupled && kind() == 2; }
    ld spec_frequency() const { return static_cast<ld>(c.out.param.cutfr) / (2.0L * pi); }

    // Root effective permittivity of both modes' mean, the quarter-wave reference of a section.
    static ld mean_root(const coupled_modes& m) { return (std::sqrt(m.ee) + std::sqrt(m.eo)) / 2.0L; }

    void clear_positions(int last)
    {
        transline& T = t();
        for (int p = 0; p <= last + 1 && p < transline::positions; ++p) {
            T.seg[p].clear();
            for (int r = 0; r < 9; ++r) T.stub[r][p].clear();
            T.ires[p] = T.icoup[p] = 0;
            T.lbal[p] = T.lallp[p] = T.lpas[p] = 0;
        }
    }

    // The common fields of a segment of the filter.
    void base_segment(tseg& g, ld length) const
    {
        g.So = g.Sbas = length;
        g.segtximp = kind();
        g.Ro = g.Re = kind() == 0 ? c.resistance_per_length : 0.0L;
        g.Go = g.Ge = kind() == 0 ? c.conductance_per_length : 0.0L;
        g.segwo = static_cast<ld>(c.out.param.cutfr);
    }

    // A coupled section (configuration 3) of mode impedances Ze, Zo and length `length`; on a
    // physical medium with the width and gap of these modes (the present ones are the start)
    // and its open ends. False with the reason when no strip pair of the medium has the modes.
    bool coupled_section(tseg& g, ld Ze, ld Zo, ld length, int index)
    {
        g.iport = 3;
        g.seglseg = 1;
        g.segllres = 1;
        if (kind() == 0) {
            const ld v = c.phase_velocity;
            base_segment(g, length);
            g.Ze = Ze;
            g.Zo = Zo;
            g.Ve = g.Vo = v;
            g.sqere = g.sqero = light_speed / v;
            g.PVe = g.PVo = c.velocity_percent;
            g.Le = Ze / v, g.Ce = 1.0L / (Ze * v);
            g.Lo = Zo / v, g.Co = 1.0L / (Zo * v);
            return length > 0.0L;
        }
        long double w = g.segWid, s = g.segGap;
        const tsub& sub = c.out.tsub;
        if (!coupled_line_dimensions(sub, Ze, Zo, spec_frequency(), w, s)) {
            failure = "No Coupled Lines Have Section " + std::to_string(index + 1) + "'s Modes ("
                      + format_value(Ze, 4, false, "Ohm") + " / " + format_value(Zo, 4, false, "Ohm")
                      + ")";
            failure_hint = "Reduce the Band Width or Choose Another Substrate.";
            return false;
        }
        g.segWid = w;
        g.segGap = s;
        base_segment(g, length);
        if (!(length > 0.0L)) return false;
        if (field_sections()) {
            const std::size_t j = static_cast<std::size_t>(index);
            if (!field_set[j]) field_set[j] = pair_field_correction_of(sub, w, s, field[j]);
            g.field_pair = field_set[j];
            g.field_ze = field[j].ze, g.field_zo = field[j].zo, g.field_ee = field[j].ee, g.field_eo = field[j].eo;
        }
        g.compute_line_model(sub, c.out.param);
        return true;
    }

    // The sections of an edge-coupled filter on microstrip designed again with the field
    // correction of the geometry the last pass gave, until that geometry is the one solved.
    bool settle_field_sections(const std::array<ld, max_sections>& x, ld fd)
    {
        transline& T = t();
        T.topology_kind = static_cast<std::int32_t>(coupled_topology::edge_coupled);
        for (int pass = 0; pass < 12; ++pass) {
            ld moved = 0;
            for (int j = 0; j <= proto.n; ++j) {
                const tseg& g = T.seg[j];
                pair_field_correction k;
                if (!pair_field_correction_of(c.out.tsub, g.segWid, g.segGap, k)) {
                    failure = "Coupled Section " + std::to_string(j + 1) + " Has No Field Solution";
                    failure_hint = "Reduce the Band Width or Choose Another Substrate.";
                    return false;
                }
                pair_field_correction& held = field[static_cast<std::size_t>(j)];
                if (field_set[static_cast<std::size_t>(j)])
                    moved = std::max({moved, std::fabs(k.ze / held.ze - 1.0L), std::fabs(k.zo / held.zo - 1.0L),
                                      std::fabs(k.ee - held.ee), std::fabs(k.eo - held.eo)});
                else
                    moved = 1.0L;
                held = k;
                field_set[static_cast<std::size_t>(j)] = true;
            }
            if (moved < 1e-10L) return true;
            for (int j = 0; j <= proto.n; ++j)
                if (!design_section(T.seg[j], x[j], pi / 2.0L, fd, j)) {
                    if (failure.empty()) {
                        failure = "Coupled Section " + std::to_string(j + 1) + " Cannot Be Designed";
                        failure_hint = "Reduce the Band Width or Choose Another Substrate.";
                    }
                    return false;
                }
        }
        failure = "The Coupled Sections Do Not Settle in Their Field Solution";
        failure_hint = "Reduce the Band Width or Choose Another Substrate.";
        return false;
    }

    // The section as a J-inverter between two lines of admittance 1/zr and electrical length
    // phi (a symmetric lossless two-port at f): x = J zr and phi. Of the two equivalent forms
    // (lines of phi and J, lines of phi - pi/2 and 1/J) this is the one of a weak inverter,
    // x < 1, whose lines are near a quarter wave at the section's own quarter-wave frequency.
    void inverter_of(const tseg& g, ld f, ld& x, ld& phi) const
    {
        tseg copy = g;
        copy.seglideal = 1;
        copy.segnores = 0;
        complexl y11, y22, y12;
        copy.two_port_at(y11, y22, y12, 2.0L * pi * f, c.out.param, c.out.tsub);
        // ABCD of y = j b: A = -b22/b12, B = j/b12, C = j (b12^2 - b11 b22)/b12; with lines of
        // phi0 around an inverter x0: A = -(x0 + 1/x0) sin(2 phi0)/2,
        // B zr^-1 + C zr = (x0 + 1/x0) cos(2 phi0), B/zr - C zr = 1/x0 - x0.
        const ld b11 = y11.im, b22 = y22.im, b12 = y12.im;
        const ld A = -b22 / b12;
        const ld b = (1.0L / b12) / zr;
        const ld cc = (b12 * b12 - b11 * b22) / b12 * zr;
        const ld x0 = (-(b - cc) + std::sqrt((b - cc) * (b - cc) + 4.0L)) / 2.0L;
        const ld phi0 = std::atan2(-2.0L * A, b + cc) / 2.0L;
        x = 1.0L / x0;
        phi = phi0 + pi / 2.0L;
    }

    // Section j as the inverter x_want with lines of electrical length phi_want at fd: Newton's
    // method on the scale of its J (the mode impedances of Matthaei, Young and Jones's equations
    // for the scaled J) and on its length.
    bool design_section(tseg& g, ld x_want, ld phi_want, ld fd, int index)
    {
        const auto modes_of = [&](ld x, ld& Ze, ld& Zo) {
            Ze = zr * (1.0L + x + x * x);
            Zo = zr * (1.0L - x + x * x);
        };
        ld k = 1.0L;
        ld length = 0;
        {
            ld Ze = 0, Zo = 0;
            modes_of(x_want, Ze, Zo);
            if (!coupled_section(g, Ze, Zo, 1.0L, index)) return false;
            const ld root = kind() == 0 ? light_speed / c.phase_velocity
                                        : (g.sqere + g.sqero) / 2.0L;
            length = light_speed * phi_want / (2.0L * pi * fd * root);
        }
        const auto evaluate = [&](ld kk, ld len, ld& r0, ld& r1) {
            ld Ze = 0, Zo = 0;
            modes_of(kk * x_want, Ze, Zo);
            if (!(Zo > 0.0L) || !coupled_section(g, Ze, Zo, len, index)) return false;
            ld x = 0, phi = 0;
            inverter_of(g, fd, x, phi);
            r0 = std::log(x / x_want);
            r1 = phi - phi_want;
            return std::isfinite(r0) && std::isfinite(r1);
        };
        ld r0 = 0, r1 = 0;
        if (!evaluate(k, length, r0, r1)) return false;
        for (int step = 0; step < 30 && std::hypot(r0, r1) > 1e-12L; ++step) {
            const ld hk = 1e-6L * k, hl = 1e-6L * length;
            ld a0 = 0, a1 = 0, b0 = 0, b1 = 0;
            if (!evaluate(k + hk, length, a0, a1) || !evaluate(k, length + hl, b0, b1)) return false;
            ld dk = 0, dl = 0;
            if (!newton_step_2d(r0, r1, a0, a1, b0, b1, hk, hl, dk, dl)) return false;
            k += std::clamp(dk, -0.3L * k, 0.3L * k);
            length += std::clamp(dl, -0.2L * length, 0.2L * length);
            if (!evaluate(k, length, r0, r1)) return false;
        }
        return std::hypot(r0, r1) < 1e-9L;
    }

    // The width of a single strip of impedance z (bisection on the line model, which falls
    // with the width).
    ld strip_width(ld z) const
    {
        const tsub& sub = c.out.tsub;
        const ld H = sub.total_height();
        ld lo = 1e-4L * H, hi = 100.0L * H;
        long double root = 1;
        for (int k = 0; k < 200; ++k) {
            const ld mid = std::sqrt(lo * hi);
            if (sub.line_impedance_at(mid, root) > z) lo = mid;
            else hi = mid;
        }
        return std::sqrt(lo * hi);
    }

    // The bend of a hairpin: a single line across the U joining two arms, of the impedance of
    // the lines either side of the sections' inverters, so that each resonator is one uniform
    // half-wave line.
    void bend_line(tseg& g, ld width, ld length)
    {
        g.iport = 0;
        g.segWid = width;
        base_segment(g, length);
        if (kind() == 0) return;
        g.compute_line_model(c.out.tsub, c.out.param);
        hairpin_bend_at_centre(g, c.out.tsub, c.out.param);
    }

    // The arm spacing of a hairpin, edge to edge. The chain of sections leaves out the coupling
    // of a hairpin's own arms; its fundamental is the arms' odd mode, whose effective
    // permittivity falls below the single strip's as the arms close in and shortens the
    // resonance by about half that fall times the arms' share of the resonator. The arms are
    // as close as keeps that fall within 1 % in the coupled-pair model (Kirschning-Jansen;
    // the field solution of the two strips agrees within 0.1 % of it, tests), so that the long
    // bends of a fixed spacing neither refuse nor detune a thick substrate, and never further
    // apart than ten heights. On stripline both modes travel alike and one plane spacing keeps
    // the arms' impedance within 2 %. Closer arms are not used where the bends are too long:
    // the field solution of the whole cross-section of the arms (tools/hairpin_arm_reference.py)
    // finds the coupling of the arms, with the far arms of the next U's, moving the band edges
    // by up to 0.42 % of f0 at this spacing already, and by 0.6 to 0.8 % at four heights on
    // FR-4 1.6 mm or two on alumina.
    ld arm_spacing(ld width) const
    {
        const tsub& sub = c.out.tsub;
        const ld H = sub.total_height();
        if (kind() == 1) return H;
        long double root = 1.0L;
        if (!(sub.line_impedance_at(width, root) > 0.0L)) return 10.0L * H;
        const ld single = root * root;
        for (ld s = 0.5L * H; s < 10.0L * H; s *= 1.05L) {
            coupled_modes m;
            if (coupled_line_modes(sub, width, s, 0.0L, m) && std::fabs(m.eo / single - 1.0L) <= hairpin_arm_fall)
                return s;
        }
        return 10.0L * H;
    }
    static constexpr ld hairpin_arm_fall = 0.01L;

    // The steps where a hairpin's arms meet its bend carry a junction capacitance, which the
    // analysis includes and which lengthens its resonator; the outer resonators, whose arms are
    // the narrowest, by most (about 0.8 % of f0 against 0.2 % on 1.27 mm alumina), so that
    // their detuning against the inner ones bends the pass band however narrow it is. Each
    // bend is shortened until its resonator (the inverter lines of phase `arm_phase` either
    // side, the two junctions and the bend) is a half wave at fd again. False when a bend
    // would vanish.
    bool retune_bends(ld fd, ld arm_phase)
    {
        transline& T = t();
        T.update_line_models();
        const int n = proto.n;
        const ld w = 2.0L * pi * fd;
        // ABCD of a lossless chain as {A, B / j, C / j, D}.
        struct abcd {
            ld a = 1, b = 0, c = 0, d = 1;
            abcd then(const abcd& o) const
            {
                return {a * o.a - b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, -c * o.b + d * o.d};
            }
        };
        const auto line = [](ld z, ld theta) {
            return abcd{std::cos(theta), z * std::sin(theta), std::sin(theta) / z, std::cos(theta)};
        };
        const auto shunt = [](ld susceptance) { return abcd{1, 0, susceptance, 1}; };
        for (int r = 0; r < n; ++r) {
            tseg& bend = T.seg[2 * r + 1];
            const ld ca = bend.capj, cb = T.seg[2 * r + 2].capj;
            if (!(ca > 0.0L) && !(cb > 0.0L)) continue;
            const ld zb = bend.Zo, per_metre = w * bend.sqere / light_speed;
            if (!(zb > 0.0L) || !(per_metre > 0.0L)) return false;
            // C / j of the resonator at fd: between weak admittance inverters its ends are open,
            // and it resonates where its input admittance C / A vanishes.
            const auto residual = [&](ld length) {
                return line(zr, arm_phase)
                    .then(shunt(w * ca))
                    .then(line(zb, per_metre * length))
                    .then(shunt(w * cb))
                    .then(line(zr, arm_phase))
                    .c;
            };
            ld length = bend.So;
            for (int step = 0; step < 30; ++step) {
                const ld h = 1e-7L * length;
                const ld f0 = residual(length), slope = (residual(length + h) - f0) / h;
                if (!std::isfinite(slope) || slope == 0.0L) return false;
                const ld dl = std::clamp(-f0 / slope, -0.2L * length, 0.2L * length);
                length += dl;
                if (std::fabs(dl) < 1e-13L * bend.So) break;
            }
            if (!(length > 0.0L) || std::fabs(residual(length)) * zb > 1e-9L) return false;
            bend.So = bend.Sbas = length;
        }
        T.update_line_models();
        return true;
    }

    bool build(ld fd, ld fbw)
    {
        if (topology == coupled_topology::interdigital || topology == coupled_topology::combline)
            return build_array(fd, fbw);
        const int n = proto.n;
        // The inverters of Matthaei, Young and Jones's J-inverter design, as J / Y of the lines.
        std::array<ld, max_sections> Ze{}, Zo{}, x{};
        parallel_coupled_modes(proto, fbw, zr, static_cast<ld>(c.out.rg),
                               static_cast<ld>(c.out.rl), Ze.data(), Zo.data());
        for (int j = 0; j <= n; ++j) x[j] = (Ze[j] - Zo[j]) / (2.0L * zr);
        transline& T = t();
        const bool folded = topology == coupled_topology::hairpin && kind() != 0;
        const int last = folded ? 2 * n : n;
        if (last > transline::positions - 2) {
            failure = "Too Many Positions for a Distributed Filter";
            failure_hint = "Reduce the Order.";
            return false;
        }
        clear_positions(last);
        T.Ns = last;
        const auto section = [&](int j) -> tseg& { return T.seg[folded ? 2 * j : j]; };
        // Quarter-wave inverters; the hairpin's then give up half the mean bend each.
        for (int j = 0; j <= n; ++j)
            if (!design_section(section(j), x[j], pi / 2.0L, fd, j)) {
                if (failure.empty()) {
                    failure = "Coupled Section " + std::to_string(j + 1) + " Cannot Be Designed";
                    failure_hint = "Reduce the Band Width or Choose Another Substrate.";
                }
                return false;
            }
        if (field_sections() && !settle_field_sections(x, fd)) return false;
        if (folded) {
            // The bends are taken at the centre in every later analysis of the lines.
            T.topology_kind = static_cast<std::int32_t>(topology);
            ld widest = 0;
            for (int j = 0; j <= n; ++j) widest = std::max(widest, section(j).segWid);
            // Every bend of one length, centre to centre of the widest arms: each resonator
            // then has the same bend and all meet f0 with the same arm phase.
            const ld across = arm_spacing(strip_width(zr)) + widest;
            ld bend_phase = 0;
            for (int j = 0; j < n; ++j) {
                tseg& bend = T.seg[2 * j + 1];
                bend_line(bend, strip_width(zr), across);
                bend_phase += 2.0L * pi * fd * bend.So * bend.sqere / light_speed;
            }
            bend_phase /= n;
            const ld arm_phase = (pi - bend_phase) / 2.0L;
            for (int j = 0; j <= n; ++j)
                if (!design_section(section(j), x[j], arm_phase, fd, j)) {
                    failure = "The Hairpin Bends Are Too Long for Their Resonators";
                    failure_hint = "Reduce the Band Width or Choose a Thinner Substrate.";
                    return false;
                }
            if (kind() != 0 && !retune_bends(fd, arm_phase)) {
                failure = "The Hairpin Bends Are Too Short for Their Junctions";
                failure_hint = "Reduce the Band Width or Choose a Thinner Substrate.";
                return false;
            }
        }
        for (int p = 0; p <= T.Ns; ++p) T.seg[p].segindex = p;
        if (kind() != 0) T.update_line_models();
        return true;
    }

    // ---- interdigital and combline arrays ----
    //
    // n + 2 strips of one width side by side: the input and output lines 0 and n + 1 and the
    // resonators 1 to n, each grounded at one end (interdigital: alternate ends, a quarter wave
    // long; combline: all at one end, `Tnull` the quarter-wave frequency of their length, the
    // other ends loaded by capacitors). Member j (segment j, configuration 11 or 12) holds the
    // gap between strips j and j + 1 with its share of both strips; members 0 and n also the
    // half strips of the end lines. The design sets every gap so that, at the design centre,
    // each member's inverter J = |Im y12| is Matthaei, Young and Jones's
    // fbw sqrt(b_j b_j+1 / (g_j g_j+1)) for the resonators' susceptance slopes b, and the end
    // members give the external Q g0 g1 / fbw and gn gn+1 / fbw (section 8.02); a combline
    // resonator's capacitor makes its susceptance zero at the centre.

    bool combline() const { return topology == coupled_topology::combline; }

    // The electrical length of the strips at f: a quarter wave at fd (interdigital); the
    // combline's from its quarter-wave frequency.
    ld array_length(ld fd) const
    {
        long double root = light_speed / c.phase_velocity;
        if (kind() != 0) c.out.tsub.line_impedance_at(array_width(), root);
        const ld fq = combline() && c.out.param.Tnull > 0
                          ? static_cast<ld>(c.out.param.Tnull) / (2.0L * pi)
                          : (combline() ? 2.0L * spec_frequency() : fd);
        // An interdigital strip's common length is short of the quarter wave: each resonator's
        // own extension stub brings it to its centre.
        return light_speed / (4.0L * fq * root) * (combline() ? 1.0L : 0.96L);
    }

    // The strips' width, the resonator impedance's single strip (found once per trial).
    mutable ld width_of_zr = -1.0L;
    ld array_width() const
    {
        if (kind() == 0) return 0.0L;
        if (width_of_zr < 0.0L) width_of_zr = strip_width(zr);
        return width_of_zr;
    }

    // Member j at coupling parameter x.
    bool set_member(int j, ld x, ld length)
    {
        tseg& g = t().seg[j];
        g.clear();
        g.iport = combline() ? 12 : 11;
        g.seglseg = 1;
        g.segllres = 1;
        g.seglrev = j == 0 ? 1 : 0;
        g.lostub = j == proto.n ? 1 : 0;
        base_segment(g, length);
        g.Ro = g.Re = g.Go = g.Ge = 0.0L;
        if (kind() == 0) {
            // Without a medium: each strip 1 / (zr v) to ground, the member's mutual capacitance
            // e^x times that.
            const ld v = c.phase_velocity;
            const ld cg = 1.0L / (zr * v);          // a strip's ground capacitance
            const ld cm = std::exp(x) * cg;         // mutual, per length
            g.Ze = 1.0L / (v * cg / 2.0L);
            g.Zo = 1.0L / (v * (cg / 2.0L + 2.0L * cm));
            g.Zo1 = zr;
            g.sqere = g.sqero = g.sqere1 = light_speed / v;
            g.Ve = g.Vo = g.Vo1 = v;
            g.PVe = g.PVo = c.velocity_percent;
            g.Le = g.Ze / v, g.Ce = 1.0L / (g.Ze * v), g.Lo = g.Zo / v, g.Co = 1.0L / (g.Zo * v);
            return true;
        }
        g.segWid = array_width();
        g.segGap = c.out.tsub.tsubh * std::exp(x);
        return g.compute_line_model(c.out.tsub, c.out.param) && g.Ze > 0.0L && g.Zo > 0.0L;
    }

    struct member_ports {
        complexl y11, y22, y12;
    };

    member_ports raw_member_at(const tseg& g, ld f) const
    {
        tseg copy = g;
        copy.seglideal = 1;
        copy.segnores = 0;
        member_ports m;
        copy.two_port_at(m.y11, m.y22, m.y12, 2.0L * pi * f, c.out.param, c.out.tsub);
        return m;
    }

    // Member j's ports, on a substrate with what the whole cross-section adds to the members at
    // the reference geometry (`correction_at`): the design then meets the array's own nodal
    // matrix once the geometry is the reference's.
    member_ports member_at(int j, ld f) const
    {
        member_ports m = raw_member_at(t().seg[j], f);
        if (!reference) return m;
        const std::vector<complexl>& d = correction_at(f);
        const int n = proto.n, strips = n + 2;
        const auto at = [&](int a, int b) { return d[static_cast<std::size_t>(a * strips + b)]; };
        m.y12 += at(j, j + 1);
        m.y11 += j == 0 ? at(0, 0) : at(j, j) / complexl(2.0L);
        m.y22 += j == n ? at(j + 1, j + 1) : at(j + 1, j + 1) / complexl(2.0L);
        return m;
    }

    // The array as last solved whole, and the difference of its nodal matrix from the chain of
    // its members at each frequency asked (nearest neighbours; the rest stays in the analysis).
    std::shared_ptr<transline> reference;
    bool frozen = false;
    // How near the solved geometry the design must come (relative): the band's Newton
    // loosens it while its own residual is large.
    ld pass_tolerance = 1e-6L;
    mutable std::map<ld, std::vector<complexl>> corrections;

    const std::vector<complexl>& correction_at(ld f) const
    {
        const auto found = corrections.find(f);
        if (found != corrections.end()) return found->second;
        const int n = proto.n, strips = n + 2;
        std::vector<complexl> full;
        std::vector<complexl> d(static_cast<std::size_t>(strips * strips));
        if (array_filter_nodes(*reference, 2.0L * pi * f, true, full)) {
            d = full;
            for (int j = 0; j <= n; ++j) {
                const member_ports m = raw_member_at(reference->seg[j], f);
                d[static_cast<std::size_t>(j * strips + j)] -= m.y11;
                d[static_cast<std::size_t>((j + 1) * strips + j + 1)] -= m.y22;
                d[static_cast<std::size_t>(j * strips + j + 1)] -= m.y12;
                d[static_cast<std::size_t>((j + 1) * strips + j)] -= m.y12;
            }
        }
        return corrections.emplace(f, std::move(d)).first->second;
    }

    // Makes the filter as it stands the reference; false when its cross-section has no solution.
    // With `geometry` (ln of each member's gap, then ln of the common length) the filter with
    // those members instead.
    bool set_reference(const std::vector<ld>* geometry = nullptr)
    {
        auto r = std::make_shared<transline>(t());
        r->topology_kind = static_cast<std::int32_t>(topology);
        r->nores = 0;
        if (geometry) {
            const int n = proto.n;
            const ld length = std::exp((*geometry)[static_cast<std::size_t>(n + 1)]);
            for (int j = 0; j <= n; ++j) {
                tseg& g = r->seg[j];
                g.segGap = std::exp((*geometry)[static_cast<std::size_t>(j)]);
                g.So = g.Sbas = length;
                if (!g.compute_line_model(c.out.tsub, c.out.param)) return false;
            }
        }
        std::vector<complexl> probe;
        if (!array_filter_nodes(*r, 2.0L * pi * spec_frequency(), true, probe)) return false;
        reference = std::move(r);
        corrections.clear();
        return true;
    }

    // The members' geometry is the reference's within `tolerance` (relative).
    bool at_reference(ld tolerance) const
    {
        if (!reference) return false;
        for (int j = 0; j <= proto.n; ++j) {
            const tseg& a = t().seg[j];
            const tseg& b = reference->seg[j];
            if (std::fabs(a.segGap / b.segGap - 1.0L) > tolerance || std::fabs(a.So / b.So - 1.0L) > tolerance
                || a.segWid != b.segWid)
                return false;
        }
        return true;
    }

    // The susceptance at resonator k's node with the neighbouring nodes grounded, its own
    // capacitor included, and for the end resonators the port seen through the end member.
    complexl node_admittance(int k, ld f) const
    {
        const int n = proto.n;
        const member_ports a = member_at(k - 1, f), b = member_at(k, f);
        complexl y = a.y22 + b.y11;
        if (combline()) y += complexl(0.0L, 2.0L * pi * f * t().stub[1][k].stubsiz);
        else y += extension_admittance(k, f);
        if (k == 1) y -= a.y12 * a.y12 / (a.y11 + complexl(1.0L / static_cast<ld>(c.out.rg)));
        if (k == n) y -= b.y12 * b.y12 / (b.y22 + complexl(1.0L / static_cast<ld>(c.out.rl)));
        return y;
    }

    // Slope parameter (w0 / 2) dB/dw of node k at f.
    ld node_slope(int k, ld f) const
    {
        const ld h = 1e-6L * f;
        return f * (node_admittance(k, f + h).im - node_admittance(k, f - h).im) / (4.0L * h);
    }

    // The open extension of interdigital resonator k beyond the common length: a stub of the
    // strip's width at its open end.
    complexl extension_admittance(int k, ld f) const
    {
        const tstub& e = t().stub[1][k];
        if (!e.stubval) return cl_zero;
        return recip_of(e.input_impedance_at(c.out.param, 2.0L * pi * f, c.out.tsub));
    }

    static complexl recip_of(complexl z)
    {
        const long double m = z.re * z.re + z.im * z.im;
        return m == 0.0L ? complexl(1e100L) : complexl(z.re / m, -z.im / m);
    }

    void place_extension(int k, ld length)
    {
        tstub& e = t().stub[1][k];
        e.clear();
        e.stubval = 1;
        e.stubori = 0;
        e.stublshort = 0;
        e.stubindex = k;
        e.stubjloc = 1;
        e.stubtximp = kind();
        e.stubSo = e.stubSbas = length;
        if (kind() == 0) {
            e.stubZo = zr;
            e.stubVo = c.phase_velocity;
            e.stubsqere = light_speed / c.phase_velocity;
            e.stubPVo = c.velocity_percent;
            e.stubLo = zr / e.stubVo, e.stubCo = 1.0L / (zr * e.stubVo);
        } else {
            // The line model of the strip's width, found once: the tuning moves only the length.
            if (!(extension_model.stubWid > 0.0L)) {
                e.stubWid = e.stubWidbas = array_width();
                e.compute_line_model(c.out.tsub, c.out.param);
                extension_model = e;
            }
            e = extension_model;
            e.stubindex = k;
            e.stubSo = e.stubSbas = length;
        }
    }
    tstub extension_model;

    // The extension of interdigital resonator k that puts its node's susceptance to zero at f
    // (Newton's method from `length`, which it returns; it may come out negative, and the
    // caller then shortens the common length).
    bool tune_extension(int k, ld f, ld& length)
    {
        ld x = length;
        const ld scale = std::max(std::fabs(x), 1e-4L);
        for (int step = 0; step < 60; ++step) {
            place_extension(k, x);
            const ld b = node_admittance(k, f).im;
            const ld h = 1e-6L * scale;
            place_extension(k, x + h);
            const ld slope = (node_admittance(k, f).im - b) / h;
            if (!std::isfinite(slope) || slope == 0.0L) return false;
            const ld dx = std::clamp(-b / slope, -0.5L * scale, 0.5L * scale);
            x += dx;
            if (std::fabs(dx) < 1e-12L * scale) break;
        }
        place_extension(k, x);
        length = x;
        return std::fabs(node_admittance(k, f).im) < 1e-9L * node_slope(k, f);
    }

    // The capacitor of combline resonator k that puts its node's susceptance to zero at f.
    void tune_capacitor(int k, ld f)
    {
        tstub& cap = t().stub[1][k];
        cap.stubsiz = 0.0L;
        const ld b = node_admittance(k, f).im;
        cap.stubsiz = -b / (2.0L * pi * f);
    }

    void place_capacitor(int k)
    {
        tstub& cap = t().stub[1][k];
        cap.clear();
        cap.stubval = 1;
        cap.stublump = 1;
        cap.stubori = 0;
        cap.stublshort = 0;
        cap.stubtximp = kind();
        cap.stubSo = cap.stubSbas = 0.0L;
        cap.stubindex = k;
        cap.stubjloc = 1;
    }

    // Solves member j's parameter so that `measure` meets `want` (both rise with the coupling).
    template <class F>
    bool solve_member(int j, ld length, ld want, F measure)
    {
        ld x = member_x[j];
        const auto value = [&](ld xx, ld& v) {
            if (!set_member(j, xx, length)) return false;
            v = measure();
            return std::isfinite(v) && v > 0.0L;
        };
        ld v = 0;
        if (!value(x, v)) return false;
        for (int step = 0; step < 60 && std::fabs(std::log(v / want)) > 1e-13L; ++step) {
            const ld h = 1e-4L;
            ld v2 = 0;
            if (!value(x + h, v2)) return false;
            const ld slope = (std::log(v2) - std::log(v)) / h;
            if (!std::isfinite(slope) || slope == 0.0L) return false;
            ld dx = -std::log(v / want) / slope;
            dx = std::clamp(dx, -1.0L, 1.0L);
            x += dx;
            if (!value(x, v)) return false;
        }
        member_x[j] = x;
        return std::fabs(std::log(v / want)) < 1e-9L;
    }

    // On a substrate the array is designed against the nodal matrix of its whole cross-section
    // (coupled_array.h): each pass designs with the members corrected by the last solution and
    // solves the cross-section it gave, until the geometry is the one solved.
    bool build_array(ld fd, ld fbw)
    {
        if (kind() == 0) return design_array(fd, fbw);
        t().topology_kind = static_cast<std::int32_t>(topology);
        // A build that only probes the band edges' slopes keeps the last solution.
        if (frozen && reference) return design_array(fd, fbw);
        // The passes converge linearly (each leaves about a fifth of the last change on
        // microstrip); Anderson's mixing of the last two passes (depth one) takes the next
        // reference nearer the fixed point.
        const auto geometry = [&](const transline& f) {
            std::vector<ld> x(static_cast<std::size_t>(proto.n + 2));
            for (int j = 0; j <= proto.n; ++j) x[static_cast<std::size_t>(j)] = std::log(f.seg[j].segGap);
            x[static_cast<std::size_t>(proto.n + 1)] = std::log(f.seg[0].So);
            return x;
        };
        std::vector<ld> last_out, last_residual;
        for (int pass = 0; pass < 30; ++pass) {
            if (!design_array(fd, fbw)) return false;
            if (at_reference(pass_tolerance)) return true;
            // A gap closing far below what can be made is refused as the delivered filter's
            // would be, before its cross-section is solved.
            for (int j = 0; j <= proto.n; ++j)
                if (t().seg[j].segGap < array_least_solved_gap) {
                    failure = "Coupled Section " + std::to_string(j + 1) + " Needs a Gap of " + length_text(t().seg[j].segGap);
                    failure_hint = "Below the " + length_text(coupled_smallest_feature) + " That Can Be Made: " + narrow_fix(topology);
                    return false;
                }
            bool mixed = false;
            if (reference) {
                const std::vector<ld> out = geometry(t()), in = geometry(*reference);
                std::vector<ld> residual(out.size());
                for (std::size_t i = 0; i < out.size(); ++i) residual[i] = out[i] - in[i];
                if (!last_out.empty()) {
                    ld num = 0, den = 0;
                    for (std::size_t i = 0; i < out.size(); ++i) {
                        const ld df = residual[i] - last_residual[i];
                        num += residual[i] * df;
                        den += df * df;
                    }
                    const ld gamma = den > 0.0L ? num / den : 0.0L;
                    if (std::isfinite(gamma) && std::fabs(gamma) < 10.0L) {
                        std::vector<ld> next(out.size());
                        // (a mixed step that moves a gap or the length by more than a factor
                        // e from the pass's own is not taken: from gaps closing towards
                        // nanometres one threw them to kilometres)
                        bool near = true;
                        for (std::size_t i = 0; i < out.size(); ++i) {
                            next[i] = out[i] - gamma * (out[i] - last_out[i]);
                            near = near && std::fabs(next[i] - out[i]) <= 1.0L;
                        }
                        mixed = near && set_reference(&next);
                    }
                }
                last_out = out;
                last_residual = std::move(residual);
            }
            if (!mixed && !set_reference()) {
                failure = "The Cross-Section of the " + coupled_topology_name(topology) + " Array Has No Solution";
                failure_hint = "Reduce the Band Width or Choose Another Substrate.";
                return false;
            }
        }
        failure = "The Gaps of the " + coupled_topology_name(topology) + " Array Do Not Settle";
        failure_hint = "Reduce the Band Width or Choose Another Topology.";
        return false;
    }

    bool design_array(ld fd, ld fbw)
    {
        const int n = proto.n;
        transline& T = t();
        if (n + 1 > transline::positions - 2) {
            failure = "Too Many Positions for a Distributed Filter";
            failure_hint = "Reduce the Order.";
            return false;
        }
        clear_positions(n);
        T.Ns = n;
        ld length = array_length(fd);
        if (!member_x_set) {
            // Starts: gaps of about the height (couplings of a few per cent), or the mutual
            // capacitance of a coupling of fbw without a medium.
            for (int j = 0; j <= n; ++j)
                member_x[j] = kind() == 0 ? std::log(fbw / 4.0L) : std::log(0.5L);
            member_x_set = true;
        }
        for (int j = 0; j <= n; ++j)
            if (!set_member(j, member_x[j], length)) {
                failure = "The Coupled Lines of Gap " + std::to_string(j + 1) + " Have No Model";
                failure_hint = "Reduce the Band Width or Choose Another Substrate.";
                return false;
            }
        if (combline())
            for (int k = 1; k <= n; ++k) place_capacitor(k);
        else
            for (int k = 1; k <= n; ++k) place_extension(k, 0.02L * length);
        std::array<ld, max_sections> extension{};
        for (int k = 1; k <= n; ++k) extension[k] = 0.02L * length;
        const ld G0 = 1.0L / static_cast<ld>(c.out.rg), Gn = 1.0L / static_cast<ld>(c.out.rl);
        std::array<ld, max_sections> b{};
        for (int sweep = 0; sweep < 12; ++sweep) {
            if (combline()) {
                for (int k = 1; k <= n; ++k) tune_capacitor(k, fd);
            } else {
                // Every extension at least 1 % of the common length: a shorter one shortens
                // the common length by the difference.
                for (int round = 0; round < 8; ++round) {
                    ld shortest = 1e300L;
                    for (int k = 1; k <= n; ++k) {
                        if (!tune_extension(k, fd, extension[k])) {
                            failure = "Interdigital Resonator " + std::to_string(k)
                                      + " Cannot Be Tuned to the Centre";
                            failure_hint = "Reduce the Band Width or Choose Another Substrate.";
                            return false;
                        }
                        shortest = std::min(shortest, extension[k]);
                    }
                    if (shortest >= 0.005L * length) break;
                    const ld cut = 0.01L * length - shortest;
                    length -= cut;
                    for (int j = 0; j <= n; ++j) set_member(j, member_x[j], length);
                    for (int k = 1; k <= n; ++k) extension[k] += cut;
                }
            }
            for (int k = 1; k <= n; ++k) b[k] = node_slope(k, fd);
            for (int k = 1; k <= n; ++k)
                if (!(b[k] > 0.0L)) {
                    failure = "Resonator " + std::to_string(k) + " of the Array Does Not Resonate";
                    failure_hint = "Reduce the Band Width or Choose Another Topology.";
                    return false;
                }
            ld change = 0;
            for (int j = 0; j <= n; ++j) {
                const ld before = member_x[j];
                bool ok = false;
                if (j == 0 || j == n) {
                    // External Q = b / G_ext: the port's conductance seen through the end member.
                    const int k = j == 0 ? 1 : n;
                    const ld want = proto.g[j == 0 ? 0 : n] * proto.g[j == 0 ? 1 : n + 1] / fbw;
                    ok = solve_member(j, length, 1.0L / want, [&] {
                        const member_ports m = member_at(j, fd);
                        const complexl y = j == 0 ? m.y12 * m.y12 / (m.y11 + complexl(G0))
                                                  : m.y12 * m.y12 / (m.y22 + complexl(Gn));
                        return -y.re / node_slope(k, fd);  // 1 / Qe
                    });
                } else {
                    const ld want = fbw * std::sqrt(b[j] * b[j + 1] / (proto.g[j] * proto.g[j + 1]));
                    ok = solve_member(j, length, want, [&] { return std::fabs(member_at(j, fd).y12.im); });
                }
                if (!ok) {
                    failure = "No Gap Gives Coupling " + std::to_string(j + 1) + " of the "
                              + coupled_topology_name(topology) + " Filter";
                    failure_hint = "Reduce the Band Width or Choose Another Substrate.";
                    return false;
                }
                change = std::max(change, std::fabs(member_x[j] - before));
            }
            if (change < 1e-12L) break;
        }
        if (!combline())
            for (int k = 1; k <= n; ++k) tune_extension(k, fd, extension[k]);
        if (combline())
            for (int k = 1; k <= n; ++k) {
                tune_capacitor(k, fd);
                if (!(T.stub[1][k].stubsiz > 0.0L)) {
                    failure = "Combline Resonator " + std::to_string(k) + " Needs a Negative Capacitor";
                    failure_hint = "Raise the Quarter Length Frequency or Reduce the Band Width.";
                    return false;
                }
            }
        for (int p = 0; p <= T.Ns; ++p) T.seg[p].segindex = p;
        return true;
    }
};

struct band_result {
    bool ok = false;
    ld f_low = 0, f_high = 0;
};

band_result measure(coupled_trial& trial)
{
    const coupled_prototype& p = trial.proto;
    const ld span = p.f2 - p.f1;
    band_result r;
    r.ok = filter_band_edges(trial.t(), p.edge_db, std::max(0.2L * p.f1, p.f1 - 1.5L * span),
                             p.f2 + 1.5L * span, r.f_low, r.f_high);
    return r;
}

// The design is not delivered: the reason and its hint become the realisation's refusal,
// which the window and the synthesis command give the user ("No Distributed Filters Found"
// with this reason when no variant is left).
void refuse(realisation_context& c, const std::string& line1, const std::string& line2)
{
    std::string why = line1;
    if (!line2.empty()) why += ". " + line2;
    lines_state().refusal = why;
    lines_state().refusal_change = {};
    c.refused = true;
    c.out.topology_kind = 0;
}

// One design of the form with resonator lines of impedance zr: true when delivered, else
// refused with its reason.
bool realize_coupled_with(realisation_context& c, coupled_topology topology, const coupled_prototype& proto, ld zr);

}  // namespace

bool realize_coupled_band_pass(realisation_context& c, coupled_topology topology)
{
    transline& t = c.out;
    const std::string name = coupled_topology_name(topology);
    const int kind = t.tsub.tsubtype;
    if (kind != 0 && !coupled_kind_supported(kind)) {
        refuse(c, "Coupled Line Filters Are Computed on " + std::string(coupled_kinds_text),
               "Choose Stripline, Microstrip or RGLC Lines.");
        return false;
    }
    if (!line_topology_computed(name)) {
        refuse(c, name + " Filters Are Not Computed",
               "Choose Hairpin, Parallel Edge Coupled, Interdigital or Combline.");
        return false;
    }
    coupled_prototype proto;
    if (!coupled_prototype_of(c.lumped, proto)) {
        refuse(c, "A " + name + " Filter Needs an All-Pole Prototype and a Pass Band",
               "Choose a Filter Type Without Stop Band Zeros.");
        return false;
    }
    if (!(t.rg > 0.0) || !(t.rl > 0.0) || !std::isfinite(t.rg) || !std::isfinite(t.rl)) {
        refuse(c, "A " + name + " Filter Needs a Source and a Load Resistance",
               "Set Both Terminations.");
        return false;
    }
    // The resonators' impedance: the terminations' mean. An array on a substrate whose gaps
    // cannot give its couplings at that impedance (none does, or it falls outside the limits
    // or below what can be made) may at another, its strips' width moving the couplings
    // against the gaps: the nearest of a few on either side that builds the filter is
    // delivered, else the refusal of the first.
    const ld z0 = std::sqrt(static_cast<ld>(t.rg) * static_cast<ld>(t.rl));
    if (realize_coupled_with(c, topology, proto, z0)) return true;
    const std::string first = lines_state().refusal;
    const named_line_change first_change = lines_state().refusal_change;
    const auto again = [&](coupled_topology form, ld zr) {
        c.refused = false;
        lines_state().refusal.clear();
        lines_state().refusal_change = {};
        return realize_coupled_with(c, form, proto, zr);
    };
    // A hairpin whose bends, its arms held as far apart as their own coupling asks, take too
    // much of its resonators: narrower strips (a higher impedance) shorten the bends; else the
    // refusal names the unfolded form when it builds these entries.
    if (topology == coupled_topology::hairpin && kind != 0 && first.find("Bends Are Too Long") != std::string::npos) {
        for (ld scale : {1.25L, 1.5625L, 1.953125L})
            if (again(topology, scale * z0)) return true;
        // A run judged only by what it delivers names no change (the hint's designs are not made).
        if (lines_state().outcome_trials) {
            lines_state().refusal = first;
            lines_state().refusal_change = first_change;
            c.refused = true;
            c.out.topology_kind = 0;
            return false;
        }
        // A substrate of half the height, its arms then half as far apart.
        const tsub page = t.tsub;
        t.tsub.tsubh /= 2.0L;
        t.tsub.update_line_constants();
        // (a change is named only where its filter can be made: no strip or gap narrower than
        // the layouts are written with)
        const bool thinner = again(topology, z0) && !calvera::layout::first_narrow_strip(t);
        const ld thinner_height = t.tsub.tsubh;
        t.tsub = page;
        const bool unfolded = again(coupled_topology::edge_coupled, z0) && !calvera::layout::first_narrow_strip(t);
        if (unfolded || thinner) {
            std::string hint = unfolded ? "Choose Parallel Edge Coupled, Which Meets These Entries" : "";
            if (thinner)
                hint += std::string(unfolded ? ", or" : "Choose") + " a Substrate " + length_text(thinner_height) + " Thick";
            refuse(c, first.substr(0, first.find(". ")), hint + ".");
            return false;
        }
        lines_state().refusal = first;
        lines_state().refusal_change = first_change;
        c.refused = true;
        c.out.topology_kind = 0;
        return false;
    }
    const bool array = topology == coupled_topology::interdigital || topology == coupled_topology::combline;
    if (!array || kind == 0) return false;
    // Only a gap or width out of reach (the reason before its hint): the other refusals do not
    // follow the strips' width.
    const std::string reason = first.substr(0, first.find(". "));
    if (reason.find("Gap") == std::string::npos && reason.find("Width") == std::string::npos) return false;
    // The strips the program chooses itself, nearest the terminations' impedance first: what
    // the form builds on any of them is delivered as the design of the page's entries.
    const auto on_some_strips = [&](bool with_page_strips) {
        if (with_page_strips && again(topology, z0)) return true;
        for (ld scale : {0.8L, 1.25L, 0.64L, 1.5625L, 1.953125L})
            if (again(topology, scale * z0)) return true;
        return false;
    };
    if (on_some_strips(false)) return true;
    if (topology == coupled_topology::combline && !lines_state().outcome_trials) {
        // A combline's couplings follow its resonators' electrical length: a shorter or longer
        // resonator (another 1/4 length frequency, the page's entry, above the band; the wide
        // bands need short ones, up to 2.5 times the page's) may build what no strip width does
        // at the page's. The refusal names the first such frequency
        // that builds these entries on any of the strips above, which a design at that entry
        // then tries in turn; the limit the first refusal names stays before it. (Another form
        // of the page is the synthesis command's to try.)
        const std::string rest = first.find(". ") == std::string::npos ? "" : first.substr(first.find(". ") + 2);
        std::string limit;
        if (rest.rfind("Below the ", 0) == 0 || rest.rfind("Above the ", 0) == 0) {
            limit = rest.substr(0, rest.find(": "));
            if (!limit.empty() && limit.back() == '.') limit.pop_back();
            limit += ". ";
        }
        const double page = t.param.Tnull;
        const ld quarter = page > 0.0 ? static_cast<ld>(page) : 2.0L * static_cast<ld>(t.param.cutfr);
        for (ld factor : {0.8L, 1.3L, 1.6L, 2.0L, 2.5L}) {
            const ld q = factor * quarter;
            if (!(q / (2.0L * pi) > 1.02L * proto.f2)) continue;
            t.param.Tnull = static_cast<double>(q);
            const bool built = on_some_strips(true) && !calvera::layout::first_narrow_strip(t);
            t.param.Tnull = page;
            if (built) {
                // The frequency as the hint says it ("8 GHz") and as the page's entry takes it ("8G").
                named_line_change named;
                named.what = named_line_change::kind::coupled_quarter_length;
                named.said = format_value(q / (2.0L * pi), 4, false, "Hz");
                for (char ch : named.said)
                    if (ch != ' ') named.typed += ch;
                named.typed.resize(named.typed.size() - 2);
                refuse(c, reason, limit + "Choose a 1/4 Length Frequency of " + named.said + ", Which Meets These Entries.");
                lines_state().refusal_change = named;
                return false;
            }
        }
    }
    lines_state().refusal = first;
    lines_state().refusal_change = first_change;
    c.refused = true;
    c.out.topology_kind = 0;
    return false;
}

namespace {

// The inputs of one design (realize_coupled_with) and its outcome: everything the design reads,
// its record, prototype and resonator impedance, the caller's line defaults, the page's limits and
// the program-wide flags the line models read (the port lines are sized to 1e-10 of their impedance
// in a refused design's trials, to 1e-13 otherwise). The record is compared byte for byte: two
// records of the same bytes are the same design (a NaN or a signed zero compares as what it is),
// and two of the same values in other bytes (the unused bytes of an 80-bit field) only design again.
struct kept_design {
    coupled_topology topology{};
    coupled_prototype proto;
    ld zr = 0;
    std::array<ld, 4> defaults{};  // phase velocity, velocity per cent, R and G per length
    std::array<ld, 4> limits{};    // width upper and lower, gap upper and lower
    // the edge solver's two, a trial's port line sizing and the band knobs' port steps held off
    std::array<std::uint8_t, 4> flags{};
    std::string refusal;           // as the design found it, kept where it delivers
    bool refused_before = false;
    std::unique_ptr<transline> in, out;
    bool delivered = false, refused = false;
    std::string refusal_after;
    named_line_change refusal_change_after;
};

// The 80-bit significand and exponent of a long double, not its unused bytes.
bool same_value_bytes(const ld& a, const ld& b) { return std::memcmp(&a, &b, 10) == 0; }

template <std::size_t n>
bool same_values(const std::array<ld, n>& a, const std::array<ld, n>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), same_value_bytes);
}

bool same_prototype(const coupled_prototype& a, const coupled_prototype& b)
{
    if (a.n != b.n || a.first_series != b.first_series || a.n < 0 || a.n > coupled_prototype::max_order) return false;
    for (int k = 0; k <= a.n + 1; ++k)
        if (!same_value_bytes(a.g[k], b.g[k])) return false;
    return same_value_bytes(a.f1, b.f1) && same_value_bytes(a.f2, b.f2) && same_value_bytes(a.edge_db, b.edge_db)
           && same_value_bytes(a.passband_db, b.passband_db) && same_value_bytes(a.rs, b.rs);
}

kept_design inputs_of(const realisation_context& c, coupled_topology topology, const coupled_prototype& proto, ld zr)
{
    kept_design k;
    k.topology = topology;
    k.proto = proto;
    k.zr = zr;
    k.defaults = {c.phase_velocity, c.velocity_percent, c.resistance_per_length, c.conductance_per_length};
    const line_state& st = lines_state();
    k.limits = {st.width_upper_limit, st.width_lower_limit, st.gap_upper_limit, st.gap_lower_limit};
    k.flags = {st.line_constants_busy, st.cover_fallback_active, st.screening_trials, st.port_steps_held_off};
    k.refusal = st.refusal;
    k.refused_before = c.refused;
    return k;
}

// Whether records a and b hold the same bytes outside the ranges `skipped` (offsets into the
// record, in order and apart).
bool same_bytes_but(const transline& a, const transline& b, const std::vector<std::pair<std::size_t, std::size_t>>& skipped)
{
    const auto* x = reinterpret_cast<const unsigned char*>(&a);
    const auto* y = reinterpret_cast<const unsigned char*>(&b);
    std::size_t from = 0;
    for (const auto& [begin, end] : skipped) {
        if (std::memcmp(x + from, y + from, begin - from) != 0) return false;
        from = end;
    }
    return std::memcmp(x + from, y + from, sizeof(transline) - from) == 0;
}

// A combline of order n reads no byte of its record's positions 0 to n + 1 nor its count of
// positions before it writes them: every pass of the array clears those positions whole
// (`coupled_trial::clear_positions`, a copy of blank bytes) and sets the count first
// (`design_array`, reached on the first build of any order the record holds). Neither does it
// read the page's 1/4 length as a ratio (`param::Dnull`) or the ladder's `Cr`, which it never
// writes. A record differing only there is the same design: the 1/4 length frequencies its
// refusal's hint tries leave both as the page's and the positions as the last trial left them,
// where the page's own design at that frequency has its own. The ranges, in order.
std::vector<std::pair<std::size_t, std::size_t>> combline_unread_bytes(const transline& t, int n)
{
    const auto at = [&](const void* p) {
        return static_cast<std::size_t>(reinterpret_cast<const unsigned char*>(p) - reinterpret_cast<const unsigned char*>(&t));
    };
    const std::size_t used = static_cast<std::size_t>(n + 2);
    std::vector<std::pair<std::size_t, std::size_t>> r;
    r.emplace_back(at(&t.Ns), at(&t.Ns) + sizeof t.Ns);
    r.emplace_back(at(&t.ires[0]), at(&t.ires[used]));
    r.emplace_back(at(&t.icoup[0]), at(&t.icoup[used]));
    for (int row = 0; row < transline::stub_rows; ++row) r.emplace_back(at(&t.stub[row][0]), at(&t.stub[row][used]));
    r.emplace_back(at(&t.seg[0]), at(&t.seg[used]));
    r.emplace_back(at(&t.lbal[0]), at(&t.lbal[used]));
    r.emplace_back(at(&t.lallp[0]), at(&t.lallp[used]));
    r.emplace_back(at(&t.lpas[0]), at(&t.lpas[used]));
    r.emplace_back(at(&t.param.Dnull), at(&t.param.Dnull) + sizeof t.param.Dnull);
    r.emplace_back(at(&t.Cr), at(&t.Cr) + sizeof t.Cr);
    std::sort(r.begin(), r.end());
    return r;
}

// Whether kept design `a` was designed from the inputs `b` and the record `t`.
bool same_inputs(const kept_design& a, const kept_design& b, const transline& t)
{
    if (!(a.topology == b.topology && same_value_bytes(a.zr, b.zr) && same_prototype(a.proto, b.proto)
          && same_values(a.defaults, b.defaults) && same_values(a.limits, b.limits) && a.flags == b.flags
          && a.refused_before == b.refused_before && a.refusal == b.refusal))
        return false;
    if (a.topology == coupled_topology::combline && a.proto.n + 1 <= transline::positions - 2)
        return same_bytes_but(*a.in, t, combline_unread_bytes(t, a.proto.n));
    return std::memcmp(a.in.get(), &t, sizeof t) == 0;
}

struct design_store {
    std::mutex lock;
    std::list<kept_design> kept;  // the last used at the front
};

design_store& designs()
{
    static design_store store;
    return store;
}

bool design_coupled_with(realisation_context& c, coupled_topology topology, const coupled_prototype& proto, ld zr);

bool realize_coupled_with(realisation_context& c, coupled_topology topology, const coupled_prototype& proto, ld zr)
{
    kept_design k = inputs_of(c, topology, proto, zr);
    design_store& store = designs();
    {
        const std::lock_guard<std::mutex> hold(store.lock);
        for (auto at = store.kept.begin(); at != store.kept.end(); ++at)
            if (same_inputs(*at, k, c.out)) {
                store.kept.splice(store.kept.begin(), store.kept, at);
                const kept_design& found = store.kept.front();
                // (what the design does not read it leaves as its own record has it)
                const double ratio = c.out.param.Dnull, cr = c.out.Cr;
                c.out = *found.out;
                c.out.param.Dnull = ratio;
                c.out.Cr = cr;
                c.refused = found.refused;
                lines_state().refusal = found.refusal_after;
                lines_state().refusal_change = found.refusal_change_after;
                return found.delivered;
            }
    }
    k.in = std::make_unique<transline>(c.out);
    k.delivered = design_coupled_with(c, topology, proto, zr);
    k.out = std::make_unique<transline>(c.out);
    k.refused = c.refused;
    k.refusal_after = lines_state().refusal;
    k.refusal_change_after = lines_state().refusal_change;
    const bool delivered = k.delivered;
    // Each holds two records of half a megabyte. A refused combline's click designs some 36 (its
    // strips, and its 1/4 length frequencies for the hint); the trials of the page's changes
    // design more before the run that gives the refusal back asks for the click's again.
    constexpr std::size_t bound = 64;
    const std::lock_guard<std::mutex> hold(store.lock);
    store.kept.push_front(std::move(k));
    if (store.kept.size() > bound) store.kept.pop_back();
    return delivered;
}

bool design_coupled_with(realisation_context& c, coupled_topology topology, const coupled_prototype& proto, ld zr)
{
    transline& t = c.out;
    const std::string name = coupled_topology_name(topology);
    const int kind = t.tsub.tsubtype;
    coupled_trial trial{topology, proto, c, zr, {}, {}};

    // Newton's method on the design centre and band width until the band edges of the
    // analysed filter meet the asked ones.
    ld fd = (proto.f1 + proto.f2) / 2.0L;
    ld fbw = (proto.f2 - proto.f1) / fd;
    const auto residual = [&](ld x, ld y, ld& r0, ld& r1) {
        if (!trial.build(x, y)) return false;
        const band_result b = measure(trial);
        if (!b.ok) {
            trial.failure = "The " + name + " Filter Has No Pass Band Near the Asked One";
            trial.failure_hint = "Reduce the Band Width or Choose Another Topology.";
            return false;
        }
        r0 = b.f_low / proto.f1 - 1.0L;
        r1 = b.f_high / proto.f2 - 1.0L;
        return true;
    };
    ld r0 = 0, r1 = 0;
    trial.pass_tolerance = 1e-4L;
    bool ok = residual(fd, fbw, r0, r1);
    // The slopes are probed with the arrays' cross-section held (a probe's own solution would
    // cost as much as a step), then moved by Broyden's update from each step taken, which also
    // brings in how the re-solved cross-section follows the band; probed again when a step
    // does not halve the residual. In units of fd and fbw.
    ld j00 = 0, j01 = 0, j10 = 0, j11 = 0;
    bool probed_slopes = false;
    for (int step = 0; ok && step < 20 && std::max(std::fabs(r0), std::fabs(r1)) > 1e-7L; ++step) {
        if (!probed_slopes) {
            const ld hx = 1e-5L, hy = 1e-4L;
            ld a0 = 0, a1 = 0, b0 = 0, b1 = 0;
            trial.frozen = true;
            const bool probed = residual(fd * (1.0L + hx), fbw, a0, a1) && residual(fd, fbw * (1.0L + hy), b0, b1);
            trial.frozen = false;
            if (!probed) {
                ok = false;
                break;
            }
            j00 = (a0 - r0) / hx, j10 = (a1 - r1) / hx;
            j01 = (b0 - r0) / hy, j11 = (b1 - r1) / hy;
            probed_slopes = true;
        }
        const ld det = j00 * j11 - j01 * j10;
        if (!std::isfinite(det) || det == 0.0L) break;
        const ld ux = std::clamp(-(j11 * r0 - j01 * r1) / det, -0.05L, 0.05L);
        const ld uy = std::clamp(-(-j10 * r0 + j00 * r1) / det, -0.5L, 0.5L);
        if (!std::isfinite(ux) || !std::isfinite(uy)) break;
        const ld before = std::max(std::fabs(r0), std::fabs(r1)), q0 = r0, q1 = r1;
        fd += ux * fd;
        fbw += uy * fbw;
        trial.pass_tolerance = std::clamp(0.03L * before, 1e-6L, 1e-4L);
        ok = residual(fd, fbw, r0, r1);
        if (!ok) break;
        // Broyden: J += (dr - J u) u^T / u^T u
        const ld uu = ux * ux + uy * uy;
        if (uu > 0.0L) {
            const ld e0 = (r0 - q0) - (j00 * ux + j01 * uy), e1 = (r1 - q1) - (j10 * ux + j11 * uy);
            j00 += e0 * ux / uu, j01 += e0 * uy / uu;
            j10 += e1 * ux / uu, j11 += e1 * uy / uu;
        }
        if (std::max(std::fabs(r0), std::fabs(r1)) > 0.5L * before) probed_slopes = false;
    }
    // What is delivered is the design of its own cross-section within the full tolerance.
    const bool solved_array = kind != 0 && (topology == coupled_topology::interdigital || topology == coupled_topology::combline);
    if (ok && solved_array && trial.pass_tolerance > 1e-6L) {
        trial.pass_tolerance = 1e-6L;
        ok = residual(fd, fbw, r0, r1);
    }
    // On a medium the couplings beyond the nearest neighbours tilt the ripple the design made,
    // and a hairpin's sections, each designed at the centre as an inverter between arms that
    // its bends shorten, leave the ripple above the prototype's (0.16 dB where 0.10 dB is
    // designed on alumina): the fit of every gap and tuning to the prototype's maxima and the
    // asked edges mends it. (not for a filter whose gaps stand far outside what can be made:
    // the fit moves them by a few per cent, and such a design is refused below whatever it
    // does)
    const auto gaps_within_reach = [&] {
        const line_state& st = lines_state();
        const ld lower = st.gap_lower_limit > 0 ? static_cast<ld>(st.gap_lower_limit) : coupled_smallest_feature;
        for (int p = 0; p <= t.Ns; ++p) {
            if (t.seg[p].iport == 0) continue;  // a hairpin's bend
            const ld gap = t.seg[p].segGap;
            if (gap < 0.8L * lower || (st.gap_upper_limit > 0 && gap > 1.25L * static_cast<ld>(st.gap_upper_limit)))
                return false;
        }
        return true;
    };
    const bool fitted_form = solved_array || (kind != 0 && topology == coupled_topology::hairpin);
    if (ok && fitted_form && gaps_within_reach() && fit_array_pass_band(t, proto).improved) {
        const band_result b = measure(trial);
        ok = b.ok;
        r0 = b.f_low / proto.f1 - 1.0L;
        r1 = b.f_high / proto.f2 - 1.0L;
        if (!ok) {
            trial.failure = "The " + name + " Filter Has No Pass Band Near the Asked One";
            trial.failure_hint = "Reduce the Band Width or Choose Another Topology.";
        }
    }
    if (!ok) {
        refuse(c, trial.failure, trial.failure_hint);
        return false;
    }

    // What is delivered must meet the design: band edges within 1 %, the loss within 0.5 dB
    // of the prototype's largest inside the band and within 1 dB of its edge loss at the asked
    // edges, every width and gap inside the page's limits. Within them the window states the
    // deviation (`coupled_pass_band_statement`).
    const ld edge_error = std::max(std::fabs(r0), std::fabs(r1));
    const coupled_pass_band band = coupled_pass_band_of(t, proto);
    if (edge_error > 0.01L && band.valid) {
        char percent[32];
        std::snprintf(percent, sizeof percent, "%.2f %%", static_cast<double>(100.0L * edge_error));
        refuse(c, "The " + name + " Filter Misses Its Band Edges by " + percent,
               "Reduce the Band Width or Choose Another Topology.");
        return false;
    }
    if (const coupled_pass_band_fault fault = coupled_pass_band_refusal(band, name); !fault.line1.empty()) {
        refuse(c, fault.line1, fault.line2);
        return false;
    }
    if (kind != 0) {
        const line_state& st = lines_state();
        // Where the page sets no lower limit, what etching makes: no strip or gap below a few
        // micrometres is delivered.
        const std::string array_fix = narrow_fix(topology);
        for (int p = 0; p <= t.Ns; ++p) {
            const tseg& g = t.seg[p];
            const std::string what = g.iport != 0 ? "Coupled Section " : "Line ";
            const int number = p + 1;
            if (st.width_lower_limit == 0 && g.segWid < coupled_smallest_feature) {
                refuse(c, what + std::to_string(number) + " Needs a Width of " + length_text(g.segWid),
                       "Below the " + length_text(coupled_smallest_feature) + " That Can Be Made: " + array_fix);
                return false;
            }
            if (g.iport != 0 && st.gap_lower_limit == 0 && g.segGap < coupled_smallest_feature) {
                refuse(c, what + std::to_string(number) + " Needs a Gap of " + length_text(g.segGap),
                       "Below the " + length_text(coupled_smallest_feature) + " That Can Be Made: " + array_fix);
                return false;
            }
            if (st.width_lower_limit > 0 && g.segWid < st.width_lower_limit) {
                refuse(c, what + std::to_string(number) + " Needs a Width of " + length_text(g.segWid),
                       "Below the Minimum Width of " + length_text(st.width_lower_limit) + ".");
                return false;
            }
            if (st.width_upper_limit > 0 && g.segWid > st.width_upper_limit) {
                refuse(c, what + std::to_string(number) + " Needs a Width of " + length_text(g.segWid),
                       "Above the Maximum Width of " + length_text(st.width_upper_limit) + ".");
                return false;
            }
            if (g.iport == 0) continue;
            if (st.gap_lower_limit > 0 && g.segGap < st.gap_lower_limit) {
                refuse(c, what + std::to_string(number) + " Needs a Gap of " + length_text(g.segGap),
                       "Below the Minimum Gap of " + length_text(st.gap_lower_limit)
                           + ": Reduce the Band Width or Choose a Thicker Substrate.");
                return false;
            }
            if (st.gap_upper_limit > 0 && g.segGap > st.gap_upper_limit) {
                refuse(c, what + std::to_string(number) + " Needs a Gap of " + length_text(g.segGap),
                       "Above the Maximum Gap of " + length_text(st.gap_upper_limit) + ".");
                return false;
            }
        }
    }
    t.topology_kind = static_cast<std::int32_t>(topology);
    t.val = 1;
    if (kind != 0) {
        // The feed lines of the layout: the port widths of the width table, or where the table
        // has none (a strip of no thickness) the strips of the terminations' impedances.
        t.update_port_widths();
        if (!(t.Widrg > 0.0L)) t.Widrg = trial.strip_width(static_cast<ld>(t.rg));
        if (!(t.Widrl > 0.0L)) t.Widrl = trial.strip_width(static_cast<ld>(t.rl));
    }
    return true;
}

}  // namespace

void forget_coupled_designs()
{
    design_store& store = designs();
    const std::lock_guard<std::mutex> hold(store.lock);
    store.kept.clear();
}
