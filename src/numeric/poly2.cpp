// Rational functions: construction, conversion, exchange and sign, and their arithmetic.

#include "numeric/poly2.h"

#include <utility>

#include "numeric/capacity.h"
#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/rational_fields.h"

namespace pk = poly_kernel;

namespace {

// The test is exact and needs order 0. The two-polynomial constructor uses it to keep 0/0 as it is
// instead of turning it into 1/1.
bool is_zero_constant(const polyl& p)
{
    return p.or == 0 && p.co[0] == c_0;
}

// One overload for each coefficient kind lets the templates below serve real and complex functions
// with the same code.
long double coefficient_magnitude(long double x)
{
    return absl(x);
}
long double coefficient_magnitude(const complexl& z)
{
    return abs(z);
}

// The quotient needs a nonzero b; matches calls this only after the magnitude of b has passed its
// 1e-300 floor.
long double relative_gap(long double a, long double b)
{
    return absl(c_1 - a / b);
}
long double relative_gap(const complexl& a, const complexl& b)
{
    return abs(cl_one - a / b);
}

// Coefficient match of a against the reference b within t: equal orders and, for every index,
// |1 - a_i/b_i| <= t where |b_i| >= 1e-300, otherwise |a_i| < 1e-300.
template <class P>
bool matches(const P& a, const P& b, long double t)
{
    if (a.or != b.or) return false;
    const long double floor = 1e-300;
    bool match = true;
    for (int i = 0; i <= a.or; ++i) {
        if (coefficient_magnitude(b.co[i]) >= floor) {
            if (relative_gap(a.co[i], b.co[i]) > t) match = false;
        } else if (!(coefficient_magnitude(a.co[i]) < floor)) {
            match = false;
        }
    }
    return match;
}

// Common factors s removed: while both constant terms are exactly zero and both orders at least 1.
template <class P>
void remove_common_s(P& n, P& d)
{
    // The order tests stop the loop at a constant, so a zero numerator of order 0 is never shifted
    // to a negative order. For example s/(2s) becomes 1/2, while 0/s stays.
    while (n.or >= 1 && d.or >= 1 && pk::is_zero<P>(n.co[0]) && pk::is_zero<P>(d.co[0])) {
        pk::shift_down(n, 1);
        pk::shift_down(d, 1);
    }
}

template <class P>
long double leading_magnitude(const P& p)
{
    // The order is used as an index, so it must not be negative; the sums raise the orders of
    // their operands first.
    return coefficient_magnitude(p.co[p.or]);
}

// Leading numerator coefficients below 1e-10 of the reference dropped while the order is above 0.
template <class P>
void drop_negligible_leading(P& n, long double reference)
{
    while (n.or > 0 && leading_magnitude(n) < ten_m10 * reference) --n.or;
}

// Sum of two rational functions N1/D1 + N2/D2: factors s removed, equal denominators recognised,
// otherwise cross-multiplied; then factors s removed again and negligible numerator leads dropped.
template <class P>
void add_rational(P& n1, P& d1, P n2, P d2)
{
    pk::raise_order(n1);
    pk::raise_order(d1);
    pk::raise_order(n2);
    pk::raise_order(d2);
    remove_common_s(n1, d1);
    remove_common_s(n2, d2);
    // The reference is taken from the operands before any product or sum, because cancellation may
    // leave only a rounding residue in the leading place. With leads of 1 and 1, a remaining lead
    // of 1e-12 is below 1e-10 and is dropped.
    const long double m = maxl(leading_magnitude(n2), leading_magnitude(n1));
    if (matches(d1, d2, ten_m13)) {
        n1 += n2;
    } else {
        // Both cross products need the old denominators, so d1 is multiplied last. For 1/s +
        // 1/(s+1), n1 becomes s+1, n2 becomes s, their sum is 2s+1 and d1 ends as s^2+s.
        n1 *= d2;
        n2 *= d1;
        n1 += n2;
        d1 *= d2;
    }
    // Cross-multiplying can itself bring in a common s: 1/s + 1/s^2 first gives (s^2+s)/s^3, which
    // is reduced here to (s+1)/s^2.
    remove_common_s(n1, d1);
    drop_negligible_leading(n1, m);
    pk::raise_order(n1);
    pk::raise_order(d1);
}

// Product of two rational functions with cancellation of factors that match within 1e-10.
template <class P>
void multiply_rational(P& n1, P& d1, const P& n2, const P& d2)
{
    // Whole polynomials are compared, not their factors, and both tests come before either operand
    // changes. If only n1 matches d2, the product is n2/d1; if only d1 matches n2, it is n1/d2. A
    // multiple does not match: 2s+2 against s+1 is multiplied out.
    const bool c1 = matches(n1, d2, ten_m10);
    const bool c2 = matches(d1, n2, ten_m10);
    if (c1 && c2) {
        pk::clear_all(n1);
        n1.co[0] = c_1;
        pk::clear_all(d1);
        d1.co[0] = c_1;
    } else if (c1) {
        n1 = n2;
    } else if (c2) {
        d1 = d2;
    } else {
        n1 *= n2;
        d1 *= d2;
    }
}

// Runs an operation on num and den of f; when a product inside it had to be refused for capacity,
// the function is put back as it was, so that a partial result never passes for a result.
template <class F, class Op>
F guarded(F& f, Op op)
{
    const long before = capacity_refusal_count();
    const auto num = f.num;
    const auto den = f.den;
    op();
    // A refused product leaves its own operand unchanged while later steps still run, so num and
    // den could come from different stages. Comparing the counts detects a refusal at any step,
    // and both polynomials go back together.
    if (capacity_refusal_count() != before) {
        f.num = num;
        f.den = den;
    }
    return f;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// poly2l: construction and exchange

poly2l::poly2l()
{
    clear();
}

void poly2l::clear()
{
    num = polyl();
    den = polyl();
    clear_display_fields(*this);
}

poly2l::poly2l(const polyl& p) : poly2l()
{
    num = p;
    den = polyl_one;
}

poly2l::poly2l(const polyl& n, const polyl& d) : poly2l()
{
    // Without the zero test, 0/0 would also satisfy the equality and become the constant 1.
    if (n.equals(d) && !is_zero_constant(n)) {
        num = polyl_one;
        den = polyl_one;
    } else {
        num = n;
        den = d;
    }
}

poly2l::poly2l(long double c) : poly2l(constant_poly(c), polyl_one) {}

poly2l::poly2l(const polys2l& s) : poly2l()
{
    num = polyl(s.num);
    den = polyl(s.den);
    param = s.param;
}

poly2l make_poly2l(const poly2l& f)
{
    return poly2l(f.num, f.den);
}

poly2l poly2l::reciprocal()
{
    invert();
    return *this;
}

void poly2l::invert()
{
    std::swap(num, den);
}

void poly2l::negate()
{
    num.negate_in_place();
}

poly2l operator-(poly2l f)
{
    f.negate();
    return f;
}

bool operator==(const poly2l& a, const poly2l& b)
{
    // Polynomials are compared, not values, so 1/s and 2/(2s) are unequal. Display fields and
    // param play no part.
    return a.num.equals(b.num) && a.den.equals(b.den);
}

// ---------------------------------------------------------------------------------------------
// polys2l and poly2cl: construction

polys2l::polys2l()
{
    clear();
}

void polys2l::clear()
{
    num = polysl();
    den = polysl();
    clear_display_fields(*this);
}

polys2l::polys2l(const poly2l& f) : polys2l()
{
    num = polysl(f.num);
    den = polysl(f.den);
}

polys2l polys2l::operator=(const poly2l& f)
{
    val = f.val;
    zoom = f.zoom;
    flag = f.flag;
    param = f.param;
    mark = f.mark;
    num = f.num;
    den = f.den;
    return *this;
}

poly2cl::poly2cl() : poly2cl(polycl(), polycl()) {}

poly2cl::poly2cl(const polycl& n, const polycl& d) : num(n), den(d)
{
    clear_display_fields(*this);
}

poly2cl::poly2cl(const poly2l& f) : poly2cl(polycl(f.num), polycl(f.den)) {}

// ---------------------------------------------------------------------------------------------
// poly2l arithmetic

poly2l poly2l::operator+=(const poly2l& g)
{
    // add_rational takes the second operand by value, so g may be this same object.
    return guarded(*this, [&] { add_rational(num, den, g.num, g.den); });
}

poly2l poly2l::operator+=(const polyl& p)
{
    return guarded(*this, [&] {
        // P counts as P/1, giving (N + P*D)/D, so the denominator needs no product. The copy is
        // needed because q is changed on the way. For (s+1)/s with P = -1, q becomes -s and the
        // numerator falls to 1, giving 1/s.
        polyl q = p;
        pk::raise_order(num);
        pk::raise_order(den);
        pk::raise_order(q);
        const long double m = maxl(leading_magnitude(q), leading_magnitude(num));
        q *= den;
        num += q;
        remove_common_s(num, den);
        drop_negligible_leading(num, m);
    });
}

poly2l poly2l::operator+=(long double c)
{
    return *this += constant_poly(c);
}

poly2l poly2l::operator-=(const poly2l& g)
{
    // Subtraction is a sum with a negated copy, so the same reductions apply: (s+1)/s - 1/s leaves
    // s/s, which becomes 1/1.
    poly2l negated = g;
    negated.num.negate();
    return *this += negated;
}

poly2l poly2l::operator-=(const polyl& p)
{
    polyl negated = p;
    negated.negate();
    return *this += negated;
}

poly2l poly2l::operator*=(const poly2l& g)
{
    return guarded(*this, [&] { multiply_rational(num, den, g.num, g.den); });
}

poly2l poly2l::operator*=(const polyl& p)
{
    return guarded(*this, [&] {
        // A matching denominator cancels as a whole: 3/(s+2) times s+2 gives 3/1.
        if (matches(den, p, ten_m10))
            den = polyl_one;
        else
            num *= p;
    });
}

poly2l poly2l::operator/=(const poly2l& g)
{
    poly2l inverse = g;
    // reciprocal changes the object it is called on, so its returned copy can be ignored; g itself
    // stays as it was.
    inverse.reciprocal();
    return *this *= inverse;
}

poly2l poly2l::operator/=(const polyl& p)
{
    // Dividing N/D by P is done as D/N times P, then turned back, so a numerator matching P
    // cancels to 1/D. If the product is refused, guarded restores the inverted form and the second
    // exchange still gives back N/D.
    invert();
    *this *= p;
    invert();
    return *this;
}

poly2l poly2l::parallel_with(const poly2l& x)
{
    if (x.num.or == 0 && x.den.or == 0 && x.num.co[0] == c_0) return *this;
    // x may be this same object, so its parts are copied before num and den are overwritten.
    const polyl n2 = x.num;
    const polyl d2 = x.den;
    return guarded(*this, [&] {
        // The result is N*N2/(D*N2 + N*D2), and t keeps the old N for the second term. Nothing is
        // reduced: 2/1 with 2/1 gives 4/4.
        polyl t = num;
        num *= n2;
        den *= n2;
        t *= d2;
        den += t;
    });
}

poly2l poly2l::parallel_with(const polyl& p)
{
    if (p.or == 0 && p.co[0] == c_0) return *this;
    const polyl q = p;
    return guarded(*this, [&] {
        // The denominator D*P + N needs the old numerator, so num is multiplied last.
        den *= q;
        den += num;
        num *= q;
    });
}

poly2l poly2l::parallel_with(long double c)
{
    if (c == c_0) return *this;
    return parallel_with(constant_poly(c));
}

// ---------------------------------------------------------------------------------------------
// Sections and complex rational functions

polys2l polys2l::multiply_by(polys2l t)
{
    // The section's small capacity applies to the product: two numerators of order 3 would need
    // order 6, above the limit of 5, so the section comes back unchanged unless a match avoids
    // that product.
    return guarded(*this, [&] { multiply_rational(num, den, t.num, t.den); });
}

polys2l polys2l::operator*=(const poly2l& f)
{
    return multiply_by(polys2l(f));
}

poly2cl poly2cl::operator+=(const poly2cl& g)
{
    return guarded(*this, [&] { add_rational(num, den, g.num, g.den); });
}

// ---------------------------------------------------------------------------------------------
// By-value operators

poly2l operator+(poly2l a, const poly2l& b)
{
    return a += b;
}
poly2l operator+(long double c, poly2l f)
{
    return f += c;
}
poly2l operator+(poly2l f, long double c)
{
    return f += c;
}
poly2l operator-(poly2l a, const poly2l& b)
{
    return a -= b;
}

poly2l operator-(long double c, poly2l f)
{
    // c - F is formed as -(F - c), so the result carries the fields of F. For 1 - 1/(s+1), the sum
    // gives -s/(s+1) and the sign change s/(s+1).
    f += -c;
    f.negate();
    return f;
}

poly2l operator*(poly2l a, const poly2l& b)
{
    return a *= b;
}

poly2l operator*(poly2l f, long double c)
{
    // Only coefficients are scaled and the order cannot grow, so no capacity guard is needed.
    f.num.scale_poly(c);
    return f;
}

poly2l operator/(poly2l a, const poly2l& b)
{
    return a /= b;
}

poly2l operator/(poly2l f, long double c)
{
    f.num /= c;
    // Rebuilding applies the equal-parts rule and resets the display fields and param, unlike the
    // product with a constant: (2s+2)/(s+1) divided by 2 becomes 1/1.
    return make_poly2l(f);
}

poly2l operator/(poly2l f, const polyl& p)
{
    f /= p;
    return make_poly2l(f);
}

poly2l parallel(poly2l a, const poly2l& b)
{
    return a.parallel_with(b);
}

polys2l operator*(long double c, polys2l s)
{
    s.num *= c;
    return s;
}

polys2l operator*(polys2l s, long double c)
{
    s.num *= c;
    return s;
}
