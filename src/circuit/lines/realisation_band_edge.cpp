// The band edge of a realised low pass: the shunt capacitance of its series lines taken into
// the neighbouring shunt capacitors (and, for stepped-impedance capacitor lines, their series
// inductance into the neighbouring inductors), the lengths tuned so that the realised response
// meets the ladder's at the cut-off, and the checks that decide whether the filter can be
// delivered at all.
//
// A line of impedance Zo and electrical length theta is, at one frequency, a pi of a series
// reactance Zo sin(theta) between two shunt susceptances tan(theta/2)/Zo, or a tee of a shunt
// susceptance sin(theta)/Zo between two series reactances Zo tan(theta/2). The realisation
// sizes every line for its element's series reactance (or shunt susceptance) at the cut-off;
// the other two parts are what this pass takes out of the neighbours, element for element, by
// realising the ladder again with the neighbours reduced (a few times: the parts depend on the
// lengths they change). With Richards' stubs and inductor lines the realised filter then is
// the ladder at the cut-off.

#include "circuit/lines/realisation_band_edge.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/lines/coupled_design.h"
#include "circuit/lines/geometry_check.h"
#include "circuit/lines/line_state.h"
#include "platform/handler_guard.h"
#include "numeric/golden_section.h"
#include "numeric/number_text.h"

namespace {

constexpr long double light = 299792458.0L;

// The electrical length of a segment at w.
long double segment_angle(const tseg& g, long double w)
{
    const long double sq = g.sqere > 0.0L ? g.sqere : 1.0L;
    return w * g.So * sq / light;
}

bool present(const tseg& g) { return g.So > 0.0L || g.seglseg; }

// The series-element lines and the capacitor realisations of the filter in chain order, and
// the ladder's series inductors and shunt capacitors in the same order.
struct element_map {
    std::vector<int> inductor_lines, capacitor_lines;  // segment positions
    std::vector<int> ladder_inductors, ladder_capacitors;  // ladder indices
    std::vector<int> ladder_kind;  // per ladder index: 1 series inductor, 2 shunt capacitor,
                                   // 3 shunt series resonator (a transmission zero)
};

// A shunt position holding a lossless series resonator and nothing else: a low pass's
// transmission zero.
bool shunt_resonator(const circuit& L, int i)
{
    return L.typ[i] == circuit::compound && L.ori[i] == circuit::shunt && !L.ltank2[i] && L.tl[i] > 0.0L
           && L.tc[i] > 0.0L;
}

// Whether the ladder is a plain low pass of shunt capacitors and series inductors, and the
// filter holds one line for each of its inductors (and, with capacitor lines, one for each
// capacitor). False for anything else: the pass then only tunes the lengths.
bool map_elements(const transline& t, const circuit& L, element_map& m)
{
    m.ladder_kind.assign(static_cast<std::size_t>(L.nele) + 2, 0);
    for (int i = 1; i <= L.nele; ++i) {
        if (L.ires[i] != 0 || L.lbal[i] || L.lpas[i] || L.icoup[i]) return false;
        if (L.typ[i] == circuit::inductor && L.ori[i] == circuit::series) {
            m.ladder_inductors.push_back(i);
            m.ladder_kind[static_cast<std::size_t>(i)] = 1;
        } else if (L.typ[i] == circuit::capacitor && L.ori[i] == circuit::shunt) {
            m.ladder_capacitors.push_back(i);
            m.ladder_kind[static_cast<std::size_t>(i)] = 2;
        } else if (shunt_resonator(L, i)) {
            m.ladder_kind[static_cast<std::size_t>(i)] = 3;
        } else {
            return false;
        }
    }
    for (int p = 0; p <= t.Ns; ++p) {
        const tseg& g = t.seg[p];
        if (!g.seglseg || g.iport != 0) continue;
        if (g.captyp == 3) m.inductor_lines.push_back(p);
        if (g.captyp == 2) m.capacitor_lines.push_back(p);
    }
    if (m.inductor_lines.empty() && m.capacitor_lines.empty()) return false;
    if (m.inductor_lines.size() != m.ladder_inductors.size()) return false;
    return m.capacitor_lines.empty() || m.capacitor_lines.size() == m.ladder_capacitors.size();
}

// The adjusted ladder: every element reduced by the parts of the neighbouring lines. A shunt
// capacitor loses the lines' end capacitance. A shunt series resonator sits in parallel with
// it: its capacitor is reduced so that the branch and the end capacitance together have the
// resonator's admittance at the cut-off, and its inductor raised so that the resonance (the
// transmission zero) stays where it was. False when an element would not stay positive.
bool absorb(const transline& t, const circuit& L, const element_map& m, circuit& adjusted)
{
    const long double w = t.param.cutfr;
    std::vector<long double> less(static_cast<std::size_t>(L.nele) + 2, 0.0L);
    auto take = [&](int i, long double v) {
        if (i >= 1 && i <= L.nele) less[static_cast<std::size_t>(i)] += v;
    };
    for (std::size_t k = 0; k < m.inductor_lines.size(); ++k) {
        const tseg& g = t.seg[m.inductor_lines[k]];
        const int i = m.ladder_inductors[k];
        const long double c_end = std::tan(segment_angle(g, w) / 2.0L) / (g.Zo * w);
        for (int j : {i - 1, i + 1})
            if (j >= 1 && j <= L.nele && m.ladder_kind[static_cast<std::size_t>(j)] >= 2) take(j, c_end);
    }
    // A stub at a port's own node (the port line run on into its junction piece) shares it with
    // the step onto the end line: the end capacitor gives up the step's capacitance. (A line
    // that starts at the port keeps the step outside the ladder; the lengths' tuning meets it.)
    if (m.capacitor_lines.empty())
        for (const bool load : {false, true}) {
            const int end = load ? L.nele : 1;
            const int k = load ? t.Ns : 0;
            if (L.nele >= 1 && m.ladder_kind[static_cast<std::size_t>(end)] >= 2 && k >= 0 && !(t.seg[k].So > 0.0L))
                take(end, t.port_step_capacitance(load));
        }
    for (int i = 1; i <= L.nele; ++i) {
        const long double cp = less[static_cast<std::size_t>(i)];
        if (m.ladder_kind[static_cast<std::size_t>(i)] == 3) {
            // Y = jwC / (1 - w^2 LC); with LC kept, Y' = Y - jw Cp at the cut-off gives
            // C' = C - Cp (1 - w^2 LC).
            const long double lc = L.tl[i] * L.tc[i];
            const long double c = L.tc[i] - cp * (1.0L - w * w * lc);
            if (!(c > 0.0L) || !(w * w * lc < 1.0L)) return false;
            adjusted.tc[i] = c;
            adjusted.tl[i] = lc / c;
            continue;
        }
        const long double v = L.siz[i] - cp;
        if (!(v > 0.0L)) return false;
        adjusted.siz[i] = v;
    }
    return true;
}

// The filter on the working copy its analysis with ideal lines and parts runs on (every end and
// junction reactance kept). The analysis writes its switches into every segment and stub: on a
// copy, the filter keeps the switches it has; they are the same at every frequency.
transline& ideal_copy(const transline& t)
{
    static std::unique_ptr<transline> work;
    if (!work)
        work = std::make_unique<transline>(t);
    else
        work->assign_for_analysis(t);
    work->nores = 1;
    work->model_switch = 1;
    return *work;
}

// The working copies of the responses below, kept for the next one.
std::vector<std::unique_ptr<transline>>& spare_copies()
{
    static std::vector<std::unique_ptr<transline>> spares;
    return spares;
}

std::unique_ptr<transline> working_copy(const transline& t)
{
    auto& spares = spare_copies();
    if (spares.empty()) return std::make_unique<transline>(t);
    std::unique_ptr<transline> work = std::move(spares.back());
    spares.pop_back();
    work->assign_for_analysis(t);
    return work;
}

// The same |H| at many frequencies, on one working copy (the switches it writes are the same
// at every frequency).
class ideal_response {
public:
    // `as_analysed`: the filter's own analysis with its switches as they stand (the one its
    // netlist meets in ngspice), not the lossless one.
    explicit ideal_response(const transline& t, bool as_analysed = false) : work_(working_copy(t))
    {
        if (as_analysed) return;
        work_->nores = 1;
        work_->model_switch = 1;
    }
    ideal_response(const ideal_response&) = delete;
    ideal_response& operator=(const ideal_response&) = delete;
    ~ideal_response()
    {
        try {
            spare_copies().push_back(std::move(work_));
        } catch (...) {
            // Without room to keep it the copy is freed with the response.
        }
    }
    long double operator()(long double w) const { return abs(work_->transfer_at(w)); }

private:
    std::unique_ptr<transline> work_;
};

// Every length of the filter's element lines and straight stubs times k (the spacers between
// stubs keep the length the user gave them).
void scale_lengths(transline& t, long double k)
{
    for (int p = 0; p <= t.Ns + 1 && p < transline::positions; ++p) {
        tseg& g = t.seg[p];
        if (g.seglseg && g.iport == 0) {
            g.So *= k;
            g.Sbas *= k;
        }
        for (auto& row : t.stub) {
            tstub& s = row[p];
            if (!s.stubval || s.stublump || s.stubishape != 0) continue;
            s.stubSo *= k;
            s.stubSbas *= k;
        }
    }
}

long double db(long double x) { return 20.0L * std::log10(x); }

std::string ohms(long double z)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(z), std::chars_format::general, 4);
    return std::string(buf, r.ptr) + " Ohm";
}


