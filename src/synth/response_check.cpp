#include "synth/response_check.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <limits>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "approx/pass_edge_level.h"
#include "circuit/open_load.h"
#include "circuit/termination_tables.h"
#include "numeric/number_text.h"
#include "numeric/complexl.h"
#include "numeric/polyml.h"

namespace {

bool positive_finite(long double v)
{
    return std::isfinite(v) && v > 0.0L;
}

// The ladder's frequency (rad/s) of the prototype frequency x >= 0; band classes give the
// image above the centre (upper = true) or below it. Infinity for the image of x = 0 in a high
// pass (and of x = 0 above the centre of a band stop).
long double ladder_frequency(const ladder_reference& ref, long double x, bool upper)
{
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double w0 = ref.w0;
    const long double B = ref.bw;
    switch (ref.band) {
    case ladder_band::low_pass:
        return x * w0;
    case ladder_band::high_pass:
        return x == 0.0L ? inf : w0 / x;
    case ladder_band::band_pass: {
        // x = (w^2 - w0^2) / (w B)
        const long double r = std::sqrt(x * x * B * B + 4.0L * w0 * w0);
        return upper ? (x * B + r) / 2.0L : (r - x * B) / 2.0L;
    }
    case ladder_band::band_stop: {
        // x = w B / (w0^2 - w^2): below the centre for x > 0, above it for -x.
        if (x == 0.0L) return upper ? inf : 0.0L;
        const long double r = std::sqrt(B * B + 4.0L * x * x * w0 * w0);
        return upper ? (B + r) / (2.0L * x) : (r - B) / (2.0L * x);
    }
    case ladder_band::direct:
        return x;
    }
    return x * w0;
}

// The prototype's complex frequency at the ladder's image of x (see ladder_frequency): j x, or
// -j x where the class transformation reverses the axis (a high pass; the lower image of a band
// pass, the upper one of a band stop).
complexl prototype_point(const ladder_reference& ref, long double x, bool upper)
{
    const bool reversed = ref.band == ladder_band::high_pass || (ref.band == ladder_band::band_pass && !upper) ||
                          (ref.band == ladder_band::band_stop && upper);
    return complexl(0.0L, reversed ? -x : x);
}

// The all-pass sections' transfer at j w (see ladder_reference::allpass).
complexl allpass_at(const rootl& zeros, long double w)
{
    const complexl s(0.0L, w);
    complexl h(1.0L, 0.0L);
    for (int i = 1; i <= zeros.or; ++i) {
        const complexl z = zeros.root[i];
        if (z.im == 0.0L) {
            h = h * (s - z) / (s + z);
        } else {
            const complexl zc(z.re, -z.im);
            h = h * (s - z) * (s - zc) / ((s + z) * (s + zc));
        }
    }
    return h;
}

// The ladder frequencies of a `direct` check (see ladder_reference).
std::vector<long double> direct_samples(const ladder_reference& ref)
{
    std::vector<long double> w;
    const long double r = std::sqrt(ref.bw * ref.bw + 4.0L * ref.w0 * ref.w0);
    const long double lo = (r - ref.bw) / 2.0L, hi = (r + ref.bw) / 2.0L;
    if (!(lo > 0.0L) || !(hi > lo) || !std::isfinite(hi)) return w;
    const long double a = std::log(lo / 8.0L), b = std::log(hi * 8.0L);
    constexpr int steps = 60;
    for (int k = 0; k <= steps; ++k) w.push_back(std::exp(a + (b - a) * k / steps));
    // The band itself more densely: the pass band and its edges.
    for (int k = 0; k <= 24; ++k) w.push_back(lo + (hi - lo) * k / 24.0L);
    if (ref.design != nullptr && ref.design->num.or >= 1) {
        const rootl z = ref.design->num.roots();
        for (int i = 1; i <= z.or; ++i) {
            const complexl q = z.root[i];
            if (std::fabs(q.re) <= 1e-9L * std::fabs(q.im) && q.im > 0.0L && std::isfinite(q.im))
                w.push_back(1.01L * q.im);
        }
    }
    return w;
}

// The prototype frequencies of the check: pass band, the edge, the transition and the far stop
// band, and beside each transmission zero on the imaginary axis (one per cent above it: there
// |G| is small but well defined, and a ladder whose notch sits elsewhere misses it by far more
// than rounding).
std::vector<long double> prototype_samples(const ladder_reference& ref)
{
    std::vector<long double> x{0.0L, 0.25L, 0.5L, 0.75L, 0.9L, 0.97L, 1.0L, 1.03L, 1.1L, 1.4L, 2.0L, 4.0L, 10.0L, 100.0L};
    if (ref.zeros != nullptr)
        for (int i = 1; i <= ref.zeros->or; ++i) {
            const complexl z = ref.zeros->root[i];
            if (z.re == 0.0L && z.im > 0.0L && std::isfinite(z.im)) x.push_back(1.01L * z.im);
        }
    return x;
}

}  // namespace

