// Equiripple FIR design by the exchange iteration.

#include "approx/equiripple_fir.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "approx/barycentric_double.h"
#include "approx/freq_sampling.h"
#include "numeric/constants.h"
#include "numeric/precise.h"

namespace {

constexpr int max_passes = 20;

// The interpolation state of the last set-up: abscissae, barycentric weights and values at the
// extremals j = 0..M, and the deviation. Shared by every design: not re-entrant.
struct interpolation_state {
    int count = 0;  // M + 1
    long double x[equiripple_interpolation_capacity];
    long double a[equiripple_interpolation_capacity];
    long double y[equiripple_interpolation_capacity];
    long double delta = 0;
};

interpolation_state& state()
{
    static interpolation_state s;
    return s;
}

// Candidate list of the exchange (every grid point at most) and the extremals at the start of
// a pass.
int* candidates()
{
    static int list[equiripple_grid_capacity + 1];
    return list;
}

int* previous_extremals()
{
    static int list[equiripple_extremal_capacity];
    return list;
}

long double two_pi_cos(long double f)
{
    return std::cos(c_2 * pi * f);
}

// The abscissa x = cos(2 pi f), the weight and the desired value of every grid point, formed once
// per grid: the exchange passes evaluate the error on the whole grid each time, and the extended
// cosine would cost more than the interpolation itself. x is kept in double too, for the passes
// in double arithmetic.
struct grid_values {
    std::vector<long double> x, weight, desired;
    std::vector<double> x_double;
    // The grid these values belong to.
    int grid_last = -1;
    int pass_end = -1;
    long double pass_step = 0, stop_step = 0, pass_edge = 0, stop_edge = 0, ripple_ratio = 0;

    bool holds(const EquirippleWork& w) const
    {
        return grid_last == w.grid_last && pass_end == w.pass_end && pass_step == w.pass_step &&
               stop_step == w.stop_step && pass_edge == w.pass_edge && stop_edge == w.stop_edge &&
               ripple_ratio == w.ripple_ratio;
    }
};

const grid_values& grid_of(const EquirippleWork& w)
{
    static grid_values g;
    if (g.holds(w)) return g;
    const std::size_t size = static_cast<std::size_t>(w.grid_last) + 1;
    g.x.resize(size);
    g.x_double.resize(size);
    g.weight.resize(size);
    g.desired.resize(size);
    for (int i = 0; i <= w.grid_last; ++i) {
        const long double f = equiripple_grid_frequency(w, i);
        const std::size_t k = static_cast<std::size_t>(i);
        g.x[k] = two_pi_cos(f);
        g.x_double[k] = static_cast<double>(g.x[k]);
        g.weight[k] = equiripple_weight(w, f);
        g.desired[k] = equiripple_desired(w, f);
    }
    g.grid_last = w.grid_last;
    g.pass_end = w.pass_end;
    g.pass_step = w.pass_step;
    g.stop_step = w.stop_step;
    g.pass_edge = w.pass_edge;
    g.stop_edge = w.stop_edge;
    g.ripple_ratio = w.ripple_ratio;
    return g;
}

// The interpolated response at the abscissa x (the barycentric form; the value at an extremal
// when x lies within 1e-7 of it).
long double interpolate_at(long double x);

}  // namespace

bool equiripple_edges_valid(long double pass_edge, long double stop_edge)
{
    return c_0 < pass_edge && pass_edge < stop_edge && stop_edge < c_1_2;
}

void equiripple_setup_grid(EquirippleWork& w)
{
    const int M = w.ncoef;
    const long double vp = w.pass_edge;
    const long double vs = w.stop_edge;
    const long double share = std::floor(c_1_2 + vp / ((vp + c_1_2 - vs) / M));
    w.pass_count = share < c_1 ? 1 : static_cast<int>(share);
    w.pass_end = w.pass_count * w.density;
    w.stop_count = M + 1 - w.pass_count < 2 ? 2 : M + 1 - w.pass_count;
    w.pass_step = vp / w.pass_end;
    w.stop_step = (c_1_2 - vs) / ((w.stop_count - 1) * w.density);
    w.pass_edge = vp + vp / (c_2 * w.pass_end);
    w.grid_last = (w.pass_count + w.stop_count - 1) * w.density + 1;
    for (int i = 0; i < w.pass_count; ++i) w.ext[i] = (i + 1) * w.density;
    for (int i = 0; i < w.stop_count; ++i) w.ext[w.pass_count + i] = w.pass_end + 1 + i * w.density;
}

