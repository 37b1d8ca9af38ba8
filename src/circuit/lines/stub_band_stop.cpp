// The quarter-wave stub band stop (stub_band_stop.h).
//
// Every part of the chain is lossless, so its chain matrix is [a, j b; j c, d] with real a,
// b, c, d: the products below stay real. |S21| between rs and rl is 2 sqrt(rs rl) /
// |a rl + d rs + j (b + c rs rl)|.

#include "circuit/lines/stub_band_stop.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>
#include <map>

#include "circuit/lines/exact_inputs.h"

namespace {

struct chain {
    long double a = 1, b = 0, c = 0, d = 1;
    // This chain followed by [a2, j b2; j c2, d2].
    void then(long double a2, long double b2, long double c2, long double d2)
    {
        const chain k = *this;
        a = k.a * a2 - k.b * c2;
        b = k.a * b2 + k.b * d2;
        c = k.c * a2 + k.d * c2;
        d = k.d * d2 - k.c * b2;
    }
    // then(1, 0, susceptance, 1) without its products by 1 and 0: the same figures (a product
    // by 0 adds a zero, which can only change the sign of a zero entry, and no figure taken from
    // the chain depends on that sign).
    void shunt(long double susceptance)
    {
        const chain k = *this;
        a = k.a - k.b * susceptance;
        c = k.c + k.d * susceptance;
    }
    // then(1, reactance, 0, 1) in the same way.
    void series(long double reactance)
    {
        const chain k = *this;
        b = k.a * reactance + k.b;
        d = k.d - k.c * reactance;
    }
    long double loss_db(long double rs, long double rl) const { return loss_db(rs, rl, 2.0L * std::sqrt(rs * rl)); }
    // The same with 2 sqrt(rs rl) given, for a fit that takes it once.
    long double loss_db(long double rs, long double rl, long double two_root) const
    {
        const long double re = a * rl + d * rs, im = b + c * rs * rl;
        const long double s21 = two_root / std::hypot(re, im);
        return -20.0L * std::log10(s21);
    }
    // |a rl + d rs + j (b + c rs rl)|^2, the attenuation's growth with it 10 log10 of its ratio.
    long double norm(long double rs, long double rl) const
    {
        const long double re = a * rl + d * rs, im = b + c * rs * rl;
        return re * re + im * im;
    }
};

// The last design of `design_stub_band_stop`, its start when it fits better; one realisation's.
std::vector<long double>& last_design()
{
    static std::vector<long double> last;
    return last;
}

// The electrical angle of every stub and line of the chain, as the tangent, cosine and sine
// its attenuation takes: the fit evaluates the chain at the same angles some ten thousand
// times, and taken once they are the same figures.
struct chain_angle {
    long double t = 0, cs = 0, sn = 0;
};

chain_angle angle_of(long double theta) { return {std::tan(theta), std::cos(theta), std::sin(theta)}; }

// The last equiripple design (its lines sharing the selectivity), the start of the next one of
// as many stubs in the same realisation.
std::vector<long double>& last_equiripple_design()
{
    static std::vector<long double> last;
    return last;
}

// The chain k followed by its part `part` with the impedances z (stubs first, then lines).
// The parts in chain order: 2 i is stub i, 2 i + 1 the line after it.
inline void chain_part(chain& k, const std::vector<long double>& z, std::size_t n, const chain_angle& a,
                       std::size_t part)
{
    const std::size_t i = part / 2;
    if (part % 2 == 0) {
        k.shunt(a.t / z[i]);
    } else {
        const long double u = z[n + i];
        k.then(a.cs, u * a.sn, a.sn / u, a.cs);
    }
}

// A part's entries at one angle: a stub's susceptance x, a line's j x and j y off the diagonal.
struct part_entry {
    long double x = 0, y = 0;
};

// The chain c followed by the parts from..to - 1 of the entries e at an angle of cosine cs (the
// figures chain_part gives with the impedances the entries were taken from).
inline void chain_entries(chain& c, const part_entry* e, long double cs, std::size_t from, std::size_t to)
{
    std::size_t part = from;
    if (part < to && part % 2 == 1) {
        c.then(cs, e[part].x, e[part].y, cs);
        ++part;
    }
    for (; part + 1 < to; part += 2) {
        c.shunt(e[part].x);
        c.then(cs, e[part + 1].x, e[part + 1].y, cs);
    }
    if (part < to) c.shunt(e[part].x);
}

// The chain k followed by its parts from..to - 1.
chain chain_parts(chain k, const std::vector<long double>& z, std::size_t n, const chain_angle& a,
                  std::size_t from, std::size_t to)
{
    for (std::size_t part = from; part < to; ++part) chain_part(k, z, n, a, part);
    return k;
}

// The stubs' and lines' attenuation with the impedances z (two_root = 2 sqrt(rs rl)).
long double chain_loss(const std::vector<long double>& z, std::size_t n, long double rs, long double rl,
                       long double two_root, const chain_angle& a)
{
    return chain_parts(chain{}, z, n, a, 0, 2 * n - 1).loss_db(rs, rl, two_root);
}

// Solves the m x m system A x = y in place (Gaussian elimination with partial pivoting).
bool solve(std::vector<long double>& A, std::vector<long double>& y, std::size_t m)
{
    for (std::size_t col = 0; col < m; ++col) {
        std::size_t piv = col;
        for (std::size_t r = col + 1; r < m; ++r)
            if (std::fabs(A[r * m + col]) > std::fabs(A[piv * m + col])) piv = r;
        if (!(std::fabs(A[piv * m + col]) > 0.0L)) return false;
        if (piv != col) {
            for (std::size_t k = 0; k < m; ++k) std::swap(A[col * m + k], A[piv * m + k]);
            std::swap(y[col], y[piv]);
        }
        for (std::size_t r = col + 1; r < m; ++r) {
            const long double f = A[r * m + col] / A[col * m + col];
            for (std::size_t k = col; k < m; ++k) A[r * m + k] -= f * A[col * m + k];
            y[r] -= f * y[col];
        }
    }
    for (std::size_t col = m; col-- > 0;) {
        long double s = y[col];
        for (std::size_t k = col + 1; k < m; ++k) s -= A[col * m + k] * y[k];
        y[col] = s / A[col * m + col];
    }
    return true;
}

// Figures kept by the exact bytes of what they were made from, for one thread; the oldest are
// dropped past 16384 (a refusal's trials of a band stop ask for some 4,200 distinct designs, a
// hundred of them again after more than 4,096 others; each design kept takes under 1 kB).
template <class V>
class kept_by_bytes {
public:
    const V* find(const std::vector<unsigned char>& key) const
    {
        const auto at = kept_.find(key);
        return at == kept_.end() ? nullptr : &at->second;
    }
    void keep(std::vector<unsigned char> key, V v)
    {
        constexpr std::size_t bound = 16384;
        if (order_.size() >= bound) {
            kept_.erase(order_.front());
            order_.pop_front();
        }
        const auto placed = kept_.emplace(std::move(key), std::move(v));
        if (placed.second) order_.push_back(placed.first);
    }

private:
    using store = std::map<std::vector<unsigned char>, V>;
    store kept_;
    std::deque<typename store::iterator> order_;  // oldest first
};

}  // namespace

