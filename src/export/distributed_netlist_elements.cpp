// The element lines of one segment of a distributed filter: lumped parts with their losses and
// parasitics, ideal, RLGC and physical lines, coupled sections, and the segment capacitors.

#include <cmath>

#include "export/distributed_netlist.h"
#include "export/distributed_netlist_parts.h"
#include "circuit/lines/line_models.h"
#include "export/netlist_analysis.h"
#include "export/netlist_text.h"
#include "numeric/constants.h"

namespace {


// A width is written only when it is positive (NaN fails the test too).
bool positive(long double x) { return x > 0.0L; }

}  // namespace

std::string quality_loss(bool capacitor, long double value, long double q, long double w, bool dispres,
                         int digits)
{
    // A part without a loss frequency of its own (none recorded) takes 1 rad/s: a finite
    // resistor, never "INF", which no SPICE reads.
    const long double at = w > 0.0L ? w : 1.0L;
    // The caller must pass a nonzero value and q, since both can stand in a denominator. With w =
    // 1e9, a capacitor of 1e-12 and q = 100 gives 100 / (1e9 * 1e-12) = 1e5 ohms across it, and an
    // inductor of 1e-9 gives 1e9 * 1e-9 / 100 = 0.01 ohms in series.
    const long double fixed = capacitor ? q / (at * value) : at * value / q;
    if (dispres) return netlist_text("%.*G", digits, static_cast<double>(fixed));
    // The second argument is the resistance at 1 Hz. A capacitor's constant-Q resistance falls
    // with frequency and an inductor's rises with it, so the flag has to go along with the two
    // numbers.
    return netlist_quality_resistance(fixed, capacitor ? q / (two_pi * value) : two_pi * value / q, capacitor, digits);
}

// Types outside 3 to 6 leave the suffix empty. Each suffix begins with a blank because the element
// formats paste it straight after the height's digits. length_factor must not be zero.
substrate_text::substrate_text(const tsub& s, double length_factor, int digits)
{
    height_label = s.tsubtype == 6 ? "Height 1=" : "Height=";
    const double h2 = static_cast<double>(s.tsubh2) / length_factor;
    const double sus = static_cast<double>(s.tsubs) / length_factor;
    switch (s.tsubtype) {
    case 3: height_suffix = netlist_text(" Cover=%.*G", digits, h2); break;
    case 4: height_suffix = netlist_text(" Suspend=%.*G", digits, sus); break;
    case 5: height_suffix = netlist_text(" Suspend=%.*G Cover=%.*G", digits, sus, digits, h2); break;
    case 6: height_suffix = netlist_text(" Height 2=%.*G", digits, h2); break;
    default: break;
    }
}

namespace {

// Writes the elements of one segment by appending to `out`. It holds references to the segment,
// the substrate and the list, so it must not outlive them. The number n ends the names built here,
// and node 0 is ground.
struct element_writer {
    const tseg& s;
    const tsub& sub;
    double lf;
    int D;
    int n;
    std::vector<std::string>& out;
    bool dispres;

    double v(long double x) const { return static_cast<double>(x); }
    double len(long double x) const { return static_cast<double>(x) / lf; }
    // The inverse of len, for constants per unit length. With lf = 0.001, a length of 0.01 becomes
    // 10 and 250e-9 per metre becomes 2.5e-10 per unit, so their product stays 2.5e-9. Scaling
    // only one of the two would change the line.
    double per(long double x) const { return static_cast<double>(x) * lf; }

    // Writes whatever value it gets, zero included; callers leave out an absent part by testing it
    // first.
    void two(const char* name, int a, int b, long double value)
    {
        out.push_back(netlist_text("%s%d %d %d %.*G", name, n, a, b, D, v(value)));
    }
    void loss(const char* name, int a, int b, bool capacitor, long double value, long double q)
    {
        out.push_back(netlist_text("%s%d %d %d %s", name, n, a, b,
                                   quality_loss(capacitor, value, q, s.segwo, dispres, D).c_str()));
    }

