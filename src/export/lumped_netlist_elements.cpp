// Element lines of the lumped SPICE netlist: one walk from the source to the load that numbers
// the nodes as it goes.

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <initializer_list>

#include "circuit/termination_tables.h"
#include "export/lumped_netlist.h"
#include "export/netlist_analysis.h"
#include "export/netlist_termination.h"
#include "export/netlist_text.h"
#include "numeric/guarded.h"

// Writes the element lines of a ladder circuit for SPICE by walking its positions from the source
// to the load and handing out node numbers on the way. A first pass marks the lossless parts that
// need a dummy resistor; the walk then writes the series or shunt part of a position, followed by
// the bridges and cross couplings that end there, and finally the load. The counters lower, node
// and top belong to the caller and are moved in place, so the order of the steps fixes the node
// numbers. Several steps predict numbers that a later step hands out and must stay in line with
// it.
long double netlist_dummy_reference(const circuit& c)
{
    long double ref = c.param.prl;
    // The steps fall through on zero, so the result is nonzero as long as the last one stays. With
    // cbal set and rg = 50 the reference is 100, which gives dummies of 1e11 ohms in parallel and
    // 1e-7 ohms in series.
    if (ref == 0.0L) ref = c.cbal ? 2.0L * c.rg : c.rg;
    if (ref == 0.0L) ref = c.rl;
    if (ref == 0.0L) ref = 50.0L;
    return ref;
}

namespace {

constexpr long double two_pi = 6.283185307179586476925286766559L;

// Exact comparison on purpose: a stored zero means that the loss or parasitic is absent, and then
// neither a line nor an inner node is spent on it. However small, a nonzero value counts as
// present.
bool nz(long double v)
{
    return v != 0.0L;
}

// Holds the state of one walk. It keeps references to the circuit, the line list and the three
// counters, so these must outlive it. The return node is its own copy and reaches the caller only
// through load_return. The flags and remembered nodes are not reset, so an object serves for one
// run.
class element_writer {
public:
    element_writer(const circuit& c, std::vector<std::string>& lines, int& lower, int& node,
                   int& top, int ret, int* load_return, bool zero_volt_loops)
        : c_(c), out_(lines), lower_(lower), node_(node), top_(top), ret_(ret), load_return_(load_return),
          n_(std::clamp<int>(c.nele, 0, circuit::max_elements)), P_(netlist_value_digits(c.param.sigdig)),
          zero_volt_loops_(zero_volt_loops)
    {
        const long double ref = netlist_dummy_reference(c);
        // The factors 1e9 and 1e-9 keep the dummies far from the impedance level of the circuit:
        // the parallel one hardly loads a capacitor and the series one hardly damps an inductor.
        parallel_dummy_ = ref * 1e9L;
        series_dummy_ = ref * 1e-9L;
    }

    void run()
    {
        // Must come first: the writers read the dummy flags, and the comment block it may add has
        // to stand before the element lines.
        dummy_pass();
        // Position 1 gets no line when ldupcomp is set without compensate.
        const int t0 = (c_.ldupcomp && !c_.compensate) ? 2 : 1;
        for (int t = t0; t <= n_; ++t) {
            // The nodes are taken before the position writes anything, because a cross coupling
            // starts on the near side of its first position. Once the element has moved node_ and
            // ret_, that side can no longer be read from them.
            if (c_.ipas[t] != 0) {
                cross_start_[t] = node_;
                cross_start_ret_[t] = ret_;
            }
            // Has to precede the element, which takes its new nodes from the counters raised here.
            reserve_cross_nodes(t);
            if (c_.ori[t] == circuit::series) {
                // Same reason as for the cross couplings: the bridge is written later, when its
                // last position is done, but begins at the node before this element.
                if (c_.lpas[t]) {
                    bridge_start_ = node_;
                    bridge_start_ret_ = ret_;
                }
                series_element(t);
                bridge_ending_at(t);
            } else {
                shunt_element(t);
            }
            cross_couplings_ending_at(t);
        }
        load_line();
    }

private:
    // ---- output helpers ------------------------------------------------------------------

    std::string G(long double v) const { return netlist_text("%.*G", P_, static_cast<double>(v)); }

    // Writes a two-terminal part: letters and number form the name, then come nodes and value.
    // Letters "Rq", number 3 and nodes 2 and 5 give a line that begins "Rq3 2 5". Values are
    // narrowed to double for printing.
    void line(const char* letters, int number, int a, int b, long double v)
    {
        out_.push_back(netlist_text("%s%d %d %d %.*G", letters, number, a, b, P_, static_cast<double>(v)));
    }

    // The resistor that carries a part's quality factor: the loss resistance of its loss
    // frequency, in every analysis, as the circuit's windows take it (a part without a stored
    // one, a circuit read before its regrouping, takes the cut-off's).
    void q_resistor(const char* prefix, int number, int a, int b, long double stored, long double fallback)
    {
        line(prefix, number, a, b, stored > 0.0L ? stored : fallback);
    }

    // The fallback to 1 keeps a cut-off of zero or below out of the divisor in q_capacitor.
    long double cutoff() const { return c_.param.cutfr > 0 ? static_cast<long double>(c_.param.cutfr) : 1.0L; }

    // Q resistor in parallel with a capacitor.
    void q_capacitor(const char* prefix, int number, int a, int b, long double C, long double Q,
                     long double stored)
    {
        // Fallback Q / (cutoff * C): with Q = 100, a cut-off of 1e6 and C = 1e-9 the resistor is
        // 100 / 1e-3 = 1e5 ohms.
        q_resistor(prefix, number, a, b, stored, Q / (cutoff() * C));
    }

    // Q resistor in series with an inductor.
    void q_inductor(const char* prefix, int number, int a, int b, long double L, long double Q,
                    long double stored)
    {
        // Fallback cutoff * L / Q: with a cut-off of 1e6, L = 1e-6 and Q = 100 it is 0.01 ohms. Q
        // divides here, so callers come here only with a nonzero Q.
        q_resistor(prefix, number, a, b, stored, cutoff() * L / Q);
    }

    // The line refers to two inductors by name, so first and second must be the very numbers under
    // which their "L" lines are written.
    void coupling(const char* letter, int number, int first, int second, long double v)
    {
        out_.push_back(netlist_text("%s%d L%d L%d %.*G", letter, number, first, second, P_,
                              static_cast<double>(v)));
    }

    // Either flag gives a part a twin in the lower rail as far as dummies and cross couplings are
    // concerned. The series writers test lbal alone.
    bool mirrored(int i) const { return c_.lbal[i] || c_.lbal2[i]; }
    bool series_at(int i) const { return c_.ori[i] == circuit::series; }

    // ---- dummy resistors -----------------------------------------------------------------