long double prototype_loss_db(const std::vector<prototype_element>& proto, long double rs, long double rl,
                              long double omega)
{
    chain k;
    for (const prototype_element& e : proto) {
        if (e.shunt)
            k.shunt(omega * e.g);
        else
            k.series(omega * e.g);
    }
    return k.loss_db(rs, rl);
}

long double stub_band_stop_loss_db(const stub_band_stop_design& d, long double rs, long double rl,
                                   long double theta)
{
    std::vector<long double> z = d.stub_z;
    z.insert(z.end(), d.line_z.begin(), d.line_z.end());
    return chain_loss(z, d.stub_z.size(), rs, rl, 2.0L * std::sqrt(rs * rl), angle_of(theta));
}

namespace {

// The edge of prototype_edge_omega, its entries checked.
long double outermost_edge(const std::vector<prototype_element>& proto, long double rs, long double rl,
                           long double edge_db)
{
    auto loss = [&](long double omega) { return prototype_loss_db(proto, rs, rl, omega); };
    // Steps of 2 % outwards until the attenuation is 3 dB beyond the edge's (the minimum taken
    // over the steps up to there), then back inwards to the first step inside the edge, and
    // bisection in that step: the outermost crossing, wherever the ripple stands.
    long double lowest = loss(0.0L), top = 0.0L;
    for (long double x = 1e-4L; x < 1e6L; x *= 1.02L) {
        const long double a = loss(x);
        if (a > lowest + edge_db + 3.0L) {
            top = x;
            break;
        }
        lowest = std::fmin(lowest, a);
    }
    if (!(top > 0.0L)) return 0.0L;
    long double below = top, above = top;
    while (below > 1e-4L && loss(below) > lowest + edge_db) {
        above = below;
        below /= 1.02L;
    }
    if (!(below > 1e-4L)) return 0.0L;
    // The halving ends where it no longer moves either end: the ends then stay as they are to
    // the last of the 200 steps (each step takes the same mid point of the same two ends).
    for (int it = 0; it < 200; ++it) {
        const long double mid = 0.5L * (below + above);
        long double& end = loss(mid) > lowest + edge_db ? above : below;
        if (end == mid) break;
        end = mid;
    }
    return 0.5L * (below + above);
}

}  // namespace

long double prototype_edge_omega(const std::vector<prototype_element>& proto, long double rs, long double rl,
                                 long double edge_db)
{
    if (proto.empty() || !(rs > 0.0L) || !(rl > 0.0L) || !(edge_db > 0.0L)) return 0.0L;
    // Every realisation of a band stop asks for its ladder's edge, and a realisation's knob
    // search and a refusal's trials realise the same ladder again and again (half the asks in a
    // refusal's trials): the edge is kept by the exact bytes of its entries.
    std::vector<unsigned char> key;
    for (long double v : {rs, rl, edge_db}) append_exact(key, v);
    for (const prototype_element& e : proto) {
        append_exact(key, e.g);
        key.push_back(e.shunt ? 1 : 0);
    }
    thread_local kept_by_bytes<long double> kept;
    if (const long double* k = kept.find(key)) return *k;
    const long double omega = outermost_edge(proto, rs, rl, edge_db);
    kept.keep(std::move(key), omega);
    return omega;
}