long double equiripple_grid_frequency(const EquirippleWork& w, int index)
{
    if (index <= w.pass_end) return w.pass_step * index;
    return w.stop_edge + w.stop_step * (index - w.pass_end - 1);
}

long double equiripple_weight(const EquirippleWork& w, long double f)
{
    if (f <= w.pass_edge) return c_1 / (w.ripple_ratio > 1e-100L ? w.ripple_ratio : 1e-100L);
    return c_1;
}

long double equiripple_desired(const EquirippleWork& w, long double f)
{
    return f <= w.pass_edge ? c_1 : c_0;
}

void equiripple_interpolate_setup(const EquirippleWork& w)
{
    interpolation_state& s = state();
    const int M = w.ncoef;
    s.count = M + 1;
    // The extremals are grid points: their abscissae are the grid's (the same cosines).
    const grid_values& g = grid_of(w);
    for (int j = 0; j <= M; ++j) s.x[j] = g.x[static_cast<std::size_t>(w.ext[j])];
    // Each weight is 1/prod 2 (x_j - x_i): the factor 2 scales every weight by the same power of
    // two (exactly), which cancels in the deviation and in the interpolation but keeps the
    // products of hundreds of factors inside the exponent range. The products of several j are
    // formed side by side (each in its own order of i, a factor of a repeated abscissa and that
    // of i = j taken as an exact 1), so that their multiplications do not wait on each other.
    constexpr int side_by_side = 4;
    const auto factor = [&s](int j, int i) {
        const long double d = s.x[j] - s.x[i];
        return d != c_0 ? c_2 * d : c_1;
    };
    int j = 0;
    for (; j + side_by_side - 1 <= M; j += side_by_side) {
        long double p0 = c_1, p1 = c_1, p2 = c_1, p3 = c_1;
        for (int i = 0; i <= M; ++i) {
            p0 *= factor(j, i);
            p1 *= factor(j + 1, i);
            p2 *= factor(j + 2, i);
            p3 *= factor(j + 3, i);
        }
        s.a[j] = c_1 / p0;
        s.a[j + 1] = c_1 / p1;
        s.a[j + 2] = c_1 / p2;
        s.a[j + 3] = c_1 / p3;
    }
    for (; j <= M; ++j) {
        long double product = c_1;
        for (int i = 0; i <= M; ++i) product *= factor(j, i);
        s.a[j] = c_1 / product;
    }
    long double numerator = c_0;
    long double denominator = c_0;
    for (int j = 0; j <= M; ++j) {
        const long double f = equiripple_grid_frequency(w, w.ext[j]);
        const long double sign = j % 2 == 0 ? c_1 : c_m1;
        numerator += s.a[j] * equiripple_desired(w, f);
        denominator += sign * s.a[j] / equiripple_weight(w, f);
    }
    s.delta = denominator != c_0 ? numerator / denominator : c_0;
    for (int j = 0; j <= M; ++j) {
        const long double f = equiripple_grid_frequency(w, w.ext[j]);
        const long double sign = j % 2 == 0 ? c_1 : c_m1;
        s.y[j] = equiripple_desired(w, f) - sign * s.delta / equiripple_weight(w, f);
    }
}

namespace {

long double interpolate_at(long double x)
{
    const interpolation_state& s = state();
    long double numerator = c_0;
    long double denominator = c_0;
    for (int j = 0; j < s.count; ++j) {
        const long double d = x - s.x[j];
        if (std::fabs(d) < 1e-7L) return s.y[j];
        const long double c = s.a[j] / d;
        numerator += c * s.y[j];
        denominator += c;
    }
    return denominator != c_0 ? numerator / denominator : c_1;
}

}  // namespace

long double equiripple_interpolate(long double f)
{
    return interpolate_at(two_pi_cos(f));
}

long double equiripple_deviation()
{
    return state().delta;
}

void equiripple_error(EquirippleWork& w)
{
    const grid_values& g = grid_of(w);
    for (int i = 0; i <= w.grid_last; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        w.error[i] = g.weight[k] * (g.desired[k] - interpolate_at(g.x[k]));
    }
}

