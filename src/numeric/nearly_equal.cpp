#include "numeric/nearly_equal.h"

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
