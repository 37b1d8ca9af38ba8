#pragma once
// A transfer function split into second-order sections that are multiplied together (cascade
// form, sumvsprod 0) or added together (parallel form, sumvsprod 1). Section 0 is the gain or the
// direct term; sections 1..npol the first- and second-order sections. meml[0] is the whole
// function as first given, meml[1] is kept in step with the sections.
//
// The record is large (about 400 KB): keep it in static or heap storage, not in arrays on the
// stack. take_counted copies the fields one by one (numeric/sections.cpp): a field added here is
// added there too.

#include <cstdint>

#include "numeric/complexl.h"
#include "numeric/poly2.h"

struct polyml {
    static constexpr int capacity = 204;
    static constexpr int max_section = capacity - 1;

    std::int32_t npol;
    polys2l section[capacity];
    std::uint8_t val;
    std::uint8_t repr;
    std::uint8_t sumvsprod;
    std::uint8_t nopar;
    long double k;
    long double Q[capacity];
    long double Qn[capacity];
    long double wo[capacity];
    long double wn[capacity];
    long double Qlo[capacity];
    long double wolo[capacity];
    long double womid[capacity];
    poly2l meml[2];

    // Cleared: npol 0, k 1, section 0 the constant 1/1.
    polyml();
    // Sections above npol are always cleared ones, so a clear rewrites only sections 0..npol
    // (and the per-section values and both whole functions): a writer that lowers npol clears the
    // sections it no longer counts with drop_sections, and none writes above the count it leaves.
    void clear();
    // Sections npol+1..counted_before cleared: what a writer that has lowered npol from
    // counted_before calls, so that no section above the count keeps anything.
    void drop_sections(int counted_before);
    // clear(), then npol = n (a count above 203 is refused: npol stays 0).
    void clear(int n);
    // This form takes every field `from` holds: the header, both whole functions and sections
    // 0..npol with their per-section values. Sections this form counted beyond from's count are
    // taken as well, so every section either form counts is from's; the storage above both counts
    // (sections no reader, writer or the design file looks at past npol) is not copied, which
    // spares copying the 400 KB record whole.
    void take_counted(const polyml& from);
    // A cascade form of the one section f (cut to order 5), meml[0] = meml[1] = f.
    explicit polyml(const poly2l& f);

    // The in-place operators return the form itself (not a copy of the 400 KB record).
    polyml& operator*=(long double x);
    polyml& operator*=(double x);
    // A zero divisor only clears val.
    polyml& operator/=(long double x);
    // Product with a rational function: every section of a parallel form, one more section of a
    // cascade form (refused with a notice when all 204 are in use).
    polyml& operator*=(const poly2l& f);

    long double evaluate(long double x) const;
    complexl evaluate(complexl s) const;
    long double magnitude(complexl s) const;
    // |H(jw)| of a cascade as the product of its sections' sizes on the axis (poly2l::magnitude_jw,
    // the powers of w formed once): magnitude(complexl(0, w)) to rounding. A parallel form
    // through magnitude().
    long double magnitude_jw(long double w) const;

    void normalize();
    void scale_variable(long double x);
    void invert_variable();
    void lowpass_to_bandpass(long double w);

    // Cascade and parallel forms (numeric/sections.h).
    // The cascade of f from its zero and pole sets (both changed: cancelled roots removed,
    // conjugate partners made adjacent and symmetric); the gain makes the cascade equal f at
    // s = 1.5.
    void from_roots(rootl& zeros, rootl& poles, const poly2l& f);
    // The cascade of f from the roots of its numerator and denominator.
    void from_rational(const poly2l& f);
    // The cascade of the given sections kept as given (their pairing and order): each made monic,
    // the leading ratios and `gain` collected in k and section 0, Q and centre frequencies filled,
    // repr set when two poles coincide, meml[1] the product. At most max_section sections; a
    // section with a zero leading coefficient or more sections than fit leave the form cleared
    // with val 0.
    void from_given_sections(long double gain, const polys2l* sections, int count);
    // Rearranges numerators and denominators among sections 1..npol so that related factors
    // share a section; with move_first_order a first-order numerator leaves a second-order
    // denominator for a first-order one.
    void pair_sections(bool move_first_order);
    // This form becomes the parallel form of the cascade c of the function f.
    void to_parallel(const polyml& c, const poly2l& f);
    // The cascade of f whose sections follow the poles and the order of the sectioned form m.
    static polyml from_rational_matched(const poly2l& f, const polyml& m);
    // For each section with a first-order numerator over a second-order denominator whose wo
    // lies below the cut-off of meml[1], the first other such section whose wo lies above it
    // shares the factor s: the later section of the two has its numerator multiplied by s, the
    // earlier one has it divided by s (numeric/exchange_numerators.cpp).
    void exchange_section_numerators();

    // Section movers (indices 1..npol; section 0 never moves; numeric/section_order.cpp).
    // Numerators with their Qn and wn.
    void swap_numerators(int a, int b);
    // Denominators with their Q, wo, Qlo, wolo and womid.
    void swap_denominators(int a, int b);
    // Both of the above.
    void swap_sections(int a, int b);
    // Section a taken out whole (the section record and its seven per-section entries), the
    // sections between moved one place towards a, and the saved section put at b.
    void move_section(int a, int b);
    // Puts each zero pair beside the pole pair it suits and the sections in a fixed order:
    // matched zero/pole pairs together, zeros beside the poles of nearest log frequency,
    // low-Q sections first, all-pass-like sections last. Numerators and denominators only
    // move, so the product of the sections is unchanged; sections are never merged.
    // zdomain selects the z-plane rule of the ordering sort (first-order sections before
    // second-order ones).
    void pair_zeros_with_poles(bool zdomain);

    // Operations of the approximations, defined in src/approx.
    // Section 0 (and k) set to the gain that makes the cascade's gain x at s = 0, or at
    // infinity while the design is a high pass (approx/magnitude_fit.h).
    void normalize_gain(long double x);

    // Sample-by-sample filtering of a discrete sectioned form (numeric/filter_sample.cpp): one
    // input sample through sections 1..npol (a cascade: each section's output feeds the next,
    // the input first times k; a parallel form: k times the input plus every section's output).
    // Section i keeps its delay line i of state set `state_set` (0..14); `reset` clears the
    // lines of the sections first. Returns the output sample.
    long double filter_sample(long double x, int state_set, bool reset) const;
};

polyml operator*(polyml m, long double x);

// Multiplies the sectioned form target in place by one section: a cascade gets the section (all
// its fields) as section npol + 1, or, when numerator and denominator are both constants, is
// scaled by their ratio; a parallel form has every section multiplied by it. The whole-function
// member meml[1] follows in both cases. A cascade with all 204 sections in use is refused
// (capacity report) and left as it was. Returns target.
polyml& make_section_cascade(polyml& target, const polys2l& section);