void equiripple_find_extremals(EquirippleWork& w)
{
    const long double* e = w.error;
    const int G = w.grid_last;
    int* list = candidates();
    int n = 0;
    auto local_extreme = [e](int i) {
        return (e[i - 1] <= e[i] && e[i + 1] < e[i] && e[i] > c_0) ||
               (e[i] <= e[i - 1] && e[i] < e[i + 1] && e[i] < c_0);
    };
    if ((e[0] > c_0 && e[0] > e[1]) || (e[0] < c_0 && e[0] < e[1])) list[n++] = 0;
    for (int i = 1; i <= w.pass_end - 1; ++i)
        if (local_extreme(i)) list[n++] = i;
    list[n++] = w.pass_end;
    list[n++] = w.pass_end + 1;
    for (int i = w.pass_end + 2; i <= G - 1; ++i)
        if (local_extreme(i)) list[n++] = i;
    if ((e[G] > c_0 && e[G] > e[G - 1]) || (e[G] < c_0 && e[G] < e[G - 1])) list[n++] = G;

    // The extremal set must alternate in sign: of neighbouring candidates whose errors have the
    // same sign only the larger one stays (the band-edge points included). Without this the
    // exchange can keep two extremes of one sign, which the alternating deviation cannot fit,
    // and the iteration swings between two sets without converging.
    int kept = 0;
    for (int k = 0; k < n; ++k) {
        if (kept > 0 && (e[list[k]] > c_0) == (e[list[kept - 1]] > c_0)) {
            if (std::fabs(e[list[k]]) > std::fabs(e[list[kept - 1]])) list[kept - 1] = list[k];
            continue;
        }
        list[kept++] = list[k];
    }
    n = kept;
    // Surplus extremes are dropped at the ends of the list, the smaller of the first and the
    // last each time, which keeps the alternation.
    const int wanted = w.ncoef + 1;
    int first = 0;
    while (n > wanted) {
        if (std::fabs(e[list[first]]) <= std::fabs(e[list[first + n - 1]]))
            ++first;
        --n;
    }
    for (int k = 0; k < n; ++k) list[k] = list[first + k];
    // Fewer candidates than extremals: the later extremals keep their values.
    for (int k = 0; k < n; ++k) w.ext[k] = list[k];
}

bool equiripple_extremals_unchanged(const EquirippleWork& w, const int* previous)
{
    for (int j = 0; j <= w.ncoef; ++j)
        if (w.ext[j] != previous[j]) return false;
    return true;
}

namespace {

// The samples A(i/ntaps), i = 0..M - 1, of the last interpolant (ntaps entries, the rest 0).
std::vector<long double> interpolant_samples(const EquirippleWork& w)
{
    std::vector<long double> samples(static_cast<std::size_t>(w.ntaps), c_0);
    for (int i = 0; i < w.ncoef; ++i)
        samples[static_cast<std::size_t>(i)] =
            equiripple_interpolate(static_cast<long double>(i) / static_cast<long double>(w.ntaps));
    return samples;
}

void taps_from_samples(const EquirippleWork& w, const std::vector<long double>& samples, long double* taps)
{
    const FreqSampFilterSpec spec(1, 1, w.ntaps, samples.data());
    FreqSampFilterDesign design(&spec);
    design.design(&spec);
    design.copy_taps(taps);
}

}  // namespace

long double symmetric_taps_amplitude(const long double* taps, int middle, long double x)
{
    long double b1 = c_0, b2 = c_0;
    for (int m = middle; m >= 1; --m) {
        const long double b = c_2 * taps[middle + m] + c_2 * x * b1 - b2;
        b2 = b1;
        b1 = b;
    }
    return taps[middle] + x * b1 - b2;
}

void equiripple_to_taps(const EquirippleWork& w, long double* taps)
{
    taps_from_samples(w, interpolant_samples(w), taps);
}