namespace {

// The key of `figures` after `entries`.
std::vector<unsigned char> key_with(const std::vector<unsigned char>& entries, const std::vector<long double>& figures)
{
    std::vector<unsigned char> key = entries;
    for (long double v : figures) append_exact(key, v);
    return key;
}

// The fit of design_stub_band_stop; `written` tells whether it gave `out` a design.
// `entry_bytes` holds the exact bytes of every entry of the fit (all but the starts).
bool fit_stub_band_stop(const std::vector<prototype_element>& proto, long double r, long double rs, long double rl,
                        long double theta1, long double omega_c, stub_band_stop_design& out, long double ripple_db,
                        bool& written, const std::vector<unsigned char>& entry_bytes)
{
    written = false;
    const std::size_t n = proto.size();
    if (n < 1 || !(r > 0.0L) || !(rs > 0.0L) || !(rl > 0.0L) || !(omega_c > 0.0L)) return false;
    if (!(theta1 > 0.0L && theta1 < 1.5707963267948966192L)) return false;
    for (const prototype_element& e : proto)
        if (!(e.g > 0.0L)) return false;
    const long double prs = rs / r, prl = rl / r;
    auto loss = [&](long double omega) { return prototype_loss_db(proto, prs, prl, omega); };
    const long double t1 = std::tan(theta1);
    long double lowest = loss(0.0L);
    for (int j = 1; j <= 200; ++j) lowest = std::fmin(lowest, loss(omega_c * j / 200.0L));

    // The points the attenuation is matched at: the pass band and the stop band up to 60 dB.
    std::vector<long double> theta, target;
    const int per_side = 6 * static_cast<int>(n) + 6;
    for (int j = 1; j <= per_side; ++j) {
        const long double th = theta1 * j / per_side;
        theta.push_back(th);
        target.push_back(loss(omega_c * std::tan(th) / t1));
    }
    long double x_top = 1.0L;
    while (x_top < 1e4L && loss(omega_c * x_top) < lowest + 60.0L) x_top *= 1.05L;
    for (int j = 1; j <= per_side; ++j) {
        const long double x = std::pow(x_top, static_cast<long double>(j) / per_side);
        theta.push_back(std::atan(x * t1));
        target.push_back(loss(omega_c * x));
    }

    std::vector<chain_angle> angles;
    for (long double th : theta) angles.push_back(angle_of(th));

    // The unknowns: the logarithms of the impedances, stubs then lines; a symmetric chain has
    // one unknown for each mirrored pair.
    const std::size_t m = 2 * n - 1;
    bool mirrored = rs == rl;
    for (std::size_t i = 0; i < n && mirrored; ++i)
        mirrored = proto[i].shunt == proto[n - 1 - i].shunt
                   && std::fabs(proto[i].g / proto[n - 1 - i].g - 1.0L) < 1e-9L;
    std::vector<std::size_t> unknown(m);
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) unknown[i] = mirrored && i > (n - 1) / 2 ? unknown[n - 1 - i] : count++;
    for (std::size_t i = 0; i + 1 < n; ++i)
        unknown[n + i] = mirrored && i > (n - 2) / 2 ? unknown[n + (n - 2 - i)] : count++;

