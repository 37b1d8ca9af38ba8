// The design equations and response checks of the coupled-resonator band passes (see
// coupled_design.h).

#include "circuit/lines/coupled_design.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/lines/coupled_array.h"
#include "circuit/lines/line_models.h"
#include "circuit/lines/line_state.h"
#include "circuit/open_load.h"
#include "numeric/bracketed_root.h"
#include "numeric/complexl.h"
#include "numeric/constants.h"
#include "numeric/nearly_equal.h"

std::vector<std::string> distributed_band_pass_items(int itypes, int norder, int norderhi,
                                                      bool no_zeros, long double TRg,
                                                      long double TRl)
{
    std::vector<std::string> items = {"Lumped Translation", "Inductor Translation"};
    const bool all_pole = itypes <= 3 || itypes == 12 || itypes == 7;
    const bool resonators = all_pole && (norderhi == 0 || norderhi == norder) && no_zeros
                            && TRg > 0 && !calvera::loads::taken_as_open_load(TRg, TRl);
    if (resonators) {
        if (norder > 1) items.push_back("Shunt Stub Resonators");
        for (const char* name : {"Parallel Edge Coupled", "Hairpin", "Miniature Hairpin",
                                 "Ring Resonator", "Interdigital", "Combline"})
            items.push_back(name);
    } else if (itypes == 6 && norderhi == 0 && nearly_equal(TRg, TRl, 0.0001)) {
        items.push_back("Miniature Hairpin");
        items.push_back("Ring Resonator");
    }
    return items;
}

std::string coupled_topology_name(coupled_topology t)
{
    switch (t) {
    case coupled_topology::edge_coupled: return "Parallel Edge Coupled";
    case coupled_topology::hairpin: return "Hairpin";
    case coupled_topology::miniature_hairpin: return "Miniature Hairpin";
    case coupled_topology::ring: return "Ring Resonator";
    case coupled_topology::interdigital: return "Interdigital";
    case coupled_topology::combline: return "Combline";
    case coupled_topology::none: break;
    }
    return "";
}

bool line_topology_computed(const std::string& name)
{
    return name != coupled_topology_name(coupled_topology::miniature_hairpin)
           && name != coupled_topology_name(coupled_topology::ring);
}

namespace {

// The coupled-line forms of the band-pass list.
constexpr coupled_topology coupled_forms[] = {coupled_topology::edge_coupled,      coupled_topology::hairpin,
                                              coupled_topology::miniature_hairpin, coupled_topology::ring,
                                              coupled_topology::interdigital,      coupled_topology::combline};

}  // namespace

bool line_topology_coupled(const std::string& name)
{
    for (coupled_topology t : coupled_forms)
        if (name == coupled_topology_name(t)) return true;
    return false;
}

coupled_topology coupled_topology_of(const param& p)
{
    if (!p.bpass || !p.Tcoup) return coupled_topology::none;
    // A coupled design has no stop-band zeros: with zeros the list holds the two translations
    // only, and their items never set Tcoup.
    const std::vector<std::string> items =
        distributed_band_pass_items(p.itypes, p.norder, p.norderhi, true, p.TRg, p.TRl);
    if (p.TDistTop < 0 || p.TDistTop >= static_cast<int>(items.size()))
        return coupled_topology::none;
    const std::string& name = items[static_cast<std::size_t>(p.TDistTop)];
    for (coupled_topology t : coupled_forms)
        if (name == coupled_topology_name(t)) return t;
    return coupled_topology::none;
}

namespace {

// The prototype ladder's transfer at W: ABCD of the elements in turn (series L, shunt C
// alternating from the first orientation) between the source resistance and a load of 1.
// `dissipation`, where given, holds each element's d_k = 1 / (FBW Q_k) (k = 1 .. n): the
// element's immittance is then g_k (d_k + j W), its resonator's loss in the band-pass mapping.
complexl prototype_s21(const coupled_prototype& p, long double W, bool first_series,
                       long double rs, const long double* dissipation = nullptr)
{
    complexl A(1.0L, 0.0L), B(0.0L, 0.0L), C(0.0L, 0.0L), D(1.0L, 0.0L);
    bool series = first_series;
    for (int k = 1; k <= p.n; ++k) {
        const complexl x(dissipation != nullptr ? dissipation[k] * p.g[k] : 0.0L, W * p.g[k]);
        if (series) {  // [[1, x], [0, 1]]
            B = A * x + B;
            D = C * x + D;
        } else {       // [[1, 0], [x, 1]]
            A = A + B * x;
            C = C + D * x;
        }
        series = !series;
    }
    const long double rl = 1.0L;
    const complexl den = A * rl + B + C * (rs * rl) + D * rs;
    return complexl(2.0L * std::sqrt(rs * rl), 0.0L) / den;
}

}  // namespace