    // A capacitor from `start` to `end` with its Q resistor, series resistor, parallel resistor
    // and series parasitic inductor; the internal nodes count down from `end`.
    void capacitor_chain(const char* const names[5], int start, int end, long double C,
                         long double q, long double rs, long double rp, long double xr)
    {
        // c_end is the far node of the capacitor, and mid the node where the series inductor
        // starts. With end = 5 and both rs and xr set, C runs from start to 3, the resistor 3 to 4
        // and the inductor 4 to 5. The node numbering must have left those numbers free below
        // `end`.
        int c_end = end, mid = end;
        if (rs != 0 && xr != 0) {
            c_end = end - 2;
            mid = end - 1;
        } else if (rs != 0) {
            c_end = end - 1;
        } else if (xr != 0) {
            c_end = mid = end - 1;
        }
        two(names[0], start, c_end, C);
        // The Q resistor spans the capacitor alone, while the parallel resistor below also spans
        // the series resistor; the series inductor stays outside both.
        if (q != 0) loss(names[1], start, c_end, true, C, q);
        if (rs != 0) two(names[2], c_end, mid, rs);
        if (rp != 0) two(names[3], start, mid, rp);
        if (xr != 0) two(names[4], mid, end, xr);
    }

    // The inductor from P with its Q and series resistors; i1, i2 the internal nodes, E the end.
    // `lc` selects the forms of an inductor followed by a capacitor chain.
    void inductor_chain(int P, int i1, int i2, int E, bool lc)
    {
        // These two flags decide how many internal nodes are used: none, i1 alone, or i1 and i2.
        // The caller must choose i1 and i2 by the same two tests, or the chain breaks.
        const bool q = s.indq != 0, rs = s.indrs != 0;
        if (!q && !rs) {
            two("L", P, E, s.indval);
            if (s.indrp != 0) two("RLp", P, E, s.indrp);
            if (s.indXr != 0) two("CXLp", P, E, s.indXr);
        } else if (q && !rs) {
            two("L", P, i1, s.indval);
            loss("RLq", i1, E, false, s.indval, s.indq);
            if (s.indrp != 0) two("RLp", P, E, s.indrp);
            if (s.indXr != 0) two("CXLp", P, E, s.indXr);
        } else if (!q && rs) {
            two("L", P, i1, s.indval);
            two("RLs", i1, E, s.indrs);
            if (s.indrp != 0) two("RLp", P, i1, s.indrp);
            if (s.indXr != 0) two("CXLp", P, lc ? i1 : E, s.indXr);
        } else {
            two("L", P, i1, s.indval);
            loss("RLq", i1, i2, false, s.indval, s.indq);
            two("RLs", i2, E, s.indrs);
            // The parallel resistor closes over the inductor and its Q resistor but leaves the
            // series resistor outside, hence i2 and not E.
            if (s.indrp != 0) two("RLp", P, i2, s.indrp);
            if (s.indXr != 0) two(lc ? "CXp" : "CXLp", P, E, s.indXr);
        }
    }

    void lumped(int P, int R)
    {
        static const char* const cap_names[5] = {"C", "RCq", "RCs", "RCp", "LXc"};
        if (s.lcap && !s.lind) {
            // A shunt capacitor without series resistance goes straight from P to ground, so R
            // takes no part in it.
            if (s.lumppar && s.caprs == 0) {
                two("C", P, 0, s.capval);
                if (s.capq != 0) loss("RCq", P, 0, true, s.capval, s.capq);
                if (s.caprp != 0) two("RCp", P, 0, s.caprp);
            } else if (s.lumppar) {
                // Here R is no through node but the joint between the capacitor and its series
                // resistor to ground. The Q resistor spans the capacitor alone, and the parallel
                // resistor spans both.
                two("C", P, R, s.capval);
                if (s.capq != 0) loss("RCq", P, R, true, s.capval, s.capq);
                if (s.caprp != 0) two("RCp", P, 0, s.caprp);
                two("RCs", R, 0, s.caprs);
            } else {
                capacitor_chain(cap_names, P, R, s.capval, s.capq, s.caprs, s.caprp, s.capXr);
            }
        } else if (s.lind && !s.lcap) {
            // Internal nodes count down from R. With P = 1, R = 4 and both losses, L is 1 to 2,
            // the Q resistor 2 to 3 and the series resistor 3 to 4. With one loss only R - 1 is
            // used.
            const bool both = s.indq != 0 && s.indrs != 0;
            inductor_chain(P, both ? R - 2 : R - 1, R - 1, R, false);
        } else if (s.lind && s.lcap) {
            const int count = (s.indq != 0) + (s.indrs != 0);
            // With both parts the inductor's nodes count up from P, and m is where its chain ends:
            // P = 1 with two losses gives m = 4. The capacitor's nodes count down from R, so R
            // must be high enough that the two ranges do not meet.
            const int m = P + 1 + count;
            // In parallel both chains run from P to R; in series the inductor ends at m and the
            // capacitor starts there.
            auto end = [&](int x) { return s.lumppar ? R : x; };
            inductor_chain(P, P + 1, P + 2, end(m), true);
            capacitor_chain(cap_names, s.lumppar ? P : m, R, s.capval, s.capq, s.caprs, s.caprp,
                            s.capXr);
        }
    }