    void dummy_pass()
    {
        bool any = false;
        for (int i = dummy_pass_start(c_); i <= n_; ++i) {
            // The mirror capacitor is flagged on its own values without a walk, so position 1 can
            // be flagged too; the two walks below need an earlier position to look at.
            if (series_at(i) && c_.typ[i] == circuit::capacitor && mirrored(i) &&
                c_.bsizq[i] == 0.0L && c_.bsizrp[i] == 0.0L)
                mirror_dummy_[i] = true;
            // A loss through sizq or sizrp already gives the capacitor a DC path across it, so
            // only a part without both can need a dummy.
            if (i > 1 && series_at(i) && c_.typ[i] == circuit::capacitor && c_.sizq[i] == 0.0L &&
                c_.sizrp[i] == 0.0L)
                dummy_[i] = capacitor_walk(i);
            // Here the counterpart is a series loss: sizq or sizrs already puts resistance into
            // the inductor's loop.
            if (i > 1 && !series_at(i) && c_.typ[i] == circuit::inductor && c_.sizq[i] == 0.0L &&
                c_.sizrs[i] == 0.0L)
                dummy_[i] = inductor_walk(i);
            any = any || dummy_[i];
        }
        if (any) {
            out_.push_back("*");
            out_.push_back("* Dummy Resistors Required For Spice");
            out_.push_back("* Have Been Added to Net List.");
            out_.push_back("*");
        }
    }

    // A lossless series capacitor before any DC path to ground.
    bool capacitor_walk(int i) const
    {
        // Walks back towards the source. A shunt part that conducts DC ends the search with no
        // dummy; an earlier lossless series capacitor ends it with one, because the node between
        // the two capacitors would float. With lossless capacitors in series at 1, in shunt at 2
        // and in series at 3, the walk from 3 passes 2, meets 1 and returns true.
        for (int p = i - 1; p >= 1; --p) {
            // A capacitor bridge from p - 2 to p is stepped over as a whole: with p = 5 it covers
            // 3 to 5 and the search goes on at 2. With p = 3 nothing is left before the bridge,
            // hence the test that follows.
            if (p >= 3 && c_.lpas[p - 2] && c_.pastyp[p - 2] == circuit::capacitor) {
                p -= 3;
                if (p < 1) break;
            }
            const int k = c_.typ[p];
            if (!series_at(p)) {
                if (k == circuit::inductor || k == circuit::resistor ||
                    (k == circuit::capacitor && (nz(c_.sizq[p]) || nz(c_.sizrp[p]))) ||
                    (k == circuit::compound && (nz(c_.tcq[p]) || nz(c_.tcrp[p]))))
                    return false;
            } else if (k == circuit::capacitor && c_.sizr[p] == 0.0L && c_.sizrp[p] == 0.0L) {
                return true;
            }
        }
        return false;
    }

    // A lossless shunt inductor before anything that breaks the inductor loop.
    bool inductor_walk(int i) const
    {
        // Looks for an earlier lossless shunt inductor that is joined to this one by nothing but
        // inductance, since SPICE cannot solve a loop of ideal inductors at DC. Lossless inductors
        // in shunt at 1, in series at 2 and in shunt at 3 form such a loop, so position 3 gets the
        // dummy.
        for (int p = i - 1; p >= 1; --p) {
            // A lossless inductor bridge shorts the three positions under it at DC, so whatever
            // they hold cannot break the loop and they are skipped. In a mirrored circuit the
            // lower bridge must be lossless as well, because the loop returns through it.
            if (p >= 3 && c_.lpas[p - 2] && c_.pastyp[p - 2] == circuit::inductor &&
                c_.passizq[p - 2] == 0.0L && c_.passizrs[p - 2] == 0.0L &&
                (!mirrored(p - 2) || (c_.bpassizq[p - 2] == 0.0L && c_.bpassizrs[p - 2] == 0.0L))) {
                p -= 3;
                if (p < 1) break;
            }
            // A cross coupling that starts here: its inductor closes the loop when it is
            // lossless, and a loss in it breaks the loop like any other inductor loss.
            if (c_.ipas[p] != 0 && circuit::is_extra_index(c_.icr[p]) &&
                c_.xpastyp[c_.icr[p]] == circuit::inductor) {
                const int k = c_.icr[p];
                return c_.xpassizq[k] == 0.0L && c_.xpassizrs[k] == 0.0L;
            }
            const int k = c_.typ[p];
            // A merged position separates the circuit into two sides that only the magnetic
            // coupling joins, so the loop cannot pass it.
            if (k == circuit::merged) return false;
            if (series_at(p)) {
                if (k == circuit::capacitor || k == circuit::resistor) return false;
                if (k == circuit::inductor && (nz(c_.sizq[p]) || nz(c_.sizrs[p]))) return false;
                if (k == circuit::compound && (nz(c_.tlq[p]) || nz(c_.tlrs[p]))) return false;
                // The loop closes through the lower rail, so a loss in the mirror inductor breaks
                // it just as one in the upper rail does.
                if (mirrored(p) &&
                    ((k == circuit::inductor && (nz(c_.bsizq[p]) || nz(c_.bsizrs[p]))) ||
                     (k == circuit::compound && (nz(c_.btlq[p]) || nz(c_.btlrs[p])))))
                    return false;
            } else if (k == circuit::inductor && c_.sizq[p] == 0.0L && c_.sizrs[p] == 0.0L) {
                return true;
            }
        }
        return false;
    }

    // ---- cross couplings -----------------------------------------------------------------

    void reserve_cross_nodes(int t)
    {
        // Makes room for cross couplings around their last position. One that ended at t - 1 has
        // already used inner nodes, and the counters are moved past them; one that ends at t
        // itself raises lower_ before the element there takes its nodes.
        for (int j = 1; j < t; ++j) {
            if (c_.ipas[j] == 0 || !circuit::is_extra_index(c_.icr[j])) continue;
            const int k = c_.icr[j];
            const bool cap = c_.xpastyp[k] == circuit::capacitor;
            const bool ind = c_.xpastyp[k] == circuit::inductor;
            // The second parasitic that can cost an inner node depends on the type: the series
            // inductance for a capacitor, the Q resistor for an inductor. Other types count as
            // zero.
            const long double X = cap ? c_.xpassizXr[k] : ind ? c_.xpassizq[k] : 0.0L;
            const long double Xb = cap ? c_.bxpassizXr[k] : ind ? c_.bxpassizq[k] : 0.0L;
            const int end = j + c_.ipas[j];
            if (end == t - 1) {
                if (c_.lbal2[j] || (c_.lbal[j] && (nz(c_.xpassizrs[k]) || nz(X)))) {
                    ++top_;
                    ++lower_;
                }
                // Both losses together need two inner nodes. With lbal2 set as well, each counter
                // moves by 3 in total.
                if (nz(c_.xpassizrs[k]) && nz(X)) {
                    top_ += 2;
                    lower_ += 2;
                }
            }
            if (end == t) {
                if (c_.lbal2[j] || (c_.lbal[j] && (nz(c_.bxpassizrs[k]) || nz(Xb)))) lower_ += 2;
            }
        }
    }

