// The interdigital and combline arrays as multi-conductor lines (coupled_array.h).

#include "circuit/lines/coupled_array.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "circuit/lines/coupled_design.h"
#include "circuit/lines/coupled_models.h"
#include "circuit/lines/exact_inputs.h"
#include "circuit/lines/kept_solutions.h"
#include "circuit/lines/line_models.h"
#include "circuit/lines/strip_array.h"
#include "numeric/constants.h"

namespace {

using ld = long double;

bool array_member(const tseg& s) { return s.iport == 11 || s.iport == 12; }

// The cross sections solved, with their modes: a response sweeps one array at many
// frequencies, a design a few arrays at a time, a hairpin's arm region is a dozen cross
// sections at once, and a refusal's trials come back to the arrays they solved before.
struct solved_array {
    strip_array_modes modes;
    bool ok = false;
};

struct array_key {
    int kind = 0;
    ld h = 0, er = 0, t = 0;
    std::vector<ld> widths, gaps;
    bool operator<(const array_key& o) const
    {
        return std::tie(kind, h, er, t, widths, gaps) < std::tie(o.kind, o.h, o.er, o.t, o.widths, o.gaps);
    }
};

const solved_array* solved(const tsub& sub, const std::vector<ld>& widths, const std::vector<ld>& gaps)
{
    array_key key{sub.tsubtype, sub.tsubh, sub.tsuber, sub.tsubt, widths, gaps};
    const auto solve_into = [&](solved_array& s) {
        strip_array_capacitances c;
        s.ok = strip_array_solve(sub, widths, gaps, c) && strip_array_modes_of(c, s.modes);
    };
    // A NaN has no place in the order: such entries are solved (and refused) every time.
    bool ordered = std::isfinite(key.h) && std::isfinite(key.er) && std::isfinite(key.t);
    for (ld v : widths) ordered = ordered && std::isfinite(v);
    for (ld v : gaps) ordered = ordered && std::isfinite(v);
    if (!ordered) {
        thread_local solved_array unordered;
        solve_into(unordered);
        return &unordered;
    }
    static std::mutex lock;
    static std::map<array_key, std::unique_ptr<solved_array>> kept;
    static std::deque<std::map<array_key, std::unique_ptr<solved_array>>::iterator> order;  // oldest first
    const std::lock_guard<std::mutex> hold(lock);
    const auto at = kept.find(key);
    if (at != kept.end()) return at->second.get();
    auto s = std::make_unique<solved_array>();
    solve_into(*s);
    constexpr std::size_t keep = 2048;
    if (order.size() >= keep) {
        kept.erase(order.front());
        order.pop_front();
    }
    const auto placed = kept.emplace(std::move(key), std::move(s)).first;
    order.push_back(placed);
    return placed->second.get();
}

// The network's complex arithmetic, plain: a response takes some thousand products per
// frequency, and complexl's guarded operators cost several times these.
struct cx {
    ld re = 0, im = 0;
};
inline cx operator+(cx a, cx b) { return {a.re + b.re, a.im + b.im}; }
inline cx operator-(cx a, cx b) { return {a.re - b.re, a.im - b.im}; }
inline cx operator*(cx a, cx b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
inline cx operator*(ld a, cx b) { return {a * b.re, a * b.im}; }
inline cx reciprocal(cx a)
{
    // scaled against overflow of the squares
    const ld s = std::fmax(std::fabs(a.re), std::fabs(a.im));
    const ld r = a.re / s, i = a.im / s, m = s * (r * r + i * i);
    return {r / m, -i / m};
}
inline cx to_cx(complexl z) { return {z.re, z.im}; }
inline complexl to_complexl(cx z) { return complexl(z.re, z.im); }

// Gaussian elimination with partial pivoting: solves a x = b for the columns of b (n x r,
// row-major), a n x n (overwritten by its factors); false when singular.
bool solve(std::vector<cx>& a, int n, std::vector<cx>& b, int r)
{
    for (int k = 0; k < n; ++k) {
        int p = k;
        ld best = std::fabs(a[static_cast<std::size_t>(k * n + k)].re) + std::fabs(a[static_cast<std::size_t>(k * n + k)].im);
        for (int i = k + 1; i < n; ++i) {
            const cx& x = a[static_cast<std::size_t>(i * n + k)];
            const ld v = std::fabs(x.re) + std::fabs(x.im);
            if (v > best) best = v, p = i;
        }
        if (!(best > 0.0L) || !std::isfinite(best)) return false;
        if (p != k) {
            for (int j = 0; j < n; ++j) std::swap(a[static_cast<std::size_t>(k * n + j)], a[static_cast<std::size_t>(p * n + j)]);
            for (int j = 0; j < r; ++j) std::swap(b[static_cast<std::size_t>(k * r + j)], b[static_cast<std::size_t>(p * r + j)]);
        }
        const cx inverse = reciprocal(a[static_cast<std::size_t>(k * n + k)]);
        a[static_cast<std::size_t>(k * n + k)] = inverse;  // kept for the back substitution
        for (int i = k + 1; i < n; ++i) {
            const cx f = a[static_cast<std::size_t>(i * n + k)] * inverse;
            if (f.re == 0.0L && f.im == 0.0L) continue;
            for (int j = k + 1; j < n; ++j) a[static_cast<std::size_t>(i * n + j)] = a[static_cast<std::size_t>(i * n + j)] - f * a[static_cast<std::size_t>(k * n + j)];
            for (int j = 0; j < r; ++j) b[static_cast<std::size_t>(i * r + j)] = b[static_cast<std::size_t>(i * r + j)] - f * b[static_cast<std::size_t>(k * r + j)];
        }
    }
    for (int k = n - 1; k >= 0; --k)
        for (int j = 0; j < r; ++j) {
            cx v = b[static_cast<std::size_t>(k * r + j)];
            for (int i = k + 1; i < n; ++i) v = v - a[static_cast<std::size_t>(k * n + i)] * b[static_cast<std::size_t>(i * r + j)];
            b[static_cast<std::size_t>(k * r + j)] = v * a[static_cast<std::size_t>(k * n + k)];
        }
    return true;
}

// The admittance blocks of a multi-conductor line of m strips and `length` at w, every mode
// attenuated by alpha (per metre): currents into the line, I_near = Y11 V_near + Y12 V_far and
// I_far = Y12 V_near + Y11 V_far (m x m each, row-major); from each mode's sqrt(e) (its speed)
// and c sqrt(e_static) (its admittance), which do not change with the frequency.
// `uu`, when given: the products U_ip U_kp at ((i m + k) m + p), k >= i.
void modal_blocks_of_roots(const std::vector<ld>& u, const std::vector<ld>& root_e, const std::vector<ld>& y_mode,
                           int m, ld length, ld alpha, ld w, std::vector<cx>& y11, std::vector<cx>& y12,
                           const std::vector<ld>* uu = nullptr)
{
    // Y11 = y coth(gamma l), Y12 = -y csch(gamma l) per mode, y = c sqrt(e) (static).
    thread_local std::vector<cx> d11, d12;
    d11.resize(static_cast<std::size_t>(m));
    d12.resize(static_cast<std::size_t>(m));
    // (e^0 is 1 exactly: a loss-free line takes no exponential.)
    const ld x = -alpha * length;
    const ld mag = x == 0.0L ? 1.0L : std::exp(x);
    for (int k = 0; k < m; ++k) {
        const ld beta = w * root_e[static_cast<std::size_t>(k)] / light_speed;
        const ld yk = y_mode[static_cast<std::size_t>(k)];
        // e^-x, x = (alpha + j beta) l
        const cx e1{mag * std::cos(beta * length), -mag * std::sin(beta * length)};
        const cx e2 = e1 * e1;
        const cx inverse = reciprocal(cx{1.0L - e2.re, -e2.im});
        d11[static_cast<std::size_t>(k)] = yk * (cx{1.0L + e2.re, e2.im} * inverse);
        d12[static_cast<std::size_t>(k)] = (-2.0L * yk) * (e1 * inverse);
    }
    y11.assign(static_cast<std::size_t>(m * m), cx{});
    y12.assign(static_cast<std::size_t>(m * m), cx{});
    for (int i = 0; i < m; ++i)
        for (int k = i; k < m; ++k) {
            ld ar = 0, ai = 0, br = 0, bi = 0;
            if (uu != nullptr) {
                const ld* q = uu->data() + static_cast<std::size_t>((i * m + k) * m);
                for (int p = 0; p < m; ++p) {
                    const cx& a = d11[static_cast<std::size_t>(p)];
                    const cx& z = d12[static_cast<std::size_t>(p)];
                    ar += q[p] * a.re, ai += q[p] * a.im, br += q[p] * z.re, bi += q[p] * z.im;
                }
            } else {
                for (int p = 0; p < m; ++p) {
                    const ld v = u[static_cast<std::size_t>(i * m + p)] * u[static_cast<std::size_t>(k * m + p)];
                    const cx& a = d11[static_cast<std::size_t>(p)];
                    const cx& z = d12[static_cast<std::size_t>(p)];
                    ar += v * a.re, ai += v * a.im, br += v * z.re, bi += v * z.im;
                }
            }
            y11[static_cast<std::size_t>(i * m + k)] = y11[static_cast<std::size_t>(k * m + i)] = cx{ar, ai};
            y12[static_cast<std::size_t>(i * m + k)] = y12[static_cast<std::size_t>(k * m + i)] = cx{br, bi};
        }
}

// Each mode's sqrt(e) and c sqrt(e_static).
void mode_roots(const std::vector<ld>& e, const std::vector<ld>& e_static, int m, std::vector<ld>& root_e,
                std::vector<ld>& y_mode)
{
    root_e.resize(static_cast<std::size_t>(m));
    y_mode.resize(static_cast<std::size_t>(m));
    for (int k = 0; k < m; ++k) {
        root_e[static_cast<std::size_t>(k)] = std::sqrt(e[static_cast<std::size_t>(k)]);
        y_mode[static_cast<std::size_t>(k)] = light_speed * std::sqrt(e_static[static_cast<std::size_t>(k)]);
    }
}

// The same blocks from U and the permittivities as array_filter_line holds them.
void modal_blocks(const std::vector<ld>& u, const std::vector<ld>& e, const std::vector<ld>& e_static, int m,
                  ld length, ld alpha, ld w, std::vector<cx>& y11, std::vector<cx>& y12)
{
    thread_local std::vector<ld> root_e, y_mode;
    mode_roots(e, e_static, m, root_e, y_mode);
    modal_blocks_of_roots(u, root_e, y_mode, m, length, alpha, w, y11, y12);
}

// The nodal matrix of the array's strips (array_filter_nodes) in the plain arithmetic.
bool nodes_of(const transline& t, long double w, bool ideal, std::vector<cx>& y);

}  // namespace

bool array_filter_model_applies(const transline& t)
{
    const auto kind = static_cast<coupled_topology>(t.topology_kind);
    if (kind != coupled_topology::interdigital && kind != coupled_topology::combline) return false;
    if (t.tsub.tsubtype != 1 && t.tsub.tsubtype != 2) return false;
    if (t.Ns < 1 || t.Ns + 1 >= transline::positions) return false;
    const int port = kind == coupled_topology::combline ? 12 : 11;
    const tseg& first = t.seg[0];
    for (int j = 0; j <= t.Ns; ++j) {
        const tseg& s = t.seg[j];
        if (!array_member(s) || s.iport != port || s.segWid != first.segWid || s.So != first.So
            || !(s.segGap > 0.0L))
            return false;
    }
    return first.segWid > 0.0L && first.So > 0.0L;
}

bool array_filter_line_of(const transline& t, array_filter_line& out)
{
    if (!array_filter_model_applies(t)) return false;
    const int m = t.Ns + 2;
    const ld width = t.seg[0].segWid;
    std::vector<ld> gaps(static_cast<std::size_t>(m - 1));
    for (int j = 0; j < m - 1; ++j) gaps[static_cast<std::size_t>(j)] = t.seg[j].segGap;
    const solved_array* s = solved(t.tsub, std::vector<ld>(static_cast<std::size_t>(m), width), gaps);
    if (!s->ok) return false;
    out.m = m;
    out.alternate = t.topology_kind == static_cast<int>(coupled_topology::interdigital);
    out.length = t.seg[0].So;
    // Each strip's own via; the members hold two shares.
    const bool ends = !t.nores;
    out.via = ends ? t.seg[0].viaind / 2.0L : 0.0L;
    out.end_cap = ends && !out.alternate ? t.seg[0].cap : 0.0L;
    out.u = s->modes.u;
    out.e = out.e_static = s->modes.e;
    const ld f = static_cast<ld>(t.param.cutfr) / (2.0L * pi);
    if (t.tsub.tsubtype == 2 && f > 0.0L) {
        const ld F = microstrip_dispersion_term(t.tsub, width, f);
        for (ld& v : out.e) v = t.tsub.tsuber - (t.tsub.tsuber - v) / (1.0L + F);
    }
    return true;
}

namespace {

// The frequency-independent part of the analysis, kept for the last record asked (a sweep asks
// the same filter at every frequency): the array's line (its cross-section's modes, their
// dispersion at the design frequency) and each mode's roots. The key holds every significant
// byte of what array_filter_line_of reads of the record.
struct line_at_rest {
    bool ok = false;
    std::uint64_t serial = 0;  // the key's number (line_serial)
    array_filter_line line;
    std::vector<ld> root_e, y_mode, uu;  // uu as modal_blocks_of_roots takes it
};

// The bytes a key of the record's coupled lines starts with: its form, its substrate, its
// section count and whether its resonators have their ends.
void form_inputs(const transline& t, std::vector<unsigned char>& key)
{
    key.clear();
    for (const long double v : {static_cast<ld>(t.topology_kind), static_cast<ld>(t.tsub.tsubtype), t.tsub.tsubh,
                                t.tsub.tsuber, t.tsub.tsubt, static_cast<ld>(t.Ns), static_cast<ld>(t.nores)})
        append_exact(key, v);
}

// A section's port configuration, width, length and gap.
void section_inputs(const tseg& g, std::vector<unsigned char>& key)
{
    for (const long double v : {static_cast<ld>(g.iport), g.segWid, g.So, g.segGap}) append_exact(key, v);
}

void line_inputs(const transline& t, std::vector<unsigned char>& key)
{
    form_inputs(t, key);
    append_exact(key, t.param.cutfr);
    if (t.Ns < 0 || t.Ns + 1 >= transline::positions) return;
    append_exact(key, t.seg[0].viaind);
    append_exact(key, t.seg[0].cap);
    for (int j = 0; j <= t.Ns; ++j) section_inputs(t.seg[j], key);
}

// A number for each line key, the same while the key is kept and never given to another: the
// responses are kept under it (array_filter_response) instead of the key's some hundred bytes.
std::uint64_t line_serial(const std::vector<unsigned char>& key)
{
    static std::mutex lock;
    static std::uint64_t issued = 0;
    static line_solutions::recent_store<std::vector<unsigned char>, std::uint64_t> kept(4096, 16384);
    static auto& registered = line_solutions::trimmed_on_release(kept, lock);
    const std::lock_guard<std::mutex> hold(lock);
    if (const std::uint64_t* found = registered.find(key)) return *found;
    registered.put(key, ++issued);
    return issued;
}

// What `make(key, kept)` builds from a record, kept (per thread) for the last record asked;
// `inputs(t, key)` writes the key: every significant byte of the record that the build reads.
template <class Kept>
class last_record_kept {
public:
    template <class Inputs, class Make>
    const Kept& operator()(const transline& t, Inputs inputs, Make make)
    {
        inputs(t, key_);
        if (held_ && key_ == last_) return kept_;
        held_ = false;
        make(key_, kept_);
        last_.swap(key_);
        held_ = true;
        return kept_;
    }

private:
    std::vector<unsigned char> key_, last_;
    Kept kept_;
    bool held_ = false;
};

const line_at_rest& line_of(const transline& t)
{
    thread_local last_record_kept<line_at_rest> last;
    return last(t, line_inputs, [&](const std::vector<unsigned char>& key, line_at_rest& kept) {
        kept.serial = line_serial(key);
        kept.ok = array_filter_line_of(t, kept.line);
        if (!kept.ok) return;
        const int m = kept.line.m;
        const std::vector<ld>& u = kept.line.u;
        mode_roots(kept.line.e, kept.line.e_static, m, kept.root_e, kept.y_mode);
        kept.uu.assign(static_cast<std::size_t>(m * m * m), 0.0L);
        for (int i = 0; i < m; ++i)
            for (int k = i; k < m; ++k)
                for (int p = 0; p < m; ++p)
                    kept.uu[static_cast<std::size_t>((i * m + k) * m + p)] =
                        u[static_cast<std::size_t>(i * m + p)] * u[static_cast<std::size_t>(k * m + p)];
    });
}

// The array's attenuation at w: the mean of the members' two modes (per metre); 0 when `ideal`.
ld attenuation(const transline& t, ld w, bool ideal)
{
    ld alpha = 0.0L;
    if (!ideal) {
        for (int j = 0; j <= t.Ns; ++j) {
            const tseg& g = t.seg[j];
            alpha += 0.5L * ((g.Ade + g.Ado) * w + (g.Ace + g.Aco) * std::sqrt(w));
        }
        alpha /= (t.Ns + 1);
    }
    return alpha;
}

// The nodal matrix of a line at rest at w with the attenuation alpha: what it computes depends
// on nothing else.
bool nodes_of_line(const line_at_rest& rest, ld alpha, ld w, std::vector<cx>& y)
{
    const array_filter_line& line = rest.line;
    const int m = line.m;
    const ld length = line.length;
    thread_local std::vector<cx> y11, y12, ygg, ygn, x;
    modal_blocks_of_roots(line.u, rest.root_e, rest.y_mode, m, length, alpha, w, y11, y12, &rest.uu);
    // Each strip's node end: the near end, or for an interdigital's odd strips the far end.
    const bool alternate = line.alternate;
    const auto far_node = [&](int k) { return alternate && k % 2 == 1; };
    const auto entry = [&](int i, bool far_i, int k, bool far_k) {
        const std::size_t at = static_cast<std::size_t>(i * m + k);
        return far_i == far_k ? y11[at] : y12[at];
    };
    y.assign(static_cast<std::size_t>(m * m), cx{});
    for (int i = 0; i < m; ++i)
        for (int k = 0; k < m; ++k) y[static_cast<std::size_t>(i * m + k)] = entry(i, far_node(i), k, far_node(k));
    // The grounded ends through the vias (each strip's own; the members hold two shares).
    const ld via = line.via;
    if (via > 0.0L && w != 0.0L) {
        ygg.resize(static_cast<std::size_t>(m * m));
        ygn.resize(static_cast<std::size_t>(m * m));
        for (int i = 0; i < m; ++i)
            for (int k = 0; k < m; ++k) {
                ygg[static_cast<std::size_t>(i * m + k)] = entry(i, !far_node(i), k, !far_node(k));
                ygn[static_cast<std::size_t>(i * m + k)] = entry(i, !far_node(i), k, far_node(k));
            }
        for (int i = 0; i < m; ++i) ygg[static_cast<std::size_t>(i * m + i)].im -= 1.0L / (w * via);
        x = ygn;
        if (!solve(ygg, m, x, m)) return false;
        // Y_nn - Y_ng Y_gg^-1 Y_gn, Y_ng = Y_gn^T
        for (int i = 0; i < m; ++i)
            for (int k = 0; k < m; ++k) {
                cx v;
                for (int p = 0; p < m; ++p) v = v + ygn[static_cast<std::size_t>(p * m + i)] * x[static_cast<std::size_t>(p * m + k)];
                y[static_cast<std::size_t>(i * m + k)] = y[static_cast<std::size_t>(i * m + k)] - v;
            }
    }
    // A combline resonator's loaded open end.
    if (line.end_cap != 0.0L)
        for (int k = 1; k + 1 < m; ++k) y[static_cast<std::size_t>(k * m + k)].im += w * line.end_cap;
    return true;
}

bool nodes_of(const transline& t, long double w, bool ideal, std::vector<cx>& y)
{
    const line_at_rest& rest = line_of(t);
    if (!rest.ok) return false;
    return nodes_of_line(rest, attenuation(t, w, ideal), w, y);
}

// The responses analysed, kept by the exact bytes of what the network is built from: the line's
// number, w, the attenuation, each resonator's tuning impedance and the terminations. A window's
// repaint, its band-edge checks and a refusal's trials ask the same filter at the same
// frequencies again, and every graph asks the transfer and the input impedance one after the
// other. What the store answers is what the network computes again, bit for bit. It keeps its
// most recently used 16384 (some 5 MB for arrays of seven strips) and, while a command holds
// the line solutions, up to held_bound (kept_solutions.h): a band-pass design's trials ask
// again for some half of the responses they compute, most of them more than 65536 responses
// after the first time (the band-pass page's trials of one command keep some 130 MB).
struct analysed_response {
    bool written = false, ok = false;  // the outputs set; the transfer finite
    complexl transfer, input;
};

std::mutex response_lock;

line_solutions::recent_store<std::vector<unsigned char>, analysed_response>& response_store()
{
    static line_solutions::recent_store<std::vector<unsigned char>, analysed_response> kept(16384);
    static auto& registered = line_solutions::trimmed_on_release(kept, response_lock);
    return registered;
}

void append_serial(std::vector<unsigned char>& key, std::uint64_t serial)
{
    for (int i = 0; i < 8; ++i) key.push_back(static_cast<unsigned char>(serial >> (8 * i)));
}

}  // namespace

bool array_filter_nodes(const transline& t, long double w, bool ideal, std::vector<complexl>& y)
{
    std::vector<cx> v;
    if (!nodes_of(t, w, ideal, v)) return false;
    y.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) y[i] = to_complexl(v[i]);
    return true;
}

