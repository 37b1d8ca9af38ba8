#include "synth/diplexer_channels.h"

#include "numeric/param.h"

#include <cmath>
#include <tuple>
#include <utility>

namespace {

// The edges of a band of width B geometric about w0.
std::pair<long double, long double> edges_about(long double w0, long double B)
{
    const long double upper = (B + std::sqrt(B * B + 4.0L * w0 * w0)) / 2.0L;
    return {w0 * w0 / upper, upper};
}

channel_band band_between(ladder_band kind, long double lower, long double upper)
{
    return channel_band{kind, std::sqrt(lower * upper), upper - lower};
}

bool positive(long double x)
{
    return std::isfinite(x) && x > 0.0L;
}

bool same(long double a, long double b)
{
    return std::fabs(a - b) <= 1e-6L * std::fabs(a + b) / 2.0L;
}

}  // namespace

long double channel_band::lower() const
{
    return edges_about(w0, bw).first;
}

long double channel_band::upper() const
{
    return edges_about(w0, bw).second;
}

diplexer_plan plan_diplexer_channels(const diplexer_values& v)
{
    diplexer_plan p;
    if (v.diplexer2) {
        if (v.dip_type != 0) {
            p.kind = diplexer_kind::three_channel;
            long double outer_lower = v.outer_lower, lower_inner = v.lower_edge;
            long double upper_inner = v.upper_edge, outer_upper = v.outer_upper;
            if (v.dip_type == 1) {
                std::tie(lower_inner, upper_inner) = edges_about(v.centre, v.width);
                std::tie(outer_lower, outer_upper) = edges_about(v.centre, v.outer_width);
            }
            p.first = channel_band{ladder_band::low_pass, outer_lower, 0};
            p.second = channel_band{ladder_band::high_pass, outer_upper, 0};
            p.third = band_between(ladder_band::band_pass, lower_inner, upper_inner);
            p.valid = positive(outer_lower) && positive(lower_inner) && positive(upper_inner) &&
                      positive(outer_upper) && outer_lower <= lower_inner * (1.0L + 1e-8L) &&
                      lower_inner < upper_inner && upper_inner <= outer_upper * (1.0L + 1e-8L);
            return p;
        }
        p.kind = diplexer_kind::band_stop;
        p.first = channel_band{ladder_band::band_pass, v.centre, v.width};
        p.second = channel_band{ladder_band::band_stop, v.centre, v.outer_width};
        p.valid = positive(v.centre) && positive(v.width) && positive(v.outer_width) &&
                  v.outer_width >= v.width * (1.0L - 1e-8L);
        return p;
    }
    if (!v.diplexer1) return p;
    if (v.dip_type == 0) {
        p.kind = diplexer_kind::low_high;
        p.first = channel_band{ladder_band::low_pass, v.centre, 0};
        p.second = channel_band{ladder_band::high_pass, v.centre, 0};
        p.valid = positive(v.centre);
        return p;
    }
    p.kind = diplexer_kind::band_band;
    long double outer_lower = v.outer_lower, lower_inner = v.lower_edge;
    long double upper_inner = v.upper_edge, outer_upper = v.outer_upper;
    if (v.dip_type == 1) {
        // Inner and outer band about the centre, whatever edges an earlier centre left stored.
        std::tie(lower_inner, upper_inner) = edges_about(v.centre, v.width);
        std::tie(outer_lower, outer_upper) = edges_about(v.centre, v.outer_width);
    }
    p.first = band_between(ladder_band::band_pass, outer_lower, lower_inner);
    p.second = band_between(ladder_band::band_pass, upper_inner, outer_upper);
    p.valid = positive(outer_lower) && positive(lower_inner) && positive(upper_inner) && positive(outer_upper) &&
              outer_lower < lower_inner && lower_inner <= upper_inner && upper_inner < outer_upper &&
              positive(p.first.w0) && positive(p.second.w0);
    return p;
}

std::vector<long double> shared_channel_edges(const diplexer_plan& p)
{
    std::vector<long double> at;
    if (!p.valid) return at;
    switch (p.kind) {
    case diplexer_kind::low_high:
        at.push_back(p.first.w0);
        break;
    case diplexer_kind::band_stop:
        if (same(p.first.bw, p.second.bw)) {
            at.push_back(p.first.lower());
            at.push_back(p.first.upper());
        }
        break;
    case diplexer_kind::band_band:
        if (same(p.first.upper(), p.second.lower())) at.push_back(p.first.upper());
        break;
    case diplexer_kind::three_channel:
        if (same(p.first.w0, p.third.lower())) at.push_back(p.first.w0);
        if (same(p.third.upper(), p.second.w0)) at.push_back(p.second.w0);
        break;
    default:
        break;
    }
    return at;
}

void take_channel_band(param& p, const channel_band& b)
{
    p.lopas = b.band == ladder_band::low_pass;
    p.hipas = b.band == ladder_band::high_pass;
    p.bpass = b.band == ladder_band::band_pass;
    p.bstop = b.band == ladder_band::band_stop;
    p.cutfr = static_cast<double>(b.w0);
    if (!p.bpass && !p.bstop) return;
    p.bw = static_cast<double>(b.bw);
    p.bw1 = static_cast<double>(b.lower());
    p.bw2 = static_cast<double>(b.upper());
}
