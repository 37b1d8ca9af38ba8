// A coupled line pair as SPICE reads it: the pair's even and odd modes, each a lossless line of
// its own impedance and velocity, joined to the four strip ends by controlled sources (a
// subcircuit of the segment's own), with the loads the analysis puts on the ends it closes:
// open-end capacitors, via inductors, the loading stub of a pair that has one, and the half
// strips and via shares of a resonator array's members. An interdigital or combline array on a
// substrate is written whole: the modes of its cross-section, each its own line behind the
// controlled sources that join it to all the strips.

#include <cmath>

#include "export/distributed_netlist.h"
#include "export/distributed_netlist_parts.h"
#include "circuit/lines/coupled_array.h"
#include "circuit/lines/line_models.h"
#include "export/netlist_text.h"
#include "numeric/constants.h"

namespace {

bool positive(long double x) { return x > 0.0L; }

bool loads_allowed(const tseg& s) { return s.segWid > 0.0L && s.segGap > 0.0L; }

bool array_member(const tseg& s) { return s.iport == 11 || s.iport == 12; }

bool pair_via(const tseg& s)
{
    return s.segtximp != 0 && s.viaind != 0.0L && s.segnores == 0;
}

}  // namespace

bool modal_pair_form(const tseg& s)
{
    if (s.lump || s.lgaponly) return false;
    if (array_member(s)) return true;
    return s.segtximp != 0 && (s.iport == 1 || s.iport == 2 || s.iport == 3);
}

int coupled_internal_nodes(const tseg& s)
{
    // A pair SPICE reads as a subcircuit keeps its closed ends inside it.
    if (modal_pair_form(s)) return 0;
    if (s.iport == 1) return s.lostub ? 3 : 1;
    return s.iport == 3 ? 2 : 0;
}

void write_modal_lines(std::vector<std::string>& out, const std::string& tag, int N1, int N2, int F1, int F2, int digits,
                       double length, double metres, double ze, double root_e, double zo, double root_o)
{
    const int D = digits;
    out.push_back(netlist_text("* Strips %d-%d and %d-%d; even mode %.*G ohm sqrt(eeff)=%.*G, odd mode %.*G "
                               "ohm sqrt(eeff)=%.*G",
                               N1, F1, N2, F2, D, ze, D, root_e, D, zo, D, root_o));
    // Each end: the even and odd voltages (half the sum and half the difference of the strips'),
    // the modal currents sensed by zero-volt sources and returned to the strips by
    // current-controlled sources, half of each into each strip.
    const int ends[2][2] = {{N1, N2}, {F1, F2}};
    const char* const end_tag[2] = {"n", "f"};
    for (int e = 0; e < 2; ++e) {
        const int a = ends[e][0], b = ends[e][1];
        const int base = 10 + 5 * e;  // nodes base .. base + 4
        const char* t = end_tag[e];
        out.push_back(netlist_text("E%s1 %d 0 %d 0 0.5", t, base, a));
        out.push_back(netlist_text("E%s2 %d %d %d 0 0.5", t, base + 1, base, b));
        out.push_back(netlist_text("V%se %d %d DC 0", t, base + 1, base + 2));
        out.push_back(netlist_text("E%s3 %d 0 %d %d 0.5", t, base + 3, a, b));
        out.push_back(netlist_text("V%so %d %d DC 0", t, base + 3, base + 4));
        out.push_back(netlist_text("F%s1 %d 0 V%se 0.5", t, a, t));
        out.push_back(netlist_text("F%s2 %d 0 V%so 0.5", t, a, t));
        out.push_back(netlist_text("F%s3 %d 0 V%se 0.5", t, b, t));
        out.push_back(netlist_text("F%s4 %d 0 V%so -0.5", t, b, t));
    }
    // The even line carries both strips in parallel (half the impedance, the sum of the
    // currents), the odd one half the difference voltage with the difference current.
    const double c0 = static_cast<double>(light_speed);
    write_lossless_line(out, "Te" + tag, 12, 0, 17, 0, D, length, ze / 2.0, metres * root_e / c0, false);
    write_lossless_line(out, "To" + tag, 14, 0, 19, 0, D, length, zo / 2.0, metres * root_o / c0, false);
}