// x with `decimals` digits after the point, "." whatever the locale.
std::string fixed_text(long double x, int decimals)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(x), std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

// The first line or stub of the filter that stands at the "Min Width" or "Max Width" limit,
// as a note for a refusal (" (the 111.4 Ohm line is held at the Min Width, not as designed)"), or "".
std::string width_limit_note(const transline& t)
{
    const line_state& st = lines_state();
    auto limit = [&](long double x) -> const char* {
        if (st.width_lower_limit != 0.0L && x == st.width_lower_limit) return "Min Width";
        if (st.width_upper_limit != 0.0L && x == st.width_upper_limit) return "Max Width";
        return nullptr;
    };
    // A line held at a limit does not have the impedance it was designed for (the note is
    // short: the reason shares one line of the main window's message strip).
    auto note = [](long double z, const char* what, const char* l) {
        return " (the " + ohms(z) + " " + what + " is held at the " + l + ", not as designed)";
    };
    for (int p = 0; p <= t.Ns && p < transline::positions; ++p) {
        if (t.seg[p].So > 0.0L || t.seg[p].seglseg)
            if (const char* l = limit(t.seg[p].segWid)) return note(t.seg[p].Zo, "line", l);
        for (const auto& row : t.stub)
            if (row[p].stubval && !row[p].stublump)
                if (const char* l = limit(row[p].stubWid)) return note(row[p].stubZo, "stub", l);
    }
    return {};
}

// For a low pass whose series lines stand for its inductors and are long at the cut-off, a
// note for a refusal that says so (": series lines 45.0 deg at the cut-off, too long for
// inductors: raise 1/4 Len Freq"), or "". A line of electrical
// length theta presents Zo sin(theta) and the shunt capacitance tan(theta/2)/Zo at each end;
// only while theta is short does it follow the inductor away from the cut-off (sin(theta) /
// theta is 0.955 at 30 deg, 0.90 at 45 deg), and its reactance stops growing where the stubs'
// keeps growing.
std::string long_line_note(const transline& t)
{
    if (!t.param.lopas) return {};
    long double longest = 0.0L;
    for (int p = 0; p <= t.Ns && p < transline::positions; ++p) {
        const tseg& g = t.seg[p];
        if (g.seglseg && g.iport == 0 && g.captyp == 3 && g.So > 0.0L)
            longest = std::fmax(longest, segment_angle(g, t.param.cutfr));
    }
    const long double degrees = longest * 57.295779513082320876798L;
    if (!(degrees > 30.0L)) return {};
    // The advice that shortens the lines. On a substrate with the inductor width fixed, a line
    // presents its inductance over asin(w L / Zo), whatever the quarter-wave frequency: a
    // narrower "Inductor" width raises Zo. With only the stub width fixed the page offers no
    // quarter-wave frequency (it is twice the cut-off): fixing a narrow inductor width is the
    // way there. Otherwise the lines are cut a quarter wave at "1/4 Len Freq", and raising it
    // shortens them.
    // The reason shares one line of the main window's message strip: the advice of a fixed width
    // leaves out "too long for inductors", which the figure already says.
    const bool physical = t.tsub.tsubtype != 0;
    const std::string lines = ": series lines " + fixed_text(degrees, 1) + " deg at the cut-off";
    if (physical && t.param.Tfixres) return lines + ": narrow the Inductor width";
    if (physical && t.param.Tfixwidrad) return lines + ": fix a narrow Inductor width";
    return lines + ", too long for inductors: raise 1/4 Len Freq";
}

// For a low pass on ideal lines whose stop band rests on its zero branches alone, a note for a
// refusal of that stop band that says why and what holds it, or "". Each zero branch is a line
// piece ended in an open stub, both a quarter wave long at one frequency; there the piece turns
// the stub's short into an open circuit, every series line is a quarter-wave transformer, and
// with no stub of its own shorting the line the filter passes with the loss of its lines'
// mismatch alone (the closed form of the quarter-wave chain). That frequency lies inside the
// stop band whatever 1/4 Len Freq says, and the Stepped Impedance form has the same fault.
// "Spaced Stubs" realises the ladder's other form with Richards' stubs, which hold the
// designed stop band up to the edge's image about their quarter wave; it is offered unless the
// zeros were added to an all-pole type.
std::string quarter_wave_pass_note(const transline& t)
{
    const param& p = t.param;
    if (!p.lopas || p.Tstub || t.tsub.tsubtype != 0 || t.lzmode != 0) return {};
    bool zero_branch = false;
    for (int i = 1; i <= t.Ns && i < transline::positions; ++i) {
        const tstub& s1 = t.stub[1][i];
        const tstub& s2 = t.stub[2][i];
        const bool on_piece = s2.stubval && s2.stublseg;
        if (s1.stubval && !s1.stublshort && s1.stubori == 0 && on_piece) zero_branch = true;
        for (int r = 1; r < transline::stub_rows; ++r) {
            const tstub& s = t.stub[r][i];
            if (!s.stubval || s.stublump || s.stublseg || s.stublshort || s.stubori != 0) continue;
            if (r == 1 && on_piece) continue;
            return {};  // an open shunt stub of its own: it shorts the line at its quarter wave
        }
    }
    if (!zero_branch) return {};
    if (p.Tcap || p.itypes == 2 || p.itypes == 3) return ": no stub shorts the line at its quarter wave";
    return ": no stub shorts the line; use Spaced Stubs";
}

}  // namespace

bool band_edge_applies(const transline& t, const circuit& lumped)
{
    const param& p = t.param;
    if (!p.lopas || p.diplex || p.diplex2 || t.Ns < 1 || t.lzmode != 0 || lumped.nele < 1) return false;
    for (int i = 1; i <= lumped.nele; ++i) {
        if (lumped.ires[i] != 0 || lumped.lbal[i] || lumped.lpas[i] || lumped.icoup[i]) return false;
        const bool inductor = lumped.typ[i] == circuit::inductor && lumped.ori[i] == circuit::series;
        const bool capacitor = lumped.typ[i] == circuit::capacitor && lumped.ori[i] == circuit::shunt;
        if (!inductor && !capacitor && !shunt_resonator(lumped, i)) return false;
    }
    return true;
}

bool absorb_line_parts(const transline& t, const circuit& lumped, circuit& adjusted)
{
    element_map m;
    if (!map_elements(t, lumped, m)) return false;
    return absorb(t, lumped, m, adjusted);
}