bool array_filter_response(transline& t, long double w, complexl& transfer, complexl& input)
{
    bool ideal = t.model_switch != 0;
    if (!ideal) {
        ideal = true;
        for (int j = 0; j <= t.Ns; ++j)
            if (t.seg[j].Ao != 0.0L || t.seg[j].Ae != 0.0L) ideal = false;
    }
    const line_at_rest& rest = line_of(t);
    if (!rest.ok) return false;
    const ld alpha = attenuation(t, w, ideal);
    const int m = t.Ns + 2;
    // The tunings' impedances (none where a resonator has no tuning element) and the terminations.
    thread_local std::vector<complexl> tuning;
    thread_local std::vector<unsigned char> key;
    tuning.assign(static_cast<std::size_t>(m), complexl(0.0L, 0.0L));
    key.clear();
    append_serial(key, rest.serial);
    append_exact(key, w);
    append_exact(key, alpha);
    for (int k = 1; k + 1 < m; ++k) {
        tstub& e = t.stub[1][k];
        key.push_back(e.stubval ? 1 : 0);
        if (!e.stubval) continue;
        e.stub_nores_copy = t.nores;
        e.stub_model_switch = t.model_switch;
        const complexl z = e.input_impedance_at(t.param, w, t.tsub);
        if (z.re * z.re + z.im * z.im == 0.0L) return false;
        tuning[static_cast<std::size_t>(k)] = z;
        append_exact(key, z.re);
        append_exact(key, z.im);
    }
    const complexl zs = t.analysed_source_at(w), zl = t.analysed_load_at(w);
    if (abs(zs) == 0.0L || abs(zl) == 0.0L) return false;
    append_exact(key, zs.re);
    append_exact(key, zs.im);
    append_exact(key, zl.re);
    append_exact(key, zl.im);
    {
        const std::lock_guard<std::mutex> hold(response_lock);
        if (const analysed_response* found = response_store().find(key)) {
            if (found->written) transfer = found->transfer, input = found->input;
            return found->ok;
        }
    }
    analysed_response r;
    thread_local std::vector<cx> y, b;
    if (nodes_of_line(rest, alpha, w, y)) {
        for (int k = 1; k + 1 < m; ++k) {
            if (!t.stub[1][k].stubval) continue;
            const complexl z = tuning[static_cast<std::size_t>(k)];
            const ld mag = z.re * z.re + z.im * z.im;
            y[static_cast<std::size_t>(k * m + k)] = y[static_cast<std::size_t>(k * m + k)] + cx{z.re / mag, -z.im / mag};
        }
        y[static_cast<std::size_t>((m - 1) * m + m - 1)] = y[static_cast<std::size_t>((m - 1) * m + m - 1)] + reciprocal(to_cx(zl));
        // Input impedance: the load on, the source off; then the source's division.
        b.assign(static_cast<std::size_t>(m), cx{});
        b[0] = cx{1.0L, 0.0L};
        if (solve(y, m, b, 1)) {
            r.written = true;
            r.input = to_complexl(b[0]);
            // V_load / V_source = (V_load / I_in) / (Zs + Zin)
            r.transfer = to_complexl(b[static_cast<std::size_t>(m - 1)] * reciprocal(to_cx(zs) + b[0]));
            r.ok = std::isfinite(r.transfer.re) && std::isfinite(r.transfer.im);
        }
    }
    {
        const std::lock_guard<std::mutex> hold(response_lock);
        response_store().put(key, r);
    }
    if (r.written) transfer = r.transfer, input = r.input;
    return r.ok;
}

