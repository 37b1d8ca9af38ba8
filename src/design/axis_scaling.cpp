/*
 * Turns the data range of a curve or plane axis into round end values and a division count. Powers
 * of ten around the range are cut to tenths, then both ends move by whole steps until they enclose
 * the data closely; typed or frozen limits can replace them. A further curve runs through the same
 * scaling first and is then fitted to the division count of a reference curve, which must already
 * be scaled. On a square plane the x axis reads and may rewrite the entries of index 0, so index 0
 * has to be scaled before x.
 */
#include "design/axis_scaling.h"

#include <algorithm>
#include <cmath>

namespace {

// Multiplied by the working scale this gives 1e304, still below the largest double (about
// 1.8e308), so the scaled ends stay finite.
constexpr double limit = 1e300;
constexpr double work_scale = 1e4;  // the scaler works on the values times 10^4
// The widening and tightening loops end by themselves for finite values; this bound only
// keeps a damaged record from holding the drawing forever.
constexpr int loop_bound = 100000;

double clamp_limit(double v)
{
    return std::clamp(v, -limit, limit);
}

bool is_plane(int kind)
{
    return kind == data::s_plane || kind == data::z_plane;
}

// Overwrites the record's typed limits and marks them as set, so they stay in force after the
// freeze flag is cleared. Ordinary graphs take the limits for curves 0 to k, planes for 0, 1 and
// x. The second division count is read for planes alone, since its pointer is null for the other
// kinds.
void apply_frozen(data& d, int k)
{
    frozen_limits f{};
    if (!frozen_limits_of(d.type, f) || *f.flag == 0) return;
    auto take = [&](int i) {
        d.yminuser[i] = f.min[i];
        d.ymaxuser[i] = f.max[i];
        d.yminset[i] = 1;
        d.ymaxset[i] = 1;
    };
    if (!is_plane(d.type)) {
        for (int i = 0; i <= k && i < data::axes; ++i) take(i);
        d.divset = 1;
        d.ndivuser = *f.div;
    } else {
        take(0);
        take(1);
        take(data::x_axis);
        d.divset = 1;
        d.divsetx = 1;
        d.ndivuser = *f.div;
        d.ndivuserx = *f.divx;
    }
}

double pow10(double e)
{
    return std::pow(10.0, e);
}

// An end divided by the step is an even whole number.
bool even_end(double v, double s)
{
    // The test is exact, without tolerance. With a step of 1, -4 and 0 pass and -3 does not.
    const double q = v / s;
    const double r = std::nearbyint(q);
    return r == q && std::fmod(r, 2.0) == 0.0;
}

}  // namespace

bool frozen_limits_of(int kind, frozen_limits& out)
{
    switch (kind) {
    case data::frequency: out = {&freqfrez, freqmin, freqmax, &freqdiv, nullptr}; return true;
    case data::input_impedance: out = {&zinfrez, zinmin, zinmax, &zindiv, nullptr}; return true;
    case data::reflection:
        out = {&rofreqfrez, rofreqmin, rofreqmax, &rofreqdiv, nullptr};
        return true;
    case data::time: out = {&timefrez, timemin, timemax, &timediv, nullptr}; return true;
    case data::s_plane: out = {&planefrez, planemin, planemax, &planediv, &planedivx}; return true;
    case data::z_plane:
        out = {&planezfrez, planezmin, planezmax, &planezdiv, &planezdivx};
        return true;
    default: return false;
    }
}

// Clears the flags but keeps the stored limits; limits already copied into a record remain there.
void clear_frozen_graph_limits()
{
    freqfrez = zinfrez = rofreqfrez = timefrez = planefrez = planezfrez = 0;
}