namespace {

// The edges of a design of parameters `p` whose ideal |H| at w is `gain(w)`.
// The largest |H| of `gain` over [lo, hi] (0 < lo < hi): the top of 120 even points,
// sharpened between its neighbours by golden sections. An equiripple band's tops are all one
// level, so whichever top the points find is the band's.
template <class Gain>
long double pass_band_peak(const Gain& gain, long double lo, long double hi)
{
    constexpr int n = 120;
    const auto at = [&](int k) { return lo + (hi - lo) * k / (n - 1); };
    long double top = gain(lo);
    int best = 0;
    for (int k = 1; k < n; ++k) {
        const long double g = gain(at(k));
        if (g > top) top = g, best = k;
    }
    const long double refined =
        golden_section_maximum([&](long double w) { return gain(w); }, at(std::max(best - 1, 0)), at(std::min(best + 1, n - 1)), 50);
    return std::fmax(top, refined);
}

template <class Gain>
band_edges edge_targets_of(const param& p, bool has_elements, Gain gain)
{
    band_edges e;
    if (p.diplex || p.diplex2 || !has_elements) return e;
    if (p.lopas || p.hipas) {
        if (!(p.cutfr > 0.0)) return e;
        e.kind = p.lopas ? band_kind::low_pass : band_kind::high_pass;
        e.count = 1;
        e.w[0] = p.cutfr;
    } else if ((p.bpass || p.bstop) && p.bw1 > 0.0 && p.bw2 > p.bw1) {
        e.kind = p.bpass ? band_kind::band_pass : band_kind::band_stop;
        e.count = 2;
        e.w[0] = p.bw1;
        e.w[1] = p.bw2;
    } else {
        return e;
    }
    for (int i = 0; i < e.count; ++i) e.gain[i] = gain(e.w[i]);
    // The stop-band attenuation is counted from the pass band's largest |H| (the reference's
    // peak, found between its ripples), so singly terminated ladders count alike. A few points
    // were not enough: an elliptic's ripple tops lie between them, and its stop band was counted
    // from 0.036 dB under its top (50.57 dB where the design holds 50.61).
    const long double band = e.count == 2 ? e.w[1] - e.w[0] : 0.0L;
    long double peak = std::fmax(e.gain[0], e.gain[e.count - 1]);
    switch (e.kind) {
    case band_kind::low_pass: peak = std::fmax(peak, pass_band_peak(gain, 1e-4L * e.w[0], e.w[0])); break;
    case band_kind::high_pass: peak = std::fmax(peak, pass_band_peak(gain, e.w[0], 20.0L * e.w[0])); break;
    case band_kind::band_pass: peak = std::fmax(peak, pass_band_peak(gain, e.w[0], e.w[1])); break;
    case band_kind::band_stop:
        peak = std::fmax(peak, pass_band_peak(gain, 1e-4L * e.w[0], e.w[0]));
        peak = std::fmax(peak, pass_band_peak(gain, e.w[1], e.w[1] + 2.0L * band));
        break;
    case band_kind::none: break;
    }
    e.peak = peak;
    auto add_stop = [&](long double a, long double b, int n) {
        for (int k = 0; k < n && e.stop_count < band_edges::stop_points; ++k) {
            const long double w = a + (b - a) * k / (n - 1);
            e.stop_w[e.stop_count] = w;
            e.stop_db[e.stop_count] = db(peak) - db(gain(w));
            ++e.stop_count;
        }
    };
    if (e.kind == band_kind::low_pass)
        for (int k = 0; k < band_edges::pass_points; ++k) {
            const long double w = e.w[0] * (0.05L + 0.95L * k / (band_edges::pass_points - 1));
            e.pass_w[k] = w;
            e.pass_db[k] = db(gain(w));
            ++e.pass_count;
        }
    if (e.kind == band_kind::low_pass) {
        // The 3-dB point beyond the cut-off: 1 % steps up to twice the cut-off, then bisection.
        const long double level = db(peak) - 10.0L * std::log10(2.0L);
        auto below = [&](long double w) { return db(gain(w)) < level; };
        long double lo = e.w[0], hi = 0.0L;
        for (int k = 1; k <= 100; ++k) {
            const long double w = e.w[0] * (1.0L + 0.01L * k);
            if (below(w)) {
                hi = w;
                break;
            }
            lo = w;
        }
        if (hi > 0.0L && !below(e.w[0])) {
            for (int it = 0; it < 60; ++it) {
                const long double mid = 0.5L * (lo + hi);
                (below(mid) ? hi : lo) = mid;
            }
            // A Butterworth's is its cut-off, which the cut-off's own tuning meets.
            if (hi > 1.002L * e.w[0]) {
                e.w3 = 0.5L * (lo + hi);
                e.gain3 = gain(e.w3);
            }
        }
    }
    switch (e.kind) {
    case band_kind::low_pass: add_stop(1.1L * e.w[0], 1.5L * e.w[0], 24); break;
    case band_kind::high_pass: add_stop(e.w[0] / 1.5L, e.w[0] / 1.1L, 24); break;
    case band_kind::band_pass:
        add_stop(std::fmax(e.w[0] - band / 2.0L, 0.05L * e.w[0]), e.w[0] - band / 10.0L, 12);
        add_stop(e.w[1] + band / 10.0L, e.w[1] + band / 2.0L, 12);
        break;
    case band_kind::band_stop: add_stop(e.w[0] + band / 4.0L, e.w[1] - band / 4.0L, 24); break;
    case band_kind::none: break;
    }
    // The stop band beyond those points begins at the design's stop edge; a stop band given in
    // dB leaves no edge frequency (the field then holds no frequency beyond the cut-off).
    const long double edge = p.stopfreq;
    if (e.kind == band_kind::low_pass) e.stop_from = edge > e.w[0] * 1.01L ? edge : 1.5L * e.w[0];
    if (e.kind == band_kind::high_pass)
        e.stop_from = edge < e.w[0] / 1.01L && edge > 0.05L * e.w[0] ? edge : e.w[0] / 1.5L;
    if (e.stop_from > 0.0L) e.reference_gain = gain;
    e.design_gain = gain;
    // A band pass's stop edges, and a band stop's: the stop width the design asks, about the
    // geometric centre (wider than the pass band's edges for a band pass, narrower for a stop).
    if (e.kind == band_kind::band_pass || e.kind == band_kind::band_stop) {
        const long double width = static_cast<long double>(p.stopfreq), w0 = std::sqrt(e.w[0] * e.w[1]);
        const bool apart = e.kind == band_kind::band_pass ? width > 1.01L * band : width > 0.0L && width < band / 1.01L;
        if (apart && std::isfinite(static_cast<double>(width))) {
            e.stop_lo = 0.5L * (std::sqrt(width * width + 4.0L * w0 * w0) - width);
            e.stop_hi = e.stop_lo + width;
        }
    }
    return e;
}

}  // namespace

band_edges band_edge_targets(const circuit& reference)
{
    std::shared_ptr<circuit> ideal = std::make_shared<circuit>(reference);
    ideal->nores = 1;
    return edge_targets_of(reference.param, reference.nele >= 1,
                           [ideal](long double w) { return abs(ideal->transfer_at(w)); });
}

long double lines_quarter_wave(const transline& t)
{
    const param& p = t.param;
    const long double wc = p.cutfr;
    return p.Tstub || t.double_quarter_freq || !(p.Tnull > 0.0) ? 2.0L * wc : static_cast<long double>(p.Tnull);
}

stop_band_span stop_band_reach(const transline& t, const band_edges& e)
{
    stop_band_span s;
    if (!e.reference_gain || !(e.stop_from > 0.0L) || e.count != 1) return s;
    s.from = s.to = e.stop_from;
    const long double wc = e.w[0];
    if (e.kind == band_kind::high_pass) {
        if (!(0.05L * wc < s.from)) return {};
        s.to = 0.05L * wc;
        return s;
    }
    if (e.kind != band_kind::low_pass) return {};
    // The quarter-wave frequency the lines were cut for, as the realisation takes it.
    const long double q = lines_quarter_wave(t);
    // A stop edge at or beyond the quarter-wave frequency leaves the lines no stop band there.
    long double to = 2.0L * q - s.from;
    if (!(to > s.from)) return {};
    // Where the realised response climbs back to its loss at the cut-off above the quarter-wave
    // frequency (searched up to the nominal image of the cut-off), the stop band's image ends
    // the stop edge's distance from the cut-off below it.
    const ideal_response gain(t);
    const long double at_cut = gain(wc);
    const long double end = 2.0L * q - wc;
    long double below = q;
    for (int k = 1; k <= 64; ++k) {
        const long double w = q + (end - q) * k / 64.0L;
        if (!(gain(w) < at_cut)) {
            long double lo = below, hi = w;
            for (int i = 0; i < 30; ++i) {
                const long double mid = 0.5L * (lo + hi);
                (gain(mid) < at_cut ? lo : hi) = mid;
            }
            to = std::fmin(to, hi - (s.from - wc));
            break;
        }
        below = w;
    }
    if (!(to > s.from)) return {};
    s.to = to;
    return s;
}

