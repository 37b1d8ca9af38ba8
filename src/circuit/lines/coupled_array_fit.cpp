// Newton's fit of a coupled band pass's gaps and tunings to its prototype's ripple and band
// edges (coupled_array_fit.h).

#include "circuit/lines/coupled_array_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "circuit/lines/coupled_array.h"
#include "numeric/bracketed_root.h"
#include "numeric/constants.h"

namespace {

using ld = long double;

// An edge off by 0.2 % of the centre weighs as a maximum off by 0.1 dB.
constexpr ld edge_weight = 0.1L / 0.002L;

// The largest value of f on [lo, hi] about an interior maximum there, by golden-section search
// (one evaluation a step); `at` where it is.
template <class F>
ld golden_maximum(F f, ld lo, ld hi, int steps, ld& at)
{
    const ld ratio = (std::sqrt(5.0L) - 1.0L) / 2.0L;
    ld x1 = hi - ratio * (hi - lo), x2 = lo + ratio * (hi - lo);
    ld l1 = f(x1), l2 = f(x2);
    for (int k = 0; k < steps; ++k) {
        if (l1 > l2) {
            hi = x2, x2 = x1, l2 = l1;
            x1 = hi - ratio * (hi - lo), l1 = f(x1);
        } else {
            lo = x1, x1 = x2, l1 = l2;
            x2 = lo + ratio * (hi - lo), l2 = f(x2);
        }
    }
    at = l1 > l2 ? x1 : x2;
    return std::max(l1, l2);
}

// The interior maxima of the prototype's loss over its band (normalised -1 < W < 1), each
// sharpened by golden-section search.
std::vector<ld> prototype_maxima(const coupled_prototype& p)
{
    constexpr int points = 4000;
    std::vector<ld> loss(points + 1);
    for (int i = 0; i <= points; ++i) loss[static_cast<std::size_t>(i)] = prototype_loss_db(p, -1.0L + 2.0L * i / points);
    std::vector<ld> levels;
    for (int i = 1; i < points; ++i) {
        const ld a = loss[static_cast<std::size_t>(i - 1)], b = loss[static_cast<std::size_t>(i)], c = loss[static_cast<std::size_t>(i + 1)];
        if (!(b > a && b >= c)) continue;
        ld at = 0;
        const ld most = golden_maximum([&](ld W) { return prototype_loss_db(p, W); }, -1.0L + 2.0L * (i - 1) / points,
                                       -1.0L + 2.0L * (i + 1) / points, 40, at);
        levels.push_back(std::max(most, b));
    }
    return levels;
}

class array_fit {
public:
    array_fit(transline& t, const coupled_prototype& p) : t_(t), p_(p), n_(p.n) {}