namespace {

// The prototype from group data Gx[0 .. |Gn|] (of `capacity` entries), the first element's
// orientation and the specification's band.
bool prototype_from_groups(const double* Gx, int capacity, int Gn, int ori1, const param& P,
                           coupled_prototype& p)
{
    const int n = Gn < 0 ? -Gn : Gn;
    if (n < 1 || n > coupled_prototype::max_order || n + 1 >= capacity) return false;
    const long double rs = Gx[0];
    if (!(rs > 0.0L) || !std::isfinite(rs)) return false;
    p.n = n;
    // g0 is the source resistance over the load's when the first element is a shunt
    // capacitor, the source conductance over the load's when it is a series inductor.
    const bool first_series = ori1 == 1;
    p.g[0] = first_series ? 1.0L / rs : rs;
    for (int k = 1; k <= n; ++k) {
        p.g[k] = Gx[k];
        if (!(p.g[k] > 0.0L) || !std::isfinite(p.g[k])) return false;
    }
    // The load of the prototype is 1; g[n + 1] is its resistance or conductance, 1 either way.
    p.g[n + 1] = 1.0L;
    p.f1 = static_cast<long double>(P.bw1) / (2.0L * pi);
    p.f2 = static_cast<long double>(P.bw2) / (2.0L * pi);
    if (!(p.f1 > 0.0L) || !(p.f2 > p.f1)) return false;
    // The loss of the prototype: at its band edge, and the most inside the band.
    const auto loss = [&](long double W) {
        const complexl s = prototype_s21(p, W, first_series, rs);
        return -10.0L * std::log10(s.re * s.re + s.im * s.im);
    };
    p.edge_db = loss(1.0L);
    long double most = 0.0L;
    for (int i = 0; i <= 2000; ++i) most = std::max(most, loss(i / 2000.0L));
    p.passband_db = most;
    p.first_series = first_series;
    p.rs = rs;
    return std::isfinite(p.edge_db) && std::isfinite(p.passband_db);
}

}  // namespace

bool coupled_prototype_of(const circuit& lumped, coupled_prototype& p)
{
    return prototype_from_groups(lumped.Gx, circuit::group_size, lumped.Gn, lumped.ori1, lumped.param, p);
}

bool coupled_prototype_of(const transline& t, coupled_prototype& p)
{
    return prototype_from_groups(t.Gx, transline::positions, t.Gn, t.ori1, t.param, p);
}

coupled_pass_band coupled_pass_band_of(transline& t, const coupled_prototype& p)
{
    coupled_pass_band r;
    const long double f1 = p.f1, f2 = p.f2;
    constexpr int points = 400;
    long double worst = 0;
    int at = 0;
    for (int i = 0; i <= points; ++i) {
        const long double loss = filter_loss_db(t, f1 + (f2 - f1) * i / points);
        if (!std::isfinite(loss)) return r;
        if (i == 0 || loss > worst) worst = loss, at = i;
    }
    // The sampled peak sharpened by golden-section search between its neighbours.
    long double a = f1 + (f2 - f1) * std::max(at - 1, 0) / points;
    long double b = f1 + (f2 - f1) * std::min(at + 1, points) / points;
    const long double ratio = (std::sqrt(5.0L) - 1.0L) / 2.0L;
    for (int k = 0; k < 40; ++k) {
        const long double x1 = b - ratio * (b - a), x2 = a + ratio * (b - a);
        const long double l1 = filter_loss_db(t, x1), l2 = filter_loss_db(t, x2);
        if (!std::isfinite(l1) || !std::isfinite(l2)) return r;
        worst = std::max({worst, l1, l2});
        if (l1 > l2) b = x2;
        else a = x1;
    }
    r.worst_db = worst;
    r.lower_db = filter_loss_db(t, f1);
    r.upper_db = filter_loss_db(t, f2);
    r.designed_db = p.passband_db;
    r.designed_edge_db = p.edge_db;
    r.valid = std::isfinite(r.lower_db) && std::isfinite(r.upper_db);
    return r;
}

namespace {

// A level in dB to two decimals; one that rounds to zero is written 0.00.
std::string db_text(long double x)
{
    char text[32];
    const double r = std::round(static_cast<double>(x) * 100.0) / 100.0;
    std::snprintf(text, sizeof text, "%.2f", r == 0.0 ? 0.0 : r);
    return text;
}

// One line of a statement: "<what> <measured> dB Where <designed> dB Is Designed".
std::string against_design(const std::string& what, const std::string& measured, long double designed)
{
    return what + " " + measured + " dB Where " + db_text(designed) + " dB Is Designed";
}

}  // namespace