namespace {

// Walking from `from` towards `limit` (either way), the first frequency where `gain` comes back
// to `level` or above (bisected between `points` even points: a spurious pass band of a
// half-wave resonator filter is as narrow as the filter's own), or `limit` where it does not.
// A step with either end within 20 dB of the level is walked again in 16 parts: on microstrip
// the even and odd modes part an edge-coupled filter's spurious band near twice the centre into
// single resonances a few megahertz wide at the edge loss (3.6 MHz in a 30 % Butterworth 5 on
// the start-up alumina, between points 7.5 MHz apart), which come back between two points still
// 15 dB down.
template <class Gain>
long double first_return(const Gain& gain, long double from, long double limit, long double level, bool& found,
                         int points = 64)
{
    found = false;
    const long double near = level * 0.1L;  // 20 dB under the level
    const auto bisect = [&](long double in, long double out) {
        for (int i = 0; i < 30; ++i) {
            const long double mid = 0.5L * (in + out);
            (gain(mid) < level ? in : out) = mid;
        }
        found = true;
        return out;
    };
    long double before = from, at_before = gain(from);
    for (int k = 1; k <= points; ++k) {
        const long double w = from + (limit - from) * k / points;
        const long double at = gain(w);
        if (!(at < level)) return bisect(before, w);
        if (!(at_before < near) || !(at < near)) {
            long double in = before;
            for (int j = 1; j < 16; ++j) {
                const long double x = before + (w - before) * j / 16;
                if (!(gain(x) < level)) return bisect(in, x);
                in = x;
            }
        }
        before = w;
        at_before = at;
    }
    return limit;
}

}  // namespace

void band_pass_stop_reaches(const transline& t, const band_edges& e, stop_band_span& lower, stop_band_span& upper,
                            bool as_analysed)
{
    lower = upper = stop_band_span{};
    if (e.kind != band_kind::band_pass || !(e.stop_lo > 0.0L) || !(e.stop_hi > e.stop_lo)) return;
    const long double w0 = std::sqrt(e.w[0] * e.w[1]);
    const long double level = std::fmin(e.gain[0], e.gain[1]);
    const ideal_response gain(t, as_analysed);
    bool found = false;
    // Up: the lines' next pass band (a half-wave resonator's at twice the centre, a quarter
    // wave's at three times) comes back; the stop band's image ends the transition's width
    // before it.
    const int points = static_cast<int>(std::fmin(2000.0L, std::fmax(200.0L, 40.0L * (5.0L * w0 - e.stop_hi) / (e.w[1] - e.w[0]))));
    const long double up = first_return(gain, e.stop_hi, 5.0L * w0, level, found, points);
    const long double up_end = found ? up - (e.stop_hi - e.w[1]) : up;
    if (up_end > e.stop_hi) upper = {e.stop_hi, up_end};
    const long double floor = 0.05L * w0;
    if (e.stop_lo > floor) {
        const long double down = first_return(gain, e.stop_lo, floor, level, found, points);
        const long double down_end = found ? down + (e.w[0] - e.stop_lo) : down;
        if (down_end < e.stop_lo) lower = {e.stop_lo, down_end};
    }
}

long double high_pass_top(const transline& t, const band_edges& e, bool as_analysed)
{
    if (e.kind != band_kind::high_pass || e.count != 1 || !(e.gain[0] > 0.0L)) return 0.0L;
    const long double wc = e.w[0], q = lines_quarter_wave(t);
    const long double limit = std::fmax(2.0L * q - wc, 1.5L * wc);
    // The edge loss less the edge tolerance: the pass band begins at the cut-off.
    const long double level = e.gain[0] * std::pow(10.0L, -0.05L / 20.0L);
    const ideal_response gain(t, as_analysed);
    const auto outside = [&](long double w) { return gain(w) < level ? 1.0L : 0.0L; };
    // The first point beyond the cut-off whose gain falls under the level.
    bool found = false;
    const long double start = 1.001L * wc;
    if (gain(start) < level) return 0.0L;
    const long double top = first_return([&](long double w) { return outside(w); }, start, limit, 0.5L, found);
    return top;
}

long double high_pass_held_to(const transline& t, const band_edges& e)
{
    return std::fmax(lines_quarter_wave(t), 1.5L * e.w[0]);
}

long double least_stop_attenuation(const std::function<long double(long double)>& gain, long double peak,
                                   const stop_band_span& s, long double& where)
{
    constexpr int n = 96;
    const auto loss = [&](long double w) { return db(peak) - db(gain(w)); };
    const auto at = [&](int k) { return s.from + (s.to - s.from) * k / (n - 1); };
    where = s.from;
    long double least = loss(s.from);
    if (std::isnan(static_cast<double>(least)) || s.to == s.from) return least;
    std::vector<long double> sampled(n);
    sampled[0] = least;
    int best = 0;
    for (int k = 1; k < n; ++k) {
        const long double a = sampled[k] = loss(at(k));
        if (std::isnan(static_cast<double>(a))) {
            where = at(k);
            return a;
        }
        if (a < least) {
            least = a;
            best = k;
        }
    }
    where = at(best);
    // The least between two neighbouring points, by golden sections (the top of the gain).
    const auto sharpen = [&](long double a, long double b) {
        const auto [w, f] = golden_section_top([&](long double x) { return -loss(x); }, a, b, 40);
        if (-f < least) {
            least = -f;
            where = w;
        }
    };
    sharpen(at(std::max(best - 1, 0)), at(std::min(best + 1, n - 1)));
    // A resonance narrower than the points' spacing (a coupled filter's spurious response on
    // microstrip, a few megahertz wide at its peak) lies between two points that are still
    // within 20 dB of it: each step with an end within 20 dB of the least is walked again in 16
    // parts, and a lower part sharpened as above.
    for (int k = 1; k < n; ++k) {
        if (!(std::fmin(sampled[k - 1], sampled[k]) < least + 20.0L)) continue;
        const long double a = at(k - 1), b = at(k);
        for (int j = 1; j < 16; ++j) {
            const long double x = a + (b - a) * j / 16, l = loss(x);
            if (std::isnan(static_cast<double>(l))) {
                where = x;
                return l;
            }
            if (l < least) {
                least = l;
                where = x;
                sharpen(a + (b - a) * (j - 1) / 16, a + (b - a) * (j + 1) / 16);
            }
        }
    }
    return least;
}

bool width_knob_applies(const circuit& c, band_kind k)
{
    if (k != band_kind::band_pass && k != band_kind::band_stop) return false;
    for (int i = 1; i <= c.nele; ++i) {
        if (c.lpas[i] || c.lbal[i] || c.ltank2[i] || c.icoup[i]) return false;
        const bool lc = c.typ[i] == circuit::capacitor || c.typ[i] == circuit::inductor;
        if (k == band_kind::band_pass && !lc) return false;
        if (k == band_kind::band_stop && c.typ[i] != circuit::compound) return false;
        if (c.ori[i] != circuit::shunt && c.ori[i] != circuit::series) return false;
    }
    return true;
}

bool scale_ladder(const circuit& c, band_kind k, long double centre, long double width, circuit& out,
                  bool out_scales_c)
{
    const bool widen = width != 1.0L;
    if (widen && !width_knob_applies(c, k)) return false;
    if (!out_scales_c) out = c;
    // The band transformation s -> (s^2 + w0^2) / (B s) puts B in the denominator of a band
    // pass's shunt capacitors and series inductors and in the numerator of their resonating
    // partners; a band stop's s -> B s / (s^2 + w0^2) the other way round (its shunt branches
    // are series resonators, its series branches tanks).
    const long double narrow = 1.0L / (centre * width), wide = width / centre;
    for (int i = 1; i <= c.nele; ++i) {
        if (c.lpas[i] || c.lbal[i] || c.ltank2[i]) return false;
        const bool shunt = c.ori[i] == circuit::shunt;
        out.wo[i] = c.wo[i] * centre;
        switch (c.typ[i]) {
        case circuit::capacitor:
            out.siz[i] = c.siz[i] * (!widen ? 1.0L / centre : shunt ? narrow : wide);
            break;
        case circuit::inductor:
            out.siz[i] = c.siz[i] * (!widen ? 1.0L / centre : shunt ? wide : narrow);
            break;
        case circuit::compound:
            out.tl[i] = c.tl[i] * (!widen ? 1.0L / centre : shunt ? narrow : wide);
            out.tc[i] = c.tc[i] * (!widen ? 1.0L / centre : shunt ? wide : narrow);
            break;
        default:
            break;
        }
    }
    return true;
}