    array_fit_report run()
    {
        array_fit_report report;
        if (!(array_filter_model_applies(t_) || folded()) || t_.rg != t_.rl) return report;
        targets_ = prototype_maxima(p_);
        if (targets_.empty() || static_cast<int>(targets_.size()) != n_ - 1) return report;
        if (!symmetric()) return report;
        f0_ = std::sqrt(p_.f1 * p_.f2);
        unit_ = length_unit();
        if (!(unit_ > 0.0L)) return report;
        start_bends_.assign(static_cast<std::size_t>(n_ + 1), 0.0L);
        if (folded())
            for (int k = 1; k <= n_; ++k) start_bends_[static_cast<std::size_t>(k)] = tuning(k);
        const std::vector<ld> start = parameters();
        point now;
        std::vector<ld> x = start;
        // A response tilted so far that two of its lobes have merged is first brought near the
        // prototype's shape as a whole (`untilt`), until the lobes stand apart.
        bool untilted = false;
        if (!measure(start, now)) {
            // (the whole-band fit takes the Chebyshev polynomial: every maximum at one level)
            for (ld level : targets_)
                if (std::fabs(level - p_.passband_db) > 1e-3L) return report;
            point first;
            if (!untilt(x, first)) {
                apply(start);
                return report;
            }
            untilted = true;
            report.tried = true;
            report.before = first.quality;
            if (!measure(x, now)) {
                apply(start);
                report.after = report.before;
                return report;
            }
        }
        if (!untilted) {
            report.tried = true;
            report.before = now.quality;
        }
        const std::size_t count = x.size();
        // (a design far from its prototype, as a hairpin on narrow strips of a thick substrate,
        // takes some twenty of the bounded steps below)
        for (int step = 0; step < 30 && now.norm > 1e-4L; ++step) {
            std::vector<ld> jacobian;
            if (!jacobian_at(x, now, jacobian)) break;
            std::vector<ld> dx(now.r.size());
            for (std::size_t i = 0; i < dx.size(); ++i) dx[i] = -now.r[i];
            if (!solve(jacobian, dx)) break;
            // A small correction of the design: no gap or capacitor moved by more than a tenth
            // in one step, no extension or bend by more than 2 % of its unit.
            ld scale = 1.0L;
            for (std::size_t q = 0; q < count; ++q) {
                const ld bound = is_extension(q) ? 0.02L : 0.1L;
                if (std::fabs(dx[q]) * scale > bound) scale = bound / std::fabs(dx[q]);
            }
            bool taken = false;
            for (int halving = 0; halving < 5 && !taken; ++halving, scale /= 2.0L) {
                std::vector<ld> next = x;
                for (std::size_t q = 0; q < count; ++q) next[q] += scale * dx[q];
                point there;
                if (measure(next, there) && there.norm < now.norm) {
                    x = std::move(next);
                    now = std::move(there);
                    taken = true;
                }
            }
            if (!taken) break;
            report.steps = step + 1;
        }
        report.improved = now.quality < report.before && realisable(x);
        apply(report.improved ? x : start);
        report.after = report.improved ? now.quality : report.before;
        return report;
    }

private:
    // The state of the response: its interior maxima (loss-free) and band edges (as analysed).
    struct point {
        std::vector<ld> f_max, r;
        ld f_low = 0, f_high = 0, slope_low = 0, slope_high = 0;
        ld norm = 0;     // the largest residual
        ld quality = 0;  // the largest deviation of the worst loss in the band or of an edge
    };

    transline& t_;
    const coupled_prototype& p_;
    const int n_;
    std::vector<ld> targets_;  // the prototype's maxima (dB)
    ld f0_ = 0;
    ld last_low_ = 0, last_high_ = 0;  // the edges last found
    ld unit_ = 0;                      // the length a tuning that is a length is counted in
    std::vector<ld> start_bends_;      // a hairpin's bends as designed (1 to n)

    bool combline() const { return t_.topology_kind == static_cast<int>(coupled_topology::combline); }
    // A hairpin on a substrate: its sections 2 j, the bend of resonator k segment 2 k - 1.
    bool folded() const
    {
        return t_.topology_kind == static_cast<int>(coupled_topology::hairpin) && t_.tsub.tsubtype != 0
               && t_.Ns == 2 * n_;
    }
    // The segment that holds gap j.
    tseg& gap_segment(int j) const { return t_.seg[folded() ? 2 * j : j]; }
    // Gap j's unknown and resonator k's (the filter kept symmetric end for end).
    int gaps() const { return n_ / 2 + 1; }
    static int gap_unknown(int j, int n) { return std::min(j, n - j); }
    int tuning_unknown(int k) const { return gaps() + std::min(k, n_ + 1 - k) - 1; }
    // A tuning that is a length: the interdigital's extension, the hairpin's bend.
    bool is_extension(std::size_t q) const { return !combline() && static_cast<int>(q) >= gaps(); }
    // The array's common length; the mean of the hairpin's bends.
    ld length_unit() const
    {
        if (!folded()) return t_.seg[0].So;
        ld sum = 0;
        for (int k = 1; k <= n_; ++k) sum += tuning(k);
        return sum / n_;
    }

    bool symmetric() const
    {
        const auto near = [](ld a, ld b) { return std::fabs(a - b) <= 1e-6L * std::max(std::fabs(a), std::fabs(b)); };
        for (int j = 0; j <= n_; ++j)
            if (!near(gap_segment(j).segGap, gap_segment(n_ - j).segGap)) return false;
        for (int k = 1; k <= n_; ++k)
            if (!near(tuning(k), tuning(n_ + 1 - k))) return false;
        return true;
    }

    ld tuning(int k) const
    {
        if (folded()) return t_.seg[2 * k - 1].So;
        return combline() ? t_.stub[1][k].stubsiz : t_.stub[1][k].stubSo;
    }