long double ladder_check_bound(int order)
{
    const long double units = std::ldexp(std::numeric_limits<long double>::epsilon(), 3 * std::max(order, 1) + 6);
    return std::clamp(units, 1e-4L, 1e-2L);
}

bool ladder_elements_implementable(const circuit& c)
{
    return unbuildable_element_reason(c) == nullptr;
}

const char* unbuildable_element_reason(const circuit& c)
{
    const char* not_a_number = "An Element Value Is Not a Number";
    if (c.nele < 1) return nullptr;
    const int n = std::min<int>(c.nele, circuit::max_elements);
    for (int i = 1; i <= n; ++i) {
        if (c.typ[i] == circuit::compound) {
            if (!std::isfinite(c.tl[i]) || !std::isfinite(c.tc[i])) return not_a_number;
            if (c.ltank2[i] && (!std::isfinite(c.tl2[i]) || !std::isfinite(c.tc2[i]))) return not_a_number;
        } else if (c.typ[i] == circuit::capacitor || c.typ[i] == circuit::inductor ||
                   c.typ[i] == circuit::resistor || c.typ[i] == circuit::merged) {
            if (!std::isfinite(c.siz[i])) return not_a_number;
            if (c.typ[i] == circuit::capacitor && !(c.siz[i] > 0.0L)) return "A Capacitor Comes Out Negative";
            if (c.typ[i] == circuit::inductor && !(c.siz[i] > 0.0L)) return "An Inductor Comes Out Negative";
        }
        if (c.lpas[i] && (c.pastyp[i] == circuit::capacitor || c.pastyp[i] == circuit::inductor) &&
            !std::isfinite(c.passiz[i]))
            return not_a_number;
    }
    return nullptr;
}

long double ladder_response_misfit(const circuit& c, const ladder_reference& ref)
{
    const long double inf = std::numeric_limits<long double>::infinity();
    if (ref.band == ladder_band::direct ? ref.design == nullptr : ref.prototype == nullptr) return inf;
    circuit a = c;
    a.nores = 1;
    // With all-pass sections the samples are complex (`got` and `want` the values, their sizes
    // compared as before otherwise: the imaginary parts stay 0).
    const bool phase = ref.allpass != nullptr && ref.allpass->or > 0;
    struct sample {
        complexl got, want;
    };
    const auto value = [&](const complexl& v) { return phase ? v : complexl(abs(v), 0.0L); };
    const auto sections = [&](long double w) { return phase ? allpass_at(*ref.allpass, w) : complexl(1.0L, 0.0L); };
    std::vector<sample> s;
    const bool two_images = ref.band == ladder_band::band_pass || ref.band == ladder_band::band_stop;
    if (ref.band == ladder_band::direct)
        for (long double w : direct_samples(ref))
            s.push_back({value(a.transfer_at(w)), phase ? ref.design->evaluate(complexl(0.0L, w)) * sections(w)
                                                        : complexl(ref.design->magnitude(complexl(0.0L, w)), 0.0L)});
    for (long double x : ref.band == ladder_band::direct ? std::vector<long double>{} : prototype_samples(ref)) {
        for (bool upper : {true, false}) {
            if (!upper && !two_images) break;
            const long double w = ladder_frequency(ref, x, upper);
            if (!(w > 0.0L) || !std::isfinite(w)) continue;
            complexl want;
            if (phase) {
                const complexl p = prototype_point(ref, x, upper);
                want = (ref.cascade != nullptr ? ref.cascade->evaluate(p) : ref.prototype->evaluate(p)) * sections(w);
            } else {
                want = complexl(ref.cascade != nullptr ? ref.cascade->magnitude(complexl(0.0L, x))
                                                       : ref.prototype->magnitude(complexl(0.0L, x)),
                                0.0L);
            }
            s.push_back({value(a.transfer_at(w)), want});
        }
    }
    if (s.empty()) return inf;
    const auto ref_sample = std::max_element(s.begin(), s.end(), [](const sample& p, const sample& q) {
        return abs(p.want) < abs(q.want);
    });
    const long double want_ref = abs(ref_sample->want);
    if (!positive_finite(abs(ref_sample->got)) || !positive_finite(want_ref)) return inf;
    const complexl level = ref_sample->got / ref_sample->want;
    // Relative misfit down to 1e-12 of the largest value; below it (the far stop band of high
    // orders) an absolute one at that floor.
    const long double floor = 1e-12L * want_ref;
    long double worst = 0;
    for (const sample& p : s) {
        const long double e = abs(p.got / level - p.want) / std::max(abs(p.want), floor);
        if (!std::isfinite(e)) return inf;
        worst = std::max(worst, e);
    }
    return worst;
}

