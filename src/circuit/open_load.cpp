#include "circuit/open_load.h"

namespace calvera::loads {

namespace {
constexpr long double open_load_factor = 1e15L;
constexpr long double open_from_factor = 1e12L;
}  // namespace

bool taken_as_open_load(long double source, long double load) {
    // Only behind a real source: a negative one (refused by the design checks, or a reader's
    // "not read yet") opens nothing. Every load from 1e12 times the source on (that much
    // included), one typed past a double's range or as "inf", a load that is no number, and the
    // open load's own value is the one open load: the ladders are built for it, and a design
    // value or a file never holds an infinite load that reads back as anything else.
    return source > 0 && (load == 0 || !(load < open_from_factor * source));
}

long double open_load(long double source, long double load) {
    return taken_as_open_load(source, load) ? source * open_load_factor : load;
}

}  // namespace calvera::loads