coupled_pass_band_fault coupled_pass_band_refusal(const coupled_pass_band& b, const std::string& name)
{
    // The two figures say why; the bound itself is the program's documented rule. The notice
    // stays short enough for the message strip.
    const std::string hint = "Reduce the Band Width or Choose Another Topology.";
    if (!b.valid) return {"The " + name + " Filter Has No Finite Response in Its Pass Band", hint};
    if (b.worst_db > b.designed_db + coupled_in_band_tolerance_db)
        return {"The " + name + " Filter Loses " + db_text(b.worst_db) + " dB in Its Pass Band Where "
                    + db_text(b.designed_db) + " dB Is Designed",
                hint};
    for (int side = 0; side < 2; ++side) {
        const long double level = side == 0 ? b.lower_db : b.upper_db;
        if (level > b.designed_edge_db + coupled_edge_tolerance_db)
            return {"The " + name + " Filter Loses " + db_text(level) + " dB at Its "
                        + (side == 0 ? "Lower" : "Upper") + " Band Edge Where " + db_text(b.designed_edge_db)
                        + " dB Is Designed",
                    hint};
    }
    return {};
}

std::vector<std::string> coupled_pass_band_statement(const coupled_pass_band& b)
{
    if (!b.valid) return {};
    return {against_design("In Band Down to", db_text(-b.worst_db), -b.designed_db),
            against_design("Lower / Upper Edge", db_text(-b.lower_db) + " / " + db_text(-b.upper_db),
                           -b.designed_edge_db)};
}

namespace {

// A frequency of the statements (w in rad/s): four figures in the design's unit, "2.000 GHz".
std::string frequency_text(long double w, bool hertz)
{
    // Rounded to its four figures first, so that 999.99996 MHz reads 1.000 GHz.
    long double f = (hertz ? w / (2.0L * pi) : w) * (1.0L + 5e-8L);
    const char* unit = hertz ? "Hz" : "Rad/Sec";
    const char* prefix = "";
    if (hertz) {
        if (f >= 1e9L) f /= 1e9L, prefix = "G";
        else if (f >= 1e6L) f /= 1e6L, prefix = "M";
        else if (f >= 1e3L) f /= 1e3L, prefix = "k";
    }
    char text[48];
    const double v = static_cast<double>(f);
    std::snprintf(text, sizeof text, v >= 100 ? "%.1f" : v >= 10 ? "%.2f" : "%.3f", v);
    return std::string(text) + " " + prefix + unit;
}

constexpr long double shown_db = 0.005L;  // a shortfall the two decimals show

}  // namespace

bool stop_band_short(const stop_band_levels& s)
{
    if (!s.valid) return false;
    if (s.has_edge && s.edge_db < s.designed_edge_db - shown_db) return true;
    if (s.least_db < s.designed_least_db - shown_db) return true;
    return false;
}

bool line_filter_meets_design(const transline& t, const transline& ladder)
{
    if (!t.val) return false;
    const stop_band_levels s = measure_stop_band(t, ladder);
    if (stop_band_short(s)) return false;
    for (int i = 0; i < s.reach_count && i < 2; ++i)
        if (s.reaches[i].from > 0.0L && s.reaches[i].least_db < s.reaches[i].designed_least_db - shown_db) return false;
    return true;
}

std::string prototype_stop_note(const stop_band_levels& s)
{
    if (!stop_band_short(s)) return {};
    const long double held = s.has_edge ? std::fmin(s.edge_db, s.least_db) : s.least_db;
    return "Stop Band Attenuation Above Is the Prototype's; the Lines Hold " + db_text(held) + " dB";
}

std::vector<std::string> stop_band_statement(const stop_band_levels& s)
{
    if (!s.valid) return {};
    const bool edge_short = s.has_edge && s.edge_db < s.designed_edge_db - shown_db;
    const bool least_short = s.least_db < s.designed_least_db - shown_db;
    std::vector<std::string> lines;
    // The figures against the design only where the stop band misses it by a figure the
    // statement can show.
    if (edge_short || least_short) {
        if (s.has_edge) lines.push_back(against_design("Stop Band Edge", db_text(s.edge_db), s.designed_edge_db));
        // The least over the stop band says more only where it is not the edge's own figure
        // (with its reach measured, the reach's line below says it with its place).
        if (s.reach_count == 0
            && (!s.has_edge || db_text(s.least_db) != db_text(s.edge_db)
                || db_text(s.designed_least_db) != db_text(s.designed_edge_db)))
            lines.push_back(against_design("Stop Band Down to", db_text(s.least_db), s.designed_least_db));
    }
    // How far the lines hold each stop band, and the least they hold over it (with the design's
    // there where they fall short).
    // A band pass's two stop bands share one line ("Stop Bands Hold 9.74 dB From 50.00 MHz to
    // 887.2 MHz, 6.07 dB From 1.127 GHz to 1.923 GHz Where 8.57 dB Is Designed"): the foot's
    // rows lift the schematic.
    std::string line;
    int held = 0;
    for (int i = 0; i < s.reach_count && i < 2; ++i) {
        const stop_band_levels::reach& r = s.reaches[i];
        if (!(r.from > 0.0L)) continue;
        const long double lo = std::fmin(r.from, r.to), hi = std::fmax(r.from, r.to);
        line += (held++ == 0 ? std::string() : std::string(", ")) + db_text(r.least_db) + " dB From "
                + frequency_text(lo, s.hertz) + " to " + frequency_text(hi, s.hertz);
        if (r.least_db < r.designed_least_db - shown_db) line += " Where " + db_text(r.designed_least_db) + " dB Is Designed";
    }
    if (held > 0) lines.push_back((held > 1 ? "Stop Bands Hold " : s.lower_upper ? (s.reaches[0].from > 0.0L ? "Lower Stop Band Holds " : "Upper Stop Band Holds ") : "Stop Band Holds ") + line);
    if (s.pass_to > s.pass_from && s.pass_from > 0.0L)
        lines.push_back("Pass Band Holds From " + frequency_text(s.pass_from, s.hertz) + " to "
                        + frequency_text(s.pass_to, s.hertz));
    return lines;
}

