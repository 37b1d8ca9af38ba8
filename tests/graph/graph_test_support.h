// Design-state guard and design set-ups for the tests of the analysis fills.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "approx/main_window_controls.h"
#include "design/axis_scaling.h"
#include "design/design_state.h"
#include "design/graph_records.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "graph/graph_links.h"
#include "numeric/notice.h"
#include "numeric/sections.h"

namespace graph_test {

// Everything the fills read or write, saved and put back (the transfer-function drivers the fills
// call re-derive the band edges and run the checks of the design entries).
class graph_guard {
public:
    graph_guard()
        : gs_(std::make_unique<poly2l>(::gs)), gz_(std::make_unique<poly2l>(::gz)),
          ro_(std::make_unique<poly2l>(::ro)), gsproto_(std::make_unique<poly2l>(::gsproto)),
          gsmp_(std::make_unique<polyml>(::gsmp)), gsms_(std::make_unique<polyml>(::gsms)),
          gzmp_(std::make_unique<polyml>(::gzmp)), gzms_(std::make_unique<polyml>(::gzms)),
          gzmplcl_(std::make_unique<polyml>(::gzmplcl)), robiq_(std::make_unique<polyml>(::robiq)),
          gzfir_(std::make_unique<polyL>(::gzfir)), rdata_(std::make_unique<polyL>(::Rdata)),
          hooks_(graph_hooks), controls_(main_controls)
    {
        save_scalars();
        graph_hooks = graph_links{};
        main_controls = main_window_controls{};
        layout_updating = 0;
        real_time_updates = auto_update = 0;
        logdef = lhz = 0;
        vsg_analysis = 0;
        implementation = implementation_flags{};
        lcsvdata = 0;
        itype = 2;
        Rdata.or = -1;
        Rdata.val = 0;
    }
    ~graph_guard()
    {
        ::gs = *gs_;
        ::gz = *gz_;
        ::ro = *ro_;
        ::gsproto = *gsproto_;
        ::gsmp = *gsmp_;
        ::gsms = *gsms_;
        ::gzmp = *gzmp_;
        ::gzms = *gzms_;
        ::gzmplcl = *gzmplcl_;
        ::robiq = *robiq_;
        ::gzfir = *gzfir_;
        ::Rdata = *rdata_;
        graph_hooks = hooks_;
        main_controls = controls_;
        restore_scalars();
    }
    graph_guard(const graph_guard&) = delete;
    graph_guard& operator=(const graph_guard&) = delete;