    // A physical line: its dimensions in a comment, then the lossless line the analysis
    // computes from them (its impedance and the phase of sqrt(eeff) over its length).
    void physical_line(int P, int Q, int R, int S, const substrate_text& st)
    {
        const char* model = s.segtximp == 1 ? "STSeg" : "MTSeg";
        // A width that is not positive prints as asterisks, so the comment still shows the length
        // and the substrate.
        if (positive(s.segWid))
            out.push_back(physical_comment(netlist_text(
                "%s%d %d %d Wid=%.*G Len=%.*G Er=%.*G %s%.*G%s Thick=%.*G Rho=%.*G Tand=%.*G", model,
                n, P, R, D, len(s.segWid), D, len(s.So), D, v(sub.tsuber), st.height_label, D,
                len(sub.tsubh), st.height_suffix.c_str(), D, len(sub.tsubt), D, v(sub.tsubrho), D,
                v(sub.tsubtand))));
        else
            out.push_back(physical_comment(netlist_text(
                "%s%d %d %d Wid=***** Len=%.*G Er=%.*G %s%.*G%s Thick=%.*G Rho=%.*G Tand=%.*G", model,
                n, P, R, D, len(s.So), D, v(sub.tsuber), st.height_label, D, len(sub.tsubh),
                st.height_suffix.c_str(), D, len(sub.tsubt), D, v(sub.tsubrho), D, v(sub.tsubtand))));
        // The delay comes from sqere and not from Vo. The last argument is false because the
        // dimensions above already describe the line, so no "T" comment is needed.
        write_lossless_line(out, netlist_text("Tseg%d", n), P, Q, R, S, D, len(s.So), v(s.Zo),
                            line_delay_of(s.sqere, s.So), false);
    }

