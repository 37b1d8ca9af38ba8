#pragma once
// The display fields that the four rational-function records share, reset to their cleared state:
// val 0, empty texts, sigdig 4, zoom and flag 0, default param, zero mark, and where the record
// has them spare 0, empty name texts and extra 0. The polynomials are left to the caller.

#include <cstring>

#include "numeric/param.h"
#include "numeric/plot.h"

template <class F>
void clear_display_fields(F& f)
{
    f.val = 0;
    std::memset(f.caption, 0, sizeof f.caption);
    f.sigdig = 4;
    f.zoom = 0;
    f.flag = 0;
    f.param = ::param();
    std::memset(f.timestamp, 0, sizeof f.timestamp);
    f.mark = plot();
    if constexpr (requires { f.spare; }) f.spare = 0;
    if constexpr (requires { f.name1; }) {
        std::memset(f.name1, 0, sizeof f.name1);
        std::memset(f.name2, 0, sizeof f.name2);
    }
    if constexpr (requires { f.extra; }) f.extra = 0.0L;
}
