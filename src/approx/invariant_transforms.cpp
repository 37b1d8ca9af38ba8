// Inverse impulse-invariant mapping of sections; step-invariant transformation and its inverse.

#include "approx/invariant_transforms.h"

#include "approx/section_forms.h"
#include "design/design_state.h"
#include "numeric/guarded.h"
#include "numeric/partial_fractions.h"

namespace {

// z - 1.
const polysl unit_pole = linear_polysl(c_1, c_m1);

// The real parts of a complex function's coefficients 0..max(orders), with its orders (each
// kept to the order a section holds).
void take_real_parts(const poly2cl& f, polys2l& out)
{
    const int n = imin(imax(f.num.or, f.den.or), polysl::max_order);
    out.num = polysl();
    out.den = polysl();
    for (int i = 0; i <= n; ++i) {
        out.num.co[i] = f.num.co[i].re;
        out.den.co[i] = f.den.co[i].re;
    }
    out.num.or = imin(f.num.or, polysl::max_order);
    out.den.or = imin(f.den.or, polysl::max_order);
}

bool is_zero_polynomial(const polycl& p)
{
    for (int i = 0; i <= p.or; ++i)
        if (!(p.co[i] == cl_zero)) return false;
    return true;
}

}  // namespace

polys2l inverse_impulse_invariant_section(const polys2l& s)
{
    polys2l result;
    result.num = polysl_zero;
    result.den = polysl_one;

    const rootl q = s.den.or > 0 ? s.den.roots() : rootl();
    poly2cl f{poly2l(s)};
    poly2cl sum(cl_zero);
    // Each pass splits off the term of one root and leaves the rest in f, so what remains after
    // the loop is the polynomial part.
    for (int k = 1; k <= q.or; ++k) {
        rootl one;
        one.append_roots({q.root[k]});
        poly2cl term = f.partial_fractions(one);
        const complexl u = term.num.or >= 1 ? term.num.co[1] : cl_zero;
        const complexl v = term.num.co[0];
        // Here term.den.co[0] is -q, so q must be non-zero for both the division and the
        // logarithm. With u = 0, v = 1, q = 0.5: d = -2, p = -0.693, and the constant term becomes
        // 2(1 - 0.693) = 0.614.
        const complexl d = v / term.den.co[0];
        const complexl p = log(-term.den.co[0]);
        term.num.clear();
        term.num.co[0] = u - d * (c_1 + p);
        if (!(d == cl_zero)) {
            term.num.or = 1;
            term.num.co[1] = d;
        }
        term.den.clear();
        term.den.or = 1;
        term.den.co[1] = cl_one;
        term.den.co[0] = -p;
        sum += term;
    }
    if (f.num.or >= 0 && !is_zero_polynomial(f.num)) sum += f;

    // Conjugate roots give conjugate terms, whose imaginary parts cancel in the sum.
    take_real_parts(sum, result);
    drop_zero_leading(result.num);
    result.scale_variable(s.param.tn);
    return result;
}

void step_invariant_transform(const polyml& src, polyml& dst, double T)
{
    if (&dst != &src) dst = src;
    // Scaling by 1/T first moves a pole -a to -aT, so the sections below are mapped at unit
    // interval.
    dst.scale_variable(c_1 / static_cast<long double>(T));
    for (int i = 1; i <= dst.npol; ++i) {
        polys2l& sec = dst.section[i];
        // Dividing by s adds a pole that maps to z = 1; dividing it out again and lowering the
        // numerator by one power applies the factor (z - 1)/z. For ln 2/(s + ln 2) this gives
        // 0.5/(z - 0.5).
        if (sec.den.co[0] != c_0) {
            sec.den.shift_up(1);
            sec = impulse_invariant_section(sec, 1.0);
            sec.den = divide(sec.den, unit_pole).num;
            sec.num.shift_down(1);
        } else if (sec.den.or <= 1) {
            sec = impulse_invariant_section(sec, 1.0);
            sec.num.shift_down(1);
        } else {
            // The count is saved because npol is cleared before the sections are dropped; those
            // already mapped are given up too.
            const int counted = dst.npol;
            dst.npol = 0;
            dst.drop_sections(counted);
            return;
        }
    }
    finish_invariant_form(src, dst);
}

polyml step_invariant_transform_copy(const polyml& src, double T)
{
    polyml& scratch = design_objects().section_work;
    // If src is the scratch itself, it is transformed in place and its old content is lost.
    if (&scratch != &src) scratch = src;
    step_invariant_transform(src, scratch, T);
    return scratch;
}

polys2l inverse_step_invariant_section(const polys2l& s)
{
    polys2l w = s;
    // Unit interval here keeps the inner mapping from scaling; the real interval is applied once,
    // at the end.
    w.param.tn = 1.0;
    // The general branch would give b/(z - 1) a double root at z = 1, while the inverse mapping
    // expands one simple root at a time.
    if (w.num.or == 0 && w.den.or == 1 && w.den.co[0] == c_m1) {
        w.num.shift_up(1);
        w = inverse_impulse_invariant_section(w);
    } else {
        w.num.shift_up(1);
        w.den *= unit_pole;
        w = inverse_impulse_invariant_section(w);
        // The added pole z = 1 comes back as s = 0, since log 1 = 0, and lowering the denominator
        // by one power removes it.
        w.den.shift_down(1);
    }
    w.normalize();
    // The threshold is absolute, so normalising comes before it and the interval scaling, which
    // changes coefficient sizes, after it.
    zero_coefficients_at_most(w.num, 1e-8L);
    drop_zero_leading(w.num);
    cancel_common_variable(w.num, w.den);
    w.scale_variable(s.param.tn);
    return w;
}
