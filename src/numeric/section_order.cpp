// Pairing of the zero pairs of a cascade with its pole pairs, the order of its sections, and the
// section movers they use.
//
// Every pass only exchanges or rotates numerators and denominators among sections 1..npol, so
// the product of the sections and the multisets of numerators and denominators are unchanged.
// Every pass reads the current contents: an exchange affects the later tests of the same pass.
// Denominators are monic here (the cascade builder's sections), so a0 / a2 / b0 compares a zero
// frequency with a pole frequency, both squared.

#include "numeric/section_order.h"

#include <utility>

#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"

namespace {

constexpr double same = 1e-4;  // relative tolerance of the nearly_equal comparisons

long double coefficient(const polysl& p, int k) { return k >= 0 && k <= p.or ? p.co[k] : 0.0L; }

int num_order(const polyml& m, int k) { return m.section[k].num.or; }
int den_order(const polyml& m, int k) { return m.section[k].den.or; }
long double a(const polyml& m, int k, int i) { return coefficient(m.section[k].num, i); }
long double b(const polyml& m, int k, int i) { return coefficient(m.section[k].den, i); }

bool constants_nonzero(const polyml& m, int k) { return a(m, k, 0) != 0.0L && b(m, k, 0) != 0.0L; }
bool constants_zero(const polyml& m, int k) { return a(m, k, 0) == 0.0L && b(m, k, 0) == 0.0L; }

// 1. Zero pairs onto identical pole pairs.
void zero_pairs_onto_identical_poles(polyml& m)
{
    for (int k = 1; k < m.npol; ++k)
        for (int l = k + 1; l <= m.npol; ++l)
            if (num_order(m, k) == 2 && den_order(m, l) == 2 && a(m, k, 0) != 0.0L &&
                b(m, l, 0) != 0.0L && nearly_equal(m.Qn[k], m.Q[l], same) &&
                nearly_equal(m.wn[k], m.wo[l], same))
                m.swap_numerators(k, l);
}

// 2. First-order all-pass numerators.
void first_order_allpass_numerators(polyml& m)
{
    for (int k = 1; k < m.npol; ++k)
        for (int l = k + 1; l <= m.npol; ++l) {
            if (den_order(m, k) != 1 || den_order(m, l) != 1 || num_order(m, k) != 1 || num_order(m, l) != 1)
                continue;
            if (a(m, k, 0) == 0.0L || a(m, l, 0) == 0.0L || b(m, k, 0) == 0.0L || b(m, l, 0) == 0.0L)
                continue;
            if (nearly_equal(absl(a(m, k, 1) / a(m, k, 0)), absl(b(m, k, 1) / b(m, k, 0)), same))
                m.swap_numerators(k, l);
        }
}

// 3. Second-order numerators over first-order denominators trade with first- or zero-order
// numerators over second-order denominators.
void quadratic_numerators_to_quadratic_denominators(polyml& m)
{
    using section_order::matched;
    for (int k = 1; k < m.npol; ++k)
        for (int l = k + 1; l <= m.npol; ++l) {
            if (matched(m, k) || matched(m, l)) continue;
            const int nk = num_order(m, k), dk = den_order(m, k);
            const int nl = num_order(m, l), dl = den_order(m, l);
            if ((dk == 1 && nk == 2 && dl == 2 && nl < 2) || (dl == 1 && nl == 2 && dk == 2 && nk < 2))
                m.swap_numerators(k, l);
        }
}

// 4. Ordering sort: equal shapes by ascending Q (then by pole frequency), first-order sections by
// pole frequency, and the forced moves of the section shapes. It restarts after every exchange;
// npol^4 comparisons end it whether or not it has settled.
long long ordering_sort(polyml& m, bool zdomain)
{
    const long long n = m.npol;
    const long long limit = n * n * n * n;
    long long count = 0;
    bool restart = true;
    while (restart && count < limit) {
        restart = false;
        for (int d = 1; d < m.npol && !restart && count < limit; ++d) {
            for (int e = d + 1; e <= m.npol && count < limit; ++e) {
                ++count;
                const int dd = den_order(m, d), nd = num_order(m, d);
                const int de = den_order(m, e), ne = num_order(m, e);
                const long double g = m.Q[d] > 0.0L && m.Q[e] > 0.0L ? 1.0L - m.Q[e] / m.Q[d] : 0.0L;
                const bool forced =
                    zdomain ? (dd == 2 && de == 1)
                            : ((dd == 2 && de == 1 && ne == 0) || (dd == 2 && nd == 2 && de == 1 && ne == 1) ||
                               (dd == de && ne < nd) || (dd == nd && ne < de));
                const bool exchange = (dd == 2 && de == 2 && nd == ne && g > 1e-5L) ||
                                      (dd == 1 && de == 1 && nd == ne && m.wo[e] < m.wo[d]) ||
                                      (dd == de && nd == ne && absl(g) < 1e-5L && m.wo[e] < m.wo[d]) || forced;
                if (exchange) {
                    m.swap_sections(d, e);
                    restart = true;
                    break;
                }
            }
        }
    }
    return count;
}

// 5. Zeros to the poles nearest in log frequency, repeated npol times; at equal pole frequencies
// the higher zero goes with the higher Q. The pass only moves numerators, so the distance
// |log(z / p)| of a numerator's zero to a section's pole is the same wherever that numerator
// sits: each is formed once (numerators by the section they started in), and a repetition that
// exchanges nothing ends the pass, the next ones being the same.
void zeros_to_nearest_poles(polyml& m)
{
    using section_order::matched;
    const int n = m.npol;
    constexpr int cap = polyml::capacity;
    static long double distance[cap][cap];
    static bool known[cap][cap];
    int origin[cap];
    for (int i = 1; i <= n; ++i) {
        origin[i] = i;
        for (int j = 1; j <= n; ++j) known[i][j] = false;
    }
    // |log|z / b0|| of the numerator now in section `at` against the pole of section `pole`.
    const auto log_distance = [&](int at, int pole, long double z) {
        long double& d = distance[origin[at]][pole];
        if (!known[origin[at]][pole]) {
            d = absl(logl_safe(absl(z / b(m, pole, 0))));
            known[origin[at]][pole] = true;
        }
        return d;
    };
    for (int repeat = 0; repeat < n; ++repeat) {
        bool exchanged = false;
        for (int l = 1; l < n; ++l)
            for (int mm = l + 1; mm <= n; ++mm) {
                if (num_order(m, l) != 2 || num_order(m, mm) != 2 || den_order(m, l) != 2 || den_order(m, mm) != 2)
                    continue;
                if (matched(m, l) || matched(m, mm)) continue;
                const long double a0l = a(m, l, 0), a0m = a(m, mm, 0), b0l = b(m, l, 0), b0m = b(m, mm, 0);
                if (a0l == 0.0L || a0m == 0.0L || b0l == 0.0L || b0m == 0.0L || m.Q[l] == 0.0L) continue;
                bool swap = false;
                if (absl(1.0L - absl(b0l / b0m)) > 1e-6L) {
                    const long double zl = a0l / a(m, l, 2), zm = a0m / a(m, mm, 2);
                    const long double kk = log_distance(l, l, zl);
                    const long double ll = log_distance(mm, mm, zm);
                    const long double mx = log_distance(l, mm, zl);
                    const long double nx = log_distance(mm, l, zm);
                    swap = mx * mx + nx * nx < kk * kk + ll * ll;
                } else {
                    swap = m.Q[l] < m.Q[mm] && a0l > a0m;
                }
                if (swap) {
                    m.swap_numerators(l, mm);
                    std::swap(origin[l], origin[mm]);
                    exchanged = true;
                }
            }
        if (!exchanged) break;
    }
}

// 6. A first-order numerator whose zero mirrors a first-order pole joins that pole.
void first_order_allpass_pairs(polyml& m)
{
    for (int k = 1; k <= m.npol; ++k)
        for (int l = 1; l <= m.npol; ++l) {
            if (k == l || den_order(m, k) != 1 || den_order(m, l) != 1 || num_order(m, k) != 1) continue;
            const long double a0k = a(m, k, 0), b0l = b(m, l, 0);
            if (!(absl(a0k + b0l) < 1e-6L * (absl(a0k) + absl(b0l)))) continue;
            if (k < l)
                m.swap_numerators(k, l);
            else
                m.swap_denominators(k, l);
        }
}

// Passes over the pairs l < m that exchange two sections when `test` holds.
template <class Test>
void exchange_pairs(polyml& m, Test test)
{
    for (int l = 1; l < m.npol; ++l)
        for (int mm = l + 1; mm <= m.npol; ++mm)
            if (test(l, mm)) m.swap_sections(l, mm);
}

// All-pass-like: as many zeros as poles, |a0| = |b0| and a1 not negligible (not a notch).
bool allpass_like(const polyml& m, int k)
{
    if (num_order(m, k) != den_order(m, k) || !constants_nonzero(m, k)) return false;
    const long double a0 = absl(a(m, k, 0)), b0 = absl(b(m, k, 0));
    return absl(a(m, k, 1)) > 1e-6L * a0 / b0 && absl(a0 - b0) < 1e-6L * (a0 + b0);
}

// 9. All-pass-like sections to the end, in their order.
void allpass_like_to_end(polyml& m)
{
    int j = m.npol;
    for (int k = m.npol; k >= 1; --k) {
        if (!allpass_like(m, k)) continue;
        if (k != j) m.move_section(k, j);
        --j;
    }
}

// 10. The sections whose constant term is the smaller go next, before the all-pass-like ones
// that pass 9 put at the end.
void smaller_constant_next(polyml& m)
{
    int j = m.npol;
    while (j >= 1 && allpass_like(m, j)) --j;
    for (int k = j; k >= 1; --k) {
        if (num_order(m, k) != den_order(m, k)) continue;
        const long double a0 = absl(a(m, k, 0)), b0 = absl(b(m, k, 0));
        if (a0 - b0 < -1e-6L * (a0 + b0)) {
            if (k != j) m.move_section(k, j);
            --j;
        }
    }
}

}  // namespace