void drive_from_ideal_source(circuit& c)
{
    const bool series_first = c.ori[1] == circuit::series;
    c.rg = series_first ? 0.0L : 1e30L;
    c.src = series_first ? 'V' : 'I';
}

void analyse_alone(circuit& c)
{
    c.param.diplex = 0;
    c.param.diplex2 = 0;
}

long double closing_check_misfit(const circuit& c, const ladder_reference& ref)
{
    circuit a = c;
    if (a.rg > 0.0L)
        a.src = 'V';
    else
        drive_from_ideal_source(a);
    analyse_alone(a);
    return ladder_response_misfit(a, ref);
}

ladder_verdict check_ladder(const circuit& c, const ladder_reference& ref)
{
    if (!ladder_elements_implementable(c)) return ladder_verdict::not_implementable;
    if (!(ladder_response_misfit(c, ref) <= ladder_check_bound(ref.order))) return ladder_verdict::other_response;
    return ladder_verdict::realises;
}

namespace {

// The channel's transfer with the partner at the common port, from a voltage source rs, in dB
// relative to the matched divider.
long double joined_db(const circuit& channel, const circuit& partner, long double w, long double rs)
{
    circuit a = channel;
    circuit p = partner;
    for (circuit* c : {&a, &p}) {
        c->nores = 1;
        c->param.diplex = 1;
        c->param.diplex2 = 0;
        c->param.dipmid = 0;
    }
    a.rg = rs;
    a.src = 'V';
    const long double rl = a.rl;
    const long double t = abs(a.transfer_with_partners_at(&p, nullptr, w)) * (rs + rl) / rl;
    return 20.0L * std::log10(std::max(t, 1e-300L));
}

// The channel alone, from an ideal source, in dB.
long double alone_db(const circuit& channel, long double w)
{
    circuit a = channel;
    a.nores = 1;
    analyse_alone(a);
    drive_from_ideal_source(a);
    return 20.0L * std::log10(std::max(abs(a.transfer_at(w)), 1e-300L));
}

}  // namespace

diplexer_fit diplexer_joint_fit(const circuit& low, const circuit& high, long double crossover, long double rs)
{
    diplexer_fit f;
    const long double l0 = joined_db(low, high, crossover, rs);
    const long double h0 = joined_db(high, low, crossover, rs);
    f.crossover_gap_db = std::fabs(l0 - h0);
    f.crossover_db = std::min(l0, h0);
    for (long double x : {0.1L, 0.25L, 0.5L, 2.0L, 4.0L, 10.0L}) {
        const long double w = x * crossover;
        for (const auto& [c, p] : {std::pair<const circuit*, const circuit*>{&low, &high}, {&high, &low}}) {
            const long double e = std::fabs(joined_db(*c, *p, w, rs) - alone_db(*c, w));
            f.worst_db = std::isfinite(e) ? std::max(f.worst_db, e) : std::numeric_limits<long double>::infinity();
        }
    }
    if (!std::isfinite(l0) || !std::isfinite(h0)) f.crossover_gap_db = std::numeric_limits<long double>::infinity();
    return f;
}

bool diplexer_joint_meets(const diplexer_fit& f)
{
    return f.crossover_gap_db <= 0.05L && f.crossover_db >= -4.5L && f.crossover_db <= -2.5L && f.worst_db <= 1.0L;
}

