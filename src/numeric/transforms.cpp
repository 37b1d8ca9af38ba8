// Trimming, normalisation and the substitutions of the variable: s -> x*s, s -> x/s, s -> 1/s,
// s -> (s^2 + 1)/(w*s) and s -> w*s/(s^2 + 1).

#include <cmath>
#include <vector>

#include "numeric/capacity.h"
#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"

namespace pk = poly_kernel;

namespace {

// A coefficient vanishes when it is 0 or too small for the double range.
bool vanishing(long double x)
{
    return clamp_to_double_range(x) == c_0;
}

// Vanishing leading coefficients dropped; then, unless the leading coefficient is exactly 1, the
// polynomial made monic by divide(p, lead).
template <class P, class Divide>
void trim_polynomial(P& p, Divide divide_by_lead)
{
    if (p.or < 0) {
        p = P();
        return;
    }
    while (p.or > 0 && vanishing(p.co[p.or])) --p.or;
    if (p.co[p.or] == c_1) return;
    divide_by_lead(p, p.co[p.or]);
}

void trim_polyl(polyl& p)
{
    trim_polynomial(p, [](polyl& q, long double lead) { q /= lead; });
}

void trim_polysl(polysl& p)
{
    trim_polynomial(p, [](polysl& q, long double lead) { q *= lead == c_0 ? c_1 : c_1 / lead; });
}

template <class P>
void normalize_scale_polynomial(P& p, long double& r, void (*trim)(P&))
{
    r = c_1;
    if (p.or == 0) return;
    trim(p);
    const int n = p.or;
    int m = 0;
    while (m <= n && p.co[m] == c_0) ++m;
    // A polynomial with no non-zero coefficient left (the empty or the all-zero one), or whose only
    // non-zero coefficient is the leading one, keeps r = 1 and stays as trimmed.
    if (m >= n) return;
    const long double lowest = absl(p.co[m]);
    if (lowest == c_1) return;
    r = powl_signed(lowest, c_1 / static_cast<long double>(n - m));
    long double divisor = c_1;
    for (int j = n; j >= 0; --j) {
        p.co[j] = p.co[j] / divisor;
        divisor = divisor * r;
    }
}

// s -> x*s on the coefficients 1..or of one polynomial (running power).
template <class P>
void scale_polynomial_variable(P& p, long double x)
{
    if (p.or == 0 || x == c_1) return;
    long double power = c_1;
    for (int j = 1; j <= p.or; ++j) {
        power = power * x;
        p.co[j] = p.co[j] * power;
    }
}

// s -> x*s in numerator and denominator together, x = 1 included, then normalised.
template <class F>
void scale_rational_variable(F& f, long double x)
{
    if (f.num.or == 0 && f.den.or == 0) return;
    const int top = imax(f.num.or, f.den.or);
    long double power = c_1;
    for (int j = 1; j <= top; ++j) {
        power = power * x;
        if (j <= f.num.or) f.num.co[j] = f.num.co[j] * power;
        if (j <= f.den.or) f.den.co[j] = f.den.co[j] * power;
    }
    f.normalize();
}

// rmid is a double: it is compared with the double 1e100, so that a stored 1e100 is never divided.
constexpr double rmid_limit = 1e100;

void divide_rmid(::param& p, long double x)
{
    if (fabsd(p.rmid) < rmid_limit) p.rmid = static_cast<double>(p.rmid / x);
}

// Numerator made monic over a monic denominator: exact-zero leads dropped, then both divided by
// the denominator's lead (unless it is exactly 0 or 1).
template <class F, class Divide>
void normalize_rational(F& f, Divide divide)
{
    using P = decltype(f.num);
    if (f.num.or < 0) {
        f.num = P();
        f.den = P();
        f.den.co[0] = c_1;
    }
    if (f.den.or < 0) f.den = P();
    pk::drop_zero_leading(f.num);
    pk::drop_zero_leading(f.den);
    const long double d = f.den.co[f.den.or];
    if (d == c_1 || d == c_0) return;
    divide(f.num, d);
    divide(f.den, d);
}

// term = c B A, B = (w s)^N with w > 0 (its coefficient of s^N the power of w, the others +0)
// and A = (s^2 + 1)^J (monic, of order 2J), c finite: what scaling B by c and multiplying by A
// give, without the convolution. Scaled, B is c w^N s^N over zeros of the sign of c. The
// product with the constant A = 1 leaves it; a constant B = c gives A times c (A itself for
// c = 1, the zero constant for c = 0). Otherwise the convolution shifts B up by 2J (new slots
// +0), multiplies the shifted slots by A's leading 1 and adds every product of A with B's
// slots: only one product at a slot is not a zero, A[t - N] c w^N, and the zeros added keep a
// zero slot's sign, +0 below s^(2J) and that of c from there up. The order is that of the
// highest slot that is not zero.
template <class P>
void image_term(P& term, const P& B, const P& A, long double c)
{
    const int N = B.or;
    const int m = A.or;
    const long double top = c * B.co[N];
    if (N == 0 || m == 0 || !std::isfinite(top)) {
        term = B;
        pk::scale(term, c);
        term *= A;
        return;
    }
    const long double high_zero = c * c_0;
    const int order = N + m;
    int last = 0;
    for (int t = 0; t <= order; ++t) {
        const int k = t - N;
        const long double v = k >= 0 && k <= m ? A.co[k] * top : c_0;
        if (v != c_0) {
            term.co[t] = v;
            last = t;
        } else {
            term.co[t] = t < m ? c_0 : high_zero;
        }
    }
    term.or = last;
}

// (w*s)^n p((s^2 + 1)/(w*s)) when band_pass, (s^2 + 1)^n p(w*s/(s^2 + 1)) otherwise. An image
// that would not fit the record is refused: the input comes back unchanged.
template <class P>
P band_image(const P& p, long double w, bool band_pass, const char* operation)
{
    const int n = p.or;
    if (n <= 0) return p;
    if (2 * n > P::max_order) {
        report_capacity_exceeded(operation, 2 * n, P::max_order);
        return p;
    }
    P a;
    a.or = 2;
    a.co[2] = c_1;
    a.co[0] = c_1;
    P b;
    b.or = 1;
    b.co[1] = w;
    // The powers b^k and a^k for k = 0..n, each formed as pow forms it (k products from the
    // constant 1) but once for every k, instead of again for every term. Static because of their
    // size (one set per polynomial kind; not re-entrant).
    static std::vector<P> b_powers;
    static std::vector<P> a_powers;
    if (b_powers.size() < static_cast<std::size_t>(n) + 1) {
        b_powers.resize(static_cast<std::size_t>(n) + 1);
        a_powers.resize(static_cast<std::size_t>(n) + 1);
    }
    for (int k = 0; k <= n; ++k) {
        P& bk = b_powers[static_cast<std::size_t>(k)];
        P& ak = a_powers[static_cast<std::size_t>(k)];
        if (k == 0) {
            pk::clear_all(bk);
            bk.co[0] = c_1;
            pk::clear_all(ak);
            ak.co[0] = c_1;
        } else {
            bk = b_powers[static_cast<std::size_t>(k) - 1];
            pk::multiply(bk, b, operation);
            ak = a_powers[static_cast<std::size_t>(k) - 1];
            pk::multiply(ak, a, operation);
        }
    }
    // With w > 0 and finite coefficients every term is formed directly, each coefficient the one
    // product the general convolution would form (the others it adds are zeros), and each zero
    // with the sign the convolution gives it (see image_term).
    bool direct = w > c_0 && std::isfinite(w);
    for (int j = 0; direct && j <= n; ++j) direct = std::isfinite(p.co[j]);
    P result;
    P term;
    for (int j = 0; j <= n; ++j) {
        const P& bk = b_powers[static_cast<std::size_t>(band_pass ? n - j : j)];
        const P& ak = a_powers[static_cast<std::size_t>(band_pass ? j : n - j)];
        if (direct) {
            image_term(term, bk, ak, p.co[j]);
        } else {
            term = bk;
            pk::scale(term, p.co[j]);
            term *= ak;
        }
        result += term;
    }
    pk::drop_zero_leading(result);
    return result;
}

// The band-pass image of a rational function; with balance the lower order is raised by a power
// of s to meet the other.
template <class F>
void band_pass_rational(F& f, long double w, bool balance, const char* operation)
{
    if (f.num.or == 0 && f.den.or == 0) return;
    const long before = capacity_refusal_count();
    const auto num = f.num;
    const auto den = f.den;
    f.num = band_image(num, w, true, operation);
    f.den = band_image(den, w, true, operation);
    if (balance) {
        if (f.den.or > f.num.or) f.num.shift_up((f.den.or - f.num.or) / 2);
        if (f.num.or > f.den.or) f.den.shift_up((f.num.or - f.den.or) / 2);
    }
    if (capacity_refusal_count() != before) {
        f.num = num;
        f.den = den;
    }
}

// s -> 1/s: both polynomials reversed against the larger order, then each order lowered to its
// highest non-zero coefficient.
template <class F>
F invert_rational_variable(const F& f)
{
    if (f.num.or == 0 && f.den.or == 0) return f;
    using P = decltype(f.num);
    const int m = imax(f.num.or, f.den.or);
    F g = f;
    auto reverse = [m](P& out, const P& in) {
        for (int j = 0; j <= m; ++j) {
            const int k = m - j;
            out.co[j] = k <= in.or ? in.co[k] : c_0;
        }
        out.or = m;
        int top = m;
        while (top >= 0 && out.co[top] == c_0) --top;
        if (top >= 0) out.or = top;
    };
    reverse(g.num, f.num);
    reverse(g.den, f.den);
    return g;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Trimming and normalisation

void polyl::trim()
{
    trim_polyl(*this);
}
void polysl::trim()
{
    trim_polysl(*this);
}
polyl trimmed(polyl p)
{
    p.trim();
    return p;
}
polysl trimmed(polysl p)
{
    p.trim();
    return p;
}

void poly2l::normalize()
{
    normalize_rational(*this, [](polyl& p, long double d) { p /= d; });
}

void polys2l::normalize()
{
    normalize_rational(*this, [](polysl& p, long double d) { p *= c_1 / d; });
}

poly2l normalized(poly2l f)
{
    f.normalize();
    return f;
}

polys2l normalized(polys2l s)
{
    s.normalize();
    return s;
}

namespace {

void set_constant_section(polys2l& s, long double k)
{
    s.num = polysl();
    s.num.co[0] = k;
    s.den = polysl_one;
}

}  // namespace

void polyml::normalize()
{
    if (sumvsprod) {
        for (int i = 1; i <= npol; ++i) {
            polys2l& s = section[i];
            if (s.num.or == s.den.or) {
                const polys2l parts = divide(s.num, s.den);
                k = k + parts.num.co[0];
                s.num = parts.den;
            }
            s.normalize();
        }
    } else {
        for (int i = 1; i <= npol; ++i) {
            polys2l& s = section[i];
            // An empty polynomial (order -1, a numerator that cancelled) has no leading term: it
            // is zero, and so is the product it takes part in.
            const long double lead_den = s.den.or >= 0 ? s.den.co[s.den.or] : c_0;
            if (lead_den == c_0) continue;
            const long double lead_num = s.num.or >= 0 ? s.num.co[s.num.or] : c_0;
            k = k * (lead_num / lead_den);
            s.num.trim();
            s.den.trim();
        }
    }
    set_constant_section(section[0], k);
}

// ---------------------------------------------------------------------------------------------
// Frequency normalisation and scaling

void polyl::normalize_scale(long double& r)
{
    normalize_scale_polynomial<polyl>(*this, r, trim_polyl);
}
void polysl::normalize_scale(long double& r)
{
    normalize_scale_polynomial<polysl>(*this, r, trim_polysl);
}

polyl normalized_scale(polyl p, long double& r)
{
    p.normalize_scale(r);
    return p;
}

void polyl::scale_variable(long double x)
{
    scale_polynomial_variable(*this, x);
}
void polyl::scale_variable_alt(long double x)
{
    scale_polynomial_variable(*this, x);
}
void polys2l::scale_variable(long double x)
{
    scale_rational_variable(*this, x);
}

void poly2l::scale_variable(long double x)
{
    scale_rational_variable(*this, x);
    divide_rmid(param, x);
}

polyl scale_variable(const polyl& p, long double x)
{
    polyl q = p;
    q.scale_variable(x);
    return q;
}

polys2l scale_variable(const polys2l& s, long double x)
{
    polys2l t = s;
    t.scale_variable(x);
    return t;
}

poly2l scale_variable(const poly2l& f, long double x)
{
    poly2l g = f;
    g.scale_variable(x);
    divide_rmid(g.param, x);
    return g;
}

void polyml::scale_variable(long double x)
{
    if (npol == 0) return;
    const bool cascade = !sumvsprod;
    for (int i = 1; i <= npol; ++i) {
        polys2l& s = section[i];
        s.scale_variable(x);
        if (cascade) {
            const long double lead_den = s.den.co[s.den.or];
            if (lead_den != c_0) k = k * absl(s.num.co[s.num.or] / lead_den);
        }
        set_constant_section(section[0], k);
        if (cascade) {
            const bool positive = s.num.co[s.num.or] > c_0;
            s.num.trim();
            if ((s.num.co[s.num.or] > c_0) != positive) s.num *= c_m1;
        }
        wo[i] = wo[i] / x;
        wn[i] = wn[i] / x;
    }
    meml[1].scale_variable(x);
}

// ---------------------------------------------------------------------------------------------
// Low pass to high pass, s -> x/s

void polyl::lowpass_to_highpass(long double x, polyl& out) const
{
    if (&out == this) {
        const polyl source = *this;
        source.lowpass_to_highpass(x, out);
        return;
    }
    const int n = or;
    if (n <= 0) {
        out = *this;
        return;
    }
    out.or = n;
    for (int j = 0; j <= n; ++j) out.co[j] = co[n - j];
    long double ref = abs(out.evaluate(cl_one));
    if (!(ref > ten_m5)) ref = c_1;
    while (out.or > 0 && !(absl(out.co[out.or]) > ten_m20 * ref)) --out.or;
    long double power = c_1;
    for (int j = out.or; j >= 0; --j) {
        out.co[j] = out.co[j] * power;
        power = power * x;
    }
}

polyl lowpass_to_highpass(const polyl& p, long double x)
{
    polyl out = p;
    if (p.or != 0) p.lowpass_to_highpass(x, out);
    return out;
}

poly2l lowpass_to_highpass(const poly2l& f, long double x)
{
    poly2l g = f;
    f.num.lowpass_to_highpass(x, g.num);
    f.den.lowpass_to_highpass(x, g.den);
    return g;
}

// ---------------------------------------------------------------------------------------------
// Inversion s -> 1/s

poly2l invert_variable(const poly2l& f)
{
    return invert_rational_variable(f);
}
polys2l invert_variable(const polys2l& s)
{
    return invert_rational_variable(s);
}

void polyml::invert_variable()
{
    if (npol == 0) return;
    for (int i = 1; i <= npol; ++i) {
        section[i] = ::invert_variable(section[i]);
        if (wo[i] != c_0) wo[i] = c_1 / wo[i];
        if (i == 1) meml[1] = ::invert_variable(meml[1]);
    }
    normalize();
}

// ---------------------------------------------------------------------------------------------
// Low pass to band pass and band stop

polyl polyl::lowpass_to_bandpass(long double w) const
{
    return band_image(*this, w, true, "polyl::lowpass_to_bandpass");
}

polyl polyl::lowpass_to_bandstop(long double w) const
{
    return band_image(*this, w, false, "polyl::lowpass_to_bandstop");
}

polysl polysl::lowpass_to_bandpass(long double w) const
{
    return band_image(*this, w, true, "polysl::lowpass_to_bandpass");
}

polysl polysl::lowpass_to_bandstop(long double w) const
{
    return band_image(*this, w, false, "polysl::lowpass_to_bandstop");
}

void poly2l::lowpass_to_bandpass(long double w)
{
    band_pass_rational(*this, w, true, "poly2l::lowpass_to_bandpass");
}

void polys2l::lowpass_to_bandpass(long double w)
{
    band_pass_rational(*this, w, true, "polys2l::lowpass_to_bandpass");
}

poly2l lowpass_to_bandpass(const poly2l& f, long double w)
{
    poly2l g = f;
    band_pass_rational(g, w, false, "lowpass_to_bandpass(poly2l)");
    return g;
}

void polyml::lowpass_to_bandpass(long double w)
{
    if (npol == 0) return;
    for (int i = 0; i <= npol; ++i) {
        if (i <= 1) meml[i].lowpass_to_bandpass(w);
        section[i].lowpass_to_bandpass(w);
    }
}