// ---- the hairpin's arm region ----------------------------------------------------------------

namespace {

bool finite_positive(ld x) { return x > 0.0L && std::isfinite(x); }

// A strip of the arm region: left edge, width, extent, section, and its node at each cut.
struct arm_strip {
    ld left = 0, width = 0, y0 = 0, y1 = 0;
    int section = 0;
    std::vector<std::pair<ld, int>> nodes;  // (y, node)
};

}  // namespace

bool hairpin_arms_model_applies(const transline& t)
{
    if (t.topology_kind != static_cast<int>(coupled_topology::hairpin)) return false;
    if (t.tsub.tsubtype != 1 && t.tsub.tsubtype != 2) return false;
    if (t.Ns < 2 || t.Ns % 2 != 0 || t.Ns + 1 >= transline::positions) return false;
    if (t.param.diplex || t.param.diplex2) return false;
    for (int p = 0; p <= t.Ns; ++p) {
        const tseg& s = t.seg[p];
        const bool section = p % 2 == 0;
        if (section != (s.iport != 0) || !finite_positive(s.segWid) || !finite_positive(s.So)) return false;
        if (section && (s.iport != 3 || !finite_positive(s.segGap))) return false;
        if (!section && (s.lump || s.seglfat || s.lcorner || s.lgaponly)) return false;
    }
    for (int i = 0; i <= t.Ns; ++i)
        for (const auto& row : t.stub)
            if (row[i].stubval) return false;
    // The arms of each U apart.
    for (int j = 0; 2 * j + 2 <= t.Ns; ++j)
        if (!(t.seg[2 * j + 1].So - 0.5L * (t.seg[2 * j].segWid + t.seg[2 * j + 2].segWid) > 0.0L)) return false;
    return true;
}

