// The sectioned model of a shaped stub: the stub is cut into n narrow line sections whose
// widths follow its outline, each gets an impedance and velocity from the medium's line model
// corrected for the shape, and the sections are cascaded from the open outer edge (loaded by
// its edge capacitance) back to the input with the segment input impedance.
//
// Delta stub (code 1): a linear taper from `stubWid` at the input to stubWid + 2 l tan(a/2) at
// the outer end, l = `stubSo`; the fringe part of each section's capacitance is scaled by
// sec(a/2). Radial stub (code 2): a sector of radius l from the inner radius `stubradin`, cut
// into sections across the chord 2 l sin(a/2); the plate part of each section's capacitance is
// scaled by arc/chord and the circular tip beyond the last chord adds its plate capacitance.

#include "circuit/lines/shaped_stub.h"

#include <array>
#include <cmath>
#include <cstring>

#include "circuit/element_models.h"
#include "circuit/lines/line_models.h"
#include "circuit/lines/width_table.h"

namespace {


// The tabulated impedance of a width strictly inside the table, else -1.
long double tabulated_impedance(long double W, const tsub& sub)
{
    const long double z = line_width_table(W, sub);
    if (z == -1.0L) return -1.0L;
    const width_table& t = line_width_table_state();
    const long double x = std::log(W);
    const long double lo = std::fmin(t.ln_width[0], t.ln_width[t.n]);
    const long double hi = std::fmax(t.ln_width[0], t.ln_width[t.n]);
    return x > lo && x < hi ? z : -1.0L;
}

enum class scaling { fringe, plate };

// Line constants of one section of width W, with the capacitance scaled for the shape.
void sector_constants(tseg& g, long double W, const tsub& sub, const tsub& air, const param& p,
                      scaling rule, long double factor)
{
    const bool plain_root = sub.tsubtype == 1 || sub.tsubtype == 6;
    g.segWid = W;
    long double C_air = 0.0L;
    if (!plain_root) {
        g.compute_line_model(air, p);
        C_air = 1.0L / (light_speed * g.Zo);
    }
    const long double z = tabulated_impedance(W, sub);
    if (z != -1.0L)
        g.Zo = z;
    else
        g.compute_line_model(sub, p);
    if (!plain_root) {
        g.sqere = 1.0L / (C_air * light_speed * g.Zo);   // Z_air / Zo
        g.Vo = light_speed / g.sqere;
        g.PVo = 100.0L * g.Vo * light_speed_reciprocal;
    }
    g.Co = g.sqere / (light_speed * g.Zo);
    auto scale = [&](long double C, long double Cpp) {
        return rule == scaling::fringe ? Cpp + (C - Cpp) * factor : (C - Cpp) + factor * Cpp;
    };
    g.Co = scale(g.Co, sub.plate_cap * W);
    if (!plain_root) {
        C_air = scale(C_air, sub.plate_cap_air * W);
        g.sqere = std::sqrt(g.Co / C_air);
        g.Vo = light_speed / g.sqere;
        g.PVo = 100.0L * g.Vo * light_speed_reciprocal;
    }
    g.Zo = 1.0L / (g.Vo * g.Co);
    g.Lo = g.Zo / g.Vo;
}

// Up to n sections of length L from the outer edge inwards, the width falling by dW per
// section; `constants` gives a section its line values for a width. W returns the width after
// the last section.
template <class F>
void sections_inwards(const tstub& st, int n, long double L, long double& W, long double dW,
                      std::vector<tseg>& out, F constants)
{
    tseg g = st.equivalent_segment();
    g.So = g.Sbas = L;
    g.segWid = W;
    out.reserve(out.size() + static_cast<std::size_t>(n > 0 ? n : 0));
    for (int k = 0; k < n; ++k) {
        constants(g, W);
        g.Aro = 0.0L;
        out.push_back(g);
        W -= dW;
        g.segWid = W;
        if (W <= 0.0L) break;
    }
}

void delta_model(const tstub& st, const param& p, const tsub& sub, const tsub& air, int n,
                 long double alpha, shaped_stub_model& m)
{
    const long double l = st.stubSo;
    const long double D = std::fmax(0.0L, 2.0L * l * std::tan(static_cast<double>(alpha / 2.0L)));
    long double W = st.stubWid + D;
    m.edge_capacitance = sub.open_end_capacitance(W);
    const long double dW = D / (n - 1);
    const long double sec = secl(alpha / 2.0L);
    const bool sector = sub.tsubtype > 1;
    sections_inwards(st, n, l / n, W, dW, m.sections, [&](tseg& g, long double width) {
        if (sector && width > 0.0L)
            sector_constants(g, width, sub, air, p, scaling::fringe, sec);
        else
            g.compute_line_model(sub, p);
    });
}

void radial_model(const tstub& st, const param& p, const tsub& sub, const tsub& air, int n,
                  long double alpha, shaped_stub_model& m)
{
    const long double l = st.stubSo;
    const long double L = (l - st.stubradin) / n;
    const long double chord = 2.0L * l * std::sin(static_cast<double>(alpha / 2.0L));
    const long double arc = alpha * l;
    const long double k_area = arc / chord;
    const long double dW = (chord - st.stubWid) / n;
    long double W = chord - dW / 2.0L;
    m.edge_capacitance = sub.open_end_capacitance(arc);
    sections_inwards(st, n, L, W, dW, m.sections, [&](tseg& g, long double width) {
        if (width > 0.0L)
            sector_constants(g, width, sub, air, p, scaling::plate, k_area);
        else
            g.compute_line_model(sub, p);
    });
    W += dW / 2.0L;
    if (alpha > 10.0L * pi / 180.0L) {
        const long double a = alpha / 2.0L;
        const long double R = W / (2.0L * std::sin(static_cast<double>(a)));
        const long double area = (a - std::sin(static_cast<double>(a)) * std::cos(static_cast<double>(a))) * R * R;
        m.input_capacitance = sub.plate_cap * area;
    }
}

}  // namespace

