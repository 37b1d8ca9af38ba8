#include "numeric/nearly_equal.h"

#include "numeric/constants.h"
#include "numeric/guarded.h"

bool nearly_equal_core(long double a, long double b, long double tol)
{
    if (a == b) return true;
    if (a == c_0) return absl(b) < tol;
    if (b == c_0) return absl(a) < tol;
    return absl(a - b) < tol * absl(a + b) / c_2;
}

bool nearly_equal(long double a, long double b, double tol)
{
    return nearly_equal_core(a, b, static_cast<long double>(tol));
}

bool nearly_equal_double(double a, double b, double tol)
{
    return nearly_equal_core(static_cast<long double>(a), static_cast<long double>(b),
                             static_cast<long double>(tol));
}

bool nearly_equal_mixed(long double a, double b, double tol)
{
    return nearly_equal(a, static_cast<long double>(b), tol);
}

bool complex_nearly_equal(complexl a, complexl b, double tol)
{
    const long double t = static_cast<long double>(tol);
    if (t > c_0) {
        const polarl pa(a);
        const polarl pb(b);
        const bool modulus = absl(pa.magnitude - pb.magnitude) < t * (pa.magnitude + pb.magnitude) / c_2;
        const long double angle_tol = maxld(t, 0.001);
        const bool angle = absl(pa.angle - pb.angle) < angle_tol ||
                           (absl(absl(pa.angle) - pi) < angle_tol &&
                            absl(absl(pb.angle) - pi) < angle_tol);
        return modulus && angle;
    }
    return abs(a) < -t && abs(b) < -t;
}
