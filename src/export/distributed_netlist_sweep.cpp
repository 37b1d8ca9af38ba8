// The frequency sweep of a distributed filter whose curve ranges set the netlist's plot limits,
// and the time fill that computes nothing.

#include <algorithm>
#include <cmath>
#include <ctime>

#include "design/graph_records.h"
#include "export/distributed_netlist.h"
#include "numeric/complexl.h"
#include "numeric/guarded.h"
#include "numeric/time_stamp.h"

namespace {

constexpr long double pi_l = 3.141592653589793238462643383279502884L;

void copy_text(char* field, std::size_t size, const char* text)
{
    transline::set_text(field, static_cast<int>(size), text);
}

}  // namespace

void compute_distributed_freq_response(transline& line, transline& partner1, transline& partner2,
                                       const distributed_netlist_range& range, data& record)
{
    const bool rejected = range.range_rejected
                              ? range.range_rejected()
                              : (range.log && range.Minf <= 0) || range.Minf >= range.Maxf;
    if (rejected) {
        record.val = 0;
        return;
    }
    copy_text(record.timestamp, sizeof record.timestamp, transfer_time_stamp(transfer_time_now()).c_str());
    if (record.val) return;

    record.ny = 7;
    // The curves hold 5001 values: the count is kept to 1 .. 5000.
    const int N = std::clamp(range.layout_style != 0 ? range.multi_points : range.freq_points, 1,
                             data::curve_points - 1);
    record.npts = N;
    const long double k = (range.hertz && !range.log) ? 2.0L * pi_l : 1.0L;
    record.xmin = static_cast<double>(range.Minf / k);
    record.xmax = static_cast<double>(range.Maxf / k);
    const long double a = range.log ? std::log(static_cast<long double>(record.xmin)) : 0.0L;
    const long double b = range.log ? std::log(static_cast<long double>(record.xmax)) : 0.0L;
    record.lxmin = static_cast<double>(a);
    record.lxmax = static_cast<double>(b);
    for (int c = 0; c < 7; ++c) {
        record.ymin[c] = 1e300;
        record.ymax[c] = -1e300;
        record.yminset[c] = record.ymaxset[c] = range.frozen ? 1 : 0;
    }
    record.divset = range.frozen ? 1 : 0;

    const bool neighbour = range.layout_style != 0 && (line.tsub.tsubtype == 4 || line.tsub.tsubtype == 5);
    const long double xmax = record.xmax;
    long double previous_angle = 0.0L, previous_w = 0.0L, r = 0.0L;
    constexpr long double deg = 180.0L / pi_l;
    for (int i = 0; i <= N; ++i) {
        const long double w = range.log
                                  ? expl_clamped(a + i * (b - a) / N)
                                  : (static_cast<long double>(record.xmin) +
                                     i * (xmax - static_cast<long double>(record.xmin)) / N) * k;
        const long double w0 = w == 0 ? 1e-4L * xmax : w;
        const complexl h0 = line.transfer_with_partners_at(partner1, partner2, w0);
        const polarl p0 = to_polarl(h0);
        long double phi1;
        if (neighbour && i > 0) {
            phi1 = previous_angle;
        } else {
            const long double w1 = w == 0 ? 1.0001e-4L * xmax : 1.0001L * w;
            phi1 = to_polarl(line.transfer_with_partners_at(partner1, partner2, w1)).angle;
        }
        const double values[7] = {static_cast<double>(db20(p0.magnitude)),
                                  static_cast<double>(p0.angle * deg),
                                  0.0,
                                  static_cast<double>(p0.magnitude),
                                  static_cast<double>(p0.angle),
                                  static_cast<double>(h0.re),
                                  static_cast<double>(h0.im)};
        long double d = p0.angle - phi1;
        if (d >= 1.5L * pi_l) d -= 2.0L * pi_l;
        else if (d <= -1.5L * pi_l) d += 2.0L * pi_l;
        else if (d >= 0.5L * pi_l) d -= pi_l;
        else if (d <= -0.5L * pi_l) d += pi_l;
        long double delay;
        if (neighbour && i > 0) delay = d / (previous_w - w);
        else delay = w == 0 ? d / (1e-8L * xmax) : d / (1e-4L * w);
        if (i > 0 && std::fabs(std::fabs(delay) - r) > 50.0L * r) delay = r;
        r = std::max(w == 0 ? 1.0L : 1.0L / w, std::fabs(delay));
        if (neighbour) {
            previous_angle = p0.angle;
            previous_w = w;
        }
        for (int c = 0; c < 7; ++c) {
            const double y = c == 2 ? static_cast<double>(delay) : values[c];
            record.y[c][i] = y;
            record.ymin[c] = std::min(record.ymin[c], y);
            record.ymax[c] = std::max(record.ymax[c], y);
        }
        record.ymin[0] = std::max(record.ymin[0], -200.0);
        record.ymax[0] = std::max(record.ymax[0], -190.0);
    }

    copy_text(record.xtitle, sizeof record.xtitle, range.hertz ? "Frequency (Hz)" : "Frequency (Rad/Sec)");
    static const char* const plain[5] = {"Magnitude (dB)", "Phase (Deg)", "Group Delay (Sec)", "Magnitude",
                                         "Phase (Rad)"};
    static const char* const channel[3][5] = {
        {"Magnitude Lo (dB)", "Phase Lo (Deg)", "Group Delay Lo (Sec)", "Magnitude Lo", "Phase Lo (Rad)"},
        {"Magnitude Hi (dB)", "Phase Hi (Deg)", "Group Delay Hi (Sec)", "Magnitude Hi", "Phase Hi (Rad)"},
        {"Magnitude Mid (dB)", "Phase Mid (Deg)", "Group Delay Mid (Sec)", "Magnitude Mid", "Phase Mid (Rad)"}};
    const char* const* titles = nullptr;
    if (!line.param.diplex && !line.param.diplex2) titles = plain;
    else if (line.index >= 1 && line.index <= 3) titles = channel[line.index - 1];
    if (titles)
        for (int c = 0; c < 5; ++c) copy_text(record.ytitle[c], data::title_size, titles[c]);
    copy_text(record.ytitle[5], data::title_size, "Real");
    copy_text(record.ytitle[6], data::title_size, "Imag");
    copy_text(record.caption, data::title_size, "Distributed Filter Frequency Response");
    copy_text(record.note1, data::note_size, line.Annote1);
    copy_text(record.note2, data::note_size, line.Annote2);
    record.ny = 5;
    record.param = line.param;
    record.param.lhz = range.hertz ? 1 : 0;
    record.param.logdef = range.log ? 1 : 0;
    record.type = data::frequency;
    record.val = 1;
}

void fill_distributed_time_plot_data(transline&, transline&, transline&, data&) {}