namespace {

// An impedance with two decimals ("67.03 Ohm"), a termination as typed ("50 Ohm").
std::string ohms_text(long double z, bool termination)
{
    char text[40];
    std::snprintf(text, sizeof text, termination ? "%.6g Ohm" : "%.2f Ohm", static_cast<double>(z));
    return text;
}

}  // namespace

std::vector<std::string> port_lead_statement(const transline& t)
{
    // The leads are the zero-length feeds at the ends of a filter that begins or ends with a
    // stub: the layouts draw them at the port line's width, the analysis and the netlist hold
    // no line there.
    if (!t.val || t.tsub.tsubtype == 0 || t.Ns < 0 || t.lzmode != 0) return {};
    long double source_width = 0.0L, load_width = 0.0L;
    t.port_widths(source_width, load_width);
    const line_state& st = lines_state();
    const auto limit = [&](long double w) -> const char* {
        if (st.width_upper_limit != 0.0L && w == st.width_upper_limit) return "Max Width";
        if (st.width_lower_limit != 0.0L && w == st.width_lower_limit) return "Min Width";
        return nullptr;
    };
    struct lead {
        const char* held;
        long double zo, termination;
    };
    const auto off = [&](const tseg& g, long double width, long double termination) -> std::optional<lead> {
        const bool feed = g.So == 0.0L && g.segWid == 0.0L && g.iport == 0 && !g.lump;
        const char* held = limit(width);
        if (!feed || held == nullptr || !(termination > 0.0L) || !(g.Zo > 0.0L)) return std::nullopt;
        if (std::fabs(g.Zo - termination) <= 0.005L * termination) return std::nullopt;
        return lead{held, g.Zo, termination};
    };
    const int last = std::min(t.Ns, transline::positions - 1);
    const std::optional<lead> source = off(t.seg[0], source_width, t.rg);
    const std::optional<lead> load = calvera::loads::taken_as_open_load(t.rg, t.rl)
                                         ? std::nullopt
                                         : off(t.seg[last], load_width, t.rl);
    const auto said = [](const std::string& who, const lead& l, const std::string& where) {
        return who + " " + ohms_text(l.zo, false) + " at the " + l.held + " Where " + where + " " +
               ohms_text(l.termination, true);
    };
    if (source && load && ohms_text(source->zo, false) == ohms_text(load->zo, false) &&
        ohms_text(source->termination, true) == ohms_text(load->termination, true))
        return {said("Port Leads", *source, "the Terminations Are")};
    std::vector<std::string> lines;
    if (source) lines.push_back(said("Source Lead", *source, "the Source Is"));
    if (load) lines.push_back(said("Load Lead", *load, "the Load Is"));
    return lines;
}

std::string pass_band_departure_statement(const pass_band_departure& d)
{
    if (!(d.db > coupled_in_band_tolerance_db)) return {};
    return db_text(-d.loss_db) + " dB at " + frequency_text(d.at, d.hertz) + " Where " + db_text(-d.designed_loss_db)
           + " dB Is Designed";
}

std::string prototype_pass_note(const pass_band_departure& d)
{
    if (!(d.db > coupled_in_band_tolerance_db)) return {};
    return "Pass Band Above Is the Prototype's; the Lines Lose " + db_text(d.loss_db) + " dB at "
           + frequency_text(d.at, d.hertz);
}

bool computed_coupled_band_pass(const transline& t)
{
    const auto kind = static_cast<coupled_topology>(t.topology_kind);
    return kind == coupled_topology::edge_coupled || kind == coupled_topology::hairpin
           || kind == coupled_topology::interdigital || kind == coupled_topology::combline;
}