    // Writes the couplings whose span ends at t, between the nodes stored at their start and the
    // present ends of the rails. The main branch runs from a to top_, the mirror from b to ret_.
    // node_ stays untouched, so the ladder continues from where it was.
    void cross_couplings_ending_at(int t)
    {
        for (int j = 1; j < t; ++j) {
            if (c_.ipas[j] == 0 || j + c_.ipas[j] != t || !circuit::is_extra_index(c_.icr[j]))
                continue;
            const int k = c_.icr[j];
            const int a = cross_start_[j];
            const int b = cross_start_ret_[j];
            const bool mirror = mirrored(j);
            // Base for numbering inner nodes. In a mirrored circuit the lower rail has the later
            // numbers, so counting starts above ret_; otherwise it starts above top_.
            const int h = mirror ? ret_ : top_;
            const int num = c_.desigxpas[k];
            const int bnum = c_.bdesigxpas[k];
            if (c_.xpastyp[k] == circuit::capacitor) {
                const bool rs = nz(c_.xpassizrs[k]), xr = nz(c_.xpassizXr[k]);
                int p = (rs || xr ? 1 : 0) + (rs && xr ? 1 : 0);
                int x = top_, y = top_, z = top_;
                // Chain from a: capacitor to x, series resistor to y, inductance to z. With top_ =
                // 7, no mirror and both parasitics, p is 2 and the lines connect a-9, 9-8 and 8-7.
                // An absent parasitic makes its two nodes coincide.
                if (rs && !xr) x = h + p;
                else if (xr && !rs) x = y = h + p;
                else if (rs && xr) { x = h + p; y = h + p - 1; }
                line("Cp", num, a, x, c_.xpassiz[k]);
                if (nz(c_.xpassizq[k]))
                    q_capacitor("Rq", num, a, x, c_.xpassiz[k], c_.xpassizq[k], c_.xpassizr[k]);
                if (rs) line("Rs", num, x, y, c_.xpassizrs[k]);
                if (nz(c_.xpassizrp[k])) line("Rp", num, a, y, c_.xpassizrp[k]);
                if (xr) line("LXcs", num, y, z, c_.xpassizXr[k]);
                // The ends x, y and z were fixed earlier, so raising top_ here only reserves the
                // inner nodes and does not move the branch.
                top_ = h + p;
                if (mirror) {
                    const bool brs = nz(c_.bxpassizrs[k]), bxr = nz(c_.bxpassizXr[k]);
                    // p goes on counting from the main branch, so the inner nodes of the mirror
                    // lie above those just used. With ret_ = 8 and one series resistor in each
                    // branch, the main one uses 9 and the mirror 10.
                    p += (brs || bxr ? 1 : 0) + (brs && bxr ? 1 : 0);
                    int x2 = ret_, y2 = ret_, z2 = ret_;
                    if (brs && !bxr) x2 = ret_ + p;
                    else if (bxr && !brs) x2 = y2 = ret_ + p;
                    else if (brs && bxr) { x2 = ret_ + p; y2 = ret_ + p - 1; }
                    ++top_;
                    line("Cxb", bnum, b, x2, c_.bxpassiz[k]);
                    if (nz(c_.bxpassizq[k]))
                        q_capacitor("Rq", bnum, b, x2, c_.bxpassiz[k], c_.bxpassizq[k], c_.bxpassizr[k]);
                    if (brs) {
                        line("Rs", bnum, x2, y2, c_.bxpassizrs[k]);
                        ++top_;
                    }
                    if (nz(c_.bxpassizrp[k])) line("Rp", bnum, b, y2, c_.bxpassizrp[k]);
                    if (bxr) {
                        line("LXp", bnum, y2, z2, c_.bxpassizXr[k]);
                        ++top_;
                    }
                }
            } else if (c_.xpastyp[k] == circuit::inductor) {
                const bool rs = nz(c_.xpassizrs[k]), q = nz(c_.xpassizq[k]);
                const bool lossless = !rs && !q;
                // An inductor keeps at least one inner node even without losses, because the small
                // dummy resistor then takes the place of the series loss. This does not depend on
                // dummy_.
                int p = (rs && q) ? 2 : 1;
                int x = top_, y = top_, z = top_;
                if (q && !rs) x = h + p;
                else if (!q) x = y = h + p;
                else { x = h + p; y = h + p - 1; }
                line("Lx", num, a, x, c_.xpassiz[k]);
                if (q) q_inductor("Rq", num, x, y, c_.xpassiz[k], c_.xpassizq[k], c_.xpassizr[k]);
                if (nz(c_.xpassizrp[k])) line("Rp", num, a, y, c_.xpassizrp[k]);
                if (rs) line("Rs", num, y, z, c_.xpassizrs[k]);
                else if (lossless) line("Rs", num, y, z, series_dummy_);
                // The parallel capacitance spans the whole branch including its losses, whereas
                // the Rp above it ends before the series resistor.
                if (nz(c_.xpassizXr[k])) line("CXcs", num, a, z, c_.xpassizXr[k]);
                top_ = h + p;
                if (mirror) {
                    const bool brs = nz(c_.bxpassizrs[k]), bq = nz(c_.bxpassizq[k]);
                    const bool blossless = !brs && !bq;
                    p += 1 + (brs && bq ? 1 : 0);
                    int x2 = ret_, y2 = ret_, z2 = ret_;
                    if (bq && !brs) x2 = ret_ + p;
                    else if (!bq) x2 = y2 = ret_ + p;
                    else { x2 = ret_ + p; y2 = ret_ + p - 1; }
                    ++top_;
                    line("Lxb", bnum, b, x2, c_.bxpassiz[k]);
                    if (bq) q_inductor("Rq", bnum, x2, y2, c_.bxpassiz[k], c_.bxpassizq[k], c_.bxpassizr[k]);
                    if (nz(c_.bxpassizrp[k])) line("Rp", bnum, b, y2, c_.bxpassizrp[k]);
                    if (brs) line("Rs", bnum, z2, y2, c_.bxpassizrs[k]);
                    else if (blossless) line("Rs", bnum, z2, y2, series_dummy_);
                    if (nz(c_.bxpassizXr[k])) line("CXp", bnum, b, z2, c_.bxpassizXr[k]);
                }
            }
        }
    }

    // ---- series arm ----------------------------------------------------------------------