namespace section_order {

bool matched(const polyml& m, int k)
{
    return num_order(m, k) == 2 && den_order(m, k) == 2 && nearly_equal(m.Qn[k], m.Q[k], same) &&
           nearly_equal(m.wn[k], m.wo[k], same);
}

long long run_pass(polyml& m, int pass, bool zdomain)
{
    if (m.npol < 1 || m.npol > polyml::max_section) return 0;
    switch (pass) {
    case 1: zero_pairs_onto_identical_poles(m); break;
    case 2: first_order_allpass_numerators(m); break;
    case 3: quadratic_numerators_to_quadratic_denominators(m); break;
    case 4: return ordering_sort(m, zdomain);
    case 5: zeros_to_nearest_poles(m); break;
    case 6: first_order_allpass_pairs(m); break;
    case 7:  // proper sections first
        exchange_pairs(m, [&](int k, int l) {
            return den_order(m, k) <= num_order(m, k) && num_order(m, l) < den_order(m, l);
        });
        break;
    case 8:  // first-order sections by pole
        exchange_pairs(m, [&](int k, int l) {
            return den_order(m, k) == 1 && den_order(m, l) == 1 && num_order(m, k) == num_order(m, l) &&
                   b(m, l, 0) < b(m, k, 0);
        });
        break;
    case 9: allpass_like_to_end(m); break;
    case 10: smaller_constant_next(m); break;
    case 11:  // matched sections by Q
        exchange_pairs(m, [&](int l, int k) {
            return matched(m, l) && matched(m, k) && constants_nonzero(m, l) && constants_nonzero(m, k) &&
                   m.Q[k] < m.Q[l];
        });
        break;
    case 12:  // second-order low-pass sections by Q
    case 13:  // second-order sections with a double zero and a pole at the origin, by Q
    case 14: {  // band-pass sections with a pole at the origin, by Q
        const int order = pass == 12 ? 0 : pass == 13 ? 2 : 1;
        exchange_pairs(m, [&](int l, int k) {
            if (num_order(m, l) != order || num_order(m, k) != order || den_order(m, l) != 2 ||
                den_order(m, k) != 2)
                return false;
            const bool constants = pass == 12 ? constants_nonzero(m, l) && constants_nonzero(m, k)
                                              : constants_zero(m, l) && constants_zero(m, k);
            return constants && m.Q[k] < m.Q[l];
        });
        break;
    }
    case 15:  // first-order sections whose zero equals their pole, by pole
        exchange_pairs(m, [&](int l, int k) {
            if (num_order(m, l) != 1 || num_order(m, k) != 1 || den_order(m, l) != 1 || den_order(m, k) != 1 ||
                !constants_nonzero(m, l) || !constants_nonzero(m, k))
                return false;
            const long double pl = b(m, l, 0) / b(m, l, 1), pk = b(m, k, 0) / b(m, k, 1);
            return nearly_equal(a(m, l, 0) / a(m, l, 1), pl, same) &&
                   nearly_equal(a(m, k, 0) / a(m, k, 1), pk, same) && pk < pl;
        });
        break;
    case 16:  // first-order low-pass sections by pole
        exchange_pairs(m, [&](int l, int k) {
            return num_order(m, l) == 0 && num_order(m, k) == 0 && den_order(m, l) == 1 && den_order(m, k) == 1 &&
                   b(m, l, 0) != 0.0L && b(m, k, 0) != 0.0L && b(m, k, 0) / b(m, k, 1) < b(m, l, 0) / b(m, l, 1);
        });
        break;
    default: break;
    }
    return 0;
}

}  // namespace section_order