namespace {

// Channel k of two or three joined at the common port (a triplexer's middle channel is the third),
// from a voltage source rs, in dB relative to the matched divider.
long double joined_among_db(const std::vector<joined_channel>& ch, std::size_t k, long double w, long double rs)
{
    if (ch.size() == 2) return joined_db(*ch[k].ladder, *ch[1 - k].ladder, w, rs);
    const std::size_t order[3] = {k, (k + 1) % 3, (k + 2) % 3};
    circuit c[3] = {*ch[order[0]].ladder, *ch[order[1]].ladder, *ch[order[2]].ladder};
    for (int i = 0; i < 3; ++i) {
        c[i].nores = 1;
        c[i].param.diplex = 0;
        c[i].param.diplex2 = 1;
        c[i].param.dipmid = order[i] == 2 ? 1 : 0;
    }
    c[0].rg = rs;
    c[0].src = 'V';
    const long double rl = c[0].rl;
    const long double t = abs(c[0].transfer_with_partners_at(&c[1], &c[2], w)) * (rs + rl) / rl;
    return 20.0L * std::log10(std::max(t, 1e-300L));
}

}  // namespace

diplexer_band_fit diplexer_band_joint_fit(const circuit& first, const ladder_reference& first_band,
                                          const circuit& second, const ladder_reference& second_band,
                                          const std::vector<long double>& shared_edges, long double rs)
{
    return diplexer_channels_joint_fit({{&first, first_band}, {&second, second_band}}, shared_edges, rs);
}

diplexer_band_fit diplexer_channels_joint_fit(const std::vector<joined_channel>& channels,
                                              const std::vector<long double>& shared_edges, long double rs)
{
    const long double inf = std::numeric_limits<long double>::infinity();
    diplexer_band_fit f;
    if (channels.size() != 2 && channels.size() != 3) {
        f.worst_db = inf;
        return f;
    }
    auto worse = [&f, inf](long double e) { f.worst_db = std::isfinite(e) ? std::max(f.worst_db, e) : inf; };
    for (std::size_t k = 0; k < channels.size(); ++k)
        for (long double x : {0.1L, 0.4L, 0.7L})
            for (bool upper : {true, false}) {
                const long double w = ladder_frequency(channels[k].band, x, upper);
                if (!(w > 0.0L) || !std::isfinite(w)) continue;
                worse(std::fabs(joined_among_db(channels, k, w, rs) - alone_db(*channels[k].ladder, w)));
            }
    f.crossings = !shared_edges.empty();
    f.crossing_low_db = inf;
    f.crossing_high_db = -inf;
    for (long double w : shared_edges) {
        std::vector<long double> level;
        for (std::size_t k = 0; k < channels.size(); ++k) level.push_back(joined_among_db(channels, k, w, rs));
        std::sort(level.begin(), level.end(), std::greater<long double>());
        const long double a = level[0], b = level[1];
        f.crossing_gap_db = std::isfinite(a) && std::isfinite(b) ? std::max(f.crossing_gap_db, std::fabs(a - b)) : inf;
        f.crossing_low_db = std::min({f.crossing_low_db, a, b});
        f.crossing_high_db = std::max({f.crossing_high_db, a, b});
    }
    return f;
}

bool diplexer_band_joint_meets(const diplexer_band_fit& f)
{
    if (!(f.worst_db <= 1.0L)) return false;
    if (!f.crossings) return true;
    return f.crossing_gap_db <= 0.05L && f.crossing_low_db >= -4.5L && f.crossing_high_db <= -2.5L;
}

namespace {
long double transducer_gain(const circuit& c, long double w);

// The form's response at w that its fit reads: |S21| between its terminations when it is held
// at the design's own level (a source and a load of positive resistance), else the magnitude of
// its transfer.
long double form_level_at(const circuit& a, long double w, bool s21)
{
    return s21 ? std::sqrt(transducer_gain(a, w)) : abs(a.transfer_at(w));
}

bool held_by_s21(const circuit& a, long double centre_s21)
{
    // The open load, as a design holds it (the source times 1e15), is no termination to hold a
    // level between: the one open-load rule says which loads are.
    return centre_s21 > 0.0L && std::isfinite(centre_s21) && a.rg > 0.0L && a.rl > 0.0L &&
           !calvera::loads::taken_as_open_load(a.rg, a.rl);
}
}  // namespace