    void series_element(int t)
    {
        // The near node is saved here because the writers move node_ before they are done with it.
        const int a = node_;
        switch (c_.typ[t]) {
        case circuit::capacitor: series_capacitor(t, a); break;
        case circuit::inductor: series_inductor(t, a); break;
        case circuit::resistor:
            // A new node must lie above both rails. With top_ = 4 and lower_ = 5 the upper rail
            // continues at 6 and a mirror part at 7.
            top_ = std::max(lower_, top_) + 1;
            line("R", c_.desig[t], a, top_, c_.siz[t]);
            node_ = top_;
            if (c_.lbal[t]) {
                // The return node moves only when the lower rail has a part of its own; otherwise
                // ret_ stays and both sides of the resistor share it.
                lower_ = top_ + 1;
                line("R", c_.bdesig[t], ret_, lower_, c_.bsiz[t]);
                ret_ = lower_;
            }
            break;
        case circuit::compound: series_tank(t, a); break;
        case circuit::merged: coupling_position(t); break;
        default: break;
        }
    }

    void series_capacitor(int t, int a)
    {
        // Builds the chain capacitor, series resistor, inductance, with one new node for each part
        // present. From a = 3 with 3 the highest node and both parasitics, the capacitor lies at
        // 3-4, Rs at 4-5 and LXcs at 5-6, and the walk continues at 6.
        top_ = std::max(lower_, top_) + 1;
        const int b = top_;
        const int num = c_.desig[t];
        line("C", num, a, b, c_.siz[t]);
        if (nz(c_.sizq[t]) || dummy_[t]) {
            // A flagged capacitor has neither sizq nor sizrp, so it gets the large dummy; a real Q
            // takes the other path and is never overwritten by it.
            if (c_.sizq[t] == 0.0L && c_.sizrp[t] == 0.0L) line("Rq", num, a, b, parallel_dummy_);
            else q_capacitor("Rq", num, a, b, c_.siz[t], c_.sizq[t], c_.sizr[t]);
        }
        if (nz(c_.sizrs[t])) {
            line("Rs", num, top_, top_ + 1, c_.sizrs[t]);
            ++top_;
        }
        // The position between the two steps matters: Rp bridges capacitor and series resistor, so
        // it needs top_ after Rs has moved it and before LXcs does.
        if (nz(c_.sizrp[t])) line("Rp", num, a, top_, c_.sizrp[t]);
        if (nz(c_.sizXr[t])) {
            line("LXcs", num, top_, top_ + 1, c_.sizXr[t]);
            ++top_;
        }
        node_ = top_;
        if (c_.lbal[t]) {
            const int cnode = ret_;
            const int bnum = c_.bdesig[t];
            // The mirror numbers start only now, when the upper chain has taken its last node.
            // ret_ is changed at the very end because the parallel parts still need the old value,
            // held in cnode.
            lower_ = top_ + 1;
            line("C", bnum, cnode, lower_, c_.bsiz[t]);
            if (nz(c_.bsizq[t]) || mirror_dummy_[t]) {
                if (c_.bsizq[t] == 0.0L && c_.bsizrp[t] == 0.0L)
                    line("Rq", bnum, cnode, lower_, parallel_dummy_);
                else
                    q_capacitor("Rq", bnum, cnode, lower_, c_.bsiz[t], c_.bsizq[t], c_.bsizr[t]);
            }
            if (nz(c_.bsizrs[t])) {
                line("Rs", bnum, lower_, lower_ + 1, c_.bsizrs[t]);
                ++lower_;
            }
            if (nz(c_.bsizrp[t])) line("Rp", bnum, cnode, lower_, c_.bsizrp[t]);
            if (nz(c_.bsizXr[t])) {
                line("LXcs", bnum, lower_, lower_ + 1, c_.bsizXr[t]);
                ++lower_;
            }
            ret_ = lower_;
        }
    }

    void series_inductor(int t, int a)
    {
        const int num = c_.desig[t];
        top_ = std::max(lower_, top_) + 1;
        line("L", num, a, top_, c_.siz[t]);
        // e marks the end of the inductor with its Q resistor. Rp stops there, while the series
        // resistor and the parallel capacitance go on to top_.
        int e = top_;
        node_ = top_;
        if (nz(c_.sizq[t])) {
            ++top_;
            e = top_;
            q_inductor("Rq", num, node_, top_, c_.siz[t], c_.sizq[t], c_.sizr[t]);
            node_ = top_;
        }
        if (nz(c_.sizrp[t])) line("Rp", num, a, e, c_.sizrp[t]);
        if (nz(c_.sizrs[t])) {
            line("Rs", num, top_, top_ + 1, c_.sizrs[t]);
            ++top_;
            node_ = top_;
        }
        if (nz(c_.sizXr[t])) {
            line("CXlp", num, a, top_, c_.sizXr[t]);
            node_ = top_;
        }
        // The first inductor of a pair has icoup above zero and leaves its number; the second has
        // it below zero and writes the coupling line. The walk must therefore meet them in this
        // order. The mirror pair keeps a number of its own, so the rails do not mix.
        if (c_.icoup[t] < 0) coupling("K", num, num, last_coupled_, c_.indk[t]);
        else if (c_.icoup[t] > 0) last_coupled_ = num;

        if (c_.lbal[t]) {
            const int cnode = ret_;
            const int bnum = c_.bdesig[t];
            lower_ = top_ + 1;
            line("L", bnum, cnode, lower_, c_.bsiz[t]);
            int e2 = lower_;
            int f2 = lower_;
            if (nz(c_.bsizq[t])) {
                e2 = lower_ + 1;
                q_inductor("Rq", bnum, lower_, lower_ + 1, c_.bsiz[t], c_.bsizq[t], c_.bsizr[t]);
                f2 = lower_ + 1;
                ++lower_;
            }
            if (nz(c_.bsizrp[t])) line("Rp", bnum, cnode, e2, c_.bsizrp[t]);
            if (nz(c_.bsizrs[t])) {
                line("Rs", bnum, lower_, lower_ + 1, c_.bsizrs[t]);
                f2 = lower_ + 1;
                ++lower_;
            }
            if (nz(c_.bsizXr[t])) line("CXlp", bnum, cnode, f2, c_.bsizXr[t]);
            if (c_.icoup[t] < 0) coupling("K", bnum, bnum, last_coupled_mirror_, c_.bindk[t]);
            else if (c_.icoup[t] > 0) last_coupled_mirror_ = bnum;
            ret_ = lower_;
        }
    }

    // Values of one tank, upper or mirror, so that the same code can write both. tank_of fills it
    // by position: a change in the order of the fields has to be made in both of its lists too, or
    // values land in the wrong field without an error.
    struct tank_values {
        long double tl, tlr, tlq, tlrs, tlrp, tlXr, tc, tcr, tcq, tcrs, tcrp, tcXr, tr;
    };

    tank_values tank_of(int t, bool mirror) const
    {
        if (!mirror)
            return {c_.tl[t], c_.tlr[t], c_.tlq[t], c_.tlrs[t], c_.tlrp[t], c_.tlXr[t], c_.tc[t],
                    c_.tcr[t], c_.tcq[t], c_.tcrs[t], c_.tcrp[t], c_.tcXr[t], c_.tr[t]};
        return {c_.btl[t], c_.btlr[t], c_.btlq[t], c_.btlrs[t], c_.btlrp[t], c_.btlXr[t], c_.btc[t],
                c_.btcr[t], c_.btcq[t], c_.btcrs[t], c_.btcrp[t], c_.btcXr[t], c_.btr[t]};
    }