void scale_graph_axis(data& d, int k, double* tops, double* bottoms, int* divs, bool apply)
{
    if (k < 0 || k >= data::axes) return;
    const int kind = d.type;
    const bool plane = is_plane(kind);
    constexpr int X = data::x_axis;

    // 1. Everything within +-1e300.
    bottoms[k] = clamp_limit(bottoms[k]);
    tops[k] = clamp_limit(tops[k]);
    d.ymin[k] = clamp_limit(d.ymin[k]);
    d.ymax[k] = clamp_limit(d.ymax[k]);

    // 2. Frozen limits act as typed limits.
    apply_frozen(d, k);

    // 3, 4. The data range, degenerate ranges widened.
    if (std::fabs(d.ymin[k]) < 1e-300) d.ymin[k] = 0.0;
    double lo = d.ymin[k];
    double hi = d.ymax[k];
    if (lo == 0.0 && hi == 0.0) {
        // An all-zero plane axis borrows the larger x extent, symmetric about zero. If that is
        // zero too, both ends stay equal, which the division count, the step and the square rules
        // below each guard against.
        if (plane) {
            hi = std::min(std::max(std::fabs(d.ymin[X]), std::fabs(d.ymax[X])), limit);
            lo = -hi;
        } else {
            lo = -1.0;
            hi = 1.0;
        }
    } else if (lo != 0.0 && std::fabs(hi / lo - 1.0) < 0.1) {
        if (lo > 0.0) lo = 0.0;
        if (hi < 0.0) hi = 0.0;
    }

    // 5, 6. First guesses: powers of ten on the outer side.
    const double hs = hi * work_scale;
    const double ls = lo * work_scale;
    double T = 0.0;
    if (hs > 0.0) T = pow10(std::ceil(std::log10(hs)));
    else if (hs < 0.0) T = -pow10(std::floor(std::log10(std::fabs(hs))));
    double B = 0.0;
    if (ls > 0.0) B = pow10(std::floor(std::log10(ls)));
    else if (ls < 0.0) B = -pow10(std::ceil(std::log10(std::fabs(ls))));

    // 7. Sides far apart: the small one goes to zero.
    if (B != 0.0 && std::fabs(T / B) > 50.0) B = 0.0;
    if (T != 0.0 && std::fabs(B / T) > 50.0) T = 0.0;

    // 8. Tenths of the guesses.
    if (T > 0.0) {
        for (int m = 1; m <= 10; ++m) {
            const double c = T * m / 10.0;
            // The comparison is strict: for a scaled maximum of 70000 the guess 100000 becomes
            // 80000, not 70000. Step 13 takes the spare step off again.
            if (c > hs) {
                T = c;
                break;
            }
        }
    }
    if (B < 0.0) {
        for (int m = 1; m <= 10; ++m) {
            const double c = B * m / 10.0;
            if (c < ls) {
                B = c;
                break;
            }
        }
    } else if (B > 0.0 && B == ls) {
        B = 0.9 * B;
    }

    // 9. Division count.
    int n;
    if (T * B < 0.0) {
        const double aB = std::fabs(B);
        // K and L count the tenths in each end, and the coarser tenth becomes the common step so
        // that zero falls on a grid line. With T = 80000 and B = -4000, K is 8 and L is 4, the
        // tenths are 10000 and 1000, B moves to -10000 and n is 9.
        int K = static_cast<int>(10.0 * T / pow10(std::ceil(std::log10(T))));
        int L = static_cast<int>(10.0 * aB / pow10(std::ceil(std::log10(aB))));
        K = std::max(K, 1);
        L = std::max(L, 1);
        const double a = T / K;
        const double b = aB / L;
        if (a != b) {
            if (std::fabs(B) < T) B = -a;
            if (std::fabs(B) > T) T = b;
        }
        if (std::fabs(B) < T) n = static_cast<int>(K + std::fabs(B) / a);
        else if (std::fabs(B) > T) n = static_cast<int>(L + T / b);
        else n = K + L;
    } else if (T != B) {
        n = static_cast<int>(10.0 * (T - B) / pow10(std::ceil(std::log10(T - B))));
    } else {
        // Here the caller's old count is used, so divs[k] must hold a value on entry.
        n = divs[k];
    }

    // 10, 11.
    if (n <= 2) n = 10;
    if (n <= 4) n = 2 * n;
    double s = (T - B) / n;
    if (s == 0.0) s = 1.0;

    // 12. Widen until the data fits.
    for (int i = 0; B > ls && i < loop_bound; ++i) {
        // The step stays fixed while n grows, so the grid lines keep their places.
        B -= s;
        ++n;
    }
    for (int i = 0; T < hs && i < loop_bound; ++i) {
        T += s;
        ++n;
    }

    // 13. Tighten within 2 % of a step; doubling n halves the drawn divisions.
    int remembered;
    int rounds = 0;
    do {
        // An end moves in when at least 98 % of a step is empty, so data may stick out by up to 2
        // % of a step. Rounding errors thus don't leave an empty division.
        for (int i = 0; 0.98 * s <= T - hs && i < loop_bound; ++i) {
            T -= s;
            --n;
        }
        for (int i = 0; 0.98 * s <= ls - B && i < loop_bound; ++i) {
            B += s;
            --n;
        }
        remembered = n;
        // T, B and s stay as they are, so later rounds only double: a count of 2 becomes 4, then
        // 8, and the loop ends.
        if (n <= 4) n = 2 * n;
    } while (remembered <= 4 && ++rounds < loop_bound);

    // 14. Too many divisions: halve, keeping the grid on even multiples of s.
    if (n > 10) {
        // Without a sign change only the count must be even, and an odd one gains a step on the
        // side away from zero.
        if (B >= 0.0 || T <= 0.0) {
            if (n % 2 == 0) {
                n /= 2;
            } else {
                if (B >= 0.0) T += s;
                else B -= s;
                n = (n + 1) / 2;
            }
        } else {
            // With zero inside, both ends must be even multiples of s or the doubled step would
            // miss zero. For s = 1, -3 to 8 becomes -4 to 8 with 6 divisions, and -3 to 9 becomes
            // -4 to 10 with 7.
            const bool top_even = even_end(T, s);
            const bool bottom_even = even_end(B, s);
            if (top_even && bottom_even) {
                n /= 2;
            } else if (top_even != bottom_even) {
                if (!top_even) T += s;
                else B -= s;
                n = (n + 1) / 2;
            } else {
                T += s;
                B -= s;
                n = (n + 2) / 2;
            }
        }
    }

    // 15.
    T /= work_scale;
    B /= work_scale;

    const bool square_x = plane && d.lsquare && k == X;
    // 16. The x axis of a square plane follows the user's y limits.
    if (square_x) {
        if (d.yminset[0]) B = bottoms[0];
        if (d.ymaxset[0]) T = tops[0];
    }

    // 17. Automatic limits.
    d.yminauto[k] = B;
    d.ymaxauto[k] = T;
    if (k == 0 && !d.yminset[0] && !d.ymaxset[0]) {
        // For k = 0 these are still the caller's incoming values, clamped; the new ends are stored
        // only in step 20.
        last_curve0_top = tops[0];
        last_curve0_bottom = bottoms[0];
    }
    if (kind == data::s_plane && d.lsquare && (d.yminset[0] || d.ymaxset[0])) {
        d.yminset[0] = 1;
        d.ymaxset[0] = 1;
    }

    // 18. The user's limits and division counts.
    if (apply && (plane || k != X)) {
        if (d.yminset[k]) {
            if (!square_x) B = d.yminuser[k];
        } else {
            d.yminuser[k] = B;
        }
        if (d.ymaxset[k]) {
            if (!square_x) T = d.ymaxuser[k];
        } else {
            d.ymaxuser[k] = T;
        }
        // Typed x limits only move the centre, because the span has to match y. With ends -10 and
        // 10 and typed limits -10 and 2, the centre is -4 and the axis runs from -14 to 6.
        if (square_x && (d.yminset[X] || d.ymaxset[X])) {
            const double mid = (d.ymaxuser[X] + d.yminuser[X]) / 2.0;
            const double half = (T - B) / 2.0;
            T = mid + half;
            B = mid - half;
        }
        if (plane && !d.lsquare && k == X) {
            d.ndivautox = n;
            if (d.divsetx) n = d.ndivuserx;
            else d.ndivuserx = n;
        } else if (d.cstyle[k] == 1 || (kind == data::s_plane && k != X)) {
            d.ndivauto = n;
            if (d.divset) n = d.ndivuser;
            else d.ndivuser = n;
        }
    }

    // 19. Square planes: equal scales on both axes.
    if (square_x) {
        d.squarezoom = 1.0;
        const double aspect =
            d.size.y != 0 ? static_cast<double>(d.size.x) / static_cast<double>(d.size.y) : 1.0;
        const double wy = tops[0] - bottoms[0];
        const double wx = T - B;
        // A y span of 10 against an x range of -10 to 10 halves x to -5 to 5; a window aspect of
        // 1.5 then gives -7.5 to 7.5, the same length per unit on both axes.
        if (wy < wx && wx != 0.0) {
            T *= wy / wx;
            B *= wy / wx;
        }
        T *= aspect;
        B *= aspect;
        if (d.ymin[X] < B && d.ymax[X] > T && !d.yminset[0] && !d.ymaxset[0] && T != B) {
            // The data sticks out on both sides here, so the zoom exceeds 1: 1.3 gives 1.5, while
            // 1.25 gives 1.
            const double zoom = (d.ymax[X] - d.ymin[X]) / (T - B);
            // The nearest half: the nearest whole number to twice the zoom, a tie to the lower.
            d.squarezoom = std::ceil(2.0 * zoom - 0.5) / 2.0;
            T *= d.squarezoom;
            B *= d.squarezoom;
            tops[0] *= d.squarezoom;
            bottoms[0] *= d.squarezoom;
            // Index 0 was scaled earlier, so each stored copy of its limits must follow the zoom
            // or the two axes would differ in scale.
            d.ymingraf[0] = d.yminuser[0] = d.yminauto[0] = last_curve0_bottom = bottoms[0];
            d.ymaxgraf[0] = d.ymaxuser[0] = d.ymaxauto[0] = last_curve0_top = tops[0];
        } else if (d.yminset[0] || d.ymaxset[0]) {
            d.yminauto[0] = last_curve0_bottom;
            d.ymaxauto[0] = last_curve0_top;
        }
        const double extent = d.ymax[X] - d.ymin[X];
        if (d.ymin[X] < B && extent < wx) {
            // Both ends shift left by the same amount, which keeps the scale.
            T -= wx - extent;
            B -= wx - extent;
        }
    }

    // 20.
    d.ymingraf[k] = B;
    d.ymaxgraf[k] = T;
    bottoms[k] = B;
    tops[k] = T;
    divs[k] = std::max(1, n);
}

