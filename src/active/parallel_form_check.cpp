// Whether a sectioned transfer function can be built from active stages at all: a pole at the
// origin, poles on the imaginary axis for the implementations that cannot damp them, and a
// parallel form with repeated poles are refused.

#include "active/stage_synthesis.h"
#include "approx/main_window_controls.h"
#include "numeric/notice.h"

namespace {

// Item index of "MFB" in the "Active Implementation" group: it and every item after it need
// the s-term and the constant of a second-order denominator.
constexpr int first_damped_implementation = 4;

bool section_refused(const polys2l& sec, int implementation)
{
    const polysl& d = sec.den;
    const auto c = [&d](int i) { return d.co[i]; };
    if (implementation >= first_damped_implementation && d.or == 2 && (c(1) == 0.0L || c(0) == 0.0L)) return true;
    if (d.or == 3 && (c(2) == 0.0L || c(1) == 0.0L || c(0) == 0.0L)) return true;
    if (d.or == 1 && c(0) == 0.0L && sec.num.or > 0) return true;
    return false;
}

}  // namespace

bool check_parallel_form(const polyml& sections, int implementation)
{
    for (int i = 1; i <= sections.npol && i <= polyml::max_section; ++i)
        if (section_refused(sections.section[i], implementation)) return true;
    if (sections.repr && sections.sumvsprod) {
        show_notice("Error",
                    sections.nopar ? "Parallel Transfer Function Failed to Synthesize" : "Transfer Function Contains Repeated Poles",
                    "Parallel Form is not Implementable");
        return true;
    }
    return false;
}

bool check_parallel_form(const polyml& sections)
{
    return check_parallel_form(sections, control_item_index(main_controls.ActType));
}