    // The three branches of a series tank between a and its end node `end`, whose inner nodes
    // lie just below it.
    void series_tank_branches(const tank_values& v, int num, int a, int end, bool mirror)
    {
        // Inner nodes of the two branches. Those of the inductor lie right below end, those of the
        // capacitor below them. With end = 10 and two each, the inductor branch runs a-8, 8-9,
        // 9-10 and the capacitor branch a-6, 6-7, 7-10.
        const int kL = nz(v.tl) ? (nz(v.tlq) ? 1 : 0) + (nz(v.tlrs) ? 1 : 0) : 0;
        const int kC = nz(v.tc) ? (nz(v.tcrs) ? 1 : 0) + (nz(v.tcXr) ? 1 : 0) : 0;
        if (nz(v.tl)) {
            int e = (nz(v.tlq) || nz(v.tlrs)) ? end - kL : end;
            line("L", num, a, e, v.tl);
            if (nz(v.tlq)) {
                q_inductor("Rlq", num, e, e + 1, v.tl, v.tlq, v.tlr);
                ++e;
            }
            if (nz(v.tlrp)) line("Rlp", num, a, e, v.tlrp);
            if (nz(v.tlrs)) line("Rls", num, e, end, v.tlrs);
            // The mirror differs only in the order of these two nodes and in the letters of the
            // capacitor branch's inductance; the connections are the same.
            if (nz(v.tlXr)) {
                if (mirror) line("CXlp", num, end, a, v.tlXr);
                else line("CXlp", num, a, end, v.tlXr);
            }
        } else {
            // Without an inductor the tank's resistor stands in for this branch, and the capacitor
            // branch below does likewise.
            line("R", num, a, end, v.tr);
        }
        if (nz(v.tc)) {
            const int g0 = end - kL - kC;
            const bool rs = nz(v.tcrs), xr = nz(v.tcXr);
            int g = end, h = end;
            if (rs && xr) { g = g0; h = g0 + 1; }
            else if (rs) { g = g0; h = end; }
            else if (xr) { g = h = g0; }
            line("C", num, a, g, v.tc);
            if (nz(v.tcq)) q_capacitor("Rcq", num, a, g, v.tc, v.tcq, v.tcr);
            if (rs) line("Rcs", num, g, h, v.tcrs);
            if (nz(v.tcrp)) line("Rcp", num, a, h, v.tcrp);
            if (xr) line(mirror ? "LXcs" : "LXp", num, h, end, v.tcXr);
        } else {
            line("R", num, a, end, v.tr);
        }
        // The resistor gets a line of its own only if both reactive branches exist; with one
        // missing it has already been written in that place.
        if (nz(v.tr) && nz(v.tl) && nz(v.tc)) line("R", num, a, end, v.tr);
    }

    // Must count exactly as kL and kC do in series_tank_branches. series_tank reserves this many
    // numbers, and a smaller count would let inner nodes fall on nodes already in use.
    static int tank_inner_nodes(const tank_values& v)
    {
        const int kL = nz(v.tl) ? (nz(v.tlq) ? 1 : 0) + (nz(v.tlrs) ? 1 : 0) : 0;
        const int kC = nz(v.tc) ? (nz(v.tcrs) ? 1 : 0) + (nz(v.tcXr) ? 1 : 0) : 0;
        return kL + kC;
    }

    void series_tank(int t, int a)
    {
        const tank_values v = tank_of(t, false);
        // A second tank (a series resonator across the first) takes one more inner node, the
        // lowest of the position, between its inductor and its capacitor.
        const int second = c_.ltank2[t] ? 1 : 0;
        // With 5 as the highest node, one inner node per branch and a second tank, top_ becomes 5
        // + 1 + 2 + 1 = 9. The branches use 8 and 7, and m is 6.
        top_ = std::max(lower_, top_) + 1 + tank_inner_nodes(v) + second;
        series_tank_branches(v, c_.desigtl[t], a, top_, false);
        if (second) {
            const int m = top_ - tank_inner_nodes(v) - 1;
            line("L", c_.desigt2[t], a, m, c_.tl2[t]);
            line("C", c_.desigt2[t], m, top_, c_.tc2[t]);
        }
        node_ = top_;
        if (c_.lbal[t]) {
            const tank_values b = tank_of(t, true);
            const int cnode = ret_;
            lower_ = top_ + 1 + tank_inner_nodes(b);
            series_tank_branches(b, c_.bdesigtl[t], cnode, lower_, true);
            ret_ = lower_;
        }
    }

    void coupling_position(int t)
    {
        // The coupling is written as its coefficient also when the circuit shows mutual
        // inductances (`lmutual`): an "M" line is a MOSFET to ngspice. The coefficient exists
        // only for a positive product of the two inductances.
        const long double product = c_.siz[t - 1] * c_.siz[t + 1];
        if (product > 0.0L) {
            // Coefficient = mutual inductance / sqrt(L1 * L2): 1e-6 between 4e-6 and 1e-6 gives
            // 1e-6 / 2e-6 = 0.5. The neighbours at t - 1 and t + 1 supply the inductances and the
            // names on the line.
            const long double k = c_.siz[t] / sqrtl_safe(product);
            if (std::isfinite(static_cast<double>(k)))
                coupling("K", c_.desig[t], c_.desig[t - 1], c_.desig[t + 1], k);
        }
        // The part after the coupling starts on fresh nodes, as the two sides share no wire here.
        // The return moves to a fresh node as well only when cbal is set.
        top_ = std::max(lower_, top_) + 1;
        node_ = top_;
        lower_ = top_ + 1;
        if (c_.cbal) ret_ = lower_;
    }

    // ---- bridges -------------------------------------------------------------------------