    void coupled(int P, int Q, int R, int S, const substrate_text& st)
    {
        // A modal pair is written completely by its own function, so the node choice below applies
        // only to the remaining forms.
        if (modal_pair_form(s)) {
            write_modal_pair(out, s, sub, st, n, P, R, lf, D);
            return;
        }
        int A = 0, B = 0, C = 0, Dn = 0;
        switch (s.iport) {
        case 1:
            A = P;
            // The second strip has one end next to P and one that is either grounded or, with
            // lostub, tied to R - 1. seglrev swaps the two: with P = 1, R = 4 and a stub, B and Dn
            // are 2 and 3, or 3 and 2 when reversed.
            B = s.seglrev ? (s.lostub ? R - 1 : 0) : P + 1;
            C = R;
            Dn = s.seglrev ? P + 1 : (s.lostub ? R - 1 : 0);
            break;
        case 2: A = Q; B = P; C = R; Dn = S; break;
        case 3:
            // A negative S carries an explicit node: S = -7 gives A = 7 and Dn = 6. Otherwise the
            // two open nodes are those just below R.
            A = S < 0 ? -S : R - 2;
            B = P;
            C = R;
            Dn = S < 0 ? -S - 1 : R - 1;
            break;
        // C and Dn share the node R - 1, which joins those two strip ends.
        case 7: A = P; B = R; C = R - 1; Dn = R - 1; break;
        default: break;
        }
        if (s.segtximp != 0) {
            const char* model = s.segtximp == 1 ? "SXTcoup" : "MXTcoup";
            if (positive(s.segWid) && positive(s.segGap))
                out.push_back(netlist_text(
                    "%s%d %d %d %d %d Wid=%.*G Gap=%.*G Len=%.*G Er=%.*G %s%.*G%s Thick=%.*G "
                    "Rho=%.*G Tand=%.*G",
                    model, n, A, B, C, Dn, D, len(s.segWid), D, len(s.segGap), D, len(s.So), D,
                    v(sub.tsuber), st.height_label, D, len(sub.tsubh), st.height_suffix.c_str(), D,
                    len(sub.tsubt), D, v(sub.tsubrho), D, v(sub.tsubtand)));
            else
                out.push_back(netlist_text(
                    "%s%d %d %d %d %d Wid=***** Gap=***** Len=%.*G Er=%.*G %s%.*G%s Thick=%.*G "
                    "Rho=%.*G Tand=%.*G",
                    model, n, A, B, C, Dn, D, len(s.So), D, v(sub.tsuber), st.height_label, D,
                    len(sub.tsubh), st.height_suffix.c_str(), D, len(sub.tsubt), D,
                    v(sub.tsubrho), D, v(sub.tsubtand)));
            if (s.iport == 1 && s.lostub)
                out.push_back(netlist_text(
                    "%cT%d %d %d Wid=%.*G Len=%.*G Er=%.*G Thick=%.*G %s%.*G%s Rho=%.*G Tand=%.*G",
                    sub.tsubtype == 1 ? 'S' : 'M', n, R - 2, R - 1, D, len(s.segWid), D, len(s.So),
                    D, v(sub.tsuber), D, len(sub.tsubt), st.height_label, D, len(sub.tsubh),
                    st.height_suffix.c_str(), D, v(sub.tsubrho), D, v(sub.tsubtand)));
            return;
        }
        // Only when all four loss constants are exactly zero can the pair be given by its
        // impedances and quarter-wave frequency. For Vo = 3e8 and So = 0.025, F is 3e8 / 0.1 =
        // 3e9. Any loss needs the full constants per unit length.
        if (s.Ro == 0 && s.Go == 0 && s.Re == 0 && s.Ge == 0)
            out.push_back(netlist_text("XTcoup%d %d %d %d %d Tcoup Params: Z0o=%.*G Z0e=%.*G F=%.*G NL=0.25",
                                       n, A, B, C, Dn, D, v(s.Zo), D, v(s.Ze), D,
                                       v(s.Vo / (4.0L * s.So))));
        else
            out.push_back(netlist_text(
                "XTcoup%d %d %d %d %d Len=%.*G Lo=%.*G  Co=%.*G  Ro=%.*G  Go=%.*G Le=%.*G  Ce=%.*G  "
                "Re=%.*G  Ge=%.*G",
                n, A, B, C, Dn, D, len(s.So), D, per(s.Lo), D, per(s.Co), D, per(s.Ro), D, per(s.Go),
                D, per(s.Le), D, per(s.Ce), D, per(s.Re), D, per(s.Ge)));
    }

    void ideal_line(int P, int Q, int R, int S)
    {
        // A lossless line gets its delay from Vo and So and shows its "T" form as a comment; a
        // line with Ro or Go passes its own constants on unchanged but for the length unit.
        if (s.Ro == 0 && s.Go == 0)
            write_lossless_line(out, netlist_text("Tseg%d", n), P, Q, R, S, D, len(s.So), v(s.Zo),
                                line_delay(s.Vo, s.So), true);
        else
            write_ltra(out, netlist_text("Tseg%d", n), P, Q, R, S, D, len(s.So), per(s.Lo), per(s.Co), per(s.Ro),
                       per(s.Go));
    }

    void segment_capacitors(int P, int R, int S)
    {
        // A zero top capacitance ends the method, so the bottom capacitor is looked at only when
        // there is a top one. The bottom names carry a "b" because both chains share the number n
        // and SPICE needs distinct element names.
        if (s.segtc == 0) return;
        static const char* const top[5] = {"C", "RCq", "RCs", "RCp", "LXc"};
        capacitor_chain(top, P, R, s.segtc, s.segtcq, s.segtcrs, s.segtcrp, s.segtcXr);
        if (s.segbtc == 0) return;
        static const char* const bottom[5] = {"Cb", "RCbq", "RCbs", "RCbp", "LXcb"};
        capacitor_chain(bottom, P, S, s.segbtc, s.segbtcq, s.segbtcrs, s.segbtcrp,
                        s.segbtc_parasitic);
    }
};

}  // namespace

