// One section multiplied into a sectioned form.

#include "numeric/capacity.h"
#include "numeric/polyml.h"

// Multiplies one section into the target, appending it to a cascade and updating meml[1] by the
// same factor; a full cascade is left unchanged.
polyml& make_section_cascade(polyml& target, const polys2l& section)
{
    const poly2l f(section);
    // In a sum, an appended section would be added rather than multiplied in.
    if (target.sumvsprod || (section.num.or <= 0 && section.den.or <= 0)) {
        target *= f;
        return target;
    }
    if (target.npol + 1 > polyml::max_section) {
        report_capacity_exceeded("make_section_cascade", target.npol + 1, polyml::max_section);
        return target;
    }
    // npol is the last used index: from 2, the section lands in slot 3.
    ++target.npol;
    target.section[target.npol] = section;
    target.meml[1] *= f;
    return target;
}