    // ln of each gap; each extension or bend in units of `unit_`, or ln of each capacitor.
    std::vector<ld> parameters() const
    {
        std::vector<ld> x(static_cast<std::size_t>(n_ + 1));
        for (int j = 0; j <= n_ / 2; ++j) x[static_cast<std::size_t>(j)] = std::log(gap_segment(j).segGap);
        for (int k = 1; k <= (n_ + 1) / 2; ++k)
            x[static_cast<std::size_t>(tuning_unknown(k))] = combline() ? std::log(tuning(k)) : tuning(k) / unit_;
        return x;
    }

    bool apply(const std::vector<ld>& x)
    {
        bool ok = true;
        for (int j = 0; j <= n_; ++j) {
            tseg& g = gap_segment(j);
            g.segGap = std::exp(x[static_cast<std::size_t>(gap_unknown(j, n_))]);
            ok = g.compute_line_model(t_.tsub, t_.param) && ok;
        }
        for (int k = 1; k <= n_; ++k) {
            const ld v = x[static_cast<std::size_t>(tuning_unknown(k))];
            if (folded()) {
                tseg& bend = t_.seg[2 * k - 1];
                bend.So = bend.Sbas = v * unit_;
                continue;
            }
            tstub& s = t_.stub[1][k];
            if (combline()) s.stubsiz = std::exp(v);
            else s.stubSo = s.stubSbas = v * unit_;
        }
        // A hairpin's sections lost their junction steps with the new line model, and its bends
        // are taken at the centre: the whole chain's models again.
        if (folded()) t_.update_line_models();
        return ok;
    }

    // The signed characteristic function k = Im(S11 / S21) of the loss-free response: between
    // equal terminations a symmetric loss-free two-port has S11 / S21 imaginary, and its loss
    // is 10 log10(1 + k^2). False when the network has no solution.
    bool characteristic(ld f, ld& k)
    {
        const auto saved = t_.model_switch;
        t_.model_switch = 1;
        const complexl h = t_.transfer_at(2.0L * pi * f), zin = t_.input_impedance_at(2.0L * pi * f);
        t_.model_switch = saved;
        const ld r = static_cast<ld>(t_.rg);
        const complexl s11 = (zin - complexl(r)) / (zin + complexl(r));
        const complexl s21 = complexl(2.0L) * h;
        k = (s11 / s21).im;
        return std::isfinite(k);
    }

