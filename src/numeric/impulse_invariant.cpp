// Impulse-invariant transformation of sections and sectioned forms.

#include "numeric/impulse_invariant.h"

#include "numeric/guarded.h"
#include "numeric/partial_fractions.h"
#include "numeric/poly.h"
#include "numeric/roots.h"

polys2l impulse_invariant_section(const polys2l& s, double x)
{
    polys2l result = s;
    result.val = 1;

    rootl poles = s.den.roots();
    for (int i = 1; i < poles.or; ++i) {
        for (int j = i + 1; j <= poles.or; ++j) {
            if (poles.root[i] == poles.root[j]) {
                poles.root[i] = complexl(poles.root[i].re * 1.0001L, poles.root[i].im * 1.0001L);
                poles.root[j] = complexl(poles.root[j].re * 0.9999L, poles.root[j].im * 0.9999L);
            }
        }
    }

    poly2cl f{poly2l(s)};
    poly2cl sum(cl_zero);
    for (int k = 1; k <= poles.or; ++k) {
        rootl one;
        one.append_roots({poles.root[k]});
        poly2cl term = f.partial_fractions(one);
        // s - p becomes z - e^(p x); the numerator is multiplied by z and by x.
        term.den.co[0] = -exp(-(term.den.co[0] * static_cast<long double>(x)));
        term.num.shift_up(1);
        term.num *= x;
        sum += term;
    }
    if (f.num.or >= 0) sum += f;

    const int n = sum.num.or > sum.den.or ? sum.num.or : sum.den.or;
    // Section polynomials hold order 5 at most.
    result.num = polysl();
    result.den = polysl();
    result.num.or = imin(sum.num.or, polysl::max_order);
    result.den.or = imin(sum.den.or, polysl::max_order);
    for (int i = 0; i <= imin(n, polysl::max_order); ++i) {
        result.num.co[i] = sum.num.co[i].re;
        result.den.co[i] = sum.den.co[i].re;
    }

    long double magnitude = c_0;
    for (int i = 0; i <= result.num.or; ++i) magnitude = magnitude + absl(result.num.co[i]);
    for (int i = 0; i <= result.num.or; ++i)
        if (absl(result.num.co[i]) < 1e-12L * magnitude) result.num.co[i] = c_0;
    while (result.num.or > 0 && result.num.co[result.num.or] == c_0) --result.num.or;
    return result;
}

void impulse_invariant_transform(const polyml& src, polyml& dst, double T)
{
    dst = src;
    dst.scale_variable(c_1 / static_cast<long double>(T));
    for (int i = 1; i <= dst.npol; ++i) dst.section[i] = impulse_invariant_section(dst.section[i], 1.0);
    finish_invariant_form(src, dst);
}

void finish_invariant_form(const polyml& src, polyml& dst)
{
    dst.section[0].num = polysl_one;
    dst.section[0].num.co[0] = dst.k;
    dst.section[0].den = polysl_one;
    dst.normalize();
    if (dst.sumvsprod && absl(dst.k) < 1e-10L) {
        dst.k = c_0;
        dst.section[0].num.co[0] = c_0;
    }
    dst.section[1].param = src.meml[1].param;
    dst.meml[1].param = src.meml[1].param;

    poly2l whole;
    if (dst.sumvsprod) {
        whole.num = polyl_zero;
        whole.den = polyl_one;
        for (int i = 0; i <= dst.npol; ++i) whole += poly2l(dst.section[i]);
    } else {
        whole.num = polyl_one;
        whole.den = polyl_one;
        for (int i = 0; i <= dst.npol; ++i) {
            const poly2l s(dst.section[i]);
            whole.multiply(s.num, s.den);
        }
    }
    dst.meml[1].num = whole.num;
    dst.meml[1].den = whole.den;
}

polyml impulse_invariant_transform_copy(const polyml& src, double T)
{
    static polyml work;
    impulse_invariant_transform(src, work, T);
    return work;
}
