// The sectioned form: clears, construction, scaling and the product with a rational function.

#include "numeric/polyml.h"

#include "numeric/capacity.h"
#include "numeric/constants.h"

namespace {

// Every section of a cleared form: the same fields as clearing each one, without building a
// default param block per section.
const polys2l& cleared_section()
{
    static const polys2l cleared = [] {
        polys2l s;
        s.clear();
        return s;
    }();
    return cleared;
}

}  // namespace

polyml::polyml()
{
    // Storage of a new form holds anything: every section is cleared, not only the counted ones.
    npol = max_section;
    clear();
}

void polyml::clear()
{
    // The sections above the count are cleared ones: every writer that shortens a form clears the
    // sections it drops (drop_sections), so only the counted ones need clearing. A count outside
    // the form clears every section.
    const int used = npol >= 0 && npol <= max_section ? npol : max_section;
    const polys2l& cleared = cleared_section();
    for (int i = 0; i <= used; ++i) section[i] = cleared;
    for (int i = 0; i < capacity; ++i) {
        Q[i] = c_0;
        Qn[i] = c_0;
        wo[i] = c_0;
        wn[i] = c_0;
        Qlo[i] = c_0;
        wolo[i] = c_0;
        womid[i] = c_0;
    }
    meml[0].clear();
    meml[1].clear();
    npol = 0;
    k = c_1;
    section[0].num = polysl_one;
    section[0].den = polysl_one;
    val = 0;
    repr = 0;
    sumvsprod = 0;
    nopar = 0;
}

void polyml::drop_sections(int counted_before)
{
    const int first = npol >= 0 ? npol + 1 : 1;
    const int last = counted_before < max_section ? counted_before : max_section;
    for (int i = first; i <= last; ++i) section[i] = cleared_section();
}

void polyml::clear(int n)
{
    clear();
    if (n > max_section) {
        report_capacity_exceeded("polyml::clear(int)", n, max_section);
        return;
    }
    npol = n;
}

polyml::polyml(const poly2l& f)
{
    npol = max_section;  // new storage: every section cleared
    clear();
    meml[0] = f;
    meml[1] = f;
    npol = 1;
    val = f.val;
    sumvsprod = 0;
    section[1] = polys2l(f);
}

namespace {

// The numerators scaled: every section's in the parallel form, section 0's in the cascade form;
// then k refreshed from section 0.
template <class X>
void scale_sections(polyml& m, X x)
{
    const int last = m.sumvsprod ? m.npol : 0;
    for (int i = 0; i <= last; ++i) m.section[i].num *= x;
}

}  // namespace

polyml& polyml::operator*=(long double x)
{
    scale_sections(*this, x);
    meml[1].num.scale_poly(x);
    k = section[0].num.co[0];
    return *this;
}

polyml& polyml::operator*=(double x)
{
    scale_sections(*this, x);
    meml[1].num *= x;
    k = section[0].num.co[0];
    return *this;
}

polyml& polyml::operator/=(long double x)
{
    if (x == c_0) {
        val = 0;
        return *this;
    }
    scale_sections(*this, c_1 / x);
    meml[1].num /= x;
    k = section[0].num.co[0];
    return *this;
}

polyml& polyml::operator*=(const poly2l& f)
{
    if (sumvsprod) {
        for (int i = 1; i <= npol; ++i) section[i] *= f;
        meml[1] *= f;
        return *this;
    }
    if (f.num.or != 0 || f.den.or != 0) {
        if (npol + 1 > max_section) {
            report_capacity_exceeded("polyml product: section", npol + 1, max_section);
            return *this;
        }
        ++npol;
        section[npol] = polys2l(f);
        meml[1] *= f;
        return *this;
    }
    // A constant f scales the form. The scaling already carries the constant into meml[1]'s
    // numerator, so meml[1] is not multiplied by f a second time: it stays equal to the product of
    // the sections. A constant with a zero denominator has no value; like a division by zero it
    // only clears val.
    if (f.den.co[0] == c_0) {
        val = 0;
        return *this;
    }
    return *this *= f.num.co[0] / f.den.co[0];
}

polyml operator*(polyml m, long double x)
{
    return m *= x;
}