namespace {

std::vector<std::string> statement_of(const transline& t, const transline& ladder)
{
    std::vector<std::string> lines = coupled_pass_band_statement(t);
    // The largest loss alone passes a dip inside the band (a Butterworth's largest is its edge
    // loss): where the shape departs by more than the bound, its figure and place join the
    // in-band line (a row more at the foot would lift the schematic under the resonator box).
    if (!lines.empty()) {
        const pass_band_departure departure = pass_band_departure_of(t, ladder);
        if (std::string shape = pass_band_departure_statement(departure); !shape.empty())
            lines.front() += ", " + shape;
        // On open microstrip the resonators' open ends radiate, which the lossless lines leave
        // out: stated where with its estimate the pass band would leave the in-band bound.
        coupled_prototype p;
        if (coupled_prototype_of(t, p))
            if (const radiated_pass_band r = radiated_pass_band_of(t, p); radiation_past_bound(r, departure.db))
                lines.push_back(radiation_statement(r));
    }
    if (t.val) {
        const std::vector<std::string> stop = stop_band_statement(measure_stop_band(t, ladder));
        lines.insert(lines.end(), stop.begin(), stop.end());
    }
    const std::vector<std::string> leads = port_lead_statement(t);
    lines.insert(lines.end(), leads.begin(), leads.end());
    return lines;
}

// The statements made last, by the exact bytes of both records and of the page's width limits
// (the port leads name them): the window states its foot on every paint, and each statement
// analyses the filter at some thousand frequencies. Two records of the same values in other
// bytes (the unused bytes of an 80-bit field) are only stated again. The records are kept with
// the marks of their last drawing cleared (drawing_marks_cleared): no statement reads them, and
// every paint, resize and scroll writes them afresh after the statement is taken.
struct kept_statement {
    std::unique_ptr<transline> t, ladder;
    long double limits[2] = {};
    std::vector<std::string> lines;
};

bool same_bytes(const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n) == 0; }

// A copy of r with what the distributed painter and the window's mouse handling write into it
// cleared: where the stubs, the tuning capacitors, the rails, ports and junctions were drawn,
// the unit and font of the drawing, and the selection; the orientation the painter gives the
// stubs it draws as absent is given them here too (a window's first paint states its filter
// before it draws, every later one after).
std::unique_ptr<transline> drawing_marks_cleared(const transline& r)
{
    auto out = std::make_unique<transline>(r);
    transline& t = *out;
    for (auto& row : t.stub)
        for (tstub& s : row) {
            s.draw_x = s.draw_y = s.label_lines = 0;
            s.orient_as_drawn();
        }
    for (auto& row : t.dstub)
        for (tstub& s : row) {
            s.draw_x = s.draw_y = s.label_lines = 0;
            s.orient_as_drawn();
        }
    for (tseg& g : t.seg) g.cap_x = g.cap_y = g.bcap_x = g.bcap_y = 0;
    for (tseg& g : t.dseg) g.cap_x = g.cap_y = g.bcap_x = g.bcap_y = 0;
    t.draw_unit = t.draw_font_size = 0;
    t.top_rail_y = t.bottom_rail_y = 0;
    t.src_x = t.src_y = t.load_x = t.load_y = t.bal_y = 0;
    for (std::int32_t& x : t.pos_x) x = 0;
    t.text_bottom_y = 0;
    t.mean_stub_len = 0;
    t.sel_pos = t.sel_row = t.sel_seg = t.sel_part = 0;
    t.sel_rg = t.sel_xbrg = t.sel_rl = 0;
    return out;
}

}  // namespace

std::vector<std::string> line_filter_statement(const transline& t, const transline& ladder)
{
    static std::mutex lock;
    static std::list<kept_statement> kept;  // the last used at the front
    const line_state& st = lines_state();
    const long double limits[2] = {st.width_upper_limit, st.width_lower_limit};
    std::unique_ptr<transline> key_t = drawing_marks_cleared(t), key_ladder = drawing_marks_cleared(ladder);
    const auto same = [&](const kept_statement& k) {
        return same_bytes(&k.limits[0], &limits[0], 10) && same_bytes(&k.limits[1], &limits[1], 10)
               && same_bytes(k.t.get(), key_t.get(), sizeof t) && same_bytes(k.ladder.get(), key_ladder.get(), sizeof ladder);
    };
    {
        const std::lock_guard<std::mutex> hold(lock);
        for (auto at = kept.begin(); at != kept.end(); ++at)
            if (same(*at)) {
                kept.splice(kept.begin(), kept, at);
                return kept.front().lines;
            }
    }
    kept_statement k;
    k.t = std::move(key_t);
    k.ladder = std::move(key_ladder);
    k.limits[0] = limits[0];
    k.limits[1] = limits[1];
    k.lines = statement_of(t, ladder);
    std::vector<std::string> lines = k.lines;
    // Each holds two records of half a megabyte.
    constexpr std::size_t bound = 8;
    const std::lock_guard<std::mutex> hold(lock);
    kept.push_front(std::move(k));
    if (kept.size() > bound) kept.pop_back();
    return lines;
}