namespace {

// The realised edge attenuations less the ladder's, in dB, at each edge: `miss[i]` at edge i,
// the edges taken on one working copy.
void edge_misses(const transline& t, const band_edges& e, long double (&miss)[2])
{
    if (e.count == 0) return;
    transline& work = ideal_copy(t);
    for (int i = 0; i < e.count; ++i) miss[i] = db(abs(work.transfer_at(e.w[i]))) - db(e.gain[i]);
}

// The tuning condition: a low pass meets its edge; a band pass has both edges alike (the
// band centred on the ladder's).
long double tuning_miss(transline& t, const band_edges& e)
{
    long double miss[2] = {0, 0};
    edge_misses(t, e, miss);
    return e.count == 1 ? miss[0] : miss[1] - miss[0];
}

}  // namespace

bool tune_band_edge(transline& t, const band_edges& e)
{
    if (e.count == 0) return false;
    for (int i = 0; i < e.count; ++i)
        if (!(e.gain[i] > 0.0L) || !(e.w[i] > 0.0L)) return false;
    long double applied = 1.0L;
    auto miss_at = [&](long double k) {
        scale_lengths(t, k / applied);
        applied = k;
        return tuning_miss(t, e);
    };
    long double a = 1.0L, fa = miss_at(a);
    if (std::fabs(fa) < 1e-7L) return true;
    // Bracket the root: too much gain at a low-pass edge (or at a band's upper edge) wants
    // longer lines, too little shorter ones; steps of 2 % out to a factor of 1.5 either way
    // (further off the realisation is no translation of its ladder any more).
    const long double step = fa > 0.0L ? 1.02L : 1.0L / 1.02L;
    long double b = a, fb = fa;
    bool bracketed = false;
    for (int i = 0; i < 21; ++i) {
        a = b;
        fa = fb;
        b = a * step;
        fb = miss_at(b);
        if (std::fabs(fb) < 1e-7L) return true;
        if ((fa > 0.0L) != (fb > 0.0L)) {
            bracketed = true;
            break;
        }
    }
    if (!bracketed) {
        miss_at(1.0L);
        return false;
    }
    // Regula falsi with the Illinois step inside the bracket.
    int side = 0;
    for (int it = 0; it < 60; ++it) {
        const long double k = (a * fb - b * fa) / (fb - fa);
        const long double fk = miss_at(k);
        if (std::fabs(fk) < 1e-7L) return true;
        if ((fk > 0.0L) == (fb > 0.0L)) {
            b = k;
            fb = fk;
            if (side == -1) fa /= 2.0L;
            side = -1;
        } else {
            a = k;
            fa = fk;
            if (side == 1) fb /= 2.0L;
            side = 1;
        }
    }
    return std::fabs(tuning_miss(t, e)) < 1e-4L;
}

long double realised_three_db_point(transline& t, const band_edges& e)
{
    if (!(e.w3 > 0.0L) || !(e.peak > 0.0L)) return 0.0L;
    const long double level = db(e.peak) - 10.0L * std::log10(2.0L);
    const ideal_response gain(t);
    auto below = [&](long double w) { return db(gain(w)) < level; };
    // From the cut-off up in steps of 1 % of the ladder's 3-dB point, then bisection.
    long double lo = e.w[0], hi = 0.0L;
    if (below(lo)) return 0.0L;
    for (int k = 1; k <= 200; ++k) {
        const long double w = e.w[0] + 0.01L * e.w3 * k;
        if (below(w)) {
            hi = w;
            break;
        }
        lo = w;
    }
    if (!(hi > 0.0L)) return 0.0L;
    for (int it = 0; it < 50; ++it) {
        const long double mid = 0.5L * (lo + hi);
        (below(mid) ? hi : lo) = mid;
    }
    return 0.5L * (lo + hi);
}

namespace {

// The misses at the edges (dB) of the filter realised with the knobs, or false when the
// realisation built no filter.
struct knob_point {
    long double x = 0, y = 0;  // logarithms of the centre and width knobs
    long double f[2] = {0, 0};
    bool ok = false;
    long double size() const { return std::fmax(std::fabs(f[0]), std::fabs(f[1])); }
};

}  // namespace

bool tune_band_knobs(transline& t, const band_edges& e, bool two_knobs,
                     const std::function<bool(long double, long double)>& realise,
                     const std::function<bool()>& deliverable)
{
    if (e.count == 0) return false;
    for (int i = 0; i < e.count; ++i)
        if (!(e.gain[i] > 0.0L) || !(e.w[i] > 0.0L)) return false;
    two_knobs = two_knobs && e.count == 2;
    // The filter in `t` as the last realisation left it: the knobs and port steps it was made
    // with, its misses, and what `deliverable` said of it (-1 not asked yet). The same knobs
    // asked again straight after (a search's point that meets the edges, judged, then left as
    // the answer) give the same filter, which is not made again.
    knob_point held;
    bool holds = false;
    std::uint8_t held_steps_off = 0;
    int held_deliverable = -1;
    // The conditions: every edge met with both knobs; with the centre alone one edge met, or
    // a band's two edges missed alike (the band centred on the reference's).
    auto at = [&](long double x, long double y) {
        const std::uint8_t steps_off = lines_state().port_steps_held_off;
        if (holds && held.x == x && held.y == y && held_steps_off == steps_off) return held;
        knob_point k;
        k.x = x;
        k.y = y;
        k.ok = realise(std::exp(x), std::exp(y));
        if (k.ok) {
            if (two_knobs) {
                edge_misses(t, e, k.f);
            } else {
                k.f[0] = tuning_miss(t, e);
            }
            k.ok = std::isfinite(static_cast<double>(k.f[0])) && std::isfinite(static_cast<double>(k.f[1]));
        }
        held = k;
        holds = true;
        held_steps_off = steps_off;
        held_deliverable = -1;
        return k;
    };
    // A trial of a refused design's changes asks only whether the edges can be met with a filter
    // that can be delivered, which its checks judge to 0.05 dB: the edges are then met to 1e-5 dB.
    const bool screening = lines_state().screening_trials != 0;
    const long double goal = screening ? 1e-5L : 1e-7L;
    constexpr long double h = 1e-5L;
    knob_point best = at(0.0L, 0.0L);
    if (!best.ok) return false;
    if (best.size() < goal) return true;
    if (!two_knobs) {
        // Secant steps on the centre knob with a bracket once the sign changes, each step
        // limited to 10 % and the knob to a factor of 1.5.
        knob_point a = best, b = at(h, 0.0L);
        knob_point lo, hi;  // the bracket, when found
        bool bracketed = false;
        for (int it = 0; it < 60 && b.ok; ++it) {
            if (b.size() < best.size()) best = b;
            if (best.size() < goal) break;
            if ((a.f[0] > 0.0L) != (b.f[0] > 0.0L)) {
                lo = a.x < b.x ? a : b;
                hi = a.x < b.x ? b : a;
                bracketed = true;
            }
            long double x = b.f[0] != a.f[0] ? b.x - b.f[0] * (b.x - a.x) / (b.f[0] - a.f[0]) : b.x + 0.02L;
            if (bracketed && !(x > lo.x && x < hi.x)) x = 0.5L * (lo.x + hi.x);
            x = std::fmin(std::fmax(x, b.x - 0.1L), b.x + 0.1L);
            if (std::fabs(x) > std::log(1.5L)) break;
            a = b;
            b = at(x, 0.0L);
            if (bracketed && b.ok) {
                if ((b.f[0] > 0.0L) == (lo.f[0] > 0.0L))
                    lo = b;
                else
                    hi = b;
            }
        }
    } else {
        // Newton's method on both knobs from a start, the Jacobian by forward differences,
        // each step at most 0.1 in the knobs' logarithms and halved until it reduces the sum
        // of the squared misses (at most 40 steps, inside the knobs' box).
        const long double centre_box = std::log(1.5L), width_box = std::log(4.0L);
        auto merit = [](const knob_point& k) { return k.f[0] * k.f[0] + k.f[1] * k.f[1]; };
        constexpr int stall_steps = 5;
        auto newton = [&](knob_point b) {
            // The misses after each step, the last stall_steps + 1 of them.
            std::array<long double, stall_steps + 1> sizes{};
            sizes[0] = b.size();
            for (int it = 0; it < 40 && b.size() >= goal; ++it) {
                const knob_point dx = at(b.x + h, b.y), dy = at(b.x, b.y + h);
                if (!dx.ok || !dy.ok) break;
                const long double j11 = (dx.f[0] - b.f[0]) / h, j12 = (dy.f[0] - b.f[0]) / h;
                const long double j21 = (dx.f[1] - b.f[1]) / h, j22 = (dy.f[1] - b.f[1]) / h;
                const long double det = j11 * j22 - j12 * j21;
                if (!(std::fabs(det) > 0.0L) || !std::isfinite(static_cast<double>(det))) break;
                long double sx = -(j22 * b.f[0] - j12 * b.f[1]) / det;
                long double sy = -(-j21 * b.f[0] + j11 * b.f[1]) / det;
                const long double limit = 0.1L, longest = std::fmax(std::fabs(sx), std::fabs(sy));
                if (longest > limit) {
                    sx *= limit / longest;
                    sy *= limit / longest;
                }
                bool moved = false;
                for (int half = 0; half < 8; ++half) {
                    const knob_point k = at(b.x + sx, b.y + sy);
                    if (k.ok && merit(k) < merit(b)) {
                        b = k;
                        moved = true;
                        break;
                    }
                    sx /= 2.0L;
                    sy /= 2.0L;
                }
                if (!moved || std::fabs(b.x) > centre_box || std::fabs(b.y) > width_box) break;
                // A trial gives up a search whose misses have shrunk by less than a tenth over its
                // last five steps: it has settled on the floor of a valley beside the edges (on the
                // suspended substrate some 0.4 dB off them) and would crawl there to its fortieth
                // step; a search that meets the edges shrinks its misses tenfold a step near them.
                sizes[static_cast<std::size_t>(it + 1) % sizes.size()] = b.size();
                if (screening && it + 1 >= stall_steps
                    && b.size() > 0.9L * sizes[static_cast<std::size_t>(it + 1 - stall_steps) % sizes.size()])
                    break;
            }
            return b;
        };
        best = newton(best);
        // Whether the filter realised with the knobs k meets the edges and can be delivered.
        auto delivered = [&](const knob_point& k) {
            if (k.size() >= goal) return false;
            if (!deliverable) return true;
            const knob_point again = at(k.x, k.y);
            if (!again.ok || again.size() >= goal) return false;
            if (held_deliverable < 0) held_deliverable = deliverable() ? 1 : 0;
            return held_deliverable == 1;
        };
        if (!delivered(best) && (t.port_step_capacitance(false) > 0.0L || t.port_step_capacitance(true) > 0.0L)) {
            // The steps onto the port lines move a resonator band's edges by little, but its
            // misses turn steeply with the knobs (a Chebyshev's edges lie on its ripple): the
            // knobs that meet the edges without the steps are the start for those with them.
            knob_point bare;
            {
                byte_guard held(lines_state().port_steps_held_off, std::uint8_t{1});
                bare = newton(at(0.0L, 0.0L));
            }
            if (bare.ok && bare.size() < goal) {
                const knob_point r = newton(at(bare.x, bare.y));
                if (delivered(r) || (best.size() >= goal && r.size() < goal)) best = r;
            }
        }
        if (!delivered(best)) {
            // Wide bands: the edges may be met only far from the ladder's own knobs, beyond a
            // valley Newton's method does not leave from there. A coarse scan of the box gives
            // the starts of up to eight more searches, the best first, until one meets the
            // edges; only such a one is taken (a filter that cannot be made keeps the knobs
            // nearest its ladder, and the refusal speaks of that filter). The scan's best points
            // often crowd on the box's wall beside a stall, the start that leads to the edges
            // ranking fifth (Butterworth 3 of 70 % on FR4 with the microstrip open end).
            std::vector<knob_point> starts;
            for (int i = -4; i <= 4; ++i)
                for (int j = -6; j <= 6; ++j) {
                    const knob_point k = at(centre_box * i / 4.0L, width_box * j / 6.0L);
                    if (k.ok) starts.push_back(k);
                }
            // Edges met with a pass band the filter cannot be delivered with (a ripple deeper
            // than its edges) are not the end of the search: a shunt-stub band pass whose port
            // steps move its knobs finds such a point first, and the deliverable one from a
            // start next to its ladder's band. The first point that meets the edges stays the
            // answer when none is deliverable.
            std::vector<std::size_t> order(starts.size());
            for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
            std::sort(order.begin(), order.end(),
                      [&](std::size_t a, std::size_t b) { return merit(starts[a]) < merit(starts[b]); });
            knob_point met = best;
            for (std::size_t k = 0; k < order.size() && k < 12; ++k) {
                const knob_point r = newton(starts[order[k]]);
                if (r.size() >= goal) continue;
                if (met.size() >= goal) met = r;
                if (delivered(r)) {
                    met = r;
                    break;
                }
            }
            best = met;
        }
    }
    // The filter is left realised with the best knobs.
    const knob_point last = at(best.x, best.y);
    return last.ok && last.size() < 1e-4L;
}