namespace {

// The smallest deviation whose exchange passes run in double arithmetic.
constexpr long double double_deviation_floor = 1e-11L;
// The smallest largest error that lets a pass of a smaller deviation run in double arithmetic.
constexpr long double double_error_floor = 1e-6L;

// The weighted error on the grid from the last interpolation state, in double arithmetic, and the
// largest of its magnitudes. False (nothing written) when a barycentric weight is not a normal
// double.
bool error_in_double(EquirippleWork& w, long double& largest)
{
    const interpolation_state& s = state();
    const grid_values& g = grid_of(w);
    const std::size_t size = static_cast<std::size_t>(w.grid_last) + 1;
    static std::vector<double> value;
    if (!barycentric_double::values_on_grid(s.x, s.a, s.y, static_cast<std::size_t>(s.count), w.ext,
                                            g.x_double.data(), size, value))
        return false;
    long double peak = c_0;
    for (std::size_t k = 0; k < size; ++k) {
        const long double e = g.weight[k] * (g.desired[k] - static_cast<long double>(value[k]));
        w.error[k] = e;
        if (std::fabs(e) > peak) peak = std::fabs(e);
    }
    largest = peak;
    return true;
}

// The grid and the extremal set that the set-up would build, checked against the capacities
// before anything is written.
bool fits(int ntaps, int density, long double vp, long double vs)
{
    const long double M = (ntaps + 1) / 2;
    const long double share = std::floor(c_1_2 + vp / ((vp + c_1_2 - vs) / M));
    const long double kp = share < c_1 ? c_1 : share;
    const long double ks = M + 1 - kp < 2 ? c_2 : M + 1 - kp;
    const long double grid_last = (kp + ks - 1) * density + 1;
    return M + 1 <= equiripple_interpolation_capacity && kp + ks <= equiripple_extremal_capacity &&
           grid_last < equiripple_grid_capacity;
}

}  // namespace