namespace {

// The outermost crossings of `level` by the loss function (dB at f hertz) over [lo, hi], on a
// grid of `points` steps: below it the pass band, above it the stop bands. The grid is read from
// each end inwards up to its first point at or below the level (what lies between those two
// points decides neither crossing, and each point analyses the whole filter). Each crossing
// between its two grid points (the loss is smooth there) to `tolerance` of the frequency.
template <class Loss>
bool outermost_crossings(const Loss& loss, long double level, long double lo, long double hi, int points,
                         long double tolerance, long double& f_low, long double& f_high)
{
    std::vector<long double> l(static_cast<std::size_t>(points) + 1);
    const auto f = [&](int i) { return lo + (hi - lo) * i / points; };
    const auto read = [&](int i) {
        l[i] = loss(f(i));
        return std::isfinite(l[i]);
    };
    if (!read(0) || !read(points)) return false;
    if (l[0] <= level || l[points] <= level) return false;
    int i = 0;
    while (i + 1 < points) {
        if (!read(i + 1)) return false;
        if (l[i + 1] <= level) break;
        ++i;
    }
    if (i + 1 == points) return false;
    int k = points;
    while (k - 1 > i + 1) {
        if (!read(k - 1)) return false;
        if (l[k - 1] <= level) break;
        --k;
    }
    const auto refine = [&](int a, int b) {
        return bracketed_root([&](long double x) { return loss(x) - level; }, f(a), f(b), l[a] - level, l[b] - level,
                              tolerance, 1e-12L, 60);
    };
    f_low = refine(i, i + 1);
    f_high = refine(k - 1, k);
    return f_high > f_low;
}

}  // namespace

std::vector<std::string> coupled_pass_band_statement(const transline& t)
{
    if (!computed_coupled_band_pass(t) || !t.val || t.Ns < 0) return {};
    coupled_prototype p;
    if (!coupled_prototype_of(t, p)) return {};
    // The analysis keeps working values in the record it analyses: a copy, the shown filter
    // is left as it is.
    auto copy = std::make_unique<transline>(t);
    const coupled_pass_band band = coupled_pass_band_of(*copy, p);
    std::vector<std::string> lines = coupled_pass_band_statement(band);
    if (lines.empty()) return lines;
    const long double f0 = std::sqrt(p.f1 * p.f2);
    const auto edges_text = [&](long double lo, long double hi) {
        return frequency_text(2.0L * pi * lo, true) + " / " + frequency_text(2.0L * pi * hi, true) + " Where "
               + frequency_text(2.0L * pi * p.f1, true) + " / " + frequency_text(2.0L * pi * p.f2, true) + " Are Asked";
    };
    // A hairpin's arms couple to the arms of the U's beside them, which the chain of its
    // sections leaves out: its band as the drawn layout gives it is the whole arm region's (on
    // microstrip with its lines dispersed too), stated where its edges stand beyond the
    // tolerance or its largest loss between them exceeds the chain's by more than the 0.1 dB a
    // ripple is held to; joined to the edges' line (a row more at the foot would lift the
    // schematic under the resonator box).
    if (hairpin_arms_model_applies(t)) {
        const std::string what = "; Arms Coupled: ";
        const whole_arm_band whole = hairpin_whole_pass_band(t, p, t.tsub.tsubtype == 2);
        if (!whole.valid) {
            lines.back() += what + "No Band Near the Asked One";
            return lines;
        }
        const bool edges_off = std::max(std::fabs(whole.f_low - p.f1), std::fabs(whole.f_high - p.f2))
                               > dispersed_edge_tolerance * f0;
        if (edges_off || whole.worst_db > band.worst_db + whole_arm_ripple_tolerance_db)
            lines.back() += what + frequency_text(2.0L * pi * whole.f_low, true) + " / "
                            + frequency_text(2.0L * pi * whole.f_high, true) + ", Down to " + db_text(-whole.worst_db)
                            + " dB";
        return lines;
    }
    // Over a wide band on microstrip the lines' dispersion moves the edges from where the
    // analysis at the centre puts them (a 20 % edge-coupled filter on FR-4: its lower edge
    // 0.3 % of f0 up): stated where that is more than the tolerance.
    long double lo = 0, hi = 0;
    if (dispersed_band_edges(t, p, lo, hi)) {
        if (std::max(std::fabs(lo - p.f1), std::fabs(hi - p.f2)) > dispersed_edge_tolerance * f0)
            lines.push_back("Its Lines Dispersed, the Band Edges Are " + edges_text(lo, hi));
    }
    return lines;
}