namespace {

// The lowest pass-band |H| of the realised filter less the edge attenuation (dB), over 41
// points of the pass band next to the edges (a low pass from 0.05 of its cut-off, a high pass
// to 1.5 times it, a band stop one band width either side of its stop band), and where.
long double passband_shortfall(transline& t, const band_edges& e, long double& where)
{
    long double level = 0.0L;
    for (int i = 0; i < e.count; ++i) level = i == 0 ? e.gain[0] : std::fmin(level, e.gain[i]);
    const long double edge_db = db(level);
    long double worst = 0.0L;
    where = 0.0L;
    const ideal_response gain(t);
    auto sweep = [&](long double a, long double b) {
        for (int k = 0; k <= 40; ++k) {
            const long double w = a + (b - a) * k / 40.0L;
            const long double d = db(gain(w)) - edge_db;
            if (!(d >= worst)) {
                worst = std::isfinite(static_cast<double>(d)) ? d : -1000.0L;
                where = w;
            }
        }
    };
    switch (e.kind) {
    case band_kind::low_pass:
        sweep(0.05L * e.w[0], e.w[0]);
        break;
    case band_kind::high_pass:
        sweep(e.w[0], high_pass_held_to(t, e));
        break;
    case band_kind::band_pass:
        sweep(e.w[0], e.w[1]);
        break;
    case band_kind::band_stop: {
        const long double band = e.w[1] - e.w[0];
        sweep(std::fmax(e.w[0] - band, 0.05L * e.w[0]), e.w[0]);
        sweep(e.w[1], e.w[1] + band);
        break;
    }
    case band_kind::none:
        break;
    }
    return worst;
}

// The largest departure (dB, realised less reference) of the realised filter's |H| from the
// reference's over the held pass-band points, and where.
long double shape_departure(transline& t, const band_edges& e, long double& where)
{
    long double worst = 0.0L;
    where = 0.0L;
    // `loss_only`: only where the filter loses more than the design (a high pass whose lines pass
    // more than its ladder near the edge still holds what was asked).
    const ideal_response gain(t);
    auto compare = [&](long double w, long double designed, bool loss_only = false) {
        long double got = db(gain(w));
        if (!std::isfinite(static_cast<double>(got))) got = -1000.0L;
        const long double d = got - designed;
        if (loss_only && d > 0.0L) return;
        if (!(std::fabs(d) <= std::fabs(worst))) {
            worst = d;
            where = w;
        }
    };
    for (int k = 0; k < e.pass_count; ++k) compare(e.pass_w[k], e.pass_db[k]);
    // A band pass between its edges, a band stop one band width either side of its stop band
    // (as its edge loss is held), against the reference's |H| at 41 points each: a few held
    // points leave a translated band pass with lines a half wave at 4 GHz losing 1.56 dB at
    // 1.10 GHz where 0.34 dB is designed.
    if ((e.kind == band_kind::band_pass || e.kind == band_kind::band_stop) && e.design_gain && e.count == 2) {
        const auto sweep = [&](long double a, long double b) {
            for (int k = 0; k <= 40; ++k) {
                const long double w = a + (b - a) * k / 40.0L;
                compare(w, db(e.design_gain(w)), true);
            }
        };
        const long double band = e.w[1] - e.w[0];
        if (e.kind == band_kind::band_pass) {
            sweep(e.w[0], e.w[1]);
        } else {
            sweep(std::fmax(e.w[0] - band, 0.05L * e.w[0]), e.w[0]);
            sweep(e.w[1], e.w[1] + band);
        }
        return worst;
    }
    // A high pass against the reference's |H| from its cut-off to the lines' quarter wave: its
    // pass band is a band of the lines, which may end well before that (a Butterworth whose
    // lines lose 2.2 dB at twice the cut-off where 0.004 dB is designed). (The bands' ripples
    // move with the tuning of their two edges; they are held to their edge loss.)
    if (e.kind != band_kind::high_pass || !e.design_gain) return worst;
    const long double a = e.w[0], b = high_pass_held_to(t, e);
    for (int k = 0; k <= 80; ++k) {
        const long double w = a + (b - a) * k / 80.0L;
        compare(w, db(e.design_gain(w)), true);
    }
    return worst;
}

// The stop-band point where the realised attenuation reaches the smallest fraction of the
// reference's (counted up to 40 dB), that fraction (1 when every point reaches it), and where.
// Over a low or high pass's stop band (stop_band_reach) the realised least is held to the
// reference's least there; `over_band` says the worst point is of that reach.
long double stopband_fraction(transline& t, const band_edges& e, long double& where, long double& reached,
                              long double& wanted, bool& over_band)
{
    long double worst = 1.0L;
    where = reached = wanted = 0.0L;
    over_band = false;
    // Every point on one working copy of the filter.
    transline* work = nullptr;
    for (int k = 0; k < e.stop_count; ++k) {
        const long double want = std::fmin(e.stop_db[k], 40.0L);
        if (!(want > 0.0L)) continue;
        if (work == nullptr) work = &ideal_copy(t);
        const long double got = db(e.peak) - db(abs(work->transfer_at(e.stop_w[k])));
        const long double f = std::isfinite(static_cast<double>(got)) ? got / want : 0.0L;
        if (!(f >= worst)) {
            worst = f;
            where = e.stop_w[k];
            reached = got;
            wanted = want;
        }
    }
    const stop_band_span s = stop_band_reach(t, e);
    if (s.from > 0.0L) {
        long double at = 0.0L;
        const long double designed = least_stop_attenuation(e.reference_gain, e.peak, s, at);
        const long double want = std::fmin(designed, 40.0L);
        if (want > 0.0L) {
            const ideal_response gain(t);
            const long double got = least_stop_attenuation([&](long double w) { return gain(w); }, e.peak, s, at);
            const long double f = std::isfinite(static_cast<double>(got)) ? got / want : 0.0L;
            if (!(f >= worst)) {
                worst = f;
                where = at;
                reached = got;
                wanted = designed;
                over_band = true;
            }
        }
    }
    return worst;
}

std::string hertz_text(long double w)
{
    const long double f = w / 6.283185307179586476925L;
    if (f >= 1e9L) return fixed_text(f / 1e9L, 4) + " GHz";
    if (f >= 1e6L) return fixed_text(f / 1e6L, 4) + " MHz";
    if (f >= 1e3L) return fixed_text(f / 1e3L, 4) + " kHz";
    return fixed_text(f, 4) + " Hz";
}

}  // namespace