void write_modal_pair(std::vector<std::string>& out, const tseg& s, const tsub& sub,
                      const substrate_text& st, int n, int P, int R, double lf, int D)
{
    auto len = [&](long double x) { return static_cast<double>(x) / lf; };
    auto v = [](long double x) { return static_cast<double>(x); };
    const bool ends = s.segnores == 0;
    const double c0 = static_cast<double>(light_speed);
    const std::string name = netlist_text("Pair%d", n);

    // Inside the subcircuit: the segment's ports 1 (input) and 2 (output), the strip ends
    // N1 N2 F1 F2 and the loads of the ends the pair closes, on nodes 30 and up.
    int next = 30;
    int N1 = 0, N2 = 0, F1 = 0, F2 = 0;
    std::vector<std::string> loads;
    auto cap = [&](const char* tag, int node, long double C) {
        if (C != 0.0L) loads.push_back(netlist_text("C%s %d 0 %.*G", tag, node, D, v(C)));
    };
    // A grounded end: through its via inductor when it has one, and a resistor of 1 nano-ohm
    // (the strips grounded at both ends form loops that SPICE's operating point cannot solve
    // without one; it moves the response by less than 1e-8).
    auto ground = [&](const char* tag, long double L, bool via) {
        const int node = next++;
        if (via && L != 0.0L) {
            const int mid = next++;
            loads.push_back(netlist_text("L%s %d %d %.*G", tag, node, mid, D, v(L)));
            loads.push_back(netlist_text("R%s %d 0 1E-09", tag, mid));
        } else {
            loads.push_back(netlist_text("R%s %d 0 1E-09", tag, node));
        }
        return node;
    };
    switch (s.iport) {
    case 1: {
        N1 = 1;
        F1 = 2;
        const int open = next++;
        const bool loaded = s.lostub ? loads_allowed(s) : pair_via(s) && loads_allowed(s);
        int grounded = 0;
        if (s.lostub && loads_allowed(s)) {
            // The loading stub: an open line from the grounded end with its own end capacitor.
            grounded = next++;
            const int end = next++;
            const long double l = s.So + s.segWid * std::sqrt(2.0L) / 2.0L;
            loads.push_back(physical_comment(netlist_text("%cT %d %d Wid=%.*G Len=%.*G", sub.tsubtype == 1 ? 'S' : 'M',
                                                          grounded, end, D, len(s.segWid), D, len(l))));
            write_lossless_line(loads, "Tstb" + name, grounded, 0, end, 0, D, len(l), v(s.lostubZo),
                                line_delay(s.lostubVo, l), false);
            if (ends) cap("stb", end, s.cap);
            // The loaded strip is open at both ends: a dummy of 1e8 times the even-mode
            // impedance gives SPICE its direct-current path.
            loads.push_back(netlist_text("Rdum %d 0 %.*G", open, D, v(1e8L * s.Ze)));
        } else if (loaded) {
            grounded = ground("via", s.viaind, true);
        } else {
            grounded = ground("gnd", 0.0L, false);
        }
        if (loaded ? s.cap != 0.0L : (ends && loads_allowed(s))) cap("end", open, s.cap);
        N2 = s.seglrev ? grounded : open;
        F2 = s.seglrev ? open : grounded;
        break;
    }
    case 2:
        N2 = 1;
        F1 = 2;
        N1 = ground("via", s.viaind, pair_via(s));
        F2 = ground("vib", s.viaind, pair_via(s));
        break;
    case 3:
        N1 = next++;
        N2 = 1;
        F1 = 2;
        F2 = next++;
        if (ends) {
            cap("end", N1, s.cap);
            cap("enf", F2, s.cap);
        }
        break;
    case 11:
    case 12: {
        const bool vias = s.viaind != 0.0L && ends;
        const int a = ground("via", s.viaind, vias), b = ground("vib", s.viaind, vias);
        N1 = 1;
        if (s.iport == 11) {
            N2 = a;
            F1 = b;
            F2 = 2;
        } else {
            N2 = 2;
            F1 = a;
            F2 = b;
        }
        // The end lines' half strips (twice the single strip's impedance, grounded through the
        // via share) at the ports they feed; half the open end's capacitance at the others.
        auto half_strip = [&](const char* tag, int port) {
            const int far = ground(tag, s.viaind, ends);
            write_lossless_line(loads, netlist_text("Thalf%s", tag) + name, port, 0, far, 0, D, len(s.So),
                                v(2.0L * s.Zo1), v(s.So * s.sqere1) / c0, false);
        };
        if (s.seglrev)
            half_strip("h", 1);
        else if (ends)
            cap("half", 1, s.cap / 2.0L);
        if (s.lostub)
            half_strip("k", 2);
        else if (ends)
            cap("halg", 2, s.cap / 2.0L);
        break;
    }
    default: break;
    }

    out.push_back(".SUBCKT " + name + " 1 2");
    if (s.segtximp != 0) {
        const char* model = s.segtximp == 1 ? "SXTcoup" : "MXTcoup";
        const std::string dims = positive(s.segWid) && positive(s.segGap)
                                     ? netlist_text("Wid=%.*G Gap=%.*G", D, len(s.segWid), D, len(s.segGap))
                                     : std::string("Wid=***** Gap=*****");
        out.push_back(physical_comment(netlist_text(
            "%s %d %d %d %d %s Len=%.*G Er=%.*G %s%.*G%s Thick=%.*G Rho=%.*G Tand=%.*G", model, N1, N2, F1, F2,
            dims.c_str(), D, len(s.So), D, v(sub.tsuber), st.height_label, D, len(sub.tsubh),
            st.height_suffix.c_str(), D, len(sub.tsubt), D, v(sub.tsubrho), D, v(sub.tsubtand))));
    }
    write_modal_lines(out, name, N1, N2, F1, F2, D, len(s.So), v(s.So), v(s.Ze), v(s.sqere), v(s.Zo),
                      v(s.sqero != 0.0L ? s.sqero : s.sqere));
    out.insert(out.end(), loads.begin(), loads.end());
    out.push_back(".ENDS " + name);
    out.push_back(netlist_text("X%s %d %d %s", name.c_str(), P, R, name.c_str()));
}