void scale_graph_axes(data& d, int ref, int k, double* tops, double* bottoms, int* divs)
{
    if (k < 0 || k >= data::axes || ref < 0 || ref >= data::axes) return;
    // Typed limits wait until the end, but frozen ones are already copied into the record by this
    // call.
    scale_graph_axis(d, k, tops, bottoms, divs, false);

    const int n = std::max(1, divs[ref]);
    const double s = std::fabs((tops[k] - bottoms[k]) / n);
    // A curve without width gets unit steps.
    double m = 1.0;
    double M = 1.0;
    if (s > 0.0 && std::isfinite(s)) {
        // For 3.75 per division P is 1, m is 3 and M is 4. With 8 divisions from zero and a
        // maximum of 28, 24 is too small and 32 is taken.
        const double P = pow10(std::floor(std::log10(s)));
        m = std::floor(s / P) * P;
        M = std::ceil(s / P) * P;
    }
    double& top = tops[k];
    double& bottom = bottoms[k];
    const double ymax = d.ymax[k];
    const double ymin = d.ymin[k];
    auto fits = [&] { return !(top < ymax || bottom > ymin); };
    auto straddles = [&] { return bottom < 0.0 && top > 0.0; };

    bool done = false;
    if (top == 0.0) {
        bottom = -n * m;
        if (bottom > ymin) {
            bottom = -n * M;
            done = true;
        }
    } else if (bottom == 0.0) {
        top = n * m;
        if (top < ymax) {
            top = n * M;
            done = true;
        }
    } else {
        top = bottom + n * m;
    }

    if (!done) {
        if (!fits() && !straddles()) {
            if (top == 0.0) bottom = -n * M;
            else top = bottom + n * M;
        }
        int ups = 0;
        int downs = 0;
        for (int pass = 0; pass < 50 && !fits(); ++pass) {
            while (top <= ymax && ups < 50) {
                // Doubling the span keeps n, so each division doubles as well. The counters bound
                // the work if an end never passes the data.
                top = bottom + 2.0 * (top - bottom);
                ++ups;
            }
            while (bottom >= ymin && downs < 50) {
                bottom = top - 2.0 * (top - bottom);
                ++downs;
            }
            if (straddles()) {
                const double w = (top - bottom) / n;
                double z = 0.0;
                double previous = bottom;
                for (int l = 1; l <= n; ++l) {
                    // Finds the first grid line at or above zero and shifts the ends so that it
                    // lands on zero. For -3 to 7 in 5 divisions that line is 1, giving -4 to 6; if
                    // the data doesn't fit, -2 to 8 is tried, and failing that the old ends
                    // return.
                    const double g = bottom + l * w;
                    if (g == 0.0) {
                        z = 0.0;
                        break;
                    }
                    if ((g < 0.0) != (previous < 0.0)) {
                        z = g;
                        break;
                    }
                    previous = g;
                }
                const double t0 = top;
                const double b0 = bottom;
                top -= z;
                bottom -= z;
                if (!fits()) {
                    top += w;
                    bottom += w;
                    if (!fits()) {
                        top = t0;
                        bottom = b0;
                    }
                }
            }
        }
    }

    // 6. Ends, the user's limits and the limits in force.
    if (top == bottom) top = bottom + 1.0;
    d.yminauto[k] = bottom;
    d.ymaxauto[k] = top;
    if (d.yminset[k]) bottom = d.yminuser[k];
    else d.yminuser[k] = bottom;
    if (d.ymaxset[k]) top = d.ymaxuser[k];
    else d.ymaxuser[k] = top;
    d.ymingraf[k] = bottom;
    d.ymaxgraf[k] = top;
}
