#include "numeric/linear.h"

#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/poly.h"

namespace {

// What the shared algorithms need of an element kind.
long double magnitude(long double x) { return absl(x); }
long double magnitude(const complexl& z) { return abs(z); }
bool exactly_zero(long double x) { return x == c_0; }
bool exactly_zero(const complexl& z) { return z == cl_zero; }
// The elimination skips an entry whose parts are all exactly zero.
bool has_nonzero_part(long double x) { return absl(x) > c_0; }
bool has_nonzero_part(const complexl& z) { return absl(z.re) > c_0 || absl(z.im) > c_0; }

// Partial pivoting through the row permutation p: the row r in k..n with the largest magnitude
// in column k (a strictly larger value wins, so ties keep the earlier row) takes place k.
// False when the whole column is zero.
template <class M>
bool take_pivot(const M& a, int* p, int k, int n)
{
    long double largest = c_0;
    int pivot = k;
    for (int r = k; r <= n; ++r) {
        const long double m = magnitude(a(p[r], k));
        if (m > largest) {
            largest = m;
            pivot = r;
        }
    }
    if (largest == c_0) return false;
    if (p[k] != p[pivot]) {
        const int t = p[k];
        p[k] = p[pivot];
        p[pivot] = t;
    }
    return true;
}

// Gauss elimination with partial pivoting through a row permutation; rows never move. The
// matrix and the right-hand side are eliminated in place; the result lives in a work vector of
// the right-hand side's type, one per type, kept for the life of the program.
template <class M, class V>
V solve_system(M& a, V& b)
{
    using T = typename V::scalar_type;
    constexpr int cap = M::capacity;
    static V w;  // cleared by its construction on first use
    if (a.n > cap - 1 || b.n > cap - 1) {
        report_capacity_exceeded("solve", a.n > b.n ? a.n : b.n, cap - 1);
        V refused;
        return refused;
    }
    w.copy_used(b);
    const int n = a.n;
    auto fail = [&]() {
        V out = w;
        out.n = 0;
        out.valid = 0;
        return out;
    };
    if (n < 1) return fail();
    if (n == 1) {
        if (exactly_zero(a(1, 1))) return fail();
        w[1] = w[1] / a(1, 1);
    } else if (n == 2) {
        const T det = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
        if (exactly_zero(det)) return fail();
        const T x1 = (b[1] * a(2, 2) - a(1, 2) * b[2]) / det;
        const T x2 = (b[2] * a(1, 1) - a(2, 1) * b[1]) / det;
        w[1] = x1;
        w[2] = x2;
    } else {
        int p[cap + 2];
        for (int i = 0; i <= n + 1; ++i) p[i] = i;
        for (int k = 1; k <= n - 1; ++k) {
            if (!take_pivot(a, p, k, n)) return fail();
            for (int r = n; r >= k + 1; --r) {
                if (!has_nonzero_part(a(p[r], k))) continue;
                const T f = a(p[r], k) / a(p[k], k);
                for (int j = k + 1; j <= n; ++j) a(p[r], j) = a(p[r], j) - a(p[k], j) * f;
                a(p[r], k) = T();
                b[p[r]] = b[p[r]] - b[p[k]] * f;
            }
        }
        if (exactly_zero(a(p[n], n))) return fail();
        w[n] = b[p[n]] / a(p[n], n);
        for (int m = n - 1; m >= 1; --m) {
            T s = w[m + 1] * a(p[m], m + 1);
            for (int i = m + 2; i <= n; ++i) s = s + w[i] * a(p[m], i);
            if (exactly_zero(a(p[m], m))) return fail();
            w[m] = (b[p[m]] - s) / a(p[m], m);
        }
    }
    w.valid = 1;
    return w;
}

// Nodal operations shared by the real and the complex small matrix.
template <class M>
bool remove_row_column_in(M& a, int row, int col, const char* operation)
{
    constexpr int cap = M::capacity;
    if (row < 0 || col < 0 || row > cap - 1 || col > cap - 1 || a.n > cap - 1) {
        report_capacity_exceeded(operation, row < col ? row : col, cap - 1);
        return false;
    }
    for (int i = 1; i <= a.n; ++i)
        for (int j = col + 1; j <= a.n; ++j) a(i, j - 1) = a(i, j);
    for (int j = 1; j <= a.n; ++j)
        for (int i = row + 1; i <= a.n; ++i) a(i - 1, j) = a(i, j);
    a.n = a.n - 1;
    return true;
}

template <class M>
bool eliminate_node_in(M& a, int k)
{
    if (k < 1 || k > a.n || a.n > M::capacity - 1) return false;
    if (exactly_zero(a(k, k))) return false;
    const int n = a.n;
    for (int i = 1; i <= n; ++i) {
        if (i == k || exactly_zero(a(i, k))) continue;
        const auto t = a(i, k) / a(k, k);
        if (!a.symmetric) {
            for (int j = 1; j <= n; ++j)
                if (j != k) a(i, j) = a(i, j) - a(k, j) * t;
        } else {
            a(i, i) = a(i, i) - a(k, i) * t;
            for (int j = i + 1; j <= n; ++j) {
                if (j == k) continue;
                a(i, j) = a(i, j) - a(k, j) * t;
                a(j, i) = a(i, j);
            }
        }
    }
    remove_row_column_in(a, k, k, "remove_node");
    return true;
}

bool beyond(const complexl& z, long double tol) { return absl(z.re) > tol || absl(z.im) > tol; }

}  // namespace