    // Least squares (Levenberg and Marquardt) of k over the band against the prototype's
    // s eps T_n(W), W the band-pass mapping u = (f / f0 - f0 / f) / fbw, which holds the edges
    // at -1 and 1, bent by c1 (u^2 - 1) + c2 (u^3 - u) for the lines' own mapping. A response
    // with every lobe in place leaves its last correction to the maxima's Newton.
    bool untilt(std::vector<ld>& x, point& first)
    {
        const int m = 8 * n_;
        const ld fbw = (p_.f2 - p_.f1) / f0_;
        const ld eps = std::sqrt(std::pow(10.0L, p_.passband_db / 10.0L) - 1.0L);
        std::vector<ld> u(static_cast<std::size_t>(m)), f(static_cast<std::size_t>(m));
        for (int i = 0; i < m; ++i) {
            u[static_cast<std::size_t>(i)] = std::cos(pi * (i + 0.5L) / m);
            const ld a = u[static_cast<std::size_t>(i)] * fbw / 2.0L;
            f[static_cast<std::size_t>(i)] = f0_ * (a + std::sqrt(a * a + 1.0L));
        }
        const auto chebyshev = [&](ld w, ld& d) {
            // T_n(w) and its slope by the recurrence
            ld t0 = 1, t1 = w, d0 = 0, d1 = 1;
            if (n_ == 0) return d = 0, t0;
            for (int k = 2; k <= n_; ++k) {
                const ld t2 = 2 * w * t1 - t0, d2 = 2 * t1 + 2 * w * d1 - d0;
                t0 = t1, t1 = t2, d0 = d1, d1 = d2;
            }
            d = d1;
            return t1;
        };
        const std::size_t design = x.size(), cols = design + 2, rows = static_cast<std::size_t>(m);
        std::vector<ld> bend(2, 0.0L);
        const auto values = [&](const std::vector<ld>& at, std::vector<ld>& k) {
            if (!apply(at)) return false;
            k.resize(rows);
            for (std::size_t i = 0; i < rows; ++i)
                if (!characteristic(f[i], k[i])) return false;
            return true;
        };
        std::vector<ld> k;
        if (!values(x, k)) return false;
        // The sign that fits the start better.
        ld plus = 0, minus = 0;
        for (std::size_t i = 0; i < rows; ++i) {
            ld d = 0;
            const ld want = eps * chebyshev(u[i], d);
            plus += (k[i] - want) * (k[i] - want);
            minus += (k[i] + want) * (k[i] + want);
        }
        const ld sign = plus <= minus ? 1.0L : -1.0L;
        const auto residuals = [&](const std::vector<ld>& kk, const std::vector<ld>& c, std::vector<ld>& r,
                                   std::vector<ld>* slope_c) {
            r.resize(rows);
            ld sum = 0;
            for (std::size_t i = 0; i < rows; ++i) {
                const ld ui = u[i], b1 = ui * ui - 1.0L, b2 = ui * ui * ui - ui;
                ld d = 0;
                const ld T = chebyshev(ui + c[0] * b1 + c[1] * b2, d);
                r[i] = kk[i] - sign * eps * T;
                sum += r[i] * r[i];
                if (slope_c) {
                    (*slope_c)[2 * i] = -sign * eps * d * b1;
                    (*slope_c)[2 * i + 1] = -sign * eps * d * b2;
                }
            }
            return sum;
        };
        std::vector<ld> r;
        ld cost = residuals(k, bend, r, nullptr);
        if (!measure(x, first, true)) return false;
        ld mu = 1e-3L;
        for (int step = 0; step < 20; ++step) {
            // Jacobian: the design's columns by differences, the bend's in closed form.
            std::vector<ld> J(rows * cols), slope_c(2 * rows);
            residuals(k, bend, r, &slope_c);
            for (std::size_t q = 0; q < design; ++q) {
                const ld h = is_extension(q) ? 1e-5L : 1e-4L;
                std::vector<ld> moved = x, km;
                moved[q] += h;
                if (!values(moved, km)) return false;
                for (std::size_t i = 0; i < rows; ++i) J[i * cols + q] = (km[i] - k[i]) / h;
            }
            for (std::size_t i = 0; i < rows; ++i) {
                J[i * cols + design] = slope_c[2 * i];
                J[i * cols + design + 1] = slope_c[2 * i + 1];
            }
            std::vector<ld> A(cols * cols, 0.0L), g(cols, 0.0L);
            for (std::size_t a = 0; a < cols; ++a) {
                for (std::size_t i = 0; i < rows; ++i) g[a] -= J[i * cols + a] * r[i];
                for (std::size_t b = 0; b < cols; ++b)
                    for (std::size_t i = 0; i < rows; ++i) A[a * cols + b] += J[i * cols + a] * J[i * cols + b];
            }
            bool taken = false;
            for (int tries = 0; tries < 8 && !taken; ++tries, mu *= 10.0L) {
                std::vector<ld> M = A, d = g;
                for (std::size_t a = 0; a < cols; ++a) M[a * cols + a] *= 1.0L + mu;
                if (!solve(M, d)) continue;
                ld scale = 1.0L;
                for (std::size_t q = 0; q < design; ++q) {
                    const ld bound = is_extension(q) ? 0.02L : 0.1L;
                    if (std::fabs(d[q]) * scale > bound) scale = bound / std::fabs(d[q]);
                }
                std::vector<ld> next = x, c = bend, kn;
                for (std::size_t q = 0; q < design; ++q) next[q] += scale * d[q];
                c[0] += scale * d[design], c[1] += scale * d[design + 1];
                if (!values(next, kn)) continue;
                std::vector<ld> rn;
                const ld next_cost = residuals(kn, c, rn, nullptr);
                if (next_cost < cost) {
                    x = std::move(next), bend = c, k = std::move(kn), cost = next_cost;
                    mu = std::max(mu / 100.0L, 1e-9L);
                    taken = true;
                }
            }
            if (!taken) break;
            point apart;
            if (measure(x, apart) && apart.quality < 0.02L) break;
        }
        return apply(x);
    }