    // The start: the last design of as many stubs in this realisation when it fits better (the
    // knob search of the realisation asks for one prototype after the other, each a little off
    // the one before); otherwise every line an inverter of the port resistance and every stub
    // the prototype's element seen through the inverters.
    std::vector<long double>& last = last_design();
    std::vector<long double> p(count);
    for (std::size_t i = 0; i < n; ++i) p[unknown[i]] = std::log(r * t1 / (omega_c * proto[i].g));
    for (std::size_t i = n; i < m; ++i) p[unknown[i]] = std::log(r);
    const long double two_root = 2.0L * std::sqrt(rs * rl);
    const std::size_t rows = theta.size(), parts = m, kept = parts + 1;
    // Each unknown's parts in chain order (one, or a mirrored pair, all stubs or all lines);
    // the first of them opens the unknown's column of the Jacobian.
    std::vector<std::vector<std::size_t>> parts_of(count);
    for (std::size_t part = 0; part < parts; ++part)
        parts_of[unknown[part % 2 == 0 ? part / 2 : n + part / 2]].push_back(part);
    std::vector<char> opens(parts, 0);
    for (const std::vector<std::size_t>& own : parts_of) opens[own.front()] = 1;
    // The residuals of the impedances exp(q) at every point, and the chain before each part that
    // opens a column and the whole chain at every angle as they leave it (p's chains start the
    // Jacobian's columns, its whole chains their differences; the chains before the other parts
    // are not read). With a `bound` the sum stops once it reaches it: the squares only add to it
    // (a sum of figures of one sign never falls in rounding), so a step it rejects is rejected as
    // the whole sum would; the figure returned is then at least `bound` and the residuals and
    // chains only partly written.
    std::vector<long double> zq(m);
    auto residuals = [&](const std::vector<long double>& q, std::vector<long double>& res, std::vector<chain>& chains,
                         long double bound = HUGE_VALL) {
        for (std::size_t i = 0; i < m; ++i) zq[i] = std::exp(q[unknown[i]]);
        res.resize(rows);
        long double cost = 0.0L;
        for (std::size_t k = 0; k < rows; ++k) {
            chain* at = &chains[k * kept];
            chain c;
            for (std::size_t part = 0; part < parts; ++part) {
                if (opens[part]) at[part] = c;
                chain_part(c, zq, n, angles[k], part);
            }
            at[parts] = c;
            res[k] = c.loss_db(rs, rl, two_root) - target[k];
            if (!std::isfinite(static_cast<double>(res[k]))) return -1.0L;
            cost += res[k] * res[k];
            if (cost >= bound) return cost;
        }
        return cost;
    };
    std::vector<long double> res, trial_res;
    std::vector<chain> before(rows * kept), trial_before(rows * kept);
    long double cost = residuals(p, res, before);
    if (last.size() == count) {
        const long double warm = residuals(last, trial_res, trial_before);
        if (warm >= 0.0L && (!(cost >= 0.0L) || warm < cost)) {
            p = last;
            res = trial_res;
            before.swap(trial_before);
            cost = warm;
        }
    }
    if (!(cost >= 0.0L)) return false;
    // J by columns (an unknown's derivatives at every point one after the other); JtJ and Jtr
    // are the normal equations' matrix and right side, the same for every step of one Jacobian.
    std::vector<long double> J(rows * count), JtJ(count * count), Jtr(count), A(count * count), y(count), q(count);
    std::vector<long double> z(m);
    // The entries of every part at every point.
    std::vector<part_entry> entries(rows * parts);
    std::vector<long double> norm_at_p(rows);
    // Levenberg-Marquardt from p on the targets as they stand, at most `steps` steps; a fit
    // still more than 10 dB off its targets at step `far_off_from` ends there (the callers
    // below say where a fit that far off by then meets nothing its caller keeps).
    constexpr int steps = 400;
    std::vector<long double> cost_at(steps);
    const auto fit = [&](int far_off_from) {
        long double lambda = 1e-3L;
        for (int it = 0; it < steps; ++it) {
            long double worst = 0.0L;
            for (long double v : res) worst = std::fmax(worst, std::fabs(v));
            if (worst < 1e-9L) break;
            // A fit that has stalled far from its targets ends there: its cost fell by less
            // than 1e-4 of itself over the last 50 steps while some point is still more than
            // 10 dB off. Such fits otherwise creep on to the last step and stay tens of dB off;
            // a fit that crosses a plateau on its way to the targets falls faster (the slowest
            // seen, 0.4 % in 50 steps, StubBandStop.AFitThatCrossesAPlateauMeetsItsTargets).
            cost_at[static_cast<std::size_t>(it)] = cost;
            if (it >= 50 && worst > 10.0L && cost > 0.9999L * cost_at[static_cast<std::size_t>(it - 50)]) break;
            if (it >= far_off_from && worst > 10.0L) break;
            // The chain up to an unknown's first part is p's in its column: taken from p's
            // chains at every angle (as p's residuals left them) instead of multiplied again.
            for (std::size_t i = 0; i < m; ++i) z[i] = std::exp(p[unknown[i]]);
            // Every part's entries at p at every point (the same figures chain_part takes from
            // z), for the parts a column does not move, and p's |...|^2 at every point.
            for (std::size_t k = 0; k < rows; ++k) {
                const chain_angle& a = angles[k];
                for (std::size_t part = 0; part < parts; ++part) {
                    part_entry& e = entries[k * parts + part];
                    if (part % 2 == 0) {
                        e.x = a.t / z[part / 2];
                    } else {
                        const long double u = z[n + part / 2];
                        e.x = u * a.sn;
                        e.y = a.sn / u;
                    }
                }
                norm_at_p[k] = before[k * kept + parts].norm(rs, rl);
            }
            for (std::size_t i = 0; i < count; ++i) {
                // Only the impedances of unknown i move; the others stay p's.
                const long double h = 1e-7L;
                const long double moved_z = std::exp(p[i] + h);
                const std::vector<std::size_t>& own = parts_of[i];
                const bool stub = own.front() % 2 == 0;
                // The moved attenuation less p's at a point is 10 log10 of the ratio of the two
                // chains' |...|^2, without the two logarithms: the ratio's excess over 1 is some
                // 1e-7 with the error of the two 80-bit chains, a part in 1e11 of it or less,
                // so its logarithm in double loses nothing the difference of the attenuations
                // (two 80-bit figures of up to 60 dB, 1e-10 of it) kept.
                const std::size_t from = own.front();
                long double* column = &J[i * rows];
                for (std::size_t k = 0; k < rows; ++k) {
                    chain c = before[k * kept + from];
                    const chain_angle& a = angles[k];
                    const part_entry* e = &entries[k * parts];
                    // The moved parts' entries (as chain_part takes them from the moved impedance)
                    // and p's entries between them.
                    part_entry own_entry;
                    if (stub) {
                        own_entry.x = a.t / moved_z;
                    } else {
                        own_entry.x = moved_z * a.sn;
                        own_entry.y = a.sn / moved_z;
                    }
                    std::size_t next = from;
                    for (std::size_t part : own) {
                        chain_entries(c, e, a.cs, next, part);
                        if (stub)
                            c.shunt(own_entry.x);
                        else
                            c.then(a.cs, own_entry.x, own_entry.y, a.cs);
                        next = part + 1;
                    }
                    chain_entries(c, e, a.cs, next, parts);
                    const long double moved = c.norm(rs, rl), at_p = norm_at_p[k];
                    if (!(moved > 0.0L) || !std::isfinite(moved)) return false;
                    column[k] = 4.3429448190325182765L * std::log1p(static_cast<double>((moved - at_p) / at_p)) / h;
                }
            }
            // The normal equations, taken once for all the steps below (symmetric: each product
            // is the same either way round, and summed in the same order).
            // Four sums at a time, each its own (the same products in the same order as one by
            // one), so that they do not wait on one another.
            for (std::size_t i = 0; i < count; ++i) {
                const long double* ci = &J[i * rows];
                long double r = 0.0L;
                for (std::size_t k = 0; k < rows; ++k) r -= ci[k] * res[k];
                Jtr[i] = r;
                std::size_t j = i;
                for (; j + 4 <= count; j += 4) {
                    const long double *c0 = &J[j * rows], *c1 = c0 + rows, *c2 = c1 + rows, *c3 = c2 + rows;
                    long double s0 = 0.0L, s1 = 0.0L, s2 = 0.0L, s3 = 0.0L;
                    for (std::size_t k = 0; k < rows; ++k) {
                        const long double v = ci[k];
                        s0 += v * c0[k];
                        s1 += v * c1[k];
                        s2 += v * c2[k];
                        s3 += v * c3[k];
                    }
                    JtJ[i * count + j] = JtJ[j * count + i] = s0;
                    JtJ[i * count + j + 1] = JtJ[(j + 1) * count + i] = s1;
                    JtJ[i * count + j + 2] = JtJ[(j + 2) * count + i] = s2;
                    JtJ[i * count + j + 3] = JtJ[(j + 3) * count + i] = s3;
                }
                for (; j < count; ++j) {
                    const long double* cj = &J[j * rows];
                    long double s = 0.0L;
                    for (std::size_t k = 0; k < rows; ++k) s += ci[k] * cj[k];
                    JtJ[i * count + j] = JtJ[j * count + i] = s;
                }
            }
            // Levenberg-Marquardt steps, each unknown moved by at most a factor e.
            bool moved = false;
            for (int tries = 0; tries < 30 && !moved; ++tries) {
                A = JtJ;
                y = Jtr;
                for (std::size_t i = 0; i < count; ++i) A[i * count + i] *= 1.0L + lambda;
                if (!solve(A, y, count)) {
                    lambda *= 10.0L;
                    continue;
                }
                bool same = true;
                for (std::size_t i = 0; i < count; ++i) {
                    q[i] = p[i] + std::fmax(std::fmin(y[i], 1.0L), -1.0L);
                    same = same && q[i] == p[i];
                }
                // A step too small to move p leaves p's cost, which it does not beat.
                if (same) {
                    lambda *= 4.0L;
                    continue;
                }
                const long double c2 = residuals(q, trial_res, trial_before, cost);
                if (c2 >= 0.0L && c2 < cost) {
                    p = q;
                    res = trial_res;
                    before.swap(trial_before);
                    cost = c2;
                    lambda = std::fmax(lambda / 4.0L, 1e-12L);
                    moved = true;
                } else {
                    lambda *= 4.0L;
                }
            }
            if (!moved) break;
        }
        return true;
    };
    const auto worst_of = [&]() {
        long double w = 0.0L;
        for (long double v : res) w = std::fmax(w, std::fabs(v));
        return w;
    };
    // A Chebyshev band stop between equal terminations: the lines between the stubs are made
    // to take their part of the selectivity. The response sought is the equiripple one of n
    // stubs and n - 1 quarter-wave lines, |S21|^-2 = 1 + e^2 F^2 with
    // F = cosh(n acosh(tan theta / tan theta1) + (n - 1) acosh(sin theta / sin theta1)): the
    // same ripple up to the same edges as the prototype's, and more stop band beyond them than
    // the prototype's response mapped onto the stubs alone (which falls short of the lumped
    // band stop's at its lower stop edge). The fit follows the lines' share up from nothing, in
    // steps, from the prototype's design (exact, or as near as the fit came to it). Within one
    // realisation the knob search's next design starts from the last one where that meets it.
    const bool equiripple = ripple_db > 0.0L && rs == rl && n >= 2;
    const long double e2 = std::pow(10.0L, ripple_db / 10.0L) - 1.0L, s1 = std::sin(theta1);
    const long double stubs = static_cast<long double>(n);
    const auto mixed_db = [&](long double th, long double lines) {
        const long double x1 = std::tan(th) / t1, x2 = std::sin(th) / s1;
        const long double f = x1 < 1.0L ? std::cos(stubs * std::acos(x1) + lines * std::acos(std::fmin(x2, 1.0L)))
                                         : std::cosh(stubs * std::acosh(x1) + lines * std::acosh(std::fmax(x2, 1.0L)));
        return 10.0L * std::log10(1.0L + e2 * f * f);
    };
    const auto aim_at = [&](long double lines) {
        for (std::size_t k = 0; k < rows; ++k) target[k] = mixed_db(theta[k], lines);
    };
    std::vector<long double>& last_equiripple = last_equiripple_design();
    bool done = false;
    long double worst = 0.0L;
    // Each of the two routes below depends on the entries and on its own start alone (the
    // equiripple start, and p as the plain start left it), and leaves the same figures however
    // the designs before it reached that start: the realisation's knob search and a refusal's
    // trials come back to the same starts after other designs. Each is kept by the bytes of
    // both, with what it gives.
    struct equiripple_route {
        bool met = false;
        std::vector<long double> p;
        long double worst = 0;
    };
    struct prototype_route {
        bool refused = false, kept_as_start = false;
        std::vector<long double> start, p;
        long double worst = 0;
    };
    thread_local kept_by_bytes<equiripple_route> equiripple_routes;
    thread_local kept_by_bytes<prototype_route> prototype_routes;
    const equiripple_route* known = equiripple && last_equiripple.size() == count
                                        ? equiripple_routes.find(key_with(entry_bytes, last_equiripple))
                                        : nullptr;
    if (known != nullptr) {
        // A route that did not meet its targets leaves the prototype's targets, p and its
        // residuals as they stand.
        if (known->met) {
            p = known->p;
            worst = known->worst;
            done = true;
        }
    } else if (equiripple && last_equiripple.size() == count) {
        std::vector<unsigned char> route_key = key_with(entry_bytes, last_equiripple);
        const std::vector<long double> prototype_target = target, prototype_p = p;
        aim_at(static_cast<long double>(n - 1));
        p = last_equiripple;
        cost = residuals(p, res, before);
        // The start is only kept when its fit meets the targets: one still more than 10 dB off
        // at step 100 is left for the prototype's route. (Of the 12845 starts of the tests'
        // band stops that met their targets none was more than 10 dB off past step 60; the
        // 1154 that did not were two fifths of all the fitting, most of them run on to step
        // 400 and ending more than 10 dB off.)
        done = cost >= 0.0L && fit(100) && worst_of() < 1e-6L;
        equiripple_routes.keep(std::move(route_key), {done, done ? p : std::vector<long double>{},
                                                      done ? worst_of() : 0.0L});
        if (done) {
            worst = worst_of();
        } else {
            target = prototype_target;
            p = prototype_p;
            cost = residuals(p, res, before);
            if (!(cost >= 0.0L)) return false;
        }
    }
    // The prototype's route from p: false where it refuses the chain.
    const auto fit_prototype_route = [&](prototype_route& route) {
        // An equiripple chain's prototype fit still more than 10 dB off at step 100 ends there,
        // refused below as the fit ending that far off is. (Of its 623 fits in the tests' band
        // stops that ended within 10 dB none was more than 10 dB off past step 33; the 644 that
        // ended further off were a quarter of all the fitting.) A plain chain's fit runs on:
        // between unequal terminations one crosses a plateau more than 10 dB off up to step 137
        // (StubBandStop.AFitThatCrossesAPlateauMeetsItsTargets).
        if (!fit(equiripple ? 100 : steps)) return false;
        worst = worst_of();
        if (worst < 1e-6L) {
            last = p;
            route.kept_as_start = true;
            route.start = p;
        }
        // A prototype's fit left more than 10 dB off its targets (stalled in another minimum)
        // is no start for the equiripple chain. Of the prototype fits that fell short in every
        // band stop the tests design, the steps met the equiripple chain from some up to 1.35 dB
        // off and from none of the 407 more than 10 dB off (all 17.9 dB or more), whose steps
        // were a third of all the fitting of the panel's views.
        if (equiripple && worst > 10.0L) return false;
        if (equiripple) {
            for (int step = 1; step <= 4; ++step) {
                aim_at(static_cast<long double>(n - 1) * step / 4.0L);
                cost = residuals(p, res, before);
                if (!(cost >= 0.0L) || !fit(steps)) return false;
            }
            worst = worst_of();
        }
        return true;
    };
    if (!done) {
        std::vector<unsigned char> route_key = key_with(entry_bytes, p);
        if (const prototype_route* k = prototype_routes.find(route_key)) {
            if (k->kept_as_start) last = k->start;
            if (k->refused) return false;
            p = k->p;
            worst = k->worst;
        } else {
            prototype_route route;
            if (!fit_prototype_route(route)) {
                route.refused = true;
                prototype_routes.keep(std::move(route_key), std::move(route));
                return false;
            }
            route.p = p;
            route.worst = worst;
            prototype_routes.keep(std::move(route_key), std::move(route));
        }
    }
    if (equiripple && worst < 1e-6L) last_equiripple = p;
    out.stub_z.assign(n, 0.0L);
    out.line_z.assign(n - 1, 0.0L);
    for (std::size_t i = 0; i < n; ++i) out.stub_z[i] = std::exp(p[unknown[i]]);
    for (std::size_t i = n; i < m; ++i) out.line_z[i - n] = std::exp(p[unknown[i]]);
    out.omega_c = omega_c;
    out.worst_db = worst;
    written = true;
    return worst < 1e-6L;
}

}  // namespace