// ---------------------------------------------------------------------------------------
// Vectors

namespace {

// Element i = coefficient i - 1 for i = 1..order + 1; a polynomial too long for the vector is
// refused and the vector stays empty (n = 0, valid = 0).
template <class V, class P>
void fill_from_poly(V& v, const P& p, const char* operation)
{
    const int count = p.or + 1 > 0 ? p.or + 1 : 0;
    if (count > V::capacity - 1) {
        report_capacity_exceeded(operation, count, V::capacity - 1);
        return;
    }
    v.n = count;
    v.valid = 1;
    for (int i = 1; i <= count; ++i) v.e[i] = p.co[i - 1];
}

// n = count, valid = 0, slots 0..count zero, the others untouched.
template <class V>
void clear_to(V& v, int count, const char* operation)
{
    if (count > V::capacity - 1) {
        report_capacity_exceeded(operation, count, V::capacity - 1);
        return;
    }
    v.n = count;
    v.valid = 0;
    zero_slots(v.e, count + 1);
}

}  // namespace

vectorlT::vectorlT(const polyl& p) { fill_from_poly(*this, p, "vectorlT(polyl)"); }

vectorsl::vectorsl(const polysl& p) { fill_from_poly(*this, p, "vectorsl(polysl)"); }

vectorcl::vectorcl(const polycl& p) { fill_from_poly(*this, p, "vectorcl(polycl)"); }

void vectorsl::clear(int count) { clear_to(*this, count, "vectorsl::clear(int)"); }

vectorsl vectorsl::operator/=(long double d)
{
    for (int i = 1; i <= n && i < capacity; ++i) e[i] = e[i] / d;
    return *this;
}

vectorsl vectorsl::operator-=(const vectorsl& b)
{
    const int m = n < b.n ? n : b.n;
    for (int i = 1; i <= m && i < capacity; ++i) e[i] -= b.e[i];
    return *this;
}

long double vectorsl::norm1() const
{
    long double s = c_0;
    for (int i = 1; i <= n && i < capacity; ++i) s += absl(e[i]);
    return s;
}

void vectorscl::clear(int count) { clear_to(*this, count, "vectorscl::clear(int)"); }

vectorp::vectorp(const precise& value)
{
    n = 1;
    valid = 1;
    e[1] = value;
}

// ---------------------------------------------------------------------------------------
// Solvers

vectorlT solve(matrixlT& a, vectorlT& b) { return solve_system(a, b); }
vectorl solve(matrixl& a, vectorl& b) { return solve_system(a, b); }
vectorsl solve(matrixsl& a, vectorsl& b) { return solve_system(a, b); }
vectorcl solve(matrixcl& a, vectorcl& b) { return solve_system(a, b); }
vectorscl solve(matrixscl& a, vectorscl& b) { return solve_system(a, b); }

// ---------------------------------------------------------------------------------------
// Small real matrix

void matrixsl::remove_row_column(int row, int col)
{
    remove_row_column_in(*this, row, col, "matrixsl::remove_row_column");
}

void matrixsl::remove_node(int k) { remove_row_column(k, k); }

bool matrixsl::eliminate_node(int k) { return eliminate_node_in(*this, k); }

// ---------------------------------------------------------------------------------------
// Small complex matrix

