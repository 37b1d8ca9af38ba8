// The optimisation goals of the distributed export: the pass level, the bands of a single
// filter (single-band and multi-band classes) and the goals over them; a multiplexer shares the
// lumped export's channel goals (see export_distributed.h).
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "design/main_values.h"
#include "host/export_distributed.h"
#include "host/export_lumped.h"
#include "host/goal_levels.h"
#include "host/goal_writer.h"
#include "host/transition_goals.h"
#include "numeric/guarded.h"

namespace calvera::host {
namespace {

constexpr double two_pi = 6.283185307179586;

// The two frequencies whose difference is w and whose product is c^2.
std::pair<double, double> geometric_pair(double w, double c) {
    const double q = w / c, t = std::sqrt(q * q + 4);
    return {std::fabs(q - t) * c / 2, std::fabs(q + t) * c / 2};
}

// Entry i of a band list; 0 past its end, as an unset entry reads.
double at(const std::vector<double>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : 0.0;
}

// A multi-band edge, 1-based as the definition stores them; the index is held inside the table.
double edge(const long double (&table)[16], int i) {
    return static_cast<double>(table[std::clamp(i, 0, 15)]);
}

void resize(goal_bands& b, int passes, int stops) {
    b.pass_lo.assign(static_cast<std::size_t>(passes), 0.0);
    b.pass_hi.assign(static_cast<std::size_t>(passes), 0.0);
    b.stop_lo.assign(static_cast<std::size_t>(stops), 0.0);
    b.stop_hi.assign(static_cast<std::size_t>(stops), 0.0);
}

// The pass level of the single filter (dB), or of the multiplexer.
double pass_level(const param& p, bool multiplexer, bool ratio_edge) {
    if (multiplexer) return prototype_passband_level(p, false);
    if (ratio_edge) return prototype_passband_level(p, true);
    if (p.itype == 3 || p.itype == 6) return p.dbrip;
    return prototype_passband_level(p, false);
}

// The filter's lossless transmission in dB at f Hz as the host measures it between its
// resistive ports; where it has none (an ideal source, an open load), its transfer placed so
// that it passes `level` dB at the pass-band edge `edge`. None for a filter without positions.
std::function<double(double)> line_level(const transline& t, double edge, double level) {
    if (t.Ns < 0) return {};
    return network_level(t, two_pi, edge, level);
}

// A sloped goal from x1 at y1 to x2 at y2 (Hz, dB), the pass-band edge at x1 (or at x2 with
// `edge_at_end`): a chain of pieces over the filter's own response, the straight line where the
// response is not known.
void sloped_goal(goal_writer& w, const transline& t, double x1, double x2, double y1, double y2, bool edge_at_end) {
    const std::function<double(double)> level = line_level(t, edge_at_end ? x2 : x1, edge_at_end ? y2 : y1);
    const std::vector<goal_piece> chain = level ? bounding_chain(level, x1, x2) : std::vector<goal_piece>{};
    if (chain.empty()) return w.add_hz(2, 1, 0.5, x1, x2, y1, y2);
    for (const goal_piece& g : chain) w.add_hz(2, 1, 0.5, g.x1, g.x2, g.y1, g.y2);
}

// The goals of a single filter.
void single_filter_goals(goal_writer& w, const transline& t, const goal_bands& b) {
    const param& p = t.param;
    const double rg = t.rg, rl = t.rl;
    // The flat loss between the filter's own terminations; with the zeros a user adds to a
    // Butterworth or Chebyshev I design, whose level at the through point has no closed form, the
    // peak the exported filter reaches over its pass bands.
    std::optional<double> flat_loss = termination_flat_loss(p, rg, rl);
    if (!flat_loss && p.zeroi != 0 && (p.itype == 2 || p.itype == 3) && !b.pass_lo.empty()) {
        if (const std::function<double(double)> level = line_level(t, b.pass_hi[0], 0.0))
            flat_loss = delivered_peak_loss(level, b.pass_lo, b.pass_hi);
    }
    // The pass level between the filter's own terminations: its shape's level and the flat loss.
    const double L = -std::fabs(pass_level(p, false, b.ratio_edge)) + flat_loss.value_or(0.0);
    const double yp = -std::fabs(L);
    const int passes = static_cast<int>(b.pass_lo.size()), stops = static_cast<int>(b.stop_lo.size());
    // The flat goals as the line filter holds them. A line filter's response is not its
    // prototype's: its frequency axis is warped and its bands repeat (a band pass of quarter-wave
    // resonators passes again about three times its centre, a stub high pass stops again at its
    // lines' half wave). Each flat band runs from its inner edge outward only as far as the
    // filter keeps the band, at the design's level where the filter reaches it and at the
    // filter's own worst level where it does not. Without a filter the bands are the design's.
    const double inner = p.hipas || p.bpass ? at(b.pass_lo, 0) : at(b.pass_hi, 0);
    const bool single_band = p.lopas || p.hipas || p.bpass || p.bstop;
    const std::function<double(double)> response = single_band ? line_level(t, inner, yp) : nullptr;
    const auto held_pass = [&](int i) -> std::optional<held_band> {
        const double lo = b.pass_lo[i], hi = b.pass_hi[i];
        if (!response) return held_band{lo, hi, yp};
        const bool from_top = p.lopas || (p.bstop && i == 0);
        return held_flat_band(response, from_top ? hi : lo, from_top ? lo : hi, yp, yp - 10, false);
    };
    const auto held_stop = [&](int i, double ys) -> std::optional<held_band> {
        const double lo = b.stop_lo[i], hi = b.stop_hi[i];
        if (!response) return held_band{lo, hi, ys};
        const bool below = p.hipas || (p.bpass && hi <= at(b.pass_lo, 0) * (1 + 1e-12));
        return held_flat_band(response, below ? hi : lo, below ? lo : hi, ys, (ys + yp) / 2, true);
    };
    if (b.roll_off) {
        const double K = std::pow(10.0, 1.0 / p.norder), f0 = p.cutfr / two_pi;
        const double a = L, c = L - 20;
        const auto rise = [](double q) { return (std::sqrt(q * q + 4) + q) / 2; };
        if (p.lopas) {
            sloped_goal(w, t, at(b.pass_hi, 0), K * at(b.pass_hi, 0), a, c, false);
        } else if (p.hipas) {
            sloped_goal(w, t, at(b.pass_lo, 0) / K, at(b.pass_lo, 0), c, a, true);
        } else if (p.bpass) {
            const double r = rise(K * two_pi * (at(b.pass_hi, 0) - at(b.pass_lo, 0)) / p.cutfr);
            sloped_goal(w, t, f0 / r, at(b.pass_lo, 0), c, a, true);
            sloped_goal(w, t, at(b.pass_hi, 0), f0 * r, a, c, false);
        } else if (p.bstop) {
            const double r = rise(two_pi * (at(b.pass_lo, 1) - at(b.pass_hi, 0)) / (K * p.cutfr));
            sloped_goal(w, t, at(b.pass_hi, 0), f0 / r, a, c, false);
            sloped_goal(w, t, f0 * r, at(b.pass_lo, 1), c, a, true);
        }
    } else {
        if (!b.shaped)
            for (int i = 0; i < passes; ++i)
                if (const std::optional<held_band> h = held_pass(i)) w.add_hz(2, 2, 1.0, h->from, h->to, h->level, h->level);
        if (b.stop_band) {
            std::vector<double> ys(static_cast<std::size_t>(stops));
            std::vector<std::optional<held_band>> held(static_cast<std::size_t>(stops));
            for (int i = 0; i < stops; ++i) {
                if (p.norderhi == 0) ys[i] = -std::fabs(p.stoprip);
                else ys[i] = i == 0 ? (p.stopfreqhi > 0 ? -p.stopdbhi : -p.stopdb) : -p.stopdb;
                // Between the filter's own terminations the flat loss lowers the stop band too.
                ys[i] += flat_loss.value_or(0.0);
                const double SL = b.stop_lo[i], SH = b.stop_hi[i];
                if (b.shaped) {
                    const double PL = at(b.pass_lo, i), PH = at(b.pass_hi, i);
                    if (PH < SL && ((p.lopas && i == 0) || p.bstop))
                        sloped_goal(w, t, PH, SL, yp, ys[i], false);
                    else if (PH < SL)
                        sloped_goal(w, t, i == 0 ? 0.0 : at(b.pass_hi, i - 1), SL, yp, ys[i], false);
                    else if (SH < PL)
                        sloped_goal(w, t, SH, PL, ys[i], yp, true);
                    else
                        sloped_goal(w, t, PL, SH, yp, ys[i], false);
                }
                held[i] = held_stop(i, ys[i]);
                if (held[i]) w.add_hz(2, 1, 1.0, held[i]->from, held[i]->to, held[i]->level, held[i]->level);
                if (b.shaped && p.bstop) sloped_goal(w, t, at(b.stop_hi, 0), p.bw2 / two_pi, ys[i], yp, true);
            }
            if (!b.shaped)
                for (int i = 0; i < stops; ++i)
                    if (held[i]) w.add_return_loss_hz(2, 1.0, held[i]->from, held[i]->to, held[i]->level);
        }
    }
    for (int i = 0; i < passes; ++i)
        if (const std::optional<held_band> h = held_pass(i)) w.add_return_loss_hz(1, 1.0, h->from, h->to, h->level);
}

}  // namespace

double distributed_goal_level(const param& p, bool multiplexer, bool ratio_edge) {
    return pass_level(p, multiplexer, ratio_edge);
}

goal_bands distributed_goal_bands(const param& p, bool standard_cut, bool log) {
    goal_bands b;
    const bool plain = p.zeroi == 0 && p.norderhi == 0;
    const bool monotone = p.itype == 2 || p.itype == 3;
    b.ratio_edge = !standard_cut && plain && monotone;
    b.roll_off = plain && monotone;
    b.stop_band = p.itype >= 4 && p.itype <= 6;
    b.shaped = b.stop_band && plain && (p.lopas || p.hipas || p.bpass || p.bstop);
    double k = 1;
    if (b.ratio_edge)
        k = static_cast<double>(p.itype == 3 ? chebyshev_band_ratio(p.dbcut, p.dbrip, p.norder)
                                             : butterworth_band_ratio(p.dbcut, p.norder));
    const double wc = p.cutfr;
    const double tenth = log ? 0.1 : 0.0, half = log ? 0.5 : 0.0;
    // The multi-band count, held to the largest number of bands a design defines.
    const int n = std::clamp(p.npass, 0, max_multi_bands);
    const bool stops = b.stop_band;
    bool normalised = false;
    if (p.lopas) {
        resize(b, 1, stops ? 1 : 0);
        b.pass_hi[0] = b.ratio_edge ? k * wc : wc;
        b.pass_lo[0] = tenth * b.pass_hi[0];
        if (stops) {
            b.stop_lo[0] = p.stopfreq;
            b.stop_hi[0] = 2 * wc;
        }
    } else if (p.hipas) {
        resize(b, 1, stops ? 1 : 0);
        b.pass_lo[0] = b.ratio_edge ? wc / k : wc;
        b.pass_hi[0] = 10 * b.pass_lo[0];
        if (stops) {
            b.stop_lo[0] = half * wc;
            b.stop_hi[0] = p.stopfreq;
        }
    } else if (p.bpass) {
        resize(b, 1, 0);
        if (b.ratio_edge) std::tie(b.pass_lo[0], b.pass_hi[0]) = geometric_pair(k * p.bw, wc);
        else {
            b.pass_lo[0] = p.bw1;
            b.pass_hi[0] = p.bw2;
        }
        if (stops && p.norderhi != 0) {
            // The two legs from their own edges (the stop fields only say which legs have one).
            if (const auto legs = two_sided_goal_edges(p)) {
                if (p.stopfreqhi > 1e-14) {
                    b.stop_lo.push_back(half * legs->below);
                    b.stop_hi.push_back(legs->below);
                }
                if (p.stopfreq > 1e-14) {
                    b.stop_lo.push_back(legs->above);
                    b.stop_hi.push_back(2 * legs->above);
                }
            }
        } else if (stops) {
            const auto [f1, f2] = geometric_pair(p.bw * p.passf, wc);
            b.stop_lo = {half * f1, f2};
            b.stop_hi = {f1, 10 * f2};
        }
    } else if (p.bstop) {
        resize(b, 2, stops ? 1 : 0);
        if (b.ratio_edge) std::tie(b.pass_hi[0], b.pass_lo[1]) = geometric_pair(p.bw / k, wc);
        else {
            b.pass_hi[0] = p.bw1;
            b.pass_lo[1] = p.bw2;
        }
        b.pass_lo[0] = tenth * b.pass_hi[0];
        b.pass_hi[1] = 10 * b.pass_lo[1];
        if (stops) {
            const double W = p.bw / p.passf;
            b.stop_lo[0] = geometric_pair(W, wc).first;
            b.stop_hi[0] = b.stop_lo[0] + W;
        }
    } else if (p.lopasN) {
        normalised = true;
        resize(b, n + 1, stops ? n + 1 : 0);
        b.pass_lo[0] = tenth;
        b.pass_hi[0] = 1;
        for (int i = 1; i <= n; ++i) {
            b.pass_lo[i] = edge(p.ncpassN, 2 * i - 1);
            b.pass_hi[i] = edge(p.ncpassN, 2 * i);
        }
        if (stops)
            for (int i = 0; i <= n; ++i) {
                b.stop_lo[i] = edge(p.ncstopN, 2 * i + 1);
                b.stop_hi[i] = i == n ? 10 * b.stop_lo[i] : edge(p.ncstopN, 2 * i + 2);
            }
    } else if (p.hipasN) {
        normalised = true;
        resize(b, n + 1, stops ? n + 1 : 0);
        for (int i = 1; i <= n; ++i) {
            b.pass_lo[i - 1] = edge(p.ncpassN, 2 * (n - i) + 2);
            b.pass_hi[i - 1] = edge(p.ncpassN, 2 * (n - i) + 1);
        }
        b.pass_lo[n] = 1;
        b.pass_hi[n] = 10;
        if (stops) {
            b.stop_lo[0] = tenth * b.pass_lo[0];
            for (int i = 1; i <= n + 1; ++i) b.stop_hi[i - 1] = edge(p.ncstopN, 2 * i - 1);
            for (int i = 1; i <= n; ++i) b.stop_lo[i] = edge(p.ncstopN, 2 * i);
        }
    } else if (p.bpassN) {
        normalised = true;
        resize(b, n, stops ? n + 1 : 0);
        for (int i = 1; i <= n; ++i) {
            b.pass_lo[i - 1] = edge(p.ncpassN, 2 * i - 1);
            b.pass_hi[i - 1] = edge(p.ncpassN, 2 * i);
        }
        if (stops) {
            b.stop_lo[0] = tenth * at(b.pass_lo, 0);
            for (int i = 1; i <= n; ++i) {
                b.stop_hi[i - 1] = edge(p.ncstopN, 2 * i - 1);
                b.stop_lo[i] = edge(p.ncstopN, 2 * i);
            }
            b.stop_hi[n] = 10 * at(b.pass_hi, n - 1);
        }
    } else if (p.bstopN) {
        normalised = true;
        resize(b, n + 1, stops ? n : 0);
        b.pass_lo[0] = tenth * edge(p.ncpassN, 1);
        b.pass_hi[0] = edge(p.ncpassN, 1);
        for (int i = 1; i < n; ++i) {
            b.pass_lo[i] = edge(p.ncpassN, 2 * i);
            b.pass_hi[i] = edge(p.ncpassN, 2 * i + 1);
        }
        if (n >= 1) {
            b.pass_lo[n] = edge(p.ncpassN, 2 * n);
            b.pass_hi[n] = 10 * b.pass_lo[n];
        }
        if (stops)
            for (int i = 0; i < n; ++i) {
                b.stop_lo[i] = edge(p.ncstopN, 2 * i + 1);
                b.stop_hi[i] = edge(p.ncstopN, 2 * i + 2);
            }
    } else {
        resize(b, 1, 0);
    }
    // The multi-band edges are normalised to the centre frequency; everything ends in hertz.
    const double scale = (normalised ? wc : 1.0) / two_pi;
    for (auto* v : {&b.pass_lo, &b.pass_hi, &b.stop_lo, &b.stop_hi})
        for (double& x : *v) x *= scale;
    return b;
}

void add_distributed_goals(project& proj, schematic& s, const transline& leg1, bool third,
                           const distributed_export_settings& settings) {
    const param& p = leg1.param;
    // Goals are measured between the filter's own ports: none where S-parameters do not apply.
    if (!s_parameters_apply(leg1.rg, leg1.rl)) return;
    std::optional<goal_writer> w = open_goal_writer(proj, s, leg1.orvex_discretes, p);
    if (!w) return;
    if (p.diplex || p.diplex2) add_multiplexer_goals(*w, p, third, settings.sweep.log);
    else single_filter_goals(*w, leg1, distributed_goal_bands(p, settings.sweep.standard_cut, settings.sweep.log));
}

}  // namespace calvera::host
