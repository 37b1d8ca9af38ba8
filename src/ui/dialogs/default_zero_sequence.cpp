// Automatic ladder positions of the stop-band zeros: three rule sets, for symmetric filters (and
// custom types and diplexers), for asymmetric band passes built from a high-pass and a
// low-pass ladder, and for asymmetric band passes built as one ladder.

#include "ui/dialogs/default_zero_sequence.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "circuit/open_load.h"

namespace {

using entries = std::vector<zero_list_entry>;

bool quad(const zero_list_entry& z)
{
    return z.im != 0;
}

// An imaginary-axis zero (first value above 0, no second value).
bool axis(const zero_list_entry& z)
{
    return z.im == 0 && z.re > 0;
}

bool real_pair(const zero_list_entry& z)
{
    return z.im == 0 && z.re < 0;
}

// 0, +4, -4, +8, -8, ... for k = 0, 1, 2, 3, 4, ...
int alt(int k)
{
    const int s = k % 2 == 1 ? 1 : -1;
    return ((k + 1) / 2) * 4 * s;
}

int make_odd(int v)
{
    return v % 2 == 0 ? v + 1 : v;
}

// The smallest and largest position, each with whether its entry is a quadruplet (the first
// entry to reach it).
struct extremes {
    int lo = 100000, hi = 0;
    bool lo_q = false, hi_q = false;
};

extremes find_extremes(const entries& e, const std::vector<int>& p, int n)
{
    extremes x;
    for (int i = 1; i <= n; ++i) {
        if (p[i] < x.lo) {
            x.lo = p[i];
            x.lo_q = quad(e[i]);
        }
        if (p[i] > x.hi) {
            x.hi = p[i];
            x.hi_q = quad(e[i]);
        }
    }
    return x;
}

void shift_all(std::vector<int>& p, int n, int by)
{
    for (int i = 1; i <= n; ++i) p[i] += by;
}

// Symmetric filters, custom types and diplexers.
void rule_set_b(const zero_sequence_inputs& in, const zero_sequence_orders& o, const entries& e,
                std::vector<int>& p, int n)
{
    int mid = o.spread / 2 + 1;
    const int top = in.diplexer && in.H != 0 ? std::min(in.N, in.H) : in.N;
    if (n == 1) {
        p[1] = mid;
    } else if (n == 2) {
        if (quad(e[1]) && !quad(e[2])) ++mid;
        if (!quad(e[1]) && quad(e[2])) --mid;
        p[1] = mid - (quad(e[1]) ? 2 : 1);
        p[2] = mid + (quad(e[2]) ? 2 : 1);
    } else {
        int nq = 0;
        for (int i = 1; i <= n; ++i) nq += quad(e[i]) ? 1 : 0;
        if (n % 2 == 0) mid += nq != 0 ? 2 : 1;
        bool flip = false;
        int up = 0, down = 0;
        auto place = [&](int i, int step) {
            p[i] = flip ? mid - down : mid + up;
            flip = !flip;
            if (flip)
                down += step;
            else
                up += step;
        };
        for (int i = 1; i <= n; ++i)
            if (quad(e[i])) place(i, 4);
        if (!flip && down != 0) {
            ++down;
            --up;
        } else if (flip && down != 0) {
            --down;
            ++up;
        }
        for (int i = 1; i <= n; ++i)
            if (!quad(e[i])) place(i, 2);
        const extremes x = find_extremes(e, p, n);
        const int shift = ((x.lo - 1) - (o.total - x.hi)) / 2;
        if (shift != 0) shift_all(p, n, -shift);
    }
    if (n > 1) {
        const extremes x = find_extremes(e, p, n);
        if (x.lo < 3 && x.lo_q)
            shift_all(p, n, 3 - x.lo);
        else if (x.lo < 2 && !x.lo_q)
            shift_all(p, n, 2 - x.lo);
        else if (x.hi > top - 2 && x.hi_q)
            shift_all(p, n, top - x.hi - 2);
        else if (x.hi > top - 1 && !x.hi_q)
            shift_all(p, n, top - x.hi - 1);
    }
    const extremes x = find_extremes(e, p, n);
    if (in.rs == 0 && x.hi > top - 1 && !x.hi_q)
        shift_all(p, n, -1);
    else if (calvera::loads::taken_as_open_load(in.rs, in.rl) && x.lo < 2 && !x.lo_q)
        shift_all(p, n, 1);
}

// Sorts the positions of the imaginary-axis zeros of one side by their ratios: the pair (i, j)
// is exchanged when the order of the ratios and of the reference figures q disagree (`lower`)
// or agree (upper side of rule set A).
void sort_side(const entries& e, std::vector<int>& p, int n, bool lower, int ref, bool swap_when_differs)
{
    auto side = [&](int i) { return axis(e[i]) && (lower ? e[i].re < 1 : e[i].re > 1); };
    auto q = [&](int i) {
        const bool far = lower ? p[i] >= ref : p[i] <= ref;
        return far ? 2 * ref - i : p[i];
    };
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            if (!side(i) || !side(j)) continue;
            const bool ratios = e[j].re < e[i].re;
            const bool figures = q(j) < q(i);
            if ((ratios != figures) == swap_when_differs) std::swap(p[i], p[j]);
        }
}