pass_band_fit band_pass_pass_band_fit(const circuit& c, const ladder_reference& ref, long double centre_s21)
{
    const long double inf = std::numeric_limits<long double>::infinity();
    pass_band_fit f;
    f.inside_db = f.edge_db = inf;
    f.inside_at = f.edge_at = ref.w0;
    if (ref.prototype == nullptr || ref.band != ladder_band::band_pass) return f;
    circuit a = c;
    a.nores = 1;
    const bool s21 = held_by_s21(a, centre_s21);
    struct sample {
        long double x, w, got, want;
    };
    std::vector<sample> s;
    for (long double x : {0.0L, 0.25L, 0.5L, 0.75L, 0.9L, 1.0L}) {
        const long double want = ref.prototype->magnitude(complexl(0.0L, x));
        for (bool upper : {true, false}) {
            const long double w = ladder_frequency(ref, x, upper);
            if (!(w > 0.0L) || !std::isfinite(w)) continue;
            s.push_back({x, w, form_level_at(a, w, s21), want});
            if (x == 0.0L) break;
        }
    }
    if (s.empty() || !positive_finite(s.front().got) || !positive_finite(s.front().want)) return f;
    const long double level = (s21 ? centre_s21 : s.front().got) / s.front().want;
    f.inside_db = f.edge_db = 0;
    for (const sample& p : s) {
        const long double got = p.got / level;
        const long double miss = positive_finite(got) && positive_finite(p.want)
                                     ? std::fabs(20.0L * std::log10(got / p.want))
                                     : inf;
        long double& worst = p.x == 1.0L ? f.edge_db : f.inside_db;
        long double& at = p.x == 1.0L ? f.edge_at : f.inside_at;
        if (!(miss <= worst)) {
            worst = miss;
            at = p.w;
        }
    }
    return f;
}

band_edge_levels band_pass_edge_levels(const circuit& c, const ladder_reference& ref, long double centre_s21)
{
    band_edge_levels e;
    if (ref.prototype == nullptr || ref.band != ladder_band::band_pass) return e;
    const auto want = [&ref](long double x) { return ref.prototype->magnitude(complexl(0.0L, x)); };
    // The design's peak over its pass band: fine samples, refined about the largest by golden
    // sections (a ripple crest is flat, so the refinement settles it to the last digits).
    constexpr int samples = 400;
    long double peak_x = 0, peak = want(0.0L);
    for (int i = 1; i <= samples; ++i) {
        const long double x = static_cast<long double>(i) / samples;
        const long double m = want(x);
        if (m > peak) {
            peak = m;
            peak_x = x;
        }
    }
    {
        long double a = std::max(0.0L, peak_x - 1.0L / samples), b = std::min(1.0L, peak_x + 1.0L / samples);
        const long double r = (std::sqrt(5.0L) - 1.0L) / 2.0L;
        for (int k = 0; k < 80; ++k) {
            const long double u = b - r * (b - a), v = a + r * (b - a);
            if (want(u) > want(v))
                b = v;
            else
                a = u;
        }
        peak = std::max(peak, want((a + b) / 2.0L));
    }
    circuit a = c;
    a.nores = 1;
    const long double w0 = ladder_frequency(ref, 0.0L, true);
    const long double wl = ladder_frequency(ref, 1.0L, false);
    const long double wu = ladder_frequency(ref, 1.0L, true);
    for (long double w : {w0, wl, wu})
        if (!(w > 0.0L) || !std::isfinite(w)) return e;
    const bool s21 = held_by_s21(a, centre_s21);
    const long double centre = form_level_at(a, w0, s21), lower = form_level_at(a, wl, s21),
                      upper = form_level_at(a, wu, s21);
    const long double want0 = want(0.0L), want1 = want(1.0L);
    for (long double m : {centre, lower, upper, want0, want1, peak})
        if (!positive_finite(m)) return e;
    // Held at the design's level, the form's |S21| is stated as it is; fitted at the centre, its
    // level and the design's are stated against the design's peak.
    const long double level = (s21 ? centre_s21 : centre) / want0;
    const long double reference = s21 ? 1.0L : level * peak;
    e.lower_db = 20.0L * std::log10(lower / reference);
    e.upper_db = 20.0L * std::log10(upper / reference);
    e.designed_db = 20.0L * std::log10(level * want1 / reference);
    e.valid = std::isfinite(e.lower_db) && std::isfinite(e.upper_db) && std::isfinite(e.designed_db);
    return e;
}