namespace {

// A deviation below this lies far under the extended resolution of the response (about 1e-19).
constexpr long double lost_deviation = 1e-40L;
// The resolution of the extended arithmetic near the desired values.
constexpr long double lost_resolution = 1e-18L;

// The largest weighted error, over the deviation, below which an exchange whose deviation stops
// rising has converged as far as the arithmetic allows.
constexpr long double stalled_spread = 1.001L;

// The exchange from the extremal set in `work.ext`: passes until the set no longer moves or
// `passes` have run. Returns the largest weighted error of the last interpolant on the grid.
long double exchange(EquirippleWork& work, int passes)
{
    int* previous = previous_extremals();
    const auto largest = [&work] {
        long double e = c_0;
        for (int i = 0; i <= work.grid_last; ++i) {
            const long double v = std::fabs(work.error[i]);
            if (v > e) e = v;
        }
        return e;
    };
    // The error on the grid is taken in double arithmetic (several times faster than the extended
    // one) while the double rounding cannot move an extreme: while the deviation lies far above
    // the double resolution, or the largest error does (far from the optimum the exchange
    // follows the largest errors). A set that settles in double is the optimum on the grid; its
    // taps come from the extended interpolant. Once a double pass fails to raise the deviation
    // (which every exchange does in exact arithmetic) the rounding steers the exchange, and the
    // passes go on in extended arithmetic, as do those whose weights leave the double range.
    bool last_in_double = false;
    bool double_allowed = true;
    long double largest_error = c_0;
    int collapsed = 0;
    long double last_deviation = c_0;
    for (int pass = 0; pass < passes; ++pass) {
        for (int j = 0; j <= work.ncoef; ++j) previous[j] = work.ext[j];
        equiripple_interpolate_setup(work);
        const long double deviation = std::fabs(equiripple_deviation());
        last_in_double = double_allowed && error_in_double(work, largest_error);
        if (last_in_double) {
            last_in_double = deviation >= double_deviation_floor || largest_error >= double_error_floor;
        }
        if (!last_in_double) {
            equiripple_error(work);
            largest_error = largest();
        }
        // A deviation below the resolution with a response as far from the desired one as the
        // desired values themselves, or one collapsed below anything the extended arithmetic can
        // carry for two passes running: the interpolant only reproduces the desired values and
        // the exchange has lost its way (no later pass finds it again); the caller starts over
        // from a better set.
        if (deviation < lost_resolution && largest_error >= c_1_2) break;
        collapsed = deviation < lost_deviation ? collapsed + 1 : 0;
        if (collapsed >= 2) break;
        // An extended pass that does not raise the deviation, with the error already equal to it
        // within 0.1 %, shows the rounding steering the exchange among sets of one deviation: the
        // last set is the optimum as far as the arithmetic can tell it, and further passes only
        // circle.
        const bool stalled = pass > 0 && deviation <= last_deviation;
        if (last_in_double && stalled) double_allowed = false;
        const bool converged = !last_in_double && stalled && largest_error <= stalled_spread * deviation;
        last_deviation = deviation;
        equiripple_find_extremals(work);
        if (converged) break;
        if (equiripple_extremals_unchanged(work, previous)) break;
    }
    return largest_error;
}

// The last interpolant is a design only when it is equiripple: its weighted error on the grid
// peaks at the deviation (within the grid's resolution). An exchange that lost its way (the
// deviation collapsing to nothing, the response far from both bands) is a failure, not a set of
// taps.
bool equiripple(long double largest_error)
{
    const long double delta = std::fabs(equiripple_deviation());
    return delta > c_0 && std::isfinite(largest_error) && largest_error <= 1.05L * delta;
}

// The passes of an exchange from a scaled start.
constexpr int scaled_passes = 40;

// The extremal frequencies of `from` carried over to the grid of `to` (set up, with more
// extremals): each band keeps its share of the extremals, and the k-th new extremal of a band
// lies where the band's old extremals, read as a function of their rank, put the same fraction
// of the rank range. The new set is strictly increasing on the grid.
void scale_extremals(const EquirippleWork& from, EquirippleWork& to)
{
    std::vector<long double> pass, stop;
    for (int k = 0; k <= from.ncoef; ++k) {
        const long double f = equiripple_grid_frequency(from, from.ext[k]);
        (from.ext[k] <= from.pass_end ? pass : stop).push_back(f);
    }
    const int total = to.ncoef + 1;
    const long double share = static_cast<long double>(pass.size()) / static_cast<long double>(from.ncoef + 1);
    int pass_count = static_cast<int>(std::lround(share * total));
    if (pass_count < 1) pass_count = 1;
    if (pass_count > total - 1) pass_count = total - 1;
    const auto place = [](const std::vector<long double>& band, int count, int k) {
        if (band.size() < 2 || count < 2) return band.empty() ? c_0 : band.front();
        const long double t = static_cast<long double>(k) * static_cast<long double>(band.size() - 1) /
                              static_cast<long double>(count - 1);
        const std::size_t i = static_cast<std::size_t>(t);
        if (i + 1 >= band.size()) return band.back();
        return band[i] + (t - static_cast<long double>(i)) * (band[i + 1] - band[i]);
    };
    int last = -1;
    for (int k = 0; k < total; ++k) {
        const bool in_pass = k < pass_count;
        const long double f = in_pass ? place(pass, pass_count, k) : place(stop, total - pass_count, k - pass_count);
        int index = in_pass ? static_cast<int>(std::lround(f / to.pass_step))
                            : to.pass_end + 1 + static_cast<int>(std::lround((f - to.stop_edge) / to.stop_step));
        if (in_pass && index > to.pass_end) index = to.pass_end;
        if (!in_pass && index < to.pass_end + 1) index = to.pass_end + 1;
        if (index <= last) index = last + 1;
        to.ext[k] = index;
        last = index;
    }
    // Pushed past the grid's end: the tail moved back one point at a time.
    for (int k = total - 1, top = to.grid_last; k >= 0 && to.ext[k] > top; --k, --top) to.ext[k] = top;
}

}  // namespace