// Asymmetric band pass built from a high-pass and a low-pass ladder.
void rule_set_a(const zero_sequence_inputs& in, const entries& e, std::vector<int>& p, int n)
{
    const int N = in.N, H = in.H;
    int a = (N + 1) / 2;
    int b = (H + 3) / 2 + N;
    auto upper = [&](const zero_list_entry& z) { return (axis(z) && z.re > 1) || (real_pair(z) && N >= H); };
    auto lower_count = [&](const zero_list_entry& z) {
        return (axis(z) && z.re <= 1) || (real_pair(z) && N < H);
    };
    auto lower = [&](const zero_list_entry& z) { return (axis(z) && z.re < 1) || (real_pair(z) && N < H); };
    int cl = 0, ch = 0;
    for (int i = 1; i <= n; ++i) {
        if (lower_count(e[i])) ++cl;
        if (upper(e[i])) ++ch;
    }
    if (cl % 2 != 0) --b;
    if (ch % 2 == 0) ++a;
    cl = ch = 0;
    auto next = [](int base, int count) {
        const int v = count % 2 == 0 ? -count : count;
        return base + (v / 2) * 2;
    };
    for (int i = 1; i <= n; ++i) {
        if (upper(e[i]))
            p[i] = next(a, ++ch);
        else if (lower(e[i]))
            p[i] = next(b, ++cl);
    }
    if (N != H) return;
    sort_side(e, p, n, true, N, true);
    sort_side(e, p, n, false, N, false);
    if (N % 2 == 0 && H % 2 == 0)
        for (int i = 1; i <= n; ++i) {
            if (!axis(e[i])) continue;
            p[i] += e[i].re <= 1 ? 1 : 2;
        }
}

