#include "numeric/param.h"

#include <cstring>

#include "numeric/constants.h"
#include "numeric/guarded.h"

param::param()
{
    // Zero every field (and the padding, so that two default blocks are byte for byte alike).
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    range = 1;
    ranged = 1;
    rmid = 1;
    equw2 = 1;
    equdb = half_power_db_d;  // db20(sqrt2_2) as a double, without a logarithm per block
}
