// Construction, builders and arithmetic of the polynomial records.

#include "numeric/poly.h"

#include "numeric/guarded.h"
#include "numeric/roots.h"

namespace pk = poly_kernel;

namespace {

// The constructors zero every slot, also those above the order: a record is then fully defined
// and whole-record copies carry no stale values.
template <class P>
void set_order_or_refuse(P& p, int n, const char* operation)
{
    // Clearing comes before the capacity test, so a refused order leaves the cleared record and a
    // caller can tell only by comparing the order with the one it asked for. A negative n passes
    // the test and is stored, giving the empty polynomial.
    pk::clear_all(p);
    if (n > P::max_order) {
        report_capacity_exceeded(operation, n, P::max_order);
        return;
    }
    p.or = n;
}

// Sum of two extended coefficients, exactly zero when |a + b| < tol (|a| + |b|).
struct cancelling_sum {
    long double tol;
    long double operator()(long double a, long double b) const
    {
        const long double s = a + b;
        // The residue is measured against the operands, not against a fixed size. With tol 1e-13,
        // 1 + (-1 + 1e-14) leaves about 1e-14, which is below 2e-13 and becomes exactly 0, so that
        // later tests against exact zero recognise it.
        if (absl(s) < tol * (absl(a) + absl(b))) return c_0;
        return s;
    }
};

// Equal orders and, for every coefficient, |1 - a_i/b_i| <= 1e-10 where |b_i| >= 1e-300, else
// |a_i| <= 1e-300. Relative to the second operand.
template <class P>
bool approximately_equal(const P& a, const P& b)
{
    if (a.or != b.or) return false;
    const long double floor = 1e-300;
    for (int i = 0; i <= a.or; ++i) {
        // The size of b alone picks the test, which also keeps the division below away from a zero
        // divisor. With b = 2 and a = 2.0000000001 the quotient is off by 5e-11 and passes; with b
        // = 0 and a = 1e-20 the records differ, however small that residue is beside the other
        // coefficients.
        if (absl(b.co[i]) >= floor) {
            if (absl(c_1 - a.co[i] / b.co[i]) > 1e-10L) return false;
        } else if (absl(a.co[i]) > floor) {
            return false;
        }
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// polyl

polyl::polyl(int n) : polyl()
{
    set_order_or_refuse(*this, n, "polyl(int)");
}

polyl::polyl(int n, long double c) : polyl()
{
    set_order_or_refuse(*this, n, "polyl(int, long double)");
    // A refused order leaves a stored order different from n. Without this return the loop would
    // run past the end of co.
    if (or != n) return;
    for (int i = 0; i <= n; ++i) co[i] = c;
}

polyl::polyl(const polysl& p) : polyl()
{
    pk::copy_truncated(*this, p);
}

polyl::polyl(const rootl& r) : polyl()
{
    r.expand(*this);
}

polyl polyl::operator*=(double x)
{
    pk::scale(*this, x);
    return *this;
}

polyl polyl::scale_poly(long double x)
{
    pk::scale(*this, x);
    return *this;
}

polyl polyl::operator/=(long double x)
{
    if (x == c_0) return *this;
    // Dividing coefficient by coefficient rounds once per result, where multiplying by a
    // reciprocal would round twice.
    for (int i = 0; i <= or; ++i) co[i] = co[i] / x;
    return *this;
}

polyl polyl::operator/=(double x)
{
    if (x == 0.0) return *this;
    for (int i = 0; i <= or; ++i) co[i] = co[i] / x;
    return *this;
}

polyl polyl::negate()
{
    for (int i = 0; i <= or; ++i) co[i] = co[i] * c_m1;
    return *this;
}

void polyl::negate_in_place()
{
    // Returns nothing, which spares the copy of the whole 204-coefficient record that negate()
    // hands back.
    for (int i = 0; i <= or; ++i) co[i] = -co[i];
}

polyl polyl::shift_up(int n)
{
    pk::shift_up(*this, n, "polyl::shift_up");
    return *this;
}

polyl polyl::operator+=(const polyl& q)
{
    pk::add(*this, q, cancelling_sum{ten_m13});
    return *this;
}

polyl polyl::operator-=(const polyl& q)
{
    // Negating a copy leaves q untouched and keeps p -= p correct, where q is the object being
    // changed. The difference then goes through the same cancellation rule as the sum.
    polyl negated = q;
    negated.negate();
    return *this += negated;
}

polyl polyl::operator*=(const polyl& q)
{
    pk::multiply(*this, q, "polyl product");
    return *this;
}

bool polyl::equals(const polyl& q) const
{
    return approximately_equal(*this, q);
}

// ---------------------------------------------------------------------------------------------
// polysl

polysl::polysl(int n) : polysl()
{
    set_order_or_refuse(*this, n, "polysl(int)");
}

polysl::polysl(const polyl& p) : polysl()
{
    pk::copy_truncated(*this, p);
}

polysl& polysl::operator=(const polyl& p)
{
    pk::copy_truncated(*this, p);
    return *this;
}

polysl polysl::operator*=(double x)
{
    pk::scale(*this, x);
    return *this;
}

polysl polysl::operator*=(long double x)
{
    pk::scale(*this, x);
    return *this;
}

polysl polysl::negate()
{
    for (int i = 0; i <= or; ++i) co[i] = co[i] * c_m1;
    return *this;
}

polysl polysl::shift_up(int n)
{
    pk::shift_up(*this, n, "polysl::shift_up");
    return *this;
}

polysl polysl::shift_down(int n)
{
    pk::shift_down(*this, n);
    return *this;
}

polysl polysl::operator+=(const polysl& q)
{
    // The tolerance is a thousand times wider than that of polyl, so the type chosen for a sum
    // matters: 1 + (-1 + 1e-11) becomes 0 here, while polyl keeps the 1e-11.
    pk::add(*this, q, cancelling_sum{ten_m10});
    return *this;
}

polysl polysl::operator-=(const polysl& q)
{
    polysl negated = q;
    negated.negate();
    return *this += negated;
}

polysl polysl::operator*=(const polysl& q)
{
    pk::multiply(*this, q, "polysl product");
    return *this;
}

// ---------------------------------------------------------------------------------------------
// polycl

polycl::polycl(complexl a, complexl b)
{
    // This constructor does not delegate to the zeroing default constructor, so the slots above
    // order 1 and the flag are set here, before the two coefficients.
    clear();
    or = 1;
    co[1] = a;
    co[0] = b;
}

polycl::polycl(const polyl& p)
{
    clear();
    if (p.or > max_order) {
        report_capacity_exceeded("polycl(polyl)", p.or, max_order);
        return;
    }
    or = p.or;
    for (int i = 0; i <= or; ++i) co[i] = complexl(p.co[i], c_0);
}

polycl::polycl(const rootl& r)
{
    clear();
    // The constant 1 is the starting value of the product, so it is also the result for an empty
    // set and for a set refused below.
    co[0] = cl_one;
    if (r.or > max_order) {
        report_capacity_exceeded("polycl(rootl)", r.or, max_order);
        return;
    }
    // Roots are counted from 1. Roots 1 and 2 give (s - 1)(s - 2), stored constant first as 2, -3,
    // 1.
    for (int i = 1; i <= r.or; ++i) *this *= polycl(cl_one, -r.root[i]);
}

void polycl::clear()
{
    pk::clear_all(*this);
}

polycl polycl::shift_up(int n)
{
    pk::shift_up(*this, n, "polycl::shift_up");
    return *this;
}

polycl polycl::shift_down(int k)
{
    pk::shift_down(*this, k);
    return *this;
}

polycl polycl::operator*=(const polycl& q)
{
    pk::multiply(*this, q, "polycl product");
    return *this;
}

polycl polycl::operator/=(complexl c)
{
    const complexl w = cl_one / c;
    for (int i = 0; i <= or; ++i) co[i] = co[i] * w;
    return *this;
}

polycl polycl::operator+=(const polycl& q)
{
    // The real and the imaginary part of each sum cancel on their own.
    pk::add(*this, q, [](const complexl& a, const complexl& b) {
        const complexl s = a + b;
        const long double tol = ten_m10;
        // A single test on the modulus would let a large imaginary part hide a real residue. In (1
        // + 2i) + (-1 + 1e-12 + 3i) the real part becomes 0 and the imaginary part stays 5.
        const long double re = absl(s.re) < tol * (absl(b.re) + absl(a.re)) ? c_0 : s.re;
        const long double im = absl(s.im) < tol * (absl(b.im) + absl(a.im)) ? c_0 : s.im;
        return complexl(re, im);
    });
    return *this;
}

void polyi::clear()
{
    pk::clear_all(*this);
}

polyL::polyL()
{
    pk::clear_all(*this);
}

polyL::polyL(int n)
{
    set_order_or_refuse(*this, n, "polyL(int)");
}

// ---------------------------------------------------------------------------------------------
// Builders

polyl constant_poly(long double c)
{
    polyl p;
    p.co[0] = c;
    return p;
}

polyl linear_poly(long double a, long double b)
{
    polyl p;
    // The order stays 1 even when a is 0; a caller that needs the true degree has to trim the
    // result.
    p.or = 1;
    p.co[1] = a;
    p.co[0] = b;
    return p;
}

polyl quadratic_poly(long double a, long double b, long double c)
{
    polyl p;
    p.or = 2;
    p.co[2] = a;
    p.co[1] = b;
    p.co[0] = c;
    return p;
}

polyl constant_shift_poly(long double c, int n)
{
    polyl p = constant_poly(c);
    p.shift_up(n);
    return p;
}

polysl linear_polysl(long double a, long double b)
{
    polysl p;
    p.or = 1;
    p.co[1] = a;
    p.co[0] = b;
    return p;
}

polysl quadratic_polysl(long double a, long double b, long double c)
{
    polysl p;
    p.or = 2;
    p.co[2] = a;
    p.co[1] = b;
    p.co[0] = c;
    return p;
}

void copy_zero_list(polyl& target, const polyl& source)
{
    target.or = source.or;
    target.val = source.val;
    for (int i = 0; i <= source.or; ++i) target.co[i] = source.co[i];
    // The last index read is 50 + or, so with 204 slots the largest order whose second half is
    // copied is 153. A purely real list has its upper slots copied too.
    if (source.or + 50 < polyl::capacity)
        for (int i = 50; i <= 50 + source.or; ++i) target.co[i] = source.co[i];
}

// ---------------------------------------------------------------------------------------------
// By-value arithmetic

polyl operator*(polyl a, const polyl& b)
{
    // The left operand arrived by value, so the in-place member works on a private copy and the
    // caller's polynomial is unchanged. The operators below rely on the same arrangement.
    return a *= b;
}
polyl operator*(polyl a, long double x)
{
    return a.scale_poly(x);
}
polyl operator*(long double x, polyl a)
{
    return a.scale_poly(x);
}
polyl operator*(polyl a, double x)
{
    return a *= x;
}
polyl operator+(polyl a, const polyl& b)
{
    return a += b;
}
polyl operator-(polyl a, const polyl& b)
{
    return a -= b;
}
polyl operator/(polyl a, long double x)
{
    return a /= x;
}
polyl operator/(polyl a, double x)
{
    return a /= x;
}
polyl shift_up(polyl a, int n)
{
    return a.shift_up(n);
}

polyl shift_poly_down(polyl& p, int n)
{
    // Here p is a reference, so unlike in the by-value shift_up above the caller's own polynomial
    // is changed.
    pk::shift_down(p, n);
    return p;
}

polyl operator+(polyl p, long double c)
{
    p.co[0] = cancelling_sum{ten_m13}(p.co[0], c);
    return p;
}

polyl operator+(long double c, polyl p)
{
    return p + c;
}

polyl operator-(polyl p, long double c)
{
    const long double s = p.co[0] - c;
    // The cancellation rule of the sum, written out for a difference: it gives what adding -c
    // would give.
    p.co[0] = absl(s) < ten_m13 * (absl(c) + absl(p.co[0])) ? c_0 : s;
    return p;
}

polyl pow(polyl p, int n)
{
    return pk::power(p, n, "pow(polyl, int)");
}

polysl to_polysl(polyl p)
{
    return polysl(p);
}

polysl operator*(polysl a, const polysl& b)
{
    return a *= b;
}
polysl operator*(polysl a, long double x)
{
    return a *= x;
}
polysl operator+(polysl a, const polysl& b)
{
    return a += b;
}
polysl operator-(polysl a, const polysl& b)
{
    return a -= b;
}
polysl shift_up(polysl a, int n)
{
    return a.shift_up(n);
}

polysl operator+(polysl p, long double c)
{
    p.co[0] = p.co[0] + c;
    return p;
}

polysl operator+(long double c, polysl p)
{
    return p + c;
}

polysl pow(polysl p, int n)
{
    return pk::power(p, n, "pow(polysl, int)");
}

bool operator==(const polysl& a, const polysl& b)
{
    // The tolerance is relative to b, so near the limit a == b and b == a can disagree, and
    // equality does not carry over from one pair to the next.
    return approximately_equal(a, b);
}

polysl operator/(polysl p, long double c)
{
    // A zero divisor is replaced by the factor 1, which avoids an infinite reciprocal.
    p *= c == c_0 ? c_1 : c_1 / c;
    return p;
}

polyl derivative(const polyl& p)
{
    // Copying p first carries its flag over to the result; the coefficients are then overwritten.
    polyl d = p;
    d.or = p.or - 1;
    // Reached by a constant (order 0 becomes -1) and by an empty polynomial; both end as an order
    // 0 record, not an empty one.
    if (d.or < 0) {
        d.or = 0;
        d.co[0] = c_0;
        return d;
    }
    // Reads from p, not from d, so overwritten slots do not matter. 3s^2 + 2s + 1, stored as 1, 2,
    // 3, gives 1*2 = 2 and 2*3 = 6, that is 6s + 2.
    for (int i = 0; i <= d.or; ++i) d.co[i] = static_cast<long double>(i + 1) * p.co[i + 1];
    return d;
}