long double band_pass_centre_s21(const circuit& c, const ladder_reference& ref)
{
    if (ref.band != ladder_band::band_pass || !c.val || c.nele < 1) return 0;
    circuit a = c;
    a.nores = 1;
    analyse_alone(a);
    if (!held_by_s21(a, 1.0L)) return 0;
    const long double w0 = ladder_frequency(ref, 0.0L, true);
    if (!(w0 > 0.0L) || !std::isfinite(w0)) return 0;
    const long double g = form_level_at(a, w0, true);
    return positive_finite(g) ? g : 0.0L;
}

bool pass_band_meets(const pass_band_fit& f)
{
    return f.inside_db <= pass_band_inside_tolerance_db && f.edge_db <= pass_band_edge_tolerance_db;
}

namespace {

// The transducer gain at w of a load voltage or current H between the source zs and the load zl
// the analysis used: the power into the load's resistive part over the power the source makes
// available (under an ideal source: per unit source voltage or current).
long double transducer_gain(complexl H, complexl zs, complexl zl, char src)
{
    const long double h2 = H.re * H.re + H.im * H.im;
    const long double zl2 = zl.re * zl.re + zl.im * zl.im;
    const long double zs2 = zs.re * zs.re + zs.im * zs.im;
    const bool ideal = !(zs.re > 0.0L);
    if (src == 'I') {
        // Load current over source current; a Norton source makes |Is Zs|^2 / (4 Re Zs) available.
        return ideal ? h2 * zl.re : 4.0L * zs.re * zl.re * h2 / zs2;
    }
    // Load voltage over source voltage; a Thevenin source makes |Vs|^2 / (4 Re Zs) available.
    return ideal ? h2 * zl.re / zl2 : 4.0L * zs.re * zl.re * h2 / zl2;
}

// The transducer gain of the circuit at w between the terminations its analysis uses.
long double transducer_gain(const circuit& c, long double w)
{
    return transducer_gain(c.transfer_at(w), c.analysed_source_at(w), c.analysed_load_at(w), c.src);
}

// The span (rad/s) over which every table the circuit's analysis reads holds rows; the whole
// axis without one.
struct termination_span {
    long double lo = 0;
    long double hi = std::numeric_limits<long double>::infinity();
};
termination_span analysed_table_span(const circuit& c)
{
    termination_span span;
    for (bool source : {true, false}) {
        const bool read = c.lzmode != 0 || (c.nores == 0 && (source ? c.ntabzs : c.ntabzl) >= 0);
        if (!read) continue;
        const termination_table_view t = termination_side(c, source);
        if (t.count < 0) continue;
        const auto [lo, hi] = std::minmax_element(t.freq, t.freq + t.count + 1);
        span.lo = std::max(span.lo, *lo);
        span.hi = std::min(span.hi, *hi);
    }
    return span;
}

using gain_at = std::function<long double(long double)>;

// The fit of `shown` against `designed` (transducer gains at w) on the band of `ref`, the stop
// band inside `span` (see complex_termination_fit).
termination_fit fit_between_tables(const gain_at& shown, const gain_at& designed, termination_span span,
                                   const ladder_reference& ref)
{
    const long double inf = std::numeric_limits<long double>::infinity();
    termination_fit f{inf, ref.w0};
    struct sample {
        long double w, got, want;
    };
    std::vector<sample> s;
    const bool two_images = ref.band == ladder_band::band_pass || ref.band == ladder_band::band_stop;
    if (ref.band == ladder_band::direct)
        for (long double w : direct_samples(ref)) s.push_back({w, shown(w), designed(w)});
    for (int k = 1; k <= 20 && ref.band != ladder_band::direct; ++k) {
        const long double x = 0.05L * k;
        for (bool upper : {true, false}) {
            if (!upper && !two_images) break;
            const long double w = ladder_frequency(ref, x, upper);
            if (!(w > 0.0L) || !std::isfinite(w)) continue;
            s.push_back({w, shown(w), designed(w)});
        }
    }
    long double peak = 0;
    for (const sample& p : s) {
        if (!positive_finite(p.want)) return f;
        peak = std::max(peak, p.want);
    }
    if (s.empty()) return f;
    f.span_lo = span.lo;
    f.span_hi = span.hi;
    const auto beyond = [&span](long double w) { return !(span.lo <= w && w <= span.hi); };
    const long double floor = peak * std::pow(10.0L, -0.35L);
    f.worst_db = 0;
    for (const sample& p : s) {
        if (p.want < floor) continue;
        if (beyond(p.w)) ++f.pass_beyond;
        const long double miss = positive_finite(p.got) ? std::fabs(10.0L * std::log10(p.got / p.want)) : inf;
        if (!(miss <= f.worst_db)) {
            f.worst_db = miss;
            f.at = p.w;
        }
    }
    if (ref.band == ladder_band::direct) return f;
    // The stop band, side by side (a band class has one below and one above its centre), from
    // the farthest sample in: the mask at a sample is the designed ladder's largest gain there
    // or farther out.
    for (bool upper : {true, false}) {
        if (!upper && !two_images) break;
        long double mask = 0;
        for (int k = 40; k >= 1; --k) {
            const long double x = std::pow(10.0L, k / 40.0L);
            const long double w = ladder_frequency(ref, x, upper);
            if (!(w > 0.0L) || !std::isfinite(w)) continue;
            const long double want = designed(w);
            if (!std::isfinite(want) || want < 0.0L) {
                f.stop_db = inf;
                f.stop_at = w;
                return f;
            }
            mask = std::max(mask, want);
            if (!(want < floor)) continue;
            ++f.stop_checked;
            if (beyond(w)) ++f.stop_beyond;
            const long double got = shown(w);
            const long double rise = !std::isfinite(got) ? inf
                                     : got <= mask   ? 0.0L
                                     : mask > 0.0L   ? 10.0L * std::log10(got / mask)
                                                     : inf;
            if (rise > f.stop_db) {
                f.stop_db = rise;
                f.stop_at = w;
            }
        }
    }
    return f;
}

// Channel k of two or three joined at the common port as the analysis takes them (channel k
// first, a triplexer's middle channel flagged), driven from a voltage source rs; the records keep
// their own terminations and loss setting.
std::vector<circuit> joined_at_port(const std::vector<joined_channel>& ch, std::size_t k, long double rs)
{
    std::vector<circuit> j;
    const std::size_t n = ch.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t m = (k + i) % n;
        circuit c = *ch[m].ladder;
        c.param.diplex = n == 2 ? 1 : 0;
        c.param.diplex2 = n == 2 ? 0 : 1;
        c.param.dipmid = n == 3 && m == 2 ? 1 : 0;
        j.push_back(c);
    }
    j[0].rg = rs;
    j[0].src = 'V';
    return j;
}

