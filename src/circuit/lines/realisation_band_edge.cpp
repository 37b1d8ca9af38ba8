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

#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/lines/line_state.h"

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
    std::vector<int> ladder_kind;  // per ladder index: 1 series inductor, 2 shunt capacitor
};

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

// The adjusted ladder: every element reduced by the parts of the neighbouring lines. False
// when an element would not stay positive.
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
            if (j >= 1 && j <= L.nele && m.ladder_kind[static_cast<std::size_t>(j)] == 2) take(j, c_end);
    }
    for (int i = 1; i <= L.nele; ++i) {
        const long double v = L.siz[i] - less[static_cast<std::size_t>(i)];
        if (!(v > 0.0L)) return false;
        adjusted.siz[i] = v;
    }
    return true;
}

// |H| of the filter at w with ideal lines and parts (every end and junction reactance kept).
// The analysis writes its switches into every segment and stub: it runs on a copy, so the
// filter keeps the switches it has.
long double ideal_gain(const transline& t, long double w)
{
    static std::unique_ptr<transline> work;
    if (!work) work = std::make_unique<transline>();
    *work = t;
    work->nores = 1;
    work->model_switch = 1;
    return abs(work->transfer_at(w));
}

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

// Whether a line or stub of the filter stands at the "Min Width" or "Max Width" limit.
bool held_at_width_limit(const transline& t)
{
    const line_state& st = lines_state();
    auto held = [&](long double x) {
        return (st.width_lower_limit != 0.0L && x == st.width_lower_limit)
               || (st.width_upper_limit != 0.0L && x == st.width_upper_limit);
    };
    for (int p = 0; p <= t.Ns && p < transline::positions; ++p) {
        if (held(t.seg[p].segWid)) return true;
        for (const auto& row : t.stub)
            if (row[p].stubval && held(row[p].stubWid)) return true;
    }
    return false;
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
        if (!inductor && !capacitor) return false;
    }
    return true;
}

bool absorb_line_parts(const transline& t, const circuit& lumped, circuit& adjusted)
{
    element_map m;
    if (!map_elements(t, lumped, m)) return false;
    return absorb(t, lumped, m, adjusted);
}

band_edges band_edge_targets(const circuit& lumped)
{
    band_edges e;
    const param& p = lumped.param;
    if (p.lopas && !p.diplex && !p.diplex2) {
        e.count = 1;
        e.w[0] = p.cutfr;
    } else if (p.bpass && !p.diplex && !p.diplex2 && p.bw1 > 0.0 && p.bw2 > p.bw1) {
        e.count = 2;
        e.w[0] = p.bw1;
        e.w[1] = p.bw2;
    }
    if (e.count == 0) return e;
    auto ideal = std::make_unique<circuit>(lumped);
    ideal->nores = 1;
    for (int i = 0; i < e.count; ++i) e.gain[i] = abs(ideal->transfer_at(e.w[i]));
    return e;
}

namespace {

// The realised edge attenuation less the ladder's, in dB, at edge i.
long double edge_miss(transline& t, const band_edges& e, int i)
{
    return db(ideal_gain(t, e.w[i])) - db(e.gain[i]);
}

// The tuning condition: a low pass meets its edge; a band pass has both edges alike (the
// band centred on the ladder's).
long double tuning_miss(transline& t, const band_edges& e)
{
    return e.count == 1 ? edge_miss(t, e, 0) : edge_miss(t, e, 1) - edge_miss(t, e, 0);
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
    // longer lines, too little shorter ones; steps of 2 % out to a factor of 3 either way.
    const long double step = fa > 0.0L ? 1.02L : 1.0L / 1.02L;
    long double b = a, fb = fa;
    bool bracketed = false;
    for (int i = 0; i < 56; ++i) {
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

long double band_edge_miss(transline& t, const band_edges& e)
{
    long double worst = 0.0L;
    for (int i = 0; i < e.count; ++i) {
        const long double m = edge_miss(t, e, i);
        if (!(std::fabs(m) <= std::fabs(worst))) worst = m;
    }
    return worst;
}

std::string realisation_refusal(transline& t, const band_edges& e)
{
    const bool physical = t.tsub.tsubtype != 0;
    const long double w = t.param.cutfr;
    for (int p = 0; p <= t.Ns && p < transline::positions; ++p) {
        const tseg& g = t.seg[p];
        if (physical && present(g) && g.iport == 0 && g.So > 0.0L && !(g.segWid > 0.0L))
            return "The " + ohms(g.Zo) + " line has no width on this substrate";
        if (physical && present(g) && g.iport != 0 && g.So > 0.0L && !(g.segWid > 0.0L && g.segGap > 0.0L))
            return "The coupled section of " + ohms(g.Ze) + " / " + ohms(g.Zo)
                   + " has no width and gap on this substrate";
        if (g.seglseg && g.iport == 0 && g.captyp == 3 && g.indval > 0.0L && t.param.lopas
            && w * g.indval > g.Zo * (1.0L + 1e-9L))
            return "A " + ohms(g.Zo) + " line cannot present the " + ohms(w * g.indval)
                   + " of its inductor: try a narrower Inductor width";
        for (const auto& row : t.stub) {
            const tstub& s = row[p];
            if (p == 0 || !s.stubval || s.stublump) continue;
            if (physical && !(s.stubWid > 0.0L))
                return "The " + ohms(s.stubZo) + " stub has no width on this substrate";
            if (!(s.stubSo > 0.0L)) return "A stub has no length";
        }
    }
    if (e.count > 0) {
        const long double miss = band_edge_miss(t, e);
        if (!(std::fabs(miss) <= 0.05L)) {
            std::string why = "The realised band edge misses the design by " + fixed_text(miss, 2) + " dB";
            if (held_at_width_limit(t)) why += " (a line is held at a width limit)";
            return why;
        }
    }
    return {};
}