bool write_modal_array(std::vector<std::string>& out, const transline& t, const std::vector<int>& nodes,
                       const substrate_text& st, double lf, int D)
{
    array_filter_line line;
    if (!array_filter_line_of(t, line) || static_cast<int>(nodes.size()) != line.m) return false;
    const int m = line.m;
    auto len = [&](long double x) { return static_cast<double>(x) / lf; };
    auto v = [](long double x) { return static_cast<double>(x); };
    const double c0 = static_cast<double>(light_speed);
    const tsub& sub = t.tsub;
    const std::string name = "Array";

    // Inside the subcircuit: strip k's node is k + 1, its grounded end m + 1 + k, a via's far
    // node 2 m + 1 + k; the modal nodes follow.
    const auto node = [&](int k) { return k + 1; };
    const auto grounded = [&](int k) { return m + 1 + k; };
    const auto far_node = [&](int k) { return line.alternate && k % 2 == 1; };
    std::string call = ".SUBCKT " + name;
    for (int k = 0; k < m; ++k) call += netlist_text(" %d", node(k));
    out.push_back(call);
    // The layout's members: each gap between two neighbouring strips, strips j (N1-F1) and j + 1
    // (N2-F2).
    const char* model = sub.tsubtype == 1 ? "SXTcoup" : "MXTcoup";
    for (int j = 0; j + 1 < m; ++j) {
        const tseg& s = t.seg[j];
        const int a = j, b = j + 1;
        const int N1 = far_node(a) ? grounded(a) : node(a), F1 = far_node(a) ? node(a) : grounded(a);
        const int N2 = far_node(b) ? grounded(b) : node(b), F2 = far_node(b) ? node(b) : grounded(b);
        out.push_back(physical_comment(netlist_text(
            "%s %d %d %d %d Wid=%.*G Gap=%.*G Len=%.*G Er=%.*G %s%.*G%s Thick=%.*G Rho=%.*G Tand=%.*G", model, N1, N2,
            F1, F2, D, len(s.segWid), D, len(s.segGap), D, len(s.So), D, v(sub.tsuber), st.height_label, D,
            len(sub.tsubh), st.height_suffix.c_str(), D, len(sub.tsubt), D, v(sub.tsubrho), D, v(sub.tsubtand))));
    }
    // The modes of the whole cross-section: mode p's voltage is u_p . V at each end (u_p U's
    // column p made of unit length), the strips take u_p times its current; its line has the
    // impedance 1 / (c sqrt(e_static) |U_p|^2) and the delay of its own permittivity.
    std::vector<double> unit(static_cast<std::size_t>(m * m));
    std::vector<double> z(static_cast<std::size_t>(m)), root(static_cast<std::size_t>(m));
    for (int p = 0; p < m; ++p) {
        long double norm2 = 0.0L, big = 0.0L;
        for (int i = 0; i < m; ++i) {
            const long double x = line.u[static_cast<std::size_t>(i * m + p)];
            norm2 += x * x;
            if (std::fabs(x) > std::fabs(big)) big = x;
        }
        const long double scale = (big < 0.0L ? -1.0L : 1.0L) / std::sqrt(norm2);
        for (int i = 0; i < m; ++i)
            unit[static_cast<std::size_t>(i * m + p)] = v(line.u[static_cast<std::size_t>(i * m + p)] * scale);
        z[static_cast<std::size_t>(p)] =
            v(1.0L / (light_speed * std::sqrt(line.e_static[static_cast<std::size_t>(p)]) * norm2));
        root[static_cast<std::size_t>(p)] = v(std::sqrt(line.e[static_cast<std::size_t>(p)]));
    }
    for (int p = 0; p < m; ++p) {
        std::string u = netlist_text("* Mode %d: %.*G ohm sqrt(eeff)=%.*G, strips", p + 1, D,
                                     z[static_cast<std::size_t>(p)], D, root[static_cast<std::size_t>(p)]);
        for (int i = 0; i < m; ++i) u += netlist_text(" %.*G", D, unit[static_cast<std::size_t>(i * m + p)]);
        out.push_back(u);
    }
    // Each end: mode p's voltage summed along a chain of voltage-controlled sources, its current
    // sensed by a zero-volt source into its line and returned to the strips by current-controlled
    // sources.
    int next = 3 * m + 1;
    std::vector<int> line_node[2];
    const char* const end_tag[2] = {"n", "f"};
    for (int e = 0; e < 2; ++e) {
        const char* tg = end_tag[e];
        const auto strip_end = [&](int k) { return (far_node(k) == (e == 1)) ? node(k) : grounded(k); };
        for (int p = 0; p < m; ++p) {
            int below = 0;
            for (int i = 0; i < m; ++i) {
                const int here = next++;
                out.push_back(netlist_text("E%s%d_%d %d %d %d 0 %.*G", tg, p + 1, i + 1, here, below, strip_end(i), D,
                                           unit[static_cast<std::size_t>(i * m + p)]));
                below = here;
            }
            const int into = next++;
            out.push_back(netlist_text("V%s%d %d %d DC 0", tg, p + 1, below, into));
            line_node[e].push_back(into);
            for (int i = 0; i < m; ++i)
                out.push_back(netlist_text("F%s%d_%d %d 0 V%s%d %.*G", tg, p + 1, i + 1, strip_end(i), tg, p + 1, D,
                                           unit[static_cast<std::size_t>(i * m + p)]));
        }
    }
    for (int p = 0; p < m; ++p)
        write_lossless_line(out, netlist_text("Tm%d", p + 1) + name, line_node[0][static_cast<std::size_t>(p)], 0,
                            line_node[1][static_cast<std::size_t>(p)], 0, D, len(line.length),
                            z[static_cast<std::size_t>(p)],
                            v(line.length) * root[static_cast<std::size_t>(p)] / c0, false);
    // The grounded ends through their vias, and a resistor of 1 nano-ohm (strips grounded at
    // both ends through the lines form loops SPICE's operating point cannot solve without one);
    // a combline resonator's loaded open end.
    for (int k = 0; k < m; ++k) {
        if (line.via > 0.0L) {
            out.push_back(netlist_text("Lvia%d %d %d %.*G", k + 1, grounded(k), 2 * m + 1 + k, D, v(line.via)));
            out.push_back(netlist_text("Rvia%d %d 0 1E-09", k + 1, 2 * m + 1 + k));
        } else {
            out.push_back(netlist_text("Rgnd%d %d 0 1E-09", k + 1, grounded(k)));
        }
    }
    if (line.end_cap != 0.0L)
        for (int k = 1; k + 1 < m; ++k) out.push_back(netlist_text("Cend%d %d 0 %.*G", k + 1, node(k), D, v(line.end_cap)));
    out.push_back(".ENDS " + name);
    std::string x = "X" + name;
    for (int n : nodes) x += netlist_text(" %d", n);
    out.push_back(x + " " + name);
    return true;
}