long double band_edge_miss(transline& t, const band_edges& e)
{
    long double worst = 0.0L;
    long double miss[2] = {0, 0};
    edge_misses(t, e, miss);
    for (int i = 0; i < e.count; ++i) {
        const long double m = miss[i];
        if (!(std::fabs(m) <= std::fabs(worst))) worst = m;
    }
    return worst;
}

pass_band_departure pass_band_departure_of(const transline& t, const transline& ladder)
{
    pass_band_departure d;
    if (!t.val || !ladder.val || t.lzmode != 0 || t.param.diplex || t.param.diplex2 || !t.param.bpass) return d;
    const long double w1 = t.param.bw1, w2 = t.param.bw2;
    if (!(w1 > 0.0L) || !(w2 > w1)) return d;
    d.hertz = t.param.lhz != 0;
    // As the stop bands are measured: the filter as its window analyses it, the ladder lossless.
    const ideal_response ladder_gain(ladder), filter_gain(t, true);
    // Losses counted from the design's pass-band peak, as the stop bands are.
    const long double top = db(pass_band_peak([&](long double w) { return ladder_gain(w); }, w1, w2));
    if (!std::isfinite(static_cast<double>(top))) return d;
    constexpr int points = 200;
    for (int i = 0; i <= points; ++i) {
        const long double w = w1 + (w2 - w1) * i / points;
        const long double designed = top - db(ladder_gain(w)), realised = top - db(filter_gain(w));
        const long double excess = realised - designed;
        if (std::isfinite(static_cast<double>(excess)) && excess > d.db) {
            d.db = excess;
            d.at = w;
            d.loss_db = realised;
            d.designed_loss_db = designed;
        }
    }
    return d;
}

long double pass_band_departure_db(const transline& t, const transline& ladder)
{
    return pass_band_departure_of(t, ladder).db;
}

stop_band_levels measure_stop_band(const transline& t, const transline& ladder)
{
    stop_band_levels s;
    // Held to no edges: a line of mixed impedances, a multiplexer channel. (A coupled-resonator
    // band pass is sized by its own design equations, but its stop bands are measured as any
    // other's against the ladder.)
    if (!t.val || !ladder.val || t.lzmode != 0 || t.param.diplex || t.param.diplex2) return s;
    s.hertz = t.param.lhz != 0;
    // The filter as its window analyses it (and its netlist gives in ngspice); the ladder
    // lossless.
    const ideal_response ladder_gain(ladder), filter_gain(t, true);
    const auto designed = [&](long double w) { return ladder_gain(w); };
    const auto realised = [&](long double w) { return filter_gain(w); };
    const band_edges e = edge_targets_of(ladder.param, ladder.Ns >= 0, designed);
    if (e.stop_count < 1 || !(e.peak > 0.0L)) return s;
    const long double top = db(e.peak);
    const stop_band_span reach = stop_band_reach(t, e);
    if (reach.from > 0.0L) {
        // A low or high pass: at the design's stop edge where it has one, and the least over
        // the stop band's reach.
        if (e.stop_from == static_cast<long double>(ladder.param.stopfreq)) {
            s.has_edge = true;
            s.edge_db = top - db(realised(e.stop_from));
            s.designed_edge_db = top - db(designed(e.stop_from));
        }
        long double where = 0.0L;
        s.least_db = least_stop_attenuation(realised, e.peak, reach, where);
        s.designed_least_db = least_stop_attenuation(designed, e.peak, reach, where);
        s.reach_count = 1;
        s.reaches[0] = {reach.from, reach.to, s.least_db, s.designed_least_db};
    } else if (stop_band_span lower, upper; (band_pass_stop_reaches(t, e, lower, upper, true), lower.from > 0.0L || upper.from > 0.0L)) {
        // A band pass with its stop edges: each stop band from its edge to where the lines turn
        // back.
        s.lower_upper = true;
        s.least_db = s.designed_least_db = HUGE_VALL;
        for (const stop_band_span& r : {lower, upper}) {
            stop_band_levels::reach m;
            if (r.from > 0.0L) {
                long double where = 0.0L;
                m = {r.from, r.to, least_stop_attenuation(realised, e.peak, r, where),
                     least_stop_attenuation(designed, e.peak, r, where)};
                s.least_db = std::fmin(s.least_db, m.least_db);
                s.designed_least_db = std::fmin(s.designed_least_db, m.designed_least_db);
            }
            s.reaches[s.reach_count++] = m;
        }
    } else if (e.kind == band_kind::band_stop && e.stop_lo > 0.0L && e.stop_hi > e.stop_lo) {
        // A band stop with its stop edges: its stop band between them.
        const stop_band_span r{e.stop_lo, e.stop_hi};
        long double where = 0.0L;
        s.least_db = least_stop_attenuation(realised, e.peak, r, where);
        s.designed_least_db = least_stop_attenuation(designed, e.peak, r, where);
        s.reach_count = 1;
        s.reaches[0] = {r.from, r.to, s.least_db, s.designed_least_db};
    } else {
        s.least_db = s.designed_least_db = HUGE_VALL;
        for (int k = 0; k < e.stop_count; ++k) {
            s.least_db = std::fmin(s.least_db, top - db(realised(e.stop_w[k])));
            s.designed_least_db = std::fmin(s.designed_least_db, e.stop_db[k]);
        }
    }
    // A zero met at the edge itself leaves the least to tell.
    if (!std::isfinite(static_cast<double>(s.edge_db)) || !std::isfinite(static_cast<double>(s.designed_edge_db)))
        s.has_edge = false;
    s.valid = std::isfinite(static_cast<double>(s.least_db)) && std::isfinite(static_cast<double>(s.designed_least_db));
    if (e.kind == band_kind::high_pass) {
        s.pass_from = e.w[0];
        s.pass_to = high_pass_top(t, e, true);
    }
    return s;
}