long double joined_transducer_gain(const std::vector<circuit>& j, long double w)
{
    const circuit& c = j[0];
    const complexl H = c.transfer_with_partners_at(&j[1], j.size() == 3 ? &j[2] : nullptr, w);
    return transducer_gain(H, c.analysed_source_at(w), c.analysed_load_at(w), c.src);
}

}  // namespace

termination_fit complex_termination_fit(const circuit& shown, const circuit& designed, const ladder_reference& ref)
{
    return fit_between_tables([&shown](long double w) { return transducer_gain(shown, w); },
                              [&designed](long double w) { return transducer_gain(designed, w); },
                              analysed_table_span(shown), ref);
}

termination_fit joined_termination_fit(const std::vector<joined_channel>& shown,
                                       const std::vector<joined_channel>& designed, std::size_t k, long double rs)
{
    const long double inf = std::numeric_limits<long double>::infinity();
    if (shown.size() != designed.size() || (shown.size() != 2 && shown.size() != 3) || k >= shown.size())
        return termination_fit{inf, 0};
    const std::vector<circuit> a = joined_at_port(shown, k, rs);
    const std::vector<circuit> d = joined_at_port(designed, k, rs);
    // The span every channel's tables share.
    termination_span span;
    for (const circuit& c : a) {
        const termination_span t = analysed_table_span(c);
        span.lo = std::max(span.lo, t.lo);
        span.hi = std::min(span.hi, t.hi);
    }
    return fit_between_tables([&a](long double w) { return joined_transducer_gain(a, w); },
                              [&d](long double w) { return joined_transducer_gain(d, w); }, span, shown[k].band);
}

bool beyond_table_span(const termination_fit& f, long double w) { return !(f.span_lo <= w && w <= f.span_hi); }