    void bridge_ending_at(int t)
    {
        // Two kinds of bridge can end here: one across the three positions t - 2 to t, which takes
        // precedence, and a plain resistor across t - 1 and t. Both begin at the node saved by
        // run.
        if (t > 2 && c_.lpas[t - 2] && c_.ires[t - 2] == 0) {
            const int j = t - 2;
            const int a = bridge_start_;
            const int b = bridge_start_ret_;
            const int num = c_.desigpas[j];
            const int bnum = c_.bdesigpas[j];
            const bool mirror = c_.lbal2[t] || c_.lbal[t];
            if (c_.pastyp[j] == circuit::capacitor) {
                const bool rs = nz(c_.passizrs[j]), xr = nz(c_.passizXr[j]);
                // Offset of the outermost inner node from top_. With lbal2 the distance to ret_ is
                // added so that inner nodes clear the lower rail: top_ = 6, ret_ = 7 and a series
                // resistor alone give k = 2 and node 8.
                int k = (rs ? 1 : 0) + (xr ? 1 : 0) + (c_.lbal2[t] ? ret_ - top_ : 0);
                int R = top_, S = top_;
                // R, S and V are fixed before top_ is raised below, so the branch still ends on
                // the ladder's node. With top_ = 6, both parasitics and no lower rail, it runs
                // a-8, 8-7, 7-6.
                const int V = top_;
                if (rs && !xr) R = top_ + k;
                else if (xr && !rs) R = S = top_ + k;
                else if (rs && xr) { R = top_ + k; S = top_ + k - 1; }
                line("C", num, a, R, c_.passiz[j]);
                if (nz(c_.passizq[j])) q_capacitor("Rq", num, a, R, c_.passiz[j], c_.passizq[j], c_.passizr[j]);
                if (rs) {
                    line("Rs", num, R, S, c_.passizrs[j]);
                    ++top_;
                }
                if (nz(c_.passizrp[j])) line("Rp", num, a, S, c_.passizrp[j]);
                if (xr) {
                    line("LXcs", num, S, V, c_.passizXr[j]);
                    ++top_;
                }
                // top_ has already been raised for the parasitics, so numbers may be left out
                // here. Gaps do no harm, as SPICE needs node names to be distinct and not
                // consecutive.
                if (c_.lbal2[t]) top_ += k;
                if (mirror) {
                    const bool brs = nz(c_.bpassizrs[j]), bxr = nz(c_.bpassizXr[j]);
                    const int k2 = (brs || bxr) ? k : k - 1;
                    int R2 = ret_, S2 = ret_;
                    const int V2 = ret_;
                    if (brs && !bxr) R2 = ret_ + k2;
                    else if (bxr && !brs) R2 = S2 = ret_ + k2;
                    else if (brs && bxr) { R2 = ret_ + k2; S2 = ret_ + k2 - 1; }
                    ++top_;
                    line("C", bnum, b, R2, c_.bpassiz[j]);
                    if (nz(c_.bpassizq[j])) q_capacitor("Rq", bnum, b, R2, c_.bpassiz[j], c_.bpassizq[j], c_.bpassizr[j]);
                    if (brs) {
                        line("Rs", bnum, R2, S2, c_.bpassizrs[j]);
                        ++top_;
                    }
                    if (nz(c_.bpassizrp[j])) line("Rp", bnum, b, S2, c_.bpassizrp[j]);
                    if (bxr) {
                        line("LXp", bnum, S2, V2, c_.bpassizXr[j]);
                        ++top_;
                    }
                }
            } else if (c_.pastyp[j] == circuit::inductor) {
                const bool q = nz(c_.passizq[j]), rs = nz(c_.passizrs[j]);
                const int S = top_;
                const int k = (q || rs ? 1 : 0) + (c_.lbal2[t] ? ret_ - top_ : 0);
                // Here the numbers rise along the chain before it returns to the rail: with top_ =
                // 6 and both losses but no lbal2, the inductor ends at 7, Rq at 8, and Rs leads
                // from 8 back to 6.
                int D = top_ + k + 1;
                int E = (q || rs) ? top_ + k : top_;
                line("L", num, a, E, c_.passiz[j]);
                if (q) {
                    // Without a series resistor the Q resistor itself closes the chain on the
                    // rail.
                    if (!rs) D = top_;
                    q_inductor("Rq", num, E, D, c_.passiz[j], c_.passizq[j], c_.passizr[j]);
                    // From here on E is the end of inductor plus Q resistor, which is where Rp and
                    // the series resistor connect.
                    E = D;
                    ++top_;
                }
                if (nz(c_.passizrp[j])) line("Rp", num, a, E, c_.passizrp[j]);
                if (rs) {
                    line("Rs", num, E, S, c_.passizrs[j]);
                    ++top_;
                }
                if (nz(c_.passizXr[j])) line("CXlp", num, a, S, c_.passizXr[j]);
                if (c_.lbal2[t]) top_ += k;
                if (mirror) {
                    const bool bq = nz(c_.bpassizq[j]), brs = nz(c_.bpassizrs[j]);
                    const int k2 = (!bq && !brs) ? k - 1 : k;
                    int E2 = (bq || brs) ? ret_ + k2 : ret_;
                    int D2 = ret_ + k2 + 1;
                    ++top_;
                    line("L", bnum, b, E2, c_.bpassiz[j]);
                    if (bq) {
                        if (!brs) D2 = ret_;
                        q_inductor("Rq", bnum, E2, D2, c_.bpassiz[j], c_.bpassizq[j], c_.bpassizr[j]);
                        E2 = D2;
                        ++top_;
                    }
                    if (brs) {
                        line("Rs", bnum, E2, ret_, c_.bpassizrs[j]);
                        ++top_;
                    }
                    if (nz(c_.bpassizrp[j])) line("Rp", bnum, b, E2, c_.bpassizrp[j]);
                    if (nz(c_.bpassizXr[j])) line("CXlp", bnum, b, ret_, c_.bpassizXr[j]);
                }
            }
        } else if (t > 1 && c_.lpas[t - 1] && c_.ires[t] < 0) {
            // The plain resistor bridge has no parasitics, so it needs no inner node and leaves
            // the counters alone.
            line("R", c_.desigpas[t - 1], bridge_start_, top_, c_.passiz[t - 1]);
            if (c_.lbal[t - 1])
                line("R", c_.bdesigpas[t - 1], bridge_start_ret_, lower_, c_.bpassiz[t - 1]);
        }
    }

    // ---- shunt arm -----------------------------------------------------------------------