bool design_stub_band_stop(const std::vector<prototype_element>& proto, long double r, long double rs,
                           long double rl, long double theta1, long double omega_c, stub_band_stop_design& out,
                           long double ripple_db)
{
    // A realisation's knob search and a refusal's trials ask again for the chains they designed
    // before (a thousand fits of ten thousand chains each in a band stop's refusal, four in ten
    // of them repeats). A fit depends on its entries and on the starts the designs before it
    // left, so it is kept by the exact bytes of both, with the design and the starts it leaves:
    // taken again, it gives what the fit gives. The oldest are dropped past the bound.
    std::vector<long double>& last = last_design();
    std::vector<long double>& last_equiripple = last_equiripple_design();
    std::vector<unsigned char> entries;
    for (long double v : {r, rs, rl, theta1, omega_c, ripple_db, static_cast<long double>(proto.size())})
        append_exact(entries, v);
    for (const prototype_element& e : proto) {
        append_exact(entries, e.g);
        entries.push_back(e.shunt ? 1 : 0);
    }
    std::vector<unsigned char> key = entries;
    append_exact(key, static_cast<long double>(last.size()));
    append_exact(key, static_cast<long double>(last_equiripple.size()));
    for (long double v : last) append_exact(key, v);
    for (long double v : last_equiripple) append_exact(key, v);
    struct kept_fit {
        bool ok = false, written = false;
        stub_band_stop_design design;
        std::vector<long double> last, last_equiripple;
    };
    thread_local kept_by_bytes<kept_fit> kept;
    if (const kept_fit* k = kept.find(key)) {
        if (k->written) out = k->design;
        last = k->last;
        last_equiripple = k->last_equiripple;
        return k->ok;
    }
    kept_fit k;
    k.ok = fit_stub_band_stop(proto, r, rs, rl, theta1, omega_c, k.design, ripple_db, k.written, entries);
    if (k.written) out = k.design;
    k.last = last;
    k.last_equiripple = last_equiripple;
    const bool ok = k.ok;
    kept.keep(std::move(key), std::move(k));
    return ok;
}