realisation_verdict band_stop_ripple_verdict(const transline& t, const band_edges& e) {
    if (e.kind != band_kind::band_stop || e.count != 2 || !(e.gain[0] > 0.0L) || !(e.gain[1] > 0.0L)) return {};
    const long double edge_db = db(std::fmin(e.gain[0], e.gain[1])), band = e.w[1] - e.w[0];
    ideal_response response(t);
    long double worst = 0.0L, where = 0.0L;
    const auto sweep = [&](long double a, long double b) {
        for (int k = 0; k <= 400; ++k) {
            const long double w = a + (b - a) * k / 400.0L;
            long double d = db(response(w)) - edge_db;
            if (!std::isfinite(static_cast<double>(d))) d = -1000.0L;
            if (d < worst) {
                worst = d;
                where = w;
            }
        }
    };
    sweep(std::fmax(e.w[0] - band, 0.05L * e.w[0]), e.w[0]);
    sweep(e.w[1], e.w[1] + band);
    if (worst >= -0.05L) return {};
    return {"The realised pass band falls " + fixed_text(-worst, 2) + " dB below its edges at " + hertz_text(where),
            realisation_miss::pass_band, -worst};
}

std::string band_stop_ripple_refusal(const transline& t, const band_edges& e)
{
    return band_stop_ripple_verdict(t, e).reason;
}

realisation_verdict realisation_verdict_of(transline& t, const band_edges& e)
{
    // A refusal of the filter as made (its widths, lengths or layout): no figure of its response.
    const auto made = [](std::string why) { return realisation_verdict{std::move(why), realisation_miss::made, 0.0L}; };
    const bool physical = t.tsub.tsubtype != 0;
    const long double w = t.param.cutfr;
    for (int p = 0; p <= t.Ns && p < transline::positions; ++p) {
        const tseg& g = t.seg[p];
        if (!g.lump && g.So < 0.0L) return made("A line has a negative length");
        if (physical && present(g) && g.iport == 0 && g.So > 0.0L && !(g.segWid > 0.0L))
            return made("The " + ohms(g.Zo) + " line has no width on this substrate");
        const line_state& limits = lines_state();
        const bool beyond = (limits.width_upper_limit != 0.0L && g.segWid > limits.width_upper_limit)
                            || (limits.width_lower_limit != 0.0L && g.segWid < limits.width_lower_limit);
        if (physical && present(g) && g.iport != 0 && g.So > 0.0L && g.segWid > 0.0L && !(g.segGap > 0.0L) && beyond)
            return made("The coupled section of " + ohms(g.Ze) + " / " + ohms(g.Zo) + " needs strips "
                        + format_value(g.segWid, 4, false, "m") + " wide, beyond the Min Width or Max Width");
        if (physical && present(g) && g.iport != 0 && g.So > 0.0L && !(g.segWid > 0.0L && g.segGap > 0.0L))
            return made("The coupled section of " + ohms(g.Ze) + " / " + ohms(g.Zo)
                        + " has no width and gap on this substrate");
        if (g.seglseg && g.iport == 0 && g.captyp == 3 && g.indval > 0.0L && t.param.lopas
            && w * g.indval > g.Zo * (1.0L + 1e-9L))
            return made("A " + ohms(g.Zo) + " line cannot present the " + ohms(w * g.indval)
                        + " of its inductor: try a narrower Inductor width");
        for (const auto& row : t.stub) {
            const tstub& s = row[p];
            if (p == 0 || !s.stubval || s.stublump) continue;
            if (physical && !(s.stubWid > 0.0L))
                return made("The " + ohms(s.stubZo) + " stub has no width on this substrate");
            if (!(s.stubSo > 0.0L)) return made("A stub has no length");
        }
    }
    // A line between two stubs shorter than the pieces of it their junctions keep cannot be
    // drawn: the layout would not be the circuit analysed.
    if (physical) {
        double share = 0.0;
        const int i = calvera::layout::first_overlapping_line(t, &share);
        if (i >= 0)
            return made("The stubs are too wide for the " + ohms(t.seg[i].Zo) + " line between them: its "
                        + format_value(t.seg[i].So, 4, false, "m") + " are less than the "
                        + format_value(share, 4, false, "m") + " their junctions take");
    }
    if (e.count > 0) {
        const long double miss = band_edge_miss(t, e);
        if (!(std::fabs(miss) <= 0.05L)) {
            std::string why = "The realised band edge misses the design by " + fixed_text(miss, 2) + " dB";
            return {why + width_limit_note(t) + long_line_note(t), realisation_miss::band_edge, miss};
        }
        long double where = 0.0L;
        const long double shortfall = passband_shortfall(t, e, where);
        if (!(shortfall >= -0.05L)) {
            std::string why = "The realised pass band falls " + fixed_text(-shortfall, 2)
                              + " dB below its edges at " + hertz_text(where);
            return {why + width_limit_note(t) + long_line_note(t), realisation_miss::pass_band, -shortfall};
        }
        const long double departs = shape_departure(t, e, where);
        if (!(std::fabs(departs) <= shape_tolerance_db)) {
            std::string why = "The pass band departs " + fixed_text(std::fabs(departs), 2) + " dB from the design at "
                              + hertz_text(where);
            return {why + width_limit_note(t) + long_line_note(t), realisation_miss::pass_band_shape,
                    std::fabs(departs)};
        }
        long double reached = 0.0L, wanted = 0.0L;
        bool over_band = false;
        if (!(stopband_fraction(t, e, where, reached, wanted, over_band) >= 0.5L)) {
            std::string why = "The realised stop band reaches " + fixed_text(reached, 2) + " dB at "
                              + hertz_text(where) + " where the design has " + fixed_text(wanted, 2) + " dB";
            if (over_band) {
                // The cause and its remedy take the words "over its stop band": the reason
                // shares one line of the main window's message strip.
                const std::string cause = quarter_wave_pass_note(t);
                why = "The realised stop band falls to " + fixed_text(reached, 2) + " dB at " + hertz_text(where)
                      + " where the design holds " + fixed_text(wanted, 2) + " dB"
                      + (cause.empty() ? std::string(" over its stop band") : cause);
            }
            return {why + width_limit_note(t) + long_line_note(t), realisation_miss::stop_band, wanted - reached};
        }
        // The 3-dB point beyond a Chebyshev's or an elliptic's cut-off, where the capacitors
        // are lines too (the stepped-impedance form): lines sized at the cut-off rise in
        // reactance slower than their elements above it (Zo sin(theta) against w L), so the
        // edge can be met with a roll-off behind the ladder's.
        bool capacitor_lines = false;
        for (int p = 0; p <= t.Ns && p < transline::positions; ++p)
            capacitor_lines = capacitor_lines || (t.seg[p].seglseg && t.seg[p].iport == 0 && t.seg[p].captyp == 2);
        if (const long double w3 = capacitor_lines ? realised_three_db_point(t, e) : 0.0L; capacitor_lines && e.w3 > 0.0L) {
            const long double off = w3 > 0.0L ? w3 / e.w3 - 1.0L : HUGE_VALL;
            if (!(std::fabs(off) <= three_db_tolerance)) {
                std::string why = w3 > 0.0L ? "The realised 3-dB point lies " + fixed_text(100.0L * std::fabs(off), 2)
                                                  + (off > 0.0L ? " % above" : " % below") + " the design's, at "
                                                  + hertz_text(w3)
                                            : std::string("The realised filter has no 3-dB point near the design's");
                return {why + width_limit_note(t) + long_line_note(t), realisation_miss::three_db_point, 100.0L * off};
            }
        }
    }
    return {};
}

std::string realisation_refusal(transline& t, const band_edges& e)
{
    return realisation_verdict_of(t, e).reason;
}

bool smaller_ripple_may_meet(const realisation_verdict& v)
{
    const bool response = v.kind == realisation_miss::band_edge || v.kind == realisation_miss::pass_band
                          || v.kind == realisation_miss::pass_band_shape;
    const long double miss = std::fabs(v.figure);
    return response && miss > 0.0L && miss <= 1.0L;
}

std::string centre_only_band_note(transline& t, const band_edges& e)
{
    if (e.kind != band_kind::band_pass || e.count != 2) return {};
    long double miss[2] = {0, 0};
    edge_misses(t, e, miss);
    const long double lower = miss[0], upper = miss[1];
    // A realised edge with more loss than the ladder's lies inside the band the ladder has.
    if (lower < -0.05L && upper < -0.05L) return ": the lines narrow the band, and with stop-band zeros only its centre is tuned";
    if (lower > 0.05L && upper > 0.05L) return ": the lines widen the band, and with stop-band zeros only its centre is tuned";
    return {};
}
