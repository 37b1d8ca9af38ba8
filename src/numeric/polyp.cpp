// The multi-precision records: polyp, polysp, rootp and poly2p.

#include "numeric/polyp.h"

#include "numeric/capacity.h"
#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/rational_fields.h"

namespace pk = poly_kernel;

// ---------------------------------------------------------------------------------------------
// polyp and polysp

polyp::polyp(precise a, precise b)
{
    // Clearing first leaves every coefficient above the order zero; the arguments run from the
    // highest power down, so (a, b) is a*s + b.
    clear();
    or = 1;
    co[1] = a;
    co[0] = b;
}

polyp::polyp(precise a, precise b, precise c)
{
    assign_quadratic(a, b, c);
}

polyp::polyp(const polyl& p)
{
    clear();
    // The test stands before the copying loop because co has room for orders 0 to 43 only.
    if (p.or > max_order) {
        report_capacity_exceeded("polyp(polyl)", p.or, max_order);
        return;
    }
    or = p.or;
    val = p.val;
    for (int i = 0; i <= or; ++i) co[i] = precise(p.co[i]);
}

void polyp::clear()
{
    pk::clear_all(*this);
}

polyp polyp::assign_quadratic(precise a, precise b, precise c)
{
    clear();
    or = 2;
    co[2] = a;
    co[1] = b;
    co[0] = c;
    return *this;
}

polyp polyp::operator/=(precise x)
{
    // x is a by-value copy, so dividing by one of this polynomial's own coefficients works
    // although the loop overwrites it.
    for (int i = 0; i <= or; ++i) co[i] /= x;
    return *this;
}

// Changes this polynomial and returns a copy of it, so a further call chained onto the result
// alters the copy alone.
polyp polyp::negate()
{
    for (int i = 0; i <= or; ++i) co[i] = -co[i];
    return *this;
}

polyp polyp::shift_up(int n)
{
    pk::shift_up(*this, n, "polyp::shift_up");
    return *this;
}

polyp polyp::shift_down(int n)
{
    pk::shift_down(*this, n);
    return *this;
}

polyp polyp::operator+=(const polyp& q)
{
    // The cancellation test in precise arithmetic: |a + b| < 1e-50 (|a| + |b|).
    pk::add(*this, q, [](const precise& a, const precise& b) {
        const precise s = a + b;
        const precise bound = 1e-50 * (abs(a) + abs(b));
        // For a = 1 and b = -1 + 1e-60 the sum 1e-60 lies below the bound of about 2e-50 and
        // becomes an exact zero. Two zeros give a bound of 0, fail the strict test and return
        // their sum, also 0.
        if (abs(s) < bound) return precise(c_0);
        return s;
    });
    return *this;
}

polyp polyp::operator*=(const polyp& q)
{
    pk::multiply(*this, q, "polyp product");
    return *this;
}

// ---------------------------------------------------------------------------------------------
// rootp

rootp::rootp()
{
    clear();
}

rootp::rootp(complexp a, complexp b)
{
    clear();
    or = 2;
    root[1] = a;
    root[2] = b;
}

// The constructors set val as well (to 0), so that no field of a root set is left undefined.
void rootp::clear()
{
    val = 0;
    or = 0;
    for (auto& r : root) r = complexp(cl_zero);
    for (auto& s : iseq) s = 0;
}

// ---------------------------------------------------------------------------------------------
// poly2p

poly2p::poly2p()
{
    clear();
}

void poly2p::clear()
{
    num.clear();
    den.clear();
    clear_display_fields(*this);
}

poly2p::poly2p(const poly2l& f) : poly2p()
{
    // Both orders are tested before either polynomial is converted, so a refusal leaves the whole
    // function cleared rather than a numerator without its denominator.
    const int highest = imax(f.num.or, f.den.or);
    if (highest > polyp::max_order) {
        report_capacity_exceeded("poly2p(poly2l)", highest, polyp::max_order);
        return;
    }
    num = polyp(f.num);
    den = polyp(f.den);
    val = f.val;
    sigdig = f.sigdig;
    spare = f.spare;
    zoom = f.zoom;
    param = f.param;
    mark = f.mark;
    flag = f.flag;
}

poly2p poly2p::operator=(const poly2l& f)
{
    *this = poly2p(f);
    return *this;
}