void matrixscl::copy_used(const matrixscl& source)
{
    if (source.n > capacity - 1) {
        report_capacity_exceeded("matrixscl::copy_used", source.n, capacity - 1);
        return;
    }
    n = source.n;
    aux = source.aux;
    valid = source.valid;
    for (int i = 0; i <= source.n; ++i)
        for (int j = 0; j <= source.n; ++j) e[i][j] = source.e[i][j];
}

void matrixscl::set_identity(int order)
{
    if (order > capacity - 1) {
        report_capacity_exceeded("matrixscl::set_identity", order, capacity - 1);
        return;
    }
    n = order;
    for (int i = 1; i <= order; ++i)
        for (int j = 1; j <= order; ++j) e[i][j] = i == j ? cl_one : cl_zero;
}

void matrixscl::set_identity() { set_identity(n); }

bool matrixscl::invert()
{
    if (n < 1 || n > capacity - 1) {
        if (n > capacity - 1) report_capacity_exceeded("matrixscl::invert", n, capacity - 1);
        valid = 0;
        return false;
    }
    matrixscl& a = *this;
    if (n == 1) {
        valid = a(1, 1) != cl_zero;
        if (valid) a(1, 1) = c_1 / a(1, 1);
        return valid;
    }
    if (n == 2) {
        const complexl det = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
        valid = det != cl_zero;
        if (valid) {
            const complexl a11 = a(1, 1);
            a(1, 1) = a(2, 2) / det;
            a(2, 2) = a11 / det;
            a(1, 2) = a(1, 2) / -det;
            a(2, 1) = a(2, 1) / -det;
        }
        return valid;
    }

    static matrixscl w;  // work matrix, built on first use
    static vectorscl x;  // work vector
    w.set_identity(n);
    long double trace = c_0;
    for (int i = 1; i <= n; ++i) trace += absl(a(i, i).re) + absl(a(i, i).im);
    const long double tol = trace / static_cast<long double>(n) * 1e-15L;
    int p[capacity + 2];
    for (int i = 0; i <= n + 1; ++i) p[i] = i;

    for (int k = 1; k <= n - 1; ++k) {
        if (!take_pivot(a, p, k, n)) {
            set_identity();
            valid = 0;
            return false;
        }
        for (int r = n; r >= k + 1; --r) {
            if (!beyond(a(p[r], k), tol)) continue;
            const complexl f = a(p[r], k) / a(p[k], k);
            for (int j = 1; j <= n; ++j) {
                if (j > k && beyond(a(p[k], j), tol)) a(p[r], j) = a(p[r], j) - a(p[k], j) * f;
                if (beyond(w(p[k], j), tol)) w(p[r], j) = w(p[r], j) - w(p[k], j) * f;
            }
            a(p[r], k) = cl_zero;
        }
    }

    // A zero pivot found here leaves the matrix as the elimination left it (its content is then
    // not an inverse of anything; only valid = 0 and the result false carry meaning).
    for (int c = 1; c <= n; ++c) {
        if (a(p[n], n) == cl_zero) {
            valid = 0;
            return false;
        }
        x.n = n;
        x[n] = w(p[n], c) / a(p[n], n);
        const int last = symmetric ? c : 1;
        for (int m = n - 1; m >= last; --m) {
            complexl s = x[m + 1] * a(p[m], m + 1);
            for (int i = m + 2; i <= n; ++i) s = s + x[i] * a(p[m], i);
            if (a(p[m], m) == cl_zero) {
                valid = 0;
                return false;
            }
            x[m] = (w(p[m], c) - s) / a(p[m], m);
        }
        for (int i = 1; i <= n; ++i) w(i, c) = x[i];
    }
    copy_used(w);
    if (symmetric) mirror_lower_triangle();
    valid = 1;
    return true;
}

void matrixscl::operator+=(const matrixscl& other)
{
    if (other.n > capacity - 1) {
        report_capacity_exceeded("matrixscl::operator+=", other.n, capacity - 1);
        return;
    }
    for (int r = 1; r <= other.n; ++r) {
        for (int c = 1; c <= other.n; ++c) {
            const complexl a = e[r][c];
            const complexl b = other.e[r][c];
            const long double sum_re = absl(a.re) + absl(b.re);
            const long double sum_im = absl(a.im) + absl(b.im);
            complexl s = a + b;
            const long double bound = 1e-10L * (sum_re + sum_im);
            if (absl(s.re) < bound) s.re = c_0;
            if (absl(s.im) < bound) s.im = c_0;
            e[r][c] = s;
        }
    }
}