bool complex_termination_meets(const termination_fit& f)
{
    return f.worst_db <= complex_termination_tolerance_db && f.stop_db <= complex_termination_stop_tolerance_db;
}

stop_band_fit band_pass_stop_band_fit(const poly2l& g, long double w0, long double B, long double entered_db)
{
    stop_band_fit f;
    if (!g.val || !(w0 > 0.0L) || !(B > 0.0L) || !std::isfinite(entered_db)) return f;
    const long double r = std::sqrt(B * B + 4.0L * w0 * w0);
    const long double lo = (r - B) / 2.0L, hi = (r + B) / 2.0L;
    long double peak = 0;
    constexpr int pass_steps = 400;
    for (int k = 0; k <= pass_steps; ++k) peak = std::max(peak, g.magnitude(complexl(0.0L, lo + (hi - lo) * k / pass_steps)));
    if (!positive_finite(peak)) return f;
    f.least_db = std::numeric_limits<long double>::infinity();
    constexpr int steps = 20000;
    for (const long double edge : {hi, lo}) {
        const long double end = edge == hi ? 100.0L * hi : lo / 100.0L;
        bool in_stop = false;
        long double most = 0, most_at = edge;
        long double least = std::numeric_limits<long double>::infinity(), least_at = edge;
        for (int k = 1; k <= steps; ++k) {
            const long double w = edge * std::pow(end / edge, static_cast<long double>(k) / steps);
            const long double m = g.magnitude(complexl(0.0L, w));
            const long double db = m > 0.0L ? -20.0L * std::log10(m / peak) : std::numeric_limits<long double>::infinity();
            if (!std::isnan(db) && db > most) {
                most = db;
                most_at = w;
            }
            if (!in_stop && db >= entered_db) in_stop = true;
            if (in_stop && db < least) {
                least = db;
                least_at = w;
            }
        }
        if (!in_stop) {
            least = most;
            least_at = most_at;
        }
        ++f.sides;
        if (least < f.least_db) {
            f.least_db = least;
            f.at = least_at;
        }
    }
    return f;
}

typed_edge_level delay_type_edge_level(const circuit& c)
{
    typed_edge_level e;
    const param& p = c.param;
    if (p.fir || p.z || p.stcut || (p.itype != 0 && p.itype != 1) || own_pass_edge_level(p)) return e;
    if (c.nele < 1 || !(p.cutfr > 0) || !std::isfinite(p.cutfr)) return e;
    const bool band = p.bpass || p.bstop;
    if (band && !(p.bw1 > 0 && p.bw2 > p.bw1 && std::isfinite(p.bw2))) return e;
    long double reference = 0;
    std::vector<long double> edges;
    if (p.bpass) {
        reference = std::sqrt(static_cast<long double>(p.bw1) * p.bw2);
        edges = {p.bw1, p.bw2};
    } else if (p.bstop) {
        reference = p.bw1 * 1e-4L;
        edges = {p.bw1, p.bw2};
    } else if (p.hipas) {
        reference = p.cutfr * 1e4L;
        edges = {p.cutfr};
    } else if (p.lopas) {
        reference = p.cutfr * 1e-4L;
        edges = {p.cutfr};
    } else {
        return e;
    }
    circuit a = c;
    a.nores = 1;
    const long double level = abs(a.transfer_at(reference));
    if (!positive_finite(level)) return e;
    long double worst = 0;
    for (long double w : edges) {
        const long double m = abs(a.transfer_at(w));
        if (!positive_finite(m)) return e;
        worst = std::max(worst, 20.0L * std::log10(level / m));
    }
    e.measured = true;
    e.got_db = worst;
    e.designed_db = std::fabs(static_cast<long double>(p.dbcut));
    const long double allowed = 20.0L * std::log10(1.0L + ladder_check_bound(std::max(1, static_cast<int>(p.norder))));
    e.departs = std::fabs(e.got_db - e.designed_db) > allowed;
    return e;
}

std::string typed_edge_statement(const typed_edge_level& e)
{
    if (!e.measured || !e.departs) return {};
    char got[32];
    std::snprintf(got, sizeof got, "%.2f", static_cast<double>(e.got_db));
    return std::string("Circuit Is ") + got + " dB Down at the Pass Band Edge Where " +
           format_value(e.designed_db, 4, false, "dB") + " Is Designed";
}
