// The optimisation goals of a lumped export: S-parameter bounds over the design's pass and stop
// bands at the levels its specification promises (see export_lumped.h).
#include <array>
#include <cmath>
#include <string>

#include "host/export_lumped.h"
#include "host/goal_levels.h"

namespace calvera::host {
namespace {

constexpr double to_hz = 0.15915494309189535;

class goal_writer {
public:
    goal_writer(goals& g, std::string document, bool db) : goals_(g), document_(std::move(document)), db_(db) {}

    std::string measurement(int port) const {
        const std::string s = "|S(" + std::to_string(port) + ",1)|";
        return db_ ? "DB(" + s + ")" : s;
    }
    // One goal from x1 to x2 (rad/s) with the levels y1, y2 in dB.
    void add(int port, int kind, double weight, double x1, double x2, double y1, double y2) {
        goal_values v;
        v.document = document_;
        v.measurement = measurement(port);
        v.kind = kind;
        v.weight = weight;
        v.range_code = 2;
        v.x1 = x1 * to_hz;
        v.x2 = x2 * to_hz;
        v.line_code = 1;
        v.y1 = db_ ? y1 : std::pow(10.0, y1 / 20);
        v.y2 = db_ ? y2 : std::pow(10.0, y2 / 20);
        v.level_code = db_ ? 15 : 17;
        goals_.add(v);
    }
    // A return-loss goal, left out where the level has no return loss.
    void add_return_loss(int kind, double weight, double x1, double x2, double level) {
        const std::optional<double> rl = reflection_level(level);
        if (rl) add(1, kind, weight, x1, x2, *rl, *rl);
    }

private:
    goals& goals_;
    std::string document_;
    bool db_;
};

void multi_leg_goals(goal_writer& w, const param& p, double L, bool third, bool log) {
    const double low = log ? 0.1 : 0.0;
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
    w.add(2, 2, 1.0, x1, x2, L, L);
    w.add_return_loss(1, 1.0, x1, x2, L);
    int port = 3;
    double x3 = 0, x4 = 0;
    if (p.diplex) {
        port = 3;
        x3 = p.bw2;
        x4 = p.diptype == 0 ? 10 * p.bw2 : p.bwd2;
    } else {
        port = p.diptype == 0 ? 2 : 3;
        x3 = p.bwd2;
        x4 = 10 * p.bwd2;
    }
    w.add(port, 2, 1.0, x3, x4, -std::fabs(L), -std::fabs(L));
    w.add_return_loss(1, 1.0, x3, x4, L);
    if (p.diplex2) {
        w.add(third ? 4 : 3, 2, 1.0, p.bw1, p.bw2, -std::fabs(L), -std::fabs(L));
        w.add_return_loss(1, 1.0, p.bw1, p.bw2, L);
    }
}

void single_filter_goals(goal_writer& w, const param& p, bool standard_cut, bool log) {
    const bool multi_band = p.lopasN || p.hipasN || p.bpassN || p.bstopN;
    const bool any_class = p.lopas || p.hipas || p.bpass || p.bstop || multi_band;
    // Multiple-band designs keep their band edges elsewhere: they get no goals here.
    if (multi_band || !any_class) return;
    const bool computed_edge = !standard_cut && p.zeroi == 0 && p.norderhi == 0 && (p.itype == 2 || p.itype == 3);
    const double L = prototype_passband_level(p, computed_edge);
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
            } else {
                if (p.stopfreqhi > 1e-14) {
                    SL[stops] = low * p.stopfreqhi;
                    SU[stops++] = p.stopfreqhi;
                }
                if (p.stopfreq > 1e-14) {
                    SL[stops] = p.stopfreq;
                    SU[stops++] = 10 * p.stopfreq;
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
    const double yp = -std::fabs(L);
    std::array<double, 7> ys{};
    for (int j = 0; j < stops; ++j) {
        if (p.norderhi == 0) ys[j] = -std::fabs(p.stoprip);
        else ys[j] = j == 0 && p.stopfreqhi > 0 ? -p.stopdbhi : -p.stopdb;
    }
    if (roll_off) {
        const double step = std::pow(10.0, 1.0 / p.norder);
        const double yA = L, yB = L - 20;
        const double f0 = wc;  // rad/s; the writer converts
        if (p.lopas) w.add(2, 1, 0.5, PU[0], PU[0] * step, yA, yB);
        else if (p.hipas) w.add(2, 1, 0.5, PL[0] / step, PL[0], yB, yA);
        else if (p.bpass) {
            const double t = step * (PU[0] - PL[0]) / wc, s = (std::sqrt(t * t + 4) + t) / 2;
            w.add(2, 1, 0.5, f0 / s, PL[0], yB, yA);
            w.add(2, 1, 0.5, PU[0], f0 * s, yA, yB);
        } else if (p.bstop) {
            const double t = (PL[1] - PU[0]) / (step * wc), s = (std::sqrt(t * t + 4) + t) / 2;
            w.add(2, 1, 0.5, PU[0], f0 / s, yA, yB);
            w.add(2, 1, 0.5, f0 * s, PL[1], yB, yA);
        }
    } else {
        if (!transition)
            for (int j = 0; j < passes; ++j) w.add(2, 2, 1.0, PL[j], PU[j], yp, yp);
        if (stop_type) {
            for (int j = 0; j < stops; ++j) {
                if (transition) {
                    if (PU[j] < SL[j]) {
                        const double from = p.lopas || p.bstop || j == 0 ? PU[j] : PU[j - 1];
                        w.add(2, 1, 0.5, from, SL[j], yp, ys[j]);
                    } else if (SU[j] < PL[j]) {
                        w.add(2, 1, 0.5, SU[j], PL[j], ys[j], yp);
                    } else {
                        w.add(2, 1, 0.5, PL[j], SU[j], yp, ys[j]);
                    }
                }
                w.add(2, 1, 0.5, SL[j], SU[j], ys[j], ys[j]);
                if (p.bstop && transition) w.add(2, 1, 0.5, SU[0], p.bw2, ys[j], yp);
            }
            if (!transition)
                for (int j = 0; j < stops; ++j) w.add_return_loss(2, 1.0, SL[j], SU[j], ys[j]);
        }
    }
    for (int j = 0; j < passes; ++j) w.add_return_loss(1, 1.0, PL[j], PU[j], L);
}

}  // namespace

void add_lumped_goals(project& proj, schematic& s, const circuit& leg1, bool third, const sweep_settings& settings) {
    const param& p = leg1.param;
    if (!leg1.orvex_discretes.Tavikoptgoals) return;
    if (p.itype >= 7 && p.itype <= 10) return;
    if (p.itype == 1 && p.stcut && p.linstop) return;
    const ref<goals> list = proj.goals();
    if (!list) return;
    const std::string name = s.name();
    if (name.empty()) return;
    goal_writer w(*list, name, leg1.orvex_discretes.Tavikdb != 0);
    if (p.diplex || p.diplex2) multi_leg_goals(w, p, prototype_passband_level(p, false), third, settings.log);
    else single_filter_goals(w, p, settings.standard_cut, settings.log);
}

}  // namespace calvera::host
