// Element spread comparison of two active circuits.

#include "active/element_spread.h"

#include <algorithm>

#include "numeric/guarded.h"

namespace {

struct extent {
    long double largest = -1e300L;
    long double smallest = 1e300L;

    void take(long double v)
    {
        largest = std::max(largest, v);
        smallest = std::min(smallest, v);
    }
    // The largest and smallest of both; an empty extent changes nothing.
    void join(const extent& other)
    {
        largest = std::max(largest, other.largest);
        smallest = std::min(smallest, other.smallest);
    }
    long double spread() const { return largest / smallest; }
};

extent stage_extent(const astage& s, int first_slot)
{
    extent e;
    for (int i = first_slot; i < astage::elements; ++i) {
        if (s.Rpres[i] && s.iRpos[i] != 0 && s.R[i] != 0.0L) e.take(absl(s.R[i]));
        if (s.Cpres[i] && s.C[i] != 0.0L) e.take(absl(s.C[i]));
    }
    return e;
}

int verdict(const extent& first, const extent& second)
{
    const long double a = first.spread(), b = second.spread();
    return b > a ? 1 : b < a ? 2 : 0;
}

}  // namespace

int compare_element_spread(const Actcir& first, const Actcir& second, int stage, spread_verdicts& verdicts)
{
    const int last_entry = std::min(first.nbiq + 1, Actcir::max_stage);
    for (int k = 0; k <= last_entry; ++k) verdicts[static_cast<std::size_t>(k)] = 0;
    int from = stage, to = stage;
    if (stage < 0) {
        from = 1;
        to = first.addsum ? first.nbiq + 1 : first.nbiq;
    }
    to = std::min(to, Actcir::max_stage);
    const int first_slot = first.casc ? 1 : 0;
    extent overall_first, overall_second;
    for (int k = from; k <= to; ++k) {
        const extent a = stage_extent(first.stages[k], first_slot);
        const extent b = stage_extent(second.stages[k], first_slot);
        verdicts[static_cast<std::size_t>(k)] = verdict(a, b);
        if (stage > 0) return verdicts[static_cast<std::size_t>(k)];
        overall_first.join(a);
        overall_second.join(b);
    }
    verdicts[0] = verdict(overall_first, overall_second);
    return verdicts[0];
}