bool dispersed_band_edges(const transline& t, const coupled_prototype& p, long double& f_low,
                          long double& f_high)
{
    if (t.tsub.tsubtype != 2 || !(p.f2 > p.f1) || !(p.f1 > 0.0L)) return false;
    auto copy = std::make_unique<transline>(t);
    const auto loss = [&](long double f) {
        copy->param.cutfr = static_cast<double>(2.0L * pi * f);
        copy->update_line_models();
        return filter_loss_db(*copy, f);
    };
    const long double span = p.f2 - p.f1;
    // Each point analyses the whole filter afresh: a coarser scan, and the edges to 1e-9 (the
    // statement shows four figures).
    return outermost_crossings(loss, p.edge_db, std::max(0.5L * p.f1, p.f1 - 0.3L * span), p.f2 + 0.3L * span, 48,
                               1e-9L, f_low, f_high);
}

whole_arm_band hairpin_whole_pass_band(const transline& t, const coupled_prototype& p, bool dispersed)
{
    whole_arm_band r;
    if (!hairpin_arms_model_applies(t) || !(p.f2 > p.f1) || !(p.f1 > 0.0L)) return r;
    auto copy = std::make_unique<transline>(t);
    const bool each_frequency = dispersed && t.tsub.tsubtype == 2;
    const auto loss = [&](long double f) {
        if (each_frequency) {
            copy->param.cutfr = static_cast<double>(2.0L * pi * f);
            copy->update_line_models();
        }
        complexl h, z;
        if (!hairpin_arms_response(*copy, 2.0L * pi * f, h, z)) return std::numeric_limits<long double>::quiet_NaN();
        // |S21|^2 = 4 (Rs / RL) |V_L / V_s|^2
        const long double s21 = 4.0L * (static_cast<long double>(copy->rg) / static_cast<long double>(copy->rl))
                                * (h.re * h.re + h.im * h.im);
        return -10.0L * std::log10(s21);
    };
    const long double span = p.f2 - p.f1;
    // As dispersed_band_edges: every point builds the arm region's network afresh (its cross
    // sections kept), a coarse scan and each edge to 1e-9.
    if (!outermost_crossings(loss, p.edge_db, std::max(0.5L * p.f1, p.f1 - 0.3L * span), p.f2 + 0.3L * span, 48, 1e-9L,
                             r.f_low, r.f_high))
        return r;
    // The largest loss between the edges: the edge loss itself, or a ripple's maximum above it.
    // The maxima stand some span / (2 n) apart: sampled at a tenth of that, each sharpened by
    // golden-section search between its neighbours.
    const int points = std::max(40, 20 * p.n);
    std::vector<long double> l(static_cast<std::size_t>(points) + 1);
    l[0] = l[static_cast<std::size_t>(points)] = p.edge_db;
    for (int i = 1; i < points; ++i) {
        l[static_cast<std::size_t>(i)] = loss(r.f_low + (r.f_high - r.f_low) * i / points);
        if (!std::isfinite(l[static_cast<std::size_t>(i)])) return r;
    }
    long double worst = p.edge_db;
    const long double ratio = (std::sqrt(5.0L) - 1.0L) / 2.0L;
    for (int i = 1; i < points; ++i) {
        if (!(l[static_cast<std::size_t>(i)] >= l[static_cast<std::size_t>(i - 1)]
              && l[static_cast<std::size_t>(i)] >= l[static_cast<std::size_t>(i + 1)]))
            continue;
        long double a = r.f_low + (r.f_high - r.f_low) * (i - 1) / points;
        long double b = r.f_low + (r.f_high - r.f_low) * (i + 1) / points;
        worst = std::max(worst, l[static_cast<std::size_t>(i)]);
        for (int k = 0; k < 20; ++k) {
            const long double x1 = b - ratio * (b - a), x2 = a + ratio * (b - a);
            const long double l1 = loss(x1), l2 = loss(x2);
            if (!std::isfinite(l1) || !std::isfinite(l2)) return r;
            worst = std::max({worst, l1, l2});
            if (l1 > l2) b = x2;
            else a = x1;
        }
    }
    r.worst_db = worst;
    r.valid = true;
    return r;
}

long double prototype_loss_db(const coupled_prototype& p, long double W)
{
    const complexl s = prototype_s21(p, std::fabs(W), p.first_series, p.rs);
    return -10.0L * std::log10(s.re * s.re + s.im * s.im);
}

long double open_microstrip_radiation_q(long double z0, long double eeff, long double h, long double f)
{
    if (!(z0 > 0.0L) || !(eeff > 1.0L) || !(h > 0.0L) || !(f > 0.0L)) return 0.0L;
    const long double r = std::sqrt(eeff);
    const long double F = (eeff + 1.0L) / eeff
                          - (eeff - 1.0L) * (eeff - 1.0L) / (2.0L * eeff * r) * std::log((r + 1.0L) / (r - 1.0L));
    const long double x = h * f / light_speed;  // h / lambda0
    const long double q = z0 / (480.0L * pi * x * x * F);
    return std::isfinite(q) && q > 0.0L ? q : 0.0L;
}