    RecordingNoticeSink notices;

private:
#define CALVERA_GRAPH_SCALARS(X)                                                                   \
    X(mint) X(maxt) X(minf) X(maxf) X(logdef) X(lhz) X(time_points) X(freq_points) X(vsg_analysis) \
    X(implementation) X(rgvalue) X(rlvalue) X(TRg) X(TRl) X(layout_updating) X(real_time_updates)  \
    X(auto_update) X(lcsvdata) X(itype) X(timefrez) X(freqfrez) X(rofreqfrez) X(planefrez)         \
    X(planezfrez) X(update_gs_copies) X(update_gz_copies) X(cutfr) X(bw) X(bw1) X(bw2) X(entered_centre) X(ntpass) \
    X(spec_checked) X(notice_shown) X(pass_frequency_entered) X(norder) X(dbcut)
#define CALVERA_DECLARE(name) decltype(::name) name##_{};
    CALVERA_GRAPH_SCALARS(CALVERA_DECLARE)
#undef CALVERA_DECLARE
    void save_scalars()
    {
#define CALVERA_SAVE(name) name##_ = ::name;
        CALVERA_GRAPH_SCALARS(CALVERA_SAVE)
#undef CALVERA_SAVE
    }
    void restore_scalars()
    {
#define CALVERA_RESTORE(name) ::name = name##_;
        CALVERA_GRAPH_SCALARS(CALVERA_RESTORE)
#undef CALVERA_RESTORE
    }
    std::unique_ptr<poly2l> gs_, gz_, ro_, gsproto_;
    std::unique_ptr<polyml> gsmp_, gsms_, gzmp_, gzms_, gzmplcl_, robiq_;
    std::unique_ptr<polyL> gzfir_, rdata_;
    graph_links hooks_;
    main_window_controls controls_;
};

inline polyl poly_of(const std::vector<double>& co)
{
    polyl p;
    p.or = static_cast<int>(co.size()) - 1;
    for (std::size_t i = 0; i < co.size(); ++i) p.co[i] = co[i];
    return p;
}

// G(s) = num/den (constant term first) as the continuous driver leaves it: the whole function,
// its cascade and its parallel form, valid, with the cut-off w0 in its param block.
inline void load_continuous(const std::vector<double>& num, const std::vector<double>& den, double w0)
{
    gs = poly2l(poly_of(num), poly_of(den));
    gs.val = 1;
    gs.param.cutfr = w0;
    // The design entries it was made for, as the frequency edits store them: the driver the
    // fills call derives the band from them and checks them.
    cutfr = w0;
    pass_frequency_entered = 1;
    norder = static_cast<std::int32_t>(den.size()) - 1;
    dbcut = -3.0103;
    gsmp = to_sections(gs);
    gsms = to_parallel(gsmp, gs);
    gsmp.val = gsms.val = 1;
}

// G(z) = num/den (in z, constant term first) with the sample interval ts, as the discrete driver
// leaves a bilinear design: whole function, cascade and parallel form.
inline void load_discrete(const std::vector<double>& num, const std::vector<double>& den, double ts, double w0)
{
    gz = poly2l(poly_of(num), poly_of(den));
    gz.val = 1;
    gz.param = param();
    gz.param.tn = ts;
    gz.param.cutfr = w0;
    gz.param.bilin = 1;
    gzmp = to_sections(gz);
    gzms = to_parallel(gzmp, gz);
    gzmp.val = gzms.val = 1;
}

inline std::unique_ptr<data> fresh_record() { return std::make_unique<data>(); }

// A fresh record filled by `fill` after the graph range Mint .. Maxt (and, for the continuous
// fill, the point count) was set.
template <class Fill>
std::unique_ptr<data> time_fill(Fill fill, double t0, double t1, int points = 300)
{
    mint = t0;
    maxt = t1;
    time_points = points;
    auto r = fresh_record();
    fill(*r);
    return r;
}

inline double peak_of(const std::vector<double>& v)
{
    double m = 0;
    for (double x : v) m = std::max(m, std::fabs(x));
    return m;
}

// A simulated step (time points ascending, values), linear between its points, 0 before its
// first and held after its last, read at x + shift (a trace that lags by shift), smoothed by a Gaussian of deviation sigma (the
// band limit of the inverse-transform time fill): the trapezoid rule over +-6 sigma in 120
// panels, normalised by the weights' sum.
inline double smoothed_trace(const std::vector<double>& t, const std::vector<double>& v, double sigma, double x,
                             double shift = 0)
{
    auto at = [&](double y) {
        if (t.empty() || y <= t.front()) return 0.0;
        const auto it = std::lower_bound(t.begin(), t.end(), y);
        if (it == t.end()) return v.back();
        const std::size_t i = static_cast<std::size_t>(it - t.begin());
        const double u = (y - t[i - 1]) / (t[i] - t[i - 1]);
        return (1 - u) * v[i - 1] + u * v[i];
    };
    const int m = 120;
    const double h = 12 * sigma / m;
    double sum = 0, weight = 0;
    for (int i = 0; i <= m; ++i) {
        const double u = -6 * sigma + i * h;
        const double g = std::exp(-u * u / (2 * sigma * sigma)) * (i == 0 || i == m ? 0.5 : 1.0);
        sum += g * at(x - u + shift);
        weight += g;
    }
    return sum / weight;
}

}  // namespace graph_test
