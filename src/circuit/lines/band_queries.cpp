// Small computations on a whole distributed filter that the layout, the exports and the
// realised-response readouts share: the -3 dB band of the realised response, a representative
// line length, the conductor-loss text of an export header, the equal-pair and held-stub
// tests, and the snapping of a permittivity to the nearest nominal value.

#include <algorithm>
#include <cmath>

#include "circuit/lines/line_controls.h"
#include "circuit/lines/line_models.h"
#include "circuit/lines/records.h"
#include "numeric/nearly_equal.h"
#include "platform/handler_guard.h"

line_window_hooks& line_controls()
{
    static line_window_hooks hooks;
    return hooks;
}

namespace {

constexpr int peak_points = 50;
constexpr int edge_points = 100;
constexpr long double edge_level = 0.7071L;

// Point i of n of the logarithmic sweep from f1 to f2.
long double sweep_point(long double f1, long double f2, int i, int n)
{
    return std::exp(std::log(f1) + i * (std::log(f2) - std::log(f1)) / n);
}

}  // namespace

bool transline::find_3db_band(long double& f_low, long double& f_high, long double& peak)
{
    byte_guard<flag> lossy(nores, flag{0});
    const long double fc = param.cutfr;
    const long double bw = param.bw;
    const bool special = (tsub.tsubtype == 4 || tsub.tsubtype == 5) && tsub.tsuber > 11.0L
                         && topology_kind != 0 && param.Tcoup;
    const long double c = bw / fc < 0.1999L ? 5.0L : 2.0L;
    const auto lower_bound = [&](long double share) {
        long double f = std::fmin(share * fc, std::fmax(fc - 2 * bw, param.bw1 / 2.0L));
        return special ? f * 0.75L : f;
    };
    long double f1 = lower_bound(0.9L);
    long double f2 = std::fmax(1.1L * fc, std::fmin(fc + c * bw, 1.85L * fc));
    if (special) {
        if (topology_kind == 1 || topology_kind == 4)
            f2 *= 0.8L;
        else if ((topology_kind == 2 || topology_kind == 5) && bw / fc < 0.4L)
            f2 *= 4.0L / 3.0L;
    }
    const auto magnitude = [&](long double f) { return abs(transfer_at(f)); };

    f_low = f_high = peak = c_0;
    for (long double share : {0.8L, 0.6L, 0.0L}) {
        peak = c_0;
        for (int i = 0; i <= peak_points; ++i)
            peak = std::fmax(peak, magnitude(sweep_point(f1, f2, i, peak_points)));
        if (peak == c_0) return false;
        for (int i = 0; i <= edge_points; ++i) {
            const long double f = sweep_point(f1, f2, i, edge_points);
            if (magnitude(f) / peak > edge_level) {
                if (i > 0) f_low = f;
                break;
            }
        }
        if (f_low != c_0 || share == c_0) break;
        f1 = lower_bound(share);
    }
    if (param.hipas) {
        f_high = c_0;
        return f_low > c_0;
    }
    for (long double t = 0.05L; f_high == c_0 && t < 0.2501L; t += 0.05L) {
        bool armed = false;
        for (int i = edge_points; i >= 0; --i) {
            const long double f = sweep_point(f1, f2, i, edge_points);
            const long double r = magnitude(f) / peak;
            if (r < t) armed = true;
            if (armed && r > edge_level) {
                if (i < edge_points) f_high = f;
                break;
            }
        }
    }
    return f_low != c_0 && f_high != c_0 && peak != c_0;
}

double transline::mean_length() const
{
    long double sum = c_0;
    int count = 0;
    if (topology_kind == 0) {
        for (int j = 0; j <= Ns && j < positions; ++j) {
            const tseg& g = seg[j];
            const bool wide_end = Ns >= 2 && (j == 0 || j == Ns) && g.seglseg && g.segWid > g.So
                                  && g.iport == 0;
            if (g.So != c_0 && !wide_end) {
                sum += g.So;
                ++count;
            }
            const tstub& s = stub[1][j];
            if (s.stubval && !s.stublump) {
                sum += s.stubSo;
                ++count;
            }
        }
    }
    long double mean = count > 0 ? sum / count : c_0;
    if (mean == c_0 && tsub.sqrt_er != c_0 && param.cutfr != 0.0)
        mean = (pi / 2) * light_speed / (tsub.sqrt_er * param.cutfr);
    return static_cast<double>(mean);
}

std::string transline::loss_text() const
{
    if (tsub.tsubrho <= c_0) return "Lossless";
    if (tsub.tsubrhosel < 1) return "Lossy";
    const TComboBox* choice = line_controls().Strip_Resis_Select;
    if (choice == nullptr || tsub.tsubrhosel >= choice->Items()->Count()) return "Lossy";
    std::string text = choice->Items()->Strings(tsub.tsubrhosel).substr(0, 199);
    const std::size_t colon = text.find(':', 1);
    if (colon != std::string::npos) text.resize(colon);
    return text;
}

bool transline::stub_pair_equal(int k, int row) const
{
    if (k < 0 || k >= Ns || k + 1 >= positions || row < 1 || row >= stub_rows) return false;
    const tstub& a = stub[row][k];
    const tstub& b = stub[row][k + 1];
    if (!a.stubval || !b.stubval) return false;
    const auto same = [](long double x, long double y) { return nearly_equal(x, y, 1e-6); };
    if (seg[k].So != c_0 || !same(a.stubWid, b.stubWid) || !same(a.stubSo, b.stubSo)
        || a.stublump != b.stublump || a.stubishape != b.stubishape
        || a.stublback != b.stublback)
        return false;
    // A short-circuited row-2 stub behind an open row-1 stub at k is the mirror of its pair.
    const tstub& first = stub[1][k];
    const bool mirrored = row == 2 && first.stubval && a.stublback && !first.stublback
                          && !first.stublshort && b.stublshort;
    if (a.stublshort != b.stublshort && !mirrored) return false;
    if (a.stublump && !same(a.stubsiz, b.stubsiz)) return false;
    if (a.stubishape != 0 && !same(a.stubradang, b.stubradang)) return false;
    return true;
}

bool transline::stubs_pairwise_equal() const
{
    if (tsub.tsubtype == 0 || topology_kind != 0 || Ns < 0) return false;
    const int last = std::min(Ns, positions - 1);
    bool any = false;
    for (int j = 0; j <= last; ++j) {
        if (seg[j].iport != 0 && seg[j].So > c_0) return false;
        any = any || stub[1][j].stubval;
    }
    if (!any) return true;
    for (int k = 0; k < last;) {
        if (!stub_pair_equal(k, 1) || !stub_pair_equal(k, 2)) return false;
        k += stub[1][k].stubval ? 2 : 1;
    }
    return true;
}

bool transline::has_flagged_stubs() const
{
    if (tsub.tsubtype == 0) return false;
    for (int j = 1; j <= Ns && j < positions; ++j) {
        const tstub& s = stub[1][j];
        if (s.stubval && (s.stublhSo || s.stublhWid)) return true;
    }
    return false;
}

long double nearest_discrete_value(double x, std::span<const double> nominal)
{
    if (nominal.empty()) return x;
    if (x <= nominal.front()) return nominal.front();
    if (x >= nominal.back()) return nominal.back();
    for (std::size_t i = 0; i + 1 < nominal.size(); ++i) {
        const double lo = nominal[i];
        const double hi = nominal[i + 1];
        if (lo < x && x < hi) return x - lo < hi - x ? lo : hi;
    }
    return x;
}