void forget_stub_band_stop_start()
{
    last_design().clear();
    last_equiripple_design().clear();
}

// ---------------------------------------------------------------------------------------------
// The realisation stage.

#include <charconv>
#include <string>

#include "circuit/circuit.h"
#include "circuit/lines/line_state.h"
#include "circuit/lines/realisation_steps.h"

namespace {

// The impedances the last placed design asked for (stubs, then lines), and why the filter
// realised from it is not that design.
std::vector<long double> wanted;
std::string not_made;

std::string ohms_text(long double z)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(z), std::chars_format::general, 4);
    return std::string(buf, r.ptr) + " Ohm";
}

// The ladder of a band stop (shunt series resonators and series tanks, all tuned to one
// frequency) as its prototype, and the stubs' design for it: their quarter-wave frequency wq
// (rad/s) and the impedances. False when the ladder is of another form or no design meets it.
bool design_for_ladder(const realisation_context& c, stub_band_stop_design& d, long double& wq)
{
    const transline& t = c.out;
    const circuit& L = c.lumped;
    const int n = L.nele;
    const long double R = c.port_resistance;
    if (!(c.band_stop_edge_db > 0.0L) || n < 1 || !(R > 0.0L) || !(t.rg > 0.0) || !(t.rl > 0.0)) return false;
    // With x = w0 / w - w / w0 a shunt resonator's admittance is j / (w0 L x) and a tank's
    // impedance j w0 L / x: the prototype elements at Omega = 1 / x are R / (w0 L) and w0 L / R.
    std::vector<prototype_element> proto;
    long double w0 = 0.0L;
    for (int i = 1; i <= n; ++i) {
        if (L.typ[i] != circuit::compound || L.lbal[i] || L.lpas[i] || L.ltank2[i] || L.icoup[i]) return false;
        if (!(L.tl[i] > 0.0L) || !(L.tc[i] > 0.0L)) return false;
        if (L.ori[i] != circuit::shunt && L.ori[i] != circuit::series) return false;
        const long double wr = 1.0L / std::sqrt(L.tl[i] * L.tc[i]);
        if (i == 1) w0 = wr;
        if (!(std::fabs(wr / w0 - 1.0L) < 1e-6L)) return false;
        const bool shunt = L.ori[i] == circuit::shunt;
        proto.push_back({shunt ? R / (wr * L.tl[i]) : wr * L.tl[i] / R, shunt});
    }
    const long double rs = t.rg, rl = t.rl;
    const long double omega_c = prototype_edge_omega(proto, rs / R, rl / R, c.band_stop_edge_db);
    if (!(omega_c > 0.0L)) return false;
    // The ladder's pass-band edges w1, w2 (x = -+ 1 / omega_c there, w1 w2 = w0^2); the stubs
    // are a quarter wave at their arithmetic mean, so that the stubs' edges theta1 and
    // pi - theta1 fall on both.
    const long double x1 = 1.0L / omega_c;
    const long double root = std::sqrt(1.0L + x1 * x1 / 4.0L);
    const long double w1 = w0 * (root - x1 / 2.0L);
    wq = w0 * root;
    const long double theta1 = 1.5707963267948966192L * w1 / wq;
    // A Chebyshev I ladder's edges are its ripple's (or the share of it the realisation asks).
    const long double ripple = L.param.itype == 3 ? c.band_stop_edge_db * stub_band_stop_ripple_share() : 0.0L;
    return design_stub_band_stop(proto, R, rs, rl, theta1, omega_c, d, ripple);
}

}  // namespace