    // Every extension of a positive length (a capacitor is positive by its unknown); a
    // hairpin's arms, which its bend holds apart, no closer than four fifths of the spacing the
    // design gave them (their own coupling, left out of the analysis, grows as they close in).
    bool realisable(const std::vector<ld>& x) const
    {
        for (std::size_t q = 0; q < x.size(); ++q)
            if (is_extension(q) && !(x[q] > 0.0L)) return false;
        if (folded())
            for (int k = 1; k <= n_; ++k) {
                const ld arms = (t_.seg[2 * k - 2].segWid + t_.seg[2 * k].segWid) / 2.0L;
                const ld fitted = x[static_cast<std::size_t>(tuning_unknown(k))] * unit_ - arms;
                if (!(fitted >= 0.8L * (start_bends_[static_cast<std::size_t>(k)] - arms))) return false;
            }
        return true;
    }

    ld ideal_loss(ld f)
    {
        const auto saved = t_.model_switch;
        t_.model_switch = 1;
        const ld loss = filter_loss_db(t_, f);
        t_.model_switch = saved;
        return loss;
    }

    // The outermost crossing of the edge loss on one side of the band (`outward` -1 below it,
    // 1 above), walked in from 5 % of the band outside the last edge found: a step of the fit
    // moves an edge much less. False when the walk finds none.
    bool edge_from_outside(ld last, int outward, ld& edge)
    {
        const ld level = p_.edge_db, step = 0.005L * (p_.f2 - p_.f1);
        ld a = last + outward * 10.0L * step;
        ld la = filter_loss_db(t_, a) - level;
        if (!(la > 0.0L)) return false;
        for (int k = 0; k < 40; ++k) {
            const ld b = a - outward * step;
            const ld lb = filter_loss_db(t_, b) - level;
            if (!std::isfinite(lb)) return false;
            if (lb <= 0.0L) {
                edge = bracketed_root([&](ld f) { return filter_loss_db(t_, f) - level; }, a, b, la, lb, 2e-14L, 1e-12L, 60);
                return true;
            }
            a = b, la = lb;
        }
        return false;
    }

    // The residuals at `x`; false when the response's maxima are not the prototype's number
    // (unless `any_maxima`: then only the quality counts).
    bool measure(const std::vector<ld>& x, point& out, bool any_maxima = false)
    {
        if (!apply(x)) return false;
        const ld f1 = p_.f1, f2 = p_.f2;
        const int points = 24 * n_;
        std::vector<ld> loss(static_cast<std::size_t>(points + 1));
        for (int i = 0; i <= points; ++i) {
            loss[static_cast<std::size_t>(i)] = ideal_loss(f1 + (f2 - f1) * i / points);
            if (!std::isfinite(loss[static_cast<std::size_t>(i)])) return false;
        }
        out = point{};
        ld worst = 0.0L;
        for (ld v : loss) worst = std::max(worst, v);
        std::vector<ld> levels;
        for (int i = 1; i < points; ++i) {
            const ld a = loss[static_cast<std::size_t>(i - 1)], b = loss[static_cast<std::size_t>(i)], c = loss[static_cast<std::size_t>(i + 1)];
            if (!(b > a && b >= c)) continue;
            ld at = 0;
            const ld most = golden_maximum([&](ld f) { return ideal_loss(f); }, f1 + (f2 - f1) * (i - 1) / points,
                                           f1 + (f2 - f1) * (i + 1) / points, 36, at);
            out.f_max.push_back(at);
            levels.push_back(most);
            worst = std::max(worst, levels.back());
        }
        if (levels.size() != targets_.size() && !any_maxima) return false;
        const ld span = f2 - f1;
        const bool near = last_low_ > 0.0L && edge_from_outside(last_low_, -1, out.f_low)
                          && edge_from_outside(last_high_, 1, out.f_high);
        if (!near && !filter_band_edges(t_, p_.edge_db, std::max(0.2L * f1, f1 - 1.5L * span), f2 + 1.5L * span,
                                        out.f_low, out.f_high))
            return false;
        last_low_ = out.f_low;
        last_high_ = out.f_high;
        const ld h = 1e-6L * f0_;
        out.slope_low = (filter_loss_db(t_, out.f_low + h) - filter_loss_db(t_, out.f_low - h)) / (2.0L * h);
        out.slope_high = (filter_loss_db(t_, out.f_high + h) - filter_loss_db(t_, out.f_high - h)) / (2.0L * h);
        if (!(out.slope_low < 0.0L) || !(out.slope_high > 0.0L)) return false;
        for (std::size_t i = 0; i < levels.size(); ++i) out.r.push_back(levels[i] - targets_[std::min(i, targets_.size() - 1)]);
        out.r.push_back(edge_weight * (out.f_low - f1) / f0_);
        out.r.push_back(edge_weight * (out.f_high - f2) / f0_);
        for (ld v : out.r) out.norm = std::max(out.norm, std::fabs(v));
        out.quality = std::max({std::fabs(worst - p_.passband_db), std::fabs(out.r[levels.size()]),
                                std::fabs(out.r[levels.size() + 1])});
        return true;
    }

