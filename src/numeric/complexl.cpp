#include "numeric/complexl.h"

#include <cmath>

namespace {

bool is_zero(complexl z) { return z.re == c_0 && z.im == c_0; }

}  // namespace

complexl::complexl(polarl p) noexcept
    : re(p.magnitude * cosl(p.angle)), im(p.magnitude * sinl(p.angle))
{
}

polarl::polarl(complexl z) noexcept : magnitude(c_0), angle(c_0)
{
    if (is_zero(z)) return;
    magnitude = sqrtl(z.re * z.re + z.im * z.im);
    angle = atan2l(z.im, z.re);
}

complexl to_complexl(polarl p) { return complexl(p); }
complexl polar(long double m, long double a) { return complexl(polarl(m, a)); }
polarl to_polarl(complexl z) { return polarl(abs(z), arg(z)); }
complexl polar_parts(complexl z) { return complexl(abs(z), arg(z)); }

long double abs(complexl z)
{
    if (z == c_0) return c_0;
    if (z.im == c_0) return absl(z.re);
    if (z.re == c_0) return absl(z.im);
    return sqrtl(z.re * z.re + z.im * z.im);
}

long double arg(complexl z)
{
    if (is_zero(z)) return c_0;
    return atan2l(z.im, z.re);
}

long double arg_deg(complexl z) { return arg(z) * deg_per_rad; }
long double arg_unguarded(complexl z) { return atan2_rad(z.im, z.re); }
complexl conj(complexl z) { return complexl(z.re, -z.im); }
complexl operator-(complexl z) { return complexl(-z.re, -z.im); }

complexl complexl::negate()
{
    re = -re;
    im = -im;
    return *this;
}

complexl complexl::operator/=(complexl w)
{
    divide_in_place(*this, w);
    return *this;
}

complexl complexl::par_combine_with(complexl w)
{
    if (is_zero(w) || is_zero(*this)) {
        *this = cl_zero;  // a short circuit across either branch
    } else if (w.re == -re && w.im == -im) {
        *this = complexl(minus_ten_100, c_0);  // resonance
    } else {
        const complexl sum = *this + w;
        *this *= w;
        *this /= sum;
    }
    return *this;
}

complexl complexl::par_combine_with(long double x)
{
    if (x == c_0 || is_zero(*this)) {
        *this = cl_zero;
    } else if (x == -re && im == c_0) {
        *this = complexl(minus_ten_100, c_0);
    } else {
        par_combine_with(complexl(x, c_0));
    }
    return *this;
}

complexl operator/(complexl z, complexl w) { return z /= w; }

complexl operator/(complexl z, long double x)
{
    if (x == c_0) return cl_zero;
    if (x == c_1) return z;
    if (x == c_m1) return complexl(-z.re, -z.im);
    return complexl(z.re / x, z.im / x);
}

// A double zero divisor gives (0, 0) like the extended one, so no division yields an infinity.
complexl operator/(complexl z, double x) { return z / static_cast<long double>(x); }

complexl operator/(long double x, complexl z) { return complexl(x) /= z; }
complexl operator/(double x, complexl z) { return complexl(x) /= z; }

complexl par_combine(complexl z, complexl w) { return z.par_combine_with(w); }
complexl par_combine(long double x, complexl z) { return z.par_combine_with(x); }

bool operator==(complexl z, complexl w) { return z.re == w.re && z.im == w.im; }
bool operator==(complexl z, long double x) { return z.re == x && z.im == c_0; }
bool operator==(complexl z, double x) { return z.re == x && z.im == c_0; }
bool operator!=(complexl z, complexl w) { return !(z == w); }
bool operator!=(complexl z, long double x) { return !(z == x); }
bool operator!=(complexl z, double x) { return !(z == x); }
bool operator<(complexl z, long double x) { return abs(z) < absl(x); }
bool operator<(complexl z, double x) { return abs(z) < fabsd(x); }
bool operator<(long double x, complexl z) { return absl(x) < abs(z); }
bool operator>(complexl z, long double x) { return abs(z) > absl(x); }
bool operator>(complexl z, double x) { return abs(z) > fabsd(x); }
bool operator>(long double x, complexl z) { return absl(x) > abs(z); }
bool operator<=(complexl z, long double x) { return abs(z) <= absl(x); }
bool operator<=(complexl z, double x) { return abs(z) <= fabsd(x); }