void matrixscl::add_node() { add_nodes(1); }

void matrixscl::add_nodes(int count)
{
    if (n + count > capacity - 1 || n > capacity - 1) {
        report_capacity_exceeded("matrixscl::add_nodes", n + count, capacity - 1);
        return;
    }
    for (int i = n + 1; i <= n + count; ++i) {
        for (int j = 0; j <= i; ++j) {
            e[j][i] = cl_zero;
            e[i][j] = cl_zero;
        }
    }
    n = n + count;
}

void matrixscl::remove_row_column(int row, int col)
{
    remove_row_column_in(*this, row, col, "matrixscl::remove_row_column");
}

void matrixscl::remove_node(int k) { remove_row_column(k, k); }

bool matrixscl::eliminate_node(int k) { return eliminate_node_in(*this, k); }

bool matrixscl::reduce_to_ports(int port)
{
    if (port == 0) return false;
    for (;;) {
        if (n < 3) return true;
        bool done;
        if (n == port) {
            port = port - 1;
            done = eliminate_node(n - 1);
        } else {
            done = eliminate_node(n);
        }
        if (!done) return false;
    }
}

bool matrixscl::grow_by(const matrixscl& other)
{
    const int s1 = n;
    const int s2 = other.n;
    if (s1 < 0 || s2 < 0 || s1 + s2 > capacity - 1) {
        report_capacity_exceeded("matrixscl::grow_by", s1 + s2, capacity - 1);
        return false;
    }
    for (int i = s1 + 1; i <= s1 + s2; ++i) {
        for (int j = 0; j <= s1; ++j) {
            e[i][j] = cl_zero;
            e[j][i] = cl_zero;
        }
        for (int j = 1; j <= s2; ++j) e[i][s1 + j] = other.e[i - s1][j];
        e[i][0] = cl_zero;
    }
    n = s1 + s2;
    symmetric = static_cast<std::uint8_t>(symmetric && other.symmetric);
    valid = static_cast<std::uint8_t>(valid && other.valid);
    return true;
}

int matrixscl::merge_nodes(int a, int b)
{
    if (n > capacity - 1) {
        report_capacity_exceeded("matrixscl::merge_nodes", n, capacity - 1);
        return 0;
    }
    if (a < 1 || b < 1 || a > n || b > n) return 0;
    if (a == b) return a;
    // Row and column b as they were, so that every sum uses the values before the call.
    complexl row_b[capacity];
    complexl col_b[capacity];
    for (int i = 1; i <= n; ++i) {
        row_b[i] = e[b][i];
        col_b[i] = e[i][b];
    }
    const complexl corner = e[a][a] + e[a][b] + e[b][a] + e[b][b];
    for (int i = 1; i <= n; ++i) {
        if (i == a) continue;
        e[a][i] = e[a][i] + row_b[i];
        e[i][a] = e[i][a] + col_b[i];
    }
    e[a][a] = corner;
    remove_node(b);
    return a;
}

bool matrixscl::connect_block(const matrixscl& block, int a, int b)
{
    const int na = n;
    const int nb = block.n;
    if (na >= 1 && a == na && b == 1) {
        if (nb < 0 || na + nb - 1 > capacity - 1) {
            report_capacity_exceeded("matrixscl::connect_block", na + nb - 1, capacity - 1);
            return false;
        }
        // Block node k lies on node na - 1 + k; node 1 of the block is the shared node na.
        for (int i = na + 1; i <= na + nb - 1; ++i)
            for (int j = 0; j < na; ++j) {
                e[i][j] = cl_zero;
                e[j][i] = cl_zero;
            }
        for (int k = 1; k <= nb; ++k)
            for (int l = 1; l <= nb; ++l) {
                if (k == 1 && l == 1) continue;
                e[na - 1 + k][na - 1 + l] = block.e[k][l];
            }
        e[na][na] = e[na][na] + block.e[1][1];
        n = na + nb - 1;
        // A join with a block that is not known to be symmetric leaves a matrix that is not.
        symmetric = static_cast<std::uint8_t>(symmetric && block.symmetric);
        return true;
    }
    if (!grow_by(block)) return false;
    return merge_nodes(a, na + b) > 0;
}

void matrixscl::mirror_lower_triangle()
{
    for (int i = 1; i <= n && i < capacity; ++i)
        for (int j = i + 1; j <= n && j < capacity; ++j) e[i][j] = e[j][i];
}