    void shunt_element(int t)
    {
        // An element with ires below zero behind a compound position does not go to the return but
        // joins the tank at tank_node_, the node where shunt_tank last began a capacitor branch.
        const int g = (c_.ires[t] < 0 && t > 1 && c_.typ[t - 1] == circuit::compound) ? tank_node_ : ret_;
        int a = node_;
        switch (c_.typ[t]) {
        case circuit::capacitor: {
            top_ = std::max(top_, lower_);
            const bool rs = nz(c_.sizrs[t]), xr = nz(c_.sizXr[t]);
            int S = g, F = g;
            // Chain from a: capacitor to S, series resistor to F, inductance to g. With top_ = 5,
            // g = 0 and both parasitics this is a-6, 6-7, 7-0; top_ follows as the lines are
            // written.
            if (rs && !xr) S = top_ + 1;
            else if (xr && !rs) S = F = top_ + 1;
            else if (rs && xr) { S = top_ + 1; F = top_ + 2; }
            // Coupled shunt capacitors are crossed. The first connects to the node the walk will
            // reach after the next position, worked out in advance; its partner, with icoup below
            // zero, connects to the node kept here.
            if (t <= n_ - 2 && c_.icoup[t] > 0) {
                coupled_node_ = a;
                a = std::max(lower_, top_) + 1 + (rs ? 1 : 0) + (xr ? 1 : 0);
                const int nx = t + 1;
                // The forecast must agree with the series writers. With top_ = 5 above lower_, no
                // losses in this capacitor and a Q in the next inductor, a is 5 + 1 + 1 = 7:
                // series_inductor ends its inductor on 6 and its Q resistor on 7.
                if (c_.typ[nx] == circuit::inductor)
                    a += (nz(c_.sizrs[nx]) ? 1 : 0) + (nz(c_.sizq[nx]) ? 1 : 0);
                else if (c_.typ[nx] == circuit::compound)
                    a += (nz(c_.tlrs[nx]) ? 1 : 0) + (nz(c_.tlq[nx]) ? 1 : 0) +
                         (nz(c_.tcrs[nx]) ? 1 : 0) + (nz(c_.tcXr[nx]) ? 1 : 0);
            } else if (t >= 3 && c_.icoup[t] < 0) {
                a = coupled_node_;
            }
            const int num = c_.desig[t];
            line("C", num, a, S, c_.siz[t]);
            if (nz(c_.sizq[t])) q_capacitor("Rq", num, a, S, c_.siz[t], c_.sizq[t], c_.sizr[t]);
            if (rs) {
                ++top_;
                line("Rs", num, S, xr ? F : g, c_.sizrs[t]);
            }
            if (nz(c_.sizrp[t])) line("Rp", num, a, xr ? F : g, c_.sizrp[t]);
            if (xr) {
                ++top_;
                line("LXcs", num, F, g, c_.sizXr[t]);
            }
            break;
        }
        case circuit::inductor: {
            const bool q = nz(c_.sizq[t]), rs = nz(c_.sizrs[t]);
            const bool lossless = !q && !rs;
            const int num = c_.desig[t];
            top_ = std::max(top_, lower_);
            // An inner node is needed as soon as something lies between inductor and return, be it
            // a loss or a dummy; a plain inductor goes straight to g.
            int e = (q || rs || (dummy_[t] && lossless)) ? top_ + 1 : g;
            line("L", num, a, e, c_.siz[t]);
            if (q || dummy_[t]) {
                ++top_;
                const int f = e;
                // f is the end of the bare inductor and e the next node of the chain. With top_ =
                // 5, g = 0, Q and a series resistor the lines run a-6, 6-7, 7-0.
                e = rs ? top_ + 1 : g;
                if (lossless && zero_volt_loops_ && e != 0)
                    // Between two nodes off ground (a shunt coil across the rails) a tiny
                    // resistor's conductance swamps the rest of the simulator's matrix, and the
                    // response drifts with it (5e-3 dB at 1e-9 of the reference): a zero-volt
                    // source closes the loop without loss and without that conductance.
                    out_.push_back(netlist_text("Vq%d %d %d 0", num, f, e));
                else if (lossless)
                    line("Rq", num, f, e, series_dummy_);
                else
                    q_inductor("Rq", num, f, e, c_.siz[t], c_.sizq[t], c_.sizr[t]);
            }
            if (nz(c_.sizrp[t])) line("Rp", num, a, e, c_.sizrp[t]);
            if (rs) {
                ++top_;
                line("Rs", num, e, g, c_.sizrs[t]);
            }
            if (nz(c_.sizXr[t])) line("CXlp", num, a, g, c_.sizXr[t]);
            break;
        }
        case circuit::resistor:
            // A shunt resistor returns to the return rail like every other shunt element.
            line("R", c_.desig[t], a, ret_, c_.siz[t]);
            break;
        case circuit::compound: shunt_tank(t, a); break;
        default: break;
        }
    }

    void shunt_tank(int t, int a)
    {
        // One number is used up even if the return below leaves the tank without lines, which
        // happens for positions marked in xcoup when lcross is set.
        top_ = std::max(top_, lower_) + 1;
        if (c_.lcross && c_.xcoup[t]) return;
        const tank_values v = tank_of(t, false);
        const int num = c_.desigtl[t];
        const bool all = nz(v.tr) && nz(v.tl) && nz(v.tc);
        // A shunt tank is a series chain from a to the return. This part writes its upper piece
        // and leaves top_ on the end of it; the lower piece follows from tank_node_. With all
        // three values present the order is resistor, inductor, capacitor.
        if (!all) {
            if (nz(v.tl)) {
                line("L", num, a, top_, v.tl);
                inductor_losses(v, num, a);
            } else if (c_.ires[t] < 1) {
                line("R", num, a, top_, v.tr);
            } else {
                // Capacitor first (no inductor): its inner nodes are taken above the highest
                // node in use, and its chain ends on the node where the resistor starts.
                const bool rs = nz(v.tcrs), xr = nz(v.tcXr);
                const int f = top_;
                if (rs) ++top_;
                const int h = top_;
                if (xr) ++top_;
                line("C", num, a, f, v.tc);
                if (nz(v.tcq)) q_capacitor("Rcq", num, a, f, v.tc, v.tcq, v.tcr);
                if (rs) line("Rcs", num, f, h, v.tcrs);
                if (nz(v.tcrp)) line("Rcp", num, a, h, v.tcrp);
                if (xr) line("LXcs", num, h, top_, v.tcXr);
            }
        } else {
            line("R", num, a, top_, v.tr);
            const int p = top_;
            ++top_;
            line("L", num, p, top_, v.tl);
            inductor_losses(v, num, p);
        }

        // Offset that crosses the lower pieces of two coupled tanks.
        int d = 0;
        auto count = [](std::initializer_list<long double> values) {
            int k = 0;
            for (long double x : values) k += nz(x) ? 1 : 0;
            return k;
        };
        // If the upper piece ends on 8 and there are no losses, the mirrored series part takes 9
        // and 10 and the partner's upper piece ends on 11. Hence 3: this tank's capacitor starts
        // at 11. Losses between the two ends add a node each.
        if (t + 2 <= circuit::positions - 1 && c_.lbal[t + 1] && c_.icoup[t] > 0) {
            d = 3 + count({c_.tlq[t + 1], c_.btlq[t + 1], c_.tlq[t + 2], c_.tlrs[t + 1],
                           c_.btlrs[t + 1], c_.tlrs[t + 2], c_.tcrs[t + 1], c_.btcrs[t + 1],
                           c_.tcrs[t + 2], c_.tcXr[t + 1], c_.btcXr[t + 1], c_.tcXr[t + 2]});
        } else if (t > 1 && c_.lbal[t - 1] && c_.icoup[t] < 0) {
            // The same count with the opposite sign leads the partner back to the first tank's
            // node, 11 - 3 = 8. Seen from the partner the twelve values are the same ones, so both
            // lists have to change together.
            d = -3 - count({c_.tlq[t - 1], c_.btlq[t - 1], c_.tlq[t], c_.tlrs[t - 1],
                            c_.btlrs[t - 1], c_.tlrs[t], c_.tcrs[t - 1], c_.btcrs[t - 1],
                            c_.tcrs[t], c_.tcXr[t - 1], c_.btcXr[t - 1], c_.tcXr[t]});
        }
        tank_node_ = top_ + d;

        const int m = tank_node_;
        // A second tank (a parallel resonator) lies between the end of the tank's capacitor
        // branch and the return, on a node of its own above every node this position uses.
        const int back = c_.ltank2[t] ? std::max(top_, m + 2) + 1 : ret_;
        // The resistor closes the chain if there is no capacitor, or if ires put the capacitor
        // into the upper piece.
        if (v.tc == 0.0L || (c_.ires[t] >= 1 && v.tl == 0.0L)) {
            line("R", num, m, back, v.tr);
        } else {
            const bool rs = nz(v.tcrs), xr = nz(v.tcXr);
            int hG = back, hH = back;
            if (rs && !xr) hG = m + 1;
            else if (xr && !rs) hG = hH = m + 1;
            else if (rs && xr) { hG = m + 1; hH = m + 2; }
            line("C", num, m, hG, v.tc);
            if (nz(v.tcq)) q_capacitor("Rcq", num, m, hG, v.tc, v.tcq, v.tcr);
            if (rs) {
                // Only an uncoupled tank has its inner nodes right above its own top_. For coupled
                // ones they lie at the partner's position and are accounted for at the end of this
                // method.
                if (c_.icoup[t] == 0) ++top_;
                line("Rcs", num, hG, hH, v.tcrs);
            }
            if (nz(v.tcrp)) line("Rcp", num, m, hH, v.tcrp);
            if (xr) {
                if (c_.icoup[t] == 0) ++top_;
                line("LXp", num, hH, back, v.tcXr);
            }
        }
        if (back != ret_) {
            line("L", c_.desigt2[t], back, ret_, c_.tl2[t]);
            line("C", c_.desigt2[t], back, ret_, c_.tc2[t]);
            top_ = std::max(top_, back);
        }

        // The partner's capacitor branch starts on this tank's node, so its inner nodes are the
        // numbers just above top_ and must be reserved here with the partner's values, not with
        // this tank's own.
        if (t > 2 && c_.icoup[t] < 0)
            top_ += (nz(c_.tcrs[t - 2]) ? 1 : 0) + (nz(c_.tcXr[t - 2]) ? 1 : 0);
        if (t < n_ - 1 && c_.icoup[t] > 0)
            top_ += (nz(c_.tcrs[t + 2]) ? 1 : 0) + (nz(c_.tcXr[t + 2]) ? 1 : 0);
    }