namespace {

// Below this deviation the taps are checked against the design grid: the samples in the
// transition band come from an interpolant whose values there grow from the rounding of the
// extended arithmetic by the Lebesgue function of the extremals, which a narrow transition band
// makes huge.
constexpr long double checked_deviation = 1e-7L;

// The largest weighted error of the taps' own response on the design grid (the response summed by
// Clenshaw's recurrence in x = cos(2 pi f)).
long double taps_largest_error(const EquirippleWork& w, const long double* taps)
{
    const grid_values& g = grid_of(w);
    long double e = c_0;
    for (int i = 0; i <= w.grid_last; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const long double response = symmetric_taps_amplitude(taps, w.ncoef - 1, g.x[k]);
        e = std::fmax(e, std::fabs(g.weight[k] * (g.desired[k] - response)));
    }
    return e;
}

// The samples of the last interpolant at the frequencies i/ntaps of the transition band (and the
// band edges), recomputed in the program's software precision (about 85 digits): the abscissae
// of the extremals taken as exact, the barycentric weights, the deviation and the values formed
// anew from them, so that neither their rounding nor the evaluation's is magnified.
void precise_transition_samples(const EquirippleWork& w, std::vector<long double>& samples)
{
    const interpolation_state& s = state();
    const std::size_t count = static_cast<std::size_t>(s.count);
    std::vector<precise> x(count), a(count), y(count), desired(count), over_weight(count);
    for (std::size_t j = 0; j < count; ++j) x[j] = precise(s.x[j]);
    for (std::size_t j = 0; j < count; ++j) {
        precise product = p_1;
        for (std::size_t i = 0; i < count; ++i) {
            if (i == j) continue;
            const precise d = x[j] - x[i];
            if (!d.is_zero()) product *= d;
        }
        a[j] = p_1 / product;
    }
    precise numerator = p_0;
    precise denominator = p_0;
    for (std::size_t j = 0; j < count; ++j) {
        const long double f = equiripple_grid_frequency(w, w.ext[j]);
        desired[j] = precise(equiripple_desired(w, f));
        over_weight[j] = p_1 / precise(equiripple_weight(w, f));
        numerator += a[j] * desired[j];
        if (j % 2 == 0)
            denominator += a[j] * over_weight[j];
        else
            denominator -= a[j] * over_weight[j];
    }
    if (denominator.is_zero()) return;
    const precise delta = numerator / denominator;
    for (std::size_t j = 0; j < count; ++j)
        y[j] = j % 2 == 0 ? desired[j] - delta * over_weight[j] : desired[j] + delta * over_weight[j];
    for (int i = 0; i < w.ncoef; ++i) {
        const long double f = static_cast<long double>(i) / static_cast<long double>(w.ntaps);
        if (f < w.pass_edge || f > w.stop_edge) continue;
        const precise at = precise(two_pi_cos(f));
        precise sum = p_0;
        precise weights = p_0;
        std::size_t node = count;
        for (std::size_t j = 0; j < count && node == count; ++j) {
            const precise d = at - x[j];
            if (d.is_zero()) {
                node = j;
                continue;
            }
            const precise c = a[j] / d;
            sum += c * y[j];
            weights += c;
        }
        if (node < count)
            samples[static_cast<std::size_t>(i)] = to_long_double(y[node]);
        else if (!weights.is_zero())
            samples[static_cast<std::size_t>(i)] = to_long_double(sum / weights);
    }
}

// The exchange for ntaps taps on a fresh grid of `work`; true when it ends equiripple.
bool converge(EquirippleWork& work, int ntaps, int density, long double ripple_ratio, long double pass_edge,
              long double stop_edge)
{
    const auto set_up = [&](EquirippleWork& w, int n) {
        w.ntaps = n;
        w.density = density;
        w.ripple_ratio = ripple_ratio;
        w.pass_edge = pass_edge;
        w.stop_edge = stop_edge;
        w.ncoef = (n + 1) / 2;
        equiripple_setup_grid(w);
    };
    set_up(work, ntaps);
    if (equiripple(exchange(work, max_passes))) return true;
    // Long filters with narrow transition bands lose their way from the evenly spread start (the
    // deviation of the first sets lies below the arithmetic's resolution). The optimum of a
    // filter of about half the length, scaled to this one, starts the exchange near its own
    // optimum; that shorter design is found the same way when it needs it.
    if (ntaps < 65) return false;
    const int shorter = ((ntaps - 1) / 2) | 1;
    auto half = std::make_unique<EquirippleWork>();
    if (!converge(*half, shorter, density, ripple_ratio, pass_edge, stop_edge)) return false;
    set_up(work, ntaps);
    scale_extremals(*half, work);
    return equiripple(exchange(work, scaled_passes));
}

}  // namespace