double line_delay(long double velocity, long double length)
{
    // Zero velocity yields a zero delay, which write_lossless_line takes as a line without length,
    // so no division by zero occurs.
    return velocity == 0.0L ? 0.0 : static_cast<double>(length / velocity);
}

double line_delay_of(long double sqrt_eeff, long double length)
{
    return static_cast<double>(length * sqrt_eeff / light_speed);
}

void write_lossless_line(std::vector<std::string>& lines, const std::string& name, int a, int b, int c, int d,
                         int digits, double length, double z0, double delay, bool t_comment)
{
    // Each of these three would be a divisor below, in 0.25 / delay or in the constants per unit
    // length, so one zero is enough to keep the "T" form.
    const bool none = length == 0.0 || delay == 0.0 || z0 == 0.0;
    const std::string t_form = netlist_text("%s %d %d %d %d Z0=%.*G F=%.*G NL=0.25", name.c_str(), a, b, c, d, digits,
                                            z0, digits, none ? 1e50 : 0.25 / delay);
    if (none) {
        lines.push_back(t_form);
        return;
    }
    if (t_comment) lines.push_back("*" + t_form);
    // L and C are chosen so that sqrt(L / C) is z0 and length * sqrt(L * C) is the delay. For z0 =
    // 50, delay 1e-9 and length 10, L is 5e-9 and C is 2e-12, which give back 50 and 10 * 1e-10 =
    // 1e-9.
    write_ltra(lines, name, a, b, c, d, digits, length, z0 * delay / length, delay / (z0 * length), 0.0, 0.0);
}

std::string physical_comment(const std::string& line) { return "*" + line; }

void write_ltra(std::vector<std::string>& lines, const std::string& name, int a, int b, int c, int d, int digits,
                double length, double L, double C, double R, double G)
{
    // SPICE takes the element type from the first letter, so the "O" makes this a lossy line. The
    // model is named after the line, so `name` must be unique in the netlist. a and b are one
    // port, c and d the other.
    lines.push_back(netlist_text("O%s %d %d %d %d LTRA_%s", name.c_str(), a, b, c, d, name.c_str()));
    lines.push_back(netlist_text(".MODEL LTRA_%s LTRA R=%.*G L=%.*G G=%.*G C=%.*G LEN=%.*G", name.c_str(), digits, R,
                                 digits, L, digits, G, digits, C, digits, length));
}

double quarter_wave_frequency(long double velocity, long double length)
{
    // A line of no length is a quarter wave at an infinite frequency: written as 1E+50, which
    // every SPICE reads, rather than "INF".
    if (length == 0.0L) return 1e50;
    return static_cast<double>(velocity / (4.0L * length));
}

void write_netlist_elements(const tseg& segment, const tsub& substrate, const netlist_nodes& nodes,
                            double length_factor, int digits, int number, int position,
                            std::vector<std::string>& lines, bool dispres, const param& /*spec*/,
                            bool write_coupled)
{
    // The frequency unit of the specification (`lhz`) chose the format's "/F" or "/W" loss
    // suffix; the constant-Q resistor ngspice reads is one form in either unit.
    const int k = position - 1;
    // position counts from 1, and the range test must come before the node arrays are indexed. A
    // position outside them writes nothing.
    if (k < 0 || k >= transline::positions) return;
    const int P = nodes.top_left[k], Q = nodes.bottom_left[k];
    const int R = nodes.top_right[k], S = nodes.bottom_right[k];
    element_writer w{segment, substrate, length_factor, digits, number, lines, dispres};
    const substrate_text st(substrate, length_factor, digits);

    // The order of these tests matters: a lumped segment is taken first, whatever its iport or
    // segtximp say.
    if (segment.lump) {
        w.lumped(P, R);
    } else if (!write_coupled && segment.segtximp == 0) {
        // Without write_coupled, a coupled segment that is not physical is left out whole: this
        // return also skips its segment capacitors. A negative iport writes no line here but still
        // reaches them.
        if (segment.iport > 0) return;
        if (segment.iport == 0) w.ideal_line(P, Q, R, S);
    } else if (segment.iport == 0) {
        if (segment.segtximp != 0)
            w.physical_line(P, Q, R, S, st);
        else
            w.ideal_line(P, Q, R, S);
    } else {
        w.coupled(P, Q, R, S, st);
    }
    w.segment_capacitors(P, R, S);
}