const std::string& stub_band_stop_refusal()
{
    return not_made;
}

long double& stub_band_stop_ripple_share() {
    static long double share = 1.0L;
    return share;
}

void place_stub_band_stop(realisation_context& c)
{
    transline& t = c.out;
    const int n = c.lumped.nele;
    wanted.clear();
    not_made.clear();
    if (!c.bandstop_stubs || t.Ns != n) return;
    // The translated filter: one open shunt stub at every position, a line between neighbours.
    for (int p = 1; p <= n; ++p) {
        const tstub& s = t.stub[1][p];
        if (!s.stubval || s.stublshort || s.stubori != 0 || s.stublump || s.stubishape != 0) return;
        for (int r = 2; r < transline::stub_rows; ++r)
            if (t.stub[r][p].stubval) return;
        const tseg& g = t.seg[p];
        if (g.iport != 0 || g.seglseg) return;
        if (p < n && !(g.So > 0.0L)) return;
    }
    stub_band_stop_design d;
    long double wq = 0.0L;
    if (!design_for_ladder(c, d, wq)) return;
    const long double length = 3.14159265358979323846L * c.phase_velocity / (2.0L * wq);
    for (int p = 1; p <= n; ++p) {
        tstub& s = t.stub[1][p];
        s.stubZo = d.stub_z[static_cast<std::size_t>(p - 1)];
        s.stubSo = s.stubSbas = length;
        s.stubLo = s.stubZo / s.stubVo;
        s.stubCo = 1.0L / (s.stubZo * s.stubVo);
        s.stubwo = 3.14159265358979323846L * s.stubVo / (2.0L * s.stubSo);
        if (p < n) {
            tseg& g = t.seg[p];
            g.Zo = d.line_z[static_cast<std::size_t>(p - 1)];
            g.So = g.Sbas = length;
            g.Lo = g.Zo / g.Vo;
            g.Co = 1.0L / (g.Zo * g.Vo);
        }
    }
    // Mirrored impedances make a mirrored layout.
    t.lsym = t.lsym && t.rg == t.rl ? 1 : 0;
    c.stub_band_stop_frequency = wq;
    wanted = d.stub_z;
    wanted.insert(wanted.end(), d.line_z.begin(), d.line_z.end());
}