namespace {

// The arm region's network with its modes as the cross sections give them, before the
// microstrip's dispersion at the design frequency.
bool arm_network_at_rest(const transline& t, hairpin_arm_network& out)
{
    if (!hairpin_arms_model_applies(t)) return false;
    const int n = t.Ns / 2;  // sections 0 .. n, bends 0 .. n - 1
    std::vector<arm_strip> strips;
    std::vector<ld> near(static_cast<std::size_t>(n + 1));
    ld c1 = 0, top = 0;
    for (int j = 0; j <= n; ++j) {
        const tseg& s = t.seg[2 * j];
        const ld w = s.segWid, len = s.So, c2 = c1 + w + s.segGap;
        strips.push_back({c1 - w / 2, w, top, top + len, j, {}});
        strips.push_back({c2 - w / 2, w, top, top + len, j, {}});
        // A section's input (its first strip's end at the bend before it, or the feed) is at its
        // top after an odd bend count, at its foot after an even one: the bends turn alternately.
        near[static_cast<std::size_t>(j)] = j % 2 == 0 ? top : top + len;
        if (j == n) break;
        if (j % 2 == 0) top = top + len - t.seg[2 * j + 2].So;
        c1 = c2 + t.seg[2 * j + 1].So;
    }
    const int m = static_cast<int>(strips.size());
    // The cuts: every strip end.
    ld span = 0;
    for (const arm_strip& s : strips) span = std::fmax(span, std::fabs(s.y1 - s.y0));
    const ld tol = 1e-12L * span;
    std::vector<ld> ys;
    for (const arm_strip& s : strips) ys.push_back(s.y0), ys.push_back(s.y1);
    std::sort(ys.begin(), ys.end());
    std::vector<ld> cuts;
    for (ld y : ys)
        if (cuts.empty() || y - cuts.back() > tol) cuts.push_back(y);
    int nodes = 0;
    const auto node_at = [&](arm_strip& s, ld y) {
        for (const auto& [at, id] : s.nodes)
            if (std::fabs(at - y) <= tol) return id;
        s.nodes.emplace_back(y, nodes);
        return nodes++;
    };
    out = hairpin_arm_network{};
    for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
        const ld a = cuts[c], b = cuts[c + 1];
        std::vector<int> present;
        for (int k = 0; k < m; ++k)
            if (strips[static_cast<std::size_t>(k)].y0 <= a + tol && strips[static_cast<std::size_t>(k)].y1 >= b - tol)
                present.push_back(k);
        if (present.empty()) continue;
        hairpin_arm_piece piece;
        piece.length = b - a;
        std::vector<ld> widths, gaps;
        for (std::size_t i = 0; i < present.size(); ++i) {
            arm_strip& s = strips[static_cast<std::size_t>(present[i])];
            widths.push_back(s.width);
            if (i > 0) {
                const arm_strip& l = strips[static_cast<std::size_t>(present[i - 1])];
                gaps.push_back(s.left - (l.left + l.width));
            }
            piece.near.push_back(node_at(s, a));
            piece.far.push_back(node_at(s, b));
            piece.sections.push_back(s.section);
        }
        if (present.size() == 1) {
            // A strip alone (none is, as the layout stands): its single line, as a one-strip array.
            return false;
        }
        const solved_array* sol = solved(t.tsub, widths, gaps);
        if (!sol->ok) return false;
        piece.u = sol->modes.u;
        piece.e = piece.e_static = sol->modes.e;
        out.pieces.push_back(std::move(piece));
    }
    const bool ends = !t.nores;
    const auto far_of = [&](int j) { return strips[static_cast<std::size_t>(2 * j)].y0 + strips[static_cast<std::size_t>(2 * j)].y1 - near[static_cast<std::size_t>(j)]; };
    for (int j = 0; j <= n; ++j) {
        const tseg& s = t.seg[2 * j];
        arm_strip& first = strips[static_cast<std::size_t>(2 * j)];
        arm_strip& second = strips[static_cast<std::size_t>(2 * j + 1)];
        const ld y_near = near[static_cast<std::size_t>(j)], y_far = far_of(j);
        if (ends && s.cap != 0.0L) {
            out.caps.push_back({node_at(first, y_far), s.cap});
            out.caps.push_back({node_at(second, y_near), s.cap});
        }
        if (s.capj != 0.0L) out.caps.push_back({node_at(first, y_near), s.capj});
        if (j == n) break;
        const tseg& bend = t.seg[2 * j + 1];
        const int from = node_at(second, y_far);
        const int to = node_at(strips[static_cast<std::size_t>(2 * j + 2)], near[static_cast<std::size_t>(j + 1)]);
        if (bend.capj != 0.0L) out.caps.push_back({from, bend.capj});
        out.bends.push_back({from, to, 2 * j + 1});
    }
    out.input = node_at(strips[0], near[0]);
    out.output = node_at(strips[static_cast<std::size_t>(2 * n + 1)], far_of(n));
    out.nodes = nodes;
    return true;
}

