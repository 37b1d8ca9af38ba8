// Moving the factor s between band-pass sections below and above the cut-off.

#include "numeric/polyml.h"

namespace {

bool first_over_second(const polys2l& s)
{
    return s.num.or == 1 && s.den.or == 2;
}

}  // namespace

void polyml::exchange_section_numerators()
{
    const long double cut = meml[1].param.cutfr;
    for (int i = 1; i <= npol; ++i) {
        if (!first_over_second(section[i]) || !(wo[i] < cut)) continue;
        for (int d = 1; d <= npol; ++d) {
            // The lowest index that fits is taken, whatever its distance from cut; a section with
            // wo equal to cut is on neither side and keeps its numerator.
            if (d == i || !first_over_second(section[d]) || !(wo[d] > cut)) continue;
            const int higher = d > i ? d : i;
            const int lower = d > i ? i : d;
            // Numerator orders 1 and 1 become 2 and 0, so neither section passes first_over_second
            // again and each is paired at most once.
            section[higher].num.shift_up(1);
            section[lower].num.shift_down(1);
            break;
        }
    }
}