radiated_pass_band radiated_pass_band_of(const transline& t, const coupled_prototype& p)
{
    radiated_pass_band r;
    const tsub& s = t.tsub;
    if (static_cast<coupled_topology>(t.topology_kind) != coupled_topology::edge_coupled || !t.val
        || s.tsubtype != 2 || t.Ns != p.n || p.n < 1 || !(p.f2 > p.f1) || !(p.f1 > 0.0L) || !(s.tsubh > 0.0L))
        return r;
    const long double f0 = std::sqrt(p.f1 * p.f2), fbw = (p.f2 - p.f1) / f0;
    // Each section's strips radiate as a strip of their width (the pair's own coupling left out).
    long double inverse_q[coupled_prototype::max_order + 2] = {};
    for (int j = 0; j <= p.n; ++j) {
        const long double w = t.seg[j].segWid;
        if (!(w > 0.0L)) return r;
        const line_quantities q = microstrip_line(w / s.tsubh, s.tsubt / s.tsubh, s.tsuber);
        const long double qr = open_microstrip_radiation_q(q.z0, q.eeff, s.tsubh, f0);
        if (!(qr > 0.0L)) return r;
        inverse_q[j] = 1.0L / qr;
    }
    // Resonator k is the output strip of section k - 1 and the input strip of section k, each
    // half a wave's end.
    long double d[coupled_prototype::max_order + 2] = {};
    long double least = 0.0L;
    for (int k = 1; k <= p.n; ++k) {
        const long double qk = 2.0L / (inverse_q[k - 1] + inverse_q[k]);
        least = k == 1 ? qk : std::min(least, qk);
        d[k] = 1.0L / (fbw * qk);
    }
    constexpr int points = 200;
    for (int i = 0; i <= points; ++i) {
        const long double f = p.f1 + (p.f2 - p.f1) * i / points;
        const long double W = (f / f0 - f0 / f) / fbw;
        const complexl lossless = prototype_s21(p, std::fabs(W), p.first_series, p.rs);
        const complexl lossy = prototype_s21(p, std::fabs(W), p.first_series, p.rs, d);
        const long double added = 10.0L * std::log10((lossless.re * lossless.re + lossless.im * lossless.im)
                                                     / (lossy.re * lossy.re + lossy.im * lossy.im));
        if (std::isfinite(added) && added > r.worst_db) r.worst_db = added;
    }
    r.q = least;
    r.valid = true;
    return r;
}

bool radiation_past_bound(const radiated_pass_band& r, long double departure_db)
{
    return r.valid && departure_db + r.worst_db > coupled_in_band_tolerance_db;
}

bool radiation_stated(const transline& t, const transline& ladder)
{
    coupled_prototype p;
    if (!computed_coupled_band_pass(t) || !coupled_prototype_of(t, p)) return false;
    const radiated_pass_band r = radiated_pass_band_of(t, p);
    return r.valid && radiation_past_bound(r, pass_band_departure_db(t, ladder));
}

std::string radiation_statement(const radiated_pass_band& r)
{
    if (!r.valid) return {};
    // Two figures of the Q: an estimate's.
    const long double step = r.q >= 10.0L ? std::pow(10.0L, std::floor(std::log10(r.q)) - 1.0L) : 1.0L;
    char q[32];
    std::snprintf(q, sizeof q, "%.0f", static_cast<double>(std::round(r.q / step) * step));
    return std::string(radiation_statement_lead) + " (Resonator Q About " + q + "): Up to About " + db_text(r.worst_db)
           + " dB More Loss in Band";
}

void parallel_coupled_modes(const coupled_prototype& p, long double fbw, long double zr,
                            long double zs, long double zl, long double* Ze, long double* Zo)
{
    const int n = p.n;
    for (int j = 0; j <= n; ++j) {
        long double J = 0;  // J / Y of the section's lines
        if (j == 0)
            J = std::sqrt(pi * fbw * zs / (2.0L * p.g[0] * p.g[1] * zr));
        else if (j == n)
            J = std::sqrt(pi * fbw * zl / (2.0L * p.g[n] * p.g[n + 1] * zr));
        else
            J = pi * fbw / (2.0L * std::sqrt(p.g[j] * p.g[j + 1]));
        Ze[j] = zr * (1.0L + J + J * J);
        Zo[j] = zr * (1.0L - J + J * J);
    }
}

long double filter_loss_db(transline& t, long double f)
{
    const complexl h = t.transfer_at(2.0L * pi * f);
    // |S21|^2 = 4 (Rs / RL) |V_L / V_s|^2
    const long double s21 = 4.0L * (static_cast<long double>(t.rg) / static_cast<long double>(t.rl))
                            * (h.re * h.re + h.im * h.im);
    return -10.0L * std::log10(s21);
}

bool filter_band_edges(transline& t, long double level, long double lo, long double hi,
                       long double& f_low, long double& f_high)
{
    return outermost_crossings([&](long double f) { return filter_loss_db(t, f); }, level, lo, hi, 800, 2e-14L, f_low,
                               f_high);
}
