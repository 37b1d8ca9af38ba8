#include "host/transition_goals.h"

#include <algorithm>
#include <cmath>

namespace calvera::host {
namespace {

// Samples of the response over the range: dense enough that the response between two of them
// departs from their chord by far less than the margin (the steepest transitions here fall a
// few hundred dB over the range, smooth at the scale of a sample).
constexpr int samples = 8193;

struct spread {
    double up = 0, down = 0;  // most above and below the chord (dB, up >= 0 >= down)
    int worst = -1;           // the sample farthest from it
};

spread chord_spread(const std::vector<double>& x, const std::vector<double>& y, int i, int j) {
    spread s;
    double far = -1;
    for (int k = i + 1; k < j; ++k) {
        const double t = (x[k] - x[i]) / (x[j] - x[i]);
        const double e = y[k] - (y[i] + t * (y[j] - y[i]));
        s.up = std::max(s.up, e);
        s.down = std::min(s.down, e);
        if (std::fabs(e) > far) {
            far = std::fabs(e);
            s.worst = k;
        }
    }
    return s;
}

}  // namespace

std::vector<goal_piece> bounding_chain(const std::function<double(double)>& level, double a, double b) {
    if (!(std::isfinite(a) && std::isfinite(b) && a < b)) return {};
    std::vector<double> x(samples), y(samples);
    for (int k = 0; k < samples; ++k) {
        x[k] = k == samples - 1 ? b : a + (b - a) * k / (samples - 1);
        y[k] = level(x[k]);
        if (!std::isfinite(y[k])) return {};
    }
    // Split points, kept sorted: the piece with the largest spread is split at its farthest
    // sample until every spread is small enough.
    std::vector<int> cut{0, samples - 1};
    while (static_cast<int>(cut.size()) - 1 < chain_max_pieces) {
        int widest = -1, at = -1;
        double most = chain_spread_db;
        for (std::size_t p = 0; p + 1 < cut.size(); ++p) {
            const spread s = chord_spread(x, y, cut[p], cut[p + 1]);
            if (s.up - s.down > most && s.worst > 0) {
                most = s.up - s.down;
                widest = static_cast<int>(p);
                at = s.worst;
            }
        }
        if (widest < 0) break;
        cut.insert(cut.begin() + widest + 1, at);
    }
    std::vector<goal_piece> chain;
    for (std::size_t p = 0; p + 1 < cut.size(); ++p) {
        const int i = cut[p], j = cut[p + 1];
        double lift = chord_spread(x, y, i, j).up;
        // Between the samples: the midpoints, a last look where the response bends most.
        for (int k = i; k < j; ++k) {
            const double xm = (x[k] + x[k + 1]) / 2, ym = level(xm);
            if (!std::isfinite(ym)) return {};
            const double t = (xm - x[i]) / (x[j] - x[i]);
            lift = std::max(lift, ym - (y[i] + t * (y[j] - y[i])));
        }
        lift += chain_margin_db;
        chain.push_back({x[i], x[j], y[i] + lift, y[j] + lift});
    }
    return chain;
}

std::optional<double> response_peak(const std::function<double(double)>& level, double a, double b) {
    if (!(std::isfinite(a) && std::isfinite(b) && a < b)) return std::nullopt;
    const auto x = [a, b](int k) { return k == samples - 1 ? b : a + (b - a) * k / (samples - 1); };
    int best = -1;
    double top = -INFINITY;
    for (int k = 0; k < samples; ++k) {
        const double y = level(x(k));
        if (std::isfinite(y) && y > top) {
            top = y;
            best = k;
        }
    }
    if (best < 0) return std::nullopt;
    // A peak between samples lies between the best sample's neighbours.
    double lo = x(std::max(best - 1, 0)), hi = x(std::min(best + 1, samples - 1));
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int i = 0; i < 80 && hi - lo > 1e-15 * std::fabs(hi); ++i) {
        const double u = hi - g * (hi - lo), v = lo + g * (hi - lo);
        const double yu = level(u), yv = level(v);
        if (std::isfinite(yu)) top = std::max(top, yu);
        if (std::isfinite(yv)) top = std::max(top, yv);
        if (!(yu >= yv)) lo = u;
        else hi = v;
    }
    return top;
}

std::optional<double> delivered_peak_loss(const std::function<double(double)>& level, const std::vector<double>& lo,
                                          const std::vector<double>& hi) {
    std::optional<double> peak;
    for (std::size_t i = 0; i < lo.size() && i < hi.size(); ++i)
        if (const std::optional<double> y = response_peak(level, lo[i], hi[i])) peak = std::max(peak.value_or(*y), *y);
    // A lossless network passes at most the available power.
    if (peak) *peak = std::min(*peak, 0.0);
    return peak;
}

std::optional<held_band> held_flat_band(const std::function<double(double)>& level, double edge, double far,
                                        double goal, double leave, bool stop) {
    if (!(std::isfinite(edge) && std::isfinite(far)) || edge == far) return std::nullopt;
    // Read as a stop band throughout: a pass band is the stop band of the negated response.
    const double sign = stop ? 1.0 : -1.0;
    const auto y = [&level, sign](double x) { return sign * level(x); };
    const auto x = [edge, far](int k) { return k == samples - 1 ? far : edge + (far - edge) * k / (samples - 1); };
    const double out = sign * leave;
    const double at_edge = y(edge);
    if (!(std::isfinite(at_edge) && at_edge <= out)) return std::nullopt;
    int end = samples - 1;
    for (int k = 1; k < samples; ++k) {
        const double v = y(x(k));
        if (std::isfinite(v) && v > out) {
            // Back from the crossing to the last turn of the response.
            int j = k - 1;
            while (j > 0 && std::isfinite(y(x(j - 1))) && y(x(j - 1)) < y(x(j))) --j;
            end = j;
            break;
        }
    }
    if (end <= 0) return std::nullopt;
    const double a = std::min(edge, x(end)), b = std::max(edge, x(end));
    const std::optional<double> worst = response_peak(y, a, b);
    if (!worst) return std::nullopt;
    const double own = sign * goal;
    const double held = *worst <= own + held_rounding_db ? own : *worst + held_margin_db;
    // Past the turn the response heads out of the band: the range goes on while it still meets
    // the level found.
    int last = end;
    while (last + 1 < samples) {
        const double v = y(x(last + 1));
        if (!(std::isfinite(v) && v <= held + held_rounding_db)) break;
        ++last;
    }
    if (last > end) {
        const double a2 = std::min(edge, x(last)), b2 = std::max(edge, x(last));
        if (const std::optional<double> w2 = response_peak(y, a2, b2); w2 && *w2 <= held + held_rounding_db)
            return held_band{a2, b2, sign * held};
    }
    return held_band{a, b, sign * held};
}

std::optional<double> transducer_gain_db(complexl H, complexl zs, complexl zl, char src) {
    const long double h2 = H.re * H.re + H.im * H.im;
    const long double zl2 = zl.re * zl.re + zl.im * zl.im, zs2 = zs.re * zs.re + zs.im * zs.im;
    if (!(zs.re > 0 && zl.re > 0 && std::isfinite(zs2) && std::isfinite(zl2))) return std::nullopt;
    // A Thevenin source makes |Vs|^2 / (4 Re zs) available, a Norton one |Is zs|^2 / (4 Re zs).
    const long double g = src == 'I' ? 4 * zs.re * zl.re * h2 / zs2 : 4 * zs.re * zl.re * h2 / zl2;
    if (!(g > 0) || !std::isfinite(g)) return std::nullopt;
    return static_cast<double>(10 * std::log10(g));
}

}  // namespace calvera::host