    // The residuals' slopes at `at` (its maxima held where they are: a maximum's level moves
    // to first order as the loss at its frequency does; an edge as the loss at the edge over
    // the loss's slope there), column per unknown, row-major.
    bool jacobian_at(const std::vector<ld>& x, const point& at, std::vector<ld>& jacobian)
    {
        const std::size_t rows = at.r.size(), cols = x.size();
        std::vector<ld> base(rows);
        for (std::size_t i = 0; i < at.f_max.size(); ++i) base[i] = ideal_loss(at.f_max[i]);
        base[rows - 2] = filter_loss_db(t_, at.f_low);
        base[rows - 1] = filter_loss_db(t_, at.f_high);
        jacobian.assign(rows * cols, 0.0L);
        for (std::size_t q = 0; q < cols; ++q) {
            const ld h = is_extension(q) ? 1e-5L : 1e-4L;
            std::vector<ld> moved = x;
            moved[q] += h;
            if (!apply(moved)) return false;
            for (std::size_t i = 0; i < at.f_max.size(); ++i) jacobian[i * cols + q] = (ideal_loss(at.f_max[i]) - base[i]) / h;
            const ld dl = (filter_loss_db(t_, at.f_low) - base[rows - 2]) / h;
            const ld dh = (filter_loss_db(t_, at.f_high) - base[rows - 1]) / h;
            jacobian[(rows - 2) * cols + q] = -edge_weight * dl / at.slope_low / f0_;
            jacobian[(rows - 1) * cols + q] = -edge_weight * dh / at.slope_high / f0_;
        }
        for (ld v : jacobian)
            if (!std::isfinite(v)) return false;
        return apply(x);
    }

    // Gaussian elimination with partial pivoting on the square system a x = b (b becomes x).
    static bool solve(std::vector<ld> a, std::vector<ld>& b)
    {
        const int n = static_cast<int>(b.size());
        const auto A = [&](int i, int j) -> ld& { return a[static_cast<std::size_t>(i * n + j)]; };
        for (int k = 0; k < n; ++k) {
            int p = k;
            for (int i = k + 1; i < n; ++i)
                if (std::fabs(A(i, k)) > std::fabs(A(p, k))) p = i;
            if (!(std::fabs(A(p, k)) > 0.0L)) return false;
            if (p != k) {
                for (int j = 0; j < n; ++j) std::swap(A(k, j), A(p, j));
                std::swap(b[static_cast<std::size_t>(k)], b[static_cast<std::size_t>(p)]);
            }
            for (int i = k + 1; i < n; ++i) {
                const ld f = A(i, k) / A(k, k);
                for (int j = k; j < n; ++j) A(i, j) -= f * A(k, j);
                b[static_cast<std::size_t>(i)] -= f * b[static_cast<std::size_t>(k)];
            }
        }
        for (int k = n - 1; k >= 0; --k) {
            ld v = b[static_cast<std::size_t>(k)];
            for (int j = k + 1; j < n; ++j) v -= A(k, j) * b[static_cast<std::size_t>(j)];
            b[static_cast<std::size_t>(k)] = v / A(k, k);
        }
        for (ld v : b)
            if (!std::isfinite(v)) return false;
        return true;
    }
};

}  // namespace

array_fit_report fit_array_pass_band(transline& t, const coupled_prototype& p)
{
    return array_fit(t, p).run();
}
