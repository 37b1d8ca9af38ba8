// Polynomials in s from x-domain values.

#include "approx/x_domain.h"

#include "numeric/capacity.h"
#include "numeric/complexl.h"
#include "numeric/roots.h"

namespace {

constexpr int weight_slots = 50;
constexpr int real_limit = 45;
constexpr int complex_limit = 40;

// C from the coefficients of B: for every j of the parity of n, coefficient j of C is the sum
// over 2k >= n - j of b_2k binomial(k, (2k - n + j)/2). The binomial rows are built by the
// recurrence in two integer tables, one row per k, from the highest power of C down.
template <class P>
void substitute(const P& B, int n, P& C)
{
    static int row[weight_slots];
    static int next[weight_slots];
    const auto zero = poly_kernel::zero<P>();
    for (int i = 0; i <= n + 3 && i < P::capacity; ++i) C.co[i] = zero;
    C.or = n;
    C.val = 0;
    // Row k of Pascal's triangle: row[m] = binomial(k, m), m = 0..k.
    row[0] = 1;
    for (int k = 0; 2 * k <= n; ++k) {
        if (k > 0) {
            next[0] = 1;
            for (int m = 1; m < k; ++m) next[m] = row[m - 1] + row[m];
            next[k] = 1;
            for (int m = 0; m <= k; ++m) row[m] = next[m];
        }
        // b_2k s^(n-2k) (s^2 + 1)^k adds b_2k binomial(k, m) at s^(n - 2k + 2m).
        for (int m = 0; m <= k; ++m) {
            const int j = n - 2 * k + 2 * m;
            C.co[j] += static_cast<long double>(row[m]) * B.co[2 * k];
        }
    }
}

}  // namespace

void x_roots_to_s_poly(const polyl& values, polyl& B, polyl& C)
{
    const int n = values.or < 0 ? 0 : values.or;
    if (n > real_limit) {
        report_capacity_exceeded("x_roots_to_s_poly", n, real_limit);
        return;
    }
    real_roots_to_poly(values, B);
    substitute(B, n, C);
}

void x_roots_to_s_polycl(const polycl& values, polycl& B, polycl& C)
{
    const int n = values.or < 0 ? 0 : values.or;
    if (n > complex_limit) {
        report_capacity_exceeded("x_roots_to_s_polycl", n, complex_limit);
        return;
    }
    static rootl list;
    list.clear(n);
    for (int i = 1; i <= n; ++i) list.root[i] = values.co[i];
    list.expand_complex(B);
    substitute(B, n, C);
}