    // Q, parallel and series loss and parallel capacitance of a shunt tank's inductor, which
    // ends at `top`; `from` is the inductor's first node.
    void inductor_losses(const tank_values& v, int num, int from)
    {
        // Expects top_ on the inductor's end and leaves it on the end of the losses, from where
        // the chain goes on. Rlp is written between the two steps because it spans the Q resistor
        // but not the series one.
        if (nz(v.tlq)) {
            q_inductor("Rlq", num, top_, top_ + 1, v.tl, v.tlq, v.tlr);
            ++top_;
        }
        if (nz(v.tlrp)) line("Rlp", num, from, top_, v.tlrp);
        if (nz(v.tlrs)) {
            line("Rls", num, top_, top_ + 1, v.tlrs);
            ++top_;
        }
        if (nz(v.tlXr)) line("CXlp", num, from, top_, v.tlXr);
    }

    // ---- load ----------------------------------------------------------------------------

    void load_line()
    {
        // Comes before the lzmode exit so that the caller learns the final return node even when
        // no load line is written.
        if (load_return_ != nullptr) *load_return_ = ret_;
        if (c_.lzmode) return;
        // The load is numbered as the position after the last element; the limit keeps the index
        // inside the array.
        const int num = c_.desig[std::min(n_ + 1, circuit::positions - 1)];
        // A negative ntabzl selects the plain resistor rl. Otherwise the load comes from a table,
        // and rl is passed along as its transient value.
        if (c_.ntabzl < 0) {
            out_.push_back(netlist_text("R%d %d %d %.*G", num, node_, ret_, P_, static_cast<double>(c_.rl)));
        } else {
            netlist_table_termination t;
            t.name = netlist_text("R%d", num);
            t.from = netlist_text("%d", node_);
            t.to = netlist_text("%d", ret_);
            t.table = termination_side(c_, false);
            t.hz = c_.param.lhz != 0;
            t.transient_ohms = c_.rl;
            t.digits = P_;
            t.expression = c_.termination_table_text(1);
            append_table_termination(out_, t);
        }
    }

    const circuit& c_;
    std::vector<std::string>& out_;
    // Highest number given to the lower rail. Together with top_ it decides which number is free
    // next.
    int& lower_;
    // The point where the next position connects to the upper rail. It can lie below top_, since
    // shunt parts and bridges use numbers without moving it.
    int& node_;
    int& top_;
    int ret_;
    int* load_return_;
    int n_;
    int P_;
    bool zero_volt_loops_ = false;
    long double parallel_dummy_ = 0.0L;
    long double series_dummy_ = 0.0L;
    // Flags by position, set in dummy_pass: a series capacitor gets the large parallel resistor, a
    // shunt inductor the small series one or a zero-volt source.
    bool dummy_[circuit::positions] = {};
    bool mirror_dummy_[circuit::positions] = {};
    int bridge_start_ = 0;
    int bridge_start_ret_ = 0;
    int cross_start_[circuit::positions] = {};      // by the position where the coupling starts
    int cross_start_ret_[circuit::positions] = {};
    int coupled_node_ = 1;
    int tank_node_ = 1;
    int last_coupled_ = 0;
    int last_coupled_mirror_ = 0;
};

}  // namespace

int dummy_pass_start(const circuit& c)
{
    if (!c.lcross) return 1;
    // The cross-coupled section is solved as one network; its positions get no dummy
    // resistors, so the pass starts after the last position a cross coupling reaches.
    const int n = std::clamp<int>(c.nele, 0, circuit::max_elements);
    // The highest position in reach of a cross coupling. With 7 elements and ipas[2] = 3 it is 5,
    // so the pass starts at 6.
    int last = 0;
    for (int j = 1; j <= n; ++j)
        if (c.ipas[j] != 0) last = std::max(last, j + c.ipas[j]);
    if (c.ilastcross > 0) last = std::max<int>(last, c.ilastcross);
    // If the reach goes up to or past the last element, the result is n + 1 and the loop in
    // dummy_pass does not run at all.
    return std::min(last, n) + 1;
}

// Entry point for the whole walk. Lines are appended to those already present, and lower, node and
// top are left at the values the load was written with, ready for further use by the caller.
// load_return may be null.
void write_lumped_elements(const circuit& c, std::vector<std::string>& lines, int& lower,
                           int& node, int& top, int lower_rail_return, int* load_return, bool zero_volt_loops)
{
    element_writer(c, lines, lower, node, top, lower_rail_return, load_return, zero_volt_loops).run();
}