void place_notch_band_stop(realisation_context& c)
{
    transline& t = c.out;
    const param& pr = t.param;
    const int n = c.lumped.nele;
    const long double R = c.port_resistance;
    // A Chebyshev I band stop of notch sections between equal terminations on ideal lines, every
    // section the same way round: one line between consecutive stubs. (On a substrate the
    // sections' unequal mode velocities, open ends and vias leave such a chain 0.07 to 0.4 dB
    // outside the ripple by the edges after the knob search, which takes ten times as long
    // there: those sections keep the narrow-band design and are refused with its figure.)
    if (!(pr.bstop && pr.Tcoup) || pr.Tstub || c.lumped.param.itype != 3 || n < 2 || t.Ns != n - 1) return;
    if (t.tsub.tsubtype != 0) return;
    if (!(t.rg == t.rl) || !(std::fabs(static_cast<long double>(t.rg) / R - 1.0L) < 1e-12L)) return;
    for (int q = 0; q < n; ++q) {
        const tseg& g = t.seg[q];
        if (g.iport != 1 || !(g.So > 0.0L) || !(g.Ze > g.Zo) || g.seglrev != t.seg[0].seglrev) return;
    }
    for (int p = 1; p <= n; ++p)
        for (int r = 1; r < transline::stub_rows; ++r)
            if (t.stub[r][p].stubval) return;
    stub_band_stop_design d;
    long double wq = 0.0L;
    if (!design_for_ladder(c, d, wq)) return;
    // Each section is a line of (Ze + Zo) / 2 with an open stub of 2 Ze Zo (Ze + Zo) / (Ze - Zo)^2
    // at its source end (`seglrev`) or its load end: a line Z and a stub Zs take
    // Ze, Zo = Z (1 +- sqrt(Z / (Z + Zs))). The design's lines join the stubs; the line left over
    // at one port is of the port resistance, which changes no loss.
    const bool stub_first = t.seg[0].seglrev != 0;
    const long double length = 3.14159265358979323846L * c.phase_velocity / (2.0L * wq);
    for (int q = 0; q < n; ++q) {
        tseg& g = t.seg[q];
        const std::size_t k = static_cast<std::size_t>(q);
        const long double zs = d.stub_z[k];
        const long double z = stub_first ? (q + 1 < n ? d.line_z[k] : R) : (q > 0 ? d.line_z[k - 1] : R);
        const long double root = std::sqrt(z / (z + zs));
        g.Ze = z * (1.0L + root);
        g.Zo = z * (1.0L - root);
        g.So = g.Sbas = length;
        g.Lo = g.Zo / g.Vo;
        g.Co = 1.0L / (g.Zo * g.Vo);
        g.Le = g.Ze / g.Vo;
        g.Ce = 1.0L / (g.Ze * g.Vo);
        g.segwo = wq;
    }
}

void size_stub_band_stop_lines(realisation_context& c)
{
    transline& t = c.out;
    if (t.tsub.tsubtype == 0 || !(c.stub_band_stop_frequency > 0.0L)) return;
    constexpr long double light = 299792458.0L;
    for (int p = 1; p < t.Ns; ++p) {
        tseg& g = t.seg[p];
        if (!(g.sqere > 0.0L)) continue;
        g.So = g.Sbas = 3.14159265358979323846L * light / (2.0L * c.stub_band_stop_frequency * g.sqere);
    }
    t.update_line_models();
    // Every stub and line must have the impedance the design asked for: a width limit or the
    // substrate's range of widths leaves another one (and a length detuned to make up for it
    // gives a response that hangs on fractions of a per cent of the lengths).
    const line_state& st = lines_state();
    const int n = t.Ns;
    if (wanted.size() != static_cast<std::size_t>(2 * n - 1)) return;
    for (int k = 0; k < 2 * n - 1 && not_made.empty(); ++k) {
        const bool stub = k < n;
        const long double width = stub ? t.stub[1][k + 1].stubWid : t.seg[k - n + 1].segWid;
        const long double z = stub ? t.stub[1][k + 1].stubZo : t.seg[k - n + 1].Zo;
        const long double want = wanted[static_cast<std::size_t>(k)];
        if (width > 0.0L && std::fabs(z / want - 1.0L) < 1e-6L) continue;
        const std::string what = "The band stop needs a " + ohms_text(want) + (stub ? " stub" : " line");
        if (!(width > 0.0L))
            not_made = what + ", which has no width on this substrate";
        else if (st.width_lower_limit != 0.0L && width == st.width_lower_limit)
            not_made = what + ", narrower than the Min Width";
        else if (st.width_upper_limit != 0.0L && width == st.width_upper_limit)
            not_made = what + ", wider than the Max Width";
        else
            not_made = what + ", which has no width on this substrate";
    }
}