// Asymmetric band pass built as one ladder.
void rule_set_c(const zero_sequence_inputs& in, const entries& e, std::vector<int>& p, int n)
{
    const int N = in.N, H = in.H;
    const int mx = std::max(N, H), mn = std::min(N, H), d = std::abs(N - H);
    int base = (mx - mn) / 2 + 1;
    const int limit1 = (mn - 1) / 2;
    int n_up = 0, n_lo = 0, nq = 0;
    for (int i = 1; i <= n; ++i) {
        if (axis(e[i])) (e[i].re > 1 ? n_up : n_lo) += 1;
        if (quad(e[i])) ++nq;
    }
    const int m = std::min(n_up, n_lo);
    const int centre = (nq + m) % 2 == 0 && nq + m != 0 ? mx - 1 : mx + 1;
    std::vector<bool> marked(n + 1, false);
    int k = 0, placed = 0;
    // 2. Quadruplets.
    for (int i = 1; i <= n; ++i)
        if (quad(e[i])) {
            p[i] = make_odd(centre + alt(k++));
            marked[i] = true;
            ++placed;
        }
    // 3. Imaginary-axis zeros, alternately above and below.
    int pu = 0, pl = 0, iu = 0, il = 0, cu = 0, cl = 0, t = 0;
    const int limit2 = std::min(n_up, n_lo);
    for (int i = 1; i <= n; ++i) {
        if (!axis(e[i])) continue;
        const long double r = e[i].re;
        const bool alternate = placed < limit1 && t < limit2 && ((r < 1 && pl >= pu) || (r > 1 && pu >= pl));
        if (alternate) {
            int v = make_odd(centre + alt(k++));
            marked[i] = true;
            if (r > 1) {
                ++cu;
                pu = v;
                iu = i;
            } else {
                --v;
                ++cl;
                pl = v;
                il = i;
            }
            p[i] = v;
            ++placed;
            ++t;
        } else if (r < 1 && pu != 0 && pu > pl && cu > cl) {
            p[i] = pu - 1;
            ++cl;
        } else if (r > 1 && pl != 0 && pl > pu && cl > cu) {
            p[i] = pl + 1;
            ++cu;
        }
    }
    // 4. Odd equal orders: the lower zeros sorted, each paired with an upper one just above it.
    if (N % 2 != 0 && H % 2 != 0 && N == H && N != 0 && (N + H - 2) / 2 <= n) {
        sort_side(e, p, n, true, centre, true);
        std::vector<bool> paired(n + 1, false);
        for (int i = 1; i < n; ++i)
            for (int j = i + 1; j <= n; ++j) {
                if (paired[j] || !axis(e[i]) || !axis(e[j])) continue;
                if (!(0 < e[i].re && e[i].re < 1 && 1 < e[j].re)) continue;
                p[j] = p[i] + 1;
                paired[j] = true;
                break;
            }
        if ((N + H - 2) / 2 == n)
            for (int i = 1; i < n; ++i) --p[i];
        sort_side(e, p, n, false, centre, true);
    }
    // 5. What is left.
    int r_up = 0, r_lo = 0, r_real = 0;
    for (int i = 1; i <= n; ++i) {
        if (quad(e[i])) continue;
        if (axis(e[i]) && p[i] == 0) {
            if (e[i].re > 1 && i > iu)
                ++r_up;
            else if (i > il)
                ++r_lo;
        } else if (real_pair(e[i])) {
            ++r_real;
        }
    }
    // 6. Second pass.
    int best = 10000, last = 0;
    const int m2 = std::min(r_up, r_lo);
    int su = 0, sl = 0;
    if (m2 != 0 && m2 < placed)
        for (int i = 1; i <= n; ++i) {
            if (!axis(e[i]) || p[i] != 0) continue;
            const long double r = e[i].re;
            if (!((r <= 1 && sl < m2) || (r > 1 && su < m2))) continue;
            if (std::min(su, sl) + nq >= (std::max(N, H) - 1) / 2) continue;
            auto take = [&](int& mine, int other) {
                ++mine;
                int v = centre + alt(k);
                if (v % 2 != 0 && (N + H) % 2 == 0) --v;
                if (mine > other)
                    ++v;
                else
                    ++k;
                p[i] = v;
            };
            if (r > 1 && i > iu)
                take(su, sl);
            else if (i > il)
                take(sl, su);
            marked[i] = true;
            best = std::min(best, p[i]);
            last = i;
        }
    // 7. Outer fill.
    if ((su < r_up && N > H) || (sl < r_lo && N < H)) {
        if (std::abs(r_up - r_lo) % 2 == 0) ++base;
        int r = 0;
        auto fill = [&](bool (*kind)(const zero_list_entry&)) {
            for (int i = 1; i <= n; ++i) {
                if (!kind(e[i]) || marked[i] || p[i] != 0) continue;
                ++r;
                const int s = r % 2 == 0 ? 1 : -1;
                p[i] = base - 2 * s * (r / 2);
                best = std::min(best, p[i]);
                last = i;
            }
        };
        fill(&axis);
        if (r_real != 0) fill(&real_pair);
    }
    // 8. Ends. Entries without a position keep 0.
    const bool last_axis = last != 0 && axis(e[last]);
    const int lim = (in.rg_lumped == 0 || in.rl_lumped == 0) && last_axis ? 1 : 2;
    if (std::abs(H - N) % 2 == 0)
        for (int i = 1; i <= n; ++i)
            if (p[i] != 0 && (best > lim || p[i] > d)) --p[i];
    if (best < lim)
        for (int i = 1; i <= n; ++i)
            if (p[i] != 0 && p[i] < d) ++p[i];
}

}  // namespace

zero_sequence_orders zero_sequence_order_figures(const zero_sequence_inputs& in)
{
    if (!in.asym) return {in.N, in.N};
    const int x = in.H == 0 ? in.N : in.H;
    const int y = in.H != 0 ? std::min(in.N, in.H) : in.N;
    if (in.diplexer) return {y, y};
    return {std::abs(in.N + x), std::abs(in.N - x)};
}

std::vector<int> automatic_zero_sequence(const zero_sequence_inputs& in, const entries& e)
{
    const int n = static_cast<int>(e.size()) - 1;
    std::vector<int> p(std::max(n + 1, 1), 0);
    if (n <= 0) return p;
    const zero_sequence_orders o = zero_sequence_order_figures(in);
    if (in.pashilo && in.asym && in.itype != 7)
        rule_set_a(in, e, p, n);
    else if (in.pashilo || !in.asym || in.itype == 7 || in.diplexer)
        rule_set_b(in, o, e, p, n);
    else
        rule_set_c(in, e, p, n);
    return p;
}
