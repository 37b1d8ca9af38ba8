// The optimisation goals of a lumped export: S-parameter bounds over the design's pass and stop
// bands at the levels its specification promises (see export_lumped.h).
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "host/export_lumped.h"
#include "host/goal_levels.h"
#include "host/goal_writer.h"
#include "host/transition_goals.h"
#include "numeric/guarded.h"

namespace calvera::host {
namespace {

// The channels' pass bands, each on the port of its leg (leg k at port k + 1). The band pass and
// band stop of a "Diplexer 2" "BP/BS" are legs 1 and 2: the band stop's two pass bands, below and
// above its stop band, are measured on port 3 and the band pass on port 2.
void multi_leg_goals(goal_writer& w, const param& p, double L, bool third, bool log) {
    const double low = log ? 0.1 : 0.0;
    const bool band_pass_band_stop = !p.diplex && p.diplex2 && p.diptype == 0;
    const int outer_port = band_pass_band_stop ? 3 : 2;
    double x1 = 0, x2 = 0;
    if (p.diplex) {
        if (p.diptype == 0) {
            x1 = low * p.bw1;
            x2 = p.bw1;
        } else {
            x1 = p.bwd1;
            x2 = p.bw1;
        }
    } else {
        x1 = low * p.bwd1;
        x2 = p.bwd1;
    }
    w.add(outer_port, 2, 1.0, x1, x2, L, L);
    w.add_return_loss(1, 1.0, x1, x2, L);
    double x3 = 0, x4 = 0;
    if (p.diplex) {
        x3 = p.bw2;
        x4 = p.diptype == 0 ? 10 * p.bw2 : p.bwd2;
    } else {
        x3 = p.bwd2;
        x4 = 10 * p.bwd2;
    }
    w.add(3, 2, 1.0, x3, x4, -std::fabs(L), -std::fabs(L));
    w.add_return_loss(1, 1.0, x3, x4, L);
    if (p.diplex2) {
        w.add(band_pass_band_stop ? 2 : third ? 4 : 3, 2, 1.0, p.bw1, p.bw2, -std::fabs(L), -std::fabs(L));
        w.add_return_loss(1, 1.0, p.bw1, p.bw2, L);
    }
}

// The ladder's transmission in dB at w rad/s as the host measures it between its resistive
// ports; where it has none (an ideal source, an open load), its transfer placed so that it
// passes `level` dB at the pass-band edge `edge`. None without a ladder.
std::function<double(double)> ladder_level(const circuit& c, double edge, double level) {
    if (c.nele <= 0) return {};
    return network_level(c, 1.0L, edge, level);
}

// A sloped goal from x1 at y1 to x2 at y2 (rad/s, dB), the pass-band edge at x1 (or at x2 with
// `edge_at_end`): a chain of pieces over the ladder's own response, the straight line where the
// response is not known.
void sloped_goal(goal_writer& w, const circuit& c, double x1, double x2, double y1, double y2, bool edge_at_end) {
    const std::function<double(double)> level = ladder_level(c, edge_at_end ? x2 : x1, edge_at_end ? y2 : y1);
    const std::vector<goal_piece> chain = level ? bounding_chain(level, x1, x2) : std::vector<goal_piece>{};
    if (chain.empty()) return w.add(2, 1, 0.5, x1, x2, y1, y2);
    for (const goal_piece& g : chain) w.add(2, 1, 0.5, g.x1, g.x2, g.y1, g.y2);
}

void single_filter_goals(goal_writer& w, const circuit& c, bool standard_cut, bool log) {
    const param& p = c.param;
    const long double rg = c.rg, rl = c.rl;
    const bool multi_band = p.lopasN || p.hipasN || p.bpassN || p.bstopN;
    const bool any_class = p.lopas || p.hipas || p.bpass || p.bstop || multi_band;
    // Multiple-band designs keep their band edges elsewhere: they get no goals here.
    if (multi_band || !any_class) return;
    const bool computed_edge = !standard_cut && p.zeroi == 0 && p.norderhi == 0 && (p.itype == 2 || p.itype == 3);
    const bool roll_off = (p.itype == 2 || p.itype == 3) && p.norderhi == 0 && p.zeroi == 0;
    const bool stop_type = p.itype >= 4 && p.itype <= 6;
    const bool transition = stop_type && p.norderhi == 0 && p.zeroi == 0;
    double r = 1;
    if (computed_edge)
        r = static_cast<double>(p.itype == 3 ? chebyshev_band_ratio(p.dbcut, p.dbrip, p.norder)
                                             : butterworth_band_ratio(p.dbcut, p.norder));
    std::array<double, 7> PL{}, PU{}, SL{}, SU{};
    int passes = p.bstop ? 2 : 1, stops = 0;
    const double low = log ? 0.1 : 0.0;
    const double wc = p.cutfr;
    if (p.lopas) {
        PU[0] = computed_edge ? r * wc : wc;
        PL[0] = low * PU[0];
        if (stop_type) {
            SL[0] = p.stopfreq;
            SU[0] = 10 * wc;
            stops = 1;
        }
    } else if (p.hipas) {
        PL[0] = computed_edge ? wc / r : wc;
        PU[0] = 10 * PL[0];
        if (stop_type) {
            SL[0] = low * wc;
            SU[0] = p.stopfreq;
            stops = 1;
        }
    } else if (p.bpass) {
        PL[0] = p.bw1;
        PU[0] = p.bw2;
        if (computed_edge) {
            const double t = r * p.bw / wc, q = std::sqrt(t * t + 4);
            PL[0] = std::fabs(t - q) * wc / 2;
            PU[0] = std::fabs(t + q) * wc / 2;
        }
        if (stop_type) {
            if (p.norderhi == 0) {
                const double t = p.bw * p.passf / wc, s = std::sqrt(t * t + 4);
                SL[1] = (s + t) * wc / 2;
                SU[0] = SL[1] - p.bw * p.passf;
                SL[0] = low * SU[0];
                SU[1] = 10 * SL[1];
                stops = 2;
            } else if (const auto legs = two_sided_goal_edges(p)) {
                // A leg with a stop band of its own (its stop field set) gets its goal from the
                // leg's edge outward: below the band for the high order, above it for the order.
                if (p.stopfreqhi > 1e-14) {
                    SL[stops] = low * legs->below;
                    SU[stops++] = legs->below;
                }
                if (p.stopfreq > 1e-14) {
                    SL[stops] = legs->above;
                    SU[stops++] = 10 * legs->above;
                }
            }
        }
    } else if (p.bstop) {
        PU[0] = p.bw1;
        PL[1] = p.bw2;
        if (computed_edge) {
            const double t = p.bw / (r * wc), q = std::sqrt(t * t + 4);
            PU[0] = std::fabs(t - q) * wc / 2;
            PL[1] = std::fabs(t + q) * wc / 2;
        }
        PL[0] = low * PU[0];
        PU[1] = 10 * PL[1];
        if (stop_type) {
            const double t = p.bw / (p.passf * wc), s = std::sqrt(t * t + 4);
            SL[0] = (s - t) * wc / 2;
            SU[0] = SL[0] + p.bw / p.passf;
            stops = 1;
        }
    }
    // The flat loss between the ladder's own terminations; with the zeros a user adds to a
    // Butterworth or Chebyshev I design, whose level at the through point has no closed form, the
    // peak the exported ladder reaches over its pass bands.
    std::optional<double> flat_loss = termination_flat_loss(p, rg, rl);
    if (!flat_loss && p.zeroi != 0 && (p.itype == 2 || p.itype == 3)) {
        if (const std::function<double(double)> level = ladder_level(c, PU[0], 0.0))
            flat_loss = delivered_peak_loss(level, {PL.begin(), PL.begin() + passes}, {PU.begin(), PU.begin() + passes});
    }
    // The pass level between the ladder's own terminations: its shape's level and the flat loss.
    const double L = -std::fabs(prototype_passband_level(p, computed_edge)) + flat_loss.value_or(0.0);
    const double yp = -std::fabs(L);
    std::array<double, 7> ys{};
    // The stop levels between the ladder's own terminations: the flat loss lowers the whole
    // response, its stop band with it.
    for (int j = 0; j < stops; ++j) {
        if (p.norderhi == 0) ys[j] = -std::fabs(p.stoprip);
        else ys[j] = j == 0 && p.stopfreqhi > 0 ? -p.stopdbhi : -p.stopdb;
        ys[j] += flat_loss.value_or(0.0);
    }
    if (roll_off) {
        const double step = std::pow(10.0, 1.0 / p.norder);
        const double yA = L, yB = L - 20;
        const double f0 = wc;  // rad/s; the writer converts
        if (p.lopas) sloped_goal(w, c, PU[0], PU[0] * step, yA, yB, false);
        else if (p.hipas) sloped_goal(w, c, PL[0] / step, PL[0], yB, yA, true);
        else if (p.bpass) {
            const double t = step * (PU[0] - PL[0]) / wc, s = (std::sqrt(t * t + 4) + t) / 2;
            sloped_goal(w, c, f0 / s, PL[0], yB, yA, true);
            sloped_goal(w, c, PU[0], f0 * s, yA, yB, false);
        } else if (p.bstop) {
            const double t = (PL[1] - PU[0]) / (step * wc), s = (std::sqrt(t * t + 4) + t) / 2;
            sloped_goal(w, c, PU[0], f0 / s, yA, yB, false);
            sloped_goal(w, c, f0 * s, PL[1], yB, yA, true);
        }
    } else {
        if (!transition)
            for (int j = 0; j < passes; ++j) w.add(2, 2, 1.0, PL[j], PU[j], yp, yp);
        if (stop_type) {
            for (int j = 0; j < stops; ++j) {
                if (transition) {
                    if (PU[j] < SL[j]) {
                        const double from = p.lopas || p.bstop || j == 0 ? PU[j] : PU[j - 1];
                        sloped_goal(w, c, from, SL[j], yp, ys[j], false);
                    } else if (SU[j] < PL[j]) {
                        sloped_goal(w, c, SU[j], PL[j], ys[j], yp, true);
                    } else {
                        sloped_goal(w, c, PL[j], SU[j], yp, ys[j], false);
                    }
                }
                w.add(2, 1, 0.5, SL[j], SU[j], ys[j], ys[j]);
                if (p.bstop && transition) sloped_goal(w, c, SU[0], p.bw2, ys[j], yp, true);
            }
            if (!transition)
                for (int j = 0; j < stops; ++j) w.add_return_loss(2, 1.0, SL[j], SU[j], ys[j]);
        }
    }
    for (int j = 0; j < passes; ++j) w.add_return_loss(1, 1.0, PL[j], PU[j], L);
}

}  // namespace

void add_multiplexer_goals(goal_writer& w, const param& p, bool third, bool log) {
    multi_leg_goals(w, p, prototype_passband_level(p, false), third, log);
}

void add_lumped_goals(project& proj, schematic& s, const circuit& leg1, bool third, const sweep_settings& settings) {
    // Goals are measured between the ladder's own ports: none where S-parameters do not apply.
    if (!s_parameters_apply(leg1.rg, leg1.rl)) return;
    std::optional<goal_writer> w = open_goal_writer(proj, s, leg1.orvex_discretes, leg1.param);
    if (!w) return;
    if (leg1.param.diplex || leg1.param.diplex2) add_multiplexer_goals(*w, leg1.param, third, settings.log);
    else single_filter_goals(*w, leg1, settings.standard_cut, settings.log);
}

}  // namespace calvera::host