namespace {

// The optimum on the grid is not the optimum between its points: an extreme of the error that
// falls between two grid points is seen low, and the exchange settles on a set whose error peaks
// above its deviation between the points (by several per cent for long filters with narrow
// transitions). The final passes therefore move each extremal to the extreme of the error around
// it (the vertex of a parabola through the error around it), set the interpolant up on those
// frequencies, and repeat until the extremes lie within `refined_spread` of the deviation.
constexpr int refine_passes = 8;
constexpr long double refined_spread = 1.0001L;

// The interpolation state on extremal frequencies off the grid (the band of each is its own).
void interpolate_setup_at(const EquirippleWork& w, const std::vector<long double>& f)
{
    interpolation_state& s = state();
    const int M = w.ncoef;
    s.count = M + 1;
    for (int j = 0; j <= M; ++j) s.x[j] = two_pi_cos(f[static_cast<std::size_t>(j)]);
    for (int j = 0; j <= M; ++j) {
        long double product = c_1;
        for (int i = 0; i <= M; ++i) {
            const long double d = s.x[j] - s.x[i];
            if (d != c_0) product *= c_2 * d;
        }
        s.a[j] = c_1 / product;
    }
    long double numerator = c_0;
    long double denominator = c_0;
    for (int j = 0; j <= M; ++j) {
        const long double fj = f[static_cast<std::size_t>(j)];
        numerator += s.a[j] * equiripple_desired(w, fj);
        denominator += (j % 2 == 0 ? c_1 : c_m1) * s.a[j] / equiripple_weight(w, fj);
    }
    s.delta = denominator != c_0 ? numerator / denominator : c_0;
    for (int j = 0; j <= M; ++j) {
        const long double fj = f[static_cast<std::size_t>(j)];
        s.y[j] = equiripple_desired(w, fj) - (j % 2 == 0 ? c_1 : c_m1) * s.delta / equiripple_weight(w, fj);
    }
}

// The weighted error of the interpolant at f (the barycentric form, exact at a node only).
long double error_at(const EquirippleWork& w, long double f)
{
    const interpolation_state& s = state();
    const long double x = two_pi_cos(f);
    long double numerator = c_0;
    long double denominator = c_0;
    long double value = c_1;
    bool node = false;
    for (int j = 0; j < s.count; ++j) {
        const long double d = x - s.x[j];
        if (d == c_0) {
            value = s.y[j];
            node = true;
            break;
        }
        const long double c = s.a[j] / d;
        numerator += c * s.y[j];
        denominator += c;
    }
    if (!node && denominator != c_0) value = numerator / denominator;
    return equiripple_weight(w, f) * (equiripple_desired(w, f) - value);
}

// The extreme of sign * error near `at` within [lo, hi]: the vertex of the parabola through
// three points half a grid step `h` apart around it (the error is smooth on that scale), or the
// largest of those points where that is larger (an extreme at a band end); its frequency in `at`,
// the signed error returned.
long double extreme_between(const EquirippleWork& w, long double sign, long double lo, long double hi, long double h,
                            long double& at)
{
    const auto g = [&](long double f) { return sign * error_at(w, f); };
    const long double x0 = std::fmax(lo, at - h);
    const long double x2 = std::fmin(hi, at + h);
    const long double x1 = x0 < at && at < x2 ? at : c_1_2 * (x0 + x2);
    const long double g1 = g(x1);
    long double best_f = x1;
    long double best = g1;
    if (!(x0 < x1 && x1 < x2)) {
        at = best_f;
        return best;
    }
    const long double g0 = g(x0), g2 = g(x2);
    const auto keep = [&](long double f, long double v) {
        if (v > best) {
            best = v;
            best_f = f;
        }
    };
    keep(x0, g0);
    keep(x2, g2);
    const long double p = (x1 - x0) * (g1 - g2);
    const long double q = (x1 - x2) * (g1 - g0);
    const long double den = p - q;
    if (den != c_0) {
        const long double v = x1 - c_1_2 * ((x1 - x0) * p - (x1 - x2) * q) / den;
        if (v > lo && v < hi && std::isfinite(v)) keep(v, g(v));
    }
    at = best_f;
    return best;
}

// The extremes of the present interpolant's error around the frequencies `f` (each within a
// grid step, inside its band and between its neighbours), written over `f`; the largest of their
// magnitudes over the deviation returned.
long double refine_extremes(const EquirippleWork& w, std::vector<long double>& f, const std::vector<int>& in_pass)
{
    const interpolation_state& s = state();
    const long double delta = std::fabs(s.delta);
    const int M = w.ncoef;
    // The sign of the error at the first extremal sets the alternation.
    const long double first = error_at(w, f[0]);
    const long double sign0 = first >= c_0 ? c_1 : c_m1;
    const long double pass_top = w.pass_step * w.pass_end;
    std::vector<long double> moved(f);
    long double peak = c_0;
    for (int j = 0; j <= M; ++j) {
        const std::size_t k = static_cast<std::size_t>(j);
        const bool pass = in_pass[k] != 0;
        const long double step = pass ? w.pass_step : w.stop_step;
        long double lo = std::fmax(f[k] - step, pass ? c_0 : w.stop_edge);
        long double hi = std::fmin(f[k] + step, pass ? pass_top : c_1_2);
        if (j > 0) lo = std::fmax(lo, f[k - 1]);
        if (j < M) hi = std::fmin(hi, f[k + 1]);
        const long double sign = j % 2 == 0 ? sign0 : -sign0;
        long double at = f[k];
        const long double v = extreme_between(w, sign, lo, hi, c_1_2 * step, at);
        moved[k] = at;
        peak = std::fmax(peak, std::fabs(v));
    }
    f = moved;
    return delta > c_0 ? peak / delta : c_0;
}

// The final passes off the grid, from the converged grid state and its extremes in `w.ext`.
// The state left is the one whose extremes lie closest to its deviation (the grid's own when no
// pass improves on it).
void refine_off_grid(const EquirippleWork& w)
{
    interpolation_state& s = state();
    const int M = w.ncoef;
    const std::size_t count = static_cast<std::size_t>(M) + 1;
    std::vector<long double> f(count);
    std::vector<int> in_pass(count);
    for (std::size_t k = 0; k < count; ++k) {
        f[k] = equiripple_grid_frequency(w, w.ext[k]);
        in_pass[k] = w.ext[k] <= w.pass_end ? 1 : 0;
    }
    for (std::size_t k = 1; k < count; ++k)
        if (!(f[k] > f[k - 1])) return;
    // The grid state, kept to come back to.
    const std::vector<long double> grid_x(s.x, s.x + count), grid_a(s.a, s.a + count), grid_y(s.y, s.y + count);
    const long double grid_delta = s.delta;
    long double best_spread = refine_extremes(w, f, in_pass);
    std::vector<long double> best_f;
    // Every exchange raises the deviation (the optimum lies between it and the largest extreme);
    // the largest extreme may rise for a pass while the extremals travel. The passes end when the
    // deviation falls (the rounding steers them) or the extremes are level.
    long double last_delta = std::fabs(grid_delta);
    for (int pass = 0; pass < refine_passes && best_spread > refined_spread; ++pass) {
        interpolate_setup_at(w, f);
        if (!(std::fabs(s.delta) > c_0) || !std::isfinite(s.delta) || std::fabs(s.delta) < last_delta) break;
        last_delta = std::fabs(s.delta);
        std::vector<long double> nodes(f);
        const long double spread = refine_extremes(w, f, in_pass);
        if (!std::isfinite(spread)) break;
        if (spread < best_spread) {
            best_spread = spread;
            best_f = nodes;
        }
    }
    if (best_f.empty()) {
        s.count = static_cast<int>(count);
        std::copy(grid_x.begin(), grid_x.end(), s.x);
        std::copy(grid_a.begin(), grid_a.end(), s.a);
        std::copy(grid_y.begin(), grid_y.end(), s.y);
        s.delta = grid_delta;
    } else {
        interpolate_setup_at(w, best_f);
    }
}

}  // namespace