shaped_stub_model shaped_stub_sectioned(const tstub& st, const param& p, const tsub& sub, int n)
{
    shaped_stub_model m;
    if (st.stubWid == 0.0L || st.stubSo <= 0.0L || st.stubtximp == 0) return m;
    if (st.stubishape != 1 && st.stubishape != 2) return m;
    const tsub air = air_substrate(sub);
    n = n < 2 ? 2 : n;
    if (st.stubishape == 1)
        delta_model(st, p, sub, air, n, st.stubradang, m);
    else
        radial_model(st, p, sub, air, n, st.stubradang, m);
    m.valid = true;
    return m;
}

int shaped_stub_sections(long double alpha)
{
    if (alpha > 90.0L * pi / 180.0L) return 50;
    if (alpha > 30.0L * pi / 180.0L) return 25;
    return 10;
}

namespace {
// The models last built, kept by the bytes of everything a model is built from: the stub, the
// specification, the substrate, the section count and the width table's build count and
// validity (a section's impedance may come from the table, which changes only when rebuilt).
// An analysis asks each shaped stub of a filter at every frequency and the shape solver asks
// each trial stub at two; a model of 50 sections takes some 150 line-model evaluations, a
// look-up the comparison of a few kilobytes.
class kept_models {
public:
    const shaped_stub_model& operator()(const tstub& st, const param& p, const tsub& sub, int n)
    {
        key k;
        const width_table& table = line_width_table_state();
        const long builds = table.builds;
        const unsigned char valid = table.valid ? 1 : 0;
        unsigned char* at = k.data();
        const auto put = [&](const void* v, std::size_t size) {
            std::memcpy(at, v, size);
            at += size;
        };
        put(&st, sizeof st);
        put(&p, sizeof p);
        put(&sub, sizeof sub);
        put(&n, sizeof n);
        put(&builds, sizeof builds);
        put(&valid, sizeof valid);
        for (entry& e : entries_)
            if (e.used && std::memcmp(e.k.data(), k.data(), k.size()) == 0) return e.model;
        entry& e = entries_[next_];
        next_ = (next_ + 1) % entries_.size();
        e.model = shaped_stub_sectioned(st, p, sub, n);
        e.k = k;
        e.used = true;
        return e.model;
    }

private:
    using key = std::array<unsigned char, sizeof(tstub) + sizeof(param) + sizeof(tsub) + sizeof(int)
                                              + sizeof(long) + 1>;
    struct entry {
        key k{};
        shaped_stub_model model;
        bool used = false;
    };
    std::array<entry, 8> entries_{};
    std::size_t next_ = 0;
};
}  // namespace

complexl shaped_stub_impedance(const tstub& st, const param& p, long double w, const tsub& sub,
                               int n)
{
    if (st.stubWid == 0.0L || st.stubSo <= 0.0L || st.stubtximp == 0) return cl_zero;
    if (w == 0.0L && st.stubAo == 0.0L) return complexl(ten_100);
    thread_local kept_models kept;
    const shaped_stub_model& m = kept(st, p, sub, n);
    if (!m.valid) return cl_zero;
    complexl Z = ideal_capacitor_impedance_at(m.edge_capacitance, w);
    for (const tseg& g : m.sections) Z = g.input_impedance_at(p, Z, w, sub);
    if (m.input_capacitance != 0.0L) Z = par_combine(Z, ideal_capacitor_impedance_at(m.input_capacitance, w));
    return Z;
}

complexl tstub::shaped_input_impedance_at(const ::param& p, long double w, const ::tsub& sub) const
{
    return shaped_stub_impedance(*this, p, w, sub, shaped_stub_sections(stubradang));
}