// The microstrip's dispersion term at the design frequency (0 on stripline or at no frequency):
// each mode's permittivity e becomes er - (er - e) / (1 + F).
ld arm_dispersion_term(const transline& t)
{
    const ld f = static_cast<ld>(t.param.cutfr) / (2.0L * pi);
    return t.tsub.tsubtype == 2 && f > 0.0L ? microstrip_dispersion_term(t.tsub, t.seg[1].segWid, f) : 0.0L;
}

void disperse(const transline& t, ld F, const std::vector<ld>& e, std::vector<ld>& out)
{
    out = e;
    if (F > 0.0L)
        for (ld& v : out) v = t.tsub.tsuber - (t.tsub.tsuber - v) / (1.0L + F);
}

// Every significant byte of what arm_network_at_rest reads of the record.
void arm_inputs(const transline& t, std::vector<unsigned char>& key)
{
    form_inputs(t, key);
    append_exact(key, t.param.diplex);
    append_exact(key, t.param.diplex2);
    if (t.Ns < 0 || t.Ns + 1 >= transline::positions) return;
    for (int p = 0; p <= t.Ns; ++p) {
        const tseg& g = t.seg[p];
        section_inputs(g, key);
        for (const long double v : {static_cast<ld>(g.lump), static_cast<ld>(g.seglfat), static_cast<ld>(g.lcorner),
                                    static_cast<ld>(g.lgaponly), g.cap, g.capj})
            append_exact(key, v);
        for (const auto& row : t.stub) append_exact(key, row[p].stubval);
    }
}