bool design_equiripple_fir(EquirippleWork& work, int ntaps, int density, long double ripple_ratio,
                           long double pass_edge, long double stop_edge, long double* taps)
{
    const bool valid = ntaps > 0 && ntaps % 2 == 1 && density >= 1 &&
                       equiripple_edges_valid(pass_edge, stop_edge) &&
                       fits(ntaps, density, pass_edge, stop_edge);
    const auto refuse = [&] {
        for (int i = 0; i < ntaps; ++i) taps[i] = c_0;
        return false;
    };
    if (!valid || !converge(work, ntaps, density, ripple_ratio, pass_edge, stop_edge)) return refuse();
    refine_off_grid(work);
    std::vector<long double> samples = interpolant_samples(work);
    taps_from_samples(work, samples, taps);
    // Deviations far below the pass-band level: the taps must meet the grid as the interpolant
    // does; when the extended samples of the transition band fall short, they are recomputed in
    // software precision, and taps that still miss are refused rather than delivered as
    // equiripple.
    const long double delta = std::fabs(equiripple_deviation());
    const long double allowed = 1.05L * delta;
    if (delta < checked_deviation && taps_largest_error(work, taps) > allowed) {
        precise_transition_samples(work, samples);
        taps_from_samples(work, samples, taps);
        if (taps_largest_error(work, taps) > allowed) return refuse();
    }
    return true;
}