// ---------------------------------------------------------------------------------------------
// The movers

namespace {

bool section_index(const polyml& m, int i) { return i >= 1 && i <= m.npol && i <= polyml::max_section; }

}  // namespace

void polyml::swap_numerators(int a, int b)
{
    if (!section_index(*this, a) || !section_index(*this, b) || a == b) return;
    std::swap(section[a].num, section[b].num);
    std::swap(Qn[a], Qn[b]);
    std::swap(wn[a], wn[b]);
}

void polyml::swap_denominators(int a, int b)
{
    if (!section_index(*this, a) || !section_index(*this, b) || a == b) return;
    std::swap(section[a].den, section[b].den);
    std::swap(Q[a], Q[b]);
    std::swap(wo[a], wo[b]);
    std::swap(Qlo[a], Qlo[b]);
    std::swap(wolo[a], wolo[b]);
    std::swap(womid[a], womid[b]);
}

void polyml::swap_sections(int a, int b)
{
    swap_numerators(a, b);
    swap_denominators(a, b);
}

void polyml::move_section(int a, int b)
{
    if (!section_index(*this, a) || !section_index(*this, b) || a == b) return;
    long double* const arrays[] = {Q, Qn, wo, wn, Qlo, wolo, womid};
    const polys2l saved = section[a];
    long double saved_entries[7];
    for (int t = 0; t < 7; ++t) saved_entries[t] = arrays[t][a];
    const int step = a < b ? 1 : -1;
    for (int i = a; i != b; i += step) {
        section[i] = section[i + step];
        for (long double* array : arrays) array[i] = array[i + step];
    }
    section[b] = saved;
    for (int t = 0; t < 7; ++t) arrays[t][b] = saved_entries[t];
}

void polyml::pair_zeros_with_poles(bool zdomain)
{
    for (int pass = 1; pass <= section_order::pass_count; ++pass) section_order::run_pass(*this, pass, zdomain);
}