// The network at rest of the last record analysed: a sweep, a band-edge search and the
// ripple's maxima ask the same arm region at frequency after frequency, and only the
// dispersion of its modes (on microstrip, with the design frequency) changes between them.
struct arms_at_rest {
    bool ok = false;
    hairpin_arm_network net;
};

const arms_at_rest& arms_of(const transline& t)
{
    thread_local last_record_kept<arms_at_rest> last;
    return last(t, arm_inputs, [&](const std::vector<unsigned char>&, arms_at_rest& kept) {
        kept.ok = arm_network_at_rest(t, kept.net);
    });
}

}  // namespace

bool hairpin_arm_network_of(const transline& t, hairpin_arm_network& out)
{
    if (!arm_network_at_rest(t, out)) return false;
    const ld F = arm_dispersion_term(t);
    for (hairpin_arm_piece& piece : out.pieces) disperse(t, F, piece.e_static, piece.e);
    return true;
}

bool hairpin_arms_response(transline& t, long double w, complexl& transfer, complexl& input)
{
    const arms_at_rest& rest = arms_of(t);
    if (!rest.ok) return false;
    const hairpin_arm_network& net = rest.net;
    const ld F = arm_dispersion_term(t);
    bool ideal = t.model_switch != 0;
    if (!ideal) {
        ideal = true;
        for (int j = 0; j <= t.Ns; ++j)
            if (t.seg[j].Ao != 0.0L || t.seg[j].Ae != 0.0L) ideal = false;
    }
    const int size = net.nodes;
    thread_local std::vector<cx> y, y11, y12, rhs;
    thread_local std::vector<ld> e;
    y.assign(static_cast<std::size_t>(size * size), cx{});
    const auto add = [&](int i, int k, cx v) {
        cx& at = y[static_cast<std::size_t>(i * size + k)];
        at = at + v;
    };
    for (const hairpin_arm_piece& p : net.pieces) {
        const int m = static_cast<int>(p.near.size());
        // Attenuation: each mode the mean of the sections' two modes present (per metre).
        ld alpha = 0.0L;
        if (!ideal) {
            for (int s : p.sections) {
                const tseg& g = t.seg[2 * s];
                alpha += 0.5L * ((g.Ade + g.Ado) * w + (g.Ace + g.Aco) * std::sqrt(w));
            }
            alpha /= m;
        }
        disperse(t, F, p.e_static, e);
        modal_blocks(p.u, e, p.e_static, m, p.length, alpha, w, y11, y12);
        for (int i = 0; i < m; ++i)
            for (int k = 0; k < m; ++k) {
                const cx a = y11[static_cast<std::size_t>(i * m + k)], b = y12[static_cast<std::size_t>(i * m + k)];
                add(p.near[static_cast<std::size_t>(i)], p.near[static_cast<std::size_t>(k)], a);
                add(p.far[static_cast<std::size_t>(i)], p.far[static_cast<std::size_t>(k)], a);
                add(p.near[static_cast<std::size_t>(i)], p.far[static_cast<std::size_t>(k)], b);
                add(p.far[static_cast<std::size_t>(i)], p.near[static_cast<std::size_t>(k)], b);
            }
    }
    for (const hairpin_arm_network::bend& b : net.bends) {
        tseg& g = t.seg[b.segment];
        g.segnores = t.nores;
        g.seg_model_switch = t.model_switch;
        complexl a11, a22, a12;
        g.two_port_at(a11, a22, a12, w, t.param, t.tsub);
        add(b.from, b.from, to_cx(a11));
        add(b.to, b.to, to_cx(a22));
        add(b.from, b.to, to_cx(a12));
        add(b.to, b.from, to_cx(a12));
    }
    for (const hairpin_arm_network::shunt& c : net.caps) add(c.node, c.node, cx{0.0L, w * c.cap});
    const complexl zs = t.analysed_source_at(w), zl = t.analysed_load_at(w);
    if (abs(zs) == 0.0L || abs(zl) == 0.0L) return false;
    add(net.output, net.output, reciprocal(to_cx(zl)));
    // Input impedance: the load on, the source off; then the source's division.
    rhs.assign(static_cast<std::size_t>(size), cx{});
    rhs[static_cast<std::size_t>(net.input)] = cx{1.0L, 0.0L};
    if (!solve(y, size, rhs, 1)) return false;
    input = to_complexl(rhs[static_cast<std::size_t>(net.input)]);
    transfer = to_complexl(rhs[static_cast<std::size_t>(net.output)] * reciprocal(to_cx(zs) + rhs[static_cast<std::size_t>(net.input)]));
    return std::isfinite(transfer.re) && std::isfinite(transfer.im);
}
